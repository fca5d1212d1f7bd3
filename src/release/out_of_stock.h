#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::release {

/// Who starts an out-of-stock run: the out-of-stock screen or the pack station's item screen.
inline constexpr std::string_view kCalledByOutOfStockScreen = "OUTOFSTK";
inline constexpr std::string_view kCalledByPackStation = "OOSITEMS";

// The run's messages.
inline constexpr std::string_view kOosNotInSkumast =
    "ERROR OOS-2:  This sku was not found in the SKUMAST table.";
inline constexpr std::string_view kOosSetSku =
    "This is a SET SKU.  You must process the COMPONENT SKUS.  Process aborted.";
inline constexpr std::string_view kOosNla = "This SKU is no longer available.  Process aborted.";
inline constexpr std::string_view kOosAskHead = "Process Item(s) ";
inline constexpr std::string_view kOosAskTail = " as OUT OF STOCK?";
inline constexpr std::string_view kOosAlreadyFlagged =
    "This sku already was already marked as OUT OF STOCK. Would you like to backorder the "
    "current order?";
inline constexpr std::string_view kOosAborted = "Process aborted.";
inline constexpr std::string_view kOosMarking = "Marking item as out of stock";
inline constexpr std::string_view kOosNoOrders =
    "There are no orders that need to be converted into backorders.";
inline constexpr std::string_view kOosNoneSelected = "No orders were selected to process.";
inline constexpr std::string_view kOosNoBatchNumber =
    "ERROR OOS-3: Unable to get a unique batch no.";
inline constexpr std::string_view kOosCreating = " Creating Backorders for this item... ";
inline constexpr std::string_view kOosTooManyBackOrders =
    "Unable to create more than 99 backorders.  You will need to create a new order for # ";
inline constexpr std::string_view kOosNoItemnum = "ERROR OOS-8: Unable to get a unique itemnum";
inline constexpr std::string_view kOosCreatedCount = "No. of Backorders Created:  ";
/// Heads the list of orders passed over because their totals may no longer change.
inline constexpr std::string_view kOosSettled = "Order has been settled - total cannot be changed.";
/// Heads the list of orders passed over because another user had their customer or the
/// order itself open.
inline constexpr std::string_view kOosInUse =
    "These orders are open elsewhere and were not back ordered: ";

// The out-of-stock screen's texts.
inline constexpr std::string_view kOutOfStkHeading = "Out of Stock SKUs";
inline constexpr std::string_view kOutOfStkProcessTip =
    "Tags SKU as OUT OF STOCK, and creates backorder of any orders that has this item on it.";
inline constexpr std::string_view kOutOfStkNoItem =
    "Please enter a sku before processing as an OUT OF STOCK item.";
inline constexpr std::string_view kOutOfStkDescriptionNotFound = "Description Not Found";

/// What an out-of-stock run tells the screen that started it, kept in the session.
struct OutOfStockState {
    /// Set whenever a run ends early (a refusal, the user's No, a failure); the caller clears
    /// it before the run and reads it afterwards.
    bool crashed = false;
};

/// The session's out-of-stock state.
[[nodiscard]] OutOfStockState& outOfStockState(core::Session& session);

/// The pick list the candidate lines are shown in (`miscpick` with "NEW") over `srchtemp`:
/// false when the user left it with Exit.
using OosPickList = std::function<bool(core::Session&)>;

/// What one out-of-stock run did.
struct OosRun {
    /// The batch row's number; 0 when the run stopped before one was written.
    int64_t batchno = 0;
    /// Rows (order lines) processed: moved into a back order or put back to waiting.
    int64_t processed = 0;
    /// True when the run ended early (also told through OutOfStockState::crashed).
    bool crashed = false;
    /// Orders passed over untouched because they or their put-back order are settled.
    std::vector<int64_t> settled;
    /// Orders passed over untouched because another user held their customer or a row the
    /// row had to write.
    std::vector<int64_t> inUse;
};

/// The warehouse text appended to the history of a released back order put back to
/// waiting and of an emptied order, from the order's print fields as they were before
/// clearing; each of its lines ends with a carriage return.
[[nodiscard]] std::string warehouseText(const platform::Record& order, std::string_view login);

/// The out-of-stock run with the pick list given (the out-of-stock screen's only): flags the
/// SKU out of stock and moves its open lines, and those of the kits that contain it, into
/// back orders of their orders (a waiting one reused, else a new one), or puts a released
/// back order back to waiting; with its own questions and messages. Each row is one
/// transaction: its lines, target, source, shipping, payment and stamps land whole or not at
/// all. A row whose customer another user holds (one try), or whose order or put-back order
/// is settled, is passed over and listed at the end. OOS-4 to OOS-9 roll their row back and
/// end the run, earlier rows kept.
OosRun runOutOfStock(core::Session& session, std::string_view calledby, std::string_view sku,
                     int64_t ordernum, const OosPickList& pickList);

/// Flags a SKU out of stock and moves its open lines into back orders, with its own
/// questions and messages; `ordernum` is the order open at the pack station (given with
/// kCalledByPackStation only). From the out-of-stock screen the lines are chosen in the pick
/// list `miscpick` "NEW". An early end is told through OutOfStockState::crashed, not by a
/// result.
void outofstock(core::Session& session, std::string_view calledby, std::string_view sku,
                int64_t ordernum = 0);

/// The out-of-stock screen `outofstk` (heading "Out of Stock SKUs"): the item to declare out
/// of stock and its description, and Process, which sends its SKU to the out-of-stock run.
class OutOfStk : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "outofstk";
    std::string_view formName() const override { return kFormName; }

    /// The screen; its Process shows `pickList` (miscpick "NEW" when none is given).
    explicit OutOfStk(core::Session& session, OosPickList pickList = {});

    const std::string& item() const { return m_item; }
    const std::string& description() const { return m_description; }
    /// True when the cursor belongs in the item field.
    bool itemFocus() const { return m_itemFocus; }

    /// Leaving the item field with the text typed: false, after "SKU:  ... was not found.",
    /// when a non-empty entry is not an item of `skus` (the cursor stays). An empty entry
    /// clears the description.
    bool leaveItem(std::string_view typed);
    /// The choice of "Select Item" (the SKU lookup): an item fills the field and its
    /// description ("Description Not Found" without a `skus` row), none clears both.
    void chooseItem(const std::optional<std::string>& chosen);
    /// "Select Item": opens the SKU lookup and takes its choice.
    void selectItem();
    /// "Process": the item's SKU to the out-of-stock run, then both fields cleared.
    void process();
    /// "Exit".
    void exit();

private:
    core::Session& m_session;
    OosPickList m_pickList;
    std::string m_item;
    std::string m_description;
    bool m_itemFocus = true;
};

/// The out-of-stock screen `outofstk`, opened for a new out-of-stock batch.
void outofstk(core::Session& session);

}  // namespace quorvane::release

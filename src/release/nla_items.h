#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::release {

inline constexpr std::string_view kNlaItemsTitle = "No Longer Available SKU's";
inline constexpr std::string_view kNlaProcessTip =
    "Finds orders with this item and marks item status as NO LONGER AVAILABLE ";
inline constexpr std::string_view kNlaNoItem =
    "Please enter a sku before processing as a NO LONGER AVAILABLE item.";
inline constexpr std::string_view kNlaNotInSkus = "This sku was not found in the SKUS table.";
inline constexpr std::string_view kNlaNotInSkumast = "This sku was not found in the SKUMAST table.";
inline constexpr std::string_view kNlaAlreadyFlagged =
    "This sku already was already marked as NLA. Continue?";
inline constexpr std::string_view kNlaAborted = "Process aborted.";
inline constexpr std::string_view kNlaNoOrders = "There are no orders with this item.";
inline constexpr std::string_view kNlaNoBatchNumber = "ERROR: Unable to get a unique batch no.";
inline constexpr std::string_view kNlaFlagging = " Flagging items as NO LONGER AVAILABLE... ";
inline constexpr std::string_view kNlaLineGone =
    "Unable to locate the NLA item in the ITEMS table.";
inline constexpr std::string_view kNlaFlaggedCount = "No. of Items Flagged:  ";
inline constexpr std::string_view kNlaDescriptionNotFound = "Description Not Found";
/// Heads the list of orders whose totals were left alone because they are settled.
inline constexpr std::string_view kNlaSettled = "Order has been settled - total cannot be changed.";
/// Heads the list of orders passed over because another user had their customer or the
/// order itself open.
inline constexpr std::string_view kNlaInUse =
    "These orders are open elsewhere and were not flagged: ";

/// The pick list the candidate lines are shown in (`miscpick` with "NEW") over the work area
/// `srchtemp`, whose rows at "Yes" are then flagged: false when the user left it with Exit.
using NlaPickList = std::function<bool(core::Session&)>;

/// What one run of Process did.
struct NlaRun {
    /// The batch row's number; 0 when the run stopped before one was written.
    int64_t batchno = 0;
    /// Rows (order lines) flagged.
    int64_t flagged = 0;
    /// Orders whose line was flagged while their totals were kept, each once.
    std::vector<int64_t> settled;
    /// Orders of rows passed over, untouched, because another user held their customer or
    /// the order, each once.
    std::vector<int64_t> inUse;
};

/// The candidate lines of a catalog item (exactly that item number) into the work area
/// `srchtemp`, each at "Yes", in the order `ordernum`: lines not yet 'N' on orders with no
/// pick ticket or packing slip printed, not refunds, not cancelled and not shipped. Returns
/// the number of rows.
[[nodiscard]] int64_t selectNlaLines(core::Session& session, std::string_view item);

/// Flags the rows of `srchtemp` at "Yes" as no longer available under batch `batchno`, each
/// row in a transaction of its own: the line 'N' with the batch number, its order's header
/// and line totals recomputed by the batch order totals. A settled order keeps its totals
/// (the line is flagged); a row whose customer another user holds (one try) or whose order
/// is held elsewhere is rolled back and passed over; a row whose order was printed, shipped
/// or cancelled meanwhile, or whose line is 'N' already, is passed over. A line or order
/// that is gone shows its message and ends the run, earlier rows kept.
NlaRun flagNlaLines(core::Session& session, int64_t batchno);

/// "No Longer Available SKU's" (`nlaitems`): the catalog item to flag and its description,
/// and Process, which flags its SKU and its open lines in a new `miscbtch` batch.
class NlaItems : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "nlaitems";
    std::string_view formName() const override { return kFormName; }

    NlaItems(core::Session& session, NlaPickList pickList);

    const std::string& item() const { return m_item; }
    const std::string& description() const { return m_description; }
    /// True when the cursor belongs in the item field.
    bool itemFocus() const { return m_itemFocus; }
    /// The run of the last Process that got as far as its batch row.
    const NlaRun& lastRun() const { return m_run; }

    /// Leaving the item field with the text typed: false, after "SKU:  ... was not found.",
    /// when a non-empty entry is not an item of `skus` (the cursor stays).
    bool leaveItem(std::string_view typed);
    /// The choice of "Select Item" (the SKU lookup): an item fills the field and its
    /// description, none clears both.
    void chooseItem(const std::optional<std::string>& chosen);
    /// "Select Item": opens the SKU lookup and takes its choice.
    void selectItem();
    /// "Process". Its messages go through the session's Ui.
    void process();
    /// "Exit".
    void exit() { close(); }

private:
    void clearFields();
    void runProcess();

    core::Session& m_session;
    NlaPickList m_pickList;
    std::string m_item;
    std::string m_description;
    bool m_itemFocus = true;
    NlaRun m_run;
};

/// The screen `nlaitems` with the batch pick list (`miscpick` with "NEW") as its pick list.
void nlaitems(core::Session& session);

}  // namespace quorvane::release

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the reorder screen --------------------------------------------------------
inline constexpr std::string_view kReorderCaption = "Select Items to Reorder";
inline constexpr std::string_view kReorderHeading = "Reorder Processing";
inline constexpr std::string_view kReorderItemTip =
    "Select item for processing, or leave blank for all items.";
inline constexpr std::string_view kReorderVendorTip =
    "Select vendor for processing, or leave blank for all vendors";
inline constexpr std::string_view kReorderProcessTip = "Retrieve inventory for reorder";
inline constexpr std::string_view kReorderExitTip = "Exit Reorder processing";
inline constexpr std::string_view kReorderWaitText = "Retrieving reorder inventory ...";
inline constexpr std::string_view kNoMatchingItemsText = "No matching items found.";

/// The work table of the SKUs to reorder, handed to `reorder_selection`.
inline constexpr std::string_view kReorderItems = "reorder_items";
/// The item filter's width (a SKU) and the vendor field's (`vendornum`, N(8)).
inline constexpr size_t kReorderItemWidth = 18;
inline constexpr size_t kReorderVendorWidth = 8;

/// The display line of a `reorder_items` row, 96 characters: the SKU (18), the first 25
/// characters of `defaultdsc`, `onhand` and `onorder` right-aligned in 8, `reordlevel` and
/// `reorderqty` in 10, `vendornum` in 8, each piece followed by one blank, then three blanks
/// close the line. A figure too wide for its place shows as asterisks.
[[nodiscard]] std::string reorderItemLine(const platform::Record& row);

/// What Process selects by: the SKU (blank for all) and the vendor number (0 for all).
struct ReorderFilter {
    std::string item;
    int64_t vendor = 0;
};

/// Builds `reorder_items` (replacing an open one) from the stock records that are active,
/// have a vendor and a reorder quantity above zero, and whose on-hand plus on-order count is
/// at or below their reorder level, narrowed by the filter; in SKU order, each row's
/// `itemline` built, `selected` "Yes", `taxable` and `processed` false. The table stays open
/// (as an area of the session); returns its number of rows.
int64_t buildReorderItems(core::Session& session, const ReorderFilter& filter);
/// Closes `reorder_items`; nothing when it is not open.
void closeReorderItems(core::Session& session);

/// A vendor number as typed: its numeric value, as xBase val() reads it (leading blanks,
/// a sign, the digits up to the first other character); nullopt for a blank text, 0 for
/// text without digits.
[[nodiscard]] std::optional<int64_t> typedVendorNumber(std::string_view text);

/// "Select Items to Reorder" (`reorder_criteria`): an item filter and a vendor filter with
/// their lookups, Process and Exit. The screen changes no stored data.
class ReorderCriteria : public platform::ScreenModel {
public:
    explicit ReorderCriteria(core::Session& session) : m_session(session) {}

    static constexpr std::string_view kFormName = "reorder_criteria";
    std::string_view formName() const override { return kFormName; }

    /// Where the cursor goes after a command.
    enum class Focus { Stay, Item, Vendor };

    const std::string& item() const { return m_item; }
    /// The item field: upper case, at most 18 characters.
    void setItem(std::string_view text);
    /// "Item:": the SKU item lookup `skulkup`; a choice replaces the field, which takes the
    /// focus; no choice leaves the field as it was.
    void itemButton();

    /// The vendor field as shown: empty, or the number.
    const std::string& vendorText() const { return m_vendorText; }
    /// Typing into the vendor field (at most 8 characters).
    void setVendorText(std::string_view text);
    /// Leaving the vendor field: the text is taken by its numeric value ("007" shows 7).
    void leaveVendor();
    /// The vendor filter: 0 when the field is empty.
    [[nodiscard]] int64_t vendor() const;
    /// "Vendor:": the vendor lookup `Vendor_Lookup`, which leaves its choice in `itemvalue`;
    /// a choice replaces the field, none leaves it as it was.
    void vendorButton();

    /// Process (`runreport`): builds `reorder_items`; with rows opens `reorder_selection`
    /// on it and waits, without shows kNoMatchingItemsText; the table is closed afterwards.
    void runreport();
    /// Exit: closes the screen.
    void exitScreen();

    /// Where the cursor goes now; asking clears it.
    Focus takeFocus();

private:
    core::Session& m_session;
    std::string m_item;
    std::string m_vendorText;
    Focus m_focus = Focus::Stay;
};

/// Registers the module "reorder_criteria": the screen, modal.
void registerReorderModules(core::Modules& modules);

}  // namespace quorvane::inventory

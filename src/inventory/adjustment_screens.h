#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the adjustment screens ---------------------------------------------------
inline constexpr std::string_view kInvAdjTitle = "Inventory Adjustments";
inline constexpr std::string_view kInvAdjHeading = "Inventory Adjustment Transactions";
inline constexpr std::string_view kInvAdjAeTitle = "Add/Edit Inventory Adjustments";
inline constexpr std::string_view kInvAdjAllDatesText = " All dates ";
inline constexpr std::string_view kInvAdjMonthToDateText = "Month to Date: ";
inline constexpr std::string_view kInvAdjNoRightText =
    "You do not have rights to edit inventory transactions";
inline constexpr std::string_view kInvAdjRowMissingText =
    "ERROR 721l: Unable to locate INVADJ record.";
inline constexpr std::string_view kInvAdjPurchaseOrderQuestion =
    "Is this a receipt for an open purchase order?";
inline constexpr std::string_view kInvAdjSetSkuText =
    "This is a set sku.  Unable to adjust the inventory.  You must adjust inventory for the "
    "components of the set.";
inline constexpr std::string_view kInvAdjSaveQuestion = "Save adjustment entry?";
inline constexpr std::string_view kInvAdjInvalidQuantityText =
    "Invalid quantity. Adjustement was not saved.";
inline constexpr std::string_view kInvAdjSaveChangesQuestion = "Save changes to adjustment entry?";
inline constexpr std::string_view kInvAdjExitQuestion = "Exit Adjustments?";
/// Shown when no adjustment number could be had; nothing is saved.
inline constexpr std::string_view kNoAdjustmentNumberText =
    "No adjustment number could be had. The adjustment was not saved.";
/// Shown when a row to change or delete was applied since the list showed it.
inline constexpr std::string_view kAdjustmentAppliedMeanwhileText =
    "This adjustment has been applied in the meantime. It can no longer be changed or deleted.";
/// Shown when another workstation holds the row to change or delete.
inline constexpr std::string_view kAdjustmentInUseText =
    "This adjustment is being changed at another workstation. Please try again.";

/// The quantities an adjustment may hold.
inline constexpr int64_t kMinAdjustmentQty = -9999;
inline constexpr int64_t kMaxAdjustmentQty = 99999;
/// Item and SKU codes: up to 18 characters.
inline constexpr size_t kAdjustmentCodeWidth = 18;

/// The caption of a type on the entry screen ("Receipt ", ... ); empty outside 1 to 7.
[[nodiscard]] std::string adjustmentTypeCaption(int64_t transtype);

/// The list line of a journal row (`descline`): number, effective date, date done, item,
/// description, quantity and the type's list name.
[[nodiscard]] std::string adjustmentDescLine(int64_t invadjnum, platform::Date effectdate,
                                             platform::Date datedone, std::string_view item,
                                             std::string_view desc, int64_t qty, int64_t transtype);

/// What the entry screen shows of a stock record.
struct AdjustmentSkuFigures {
    platform::Decimal uncost;
    int64_t onhand = 0;
    bool kit = false;
    bool found = false;
};
/// The cost, on hand and kit flag of a SKU's stock record; zeros when there is none.
[[nodiscard]] AdjustmentSkuFigures Get_SKUMAST_Data_From_SKU(core::Session& session,
                                                             std::string_view sku);

/// One line of the adjustment list.
struct AdjustmentLine {
    int64_t invadjnum = 0;
    std::string item;
    bool pending = false;
    std::string descline;
};

/// The list screen "invadj" ("Inventory Adjustments") over the work table `TempIA`, with
/// the filters and the sort order kept in the workstation's `invadj_settings`.
class InvAdjList : public platform::ScreenModel {
public:
    explicit InvAdjList(core::Session& session);
    ~InvAdjList() override;

    static constexpr std::string_view kFormName = "invadj";
    std::string_view formName() const override { return kFormName; }

    const std::vector<AdjustmentLine>& lines() const { return m_lines; }
    /// The highlighted line; past the end when the list is empty.
    size_t current() const { return m_current; }
    void select(size_t line);

    /// Add needs the user's `invadj_ok`; Delete that too and a pending line.
    bool addEnabled() const { return m_right; }
    bool deleteEnabled() const;

    const std::string& itemFilter() const { return m_itemFilter; }
    bool unprocessedOnly() const { return m_unprocd; }
    bool dateRangeOn() const { return m_usedates; }
    const std::string& rangeText() const { return m_rangeText; }
    platform::Date begdate() const { return m_begdate; }
    platform::Date enddate() const { return m_enddate; }
    /// 1 date entered (newest first), 2 item.
    int sortBy() const { return m_sortBy; }

    /// Typing in "Item Filter"; up to 18 characters (false, unchanged, past that).
    bool setItemFilter(std::string_view typed);
    /// Leaving "Item Filter": the filter is applied.
    void leaveItemFilter();
    /// "Show unprocessed adjustments only?": applied and stored at once.
    void setUnprocessedOnly(bool on);
    /// "Sort by:": applied and stored at once.
    void setSortBy(int sortBy);
    /// "Date Range": checking opens the range dialog; the range chosen shows its name and
    /// dates (a cancelled dialog keeps the range). Unchecking blanks the text and the dates
    /// stored. Either way the three settings are stored and the filter applied.
    void setDateRange(bool on);
    /// "Clear Filters".
    void clearFilters();

    /// A double click or Enter on a line: the entry screen in EDIT (with the right).
    void choose(size_t line);
    void add();
    void remove();
    /// "Report": the report screen `iadjrpt`.
    void report();
    /// "Exit": ExitAndProcess, then the settings are stored and the screen closes.
    void exit();

    /// Rebuilds `TempIA` from the journal and applies the filter and order (UpdateDescLine).
    void UpdateDescLine();

private:
    void applyFilter();
    void storeSettings(const std::vector<std::pair<std::string, platform::Value>>& fields);
    const AdjustmentLine* currentLine() const;

    core::Session& m_session;
    bool m_right = false;
    std::string m_itemFilter;
    bool m_unprocd = false;
    bool m_usedates = false;
    platform::Date m_begdate;
    platform::Date m_enddate;
    std::string m_rangeText;
    int m_sortBy = 1;
    std::vector<AdjustmentLine> m_lines;
    size_t m_current = 0;
};

enum class InvAdjMode { Add, Edit };

/// Where the entry screen puts the cursor after a step.
enum class InvAdjFocus { Item, Sku, Quantity };

/// The entry screen "invadjae" ("Add/Edit Inventory Adjustments"): memory copies of one
/// journal row, empty in ADD (the current `invadj` row's in EDIT).
class InvAdjAe : public platform::ScreenModel {
public:
    InvAdjAe(core::Session& session, InvAdjMode mode);

    static constexpr std::string_view kFormName = "invadjae";
    std::string_view formName() const override { return kFormName; }
    InvAdjMode mode() const { return m_mode; }

    /// "NEW" in ADD, else the number in six places.
    std::string numberText() const;
    int64_t invadjnum() const { return m_invadjnum; }
    platform::Date entdate() const { return m_entdate; }
    platform::Date effectdate() const { return m_effectdate; }
    const std::string& item() const { return m_item; }
    const std::string& sku() const { return m_sku; }
    const std::string& desc() const { return m_desc; }
    int64_t transtype() const { return m_transtype; }
    int64_t qty() const { return m_qty; }
    const std::string& comments() const { return m_comments; }
    /// "Cost:" as "$9,999.99".
    std::string costText() const;
    int64_t onhand() const { return m_onhand; }
    bool releaseBo() const { return m_releaseBo; }
    bool clearIgnore() const { return m_clearIgnore; }
    bool applied() const { return !m_datedone.isEmpty(); }
    InvAdjFocus focus() const { return m_focus; }

    /// The type options, comments and effective date: off for an applied row.
    bool rowEditable() const { return !applied(); }
    /// Item, SKU, quantity and the look-up buttons: off for an applied row and while no
    /// type is chosen.
    bool entryEnabled() const { return !applied() && m_transtype != 0; }

    /// The screen first becomes active: in ADD with type 1 or 3, the receipt question.
    void activate();
    /// A type option (1 to 7); 1 and 3 ask the receipt question.
    void setType(int64_t transtype);
    void setEffectdate(platform::Date date) { m_effectdate = date; }
    void setComments(std::string_view text) { m_comments = std::string(text); }
    void setReleaseBo(bool on) { m_releaseBo = on; }
    void setClearIgnore(bool on) { m_clearIgnore = on; }
    /// Typing in the item or SKU box: capitals, up to 18 characters (false, unchanged, past
    /// that).
    bool setItem(std::string_view typed);
    bool setSku(std::string_view typed);
    /// Typing in "Adjustment:" (the number as typed; false, unchanged, for what is no whole
    /// number).
    bool setQtyText(std::string_view typed);
    void setQty(int64_t qty) { m_qty = qty; }

    /// Leaving the item box, the SKU box, the quantity box.
    void leaveItem();
    void leaveSku();
    void leaveQty();
    /// "Item #" and "SKU #": the F2 look-up `sku_lookup`.
    void itemButton();
    void skuButton();
    /// "Done".
    void done();
    /// The menu bar: File > Exit ends the screen (nothing saved); a Help item runs its
    /// module ("manual", "about", ...).
    void menuExit() { close(); }
    void help(std::string_view module);

    /// Writes the adjustment (step 8's Yes); true when a row was written.
    bool save();

private:
    void clearItem(bool flags);
    /// Fills description, SKU, cost and on hand from a catalog-item row of the item; false
    /// (item and SKU emptied, with the message) for a kit; nullopt when there is none.
    std::optional<bool> fillFromItem(const std::string& item);
    std::optional<bool> fillFromSku(const std::string& sku);
    /// Leaving the item (false) or SKU (true) box: fills the entry from the code typed, or
    /// from the look-up's choice when the code is not on file.
    void leaveCode(bool bySku);
    bool differsFromStored() const;
    bool saveNew();
    bool saveEdited();

    core::Session& m_session;
    InvAdjMode m_mode;
    int64_t m_invadjnum = 0;
    int64_t m_recno = 0;  // the journal row opened in EDIT
    platform::Date m_entdate;
    platform::Date m_effectdate;
    platform::Date m_datedone;
    std::string m_item;
    std::string m_sku;
    std::string m_desc;
    int64_t m_transtype = 0;
    int64_t m_qty = 0;
    std::string m_comments;
    platform::Decimal m_uncost;
    int64_t m_onhand = 0;
    bool m_releaseBo = false;
    bool m_clearIgnore = false;
    bool m_activated = false;
    InvAdjFocus m_focus = InvAdjFocus::Item;
    std::vector<platform::Value> m_stored;  // the row's values at opening, for Done
};

/// The program `invadj`: opens the journal, shows the list, closes the journal. 0.
int invadj(core::Session& session);
/// The launcher `invadjae` ("ADD" or "EDIT"; EDIT on the current `invadj` row).
void invadjae(core::Session& session, std::string_view mode);

/// Registers "invadj" and "invadjae" (the mode, "ADD" when missing).
void registerAdjustmentModules(core::Modules& modules);

}  // namespace quorvane::inventory

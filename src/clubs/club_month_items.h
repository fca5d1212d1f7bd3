#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

inline constexpr std::string_view kClubMissingText = "ERROR 321: Unable to locate CLUB record.";
inline constexpr std::string_view kSkuNotFoundText = " SKU NOT FOUND! ";
inline constexpr std::string_view kItemNotFoundText = "Error 100 - Item (SKU) Number not found!";
inline constexpr std::string_view kSelItemNotFoundText = "Error ??? - Item Number not found!";
inline constexpr std::string_view kLookupNotFoundText =
    "Error - Item Number not found (or item is inactive)";
inline constexpr std::string_view kSecondaryWaitText = "Updating secondary club statuses ...";
inline constexpr std::string_view kRelocate322Text =
    "ERROR 322: Unable to relocate ORVLCUST record.";
inline constexpr std::string_view kRelocate323Text =
    "ERROR 323: Unable to relocate ORVLCUST record.";
inline constexpr std::string_view kRefreshSkusWaitText =
    " Updating SKUS and SKUMAST from the Server ";
/// Shown when the item lines stay locked by another workstation's numbering.
inline constexpr std::string_view kItemsBusyText =
    "The club-month items are being numbered on another workstation.  Please try again.";

/// The one-item work table that CreateSkuSQL fills.
inline constexpr std::string_view kSkuSqlArea = "skusql";

/// What the club-month screen takes of an item's `skusql` row.
struct SkuSqlRow {
    std::string desc;
    bool active = false;
    platform::Decimal unlist;
    bool taxable = false;
    int64_t defaultqty = 0;
};

/// `CreateSkuSQL`: fills the work table `skusql` with the `skus` row of the item joined to
/// its stock record (`item`, `desc`, `active` from the item; price, taxable flag, default
/// quantity and the rest from `skumast`). Its first row, or nullopt when there is none.
[[nodiscard]] std::optional<SkuSqlRow> CreateSkuSQL(core::Session& session, std::string_view item);

/// `BuildBatchList`: 1..`ocbatchcnt`, or the single entry 0 for a month without batches.
[[nodiscard]] std::vector<int64_t> BuildBatchList(int64_t ocbatchcnt);

/// `UpdateDate`: the cut-off date after a move, the earlier of today and the last day of
/// the month.
[[nodiscard]] platform::Date UpdateDate(platform::Date today, int64_t month, int64_t year);

/// `UpdateSecondaryEndDates`: brings the memberships of the secondary club `orvlnum` in
/// force today in line with their customers' primary memberships in force today: ends one
/// no later than the latest primary end (never lengthening it), and ends and cancels one
/// whose customer holds no primary. Each row changed is one record write under its record
/// lock. 0, or -1 after "ERROR 322 ..." / "ERROR 323 ..." when a membership cannot be found
/// again, or after the lock message when another session holds one (the ones changed before
/// stay changed). `beforeRefind` runs before each membership is found again.
int UpdateSecondaryEndDates(core::Session& session, int64_t orvlnum,
                            const std::function<void(int64_t ocnum)>& beforeRefind = {});

/// The memory copies of the shown month that the member list and the processing screen
/// read: every field of the `ocords` row as memory variables, `oclastdate` holding the
/// cut-off date, with the club's `orvlnum` and `orvlname`.
void publishMonthMemvars(core::Session& session, const platform::Record& month,
                         platform::Date cutoff);

/// One item line of the shown month (an `ItemTemp` row).
struct ClubMonthLine {
    int64_t ocitemnum = 0;  // 0 for a line not yet stored
    std::string item;
    std::string desc;
    int64_t quanto = 0;
    platform::Decimal it_unlist;
    bool taxable = true;
};

/// `orvlcr` ("Create Club Monthly Order"): one month of the club of the current `orvltmp`
/// row, its item lines, zero-value flag and ship method, moves among the club's months, the
/// batch list, the member lists and the processing screen.
class ClubMonthItems : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "orvlcr";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Create Club Monthly Order";
    static constexpr std::string_view kLabel = " Club / Month / Year: ";
    static constexpr std::string_view kItemsLabel = " Items list: ";
    static constexpr std::string_view kZeroValueCaption = "Create Zero Value Orders only?";
    static constexpr std::string_view kCurrentBatchStatus = "Process current batch.";
    static constexpr std::string_view kNewBatchStatus = "Process a new batch.";
    static constexpr std::string_view kMembersStatus = "Member List screen.";
    static constexpr std::string_view kNewMembersStatus = "New Member List screen.";
    static constexpr std::string_view kSaveStatus = "Save changes and close screen.";
    static constexpr std::string_view kCancelStatus = "Close screen.";
    static constexpr std::string_view kMoveStatus[4] = {"Go to first record.",
                                                        "Go to previous record.",
                                                        "Go to next record.", "Go to last record."};

    /// Opens on the club's last month in mode "ADD" or "EDIT" (the opening steps).
    ClubMonthItems(core::Session& session, std::string_view mode);

    // --- what the screen shows ---
    [[nodiscard]] const std::string& mode() const { return m_mode; }
    [[nodiscard]] bool clubFound() const { return m_clubFound; }
    [[nodiscard]] const std::string& clubName() const { return m_orvlname; }
    [[nodiscard]] const platform::Record& month() const { return *m_month; }
    [[nodiscard]] int64_t ocordernum() const;
    [[nodiscard]] int64_t ocbatchcnt() const;
    /// " Club / Month / Year: " line: the club's name, `ocmonth` and `ocyear`.
    [[nodiscard]] std::string heading() const;
    /// The memory cut-off date (`oclastdate`).
    [[nodiscard]] platform::Date cutoff() const { return m_cutoff; }
    [[nodiscard]] const std::vector<ClubMonthLine>& lines() const { return m_lines; }
    /// The current line; -1 when there is none.
    [[nodiscard]] int current() const { return m_current; }
    /// A line's list text: item (12), description (20), quantity (4) and its total.
    [[nodiscard]] std::string lineText(int row) const;
    /// A line's total, price times quantity, to the cent.
    [[nodiscard]] platform::Decimal lineTotal(int row) const;
    /// A line's total in the mask 9,999.99 of the current line's box.
    [[nodiscard]] std::string lineTotalText(int row) const;
    [[nodiscard]] platform::Decimal subtotal() const { return m_subtotal; }
    [[nodiscard]] bool zeroValue() const { return m_zeroValue; }
    [[nodiscard]] std::vector<std::string> shipMethods() const;
    /// The position in the ship-method list; -1 for none.
    [[nodiscard]] int shipPosition() const { return m_shipPosition; }
    [[nodiscard]] const std::vector<int64_t>& batchList() const { return m_batchList; }
    /// The position of the chosen batch in batchList().
    [[nodiscard]] int batchPosition() const { return m_batchPosition; }
    [[nodiscard]] bool firstEnabled() const { return m_firstEnabled; }
    [[nodiscard]] bool previousEnabled() const { return m_previousEnabled; }
    [[nodiscard]] bool nextEnabled() const { return m_nextEnabled; }
    [[nodiscard]] bool lastEnabled() const { return m_lastEnabled; }
    /// Where the last command put the cursor: "item", "quanto" or empty.
    [[nodiscard]] const std::string& focus() const { return m_focus; }

    // --- lines ---
    /// Choosing a row of the list makes it the current line.
    void setCurrent(int row);
    /// Leaving the item field of the current line with the text typed.
    void leaveItem(std::string_view typed);
    /// Leaving the quantity field of the current line.
    void leaveQuantity(int64_t quanto);
    /// "Add": a blank line at the end becomes current.
    void addLine();
    /// "Delete": the current line is removed (its stored row flagged deleted at the save).
    void deleteLine();
    /// F8 (`SelItem`) and "Item # <F8>" (`LookupItem`): the SKU lookup into the current line.
    void SelItem();
    void LookupItem();
    void setZeroValue(bool on);
    void setShipPosition(int position) { m_shipPosition = position; }
    void setBatchPosition(int position);

    // --- commands ---
    /// `SaveRec`: the zero-value flag, ship method and lines to `ocords` and `ocitems`, in
    /// one transaction, new lines numbered under the table's numbering lock. False only
    /// when that lock was refused (after a message): nothing is then written.
    [[nodiscard]] bool SaveRec();
    void save();
    void cancel();
    void first();
    void previous();
    void next();
    void last();
    void currentBatch();
    void newBatch();
    void members();
    void newMembers();

private:
    void loadMonth(size_t at);
    void CreateLoadItems();
    void UpdateTotals();
    void move(int direction);
    void refreshBatchList();
    void takeItem(ClubMonthLine& line, const SkuSqlRow& sku);
    void itemLookup(bool withDefaultQuantity);
    void runProcessing(int64_t batch);
    void openMembers(int64_t batch);
    [[nodiscard]] int64_t chosenBatch() const;

    core::Session& m_session;
    std::string m_mode;
    int64_t m_orvlnum = 0;
    std::string m_orvlname;
    bool m_clubFound = false;
    bool m_secondary = false;
    std::vector<int64_t> m_months;  // the club's months, by `ocordernum`
    size_t m_at = 0;
    std::unique_ptr<platform::Table> m_ocords;
    std::optional<platform::Record> m_month;
    platform::Date m_cutoff;
    std::vector<ClubMonthLine> m_lines;
    std::vector<int64_t> m_removed;  // stored lines deleted on the screen
    int m_current = -1;
    platform::Decimal m_subtotal;
    bool m_zeroValue = false;
    int m_shipPosition = -1;
    std::vector<int64_t> m_batchList{0};
    int m_batchPosition = 0;
    bool m_firstEnabled = true;
    bool m_previousEnabled = true;
    bool m_nextEnabled = true;
    bool m_lastEnabled = true;
    std::string m_focus;
};

/// `orvlcr` (mode): the club-month screen. 0.
int orvlcr(core::Session& session, std::string_view mode);

}  // namespace quorvane::clubs

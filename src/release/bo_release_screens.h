#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The back-order release list's report.
inline constexpr std::string_view kBoReleaseReportLayout = "bo_release_report";

/// The options screen `relsopts`: all SKUs or a list of them, or no release at all.
class RelsOpts : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "relsopts";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Select Skus to Release";
    static constexpr std::string_view kAboutList =
        "The Backorder Release process will check the available quantity of 'All' skus, or a "
        "'List' of specified skus, and release backorders for that sku. ";
    static constexpr std::string_view kAboutOrder =
        "Backorders containing set skus will be released first, and a \"First In First Out\" "
        "order will be used to allocate the available quantity. ";
    static constexpr std::string_view kUpdateFirst =
        "Update inventory prior to running the Backorder Release.";
    static constexpr std::string_view kAllSkus = "Release ALL skus";
    static constexpr std::string_view kSelectedSkus = "Release Selected skus";
    static constexpr std::string_view kOkTip = "Perform Backorder Release Process";
    static constexpr std::string_view kCancelTip = "Cancel Backorder Release Process";

    static constexpr int kCancelled = 0;
    static constexpr int kAll = 1;
    static constexpr int kSelected = 2;

    /// The option chosen: kAll (the first, chosen at start) or kSelected.
    int option() const { return m_option; }
    void setOption(int option);
    /// OK: the chosen option becomes the choice; closes.
    void ok();
    /// Cancel: the choice 0; closes.
    void cancel();
    /// 0 cancelled (also when the form went without OK), 1 all SKUs, 2 the listed SKUs.
    int choice() const { return m_choice; }

private:
    int m_option = kAll;
    int m_choice = kCancelled;
};

/// One row of the SKU list as the screen shows it.
struct ReleaseSkuRow {
    int64_t recno = 0;  // the row of `srchtemp`
    std::string sku;
    std::string desc;
};

/// The SKU list screen `bkorlsku` over `srchtemp` (`sku`, `desc`): SKUs keyed one a row, each
/// checked against `skumast` as the cursor leaves it. SKUs are kept as `skumast` keys them:
/// without surrounding blanks and in capitals. A SKU keyed twice is taken once: Save blanks
/// the later rows holding it, which the run passes over.
class BkOrlSku : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bkorlsku";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading = "Release SKU";
    static constexpr std::string_view kHint = "(Press the down arrow to add new SKUs)";
    static constexpr std::string_view kBlankSku = "SKU number cannot be blank.";
    static constexpr std::string_view kSetRefused =
        "You must specify the component sku for release.";
    static constexpr std::string_view kReenter = "SKU not found in SKUMAST table. Reenter?";
    static constexpr std::string_view kNotFoundDesc = " SKU not found in SKUMAST.DBF";
    static constexpr std::string_view kSaveStatus = "Save changes and close screen.";
    static constexpr std::string_view kCancelStatus = "Close screen.";
    static constexpr std::string_view kExitQuestion = "Exit without saving?";
    /// The width of `srchtemp.sku`.
    static constexpr size_t kSkuWidth = 18;

    /// The screen over the session's `srchtemp`, on its first row.
    explicit BkOrlSku(core::Session& session);

    const std::vector<ReleaseSkuRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    /// True once closed with Save.
    bool result() const { return m_result; }

    /// Puts the cursor on a row (a click); a row out of range changes nothing.
    void setCurrent(int row);
    /// What was typed into the SKU cell of the current row, as the cursor leaves the cell:
    /// a set is refused and cleared, a plain SKU takes its description, an unknown one is
    /// asked about (Yes clears it, No keeps it marked as not found). False when the cursor
    /// stays in the cell.
    bool keySku(std::string_view typed);
    /// The down arrow: refused on a row without a SKU; on the last row it adds a blank row;
    /// the cursor moves down. False when the cursor stays.
    bool downArrow();
    /// The up arrow: the cursor moves up a row.
    void upArrow();
    /// Save: blanks the repeats of a SKU keyed twice and closes with true.
    void save();
    /// Cancel: asks, and on Yes closes with false.
    void cancel();

private:
    platform::Table& srchtemp();
    void load();
    void store(const ReleaseSkuRow& row);

    core::Session& m_session;
    std::vector<ReleaseSkuRow> m_rows;
    int m_current = 0;
    bool m_result = false;
};

/// One back-order line of the release list as the screen shows it.
struct ReleaseLineRow {
    int64_t recno = 0;  // the row of `BkOdrTmp`
    int64_t custnum = 0;
    std::string firstname;
    std::string lastname;
    std::string company;
    std::string item;
    int64_t quanto = 0;
    int64_t avail = 0;
    std::string descrip;
    std::string dispodrnum;
    std::string odr_date;  // MM/DD/YYYY, blank when empty
    std::string selrls;    // "Yes" or "No "
    std::string sku;
    int64_t ordernum = 0;
};

/// A column of the release list: its heading, the field it shows and the field a click on
/// its heading orders by.
struct ReleaseListColumn {
    std::string_view heading;
    std::string_view field;
    std::string_view sortField;
};

/// The release list `bkorlord` over `BkOdrTmp`, with the free quantities of `TempSkuList`
/// behind its "Yes" lines: lines switched by hand, the list sorted by a heading, the B/O
/// release report, and the confirmation of the release.
class BkOrlOrd : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bkorlord";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading = "Release Backorders";
    static constexpr std::string_view kNote =
        "Order of release listing: by sets, order date, and quantity.";
    static constexpr std::string_view kInsufficient =
        "Insufficient quantities to release this item. ";
    static constexpr std::string_view kReportQuestion =
        " Include orders / items not marked for release?";
    static constexpr std::string_view kReleaseQuestion = "Release back orders?";
    static constexpr std::string_view kExitQuestion = "Exit without saving?";
    static constexpr std::string_view kSaveStatus = "Save changes and close screen.";
    static constexpr std::string_view kCancelStatus = "Close screen.";
    static constexpr std::string_view kAllNoCaption = "All No";
    static constexpr std::string_view kReportCaption = "B/O release report";
    static constexpr std::string_view kItemsReportCaption = "Items to be Released Report";

    static constexpr std::array<ReleaseListColumn, 11> kColumns = {{
        {"Cust #", "custnum", "custnum"},
        {"First", "firstname", "firstname"},
        {"Last", "lastname", "lastname"},
        {"Company", "company", "company"},
        {"Item", "item", "item"},
        {"Qty", "quanto", "quanto"},
        {"Available", "avail", "avail"},
        {"Descrip", "descrip", "descrip"},
        {"Order #", "dispodrnum", "ordernum"},
        {"Date", "odr_date", "odr_date"},
        {"Release?", "selrls", "selrls"},
    }};
    /// A double click on one of this many first columns switches the line.
    static constexpr int kSwitchingColumns = 9;

    /// The screen over the session's `BkOdrTmp` in the order it stands in.
    explicit BkOrlOrd(core::Session& session);

    const std::vector<ReleaseLineRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    /// True once the release was confirmed.
    bool result() const { return m_result; }
    /// "Items to be Released Report" is shown but never enabled.
    static constexpr bool itemsReportEnabled() { return false; }

    void setCurrent(int row);
    /// A click on a column's heading: the list ordered by the column's sort field, ascending,
    /// then descending on the next click, and so on; the current line stays current.
    void sortByColumn(int column);
    /// A double click on a cell: the first nine columns switch the line (updsel).
    void doubleClick(int row, int column);
    /// Switches the current line between "Yes" and "No ", moving its quantity between the
    /// line and the free quantities; a line the free quantities cannot cover stays "No " and
    /// the user is told. "Available" is never recomputed.
    void updsel();
    /// "All No": every line "No " and every free quantity back to its start.
    void allNo();
    /// "B/O release report": the list in item order, then the report over every line or over
    /// the lines at "Yes" as the user answers.
    void boReleaseReport();
    /// Save: asks, and on Yes closes with true.
    void save();
    /// Cancel: asks, and on Yes closes with false.
    void cancel();

private:
    platform::Table& bkodrtmp();
    platform::Table& tempSkuList();
    void load();
    /// Sort_Grid_column on the field, the current line kept current.
    void sortBy(std::string_view field);
    void setSelrls(ReleaseLineRow& row, std::string_view selrls);

    core::Session& m_session;
    std::vector<ReleaseLineRow> m_rows;
    int m_current = 0;
    bool m_result = false;
};

/// The options screen `relsopts`: 0 cancelled, 1 all SKUs, 2 the SKUs listed in `srchtemp`.
[[nodiscard]] int relsopts(core::Session& session);

/// The SKU list screen `bkorlsku` over `srchtemp`: true when closed with Save.
[[nodiscard]] bool bkorlsku(core::Session& session);

/// The release list `bkorlord` over `BkOdrTmp` and `TempSkuList`: true when the user
/// confirmed the release.
[[nodiscard]] bool bkorlord(core::Session& session);

}  // namespace quorvane::release

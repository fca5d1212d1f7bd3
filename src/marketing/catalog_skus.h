#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/report/report_layout.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the catalog SKU screen ----------------------------------------------------
inline constexpr std::string_view kCatalogSkusTitle = "SKU Catalog Info";
inline constexpr std::string_view kReportsFrameCaption = " Reports ";
inline constexpr std::string_view kDescriptionNotFoundText = "Description not found";
inline constexpr std::string_view kDeleteSkuQuestion = "Delete highlighted SKU?";
inline constexpr std::string_view kClearPricesQuestion =
    "This will clear all catalog prices for these items.  Continue?";
inline constexpr std::string_view kUpdatePricesQuestion =
    "This will update all empty catalog prices with the default price.  Continue?";
inline constexpr std::string_view kCatSkuQuestion =
    "This will print a report of the SKU's displayed. Continue?";
inline constexpr std::string_view kContributionQuestion = "Print Contribution Report?";
inline constexpr std::string_view kCountsQuestion = "Print Count Report?";
inline constexpr std::string_view kProxyQuestion =
    "Print report of SKU's in this catalog for proxy?";
inline constexpr std::string_view kNoCatalogItemsText = "There are no items for this catalog.";
inline constexpr std::string_view kSavingChangesText = "Saving Changes...";
/// Shown when another workstation holds a row the screen must write; nothing was written
/// and the screen stays open with its entries.
inline constexpr std::string_view kCatalogSkusBusyText =
    "The catalog's items are being changed at another workstation.  Nothing was saved.  "
    "Please try again.";
/// Shown when the data set has no `catgskus` to store into; nothing was saved, and the
/// screen closes.
inline constexpr std::string_view kCatalogSkusMissingText =
    "The catalog items table could not be opened.  Nothing was saved.";
/// Shown when "Delete SKU" finds the stored row held by another workstation; the row stays.
inline constexpr std::string_view kCatalogSkuDeleteBusyText =
    "This SKU is in use by another user.  It was not deleted.";

// The tips and status texts of the buttons.
inline constexpr std::string_view kUpdateCountsStatusText =
    "Updates the catalog counts for RETURNS, DEMAND, RESERVED, BACKORDERED, etc";
inline constexpr std::string_view kClearPricesTip = "Clear all catalog prices for this catalog";
inline constexpr std::string_view kUpdatePricesTip =
    "Update empty catalog prices with default prices ";
inline constexpr std::string_view kCatSkuStatusText = "Print SKU Report.";
inline constexpr std::string_view kContributionStatusText = "Print Contribution Report.";
inline constexpr std::string_view kCountsStatusText = "Print Catalog \"counts\" Report.";
inline constexpr std::string_view kProxyStatusText = "Print Catalog - SKU Report for proxy.";
inline constexpr std::string_view kCloseScreenStatusText = "Close screen.";

// The work tables, layouts and modules of the screen.
inline constexpr std::string_view kCskuTemp = "cskutemp";
inline constexpr std::string_view kCtsFoo = "ctsfoo";
inline constexpr std::string_view kSkuCountsTable = "skufoo";
inline constexpr std::string_view kCatSkuLayout = "catsku";
inline constexpr std::string_view kCatCntLayout = "catcnt";

/// One column of the grid: the field it shows, whether it is typed into, whether it holds
/// a number (shown right-aligned).
struct CatalogSkuColumn {
    std::string_view field;
    bool editable = false;
    bool number = false;
};

/// The eleven columns of the grid, in order.
inline constexpr std::array<CatalogSkuColumn, 11> kCatalogSkuColumns = {{
    {"item"},
    {"desc"},
    {"depict_cde", true},
    {"ad_width", true, true},
    {"ad_height", true, true},
    {"ad_area_1", false, true},
    {"page", true},
    {"secondpage", true},
    {"thirdpage", true},
    {"position", true},
    {"cat_price", true, true},
}};

/// The nine columns the screen edits, which SaveRecs writes onto a stored row.
inline constexpr std::array<std::string_view, 9> kCatalogSkuEditedFields = {
    "depict_cde", "ad_width",  "ad_height", "ad_area",   "page",
    "secondpage", "thirdpage", "position",  "cat_price",
};

/// An ad area as the grid shows it, with the picture "999.99": right-aligned in six
/// characters with two decimals; an area the picture cannot hold shows "***.**".
[[nodiscard]] std::string adAreaText(platform::Decimal area);

/// The ad area of a height and width, rounded to cents.
[[nodiscard]] platform::Decimal adArea(platform::Decimal height, platform::Decimal width);

/// True when a catalog item is shown under a filter text: an empty text (blanks aside)
/// shows every item, any other shows the items that begin with the text without its
/// leading and trailing blanks.
[[nodiscard]] bool itemPassesFilter(std::string_view item, std::string_view filter);

/// Find_Descriptions: fills `desc` of every row of the session's work table `table` (one of
/// the shape of `cskutemp`): for a row without `sc_rootsku` the item's description in
/// `skus`, for a size/colour group row its group's `sc_rootdsc`, or kDescriptionNotFoundText.
/// 0; -1 when no such table is open.
[[nodiscard]] int Find_Descriptions(core::Session& session, std::string_view table);

/// The catalog SKU screen `catusku` ("SKU Catalog Info"): the rows of one catalog's
/// `catgskus` copied into the work table `cskutemp` in item order, edited in a grid and
/// stored on close (SaveRecs). It works on the catalog screens' working copy of the catalog.
class CatalogSkuMaintenance : public platform::ScreenModel {
public:
    /// Builds `cskutemp` from the working copy's stored rows, with descriptions and ad areas;
    /// the filter empty, the first row highlighted.
    explicit CatalogSkuMaintenance(core::Session& session);
    ~CatalogSkuMaintenance() override;

    static constexpr std::string_view kFormName = "catusku";
    std::string_view formName() const override { return kFormName; }

    [[nodiscard]] int64_t catnum() const { return m_catnum; }
    /// The catalog's title, shown only.
    [[nodiscard]] std::string catalogTitle() const;

    /// The filter box's text, as typed.
    [[nodiscard]] const std::string& filterText() const { return m_filter; }
    /// Leaving the filter box with `typed` in it: the grid shows the rows that pass
    /// itemPassesFilter, the first of them highlighted.
    void setFilter(std::string_view typed);

    /// The rows shown (those the filter lets through), in item order.
    [[nodiscard]] size_t rowCount() const { return m_shown.size(); }
    /// Every row of the list, whatever the filter shows.
    [[nodiscard]] size_t totalRows() const { return m_rows.size(); }
    /// A shown row's values as the work table holds them.
    [[nodiscard]] const platform::Record& row(size_t shown) const;
    /// The items shown, in order.
    [[nodiscard]] std::vector<std::string> shownItems() const;
    /// A cell of a shown row as the grid shows it: texts without trailing blanks, numbers
    /// with their decimals; empty out of range.
    [[nodiscard]] std::string cellText(size_t shown, size_t column) const;
    /// Typing into a cell of a shown row. Refused (false, nothing changed) out of range, for
    /// a column that is not edited, for text past the field's width and for a number that
    /// is no number or does not fit its field (sign and point counted). A new width or
    /// height recomputes the row's area.
    bool setCell(size_t shown, size_t column, std::string_view typed);

    /// The highlighted shown row; -1 when none is shown.
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int shown);

    /// "Delete SKU" is enabled while the grid shows a row.
    [[nodiscard]] bool deleteEnabled() const { return !m_shown.empty(); }

    /// "Add SKUs": clears the filter, runs `ctskuadd` and, unless it was cancelled, reloads
    /// the list from the stored rows.
    void addSkus();
    /// "Delete SKU": asks kDeleteSkuQuestion; Yes deletes this catalog's stored row of the
    /// highlighted item and removes the row from the list. A stored row held by another
    /// workstation stays, with its message, and so does the list row.
    void deleteSku();
    /// "Browse": the list (as the filter shows it) in the read-only browse window.
    void browse();
    /// "Update Counts": runs `UpCatCnt` for this catalog, then reloads the list from the
    /// stored rows (edits not yet stored are lost).
    void updateCounts();
    /// "Clear Prices": asks kClearPricesQuestion; Yes sets `cat_price` 0 on the rows shown.
    void clearPrices();
    /// "Update Prices": asks kUpdatePricesQuestion; Yes gives every shown row whose
    /// `cat_price` is 0 the item's `unlist` (its stock record's) or the group's `sc_unitlst`;
    /// a row whose item, stock record or group is missing stays 0.
    void updatePrices();
    /// "Cat./SKU": asks kCatSkuQuestion; Yes prints `catsku` over the rows shown through
    /// the printer dialog.
    void catSkuReport();
    /// "Contribution": asks kContributionQuestion; Yes runs `csrnkrep`.
    void contributionReport();
    /// "Counts": asks kCountsQuestion; Yes builds `skufoo` and prints `catcnt` over it
    /// through the printer dialog, then drops it.
    void countsReport();
    /// "Proxy": asks kProxyQuestion; Yes runs `proxysku`.
    void proxyReport();
    /// "Area": runs `arearep`.
    void areaReport();
    /// "Square Inch": kNoCatalogItemsText on an empty list, else runs `square_inch_report`
    /// with the catalog's number.
    void squareInchReport();
    /// Close (and File > Exit): SaveRecs, and closes when it stored the list (or, after its
    /// message, when there is no `catgskus` to store into).
    void closeScreen();
    /// Help items of the menu bar: runs the module of that name.
    void help(std::string_view module);

    /// SaveRecs: with the notice kSavingChangesText, every row of the list whatever the
    /// filter shows gets `ad_area` = `ad_height` × `ad_width`; the nine edited columns are
    /// written onto this catalog's stored row of the item, or the whole row is added when
    /// there is none. Counters are never written. All in one serial write of `catgskus`:
    /// false, nothing written, after kCatalogSkusBusyText when another workstation holds it
    /// or one of its rows, or after kCatalogSkusMissingText when the table cannot be opened;
    /// an engine failure passes on with nothing written.
    [[nodiscard]] bool SaveRecs();

    /// Builds the session's `skufoo` for the counts report: every row of the list with the
    /// stock counts of its item (a group row: summed over the group's stock records), then
    /// limited by the filter. The table is left open; the caller drops it.
    platform::Table& buildSkuCounts();

private:
    struct Row {
        platform::Record values;
        int64_t workRecno = 0;
    };

    platform::Table* workTable() const;
    /// Makes `cskutemp` from the stored rows (through `ctsfoo` when `reload`) and reads the
    /// list from it.
    void load(bool reload);
    void readRows();
    void applyFilter();
    /// Sets a field of a row, in the list and in the work table.
    void setField(Row& row, std::string_view field, const platform::Value& value);
    /// Puts the filter on the work table for a report or the browse window, and removes it
    /// when the scope ends.
    class FilteredWork;
    void printOver(platform::Table& rows, std::string_view layout);

    core::Session& m_session;
    int64_t m_catnum = 0;
    std::string m_filter;
    std::vector<Row> m_rows;
    std::vector<size_t> m_shown;
    int m_current = -1;
    bool m_storeMissing = false;
};

/// The list's "Browse": the work table `cskutemp` in a read-only grid (BrowseWindow
/// "NOEDIT NOMENU"), closed by F10.
class CatalogSkusBrowse : public core::TableGrid {
public:
    explicit CatalogSkusBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "catusku_browse";
};

/// The launcher `catusku`: shows the screen over the catalog screens' working copy; nothing
/// when there is none.
void catusku(core::Session& session);

/// Registers the layouts `catsku` (the rows of `cskutemp` the filter shows) and `catcnt`
/// (`skufoo` with the stock counts), both landscape, titled with the run's `cattitle`.
void registerCatalogSkuLayouts(platform::ReportCatalog& catalog);

/// Registers the module "catusku" (no arguments).
void registerCatalogSkuModules(core::Modules& modules);

}  // namespace quorvane::marketing

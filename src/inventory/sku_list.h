#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inventory/item_tables.h"
#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::inventory {

/// The work table of the SKU management list: every field of `skumast` plus `descline`,
/// one row per listed master SKU, in SKU order (tag `sku`).
inline constexpr std::string_view kSkuTemp = "skutemp";

/// The heading above the list's description lines.
inline constexpr std::string_view kSkuListHeading =
    "SKU                 POS SKU        DEFAULT DESCRIPTION            LIST PRICE       INV.  "
    "  RESVD.  ON ORDER  ACTIVE? ";

/// The three-way choices of the filter screen ("Set's (Kits)", "No Longer Avail.", "Stock
/// override flag"), numbered as the option groups number their buttons.
enum class SkuFlagFilter : int {
    All = 1,      // "All"
    Without = 2,  // "No SET SKUs" / "No NLA's" / "Non marked 'Out of Stock'"
    Only = 3,     // "Only SET SKUs" / "Only NLA's" / "Only marked 'Out of Stock'"
};

/// The filter settings of SKU management and the SKU handed to the master SKU form: set
/// when the program `skus` starts (resetSkuListState), kept while it runs, and read by the
/// filter screen, the list screen, the list builder and the master SKU form (which takes
/// the chosen department as a new SKU's default). The session holds one
/// (Session::part<SkuListState>()).
struct SkuListState {
    /// "View SKUs from ALL Departments?": no department condition.
    bool viewall = true;
    /// Row (1-based) of the department list `ardepts` chosen in the filter screen.
    int64_t deptptr = 1;
    /// The department code of the chosen row.
    std::string deptname;
    /// "Find Master SKU:" and "Find Catalog Item:" (upper case, as typed).
    std::string skufilter;
    std::string catskufilter;
    /// "Include inactive SKUs?"
    bool showinactive = false;
    /// "Only show SKUs without inventory?": `onhand` zero or less.
    bool noinventoryonly = false;
    /// "Use Date Range?" and the range of `addeddate` it applies.
    bool usedaterange = false;
    /// The name of the chosen range ("Today", "Custom", ...).
    std::string daterange = "Today";
    platform::Date begdate;
    platform::Date enddate;
    SkuFlagFilter onlysets = SkuFlagFilter::All;
    SkuFlagFilter nlafilter = SkuFlagFilter::All;
    SkuFlagFilter outofstockfilter = SkuFlagFilter::All;
    /// "Update local SKUMAST table from Server?" (shown only in SQL mode).
    bool updatelocalcursor = false;
    /// The filter screen was left to build the list (false: left by "Exit").
    bool llgopressed = true;
    /// The memory variable `sku`: the SKU the master SKU form edits, or has just added;
    /// empty before an add.
    std::string sku;
};

/// Sets the session's SkuListState to its start values: every setting as declared above,
/// both dates today, `deptptr` 1 and `deptname` the code of the first row of `ardepts`.
void resetSkuListState(core::Session& session);

/// The open list work table `skutemp`; nullptr when the SKU list is not open (the master
/// SKU form and the catalog screens then keep no list row in step).
[[nodiscard]] platform::Table* skutempTable(core::Session& session);

/// Opens `skutemp` empty in the session's temporary folder under its alias, replacing the
/// one open; it stays open until closeSkuTemp.
platform::Table& openSkuTemp(core::Session& session);
/// Closes `skutemp` (the SKU list ends).
void closeSkuTemp(core::Session& session);

/// The description line of a list row made from the row's own fields (a `skutemp` or
/// `skumast` record): SKU, POS SKU, description ("{Set}" before a set's), list price,
/// on hand, reserved, on order, "Yes"/"No " for active, "  Taxable" or four blanks.
/// A figure wider than its column shows as asterisks of the column's width.
[[nodiscard]] std::string skuDescLine(const platform::Record& row);

/// Recomputes `descline` of the current `skutemp` row from that row's fields; 0 (also when
/// the list is not open or has no current row, where it does nothing).
int UpdateDescLine(core::Session& session);

/// The notice shown while the list is built.
inline constexpr std::string_view kFilteringText = "Filtering SKU list...";

/// GetSKUData: replaces `skutemp` with the stock records that meet every condition the
/// session's SkuListState sets, once each, in SKU order, each with its description line,
/// by one query with bound values (the find texts trimmed and matched literally as
/// prefixes; a catalog-item find through EXISTS over the SKU's `skus` rows). Reads the
/// data set's tables in table mode and the session's local copies in SQL mode. The list
/// stands on its first row; an empty result gives an empty list. Always 0.
int GetSKUData(core::Session& session);

/// Appends a stock record (its fields as saved) to the open `skutemp` with its description
/// line and makes it the current row; its record number, or 0 when the list is not open.
int64_t appendSkuTempRow(core::Session& session, const platform::Record& stock);

}  // namespace quorvane::inventory

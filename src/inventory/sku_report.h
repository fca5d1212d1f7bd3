#pragma once

#include <string>
#include <string_view>

#include "platform/report/report_layout.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::inventory {

/// The work table of the SKU report: the source row's fields, `item`, `itemlot`,
/// `cost_goods` and `item_notes`, in the report's sort order.
inline constexpr std::string_view kSkuFoo = "skufoo";
/// The `cfg` field naming the folder the report's spreadsheet copies go to.
inline constexpr std::string_view kSkuRepDirField = "skurep_dir";

inline constexpr std::string_view kSkuReportHeading = "SKU Report";
inline constexpr std::string_view kSkuReportNoDataText = "No data found.";
inline constexpr std::string_view kSkuReportUnknownLot = "Unknown";
inline constexpr std::string_view kSkuReportEmptyDirText =
    "SKUREP_DIR field in CFG table is empty.  You will have to select a directory.";
inline constexpr std::string_view kSkuReportInvalidDirQuestion =
    "Invalid directory in the CFG table.  You must select a valid directory before "
    "exporting.  Select directory?";
inline constexpr std::string_view kSkuReportMustSelectQuestion =
    "You must select a directory before exporting.  Do you want to select a directory?";
inline constexpr std::string_view kSkuReportChooserTitle = "Export to:";
inline constexpr std::string_view kSkuReportCompletedText = "Export completed.";
inline constexpr std::string_view kSkuReportCancelledText = "Export cancelled.";
inline constexpr std::string_view kSkuReportEmptyDirQuestion =
    "Copy imported data to directory selected in CFG table?";

/// Which rows the report takes.
enum class SkuReportSource : int {
    All = 1,       // "All Records": every stock record, active or not
    Filtered = 2,  // "FIltered Records": the rows of the SKU list `skutemp`
};

/// The report's order and with it its layout.
enum class SkuReportSort : int {
    Location = 1,  // "Location, then SKU": `itemlot`, then `possku`
    PosSku = 2,    // "SKU (CLIENT SKU)": `possku`
};

/// The layout of a sort order: `skus_bin_inventory_reserved` or `skus_details`.
[[nodiscard]] std::string_view skuReportLayout(SkuReportSort sort);

/// The export question for a folder setting (trimmed): it names the folder, or reads as
/// the question without one when the setting is empty.
[[nodiscard]] std::string skuReportCopyQuestion(std::string_view folder);

/// The spreadsheet file of an export at `now` in `folder`:
/// "SkuRep_Export_To_Excel_[MMDDYYYY_HHMMSS].xlsx", with one separator put between folder
/// and name unless the folder already ends with one.
[[nodiscard]] std::string skuReportExportFile(std::string_view folder,
                                              const platform::DateTime& now);

/// get_data: replaces the session's `skufoo` with one row per SKU of the source, in the
/// order of `sort`, by one query with bound values. 0, or -1 after "No data found." when
/// the source has no row (the work table is then closed).
[[nodiscard]] int skuReportGetData(core::Session& session, SkuReportSource source,
                                   SkuReportSort sort);
/// cleanup: closes `skufoo` and makes the SKU list's selection current again.
void skuReportCleanup(core::Session& session);

/// The screen `sku_report_filter_selection` ("SKU Report"), modal over the SKU list.
class SkuReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "sku_report_filter_selection";
    std::string_view formName() const override { return kFormName; }

    explicit SkuReport(core::Session& session);

    SkuReportSource source() const { return m_source; }
    void setSource(SkuReportSource source) { m_source = source; }
    SkuReportSort sort() const { return m_sort; }
    void setSort(SkuReportSort sort) { m_sort = sort; }
    /// "Item Notes (or Back order notes)?"
    bool itemNotes() const { return m_itemNotes; }
    void setItemNotes(bool itemNotes) { m_itemNotes = itemNotes; }

    /// The layout's named values `c_notestitle` and `c_skucomments` for the notes choice.
    [[nodiscard]] platform::ReportValues reportValues() const;

    /// Builds `skufoo` and prints the sort order's layout after the printer dialog.
    void print();
    /// Builds `skufoo` and shows the sort order's layout in the preview.
    void preview();
    /// Builds `skufoo` and copies it into a spreadsheet file of the export folder, asking
    /// for the folder where the `cfg` setting gives none; "Export completed." or "Export
    /// cancelled.". A file that cannot be written gives its message and leaves none.
    void exportToExcel();
    void exit() { close(); }

private:
    void runReport(bool toPrinter);
    /// The folder choice: a chosen folder, or empty when the user gave up.
    std::string chooseFolder();
    void storeFolder(const std::string& folder);

    core::Session& m_session;
    SkuReportSource m_source = SkuReportSource::All;
    SkuReportSort m_sort = SkuReportSort::Location;
    bool m_itemNotes = false;
};

/// Registers the module `sku_report_filter_selection` (the screen above).
void registerSkuReportModules(core::Modules& modules);

/// Registers the layouts `skus_bin_inventory_reserved` and `skus_details` over `skufoo`.
void registerSkuReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory

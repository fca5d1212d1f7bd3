/*
 * Holds the state behind the catalog export screen: the catalog list with its ticks, the folder
 * and the format. The constructor loads the list from catalogs and the folder from cfg. After
 * that, toggle changes only the rows in memory, while selectDirectory also writes the folder back
 * to cfg. createExportFile and print both pass the current ticks to the export code, so each run
 * reflects the list as it stands at that moment.
 */
#include "exports/lists/catalog_item_export_screen.h"

#include <algorithm>
#include <optional>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Value;

namespace {

constexpr size_t kTitleShown = 30;
constexpr size_t kNumberWidth = 10;
constexpr size_t kCodeWidth = 2;

// Callers test the result for null and for eof before use, so the screen also works without a cfg
// row.
platform::Table* cfgTable(core::Session& session) {
    return core::openedTable(session, "cfg", session.dataSet.originaldir, core::ModeClause::SHARED);
}

}  // namespace

std::string ExportCatalogSkus::descline(std::string_view title, int64_t catnum,
                                        platform::Date reldate, std::string_view catcode,
                                        bool useinexp) {
    // toggle cuts the closing "Yes " or "No " off by its length, so a change to this tail must be
    // made there as well.
    return platform::padRight(title, kTitleShown) + " " +
           platform::padLeft(std::to_string(catnum), kNumberWidth) + "  " + reldate.toMdy() +
           "     " + platform::padRight(catcode, kCodeWidth) + "       " +
           (useinexp ? "Yes " : "No ");
}

ExportCatalogSkus::ExportCatalogSkus(core::Session& session) : m_session(session) {
    platform::Table& catalogs = core::storedTable(session, "catalogs");
    // The catalogs table belongs to the session, so its row pointer is put back after the scan.
    const auto position = catalogs.position();
    for (catalogs.goTop(); !catalogs.eof(); catalogs.skip()) {
        const Value& date = catalogs.get("reldate");
        CatalogRow row;
        row.catnum = platform::integerOf(catalogs.get("catnum"));
        // A release date that is not a date value is shown as a default Date. Rows start unticked,
        // matching the default of useinexp.
        row.descline = descline(platform::textOf(catalogs.get("cattitle")), row.catnum,
                                date.isDate() ? date.date() : platform::Date(),
                                platform::textOf(catalogs.get("catcode")), false);
        m_rows.push_back(std::move(row));
    }
    catalogs.restore(position);
    // Sorts by catalog number; rows with equal numbers keep their table order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const CatalogRow& a, const CatalogRow& b) { return a.catnum < b.catnum; });
    if (platform::Table* cfg = cfgTable(session); cfg != nullptr && !cfg->eof()) {
        // Refreshes the row before the folder is read from it.
        cfg->refresh();
        m_folder = platform::rtrim(platform::textOf(cfg->get("skuexploc")));
    }
}

// An index past the end of the list is ignored.
void ExportCatalogSkus::toggle(size_t row) {
    if (row >= m_rows.size()) {
        return;
    }
    CatalogRow& shown = m_rows[row];
    shown.useinexp = !shown.useinexp;
    // The tick is the line's last word: "No " or "Yes ".
    const size_t cut = shown.descline.size() - (shown.useinexp ? 3 : 4);
    shown.descline = shown.descline.substr(0, cut) + (shown.useinexp ? "Yes " : "No ");
}

std::set<int64_t> ExportCatalogSkus::ticked() const {
    std::set<int64_t> numbers;
    for (const CatalogRow& row : m_rows) {
        if (row.useinexp) {
            numbers.insert(row.catnum);
        }
    }
    return numbers;
}

void ExportCatalogSkus::selectDirectory() {
    guarded([&] {
        const std::optional<std::string> chosen =
            m_session.ui().chooseFolder(std::string(kFolderPrompt), m_session.dataSet.tempdir);
        // A cancelled dialog or a blank choice leaves both the shown folder and cfg unchanged.
        if (!chosen || platform::alltrim(*chosen).empty()) {
            return;
        }
        m_folder = platform::alltrim(*chosen);
        // The folder applies to this screen even when there is no cfg row to store it in.
        if (platform::Table* cfg = cfgTable(m_session); cfg != nullptr && !cfg->eof()) {
            cfg->replace("skuexploc", Value(m_folder));
        }
    });
}

void ExportCatalogSkus::createExportFile() {
    // The result can be dropped because sku2prxy shows its own message for refusal, failure and
    // success.
    guarded([&] {
        (void)exports::sku2prxy(m_session, m_folder, m_session.startup.versioncode, ticked(),
                                m_format);
    });
}

void ExportCatalogSkus::print() {
    guarded([&] {
        platform::Database& data = core::storedTable(m_session, "catgskus").database();
        // Builds the rows afresh, independent of any export file. With no catalog ticked the table
        // is empty and the message below appears.
        auto rows =
            buildSkuExportRows(m_session.store(), data, ticked(), m_session.clock().today());
        if (rows->count() == 0) {
            m_session.ui().message(std::string(kNoRowsText));
            return;
        }
        platform::ReportService* reports = m_session.context().reports();
        if (reports == nullptr) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kLayout);
        // The request holds a plain pointer, so rows must keep owning the table until run returns.
        request.rows = rows.get();
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        rows->goTop();
        (void)reports->run(request);
    });
}

void ExportCatalogSkus::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

void sku2prxy(core::Session& session) {
    // The screen is a local object and lives until show returns.
    ExportCatalogSkus screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::exports

/*
 * Turns the choices made on two warehouse screens into rows, a printed report and, if wanted, a
 * spreadsheet. A screen's runreport packs the layout name, the named values and a build function
 * into a WorksheetRun, and runWorksheet carries out the shared steps in order. The build functions
 * each put one SQL query together from the criteria and store its result in a work table, which
 * the report and the spreadsheet copy then read in turn. Optional conditions add SQL text and
 * parameters side by side, so the two must stay in step.
 */
#include "inventory/count_sheets.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "payments/payment_helpers.h"
#include "platform/report/report_service.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Table;
using platform::Value;

namespace {

// Each name is used twice: to look up the field layout in the registry and to name the work table
// made from it.
constexpr const char* kCountSheetWork = "temp_count_sheet";
constexpr const char* kReceivingWork = "temp_warehouse_receiving";

Table* dataTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

// Table names cannot be bound as parameters, so the qualified name goes straight into the SQL
// text.
std::string sourceOf(const Table& table) {
    return table.database().qualified(table.physicalName());
}

/// Characters, not bytes, as SQL's SUBSTR counts them.
int64_t characters(std::string_view text) {
    int64_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 is
        // counted, A9 is not, which gives one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

/// The first location of the SKU of `skuColumn`, by the order the rows were written in.
std::string firstLocation(const Table& itemlots, const std::string& skuColumn) {
    // `skuColumn` is a column of the surrounding query, such as "m.sku", not a SKU value. The
    // subquery gives NULL for a SKU without a location, which is why both callers wrap it in
    // COALESCE.
    return "(SELECT l.il_lot FROM " + sourceOf(itemlots) + " l WHERE l.il_item = " + skuColumn +
           " ORDER BY l._recno LIMIT 1)";
}

/// What the common output steps need of one screen.
struct WorksheetRun {
    std::string layout;
    std::string fileName;
    platform::ReportValues values;
    // Held back as a function so that runWorksheet can do the slow work while the wait notice is
    // up.
    std::function<std::unique_ptr<Table>()> build;
};

void copyToSpreadsheet(core::Session& session, Table& rows, const std::string& fileName) {
    platform::Ui& ui = session.ui();
    if (!ui.yesno(std::string(kExportToExcelQuestion), true)) {
        return;
    }
    const std::optional<std::string> file =
        ui.saveFile(std::string(kExportToTitle), fileName, {{"Excel Workbook", "*.xlsx"}});
    // Leaving the file dialog without a name ends the copy quietly, like answering No.
    if (!file || file->empty()) {
        return;
    }
    // An .xlsx sheet holds every row of these reports: nothing is cut.
    const platform::SpreadsheetResult written = platform::writeXlsx(rows, *file);
    if (!written.ok) {
        ui.message(written.error);
    }
}

void runWorksheet(core::Session& session, WorksheetOutput output, const WorksheetRun& run) {
    const bool toSpreadsheet = config::rowLogical(session, "logins", "rpttoxls");
    std::unique_ptr<Table> rows;
    {
        // The inner block confines the notice to the build, so it is gone before a message or the
        // preview appears.
        platform::WaitNotice wait(session.ui(), std::string(kLoadingDataText));
        rows = run.build();
    }
    // Null means a source table could not be opened, unlike an empty result, which gets its own
    // message below.
    if (rows == nullptr) {
        return;
    }
    if (rows->count() == 0) {
        session.ui().message(std::string(kNoMatchingDataText));
        return;
    }
    // Without a report service the run still goes on to the spreadsheet offer.
    if (platform::ReportService* reports = session.context().reports(); reports != nullptr) {
        rows->goTop();
        platform::ReportRequest request;
        request.layout = run.layout;
        // The request only borrows the table; `rows` keeps ownership because the spreadsheet copy
        // needs it afterwards.
        request.rows = rows.get();
        request.values = run.values;
        request.output = output == WorksheetOutput::Print
                             ? platform::ReportRequest::Output::PrintDialog
                             : platform::ReportRequest::Output::PreviewPrintDialog;
        (void)reports->run(request);
    }
    if (toSpreadsheet) {
        // The report worked on this same table and may have moved its position, so it is rewound
        // before the copy.
        rows->goTop();
        copyToSpreadsheet(session, *rows, run.fileName);
    }
}

// An end without a start gives an empty text, matching buildCountSheet, which applies no range in
// that case. "A" and "C" give "A to C".
std::string locationRangeText(const CountSheetCriteria& criteria) {
    const std::string from = platform::alltrim(criteria.locationFrom);
    const std::string to = platform::alltrim(criteria.locationTo);
    if (from.empty()) {
        return {};
    }
    return to.empty() ? from : from + " to " + to;
}

}  // namespace

// --- the work tables ------------------------------------------------------------------------

std::unique_ptr<Table> buildCountSheet(core::Session& session, const CountSheetCriteria& criteria) {
    Table* skumast = dataTable(session, "skumast");
    Table* itemlots = dataTable(session, "itemlots");
    if (skumast == nullptr || itemlots == nullptr) {
        return nullptr;
    }
    platform::Store& store = session.store();
    std::shared_ptr<const platform::TableSchema> layout = store.registry().layout(kCountSheetWork);
    std::string columns;
    // The select list follows the field order of the layout. `sku_bc` has no source column, so an
    // empty text holds its place until the loop at the end fills it.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += columns.empty() ? "" : ", ";
        columns += field.name == "sku_bc" ? std::string("''") : "x." + field.column();
    }
    // Parameters must be added in the order their question marks appear in the SQL. Active only
    // with the range "A1" to "B" gives "Unknown", true, 2, "A1", 1, "B".
    std::vector<Value> params{Value(std::string(kCountSheetNoLocation))};
    // The location is computed in an inner query so that the outer one can filter and sort on it
    // by name. "Unknown" is filled in there too, so such rows are subject to the range like any
    // other location.
    std::string sql = "SELECT " + columns + " FROM (SELECT m.*, COALESCE(" +
                      firstLocation(*itemlots, "m.sku") + ", ?) AS itemlot FROM " +
                      sourceOf(*skumast) + " m";
    if (criteria.activeOnly) {
        sql += " WHERE m.active = ?";
        params.emplace_back(true);
    }
    sql += ") x";
    const std::string from = platform::alltrim(criteria.locationFrom);
    const std::string to = platform::alltrim(criteria.locationTo);
    if (!from.empty()) {
        params.emplace_back(characters(from));
        params.emplace_back(from);
        if (to.empty()) {
            // With the start "A1" alone, "A10" and "A1-3" stay while "A2" goes.
            sql += " WHERE SUBSTR(x.itemlot, 1, ?) = ?";
        } else {
            // Each bound is compared over its own length, so an end of "B" keeps "B17", whose
            // first character equals "B", and drops "C01". Comparing whole texts would lose "B17",
            // which sorts after "B".
            sql += " WHERE SUBSTR(x.itemlot, 1, ?) >= ? AND SUBSTR(x.itemlot, 1, ?) <= ?";
            params.emplace_back(characters(to));
            params.emplace_back(to);
        }
    }
    // The record number settles ties, so repeated runs list equal locations in the same order.
    sql += criteria.sort == CountSheetSort::Sku ? " ORDER BY x.sku, x._recno"
                                                : " ORDER BY x.itemlot, x._recno";
    std::unique_ptr<Table> rows =
        platform::WorkTable::fromQuery(store.work(), layout, sql, params, kCountSheetWork);
    // The bar-code form comes from a C++ helper that SQL cannot call, so it is written row by row
    // afterwards. The loop leaves the table at its end, and readers have to go to the top first.
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        rows->replace("sku_bc", Value(payments::BarcodeFriendly_sku(rows->get("sku").text())));
    }
    return rows;
}

std::unique_ptr<Table> buildWarehouseReceiving(core::Session& session,
                                               const ReceivingCriteria& criteria) {
    Table* porders = dataTable(session, "porders");
    Table* poitems = dataTable(session, "poitems");
    Table* vendor = dataTable(session, "vendor");
    Table* skus = itemMap(session);
    Table* skumast = dataTable(session, "skumast");
    Table* itemlots = dataTable(session, "itemlots");
    if (porders == nullptr || poitems == nullptr || vendor == nullptr || skus == nullptr ||
        skumast == nullptr || itemlots == nullptr) {
        return nullptr;
    }
    // These match the first three question marks: the substitute location, the excluded status and
    // the closed flag. An order number, if given, must come fourth.
    std::vector<Value> params{Value(std::string(kReceivingNoLocation)), Value("RECEIVED"),
                              Value(false)};
    // The selected columns carry no aliases, so their order must fit the fields of the receiving
    // layout. The inner joins drop a line whose item has no catalog item or stock record, while
    // the left join keeps an order with an unknown vendor under an empty company.
    std::string sql =
        "SELECT COALESCE(v.company, ''), p.vendornum, COALESCE(" +
        firstLocation(*itemlots, "m.sku") +
        ", ?), pi.qtyord, pi.qtyrec, m.sku, m.possku, m.upc, m.defaultdsc, p.po_number FROM " +
        sourceOf(*poitems) + " pi JOIN " + sourceOf(*porders) +
        " p ON p.po_number = pi.po_number JOIN " + sourceOf(*skus) +
        " s ON s.item = pi.item JOIN " + sourceOf(*skumast) + " m ON m.sku = s.sku LEFT JOIN " +
        sourceOf(*vendor) + " v ON v.vendornum = p.vendornum WHERE p.status <> ? AND p.closed = ?";
    if (criteria.poNumber != 0) {
        sql += " AND p.po_number = ?";
        params.emplace_back(criteria.poNumber);
    }
    if (!criteria.allVendors) {
        Table* chosen = session.area("useditem");
        if (chosen == nullptr) {
            // With no vendor list open the condition is false for every row, so the user sees the
            // no-data message rather than all vendors' orders.
            sql += " AND 1 = 0";
        } else {
            sql += " AND m.vendornum IN (SELECT u.vendornum FROM " + sourceOf(*chosen) + " u)";
        }
    }
    // The 1 refers to the first selected column, the company. Putting another column before it
    // would change the sort and scatter the layout's vendor groups.
    sql += " ORDER BY 1, p.po_number, m.sku, pi._recno";
    platform::Store& store = session.store();
    return platform::WorkTable::fromQuery(store.work(), store.registry().layout(kReceivingWork),
                                          sql, params, kReceivingWork);
}

// --- the screens ------------------------------------------------------------------------------

InventoryCountSheet::InventoryCountSheet(core::Session& session) : m_session(session) {}

void InventoryCountSheet::runreport(WorksheetOutput output) {
    guarded([&] {
        WorksheetRun run;
        run.layout = std::string(m_criteria.sort == CountSheetSort::Sku ? kCountSheetBySkuLayout
                                                                        : kCountSheetByLocLayout);
        run.fileName = std::string(kCountSheetFileName);
        run.values[std::string(kShowInventoryValue)] = Value(m_showInventory);
        run.values[std::string(kLocationRangeValue)] = Value(locationRangeText(m_criteria));
        // The closure gets its own copy of the choices, so the rows match the layout and range
        // text set above even if the screen's fields change during the run.
        const CountSheetCriteria criteria = m_criteria;
        run.build = [&, criteria] { return buildCountSheet(m_session, criteria); };
        runWorksheet(m_session, output, run);
    });
}

WarehouseReceiving::WarehouseReceiving(core::Session& session) : m_session(session) {}

void WarehouseReceiving::setAllVendors(bool on) {
    // Noted before the flag is overwritten, because only the change from set to clear opens the
    // chooser. The flag must then be stored before the call, since selectVendors does nothing
    // while it is still set.
    const bool cleared = m_criteria.allVendors && !on;
    m_criteria.allVendors = on;
    if (cleared) {
        selectVendors();
    }
}

void WarehouseReceiving::selectVendors() {
    if (m_criteria.allVendors) {
        return;
    }
    // The module's result is not used; buildWarehouseReceiving looks for the chosen vendors in the
    // `useditem` area when the report runs.
    guarded([&] { (void)m_session.modules.run(m_session, "Select_Vendors"); });
}

bool WarehouseReceiving::setPoNumber(int64_t number) {
    // Zero passes because it stands for every order. After 120, a typed -5 is refused and 120
    // stays.
    if (number < 0) {
        return false;
    }
    m_criteria.poNumber = number;
    return true;
}

void WarehouseReceiving::runreport(WorksheetOutput output) {
    guarded([&] {
        WorksheetRun run;
        run.layout = std::string(kReceivingLayout);
        run.fileName = std::string(kReceivingFileName);
        // The banner depends on the box alone, so it reads "Various Vendors" even when a single
        // vendor is chosen.
        run.values[std::string(kVendorBannerValue)] =
            Value(std::string(m_criteria.allVendors ? kAllVendorsBanner : kVariousVendorsBanner));
        const ReceivingCriteria criteria = m_criteria;
        run.build = [&, criteria] { return buildWarehouseReceiving(m_session, criteria); };
        runWorksheet(m_session, output, run);
    });
}

// --- the modules ------------------------------------------------------------------------------

void Inventory_Count_Sheet(core::Session& session) {
    // The screen is a local object, so this relies on show returning only once the screen has
    // closed.
    InventoryCountSheet screen(session);
    session.screens().show(screen);
}

void Warehouse_Receiving(core::Session& session) {
    WarehouseReceiving screen(session);
    session.screens().show(screen);
}

// Both modules ignore the parameters they are run with; the choices are made on the screens.
void registerCountSheetModules(core::Modules& modules) {
    modules.add("Inventory_Count_Sheet", [](core::Session& session, const std::vector<Value>&) {
        Inventory_Count_Sheet(session);
    });
    modules.add("Warehouse_Receiving", [](core::Session& session, const std::vector<Value>&) {
        Warehouse_Receiving(session);
    });
}

}  // namespace quorvane::inventory

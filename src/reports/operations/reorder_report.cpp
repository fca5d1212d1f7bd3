/*
 * Finds the active stock records whose on-hand plus on-order units don't exceed their re-order
 * level, and puts the units sold and back-ordered beside each. A run starts in `buildReport`,
 * which copies the screen's dates; `countLines` then collects the matching order lines in
 * `ttmpitems`, and `fillStock` sums them per SKU into `temp_reorder`. Both queries take their
 * stock filter from `stockConditions`, so lines and rows follow the same vendor choice. Printing,
 * the spreadsheet and the Access copy come last, in `printAndExport`, which reads the finished
 * rows.
 */
#include "reports/operations/reorder_report.h"

#include <memory>
#include <utility>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "maintenance/access_copy.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "purchasing/vendor_pickers.h"
#include "reports/frame/direct_spreadsheet.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

/// The stock record's columns of `temp_reorder` after `sku`, in its field order; the counted
/// lines take them too, but for the description.
constexpr std::array<std::string_view, 10> kStockColumns = {
    "setsku",  "upc",        "vendornum",  "onhand", "reserved",
    "onorder", "reorderqty", "reordlevel", "uncost", "defaultdsc"};

/// The columns of the spreadsheet, in order.
const std::vector<std::string>& exportColumns() {
    // These names must be fields of `temp_reorder`, since `columnCopy` takes them from its rows.
    // The printed layout also shows `reordlevel` and `reorderqty`, which the spreadsheet leaves
    // out.
    static const std::vector<std::string> columns = {
        "sku", "defaultdsc", "onhand", "reserved", "sumbkqty", "sumquanto", "onorder", "vendor"};
    return columns;
}

}  // namespace

// --- the screen ----------------------------------------------------------------------------

ReOrderScreen::ReOrderScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, frame::kAllFromEmpty, false) {
    setPickerStyle(frame::PickerStyle::Screen);
}

// The match is exact, so `m_typeOfOrders` can hold nothing but one of the four captions.
// `countLines` relies on that when it compares it with the array's entries.
void ReOrderScreen::setTypeOfOrders(std::string_view caption) {
    for (std::string_view option : kReOrderOrderTypes) {
        if (option == caption) {
            m_typeOfOrders = std::string(option);
        }
    }
}

// The flag is set before `selectVendors` is called because that method returns at once while the
// flag is still true.
void ReOrderScreen::setAllVendors(bool on) {
    m_allVendors = on;
    if (on) {
        m_vendors.clear();
    } else {
        selectVendors();
    }
}

void ReOrderScreen::selectVendors() {
    if (m_allVendors) {
        return;
    }
    // The choice is read back only after the picker has returned normally; if it throws,
    // `m_vendors` keeps its earlier content.
    guarded([this] {
        purchasing::select_vendors(session());
        m_vendors = purchasing::selectedVendorNumbers(session());
    });
}

// Returns the stock filter for the table alias `m` and appends a value to `params` for each `?` it
// writes, so the caller must bind them at the place where the text goes. With 3 on hand, 2 on
// order and a level of 5, 5 <= 5 holds and the record counts; with 3 on order, 6 <= 5 fails.
// Reserved units play no part.
std::string ReOrderScreen::stockConditions(const std::string& m, std::vector<Value>& params,
                                           bool reorderLevelBox) const {
    std::string where = "(" + m + ".onhand + " + m + ".onorder) <= " + m + ".reordlevel AND " + m +
                        ".active AND NOT " + m + ".setsku";
    // Without this test a record with nothing on hand, nothing on order and a level of 0
    // qualifies, as 0 <= 0. Only `fillStock` asks for it; lines counted for such a SKU simply find
    // no row to be summed into.
    if (reorderLevelBox && m_onlyReorderLevel) {
        where += " AND " + m + ".reordlevel > 0";
    }
    if (!m_allVendors) {
        // With no vendor chosen the query must stay valid and give no rows, and an empty `IN ()`
        // list is not standard SQL.
        if (m_vendors.empty()) {
            return where + " AND 1 = 0";
        }
        std::string list;
        // One placeholder per vendor: vendors 7 and 12 give `?, ?` and the values 7 and 12, in
        // that order.
        for (int64_t vendor : m_vendors) {
            list += list.empty() ? "?" : ", ?";
            params.emplace_back(vendor);
        }
        where += " AND " + m + ".vendornum IN (" + list + ")";
    }
    return where;
}

// Needs `ttmpitems` open and filled, because it dereferences that area and sums its lines. The
// select list runs in the field order of `temp_reorder`: SKU, stock columns, company, back-ordered
// sum, sold sum.
void ReOrderScreen::fillStock() {
    core::Session& s = session();
    std::string select = "SELECT m.sku";
    for (std::string_view column : kStockColumns) {
        select += ", m." + std::string(column);
    }
    // The counted lines' sums per SKU; a SKU without lines keeps 0 and 0.
    const std::string lines = core::sqlSource(*s.area(kReOrderLines));
    // SUM over no lines is NULL, hence the COALESCE. A subquery per row, rather than a join to the
    // lines, keeps one row per stock record however many lines its SKU has.
    const auto sum = [&lines](const char* column) {
        return "COALESCE((SELECT SUM(t." + std::string(column) + ") FROM " + lines +
               " t WHERE t.sku = m.sku), 0)";
    };
    std::vector<Value> params;
    // The join to `vendor` is an inner one, so a stock record whose vendor number has no vendor
    // record doesn't appear, even with "All Vendors" ticked.
    select += ", v.company, " + sum("bk_odr_qty") + ", " + sum("quanto") + " FROM " +
              core::sqlSource(core::storedTable(s, "skumast")) + " m JOIN " +
              core::sqlSource(core::storedTable(s, "vendor")) +
              " v ON v.vendornum = m.vendornum WHERE " + stockConditions("m", params, true) +
              " ORDER BY v.company, m.sku";
    const auto layout = s.store().registry().layout(kReOrderRows);
    (void)s.closeArea(kReOrderRows);
    Table& rows =
        s.addArea(platform::WorkTable::fromQuery(s.store().work(), layout, select, params));
    (void)rows.setOrder("main");
}

// Fills `ttmpitems` with one row per order line that passes the screen's choices. The selection is
// built anew for each source it is given, and the lambda holds this method's locals by reference,
// so it must not be called after the method returns.
void ReOrderScreen::countLines() {
    core::Session& s = session();
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string vendor = core::sqlSource(core::storedTable(s, "vendor"));
    const auto lineLayout = s.store().registry().layout(kReOrderLines);
    const platform::TableSchema& items = core::storedTable(s, "items").schema();

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kReOrderLines);
    declaration.withItems = true;
    declaration.withPayments = true;
    declaration.archive = frame::ArchiveVisit::Range;
    declaration.waitText = std::string(frame::kLoadingData);
    declaration.debugName = "ReOrder_Report";
    declaration.select = [&, this](const frame::SelectionSource& source) {
        frame::Selection selection;
        std::vector<Value> selectParams;
        // Gives the SQL expression for a field of the line table. The first test that fits wins,
        // so `sku` comes from `skus` and the stock columns from `skumast`, even where `items` has
        // a field of the same name.
        const auto own = [&](const platform::FieldDef& field) -> std::optional<std::string> {
            const std::string& name = field.name;
            if (name == "odr_date" || name == "sales_id" || name == "odr_type") {
                return "o." + field.column();
            }
            if (name == "bk_odr_qty") {
                // The value is added together with its placeholder, so it is bound only if the
                // layout has this field. A line of 4 units on a type "B" order gives 4, on another
                // type 0. `quanto` itself is taken whole, so back-ordered units are also part of
                // the quantity sold.
                selectParams.emplace_back("B");
                return std::string("CASE WHEN o.odr_type = ? THEN i.quanto ELSE 0 END");
            }
            if (name == "payprocdt") {
                return std::string("p.payprocdt");
            }
            if (name == "sku" || name == "descrip") {
                return "s." + field.column();
            }
            if (name == "vendor") {
                return std::string("v.company");
            }
            for (std::string_view column : kStockColumns) {
                if (name == column && name != "defaultdsc") {
                    return "m." + field.column();
                }
            }
            if (items.field(name) != nullptr) {
                return "i." + field.column();
            }
            // A field without a source is left out of both the column list and the select list.
            return std::nullopt;
        };
        // Name and expression are appended in the same step, so the nth expression always belongs
        // to the nth column.
        for (const platform::FieldDef& field : lineLayout->fields()) {
            if (const std::optional<std::string> expression = own(field)) {
                selection.columns.push_back(field.name);
                selection.select += (selection.select.empty() ? "" : ", ") + *expression;
            }
        }
        frame::SqlConditions where;
        std::vector<Value> stockParams;
        // This call fills `stockParams` while it builds the text, so it stands in its own
        // statement ahead of the `where.add` that takes both.
        std::string stock = stockConditions("m", stockParams, false);
        where.add(std::move(stock), stockParams);
        where.add("o.odr_status <> ?", {Value("D")});
        where.add("TRIM(i.it_status) IN (?, ?)", {Value(""), Value("A")});
        // The screen's dates on every pass: an empty begin stays an open lower bound on the
        // archived years too.
        frame::addDateTest(where, "o.odr_date", m_runBegin, m_runEnd);
        // The first caption, "All Authorized Orders", adds no condition. An order with either a
        // tracking number or a ship date counts as shipped; "All NOT Shipped" needs both to be
        // empty.
        if (m_typeOfOrders == kReOrderOrderTypes[1]) {
            where.add("o.senttopos > ?", {Value(Date{})});
        } else if (m_typeOfOrders == kReOrderOrderTypes[2]) {
            where.add("(TRIM(o.shiptrack) <> ? OR o.fxshipdate > ?)", {Value(""), Value(Date{})});
        } else if (m_typeOfOrders == kReOrderOrderTypes[3]) {
            where.add("TRIM(o.shiptrack) = ? AND o.fxshipdate <= ?", {Value(""), Value(Date{})});
        }
        if (m_excludeReturns) {
            where.add("o.odr_type <> ?", {Value("R")});
        }
        // All joins are inner: a line without a payment record, a `skus` entry, a stock record or
        // a vendor is dropped.
        selection.from = "FROM " + source.items + " i JOIN " + source.orders +
                         " o ON o.ordernum = i.ordernum JOIN " + source.payments +
                         " p ON p.paynum = o.paynum JOIN " + skus + " s ON s.item = i.item JOIN " +
                         skumast + " m ON m.sku = s.sku JOIN " + vendor +
                         " v ON v.vendornum = m.vendornum" + where.where();
        // Values are bound in the order of their placeholders in the text, so those of the select
        // list come before those of the WHERE clause. The other way round, the "B" of the CASE
        // would land in a filter.
        selection.params = selectParams;
        selection.params.insert(selection.params.end(), where.params().begin(),
                                where.params().end());
        selection.order = "i.ordernum, i._recno";
        return selection;
    };
    (void)fillWorkTable(declaration);
}

std::optional<frame::ReportRun> ReOrderScreen::buildReport(Output) {
    if (!requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    // The copies are taken before `countLines`, which can change the screen's own dates; filters,
    // headings and the restoring below all use them.
    m_runBegin = begdate();
    m_runEnd = enddate();
    const core::ReportRange range = this->range();
    (void)s.closeArea(kReOrderRows);
    (void)s.closeArea(kReOrderLines);
    platform::WaitNotice wait(s.ui(), std::string(frame::kLoadingData));
    countLines();
    // The archived years are read from 1980 to the end date, but the dates stay as the
    // user left them.
    if (begdate() != m_runBegin || enddate() != m_runEnd) {
        // The dates go back first, then a range other than Custom is chosen again; for Custom the
        // dates alone are enough.
        keepDates(m_runBegin, m_runEnd);
        if (range != core::ReportRange::Custom) {
            chooseRange(range);
        }
    }
    // Must follow `countLines`, whose lines it sums.
    fillStock();
    Table& rows = *s.area(kReOrderRows);
    (void)rows.setOrder("main");
    rows.goTop();
    wait.clear();

    frame::ReportRun run;
    run.rowsAlias = std::string(kReOrderRows);
    run.alsoClose = {std::string(kReOrderLines)};
    run.layout = std::string(kReOrderLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.exportFile = std::string(kReOrderExportFile);
    run.values["vd_begdate"] = Value(m_runBegin);
    run.values["vd_enddate"] = Value(m_runEnd);
    run.values["vc_order_type_banner"] = Value(m_typeOfOrders);
    run.values["vc_vendor_banner"] =
        Value(std::string(m_allVendors ? "All Vendors" : "Various Vendors"));
    run.values["vc_sort_banner"] = Value(std::string("Sort by Vendor, Master SKU"));
    // `run.values` is copied here, so a value added to it after this line would not reach the
    // printout. The lambda also holds `this`, so the screen must outlive the run.
    run.replacesPrinting = [this, values = run.values](Output output, Table& rows) {
        return printAndExport(output, rows, values);
    };
    return run;
}

bool ReOrderScreen::printAndExport(Output output, Table& rows,
                                   const std::map<std::string, Value>& values) {
    core::Session& s = session();
    // Without a report service the printout is skipped, but the spreadsheet and the Access copy
    // still go ahead.
    if (platform::ReportService* reports = s.context().reports()) {
        platform::ReportRequest request;
        request.layout = std::string(kReOrderLayout);
        request.rows = &rows;
        request.values = values;
        request.values["begdate"] = Value(m_runBegin);
        request.values["enddate"] = Value(m_runEnd);
        request.output = output == Output::Print
                             ? platform::ReportRequest::Output::PrintDialog
                             : platform::ReportRequest::Output::PreviewPrintDialog;
        platform::KeptPlace kept(rows);
        rows.goTop();
        (void)reports->run(request);
    }
    // The screen has no export box: the user's standing preference decides.
    platform::Ui& ui = s.ui();
    // The question appears only if the user's preference is on, as `&&` stops at the first false.
    if (core::userRpttoxls(s) && ui.yesno(std::string(frame::kFrameExportQuestion), true)) {
        const std::optional<std::string> file =
            ui.saveFile(std::string(frame::kFrameExportPrompt),
                        frame::exportFileName(kReOrderExportFile), {{"XLS", "*.xlsx"}});
        if (file && !platform::alltrim(*file).empty()) {
            // Every row goes to the .xlsx, in the stored vendor-then-SKU order.
            platform::KeptPlace kept(rows);
            Table& copy = sales::columnCopy(s, rows, exportColumns());
            (void)frame::writeDirectSpreadsheet(s, copy, *file);
            (void)s.closeArea(frame::kFrameExportRows);
        }
    }
    // Doesn't depend on the answers above: declining the spreadsheet still leaves the Access copy
    // to be made.
    if (m_exportToAccess) {
        exportToAccessFile();
    }
    return true;
}

void ReOrderScreen::exportToAccessFile() {
    core::Session& s = session();
    s.ui().message(std::string(kReOrderAccessFolder));
    const std::optional<std::string> folder =
        s.ui().chooseFolder(std::string(kReOrderAccessFolder), std::string());
    // A cancelled or blank choice ends with a message and no file.
    if (!folder || platform::alltrim(*folder).empty()) {
        s.ui().message(std::string(kReOrderAccessNoFolder));
        return;
    }
    (void)maintenance::create_access_file(
        s, {Value(std::string(kReOrderRows)), Value(std::string(kReOrderAccessStem)),
            Value(platform::alltrim(*folder))});
}

void ReOrder_Report(core::Session& session) {
    // The screen is a local object and is destroyed as soon as `show` returns.
    ReOrderScreen screen(session);
    session.screens().show(screen);
}

void registerReOrderModules(core::Modules& modules) {
    modules.add("ReOrder_Report",
                [](core::Session& session, const std::vector<Value>&) { ReOrder_Report(session); });
}

// The value names read here must match the keys that `buildReport` puts into `run.values`; `text`
// turns a missing one into an empty string, so a misspelt name shows up only as a gap in the
// heading.
void registerReOrderLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    const auto text = [](const platform::ReportValues& values, const char* name) {
        const auto found = values.find(name);
        if (found == values.end()) {
            return std::string();
        }
        return found->second.isDate() ? found->second.date().toMdy()
                                      : platform::textOf(found->second);
    };
    platform::ReportLayout layout;
    layout.name = std::string(kReOrderLayout);
    // The title lambdas capture `text` by copy because the layout outlives this function in the
    // catalog; a reference would dangle.
    layout.title = {platform::TextLine{.text = "Items to Re-Order"},
                    platform::TextLine{.compute =
                                           [text](const platform::ReportValues& values) {
                                               return "Order Dates: " + text(values, "vd_begdate") +
                                                      " - " + text(values, "vd_enddate") + "   " +
                                                      text(values, "vc_order_type_banner");
                                           }},
                    platform::TextLine{.compute = [text](const platform::ReportValues& values) {
                        return text(values, "vc_vendor_banner") + "   " +
                               text(values, "vc_sort_banner");
                    }}};
    layout.columns = {column("SKU", "sku", 100),
                      column("Description", "defaultdsc", 160),
                      column("On Hand", "onhand", 50),
                      column("Reserved", "reserved", 50),
                      column("On Order", "onorder", 50),
                      column("Re-Order Lvl", "reordlevel", 55),
                      column("Re-Order Qty", "reorderqty", 55),
                      column("Back Ord", "sumbkqty", 50),
                      column("Qty Sold", "sumquanto", 50)};
    platform::GroupLevel vendor;
    // `vendor` holds the company name, and `fillStock` sorts by it first, which keeps each group's
    // rows together. Two vendor numbers with the same company name share a group.
    vendor.field = "vendor";
    vendor.caption = "Vendor:";
    layout.groups = {vendor};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations

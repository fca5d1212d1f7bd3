/*
 * Fills a work table with the orders of a date range, costs each order from its item lines and
 * hands the rows to the report frame for output. The declaration carries one select lambda written
 * against a SelectionSource, so the same SQL text serves whichever orders and items tables that
 * source names. Filtering and arithmetic happen in that SQL. The ReportRun then ties the filled
 * rows to the layout registered at the end, and the two sides meet only through the layout name
 * and the column names.
 */
#include "reports/sales/advtrep.h"

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

/// The columns the run computes; every other column of the work table is the order's own.
constexpr std::string_view kCost = "odr_cost";
constexpr std::string_view kProfit = "odr_profit";
// Holds 1 on each row, so summing it counts orders: three orders under one key add up to 3.
constexpr std::string_view kCount = "advcount";

}  // namespace

AdvtrepScreen::AdvtrepScreen(core::Session& session) : KeyedReportScreen(session, true) {}

// The same rows are built whatever output is asked for, which is why the parameter has no name.
// The table is filled first because the run takes its alias from it.
std::optional<frame::ReportRun> AdvtrepScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(kLoadingOrders));
    const std::string keys = keysForRun();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    // Both layouts have to be in the registry, since the pointers are dereferenced directly.
    const platform::TableSchema& layout = *s.store().registry().layout(kAdvtrepRows);
    const platform::TableSchema& orders = *s.store().registry().layout("orders");

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kAdvtrepRows);
    declaration.withItems = true;
    // The layout groups on advert, so the rows are put in that order to keep the orders of one key
    // together.
    declaration.order = "advert";
    declaration.debugName = "ADVREP";
    // The lambda captures locals by reference, so it can run only while this call is active.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // The cost of every line of the order, whatever its status, in cents.
        const std::string cost =
            "COALESCE((SELECT SUM(" + frame::cents(dialect, "i.it_uncost") +
            " * i.quanto) FROM " + source.items + " i WHERE i.ordernum = o.ordernum), 0)";
        selectLayoutColumns(selection, layout, [&](const platform::FieldDef& field) {
            if (field.name == kCost) {
                return frame::money(dialect, cost);
            }
            if (field.name == kProfit) {
                // Subtracts in cents and converts once at the end: a subtotal of 50.00 and two
                // units at 12.50 give 5000 - 2500 = 2500 cents, a profit of 25. An order without
                // lines costs 0, so its profit comes from the subtotal alone.
                return frame::wholeUnits(
                    dialect, "(" + frame::cents(dialect, "o.subtotal") + " - " + cost + ")");
            }
            if (field.name == kCount) {
                return std::string("1");
            }
            // A layout column that orders does not have gets an empty expression instead of a
            // reference to a missing column, which would make the statement fail.
            return orders.field(field.name) != nullptr ? "o." + field.column() : std::string();
        });
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        frame::addSalesIdTest(where, dialect, "o.sales_id", salesId());
        if (processedonly()) {
            where.add("o.processed = ?", {Value(true)});
        }
        frame::addSourceKeyTest(where, "o.advert", allskeys(), keys);
        selection.from = "FROM " + source.orders + " o" + where.where();
        // These are the values of the conditions alone. A placeholder added to a column expression
        // above would need its own value ahead of them, as the select list comes before the WHERE.
        selection.params = where.params();
        orderPass(selection, "o._recno");
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kAdvtrepLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["sales_id"] = Value(salesId());
    run.values["processedonly"] = Value(processedonly());
    run.values["advert"] = Value(advert());
    run.exportFile = "Sales By Source.XLS";
    // Looks the rows up by alias when the export runs, not through the reference above, so the
    // work area must still be open then.
    run.exportRows = [](core::Session& session) -> platform::Table& {
        return copyColumns(session, *session.area(kAdvtrepRows),
                           {"advert", std::string(kCount), "subtotal"});
    };
    // The graph charts odr_total while the spreadsheet copy carries subtotal, so their figures can
    // differ for the same orders.
    run.graph = frame::GraphDeclaration{.stem = "Source",
                                        .title = "Sales by Source Report",
                                        .bottomAxisTitle = "Source Key",
                                        .key = "advert",
                                        .label = "advert",
                                        .amount = "odr_total"};
    return run;
}

// The screen is a local object, so show has to last until the screen closes.
void advtrep(core::Session& session) {
    AdvtrepScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerAdvtrepLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kAdvtrepLayout);
    layout.title = {platform::TextLine{.text = std::string(kAdvtrepTitle)},
                    criteriaLine("Source Keys: ")};
    layout.columns = {platform::fieldColumn("Order #", "ordernum", 60),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Customer", "custnum", 60),
                      platform::fieldColumn("Sales ID", "sales_id", 45),
                      amountColumn("Subtotal", "subtotal", 70),
                      amountColumn("Total", "odr_total", 70),
                      amountColumn("Cost", "odr_cost", 70),
                      amountColumn("Profit", "odr_profit", 70, 0)};
    // The same four amounts are totalled per key here and for the whole report below; renaming one
    // of these fields means changing the columns and both lists of totals.
    layout.groups = {platform::GroupLevel{.field = "advert",
                                          .caption = "Source Key:",
                                          .totals = {{"subtotal"},
                                                     {"odr_total"},
                                                     {"odr_cost"},
                                                     {"odr_profit"}}}};
    layout.totals = {{"subtotal"}, {"odr_total"}, {"odr_cost"}, {"odr_profit"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales

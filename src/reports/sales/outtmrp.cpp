/*
 * Lists orders with their customers' contact details and lifetime gross, for one sales ID and one
 * source-key prefix. buildReport declares how one source of orders is selected, has fillWorkTable
 * fill the work table from that, and returns a run that names the layout, the heading values and
 * the export. The layout is registered separately under the name the run refers to, so
 * registerOuttmrpLayouts has to be called before a report is shown. The export finds the work
 * table again by its name, so that table has to stay open after buildReport returns.
 */
#include "reports/sales/outtmrp.h"

#include <set>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/keyed_report_screen.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

OuttmrpScreen::OuttmrpScreen(core::Session& session) : TypedKeyReportScreen(session) {}

std::optional<frame::ReportRun> OuttmrpScreen::buildReport(Output) {
    core::Session& s = session();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    // Both layouts must be in the registry by now, as they are dereferenced at once.
    const platform::TableSchema& layout = *s.store().registry().layout(kOuttmrpRows);
    const platform::TableSchema& orders = *s.store().registry().layout("orders");
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    // Tested before the order's fields, so these come from the customer even if `orders` has a
    // field of the same name.
    const std::set<std::string> fromCustomer = {"firstname", "lastname", "phone", "state",
                                                "gross"};
    // Trimmed for the test alone, so a key of blanks becomes empty and sets no condition; the
    // heading below gets the text as typed.
    const std::string key = platform::rtrim(advert());
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kOuttmrpRows);
    // Highest gross first; equal gross in stored order.
    declaration.order = "grossord";
    declaration.debugName = "OutTm Report";
    // Captures the locals above by reference, so the declaration must not be kept beyond this
    // call.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        selectLayoutColumns(selection, layout, [&](const platform::FieldDef& field) {
            if (fromCustomer.count(field.name) != 0) {
                return "c." + field.column();
            }
            // The empty text stands for a work field that neither table supplies.
            return orders.field(field.name) != nullptr ? "o." + field.column() : std::string();
        });
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        frame::addSalesIdTest(where, dialect, "o.sales_id", salesId());
        if (!key.empty() && key != kAllBanner) {
            frame::addPrefixTest(where, dialect, "o.advert", key);
        }
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        // An inner join: an order whose `custnum` has no customer row is not listed.
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" + where.where();
        selection.params = where.params();
        // Stored order within the pass is what the rule for equal gross rests on.
        orderPass(selection, "o._recno");
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kOuttmrpLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["sales_id"] = Value(salesId());
    run.values["advert"] = Value(advert());
    run.printWithoutDialog = true;
    run.exportFile = "Telemarketing.XLS";
    // Captures nothing and looks the table up through the session it is handed, as the locals of
    // buildReport are gone by the time it may run. The list is the export's own: it has `custnum`
    // and `odr_comm`, which the printed layout lacks, and leaves out `advert`.
    run.exportRows = [](core::Session& session) -> platform::Table& {
        return copyColumns(session, *session.area(kOuttmrpRows),
                           {"firstname", "lastname", "phone", "state", "custnum", "gross",
                            "ordernum", "odr_date", "fxshipdate", "odr_type", "odr_total",
                            "odr_comm"});
    };
    return run;
}

void outtmrp(core::Session& session) {
    // The screen lives on this stack frame, so `show` must not return before the screen is closed.
    OuttmrpScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerOuttmrpLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kOuttmrpLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kOuttmrpTitle)},
                    criteriaLine("Source Key: ")};
    // The eleven widths add up to 715; widening one column means checking that the row still fits
    // the landscape page.
    layout.columns = {platform::fieldColumn("First Name", "firstname", 80),
                      platform::fieldColumn("Last Name", "lastname", 90),
                      platform::fieldColumn("Phone", "phone", 85),
                      platform::fieldColumn("State", "state", 35),
                      amountColumn("Lifetime Gross", "gross", 80),
                      platform::fieldColumn("Order #", "ordernum", 60),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Shipped", "fxshipdate", 60),
                      platform::fieldColumn("Type", "odr_type", 30),
                      amountColumn("Order Total", "odr_total", 75),
                      platform::fieldColumn("Source Key", "advert", 60)};
    // `gross` is left out on purpose of meaning: it is the customer's figure, repeated on each of
    // their orders, so three orders of a customer with 500.00 would add 1500.00.
    layout.totals = {{"odr_total"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales

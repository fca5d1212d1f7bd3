/*
 * Reports the order lines still on hold, grouped by item, from a screen that holds a date range, a
 * sales ID and a summary switch. The date and ID methods change that state; buildReport reads it,
 * refuses a missing date, fills the work table through a select callback and returns a run that
 * names the layout and the export. Run and layout meet by name: both use kOnHoldLayout, and the
 * layout's columns, group and totals use the names in kColumns, so a renamed column must change in
 * both places.
 */
#include "reports/operations/on_hold_items.h"

#include <utility>

#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/associates.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Value;

namespace {

/// The work table's columns with their source: the order `o`, its line `i`, the customer
/// `c`, the line's SKU `s` and its stock record `m`.
const std::vector<std::pair<const char*, const char*>> kColumns = {
    {"customer", "TRIM(c.firstname) || ' ' || TRIM(c.lastname)"},
    {"phone", "c.phone"},
    {"ordernum", "o.ordernum"},
    {"odr_date", "o.odr_date"},
    {"odr_status", "o.odr_status"},
    {"processed", "o.processed"},
    {"sales_id", "o.sales_id"},
    {"advert", "o.advert"},
    {"holduntil", "o.holduntil"},
    {"holdreason", "o.holdreason"},
    {"item", "i.item"},
    {"quanto", "i.quanto"},
    {"it_total", "i.it_total"},
    {"desc", "s.desc_"},
    {"sku", "s.sku"},
    {"onhand", "m.onhand"},
    {"reserved", "m.reserved"},
};

/// The columns of the detailed spreadsheet copy, in order.
const std::vector<std::string> kDetailCopy = {"item",     "desc",     "onhand", "reserved",
                                              "ordernum", "customer", "phone",  "quanto",
                                              "holduntil", "holdreason"};

/// The summary copy's table.
constexpr std::string_view kSummaryCopy = "onhold_summary";

}  // namespace

const std::vector<std::string_view>& holdRangeCaptions() {
    // Positions match the values of HoldRange: All is 0 and One Year is 4. Custom is 5 and has no
    // caption, so it must not be used as an index here.
    static const std::vector<std::string_view> captions = {"All", "Today", "One Week",
                                                           "One Month", "One Year"};
    return captions;
}

OnHoldItemsScreen::OnHoldItemsScreen(core::Session& session)
    : frame::ReportScreen(session, core::ReportRange::Custom, Date()) {
    setPickerStyle(frame::PickerStyle::Screen);
    // Needs the base to be built first, because it replaces the empty date given to the base with
    // real ones and uses the session's clock.
    chooseHoldRange(HoldRange::All);
}

// Reads the clock once, so both dates are counted from the same day. On 10 March, OneWeek stores
// 10 March to 17 March and OneYear ends on 10 March of the next year.
void OnHoldItemsScreen::chooseHoldRange(HoldRange range) {
    const Date today = session().clock().today();
    Date end;
    switch (range) {
    case HoldRange::All:
        end = today.addMonths(120);
        break;
    case HoldRange::Today:
        end = today;
        break;
    case HoldRange::OneWeek:
        end = today.addDays(7);
        break;
    case HoldRange::OneMonth:
        end = today.addMonths(1);
        break;
    case HoldRange::OneYear:
        end = today.addMonths(12);
        break;
    case HoldRange::Custom:
        // Leaves before the writes below. A break would store the default-constructed end date
        // over the one the user has.
        return;
    }
    m_holdRange = range;
    setBegdate(today);
    setEnddate(end);
}

bool OnHoldItemsScreen::typeHoldBegdate(std::string_view text) {
    if (!typeBegdate(text)) {
        return false;
    }
    // Reached only after the text was accepted, so a refused text keeps the list entry. An
    // accepted date turns the range Custom even if it equals the one already there.
    m_holdRange = HoldRange::Custom;
    return true;
}

bool OnHoldItemsScreen::typeHoldEnddate(std::string_view text) {
    if (!typeEnddate(text)) {
        return false;
    }
    m_holdRange = HoldRange::Custom;
    return true;
}

void OnHoldItemsScreen::pickHoldBegdate() {
    pickBegdate();
    m_holdRange = HoldRange::Custom;
}

void OnHoldItemsScreen::pickHoldEnddate() {
    pickEnddate();
    m_holdRange = HoldRange::Custom;
}

bool OnHoldItemsScreen::setSalesId(std::string_view typed) {
    return sales::typeUpper(m_salesId, typed, sales::kSalesIdWidth);
}

std::optional<frame::ReportRun> OnHoldItemsScreen::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    // Result and focus are cleared first, so a refusal from an earlier run does not show after a
    // good one.
    m_result = 0;
    m_holdFocus = frame::FrameFocus::Stay;
    if (begdate().isEmpty() || enddate().isEmpty()) {
        // The begin date goes first: with both boxes empty, the user sees only the begin message
        // and the focus goes to that box.
        const bool noBegin = begdate().isEmpty();
        s.ui().message(std::string(noBegin ? kOnHoldNoBeginDate : frame::kFrameNoEndDate));
        m_holdFocus = noBegin ? frame::FrameFocus::BeginDate : frame::FrameFocus::EndDate;
        m_result = -1;
        // Returns before the work table is touched, so a refused run starts no query.
        return std::nullopt;
    }
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    // Held until today counts as still held only where the client's switch says so.
    const bool todayHeld = config::rowLogical(s, "switches", "act_hld_dt");
    const Date today = s.clock().today();

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kOnHoldRows);
    declaration.archive = frame::ArchiveVisit::None;
    declaration.withItems = true;
    declaration.order = "mainidx";
    declaration.debugName = std::string(kFormName);
    // Captures by reference, including the dialect, the table sources and today, so it may run
    // only while this method's locals exist, as it does inside fillWorkTable.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        for (const auto& [column, expression] : kColumns) {
            // Name and expression are appended in the same step, which keeps the nth column
            // matched to the nth selected value.
            selection.columns.emplace_back(column);
            selection.select += (selection.select.empty() ? "" : ", ") + std::string(expression);
        }
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        where.add("o.processed = ?", {Value(false)});
        where.add(std::string("o.holduntil ") + (todayHeld ? ">=" : ">") + " ?", {Value(today)});
        // Narrows the hold test above and does not replace it: with a begin date of last month, a
        // line held until yesterday still stays out.
        frame::addDateTest(where, "o.holduntil", source.begdate, source.enddate);
        frame::addSalesIdTest(where, dialect, "o.sales_id", m_salesId);
        // The joins are inner, so a line without a matching order, customer, SKU or stock record
        // is left out of the rows and of the totals.
        selection.from = "FROM " + source.items + " i JOIN " + source.orders +
                         " o ON o.ordernum = i.ordernum JOIN " + cust +
                         " c ON c.custnum = o.custnum JOIN " + skus + " s ON s.item = i.item JOIN " +
                         skumast + " m ON m.sku = s.sku" + where.where();
        // The expressions in kColumns hold no placeholders, so the parameters of the conditions
        // are the whole list, in the order their tests were added.
        selection.params = where.params();
        // Item comes first because the layout groups on it; the order number sorts the lines
        // inside one item.
        selection.order = "i.item, o.ordernum";
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    const std::string rowsSql = sales::workSql(s, rows);

    frame::ReportRun run;
    run.rowsAlias = std::string(kOnHoldRows);
    run.layout = std::string(kOnHoldLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.summaryOnly = m_sumonly;
    run.printWithoutDialog = true;
    run.values["summarystmt"] = Value(summarystmt());
    run.exportFile = std::string(kOnHoldExportFile);
    if (m_sumonly) {
        // Takes the SQL text by value and finds the work table again by its alias, so it does not
        // depend on this method's locals. The table must still be open under kOnHoldRows when it
        // runs.
        run.exportRows = [rowsSql](core::Session& session) -> platform::Table& {
            const platform::Dialect& d = session.store().work().connection().dialect();
            platform::Table& from = *session.area(kOnHoldRows);
            // A copy of the field definition: the new name applies to the summary table, while
            // type and width follow the work table.
            platform::FieldDef quantity = core::fieldOf(from, "quanto");
            quantity.name = "quantity";
            platform::FieldDef total = core::fieldOf(from, "it_total");
            total.name = "total";
            // Fields and selected values match by position: item, quantity, total. Two lines of
            // one item with 2 and 3 pieces become one row with quantity 5.
            return sales::fillFieldsTable(
                session, kSummaryCopy, {core::fieldOf(from, "item"), quantity, total},
                "SELECT item, " + d.integerOf("SUM(quanto)") + ", " +
                    frame::money(d, frame::sumCents(d, "it_total")) + " FROM " + rowsSql +
                    " GROUP BY item ORDER BY item",
                {});
        };
    } else {
        run.exportColumns = kDetailCopy;
    }
    return run;
}

void onholdrp(core::Session& session) {
    // The screen is a local object, so show must be finished with it when it returns.
    OnHoldItemsScreen screen(session);
    session.screens().show(screen);
}

void registerOnHoldItemsModules(core::Modules& modules) {
    modules.add("OnHoldrp", [](core::Session& session, const std::vector<Value>&) {
        onholdrp(session);
    });
}

void registerOnHoldItemsLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kOnHoldLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kOnHoldTitle)},
                    platform::TextLine{.text = "Hold Date {begdate} - {enddate}"}};
    layout.columns = {column("Order #", "ordernum", 70),   column("Customer", "customer", 150),
                      column("Phone", "phone", 90),        column("Held Until", "holduntil", 62),
                      column("Reason", "holdreason", 150), column("Qty", "quanto", 40),
                      column("Total", "it_total", 70)};
    platform::GroupLevel byItem;
    byItem.field = "item";
    // On hand and reserved belong to the item and repeat on each of its lines, so they stand once
    // in the header and stay out of the totals. Summed over three lines, a stock of 10 would read
    // 30.
    byItem.header = [](const platform::Record& row, const platform::ReportValues&) {
        return platform::rtrim(platform::textOf(row.get("item"))) + "  " +
               platform::rtrim(platform::textOf(row.get("desc"))) +
               "   On Hand: " + platform::textOf(row.get("onhand")) +
               "   Reserved: " + platform::textOf(row.get("reserved"));
    };
    byItem.footer = [](const platform::Record& row, const platform::ReportValues&) {
        return "Total " + platform::rtrim(platform::textOf(row.get("item")));
    };
    byItem.totals = {{"quanto", platform::Aggregate::Sum}, {"it_total", platform::Aggregate::Sum}};
    // byItem is moved from here, so further settings for the group must be made above this line.
    layout.groups = {std::move(byItem)};
    layout.totals = {{"quanto", platform::Aggregate::Sum}, {"it_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations

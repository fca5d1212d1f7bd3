/*
 * Turns the filters of a screen into one SELECT per pass over the order tables, live or archived,
 * and gathers the rows in a work table. That table is then read again to count the orders that are
 * not back orders, so the filling has to come first. The run handed back ties the table to one of
 * two page layouts, depending on whether orders are picked by ship date. Layouts and launcher are
 * registered apart from the screen, and the names used on both sides must agree.
 */
#include "reports/operations/order_details.h"

#include <algorithm>
#include <utility>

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
#include "reports/frame/source_key_picker.h"
#include "reports/sales/associates.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Value;

namespace {

/// The client whose "All sent to POS" tests the date the order reached the point of sale.
constexpr int kPosClient = 1;

/// The order columns of `tmpodrs`, then the customer's; `totalqty` is computed per pass.
const std::vector<std::pair<const char*, const char*>> kColumns = {
    {"ordernum", "o.ordernum"},     {"odr_date", "o.odr_date"},     {"odr_total", "o.odr_total"},
    {"shiptrack", "o.shiptrack"},   {"fxshipdate", "o.fxshipdate"}, {"advert", "o.advert"},
    {"settled", "o.settled"},       {"psprtdate", "o.psprtdate"},   {"rpordernum", "o.rpordernum"},
    {"odr_type", "o.odr_type"},     {"custnum", "c.custnum"},       {"firstname", "c.firstname"},
    {"lastname", "c.lastname"},     {"company", "c.company"},       {"phone", "c.phone"},
    {"zipcode", "c.zipcode"},
};

/// The columns of the spreadsheet copy, in order.
const std::vector<std::string> kExportColumns = {
    "custnum",   "firstname",  "lastname",  "ordernum",  "odr_date",  "odr_type",  "phone",
    "odr_total", "advert",     "fxshipdate", "shiptrack", "psprtdate", "rpordernum"};

/// The date test of this report: inclusive at both ends, an empty begin open below; an empty
/// end lets only the rows whose date is empty pass, whatever the begin.
void addBasisDateTest(frame::SqlConditions& where, std::string_view column, Date begin,
                      Date end) {
    // An empty end is matched as a stored value here, not taken as an open bound, so it has to be
    // caught before the dates reach addDateTest.
    if (end.isEmpty()) {
        where.add(std::string(column) + " = ?", {Value(Date())});
        return;
    }
    frame::addDateTest(where, column, begin, end);
}

/// The order of the `odr_date` tag: the order date as MM/DD/YYYY text (blanks for an empty
/// date, before every other), then the order number.
std::string monthDayYearOrder(const platform::Dialect& dialect) {
    // The ISO text is YYYY-MM-DD, so positions 6, 9 and 1 pick month, day and year: 2023-04-15
    // becomes 04152023. Rows therefore sort by month first, and 01/05/2024 comes before
    // 12/31/2023. An empty date reads 0001-01-01 in this text and is caught so that it does not
    // sort as 01010001.
    const std::string iso = dialect.isoDateText("odr_date");
    return "CASE WHEN " + iso + " = '0001-01-01' THEN ' ' ELSE substr(" + iso +
           ", 6, 2) || substr(" + iso + ", 9, 2) || substr(" + iso + ", 1, 4) END, ordernum";
}

}  // namespace

const std::vector<std::string_view>& includeOrdersOptions() {
    static const std::vector<std::string_view> options = {kAllOrders, kAllSentToPos, kAllShipped,
                                                          kAllNotShipped};
    return options;
}

OrderDetailsScreen::OrderDetailsScreen(core::Session& session)
    : frame::ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::Today,
                                                     .all = core::kAllBegin1980}) {}

bool OrderDetailsScreen::setSalesId(std::string_view typed) {
    return sales::typeUpper(m_salesId, typed, sales::kSalesIdWidth);
}

bool OrderDetailsScreen::setAdvert(std::string_view typed) {
    return sales::typeUpper(m_advert, typed, frame::kSourceKeyWidth);
}

void OrderDetailsScreen::lookUpSourceKey() {
    guarded([this] { sales::lookUpSourceKey(session(), m_advert); });
}

bool OrderDetailsScreen::setIncludeorders(std::string_view caption) {
    const auto& options = includeOrdersOptions();
    // The match is exact, case included, and a refused caption leaves the former choice in place.
    // buildReport compares with the same constants and would treat an unknown caption as all
    // orders.
    if (std::find(options.begin(), options.end(), caption) == options.end()) {
        return false;
    }
    m_includeorders = std::string(caption);
    return true;
}

std::optional<frame::ReportRun> OrderDetailsScreen::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string key = platform::alltrim(m_advert);
    const bool shipped = m_includeorders == kAllShipped;
    const bool sentToPos = m_includeorders == kAllSentToPos;
    // For this one client the sent-to-POS choice goes by the date in o.senttopos; for others it is
    // the processed flag within the order-date range. The archive visit and the date test below
    // both depend on it.
    const bool posDate = sentToPos && s.startup.versioncode == kPosClient;
    m_datesused = std::string(shipped ? kBasedOnShipDate : kBasedOnOrderDate);
    m_ordersCounted = 0;

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kOrderDetailsRows);
    // Each pass sums the quantities of its own lines, so an archived order counts the lines
    // of its year's folder.
    declaration.withItems = true;
    // An order can reach the point of sale in a later year than its folder's.
    declaration.archive = posDate ? frame::ArchiveVisit::EveryYear : frame::ArchiveVisit::Range;
    declaration.finalOrder = shipped ? std::string("fxshipdate") : monthDayYearOrder(dialect);
    declaration.debugName = std::string(kFormName);
    // The closure captures locals by reference, so it must not be called once buildReport has
    // returned.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        for (const auto& [column, expression] : kColumns) {
            // Name and expression are appended together, because the nth column name belongs to
            // the nth selected expression. For the same reason totalqty goes last in both lists.
            selection.columns.emplace_back(column);
            selection.select += (selection.select.empty() ? "" : ", ") + std::string(expression);
        }
        selection.columns.emplace_back("totalqty");
        // Lines with status D or N are left out, and COALESCE turns a sum over no lines into 0:
        // lines of 2 and 3 plus a D line of 4 give 5. A subquery keeps one row per order, where a
        // join to the lines would repeat the order.
        selection.select += ", (SELECT " +
                            dialect.integerOf("COALESCE(SUM(l.quanto), 0)") + " FROM " +
                            source.items +
                            " l WHERE l.ordernum = o.ordernum AND l.it_status <> ? AND "
                            "l.it_status <> ?)";
        // Placeholders are filled by position. These two stand in the select list, ahead of the
        // WHERE clause, so their values must precede those of the conditions, which are appended
        // further down.
        selection.params = {Value(std::string("D")), Value(std::string("N"))};

        frame::SqlConditions where;
        where.add("o.odr_status <> ? AND o.odr_type <> ? AND o.odr_status <> ? AND o.odr_type <> ?",
                  {Value(std::string("D")), Value(std::string("R")), Value(std::string("E")),
                   Value(std::string("E"))});
        if (key != "ALL") {
            frame::addPrefixTest(where, dialect, "o.advert", key);
        }
        if (shipped) {
            // A ship date in range is not enough: the order must also have tracking text.
            addBasisDateTest(where, "o.fxshipdate", source.begdate, source.enddate);
            where.add("o.shiptrack <> ?", {Value(std::string())});
        } else if (posDate) {
            // The date takes the place of the processed flag, so an order placed in December and
            // sent in January falls in the January range.
            addBasisDateTest(where, "o.senttopos", source.begdate, source.enddate);
        } else {
            // The remaining choices go by order date. Sent-to-POS adds the processed flag,
            // not-shipped asks for empty tracking text, and all orders adds nothing.
            addBasisDateTest(where, "o.odr_date", source.begdate, source.enddate);
            if (sentToPos) {
                where.add("o.processed = ?", {Value(true)});
            } else if (m_includeorders == kAllNotShipped) {
                where.add("o.shiptrack = ?", {Value(std::string())});
            }
        }
        frame::addSalesIdTest(where, dialect, "o.sales_id", m_salesId);
        // The inner join drops an order whose customer number has no row in cust. The conditions
        // are rendered here, after the last one was added.
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" + where.where();
        for (const Value& value : where.params()) {
            selection.params.push_back(value);
        }
        selection.order = "o.ordernum";
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);

    const std::string rowsSql = sales::workSql(s, rows);
    // Ten rows, three of them type B, give 7. The layout's quantity and amount totals sum the
    // printed rows with back orders included, so they can cover more orders than this count.
    auto counted = s.store().work().connection().prepare(
        "SELECT COUNT(*) FROM " + rowsSql + " WHERE odr_type <> ?");
    counted->bind(1, Value(std::string("B")));
    if (counted->step()) {
        m_ordersCounted = counted->columnInt(0);
    }

    frame::ReportRun run;
    run.rowsAlias = std::string(kOrderDetailsRows);
    // The layout must be one that registerOrderDetailsLayouts adds, and the keys datesused and
    // ordercount must match the names in braces in its title and summary.
    run.layout = std::string(shipped ? kOrderDetailsShipLayout : kOrderDetailsLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["datesused"] = Value(m_datesused);
    run.values["ordercount"] = Value(m_ordersCounted);
    run.exportFile = std::string(kOrderDetailsExportFile);
    run.exportColumns = kExportColumns;
    return run;
}

void opnodrrp(core::Session& session) {
    OrderDetailsScreen screen(session);
    session.screens().show(screen);
}

void registerOrderDetailsModules(core::Modules& modules) {
    modules.add("opnodrrp", [](core::Session& session, const std::vector<Value>&) {
        opnodrrp(session);
    });
}

namespace {

platform::ReportLayout orderDetailsLayout(std::string_view name, bool byShipDate) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kOrderDetailsTitle)},
                    platform::TextLine{.text = "{begdate} - {enddate}"},
                    platform::TextLine{.text = "{datesused}"}};
    platform::ReportColumn customer;
    customer.name = "customer";
    customer.caption = "Customer";
    customer.width = 150;
    customer.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("firstname"))) + " " +
                     platform::alltrim(platform::textOf(row.get("lastname"))));
    };
    layout.columns = {column("Order #", "ordernum", 70), column("Order Date", "odr_date", 62)};
    // The ship date leads the page when rows are sorted by it; otherwise it follows the total. It
    // appears once either way, so the column widths add up to 804 in both layouts.
    if (byShipDate) {
        layout.columns.insert(layout.columns.begin(), column("Shipped", "fxshipdate", 62));
    }
    layout.columns.push_back(column("Type", "odr_type", 30));
    layout.columns.push_back(column("Cust #", "custnum", 60));
    layout.columns.push_back(std::move(customer));
    layout.columns.push_back(column("Phone", "phone", 90));
    layout.columns.push_back(column("Source Key", "advert", 60));
    layout.columns.push_back(column("Qty", "totalqty", 40));
    layout.columns.push_back(column("Total", "odr_total", 70));
    if (!byShipDate) {
        layout.columns.push_back(column("Shipped", "fxshipdate", 62));
    }
    layout.columns.push_back(column("Tracking", "shiptrack", 110));
    layout.totals = {{"totalqty", platform::Aggregate::Sum}, {"odr_total", platform::Aggregate::Sum}};
    layout.summary = {platform::TextLine{.text = "Orders (not counting back orders): {ordercount}"}};
    return layout;
}

}  // namespace

void registerOrderDetailsLayouts(platform::ReportCatalog& catalog) {
    catalog.add(orderDetailsLayout(kOrderDetailsLayout, false));
    catalog.add(orderDetailsLayout(kOrderDetailsShipLayout, true));
}

}  // namespace quorvane::reports::operations

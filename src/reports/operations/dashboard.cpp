/*
 * Computes the figures, lists and graphs of a sales dashboard from the live orders and their
 * lines. The sums of the days before today are kept between refreshes, while today's orders are
 * read again on each pass and added to them; the kept part is rebuilt when the day or the
 * year-to-date choice changes. Flags in the shared `dashboard_cfg` row decide which panels
 * updatePanels() computes, so readFlags() has to run first. Panels gather their rows in session
 * work tables and copy them into members, from which the screen's text and graph accessors read.
 * Showing a graph again rebuilds it from those tables or members without querying the orders.
 */
#include "reports/operations/dashboard.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/context.h"
#include "platform/store/bulk_writer.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"
#include "reports/operations/dashboard_orders_details.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// The settings table is a stored one of the data set; the names after it are work tables. A work
// table's name serves both as its layout in the registry and as its work area in the session, so
// changing one means changing the other.
constexpr std::string_view kConfig = "dashboard_cfg";
constexpr std::string_view kYtdOrders = "YTD_Orders_without_today";
constexpr std::string_view kTodaysTotal = "Todays_Total";
constexpr std::string_view kSalesPersons = "Sales_by_sales_person";
constexpr std::string_view kTodaysSalesPersons = "Todays_Sales_by_sales_person";
constexpr std::string_view kSourceKeyTotals = "Source_key_Totals";
constexpr std::string_view kItemTotals = "item_Totals";
constexpr std::string_view kPendingOrders = "Pending_orders";
constexpr const char* kItemsGraphTitle = "Sales By Item";

// The order fields the tables of the year and of today keep.
constexpr std::string_view kOrderColumns =
    "ordernum, sales_id, advert, odr_date, odr_total, subtotal, shipping, tax, odr_status, "
    "odr_type, completed, fxshipdate";
// The same fields in the same order as the list above, with the alias `o`. INSERT pairs the two
// lists by position, so a field added to one must be added to the other at the same place.
constexpr std::string_view kOrderColumnsOfO =
    "o.ordernum, o.sales_id, o.advert, o.odr_date, o.odr_total, o.subtotal, o.shipping, o.tax, "
    "o.odr_status, o.odr_type, o.completed, o.fxshipdate";

// Ties a stored field name to the member that mirrors it, so that seeding, reading and writing the
// settings all go through one list.
struct FlagField {
    std::string_view field;
    bool DashboardFlags::*flag;
};

// The size is written out and must match the rows: a larger size would leave entries with a null
// member pointer, which readFlags() would then follow. A new flag needs a row here to be seeded,
// read and written.
constexpr std::array<FlagField, 11> kFlagFields{{
    {"inc_sales", &DashboardFlags::inc_sales},
    {"inc_ytd", &DashboardFlags::inc_ytd},
    {"sales_gph", &DashboardFlags::sales_gph},
    {"inc_s_by_s", &DashboardFlags::inc_s_by_s},
    {"s_sprn_gph", &DashboardFlags::s_sprn_gph},
    {"inc_s_advt", &DashboardFlags::inc_s_advt},
    {"s_advt_gph", &DashboardFlags::s_advt_gph},
    {"inc_ncodes", &DashboardFlags::inc_ncodes},
    {"inc_pend", &DashboardFlags::inc_pend},
    {"inc_items", &DashboardFlags::inc_items},
    {"items_gph", &DashboardFlags::items_gph},
}};

// The panel's enum value is its index in both `m_graphs` and `m_graphShown`.
size_t panelIndex(DashboardPanel panel) {
    return static_cast<size_t>(panel);
}

// Amounts are summed in whole cents by the database and become decimals only here, so no binary
// fractions enter the sums: 1250 cents give 12.50.
Decimal fromCents(int64_t cents) {
    return Decimal::fromRaw(cents * (Decimal::kScale / 100));
}

/// `total` / `count` in cents, rounded half away from zero; 0 when nothing was counted.
Decimal average(Decimal total, int64_t count) {
    // Without this a day with no counted orders would divide by zero.
    if (count == 0) {
        return {};
    }
    const int64_t cents = total.round(2).raw() / (Decimal::kScale / 100);
    // Adding half the divisor before an integer division rounds to the nearest cent. For 20.00
    // over 3 orders it is (4000 + 3) / 6 = 667, thus 6.67; for 0.05 over 2 it is (10 + 2) / 4 = 3,
    // thus 0.03.
    const int64_t magnitude = (2 * std::llabs(cents) + std::llabs(count)) / (2 * std::llabs(count));
    // The rounding worked on magnitudes, so the sign is put back here: -0.05 over 2 gives -0.03.
    return fromCents((cents < 0) != (count < 0) ? -magnitude : magnitude);
}

Date firstOfMonth(Date day) {
    return Date(day.year(), day.month(), 1);
}

/// The statements of the dashboard, all on the session's own connection, where its work
/// tables and the data set's tables meet.
class DashboardSql {
public:
    // Holds only references, so methods make one on the stack whenever they need it. It must not
    // outlive the session.
    explicit DashboardSql(core::Session& session)
        : m_session(session), m_connection(session.store().work().connection()) {}

    const platform::Dialect& dialect() const { return m_connection.dialect(); }

    /// Runs a statement kept by the connection: every refresh runs the same texts, which
    /// are prepared once rather than on each run.
    void exec(const std::string& sql, const std::vector<Value>& params = {}) {
        // The statement stays in the connection's cache under its text, which is why values are
        // bound and not written into the SQL. The reset at the end leaves it ready for the next
        // run of the same text.
        platform::Statement& st = m_connection.cached(sql);
        st.bindAll(params);
        st.step();
        st.reset();
    }
    /// Appends the rows of a grouped SELECT over the data set's large tables to a work
    /// table, read as a query of its own (platform::appendSelected).
    void append(const Table& table, const std::string& columns, const std::string& select,
                const std::vector<Value>& params) {
        (void)platform::appendSelected(m_connection, of(table), columns, select, params);
    }
    /// The first row's first `columns` columns as whole numbers (0 for no row).
    std::vector<int64_t> ints(const std::string& sql, const std::vector<Value>& params,
                              int columns) {
        platform::Statement& st = m_connection.cached(sql);
        st.bindAll(params);
        // The result starts as zeros and keeps them when the query returns no row, so callers may
        // index it without a check. They must ask for no more columns than the query selects.
        std::vector<int64_t> out(static_cast<size_t>(columns), 0);
        if (st.step()) {
            for (int c = 0; c < columns; ++c) {
                out[static_cast<size_t>(c)] = st.columnInt(c);
            }
        }
        st.reset();
        return out;
    }

    /// A work table of the registry made anew (an open one of that name closed first) as a
    /// work area of the session.
    Table& fresh(std::string_view name) {
        (void)m_session.closeArea(name);
        // The old area of this name has just been closed, so a reference to it taken earlier must
        // not be used after this call. The new table starts without the old rows.
        platform::Store& store = m_session.store();
        return m_session.addArea(
            platform::WorkTable::create(store.work(), store.registry().layout(name), std::string(name)));
    }
    /// The work table open under `name`, made when it is not.
    Table& opened(std::string_view name) {
        // An open table is returned with the rows it has. A caller that wants to start over has to
        // empty it, or use fresh().
        Table* table = m_session.area(name);
        return table != nullptr ? *table : fresh(name);
    }
    /// Empties a work table in place: its structure and tags stay.
    static void empty(Table& table) {
        // Only work tables are emptied; a stored table passed by mistake fails the cast and keeps
        // its rows.
        if (auto* work = dynamic_cast<platform::WorkTable*>(&table)) {
            work->zap();
        }
    }

    std::string live(std::string_view table) {
        return core::sqlSource(core::storedTable(m_session, table));
    }
    /// `logins` with one name per sales ID, so a salesperson listed twice counts once.
    std::string salesNames() {
        platform::Table* logins =
            core::openedTable(m_session, "logins", m_session.dataSet.originaldir);
        // The salesperson statements join to this subquery, so without the table they cannot run
        // and the panel stops with an error instead of showing an empty list.
        if (logins == nullptr) {
            throw std::runtime_error("the table logins cannot be opened");
        }
        // MIN merely picks one name when several share an ID. Because callers use an inner join,
        // orders whose sales ID has no login are left out of the salesperson figures.
        return "(SELECT sales_id, MIN(salesname) AS salesname FROM " + core::sqlSource(*logins) +
               " GROUP BY sales_id)";
    }
    static std::string of(const Table& table) { return core::sqlSource(table); }

    /// The sums of the orders of `table` (the year's or today's), from `from` on when given.
    PeriodFigures figures(const Table& table, std::optional<Date> from = std::nullopt) {
        const platform::Dialect& d = dialect();
        // The 'S' belongs to the question mark in the select list and so goes ahead of the
        // optional date. The amounts are summed over all rows of the table, while the order count
        // takes only those of type 'S'.
        std::vector<Value> params{Value("S")};
        std::string sql = "SELECT " + frame::sumCents(d, "odr_total") +
                          ", COALESCE(SUM(CASE WHEN odr_type = ? THEN 1 ELSE 0 END), 0), " +
                          frame::sumCents(d, "shipping") + ", " + frame::sumCents(d, "tax") +
                          " FROM " + of(table);
        if (from) {
            sql += " WHERE odr_date >= ?";
            params.emplace_back(*from);
        }
        const std::vector<int64_t> sums = ints(sql, params, 4);
        return PeriodFigures{.sales = fromCents(sums[0]),
                             .orders = sums[1],
                             .shipping = fromCents(sums[2]),
                             .tax = fromCents(sums[3])};
    }
    /// The item cost of the lines of a cost table: `it_uncost` times `quanto`.
    Decimal itemCost(const Table& table) {
        // Cost is multiplied out line by line in cents before it is summed: 3 pieces at 2.50 give
        // 250 * 3 = 750 cents, thus 7.50. COALESCE makes an empty table cost 0.
        const platform::Dialect& d = dialect();
        const std::string sql = "SELECT " +
                                d.integerOf("COALESCE(SUM(" + frame::cents(d, "it_uncost") +
                                            " * quanto), 0)") +
                                " FROM " + of(table);
        return fromCents(ints(sql, {}, 1)[0]);
    }
    /// Fills a cost table with the lines of the orders of `orders` (dated from `from` on
    /// when given) that are neither removed ('D') nor no longer available ('N').
    void fillCosts(const Table& costs, const Table& orders, bool withTotal,
                   std::optional<Date> from = std::nullopt) {
        // The values are added as the text grows, the date before the two status codes.
        // `withTotal` may be set only for a cost table that has an `it_total` field. The join to
        // `orders` limits the lines to orders that were already selected, so the tests for counted
        // orders need not be repeated.
        std::vector<Value> params;
        std::string sql = "INSERT INTO " + of(costs) + " (ordernum, item, it_uncost, quanto" +
                          (withTotal ? ", it_total" : "") +
                          ") SELECT i.ordernum, i.item, i.it_uncost, i.quanto" +
                          (withTotal ? ", i.it_total" : "") + " FROM " + live("items") +
                          " i JOIN " + of(orders) + " y ON y.ordernum = i.ordernum WHERE ";
        if (from) {
            sql += "y.odr_date >= ? AND ";
            params.emplace_back(*from);
        }
        sql += "i.it_status NOT IN (?, ?) ORDER BY i.ordernum, i._recno";
        params.emplace_back("D");
        params.emplace_back("N");
        exec(sql, params);
    }

private:
    core::Session& m_session;
    platform::Connection& m_connection;
};

/// Counted orders: neither cancelled ('D') nor zero value ('Z'); the two values to bind.
std::string counted(std::string_view o) {
    // The alias is a parameter because the condition is placed in different statements. Each use
    // takes two question marks, to be filled from countedParams().
    const std::string a(o);
    return a + ".odr_status <> ? AND " + a + ".odr_type <> ?";
}

// The order matches the condition text: first the status, then the type. Values for question marks
// further left in the statement must be bound before these.
std::vector<Value> countedParams() {
    return {Value("D"), Value("Z")};
}

platform::ChartSpec graphOf(const GraphCodes& codes, std::string title,
                            std::vector<std::string> categories, std::vector<Decimal> values) {
    platform::ChartSpec spec;
    spec.kind = chartKindOf(codes.chartType, codes.valueColumnType);
    spec.titles = {std::move(title)};
    spec.categories = std::move(categories);
    platform::ChartSeries series;
    // The number of values is read here, before the next line moves them away. One blank colour is
    // set per value.
    series.colors.assign(values.size(), std::string());
    series.values = std::move(values);
    spec.series.push_back(std::move(series));
    spec.no3dCheckBox = true;
    return spec;
}

/// A panel graph of categories and their values, in their order, and the value label of
/// each.
DashboardGraph panelGraph(std::string title, std::vector<std::string> categories,
                          std::vector<Decimal> values) {
    DashboardGraph graph;
    // Labels are made first, as the values are moved into the chart afterwards. They stay in step
    // with the categories because both keep the order of the values.
    for (const Decimal& v : values) {
        graph.labels.push_back(pieValueLabel(v));
    }
    graph.chart = graphOf(kPanelGraphCodes, std::move(title), std::move(categories),
                          std::move(values));
    return graph;
}

/// A panel graph over the category and value fields of every row of `table`, in its order.
DashboardGraph panelGraph(Table& table, std::string title, std::string_view category,
                          std::string_view value) {
    std::vector<std::string> categories;
    std::vector<Decimal> values;
    // The walk moves the table's current row, so the position is saved and restored; other code
    // may be reading the same work area.
    const Table::Position start = table.position();
    for (table.goTop(); !table.eof(); table.skip()) {
        categories.push_back(platform::rtrim(platform::textOf(table.get(category))));
        values.push_back(platform::decimalOf(table.get(value)));
    }
    table.restore(start);
    return panelGraph(std::move(title), std::move(categories), std::move(values));
}

}  // namespace

// Only the pair 1 and 9 gives a pie. Any other combination, even with one of the two matching,
// falls back to bars.
platform::ChartKind chartKindOf(int chartType, int valueColumnType) {
    return chartType == 1 && valueColumnType == 9 ? platform::ChartKind::Pie
                                                  : platform::ChartKind::Bar;
}

// The picture gives the decimals, the grouping, the dollar sign and the total width. With
// "$,$$$,$$$" the value 1234.56 has no decimals and becomes 1,235, then $1,235, padded on the left
// to nine characters.
std::string pictureText(Decimal value, std::string_view picture) {
    const size_t point = picture.find('.');
    int decimals = 0;
    if (point != std::string_view::npos) {
        // Only the nines directly after the point count, so "$$$,$$$.99" means two decimals and
        // "99,999", which has no point, means none.
        for (size_t i = point + 1; i < picture.size() && picture[i] == '9'; ++i) {
            ++decimals;
        }
    }
    const std::string plain = value.round(decimals).toString(decimals);
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string body = negative ? plain.substr(1) : plain;
    const size_t dot = body.find('.');
    const std::string whole = body.substr(0, dot);
    const bool grouping = picture.find(',') != std::string_view::npos;
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 takes
        // one before the 2 and one before the 5. The test on `i` prevents one in front of the
        // first digit.
        if (grouping && i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(whole[i]);
    }
    const bool dollar = picture.find('$') != std::string_view::npos;
    std::string shown = std::string(negative ? "-" : "") + (dollar ? "$" : "") + grouped +
                        (dot == std::string::npos ? std::string() : body.substr(dot));
    // A figure too wide for its picture is shown as asterisks and never cut, since a shortened
    // number would look like a real one. For "99,999" the value 100000 would need seven
    // characters, so six asterisks appear.
    if (shown.size() > picture.size()) {
        return std::string(picture.size(), '*');
    }
    return platform::padLeft(shown, picture.size());
}

std::string pieValueLabel(Decimal value) {
    // The padding of the picture is trimmed off before the brackets are added, so 1234.56 reads
    // ($1,235). From a million up the nine-character picture overflows and the label shows
    // asterisks.
    return "(" + platform::alltrim(pictureText(value, "$,$$$,$$$")) + ")";
}

Dashboard::Dashboard(core::Session& session, const platform::Clock& clock)
    : m_session(session), m_clock(clock) {}

Dashboard::~Dashboard() = default;

// Makes sure that there is a settings row to read. The table is created in the data folder before
// it is opened, when the folder lacks it; with the area already open only the row is checked.
void Dashboard::ensureConfig() {
    const platform::TableSchema& schema = m_session.store().registry().get(kConfig);
    if (m_session.area(kConfig) == nullptr) {
        platform::Database* folder = core::folderDatabase(m_session, m_session.dataSet.datadir);
        if (folder != nullptr && !folder->hasTable(schema)) {
            folder->createTable(schema);
        }
        (void)core::openedTable(m_session, kConfig, m_session.dataSet.datadir);
    }
    Table* cfg = m_session.area(kConfig);
    // With no settings table to be had, the dashboard goes on with the flags it holds; readFlags()
    // and writeFlag() make the same check.
    if (cfg == nullptr) {
        return;
    }
    cfg->goTop();
    if (cfg->eof()) {
        // A data set without its settings row starts with every panel and graph on.
        std::vector<std::pair<std::string, Value>> on;
        for (const FlagField& f : kFlagFields) {
            on.emplace_back(std::string(f.field), Value(true));
        }
        (void)cfg->appendBlank();
        // All the flags are written in one replace, so the new row does not pass through a stage
        // with only some of them on.
        cfg->replace(on);
    }
}

// Copies the stored row into `m_flags`. If the table or the row is missing, the flags keep their
// present values.
void Dashboard::readFlags() {
    Table* cfg = m_session.area(kConfig);
    if (cfg == nullptr) {
        return;
    }
    // The row is shared: another user's change counts from the next read on.
    cfg->goTop();
    if (cfg->eof()) {
        return;
    }
    // The row is read again from the store before its fields are taken; the values held since the
    // last read would miss changes made by other users.
    cfg->refresh();
    for (const FlagField& f : kFlagFields) {
        m_flags.*f.flag = platform::logicalOf(cfg->get(f.field));
    }
}

// Sets the flag in memory first and then in the stored row, so the choice holds for this screen
// even when there is no row to write to. The row is shared, so the other users get the new value
// at their next read.
void Dashboard::writeFlag(std::string_view field, bool on) {
    for (const FlagField& f : kFlagFields) {
        if (f.field == field) {
            m_flags.*f.flag = on;
        }
    }
    Table* cfg = m_session.area(kConfig);
    if (cfg == nullptr) {
        return;
    }
    cfg->goTop();
    if (!cfg->eof()) {
        cfg->replace(field, Value(on));
    }
}

// The first pass, to be run before the screen is shown. The flags must be read before
// updatePanels(), which decides by them what to compute, and the timer flag goes up only once that
// pass has succeeded.
void Dashboard::open() {
    DashboardSql sql(m_session);
    // Source keys and items are made here even when their panels are off, and later passes empty
    // them in place instead of making them anew.
    DashboardSql::empty(sql.fresh(kSourceKeyTotals));
    DashboardSql::empty(sql.fresh(kItemTotals));
    platform::WaitNotice wait(m_session.ui(), std::string(kRecalculatingTotals));
    ensureConfig();
    readFlags();
    updatePanels();
    m_timerRunning = true;
}

void Dashboard::refresh() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        ui.timedNotice(std::string(kRecalculatingTotals),
                       std::chrono::milliseconds(kDashboardNoticeMs));
        platform::WaitNotice wait(ui, std::string(kRecalculatingTotals));
        // The flags are read again before the panels, so that a panel switched on or off by
        // another user is taken into account in this same pass.
        readFlags();
        updatePanels();
    });
}

void Dashboard::updatePanels() {
    // Forces today's orders to be read again, once in this pass, by whichever panel needs them
    // first. The step after it must come before the totals and the salespeople, since both add
    // today's figures to those of the earlier days.
    m_todayBuilt = false;
    keepBeforeTodayCurrent();
    if (m_flags.inc_sales) {
        updateTotals();
    }
    if (m_flags.inc_s_by_s) {
        updateSalesPersons();
    }
    if (m_flags.inc_s_advt) {
        updateSourceKeys();
    }
    if (m_flags.inc_pend) {
        updatePending();
    }
    if (m_flags.inc_items) {
        updateItems();
    }
}

void Dashboard::keepBeforeTodayCurrent() {
    // Only the totals and the salesperson panels use the earlier days, so with both off the costly
    // rebuild is put off until one of them is switched on.
    if (!m_flags.inc_sales && !m_flags.inc_s_by_s) {
        return;
    }
    // Past midnight the day just ended belongs before today: without the rebuild it would
    // drop out of the month and the year.
    if (m_builtFor != m_clock.today() || m_builtWithYtd != m_flags.inc_ytd) {
        buildBeforeToday();
    }
    // Covers both a rebuild just done, which clears the mark, and the panel being switched on
    // later, when the kept order table is still good and only the salesperson rows are lacking.
    if (m_flags.inc_s_by_s && !m_salesPersonsBuilt) {
        buildSalesPersons();
    }
}

// Gathers the counted orders from the start of the period up to yesterday, and their costs, into
// work tables and the members `m_year` and `m_month`. Later passes only add today to these.
void Dashboard::buildBeforeToday() {
    platform::Ui& ui = m_session.ui();
    DashboardSql sql(m_session);
    const Date today = m_clock.today();
    const Date monthStart = firstOfMonth(today);
    // On March 15 the table covers January 1 to March 14 with the year-to-date choice on, and
    // March 1 to 14 with it off. In the second case the year figures are really those of the
    // month.
    const Date from = m_flags.inc_ytd ? Date(today.year(), 1, 1) : monthStart;

    ui.showWait("Getting YTD data...");
    Table& ytd = sql.fresh(kYtdOrders);
    std::vector<Value> params = countedParams();
    params.emplace_back(from);
    // The upper bound is exclusive. Today's orders come from a table of their own, and including
    // them here would count them twice.
    params.emplace_back(today);
    sql.exec("INSERT INTO " + DashboardSql::of(ytd) + " (" + std::string(kOrderColumns) +
                 ") SELECT " + std::string(kOrderColumnsOfO) + " FROM " + sql.live("orders") +
                 " o WHERE " + counted("o") +
                 " AND o.odr_date >= ? AND o.odr_date < ? ORDER BY o.odr_date, o.ordernum",
             params);
    m_year = sql.figures(ytd);
    // The month is a part of the same table, cut out by date, so the orders are read only once.
    m_month = sql.figures(ytd, monthStart);

    ui.showWait(" Building MTD cost table ... ");
    Table& monthCosts = sql.fresh("Item_costs_MTD");
    sql.fillCosts(monthCosts, ytd, true, monthStart);
    m_month.itemCost = sql.itemCost(monthCosts);
    if (m_flags.inc_ytd) {
        ui.showWait(" Building YTD cost table ... ");
        Table& yearCosts = sql.fresh("Item_costs_YTD");
        sql.fillCosts(yearCosts, ytd, true);
        m_year.itemCost = sql.itemCost(yearCosts);
    } else {
        // Without the year-to-date choice the order table holds just this month, so the month's
        // cost is the one that goes with the figures in `m_year`.
        m_year.itemCost = m_month.itemCost;
    }
    ui.showWait(std::string(kRecalculatingTotals));
    // The marks are set last. If a statement above fails, they still show the old state and the
    // next pass builds everything again.
    m_builtFor = today;
    m_builtWithYtd = m_flags.inc_ytd;
    // The salesperson rows were summed from the order table that has just been replaced, so they
    // have to be made again.
    m_salesPersonsBuilt = false;
}

// Serves both the totals and the salesperson panel. The first to ask fills the table, and the
// second finds the mark set and uses the same orders, so the two panels agree within a pass.
void Dashboard::buildTodaysTotal() {
    if (m_todayBuilt) {
        return;
    }
    DashboardSql sql(m_session);
    Table& today = sql.fresh(kTodaysTotal);
    std::vector<Value> params = countedParams();
    params.emplace_back(m_clock.today());
    sql.exec("INSERT INTO " + DashboardSql::of(today) + " (custnum, " +
                 std::string(kOrderColumns) + ") SELECT o.custnum, " +
                 std::string(kOrderColumnsOfO) + " FROM " + sql.live("orders") + " o WHERE " +
                 counted("o") + " AND o.odr_date = ? ORDER BY o.ordernum",
             params);
    // Its size known, the costs of its lines are read through the lines' order index
    // rather than a scan of every line.
    sql.exec("ANALYZE " + DashboardSql::of(today));
    m_todayBuilt = true;
}

void Dashboard::updateTotals() {
    DashboardSql sql(m_session);
    buildTodaysTotal();
    // The area is sure to exist, as buildTodaysTotal() has just made it or had made it earlier in
    // this pass.
    Table& today = *m_session.area(kTodaysTotal);
    m_today = sql.figures(today);
    Table& costs = sql.fresh("Item_costs_today");
    sql.fillCosts(costs, today, false);
    m_today.itemCost = sql.itemCost(costs);

    DashboardTotals& t = m_totals;
    t.todaySales = m_today.sales;
    t.todayOrders = m_today.orders;
    t.todayAverage = average(t.todaySales, t.todayOrders);
    // With 5000.00 from the earlier days and 300.00 today the month shows 5300.00. The kept part
    // is never changed here, so repeated refreshes do not add today again.
    t.mtdSales = m_month.sales + m_today.sales;
    t.mtdOrders = m_month.orders + m_today.orders;
    t.mtdAverage = average(t.mtdSales, t.mtdOrders);
    // The year's sales are rounded to whole currency units at this point, and the average and the
    // profit of the year are worked out from the rounded figure. Those of today and of the month
    // use the exact sums.
    t.ytdSales = (m_year.sales + m_today.sales).round(0);
    t.ytdOrders = m_year.orders + m_today.orders;
    t.ytdAverage = average(t.ytdSales, t.ytdOrders);
    // Profit is sales less item cost, shipping and tax: 100.00 with a cost of 40.00, shipping of
    // 8.00 and tax of 6.00 leaves 46.00.
    t.todayProfit = m_today.sales - m_today.itemCost - m_today.shipping - m_today.tax;
    t.mtdProfit = t.mtdSales - m_month.itemCost - m_today.itemCost -
                  (m_month.shipping + m_today.shipping) - (m_month.tax + m_today.tax);
    if (m_flags.inc_ytd) {
        t.ytdProfit = t.ytdSales - m_year.itemCost - m_today.itemCost - m_year.shipping -
                      m_year.tax - m_today.shipping - m_today.tax;
    } else {
        // The kept figures then cover only the month, so no profit is given for the year;
        // totalsText() shows a blank for it.
        t.ytdProfit.reset();
    }
    fillTotalsGraph();
    m_graphShown[panelIndex(DashboardPanel::Totals)] = m_flags.sales_gph;
}

void Dashboard::fillTotalsGraph() {
    // Drawn from the averages in `m_totals`, so it can be made again without touching a table. It
    // sets no value labels, which leaves graphLabels() empty for this panel.
    m_graphs[panelIndex(DashboardPanel::Totals)] = DashboardGraph{
        .chart = graphOf(kTotalsGraphCodes, "Average Sales Per Order", {"Today", "MTD", "YTD"},
                         {m_totals.todayAverage, m_totals.mtdAverage, m_totals.ytdAverage})};
}

// Makes one row per salesperson from the orders of this month before today. `mtd_notdy` keeps that
// sum unchanged as the base to which updateSalesPersons() adds. On the first of a month there are
// no such orders, and the table starts out empty.
void Dashboard::buildSalesPersons() {
    DashboardSql sql(m_session);
    const platform::Dialect& d = sql.dialect();
    Table& ytd = sql.opened(kYtdOrders);
    Table& persons = sql.fresh(kSalesPersons);
    const std::string month = frame::money(d, frame::sumCents(d, "y.odr_total"));
    sql.exec("INSERT INTO " + DashboardSql::of(persons) +
                 " (sales_id, salesname, mtd_notdy, mtd_sales, noordsmtd, tdy_sales, noordstdy)"
                 " SELECT y.sales_id, l.salesname, " +
                 month + ", " + month + ", COUNT(*), 0, 0 FROM " + DashboardSql::of(ytd) +
                 " y JOIN " + sql.salesNames() +
                 " l ON l.sales_id = y.sales_id WHERE y.odr_date >= ?"
                 " GROUP BY y.sales_id, l.salesname ORDER BY y.sales_id",
             {Value(firstOfMonth(m_clock.today()))});
    (void)persons.setOrder("tdy_sales");
    m_salesPersonsBuilt = true;
}

// Sums today's orders per salesperson in a table of its own, adds missing people to the kept table
// and then updates that table. The order matters: the updates only reach rows that exist.
void Dashboard::updateSalesPersons() {
    DashboardSql sql(m_session);
    const platform::Dialect& d = sql.dialect();
    buildTodaysTotal();
    Table& today = *m_session.area(kTodaysTotal);
    Table& todays = sql.fresh(kTodaysSalesPersons);
    const std::string t = DashboardSql::of(todays);
    sql.exec("INSERT INTO " + t + " (sales_id, salesname, tdy_sales) SELECT o.sales_id, l.salesname, " +
             frame::money(d, frame::sumCents(d, "o.odr_total")) + " FROM " +
             DashboardSql::of(today) + " o JOIN " + sql.salesNames() +
             " l ON l.sales_id = o.sales_id GROUP BY o.sales_id, l.salesname ORDER BY o.sales_id");

    Table& persons = sql.opened(kSalesPersons);
    const std::string p = DashboardSql::of(persons);
    // Someone with sales today but none earlier this month has no row yet. The row is added with
    // zeros so that the updates below find it; NOT EXISTS keeps the people already listed from
    // being added again on later passes.
    sql.exec("INSERT INTO " + p +
             " (sales_id, salesname, mtd_notdy, mtd_sales, noordsmtd, tdy_sales, noordstdy)"
             " SELECT t.sales_id, t.salesname, 0, 0, 0, 0, 0 FROM " +
             t + " t WHERE NOT EXISTS (SELECT 1 FROM " + p +
             " s WHERE s.sales_id = t.sales_id) ORDER BY t.sales_id");
    const Date today0 = m_clock.today();
    const Date monthStart = firstOfMonth(today0);
    // Going one month on and one day back finds the last day without a table of month lengths:
    // February 1, 2024 leads to March 1 and then to February 29.
    const Date monthEnd = monthStart.addMonths(1).addDays(-1);
    const std::string orders = sql.live("orders");
    const std::string todaysSales = "(SELECT " + frame::cents(d, "t.tdy_sales") + " FROM " + t +
                                    " t WHERE t.sales_id = s.sales_id)";
    // Restricts the updates to people with sales today. For anyone else the subquery for today's
    // sales would give NULL, and the month's sum would be overwritten with it.
    const std::string ofToday = " WHERE s.sales_id IN (SELECT sales_id FROM " + t + ")";
    // The month is always computed from `mtd_notdy` and not from its own former value, so it can
    // run at each refresh: 500.00 earlier and 80.00 today give 580.00, and when today grows to
    // 100.00 the result is 600.00. The two counts are set to 0 for the statement that follows.
    sql.exec("UPDATE " + p + " AS s SET tdy_sales = " + frame::money(d, todaysSales) +
             ", mtd_sales = " +
             frame::money(d, frame::cents(d, "s.mtd_notdy") + " + " + todaysSales) +
             ", noordsmtd = 0, noordstdy = 0" + ofToday);
    // The month's orders are those of this month of this year: the live table may still
    // hold the same month of an earlier year. Today is within the month, so one grouped
    // pass over the month counts both; a salesperson without such orders keeps the 0s.
    sql.exec("UPDATE " + p + " AS s SET noordsmtd = m.mtd, noordstdy = m.tdy FROM (SELECT "
             "o.sales_id, COUNT(*) AS mtd, SUM(CASE WHEN o.odr_date = ? THEN 1 ELSE 0 END) AS "
             "tdy FROM " + orders + " o WHERE o.odr_type <> ? AND o.odr_date >= ? AND "
             "o.odr_date <= ? GROUP BY o.sales_id) AS m" + ofToday +
                 " AND m.sales_id = s.sales_id",
             {Value(today0), Value("E"), Value(monthStart), Value(monthEnd)});
    persons.goTop();
    readSalesPersons();

    const bool anyToday = todays.count() > 0;
    fillSalesPersonGraph();
    // With no salesperson sales today the graph would have no values, so it is hidden even when
    // its box is ticked.
    const bool shown = anyToday && m_flags.s_sprn_gph;
    m_graphShown[panelIndex(DashboardPanel::SalesPerson)] = shown;
    if (!shown && m_flags.s_sprn_gph) {
        // Cleared in the stored row: every user's Show Graph box is unticked.
        writeFlag("s_sprn_gph", false);
    }
}

// Copies the work table into `m_salesPersons` in the order of the `tdy_sales` tag. The list is
// cleared first, so a missing table leaves it empty and not out of date.
void Dashboard::readSalesPersons() {
    m_salesPersons.clear();
    Table* persons = m_session.area(kSalesPersons);
    if (persons == nullptr) {
        return;
    }
    (void)persons->setOrder("tdy_sales");
    for (persons->goTop(); !persons->eof(); persons->skip()) {
        const platform::Record& r = persons->record();
        m_salesPersons.push_back(SalesPersonLine{
            .sales_id = platform::rtrim(platform::textOf(r.get("sales_id"))),
            .salesname = platform::rtrim(platform::textOf(r.get("salesname"))),
            .mtd_notdy = platform::decimalOf(r.get("mtd_notdy")),
            .mtd_sales = platform::decimalOf(r.get("mtd_sales")),
            .noordsmtd = platform::integerOf(r.get("noordsmtd")),
            .tdy_sales = platform::decimalOf(r.get("tdy_sales")),
            .noordstdy = platform::integerOf(r.get("noordstdy")),
        });
    }
    persons->goTop();
}

void Dashboard::fillSalesPersonGraph() {
    DashboardSql sql(m_session);
    // Uses the table of today's sales, not the month's. If the panel has not been computed yet,
    // opened() makes an empty table and the graph has no values.
    m_graphs[panelIndex(DashboardPanel::SalesPerson)] =
        panelGraph(sql.opened(kTodaysSalesPersons), "Sales By Sales Person", "sales_id",
                   "tdy_sales");
}

void Dashboard::updateSourceKeys() {
    DashboardSql sql(m_session);
    const platform::Dialect& d = sql.dialect();
    Table& keys = sql.opened(kSourceKeyTotals);
    // Emptied in place, since the panel is summed afresh on each pass.
    DashboardSql::empty(keys);
    std::vector<Value> params;
    // Grouping leaves one row per source key. If a key were listed twice, the join would otherwise
    // count each of its orders twice.
    std::string adverts = "(SELECT advert, MIN(addesc) AS addesc FROM " + sql.live("adverts");
    if (!m_flags.inc_ncodes) {
        // Filtering the subquery is enough, because the inner join drops orders whose key is not
        // in it.
        adverts += " WHERE no_code = ?";
        // This value has to come first: the subquery stands in the FROM clause, ahead of the
        // question marks of the counted-orders test and of the date.
        params.emplace_back(false);
    }
    adverts += " GROUP BY advert)";
    for (const Value& v : countedParams()) {
        params.push_back(v);
    }
    // The period runs from the same day three months back, for example from March 15 when today is
    // June 15, and has no upper bound.
    params.emplace_back(m_clock.today().addMonths(-3));
    // A grouped selection over three months of the orders: read as a query of its own, as
    // the items panel's is.
    sql.append(keys, "advert, addesc, total_sale, total_qty",
               "SELECT o.advert, SUBSTR(a.addesc, 1, 20), " +
                   frame::money(d, frame::sumCents(d, "o.odr_total")) + ", COUNT(*) FROM " +
                   sql.live("orders") + " o JOIN " + adverts + " a ON a.advert = o.advert WHERE " +
                   counted("o") +
                   " AND o.odr_date >= ? GROUP BY o.advert, a.addesc ORDER BY o.advert",
               params);
    (void)keys.setOrder("total_qty");
    // The rows are read in the order of the tag set just before, and the graph made below walks
    // the table in that same order.
    keys.goTop();
    m_sourceKeys.clear();
    for (; !keys.eof(); keys.skip()) {
        const platform::Record& r = keys.record();
        m_sourceKeys.push_back(SourceKeyLine{
            .advert = platform::rtrim(platform::textOf(r.get("advert"))),
            .addesc = platform::rtrim(platform::textOf(r.get("addesc"))),
            .total_qty = platform::integerOf(r.get("total_qty")),
            .total_sale = platform::decimalOf(r.get("total_sale")),
        });
    }
    keys.goTop();
    fillSourceKeyGraph();
    m_graphShown[panelIndex(DashboardPanel::SourceKey)] = m_flags.s_advt_gph;
}

void Dashboard::fillSourceKeyGraph() {
    DashboardSql sql(m_session);
    m_graphs[panelIndex(DashboardPanel::SourceKey)] = panelGraph(
        sql.opened(kSourceKeyTotals), "Sales By Advertising Source Key", "advert", "total_sale");
}

// Sums the line totals per item over the last three months. The item must exist in `skus`, which
// is tested with EXISTS and not with a join, so an item that has several records there still
// counts its sales once.
void Dashboard::updateItems() {
    DashboardSql sql(m_session);
    const platform::Dialect& d = sql.dialect();
    Table& items = sql.opened(kItemTotals);
    DashboardSql::empty(items);
    std::vector<Value> params = countedParams();
    params.emplace_back(m_clock.today().addMonths(-3));
    sql.append(items, "item, total_sale",
               "SELECT i.item, " + frame::money(d, frame::sumCents(d, "i.it_total")) + " FROM " +
                   sql.live("items") + " i JOIN " + sql.live("orders") +
                   " o ON o.ordernum = i.ordernum WHERE " + counted("o") +
                   " AND o.odr_date >= ? AND EXISTS (SELECT 1 FROM " + sql.live("skus") +
                   " k WHERE k.item = i.item) GROUP BY i.item ORDER BY i.item",
               params);
    m_items.clear();
    std::vector<std::string> categories;
    std::vector<Decimal> values;
    for (items.goTop(); !items.eof(); items.skip()) {
        m_items.push_back(ItemLine{
            .item = platform::rtrim(platform::textOf(items.get("item"))),
            .total_sale = platform::decimalOf(items.get("total_sale")),
        });
        // The categories are copies of the names, as `m_items` keeps its own, and both vectors are
        // then moved into the graph. This spares a second walk over the table.
        categories.push_back(m_items.back().item);
        values.push_back(m_items.back().total_sale);
    }
    items.goTop();
    // The graph of the rows just read, as fillItemsGraph() reads them again.
    m_graphs[panelIndex(DashboardPanel::Items)] =
        panelGraph(kItemsGraphTitle, std::move(categories), std::move(values));
    m_graphShown[panelIndex(DashboardPanel::Items)] = m_flags.items_gph;
}

// Reads the work table left by the last update, so ticking the box does not sum the orders again.
void Dashboard::fillItemsGraph() {
    DashboardSql sql(m_session);
    m_graphs[panelIndex(DashboardPanel::Items)] =
        panelGraph(sql.opened(kItemTotals), kItemsGraphTitle, "item", "total_sale");
}

// Copies the open pending orders into a work table and then counts and totals that copy, so the
// figures on the panel match the rows listed by pendingOrders().
void Dashboard::updatePending() {
    DashboardSql sql(m_session);
    const platform::Dialect& d = sql.dialect();
    Table& pending = sql.fresh(kPendingOrders);
    std::string columns;
    std::string selected;
    // The lists come from the work table's own layout, giving for instance "ordernum, custnum" and
    // "o.ordernum, o.custnum". Every field of that layout must therefore exist in the orders table
    // under the same name.
    for (const platform::FieldDef& field : pending.schema().fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
        selected += (selected.empty() ? "o." : ", o.") + field.column();
    }
    sql.exec("INSERT INTO " + DashboardSql::of(pending) + " (" + columns + ") SELECT " + selected +
                 " FROM " + sql.live("orders") +
                 " o WHERE o.pending = ? AND o.odr_status <> ? AND o.completed = ?"
                 " ORDER BY o.ordernum",
             {Value(true), Value("D"), Value(false)});
    pending.goTop();
    const std::vector<int64_t> sums = sql.ints(
        "SELECT COUNT(*), " + frame::sumCents(d, "odr_total") + " FROM " + DashboardSql::of(pending),
        {}, 2);
    m_pendingCount = sums[0];
    m_pendingTotal = fromCents(sums[1]);
}

// Stores the choice, rebuilds the panel's graph from figures already at hand and then sets its
// visibility. The figures themselves are not computed anew.
void Dashboard::setShowGraph(DashboardPanel panel, bool on) {
    guarded([this, panel, on] {
        switch (panel) {
            case DashboardPanel::Totals:
                writeFlag("sales_gph", on);
                fillTotalsGraph();
                break;
            case DashboardPanel::SalesPerson:
                writeFlag("s_sprn_gph", on);
                fillSalesPersonGraph();
                break;
            case DashboardPanel::SourceKey:
                writeFlag("s_advt_gph", on);
                fillSourceKeyGraph();
                break;
            case DashboardPanel::Items:
                writeFlag("items_gph", on);
                fillItemsGraph();
                break;
            // This panel has no graph, so the method leaves before anything is stored or marked as
            // shown.
            case DashboardPanel::Pending:
                return;
        }
        m_graphShown[panelIndex(panel)] = on;
    });
}

void Dashboard::setIncludeNoCodes(bool on) {
    guarded([this, on] {
        writeFlag("inc_ncodes", on);
        // The setting affects only the source-key query. With that panel off it is just stored,
        // and it takes effect when the panel is next computed.
        if (m_flags.inc_s_advt) {
            updateSourceKeys();
        }
    });
}

void Dashboard::preferences() {
    guarded([this] {
        {
            // The inner block ends the life of the preferences screen before the flags are read
            // back. All panels are then updated, as a change of the year-to-date choice affects
            // the kept figures as well.
            DashboardPreferences edit(m_session);
            m_session.screens().show(edit);
        }
        readFlags();
        updatePanels();
    });
}

void Dashboard::pendingOrders() {
    guarded([this] {
        // updatePending() closes and remakes the table that the details screen works on, so the
        // timer flag is lowered while that screen is open.
        m_timerRunning = false;
        // With the pending panel switched off the table may never have been filled, so it is made
        // on demand.
        if (m_session.area(kPendingOrders) == nullptr) {
            updatePending();
        }
        // The details screen is given only the session, so the pending orders have to be the
        // selected area before it starts.
        m_session.select(kPendingOrders);
        Dashboard_Orders_details(m_session);
        m_timerRunning = true;
    });
}

void Dashboard::exit() {
    // The timer flag goes down before the pending table is closed.
    m_timerRunning = false;
    (void)m_session.closeArea(kPendingOrders);
    close();
}

// Column 0 holds the totals and the source keys, and any other number gives the remaining three
// panels. Hidden panels are left out, so the positions in the result are not fixed.
std::vector<DashboardPanel> Dashboard::column(int column) const {
    std::vector<DashboardPanel> panels;
    const std::vector<DashboardPanel> order =
        column == 0 ? std::vector<DashboardPanel>{DashboardPanel::Totals, DashboardPanel::SourceKey}
                    : std::vector<DashboardPanel>{DashboardPanel::SalesPerson,
                                                  DashboardPanel::Pending, DashboardPanel::Items};
    for (DashboardPanel panel : order) {
        if (visible(panel)) {
            panels.push_back(panel);
        }
    }
    return panels;
}

bool Dashboard::visible(DashboardPanel panel) const {
    switch (panel) {
        case DashboardPanel::Totals:
            return m_flags.inc_sales;
        case DashboardPanel::SalesPerson:
            return m_flags.inc_s_by_s;
        case DashboardPanel::SourceKey:
            return m_flags.inc_s_advt;
        case DashboardPanel::Pending:
            return m_flags.inc_pend;
        case DashboardPanel::Items:
            return m_flags.inc_items;
    }
    return false;
}

bool Dashboard::graphShown(DashboardPanel panel) const {
    // `m_graphShown` keeps its last value while a panel is switched off, so both have to be
    // checked.
    return visible(panel) && m_graphShown[panelIndex(panel)];
}

const platform::ChartSpec& Dashboard::graph(DashboardPanel panel) const {
    return m_graphs[panelIndex(panel)].chart;
}

// The reference points into the dashboard's own graph entry, whose content is replaced at the next
// update of that panel; a caller that needs the labels for longer should copy them.
const std::vector<std::string>& Dashboard::graphLabels(DashboardPanel panel) const {
    return m_graphs[panelIndex(panel)].labels;
}

std::string Dashboard::totalsText(TotalsPeriod period, TotalsColumn column) const {
    static constexpr std::array<std::string_view, 3> kSalesPictures{"$$$,$$$", "$,$$$,$$$",
                                                                    "$$,$$$,$$$"};
    // The period serves as an index, so its enum values must follow the order today, month, year
    // used in the arrays below. The pictures widen with the period: the largest sales that fit are
    // $99,999, $999,999 and $9,999,999.
    const size_t p = static_cast<size_t>(period);
    const DashboardTotals& t = m_totals;
    switch (column) {
        case TotalsColumn::Sales: {
            const std::array<Decimal, 3> sales{t.todaySales, t.mtdSales, t.ytdSales};
            return pictureText(sales[p], kSalesPictures[p]);
        }
        case TotalsColumn::Orders: {
            const std::array<int64_t, 3> orders{t.todayOrders, t.mtdOrders, t.ytdOrders};
            return pictureText(Decimal(orders[p]), "99,999");
        }
        case TotalsColumn::Average: {
            const std::array<Decimal, 3> averages{t.todayAverage, t.mtdAverage, t.ytdAverage};
            return pictureText(averages[p], "$$$,$$$.99");
        }
        case TotalsColumn::Profit: {
            // A year without a computed profit is shown blank, to set it apart from a profit of
            // zero.
            if (period == TotalsPeriod::Ytd && !t.ytdProfit) {
                return {};
            }
            // The fallback only fills the third place of the array when today or the month is
            // asked for; the year without a profit has already returned.
            const std::array<Decimal, 3> profits{t.todayProfit, t.mtdProfit,
                                                 t.ytdProfit.value_or(Decimal())};
            return pictureText(profits[p], kSalesPictures[p]);
        }
    }
    return {};
}

std::string Dashboard::pendingCountText() const {
    // Six characters hold up to 99,999 orders; a larger count shows as asterisks.
    return pictureText(Decimal(m_pendingCount), "99,999");
}

std::string Dashboard::pendingTotalText() const {
    return pictureText(m_pendingTotal, "$$$,$$$");
}

DashboardPreferences::DashboardPreferences(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kConfig)) {}

// The figures are computed before the screen appears, so it opens filled. The screen lives on this
// function's stack, which requires show() to return only after it has been closed.
void dashboard(core::Session& session) {
    Dashboard screen(session, session.clock());
    screen.open();
    session.screens().show(screen);
}

}  // namespace quorvane::reports::operations

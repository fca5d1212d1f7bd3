#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_grid.h"
#include "platform/report/chart_data.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Clock;
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

/// The dashboard's refresh interval.
inline constexpr int kDashboardRefreshMs = 20'000;
/// How long the refresh shows its notice before it starts working, unless a key ends it.
inline constexpr int kDashboardNoticeMs = 2'000;
inline constexpr std::string_view kRecalculatingTotals = "Recaculating totals...";

/// The eleven flags of the one `dashboard_cfg` row.
struct DashboardFlags {
    bool inc_sales = true;
    bool inc_ytd = true;
    bool sales_gph = true;
    bool inc_s_by_s = true;
    bool s_sprn_gph = true;
    bool inc_s_advt = true;
    bool s_advt_gph = true;
    bool inc_ncodes = true;
    bool inc_pend = true;
    bool inc_items = true;
    bool items_gph = true;

    friend bool operator==(const DashboardFlags&, const DashboardFlags&) = default;
};

/// The panels, in the order a refresh runs them.
enum class DashboardPanel { Totals, SalesPerson, SourceKey, Pending, Items };

/// What the screen tells the chart control of a graph: its chart type, the type code of the
/// value column, and the 3-D look (which the flat Qt charts leave aside).
struct GraphCodes {
    int chartType = 0;
    int valueColumnType = 0;
    int rotation = 0;
    int elevation = 0;
    int sliceOffset = 0;
};
/// The salesperson, source-key and item graphs.
inline constexpr GraphCodes kPanelGraphCodes{1, 9, 30, 0, 17};
/// "Average Sales Per Order": the control reset, the value column of type 3.
inline constexpr GraphCodes kTotalsGraphCodes{0, 3, 30, 20, 0};

/// The chart layer's kind for the chart-control codes: chart type 1 with its value column of
/// type 9 draws a pie; column types 1 and 3 (and anything else) draw bars.
[[nodiscard]] platform::ChartKind chartKindOf(int chartType, int valueColumnType);

/// A number under a display format of the screen: "$$$,$$$", "$,$$$,$$$", "$$$,$$$.99" (a
/// floating dollar sign before the first digit, grouped where the format has commas, the
/// format's decimals, rounded half away from zero) or "99,999"; right-aligned in the
/// format's width, asterisks when it does not fit.
[[nodiscard]] std::string pictureText(platform::Decimal value, std::string_view picture);
/// A pie slice's value label: the amount under "$,$$$,$$$" without its leading blanks, in
/// parentheses ("($1,234)").
[[nodiscard]] std::string pieValueLabel(platform::Decimal value);

/// Sums of a set of counted orders: sales (`odr_total`), standard orders, shipping, tax and
/// the item cost of their lines.
struct PeriodFigures {
    platform::Decimal sales;
    int64_t orders = 0;
    platform::Decimal shipping;
    platform::Decimal tax;
    platform::Decimal itemCost;

    friend bool operator==(const PeriodFigures&, const PeriodFigures&) = default;
};

/// The totals panel's figures. Sales are exact (the YTD sales already rounded to whole
/// units); the boxes show them through totalsText().
struct DashboardTotals {
    platform::Decimal todaySales;
    platform::Decimal mtdSales;
    platform::Decimal ytdSales;
    int64_t todayOrders = 0;
    int64_t mtdOrders = 0;
    int64_t ytdOrders = 0;
    platform::Decimal todayAverage;
    platform::Decimal mtdAverage;
    platform::Decimal ytdAverage;
    platform::Decimal todayProfit;
    platform::Decimal mtdProfit;
    /// Empty while `inc_ytd` is off.
    std::optional<platform::Decimal> ytdProfit;

    friend bool operator==(const DashboardTotals&, const DashboardTotals&) = default;
};

/// A row of `Sales_by_sales_person`.
struct SalesPersonLine {
    std::string sales_id;
    std::string salesname;
    platform::Decimal mtd_notdy;
    platform::Decimal mtd_sales;
    int64_t noordsmtd = 0;
    platform::Decimal tdy_sales;
    int64_t noordstdy = 0;

    friend bool operator==(const SalesPersonLine&, const SalesPersonLine&) = default;
};

/// A row of `Source_key_Totals`.
struct SourceKeyLine {
    std::string advert;
    std::string addesc;
    int64_t total_qty = 0;
    platform::Decimal total_sale;

    friend bool operator==(const SourceKeyLine&, const SourceKeyLine&) = default;
};

/// A row of `item_Totals`.
struct ItemLine {
    std::string item;
    platform::Decimal total_sale;

    friend bool operator==(const ItemLine&, const ItemLine&) = default;
};

/// A graph as last filled: the chart, and for a panel graph each row's value label.
struct DashboardGraph {
    platform::ChartSpec chart;
    std::vector<std::string> labels;
};

/// The periods and columns of the totals panel's boxes.
enum class TotalsPeriod { Today, Mtd, Ytd };
enum class TotalsColumn { Sales, Orders, Average, Profit };

/// The sales dashboard `dashboard`: five panels over the live orders, refreshed by the view's
/// timer through refresh(). The figures of the year before today are summed once per day:
/// at opening, and again at the first refresh after midnight. Every read of the flags goes
/// to the stored `dashboard_cfg` row, and every change is written back at once.
class Dashboard : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "dashboard";

    /// A dashboard of the session's data set that takes "today" from `clock`.
    Dashboard(core::Session& session, const platform::Clock& clock);
    ~Dashboard() override;
    std::string_view formName() const override { return kFormName; }

    /// Opening: creates `dashboard_cfg` (one row, every flag on) when the data set lacks it
    /// or its row, builds the tables before today and every panel that is on, arranges them
    /// and lets the timer run.
    void open();
    /// The timer's tick: the notice, then the panels that are on in order, the tables before
    /// today rebuilt first when the date has moved on since they were built (or a panel needs
    /// them and they were never built, or `inc_ytd` changed).
    void refresh();

    // --- commands of the screen ------------------------------------------------------------
    /// A Show Graph box: writes its flag (`sales_gph`, `s_sprn_gph`, `s_advt_gph`,
    /// `items_gph`), fills or hides the graph from the panel's figures, arranges the panels.
    void setShowGraph(DashboardPanel panel, bool on);
    /// "Include 'No Code' Source Keys?": writes `inc_ncodes` and recomputes the source-key
    /// panel at once when it is on.
    void setIncludeNoCodes(bool on);
    /// "Prefernces": the field-by-field edit of the settings row; afterwards the panels
    /// switched on are brought up to date and the panels arranged again.
    void preferences();
    /// A click on the number of pending orders: the timer stops, `Dashboard_Orders_details`
    /// lists `Pending_orders`, and the timer runs again when it closes.
    void pendingOrders();
    void exit();

    // --- what the view shows ---------------------------------------------------------------
    const DashboardFlags& flags() const { return m_flags; }
    /// False before opening has ended and while the drill-down is open.
    bool timerRunning() const { return m_timerRunning; }
    /// The panels of a column (0 or 1), top to bottom: those whose flags are on.
    [[nodiscard]] std::vector<DashboardPanel> column(int column) const;
    [[nodiscard]] bool visible(DashboardPanel panel) const;
    [[nodiscard]] bool graphShown(DashboardPanel panel) const;
    /// The graph of a panel as last filled (the pending panel has none).
    [[nodiscard]] const platform::ChartSpec& graph(DashboardPanel panel) const;
    /// The value label ("($1,234)") of each row of a panel graph, drawn beside its category;
    /// none for the totals graph.
    [[nodiscard]] const std::vector<std::string>& graphLabels(DashboardPanel panel) const;

    const DashboardTotals& totals() const { return m_totals; }
    /// A box of the totals panel in its display format ("" for the YTD profit while
    /// `inc_ytd` is off).
    [[nodiscard]] std::string totalsText(TotalsPeriod period, TotalsColumn column) const;
    /// `Sales_by_sales_person` in descending order of today's sales.
    const std::vector<SalesPersonLine>& salesPersons() const { return m_salesPersons; }
    /// `Source_key_Totals` in descending order of its order count.
    const std::vector<SourceKeyLine>& sourceKeys() const { return m_sourceKeys; }
    const std::vector<ItemLine>& items() const { return m_items; }
    int64_t pendingCount() const { return m_pendingCount; }
    platform::Decimal pendingTotal() const { return m_pendingTotal; }
    [[nodiscard]] std::string pendingCountText() const;
    [[nodiscard]] std::string pendingTotalText() const;

    /// The figures kept from the tables before today: the year's (the month's while `inc_ytd`
    /// is off) and the current month's.
    const PeriodFigures& yearBeforeToday() const { return m_year; }
    const PeriodFigures& monthBeforeToday() const { return m_month; }
    /// The day the tables before today were built for; empty before they were.
    platform::Date beforeTodayBuiltFor() const { return m_builtFor; }

private:
    void readFlags();
    void writeFlag(std::string_view field, bool on);
    void ensureConfig();
    /// Builds the tables and figures before today when they are missing or out of date.
    void keepBeforeTodayCurrent();
    void buildBeforeToday();
    void buildSalesPersons();
    void buildTodaysTotal();
    void updatePanels();
    void updateTotals();
    void updateSalesPersons();
    void updateSourceKeys();
    void updateItems();
    void updatePending();
    void fillTotalsGraph();
    void fillSalesPersonGraph();
    void fillSourceKeyGraph();
    void fillItemsGraph();
    void readSalesPersons();

    core::Session& m_session;
    const platform::Clock& m_clock;
    DashboardFlags m_flags;
    bool m_timerRunning = false;
    bool m_todayBuilt = false;  // `Todays_Total` is of this refresh
    platform::Date m_builtFor;
    bool m_builtWithYtd = false;
    bool m_salesPersonsBuilt = false;
    PeriodFigures m_year;
    PeriodFigures m_month;
    PeriodFigures m_today;
    DashboardTotals m_totals;
    std::vector<SalesPersonLine> m_salesPersons;
    std::vector<SourceKeyLine> m_sourceKeys;
    std::vector<ItemLine> m_items;
    int64_t m_pendingCount = 0;
    platform::Decimal m_pendingTotal;
    std::array<bool, 5> m_graphShown{};
    std::array<DashboardGraph, 5> m_graphs;
};

/// The Preferences edit of the dashboard: a grid over the `dashboard_cfg` row, each flag
/// written to the stored row as it is changed.
class DashboardPreferences : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "dashboard_cfg";
    explicit DashboardPreferences(core::Session& session);
};

/// Runs the dashboard on the session's data set and returns when it is closed.
void dashboard(core::Session& session);

}  // namespace quorvane::reports::operations

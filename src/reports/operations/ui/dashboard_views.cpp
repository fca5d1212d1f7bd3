/*
 * Shows the sales dashboard as five panels in two scrolling columns, and the orders behind it in a
 * separate editable grid. DashboardView builds its widgets once; after that refresh() copies
 * figures, grids, graphs and panel visibility from the Dashboard model. A timer asks the model to
 * refresh itself at a fixed interval, and is held while the preferences or the pending orders are
 * opened. Panels are addressed by DashboardPanel value throughout, so the name table and the
 * arrays of frames, graph boxes and charts share one order. The orders view raises a flag while it
 * fills its grid, so that filling can be told from editing.
 */
#include "reports/operations/ui/dashboard_views.h"

#include <memory>

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/report/qt/chart_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

// The enumerators have to follow the order of kPanelNames, because the constructor and refresh()
// also cast the other way, from a loop index to a DashboardPanel.
size_t indexOf(DashboardPanel panel) {
    return static_cast<size_t>(panel);
}

// Object names and heading of one panel. A null graphBox marks a panel without a graph: the
// constructor then creates neither check box nor chart, and showGraph() returns early for it.
struct PanelNames {
    const char* frame;
    const char* heading;
    const char* graphBox;
    const char* chart;
};

// By DashboardPanel.
constexpr std::array<PanelNames, 5> kPanelNames{{
    {"cntTotals", "", "chkSalesGraph", "chtTotals"},
    {"cntSalesPerson", "Sales by Sales Person:", "chkSalesPersonGraph", "chtSalesPerson"},
    {"cntSourceKey", "Sales by Source Key:", "chkSourceKeyGraph", "chtSourceKey"},
    {"cntPending", "Pending Orders", nullptr, nullptr},
    {"cntItems", "Sales by Item", "chkItemsGraph", "chtItems"},
}};

QLineEdit* figureBox(QWidget* parent, const QString& name) {
    QLineEdit* box = platform::displayBox(parent, name.toLatin1().constData());
    box->setAlignment(Qt::AlignRight);
    return box;
}

QString trimmed(const std::string& text) {
    return qtText(platform::alltrim(text));
}

// The table takes ownership of the new item and deletes the one it replaces, so repeated refreshes
// can call this for the same cell. The row must already exist, which is why callers set the row
// count first.
void setCell(QTableWidget& grid, int row, int column, const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    if (number) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid.setItem(row, column, item);
}

}  // namespace

// The order of construction matters. The loop makes the panel frames with their graph boxes and
// charts, the sections after it place those in layouts, and the timer and the first refresh() come
// last because they need the finished widgets.
DashboardView::DashboardView(Dashboard& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("dashboard");
    setWindowTitle(QString());
    setWindowState(windowState() | Qt::WindowMaximized);
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Dashboard"), this);
    heading->setObjectName("lblHeading");
    QFont font = heading->font();
    font.setBold(true);
    // Scaling the widget's own size keeps the heading in proportion to the user's font: 10 points
    // become 16.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    heading->setFont(font);
    outer->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrPanels");
    // Lets the panel area follow the width of the window and grow or shrink as panels are shown
    // and hidden; otherwise the scroll area would leave its size alone.
    scroll->setWidgetResizable(true);
    auto* area = new QWidget(scroll);
    auto* columns = new QHBoxLayout(area);
    std::array<QVBoxLayout*, 2> column{new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* c : column) {
        // Equal stretch factors share the spare width evenly between the two columns.
        columns->addLayout(c, 1);
    }
    scroll->setWidget(area);
    outer->addWidget(scroll, 1);

    for (size_t p = 0; p < kPanelNames.size(); ++p) {
        const PanelNames& names = kPanelNames[p];
        auto* frame = new QGroupBox(qtText(names.heading), area);
        frame->setObjectName(names.frame);
        frame->setVisible(false);  // panels start hidden; the arrangement shows them
        m_panels[p] = frame;
        if (names.graphBox != nullptr) {
            m_graphBoxes[p] = platform::namedCheckBox(frame, names.graphBox, "Show Graph");
            m_charts[p] = new QChartView(frame);
            m_charts[p]->setObjectName(names.chart);
            m_charts[p]->setMinimumHeight(260);
            m_charts[p]->setRenderHint(QPainter::Antialiasing);
            // The handler captures this constant by value, so each check box keeps its own panel
            // after the loop has moved on. toggled also fires when code changes a box, which is
            // why showGraph() uses setCheckedQuietly rather than setChecked.
            const auto panel = static_cast<DashboardPanel>(p);
            connect(m_graphBoxes[p], &QCheckBox::toggled, this, [this, panel](bool on) {
                command([this, panel, on] { m_model.setShowGraph(panel, on); });
            });
        }
    }

    // Totals.
    {
        QWidget* frame = m_panels[indexOf(DashboardPanel::Totals)];
        auto* grid = new QGridLayout(frame);
        const char* rows[] = {"Today's Sales", "MTD Sales", "YTD Sales"};
        const char* heads[] = {"Total Sales", "# Orders", "Average Sale", "Net Profit"};
        // The periods and kinds must stay in the order of kPeriods and kColumns in refresh(),
        // which fills m_totals by position.
        const char* periods[] = {"Today", "Mtd", "Ytd"};
        const char* kinds[] = {"Sales", "Orders", "Average", "Profit"};
        for (int c = 0; c < 4; ++c) {
            grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), frame), 0, c + 1);
        }
        for (int r = 0; r < 3; ++r) {
            grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), frame), r + 1, 0);
            for (int c = 0; c < 4; ++c) {
                // Row 0 of the grid holds the column heads and column 0 the period captions, so a
                // figure sits one further along each way. For r = 1 and c = 2 the box is named
                // txtMtdAverage and goes to grid row 2, column 3.
                m_totals[static_cast<size_t>(r)][static_cast<size_t>(c)] = figureBox(
                    frame, QStringLiteral("txt%1%2").arg(QString::fromLatin1(periods[r]),
                                                         QString::fromLatin1(kinds[c])));
                grid->addWidget(m_totals[static_cast<size_t>(r)][static_cast<size_t>(c)], r + 1,
                                c + 1);
            }
        }
        // The graph box and the chart go below the heads and the three periods, in rows 4 and 5,
        // and span the caption column plus the four figures.
        grid->addWidget(m_graphBoxes[indexOf(DashboardPanel::Totals)], 4, 0, 1, 5);
        grid->addWidget(m_charts[indexOf(DashboardPanel::Totals)], 5, 0, 1, 5);
    }
    // Sales by salesperson.
    {
        QWidget* frame = m_panels[indexOf(DashboardPanel::SalesPerson)];
        auto* layout = new QVBoxLayout(frame);
        auto* periods = new QHBoxLayout;
        // The grid repeats "# Orders" and "Sales", and this strip tells the pairs apart: columns 1
        // and 2 are MTD, columns 3 and 4 are Today, as refresh() fills them. The leading stretch
        // leaves a blank over the names.
        periods->addStretch(2);
        for (const char* name : {"MTD", "Today"}) {
            auto* label = new QLabel(QString::fromLatin1(name), frame);
            label->setObjectName(QStringLiteral("lbl%1").arg(QString::fromLatin1(name)));
            label->setAlignment(Qt::AlignCenter);
            periods->addWidget(label, 2);
        }
        layout->addLayout(periods);
        m_persons = platform::gridWidget(
            frame, "grdSalesPerson",
            {QStringLiteral("Sales Person"), QStringLiteral("# Orders"), QStringLiteral("Sales"),
             QStringLiteral("# Orders"), QStringLiteral("Sales")});
        layout->addWidget(m_persons);
        layout->addWidget(m_graphBoxes[indexOf(DashboardPanel::SalesPerson)]);
        layout->addWidget(m_charts[indexOf(DashboardPanel::SalesPerson)]);
    }
    // Sales by source key.
    {
        QWidget* frame = m_panels[indexOf(DashboardPanel::SourceKey)];
        auto* layout = new QVBoxLayout(frame);
        m_keys = platform::gridWidget(frame, "grdSourceKey",
                                      {QStringLiteral("Advert"), QStringLiteral("Description"),
                                       QStringLiteral("Quantity"), QStringLiteral("Total Sales")});
        layout->addWidget(m_keys);
        m_noCodes =
            platform::namedCheckBox(frame, "chkNoCodes", "Include 'No Code' Source Keys?");
        connect(m_noCodes, &QCheckBox::toggled, this,
                [this](bool on) { command([this, on] { m_model.setIncludeNoCodes(on); }); });
        layout->addWidget(m_noCodes);
        layout->addWidget(m_graphBoxes[indexOf(DashboardPanel::SourceKey)]);
        layout->addWidget(m_charts[indexOf(DashboardPanel::SourceKey)]);
    }
    // Pending orders.
    {
        QWidget* frame = m_panels[indexOf(DashboardPanel::Pending)];
        auto* grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(QStringLiteral("# Orders"), frame), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Total Sales"), frame), 0, 1);
        // The count is a flat button so that it reads as a figure yet can be clicked to open the
        // pending orders. It starts without text; refresh() supplies the number.
        m_pendingCount = platform::button(frame, QStringLiteral("txtPendingCount"), QString());
        m_pendingCount->setFlat(true);
        connect(m_pendingCount, &QPushButton::clicked, this,
                [this] { withoutTimer([this] { m_model.pendingOrders(); }); });
        grid->addWidget(m_pendingCount, 1, 0);
        m_pendingTotal = figureBox(frame, QStringLiteral("txtPendingTotal"));
        grid->addWidget(m_pendingTotal, 1, 1);
    }
    // Sales by item: the graph only.
    {
        QWidget* frame = m_panels[indexOf(DashboardPanel::Items)];
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(m_graphBoxes[indexOf(DashboardPanel::Items)]);
        layout->addWidget(m_charts[indexOf(DashboardPanel::Items)]);
    }
    // The panels join the columns here, in display order. A hidden widget takes no room in a
    // layout, so when the model hides a panel the ones below it move up.
    for (DashboardPanel p : {DashboardPanel::Totals, DashboardPanel::SourceKey}) {
        column[0]->addWidget(m_panels[indexOf(p)]);
    }
    for (DashboardPanel p :
         {DashboardPanel::SalesPerson, DashboardPanel::Pending, DashboardPanel::Items}) {
        column[1]->addWidget(m_panels[indexOf(p)]);
    }
    for (QVBoxLayout* c : column) {
        // The trailing stretch takes the spare height, keeping a short column's panels at the top
        // instead of spreading them out.
        c->addStretch(1);
    }

    auto* buttons = new QHBoxLayout;
    QPushButton* preferences =
        platform::pictureButton(this, "cmdPreferences", "Prefernces", "preferences.bmp");
    connect(preferences, &QPushButton::clicked, this,
            [this] { withoutTimer([this] { m_model.preferences(); }); });
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    // Stopping the timer first means no further timeout asks the model to refresh once it has been
    // told to exit. The timer is created further down, which works because the handler reads
    // m_timer only when the button is clicked.
    connectCommand(exit, [this] {
        m_timer->stop();
        m_model.exit();
    });
    buttons->addWidget(preferences);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    outer->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrRefresh");
    m_timer->setInterval(kDashboardRefreshMs);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    // The model decides whether the dashboard refreshes itself. If it says no here, the timer
    // exists but stays idle, and withoutTimer() asks again after each action it runs.
    if (m_model.timerRunning()) {
        m_timer->start();
    }
    refresh();
}

// Runs through command(), like the user's own actions, rather than calling the model directly.
void DashboardView::tick() {
    command([this] { m_model.refresh(); });
}

QWidget* DashboardView::panel(DashboardPanel panel) const {
    return m_panels[indexOf(panel)];
}

// Runs an action with the timer held, so no timeout refreshes the model in the middle of it, even
// if the action processes events. The model is asked about the timer after the run, so a setting
// changed by the action counts, and a model closed meanwhile does not get its timer back.
// Restarting begins a full interval.
void DashboardView::withoutTimer(const std::function<void()>& run) {
    m_timer->stop();
    command(run);
    if (m_model.timerRunning() && !m_model.closed()) {
        m_timer->start();
    }
}

// Brings one panel's graph into line with the model. A graph that is switched off is only hidden:
// its last chart stays in the view, and a new one is built when it is next shown.
void DashboardView::showGraph(DashboardPanel panel) {
    const size_t p = indexOf(panel);
    if (m_charts[p] == nullptr) {
        return;
    }
    const bool shown = m_model.graphShown(panel);
    platform::setCheckedQuietly(*m_graphBoxes[p], shown);
    m_charts[p]->setVisible(shown);
    if (shown) {
        const platform::ChartSpec& spec = m_model.graph(panel);
        std::unique_ptr<QChart> chart = platform::createChart(spec);
        // A pie slice reads its category and its value label: "ABE ($1,234)".
        const std::vector<std::string>& labels = m_model.graphLabels(panel);
        for (QAbstractSeries* series : chart->series()) {
            // The cast gives null for a series of another kind, so only pies have their labels
            // rewritten.
            if (auto* pie = qobject_cast<QPieSeries*>(series)) {
                const QList<QPieSlice*> slices = pie->slices();
                for (qsizetype i = 0; i < slices.size(); ++i) {
                    const auto row = static_cast<size_t>(i);
                    // Slices, categories and labels are matched by position. A slice without an
                    // entry in both lists keeps the label it came with: with three slices and two
                    // labels, the third is left alone.
                    if (row < labels.size() && row < spec.categories.size()) {
                        slices[i]->setLabel(qtText(spec.categories[row] + " " + labels[row]));
                    }
                }
            }
        }
        // The current chart has to be fetched before setChart() replaces it, as the view no longer
        // points to it afterwards. On the first pass it is the empty chart that QChartView creates
        // for itself. release() hands the new chart to the view, so the unique_ptr does not delete
        // it as well.
        QChart* old = m_charts[p]->chart();
        m_charts[p]->setChart(chart.release());
        delete old;  // a chart view gives up the chart it is handed a new one for
    }
}

// Repaints the whole dashboard from the model. It can run any number of times, since it reuses the
// widgets and replaces only grid items and charts.
void DashboardView::refresh() {
    for (size_t p = 0; p < m_panels.size(); ++p) {
        const auto panel = static_cast<DashboardPanel>(p);
        m_panels[p]->setVisible(m_model.visible(panel));
        // Called for hidden panels too, so a panel's graph is already current when the panel
        // appears.
        showGraph(panel);
    }
    static constexpr std::array<TotalsPeriod, 3> kPeriods{TotalsPeriod::Today, TotalsPeriod::Mtd,
                                                          TotalsPeriod::Ytd};
    static constexpr std::array<TotalsColumn, 4> kColumns{
        TotalsColumn::Sales, TotalsColumn::Orders, TotalsColumn::Average, TotalsColumn::Profit};
    for (size_t r = 0; r < kPeriods.size(); ++r) {
        for (size_t c = 0; c < kColumns.size(); ++c) {
            platform::showText(*m_totals[r][c], m_model.totalsText(kPeriods[r], kColumns[c]));
        }
    }
    const auto& persons = m_model.salesPersons();
    // Sets the size before filling, because setCell() needs existing rows. Fewer people than last
    // time drops the surplus rows, and an empty list clears the grid.
    m_persons->setRowCount(static_cast<int>(persons.size()));
    for (size_t i = 0; i < persons.size(); ++i) {
        const SalesPersonLine& line = persons[i];
        const int row = static_cast<int>(i);
        setCell(*m_persons, row, 0, qtText(line.salesname), false);
        setCell(*m_persons, row, 1, QString::number(line.noordsmtd), true);
        setCell(*m_persons, row, 2, trimmed(pictureText(line.mtd_sales, "$,$$$,$$$")), true);
        setCell(*m_persons, row, 3, QString::number(line.noordstdy), true);
        setCell(*m_persons, row, 4, trimmed(pictureText(line.tdy_sales, "$$$,$$$")), true);
    }
    const auto& keys = m_model.sourceKeys();
    m_keys->setRowCount(static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        const int row = static_cast<int>(i);
        setCell(*m_keys, row, 0, qtText(keys[i].advert), false);
        setCell(*m_keys, row, 1, qtText(keys[i].addesc), false);
        setCell(*m_keys, row, 2, QString::number(keys[i].total_qty), true);
        setCell(*m_keys, row, 3, trimmed(pictureText(keys[i].total_sale, "$$$,$$$")), true);
    }
    // Each refresh makes the first source key the current cell again; an empty grid has no cell to
    // select.
    if (!keys.empty()) {
        m_keys->setCurrentCell(0, 0);
    }
    // Set quietly because this box's toggled handler passes the value on to the model.
    platform::setCheckedQuietly(*m_noCodes, m_model.flags().inc_ncodes);
    m_pendingCount->setText(trimmed(m_model.pendingCountText()));
    platform::showText(*m_pendingTotal, m_model.pendingTotalText());
}

// The captions come from dashboardOrderColumns(), while refresh() takes its columns from the
// model's fields(), so both must list the same columns in the same order.
DashboardOrdersDetailsView::DashboardOrdersDetailsView(DashboardOrdersDetails& model,
                                                       QWidget* parent)
    : FormView(model, parent), m_grid(model) {
    setWindowTitle(qtText(DashboardOrdersDetails::kHeading));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qtText(DashboardOrdersDetails::kHeading), this);
    heading->setObjectName("lblHeading");
    layout->addWidget(heading);
    QStringList captions;
    for (const core::TableGridColumn& column : dashboardOrderColumns()) {
        captions << qtText(column.caption);
    }
    m_table = platform::gridWidget(this, "grdOrders", captions, true);
    layout->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* print = platform::iconButton(this, QStringLiteral("cmdPrint"),
                                              QStyle::SP_FileDialogDetailedView,
                                              QStringLiteral("Print"));
    connectCommand(print, [this] { m_grid.print(); });
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    connectCommand(exit, [this] { m_grid.exit(); });
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    resize(1000, 480);

    // The grid edits are wired up before the first fill, so m_refreshing has to be raised whenever
    // code rather than the user changes cells.
    core::connectCellEdits(*this, *m_table, m_grid, m_refreshing);
    refresh();
}

// Fills the grid with the flag raised, and lowers it only when the last cell is in place, so the
// fill is not taken for user edits. Each field gets an editable column, and the callback reads
// cell texts from the model by row and column.
void DashboardOrdersDetailsView::refresh() {
    m_refreshing = true;
    std::vector<platform::GridColumn> columns(m_grid.fields().size(),
                                              platform::GridColumn{.editable = true});
    platform::fillGrid(
        *m_table, static_cast<int>(m_grid.rowCount()), columns,
        [this](size_t row, size_t column) { return m_grid.cell(row, column); }, -1);
    m_refreshing = false;
}

void registerDashboardViews(platform::QtScreens& screens) {
    screens.addView<Dashboard, DashboardView>();
    // The preferences need no view class of their own: the shared table grid view shows them.
    screens.addView<DashboardPreferences, core::TableGridView>();
    screens.addView<DashboardOrdersDetails, DashboardOrdersDetailsView>();
}

}  // namespace quorvane::reports::operations

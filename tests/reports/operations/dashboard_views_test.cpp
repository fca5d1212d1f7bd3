/*
 * Checks that the dashboard window and the order details grid show what their models hold and pass
 * the user's changes back. The model is opened first and the view is built on it; the widgets are
 * then found by object name and read or changed directly, with no window shown. Ticks are called
 * by hand, so no case waits for the timer.
 */
#include "reports/operations/ui/dashboard_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "core/session.h"
#include "platform/report/qt/chart_view.h"
#include "reports/operations/dashboard_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using reports::operations::Dashboard;
using reports::operations::DashboardOrdersDetails;
using reports::operations::DashboardOrdersDetailsView;
using reports::operations::DashboardPanel;
using reports::operations::DashboardView;

// Bases are constructed in the order listed, so the Qt side is in place before the fixture and
// goes away after it.
class DashboardViewsTest : public QtTestApplication, public DashboardTest {};

TEST_P(DashboardViewsTest, PanelsFollowTheirFlagsAndAGraphDrawsToPng) {
    // Stored before the board opens: the row is made with every flag on, then these three are
    // switched off.
    setStoredFlags({{"inc_s_advt", false}, {"inc_items", false}, {"sales_gph", false}});
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();
    // Declared after the board it works on, so it is destroyed first.
    DashboardView view(board);

    EXPECT_EQ(view.windowTitle(), QString());
    EXPECT_EQ(child<QLabel>(view, "lblHeading").text(), QStringLiteral("Dashboard"));
    EXPECT_TRUE(view.timer()->isActive());
    EXPECT_EQ(view.timer()->interval(), 20000);
    // isHidden() tells whether a widget itself was hidden; isVisible() would be false throughout,
    // as the window is never shown.
    EXPECT_FALSE(view.panel(DashboardPanel::Totals)->isHidden());
    EXPECT_FALSE(view.panel(DashboardPanel::SalesPerson)->isHidden());
    EXPECT_FALSE(view.panel(DashboardPanel::Pending)->isHidden());
    EXPECT_TRUE(view.panel(DashboardPanel::SourceKey)->isHidden());
    EXPECT_TRUE(view.panel(DashboardPanel::Items)->isHidden());
    // sales_gph takes away the chart alone; its panel stays.
    EXPECT_TRUE(child<QChartView>(view, "chtTotals").isHidden());
    EXPECT_FALSE(child<QCheckBox>(view, "chkSalesGraph").isChecked());
    EXPECT_EQ(child<QLineEdit>(view, "txtTodaySales").text(), QStringLiteral("    $96"));
    EXPECT_EQ(child<QPushButton>(view, "txtPendingCount").text(), QStringLiteral("3"));
    QTableWidget& persons = child<QTableWidget>(view, "grdSalesPerson");
    ASSERT_EQ(persons.rowCount(), 2);
    EXPECT_EQ(persons.item(0, 0)->text(), QStringLiteral("Abby Cole"));
    EXPECT_EQ(persons.item(0, 4)->text(), QStringLiteral("$60"));

    // Ticking Show Graph writes the flag at once and shows the graph.
    child<QCheckBox>(view, "chkSalesGraph").setChecked(true);
    EXPECT_FALSE(child<QChartView>(view, "chtTotals").isHidden());
    EXPECT_EQ(boxRows("dashboard_cfg", {"sales_gph"}), std::vector<std::string>{"T"});

    // The salesperson pie, its slices labelled with their values, drawn to a PNG.
    QChartView& pie = child<QChartView>(view, "chtSalesPerson");
    ASSERT_FALSE(pie.isHidden());
    const std::string png = (std::filesystem::path(s.dataSet.tempdir) / "dashboard_pie.png").string();
    std::string error;
    ASSERT_TRUE(platform::writeChartPng(board.graph(DashboardPanel::SalesPerson), png,
                                        QSize(640, 420), error))
        << error;
    std::ifstream in(png, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 2000u);
    QStringList labels;
    for (QAbstractSeries* series : pie.chart()->series()) {
        for (QPieSlice* slice : qobject_cast<QPieSeries*>(series)->slices()) {
            labels << slice->label();
        }
    }
    // Each label is the category followed by the pie value label, today's sales in whole dollars.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("ABC ($60)"), QStringLiteral("ABE ($30)")}));

    // Another user switches the source keys on: the next tick shows them.
    setStoredFlags({{"inc_s_advt", true}});
    view.tick();
    EXPECT_FALSE(view.panel(DashboardPanel::SourceKey)->isHidden());
    // SPR, FALL and NOC; inc_ncodes is still on, so NOC is included.
    EXPECT_EQ(child<QTableWidget>(view, "grdSourceKey").rowCount(), 3);
}

// Edits travel from the grid cell to the details model and its work table, and must stop there.
TEST_P(DashboardViewsTest, TheOrderDetailsGridWritesNothingToOrders) {
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();
    // The details are built from the session alone, so the table that open() filled is selected
    // first.
    s.select("Pending_orders");
    DashboardOrdersDetails details(s);
    DashboardOrdersDetailsView view(details);
    QTableWidget& grid = child<QTableWidget>(view, "grdOrders");
    ASSERT_EQ(grid.columnCount(), 19);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Customer Number"));
    EXPECT_EQ(grid.horizontalHeaderItem(12)->text(), QStringLiteral("Holdreason"));
    EXPECT_EQ(grid.horizontalHeaderItem(18)->text(), QStringLiteral("B/O Released?"));
    // Two of the three pending orders: 120 belongs to customer 9, who has no row.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 3)->text(), QStringLiteral("92"));
    EXPECT_EQ(grid.item(0, 12)->text(), QStringLiteral("Awaiting approval"));

    // Changing an item's text makes the table widget signal the change, as typing would, and the
    // view hands it to the model.
    grid.item(0, 5)->setText(QStringLiteral("99.99"));
    grid.item(0, 12)->setText(QStringLiteral("typed"));
    EXPECT_EQ(details.cell(0, 5), "99.99");
    EXPECT_EQ(details.cell(0, 12), "typed");
    // Index 2 is order 92, the one shown in grid row 0.
    EXPECT_EQ(boxRows("orders", {"ordernum", "odr_total", "holdreason"})[2],
              "92|13.00|Awaiting approval");
}

// Runs both cases for the engines.
QUORVANE_INSTANTIATE_ENGINES(DashboardViewsTest);

}  // namespace
}  // namespace quorvane::testing

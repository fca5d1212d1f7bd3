// The accounting export keyed on Qt off screen: the process list, the batch screen, the
// pick list and the export, from the Import / Export panel's module.

#include <string>
#include <vector>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "exports/exports_modules.h"
#include "exports/quickbooks_fixture.h"
#include "exports/ui/exports_views.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class ExportOrdersViewsTest : public QtTestApplication, public QuickBooksExportTest {
protected:
    void SetUp() override {
        QuickBooksExportTest::SetUp();
        exports::registerExportsViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// Emits the list's signal directly instead of imitating two mouse clicks, so no event timing is
// involved. The ASSERT returns from this helper only; the calling step carries on.
void doubleClick(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr);
    emit list.itemDoubleClicked(item);
}

TEST_P(ExportOrdersViewsTest, BatchScreenPickListAndExport) {
    SessionRig& rig = newDataSetSession();
    // The session is made here and not by begin(), so the fixture is pointed at this rig for
    // helpers such as ui() that the steps use.
    m_rig = &rig;
    rig.context->setScreens(&m_screens);
    exports::registerExportsModules(rig.session->modules);
    FormSteps steps(m_screens);
    std::vector<std::string> shown;
    // The three steps run nested. The double click below opens the batch screen, and its export
    // button opens the pick list, so the code after each click runs once the inner form has
    // closed.
    steps["export_orders_programs"] = [&](platform::FormView& view) {
        shown.push_back("programs");
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Order Export Process");
        auto& list = child<QListWidget>(view, "lstProcesses");
        ASSERT_EQ(list.count(), 1);
        doubleClick(list, 0);
        // The line is refreshed after the export: the 4 orders of the fixture's process plus the
        // one exported here make 5.
        EXPECT_TRUE(list.item(0)->text().toStdString().find("         5 $      125.00") !=
                    std::string::npos)
            << list.item(0)->text().toStdString();
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["export_orders_batches"] = [&](platform::FormView& view) {
        shown.push_back("batches");
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Orders");
        // Exporting all takes the date range out of play, so both orders reach the pick list.
        QTest::mouseClick(&child<QRadioButton>(view, "optExportAll"), Qt::LeftButton);
        // The answer is queued before the click because the whole export, with its pick list and
        // question, runs inside that click.
        ui().expectYesNo("Selected orders exported to:", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExportOrders"), Qt::LeftButton);
        EXPECT_EQ(child<QListWidget>(view, "lstBatches").count(), 1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["orders_to_be_exported"] = [&](platform::FormView& view) {
        shown.push_back("pick");
        auto& list = child<QListWidget>(view, "lstOrders");
        ASSERT_EQ(list.count(), 2);
        doubleClick(list, 0);  // 1003 stays behind
        // The double click turns Yes into No. The blank after No keeps the flag three characters
        // wide, like Yes.
        EXPECT_TRUE(list.item(0)->text().endsWith(QStringLiteral(" No ")));
        EXPECT_EQ(child<QPushButton>(view, "cmdExport").text().toStdString(), "Export");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "export_orders_programs"));
    // The order of the names proves the nesting, and that each form opened exactly once.
    EXPECT_EQ(shown, (std::vector<std::string>{"programs", "batches", "pick"}));
    // The batch holds one order, and its first order is 1001, since 1003 was taken out in the pick
    // list.
    EXPECT_EQ(boxRows("export_orders_batches", {"exported", "first_odr"}),
              std::vector<std::string>{"1|1001"});
    // The order left behind carries no export stamp: its fields are empty and its flag is F, so it
    // can still be picked up by a later run.
    EXPECT_EQ(stamps()[2], "1003|||F");
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

TEST_P(ExportOrdersViewsTest, BrowseOpensTheProcessGridForTheSupportLoginInDebug) {
    SessionRig& rig = newDataSetSession();
    m_rig = &rig;
    rig.context->setScreens(&m_screens);
    // Both values are needed for the browse button, and they are set before the module builds the
    // process list.
    rig.session->login.lastid = "QX";
    rig.session->login.debugmode = true;
    exports::registerExportsModules(rig.session->modules);
    FormSteps steps(m_screens);
    bool gridShown = false;
    steps["export_orders_programs"] = [&](platform::FormView& view) {
        auto& browse = child<QPushButton>(view, "cmdBrowse");
        // isVisibleTo asks whether the button would show within its form, so the answer does not
        // depend on the form itself being on screen.
        EXPECT_TRUE(browse.isVisibleTo(&view));
        EXPECT_TRUE(browse.isEnabled());
        QTest::mouseClick(&browse, Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["export_orders_programs_browse"] = [&](platform::FormView& view) {
        gridShown = true;
        auto& grid = child<QTableWidget>(view, "grdTable");
        // Only the fixture's process is in the table, and the grid adds no empty line of its own.
        EXPECT_EQ(grid.rowCount(), 1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "export_orders_programs"));
    // Shows that the click on Browse really opened the grid; its step would otherwise be skipped
    // without a trace.
    EXPECT_TRUE(gridShown);
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ExportOrdersViewsTest);

}  // namespace
}  // namespace quorvane::testing

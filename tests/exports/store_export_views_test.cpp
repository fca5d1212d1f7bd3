// The store-to-main-site export keyed on Qt off screen, both engines: from the Import /
// Export panel's module the batch list, its settings, a new batch through the pick screen
// (filter boxes, comments) and the selection screen to the export, today's exceptions, and
// the new batch opened again as an existing one.

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "exports/exports_modules.h"
#include "exports/store_export_fixture.h"
#include "exports/ui/exports_views.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// QtTestApplication stands first among the bases, so it is constructed before the store fixture
// and before m_screens and destroyed after both. Keep that order, since Qt widgets need an
// application object for as long as they live.
class StoreExportViewsTest : public QtTestApplication, public StoreExportTest {
protected:
    void SetUp() override {
        StoreExportTest::SetUp();
        exports::registerExportsViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// The click is sent as mouse events, so the button's slot and whatever screens it opens have
// finished when this returns. The handlers below rely on that when they check a grid right after a
// click.
void click(QWidget& form, const char* name) {
    QTest::mouseClick(&child<QAbstractButton>(form, name), Qt::LeftButton);
}

/// The first column of every row of a grid.
std::vector<std::string> firstColumn(QTableWidget& grid) {
    // Every row must have an item in column 0, because QTableWidget::item returns null for a cell
    // that was never set and the result is dereferenced.
    std::vector<std::string> out;
    for (int row = 0; row < grid.rowCount(); ++row) {
        out.push_back(grid.item(row, 0)->text().toStdString());
    }
    return out;
}

// Without a match the result equals the row count, which is one past the last valid row.
int rowOf(QTableWidget& grid, const std::string& first) {
    const std::vector<std::string> rows = firstColumn(grid);
    return static_cast<int>(std::find(rows.begin(), rows.end(), first) - rows.begin());
}

// The screens nest: the batch list opens the settings, then the pick screen, which opens the
// comments and the selection, and the selection leads to the exceptions. Each handler runs while
// the ones that opened it are still waiting in a click, so all of them must be in place before the
// module runs.
TEST_P(StoreExportViewsTest, BatchListPickSelectionAndExport) {
    SessionRig& rig = newDataSetSession();
    m_rig = &rig;
    readySession(*rig.session);
    rig.context->setScreens(&m_screens);
    exports::registerExportsModules(rig.session->modules);
    FormSteps steps(m_screens);
    std::vector<std::string> shown;
    int batchesShown = 0;
    int picksShown = 0;
    steps["exp2dvp_batches"] = [&](platform::FormView& view) {
        shown.push_back("batches");
        ++batchesShown;
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Orders for Fulfillment");
        auto& grid = child<QTableWidget>(view, "grdBatches");
        EXPECT_EQ(grid.horizontalHeaderItem(1)->text().toStdString(), "Batch\nDate");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Last 10 days");
        EXPECT_EQ(grid.rowCount(), 0);
        click(view, "cmdSettings");
        // The whole new batch runs inside this click, from the pick screen to the exceptions,
        // which is why the grid has its row on the next line.
        click(view, "cmdNewBatch");
        // A failed ASSERT leaves only this handler, not the test; it keeps the item calls below
        // from dereferencing a missing row.
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "COMPLETED");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "1");
        // The signal is emitted directly because which mouse or key action activates a cell
        // depends on the platform's style.
        emit grid.cellActivated(0, 0);  // the batch again, as an existing one
        click(view, "cmdExit");
    };
    steps["exp2dvp_settings"] = [&](platform::FormView& view) {
        shown.push_back("settings");
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Orders to DVP - Settings");
        click(view, "chkExp_fulfil");
        // Ticking the fulfilment box forces the "not complete" box on and locks it, while the
        // third box becomes available.
        EXPECT_TRUE(child<QCheckBox>(view, "chkNot_compl").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkNot_compl").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkRmvccfmexp").isEnabled());
        // The answer has to be queued before the click, as the question comes up during it. The
        // answer No leaves the changed box unsaved, so the export below runs on the fixture's
        // settings.
        ui().expectYesNo(" Save Changes? ", false);
        click(view, "cmdExit");
    };
    steps["exp2dvp_pick"] = [&](platform::FormView& view) {
        ++picksShown;
        auto& grid = child<QTableWidget>(view, "grdOrders");
        // One form serves both a new and an existing batch, so the count of openings tells the two
        // visits apart.
        if (picksShown == 2) {
            shown.push_back("old pick");
            EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                      "Orders Previously Exported (Marked with Batch #)");
            EXPECT_TRUE(child<QCheckBox>(view, "chkShowAll").isChecked());
            EXPECT_FALSE(child<QCheckBox>(view, "chkMarkAsShipped").isEnabled());
            EXPECT_EQ(firstColumn(grid), std::vector<std::string>{"3001"});
            // Only 3001 went out with the new batch, and as an exported order it disappears once
            // the "show all" box is cleared.
            click(view, "chkShowAll");
            EXPECT_EQ(grid.rowCount(), 0);
            click(view, "cmdExit");
            return;
        }
        shown.push_back("pick");
        EXPECT_EQ(view.windowTitle().toStdString(), "Orders Available for Export");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "New Orders: NOT Previously Exported (No Batch #)");
        EXPECT_EQ(firstColumn(grid), (std::vector<std::string>{"3001", "3002", "3003"}));
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "3");
        EXPECT_EQ(grid.item(0, 7)->text().toStdString(), "Yes");
        // Both filter boxes are changed before the list is checked. The expected order puts 3004
        // ahead of 3003, so the rows are not sorted by order number.
        click(view, "chkShowAll");
        click(view, "chkHideNotFit");
        // 3004 has no lines: shown now, though it never goes; 3005 belongs to a batch.
        EXPECT_EQ(firstColumn(grid), (std::vector<std::string>{"3001", "3002", "3004", "3003"}));
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "4");
        EXPECT_EQ(child<QLineEdit>(view, "txtExportDir").text().toStdString(),
                  m_folder.path().string());
        // Row 0 is 3001, and its comments open and close before the export starts.
        emit grid.cellActivated(0, 0);
        click(view, "cmdExport");
    };
    steps["exp2dvp_export_comments"] = [&](platform::FormView& view) {
        shown.push_back("comments");
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Orders to DVP - Comments");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtExpCmts").toPlainText().toStdString(),
                  "This order fits the export criteria.  This order will be exported.");
        click(view, "cmdExit");
    };
    steps["exp2dvp_orders_to_export"] = [&](platform::FormView& view) {
        shown.push_back("selection");
        EXPECT_EQ(view.windowTitle().toStdString(), "List of Orders Ready for Export");
        auto& grid = child<QTableWidget>(view, "grdOrders");
        EXPECT_EQ(grid.horizontalHeaderItem(7)->text().toStdString(), "Use?");
        auto& count = child<QLineEdit>(view, "txtSelectedCount");
        // Two orders qualify, 3001 and 3002: 3003 fails on its ship-to customer and 3004 has no
        // lines.
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 2 of 2");
        // Activating a row flips its "Use?" value. The row is looked up by order number so that
        // the test does not depend on the grid's sorting.
        emit grid.cellActivated(rowOf(grid, "3002"), 0);
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 1 of 2");
        EXPECT_EQ(grid.item(rowOf(grid, "3002"), 7)->text().toStdString(), "No");
        // The answer Yes is what brings up the exceptions screen after this one.
        ui().expectYesNo("View today's exception orders?", true);
        click(view, "cmdContinue");
    };
    steps["exp2dvp_exceptions"] = [&](platform::FormView& view) {
        shown.push_back("exceptions");
        auto& grid = child<QTableWidget>(view, "grdExceptions");
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "3003");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(),
                  "Ship-To Cust # 99 was not found in the CUST table.");
        click(view, "cmdExit");
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "exp2dvp_batches"));
    // The list proves the order of the screens and also that none came up an extra time; only the
    // pick form appears twice.
    EXPECT_EQ(shown, (std::vector<std::string>{"batches", "settings", "pick", "comments",
                                               "selection", "exceptions", "old pick"}));
    // Only the exported order takes the new batch number 1. The unticked 3002 stays at 0, and 3005
    // keeps its earlier batch 70.
    EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
              (std::vector<std::string>{"3001|1", "3002|0", "3003|0", "3004|0", "3005|70"}));
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "Export_Orders_BN_1.DBF"));
    // The figures add up as 2 available = 1 exported + 1 un-selected; 3003 and 3004 are not
    // counted as available.
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              std::vector<std::string>{"Export completed.\r\r# of Orders Available to Export:  "
                                       "2\r\r# of Orders Exported:  1\r# of Orders NOT Exported "
                                       "(Un-selected):  1"});
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // An empty list shows that both queued questions were really asked.
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(StoreExportViewsTest);

}  // namespace
}  // namespace quorvane::testing

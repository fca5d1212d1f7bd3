// The shipped-orders screens keyed on Qt off screen: the history's range list and sorts, a
// new batch picked and exported, then the old batch opened from the history and printed.

#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "exports/exports_modules.h"
#include "exports/shipped_orders_fixture.h"
#include "exports/ui/exports_views.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// Repeats the export and reprint path through real Qt widgets, found by object name and driven
// with clicks and signals. Modules open forms on m_screens, and each form runs the step stored
// under its name. The history step opens the pick form twice, first for a new batch and then for
// the exported one, so the pick step runs nested inside it and tells the visits apart by a
// counter. Views, screens, modules and steps must all be in place before the history module runs.
class ShippedOrdersViewsTest : public QtTestApplication, public ShippedOrdersTest {
protected:
    // The base SetUp is called explicitly because this override replaces it; the export views are
    // then added to the screens this fixture owns.
    void SetUp() override {
        ShippedOrdersTest::SetUp();
        exports::registerExportsViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// Reads the shown text of a label or a line edit. Callers pass only those two kinds, since the
// second cast is dereferenced directly.
std::string text(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text().toStdString();
    }
    return qobject_cast<const QLineEdit*>(&widget)->text().toStdString();
}

TEST_P(ShippedOrdersViewsTest, ANewBatchFromTheHistoryThenTheOldBatchPrinted) {
    core::Session& s = begin();
    // From here the session's forms open as Qt windows on m_screens. The steps are attached to the
    // same object.
    m_rig->context->setScreens(&m_screens);
    exports::registerExportsModules(s.modules);
    FormSteps steps(m_screens);
    int picks = 0;
    steps["export_shipped_orders_batches"] = [&](platform::FormView& view) {
        auto& range = child<QComboBox>(view, "cboDateRange");
        ASSERT_EQ(range.count(), 16);
        EXPECT_EQ(range.currentText().toStdString(), "Last 10 days");
        EXPECT_EQ(text(child<QLineEdit>(view, "txtBegDate")), "02/24/2024");
        EXPECT_EQ(text(child<QLineEdit>(view, "txtEndDate")), "03/05/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optSortByDate").isChecked());
        auto& grid = child<QTableWidget>(view, "grdBatches");
        EXPECT_EQ(grid.rowCount(), 0);
        // The signal is emitted by hand because QComboBox sends activated only for a user's
        // choice, not when code sets the index.
        emit range.activated(0);  // "All"
        EXPECT_EQ(text(child<QLineEdit>(view, "txtBegDate")), "//");  // the mask of no date
        // The click runs the whole first pick visit before it returns, so the grid can be checked
        // for the new batch on the next line.
        QTest::mouseClick(&child<QPushButton>(view, "cmdNewBatch"), Qt::LeftButton);
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "3");
        EXPECT_EQ(grid.item(0, 4)->text().toStdString(), "110.00");
        // Activating the row opens the batch just exported, which is the second pick visit.
        emit grid.cellActivated(0, 0);
        QTest::mouseClick(&child<QRadioButton>(view, "optSortById"), Qt::LeftButton);
        EXPECT_FALSE(child<QRadioButton>(view, "optSortByDate").isChecked());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["export_shipped_orders_pick"] = [&](platform::FormView& view) {
        ++picks;
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Shipped Orders for Export");
        auto& grid = child<QTableWidget>(view, "grdOrders");
        auto& print = child<QPushButton>(view, "cmdPrintReport");
        EXPECT_EQ(text(child<QLineEdit>(view, "txtExportDir")),
                  platform::upper(m_folder.path().string()));
        // The first visit handles the new batch and returns after the export, so the old-batch
        // checks below do not run on it.
        if (picks == 1) {
            ASSERT_EQ(grid.rowCount(), 4);
            EXPECT_FALSE(print.isEnabled());
            EXPECT_TRUE(child<QPushButton>(view, "cmdAllNo").isEnabled());
            emit grid.cellClicked(3, 0);  // 2012 stays behind
            EXPECT_EQ(grid.item(3, 7)->text().toStdString(), "No");
            EXPECT_EQ(text(child<QLabel>(view, "lblCount")), "Number of Orders Selected: 3 of 4");
            ui().expectYesNo("Export selected orders?", true);
            QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
            return;
        }
        // Only the three exported orders belong to the old batch; 2012 was set to No and is
        // missing.
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_TRUE(print.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdAllYes").isEnabled());
        emit grid.cellClicked(0, 0);  // an old batch's rows stay "Yes"
        EXPECT_EQ(grid.item(0, 7)->text().toStdString(), "Yes");
        ui().expectYesNo("Print report of the selected orders?", true);
        QTest::mouseClick(&print, Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "export_shipped_orders_batches"));
    // Guards against a pick form that never opened, in which case the checks inside its step would
    // have been skipped unnoticed.
    EXPECT_EQ(picks, 2);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 3u);
    EXPECT_EQ(messages(), std::vector<std::string>{"3 orders were exported."});
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ShippedOrdersViewsTest);

}  // namespace
}  // namespace quorvane::testing

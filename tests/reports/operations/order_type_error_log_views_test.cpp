// The Order Type Summary and Error Log screens on Qt, off screen, opened through their
// modules: the pick lists and their buttons, Exit's question, the error log's options.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/ui/error_log_report_views.h"
#include "reports/operations/ui/order_type_summary_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;

// Plays the user on two screens through steps that act while modules.run() has the screen open;
// messages() is compared once the run is over. openOnQt() must come before the run, because it
// registers the views and gives the context the m_screens that opens them.
class OrderTypeErrorLogViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerOrderTypeViews(m_screens);
        reports::operations::registerErrorLogViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    platform::QtScreens m_screens;
};

TEST_P(OrderTypeErrorLogViewsTest, TheOrderTypeListsKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["ordrtype"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(),
                  "Order Type Summary By Source Key and Order Date");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        auto& available = child<QListWidget>(view, "lstAllitems");
        auto& chosen = child<QListWidget>(view, "lstUseditem");
        // A fatal check, since the row numbers below rely on these three lines: row 1 is PRO1.
        ASSERT_EQ(available.count(), 3);  // KEY1, PRO1 and WHO1, whatever their kind
        EXPECT_TRUE(child<QPushButton>(view, "cmdAdd").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdRemove").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        available.setCurrentRow(1);
        child<QPushButton>(view, "cmdAdd").click();
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_TRUE(chosen.item(0)->text().startsWith(QStringLiteral("PRO1 ")));
        EXPECT_TRUE(child<QPushButton>(view, "cmdRemove").isEnabled());
        // One key added is enough for Remove but not for Remove All, which comes on when the match
        // below brings a second.
        EXPECT_FALSE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        // Typed in lower case, matched in upper case.
        child<QLineEdit>(view, "txtMatch").setText(QStringLiteral("k"));
        // setText() does not emit textEdited(), which Qt sends for typing, so the test emits it to
        // reach the code that puts the text in upper case.
        emit child<QLineEdit>(view, "txtMatch").textEdited(QStringLiteral("k"));
        EXPECT_EQ(child<QLineEdit>(view, "txtMatch").text().toStdString(), "K");
        // K takes KEY1 and leaves WHO1, so two keys are now chosen and one is still available.
        child<QPushButton>(view, "cmdMatch").click();
        EXPECT_EQ(chosen.count(), 2);
        EXPECT_EQ(available.count(), 1);
        EXPECT_TRUE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        // Stands for a double click or Enter on a chosen line, which sends that key back to the
        // available list.
        emit chosen.itemActivated(chosen.item(0));
        EXPECT_EQ(chosen.count(), 1);
        child<QPushButton>(view, "cmdRemoveAll").click();
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(available.count(), 3);
        view.reject();  // no close box: the screen stays
        // Each answer is queued before its click, because the question comes up inside click(). No
        // keeps the screen open, which is why the second click still has a screen to work on.
        ui().expectYesNo("Exit?", false);
        child<QPushButton>(view, "cmdExit").click();
        ui().expectYesNo("Exit?", true);
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "ordrtype"));
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(OrderTypeErrorLogViewsTest, TheErrorLogOptionsKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["error_log_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Error Log Report");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        EXPECT_TRUE(child<QRadioButton>(view, "optSort2").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optSummary").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkFatalOnly").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkHideZero").isChecked());
        // isVisibleTo() tells whether the box itself is hidden, whatever the state of the window;
        // isVisible() would also be false while the window is not shown.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        child<QRadioButton>(view, "optSort1").click();
        EXPECT_TRUE(child<QRadioButton>(view, "optSort1").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optSort2").isChecked());
        child<QCheckBox>(view, "chkFatalOnly").click();
        child<QPushButton>(view, "cmdPreview").click();  // the log is empty
        child<QPushButton>(view, "cmdExit").click();
    };
    // As the step is stored in lower case, this run also shows that the case of a module's name
    // does not matter.
    ASSERT_TRUE(s.modules.run(s, "Error_Log_Report"));
    EXPECT_EQ(messages(), Rows{"There are no error records for this report."});
    finish();
}

// TEST_P bodies run only through an instantiation; without this line GoogleTest has no parameters
// to run them with.
QUORVANE_INSTANTIATE_ENGINES(OrderTypeErrorLogViewsTest);

}  // namespace
}  // namespace quorvane::testing

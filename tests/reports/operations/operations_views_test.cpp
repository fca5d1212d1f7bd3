// The operations report screens on Qt, off screen: SoundScan, Items Sold Month-to-Month and
// Month End opened through their modules, their controls bound to the screen models.
#include "reports/operations/ui/operations_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "reports/operations/operations_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;

// Adds a Qt application and a set of screens to the shared operations data, so that the forms can
// be clicked without a display.
class OperationsViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    // The session is opened first, because the context that receives the screens belongs to the
    // rig behind it. Tests must script their forms on the same m_screens.
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerOperationsViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // The context is given this object's address, so it is kept in the fixture rather than in
    // openOnQt().
    platform::QtScreens m_screens;
};

TEST_P(OperationsViewsTest, TheMonthEndScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    // The script is stored under the form's lower-case name and runs once the module below opens
    // the form, although that module is run as "rpMthEnd".
    steps["rpmthend"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Month End Reports");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        // isVisibleTo() asks whether the box would show if the form were shown, so the answer does
        // not depend on the form being on a display.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        for (const char* box : {"chkCalChecks", "chkCalCreditCards", "chkOutCalChecks",
                                "chkOutCalCreditCards", "chkConsolidated", "chkIncome"}) {
            // The name of the box is added to the message, because a failure inside the loop would
            // not tell which one it was.
            EXPECT_TRUE(child<QCheckBox>(view, box).isChecked()) << box;
        }
        EXPECT_EQ(child<QCheckBox>(view, "chkCalChecks").text().toStdString(),
                  "California Check Orders Report");
        EXPECT_TRUE(child<QRadioButton>(view, "optSourceType4").isChecked());
        // Selecting keys is disabled while the fourth source type, the initial choice, is active.
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        child<QRadioButton>(view, "optSourceType2").click();
        EXPECT_TRUE(child<QRadioButton>(view, "optSourceType2").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optSourceType4").isChecked());
        child<QCheckBox>(view, "chkIncome").click();
        EXPECT_FALSE(child<QCheckBox>(view, "chkIncome").isChecked());
        // No order of the data set is settled: nothing to report.
        child<QPushButton>(view, "cmdPreview").click();
        view.reject();  // no close box: the screen stays
        // The form has survived reject(), so this click is what ends the module run.
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "rpMthEnd"));
    // The message is checked after the run, though the preview inside the script caused it. One
    // entry also shows that neither reject() nor Exit added another.
    EXPECT_EQ(messages(), Rows{"No matching records found.\nReports cancelled."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

TEST_P(OperationsViewsTest, SoundScanAndItemsSoldScreensOpen) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["soundscan_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "SoundScan Report");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The folder cannot be typed into the box, so it is still empty when the export is clicked
        // below.
        EXPECT_TRUE(child<QLineEdit>(view, "txtExportFolder").isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(view, "txtExportFolder").text().isEmpty());
        EXPECT_FALSE(child<QPushButton>(view, "cmdPreview").isVisibleTo(&view));
        EXPECT_TRUE(child<QPushButton>(view, "cmdExport").isVisibleTo(&view));
        // No folder: the export is refused.
        child<QPushButton>(view, "cmdExport").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // Both scripts are stored before either module runs; the form's name decides which one is
    // used.
    steps["items_sold_analysis"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Items Sold Month-to-Month Analysis");
        auto& start = child<QComboBox>(view, "cboStartMonth");
        EXPECT_EQ(start.count(), 12);
        // The start month and the stop year come from the fixture's today, 03/05/2024.
        EXPECT_EQ(start.currentText().toStdString(), "MAR");
        EXPECT_EQ(child<QSpinBox>(view, "spnStopYear").value(), 2024);
        EXPECT_TRUE(child<QCheckBox>(view, "chkAllSkus").isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectSkus").isEnabled());
        // A start month after the stop month finds nothing.
        child<QSpinBox>(view, "spnStartYear").setValue(2025);
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "SoundScan_Report"));
    ASSERT_TRUE(s.modules.run(s, "Items_Sold_Analysis"));
    // Messages collect over both runs in the order in which they appeared. The outer parentheses
    // keep the macro from splitting the list at its comma.
    EXPECT_EQ(messages(),
              (Rows{"Please select an export directory.", "No data was found for this report."}));
}

// Creates the runs of the suite over the store engines; without it the TEST_P bodies would not be
// run.
QUORVANE_INSTANTIATE_ENGINES(OperationsViewsTest);

}  // namespace
}  // namespace quorvane::testing

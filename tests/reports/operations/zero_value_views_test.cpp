// The zero-value and returned-items screens on Qt, off screen, opened through their modules:
// captions, the criteria bound to the screen models and a run from the Preview button.
#include "reports/operations/ui/zero_value_views.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/ui/returned_items_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Rows = std::vector<std::string>;

// Joins the Qt application base to the report fixture, so real widgets can be clicked while the
// store and the recorded report requests stay those of the fixture.
class ZeroValueViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    // Stands in for open(): after opening the session it registers both groups of views and then
    // points the context at them, so a module run opens Qt forms.
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerZeroValueViews(m_screens);
        reports::operations::registerReturnedItemsViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // The context holds this object's address, so it is a member that lasts for the test body and
    // not a local of openOnQt.
    platform::QtScreens m_screens;
};

// One order serves both screens, so each preview must add exactly one request to the same
// recorder: index 0 for the first run, 1 for the second.
TEST_P(ZeroValueViewsTest, TheZeroValueScreensKeyed) {
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{4001})}, {"odr_date", Value(Date(2024, 3, 1))},
               {"odr_type", Value("Z")}, {"odr_status", Value("A")},
               {"sales_id", Value("ABC")}, {"advert", Value("SPRING")},
               {"reas_type", Value(int64_t{3})}});
    // The comment carries the order's number, 4001; with it stored the first report still counts
    // one record.
    appendRow(data(), "custcmts",
              {{"custcmtnum", Value(int64_t{1})}, {"ordernum", Value(int64_t{4001})},
               {"comments", Value("Box crushed")}});
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    // Each step is stored under its screen's name before the module runs, because the clicks have
    // to happen while that run has the form open.
    steps["zerorep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Zero Value Report");
        EXPECT_NE(view.findChild<QMenuBar*>("genmenu"), nullptr);
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        EXPECT_EQ(child<QLineEdit>(view, "txtAdvert").text().toStdString(), "ALL");
        QLineEdit& salesId = child<QLineEdit>(view, "txtSalesId");
        salesId.setText("ab");
        // In Qt setText does not emit textEdited, so the signal is sent by hand to set off the
        // upper-casing that typing would cause.
        emit salesId.textEdited("ab");
        EXPECT_EQ(salesId.text().toStdString(), "AB");
        // The sales id is now "AB" and the order's is "ABC"; the one record expected below shows
        // that the letters match as a prefix.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["zreasrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Zero Value Reason Report");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Zero Value Summary Report");
        EXPECT_EQ(child<QLabel>(view, "lblSubheading").text().toStdString(), "by Reason");
        EXPECT_TRUE(child<QRadioButton>(view, "optSummaryOnly").isChecked());
        // Leaving the default choice is what the last check of this test relies on: the recorded
        // request must have summaryOnly false.
        child<QRadioButton>(view, "optShowDetails").click();
        EXPECT_FALSE(child<QRadioButton>(view, "optSummaryOnly").isChecked());
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "zerorep"));
    // An assertion that stops the test, since the next lines index the first request.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "zerorep");
    EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 1U);
    ASSERT_TRUE(s.modules.run(s, "zreasrep"));
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    EXPECT_EQ(m_rig->reports.requests()[1].layout, "zreasrep");
    EXPECT_FALSE(m_rig->reports.requests()[1].summaryOnly);
}

TEST_P(ZeroValueViewsTest, TheReturnedItemsScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["rpinvret"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Returned Items Report");
        // Without the close button the form is left through cmdExit, which is why the reject below
        // must not end it.
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        EXPECT_TRUE(child<QRadioButton>(view, "optOutputType1").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optOrderBy1").isChecked());
        child<QRadioButton>(view, "optOutputType3").click();
        child<QRadioButton>(view, "optOrderBy2").click();
        EXPECT_FALSE(child<QRadioButton>(view, "optOutputType1").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optOrderBy2").isChecked());
        // No refund today.
        child<QPushButton>(view, "cmdPreview").click();
        view.reject();  // no close box: the screen stays
        child<QPushButton>(view, "cmdExit").click();
    };
    // The module is run in mixed case while the step is keyed in lower case.
    ASSERT_TRUE(s.modules.run(s, "rpInvRet"));
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    // An empty result ends in the message alone; no request reaches the report service.
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so this line is needed for both
// tests.
QUORVANE_INSTANTIATE_ENGINES(ZeroValueViewsTest);

}  // namespace
}  // namespace quorvane::testing

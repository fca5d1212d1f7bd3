// The archive screen through Qt: its captions and the proposed cut-off, a run from the
// Archive button that fills the processing status, the history browse, and Exit.
#include "maintenance/ui/archive_views.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/session.h"
#include "maintenance/archive_fixture.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// Bases are built in the order listed, so the Qt application part exists before the archive
// fixture and m_screens, and is destroyed after them.
class ArchiveViewsTest : public QtTestApplication, public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        maintenance::registerArchiveViews(m_screens);
    }
    // The session context is given a pointer to this object, so it has to stay alive while forms
    // are run.
    platform::QtScreens m_screens;
};

TEST_P(ArchiveViewsTest, TheScreenRunsAnArchiveAndBrowsesItsHistory) {
    SessionRig& rig = session();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    maintenance::registerArchiveModule(s.modules);
    scriptRun(rig.ui, kCutoff);
    FormSteps steps(m_screens);
    // Starts at -1 so that a history form that never opened can be told from one that opened with
    // no rows.
    int historyRows = -1;
    // Runs nested inside the archive step, when cmdHistory is clicked there; done(0) closes the
    // browse so that the click can return.
    steps["archhist"] = [&](platform::FormView& view) {
        historyRows = child<QTableWidget>(view, "grdTable").rowCount();
        view.done(0);
    };
    steps["archive"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Archive Data");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Archive Data");
        auto& cutoff = child<QLineEdit>(view, "txtEnddate");
        // The run's date is March 5, 2024, day 65 of the year, so 90 days back is 25 days before
        // December 31: December 6, 2023.
        EXPECT_EQ(cutoff.text().toStdString(), "12/06/2023") << "today minus 90 days";
        cutoff.setText(QStringLiteral("06/30/2023"));
        // click() returns only after the whole run, so the fields below show what the last order
        // left behind: 1020, the seventh of seven in 2023.
        child<QPushButton>(view, "cmdArchive").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtTotalcnt").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtYear").text().toStdString(), "2023");
        EXPECT_EQ(child<QLineEdit>(view, "txtCurryrcnt").text().toStdString(), "7");
        EXPECT_EQ(child<QLineEdit>(view, "txtYearcnt").text().toStdString(), "7");
        EXPECT_EQ(child<QLineEdit>(view, "txtCurrordernum").text().toStdString(), "1020");
        EXPECT_EQ(child<QLabel>(view, "lblCancelmsg").text().toStdString(), "");
        EXPECT_TRUE(saveScreenshot(view, "archive"));
        child<QPushButton>(view, "cmdHistory").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // Nothing above has run yet: the steps are only stored, and this call opens the archive form
    // that triggers them.
    ASSERT_TRUE(s.modules.run(s, "archive"));
    EXPECT_EQ(historyRows, 1);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::MessBlue),
              std::vector<std::string>{"10 orders were successfully archived."});
    // Holds the run started from the button to the same final places as the run without a screen.
    expectFinalPlaces();
}

QUORVANE_INSTANTIATE_ENGINES(ArchiveViewsTest);

}  // namespace
}  // namespace quorvane::testing

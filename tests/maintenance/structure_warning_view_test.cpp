/*
 * Drives the structure warning screen as a real Qt view and checks its texts, its disabled path
 * field and both of its buttons. The screen is answered from inside the call under test: a
 * callback on m_screens runs when the view is shown, inspects the widgets and clicks a button, and
 * table_structures_warning then returns or throws.
 */
#include "maintenance/ui/structure_warning_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "maintenance/maintenance_fixture.h"
#include "maintenance/ui/maintenance_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class StructureWarningViewTest : public QtTestApplication, public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAllTables();
        // The views are registered with the same m_screens that the test later hands to the
        // context.
        maintenance::registerMaintenanceViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(StructureWarningViewTest, ShowsTheProgramAndContinuesOrEnds) {
    core::Session& session = MaintenanceTest::session();
    m_context->setScreens(&m_screens);
    std::string shownPath;
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Incorrect table structures found!");
        EXPECT_EQ(child<QLabel>(view, "lblWarning").text().toStdString(),
                  maintenance::StructureWarning::kWarningText);
        auto& path = child<QLineEdit>(view, "txtProgram");
        EXPECT_FALSE(path.isEnabled());
        shownPath = path.text().toStdString();
        (void)saveScreenshot(view, "table_structures_warning");
        QTest::mouseClick(&child<QPushButton>(view, "cmdContinue"), Qt::LeftButton);
    };
    EXPECT_NO_THROW(maintenance::table_structures_warning(session));
    EXPECT_EQ(shownPath, maintenance::updateProgramPath(session, ""));

    // The callback is replaced before the second call, so that Exit is clicked and the call ends
    // in core::SessionEnd instead of returning.
    m_screens.onShown = [](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_THROW(maintenance::table_structures_warning(session), core::SessionEnd);
}

QUORVANE_INSTANTIATE_ENGINES(StructureWarningViewTest);

}  // namespace
}  // namespace quorvane::testing

// The Wizard conversion's screen under the offscreen platform, opened by its module name as
// the Import / Export panel opens it: the caption, the boxes with the second always disabled,
// the texts, and both buttons with their questions; the screen stays open after a run.

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "importers/import_wizard_data.h"
#include "importers/ui/import_wizard_data_view.h"
#include "importers/wizard_fixture.h"
#include "support/qt_support.h"

namespace quorvane::importers::testing {
namespace {

using quorvane::testing::child;
using quorvane::testing::FormSteps;

// The Qt base is listed first, so it is constructed before WizardTest and the members below, and
// destroyed after them.
class WizardScreenViewTest : public quorvane::testing::QtTestApplication, public WizardTest {
protected:
    void readySession(core::Session& session) override {
        WizardTest::readySession(session);
        registerWizardViews(m_screens);
        registerWizardModules(session.modules);
        // The context is given the address of m_screens, so that member has to live as long as the
        // session uses it; m_rig must already be set here.
        m_rig->context->setScreens(&m_screens);
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it must stay declared after it: members are constructed in
    // declaration order.
    FormSteps m_steps{m_screens};
};

TEST_P(WizardScreenViewTest, TheScreenShowsItsBoxesAndRunsBothButtons) {
    core::Session& s = begin();
    // The answers are queued before the screen runs, in the order the clicks ask for them: yes to
    // the order check, no to the small sample, and std::nullopt for the file dialog, which picks
    // no file and leads to "Import aborted." further down.
    ui().expectYesNo(
        "Check for discrepancies between customer gross and total of all orders "
        "(This will automatically create orders if differences are found)?",
        true);
    ui().expectYesNo("Use small sample set for this import?", false);
    ui().expectOpenFile(std::nullopt, "Wizard Customer (All) table");
    // The checks sit in a step that runs while the module does. If the screen did not open they
    // would be skipped silently, so this flag is tested after the run.
    bool shown = false;
    m_steps["import_wizard_data"] = [&](platform::FormView& view) {
        shown = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Wizard Data ");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        const std::vector<std::pair<const char*, const char*>> boxes = {
            {"chkProducts", "Include Import of Products"},
            {"chkDuplicates", "Remove Duplicate Customers"},
            {"chkResume", "Resume Partial Import (use current IMPORT_ORDERS)"},
            {"chkMatchAll", "Match orders to entire customer list (not just this import batch)?"}};
        for (const auto& [name, caption] : boxes) {
            auto& box = child<QCheckBox>(view, name);
            EXPECT_EQ(box.text().toStdString(), caption);
            EXPECT_FALSE(box.isChecked()) << name;
            // Compared as std::string, because two const char* would be compared by address. For
            // chkDuplicates the right side is false, for the other three true.
            EXPECT_EQ(box.isEnabled(), std::string(name) != "chkDuplicates") << name;
        }
        EXPECT_EQ(child<QCheckBox>(view, "chkProducts").toolTip().toStdString(),
                  "If checked, products will be imported into the SKUS and SKUMAST tables");
        EXPECT_EQ(child<QLabel>(view, "lblText2").text().toStdString(),
                  std::string(ImportWizardData::kText2));
        auto& historical = child<QPushButton>(view, "cmdHistorical");
        EXPECT_EQ(historical.text().toStdString(), "Create Historical Orders");
        historical.click();
        // back() is the newest message, so this check has to come before the next button adds
        // another.
        EXPECT_EQ(messages().back(), "0 orders were created.");
        EXPECT_TRUE(view.isVisible());
        child<QCheckBox>(view, "chkMatchAll").click();
        auto& import = child<QPushButton>(view, "cmdImport");
        EXPECT_EQ(import.text().toStdString(), "Import");
        import.click();
        EXPECT_EQ(messages().back(), "Import aborted.");
        EXPECT_TRUE(view.isVisible());
        child<QPushButton>(view, "cmdExit").click();
    };
    EXPECT_TRUE(s.modules.run(s, std::string(kWizardModule)));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui().messages(platform::MessageKind::Unavail).empty());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(WizardScreenViewTest);

}  // namespace
}  // namespace quorvane::importers::testing

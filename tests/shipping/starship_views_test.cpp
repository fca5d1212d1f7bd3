/*
 * Runs the StarShip, manifest and field-layout modules by name and plays the user on real Qt
 * widgets. A step stored in FormSteps under a form's name is called with that form's view, clicks
 * and types there, and leaves through a button. openSession() has to come first, because it links
 * the fixture's screens to the session and registers the modules that run() looks up. What a step
 * saw is carried out through captured locals, and stored data is read back through the session or
 * the store.
 */
#include "shipping/ui/starship_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

using platform::Value;
using testing::child;

class StarShipViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The base SetUp() runs first, and the installation has to hold the maindata set before a
        // test appends rows to it or opens a session.
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
    }

    // Prepares a session for run(): the screens are attached, the shipping modules registered and
    // cfg opened from the original directory. It also fills m_rig, so a step may use that pointer
    // only after this call.
    core::Session& openSession() {
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        registerShippingModules(s.modules);
        (void)core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        m_rig = &rig;
        return s;
    }

    // The session's context receives the address of this object, so it is a fixture member and not
    // a local of openSession().
    platform::QtScreens m_screens;
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(StarShipViewsTest, TheStarShipScreensBoxesFollowEachOther) {
    core::Session& s = openSession();
    // Expectations inside a step prove nothing if the form never appears, so the flag is checked
    // after the run.
    bool shown = false;
    testing::FormSteps steps(m_screens);
    steps["ship_starship_interface"] = [&](platform::FormView& view) {
        shown = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "StarShip  Import/Export");
        auto& all = child<QCheckBox>(view, "chkExportAll");
        EXPECT_TRUE(all.isChecked());
        EXPECT_FALSE(child<QDateEdit>(view, "txtStartDate").isEnabled());
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        // Export All starts ticked with the start date disabled; this click unticks it, which must
        // enable the date.
        QTest::mouseClick(&all, Qt::LeftButton);
        EXPECT_TRUE(child<QDateEdit>(view, "txtStartDate").isEnabled());
        auto& windowBook = child<QCheckBox>(view, "chkWindowBook");
        // Ticked beforehand so that the later unchecked test means something: choosing multiple
        // data sets must both clear this box and disable it.
        windowBook.click();
        EXPECT_TRUE(windowBook.isChecked());
        child<QCheckBox>(view, "chkMultipleDataSets").click();
        EXPECT_FALSE(windowBook.isChecked());
        EXPECT_FALSE(windowBook.isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "ship_starship_interface"));
        // With no export file the export says so and does not ask.
        QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
        EXPECT_EQ(m_rig->ui.lastMessage(),
                  "You must select a valid export directory and file name first.");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Ship_Starship_interface"));
    EXPECT_TRUE(shown);
}

TEST_P(StarShipViewsTest, TheManifestFormatIsStoredWhenChosen) {
    core::Session& s = openSession();
    int showings = 0;
    testing::FormSteps steps(m_screens);
    // The same step serves both runs and branches on the count. The first showing picks Stamps and
    // presses only Exit; the second must find it chosen, which shows that no separate save is
    // needed.
    steps["shipping_manifest_interface"] = [&](platform::FormView& view) {
        ++showings;
        auto& stamps = child<QRadioButton>(view, "optStamps");
        if (showings == 1) {
            EXPECT_FALSE(stamps.isChecked());
            EXPECT_FALSE(child<QPushButton>(view, "cmdMapExport").isVisible());
            QTest::mouseClick(&stamps, Qt::LeftButton);
        } else {
            EXPECT_TRUE(stamps.isChecked());
        }
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "shipping_manifest_interface"));
    EXPECT_TRUE(s.modules.run(s, "shipping_manifest_interface"));
    EXPECT_EQ(showings, 2);
}

// The support login's Map Fields on Qt: the export side's button opens the edit window on
// the format's layout row; the list typed there is saved on Save.
TEST_P(StarShipViewsTest, MapFieldsEditsTheFormatsLayoutRow) {
    // The row's carrier, Generic, matches the format picked later with optGeneric, and its
    // expfields value is what the edit window must show at first.
    appendRow(*store().dataSet("maindata"), "Ship_files_field_layouts",
              {{"carrier", Value("Generic")}, {"expfields", Value("ordernum")}});
    core::Session& s = openSession();
    // Set before the run so that the manifest screen opens under this login; the Stamps test
    // leaves it alone and expects cmdMapExport to be hidden.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    std::vector<std::filesystem::path> opened;
    testing::FormSteps steps(m_screens);
    steps["shipping_manifest_interface"] = [&](platform::FormView& view) {
        // A reference cast throws std::bad_cast if the form's model is another type, so the opener
        // cannot be set on the wrong screen.
        auto& screen = dynamic_cast<ShipManifestScreen&>(view.model());
        // The desktop's text handler is not started from a test.
        screen.setTextFileOpener(
            [&opened](const std::filesystem::path& file) { opened.push_back(file); });
        QTest::mouseClick(&child<QRadioButton>(view, "optGeneric"), Qt::LeftButton);
        auto& map = child<QPushButton>(view, "cmdMapExport");
        ASSERT_TRUE(map.isVisible());
        QTest::mouseClick(&map, Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["ship_files_field_layouts_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLineEdit>(view, "txtCarrier").text().toStdString(), "Generic");
        EXPECT_EQ(child<QLabel>(view, "lblFields").text().toStdString(), "Export Fields");
        auto& fields = child<QPlainTextEdit>(view, "edtFields");
        EXPECT_EQ(fields.toPlainText().toStdString(), "ordernum");
        fields.setFocus();
        // Selecting everything makes the typed list replace ordernum; otherwise the old text would
        // remain in the result.
        fields.selectAll();
        QTest::keyClicks(&fields, QStringLiteral("ordernum,filler1,name"));
        EXPECT_TRUE(testing::saveScreenshot(view, "ship_files_field_layouts_edit"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "shipping_manifest_interface"));
    // Stops the test here if the opener was not called exactly once, since the next line indexes
    // the first element.
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].filename(), "export_shipping_file_format.txt");
    // Opens the table anew from the store, so the check covers what Save wrote and not what the
    // window still holds.
    auto layouts =
        store()
            .dataSet("maindata")
            ->open(*m_registry.find("Ship_files_field_layouts"), "Ship_files_field_layouts");
    layouts->goTop();
    ASSERT_FALSE(layouts->eof());
    EXPECT_EQ(platform::textOf(layouts->get("expfields")), "ordernum,filler1,name");
    // Reaching the end after one row shows that the edit changed the existing layout row and did
    // not add a second.
    layouts->skip();
    EXPECT_TRUE(layouts->eof());
}

// TEST_P bodies run only for instantiated parameters, so this line is what makes the tests above
// execute.
QUORVANE_INSTANTIATE_ENGINES(StarShipViewsTest);

}  // namespace
}  // namespace quorvane::shipping

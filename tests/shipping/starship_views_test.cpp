#include "shipping/ui/starship_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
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
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
    }

    core::Session& openSession() {
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        registerShippingModules(s.modules);
        (void)core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        m_rig = &rig;
        return s;
    }

    platform::QtScreens m_screens;
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(StarShipViewsTest, TheStarShipScreensBoxesFollowEachOther) {
    core::Session& s = openSession();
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
        QTest::mouseClick(&all, Qt::LeftButton);
        EXPECT_TRUE(child<QDateEdit>(view, "txtStartDate").isEnabled());
        auto& windowBook = child<QCheckBox>(view, "chkWindowBook");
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

QUORVANE_INSTANTIATE_ENGINES(StarShipViewsTest);

}  // namespace
}  // namespace quorvane::shipping

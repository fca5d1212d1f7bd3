/*
 * Clicks through the real Qt views of the maintenance screens, from the folder choice to the table
 * list and the delayed run. Each view is handled in the onShown callback, whose clicks open the
 * next view, so the callbacks nest and unwind in reverse as the views close. The fixture registers
 * the views and the modules before the test starts the first screen by name.
 */
#include "maintenance/ui/file_maintenance_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "maintenance/table_list_fixture.h"
#include "support/qt_support.h"

namespace quorvane::maintenance {
namespace {

using platform::Date;
using platform::DateTime;
using testing::child;

class FileMaintenanceViewsTest : public testing::QtTestApplication,
                                 public testing::TableListFixture {
protected:
    // The base set-up goes first because the lines after it use its rig and session. Both
    // registrations are needed: one lets the screens be shown as Qt views, the other lets the
    // module be run by name.
    void SetUp() override {
        TableListFixture::SetUp();
        registerFileMaintenanceViews(m_screens);
        rig().context->setScreens(&m_screens);
        registerFileMaintenance(session().modules);
    }

    // The context is given the address of this object, so it has to live as long as any screen the
    // test opens.
    platform::QtScreens m_screens;
};

TEST_P(FileMaintenanceViewsTest, TheScreensListTheTablesAndTheTimerStartsTheLaterRun) {
    std::vector<std::string> seen;
    int reopened = 0;
    // Set to true beforehand so that the hook can show that leaving the screens switches it off
    // before the data is opened again.
    session().dataSet.calldatascreen = true;
    session().hooks.openData = [&](core::Session& s) {
        EXPECT_FALSE(s.dataSet.calldatascreen) << "no data-set choice on leaving";
        ++reopened;
    };
    const DateTime start(Date(2024, 3, 6), 5, 0, 0);
    m_screens.onShown = [&](platform::FormView& view) {
        const std::string name = view.objectName().toStdString();
        seen.push_back(name);
        if (name == "filemtdr") {
            EXPECT_EQ(child<QLineEdit>(view, "txtSelectedDirectory").text().toStdString(),
                      session().dataSet.datadir);
            child<QPushButton>(view, "cmdContinue").click();
        } else if (name == "filemt") {
            auto& tables = child<QListWidget>(view, "lstTables");
            ASSERT_GT(tables.count(), 10);
            EXPECT_TRUE(tables.item(0)->text().endsWith(QStringLiteral("   PACK")));
            child<QPushButton>(view, "cmdNothing").click();
            EXPECT_FALSE(tables.item(0)->text().contains(QStringLiteral("PACK")));
            ui().expectYesNo("reindex / pack the files at midnight", true);
            // This click does not return until the delayed run is over: the "delay" branch below
            // is entered inside it, and the completion message is checked afterwards.
            child<QPushButton>(view, "cmdLater").click();
            EXPECT_EQ(ui().lastMessage(), kRunCompleteText);
            child<QPushButton>(view, "cmdExit").click();
        } else if (name == "delay") {
            EXPECT_EQ(child<QLabel>(view, "lblStartTime").text().toStdString(), "5");
            EXPECT_EQ(child<QLabel>(view, "lblCurrentDate").text().toStdString(), "20240305");
            auto& delay = dynamic_cast<FileMaintenanceDelayView&>(view);
            EXPECT_TRUE(delay.timer()->isActive());
            EXPECT_EQ(delay.timer()->interval(), 1000);
            // Moving the clock is enough, as the form's own one-second timer then finds the start
            // time reached; no tick is sent by hand.
            rig().clock.set(start);  // the next tick starts the run
        }
    };
    EXPECT_TRUE(session().modules.run(session(), "filemtdr"));
    EXPECT_EQ(seen, (std::vector<std::string>{"filemtdr", "filemt", "delay"}));
    EXPECT_EQ(reopened, 1);
}

QUORVANE_INSTANTIATE_ENGINES(FileMaintenanceViewsTest);

}  // namespace
}  // namespace quorvane::maintenance

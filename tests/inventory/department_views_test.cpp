/*
 * Drives the department form through its real widgets: one test adds a department and then edits
 * it. The step stored under "skudept" runs when the module opens that form; it checks, types and
 * clicks, and control returns to the test when modules.run ends. The outcome is then read from the
 * stored rows and from the session's ardepts. The table must be open and the list built before the
 * module runs.
 */
#include "inventory/ui/department_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/departments.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class DepartmentViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp comes first because the installation is created on top of what it prepares;
    // the views are in m_screens before any session is given those screens.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    // Reads through a handle of its own, not the session's, so a row appears here only if the form
    // really wrote it to the table.
    std::vector<std::string> stored() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("subdept"), "read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("dept").text()) + "|" +
                          platform::rtrim(table->get("dept_desc").text()) + "|" +
                          platform::rtrim(table->get("sale_dept").text()) + "|" +
                          platform::rtrim(table->get("dept_fmt").text()));
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(DepartmentViewsTest, AddRefusesTheSixthCharacterThenEditKeepsTheCode) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "subdept", s.dataSet.datadir, core::ModeClause::SHARED);
    LoadDeptArr(s);
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    steps["skudept"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit SKU Department");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Add/Edit SKU Department");
        EXPECT_EQ(child<QLabel>(view, "lblDept").text().toStdString(), "Dept Code:");
        EXPECT_EQ(child<QLabel>(view, "lblDept_desc").text().toStdString(), "Description:");
        for (const char* name : {"cmdSave", "cmdCancel"}) {
            EXPECT_EQ(child<QPushButton>(view, name).statusTip().toStdString(), "Close screen.");
        }
        auto& code = child<QLineEdit>(view, "txtDept");
        EXPECT_FALSE(code.isReadOnly());
        // Six characters go into a field five wide: the last one is dropped and the rest become
        // capitals, so toys12 leaves TOYS1.
        testing::typeInto(view, "txtDept", QStringLiteral("toys12"));
        EXPECT_EQ(code.text().toStdString(), "TOYS1");
        testing::typeInto(view, "txtDept_desc", QStringLiteral("toys and games"));
        EXPECT_EQ(child<QLineEdit>(view, "txtDept_desc").text().toStdString(), "TOYS AND GAMES");
        EXPECT_TRUE(testing::saveScreenshot(view, "skudept"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skudept", {Value("ADD")}));
    EXPECT_EQ(stored(), std::vector<std::string>{"TOYS1|TOYS AND GAMES|001|A"});
    // The list is rebuilt by the run: the single added department is its only row, with the code
    // in column 1.
    ASSERT_EQ(s.arrays.ardepts.size(), 1u);
    EXPECT_EQ(s.arrays.ardepts[0][1].text(), "TOYS1");

    platform::Table* subdept = s.area("subdept");
    ASSERT_NE(subdept, nullptr);
    // EDIT works on the row where the session's table stands, so the table is put on the only
    // department first.
    subdept->goTop();
    steps["skudept"] = [&](platform::FormView& view) {
        auto& code = child<QLineEdit>(view, "txtDept");
        EXPECT_TRUE(code.isReadOnly());
        EXPECT_EQ(code.text().toStdString(), "TOYS1");
        testing::typeInto(view, "txtDept_desc", QStringLiteral("games"));
        // The answer is queued before the click that asks for it. A No keeps the form open with
        // its typed text, so the Save that follows still stores GAMES.
        rig.ui.expectYesNo("Cancel Changes?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skudept", {Value("EDIT")}));
    EXPECT_EQ(stored(), std::vector<std::string>{"TOYS1|GAMES|001|A"});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An answer queued above but never asked for would be left over here.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(DepartmentViewsTest);

}  // namespace
}  // namespace quorvane::inventory

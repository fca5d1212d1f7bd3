/*
 * Works the club membership screen through its real widgets on a small stored data set, then
 * checks what reached the tables. SetUp stores one customer and one item, and the test sets a step
 * per form name before it runs the module "clubords_rp". The forms open inside that run, and their
 * steps type, click and save. After the run returns, the membership and its line are read back
 * through separately opened tables.
 */
#include "clubs/ui/club_membership_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "clubs/club_membership.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Value;
using testing::child;

// The bases are constructed in the order listed, so the Qt application part is up before the
// installation part and before m_screens, and m_screens is destroyed before both.
class ClubMembershipViewsTest : public testing::QtTestApplication,
                                public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The data set has to exist before the rows below are appended, because data()
        // dereferences the result of looking it up by name.
        createInstallation({"maindata"});
        registerClubViews(m_screens);
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{100})},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"state", Value("CA")}});
        // These values come back in the grid: 2 at 12.00 makes the expected total of 24.00.
        appendRow(data(), "skus",
                  {{"item", Value("TEA")},
                   {"sku", Value("TEA")},
                   {"desc", Value("Green tea")},
                   {"unlist", Value(platform::Decimal(12))},
                   {"defaultqty", Value(int64_t{2})}});
        appendRow(data(), "skumast", {{"sku", Value("TEA")}, {"taxable", Value(true)}});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    platform::QtScreens m_screens;
};

// The membership screen keyed through its widgets: a line, the frequency, the hold dialog's
// Pending Hold, then Save and Exit stores the membership.
TEST_P(ClubMembershipViewsTest, TheMembershipScreenKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerClubMembershipModules(s.modules);
    s.login.lastid = "ABC";
    s.setMemvar("custnum", Value(int64_t{100}));
    // The single shipping entry sits at position 0 but has code 3, so the stored ocshipvia of 3
    // shows that the code is saved and not the position.
    s.arrays.shiparr = {{Value("UPS GROUND"), Value(int64_t{3})}};

    testing::FormSteps steps(m_screens);
    // Runs nested inside the membership step below, at the click on cmdHold, so it has finished
    // before that step goes on to Save and Exit.
    steps["clubords_rp_hold"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(),
                  "Hold Details for Replenishment Club Membership ");
        EXPECT_EQ(child<QLineEdit>(view, "txtOcnum").text().toStdString(), "New");
        child<QCheckBox>(view, "chkPending").click();
        EXPECT_TRUE(testing::saveScreenshot(view, "clubords_rp_hold"));
        child<QPushButton>(view, "cmdSave").click();
    };
    steps["clubords_rp"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add / Edit Membership");
        EXPECT_EQ(child<QLabel>(view, "lblBanner").text().toStdString(), " New Membership ");
        EXPECT_EQ(child<QLineEdit>(view, "txtOcnum").text().toStdString(), "New");
        auto& grid = child<QTableWidget>(view, "grdLines");
        EXPECT_EQ(grid.horizontalHeaderItem(5)->text().toStdString(), "<Not Used>");
        child<QPushButton>(view, "cmdAdd").click();
        // A failed ASSERT leaves this lambda and not the test; it keeps the cell access below from
        // using a row that is not there.
        ASSERT_EQ(grid.rowCount(), 1);
        grid.item(0, 0)->setText(QStringLiteral("tea"));
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "Green tea");
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "12.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtArpTotal").text().toStdString(), "24.00");
        testing::typeInto(view, "txtFreq_weeks", QStringLiteral("3"));
        // Leaving the field by Tab lets the screen take in the typed frequency before the next
        // widgets are used.
        QTest::keyClick(&child<QLineEdit>(view, "txtFreq_weeks"), Qt::Key_Tab);
        child<QComboBox>(view, "cboOcshipvia").setCurrentIndex(0);
        child<QPushButton>(view, "cmdHold").click();
        EXPECT_EQ(child<QLabel>(view, "lblBanner").text().toStdString(), " New Membership ");
        EXPECT_TRUE(testing::saveScreenshot(view, "clubords_rp"));
        child<QPushButton>(view, "cmdSaveExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "clubords_rp", {Value("ADD")}));
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));

    auto clubs = data().open(*m_registry.find("clubs"), "clubs_read");
    clubs->goTop();
    ASSERT_FALSE(clubs->eof());
    EXPECT_EQ(platform::integerOf(clubs->get("freq_weeks")), 3);
    EXPECT_EQ(clubs->get("pending"), Value(true));
    EXPECT_EQ(platform::integerOf(clubs->get("ocshipvia")), 3);
    EXPECT_EQ(platform::textOf(clubs->get("club_cmts")),
              "Placed on Hold/Pending on 03/05/2024 02:07:09 PM by User: ABC");
    auto items = data().open(*m_registry.find("clubitem"), "clubitem_read");
    EXPECT_EQ(items->count(), 1);
}

// A TEST_P suite has no parameters to run with until it is instantiated.
QUORVANE_INSTANTIATE_ENGINES(ClubMembershipViewsTest);

}  // namespace
}  // namespace quorvane::clubs

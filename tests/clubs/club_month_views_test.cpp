/*
 * Drives the club month screens as Qt forms, by clicks and key presses, and checks what they show
 * and what reaches the tables. A test seeds maindata, calls open() for a session tied to
 * m_screens, gives FormSteps a step per form name and then runs a module. A step runs while its
 * form is open, so a click that opens another form runs that form's step before the click returns.
 * Checks after the module call see the state left once the forms have closed.
 */
#include "clubs/ui/club_month_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clubs/club_member_list.h"
#include "clubs/club_month_items.h"
#include "clubs/club_months.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

Value num(int64_t n) {
    return Value(n);
}

// The session is made by open() and not by SetUp(), so a test can append its rows first; m_rig
// stays null until then.
class ClubMonthViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerClubMonthViews(m_screens);
        addLogin("JOE", "pw");
    }

    core::Session& open() {
        m_rig = &newDataSetSession();
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        s.login.lastid = "JOE";
        s.arrays.shiparr = {{Value("UPS Ground"), num(4)}, {Value("Priority Mail"), num(7)}};
        registerClubMonthModules(s.modules);
        // Records the first argument, so a test can tell which batch was handed over; a call
        // without arguments shows up as -1.
        s.modules.add("ocpross", [this](core::Session&, const std::vector<Value>& args) {
            m_processed.push_back(args.empty() ? -1 : platform::integerOf(args[0]));
        });
        return s;
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Returns the row texts as displayed, padding included, so the comparisons below also pin the
    // column widths.
    std::vector<std::string> lines(QWidget& view, const char* list) {
        auto& widget = child<QListWidget>(view, list);
        std::vector<std::string> out;
        for (int i = 0; i < widget.count(); ++i) {
            out.push_back(widget.item(i)->text().toStdString());
        }
        return out;
    }

    platform::QtScreens m_screens;
    testing::SessionRig* m_rig = nullptr;
    std::vector<int64_t> m_processed;
};

// From the club list: a new month for the club without months, its items keyed in, a new
// batch processed, saved; the list then shows the month.
TEST_P(ClubMonthViewsTest, ClubListNewMonthItemsAndNewBatchKeyed) {
    appendRow(data(), "orvello",
              {{"orvlnum", num(1)}, {"orvlname", Value("Cheese")}, {"active", Value(true)}});
    // The item's sku leads to the skumast row, whose unlist price of 4.50 gives 2 x 4.50 = 9.00 on
    // the order line.
    appendRow(data(), "skus",
              {{"item", Value("TEA")},
               {"sku", Value("TEA")},
               {"desc", Value("Tea leaves")},
               {"active", Value(true)}});
    appendRow(data(), "skumast",
              {{"sku", Value("TEA")},
               {"active", Value(true)},
               {"unlist", Value(platform::Decimal::parseOrThrow("4.50"))},
               {"taxable", Value(true)}});
    core::Session& s = open();
    testing::FormSteps steps(m_screens);
    steps["orvlprs"] = [this](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Clubs");
        EXPECT_EQ(lines(view, "lstClubs"),
                  std::vector<std::string>{"Cheese                --   Never Processed "});
        EXPECT_TRUE(testing::saveScreenshot(view, "orvlprs"));
        auto& list = child<QListWidget>(view, "lstClubs");
        list.setCurrentRow(0);
        // This click runs the ocprnew step and the first orvlcr step before it returns, so the
        // list already shows June in the next check.
        child<QPushButton>(view, "cmdNewMonth").click();
        EXPECT_EQ(lines(view, "lstClubs"),
                  std::vector<std::string>{"Cheese                --  June, 2024"});
        // Enter on a club with months opens its last month.
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Return);
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["ocprnew"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Process New Club Month");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrvlname").text().toStdString(), "Cheese");
        auto& month = child<QComboBox>(view, "cboMonth");
        EXPECT_EQ(month.currentText().toStdString(), "March");
        EXPECT_EQ(month.count(), 12);
        // The index counts from zero, so 5 picks June.
        month.setCurrentIndex(5);
        auto& year = child<QSpinBox>(view, "spnYear");
        EXPECT_EQ(year.minimum(), 96);
        EXPECT_EQ(year.value(), 2024);
        EXPECT_TRUE(testing::saveScreenshot(view, "ocprnew"));
        child<QPushButton>(view, "cmdSave").click();
    };
    // Tells the two orvlcr visits apart: the first keys the item, the second checks that it was
    // kept. The step holds a reference to it, so it has to live until the module returns.
    int visits = 0;
    steps["orvlcr"] = [this, &visits](platform::FormView& view) {
        ++visits;
        EXPECT_EQ(view.windowTitle().toStdString(), "Create Club Monthly Order");
        EXPECT_EQ(child<QLineEdit>(view, "txtHeading").text().toStdString(), "Cheese  June  2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtOcordernum").text().toStdString(), "1");
        EXPECT_EQ(child<QComboBox>(view, "cboShipVia").currentText().toStdString(), "UPS Ground");
        // Checked on both visits: the form opens on batch 0 again even after batch 1 was passed to
        // ocpross in the first.
        EXPECT_EQ(child<QComboBox>(view, "cboBatch").currentText().toStdString(), "0");
        const std::vector<std::string> keyed = {
            "TEA          Tea leaves              2          $9.00"};
        if (visits == 2) {
            EXPECT_EQ(lines(view, "lstItems"), keyed);
            EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().toStdString(), "9.00");
            child<QPushButton>(view, "cmdSave").click();
            return;
        }
        child<QPushButton>(view, "cmdAdd").click();
        auto& item = child<QLineEdit>(view, "txtItem");
        QTest::keyClicks(&item, "tea");
        EXPECT_EQ(item.text().toStdString(), "TEA");
        QTest::keyClick(&item, Qt::Key_Return);  // leaving the field looks the item up
        EXPECT_EQ(child<QLineEdit>(view, "txtDesc").text().toStdString(), "Tea leaves");
        auto& qty = child<QLineEdit>(view, "txtQuanto");
        // Selecting the old text makes the typed 2 replace it; otherwise the digit would be added
        // to whatever the box holds.
        qty.selectAll();
        QTest::keyClicks(&qty, "2");
        QTest::keyClick(&qty, Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().toStdString(), "9.00");
        EXPECT_EQ(lines(view, "lstItems"), keyed);
        // The first click takes the subtotal from 9.00 to 0.00. The second undoes that before
        // saving, since the next visit expects 9.00.
        child<QCheckBox>(view, "chkCrzeroval").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().toStdString(), "0.00");
        child<QCheckBox>(view, "chkCrzeroval").click();
        EXPECT_TRUE(testing::saveScreenshot(view, "orvlcr"));
        child<QPushButton>(view, "cmdNewBatch").click();
        // The batch number reaches ocpross during the click, while the order form is still open.
        EXPECT_EQ(m_processed, std::vector<int64_t>{1});
        child<QPushButton>(view, "cmdSave").click();
    };
    ASSERT_TRUE(s.modules.run(s, "clubpros"));
    // Opens the table again from the data set, so the stored row is checked and not the form's
    // view of it.
    auto ocitems = data().open(*m_registry.find("ocitems"), "ocitems_read");
    ocitems->goTop();
    ASSERT_FALSE(ocitems->eof());
    EXPECT_EQ(platform::integerOf(ocitems->get("ocitemnum")), 1);
    EXPECT_EQ(platform::integerOf(ocitems->get("quanto")), 2);
    // Checks inside a step are silently skipped if its form never opens; the count proves that
    // both visits took place.
    EXPECT_EQ(visits, 2);
    EXPECT_TRUE(m_rig->ui.failures().empty()) << ::testing::PrintToString(m_rig->ui.failures());
}

// The member list keyed: its rows, counts and the print, with no close box.
TEST_P(ClubMonthViewsTest, TheMemberListKeyed) {
    appendRow(data(), "cust",
              {{"custnum", num(8)}, {"firstname", Value("Ann")}, {"lastname", Value("Lee")}});
    // The hold from 03/01 to 03/31 contains the oclastdate of 03/15 set below. The member is
    // expected as 1 in total, 1 on hold and 0 active.
    appendRow(data(), "orvlcust",
              {{"ocnum", num(1)},
               {"custnum", num(8)},
               {"orvlnum", num(1)},
               {"ocodr_st", Value("A")},
               {"oc_start", Value(Date(2024, 1, 1))},
               {"onhold", Value(true)},
               {"ochold_st", Value(Date(2024, 3, 1))},
               {"ochold_end", Value(Date(2024, 3, 31))}});
    core::Session& s = open();
    // The club and its month reach the module through session variables, so they must be set
    // before it runs; the one argument passed is 0.
    s.setMemvar("orvlnum", num(1));
    s.setMemvar("orvlname", Value("Cheese"));
    s.setMemvar("ocordernum", num(4));
    s.setMemvar("oclastdate", Value(Date(2024, 3, 15)));
    testing::FormSteps steps(m_screens);
    steps["occusts"] = [this](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), " Club Customer List");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(lines(view, "lstMembers"),
                  std::vector<std::string>{
                      "     8  Ann Lee               01/01/2024                 Yes"});
        EXPECT_EQ(child<QLineEdit>(view, "txtTotcnt").text().toStdString(), "      1");
        EXPECT_EQ(child<QLineEdit>(view, "txtHoldcnt").text().toStdString(), "      1");
        EXPECT_EQ(child<QLineEdit>(view, "txtActivecnt").text().toStdString(), "      0");
        EXPECT_TRUE(testing::saveScreenshot(view, "occusts"));
        child<QPushButton>(view, "cmdPrint").click();
        // Printing issues one report request and leaves the list open for cmdExit.
        EXPECT_EQ(m_rig->reports.requests().size(), 1U);
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "occusts", {num(0)}));
}

// TEST_P cases run only for the parameters an instantiation gives them; without this line none of
// the tests above would run.
QUORVANE_INSTANTIATE_ENGINES(ClubMonthViewsTest);

}  // namespace
}  // namespace quorvane::clubs

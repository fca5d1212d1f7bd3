/*
 * Plays the replenishment club screens through their widgets: the club type dialog, the pick list,
 * the run review and the whole path from run list through options to added orders. Each test calls
 * open() to get a session bound to m_screens, then stores a step under each form name; a step runs
 * when its form is shown and has to close that form by a button or key. State passes between
 * screens through named work areas such as srchtemp and clubtemp, and the tests check that the
 * selection and detail areas are gone at the end.
 */
#include "clubs/ui/club_batch_views.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_batches.h"
#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "clubs/ui/club_options_views.h"
#include "clubs/club_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/ui/table_grid_view.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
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

class ClubBatchViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The options views are registered along with the batch views because a new run passes through
    // the options form on its way to the pick list.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerClubBatchViews(m_screens);
        registerClubOptionsViews(m_screens);
        addLogin("JOE", "pw");
    }

    // Sets m_rig, which step handlers use to queue answers and read messages, so it must run
    // before a step that needs it. The screens are attached before any module can show a form.
    core::Session& open() {
        m_rig = &newDataSetSession();
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        s.login.lastid = "JOE";
        registerClubBatchModules(s.modules);
        return s;
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Returns a copy of the texts as they stand now; call it again after a click to see the
    // changed list.
    std::vector<std::string> lines(QWidget& view, const char* list) {
        auto& widget = child<QListWidget>(view, list);
        std::vector<std::string> out;
        for (int i = 0; i < widget.count(); ++i) {
            out.push_back(widget.item(i)->text().toStdString());
        }
        return out;
    }

    // The click goes to the viewport because visualItemRect gives viewport coordinates. The return
    // type stays void, since ASSERT_NE leaves the function with a plain return; a missing row ends
    // this helper but not its caller.
    void clickLine(QWidget& view, const char* list, int row) {
        auto& widget = child<QListWidget>(view, list);
        QListWidgetItem* item = widget.item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                          widget.visualItemRect(item).center());
    }

    platform::QtScreens m_screens;
    // Null until open() has run.
    testing::SessionRig* m_rig = nullptr;
};

// The club type dialog answers through its buttons.
TEST_P(ClubBatchViewsTest, TheClubTypeDialogKeyed) {
    core::Session& s = open();
    testing::FormSteps steps(m_screens);
    steps["procclubpick"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Club Type");
        EXPECT_TRUE(testing::saveScreenshot(view, "procclubpick"));
        child<QPushButton>(view, "cmdReplenishment").click();
    };
    core::PrivateMemvars answer(s);
    // The dialog answers by writing to retval, so the variable has to exist before the module
    // runs; the private scope keeps it confined to this test.
    answer.set("retval", Value(""));
    ASSERT_TRUE(s.modules.run(s, "ProcClubPick"));
    EXPECT_EQ(platform::textOf(*s.memvar("retval")), "R");
}

// The pick list keyed over a selection of three: a click toggles a row, All No and All Yes,
// the sort by days; the close button closes it and the selection.
TEST_P(ClubBatchViewsTest, ThePickListKeyed) {
    core::Session& s = open();
    // A cut-down selection with the columns this test fills. The pick list finds it by its area
    // name, srchtemp, so the name has to match.
    platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
    def.fields = {{"custnum", 'N', 10, 0},  {"itemcnt", 'N', 4, 0},  {"selected", 'C', 3, 0},
                  {"last_date", 'D', 8, 0}, {"num_days", 'N', 5, 0}, {"date_type", 'C', 5, 0},
                  {"descline", 'C', 30, 0}};
    // The pick list sorts by switching between these two tags, so both must be present.
    def.tags = {{"num_days", "num_days"}, {"custnum", "custnum"}};
    // One layout is shared by the work table and by the records appended to it, which keeps their
    // fields in step.
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    platform::Table& table =
        s.addArea(platform::WorkTable::create(s.store().work(), layout, "srchtemp"));
    // Customer number and days, appended out of customer order so that the tag has to do the
    // sorting.
    for (auto [cust, days] : {std::pair{7, 30}, {3, 2}, {5, 14}}) {
        platform::Record row(*layout);
        row.set("custnum", num(cust));
        row.set("itemcnt", num(1));
        row.set("selected", Value("Yes"));
        row.set("last_date", Value(Date(2024, 2, 1)));
        row.set("num_days", num(days));
        row.set("date_type", Value("Order"));
        row.set("descline", Value("      " + std::to_string(cust) + "  Member"));
        (void)table.append(row);
    }
    (void)table.setOrder("custnum");
    testing::FormSteps steps(m_screens);
    steps["clubpick"] = [this](platform::FormView& view) {
        auto& count = child<QLabel>(view, "lblSelected");
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 3 of 3");
        std::vector<std::string> shown = lines(view, "lstSrchtemp");
        ASSERT_EQ(shown.size(), 3U);
        // A row starts with descline: six blanks, the number, two blanks and "Member" make 15
        // characters.
        EXPECT_EQ(shown[0].substr(0, 15), "      3  Member");
        // Row 1 is customer 5 in customer-number order. The click turns it off, and the count
        // drops from 3 to 2.
        clickLine(view, "lstSrchtemp", 1);
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 2 of 3");
        // The flag ends the line and is three characters wide, so "No" carries a trailing blank to
        // line up with "Yes".
        EXPECT_EQ(lines(view, "lstSrchtemp")[1].substr(lines(view, "lstSrchtemp")[1].size() - 3),
                  "No ");
        child<QPushButton>(view, "cmdAllNo").click();
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 0 of 3");
        child<QPushButton>(view, "cmdAllYes").click();
        EXPECT_EQ(count.text().toStdString(), "Number of Orders Selected: 3 of 3");
        auto& sort = child<QComboBox>(view, "cboSort");
        EXPECT_EQ(sort.currentText().toStdString(), "Sort by Cust #");
        // Changing the index from code does not send activated, which Qt keeps for a choice made
        // by the user, so the signal is emitted by hand.
        sort.setCurrentIndex(1);
        emit sort.activated(1);
        shown = lines(view, "lstSrchtemp");
        EXPECT_EQ(shown[0].substr(0, 15), "      3  Member");
        EXPECT_EQ(shown[1].substr(0, 15), "      5  Member");
        EXPECT_EQ(shown[2].substr(0, 15), "      7  Member");
        EXPECT_TRUE(child<QPushButton>(view, "cmdAddOrders").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "clubpick"));
        child<QPushButton>(view, "cmdClose").click();
    };
    ClubRun run;
    // The call returns once the step has clicked cmdClose; by then the pick list must have closed
    // the srchtemp area it was given.
    EXPECT_EQ(clubpick(s, "NEW", run), 0);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    EXPECT_TRUE(m_rig->ui.failures().empty());
}

// The review of a run keyed: its header, View Details in the read-only grid, the close box.
TEST_P(ClubBatchViewsTest, TheRunReviewKeyed) {
    core::Session& s = open();
    appendRow(data(), "clubinfo",
              {{"clubatchno", num(4)},
               {"batchdate", Value(Date(2024, 3, 4))},
               {"batchtime", Value("10:30:00")},
               {"ordsattmpt", num(2)},
               {"ordsadded", num(2)},
               {"firstonum", num(500)},
               {"lastonum", num(501)}});
    appendRow(data(), "cust", {{"custnum", num(8)}, {"lastname", Value("Lee")}});
    // The run number in rpordernum is what ties these two orders to run 4 and brings them into the
    // detail grid.
    for (int64_t order : {500, 501}) {
        appendRow(data(), "orders",
                  {{"ordernum", num(order)}, {"custnum", num(8)}, {"rpordernum", num(4)}});
    }
    (void)LoadClubTemp(s);
    testing::FormSteps steps(m_screens);
    // View Details is clicked before Close because the grid opens from the review; its own step,
    // stored below, deals with it.
    steps["clubedit"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Club Batch Summary");
        EXPECT_EQ(child<QLineEdit>(view, "txtClubatchno").text().toStdString(), "4");
        EXPECT_EQ(child<QLineEdit>(view, "txtBatchdate").text().toStdString(), "03/04/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtFirstonum").text().toStdString(), "500");
        EXPECT_EQ(child<QLineEdit>(view, "txtLastonum").text().toStdString(), "501");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrdsadded").text().toStdString(), "2");
        EXPECT_TRUE(testing::saveScreenshot(view, "clubedit"));
        child<QPushButton>(view, "cmdViewDetails").click();
        child<QPushButton>(view, "cmdClose").click();
    };
    steps["clubedit_details"] = [](platform::FormView& view) {
        EXPECT_EQ(child<QTableWidget>(view, "grdTable").rowCount(), 2);
        EXPECT_TRUE(testing::saveScreenshot(view, "clubedit_details"));
        // Qt ties keyboard focus and shortcuts to the active window, so the step waits for
        // activation before it sends F10, the only key this grid is given.
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&child<QTableWidget>(view, "grdTable"), Qt::Key_F10);
    };
    // The review reads the run on which clubtemp stands, so LoadClubTemp has to come first; with a
    // single run there is no row to choose.
    ClubEdit review(s);
    s.screens().show(review);
    EXPECT_EQ(s.area("tempord"), nullptr);
}

// Options, pick list and Add Orders keyed: from the run list a new run over the one member
// due, its order made once, the button disabled after; the list shows the run at the top.
TEST_P(ClubBatchViewsTest, OptionsThenThePickListThenAddOrdersKeyed) {
    for (const auto& [table, fields] : testing::dueTeaMemberRows()) {
        appendRow(data(), table, fields);
    }
    core::Session& s = open();
    // The run list is shown twice under the same form name, and this count tells its step which
    // showing it is: the first is empty and starts a new run, the second holds the finished run
    // and exits.
    int lists = 0;
    testing::FormSteps steps(m_screens);
    steps["clublist"] = [this, &lists](platform::FormView& view) {
        ++lists;
        EXPECT_EQ(view.windowTitle().toStdString(), "Replenishment Club Processing");
        const std::vector<std::string> shown = lines(view, "lstClubTemp");
        if (lists == 1) {
            EXPECT_TRUE(shown.empty());
            child<QPushButton>(view, "cmdProcessNew").click();
            return;
        }
        ASSERT_EQ(shown.size(), 1U);
        // OK means that as many orders were added as attempted, here one of one.
        EXPECT_NE(shown[0].find("OK"), std::string::npos) << shown[0];
        EXPECT_TRUE(testing::saveScreenshot(view, "clublist"));
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["clubopts"] = [](platform::FormView& view) {
        // The begin date is the earliest due date, later than the usual start of 28 days before
        // today, which would be 02/06/2024.
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/01/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        child<QPushButton>(view, "cmdContinue").click();
    };
    steps["clubpick"] = [this](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Orders Selected: 1 of 1");
        auto& add = child<QPushButton>(view, "cmdAddOrders");
        EXPECT_TRUE(add.isEnabled());
        // The answer is queued before the click because the question comes up while the click is
        // being handled.
        m_rig->ui.expectYesNo("Add orders for selected members?", true);
        add.click();
        // A finished run disables the button, so the same selection cannot be added again from
        // this list.
        EXPECT_FALSE(add.isEnabled());
        EXPECT_EQ(m_rig->ui.lastMessage(), "Process complete.  1 orders were added.");
        child<QPushButton>(view, "cmdExceptions").click();
        EXPECT_EQ(m_rig->ui.lastMessage(), "There are no exceptions for this batch.");
        EXPECT_TRUE(testing::saveScreenshot(view, "clubpick_after_run"));
        child<QPushButton>(view, "cmdClose").click();
    };
    ASSERT_TRUE(s.modules.run(s, "clublist"));
    EXPECT_EQ(lists, 2);
    // Opened under a name of its own, so the count reads the stored table without depending on an
    // area of the session.
    auto orders = data().open(*m_registry.find("orders"), "orders_read");
    int64_t count = 0;
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        count += platform::integerOf(orders->get("rpclubnum")) == 5 ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(m_rig->ui.failures().empty()) << ::testing::PrintToString(m_rig->ui.failures());
    // An empty list of remaining expectations shows that the queued question was really asked.
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// The suite needs an instantiation of its own; without one its TEST_P bodies would not run.
QUORVANE_INSTANTIATE_ENGINES(ClubBatchViewsTest);

}  // namespace
}  // namespace quorvane::clubs

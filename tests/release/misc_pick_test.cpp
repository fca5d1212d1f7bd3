/*
 * Exercises the pick list model without widgets, in its "NEW" mode, where rows can be chosen and
 * processed, and its "OLD" mode, where they can only be viewed, printed or exported. listBatch()
 * fills the list before a model is built on the session, and the choice is kept in the selected
 * column of srchtemp. Tests that need the outcome of the whole form call miscpick(), which hands
 * the form to the handler registered with expectForm() and returns whether it was processed.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/misc_batches.h"
#include "release/misc_batches_fixture.h"
#include "release/release_checks.h"

namespace quorvane::testing {
namespace {

using release::MiscPick;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

class MiscPickTest : public MiscBatchesTest {};

TEST_P(MiscPickTest, TheRowsOneLineEachWithTheirCustomer) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    MiscPick pick(s, release::kPickNew);
    // The list has a row for each line, so order 201 with two lines appears twice. The count line
    // therefore reads 4 of 4 although only three different orders are listed.
    EXPECT_EQ(shownOrders(pick), (Numbers{201, 201, 202, 203}));
    const release::MiscPickRow& first = pick.rows().front();
    EXPECT_EQ(first.custnum, 1);
    EXPECT_EQ(first.lastname, "Baker");
    EXPECT_EQ(first.firstname, "Ann");
    EXPECT_EQ(first.date, "03/01/2024");
    EXPECT_EQ(first.total, "30.50");
    EXPECT_EQ(first.phone, "555-0101");
    EXPECT_EQ(pick.rows()[2].total, "1234.05");
    // A row whose customer cannot be found stays in the list with a blank name and still counts in
    // the total.
    EXPECT_EQ(pick.rows()[3].lastname, "");  // customer 99 is gone
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 4 of 4");
    finish();
}

struct ChoiceStep {
    const char* name;
    std::function<void(MiscPick&)> act;
    Numbers newChosen;  // the lines at "Yes" afterwards with "NEW"
};

TEST_P(MiscPickTest, ChoosingRowsOnlyWithNew) {
    // Each step starts where the one before left; with "OLD" nothing changes the choice.
    const std::vector<ChoiceStep> steps = {
        {"row 2 off", [](MiscPick& p) { p.toggle(1); }, {11, 21, 31}},
        {"row 4 off", [](MiscPick& p) { p.toggle(3); }, {11, 21}},
        {"row 2 on again", [](MiscPick& p) { p.toggle(1); }, {11, 12, 21}},
        {"All No", [](MiscPick& p) { p.allNo(); }, {}},
        {"row 3 on", [](MiscPick& p) { p.toggle(2); }, {21}},
        {"All Yes", [](MiscPick& p) { p.allYes(); }, {11, 12, 21, 31}},
        {"a row past the end", [](MiscPick& p) { p.toggle(9); }, {11, 12, 21, 31}},
    };
    for (std::string_view mode : {release::kPickNew, release::kPickOld}) {
        SCOPED_TRACE(std::string(mode));
        core::Session& s = open();
        ASSERT_EQ(listBatch(s, 5), 4);
        MiscPick pick(s, mode);
        const bool isNew = mode == release::kPickNew;
        EXPECT_EQ(pick.selectionEnabled(), isNew);
        EXPECT_EQ(pick.reportEnabled(), !isNew);
        for (const ChoiceStep& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(pick);
            // With "OLD" the same actions are run, but the four lines must stay at "Yes" after
            // each of them.
            const Numbers expected = isNew ? step.newChosen : Numbers{11, 12, 21, 31};
            EXPECT_EQ(chosenLines(s), expected);
            EXPECT_EQ(pick.countLine(),
                      "Number of Orders Selected: " + std::to_string(expected.size()) + " of 4");
        }
        // The last toggle() inside the list was toggle(2); All Yes and toggle(9) leave the current
        // row alone. This holds with "OLD" too, so a toggle that changes no choice still moves the
        // current row.
        EXPECT_EQ(pick.current(), 2);  // the last row chosen within the list
        finish();
        // Emptied because the next pass calls open() and listBatch() again and must not find the
        // rows of this one.
        clearTables({"orders", "items", "cust", "miscbtch"});
    }
}

// One way to leave the list: processed is what miscpick() must return, exitPressed what the
// exitbtnprssd variable must hold afterwards.
struct LeaveCase {
    const char* name;
    std::function<void(core::Session&, MiscPick&)> act;
    bool processed;
    bool exitPressed;
};

TEST_P(MiscPickTest, LeavingTheNewListWithProcessExitOrTheCloseBox) {
    const std::vector<LeaveCase> cases = {
        {"Process, Yes",
         [this](core::Session&, MiscPick& p) {
             ui().expectYesNo("Process selected orders?", true);
             p.process();
         },
         true, false},
        {"Process, No, then the close box",
         [this](core::Session&, MiscPick& p) {
             // Answering No keeps the form open. The handler then returns without closing it,
             // which counts as the close box and so sets the exit variable, as in the last case
             // with its empty handler.
             ui().expectYesNo("Process selected orders?", false);
             p.process();
             EXPECT_FALSE(p.closed());
         },
         false, true},
        {"the Exit button", [](core::Session&, MiscPick& p) { p.exit(); }, false, true},
        {"the close box", [](core::Session&, MiscPick&) {}, false, true},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = open();
        ASSERT_EQ(listBatch(s, 5), 4);
        // Set to true beforehand so that the false seen inside the handler can only have come from
        // the list starting up.
        s.setMemvar("exitbtnprssd", Value(true));  // the list starts it false itself
        screens().expectForm<MiscPick>([&](MiscPick& p) {
            EXPECT_FALSE(exitPressed(s));
            p.toggle(0);
            c.act(s, p);
        });
        EXPECT_EQ(release::miscpick(s, release::kPickNew), c.processed);
        EXPECT_EQ(exitPressed(s), c.exitPressed);
        EXPECT_EQ(chosenLines(s), (Numbers{12, 21, 31}));
        finish();
        clearTables({"orders", "items", "cust", "miscbtch"});
    }
}

TEST_P(MiscPickTest, TheOldListNeverProcesses) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    screens().expectForm<MiscPick>([](MiscPick& p) {
        EXPECT_FALSE(p.isNew());
        p.process();  // disabled: no question
        EXPECT_FALSE(p.closed());
        p.exit();
    });
    EXPECT_FALSE(release::miscpick(s, release::kPickOld));
    finish();
}

TEST_P(MiscPickTest, ViewOrderWithItsCustomerOrTheMessage) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    std::vector<ViewedOrder> opened;
    recordViewedOrders(s, opened);
    for (std::string_view mode : {release::kPickNew, release::kPickOld}) {
        MiscPick pick(s, mode);
        opened.clear();
        pick.setCurrent(2);
        pick.viewOrder();
        ASSERT_EQ(opened.size(), 1U);
        EXPECT_EQ(opened[0].ordernum, 202);
        EXPECT_TRUE(opened[0].viewOnly);
        EXPECT_EQ(opened[0].lastname, "Cole");
        EXPECT_EQ(pick.current(), 2);
        // Row 3 belongs to the customer that is gone: a message appears and no order is opened, so
        // the count stays at 1. Each mode adds one such message to the list compared below.
        pick.setCurrent(3);
        pick.viewOrder();
        EXPECT_EQ(opened.size(), 1U);
    }
    EXPECT_EQ(messages(),
              (Texts{"Unable to locate customer no.", "Unable to locate customer no."}));
    finish();
}

TEST_P(MiscPickTest, PrintReportStraightToThePrinterOverTheRowsAtYes) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    s.area("srchtemp")->goTop();
    s.area("srchtemp")->replace("selected", Value("No "));
    MiscPick pick(s, release::kPickOld);
    pick.setCurrent(3);
    ui().expectYesNo("Print report of the selected orders?", false);
    pick.printReport();
    EXPECT_EQ(messages(), (Texts{"Report printing cancelled."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());

    ui().expectYesNo("Print report of the selected orders?", true);
    pick.printReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& printed = m_rig->reports.requests().front();
    EXPECT_EQ(printed.layout, "miscpick");
    EXPECT_EQ(printed.output, platform::ReportRequest::Output::PrintDefault);
    Numbers lines;
    for (const platform::Record& row : printed.records) {
        lines.push_back(row.get("itemnum").integer());
    }
    EXPECT_EQ(lines, (Numbers{12, 21, 31}));
    // Limiting the report to the rows at "Yes" must not disturb the list: the current row is kept
    // and srchtemp still has its 4 rows.
    EXPECT_EQ(pick.current(), 3);
    EXPECT_EQ(s.area("srchtemp")->count(), 4);

    // With "NEW" the button is disabled: no question, no report.
    MiscPick fresh(s, release::kPickNew);
    fresh.printReport();
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

TEST_P(MiscPickTest, ExportAsksAndWantsARowAtYes) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 4), 0);  // a batch whose lines were all removed
    MiscPick empty(s, release::kPickOld);
    EXPECT_EQ(empty.countLine(), "Number of Orders Selected: 0 of 0");
    // The question comes before the check for chosen rows. Declining it therefore gives no
    // message, and only the second call, answered Yes, reports that nothing is selected.
    ui().expectYesNo("Export selected orders?", false);
    empty.exportRows();
    ui().expectYesNo("Export selected orders?", true);
    empty.exportRows();
    EXPECT_EQ(messages(),
              (Texts{"You must select at least one order to be included in an export."}));
    MiscPick fresh(s, release::kPickNew);
    fresh.exportRows();  // disabled
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(MiscPickTest);

}  // namespace
}  // namespace quorvane::testing

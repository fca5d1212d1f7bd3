/*
 * Tests the club batch objects without widgets: the run list, the club type dialog, the run
 * review, the pick list and the loop that joins them. Data passes from one to the next through
 * work areas: LoadClubTemp fills clubtemp for the list and the review, and srchtemp holds the
 * selection the pick list works on. The first suite writes its runs and selections by hand with
 * addRun() and selection(), while the second goes through the options and really adds orders.
 * Expected forms are queued in the order in which the loop shows them.
 */
#include "clubs/club_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "clubs/club_fixture.h"
#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/report/report_service.h"
#include "shell/batch_processing_panel.h"
#include "shell/panels.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// A value that holds no date becomes the empty Date, so a blank column can be passed on without a
// check at the call.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

Value num(int64_t n) {
    return Value(n);
}

/// One due member of a selection as the options screen leaves it.
struct DueMember {
    // selection() stores these values as given and works none of them out. numDays therefore need
    // not match lastDate, which allows an extreme such as 12345 days beside 02/22/2024.
    int64_t custnum;
    const char* lastname;
    int64_t itemcnt;
    Value lastDate;
    int64_t numDays;
    const char* dateType;
    const char* descline;
};

class ClubBatchesTest : public DataSetScreenTest {
protected:
    // The club modules are registered here, so tests can run them by name. Rows that must exist
    // before the session begins are added before this call.
    core::Session& open() {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        clubs::registerClubBatchModules(s.modules);
        return s;
    }

    // Writes the run header only. The counts and the first and last order numbers are taken as
    // given, and orders have to be added separately with the run number in rpordernum. Leaving out
    // first and last stores 0, which the review shows as empty text.
    void addRun(int64_t run, Value date, const char* time, int64_t attempted, int64_t added,
                Value begin, Value end, int64_t first = 0, int64_t last = 0) {
        appendRow(data(), "clubinfo",
                  {{"clubatchno", num(run)},
                   {"batchdate", std::move(date)},
                   {"batchtime", Value(time)},
                   {"ordsattmpt", num(attempted)},
                   {"ordsadded", num(added)},
                   {"begdate", std::move(begin)},
                   {"enddate", std::move(end)},
                   {"firstonum", num(first)},
                   {"lastonum", num(last)}});
    }

    /// A selection of the shape the options screen builds, every row picked, in
    /// customer-number order.
    platform::Table& selection(core::Session& s, const std::vector<DueMember>& members) {
        // The session keeps the table under the name srchtemp, by which the pick list finds it.
        // The returned reference must not be used after clubpick() has ended, since that closes
        // the area.
        platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
        def.fields = {
            {"custnum", 'N', 10, 0},   {"lastname", 'C', 20, 0}, {"firstname", 'C', 15, 0},
            {"phone", 'C', 14, 0},     {"ocnum", 'N', 10, 0},    {"itemcnt", 'N', 4, 0},
            {"odr_total", 'N', 12, 2}, {"selected", 'C', 3, 0},  {"last_date", 'D', 8, 0},
            {"num_days", 'N', 5, 0},   {"date_type", 'C', 5, 0}, {"descline", 'C', 40, 0}};
        // The pick list needs the custnum and num_days tags, because setSort() switches the
        // table's order between them.
        def.tags = {{"ocnum", "ocnum"},
                    {"selected", "selected"},
                    {"num_days", "num_days"},
                    {"custnum", "custnum"}};
        auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
        platform::Table& table =
            s.addArea(platform::WorkTable::create(s.store().work(), layout, "srchtemp"));
        for (const DueMember& m : members) {
            platform::Record row(*layout);
            row.set("custnum", num(m.custnum));
            row.set("lastname", Value(m.lastname));
            // Derived from the customer number so that it can be told apart in the export:
            // customer 20 gets 520. The first name and phone are left unset and export as a dash.
            row.set("ocnum", num(m.custnum + 500));
            row.set("itemcnt", num(m.itemcnt));
            row.set("odr_total", Value(platform::Decimal::parseOrThrow("19.95")));
            row.set("selected", Value("Yes"));
            row.set("last_date", m.lastDate);
            row.set("num_days", num(m.numDays));
            row.set("date_type", Value(m.dateType));
            row.set("descline", Value(m.descline));
            (void)table.append(row);
        }
        (void)table.setOrder("custnum");
        table.goTop();
        return table;
    }

    // Entered in neither sort order. By customer they run 10, 20, 30, 40, and by days 20, 30, 10,
    // 40 (0, 5, 40, 12345). The values also cover the edges of the line: 1234 fits "9,999", 12345
    // does not, and Bell has no last date.
    std::vector<DueMember> fourMembers() const {
        return {
            {30, "Cole", 1, day(2, 29), 5, "Order", "     30  Cole, Amy"},
            {10, "Avery", 1234, day(1, 25), 40, "Print", "     10  Avery, Bo"},
            {20, "Bell", 0, Value(Date()), 0, "None", "     20  Bell, Cy"},
            {40, "Dunn", 2, day(2, 22), 12345, "Ship", "     40  Dunn, Di"},
        };
    }

    // Reads the customers in the order shown, which is what the sort checks compare.
    static std::vector<int64_t> custnums(const clubs::ClubPick& pick) {
        std::vector<int64_t> out;
        for (const clubs::ClubPickRow& row : pick.rows()) {
            out.push_back(row.custnum);
        }
        return out;
    }
};

// --- the run list ---------------------------------------------------------------------------

struct RunLineCase {
    // One stored run with its status and its full line. The status is OK when added equals
    // attempted, including 0 of 0, and Incomplete when fewer were added.
    const char* name;
    int64_t run;
    int64_t attempted;
    int64_t added;
    const char* status;  // as stored, without trailing blanks
    const char* line;
};

// clang-format off
const std::vector<RunLineCase> kRunLines = {
    // Newest first.
    {"OneShortIsIncomplete", 12, 10, 9, "Incomplete",
     "    12   03/05/2024   02/06/2024 - 03/05/2024         10         9    Incomplete"},
    {"EveryOrderCreatedIsOk", 9, 10, 10, "OK",
     "     9   03/04/2024   02/05/2024 - 03/04/2024         10        10    OK        "},
    {"NothingAttemptedIsOk", 3, 0, 0, "OK",
     "     3   01/02/2024   12/05/2023 - 01/02/2024          0         0    OK        "},
};
// clang-format on

TEST_P(ClubBatchesTest, TheRunListNewestFirstWithStatusAndLine) {
    core::Session& s = open();
    // The runs are added as 3, 12, 9, so the newest-first order of the list cannot come from the
    // order of entry.
    addRun(3, Value(Date(2024, 1, 2)), "09:00:00", 0, 0, Value(Date(2023, 12, 5)),
           Value(Date(2024, 1, 2)));
    addRun(12, day(3, 5), "14:00:00", 10, 9, day(2, 6), day(3, 5));
    addRun(9, day(3, 4), "10:30:00", 10, 10, day(2, 5), day(3, 4));
    EXPECT_EQ(clubs::LoadClubTemp(s), 0);
    platform::Table& clubtemp = *s.area("clubtemp");
    ASSERT_EQ(clubtemp.count(), 3);
    clubtemp.goTop();
    for (const RunLineCase& c : kRunLines) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(clubtemp.eof());
        EXPECT_EQ(platform::integerOf(clubtemp.get("clubatchno")), c.run);
        EXPECT_EQ(platform::textOf(clubtemp.get("procstatus")), c.status);
        // Trailing blanks are dropped on both sides for the stored text; the exact line, padding
        // included, is compared below against clubTempLine().
        EXPECT_EQ(platform::rtrim(platform::textOf(clubtemp.get("descline"))),
                  platform::rtrim(c.line));
        // Guards the expected text itself: the status column is padded to ten characters, so "OK"
        // and "Incomplete" both end at column 80.
        EXPECT_EQ(std::string(c.line).size(), 80U);
        EXPECT_EQ(clubs::clubTempLine(c.run, dateOf(clubtemp.get("batchdate")),
                                      dateOf(clubtemp.get("begdate")),
                                      dateOf(clubtemp.get("enddate")), c.attempted, c.added),
                  c.line);
        clubtemp.skip();
    }
    // Filling the list must leave no second work area behind.
    EXPECT_EQ(s.area("clubtmp1"), nullptr);

    clubs::ClubList list(s);
    ASSERT_EQ(list.rows().size(), 3U);
    EXPECT_EQ(list.rows()[0].clubatchno, 12);
    // Leave is the answer of a list on which nothing has been chosen yet.
    EXPECT_EQ(list.choice(), clubs::ClubList::Choice::Leave);
    // Index 1 is the second newest run, 9. Choosing it closes the list and also moves clubtemp to
    // that record, from which the review then reads its run.
    list.chooseRun(1);
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(list.choice(), clubs::ClubList::Choice::Review);
    EXPECT_EQ(platform::integerOf(clubtemp.get("clubatchno")), 9);
    finish();
}

// The second LoadClubTemp meets a clubtemp area that is already open and has to replace it with
// fresh rows. Run 2, with 0 of 3 orders added, must then stand first as Incomplete.
TEST_P(ClubBatchesTest, ARefilledListShowsARunMadeSinceAtTheTop) {
    core::Session& s = open();
    addRun(1, day(3, 1), "09:00:00", 2, 2, day(2, 1), day(3, 1));
    (void)clubs::LoadClubTemp(s);
    EXPECT_EQ(s.area("clubtemp")->count(), 1);
    addRun(2, day(3, 5), "09:00:00", 3, 0, day(2, 1), day(3, 5));
    (void)clubs::LoadClubTemp(s);
    clubs::ClubList list(s);
    ASSERT_EQ(list.rows().size(), 2U);
    EXPECT_EQ(list.rows()[0].clubatchno, 2);
    EXPECT_NE(list.rows()[0].descline.find("Incomplete"), std::string::npos);
    finish();
}

TEST_P(ClubBatchesTest, WithNoRunsOnlyNewAndExitAct) {
    core::Session& s = open();
    (void)clubs::LoadClubTemp(s);
    clubs::ClubList list(s);
    EXPECT_TRUE(list.rows().empty());
    // Index 0 names no row in an empty list, so the call is ignored and the list stays open.
    list.chooseRun(0);
    EXPECT_FALSE(list.closed());
    list.processNewBatch();
    EXPECT_EQ(list.choice(), clubs::ClubList::Choice::NewRun);
    finish();
}

TEST_P(ClubBatchesTest, TheModulesAnswerTheClubTypeAndRunTheListLoop) {
    core::Session& s = open();
    struct Case {
        std::function<void(clubs::ProcClubPick&)> press;
        const char* answer;
    };
    // Continuity answers C, replenishment answers R, and leaving the dialog answers an empty text.
    const Case cases[] = {{[](clubs::ProcClubPick& d) { d.continuityClub(); }, "C"},
                          {[](clubs::ProcClubPick& d) { d.replenishmentClub(); }, "R"},
                          {[](clubs::ProcClubPick& d) { d.exit(); }, ""}};
    for (const Case& c : cases) {
        core::PrivateMemvars answer(s);
        // Starting from X shows that exit() really clears the answer; with an empty start an
        // untouched variable would look the same.
        answer.set("retval", Value("X"));
        screens().expectForm<clubs::ProcClubPick>(c.press);
        EXPECT_TRUE(s.modules.run(s, "ProcClubPick"));
        EXPECT_EQ(platform::textOf(*s.memvar("retval")), c.answer);
    }
    addRun(4, day(3, 1), "09:00:00", 1, 1, day(2, 1), day(3, 1));
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) {
        ASSERT_EQ(list.rows().size(), 1U);
        list.exit();
    });
    // The module fills clubtemp itself, so nothing is loaded beforehand, and it must close the
    // area when the list is left.
    EXPECT_TRUE(s.modules.run(s, "clublist"));
    EXPECT_EQ(s.area("clubtemp"), nullptr);
    finish();
}

TEST_P(ClubBatchesTest, FromTheBatchPanelTheReplenishmentChoiceOpensTheRunList) {
    // Both club types are switched on, and the row is written before the session opens the
    // switches table.
    setInstallationRow("switches", {{"cont_club", Value(true)}, {"repl_club", Value(true)}});
    core::Session& s = open();
    // The panel depends on the installation tables and the client's switches, so they are opened
    // and selected before the module runs.
    for (const char* table : {"cfg", "switches"}) {
        core::OPENTABLE(s, table, s.dataSet.originaldir);
    }
    ASSERT_TRUE(config::selectClientSwitches(s));
    s.area("cfg")->goTop();
    shell::registerBatchProcessingPanel(s.modules);
    addRun(2, day(3, 1), "09:00:00", 1, 1, day(2, 1), day(3, 1));
    // The forms are expected in this order: panel, club type dialog, run list, and the panel once
    // more after the list is left. The last handler has to exit, or the menu loop would ask for a
    // form that no one expects.
    screens().expectForm<shell::BatchProcessingPanel>(
        [](shell::BatchProcessingPanel& panel) { EXPECT_TRUE(panel.press("cmdClubs")); });
    screens().expectForm<clubs::ProcClubPick>(
        [](clubs::ProcClubPick& dialog) { dialog.replenishmentClub(); });
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) {
        EXPECT_EQ(list.rows().size(), 1U);
        list.exit();
    });
    screens().expectForm<shell::BatchProcessingPanel>(
        [](shell::BatchProcessingPanel& panel) { EXPECT_TRUE(panel.press("cmdExit")); });
    EXPECT_TRUE(s.modules.run(s, "procmenu"));
    finish();
}

// --- the run review -------------------------------------------------------------------------

TEST_P(ClubBatchesTest, TheReviewShowsTheHeaderAndTheRunsOrdersReadOnly) {
    core::Session& s = open();
    // Run 7 says 2 orders added while three listed orders carry its number, which shows that
    // ordsadded comes from the header and not from counting.
    addRun(7, day(3, 4), "10:30:00", 3, 2, day(2, 5), day(3, 4), 1001, 1003);
    addRun(8, day(3, 5), "11:00:00", 1, 0, day(2, 6), day(3, 5));
    // Bob, customer 2, is entered before Ann, customer 1, so the customer order of the grid has to
    // come from sorting.
    for (auto [cust, first] : {std::pair{2, "Bob"}, {1, "Ann"}}) {
        appendRow(data(), "cust",
                  {{"custnum", num(cust)},
                   {"firstname", Value(first)},
                   {"lastname", Value("Lee")},
                   {"cardnum", Value("4111********1111")},
                   {"cardnum_last4", Value("1111")}});
    }
    struct Order {
        int64_t num, cust, run;
    };
    // 1004 belongs to run 6 and stays out. 1005 carries run 7 but its customer 9 has no row, which
    // leaves three of the five orders.
    for (const Order& o : {Order{1001, 2, 7}, Order{1002, 2, 7}, Order{1003, 1, 7},
                           Order{1004, 1, 6}, Order{1005, 9, 7}}) {
        appendRow(data(), "orders",
                  {{"ordernum", num(o.num)},
                   {"custnum", num(o.cust)},
                   {"rpordernum", num(o.run)},
                   {"shiptrack", Value(o.num == 1003 ? "1Z999" : "")},
                   {"fxshipdate", o.num == 1003 ? day(3, 6) : Value(Date())}});
    }
    (void)clubs::LoadClubTemp(s);
    platform::Table& clubtemp = *s.area("clubtemp");
    clubtemp.goTop();
    clubtemp.skip();  // run 7
    {
        // The review takes the run on which clubtemp stands when it is built, so the table is
        // positioned first and a new review is made for each run.
        clubs::ClubEdit review(s);
        EXPECT_EQ(review.clubatchno(), 7);
        EXPECT_EQ(review.batchdate(), Date(2024, 3, 4));
        EXPECT_EQ(review.batchtime(), "10:30:00");
        EXPECT_EQ(review.firstonumText(), "1001");
        EXPECT_EQ(review.lastonumText(), "1003");
        EXPECT_EQ(review.ordsadded(), 2);
        screens().expectForm<clubs::ClubRunDetailsBrowse>([](clubs::ClubRunDetailsBrowse& grid) {
            EXPECT_TRUE(grid.readOnly());
            ASSERT_EQ(grid.rowCount(), 3U);
            const std::vector<std::string>& fields = grid.fields();
            // Gives the position of a field, or fields.size() when the grid does not have it. The
            // equality checks below therefore mean that the card columns are absent, and a result
            // must be checked before it is used as a column number.
            const auto column = [&fields](const char* name) {
                return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) -
                                           fields.begin());
            };
            ASSERT_LT(column("shiptrack"), fields.size());
            EXPECT_EQ(column("cardnum_enc"), fields.size());
            EXPECT_EQ(column("cardnum_hmac"), fields.size());
            EXPECT_EQ(column("cardnum_last4"), fields.size());
            // Customer-number order; the order without a customer on file is not listed.
            std::vector<std::string> got;
            // Ann's order 1003 comes first, then Bob's 1001 and 1002, whose empty tracking number
            // gives the two bars in a row.
            for (size_t row = 0; row < grid.rowCount(); ++row) {
                got.push_back(grid.cell(row, column("custnum")) + "|" +
                              grid.cell(row, column("ordernum")) + "|" +
                              grid.cell(row, column("shiptrack")) + "|" +
                              grid.cell(row, column("firstname")));
            }
            EXPECT_EQ(got,
                      (std::vector<std::string>{"1|1003|1Z999|Ann", "2|1001||Bob", "2|1002||Bob"}));
            // A read-only grid refuses the edit by returning false.
            EXPECT_FALSE(grid.edit(0, column("firstname"), "Zed"));
            grid.exit();
        });
        review.viewDetails();
        // The details area lives only as long as the grid that shows it.
        EXPECT_EQ(s.area("tempord"), nullptr);
        // Answering No prints nothing.
        ui().expectYesNo("Print a summary of all orders created in this batch?", false);
        review.printDetails();
        EXPECT_TRUE(m_rig->reports.requests().empty());
    }
    clubtemp.goTop();  // run 8: no orders
    {
        clubs::ClubEdit review(s);
        // Run 8 has 0 stored as its first and last order number, and the review shows empty text
        // instead of a zero.
        EXPECT_EQ(review.firstonumText(), "");
        EXPECT_EQ(review.lastonumText(), "");
        EXPECT_EQ(review.ordsadded(), 0);
        // A run without orders still opens the grid, with no rows in it.
        screens().expectForm<clubs::ClubRunDetailsBrowse>([](clubs::ClubRunDetailsBrowse& grid) {
            EXPECT_EQ(grid.rowCount(), 0U);
            grid.exit();
        });
        review.viewDetails();
    }
    finish();
}

// --- the pick list --------------------------------------------------------------------------

TEST_P(ClubBatchesTest, PickListRowsTogglesCountsAndSorts) {
    core::Session& s = open();
    platform::Table& table = selection(s, fourMembers());
    clubs::ClubRun run;
    clubs::ClubPick pick(s, "NEW", run);
    ASSERT_EQ(pick.rows().size(), 4U);
    EXPECT_EQ(custnums(pick), (std::vector<int64_t>{10, 20, 30, 40}));
    EXPECT_EQ(pick.sort(), clubs::ClubPick::Sort::CustNum);
    // The line, the item count and days in "9,999", the date type, the last date, the flag.
    const std::string pad(22, ' ');
    EXPECT_EQ(pick.rows()[0].text,
              "     10  Avery, Bo" + pad + "1,234     Print     01/25/2024      40     Yes");
    EXPECT_EQ(pick.rows()[1].text,
              "     20  Bell, Cy " + pad + "    0     None                       0     Yes");
    // 12345 days would need "12,345", six characters in a column of five, so the number is shown
    // as stars.
    EXPECT_EQ(pick.rows()[3].text,
              "     40  Dunn, Di " + pad + "    2     Ship      02/22/2024   *****     Yes");
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 4 of 4");
    EXPECT_TRUE(pick.addOrdersEnabled());
    // Stays 0 until a run has been made from this list.
    EXPECT_EQ(pick.currbatchno(), 0);

    pick.toggle(1);
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 3 of 4");
    EXPECT_FALSE(pick.rows()[1].selected);
    EXPECT_EQ(pick.rows()[1].text.substr(pick.rows()[1].text.size() - 3), "No ");
    // A toggle writes through to the work table: the row's recno leads to customer 20, whose
    // stored flag has changed as well.
    ASSERT_TRUE(table.go(pick.rows()[1].recno));
    EXPECT_EQ(platform::integerOf(table.get("custnum")), 20);
    EXPECT_EQ(platform::rtrim(platform::textOf(table.get("selected"))), "No");
    pick.toggle(1);
    EXPECT_EQ(pick.numselected(), 4);
    pick.allNo();
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 0 of 4");
    pick.allYes();
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 4 of 4");
    // Takes customer 40 out, so that the later count of 3 shows a choice surviving a change of
    // sort.
    pick.toggle(3);

    pick.setCurrent(2);  // customer 30
    // Sorting by days moves customer 30 from index 2 to index 1, and the current row follows the
    // customer instead of staying at its index.
    pick.setSort(clubs::ClubPick::Sort::NumDays);
    EXPECT_EQ(custnums(pick), (std::vector<int64_t>{20, 30, 10, 40}));
    EXPECT_EQ(pick.rows()[static_cast<size_t>(pick.current())].custnum, 30);
    // The run takes the members in the order shown.
    EXPECT_EQ(table.order(), "num_days");
    EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 3 of 4");
    pick.setSort(clubs::ClubPick::Sort::CustNum);
    EXPECT_EQ(custnums(pick), (std::vector<int64_t>{10, 20, 30, 40}));
    EXPECT_EQ(table.order(), "custnum");
    finish();
}

TEST_P(ClubBatchesTest, PrintReportPreviewsTheIncludedRowsOnly) {
    core::Session& s = open();
    (void)selection(s, fourMembers());
    clubs::ClubRun run;
    clubs::ClubPick pick(s, "NEW", run);
    // Rows 0 and 2 are customers 10 and 30, which leaves 20 and 40 to be printed.
    pick.toggle(0);
    pick.toggle(2);
    ui().expectYesNo("Print report of the selected orders?", false);
    pick.printReport();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    ui().expectYesNo("Print report of the selected orders?", true);
    pick.printReport();
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].layout, "clubsumm");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    std::vector<int64_t> printed;
    for (const platform::Record& row : runs[0].records) {
        printed.push_back(platform::integerOf(row.get("custnum")));
    }
    EXPECT_EQ(printed, (std::vector<int64_t>{20, 40}));
    // Printing narrows the rows only for the report; the selection itself is unchanged.
    EXPECT_EQ(pick.numselected(), 2);
    finish();
}

TEST_P(ClubBatchesTest, ExportWritesEveryRowIncludedOrNot) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    (void)selection(s, fourMembers());
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Replishment_Club_Details.XLS";
    clubs::ClubRun run;
    clubs::ClubPick pick(s, "NEW", run);
    // Customer 20 is excluded and the list sorted by days before exporting, so the sheet shows
    // both that excluded rows are written and that the shown order is kept.
    pick.toggle(1);
    pick.setSort(clubs::ClubPick::Sort::NumDays);
    // No: nothing asked further. Cancel: the file is not made.
    ui().expectYesNo("Export orders to Excel?", false);
    pick.exportToExcel();
    ui().expectYesNo("Export orders to Excel?", true);
    ui().expectSaveFile(std::nullopt, "Export to:");
    pick.exportToExcel();
    EXPECT_EQ(ui().lastMessage(), " File was NOT created. ");
    EXPECT_FALSE(std::filesystem::exists(file));

    ui().expectYesNo("Export orders to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    pick.exportToExcel();
    EXPECT_EQ(ui().lastMessage(), "4 records copied to " + file.string());
    const std::vector<std::string> sheet = sheetRows(file);
    // One header line and all four members.
    ASSERT_EQ(sheet.size(), 5U);
    EXPECT_EQ(sheet[0],
              "custnum|lastname|firstname|phone|ocnum|itemcnt|odr_total|selected|last_date|"
              "num_days|date_type|descline");
    // In the order shown.
    EXPECT_EQ(sheet[1], "20|Bell|-|-|520|0|19.95|No|-|0|None|     20  Bell, Cy");
    EXPECT_EQ(sheet[2], "30|Cole|-|-|530|1|19.95|Yes|2024-02-29|5|Order|     30  Cole, Amy");
    EXPECT_EQ(sheet[3], "10|Avery|-|-|510|1234|19.95|Yes|2024-01-25|40|Print|     10  Avery, Bo");
    EXPECT_EQ(sheet[4], "40|Dunn|-|-|540|2|19.95|Yes|2024-02-22|12345|Ship|     40  Dunn, Di");
    // The export leaves the list as it stood.
    EXPECT_EQ(s.area("srchtemp")->order(), "num_days");
    finish();
}

TEST_P(ClubBatchesTest, ExceptionsBeforeARunAskForARunAndTheListClosesItsSelection) {
    core::Session& s = open();
    (void)selection(s, fourMembers());
    clubs::ClubRun run;
    // The handler is queued first because clubpick() shows the list itself and returns only after
    // exit(). It then closes srchtemp, which the selection had opened.
    screens().expectForm<clubs::ClubPick>([](clubs::ClubPick& pick) {
        pick.exceptionsReport();
        pick.exit();
    });
    EXPECT_EQ(clubs::clubpick(s, "NEW", run), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "You must add orders before viewing the exceptions report."});
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

// Covers the tests written for ClubBatchesTest; the derived suite below is a suite of its own and
// has its own instantiation.
QUORVANE_INSTANTIATE_ENGINES(ClubBatchesTest);

// --- with the options screen and the run ---------------------------------------------------

/// One member due on 03/01/2024, paying by check, with one line of an item in stock.
class ClubBatchesRunTest : public ClubBatchesTest {
protected:
    // Adds the member's rows straight to the data set, so it can be called before open(). It makes
    // no selection; the options have to find the member.
    void dueMember() {
        for (const auto& [table, fields] : dueTeaMemberRows()) {
            appendRow(data(), table, fields);
        }
    }

    // Reads the orders through a separate opening of the table and counts those whose rpordernum
    // is the given run, independent of what the screens report.
    int64_t ordersOfRun(int64_t run) {
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        int64_t count = 0;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            count += platform::integerOf(orders->get("rpordernum")) == run ? 1 : 0;
        }
        return count;
    }
};

TEST_P(ClubBatchesRunTest, TheLoopMakesARunOnceFromTheOptionsAndReviewsIt) {
    dueMember();
    core::Session& s = open();
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) {
        EXPECT_TRUE(list.rows().empty());
        list.processNewBatch();
    });
    screens().expectForm<clubs::ClubOptions>([](clubs::ClubOptions& options) {
        // The begin date moves from today less 28 days to the earliest due date.
        EXPECT_EQ(options.begdate(), Date(2024, 3, 1));
        EXPECT_EQ(options.enddate(), Date(2024, 3, 5));
        options.continueRun();
    });
    // Filled in by the pick list handler and read by the review handler and the final count. It is
    // captured by reference and has to live until the module returns.
    int64_t run = 0;
    screens().expectForm<clubs::ClubPick>([this, &run](clubs::ClubPick& pick) {
        ASSERT_EQ(pick.rows().size(), 1U);
        EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 1 of 1");
        // Only one answer is queued for the two addOrders() calls, so a second question would find
        // none.
        ui().expectYesNo("Add orders for selected members?", true);
        pick.addOrders();
        EXPECT_FALSE(pick.addOrdersEnabled());
        run = pick.currbatchno();
        EXPECT_GT(run, 0);
        // A second Add Orders asks nothing and runs nothing.
        pick.addOrders();
        pick.exceptionsReport();
        EXPECT_EQ(ui().lastMessage(), "There are no exceptions for this batch.");
        pick.exit();
    });
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) {
        ASSERT_EQ(list.rows().size(), 1U);
        EXPECT_NE(list.rows()[0].descline.find("OK"), std::string::npos) << list.rows()[0].descline;
        // The finished run is the only row; choosing it leads the loop to the review, and from
        // there back to the list.
        list.chooseRun(0);
    });
    screens().expectForm<clubs::ClubEdit>([this, &run](clubs::ClubEdit& review) {
        EXPECT_EQ(review.clubatchno(), run);
        EXPECT_EQ(review.ordsadded(), 1);
        EXPECT_FALSE(review.firstonumText().empty());
        // One order was made, so the first and the last order number are the same.
        EXPECT_EQ(review.firstonumText(), review.lastonumText());
        // Drops the requests of earlier steps, so the checks below see only what the review
        // prints.
        m_rig->reports.clear();
        ui().expectYesNo("Print a summary of all orders created in this batch?", true);
        review.printDetails();
        ASSERT_FALSE(m_rig->reports.requests().empty());
        EXPECT_EQ(m_rig->reports.requests().back().layout, "clubsumm");
        EXPECT_EQ(m_rig->reports.requests().back().records.size(), 1U);
        review.exit();
    });
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) { list.exit(); });
    EXPECT_TRUE(s.modules.run(s, "clublist"));
    // The stored orders confirm that the repeated call in the pick list made no second order.
    EXPECT_EQ(ordersOfRun(run), 1);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    EXPECT_EQ(s.area("clubtemp"), nullptr);
    // The run must leave no record lock held once the loop has ended.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

TEST_P(ClubBatchesRunTest, AddOrdersRunsOnceOverTheSelectionAndKeepsThePlace) {
    dueMember();
    core::Session& s = open();
    // Builds the selection directly, without the options form; the result 1 matches the single row
    // the pick list shows.
    ASSERT_EQ(clubs::clubmktpNew(s, {.begdate = Date(2024, 2, 6), .enddate = Date(2024, 3, 5)}), 1);
    clubs::ClubRun run;
    // The run carries the same date range as the selection built above.
    run.range = {.begdate = Date(2024, 2, 6), .enddate = Date(2024, 3, 5)};
    // The pick list works on the caller's run: addOrders() fills run.currbatchno, so run has to
    // outlive pick.
    clubs::ClubPick pick(s, "NEW", run);
    ASSERT_EQ(pick.rows().size(), 1U);
    EXPECT_EQ(pick.rows()[0].custnum, 21);
    // No: the button stays for a later Yes.
    ui().expectYesNo("Add orders for selected members?", false);
    pick.addOrders();
    EXPECT_TRUE(pick.addOrdersEnabled());
    EXPECT_EQ(ordersOfRun(1), 0);
    ui().expectYesNo("Add orders for selected members?", true);
    pick.addOrders();
    EXPECT_FALSE(pick.addOrdersEnabled());
    ASSERT_GT(run.currbatchno, 0);
    EXPECT_EQ(pick.currbatchno(), run.currbatchno);
    EXPECT_EQ(ordersOfRun(run.currbatchno), 1);
    // The list keeps its row and its current position after the run, although adding orders is now
    // disabled.
    EXPECT_EQ(pick.rows().size(), 1U);
    EXPECT_EQ(pick.current(), 0);
    // No question is queued for this call, and the count stays at 1.
    pick.addOrders();
    EXPECT_EQ(ordersOfRun(run.currbatchno), 1);
    pick.exceptionsReport();
    EXPECT_EQ(ui().lastMessage(), "There are no exceptions for this batch.");
    finish();
}

// Cancelling the options skips the pick list, so the next form after the options is the run list
// again, still empty.
TEST_P(ClubBatchesRunTest, CancelOnTheOptionsMakesNoRunAndNoPickList) {
    dueMember();
    core::Session& s = open();
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) { list.processNewBatch(); });
    screens().expectForm<clubs::ClubOptions>([](clubs::ClubOptions& options) { options.cancel(); });
    screens().expectForm<clubs::ClubList>([](clubs::ClubList& list) {
        EXPECT_TRUE(list.rows().empty());
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "clublist"));
    EXPECT_EQ(ordersOfRun(1), 0);
    finish();
}

TEST_P(ClubBatchesRunTest, AllNoThenAddOrdersIsRefusedAndTheButtonStaysDisabled) {
    dueMember();
    core::Session& s = open();
    (void)selection(s, {{21, "Lee", 1, day(2, 1), 33, "Order", "     21  Lee, Ann"}});
    clubs::ClubRun run;
    clubs::ClubPick pick(s, "NEW", run);
    // With nobody selected the question is still asked, and only after Yes is the run refused.
    pick.allNo();
    ui().expectYesNo("Add orders for selected members?", true);
    pick.addOrders();
    EXPECT_EQ(ui().lastMessage(), "You must select at least one member to process.");
    // Unlike a No to the question, this refusal disables the button, and selecting everyone again
    // does not bring it back: the next addOrders() asks nothing.
    EXPECT_FALSE(pick.addOrdersEnabled());
    pick.allYes();
    pick.addOrders();
    EXPECT_EQ(run.currbatchno, 0);
    // Run number 0 means no run was made, and no order may be stored under it either.
    EXPECT_EQ(ordersOfRun(0), 0);
    pick.exceptionsReport();
    EXPECT_EQ(ui().lastMessage(), "You must add orders before viewing the exceptions report.");
    finish();
}

// Runs the tests of the derived suite; the tests of its base class are not repeated here.
QUORVANE_INSTANTIATE_ENGINES(ClubBatchesRunTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks what processing the adjustment journal does to the stock counts, the journal rows and the
 * logs. The fixture rewrites the tables for a case, opens a session on them, and reads the results
 * back as short strings through table handles apart from the session's. A table of cases covers
 * the adjustment types and edge cases; further tests cover a moved clock, silent processing, a
 * module run between rows, a fault, a held row and two processes at once. A last fixture runs one
 * journal in several storage modes. Call seed() before openSession(), and openSession() before
 * shown().
 */
#include "inventory/adjustments.h"

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"
#include "inventory/item_map_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;

// Has to agree with the session clock: rows due on this date are expected to be processed at once
// and stamped 03/05/2024.
const Date kToday(2024, 3, 5);

/// A journal row as a case writes it.
struct JournalRow {
    // The defaults describe a receipt for W that is due today, so a case names just the fields it
    // changes.
    std::string sku = "W";
    // As the cases show, 1 and 3 add to on hand, 2 and 4 subtract from it, 5 sets it to zero, 6
    // changes on order, and 7 replaces on hand with the quantity. Other values move nothing.
    int64_t transtype = 1;
    // Written without a sign for types that subtract: an RTV of 10 is 10, not -10. Type 6 does
    // take a negative quantity, which lowers on order.
    int64_t qty = 0;
    // A row is due once the clock reaches this date; a date in the past is due as well.
    Date effectdate = kToday;
    // Makes processing run the BkORels module once this row is stamped.
    bool releaseBo = false;
    // Lets a receipt reset the outofstk flag of the stock record as it adds to the count.
    bool clearIgnore = false;
    bool deleted = false;
};

/// A data set with the stock record W (vendor 12) whose counts each case sets, its alias
/// item, and the journal rows of the case numbered from 1.
class AdjustmentsTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Replaces the stock, item, journal and log rows, so one test can seed many times in the same
    // installation. Rows left from an earlier case would change the count in the question and the
    // expected lists.
    void seed(int64_t onhand, int64_t onorder, bool outofstk, const std::vector<JournalRow>& rows) {
        for (const char* name : {"skumast", "skus", "invadj", "inventory_log", "errorlog"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        // Processing copies the vendor number to the journal row. A 12 in a journal string
        // therefore marks a row that was processed, and 0 one that was left alone.
        appendRow(data(), "skumast",
                  {{"sku", Value("W")},
                   {"onhand", Value(onhand)},
                   {"onorder", Value(onorder)},
                   {"outofstk", Value(outofstk)},
                   {"vendornum", Value(12)}});
        appendRow(data(), "skus", {{"item", Value("W")}, {"sku", Value("W")}});
        int64_t number = 0;
        // Numbers follow the order of the list, starting at 1, so expected strings can name rows
        // by position.
        for (const JournalRow& row : rows) {
            addJournalRow(++number, row);
        }
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        // datacfg is not emptied above, so a record is added the first time and reused by later
        // calls.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // The cases compare both the inventory log and the error log, so both flags are set before
        // a session is opened.
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }
    void addJournalRow(int64_t number, const JournalRow& row) {
        appendRow(data(), "invadj",
                  {{"invadjnum", Value(number)},
                   {"entdate", Value(kToday)},
                   {"effectdate", Value(row.effectdate)},
                   {"item", Value(row.sku)},
                   {"sku", Value(row.sku)},
                   {"qty", Value(row.qty)},
                   {"transtype", Value(row.transtype)},
                   {"release_bo", Value(row.releaseBo)},
                   {"cleariginv", Value(row.clearIgnore)}});
        // The row is appended first and then deleted through a second handle. goBottom() finds it
        // because it was the last one added.
        if (row.deleted) {
            auto journal = data().open(*m_registry.find("invadj"), "invadj");
            journal->goBottom();
            journal->deleteRecord();
        }
    }

    // Starts a new rig and makes it the one shown() reads, so the texts and the scripted questions
    // of an earlier session are not mixed in. The tables are opened here because the tests call
    // the processing directly, without the list module.
    core::Session& openSession() {
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "skus", s.dataSet.datadir);
        core::OPENTABLE(s, "skumast", s.dataSet.datadir);
        core::OPENTABLE(s, "invadj", s.dataSet.datadir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    /// onhand|onorder|outofstk of W.
    std::string stock() {
        // No seek is needed: seed() leaves W as the one undeleted stock record.
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        skumast->goTop();
        return std::to_string(skumast->get("onhand").integer()) + "|" +
               std::to_string(skumast->get("onorder").integer()) + "|" +
               (skumast->get("outofstk").logical() ? "T" : "F");
    }
    /// invadjnum|datedone|vendornum|onhand_b4|variance of the undeleted journal rows.
    std::vector<std::string> journal() {
        std::vector<std::string> rows;
        auto table = data().open(*m_registry.find("invadj"), "invadj");
        for (table->goTop(); !table->eof(); table->skip()) {
            // A pending row has an empty date, which is written as nothing between the bars: row 1
            // before processing reads 1||0|0|0.
            const Date done = table->get("datedone").date();
            rows.push_back(std::to_string(table->get("invadjnum").integer()) + "|" +
                           (done.isEmpty() ? "" : done.toMdy()) + "|" +
                           std::to_string(table->get("vendornum").integer()) + "|" +
                           std::to_string(table->get("onhand_b4").integer()) + "|" +
                           std::to_string(table->get("variance").integer()));
        }
        return rows;
    }
    /// sku|ordernum|on-hand before,change,after|comments|mode|adjustment flag.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            auto n = [&](const char* f) { return std::to_string(log->get(f).integer()); };
            rows.push_back(platform::rtrim(log->get("sku").text()) + "|" + n("ordernum") + "|" +
                           n("oh_before") + "," + n("oh_change") + "," + n("oh_after") + "|" +
                           log->get("comments").text() + "|" +
                           platform::rtrim(log->get("add_or_sub").text()) + "|" +
                           (log->get("inv_adj").logical() ? "T" : "F"));
        }
        return rows;
    }
    std::vector<std::string> errorLog() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("errorlog"), "errorlog");
        for (log->goTop(); !log->eof(); log->skip()) {
            rows.push_back(platform::rtrim(log->get("er_message").text()));
        }
        return rows;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const platform::ShownEntry& e : m_rig->ui.shown()) {
            if (e.kind == platform::ShownKind::YesNo) {
                continue;  // the questions are checked by the script
            }
            texts.push_back(e.text);
        }
        return texts;
    }

    // Null until openSession() runs. The fixture borrows the rig and does not delete it.
    SessionRig* m_rig = nullptr;
};

const std::string kDone = "Inventory Adjustment is done.";
// The padding is fixed, so the text fits counts of one digit. The test with 120 rows matches a
// part of the question without the number instead.
std::string question(int count) {
    return "There are    " + std::to_string(count) +
           " transactions that need to be implemented. Process the inventory adjustment(s) now?";
}

/// One edge case of the journal: W's counts, the rows, the answer to the question, and
/// what W, the journal, the log, the error log and the texts shown come to.
struct JournalCase {
    std::string name;
    int64_t onhand = 0;
    int64_t onorder = 0;
    bool outofstk = false;
    std::vector<JournalRow> rows;
    // Differs from the number of rows when some are deleted or not yet due: three rows with one
    // dated tomorrow and one deleted give 1.
    int asked = 1;  // the count the question names; 0: no question
    bool answer = true;
    // Written as stock() does. For example, 4 on hand less an RTV of 10 stops at zero and gives
    // 0|0|F.
    std::string stock;
    // Written as journal() does. A physical count of 12 over 15 on hand gives
    // 1|03/05/2024|12|15|-3, since 12 - 15 = -3; the other types leave the last two fields at 0.
    std::vector<std::string> journal;
    // Written as logRows() does. When an RTV is cut off at zero the log keeps the quantity asked
    // for, as in 4,-10,0, so before plus change need not equal after. Out of stock logs what was
    // really removed, as in 6,-6,0.
    std::vector<std::string> log;
    std::vector<std::string> errors;
    // The closing notice is expected unless a case says otherwise. Cases that answer No or have
    // nothing due set an empty list.
    std::vector<std::string> shown = {kDone};
};

// Fields a case leaves out keep their defaults, so an absent log or error list is itself a check
// that nothing was written there. Type 6 and types outside 1 to 7 are stamped without a log row.
std::vector<JournalCase> journalCases() {
    // Processing starts each log comment with this text, and the reason for the change follows it.
    const std::string called = "Called from INVADJ.  ";
    return {
        {.name = "an RTV past the count floors at 0, whatever no_neginv says",
         .onhand = 4,
         .rows = {{.transtype = 2, .qty = 10}},
         .stock = "0|0|F",
         .journal = {"1|03/05/2024|12|0|0"},
         .log = {"W|-8888|4,-10,0|" + called +
                 "On hand count was zeroed out because this adjustment would have made the count "
                 "negative.  RTV.|SUB|T"},
         .errors = {"Tried to make on hand count negative"}},
        {.name = "a transfer out within the count is not floored",
         .onhand = 10,
         .rows = {{.transtype = 4, .qty = 3}},
         .stock = "7|0|F",
         .journal = {"1|03/05/2024|12|0|0"},
         .log = {"W|-8888|10,-3,7|" + called + "Transfer Out.|SUB|T"}},
        {.name = "a physical count keeps the count before and the variance",
         .onhand = 15,
         .rows = {{.transtype = 7, .qty = 12}},
         .stock = "12|0|F",
         .journal = {"1|03/05/2024|12|15|-3"},
         .log = {"W|-8888|15,-3,12|" + called +
                 "Physical Inventory Adjustment:  On Hand quantity was replaced with new "
                 "count.|SUB|T"}},
        {.name = "out of stock zeroes the count and leaves the ignore flag",
         .onhand = 6,
         .outofstk = true,
         .rows = {{.transtype = 5, .qty = 1}},
         .stock = "0|0|T",
         .journal = {"1|03/05/2024|12|0|0"},
         .log = {"W|-8888|6,-6,0|" + called +
                 "On hand count was zeroed out because this sku is OUT OF STOCK.|SUB|T"}},
        {.name = "a negative on order lowers on order and logs nothing",
         .onorder = 10,
         .rows = {{.transtype = 6, .qty = -5}},
         .stock = "0|5|F",
         .journal = {"1|03/05/2024|12|0|0"}},
        {.name = "a receipt that clears the ignore flag clears it with the count",
         .onhand = 2,
         .outofstk = true,
         .rows = {{.transtype = 1, .qty = 5, .clearIgnore = true}, {.transtype = 3, .qty = 1}},
         .asked = 2,
         .stock = "8|0|F",
         .journal = {"1|03/05/2024|12|0|0", "2|03/05/2024|12|0|0"},
         .log = {"W|-8888|2,5,7|" + called + "Receipts.|ADD|T",
                 "W|-8888|7,1,8|" + called + "Transfer In.|ADD|T"}},
        {.name = "a type outside 1 to 7 moves nothing and is stamped",
         .onhand = 3,
         .rows = {{.transtype = 9, .qty = 4}},
         .stock = "3|0|F",
         .journal = {"1|03/05/2024|12|0|0"}},
        {.name = "rows dated tomorrow and deleted rows are not counted",
         .onhand = 1,
         .rows = {{.qty = 2, .effectdate = kToday.addDays(1)},
                  {.qty = 3, .effectdate = kToday.addDays(-3)},
                  {.qty = 4, .deleted = true}},
         .stock = "4|0|F",
         .journal = {"1||0|0|0", "2|03/05/2024|12|0|0"},
         .log = {"W|-8888|1,3,4|" + called + "Receipts.|ADD|T"}},
        {.name = "No keeps every row pending",
         .onhand = 1,
         .rows = {{.qty = 2}},
         .answer = false,
         .stock = "1|0|F",
         .journal = {"1||0|0|0"},
         .shown = {}},
        {.name = "nothing due asks nothing",
         .onhand = 1,
         .rows = {{.qty = 2, .effectdate = kToday.addDays(1)}},
         .asked = 0,
         .stock = "1|0|F",
         .journal = {"1||0|0|0"},
         .shown = {}},
        {.name = "a SKU without a stock record stays pending with the warning",
         .onhand = 1,
         .rows = {{.sku = "NOPE", .qty = 2}, {.qty = 1}},
         .asked = 2,
         .stock = "2|0|F",
         .journal = {"1||0|0|0", "2|03/05/2024|12|0|0"},
         .log = {"W|-8888|1,1,2|" + called + "Receipts.|ADD|T"},
         // The error log's message field holds the first 50 characters.
         .errors = {"SKU:  NOPE was not found in the SKUMAST table.  In"},
         .shown = {"Warning!  SKU:  NOPE was not found in the SKUMAST table.  Adjustment was not "
                   "made!",
                   kDone}},
    };
}

// Gives the table of cases a suite name of its own while keeping the fixture's helpers.
class JournalCases : public AdjustmentsTest {};

TEST_P(JournalCases, EdgeCasesApplyEachTypeAsItShould) {
    // The cases share one installation, so each begins with seed() and a new session. The trace
    // adds the case name to a failure.
    for (const JournalCase& c : journalCases()) {
        SCOPED_TRACE(c.name);
        seed(c.onhand, c.onorder, c.outofstk, c.rows);
        core::Session& s = openSession();
        // With nothing due no answer is scripted, because an unused one would fail the check on
        // remaining expectations below.
        if (c.asked > 0) {
            m_rig->ui.expectYesNo(question(c.asked), c.answer);
        }
        // An exception is turned into a failure of this case, so the loop still reaches the cases
        // after it.
        try {
            EXPECT_EQ(inventory::ExitAndProcess(s), 0);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(journal(), c.journal);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(errorLog(), c.errors);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        // No record lock may remain, whether the rows were applied, refused with No or skipped for
        // want of a stock record.
        EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);
    }
}

// A row dated tomorrow waits for tomorrow's exit.
TEST_P(AdjustmentsTest, ARowDatedTomorrowIsAppliedFromTomorrowOn) {
    seed(1, 0, false, {{.qty = 2, .effectdate = kToday.addDays(1)}});
    core::Session& s = openSession();
    // No question is scripted, as the row is due on 03/06 and the clock still says 03/05.
    EXPECT_EQ(inventory::ExitAndProcess(s), 0);
    EXPECT_EQ(journal(), std::vector<std::string>{"1||0|0|0"});
    // Goes two days on, past the due date, to show that an overdue row is still picked up.
    m_rig->clock.set(platform::DateTime(kToday.addDays(2), 9, 0, 0));
    m_rig->ui.expectYesNo(question(1), true);
    EXPECT_EQ(inventory::ExitAndProcess(s), 0);
    // The stamp is the day of processing, 03/07, and not the row's own date of 03/06.
    EXPECT_EQ(journal(), std::vector<std::string>{"1|03/07/2024|12|0|0"});
    EXPECT_EQ(stock(), "3|0|F");
}

// Without messages a missing stock record writes only the error-log warning.
TEST_P(AdjustmentsTest, TheNoMessageFlagLeavesOnlyTheErrorLogWarning) {
    seed(1, 0, false, {{.sku = "NOPE", .qty = 2}, {.qty = 1}});
    core::Session& s = openSession();
    Table* journalArea = s.area("invadj");
    ASSERT_NE(journalArea, nullptr);
    // The function works on the current record of the session's invadj area, so the test has to
    // place it on a row before each call.
    journalArea->goTop();
    // Returns false because NOPE has no stock record. No text appears, but the warning is still
    // written to the error log.
    EXPECT_FALSE(inventory::Update_SKUMAST_and_INVADJ_Tables_For_One_Adjustment(s, true, true));
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(errorLog().size(), 1u);
    journalArea->skip();
    // This call ends its log row with F in the adjustment flag, where rows written through
    // ExitAndProcess end with T.
    EXPECT_TRUE(inventory::Update_SKUMAST_and_INVADJ_Tables_For_One_Adjustment(s, false, true));
    EXPECT_EQ(logRows(),
              std::vector<std::string>{"W|-8888|1,1,2|Called from INVADJ.  Receipts.|ADD|F"});
    // A row applied already is left as it is.
    EXPECT_TRUE(inventory::Update_SKUMAST_and_INVADJ_Tables_For_One_Adjustment(s, true, false));
    // The count went from 1 to 2 once; applying the row again would have made it 3.
    EXPECT_EQ(stock(), "2|0|F");
    EXPECT_EQ(journal(), (std::vector<std::string>{"1||0|0|0", "2|03/05/2024|12|0|0"}));
}

// The back-order release runs after the first row is stamped and before the second is
// applied; it closes every table, and processing goes on.
TEST_P(AdjustmentsTest, TheBackOrderReleaseRunsBetweenTheRows) {
    seed(0, 0, false, {{.qty = 2, .releaseBo = true}, {.qty = 3}});
    core::Session& s = openSession();
    std::vector<std::string> seen;
    // Registers a module under the name processing calls. It records the stock and the journal at
    // that moment through separate handles, so it sees what has really been stored.
    s.modules.add("BkORels", [&](core::Session& session, const std::vector<Value>&) {
        seen.push_back(stock());
        for (const std::string& row : journal()) {
            seen.push_back(row);
        }
        // Closes the session's tables in the middle of the run, so processing has to open them
        // again and find its place before it can go on to row 2.
        session.closeAll();
    });
    m_rig->ui.expectYesNo(question(2), true);
    EXPECT_EQ(inventory::ExitAndProcess(s), 0);
    // At the time of the call, row 1 has added its 2 and is stamped, while row 2 is still pending.
    EXPECT_EQ(seen, (std::vector<std::string>{"2|0|F", "1|03/05/2024|12|0|0", "2||0|0|0"}));
    // Both rows count once: 0 + 2 + 3 = 5.
    EXPECT_EQ(stock(), "5|0|F");
    EXPECT_EQ(journal(), (std::vector<std::string>{"1|03/05/2024|12|0|0", "2|03/05/2024|12|0|0"}));
    EXPECT_EQ(shown(), std::vector<std::string>{kDone});
}

// A fault between the count and the stamp leaves the count, the log and the row as they
// were.
TEST_P(AdjustmentsTest, TheCountTheLogRowAndTheStampLandTogether) {
    seed(5, 0, false, {{.transtype = 2, .qty = 2, .clearIgnore = true}});
    core::Session& s = openSession();
    // The hook runs inside the row's transaction, before the date is written, so throwing here
    // shows whether the count and the log row are undone as well.
    s.part<inventory::AdjustmentJournalState>().beforeStamp = [](int64_t) {
        throw std::runtime_error("power cut");
    };
    m_rig->ui.expectYesNo(question(1), true);
    // The exception has to reach the caller; processing undoes the row but does not hide the
    // fault.
    EXPECT_THROW((void)inventory::ExitAndProcess(s), std::runtime_error);
    EXPECT_EQ(stock(), "5|0|F");
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    EXPECT_EQ(journal(), std::vector<std::string>{"1||0|0|0"});
    // The lock must be released on the way out too, or the second attempt below could not take the
    // row.
    EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);
    // The hook belongs to the session and would throw again on the next run if it were kept.
    s.part<inventory::AdjustmentJournalState>().beforeStamp = nullptr;
    m_rig->ui.expectYesNo(question(1), true);
    EXPECT_EQ(inventory::ExitAndProcess(s), 0);
    // The second attempt starts from an untouched count, 5 - 2 = 3. A half-kept first attempt
    // would have given 1.
    EXPECT_EQ(stock(), "3|0|F");
}

// A row another workstation holds is passed over with the notice and stays pending.
TEST_P(AdjustmentsTest, ARowHeldElsewhereIsLeftPending) {
    seed(5, 0, false, {{.qty = 2}});
    core::Session& s = openSession();
    // A handle outside the session plays the other workstation. It has to stay open while
    // processing runs, because it holds the lock.
    auto other = data().open(*m_registry.find("invadj"), "invadj");
    other->goTop();
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    // The held row is still counted in the question; the lock matters only when its turn comes.
    m_rig->ui.expectYesNo(question(1), true);
    EXPECT_EQ(inventory::ExitAndProcess(s), 0);
    EXPECT_EQ(stock(), "5|0|F");
    EXPECT_EQ(journal(), std::vector<std::string>{"1||0|0|0"});
    // The busy notice comes first and the closing notice still follows, so a held row does not end
    // the run as an error.
    EXPECT_EQ(shown(),
              (std::vector<std::string>{std::string(inventory::kAdjustmentBusyText), kDone}));
}

// Two workstations leaving the list at once apply each row once.
TEST_P(AdjustmentsTest, TwoWorkstationsProcessingAtOnceApplyEachRowOnce) {
    // A multiple of 3, so exactly 40 rows are of type 6 and 80 are receipts.
    constexpr int kRows = 120;
    std::vector<JournalRow> rows;
    for (int i = 0; i < kRows; ++i) {
        // Quantities run from 1 to 4 in turn, which adds up to 200 on hand and 100 on order. The
        // totals are worked out below from the same rows.
        rows.push_back({.transtype = i % 3 == 0 ? 6 : 1, .qty = 1 + i % 4});
    }
    seed(0, 0, false, rows);
    int64_t onhand = 0;
    int64_t onorder = 0;
    for (const JournalRow& row : rows) {
        (row.transtype == 6 ? onorder : onhand) += row.qty;
    }
    inChildWorkstations(
        2,
        [&](testing::ChildWorkstation& workstation, int c) {
            // Each child has a session of its own, so the tables are opened again here instead of
            // using the parent's.
            core::Session& child = workstation.session;
            child.login.lastid = c == 0 ? "ONE" : "TWO";
            core::OPENTABLE(child, "skus", child.dataSet.datadir);
            core::OPENTABLE(child, "skumast", child.dataSet.datadir);
            // A pause inside each row's transaction keeps both workstations at work together.
            child.part<inventory::AdjustmentJournalState>().beforeStamp = [](int64_t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            // The number is left out because it depends on timing: one child may already have
            // stamped rows when the other counts.
            workstation.ui.expectYesNo("transactions that need to be implemented", true);
            // A result other than 0 lets the parent tell a failed run from a good one.
            return inventory::ExitAndProcess(child) == 0 ? 0 : 4;
        },
        platform::DateTime(kToday, 14, 7, 9));
    // An update lost between the two would make a total too low, and a row applied twice would
    // make it too high.
    EXPECT_EQ(stock(), std::to_string(onhand) + "|" + std::to_string(onorder) + "|F");
    // Each row must carry a date and the vendor, whichever child processed it.
    for (const std::string& row : journal()) {
        EXPECT_NE(row.find("|03/05/2024|12|"), std::string::npos) << row;
    }
    auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
    int logged = 0;
    for (log->goTop(); !log->eof(); log->skip()) {
        ++logged;
        // Holds for each row because receipts are not cut off at zero. It would fail if a child
        // logged a count that the other had changed in the meantime.
        EXPECT_EQ(log->get("oh_after").integer(),
                  log->get("oh_before").integer() + log->get("oh_change").integer());
    }
    // Rows of type 6 write no log, so 120 - 40 = 80 are expected. A receipt applied by both
    // children would add one more.
    EXPECT_EQ(logged, kRows - kRows / 3);
}

/// The journal over item tables kept in the data set and on a SQL server: W with 4 on
/// hand and 10 on order (the server's test table has no vendor).
class AdjustmentStorageTest : public ItemMapTest {
protected:
    void seed() override {
        platform::Database& dataSet = data();
        // Old journal and log rows are removed so that seeding again for another mode still gives
        // exactly four journal rows.
        for (const char* name : {"invadj", "inventory_log"}) {
            auto table = dataSet.open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        Fields stock = {{"sku", Value("W")}, {"onhand", Value(4)}, {"onorder", Value(10)}};
        if (!sqlMode()) {
            stock.emplace_back("vendornum", Value(12));
        }
        // Stock and items go through the fixture's helpers, which follow the storage mode; the
        // journal and the logs are written straight to the data set in each mode.
        addRow("skumast", stock);
        addItem("W", "W", "WIDGET");
        // Pairs of type and quantity, applied in this order. On hand goes 4, 0 (RTV of 10,
        // floored), 12 (counted), 15 (receipt of 3); on order goes from 10 to 15. Another order
        // would end in other counts.
        const std::vector<std::pair<int64_t, int64_t>> rows = {{2, 10}, {6, 5}, {7, 12}, {1, 3}};
        int64_t number = 0;
        for (const auto& [type, qty] : rows) {
            // The item field is left out here, so processing has to find the stock record by SKU
            // alone.
            appendRow(dataSet, "invadj",
                      {{"invadjnum", Value(++number)},
                       {"effectdate", Value(kToday)},
                       {"sku", Value("W")},
                       {"qty", Value(qty)},
                       {"transtype", Value(type)}});
        }
        auto datacfg = dataSet.open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(true)}});
    }
};

TEST_P(AdjustmentStorageTest, EveryStorageMovesTheSameCounts) {
    // The same expectations run for each storage mode; apart from the vendor number, no result may
    // depend on where the stock is kept.
    inEveryMode([&] {
        core::Session& s = session();
        s.login.lastid = "JOE";
        ui().expectYesNo("There are    4 transactions", true);
        EXPECT_EQ(inventory::ExitAndProcess(s), 0);
        EXPECT_EQ(storedRows("skumast", "sku", Value("W"), {"onhand", "onorder"}),
                  (std::vector<std::vector<std::string>>{{"15", "15"}}));
        std::vector<std::string> stamped;
        auto journal = data().open(*m_registry.find("invadj"), "invadj");
        for (journal->goTop(); !journal->eof(); journal->skip()) {
            stamped.push_back(journal->get("datedone").date().toMdy() + "|" +
                              std::to_string(journal->get("vendornum").integer()) + "|" +
                              std::to_string(journal->get("onhand_b4").integer()) + "|" +
                              std::to_string(journal->get("variance").integer()));
        }
        // Without a vendor in the server's table, the journal field stays at 0.
        const std::string vendor = sqlMode() ? "0" : "12";
        // The third row is the physical count: 0 on hand before, 12 counted, so a variance of 12.
        EXPECT_EQ(stamped, (std::vector<std::string>{
                               "03/05/2024|" + vendor + "|0|0", "03/05/2024|" + vendor + "|0|0",
                               "03/05/2024|" + vendor + "|0|12", "03/05/2024|" + vendor + "|0|0"}));
        std::vector<std::string> logged;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            logged.push_back(std::to_string(log->get("oh_before").integer()) + "," +
                             std::to_string(log->get("oh_change").integer()) + "," +
                             std::to_string(log->get("oh_after").integer()));
        }
        // Four rows give three log entries, as the on-order row logs nothing. Each entry starts
        // from the count the one before it ended with.
        EXPECT_EQ(logged, (std::vector<std::string>{"4,-10,0", "0,12,12", "12,3,15"}));
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    });
}

// Parameterized tests run only for suites that are instantiated, so a new fixture needs its own
// line here.
QUORVANE_INSTANTIATE_ENGINES(AdjustmentsTest);
QUORVANE_INSTANTIATE_ENGINES(AdjustmentStorageTest);
QUORVANE_INSTANTIATE_ENGINES(JournalCases);

}  // namespace
}  // namespace quorvane::testing

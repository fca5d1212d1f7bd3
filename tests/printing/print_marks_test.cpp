/*
 * Checks how orders are claimed for a print batch, how they get a group and a sequence, and how a
 * reprint, the batch header and the run lock behave. A typical test stores orders, lists them in
 * the run's table, calls `markNewBatch` or `markReprint`, and then compares places that must
 * agree: the stored orders, the rows left in the run's table and the header from `findPsInfo`.
 * Orders that cannot be claimed come back in `missing` or `taken`. Two sessions in one test, or
 * two child workstations, stand for competing users of the same data set.
 */
#include "printing/print_marks.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_marks_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;

// Some orders here qualify for two groups, to fix which rule wins: the hold beats overnight in
// 107, and the back order beats the gift message in 106. Order 105 lands in M although its second
// line has status R, so that line still counts.
TEST_P(PrintMarksTest, ANewBatchIsGroupedAndNumberedWithoutGaps) {
    binOf("A", "SKU-A", "B-07");
    binOf("C", "SKU-C", "A-01");
    order(100, 1, {}, "A");                        // S at B-07
    order(101, 1, {{"overnight", Value(true)}});   // O
    order(102, 1, {{"giftmsg", Value("Enjoy")}});  // G
    order(103, 1, {{"shipvia", Value(2)}});        // O by method type
    order(104, 1, {}, "C");                        // S at A-01
    order(105, 2);                                 // M: its second line is removed
    order(106, 1, {{"giftmsg", Value("Hi")}, {"odr_type", Value("B")}});    // B, not G
    order(107, 1, {{"shphold", Value(true)}, {"overnight", Value(true)}});  // H, not O
    order(108, 1, {{"sales_id", Value("WEB")}});                            // W
    order(109, 1, {{"dropship", Value(true)}});                             // D
    order(110, 0);                                                          // N: no lines
    order(111, 1, {{"holduntil", Value(Date(2024, 4, 1))}});                // B
    order(112, 1, {{"shipvia", Value(3)}});  // O: second day not separated
    core::Session& s = session();
    Table& run = runTable(s, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112});

    const MarkingResult result = markNewBatch(s, batch(42));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 13);
    EXPECT_TRUE(result.missing.empty());
    EXPECT_TRUE(result.taken.empty());
    // The sequence runs on across the groups in the order O, W, B, G, M, S, H, D, N and does not
    // restart at 1. Inside a group orders follow their number, except in S, where the bin decides:
    // 104 at A-01 gets 9 and 100 at B-07 gets 10.
    const std::map<int64_t, Marks> expected = {
        {101, {42, "O", 1}},  {103, {42, "O", 2}},  {112, {42, "O", 3}},  {108, {42, "W", 4}},
        {106, {42, "B", 5}},  {111, {42, "B", 6}},  {102, {42, "G", 7}},  {105, {42, "M", 8}},
        {104, {42, "S", 9}},  {100, {42, "S", 10}}, {107, {42, "H", 11}}, {109, {42, "D", 12}},
        {110, {42, "N", 13}},
    };
    EXPECT_EQ(storedMarks(), expected);

    // The run's rows carry their group and the bin location of group S.
    std::map<int64_t, std::string> sorts;
    std::map<int64_t, std::string> lots;
    for (run.goTop(); !run.eof(); run.skip()) {
        sorts[run.get("ordernum").integer()] = run.get("sort").text();
        lots[run.get("ordernum").integer()] = run.get("itemlot").text();
    }
    EXPECT_EQ(sorts[101], "O");
    EXPECT_EQ(sorts[110], "N");
    EXPECT_EQ(lots[100], "B-07");
    EXPECT_EQ(lots[104], "A-01");
    // Order 101 is not in S, and its item X has no bin, so the column stays blank.
    EXPECT_EQ(lots[101], "");

    const std::unique_ptr<platform::Record> header = findPsInfo(s, 42);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 13);
    EXPECT_EQ(platform::integerOf(header->get("totalprted")), 0);
    // The range holds the lowest and the highest order number, not the two ends of the sequence,
    // which would be 101 and 110.
    EXPECT_EQ(header->get("sordernum").integer(), 100);
    EXPECT_EQ(header->get("eordernum").integer(), 112);
    EXPECT_EQ(platform::alltrim(header->get("batch_type").text()), "PICK");
    // The expected date and time are constants, so these checks rely on the harness giving the
    // session a fixed clock.
    EXPECT_EQ(header->get("prtdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(header->get("prttime").text(), "14:07:09");
    finish();
}

// Order 202 has a second-day method, two lines and the overnight flag. It stays in O, so the flag
// beats both the separation and group M. Only 200 falls into group 2, which takes its place in the
// sequence before M.
TEST_P(PrintMarksTest, SeparatedSecondDayOrdersFormGroupTwoRightAfterO) {
    order(200, 1, {{"shipvia", Value(3)}});
    order(201, 1, {{"shipvia", Value(2)}});
    order(202, 2, {{"shipvia", Value(3)}, {"overnight", Value(true)}});
    order(203, 2);
    core::Session& s = session();
    runTable(s, {200, 201, 202, 203});
    NewBatchMarks marks = batch(5);
    marks.separateSecondDay = true;

    ASSERT_TRUE(markNewBatch(s, marks).done);

    EXPECT_EQ(storedMarks(),
              (std::map<int64_t, Marks>{
                  {201, {5, "O", 1}}, {202, {5, "O", 2}}, {200, {5, "2", 3}}, {203, {5, "M", 4}}}));
    finish();
}

// With `ps_sortodr` on, neither the overnight flag, the gift message nor the shipping hold affects
// the group. The sequence is the plain rank by order number: 302 comes first in the run's table
// but gets 3.
TEST_P(PrintMarksTest, SortByOrderNumberPutsEveryOrderInGroupN) {
    order(302, 1, {{"overnight", Value(true)}});
    order(300, 2, {{"giftmsg", Value("x")}});
    // Cleared from an earlier batch: its old group and sequence are overwritten.
    order(301, 1, {{"shphold", Value(true)}, {"psgroup", Value("W")}, {"psbatchseq", Value(9)}});
    core::Session& s = session();
    setRow(s, "datacfg", {{"ps_sortodr", Value(true)}});
    runTable(s, {302, 300, 301});

    // Order 301 can be claimed despite its old marks because it has no batch number; a group and a
    // sequence alone do not make it part of a batch.
    ASSERT_TRUE(markNewBatch(s, batch(6)).done);

    EXPECT_EQ(storedMarks(), (std::map<int64_t, Marks>{
                                 {300, {6, "N", 1}}, {301, {6, "N", 2}}, {302, {6, "N", 3}}}));
    finish();
}

// BOOKS sorts before TOYS, so 401 and 402 come first by number, and 400 takes sequence 3 although
// its number is the lowest. The overnight flag of 401 has no effect, as the group is P throughout.
TEST_P(PrintMarksTest, DepartmentBatchesOrderGroupPByDepartment) {
    order(400, 1);
    order(401, 1, {{"overnight", Value(true)}});
    order(402, 3);
    core::Session& s = session();
    Table& run = runTable(s, {400, 401, 402});
    for (run.goTop(); !run.eof(); run.skip()) {
        // The department is taken from the run's rows, so it has to be filled in before the
        // marking is called.
        run.replace("dept", Value(run.get("ordernum").integer() == 400 ? "TOYS" : "BOOKS"));
    }
    NewBatchMarks marks = batch(7);
    marks.byDept = true;

    ASSERT_TRUE(markNewBatch(s, marks).done);

    EXPECT_EQ(storedMarks(), (std::map<int64_t, Marks>{
                                 {401, {7, "P", 1}}, {402, {7, "P", 2}}, {400, {7, "P", 3}}}));
    EXPECT_TRUE(platform::logicalOf(findPsInfo(s, 7)->get("by_dept")));
    finish();
}

// Order 505 was never stored and ends up in `missing`. Orders 501, 503 and 504 end up in `taken`,
// one for its batch number, one for its tracking number and one for its filled `packslpid`.
TEST_P(PrintMarksTest, OrdersTakenMeanwhileOrMissingLeaveTheRunBeforeTheHeaderIsCounted) {
    order(500, 1);
    order(501, 1, {{"psbatchnum", Value(3)}});  // in another batch by now
    order(502, 1);
    order(503, 1, {{"shiptrack", Value("1Z999")}});  // shipped meanwhile
    order(504, 1, {{"packslpid", Value("ABC")}});
    order(506, 1);
    core::Session& s = session();
    Table& run = runTable(s, {500, 501, 502, 503, 504, 505, 506});

    const MarkingResult result = markNewBatch(s, batch(8));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 3);
    EXPECT_EQ(result.missing, (std::vector<int64_t>{505}));
    EXPECT_EQ(result.taken, (std::vector<int64_t>{501, 503, 504}));
    // The rows of the dropped orders leave the run's table too, so it agrees with the header's
    // count of 3.
    EXPECT_EQ(workOrders(run), (std::vector<int64_t>{500, 502, 506}));
    const std::unique_ptr<platform::Record> header = findPsInfo(s, 8);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 3);
    EXPECT_EQ(header->get("sordernum").integer(), 500);
    EXPECT_EQ(header->get("eordernum").integer(), 506);
    const std::map<int64_t, Marks> marks = storedMarks();
    // Refused orders stay as they were: 501 keeps batch 3. The sequence is counted over the
    // claimed orders only, so 506 gets 3 and the refusals leave no gap.
    EXPECT_EQ(marks.at(501), (Marks{3, "", 0}));
    EXPECT_EQ(marks.at(503), (Marks{0, "", 0}));
    EXPECT_EQ(marks.at(506), (Marks{8, "S", 3}));
    finish();
}

TEST_P(PrintMarksTest, AnOrderLockedByAnotherWorkstationStaysOut) {
    order(600, 1);
    order(601, 1);
    core::Session& other = session();
    Table* held = core::openedTable(other, "orders", other.dataSet.datadir,
                                    core::ModeClause::Default, "ordernum");
    ASSERT_NE(held, nullptr);
    // The lock applies to the record on which `held` stands, so the seek to 601 has to come first
    // and has to succeed.
    ASSERT_TRUE(held->seek(Value(int64_t{601}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));
    core::Session& s = session();
    runTable(s, {600, 601});

    const MarkingResult result = markNewBatch(s, batch(9));

    // A locked order is handled like one that another batch has claimed: it is reported in
    // `taken`, and the run goes on with 600.
    EXPECT_EQ(result.taken, (std::vector<int64_t>{601}));
    EXPECT_EQ(storedMarks().at(601), (Marks{0, "", 0}));
    EXPECT_EQ(storedMarks().at(600), (Marks{9, "S", 1}));
    // The marking gave its own record locks back.
    ASSERT_TRUE(held->seek(Value(int64_t{600}), platform::SeekMode::Exact));
    // The request comes from the other session, because only there would a lock left behind by the
    // marking be in the way.
    EXPECT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));
    held->unlockAll();
    finish();
}

// Order 700 already has a print date and 701 was never stored, so nothing can be claimed. That is
// still a completed run: `done` is true with 0 marked, and a caller has to look at `marked` to
// know whether batch 10 has a header.
TEST_P(PrintMarksTest, NothingLeftWritesNoHeader) {
    order(700, 1, {{"psprtdate", Value(Date(2024, 3, 1))}});
    core::Session& s = session();
    runTable(s, {700, 701});

    const MarkingResult result = markNewBatch(s, batch(10));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 0);
    EXPECT_EQ(findPsInfo(s, 10), nullptr);
    EXPECT_EQ(storedMarks().at(700), (Marks{0, "", 0}));
    finish();
}

// Here the candidate rows are handed over as records, and the marking itself fills the run's
// table, which starts out empty.
TEST_P(PrintMarksTest, RowsNotWrittenYetGoToTheRunTableOnce) {
    order(720, 1);
    order(721, 1, {{"psbatchnum", Value(3)}});  // in another batch by now
    order(722, 1, {{"overnight", Value(true)}});
    order(723, 1, {{"psprtdate", Value(Date(2024, 3, 1))}});
    core::Session& s = session();
    struct Case {
        std::vector<int64_t> given;
        int64_t marked;
        std::vector<int64_t> left;  // the run's table afterwards, in its record order
        std::string sortOfFirst;
    };
    // Order 724 is not stored and appears in both cases: it is left out where something was marked
    // and kept where nothing was.
    const std::vector<Case> cases = {
        // Marked: the claimed rows only, with their group.
        {{722, 721, 720, 724}, 2, {722, 720}, "O"},
        // Nothing marked: every row as it came.
        {{723, 724}, 0, {723, 724}, ""},
    };
    int64_t number = 20;
    for (const Case& c : cases) {
        // The empty table supplies the schema for the records. It is rebuilt for each case, so
        // rows of the case before cannot be mixed in.
        Table& run = runTable(s, {});
        std::vector<platform::Record> rows;
        for (int64_t ordernum : c.given) {
            platform::Record row(run.schema());
            row.set("ordernum", Value(ordernum));
            row.set("selected", Value("Yes"));
            rows.push_back(std::move(row));
        }

        // The increment comes before the use, so the cases run as batches 21 and 22, and 722 is
        // later expected in batch 21.
        const MarkingResult result = markNewBatch(s, batch(++number), std::move(rows));

        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.marked, c.marked);
        EXPECT_EQ(workOrders(run), c.left);
        (void)run.setOrder("");
        run.goTop();
        ASSERT_FALSE(run.eof());
        EXPECT_EQ(platform::alltrim(run.get("sort").text()), c.sortOfFirst);
        EXPECT_EQ(findPsInfo(s, number) != nullptr, c.marked > 0);
    }
    EXPECT_EQ(storedMarks().at(722), (Marks{21, "O", 1}));
    EXPECT_EQ(storedMarks().at(721), (Marks{3, "", 0}));
    finish();
}

TEST_P(PrintMarksTest, ThePsbatchTagDeliversAGroupInSequence) {
    // Even numbers get one line and so group S, odd ones get two lines and group M. M comes first,
    // so 801, 803 and 805 take 1 to 3 and the single-line orders take 4 to 6.
    for (int64_t n = 800; n < 806; ++n) {
        order(n, n % 2 == 0 ? 1 : 2);
    }
    core::Session& s = session();
    runTable(s, {805, 800, 803, 802, 801, 804});
    ASSERT_TRUE(markNewBatch(s, batch(11)).done);

    auto orders = data().open(*m_registry.find("orders"), "orders_tag");
    ASSERT_TRUE(orders->setOrder("psbatch"));
    std::vector<std::pair<int64_t, int64_t>> singles;
    // The key is cut short so that the seek lands on the first entry of group S in batch 11,
    // whatever sequence that entry has.
    for (orders->seek(Value(psbatchKey(11, 'S', 0).substr(0, 11))); !orders->eof();
         orders->skip()) {
        // The tag runs on into other groups and batches, so the walk has to stop at the first row
        // outside this group.
        if (orders->get("psbatchnum").integer() != 11 || orders->get("psgroup").text() != "S") {
            break;
        }
        singles.emplace_back(orders->get("psbatchseq").integer(),
                             orders->get("ordernum").integer());
    }
    EXPECT_EQ(singles, (std::vector<std::pair<int64_t, int64_t>>{{4, 800}, {5, 802}, {6, 804}}));
    finish();
}

TEST_P(PrintMarksTest, AReprintUnmarksPrintedOrdersWithAHistoryLine) {
    // A reprint accepts orders that already have a batch and a print date, which `markNewBatch`
    // turns away. Order 900 has been printed, 901 is in the batch but unprinted, 902 is printed
    // but not chosen, and 903 was never stored.
    order(900, 1,
          {{"psbatchnum", Value(12)},
           {"psgroup", Value("M")},
           {"psbatchseq", Value(1)},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:15:00")},
           {"odrstatus", Value("03/01/2024 saved")}});
    order(901, 1, {{"psbatchnum", Value(12)}, {"psbatchseq", Value(2)}});
    order(902, 1,
          {{"psbatchnum", Value(12)},
           {"psgroup", Value("O")},
           {"psbatchseq", Value(3)},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:16:00")}});
    core::Session& s = session();
    s.login.lastid = "ABC";
    Table& run = runTable(s, {900, 901, 903});

    const MarkingResult result = markReprint(s);

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.missing, (std::vector<int64_t>{903}));
    EXPECT_EQ(workOrders(run), (std::vector<int64_t>{900, 901}));
    // Only the date is emptied. The old time stays in its field, and both old values are kept in
    // the history line.
    EXPECT_TRUE(storedField(900, "psprtdate").isEmpty());
    EXPECT_EQ(storedField(900, "psprttime").text(), "09:15:00");
    // The new text follows the old status after a carriage return, so the earlier history
    // survives. `ABC` comes from `login.lastid`.
    EXPECT_EQ(storedField(900, "odrstatus").text(),
              "03/01/2024 saved\rOrder was re-printed at print batch by:ABC  Original Date "
              "printed: 03/01/2024   time: 09:15:00");
    // A blank group becomes N, both in the stored order and in the run's row. Order 901 had no
    // print date, so it gets no history line.
    EXPECT_EQ(storedField(901, "psgroup").text(), "N");
    EXPECT_EQ(storedField(901, "odrstatus").text(), "");
    // An order not chosen for the reprint keeps its print date.
    EXPECT_EQ(storedField(902, "psprtdate").date(), Date(2024, 3, 1));
    std::map<int64_t, std::string> sorts;
    for (run.goTop(); !run.eof(); run.skip()) {
        sorts[run.get("ordernum").integer()] = run.get("sort").text();
    }
    EXPECT_EQ(sorts, (std::map<int64_t, std::string>{{900, "M"}, {901, "N"}}));
    finish();
}

TEST_P(PrintMarksTest, AReprintLeavesAnOrderHeldElsewhereAsItWas) {
    order(950, 1,
          {{"psbatchnum", Value(14)},
           {"psgroup", Value("S")},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:15:00")}});
    order(951, 1,
          {{"psbatchnum", Value(14)},
           {"psgroup", Value("S")},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:16:00")}});
    core::Session& other = session();
    Table* held = core::openedTable(other, "orders", other.dataSet.datadir,
                                    core::ModeClause::Default, "ordernum");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->seek(Value(int64_t{951}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));
    core::Session& s = session();
    Table& run = runTable(s, {950, 951});

    // The two orders differ only in number, print time and lock, so the lock accounts for the
    // different outcome. Order 951 loses its row in the run's table but keeps its print date, and
    // no history line is written to it.
    const MarkingResult result = markReprint(s);

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.taken, (std::vector<int64_t>{951}));
    EXPECT_EQ(workOrders(run), (std::vector<int64_t>{950}));
    EXPECT_TRUE(storedField(950, "psprtdate").isEmpty());
    EXPECT_EQ(storedField(951, "psprtdate").date(), Date(2024, 3, 1));
    EXPECT_EQ(storedField(951, "odrstatus").text(), "");
    held->unlock();
    finish();
}

TEST_P(PrintMarksTest, TheHeaderIsRecountedFromThePrintedOrders) {
    core::Session& s = session();
    // The header claims three orders while only two will be printed, so `totalatt` and
    // `totalprted` can be told apart afterwards.
    ASSERT_TRUE(CreatePSInfo(s, PsInfoHeader{.psbatchnum = 20,
                                             .batch_type = "PACK",
                                             .totalatt = 3,
                                             .sordernum = 1000,
                                             .eordernum = 1002,
                                             .prtdate = Date(2024, 3, 1),
                                             .prttime = "08:00:00"}));
    order(1000, 1, {{"psbatchnum", Value(20)}});
    order(1001, 1, {{"psbatchnum", Value(20)}});
    order(1002, 1, {{"psbatchnum", Value(20)}});
    // Order 1003 is printed but belongs to batch 21. Counting it would give 3 instead of 2 and
    // bring 9 March into the header.
    order(1003, 1, {{"psbatchnum", Value(21)}, {"psprtdate", Value(Date(2024, 3, 9))}});

    // Nothing printed: the header keeps its creation values.
    EXPECT_EQ(UpdatePSInfo(s, 20), 0);
    EXPECT_EQ(findPsInfo(s, 20)->get("prttime").text(), "08:00:00");

    auto orders = data().open(*m_registry.find("orders"), "orders_print");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t n = orders->get("ordernum").integer();
        if (n == 1000 || n == 1001) {
            // The later date and the later time go to different orders: 1000 has 6 March at 10:00
            // and 1001 has 5 March at 11:00. The header takes both values from 1001, so its date
            // and time belong to one order.
            orders->replace({{"psprtdate", Value(Date(2024, 3, n == 1000 ? 6 : 5))},
                             {"psprttime", Value(n == 1000 ? "10:00:00" : "11:00:00")}});
        }
    }
    EXPECT_EQ(UpdatePSInfo(s, 20), 2);
    const std::unique_ptr<platform::Record> header = findPsInfo(s, 20);
    EXPECT_EQ(platform::integerOf(header->get("totalprted")), 2);
    // The last printed order in table order, not the latest time.
    EXPECT_EQ(header->get("prtdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(header->get("prttime").text(), "11:00:00");
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 3);
    EXPECT_EQ(printedInBatch(s, 20), 2);
    EXPECT_EQ(UpdatePSInfo(s, 99), -1);
    finish();
}

TEST_P(PrintMarksTest, OneRunAtATimeOverADataSet) {
    core::Session& first = session();
    core::Session& second = session();
    PrintRunLock firstLock(first);
    PrintRunLock secondLock(second);

    ASSERT_TRUE(firstLock.take());
    EXPECT_TRUE(firstLock.held());
    // A refused `take` returns false and leaves the object not holding; the caller decides whether
    // to try again.
    EXPECT_FALSE(secondLock.take());
    EXPECT_FALSE(secondLock.held());

    firstLock.release();
    EXPECT_TRUE(secondLock.take());
    // The roles are now swapped, so the lock is not tied to the session that had it first.
    EXPECT_FALSE(firstLock.take());
    secondLock.release();

    // A session that merely has the table open keeps every run out.
    ASSERT_EQ(core::Opendbf(first, "prbatch", first.dataSet.datadir), 0);
    EXPECT_FALSE(secondLock.take());
    core::closedbf(first, "prbatch");
    EXPECT_TRUE(secondLock.take());
    // The messages are the caller's.
    EXPECT_TRUE(ui().shown().empty());
}

TEST_P(PrintMarksTest, ARunOfMoreOrdersThanOneReadTakesMarksEveryOne) {
    std::vector<int64_t> all;
    for (int64_t n = 1; n <= 410; ++n) {
        order(n, 0);
        // The numbers are listed from 410 down to 1, so the run's table is in the reverse of the
        // expected sequence.
        all.push_back(411 - n);
    }
    core::Session& s = session();
    runTable(s, all);

    const MarkingResult result = markNewBatch(s, batch(70));

    EXPECT_EQ(result.marked, 410);
    EXPECT_TRUE(result.missing.empty());
    int64_t expected = 0;
    for (const auto& [ordernum, marks] : storedMarks()) {
        // The map is walked by rising order number, and orders without lines are in N, so order n
        // must have sequence n. Counting that restarted with each read, or a read that was
        // skipped, would show up here.
        EXPECT_EQ(marks, (Marks{70, "N", ++expected})) << ordernum;
    }
    EXPECT_EQ(expected, 410);
    finish();
}

TEST_P(PrintMarksTest, TwoWorkstationsNeverPutOneOrderInTwoBatches) {
    // Orders 1..10 are in both workstations' selections, 11..15 and 16..20 in one each.
    for (int64_t n = 1; n <= 20; ++n) {
        order(n, 1);
    }
    // The returned number tells the outcomes apart: 3 when the run lock was not obtained, 1 when
    // the marking did not finish, 0 for success.
    inChildWorkstations(2, [](testing::ChildWorkstation& ws, int index) {
        core::Session& s = ws.session;
        std::vector<int64_t> chosen;
        for (int64_t n = 1; n <= 10; ++n) {
            chosen.push_back(n);
        }
        for (int64_t n = 11 + index * 5; n < 16 + index * 5; ++n) {
            chosen.push_back(n);
        }
        // The lock is taken before the run's table is built and the orders are claimed, and the
        // object lives until the body ends. The second run therefore finds the batch numbers of
        // the first and cannot claim the ten shared orders.
        PrintRunLock lock(s);
        // The other workstation's run ends soon: wait for it, as a user would try again.
        for (int attempt = 0; !lock.take(); ++attempt) {
            // The limit is reached after at least 40 seconds of sleeping, 20000 times 2 ms, so a
            // lock that is never given back ends in a failure instead of a hang.
            if (attempt > 20000) {
                return 3;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        runTable(s, chosen);
        const MarkingResult result = markNewBatch(s, batch(50 + index));
        s.closeAll();
        return result.done ? 0 : 1;
    });

    std::map<int64_t, int64_t> perBatch;
    for (const auto& [ordernum, marks] : storedMarks()) {
        EXPECT_TRUE(marks.psbatchnum == 50 || marks.psbatchnum == 51) << ordernum;
        ++perBatch[marks.psbatchnum];
        if (ordernum > 10) {
            // An order outside the shared ten can only be in the batch of the one workstation that
            // chose it.
            EXPECT_EQ(marks.psbatchnum, ordernum <= 15 ? 50 : 51) << ordernum;
        }
    }
    core::Session& s = session();
    for (const auto& [batchno, count] : perBatch) {
        const std::unique_ptr<platform::Record> header = findPsInfo(s, batchno);
        ASSERT_NE(header, nullptr) << batchno;
        // A header must count just the orders its own run won: 15 for one batch and 5 for the
        // other.
        EXPECT_EQ(platform::integerOf(header->get("totalatt")), count) << batchno;
    }
    EXPECT_EQ(perBatch[50] + perBatch[51], 20);
    // Which workstation comes first is not determined, so the smaller count is checked: the later
    // run keeps only its own five. A split of the shared orders, such as 12 and 8, would fail.
    EXPECT_EQ(std::min(perBatch[50], perBatch[51]), 5);
    finish();
}

TEST_P(PrintMarksTest, TheFactsOfOneStoredOrder) {
    binOf("A", "SKU-A", "B-07");
    order(1, 3, {{"shipvia", Value(2)}, {"sales_id", Value("WEB")}, {"giftmsg", Value("Hi")}}, "A");
    order(2, 1, {{"odr_type", Value("B")}, {"holduntil", Value(Date(2024, 4, 1))}}, "Z");
    // This row is the order's fourth line and the only one with a gift-wrap charge, so `giftWrap`
    // has to come from a line beyond the first. Item number 19 keeps clear of 10 to 12, which
    // `order` has used.
    appendRow(data(), "items",
              {{"ordernum", Value(int64_t{1})}, {"itemnum", Value(19)}, {"gwcharge", Value(true)}});
    core::Session& s = session();
    auto orders = data().open(*m_registry.find("orders"), "orders_facts");
    // `seek` searches by the active tag, so the tag has to be set before the first seek.
    ASSERT_TRUE(orders->setOrder("ordernum"));

    ASSERT_TRUE(orders->seek(Value(int64_t{1}), platform::SeekMode::Exact));
    const GroupFacts first = groupFacts(s, orders->record());
    EXPECT_EQ(first.lineCount, 4);
    EXPECT_TRUE(first.giftWrap);
    EXPECT_TRUE(first.giftMessage);
    EXPECT_TRUE(first.webOrder);
    EXPECT_EQ(first.shipMethodType, "O");
    EXPECT_FALSE(first.backOrder);
    // The bin is reached from item A over SKU-A to B-07; the order number alone is enough to start
    // from.
    EXPECT_EQ(binLocation(s, 1), "B-07");

    ASSERT_TRUE(orders->seek(Value(int64_t{2}), platform::SeekMode::Exact));
    const GroupFacts second = groupFacts(s, orders->record());
    EXPECT_EQ(second.lineCount, 1);
    EXPECT_FALSE(second.giftWrap);
    EXPECT_TRUE(second.backOrder);
    EXPECT_TRUE(second.holdDate);
    EXPECT_EQ(second.shipMethodType, "G");
    // An item without a SKU row, and an order without lines, have no bin.
    EXPECT_EQ(binLocation(s, 2), "");
    EXPECT_EQ(binLocation(s, 3), "");
    finish();
}

// TEST_P bodies run only once they are instantiated with parameters. A new test in this suite is
// covered by this line and needs none of its own.
QUORVANE_INSTANTIATE_ENGINES(PrintMarksTest);

}  // namespace
}  // namespace quorvane::printing

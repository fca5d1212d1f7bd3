/*
 * Checks the screen that asks, after a print run, which documents came out, and the unmarking of
 * orders that did not. batchSession stores a printed batch and lists the run's orders in the
 * bchpstmp work area; confirm then opens the screen and lets a lambda act as the user. Unmarking
 * goes by batch sequence but stays within the run, so results are read back from the stored orders
 * and from the batch's psinfo row. Answers to yes/no questions have to be queued before confirm,
 * because the questions come up while it runs.
 */
#include "printing/print_confirmation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_marks.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;

// Shared by the order rows, the psinfo header and the screen, so that all of them mean the same
// batch.
constexpr int64_t kBatch = 30;

/// A batch of ten printed orders 1001..1010 with sequence 1..10 and a run over `inRun` of
/// them; orders 2001 and 2002 of the same batch were printed before and are not in the run.
class PrintConfirmationTest : public testing::DataSetScreenTest {
protected:
    // The twelve orders are stored before the session begins. `inRun` may be empty, which suits
    // tests that look at the screen's texts and input alone.
    core::Session& batchSession(const std::vector<int64_t>& inRun) {
        for (int64_t n = 1; n <= 10; ++n) {
            printedOrder(1000 + n, n);
        }
        printedOrder(2001, 11);
        printedOrder(2002, 12);
        core::Session& s = begin();
        // totalprted is left out of the header and reads 0 until something counts it. A total of 8
        // or 12 in a test therefore comes from the call under test, not from this setup.
        EXPECT_TRUE(CreatePSInfo(s, PsInfoHeader{.psbatchnum = kBatch,
                                                 .batch_type = "PICK",
                                                 .totalatt = 12,
                                                 .sordernum = 1001,
                                                 .eordernum = 2002,
                                                 .prtdate = Date(2024, 3, 5),
                                                 .prttime = "14:00:00"}));
        // The run is known to the confirmation through this work area. A row needs just the order
        // number; sequence and print marks are in the stored orders.
        Table& run = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp"));
        for (int64_t ordernum : inRun) {
            platform::Record row(run.schema());
            row.set("ordernum", Value(ordernum));
            (void)run.append(row);
        }
        return s;
    }

    // Writes two kinds of marks: the print date and time, which unmarking clears, and the batch,
    // group and packing-slip fields, which it must leave alone.
    void printedOrder(int64_t ordernum, int64_t seq) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"psbatchnum", Value(kBatch)},
                   {"psgroup", Value("S")},
                   {"psbatchseq", Value(seq)},
                   {"psprtdate", Value(Date(2024, 3, 5))},
                   {"psprttime", Value("14:00:00")},
                   {"packslpid", Value("ABC")},
                   {"packslpdt", Value(platform::DateTime(Date(2024, 3, 5), 14, 0, 0))}});
    }

    // Both ends are included: range(1007, 1010) gives four numbers, and a `from` above `to` gives
    // none.
    static std::vector<int64_t> range(int64_t from, int64_t to) {
        std::vector<int64_t> numbers;
        for (int64_t n = from; n <= to; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    /// The orders without a print date, read as an outside party; the packing-slip and batch
    /// marks must be untouched on every order.
    std::vector<int64_t> unprinted() {
        // Opened under a name of its own, apart from the session's areas, so the check sees what
        // was stored and does not move a record pointer the session uses.
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        std::vector<int64_t> numbers;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            EXPECT_EQ(orders->get("packslpid").text(), "ABC");
            EXPECT_FALSE(orders->get("packslpdt").isEmpty());
            EXPECT_EQ(orders->get("psbatchnum").integer(), kBatch);
            EXPECT_EQ(orders->get("psgroup").text(), "S");
            if (orders->get("psprtdate").isEmpty()) {
                // Date and time are cleared together; an order with one and not the other fails
                // here.
                EXPECT_EQ(orders->get("psprttime").text(), "");
                numbers.push_back(orders->get("ordernum").integer());
            }
        }
        return numbers;
    }

    // Needs the psinfo row that batchSession creates, since the result of the lookup is
    // dereferenced directly.
    int64_t totalPrinted(core::Session& s) {
        return platform::integerOf(findPsInfo(s, kBatch)->get("totalprted"));
    }

    /// The confirmation as the run opens it, the user acting through `act`.
    void confirm(core::Session& s, std::string_view kind, int64_t lastPrinted,
                 std::function<void(PrtPsChk&)> act) {
        // The form has to be expected before prtpschk opens it; `act` runs inside that call, so
        // the checks after confirm see the finished result.
        screens().expectForm<PrtPsChk>(std::move(act));
        prtpschk(s, kind, lastPrinted, kBatch);
    }
};

TEST_P(PrintConfirmationTest, TheLinesNameTheDocumentOfTheKind) {
    core::Session& s = batchSession({});
    PrtPsChk pack(s, "PACK", kBatch, 1001);
    EXPECT_EQ(pack.line1(), "Did all of the packing lists/invoices print properly?");
    EXPECT_EQ(pack.line2(),
              "If not, enter the order number of the last packing list that printed properly.");
    EXPECT_EQ(pack.line3(), "Press [None Printed] if none of the packing lists printed properly.");
    PrtPsChk pick(s, "PICK", kBatch, 1001);
    EXPECT_EQ(pick.line1(), "Did all of the picking tickets/invoices print properly?");
    EXPECT_EQ(pick.line3(),
              "Press [None Printed] if none of the picking tickets printed properly.");
    EXPECT_EQ(pick.lastPrinted(), 1001);
    finish();
}

TEST_P(PrintConfirmationTest, TheOrderNumberBoxTakesTenDigitsAtMost) {
    core::Session& s = batchSession({});
    PrtPsChk screen(s, "PICK", kBatch, 1001);
    struct Case {
        const char* typed;
        bool taken;
        int64_t value;
    };
    // The cases share one screen and their order matters, because refused text leaves the earlier
    // value. "12a" keeps the 0 that the empty text gave, and the eleven digits and "-5" keep
    // 9999999999.
    const std::vector<Case> cases = {
        {"1005", true, 1005},
        {"", true, 0},
        {"12a", false, 0},
        {"9999999999", true, 9999999999},
        {"12345678901", false, 9999999999},
        {"-5", false, 9999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(screen.setLastPrintedText(c.typed), c.taken);
        EXPECT_EQ(screen.lastPrinted(), c.value);
    }
    finish();
}

TEST_P(PrintConfirmationTest, SomePrintedUnmarksTheRunsOrdersAfterTheOneEntered) {
    core::Session& s = batchSession(range(1001, 1010));
    // The whole question is given here; the other tests queue just its last sentence.
    ui().expectYesNo("Did some of the packing slips not print?  Mark the rest as NOT printed?",
                     true);
    confirm(s, "PICK", 1001, [](PrtPsChk& screen) {
        // Order 1006 has sequence 6, so the run's sequences 7 to 10 lose their marks. Orders 2001
        // and 2002 have 11 and 12, also higher, but are not in the run. That leaves 12 - 4 = 8
        // printed.
        ASSERT_TRUE(screen.setLastPrintedText("1006"));
        screen.somePrinted();
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_EQ(unprinted(), range(1007, 1010));
    // Six of the run and the two printed before it.
    EXPECT_EQ(totalPrinted(s), 8);
    finish();
}

TEST_P(PrintConfirmationTest, TheHighestSequenceUnmarksNothing) {
    core::Session& s = batchSession(range(1001, 1010));
    ui().expectYesNo("Mark the rest as NOT printed?", true);
    // The box opens with 1010, sequence 10, the highest in the run, so nothing follows it. The
    // total still becomes 12, which shows that the batch is counted even when no order is
    // unmarked.
    confirm(s, "PACK", 1010, [](PrtPsChk& screen) { screen.somePrinted(); });
    EXPECT_EQ(unprinted(), std::vector<int64_t>{});
    EXPECT_EQ(totalPrinted(s), 12);
    finish();
}

TEST_P(PrintConfirmationTest, SomePrintedInAReprintLeavesTheOrdersOutsideIt) {
    // A reprint of 1002, 1004 and 1009; the user says 1002 came out.
    core::Session& s = batchSession({1002, 1004, 1009});
    ui().expectYesNo("Mark the rest as NOT printed?", true);
    confirm(s, "PICK", 1001, [](PrtPsChk& screen) {
        // Order 1002 has sequence 2. Orders such as 1003 also come later in the batch but were not
        // reprinted, so they keep their date: 12 - 2 = 10 remain.
        screen.setLastPrinted(1002);
        screen.somePrinted();
    });
    EXPECT_EQ(unprinted(), (std::vector<int64_t>{1004, 1009}));
    EXPECT_EQ(totalPrinted(s), 10);
    finish();
}

TEST_P(PrintConfirmationTest, NonePrintedUnmarksTheRunOnly) {
    core::Session& s = batchSession({1003, 1005, 1007});
    ui().expectYesNo("Mark ALL orders in this batch as NOT printed?", true);
    confirm(s, "PICK", 1003, [](PrtPsChk& screen) {
        screen.nonePrinted();
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_EQ(unprinted(), (std::vector<int64_t>{1003, 1005, 1007}));
    // None Printed sets the total to 0 although nine orders outside the run still carry a print
    // date; the recount below gives 12 - 3 = 9.
    EXPECT_EQ(totalPrinted(s), 0);
    // The run's recount afterwards gives the batch's printed orders.
    EXPECT_EQ(UpdatePSInfo(s, kBatch), 9);
    EXPECT_EQ(totalPrinted(s), 9);
    finish();
}

TEST_P(PrintConfirmationTest, RefusalsKeepTheScreenOpenAndChangeNothing) {
    core::Session& s = batchSession(range(1001, 1010));
    // 0 in the box; then No to each question; then an order that is not there.
    ui().expectYesNo("Mark the rest as NOT printed?", false);
    ui().expectYesNo("Mark ALL orders in this batch as NOT printed?", false);
    ui().expectYesNo("Mark the rest as NOT printed?", true);
    confirm(s, "PICK", 0, [](PrtPsChk& screen) {
        screen.somePrinted();
        EXPECT_FALSE(screen.closed());
        screen.setLastPrinted(1005);
        screen.somePrinted();
        EXPECT_FALSE(screen.closed());
        screen.nonePrinted();
        EXPECT_FALSE(screen.closed());
        screen.setLastPrinted(777);
        screen.somePrinted();
        EXPECT_FALSE(screen.closed());
        screen.allPrinted();
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              " 0 (zero) is not a valid Order number. ",
                              "ERROR 770: Unable to locate ORDERS record with OrderNum = 777"}));
    EXPECT_EQ(unprinted(), std::vector<int64_t>{});
    // Still the 0 of the new psinfo row: All Printed closes the screen without counting.
    EXPECT_EQ(totalPrinted(s), 0);
    finish();
}

TEST_P(PrintConfirmationTest, AnOrderHeldElsewhereLeavesEveryMarkInPlace) {
    core::Session& other = begin();
    // Opened through the other session's store, so that the lock on the order belongs to somebody
    // else when the unmarking wants it.
    auto held = other.store().dataSet("maindata")->open(*m_registry.find("orders"), "held");
    core::Session& s = batchSession(range(1001, 1010));
    // The seek goes by the table's current order, so the ordernum order has to be set first.
    ASSERT_TRUE(held->setOrder("ordernum"));
    ASSERT_TRUE(held->seek(Value(int64_t{1009}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));

    // Sequences 7 to 10 are due, and 1009 is locked. The call fails as a whole: 1007 and 1008,
    // which are free, must keep their marks too, and the total is not written.
    EXPECT_FALSE(unmarkAfterSequence(s, kBatch, 6));

    EXPECT_EQ(unprinted(), std::vector<int64_t>{});
    EXPECT_EQ(totalPrinted(s), 0);
    held->unlock();
    // With the lock gone, the same call goes through and has the full effect, so the failed
    // attempt left nothing behind that hinders a retry.
    EXPECT_TRUE(unmarkAfterSequence(s, kBatch, 6));
    EXPECT_EQ(unprinted(), range(1007, 1010));
    EXPECT_EQ(totalPrinted(s), 8);
}

// TEST_P only defines the cases; this instantiation supplies the parameters they run with.
QUORVANE_INSTANTIATE_ENGINES(PrintConfirmationTest);

}  // namespace
}  // namespace quorvane::printing

// The store-to-main-site export run on a data set, both engines: the candidate list and its
// fill step, the batch row and its statuses, the refusals, the order stamps and log lines,
// the closing messages, the store number in file names, the run lock, and a re-export that
// marks orders shipped without moving stock twice.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_run_lock.h"
#include "exports/store_export_fixture.h"
#include "exports/store_to_main_site/store_export_batches.h"
#include "exports/store_to_main_site/store_export_files.h"

namespace quorvane::testing {
namespace {

using exports::StoreRunOptions;

class StoreExportRunTest : public StoreExportTest {};

std::string icv(const platform::Record& r, std::string_view f) {
    return platform::logicalOf(r.get(f)) ? "T" : "F";
}

// Two orders are added to the seeded ones: a back order, to see its number split, and an order of
// a customer who isn't in cust, to see it left out.
TEST_P(StoreExportRunTest, TheCandidateListTakesNeverExportedOrdersWithTheirCustomersAndPayments) {
    core::Session& s = begin();
    // 1013001 is a back order of 3001 and must come out as n_onum 3001, n_otype 1 and n_sub_onum
    // 1, while the seeded orders keep their number and show 0 in the other two.
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{1'013'001})}, {"custnum", Value(int64_t{17})},
                                 {"backodrnum", Value(int64_t{3001})}});
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{1'020'003'001})}, {"custnum", Value(int64_t{55})}});
    auto list = exports::buildStoreCandidates(s, 0);
    Texts rows;
    // The rows are read before the criteria check has run, so fits_crit is still "No" in all of
    // them, also in those that will fit.
    for (list->goTop(); !list->eof(); list->skip()) {
        const platform::Record& r = list->record();
        rows.push_back(std::to_string(platform::integerOf(r.get("ordernum"))) + "|" +
                       platform::textOf(r.get("lastname")) + "|" + platform::textOf(r.get("last_alt")) +
                       "|" + platform::boxText(r, "n_onum") + "|" + platform::boxText(r, "n_otype") +
                       "|" + platform::boxText(r, "n_sub_onum") + "|" + icv(r, "CreatePymt") + "|" +
                       platform::textOf(r.get("payapprov")) + "|" + platform::boxText(r, "payprocdt") +
                       "|" + platform::boxText(r, "paysettldt") + "|" +
                       icv(r, exports::kPaymentIcvSettled) + "|" + icv(r, "icvsettled") + "|" +
                       platform::textOf(r.get("fits_crit")));
    }
    // 3005 went with batch 70; the order of customer 55 has no customer. A payment's dates are
    // its own; without a payment they hold the day the list was built. The order keeps its
    // own icvsettled, the payment's goes beside it.
    EXPECT_EQ(rows, (Texts{"3001|Adams||3001|0|0|T|APP1||02/03/2024|T|F|No",
                           "3002|Adams|Baker|3002|0|0|F||03/05/2024|03/05/2024|F|F|No",
                           "3003|Baker||3003|0|0|F||03/05/2024|03/05/2024|F|F|No",
                           "3004|Adams||3004|0|0|F||03/05/2024|03/05/2024|F|F|No",
                           "1013001|Adams||3001|1|1|F||03/05/2024|03/05/2024|F|F|No"}));
    // With a batch number the list holds the orders of that batch instead, here 3005 alone.
    auto old = exports::buildStoreCandidates(s, 70);
    EXPECT_EQ(old->count(), 1);
}

/// The selection screen of a case: acts on the run table (and the data set) as a user
/// and another workstation would; false for Cancel.
using Select = std::function<bool(StoreExportTest&, platform::WorkTable&)>;

// One run with its settings, what happens while the selection screen is open, and what must be
// left behind. Each case starts from a new seed plus the back order 1013001, so `orders` names six
// orders, or five where the case removes one.
struct StatusCase {
    const char* name;
    Fields settings;
    Select select;
    bool viewExceptions;  // the question on today's refusals is asked
    const char* status;
    Texts orders;      // ordernum|exp_batch ("B" for the run's batch)
    Texts refusals;    // ordernum|reason
    Texts messages;
};

// Stands for a user who leaves each row at "Yes" and goes on.
bool allYes(StoreExportTest&, platform::WorkTable&) { return true; }

TEST_P(StoreExportRunTest, StatusesRefusalsAndMessagesOfARun) {
    // 3003 is the seeded order refused for its ship-to customer. 3004, which has no lines, is left
    // out of the files without a row among the refusals, so no case names it there.
    const std::string refusedShipTo = "3003|Ship-To Cust # 99 was not found in the CUST table.";
    const std::string parent =
        "1013001|Parent order was not BLANK, CANCELLED, PROCESSED, COMPLETED, or SHIPPED and was "
        "not exported.";
    // In the plain case three orders are available: 3001, 3002 and 1013001. An order that is
    // unticked or vanishes lowers the exported count and raises the unselected one, but the
    // available count stays at 3. With exp_fulfil on it is 2, because the back order of the still
    // open 3001 is refused before the selection.
    const StatusCase cases[] = {
        {"EverySelectedOrderGoes", {}, allYes, true, "COMPLETED",
         {"3001|B", "3002|B", "3003|0", "3004|0", "3005|70", "1013001|B"}, {refusedShipTo},
         {"big: Export completed.\r\r# of Orders Available to Export:  3\r\r# of Orders "
          "Exported:  3\r# of Orders NOT Exported (Un-selected):  0"}},
        {"AnUnselectedOrderStays",
         {},
         [](StoreExportTest&, platform::WorkTable& run) {
             // seek() goes by the order in force, so the run table is put in ordernum order first.
             // The value is written with a trailing blank, which makes it as wide as "Yes".
             EXPECT_TRUE(run.setOrder("ordernum"));
             EXPECT_TRUE(run.seek(Value(int64_t{3002}), platform::SeekMode::Exact));
             run.replace("selected", Value("No "));
             return true;
         },
         true, "COMPLETED", {"3001|B", "3002|0", "3003|0", "3004|0", "3005|70", "1013001|B"},
         {refusedShipTo},
         {"big: Export completed.\r\r# of Orders Available to Export:  3\r\r# of Orders "
          "Exported:  2\r# of Orders NOT Exported (Un-selected):  1"}},
        {"CancelledSelection", {}, [](StoreExportTest&, platform::WorkTable&) { return false; },
         false, "CANCELLED", {"3001|0", "3002|0", "3003|0", "3004|0", "3005|70", "1013001|0"},
         {refusedShipTo},
         {"Export was cancelled."}},
        {"NothingReady", {{"exp_procss", Value(true)}}, allYes, false, "CANCELLED",
         {"3001|0", "3002|0", "3003|0", "3004|0", "3005|70", "1013001|0"}, {},
         {"There are no orders that are ready to export.", "Export was cancelled."}},
        {"AnOrderRemovedMeanwhile", {},
         [](StoreExportTest& t, platform::WorkTable&) {
             // The order disappears after the list was built and judged, so only the run itself
             // can notice. It records a refusal, counts 3002 as not exported and still completes
             // with the other two.
             t.dropOrder(3002);
             return true;
         },
         true, "COMPLETED", {"3001|B", "3003|0", "3004|0", "3005|70", "1013001|B"},
         {refusedShipTo, "3002|Order # 3002 was not found in the ORDERS table."},
         {"big: Export completed.\r\r# of Orders Available to Export:  3\r\r# of Orders "
          "Exported:  2\r# of Orders NOT Exported (Un-selected):  1"}},
        {"AnOrderStampedMeanwhileStopsTheRun", {},
         [](StoreExportTest& t, platform::WorkTable&) {
             // By the time the run comes to stamp 3001, the order already belongs to batch 9. The
             // run stops as INCOMPLETE and leaves no stamp of its own: 3001 keeps 9, and 3002 and
             // 1013001 stay at 0.
             t.stampOrder(3001, 9);
             return true;
         },
         false, "INCOMPLETE", {"3001|9", "3002|0", "3003|0", "3004|0", "3005|70", "1013001|0"},
         {refusedShipTo},
         {"Order # 3001 was exported meanwhile by another workstation.  Export aborted."}},
        {"ABackOrderWaitsForItsMainOrder", {{"exp_fulfil", Value(true)}}, allYes, true, "COMPLETED",
         {"3001|B", "3002|B", "3003|0", "3004|0", "3005|70", "1013001|0"}, {parent, refusedShipTo},
         {"big: Export completed.\r\r# of Orders Available to Export:  2\r\r# of Orders "
          "Exported:  2\r# of Orders NOT Exported (Un-selected):  0"}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_sessions.clear();
        m_rig = nullptr;
        // The batch of the previous case must be gone, since the check below expects a single row
        // in exp2dvp.
        seed();
        appendRow(data(), "orders", {{"ordernum", Value(int64_t{1'013'001})},
                                     {"custnum", Value(int64_t{17})},
                                     {"odr_type", Value("B")},
                                     {"backodrnum", Value(int64_t{3001})}});
        // The back order needs a line to fit; without one it would stay behind like 3004.
        line(1'013'001, "A100", 1, Decimal(30), {});
        settings(c.settings);
        core::Session& s = begin();
        // Only a run that completes asks to show the refusals. The three cases that are cancelled
        // or stopped never get to the question, so no answer is queued for them.
        if (c.viewExceptions) {
            ui().expectYesNo("View today's exception orders?", false);
        }
        const exports::StoreExportResult r =
            run(s, true, 0, {}, [&](platform::WorkTable& t) { return c.select(*this, t); });
        // A cancelled or incomplete run counts as run too, because it has made its batch row. The
        // flag is false only where the run is turned away before that, as in the lock, store
        // number and leftover file tests below.
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(boxRows("exp2dvp", {"exp_status"}), Texts{c.status});
        Texts orders;
        // Batch numbers go on from case to case, so the expected lists can't name them. The run's
        // own number is turned into B and others stay: with batch 3, "3001|3" becomes "3001|B"
        // while "3005|70" is kept.
        for (const std::string& o : boxRows("orders", {"ordernum", "exp_batch"})) {
            const std::string batch = o.substr(o.find('|') + 1);
            orders.push_back(o.substr(0, o.find('|') + 1) +
                             (batch == std::to_string(r.expnum) ? "B" : batch));
        }
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(boxRows("exp2dvp_exceptions", {"ordernum", "except_rsn"}), c.refusals);
        EXPECT_EQ(boxes(), c.messages);
        finish();
    }
}

// Checks what a run writes down about itself, in the batch row and in the orders, and then that a
// second new batch finds these orders taken.
TEST_P(StoreExportRunTest, ANewBatchRecordsItsOptionsFlagsTotalsAndLogLines) {
    // These two flags add one condition each to the criteria text, which the batch row must hold
    // in sql_criter, parted by a carriage return.
    settings({{"not_compl", Value(true)}, {"not_canx", Value(true)}});
    core::Session& s = begin();
    ui().expectYesNo("View today's exception orders?", false);
    StoreRunOptions options;
    options.labelled = true;
    options.limited = true;
    const exports::StoreExportResult r = run(s, true, 0, options);
    EXPECT_EQ(r.expnum, 1);
    // Two orders and 50.00 come from 3001 with 40 and 3002 with 10; the refused 3003 adds nothing,
    // also not to the first and last number and date. pendfiles is empty in the row of a completed
    // run.
    EXPECT_EQ(boxRows("exp2dvp", {"expnum", "expdate", "exptime", "exp_status", "nooforders",
                                  "salestotal", "firstonum", "lastonum", "firstodate", "lastodate",
                                  "mark_odrs", "exp_ascii", "exp_ltd", "label_exp", "not_canx",
                                  "not_compl", "exp_auth", "sql_criter", "pendfiles"}),
              Texts{"1|03/05/2024|14:07:09|COMPLETED|2|50.00|3001|3002|02/01/2024|02/02/2024|F|F|T|"
                    "T|T|T|F|odr_status <> 'D'\rNOT completed|"});
    // The log line goes below what odrstatus already held: 3001 keeps "Entered" and a carriage
    // return, while 3002 was empty and starts with the log line. Orders that didn't go get none.
    EXPECT_EQ(boxRows("orders", {"ordernum", "odrstatus"}),
              (Texts{"3001|Entered\rExported by ABC at store # S-01 Date:  03/05/2024 Time:  14:07:09",
                     "3002|Exported by ABC at store # S-01 Date:  03/05/2024 Time:  14:07:09",
                     "3003|", "3004|", "3005|"}));
    EXPECT_EQ(folderFiles(), (Texts{"Export_Items_From_Store_S-01.DBF",
                                    "Export_Orders_From_Store_S-01.DBF"}));
    // The next new batch takes the next number and finds nothing but the refused order.
    m_sessions.clear();
    m_rig = nullptr;
    core::Session& again = begin();
    // Labelled names carry the store number and not the batch, so the files of batch 1 are in the
    // way of batch 2. Yes lets the run go on.
    ui().expectYesNo("One or both of the export files still exist", true);
    const exports::StoreExportResult next = run(again, true, 0, options);
    EXPECT_EQ(next.expnum, 2);
    // 3001 and 3002 bear batch 1 now and are no longer candidates. With nothing ready the run is
    // cancelled, but it has already taken number 2 and keeps its row.
    EXPECT_EQ(next.ready, 0);
    EXPECT_EQ(boxRows("exp2dvp", {"expnum", "exp_status"}), (Texts{"1|COMPLETED", "2|CANCELLED"}));
    finish();
}

// An empty `files` means that the run must be refused, and the loop below uses it as that flag. A
// # in a name stands for the run's batch number.
struct StoreNumberCase {
    const char* storeNum;
    bool labelled;
    Texts files;
    Texts messages;
};

TEST_P(StoreExportRunTest, TheStoreNumberMayOnlyNameAFileOfLettersDigitsDashesAndUnderscores) {
    // Blanks around the number are trimmed, so "  S_01 " names the files S_01, and an empty number
    // becomes UNKNOWN. A blank inside, a dot or a slash refuses the run. The last case has the
    // same "../01" without the label: the number isn't used in the names then and doesn't stop the
    // run.
    const StoreNumberCase cases[] = {
        {"  S_01 ", true, {"Export_Items_From_Store_S_01.TXT", "Export_Orders_From_Store_S_01.TXT"}, {}},
        {"", true, {"Export_Items_From_Store_UNKNOWN.TXT", "Export_Orders_From_Store_UNKNOWN.TXT"}, {}},
        {"../01", true, {}, {std::string(exports::kStoreNumberRefused)}},
        {"S 01", true, {}, {std::string(exports::kStoreNumberRefused)}},
        {"../01", false, {"Export_Items_BN_#.TXT", "Export_Orders_BN_#.TXT"}, {}},
    };
    for (const StoreNumberCase& c : cases) {
        SCOPED_TRACE(c.storeNum);
        m_sessions.clear();
        m_rig = nullptr;
        seed();
        // This must come before begin(), which is when cfg receives the number.
        m_storeNum = c.storeNum;
        core::Session& s = begin();
        StoreRunOptions options;
        options.labelled = c.labelled;
        options.ascii = true;
        if (!c.files.empty()) {
            ui().expectYesNo("View today's exception orders?", false);
        }
        const exports::StoreExportResult r = run(s, true, 0, options);
        Texts files = c.files;
        for (std::string& f : files) {
            // In batch 5, Export_Items_BN_#.TXT becomes Export_Items_BN_5.TXT. The number is known
            // only after the run, since it goes on from case to case.
            if (const size_t at = f.find('#'); at != std::string::npos) {
                f.replace(at, 1, std::to_string(r.expnum));
            }
        }
        EXPECT_EQ(folderFiles(), files);
        EXPECT_EQ(r.ran, !c.files.empty());
        Texts shown = boxes();
        if (!c.files.empty()) {
            // A run that went through ends with a message, so the list isn't empty here. It is
            // taken off so that `messages` holds only refusals.
            shown.pop_back();  // the closing message
        }
        EXPECT_EQ(shown, c.messages);
        // A refused store number leaves no batch row, so the check has to come before the batch is
        // made.
        EXPECT_EQ(boxRows("exp2dvp", {"expnum"}).size(), c.files.empty() ? 0U : 1U);
        finish();
    }
}

TEST_P(StoreExportRunTest, ASecondSessionIsRefusedWhileARunHoldsTheLock) {
    core::Session& first = begin();
    // The lock is taken under the name exp2dvp, the one the export run itself asks for, and `held`
    // keeps it until the test ends. Both sessions live in one process, so the lock must part
    // sessions and not just processes.
    exports::ExportRunLock held(first, "exp2dvp", 1);
    ASSERT_TRUE(held.held());
    core::Session& second = begin();
    const exports::StoreExportResult r = run(second, true, 0, {});
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(boxes(), Texts{std::string(exports::kStoreRunLocked)});
    // The run is turned away before it makes a batch, so no number is used up.
    EXPECT_EQ(boxRows("exp2dvp", {"expnum"}), Texts{});
    // Recovery is kept out as well while a run holds the lock, and says so with -1.
    EXPECT_EQ(exports::recoverStoreExportBatches(second), -1);
}

TEST_P(StoreExportRunTest, MarkingShippedMovesStockOnceAcrossReExports) {
    // The stock checks below need this setting together with markShipped.
    settings({{"eff_inv_eo", Value(true)}});
    core::Session& s = begin();
    ui().expectYesNo("View today's exception orders?", false);
    StoreRunOptions options;
    options.markShipped = true;
    const exports::StoreExportResult first = run(s, true, 0, options);
    ASSERT_EQ(first.exported, 2);
    // 3001 takes two of SKU-A (B200 has no SKU) and 3002 one.
    EXPECT_EQ(boxRows("skumast", {"onhand", "reserved"}), Texts{"7|2"});
    // The rows come by order number, so the first is 3001. Marking fills the tracking text, the
    // completed flag and the ship date, which is the day of the run.
    EXPECT_EQ(boxRows("orders", {"ordernum", "shiptrack", "completed", "fxshipdate"})[0],
              "3001|SENT TO FULFILL|T|03/05/2024");
    // The two pieces of A100 in 3001 and the one in 3002 add up to 3.00.
    EXPECT_EQ(boxRows("catgskus", {"q_shipped"}), Texts{"3.00"});
    // A re-export reads the batch's options, writes the files again and marks again, but the
    // orders already shipped move no stock.
    m_sessions.clear();
    m_rig = nullptr;
    core::Session& again = begin();
    // A re-export keeps its batch number and so its file names, and the files of the first run are
    // still in the folder.
    ui().expectYesNo("One or both of the export files still exist", true);
    ui().expectYesNo("View today's exception orders?", false);
    const std::optional<exports::StoreBatch> batch = exports::readStoreBatch(again, first.expnum);
    ASSERT_TRUE(batch.has_value());
    EXPECT_TRUE(batch->options.markShipped);
    // newBatch is false here, so the list is built from the orders of this batch, and the criteria
    // check is told that it is a re-export.
    const exports::StoreExportResult redo = run(again, false, first.expnum, batch->options);
    EXPECT_EQ(redo.exported, 2);
    // The same 7 and 2 as after the first run; moving the stock again would give 4 and -1.
    EXPECT_EQ(boxRows("skumast", {"onhand", "reserved"}), Texts{"7|2"});
    EXPECT_EQ(boxRows("catgskus", {"q_shipped"}), Texts{"3.00"});
    // The re-export works on the same batch row: no second row is added, and nooforders stays 2
    // and doesn't grow to 4.
    EXPECT_EQ(boxRows("exp2dvp", {"exp_status", "nooforders", "sql_criter"}), Texts{"COMPLETED|2|"});
    EXPECT_EQ(boxes().back(), "2 orders were re-exported.");
    finish();
}

// Follows a run among older rows, to see which refusals and batches are picked by day, by date
// range and by sort order.
TEST_P(StoreExportRunTest, TheBatchHistoryAndTheRefusalsOfADay) {
    // Batch 90 is dated 10 March, after the day of the run, and batch 80 is dated 1 February. With
    // the run's own batch 91 on 5 March, sorting by date and sorting by number thus give different
    // results.
    appendRow(data(), "exp2dvp", {{"expnum", Value(int64_t{90})}, {"expdate", Value(Date(2024, 3, 10))},
                                  {"exp_status", Value("COMPLETED")}});
    appendRow(data(), "exp2dvp", {{"expnum", Value(int64_t{80})}, {"expdate", Value(Date(2024, 2, 1))},
                                  {"exp_status", Value("CANCELLED")}});
    // This refusal is of the same order but of an earlier day, so it must stay out of what the run
    // shows as today's.
    appendRow(data(), "exp2dvp_exceptions", {{"ordernum", Value(int64_t{3003})},
                                             {"except_rsn", Value("Earlier")},
                                             {"entry_date", Value(Date(2024, 3, 1))},
                                             {"batch_num", Value(int64_t{90})}});
    core::Session& s = begin();
    // Yes makes the run hand today's refusals to the viewing step passed as the last argument
    // below.
    ui().expectYesNo("View today's exception orders?", true);
    std::vector<exports::StoreExportException> viewed;
    auto list = exports::buildStoreCandidates(s, 0);
    // The steps of run() are written out here because run() takes no viewing step. newBatch and
    // expnum are left at their defaults, which ask for a new batch.
    exports::StoreExportRequest request;
    request.criteria = exports::checkExportCriteria(s, *list, false).text;
    const exports::StoreExportResult r = exports::exportStoreOrders(
        s, *list, request, [](platform::WorkTable&) { return true; },
        [&](const std::vector<exports::StoreExportException>& rows) { viewed = rows; });
    ASSERT_EQ(viewed.size(), 1U);
    EXPECT_EQ(viewed[0].ordernum, 3003);
    EXPECT_EQ(viewed[0].batchNum, r.expnum);
    // Read without the limit to today, the table gives both refusals, the earlier one first.
    EXPECT_EQ(exports::storeExportExceptions(s).size(), 2U);
    EXPECT_EQ(exports::storeExportExceptions(s)[0].reason, "Earlier");

    auto numbers = [](const std::vector<exports::StoreBatch>& rows) {
        std::vector<int64_t> out;
        for (const exports::StoreBatch& b : rows) {
            out.push_back(b.expnum);
        }
        return out;
    };
    // The new number follows the highest one in the table, 90, not the number of rows.
    EXPECT_EQ(r.expnum, 91);
    // The last day belongs to the range, so the run of 5 March is in it; 80 lies before it and 90
    // after it.
    EXPECT_EQ(numbers(exports::storeBatchHistory(s, Date(2024, 2, 24), Date(2024, 3, 5), true)),
              std::vector<int64_t>{91});
    // An empty date leaves its side of the range open, so 80 comes in as well.
    EXPECT_EQ(numbers(exports::storeBatchHistory(s, Date(), Date(2024, 3, 5), true)),
              (std::vector<int64_t>{80, 91}));
    // With true as the last argument the batches are sorted by date, which puts 91 of 5 March
    // before 90 of 10 March. With false, below, they are sorted by number.
    EXPECT_EQ(numbers(exports::storeBatchHistory(s, Date(), Date(), true)),
              (std::vector<int64_t>{80, 91, 90}));
    EXPECT_EQ(numbers(exports::storeBatchHistory(s, Date(), Date(), false)),
              (std::vector<int64_t>{80, 90, 91}));
    const std::optional<exports::StoreBatch> made = exports::readStoreBatch(s, r.expnum);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->status, "COMPLETED");
    EXPECT_EQ(made->nooforders, 2);
    EXPECT_EQ(made->salestotal, Decimal(50));
    auto history = exports::buildStoreBatchList(s);
    EXPECT_EQ(history->count(), 3);
    // Sorted by expdate, the list must begin with batch 80 of 1 February.
    ASSERT_TRUE(history->setOrder("expdate"));
    history->goTop();
    EXPECT_EQ(platform::integerOf(history->get("expnum")), 80);
    finish();
}

TEST_P(StoreExportRunTest, TheSupportLoginMayLeaveTheOrdersUnmarked) {
    core::Session& s = begin();
    // These are set after begin(), because readySession puts ABC into lastid.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    // The first question comes for this login in debug mode, and the answers are queued in the
    // order of the questions. With no, yes and no the run makes its batch and its files but stamps
    // no order.
    ui().expectYesNo("(QX debugmode)", false);
    ui().expectYesNo("Create one?", true);
    ui().expectYesNo("View today's exception orders?", false);
    const exports::StoreExportResult r = run(s, true, 0, {});
    EXPECT_EQ(r.exported, 2);
    // 3001 and 3002 were exported and still show 0, while the batch row below counts them. 70 is
    // the seeded stamp of 3005.
    EXPECT_EQ(boxRows("orders", {"exp_batch"}), (Texts{"0", "0", "0", "0", "70"}));
    EXPECT_EQ(boxRows("exp2dvp", {"exp_status", "nooforders"}), Texts{"COMPLETED|2"});
    EXPECT_EQ(folderFiles().size(), 4U);
    finish();
}

TEST_P(StoreExportRunTest, FilesStillThereAndAnswerNoAbortsBeforeABatchIsMade) {
    // One leftover file of the two is enough to bring up the question.
    writeFile(file("Export_Items_From_Store_S-01.DBF"), "old");
    core::Session& s = begin();
    ui().expectYesNo("One or both of the export files still exist", false);
    StoreRunOptions options;
    options.labelled = true;
    options.ascii = true;  // the question looks for the table names all the same
    const exports::StoreExportResult r = run(s, true, 0, options);
    // After a no the run ends before it makes a batch or opens a file, so no number is used and
    // the old file keeps its content.
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(boxes(), Texts{"Export aborted."});
    EXPECT_EQ(boxRows("exp2dvp", {"expnum"}), Texts{});
    EXPECT_EQ(folderFiles(), Texts{"Export_Items_From_Store_S-01.DBF"});
    EXPECT_EQ(readFile(file("Export_Items_From_Store_S-01.DBF")), "old");
    finish();
}

// Gives the tests above their engines; without it their TEST_P bodies wouldn't run.
QUORVANE_INSTANTIATE_ENGINES(StoreExportRunTest);

}  // namespace
}  // namespace quorvane::testing

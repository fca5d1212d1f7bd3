/*
 * Turns pending rows of the table invadj into stock movements and stamps each applied row with a
 * date so that it is not applied twice. ExitAndProcess gathers the due rows and passes them one by
 * one to applyAdjustment, which locks the row, reads it again and chooses applyInTables or
 * applyOnServer by the session's SQL setting. Both follow one order: find the stock record, note
 * its count, move the stock, update the on-order and out-of-stock fields, stamp the journal row,
 * commit. A path that returns early never reaches the stamp, so its row stays pending.
 */
#include "inventory/adjustments.h"

#include <chrono>
#include <utility>
#include <vector>

#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProcedure = "UPDATE_SKUMAST_AND_INVADJ_TABLES_FOR_ONE_ADJUSTMENT";
constexpr const char* kProgram = "qx-proc";
constexpr const char* kCalled = "Called from INVADJ.  ";
constexpr const char* kZeroed =
    "Called from INVADJ.  On hand count was zeroed out because this adjustment would have made "
    "the count negative.  ";
// The pause between two tries for a lock. With the 1000 tries allowed for a journal row, a claim
// waits through roughly two seconds of pauses before it gives up.
constexpr std::chrono::milliseconds kLockPause{2};

using platform::textOf;

// A value that holds no date reads as a default Date, so callers can test or compare the result
// without checking the value's type first.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Callers must test the result for null, and must fetch the table again after a back-order
// release, which may have closed the one they held.
Table* journalTable(Session& session) {
    return core::openedTable(session, "invadj", session.dataSet.datadir);
}

/// The journal row as applying it needs it.
struct Row {
    int64_t invadjnum = 0;
    std::string sku;
    // What the number means depends on transtype: an amount to add or take away for receipts,
    // returns and transfers, an amount on order for type 6, the new total for a physical count.
    // Marking out of stock ignores it.
    int64_t qty = 0;
    int64_t transtype = 0;
    bool releaseBo = false;
    bool clearIgnore = false;
};

Row rowOf(const Table& journal) {
    // The values are matched to the members of Row by position, so this list and the struct must
    // keep the same order. Reading them all at once lets later steps work on the copy, wherever
    // the journal stands.
    return Row{platform::integerOf(journal.get("invadjnum")),
               textOf(journal.get("sku")),
               platform::integerOf(journal.get("qty")),
               platform::integerOf(journal.get("transtype")),
               platform::logicalOf(journal.get("release_bo")),
               platform::logicalOf(journal.get("cleariginv"))};
}

// The end-of-table test comes first so that no field is read without a current record. An empty
// datedone is the only mark of unfinished work; stampOf fills it.
bool pending(const Table& journal) {
    return !journal.eof() && !journal.deleted() && dateOf(journal.get("datedone")).isEmpty();
}

/// The on-hand move of a row's type on a record holding `before`; no legs for the types
/// that move no on-hand count.
StockMove onHandMove(const Row& row, int64_t before, bool fromJournal) {
    StockMove move;
    move.counter = StockCounter::OnHand;
    move.invAdj = fromJournal;
    move.procedure = kProcedure;
    move.floorAtZero = false;
    StockLeg leg;
    leg.sku = row.sku;
    switch (static_cast<AdjustmentType>(row.transtype)) {
        case AdjustmentType::Receipt:
        case AdjustmentType::TransferIn:
            move.mode = "ADD";
            leg.quantity = row.qty;
            leg.comment = std::string(kCalled) + platform::rtrim(TransDesc(row.transtype)) + ".";
            break;
        case AdjustmentType::ReturnToVendor:
        case AdjustmentType::TransferOut:
            // These two never take the count below 0, whatever no_neginv says.
            move.mode = "SUB";
            // With 3 on hand and a quantity of 5 the count stops at 0 instead of reaching -2, and
            // flooredComment is the text meant for that case.
            move.floorAtZero = true;
            leg.quantity = row.qty;
            leg.comment = std::string(kCalled) + platform::rtrim(TransDesc(row.transtype)) + ".";
            leg.flooredComment =
                std::string(kZeroed) + platform::rtrim(TransDesc(row.transtype)) + ".";
            break;
        case AdjustmentType::OutOfStock:
            move.mode = "SUB";
            // Subtracting the whole count always lands on zero: 12 - 12 = 0, and a negative count
            // works too, since -2 - (-2) = 0.
            leg.quantity = before;
            leg.comment = std::string(kCalled) +
                          "On hand count was zeroed out because this sku is OUT OF STOCK.";
            break;
        case AdjustmentType::PhysicalCount:
            // Logged as a subtraction of (before - count), so the row shows count - before.
            move.mode = "SUB";
            // With 10 on hand and 7 counted the quantity is 3, and 10 - 3 gives the counted 7.
            // With 12 counted it is -2, so the subtraction raises the count to 12.
            leg.quantity = before - row.qty;
            leg.comment = std::string(kCalled) +
                          "Physical Inventory Adjustment:  On Hand quantity was replaced with new "
                          "count.";
            break;
        default:
            // On-order rows and unknown types leave here with no legs. The callers take that as
            // nothing to move, skip moveStock and still stamp the row.
            return move;
    }
    move.legs.push_back(std::move(leg));
    return move;
}

std::vector<std::pair<std::string, Value>> stampOf(Session& session, const Row& row,
                                                   int64_t vendornum, int64_t before) {
    std::vector<std::pair<std::string, Value>> stamp{
        {"datedone", Value(session.clock().today())},
        {"vendornum", Value(vendornum)},
    };
    // Only a physical count records what it replaced. With 10 before and 7 counted, onhand_b4 is
    // 10 and variance is -3, so a shortage shows as a negative number.
    if (static_cast<AdjustmentType>(row.transtype) == AdjustmentType::PhysicalCount) {
        stamp.emplace_back("onhand_b4", Value(before));
        stamp.emplace_back("variance", Value(row.qty - before));
    }
    return stamp;
}

void reportMissing(Session& session, const Row& row, bool noMessage) {
    const std::string sku = platform::alltrim(row.sku);
    if (!noMessage) {
        session.ui().message("Warning!  SKU:  " + sku +
                             " was not found in the SKUMAST table.  Adjustment was not made!");
    }
    // The log entry is written even when noMessage holds back the warning, so a silent run still
    // leaves a trace of the row it could not apply.
    core::AddRecordToErrorLogDBF(
        session, 0,
        "SKU:  " + sku + " was not found in the SKUMAST table.  Inventory Adjustment was not made.",
        "", kProcedure, 0, kProgram, false);
}

void reportBusy(Session& session, bool noMessage) {
    if (!noMessage) {
        session.ui().message(std::string(kAdjustmentBusyText));
    }
}

void beforeStamp(Session& session, const Row& row) {
    AdjustmentJournalState& state = session.part<AdjustmentJournalState>();
    if (state.beforeStamp) {
        state.beforeStamp(row.invadjnum);
    }
}

/// The row applied to a stock record of the data set: the stock record's lock is taken
/// before the transaction begins, so two workstations never wait on each other crosswise.
AdjustmentOutcome applyInTables(Session& session, Table& journal, const Row& row, bool fromJournal,
                                bool noMessage) {
    Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir);
    if (skumast == nullptr) {
        reportMissing(session, row, noMessage);
        return AdjustmentOutcome::NoStockRecord;
    }
    platform::KeptPlace place(*skumast);
    if (!skumast->setOrder("sku") || !skumast->seek(Value(row.sku), platform::SeekMode::Exact)) {
        reportMissing(session, row, noMessage);
        return AdjustmentOutcome::NoStockRecord;
    }
    // The record number found by the seek is kept because the lock is asked for by number and the
    // record is visited again by number further down.
    const int64_t recno = skumast->recno();
    platform::HeldRecordLock stockLock;
    if (!stockLock.take(*skumast, recno, platform::LockRetry{kStockMoveLockAttempts, kLockPause})) {
        core::AddRecordToErrorLogDBF(session, 0, "Unable to lock SKU to update ONHAND:" + row.sku,
                                     "", kProcedure, 0, kProgram, false);
        reportBusy(session, noMessage);
        return AdjustmentOutcome::Busy;
    }
    // Declared after stockLock, so it is destroyed first: the transaction has ended before the
    // lock object goes. Swapping the two declarations would turn that order round.
    platform::Transaction transaction(journal.database().connection());
    // Going to the record again once the lock is held makes the count below the one the lock
    // protects, not the one the seek saw before any wait.
    if (!skumast->go(recno)) {
        reportMissing(session, row, noMessage);
        return AdjustmentOutcome::NoStockRecord;
    }
    const int64_t before = platform::integerOf(skumast->get("onhand"));
    const int64_t vendornum = platform::integerOf(skumast->get("vendornum"));
    const StockMove move = onHandMove(row, before, fromJournal);
    if (!move.legs.empty() && !moveStock(session, move)) {
        return AdjustmentOutcome::Busy;
    }
    const bool onOrder = static_cast<AdjustmentType>(row.transtype) == AdjustmentType::OnOrder;
    // The record is visited again first, as the stock move may have left the table elsewhere.
    // Writing without that could change another SKU's record.
    if (onOrder || row.clearIgnore) {
        (void)skumast->go(recno);
        if (onOrder) {
            skumast->add("onorder", Value(row.qty));
        }
        if (row.clearIgnore) {
            skumast->replace("outofstk", Value(false));
        }
    }
    beforeStamp(session, row);
    journal.replace(stampOf(session, row, vendornum, before));
    transaction.commit();
    return AdjustmentOutcome::Applied;
}

/// The row applied to a stock record on the SQL server, through the work table `SKU`. The
/// server takes the count first; the log row and the stamp follow in one transaction of
/// the data set, so a refused write leaves the row pending and unlogged.
AdjustmentOutcome applyOnServer(Session& session, Table& journal, const Row& row, bool fromJournal,
                                bool noMessage) {
    // The key is kept in a variable because the work table may have to be filled twice with the
    // same SKU.
    const std::vector<Value> key{Value(row.sku)};
    Table* work = nullptr;
    if (SetSKUMAST_SKUCursorBySKU(session, key)) {
        work = session.area("SKU");
    }
    if (work == nullptr || work->eof()) {
        reportMissing(session, row, noMessage);
        return AdjustmentOutcome::NoStockRecord;
    }
    // Both values are copied out now, since the work table can be filled again before the stamp
    // needs them. A physical count's variance must rest on the count before the move.
    const int64_t before = platform::integerOf(work->get("onhand"));
    const int64_t vendornum = platform::integerOf(work->get("vendornum"));
    platform::Transaction transaction(journal.database().connection());
    const StockMove move = onHandMove(row, before, fromJournal);
    if (!move.legs.empty() && !moveStock(session, move)) {
        return AdjustmentOutcome::Busy;
    }
    const bool onOrder = static_cast<AdjustmentType>(row.transtype) == AdjustmentType::OnOrder;
    if (onOrder || row.clearIgnore) {
        // The copy in hand was read before the stock moved, so it is fetched again before it is
        // changed and written back. The area pointer is looked up again as well, not reused.
        if (!SetSKUMAST_SKUCursorBySKU(session, key) || (work = session.area("SKU")) == nullptr) {
            reportMissing(session, row, noMessage);
            return AdjustmentOutcome::NoStockRecord;
        }
        if (onOrder) {
            // The new total is worked out from the fresh copy: 5 on order and a row of 20 give 25.
            work->replace("onorder", Value(platform::integerOf(work->get("onorder")) + row.qty));
        }
        if (row.clearIgnore) {
            work->replace("outofstk", Value(false));
        }
        if (!TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)})) {
            reportBusy(session, noMessage);
            return AdjustmentOutcome::Busy;
        }
    }
    beforeStamp(session, row);
    journal.replace(stampOf(session, row, vendornum, before));
    transaction.commit();
    return AdjustmentOutcome::Applied;
}

}  // namespace

// The numbers are those of AdjustmentType, and a new type needs an entry in both places. The
// padding suits list columns; onHandMove trims it off again, so type 2 gives a log text ending in
// "RTV.".
std::string TransDesc(int64_t transtype) {
    const char* name = "";
    switch (transtype) {
        case 1:
            name = "Receipts";
            break;
        case 2:
            name = "RTV";
            break;
        case 3:
            name = "Transfer In";
            break;
        case 4:
            name = "Transfer Out";
            break;
        case 5:
            name = "Mark Out of Stock";
            break;
        case 6:
            name = "On Order";
            break;
        case 7:
            name = "Physical Inventory";
            break;
        default:
            break;
    }
    return platform::padRight(name, 20);
}

AdjustmentOutcome applyAdjustment(Session& session, bool fromJournal, bool noMessage) {
    Table* journal = journalTable(session);
    // With no journal or no current row there is nothing to apply, and the outcome is the same as
    // for a row already finished elsewhere.
    if (journal == nullptr || journal->eof()) {
        return AdjustmentOutcome::AppliedElsewhere;
    }
    const int64_t recno = journal->recno();
    // Declared outside the block below because releaseBo is still needed after the claim on the
    // row has ended.
    Row row;
    {
        // The claim: under the row's lock the row is read again, and one applied (or
        // deleted) by another workstation meanwhile is left as it is.
        platform::HeldRecordLock claim;
        if (!claim.take(*journal, recno, platform::LockRetry{kJournalLockAttempts, kLockPause})) {
            reportBusy(session, noMessage);
            return AdjustmentOutcome::Busy;
        }
        if (!journal->go(recno) || !pending(*journal)) {
            return AdjustmentOutcome::AppliedElsewhere;
        }
        row = rowOf(*journal);
        const AdjustmentOutcome outcome =
            session.sql.glsql ? applyOnServer(session, *journal, row, fromJournal, noMessage)
                              : applyInTables(session, *journal, row, fromJournal, noMessage);
        if (outcome != AdjustmentOutcome::Applied) {
            return outcome;
        }
    }
    // This runs after the commit and after the claim's block has closed, so the tables can be
    // closed without a row lock or a transaction still depending on them.
    if (row.releaseBo) {
        // The release closes and reopens the data set's tables; the caller finds the
        // journal again afterwards.
        (void)session.modules.run(session, "BkORels");
    }
    return AdjustmentOutcome::Applied;
}

bool Update_SKUMAST_and_INVADJ_Tables_For_One_Adjustment(Session& session, bool fromJournal,
                                                         bool noMessage) {
    const AdjustmentOutcome outcome = applyAdjustment(session, fromJournal, noMessage);
    return outcome == AdjustmentOutcome::Applied || outcome == AdjustmentOutcome::AppliedElsewhere;
}

int ExitAndProcess(Session& session) {
    Table* journal = journalTable(session);
    if (journal == nullptr) {
        return 0;
    }
    const Date today = session.clock().today();
    std::vector<int64_t> due;
    {
        // The table's place is kept only for the length of this scan. Record numbers are collected
        // instead of applying rows on the way, since applying can close the table being walked.
        platform::KeptPlace kept(*journal);
        (void)journal->setOrder("");
        for (journal->goTop(); !journal->eof(); journal->skip()) {
            if (pending(*journal) && dateOf(journal->get("effectdate")) <= today) {
                due.push_back(journal->recno());
            }
        }
    }
    if (due.empty()) {
        return 0;
    }
    std::string count = std::to_string(due.size());
    // The count fills exactly four places in the question: 12 becomes two blanks and "12", while
    // 10000 does not fit and shows as four asterisks.
    count = count.size() > 4 ? std::string(4, '*') : platform::padLeft(count, 4);
    if (!session.ui().yesno("There are " + count +
                                " transactions that need to be implemented. Process the "
                                "inventory adjustment(s) now?",
                            true)) {
        return 0;
    }
    for (const int64_t recno : due) {
        // Opened again for each row: a back-order release closes the tables it finds open.
        journal = journalTable(session);
        if (journal == nullptr) {
            break;
        }
        (void)journal->setOrder("");
        // A row that cannot be applied does not stop the run; the outcome is dropped and the next
        // record is tried. A row finished since the scan is caught by the second look in
        // applyAdjustment.
        if (journal->go(recno)) {
            (void)applyAdjustment(session, true, false);
        }
    }
    session.ui().messblue(std::string(kAdjustmentsDoneText));
    return 0;
}

}  // namespace quorvane::inventory

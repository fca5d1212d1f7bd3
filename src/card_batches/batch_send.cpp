/*
 * Carries a card batch from its built rows through the processor request to the recorded answer,
 * and holds, cancels or releases a batch whose answer does not come. The lasting state sits in the
 * `ccbatch` rows, their `ccbhinfo` header and the `orders` records, while the session's BatchRun
 * carries switches and counts between the steps. createRequestFile therefore sets the run values
 * before it builds, writes the header before the processor's writer runs, and records the request
 * only after the writer succeeded. Holding, cancelling, releasing, evaluating, building and
 * requesting each take the BatchLock. The helpers they share, finishAnswer among them, take no
 * lock, so they can run while it is held.
 */
#include "card_batches/batch_send.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "card_batches/batch_build.h"
#include "card_batches/batch_codes.h"
#include "card_batches/batch_lock.h"
#include "card_batches/batch_state.h"
#include "card_batches/return_counts.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/request_staging.h"
#include "config/settings.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/store/row_select.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

namespace texts = batch_texts;

// returnCountsDue matches these as prefixes of the header's processor name, so a stored name with
// a suffix still falls under the rule. Adding a name here stops its settlement batches from
// running the return counts on the review screen unless `cfg.dfsettlecc` is set.
constexpr std::array<std::string_view, 4> kOnlyDefaultSettleOnReview = {
    "PC Charge", "Federal Blue", "Nextday Funding", "NCharge"};
constexpr std::string_view kPsoBilling = "PSOBilling";

// A text shorter than the prefix is no special case: substr(0, n) then yields the whole text,
// which simply differs from the prefix. An empty processor name therefore matches none of the
// names above.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string number(int64_t n) {
    return std::to_string(n);
}

/// A flag of the installation's `cfg` row as it stands now.
bool cfgFlag(core::Session& session, std::string_view field) {
    // An action may run before anything has opened `cfg`, so it is opened here on demand. The null
    // test that follows covers an open that yields no area.
    if (session.area("cfg") == nullptr) {
        core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
    }
    // The refresh makes a setting changed since the row was last read count at once. At the end of
    // the table there is no current row to refresh.
    if (Table* cfg = session.area("cfg"); cfg != nullptr && !cfg->eof()) {
        cfg->refresh();
    }
    return config::rowLogical(session, "cfg", field);
}

Table& batchTable(core::Session& session) {
    return core::storedTable(session, "ccbatch");
}
// Every caller works on the same table and its single current record. A goToHeader or
// readBatchHeader call for another batch moves that record, so position the table again before
// each get or replace that follows such a call.
Table& headerTable(core::Session& session) {
    return core::storedTable(session, "ccbhinfo");
}
Table& ordersTable(core::Session& session) {
    return core::storedTable(session, "orders");
}

/// One row of a batch as the actions judge it.
struct BatchRow {
    int64_t recno = 0;
    int64_t ordernum = 0;
    bool sent = false;
    bool processed = false;
    bool settled = false;
    bool failed = false;

    // An unsent row is never unresolved, and one result flag is enough to settle a sent one. A row
    // with sent = true and the other three false is unresolved; setting `failed` on it, as
    // releaseUnresolved does, takes it out of the set.
    bool unresolved() const { return sent && !processed && !settled && !failed; }
};

// Reads the rows from the database on each call, so a second call within an action sees the marks
// made in between. No row of the batch gives an empty vector.
std::vector<BatchRow> rowsOf(core::Session& session, int64_t batchno) {
    Table& ccbatch = batchTable(session);
    const auto rows =
        platform::selectNumberedRows(ccbatch.database(), ccbatch.schema(), ccbatch.physicalName(),
                                     {{"ccbatchnum", Value(batchno)}},
                                     {"ordernum", "senttoicv", "processed", "settled", "failed"});
    std::vector<BatchRow> result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        // Column 0 is the record number that selectNumberedRows puts in front, so the requested
        // fields start at 1. The order of the field list above and of BatchRow's members must stay
        // in step with these indexes.
        result.push_back(BatchRow{row[0].integer(), platform::integerOf(row[1]),
                                  platform::logicalOf(row[2]), platform::logicalOf(row[3]),
                                  platform::logicalOf(row[4]), platform::logicalOf(row[5])});
    }
    return result;
}

/// The record number of the batch's header (the last in table order), or nullopt.
std::optional<int64_t> headerRecno(core::Session& session, int64_t batchno) {
    Table& ccbhinfo = headerTable(session);
    const auto rows =
        platform::selectNumberedRows(ccbhinfo.database(), ccbhinfo.schema(),
                                     ccbhinfo.physicalName(), {{"ccbatchno", Value(batchno)}}, {});
    // No fields are requested, so a result row holds just its record number. With several headers
    // for one batch the last one wins, and since reads and writes both come through here, they
    // agree on the same row.
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.back()[0].integer();
}

/// Puts the header table on the batch's header; false when there is none.
bool goToHeader(core::Session& session, int64_t batchno) {
    // Without a header the table is not moved and keeps whatever record it had. A caller that went
    // on to replace after false would write into another batch's header.
    const std::optional<int64_t> recno = headerRecno(session, batchno);
    return recno && headerTable(session).go(*recno);
}

/// The record numbers and order numbers of the orders that carry the batch number.
std::vector<std::pair<int64_t, bool>> ordersOfBatch(core::Session& session, int64_t batchno) {
    Table& orders = ordersTable(session);
    const auto rows =
        platform::selectNumberedRows(orders.database(), orders.schema(), orders.physicalName(),
                                     {{"ccbatchnum", Value(batchno)}}, {"pending"});
    std::vector<std::pair<int64_t, bool>> result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        // The second value of the pair is the order's `pending` flag, which cancelBatch counts for
        // its question.
        result.emplace_back(row[0].integer(), platform::logicalOf(row[1]));
    }
    return result;
}

/// The record number of an order, or nullopt when it is missing.
std::optional<int64_t> orderRecno(core::Session& session, int64_t ordernum) {
    Table& orders = ordersTable(session);
    const auto rows =
        platform::selectNumberedRows(orders.database(), orders.schema(), orders.physicalName(),
                                     {{"ordernum", Value(ordernum)}}, {});
    // When an order number occurs more than once the first record is taken, unlike headerRecno,
    // which takes the last.
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front()[0].integer();
}

/// A history memo with `line` after `breaks` carriage returns when it is not empty.
std::string historyWith(const Value& memo, std::string_view breaks, std::string_view line) {
    // Trailing blanks go first, so a memo of blanks counts as empty and the breaks follow directly
    // on the last text. With "\r" as breaks, "Paid   " and the line "Held" give "Paid\rHeld"; an
    // empty memo gives just "Held".
    std::string text = platform::rtrim(platform::textOf(memo));
    if (!text.empty()) {
        text += breaks;
    }
    text += line;
    return text;
}

/// Sets the run values the builder, the writers and the evaluators read.
void setRunValues(core::Session& session, int64_t batchno, const BatchRequestInputs& inputs) {
    // BatchRun and CardBatchState live in the session and outlast one batch, so all of these are
    // overwritten for each build or request. Leaving one out would let the previous batch's switch
    // steer this one.
    card_processors::BatchRun& run = card_processors::batchRun(session);
    run.batchno = batchno;
    // The word for the batch's flag field is fixed here; createRequestFile later hands it to the
    // writer, and runEvaluator passes it on for the batch screen.
    run.procsetlfield = batchFlagName(session, inputs.settlementBatch);
    run.ccprocess = inputs.processor;
    run.forcesettl = inputs.forcesettl;
    run.forcedups = inputs.forcedups;
    CardBatchState& state = cardBatchState(session);
    state.settlebatch = inputs.settlementBatch;
    state.settlecc = batchSettles(session, inputs.settlementBatch);
    state.vc_cc_types = inputs.cardTypes;
}

/// The header of the batch with the request's fields, appended when missing.
void writeRequestHeader(core::Session& session, int64_t batchno, const BatchRequestInputs& inputs) {
    Table& ccbhinfo = headerTable(session);
    platform::Transaction transaction(ccbhinfo.database().connection());
    // The replace below works on the current record, which is the header found here or the one
    // just appended. Finding or appending and filling it share one transaction, so no header with
    // only its batch number is left behind.
    if (!goToHeader(session, batchno)) {
        platform::Record header(ccbhinfo.schema());
        header.set("ccbatchno", Value(batchno));
        (void)ccbhinfo.append(header);
    }
    // One clock reading serves both fields. Two readings around midnight could pair the old date
    // with the new time.
    const platform::DateTime now = session.clock().now();
    ccbhinfo.replace({
        {"batchtime", Value(now.timeText())},
        {"batchdate", Value(now.date())},
        {"procans", Value(false)},
        {"settlebtch", Value(inputs.settlementBatch)},
        {"forcesettl", Value(inputs.forcesettl)},
        {"ccprocess", Value(core::fittedText(ccbhinfo, "ccprocess", inputs.processor))},
        {"comments", Value(core::fittedText(ccbhinfo, "comments",
                                            std::string(texts::kFilteredBy) + inputs.cardTypes))},
    });
    transaction.commit();
}

/// Every order of a row carrying the batch number gets the number in `orders.ccbatchnum`;
/// a missing order shows its message and costs only its stamp.
void stampOrders(core::Session& session, int64_t batchno) {
    std::vector<int64_t> recnos;
    // A batch can hold several rows of one order, for example rows for orders 5, 5 and 7. `seen`
    // takes 5 before its lookup, so the order is looked up once and, if it is missing, its message
    // is shown once.
    std::vector<int64_t> seen;
    for (const BatchRow& row : rowsOf(session, batchno)) {
        if (std::find(seen.begin(), seen.end(), row.ordernum) != seen.end()) {
            continue;
        }
        seen.push_back(row.ordernum);
        if (const std::optional<int64_t> recno = orderRecno(session, row.ordernum)) {
            recnos.push_back(*recno);
        } else {
            session.ui().message(std::string(texts::kOrderMissing) +
                                 platform::padLeft(number(row.ordernum), 10));
        }
    }
    ordersTable(session).replaceRows(recnos, {{"ccbatchnum", Value(batchno)}});
}

/// Records the request in the header (and the split credits' header) and stamps the orders,
/// in one transaction.
void recordRequest(core::Session& session, int64_t batchno, const BatchRequestInputs& inputs,
                   const card_processors::ProcessorPair& pair, int64_t sentcnt) {
    // The writer has just filled these run values, so this must run after it and before anything
    // starts another request in the session.
    const card_processors::BatchRun& run = card_processors::batchRun(session);
    Table& ccbhinfo = headerTable(session);
    platform::Transaction transaction(ccbhinfo.database().connection());
    // For these two kinds no answer is evaluated in the same call, so the header is put on hold as
    // unanswered. For a billing file that state is brief: finishBillingFile turns both flags round
    // right afterwards.
    const bool later = pair.kind == card_processors::ExchangeKind::AnswerLater ||
                       pair.kind == card_processors::ExchangeKind::BillingFile;
    if (goToHeader(session, batchno)) {
        // `createdreq` is what the hold and cancel questions, and the offer to release, depend on.
        // It is set here and not in writeRequestHeader, so a writer that fails does not mark the
        // batch as requested.
        std::vector<std::pair<std::string, Value>> fields = {{"createdreq", Value(true)},
                                                             {"sentcnt", Value(sentcnt)}};
        if (later) {
            fields.emplace_back("procans", Value(false));
            fields.emplace_back("settlebtch", Value(inputs.settlementBatch));
            fields.emplace_back("forcesettl", Value(inputs.forcesettl));
            fields.emplace_back("onhold", Value(true));
        }
        ccbhinfo.replace(fields);
    }
    // The writers that split the credits off add their header with the move; it then only
    // takes the request's counts.
    if (run.ll_separate_credits_batch && goToHeader(session, run.ln_credits_batchno)) {
        ccbhinfo.replace({{"createdreq", Value(true)},
                          {"procans", Value(false)},
                          {"sentcnt", Value(run.ln_credits_sentcnt)},
                          {"settlebtch", Value(inputs.settlementBatch)},
                          {"forcesettl", Value(inputs.forcesettl)},
                          {"onhold", Value(true)}});
    } else if (run.ll_separate_credits_batch) {
        // The writer named a credits batch but no header exists for it, so a complete one is
        // built. It needs the date, the time and the processor name as well, because
        // evaluateBatchAnswer later picks the evaluator by the header's `ccprocess`.
        const platform::DateTime now = session.clock().now();
        platform::Record credits(ccbhinfo.schema());
        credits.set("batchtime", Value(now.timeText()));
        credits.set("batchdate", Value(now.date()));
        credits.set("ccbatchno", Value(run.ln_credits_batchno));
        credits.set("createdreq", Value(true));
        credits.set("procans", Value(false));
        credits.set("sentcnt", Value(run.ln_credits_sentcnt));
        credits.set("settlebtch", Value(inputs.settlementBatch));
        credits.set("forcesettl", Value(inputs.forcesettl));
        credits.set("onhold", Value(true));
        credits.set("ccprocess", Value(core::fittedText(ccbhinfo, "ccprocess", inputs.processor)));
        (void)ccbhinfo.append(credits);
    }
    // The stamps commit together with the header. cancelBatch finds the orders through
    // `orders.ccbatchnum`, so a header marked as requested without the stamps would leave their
    // histories and holds untouched.
    stampOrders(session, batchno);
    transaction.commit();
}

/// Client 53's settlement billing file is final: the header counts as answered.
void finishBillingFile(core::Session& session, int64_t batchno, const BatchRequestInputs& inputs,
                       int64_t sentcnt) {
    card_processors::BatchRun& run = card_processors::batchRun(session);
    Table& ccbhinfo = headerTable(session);
    platform::Transaction transaction(ccbhinfo.database().connection());
    bool wasAnswered = false;
    if (goToHeader(session, batchno)) {
        // `procans` has to be read before the replace sets it, since it decides whether the counts
        // below still have to run.
        wasAnswered = platform::logicalOf(ccbhinfo.get("procans"));
        ccbhinfo.replace({{"procans", Value(true)},
                          {"sentcnt", Value(sentcnt)},
                          {"settlebtch", Value(inputs.settlementBatch)},
                          {"forcesettl", Value(inputs.forcesettl)},
                          {"onhold", Value(false)}});
    }
    run.waitingforicv = false;
    // Unlike finishAnswer, this asks for `cfg.dfsettlecc` alone; being a settlement batch is not
    // enough here. Updcnts runs before the commit, so the counts and the answered mark land
    // together.
    if (!wasAnswered && cfgFlag(session, "dfsettlecc")) {
        run.batchno = batchno;
        (void)Updcnts(session);
    }
    transaction.commit();
}

/// Builds the rows with the screen's builder (UpdCCBt unless it names another).
int build(core::Session& session, const BatchRequestInputs& inputs) {
    // Takes no lock, because both callers already hold the batch's BatchLock. createRequestFile
    // comes here and not to buildBatch for that reason: buildBatch would take the same lock a
    // second time.
    return inputs.builder != nullptr ? inputs.builder(session) : UpdCCBt(session);
}

/// Runs an evaluator of the batch with the screen's selection flag and word.
int runEvaluator(core::Session& session, int64_t batchno,
                 const card_processors::ProcessorPair& pair, BatchScreenKind screen,
                 bool settlebtch) {
    card_processors::BatchRun& run = card_processors::batchRun(session);
    run.batchno = batchno;
    run.fromcustpscreen = screen == BatchScreenKind::Batch && pair.name != "PC Charge";
    // On the batch screen the word is the one already in the run, so setRunValues or the screen
    // must have put it there before. The review screen derives its own from `settlebtch`, which
    // has no effect on the batch screen.
    std::string word = run.procsetlfield;
    if (screen == BatchScreenKind::Review) {
        word = settlebtch ? "SETTLED" : "AUTHORIZED";
    }
    return pair.evaluator(session, batchno, word);
}

}  // namespace

// --- reading the batch ----------------------------------------------------------------------

BatchHeader readBatchHeader(core::Session& session, int64_t batchno) {
    BatchHeader header;
    // A missing header returns the defaults, with `exists` false. A found one leaves the header
    // table standing on it.
    if (!goToHeader(session, batchno)) {
        return header;
    }
    const Table& ccbhinfo = headerTable(session);
    header.exists = true;
    header.createdreq = platform::logicalOf(ccbhinfo.get("createdreq"));
    header.procans = platform::logicalOf(ccbhinfo.get("procans"));
    header.onhold = platform::logicalOf(ccbhinfo.get("onhold"));
    header.canceled = platform::logicalOf(ccbhinfo.get("canceled"));
    header.settlebtch = platform::logicalOf(ccbhinfo.get("settlebtch"));
    header.forcesettl = platform::logicalOf(ccbhinfo.get("forcesettl"));
    header.ccprocess = platform::rtrim(platform::textOf(ccbhinfo.get("ccprocess")));
    header.sentcnt = platform::integerOf(ccbhinfo.get("sentcnt"));
    header.successcnt = platform::integerOf(ccbhinfo.get("successcnt"));
    header.failedcnt = platform::integerOf(ccbhinfo.get("failedcnt"));
    return header;
}

bool hasUnresolvedRows(core::Session& session, int64_t batchno) {
    for (const BatchRow& row : rowsOf(session, batchno)) {
        if (row.unresolved()) {
            return true;
        }
    }
    return false;
}

bool releaseUnresolvedOffered(core::Session& session, int64_t batchno) {
    const BatchHeader header = readBatchHeader(session, batchno);
    // A batch without a header reads as `createdreq` false and is not offered. The rows are read
    // last, only when the header already allows a release.
    return !header.onhold && header.createdreq && hasUnresolvedRows(session, batchno);
}

bool batchHasSentRows(core::Session& session, int64_t batchno) {
    for (const BatchRow& row : rowsOf(session, batchno)) {
        if (row.sent) {
            return true;
        }
    }
    return false;
}

BatchCounts countBatchRows(core::Session& session, int64_t batchno, std::string_view flag) {
    Table& ccbatch = batchTable(session);
    // Any word other than "settled" counts by `processed`, so a misspelt flag does not fail but
    // gives the counts of the authorisation.
    const std::string flagField = flag == "settled" ? "settled" : "processed";
    const auto rows =
        platform::selectRows(ccbatch.database(), ccbatch.schema(), ccbatch.physicalName(),
                             {{"ccbatchnum", Value(batchno)}},
                             {"senttoicv", "failed", "failedtype", std::string_view(flagField)});
    // The counts overlap and need not add up to the number of rows. A sent row that failed adds to
    // both `sent` and `failed`; a sent and done one adds to `sent` and `succeeded`. An unsent
    // failed row with letter N that is not done adds to `nonCard` alone, with another letter to
    // `invalid` alone.
    BatchCounts counts;
    for (const auto& row : rows) {
        const bool sent = platform::logicalOf(row[0]);
        const bool failed = platform::logicalOf(row[1]);
        const bool nonCard = platform::rtrim(platform::textOf(row[2])) == "N";
        const bool done = platform::logicalOf(row[3]);
        counts.invalid += failed && !nonCard && !done && !sent ? 1 : 0;
        counts.ready += !done && !sent && !failed ? 1 : 0;
        counts.nonCard += nonCard && !done ? 1 : 0;
        counts.failed += sent && failed ? 1 : 0;
        counts.succeeded += done ? 1 : 0;
        counts.sent += sent ? 1 : 0;
    }
    return counts;
}

bool defaultSettle(core::Session& session) {
    return cfgFlag(session, "dfsettlecc");
}

// The screens and releaseUnresolved must use the same code to find the pended orders again, so it
// is made in one place. Batch 1234 gives "CCB#1234".
std::string unresolvedHoldCode(int64_t batchno) {
    return "CCB#" + number(batchno);
}

// --- hold, cancel, release --------------------------------------------------------------------

HoldOutcome putBatchOnHold(core::Session& session, int64_t batchno) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return HoldOutcome::Refused;
    }
    const BatchHeader header = readBatchHeader(session, batchno);
    // Once the answer is recorded there is nothing left to wait for. This refusal also leaves
    // before the offer to rename the answer file, which the other outcomes reach.
    if (header.procans) {
        session.ui().message(std::string(texts::kHoldAnswered));
        return HoldOutcome::Refused;
    }
    HoldOutcome outcome = HoldOutcome::NotHeld;
    if (header.createdreq) {
        session.ui().message(std::string(texts::kRequestCreated));
        session.ui().message(std::string(texts::kHoldOverwrite));
        // The header is looked up after the user's answer, so the replace lands on this batch's
        // row. If the header is gone by then, nothing is written and the outcome stays NotHeld.
        if (session.ui().yesno(std::string(texts::kHoldQuestion)) && goToHeader(session, batchno)) {
            headerTable(session).replace("onhold", Value(true));
            outcome = HoldOutcome::Held;
        }
    }
    (void)payments::CheckToRenameAnsFile(session, batchno);
    return outcome;
}

CancelOutcome cancelBatch(core::Session& session, int64_t batchno) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return CancelOutcome::Refused;
    }
    const BatchHeader header = readBatchHeader(session, batchno);
    // `procans` means the answer's results are already applied, so failing the rows now would
    // contradict them.
    if (header.procans) {
        session.ui().message(std::string(texts::kCancelAnswered));
        return CancelOutcome::Refused;
    }
    if (header.createdreq) {
        session.ui().message(std::string(texts::kRequestCreated));
        if (!session.ui().yesno(std::string(texts::kCancelQuestion))) {
            return CancelOutcome::Declined;
        }
    }
    // The orders are listed before the transaction, because the pending count goes into a question
    // to the user. With 3 pending among 12 orders it starts "3 out of 12"; with none pending no
    // question is asked.
    const std::vector<std::pair<int64_t, bool>> orders = ordersOfBatch(session, batchno);
    int64_t pending = 0;
    for (const auto& [recno, isPending] : orders) {
        pending += isPending ? 1 : 0;
    }
    const bool clearPending =
        pending > 0 && session.ui().yesno(number(pending) + " out of " +
                                          number(static_cast<int64_t>(orders.size())) +
                                          std::string(texts::kPendingQuestionTail));

    // A request the card program has not taken yet is taken back first, so no cancelled row
    // can still be charged.
    (void)card_processors::withdrawBatchRequests(session, batchno);
    Table& ccbatch = batchTable(session);
    platform::Transaction transaction(ccbatch.database().connection());
    if (goToHeader(session, batchno)) {
        headerTable(session).replace("canceled", Value(true));
    }
    // Rows that were authorised or settled keep their result. Rows that had failed before are
    // included too, so their earlier letter and reason give way to the cancellation.
    std::vector<int64_t> open;
    for (const BatchRow& row : rowsOf(session, batchno)) {
        if (!row.processed && !row.settled) {
            open.push_back(row.recno);
        }
    }
    ccbatch.replaceRows(
        open, {{"failed", Value(true)},
               {"failedtype", Value(std::string(1, failure::kBlankCard))},
               {"failreas", Value(core::fittedText(
                                ccbatch, "failreas",
                                std::string(failure::kCanceledBy) + session.login.lastid))}});
    Table& ordersTableRef = ordersTable(session);
    const std::string line = std::string(texts::kCancelHistory) + session.login.lastid + " on " +
                             payments::historyStamp(session);
    for (const auto& [recno, isPending] : orders) {
        // An order whose record can no longer be reached is passed over, and the cancellation
        // still completes for the others.
        if (!ordersTableRef.go(recno)) {
            continue;
        }
        std::vector<std::pair<std::string, Value>> fields = {
            {"odrstatus", Value(historyWith(ordersTableRef.get("odrstatus"), "\r", line))}};
        if (clearPending) {
            fields.emplace_back("pending", Value(false));
            fields.emplace_back("holdreason", Value(std::string()));
        }
        ordersTableRef.replace(fields);
    }
    transaction.commit();
    platform::crashPoint("screen.cancelled");

    (void)payments::CheckToRenameAnsFile(session, batchno);
    session.ui().messblue(std::string(texts::kCancelled));
    return CancelOutcome::Cancelled;
}

int64_t releaseUnresolved(core::Session& session, int64_t batchno, BatchScreenKind screen) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return 0;
    }
    const BatchHeader header = readBatchHeader(session, batchno);
    // The conditions of releaseUnresolvedOffered are tested again under the lock, since another
    // workstation may have put the batch on hold or finished it after the offer was shown.
    if (header.onhold || !header.createdreq) {
        return 0;
    }
    // The rows are collected before the questions, so the number the user confirms is the number
    // that is released and returned.
    std::vector<BatchRow> unresolved;
    for (const BatchRow& row : rowsOf(session, batchno)) {
        if (row.unresolved()) {
            unresolved.push_back(row);
        }
    }
    if (unresolved.empty()) {
        return 0;
    }
    const std::string holdCode = unresolvedHoldCode(batchno);
    session.ui().message(number(static_cast<int64_t>(unresolved.size())) +
                         std::string(texts::kUnresolvedFound));
    if (!session.ui().yesno(std::string(texts::kReleaseQuestion))) {
        return 0;
    }
    session.ui().messblue(std::string(texts::kWillPend) + holdCode);

    Table& ccbatch = batchTable(session);
    Table& orders = ordersTable(session);
    const bool review = screen == BatchScreenKind::Review;
    platform::Transaction transaction(ccbatch.database().connection());
    for (const BatchRow& row : unresolved) {
        const std::optional<int64_t> recno = orderRecno(session, row.ordernum);
        // An order that is already pending keeps its own hold code and history. This also covers
        // an order with two unresolved rows: the first pends it, the second finds it pending and
        // writes no second line. The row itself is failed below in either case, even when the
        // order is missing.
        if (recno && orders.go(*recno) && !platform::logicalOf(orders.get("pending"))) {
            const std::string line =
                std::string(texts::kPendHistory) + " CC batch #: " + number(batchno) +
                "      Date & TIME: " + payments::historyStamp(session) +
                "   BY: " + platform::rtrim(platform::textOf(orders.get("sales_id")));
            std::vector<std::pair<std::string, Value>> fields = {
                {"pending", Value(true)},
                {"holdcode", Value(core::fittedText(orders, "holdcode", holdCode))},
                {"odrstatus", Value(historyWith(orders.get("odrstatus"), "\r\r", line))}};
            if (review) {
                fields.emplace_back("holdreason",
                                    Value(std::string(texts::kDuplicateChargeReason)));
            }
            orders.replace(fields);
        }
        if (ccbatch.go(row.recno)) {
            ccbatch.replace("failed", Value(true));
        }
        if (review && goToHeader(session, batchno)) {
            int64_t failed = 0;
            // The count is taken afresh from the rows after this row's mark, not added to the old
            // value. It therefore includes rows that failed earlier: 2 old failures and 3 releases
            // end at 5.
            for (const BatchRow& now : rowsOf(session, batchno)) {
                failed += now.failed ? 1 : 0;
            }
            headerTable(session).replace("failedcnt", Value(failed));
        }
    }
    transaction.commit();
    return static_cast<int64_t>(unresolved.size());
}

// --- the answer ------------------------------------------------------------------------------

BatchScreenKind screenOfFlagWord(std::string_view procsetlfield) {
    // The reverse of the choice in runEvaluator. The comparison is exact in case, so "SETTLED" is
    // the review screen's word while the field name "settled" belongs to the batch screen.
    return procsetlfield == "SETTLED" || procsetlfield == "AUTHORIZED" ? BatchScreenKind::Review
                                                                       : BatchScreenKind::Batch;
}

bool returnCountsDue(core::Session& session, std::string_view ccprocess, bool settlebtch,
                     BatchScreenKind screen) {
    // Default settlement makes the counts due for every processor and screen, so it is tested
    // before the exceptions. Without it, a settlement batch of "NCharge" gives false on the review
    // screen and true on the batch screen.
    if (cfgFlag(session, "dfsettlecc")) {
        return true;
    }
    if (screen == BatchScreenKind::Review) {
        if (startsWith(ccprocess, kPsoBilling)) {
            return false;
        }
        for (std::string_view name : kOnlyDefaultSettleOnReview) {
            if (startsWith(ccprocess, name)) {
                return false;
            }
        }
    }
    return settlebtch;
}

int finishAnswer(core::Session& session, int64_t batchno, bool clearOnHold,
                 BatchScreenKind screen) {
    card_processors::BatchRun& run = card_processors::batchRun(session);
    run.waitingforicv = false;
    Table& ccbhinfo = headerTable(session);
    platform::Transaction transaction(ccbhinfo.database().connection());
    const bool found = goToHeader(session, batchno);
    bool countsDue = false;
    if (found) {
        // Everything needed from the header is copied out before the replace. After it `procans`
        // is always true, and a second call could no longer be told from the first.
        const bool wasAnswered = platform::logicalOf(ccbhinfo.get("procans"));
        const std::string ccprocess = platform::rtrim(platform::textOf(ccbhinfo.get("ccprocess")));
        const bool settlebtch = platform::logicalOf(ccbhinfo.get("settlebtch"));
        std::vector<std::pair<std::string, Value>> fields = {{"procans", Value(true)}};
        if (clearOnHold) {
            fields.emplace_back("onhold", Value(false));
        }
        ccbhinfo.replace(fields);
        countsDue = !wasAnswered && returnCountsDue(session, ccprocess, settlebtch, screen);
    } else {
        session.ui().message(std::string(texts::kHeaderMissing));
        // Without a header neither the processor nor the settlement flag is known, so only the
        // installation's setting can make the counts due.
        countsDue = cfgFlag(session, "dfsettlecc");
    }
    if (countsDue) {
        run.batchno = batchno;
        (void)Updcnts(session);
    }
    transaction.commit();
    return found ? 0 : -1;
}

void releaseBatchRecordLocks(core::Session& session) {
    // Both callers come here after finishAnswer has committed. Releasing earlier would open these
    // records to other workstations while the changes are still under way.
    for (const char* name : {"cust", "orders", "payments", "ccbatch", "ccbhinfo"}) {
        session.locks().unlockTable(core::storedTable(session, name).lockTable());
    }
}

EvaluateOutcome evaluateBatchAnswer(core::Session& session, int64_t batchno,
                                    BatchScreenKind screen) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return EvaluateOutcome::Unsupported;
    }
    const BatchHeader header = readBatchHeader(session, batchno);
    // The processor comes from the header and not from the screen's present choice, so the answer
    // is read by the evaluator that belongs to the request that was sent.
    const card_processors::ProcessorPair* pair =
        card_processors::answerPair(session, header.ccprocess, screen == BatchScreenKind::Review);
    if (pair == nullptr || pair->evaluator == nullptr) {
        session.ui().message(std::string(card_processors::kUnknownProcessor));
        return EvaluateOutcome::Unsupported;
    }
    // Any result but 0 leaves before finishAnswer, so `procans` stays unset and the evaluation can
    // be tried again. On success `onhold` is cleared too, because recordRequest set it for
    // requests answered later.
    if (runEvaluator(session, batchno, *pair, screen, header.settlebtch) != 0) {
        return EvaluateOutcome::Failed;
    }
    platform::crashPoint("screen.evaluated");
    (void)finishAnswer(session, batchno, true, screen);
    releaseBatchRecordLocks(session);
    return EvaluateOutcome::Applied;
}

// --- building and sending --------------------------------------------------------------------

int buildBatch(core::Session& session, int64_t batchno, const BatchRequestInputs& inputs) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return -1;
    }
    // A build after sending could replace rows whose charges are already with the processor, so
    // the answer would no longer fit them.
    if (batchHasSentRows(session, batchno)) {
        session.ui().message(std::string(texts::kBatchAlreadySent));
        return -1;
    }
    setRunValues(session, batchno, inputs);
    return build(session, inputs) == 0 ? 0 : -1;
}

RequestOutcome createRequestFile(core::Session& session, int64_t batchno,
                                 const BatchRequestInputs& inputs, bool& built) {
    const BatchLock lock(session, batchno);
    if (!lock.held()) {
        return RequestOutcome::Refused;
    }
    // A request staged by a run that ended before it was published is finished or dropped
    // first, so the rows' sent marks and the files agree.
    (void)card_processors::recoverBatchRequest(session, batchno);
    setRunValues(session, batchno, inputs);
    // `built` belongs to the caller and stays true when the writer fails afterwards. The next
    // attempt then goes straight to the request with the same rows.
    if (!built) {
        // Rows already sent are never built again: the batch then stands as built.
        if (!batchHasSentRows(session, batchno) && build(session, inputs) != 0) {
            return RequestOutcome::Refused;
        }
        built = true;
    }

    writeRequestHeader(session, batchno, inputs);
    platform::crashPoint("screen.header");
    const card_processors::ProcessorPair* pair =
        card_processors::requestPair(session, inputs.processor, inputs.settlementBatch);
    if (pair == nullptr || pair->writer == nullptr) {
        session.ui().message(std::string(card_processors::kNoProcessorSupport));
        return RequestOutcome::NotCreated;
    }
    card_processors::BatchRun& run = card_processors::batchRun(session);
    // The run outlasts a single request, so what an earlier one left is cleared before the writer
    // fills it. A leftover `ll_separate_credits_batch` would make recordRequest write a credits
    // header for a split that this request did not make.
    run.sentcnt = 0;
    run.ll_separate_credits_batch = false;
    run.ln_credits_batchno = 0;
    run.ln_credits_sentcnt = 0;
    const int64_t result = pair->writer(session, batchno, run.procsetlfield);
    // Writers report their count in one of two ways, told apart by `countInRun`. With it set, a
    // result of 0 and run.sentcnt = 12 record 12; without it, the result 12 is itself the count. A
    // negative value in either place means no request exists, and leaving here keeps recordRequest
    // from marking one.
    if (result < 0 || (pair->countInRun && run.sentcnt < 0)) {
        return RequestOutcome::NotCreated;
    }
    const int64_t sentcnt = pair->countInRun ? run.sentcnt : result;
    recordRequest(session, batchno, inputs, *pair, sentcnt);
    platform::crashPoint("screen.stamped");

    // The header already says that a request was created; the kind now decides whether the answer
    // is finished in this call. `clearOnHold` is false below because recordRequest puts only the
    // later kinds on hold.
    switch (pair->kind) {
        case card_processors::ExchangeKind::DoneByWriter:
            (void)finishAnswer(session, batchno, false, BatchScreenKind::Batch);
            releaseBatchRecordLocks(session);
            return RequestOutcome::Answered;
        case card_processors::ExchangeKind::AnswerAwaited: {
            // The flag is set before the wait and cleared by finishAnswer. When no evaluator
            // exists or it fails, the call returns Waiting with the flag still set and `procans`
            // still false, so "Eval. Answer" can take the batch up again.
            run.waitingforicv = true;
            card_processors::icvw4ans(session);
            const card_processors::ProcessorPair* answer =
                card_processors::answerPair(session, inputs.processor, false);
            if (answer == nullptr || answer->evaluator == nullptr ||
                runEvaluator(session, batchno, *answer, BatchScreenKind::Batch,
                             inputs.settlementBatch) != 0) {
                return RequestOutcome::Waiting;
            }
            platform::crashPoint("screen.evaluated");
            (void)finishAnswer(session, batchno, false, BatchScreenKind::Batch);
            releaseBatchRecordLocks(session);
            return RequestOutcome::Answered;
        }
        case card_processors::ExchangeKind::BillingFile:
            // No evaluator runs for this kind: the writer's count is final, and the hold that
            // recordRequest has just set is lifted again.
            finishBillingFile(session, batchno, inputs, sentcnt);
            return RequestOutcome::Answered;
        case card_processors::ExchangeKind::AnswerLater:
            break;
    }
    return RequestOutcome::OnHold;
}

}  // namespace quorvane::card_batches

/*
 * Turns the `ccbatch` rows of one batch into `PcChargeRow` snapshots and writes the progress of
 * the charge back to them. Reads select by batch number and go to the store each time, so a
 * snapshot is only as fresh as its call. Writes seek the row by its id on a handle this class
 * opens for itself. The `orders`, `payments` and `cust` areas belong to the session and are
 * shared: the standOn calls position them, and `actionFor` and `markSent` then work on whatever
 * order is current.
 */
#include "card_processors/pc_charge_batch_rows.h"

#include <algorithm>
#include <utility>

#include "card_processors/answer_evaluation.h"
#include "card_processors/pc_charge_exchange.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

using platform::Table;
using platform::Value;

namespace {

// The fields a row is judged by, in the order read() takes them.
const std::vector<std::string_view> kRowFields = {"ccbatchid", "ordernum",   "custnum",   "paynum",
                                                  "settlecc",  "senttoicv",  "processed", "settled",
                                                  "failed",    "failedtype", "clerk"};

// Takes the values by position, so the indexes here and the order of `kRowFields` must change
// together. `flagged` copies one of two fields: a row with `processed` true and `settled` false is
// flagged in a "processed" run but still unflagged in a "settled" one.
PcChargeRow rowOf(const std::vector<Value>& values, bool settledFlag) {
    PcChargeRow row;
    row.ccbatchid = platform::integerOf(values[0]);
    row.ordernum = platform::integerOf(values[1]);
    row.custnum = platform::integerOf(values[2]);
    row.paynum = platform::integerOf(values[3]);
    row.settlecc = platform::logicalOf(values[4]);
    row.sent = platform::logicalOf(values[5]);
    row.processed = platform::logicalOf(values[6]);
    row.settled = platform::logicalOf(values[7]);
    row.failed = platform::logicalOf(values[8]);
    row.failedtype = platform::alltrim(platform::textOf(values[9]));
    row.flagged = settledFlag ? row.settled : row.processed;
    row.clerk = platform::textOf(values[10]);
    return row;
}

}  // namespace

// Case and surrounding blanks do not matter, so " Settled " selects the `settled` field; any other
// word selects `processed`.
PcChargeBatchRows::PcChargeBatchRows(core::Session& session, int64_t batchno,
                                     std::string_view procsetlfield)
    : m_session(session),
      m_batchno(batchno),
      m_settledFlag(platform::lower(platform::alltrim(std::string(procsetlfield))) == "settled") {}

// Defined here because the header only forward-declares `Table`, and the `unique_ptr` needs the
// complete type to destroy it.
PcChargeBatchRows::~PcChargeBatchRows() = default;

// Opened on first use and kept for the life of the object. The order set here is what lets
// `markSent` and `recordAnswer` seek by row id.
Table& PcChargeBatchRows::stored() {
    if (!m_table) {
        platform::Database* data = core::folderDatabase(m_session, m_session.dataSet.datadir);
        // A handle of its own, so the exchange's look-ups in `ccbatch` never move it.
        m_table = data->open(m_session.store().registry().get("ccbatch"), "pcc_batch_rows");
        (void)m_table->setOrder("ccbatchid");
    }
    return *m_table;
}

std::vector<PcChargeRow> PcChargeBatchRows::batchRows(
    const std::vector<platform::FieldMatch>& more) {
    Table& table = stored();
    // The batch number is part of every selection, so an id or payment number that exists only in
    // another batch finds nothing.
    std::vector<platform::FieldMatch> matches = {{"ccbatchnum", Value(m_batchno)}};
    matches.insert(matches.end(), more.begin(), more.end());
    std::vector<PcChargeRow> rows;
    for (const auto& values : platform::selectRows(table.database(), table.schema(),
                                                   table.physicalName(), matches, kRowFields)) {
        rows.push_back(rowOf(values, m_settledFlag));
    }
    return rows;
}

// The sent mark plays no part: a row sent earlier and still waiting counts as open, though the
// writer passes over it. Of 5 rows with 1 failed and 1 flagged, 3 are open.
int64_t PcChargeBatchRows::openCount() {
    const std::vector<PcChargeRow> rows = batchRows();
    return std::count_if(rows.begin(), rows.end(), [](const PcChargeRow& r) { return r.open(); });
}

int64_t PcChargeBatchRows::sentCount() {
    const std::vector<PcChargeRow> rows = batchRows();
    return std::count_if(rows.begin(), rows.end(), [](const PcChargeRow& r) { return r.sent; });
}

bool PcChargeBatchRows::everySentRowAnswered() {
    const std::vector<PcChargeRow> rows = batchRows();
    // The first test is needed because `none_of` is true on an empty range: without it, a batch
    // that sent nothing would pass as answered.
    return std::any_of(rows.begin(), rows.end(), [](const PcChargeRow& r) { return r.sent; }) &&
           std::none_of(rows.begin(), rows.end(),
                        [](const PcChargeRow& r) { return r.sent && !r.answered(); });
}

std::vector<int64_t> PcChargeBatchRows::rowsInClerkOrder() {
    std::vector<PcChargeRow> rows = batchRows();
    // A stable sort keeps rows with equal `clerk` text in the order they were selected. Only ids
    // are returned, since the writer rereads each row just before sending and an answer taken
    // meanwhile may have changed it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PcChargeRow& a, const PcChargeRow& b) { return a.clerk < b.clerk; });
    std::vector<int64_t> ids;
    ids.reserve(rows.size());
    for (const PcChargeRow& row : rows) {
        ids.push_back(row.ccbatchid);
    }
    return ids;
}

std::optional<PcChargeRow> PcChargeBatchRows::row(int64_t ccbatchid) {
    const std::vector<PcChargeRow> rows = batchRows({{"ccbatchid", Value(ccbatchid)}});
    return rows.empty() ? std::nullopt : std::optional<PcChargeRow>(rows.front());
}

// When several rows carry the payment, one sent and unanswered wins, so an arriving answer is not
// taken for one already recorded. The fallback may be a row that was never sent, so callers must
// check `sent` themselves.
std::optional<PcChargeRow> PcChargeBatchRows::rowOfPayment(int64_t paynum) {
    const std::vector<PcChargeRow> rows = batchRows({{"paynum", Value(paynum)}});
    const auto waiting = std::find_if(rows.begin(), rows.end(),
                                      [](const PcChargeRow& r) { return r.sent && !r.answered(); });
    if (waiting != rows.end()) {
        return *waiting;
    }
    return rows.empty() ? std::nullopt : std::optional<PcChargeRow>(rows.front());
}

bool PcChargeBatchRows::standOnOrder(int64_t ordernum) {
    Table* orders = core::dataSetTable(m_session, "orders", "ordernum");
    return orders != nullptr && orders->seek(Value(ordernum), platform::SeekMode::Exact);
}

bool PcChargeBatchRows::standOnPayment(int64_t paynum) {
    Table* payments = core::dataSetTable(m_session, "payments", "paynum");
    return payments != nullptr && payments->seek(Value(paynum), platform::SeekMode::Exact);
}

// Unlike the order and the payment, a missing customer is not reported and does not stop the run.
void PcChargeBatchRows::standOnCustomer(int64_t custnum) {
    if (Table* cust = core::dataSetTable(m_session, "cust", "custnum")) {
        (void)cust->seek(Value(custnum), platform::SeekMode::Exact);
    }
}

// Needs a successful `standOnOrder` for this row first, because the order type and `processed` are
// read from the current order.
std::string PcChargeBatchRows::actionFor(const PcChargeRow& row, bool dfsettlecc) {
    Table* orders = m_session.area("orders");
    return pcChargeAction(platform::rtrim(platform::textOf(orders->get("odr_type"))) == "R",
                          dfsettlecc, row.settlecc, platform::logicalOf(orders->get("processed")));
}

// Taking the mark back clears only `senttoicv`; the order's batch number and the header keep what
// the marking wrote.
bool PcChargeBatchRows::markSent(const PcChargeRow& row, bool sent) {
    Table& table = stored();
    Table* orders = m_session.area("orders");
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(table.database().connection());
        if (table.seek(Value(row.ccbatchid), platform::SeekMode::Exact)) {
            table.replace("senttoicv", Value(sent));
        }
        if (sent && orders != nullptr && !orders->eof()) {
            orders->replace("ccbatchnum", Value(m_batchno));
        }
        // A batch with a row that may have been charged is a batch whose request was made:
        // the batch screen resumes it until its rows are answered or released.
        Table* header = core::dataSetTable(m_session, "ccbhinfo", "ccbatchno");
        if (sent && header != nullptr &&
            header->seek(Value(m_batchno), platform::SeekMode::Exact)) {
            // The count is selected after `senttoicv` was set above, so it includes this row: with
            // 2 rows sent before, 3 is written.
            header->replace({{"createdreq", Value(true)}, {"sentcnt", Value(sentCount())}});
        }
        transaction.commit();
    });
    if (!written) {
        m_session.ui().message("Order " + std::to_string(row.ordernum) +
                               " or its batch row is locked by another user; the batch stops "
                               "here.  Please try again when it is free.");
    }
    return written;
}

// The snapshot decides which fields are written, while the handle is sought again because it may
// stand on another row. If the row is gone, nothing is recorded.
void PcChargeBatchRows::recordAnswer(const PcChargeRow& row, bool approved,
                                     const std::string& approval, bool dfsettlecc) {
    Table& table = stored();
    if (!table.seek(Value(row.ccbatchid), platform::SeekMode::Exact)) {
        return;
    }
    std::vector<std::pair<std::string, Value>> fields;
    if (approved) {
        if (row.settlecc) {
            fields = {{"settled", Value(true)}};
            if (dfsettlecc) {
                fields.emplace_back("processed", Value(true));
            }
        } else {
            fields = {{"processed", Value(true)}};
        }
        // Clears an earlier decline. `failedtype` may keep its old letter, which does no harm
        // because `answered()` looks at it only while `failed` is true.
        fields.emplace_back("failed", Value(false));
    } else {
        // The letter R makes a decline count as an answer in `answered()`; `failed` alone would
        // leave the row waiting.
        fields = {{"failed", Value(true)},
                  {"failreas", Value(core::fittedText(table, "failreas", approval))},
                  {"failedtype", Value("R")}};
    }
    // Runs for declines too. A declined settling row with `dfsettlecc` false gets the text in
    // `failreas` and `settlapp`, and its `approval` stays as it was.
    if (row.settlecc) {
        fields.emplace_back("settlapp", Value(core::fittedText(table, "settlapp", approval)));
        if (dfsettlecc) {
            fields.emplace_back("approval", Value(core::fittedText(table, "approval", approval)));
        }
    } else {
        fields.emplace_back("approval", Value(core::fittedText(table, "approval", approval)));
    }
    fields.emplace_back("cvv2", Value(""));
    fields.emplace_back("cvv2_enc", Value(""));
    table.replace(fields);
}

void PcChargeBatchRows::writeCounts(int64_t success, int64_t failed) {
    Table* header = core::dataSetTable(m_session, "ccbhinfo", "ccbatchno");
    if (header != nullptr && header->seek(Value(m_batchno), platform::SeekMode::Exact)) {
        // Replaces the header's figures rather than adding to them.
        header->replace({{"successcnt", Value(success)}, {"failedcnt", Value(failed)}});
    }
}

void PcChargeBatchRows::reportFailedAndLost() {
    offerFailedRows(m_session, m_batchno, pcChargeBatchStyle());
    reportLostAnswers(m_session, m_batchno, pcChargeBatchStyle());
}

// Built once and shared by reference, so a caller that needs a variation changes its own copy, as
// the evaluator does with the history head.
const AnswerStyle& pcChargeBatchStyle() {
    static const AnswerStyle style = [] {
        AnswerStyle s;
        s.processorName = "PC Charge";
        s.historyName = "PC Charge";
        s.sentTo = "PC Charge";
        s.completeText = "PC Charge batch file processing complete.";
        s.avsHistoryHead = "PC Charge verification code: ";
        s.avsText = [](char letter) {
            // A zero letter means no address answer and must become an empty string, not a string
            // holding one zero character.
            return pcChargeAvsText(letter == '\0' ? std::string() : std::string(1, letter));
        };
        s.partialLetters = "ABPWZ";
        return s;
    }();
    return style;
}

}  // namespace quorvane::card_processors

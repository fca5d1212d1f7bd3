#include "card_processors/pc_charge_batch.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "card_processors/pc_charge_batch_rows.h"
#include "card_processors/pc_charge_exchange.h"
#include "core/session.h"
#include "payments/icverify_exchange.h"
#include "platform/crash_point.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using platform::Table;
using platform::Value;

namespace {

/// One run of the writer: the exchange, the batch's rows and the counts of this run.
class BatchWriter {
public:
    BatchWriter(core::Session& session, int64_t batchno, std::string_view procsetlfield)
        : m_session(session),
          m_rows(session, batchno, procsetlfield),
          m_batchno(batchno),
          m_label(std::to_string(batchno)),
          m_dfsettlecc(pcChargeCfgFlag(session, "dfsettlecc")) {}

    PcChargeExchange& exchange() { return m_exchange; }
    PcChargeBatchRows& rows() { return m_rows; }

    /// An answer lying in the folder before the run sends anything (A10): applied to the row
    /// of this batch waiting for it, filed when its row already has it, else an orphan. False
    /// when it cannot be dealt with (it stays, and the run stops).
    bool takeLeftoverAnswer() {
        std::error_code code;
        if (!fs::exists(m_exchange.answerFile(), code)) {
            return true;
        }
        const std::optional<int64_t> paynum = pcChargeAnswerPaynum(m_exchange);
        if (!paynum) {
            m_session.ui().message(
                "The PC Charge answer file " + m_exchange.answerFile() +
                " is shorter than one answer record: PC Charge may still be writing it.  "
                "Please try again in a moment.");
            return false;
        }
        return takeAnswerFor(*paynum);
    }

    /// Sends the row, waits for its answer and records it. False when the run stops.
    bool sendRow(const PcChargeRow& row) {
        platform::Ui& ui = m_session.ui();
        if (!m_rows.standOnOrder(row.ordernum)) {
            ui.message(" An order in this batch was not found! Order number: " +
                       std::to_string(row.ordernum));
            return false;
        }
        if (!m_rows.standOnPayment(row.paynum)) {
            ui.message(" An payment record in this batch was not found! Order number: " +
                       std::to_string(row.paynum));
            return false;
        }
        m_rows.standOnCustomer(row.custnum);
        const std::string action = m_rows.actionFor(row, m_dfsettlecc);
        m_exchange.settlementTransaction = isPcChargeSettlement(action);
        // Marked sent before the request exists: a row that may have been charged is never
        // sent again, whatever ends the run.
        if (!m_rows.markSent(row, true)) {
            return false;
        }
        platform::crashPoint("pcc.marked");
        std::string emessage;
        if (!PCCharge_Create_Request(m_session, row.paynum, action, m_exchange, emessage)) {
            // Nothing was published, so nothing can have been charged.
            (void)m_rows.markSent(row, false);
            return false;
        }
        platform::crashPoint("pcc.published");
        for (;;) {
            (void)cc_wait_screen_pc_charge(m_session, m_exchange);
            std::error_code code;
            if (m_exchange.escapePressed || !fs::exists(m_exchange.answerFile(), code)) {
                return false;
            }
            platform::crashPoint("pcc.answered");
            const std::optional<int64_t> paynum = pcChargeAnswerPaynum(m_exchange);
            if (!paynum || *paynum == 0 || *paynum == row.paynum) {
                break;
            }
            // Another payment's answer: it goes where it belongs, and this row's own answer
            // is waited for again.
            if (!takeAnswerFor(*paynum)) {
                return false;
            }
            ui.message("The answer PC Charge left was for payment " + std::to_string(*paynum) +
                       ".  Still waiting for the answer for payment " + std::to_string(row.paynum) +
                       ".");
        }
        return recordAnswer(row);
    }

    /// Steps 13 to 16 of the run: the counts onto the header, the failed and lost rows.
    void close() {
        m_rows.writeCounts(m_success, m_failed);
        m_rows.reportFailedAndLost();
        m_session.ui().message(" Credit card batch processing is done. ");
    }

private:
    /// The answer in the folder naming `paynum`, taken where it belongs.
    bool takeAnswerFor(int64_t paynum) {
        const std::optional<PcChargeRow> row =
            paynum > 0 ? m_rows.rowOfPayment(paynum) : std::nullopt;
        if (row && row->sent && !row->answered()) {
            if (!m_rows.standOnOrder(row->ordernum) || !m_rows.standOnPayment(row->paynum)) {
                return pcChargeOrphanAnswer(m_session, m_exchange, m_label, true) >= 0;
            }
            m_rows.standOnCustomer(row->custnum);
            m_exchange.settlementTransaction =
                isPcChargeSettlement(m_rows.actionFor(*row, m_dfsettlecc));
            return recordAnswer(*row);
        }
        if (row && row->sent) {
            // Recorded already (the session ended before the answer was filed).
            std::string error;
            if (!pcChargeFileAnswer(m_session, m_exchange, row->ordernum, m_label, error)) {
                m_session.ui().message("The PC Charge answer could not be filed: " + error);
                return false;
            }
            return true;
        }
        return pcChargeOrphanAnswer(m_session, m_exchange, m_label, true) >= 0;
    }

    /// Evaluates the answer in the folder for the row (its payment, order and customer
    /// current) and records it on the row in the same transaction.
    bool recordAnswer(const PcChargeRow& row) {
        const bool counted = !row.failed;
        m_exchange.recordWithAnswer = [&](bool approved, const std::string& approval) {
            m_rows.recordAnswer(row, approved, approval, m_dfsettlecc);
        };
        PcChargeOutcome outcome;
        const bool approved = PC_Charge_Read_and_Evaluate_Response(m_session, row.paynum,
                                                                   m_exchange, m_label, outcome);
        m_exchange.recordWithAnswer = nullptr;
        if (!outcome.answerRead) {
            return false;
        }
        if (counted) {
            ++(approved ? m_success : m_failed);
        }
        return true;
    }

    core::Session& m_session;
    PcChargeExchange m_exchange;
    PcChargeBatchRows m_rows;
    int64_t m_batchno;
    std::string m_label;
    bool m_dfsettlecc;
    int64_t m_success = 0;
    int64_t m_failed = 0;
};

}  // namespace

int64_t cc_requestfile_pc_charge(core::Session& session, int64_t batchno,
                                 std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    makePcChargeWorkTables(session);
    BatchWriter writer(session, batchno, procsetlfield);
    PcChargeExchange& exchange = writer.exchange();
    exchange.userName = pcChargeUserName(
        session,
        "There must be a user name (registered in PC Charge) in the LOCAL_CFG table. Enter it "
        "now?",
        " Aborting the batch. ");
    if (exchange.userName.empty()) {
        return -1;
    }
    exchange.folder = pcChargeFolder(session);
    if (exchange.folder.empty()) {
        return -1;
    }
    // Two sessions of this workstation must never share the user's files.
    const PcChargeUserLock lock(session, exchange);
    if (!lock.held()) {
        return -1;
    }
    if (exchange.errorStateFileExists()) {
        ui.message(
            "There is a problem with PC Charge(found SYS.PCC file). Usually this means that PC "
            "Charge is not running. Please restart PC Charge. Payment Processing aborted.");
        return -1;
    }
    if (!ui.yesno(" Process Batch? ")) {
        return -1;
    }
    const int64_t open = writer.rows().openCount();
    if (open == 0) {
        ui.message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return -1;
    }
    if (!writer.takeLeftoverAnswer()) {
        return -1;
    }
    for (const int64_t ccbatchid : writer.rows().rowsInClerkOrder()) {
        const std::optional<PcChargeRow> row = writer.rows().row(ccbatchid);
        // A row sent before waits for its own answer (or its release): never sent twice.
        if (!row || !row->open() || row->sent) {
            continue;
        }
        if (!writer.sendRow(*row)) {
            return -1;
        }
    }
    writer.close();
    return open;
}

}  // namespace quorvane::card_processors

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/row_select.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_processors {

struct AnswerStyle;

/// The names and texts in which PC Charge's batch answers differ from ICVerify's.
[[nodiscard]] const AnswerStyle& pcChargeBatchStyle();

/// One `ccbatch` row of a PC Charge batch as the writer and the evaluator judge it.
struct PcChargeRow {
    int64_t ccbatchid = 0;
    int64_t ordernum = 0;
    int64_t custnum = 0;
    int64_t paynum = 0;
    bool settlecc = false;
    bool sent = false;
    bool processed = false;
    bool settled = false;
    bool failed = false;
    std::string failedtype;
    /// True in the batch's flag (`procsetlfield`).
    bool flagged = false;
    /// The order of the writer's requests (tag `clerk`).
    std::string clerk;

    /// Still to be charged: neither failed nor true in the batch's flag.
    [[nodiscard]] bool open() const { return !failed && !flagged; }
    /// Carries its answer: approved (settled for a settling row, else processed) or
    /// declined (failed with letter R).
    [[nodiscard]] bool answered() const {
        return (settlecc ? settled : processed) || (failed && failedtype == "R");
    }
};

/// The rows of one PC Charge batch and what the writer and the evaluator do to them and to
/// the records around them (the session's `orders`, `payments` and `cust` areas).
class PcChargeBatchRows {
public:
    PcChargeBatchRows(core::Session& session, int64_t batchno, std::string_view procsetlfield);
    ~PcChargeBatchRows();
    PcChargeBatchRows(const PcChargeBatchRows&) = delete;
    PcChargeBatchRows& operator=(const PcChargeBatchRows&) = delete;

    /// Rows of the batch still to be charged (PcChargeRow::open).
    [[nodiscard]] int64_t openCount();
    /// The batch's row ids in the order of the `clerk` tag.
    [[nodiscard]] std::vector<int64_t> rowsInClerkOrder();
    /// The row as stored now; nullopt when it is gone.
    [[nodiscard]] std::optional<PcChargeRow> row(int64_t ccbatchid);
    /// The row of this batch that charges the payment: one waiting for its answer first;
    /// nullopt when the batch has none.
    [[nodiscard]] std::optional<PcChargeRow> rowOfPayment(int64_t paynum);

    /// The session's `orders`, `payments` and `cust` areas put on the record; false when it
    /// is not there.
    [[nodiscard]] bool standOnOrder(int64_t ordernum);
    [[nodiscard]] bool standOnPayment(int64_t paynum);
    void standOnCustomer(int64_t custnum);
    /// The action of the row's transaction (the order current).
    [[nodiscard]] std::string actionFor(const PcChargeRow& row, bool dfsettlecc);

    /// Some row of the batch was sent, and every row sent carries its answer.
    [[nodiscard]] bool everySentRowAnswered();
    /// Rows of the batch marked sent.
    [[nodiscard]] int64_t sentCount();
    /// Marks the row sent, its order with the batch number and the batch's header as
    /// requested (`createdreq`, `sentcnt` the rows sent) in one transaction, or takes the
    /// row's mark back; false after a message when a record is locked.
    [[nodiscard]] bool markSent(const PcChargeRow& row, bool sent);
    /// Records the exchange's answer on the row (inside the caller's transaction): approved,
    /// or failed with letter R, the approval text kept, the security code blanked.
    void recordAnswer(const PcChargeRow& row, bool approved, const std::string& approval,
                      bool dfsettlecc);
    /// The run's counts onto the batch's header (`successcnt`, `failedcnt`).
    void writeCounts(int64_t success, int64_t failed);
    /// The closing questions of a run: the failed rows and the lost ones (sent, not failed,
    /// not true in the header's flag), each offered as a report.
    void reportFailedAndLost();

private:
    platform::Table& stored();
    /// The batch's rows that also meet `more`, in natural order.
    std::vector<PcChargeRow> batchRows(const std::vector<platform::FieldMatch>& more = {});

    core::Session& m_session;
    int64_t m_batchno;
    bool m_settledFlag;
    std::unique_ptr<platform::Table> m_table;
};

}  // namespace quorvane::card_processors

#include "card_batches/batch_reports.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "card_processors/batch_contract.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

constexpr std::chrono::milliseconds kAbortedNoticeTime{4000};

/// The customer's fields of `Reprecs` and the `cust` field each comes from.
std::optional<std::string_view> customerSource(std::string_view field) {
    if (field == "addr" || field == "zipcode") {
        return field;
    }
    if (field == "cphone") {
        return std::string_view("phone");
    }
    return std::nullopt;
}

/// The header's `settlebtch`; false for a batch without a header.
bool settlementHeader(core::Session& session, int64_t batchno) {
    Table& headers = core::storedTable(session, "ccbhinfo");
    platform::KeptPlace kept(headers);
    return headers.setOrder("ccbatchno") &&
           headers.seek(Value(batchno), platform::SeekMode::Exact) &&
           platform::logicalOf(headers.get("settlebtch"));
}

platform::ReportRequest::Output outputOf(std::string_view output) {
    return output == "PRINT" ? platform::ReportRequest::Output::PrintDialog
                             : platform::ReportRequest::Output::PreviewPrintDialog;
}

/// Runs a layout over a table of batch rows, with the batch number as the value "batchno".
void runLayout(core::Session& session, std::string_view layout, Table& rows, int64_t batchno,
               platform::ReportRequest::Output output) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.rows = &rows;
    request.values["batchno"] = Value(std::to_string(batchno));
    request.output = output;
    (void)reports->run(request);
}

/// A report over a table of the batch's rows built apart, closed afterwards; the table
/// current before stays current.
void reportRows(core::Session& session, int64_t batchno, BatchRows which, std::string_view layout,
                std::string_view output) {
    const std::string selected = session.selected();
    Table& rows = buildBatchRows(session, kReportRowsApart, batchno, which, false);
    runLayout(session, layout, rows, batchno, outputOf(output));
    (void)session.closeArea(kReportRowsApart);
    session.select(selected);
}

}  // namespace

std::string transactionTypeText(std::string_view firstfield) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"CO", "Ship (sale)"},   {"C1", "Sale"},        {"C3", "Refund"},
        {"C4", "Authorization"}, {"C5", "Forced Sale"}, {"C6", "Authorization"},
    };
    const std::string code = platform::rtrim(firstfield);
    for (const auto& [key, text] : kTypes) {
        if (code == key) {
            return std::string(text);
        }
    }
    return "Unknown";
}

std::string maskedCardText(std::string_view stored) {
    return payments::maskCardDigits(platform::rtrim(stored));
}

Table& buildBatchRows(core::Session& session, std::string_view alias, int64_t batchno,
                      BatchRows rows, bool withCustomerOnly) {
    (void)session.closeArea(alias);
    Table& batch = core::storedTable(session, "ccbatch");
    Table& cust = core::storedTable(session, "cust");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kReportRows);

    std::string select;
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        if (const std::optional<std::string_view> from = customerSource(field.name)) {
            // Without a customer the row keeps empty texts in the customer's columns.
            column = "COALESCE(" + core::columnOf(cust, "c", *from) + ", '')";
        } else if (batch.schema().field(field.name) != nullptr) {
            column = core::columnOf(batch, "b", field.name);
        } else {
            column = "''";
        }
        select += (select.empty() ? "" : ", ") + column;
    }
    std::vector<Value> params;
    std::string sql = "SELECT " + select + " FROM " + core::sqlSource(batch) + " b " +
                      (withCustomerOnly ? "JOIN " : "LEFT JOIN ") + core::sqlSource(cust) +
                      " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
                      core::columnOf(batch, "b", "custnum") + " WHERE " +
                      core::columnOf(batch, "b", "ccbatchnum") + " = ?";
    params.emplace_back(batchno);
    const auto flag = [&](std::string_view field, bool on) {
        sql += " AND " + core::columnOf(batch, "b", field) + " = ?";
        params.emplace_back(on);
    };
    std::string_view order = "ordernum";
    switch (rows) {
        case BatchRows::All:
            break;
        case BatchRows::Sent:
            flag("senttoicv", true);
            break;
        case BatchRows::Failed:
            flag("failed", true);
            order = "failedtype";
            break;
        case BatchRows::Lost:
            flag("senttoicv", true);
            flag("failed", false);
            flag(settlementHeader(session, batchno) ? "settled" : "processed", false);
            break;
    }
    sql += " ORDER BY " + core::columnOf(batch, "b", order) + ", " +
           core::columnOf(batch, "b", "ccbatchid");

    Table& made = session.addArea(platform::WorkTable::fromQuery(session.store().work(), layout,
                                                                 sql, params, std::string(alias)));
    // The transaction type of the rows sent, and never a card number in the clear.
    for (made.goTop(); !made.eof(); made.skip()) {
        const std::string stored = platform::textOf(made.get("cardnum"));
        std::vector<std::pair<std::string, Value>> fields;
        if (const std::string masked = maskedCardText(stored); masked != platform::rtrim(stored)) {
            fields.emplace_back("cardnum", Value(masked));
        }
        if (platform::logicalOf(made.get("senttoicv"))) {
            fields.emplace_back(
                "ttype", Value(transactionTypeText(platform::textOf(made.get("firstfield")))));
        }
        if (!fields.empty()) {
            made.replace(fields);
        }
    }
    (void)made.setOrder(order);
    made.goTop();
    return made;
}

void reportBatchRows(core::Session& session, int64_t batchno, std::string_view output) {
    reportRows(session, batchno, BatchRows::All, kBatchReportLayout, output);
}

void reportFailedRows(core::Session& session, int64_t batchno, std::string_view output) {
    reportRows(session, batchno, BatchRows::Failed, kFailedRowsLayout, output);
}

void reportLostRows(core::Session& session, int64_t batchno, std::string_view output) {
    reportRows(session, batchno, BatchRows::Lost, kLostRowsLayout, output);
}

// --- the batch report screen ----------------------------------------------------------------

BatchReport::BatchReport(core::Session& session, int64_t batchno)
    : m_session(session), m_batchno(batchno) {}

int BatchReport::runreport(Output output) {
    guarded([this, output] {
        const std::string selected = m_session.selected();
        Table& rows = buildBatchRows(m_session, kReportRows, m_batchno,
                                     m_sentOnly ? BatchRows::Sent : BatchRows::All, true);
        runLayout(m_session, m_extended ? kBatchReportExtendedLayout : kBatchReportLayout, rows,
                  m_batchno,
                  output == Output::Print ? platform::ReportRequest::Output::PrintDialog
                                          : platform::ReportRequest::Output::PreviewPrintDialog);
        if (m_exportToExcel) {
            platform::Ui& ui = m_session.ui();
            const std::optional<std::string> file =
                ui.saveFile(std::string(kExportPrompt),
                            "Credit_Card_Batch_" + std::to_string(m_batchno) + ".xlsx",
                            {{"Excel Workbook", "*.xlsx"}});
            if (file && !platform::alltrim(*file).empty()) {
                m_session.select(kReportRows);
                rows.goTop();
                (void)core::Copy2XLS(m_session, Value(*file));
            } else {
                ui.timedNotice(std::string(kExportAborted), kAbortedNoticeTime);
            }
        }
        (void)m_session.closeArea(kReportRows);
        m_session.select(selected);
    });
    return 0;
}

void ccbatch_report(core::Session& session) {
    BatchReport screen(session, card_processors::batchRun(session).batchno);
    session.screens().show(screen);
}

}  // namespace quorvane::card_batches

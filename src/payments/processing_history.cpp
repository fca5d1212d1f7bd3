#include "payments/processing_history.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "order_dialogs/save_prompts.h"
#include "payments/payment_dialogs.h"
#include "payments/payment_values.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::payments {

using platform::Decimal;
using platform::Value;

namespace {

std::string currency(Decimal amount) {
    return platform::alltrim(order_dialogs::OrderTotalsDisplay::money(amount));
}

/// The stored history of the payment: its row of the data set's `payments`, else the
/// working value (an archived payment, read from its year's table when the screen opened).
std::string storedHistory(PaymentValues& values) {
    const int64_t paynum = values.whole("paynum");
    if (paynum != 0) {
        if (std::unique_ptr<platform::Table> payments =
                core::openDataSetApart(values.session(), "payments", "_history", "paynum");
            payments != nullptr && payments->seek(Value(paynum), platform::SeekMode::Exact)) {
            return platform::textOf(payments->get("icvstatus"));
        }
    }
    return platform::textOf(values.get("icvstatus"));
}

/// The statement's one row: a copy of the order list's current row, in a work table of its
/// own so the list itself is never replaced.
std::unique_ptr<platform::WorkTable> statementRow(core::Session& session,
                                                  const platform::Table& orders) {
    platform::TableDef def{.name = "refund1rows",
                           .database = platform::DatabaseKind::Work,
                           .fields = orders.schema().fields()};
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    auto rows = platform::WorkTable::create(session.store().work(), layout);
    platform::Record row(*layout);
    platform::copyShared(orders.record(), row);
    (void)rows->append(row);
    rows->goTop();
    return rows;
}

platform::TextLine line(std::string text) {
    platform::TextLine made;
    made.text = std::move(text);
    return made;
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

}  // namespace

// --- the processing history ---------------------------------------------------------------

ProcessingHistory::ProcessingHistory(PaymentValues& values) : m_history(storedHistory(values)) {}

std::vector<std::string> ProcessingHistory::lines() const {
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < m_history.size(); ++i) {
        const char c = m_history[i];
        if (c == '\r' || c == '\n') {
            out.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < m_history.size() && m_history[i + 1] == '\n') {
                ++i;
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        out.push_back(current);
    }
    return out;
}

void showProcessingHistory(PaymentValues& values) {
    ProcessingHistory viewer(values);
    values.session().screens().show(viewer);
}

// --- the overpayment statement ------------------------------------------------------------

void RefundStatement::RunReport(std::string_view mode) {
    core::Session& session = m_values.session();
    platform::WaitNotice wait(session.ui(), std::string(kLoadingDataText));
    platform::Table& orders = paymentOrders(session);
    if (orders.eof()) {
        orders.goTop();
    }
    if (orders.eof()) {
        wait.clear();
        session.ui().message(std::string(kNoMatchingRecordsText));
        return;
    }
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    std::unique_ptr<platform::WorkTable> row = statementRow(session, orders);
    platform::ReportRequest request;
    request.layout = std::string(kRefundLayout);
    request.rows = row.get();
    request.output = mode == "PRINT" ? platform::ReportRequest::Output::PrintDialog
                                     : platform::ReportRequest::Output::PreviewPrintDialog;
    // The customer, the payment and its totals; never a card number or security code.
    for (const char* field : {"custnum", "firstname", "lastname", "company", "addr", "addr2",
                              "city", "state", "zipcode", "paynum"}) {
        request.values[field] = Value(m_values.text(field));
    }
    request.values["paynum"] = Value(std::to_string(m_values.whole("paynum")));
    request.values["custnum"] = Value(std::to_string(m_values.whole("custnum")));
    const Decimal ordersTotal = m_values.number("pymttotal");
    const Decimal collected = m_values.number("collected");
    request.values["today"] = Value(session.clock().today().toMdy());
    request.values["orders_total"] = Value(currency(ordersTotal));
    request.values["collected"] = Value(currency(collected));
    request.values["amount_due"] = Value(currency(collected - ordersTotal));
    wait.clear();
    (void)reports->run(request);
}

void refundStatement(PaymentValues& values) {
    paymentOrders(values.session()).goTop();
    RefundStatement statement(values);
    values.session().screens().show(statement);
}

void registerPaymentLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kRefundLayout);
    layout.title = {line("Overpayment Statement")};
    layout.pageHeader = {line("Date: {today}"),
                         line(""),
                         line("{firstname} {lastname}"),
                         line("{company}"),
                         line("{addr} {addr2}"),
                         line("{city} {state} {zipcode}"),
                         line(""),
                         line("Customer No: {custnum}    Payment No: {paynum}"),
                         line("")};
    layout.columns = {column("Order #", "ordernum", 80), column("Order Date", "odr_date", 80),
                      column("Type", "odr_type", 40), column("Order Total", "odr_total", 90)};
    layout.summary = {line(""), line("Orders Total: {orders_total}"),
                      line("Amount Collected: {collected}"), line("Amount Due Back: {amount_due}")};
    layout.pageNumbers = platform::PageNumbering::None;
    catalog.add(std::move(layout));
}

}  // namespace quorvane::payments

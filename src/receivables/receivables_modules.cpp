#include "receivables/receivables_modules.h"

#include "receivables/account_reports.h"
#include "receivables/account_transactions.h"
#include "receivables/commission_reports.h"
#include "receivables/invoice_batches.h"
#include "receivables/overdue_orders_report.h"
#include "receivables/refund_letter_batches.h"
#include "receivables/refund_reports.h"
#include "receivables/refunds_due_screens.h"
#include "receivables/statement_batches.h"
#include "receivables/client_billing_screen.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // Invoice batches (the Batch Processing panel's invoice batches button).
    registerInvoiceBatchModules(modules);
    // Refund-letter batches (client 64, the Batch Processing panel's button).
    registerRefundLetterModules(modules);
    // Statement batches and the invoice/statement choice (the invoice batch list's menu).
    registerStatementModules(modules);
    // The commission reports (the Reports panel's "Commission Report" and "Prof. Commissions").
    registerCommissionReportModules(modules);
    // The account history, open balances, accounts receivable and Tallipay reports.
    modules.add("payment_on_account_history",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    payment_on_account_history(session);
                });
    modules.add("Open_Account_Balances",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    open_account_balances(session);
                });
    modules.add("overdue_orders_report",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    overdue_orders_report(session);
                });
    modules.add("TalliPay_Orders_Report",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    tallipay_orders_report(session);
                });
    // The review of refunds due (the Batch Processing panel's Review Refunds).
    registerRefundsDueModules(modules);
    // The refund reports (the Reports panel's Refunds, Over Payments and Refund Reasons).
    registerRefundReportModules(modules);
    // Customer accounts (the customer details screen's "Payment On Account").
    registerAccountModules(modules);
    // The client billing report (the Reports panel's "Client Billing").
    registerClientBillingModules(modules);
}

}  // namespace quorvane::receivables

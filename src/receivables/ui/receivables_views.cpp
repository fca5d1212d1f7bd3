#include "receivables/ui/receivables_views.h"

#include "receivables/account_transactions.h"
#include "receivables/statement_batches.h"
#include "receivables/client_billing_screen.h"
#include "receivables/terms.h"
#include "receivables/ui/account_reports_views.h"
#include "receivables/ui/account_views.h"
#include "receivables/ui/commission_report_views.h"
#include "receivables/ui/document_batches_views.h"
#include "receivables/ui/overdue_orders_views.h"
#include "receivables/ui/refund_reports_views.h"
#include "receivables/ui/refunds_due_views.h"
#include "receivables/ui/statement_batches_views.h"
#include "receivables/ui/client_billing_views.h"
#include "receivables/ui/terms_views.h"
#include "reports/frame/ui/source_key_picker_views.h"

namespace quorvane::receivables {

void registerReceivablesViews(platform::QtScreens& screens) {
    // Each form of receivables adds its view here, one block each.
    // Payment terms.
    screens.addView<TermsScreen, TermsView>();
    // Document print batches: the list, details, selection and browse of every member.
    registerDocumentBatchViews(screens);
    // The invoice/statement choice and a statement's orders.
    screens.addView<InvoiceStatementChoice, InvoiceStatementChoiceView>();
    screens.addView<StatementInvoicesBrowse, StatementInvoicesView>();
    // The invoice batch list with the menu that leads to the statement batches (after the
    // batch views, whose plain list it replaces for invoices).
    screens.addView<DocumentBatches, InvoiceBatchesView>(kInvoiceBatchesForm);
    // The source-key picker of the commission report screens.
    reports::frame::registerReportFrameViews(screens);
    // The commission reports.
    registerCommissionReportViews(screens);
    // The account history, open balances, accounts receivable and Tallipay reports.
    screens.addView<PaymentOnAccountHistory, PaymentOnAccountHistoryView>();
    screens.addView<OpenAccountBalances, OpenAccountBalancesView>();
    screens.addView<OverdueOrdersReport, OverdueOrdersReportView>();
    screens.addView<TallipayOrdersReport, TallipayOrdersReportView>();
    // Refunds due: the review and the refund data screen.
    screens.addView<ReviewRefundsDue, ReviewRefundsDueView>();
    screens.addView<OverpaymentRefunds, OverpaymentRefundsView>();
    // The refund reports.
    screens.addView<RefundReport, RefundReportView>();
    screens.addView<OverPaymentsReport, OverPaymentsReportView>();
    screens.addView<RefundReasonsReport, RefundReasonsReportView>();
    // Customer accounts.
    screens.addView<AccountGridScreen, AccountGridView>();
    screens.addView<AccountEntryScreen, AccountEntryView>();
    // The client billing report.
    screens.addView<ClientBillingScreen, ClientBillingView>();
}

}  // namespace quorvane::receivables

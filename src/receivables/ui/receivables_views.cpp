#include "receivables/ui/receivables_views.h"

#include "receivables/terms.h"
#include "receivables/ui/refund_reports_views.h"
#include "receivables/ui/refunds_due_views.h"
#include "receivables/ui/terms_views.h"

namespace quorvane::receivables {

void registerReceivablesViews(platform::QtScreens& screens) {
    // Each form of receivables adds its view here, one block each.
    // Payment terms.
    screens.addView<TermsScreen, TermsView>();
    // Refunds due: the review and the refund data screen.
    screens.addView<ReviewRefundsDue, ReviewRefundsDueView>();
    screens.addView<OverpaymentRefunds, OverpaymentRefundsView>();
    // The refund reports.
    screens.addView<RefundReport, RefundReportView>();
    screens.addView<OverPaymentsReport, OverPaymentsReportView>();
    screens.addView<RefundReasonsReport, RefundReasonsReportView>();
}

}  // namespace quorvane::receivables

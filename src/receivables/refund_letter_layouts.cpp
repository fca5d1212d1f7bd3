#include "receivables/refund_letter_batches.h"

#include "platform/report/report_layout.h"

namespace quorvane::receivables {

void registerRefundLetterLayouts(platform::ReportCatalog& catalog) {
    (void)catalog;
}

}  // namespace quorvane::receivables

#include "payments/payment_records.h"

#include "core/session.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the payment records arrive with the payment save.
bool Create_Payment_Record(core::Session& session, int64_t ordernum, bool stampWorkTable) {
    (void)session;
    (void)ordernum;
    (void)stampWorkTable;
    return false;
}

void Auto_Add_Payment_Records(PaymentValues& values) {
    (void)values;
}

void Select_Highlighted_Refund_Reason(core::Session& session) {
    (void)session;
}

}  // namespace quorvane::payments

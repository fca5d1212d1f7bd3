#include "payments/payment_save.h"

#include "core/session.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the save refuses, so nothing is written.
int SavePayments(PaymentValues& values) {
    values.session().ui().message("The payment save is not available yet.");
    return -1;
}

bool Add_Cust_Comment_For_ChargeBack(core::Session& session, int64_t custnum, int64_t paynum) {
    (void)session;
    (void)custnum;
    (void)paynum;
    return false;
}

}  // namespace quorvane::payments

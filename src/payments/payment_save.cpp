/*
 * Checks the one-card payment screen and hands a valid one on to `writePayment`, and adds the
 * customer comment of a chargeback. A refused check shows its reason, may point `values.focus` at
 * the field to correct, and returns -1 before any table is written.
 * `Add_Cust_Comment_For_ChargeBack` runs at the other end: the save's write step calls it inside
 * its transaction and turns false into a rollback.
 */
#include "payments/payment_save.h"

#include <string>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_save_steps.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::payments {

using platform::Value;

int SavePayments(PaymentValues& values) {
    if (values.order().flag("archived")) {
        return 0;
    }
    core::Session& session = values.session();
    const bool cardMethod = values.text("tmpmop") == kCardMethodName;
    // `ccvalidoff` lifts only the number and expiry checks; the card type below is still checked.
    if (cardMethod && !values.flag("ccvalidoff")) {
        if (platform::alltrim(values.text("cardnum")).empty()) {
            session.ui().message("You must enter a credit card number and expiration.");
            values.focus = "cardnum";
            return -1;
        }
        if (emptyExpiry(values.text("exp"))) {
            session.ui().message("You must enter an expiration date for the credit card.");
            values.focus = "exp";
            return -1;
        }
    }
    // This also stores the type's key in `cardtype`, which the write reads, so it must stay ahead
    // of `writePayment`.
    if (!checkCardType(values, "tmpcctype", "cardtype", "tmpmop", kCardTypeNoneText)) {
        return -1;
    }
    return writePayment(values, PaymentSaveKind::Standard);
}

bool Add_Cust_Comment_For_ChargeBack(core::Session& session, int64_t custnum, int64_t paynum) {
    std::unique_ptr<platform::Table> comments =
        core::openDataSetApart(session, "custcmts", "_chargeback");
    if (comments == nullptr) {
        return false;
    }
    // The number is had before the row is built, so -1 leaves the table untouched.
    const int64_t number = core::GetRecNo(session, "custcmts", "custcmtnum");
    if (number == -1) {
        return false;
    }
    const platform::DateTime now = session.clock().now();
    const std::string payment = std::to_string(paynum);
    platform::Record row(comments->schema());
    row.set("custcmtnum", Value(number));
    row.set("title", Value("Customer requested a chargeback for pay # " + payment));
    row.set("comments", Value("Customer requested a chargeback for payment # " + payment + " on " +
                              now.date().toMdy()));
    row.set("entdate", Value(now.date()));
    row.set("time", Value(now.timeText()));
    row.set("editable", Value(false));
    row.set("cstdisplay", Value(true));
    row.set("custnum", Value(custnum));
    (void)comments->append(row);
    return true;
}

}  // namespace quorvane::payments

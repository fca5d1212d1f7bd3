/*
 * Runs "Process" for the two-card screen, from the first checks to the card exchange. A payment
 * that is not by card can be marked processed on the spot and is then saved; a card payment has to
 * pass its checks, be sent, be saved and run the exchange before the answer is recorded. The
 * outcome goes back through the values: exitForm asks the screen to close, and focus names the
 * field to return to, both picked up by OrdPay::after().
 */
#include "payments/wexmoor_processing.h"

#include <chrono>
#include <string>

#include "core/passwords.h"
#include "core/session.h"
#include "order_dialogs/save_prompts.h"
#include "payments/card_exchange.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_commands.h"
#include "payments/payment_save.h"
#include "payments/payment_save_steps.h"
#include "payments/payment_values.h"

namespace quorvane::payments::wexmoor {

namespace {

using platform::Decimal;
using platform::Value;

std::string difference(Decimal net) {
    return platform::alltrim(order_dialogs::OrderTotalsDisplay::money(net));
}

}  // namespace

bool ProcessCC(PaymentValues& values) {
    return runIcvExchange(values, IcvScreen::TwoCard);
}

int Check_address_Verification(PaymentValues& values) {
    return recordIcvAnswer(values, IcvScreen::TwoCard);
}

// Returns -1 when markAuthorizedAnyway() turns the net amount down. The other early ways out
// return 0, so 0 does not mean that the payment was processed.
int ProcessPayments(PaymentValues& values) {
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    values.exitForm = false;
    if (values.flag("archived")) {
        ui.timedNotice(std::string(kArchivedOrderNotice), std::chrono::seconds(5));
        values.exitForm = true;
        return 0;
    }
    const Decimal net = values.number("paymentnet");
    if (!markAuthorizedAnyway(ui, net, difference(net))) {
        return -1;
    }
    if (!core::CheckPrivLevel(session, 5)) {
        return 0;
    }
    const platform::Date today = session.clock().today();
    if (values.text("tmpmop") != kCardMethodName) {
        // Answering no only skips the marks; the payment is saved either way.
        if (ui.yesno(std::string(kMarkProcessedQuestion))) {
            values.set("processedchk", Value(true));
            values.set("process_1", Value(true));
            values.set("proc_dt_1", Value(today));
            values.set("payprocdt", Value(today));
            // A payment on account has nothing left to collect, so it is settled the same day it
            // is processed.
            if (values.text("paymop") == kAccountMethodKey) {
                values.set("settlechk", Value(true));
                values.set("settled_1", Value(true));
                values.set("settl_dt_1", Value(today));
                values.set("paysettldt", Value(today));
            }
        }
        if (wexmoor::SavePayments(values) == 0) {
            values.exitForm = true;
        }
        return 0;
    }
    if (values.text("tmpothmop") == kCardMethodName &&
        !ui.yesno("Both the primary and secondary payments are being paid by credit card.  In "
                  "order to process both, you must use the batch processing module.  This will "
                  "only process the primary credit card payment.  Continue?",
                  true)) {
        return 0;
    }
    // From here on the checks name their field by its value name, which OrdPay::after() translates
    // to a control.
    if (values.text("cardnum").empty()) {
        ui.message("You must enter a credit card number first.");
        values.focus = "cardnum";
        return 0;
    }
    const std::string exp = values.text("exp");
    if (emptyExpiry(exp)) {
        ui.message("You must enter a credit card expiration first.");
        values.focus = "exp";
        return 0;
    }
    if (values.number("pymttotal") == Decimal(0)) {
        ui.message("You have not selected any orders to process.");
        values.focus = "orders";
        return 0;
    }
    if (!Send2ICV(values)) {
        return 0;
    }
    // The save comes before the exchange, so a payment that cannot be stored never reaches
    // ProcessCC().
    if (wexmoor::SavePayments(values) != 0) {
        return 0;
    }
    if (!ProcessCC(values)) {
        return 0;
    }
    return Check_address_Verification(values);
}

}  // namespace quorvane::payments::wexmoor

#include "payments/payment_dialogs.h"

#include "core/session.h"
#include "payments/card_addresses.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// The account and amount dialogs live in amount_dialogs.cpp, the history viewer and the
// overpayment statement in processing_history.cpp.

bool ccaddress(PaymentValues& values) {
    core::Session& session = values.session();
    if (!cardFileExists(session)) {
        session.ui().message(std::string(kCardFileNotFoundText));
        return false;
    }
    CardAddresses picker(values);
    session.screens().show(picker);
    return picker.picked();
}

}  // namespace quorvane::payments

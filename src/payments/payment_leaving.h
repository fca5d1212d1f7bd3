#pragma once

namespace quorvane::payments {

class PaymentValues;

/// A payment screen's save procedure: 0 saved, -1 refused.
using PaymentSave = int (*)(PaymentValues&);

/// The Save command of the payment screens (`SaveAndExit`) over the screen's own save:
/// "None" refused, the commit question, the save, the check-order hold of a new payment
/// keyed by check under `datacfg.pend_chks` and the under-funded hold under
/// `datacfg.pymt_umax` (neither for a zero-value order, as the `orders` row the save left
/// current shows it), then the exit flag. The method keys are the values' `mop` and
/// `payothmop`.
void saveAndExitWith(PaymentValues& values, PaymentSave save);
/// The Cancel command (`ExitScreen`): the exit flag follows the answer to
/// kLoseChangesQuestion; nothing is written.
void exitScreen(PaymentValues& values);

}  // namespace quorvane::payments

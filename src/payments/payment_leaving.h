#pragma once

namespace quorvane::payments {

class PaymentValues;

/// A payment screen's save procedure: 0 saved, -1 refused.
using PaymentSave = int (*)(PaymentValues&);

/// Which order tells whether the holds after a save are spared as a zero-value order's.
enum class ZeroValueTest {
    CurrentOrder,   // the order the screen was opened for (the standard screen)
    SavedOrdersRow  // the `orders` row the save left current, the main order (two cards)
};

/// The Save command of the payment screens (`SaveAndExit`) over the screen's own save:
/// "None" refused, the commit question, the save, the check-order hold of a new payment
/// keyed by check under `datacfg.pend_chks` and the under-funded hold under
/// `datacfg.pymt_umax` (neither for a zero-value order, as `zeroValue` finds it), then the
/// exit flag. The method keys are the values' `mop` and `payothmop`, as the save set them.
void saveAndExitWith(PaymentValues& values, PaymentSave save, ZeroValueTest zeroValue);
/// The Cancel command (`ExitScreen`): the exit flag follows the answer to
/// kLoseChangesQuestion; nothing is written.
void exitScreen(PaymentValues& values);

}  // namespace quorvane::payments

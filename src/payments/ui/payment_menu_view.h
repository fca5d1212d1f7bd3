#pragma once

#include <functional>

#include "payments/payment_menu.h"

class QMenuBar;

namespace quorvane::payments {

/// Runs a menu command the way the view runs its own commands (then redraws or closes).
using PaymentMenuRunner = std::function<void(const std::function<void()>&)>;

/// Puts the menu bar `payment` up on `bar`: the pads of `menu` with their access keys and
/// bars, none while the menu is not up. The editing bars act on the focused widget; the
/// others run through `run`. The pads that do not open are greyed.
void putUpPaymentMenu(QMenuBar& bar, PaymentMenu& menu, const PaymentMenuRunner& run);

/// Greys the pads of `bar` that do not open now (the Process pad of a pending order).
void enablePaymentPads(QMenuBar& bar, const PaymentMenu& menu);

}  // namespace quorvane::payments

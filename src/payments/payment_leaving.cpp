/*
 * Ends a payment screen by its Save or its Cancel command. Save runs in a fixed order: a method
 * must be chosen, the user confirms, the screen's own save is called through a function pointer,
 * and only then are holds considered. Both commands report through `exitForm`, which a Save that
 * stops early leaves unchanged.
 */
#include "payments/payment_leaving.h"

#include <string>

#include "config/settings.h"
#include "core/session.h"
#include "order_entry/order_state.h"
#include "payments/payment_commands.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"

namespace quorvane::payments {

using platform::Value;

void saveAndExitWith(PaymentValues& values, PaymentSave save, ZeroValueTest zeroValueTest) {
    core::Session& session = values.session();
    order_entry::OrderState& order = values.order();
    // Read before the save runs, so the check-order hold goes by the mode the screen had when the
    // command began.
    const bool wasNew = values.text("aemode") != "EDIT";
    if (values.text("tmpmop").empty() || values.text("tmpmop") == kNoMethod) {
        session.ui().message(std::string(kSelectPaymentTypeText));
        return;
    }
    if (!session.ui().yesno(std::string(kCommitPaymentQuestion))) {
        return;
    }
    if (save(values) != 0) {
        return;
    }
    std::string type(1, order.code("odr_type"));
    // Only the SavedOrdersRow choice looks at `orders`; if that area is not open or stands past
    // its last row, the current order's type is kept.
    if (platform::Table* orders = session.area("orders");
        zeroValueTest == ZeroValueTest::SavedOrdersRow && orders != nullptr && !orders->eof()) {
        type = platform::rtrim(platform::textOf(orders->get("odr_type")));
    }
    const bool zeroValue = type == std::string(1, order_entry::kZeroValueOrder);
    const bool byCheck =
        values.text("mop") == kCheckMethodKey || values.text("payothmop") == kCheckMethodKey;
    if (wasNew && config::rowLogical(session, "datacfg", "pend_chks") && byCheck &&
        !order.flag("processed") && !zeroValue) {
        (void)Place_Orders_On_hold(values, kCheckOrderReason);
        order.set("pending", Value(true));
        order.set("holdcode", Value(std::string(kCheckOrderHoldCode)));
        order.set("holdreason", Value(std::string(kCheckOrderReason)));
    }
    const platform::Decimal limit =
        platform::decimalOf(config::rowValue(session, "datacfg", "pymt_umax"));
    // A limit of zero turns this hold off. With a limit of 25.00, a `paymentnet` of 24.99 is held
    // and 25.00 is not. When the check hold applied too, this reason replaces its text in
    // `holdreason`.
    if (limit != platform::Decimal() && values.number("paymentnet") < limit && !zeroValue) {
        (void)Place_Orders_On_hold(values, kUnderFundedReason);
        order.set("pending", Value(true));
        order.set("holdreason", Value(std::string(kUnderFundedReason)));
    }
    values.exitForm = true;
}

void exitScreen(PaymentValues& values) {
    values.exitForm = values.session().ui().yesno(std::string(kLoseChangesQuestion));
}

}  // namespace quorvane::payments

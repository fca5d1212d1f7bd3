#include "order_entry/view_only_order.h"

#include <functional>
#include <string>

#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"

namespace quorvane::order_entry {

using platform::Value;

namespace {

/// Runs `open` with the customer of an order current in `cust` and its fields given to the
/// order screen (the customer's place restored afterwards); false, after the message and
/// without running it, when the customer is not found.
bool withOrderCustomer(core::Session& session, const Value& custnum,
                       const std::function<bool()>& open) {
    payments::forgetRememberedCard(session);
    platform::Table& cust = core::storedTable(session, "cust");
    const platform::KeptPlace keptCust(cust);
    (void)cust.setOrder("custnum");
    if (!cust.seek(custnum, platform::SeekMode::Exact)) {
        session.ui().message(std::string(kNoCustomerToViewText));
        return false;
    }
    for (const char* field : {"firstname", "lastname", "company", "custnum", "addr", "addr2",
                              "city", "state", "zipcode", "country", "phone", "cp_type_no"}) {
        session.setMemvar(field, cust.get(field));
    }
    return open();
}

}  // namespace

bool viewOrderReadOnly(core::Session& session, const Value& custnum, int64_t ordernum) {
    return withOrderCustomer(session, custnum, [&] {
        session.setMemvar("glvieworder", Value(true));
        session.setMemvar("vieworder", Value(true));
        struct ViewFlagsOff {
            core::Session& session;
            ~ViewFlagsOff() {
                session.setMemvar("glvieworder", Value(false));
                session.setMemvar("vieworder", Value(false));
            }
        } flagsOff{session};
        return session.modules.run(session, "order1", {Value("EDIT"), Value(ordernum)});
    });
}

bool editOrderOfCustomer(core::Session& session, const Value& custnum, int64_t ordernum) {
    return withOrderCustomer(session, custnum, [&] {
        return session.modules.run(session, "order1", {Value("EDIT"), Value(ordernum)});
    });
}

}  // namespace quorvane::order_entry

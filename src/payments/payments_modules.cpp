#include "payments/payments_modules.h"

#include <string>
#include <vector>

#include "payments/payment_screen.h"
#include "payments/wexmoor_screen.h"
#include "platform/store/value.h"

namespace quorvane::payments {

namespace {

std::string argumentText(const std::vector<platform::Value>& arguments, size_t at) {
    return at < arguments.size() && arguments[at].isText() ? platform::alltrim(arguments[at].text())
                                                           : std::string();
}

}  // namespace

void registerPaymentsModules(core::Modules& modules) {
    modules.add("payment", [](core::Session& session, const std::vector<platform::Value>& args) {
        payment(session, argumentText(args, 0), argumentText(args, 1));
    });
    modules.add("payment_wexmoor", &wexmoor::paymentWexmoorModule);
}

}  // namespace quorvane::payments

#include "payments/two_part_rule.h"

#include <algorithm>

namespace quorvane::payments {

PartOutcome twoPartRule(const PaymentPart& primary, const PaymentPart& second,
                        platform::Date paymentDate) {
    if (primary.present && second.present) {
        return {.done = primary.done && second.done, .date = std::max(primary.date, second.date)};
    }
    if (primary.present) {
        return {.done = primary.done, .date = primary.date};
    }
    if (second.present) {
        return {.done = second.done, .date = second.date};
    }
    return {.done = !paymentDate.isEmpty(), .date = paymentDate};
}

}  // namespace quorvane::payments

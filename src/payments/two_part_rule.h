#pragma once

#include "platform/store/date.h"

namespace quorvane::payments {

/// One part of a two-card payment for the two-part rule: whether the part is present (its
/// method key is not empty), whether it is done (processed, or settled) and its date.
struct PaymentPart {
    bool present = false;
    bool done = false;
    platform::Date date;
};

/// The overall processed (or settled) flag of a payment and its date.
struct PartOutcome {
    bool done = false;
    platform::Date date;

    friend bool operator==(const PartOutcome&, const PartOutcome&) = default;
};

/// The two-part rule: with both parts present, done when both are, on the later date; with
/// one part present, that part's flag and date; with neither, done when `paymentDate` (the
/// payment's own processed or settled date) is not empty, on that date.
[[nodiscard]] PartOutcome twoPartRule(const PaymentPart& primary, const PaymentPart& second,
                                      platform::Date paymentDate);

}  // namespace quorvane::payments

#include "payments/card_entry.h"

#include <algorithm>

#include "payments/card_helpers.h"
#include "platform/store/value.h"

namespace quorvane::payments {

std::string cardTypeMask(core::Session& session, std::string_view typeName) {
    const std::string name = platform::alltrim(typeName);
    if (name.empty() || name == "None") {
        return {};
    }
    return GetMopValue(session, "mask", name, "PMTMETHOD", true);
}

int maskDigits(std::string_view mask) {
    return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](char c) {
        return c != '-';
    }));
}

CardNumberCheck checkCardNumber(core::Session& session, std::string_view typed) {
    CardNumberCheck check;
    check.cardnum = platform::alltrim(ConCatCCNum(typed));
    check.typeName = CCTypeByNum(check.cardnum);
    check.shown = std::string(typed);
    if (check.typeName == "Diner's Club") {
        session.ui().message(std::string(kDinersClubRefusedText));
        return check;
    }
    if (check.cardnum.empty()) {
        check.accepted = true;
        check.shown.clear();
        return check;
    }
    // Letters or signs in a card number are no card number, whatever its first digit.
    const bool digitsOnly = std::all_of(check.cardnum.begin(), check.cardnum.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
    if (check.typeName == "None" || !digitsOnly) {
        session.ui().message(std::string(kUnrecognizableCardText));
        return check;
    }
    const std::string mask = cardTypeMask(session, check.typeName);
    const int expected = maskDigits(mask);
    const int count = static_cast<int>(check.cardnum.size());
    if (expected > 0 && count != expected &&
        !session.ui().yesno("This credit card number should be " + std::to_string(expected) +
                            " digits but you have entered " + std::to_string(count) +
                            ". Is this OK?")) {
        return check;
    }
    check.accepted = true;
    check.shown = ParseCCNum(session, check.cardnum, mask);
    return check;
}

std::optional<std::string> checkExpiry(core::Session& session, std::string_view typed) {
    std::string expiry(typed);
    if (platform::alltrim(expiry).size() == 4) {
        expiry = "0" + platform::alltrim(expiry);
    }
    if (!validexpire(session, expiry)) {
        return std::nullopt;
    }
    return expiry;
}

}  // namespace quorvane::payments

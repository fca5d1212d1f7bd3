/*
 * Loads the payment methods into memory and checks card type, number and expiry as they are
 * entered. loadPaymentMethods walks the table once; name, key and mask look-ups then search the
 * lists it filled, not the table. The checks show their messages and questions through the session
 * and only report a result, so applying it to the screen is the caller's part.
 */
#include "payments/card_entry.h"

#include <algorithm>

#include "core/session.h"
#include "core/table_open.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::payments {

namespace {

std::string trimmed(const platform::Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

bool sameText(std::string_view a, std::string_view b) {
    return platform::upper(platform::alltrim(a)) == platform::upper(platform::alltrim(b));
}

/// A name begins with the value looked up (as far as the value reaches), ignoring case.
bool nameMatches(std::string_view rowName, std::string_view wanted) {
    const std::string name = platform::upper(rowName);
    const std::string value = platform::upper(platform::alltrim(wanted));
    // Every string starts with the empty one, so without the first test a blank name would match
    // the first row.
    return !value.empty() && name.starts_with(value);
}

std::string nameOfKey(const std::vector<PaymentMethod>& rows, std::string_view key) {
    const std::string wanted = platform::alltrim(key);
    for (const PaymentMethod& row : rows) {
        if (sameText(row.key, wanted)) {
            return row.name;
        }
    }
    return std::string(kNoMethod);
}

const PaymentMethod* rowOfName(const std::vector<PaymentMethod>& rows, std::string_view name) {
    if (sameText(name, kNoMethod)) {
        return nullptr;
    }
    for (const PaymentMethod& row : rows) {
        if (sameText(row.name, name)) {
            return &row;
        }
    }
    // Runs only when no full name matched: with rows "Checkbook" and "Check", the name "check"
    // gives the second. It also lets the type "Discover" find a row named "Discover/Novis".
    for (const PaymentMethod& row : rows) {
        if (nameMatches(row.name, name)) {
            return &row;
        }
    }
    return nullptr;
}

// displayord is compared as text, so "10" comes before "2"; rows with equal values keep their
// stored order.
void byDisplayOrder(std::vector<PaymentMethod>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const PaymentMethod& a, const PaymentMethod& b) {
        return a.displayord < b.displayord;
    });
}

}  // namespace

std::string PaymentMethodLists::methodName(std::string_view key) const {
    return nameOfKey(methodRows, key);
}

std::string PaymentMethodLists::methodKey(std::string_view name) const {
    const PaymentMethod* row = rowOfName(methodRows, name);
    return row != nullptr ? row->key : std::string();
}

std::string PaymentMethodLists::cardTypeName(std::string_view key) const {
    return nameOfKey(cardRows, key);
}

std::string PaymentMethodLists::cardTypeKey(std::string_view name) const {
    const PaymentMethod* row = rowOfName(cardRows, name);
    return row != nullptr ? row->key : std::string();
}

std::string PaymentMethodLists::maskOf(std::string_view cardTypeName) const {
    const PaymentMethod* row = rowOfName(cardRows, cardTypeName);
    return row != nullptr ? row->mask : std::string();
}

PaymentMethodLists loadPaymentMethods(core::Session& session) {
    PaymentMethodLists lists;
    platform::Table* table = core::openedTable(session, "pmtmthds", session.dataSet.datadir);
    // Without the table the lists stay empty: names then read "None", and keys and masks are
    // empty.
    if (table == nullptr) {
        return lists;
    }
    const platform::KeptPlace place(*table);
    const std::string tag = table->order();
    (void)table->setOrder("");
    for (table->goTop(); !table->eof(); table->skip()) {
        const platform::Record& row = table->record();
        PaymentMethod method{.name = trimmed(row, "pmtmethod"),
                             .key = trimmed(row, "methodkey"),
                             .mask = trimmed(row, "mask"),
                             .displayord = trimmed(row, "displayord"),
                             .card = platform::logicalOf(row.get("creditcard"))};
        (method.card ? lists.cardRows : lists.methodRows).push_back(method);
    }
    (void)table->setOrder(tag);
    // Copied before sorting: methodRows must stay in stored order because the look-ups take the
    // first match.
    lists.primary = lists.methodRows;
    byDisplayOrder(lists.primary);
    for (const PaymentMethod& method : lists.primary) {
        if (method.key != kCardMethodKey) {
            lists.second.push_back(method);
        }
    }
    // A card type without a displayord is not offered in cardTypes, yet cardRows keeps it, so its
    // name and mask are still found.
    for (const PaymentMethod& method : lists.cardRows) {
        if (!method.displayord.empty()) {
            lists.cardTypes.push_back(method);
        }
    }
    byDisplayOrder(lists.cardTypes);
    return lists;
}

CardNumberCheck checkCardNumber(core::Session& session, std::string_view shown,
                                const PaymentMethodLists& lists) {
    // The early returns leave `accepted` false and `shown` empty, but the number, type and mask
    // are already filled in.
    CardNumberCheck check;
    check.cardnum = platform::alltrim(ConCatCCNum(shown));
    // CCTypeByNum skips non-digits, so "4x11" already reads as Visa here; the digits-only test
    // below is what refuses it.
    check.cardType = CCTypeByNum(check.cardnum);
    check.mask = lists.maskOf(check.cardType);
    if (check.cardType == kDinersClubName) {
        session.ui().message(std::string(kDinersRefusedText));
        return check;
    }
    if (!check.cardnum.empty()) {
        // Letters or blanks inside the number would reach the vault as a number.
        if (FixCardnum(check.cardnum) != check.cardnum) {
            session.ui().message(std::string(kCardDigitsOnlyText));
            return check;
        }
        if (check.cardType == kNoMethod) {
            session.ui().message(std::string(kUnrecognizableCardText));
            return check;
        }
        // Dashes in the mask do not count: "9999-999999-99999" expects 15 digits. An empty mask
        // gives 0 and skips the question; a yes accepts the differing length.
        const auto expected = static_cast<size_t>(
            std::count_if(check.mask.begin(), check.mask.end(), [](char c) { return c != '-'; }));
        if (expected > 0 && check.cardnum.size() != expected &&
            !session.ui().yesno("This credit card number should be " + std::to_string(expected) +
                                " digits but you have entered " +
                                std::to_string(check.cardnum.size()) + ". Is this OK?")) {
            return check;
        }
        check.shown = ParseCCNum(session, check.cardnum, check.mask);
    }
    check.accepted = true;
    return check;
}

CardTypeChoice chooseCardTypeFor(core::Session& session, std::string_view chosen,
                                 std::string_view cardnum) {
    if (sameText(chosen, kDinersClubName)) {
        session.ui().message(std::string(kDinersRefusedText));
        return CardTypeChoice::Refused;
    }
    // "Visa" chosen over a number starting with 5 raises the question, since those digits give
    // "MasterCard". Nothing held is changed here; the answer only selects the result.
    if (!platform::alltrim(cardnum).empty() && !sameText(CCTypeByNum(cardnum), chosen)) {
        return session.ui().yesno(std::string(kCardTypeMismatchQuestion))
                   ? CardTypeChoice::NumberCleared
                   : CardTypeChoice::TypeRestored;
    }
    return CardTypeChoice::Taken;
}

std::optional<std::string> checkExpiry(core::Session& session, std::string_view typed) {
    std::string expiry = platform::alltrim(typed);
    // "5/27" becomes "05/27", since validexpire wants the slash in third place. A four-character
    // "0527" becomes "00527" and is refused there.
    if (expiry.size() == 4) {
        expiry.insert(0, "0");
    }
    if (!validexpire(session, expiry)) {
        return std::nullopt;
    }
    // validexpire passes blanks and a bare slash, so both are turned into one form for no expiry.
    return expiry.empty() || expiry == "/" ? std::string(kEmptyExpiry) : expiry;
}

}  // namespace quorvane::payments

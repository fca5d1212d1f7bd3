#include "payments/card_helpers.h"

#include <array>
#include <optional>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::payments {

using core::ModeClause;
using core::Session;

namespace {

constexpr std::string_view kInvalidExpiry = "Invalid credit card expiration date.";
constexpr std::string_view kInvalidMask = "Invalid Credit Card Mask";

constexpr std::array<std::string_view, 1> kVisaPrefixes = {"4"};
constexpr std::array<std::string_view, 1> kMasterCardPrefixes = {"5"};
constexpr std::array<std::string_view, 2> kAmexPrefixes = {"34", "37"};
// 36 is the Diners Club International range, 38 the older Diners range; both are refused
// by the payment screens, which take no Diners cards.
constexpr std::array<std::string_view, 2> kDinersPrefixes = {"36", "38"};
constexpr std::array<std::string_view, 1> kDiscoverPrefixes = {"6"};

constexpr std::array<CardBrand, 6> kCardBrands = {{
    {"V", "Visa", "Visa", kVisaPrefixes, '4'},
    {"M", "MasterCard", "Mastercard", kMasterCardPrefixes, '5'},
    {"A", "American Express", "American Express", kAmexPrefixes, '3'},
    {"", "Diner's Club", "Diner's Club", kDinersPrefixes, '\0'},
    {"D", "Discover", "Discover/Novis", kDiscoverPrefixes, '6'},
    // The client's own store card: it has a letter but no number range.
    {"S", "Harrowgate", "Harrowgate", {}, '\0'},
}};

constexpr std::string_view kNoBrand = "None";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Blank as xBase empty() reads a text: nothing but blanks, tabs and line ends.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

/// No expiry given: blanks, or the bare slash of the box's mask (with any blanks around it,
/// as a box that drops its blanks hands it back).
bool isEmptyExpiry(std::string_view expiry) {
    if (isBlank(expiry)) {
        return true;
    }
    const size_t slash = expiry.find('/');
    return slash != std::string_view::npos && isBlank(expiry.substr(0, slash)) &&
           isBlank(expiry.substr(slash + 1));
}

/// A two-character number field of an expiry text: one or two digits, blanks around them
/// allowed (the entry mask lets "  5" through as " 5"). nullopt when it is anything else.
std::optional<int> twoDigitField(std::string_view field) {
    const std::string digits = platform::alltrim(field);
    if (digits.empty() || digits.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Expiry {
    int month = 0;
    int year = 0;  // four digits, by the century rule
};

/// The month and year of an MM/YY text; a year above 80 is 19yy, 80 and below 20yy.
std::optional<Expiry> readExpiry(std::string_view text) {
    const std::string trimmed = platform::rtrim(text);
    if (trimmed.size() != 5 || trimmed[2] != '/') {
        return std::nullopt;
    }
    const std::optional<int> month = twoDigitField(std::string_view(trimmed).substr(0, 2));
    const std::optional<int> year = twoDigitField(std::string_view(trimmed).substr(3, 2));
    if (!month || !year) {
        return std::nullopt;
    }
    return Expiry{*month, *year > 80 ? 1900 + *year : 2000 + *year};
}

}  // namespace

std::span<const CardBrand> cardBrands() {
    return kCardBrands;
}

const CardBrand* cardBrandByNumber(std::string_view cardNumber) {
    const std::string digits = FixCardnum(cardNumber);
    for (const CardBrand& brand : kCardBrands) {
        for (std::string_view prefix : brand.prefixes) {
            if (digits.starts_with(prefix)) {
                return &brand;
            }
        }
    }
    return nullptr;
}

const CardBrand* cardBrandByLetter(std::string_view cardType) {
    for (const CardBrand& brand : kCardBrands) {
        if (!brand.letter.empty() && cardType.starts_with(brand.letter)) {
            return &brand;
        }
    }
    return nullptr;
}

bool validexpire(Session& session, std::string_view expiry, bool showMessage) {
    if (isEmptyExpiry(expiry)) {
        return true;
    }
    const std::optional<Expiry> read = readExpiry(expiry);
    const platform::Date today = session.clock().today();
    // A month outside 01-12 is no date at all, whatever the year: refused like a past one.
    const bool valid =
        read && read->month >= 1 && read->month <= 12 &&
        (read->year > today.year() || (read->year == today.year() && read->month >= today.month()));
    if (!valid && showMessage) {
        session.ui().message(std::string(kInvalidExpiry));
    }
    return valid;
}

std::string AddAYearExp(std::string_view expiry) {
    if (isEmptyExpiry(expiry)) {
        return std::string(expiry);
    }
    const std::optional<Expiry> read = readExpiry(expiry);
    if (!read) {
        return std::string(expiry);
    }
    const int next = (read->year + 1) % 100;
    std::string result(expiry.substr(0, 3));
    result += static_cast<char>('0' + next / 10);
    result += static_cast<char>('0' + next % 10);
    return result;
}

std::string NumbersOnly(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    return digits;
}

std::string FixCardnum(std::string_view cardNumber) {
    return NumbersOnly(cardNumber);
}

std::string Strip_Then_Mask_Phone(std::string_view phone) {
    const std::string digits = NumbersOnly(phone);
    const auto part = [&digits](size_t from, size_t length = std::string::npos) {
        return from < digits.size() ? digits.substr(from, length) : std::string();
    };
    return "(" + part(0, 3) + ") " + part(3, 3) + "-" + part(6, 4) + ":" + part(10);
}

std::string GetCustAddrNum(std::string_view addressLine) {
    size_t end = 0;
    while (end < addressLine.size() && isDigit(addressLine[end])) {
        ++end;
    }
    if (end == 0) {
        return platform::cutToWidth(addressLine, 10);
    }
    return std::string(addressLine.substr(0, end));
}

std::string CCTypeByNum(std::string_view cardNumber) {
    const CardBrand* brand = cardBrandByNumber(cardNumber);
    return std::string(brand != nullptr ? brand->name : kNoBrand);
}

std::string GetCCtypeFromCCNum(std::string_view cardNumber) {
    const std::string digits = FixCardnum(cardNumber);
    if (!digits.empty()) {
        for (const CardBrand& brand : kCardBrands) {
            if (brand.leadingDigit != '\0' && digits.front() == brand.leadingDigit) {
                return std::string(brand.methodName);
            }
        }
    }
    return std::string(kNoBrand);
}

std::string SpellCCName(std::string_view cardType) {
    const CardBrand* brand = cardBrandByLetter(cardType);
    if (brand != nullptr) {
        return std::string(brand->methodName);
    }
    return "Unknown: " + std::string(cardType);
}

std::string ParseCCNum(Session& session, std::string_view cardNumber, std::string_view mask) {
    if (isBlank(mask)) {
        return std::string(cardNumber);
    }
    bool invalid = false;
    for (char c : platform::alltrim(mask)) {
        if (c != '9' && c != '-') {
            session.ui().message(std::string(kInvalidMask));
            invalid = true;
        }
    }
    if (invalid) {
        return std::string(cardNumber);
    }
    // Only the digits are laid into the mask, so a number that already carries separators
    // comes out the same as its stored form.
    const std::string digits = FixCardnum(cardNumber);
    std::string result;
    size_t next = 0;
    for (char c : mask) {
        if (c == '-') {
            result += '-';
        } else if (next < digits.size()) {
            result += digits[next++];
        }
    }
    return result;
}

std::string ConCatCCNum(std::string_view cardNumber) {
    std::string result;
    result.reserve(cardNumber.size());
    for (char c : cardNumber) {
        if (c != '-') {
            result += c;
        }
    }
    return result;
}

bool ValidRelCode(std::string_view code) {
    return !isBlank(code);
}

std::string GetMopValue(Session& session, std::string_view wanted, std::string_view value,
                        std::string_view keyField, bool cardsOnly) {
    const std::string key = platform::upper(platform::alltrim(keyField));
    if (key != "PMTMETHOD" && key != "METHODKEY") {
        return {};
    }
    const std::string selected = session.selected();
    const bool wasOpen = session.area("pmtmthds") != nullptr;
    if (!wasOpen) {
        OPENTABLE(session, "pmtmthds", session.dataSet.datadir, ModeClause::SHARED, "",
                  "GETMOPVALUE");
    }
    std::string result;
    if (platform::Table* methods = session.area("pmtmthds")) {
        const platform::TableSchema& schema = methods->schema();
        const platform::FieldDef* keyDef = schema.field(key);
        if (keyDef != nullptr && schema.field(wanted) != nullptr) {
            // The stored key lacks the field's trailing blanks; padding it back to the
            // field's width makes the prefix match the one on the padded field, so a value
            // longer than the field never matches.
            const std::string sought = platform::upper(value);
            for (methods->goTop(); !methods->eof(); methods->skip()) {
                if (cardsOnly && !(methods->get("creditcard").isLogical() &&
                                   methods->get("creditcard").logical())) {
                    continue;
                }
                const platform::Value& stored = methods->get(key);
                const std::string text = stored.isText() ? stored.text() : stored.display();
                if (platform::upper(platform::padRight(text, keyDef->width)).starts_with(sought)) {
                    const platform::Value& found = methods->get(wanted);
                    result = platform::alltrim(found.isText() ? found.text() : found.display());
                    break;
                }
            }
        }
    }
    if (!wasOpen) {
        (void)session.closeArea("pmtmthds");
    }
    session.select(selected);
    return result;
}

}  // namespace quorvane::payments

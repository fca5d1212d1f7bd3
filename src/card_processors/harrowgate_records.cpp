/*
 * Builds the fixed-width request and billing records and takes response records apart, working on
 * values alone without touching files or tables. Amounts pass through harrowgateCents and
 * harrowgateDigits, so a number too wide for its field makes the whole record fail instead of
 * being cut. Text passes through textField, which does cut or fill. The response side yields an
 * account and cents, from which harrowgateMatchKey forms the key that batch rows are compared by.
 */
#include "card_processors/harrowgate_records.h"

#include "platform/files/code_page.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace {

/// A text field in the file's bytes: control characters (which would break the record)
/// become blanks, then the bytes are cut or blank-filled to the width.
std::string textField(std::string_view utf8, size_t width) {
    // Encoding comes before the width is applied, because the width counts bytes in the file: an
    // accented letter can take two bytes in UTF-8 but takes one in Windows-1252.
    std::string bytes = platform::encodeCodePage(utf8, platform::CodePage::Windows1252);
    for (char& c : bytes) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // and accented letters would be blanked as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = ' ';
        }
    }
    bytes.resize(width, ' ');
    return bytes;
}

// Always four characters, so the columns after it stay in place: 7 March gives "0307", an empty
// date "0000".
std::string mmdd(platform::Date date) {
    if (date.isEmpty()) {
        return "0000";
    }
    const std::string month = std::to_string(date.month());
    const std::string day = std::to_string(date.day());
    return std::string(2 - month.size(), '0') + month + std::string(2 - day.size(), '0') + day;
}

}  // namespace

// Drops the sign and cuts fractions of a cent: -12.349 gives 1234. Whether a record is a charge or
// a refund must therefore be told by other means, as the billing records do with their first
// character.
int64_t harrowgateCents(const platform::Decimal& amount) {
    return amount.abs().raw() / (platform::Decimal::kScale / 100);
}

// Zero-fills on the left: 2599 at width 7 gives "0002599". A number with more digits than the
// width gives no value, since a cut amount would be a different amount.
std::optional<std::string> harrowgateDigits(int64_t number, size_t width) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() > width) {
        return std::nullopt;
    }
    return std::string(width - digits.size(), '0') + digits;
}

// At most the first ten characters; a shorter number comes back unpadded, and the callers choose
// the filling.
std::string harrowgateAccount(std::string_view cardnum) {
    return std::string(cardnum.substr(0, 10));
}

// The fields add up to 350 characters before the line end. The amount starts at column 204, the
// same column the response reader takes it from, so a changed width before it shifts the amount.
std::optional<std::string> harrowgateRequestRecord(const HarrowgateRequestValues& values) {
    const std::optional<std::string> amount = harrowgateDigits(harrowgateCents(values.amount), 7);
    if (!amount) {
        return std::nullopt;
    }
    const std::string name =
        platform::alltrim(values.firstname) + ", " + platform::alltrim(values.lastname);
    std::string record;
    record.reserve(kHarrowgateRequestWidth + 2);
    record += textField(harrowgateAccount(values.cardnum), 10);
    record += std::string(4, ' ');
    record += textField(name, 30);
    record += textField(values.city, 20);
    record += textField(values.state, 2);
    record += textField(values.zipcode.substr(0, std::min<size_t>(5, values.zipcode.size())), 5);
    record += std::string(4, ' ');
    record += textField(values.addr, 30);
    record += textField(values.addr2, 30);
    record += std::string(68, ' ');
    record += *amount;
    record += std::string(48, ' ');
    record += textField(values.vendor, 4);
    record += std::string(88, ' ');
    return record + "\r\n";
}

// Four characters of vendor and the last eight digits of the order number: order 4567 is first
// filled to "0000004567" and then gives "00004567".
std::string harrowgateOrderReference(std::string_view vendor, int64_t ordernum) {
    std::string ten = std::to_string(ordernum < 0 ? -ordernum : ordernum);
    ten = ten.size() < 10 ? std::string(10 - ten.size(), '0') + ten : ten;
    return textField(vendor, 4) + ten.substr(ten.size() - 8);
}

std::optional<std::string> harrowgateBillingDetail(const HarrowgateBillingValues& values,
                                                   HarrowgateBillingSums* sums) {
    const int64_t subtotal = harrowgateCents(values.subtotal);
    const int64_t shipping = harrowgateCents(values.shipping);
    const int64_t tax = harrowgateCents(values.tax);
    const int64_t discount = harrowgateCents(values.odr_disc);
    const int64_t total = harrowgateCents(values.odr_total);
    // The widths limit the amounts: seven digits of cents reach 99999.99 and five reach 999.99.
    // The whole-dollar field is cut, not rounded, so 25.99 is written as "00025".
    const auto subtotalText = harrowgateDigits(subtotal, 7);
    const auto shippingText = harrowgateDigits(shipping, 5);
    const auto taxText = harrowgateDigits(tax, 5);
    const auto discountText = harrowgateDigits(discount, 7);
    const auto totalText = harrowgateDigits(total, 7);
    const auto dollarsText = harrowgateDigits(values.odr_total.abs().wholePart(), 5);
    if (!subtotalText || !shippingText || !taxText || !discountText || !totalText || !dollarsText) {
        return std::nullopt;
    }
    std::string account = textField(harrowgateAccount(values.cardnum), 10);
    // The billing file fills a short account with zeros, where the request has blanks.
    const size_t used = std::min<size_t>(10, harrowgateAccount(values.cardnum).size());
    // Overwrites the blanks that textField added: "123456" becomes "1234560000".
    account.replace(used, 10 - used, 10 - used, '0');
    std::string record;
    record.reserve(kHarrowgateBillingWidth + 2);
    record += values.refund ? "1" : "8";
    record += mmdd(values.odr_date);
    record += account;
    record += textField(values.taxstate, 2);
    record += textField(values.stateCode, 2);
    record += *subtotalText;
    record += "0000000";
    record += *shippingText;
    record += *taxText;
    record += *discountText;
    record += *totalText;
    record += *dollarsText;
    record += "U5Z";
    record += "QT";
    record += " ";
    record += harrowgateOrderReference(values.vendor, values.ordernum);
    record += "0000000001";
    // The sums grow after all fields are known to fit, so a refused record does not reach the
    // trailer. A null pointer skips the summing.
    if (sums != nullptr) {
        ++sums->count;
        sums->subtotal += subtotal;
        sums->shipping += shipping;
        sums->tax += tax;
        sums->discount += discount;
        sums->total += total;
    }
    return record + "\r\n";
}

// Comes to 90 characters before the line end, as a detail record does. The nine zeros after the
// subtotal mirror the seven zeros in the detail. The leading 2 or 9 pairs with the detail's 1 or 8
// for refunds and charges.
std::optional<std::string> harrowgateBillingTrailer(bool refund, platform::Date today,
                                                    const HarrowgateBillingSums& sums) {
    const auto count = harrowgateDigits(sums.count, 5);
    const auto subtotal = harrowgateDigits(sums.subtotal, 9);
    const auto shipping = harrowgateDigits(sums.shipping, 9);
    const auto tax = harrowgateDigits(sums.tax, 9);
    const auto discount = harrowgateDigits(sums.discount, 9);
    const auto total = harrowgateDigits(sums.total, 9);
    if (!count || !subtotal || !shipping || !tax || !discount || !total) {
        return std::nullopt;
    }
    return std::string(refund ? "2" : "9") + mmdd(today) + *count + *subtotal + "000000000" +
           *shipping + *tax + *discount + *total + std::string(26, '0') + "\r\n";
}

HarrowgateResponse harrowgateResponseRecord(std::string_view line, int64_t lineNumber) {
    // Columns count from 1. The bounds check is needed because substr throws when it starts past
    // the end; a short line gives blanks instead.
    const auto field = [line](size_t from, size_t width) {
        std::string text(from - 1 < line.size() ? line.substr(from - 1, width) : "");
        text.resize(width, ' ');
        return text;
    };
    HarrowgateResponse record;
    record.lineNumber = lineNumber;
    record.account = platform::rtrim(field(1, 10));
    const std::string amount = platform::alltrim(field(204, 7));
    // Anything but plain digits leaves cents at its initial value. Seven digits at most reach
    // stoll, so it can neither throw nor overflow here.
    if (!amount.empty() && amount.find_first_not_of("0123456789") == std::string::npos) {
        record.cents = std::stoll(amount);
    }
    record.authcode = field(214, 1)[0];
    return record;
}

// 12349 cents gives 123 and 12350 gives 124. The account is trimmed before it is padded, so
// trailing blanks on either side do not prevent a match.
std::string harrowgateMatchKey(std::string_view account, int64_t cents) {
    // To the nearest whole dollar, halves away from zero.
    const int64_t dollars =
        (cents < 0 ? -cents : cents) / 100 + ((cents < 0 ? -cents : cents) % 100 >= 50 ? 1 : 0);
    std::string key = platform::padRight(platform::rtrim(account), kHarrowgateCardWidth);
    return key + "|" + std::to_string(dollars);
}

std::string harrowgateMaskedResponse(std::string_view text) {
    std::string masked;
    masked.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        // Splits at either line-end character, so a CR LF pair yields an empty line between the
        // two. Each one is copied as found, which keeps the line ends of the original text.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(start, end - start));
        const std::string account =
            platform::rtrim(line.substr(0, std::min<size_t>(10, line.size())));
        // Leaves the last four characters of the account readable: "1234567890" becomes
        // "******7890". Writing the test as i + 4 avoids an unsigned wrap for accounts shorter
        // than four.
        for (size_t i = 0; i + 4 < account.size(); ++i) {
            line[i] = '*';
        }
        masked += line;
        if (end == text.size()) {
            break;
        }
        masked += text[end];
        start = end + 1;
    }
    return masked;
}

}  // namespace quorvane::card_processors

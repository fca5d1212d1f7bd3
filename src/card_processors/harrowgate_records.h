#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::card_processors {

/// The fixed-width records of the Harrowgate exchange (client 53). Every record is one line
/// of Windows-1252 bytes ended by CR LF, without separators: text fields blank-filled on the
/// right, numbers zero-filled on the left, amounts as whole cents of the absolute value (the
/// fraction of a cent dropped). A value that does not fit its numeric field is never cut:
/// the record is refused (nullopt) and its row fails with kAmountTooLarge.

inline constexpr size_t kHarrowgateRequestWidth = 350;
inline constexpr size_t kHarrowgateBillingWidth = 90;
/// The card-number width the answer's account is padded to before it is matched.
inline constexpr size_t kHarrowgateCardWidth = 19;
inline constexpr std::string_view kHarrowgateAmountTooLarge =
    "Amount too large for the Harrowgate file.";

/// Whole cents of the absolute value, the fraction of a cent dropped.
[[nodiscard]] int64_t harrowgateCents(const platform::Decimal& amount);
/// `number` in `width` digits, zeros on the left; nullopt when it needs more digits.
[[nodiscard]] std::optional<std::string> harrowgateDigits(int64_t number, size_t width);

/// The values of one authorisation request record.
struct HarrowgateRequestValues {
    /// The clear card number of the batch row; its first ten characters are the account.
    std::string cardnum;
    std::string firstname;
    std::string lastname;
    std::string city;
    std::string state;
    std::string zipcode;
    std::string addr;
    std::string addr2;
    /// `ccbatch.odr_total`.
    platform::Decimal amount;
    /// `datacfg.hg_vendor`.
    std::string vendor;
};
/// The 350-character request record with its CR LF; nullopt when the amount needs more
/// than seven digits of cents.
[[nodiscard]] std::optional<std::string> harrowgateRequestRecord(
    const HarrowgateRequestValues& values);

/// The values of one billing detail record.
struct HarrowgateBillingValues {
    /// A refund order (`odr_type` 'R'): record type "1", else "8".
    bool refund = false;
    platform::Date odr_date;
    std::string cardnum;
    std::string taxstate;
    /// `hgstatecode.code` of the tax state (blank when the state has no row).
    std::string stateCode;
    platform::Decimal subtotal;
    platform::Decimal shipping;
    platform::Decimal tax;
    platform::Decimal odr_disc;
    platform::Decimal odr_total;
    int64_t ordernum = 0;
    std::string vendor;
};
/// The sums a billing trailer carries over the detail records of one type.
struct HarrowgateBillingSums {
    int64_t count = 0;
    int64_t subtotal = 0;
    int64_t shipping = 0;
    int64_t tax = 0;
    int64_t discount = 0;
    int64_t total = 0;
};
/// The 90-character billing detail record with its CR LF; nullopt when an amount does not
/// fit its field. `sums` (when given) receives the record's cents.
[[nodiscard]] std::optional<std::string> harrowgateBillingDetail(
    const HarrowgateBillingValues& values, HarrowgateBillingSums* sums = nullptr);
/// The trailer of the refund records ("2", `refund`) or of the others ("9"); nullopt when a
/// sum needs more digits than its field.
[[nodiscard]] std::optional<std::string> harrowgateBillingTrailer(
    bool refund, platform::Date today, const HarrowgateBillingSums& sums);

/// The order reference of a billing record: the vendor (four characters) and the last eight
/// digits of the order number written in ten.
[[nodiscard]] std::string harrowgateOrderReference(std::string_view vendor, int64_t ordernum);

/// One record of the authorisation response: the account (positions 1-10), the amount in
/// cents (204-210) and the answer code (214).
struct HarrowgateResponse {
    std::string account;
    int64_t cents = 0;
    char authcode = ' ';
    /// The 1-based line of the record in the file.
    int64_t lineNumber = 0;
};
/// The record of a response line, short lines read as filled with blanks; an amount that is
/// not digits reads as 0 cents.
[[nodiscard]] HarrowgateResponse harrowgateResponseRecord(std::string_view line,
                                                          int64_t lineNumber);
/// The key the response and the batch rows are matched by: the account padded with blanks
/// to the card-number width, and the amount to the nearest whole dollar.
[[nodiscard]] std::string harrowgateMatchKey(std::string_view account, int64_t cents);
/// The account of a card number: its first ten characters.
[[nodiscard]] std::string harrowgateAccount(std::string_view cardnum);

/// The response text as a backup keeps it: each record's account masked but its last four
/// characters.
[[nodiscard]] std::string harrowgateMaskedResponse(std::string_view text);

}  // namespace quorvane::card_processors

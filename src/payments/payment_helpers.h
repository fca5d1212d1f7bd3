#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::payments {

/// Selects the caller's table again when a procedure returns, whichever way it returns.
class SelectionKeeper {
public:
    explicit SelectionKeeper(core::Session& session)
        : m_session(session), m_alias(session.selected()) {}
    ~SelectionKeeper() { m_session.select(m_alias); }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    core::Session& m_session;
    std::string m_alias;
};

/// A card field of an order (`orders`, `COrdsTmp`) and the `payments` field it mirrors.
struct CardColumn {
    std::string_view order;
    std::string_view payment;
};

/// Every column of the card an order and its payment share: the number with the columns of
/// its safe forms, the expiry, the security code with its encrypted form. A card copied or
/// emptied moves all of them, so it stays whole and nothing is decrypted on the way.
inline constexpr std::array<CardColumn, 8> kCardColumns = {{
    {"cardnum", "payccnum"},
    {"cardnum_enc", "payccnum_enc"},
    {"cardnum_hmac", "payccnum_hmac"},
    {"cardnum_first6", "payccnum_first6"},
    {"cardnum_last4", "payccnum_last4"},
    {"exp", "payccexp"},
    {"cvv2", "paycvv2"},
    {"cvv2_enc", "paycvv2_enc"},
}};
/// How many of kCardColumns, from the first, hold the number itself (no expiry, no code).
inline constexpr size_t kCardNumberColumns = 5;

/// Gives an order of the data set a new `payments` row (method `mop`, the order's card and
/// total; "U" and no card when `datacfg.set_no_pay` is set) and marks the order processed
/// (`setAuthorized`, except an unreleased back order) and settled (`setSettled`). The order
/// and payment are written in one transaction. False with a message when the order is not
/// found, no payment number can be taken or the order is in use by another; then nothing is
/// written. The order stays the current row of `orders`.
[[nodiscard]] bool Auto_Create_Payment_Record(core::Session& session, std::string_view mop,
                                              bool setAuthorized, bool setSettled,
                                              int64_t ordernum);

/// Pays the current row of `orders` from the customer's account balance: a "DEBIT" row in
/// `payment_on_account`, the balance lowered, the payment and the order settled on method
/// "T". The four writes are one transaction; the balance is lowered in storage only when it
/// covers the amount as it stands then, and `payaccproc` is claimed in the same transaction.
/// False (nothing shown, nothing changed) when the customer is missing or short of the
/// amount, the amount is not above 0, the payment is missing, settled or posted already,
/// `orders` stands on no row, no transaction number can be taken, or a row is in use by
/// another.
[[nodiscard]] bool Apply_POA_Funds(core::Session& session, int64_t custnum,
                                   platform::Decimal amount, int64_t paynum);

/// The earliest required date of the open purchase-order lines of an item (an empty date
/// counts as earliest) when it is before `date` or `date` is empty, else `date`; the empty
/// date when the item has no open line.
[[nodiscard]] platform::Date Calculate_Next_Expect_date(core::Session& session, platform::Date date,
                                                        std::string_view item);

inline constexpr std::string_view kStationNotSetText =
    "ICVerify Station Number 'ICVNUM' is not set.";
inline constexpr std::string_view kIcvFolderInvalidText =
    "The ICVERIFY directory is not a valid directory.  Please correct this before continuing.";
inline constexpr std::string_view kNoUniquePaynumText = "ERROR: Unable to get a unique paynum";

/// "ERROR: Order number: <n> is in use by another. No payment record has been created."
[[nodiscard]] std::string orderInUseText(int64_t ordernum);

/// The workstation's ICVerify station number as three digits ("007") from the environment
/// variable ICVNUM, read from its leading digits; nullopt after the message that says why
/// there is none (`notSetText` when the variable is empty or unset, "Invalid ICVerify Station
/// Number." for 0 or less or no number, "ICVerify Station Number is too large." from 1000).
[[nodiscard]] std::optional<std::string> SetStationNum(
    core::Session& session, std::string_view notSetText = kStationNotSetText);

/// The messages of a station number that cannot be had.
struct StationTexts {
    std::string notSet;
    std::string invalid;
    std::string tooLarge;
};
/// SetStationNum with messages of the caller's own.
[[nodiscard]] std::optional<std::string> SetStationNum(core::Session& session,
                                                       const StationTexts& texts);

/// Offers to move this workstation's leftover ICVerify answer file to "bt<batch>.ans" in the
/// ICVerify folder so it can be looked at later; an existing file of that name is never
/// replaced. 0, or -1 with a message when ICVerify is not set up, the folder or station
/// number is missing, the saved name is taken or the file cannot be moved.
[[nodiscard]] int CheckToRenameAnsFile(core::Session& session, int64_t batchno);

/// Records a gift-certificate number that was given out and not used in `gclost`.
void SaveUnusedGCNumbers(core::Session& session, std::string_view gcnum);

/// The gift-certificate number (text) of an order line from `giftcert`, or the number 0
/// when the line has none.
[[nodiscard]] platform::Value GetGCNum(core::Session& session, int64_t itemnum);

/// The display form of an order number: for a back order ("B") or refund ("R") the parent
/// order right-aligned in seven characters, "-" and the two-digit sub-number; for any other
/// type the number right-aligned in ten characters.
[[nodiscard]] std::string ReformatBORTNNumber(int64_t ordernum, std::string_view odrType);

/// The name of the last ship method of `shiparr` with the number, or "SMeth-Err".
[[nodiscard]] std::string ShipViaCo(const core::Session& session, int64_t smnum);

/// The type of a ship method ("G", "O", "S") from `shipmeth`; empty text when there is no
/// such method.
[[nodiscard]] std::string GetSMType(core::Session& session, int64_t smnum);

/// The name of a ship method from `shipmeth`, or "~" when there is no such method.
[[nodiscard]] std::string GetShipViaName(core::Session& session, int64_t smnum);

/// The SKU without trailing blanks with every character that is not a digit or an ASCII
/// letter (either case) replaced by "-".
[[nodiscard]] std::string BarcodeFriendly_sku(std::string_view sku);

}  // namespace quorvane::payments

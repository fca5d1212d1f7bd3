#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::receivables {

struct AccountEntry;

// --- the texts of the account card charge ------------------------------------------------------
inline constexpr std::string_view kIcvNotConfiguredText =
    "ICVERIFY not configured properly.  Go to Setup screen.";
inline constexpr std::string_view kStationNotSetCancelText =
    "ICVerify Station Number 'ICVNUM' is not set - process cancelled.";
inline constexpr std::string_view kStationInvalidCancelText =
    "Invalid ICVerify Station Number - process cancelled.";
inline constexpr std::string_view kStationTooLargeCancelText =
    "ICVerify Station Number is too large - process cancelled.";
inline constexpr std::string_view kNoIcvResponseText = "NO RESPONSE";
inline constexpr std::string_view kUnableWithIcvText =
    "Unable to process credit card with IC Verify.";
inline constexpr std::string_view kDeclinedText =
    "Transaction declined. Code returned by IC Verify was ";
inline constexpr std::string_view kAvsWarningText =
    "Warning: Address verification was unsuccessful. Funds were posted, however. ";
inline constexpr std::string_view kChargedText = "Payment on account was sucessfully processed.";
/// The largest amount the request's amount field holds.
inline const platform::Decimal kMostIcvAmount = platform::Decimal::parseOrThrow("999999.99");

/// The reference of an account charge's request: "Payment Number <transnum>".
[[nodiscard]] std::string accountChargeReference(int64_t transnum);

/// The request line of an account charge: "C1", the clerk between tildes, the reference,
/// the card digits, the expiry as YYMM, the amount, the ZIP and the first address line in
/// upper case, each in double quotes, separated by commas, without a line end.
[[nodiscard]] std::string accountChargeRequest(std::string_view clerk, int64_t transnum,
                                               std::string_view cardNumber,
                                               std::string_view expires,
                                               const platform::Decimal& amount,
                                               std::string_view zipcode, std::string_view address);

/// The ICVerify address-verification reason of a letter ("" for X and Y).
[[nodiscard]] std::string accountAvsReason(char letter);

/// What the approval of an exchange decides: whether to post, and the approval to store.
struct ChargeDecision {
    bool post = false;
    std::string approval;
};
/// The decision of an approval (shows the decline, no-response, warning or success text).
[[nodiscard]] ChargeDecision decideAccountCharge(core::Session& session, std::string_view approval);

/// The note of a charge whose request was published and whose posting is not yet done, in
/// the workstation folder, owner-only: the transaction number, customer, amount and time of
/// the entry, never card data.
struct PendingCharge {
    int64_t transnum = 0;
    int64_t custnum = 0;
    platform::Decimal amount;
    platform::Date transdate;
    std::string transtime;
    std::string salesId;
};
/// The note's file for a station.
[[nodiscard]] std::filesystem::path pendingChargeFile(core::Session& session,
                                                      std::string_view station);
/// Reads a station's note; nullopt when there is none or it cannot be read.
[[nodiscard]] std::optional<PendingCharge> readPendingCharge(core::Session& session,
                                                             std::string_view station);
/// Removes the note of a station once its charge is posted or known to have come to nothing.
void clearPendingCharge(core::Session& session, std::string_view station);

/// `process_with_icverify`: charges the entry's card through the ICVerify exchange folder
/// and leaves the approval in the entry: empty when the exchange stopped without an answer,
/// "NO RESPONSE" when the user gave up before ICVerify took the request, else the third
/// quoted field of the answer's second line. `customer` is the customer's `cust` row (its
/// `zipcode` and `addr`). The station's note of a charge left by an earlier run is dealt
/// with first: its answer is posted once and this charge is not sent. `station` receives
/// the station number when an answer was read: the caller then clears the station's note
/// once it has posted or decided not to (clearPendingCharge). Without an answer read the
/// note stays for the answer that may still come.
void process_with_icverify(core::Session& session, AccountEntry& entry,
                           const platform::Record& customer, std::string& station);

}  // namespace quorvane::receivables

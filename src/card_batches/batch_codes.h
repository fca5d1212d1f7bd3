#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// Failure letters of `ccbatch.failedtype` and the texts written into `failreas`, blanks
/// included.
namespace failure {
inline constexpr char kBlankCard = 'C';
inline constexpr char kExpiry = 'E';
inline constexpr char kZeroTotal = 'Z';
inline constexpr char kNoIsoCode = 'I';
inline constexpr char kNotCard = 'N';
inline constexpr char kReturnOrDecline = 'R';
inline constexpr char kOtherProcessor = 'M';
inline constexpr char kAccountBalance = 'P';
inline constexpr char kBackOrdered = 'B';

inline constexpr std::string_view kBlankCardText = " Blank card number ";
inline constexpr std::string_view kCanceledBy = "Batch was canceled by: ";
inline constexpr std::string_view kNoExpiryText = "No credit card expiration.";
inline constexpr std::string_view kBadExpiryText = "Invalid credit card expiration.";
inline constexpr std::string_view kZeroTotalText = " Order total was zero.";
inline constexpr std::string_view kTotalTooLargeText = " Order total too large.";
inline constexpr std::string_view kNoIsoText =
    " Valid country ISO code could not be found - Required by NCharge.";
inline constexpr std::string_view kNotCardText = "NON CREDIT CARD";
inline constexpr std::string_view kReturnText = "RETURN - NO AUTHORIZING NEEDED";
inline constexpr std::string_view kOtherProcessorText = " Return must be processed through ";
inline constexpr std::string_view kAccountBalanceText =
    " Local Cust Account - not enough balance. ";
inline constexpr std::string_view kBackOrderedText = " Back Ordered items on regular order. ";
inline constexpr std::string_view kUnresolvedPaymentText = "Unresolved payment information";
}  // namespace failure

/// The transaction codes of `ccbatch.firstfield`.
namespace code {
inline constexpr std::string_view kAuthorize = "C4";
inline constexpr std::string_view kSale = "C1";
inline constexpr std::string_view kCapture = "CO";
inline constexpr std::string_view kForced = "C5";
inline constexpr std::string_view kCredit = "C3";
inline constexpr std::string_view kClubAuthorize = "C6";
}  // namespace code

/// What decides a row's transaction code.
struct CodeInputs {
    bool returnOrder = false;      // `odr_type` "R"
    bool settles = false;          // the row's `settlecc`
    bool forceSettlement = false;  // `m.forcesettl`
    std::string icvcode;           // the payment's last code, trimmed
    std::string approval;          // the payment's stored approval, trimmed
    int clientCode = 0;            // `versioncode`
};

/// A row's code and the approval it carries (a forced C5 carries the payment's approval).
struct RowCode {
    std::string code;
    std::string approval;
    /// The code goes into the payment's `icvcode` (every code but C3).
    bool intoIcvcode = false;
};

/// The transaction code of a row: C3 for a return; C4 unless the row settles; else forced
/// settlement (C5 with the stored approval, C1 without one), C5 by a stored approval without
/// an earlier code, CO after C4 or CO, C1. Client 68 sends C1 for every C5.
[[nodiscard]] RowCode transactionCode(const CodeInputs& inputs);

/// "Sales" for C1, CO and C5, "Credit" for C3, "Authorize" for C4 and C6 (upper case for the
/// writers that want it); empty for any other code.
[[nodiscard]] std::string transactionWord(std::string_view code, bool upperCase = false);

/// `codr_total`: the amount unsigned as "99999.99", eight characters blank-padded on the
/// left; nullopt when it does not fit.
[[nodiscard]] std::optional<std::string> codrTotal(const platform::Decimal& amount);
/// `c_tax_amt`: the tax unsigned as "9999.99" (seven characters; asterisks when too large, as
/// the xBase transform shows).
[[nodiscard]] std::string taxText(const platform::Decimal& amount);
/// `exp`: "MM/YY" as "YYMM"; empty for an empty expiry.
[[nodiscard]] std::string expYYMM(std::string_view mmYY);

/// A field of the one-row settings table `table` (`cfg` from the program folder, the others
/// from the data set; `cfg`'s memory copy when the session made one); blank when the table
/// or field is missing.
[[nodiscard]] platform::Value batchSetting(core::Session& session, std::string_view table,
                                           std::string_view field);

/// `procsetlfield`: "processed" when the installation authorises and settles in one pass
/// (`cfg.dfsettlecc`) or for an authorisation batch; "settled" for a settlement batch.
[[nodiscard]] std::string batchFlagName(core::Session& session, bool settlementBatch);
/// The rows of the batch settle: `cfg.dfsettlecc` or a settlement batch.
[[nodiscard]] bool batchSettles(core::Session& session, bool settlementBatch);

/// The states of a batch header.
enum class HeaderState { New, Waiting, OnHold, Answered, Cancelled };
/// The state of a `ccbhinfo` row.
[[nodiscard]] HeaderState headerState(const platform::Record& header);
/// The incomplete batch: request made, answer not evaluated, neither held nor cancelled.
[[nodiscard]] bool isIncompleteBatch(const platform::Record& header);
/// As the batch lists count it: also an answered batch whose `sentcnt` exceeds
/// `successcnt` + `failedcnt`.
[[nodiscard]] bool isIncompleteInList(const platform::Record& header);

}  // namespace quorvane::card_batches

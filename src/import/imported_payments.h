#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/record.h"

namespace quorvane::import {

struct ImportRun;

// The payment step's texts.
inline constexpr std::string_view kPaymentNumberZeroText =
    "Payment no. is zero.  Unable to add payment using existing payment no.";
inline constexpr std::string_view kPaymentExistsText = "Payment already exists.";
inline constexpr std::string_view kPaymentOrderMissingText =
    "Unable to locate order no. in the ORDERS table:  ADDPAYMENT proc";
inline constexpr std::string_view kNoPaynumText = "Unable to get a unique paynum for payments";
inline constexpr std::string_view kCertificateShortText =
    "Gift certificate amount is less than the order total.";
inline constexpr std::string_view kFloozShortText = "Flooz amount is less than the order total.";

/// The payment kind of a staged row: "U", "E", "C", with "G" (gift certificate) and "F"
/// (Flooz) appended, or the staged `paymop`; `noPayDataSet` is `datacfg.set_no_pay`, which
/// makes it "U" whatever card the row names.
[[nodiscard]] std::string paymentKind(const platform::Record& staged, bool noPayDataSet);

/// The payment step for order `ordernum` of the current staged row (`run.row`): records the
/// payment the row's payment fields name and stamps it on the order; a certificate or Flooz
/// amount that pays it in full is reduced in every staged row of that certificate. An order
/// a certificate or Flooz amount does not cover gets a payment without method and is pended.
/// Writes inside the caller's transaction; asks nothing. 0 (also for `ordernum` 0, an empty
/// parent, or with existing numbers a payment that is there already); -1 with `run.refusal`
/// set when the order is missing or no payment number could be drawn.
[[nodiscard]] int addpayment(ImportRun& run, int64_t ordernum);

}  // namespace quorvane::import

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The steps every batch answer evaluation shares, used by the ICVerify, client 62 and PC
/// Charge evaluators alike.

/// Puts the order of the payment on pending hold once its failed card tries reach
/// `settings_ccbatch.badcctries`. Returns 0.
int MarkPending_over_cctries(core::Session& session, int64_t paynum);

/// The address check of an approval: the AVS letter's text into the histories, and the
/// order put on pending hold when its total calls for it. Returns 0.
int Mark_Order_Address_Verifed_Failed(core::Session& session, int64_t ordernum, char avsLetter,
                                      std::string_view resultText);

/// Posts the customer-account part of a payment (a refund credits the account): "OK", or the
/// reason it was not posted.
[[nodiscard]] std::string Apply_Funds_From_Cust_Account(core::Session& session, bool refund,
                                                        int64_t paynum, int64_t custnum,
                                                        const platform::Decimal& amount);

}  // namespace quorvane::card_processors

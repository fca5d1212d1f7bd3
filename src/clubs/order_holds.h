#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// Holds the order `ordernum` for `settings_ccbatch.holdccdecl` days (`holduntil`), with
/// the hold code and reason (cut to their fields), and appends `history` to its
/// `odrstatus` after a carriage return. Nothing for a number below 1 or an order that is not
/// there. The caller's selected table and its `orders` record stay as they were.
void Place_Order_On_Hold(core::Session& session, int64_t ordernum, std::string_view holdcode,
                         std::string_view holdreason, std::string_view history);

/// A card declined on an order of the replenishment club `clubnum`: when the club number is
/// above 0, `failed` is set and `settings_ccbatch.dcc_pendrc` is on, the club is put on
/// pending hold with the code "CC DECLINED", a reason naming the order, and a club comment.
void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum);

}  // namespace quorvane::clubs

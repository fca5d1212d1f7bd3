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
/// pending hold with the code "CC DECLINED", a reason naming the current `orders` and
/// `ccbatch` rows, a history entry and a displayed customer comment.
void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum);
/// The club run's pend (`cardDeclined` false): the club goes on pending hold with the given
/// code and reason, the reason appended to its history and written as a displayed customer
/// comment titled by the code. With `cardDeclined` true it is the four-argument decline.
void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum, bool cardDeclined,
                             std::string_view holdcode, std::string_view holdreason);

/// Appends a `custcmts` row of the customer: the title, the comment, today and the time,
/// not editable, shown when the customer is opened when `display` is set. When no comment
/// number can be drawn, an error-log row instead and nothing written.
void Add_Comment_To_CUSTCMTS(core::Session& session, int64_t custnum, bool display,
                             std::string_view title, std::string_view comment);

}  // namespace quorvane::clubs

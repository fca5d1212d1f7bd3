#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The order comment dialog `odrcomm`.
void odrcomm(core::Session& session, order_entry::OrderState& order);
/// The gift message dialog `odrgiftm`.
void odrgiftm(core::Session& session, order_entry::OrderState& order);
/// The notes of the current `ItemTemp` line, `line_notes`.
void line_notes(core::Session& session, order_entry::OrderState& order);
/// The notes of every line, `line_notes_all`.
void line_notes_all(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs

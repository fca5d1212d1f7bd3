#include "order_dialogs/order_comments.h"

namespace quorvane::order_dialogs {

void odrcomm(core::Session&, order_entry::OrderState&) {}

void odrgiftm(core::Session&, order_entry::OrderState&) {}

void line_notes(core::Session&, order_entry::OrderState&) {}

void line_notes_all(core::Session&, order_entry::OrderState&) {}

}  // namespace quorvane::order_dialogs

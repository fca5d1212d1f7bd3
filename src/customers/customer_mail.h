#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace quorvane::customers {

/// The `mailto:` address of an e-mail address, percent-encoded; empty when the address is
/// empty or holds a control character.
[[nodiscard]] std::string mailtoUrl(std::string_view address);

/// A new e-mail to a customer through the desktop's mail handler. An empty address, one
/// with a control character, a missing handler or one that fails give the two-second note
/// of Email_Error_Trap; nothing else changes.
void emailCustomer(core::Session& session, std::string_view address);

}  // namespace quorvane::customers

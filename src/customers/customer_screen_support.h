#pragma once

// What the customer screen's two source files share; not for other users.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::customers::screen_detail {

/// A memory variable read with a default when it is missing or of another kind.
[[nodiscard]] std::string memText(core::Session& session, std::string_view name);
[[nodiscard]] int64_t memInteger(core::Session& session, std::string_view name);
[[nodiscard]] bool memLogical(core::Session& session, std::string_view name);

/// Releases every hold of this session on one record of a table.
void releaseRecord(core::Session& session, platform::Table& table, int64_t recno);

/// Which customer screen the session shows (CustomerScreen::active()).
struct ActiveCustomerScreen {
    void* screen = nullptr;
};

}  // namespace quorvane::customers::screen_detail

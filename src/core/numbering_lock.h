#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/session.h"
#include "platform/store/table.h"

namespace quorvane::core {

/// Which rows the highest number is taken over.
enum class CountDeleted {
    /// The rows not marked deleted: a number whose row was deleted may be given again.
    No,
    /// Every row of the full table, deleted ones included, so that a number once given is
    /// never given to another row (rows elsewhere may still carry it).
    Yes,
};

/// Runs `work(highest)` in a write transaction of the table's connection that no other
/// writer of the table can share, `highest` being the largest `numberField` of the table
/// (0 for none) read inside it: on SQLite the immediate write transaction already shuts out
/// every other writer of the database; PostgreSQL takes a table lock that conflicts with
/// itself. So rows numbered "highest + 1" by `work` never take the same number on two
/// workstations. A refused lock is asked again a bounded number of times (a couple of
/// seconds). True once `work` ran and the transaction committed; false, after showing
/// `busyMessage`, when the table stayed locked. Other store failures and whatever `work`
/// throws go on to the caller, with nothing written.
[[nodiscard]] bool underNumberingLock(Session& session, platform::Table& table,
                                      std::string_view numberField, CountDeleted countDeleted,
                                      std::string_view busyMessage,
                                      const std::function<void(int64_t highest)>& work);

}  // namespace quorvane::core

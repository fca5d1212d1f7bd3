#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/session.h"

namespace quorvane::core {

/// Lock requests on a `recnos` row before a next number is given up: the first and 1000 more.
inline constexpr int kRecnosLockRequests = 1001;

/// The next number for a table's key field (any case) from the data set's `recnos` row,
/// raised past the highest key of the numbered table (except `orders*` and `giftcert*`).
/// A missing row is created, seeded from that highest key (asked first in debug mode). The
/// number is committed at once on the next-number database's own connection. -1 when no
/// number could be taken: the row stayed locked (with a message), the user refused to create
/// the row, or the table or field is not declared (with a message). Leaves the numbered
/// table on the record it stood on, without an order.
[[nodiscard]] int64_t GetRecNo(Session& session, std::string_view table, std::string_view field);

/// As GetRecNo, but takes `count` consecutive numbers (at least one) with one commit, for
/// batch runs that number many rows: the first of them, or -1 as GetRecNo. Numbers of the
/// block left unused are never given out again.
[[nodiscard]] int64_t GetRecNoBlock(Session& session, std::string_view table,
                                    std::string_view field, int64_t count);

/// As GetRecNo without the check against the numbered table after the row exists (gift
/// certificates). A missing row is seeded from the highest key, with a log entry. The key
/// field may be text (`giftcert` `gc_gcnum`, no tag needed): the seed is then the highest
/// stored value that reads as a whole number, 0 when none does.
[[nodiscard]] int64_t GetRecNoNoValidate(Session& session, std::string_view table,
                                         std::string_view field);

/// Creates the `recnos` row of a table's key field with the last number `lastnum` when it is
/// missing, serialised against every other creator of the row, so that a counter the data
/// set starts at a chosen number is seeded once; an existing row is never changed. True
/// when the row exists afterwards; false when the table stayed locked (with a message) or
/// the names are not declared (with a message).
[[nodiscard]] bool SeedRecNo(Session& session, std::string_view table, std::string_view field,
                             int64_t lastnum);

/// Sets a `recnos` row (created when missing) to the highest key of the numbered table
/// (for `orders` `ordernum` the highest main order, back orders and refunds left out). One
/// lock request; false when it is refused or the names are not declared.
[[nodiscard]] bool Update_RECNOS_Table_With_Latest_Number(Session& session, std::string_view table,
                                                          std::string_view field);

/// The next-number log entries.
enum class RecnosLogType { RowCreated = 1, NumberRaised = 2 };

/// The monthly next-number log file name, "RECNOLOG<month>-<year>.TXT".
[[nodiscard]] std::string recnosLogName(const Session& session);

/// Appends one entry to the next-number log in the user's log folder (`logins.logdir`), or
/// the workstation temp folder when that is empty or cannot be written. `highest` and
/// `newNumber` belong to a NumberRaised entry. False when neither folder took the entry;
/// the log is an aid, so the number stays given out.
bool RecnosLog(Session& session, RecnosLogType type, std::string_view table, std::string_view field,
               int64_t highest = 0, int64_t newNumber = 0);

}  // namespace quorvane::core

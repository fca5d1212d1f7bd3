#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace quorvane::core {

/// The audit file name of a record kind ("C", "I", "O" or "V") for the session's data set,
/// user and month: "<code>__" (when the data set has a code), "__<user>__<month>-<year>__"
/// and the kind's suffix. Characters of the code or user ID that could leave the folder
/// become "_". "" for any other kind.
[[nodiscard]] std::string auditLogName(Session& session, std::string_view kind);

/// The audit line of the current row of the kind's table (`cust`, `items`, `orders`,
/// `vendor`): a blank, the quoted values separated by commas, CR LF. Card numbers are
/// reduced to their last four digits. "" for any other kind.
[[nodiscard]] std::string auditLogLine(Session& session, std::string_view kind);

/// The user's log folder (`logdir` of the current `logins` row) as a folder of this
/// machine. When it is empty or not an existing folder, `tempdir` is stored in its place in
/// the row (unless another session holds the row: then it is stored at the next log entry)
/// and `tempFolder`, the workstation's temp folder as a local folder, is given.
[[nodiscard]] std::string loginLogFolder(Session& session, const std::string& tempFolder);

/// Appends the audit line of the kind's current row to its audit file in the user's log
/// folder, in one write. An empty or missing log folder is replaced by `tempdir` in the
/// user's `logins` row; a log folder that cannot be written sends the line to the file of
/// the same name in `tempdir`. Any other kind writes nothing. A failure to write in
/// `tempdir` is thrown (StoreError InvalidPath for a missing folder, std::runtime_error
/// otherwise) for the global handler.
void WriteToLog(Session& session, std::string_view kind);
/// Appends lines made earlier by auditLogLine (one or several, each with its CR LF) to the
/// kind's audit file in one write, as WriteToLog does: a write that builds its lines inside
/// a transaction appends them once it commits.
void appendAuditLine(Session& session, std::string_view kind, const std::string& line);

}  // namespace quorvane::core

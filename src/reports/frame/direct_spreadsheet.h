#pragma once

#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {

/// The direct spreadsheet write of the report screens that do not go through Copy2XLS: every
/// undeleted row of `rows`, in its order, to `file` (a name the user gave; .xlsx, or
/// comma-separated text for ".csv"), with no row limit, no warning and no count message. A
/// write that fails says why and leaves no file; true when the file was written.
bool writeDirectSpreadsheet(core::Session& session, platform::Table& rows, const std::string& file);

}  // namespace quorvane::reports::frame

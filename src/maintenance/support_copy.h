#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "maintenance/table_list.h"
#include "platform/store/database.h"

namespace quorvane::maintenance {

/// The end of a copy of the listed tables.
inline constexpr std::string_view kFileCopyCompleteText = "File copy is complete.";
/// The notice before each table of a copy, followed by the file name.
inline constexpr std::string_view kWorkingOnTableText = "Working on Table:";

/// Replaces the rows of `table` in `to` by the undeleted rows of the same table in `from`
/// (two folders on one connection), field by field where the names agree: a field that
/// `from` lacks stays blank, one that `to` lacks is dropped, text is cut to the field's
/// width. Hidden keys and indexes are rebuilt after. One transaction for the rows. Returns
/// the rows copied; -1 (nothing changed) when `from` does not hold the table.
[[nodiscard]] int64_t copyRowsByName(platform::Database& from, platform::Database& to,
                                     const platform::TableSchema& table);

/// The support copy `copydata`: asks for the target and the source data set ("Copy Data
/// To:", "Get Data From:", both under the data root); for each of the list's rows
/// `shownRows` makes the table afresh in the target from the registry (asking before it
/// replaces one there) and fills it with the source's rows by field name. A cancelled
/// choice shows "Cancel Pressed"; a folder that is no data set under the data root, or the
/// same data set twice, is refused with a message. Returns 0.
int copydata(core::Session& session, const TableList& list, const std::vector<size_t>& shownRows);

}  // namespace quorvane::maintenance

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/table.h"

namespace quorvane::maintenance {

/// Shows the support login the change rows of one table (a grid, in the screens).
using StructureChangesViewer = std::function<void(core::Session&, platform::Table& changes)>;

/// A dictionary name's stem: "CUST.DBF" gives "CUST".
[[nodiscard]] std::string dictionaryStem(const std::string& fileName);

/// Creates the work tables `Table_Changes_fields` and `Table_Changes_Indexes` empty in the
/// session's work areas, replacing open ones (the data-set opening's fresh start).
void createStructureChangeTables(core::Session& session);

/// Compares the stored table open under its own name with the data dictionary
/// (`table_structures`, `table_indexes` of the installation). `pc_tablename` is its file
/// name in capitals with ".DBF". Each field the table lacks or holds with another type,
/// width or decimals becomes a row of `Table_Changes_fields`, each tag it lacks or keys
/// otherwise a row of `Table_Changes_Indexes` (both created when not open); a table the
/// dictionary does not list a row of `tables_not_found_in_structure_table`. Leaves
/// `table_indexes` open. For the support login in debug mode outside the data-set opening,
/// offers `viewer` the table's change rows. Changes no stored table; always true.
[[nodiscard]] bool Evaluate_table_structure(core::Session& session, std::string_view pc_tablename,
                                            const StructureChangesViewer& viewer = {});

/// Makes Evaluate_table_structure the session's structure check (`evaluateTableStructure`).
void installStructureCheck(core::Session& session, StructureChangesViewer viewer = {});

}  // namespace quorvane::maintenance

#pragma once

#include <string_view>

#include "platform/store/table.h"

namespace quorvane::core {

/// Sort_Grid_column: orders the table behind a grid by one of its fields, ascending by the
/// tag named after the field (in capitals), or descending by the tag "D" + field when the
/// table is ordered by exactly the ascending one now, so repeated calls alternate. A tag of
/// that name the table has is used as it is; otherwise the filter set on the table is
/// lifted (the caller sets its filter again) and the tag is made on the field for this
/// opening of the table, ordering by the column without a stored index. The current row
/// stays current. Throws std::out_of_range for a field the table lacks (a fault of the
/// program).
void Sort_Grid_column(platform::Table& table, std::string_view field);

}  // namespace quorvane::core

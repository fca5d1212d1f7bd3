#pragma once

#include <string>

#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Table;

/// Options of one label run.
struct LabelOptions {
    /// Positions of the first sheet already used: they stay empty.
    int skip = 0;
    /// Labels per row, printed one after the other (1 or 2 in the label dialog).
    int copies = 1;
};

/// Runs a report layout over a table's rows, from the top in the table's order and under
/// its filter, and lays out the pages. `rows` may be nullptr (a run of the title, header and
/// summary bands alone); the table's position is restored afterwards. In summary mode only
/// the group and total bands print. Money is summed as Decimal, each line rounded to its
/// column's decimals.
ReportDocument runReport(const ReportLayout& layout, Table* rows, const ReportValues& values,
                         bool summaryOnly = false);

/// Runs a label layout over a table's rows (as runReport) onto sheets.
ReportDocument runLabels(const LabelLayout& layout, Table* rows, const ReportValues& values,
                         const LabelOptions& options = {});

/// A value as a column writes it under its format; `fieldDecimals` stands in for
/// decimals -1 (pass -1 for a computed value).
std::string formatValue(const Value& value, const ValueFormat& format, int fieldDecimals);

/// A text with its {name} placeholders replaced by the values (unknown names stay as
/// written); {page} and {pages} are left for the page pass.
std::string expandPlaceholders(const std::string& text, const ReportValues& values);

}  // namespace quorvane::platform

#pragma once

#include <string>
#include <string_view>

#include "platform/report/report_layout.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// Registers the layouts of the salesperson reports: `salbyprs`, `salprsnd`, `salesprd` and
/// `prodrevw`.
void registerSalespersonLayouts(platform::ReportCatalog& catalog);

/// The name of a `salidttl` figure among the values of the averages layout: the figure's
/// field, the kind (`proxyodr`) and the sales ID, as "odravg|PRXY|ABE".
[[nodiscard]] std::string salespersonTotalName(std::string_view field, std::string_view proxyodr,
                                               std::string_view salesId);

/// Adds every row of `salidttl` (its figures `odrtotal`, `odravg`, `numofodrs`,
/// `numofboodr`, `boodrtotal`) to the values of the averages layout, under
/// salespersonTotalName(); the layout prints them in each salesperson's footer, as the
/// linked row.
void addSalespersonTotals(platform::Table& salidttl, platform::ReportValues& values);

}  // namespace quorvane::reports::sales

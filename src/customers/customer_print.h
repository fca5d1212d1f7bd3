#pragma once

#include <cstdint>
#include <string>

#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"

namespace quorvane::customers {

/// PrintCustDtl for the customer of the edit copy: builds the club text, `tempcmts` and
/// `itemtemp` (live and archived lines) and previews the layout `custdtls`.
void PrintCustDtl(core::Session& session, const platform::Record& customer);

/// The "View All" text of a customer's comments, in stored order; empty without comments.
[[nodiscard]] std::string allCommentsText(core::Session& session, int64_t custnum);

/// Adds the customers' report layouts (`custdtls`) to the catalog.
void registerCustomerLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::customers

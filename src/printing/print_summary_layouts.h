#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The warehouse lists of a print batch: the pick summary `SumPs` and the compartment pick
/// sheets `bprt_pickbins_details`.
void registerPrintSummaryLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::printing

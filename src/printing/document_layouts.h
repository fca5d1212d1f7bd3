#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::printing {

/// Registers the label sheets of the label program (the invoice layout is the order
/// screen's own, which the single-order invoice prints too).
void registerDocumentLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::printing

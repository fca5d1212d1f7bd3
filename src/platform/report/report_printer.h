#pragma once

#include "platform/report/report_page.h"

namespace quorvane::platform {

/// How a print ended.
enum class PrintOutcome {
    Printed,
    Cancelled,     // the printer dialog or the preview was closed without printing
    PrinterFault,  // no printer, or the printer refused the job
};

/// The screen side of reports: the preview window and the printers. The Qt layer implements
/// it; the platform's report service hands it finished documents.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    /// Shows the document in the preview window and returns when the window is closed. Its
    /// print button asks for the printer first when `printDialog`, else prints to the
    /// default printer. Printed when the document was printed from the preview.
    [[nodiscard]] virtual PrintOutcome preview(const ReportDocument& document,
                                               bool printDialog) = 0;
    /// Prints the document: after the printer dialog when `printDialog`, else straight to
    /// the default printer.
    [[nodiscard]] virtual PrintOutcome print(const ReportDocument& document, bool printDialog) = 0;
};

}  // namespace quorvane::platform

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_printer.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Table;
class Ui;

/// One report run: the layout, the rows and named values it prints and where the output
/// goes.
struct ReportRequest {
    enum class Output {
        Preview,             // the preview; its print button prints to the default printer
        PreviewPrintDialog,  // the preview; printing from it asks for the printer first
        PrintDialog,         // the printer after the printer dialog
        PrintDefault,        // the default printer, without a dialog
        Pdf,                 // the file `pdfPath`
    };

    std::string layout;
    /// The work table printed, from the top in its order; nullptr for a run without rows.
    /// Only read during run().
    Table* rows = nullptr;
    std::map<std::string, Value> values;
    /// Totals only, without the detail lines.
    bool summaryOnly = false;
    /// Label layouts: positions already used on the first sheet and labels per row.
    LabelOptions labels;
    Output output = Output::Preview;
    /// The file written when `output` is Pdf.
    std::string pdfPath;
};

/// How a report run ended.
enum class ReportOutcome {
    Done,       // written, printed, or shown in the preview
    Cancelled,  // the printer dialog was cancelled
    Failed,     // unknown layout, no printer, a file or printer fault: a message was shown
};

/// Renders reports, labels and documents; held by the session so tests can swap it.
class ReportService {
public:
    virtual ~ReportService() = default;
    [[nodiscard]] virtual ReportOutcome run(const ReportRequest& request) = 0;
};

/// What the recording service keeps of a run: the request (without the table) and a copy
/// of the rows in the table's order, which stays valid after the work table is gone.
struct RecordedReport : ReportRequest {
    /// The schema the records refer to: a copy of the work table's own.
    std::shared_ptr<const TableSchema> schema;
    std::vector<Record> records;
};

/// The report service of tests: keeps every request it was handed, in order.
class RecordingReportService : public ReportService {
public:
    ReportOutcome run(const ReportRequest& request) override;

    const std::vector<RecordedReport>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    /// What run() answers from now on (Done unless set).
    void setOutcome(ReportOutcome outcome) { m_outcome = outcome; }

private:
    std::vector<RecordedReport> m_requests;
    ReportOutcome m_outcome = ReportOutcome::Done;
};

/// The report service of the program: runs the catalog's layouts through the engine,
/// writes PDF files itself and hands previews and prints to the screen side. Failures are
/// messages through the Ui; a printer fault lets the program go on.
class PdfReportService : public ReportService {
public:
    /// `printer` may be nullptr (batch runs): previews and prints then fail with a message.
    PdfReportService(const ReportCatalog& catalog, Ui& ui, ReportPrinter* printer = nullptr);

    ReportOutcome run(const ReportRequest& request) override;
    void setPrinter(ReportPrinter* printer) { m_printer = printer; }

    /// The layout laid out into pages without any output; false (and no document) when the
    /// catalog has no such layout.
    [[nodiscard]] bool build(const ReportRequest& request, ReportDocument& document) const;

private:
    const ReportCatalog& m_catalog;
    Ui& m_ui;
    ReportPrinter* m_printer;
};

/// The message of a printer fault.
inline constexpr const char* kPrinterNotFoundText =
    "The printer was not found.  You may want to reboot Windows, and you may need to "
    "reinstall the printer or printer driver.";

}  // namespace quorvane::platform

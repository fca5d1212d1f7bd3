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

class PrintJob;
struct PrintJobOptions;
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
    /// A print job: many requests sent as one output (see print_job.h). This default, for
    /// services that lay out no pages of their own, runs each request through run() as it
    /// is added, and finish() answers the worst outcome of those runs.
    [[nodiscard]] virtual std::unique_ptr<PrintJob> startJob(const PrintJobOptions& options);
};

/// What the recording service keeps of a run: the request (without the table) and a copy
/// of the rows in the table's order, which stays valid after the work table is gone.
struct RecordedReport : ReportRequest {
    /// The schema the records refer to: a copy of the work table's own.
    std::shared_ptr<const TableSchema> schema;
    std::vector<Record> records;
    /// The 1-based number of the print job the request was added to; 0 for a run().
    int job = 0;
};

/// What the recording service keeps of a print job.
struct RecordedJob {
    ReportRequest::Output output = ReportRequest::Output::PrintDefault;
    std::string pdfPath;
    std::string title;
    /// Requests added, also kept in requests() with this job's number.
    int requests = 0;
    bool finished = false;
    /// What finish() answered; meaningful once finished.
    ReportOutcome outcome = ReportOutcome::Done;
};

/// The report service of tests: keeps every request it was handed, in order.
class RecordingReportService : public ReportService {
public:
    ReportOutcome run(const ReportRequest& request) override;
    /// Records each added request at once (with the job's number) and the job itself;
    /// finish() answers the next scripted job outcome, else the outcome set.
    std::unique_ptr<PrintJob> startJob(const PrintJobOptions& options) override;

    const std::vector<RecordedReport>& requests() const { return m_requests; }
    const std::vector<RecordedJob>& jobs() const { return m_jobs; }
    /// The requests of one job (1-based), in the order they were added.
    std::vector<const RecordedReport*> jobRequests(int job) const;
    void clear() {
        m_requests.clear();
        m_jobs.clear();
    }
    /// What run() and the jobs' finish() answer from now on (Done unless set).
    void setOutcome(ReportOutcome outcome) { m_outcome = outcome; }
    /// What the next jobs' finish() answer, in order; after these, the outcome set.
    void setJobOutcomes(std::vector<ReportOutcome> outcomes);

private:
    friend class RecordingPrintJob;
    void record(const ReportRequest& request, int job);

    std::vector<RecordedReport> m_requests;
    std::vector<RecordedJob> m_jobs;
    std::vector<ReportOutcome> m_jobOutcomes;  // the next first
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
    /// Lays out each added request at once and sends the joined pages from finish().
    std::unique_ptr<PrintJob> startJob(const PrintJobOptions& options) override;
    void setPrinter(ReportPrinter* printer) { m_printer = printer; }

    /// The layout laid out into pages without any output; false (and no document) when the
    /// catalog has no such layout.
    [[nodiscard]] bool build(const ReportRequest& request, ReportDocument& document) const;

private:
    friend class PdfPrintJob;
    // build() with the messages of a layout that is missing or does not fit its rows.
    [[nodiscard]] bool layOut(const ReportRequest& request, ReportDocument& document) const;
    // Sends a finished document to the file, the printer or the preview.
    [[nodiscard]] ReportOutcome send(const ReportDocument& document, ReportRequest::Output output,
                                     const std::string& pdfPath) const;

    const ReportCatalog& m_catalog;
    Ui& m_ui;
    ReportPrinter* m_printer;
};

/// The message of a printer fault.
inline constexpr const char* kPrinterNotFoundText =
    "The printer was not found.  You may want to reboot Windows, and you may need to "
    "reinstall the printer or printer driver.";

}  // namespace quorvane::platform

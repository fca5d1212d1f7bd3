/*
 * Turns report requests into finished output, one at a time or gathered into a print job. The PDF
 * service lays a request out through the catalog, then sends the document to a file, the preview
 * or a printer; its job collects documents and sends them as one when finished. The recording
 * service prints nothing and instead keeps copies of the requests and their rows, answering with
 * outcomes set beforehand. Services without a job of their own get one that runs each request at
 * once. Jobs hold a reference to their service, which must outlive them, and a job can be finished
 * only once: a second finish gives Failed.
 */
#include "platform/report/report_service.h"

#include <stdexcept>
#include <utility>

#include "platform/report/pdf_writer.h"
#include "platform/report/print_job.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::platform {

namespace {

// Leaves the work table where the caller had it.
class RestorePosition {
public:
    // The position is read here and put back by the destructor, so the table is restored on an
    // early return or an exception too. The table must outlive this object.
    explicit RestorePosition(Table& table) : m_table(table), m_position(table.position()) {}
    ~RestorePosition() { m_table.restore(m_position); }
    RestorePosition(const RestorePosition&) = delete;
    RestorePosition& operator=(const RestorePosition&) = delete;

private:
    Table& m_table;
    Table::Position m_position;
};

// The worse of two outcomes: a failure over a cancel over done.
ReportOutcome worse(ReportOutcome a, ReportOutcome b) {
    auto rank = [](ReportOutcome o) {
        switch (o) {
            case ReportOutcome::Done:
                return 0;
            case ReportOutcome::Cancelled:
                return 1;
            case ReportOutcome::Failed:
                return 2;
        }
        return 2;
    };
    return rank(a) >= rank(b) ? a : b;
}

// The job of a service without pages of its own: each request is run as it comes.
class RunEachJob : public PrintJob {
public:
    RunEachJob(ReportService& service, const PrintJobOptions& options)
        : m_service(service), m_options(options) {}

    // The job's output and path replace the request's own, on a copy. The outcome is folded into
    // the job's worst so far; a cancelled request still returns true, and a failed one does not
    // stop later requests from running.
    bool add(const ReportRequest& request) override {
        ReportRequest one = request;
        one.output = m_options.output;
        one.pdfPath = m_options.pdfPath;
        const ReportOutcome outcome = m_service.run(one);
        m_outcome = worse(m_outcome, outcome);
        ++m_size;
        return outcome != ReportOutcome::Failed;
    }
    int size() const override { return m_size; }
    // Everything has already run by now, so this only reports the worst outcome; a job without
    // requests gives Done.
    ReportOutcome finish() override {
        if (m_finished) {
            return ReportOutcome::Failed;
        }
        m_finished = true;
        return m_outcome;
    }

private:
    ReportService& m_service;
    PrintJobOptions m_options;
    ReportOutcome m_outcome = ReportOutcome::Done;
    int m_size = 0;
    bool m_finished = false;
};

}  // namespace

std::unique_ptr<PrintJob> ReportService::startJob(const PrintJobOptions& options) {
    return std::make_unique<RunEachJob>(*this, options);
}

// Job of the recording service. It notes its progress in the service's job list, which it reaches
// by its 1-based number and not by a pointer, because starting another job can move the list's
// elements.
class RecordingPrintJob : public PrintJob {
public:
    RecordingPrintJob(RecordingReportService& service, int number)
        : m_service(service), m_number(number) {}

    bool add(const ReportRequest& request) override {
        m_service.record(request, m_number);
        ++m_size;
        if (RecordedJob* recorded = job()) {
            recorded->requests = m_size;
        }
        return true;
    }
    int size() const override { return m_size; }
    ReportOutcome finish() override {
        if (m_finished) {
            return ReportOutcome::Failed;
        }
        m_finished = true;
        ReportOutcome outcome = m_service.m_outcome;
        // Prepared outcomes are used up from the front, in the order jobs finish and not the order
        // they start. With none left, the service's general outcome applies.
        if (!m_service.m_jobOutcomes.empty()) {
            outcome = m_service.m_jobOutcomes.front();
            m_service.m_jobOutcomes.erase(m_service.m_jobOutcomes.begin());
        }
        if (RecordedJob* recorded = job()) {
            recorded->finished = true;
            recorded->outcome = outcome;
        }
        return outcome;
    }

private:
    // The job's record; nullptr once the test cleared the service.
    RecordedJob* job() {
        const size_t at = static_cast<size_t>(m_number - 1);
        return at < m_service.m_jobs.size() ? &m_service.m_jobs[at] : nullptr;
    }

    RecordingReportService& m_service;
    int m_number;
    int m_size = 0;
    bool m_finished = false;
};

// Stores a copy of the request that stays readable after the caller's table is gone. Job 0 marks a
// request run on its own.
void RecordingReportService::record(const ReportRequest& request, int job) {
    RecordedReport recorded;
    // Copies just the request part of the record; the table pointer that comes with it is cleared
    // next so that it cannot dangle.
    static_cast<ReportRequest&>(recorded) = request;
    recorded.rows = nullptr;
    recorded.job = job;
    if (request.rows != nullptr) {
        Table& rows = *request.rows;
        // The work table (and the schema it was made from) may be gone when the test looks,
        // so the records refer to a schema of their own.
        recorded.schema = std::make_shared<const TableSchema>(rows.schema().def());
        // Has to be set up before goTop moves the table, or the caller's position would be lost.
        RestorePosition restore(rows);
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            const Record& row = rows.record();
            Record copy(*recorded.schema);
            for (int i = 0; i < row.size(); ++i) {
                copy.setAt(i, row.at(i));
            }
            copy.setRecno(row.recno());
            recorded.records.push_back(std::move(copy));
        }
    }
    // Moving the record hands over the shared schema pointer while the schema itself stays in
    // place, so the copied rows still refer to a live one.
    m_requests.push_back(std::move(recorded));
}

ReportOutcome RecordingReportService::run(const ReportRequest& request) {
    record(request, 0);
    return m_outcome;
}

std::unique_ptr<PrintJob> RecordingReportService::startJob(const PrintJobOptions& options) {
    RecordedJob job;
    job.output = options.output;
    job.pdfPath = options.pdfPath;
    job.title = options.title;
    m_jobs.push_back(std::move(job));
    return std::make_unique<RecordingPrintJob>(*this, static_cast<int>(m_jobs.size()));
}

// Asking for job 0 gives an empty list, since that number marks requests outside jobs. The
// pointers lead into the service's own store and hold only while its elements stay where they are.
std::vector<const RecordedReport*> RecordingReportService::jobRequests(int job) const {
    std::vector<const RecordedReport*> out;
    for (const RecordedReport& request : m_requests) {
        if (request.job == job && job > 0) {
            out.push_back(&request);
        }
    }
    return out;
}

// Replaces outcomes still waiting instead of adding to them.
void RecordingReportService::setJobOutcomes(std::vector<ReportOutcome> outcomes) {
    m_jobOutcomes = std::move(outcomes);
}

PdfReportService::PdfReportService(const ReportCatalog& catalog, Ui& ui, ReportPrinter* printer)
    : m_catalog(catalog), m_ui(ui), m_printer(printer) {}

// Looks among reports first, then labels; the catalog keeps names unique across both, so the order
// does not change the result. summaryOnly matters only to reports, and the label options only to
// labels. An unknown name returns false and leaves the document untouched.
bool PdfReportService::build(const ReportRequest& request, ReportDocument& document) const {
    if (const ReportLayout* layout = m_catalog.report(request.layout); layout != nullptr) {
        document = runReport(*layout, request.rows, request.values, request.summaryOnly);
        return true;
    }
    if (const LabelLayout* layout = m_catalog.labels(request.layout); layout != nullptr) {
        document = runLabels(*layout, request.rows, request.values, request.labels);
        return true;
    }
    return false;
}

// Tells the user about a failure itself, so callers only pass on the result. Only std::logic_error
// and its subclasses are caught here; other exceptions reach the caller.
bool PdfReportService::layOut(const ReportRequest& request, ReportDocument& document) const {
    try {
        if (!build(request, document)) {
            m_ui.message(MessageKind::Message,
                         "The report layout " + request.layout + " is not available.");
            return false;
        }
    } catch (const std::logic_error& e) {
        // A layout that does not fit its rows is a programmer's error; the run is refused
        // and the session goes on.
        m_ui.message(MessageKind::Message,
                     "The report " + request.layout + " cannot be printed: " + e.what());
        return false;
    }
    return true;
}

ReportOutcome PdfReportService::run(const ReportRequest& request) {
    ReportDocument document;
    if (!layOut(request, document)) {
        return ReportOutcome::Failed;
    }
    return send(document, request.output, request.pdfPath);
}

// Shared by single runs and finished jobs. The PDF branch returns before the printer is looked at,
// so files can be written without one.
ReportOutcome PdfReportService::send(const ReportDocument& document, ReportRequest::Output output,
                                     const std::string& pdfPath) const {
    if (output == ReportRequest::Output::Pdf) {
        std::string error;
        if (!writePdf(document, pdfPath, error)) {
            m_ui.message(MessageKind::Message,
                         "Unable to write the file " + pdfPath + ": " + error);
            return ReportOutcome::Failed;
        }
        return ReportOutcome::Done;
    }

    if (m_printer == nullptr) {
        m_ui.message(MessageKind::Message, kPrinterNotFoundText);
        return ReportOutcome::Failed;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    // Remembers which way the document went, because the same Cancelled from the printer side
    // means Done after a preview but Cancelled after a print dialog.
    bool preview = false;
    switch (output) {
        case ReportRequest::Output::Preview:
            outcome = m_printer->preview(document, false);
            preview = true;
            break;
        case ReportRequest::Output::PreviewPrintDialog:
            outcome = m_printer->preview(document, true);
            preview = true;
            break;
        case ReportRequest::Output::PrintDialog:
            outcome = m_printer->print(document, true);
            break;
        case ReportRequest::Output::PrintDefault:
            outcome = m_printer->print(document, false);
            break;
        case ReportRequest::Output::Pdf:
            break;
    }
    switch (outcome) {
        case PrintOutcome::Printed:
            return ReportOutcome::Done;
        case PrintOutcome::Cancelled:
            // A preview closed without printing was still shown.
            return preview ? ReportOutcome::Done : ReportOutcome::Cancelled;
        case PrintOutcome::PrinterFault:
            m_ui.message(MessageKind::Message, kPrinterNotFoundText);
            return ReportOutcome::Failed;
    }
    return ReportOutcome::Failed;
}

class PdfPrintJob : public PrintJob {
public:
    PdfPrintJob(const PdfReportService& service, const PrintJobOptions& options)
        : m_service(service), m_options(options) {}

    bool add(const ReportRequest& request) override {
        // Counted before the check, so size() includes requests that were refused.
        ++m_size;
        if (m_spoiled) {
            return false;
        }
        ReportDocument document;
        if (!m_service.layOut(request, document)) {
            // The job goes out whole or not at all.
            m_spoiled = true;
            m_documents.clear();
            return false;
        }
        m_documents.push_back(std::move(document));
        return true;
    }
    int size() const override { return m_size; }
    // A spoiled job fails without sending anything, and the user has already been told by layOut.
    // A job with no requests is Done, and no file or print results from it.
    ReportOutcome finish() override {
        if (m_finished || m_spoiled) {
            m_finished = true;
            return ReportOutcome::Failed;
        }
        m_finished = true;
        if (m_documents.empty()) {
            return ReportOutcome::Done;
        }
        // Joins the documents under the job's title, so several requests give one file, one
        // preview or one print.
        const ReportDocument joined = joinDocuments(std::move(m_documents), m_options.title);
        m_documents.clear();
        return m_service.send(joined, m_options.output, m_options.pdfPath);
    }

private:
    const PdfReportService& m_service;
    PrintJobOptions m_options;
    std::vector<ReportDocument> m_documents;
    int m_size = 0;
    bool m_spoiled = false;
    bool m_finished = false;
};

std::unique_ptr<PrintJob> PdfReportService::startJob(const PrintJobOptions& options) {
    return std::make_unique<PdfPrintJob>(*this, options);
}

}  // namespace quorvane::platform

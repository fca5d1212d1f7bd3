#include "platform/report/report_service.h"

#include <stdexcept>

#include "platform/report/pdf_writer.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::platform {

namespace {

// Leaves the work table where the caller had it.
class RestorePosition {
public:
    explicit RestorePosition(Table& table) : m_table(table), m_position(table.position()) {}
    ~RestorePosition() { m_table.restore(m_position); }
    RestorePosition(const RestorePosition&) = delete;
    RestorePosition& operator=(const RestorePosition&) = delete;

private:
    Table& m_table;
    Table::Position m_position;
};

}  // namespace

ReportOutcome RecordingReportService::run(const ReportRequest& request) {
    RecordedReport recorded;
    static_cast<ReportRequest&>(recorded) = request;
    recorded.rows = nullptr;
    if (request.rows != nullptr) {
        Table& rows = *request.rows;
        // The work table (and the schema it was made from) may be gone when the test looks,
        // so the records refer to a schema of their own.
        recorded.schema = std::make_shared<const TableSchema>(rows.schema().def());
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
    m_requests.push_back(std::move(recorded));
    return m_outcome;
}

PdfReportService::PdfReportService(const ReportCatalog& catalog, Ui& ui, ReportPrinter* printer)
    : m_catalog(catalog), m_ui(ui), m_printer(printer) {}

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

ReportOutcome PdfReportService::run(const ReportRequest& request) {
    ReportDocument document;
    try {
        if (!build(request, document)) {
            m_ui.message(MessageKind::Message,
                         "The report layout " + request.layout + " is not available.");
            return ReportOutcome::Failed;
        }
    } catch (const std::logic_error& e) {
        // A layout that does not fit its rows is a programmer's error; the run is refused
        // and the session goes on.
        m_ui.message(MessageKind::Message,
                     "The report " + request.layout + " cannot be printed: " + e.what());
        return ReportOutcome::Failed;
    }

    if (request.output == ReportRequest::Output::Pdf) {
        std::string error;
        if (!writePdf(document, request.pdfPath, error)) {
            m_ui.message(MessageKind::Message,
                         "Unable to write the file " + request.pdfPath + ": " + error);
            return ReportOutcome::Failed;
        }
        return ReportOutcome::Done;
    }

    if (m_printer == nullptr) {
        m_ui.message(MessageKind::Message, kPrinterNotFoundText);
        return ReportOutcome::Failed;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    bool preview = false;
    switch (request.output) {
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

}  // namespace quorvane::platform

#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/report/print_job.h"
#include "platform/report/report_service.h"

namespace quorvane::testing {

/// A report service that hands every run to the PDF writer at `path` instead of the
/// preview, so that a test reads the report back with pdftotext.
class PdfInstead : public platform::ReportService {
public:
    PdfInstead(const platform::ReportCatalog& catalog, platform::Ui& ui, std::string path)
        : m_pdf(catalog, ui), m_path(std::move(path)) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        platform::ReportRequest toFile = request;
        toFile.output = platform::ReportRequest::Output::Pdf;
        toFile.pdfPath = m_path;
        return m_pdf.run(toFile);
    }
    /// A print job goes to the same file, as one PDF.
    std::unique_ptr<platform::PrintJob> startJob(
        const platform::PrintJobOptions& options) override {
        platform::PrintJobOptions toFile = options;
        toFile.output = platform::ReportRequest::Output::Pdf;
        toFile.pdfPath = m_path;
        return m_pdf.startJob(toFile);
    }

private:
    platform::PdfReportService m_pdf;
    std::string m_path;
};

}  // namespace quorvane::testing

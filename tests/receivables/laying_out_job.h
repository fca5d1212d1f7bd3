#pragma once

#include <string>

#include "platform/report/print_job.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"

namespace quorvane::testing {

/// A print job that lays each request out at once through the program's report service and
/// keeps the text of its pages, one item a line, so a test reads what a layout printed.
class LayingOutJob : public platform::PrintJob {
public:
    explicit LayingOutJob(platform::PdfReportService& pdf) : m_pdf(pdf) {}
    bool add(const platform::ReportRequest& request) override {
        platform::ReportDocument document;
        if (!m_pdf.build(request, document)) {
            return false;
        }
        for (const platform::Page& page : document.pages) {
            for (const platform::TextItem& item : page.texts) {
                text += item.text + "\n";
            }
        }
        ++m_added;
        return true;
    }
    int size() const override { return m_added; }
    platform::ReportOutcome finish() override { return platform::ReportOutcome::Done; }

    std::string text;

private:
    platform::PdfReportService& m_pdf;
    int m_added = 0;
};

}  // namespace quorvane::testing

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::platform {

/// One report run: the layout, the named values it prints and where the output goes.
struct ReportRequest {
    enum class Output { Preview, PrintDialog, PrintDefault, Pdf };

    std::string layout;
    std::map<std::string, Value> values;
    /// Totals only, without the detail lines.
    bool summaryOnly = false;
    Output output = Output::Preview;
    /// The file written when `output` is Pdf.
    std::string pdfPath;
};

/// Renders reports, labels and documents; held by the session so tests can swap it.
class ReportService {
public:
    virtual ~ReportService() = default;
    virtual void run(const ReportRequest& request) = 0;
};

/// The report service of tests: keeps every request it was handed, in order.
class RecordingReportService : public ReportService {
public:
    void run(const ReportRequest& request) override;

    const std::vector<ReportRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    std::vector<ReportRequest> m_requests;
};

}  // namespace quorvane::platform

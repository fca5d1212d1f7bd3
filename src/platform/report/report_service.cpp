#include "platform/report/report_service.h"

namespace quorvane::platform {

void RecordingReportService::run(const ReportRequest& request) {
    m_requests.push_back(request);
}

}  // namespace quorvane::platform

#pragma once

// What the Warehouse Back Orders, NLA Items and General Inventory tests share.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/report/report_service.h"
#include "platform/store/record.h"

namespace quorvane::testing {

/// The rows the last layout run was handed, each as `line` writes it; a test failure and
/// none when no layout ran.
inline std::vector<std::string> printedLines(
    const platform::RecordingReportService& reports,
    const std::function<std::string(const platform::Record&)>& line) {
    std::vector<std::string> out;
    if (reports.requests().empty()) {
        ADD_FAILURE() << "no layout ran";
        return out;
    }
    for (const platform::Record& row : reports.requests().back().records) {
        out.push_back(line(row));
    }
    return out;
}

}  // namespace quorvane::testing

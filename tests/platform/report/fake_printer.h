#pragma once

#include <string>
#include <vector>

#include "platform/report/report_printer.h"

namespace quorvane::platform {

/// The printer side of report tests: notes each preview and print with its page count,
/// keeps the documents and answers as told.
class FakePrinter : public ReportPrinter {
public:
    PrintOutcome preview(const ReportDocument& document, bool printDialog) override {
        return note("preview ", document, printDialog);
    }
    PrintOutcome print(const ReportDocument& document, bool printDialog) override {
        return note("print ", document, printDialog);
    }

    PrintOutcome answer = PrintOutcome::Printed;
    std::vector<std::string> calls;
    std::vector<ReportDocument> documents;

private:
    PrintOutcome note(const char* what, const ReportDocument& document, bool printDialog) {
        calls.push_back(what + std::string(printDialog ? "dialog " : "") +
                        std::to_string(document.pages.size()));
        documents.push_back(document);
        return answer;
    }
};

}  // namespace quorvane::platform

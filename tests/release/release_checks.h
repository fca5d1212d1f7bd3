#pragma once

// Checks the release tests share: the orders View Order opened, and a report read back from
// its PDF.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {

/// An order View Order opened: its number, whether read only, the customer's last name.
struct ViewedOrder {
    int64_t ordernum;
    bool viewOnly;
    std::string lastname;
};

/// Puts a module "order1" into the session that records each order it is asked to show.
inline void recordViewedOrders(core::Session& session, std::vector<ViewedOrder>& opened) {
    session.modules.add(
        "order1", [&opened](core::Session& s, const std::vector<platform::Value>& args) {
            opened.push_back({platform::integerOf(args.at(1)),
                              platform::logicalOf(*s.memvar("glvieworder")),
                              platform::rtrim(platform::textOf(*s.memvar("lastname")))});
        });
}

/// Runs `print` with the session's reports written to the PDF file `pdf` instead, then
/// records them again; true when the file was written.
inline bool printToPdf(SessionRig& rig, const std::filesystem::path& pdf,
                       const std::function<void()>& print) {
    PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    print();
    rig.context->setReports(&rig.reports);
    return std::filesystem::exists(pdf);
}

/// The text of a PDF file as laid out on the page; a failure when the reader fails.
inline std::string printedText(const std::filesystem::path& pdf) {
    int status = 0;
    std::string text = pdfText(pdf, status);
    EXPECT_EQ(status, 0) << pdf;
    return text;
}

/// Each of `present` stands in `text`, none of `absent` does.
inline void expectInText(const std::string& text, std::initializer_list<const char*> present,
                         std::initializer_list<const char*> absent = {}) {
    for (const char* expected : present) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    for (const char* left : absent) {
        EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
    }
}

}  // namespace quorvane::testing

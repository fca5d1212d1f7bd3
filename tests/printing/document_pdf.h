#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "support/gui_application.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

/// The text (pdftotext) of what `print` printed while the rig's reports went to one PDF
/// file instead; empty, with a failure, when no file was written or it could not be read.
inline std::string printedPdfText(SessionRig& rig, const std::function<void()>& print) {
    ensureGuiApplication();
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "document.pdf";
    PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    print();
    rig.context->setReports(&rig.reports);
    if (!std::filesystem::exists(pdf)) {
        ADD_FAILURE() << "no PDF written: " << rig.ui.lastMessage();
        return {};
    }
    int status = 0;
    std::string text = pdfText(pdf, status);
    EXPECT_EQ(status, 0);
    return text;
}

/// Each expected text stands in `text`, in the order given.
inline void expectInOrder(const std::string& text, std::initializer_list<const char*> expected) {
    size_t at = 0;
    for (const char* part : expected) {
        const size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << text;
        at = found == std::string::npos ? at : found;
    }
}

}  // namespace quorvane::testing

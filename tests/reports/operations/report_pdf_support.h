#pragma once

// What the Inventory Cost and Re-Order tests share: a run whose report goes to a PDF read
// back as text, and a data set without one of its tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "support/gui_application.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

/// Runs `run` with the session's reports written to a PDF instead of the preview and returns
/// the file's text (pdftotext -layout); empty, after a failure, when no PDF was written. The
/// caller has checked for pdftotext (QUORVANE_REQUIRE_PDFTOTEXT).
inline std::string reportPdfText(SessionRig& rig, const std::function<void()>& run) {
    ensureGuiApplication();
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "report.pdf";
    PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    run();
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

/// Drops a table of a data set (its view and its stored rows), as in a data set that never
/// had it.
inline void dropDataSetTable(platform::Database& db, const platform::TableSchema& table) {
    const std::string name = db.qualified(db.physicalName(table));
    db.connection().exec("DROP VIEW " + name);
    db.connection().exec("DROP TABLE " + name + "__all");
}

}  // namespace quorvane::testing

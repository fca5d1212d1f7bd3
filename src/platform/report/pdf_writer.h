#pragma once

#include <string>

#include "platform/report/report_page.h"

namespace quorvane::platform {

/// Resolution the PDF writer lays text out at.
inline constexpr int kPdfResolution = 1200;

/// Writes a document as a PDF file with searchable text. The file is written under a
/// temporary name in the same folder and renamed over `path` when complete, so a reader
/// never sees half a file and a failed write leaves an older file as it was. Needs a
/// QGuiApplication (fonts). False with the reason in `error` when it cannot be written.
/// Crash point "pdf.page": after the first page is drawn, before the file is complete.
[[nodiscard]] bool writePdf(const ReportDocument& document, const std::string& path,
                            std::string& error);

}  // namespace quorvane::platform

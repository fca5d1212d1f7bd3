#pragma once

#include <string>
#include <vector>

#include <QString>

#include "platform/report/report_page.h"

namespace quorvane::bench {

/// A text of a page as a bare QPainter draws it: at its baseline, in its font.
struct BareLine {
    double x = 0;
    double y = 0;
    int font = 0;
    QString text;
};
using BarePages = std::vector<std::vector<BareLine>>;

/// The texts and places of a document's pages, made ready for drawing.
[[nodiscard]] BarePages barePages(const platform::ReportDocument& document);

/// Draws the pages with a bare QPainter on a QPdfWriter into the file at `path`, on the
/// document's sheet and in its fonts, switched as the texts need, and nothing else; false
/// when the file cannot be written.
[[nodiscard]] bool drawBarePdf(const std::string& path, const platform::ReportDocument& document,
                               const BarePages& pages);

}  // namespace quorvane::bench

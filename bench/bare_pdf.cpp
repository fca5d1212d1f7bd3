/*
 * Turns a laid-out report document into a PDF using plain Qt drawing, in two steps. The first
 * converts texts and places into a simple form, the second draws them, so the cost of converting
 * strings stays out of the drawing. Both must be given the same document, since the lines hold
 * indexes into its font list.
 */
#include "bare_pdf.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>

#include "platform/report/page_painter.h"
#include "platform/report/pdf_writer.h"

namespace quorvane::bench {

BarePages barePages(const platform::ReportDocument& document) {
    BarePages pages;
    for (const platform::Page& page : document.pages) {
        std::vector<BareLine>& lines = pages.emplace_back();
        for (const platform::TextItem& item : page.texts) {
            // The baseline is taken at three quarters of the item's height: y = 100 and height =
            // 12 give 109.
            lines.push_back({item.x, item.y + item.height * 0.75, item.font,
                             QString::fromStdString(item.text)});
        }
    }
    return pages;
}

bool drawBarePdf(const std::string& path, const platform::ReportDocument& document,
                 const BarePages& pages) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        // The painter and writer live in an inner block so that they finish the PDF before the
        // file is closed.
        QPdfWriter writer(&file);
        writer.setResolution(platform::kPdfResolution);
        writer.setPageLayout(platform::pageLayout(document.page));
        QPainter painter(&writer);
        // Places are in points, 72 to the inch; a resolution of 144 would double them.
        const double scale = platform::kPdfResolution / 72.0;
        std::vector<QFont> fonts;
        for (const platform::FontSpec& fontSpec : document.fonts) {
            fonts.push_back(platform::pageFont(fontSpec, painter, scale));
        }
        // The writer starts on its first page, so a new one is begun only between pages: three
        // pages need two calls.
        bool first = true;
        for (const std::vector<BareLine>& lines : pages) {
            if (!first) {
                writer.newPage();
            }
            first = false;
            // No font has index -1, so the first text of each page sets its font.
            int current = -1;
            for (const BareLine& line : lines) {
                if (line.font != current) {
                    painter.setFont(fonts[static_cast<size_t>(line.font)]);
                    current = line.font;
                }
                painter.drawText(QPointF(line.x * scale, line.y * scale), line.text);
            }
        }
    }
    file.close();
    return true;
}

}  // namespace quorvane::bench

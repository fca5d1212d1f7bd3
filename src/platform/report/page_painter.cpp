#include "platform/report/page_painter.h"

#include <string>
#include <unordered_map>
#include <vector>

#include <QFontMetricsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

namespace quorvane::platform {

namespace {

// The longest prefix of the text that fits the width; cutting is rare (a value wider than
// its column), so a plain search from the end is enough.
QString cutToFit(const QString& text, const QFontMetricsF& metrics, double width) {
    QString cut = text;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > width) {
        cut.chop(1);
    }
    return cut;
}

/// True when the text is no wider than `width` whatever its letters: printable ASCII, which
/// the font itself draws, each letter at most the font's widest.
bool surelyFits(const QString& text, double maxWidth, double width) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f) {
            return false;
        }
    }
    return static_cast<double>(text.size()) * maxWidth <= width;
}

/// What placing a text asks of its font's metrics, asked once a page.
struct FontPlacing {
    double maxWidth = 0;
    double ascent = 0;
    double descent = 0;
    /// What tells the font's metrics apart: the font asked for and the device's resolution.
    std::string key;
};

/// The text's advance in the font of `place`: a text measured before in the same font on a
/// device of the same resolution has the same advance, so reports that repeat their amounts
/// and headings page after page measure each once.
double advanceOf(const QString& text, const std::string& utf8, const QFontMetricsF& metrics,
                 const FontPlacing& place) {
    static thread_local std::unordered_map<std::string, double> measured;
    constexpr size_t kMostKept = 20000;
    std::string key;
    key.reserve(place.key.size() + utf8.size());
    key.append(place.key).append(utf8);
    if (const auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    const double advance = metrics.horizontalAdvance(text);
    if (measured.size() >= kMostKept) {
        measured.clear();
    }
    measured.emplace(std::move(key), advance);
    return advance;
}

/// The key of a font's metrics: every field of its description, the scale and the device's
/// resolution, numbers by their bits.
std::string fontKey(const FontSpec& font, double scale, const QPaintDevice* device) {
    std::string key = font.family;
    key.push_back('\0');
    const double numbers[] = {font.pointSize, scale,
                              device != nullptr ? double(device->logicalDpiX()) : -1.0,
                              device != nullptr ? double(device->logicalDpiY()) : -1.0};
    key.append(reinterpret_cast<const char*>(numbers), sizeof(numbers));
    key.push_back(font.bold ? 'b' : '-');
    key.push_back(font.italic ? 'i' : '-');
    key.push_back('\0');
    return key;
}

}  // namespace

QFont pageFont(const FontSpec& fontSpec, const QPainter& painter, double scale) {
    QFont font(QString::fromStdString(fontSpec.family));
    // Point sizes are turned into pixels at the device's logical resolution, so the size is
    // corrected by it: the text then measures the same share of the page on every device.
    double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72.0;
    font.setPointSizeF(fontSpec.pointSize * scale * 72.0 / dpi);
    // Without shaping, "office" stays six letters in the PDF text instead of taking the
    // "ffi" ligature, so a search or pdftotext finds the words the report printed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintPage(QPainter& painter, const ReportDocument& document, const Page& page, double scale,
               QPointF origin) {
    painter.save();
    for (const LineItem& line : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(line.thickness * scale);
        painter.setPen(pen);
        painter.drawLine(QPointF(origin.x() + line.x1 * scale, origin.y() + line.y1 * scale),
                         QPointF(origin.x() + line.x2 * scale, origin.y() + line.y2 * scale));
    }
    painter.setPen(Qt::black);

    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    std::vector<FontPlacing> placing;
    fonts.reserve(document.fonts.size());
    metrics.reserve(document.fonts.size());
    placing.reserve(document.fonts.size());
    for (const FontSpec& fontSpec : document.fonts) {
        fonts.push_back(pageFont(fontSpec, painter, scale));
        const QFontMetricsF& m = metrics.emplace_back(fonts.back(), painter.device());
        placing.push_back({m.maxWidth(), m.ascent(), m.descent(),
                           fontKey(fontSpec, scale, painter.device())});
    }
    int current = -1;
    for (const TextItem& item : page.texts) {
        if (item.text.empty() || fonts.empty()) {
            continue;
        }
        int index = item.font >= 0 && item.font < static_cast<int>(fonts.size()) ? item.font : 0;
        if (index != current) {
            painter.setFont(fonts[static_cast<size_t>(index)]);
            current = index;
        }
        const QFontMetricsF& m = metrics[static_cast<size_t>(index)];
        const FontPlacing& place = placing[static_cast<size_t>(index)];
        // Placing the text at a computed baseline, instead of drawing into a clipped box,
        // keeps the PDF free of a clip path per item.
        QString text = QString::fromStdString(item.text);
        double boxWidth = item.width * scale;
        // Text at the left that cannot pass its box is placed without measuring it.
        double advance = 0;
        if (item.alignment != Alignment::Left || !surelyFits(text, place.maxWidth, boxWidth)) {
            advance = advanceOf(text, item.text, m, place);
            if (advance > boxWidth) {
                text = cutToFit(text, m, boxWidth);
                advance = m.horizontalAdvance(text);
            }
        }
        double x = origin.x() + item.x * scale;
        if (item.alignment == Alignment::Right) {
            x += boxWidth - advance;
        } else if (item.alignment == Alignment::Center) {
            x += (boxWidth - advance) / 2.0;
        }
        double top = origin.y() + item.y * scale;
        double baseline =
            top + (item.height * scale - (place.ascent + place.descent)) / 2.0 + place.ascent;
        painter.drawText(QPointF(x, baseline), text);
    }
    painter.restore();
}

QPageLayout pageLayout(const PageSetup& setup) {
    QPageSize size;
    switch (setup.paper) {
        case PaperSize::Letter:
            size = QPageSize(QPageSize::Letter);
            break;
        case PaperSize::Legal:
            size = QPageSize(QPageSize::Legal);
            break;
        case PaperSize::A4:
            size = QPageSize(QPageSize::A4);
            break;
        case PaperSize::Custom:
            size = QPageSize(QSizeF(setup.customWidth, setup.customHeight), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
            break;
    }
    return QPageLayout(
        size,
        setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

}  // namespace quorvane::platform

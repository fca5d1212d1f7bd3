/*
 * Chart descriptions become Qt charts that are shown in a window, drawn into an image, saved as
 * PNG or printed on one page. The four outputs share one builder, createChart(), which sets the
 * common look and then adds either bars or a pie. The window gives the finished chart to a
 * QChartView, while image and print pass through stage(), which lays the chart out in a private
 * scene that is then rendered by a painter. File and printer failures come back as false with a
 * text in `error`, and ChartDialog turns the printing ones into a message box.
 */
#include "platform/report/qt/chart_view.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QByteArray>
#include <QChartView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLegend>
#include <QMessageBox>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QValueAxis>

#include "platform/files/atomic_file.h"
#include "platform/store/value.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::platform {
namespace {

// Without shaping no ligatures are formed, so a printed chart's text reads back as written
// ("office", not its "ffi" ligature).
QFont unshaped(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The axis getters hand out copies of the fonts, so each changed font has to be set back on the
// axis.
void unshapeAxis(QAbstractAxis& axis) {
    axis.setLabelsFont(unshaped(axis.labelsFont()));
    axis.setTitleFont(unshaped(axis.titleFont()));
}

// The title lines as one rich text, so each stays on a line of its own.
QString titleText(const ChartSpec& chartSpec) {
    // Empty title lines are left out, so "Sales", "", "2nd quarter" gives two lines with one break
    // between them. The text is escaped because the title is read as rich text: a "&" or "<" in it
    // would otherwise be taken as markup.
    QStringList lines;
    for (const std::string& line : chartSpec.titles) {
        if (!line.empty()) {
            lines << qtText(line).toHtmlEscaped();
        }
    }
    return QStringLiteral("<div align=\"center\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

// A category axis drops a label it already holds, which would shift every later bar onto
// the wrong label; repeated labels are told apart by invisible zero-width spaces.
QStringList uniqueCategories(const std::vector<std::string>& categories) {
    QStringList labels;
    for (const std::string& c : categories) {
        QString label = qtText(c);
        // The loop runs until the label is new, so a third "Jan" gets two zero-width spaces after
        // the second one got one. The list keeps the length and order of `categories`, which ties
        // each label to the bar at the same index.
        while (labels.contains(label)) {
            label += QChar(0x200B);
        }
        labels << label;
    }
    return labels;
}

void addBars(QChart& chart, const ChartSpec& chartSpec) {
    auto* series = new QBarSeries;
    // Both bounds start at zero, so the value axis includes the zero line: values from 40 to 60
    // give the range 0 to 60, and values from -5 to -2 give -5 to 0.
    double low = 0.0;
    double high = 0.0;
    for (const ChartSeries& s : chartSpec.series) {
        auto* set = new QBarSet(qtText(s.title));
        // A colour that is empty or unknown comes back invalid, and the set then keeps the colour
        // the chart's theme gives it.
        if (QColor color = chartColor(s.color); color.isValid()) {
            set->setColor(color);
            set->setBorderColor(color);
        }
        for (const Decimal& v : s.values) {
            const double value = v.toDouble();
            set->append(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        series->append(set);
    }
    // The chart takes ownership of the series here and of the two axes below. An axis is attached
    // to the series after both belong to the chart, as Qt Charts requires.
    chart.addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(uniqueCategories(chartSpec.categories));
    categories->setTitleText(qtText(chartSpec.bottomAxisTitle));
    unshapeAxis(*categories);
    chart.addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);

    auto* values = new QValueAxis;
    // With no values, or with zeros alone, low and high are equal; the range becomes 0 to 1 so
    // that the axis has an extent.
    values->setRange(low, high > low ? high : low + 1.0);
    values->applyNiceNumbers();
    // Decided after applyNiceNumbers(), which may have widened the range. An axis from 0 to 1000
    // shows whole numbers, while one from 0 to 15 shows two decimals so that close ticks stay
    // distinct.
    values->setLabelFormat(values->max() - values->min() >= 100.0 ? QStringLiteral("%.0f")
                                                                  : QStringLiteral("%.2f"));
    values->setTitleText(qtText(chartSpec.leftAxisTitle));
    unshapeAxis(*values);
    chart.addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);

    // A single data set without a title gets no legend, since its entry would have no text.
    const bool titled = std::any_of(chartSpec.series.begin(), chartSpec.series.end(),
                                    [](const ChartSeries& s) { return !s.title.empty(); });
    chart.legend()->setVisible(chartSpec.series.size() > 1 || titled);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

// Draws the first data set and ignores further ones; without a data set the pie stays empty.
// `categories` must hold at least as many entries as that set has values, because both are read
// with the same index. `colors` may be shorter: slices past its end keep the theme's colour.
void addPie(QChart& chart, const ChartSpec& chartSpec) {
    auto* series = new QPieSeries;
    if (!chartSpec.series.empty()) {
        const ChartSeries& s = chartSpec.series.front();
        for (size_t i = 0; i < s.values.size(); ++i) {
            const QString label = qtText(chartSpec.categories[i]) + QStringLiteral(": ") +
                                  qtText(s.values[i].toString(2));
            // A slice cannot be smaller than nothing: a negative amount (a day of refunds)
            // keeps its label and takes no room.
            QPieSlice* slice = series->append(label, std::max(0.0, s.values[i].toDouble()));
            slice->setLabelVisible(true);
            slice->setLabelFont(unshaped(slice->labelFont()));
            if (QColor color = i < s.colors.size() ? chartColor(s.colors[i]) : QColor();
                color.isValid()) {
                slice->setColor(color);
            }
        }
    }
    // The size is a share of the plot area, and 0.6 leaves room around the pie for the slice
    // labels.
    series->setPieSize(0.6);
    chart.addSeries(series);
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignRight);
}

// A chart laid out at `size` in a scene of its own, ready to be rendered.
struct StagedChart {
    QGraphicsScene scene;
    QChart* chart = nullptr;  // owned by the scene
};

// Fills a StagedChart for one rendering. The chart is released into the scene, which deletes it
// together with itself, so `staged` has to live until the rendering is done. Chart and scene
// rectangle get the same size, which makes the scene hold the chart exactly, without a border or a
// cut.
void stage(StagedChart& staged, const ChartSpec& chartSpec, QSizeF size) {
    staged.chart = createChart(chartSpec).release();
    staged.scene.addItem(staged.chart);
    staged.chart->setGeometry(QRectF(QPointF(0, 0), size));
    staged.scene.setSceneRect(QRectF(QPointF(0, 0), size));
    // The chart lays itself out from posted layout requests; without a running event loop
    // they have to be delivered before the scene is drawn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

QColor chartColor(std::string_view name) {
    const std::string text = alltrim(name);
    if (text.empty()) {
        return {};
    }
    // Digits alone mean a colour number with red in the lowest byte: 255 is pure red, 16711680
    // (0xFF0000) pure blue, and 32896 (0x8080) gives red 128 and green 128. Numbers above
    // 0xFFFFFF, or too long for the conversion, give an invalid colour instead of being cut to 24
    // bits.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        bool ok = false;
        const qulonglong n = qtText(text).toULongLong(&ok);
        if (!ok || n > 0xFFFFFF) {
            return {};
        }
        return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                      static_cast<int>((n >> 16) & 0xFF));
    }
    return QColor::fromString(qtText(text));
}

std::unique_ptr<QChart> createChart(const ChartSpec& chartSpec) {
    auto chart = std::make_unique<QChart>();
    // Image and print draw the chart once, right after it is built, so an animation would be
    // caught at its start instead of its end.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(titleText(chartSpec));
    // The title is scaled from the theme's own font, so a 10 point title becomes 12 point and
    // bold.
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    chart->setTitleFont(unshaped(titleFont));
    chart->legend()->setFont(unshaped(chart->legend()->font()));
    if (chartSpec.kind == ChartKind::Pie) {
        addPie(*chart, chartSpec);
    } else {
        addBars(*chart, chartSpec);
    }
    return chart;
}

// `size` must not be empty, as the image would then be null and nothing could be painted on it;
// writeChartPng() checks this before it calls.
QImage renderChart(const ChartSpec& chartSpec, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    StagedChart staged;
    stage(staged, chartSpec, QSizeF(size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    staged.scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), staged.scene.sceneRect());
    // The painter has to finish before the image is handed back, because an image must not be
    // moved away under an active painter.
    painter.end();
    return image;
}

bool writeChartPng(const ChartSpec& chartSpec, const std::string& path, QSize size,
                   std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "no image file name given";
        return false;
    }
    if (size.isEmpty()) {
        error = "the image has no size";
        return false;
    }
    // The PNG is encoded in memory first, so a failed encoding ends here before a file has been
    // started.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!renderChart(chartSpec, size).save(&buffer, "PNG")) {
        error = "the chart could not be encoded as PNG";
        return false;
    }
    // AtomicFile reports trouble by exception, and the caller expects false and a text, so the two
    // are translated here. The bytes count as written after commit().
    try {
        AtomicFile file{std::filesystem::path(path)};
        file.write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        file.commit();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool printChart(const ChartSpec& chartSpec, QPrinter& printer, std::string& error) {
    error.clear();
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = "the printer " + stdText(printer.printerName()) + " refused the job";
        return false;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double perMm = printer.resolution() / 25.4;
    // The offset from the paper's corner to the printable area's corner, in device units.
    // Subtracting it turns a place on the paper into a painter place: at 600 dpi, 25.4 mm is 600
    // units, and with an unprintable edge of 100 units the painter draws at 500.
    const QPointF corner = printer.pageRect(QPrinter::DevicePixel).topLeft() - paper.topLeft();
    const double margin = 15.0 * perMm;
    double below = margin;
    for (const ChartPageText& t : chartSpec.pageTexts) {
        QFont font(qtText(t.font));
        font.setPointSizeF(t.pointSize);
        font.setBold(t.bold);
        font.setItalic(t.italic);
        font.setUnderline(t.underline);
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(font);
        // Page-text places are measured from the paper's corner; the painter starts at the
        // printable area's.
        const QPointF at = QPointF(t.x / 10.0 * perMm, t.y / 10.0 * perMm) - corner;
        // drawText() takes the baseline, while the place given is the top of the text, so the
        // font's ascent is added. The metrics belong to the font set just above, which is why the
        // font comes first.
        painter.drawText(at + QPointF(0, painter.fontMetrics().ascent()), qtText(t.text));
        // Keeps the lowest text bottom plus 5 mm, whatever order the texts come in; the chart
        // starts there.
        below = std::max(below, at.y() + painter.fontMetrics().height() + 5.0 * perMm);
    }
    const QRectF area(margin - corner.x(), below, paper.width() - 2 * margin,
                      paper.height() - margin - corner.y() - below);
    // Page texts that reach down to the bottom margin leave no area, and the page then carries the
    // texts alone.
    if (area.width() > 0 && area.height() > 0) {
        // Laid out at screen size and scaled onto the page, so fonts keep their proportion
        // to the chart at any printer resolution.
        const double screenScale = 96.0 / printer.resolution();
        StagedChart staged;
        stage(staged, chartSpec, area.size() * screenScale);
        staged.scene.render(&painter, area, staged.scene.sceneRect());
    }
    if (!painter.end()) {
        error = "the printer " + stdText(printer.printerName()) + " refused the job";
        return false;
    }
    return true;
}

ChartDialog::ChartDialog(const ChartSpec& chartSpec, QWidget* parent)
    : QDialog(parent), m_spec(chartSpec) {
    QStringList caption;
    for (const std::string& line : chartSpec.titles) {
        if (!line.empty()) {
            caption << qtText(line);
        }
    }
    setWindowTitle(caption.join(QStringLiteral(" - ")));

    m_view = new QChartView(createChart(chartSpec).release(), this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(640, 480);

    auto* buttons = new QDialogButtonBox(this);
    // The action role neither accepts nor rejects the dialog, so the window stays open after
    // printing.
    m_print = buttons->addButton(tr("&Print"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("printButton"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(m_print, &QPushButton::clicked, this, [this] { printChart(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(800, 600);
}

void ChartDialog::printChart() {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // With print setup the user may choose another printer in the dialog, so a missing default
    // printer matters just in the other branch. Cancelling the dialog ends the call without a
    // message.
    if (m_spec.printSetup) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        QMessageBox::warning(this, windowTitle(), tr("No default printer is set up."));
        return;
    }
    std::string error;
    // The qualified name is needed: inside the class, printChart means the member function, which
    // hides the free one.
    if (!platform::printChart(m_spec, printer, error)) {
        QMessageBox::warning(this, windowTitle(), qtText(error));
    }
}

// Returns when the user has closed the window.
void QtChartViewer::show(const ChartSpec& chart) {
    ChartDialog dialog(chart, m_parent);
    dialog.exec();
}

}  // namespace quorvane::platform

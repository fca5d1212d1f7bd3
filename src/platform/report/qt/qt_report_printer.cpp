/*
 * Laid-out report documents are printed page by page or shown in a preview window that can print
 * them too. Both ways of printing end in printReport(), which chooses and sets up the printer, and
 * then in printDocument(), which draws the pages. The screen and the printer share paintPage() and
 * differ in the scale they pass, in device units per point. In the preview, ReportPreviewDialog
 * owns a copy of the document and ReportPageWidget draws the current page from it; the widget
 * holds the page number and zoom, and the dialog's controls are brought in line with it after each
 * page change. Faults are returned as a PrintOutcome and no message is shown here.
 */
#include "platform/report/qt/qt_report_printer.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/page_painter.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::platform {
namespace {

// Room around the paper in the preview, in screen pixels.
constexpr int kPaperGap = 12;
// How far the shadow is shifted from the paper, in screen pixels. It has to stay below kPaperGap,
// or the shadow would be cut off at the widget's edge.
constexpr int kShadow = 4;

}  // namespace

// Takes the sheet of the first page, or the document's own one when there are no pages.
// printReport() calls this before the printer dialog opens, so the dialog starts from the
// document's paper.
void setUpPrinter(QPrinter& printer, const ReportDocument& document) {
    printer.setPageLayout(pageLayout(
        document.pages.empty() ? document.page : pageSetupOf(document, document.pages.front())));
    printer.setFullPage(true);
    printer.setDocName(qtText(document.title.empty() ? document.layout : document.title));
}

PrintOutcome printDocument(const ReportDocument& document, QPrinter& printer) {
    if (document.pages.empty()) {
        return PrintOutcome::Printed;
    }
    const int count = static_cast<int>(document.pages.size());
    // The printer counts pages from 1 and uses 0 for "no range". With 5 pages, a range of 2 to 9
    // becomes the indexes 1 to 4. Clamping `to` against `from` also keeps one page in a reversed
    // range: 4 to 2 prints page 4.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : count - 1;
    from = std::clamp(from, 0, count - 1);
    to = std::clamp(to, from, count - 1);
    // The page model is measured from the paper's corner, so the painter must start there
    // and not at the printable area's corner.
    printer.setFullPage(true);
    // A printer that makes copies itself gets the pages once. Otherwise the whole range is
    // repeated below, so the copies come out collated.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());

    const Page& start = document.pages[static_cast<size_t>(from)];
    // The range may start at a page with a sheet of its own, and the first sheet has to be set
    // before the painter begins. `sheet` then remembers the setup in force.
    const PageSetup* sheet = &pageSetupOf(document, start);
    if (start.setup) {
        printer.setPageLayout(pageLayout(*sheet));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return PrintOutcome::PrinterFault;
    }
    // Page measures are in points, 72 to the inch: at 600 dpi one point is 8.33 device units.
    const double scale = printer.resolution() / 72.0;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = from; i <= to; ++i) {
            const Page& page = document.pages[static_cast<size_t>(i)];
            // A job of several layouts changes the sheet where its pages do.
            if (const PageSetup& next = pageSetupOf(document, page); &next != sheet) {
                if (!first) {
                    printer.setPageLayout(pageLayout(next));
                }
                sheet = &next;
            }
            if (!first && !printer.newPage()) {
                painter.end();
                return PrintOutcome::PrinterFault;
            }
            first = false;
            paintPage(painter, document, page, scale);
        }
    }
    // A job can still fail while it is closed, so success is reported after the painter has ended
    // and the printer shows no error.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return PrintOutcome::PrinterFault;
    }
    return PrintOutcome::Printed;
}

PrintOutcome printReport(const ReportDocument& document, bool printDialog, QWidget* parent) {
    if (printDialog) {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, document);
        QPrintDialog dialog(&printer, parent);
        // The upper limit is at least 1, which keeps the range valid for a document without pages.
        // The range chosen in the dialog is stored in `printer`, where printDocument() reads it.
        dialog.setMinMax(1, std::max(1, static_cast<int>(document.pages.size())));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted) {
            return PrintOutcome::Cancelled;
        }
        return printDocument(document, printer);
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return PrintOutcome::PrinterFault;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    setUpPrinter(printer, document);
    return printDocument(document, printer);
}

// Keeps a reference to the document, not a copy, so the document must outlive the widget.
ReportPageWidget::ReportPageWidget(const ReportDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("pageView"));
    setAutoFillBackground(false);
}

// An index outside the document goes to the nearest page, and without pages the index stays 0.
void ReportPageWidget::setPage(int index) {
    const int last = std::max(0, static_cast<int>(m_document.pages.size()) - 1);
    m_page = std::clamp(index, 0, last);
    // The pages of a job may change the sheet.
    updateGeometry();
    resize(sizeHint());
    update();
}

// Limited to 10 to 800 percent. The widget resizes itself because the scroll area around it goes
// by the widget's own size.
void ReportPageWidget::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

// On a 96 dpi screen zoom 1.0 gives 1.33 pixels per point, and zoom 1.5 gives 2.
double ReportPageWidget::scale() const {
    return m_zoom * logicalDpiX() / 72.0;
}

const PageSetup& ReportPageWidget::sheet() const {
    return m_document.pages.empty()
               ? m_document.page
               : pageSetupOf(m_document, m_document.pages[static_cast<size_t>(m_page)]);
}

// The paper rounded up to whole pixels plus the gap on both sides: a sheet 595 points wide at 96
// dpi and zoom 1.0 is 793.33 pixels, so 794 + 24 = 818.
QSize ReportPageWidget::sizeHint() const {
    const double s = scale();
    return QSize(static_cast<int>(std::ceil(sheet().width() * s)) + 2 * kPaperGap,
                 static_cast<int>(std::ceil(sheet().height() * s)) + 2 * kPaperGap);
}

void ReportPageWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const double s = scale();
    const QRectF paper(kPaperGap, kPaperGap, sheet().width() * s, sheet().height() * s);
    // The shadow is drawn first and the paper over it, which leaves a strip at the right and
    // bottom edges. A document without pages stops after this and shows as a blank sheet.
    painter.fillRect(paper.translated(kShadow, kShadow), Qt::gray);
    painter.fillRect(paper, Qt::white);
    if (m_document.pages.empty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Whatever a layout places beyond the sheet's edge is cut off, as it would be on real paper,
    // instead of running over the background.
    painter.setClipRect(paper);
    paintPage(painter, m_document, m_document.pages[static_cast<size_t>(m_page)], s,
              paper.topLeft());
}

ReportPreviewDialog::ReportPreviewDialog(const ReportDocument& document, bool printDialog,
                                         QWidget* parent)
    : QDialog(parent), m_document(document), m_printDialog(printDialog) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(qtText(m_document.title.empty() ? m_document.layout : m_document.title));

    auto toolButton = [this](const char* name, const QString& text, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(tip);
        return button;
    };
    m_first = toolButton("firstPageButton", QStringLiteral("|<"), tr("First page"));
    m_previous = toolButton("previousPageButton", QStringLiteral("<"), tr("Previous page"));
    m_next = toolButton("nextPageButton", QStringLiteral(">"), tr("Next page"));
    m_last = toolButton("lastPageButton", QStringLiteral(">|"), tr("Last page"));

    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setRange(1, std::max(1, pageCount()));
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCountLabel"));

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int zoom : kZooms) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    }
    // Matches the page widget's initial zoom of 1.0. The box is not connected yet, so choosing the
    // entry calls nothing.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(100));

    m_print = button(this, QStringLiteral("printButton"), tr("&Print"));
    m_print->setEnabled(pageCount() > 0);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));

    // Bound to the dialog's own copy, not to the constructor's argument, which may be gone while
    // the window is still open.
    m_pageWidget = new ReportPageWidget(m_document);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageWidget);
    m_pageWidget->resize(m_pageWidget->sizeHint());

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCount);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(m_print);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // The connections come after the controls have been filled: the slots use m_pageWidget, which
    // does not exist while the page box gets its range.
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt() / 100.0); });
    connect(m_print, &QPushButton::clicked, this, [this] { (void)print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(900, 1000);
    refresh();
}

int ReportPreviewDialog::currentPage() const {
    return m_pageWidget->page();
}

// Callers may pass an index one past either end, as the keys do on the first and last page,
// because setPage() clamps it. refresh() then reads back the page really shown.
void ReportPreviewDialog::showPage(int index) {
    m_pageWidget->setPage(index);
    m_scroll->verticalScrollBar()->setValue(0);
    refresh();
}

void ReportPreviewDialog::setZoom(double zoom) {
    m_pageWidget->setZoom(zoom);
    // The zoom is rounded to a whole percent after clamping and looked up in the box. 1.25 selects
    // the entry 125, while 1.1 has no entry and leaves the box at its former choice.
    const int percent = static_cast<int>(std::lround(m_pageWidget->zoom() * 100));
    if (int index = m_zoomBox->findData(percent); index >= 0) {
        const QSignalBlocker blocker(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
}

PrintOutcome ReportPreviewDialog::print() {
    const PrintOutcome outcome = printReport(m_document, m_printDialog, this);
    // After a cancelled printer dialog the window stays open and m_outcome is unchanged, so the
    // user can try again.
    if (outcome == PrintOutcome::Cancelled) {
        return outcome;
    }
    // A fault closes the window too: the caller tells the user, not the preview.
    m_outcome = outcome;
    accept();
    return outcome;
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            showPage(currentPage() + 1);
            return;
        case Qt::Key_PageUp:
            showPage(currentPage() - 1);
            return;
        // Home and End turn pages together with Ctrl; without it they go on to QDialog, like other
        // keys not handled here.
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) {
                showPage(0);
                return;
            }
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                showPage(pageCount() - 1);
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreviewDialog::refresh() {
    const int page = currentPage();
    const int count = pageCount();
    // The controls follow from page and count: a single page disables the four buttons and the
    // page box, and a document without pages does the same and reads "of 0".
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < count);
    m_last->setEnabled(page + 1 < count);
    m_pageBox->setEnabled(count > 1);
    {
        // Without the blocker, setting the number would call showPage() again from inside
        // showPage().
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setValue(page + 1);
    }
    m_pageCount->setText(tr("of %1").arg(count));
}

PrintOutcome QtReportPrinter::preview(const ReportDocument& document, bool printDialog) {
    ReportPreviewDialog dialog(document, printDialog, m_parent);
    dialog.exec();
    // Closing the window without printing leaves the outcome at its initial Cancelled.
    return dialog.outcome();
}

PrintOutcome QtReportPrinter::print(const ReportDocument& document, bool printDialog) {
    return printReport(document, printDialog, m_parent);
}

}  // namespace quorvane::platform

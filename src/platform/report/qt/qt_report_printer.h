#pragma once

#include <QDialog>
#include <QWidget>

#include "platform/report/report_page.h"
#include "platform/report/report_printer.h"

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace quorvane::platform {

/// Gives a printer the document's paper size and orientation (no margins: the page model
/// places everything from the paper's corner) and its job name.
void setUpPrinter(QPrinter& printer, const ReportDocument& document);

/// Draws the document's pages onto a printer set up by the caller, within the page range
/// the printer holds (every page when it holds none), as many copies as asked where the
/// printer cannot make them itself. PrinterFault when the printer refuses the job.
[[nodiscard]] PrintOutcome printDocument(const ReportDocument& document, QPrinter& printer);

/// Prints a document: after the printer dialog when `printDialog` (Cancelled when it is
/// cancelled), else on the default printer (PrinterFault when there is none). Shows no
/// message: the report service tells the user about a fault.
[[nodiscard]] PrintOutcome printReport(const ReportDocument& document, bool printDialog,
                                       QWidget* parent = nullptr);

/// One page of a document drawn as paper at a zoom (1.0 is the paper's real size on screen).
class ReportPageWidget : public QWidget {
public:
    explicit ReportPageWidget(const ReportDocument& document, QWidget* parent = nullptr);

    /// 0-based; clamped to the document's pages.
    void setPage(int index);
    int page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    /// Device units per point at the current zoom.
    double scale() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The sheet of the page shown.
    const PageSetup& sheet() const;

    const ReportDocument& m_document;
    int m_page = 0;
    double m_zoom = 1.0;
};

/// The preview window: the pages of a document, page navigation, zoom, and a Print button
/// that prints (after the printer dialog when asked for) and closes the window.
class ReportPreviewDialog : public QDialog {
public:
    /// The zoom choices, in percent; the window opens at 100.
    static constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300};

    ReportPreviewDialog(const ReportDocument& document, bool printDialog,
                        QWidget* parent = nullptr);

    int pageCount() const { return static_cast<int>(m_document.pages.size()); }
    /// 0-based.
    int currentPage() const;
    void showPage(int index);
    /// 1.0 is 100 %.
    void setZoom(double zoom);
    ReportPageWidget* pageWidget() const { return m_pageWidget; }
    /// Prints as the Print button does; the window closes unless the printer dialog was
    /// cancelled.
    PrintOutcome print();
    /// Cancelled until the document was printed from the window, or its print failed.
    PrintOutcome outcome() const { return m_outcome; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    ReportDocument m_document;
    bool m_printDialog;
    PrintOutcome m_outcome = PrintOutcome::Cancelled;
    ReportPageWidget* m_pageWidget = nullptr;
    QScrollArea* m_scroll = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_print = nullptr;
};

/// The screen side of reports: the preview window and the printers of the desktop.
class QtReportPrinter : public ReportPrinter {
public:
    explicit QtReportPrinter(QWidget* parent = nullptr) : m_parent(parent) {}

    PrintOutcome preview(const ReportDocument& document, bool printDialog) override;
    PrintOutcome print(const ReportDocument& document, bool printDialog) override;

private:
    QWidget* m_parent;
};

}  // namespace quorvane::platform

/*
 * Sends a three-page document through the preview dialog and through printing to PDF, then checks
 * widget state, grabbed images and what the poppler tools read back. Each page carries its own
 * heading and amount, so the output tells which pages were drawn. The fixture holds the
 * QApplication that widgets and printing need, and its print helper applies the document's setup
 * and the page range before it prints. Dialog and widget pages are counted from 0, while page
 * numbers shown to the user or given to the printer start at 1.
 */
#include "platform/report/qt/qt_report_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "platform/report/pdf_writer.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

// Page 2, for example, reads "Heading of page 2" and 200.00. Positions and sizes are in points
// from the top left corner of the paper.
ReportDocument threePages(PaperSize paper = PaperSize::Letter,
                          Orientation orientation = Orientation::Portrait) {
    ReportDocument document;
    document.layout = "dailyrep";
    document.title = "Daily Sales (MOP) Report";
    document.page.paper = paper;
    document.page.orientation = orientation;
    // A text names its font by the index in this list, so the order matters: the heading takes
    // entry 1, the 14 pt font that the placement test counts on.
    document.fonts = {FontSpec{}, FontSpec{"DejaVu Sans", 14.0, true}};
    for (int n = 1; n <= 3; ++n) {
        Page page;
        page.number = n;
        TextItem heading;
        heading.x = 72;
        heading.y = 100;
        heading.width = 300;
        heading.height = 20;
        heading.text = "Heading of page " + std::to_string(n);
        heading.font = 1;
        heading.band = BandKind::PageHeader;
        page.texts.push_back(heading);
        TextItem amount;
        amount.x = 300;
        amount.y = 200;
        amount.width = 100;
        amount.height = 12;
        amount.alignment = Alignment::Right;
        amount.text = std::to_string(n * 100) + ".00";
        page.texts.push_back(amount);
        page.lines.push_back({36, 130, 576, 130, 1.0, BandKind::ColumnHeader});
        document.pages.push_back(page);
    }
    return document;
}

// Yields an empty string when the tool gives no result, so a failed extraction shows up as text
// that is not found.
std::string pdfText(const fs::path& file) {
    return testing::commandOutput("/usr/bin/pdftotext -layout " +
                                  testing::shellQuoted(file.string()) + " -")
        .value_or(std::string());
}

std::string pdfInfo(const fs::path& file) {
    return testing::commandOutput("/usr/bin/pdfinfo " + testing::shellQuoted(file.string()))
        .value_or(std::string());
}

// Goes by grey level and not by one exact colour, because smoothed text is drawn in many shades.
// Values below 80 of 255 catch the strokes and leave out the white paper.
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
        }
    }
    return n;
}

class QtReportPrinterTest : public ::testing::Test {
protected:
    void printToPdf(const ReportDocument& document, const fs::path& file, int from = 0,
                    int to = 0) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        setUpPrinter(printer, document);
        // Qt takes a range of 0 to 0 as no range at all, so the default arguments print the whole
        // document.
        printer.setFromTo(from, to);
        EXPECT_EQ(printDocument(document, printer), PrintOutcome::Printed);
    }

    // QApplication refers to argc and argv for as long as it lives, so they have to come before
    // m_app in this list.
    int m_argc = 1;
    char m_name[24] = "qt_report_printer_test";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_app{m_argc, m_argv};
    testing::TempDir m_dir;
};

TEST_F(QtReportPrinterTest, PreviewShowsEveryPageAndNavigates) {
    ReportPreviewDialog dialog(threePages(), false);
    EXPECT_EQ(dialog.pageCount(), 3);
    EXPECT_EQ(dialog.currentPage(), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Daily Sales (MOP) Report");
    auto* count = dialog.findChild<QLabel*>("pageCountLabel");
    auto* pageBox = dialog.findChild<QSpinBox*>("pageBox");
    auto* next = dialog.findChild<QToolButton*>("nextPageButton");
    auto* previous = dialog.findChild<QToolButton*>("previousPageButton");
    auto* last = dialog.findChild<QToolButton*>("lastPageButton");
    // The checks on the widgets stop the test on null, because the pointers are used below.
    ASSERT_NE(count, nullptr);
    ASSERT_NE(pageBox, nullptr);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(count->text().toStdString(), "of 3");
    EXPECT_FALSE(previous->isEnabled());

    // One step from the first page gives index 1 in the dialog and number 2 in the page box.
    next->click();
    EXPECT_EQ(dialog.currentPage(), 1);
    EXPECT_EQ(pageBox->value(), 2);
    EXPECT_TRUE(previous->isEnabled());
    last->click();
    EXPECT_EQ(dialog.currentPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    // The link works in both directions: a number put into the box also turns the page.
    pageBox->setValue(1);
    EXPECT_EQ(dialog.currentPage(), 0);
    // An index past the end is held at the last page, so 7 gives 2.
    dialog.showPage(7);
    EXPECT_EQ(dialog.currentPage(), 2);
}

TEST_F(QtReportPrinterTest, PageWidgetDrawsThePageShown) {
    ReportPreviewDialog dialog(threePages(), false);
    ReportPageWidget* page = dialog.pageWidget();
    ASSERT_NE(page, nullptr);
    const QImage first = page->grab().toImage();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), page->sizeHint());
    EXPECT_GT(darkPixels(first), 200);

    dialog.showPage(1);
    const QImage second = page->grab().toImage();
    EXPECT_EQ(second.size(), first.size());
    // Both pages have the same sheet and the same item positions, so only redrawn texts can make
    // the images differ.
    EXPECT_NE(second, first);
}

TEST_F(QtReportPrinterTest, ZoomScalesThePaper) {
    ReportPreviewDialog dialog(threePages(), false);
    ReportPageWidget* page = dialog.pageWidget();
    const QSize normal = page->sizeHint();
    dialog.setZoom(2.0);
    const QSize doubled = page->sizeHint();
    // The widget adds a fixed 24 pixels to the paper's width, and zoom leaves them alone. Paper
    // 600 wide would give hints of 624 and 1224, so the 24 comes off before the widths are
    // compared.
    EXPECT_NEAR(doubled.width() - 24, 2 * (normal.width() - 24), 2);
    EXPECT_EQ(page->size(), doubled);
    EXPECT_EQ(dialog.findChild<QComboBox*>("zoomBox")->currentText().toStdString(), "200%");

    dialog.findChild<QComboBox*>("zoomBox")->setCurrentText("50%");
    EXPECT_DOUBLE_EQ(page->zoom(), 0.5);
}

TEST_F(QtReportPrinterTest, EmptyDocumentOffersNoPrint) {
    ReportDocument document = threePages();
    document.pages.clear();
    ReportPreviewDialog dialog(document, true);
    EXPECT_EQ(dialog.pageCount(), 0);
    EXPECT_EQ(dialog.findChild<QLabel*>("pageCountLabel")->text().toStdString(), "of 0");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("printButton")->isEnabled());
    // Grabbing runs the painting with no page to show, which must still give an image.
    EXPECT_FALSE(dialog.pageWidget()->grab().toImage().isNull());
}

TEST_F(QtReportPrinterTest, PrintingToAPdfPrinterWritesEveryPage) {
    const fs::path file = m_dir.path() / "report.pdf";
    printToPdf(threePages(), file);

    const std::string text = pdfText(file);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(text.find("Heading of page " + std::to_string(n)), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(n * 100) + ".00"), std::string::npos) << text;
    }
    const std::string info = pdfInfo(file);
    // pdfinfo pads its labels to a fixed column, so the spaces belong to the match.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // Letter is 8.5 by 11 inches, which at 72 points an inch gives 612 by 792.
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

TEST_F(QtReportPrinterTest, PrintedTextStandsWhereThePageModelPutsIt) {
    const fs::path file = m_dir.path() / "placed.pdf";
    // Only page 1 is printed, so the one word "Heading" in the output is the one measured.
    printToPdf(threePages(), file, 1, 1);
    const std::string box = testing::commandOutput("/usr/bin/pdftotext -bbox " +
                                                   testing::shellQuoted(file.string()) + " -")
                                .value_or(std::string());
    // The match keeps iterators into box, so box has to stay alive and unchanged while m is read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        box, m, std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Heading)re")))
        << box;
    // The heading's box starts 72 pt from the paper's left edge, and its 14 pt text is
    // centred in the 20 pt box from 100 pt down.
    EXPECT_NEAR(std::stod(m[1].str()), 72.0, 1.5);
    EXPECT_NEAR(std::stod(m[2].str()), 101.0, 3.0);
}

TEST_F(QtReportPrinterTest, PageRangeOfThePrinterIsHonoured) {
    const fs::path file = m_dir.path() / "range.pdf";
    printToPdf(threePages(), file, 2, 3);
    const std::string text = pdfText(file);
    // Empty text would pass this check, but the two searches that follow would then fail.
    EXPECT_EQ(text.find("Heading of page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Heading of page 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Heading of page 3"), std::string::npos) << text;
    EXPECT_NE(pdfInfo(file).find("Pages:           2"), std::string::npos);
}

TEST_F(QtReportPrinterTest, LandscapePaperOfTheDocumentIsUsed) {
    const fs::path file = m_dir.path() / "landscape.pdf";
    printToPdf(threePages(PaperSize::A4, Orientation::Landscape), file);
    const std::string info = pdfInfo(file);
    // A4 is 595 by 842 points upright, and landscape swaps the two.
    EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
}

TEST_F(QtReportPrinterTest, PreviewClosedWithoutPrintingIsCancelled) {
    QtReportPrinter printer;
    // preview blocks until its dialog is closed, so the closing is queued beforehand. The timer
    // fires once the dialog's event loop runs; without it the test would wait forever.
    QTimer::singleShot(0, [] {
        if (QWidget* window = QApplication::activeModalWidget(); window != nullptr) {
            window->close();
        }
    });
    EXPECT_EQ(printer.preview(threePages(), true), PrintOutcome::Cancelled);
}

TEST_F(QtReportPrinterTest, NoDefaultPrinterIsAPrinterFault) {
    // The fault can arise only where no default printer is set up. Elsewhere the call below could
    // reach a real device.
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "this machine has a default printer";
    }
    QtReportPrinter printer;
    EXPECT_EQ(printer.print(threePages(), false), PrintOutcome::PrinterFault);
}

// A job of several layouts: its middle page has a sheet of its own.
ReportDocument mixedSheets() {
    ReportDocument document = threePages();
    // The sheet measures 4 by 6 inches, 288 by 432 points. Only the page at index 1 gets it, and
    // the other two keep the document's own paper.
    PageSetup label;
    label.paper = PaperSize::Custom;
    label.customWidth = 288.0;
    label.customHeight = 432.0;
    document.pages[1].setup = label;
    return document;
}

TEST_F(QtReportPrinterTest, PagesOfAJobPrintOnTheirOwnSheets) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    const fs::path printed = m_dir.path() / "printed.pdf";
    printToPdf(mixedSheets(), printed);
    const fs::path written = m_dir.path() / "written.pdf";
    std::string error;
    ASSERT_TRUE(writePdf(mixedSheets(), written.string(), error)) << error;
    // Printing through Qt and writing the PDF directly have to give the same sheets.
    for (const fs::path& file : {printed, written}) {
        SCOPED_TRACE(file.string());
        // The page range makes pdfinfo list a size for each page, where it would otherwise give a
        // single one.
        const std::string info = testing::commandOutput("/usr/bin/pdfinfo -f 1 -l 3 " +
                                                        testing::shellQuoted(file.string()))
                                     .value_or(std::string());
        const std::regex size(R"(Page\s+(\d) size:\s+([\d.]+) x ([\d.]+) pts)");
        std::vector<std::string> sizes;
        for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
             it != std::sregex_iterator(); ++it) {
            // Adding 0.5 before the cast rounds to whole points, so 611.9 counts as 612 and the
            // middle page reads "2:288x432".
            sizes.push_back((*it)[1].str() + ":" +
                            std::to_string(static_cast<int>(std::stod((*it)[2].str()) + 0.5)) +
                            "x" +
                            std::to_string(static_cast<int>(std::stod((*it)[3].str()) + 0.5)));
        }
        EXPECT_EQ(sizes, (std::vector<std::string>{"1:612x792", "2:288x432", "3:612x792"})) << info;
        EXPECT_NE(pdfText(file).find("Heading of page 3"), std::string::npos);
    }

    ReportPageWidget widget(mixedSheets());
    const QSize letter = widget.sizeHint();
    widget.setPage(1);
    EXPECT_LT(widget.sizeHint().width(), letter.width()) << "the preview shows the page's sheet";
    // Going on to the last page must bring the first size back, so the hint has to follow the page
    // shown.
    widget.setPage(2);
    EXPECT_EQ(widget.sizeHint(), letter);
}

}  // namespace
}  // namespace quorvane::platform

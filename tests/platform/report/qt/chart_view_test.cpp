/*
 * Draws small fixed charts to PNG files, to an image, in a dialog and on a PDF page, and judges
 * the result from its pixels or from the text read back. The chart colours act as markers: the
 * pixel helpers look for them to find bars and slices. Each chart test gets its own QApplication,
 * which Qt needs for widgets and fonts, and a temporary folder. The colour parsing suite at the
 * end runs without either.
 */
#include "platform/report/qt/chart_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QPrinter>
#include <QPushButton>

#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

// QImage::pixel returns the alpha byte too, so the leading FF is needed for an opaque pixel to
// match. The comparison is exact: a blended edge pixel counts for no colour.
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kNavy = 0xFF000080;

ChartSpec barChart() {
    ChartSpec chartSpec;
    chartSpec.kind = ChartKind::Bar;
    chartSpec.titles = {"Acme Mail Order", "Daily Sales (MOP) Report",
                        "From 01/01/2024 To 01/31/2024"};
    chartSpec.leftAxisTitle = "Sales (in $)";
    chartSpec.bottomAxisTitle = "Payment Method";
    chartSpec.categories = {"Cash", "Check", "Affiliates"};
    // The values stand as 1:2:3, so bar heights can be compared with each other without knowing
    // the axis scale. The colours per value are empty, and the bars are expected in the series
    // colour.
    chartSpec.series = {{"", "Teal", {Decimal(100), Decimal(200), Decimal(300)}, {"", "", ""}}};
    chartSpec.pageTexts = {{"Acme Mail Order", 200, 200, "Arial", 12, true},
                           {"Printed for the sales office", 200, 300, "Arial", 12, true}};
    chartSpec.printSetup = true;
    return chartSpec;
}

ChartSpec pieChart() {
    ChartSpec chartSpec;
    chartSpec.kind = ChartKind::Pie;
    chartSpec.titles = {"Acme Mail Order", "Sales by Source"};
    chartSpec.categories = {"Catalog", "Web"};
    // Here the colours come per value, and 75 against 25 makes the Navy slice three times the Red
    // one.
    chartSpec.series = {{"", "", {Decimal(25), Decimal(75)}, {"Red", "Navy"}}};
    return chartSpec;
}

int countPixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// The height of each run of columns holding the colour, left to right: one run per bar.
std::vector<int> barHeights(const QImage& image, QRgb colour) {
    std::vector<int> heights;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            column += image.pixel(x, y) == colour ? 1 : 0;
        }
        // A run starts where a coloured column follows an uncoloured one, so bars that touched
        // would merge into one entry. Column counts of 0, 5, 7, 0, 4 give the heights 7 and 4.
        if (column > 0 && !inBar) {
            heights.push_back(0);
        }
        inBar = column > 0;
        if (inBar) {
            heights.back() = std::max(heights.back(), column);
        }
    }
    return heights;
}

// The closing dash sends the text to standard output. Without a result from the command this
// returns an empty string, and the caller's searches then fail.
std::string pdfText(const fs::path& file) {
    return testing::commandOutput("/usr/bin/pdftotext -layout " +
                                  testing::shellQuoted(file.string()) + " -")
        .value_or(std::string());
}

class ChartViewTest : public ::testing::Test {
protected:
    // QApplication keeps a reference to argc and goes on using argv, so these members are declared
    // before m_app and destroyed after it.
    int m_argc = 1;
    char m_name[16] = "chart_view_test";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_app{m_argc, m_argv};
    testing::TempDir m_dir;
};

TEST_F(ChartViewTest, BarChartPngShowsBarsInProportion) {
    const fs::path file = m_dir.path() / "bars.png";
    std::string error;
    ASSERT_TRUE(writeChartPng(barChart(), file.string(), QSize(800, 600), error)) << error;

    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    const std::vector<int> heights = barHeights(image, kTeal);
    ASSERT_EQ(heights.size(), 3u);
    // On a bar of more than 30 pixels, an error of one pixel is about three percent, well inside
    // the ten percent allowed below.
    EXPECT_GT(heights[0], 30);
    EXPECT_NEAR(static_cast<double>(heights[1]) / heights[0], 2.0, 0.2);
    EXPECT_NEAR(static_cast<double>(heights[2]) / heights[0], 3.0, 0.3);
}

TEST_F(ChartViewTest, PieChartPngGivesEachSliceItsShare) {
    const fs::path file = m_dir.path() / "pie.png";
    std::string error;
    ASSERT_TRUE(writeChartPng(pieChart(), file.string(), QSize(640, 480), error)) << error;

    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 480));
    const int red = countPixels(image, kRed);
    const int navy = countPixels(image, kNavy);
    EXPECT_GT(red, 2000);
    EXPECT_NEAR(static_cast<double>(navy) / red, 3.0, 0.3);
}

TEST_F(ChartViewTest, RepeatedLabelsKeepTheirOwnBars) {
    ChartSpec chartSpec = barChart();
    // Bars keyed by their label would fall together here and leave fewer than three.
    chartSpec.categories = {"Visa", "Visa", "Cash"};
    const std::vector<int> heights = barHeights(renderChart(chartSpec, QSize(800, 600)), kTeal);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
}

TEST_F(ChartViewTest, PngIntoAMissingFolderFails) {
    std::string error;
    EXPECT_FALSE(writeChartPng(barChart(), (m_dir.path() / "none" / "bars.png").string(),
                               QSize(800, 600), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(m_dir.path() / "none"));
}

TEST_F(ChartViewTest, DialogShowsTheChartAndCanBeGrabbed) {
    ChartDialog dialog(barChart());
    dialog.resize(800, 600);
    EXPECT_EQ(dialog.windowTitle().toStdString(),
              "Acme Mail Order - Daily Sales (MOP) Report - From 01/01/2024 To 01/31/2024");
    // findChild goes by object name and returns null when none matches, so the dialog has to keep
    // these names.
    ASSERT_NE(dialog.findChild<QChartView*>("chartView"), nullptr);
    EXPECT_NE(dialog.findChild<QPushButton*>("printButton"), nullptr);
    EXPECT_NE(dialog.findChild<QPushButton*>("closeButton"), nullptr);
    dialog.show();
    // Part of the layout and painting waits in the event queue after show, so it is run before the
    // view is grabbed.
    QApplication::processEvents();
    const QImage image = dialog.chartView()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(countPixels(image, kTeal), 1000);
}

TEST_F(ChartViewTest, PrintedPageCarriesThePageTextsAndTheChart) {
    const fs::path file = m_dir.path() / "chart.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    std::string error;
    ASSERT_TRUE(printChart(barChart(), printer, error)) << error;

    const std::string text = pdfText(file);
    // This sentence stands only in the page texts, so finding it proves they were printed. The
    // three searches after it need the chart's words to reach the PDF as text; a chart printed as
    // a bitmap would leave nothing to find.
    EXPECT_NE(text.find("Printed for the sales office"), std::string::npos) << text;
    EXPECT_NE(text.find("Daily Sales (MOP) Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Payment Method"), std::string::npos) << text;
    EXPECT_NE(text.find("Affiliates"), std::string::npos) << text;
}

// The colour is compared only when valid is true, so refused cases carry 0. The name becomes part
// of the test name, where GoogleTest accepts only letters, digits and underscores.
struct ColourCase {
    const char* name;
    const char* text;
    bool valid;
    QRgb rgb;
};

class ChartColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ChartColorTest, ReadsTheColoursOfTheChartTables) {
    const QColor colour = chartColor(GetParam().text);
    EXPECT_EQ(colour.isValid(), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(colour.rgb(), GetParam().rgb);
    }
}

// A decimal number holds red in its lowest byte: 16711680 is 0xFF0000, whose top byte is blue, so
// the result is pure blue. The largest 24-bit number is 16777215, hence 16777216 is refused. Case
// and a trailing space make no difference to a name.
INSTANTIATE_TEST_SUITE_P(Colours, ChartColorTest,
                         ::testing::Values(ColourCase{"Teal", "Teal", true, 0xFF008080},
                                           ColourCase{"LowerCaseNavy", "navy", true, 0xFF000080},
                                           ColourCase{"Aqua", "Aqua ", true, 0xFF00FFFF},
                                           ColourCase{"Maroon", "Maroon", true, 0xFF800000},
                                           ColourCase{"Hex", "#FF8000", true, 0xFFFF8000},
                                           ColourCase{"ColourNumberIsBlueFirst", "16711680", true,
                                                      0xFF0000FF},
                                           ColourCase{"Empty", "", false, 0},
                                           ColourCase{"Unknown", "Chartreusy", false, 0},
                                           ColourCase{"NumberTooLarge", "16777216", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::platform

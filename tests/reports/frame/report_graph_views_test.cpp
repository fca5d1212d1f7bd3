/*
 * Drives one report screen from live orders to a PNG on disk. MopGraph fills a work table and
 * returns a run that names it along with a graph declaration; graph() then opens the chart type
 * chooser, which the test answers with a bar graph. The chart ends up in PngChartViewer, whose
 * file the test reads back. The viewer and the chooser's answer must both be in place before
 * graph() is called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QSize>

#include "core/session.h"
#include "platform/report/chart_data.h"
#include "platform/report/qt/chart_view.h"
#include "platform/store/connection.h"
#include "platform/store/store.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_frame.h"
#include "reports/frame/report_graph.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/sales_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;

/// The chart viewer of this test: writes each chart it is shown as a PNG.
class PngChartViewer : public platform::ChartViewer {
public:
    explicit PngChartViewer(std::string path) : m_path(std::move(path)) {}
    void show(const platform::ChartSpec& chart) override {
        std::string error;
        written = platform::writeChartPng(chart, m_path, QSize(800, 600), error);
        EXPECT_TRUE(written) << error;
    }
    // Starts false, so a graph() that never reaches show() fails the test as well.
    bool written = false;

private:
    std::string m_path;
};

/// The live orders of March by method of payment, as a bar graph.
class MopGraph : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "test_mop_graph";
    std::string_view formName() const override { return kFormName; }
    explicit MopGraph(core::Session& session)
        : ReportScreen(session, {.opening = core::ReportRange::MonthToDate}) {}

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output) override {
        reports::frame::ReportDeclaration declaration;
        declaration.workTable = "tmpords";
        declaration.archive = reports::frame::ArchiveVisit::None;
        declaration.select = [](const reports::frame::SelectionSource& source) {
            reports::frame::SqlConditions where;
            reports::frame::addLiveOrderTest(where, "o");
            reports::frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
            // The names in columns pair up by position with the expressions in select. The
            // condition text and its parameters come from the same object, so every condition has
            // to be added before this point.
            return reports::frame::Selection{.columns = {"ordernum", "mop", "odr_total"},
                                             .select = "o.ordernum, o.mop, o.odr_total",
                                             .from = "FROM " + source.orders + " o" + where.where(),
                                             .params = where.params(),
                                             .order = "o.ordernum"};
        };
        (void)fillWorkTable(declaration);
        reports::frame::ReportRun run;
        run.rowsAlias = "tmpords";
        run.graph = reports::frame::GraphDeclaration{.stem = "MOP",
                                                     .title = "Daily Sales (MOP) Report",
                                                     .bottomAxisTitle = "Payment Method",
                                                     .key = "mop",
                                                     .label = "mop",
                                                     .amount = "odr_total"};
        return run;
    }
};

class ReportGraphViewsTest : public QtTestApplication, public SalesReportTest {};

TEST_P(ReportGraphViewsTest, TheChartViewDrawsTheGraphTables) {
    core::Session& s = open();
    const std::string png = (std::filesystem::path(s.dataSet.tempdir) / "mop_graph.png").string();
    PngChartViewer viewer(png);
    // The context is given the address of a local, so the viewer must stay alive while graph()
    // runs.
    s.context().setCharts(&viewer);
    MopGraph report(s);
    screens().expectForm<reports::frame::Chartype>(
        [](reports::frame::Chartype& chooser) { chooser.barGraph(); });
    report.graph();
    // Stops here on failure, since file_size below throws when the file does not exist.
    ASSERT_TRUE(viewer.written);
    std::ifstream in(png, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    // A PNG file starts with one non-ASCII byte followed by the letters PNG, hence the offset of
    // 1. The buffer is zeroed, so a short read fails the comparison instead of comparing stray
    // bytes.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 2000u);
    // Optional: the variable holds a path that receives a copy of the image. Overwriting lets
    // repeated runs share that path, and the last one remains.
    if (const char* keep = std::getenv("QUORVANE_KEEP_PNG")) {
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ReportGraphViewsTest);

}  // namespace
}  // namespace quorvane::testing

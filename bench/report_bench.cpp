// A grouped report of 100,000 rows to PDF through the report engine (reading the work
// table, laying out the pages, drawing them with the page painter) against drawing the same
// text lines with a bare QPainter on a QPdfWriter. The bare side is handed the finished
// strings and positions, so the ratio shows what the engine and the page painter cost on top
// of Qt's own PDF output. Nothing here asserts a time; the summary shows the ratio and goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <QGuiApplication>

#include "bare_pdf.h"

#include "platform/report/pdf_writer.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

using namespace quorvane;

namespace {

// The fill divides this by 4 for the regions and by 25 more for the sources, giving 25,000 rows a
// region and 1,000 a source. Keep it a multiple of 100: with 100,001 rows the last row would get
// region index 4, past the end of kRegions, and below 100 the source divisor becomes zero.
constexpr int kRows = 100'000;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::shared_ptr<const platform::TableSchema> salesSchema() {
    return std::make_shared<const platform::TableSchema>(
        platform::TableDef{"tmpsales",
                           platform::DatabaseKind::Work,
                           {{"region", 'C', 10, 0},
                            {"source", 'C', 8, 0},
                            {"ordernum", 'N', 8, 0},
                            {"custname", 'C', 24, 0},
                            {"odate", 'D', 8, 0},
                            {"qty", 'N', 6, 0},
                            {"amount", 'N', 10, 2}},
                           {}});
}

// Region is the outer group and source the inner one. The constructor appends the rows region by
// region and, within a region, source by source, so the rows of one group lie next to each other
// in the table.
platform::ReportLayout salesLayout() {
    platform::ReportLayout layout;
    layout.name = "salesbyregion";
    layout.title = {{"Sales by Region", {}, platform::Alignment::Center}};
    layout.pageHeader = {{"{company}   From {begdate} To {enddate}"}};
    platform::ValueFormat money;
    money.thousands = true;
    layout.columns = {
        {"", "Order #", "ordernum", {}, 60.0},
        {"", "Customer", "custname", {}, 150.0},
        {"", "Date", "odate", {}, 70.0},
        {"", "Qty", "qty", {}, 50.0},
        {"", "Amount", "amount", {}, 90.0, {}, money},
    };
    platform::GroupLevel region;
    region.field = "region";
    region.caption = "Region:";
    region.totals = {{"amount"}, {"ordernum", platform::Aggregate::Count}};
    platform::GroupLevel source;
    source.field = "source";
    source.caption = "Source:";
    // The distinct count has real repeats to find: a source holds 1,000 consecutive rows and the
    // names cycle every 997, so it sees 997 customers, three of them twice.
    source.totals = {{"amount"}, {"qty"}, {"custname", platform::Aggregate::DistinctCount}};
    layout.groups = {region, source};
    layout.totals = {{"amount"}, {"ordernum", platform::Aggregate::Count}};
    return layout;
}

/// A store on a temporary folder with the report's work table filled.
class ReportBench {
public:
    ReportBench() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "report_bench.XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs a writable string, and
        // the folder's name can be read from pattern only after the call.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        m_folder = pattern;
        platform::StoreConfig config;
        config.home = m_folder / "home";
        config.workstation = m_folder / "ws";
        config.sqliteSynchronous = 1;
        m_store = std::make_unique<platform::Store>(m_registry, config);
        m_sales = platform::WorkTable::create(m_store->work(), salesSchema());
        static constexpr const char* kRegions[] = {"EAST", "NORTH", "SOUTH", "WEST"};
        platform::Transaction transaction(m_store->connection());
        // One record serves all the rows. Every field of the schema is set on each pass, so
        // nothing carries over from the row before.
        platform::Record r(m_sales->schema());
        for (int i = 0; i < kRows; ++i) {
            // Row 30,000 gives region 30,000 / 25,000 = 1 (NORTH) and source 5,000 / 1,000 = 5,
            // which is stored as "N05".
            int region = i / (kRows / 4);
            int source = (i % (kRows / 4)) / (kRows / 4 / 25);
            r.set("region", platform::Value(kRegions[region]));
            r.set("source", platform::Value(fmt::format("{}{:02d}", kRegions[region][0], source)));
            r.set("ordernum", platform::Value(int64_t{1'000'000} + i));
            r.set("custname", platform::Value(fmt::format("Customer {}", i % 997)));
            // 2024 has 366 days, so the dates run from January 1 to December 31 and stay inside
            // the range printed in the page header.
            r.set("odate", platform::Value(platform::Date(2024, 1, 1).addDays(i % 366)));
            r.set("qty", platform::Value(int64_t{i % 9 + 1}));
            // 7919 shares no factor with 250,000, so the remainders differ for all 100,000 rows.
            // The arithmetic has to be 64-bit: the largest remainder times 10,000 can come close
            // to 2.5 billion, more than a 32-bit int holds.
            r.set("amount", platform::Value(platform::Decimal::fromRaw(
                                (int64_t{i} * 7919 % 250'000) * 10'000)));
            m_sales->append(r);
        }
        transaction.commit();
    }
    // The table goes before the store it was created on, and the store before the folder that
    // holds its files. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~ReportBench() {
        m_sales.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ReportBench(const ReportBench&) = delete;
    ReportBench& operator=(const ReportBench&) = delete;

    platform::Table& sales() { return *m_sales; }
    std::filesystem::path file(const char* name) const { return m_folder / name; }

    // The benchmarks leave their figures here for main's summary. A time still at zero means that
    // side has not finished a run.
    double engineSeconds = 0.0;
    double layoutSeconds = 0.0;
    double bareSeconds = 0.0;
    size_t pages = 0;
    size_t texts = 0;
    platform::ReportDocument document;  // the engine's last output, for the bare side

private:
    std::filesystem::path m_folder;
    // Declared before m_store, which is constructed with it. Members are destroyed in reverse
    // order, so the registry is still there while the store goes away.
    platform::SchemaRegistry m_registry;
    std::unique_ptr<platform::Store> m_store;
    std::unique_ptr<platform::WorkTable> m_sales;
};

// The keys must match the names in braces in the layout's page header.
const platform::ReportValues kValues{{"company", platform::Value("Acme Mail Order")},
                                     {"begdate", platform::Value(platform::Date(2024, 1, 1))},
                                     {"enddate", platform::Value(platform::Date(2024, 12, 31))}};

void benchEngine(benchmark::State& state, ReportBench& bench) {
    const platform::ReportLayout layout = salesLayout();
    for (auto _ : state) {
        auto start = Clock::now();
        bench.document = platform::runReport(layout, &bench.sales(), kValues);
        // Both times count from the same start, so layoutSeconds is a part of engineSeconds, and
        // the difference is the time spent writing the PDF.
        bench.layoutSeconds = secondsSince(start);
        std::string error;
        if (!platform::writePdf(bench.document, bench.file("engine.pdf").string(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bench.engineSeconds = secondsSince(start);
    }
    bench.pages = bench.document.pages.size();
    bench.texts = 0;
    for (const platform::Page& page : bench.document.pages) {
        bench.texts += page.texts.size();
    }
}

// The same strings at the same places, fonts switched as the items need, and nothing else.
void benchBare(benchmark::State& state, ReportBench& bench) {
    // Prepared ahead of the loop, so this work is not charged to the bare side. In
    // bench::barePages the name before the :: is looked up as a namespace, although the parameter
    // is called bench too.
    const bench::BarePages pages = bench::barePages(bench.document);
    for (auto _ : state) {
        auto start = Clock::now();
        if (!bench::drawBarePdf(bench.file("bare.pdf").string(), bench.document, pages)) {
            state.SkipWithError("cannot write bare.pdf");
            return;
        }
        bench.bareSeconds = secondsSince(start);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the arguments it knows. Anything left over ends the program here,
    // before Qt sees the command line.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Qt picks its platform plugin when QGuiApplication is constructed, so the variable has to be
    // set before that. A value already in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);

    std::unique_ptr<ReportBench> bench;
    try {
        bench = std::make_unique<ReportBench>();
    } catch (const std::exception& error) {
        fmt::print(stderr, "report_bench: {}\n", error.what());
        return 1;
    }
    ReportBench& b = *bench;
    // The engine is registered first because the bare side draws the document it leaves behind.
    // The lambdas hold a reference to b, so bench must outlive RunSpecifiedBenchmarks.
    benchmark::RegisterBenchmark("report_to_pdf/engine",
                                 [&b](benchmark::State& state) { benchEngine(state, b); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("report_to_pdf/bare_qpainter",
                                 [&b](benchmark::State& state) { benchBare(state, b); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    // If a filter or an error kept one side from finishing, its time is still zero, and no ratio
    // is printed or divided.
    if (b.engineSeconds > 0.0 && b.bareSeconds > 0.0) {
        fmt::print(
            "report_bench: {} rows, {} pages, {} text items: engine {:.0f} ms (layout {:.0f} ms), "
            "bare QPainter {:.0f} ms, {:.2f}x bare (goal <= 2)\n",
            kRows, b.pages, b.texts, b.engineSeconds * 1e3, b.layoutSeconds * 1e3,
            b.bareSeconds * 1e3, b.engineSeconds / b.bareSeconds);
    }
    // Closes the store and removes the folder while the QGuiApplication still exists.
    bench.reset();
    benchmark::Shutdown();
    return 0;
}

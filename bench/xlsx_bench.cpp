// The spreadsheet writer against bare libxlsxwriter: a 100,000-row work table of ten mixed
// fields copied to .xlsx through writeXlsx, and the same cells written with libxlsxwriter
// calls from values prepared in memory beforehand, in the same constant-memory mode. The
// ratio shows what reading the table and turning values into cells costs. Nothing here
// asserts a time; the summary shows the times, the ratio and the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

using namespace quorvane;

namespace {

// The XlsxBench constructor makes a temporary folder and a store in it, then fill builds every row
// twice from the same values: as a record in the work table and as a RawRow in memory.
// throughWriter exports the table and bare writes the RawRows, each to its own file, and both
// return the seconds they took. The benchmark functions keep those seconds in the bench and pass
// them on as manual times. main prints the ratio only when both sides have a time, then destroys
// the bench, which removes the folder.
constexpr int kRows = 100'000;
constexpr double kGoal = 2.0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The order of the fields matters: bare writes its cells by column number, 0 for CUSTNO to 9 for
// NOTES, under headings taken from this schema. A field moved or added here needs the same change
// there and in fill.
std::shared_ptr<const platform::TableSchema> layout() {
    return std::make_shared<const platform::TableSchema>(
        platform::TableDef{"xlsbench",
                           platform::DatabaseKind::Work,
                           {{"CUSTNO", 'C', 10, 0},
                            {"NAME", 'C', 30, 0},
                            {"CITY", 'C', 20, 0},
                            {"STATE", 'C', 2, 0},
                            {"PRICE", 'N', 10, 2},
                            {"TAX", 'N', 8, 2},
                            {"QTY", 'N', 6, 0},
                            {"ORDERED", 'D', 8, 0},
                            {"ACTIVE", 'L', 1, 0},
                            {"NOTES", 'M', 10, 0}}});
}

/// One row as the bare side writes it: every cell already in its final form.
struct RawRow {
    std::string custno, name, city, state;
    // Converted from Decimal in fill, so the bare side's time holds no conversion.
    double price, tax, qty;
    std::optional<double> ordered;  // Excel serial; none for the empty date
    bool active;
    std::string notes;
};

/// The bench: a fresh folder, a SQLite store with the work table filled, and the same rows
/// prepared for the bare side.
class XlsxBench {
public:
    // The folders have to exist before the store is made, and the store before fill creates the
    // table in it.
    XlsxBench() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvane-xlsx-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, which is why the pattern is
        // a modifiable string and is read again afterwards as the folder's name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        platform::StoreConfig config;
        config.home = m_folder / "home";
        config.workstation = m_folder / "ws";
        std::filesystem::create_directories(config.home);
        std::filesystem::create_directories(config.workstation);
        m_store = std::make_unique<platform::Store>(m_registry, config);
        fill();
    }
    // The table goes before the store it was created in, and the store before the folder that
    // holds its files. remove_all is given an error code so that a failed removal does not throw
    // out of the destructor.
    ~XlsxBench() {
        m_table.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The bench owns its folder; a second copy would remove it under the first.
    XlsxBench(const XlsxBench&) = delete;
    XlsxBench& operator=(const XlsxBench&) = delete;

    // The clock stops before the result is checked and the file size read. A row count other than
    // kRows is treated as a failure, so an incomplete file never yields a time.
    double throughWriter() {
        const auto file = m_folder / "writer.xlsx";
        const auto start = Clock::now();
        const auto result = platform::writeXlsx(*m_table, file);
        const double seconds = secondsSince(start);
        if (!result.ok || result.rows != kRows) {
            throw std::runtime_error("writeXlsx: " + result.error);
        }
        m_writerBytes = std::filesystem::file_size(file);
        return seconds;
    }

    // The time covers the whole life of the workbook, from its creation to its close. Preparing
    // the values is not in it, since fill has done that already.
    double bare() {
        const auto file = m_folder / "bare.xlsx";
        const auto start = Clock::now();
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory and writes it out when a
        // later row begins. Rows therefore have to be written from top to bottom, as the header
        // and the loop below do.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
        if (book == nullptr) {
            throw std::runtime_error("workbook_new_opt failed");
        }
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        // The formats belong to the workbook and are freed with it.
        lxw_format* header = workbook_add_format(book);
        format_set_bold(header);
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "0.00");
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "mm/dd/yyyy");
        const auto& fields = m_table->schema().fields();
        for (size_t c = 0; c < fields.size(); ++c) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), fields[c].name.c_str(),
                                   header);
        }
        // Row 0 holds the headings, so the data starts at row 1.
        lxw_row_t row = 1;
        for (const auto& r : m_raw) {
            worksheet_write_string(sheet, row, 0, r.custno.c_str(), nullptr);
            worksheet_write_string(sheet, row, 1, r.name.c_str(), nullptr);
            worksheet_write_string(sheet, row, 2, r.city.c_str(), nullptr);
            worksheet_write_string(sheet, row, 3, r.state.c_str(), nullptr);
            worksheet_write_number(sheet, row, 4, r.price, money);
            worksheet_write_number(sheet, row, 5, r.tax, money);
            worksheet_write_number(sheet, row, 6, r.qty, nullptr);
            // An empty date writes no cell at all, rather than a zero that would show as a date.
            if (r.ordered) {
                worksheet_write_number(sheet, row, 7, *r.ordered, date);
            }
            worksheet_write_boolean(sheet, row, 8, r.active ? 1 : 0, nullptr);
            // Empty notes leave their cell out as well, which is the case for every fourth row.
            if (!r.notes.empty()) {
                worksheet_write_string(sheet, row, 9, r.notes.c_str(), nullptr);
            }
            ++row;
        }
        // Closing assembles the .xlsx file and frees the workbook, so the clock stops only after
        // it, and book, sheet and the formats must not be used from here on.
        const lxw_error closed = workbook_close(book);
        const double seconds = secondsSince(start);
        if (closed != LXW_NO_ERROR) {
            throw std::runtime_error(std::string("workbook_close: ") + lxw_strerror(closed));
        }
        m_bareBytes = std::filesystem::file_size(file);
        return seconds;
    }

    // Each stays empty until its side has finished without an exception; main relies on that to
    // decide whether there is a ratio to print.
    std::optional<double> writerSeconds;
    std::optional<double> bareSeconds;
    uintmax_t writerBytes() const { return m_writerBytes; }
    uintmax_t bareBytes() const { return m_bareBytes; }

private:
    // Each pass derives a row from i alone, so the data is the same on every run. The table's
    // record and the RawRow are set from the same values, which keeps the two sides comparable.
    void fill() {
        static constexpr const char* kNames[] = {"Anderson", "Baker",  "Carter", "Dalton",
                                                 "Ellison",  "Fuller", "Garcia", "Hansen"};
        static constexpr const char* kStates[] = {"NY", "CA", "TX", "OH", "WA", "FL"};
        const platform::Date base(2020, 1, 1);
        // Excel's date serials count days from this date for dates from March 1900 on. 1 January
        // 2020 becomes 43831.
        const int64_t epoch = platform::Date(1899, 12, 30).dayNumber();
        m_table = platform::WorkTable::create(m_store->work(), layout());
        platform::Record record(m_table->schema());
        m_raw.reserve(kRows);
        // One transaction spans all the appends, so the rows are committed together after the loop
        // instead of one by one.
        platform::Transaction transaction(m_table->database().connection());
        for (int64_t i = 0; i < kRows; ++i) {
            RawRow raw;
            raw.custno = fmt::format("C{:09d}", i);
            // The second name advances once in eight rows, so the 64 pairs come round in turn: row
            // 8 is Anderson, Baker.
            raw.name = std::string(kNames[i % 8]) + ", " + kNames[(i / 8) % 8];
            raw.city = "Springfield " + std::to_string(i % 41);
            raw.state = kStates[i % 6];
            // The first 5,000 rows have negative prices and row 5,000 is zero, so the export meets
            // both signs.
            const auto price = platform::Decimal::fromRaw((i % 100'000 - 5'000) * 10'000);
            const auto tax = platform::Decimal::fromRaw((i % 5'000) * 10'000);
            raw.price = price.toDouble();
            raw.tax = tax.toDouble();
            raw.qty = static_cast<double>(i % 500);
            // Every tenth row has an empty date; row 1 has 2 January 2020, serial 43832.
            const platform::Date ordered = i % 10 == 0 ? platform::Date() : base.addDays(i % 1500);
            if (!ordered.isEmpty()) {
                raw.ordered = static_cast<double>(ordered.dayNumber() - epoch);
            }
            raw.active = i % 3 != 0;
            raw.notes =
                i % 4 == 0 ? "" : fmt::format("Call before delivery, gate code {}", i % 9973);

            // One record serves all rows. Every field is set on each pass, so nothing of the
            // previous row remains in it.
            record.set("CUSTNO", platform::Value(raw.custno));
            record.set("NAME", platform::Value(raw.name));
            record.set("CITY", platform::Value(raw.city));
            record.set("STATE", platform::Value(raw.state));
            record.set("PRICE", platform::Value(price));
            record.set("TAX", platform::Value(tax));
            record.set("QTY", platform::Value(static_cast<int64_t>(i % 500)));
            record.set("ORDERED", platform::Value(ordered));
            record.set("ACTIVE", platform::Value(raw.active));
            record.set("NOTES", platform::Value(raw.notes));
            (void)m_table->append(record);
            // Moved only now, because the record was set from the strings in raw.
            m_raw.push_back(std::move(raw));
        }
        transaction.commit();
    }

    std::filesystem::path m_folder;
    // Declared before the store, which is constructed with it, so it also outlives the store.
    platform::SchemaRegistry m_registry;
    std::unique_ptr<platform::Store> m_store;
    std::unique_ptr<platform::WorkTable> m_table;
    std::vector<RawRow> m_raw;
    uintmax_t m_writerBytes = 0;
    uintmax_t m_bareBytes = 0;
};

// The time measured inside throughWriter is the one reported. On an exception the function returns
// at once, because the counter below reads an optional that may still be empty.
void benchWriter(benchmark::State& state, XlsxBench& bench) {
    for (auto _ : state) {
        try {
            bench.writerSeconds = bench.throughWriter();
            state.SetIterationTime(*bench.writerSeconds);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["rows_per_s"] = kRows / *bench.writerSeconds;
}

void benchBare(benchmark::State& state, XlsxBench& bench) {
    for (auto _ : state) {
        try {
            bench.bareSeconds = bench.bare();
            state.SetIterationTime(*bench.bareSeconds);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    // 100,000 rows in 0.8 s give 125,000 rows a second.
    state.counters["rows_per_s"] = kRows / *bench.bareSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Held by pointer so that it can be destroyed before main ends. The registered lambdas refer
    // to it, so it has to live until the benchmarks have run.
    std::unique_ptr<XlsxBench> bench;
    try {
        bench = std::make_unique<XlsxBench>();
    } catch (const std::exception& error) {
        fmt::print(stderr, "xlsx_bench: {}\n", error.what());
        return 1;
    }
    // One iteration means one export of the full table, and manual time makes the library use the
    // seconds given to SetIterationTime.
    benchmark::RegisterBenchmark("xlsx/writer",
                                 [&](benchmark::State& state) { benchWriter(state, *bench); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("xlsx/bare_libxlsxwriter",
                                 [&](benchmark::State& state) { benchBare(state, *bench); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    // One side may have no time, after an error or when a benchmark filter left it out; then no
    // ratio is printed.
    if (bench->writerSeconds && bench->bareSeconds) {
        // 1.5 s against 1.0 s gives 1.50, within the goal; exactly 2.0 still counts as met. The
        // outcome does not change the exit code.
        const double ratio = *bench->writerSeconds / *bench->bareSeconds;
        fmt::print(
            "\nxlsx_bench: {} rows of 10 fields (SQLite work table)\n"
            "  writer (table to xlsx):        {:8.3f} s  {:>10} bytes\n"
            "  bare libxlsxwriter (in memory): {:7.3f} s  {:>10} bytes\n"
            "  ratio {:.2f} (goal within {:.0f}x): {}\n",
            kRows, *bench->writerSeconds, bench->writerBytes(), *bench->bareSeconds,
            bench->bareBytes(), ratio, kGoal, ratio <= kGoal ? "met" : "NOT met");
    }
    bench.reset();
    benchmark::Shutdown();
    return 0;
}

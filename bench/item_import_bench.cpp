// The reading half of the SKU import: a standard-layout text file of
// QUORVANE_BENCH_IMPORT_ROWS rows (default 100,000) read and checked whole into the rows of
// `sku_import_temp` (readItemFile), against the delimited reader alone taking the same file
// into its fields. Nothing here asserts a time; the counters show rows per second.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "inventory/item_import.h"
#include "inventory/tables.h"
#include "platform/files/delimited_file.h"
#include "platform/store/schema.h"

using namespace quorvane;

namespace {

int64_t rowCount() {
    const char* text = std::getenv("QUORVANE_BENCH_IMPORT_ROWS");
    return text != nullptr ? std::atoll(text) : 100'000;
}

/// The file, written once per run into the temporary folder.
const std::filesystem::path& itemFile() {
    static const std::filesystem::path file = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / "quorvane_item_import_bench.csv";
        std::ofstream out(path, std::ios::binary);
        for (int64_t i = 0; i < rowCount(); ++i) {
            out << fmt::format(
                "\"SKU{:07}\",\"Item number {}\",\"{:012}\",{}.95,{}.10,{},T,\"DEPT{}\",{},"
                "\"BIN{}\",\"Vendor {}\",{},F,F,{}.25,T,\"IT{:07}\"\r\n",
                i, i, i, i % 500, i % 300, i % 1000, i % 20, i % 7, i % 50, i % 90, i % 9000,
                i % 30, i);
        }
        return path;
    }();
    return file;
}

const platform::TableSchema& layout() {
    static const platform::SchemaRegistry registry = [] {
        platform::SchemaRegistry r;
        inventory::registerTables(r);
        return r;
    }();
    return *registry.find("sku_import_temp");
}

void BM_ReadItemFile(benchmark::State& state) {
    const std::filesystem::path& file = itemFile();
    for (auto _ : state) {
        std::vector<inventory::ItemFileRow> rows;
        std::string error;
        if (!inventory::readItemFile(file, {}, layout(), rows, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rowCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawDelimitedRead(benchmark::State& state) {
    const std::filesystem::path& file = itemFile();
    for (auto _ : state) {
        std::vector<platform::DelimitedRecord> records;
        std::string error;
        if (!platform::DelimitedReader::readAll(file, inventory::ItemTextCodec::textFormat(),
                                                records, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rowCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ReadItemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDelimitedRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

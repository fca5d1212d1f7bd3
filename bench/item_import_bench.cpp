// The SKU import on each engine, over a standard-layout text file of
// QUORVANE_BENCH_IMPORT_ROWS rows (default 100,000):
// - reading: the file read and checked whole into the rows of `sku_import_temp`
//   (readItemFile), against the delimited reader alone taking the same file into its fields;
// - new SKUs: the file read and checked and every row written as a new stock record and a
//   new catalog item (writeImportedSkus, the review's Import), against the engine's own C API
//   inserting the same rows into `skumast` and `skus` with prepared INSERTs in one transaction;
// - existing SKUs: a second file of the same SKUs with a new price, cost and description,
//   read, checked and written on those three fields, against prepared UPDATEs of the same
//   values in one transaction.
// Both sides run at the same durability. Nothing here asserts a time; the summary shows the
// figures and their ratio against the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "inventory/item_import.h"
#include "inventory/sku_add_update.h"
#include "inventory/tables.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultRows = 100'000;
constexpr double kGoalRatio = 3.0;
using bench::millisecondsSince;
using bench::Param;
using platform::Engine;
using platform::Value;

int64_t rowCount() {
    static const int64_t rows = bench::countFromEnvironment(
        "item_import_bench", "QUORVANE_BENCH_IMPORT_ROWS", kDefaultRows);
    return rows;
}

/// A standard-layout file of the benchmark's rows, written once per run into the temporary
/// folder; `changed` gives each SKU another price, cost and description.
std::filesystem::path writeItemFile(bool changed) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (changed ? "quorvane_item_update_bench.csv" : "quorvane_item_import_bench.csv");
    std::ofstream out(path, std::ios::binary);
    for (int64_t i = 0; i < rowCount(); ++i) {
        out << fmt::format(
            "\"SKU{:07}\",\"{} number {}\",\"{:012}\",{}.95,{}.10,{},T,\"DEPT{}\",{},"
            "\"BIN{}\",\"Vendor {}\",{},F,F,{}.25,T,\"IT{:07}\"\r\n",
            i, changed ? "Changed" : "Item", i, i, i % 500 + (changed ? 1 : 0),
            i % 300 + (changed ? 2 : 0), i % 1000, i % 20, i % 7, i % 50, i % 90, i % 9000, i % 30,
            i);
    }
    return path;
}

const std::filesystem::path& itemFile() {
    static const std::filesystem::path file = writeItemFile(false);
    return file;
}

const std::filesystem::path& changedItemFile() {
    static const std::filesystem::path file = writeItemFile(true);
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

/// One engine: an empty data set, the figures of both writes on each side.
class ItemImportBench : public bench::BenchDataSet {
public:
    ItemImportBench(Engine engine, std::string postgresUri)
        : BenchDataSet("item_import_bench", "item_import", "items", rowCount(), engine,
                       std::move(postgresUri)) {}
    ~ItemImportBench() override { closeSession(); }

    /// The stored table behind `table`'s rows, deleted ones included.
    std::string stored(const char* table) {
        platform::Database& db = dataSet();
        return db.qualified(db.physicalName(registry().get(table)) +
                            (db.hasDeletedMarks() ? "__all" : ""));
    }

    /// Every column a row of `table` is stored with but its record number, as the store
    /// appends it.
    std::vector<std::string> columns(const char* table) {
        std::vector<std::string> out;
        if (dataSet().hasDeletedMarks()) {
            out.emplace_back("_deleted");
        }
        const platform::TableSchema& schema = registry().get(table);
        for (const platform::FieldDef& field : schema.fields()) {
            out.push_back(field.column());
        }
        for (const platform::CompiledTag& tag : schema.tags()) {
            if (tag.hiddenColumn) {
                out.push_back(tag.column);
            }
        }
        return out;
    }

    void empty() {
        session();
        dataSet().connection().exec("DELETE FROM " + stored("skumast") + "; DELETE FROM " +
                                    stored("skus"));
    }

    /// The file read and checked, then written through the review's import.
    bool import(const std::filesystem::path& file, bool update, inventory::SkuImportCounts& counts,
                std::string& error) {
        session();
        std::vector<inventory::ItemFileRow> read;
        std::shared_ptr<const platform::TableSchema> work =
            session().store().registry().layout("sku_import_temp");
        if (!inventory::readItemFile(file, {}, *work, read, error)) {
            return false;
        }
        std::vector<platform::Record> rows;
        rows.reserve(read.size());
        for (inventory::ItemFileRow& row : read) {
            row.record.set("selected", Value(true));
            rows.push_back(std::move(row.record));
        }
        auto skumast = dataSet().open(registry().get("skumast"), "skumast");
        auto skus = dataSet().open(registry().get("skus"), "skus");
        inventory::SkuImportOptions options;
        options.today = platform::Date(2024, 3, 5);
        options.updateExisting = update;
        options.updateFields = {"unlist", "uncost", "defaultdsc"};
        return inventory::writeImportedSkus(*skumast, *skus, rows, options, counts, error);
    }

    double importNewMs = 0;
    double rawInsertMs = 0;
    double importUpdateMs = 0;
    double rawUpdateMs = 0;
    int64_t added = 0;
    int64_t aliases = 0;
    int64_t updated = 0;
    std::string failure;
};

/// Ours: 100,000 new SKUs read and written, into empty item tables.
void benchImportNew(benchmark::State& state, ItemImportBench& bench) {
    for (auto _ : state) {
        bench.empty();
        inventory::SkuImportCounts counts;
        const auto start = std::chrono::steady_clock::now();
        if (!bench.import(itemFile(), false, counts, bench.failure)) {
            state.SkipWithError(bench.failure.c_str());
            return;
        }
        bench.importNewMs = millisecondsSince(start);
        bench.added = counts.added;
        bench.aliases = counts.aliases;
    }
}

/// Raw: the rows the import stored, taken out (untimed) and inserted again by prepared
/// INSERTs in one transaction, so both sides write the very same rows.
void benchRawInsert(benchmark::State& state, ItemImportBench& bench) {
    for (auto _ : state) {
        std::unique_ptr<bench::RawEngine> raw = bench.raw();
        std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> tables;
        for (const char* table : {"skumast", "skus"}) {
            const std::vector<std::string> columns = bench.columns(table);
            std::string list;
            std::string marks;
            for (const std::string& column : columns) {
                list += (list.empty() ? "" : ", ") + column;
                marks += marks.empty() ? "?" : ", ?";
            }
            tables.emplace_back(table, raw->rows("SELECT " + list + " FROM " + bench.stored(table) +
                                                     " ORDER BY _recno",
                                                 {}));
            raw->prepare(
                table,
                "INSERT INTO " + bench.stored(table) + " (" + list + ") VALUES (" + marks + ")",
                static_cast<int>(columns.size()));
        }
        std::vector<std::vector<std::vector<Param>>> params;
        for (const auto& [table, rows] : tables) {
            std::vector<std::vector<Param>>& p = params.emplace_back();
            p.reserve(rows.size());
            for (const std::vector<std::string>& row : rows) {
                std::vector<Param>& values = p.emplace_back();
                for (const std::string& cell : row) {
                    values.push_back({cell});
                }
            }
        }
        bench.empty();
        const auto start = std::chrono::steady_clock::now();
        raw->begin();
        for (size_t row = 0; row < params[0].size(); ++row) {
            (void)raw->run("skumast", params[0][row]);
            if (row < params[1].size()) {
                (void)raw->run("skus", params[1][row]);
            }
        }
        for (size_t row = params[0].size(); row < params[1].size(); ++row) {
            (void)raw->run("skus", params[1][row]);
        }
        raw->commit();
        bench.rawInsertMs = millisecondsSince(start);
    }
}

/// Ours: the same SKUs again, with the box ticked and three fields chosen.
void benchImportUpdate(benchmark::State& state, ItemImportBench& bench) {
    for (auto _ : state) {
        inventory::SkuImportCounts counts;
        const auto start = std::chrono::steady_clock::now();
        if (!bench.import(changedItemFile(), true, counts, bench.failure)) {
            state.SkipWithError(bench.failure.c_str());
            return;
        }
        bench.importUpdateMs = millisecondsSince(start);
        bench.updated = counts.existing;
    }
}

/// Raw: the same three fields and the update stamp, by SKU, in one transaction.
void benchRawUpdate(benchmark::State& state, ItemImportBench& bench) {
    for (auto _ : state) {
        std::unique_ptr<bench::RawEngine> raw = bench.raw();
        const platform::TableSchema& skumast = bench.registry().get("skumast");
        auto column = [&](const char* f) { return skumast.field(f)->column(); };
        raw->prepare("update",
                     "UPDATE " + bench.stored("skumast") + " SET " + column("unlist") + " = ?, " +
                         column("uncost") + " = ?, " + column("defaultdsc") + " = ?, " +
                         column("lastupdate") + " = ? WHERE " + column("sku") + " = ?",
                     5);
        std::vector<std::vector<Param>> params;
        params.reserve(static_cast<size_t>(rowCount()));
        for (int64_t i = 0; i < rowCount(); ++i) {
            params.push_back({{fmt::format("{}.95", i % 500 + 1)},
                              {fmt::format("{}.10", i % 300 + 2)},
                              {fmt::format("Changed number {}", i)},
                              {"2024-03-05"},
                              {fmt::format("SKU{:07}", i)}});
        }
        const auto start = std::chrono::steady_clock::now();
        raw->begin();
        for (const std::vector<Param>& p : params) {
            (void)raw->run("update", p);
        }
        raw->commit();
        bench.rawUpdateMs = millisecondsSince(start);
    }
}

void printSummary(ItemImportBench& bench) {
    fmt::print("item_import_bench {}: {} rows\n", bench.name(), rowCount());
    if (!bench.failure.empty()) {
        fmt::print("  the import was refused: {}\n", bench.failure);
        return;
    }
    auto line = [](const char* what, double ours, double raw) {
        const double ratio = raw > 0 ? ours / raw : 0;
        fmt::print(
            "  {:<28} import {:9.1f} ms  raw {:9.1f} ms  ratio {:5.2f}x (goal {:.0f}x: {})\n", what,
            ours, raw, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "not met");
    };
    line("new SKUs (skumast + skus)", bench.importNewMs, bench.rawInsertMs);
    fmt::print("    {} master SKUs and {} catalog items added\n", bench.added, bench.aliases);
    line("existing SKUs, 3 fields", bench.importUpdateMs, bench.rawUpdateMs);
    fmt::print("    {} existing SKUs updated\n", bench.updated);
}

}  // namespace

BENCHMARK(BM_ReadItemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDelimitedRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ItemImportBench>(
        argc, argv, "item_import_bench",
        {{"import_new_skus", benchImportNew, benchmark::kMillisecond},
         {"raw_insert", benchRawInsert, benchmark::kMillisecond},
         {"import_update_skus", benchImportUpdate, benchmark::kMillisecond},
         {"raw_update", benchRawUpdate, benchmark::kMillisecond}},
        printSummary);
}

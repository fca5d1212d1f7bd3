// Stock moves on each engine: QUORVANE_BENCH_STOCK_MOVES (default 2,000) reserved moves of
// a plain SKU and of a kit of three components through UpdateReservedCounts, with the
// inventory log on, against the engine's own C API doing the same writes one move a
// transaction: BEGIN; UPDATE ... SET reserved = reserved + ?; INSERT inventory_log ...;
// COMMIT (a kit: three of each), at the same durability. Nothing here asserts a time; the
// summary shows both figures and their ratio against the goal.
//
// Opening F2 on each engine: the SKU lookup's list over QUORVANE_BENCH_F2_ITEMS (default
// 100,000) catalog items, built, trimmed of inactive rows, kits prefixed, ordered and its first
// page read, against the engine's own C API joining the same items into a temporary table.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

// Times paired runs of the same work, one through the inventory code and one through the engine's
// own C API, on an engine's data set that `fill` loads. Each bench function hands `timedRun` a
// step to run beforehand, the run itself, a slot for the seconds and a count. The run functions do
// their own timing and return seconds, so lookups and prepared statements stay out of the figures.
// Reserved counts carry over from run to run, which is why the raw side reads them afresh before
// it starts. `printSummary` then sets each pair of figures side by side.
constexpr int64_t kDefaultMoves = 2'000;
constexpr double kGoalRatio = 2.0;
constexpr int64_t kDefaultF2Items = 100'000;
constexpr double kF2GoalRatio = 1.5;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;
using platform::Value;

/// One engine: the stock records PLAIN, C1, C2, C3 and the kit KIT3 of the three, with the
/// inventory log on, and the figures of both moves.
class InventoryBench : public bench::BenchDataSet {
public:
    // Reads the move count once and delegates, because the base class needs the number before
    // `m_moves` exists. Both then hold the same value.
    InventoryBench(Engine engine, std::string postgresUri)
        : InventoryBench(engine, std::move(postgresUri),
                         bench::countFromEnvironment(
                             "inventory_bench", "QUORVANE_BENCH_STOCK_MOVES", kDefaultMoves)) {}

    int64_t moves() const { return m_moves; }

    // Makes the moves one call at a time, each for a quantity of 1. A refused move throws, so a
    // run cut short never returns a time.
    double storeRun(const char* item) {
        core::Session& s = session();
        const auto start = Clock::now();
        for (int64_t i = 0; i < m_moves; ++i) {
            if (!inventory::UpdateReservedCounts(s, item, 1, "ADD", i)) {
                throw std::runtime_error(std::string("a move of ") + item + " was refused");
            }
        }
        return secondsSince(start);
    }

    // Looks up each SKU's record, prepares two statements, then times one transaction per move
    // with an update and a log row for each SKU in it. With three SKUs and 2,000 moves that is
    // 6,000 updates and 6,000 inserts in 2,000 commits.
    double rawRun(const std::vector<std::string>& skus) {
        platform::Database& db = dataSet();
        const platform::TableSchema& skumast = registry().get("skumast");
        const platform::TableSchema& log = registry().get("inventory_log");
        // `f` must name a field of `t`, as the result is dereferenced without a check.
        auto column = [](const platform::TableSchema& t, const char* f) {
            return t.field(f)->column();
        };
        // `this->` is needed: the new local is already in scope in its own initializer and hides
        // the method of the same name.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // The record numbers and counts are known before, as a caller holding them would.
        std::vector<std::string> recnos;
        std::vector<int64_t> counts;
        for (const std::string& sku : skus) {
            // Values come back as text. The record number stays text because it is only bound
            // again, while the count is parsed for arithmetic. A SKU without a record makes
            // `at(0)` throw before the clock starts.
            const auto rows = raw->rows("SELECT _recno, " + column(skumast, "reserved") + " FROM " +
                                            db.qualified("skumast__all") + " WHERE " +
                                            column(skumast, "sku") + " = ?",
                                        {{sku}});
            recnos.push_back(rows.at(0).at(0));
            counts.push_back(std::stoll(rows.at(0).at(1)));
        }
        // The addition happens in SQL on the stored value, so the update does not depend on
        // `counts`. The last argument is the number of question marks.
        raw->prepare("move",
                     "UPDATE " + db.qualified("skumast__all") + " SET " +
                         column(skumast, "reserved") + " = " + column(skumast, "reserved") +
                         " + ? WHERE _recno = ?",
                     2);
        // The eight columns, the eight marks and the values passed to `run("log", ...)` below must
        // keep the same order and number.
        raw->prepare("log",
                     "INSERT INTO " + db.qualified("inventory_log__all") + " (" +
                         column(log, "sku") + ", " + column(log, "ordernum") + ", " +
                         column(log, "res_before") + ", " + column(log, "res_change") + ", " +
                         column(log, "res_after") + ", " + column(log, "sales_id") + ", " +
                         column(log, "comments") + ", " + column(log, "add_or_sub") +
                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     8);
        const auto start = Clock::now();
        for (int64_t i = 0; i < m_moves; ++i) {
            raw->begin();
            // Parameters follow the order of the marks: the amount and then the record number for
            // the update, the column list's order for the log. Numbers carry `true`, text values
            // leave it out.
            for (size_t k = 0; k < skus.size(); ++k) {
                (void)raw->run("move", {{"1", true}, {recnos[k], true}});
                (void)raw->run("log", {{skus[k]},
                                       {std::to_string(i), true},
                                       {std::to_string(counts[k]), true},
                                       {"1", true},
                                       {std::to_string(counts[k] + 1), true},
                                       {"BEN"},
                                       {" Update Reserve proc"},
                                       {"ADD"}});
                // Keeps the log continuous without reading the record again: a SKU found at 5 logs
                // 5, 1, 6 on the first move and 6, 1, 7 on the next.
                ++counts[k];
            }
            raw->commit();
        }
        return secondsSince(start);
    }

    // The kit's own pair of figures; the plain SKU uses the inherited `storeSeconds` and
    // `rawSeconds`. Each stays empty until a value is put in it.
    std::optional<double> kitStoreSeconds;
    std::optional<double> kitRawSeconds;

    // --- opening F2 ---------------------------------------------------------------------
    int64_t f2Items() const { return m_f2Items; }
    std::optional<double> f2StoreSeconds;
    std::optional<double> f2RawSeconds;

    /// What F2 does before its screen shows: the list built and prepared, the filters of
    /// the remembered department applied, the first page of rows read.
    double f2Run() {
        core::Session& s = session();
        const auto start = Clock::now();
        if (!inventory::CreateSkuLookupList(s)) {
            throw std::runtime_error("the SKU list was not built");
        }
        // The lookup comes after the list is built, since it reads that list.
        inventory::SkuLookup lookup(s);
        // The row count is tested first, so row 0 is not asked for on an empty list. Reading its
        // item keeps a blank list from passing as a fast one.
        if (lookup.rowCount() == 0 || lookup.row(0).item.empty()) {
            throw std::runtime_error("the SKU list is empty");
        }
        return secondsSince(start);
    }

    // Times only the drop and the join into a temporary table. The trimming, kit prefixes,
    // ordering and page read that `f2Run` covers have no counterpart here.
    double f2RawRun() {
        (void)session();
        platform::Database& db = dataSet();
        const platform::TableSchema& skus = registry().get("skus");
        const platform::TableSchema& skumast = registry().get("skumast");
        // The prefixes `s.` and `m.` must match the table aliases in the FROM clause below.
        auto s = [&](const char* f) { return "s." + skus.field(f)->column(); };
        auto m = [&](const char* f) { return "m." + skumast.field(f)->column(); };
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // Naming the temporary schema keeps the drop from reaching a permanent table called
        // `f2raw`.
        const std::string temp = engine() == Engine::Postgres ? "pg_temp.f2raw" : "temp.f2raw";
        const auto start = Clock::now();
        // A table left on the same connection would make the CREATE fail; IF EXISTS lets the first
        // run through.
        raw->exec("DROP TABLE IF EXISTS " + temp);
        // Available is on hand less safety stock less reserved: 96, 5 and 10 give 81. Both tables
        // have an `active` column, so each gets its own name in the result. The inner join drops
        // items that have no master.
        raw->exec("CREATE TEMPORARY TABLE f2raw AS SELECT " + s("item") + ", " + s("descrip") +
                  ", " + s("cat_unlist") + ", " + m("onhand") + ", " + m("reserved") + ", " +
                  m("onhand") + " - " + m("safestk") + " - " + m("reserved") + " AS available, " +
                  m("unlist") + ", " + m("taxable") + ", " + m("dept") + ", " + m("setsku") + ", " +
                  m("safestk") + ", " + m("onorder") + ", " + s("active") + " AS sactive, " +
                  m("active") + " AS mactive, " + s("sku") + " FROM " + db.qualified("skus") +
                  " s JOIN " + db.qualified("skumast") + " m ON " + m("sku") + " = " + s("sku"));
        return secondsSince(start);
    }

private:
    InventoryBench(Engine engine, std::string postgresUri, int64_t moves)
        : BenchDataSet("inventory_bench", "inventory", "inventory", moves, engine,
                       std::move(postgresUri)),
          m_moves(moves),
          m_f2Items(bench::countFromEnvironment("inventory_bench", "QUORVANE_BENCH_F2_ITEMS",
                                                kDefaultF2Items)) {}

    void fill(core::Session& s, platform::Database& db) override {
        // The comparison goes through `std::string` because `==` on two `const char*` would
        // compare addresses. Only KIT3 is marked as a kit.
        for (const char* sku : {"PLAIN", "C1", "C2", "C3", "KIT3"}) {
            appendRow(db, "skumast",
                      {{"sku", Value(sku)}, {"setsku", Value(std::string(sku) == "KIT3")}});
            appendRow(db, "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        }
        {
            // The F2 catalog: one item per master over ten departments, with a few
            // kits and inactive rows.
            auto skus = db.open(registry().get("skus"), "skus_f2");
            auto skumast = db.open(registry().get("skumast"), "skumast_f2");
            std::vector<platform::Record> items;
            std::vector<platform::Record> masters;
            // With 100,000 items this gives 10,000 per department, 2,000 kits and 5,000 inactive
            // masters, 1,000 of them both. Multiples of 50 and of 20 are also multiples of 10, so
            // all kits and inactive masters fall in D0000. Item 100, for example, is an inactive
            // kit with 3 on hand.
            for (int64_t i = 0; i < m_f2Items; ++i) {
                // Padding to eight digits makes text order follow number order: 42 becomes
                // F200000042.
                const std::string code = fmt::format("F2{:08}", i);
                platform::Record master(skumast->schema());
                master.set("sku", Value(code));
                master.set("dept", Value(fmt::format("D{:04}", i % 10)));
                master.set("setsku", Value(i % 50 == 0));
                master.set("onhand", Value(i % 97));
                master.set("active", Value(i % 20 != 0));
                masters.push_back(std::move(master));
                platform::Record item(skus->schema());
                item.set("item", Value(code));
                item.set("sku", Value(code));
                item.set("descrip", Value(fmt::format("ITEM NUMBER {} OF THE CATALOG", i)));
                // The item itself stays active; inactivity is set on the master alone.
                item.set("active", Value(true));
                items.push_back(std::move(item));
            }
            skumast->appendAll(masters);
            skus->appendAll(items);
        }
        // A quantity of 1 makes one kit move take one of each component, the same amount `rawRun`
        // adds to each.
        for (const char* component : {"C1", "C2", "C3"}) {
            appendRow(
                db, "bom",
                {{"parentsku", Value("KIT3")}, {"compsku", Value(component)}, {"qty", Value(1)}});
        }
        auto datacfg = db.open(registry().get("datacfg"), "datacfg");
        datacfg->goTop();
        // An empty table gets a blank record first, so that `replace` has one to write to.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("inv_log", Value(true));
        // The same text `rawRun` writes as `sales_id`.
        s.login.lastid = "BEN";
        core::OPENTABLE(s, "skus", s.dataSet.datadir);
        core::OPENTABLE(s, "skumast", s.dataSet.datadir);
    }

    int64_t m_moves;
    int64_t m_f2Items;
};

// Nothing needs resetting beforehand, as moves only add to the counts.
void benchPlain(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.storeRun("PLAIN"); }, bench.storeSeconds, bench.moves());
}
void benchPlainRaw(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.rawRun({"PLAIN"}); }, bench.rawSeconds, bench.moves());
}
void benchKit(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.storeRun("KIT3"); }, bench.kitStoreSeconds, bench.moves());
}
void benchKitRaw(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [] {},
        [&] {
            // The raw side has no notion of a kit, so the components are named here and KIT3's own
            // record is left alone.
            return bench.rawRun({"C1", "C2", "C3"});
        },
        bench.kitRawSeconds, bench.moves());
}

// Each side opens once untimed first, so both are timed on tables read before (on
// PostgreSQL the first reader of freshly written rows also writes their hint bits).
void benchF2(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.f2Run(); }, [&] { return bench.f2Run(); }, bench.f2StoreSeconds,
        bench.f2Items());
}
void benchF2Raw(benchmark::State& state, InventoryBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.f2RawRun(); }, [&] { return bench.f2RawRun(); },
        bench.f2RawSeconds, bench.f2Items());
}

void printSummary(const InventoryBench& bench) {
    bench::printRatio("inventory_bench", bench.name() + " plain SKU", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} reserved moves {:.3f} s, raw transactions {:.3f} s",
                              bench.moves(), ours, raw);
                      });
    bench::printRatio("inventory_bench", bench.name() + " kit of three", bench.kitStoreSeconds,
                      bench.kitRawSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format("{} kit moves {:.3f} s, raw transactions {:.3f} s",
                                             bench.moves(), ours, raw);
                      });
    // F2 is measured against its own goal and counted in items, not moves.
    bench::printRatio("inventory_bench", bench.name() + " opening F2", bench.f2StoreSeconds,
                      bench.f2RawSeconds, kF2GoalRatio, [&](double ours, double raw) {
                          return fmt::format("F2 over {} items {:.3f} s, raw join {:.3f} s",
                                             bench.f2Items(), ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<InventoryBench>(
        argc, argv, "inventory_bench",
        {{"stock_move_plain", benchPlain, benchmark::kMillisecond},
         {"raw_move_plain", benchPlainRaw, benchmark::kMillisecond},
         {"stock_move_kit", benchKit, benchmark::kMillisecond},
         {"raw_move_kit", benchKitRaw, benchmark::kMillisecond},
         {"open_f2", benchF2, benchmark::kMillisecond},
         {"raw_f2_join", benchF2Raw, benchmark::kMillisecond}},
        printSummary);
}

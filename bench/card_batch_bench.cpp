// A card batch on each engine: QUORVANE_BENCH_CARD_BATCH_ORDERS (default 10,000) card
// orders of 5,000 customers, each with its own card payment, all selected in `srchtemp`.
//
// Build: UpdCCBt for an authorisation batch (the customers locked, the rows written per chunk
// of orders with their next numbers). Against the engine's own C API doing the same reads and
// writes: the batch's rows marked deleted; per chunk of 200 orders the row ids drawn under the
// lock of their `recnos` row and committed, then BEGIN; per order the order, its customer, its
// payment and its back-ordered lines read, the payment's amount and code updated, the row
// inserted with its tag keys; COMMIT.
//
// Each measured pair is one case of `figures`; a further pair (the answer evaluation) adds its
// cases to main() and its figure to the summary. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "card_batches/batch_build.h"
#include "card_batches/batch_state.h"
#include "card_processors/batch_contract.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 10000;
constexpr int64_t kOrdersPerCustomer = 2;
constexpr int64_t kChunk = 200;
constexpr int64_t kBatch = 1;
constexpr double kGoalRatio = 3.0;
constexpr const char* kCard = "4111111111111111";
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "card_batch_bench", "QUORVANE_BENCH_CARD_BATCH_ORDERS", kDefaultOrders);
    return orders;
}

/// One measured pair: the store's procedure and the raw SQL of the same work.
struct Figure {
    std::string what;
    std::optional<double> store;
    std::optional<double> raw;
};

class CardBatchBench : public bench::BenchDataSet {
public:
    CardBatchBench(Engine engine, std::string postgresUri)
        : BenchDataSet("card_batch_bench", "card_batch", "cards", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();
    /// The figures by case name, in the order of the summary.
    std::map<std::string, Figure> figures;

    /// Before each build: no rows in the batch, no locks held, every order selected.
    void prepareBuild() {
        core::Session& s = session();
        if (s.login.lastid.empty()) {
            s.login.lastid = "BEN";
        }
        platform::Database& db = dataSet();
        db.connection().exec("DELETE FROM " + all(db, "ccbatch"));
        core::QX_Unlock_All(s);
        s.closeArea("srchtemp");
        platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
        def.fields = {{"ordernum", 'N', 10, 0},
                      {"custnum", 'N', 10, 0},
                      {"processed", 'L', 1, 0},
                      {"settled", 'L', 1, 0},
                      {"selected", 'C', 3, 0}};
        auto srchtemp = platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
            "srchtemp");
        std::vector<platform::Record> rows;
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record row(srchtemp->schema());
            row.set("ordernum", Value(n));
            row.set("custnum", Value(customerOf(n)));
            row.set("selected", Value("Yes"));
            rows.push_back(std::move(row));
        }
        srchtemp->appendAll(rows);
        s.addArea(std::move(srchtemp));
        card_processors::BatchRun& run = card_processors::batchRun(s);
        run.batchno = kBatch;
        run.procsetlfield = "processed";
        run.ccprocess = "ICVerify";
        card_batches::CardBatchState& state = card_batches::cardBatchState(s);
        state.settlecc = false;
        state.vc_cc_types = "All CC Types";
    }

    double storeBuild() {
        core::Session& s = session();
        const auto start = Clock::now();
        if (card_batches::UpdCCBt(s) != 0) {
            throw std::runtime_error("the batch was not built: " + uiOutput().substr(0, 2000));
        }
        const double seconds = secondsSince(start);
        core::QX_Unlock_All(s);
        return seconds;
    }

    double rawBuild() {
        core::Session& s = session();
        if (core::GetRecNo(s, "ccbatch", "ccbatchid") < 0) {
            throw std::runtime_error("no next numbers");
        }
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        RawNumbers numbers(*this);
        const platform::TableSchema& ccbatch = registry().get("ccbatch");
        raw->prepare("highest",
                     "SELECT max(" + col("ccbatch", "ccbatchid") + ") FROM " + all(db, "ccbatch"),
                     0);
        raw->prepare("delete",
                     "UPDATE " + all(db, "ccbatch") + " SET _deleted = ? WHERE " +
                         col("ccbatch", "ccbatchnum") + " = ? AND NOT _deleted",
                     2);
        raw->prepare(
            "order",
            "SELECT * FROM " + view(db, "orders") + " WHERE " + col("orders", "ordernum") + " = ?",
            1);
        raw->prepare(
            "cust",
            "SELECT * FROM " + view(db, "cust") + " WHERE " + col("cust", "custnum") + " = ?", 1);
        raw->prepare("payment",
                     "SELECT * FROM " + view(db, "payments") + " WHERE " +
                         col("payments", "paynum") + " = ?",
                     1);
        raw->prepare("backordered",
                     "SELECT " + col("items", "ordernum") + " FROM " + view(db, "items") +
                         " WHERE " + col("items", "ordernum") + " = ? AND " +
                         col("items", "backorderd") + " = ? LIMIT 1",
                     2);
        raw->prepare("stamp",
                     "UPDATE " + all(db, "payments") + " SET " + col("payments", "prime_amt") +
                         " = ?, " + col("payments", "icvcode") + " = ? WHERE _recno = ?",
                     3);
        // The row: the fields the build sets, and the hidden keys of the expression tags.
        const std::vector<std::string> fields = {"ccbatchid",    "ccbatchnum",     "ordernum",
                                                 "custnum",      "paynum",         "paynumch",
                                                 "mop",          "cardnum",        "cardnum_enc",
                                                 "cardnum_hmac", "cardnum_first6", "cardnum_last4",
                                                 "exp",          "cardtype",       "odr_total",
                                                 "codr_total",   "c_odr_num",      "c_tax_amt",
                                                 "firstfield",   "clerk",          "zip",
                                                 "addrnum",      "firstname",      "lastname",
                                                 "batchdate",    "sales_id"};
        std::string columns;
        std::string marks;
        for (const std::string& f : fields) {
            columns += (columns.empty() ? "" : ", ") + col("ccbatch", f.c_str());
            marks += marks.empty() ? "?" : ", ?";
        }
        std::vector<const platform::CompiledTag*> keys;
        for (const platform::CompiledTag& tag : ccbatch.tags()) {
            if (tag.hiddenColumn) {
                keys.push_back(&tag);
                columns += ", " + tag.column;
                marks += ", ?";
            }
        }
        raw->prepare(
            "row",
            "INSERT INTO " + all(db, "ccbatch") + " (" + columns + ") VALUES (" + marks + ")",
            static_cast<int>(fields.size() + keys.size()));

        const Param yes{pg ? "true" : "1", !pg};
        const Param no{pg ? "false" : "0", !pg};
        const auto start = Clock::now();
        raw->begin();
        (void)raw->run("delete", {yes, {std::to_string(kBatch), true}});
        raw->commit();
        platform::Record row(ccbatch);
        for (int64_t first = 1; first <= orders; first += kChunk) {
            const int64_t last = std::min(orders, first + kChunk - 1);
            int64_t id =
                numbers.draw("ccbatch", "ccbatchid", last - first + 1, raw.get(), "highest");
            raw->begin();
            for (int64_t n = first; n <= last; ++n) {
                std::vector<std::string> o;
                std::vector<std::string> c;
                std::vector<std::string> p;
                if (!raw->first("order", {{std::to_string(n), true}}, &o) ||
                    !raw->first("cust", {{std::to_string(customerOf(n)), true}}, &c) ||
                    !raw->first("payment", {{std::to_string(n), true}}, &p)) {
                    throw std::runtime_error(fmt::format("order {} not found", n));
                }
                (void)raw->first("backordered", {{std::to_string(n), true}, yes});
                (void)raw->run("stamp", {{"25.50"}, {"C4"}, {p.at(0), true}});
                row.set("ccbatchid", Value(id));
                row.set("ccbatchnum", Value(kBatch));
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("paynum", Value(n));
                row.set("paynumch", Value(std::to_string(n)));
                row.set("mop", Value("R"));
                row.set("firstfield", Value("C4"));
                row.set("clerk", Value("~BEN~"));
                std::vector<Param> params = {{std::to_string(id), true},
                                             {std::to_string(kBatch), true},
                                             {std::to_string(n), true},
                                             {std::to_string(customerOf(n)), true},
                                             {std::to_string(n), true},
                                             {std::to_string(n)},
                                             {"R"},
                                             {m_masked},
                                             {m_sealed},
                                             {m_hash},
                                             {"411111"},
                                             {"1111"},
                                             {"2912"},
                                             {"V"},
                                             {"25.50"},
                                             {"   25.50"},
                                             {std::to_string(n)},
                                             {"   0.00"},
                                             {"C4"},
                                             {"~BEN~"},
                                             {"12345"},
                                             {"12"},
                                             {"ANN"},
                                             {"SMITH"},
                                             {"2024-03-05"},
                                             {"BEN"}};
                for (const platform::CompiledTag* tag : keys) {
                    params.push_back({platform::textOf(tag->key->evaluate(row))});
                }
                (void)raw->run("row", params);
                ++id;
            }
            raw->commit();
        }
        return secondsSince(start);
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        platform::Record sealed(registry().get("payments"));
        if (!payments::setCardColumns(s, sealed, "payccnum", kCard)) {
            throw std::runtime_error("no card vault");
        }
        m_masked = platform::textOf(sealed.get("payccnum"));
        m_sealed = platform::textOf(sealed.get("payccnum_enc"));
        m_hash = platform::textOf(sealed.get("payccnum_hmac"));
        auto fillTable = [&](const char* table,
                             const std::function<void(platform::Record&, int64_t)>& set,
                             int64_t count) {
            auto t = db.open(registry().get(table), std::string(table) + "_fill");
            std::vector<platform::Record> rows;
            for (int64_t n = 1; n <= count; ++n) {
                platform::Record row(t->schema());
                set(row, n);
                rows.push_back(std::move(row));
            }
            t->appendAll(rows);
        };
        fillTable(
            "cust",
            [](platform::Record& row, int64_t n) {
                row.set("custnum", Value(n));
                row.set("firstname", Value("ANN"));
                row.set("lastname", Value("SMITH"));
                row.set("addr", Value("12 Main Street"));
                row.set("zipcode", Value("12345"));
                row.set("state", Value("NY"));
            },
            (orders + kOrdersPerCustomer - 1) / kOrdersPerCustomer);
        fillTable(
            "orders",
            [&](platform::Record& row, int64_t n) {
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("odr_type", Value("S"));
                row.set("odr_status", Value("A"));
                row.set("odr_total", Value(platform::Decimal::parseOrThrow("25.50")));
                row.set("paynum", Value(n));
                row.set("mop", Value("R"));
                row.set("cardtype", Value("V"));
                row.set("exp", Value("12/29"));
            },
            orders);
        fillTable(
            "payments",
            [&](platform::Record& row, int64_t n) {
                platform::copyShared(sealed, row);
                row.set("paynum", Value(n));
                row.set("paymop", Value("R"));
                row.set("paycctype", Value("V"));
                row.set("payccexp", Value("12/29"));
                row.set("prime_amt", Value(platform::Decimal::parseOrThrow("25.50")));
            },
            orders);
        fillTable(
            "items",
            [&](platform::Record& row, int64_t n) {
                row.set("itemnum", Value(n));
                row.set("ordernum", Value(n));
                row.set("item", Value("SHIRT"));
                row.set("quanto", Value(1));
            },
            orders);
    }

private:
    static int64_t customerOf(int64_t ordernum) { return (ordernum - 1) / kOrdersPerCustomer + 1; }
    std::string col(const char* table, const char* field) const {
        return registry().get(table).field(field)->column();
    }
    std::string all(platform::Database& d, const char* table) const {
        return d.qualified(d.physicalName(registry().get(table)) + "__all");
    }
    std::string view(platform::Database& d, const char* table) const {
        return d.qualified(d.physicalName(registry().get(table)));
    }

    std::string m_masked;
    std::string m_sealed;
    std::string m_hash;
};

void benchBuild(benchmark::State& state, CardBatchBench& bench) {
    bench::timedRun(
        state, [&] { bench.prepareBuild(); }, [&] { return bench.storeBuild(); },
        bench.figures["build"].store);
}

void benchRawBuild(benchmark::State& state, CardBatchBench& bench) {
    bench::timedRun(
        state, [&] { bench.prepareBuild(); }, [&] { return bench.rawBuild(); },
        bench.figures["build"].raw);
}

void printSummary(CardBatchBench& bench) {
    if (bench.orders != kDefaultOrders) {
        fmt::print(
            "card_batch_bench {}: {} orders (full size {}, set QUORVANE_BENCH_CARD_BATCH_ORDERS={} "
            "for it)\n",
            bench.name(), bench.orders, kDefaultOrders, kDefaultOrders);
    }
    bench.figures["build"].what = "UpdCCBt with customer locks";
    for (const auto& [name, figure] : bench.figures) {
        bench::printRatio("card_batch_bench " + name, bench.name(), figure.store, figure.raw,
                          kGoalRatio, [&](double ours, double raw) {
                              return fmt::format("{} orders, {}: {:.3f} s, raw SQL {:.3f} s",
                                                 bench.orders, figure.what, ours, raw);
                          });
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<CardBatchBench>(
        argc, argv, "card_batch_bench",
        {{"raw_build", benchRawBuild, benchmark::kMillisecond},
         {"build", benchBuild, benchmark::kMillisecond}},
        printSummary);
}

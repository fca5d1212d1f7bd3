// The NCOA address update of the customers' screen over a generated data set of
// QUORVANE_BENCH_NCOA_ROWS customers (default 100,000) with one NCOA row each, on each
// engine, against the engine's own C API doing the same writes: the loaded rows read in file
// order and each customer's name, address, code, date, note and revision date written by a
// prepared UPDATE per row on its number, committed in chunks of the same size. Before each
// run every customer's move code and comments are emptied, so both runs write every row.
// Nothing here asserts a time; the summary shows both figures and their ratio to the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/ncoa_update.h"
#include "order_entry/order_services.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 100'000;
constexpr double kGoalRatio = 3.0;

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;

/// One engine: the session over the generated customers and their NCOA rows, and the two
/// figures.
class NcoaBench : public bench::BenchDataSet {
public:
    NcoaBench(Engine engine, std::string postgresUri)
        : NcoaBench(engine, std::move(postgresUri),
                    bench::countFromEnvironment("ncoa_bench", "QUORVANE_BENCH_NCOA_ROWS",
                                                kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }

    /// Every customer's move code and comments emptied, so the next run writes every row.
    void resetCustomers() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = registry().get("cust");
        db.connection().exec("UPDATE " + db.qualified("cust__all") + " SET " +
                             cust.field("ncoa_code")->column() + " = '', " +
                             cust.field("comments")->column() + " = ''");
    }

    /// The raw side on the same rows.
    double rawRun() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = registry().get("cust");
        const platform::TableSchema& file = registry().get("cust_import_file");
        const auto c = [&](std::string_view field) { return cust.field(field)->column(); };
        const auto f = [&](std::string_view field) { return file.field(field)->column(); };
        const std::string table = db.qualified("cust__all");
        const bool sqlite = engine() == Engine::Sqlite;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // The fields the update writes, and the hidden keys the store computes from them: the
        // raw side writes those keys too, so both sides change the same indexes.
        const std::vector<std::string> written = {"firstname", "lastname", "addr",   "addr2",
                                                  "city",      "state",    "zipcode"};
        std::vector<const platform::CompiledTag*> keys;
        for (const platform::CompiledTag& tag : cust.tags()) {
            if (!tag.hiddenColumn) {
                continue;
            }
            bool reads = false;
            for (int field : tag.key->fields()) {
                const std::string& name = cust.fields()[static_cast<size_t>(field)].name;
                reads = reads || std::find(written.begin(), written.end(), name) != written.end();
            }
            if (reads) {
                keys.push_back(&tag);
            }
        }
        std::string update = "UPDATE " + table + " SET ";
        for (const std::string& field : written) {
            update += c(field) + " = ?, ";
        }
        for (const platform::CompiledTag* tag : keys) {
            update += tag->column + " = ?, ";
        }
        update += c("ncoa_code") + " = ?, " + c("ncoadate") +
                  (sqlite ? " = ?, " : " = CAST(? AS date), ") + c("badaddr") +
                  (sqlite ? " = 0, " : " = false, ") + c("comments") + " = CASE WHEN trim(" +
                  c("comments") + ") = '' THEN ? ELSE trim(" + c("comments") + ") || ? END, " +
                  c("revdate") + (sqlite ? " = ?" : " = CAST(? AS date)") + " WHERE " +
                  c("custnum") + " = ? AND NOT _deleted";
        const size_t keyCount = keys.size();
        platform::Record newValues(cust);
        const platform::Date today = session().clock().now().date();
        const std::string note = customers::kNcoaNote + today.toMdy();
        const auto start = Clock::now();
        const std::vector<std::vector<std::string>> rows = raw->rows(
            "SELECT " + f("custnum") + ", " + f("firstname") + ", " + f("lastname") + ", " +
                f("addr") + ", " + f("addr2") + ", " + f("city") + ", " + f("state") + ", " +
                f("zipcode") + ", " + f("move") + ", " + f("ncoadate") + " FROM " +
                db.qualified("cust_import_file__all") + " WHERE NOT _deleted ORDER BY _recno",
            {});
        const int paramCount = static_cast<int>(13 + keyCount);
        raw->prepare("ncoa", update, paramCount);
        std::vector<bench::Param> params(static_cast<size_t>(paramCount));
        params.back().integer = true;
        raw->begin();
        int inChunk = 0;
        for (const std::vector<std::string>& row : rows) {
            size_t p = 0;
            for (size_t i = 0; i < 5; ++i) {
                params[p++].text = order_entry::convertCase(row[i + 1], "PROPER");
            }
            params[p++].text = platform::upper(row[6]);
            params[p++].text = row[7];
            for (size_t i = 0; i < written.size(); ++i) {
                newValues.set(written[i], platform::Value(params[i].text));
            }
            for (const platform::CompiledTag* tag : keys) {
                params[p++].text = tag->key->evaluate(newValues).text();
            }
            params[p++].text = row[8];
            params[p++].text = row[9];
            params[p++].text = note;
            params[p++].text = "\r" + note;
            params[p++].text = today.toIso();
            params[p++].text = std::to_string(customers::ncoaCustomerNumber(row[0]));
            (void)raw->run("ncoa", params);
            if (++inChunk >= customers::kNcoaChunk) {
                raw->commit();
                raw->begin();
                inChunk = 0;
            }
        }
        raw->commit();
        return secondsSince(start);
    }

    double storeRun() {
        core::Session& s = session();
        customers::NcoaCounters counters;
        const auto start = Clock::now();
        const customers::NcoaRunResult result = customers::processNcoaFile(s, counters);
        const double seconds = secondsSince(start);
        if (counters.updated != m_customers || !result.inUse.empty()) {
            throw std::runtime_error(
                fmt::format("{} of {} customers were updated", counters.updated, m_customers));
        }
        return seconds;
    }

private:
    NcoaBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("ncoa_bench", "ncoa", "ncoa", customers, engine, std::move(postgresUri)),
          m_customers(customers) {}

    /// The generated customers, their NCOA rows standing open as `impfile`, and the data
    /// set's address case PROPER.
    void fill(core::Session& s, platform::Database& db) override {
        generateCustomers(db, m_customers);
        fillNcoaRows(db);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->replace("caddrcase", platform::Value("PROPER"));
        core::OpenAliasTable(s, "cust_import_file", s.dataSet.datadir,
                             core::ModeClause::EXCLUSIVE, "", "impfile", "NCOA_BENCH", 0);
    }

    /// One NCOA row per customer, in number order: a new name in upper case, a new street,
    /// the number with leading zeros, as a service sends them back.
    void fillNcoaRows(platform::Database& db) {
        std::unique_ptr<platform::Table> cust = db.open(registry().get("cust"), "cust_read");
        (void)cust->setOrder("custnum");
        std::unique_ptr<platform::Table> file =
            db.open(registry().get("cust_import_file"), "cust_import_fill");
        std::vector<platform::Record> rows;
        platform::Transaction tx(db.connection());
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            const int64_t custnum = cust->get("custnum").integer();
            platform::Record row(file->schema());
            row.set("custnum", platform::Value(fmt::format("{:08}", custnum)));
            row.set("lastname", platform::Value(platform::upper(cust->get("lastname").text())));
            row.set("firstname", platform::Value(platform::upper(cust->get("firstname").text())));
            row.set("addr", platform::Value(fmt::format("{} NEW STREET", custnum)));
            row.set("addr2", platform::Value("SUITE 9"));
            row.set("city", platform::Value("NEWTOWN"));
            row.set("state", platform::Value("ca"));
            row.set("zipcode", platform::Value("95123-0001"));
            row.set("move", platform::Value("A"));
            row.set("ncoadate", platform::Value(platform::Date(2024, 2, 1)));
            rows.push_back(std::move(row));
            if (rows.size() == 1000) {
                file->appendAll(rows);
                rows.clear();
            }
        }
        file->appendAll(rows);
        tx.commit();
    }

    int64_t m_customers;
};

void benchStore(benchmark::State& state, NcoaBench& bench) {
    bench::timedRun(
        state, [&] { bench.resetCustomers(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds, bench.customers());
}

void benchRaw(benchmark::State& state, NcoaBench& bench) {
    bench::timedRun(
        state, [&] { bench.resetCustomers(); }, [&] { return bench.rawRun(); }, bench.rawSeconds,
        bench.customers());
}

void printSummary(const NcoaBench& bench) {
    bench::printRatio("ncoa_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "NCOA update of {} rows {:.2f} s, raw chunked UPDATEs {:.2f} s",
                              bench.customers(), ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<NcoaBench>(argc, argv, "ncoa_bench",
                                             {{"ncoa_update", benchStore, benchmark::kSecond},
                                              {"raw_updates", benchRaw, benchmark::kSecond}},
                                             printSummary);
}

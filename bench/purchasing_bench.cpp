// Purchase orders on each engine: QUORVANE_BENCH_PO_SAVES (default 20) new purchase orders
// of 50 lines saved through save_purchase_order, against the engine's own C API doing the
// same reads and writes: the three number draws, then in one transaction the header, and for
// each line the stock record read through its item, the line, the stock record's on-order
// count, note and expected date, and its adjustment row. Nothing here asserts a time; the
// summary shows both figures and their ratio against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <map>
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
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "purchasing/po_save.h"
#include "purchasing/purchase_orders.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultSaves = 20;
constexpr int64_t kLines = 50;
constexpr int64_t kVendor = 20;
constexpr int64_t kDeliveryAverage = 10;
constexpr double kGoalRatio = 2.0;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Decimal;
using platform::Engine;
using platform::Value;

std::string sku(int64_t n) {
    return fmt::format("PB{:04}", n);
}

/// One engine: 50 stock records of vendor 20 (a delivery average of ten days), each with
/// an alias item, and the figures of both sides.
class PurchasingBench : public bench::BenchDataSet {
public:
    PurchasingBench(Engine engine, std::string postgresUri)
        : PurchasingBench(engine, std::move(postgresUri),
                          bench::countFromEnvironment("purchasing_bench", "QUORVANE_BENCH_PO_SAVES",
                                                      kDefaultSaves)) {}

    int64_t saves() const { return m_saves; }

    purchasing::PoSaveInput input() const {
        purchasing::PoSaveInput in;
        in.mode = purchasing::PoSaveMode::Add;
        in.dirty = true;
        in.header.vendornum = kVendor;
        in.header.required = platform::Date(2030, 1, 15);
        in.header.comment = "Bench";
        for (int64_t i = 0; i < kLines; ++i) {
            purchasing::PoSaveLine line;
            line.item = "X" + sku(i);
            line.possku = "V" + sku(i);
            line.upc = "U" + sku(i);
            line.qtyord = 1 + i % 7;
            line.cost = Decimal::parseOrThrow("2.25");
            line.total = purchasing::poLineTotal(line.qtyord, line.cost);
            in.subtotal += line.total;
            in.lines.push_back(std::move(line));
        }
        in.total = in.subtotal;
        return in;
    }

    double storeRun() {
        core::Session& s = session();
        const purchasing::PoSaveInput in = input();
        const auto start = Clock::now();
        for (int64_t i = 0; i < m_saves; ++i) {
            if (!purchasing::save_purchase_order(s, in).saved) {
                throw std::runtime_error("a purchase order was not saved: " + uiOutput());
            }
        }
        return secondsSince(start);
    }

    double rawRun() {
        (void)session();
        platform::Database& db = dataSet();
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        auto all = [&](const char* table) { return db.qualified(std::string(table) + "__all"); };
        auto view = [&](const char* table) { return db.qualified(table); };
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        RawNumbers numbers(*this);
        raw->prepare("highest_porders",
                     "SELECT max(" + col("porders", "po_number") + ") FROM " + all("porders"), 0);
        raw->prepare("highest_poitems",
                     "SELECT max(" + col("poitems", "po_itemnum") + ") FROM " + all("poitems"), 0);
        raw->prepare("highest_invadj",
                     "SELECT max(" + col("invadj", "invadjnum") + ") FROM " + all("invadj"), 0);
        raw->prepare("header",
                     "INSERT INTO " + all("porders") + " (" + col("porders", "po_number") + ", " +
                         col("porders", "vendornum") + ", " + col("porders", "po_date") + ", " +
                         col("porders", "required") + ", " + col("porders", "status") + ", " +
                         col("porders", "comment") + ", " + col("porders", "subtotal") + ", " +
                         col("porders", "total") + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     8);
        raw->prepare("stock",
                     "SELECT s." + col("skus", "item") + ", m._recno, m." + col("skumast", "sku") +
                         ", m." + col("skumast", "defaultdsc") + ", m." +
                         col("skumast", "vendornum") + ", m." + col("skumast", "bkodrcmts") +
                         " FROM " + view("skus") + " s JOIN " + view("skumast") + " m ON m." +
                         col("skumast", "sku") + " = s." + col("skus", "sku") + " WHERE s." +
                         col("skus", "item") + " = ? ORDER BY s._recno, m._recno",
                     1);
        raw->prepare("average",
                     "SELECT " + col("vendor", "deliveravg") + " FROM " + view("vendor") +
                         " WHERE " + col("vendor", "vendornum") + " = ?",
                     1);
        raw->prepare("line",
                     "INSERT INTO " + all("poitems") + " (" + col("poitems", "po_number") + ", " +
                         col("poitems", "po_itemnum") + ", " + col("poitems", "item") + ", " +
                         col("poitems", "possku") + ", " + col("poitems", "upc") + ", " +
                         col("poitems", "qtyord") + ", " + col("poitems", "cost") + ", " +
                         col("poitems", "total") + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     8);
        raw->prepare("move",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "onorder") + " = " +
                         col("skumast", "onorder") + " + ?, " + col("skumast", "bkodrcmts") +
                         " = ?, " + col("skumast", "expectdate") + " = ? WHERE _recno = ?",
                     4);
        raw->prepare("adjustment",
                     "INSERT INTO " + all("invadj") + " (" + col("invadj", "invadjnum") + ", " +
                         col("invadj", "entdate") + ", " + col("invadj", "effectdate") + ", " +
                         col("invadj", "datedone") + ", " + col("invadj", "item") + ", " +
                         col("invadj", "sku") + ", " + col("invadj", "desc") + ", " +
                         col("invadj", "qty") + ", " + col("invadj", "transtype") + ", " +
                         col("invadj", "vendornum") + ", " + col("invadj", "po_number") + ", " +
                         col("invadj", "comments") +
                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     12);
        const purchasing::PoSaveInput in = input();
        const platform::Date today = session().clock().now().date();
        const std::string todayText = today.toIso();
        const auto start = Clock::now();
        for (int64_t n = 0; n < m_saves; ++n) {
            const int64_t po =
                numbers.draw("porders", "po_number", 1, raw.get(), "highest_porders");
            const int64_t firstLine =
                numbers.draw("poitems", "po_itemnum", kLines, raw.get(), "highest_poitems");
            const int64_t firstAdjustment =
                numbers.draw("invadj", "invadjnum", kLines, raw.get(), "highest_invadj");
            const std::string poText = std::to_string(po);
            raw->begin();
            (void)raw->run("header", {{poText, true},
                                      {std::to_string(kVendor), true},
                                      {todayText},
                                      {in.header.required.toIso()},
                                      {"ACTIVE"},
                                      {in.header.comment},
                                      {in.subtotal.toString(2)},
                                      {in.total.toString(2)}});
            std::map<std::string, int64_t> averages;
            for (int64_t i = 0; i < kLines; ++i) {
                const purchasing::PoSaveLine& line = in.lines[static_cast<size_t>(i)];
                std::vector<std::string> stock;
                if (!raw->first("stock", {{line.item}}, &stock)) {
                    throw std::runtime_error("no stock record of " + line.item);
                }
                (void)raw->run("line", {{poText, true},
                                        {std::to_string(firstLine + i), true},
                                        {line.item},
                                        {line.possku},
                                        {line.upc},
                                        {std::to_string(line.qtyord), true},
                                        {line.cost.toString(2)},
                                        {line.total.toString(2)}});
                auto average = averages.find(stock.at(4));
                if (average == averages.end()) {
                    std::vector<std::string> row;
                    const int64_t days = raw->first("average", {{stock.at(4), true}}, &row)
                                             ? std::stoll(row.at(0))
                                             : 0;
                    average = averages.emplace(stock.at(4), days).first;
                }
                const platform::Date expect =
                    platform::Date::fromDayNumber(today.dayNumber() + average->second);
                (void)raw->run("move", {{std::to_string(line.qtyord), true},
                                        {purchasing::addPoNote(stock.at(5), po)},
                                        {expect.toIso()},
                                        {stock.at(1), true}});
                (void)raw->run("adjustment", {{std::to_string(firstAdjustment + i), true},
                                              {todayText},
                                              {todayText},
                                              {todayText},
                                              {stock.at(0)},
                                              {stock.at(2)},
                                              {stock.at(3)},
                                              {std::to_string(line.qtyord), true},
                                              {"6", true},
                                              {std::to_string(kVendor), true},
                                              {poText, true},
                                              {"Item ordered on PO#" + poText}});
            }
            raw->commit();
        }
        return secondsSince(start);
    }

private:
    PurchasingBench(Engine engine, std::string postgresUri, int64_t saves)
        : BenchDataSet("purchasing_bench", "purchasing", "purchasing", saves, engine,
                       std::move(postgresUri)),
          m_saves(saves) {}

    void fill(core::Session& s, platform::Database& db) override {
        appendRow(db, "vendor",
                  {{"vendornum", Value(kVendor)}, {"deliveravg", Value(kDeliveryAverage)}});
        for (int64_t i = 0; i < kLines; ++i) {
            appendRow(db, "skumast",
                      {{"sku", Value(sku(i))},
                       {"defaultdsc", Value("Bench item " + sku(i))},
                       {"vendornum", Value(kVendor)},
                       {"active", Value(true)}});
            appendRow(
                db, "skus",
                {{"item", Value("X" + sku(i))}, {"sku", Value(sku(i))}, {"active", Value(true)}});
        }
        setFirstRow(db, "datacfg", {{"de_reqdte", Value(false)}});
        s.login.lastid = "BEN";
        for (const char* name : {"skus", "skumast", "porders", "poitems", "invadj", "vendor"}) {
            core::OPENTABLE(s, name, s.dataSet.datadir);
        }
    }

    int64_t m_saves;
};

// The store side runs first: its first save makes the next-number rows the raw side draws
// from. Each side saves once untimed, so both are timed on tables written before.
void benchSave(benchmark::State& state, PurchasingBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.storeRun(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds, bench.saves() * kLines);
}
void benchSaveRaw(benchmark::State& state, PurchasingBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.rawRun(); }, [&] { return bench.rawRun(); }, bench.rawSeconds,
        bench.saves() * kLines);
}

void printSummary(const PurchasingBench& bench) {
    bench::printRatio("purchasing_bench", bench.name() + " 50-line PO save", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format("{} saves of {} lines {:.3f} s, raw SQL {:.3f} s",
                                             bench.saves(), kLines, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<PurchasingBench>(
        argc, argv, "purchasing_bench",
        {{"po_save_50_lines", benchSave, benchmark::kMillisecond},
         {"raw_po_save_50_lines", benchSaveRaw, benchmark::kMillisecond}},
        printSummary);
}

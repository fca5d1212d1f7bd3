// Receiving a 50-line purchase order in full on each engine, against the raw SQL of the same
// reads and writes in one transaction.
//
// Our side: the receive screen's work table built for the order (Receipt), every row set to
// its open quantity, the received total, and saveReceipt: the order, its lines and their
// stock records read, the record locks, one draw of the adjustment numbers, then one
// transaction of the header, the vendor's delivery average, per line the on-order and on-hand
// moves, three adjustment rows, the line, the note and the expected date.
//
// Each side receives five such orders, one after the other, and its figure is the median.
// The raw side, on orders of its own of the same 50 lines: the same reads (the order, its lines,
// each line's catalog item and stock record, the back-order check of each item, the settings
// and the vendor), the adjustment numbers drawn as GetRecNo draws them, then BEGIN; each line
// read again; the header updated; the delivery average read and written; per line `onorder`
// and `onhand` raised by their changes, the three adjustment rows our side wrote inserted
// again (every stored column), the line's received quantity and closed flag, the note and the
// expected date written; COMMIT.
//
// Both sides run at the store's durability. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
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
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"
#include "purchasing/po_receiving.h"
#include "raw_engine.h"
#include "stored_rows.h"

using namespace quorvane;

namespace {

constexpr int kLines = 50;
constexpr int64_t kQty = 10;
/// Each side receives this many orders, one after the other; its figure is the median.
constexpr int kRounds = 5;
constexpr int64_t kOurOrder = 1;    // our side's orders: 1 to kRounds
constexpr int64_t kRawOrder = 101;  // the raw side's: 101 to 100 + kRounds
constexpr int64_t kVendor = 5;
constexpr double kGoal = 2.0;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

std::string skuName(int n) {
    return fmt::format("SKU{:03}", n);
}

class ReceiveBench : public bench::StoredRowsBench {
public:
    ReceiveBench(Engine engine, std::string postgresUri)
        : StoredRowsBench("purchasing_receive_bench", "po_receive", "receiveds", kLines, engine,
                          std::move(postgresUri)) {}
    ~ReceiveBench() override { closeSession(); }

    std::optional<double> ourSeconds;
    std::optional<double> rawSeconds;
    std::string note;

    /// Our side: each of its orders received in full; the median.
    double receive() {
        std::vector<double> seconds;
        for (int round = 0; round < kRounds; ++round) {
            seconds.push_back(receiveOne(kOurOrder + round));
        }
        return median(seconds);
    }

    /// The raw side on its orders; the median.
    double rawReceive() {
        std::vector<double> seconds;
        for (int round = 0; round < kRounds; ++round) {
            seconds.push_back(rawReceiveOne(kRawOrder + round));
        }
        return median(seconds);
    }

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    /// One order received in full through the work table and saveReceipt.
    double receiveOne(int64_t po_number) {
        core::Session& s = session();
        const int64_t before = highestRecords().at(sqlName("invadj"));
        const auto start = Clock::now();
        purchasing::ReceiptSaveResult result;
        {
            purchasing::Receipt receipt(s, po_number);
            const double built = secondsSince(start);
            for (size_t i = 0; i < receipt.rows().size(); ++i) {
                const purchasing::ReceiptRow& row = receipt.rows()[i];
                if (!row.blank()) {
                    receipt.setCurrcv(i, row.qtyord - row.qtyrec);
                }
            }
            receipt.computeReceivedTotal();
            const double entered = secondsSince(start);
            result = purchasing::saveReceipt(s, receipt);
            note = fmt::format(
                "work table built in {:.4f} s, rows entered by {:.4f} s, saved by {:.4f} s", built,
                entered, secondsSince(start));
        }
        const double seconds = secondsSince(start);
        if (result.outcome != purchasing::ReceiptSave::Saved) {
            throw std::runtime_error("the receipt was not saved: " + uiOutput());
        }
        m_adjustments = stored("invadj", before);
        if (m_adjustments.rows.size() != 3 * kLines) {
            throw std::runtime_error(fmt::format("{} adjustment rows", m_adjustments.rows.size()));
        }
        return seconds;
    }

    /// The raw side on one of its orders.
    double rawReceiveOne(int64_t po_number) {
        if (m_adjustments.rows.empty()) {
            throw std::runtime_error("our side wrote nothing");
        }
        const bool pg = engine() == Engine::Postgres;
        const std::string yes = pg ? "true" : "1";
        const std::string no = pg ? "false" : "0";
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        platform::Database& db = dataSet();
        const auto view = [&](const char* table) {
            return db.qualified(db.physicalName(registry().get(table)));
        };
        const auto col = [&](const char* table, const char* name) {
            return registry().get(table).field(name)->column();
        };
        raw->prepare(
            "header",
            "SELECT * FROM " + view("porders") + " WHERE " + col("porders", "po_number") + " = ?",
            1);
        raw->prepare("lines",
                     "SELECT * FROM " + view("poitems") + " WHERE " + col("poitems", "po_number") +
                         " = ? ORDER BY _recno",
                     1);
        raw->prepare("line", "SELECT * FROM " + view("poitems") + " WHERE _recno = ?", 1);
        raw->prepare("item",
                     "SELECT * FROM " + view("skus") + " WHERE " + col("skus", "item") + " = ?", 1);
        raw->prepare(
            "stock",
            "SELECT * FROM " + view("skumast") + " WHERE " + col("skumast", "sku") + " = ?", 1);
        raw->prepare("backorders",
                     "SELECT 1 FROM " + view("items") + " i JOIN " + view("orders") + " o ON o." +
                         col("orders", "ordernum") + " = i." + col("items", "ordernum") +
                         " WHERE i." + col("items", "item") + " = ? AND i." +
                         col("items", "backorderd") + " = " + yes + " AND i." +
                         col("items", "it_status") + " NOT IN ('D', 'N') AND o." +
                         col("orders", "odr_status") + " NOT IN ('D', 'E') AND o." +
                         col("orders", "released") + " = " + no,
                     1);
        raw->prepare("settings", "SELECT * FROM " + view("datacfg") + " ORDER BY _recno", 0);
        raw->prepare(
            "vendor",
            "SELECT * FROM " + view("vendor") + " WHERE " + col("vendor", "vendornum") + " = ?", 1);
        raw->prepare("average",
                     "SELECT " + col("porders", "po_date") + ", " + col("porders", "received") +
                         " FROM " + view("porders") + " WHERE " + col("porders", "vendornum") +
                         " = ? AND " + col("porders", "received") + " <> '0001-01-01' ORDER BY " +
                         col("porders", "received") + " DESC, " + col("porders", "po_number") +
                         " DESC",
                     1);
        raw->prepare("set_header",
                     "UPDATE " + all("porders") + " SET " + col("porders", "status") + " = ?, " +
                         col("porders", "received") + " = ?, " + col("porders", "totalrcvd") +
                         " = ?, " + col("porders", "subtotal") + " = ?, " + col("porders", "tax") +
                         " = ?, " + col("porders", "total") + " = ?, " + col("porders", "closed") +
                         " = " + yes + " WHERE " + col("porders", "po_number") + " = ?",
                     7);
        raw->prepare("set_average",
                     "UPDATE " + all("vendor") + " SET " + col("vendor", "deliveravg") +
                         " = ? WHERE " + col("vendor", "vendornum") + " = ?",
                     2);
        raw->prepare("move",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "onorder") + " = " +
                         col("skumast", "onorder") + " + ?, " + col("skumast", "onhand") + " = " +
                         col("skumast", "onhand") + " + ? WHERE " + col("skumast", "sku") + " = ?",
                     3);
        raw->prepare("set_line",
                     "UPDATE " + all("poitems") + " SET " + col("poitems", "qtyrec") + " = ?, " +
                         col("poitems", "closed") + " = " + yes + " WHERE _recno = ?",
                     2);
        raw->prepare("set_stock",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "bkodrcmts") + " = ?, " +
                         col("skumast", "expectdate") + " = ? WHERE " + col("skumast", "sku") +
                         " = ?",
                     3);
        prepareInsert(*raw, "adjustment", "invadj", m_adjustments);
        raw->prepare("highest_invadj",
                     "SELECT max(" + col("invadj", "invadjnum") + ") FROM " + all("invadj"), 0);
        const std::vector<std::vector<Param>> adjustmentRows = params(m_adjustments);
        const std::string order = std::to_string(po_number);
        RawNumbers numbers(*this);

        const auto start = Clock::now();
        // The work table's reads and the save's reads ahead of its transaction.
        std::vector<std::string> recnos;
        for (int pass = 0; pass < 2; ++pass) {
            (void)raw->first("header", {{order, true}});
            std::vector<std::string> row;
            (void)raw->run("lines", {{order, true}});
            for (int n = 0; n < kLines; ++n) {
                (void)raw->first("item", {{skuName(n)}});
                (void)raw->first("stock", {{skuName(n)}});
            }
        }
        for (const std::vector<std::string>& line :
             raw->rows("SELECT _recno FROM " + view("poitems") + " WHERE " +
                           col("poitems", "po_number") + " = ? ORDER BY _recno",
                       {{order, true}})) {
            recnos.push_back(line.front());
        }
        (void)raw->first("settings", {});
        (void)raw->first("vendor", {{std::to_string(kVendor), true}});
        for (int n = 0; n < kLines; ++n) {
            (void)raw->first("backorders", {{skuName(n)}});
        }
        (void)numbers.draw("invadj", "invadjnum", 3 * kLines, raw.get(), "highest_invadj");

        raw->begin();
        for (const std::string& recno : recnos) {
            (void)raw->first("line", {{recno, true}});
        }
        (void)raw->run("set_header", {{"RECEIVED"},
                                      {"2024-03-05"},
                                      {"5000.00"},
                                      {"5000.00"},
                                      {"0.00"},
                                      {"5000.00"},
                                      {order, true}});
        (void)raw->run("average", {{std::to_string(kVendor), true}});
        (void)raw->run("set_average", {{"10", true}, {std::to_string(kVendor), true}});
        for (int n = 0; n < kLines; ++n) {
            (void)raw->first("stock", {{skuName(n)}});
            (void)raw->run("move", {{std::to_string(-kQty), true}, {"0", true}, {skuName(n)}});
            (void)raw->first("stock", {{skuName(n)}});
            (void)raw->run("move", {{"0", true}, {std::to_string(kQty), true}, {skuName(n)}});
            for (int k = 0; k < 3; ++k) {
                (void)raw->run("adjustment", adjustmentRows[static_cast<size_t>(3 * n + k)]);
            }
        }
        for (const std::string& recno : recnos) {
            (void)raw->run("set_line", {{std::to_string(kQty), true}, {recno, true}});
        }
        for (int n = 0; n < kLines; ++n) {
            (void)raw->run("set_stock", {{""}, {"2024-03-15"}, {skuName(n)}});
        }
        raw->commit();
        return secondsSince(start);
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        appendRow(db, "vendor",
                  {{"vendornum", Value(kVendor)},
                   {"company", Value("Bench Vendor")},
                   {"deliveravg", Value(int64_t{7})}});
        for (int n = 0; n < kLines; ++n) {
            appendRow(
                db, "skus",
                {{"item", Value(skuName(n))}, {"sku", Value(skuName(n))}, {"active", Value(true)}});
            appendRow(db, "skumast",
                      {{"sku", Value(skuName(n))},
                       {"defaultdsc", Value("Bench item " + std::to_string(n))},
                       {"onorder", Value(2 * kRounds * kQty)},
                       {"vendornum", Value(kVendor)},
                       {"bkodrcmts", Value("Ordered on PO#1\rOrdered on PO#2")},
                       {"active", Value(true)}});
        }
        std::vector<int64_t> orders;
        for (int round = 0; round < kRounds; ++round) {
            orders.push_back(kOurOrder + round);
            orders.push_back(kRawOrder + round);
        }
        for (int64_t po : orders) {
            for (int n = 0; n < kLines; ++n) {
                appendRow(db, "poitems",
                          {{"po_itemnum", Value(po * 1000 + n)},
                           {"po_number", Value(po)},
                           {"item", Value(skuName(n))},
                           {"upc", Value("U" + skuName(n))},
                           {"qtyord", Value(kQty)},
                           {"cost", Value(platform::Decimal(10))},
                           {"total", Value(platform::Decimal(100))}});
            }
            appendRow(db, "porders",
                      {{"po_number", Value(po)},
                       {"vendornum", Value(kVendor)},
                       {"po_date", Value(s.clock().today().addDays(-10))},
                       {"status", Value("PRINTED")},
                       {"subtotal", Value(platform::Decimal(5000))},
                       {"total", Value(platform::Decimal(5000))}});
        }
        setFirstRow(db, "datacfg", {});
        for (const char* name : {"skus", "skumast", "porders", "poitems", "vendor", "datacfg",
                                 "invadj", "orders", "items", "cust"}) {
            core::OPENTABLE(s, name, s.dataSet.datadir);
        }
    }

private:
    std::string sqlName(const char* table) const { return schemaOf(table).sqlName(); }

    bench::StoredRows m_adjustments;
};

void benchReceive(benchmark::State& state, ReceiveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.receive(); }, bench.ourSeconds,
        int64_t{kLines});
}

void benchRawReceive(benchmark::State& state, ReceiveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawReceive(); }, bench.rawSeconds,
        int64_t{kLines});
}

void printSummary(ReceiveBench& bench) {
    bench::printRatio("purchasing_receive_bench", bench.name(), bench.ourSeconds, bench.rawSeconds,
                      kGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "a {}-line purchase order received in full, one transaction "
                              "(median of {}): saveReceipt {:.4f} s, raw SQL {:.4f} s",
                              kLines, kRounds, ours, raw);
                      });
    if (!bench.note.empty()) {
        fmt::print("purchasing_receive_bench {}: {}\n", bench.name(), bench.note);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ReceiveBench>(
        argc, argv, "purchasing_receive_bench",
        {{"receive", benchReceive, benchmark::kMillisecond},
         {"raw_receive", benchRawReceive, benchmark::kMillisecond}},
        printSummary);
}

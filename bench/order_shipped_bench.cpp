// Shipments on each engine: QUORVANE_BENCH_SHIPPED_ORDERS (default 2,000) orders of five lines
// (four plain SKUs and one set of two components), inventory log on, recorded as shipped one
// by one through shipping::recordShipment, against the engine's own C API doing the same reads
// and writes in the same transactions: per order BEGIN; the order row read under its row
// lock; its lines; per line the item's SKU, its stock record and the set's components; per
// stock record the catalog row's root and key, the catalog counters increment, the stock row
// read under its lock, reserved and on hand decrements and their two log rows; the line
// stamp; the ship fields; COMMIT. Nothing here asserts a time; the summary shows both
// figures and their ratio against the goal. The raw side reads an order's lines and a set's
// components with one statement each, made afresh each time (the C API's many-row read).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"
#include "shipping/order_shipped.h"

using namespace quorvane;

namespace {

// Each side ships this many orders, so fill() stores twice as many: 4,000 orders at the default
// size.
constexpr int64_t kDefaultOrders = 2'000;
constexpr double kGoalRatio = 2.0;
// Opening stock, on hand and reserved, of every SKU but the set. One raw run at the default size
// takes 2,000 from S1 and 4,000 from A, so a thousand million leaves ample room for repeated runs.
constexpr int64_t kPlenty = 1'000'000'000;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// One order line is made for each entry, in this order. The same list gives the catalog its rows,
// so every line finds its catalog row; the components A and B are not in it.
const std::vector<std::string> kLineItems = {"S1", "S2", "S3", "S4", "SET"};

// The environment is read on the first call only. Later calls return the stored count, which keeps
// the data set and both order ranges in step.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "order_shipped_bench", "QUORVANE_BENCH_SHIPPED_ORDERS", kDefaultOrders);
    return orders;
}

/// One engine: the plain SKUs S1 to S4, the set SET of 2 × A and 1 × B, all in catalog 1;
/// orders 1 to n for the recorder and n + 1 to 2n for the raw side, five lines each.
class OrderShippedBench : public bench::BenchDataSet {
public:
    // orderCount() is called here because the member `orders` is initialised only after the base
    // class.
    OrderShippedBench(Engine engine, std::string postgresUri)
        : BenchDataSet("order_shipped_bench", "order_shipped", "shipped", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();

    // Ships orders 1 to n through the recorder. The raw side has its own half of the orders, so
    // neither side meets an order that the other has shipped.
    double storeRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        for (int64_t n = 1; n <= orders; ++n) {
            // The recorder is given the order number and a callback that writes the ship fields on
            // the table it is handed. The callback takes `n` by value.
            const shipping::ShipmentAnswer answer = shipping::recordShipment(
                s, n, shipping::ShipmentLock::Order, [n](platform::Table& o, bool) {
                    // The number is padded with zeros to twelve digits: order 42 gets
                    // 1Z000000000042. The raw side builds its tracking text the same way, so both
                    // write values of equal length.
                    o.replace({{"shiptrack", Value(fmt::format("1Z{:012}", n))},
                               {"fxshipdate", Value(platform::Date(2024, 3, 5))}});
                });
            // Any other answer ends the run, so an order that was not recorded cannot pass as a
            // fast shipment.
            if (answer != shipping::ShipmentAnswer::ShippedNow) {
                throw std::runtime_error(fmt::format("order {} was not shipped", n));
            }
        }
        return secondsSince(start);
    }

    // Ships orders n + 1 to 2n with plain SQL. Statements that run many times are prepared before
    // the clock starts; the two many-row reads are built inside the loop.
    double rawRun() {
        (void)session();
        platform::Database& db = dataSet();
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        // Reads go through this name, while inserts and updates go to the table whose name ends in
        // `__all`. Both must address the same rows, because a `_recno` read from one is used to
        // update the other.
        auto view = [&](const char* table) { return db.qualified(table); };
        auto all = [&](const char* table) { return db.qualified(std::string(table) + "__all"); };
        // Added to the reads of the order row and the stock row, both updated later in the same
        // transaction. On Postgres the row then stays locked until the commit; on another engine
        // the text is empty and the SELECT runs unchanged.
        const std::string lock = engine() == Engine::Postgres ? " FOR UPDATE" : "";
        // The column behind the index tag. The value compared with it comes from
        // marketing::catalogItemKey, so the lookup uses the combined key of catalog number and
        // item.
        const std::string key = registry().get("catgskus").tag("catnumitem")->column;
        // Without `this->` the name would mean the variable being declared and not the member
        // function.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // Only `_recno` is used afterwards, to address the final update of the order. The other
        // columns are there so that the read carries the fields the work needs.
        raw->prepare("order",
                     "SELECT _recno, " + col("orders", "shiptrack") + ", " +
                         col("orders", "fxshipdate") + ", " + col("orders", "odr_status") + ", " +
                         col("orders", "odr_type") + ", " + col("orders", "catnum") + ", " +
                         col("orders", "shphold") + " FROM " + view("orders") + " WHERE " +
                         col("orders", "ordernum") + " = ?" + lock,
                     1);
        // If several rows share an item, the one with the lowest `_recno` is taken.
        raw->prepare("sku",
                     "SELECT " + col("skus", "sku") + " FROM " + view("skus") + " WHERE " +
                         col("skus", "item") + " = ? ORDER BY _recno LIMIT 1",
                     1);
        raw->prepare("master",
                     "SELECT _recno, " + col("skumast", "setsku") + " FROM " + view("skumast") +
                         " WHERE " + col("skumast", "sku") + " = ?",
                     1);
        // Run once per stock record for its cost alone: the loop throws the result away.
        raw->prepare("root",
                     "SELECT m." + col("skumast", "sc_rootsku") + " FROM " + view("skus") +
                         " s JOIN " + view("skumast") + " m ON m." + col("skumast", "sku") +
                         " = s." + col("skus", "sku") + " WHERE s." + col("skus", "item") +
                         " = ? AND m." + col("skumast", "sc_rootsku") +
                         " <> '' ORDER BY s._recno, m._recno LIMIT 1",
                     1);
        raw->prepare("catalog", "SELECT _recno FROM " + view("catgskus") + " WHERE " + key + " = ?",
                     1);
        // The database adds to the stored counters itself, so their old values need not be read
        // first. The marks stand for quantity, amount and `_recno`, in that order.
        raw->prepare("counts",
                     "UPDATE " + all("catgskus") + " SET " + col("catgskus", "q_shipped") + " = " +
                         col("catgskus", "q_shipped") + " + ?, " + col("catgskus", "s_shipped") +
                         " = " + col("catgskus", "s_shipped") + " + ? WHERE _recno = ?",
                     3);
        // The loop picks columns by position: 0 is `_recno`, 1 is onhand, 2 is reserved. Changing
        // the order here would swap the two figures in the log.
        raw->prepare("stock",
                     "SELECT _recno, " + col("skumast", "onhand") + ", " +
                         col("skumast", "reserved") + " FROM " + view("skumast") + " WHERE " +
                         col("skumast", "sku") + " = ?" + lock,
                     1);
        // The subtraction is done in the database. The figures read by "stock" serve only the log
        // rows.
        raw->prepare("reserved",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "reserved") + " = " +
                         col("skumast", "reserved") + " - ? WHERE _recno = ?",
                     2);
        raw->prepare("onhand",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "onhand") + " = " +
                         col("skumast", "onhand") + " - ? WHERE _recno = ?",
                     2);
        // The five columns that both log inserts share. The text ends with a comma because each
        // insert adds its own before, change and after columns, and the bound values must follow
        // the same order.
        const std::string logColumns =
            col("inventory_log", "sku") + ", " + col("inventory_log", "ordernum") + ", " +
            col("inventory_log", "comments") + ", " + col("inventory_log", "add_or_sub") + ", " +
            col("inventory_log", "comp_sku") + ", ";
        raw->prepare("logReserved",
                     "INSERT INTO " + all("inventory_log") + " (" + logColumns +
                         col("inventory_log", "res_before") + ", " +
                         col("inventory_log", "res_change") + ", " +
                         col("inventory_log", "res_after") + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     8);
        raw->prepare("logOnHand",
                     "INSERT INTO " + all("inventory_log") + " (" + logColumns +
                         col("inventory_log", "oh_before") + ", " +
                         col("inventory_log", "oh_change") + ", " +
                         col("inventory_log", "oh_after") + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     8);
        // Binds the time stamp, the shipped quantity and the line's `_recno`. The quantity is the
        // line's quanto, so the line is stamped as shipped in full.
        raw->prepare("stamp",
                     "UPDATE " + all("items") + " SET " + col("items", "inv_adj_dt") + " = ?, " +
                         col("items", "quants") + " = ? WHERE _recno = ?",
                     3);
        raw->prepare("ship",
                     "UPDATE " + all("orders") + " SET " + col("orders", "shiptrack") + " = ?, " +
                         col("orders", "fxshipdate") + " = ? WHERE _recno = ?",
                     3);
        const bool pg = engine() == Engine::Postgres;
        // Postgres gets the words true and false as text, any other engine gets 1 and 0 as
        // numbers, so the flag that marks a number is the opposite of `pg`.
        const Param falseParam{pg ? "false" : "0", !pg};
        const Param trueParam{pg ? "true" : "1", !pg};
        const auto start = Clock::now();
        // At the default size this is orders 2001 to 4000, the half that the recorder leaves
        // alone. Stock and catalog rows are shared by both halves.
        for (int64_t n = orders + 1; n <= 2 * orders; ++n) {
            const Param order{std::to_string(n), true};
            // Each order has its own transaction, so the cost of a commit is paid once per
            // shipment.
            raw->begin();
            std::vector<std::string> head;
            if (!raw->first("order", {order}, &head)) {
                throw std::runtime_error(fmt::format("order {} is missing", n));
            }
            // Columns by position: 0 is `_recno`, 1 the item, 2 quanto, 3 it_total. Reading by
            // `_recno` gives the lines in the order they were stored.
            const std::vector<std::vector<std::string>> lines =
                raw->rows("SELECT _recno, " + col("items", "item") + ", " + col("items", "quanto") +
                              ", " + col("items", "it_total") + " FROM " + view("items") +
                              " WHERE " + col("items", "ordernum") + " = ? ORDER BY _recno",
                          {order});
            // The number is set right in ten places: order 2001 is written with six blanks before
            // it.
            const std::string comment = fmt::format("Called from FEDEXIMP. Order # {:>10}", n);
            for (const std::vector<std::string>& line : lines) {
                // The result of the lookup is not checked directly. The vector starts empty for
                // each line, so if no row fills it, at(0) throws and the order is never committed.
                std::vector<std::string> sku;
                (void)raw->first("sku", {{line.at(1)}}, &sku);
                std::vector<std::string> master;
                (void)raw->first("master", {{sku.at(0)}}, &master);
                // The stock records that one line draws on, each with its quantity per unit. A
                // line for S1 gives (S1, 1); a line for SET gives (A, 2) and (B, 1).
                std::vector<std::pair<std::string, int64_t>> legs;
                // The flag arrives as text, and its spelling depends on the engine, so three forms
                // of true are accepted. Anything else counts as a plain SKU.
                const bool set =
                    master.at(1) == "1" || master.at(1) == "t" || master.at(1) == "true";
                if (set) {
                    for (const auto& c :
                         raw->rows("SELECT " + col("bom", "compsku") + ", " + col("bom", "qty") +
                                       " FROM " + view("bom") + " WHERE " +
                                       col("bom", "parentsku") + " = ? ORDER BY _recno",
                                   {{sku.at(0)}})) {
                        // Trailing blanks are cut, because the code is used next as a lookup value
                        // and is written to the log.
                        legs.emplace_back(platform::rtrim(c.at(0)), std::stoll(c.at(1)));
                    }
                } else {
                    legs.emplace_back(platform::rtrim(sku.at(0)), 1);
                }
                const int64_t quanto = std::stoll(line.at(2));
                // An order has six legs, one for each plain SKU and two for the set. With two log
                // rows per leg that makes twelve log rows per order.
                for (const auto& [code, qty] : legs) {
                    // Units of the line times units per set: a SET line with quanto 1 takes 2 of A
                    // and 1 of B.
                    const int64_t quantity = quanto * qty;
                    (void)raw->first("root", {{line.at(1)}});
                    std::vector<std::string> catalogRow;
                    // The key is built from the line's item and not from the component, so both
                    // legs of a SET line look up the row of SET. Without a catalog row the
                    // counters are skipped and the stock is still adjusted.
                    if (raw->first("catalog",
                                   {{marketing::catalogItemKey(1, platform::rtrim(line.at(1)))}},
                                   &catalogRow)) {
                        (void)raw->run("counts", {{std::to_string(quantity), true},
                                                  {line.at(3)},
                                                  {catalogRow.at(0), true}});
                    }
                    std::vector<std::string> stock;
                    (void)raw->first("stock", {{code}}, &stock);
                    // The figures from before the updates go to the log as the "before" values.
                    // With 1,000,000,000 on hand and a quantity of 2, the log row holds
                    // 1000000000, -2 and 999999998.
                    const int64_t onhand = std::stoll(stock.at(1));
                    const int64_t reserved = std::stoll(stock.at(2));
                    const Param q{std::to_string(quantity), true};
                    (void)raw->run("reserved", {q, {stock.at(0), true}});
                    (void)raw->run("logReserved", {{code},
                                                   order,
                                                   {comment},
                                                   {"SUB"},
                                                   set ? trueParam : falseParam,
                                                   {std::to_string(reserved), true},
                                                   {std::to_string(-quantity), true},
                                                   {std::to_string(reserved - quantity), true}});
                    (void)raw->run("onhand", {q, {stock.at(0), true}});
                    (void)raw->run("logOnHand", {{code},
                                                 order,
                                                 {comment},
                                                 {"SUB"},
                                                 set ? trueParam : falseParam,
                                                 {std::to_string(onhand), true},
                                                 {std::to_string(-quantity), true},
                                                 {std::to_string(onhand - quantity), true}});
                }
                (void)raw->run("stamp",
                               {{"2024-03-05 14:07:09"}, {line.at(2), true}, {line.at(0), true}});
            }
            (void)raw->run("ship",
                           {{fmt::format("1Z{:012}", n)}, {"2024-03-05"}, {head.at(0), true}});
            // Ends the transaction begun for this order, which makes all its writes take effect
            // together and frees its row locks for the next order.
            raw->commit();
        }
        return secondsSince(start);
    }

protected:
    // Stores the SKUs, the set's components, the catalog rows, the logging switch, and then the
    // orders for both sides in bulk.
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        for (const char* sku : {"S1", "S2", "S3", "S4", "A", "B", "SET"}) {
            // SET gets no stock of its own. Its shipments are charged to A and B, so its zero
            // figures are not drawn down by the raw side.
            const bool set = std::string(sku) == "SET";
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"setsku", Value(set)},
                       {"onhand", Value(set ? 0 : kPlenty)},
                       {"reserved", Value(set ? 0 : kPlenty)}});
            appendRow(db, "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        }
        appendRow(db, "bom",
                  {{"parentsku", Value("SET")}, {"compsku", Value("A")}, {"qty", Value(2)}});
        appendRow(db, "bom",
                  {{"parentsku", Value("SET")}, {"compsku", Value("B")}, {"qty", Value(1)}});
        // Catalog 1 lists the five items that can stand on a line. The components need no row,
        // since the counters are looked up by the line's item.
        for (const std::string& item : kLineItems) {
            appendRow(db, "catgskus", {{"catnum", Value(1)}, {"item", Value(item)}});
        }
        auto datacfg = db.open(registry().get("datacfg"), "datacfg_fill");
        datacfg->goTop();
        // replace() below needs a row to write to, so an empty table first gets a blank one.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // Turns the inventory log on, so that the recorder writes the log rows that the raw side
        // writes without asking.
        datacfg->replace({{"inv_log", Value(true)}});

        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto itemsTable = db.open(registry().get("items"), "items_fill");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> lineRows;
        // Covers both halves at once: 4,000 orders and 20,000 lines at the default size.
        for (int64_t n = 1; n <= 2 * orders; ++n) {
            platform::Record o(ordersTable->schema());
            o.set("ordernum", Value(n));
            o.set("custnum", Value(n));
            o.set("catnum", Value(1));
            o.set("odr_type", Value("S"));
            orderRows.push_back(std::move(o));
            int64_t k = 0;
            for (const std::string& item : kLineItems) {
                platform::Record l(itemsTable->schema());
                // The order number is shifted by one digit to make room for the line: order 3 gets
                // 31 to 35. This stays unique only while an order has fewer than ten lines.
                l.set("itemnum", Value(n * 10 + ++k));
                l.set("ordernum", Value(n));
                l.set("item", Value(item));
                l.set("quanto", Value(1));
                // Parsed from text, so the amount is an exact decimal and not a rounded binary
                // fraction.
                l.set("it_total", Value(platform::Decimal::parseOrThrow("12.50")));
                lineRows.push_back(std::move(l));
            }
        }
        ordersTable->appendAll(orderRows);
        itemsTable->appendAll(lineRows);
    }
};

// Times the recorder's half of the orders. The figure is the one storeRun() measured, and it is
// kept in storeSeconds for the summary.
void benchRecorder(benchmark::State& state, OrderShippedBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

// The counterpart for the raw half, kept in rawSeconds. rawRun() starts its clock after preparing
// its statements, so that work is not in the figure.
void benchRaw(benchmark::State& state, OrderShippedBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

void printSummary(OrderShippedBench& bench) {
    bench::printScaledSize("order_shipped_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_SHIPPED_ORDERS");
    // The lambda receives the two times in seconds, the recorder's first, and only puts them into
    // words.
    bench::printRatio("order_shipped_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} shipments of five lines: recorder {:.3f} s, raw SQL {:.3f} s",
                              bench.orders, ours, raw);
                      });
}

}  // namespace

// The third entry of each pair's description sets the unit in which the library reports that
// benchmark.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<OrderShippedBench>(
        argc, argv, "order_shipped_bench",
        {{"raw_shipments", benchRaw, benchmark::kMillisecond},
         {"recorder", benchRecorder, benchmark::kMillisecond}},
        printSummary);
}

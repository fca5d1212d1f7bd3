// Order saves on each engine: QUORVANE_BENCH_SAVED_ORDERS (default 200) new orders of ten
// lines (nine plain SKUs and one kit of two components), inventory log on, saved one by one
// through order_entry::SaveRec, against the engine's own C API doing the writes of such a save
// with the same commits: the order number and the block of line numbers each drawn under the
// lock of their `recnos` row and committed; then BEGIN; the order row; per line its catalog
// counters, the reserved count of each stock record it moves with its log row, and its line
// row; the order's totals; COMMIT. On SQLite the save is also shown as a multiple of one raw
// single-row commit measured in the same run. Nothing here asserts a time.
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
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "order_entry/order_save.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 200;
constexpr double kGoalRatio = 2.0;
// Compared only with the SQLite time per save in printSummary(); it does not influence the ratio
// goal.
constexpr double kGoalMilliseconds = 5.0;
// Stock on hand for each plain SKU and component. Every saved order reserves one more piece and
// nothing here releases it, so the figure has to stay far above the number of orders saved over
// all runs.
constexpr int64_t kPlenty = 1'000'000'000;
// Number of commits singleCommit() averages over, independent of the order count.
constexpr int kSingleCommits = 200;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// The lines of every order, shared by fill(), fillOrder() and rawRun() so that both sides save the
// same items. Its length must match the block of 10 line numbers rawRun() draws; A and B are
// absent because they only move as components of KIT.
const std::vector<std::string> kLineItems = {"S1", "S2", "S3", "S4", "S5",
                                             "S6", "S7", "S8", "S9", "KIT"};

// Read from the environment once, so the base class and the `orders` member get the same size.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "order_save_bench", "QUORVANE_BENCH_SAVED_ORDERS", kDefaultOrders);
    return orders;
}

// One engine's data set with three measurements: saves through SaveRec, the same writes as raw
// SQL, and bare single-row commits. The runs share the tables and nothing here deletes what they
// add, so order, line and log rows pile up and the reserved counts keep rising from run to run.
class OrderSaveBench : public bench::BenchDataSet {
public:
    // Calls orderCount() for the base class because the `orders` member is not yet initialised at
    // that point.
    OrderSaveBench(Engine engine, std::string postgresUri)
        : BenchDataSet("order_save_bench", "order_save", "saved", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();
    // Empty until the single commit case has run; printSummary() leaves out its SQLite line
    // without it.
    std::optional<double> singleCommitSeconds;

    // Adds the session's UI output to the text of any standard exception, since the message alone
    // may not show what the save reported.
    double storeRun() {
        try {
            return saveOrders();
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + ": " + uiOutput());
        }
    }

    // Sums the time of the SaveRec calls alone. Making the order state and filling the work tables
    // happens between the timed spans, so the result is less than the wall time of the loop.
    double saveOrders() {
        core::Session& s = session();
        ready(s);
        double seconds = 0;
        for (int64_t n = 0; n < orders; ++n) {
            order_entry::OrderState order(s);
            fillOrder(s, order);
            const auto start = Clock::now();
            // Any result other than 0 ends the whole run, so a time is never returned for a batch
            // with a failed save in it.
            if (order_entry::SaveRec(s, order, -1, 0, "S", false, "ADD") != 0) {
                throw std::runtime_error("an order was not saved: " + uiOutput());
            }
            seconds += secondsSince(start);
        }
        return seconds;
    }

    // Performs the writes of the same orders with prepared statements. Preparation comes first and
    // untimed; then each order draws its numbers, opens one transaction, writes its rows and
    // commits. Returns the seconds for all orders together.
    double rawRun() {
        core::Session& s = session();
        // The number rows exist before the first save makes them.
        if (core::GetRecNo(s, "orders", "ordernum") < 0 ||
            core::GetRecNo(s, "items", "itemnum") < 0) {
            throw std::runtime_error("no next numbers");
        }
        platform::Database& db = dataSet();
        // Takes column names from the registry, so the raw statements follow the schema's field to
        // column mapping instead of repeating it.
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        // Inserts and updates go to the physical table name with `__all` appended, while the stock
        // lookup below reads from the name without that ending.
        auto all = [&](platform::Database& d, const char* table) {
            return d.qualified(d.physicalName(registry().get(table)) + "__all");
        };
        const bool pg = engine() == Engine::Postgres;
        // On Postgres the stock row stays locked from its read until the commit, so the reserved
        // count written to the log still holds when the update runs. SQLite has no such clause.
        const std::string lock = pg ? " FOR UPDATE" : "";
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        RawNumbers numbers(*this);
        // Run by the draw of line numbers, which passes this statement's name along. The last
        // argument of prepare() is the number of placeholders, here none.
        raw->prepare("highest",
                     "SELECT max(" + col("items", "itemnum") + ") FROM " + all(db, "items"), 0);
        // Only the order and customer numbers vary; catalog 1, type S and status A are fixed to
        // match what fillOrder() sets.
        raw->prepare("order",
                     "INSERT INTO " + all(db, "orders") + " (" + col("orders", "ordernum") + ", " +
                         col("orders", "custnum") + ", " + col("orders", "catnum") + ", " +
                         col("orders", "odr_type") + ", " + col("orders", "odr_status") +
                         ") VALUES (?, ?, 1, 'S', 'A')",
                     2);
        // Written after the lines, as a second update of the order row. Both sums are 125: ten
        // lines of one piece at 12.50.
        raw->prepare("totals",
                     "UPDATE " + all(db, "orders") + " SET " + col("orders", "subtotal") +
                         " = ?, " + col("orders", "odr_total") + " = ? WHERE " +
                         col("orders", "ordernum") + " = ?",
                     3);
        // Adds to the counters inside the statement, so no read is needed first. The row is found
        // through the column of the `catnumitem` tag, whose key joins catalog and item.
        raw->prepare("counts",
                     "UPDATE " + all(db, "catgskus") + " SET " + col("catgskus", "q_demand") +
                         " = " + col("catgskus", "q_demand") + " + ?, " +
                         col("catgskus", "s_demand") + " = " + col("catgskus", "s_demand") +
                         " + ? WHERE " + registry().get("catgskus").tag("catnumitem")->column +
                         " = ?",
                     3);
        // Returns the record number for the update that follows and the reserved count that the
        // log row needs as its starting value.
        raw->prepare("stock",
                     "SELECT _recno, " + col("skumast", "reserved") + " FROM " +
                         db.qualified(db.physicalName(registry().get("skumast"))) + " WHERE " +
                         col("skumast", "sku") + " = ?" + lock,
                     1);
        raw->prepare("reserve",
                     "UPDATE " + all(db, "skumast") + " SET " + col("skumast", "reserved") + " = " +
                         col("skumast", "reserved") + " + ? WHERE _recno = ?",
                     2);
        // Six values per movement: SKU, order, comment, then the reserved count before, the change
        // and the count after.
        raw->prepare(
            "log",
            "INSERT INTO " + all(db, "inventory_log") + " (" + col("inventory_log", "sku") + ", " +
                col("inventory_log", "ordernum") + ", " + col("inventory_log", "comments") + ", " +
                col("inventory_log", "res_before") + ", " + col("inventory_log", "res_change") +
                ", " + col("inventory_log", "res_after") + ") VALUES (?, ?, ?, ?, ?, ?)",
            6);
        raw->prepare("line",
                     "INSERT INTO " + all(db, "items") + " (" + col("items", "itemnum") + ", " +
                         col("items", "ordernum") + ", " + col("items", "item") + ", " +
                         col("items", "quanto") + ", " + col("items", "it_unlist") + ", " +
                         col("items", "it_total") + ") VALUES (?, ?, ?, 1, 12.5, 12.5)",
                     3);
        // Only the line numbers are drawn with the "highest" statement; order numbers pass a null
        // pointer in its place. That statement must be prepared on this connection before the
        // first such draw.
        auto draw = [&](const char* table, const char* field, int64_t count, bool validate) {
            return numbers.draw(table, field, count, raw.get(), validate ? "highest" : nullptr);
        };
        // Starts after the connection and all statements are ready, so the loop measures number
        // draws, writes and commits.
        const auto start = Clock::now();
        for (int64_t n = 0; n < orders; ++n) {
            const int64_t ordernum = draw("orders", "ordernum", 1, false);
            int64_t itemnum = draw("items", "itemnum", 10, true);
            const Param order{std::to_string(ordernum), true};
            // Begins only after both draws, which commit on their own. The transaction then holds
            // 55 statements: the order, 10 counter updates, 11 stock movements of 3 each, 10 lines
            // and the totals.
            raw->begin();
            (void)raw->run("order", {order, {"7", true}});
            // The number is right-aligned in ten places, so order 42 has eight spaces before its
            // digits.
            const std::string comment = fmt::format("Order # {:>10}", ordernum);
            for (const std::string& item : kLineItems) {
                (void)raw->run("counts",
                               {{"1", true}, {"12.5"}, {marketing::catalogItemKey(1, item)}});
                // A plain item moves its own stock; the kit moves its two components instead and
                // never its own record. Ten lines therefore make 9 + 2 = 11 movements.
                std::vector<std::string> legs = {item};
                if (item == "KIT") {
                    legs = {"A", "B"};
                }
                for (const std::string& sku : legs) {
                    std::vector<std::string> stock;
                    (void)raw->first("stock", {{sku}}, &stock);
                    // Column 0 of the lookup is the record number and column 1 the reserved count.
                    // With 5 reserved, the log row gets 5, 1 and 6.
                    const int64_t reserved = std::stoll(stock.at(1));
                    (void)raw->run("reserve", {{"1", true}, {stock.at(0), true}});
                    (void)raw->run("log", {{sku},
                                           order,
                                           {comment},
                                           {std::to_string(reserved), true},
                                           {"1", true},
                                           {std::to_string(reserved + 1), true}});
                }
                (void)raw->run("line", {{std::to_string(itemnum++), true}, order, {item}});
            }
            (void)raw->run("totals", {{"125"}, {"125"}, order});
            // Makes the whole order durable at once, so an order costs this one commit besides
            // those of its two number draws.
            raw->commit();
        }
        return secondsSince(start);
    }

    /// One raw single-row commit (BEGIN, one row, COMMIT), in seconds each.
    double singleCommit() {
        // Uses a one-column insert into the error log, which no other statement here touches, so
        // that the time is almost wholly that of the commit.
        platform::Database& db = dataSet();
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        raw->prepare(
            "one",
            "INSERT INTO " + db.qualified(db.physicalName(registry().get("errorlog")) + "__all") +
                " (" + registry().get("errorlog").field("er_message")->column() + ") VALUES (?)",
            1);
        const auto start = Clock::now();
        for (int n = 0; n < kSingleCommits; ++n) {
            // Each row gets its own transaction; one transaction around the loop would spread a
            // single commit over 200 rows.
            raw->begin();
            (void)raw->run("one", {{"bench"}});
            raw->commit();
        }
        return secondsSince(start) / kSingleCommits;
    }

protected:
    // Sets up what one order needs: stock and item rows for each SKU, the kit's components,
    // catalog entries, customer 7 and the configuration row. No orders are written, as the runs
    // make those.
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        for (const char* sku :
             {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "A", "B", "KIT"}) {
            // The kit has no stock of its own; only its components A and B and the plain SKUs get
            // the large quantity.
            const bool set = std::string(sku) == "KIT";
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"setsku", Value(set)},
                       {"onhand", Value(set ? 0 : kPlenty)}});
            appendRow(db, "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        }
        // One A and one B per kit, which is why rawRun() reserves a single piece of each for the
        // KIT line.
        appendRow(db, "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("A")}, {"qty", Value(1)}});
        appendRow(db, "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("B")}, {"qty", Value(1)}});
        // Catalog 1 lists just the ten items an order sells. The counter update in rawRun() relies
        // on these rows, since an update without a matching row changes nothing.
        for (const std::string& item : kLineItems) {
            appendRow(db, "catgskus", {{"catnum", Value(1)}, {"item", Value(item)}});
        }
        // The same customer number is set in fillOrder() and bound in rawRun().
        appendRow(db, "cust", {{"custnum", Value(7)}, {"lastname", Value("SMITH")}});
        auto datacfg = db.open(registry().get("datacfg"), "datacfg_fill");
        datacfg->goTop();
        // A new table has no row to replace, so a blank one is appended first; an existing
        // configuration row is reused.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // Turns the inventory log on, so that SaveRec writes the log rows the raw side also
        // inserts.
        datacfg->replace({{"inv_log", Value(true)}, {"comp_crit", Value(1)}});
    }

private:
    // Gives the session a user only when it has none and opens the configuration table, before the
    // first order is built and outside the timed spans.
    void ready(core::Session& s) {
        if (s.login.lastid.empty()) {
            s.login.lastid = "BEN";
        }
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    }

    // Leaves the session's work tables and the order state as they would be just before a new
    // order is saved: header values in the state, ten lines in the line table.
    void fillOrder(core::Session& s, order_entry::OrderState& order) {
        platform::Table& lines = order_entry::lineTable(s);
        // Each order is a new customer's: the screen's tab of orders starts empty.
        for (platform::Table* table :
             {&lines, &order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable)}) {
            // The line table belongs to the session and outlives the order state, so lines left
            // from the previous order would be saved again with this one. Only work tables are
            // emptied; a table of another type is left alone.
            if (auto* work = dynamic_cast<platform::WorkTable*>(table)) {
                work->zap();
            }
        }
        // No number is known yet; -1 stands in its place until the save, matching the new order
        // the raw side draws a number for.
        order.set("ordernum", Value(int64_t{-1}));
        order.set("custnum", Value(int64_t{7}));
        order.set("catnum", Value(int64_t{1}));
        order.set("odr_type", Value("S"));
        order.set("odr_status", Value("A"));
        order.set("aemode", Value("ADD"));
        order.set("skipds", Value(true));
        order.set("noshpcost", Value(true));
        order.set("notaxcalc", Value(true));
        for (const std::string& item : kLineItems) {
            platform::Record row(lines.schema());
            row.set("item", Value(item));
            row.set("quanto", Value(int64_t{1}));
            // Parsed from text to keep the decimal exact. With a quantity of 1 the line total is
            // the same 12.50, and the ten lines add up to 125.00.
            row.set("it_unlist", Value(platform::Decimal::parseOrThrow("12.50")));
            row.set("itemtotal", Value(platform::Decimal::parseOrThrow("12.50")));
            (void)lines.append(row);
        }
    }
};

// Fetches the session in the preparation step; saveOrders() does its own timing and hands back the
// seconds.
void benchSave(benchmark::State& state, OrderSaveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, OrderSaveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

// Stores seconds per commit, unlike the other two cases, which store the seconds of a whole batch
// of orders.
void benchSingleCommit(benchmark::State& state, OrderSaveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.singleCommit(); },
        bench.singleCommitSeconds);
}

void printSummary(OrderSaveBench& bench) {
    bench::printScaledSize("order_save_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_SAVED_ORDERS");
    bench::printRatio("order_save_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} saves of ten-line orders: SaveRec {:.3f} s, raw SQL {:.3f} s",
                              bench.orders, ours, raw);
                      });
    // Needs both measurements, so a run filtered to one case skips it, and the check on the order
    // count prevents a division by zero.
    if (bench.engine() == Engine::Sqlite && bench.storeSeconds && bench.singleCommitSeconds &&
        bench.orders > 0) {
        // The batch time becomes milliseconds per save: 0.8 s for 200 orders is 4 ms, which meets
        // the goal of 5 ms. Against a single commit of 0.5 ms it is shown as 8.0 commits.
        const double perSave = *bench.storeSeconds / static_cast<double>(bench.orders) * 1000.0;
        const double single = *bench.singleCommitSeconds * 1000.0;
        fmt::print(
            "order_save_bench sqlite: one save {:.2f} ms = {:.1f} raw single-row commits of "
            "{:.3f} ms (goal under {:.0f} ms: {})\n",
            perSave, perSave / single, single, kGoalMilliseconds,
            perSave < kGoalMilliseconds ? "met" : "not met");
    }
}

}  // namespace

// Registers the three cases for each engine; the single commit case runs on Postgres too, although
// only SQLite's summary uses its figure.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<OrderSaveBench>(
        argc, argv, "order_save_bench",
        {{"raw_saves", benchRaw, benchmark::kMillisecond},
         {"single_commit", benchSingleCommit, benchmark::kMillisecond},
         {"save", benchSave, benchmark::kMillisecond}},
        printSummary);
}

// The back-order release on each engine: QUORVANE_BENCH_RELEASE_BACKORDERS (default 400; the
// full size is 20,000) back orders of a tenth as many SKUs, a tenth of the lines on kits of
// two components, a quarter of the orders with a second line that has no stock and so is
// split off. bkorels runs with its screens scripted (All SKUs, Save), against the engine's
// own C API doing the same reads and writes with the same transaction boundaries: the SKUs of
// the candidate lines; per SKU its stock record, its open quantity and its kits; the
// candidate lines; per order BEGIN, the order and its lines read, the served lines cleared,
// for a split the new back order, its moved line, its payment and both totals, the order
// stamped, its log row, COMMIT.
//
// The availability stage alone: the availability table built for all SKUs, against the one
// grouped query of the same figures.
//
// Each measured pair is one case of `figures`. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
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
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"
#include "release/bo_release.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultBackOrders = 400;
constexpr double kGoalRatio = 3.0;
using Clock = std::chrono::steady_clock;
using bench::Param;
using bench::secondsSince;
using platform::Engine;
using platform::Value;

// Read once and kept, so the count given to the base class and the one in `orders` cannot differ.
int64_t backOrderCount() {
    static const int64_t count = bench::countFromEnvironment(
        "release_bench", "QUORVANE_BENCH_RELEASE_BACKORDERS", kDefaultBackOrders);
    return count;
}

// Packs two numbers into one: main 400 with sub 1 gives 1,010,000,400, and with sub 2, as for an
// order split off from it, 1,020,000,400. main must stay below 10,000,000 or it runs into the sub
// digits. rawRun relies on this layout when it makes a new order's number.
int64_t backOrderNumber(int64_t main, int64_t sub = 1) {
    return 1'000'000'000 + sub * 10'000'000 + main;
}

/// One measured pair: the store's run and the raw SQL of the same work.
struct Figure {
    // Each side is empty until the benchmark case that measures it has run.
    std::optional<double> store;
    std::optional<double> raw;
};

// Runs the release and its availability stage through the store and as raw SQL on the same data.
// fill supplies the settings, customer, stock and kits; orders and lines come from reset alone. A
// release changes the orders, so reset must come before every release run.
class ReleaseBench : public bench::BenchDataSet {
public:
    ReleaseBench(Engine engine, std::string postgresUri)
        : BenchDataSet("release_bench", "release", "release", backOrderCount(), engine,
                       std::move(postgresUri)) {}
    // This body runs before the base class's destructor, so the session is closed while the
    // members declared here still exist.
    ~ReleaseBench() override { closeSession(); }

    int64_t orders = backOrderCount();
    // Computed from `orders`, which must therefore be declared first. 400 orders give 40 SKUs; two
    // is the least, because every kit takes two different components.
    int64_t skus = std::max<int64_t>(orders / 10, 2);
    Figure run;
    Figure availability;

    /// Before each run: the back orders and their lines as generated, no payments, no log.
    void reset() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        // Rows are deleted under the `__all` name, which the raw statements also write to, while
        // their reads go by the plain name. Payments are emptied too, so that rawRun can number
        // them from 1 each time.
        for (const char* table : {"orders", "items", "payments", "bkrellog"}) {
            db.connection().exec("DELETE FROM " + db.qualified(std::string(table) + "__all"));
        }
        auto orderTable = db.open(registry().get("orders"), "orders_fill");
        auto itemTable = db.open(registry().get("items"), "items_fill");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> itemRows;
        int64_t itemnum = 0;
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record order(orderTable->schema());
            order.set("ordernum", Value(backOrderNumber(n)));
            order.set("backodrnum", Value(n));
            order.set("custnum", Value(int64_t{1}));
            order.set("odr_type", Value("B"));
            order.set("odr_status", Value("A"));
            // Sixty different dates, so with more orders than that dates repeat and the sorting of
            // lines has to go on to quantity and number.
            order.set("odr_date", Value(platform::Date(2024, 1, 1).addDays(n % 60)));
            order.set("mop", Value("C"));
            orderRows.push_back(std::move(order));
            const auto line = [&](const std::string& item) {
                platform::Record row(itemTable->schema());
                row.set("itemnum", Value(++itemnum));
                row.set("ordernum", Value(backOrderNumber(n)));
                row.set("item", Value(item));
                row.set("quanto", Value(int64_t{1}));
                row.set("it_unlist", Value(platform::Decimal(10)));
                row.set("it_total", Value(platform::Decimal(10)));
                row.set("backorderd", Value(true));
                row.set("it_status", Value("A"));
                itemRows.push_back(std::move(row));
            };
            // Every tenth order asks for a kit, the others for a plain SKU, and every fourth gets
            // a second line that cannot be served. n = 20 has a kit and NOSTOCK, n = 21 a single
            // plain line. Of 400 orders, 100 are therefore split.
            line(n % 10 == 0 ? kitCode(n) : plainCode(n));
            if (n % 4 == 0) {
                line("NOSTOCK");
            }
        }
        orderTable->appendAll(orderRows);
        itemTable->appendAll(itemRows);
        s.closeAll();
        openSettings(s);
    }

    double storeRun() {
        core::Session& s = session();
        // Both screens are answered by callbacks, 1 from the options and true from the release
        // list, so the timed run waits for no input.
        release::BoReleaseScreens screens;
        screens.options = [](core::Session&) { return 1; };
        screens.releaseList = [](core::Session&) { return true; };
        const auto start = Clock::now();
        (void)release::bkorels(s, screens);
        const double seconds = secondsSince(start);
        // Checked after the clock has stopped. A run that released too few orders would look fast,
        // so it throws instead of giving a figure.
        expectReleased();
        return seconds;
    }

    double rawRun();
    double availabilityRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        // The 1 is the same answer the scripted options screen gives in storeRun.
        if (!release::buildAvailability(s, 1)) {
            throw std::runtime_error("no availability");
        }
        const double seconds = secondsSince(start);
        s.closeArea("TempSkuList");
        return seconds;
    }
    double availabilityRawRun();

private:
    // Codes wrap round: with 40 SKUs, n = 45 gives P000005.
    std::string plainCode(int64_t n) const { return fmt::format("P{:06}", n % skus); }
    // Counts in tens, as only every tenth order has a kit, and wraps after skus / 10 + 1 codes,
    // the number of kits fill makes. With 40 SKUs, n = 10 gives K000001 and n = 50 gives K000000
    // again.
    std::string kitCode(int64_t n) const {
        return fmt::format("K{:06}", (n / 10) % (skus / 10 + 1));
    }

    std::string col(const char* table, const char* field) const {
        return registry().get(table).field(field)->column();
    }
    std::string view(const char* table) { return dataSet().qualified(table); }
    std::string all(const char* table) { return dataSet().qualified(std::string(table) + "__all"); }

    static void openSettings(core::Session& s) { s.login.lastid = "BEN"; }

    // Counts in the database, so it judges both sides alike. Orders split off during a run stay
    // unreleased and do not count: 400 orders with 100 splits leave 500 rows, 400 of them
    // released.
    void expectReleased() {
        platform::Database& db = dataSet();
        const int64_t released = db.connection()
                                     .queryInt("SELECT COUNT(*) FROM " + view("orders") +
                                                   " WHERE " + col("orders", "released") + " = ?",
                                               {Value(true)})
                                     .value_or(0);
        if (released != orders) {
            throw std::runtime_error(fmt::format("{} of {} orders released", released, orders));
        }
    }

    void fill(core::Session& s, platform::Database& db) override {
        setFirstRow(s.store().installation(), "cfg", {{"usebkodrs", Value(true)}});
        setFirstRow(s.store().installation(), "switches", {{"auth_bkodr", Value(false)}});
        setFirstRow(db, "datacfg", {{"set_no_pay", Value(false)}});
        // The one customer that every generated order names; the raw insert of a split-off order
        // uses the same number.
        appendRow(db, "cust", {{"custnum", Value(int64_t{1})}, {"lastname", Value("Bench")}});
        auto skumast = db.open(registry().get("skumast"), "skumast_fill");
        auto skuTable = db.open(registry().get("skus"), "skus_fill");
        auto bom = db.open(registry().get("bom"), "bom_fill");
        std::vector<platform::Record> masters;
        std::vector<platform::Record> items;
        std::vector<platform::Record> boms;
        // Enters a code in both tables under the same name, since lines are matched to skus by
        // item and stock is looked up in skumast by sku. `set` marks a kit.
        const auto stock = [&](const std::string& code, int64_t onhand, bool set) {
            platform::Record master(skumast->schema());
            master.set("sku", Value(code));
            master.set("onhand", Value(onhand));
            master.set("setsku", Value(set));
            masters.push_back(std::move(master));
            platform::Record item(skuTable->schema());
            item.set("item", Value(code));
            item.set("sku", Value(code));
            item.set("descrip", Value("ITEM " + code));
            items.push_back(std::move(item));
        };
        // Stock equals the number of orders, which is enough for every release: an order takes at
        // most one unit of any plain SKU, directly or as a kit component. expectReleased counts on
        // it.
        for (int64_t k = 0; k < skus; ++k) {
            stock(fmt::format("P{:06}", k), orders, false);
        }
        // The bound is inclusive to match kitCode: K000000 to K000004 for 40 SKUs. A kit has no
        // stock of its own and is served from its components, K000004 from P000008 and P000009.
        for (int64_t k = 0; k <= skus / 10; ++k) {
            const std::string kit = fmt::format("K{:06}", k);
            stock(kit, 0, true);
            for (int64_t c : {2 * k % skus, (2 * k + 1) % skus}) {
                platform::Record row(bom->schema());
                row.set("parentsku", Value(kit));
                row.set("compsku", Value(fmt::format("P{:06}", c)));
                row.set("qty", Value(int64_t{1}));
                boms.push_back(std::move(row));
            }
        }
        // Has an item row, so its lines pass the join to skus, but no stock, so they cannot be
        // served.
        stock("NOSTOCK", 0, false);
        skumast->appendAll(masters);
        skuTable->appendAll(items);
        bom->appendAll(boms);
        openSettings(s);
    }
};

double ReleaseBench::rawRun() {
    (void)session();
    const bool pg = engine() == Engine::Postgres;
    // The second member is set for numbers and left off for text and dates. Truth values follow
    // the engine: the words true and false on Postgres, the numbers 1 and 0 on the other.
    const Param yes{pg ? "true" : "1", !pg};
    const Param no{pg ? "false" : "0", !pg};
    const Param today{session().clock().today().toIso()};
    // The value of a date that is not set; an order with this ship date has not shipped.
    const Param empty{"0001-01-01"};
    std::unique_ptr<bench::RawEngine> raw = this->raw();
    // Used for the SKU list and the line list alike, with the aliases i and o that `join` defines.
    // ?1 is false and serves several flags at once; ?2 is today, so an order held until a later
    // date stays out.
    const std::string candidate =
        "(i." + col("items", "it_status") + " = 'A' OR i." + col("items", "it_status") +
        " = '') AND o." + col("orders", "odr_type") + " = 'B' AND o." + col("orders", "released") +
        " = ?1 AND o." + col("orders", "processed") + " = ?1 AND o." + col("orders", "odr_status") +
        " <> 'D' AND o." + col("orders", "holduntil") + " <= ?2";
    const std::string join = " FROM " + view("items") + " i JOIN " + view("orders") + " o ON o." +
                             col("orders", "ordernum") + " = i." + col("items", "ordernum") +
                             " JOIN " + view("skus") + " s ON s." + col("skus", "item") + " = i." +
                             col("items", "item");
    // The named statements are prepared before the clock starts; the last argument is the number
    // of parameters. Results are read by position, so the column order matters: onhand is 0,
    // safetystk 1 and setsku 3.
    raw->prepare("stock",
                 "SELECT " + col("skumast", "onhand") + ", " + col("skumast", "safetystk") + ", " +
                     col("skumast", "outofstk") + ", " + col("skumast", "setsku") + " FROM " +
                     view("skumast") + " WHERE " + col("skumast", "sku") + " = ?1",
                 1);
    // Units promised to unshipped orders, leaving out back orders still waiting, because those are
    // the ones to be served. Right after reset every order is waiting and the sum is 0. COALESCE
    // turns the null of an empty sum into a 0 that std::stoll can read.
    raw->prepare("open",
                 "SELECT COALESCE(SUM(i." + col("items", "quanto") + "), 0) FROM " + view("items") +
                     " i JOIN " + view("orders") + " o ON o." + col("orders", "ordernum") +
                     " = i." + col("items", "ordernum") + " WHERE i." + col("items", "item") +
                     " = ?1 AND NOT (o." + col("orders", "odr_type") + " = 'B' AND o." +
                     col("orders", "released") + " = ?2 AND o." + col("orders", "processed") +
                     " = ?2) AND o." + col("orders", "fxshipdate") + " = ?3",
                 3);
    raw->prepare("parents",
                 "SELECT " + col("bom", "parentsku") + ", " + col("bom", "qty") + " FROM " +
                     view("bom") + " WHERE " + col("bom", "compsku") + " = ?1",
                 1);
    raw->prepare("children",
                 "SELECT " + col("bom", "compsku") + ", " + col("bom", "qty") + " FROM " +
                     view("bom") + " WHERE " + col("bom", "parentsku") + " = ?1",
                 1);
    raw->prepare(
        "order",
        "SELECT * FROM " + view("orders") + " WHERE " + col("orders", "ordernum") + " = ?1", 1);
    raw->prepare("lines",
                 "SELECT * FROM " + view("items") + " WHERE " + col("items", "ordernum") + " = ?1",
                 1);
    raw->prepare("clear",
                 "UPDATE " + all("items") + " SET " + col("items", "backorderd") + " = ?1 WHERE " +
                     col("items", "itemnum") + " = ?2",
                 2);
    // The literals fit the generated data: customer 1, and a total of 10 for the one NOSTOCK line
    // that moves.
    raw->prepare("newOrder",
                 "INSERT INTO " + all("orders") + " (" + col("orders", "ordernum") + ", " +
                     col("orders", "backodrnum") + ", " + col("orders", "custnum") + ", " +
                     col("orders", "odr_type") + ", " + col("orders", "odr_status") + ", " +
                     col("orders", "odr_total") + ", " + col("orders", "odrstatus") +
                     ") VALUES (?1, ?2, 1, 'B', 'A', 10, ?3)",
                 3);
    // The line gets the new order's number and a new number of its own in one step; ?3 finds it by
    // the old one.
    raw->prepare("move",
                 "UPDATE " + all("items") + " SET " + col("items", "ordernum") + " = ?1, " +
                     col("items", "itemnum") + " = ?2 WHERE " + col("items", "itemnum") + " = ?3",
                 3);
    raw->prepare("payment",
                 "INSERT INTO " + all("payments") + " (" + col("payments", "paynum") + ", " +
                     col("payments", "prime_amt") + ") VALUES (?1, 10)",
                 1);
    raw->prepare("paid",
                 "UPDATE " + all("orders") + " SET " + col("orders", "paynum") + " = ?1 WHERE " +
                     col("orders", "ordernum") + " = ?2",
                 2);
    // One served line of 10 stays on the order whether or not it was split, hence the fixed total.
    raw->prepare("stamp",
                 "UPDATE " + all("orders") + " SET " + col("orders", "released") + " = ?1, " +
                     col("orders", "releasdate") + " = ?2, " + col("orders", "user2") + " = '1', " +
                     col("orders", "odr_total") + " = 10, " + col("orders", "odrstatus") +
                     " = ?3 WHERE " + col("orders", "ordernum") + " = ?4",
                 4);
    raw->prepare("log",
                 "INSERT INTO " + all("bkrellog") + " (" + col("bkrellog", "ordernum") + ", " +
                     col("bkrellog", "relsdate") + ", " + col("bkrellog", "relsbtch") + ", " +
                     col("bkrellog", "rels_notes") + ", " + col("bkrellog", "released") + ", " +
                     col("bkrellog", "split") + ", " + col("bkrellog", "splitbo_no") +
                     ") VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)",
                 6);
    // Has no ORDER BY, as the lines are sorted in memory. Columns are read by position: order,
    // line, quantity, SKU, date.
    const std::string linesSql =
        "SELECT i." + col("items", "ordernum") + ", i." + col("items", "itemnum") + ", i." +
        col("items", "quanto") + ", s." + col("skus", "sku") + ", o." + col("orders", "odr_date") +
        join + " WHERE " + candidate + " AND o." + col("orders", "completed") + " = ?1 AND o." +
        col("orders", "historical") + " = ?1 AND i." + col("items", "schold") + " = ?1";
    // Filler text, cut to 140 characters for the new order's status and to 200 for the released
    // order's, and written whole to the log.
    const std::string note(400, 'n');
    std::vector<std::string> row;

    const auto start = Clock::now();
    // The availability table and the listed SKUs.
    std::map<std::string, int64_t> free;
    // Each kit's components with the units needed for one kit. A line counts as a kit line if its
    // SKU has an entry here.
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>> kits;
    // On hand less open quantity less safety stock: 400 on hand, 30 open and 20 safety leave 350.
    const auto avail = [&](const std::string& sku) {
        row.clear();
        (void)raw->first("stock", {{sku}}, &row);
        const int64_t onhand = std::stoll(row.at(0));
        const int64_t safety = std::stoll(row.at(1));
        row.clear();
        (void)raw->first("open", {{sku}, no, empty}, &row);
        return onhand - std::stoll(row.at(0)) - safety;
    };
    for (const std::vector<std::string>& sku :
         raw->rows("SELECT DISTINCT s." + col("skus", "sku") + join + " WHERE " + candidate,
                   {no, today})) {
        std::vector<std::string> codes = {sku.at(0)};
        row.clear();
        (void)raw->first("stock", {{sku.at(0)}}, &row);
        // The flag arrives as text, t from Postgres and 1 from the other engine. A kit is replaced
        // by its components, since its availability rests on theirs.
        if (row.at(3) == "1" || row.at(3) == "t") {
            codes.clear();
            for (const auto& child :
                 raw->rows("SELECT " + col("bom", "compsku") + " FROM " + view("bom") + " WHERE " +
                               col("bom", "parentsku") + " = ?1",
                           {{sku.at(0)}})) {
                codes.push_back(child.at(0));
            }
        }
        for (const std::string& code : codes) {
            // A code can come up twice, ordered alone and as a kit component; P000009 is both with
            // 40 SKUs.
            if (free.count(code) != 0) {
                continue;
            }
            row.clear();
            (void)raw->first("stock", {{code}}, &row);
            // Nothing above the safety stock means no entry in `free`. NOSTOCK ends here, and its
            // lines are passed over when the candidates are read.
            if (std::stoll(row.at(0)) - std::stoll(row.at(1)) <= 0) {
                continue;
            }
            free[code] = avail(code);
            for (const auto& parent :
                 raw->rows("SELECT " + col("bom", "parentsku") + " FROM " + view("bom") +
                               " WHERE " + col("bom", "compsku") + " = ?1",
                           {{code}})) {
                auto& children = kits[parent.at(0)];
                // The lookup has just made an empty list if the kit is new; a filled one is left
                // alone, so a kit's second component does not load it again.
                if (children.empty()) {
                    for (const auto& child :
                         raw->rows("SELECT " + col("bom", "compsku") + ", " + col("bom", "qty") +
                                       " FROM " + view("bom") + " WHERE " +
                                       col("bom", "parentsku") + " = ?1",
                                   {{parent.at(0)}})) {
                        children.emplace_back(child.at(0), std::stoll(child.at(1)));
                        // Allocation needs a figure for every component, also for one without
                        // stock; that figure may be 0 or less, and the kit then cannot be served.
                        if (free.count(child.at(0)) == 0) {
                            free[child.at(0)] = avail(child.at(0));
                        }
                    }
                }
            }
        }
    }
    // The candidate lines in the list's order, and the first allocation.
    struct Line {
        int64_t ordernum;
        int64_t itemnum;
        int64_t quanto;
        std::string sku;
        std::string date;
        bool set;
    };
    std::vector<Line> lines;
    for (const auto& r : raw->rows(linesSql, {no, today})) {
        const bool set = kits.count(r.at(3)) != 0;
        // A plain line without a figure cannot be served and is left out. Its order still has the
        // line in the database, which is how the split is noticed later.
        if (!set && free.count(r.at(3)) == 0) {
            continue;
        }
        lines.push_back(
            {std::stoll(r.at(0)), std::stoll(r.at(1)), std::stoll(r.at(2)), r.at(3), r.at(4), set});
    }
    // Decides who gets scarce stock: kits first, then older orders, larger quantities and lower
    // numbers. Dates are compared as year-month-day text, which sorts as the dates do. The line
    // number as last key leaves no ties, so every run allocates alike.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.set != b.set) {
            return a.set;
        }
        if (a.date != b.date) {
            return a.date < b.date;
        }
        if (a.quanto != b.quanto) {
            return a.quanto > b.quanto;
        }
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.itemnum < b.itemnum;
    });
    // An order with no line that can be served gets no entry and so no transaction; the map hands
    // out the others in ascending order.
    std::map<int64_t, std::vector<int64_t>> chosen;
    for (const Line& line : lines) {
        // A plain line is treated as a kit with one part of one unit, so both kinds go through the
        // same steps.
        std::vector<std::pair<std::string, int64_t>> parts =
            line.set ? kits[line.sku] : std::vector<std::pair<std::string, int64_t>>{{line.sku, 1}};
        // The scarcest part sets the limit. With 5 free of a part needing 1 unit and 5 of a part
        // needing 2, covers is min(5, 5 / 2) = 2: a line of 2 is served, a line of 3 is not, as no
        // line is served in part.
        int64_t covers = INT64_MAX;
        for (const auto& [code, units] : parts) {
            covers = std::min(covers, free.count(code) != 0 ? free[code] / units : 0);
        }
        if (line.quanto <= covers) {
            // Taken off at once, so the next line sees only what is left.
            for (const auto& [code, units] : parts) {
                free[code] -= line.quanto * units;
            }
            chosen[line.ordernum].push_back(line.itemnum);
        }
    }
    // The release, one order a transaction.
    int64_t nextItem = 10'000'000;
    // Can start at 1 because reset has emptied the payments. Moved lines are numbered from
    // 10,000,001, as nextItem is raised before use.
    int64_t nextPay = 1;
    for (const auto& [ordernum, itemnums] : chosen) {
        raw->begin();
        row.clear();
        (void)raw->first("order", {{std::to_string(ordernum), true}}, &row);
        const int64_t lineCount = raw->run("lines", {{std::to_string(ordernum), true}});
        // Only served lines lose the flag. Those still flagged are the ones the split moves, so
        // this has to come first.
        for (int64_t itemnum : itemnums) {
            (void)raw->run("clear", {no, {std::to_string(itemnum), true}});
        }
        (void)raw->run("lines", {{std::to_string(ordernum), true}});
        // n = 4 has two lines of which one is served, so 2 > 1 splits it; n = 5 has one line,
        // served, and stays whole.
        const bool split = lineCount > static_cast<int64_t>(itemnums.size());
        int64_t newOrder = 0;
        if (split) {
            // Raises the sub part by one: 1,010,000,004 becomes 1,020,000,004. The remainder on
            // division by 10,000,000 gives back the main number, 4.
            newOrder = ordernum + 10'000'000;
            (void)raw->run("newOrder", {{std::to_string(newOrder), true},
                                        {std::to_string(ordernum % 10'000'000), true},
                                        {note.substr(0, 140)}});
            for (const auto& r :
                 raw->rows("SELECT " + col("items", "itemnum") + " FROM " + view("items") +
                               " WHERE " + col("items", "ordernum") + " = ?1 AND " +
                               col("items", "backorderd") + " = ?2",
                           {{std::to_string(ordernum), true}, yes})) {
                (void)raw->run("move", {{std::to_string(newOrder), true},
                                        {std::to_string(++nextItem), true},
                                        {r.at(0), true}});
            }
            (void)raw->run("payment", {{std::to_string(nextPay), true}});
            (void)raw->run("paid",
                           {{std::to_string(nextPay++), true}, {std::to_string(newOrder), true}});
        }
        (void)raw->run("stamp",
                       {yes, today, {note.substr(0, 200)}, {std::to_string(ordernum), true}});
        (void)raw->run("log", {{std::to_string(ordernum), true},
                               today,
                               {note},
                               yes,
                               split ? yes : no,
                               {std::to_string(newOrder), true}});
        raw->commit();
    }
    // Includes the last commit but not the check that follows.
    const double seconds = secondsSince(start);
    expectReleased();
    return seconds;
}

double ReleaseBench::availabilityRawRun() {
    (void)session();
    const bool pg = engine() == Engine::Postgres;
    const Param no{pg ? "false" : "0", !pg};
    std::unique_ptr<bench::RawEngine> raw = this->raw();
    // One statement gives all the figures: stock less safety stock less open quantity, the last
    // from a subquery tied to each SKU. ?1 is false throughout and also keeps out kits, through
    // setsku. The final condition drops SKUs with nothing above their safety stock, NOSTOCK among
    // them.
    const std::string sql =
        "SELECT m." + col("skumast", "sku") + ", m." + col("skumast", "onhand") + " - m." +
        col("skumast", "safetystk") + " - COALESCE((SELECT SUM(i." + col("items", "quanto") +
        ") FROM " + view("items") + " i JOIN " + view("orders") + " o ON o." +
        col("orders", "ordernum") + " = i." + col("items", "ordernum") + " WHERE i." +
        col("items", "item") + " = m." + col("skumast", "sku") + " AND NOT (o." +
        col("orders", "odr_type") + " = 'B' AND o." + col("orders", "released") + " = ?1 AND o." +
        col("orders", "processed") + " = ?1)), 0) FROM " + view("skumast") + " m WHERE m." +
        col("skumast", "setsku") + " = ?1 AND m." + col("skumast", "onhand") + " - m." +
        col("skumast", "safetystk") + " > 0";
    // The rows are fetched and dropped; reading them is part of the work, but their values are not
    // used.
    const auto start = Clock::now();
    (void)raw->rows(sql, {no});
    return secondsSince(start);
}

// reset has to precede the run: a released order is no longer a candidate, and a second run would
// find nothing to do.
void benchRelease(benchmark::State& state, ReleaseBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.storeRun(); }, bench.run.store,
        bench.orders);
}
// Starts from the same state as benchRelease, so both sides have the same orders to release.
void benchReleaseRaw(benchmark::State& state, ReleaseBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.rawRun(); }, bench.run.raw, bench.orders);
}
// Passes the number of SKUs, not of orders, as this stage works through SKUs. Without reset,
// orders released by an earlier case would count as open quantity and change the figures.
void benchAvailability(benchmark::State& state, ReleaseBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.availabilityRun(); },
        bench.availability.store, bench.skus);
}
void benchAvailabilityRaw(benchmark::State& state, ReleaseBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.availabilityRawRun(); },
        bench.availability.raw, bench.skus);
}

// Prints two ratios, the whole release and the availability stage alone, so a slow release can be
// traced to that stage or to the rest.
void printSummary(const ReleaseBench& bench) {
    bench::printRatio("release_bench", bench.name() + " release run", bench.run.store,
                      bench.run.raw, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format("{} back orders of {} SKUs {:.3f} s, raw {:.3f} s",
                                             bench.orders, bench.skus, ours, raw);
                      });
    bench::printRatio("release_bench", bench.name() + " availability", bench.availability.store,
                      bench.availability.raw, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format("{} SKUs {:.3f} s, grouped query {:.3f} s", bench.skus,
                                             ours, raw);
                      });
}

}  // namespace

// Every case resets the data through its own callback, so none depends on what another has left
// behind.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<ReleaseBench>(
        argc, argv, "release_bench",
        {{"bkorels", benchRelease, benchmark::kMillisecond},
         {"raw_release", benchReleaseRaw, benchmark::kMillisecond},
         {"availability", benchAvailability, benchmark::kMillisecond},
         {"raw_availability", benchAvailabilityRaw, benchmark::kMillisecond}},
        printSummary);
}

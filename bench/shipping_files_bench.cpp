// The shipping software's files on each engine.
//
// StarShip import: QUORVANE_BENCH_STARSHIP_ORDERS (default 4,000) orders of one line, and a
// returned file of one package per order plus a second package for a quarter of them (5,000
// packages at full size), staged and applied through shipping::stageStarShipFile and
// shipping::update_orders_table, against the engine's own C API doing the same reads and
// writes in the same transactions: the staging rows in one transaction; then per package
// BEGIN; the order read under its row lock; its customer; for the first package the line,
// its SKU, the catalog counters, the stock row under its lock and its reserved and on-hand
// decrements, the line re-read and stamped, the settings the stock move and the completion
// test read, and the ship fields; the customer's record lock around it (PostgreSQL: an
// advisory lock; SQLite's file lock costs no statement); for a second package the package
// look-up and its `fdxtknos` row; the package count and `num_pkgs`; COMMIT.
//
// FedEx Ground export: QUORVANE_BENCH_FEDEX_ORDERS (default 5,000) printed orders waiting
// for FedEx Ground, written by shipping::fedexGroundRows and fedexGroundLine against the raw
// query of orders, customers and ship methods under the same conditions, with the same bytes
// written by fprintf and put on disk (fsync) as the writer's file is; the summary says when
// the two files differ.
//
// Nothing here asserts a time; the summary shows both figures and their ratio to the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"
#include "shipping/carrier_files.h"
#include "shipping/fedex_ground.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/starship_import.h"

using namespace quorvane;

namespace {

// The summary also compares the run's count with this figure, and prints the scaling note whenever
// the two differ.
constexpr int64_t kDefaultOrders = 4'000;
constexpr int64_t kDefaultExportOrders = 5'000;
// Read by returnFile, which steps by it, and by packages(), which rounds up by it. The two have to
// agree, or storeRun refuses the run for a wrong row count.
constexpr int64_t kSecondPackageEvery = 4;
constexpr double kGoalRatio = 2.0;
// Starting on-hand and reserved stock of the one SKU. Each order takes one piece off both, so
// 4,000 orders a side hardly dent it and stock cannot run out during a run.
constexpr int64_t kPlenty = 1'000'000'000;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// The static keeps the first answer for the whole process, so the row total handed to the base
// class, the `orders` member and the data of each engine rest on the same count.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "shipping_files_bench", "QUORVANE_BENCH_STARSHIP_ORDERS", kDefaultOrders);
    return orders;
}

// Kept in a static for the same reason as orderCount(): the rows filled in and the count exportRun
// checks have to match.
int64_t exportOrderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "shipping_files_bench", "QUORVANE_BENCH_FEDEX_ORDERS", kDefaultExportOrders);
    return orders;
}

/// The returned file of orders first .. last: a package each, a second for every fourth.
std::string returnFile(int64_t first, int64_t last) {
    // First packages all come before any second one. For orders 1 to 8 the lines are 1 to 8 with
    // 1Z numbers, then 1 and 5 with 2Z numbers, so an order already carries its first tracking
    // number when its second package is applied.
    std::string text;
    for (int64_t n = first; n <= last; ++n) {
        // Thirteen fields. rawRun picks them by position: 0 order, 2 tracking number, 4 weight, 7
        // cost, 9 date, 10 packer, so a field added or moved here shifts those indexes. The number
        // is padded to ten digits: order 7 gives 1Z0000000007.
        text += fmt::format(
            "{},,\"1Z{:010}\",\"5\",2.50,\"\",\"UPSG\",7.25,0,\"20240304\",\"PK\",,\r\n", n, n);
    }
    // Counting starts at `first`, not at a multiple of four: orders 4,001 to 8,000 give 4,001,
    // 4,005 and so on to 7,997, which is 1,000 lines, as many as orders 1 to 4,000 give.
    for (int64_t n = first; n <= last; n += kSecondPackageEvery) {
        // The 2Z prefix makes this number differ from the order's first one. That difference is
        // what sends the line down the second-package branch in rawRun.
        text += fmt::format(
            "{},,\"2Z{:010}\",\"5\",1.50,\"\",\"UPSG\",3.10,0,\"20240304\",\"PK\",,\r\n", n, n);
    }
    return text;
}

/// The fields of a returned line, quotes taken off.
std::vector<std::string> splitLine(const std::string& line) {
    // Starting with one empty field means each comma only has to open the next one, and empty
    // fields keep their place: 7,,"1Z", gives 7, an empty field, 1Z and an empty field.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            // The quote itself is dropped and only flips the state, so a comma between quotes
            // stays in the field. returnFile puts no quote inside a field, so no escape needs
            // handling.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            values.emplace_back();
        } else if (c != '\r' && c != '\n') {
            // Carriage returns and line feeds never get here, so the last field of a CRLF line
            // ends without one.
            values.back() += c;
        }
    }
    return values;
}

/// One engine: orders 1 .. n for the store's import and n + 1 .. 2n for the raw side, shipped
/// by method 1 (UPS), then 2n + 1 .. 2n + m printed and waiting for FedEx Ground (method 2);
/// each of one line of the plain SKU P in catalog 1, for a customer of its own.
class ShippingFilesBench : public bench::BenchDataSet {
public:
    // The base class is built before the members below, so the total is taken from the functions
    // and not from `orders` and `exportOrders`. At the default sizes it is 2 * 4,000 + 5,000 =
    // 13,000.
    ShippingFilesBench(Engine engine, std::string postgresUri)
        : BenchDataSet("shipping_files_bench", "shipping_files", "shipfiles",
                       2 * orderCount() + exportOrderCount(), engine, std::move(postgresUri)) {}

    int64_t orders = orderCount();
    int64_t exportOrders = exportOrderCount();
    // Rounded up because returnFile gives the first order of each group of four a second package,
    // even in a short last group: 5 orders give 5 + (5 + 3) / 4 = 7 packages, the extra two for
    // orders 1 and 5.
    int64_t packages() const {
        return orders + (orders + kSecondPackageEvery - 1) / kSecondPackageEvery;
    }
    // Empty until the matching export has run; printSummary compares the two files only when both
    // are set.
    std::optional<double> exportSeconds;
    std::optional<double> rawExportSeconds;

    std::filesystem::path file(const char* name) { return place().folder / name; }

    // Runs as the setup step of benchImport, so writing the file is not part of the seconds
    // storeRun returns.
    std::filesystem::path prepareStoreFile() {
        core::Session& s = session();
        (void)core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        const std::filesystem::path path = file("store_return.txt");
        // Binary mode keeps the CRLF line ends exactly as returnFile wrote them.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        const std::string text = returnFile(1, orders);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        return path;
    }

    // Times staging and applying together. Both counts are checked against packages(), so a run
    // that skipped some packages ends in an exception and never yields a fast-looking figure.
    double storeRun(const std::filesystem::path& path) {
        core::Session& s = session();
        // Taken after session(), so whatever that call has to set up stays outside the
        // measurement.
        const auto start = Clock::now();
        const shipping::StagedFile staged = shipping::stageStarShipFile(s, path, false);
        if (!staged.ok || staged.rows != packages()) {
            throw std::runtime_error("the returned file was not staged: " + staged.error);
        }
        const shipping::OrderUpdateCounts counts =
            shipping::update_orders_table(s, "", shipping::starshipImportKind());
        // Read before closeImpfile, which keeps the closing of the staged file out of the figure.
        const double seconds = secondsSince(start);
        shipping::closeImpfile(s);
        // `applied` has to cover the second packages too: 5,000 for 4,000 orders.
        if (counts.applied != packages()) {
            throw std::runtime_error(
                fmt::format("{} of {} packages applied", counts.applied, packages()));
        }
        return seconds;
    }

    // Works on orders n + 1 to 2n, so neither side meets orders the other has already shipped.
    // Connecting, preparing the statements and building the text come before the clock starts;
    // splitting the lines, staging them and one transaction per package come after it.
    double rawRun() {
        (void)session();
        platform::Database& db = dataSet();
        // Column names come from the registry, so the SQL below follows the schema's own names for
        // the fields.
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        auto view = [&](const char* table) { return db.qualified(table); };
        // Reads below go through the plain table name, while updates and inserts on the store's
        // tables go to its `__all` relation.
        auto all = [&](const char* table) { return db.qualified(std::string(table) + "__all"); };
        const bool pg = engine() == Engine::Postgres;
        // Added to the order and stock reads. SQLite has no FOR UPDATE clause, so there the same
        // statements go without it.
        const std::string lock = pg ? " FOR UPDATE" : "";
        // One key column covers catalog number and item together; the value compared with it is
        // built by marketing::catalogItemKey.
        const std::string key = registry().get("catgskus").tag("catnumitem")->column;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        raw->exec(
            "CREATE TEMP TABLE IF NOT EXISTS raw_impfile (ordernum BIGINT, trackingno TEXT, "
            "weight NUMERIC, shipcost NUMERIC, cdate TEXT, packer TEXT, shipdate TEXT)");
        // CREATE ... IF NOT EXISTS leaves the rows of a table that is already there, so this
        // delete is what makes staging start empty.
        raw->exec("DELETE FROM raw_impfile");
        // The last argument is the number of question marks in the statement; a change to the SQL
        // has to keep the two equal.
        raw->prepare("stage",
                     "INSERT INTO raw_impfile (ordernum, trackingno, weight, shipcost, cdate, "
                     "packer, shipdate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     7);
        // The result is read by position: 0 record number, 1 customer, 2 tracking number, 3 ship
        // date. A column put in before these would shift them.
        raw->prepare("order",
                     "SELECT _recno, " + col("orders", "custnum") + ", " +
                         col("orders", "shiptrack") + ", " + col("orders", "fxshipdate") + ", " +
                         col("orders", "odr_status") + ", " + col("orders", "shphold") + " FROM " +
                         view("orders") + " WHERE " + col("orders", "ordernum") + " = ?" + lock,
                     1);
        // Ordering by _recno with LIMIT 1 settles on the earliest record if a customer number
        // occurs twice.
        raw->prepare("cust",
                     "SELECT _recno FROM " + view("cust") + " WHERE " + col("cust", "custnum") +
                         " = ? ORDER BY _recno LIMIT 1",
                     1);
        raw->prepare("lines",
                     "SELECT _recno, " + col("items", "item") + ", " + col("items", "quanto") +
                         ", " + col("items", "it_total") + " FROM " + view("items") + " WHERE " +
                         col("items", "ordernum") + " = ? ORDER BY _recno",
                     1);
        raw->prepare("sku",
                     "SELECT " + col("skus", "sku") + " FROM " + view("skus") + " WHERE " +
                         col("skus", "item") + " = ? ORDER BY _recno LIMIT 1",
                     1);
        raw->prepare("catalog", "SELECT _recno FROM " + view("catgskus") + " WHERE " + key + " = ?",
                     1);
        // The sums are made inside the UPDATE, so the old counters need not be read first.
        raw->prepare("counts",
                     "UPDATE " + all("catgskus") + " SET " + col("catgskus", "q_shipped") + " = " +
                         col("catgskus", "q_shipped") + " + ?, " + col("catgskus", "s_shipped") +
                         " = " + col("catgskus", "s_shipped") + " + ? WHERE _recno = ?",
                     3);
        raw->prepare("stock",
                     "SELECT _recno FROM " + view("skumast") + " WHERE " + col("skumast", "sku") +
                         " = ?" + lock,
                     1);
        // Both figures fall by the same quantity, which is why the caller passes the line's
        // quantity twice.
        raw->prepare("move",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "reserved") + " = " +
                         col("skumast", "reserved") + " - ?, " + col("skumast", "onhand") + " = " +
                         col("skumast", "onhand") + " - ? WHERE _recno = ?",
                     3);
        raw->prepare("stamp",
                     "UPDATE " + all("items") + " SET " + col("items", "inv_adj_dt") + " = ?, " +
                         col("items", "quants") + " = ? WHERE _recno = ?",
                     3);
        // Cost comes before weight here, while a staged row holds weight at 2 and cost at 3. The
        // caller therefore passes row[3] before row[2].
        raw->prepare("ship",
                     "UPDATE " + all("orders") + " SET " + col("orders", "fxshipdate") + " = ?, " +
                         col("orders", "shiptrack") + " = ?, " + col("orders", "shipcost") +
                         " = ?, " + col("orders", "weight") + " = ?, " + col("orders", "packer") +
                         " = ?, " + col("orders", "completed") + " = ? WHERE _recno = ?",
                     7);
        // Asks whether this tracking number is already listed for the order, so that the same
        // package is not added twice.
        raw->prepare("package",
                     "SELECT COUNT(*) FROM " + view("fdxtknos") + " WHERE " +
                         col("fdxtknos", "fd_orderno") + " = ? AND " +
                         col("fdxtknos", "fd_trackno") + " = ?",
                     2);
        // As in "ship", cost stands before weight in the parameter order.
        raw->prepare("addPackage",
                     "INSERT INTO " + all("fdxtknos") + " (" + col("fdxtknos", "fd_orderno") +
                         ", " + col("fdxtknos", "fd_trackno") + ", " +
                         col("fdxtknos", "fd_shpcost") + ", " + col("fdxtknos", "fd_weight") +
                         ", " + col("fdxtknos", "fd_packer") + ", " + col("fdxtknos", "fd_shipdt") +
                         ") VALUES (?, ?, ?, ?, ?, ?)",
                     6);
        // Counts only the packages after the first; the first one lives on the order row itself.
        raw->prepare("packages",
                     "SELECT COUNT(*) FROM " + view("fdxtknos") + " WHERE " +
                         col("fdxtknos", "fd_orderno") + " = ?",
                     1);
        raw->prepare("pkgs",
                     "UPDATE " + all("orders") + " SET " + col("orders", "num_pkgs") +
                         " = ? WHERE _recno = ?",
                     2);
        raw->prepare("settings",
                     "SELECT " + col("datacfg", "inv_log") + ", " + col("datacfg", "comp_crit") +
                         " FROM " + view("datacfg") + " ORDER BY _recno LIMIT 1",
                     0);
        raw->prepare(
            "line",
            "SELECT " + col("items", "inv_adj_dt") + " FROM " + view("items") + " WHERE _recno = ?",
            1);
        // SQLite has no advisory lock functions, so preparing these statements there would fail.
        if (pg) {
            // The customer's record lock, as the store takes it on this engine.
            raw->prepare("lockCust", "SELECT pg_try_advisory_lock(1, ?)", 1);
            // Locks from pg_try_advisory_lock belong to the session and outlast COMMIT, so each
            // one needs this explicit release.
            raw->prepare("unlockCust", "SELECT pg_advisory_unlock(1, ?)", 1);
        }
        // Kept in memory: the raw time includes splitting the lines but not reading a file from
        // disk.
        const std::string text = returnFile(orders + 1, 2 * orders);
        // PostgreSQL gets the boolean as the text true, SQLite as the number 1. In this function
        // the second member is set for whole numbers such as order numbers, quantities and record
        // numbers, and left out for decimals, dates and text.
        const Param trueParam{pg ? "true" : "1", !pg};
        const auto start = Clock::now();
        std::vector<std::vector<std::string>> staged;
        raw->begin();
        // returnFile ends its last line with a line feed, so `at` then equals the size and no
        // empty row is staged. Text without that line feed would also end here, because `end` is
        // then npos.
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            std::vector<std::string> v = splitLine(line);
            // Turns 20240304 into 2024-03-04, the form used for the ship dates written later.
            const std::string date =
                v[9].substr(0, 4) + "-" + v[9].substr(4, 2) + "-" + v[9].substr(6, 2);
            (void)raw->run("stage",
                           {{v[0], true}, {v[2]}, {v[4]}, {v[7]}, {v[9]}, {v[10]}, {date}});
            // Layout used by the loop below: 0 order, 1 tracking number, 2 weight, 3 cost, 4
            // packer, 5 ship date.
            staged.push_back({v[0], v[2], v[4], v[7], v[10], date});
        }
        raw->commit();
        // Works through the rows in file order, so the first package of an order is committed
        // before its second one is looked at.
        for (const std::vector<std::string>& row : staged) {
            const Param order{row[0], true};
            raw->begin();
            std::vector<std::string> head;
            if (!raw->first("order", {order}, &head)) {
                throw std::runtime_error("order " + row[0] + " is missing");
            }
            // The customer's record number, not the customer number, is the key of the advisory
            // lock and of its release.
            std::vector<std::string> customer;
            (void)raw->first("cust", {{head.at(1), true}}, &customer);
            if (pg) {
                (void)raw->first("lockCust", {{customer.at(0), true}});
            }
            // Trimmed so that a field holding only blanks counts as no tracking number.
            const std::string track = platform::alltrim(head.at(2));
            // True while the order has neither a tracking number nor a ship date; a missing date
            // may come back as empty text or as 0001-01-01. Only then is stock moved.
            const bool pending =
                track.empty() && (head.at(3).empty() || head.at(3) == "0001-01-01");
            // Order 4,001 starts blank, so 1Z0000004001 ships it here; 2Z0000004001 then finds
            // another number on it and goes to the else branch. If the same first package comes
            // again, the ship fields are rewritten but `pending` is false, so stock does not drop
            // twice.
            if (track.empty() || track == row[1]) {
                if (pending) {
                    (void)raw->first("settings", {});
                    for (const auto& line :
                         raw->rows("SELECT _recno, " + col("items", "item") + ", " +
                                       col("items", "quanto") + ", " + col("items", "it_total") +
                                       " FROM " + view("items") + " WHERE " +
                                       col("items", "ordernum") + " = ? ORDER BY _recno",
                                   {order})) {
                        std::vector<std::string> sku;
                        (void)raw->first("sku", {{line.at(1)}}, &sku);
                        std::vector<std::string> catalogRow;
                        // Catalog 1 is the one fill() gives each order. An item without a row in
                        // it only skips the counters; the stock move below still takes place.
                        if (raw->first(
                                "catalog",
                                {{marketing::catalogItemKey(1, platform::rtrim(line.at(1)))}},
                                &catalogRow)) {
                            (void)raw->run(
                                "counts",
                                {{line.at(2), true}, {line.at(3)}, {catalogRow.at(0), true}});
                        }
                        // The row is read under its lock before "move" changes it, and the lock
                        // holds until this package's COMMIT.
                        std::vector<std::string> stock;
                        (void)raw->first("stock", {{platform::rtrim(sku.at(0))}}, &stock);
                        (void)raw->run(
                            "move", {{line.at(2), true}, {line.at(2), true}, {stock.at(0), true}});
                        (void)raw->run(
                            "stamp",
                            {{"2024-03-05 14:07:09"}, {line.at(2), true}, {line.at(0), true}});
                    }
                }
                (void)raw->first("settings", {});
                (void)raw->run("ship", {{row[5]},
                                        {row[1]},
                                        {row[3]},
                                        {row[2]},
                                        {row[4]},
                                        trueParam,
                                        {head.at(0), true}});
            } else {
                std::vector<std::string> listed;
                (void)raw->first("package", {order, {row[1]}}, &listed);
                // The count arrives as text, hence the comparison with "0" and not with a number.
                if (listed.at(0) == "0") {
                    (void)raw->run("addPackage",
                                   {order, {row[1]}, {row[3]}, {row[2]}, {row[4]}, {row[5]}});
                }
            }
            // Counted after the insert in the same transaction, so a package added just above is
            // included: a first package gives 1 + 0 = 1, a second one 1 + 1 = 2.
            std::vector<std::string> count;
            (void)raw->first("packages", {order}, &count);
            (void)raw->run(
                "pkgs", {{std::to_string(1 + std::stoll(count.at(0))), true}, {head.at(0), true}});
            raw->commit();
            // Released only after the commit, so a session that gets the customer's lock next
            // already sees this package's changes.
            if (pg) {
                (void)raw->first("unlockCust", {{customer.at(0), true}});
            }
        }
        return secondsSince(start);
    }

    /// The FedEx Ground lines of the waiting orders through the writer's own selection rows.
    double exportRun() {
        // The clock covers selection, building the rows, formatting them and writing the file, the
        // same span rawExportRun times with its query and fprintf.
        core::Session& s = session();
        const auto start = Clock::now();
        const std::vector<shipping::SelectedOrder> selected = shipping::selectCarrierOrders(
            s, shipping::CarrierChoice::FedExGround, shipping::SelectionScope{});
        const std::vector<shipping::FedexGroundRow> rows =
            shipping::fedexGroundRows(s, selected, false);
        // All lines are gathered first and handed to writeExportFile in one call.
        std::string bytes;
        for (const shipping::FedexGroundRow& row : rows) {
            bytes += shipping::fedexGroundLine(row, false);
        }
        const std::filesystem::path path = file("fedex_ground.txt");
        // The write happens first, then the count is checked. It has to equal the waiting orders
        // exactly, so selecting a StarShip order by mistake fails as surely as missing a FedEx
        // one.
        if (shipping::writeExportFile(path, bytes) != 0 ||
            static_cast<int64_t>(rows.size()) != exportOrders) {
            throw std::runtime_error("the FedEx Ground file was not written whole");
        }
        return secondsSince(start);
    }

    // Only reads the orders, so it can run any number of times and find the same rows.
    double rawExportRun() {
        (void)session();
        platform::Database& db = dataSet();
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        auto view = [&](const char* table) { return db.qualified(table); };
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const auto start = Clock::now();
        // The loop below reads the columns by position, 0 order number to 11 country; country is
        // selected last but printed before the zip code. The StarShip orders drop out twice over,
        // having no print date and a UPS method. ORDER BY o._recno fixes the line order, without
        // which the two files could differ with equal rows.
        const auto rows = raw->rows(
            "SELECT o." + col("orders", "ordernum") + ", c." + col("cust", "firstname") + ", c." +
                col("cust", "lastname") + ", c." + col("cust", "company") + ", c." +
                col("cust", "addr") + ", c." + col("cust", "addr2") + ", c." + col("cust", "city") +
                ", c." + col("cust", "state") + ", c." + col("cust", "zipcode") + ", c." +
                col("cust", "phone") + ", m." + col("shipmeth", "hcode") + ", c." +
                col("cust", "country") + " FROM " + view("orders") + " o JOIN " + view("cust") +
                " c ON c." + col("cust", "custnum") + " = o." + col("orders", "custnum") +
                " JOIN " + view("shipmeth") + " m ON m." + col("shipmeth", "smnum") + " = o." +
                col("orders", "shipvia") + " WHERE o." + col("orders", "processed") +
                " = ? AND o." + col("orders", "completed") + " = false AND o." +
                col("orders", "historical") + " = false AND (o." + col("orders", "shiptrack") +
                " = '' OR (o." + col("orders", "shphold") + " = true AND o." +
                col("orders", "completed") + " = false)) AND o." + col("orders", "odr_status") +
                " <> 'D' AND o." + col("orders", "odr_type") + " <> 'R' AND o." +
                col("orders", "psprtdate") + " > '0001-01-01' AND m." +
                col("shipmeth", "hcarrier") + " LIKE 'FEDEX%' ORDER BY o._recno",
            {{engine() == Engine::Postgres ? "true" : "1", engine() != Engine::Postgres}});
        // A name of its own, so the writer's file is still there for sameExportFiles to compare.
        const std::filesystem::path path = file("fedex_ground_raw.txt");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        // Changes only the letters a to z and passes other bytes through, whatever the locale.
        const auto upper = [](std::string text) {
            for (char& c : text) {
                if (c >= 'a' && c <= 'z') {
                    c = static_cast<char>(c - 'a' + 'A');
                }
            }
            return text;
        };
        for (const auto& r : rows) {
            // Keeps the digits only: (217) 555-0101 becomes 2175550101. A phone without digits is
            // printed as the fixed number in the call below.
            std::string phone;
            for (char c : r[9]) {
                if (c >= '0' && c <= '9') {
                    phone += c;
                }
            }
            // Held in a variable because it is tested for empty and then printed. The other
            // upper() results are temporaries that last until the fprintf statement ends, so their
            // c_str() pointers hold for the call. fill() sets no company, so the lines here carry
            // the single quote.
            const std::string company = upper(r[3]);
            std::fprintf(out,
                         "\"\",\"%s\",\"%s %s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\","
                         "\"%s\",\"%s\",\"%s\",1,\"\"\r\n",
                         r[0].c_str(), upper(r[1]).c_str(), upper(r[2]).c_str(),
                         company.empty() ? "'" : company.c_str(), upper(r[4]).c_str(),
                         upper(r[5]).c_str(), upper(r[6]).c_str(), upper(r[7]).c_str(),
                         upper(r[11]).c_str(), r[8].c_str(),
                         phone.empty() ? "1234567890" : phone.c_str(), r[10].c_str());
        }
        // The writer's file is on disk when it returns: this one too.
        std::fflush(out);
        (void)::fsync(::fileno(out));
        std::fclose(out);
        // Read after fsync and fclose, so the raw figure includes getting the bytes onto the disk.
        return secondsSince(start);
    }

protected:
    // Writes the shared rows one at a time, then builds customers, orders and lines in memory and
    // appends each table in one call.
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        appendRow(db, "skumast",
                  {{"sku", Value("P")}, {"onhand", Value(kPlenty)}, {"reserved", Value(kPlenty)}});
        // Links item P to stock SKU P. rawRun follows this chain from the order line to skus and
        // on to the skumast row.
        appendRow(db, "skus", {{"item", Value("P")}, {"sku", Value("P")}, {"active", Value(true)}});
        appendRow(db, "catgskus", {{"catnum", Value(1)}, {"item", Value("P")}});
        // Carrier UPS keeps orders with this method out of the raw export's FEDEX% condition, and
        // UPSG is the method code returnFile writes on its lines.
        appendRow(db, "shipmeth",
                  {{"smnum", Value(1)},
                   {"smname", Value("UPS Ground")},
                   {"hcarrier", Value("UPS")},
                   {"hcode", Value("GND")},
                   {"sm_code", Value("UPSG")}});
        // The carrier text is what the raw export's LIKE 'FEDEX%' matches, and GRD is the code it
        // prints near the end of each line.
        appendRow(db, "shipmeth",
                  {{"smnum", Value(2)},
                   {"smname", Value("FedEx Ground")},
                   {"hcarrier", Value("FEDEX")},
                   {"hcode", Value("GRD")}});
        setFirstRow(db, "datacfg", {{"comp_crit", Value(1)}});

        auto custTable = db.open(registry().get("cust"), "cust_fill");
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto itemsTable = db.open(registry().get("items"), "items_fill");
        std::vector<platform::Record> custRows;
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> lineRows;
        // 1 .. 2n for the StarShip import, 2n + 1 .. 2n + m printed and waiting for FedEx
        // Ground.
        for (int64_t n = 1; n <= 2 * orders + exportOrders; ++n) {
            // At the default sizes orders 1 to 8,000 are for the import and 8,001 to 13,000 for
            // FedEx Ground.
            const bool fedex = n > 2 * orders;
            platform::Record c(custTable->schema());
            // Customer and order share the number n, so no two orders have a customer in common
            // and the raw export's join gives one line per order.
            c.set("custnum", Value(n));
            c.set("firstname", Value("Pat"));
            c.set("lastname", Value(fmt::format("Buyer{}", n)));
            c.set("addr", Value(fmt::format("{} Main St", n)));
            c.set("city", Value("Springfield"));
            c.set("state", Value("IL"));
            c.set("zipcode", Value("62701"));
            c.set("phone", Value("(217) 555-0101"));
            custRows.push_back(std::move(c));
            platform::Record o(ordersTable->schema());
            o.set("ordernum", Value(n));
            o.set("custnum", Value(n));
            o.set("catnum", Value(1));
            o.set("shipvia", Value(fedex ? 2 : 1));
            // The raw export asks for a print date after 0001-01-01, so only these orders count as
            // waiting. Tracking number and ship date are set on no order, which is what makes the
            // import's first packages move stock.
            if (fedex) {
                o.set("psprtdate", Value(platform::Date(2024, 3, 2)));
            }
            o.set("odr_type", Value("S"));
            o.set("processed", Value(true));
            o.set("odr_date", Value(platform::Date(2024, 3, 1)));
            orderRows.push_back(std::move(o));
            platform::Record l(itemsTable->schema());
            // Gives each line a number of its own: order 7 gets 71, order 8 gets 81.
            l.set("itemnum", Value(n * 10 + 1));
            l.set("ordernum", Value(n));
            l.set("item", Value("P"));
            l.set("quanto", Value(1));
            // Parsed from text, so the amount is exactly 12.50 and never passes through a binary
            // fraction.
            l.set("it_total", Value(platform::Decimal::parseOrThrow("12.50")));
            lineRows.push_back(std::move(l));
        }
        custTable->appendAll(custRows);
        ordersTable->appendAll(orderRows);
        itemsTable->appendAll(lineRows);
    }
};

// The path returned by the setup step is handed to the run step, and storeRun returns the seconds
// it measured itself.
void benchImport(benchmark::State& state, ShippingFilesBench& bench) {
    bench::timedRun(
        state, [&] { return bench.prepareStoreFile(); },
        [&](const std::filesystem::path& path) { return bench.storeRun(path); },
        bench.storeSeconds);
}

// The setup step opens the session ahead of the run; rawRun then keeps its own clock and leaves
// its preparation out of the figure.
void benchRawImport(benchmark::State& state, ShippingFilesBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

// Needs no input file, so the setup step only calls session().
void benchExport(benchmark::State& state, ShippingFilesBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.exportRun(); },
        bench.exportSeconds);
}

void benchRawExport(benchmark::State& state, ShippingFilesBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawExportRun(); },
        bench.rawExportSeconds);
}

/// Whether the writer's FedEx Ground file and the raw one hold the same bytes.
bool sameExportFiles(ShippingFilesBench& bench) {
    std::string ours;
    std::string raw;
    // A file that cannot be read counts as different, and the contents are compared only once both
    // reads have succeeded.
    return platform::readFileBytes(bench.file("fedex_ground.txt"), ours) &&
           platform::readFileBytes(bench.file("fedex_ground_raw.txt"), raw) && ours == raw;
}

void printSummary(ShippingFilesBench& bench) {
    // With only one of the exports run, its partner's seconds are empty and there is nothing to
    // compare. A difference is printed as a note and does not stop the run.
    if (bench.exportSeconds && bench.rawExportSeconds && !sameExportFiles(bench)) {
        fmt::print("shipping_files_bench {}: the raw FedEx Ground file differs from the writer's\n",
                   bench.name());
    }
    // Tells the reader that the figures below come from a smaller or larger run than the goal's
    // full size.
    if (bench.orders != kDefaultOrders) {
        fmt::print(
            "shipping_files_bench {}: StarShip import scaled to {} orders (full size {}, set "
            "QUORVANE_BENCH_STARSHIP_ORDERS={} for it)\n",
            bench.name(), bench.orders, kDefaultOrders, kDefaultOrders);
    }
    if (bench.exportOrders != kDefaultExportOrders) {
        fmt::print(
            "shipping_files_bench {}: FedEx Ground export scaled to {} orders (full size {}, "
            "set QUORVANE_BENCH_FEDEX_ORDERS={} for it)\n",
            bench.name(), bench.exportOrders, kDefaultExportOrders, kDefaultExportOrders);
    }
    // The text is built by a callback that receives the two times, store first and raw second; the
    // goal passed along is a ratio of 2.0.
    bench::printRatio("shipping_files_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "StarShip import of {} packages ({} orders): store {:.3f} s, raw "
                              "SQL {:.3f} s",
                              bench.packages(), bench.orders, ours, raw);
                      });
    bench::printRatio("shipping_files_bench", bench.name(), bench.exportSeconds,
                      bench.rawExportSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "FedEx Ground export of {} orders: writer {:.3f} s, raw query and "
                              "fprintf {:.3f} s",
                              bench.exportOrders, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    // The imports ship separate halves of the orders, so neither depends on the other having run.
    // The exports both read the same waiting orders, which is what lets their files be compared.
    return bench::runOnEachEngine<ShippingFilesBench>(
        argc, argv, "shipping_files_bench",
        {{"raw_starship_import", benchRawImport, benchmark::kMillisecond},
         {"starship_import", benchImport, benchmark::kMillisecond},
         {"raw_fedex_ground", benchRawExport, benchmark::kMillisecond},
         {"fedex_ground", benchExport, benchmark::kMillisecond}},
        printSummary);
}

// The order import on each engine, over standard-format orders of three lines each, every order
// a new customer's, paid by a card of its own, its lines in stock and in the catalog: staging
// QUORVANE_BENCH_IMPORT_STAGED_ORDERS of them (default and full size 10,000) and converting
// the first QUORVANE_BENCH_IMPORT_ORDERS (default 1,000; the full size is 10,000), staged
// again for it untimed.
//
// Staging: the two CSV files (orders with the 59 columns of the standard format, items) read
// through the column layouts and staged into `import_orders` and `import_items`, against the
// engine's own C API inserting the same staging rows (every stored column, as staged) with one
// prepared INSERT a row, in one transaction.
//
// Converting: the import engine over the staged rows (new customers, orders, lines, card
// payments, reservations and catalog demand, one commit per order), against the raw SQL of the
// same work with the same commits: per order its share of the next numbers the engine drew,
// each counter's share in one draw (as the engine draws a row's line numbers) under the lock
// of its `recnos` row and committed; then BEGIN; the rows the engine
// inserted for it (every stored column, as the engine wrote them); per line the reserved count
// of its stock record and its catalog demand raised by an increment; the staged row's outcome;
// COMMIT. The rows the engine inserted are taken out again before the raw side runs.
//
// Each side keeps its fastest of three staging runs and of two converting runs, every run
// from the same starting rows (see kStagingRepeats and kConvertRepeats).
//
// Both sides run at the store's durability. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "bench_session.h"
#include "bench_support.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "import/column_layout.h"
#include "import/import_engine.h"
#include "import/import_run.h"
#include "import/staging.h"
#include "import/tables.h"
#include "maintenance/new_data_set.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "stored_rows.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 1'000;
constexpr int64_t kFullOrders = 10'000;
constexpr int kLinesPerOrder = 3;
constexpr int kSkus = 60;
constexpr int64_t kFirstOrder = 300'001;
constexpr int64_t kPlenty = 1'000'000'000;
constexpr double kStagingGoal = 3.0;
constexpr double kConvertGoal = 2.5;
// Each staging side keeps the fastest of three runs; a run starts from empty staging tables
// (ours) or deletes what the last run inserted before its clock starts (raw).
constexpr int kStagingRepeats = 3;
// Each converting side keeps the fastest of two runs: a third would add about 15 s at the
// test script's size on the durable PostgreSQL server. A run after the first starts from the
// staged rows again (ours) or deletes what the last run inserted before its clock starts.
constexpr int kConvertRepeats = 2;
constexpr const char* kProcess = "Bench orders";
constexpr const char* kSource = "BENCH";
constexpr const char* kSourceKey = "BENCH1";
constexpr const char* kUser = "BEN";
using bench::Param;
using bench::secondsSince;
using bench::StoredRows;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

int64_t orderCount() {
    static const int64_t orders =
        bench::countFromEnvironment("import_bench", "QUORVANE_BENCH_IMPORT_ORDERS", kDefaultOrders);
    return orders;
}

/// The orders staged: at least as many as are converted.
int64_t stagedOrderCount() {
    static const int64_t orders = std::max(
        orderCount(), bench::countFromEnvironment("import_bench",
                                                  "QUORVANE_BENCH_IMPORT_STAGED_ORDERS", kFullOrders));
    return orders;
}

/// A Visa number of sixteen digits, different for every `n`, with its check digit.
std::string cardNumber(int64_t n) {
    std::string digits = fmt::format("4{:014}", n);
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        int d = digits[digits.size() - 1 - i] - '0';
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9) {
                d -= 9;
            }
        }
        sum += d;
    }
    return digits + std::to_string((10 - sum % 10) % 10);
}

std::string skuName(int n) {
    return fmt::format("SKU{:03}", n);
}

/// The columns of the standard orders file: the orders layout table's fields but the card
/// number's protected forms.
std::vector<platform::FieldDef> orderFileColumns() {
    std::vector<platform::FieldDef> columns;
    for (const platform::FieldDef& field : import::importOrdersBasicFormatFields()) {
        const std::string& name = field.name;
        if (!name.ends_with("_enc") && !name.ends_with("_hmac") && !name.ends_with("_first6") &&
            !name.ends_with("_last4")) {
            columns.push_back(field);
        }
    }
    return columns;
}

/// The two standard-format files: the orders file's 59 columns in their order, and the items
/// file's seven, each with a heading line.
void writeFiles(const std::filesystem::path& orders, const std::filesystem::path& items,
                int64_t count) {
    std::ofstream o(orders, std::ios::binary);
    std::ofstream i(items, std::ios::binary);
    std::string heading;
    for (const platform::FieldDef& field : orderFileColumns()) {
        heading += (heading.empty() ? "" : ",") + field.name;
    }
    o << heading << "\r\n";
    i << "ordernum,sku,item,desc,qty,list_cost,ext_cost\r\n";
    for (int64_t n = 0; n < count; ++n) {
        const int64_t ordernum = kFirstOrder + n;
        // callreason .. addr2
        o << fmt::format(
            "\"ORDER\",0,0,{},03/01/2024,\"{}\",\"Pat\",\"Buyer{}\",\"\",\"\","
            "\"{} Main St\",\"\",",
            ordernum, kSourceKey, n, 100 + n);
        // city .. phone_alt: the order ships to the buyer
        o << fmt::format(
            "\"City{}\",\"NY\",\"{:05}\",\"USA\",\"(212) 555-{:04}\","
            "\"b{}@example.com\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",",
            n % 300, 10000 + n % 80000, n % 10000, n);
        // shipvia .. processed
        o << fmt::format("\"1\",\"Ground\",F,37.50,0,\"\",\"R\",\"V\",\"{}\",\"12/2029\",\"\",F,",
                         cardNumber(n));
        // mop2 .. giftcertno
        o << "\"\",\"\",0,\"\",\"\",\"\",\"\",T,F,F,0,\"NY\",\"0\",0,37.50,\"BEN\",T,\"\",T,"
             "\"\"\r\n";
        for (int line = 0; line < kLinesPerOrder; ++line) {
            const std::string sku = skuName(static_cast<int>((n * kLinesPerOrder + line) % kSkus));
            i << fmt::format("{},\"{}\",\"{}\",\"Item {}\",1,12.50,12.50\r\n", ordernum, sku, sku,
                             sku);
        }
    }
}

class ImportBench : public bench::StoredRowsBench {
public:
    ImportBench(Engine engine, std::string postgresUri)
        : StoredRowsBench("import_bench", "import", "importds", orderCount(), engine,
                          std::move(postgresUri)) {}
    ~ImportBench() override { closeSession(); }

    int64_t orders = orderCount();
    int64_t stagedOrders = stagedOrderCount();
    std::optional<double> stagingSeconds;
    std::optional<double> rawStagingSeconds;
    std::optional<double> convertSeconds;
    std::optional<double> rawConvertSeconds;
    std::string note;

    // --- staging ------------------------------------------------------------------------

    /// Before each staging run (not timed): the staging tables empty and not held, as the
    /// first run finds them, so every run opens, empties and fills them alike.
    void unstage() {
        core::Session& s = session();
        if (!import::openStagingTables(s)) {
            throw std::runtime_error("the staging tables cannot be held: " + uiOutput());
        }
        {
            platform::Transaction tx(s.area(import::kImportOrders)->database().connection());
            import::emptyStagingTables(s);
            tx.commit();
        }
        import::CloseImportTables(s);
    }

    /// Our side: both files of the orders staged read through their column layouts, then
    /// staged by field name in one transaction with the staging tables held.
    double stage() { return stage(m_stagingOrdersFile, m_stagingItemsFile, stagedOrders); }

    /// Before the first converting run (not timed): the orders converted staged in place of
    /// those of the staging runs.
    void stageToConvert() {
        if (m_stagedToConvert) {
            return;
        }
        unstage();
        (void)stage(m_ordersFile, m_itemsFile, orders);
        m_stagedToConvert = true;
    }

    /// Stages the files `ordersFile` and `itemsFile`, which hold `count` orders.
    double stage(const std::filesystem::path& ordersFile, const std::filesystem::path& itemsFile,
                 int64_t count) {
        core::Session& s = session();
        const auto start = Clock::now();
        if (!import::openStagingTables(s)) {
            throw std::runtime_error("the staging tables cannot be held: " + uiOutput());
        }
        std::vector<import::LayoutColumn> orderColumns;
        for (const platform::FieldDef& field : orderFileColumns()) {
            orderColumns.push_back({field.name, field.type, field.width, field.decimals});
        }
        std::vector<import::LayoutColumn> itemColumns;
        for (const platform::FieldDef& field : import::importItemsBasicFormatFields()) {
            itemColumns.push_back({field.name, field.type, field.width, field.decimals});
        }
        import::ColumnLayout ordersLayout = import::ColumnLayout::delimited(orderColumns, ',', 1);
        import::ColumnLayout itemsLayout = import::ColumnLayout::delimited(itemColumns, ',', 1);
        itemsLayout.leastValues = 7;
        platform::Table* ordersRead = ordersLayout.readInto(s, ordersFile, "bench_orders_in");
        platform::Table* itemsRead = itemsLayout.readInto(s, itemsFile, "bench_items_in");
        if (ordersRead == nullptr || itemsRead == nullptr) {
            throw std::runtime_error("the files did not read: " + uiOutput());
        }
        platform::Table& staged = *s.area(import::kImportOrders);
        platform::Table& lines = *s.area(import::kImportItems);
        platform::Transaction tx(staged.database().connection());
        import::emptyStagingTables(s);
        std::vector<platform::Record> stagedOrders = byName(*ordersRead, staged.schema());
        for (platform::Record& row : stagedOrders) {
            readyStagedOrder(row);
        }
        staged.appendAll(stagedOrders);
        lines.appendAll(byName(*itemsRead, lines.schema()));
        tx.commit();
        const double seconds = secondsSince(start);
        (void)s.closeArea("bench_orders_in");
        (void)s.closeArea("bench_items_in");
        m_staged = stored("import_orders");
        m_stagedLines = stored("import_items");
        if (static_cast<int64_t>(m_staged.rows.size()) != count ||
            static_cast<int64_t>(m_stagedLines.rows.size()) != count * kLinesPerOrder) {
            throw std::runtime_error(fmt::format("{} orders and {} lines staged",
                                                 m_staged.rows.size(), m_stagedLines.rows.size()));
        }
        return seconds;
    }

    /// The raw side: the same staging rows inserted again, one prepared INSERT a row, in one
    /// transaction, after the staged ones were taken out (not timed).
    double rawStage() {
        if (m_staged.rows.empty()) {
            throw std::runtime_error("nothing was staged");
        }
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        raw->exec("DELETE FROM " + all("import_items"));
        raw->exec("DELETE FROM " + all("import_orders"));
        prepareInsert(*raw, "order", "import_orders", m_staged);
        prepareInsert(*raw, "line", "import_items", m_stagedLines);
        const std::vector<std::vector<Param>> orderParams = params(m_staged);
        const std::vector<std::vector<Param>> lineParams = params(m_stagedLines);
        const auto start = Clock::now();
        raw->begin();
        for (const std::vector<Param>& p : orderParams) {
            (void)raw->run("order", p);
        }
        for (const std::vector<Param>& p : lineParams) {
            (void)raw->run("line", p);
        }
        raw->commit();
        return secondsSince(start);
    }

    // --- converting ---------------------------------------------------------------------

    /// Before each converting run after the first (not timed): the rows the last run
    /// inserted taken out and the staged rows' outcome columns given back their staged
    /// values, so every run converts the same staged rows into as many new rows. The
    /// counters and the stock and catalog counts go on from where the last run left them.
    void unconvert() {
        (void)session();
        if (m_stagedBefore.rows.empty()) {
            return;
        }
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        raw->begin();
        for (const Inserted& table : m_inserted) {
            raw->exec("DELETE FROM " + all(table.name) + " WHERE _recno > " +
                      std::to_string(table.after));
        }
        if (prepareOutcome(*raw, "staged_again")) {
            for (size_t r = 0; r < m_stagedBefore.rows.size(); ++r) {
                (void)raw->run("staged_again", outcomeParams(m_stagedBefore, r));
            }
        }
        raw->commit();
    }

    /// Prepares `name` on `raw`: the UPDATE of a staged row's outcome columns by record
    /// number. False when the run changed no column.
    bool prepareOutcome(bench::RawEngine& raw, const std::string& name) {
        std::string columns;
        for (size_t c : m_outcomeColumns) {
            columns += (columns.empty() ? "" : ", ") + m_stagedAfter.columns[c] + " = ?";
        }
        if (columns.empty()) {
            return false;
        }
        raw.prepare(name,
                    "UPDATE " + all("import_orders") + " SET " + columns + " WHERE _recno = ?",
                    static_cast<int>(m_outcomeColumns.size()) + 1);
        return true;
    }

    /// The parameters of that UPDATE for row `r` of `rows`: its outcome columns, then its
    /// record number.
    std::vector<Param> outcomeParams(const StoredRows& rows, size_t r) const {
        std::vector<Param> p;
        for (size_t c : m_outcomeColumns) {
            p.push_back({rows.rows[r][c]});
        }
        p.push_back({std::to_string(rows.recnos[r]), true});
        return p;
    }

    /// Our side: the import engine over the staged rows, the process row current and the
    /// staging tables held, as an importer leaves them. What it wrote is kept for the raw
    /// side.
    double convert() {
        core::Session& s = session();
        if (s.area(import::kImportOrders) == nullptr && !import::openStagingTables(s)) {
            throw std::runtime_error("the staging tables cannot be held: " + uiOutput());
        }
        platform::Table* programs = s.area("import_orders_programs");
        if (programs == nullptr || !programs->seek(Value(kProcess), platform::SeekMode::Exact)) {
            throw std::runtime_error("the process row is missing");
        }
        const int64_t batch = core::GetRecNo(s, "orders", "impbatch");
        if (batch <= 0) {
            throw std::runtime_error("no batch number: " + uiOutput());
        }
        const std::map<std::string, int64_t> highestBefore = highestRecords();
        const std::map<std::pair<std::string, std::string>, int64_t> numbersBefore = lastNumbers();
        const StoredRows stagedBefore = stored("import_orders");
        if (m_stagedBefore.rows.empty()) {
            m_stagedBefore = stagedBefore;
        }
        const std::map<std::string, platform::Decimal> reservedBefore =
            columnByKey("skumast", "sku", "reserved");
        const std::map<std::string, platform::Decimal> demandBefore =
            columnByKey("catgskus", "item", "q_demand");

        import::ImportRun run(s, kSource, batch, place().folder / "bench.log");
        run.inputs = {m_ordersFile, m_itemsFile};
        const auto start = Clock::now();
        const int result = import::import_orders(run);
        const double seconds = secondsSince(start);
        if (result != 0) {
            throw std::runtime_error("the engine answered " + std::to_string(result));
        }

        // What the run inserted, table by table, and the numbers it drew.
        keepWhatTheRunWrote(highestBefore, numbersBefore, "orders", "impbatch");
        // The staged rows' outcome: the columns the run changed.
        const StoredRows stagedAfter = stored("import_orders");
        m_outcomeColumns.clear();
        for (size_t c = 0; c < stagedAfter.columns.size(); ++c) {
            for (size_t r = 0; r < stagedAfter.rows.size() && r < stagedBefore.rows.size(); ++r) {
                if (stagedAfter.rows[r][c] != stagedBefore.rows[r][c]) {
                    m_outcomeColumns.push_back(c);
                    break;
                }
            }
        }
        m_stagedAfter = stagedAfter;

        const int64_t made = countOf("orders");
        m_reservedRaised = raised(reservedBefore, columnByKey("skumast", "sku", "reserved"));
        m_demandRaised = raised(demandBefore, columnByKey("catgskus", "item", "q_demand"));
        if (made != orders) {
            throw std::runtime_error(
                fmt::format("the engine made {} orders of {}: {}", made, orders, uiOutput()));
        }
        note = fmt::format("the engine inserted {} and drew {}; reserved +{}, demand +{}",
                           insertedText(), drawsText(), m_reservedRaised, m_demandRaised);
        return seconds;
    }

    /// The raw side: the rows the engine inserted taken out (not timed), then order by order
    /// its share of the number draws, and in one transaction its share of the inserted rows,
    /// the reservations and catalog demand of its staged lines, and the staged row's outcome.
    double rawConvert() {
        if (m_stagedAfter.rows.empty()) {
            throw std::runtime_error("nothing was converted");
        }
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        for (const Inserted& table : m_inserted) {
            raw->exec("DELETE FROM " + all(table.name.c_str()) + " WHERE _recno > " +
                      std::to_string(table.after));
        }
        RawNumbers numbers(*this);
        for (const Draws& d : m_draws) {
            const platform::TableSchema* numbered = registry().find(d.table);
            if (numbered != nullptr && numbered->field(d.field) != nullptr && d.table != "orders") {
                raw->prepare("highest_" + d.table + "_" + d.field,
                             "SELECT max(" + numbered->field(d.field)->column() + ") FROM " +
                                 all(d.table.c_str()),
                             0);
            }
        }
        // Each table's rows, and each counter's draws, shared out over the orders in turn.
        const int64_t count = orders;
        auto share = [count](size_t j, size_t total) {
            return static_cast<int64_t>(static_cast<int64_t>(j) * count /
                                        static_cast<int64_t>(total));
        };
        std::vector<std::vector<std::pair<std::string, std::vector<Param>>>> inserts(
            static_cast<size_t>(count));
        for (const Inserted& table : m_inserted) {
            prepareInsert(*raw, "insert_" + table.name, table.name.c_str(), table.rows);
            const std::vector<std::vector<Param>> rows = params(table.rows);
            for (size_t j = 0; j < rows.size(); ++j) {
                inserts[static_cast<size_t>(share(j, rows.size()))].emplace_back(
                    "insert_" + table.name, rows[j]);
            }
        }
        // An order's share of a counter is drawn in one block, as the engine draws its lines'
        // numbers: one draw (and one commit) per counter and order.
        std::vector<std::vector<std::pair<const Draws*, int64_t>>> draws(
            static_cast<size_t>(count));
        for (const Draws& d : m_draws) {
            for (int64_t j = 0; j < d.count; ++j) {
                auto& blocks = draws[static_cast<size_t>(
                    share(static_cast<size_t>(j), static_cast<size_t>(d.count)))];
                if (!blocks.empty() && blocks.back().first == &d) {
                    ++blocks.back().second;
                } else {
                    blocks.emplace_back(&d, 1);
                }
            }
        }
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        raw->prepare("stock",
                     "SELECT _recno, " + col("skumast", "reserved") + " FROM " +
                         db.qualified(db.physicalName(registry().get("skumast"))) + " WHERE " +
                         col("skumast", "sku") + " = ?" + (pg ? " FOR UPDATE" : ""),
                     1);
        raw->prepare("reserve",
                     "UPDATE " + all("skumast") + " SET " + col("skumast", "reserved") + " = " +
                         col("skumast", "reserved") + " + ? WHERE _recno = ?",
                     2);
        raw->prepare("demand",
                     "UPDATE " + all("catgskus") + " SET " + col("catgskus", "q_demand") + " = " +
                         col("catgskus", "q_demand") + " + ?, " + col("catgskus", "s_demand") +
                         " = " + col("catgskus", "s_demand") + " + ? WHERE " +
                         registry().get("catgskus").tag("catnumitem")->column + " = ?",
                     3);
        const bool outcome = prepareOutcome(*raw, "outcome");
        // The staged lines of each order, and each order's outcome, in staging order.
        const size_t skuAt = m_stagedLines.at("sku");
        const size_t qtyAt = m_stagedLines.at("qty");
        const size_t totalAt = m_stagedLines.at("ext_cost");
        std::vector<std::vector<std::vector<Param>>> lineWork(static_cast<size_t>(count));
        for (size_t j = 0; j < m_stagedLines.rows.size(); ++j) {
            const std::vector<std::string>& line = m_stagedLines.rows[j];
            lineWork[j / kLinesPerOrder].push_back({{line[skuAt]},
                                                    {line[qtyAt], true},
                                                    {line[totalAt]},
                                                    {marketing::catalogItemKey(1, line[skuAt])}});
        }
        std::vector<std::vector<Param>> outcomes;
        for (size_t r = 0; r < m_stagedAfter.rows.size(); ++r) {
            outcomes.push_back(outcomeParams(m_stagedAfter, r));
        }

        const auto start = Clock::now();
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            for (const auto& [d, block] : draws[i]) {
                const std::string highest = "highest_" + d->table + "_" + d->field;
                const bool checked = d->table != "orders" && registry().find(d->table) != nullptr &&
                                     registry().find(d->table)->field(d->field) != nullptr;
                (void)numbers.draw(d->table.c_str(), d->field.c_str(), block, raw.get(),
                                   checked ? highest.c_str() : nullptr);
            }
            raw->begin();
            for (const auto& [statement, p] : inserts[i]) {
                (void)raw->run(statement, p);
            }
            for (const std::vector<Param>& line : lineWork[i]) {
                std::vector<std::string> stock;
                if (raw->first("stock", {line[0]}, &stock)) {
                    (void)raw->run("reserve", {line[1], {stock.at(0), true}});
                }
                (void)raw->run("demand", {line[1], line[2], line[3]});
            }
            if (outcome && i < outcomes.size()) {
                (void)raw->run("outcome", outcomes[i]);
            }
            raw->commit();
        }
        return secondsSince(start);
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        platform::Store& store = s.store();
        (void)maintenance::createInstallationTables(
            store.installation(), 0, platform::DateTime(platform::Date(2024, 3, 5), 9, 0, 0));
        (void)maintenance::createWorkstationTables(store.workstation(), 0);
        appendRow(db, "import_orders_programs",
                  {{"process", Value(kProcess)},
                   {"program", Value("import_orders_qx_standard")},
                   {"sourcecode", Value(kSource)},
                   {"imp_code", Value("BN")},
                   {"sales_id", Value(kUser)},
                   {"advert", Value(kSourceKey)},
                   {"catnum", Value("1")},
                   {"ddupe_lvl", Value(int64_t{1})}});
        appendRow(db, "adverts", {{"advert", Value(kSourceKey)}, {"addesc", Value("Bench")}});
        appendRow(db, "catalogs", {{"catnum", Value(int64_t{1})}, {"cattitle", Value("Bench")}});
        appendRow(
            db, "pmtmthds",
            {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        for (int n = 0; n < kSkus; ++n) {
            const std::string sku = skuName(n);
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"defaultdsc", Value("Item " + sku)},
                       {"unlist", Value(platform::Decimal::parseOrThrow("12.50"))},
                       {"onhand", Value(kPlenty)}});
            appendRow(db, "skus",
                      {{"item", Value(sku)},
                       {"sku", Value(sku)},
                       {"desc", Value("Item " + sku)},
                       {"active", Value(true)}});
            appendRow(db, "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(sku)}});
        }
        setFirstRow(db, "datacfg", {});
        setFirstRow(db, "settings_import_orders", {});

        m_stagingOrdersFile = place().folder / "staged_orders.csv";
        m_stagingItemsFile = place().folder / "staged_items.csv";
        writeFiles(m_stagingOrdersFile, m_stagingItemsFile, stagedOrders);
        m_ordersFile = place().folder / "orders.csv";
        m_itemsFile = place().folder / "items.csv";
        writeFiles(m_ordersFile, m_itemsFile, orders);

        connectAsSupervisor(s, kUser);
        core::OPENTABLE(s, "import_orders_programs", s.dataSet.datadir, {}, "process");
    }

    /// A numeric column of a table by the trimmed text of a key column.
    std::map<std::string, platform::Decimal> columnByKey(const char* table, const char* key,
                                                         const char* column) {
        auto open = dataSet().open(registry().get(table), std::string(table) + "_bench");
        std::map<std::string, platform::Decimal> values;
        for (open->goTop(); !open->eof(); open->skip()) {
            values[platform::alltrim(platform::textOf(open->get(key)))] +=
                platform::decimalOf(open->get(column));
        }
        return values;
    }

    static std::string raised(const std::map<std::string, platform::Decimal>& before,
                              const std::map<std::string, platform::Decimal>& after) {
        platform::Decimal sum;
        for (const auto& [key, value] : after) {
            sum += value - (before.count(key) != 0 ? before.at(key) : platform::Decimal());
        }
        return sum.toString();
    }

    /// What the standard data step makes of a staged order: its totals, import flag, source
    /// key, card digits and method, payment flag and reference number.
    static void readyStagedOrder(platform::Record& row) {
        row.set("total", row.get("odr_total"));
        row.set("taxtotal", Value(platform::decimalOf(row.get("tax"))));
        row.set("shiptotal", row.get("shipping"));
        row.set("import", Value(true));
        std::string digits;
        for (char c : platform::textOf(row.get("cardnum"))) {
            if (c >= '0' && c <= '9') {
                digits.push_back(c);
            }
        }
        row.set("card_num", Value(digits));
        row.set("cardnum", Value(""));
        row.set("exp_date", row.get("exp"));
        row.set("credit_crd", Value("V"));
        row.set("createpymt", Value(true));
        row.set("refno", Value(std::to_string(platform::integerOf(row.get("ordernum")))));
    }

    /// The rows of a table read from a file, in the layout of a staging table by field name.
    static std::vector<platform::Record> byName(platform::Table& from,
                                                const platform::TableSchema& into) {
        std::vector<std::pair<int, int>> shared;
        for (int f = 0; f < static_cast<int>(into.fields().size()); ++f) {
            const int at = from.schema().fieldIndex(into.fields()[static_cast<size_t>(f)].name);
            if (at >= 0) {
                shared.emplace_back(f, at);
            }
        }
        std::vector<platform::Record> rows;
        for (from.goTop(); !from.eof(); from.skip()) {
            platform::Record row(into);
            for (const auto& [to, at] : shared) {
                row.setAt(to, from.record().at(at));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::filesystem::path m_stagingOrdersFile;
    std::filesystem::path m_stagingItemsFile;
    // The orders converted, the first of those staged.
    std::filesystem::path m_ordersFile;
    std::filesystem::path m_itemsFile;
    bool m_stagedToConvert = false;
    StoredRows m_staged;
    StoredRows m_stagedLines;
    StoredRows m_stagedBefore;  // the staged rows before the first converting run
    StoredRows m_stagedAfter;
    std::vector<size_t> m_outcomeColumns;
    std::string m_reservedRaised;
    std::string m_demandRaised;
};

void benchStage(benchmark::State& state, ImportBench& bench) {
    bench::timedRun(
        state, [&] { bench.unstage(); }, [&] { return bench.stage(); }, bench.stagingSeconds,
        bench.stagedOrders, kStagingRepeats);
}

void benchRawStage(benchmark::State& state, ImportBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawStage(); },
        bench.rawStagingSeconds, bench.stagedOrders, kStagingRepeats);
}

void benchConvert(benchmark::State& state, ImportBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.stageToConvert();
            bench.unconvert();
        },
        [&] { return bench.convert(); }, bench.convertSeconds,
        bench.orders, kConvertRepeats);
}

void benchRawConvert(benchmark::State& state, ImportBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawConvert(); },
        bench.rawConvertSeconds, bench.orders, kConvertRepeats);
}

void printSummary(ImportBench& bench) {
    bench::printScaledSize("import_bench", bench.name(), bench.stagedOrders, kFullOrders,
                           "orders staged", "QUORVANE_BENCH_IMPORT_STAGED_ORDERS");
    bench::printScaledSize("import_bench", bench.name(), bench.orders, kFullOrders,
                           "orders converted", "QUORVANE_BENCH_IMPORT_ORDERS");
    const auto perSecond = [](int64_t orders, double seconds) {
        return static_cast<double>(orders) / seconds;
    };
    bench::printRatio("import_bench", bench.name(), bench.stagingSeconds, bench.rawStagingSeconds,
                      kStagingGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "staging {} orders, {} lines from CSV, fastest of {}: {:.3f} s "
                              "({:.0f} orders/s), raw INSERTs {:.3f} s ({:.0f} orders/s)",
                              bench.stagedOrders, bench.stagedOrders * kLinesPerOrder,
                              kStagingRepeats, ours, perSecond(bench.stagedOrders, ours), raw,
                              perSecond(bench.stagedOrders, raw));
                      });
    bench::printRatio("import_bench", bench.name(), bench.convertSeconds, bench.rawConvertSeconds,
                      kConvertGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "converting {} orders, one commit each, fastest of {}: engine "
                              "{:.3f} s ({:.0f} orders/s), raw SQL {:.3f} s ({:.0f} orders/s)",
                              bench.orders, kConvertRepeats, ours, perSecond(bench.orders, ours),
                              raw, perSecond(bench.orders, raw));
                      });
    if (!bench.note.empty()) {
        fmt::print("import_bench {}: {}\n", bench.name(), bench.note);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ImportBench>(
        argc, argv, "import_bench",
        {{"stage", benchStage, benchmark::kMillisecond},
         {"raw_stage", benchRawStage, benchmark::kMillisecond},
         {"convert", benchConvert, benchmark::kMillisecond},
         {"raw_convert", benchRawConvert, benchmark::kMillisecond}},
        printSummary);
}

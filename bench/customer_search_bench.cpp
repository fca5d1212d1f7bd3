// The customer and order search at the size of a working data set, on each engine: a data
// set of QUORVANE_BENCH_SEARCH_CUSTOMERS customers (default 1,000,000) with three orders each
// on average, their names, ZIP codes and phones spread as a real list's are (see
// searchOptions). For QUORVANE_BENCH_SEARCH_KEYS random keys of each kind (default 1,000) the
// search is timed end to end as the search screen runs it (`srchtemp` filled, the list's
// rows ready; for an order number, the customer found) against the raw indexed SQL of the
// same search through the engine's C API: the same condition on the same index, the same
// order, into a temporary table. Nothing here asserts a time; the summary shows the figures,
// the result sizes, the p95 ratio, both plans, on PostgreSQL the room `srchtemp` takes after
// each kind's searches, and per engine whether the goal is met.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/schema_catalog.h"
#include "app/startup.h"
#include "bench_support.h"
#include "raw_engine.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/customer_modules.h"
#include "customers/customer_query.h"
#include "customers/customer_search.h"
#include "data_set_generator.h"
#include "data_set_plan.h"
#include "maintenance/new_data_set.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/connection.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/soundex.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 1'000'000;
constexpr int64_t kDefaultKeys = 1'000;
constexpr const char* kDataSet = "search";
constexpr const char* kUser = "BEN";
constexpr const char* kLoginTime = "09:00:00";
constexpr double kGoalRatio = 2.0;
/// Keys searched once before the timed pass, to warm the caches.
constexpr size_t kWarmKeys = 100;

using Clock = std::chrono::steady_clock;
using bench::millisecondsSince;
using bench::Param;
using bench::Percentiles;
using bench::percentiles;
using bench::RawEngine;
using platform::Engine;
using platform::Value;

/// A customer list as a direct marketer's is: 40,000 ZIP codes, the rarer family names each
/// rare, three orders a customer on average; order lines and payments are left out, as the
/// search reads neither.
bench::DataSetOptions searchOptions(int64_t customers) {
    bench::DataSetOptions options;
    options.customers = customers;
    options.spread.zipCodes = 40'000;
    options.spread.rareSurnames = true;
    options.spread.orderWeights = {5, 15, 20, 24, 16, 11, 9};
    options.linesAndPayments = false;
    options.progress = stderr;
    options.progressEvery = std::chrono::seconds(30);
    return options;
}

// --- the kinds of search ----------------------------------------------------------------------

enum class Kind { Surname, Phone, Zip, Order, Soundex, Company };

struct KindInfo {
    Kind kind;
    const char* name;
    /// Counted in the goal: the searches the order desk runs all day.
    bool goal;
};

constexpr KindInfo kKinds[] = {
    {Kind::Surname, "surname", true},  {Kind::Phone, "area code + exchange", true},
    {Kind::Zip, "ZIP code", true},     {Kind::Order, "order number", true},
    {Kind::Soundex, "Soundex", false}, {Kind::Company, "company", false},
};

/// What one kind measured.
struct KindResult {
    KindInfo info;
    /// Empty when the kind was measured; else why not.
    std::string skipped;
    Percentiles store;
    Percentiles raw;
    double storeRows = 0;  // mean rows found a key
    double rawRows = 0;
    /// Keys whose two searches found a different number of rows.
    int differing = 0;
    /// False until the search through the screen's model was timed.
    bool storeTimed = false;
    std::string plan;  // of the raw SQL, for the first key
    bool scans = false;
    std::string storePlan;  // of the customer query CSearch runs, for the first key
    bool storeScans = false;
    /// PostgreSQL: what `srchtemp` takes after the kind's searches.
    std::optional<int64_t> searchTableBytes;
};

/// The keys of one kind: what is typed into the search boxes.
struct Keys {
    std::vector<std::string> typed;
};

/// The tag of `cust` whose key expression is `expression` (spelled as declared); nullptr
/// when the table has none.
const platform::CompiledTag* tagOf(const platform::TableSchema& schema,
                                   std::string_view expression) {
    for (const platform::CompiledTag& tag : schema.tags()) {
        if (platform::upper(tag.def.expression) == platform::upper(expression)) {
            return &tag;
        }
    }
    return nullptr;
}

/// The fields of `cust` in table order as SQL columns.
std::string custColumns(const platform::TableSchema& cust) {
    std::string s;
    for (const platform::FieldDef& f : cust.fields()) {
        s += (s.empty() ? "" : ", ") + f.column();
    }
    return s;
}

/// The list's line of a customer, in the engine's SQL: number, name, company, address, city
/// and phone in their fixed columns, trailing blanks trimmed.
std::string desclineSql(Engine engine) {
    if (engine == Engine::Sqlite) {
        return "rtrim(printf('%10d', custnum) || '  ' || "
               "printf('%-25.25s', substr(lastname, 1, 20) || ', ' || substr(firstname, 1, 15)) || "
               "' [' || printf('%-25.25s', company) || ']   ' || printf('%-15.15s', addr) || "
               "'   ' || printf('%-15.15s', city) || ' ' || phone)";
    }
    return "rtrim(lpad(custnum::text, 10) || '  ' || "
           "rpad(left(lastname, 20) || ', ' || left(firstname, 15), 25) || ' [' || "
           "rpad(company, 25) || ']   ' || rpad(addr, 15) || '   ' || rpad(city, 15) || ' ' || "
           "phone)";
}

// --- one engine -----------------------------------------------------------------------------

/// What one engine's cases share: a folder, the store with the generated data set, the
/// installation with the benchmark's login, a session over it as the data-set opening leaves
/// it, and the results for the summary. PostgreSQL schemas carry a prefix of their own and
/// are dropped at the end unless kept.
class SearchBench {
public:
    SearchBench(Engine engine, std::string postgresUri)
        : m_engine(engine),
          m_customers(bench::countFromEnvironment(
              "customer_search_bench", "QUORVANE_BENCH_SEARCH_CUSTOMERS", kDefaultCustomers)),
          m_keys(bench::countFromEnvironment("customer_search_bench", "QUORVANE_BENCH_SEARCH_KEYS",
                                             kDefaultKeys)),
          m_keep(bench::keepDataSets()),
          m_vacuum(bench::countFromEnvironment("customer_search_bench",
                                               "QUORVANE_BENCH_SEARCH_VACUUM", 0) == 1),
          m_place(
              bench::makeBenchPlace("search", m_customers, m_keep, engine, std::move(postgresUri))),
          m_config(m_place.config) {
        app::registerAllTables(m_registry);
    }
    ~SearchBench() {
        m_session.reset();
        m_context.reset();
        m_store.reset();
        bench::removeBenchPlace(m_place, m_keep, m_engine, "customer_search_bench");
    }
    SearchBench(const SearchBench&) = delete;
    SearchBench& operator=(const SearchBench&) = delete;

    Engine engine() const { return m_engine; }
    std::string name() const { return m_engine == Engine::Sqlite ? "sqlite" : "postgres"; }
    int64_t customers() const { return m_customers; }
    size_t keys() const { return static_cast<size_t>(m_keys); }
    /// QUORVANE_BENCH_SEARCH_VACUUM=1: on PostgreSQL `srchtemp` and the raw side's table are
    /// vacuumed after each search, outside the time, so the rows earlier searches deleted do
    /// not pile up in them (the server never vacuums a session's temporary tables itself).
    bool vacuum() const { return m_vacuum; }

    /// Generates the data set and makes the installation the first time; a kept data set of
    /// the same size is used as it is.
    void prepare() {
        if (m_prepared) {
            return;
        }
        auto store = std::make_unique<platform::Store>(m_registry, m_config);
        platform::Database& db = bench::openDataSet(*store, kDataSet);
        const int64_t there = db.open(m_registry.get("cust"), "cust")->recordCount();
        if (m_keep && there == m_customers) {
            m_kept = true;
        } else {
            fmt::print(stderr, "customer_search_bench {}: generating {} customers\n", name(),
                       m_customers);
            m_generation = bench::generateDataSet(db, searchOptions(m_customers));
            if (!m_generation->ok) {
                throw std::runtime_error(m_generation->message);
            }
        }
        makeInstallation(*store);
        m_store = std::move(store);
        m_prepared = true;
    }

    /// The session of the search: logged in as the benchmark's user, with `cfg`, `logins`
    /// (on the user's row), `datacfg`, `cust` (on `custnum`), `orders` and `custcmts` open as
    /// the data-set opening leaves them, and the customer modules registered. Its Ui answers
    /// nothing and records the notices.
    core::Session& session() {
        prepare();
        if (!m_session) {
            m_context = std::make_unique<platform::Context>(
                std::make_unique<platform::Store>(m_registry, m_config), m_ui, m_clock);
            m_context->setScreens(&m_screens);
            m_session = std::make_unique<core::Session>(*m_context);
            core::Session& s = *m_session;
            app::connectSession(s);
            const platform::StoreConfig& config = s.store().config();
            s.dataSet.originaldir = config.home.string();
            s.dataSet.gcoriginaldefaultdir = s.dataSet.originaldir;
            s.dataSet.dataroot = s.dataSet.originaldir + "/data";
            s.dataSet.datadir = s.dataSet.dataroot + "/" + kDataSet;
            s.dataSet.tempdir = (config.workstation / "temp").string();
            std::filesystem::create_directories(s.dataSet.tempdir);
            s.setCurrentFolder(s.store().normaliseFolder(s.dataSet.originaldir));
            core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
            core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            for (const char* table : {"orders", "custcmts"}) {
                core::OPENTABLE(s, table, s.dataSet.datadir);
            }
            core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
            s.login.lastid = kUser;
            s.login.privlevel = 9;
            s.login.sessionlogintime = kLoginTime;
            (void)s.area("logins")->seek(Value(kUser), platform::SeekMode::Exact);
            customers::registerCustomerModules(s.modules);
        }
        return *m_session;
    }
    platform::ScriptedUi& ui() { return m_ui; }

    platform::Database& dataSet() {
        prepare();
        return bench::openDataSet(*m_store, kDataSet);
    }
    /// Writes one logical field of the benchmark user's `logins` row, as the preferences
    /// screen saves it, through the session's own connection (no record lock left behind).
    void setLogin(const std::string& field, bool on) {
        platform::Database& installation = session().store().installation();
        const platform::TableSchema& logins = m_registry.get("logins");
        auto update = installation.connection().prepare(
            "UPDATE " + installation.qualified(logins.sqlName() + "__all") + " SET " +
            logins.field(field)->column() + " = ? WHERE " + logins.field("sales_id")->column() +
            " = ?");
        update->bind(1, Value(on));
        update->bind(2, Value(kUser));
        (void)update->step();
        if (update->changes() != 1) {
            throw std::runtime_error("the benchmark's logins row is missing");
        }
    }

    std::unique_ptr<RawEngine> raw() {
        platform::Database& db = dataSet();
        if (m_engine == Engine::Sqlite) {
            return bench::rawSqlite(m_store->dataSetFolder(kDataSet) / "data.db", db.schemaName());
        }
        return bench::rawPostgres(m_config.postgresUri);
    }

    bool kept() const { return m_kept; }
    const std::optional<bench::DataSetResult>& generation() const { return m_generation; }

    std::vector<KindResult> results;

private:
    /// The installation's tables and the benchmark's login, logged in at kLoginTime, its
    /// data set the generated one.
    void makeInstallation(platform::Store& store) {
        (void)maintenance::createInstallationTables(
            store.installation(), 0, platform::DateTime(platform::Date(2024, 3, 5), 9, 0, 0));
        (void)maintenance::createWorkstationTables(store.workstation(), 0);
        auto logins = store.installation().open(m_registry.get("logins"), "logins");
        if (!logins->setOrder("sales_id")) {
            throw std::logic_error("logins has no tag sales_id");
        }
        if (!logins->seek(Value(kUser), platform::SeekMode::Exact)) {
            platform::Record row(logins->schema());
            row.set("sales_id", Value(kUser));
            row.set("salesname", Value("Benchmark"));
            row.set("password", Value(core::Scramble(core::kNoPasswordMarker)));
            row.set("privilege", Value(int64_t{9}));
            row.set("supervisor", Value(true));
            row.set("active", Value(true));
            (void)logins->append(row);
            (void)logins->seek(Value(kUser), platform::SeekMode::Exact);
        }
        logins->replace({{"logintime", Value(kLoginTime)},
                         {"loggedin", Value(true)},
                         {"sndx_srch", Value(false)},
                         {"srch_no_st", Value(false)},
                         {"dataset", Value(std::string("data/") + kDataSet)}});
    }

    Engine m_engine;
    int64_t m_customers;
    int64_t m_keys;
    bool m_keep;
    bool m_vacuum;
    bool m_kept = false;
    bool m_prepared = false;
    bench::BenchPlace m_place;
    platform::StoreConfig& m_config;
    platform::SchemaRegistry m_registry;
    std::unique_ptr<platform::Store> m_store;
    std::optional<bench::DataSetResult> m_generation;
    platform::ScriptedUi m_ui;
    platform::ScriptedScreens m_screens;
    platform::SystemClock m_clock;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

/// Picks the keys of every kind from random customers and orders: each a key someone at the
/// order desk would type (a last name as the customer spells it, the area code and exchange,
/// the five-digit ZIP code, a live order number, the first two words of a company).
std::vector<Keys> pickKeys(RawEngine& raw, platform::Database& db, size_t count) {
    const std::string custSql = db.qualified("cust");
    const auto most = raw.rows("SELECT max(custnum), (SELECT max(ordernum) FROM " +
                                   db.qualified("orders") + ") FROM " + custSql,
                               {});
    const int64_t customers = std::atoll(most.at(0).at(0).c_str());
    const int64_t lastOrder = std::atoll(most.at(0).at(1).c_str());
    if (customers < 1 || lastOrder < 1) {
        throw std::runtime_error("the data set has no customers or no orders");
    }
    bench::Random pick(2024, bench::Stream::Customer, 0);
    std::vector<Keys> keys(std::size(kKinds));
    const auto at = [&](Kind kind) -> std::vector<std::string>& {
        return keys[static_cast<size_t>(kind)].typed;
    };
    for (size_t i = 0; i < count; ++i) {
        const std::string custnum = std::to_string(pick.between(1, customers));
        const auto row =
            raw.rows("SELECT lastname, phone, zipcode FROM " + custSql + " WHERE custnum = ?1",
                     {{custnum, true}});
        if (row.empty()) {
            throw std::runtime_error("a customer number between 1 and the highest is missing");
        }
        at(Kind::Surname).push_back(row[0][0]);
        at(Kind::Soundex).push_back(row[0][0]);
        at(Kind::Phone).push_back(row[0][1].substr(0, 9));
        at(Kind::Zip).push_back(row[0][2].substr(0, 5));
        at(Kind::Order).push_back(std::to_string(pick.between(1, lastOrder)));
        auto company =
            raw.rows("SELECT company FROM " + custSql +
                         " WHERE custnum >= ?1 AND company <> '' ORDER BY custnum LIMIT 1",
                     {{std::to_string(pick.between(1, customers)), true}});
        if (company.empty()) {
            company = raw.rows(
                "SELECT company FROM " + custSql + " WHERE company <> '' ORDER BY custnum LIMIT 1",
                {});
        }
        std::string words = company.empty() ? "" : company[0][0];
        const size_t first = words.find(' ');
        const size_t second = first == std::string::npos ? first : words.find(' ', first + 1);
        at(Kind::Company).push_back(words.substr(0, second));
    }
    return keys;
}

/// One search of one key: the milliseconds of the part timed and the rows it found.
struct Run {
    double ms = 0;
    int64_t rows = 0;
};

/// Runs `search` over every key, after a pass over the first ones that warms the caches.
std::vector<Run> runEach(size_t keys, const std::function<Run(size_t)>& search) {
    for (size_t i = 0; i < std::min(keys, kWarmKeys); ++i) {
        (void)search(i);
    }
    std::vector<Run> runs;
    runs.reserve(keys);
    for (size_t i = 0; i < keys; ++i) {
        runs.push_back(search(i));
    }
    return runs;
}

/// A run timed as a whole.
template <typename Search>
Run timed(Search&& search) {
    const auto start = Clock::now();
    const int64_t rows = search();
    return {millisecondsSince(start), rows};
}

Percentiles percentilesOf(const std::vector<Run>& runs) {
    std::vector<double> ms;
    for (const Run& r : runs) {
        ms.push_back(r.ms);
    }
    return percentiles(std::move(ms));
}

double meanRows(const std::vector<Run>& runs) {
    int64_t total = 0;
    for (const Run& r : runs) {
        total += r.rows;
    }
    return runs.empty() ? 0 : static_cast<double>(total) / static_cast<double>(runs.size());
}

/// The key of a tag for a row holding `typed` in `field`, as the store computes it; for a
/// prefix, only as many characters as were typed (cut to the field's width).
std::string keyOf(const platform::TableSchema& cust, const platform::CompiledTag& tag,
                  std::string_view field, const std::string& typed, bool prefix) {
    platform::Record row(cust);
    const std::string cut = typed.substr(0, static_cast<size_t>(cust.field(field)->width));
    row.set(field, Value(cut));
    const std::string key = platform::rtrim(tag.key->evaluate(row).text());
    return prefix ? key.substr(0, std::min(key.size(), cut.size())) : key;
}

/// The raw SQL of each kind: the condition on the tag's column and the value bound to it.
/// Empty condition: the kind has no tag to search by.
struct RawSearch {
    std::string condition;  // with one ?
    std::string missing;    // the tag the kind lacks
    std::function<std::string(const std::string&)> bound;
};

RawSearch rawSearchOf(Kind kind, const platform::TableSchema& cust, const platform::Dialect& d) {
    const auto prefix = [&](const char* expression, const char* field) -> RawSearch {
        const platform::CompiledTag* tag = tagOf(cust, expression);
        if (tag == nullptr) {
            return {"", expression, {}};
        }
        return {d.likeCondition(tag->column), "", [&cust, tag, field](const std::string& typed) {
                    return platform::likePattern(keyOf(cust, *tag, field, typed, true),
                                                 platform::LikeMatch::Prefix);
                }};
    };
    switch (kind) {
        case Kind::Surname:
            return prefix("upper(lastname)", "lastname");
        case Kind::Company:
            return prefix("upper(company)", "company");
        case Kind::Phone:
            return prefix("phone", "phone");
        case Kind::Zip:
            return prefix("zipcode", "zipcode");
        case Kind::Soundex: {
            const platform::CompiledTag* tag = tagOf(cust, "soundex(lastname)");
            if (tag == nullptr) {
                return {"", "soundex(lastname)", {}};
            }
            return {tag->column + " = ?", "", [&cust, tag](const std::string& typed) {
                        return keyOf(cust, *tag, "lastname", typed, false);
                    }};
        }
        case Kind::Order:
            break;
    }
    return {"", "", {}};
}

/// The search screen's side of one kind: the boxes filled as typed and CSearch run, the list's
/// rows read from `srchtemp`; for an order number, the screen closing on the order's customer.
class StoreSearch {
public:
    StoreSearch(SearchBench& bench, Kind kind) : m_bench(bench), m_kind(kind) {
        if (kind == Kind::Soundex) {
            bench.setLogin("sndx_srch", true);
        }
    }
    ~StoreSearch() {
        if (m_kind == Kind::Soundex) {
            m_bench.setLogin("sndx_srch", false);
        }
    }
    StoreSearch(const StoreSearch&) = delete;
    StoreSearch& operator=(const StoreSearch&) = delete;

    Run run(const std::string& typed) {
        core::Session& session = m_bench.session();
        // An order found closes the screen: each order number gets a screen of its own.
        if (!m_model || m_kind == Kind::Order) {
            m_model = std::make_unique<customers::CustomerSearch>(session);
            m_model->open();
        }
        customers::CustomerSearch& model = *m_model;
        model.setCustnum(0);
        model.setOrdernum(0);
        model.setLastname("");
        model.setCompany("");
        model.setZipcode("");
        model.setPhone("");
        model.setAltOrdernum("");
        switch (m_kind) {
            case Kind::Surname:
            case Kind::Soundex:
                model.setLastname(typed);
                break;
            case Kind::Phone:
                model.setPhone(typed);
                break;
            case Kind::Zip:
                model.setZipcode(typed);
                break;
            case Kind::Company:
                model.setCompany(typed);
                break;
            case Kind::Order:
                model.setOrdernum(std::atoll(typed.c_str()));
                break;
        }
        m_bench.ui().clear();
        const auto start = Clock::now();
        const customers::SearchKind ran = model.CSearch();
        const double ms = millisecondsSince(start);
        if (m_kind == Kind::Order) {
            const bool found = ran == customers::SearchKind::OrderSearch && model.decided() &&
                               model.outcome() == customers::SearchOutcome::EditCurrent;
            return {ms, found ? 1 : 0};
        }
        const auto rows = static_cast<int64_t>(model.rows().size());
        if (m_bench.vacuum() && m_bench.engine() == Engine::Postgres) {
            platform::Table& srchtemp = model.srchtemp();
            srchtemp.database().connection().exec("VACUUM " + core::sqlSource(srchtemp));
        }
        return {ms, rows};
    }

    /// The bytes `srchtemp` takes on PostgreSQL, its indexes with it (the rows deleted and not
    /// yet vacuumed count); nullopt on SQLite, or before a search made it.
    std::optional<int64_t> searchTableBytes() {
        if (!m_model || m_bench.engine() != Engine::Postgres) {
            return std::nullopt;
        }
        platform::Table& srchtemp = m_model->srchtemp();
        return srchtemp.database().connection().queryInt("SELECT pg_total_relation_size('" +
                                                         core::sqlSource(srchtemp) + "')");
    }

    /// The plan of the customer query CSearch runs for `typed`, on the session's own
    /// connection; empty for an order number.
    std::string plan(const std::string& typed) {
        if (m_kind == Kind::Order) {
            return {};
        }
        core::Session& session = m_bench.session();
        if (!m_model) {
            m_model = std::make_unique<customers::CustomerSearch>(session);
            m_model->open();
        }
        platform::Table& cust = *session.area("cust");
        platform::Table& srchtemp = m_model->srchtemp();
        customers::CustomerQueryValues values;
        (m_kind == Kind::Surname || m_kind == Kind::Soundex ? values.lastname
         : m_kind == Kind::Phone                            ? values.phone
         : m_kind == Kind::Zip                              ? values.zipcode
                                                            : values.company) = typed;
        customers::CustomerQueryRules rules;
        rules.soundex = m_kind == Kind::Soundex;
        const std::optional<customers::CustomerCondition> condition =
            customers::customerCondition(cust, values, rules);
        if (!condition) {
            return "no condition";
        }
        std::vector<Value> params = customers::blankKeys(srchtemp);
        params.insert(params.end(), condition->params.begin(), condition->params.end());
        platform::Connection& connection = srchtemp.database().connection();
        const bool sqlite = connection.engine() == Engine::Sqlite;
        auto explain = connection.prepare((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") +
                                          customers::customerSelectSql(cust, srchtemp, *condition));
        explain->bindAll(params);
        std::string out;
        while (explain->step()) {
            out += (out.empty() ? "" : "; ") +
                   bench::planStep(explain->columnText(sqlite ? explain->columnCount() - 1 : 0));
        }
        return out;
    }

private:
    SearchBench& m_bench;
    Kind m_kind;
    std::unique_ptr<customers::CustomerSearch> m_model;
};

bool scans(const std::string& plan) {
    return plan.find("SCAN ") != std::string::npos || plan.find("Seq Scan") != std::string::npos;
}

std::vector<KindResult> runSearches(SearchBench& bench) {
    platform::Database& db = bench.dataSet();
    const platform::TableSchema& cust = db.registry().get("cust");
    const platform::Dialect& dialect = platform::dialectFor(bench.engine());
    auto raw = bench.raw();
    const std::vector<Keys> keys = pickKeys(*raw, db, bench.keys());
    const size_t n = bench.keys();

    // The list's order: the last name and then the first name in capitals, at full width.
    const platform::CompiledTag* odrtag = tagOf(cust, "upper(lastname)+upper(firstname)");
    if (odrtag == nullptr) {
        throw std::runtime_error("cust has no tag upper(lastname)+upper(firstname) to list by");
    }
    const std::string select = custColumns(cust) + ", rtrim(" + odrtag->column + ") AS odrtag, " +
                               desclineSql(bench.engine()) + " AS descline FROM " +
                               db.qualified("cust");
    const std::string temp = bench.engine() == Engine::Sqlite ? "temp.raw_search" : "raw_search";
    raw->exec("DROP TABLE IF EXISTS " + temp);
    raw->exec("CREATE TEMPORARY TABLE raw_search AS SELECT " + select + " WHERE 1 = 0");
    // Emptied as srchtemp is, and on PostgreSQL vacuumed with it when asked.
    raw->prepare("empty", "DELETE FROM " + temp, 0);
    const bool vacuumRaw = bench.vacuum() && bench.engine() == Engine::Postgres;
    const std::string orderSql = "SELECT c.* FROM " + db.qualified("orders") + " o JOIN " +
                                 db.qualified("cust") +
                                 " c ON c.custnum = o.custnum WHERE o.ordernum = ?1 ORDER BY "
                                 "o._recno, c._recno LIMIT 1";
    raw->prepare("order", orderSql, 1);

    std::vector<KindResult> results;
    for (const KindInfo& info : kKinds) {
        KindResult result{info};
        const std::vector<std::string>& typed = keys[static_cast<size_t>(info.kind)].typed;
        std::function<Run(size_t)> rawRun;
        if (info.kind == Kind::Order) {
            result.plan = raw->plan(orderSql, {{typed[0], true}});
            rawRun = [&](size_t i) {
                return timed([&] { return raw->run("order", {{typed[i], true}}); });
            };
        } else {
            const RawSearch search = rawSearchOf(info.kind, cust, dialect);
            if (search.condition.empty()) {
                result.skipped = fmt::format("cust has no tag {}", search.missing);
                results.push_back(std::move(result));
                continue;
            }
            const std::string insert = "INSERT INTO " + temp + " SELECT " + select + " WHERE " +
                                       search.condition + " ORDER BY " + odrtag->column +
                                       ", _recno";
            const std::string statement = fmt::format("search{}", static_cast<int>(info.kind));
            raw->prepare(statement, insert, 1);
            result.plan = raw->plan(insert, {{search.bound(typed[0])}});
            rawRun = [&, statement, bound = search.bound](size_t i) {
                const std::string pattern = bound(typed[i]);
                const Run run = timed([&] {
                    (void)raw->run("empty", {});
                    return raw->run(statement, {{pattern}});
                });
                if (vacuumRaw) {
                    raw->exec("VACUUM " + temp);
                }
                return run;
            };
        }
        result.scans = scans(result.plan);

        StoreSearch store(bench, info.kind);
        result.storePlan = store.plan(typed[0]);
        result.storeScans = scans(result.storePlan);
        const std::vector<Run> rawRuns = runEach(n, rawRun);
        const std::vector<Run> storeRuns =
            runEach(n, [&](size_t i) { return store.run(typed[i]); });
        result.raw = percentilesOf(rawRuns);
        result.rawRows = meanRows(rawRuns);
        result.store = percentilesOf(storeRuns);
        result.storeRows = meanRows(storeRuns);
        result.storeTimed = true;
        result.searchTableBytes = store.searchTableBytes();
        for (size_t i = 0; i < n; ++i) {
            result.differing += rawRuns[i].rows == storeRuns[i].rows ? 0 : 1;
        }
        results.push_back(std::move(result));
    }
    return results;
}

void benchGenerate(benchmark::State& state, SearchBench& bench) {
    for (auto _ : state) {
        try {
            bench.prepare();
            if (bench.kept()) {
                state.SetLabel("kept from an earlier run");
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

void benchSearches(benchmark::State& state, SearchBench& bench) {
    for (auto _ : state) {
        try {
            bench.prepare();
            bench.results = runSearches(bench);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    for (const KindResult& r : bench.results) {
        if (!r.skipped.empty()) {
            continue;
        }
        std::string key = r.info.name;
        std::replace_if(
            key.begin(), key.end(), [](char c) { return c == ' ' || c == '+'; }, '_');
        state.counters[key + "_p95_ms"] = r.store.p95;
        state.counters[key + "_raw_p95_ms"] = r.raw.p95;
    }
}

// --- summary --------------------------------------------------------------------------------

void printSummary(const SearchBench& bench) {
    const std::string head = "customer_search_bench " + bench.name() + ":";
    if (bench.kept()) {
        fmt::print("{} the data set of {} customers was kept from an earlier run\n", head,
                   bench.customers());
    } else if (bench.generation()) {
        const bench::DataSetCounts& w = bench.generation()->written;
        fmt::print("{} generated {} customers and {} orders in {:.0f} s\n", head, w.customers,
                   w.orders, bench.generation()->seconds);
    }
    if (bench.results.empty()) {
        fmt::print("{} not measured\n", head);
        return;
    }
    bool met = true;
    for (const KindResult& r : bench.results) {
        if (!r.skipped.empty()) {
            fmt::print("{} {}: not measured ({})\n", head, r.info.name, r.skipped);
            met = met && !r.info.goal;
            continue;
        }
        const std::string rawText = fmt::format("raw SQL {:.1f} rows, p50 {:.3f} ms, p95 {:.3f} ms",
                                                r.rawRows, r.raw.p50, r.raw.p95);
        if (!r.storeTimed) {
            fmt::print("{} {} ({} keys): the search not timed; {}\n", head, r.info.name,
                       bench.keys(), rawText);
            met = met && !r.info.goal;
        } else {
            const double ratio = r.raw.p95 > 0 ? r.store.p95 / r.raw.p95 : 0;
            fmt::print(
                "{} {} ({} keys): CSearch {:.1f} rows, p50 {:.3f} ms, p95 {:.3f} ms; {}; "
                "{:.2f}x raw at p95{}\n",
                head, r.info.name, bench.keys(), r.storeRows, r.store.p50, r.store.p95, rawText,
                ratio,
                r.differing > 0
                    ? fmt::format("; {} keys found other rows than the raw SQL", r.differing)
                    : "");
            if (r.info.goal) {
                met = met && ratio <= kGoalRatio && r.differing == 0;
            }
        }
        if (r.searchTableBytes) {
            fmt::print("{} {}: srchtemp takes {:.1f} MB after these searches{}\n", head,
                       r.info.name, static_cast<double>(*r.searchTableBytes) / (1024.0 * 1024.0),
                       bench.vacuum() ? " (vacuumed after each)" : "");
        }
        fmt::print("{} {} raw SQL's plan{}: {}\n", head, r.info.name, r.scans ? " (SCANS)" : "",
                   r.plan);
        if (!r.storePlan.empty()) {
            fmt::print("{} {} CSearch's plan{}: {}\n", head, r.info.name,
                       r.storeScans ? " (SCANS)" : "", r.storePlan);
        }
    }
    fmt::print("{} goal: the searches within {:.0f}x the raw SQL at p95: {}\n", head, kGoalRatio,
               met ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<SearchBench>(
        argc, argv, "customer_search_bench",
        {{"generate", benchGenerate, benchmark::kSecond},
         {"customer_search", benchSearches, benchmark::kSecond}},
        printSummary);
}

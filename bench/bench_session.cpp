/*
 * Gives a benchmark its place on disk or server, a session over a filled data set, and raw
 * connections to the same data. Nothing is opened at construction: the first call for the session
 * opens the store, builds the context and session and runs the derived class's fill, and dataSet,
 * raw and RawNumbers all go through it. The helpers at the end are for use inside fill.
 */
#include "bench_session.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/schema_catalog.h"
#include "app/startup.h"
#include "core/table_open.h"
#include "data_set_generator.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::bench {

BenchDataSet::BenchDataSet(std::string_view bench, std::string_view place, std::string_view dataSet,
                           int64_t size, platform::Engine engine, std::string postgresUri)
    : m_bench(bench),
      m_dataSet(dataSet),
      m_engine(engine),
      m_place(makeBenchPlace(place, size, false, engine, std::move(postgresUri))) {
    app::registerAllTables(m_registry);
}

// The session is closed first because its databases lie in the place that is then removed.
BenchDataSet::~BenchDataSet() {
    closeSession();
    removeBenchPlace(m_place, false, m_engine, m_bench);
}

std::string BenchDataSet::name() const {
    return m_engine == platform::Engine::Sqlite ? "sqlite" : "postgres";
}

// Built on first use, not in the constructor, because ui() and fill() are virtual and a
// constructor would not reach the derived versions. m_session is set before fill runs, so a call
// to session() or dataSet() from within fill gets this session and does not start another.
core::Session& BenchDataSet::session() {
    if (!m_session) {
        auto store = std::make_unique<platform::Store>(m_registry, m_place.config);
        platform::Database& db = openDataSet(*store, m_dataSet);
        m_context = std::make_unique<platform::Context>(std::move(store), ui(), m_clock);
        m_session = std::make_unique<core::Session>(*m_context);
        m_session->dataSet.originaldir = m_place.config.home.string();
        m_session->dataSet.datadir = m_context->store().dataSetFolder(m_dataSet).string();
        fill(*m_session, db);
    }
    return *m_session;
}

platform::Database& BenchDataSet::dataSet() {
    platform::Database* db = session().store().dataSet(m_dataSet);
    if (db == nullptr) {
        throw std::runtime_error("the data set is gone");
    }
    return *db;
}

// A connection of its own beside the store's: the data.db file for SQLite, the configured server
// for PostgreSQL.
std::unique_ptr<RawEngine> BenchDataSet::raw() {
    platform::Database& db = dataSet();
    if (m_engine == platform::Engine::Sqlite) {
        return rawSqlite(m_context->store().dataSetFolder(m_dataSet) / "data.db", db.schemaName());
    }
    return rawPostgres(m_place.config.postgresUri);
}

// With SQLite the record numbers are in a separate recnos.db, so raw() would open the wrong file.
// With PostgreSQL the row is read FOR UPDATE, which holds it until the commit so that two draws
// cannot get the same number; SQLite has no such clause.
BenchDataSet::RawNumbers::RawNumbers(BenchDataSet& bench) {
    core::Session& s = bench.session();
    platform::Database& numbers = s.store().recnos(bench.m_dataSet);
    const bool pg = bench.m_engine == platform::Engine::Postgres;
    m_raw = pg ? bench.raw()
               : rawSqlite(s.store().dataSetFolder(bench.m_dataSet) / "recnos.db",
                           numbers.schemaName());
    const platform::TableSchema& schema = bench.registry().get("recnos");
    const std::string recnos = numbers.qualified(numbers.physicalName(schema) + "__all");
    const std::string lastnum = schema.field("lastnum")->column();
    m_raw->prepare("row",
                   "SELECT _recno, " + lastnum + " FROM " + recnos + " WHERE " +
                       schema.tag("tablefield")->column + " = ? AND NOT _deleted" +
                       (pg ? " FOR UPDATE" : ""),
                   1);
    m_raw->prepare("raise", "UPDATE " + recnos + " SET " + lastnum + " = ? WHERE _recno = ?", 2);
}

// Reserves `count` numbers and returns the first: a lastnum of 100 and a count of 3 give 101 and
// store 103. Reading and raising happen in one transaction.
int64_t BenchDataSet::RawNumbers::draw(const char* table, const char* field, int64_t count,
                                       RawEngine* checked, const char* highest) {
    m_raw->begin();
    std::vector<std::string> row;
    // The key is fixed in width, the table name in upper case padded to 30 and the field name to
    // 10.
    const std::string rowKey = platform::padRight(platform::upper(table), 30) +
                               platform::padRight(platform::upper(field), 10);
    if (!m_raw->first("row", {{rowKey}}, &row)) {
        throw std::runtime_error(fmt::format("no recnos row for {}", table));
    }
    // Run for its cost alone; the result does not change the number drawn.
    if (checked != nullptr && highest != nullptr) {
        (void)checked->first(highest, {});
    }
    const int64_t first = std::stoll(row.at(1)) + 1;
    (void)m_raw->run("raise", {{std::to_string(first + count - 1), true}, {row.at(0), true}});
    m_raw->commit();
    return first;
}

// Progress goes to stderr, apart from the results, and a failed generation becomes an exception so
// that no benchmark runs on partial data.
void BenchDataSet::generateCustomers(platform::Database& dataSet, int64_t customers) {
    DataSetOptions options;
    options.customers = customers;
    options.progress = stderr;
    options.progressEvery = std::chrono::seconds(30);
    fmt::print(stderr, "{} {}: generating {} customers\n", m_bench, name(), customers);
    const DataSetResult result = generateDataSet(dataSet, options);
    if (!result.ok) {
        throw std::runtime_error(result.message);
    }
}

// The session was built on the context, so it goes first. A later call to session() would open the
// store and run fill again.
void BenchDataSet::closeSession() {
    m_session.reset();
    m_context.reset();
}

void BenchDataSet::fill(core::Session& /*session*/, platform::Database& /*dataSet*/) {}

void BenchDataSet::appendRow(platform::Database& db, const char* table,
                             const std::vector<std::pair<std::string, platform::Value>>& fields) {
    auto t = db.open(m_registry.get(table), table);
    platform::Record row(t->schema());
    for (const auto& [field, value] : fields) {
        row.set(field, value);
    }
    (void)t->append(row);
}

// Makes the table if needed and adds a blank row if it is empty, so there is a first row to set.
// Existing rows are kept, and fields not listed stay as they are.
void BenchDataSet::setFirstRow(platform::Database& db, const char* table,
                               const std::vector<std::pair<std::string, platform::Value>>& fields) {
    db.ensureTable(m_registry.get(table));
    auto t = db.open(m_registry.get(table), std::string(table) + "_set");
    t->goTop();
    if (t->eof()) {
        (void)t->appendBlank();
    }
    t->replace(fields);
}

// Puts the session into the state of a signed-in user with privilege level 9. The folders are set
// before the two tables are opened, and cfg and datacfg must already exist, so fill calls this
// last.
void BenchDataSet::connectAsSupervisor(core::Session& s, std::string_view user) {
    app::connectSession(s);
    platform::Store& store = s.store();
    s.dataSet.gcoriginaldefaultdir = s.dataSet.originaldir;
    s.dataSet.dataroot = s.dataSet.originaldir + "/data";
    s.dataSet.tempdir = (store.config().workstation / "temp").string();
    std::filesystem::create_directories(s.dataSet.tempdir);
    s.setCurrentFolder(store.normaliseFolder(s.dataSet.originaldir));
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    s.login.lastid = std::string(user);
    s.login.privlevel = 9;
}

}  // namespace quorvane::bench

#include "bench_session.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "app/schema_catalog.h"
#include "data_set_generator.h"
#include "platform/store/store.h"

namespace quorvane::bench {

BenchDataSet::BenchDataSet(std::string_view bench, std::string_view place,
                           std::string_view dataSet, int64_t size, platform::Engine engine,
                           std::string postgresUri)
    : m_bench(bench),
      m_dataSet(dataSet),
      m_engine(engine),
      m_place(makeBenchPlace(place, size, false, engine, std::move(postgresUri))) {
    app::registerAllTables(m_registry);
}

BenchDataSet::~BenchDataSet() {
    closeSession();
    removeBenchPlace(m_place, false, m_engine, m_bench);
}

std::string BenchDataSet::name() const {
    return m_engine == platform::Engine::Sqlite ? "sqlite" : "postgres";
}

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

std::unique_ptr<RawEngine> BenchDataSet::raw() {
    platform::Database& db = dataSet();
    if (m_engine == platform::Engine::Sqlite) {
        return rawSqlite(m_context->store().dataSetFolder(m_dataSet) / "data.db",
                         db.schemaName());
    }
    return rawPostgres(m_place.config.postgresUri);
}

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

void BenchDataSet::closeSession() {
    m_session.reset();
    m_context.reset();
}

void BenchDataSet::fill(core::Session& /*session*/, platform::Database& /*dataSet*/) {}

}  // namespace quorvane::bench

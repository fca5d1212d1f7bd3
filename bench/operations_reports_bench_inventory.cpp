// General Inventory in operations_reports_bench: on each engine, over the engine's data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000),
// every 50th SKU made a kit of the next two and an adjustment of each kind for every tenth SKU: one
// run of all the sums (the work table `rpInvGen` built by the report's selection and its text file
// made from it, over the last three months of orders) against the raw SQL of the same grouped
// selection through the engine's own C API in the same run. The report's last case on an engine
// prints its summary after the raw side; nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "core/session.h"
#include "data_set_plan.h"
#include "operations_reports_bench.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "reports/operations/general_inventory.h"

using namespace quorvane;

namespace quorvane::bench::operations {
namespace {

using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

/// The screen with its run reachable: buildReport() as Preview asks for it, without the
/// layout or the questions that follow it.
class TimedInventory : public reports::operations::GeneralInventoryScreen {
public:
    using GeneralInventoryScreen::GeneralInventoryScreen;
    int64_t run() {
        const std::optional<reports::frame::ReportRun> made = buildReport(Output::Preview);
        int64_t rows = 0;
        if (made) {
            m_rows = made->rowsAlias;
            if (platform::Table* table = session().area(m_rows)) {
                rows = table->count();
            }
        }
        return rows;
    }
    /// Closes the last run's rows, as the frame does once the layout has run.
    void close() {
        if (!m_rows.empty()) {
            (void)session().closeArea(m_rows);
            m_rows.clear();
        }
    }

private:
    std::string m_rows;
};

class InventoryBench : public ReportBench {
public:
    using ReportBench::ReportBench;

    int64_t rows() const { return m_rows; }

    /// The report's criteria: the last three months up to the last order day.
    reports::operations::GeneralInventoryCriteria criteria() const {
        return {lastOrderDay().addMonths(-3), lastOrderDay(), false};
    }

    /// The screen made, or the last run's rows closed: untimed.
    void oursPrepare() {
        if (m_screen == nullptr) {
            m_screen = std::make_unique<TimedInventory>(data().session());
            m_screen->setBegdate(criteria().begdate);
            m_screen->setEnddate(criteria().enddate);
        }
        m_screen->close();
    }
    double ours() {
        const auto start = Clock::now();
        m_rows = m_screen->run();
        const double sec = secondsSince(start);
        return sec;
    }

    /// The same selection as one statement with its values written in as literals (dates
    /// as ISO text, texts quoted; none holds a quote), as the engine plans a query it is
    /// given whole.
    void rawPrepare() {
        if (m_raw != nullptr) {
            return;
        }
        const reports::operations::GeneralInventorySql sql =
            reports::operations::generalInventorySql(data().session(), criteria());
        const std::string text = "SELECT " + sql.select + sql.from + " ORDER BY m.sku";
        size_t next = 0;
        for (const char c : text) {
            if (c != '?') {
                m_rawSql += c;
                continue;
            }
            const Value& value = sql.params.at(next++);
            m_rawSql += "'" + (value.isDate() ? value.date().toIso() : platform::textOf(value)) + "'";
        }
        m_raw = data().raw();
    }
    double rawRun() {
        const auto start = Clock::now();
        m_rawRows = m_raw->scan(m_rawSql);
        return secondsSince(start);
    }
    int64_t rawRows() const { return m_rawRows; }

private:
    int64_t m_rows = 0;
    int64_t m_rawRows = 0;
    std::unique_ptr<TimedInventory> m_screen;
    std::unique_ptr<RawEngine> m_raw;
    std::string m_rawSql;
};

void printSummary(InventoryBench& bench) {
    bench.printSummary(
        "General Inventory (all sums)", "General Inventory said", [&](double ours, double raw) {
            return fmt::format(
                "one run over {} customers ({} SKUs; raw {} rows) {:.3f} s, the raw grouped "
                "selection {:.3f} s",
                bench.data().customers(), bench.rows(), bench.rawRows(), ours, raw);
        });
}

// Each side runs once untimed first, so both are timed on tables read before.
void benchOurs(benchmark::State& state, InventoryBench& b) {
    timedRun(
        state,
        [&] {
            b.oursPrepare();
            (void)b.ours();
            b.oursPrepare();
        },
        [&] { return b.ours(); }, b.storeSeconds);
}

void benchRaw(benchmark::State& state, InventoryBench& b) {
    timedRun(
        state,
        [&] {
            b.rawPrepare();
            (void)b.rawRun();
        },
        [&] { return b.rawRun(); }, b.rawSeconds);
}

}  // namespace

std::vector<ReportCase> inventoryCases(Engine engine, const std::string& engineName) {
    return reportCases<InventoryBench>(engine, engineName, "general_inventory_sums", benchOurs,
                                       "raw_general_inventory_selection", benchRaw, printSummary);
}

}  // namespace quorvane::bench::operations

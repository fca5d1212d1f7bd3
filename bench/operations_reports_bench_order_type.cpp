// Order Type Summary in operations_reports_bench: on each engine, over the engine's data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000),
// one Print of the report for 20 source keys over the last year of orders (the pick tables chosen
// beforehand, untimed), against the raw grouped SELECTs of the same figures (the orders' counts and
// charges, the merchandise lines') through the engine's own C API in the same run. The report's
// last case on an engine prints both figures and their ratio. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "core/session.h"
#include "data_set_plan.h"
#include "operations_reports_bench.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "reports/operations/order_type_summary.h"

using namespace quorvane;

namespace quorvane::bench::operations {
namespace {

constexpr size_t kKeys = 20;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Engine;

class OrderTypeBench : public ReportBench {
public:
    using ReportBench::ReportBench;

    Date begin() const { return m_end.addMonths(-12).addDays(1); }
    Date end() const { return m_end; }

    /// The screen with its 20 keys chosen and the year set, made once (untimed).
    void openScreen() {
        if (m_screen != nullptr) {
            return;
        }
        core::Session& s = data().session();
        data().context().setReports(nullptr);  // the report's rows, not a layout's pages, are timed
        m_screen = std::make_unique<reports::operations::OrderTypeScreen>(s);
        m_screen->setBegdate(begin());
        m_screen->setEnddate(end());
        for (const std::string& key : keys()) {
            for (size_t n = 0; n < m_screen->availableLines().size(); ++n) {
                if (m_screen->availableLines()[n].text.starts_with(key + " ")) {
                    m_screen->setAvailableCurrent(static_cast<int>(n));
                    m_screen->MoveAllItem();
                    break;
                }
            }
        }
    }
    /// One Print: the selections of the live tables and of the archived years, the eight
    /// rows per key in the work table.
    double print() {
        const auto start = Clock::now();
        m_screen->print();
        return secondsSince(start);
    }

    void rawPrepare() {
        (void)data().session();
        if (m_raw == nullptr) {
            m_raw = data().raw();
        }
    }
    /// The same grouped selections, every row of each read.
    double rawSelects() {
        std::string in;
        for (const std::string& key : keys()) {
            in += (in.empty() ? "'" : ", '") + key + "'";
        }
        const std::string orders = data().dataSet().qualified("orders");
        const std::string scope = " WHERE o.advert IN (" + in + ") AND o.odr_date >= '" +
                                  begin().toIso() + "' AND o.odr_date <= '" + end().toIso() +
                                  "' AND o.odr_type <> 'E' AND o.odr_status <> 'E'";
        const std::string flags =
            "o.advert, o.odr_type, CASE WHEN o.odr_status = 'D' THEN 1 ELSE 0 END, CASE WHEN "
            "o.processed THEN 1 ELSE 0 END, CASE WHEN o.senttopos <> '0001-01-01' THEN 1 ELSE "
            "0 END";
        const std::vector<std::string> statements = {
            "SELECT " + flags + ", COUNT(*), SUM(o.shipping), SUM(o.tax) FROM " + orders + " o" +
                scope + " GROUP BY 1, 2, 3, 4, 5",
            "SELECT " + flags + ", SUM(i.quanto * i.it_unlist) FROM " + orders + " o JOIN " +
                data().dataSet().qualified("items") + " i ON i.ordernum = o.ordernum JOIN " +
                data().dataSet().qualified("skus") + " s ON s.item = i.item JOIN " +
                data().dataSet().qualified("skumast") + " m ON m.sku = s.sku AND NOT m.nonmerch" +
                scope + " GROUP BY 1, 2, 3, 4, 5",
        };
        const auto start = Clock::now();
        for (const std::string& sql : statements) {
            (void)m_raw->scan(sql);
        }
        return secondsSince(start);
    }

private:
    /// The 20 keys with the most orders in the year, in key order.
    const std::vector<std::string>& keys() {
        if (m_keys.empty()) {
            std::multimap<int64_t, std::string, std::greater<>> byCount;
            for (const std::vector<std::string>& row : data().raw()->rows(
                     "SELECT advert, COUNT(*) FROM " + data().dataSet().qualified("orders") +
                         " WHERE odr_date >= '" + begin().toIso() + "' AND odr_date <= '" +
                         end().toIso() + "' AND TRIM(advert) <> '' GROUP BY advert",
                     {})) {
                byCount.emplace(std::stoll(row.at(1)), row.at(0));
            }
            for (const auto& [count, key] : byCount) {
                if (m_keys.size() == kKeys) {
                    break;
                }
                m_keys.push_back(key);
            }
            std::sort(m_keys.begin(), m_keys.end());
        }
        return m_keys;
    }

    Date m_end = lastOrderDay();
    std::vector<std::string> m_keys;
    std::unique_ptr<reports::operations::OrderTypeScreen> m_screen;
    std::unique_ptr<RawEngine> m_raw;
};

void printSummary(OrderTypeBench& bench) {
    bench.printSummary("order type summary", "", [&](double ours, double raw) {
        return fmt::format(
            "{} source keys over {} - {} ({} customers) {:.3f} s, its raw grouped SELECTs {:.3f} s",
            kKeys, bench.begin().toMdy(), bench.end().toMdy(), bench.data().customers(), ours, raw);
    });
}

// Each side runs once untimed first, so both are timed on tables read before.
void benchReport(benchmark::State& state, OrderTypeBench& bench) {
    timedRun(
        state,
        [&] {
            bench.openScreen();
            (void)bench.print();
        },
        [&] { return bench.print(); }, bench.storeSeconds);
}

void benchRaw(benchmark::State& state, OrderTypeBench& bench) {
    timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawSelects();
        },
        [&] { return bench.rawSelects(); }, bench.rawSeconds);
}

}  // namespace

std::vector<ReportCase> orderTypeCases(Engine engine, const std::string& engineName) {
    return reportCases<OrderTypeBench>(engine, engineName, "order_type_summary", benchReport,
                                       "raw_order_type_selects", benchRaw, printSummary);
}

}  // namespace quorvane::bench::operations

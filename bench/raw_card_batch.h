#pragma once

// What the card-batch benchmarks share: the raw SQL side of an answer's evaluation (its
// statements, the writes of one answered row, the chunked transactions with a savepoint a
// row), the undoing of an evaluation between runs, the fill of the batch's tables and the
// measured pairs of figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/ui/scripted_ui.h"
#include "raw_engine.h"

namespace quorvane::bench {

/// One measured pair: the store's procedure and the raw SQL of the same work.
struct Figure {
    std::string what;
    std::optional<double> store;
    std::optional<double> raw;
};

/// One side of the measured pair `Name` of a benchmark `B` (its `figures` by name): `Prepare`
/// untimed, then `Run`, its seconds kept as the figure's raw or store side.
template <class B, void (B::*Prepare)(), double (B::*Run)(), const char* Name, bool Raw>
void timedFigure(benchmark::State& state, B& bench) {
    Figure& figure = bench.figures[Name];
    timedRun(
        state, [&] { (bench.*Prepare)(); }, [&] { return (bench.*Run)(); },
        Raw ? figure.raw : figure.store);
}

/// A card-batch benchmark's data set: a scripted Ui, the measured pairs by case name (in the
/// order of the summary) and the names its raw SQL writes.
class CardBenchDataSet : public BenchDataSet {
public:
    using BenchDataSet::BenchDataSet;
    ~CardBenchDataSet() override { closeSession(); }

    /// The figures by case name.
    std::map<std::string, Figure> figures;

protected:
    platform::ScriptedUi& ui() override { return m_ui; }
    /// What the Ui has shown so far, for a failure's message.
    [[nodiscard]] std::string shownText() const;
    /// Each table's stored rows read afresh: on PostgreSQL their old versions vacuumed, so each
    /// run reads tables alike; the session's open area refreshed.
    void refresh(const std::vector<const char*>& tables);

    [[nodiscard]] std::string col(const char* table, const char* field) const;
    /// The table with its deleted rows, as the writes name it.
    [[nodiscard]] std::string all(platform::Database& d, const char* table) const;
    [[nodiscard]] std::string view(platform::Database& d, const char* table) const;

    platform::ScriptedUi m_ui;
};

/// Prints each of `figures` and its ratio as "<name>" of `bench` on `engine`: "<count>
/// <unit>, <what>: <store> s, raw SQL <raw> s", against `goal`.
void printFigures(const std::string& bench, const std::string& engine,
                  const std::map<std::string, Figure>& figures, double goal, int64_t count,
                  const char* unit);

/// What a scripted Ui has shown and the failures it met, for a failure's message.
std::string shownText(const platform::ScriptedUi& ui);

/// Appends `count` rows to `table` of `db`, row n (from 1) set by `set`.
void fillRows(platform::Database& db, const platform::SchemaRegistry& registry, const char* table,
              const std::function<void(platform::Record&, int64_t)>& set, int64_t count);
/// Appends customers 1 to `count`, each ANN SMITH of 12 Main Street, NY 12345.
void fillCustomers(platform::Database& db, const platform::SchemaRegistry& registry, int64_t count);

/// Undoes what an evaluation wrote on the batch's rows, payments, orders and header (the
/// rows also marked sent again when `markSent`), so each evaluation starts from the same rows.
void undoEvaluation(platform::Database& db, const platform::SchemaRegistry& registry,
                    bool markSent);

/// Prepares on `raw` the statements an evaluation runs besides the read of the answered row:
/// "payment" and "order" (every column, then the history column), "cvv", the updates of an
/// approval and of a decline ("approveRow", "approvePayment", "approveOrder", "declineRow",
/// "declinePayment", "declineOrder"), "header", "tries", "closing" and "lost".
void prepareRawEvaluation(RawEngine& raw, platform::Database& db,
                          const platform::SchemaRegistry& registry);

/// The raw writes of an evaluation's answered rows, as the evaluation writes them: the row, its
/// payment with its history, its order (a decline also counts the payment's failed tries and
/// holds the order for 5 days), the order's security codes looked for; the header's counts
/// with the last chunk. The statements of prepareRawEvaluation() must be prepared on `raw`.
class RawAnswerWriter {
public:
    /// `ccprocess` is the processor's name as the payment records it, `historyName` as its
    /// history names it.
    RawAnswerWriter(RawEngine& raw, core::Session& session, bool postgres, std::string ccprocess,
                    std::string historyName);

    [[nodiscard]] const Param& yes() const { return m_yes; }
    [[nodiscard]] const Param& no() const { return m_no; }

    /// Writes one answered row: `row`, `payment` and `order` as read (their first column the
    /// row id, their last the history), declined or approved with `code` (the decline's text
    /// or the approval code).
    void apply(const std::vector<std::string>& row, const std::vector<std::string>& payment,
               const std::vector<std::string>& order, const std::string& paynum, bool declined,
               const std::string& code);

    /// Runs `pair(i)` for each of `count` answered rows in transactions of `chunk`, each in a
    /// savepoint; the header of `batch` counted with the last chunk.
    template <class Pair>
    void inChunks(int64_t count, int64_t chunk, const std::string& batch, Pair&& pair) {
        for (int64_t first = 0; first < count; first += chunk) {
            const int64_t last = std::min(count, first + chunk);
            m_raw.begin();
            for (int64_t i = first; i < last; ++i) {
                m_raw.exec("SAVEPOINT pair");
                pair(i);
                m_raw.exec("RELEASE SAVEPOINT pair");
            }
            if (last == count) {
                writeHeader(batch);
            }
            m_raw.commit();
        }
    }

private:
    void writeHeader(const std::string& batch);

    RawEngine& m_raw;
    const Param m_yes;
    const Param m_no;
    std::string m_ccprocess;
    std::string m_historyName;
    std::string m_lastid;
    std::string m_today;
    std::string m_date;
    std::string m_time;
    std::string m_stamp;
    std::string m_holdUntil;
    int64_t m_successes = 0;
    int64_t m_failures = 0;
};

}  // namespace quorvane::bench

// A replenishment club run on each engine, over QUORVANE_BENCH_CLUB_MEMBERS due memberships
// (default 300; the full size is 5,000) of three lines each, every member a customer of its
// own paying by check, the lines in stock.
//
// The run: clubaddo over the options screen's selection of every member (made by clubmktp
// "NEW", not timed): the run header, the customers' locks, and per member its order, lines,
// payment, reservations, customer totals, membership dates and the header's counts, one commit
// per member, then the run summary. Against it the raw SQL of the same work with the same
// commits: first the run's number and its header; then per member its share of the next
// numbers the run drew, each field's share drawn at once (as the run draws its lines' numbers
// in one block) under the lock of its `recnos` row and committed; then BEGIN; the
// rows the run inserted for it (every stored column, as the run wrote them); per line the
// reserved count of its stock record raised; the columns the run changed of the member's
// customer and membership rows, and the header's counts; COMMIT. The run's summary work table
// is ours alone. The rows the run inserted are taken out again before the raw side runs, and
// the rows it changed get their values from before the run back.
//
// Each side runs three times and keeps its fastest run. Before each run the last one is
// undone the same way (not timed), so every run starts from the same rows and does the same
// work: the run's checks of the members selected and the orders made say so.
//
// Both sides run at the store's durability. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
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
#include "clubs/club_run.h"
#include "clubs/club_selection.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"
#include "stored_rows.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultMembers = 300;
constexpr int64_t kFullMembers = 5'000;
constexpr int kLinesPerMember = 3;
constexpr int kSkus = 60;
constexpr int64_t kFirstClub = 1'001;
constexpr int64_t kPlenty = 1'000'000'000;
constexpr double kRunGoal = 2.5;
constexpr int kRepeats = 3;
constexpr const char* kUser = "BEN";
/// The tables whose rows the run changes in place; the raw side writes the changed columns.
const std::vector<const char*> kUpdated = {"cust", "clubs"};
using bench::Param;
using bench::secondsSince;
using bench::StoredRows;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

int64_t memberCount() {
    static const int64_t members = bench::countFromEnvironment(
        "club_run_bench", "QUORVANE_BENCH_CLUB_MEMBERS", kDefaultMembers);
    return members;
}

std::string skuName(int n) {
    return fmt::format("SKU{:03}", n);
}

class ClubRunBench : public bench::StoredRowsBench {
public:
    ClubRunBench(Engine engine, std::string postgresUri)
        : StoredRowsBench("club_run_bench", "club_run", "clubds", memberCount(), engine,
                          std::move(postgresUri)) {}
    ~ClubRunBench() override { closeSession(); }

    int64_t members = memberCount();
    std::optional<double> runSeconds;
    std::optional<double> rawRunSeconds;
    std::string note;

    /// The selection as the options screen leaves it: every due membership, picked (not
    /// timed).
    void select() {
        core::Session& s = session();
        const int64_t selected = clubs::clubmktpNew(s, range());
        if (selected != members) {
            throw std::runtime_error(
                fmt::format("{} of {} members selected: {}", selected, members, uiOutput()));
        }
    }

    [[nodiscard]] clubs::ClubRunRange range() const {
        return {.begdate = m_today.addDays(-28), .enddate = m_today};
    }

    /// Our side: clubaddo over the selection. What it wrote is kept for the raw side.
    double run() {
        core::Session& s = session();
        const std::map<std::string, int64_t> highestBefore = highestRecords();
        const std::map<std::pair<std::string, std::string>, int64_t> numbersBefore = lastNumbers();
        std::map<std::string, StoredRows> updatedBefore;
        for (const char* table : kUpdated) {
            updatedBefore[table] = stored(table);
        }

        clubs::ClubRun run{.range = range()};
        const auto start = Clock::now();
        const int result = clubs::clubaddo(s, run);
        const double seconds = secondsSince(start);
        if (result != 0) {
            throw std::runtime_error("the run answered " + std::to_string(result) + ": " +
                                     uiOutput());
        }
        m_runNumber = run.currbatchno;

        keepWhatTheRunWrote(highestBefore, numbersBefore, "clubinfo", "clubatchno");
        // The columns the run changed in the rows of each updated table.
        m_changed.clear();
        for (const char* table : kUpdated) {
            const StoredRows& before = updatedBefore[table];
            StoredRows after = stored(table);
            Changed changed{.table = table};
            for (size_t c = 0; c < after.columns.size(); ++c) {
                for (size_t r = 0; r < after.rows.size() && r < before.rows.size(); ++r) {
                    if (after.rows[r][c] != before.rows[r][c]) {
                        changed.columns.push_back(c);
                        break;
                    }
                }
            }
            changed.after = std::move(after);
            changed.before = before;
            m_changed.push_back(std::move(changed));
        }
        const int64_t made = countOf("orders");
        if (made != members) {
            throw std::runtime_error(
                fmt::format("the run made {} orders of {}: {}", made, members, uiOutput()));
        }
        note = fmt::format("the run inserted {}, drew {} and changed {}", insertedText(),
                           drawsText(), changedText());
        return seconds;
    }

    /// The raw side: the rows the run inserted taken out and the rows it changed put back
    /// as they were (not timed); the run's number and
    /// header; then member by member its share of the number draws and, in one transaction,
    /// its rows, the reservations of its lines, its customer's and membership's changed
    /// columns and the header's counts.
    double rawRun() {
        if (m_inserted.empty()) {
            throw std::runtime_error("the run inserted nothing");
        }
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        undoRun(*raw);
        RawNumbers numbers(*this);
        for (const Draws& d : m_draws) {
            const platform::TableSchema* numbered = registry().find(d.table);
            if (numbered != nullptr && numbered->field(d.field) != nullptr) {
                raw->prepare("highest_" + d.table + "_" + d.field,
                             "SELECT max(" + numbered->field(d.field)->column() + ") FROM " +
                                 all(d.table.c_str()),
                             0);
            }
        }

        // Which member each inserted row belongs to: orders by their membership, lines and
        // payments by their order; the header and anything else before the members.
        std::map<int64_t, size_t> memberOfClub;
        for (int64_t n = 0; n < members; ++n) {
            memberOfClub[kFirstClub + n] = static_cast<size_t>(n);
        }
        std::map<std::string, size_t> memberOfOrder;
        std::map<std::string, size_t> memberOfPayment;
        for (const Inserted& table : m_inserted) {
            if (table.name != sqlName("orders")) {
                continue;
            }
            const size_t ordernum = table.rows.at(field("orders", "ordernum"));
            const size_t paynum = table.rows.at(field("orders", "paynum"));
            const size_t club = table.rows.at(field("orders", "rpclubnum"));
            for (const std::vector<std::string>& row : table.rows.rows) {
                const size_t member = memberOfClub.at(std::stoll(row[club]));
                memberOfOrder[row[ordernum]] = member;
                memberOfPayment[row[paynum]] = member;
            }
        }
        const size_t count = static_cast<size_t>(members);
        std::vector<std::pair<std::string, std::vector<Param>>> before;
        std::vector<std::vector<std::pair<std::string, std::vector<Param>>>> inserts(count);
        std::vector<std::vector<std::vector<Param>>> reservations(count);
        for (const Inserted& table : m_inserted) {
            prepareInsert(*raw, "insert_" + table.name, table.name.c_str(), table.rows);
            const std::vector<std::vector<Param>> rows = params(table.rows);
            // Lines by their order, payments by the order that names them.
            std::optional<size_t> key;
            const std::map<std::string, size_t>* owners = &memberOfOrder;
            if (table.name == sqlName("orders") || table.name == sqlName("items")) {
                key = table.rows.at(field(table.name, "ordernum"));
            } else if (table.name == sqlName("payments")) {
                key = table.rows.at(field(table.name, "paynum"));
                owners = &memberOfPayment;
            }
            for (size_t j = 0; j < rows.size(); ++j) {
                const auto member = key ? owners->find(table.rows.rows[j][*key]) : owners->end();
                if (member == owners->end()) {
                    before.emplace_back("insert_" + table.name, rows[j]);
                    continue;
                }
                inserts[member->second].emplace_back("insert_" + table.name, rows[j]);
                if (table.name == sqlName("items")) {
                    reservations[member->second].push_back(
                        {{table.rows.rows[j][table.rows.at(field("items", "item"))]},
                         {table.rows.rows[j][table.rows.at(field("items", "quanto"))], true}});
                }
            }
        }
        // The changed columns of each member's customer and membership rows.
        std::vector<std::vector<std::pair<std::string, std::vector<Param>>>> updates(count);
        for (const Changed& changed : m_changed) {
            const std::string name = "update_" + changed.table;
            changedRows(*raw, changed, changed.after, name,
                        [&](size_t member, std::vector<Param> p) {
                            updates[member].emplace_back(name, std::move(p));
                        });
        }
        // Each member's share of each numbered field, drawn as the run drew it: a block at a
        // time (the lines' numbers together), one commit per draw.
        std::vector<std::vector<std::pair<const Draws*, int64_t>>> draws(count);
        for (const Draws& d : m_draws) {
            for (size_t i = 0; i < count; ++i) {
                const int64_t share = d.count * static_cast<int64_t>(i + 1) / members -
                                      d.count * static_cast<int64_t>(i) / members;
                if (share > 0) {
                    draws[i].emplace_back(&d, share);
                }
            }
        }
        auto col = [&](const char* table, const char* name) {
            return registry().get(table).field(name)->column();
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
        raw->prepare("header",
                     "UPDATE " + all("clubinfo") + " SET " + col("clubinfo", "ordsadded") +
                         " = ?, " + col("clubinfo", "firstonum") + " = ?, " +
                         col("clubinfo", "lastonum") + " = ? WHERE " +
                         col("clubinfo", "clubatchno") + " = ?",
                     4);
        raw->prepare("highest_clubinfo_clubatchno",
                     "SELECT max(" + col("clubinfo", "clubatchno") + ") FROM " + all("clubinfo"),
                     0);
        std::vector<std::string> mainOrder(count);
        for (const Inserted& table : m_inserted) {
            if (table.name == sqlName("orders")) {
                const size_t ordernum = table.rows.at(field("orders", "ordernum"));
                for (const std::vector<std::string>& row : table.rows.rows) {
                    std::string& first = mainOrder[memberOfOrder.at(row[ordernum])];
                    if (first.empty()) {
                        first = row[ordernum];
                    }
                }
            }
        }
        const std::string runNumber = std::to_string(m_runNumber);

        const auto start = Clock::now();
        (void)numbers.draw("clubinfo", "clubatchno", 1, raw.get(), "highest_clubinfo_clubatchno");
        raw->begin();
        for (const auto& [statement, p] : before) {
            (void)raw->run(statement, p);
        }
        raw->commit();
        for (size_t i = 0; i < count; ++i) {
            for (const auto& [d, share] : draws[i]) {
                const std::string highest = "highest_" + d->table + "_" + d->field;
                const bool checked = registry().find(d->table) != nullptr &&
                                     registry().find(d->table)->field(d->field) != nullptr;
                (void)numbers.draw(d->table.c_str(), d->field.c_str(), share, raw.get(),
                                   checked ? highest.c_str() : nullptr);
            }
            raw->begin();
            for (const auto& [statement, p] : inserts[i]) {
                (void)raw->run(statement, p);
            }
            for (const std::vector<Param>& line : reservations[i]) {
                std::vector<std::string> stock;
                if (raw->first("stock", {line[0]}, &stock)) {
                    (void)raw->run("reserve", {line[1], {stock.at(0), true}});
                }
            }
            for (const auto& [statement, p] : updates[i]) {
                (void)raw->run(statement, p);
            }
            (void)raw->run("header", {{std::to_string(i + 1), true},
                                      {mainOrder.front(), true},
                                      {mainOrder[i], true},
                                      {runNumber, true}});
            raw->commit();
        }
        return secondsSince(start);
    }

    /// Puts the data set back as it stood before the last run (not timed), for another run
    /// of either side: the rows the run inserted taken out, and the member rows it changed
    /// given their values from before it. The stock records' reserved counts and the
    /// counters go on from where they are; every run moves them by the same amounts.
    void undoLastRun() {
        if (!m_inserted.empty()) {
            undoRun(*raw());
        }
    }

protected:
    /// Prepares `name` on `raw`: an UPDATE by record number of the columns the run changed of
    /// a table. Then for each member's row of `rows` (the table's rows before or after the
    /// run) calls `each` with the member and the row's values of those columns and its record
    /// number.
    struct Changed;
    template <class Each>
    void changedRows(bench::RawEngine& raw, const Changed& changed, const StoredRows& rows,
                     const std::string& name, Each each) {
        if (changed.columns.empty()) {
            return;
        }
        std::string set;
        for (size_t c : changed.columns) {
            set += (set.empty() ? "" : ", ") + rows.columns[c] + " = ?";
        }
        raw.prepare(name,
                    "UPDATE " + all(changed.table.c_str()) + " SET " + set + " WHERE _recno = ?",
                    static_cast<int>(changed.columns.size()) + 1);
        const bool club = changed.table == "clubs";
        const size_t key = rows.at(field(changed.table, club ? "ocnum" : "custnum"));
        for (size_t r = 0; r < rows.rows.size(); ++r) {
            const int64_t keyValue = std::stoll(rows.rows[r][key]);
            const int64_t member = club ? keyValue - kFirstClub : keyValue - 1;
            if (member < 0 || member >= members) {
                continue;
            }
            std::vector<Param> p;
            for (size_t c : changed.columns) {
                p.push_back({rows.rows[r][c]});
            }
            p.push_back({std::to_string(rows.recnos[r]), true});
            each(static_cast<size_t>(member), std::move(p));
        }
    }

    void undoRun(bench::RawEngine& raw) {
        for (const Inserted& table : m_inserted) {
            raw.exec("DELETE FROM " + all(table.name.c_str()) + " WHERE _recno > " +
                     std::to_string(table.after));
        }
        raw.begin();
        for (const Changed& changed : m_changed) {
            const std::string name = "restore_" + changed.table;
            changedRows(raw, changed, changed.before, name,
                        [&](size_t, const std::vector<Param>& p) { (void)raw.run(name, p); });
        }
        raw.commit();
    }

    void fill(core::Session& s, platform::Database& db) override {
        platform::Store& store = s.store();
        (void)maintenance::createInstallationTables(
            store.installation(), 0, platform::DateTime(platform::Date(2024, 3, 5), 9, 0, 0));
        (void)maintenance::createWorkstationTables(store.workstation(), 0);
        m_today = s.clock().today();
        for (int n = 0; n < kSkus; ++n) {
            const std::string sku = skuName(n);
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"defaultdsc", Value("Item " + sku)},
                       {"uncost", Value(platform::Decimal::parseOrThrow("3.00"))},
                       {"taxable", Value(true)},
                       {"onhand", Value(kPlenty)}});
            appendRow(db, "skus",
                      {{"item", Value(sku)},
                       {"sku", Value(sku)},
                       {"desc", Value("Item " + sku)},
                       {"active", Value(true)}});
        }
        appendRow(
            db, "salestax",
            {{"txstate", Value("NY")}, {"txrate", Value(platform::Decimal::parseOrThrow("8.00"))}});
        int64_t line = 0;
        for (int64_t n = 0; n < members; ++n) {
            const int64_t custnum = n + 1;
            appendRow(db, "cust",
                      {{"custnum", Value(custnum)},
                       {"firstname", Value("Pat")},
                       {"lastname", Value(fmt::format("Member{}", n))},
                       {"addr", Value(fmt::format("{} Main St", 100 + n))},
                       {"city", Value("Albany")},
                       {"state", Value("NY")},
                       {"zipcode", Value("12207")}});
            appendRow(db, "clubs",
                      {{"ocnum", Value(kFirstClub + n)},
                       {"custnum", Value(custnum)},
                       {"ocodr_st", Value("A")},
                       {"freq_weeks", Value(int64_t{1})},
                       {"freq_unit", Value("M")},
                       {"ocmop", Value("C")},
                       {"ocshipvia", Value(int64_t{1})},
                       {"nextduedat", Value(m_today.addDays(-1 - n % 20))},
                       {"ocadvert", Value("CLUB")}});
            for (int k = 0; k < kLinesPerMember; ++k) {
                appendRow(
                    db, "clubitem",
                    {{"ocitemnum", Value(++line)},
                     {"ocnum", Value(kFirstClub + n)},
                     {"item", Value(skuName(static_cast<int>((n * kLinesPerMember + k) % kSkus)))},
                     {"qty", Value(int64_t{1 + k % 2})},
                     {"price", Value(platform::Decimal::parseOrThrow("12.50"))}});
            }
        }
        setFirstRow(db, "datacfg", {});

        connectAsSupervisor(s, kUser);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
    }

    /// The columns the run changed of a table's rows, and the rows after the run.
    struct Changed {
        std::string table;
        std::vector<size_t> columns;
        StoredRows before;
        StoredRows after;
    };

    std::string sqlName(const char* table) const { return schemaOf(table).sqlName(); }
    std::string field(const std::string& table, const char* name) const {
        return schemaOf(table).field(name)->column();
    }

    std::string changedText() const {
        std::string text;
        for (const Changed& changed : m_changed) {
            text += (text.empty() ? "" : ", ") +
                    fmt::format("{} columns of {}", changed.columns.size(), changed.table);
        }
        return text;
    }

    platform::Date m_today;
    int64_t m_runNumber = 0;
    std::vector<Changed> m_changed;
};

// Each side runs kRepeats times from the same data and keeps its fastest run: before each
// of our runs the last run is undone, and the raw side undoes it itself before it starts.
void benchRun(benchmark::State& state, ClubRunBench& bench) {
    bench::timedRun(
        state,
        [&] {
            (void)bench.session();
            bench.undoLastRun();
            bench.select();
        },
        [&] { return bench.run(); }, bench.runSeconds, bench.members, kRepeats);
}

void benchRawRun(benchmark::State& state, ClubRunBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawRunSeconds,
        bench.members, kRepeats);
}

void printSummary(ClubRunBench& bench) {
    bench::printScaledSize("club_run_bench", bench.name(), bench.members, kFullMembers,
                           "members", "QUORVANE_BENCH_CLUB_MEMBERS");
    const auto perSecond = [&](double seconds) {
        return static_cast<double>(bench.members) / seconds;
    };
    bench::printRatio("club_run_bench", bench.name(), bench.runSeconds, bench.rawRunSeconds,
                      kRunGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "a run over {} members of {} lines, one commit each, fastest of "
                              "{}: clubaddo {:.3f} s ({:.0f} members/s), raw SQL {:.3f} s ({:.0f} "
                              "members/s)",
                              bench.members, kLinesPerMember, kRepeats, ours, perSecond(ours), raw,
                              perSecond(raw));
                      });
    if (!bench.note.empty()) {
        fmt::print("club_run_bench {}: {}\n", bench.name(), bench.note);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ClubRunBench>(argc, argv, "club_run_bench",
                                                {{"run", benchRun, benchmark::kMillisecond},
                                                 {"raw_run", benchRawRun, benchmark::kMillisecond}},
                                                printSummary);
}

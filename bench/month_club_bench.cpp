// A month club's batch on each engine, over QUORVANE_BENCH_MONTH_CLUB_MEMBERS memberships
// (default 300; the full size is 20,000) of a club month of three lines, every member a
// customer of its own paying by check.
//
// Add Orders: addorder for batch 1, every question answered Yes and the confirmation
// accepted: per member its order, lines, payment and customer statistics, one commit each,
// then the month's step date. Against it the raw SQL of the same inserts and updates with
// the same commits: per member its next numbers drawn under the lock of their `recnos` rows
// and committed, then BEGIN; the member's order, lines and payment as Add Orders inserted
// them; the columns it changed of the customer's row; COMMIT; last the month's row. The rows
// Add Orders inserted are taken out again before the raw side runs.
//
// Ship File: ocshfile over the batch once it was auto-processed (not timed): the shipments,
// the two log tables rebuilt, the sixteen files written under temporary names and renamed.
// Against it the same bytes written to sixteen files with plain stdio.
//
// Both sides run at the store's durability. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "bench_session.h"
#include "bench_support.h"
#include "clubs/club_month_processing.h"
#include "clubs/month_club_orders.h"
#include "clubs/month_club_ship_files.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "raw_engine.h"
#include "stored_rows.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultMembers = 300;
constexpr int64_t kFullMembers = 20'000;
constexpr int kLinesPerMember = 3;
// The raw statement for the month's row in rawAddOrders() has this number written out as 1, so the
// two must change together.
constexpr int64_t kMonth = 1;
constexpr int64_t kClub = 1;
constexpr double kAddGoal = 2.5;
constexpr double kShipGoal = 3.0;
constexpr const char* kUser = "BEN";
using bench::Param;
using bench::secondsSince;
using bench::StoredRows;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// The static local reads the environment once, so the base class, the members field and the
// benches of both engines work with the same count.
int64_t memberCount() {
    static const int64_t members = bench::countFromEnvironment(
        "month_club_bench", "QUORVANE_BENCH_MONTH_CLUB_MEMBERS", kDefaultMembers);
    return members;
}

/// Yes to every question, its output kept.
class YesUi : public platform::ConsoleUi {
public:
    explicit YesUi(std::ostream& out) : ConsoleUi(out) {}
    // Ignores the question and its default answer, so Add Orders runs through without anyone at
    // the keyboard.
    bool yesno(const std::string&, bool) override { return true; }
};

/// The confirmation of Add Orders accepted; no other form.
class AcceptingScreens : public platform::Screens {
protected:
    // Accepts the one form that is expected by calling its model directly. Any other form throws,
    // so a changed flow stops the bench with the form's name.
    void showForm(platform::ScreenModel& model) override {
        auto* confirm = dynamic_cast<clubs::OcValid*>(&model);
        if (confirm == nullptr) {
            throw std::logic_error("form " + std::string(model.formName()) + " is not expected");
        }
        confirm->addOrders();
    }
};

// The steps build on each other. addOrders() records what it wrote, rawAddOrders() removes those
// rows and inserts them again, autoProcess() and shipFile() work on that batch, and rawShipFile()
// writes the bytes shipFile() read back. Running a later step without the earlier ones leaves it
// with nothing to replay.
class MonthClubBench : public bench::StoredRowsBench {
public:
    MonthClubBench(Engine engine, std::string postgresUri)
        : StoredRowsBench("month_club_bench", "month_club", "monthds", memberCount(), engine,
                          std::move(postgresUri)) {}
    // The session uses m_ui and m_screens, which are destroyed before the base class destructor
    // runs, so it has to be closed here while they still exist.
    ~MonthClubBench() override { closeSession(); }

    int64_t members = memberCount();
    std::optional<double> addSeconds;
    std::optional<double> rawAddSeconds;
    std::optional<double> shipSeconds;
    std::optional<double> rawShipSeconds;
    std::string note;

    // Describes the same month and club as the rows written by fill(), and the two must agree.
    // m_today is set there too, so the data set has to be filled before this is called.
    [[nodiscard]] clubs::ClubMonth month() const {
        return {.ocordernum = kMonth,
                .orvlnum = kClub,
                .orvlname = "Bench Club",
                .ocmonth = "March",
                .ocyear = 2024,
                .cutoff = m_today};
    }

    double addOrders() {
        core::Session& s = session();
        context().setScreens(&m_screens);
        // The snapshots are taken before the clock starts. The highest record number of each table
        // separates old rows from new ones: whatever lies above it afterwards was inserted by the
        // run.
        const std::map<std::string, int64_t> highestBefore = highestRecords();
        const auto numbersBefore = lastNumbers();
        const StoredRows custBefore = stored("cust");
        const auto start = Clock::now();
        (void)clubs::addorder(s, month(), 1, clubs::BatchOptions{});
        const double seconds = secondsSince(start);
        // Keeps the inserted rows and the numbers drawn, from which rawAddOrders() later builds
        // its statements.
        keepWhatTheRunWrote(highestBefore, numbersBefore, "ocords", "ocordernum");
        const int64_t made = countOf("orders");
        // One order per member is what makes the two sides comparable, so any other count stops
        // the bench, with the UI text in the message to help find the cause.
        if (made != members) {
            throw std::runtime_error(
                fmt::format("Add Orders made {} orders of {}: {}", made, members, uiOutput()));
        }
        m_custAfter = stored("cust");
        // Finds the columns of cust that the run changed in at least one row. Rows are compared by
        // position, so both snapshots must list the customers in the same order. The break records
        // a column once: if column 12 differs in rows 3 and 8, it is added at row 3 and the search
        // moves on to column 13.
        m_custColumns.clear();
        for (size_t c = 0; c < m_custAfter.columns.size(); ++c) {
            for (size_t r = 0; r < m_custAfter.rows.size() && r < custBefore.rows.size(); ++r) {
                if (m_custAfter.rows[r][c] != custBefore.rows[r][c]) {
                    m_custColumns.push_back(c);
                    break;
                }
            }
        }
        // Assigned here and only appended to by shipFile(), so the text reads properly when Add
        // Orders runs first.
        note = fmt::format("Add Orders inserted {}, drew {} and changed {} columns of cust",
                           insertedText(), drawsText(), m_custColumns.size());
        return seconds;
    }

    double rawAddOrders() {
        // Nothing is recorded until addOrders() has run, so this also catches the raw side being
        // started alone.
        if (m_inserted.empty()) {
            throw std::runtime_error("Add Orders inserted nothing");
        }
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        for (const Inserted& table : m_inserted) {
            // Takes out only the run's own rows. If a table's highest record number was 0 before
            // the run, all its rows go; rows at or below the old number stay.
            raw->exec("DELETE FROM " + all(table.name) + " WHERE _recno > " +
                      std::to_string(table.after));
        }
        RawNumbers numbers(*this);
        const size_t count = static_cast<size_t>(members);
        // Each inserted row by its member: orders by customer, lines by order, payments by
        // the order that names them.
        std::map<std::string, size_t> memberOfOrder;
        std::map<std::string, size_t> memberOfPayment;
        for (const Inserted& table : m_inserted) {
            // This first pass reads only the orders, the rows that carry the customer number. It
            // must finish before the next loop, which needs both maps whatever the order of the
            // tables in m_inserted.
            if (table.name != schemaOf("orders").sqlName()) {
                continue;
            }
            const size_t ordernum = table.rows.at(column("orders", "ordernum"));
            const size_t paynum = table.rows.at(column("orders", "paynum"));
            const size_t custnum = table.rows.at(column("orders", "custnum"));
            for (const std::vector<std::string>& row : table.rows.rows) {
                // fill() numbers the customers from 1, so customer 1 is member 0 and customer 300
                // is member 299, a valid index into the inserts of 300 members.
                const size_t member = static_cast<size_t>(std::stoll(row[custnum]) - 1);
                memberOfOrder[row[ordernum]] = member;
                memberOfPayment[row[paynum]] = member;
            }
        }
        // For each member, the prepared statements to run with their parameters, in the table
        // order of m_inserted. Building this ahead leaves only the running of the statements to
        // the timed loop.
        std::vector<std::vector<std::pair<std::string, std::vector<Param>>>> inserts(count);
        for (const Inserted& table : m_inserted) {
            const std::string name = "insert_" + table.name;
            prepareInsert(*raw, name, table.name, table.rows);
            const std::vector<std::vector<Param>> rows = params(table.rows);
            const bool payment = table.name == schemaOf("payments").sqlName();
            // Payments are matched by payment number and every other table by order number. If Add
            // Orders came to insert into a further table, that table would need an ordernum field
            // or a case of its own here.
            const size_t key = table.rows.at(column(table.name, payment ? "paynum" : "ordernum"));
            const std::map<std::string, size_t>& owners = payment ? memberOfPayment : memberOfOrder;
            for (size_t j = 0; j < rows.size(); ++j) {
                // rows[j] holds the parameters of the stored row j, so the owner can be looked up
                // in one list and the values taken from the other. A row whose number belongs to
                // no member is not replayed.
                const auto member = owners.find(table.rows.rows[j][key]);
                if (member != owners.end()) {
                    inserts[member->second].emplace_back(name, rows[j]);
                }
            }
        }
        // Two changed columns a and b give "a = ?, b = ?" and, with the record number in the WHERE
        // clause, three parameters. The timed loop has to supply them in this order, the record
        // number last.
        std::string set;
        for (size_t c : m_custColumns) {
            set += (set.empty() ? "" : ", ") + m_custAfter.columns[c] + " = ?";
        }
        raw->prepare("update_cust", "UPDATE " + all("cust") + " SET " + set + " WHERE _recno = ?",
                     static_cast<int>(m_custColumns.size()) + 1);
        raw->prepare("month",
                     "UPDATE " + all("ocords") + " SET " + column("ocords", "ocbatchcnt") +
                         " = 1 WHERE " + column("ocords", "ocordernum") + " = 1",
                     0);
        // Deleting, preparing and sorting rows by member are done by now, so the clock sees only
        // the draws, the statements and their commits.
        const auto start = Clock::now();
        for (size_t i = 0; i < count; ++i) {
            // Spreads the recorded draws evenly: 900 numbers drawn for 300 members means three for
            // each. The numbers obtained here are not used, because the inserted rows carry those
            // that Add Orders stored. The draws come before begin(), outside the member's own
            // transaction.
            for (const Draws& d : m_draws) {
                (void)numbers.draw(d.table.c_str(), d.field.c_str(), d.count / members, nullptr,
                                   nullptr);
            }
            raw->begin();
            for (const auto& [statement, p] : inserts[i]) {
                (void)raw->run(statement, p);
            }
            // Row i of the snapshot is taken as member i's customer, which relies on the snapshot
            // being in the order in which fill() added them.
            if (i < m_custAfter.rows.size() && !m_custColumns.empty()) {
                std::vector<Param> p;
                for (size_t c : m_custColumns) {
                    p.push_back({m_custAfter.rows[i][c]});
                }
                p.push_back({std::to_string(m_custAfter.recnos[i]), true});
                (void)raw->run("update_cust", p);
            }
            raw->commit();
        }
        // The month's row has a transaction of its own after the last member, so 300 members make
        // 301 commits besides those of the draws.
        raw->begin();
        (void)raw->run("month", {});
        raw->commit();
        return secondsSince(start);
    }

    /// The batch accepted as Auto Process leaves it (not timed).
    void autoProcess() {
        core::Session& s = session();
        context().setScreens(&m_screens);
        // The screen object is driven directly, without being shown, on batch 1, the one made by
        // addOrders().
        clubs::ClubMonthProcessing screen(s, month(), 1);
        screen.autoProcess();
    }

    double shipFile() {
        core::Session& s = session();
        const auto start = Clock::now();
        (void)clubs::ocshfile(s, month(), 1);
        const double seconds = secondsSince(start);
        // The files are read back after the clock has stopped. Clearing the list first keeps a
        // repeated run from recording them twice.
        m_files.clear();
        const std::filesystem::path folder = clubs::shipFileFolder(s);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // Binary mode keeps line ends as they are, so the sizes reported and the bytes written
            // by rawShipFile() match the files exactly.
            std::ifstream in(entry.path(), std::ios::binary);
            m_files.emplace_back(
                entry.path().filename().string(),
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        size_t bytes = 0;
        for (const auto& file : m_files) {
            bytes += file.second.size();
        }
        note += fmt::format("; Ship File wrote {} files of {} bytes", m_files.size(), bytes);
        return seconds;
    }

    double rawShipFile() {
        // A folder of its own keeps these copies apart from the ship files, whose names they
        // share. It is created before the clock starts.
        const std::filesystem::path folder = std::filesystem::path(place().folder) / "stdio";
        std::filesystem::create_directories(folder);
        const auto start = Clock::now();
        for (const auto& [name, bytes] : m_files) {
            FILE* file = std::fopen((folder / name).c_str(), "wb");
            if (file == nullptr) {
                throw std::runtime_error("cannot write " + (folder / name).string());
            }
            (void)std::fwrite(bytes.data(), 1, bytes.size(), file);
            // Closing is part of the measured time, since stdio may hold the last bytes in its
            // buffer until then.
            std::fclose(file);
        }
        return secondsSince(start);
    }

protected:
    platform::Ui& ui() override { return m_ui; }

    void fill(core::Session& s, platform::Database& db) override {
        platform::Store& store = s.store();
        (void)maintenance::createInstallationTables(
            store.installation(), 0, platform::DateTime(platform::Date(2024, 3, 5), 9, 0, 0));
        (void)maintenance::createWorkstationTables(store.workstation(), 0);
        // One date taken from the session's clock serves the month's last date, the members' start
        // dates and the cutoff in month(), so they stay consistent whatever day the bench runs.
        m_today = s.clock().today();
        // Only NY gets a tax rate. The customers below alternate between NY and CA, so half of the
        // orders go to a state with a rate and half to one without.
        appendRow(
            db, "salestax",
            {{"txstate", Value("NY")}, {"txrate", Value(platform::Decimal::parseOrThrow("8.00"))}});
        appendRow(db, "orvello",
                  {{"orvlnum", Value(kClub)},
                   {"orvlname", Value("Bench Club")},
                   {"active", Value(true)}});
        appendRow(db, "ocords",
                  {{"ocordernum", Value(kMonth)},
                   {"orvlnum", Value(kClub)},
                   {"ocmonth", Value("March")},
                   {"ocyear", Value(int64_t{2024})},
                   {"oclastdate", Value(m_today)},
                   {"shipvia", Value(int64_t{1})}});
        // The lines differ a little: quantities run 1, 2, 1, and the second line is not taxable
        // while the first and third are.
        for (int k = 0; k < kLinesPerMember; ++k) {
            appendRow(db, "ocitems",
                      {{"ocordernum", Value(kMonth)},
                       {"ocitemnum", Value(int64_t{k + 1})},
                       {"item", Value(fmt::format("ITEM{}", k))},
                       {"quanto", Value(int64_t{1 + k % 2})},
                       {"it_unlist", Value(platform::Decimal::parseOrThrow("12.50"))},
                       {"taxable", Value(k != 1)}});
        }
        // Customer and membership numbers both run from 1 without gaps, which rawAddOrders()
        // relies on to get from a customer number back to its member. Every seventh member,
        // starting with the first, is a gift member: 43 of 300.
        for (int64_t n = 0; n < members; ++n) {
            const int64_t custnum = n + 1;
            appendRow(db, "cust",
                      {{"custnum", Value(custnum)},
                       {"firstname", Value("Pat")},
                       {"lastname", Value(fmt::format("Member{}", n))},
                       {"addr", Value(fmt::format("{} Main St", 100 + n))},
                       {"city", Value("Albany")},
                       {"state", Value(n % 2 == 0 ? "NY" : "CA")},
                       {"zipcode", Value("12207")},
                       {"phone", Value("555-0100")}});
            appendRow(db, "orvlcust",
                      {{"ocnum", Value(n + 1)},
                       {"custnum", Value(custnum)},
                       {"orvlnum", Value(kClub)},
                       {"oc_start", Value(m_today.addDays(-100))},
                       {"ocodr_st", Value("A")},
                       {"ocmop", Value("C")},
                       {"giftmember", Value(n % 7 == 0)}});
        }
        setFirstRow(db, "datacfg", {});

        connectAsSupervisor(s, kUser);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
    }

private:
    // Accepts a schema's name or the SQL table name kept in m_inserted, as rawAddOrders() calls it
    // with both. The field must exist, since the result is dereferenced directly.
    std::string column(const std::string& table, const char* name) const {
        return schemaOf(table).field(name)->column();
    }

    // Declared before m_ui, which is constructed with a reference to it; members are initialised
    // in the order of declaration.
    std::ostringstream m_output;
    YesUi m_ui{m_output};
    AcceptingScreens m_screens;
    platform::Date m_today;
    StoredRows m_custAfter;
    // Positions in m_custAfter.columns, used for the names in the UPDATE and for the values in
    // each row, so the two must be replaced together.
    std::vector<size_t> m_custColumns;
    std::vector<std::pair<std::string, std::string>> m_files;
};

// Opening the session is left to the untimed step, so the data set is in place before addOrders()
// is measured.
void benchAdd(benchmark::State& state, MonthClubBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.addOrders(); }, bench.addSeconds,
        bench.members);
}

void benchRawAdd(benchmark::State& state, MonthClubBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawAddOrders(); },
        bench.rawAddSeconds, bench.members);
}

// Auto Process changes the batch that Ship File then reads, so it belongs in the untimed step just
// before it.
void benchShip(benchmark::State& state, MonthClubBench& bench) {
    bench::timedRun(
        state, [&] { bench.autoProcess(); }, [&] { return bench.shipFile(); }, bench.shipSeconds,
        bench.members);
}

// Needs no preparation because the names and bytes are already in memory from shipFile().
void benchRawShip(benchmark::State& state, MonthClubBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.rawShipFile(); }, bench.rawShipSeconds, bench.members);
}

void printSummary(MonthClubBench& bench) {
    bench::printScaledSize("month_club_bench", bench.name(), bench.members, kFullMembers,
                           "members", "QUORVANE_BENCH_MONTH_CLUB_MEMBERS");
    bench::printRatio("month_club_bench", bench.name(), bench.addSeconds, bench.rawAddSeconds,
                      kAddGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "Add Orders for {} members of {} lines, one commit each: addorder "
                              "{:.3f} s, raw SQL {:.3f} s",
                              bench.members, kLinesPerMember, ours, raw);
                      });
    bench::printRatio("month_club_bench", bench.name(), bench.shipSeconds, bench.rawShipSeconds,
                      kShipGoal, [&](double ours, double raw) {
                          return fmt::format(
                              "Ship File for {} orders: ocshfile {:.3f} s, the same bytes with "
                              "stdio {:.3f} s",
                              bench.members, ours, raw);
                      });
    // The note stays empty when neither Add Orders nor Ship File got as far as recording its
    // counts.
    if (!bench.note.empty()) {
        fmt::print("month_club_bench {}: {}\n", bench.name(), bench.note);
    }
}

}  // namespace

// The list is in the order the steps depend on: each raw side comes after the side whose output it
// replays, and shipping comes after the orders exist.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<MonthClubBench>(
        argc, argv, "month_club_bench",
        {{"add_orders", benchAdd, benchmark::kMillisecond},
         {"raw_add_orders", benchRawAdd, benchmark::kMillisecond},
         {"ship_file", benchShip, benchmark::kMillisecond},
         {"raw_ship_file", benchRawShip, benchmark::kMillisecond}},
        printSummary);
}

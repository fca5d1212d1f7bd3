// Add Orders run by a driver program (month_club_orders_kill_driver) that is killed before
// each write made for one customer in turn (the one with two memberships), before the first
// customer and in the closing; then Add Orders run again. Afterwards the data set holds what
// one clean run leaves: one order per membership in force, each with its three lines and its
// payment, the customers' statistics counted once, and no number twice. Then Auto Process,
// Del Orders and Ship File, each killed before every write of its own and run again: each
// leaves what one clean run of it leaves.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/month_club_fixture.h"
#include "platform/crash_point.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::clubs {
namespace {

namespace fs = std::filesystem;
using platform::Value;

/// The customer with two memberships: the fourth of the run.
constexpr int64_t kKilledCustomer = 3;
// These numbers go to the driver as its <customer> argument and come back in its "writes" lines,
// so they must stay equal to the driver's own meaning of -1, -2 and -3.
constexpr int64_t kClosing = -1;
constexpr int64_t kBeforeCustomers = -2;
constexpr int64_t kNotKilled = -3;

// Emptied before each seeding, so that rows left by a killed run are not counted with the next
// one. The card batch and shipping log tables are not among them; the later-steps test empties
// those itself.
const std::vector<const char*> kWritten = {"orders",   "items",   "payments", "cust",
                                           "orvlcust", "orvello", "ocords",   "ocitems",
                                           "salestax", "skus",    "ocbatch",  "errorlog"};

// A summary that can be compared between runs. It leaves out order, item and payment numbers,
// because those go on from run to run, and names an order by its membership instead.
struct Outcome {
    std::vector<std::string> orders;     // membership, customer, batch, lines, paid by, total
    std::vector<std::string> customers;  // customer, exp, orders, gross
    std::string month;                   // batch count, orders added
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outcome;
// a failed comparison then prints the rows in readable form.
void PrintTo(const Outcome& o, std::ostream* os) {
    for (const auto& [name, rows] : {std::pair{"orders", &o.orders}, {"customers", &o.customers}}) {
        *os << name << ":";
        for (const std::string& row : *rows) {
            *os << " [" << row << "]";
        }
        *os << "\n";
    }
    *os << "month: " << o.month << "\n";
}

// Trimmed so that padding in a stored character field does not make equal values differ.
std::string text(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// The step under test runs in a separate process, because SIGKILL would otherwise end the test
// program too. The tests look only at what that process left in the tables and files.
class MonthClubOrdersKillTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // The driver starts its session with this login.
        addLogin("ABC", "x");
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Emptying first makes the call repeatable: however far an earlier run got, these tables are
    // back at the same starting rows.
    void seed() {
        emptyTables(data(), kWritten);
        for (const auto& [table, fields] : testing::monthClubRows()) {
            appendRow(data(), table, fields);
        }
    }

    fs::path driverLog() const { return m_config.home / "month_club_orders_kill_driver.log"; }

    // Runs the driver once and returns how it ended: 0 for a finished run, kKilledAtCrashPoint for
    // one killed at the chosen write. With `out` the caller also gets the printed write counts.
    int drive(int64_t position, int64_t write, std::string* out = nullptr,
              const std::string& step = "add") {
        const fs::path output = m_config.home / "month_club_orders_kill_driver.out";
        // The order must match the driver's argv. An empty setting is sent as "-", which the
        // driver turns back into an empty string.
        std::vector<std::string> args = {
            MONTH_CLUB_ORDERS_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            std::to_string(position),
            std::to_string(write),
            step};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }

    template <typename Each>
    void eachRow(const char* table, Each each) {
        // Opened afresh at each call, so that the walk reads what the driver processes have left
        // by then.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_kill");
        for (t->goTop(); !t->eof(); t->skip()) {
            each(*t);
        }
    }

    Outcome outcome() {
        Outcome o;
        // Lines and payments are gathered first because the order rows below look them up by
        // number. An order with no items gets 0 lines, and one with no payment an empty text.
        std::map<int64_t, int> lines;
        eachRow("items",
                [&](platform::Table& t) { ++lines[platform::integerOf(t.get("ordernum"))]; });
        std::map<int64_t, std::string> paidBy;
        eachRow("payments", [&](platform::Table& t) {
            // Appended and not assigned, so two payment rows under one number show as a doubled
            // code and differ from the expected outcome instead of hiding each other.
            paidBy[platform::integerOf(t.get("paynum"))] += text(t.get("paymop"));
        });
        eachRow("orders", [&](platform::Table& t) {
            const int64_t ordernum = platform::integerOf(t.get("ordernum"));
            o.orders.push_back(std::to_string(platform::integerOf(t.get("conclubnum"))) + "|" +
                               std::to_string(platform::integerOf(t.get("custnum"))) + "|" +
                               std::to_string(platform::integerOf(t.get("ocbatchnum"))) + "|" +
                               std::to_string(lines[ordernum]) + "|" +
                               paidBy[platform::integerOf(t.get("paynum"))] + "|" +
                               platform::decimalOf(t.get("odr_total")).toString(2));
        });
        eachRow("cust", [&](platform::Table& t) {
            o.customers.push_back(std::to_string(platform::integerOf(t.get("custnum"))) + "|" +
                                  text(t.get("exp")) + "|" +
                                  std::to_string(platform::integerOf(t.get("ord_freq"))) + "|" +
                                  platform::decimalOf(t.get("gross")).toString(2));
        });
        eachRow("ocords", [&](platform::Table& t) {
            // Gives for example "1|2024-03-05": a batch count of 1 and the day the orders were
            // added, or "-" while that day is not set.
            o.month = std::to_string(platform::integerOf(t.get("ocbatchcnt"))) + "|" +
                      (t.get("addorders").isDate() && !t.get("addorders").date().isEmpty()
                           ? t.get("addorders").date().toIso()
                           : "-");
        });
        // Orders may be added in another sequence when a killed run is taken up again, so their
        // place in the table must not count.
        std::sort(o.orders.begin(), o.orders.end());
        return o;
    }

    // Outcome carries no numbers, so repeats are looked for here. The set drops them: 5, 5, 6
    // leaves two distinct values against three rows. A 0 fails as well, being a row that never got
    // a number.
    void expectDistinct(const char* table, const char* field) {
        std::vector<int64_t> values;
        eachRow(table,
                [&](platform::Table& t) { values.push_back(platform::integerOf(t.get(field))); });
        const std::set<int64_t> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << table << "." << field;
        EXPECT_EQ(distinct.count(0), 0U) << table << "." << field;
    }

    /// What Auto Process, Del Orders and Ship File leave: the card-batch rows, the orders' and
    /// payments' marks, the month's step dates, the log rows and the files.
    std::vector<std::string> laterSteps() {
        std::vector<std::string> out;
        // Numbers differ from run to run (the next numbers go on): rows are named by their
        // membership.
        std::map<int64_t, int64_t> clubOfOrder;
        std::map<int64_t, int64_t> clubOfPayment;
        eachRow("orders", [&](platform::Table& t) {
            const int64_t club = platform::integerOf(t.get("conclubnum"));
            clubOfOrder[platform::integerOf(t.get("ordernum"))] = club;
            clubOfPayment[platform::integerOf(t.get("paynum"))] = club;
        });
        // An order number with no order behind it reads as membership 0, so such a row still
        // appears in the list and makes the comparison fail.
        const auto club = [&clubOfOrder](const Value& ordernum) {
            return std::to_string(clubOfOrder[platform::integerOf(ordernum)]);
        };
        const auto day = [](const Value& value) {
            return value.isDate() && !value.date().isEmpty() ? value.date().toIso()
                                                             : std::string("-");
        };
        // The two letters are processed and failed, so a row ending in "TF" was processed and did
        // not fail.
        eachRow("ccbatch", [&](platform::Table& t) {
            out.push_back("ccbatch " + club(t.get("ordernum")) + "|" + text(t.get("approval")) +
                          "|" + (platform::logicalOf(t.get("processed")) ? "T" : "F") +
                          (platform::logicalOf(t.get("failed")) ? "T" : "F"));
        });
        eachRow("orders", [&](platform::Table& t) {
            out.push_back("order " + club(t.get("ordernum")) + "|" + text(t.get("approval")) +
                          (platform::logicalOf(t.get("processed")) ? "T" : "F"));
        });
        eachRow("payments", [&](platform::Table& t) {
            out.push_back("payment " +
                          std::to_string(clubOfPayment[platform::integerOf(t.get("paynum"))]) +
                          "|" + text(t.get("payapprov")));
        });
        eachRow("ocords", [&](platform::Table& t) {
            out.push_back("month " + day(t.get("proc_cc")) + "|" + day(t.get("ctshipfile")));
        });
        eachRow("orders", [&](platform::Table& t) {
            out.push_back("status " + club(t.get("ordernum")) + "|" + text(t.get("odr_status")));
        });
        eachRow("ccbatdel", [&](platform::Table& t) {
            out.push_back("ccbatdel " + club(t.get("ordernum")) + "|" + day(t.get("deletedate")));
        });
        for (const char* log : {"upsship", "abship"}) {
            eachRow(log, [&](platform::Table& t) {
                out.push_back(std::string(log) + " " + club(t.get("ordernum")) + "|" +
                              text(t.get("groupfile")));
            });
        }
        const fs::path folder = m_config.home / "data" / "maindata" / "shipfile";
        // With the error code a missing folder does not throw; the loop is skipped and the list
        // simply has no file rows, as for steps that write no files.
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // Name and size stand for the file, so one cut short by a kill differs from its
            // finished counterpart.
            out.push_back("file " + it->path().filename().string() + " " +
                          std::to_string(fs::file_size(it->path())));
        }
        // Directory entries come in no fixed order, so the list is sorted before it is compared.
        std::sort(out.begin(), out.end());
        return out;
    }

    /// Kills `step` before each of its writes, runs it again and expects what a clean run
    /// leaves; `ready` makes the data set the step starts from.
    void killEachWrite(const std::string& step, const std::function<void()>& ready) {
        ready();
        ASSERT_EQ(drive(kNotKilled, 0, nullptr, step), 0) << testing::readFile(driverLog());
        const std::vector<std::string> clean = laterSteps();
        if (step == "ship") {
            // Without this check a step that wrote no files at all would still compare equal, an
            // empty result with an empty result.
            EXPECT_EQ(
                std::count_if(clean.begin(), clean.end(),
                              [](const std::string& row) { return row.rfind("file ", 0) == 0; }),
                16);
        }
        // Counted on a data set whose next-number rows exist, as every run below meets it.
        ready();
        std::string counts;
        ASSERT_EQ(drive(kNotKilled, 0, &counts, step), 0) << testing::readFile(driverLog());
        EXPECT_EQ(laterSteps(), clean);
        int64_t writes = 0;
        std::istringstream lines(counts);
        // Each line reads "writes <position> <count>"; the loop takes the word, then both numbers,
        // so "writes -2 5" adds 5.
        for (std::string word; lines >> word;) {
            int64_t position = 0;
            int64_t count = 0;
            lines >> position >> count;
            writes += count;
        }
        // With no writes counted the loop below would not run and the test would pass without a
        // single kill.
        ASSERT_GT(writes, 0) << counts;
        // A kill before write n leaves n writes done: with 5 writes the loop covers 0 to 4, from
        // nothing written to all but the last.
        for (int64_t write = 0; write < writes; ++write) {
            SCOPED_TRACE(step + " killed before write " + std::to_string(write));
            ready();
            // The kill is asked for at the position before the first customer, so the summed count
            // fits only while a step makes all its writes there. A write counted elsewhere would
            // let the run finish and fail this assertion.
            ASSERT_EQ(drive(kBeforeCustomers, write, nullptr, step), platform::kKilledAtCrashPoint)
                << testing::readFile(driverLog());
            // The second run starts on whatever the killed one left; the data set is not made
            // ready again in between.
            ASSERT_EQ(drive(kNotKilled, 0, nullptr, step), 0) << testing::readFile(driverLog());
            EXPECT_EQ(laterSteps(), clean);
        }
    }
};

TEST_P(MonthClubOrdersKillTest, AKilledRunRunAgainGivesEachMemberOneWholeOrder) {
    seed();
    std::string counts;
    ASSERT_EQ(drive(kNotKilled, 0, &counts), 0) << testing::readFile(driverLog());
    const Outcome clean = outcome();
    // Member 8's earlier order and the six new ones, each with its lines and payment.
    ASSERT_EQ(clean.orders.size(), 7U);
    for (const std::string& order : clean.orders) {
        // Membership 19's order is left out of this check. In the others "|1|3|" stands for batch
        // 1 followed by three lines.
        if (order.rfind("19|", 0) != 0) {
            EXPECT_NE(order.find("|1|3|"), std::string::npos) << order;
        }
    }
    EXPECT_EQ(clean.month, "1|2024-03-05");
    // Run again: nobody is left to give an order.
    ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
    // Equal as a whole, so the second run added no order, did not count the customers' statistics
    // again and left the batch count at 1.
    EXPECT_EQ(outcome(), clean);

    std::map<int64_t, int64_t> writes;
    std::istringstream lines(counts);
    for (std::string word; lines >> word;) {
        int64_t position = 0;
        int64_t count = 0;
        lines >> position >> count;
        // Kept per position. Looking up a position that printed no line gives 0, which the
        // conditions below rely on.
        writes[position] = count;
    }
    // The kills are built from this count; at 0 the customer with two memberships would not be
    // tried at all.
    ASSERT_GT(writes[kKilledCustomer], 0) << counts;
    struct Kill {
        int64_t position;
        int64_t write;
    };
    std::vector<Kill> kills;
    // Each write of this customer gets its own kill, so the run is also cut between the two
    // memberships and inside a single order.
    for (int64_t write = 0; write < writes[kKilledCustomer]; ++write) {
        kills.push_back({kKilledCustomer, write});
    }
    // The first write of the next customer: customer 3 is complete by then and the one after has
    // nothing yet.
    kills.push_back({kKilledCustomer + 1, 0});
    // Added only when such a write exists, as is the closing below; otherwise the driver would run
    // to its end and the assertion that it was killed would fail.
    if (writes[kBeforeCustomers] > 0) {
        kills.push_back({kBeforeCustomers, 0});
    }
    if (writes[kClosing] > 0) {
        kills.push_back({kClosing, 0});
    }
    for (const Kill& kill : kills) {
        SCOPED_TRACE("killed before write " + std::to_string(kill.write) + " of " +
                     std::to_string(kill.position));
        seed();
        ASSERT_EQ(drive(kill.position, kill.write), platform::kKilledAtCrashPoint)
            << testing::readFile(driverLog());
        ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
        EXPECT_EQ(outcome(), clean);
        // The killed run and its repeat both draw on the next numbers, so a number handed out
        // twice would show here and not in the outcome.
        expectDistinct("orders", "ordernum");
        expectDistinct("items", "itemnum");
        expectDistinct("payments", "paynum");
    }
}

TEST_P(MonthClubOrdersKillTest, LaterStepsKilledAndRunAgainLeaveWhatOneRunLeaves) {
    // Builds the state right after Add Orders. The card and shipping tables and the ship folder
    // are cleared here because seed() does not touch them, and their leftovers would appear in
    // laterSteps() as rows of the step being tried.
    const auto added = [&] {
        seed();
        emptyTables(data(), {"ccbatch", "ccbatdel", "upsship", "abship"});
        std::error_code ec;
        fs::remove_all(m_config.home / "data" / "maindata" / "shipfile", ec);
        ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
    };
    // A failed ASSERT inside killEachWrite or the lambda ends only that function, so the steps
    // after it are still tried.
    killEachWrite("auto", added);
    // Del Orders is tried on orders that Auto Process has already been through, so making the data
    // set ready takes two driver runs before each attempt.
    killEachWrite("del", [&] {
        added();
        ASSERT_EQ(drive(kNotKilled, 0, nullptr, "auto"), 0) << testing::readFile(driverLog());
    });
    // Ship File starts from the same state as Del Orders, built anew, since the step before has
    // changed the orders.
    killEachWrite("ship", [&] {
        added();
        ASSERT_EQ(drive(kNotKilled, 0, nullptr, "auto"), 0) << testing::readFile(driverLog());
    });
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubOrdersKillTest);

}  // namespace
}  // namespace quorvane::clubs

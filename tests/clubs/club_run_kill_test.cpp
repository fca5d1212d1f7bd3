// Twenty due memberships billed by a driver program (club_run_kill_driver) that is killed
// before each write of one member in turn, before the run's first member and in its
// closing; then a second run over the same range, its selection still holding every member.
// Afterwards the data set holds what one clean run leaves: each member has one order with
// its lines and payment, the stock reserved once, the customers' totals and the due dates
// moved once, the run headers counting their own orders, and no number twice.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::clubs {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;

constexpr int kMembers = 20;
/// The member whose every write the run is killed before (the eleventh).
constexpr int64_t kKilledMember = 10;
constexpr int64_t kClosing = -1;
constexpr int64_t kBeforeMembers = -2;
constexpr int64_t kNotKilled = -3;

/// The tables a run writes, emptied before each case.
const std::vector<const char*> kWritten = {
    "orders",   "items",   "payments", "cust",     "clubs",  "clubitem",
    "clubinfo", "skus",    "skumast",  "custcmts", "source", "replenishment_club_exceptions",
    "bom",      "datacfg", "errorlog",
};

/// What a run leaves, without the numbers it drew.
struct Outcome {
    std::vector<std::string> orders;     // membership, customer, type, status, lines, total
    std::vector<std::string> stock;      // sku, reserved
    std::vector<std::string> customers;  // customer, order count, gross
    std::vector<std::string> clubs;      // membership, due, previous due, last order, first
    std::vector<std::string> payments;   // its order's membership, amount
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    const auto list = [os](const char* name, const std::vector<std::string>& rows) {
        *os << name << ":";
        for (const std::string& row : rows) {
            *os << " [" << row << "]";
        }
        *os << "\n";
    };
    list("orders", o.orders);
    list("stock", o.stock);
    list("customers", o.customers);
    list("clubs", o.clubs);
    list("payments", o.payments);
}

std::string dateText(const Value& value) {
    return value.isDate() && !value.date().isEmpty() ? value.date().toIso() : "-";
}

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

class ClubRunKillTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        addLogin("ABC", "x");
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void emptyAll() { emptyTables(data(), kWritten); }

    /// Three items in stock, twenty customers each with a monthly membership of three lines
    /// due on March 1, paid by check.
    void seed() {
        emptyAll();
        platform::Database& db = data();
        appendRow(db, "datacfg", {});
        for (const char* sku : {"TEA", "MUG", "CAP"}) {
            appendRow(db, "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"onhand", Value(int64_t{1000})},
                       {"uncost", Value(Decimal::parseOrThrow("1.00"))},
                       {"taxable", Value(true)}});
        }
        int64_t line = 0;
        for (int64_t n = 1; n <= kMembers; ++n) {
            appendRow(db, "cust",
                      {{"custnum", Value(n)},
                       {"firstname", Value("Member")},
                       {"lastname", Value("Number" + std::to_string(n))},
                       {"state", Value("NY")}});
            appendRow(db, "clubs",
                      {{"ocnum", Value(100 + n)},
                       {"custnum", Value(n)},
                       {"ocodr_st", Value("A")},
                       {"freq_weeks", Value(int64_t{1})},
                       {"freq_unit", Value("M")},
                       {"ocmop", Value("C")},
                       {"ocshipvia", Value(int64_t{1})},
                       {"nextduedat", Value(Date(2024, 3, 1))},
                       {"ocadvert", Value("CLUB")}});
            for (const auto& [item, qty, price] :
                 {std::tuple{"TEA", int64_t{1}, "4.50"}, std::tuple{"MUG", n % 3 + 1, "2.25"},
                  std::tuple{"CAP", int64_t{2}, "7.00"}}) {
                appendRow(db, "clubitem",
                          {{"ocitemnum", Value(++line)},
                           {"ocnum", Value(100 + n)},
                           {"item", Value(item)},
                           {"qty", Value(qty)},
                           {"price", Value(Decimal::parseOrThrow(price))}});
            }
        }
    }

    fs::path driverLog() const { return m_config.home / "club_run_kill_driver.log"; }

    /// Runs the driver; what platform::childOutcome makes of its end. Its standard output
    /// goes to `out`.
    int drive(int64_t member, int64_t write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "club_run_kill_driver.out";
        std::vector<std::string> args = {
            CLUB_RUN_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            std::to_string(member),
            std::to_string(write)};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }

    template <typename Each>
    void eachRow(const char* table, Each each) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_kill");
        for (t->goTop(); !t->eof(); t->skip()) {
            each(*t);
        }
    }

    std::vector<std::string> column(const char* table, const char* field) {
        std::vector<std::string> values;
        eachRow(table, [&](platform::Table& t) {
            values.push_back(std::to_string(platform::integerOf(t.get(field))));
        });
        return values;
    }

    /// Fails for a number a table holds twice, or a 0 or -1 number.
    void expectDistinct(const char* table, const char* field) {
        const std::vector<std::string> values = column(table, field);
        const std::set<std::string> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << table << "." << field;
        EXPECT_EQ(distinct.count("0"), 0U) << table << "." << field;
        EXPECT_EQ(distinct.count("-1"), 0U) << table << "." << field;
    }

    Outcome outcome() {
        Outcome o;
        std::map<int64_t, int> lines;
        eachRow("items",
                [&](platform::Table& t) { ++lines[platform::integerOf(t.get("ordernum"))]; });
        std::map<int64_t, int64_t> clubOfPayment;
        eachRow("orders", [&](platform::Table& t) {
            const int64_t ordernum = platform::integerOf(t.get("ordernum"));
            clubOfPayment[platform::integerOf(t.get("paynum"))] =
                platform::integerOf(t.get("rpclubnum"));
            o.orders.push_back(std::to_string(platform::integerOf(t.get("rpclubnum"))) + "|" +
                               std::to_string(platform::integerOf(t.get("custnum"))) + "|" +
                               trimmed(t.get("odr_type")) + "|" + trimmed(t.get("odr_status")) +
                               "|" + std::to_string(lines[ordernum]) + "|" +
                               platform::decimalOf(t.get("odr_total")).toString(2));
        });
        eachRow("payments", [&](platform::Table& t) {
            o.payments.push_back(
                std::to_string(clubOfPayment[platform::integerOf(t.get("paynum"))]) + "|" +
                platform::decimalOf(t.get("prime_amt")).toString(2));
        });
        eachRow("skumast", [&](platform::Table& t) {
            o.stock.push_back(trimmed(t.get("sku")) + "|" +
                              std::to_string(platform::integerOf(t.get("reserved"))));
        });
        eachRow("cust", [&](platform::Table& t) {
            o.customers.push_back(std::to_string(platform::integerOf(t.get("custnum"))) + "|" +
                                  std::to_string(platform::integerOf(t.get("ord_freq"))) + "|" +
                                  platform::decimalOf(t.get("gross")).toString(2) + "|" +
                                  dateText(t.get("lastodate")));
        });
        eachRow("clubs", [&](platform::Table& t) {
            o.clubs.push_back(std::to_string(platform::integerOf(t.get("ocnum"))) + "|" +
                              dateText(t.get("nextduedat")) + "|" + dateText(t.get("prevnxtdat")) +
                              "|" + dateText(t.get("lastodrdt")) + "|" +
                              (platform::logicalOf(t.get("past_first")) ? "T" : "F"));
        });
        for (auto* list : {&o.orders, &o.stock, &o.customers, &o.clubs, &o.payments}) {
            std::sort(list->begin(), list->end());
        }
        return o;
    }

    /// Each member one order; each run header counts its own orders, first and last; the
    /// numbers distinct.
    void expectConsistent() {
        std::map<int64_t, int> ordersOfClub;
        std::map<int64_t, std::vector<int64_t>> ordersOfRun;
        eachRow("orders", [&](platform::Table& t) {
            ++ordersOfClub[platform::integerOf(t.get("rpclubnum"))];
            ordersOfRun[platform::integerOf(t.get("rpordernum"))].push_back(
                platform::integerOf(t.get("ordernum")));
        });
        EXPECT_EQ(ordersOfClub.size(), static_cast<size_t>(kMembers));
        for (const auto& [club, count] : ordersOfClub) {
            EXPECT_EQ(count, 1) << "membership " << club;
        }
        int64_t added = 0;
        std::set<int64_t> runs;
        eachRow("clubinfo", [&](platform::Table& t) {
            const int64_t run = platform::integerOf(t.get("clubatchno"));
            runs.insert(run);
            std::vector<int64_t>& made = ordersOfRun[run];
            std::sort(made.begin(), made.end());
            const int64_t count = platform::integerOf(t.get("ordsadded"));
            added += count;
            EXPECT_EQ(count, static_cast<int64_t>(made.size())) << "run " << run;
            EXPECT_EQ(platform::integerOf(t.get("firstonum")), made.empty() ? 0 : made.front())
                << "run " << run;
            EXPECT_EQ(platform::integerOf(t.get("lastonum")), made.empty() ? 0 : made.back())
                << "run " << run;
            EXPECT_LE(count, platform::integerOf(t.get("ordsattmpt"))) << "run " << run;
        });
        EXPECT_EQ(added, kMembers);
        for (const auto& [run, made] : ordersOfRun) {
            EXPECT_EQ(runs.count(run), 1U) << "orders of run " << run << " without its header";
        }
        expectDistinct("orders", "ordernum");
        expectDistinct("items", "itemnum");
        expectDistinct("payments", "paynum");
        expectDistinct("clubinfo", "clubatchno");
    }
};

TEST_P(ClubRunKillTest, AKilledRunRunAgainBillsEachMemberOnce) {
    seed();
    ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
    const Outcome clean = outcome();
    expectConsistent();
    ASSERT_EQ(clean.orders.size(), static_cast<size_t>(kMembers));
    ASSERT_EQ(clean.payments.size(), static_cast<size_t>(kMembers));
    // A second run over the same range bills nobody again.
    ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    seed();
    std::string counts;
    ASSERT_EQ(drive(kNotKilled, 0, &counts), 0) << testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);

    std::map<int64_t, int64_t> writes;  // position (-1 the closing, -2 the start) -> writes
    std::istringstream lines(counts);
    for (std::string word; lines >> word;) {
        int64_t member = 0;
        int64_t count = 0;
        lines >> member >> count;
        writes[member] = count;
    }
    ASSERT_GT(writes[kKilledMember], 0) << counts;
    ASSERT_GT(writes[kKilledMember + 1], 0) << counts;
    ASSERT_GT(writes[kBeforeMembers], 0) << counts;
    struct Kill {
        int64_t member;
        int64_t write;
    };
    std::vector<Kill> kills;
    for (int64_t write = 0; write < writes[kKilledMember]; ++write) {
        kills.push_back({kKilledMember, write});
    }
    // Once the member's work is whole: before the next member's first write.
    kills.push_back({kKilledMember + 1, 0});
    kills.push_back({kBeforeMembers, 0});
    kills.push_back({kBeforeMembers, writes[kBeforeMembers] - 1});
    if (writes[kClosing] > 0) {
        kills.push_back({kClosing, 0});
    }
    for (const Kill& kill : kills) {
        SCOPED_TRACE("killed before write " + std::to_string(kill.write) + " of " +
                     std::to_string(kill.member));
        seed();
        ASSERT_EQ(drive(kill.member, kill.write), platform::kKilledAtCrashPoint)
            << testing::readFile(driverLog());
        ASSERT_EQ(drive(kNotKilled, 0), 0) << testing::readFile(driverLog());
        EXPECT_EQ(outcome(), clean);
        expectConsistent();
    }
}

QUORVANE_INSTANTIATE_ENGINES(ClubRunKillTest);

}  // namespace
}  // namespace quorvane::clubs

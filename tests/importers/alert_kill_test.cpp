// The ALERT importer run by a driver program (alert_kill_driver) that is killed before a
// chosen write of a chosen row, then run again on the same file, as the operator would after
// the crash: the second run finishes the file. Afterwards the data set holds what one clean
// run leaves: each row's customers and order once, the same reservations and catalog
// demand, distinct numbers.

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::importers::alert {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Value;

// The tables seed() empties before each run. The file journal and AlertOdr belong here, since rows
// left by a killed run would otherwise reach the next case. The tables of next numbers are not
// listed, so numbers go on from run to run.
const std::vector<const char*> kWritten = {
    "orders", "items",    "payments", "cust",     "custcmts", "orders_to_check", "adverts",
    "skus",   "skumast",  "catgskus", "catalogs", "pmtmthds", "inventory_log", "AlertOdr",
    "import_file_journal"};

/// What a run leaves, without the numbers it drew.
struct Outcome {
    std::vector<std::string> orders;     // ALERT number, type, customer, lines, total
    std::vector<std::string> customers;  // name, type
    std::vector<std::string> stock;      // sku, reserved
    std::vector<std::string> demand;     // item, counters
    size_t payments = 0;
    size_t comments = 0;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show both sides when two
// outcomes differ.
void PrintTo(const Outcome& o, std::ostream* os) {
    const auto list = [os](const char* name, const std::vector<std::string>& rows) {
        *os << name << ":";
        for (const std::string& row : rows)
            *os << " [" << row << "]";
        *os << "\n";
    };
    list("orders", o.orders);
    list("customers", o.customers);
    list("stock", o.stock);
    list("demand", o.demand);
    *os << "payments " << o.payments << " comments " << o.comments << "\n";
}

class AlertKillTest : public quorvane::testing::InstallationTest {
protected:
    // The base comes first, and importdir is set once here: seed() does not empty cfg, so the
    // setting holds for all the runs of a test.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_import = m_config.home / "alert_import";
        fs::create_directories(m_import);
        setInstallationRow("cfg", {{"importdir", Value(m_import.string())}});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Puts the data set and the import folder back to the same start, so that outcomes of
    // different runs can be compared.
    void seed() {
        emptyTables(data(), kWritten);
        // Clears whatever an earlier run left, the renamed file included. This has to precede the
        // copy, because copy_file without options throws when its target exists.
        for (const auto& entry : fs::directory_iterator(m_import)) {
            fs::remove_all(entry.path());
        }
        fs::copy_file(fs::path(QUORVANE_IMPORTERS_TEST_DATA) / "alert_orders.csv", file());
        platform::Database& db = data();
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value("M")},
                   {"pmtmethod", Value("MasterCard")},
                   {"creditcard", Value(true)}});
        appendRow(db, "pmtmthds", {{"methodkey", Value("R")}, {"pmtmethod", Value("Credit Card")}});
        appendRow(db, "catalogs",
                  {{"catnum", Value(int64_t{2})}, {"cattitle", Value("Alert")}, {"catcode", Value("AL")}});
        // MUG has 100 on hand and CAP a single one, so an order for two or more CAP asks for more
        // than the stock holds.
        for (const auto& [sku, onhand] : {std::pair{"MUG", int64_t{100}}, std::pair{"CAP", int64_t{1}}}) {
            appendRow(db, "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"taxable", Value(true)},
                       {"onhand", Value(onhand)}});
            // These rows carry the demand and back order counters that outcome() reads.
            appendRow(db, "catgskus", {{"catnum", Value(int64_t{2})}, {"item", Value(sku)}});
        }
    }

    fs::path file() const { return m_import / "alert_orders.csv"; }
    fs::path driverLog() const { return m_config.home / "alert_kill_driver.log"; }

    int drive(int64_t line, int64_t write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "alert_kill_driver.out";
        std::vector<std::string> args = {
            ALERT_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            file().string(),
            std::to_string(line),
            std::to_string(write)};
        const int ended = quorvane::testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = quorvane::testing::readFile(output);
        }
        return ended;
    }

    // Gives one entry per row of the table, duplicates included, so the size of the result also
    // serves as a row count.
    std::vector<std::string> column(const char* table, const char* field) {
        std::vector<std::string> values;
        auto t = data().open(*m_registry.find(table), std::string(table) + "_kill");
        for (t->goTop(); !t->eof(); t->skip()) {
            values.push_back(std::to_string(platform::integerOf(t->get(field))));
        }
        return values;
    }
    // A number used twice makes the set smaller than the list: 5, 5, 6 gives two against three.
    // The values 0 and -1 are refused even when they occur once.
    void expectDistinct(const char* table, const char* field) {
        const std::vector<std::string> values = column(table, field);
        const std::set<std::string> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << table << "." << field;
        EXPECT_EQ(distinct.count("0"), 0U) << table << "." << field;
        EXPECT_EQ(distinct.count("-1"), 0U) << table << "." << field;
    }

    // Reads the tables in a fixed sequence: customer names and item counts are collected first,
    // because each order's text is put together from both. Drawn numbers serve only as keys
    // between tables and stay out of the result, since they differ from run to run.
    Outcome outcome() {
        Outcome o;
        platform::Database& db = data();
        const auto text = [](const platform::Table& t, const char* f) {
            return platform::alltrim(platform::textOf(t.get(f)));
        };
        std::map<int64_t, std::string> names;
        {
            auto cust = db.open(*m_registry.find("cust"), "cust_kill");
            for (cust->goTop(); !cust->eof(); cust->skip()) {
                names[platform::integerOf(cust->get("custnum"))] = text(*cust, "lastname");
                o.customers.push_back(text(*cust, "lastname") + "|" + text(*cust, "custtype"));
            }
        }
        std::map<int64_t, int> lines;
        {
            auto items = db.open(*m_registry.find("items"), "items_kill");
            for (items->goTop(); !items->eof(); items->skip()) {
                // The first item of an order creates its entry at 0 before adding one, so an order
                // with two items ends at 2.
                ++lines[platform::integerOf(items->get("ordernum"))];
            }
        }
        {
            auto orders = db.open(*m_registry.find("orders"), "orders_kill");
            for (orders->goTop(); !orders->eof(); orders->skip()) {
                const int64_t n = platform::integerOf(orders->get("ordernum"));
                // The customer appears by last name and the lines by their count. An order whose
                // customer is missing shows an empty name, and one without items shows 0, so
                // either loss makes the outcomes differ.
                o.orders.push_back(text(*orders, "alert_onum") + "|" + text(*orders, "odr_type") +
                                   "|" + names[platform::integerOf(orders->get("custnum"))] + "|" +
                                   std::to_string(lines[n]) + "|" +
                                   platform::decimalOf(orders->get("odr_total")).toString(2));
            }
        }
        {
            auto skumast = db.open(*m_registry.find("skumast"), "skumast_kill");
            for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
                o.stock.push_back(text(*skumast, "sku") + "|" +
                                  std::to_string(platform::integerOf(skumast->get("reserved"))));
            }
        }
        {
            auto catgskus = db.open(*m_registry.find("catgskus"), "catgskus_kill");
            for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
                std::string row = text(*catgskus, "item");
                for (const char* field : {"q_demand", "s_demand", "q_backordr", "s_backordr"}) {
                    row += "|" + platform::decimalOf(catgskus->get(field)).toString(2);
                }
                o.demand.push_back(row);
            }
        }
        o.payments = column("payments", "paynum").size();
        o.comments = column("custcmts", "custnum").size();
        return o;
    }

    void expectNumbersDistinct() {
        expectDistinct("orders", "ordernum");
        expectDistinct("items", "itemnum");
        expectDistinct("cust", "custnum");
        expectDistinct("payments", "paynum");
    }

    fs::path m_import;
};

// Takes one clean run as the measure, counts the writes of a second, then kills a fresh run at
// several writes of each row and compares what the rerun leaves.
TEST_P(AlertKillTest, AKilledRunThenASecondRunOfTheFileLeaveWhatOneCleanRunLeaves) {
    seed();
    ASSERT_EQ(drive(0, 0), 0) << quorvane::testing::readFile(driverLog());
    const Outcome clean = outcome();
    expectNumbersDistinct();
    // Three rows: an order, a customer only, an order split into a back order.
    ASSERT_EQ(clean.orders.size(), 3U);
    // Each of the three rows makes one customer. The orders also come to three, but as 1 + 0 + 2:
    // the customer-only row gives none and the split row gives two.
    ASSERT_EQ(clean.customers.size(), 3U);
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    seed();
    std::string counts;
    ASSERT_EQ(drive(0, 0, &counts), 0) << quorvane::testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);

    std::map<int64_t, int64_t> writes;
    std::istringstream words(counts);
    for (std::string word; words >> word;) {
        int64_t line = 0;
        int64_t count = 0;
        words >> line >> count;
        writes[line] = count;
    }
    // A row with no writes would make the last index below -1 and leave no point to kill at, so
    // the test stops here.
    for (int64_t line : {1, 2, 3}) {
        ASSERT_GT(writes[line], 0) << "line " << line << " wrote nothing";
    }
    for (int64_t line : {1, 2, 3}) {
        // Writes are counted from 0, so the last is the count less one. With 10 writes the points
        // are 0, 3, 4 and 9; with 2 the set folds the repeats into 0 and 1.
        const int64_t last = writes[line] - 1;
        std::set<int64_t> points{0, last / 3, last / 2, last};
        for (int64_t write : points) {
            SCOPED_TRACE("killed before write " + std::to_string(write) + " of line " +
                         std::to_string(line));
            seed();
            // Any other ending means the kill was not reached, and the comparison below would then
            // prove nothing about recovery.
            ASSERT_EQ(drive(line, write), platform::kKilledAtCrashPoint)
                << quorvane::testing::readFile(driverLog());
            // Killed once the file took its backup name: every row was in, nothing is left
            // to run again.
            if (fs::exists(file())) {
                ASSERT_EQ(drive(0, 0), 0) << quorvane::testing::readFile(driverLog());
            }
            EXPECT_EQ(outcome(), clean);
            expectNumbersDistinct();
            // The work table must be empty too: rows left in it would not show in the outcome,
            // which does not read AlertOdr.
            EXPECT_EQ(column("AlertOdr", "total").size(), 0U);
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(AlertKillTest);

}  // namespace
}  // namespace quorvane::importers::alert

// Fifty staged orders (cards, a certificate, back orders, a club row, a duplicate, a row not
// selected, a prospect) imported by a driver program (import_kill_driver) that is killed
// before a chosen write of a chosen row, of the closing, or of the run's record, and then
// finished as the next importer start does (a run killed before its record is imported
// again). Afterwards the data set holds what one clean run leaves: each order
// once, the same reservations and catalog counters, distinct numbers, one batch row and the
// exceptions once.

#include <algorithm>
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

namespace quorvane::import {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The staged order numbers run from 1 to kOrders, and the special rows below must stay inside that
// range. Their parity and divisibility by three matter too, because seed() picks the payment and
// the number of lines from them.
constexpr int kOrders = 50;
constexpr int64_t kClubRow = 25;
constexpr int64_t kDuplicateRow = 30;
constexpr int64_t kNotSelectedRow = 40;
constexpr int64_t kProspectRow = 45;
constexpr int64_t kCertificateRow = 7;
// This and kBeforeRows are the driver's own codes for the writes after the last row and before the
// first one. They must equal the values in its WriteCounter; being negative, they cannot meet a
// staged order number.
constexpr int64_t kClosing = -1;
constexpr int64_t kBeforeRows = -2;

/// The tables a run writes, emptied before each case.
const std::vector<const char*> kWritten = {
    "orders",
    "items",
    "payments",
    "cust",
    "custcmts",
    "catgskus",
    "skumast",
    "skus",
    "giftcert",
    "clubs",
    "clubitem",
    "import_orders",
    "import_items",
    "import_exceptions_orders",
    "import_exceptions_items",
    "import_orders_batches",
    "import_runs",
    "import_orders_programs",
    "inventory_log",
    "catalogs",
    "adverts",
    "pmtmthds",
};

/// What a run leaves, without the numbers it drew.
struct Outcome {
    std::vector<std::string> orders;      // other-order number, type, customer, lines, pending
    std::vector<std::string> stock;       // sku, reserved
    std::vector<std::string> demand;      // item, the catalog's counters
    std::vector<std::string> customers;   // names
    std::vector<std::string> exceptions;  // reference, reason
    std::vector<std::string> batches;     // imported, pending, not imported
    size_t payments = 0;
    size_t clubs = 0;
    size_t clubLines = 0;
    size_t certificates = 0;
    // Compares every member, and the lists element by element in order, which is why outcome()
    // sorts those whose row order may differ between runs.
    bool operator==(const Outcome&) const = default;
};

// googletest finds this by argument-dependent lookup and prints both outcomes with it when a
// comparison fails. It has to stay in the namespace of Outcome to be found.
void PrintTo(const Outcome& o, std::ostream* os) {
    const auto list = [os](const char* name, const std::vector<std::string>& rows) {
        *os << name << ":";
        for (const std::string& row : rows)
            *os << " [" << row << "]";
        *os << "\n";
    };
    list("orders", o.orders);
    list("stock", o.stock);
    list("demand", o.demand);
    list("customers", o.customers);
    list("exceptions", o.exceptions);
    list("batches", o.batches);
    *os << "payments " << o.payments << " clubs " << o.clubs << " club lines " << o.clubLines
        << " certificates " << o.certificates << "\n";
}

// Each case goes through seed(), one or more calls of drive(), and outcome(). The import itself
// happens in a child process, so its SIGKILL leaves this process alive to read what was stored.
class ImportKillTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        // The base class is set up first, then the installation gets its one data set, under the
        // name the driver opens.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void emptyAll() { emptyTables(data(), kWritten); }

    /// The data set before the run: one process, the stock, the catalog, an order imported
    /// before (the duplicate) and the fifty staged orders.
    void seed() {
        // Starting from empty tables makes the cases independent of each other. The rows that hold
        // the next numbers are not among the emptied tables, so drawn numbers keep rising from
        // case to case; that is why outcome() leaves them out.
        emptyAll();
        platform::Database& db = data();
        appendRow(db, "import_orders_programs",
                  {{"process", Value("Web orders")},
                   {"program", Value("import_web_orders")},
                   {"sourcecode", Value("WEB")},
                   {"sales_id", Value("WEB")},
                   {"advert", Value("WEB")},
                   {"catnum", Value("1")},
                   {"dedup", Value("No")},
                   {"caddrcase", Value("As Is")}});
        appendRow(
            db, "catalogs",
            {{"catnum", Value(int64_t{1})}, {"cattitle", Value("Web")}, {"catcode", Value("WEB")}});
        appendRow(db, "adverts", {{"advert", Value("WEB")}, {"active", Value(true)}});
        appendRow(
            db, "pmtmthds",
            {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value("G")}, {"pmtmethod", Value("Gift Certificate")}});
        // MUG can cover all fifty orders. CAP has 6 on hand but is staged on 16 rows (3, 6, ...
        // 48), so it runs short and later orders go to back order.
        for (const auto& [sku, onhand] :
             {std::pair{"MUG", int64_t{1000}}, std::pair{"CAP", int64_t{6}}}) {
            appendRow(db, "skus",
                      {{"item", Value(sku)},
                       {"sku", Value(sku)},
                       {"active", Value(true)},
                       {"desc", Value(std::string("Item ") + sku)}});
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"defaultdsc", Value(std::string("Item ") + sku)},
                       {"unlist", Value(Decimal::parseOrThrow("8.50"))},
                       {"onhand", Value(onhand)}});
            appendRow(db, "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(sku)}});
        }
        // This order already carries W30, the reference that staged row 30 brings, which makes
        // that row the duplicate. Its number 900 lies above the staged ones, and outcome() skips
        // it by that number.
        appendRow(db, "orders",
                  {{"ordernum", Value(int64_t{900})},
                   {"custnum", Value(int64_t{0})},
                   {"oth_odrnum", Value("W" + std::to_string(kDuplicateRow))}});
        for (int64_t n = 1; n <= kOrders; ++n) {
            // Every third row gets a CAP line besides its MUG. The subtotal has to match the
            // lines: 8.50 for one, 17.00 for two. Row 9, for example, has two lines and 17.00, row
            // 7 one line and 8.50.
            const bool cap = n % 3 == 0;
            const Decimal subtotal = Decimal::parseOrThrow(cap ? "17.00" : "8.50");
            // Last name, street number and phone all derive from n, so no two rows describe the
            // same buyer. Row 1 is Buyer1 at 1 Main St with phone 5185551001.
            Fields row = {{"ordernum", Value(n)},
                          {"refno", Value("W" + std::to_string(n))},
                          {"import", Value(n != kNotSelectedRow)},
                          {"firstname", Value("Ann")},
                          {"lastname", Value("Buyer" + std::to_string(n))},
                          {"addr", Value(std::to_string(n) + " Main St")},
                          {"city", Value("Albany")},
                          {"state", Value("NY")},
                          {"zipcode", Value("12207")},
                          {"country", Value("USA")},
                          {"phone", Value("518555" + std::to_string(1000 + n))},
                          {"date", Value(Date(2024, 3, 4))},
                          {"source", Value("WEB")},
                          {"shipvia", Value(int64_t{1})},
                          {"subtotal", Value(subtotal)},
                          {"total", Value(subtotal)},
                          {"createpymt", Value(true)}};
            // Has to be tested before the odd rows: 7 is odd and would otherwise be paid by card.
            // Of its 8.50, 5.00 is staged as the second payment.
            if (n == kCertificateRow) {
                row.insert(row.end(), {{"mop", Value("G")},
                                       {"mop2", Value("G")},
                                       {"gcertnum2", Value("1234567")},
                                       {"total2", Value(Decimal::parseOrThrow("5.00"))}});
            } else if (n % 2 == 1) {
                row.insert(row.end(), {{"mop", Value("R")},
                                       {"credit_crd", Value("V")},
                                       {"card_num", Value("4111111111111111")},
                                       {"exp_date", Value("12/30")}});
            } else {
                row.insert(row.end(), {{"mop", Value("C")}});
            }
            // These fields come on top of the payment chosen above. Rows 25 and 45 are both odd,
            // so both also carry a card; 45 is divisible by three as well and has two lines.
            if (n == kClubRow) {
                row.emplace_back("callreason", Value("REP CLUB ORDER"));
                row.emplace_back("frequency", Value("4 WEEKS"));
            } else if (n == kProspectRow) {
                row.emplace_back("callreason", Value("PROSPECT ONLY"));
            }
            appendRow(db, "import_orders", row);
            appendRow(db, "import_items",
                      {{"ordernum", Value(n)},
                       {"sku", Value("MUG")},
                       {"item", Value("MUG")},
                       {"qty", Value(int64_t{1})},
                       {"list_cost", Value(Decimal::parseOrThrow("8.50"))},
                       {"ext_cost", Value(Decimal::parseOrThrow("8.50"))}});
            if (cap) {
                appendRow(db, "import_items",
                          {{"ordernum", Value(n)},
                           {"sku", Value("CAP")},
                           {"item", Value("CAP")},
                           {"qty", Value(int64_t{1})},
                           {"list_cost", Value(Decimal::parseOrThrow("8.50"))},
                           {"ext_cost", Value(Decimal::parseOrThrow("8.50"))}});
            }
        }
    }

    fs::path driverLog() const { return m_config.home / "import_kill_driver.log"; }

    /// Runs the driver; what platform::childOutcome makes of its end. Its standard output
    /// goes to `out`.
    int drive(const std::string& phase, int64_t row, int64_t write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "import_kill_driver.out";
        // The order must match the driver's argv. An empty URI or schema prefix is passed as "-",
        // which the driver turns back into an empty string. Row 0 switches the killing off,
        // whatever the write.
        std::vector<std::string> args = {
            IMPORT_KILL_DRIVER,
            phase,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            std::to_string(row),
            std::to_string(write)};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        // The driver prints its write counts only after the import has returned, so a killed run
        // leaves none to read here.
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }

    std::vector<std::string> column(const char* table, const char* field) {
        std::vector<std::string> values;
        auto t = data().open(*m_registry.find(table), std::string(table) + "_kill");
        for (t->goTop(); !t->eof(); t->skip()) {
            const Value& value = t->get(field);
            // Integers are written out in plain digits, which lets expectDistinct() look for "0"
            // and "-1"; other values are compared as trimmed text.
            values.push_back(value.isInteger() ? std::to_string(value.integer())
                                               : platform::alltrim(platform::textOf(value)));
        }
        return values;
    }

    /// Fails for a number a table holds twice.
    void expectDistinct(const char* table, const char* field) {
        // A set drops repeats, so a smaller set means that some number was used twice. An empty
        // table passes. A row numbered 0 or -1 fails even when it is the only one.
        const std::vector<std::string> values = column(table, field);
        const std::set<std::string> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << table << "." << field;
        EXPECT_EQ(distinct.count("0"), 0U) << table << "." << field;
        EXPECT_EQ(distinct.count("-1"), 0U) << table << "." << field;
    }

    // Builds the comparable picture of the data set. Customers and items are read before orders,
    // because each order's text needs the customer's name and the number of lines collected from
    // them.
    Outcome outcome() {
        Outcome o;
        platform::Database& db = data();
        // Customer numbers differ from run to run, so orders are compared by the name behind the
        // number.
        std::map<int64_t, std::string> names;
        {
            auto cust = db.open(*m_registry.find("cust"), "cust_kill");
            for (cust->goTop(); !cust->eof(); cust->skip()) {
                const std::string name = platform::alltrim(platform::textOf(cust->get("lastname")));
                names[platform::integerOf(cust->get("custnum"))] = name;
                o.customers.push_back(name + "|" +
                                      platform::alltrim(platform::textOf(cust->get("custtype"))));
            }
        }
        std::map<int64_t, int> lines;
        {
            auto items = db.open(*m_registry.find("items"), "items_kill");
            for (items->goTop(); !items->eof(); items->skip()) {
                ++lines[platform::integerOf(items->get("ordernum"))];
            }
        }
        {
            auto orders = db.open(*m_registry.find("orders"), "orders_kill");
            for (orders->goTop(); !orders->eof(); orders->skip()) {
                const int64_t n = platform::integerOf(orders->get("ordernum"));
                if (n == 900)
                    continue;
                // The text ends with the order total to two decimals, so a wrong amount shows up
                // as well. An order whose customer row is missing gets an empty name, and thus
                // differs from the clean run instead of stopping the test.
                o.orders.push_back(platform::alltrim(platform::textOf(orders->get("oth_odrnum"))) +
                                   "|" +
                                   platform::alltrim(platform::textOf(orders->get("odr_type"))) +
                                   "|" + names[platform::integerOf(orders->get("custnum"))] + "|" +
                                   std::to_string(lines[n]) + "|" +
                                   (platform::logicalOf(orders->get("pending")) ? "P" : "-") + "|" +
                                   platform::decimalOf(orders->get("odr_total")).toString(2));
            }
        }
        {
            auto skumast = db.open(*m_registry.find("skumast"), "skumast_kill");
            for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
                o.stock.push_back(platform::alltrim(platform::textOf(skumast->get("sku"))) + "|" +
                                  std::to_string(platform::integerOf(skumast->get("reserved"))));
            }
        }
        {
            auto catgskus = db.open(*m_registry.find("catgskus"), "catgskus_kill");
            for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
                std::string row = platform::alltrim(platform::textOf(catgskus->get("item")));
                // The four counters are printed alike with two decimals. An order counted twice,
                // or not at all, after a kill changes this text.
                for (const char* field : {"q_demand", "s_demand", "q_backordr", "s_backordr"}) {
                    row += "|" + platform::decimalOf(catgskus->get(field)).toString(2);
                }
                o.demand.push_back(row);
            }
        }
        {
            auto kept = db.open(*m_registry.find("import_exceptions_orders"), "kept_kill");
            for (kept->goTop(); !kept->eof(); kept->skip()) {
                o.exceptions.push_back(
                    platform::alltrim(platform::textOf(kept->get("refno"))) + "|" +
                    platform::alltrim(platform::textOf(kept->get("holdreason"))));
            }
        }
        {
            auto batches = db.open(*m_registry.find("import_orders_batches"), "batches_kill");
            for (batches->goTop(); !batches->eof(); batches->skip()) {
                o.batches.push_back(
                    std::to_string(platform::integerOf(batches->get("imported"))) + "|" +
                    std::to_string(platform::integerOf(batches->get("pending"))) + "|" +
                    std::to_string(platform::integerOf(batches->get("notimport"))));
            }
        }
        // Only the number of rows matters in these four tables; the field named just gives
        // column() something to read.
        o.payments = column("payments", "paynum").size();
        o.clubs = column("clubs", "ocnum").size();
        o.clubLines = column("clubitem", "ocitemnum").size();
        o.certificates = column("giftcert", "gc_gcnum").size();
        // A finished run may store its rows in another order than a clean one. Sorting removes
        // that difference but keeps repeats, so an order imported twice still makes the lists
        // unequal.
        for (auto* list : {&o.orders, &o.customers, &o.exceptions}) {
            std::sort(list->begin(), list->end());
        }
        std::sort(o.stock.begin(), o.stock.end());
        std::sort(o.demand.begin(), o.demand.end());
        return o;
    }

    // outcome() says nothing of the drawn numbers, so their uniqueness is checked here, apart from
    // the comparison.
    void expectNumbersDistinct() {
        expectDistinct("orders", "ordernum");
        expectDistinct("items", "itemnum");
        expectDistinct("cust", "custnum");
        expectDistinct("payments", "paynum");
        expectDistinct("clubs", "ocnum");
        expectDistinct("clubitem", "ocitemnum");
    }
};

// Works in three stages: a clean run gives the reference outcome, a second one gives the number of
// writes per row, and then every chosen kill is run on a fresh seed, finished and compared with
// the reference.
TEST_P(ImportKillTest, AKilledRunFinishedLeavesWhatOneCleanRunLeaves) {
    seed();
    ASSERT_EQ(drive("run", 0, 0), 0) << testing::readFile(driverLog());
    const Outcome clean = outcome();
    expectNumbersDistinct();
    // With one batch row in the reference, the later comparisons also fail when finishing a run
    // adds a second batch.
    ASSERT_EQ(clean.batches.size(), 1U);
    // A clean run leaves nothing to finish.
    EXPECT_EQ(drive("finish", 0, 0), 1) << testing::readFile(driverLog());
    // The refused finish must not have changed anything either.
    EXPECT_EQ(outcome(), clean);
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    seed();
    std::string counts;
    // The counts come from this second run because the first also had to create the number rows,
    // so its writes could be numbered differently from those of the killed runs.
    ASSERT_EQ(drive("run", 0, 0, &counts), 0) << testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);

    std::map<int64_t, int64_t> writes;  // row (-1 the closing) -> writes
    std::istringstream lines(counts);
    // Each line reads "writes", the row and the count. The word is read and dropped: "writes 7 12"
    // would store 12 under row 7.
    for (std::string word; lines >> word;) {
        int64_t row = 0;
        int64_t count = 0;
        lines >> row >> count;
        writes[row] = count;
    }
    for (int64_t row : {int64_t{1}, kCertificateRow, int64_t{9}, kClubRow, kDuplicateRow,
                        int64_t{kOrders}, kClosing}) {
        // A row absent from the driver's output reads as 0 here. Without this check the last write
        // below would become -1, a write that is never reached.
        ASSERT_GT(writes[row], 0) << "row " << row << " wrote nothing";
    }
    struct Kill {
        int64_t row;
        int64_t write;
    };
    std::vector<Kill> kills;
    // The rows stand for different paths: the first, the certificate, one with two lines whose CAP
    // is still in stock (the third of 6), the club row, the last, and the closing.
    for (int64_t row :
         {int64_t{1}, kCertificateRow, int64_t{9}, kClubRow, int64_t{kOrders}, kClosing}) {
        // Writes are counted from 0, so the kills fall before the first, the middle and the last
        // one: 0, 4 and 8 for a row with nine writes.
        const int64_t last = writes[row] - 1;
        for (int64_t write : {int64_t{0}, last / 2, last}) {
            // Short rows give the same write more than once: one write yields 0, 0, 0 and two
            // yield 0, 0, 1. As the values never fall within a row, comparing with the last entry
            // is enough to drop repeats.
            if (kills.empty() || kills.back().row != row || kills.back().write != write) {
                kills.push_back({row, write});
            }
        }
    }
    kills.push_back({kDuplicateRow, 0});
    // The first and the last write made before any row is current. They fall on different sides of
    // the run's record, so the loop below accepts both answers of finish for them.
    for (int64_t write : {int64_t{0}, writes[kBeforeRows] - 1}) {
        kills.push_back({kBeforeRows, write});
    }
    for (const Kill& kill : kills) {
        SCOPED_TRACE("killed before write " + std::to_string(kill.write) + " of row " +
                     std::to_string(kill.row));
        seed();
        // Also proves that the chosen write was reached: a run that got past it would end by
        // itself with another status.
        ASSERT_EQ(drive("run", kill.row, kill.write), platform::kKilledAtCrashPoint)
            << testing::readFile(driverLog());
        // A kill after the closing's commit (the reports' work tables) left a whole run:
        // there is nothing to finish.
        const int finished = drive("finish", 0, 0);
        if (kill.row == kBeforeRows && finished == 1) {
            // Killed before the run was recorded: nothing was written, and the orders staged
            // are imported by a run of their own.
            ASSERT_EQ(drive("run", 0, 0), 0) << testing::readFile(driverLog());
        } else if (kill.row != kClosing) {
            // A kill within a row must always leave a run to finish. For the closing either answer
            // is accepted, and the comparison below decides whether the data is whole.
            ASSERT_EQ(finished, 0) << testing::readFile(driverLog());
        }
        // Holds for every path above, whether the run was finished, imported anew or already
        // complete.
        EXPECT_EQ(outcome(), clean);
        expectNumbersDistinct();
        // Finishing must also close the run's record; otherwise the next importer start would
        // offer the same run again.
        EXPECT_EQ(drive("finish", 0, 0), 1) << "finished twice";
    }
}

QUORVANE_INSTANTIATE_ENGINES(ImportKillTest);

}  // namespace
}  // namespace quorvane::import

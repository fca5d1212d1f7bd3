/*
 * Checks the rebuild of the ten sales counters on a catalog's rows, which the module UpCatCnt
 * works out from live and archived order lines. Tests plant orders, lines and catalog rows whose
 * counters start at a false 99, run the rebuild, and read the rows back with plain SQL as short
 * texts. Fixed cases cover the rules for each kind of order, and a seeded random data set is
 * compared with a separate SQL aggregate. The last group runs child processes, to show that
 * postings made during a rebuild are kept and that a killed rebuild changes nothing.
 */
#include "marketing/catalog_counts.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "maintenance/archive_years.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The order matters: quantity and amount alternate, pair by pair. counters() selects the columns
// in this order and figures() reads them by position, so a new or moved field has to be changed in
// both, and in the SQL of expected().
constexpr std::array<const char*, 10> kCounterFields = {
    "q_demand",   "s_demand",   "q_returns",  "s_returns", "q_backordr",
    "s_backordr", "q_canceled", "s_canceled", "q_shipped", "s_shipped"};

Decimal money(const std::string& text) {
    return Decimal::parseOrThrow(text);
}

/// The ten counters as the tests compare them: "demand q/s returns q/s ...".
std::string figures(const std::vector<Value>& values) {
    // Pair n takes values 2n and 2n+1. For example, values[2] = 2 and values[3] = 30 come out as
    // "returns 2/30.00". The vector must hold all ten values, as the loop does not check its size.
    static const char* const kPairs[] = {"demand", "returns", "backordr", "canceled", "shipped"};
    std::string out;
    for (size_t pair = 0; pair < 5; ++pair) {
        out += std::string(pair == 0 ? "" : " ") + kPairs[pair] + " " +
               platform::decimalOf(values[pair * 2]).toString(0) + "/" +
               platform::decimalOf(values[pair * 2 + 1]).toString(2);
    }
    return out;
}

// What a rebuilt row shows when no line counts on it. This differs from kStale, which shows that
// the row was not written at all.
const std::string kNothing =
    "demand 0/0.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00";
// The text of a row exactly as addCatalogRow() plants it; tests use it to prove that a row was
// left alone or rolled back.
const std::string kStale =
    "demand 99/99.00 returns 99/99.00 backordr 99/99.00 canceled 99/99.00 shipped 99/99.00";

// Shared fixture: helpers to plant catalogs, items, orders and lines in the live folder or in a
// year's folder, to run the rebuild, and to read the counters back.
class CatalogCountsTest : public testing::DataSetScreenTest {
protected:
    void readySession(core::Session& s) override { registerMarketingModules(s.modules); }

    const platform::TableSchema& schema(const char* table) { return *m_registry.find(table); }

    /// The folder of an archived year, with its `orders` and `items` and its `ordrhist` row.
    platform::Database& year(int y) {
        // Tables and `ordrhist` row are made on the first call for a year only. Later calls return
        // the same folder, so tests can write year(2023) repeatedly without a second history row.
        // That row goes into the live data, not into the year's folder.
        platform::Database& folder = *store().yearFolder("maindata", y);
        if (!folder.hasTable(schema("orders"))) {
            folder.createTable(schema("orders"));
            folder.createTable(schema("items"));
            appendRow(data(), "ordrhist",
                      {{"year", Value(y)}, {"dirname", Value(std::to_string(y))}});
        }
        return folder;
    }

    // The year of `reldate` decides which archived years a rebuild reads: with 2021-06-01 the year
    // 2019 is left out and 2022 is read. An empty date lets every year in.
    void addCatalog(int64_t catnum, const std::string& title, Date reldate) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)},
                   {"cattitle", Value(title)},
                   {"reldate", Value(reldate)},
                   {"active", Value(true)}});
    }
    /// A catalog row whose counters hold 99 each, as a stale count would.
    void addCatalogRow(int64_t catnum, const std::string& item, const std::string& root = "") {
        Fields fields = {
            {"catnum", Value(catnum)}, {"item", Value(item)}, {"sc_rootsku", Value(root)}};
        // The 99 is given as a decimal or as an integer to suit the field's definition. Starting
        // from 99 and not 0 makes a row that was never written visible.
        for (const char* counter : kCounterFields) {
            const platform::FieldDef* def = schema("catgskus").field(counter);
            fields.emplace_back(counter,
                                def->decimals > 0 ? Value(money("99")) : Value(int64_t{99}));
        }
        appendRow(data(), "catgskus", fields);
    }
    /// An item and its stock record (a size/colour child when `root` is given).
    void addItem(const std::string& item, const std::string& sku, const std::string& root = "") {
        // The two rows are tied by `sku`, and the root sits on the stock record. Calling this
        // twice for one item with different stock numbers gives an item of two rows, which the
        // random data set uses.
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        appendRow(data(), "skumast", {{"sku", Value(sku)}, {"sc_rootsku", Value(root)}});
    }
    // With the default date and tracking number the order counts as not shipped; either one of
    // them alone makes it shipped.
    void addOrder(platform::Database& db, int64_t ordernum, int64_t catnum, const std::string& type,
                  const std::string& status, Date shipped = {}, const std::string& track = "") {
        appendRow(db, "orders",
                  {{"ordernum", Value(ordernum)},
                   {"catnum", Value(catnum)},
                   {"odr_type", Value(type)},
                   {"odr_status", Value(status)},
                   {"fxshipdate", Value(shipped)},
                   {"shiptrack", Value(track)}});
    }
    void addLine(platform::Database& db, int64_t ordernum, const std::string& item, int64_t quanto,
                 const std::string& total, const Fields& more = {}) {
        // `more` only adds fields to the four set here. Refund lines are given negative figures,
        // as in the tests below.
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"item", Value(item)},
                         {"quanto", Value(quanto)},
                         {"it_total", Value(money(total))}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(db, "items", fields);
    }
    /// Marks deleted the rows of a table whose field holds the value.
    void deleteWhere(platform::Database& db, const char* table, const char* field,
                     const Value& value) {
        auto t = db.open(schema(table), std::string(table) + "_delete");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(field) == value) {
                t->deleteRecord();
            }
        }
    }

    /// The counters of every row of a catalog, by item, read as an outside party.
    std::map<std::string, std::string> counters(int64_t catnum) {
        // The query goes to the stored table and not through a session's open tables, so it sees
        // what was really written. The map has one entry per item, with the padding of the code
        // cut off so that tests can look it up by its plain name.
        platform::Database& db = data();
        std::string columns;
        for (const char* counter : kCounterFields) {
            columns += std::string(", ") + counter;
        }
        auto read = db.connection().prepare("SELECT item" + columns + " FROM " +
                                            db.qualified(db.physicalName(schema("catgskus"))) +
                                            " WHERE catnum = ?");
        read->bind(1, Value(catnum));
        std::map<std::string, std::string> out;
        while (read->step()) {
            std::vector<Value> values;
            for (int c = 1; c <= 10; ++c) {
                values.push_back(read->column(c, platform::ValueKind::Number, 2));
            }
            out[platform::rtrim(read->columnText(0))] = figures(values);
        }
        return out;
    }

    /// Runs the module as the catalog list does, with catalog numbers as its arguments.
    void rebuild(const std::vector<int64_t>& catalogs) {
        // A session already begun is used again, so that marks such as countsCancelled can be
        // checked on the session the test holds. The ASSERT ends only this helper, not the test
        // that called it.
        core::Session& s = m_rig != nullptr ? *m_rig->session : begin();
        std::vector<Value> arguments;
        for (int64_t catnum : catalogs) {
            arguments.emplace_back(catnum);
        }
        ASSERT_TRUE(s.modules.run(s, "UpCatCnt", arguments));
    }

    /// Lets the fixture's sessions and store go, so only a child process holds the data.
    void releaseStore() {
        // Sessions are let go before the store they work on. A test that goes on afterwards has to
        // create m_store again, and rebuild() then begins a new session because m_rig is null.
        m_rig = nullptr;
        m_sessions.clear();
        m_store.reset();
    }
    std::string datadir() const { return m_config.home.string() + "/data/maindata"; }
};

// ---------------------------------------------------------------------------------------
// What each kind of line adds, one item per case so that each row shows one case alone.

enum class Where { Live, OtherCatalog, YearBefore, YearAfter };

// One line of one order and the text its catalog row must show afterwards. The name is printed
// with a failure, since all the cases share a single rebuild.
struct EdgeCase {
    const char* name;
    Where where;
    const char* type;
    const char* status;
    // True gives the order the ship date 2022-02-03, false an empty date.
    bool shipDate;
    const char* track;
    const char* lineItem;
    int64_t quanto;
    const char* total;
    const char* rowItem;  // the catalog row the line lands on
    std::string expected;
    // The defaults let most cases end at `expected`; only those with extra line fields or a
    // deletion go on.
    Fields lineFields = {};
    bool deleteLine = false;
    bool deleteOrder = false;
};

TEST_P(CatalogCountsTest, EachKindOfLineAddsToItsCountersOnItsRootsRow) {
    // Catalog 1 is dated 2021, so these two years lie on either side of its mailing year.
    constexpr int kBefore = 2019;
    constexpr int kAfter = 2022;
    // The blanks around the title are there on purpose: the progress notice checked at the end
    // must show it trimmed.
    addCatalog(1, "  SPRING BOOK ", Date(2021, 6, 1));
    addCatalog(2, "OTHER", Date(2021, 6, 1));
    addItem("CHILD-S", "CH-S", "ROOT1");
    addItem("KIT1", "KIT1");
    // The kit holds 2 of COMP1. If its sale were broken down into parts, COMP1's row would show 2
    // instead of staying at zero.
    appendRow(data(), "bom",
              {{"parentsku", Value("KIT1")}, {"compsku", Value("COMP1")}, {"qty", Value(2)}});
    addItem("COMP1", "COMP1");
    addCatalogRow(1, "COMP1");
    // Taken together: demand takes all lines but refunds, even cancelled ones; a refund goes to
    // returns alone, without its sign; a cancelled order is never shipped or back-ordered. So E02,
    // cancelled although it has a ship date and a tracking number, adds 1/10.00 to demand and to
    // cancelled.
    const std::vector<EdgeCase> cases = {
        {"a refund adds its absolute figures to returns only", Where::Live, "R", "A", false, "",
         "E01", -2, "-30.00", "E01",
         "demand 0/0.00 returns 2/30.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"},
        {"a cancelled standard order adds to demand and cancelled, not to shipped", Where::Live,
         "S", "D", true, "1Z999", "E02", 1, "10.00", "E02",
         "demand 1/10.00 returns 0/0.00 backordr 0/0.00 canceled 1/10.00 shipped 0/0.00"},
        {"a back order with a tracking number is shipped, not back-ordered", Where::Live, "B", "A",
         false, "1Z123", "E03", 1, "12.50", "E03",
         "demand 1/12.50 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 1/12.50"},
        {"a back order not shipped is back-ordered", Where::Live, "B", "A", false, "", "E04", 3,
         "37.50", "E04",
         "demand 3/37.50 returns 0/0.00 backordr 3/37.50 canceled 0/0.00 shipped 0/0.00"},
        {"a cancelled back order is cancelled, not back-ordered", Where::Live, "B", "D", false, "",
         "E05", 1, "4.00", "E05",
         "demand 1/4.00 returns 0/0.00 backordr 0/0.00 canceled 1/4.00 shipped 0/0.00"},
        {"a cancelled refund counts nowhere", Where::Live, "R", "D", false, "", "E06", -1, "-5.00",
         "E06", kNothing},
        {"an order of another catalog adds nothing", Where::OtherCatalog, "S", "A", true, "", "E07",
         1, "9.00", "E07", kNothing},
        {"an archived order of a year before the mailing year adds nothing", Where::YearBefore, "S",
         "A", true, "", "E08", 1, "9.00", "E08", kNothing},
        {"an archived order of a later year counts", Where::YearAfter, "S", "A", true, "", "E09", 2,
         "18.00", "E09",
         "demand 2/18.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 2/18.00"},
        {"a size/colour child counts on its root's row", Where::Live, "S", "A", false, "",
         "CHILD-S", 2, "20.00", "ROOT1",
         "demand 2/20.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"},
        {"a kit counts on its own item", Where::Live, "S", "A", false, "", "KIT1", 1, "50.00",
         "KIT1", "demand 1/50.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"},
        {"a zero-value order counts in demand", Where::Live, "Z", "A", true, "", "E12", 1, "0.00",
         "E12", "demand 1/0.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 1/0.00"},
        {"a line's own status and back-order mark are not looked at",
         Where::Live,
         "S",
         "A",
         false,
         "",
         "E13",
         1,
         "5.00",
         "E13",
         "demand 1/5.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00",
         {{"it_status", Value("D")}, {"backorderd", Value(true)}}},
        {"a deleted line counts nowhere",
         Where::Live,
         "S",
         "A",
         false,
         "",
         "E14",
         1,
         "5.00",
         "E14",
         kNothing,
         {},
         true},
        {"a deleted order counts nowhere",
         Where::Live,
         "S",
         "A",
         false,
         "",
         "E15",
         1,
         "5.00",
         "E15",
         kNothing,
         {},
         false,
         true},
        {"an empty parent counts in demand", Where::Live, "E", "A", false, "", "E16", 1, "1.00",
         "E16", "demand 1/1.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"},
    };
    // A year before the mailing year whose tables no read could use: opening it would fail.
    {
        // The folder is set up by hand because year() would create usable tables. Its history row
        // announces 2018, so the rebuild must rule the year out by its number alone, before
        // touching the tables.
        platform::Database& broken = *store().yearFolder("maindata", 2018);
        for (const char* table : {"orders", "items"}) {
            broken.connection().exec("CREATE TABLE " +
                                     broken.qualified(broken.physicalName(schema(table))) +
                                     " (unused integer)");
        }
        appendRow(data(), "ordrhist", {{"year", Value(2018)}, {"dirname", Value("2018")}});
    }
    // Every case gets an order number of its own, counted from 101, so a line joins only its own
    // order and the deletions below hit nothing else.
    int64_t ordernum = 100;
    for (const EdgeCase& c : cases) {
        ++ordernum;
        platform::Database& db = c.where == Where::YearBefore  ? year(kBefore)
                                 : c.where == Where::YearAfter ? year(kAfter)
                                                               : data();
        const int64_t catnum = c.where == Where::OtherCatalog ? 2 : 1;
        addOrder(db, ordernum, catnum, c.type, c.status, c.shipDate ? Date(2022, 2, 3) : Date(),
                 c.track);
        addLine(db, ordernum, c.lineItem, c.quanto, c.total, c.lineFields);
        if (std::string(c.rowItem) != "COMP1") {
            // The root's row names itself as its root; other rows have none. The line for CHILD-S
            // has to find this row, as no row is planted for CHILD-S itself.
            addCatalogRow(1, c.rowItem, std::string(c.rowItem) == "ROOT1" ? "ROOT1" : "");
        }
        // Each item also gets a row in catalog 2. E07's order belongs to that catalog, yet its row
        // there must stay at 99 because only catalog 1 is rebuilt.
        addCatalogRow(2, c.rowItem);
        if (c.deleteLine) {
            deleteWhere(db, "items", "ordernum", Value(ordernum));
        }
        if (c.deleteOrder) {
            deleteWhere(db, "orders", "ordernum", Value(ordernum));
        }
    }
    rebuild({1});
    const std::map<std::string, std::string> after = counters(1);
    for (const EdgeCase& c : cases) {
        ASSERT_EQ(after.count(c.rowItem), 1U) << c.name;
        EXPECT_EQ(after.at(c.rowItem), c.expected) << c.name;
    }
    EXPECT_EQ(after.at("COMP1"), kNothing) << "a kit's component gets nothing of the kit's line";
    // Sixteen cases and COMP1 make 17 rows. A rebuild fills rows that exist and adds none, so
    // CHILD-S must not appear here.
    EXPECT_EQ(after.size(), cases.size() + 1);
    // Catalog 2 was not rebuilt: its rows keep what they held.
    for (const auto& [item, figuresOf] : counters(2)) {
        EXPECT_EQ(figuresOf, kStale) << item;
    }
    std::vector<std::string> notices;
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::ProgressText) {
            notices.push_back(entry.text);
        }
    }
    // Two notices are expected, in this order: the live count with the catalog's title, then the
    // archive. Of the archived years 2018, 2019 and 2022 only the last is read.
    EXPECT_EQ(notices, (std::vector<std::string>{std::string(kCountsUpdatingText) + "SPRING BOOK",
                                                 std::string(kCountsArchiveText)}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_FALSE(catalogScreens(*m_rig->session).countsCancelled);
    finish();
}

TEST_P(CatalogCountsTest, WithoutArgumentsTheWorkingCopysCatalogIsRebuilt) {
    addCatalog(1, "FIRST", Date());
    addCatalog(2, "SECOND", Date());
    addCatalogRow(1, "A");
    addCatalogRow(2, "A");
    addOrder(data(), 1, 2, "S", "A");
    addLine(data(), 1, "A", 4, "8.00");
    year(2005);  // the mailing date is empty: every year is read
    addOrder(year(2005), 2, 2, "S", "A");
    addLine(year(2005), 2, "A", 1, "2.00");
    core::Session& s = begin();
    // The working copy is set by hand, standing for a catalog the user has open. Catalog 2 is used
    // so that a rebuild of the first catalog by mistake would show.
    platform::Record copy(schema("catalogs"));
    copy.set("catnum", Value(2));
    copy.set("cattitle", Value("SECOND"));
    catalogScreens(s).catalog = copy;
    ASSERT_TRUE(s.modules.run(s, "UpCatCnt"));
    EXPECT_EQ(counters(1).at("A"), kStale);
    // Live 4/8.00 and archived 1/2.00 make 5/10.00.
    EXPECT_EQ(counters(2).at("A"),
              "demand 5/10.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    finish();
}

TEST_P(CatalogCountsTest, WithoutOrdrhistTheLiveCountsAreStoredAndTheMessageShownAfter) {
    addCatalog(1, "ONE", Date());
    addCatalog(2, "TWO", Date());
    addCatalogRow(1, "A");
    addCatalogRow(2, "A");
    addOrder(data(), 1, 1, "S", "A");
    addLine(data(), 1, "A", 2, "3.00");
    addOrder(data(), 2, 2, "R", "A");
    addLine(data(), 2, "A", -1, "-1.50");
    platform::Database& db = data();
    const std::string physical = db.physicalName(schema("ordrhist"));
    // The view goes first, then the table with the "__all" suffix. Both are dropped before the
    // session begins, so the session never sees `ordrhist`.
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
    core::Session& s = begin();
    // The message waits until the first catalog is written; it is shown once for the run.
    std::vector<std::string> seenAtMessage;
    // The counters are read at the moment the message is shown. Catalog 1 has one row, so a second
    // message would add a second entry and fail the comparison below.
    ui().onMessage = [&](const std::string&) {
        for (const auto& [item, f] : counters(1)) {
            seenAtMessage.push_back(item + ": " + f);
        }
    };
    rebuild({1, 2});
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(maintenance::kOrdrhistMissingText)});
    EXPECT_EQ(
        seenAtMessage,
        std::vector<std::string>{
            "A: demand 2/3.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"});
    // The run goes on to catalog 2 after the message. Its refund of -1 and -1.50 is stored as
    // 1/1.50 under returns.
    EXPECT_EQ(counters(2).at("A"),
              "demand 0/0.00 returns 1/1.50 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    EXPECT_FALSE(catalogScreens(s).countsCancelled);
    finish();
}

TEST_P(CatalogCountsTest, CancelInTheSecondCatalogKeepsTheFirstAndRollsTheSecondBack) {
    addCatalog(1, "ONE", Date(2022, 1, 1));
    addCatalog(2, "TWO", Date(2022, 1, 1));
    // Each catalog gets one live line and one of 2023, at 1.00 each, so a full count is 2/2.00 and
    // a count stopped before the archive would be 1/1.00. The order number equals the catalog
    // number, and live and archived orders may share it because they lie in different folders.
    for (int64_t catnum : {1, 2}) {
        addCatalogRow(catnum, "A");
        addOrder(data(), catnum, catnum, "S", "A");
        addLine(data(), catnum, "A", 1, "1.00");
        addOrder(year(2023), catnum, catnum, "S", "A");
        addLine(year(2023), catnum, "A", 1, "1.00");
    }
    core::Session& s = begin();
    // Updates: catalog 1 live and its year, then catalog 2 live and (cancelled) its year,
    // after catalog 2's live lines were read inside its transaction.
    ui().cancelProgressAfter(4);
    rebuild({1, 2});
    EXPECT_EQ(counters(1).at("A"),
              "demand 2/2.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    // The 99s must be back. A row at zero or at 1/1.00 would mean that part of the stopped catalog
    // had been written.
    EXPECT_EQ(counters(2).at("A"), kStale);
    EXPECT_TRUE(catalogScreens(s).countsCancelled);
    // A run that is not stopped clears the mark.
    rebuild({2});
    EXPECT_FALSE(catalogScreens(s).countsCancelled);
    EXPECT_EQ(counters(2).at("A"),
              "demand 2/2.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    finish();
}

// ---------------------------------------------------------------------------------------
// A random data set against an aggregate of its own.

class RandomCatalogCountsTest : public CatalogCountsTest {
protected:
    static constexpr int kLines = 2000;

    /// Items (some size/colour children, one with two item rows), catalogs 1-3 with rows for
    /// most items and roots, orders of every kind live and in three archived years, lines
    /// some deleted.
    void plant() {
        // The fixed seed gives the same sequence on every run, so a failure can be repeated.
        // Adding or moving a pick() call changes all the data planted after it.
        std::mt19937 random(20240305);
        // Gives a number from 0 to n - 1; n must be above zero, as it is the divisor.
        const auto pick = [&](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        std::vector<std::string> lineItems;
        for (int i = 0; i < 40; ++i) {
            const std::string item = "IT" + std::to_string(i);
            // Every fifth item is a child: IT0 belongs to RT0, IT5 to RT2, IT10 to RT1, IT15 to
            // RT0 again, and so on. Several children share a root, so their lines must be summed
            // on one row.
            const std::string root = i % 5 == 0 ? "RT" + std::to_string(i % 3) : "";
            addItem(item, "SK" + std::to_string(i), root);
            lineItems.push_back(item);
        }
        // An item of two rows: the first names no root, the second does.
        addItem("TWO", "SKTWO-A");
        // The look-up must pass over the empty root of the first row and find RT2; stopping at the
        // first row would count the item as itself.
        addItem("TWO", "SKTWO-B", "RT2");
        lineItems.emplace_back("TWO");
        lineItems.emplace_back("NOSKU");  // an item of no `skus` row counts as itself
        // The three dates cover three cases against the years 2019, 2021 and 2023: catalog 1 skips
        // 2019, catalog 2 reads all three, catalog 3 reads only 2023.
        addCatalog(1, "ONE", Date(2020, 3, 1));
        addCatalog(2, "TWO", Date());
        addCatalog(3, "THREE", Date(2023, 1, 1));
        for (int64_t catnum : {1, 2, 3}) {
            for (const std::string& item : lineItems) {
                // About one item in five gets no row, so some lines have nowhere to land and must
                // drop out without disturbing the others.
                if (pick(5) != 0) {
                    addCatalogRow(catnum, item);
                }
            }
            // The roots always get a row, so the lines of children are always visible in the
            // comparison.
            for (const char* root : {"RT0", "RT1", "RT2"}) {
                addCatalogRow(catnum, root, root);
            }
        }
        const std::vector<int> years = {2019, 2021, 2023};
        const char* const types[] = {"S", "B", "R", "Z", "E"};
        const char* const statuses[] = {"A", "D", "H"};
        int64_t ordernum = 0;
        int lines = 0;
        while (lines < kLines) {
            ++ordernum;
            const int where = pick(4);  // 0-2 live, 3 archived
            platform::Database& db = where < 3 ? data() : year(years[static_cast<size_t>(pick(3))]);
            const int64_t catnum = 1 + pick(4);  // 4: a catalog with no rows
            const bool byDate = pick(3) == 0;
            const bool byTrack = pick(3) == 0;
            addOrder(db, ordernum, catnum, types[pick(5)], statuses[pick(3)],
                     byDate ? Date(2023, 5, 6) : Date(),
                     byTrack ? "TRK" + std::to_string(ordernum) : "");
            // An order has one to four lines. The second condition cuts the last order short, so
            // that exactly 2000 lines are planted.
            const int count = 1 + pick(4);
            for (int l = 0; l < count && lines < kLines; ++l, ++lines) {
                // Quantities run from -3 to 5, so refunds and sales both occur with either sign.
                // This tests that only returns drop the sign.
                const int64_t quanto = pick(9) - 3;
                // The whole part runs from -5000 to 14999. The cents start at 10 so that they
                // always have two digits.
                const std::string total =
                    std::to_string(pick(20000) - 5000) + "." + std::to_string(10 + pick(90));
                // The line's own status is random because it must make no difference. `itemnum`
                // numbers the lines from 1 to 2000 across all folders.
                addLine(db, ordernum,
                        lineItems[static_cast<size_t>(pick(static_cast<int>(lineItems.size())))],
                        quanto, total,
                        {{"it_status", Value(pick(2) == 0 ? "A" : "D")},
                         {"itemnum", Value(int64_t{lines + 1})}});
            }
            if (pick(40) == 0) {
                deleteWhere(db, "orders", "ordernum", Value(ordernum));
            }
        }
        // Some lines deleted here and there.
        for (int64_t itemnum = 7; itemnum <= kLines; itemnum += 97) {
            deleteWhere(data(), "items", "itemnum", Value(itemnum));
        }
    }

    /// The counters of each row of a catalog as a grouped aggregate of its own works them
    /// out: every live and archived line of the catalog (years from the mailing year on) with
    /// its root found by a correlated look-up, then summed per counter.
    std::map<std::string, std::string> expected(int64_t catnum, int fromYear) {
        // This must stay independent of the module's own code; sharing a helper with it would let
        // one mistake pass on both sides.
        platform::Database& db = data();
        const auto name = [&](platform::Database& d, const char* table) {
            return d.qualified(d.physicalName(schema(table)));
        };
        std::string lines;
        // The live folder is always read; a year joins only from the mailing year on. With
        // fromYear 2020 the list is live, 2021 and 2023; with 0 it holds all four.
        std::vector<platform::Database*> folders = {&db};
        for (int y : {2019, 2021, 2023}) {
            if (y >= fromYear) {
                folders.push_back(store().yearFolder("maindata", y));
            }
        }
        for (platform::Database* folder : folders) {
            // Each folder adds one SELECT with two parameters. The root is the first non-empty one
            // in record order, otherwise the item itself, so TWO gives RT2 and NOSKU stays NOSKU.
            // Item tables come from the live folder even for archived lines.
            lines += std::string(lines.empty() ? "" : " UNION ALL ") +
                     "SELECT o.odr_type AS t, o.odr_status AS st, (o.fxshipdate > ? OR o.shiptrack "
                     "<> '') AS shp, "
                     "i.quanto AS q, i.it_total AS s, COALESCE((SELECT m.sc_rootsku FROM " +
                     name(db, "skus") + " k JOIN " + name(db, "skumast") +
                     " m ON m.sku = k.sku WHERE k.item = i.item AND m.sc_rootsku <> '' ORDER BY "
                     "k._recno, m._recno LIMIT 1), i.item) AS root FROM " +
                     name(*folder, "orders") + " o, " + name(*folder, "items") +
                     " i WHERE o.ordernum = i.ordernum AND o.catnum = ?";
        }
        // The LEFT JOIN keeps rows without lines, and COALESCE turns their empty sums into 0.
        // Cancelled counts only types S and B: a cancelled Z or E order adds to demand and to
        // nothing else.
        const std::string sql =
            "SELECT g.item, "
            "COALESCE(SUM(CASE WHEN l.t <> 'R' THEN l.q END), 0), "
            "COALESCE(SUM(CASE WHEN l.t <> 'R' THEN l.s END), 0), "
            "COALESCE(SUM(CASE WHEN l.t = 'R' AND l.st <> 'D' THEN ABS(l.q) END), 0), "
            "COALESCE(SUM(CASE WHEN l.t = 'R' AND l.st <> 'D' THEN ABS(l.s) END), 0), "
            "COALESCE(SUM(CASE WHEN l.t = 'B' AND l.st <> 'D' AND NOT l.shp THEN l.q END), 0), "
            "COALESCE(SUM(CASE WHEN l.t = 'B' AND l.st <> 'D' AND NOT l.shp THEN l.s END), 0), "
            "COALESCE(SUM(CASE WHEN l.st = 'D' AND (l.t = 'S' OR l.t = 'B') THEN l.q END), 0), "
            "COALESCE(SUM(CASE WHEN l.st = 'D' AND (l.t = 'S' OR l.t = 'B') THEN l.s END), 0), "
            "COALESCE(SUM(CASE WHEN l.t <> 'R' AND l.st <> 'D' AND l.shp THEN l.q END), 0), "
            "COALESCE(SUM(CASE WHEN l.t <> 'R' AND l.st <> 'D' AND l.shp THEN l.s END), 0) "
            "FROM " +
            name(db, "catgskus") + " g LEFT JOIN (" + lines +
            ") l ON l.root = g.item WHERE g.catnum = ? GROUP BY g.item";
        auto read = db.connection().prepare(sql);
        // Parameters are bound in the order they stand in the text: per folder the empty date,
        // which any real ship date exceeds, then the catalog; at the end the catalog once more for
        // the rows. Catalog 1 reads three folders and so binds 3 x 2 + 1 = 7 values.
        int index = 0;
        for (size_t f = 0; f < folders.size(); ++f) {
            read->bind(++index, Value(Date()));
            read->bind(++index, Value(catnum));
        }
        read->bind(++index, Value(catnum));
        std::map<std::string, std::string> out;
        while (read->step()) {
            std::vector<Value> values;
            for (int c = 1; c <= 10; ++c) {
                values.push_back(read->column(c, platform::ValueKind::Number, 2));
            }
            out[platform::rtrim(read->columnText(0))] = figures(values);
        }
        return out;
    }
};

TEST_P(RandomCatalogCountsTest, TwoThousandLinesGiveTheAggregatesFigures) {
    plant();
    rebuild({1, 2, 3});
    // The start years repeat the mailing dates set in plant(), with 0 for the empty one; a date
    // changed there has to be changed here as well.
    for (const auto& [catnum, fromYear] :
         std::vector<std::pair<int64_t, int>>{{1, 2020}, {2, 0}, {3, 2023}}) {
        const std::map<std::string, std::string> want = expected(catnum, fromYear);
        // Without this check two empty maps would compare as equal and the test would prove
        // nothing.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(counters(catnum), want) << "catalog " << catnum;
    }
    // Nothing was left at 99: every row was written.
    for (int64_t catnum : {1, 2, 3}) {
        for (const auto& [item, f] : counters(catnum)) {
            EXPECT_NE(f, kStale) << catnum << " " << item;
        }
    }
    finish();
}

// ---------------------------------------------------------------------------------------
// Other workstations meanwhile.

class ConcurrentCatalogCountsTest : public CatalogCountsTest {
protected:
    static constexpr int kPostings = 150;

    // Planted figures: A has 20 live lines, 20/40.00, and an archived back order of 5/10.00,
    // together 25/50.00. B has 20 lines of 2, so 40/60.00. The tests below compare with these
    // sums.
    void plant() {
        addCatalog(1, "ONE", Date());
        addCatalogRow(1, "A");
        addCatalogRow(1, "B");
        addOrder(data(), 1, 1, "S", "A");
        for (int l = 0; l < 20; ++l) {
            addLine(data(), 1, "A", 1, "2.00");
            addLine(data(), 1, "B", 2, "3.00");
        }
        addOrder(year(2020), 2, 1, "B", "A");
        addLine(year(2020), 2, "A", 5, "10.00");
    }
};

// Postings made while rebuilds run are neither lost nor counted twice: each one saves a line
// of B and one of A and moves each row's demand by +1 in one transaction, as order entry
// does (B first, against the rebuild's key order; a transaction the server ends to break a
// deadlock is saved again), so each row ends at the count of all its lines.
TEST_P(ConcurrentCatalogCountsTest, PostingsDuringRebuildsAreNeitherLostNorDoubled) {
    plant();
    // The children are separate processes, so they signal each other through the existence of two
    // files.
    const std::filesystem::path started = m_dir.path() / "rebuilding";
    const std::filesystem::path posted = m_dir.path() / "posted";
    // Child 0 rebuilds, child 1 posts. Zero means success, and each failure returns a number of
    // its own, so the result tells which step went wrong.
    inChildWorkstations(2, [&](testing::ChildWorkstation& ws, int index) {
        ws.useTempdir();
        core::Session& s = ws.session;
        registerMarketingModules(s.modules);
        if (index == 0) {
            int runs = 0;
            // Rebuilding goes on until all postings are saved, and for at least three runs. The
            // limit of 2000 runs ends the loop if the marker never appears, as when the other
            // child has returned with an error.
            while (!std::filesystem::exists(posted) || runs < 3) {
                if (!s.modules.run(s, "UpCatCnt", {Value(1)})) {
                    return 4;
                }
                // The marker is written after the first complete run, so postings start only when
                // the rebuild loop is known to work.
                if (++runs == 1) {
                    std::ofstream(started).put('x');
                }
                if (runs > 2000) {
                    return 5;
                }
            }
            return 0;
        }
        // Without this wait the postings could all be saved before the first rebuild, and the two
        // would never meet.
        while (!std::filesystem::exists(started)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        platform::Database* db = core::folderDatabase(s, s.dataSet.datadir);
        auto items = db->open(*s.store().registry().find("items"), "items_post");
        std::vector<std::unique_ptr<platform::Table>> rows;
        // Each catalog row gets its own open table, placed on its record once. The loop below can
        // then add to both rows without another seek.
        for (const char* item : {"B", "A"}) {
            rows.push_back(
                db->open(*s.store().registry().find("catgskus"), std::string("catgskus_") + item));
            if (!rows.back()->setOrder("catnumitem") ||
                !rows.back()->seek(Value(catalogItemKey(1, item)), platform::SeekMode::Exact)) {
                return 6;
            }
        }
        // The line sets no `it_total`, so postings raise quantities only and the expected amounts
        // stay at 50.00 and 60.00.
        platform::Record line(items->schema());
        line.set("ordernum", Value(1));
        line.set("quanto", Value(1));
        for (int p = 0; p < kPostings; ++p) {
            for (int attempt = 1;; ++attempt) {
                try {
                    // The transaction belongs to one attempt. After an InUse error both lines and
                    // both additions are made again, so line and counter are always saved as one
                    // step.
                    platform::Transaction tx(db->connection());
                    for (size_t r = 0; r < rows.size(); ++r) {
                        line.set("item", Value(r == 0 ? "B" : "A"));
                        (void)items->append(line);
                        // The step of 1 must equal the line's `quanto`, or the counter would drift
                        // away from what a rebuild works out from the lines.
                        rows[r]->add("q_demand", Value(1));
                    }
                    tx.commit();
                    break;
                } catch (const platform::StoreError& error) {
                    // Only InUse is worth another attempt, up to 20 in all; any other error ends
                    // the child at once.
                    if (error.code() != platform::StoreErrorCode::InUse || attempt == 20) {
                        return 7;
                    }
                }
            }
            // The short pause spreads the postings out over many rebuilds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ofstream(posted).put('x');
        return 0;
    });
    // With 150 postings, A ends at 20 + 5 + 150 = 175 and B at 40 + 150 = 190. A posting
    // overwritten by a rebuild would make a figure too low, one counted twice too high.
    const std::map<std::string, std::string> want = {
        {"A", "demand " + std::to_string(20 + 5 + kPostings) +
                  "/50.00 returns 0/0.00 backordr 5/10.00 canceled 0/0.00 shipped 0/0.00"},
        {"B", "demand " + std::to_string(40 + kPostings) +
                  "/60.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00"}};
    EXPECT_EQ(counters(1), want);
    // A last rebuild with nobody posting must give the same figures, which shows that the saved
    // lines and the running counters agree.
    rebuild({1});
    EXPECT_EQ(counters(1), want);
}

// A workstation killed while a rebuild's transaction is open leaves every counter as it was;
// a rebuild run again afterwards gives the figures a whole run gives.
TEST_P(ConcurrentCatalogCountsTest, AKillMidRebuildLeavesTheCountersAsTheyWere) {
    plant();
    addCatalog(2, "TWO", Date());
    addCatalogRow(2, "A");
    addOrder(data(), 3, 2, "R", "A");
    addLine(data(), 3, "A", -1, "-2.00");
    // No rebuild has run yet, so these are the planted 99s. Any figure written before the kill
    // would therefore show up.
    const std::map<std::string, std::string> before1 = counters(1);
    const std::map<std::string, std::string> before2 = counters(2);
    // The store is closed before the fork, so the child does not inherit open connections and
    // opens its own.
    releaseStore();
    // Created before the fork because both processes use it: the child reports the point it has
    // reached, and the parent kills it there.
    testing::KillPoint point;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        testing::ChildWorkstation ws(m_registry, m_config,
                                     platform::DateTime(Date(2024, 3, 5), 14, 7, 9), datadir());
        ws.useTempdir();
        // The function is called directly and not by module name, since the hook is set on the run
        // object.
        CatalogCountsRun run;
        run.catalogs = {1, 2};
        // Killed inside catalog 1's transaction, its live lines and its year read.
        run.afterRead = [&](int64_t catnum, int step) {
            if (catnum == 1 && step == 1) {
                point.reached();
            }
        };
        (void)UpCatCnt(ws.session, run);
        _exit(3);  // never reached: the parent kills the rebuild first
    }
    ASSERT_TRUE(point.killAt(pid));
    // The parent opens the data again as a new workstation would after the crash, and reads what
    // the dead process left behind.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    EXPECT_EQ(counters(1), before1);
    EXPECT_EQ(counters(2), before2);
    rebuild({1, 2});
    const std::map<std::string, std::string> first1 = counters(1);
    // 20 live and 5 archived make 25/50.00, the sums given at plant().
    EXPECT_EQ(first1.at("A"),
              "demand 25/50.00 returns 0/0.00 backordr 5/10.00 canceled 0/0.00 shipped 0/0.00");
    EXPECT_EQ(first1.at("B"),
              "demand 40/60.00 returns 0/0.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    EXPECT_EQ(counters(2).at("A"),
              "demand 0/0.00 returns 1/2.00 backordr 0/0.00 canceled 0/0.00 shipped 0/0.00");
    // Running the rebuild again must not change anything: the counters are replaced by the new
    // totals, not added to.
    rebuild({1, 2});
    EXPECT_EQ(counters(1), first1);
}

// Each of the three suites needs its own line, as a derived fixture does not take over the TEST_P
// bodies of its base.
QUORVANE_INSTANTIATE_ENGINES(CatalogCountsTest);
QUORVANE_INSTANTIATE_ENGINES(RandomCatalogCountsTest);
QUORVANE_INSTANTIATE_ENGINES(ConcurrentCatalogCountsTest);

}  // namespace
}  // namespace quorvane::marketing

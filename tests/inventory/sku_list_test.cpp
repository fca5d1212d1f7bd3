/*
 * Checks the text lines of the SKU list, the conditions that select its rows, and the deletes of
 * single SKUs and whole departments. SkuListTest holds the shared helpers, and the two fixtures
 * derived from it each lay their own rows in seed(). Filter cases set SkuListState, run GetSKUData
 * and read the work table back through listed(). Delete tests queue the answers to the questions
 * first, act through SkuList or SkusFilt, and then count the stored rows. Stock records and
 * catalog items live where the mode puts them, while bom, items and subdept stay in the data set,
 * so the two groups are counted by different helpers.
 */
#include "inventory/sku_list.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/departments.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_list_screens.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using inventory::SkuFlagFilter;
using inventory::SkuListState;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Strings = std::vector<std::string>;

/// The stock-record fields the server of SQL mode lacks and the filters read.
void addFilterColumns(platform::OdbcConnection& server) {
    // Name and type are joined as they stand to the ALTER TABLE text.
    for (const char* column : {"defaultdsc VARCHAR(50)", "possku VARCHAR(18)", "nla BOOLEAN",
                               "outofstk BOOLEAN", "addeddate DATE"}) {
        std::string error;
        // ASSERT_TRUE needs a function returning void and leaves only this one. After a failure
        // the remaining columns are skipped, yet the calling seed() goes on.
        ASSERT_TRUE(
            server.execute(std::string("ALTER TABLE SKUMAST ADD COLUMN ") + column, {}, error))
            << error;
    }
}

/// A stock record as a seed row.
struct Master {
    // Rows are written as positional lists, so the field order is part of every seed. Swapping two
    // of the flags would still compile and quietly change what the rows mean.
    const char* sku;
    const char* dept;
    bool active;
    int64_t onhand;
    bool setsku;
    bool nla;
    bool outofstk;
    // A default-constructed Date stands for a record without a date.
    Date addeddate;
};

// Lays no rows of its own. The test of the description lines uses it as it is, and the filter and
// delete fixtures build on it.
class SkuListTest : public ItemMapTest {
protected:
    void addMaster(const Master& m) {
        // reserved and onorder are 0 in every row, so no test result can hang on them. addRow
        // writes to the storage of the current mode, unlike addDataSetRow below.
        addRow("skumast", {{"sku", Value(m.sku)},
                           {"dept", Value(m.dept)},
                           {"active", Value(m.active)},
                           {"onhand", Value(m.onhand)},
                           {"reserved", Value(0)},
                           {"onorder", Value(0)},
                           {"setsku", Value(m.setsku)},
                           {"nla", Value(m.nla)},
                           {"outofstk", Value(m.outofstk)},
                           {"addeddate", Value(m.addeddate)}});
    }
    /// A row of a table that stays in the data set in both modes.
    void addDataSetRow(const std::string& table, const Fields& fields) {
        appendRow(data(), table, fields);
    }
    void prepareServer() {
        // Has to run before the first addMaster(), which writes nla, outofstk and addeddate.
        // Outside SQL mode there is no server table to widen.
        if (sqlMode()) {
            addFilterColumns(*m_server);
        }
    }
    /// The SKUs of the list work table, in its order.
    Strings listed() {
        Strings skus;
        platform::Table* list = inventory::skutempTable(session());
        // A marker instead of an empty list, so that a work table that was never built cannot pass
        // for a search without hits.
        if (list == nullptr) {
            return {"(not open)"};
        }
        // Walks the session's own work table, so its current row is past the end afterwards.
        for (list->goTop(); !list->eof(); list->skip()) {
            skus.push_back(platform::rtrim(list->get("sku").text()));
        }
        return skus;
    }
    SkuListState& state() { return session().part<SkuListState>(); }
    std::string lastWait() {
        std::string text;
        // Later entries overwrite earlier ones, which leaves the most recent wait text, or an
        // empty string if there was none.
        for (const auto& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::Wait) {
                text = entry.text;
            }
        }
        return text;
    }
};

// --- the description line -------------------------------------------------------------------

struct LineCase {
    const char* sku;
    const char* possku;
    const char* defaultdsc;
    // Kept as text and parsed into a Decimal, so that 12.50 or 1234.56 never passes through a
    // binary fraction.
    const char* unlist;
    int64_t onhand;
    int64_t reserved;
    int64_t onorder;
    bool setsku;
    bool active;
    bool taxable;
};

std::string dataFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_INVENTORY_TEST_DATA) / name).string();
}

TEST_P(SkuListTest, DescriptionLinesAndHeadingMatchTheirGoldenFile) {
    // The rows press on the column widths: an 18-character SKU and POS SKU, a description of 31
    // characters, figures of six digits, negative figures, and a row where everything is empty or
    // zero.
    const std::vector<LineCase> cases = {
        {"AB100", "POS100", "Blue widget", "12.50", 15, 2, 0, false, true, true},
        {"KIT7", "", "Gift basket with three candles and soap", "45", 0, 0, 0, true, false, false},
        {"ABCDEFGHIJKLMNOPQR", "123456789012345678", "Thirty-one characters long text", "1", 1, 1,
         1, false, true, false},
        {"BIG1", "B1", "Wide figures", "1234.56", 123456, 1234, 9999, false, true, true},
        {"OVER", "", "Too wide", "12345.67", -12, 12000, -3, false, false, false},
        {"", "", "", "0", 0, 0, 0, false, false, false},
        {"CREDIT", "", "Store credit", "-5", 0, 0, 0, false, true, false},
    };
    // The heading goes into the same text, so a shifted column shows against the lines below it.
    std::string actual = std::string(inventory::kSkuListHeading) + "\n";
    const platform::TableSchema& layout = *m_registry.find("skutemp");
    for (const LineCase& c : cases) {
        // A new record for each case, built in memory on the skutemp layout. Nothing carries over
        // from the case before, and no table has to be open.
        Record row(layout);
        row.set("sku", Value(c.sku));
        row.set("possku", Value(c.possku));
        row.set("defaultdsc", Value(c.defaultdsc));
        row.set("unlist", Value(Decimal::parseOrThrow(c.unlist)));
        row.set("onhand", Value(c.onhand));
        row.set("reserved", Value(c.reserved));
        row.set("onorder", Value(c.onorder));
        row.set("setsku", Value(c.setsku));
        row.set("active", Value(c.active));
        row.set("taxable", Value(c.taxable));
        actual += inventory::skuDescLine(row) + "\n";
    }
    // Read and written in binary mode, so line ends are compared byte for byte on every platform.
    std::ifstream in(dataFile("sku_desclines.expected"), std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // On a difference the text produced is written next to the golden file for comparison. A
    // golden file that cannot be opened reads as empty and so ends up here too.
    if (expected.str() != actual) {
        std::ofstream(dataFile("sku_desclines.actual"), std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
}

// --- building the list ----------------------------------------------------------------------

class SkuListFilterTest : public SkuListTest {
protected:
    void seed() override {
        // Comes first because the rows below fill columns that the server table gains here.
        prepareServer();
        const Date none;
        // The dates sit on and around March 2024: AB100 on its first day, AB%X on its last, ABX
        // and A_1 one day outside on either side.
        addMaster({"AB100", "D1", true, 5, false, false, false, Date(2024, 3, 1)});
        addMaster({"AB200", "D2", true, 0, true, false, true, Date(2024, 3, 10)});
        // Carries three traits at once: a percent sign in the SKU, negative stock and the NLA
        // flag. ABX and AB100 share its prefix AB, so an unescaped percent sign in a find would
        // bring them in as well.
        addMaster({"AB%X", "D1", true, -2, false, true, false, Date(2024, 3, 31)});
        addMaster({"ABX", "D1", true, 1, false, false, false, Date(2024, 2, 29)});
        addMaster({"A_1", "D3", true, 1, false, false, false, Date(2024, 4, 1)});
        // The C++ escape makes this the three characters B, backslash, 1.
        addMaster({"B\\1", "D3", true, 1, false, false, false, none});
        // The only inactive record. It has stock, a date inside March and a catalog item, so just
        // the active flag keeps it out.
        addMaster({"CD1", "D2", false, 3, false, false, false, Date(2024, 3, 15)});
        addMaster({"ZZ9", "D3", true, 7, false, false, false, none});
        addItem("AB100", "AB100", "Alias");
        // Two items of one SKU share the prefix CAT-AB; a plain join would list AB100 twice.
        addItem("CAT-AB1", "AB100", "One");
        addItem("CAT-AB2", "AB100", "Two");
        addItem("CAT-X", "AB200", "Other");
        addItem("XY%1", "ZZ9", "Percent");
        addItem("CAT-CD", "CD1", "Inactive one");
    }
};

struct FilterCase {
    const char* name;
    // Changes only what its case is about, on a state that was reset just before.
    std::function<void(SkuListState&)> set;
    Strings skus;
};

TEST_P(SkuListFilterTest, GetSkuDataListsEachStockRecordThatMeetsEveryCondition) {
    // Plain character order: the percent sign comes before the digits, and B before the
    // underscore, so AB%X precedes AB100 and ABX precedes A_1.
    const Strings allActive = {"AB%X", "AB100", "AB200", "ABX", "A_1", "B\\1", "ZZ9"};
    const std::vector<FilterCase> cases = {
        {"start values", [](SkuListState&) {}, allActive},
        {"inactive included",
         [](SkuListState& s) { s.showinactive = true; },
         {"AB%X", "AB100", "AB200", "ABX", "A_1", "B\\1", "CD1", "ZZ9"}},
        {"one department",
         [](SkuListState& s) {
             // Both settings go together: the all-departments view is switched off and a
             // department named. D1 holds AB100, AB%X and ABX.
             s.viewall = false;
             s.deptname = "D1";
         },
         {"AB%X", "AB100", "ABX"}},
        {"SKU prefix",
         [](SkuListState& s) { s.skufilter = "AB"; },
         {"AB%X", "AB100", "AB200", "ABX"}},
        {"SKU prefix trimmed", [](SkuListState& s) { s.skufilter = " AB1 "; }, {"AB100"}},
        {"percent literal", [](SkuListState& s) { s.skufilter = "AB%"; }, {"AB%X"}},
        {"underscore literal", [](SkuListState& s) { s.skufilter = "A_"; }, {"A_1"}},
        {"backslash literal", [](SkuListState& s) { s.skufilter = "B\\"; }, {"B\\1"}},
        {"catalog item, SKU once", [](SkuListState& s) { s.catskufilter = "CAT-AB"; }, {"AB100"}},
        {"catalog prefix, inactive left out",
         [](SkuListState& s) { s.catskufilter = "CAT"; },
         {"AB100", "AB200"}},
        {"catalog percent literal", [](SkuListState& s) { s.catskufilter = "XY%"; }, {"ZZ9"}},
        {"catalog underscore literal", [](SkuListState& s) { s.catskufilter = "XY_"; }, {}},
        {"without inventory, negatives too",
         [](SkuListState& s) { s.noinventoryonly = true; },
         {"AB%X", "AB200"}},
        {"only sets", [](SkuListState& s) { s.onlysets = SkuFlagFilter::Only; }, {"AB200"}},
        {"no sets",
         [](SkuListState& s) { s.onlysets = SkuFlagFilter::Without; },
         {"AB%X", "AB100", "ABX", "A_1", "B\\1", "ZZ9"}},
        {"only NLA", [](SkuListState& s) { s.nlafilter = SkuFlagFilter::Only; }, {"AB%X"}},
        {"no NLA",
         [](SkuListState& s) { s.nlafilter = SkuFlagFilter::Without; },
         {"AB100", "AB200", "ABX", "A_1", "B\\1", "ZZ9"}},
        {"only out of stock",
         [](SkuListState& s) { s.outofstockfilter = SkuFlagFilter::Only; },
         {"AB200"}},
        {"date range, both ends in",
         [](SkuListState& s) {
             // AB100 on March 1 and AB%X on March 31 are in, as is AB200 between them. ABX on
             // February 29 and A_1 on April 1 are out, and so are the undated B\1 and ZZ9.
             s.usedaterange = true;
             s.begdate = Date(2024, 3, 1);
             s.enddate = Date(2024, 3, 31);
         },
         {"AB%X", "AB100", "AB200"}},
        {"dates ignored without the range",
         [](SkuListState& s) {
             // With the range switched on, this single day would leave AB100 alone. The full list
             // shows that the dates are not read.
             s.begdate = Date(2024, 3, 1);
             s.enddate = Date(2024, 3, 1);
         },
         allActive},
        {"all at once",
         [](SkuListState& s) {
             // The conditions narrow each other: D1 and the prefix AB both leave AB100, AB%X and
             // ABX, and of these only AB%X, at -2, is without inventory.
             s.viewall = false;
             s.deptname = "D1";
             s.skufilter = "AB";
             s.noinventoryonly = true;
         },
         {"AB%X"}},
        {"nothing found", [](SkuListState& s) { s.skufilter = "NONE"; }, {}},
    };
    // The same expectations hold for every mode, so the server's answers and the data set's have
    // to agree down to the order.
    inEveryMode([&] {
        for (const FilterCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Without the reset, the conditions of one case would still apply in the next.
            state() = SkuListState{};
            c.set(state());
            // Zero is not a row count: it is expected for the case that finds nothing as well as
            // for the full list.
            EXPECT_EQ(inventory::GetSKUData(session()), 0);
            EXPECT_EQ(listed(), c.skus);
            EXPECT_EQ(lastWait(), inventory::kFilteringText);
        }
        // Each row carries its own line.
        state() = SkuListState{};
        (void)inventory::GetSKUData(session());
        platform::Table* list = inventory::skutempTable(session());
        ASSERT_NE(list, nullptr);
        for (list->goTop(); !list->eof(); list->skip()) {
            // Works the line out again from the row's own fields. Both sides are trimmed so that
            // padding of the stored field does not count.
            EXPECT_EQ(platform::rtrim(list->get("descline").text()),
                      platform::rtrim(inventory::skuDescLine(list->record())));
        }
    });
}

// --- the deletes ----------------------------------------------------------------------------

class SkuDeleteTest : public SkuListTest {
protected:
    void seed() override {
        prepareServer();
        const Date d(2024, 1, 1);
        // KIT1 is a set that no order mentions, so it may be deleted. PART1 and PART3 are
        // protected as its components.
        addMaster({"KIT1", "DK", true, 0, true, false, false, d});
        addMaster({"PART1", "DK", true, 4, false, false, false, d});
        // An inactive set, there to show that its component PART2 is protected all the same.
        addMaster({"OLDKIT", "DK", false, 0, true, false, false, d});
        addMaster({"PART2", "DK", true, 4, false, false, false, d});
        // SOLD1 was ordered through a catalog item with another name, ALIAS1 through the item
        // named like the SKU itself. A check that looked up only the SKU among the order lines
        // would miss the first.
        addMaster({"SOLD1", "DK", true, 4, false, false, false, d});
        addMaster({"ALIAS1", "DK", true, 4, false, false, false, d});
        addMaster({"FREE1", "DK", true, 4, false, false, false, d});
        // Has no catalog item, order line or set row, so that a missing stock record is the only
        // thing that can stop its delete.
        addMaster({"GONE1", "DK", true, 4, false, false, false, d});
        // DFREE holds two SKUs that may go, one of them a set. DPROT mixes PART3, a component of
        // KIT1, with FREE4, which nothing protects.
        addMaster({"FREE2", "DFREE", true, 1, false, false, false, d});
        addMaster({"FREE3", "DFREE", true, 1, true, false, false, d});
        addMaster({"PART3", "DPROT", true, 1, false, false, false, d});
        addMaster({"FREE4", "DPROT", true, 1, false, false, false, d});
        addItem("KIT1", "KIT1", "Kit");
        addItem("SOLD1-C", "SOLD1", "Sold");
        addItem("ALIAS1", "ALIAS1", "Alias sold");
        addItem("FREE1", "FREE1", "Free");
        addItem("FREE1-B", "FREE1", "Free b");
        addItem("FREE2", "FREE2", "Free two");
        addItem("FREE3-C", "FREE3", "Free three");
        addItem("FREE4", "FREE4", "Free four");
        addItem("KEEP", "PART1", "Kept");
        {
            // The data set's own rows are laid again for each mode.
            for (const char* table : {"bom", "items", "subdept"}) {
                // FREE3's set row, for one, outlives the single-SKU test. If it were left in
                // place, the next pass would count two where the test expects one.
                data().connection().exec("DELETE FROM " +
                                         data().qualified(std::string(table) + "__all"));
            }
            addDataSetRow(
                "bom",
                {{"parentsku", Value("KIT1")}, {"compsku", Value("PART1")}, {"qty", Value(1)}});
            addDataSetRow(
                "bom",
                {{"parentsku", Value("OLDKIT")}, {"compsku", Value("PART2")}, {"qty", Value(2)}});
            addDataSetRow(
                "bom",
                {{"parentsku", Value("FREE3")}, {"compsku", Value("PART1")}, {"qty", Value(1)}});
            addDataSetRow(
                "bom",
                {{"parentsku", Value("KIT1")}, {"compsku", Value("PART3")}, {"qty", Value(1)}});
            addDataSetRow("items", {{"item", Value("SOLD1-C")}, {"ordernum", Value(1)}});
            addDataSetRow("items", {{"item", Value("ALIAS1")}, {"ordernum", Value(2)}});
            for (const auto& [code, desc] :
                 std::vector<std::pair<const char*, const char*>>{{"ALL01", "All of them"},
                                                                  {"DFREE", "Free ones"},
                                                                  {"DNONE", "Nothing here"},
                                                                  {"DPROT", "Protected"}}) {
                addDataSetRow("subdept", {{"dept", Value(code)}, {"dept_desc", Value(desc)}});
            }
        }
    }
    int64_t dataSetCount(const std::string& table, const std::string& field,
                         const std::string& value) {
        // Opens the table afresh and scans it, so the count is of stored rows and owes nothing to
        // the session's work areas. Values must match whole, trailing blanks aside.
        auto t = data().open(*m_registry.find(table), table);
        int64_t n = 0;
        for (t->goTop(); !t->eof(); t->skip()) {
            n += platform::rtrim(t->get(field).text()) == value ? 1 : 0;
        }
        return n;
    }
    size_t stockCount(const std::string& sku) {
        // Counts where the mode keeps its stock records, which in SQL mode is the server and not
        // the session's local copy.
        return storedRows("skumast", "sku", Value(sku), {"sku"}).size();
    }
    size_t itemCount(const std::string& sku) {
        // Matches on the owning SKU, not the item name, so FREE1 counts two: FREE1 and FREE1-B.
        return storedRows("skus", "sku", Value(sku), {"item"}).size();
    }
    /// The list of every SKU, its screen and the highlight on `sku`.
    std::unique_ptr<inventory::SkuList> listOn(const std::string& sku) {
        state() = SkuListState{};
        // Inactive records are included, so that any seeded SKU can be found for the highlight.
        state().showinactive = true;
        (void)inventory::GetSKUData(session());
        auto list = std::make_unique<inventory::SkuList>(session());
        // The position in the work table serves as the line number on the screen, as both follow
        // the same order.
        for (size_t i = 0; i < listed().size(); ++i) {
            if (listed()[i] == sku) {
                list->select(i);
            }
        }
        // Catches a SKU that is not on the list. Otherwise the delete that follows would hit
        // whichever line is highlighted.
        EXPECT_EQ(list->selectedSku(), sku);
        return list;
    }
};

struct DeleteCase {
    const char* name;
    const char* sku;
    int answer;           // -1: no question asked; 0 No; 1 Yes
    const char* message;  // "" for none
    // Also the value that deleteSku() has to return.
    bool deleted;
};

TEST_P(SkuDeleteTest, DeleteSkuRefusesProtectedSkusAndRemovesTheRestWhole) {
    // The order matters, since the cases of a pass share one seed: FREE1 is refused with No before
    // it is deleted with Yes, and KIT1 goes last, after its component PART1 has been tried.
    const std::vector<DeleteCase> cases = {
        {"component of a set", "PART1", -1, inventory::kComponentOfSetText.data(), false},
        {"component of an inactive set", "PART2", -1, inventory::kComponentOfSetText.data(), false},
        {"catalog item ordered", "SOLD1", -1, inventory::kSkuOrderedText.data(), false},
        {"alias item ordered", "ALIAS1", -1, inventory::kSkuOrderedText.data(), false},
        {"answered No", "FREE1", 0, "", false},
        {"stock record gone meanwhile", "GONE1", 1, inventory::kSkuNotInMasterText.data(), false},
        {"free SKU", "FREE1", 1, "", true},
        {"set never ordered", "KIT1", 1, "", true},
    };
    inEveryMode([&] {
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Built anew for each case, so that it reflects what earlier cases removed.
            auto list = listOn(c.sku);
            const size_t before = stockCount(c.sku);
            const size_t itemsBefore = itemCount(c.sku);
            const int64_t bomBefore = dataSetCount("bom", "parentsku", c.sku);
            // Deleted only after the list was built, so the line is still there to act on. The
            // question is asked and answered Yes, and then the record turns out to be missing.
            if (std::string(c.sku) == "GONE1") {
                deleteRows("skumast", "sku", Value("GONE1"));
                // Brings the session's copy in line with the server, which otherwise would still
                // hold GONE1.
                if (sqlMode()) {
                    ASSERT_TRUE(inventory::RequeryRemoteCursor(session(), {Value("SKUMAST")}));
                }
            }
            // Nothing is queued for -1: a protected SKU has to be refused before any question
            // comes up.
            if (c.answer >= 0) {
                ui().expectYesNo(std::string(inventory::kDeleteSkuQuestion), c.answer == 1);
            }
            // Messages pile up over the cases, so the count beforehand shows whether this delete
            // added exactly one or none.
            const size_t messages = ui().messages(platform::MessageKind::Message).size();
            EXPECT_EQ(list->deleteSku(), c.deleted);
            const Strings shown = ui().messages(platform::MessageKind::Message);
            if (*c.message != '\0') {
                ASSERT_EQ(shown.size(), messages + 1);
                EXPECT_EQ(shown.back(), c.message);
            } else {
                EXPECT_EQ(shown.size(), messages);
            }
            const Strings now = listed();
            const bool stillListed = std::find(now.begin(), now.end(), c.sku) != now.end();
            // Holds for GONE1 too: its line stays on the list although the stock record is gone,
            // because the delete did not go through.
            EXPECT_EQ(stillListed, !c.deleted);
            if (c.deleted) {
                EXPECT_EQ(stockCount(c.sku), 0U);
                EXPECT_EQ(itemCount(c.sku), 0U);
                // The rows that made the SKU a set go with it; rows naming it as a component would
                // have blocked the delete.
                EXPECT_EQ(dataSetCount("bom", "parentsku", c.sku), 0);
                if (sqlMode()) {
                    // The local copies follow the server.
                    platform::Table* copy = session().area("skumast");
                    ASSERT_NE(copy, nullptr);
                    for (copy->goTop(); !copy->eof(); copy->skip()) {
                        EXPECT_NE(platform::rtrim(copy->get("sku").text()), c.sku);
                    }
                }
            } else if (std::string(c.sku) != "GONE1") {
                EXPECT_EQ(stockCount(c.sku), before);
                EXPECT_EQ(itemCount(c.sku), itemsBefore);
                EXPECT_EQ(dataSetCount("bom", "parentsku", c.sku), bomBefore);
            }
        }
        // The set's components keep their stock records and their other sets.
        EXPECT_EQ(stockCount("PART1"), 1U);
        EXPECT_EQ(itemCount("PART1"), 1U);
        EXPECT_EQ(dataSetCount("bom", "parentsku", "FREE3"), 1);
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
    });
}

TEST_P(SkuDeleteTest, AServerThatRefusesTheDeleteLeavesEveryTableAsItWas) {
    enterMode(ItemStorage::SqliteServer);
    // The list has to be built while the server still has the table that is dropped next.
    auto list = listOn("KIT1");
    std::string error;
    // The catalog items go first; the stock records' table then fails the delete.
    ASSERT_TRUE(m_server->execute("DROP TABLE SKUMAST", {}, error)) << error;
    ui().expectYesNo(std::string(inventory::kDeleteSkuQuestion), true);
    EXPECT_FALSE(list->deleteSku());
    // rfind with position 0 tests for a prefix only; the text after the fixed opening is not
    // pinned.
    EXPECT_EQ(ui().lastMessage().rfind("The changes could not be sent to the server.", 0), 0U)
        << ui().lastMessage();
    EXPECT_EQ(itemCount("KIT1"), 1U) << "the server's catalog rows are back";
    // Two rows, for PART1 and PART3. Had they gone while the stock record stayed, KIT1 would be a
    // set without components.
    EXPECT_EQ(dataSetCount("bom", "parentsku", "KIT1"), 2) << "the set's rows stay with it";
    const Strings now = listed();
    EXPECT_NE(std::find(now.begin(), now.end(), "KIT1"), now.end());
    platform::Table* copy = session().area("skumast");
    ASSERT_NE(copy, nullptr);
    bool kept = false;
    for (copy->goTop(); !copy->eof(); copy->skip()) {
        kept = kept || platform::rtrim(copy->get("sku").text()) == "KIT1";
    }
    EXPECT_TRUE(kept) << "the local copy keeps the SKU";
}

TEST_P(SkuDeleteTest, TheDepartmentDeleteHoldsEachSkuToTheSkuRules) {
    // Turns a department code into the row number that chooseDepartment() expects; column 1 of the
    // array holds the code. An unknown code selects nothing and fails the assert at the end, which
    // leaves only the lambda.
    auto chooseDept = [&](inventory::SkusFilt& filter, const std::string& code) {
        const auto& rows = session().arrays.ardepts;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (platform::rtrim(rows[i][1].text()) == code) {
                filter.chooseDepartment(i);
            }
        }
        ASSERT_EQ(filter.state().deptname, code);
    };
    inEveryMode([&] {
        // Repeated in each mode, before the form is built, because the form takes its departments
        // and start values from the session.
        core::OPENTABLE(session(), "subdept", session().dataSet.datadir);
        inventory::LoadDeptArr(session());
        inventory::resetSkuListState(session());
        inventory::SkusFilt filter(session());
        filter.setViewAll(false);
        auto lastMessage = [&] { return ui().lastMessage(); };

        // Refused outright: no answer is queued, so no question may come up.
        chooseDept(filter, "ALL01");
        EXPECT_FALSE(filter.deleteDepartment());
        EXPECT_EQ(lastMessage(), inventory::kDeleteAllDepartmentsText);

        // A protected SKU keeps the department and every SKU of it.
        chooseDept(filter, "DPROT");
        // One answer is enough, since the protected SKU is found before the second question. The
        // message counts 1, for PART3, and FREE4 must stay although it could be deleted by itself.
        ui().expectYesNo(std::string(inventory::kDeleteDepartmentQuestion), true);
        EXPECT_FALSE(filter.deleteDepartment());
        EXPECT_EQ(lastMessage(), std::string(inventory::kDepartmentNotDeletedText) + "  1" +
                                     std::string(inventory::kDepartmentProtectedText));
        EXPECT_EQ(stockCount("FREE4"), 1U);
        EXPECT_EQ(dataSetCount("subdept", "dept", "DPROT"), 1);

        // No to the second question keeps both.
        chooseDept(filter, "DFREE");
        // The answers are used in the order queued: first the department, then its SKUs. The 2
        // stands for FREE2 and FREE3, and its leading blanks are part of the expected text.
        ui().expectYesNo(std::string(inventory::kDeleteDepartmentQuestion), true);
        ui().expectYesNo("         2" + std::string(inventory::kDepartmentSkusQuestion), false);
        EXPECT_FALSE(filter.deleteDepartment());
        EXPECT_EQ(lastMessage(), inventory::kDepartmentNotDeletedText);
        EXPECT_EQ(stockCount("FREE2"), 1U);

        // Yes to both: the department, its SKUs, their catalog items and set rows.
        chooseDept(filter, "DFREE");
        // The same two questions come again, which shows that the No before left the department
        // and its SKU count unchanged.
        ui().expectYesNo(std::string(inventory::kDeleteDepartmentQuestion), true);
        ui().expectYesNo("         2" + std::string(inventory::kDepartmentSkusQuestion), true);
        EXPECT_TRUE(filter.deleteDepartment());
        EXPECT_EQ(dataSetCount("subdept", "dept", "DFREE"), 0);
        for (const char* sku : {"FREE2", "FREE3"}) {
            EXPECT_EQ(stockCount(sku), 0U) << sku;
            EXPECT_EQ(itemCount(sku), 0U) << sku;
        }
        EXPECT_EQ(dataSetCount("bom", "parentsku", "FREE3"), 0);
        // PART1 was a component of the deleted FREE3, and a set does not take its components
        // along.
        EXPECT_EQ(stockCount("PART1"), 1U);
        // With the chosen department gone, the highlight falls back to the first row.
        EXPECT_EQ(filter.departmentRow(), 0U);

        // A department without SKUs asks once.
        chooseDept(filter, "DNONE");
        ui().expectYesNo(std::string(inventory::kDeleteDepartmentQuestion), true);
        EXPECT_TRUE(filter.deleteDepartment());
        EXPECT_EQ(dataSetCount("subdept", "dept", "DNONE"), 0);
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
    });
}

TEST_P(SkuDeleteTest, DeletingTheNoneRowDeletesNothing) {
    (void)session();
    // Emptied before the table is opened and loaded, so that LoadDeptArr finds no department and
    // offers the single row None.
    data().connection().exec("DELETE FROM " + data().qualified("subdept__all"));
    core::OPENTABLE(session(), "subdept", session().dataSet.datadir);
    inventory::LoadDeptArr(session());
    inventory::resetSkuListState(session());
    inventory::SkusFilt filter(session());
    filter.setViewAll(false);
    EXPECT_EQ(filter.departmentNames(), Strings{"None"});
    // The question is asked even for the None row; only after the Yes does the delete end in the
    // error message.
    ui().expectYesNo(std::string(inventory::kDeleteDepartmentQuestion), true);
    EXPECT_FALSE(filter.deleteDepartment());
    EXPECT_EQ(ui().lastMessage(), inventory::kDepartmentDeleteErrorText);
    // A row that stands for no department must not be taken for one whose SKUs can go.
    EXPECT_EQ(stockCount("KIT1"), 1U);
}

// Each fixture is a suite of its own to GoogleTest. The derived ones do not inherit the
// instantiation of SkuListTest, nor do they run its tests again.
QUORVANE_INSTANTIATE_ENGINES(SkuListTest);
QUORVANE_INSTANTIATE_ENGINES(SkuListFilterTest);
QUORVANE_INSTANTIATE_ENGINES(SkuDeleteTest);

}  // namespace
}  // namespace quorvane::testing

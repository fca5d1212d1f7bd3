/*
 * Runs the catalog item screen, CatalogSkuMaintenance, against a test database and compares what
 * it shows with what ends up stored. A test writes its rows first, then calls beginOn to start a
 * session that names the catalog, and then builds the screen, which loads that catalog's rows into
 * the work table kCskuTemp. Grid edits and price changes stay in that work table until SaveRecs or
 * closeScreen writes them to catgskus, while a delete reaches catgskus at once. Answers to yes/no
 * questions are queued before the button is pressed, and print requests land in a recording report
 * service.
 */
#include "marketing/catalog_skus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "marketing/report_layouts.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::marketing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Value;

Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// One stored catalog item as a test writes it.
struct StoredItem {
    // Tests fill this by position, so the field order matters: {1, "AB1", "", "0", "2.5", "2.5"}
    // is catalog, item, root, price, width, height. Trailing fields left out fall back to "0".
    int64_t catnum;
    std::string item;
    // Empty for a plain item. Where the tests store a size/color group as one row, it repeats the
    // item code, as in {1, "GRP", "GRP"}.
    std::string root;  // sc_rootsku
    // The decimals are kept as text and parsed by dec, so 12.345 or 999.99 reaches the test
    // exactly, without binary rounding.
    const char* price = "0";
    const char* width = "0";
    const char* height = "0";
    const char* demand = "0";
};

class CatalogSkusTest : public testing::DataSetScreenTest {
protected:
    // The report service handed over here is the same object reports() returns, which is how a
    // test sees what a screen asked to print.
    void readySession(core::Session& s) override {
        s.setMemvar("itemvalue", Value(false));
        registerMarketingModules(s.modules);
        s.context().setReports(&m_rig->reports);
    }

    void addCatalog(int64_t catnum, const std::string& title) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)}, {"cattitle", Value(title)}, {"active", Value(true)}});
    }
    // ad_area is deliberately not written. A non-zero area in stored() therefore comes from a save
    // by the screen: a row added as 2 by 3 reads back 6.00 after closeScreen.
    void addStored(const StoredItem& row) {
        appendRow(data(), "catgskus",
                  {{"catnum", Value(row.catnum)},
                   {"item", Value(row.item)},
                   {"sc_rootsku", Value(row.root)},
                   {"cat_price", Value(dec(row.price))},
                   {"ad_width", Value(dec(row.width))},
                   {"ad_height", Value(dec(row.height))},
                   {"q_demand", Value(dec(row.demand))}});
    }
    /// An item, its stock record (unless `sku` is empty) with its price and counts.
    void addItem(const std::string& item, const std::string& sku, const std::string& desc,
                 const char* unlist = "0", int64_t onhand = 0, int64_t reserved = 0,
                 const std::string& root = {}) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(sku)}, {"desc", Value(desc)}});
        // An empty sku leaves the item without a stock record, the case in which a price update
        // finds nothing to copy.
        if (!sku.empty()) {
            addStock(sku, unlist, onhand, reserved, root);
        }
    }
    // A non-empty root makes the record a child of that group, which is what the counts report
    // adds up.
    void addStock(const std::string& sku, const char* unlist, int64_t onhand, int64_t reserved,
                  const std::string& root = {}) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"unlist", Value(dec(unlist))},
                   {"onhand", Value(onhand)},
                   {"reserved", Value(reserved)},
                   {"sc_rootsku", Value(root)}});
    }
    void addGroup(const std::string& root, const std::string& desc, const char* unitlst) {
        appendRow(data(), "size_color_groups",
                  {{"sc_rootsku", Value(root)},
                   {"sc_rootdsc", Value(desc)},
                   {"sc_unitlst", Value(dec(unitlst))}});
    }

    /// A session whose catalog screens' working copy is catalog `catnum`.
    core::Session& beginOn(int64_t catnum, const std::string& title = "SPRING BOOK") {
        // The catalog record is built from the table definition and not read from the stored row,
        // so it need not agree with addCatalog. beginOn(8) still has the title SPRING BOOK even
        // when catalog 8 was added as EMPTY BOOK.
        core::Session& s = begin();
        platform::Record copy(s.store().registry().get("catalogs"));
        copy.set("catnum", Value(catnum));
        copy.set("cattitle", Value(title));
        // The screen's constructor receives nothing but the session, so the catalog must be in
        // place here before a screen is built.
        catalogScreens(s).catalog = std::move(copy);
        return s;
    }

    /// The live stored rows of a catalog as "item|price|width|height|area|demand", in item
    /// order.
    std::vector<std::string> stored(int64_t catnum) {
        // Each call opens the table anew through the fixture's own database handle, so it sees
        // what was really stored and not the screen's work table.
        auto table = data().open(*m_registry.find("catgskus"), "read");
        EXPECT_TRUE(table->setOrder("catnumitem"));
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            // Rows of other catalogs are skipped and the scan goes on to the end, so the result
            // does not depend on where a catalog starts in the order.
            if (table->get("catnum").integer() != catnum) {
                continue;
            }
            out.push_back(platform::rtrim(table->get("item").text()) + "|" +
                          platform::decimalOf(table->get("cat_price")).toString(2) + "|" +
                          platform::decimalOf(table->get("ad_width")).toString(2) + "|" +
                          platform::decimalOf(table->get("ad_height")).toString(2) + "|" +
                          platform::decimalOf(table->get("ad_area")).toString(2) + "|" +
                          platform::decimalOf(table->get("q_demand")).toString(0));
        }
        return out;
    }

    /// The shown rows of the screen as "item|desc|area text|price".
    static std::vector<std::string> shown(const CatalogSkuMaintenance& screen) {
        // The same grid columns are used by number throughout the tests: 0 item, 1 description, 3
        // width, 4 height, 5 the computed area and 10 the price.
        std::vector<std::string> out;
        for (size_t row = 0; row < screen.rowCount(); ++row) {
            out.push_back(screen.cellText(row, 0) + "|" + screen.cellText(row, 1) + "|" +
                          screen.cellText(row, 5) + "|" + screen.cellText(row, 10));
        }
        return out;
    }

    // Row numbers refer to the filtered list, so they have to be looked up again after a filter
    // changes.
    static size_t shownRow(const CatalogSkuMaintenance& screen, const std::string& item) {
        const std::vector<std::string> items = screen.shownItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == item) {
                return i;
            }
        }
        // ADD_FAILURE does not stop the test. The size returned next is one past the last row, and
        // setCell refuses such a row, so a following ASSERT_TRUE ends the test.
        ADD_FAILURE() << item << " is not shown";
        return items.size();
    }

    platform::RecordingReportService& reports() { return m_rig->reports; }

    /// The full `catgskus` table (deleted rows too), for an outside party's SQL.
    std::string allRows() {
        // The plain physical name is a view that leaves out rows marked _deleted; the "__all" name
        // is the table behind it. SQL sent here bypasses the screen's session, which is how the
        // tests imitate another user.
        return data().qualified(data().physicalName(*m_registry.find("catgskus")) + "__all");
    }
};

TEST_P(CatalogSkusTest, TheAreaTextAndTheFilterFollowTheirPictures) {
    struct AreaCase {
        const char* height;
        const char* width;
        const char* area;
        const char* text;
    };
    // The text is six characters wide: 6.25 gets two leading blanks and 999.82 just fits. 1000.00
    // needs seven, so the text turns to stars while the decimal itself keeps its value. adArea
    // takes height before width, the reverse of StoredItem.
    for (const AreaCase& c : std::vector<AreaCase>{
             {"2.5", "2.5", "6.25", "  6.25"},
             {"0", "7", "0.00", "  0.00"},
             {"1.33", "1.33", "1.77", "  1.77"},  // 1.7689 rounded to cents
             {"31.62", "31.62", "999.82", "999.82"},
             {"40", "25", "1000.00", "***.**"},  // the picture holds no more
         }) {
        SCOPED_TRACE(c.text);
        const Decimal area = adArea(dec(c.height), dec(c.width));
        EXPECT_EQ(area.toString(2), c.area);
        EXPECT_EQ(adAreaText(area), c.text);
    }
    struct FilterCase {
        const char* item;
        const char* filter;
        bool passes;
    };
    // The filter is trimmed and then compared as a case-sensitive prefix. An item shorter than the
    // filter fails, and a filter that is blank after trimming lets everything through.
    for (const FilterCase& c : std::vector<FilterCase>{
             {"AB", "AB", true},
             {"AB1", "AB", true},
             {"ABC", "AB", true},
             {"XAB", "AB", false},
             {"AB1", "  AB  ", true},
             {"A", "AB", false},
             {"ab1", "AB", false},
             {"XAB", "   ", true},
             {"XAB", "", true},
         }) {
        SCOPED_TRACE(std::string(c.item) + " / '" + c.filter + "'");
        EXPECT_EQ(itemPassesFilter(c.item, c.filter), c.passes);
    }
}

TEST_P(CatalogSkusTest, OpeningCopiesTheCatalogsRowsWithTheirDescriptionsAndAreas) {
    addCatalog(1, "SPRING BOOK");
    addCatalog(2, "FALL BOOK");
    addItem("AB1", "S-AB1", "FIRST ITEM");
    addGroup("GRP", "THE GROUP", "0");
    // The area 6.25 expected below is worked out on opening from 2.5 by 2.5, since no area was
    // stored.
    addStored({1, "AB1", "", "0", "2.5", "2.5"});
    addStored({1, "GONE", ""});
    // With a root set, the description comes from size_color_groups and not from skus. NOGRP has a
    // root but no group record and so gets the "not found" text.
    addStored({1, "GRP", "GRP"});
    addStored({1, "NOGRP", "NOGRP"});
    // Belongs to catalog 2, so it must be missing from both the shown rows and the work table
    // count of 4.
    addStored({2, "OTHER", ""});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    EXPECT_EQ(screen.catalogTitle(), "SPRING BOOK");
    EXPECT_EQ(screen.filterText(), "");
    EXPECT_EQ(screen.current(), 0);
    EXPECT_EQ(shown(screen), (std::vector<std::string>{
                                 "AB1|FIRST ITEM|  6.25|0.00",
                                 "GONE|Description not found|  0.00|0.00",
                                 "GRP|THE GROUP|  0.00|0.00",
                                 "NOGRP|Description not found|  0.00|0.00",
                             }));
    platform::Table* work = s.area(kCskuTemp);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->count(), 4);
    // Find_Descriptions serves any work table of the shape, and says when there is none.
    work->goTop();
    // Puts a wrong text in place so the check proves that Find_Descriptions overwrites a filled
    // description, not just an empty one.
    work->replace("desc", Value("TYPED OVER"));
    EXPECT_EQ(Find_Descriptions(s, kCskuTemp), 0);
    // Reads the current row without repositioning, so it also relies on the call leaving the table
    // on the first row, AB1.
    EXPECT_EQ(platform::rtrim(work->get("desc").text()), "FIRST ITEM");
    EXPECT_EQ(Find_Descriptions(s, "nosuchtable"), -1);
    finish();
}

TEST_P(CatalogSkusTest, PricesChangeOnTheShownRowsOnlyAndHiddenEditsAreStored) {
    addCatalog(1, "SPRING BOOK");
    // The list price 12.50 goes to AB1 because its catalog price is zero. AB2 already has 7.00 and
    // must keep it although its stock record says 99.00.
    addItem("AB1", "S-AB1", "FIRST", "12.50");
    addItem("AB2", "S-AB2", "PRICED", "99.00");
    addItem("ABNOSTK", "", "NO STOCK RECORD");
    addItem("XAB", "S-XAB", "HIDDEN", "5.00");
    // A group row takes its price from the group's sc_unitlst, here 30.00, as it has no stock
    // record of its own.
    addGroup("ABG", "GROUP", "30.00");
    addStored({1, "AB1", ""});
    addStored({1, "AB2", "", "7.00"});
    addStored({1, "ABG", "ABG"});
    addStored({1, "ABMISS", ""});
    addStored({1, "ABNOSTK", ""});
    addStored({1, "ABNOGRP", "ABNOGRP"});
    // Would take 5.00 from its stock record if the update reached hidden rows. Its price staying
    // 0.00 in the stored result shows that the filter limits the update.
    addStored({1, "XAB", "", "0", "1", "1"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    // An edit made before the filter hides the row.
    ASSERT_TRUE(screen.setCell(shownRow(screen, "XAB"), 3, "4.5"));
    // The area follows the edit at once: 4.5 wide by 1 high gives 4.50.
    EXPECT_EQ(screen.cellText(shownRow(screen, "XAB"), 5), "  4.50");
    screen.setFilter(" AB ");
    EXPECT_EQ(screen.shownItems(),
              (std::vector<std::string>{"AB1", "AB2", "ABG", "ABMISS", "ABNOGRP", "ABNOSTK"}));

    ui().expectYesNo(std::string(kUpdatePricesQuestion), false);
    screen.updatePrices();
    EXPECT_EQ(screen.cellText(0, 10), "0.00") << "No changes nothing";
    ui().expectYesNo(std::string(kUpdatePricesQuestion), true);
    screen.updatePrices();
    std::vector<std::string> prices;
    for (size_t row = 0; row < screen.rowCount(); ++row) {
        prices.push_back(screen.cellText(row, 0) + "=" + screen.cellText(row, 10));
    }
    // The last three rows lack an item, a group or a stock record respectively, and stay at zero
    // without stopping the update.
    EXPECT_EQ(prices, (std::vector<std::string>{"AB1=12.50", "AB2=7.00", "ABG=30.00", "ABMISS=0.00",
                                                "ABNOGRP=0.00", "ABNOSTK=0.00"}));

    // Narrowing to AB1 makes the clear hit a single row: its 12.50 returns to 0.00 while ABG keeps
    // its 30.00.
    screen.setFilter("AB1");
    ui().expectYesNo(std::string(kClearPricesQuestion), true);
    screen.clearPrices();
    screen.setFilter("");
    screen.closeScreen();
    EXPECT_TRUE(screen.closed());
    // XAB keeps the width 4.50 typed before it was filtered out, so filtering hides rows without
    // dropping their edits.
    EXPECT_EQ(stored(1), (std::vector<std::string>{
                             "AB1|0.00|0.00|0.00|0.00|0",
                             "AB2|7.00|0.00|0.00|0.00|0",
                             "ABG|30.00|0.00|0.00|0.00|0",
                             "ABMISS|0.00|0.00|0.00|0.00|0",
                             "ABNOGRP|0.00|0.00|0.00|0.00|0",
                             "ABNOSTK|0.00|0.00|0.00|0.00|0",
                             "XAB|0.00|4.50|1.00|4.50|0",
                         }));
    const platform::ShownEntry notice{platform::ShownKind::Wait, "Saving Changes..."};
    // The notice must have been shown during the save, and the next check makes sure it was taken
    // down again afterwards.
    EXPECT_NE(std::find(ui().shown().begin(), ui().shown().end(), notice), ui().shown().end());
    EXPECT_EQ(ui().currentWait(), std::nullopt);
    finish();
}

TEST_P(CatalogSkusTest, TheGridRefusesEntriesThatDoNotSuitTheirColumns) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00", "1", "1"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    struct Case {
        size_t column;
        std::string typed;
        bool taken;
        std::string shows;
    };
    const std::string fifty(50, 'P');
    // The cases run in order on one screen and build on each other. A refused entry shows the
    // value the last accepted one left, so "1000" and "wide" both leave 999.99 in place.
    for (const Case& c : std::vector<Case>{
             {3, "12.345", true, "12.35"},
             {3, "999.99", true, "999.99"},
             {3, "1000", false, "999.99"},  // N(6,2)
             {3, "wide", false, "999.99"},
             {3, "", true, "0.00"},
             {10, "123456789.99", true, "123456789.99"},
             {10, "1234567890.00", false, "123456789.99"},
             {6, fifty, true, fifty},
             {6, fifty + "X", false, fifty},
             {0, "NEWITEM", false, "AB1"},  // the SKU is not edited
             {5, "1.00", false, "  0.00"},  // nor the area
         }) {
        SCOPED_TRACE(std::to_string(c.column) + " '" + c.typed + "'");
        EXPECT_EQ(screen.setCell(0, c.column, c.typed), c.taken);
        EXPECT_EQ(screen.cellText(0, c.column), c.shows);
    }
    // The list has one row, so row 1 is past its end and is refused without an error.
    EXPECT_FALSE(screen.setCell(1, 3, "1"));
    finish();
}

TEST_P(CatalogSkusTest, DeleteRemovesTheItemFromThisCatalogOnly) {
    addCatalog(1, "SPRING BOOK");
    addCatalog(2, "FALL BOOK");
    addStored({1, "AB1", "", "1.00"});
    addStored({1, "AB2", "", "2.00"});
    // The same item code in a second catalog: a delete that matched on the item alone would remove
    // this row too.
    addStored({2, "AB1", "", "3.00"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    EXPECT_TRUE(screen.deleteEnabled());
    ui().expectYesNo(std::string(kDeleteSkuQuestion), false);
    // No row was chosen, so the delete applies to the first one, where the screen starts.
    screen.deleteSku();
    EXPECT_EQ(screen.shownItems(), (std::vector<std::string>{"AB1", "AB2"}));
    ui().expectYesNo(std::string(kDeleteSkuQuestion), true);
    screen.deleteSku();
    EXPECT_EQ(screen.shownItems(), (std::vector<std::string>{"AB2"}));
    EXPECT_EQ(s.area(kCskuTemp)->count(), 1);
    // The screen is still open here, so the delete has already reached the store without waiting
    // for a save.
    EXPECT_EQ(stored(1), (std::vector<std::string>{"AB2|2.00|0.00|0.00|0.00|0"}));
    EXPECT_EQ(stored(2), (std::vector<std::string>{"AB1|3.00|0.00|0.00|0.00|0"}));
    // The row is marked, not removed: the add-SKUs screen can recall it.
    const std::string all = allRows();
    // The query goes to the table behind the view because marked rows do not show up through
    // stored().
    auto count = data().connection().prepare("SELECT COUNT(*) FROM " + all + " WHERE _deleted");
    ASSERT_TRUE(count->step());
    EXPECT_EQ(count->column(0, platform::ValueKind::Integer).integer(), 1);
    // With a filter that shows nothing there is no highlighted row to delete.
    screen.setFilter("ZZ");
    EXPECT_FALSE(screen.deleteEnabled());
    // No answer is queued because the button has to return before its question when no row is
    // highlighted.
    screen.deleteSku();
    screen.closeScreen();
    // A save adds back rows it cannot find in the store, so the deleted item must have left the
    // work table too. AB2, hidden by the "ZZ" filter during the close, is still kept.
    EXPECT_EQ(stored(1), (std::vector<std::string>{"AB2|2.00|0.00|0.00|0.00|0"}))
        << "a deleted row is not stored back";
    finish();
}

TEST_P(CatalogSkusTest, UpdateCountsReloadsTheStoredRowsAndLosesTheWidthEntry) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00", "2", "3"});
    core::Session& s = beginOn(1);
    std::vector<std::string> runs;
    // Takes the place of the counting module. It records "0:1", meaning no arguments and catalog
    // 1: the module learns the catalog from the session and not from its caller.
    s.modules.add("UpCatCnt", [&](core::Session& session, const std::vector<Value>& arguments) {
        runs.push_back(std::to_string(arguments.size()) + ":" +
                       std::to_string(catalogScreens(session).catalog->get("catnum").integer()));
        data().connection().exec("UPDATE " + allRows() + " SET q_demand = 5");
    });
    CatalogSkuMaintenance screen(s);
    screen.setFilter("AB");
    ASSERT_TRUE(screen.setCell(0, 3, "9"));
    // The typed width gives 9 by 3, so 27.00. After the reload the stored width 2 is back and the
    // area is 6.00 again.
    EXPECT_EQ(screen.cellText(0, 5), " 27.00");
    screen.updateCounts();
    EXPECT_EQ(runs, (std::vector<std::string>{"0:1"}));
    EXPECT_EQ(screen.filterText(), "AB") << "the filter stays in force";
    EXPECT_EQ(screen.cellText(0, 3), "2.00");
    EXPECT_EQ(screen.cellText(0, 5), "  6.00");
    EXPECT_EQ(platform::decimalOf(screen.row(0).get("q_demand")).toString(0), "5");
    // The work table used for the reload must be closed again once the counts are in.
    EXPECT_EQ(s.area(kCtsFoo), nullptr);
    screen.closeScreen();
    EXPECT_EQ(stored(1), (std::vector<std::string>{"AB1|1.00|2.00|3.00|6.00|5"}));
    finish();
}

TEST_P(CatalogSkusTest, ACounterPostedWhileTheScreenIsOpenSurvivesTheSave) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00", "0", "0", "10"});
    addStored({1, "AB2", "", "2.00", "1", "1", "20"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    // Only AB1 is edited, yet the save also rewrites AB2 with the price the screen loaded.
    ASSERT_TRUE(screen.setCell(0, 10, "4.25"));
    // An order save of another session posts to the rows meanwhile, and another user
    // prices the second row, which this screen holds at its old price.
    data().connection().exec("UPDATE " + allRows() +
                             " SET q_demand = q_demand + 3, s_demand = s_demand + 12.75");
    data().connection().exec("UPDATE " + allRows() + " SET cat_price = 8 WHERE item = 'AB2'");
    EXPECT_TRUE(screen.SaveRecs());
    // The counters stay as posted; the screen's columns are its own (the later save wins).
    EXPECT_EQ(stored(1), (std::vector<std::string>{"AB1|4.25|0.00|0.00|0.00|13",
                                                   "AB2|2.00|1.00|1.00|1.00|23"}));
    EXPECT_EQ(platform::decimalOf(firstRowValue(data(), "catgskus", "s_demand")).toString(2),
              "12.75");
    finish();
}

TEST_P(CatalogSkusTest, SaveRecsWritesEveryRowInOneTransactionOrNothing) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00"});
    addStored({1, "AB2", "", "2.00", "0", "0", "4"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    ASSERT_TRUE(screen.setCell(0, 10, "11.00"));
    ASSERT_TRUE(screen.setCell(1, 10, "22.00"));
    ASSERT_TRUE(screen.setCell(1, 3, "2"));
    ASSERT_TRUE(screen.setCell(1, 4, "1.5"));

    // Another workstation holds the second row: nothing is written, the screen stays open.
    testing::SessionRig& other = newDataSetSession();
    std::unique_ptr<platform::Table> held =
        core::openDataSetApart(*other.session, "catgskus", "_hold", "catnumitem");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->seek(Value(catalogItemKey(1, "AB2")), platform::SeekMode::Exact));
    // The lock is on the second row so that a row-by-row save could already have written the
    // first. AB1 still reading 1.00 below shows that nothing of a failed save remains.
    ASSERT_TRUE(held->lock());
    screen.closeScreen();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(ui().lastMessage(), std::string(kCatalogSkusBusyText));
    EXPECT_EQ(stored(1),
              (std::vector<std::string>{"AB1|1.00|0.00|0.00|0.00|0", "AB2|2.00|0.00|0.00|0.00|4"}));
    // The same screen is closed again after this, so its edits must have survived the refused
    // attempt.
    held->unlock();

    // A row another user removed meanwhile comes back whole, its counters with it.
    data().connection().exec("DELETE FROM " + allRows() + " WHERE item = 'AB2'");
    screen.closeScreen();
    EXPECT_TRUE(screen.closed());
    // The demand of 4 comes from the screen's loaded copy, as there is no stored row left to keep
    // it from. The area is 2 by 1.5, so 3.00.
    EXPECT_EQ(stored(1), (std::vector<std::string>{"AB1|11.00|0.00|0.00|0.00|0",
                                                   "AB2|22.00|2.00|1.50|3.00|4"}));
    // The re-added row carries its hidden key: the catalog price finds it.
    EXPECT_EQ(catalogPrice(s, 1, "AB2").toString(2), "22.00");
    finish();
}

// Two workstations hold the same catalog open; its rows are removed from the store meanwhile
// and both close at once: each save finds or adds the rows inside its serial write, so every
// item is stored once.
TEST_P(CatalogSkusTest, TwoWorkstationsClosingAtOnceStoreEachMissingRowOnce) {
    // Numbering from 10 keeps every code at two digits, IT10 to IT29, so the text order used by
    // stored() matches the counting order checked below.
    constexpr int kItems = 20;
    addCatalog(1, "SPRING BOOK");
    for (int i = 0; i < kItems; ++i) {
        addStored({1, "IT" + std::to_string(10 + i), "", "1.00"});
    }
    testing::TempDir sync;
    // Empty files in a shared directory act as signals between the workstations.
    const auto touch = [&](const std::string& name) {
        std::FILE* file = std::fopen((sync.path() / name).c_str(), "w");
        if (file != nullptr) {
            std::fclose(file);
        }
    };
    // Gives up after 4000 waits of 5 ms, about 20 seconds, so a workstation that stops early
    // cannot hang the other.
    const auto await = [&](const std::string& name) {
        for (int tries = 0; tries < 4000; ++tries) {
            if (fs::exists(sync.path() / name)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    // Each step that can fail returns its own non-zero code, from 3 to 6, so the code tells how
    // far a workstation got; 0 means its save succeeded.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int c) {
        core::Session& s = workstation.session;
        platform::Record copy(s.store().registry().get("catalogs"));
        copy.set("catnum", Value(1));
        catalogScreens(s).catalog = std::move(copy);
        CatalogSkuMaintenance screen(s);
        // The prices typed are 2 for the first workstation and 3 for the second, which lets the
        // final check accept either as the last to save.
        if (screen.totalRows() != static_cast<size_t>(kItems) ||
            !screen.setCell(0, 10, std::to_string(c + 2))) {
            return 3;
        }
        touch("opened" + std::to_string(c));
        // One workstation does the deleting, and not before the other has loaded its rows;
        // otherwise the second could open an empty list and have nothing to store.
        if (c == 0) {
            if (!await("opened1")) {
                return 4;
            }
            platform::Database& db = *s.store().dataSet("maindata");
            db.connection().exec(
                "DELETE FROM " +
                db.qualified(db.physicalName(*m_registry.find("catgskus")) + "__all"));
            touch("deleted");
        }
        // Both wait here, so both saves start from an emptied table and compete to add the same 20
        // items.
        if (!await("deleted")) {
            return 5;
        }
        return screen.SaveRecs() ? 0 : 6;
    });
    const std::vector<std::string> rows = stored(1);
    // Twenty rows and not forty: whichever save comes second must find the rows the first one
    // added.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kItems));
    for (int i = 0; i < kItems; ++i) {
        const std::string& row = rows[static_cast<size_t>(i)];
        EXPECT_EQ(row.substr(0, row.find('|')), "IT" + std::to_string(10 + i));
    }
    EXPECT_TRUE(rows[0] == "IT10|2.00|0.00|0.00|0.00|0" || rows[0] == "IT10|3.00|0.00|0.00|0.00|0")
        << rows[0];
}

TEST_P(CatalogSkusTest, WithoutATableToStoreIntoTheScreenSaysSoAndCloses) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00"});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    ASSERT_TRUE(screen.setCell(0, 10, "2"));
    const std::string view = data().qualified(data().physicalName(*m_registry.find("catgskus")));
    // The view goes before the table because some database engines refuse to drop a table a view
    // still depends on.
    data().connection().exec("DROP VIEW " + view);
    data().connection().exec("DROP TABLE " + allRows());
    screen.closeScreen();
    // A row held by another user keeps the screen open for a second try. Here the screen gives its
    // message and closes, and the price typed above is not stored.
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kCatalogSkusMissingText)});
    finish();
}

TEST_P(CatalogSkusTest, TheCountsReportSumsAGroupsChildrenThenFilters) {
    addCatalog(1, "SPRING BOOK");
    addItem("AB1", "S-AB1", "PLAIN", "1", 10, 2);
    addGroup("ABG", "GROUP", "0");
    // The two ABG children add up to the group's row: 3 + 4 is 7 on hand and 1 + 2 is 3 reserved.
    addStock("ABG-S", "0", 3, 1, "ABG");
    addStock("ABG-M", "0", 4, 2, "ABG");
    // Its group is not in the catalog. The large counts would stand out if the sum picked up
    // children of other groups.
    addStock("XYZ-L", "0", 100, 100, "XYZ");
    addStored({1, "AB1", ""});
    addStored({1, "ABG", "ABG"});
    addStored({1, "ABMISS", ""});
    addStored({1, "XAB", ""});
    struct Case {
        const char* filter;
        std::vector<std::string> rows;  // item|desc|onhand|reserved
    };
    for (const Case& c : std::vector<Case>{
             {"",
              {"AB1|PLAIN|10|2", "ABG|GROUP|7|3", "ABMISS|Description not found|0|0",
               "XAB|Description not found|0|0"}},
             {"AB", {"AB1|PLAIN|10|2", "ABG|GROUP|7|3", "ABMISS|Description not found|0|0"}},
         }) {
        SCOPED_TRACE(c.filter);
        core::Session& s = beginOn(1);
        // Each case counts its requests from zero, so recordings left by the case before must go
        // first.
        reports().clear();
        CatalogSkuMaintenance screen(s);
        screen.setFilter(c.filter);
        ui().expectYesNo(std::string(kCountsQuestion), false);
        screen.countsReport();
        // Answering No must leave the report service untouched; the Yes that follows then accounts
        // for the single request.
        EXPECT_TRUE(reports().requests().empty());
        ui().expectYesNo(std::string(kCountsQuestion), true);
        screen.countsReport();
        ASSERT_EQ(reports().requests().size(), 1U);
        const platform::RecordedReport& report = reports().requests().front();
        EXPECT_EQ(report.layout, std::string(kCatCntLayout));
        EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
        std::vector<std::string> rows;
        for (const platform::Record& row : report.records) {
            rows.push_back(platform::rtrim(row.get("item").text()) + "|" +
                           platform::rtrim(row.get("desc").text()) + "|" +
                           std::to_string(row.get("onhand").integer()) + "|" +
                           std::to_string(row.get("reserved").integer()));
        }
        EXPECT_EQ(rows, c.rows);
        // The counts are gathered in a work table, which must not stay open after printing.
        EXPECT_EQ(s.area(kSkuCountsTable), nullptr) << "skufoo is dropped";
        screen.closeScreen();
        finish();
    }
}

TEST_P(CatalogSkusTest, TheSkuReportGetsTheShownRows) {
    addCatalog(1, "SPRING BOOK");
    for (const char* item : {"AB", "AB1", "ABC", "XAB"}) {
        addStored({1, item, "", "1.50", "2", "2"});
    }
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    screen.setFilter("AB");
    ui().expectYesNo(std::string(kCatSkuQuestion), true);
    screen.catSkuReport();
    ASSERT_EQ(reports().requests().size(), 1U);
    const platform::RecordedReport& report = reports().requests().front();
    EXPECT_EQ(report.layout, std::string(kCatSkuLayout));
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    // The catalog title travels as a value of the report and not as a column of its rows.
    EXPECT_EQ(report.values.at("cattitle").text(), "SPRING BOOK");
    std::vector<std::string> rows;
    for (const platform::Record& row : report.records) {
        rows.push_back(platform::rtrim(row.get("item").text()) + "|" +
                       platform::rtrim(row.get("ad_area_1").text()));
    }
    // Only trailing blanks are trimmed, so the two leading ones show that the report receives the
    // fixed-width area text. XAB is kept out by the filter.
    EXPECT_EQ(rows, (std::vector<std::string>{"AB|  4.00", "AB1|  4.00", "ABC|  4.00"}));
    // The work table shows every row again afterwards.
    EXPECT_EQ(s.area(kCskuTemp)->count(), 4);
    finish();
}

TEST_P(CatalogSkusTest, TheSkuReportPrintsToPdf) {
    testing::ensureGuiApplication();
    addCatalog(1, "SPRING BOOK");
    addItem("AB1", "S-AB1", "FIRST ITEM");
    addStored({1, "AB1", "", "12.50", "2.5", "2"});
    addStored({1, "XAB", "", "3.00"});
    core::Session& s = beginOn(1);
    registerMarketingLayouts(m_rig->context->reportLayouts());
    testing::TempDir dir;
    const fs::path pdf = dir.path() / "catsku.pdf";
    testing::PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    s.context().setReports(&service);
    CatalogSkuMaintenance screen(s);
    screen.setFilter("AB");
    ui().expectYesNo(std::string(kCatSkuQuestion), true);
    screen.catSkuReport();
    // The PDF service is a local object, so the session is pointed back to the recorder before a
    // failing assertion can leave the test.
    s.context().setReports(&reports());
    ASSERT_TRUE(fs::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // 5.00 is the area of 2.5 by 2, worked out by the screen; 12.50 is the price and 2.50 the
    // width.
    for (const char* expected :
         {"Catalog SKU Report", "SPRING BOOK", "AB1", "FIRST ITEM", "5.00", "12.50", "2.50"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("XAB"), std::string::npos) << text;
    finish();
}

TEST_P(CatalogSkusTest, TheButtonsStartTheirModulesAfterTheirQuestions) {
    addCatalog(7, "SPRING BOOK");
    addStored({7, "AB1", ""});
    struct Case {
        const char* name;
        void (CatalogSkuMaintenance::*press)();
        const char* question;  // nullptr: none asked
        bool answer;
        // Empty when nothing may start, which is what a No answer has to lead to.
        std::string ran;  // "module:arguments"
    };
    const std::vector<Case> cases = {
        {"contribution, yes", &CatalogSkuMaintenance::contributionReport,
         "Print Contribution Report?", true, "csrnkrep:"},
        {"contribution, no", &CatalogSkuMaintenance::contributionReport,
         "Print Contribution Report?", false, ""},
        {"proxy, yes", &CatalogSkuMaintenance::proxyReport,
         "Print report of SKU's in this catalog for proxy?", true, "proxysku:"},
        {"proxy, no", &CatalogSkuMaintenance::proxyReport,
         "Print report of SKU's in this catalog for proxy?", false, ""},
        {"area", &CatalogSkuMaintenance::areaReport, nullptr, true, "arearep:"},
        {"square inch", &CatalogSkuMaintenance::squareInchReport, nullptr, true,
         "square_inch_report:7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = beginOn(7);
        std::string ran;
        // All four modules are replaced in every case, so a button that starts the wrong one shows
        // up in the recorded name.
        for (const char* module : {"csrnkrep", "proxysku", "arearep", "square_inch_report"}) {
            // The module name is captured by value because the loop variable moves on before the
            // module runs; ran is shared so the check below sees the result.
            s.modules.add(module, [&ran, module](core::Session&, const std::vector<Value>& args) {
                ran = std::string(module) + ":";
                for (const Value& arg : args) {
                    ran += std::to_string(arg.integer());
                }
            });
        }
        CatalogSkuMaintenance screen(s);
        if (c.question != nullptr) {
            ui().expectYesNo(c.question, c.answer);
        }
        (screen.*c.press)();
        EXPECT_EQ(ran, c.ran);
        finish();
    }

    // "Square Inch" on an empty list says so and starts nothing.
    addCatalog(8, "EMPTY BOOK");
    // Catalog 8 has no stored items, which is what makes the list empty.
    core::Session& s = beginOn(8);
    bool ran = false;
    s.modules.add("square_inch_report",
                  [&](core::Session&, const std::vector<Value>&) { ran = true; });
    CatalogSkuMaintenance screen(s);
    EXPECT_FALSE(screen.deleteEnabled());
    screen.squareInchReport();
    EXPECT_FALSE(ran);
    EXPECT_EQ(ui().lastMessage(), "There are no items for this catalog.");
    finish();
}

TEST_P(CatalogSkusTest, AddSkusClearsTheFilterAndReloadsUnlessCancelled) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", "", "1.00"});
    addStored({1, "XY1", "", "2.00"});
    struct Case {
        const char* name;
        bool cancelled;
        std::vector<std::string> items;
        std::string width;  // of AB1, edited to 5 before
    };
    for (const Case& c : std::vector<Case>{
             {"OK reloads the stored rows", false, {"AB1", "AB9", "XY1"}, "0.00"},
             {"Cancel keeps the list", true, {"AB1", "XY1"}, "5.00"},
         }) {
        SCOPED_TRACE(c.name);
        core::Session& s = beginOn(1);
        std::string filterSeen = "?";
        // The module is registered before the screen exists, so it reaches the screen through this
        // pointer, which must be set before addSkus runs.
        CatalogSkuMaintenance* open = nullptr;
        s.modules.add("ctskuadd", [&](core::Session& session, const std::vector<Value>&) {
            filterSeen = open->filterText();
            // AB9 is stored even in the cancelled case. Its absence from the list there proves
            // that Cancel skips the reload.
            addStored({1, "AB9", ""});
            catalogScreens(session).addSkusCancelled = c.cancelled;
        });
        CatalogSkuMaintenance screen(s);
        open = &screen;
        ASSERT_TRUE(screen.setCell(0, 3, "5"));
        screen.setFilter("XY");
        screen.addSkus();
        // The module runs with the filter already cleared, and it stays cleared afterwards even on
        // Cancel.
        EXPECT_EQ(filterSeen, "");
        EXPECT_EQ(screen.filterText(), "");
        EXPECT_EQ(screen.shownItems(), c.items);
        // A reload replaces the work rows, so the unsaved width 5 falls back to the stored 0.00;
        // without one it stays 5.00.
        EXPECT_EQ(screen.cellText(0, 3), c.width);
        // The module has added AB9, so the stored rows are put back to the starting two before the
        // next case opens its screen.
        emptyTable("catgskus");
        addStored({1, "AB1", "", "1.00"});
        addStored({1, "XY1", "", "2.00"});
        finish();
    }
}

TEST_P(CatalogSkusTest, BrowseShowsTheListReadOnly) {
    addCatalog(1, "SPRING BOOK");
    addStored({1, "AB1", ""});
    addStored({1, "XY1", ""});
    core::Session& s = beginOn(1);
    CatalogSkuMaintenance screen(s);
    screen.setFilter("XY");
    // The handler has to be queued before browse() opens the form, and it must call exit() itself
    // to end it. In this form the item is in column 1, not 0 as in the maintenance grid.
    screens().expectForm<CatalogSkusBrowse>([](CatalogSkusBrowse& browse) {
        EXPECT_TRUE(browse.readOnly());
        ASSERT_EQ(browse.rowCount(), 1U);
        EXPECT_EQ(browse.cell(0, 1), "XY1");
        EXPECT_FALSE(browse.edit(0, 1, "CHANGED"));
        browse.exit();
    });
    screen.browse();
    // Both rows are counted again, so the filter on the work table lasts no longer than the
    // browse.
    EXPECT_EQ(s.area(kCskuTemp)->count(), 2);
    finish();
}

// The tests above are parameterized, and this supplies the database engines they run on.
QUORVANE_INSTANTIATE_ENGINES(CatalogSkusTest);

}  // namespace
}  // namespace quorvane::marketing

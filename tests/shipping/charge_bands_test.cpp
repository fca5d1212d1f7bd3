/*
 * Tests the charge band screen without widgets, and the lookup that turns an order value into a
 * shipping charge. The screen tests seed catalogs and bands, build a ChargeBands on a session,
 * change its rows and compare the stored bands after save, cancel or addNewRates. Questions are
 * answered from a queue in the scripted UI, so an expectation has to come before the call that
 * asks. The lookup tests set the threshold and the charge method in tables the session already has
 * open, then compare shipZoneCharge with worked amounts.
 */
#include "shipping/charge_bands.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/shipping_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::shipping {
namespace {

using platform::Decimal;
using platform::Value;

// Throws on malformed text, so a slip in the test data fails the test and cannot pass as zero.
Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// A band as stored: number, catalog, limits, description, three charges, percentage flag.
struct Band {
    int64_t zonenum = 0;
    int64_t catnum = 0;
    // Amounts stay text until addBand turns them into Decimal, so a limit such as 25.01 is stored
    // exactly.
    std::string min = "0";
    std::string max = "0";
    std::string desc;
    std::string standard = "0";
    std::string secondday = "0";
    std::string overnight = "0";
    // Comes last and defaults to false, so a band list may simply end after the overnight charge.
    bool percentage = false;
};

class ChargeBandsTest : public testing::DataSetScreenTest {
protected:
    // Puts the shipping modules into the session, which lets a test run shippingrates_ae by name.
    void readySession(core::Session& session) override { registerShippingModules(session.modules); }

    void addCatalog(int64_t catnum, const std::string& title) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)}, {"cattitle", Value(title)}, {"active", Value(true)}});
    }

    void addBand(const Band& b) {
        appendRow(data(), "shipzone",
                  {{"zonenum", Value(b.zonenum)},
                   {"catnum", Value(b.catnum)},
                   {"zonemin", Value(dec(b.min.c_str()))},
                   {"zonemax", Value(dec(b.max.c_str()))},
                   {"desc", Value(b.desc)},
                   {"standard", Value(dec(b.standard.c_str()))},
                   {"secondday", Value(dec(b.secondday.c_str()))},
                   {"overnight", Value(dec(b.overnight.c_str()))},
                   {"percentage", Value(b.percentage)}});
    }

    /// Catalog 5 ("SUMMER") with four bands numbered 1 to 4; catalogs 2 and 3 without.
    void fourBandsOfCatalog5() {
        // 5 is the highest number of the three and the one with bands, which makes it the catalog
        // that 2 and 3 borrow from.
        addCatalog(2, "WINTER");
        addCatalog(3, "SPRING");
        addCatalog(5, "SUMMER");
        addBand({1, 5, "0.00", "25.00", "Small", "5.00", "10.00", "20.00"});
        addBand({2, 5, "25.01", "50.00", "Medium", "7.00", "12.00", "25.00"});
        addBand({3, 5, "50.01", "99.99", "Large", "9.00", "14.00", "28.00"});
        addBand({4, 5, "100.00", "9999.99", "Huge", "10.00", "15.00", "30.00", true});
    }

    /// The stored bands of a catalog in record order: "zonenum|min|max|desc|standard|...".
    /// With `newAbove`, a number above it shows as "N" (a band numbered by the save).
    std::vector<std::string> stored(int64_t catnum, int64_t newAbove = 0) {
        auto table = data().open(*m_registry.find("shipzone"), "shipzone_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            // The bands of all catalogs share one table, so those of other catalogs are passed
            // over here.
            if (platform::integerOf(table->get("catnum")) != catnum) {
                continue;
            }
            const int64_t zonenum = platform::integerOf(table->get("zonenum"));
            // With newAbove 4, band 4 shows as 4 and a band numbered 5 or higher as N, so a test
            // need not know which number the save picked. With 0 the real numbers show. The
            // percentage flag is not part of the text.
            out.push_back(
                (newAbove > 0 && zonenum > newAbove ? std::string("N") : std::to_string(zonenum)) +
                "|" + platform::decimalOf(table->get("zonemin")).toString(2) + "|" +
                platform::decimalOf(table->get("zonemax")).toString(2) + "|" +
                platform::textOf(table->get("desc")) + "|" +
                platform::decimalOf(table->get("standard")).toString(2) + "|" +
                platform::decimalOf(table->get("secondday")).toString(2) + "|" +
                platform::decimalOf(table->get("overnight")).toString(2));
        }
        return out;
    }

    // Picks the timed notices from all that the UI has shown, in the order shown. Entries of other
    // kinds are left out.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const platform::ShownEntry& entry : m_rig->ui.shown()) {
            if (entry.kind == platform::ShownKind::TimedNotice) {
                out.push_back(entry.text);
            }
        }
        return out;
    }
};

// --- the screen ------------------------------------------------------------------------------

TEST_P(ChargeBandsTest, ACatalogWithoutBandsEditsTheHighestCatalogsBands) {
    fourBandsOfCatalog5();
    core::Session& s = begin();
    ChargeBands screen(s, 3, "SPRING");
    // Four rows appear although catalog 3 has none: shownCatalog names the catalog the rows come
    // from, catnum the one the screen was opened for.
    EXPECT_EQ(screen.rowCount(), 4U);
    EXPECT_EQ(screen.shownCatalog(), 5);
    EXPECT_EQ(screen.note(),
              "This catalog does not have shipping rates set.  It uses the rates from highest "
              "number catalog:  SUMMER");
    EXPECT_EQ(screen.cellText(1, 0), "25.01");
    EXPECT_EQ(screen.cellText(1, 6), "5");
    // The screen's copy is the work table, under its declared name in any case.
    ASSERT_NE(s.area("Cat_Ship_Rates"), nullptr);
    EXPECT_EQ(s.area("cat_ship_rates")->count(), 4);

    ASSERT_TRUE(screen.setCell(0, 3, "6.50"));
    ui().expectYesNo("Save your changes?", true);
    EXPECT_TRUE(screen.save());
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(screen.catnum(), 3);
    // The edit went to the owner of the bands, catalog 5. Unlike addNewRates, save makes no copy
    // for catalog 3.
    EXPECT_EQ(stored(3), std::vector<std::string>{});
    EXPECT_EQ(stored(5).front(), "1|0.00|25.00|Small|6.50|10.00|20.00");
    finish();
}

TEST_P(ChargeBandsTest, AddNewRatesGivesTheCurrentCatalogNewBandsEachTime) {
    fourBandsOfCatalog5();
    core::Session& s = begin();
    ChargeBands screen(s, 3, "SPRING");
    ui().expectYesNo("Save your changes?", true);
    EXPECT_TRUE(screen.addNewRates());
    // The screen stays open after adding, where a save would close it; the repeated calls below
    // depend on that.
    EXPECT_FALSE(screen.closed());
    // New numbers follow the highest in the whole table, not the highest of the catalog: 1 to 4
    // are taken by catalog 5, so the copies get 5 to 8.
    EXPECT_EQ(stored(3), (std::vector<std::string>{
                             "5|0.00|25.00|Small|5.00|10.00|20.00",
                             "6|25.01|50.00|Medium|7.00|12.00|25.00",
                             "7|50.01|99.99|Large|9.00|14.00|28.00",
                             "8|100.00|9999.99|Huge|10.00|15.00|30.00",
                         }));
    // The grid and the note stay as they were.
    EXPECT_EQ(screen.rowCount(), 4U);
    EXPECT_EQ(screen.cellText(0, 6), "5");
    EXPECT_FALSE(screen.note().empty());
    ui().expectYesNo("Save your changes?", true);
    EXPECT_TRUE(screen.addNewRates());
    // A second call appends four more bands and replaces none, so catalog 3 now holds 5 to 12.
    EXPECT_EQ(stored(3).size(), 8U);
    EXPECT_EQ(stored(3).back(), "12|100.00|9999.99|Huge|10.00|15.00|30.00");
    EXPECT_EQ(stored(5).size(), 4U);
    // No leaves everything as it is.
    ui().expectYesNo("Save your changes?", false);
    EXPECT_FALSE(screen.addNewRates());
    EXPECT_EQ(stored(3).size(), 8U);
    finish();
}

TEST_P(ChargeBandsTest, SaveWritesAddsDropsAndDeletesByTheRowsRules) {
    // act changes an open screen that shows the four seeded bands. catalog5 is what must be stored
    // for catalog 5 after the save, and notices the timed messages it must have shown.
    struct Case {
        const char* name;
        std::function<void(ChargeBands&)> act;
        std::vector<std::string> catalog5;
        std::vector<std::string> notices;
    };
    const std::vector<std::string> asStored = {
        "1|0.00|25.00|Small|5.00|10.00|20.00", "2|25.01|50.00|Medium|7.00|12.00|25.00",
        "3|50.01|99.99|Large|9.00|14.00|28.00", "4|100.00|9999.99|Huge|10.00|15.00|30.00"};
    const std::vector<Case> cases = {
        {"a new row with Min 0 and Max 0 is not saved",
         [](ChargeBands& screen) {
             // The new row gets index 4, after the seeded rows 0 to 3. A description and a charge
             // do not make it count: with both limits at 0 the save skips it.
             screen.addRow();
             ASSERT_TRUE(screen.setCell(4, 2, "Nothing"));
             ASSERT_TRUE(screen.setCell(4, 3, "3.00"));
         },
         asStored,
         {}},
        {"a new row with a limit joins the catalog of the rows before it",
         [](ChargeBands& screen) {
             screen.addRow();
             // One limit is enough to have the row saved; Min stays 0.00. The catalog comes from
             // the rows above, so it is 5 and not 3.
             ASSERT_TRUE(screen.setCell(4, 1, "9000"));
             ASSERT_TRUE(screen.setCell(4, 2, "Pallet"));
         },
         {asStored[0], asStored[1], asStored[2], asStored[3],
          "N|0.00|9000.00|Pallet|0.00|0.00|0.00"},
         {}},
        {"a row added and deleted on the screen changes nothing",
         [this](ChargeBands& screen) {
             screen.addRow();
             ASSERT_TRUE(screen.setCell(4, 0, "1.00"));
             ui().expectYesNo("Delete shipping rate entry?", true);
             // No setCurrent is needed, because addRow makes the new row the current one. Were row
             // 0 still current, band 1 would be missing from the result.
             EXPECT_TRUE(screen.deleteRow());
         },
         asStored,
         {}},
        {"a stored band deleted on the screen is deleted",
         [this](ChargeBands& screen) {
             // Rows count from 0, so this makes band 2 the current one.
             screen.setCurrent(1);
             ui().expectYesNo("Delete shipping rate entry?", true);
             EXPECT_TRUE(screen.deleteRow());
             EXPECT_EQ(screen.rowCount(), 3U);
         },
         {asStored[0], asStored[2], asStored[3]},
         {}},
        {"Delete answered No keeps the row",
         [this](ChargeBands& screen) {
             ui().expectYesNo("Delete shipping rate entry?", false);
             EXPECT_FALSE(screen.deleteRow());
             EXPECT_EQ(screen.rowCount(), 4U);
         },
         asStored,
         {}},
        {"overlapping bands and Min above Max are saved as typed",
         [](ChargeBands& screen) {
             // Limits are not checked against each other: 30.00 reaches into band 2, which starts
             // at 25.01, and 120.00 lies above the 99.99 that is the Max of the same row.
             ASSERT_TRUE(screen.setCell(0, 1, "30.00"));
             ASSERT_TRUE(screen.setCell(2, 0, "120.00"));
         },
         {"1|0.00|30.00|Small|5.00|10.00|20.00", asStored[1],
          "3|120.00|99.99|Large|9.00|14.00|28.00", asStored[3]},
         {}},
        {"a band deleted elsewhere is the passing message and the rest is saved",
         [this](ChargeBands& screen) {
             // Removes band 3 by direct SQL while the screen is open, so the screen still has a
             // row whose record is gone. The save reports it by its number and carries on with the
             // other rows.
             data().connection().exec(
                 "DELETE FROM " +
                 data().qualified(data().physicalName(*m_registry.find("shipzone")) + "__all") +
                 " WHERE zonenum = 3");
             // The screen still has all four rows, so index 3 is band 4 and the added row becomes
             // index 4.
             ASSERT_TRUE(screen.setCell(3, 3, "11.00"));
             screen.addRow();
             ASSERT_TRUE(screen.setCell(4, 0, "8000"));
         },
         {asStored[0], asStored[1], "4|100.00|9999.99|Huge|11.00|15.00|30.00",
          "N|8000.00|0.00||0.00|0.00|0.00"},
         {" Error: Zone record not found!          3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the same starting rows; without this, the seeds of the case before would
        // still be there and add up.
        emptyTable("shipzone");
        emptyTable("catalogs");
        fourBandsOfCatalog5();
        core::Session& s = begin();
        {
            // The inner block ends the life of the screen before the stored rows are compared and
            // the session is finished.
            ChargeBands screen(s, 3, "SPRING");
            c.act(screen);
            ui().expectYesNo("Save your changes?", true);
            EXPECT_TRUE(screen.save());
            EXPECT_TRUE(screen.closed());
        }
        // Seeded numbers end at 4, so a band numbered by the save shows as N.
        EXPECT_EQ(stored(5, 4), c.catalog5);
        EXPECT_EQ(stored(3), std::vector<std::string>{});
        EXPECT_EQ(notices(), c.notices);
        finish();
    }
}

TEST_P(ChargeBandsTest, SaveAnsweredNoOrCancelWritesNothing) {
    fourBandsOfCatalog5();
    core::Session& s = begin();
    ChargeBands screen(s, 5, "SUMMER");
    // Catalog 5 has bands of its own, so nothing is borrowed and the note is empty.
    EXPECT_EQ(screen.note(), "");
    ASSERT_TRUE(screen.setCell(0, 3, "1.00"));
    ui().expectYesNo("Save your changes?", false);
    // Answering No makes save return false and leaves the screen open, so cancel can still be
    // tried on it.
    EXPECT_FALSE(screen.save());
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo("Cancel Changes?", false);
    // The outcome of cancel is seen through closed(): No keeps the screen open, Yes closes it and
    // the typed 1.00 never reaches the table.
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo("Cancel Changes?", true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(5).front(), "1|0.00|25.00|Small|5.00|10.00|20.00");
    finish();
}

TEST_P(ChargeBandsTest, AMoneyCellRefusesLettersAndWhatItsFieldCannotHold) {
    fourBandsOfCatalog5();
    core::Session& s = begin();
    ChargeBands screen(s, 5, "SUMMER");
    // 101 characters are more than the description takes. The text is refused whole, not cut, so
    // the cell still shows Small. The string must live as long as the cases, which hold just a
    // pointer to it.
    const std::string kLongText(101, 'D');
    // shown is the cell's text after the attempt: the formatted new value if it was taken, the
    // former one if it was refused.
    struct Case {
        size_t column;
        const char* typed;
        bool taken;
        const char* shown;
    };
    // All cases work on row 0 of one screen, so an accepted value is what the next case starts
    // from: 9999.99 stays until the empty text sets 0.00. Grouping or decimal commas, exponents
    // and the letter O are refused, while outer spaces are dropped, so " 7.5 " shows as 7.50.
    // 12345.00 has one digit too many before the point. Columns 6 and 7, catalog number and title,
    // refuse typing.
    const std::vector<Case> cases = {
        {0, "1O.00", false, "0.00"},
        {0, "abc", false, "0.00"},
        {0, "12345.00", false, "0.00"},
        {0, "9999.99", true, "9999.99"},
        {0, "", true, "0.00"},
        {3, "7,50", false, "5.00"},
        {3, " 7.5 ", true, "7.50"},
        {4, "1e3", false, "10.00"},
        {6, "9", false, "5"},
        {7, "X", false, ""},
        {2, kLongText.c_str(), false, "Small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.column));
        EXPECT_EQ(screen.setCell(0, c.column, c.typed), c.taken);
        EXPECT_EQ(screen.cellText(0, c.column), c.shown);
    }
    finish();
}

TEST_P(ChargeBandsTest, ASaveRefusedByAnotherWorkstationWritesNothing) {
    fourBandsOfCatalog5();
    core::Session& s = begin();
    ChargeBands screen(s, 5, "SUMMER");
    // An edit, a new row and a deletion are all pending at once, so a save that wrote only a part
    // would show up in the comparison.
    ASSERT_TRUE(screen.setCell(0, 3, "6.00"));
    screen.addRow();
    ASSERT_TRUE(screen.setCell(4, 0, "8000"));
    screen.setCurrent(2);
    ui().expectYesNo("Delete shipping rate entry?", true);
    ASSERT_TRUE(screen.deleteRow());

    testing::SessionRig& other = newDataSetSession();
    // A second session plays the other workstation, with its own handle on the table and thus its
    // own position and lock.
    std::unique_ptr<platform::Table> held =
        core::openDataSetApart(*other.session, "shipzone", "_hold", "zonenum");
    ASSERT_NE(held, nullptr);
    // Band 2 is neither edited nor deleted on the screen, and still the lock on this single record
    // is enough to refuse the whole save.
    ASSERT_TRUE(held->seek(Value(2), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock());

    // Taken just before the attempt, as the state that both refused calls must leave untouched.
    const std::vector<std::string> asStored = stored(5);
    ui().expectYesNo("Save your changes?", true);
    EXPECT_FALSE(screen.save());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(ui().lastMessage(), std::string(kChargeBandsBusyText));
    EXPECT_EQ(stored(5), asStored);
    held->unlock();

    // Another workstation writing the table for every try: Add New Rates appends nothing.
    ui().clear();
    {
        // The write lasts until the end of this block, so it is over before the final save.
        platform::SerialWrite writing(*held);
        ui().expectYesNo("Save your changes?", true);
        EXPECT_FALSE(screen.addNewRates());
        EXPECT_EQ(ui().lastMessage(), std::string(kChargeBandsBusyText));
    }
    EXPECT_EQ(stored(5), asStored);
    EXPECT_EQ(stored(3), std::vector<std::string>{});

    // Once let go, the save writes all of it.
    ui().expectYesNo("Save your changes?", true);
    // Nothing is typed again: the screen kept its three changes through both refusals. Band 1 now
    // has 6.00, band 3 is gone and the new row is stored.
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(stored(5, 4), (std::vector<std::string>{
                                "1|0.00|25.00|Small|6.00|10.00|20.00",
                                "2|25.01|50.00|Medium|7.00|12.00|25.00",
                                "4|100.00|9999.99|Huge|10.00|15.00|30.00",
                                "N|8000.00|0.00||0.00|0.00|0.00",
                            }));
    finish();
}

TEST_P(ChargeBandsTest, TheModuleOpensOnTheCatalogItIsGiven) {
    fourBandsOfCatalog5();
    // With a band of its own, catalog 2 opens on that single row, while catalog 3 shows the four
    // borrowed from catalog 5.
    addBand({9, 2, "0.00", "10.00", "Winter", "1.00", "2.00", "3.00"});
    core::Session& s = begin();
    // title is the text the screen must show. With the number as sole argument it has to be looked
    // up, so 2 gives WINTER.
    struct Case {
        const char* name;
        std::vector<Value> arguments;
        int64_t catnum;
        std::string title;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"from a source key: the number alone", {Value(2)}, 2, "WINTER", 1},
        {"from the catalog screen: number and title", {Value(3), Value("SPRING")}, 3, "SPRING", 4},
        {"without arguments: the current catalog's memory variable", {}, 3, "SPRING", 4},
    };
    // The case without arguments takes its catalog from here. The others must leave the variable
    // at 3, even the one that opens catalog 2.
    s.setMemvar("catnum", Value(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler has to be queued before the module runs, since it works on the screen while
        // the module has it open. Its save also closes the screen, which ends the run.
        screens().expectForm<ChargeBands>([&](ChargeBands& screen) {
            EXPECT_EQ(screen.catnum(), c.catnum);
            EXPECT_EQ(screen.catalogTitle(), c.title);
            EXPECT_EQ(screen.rowCount(), c.rows);
            ui().expectYesNo("Save your changes?", true);
            EXPECT_TRUE(screen.save());
        });
        EXPECT_TRUE(s.modules.run(s, "shippingrates_ae", c.arguments));
        // Saving the fallback catalog's bands leaves the current catalog as it was.
        ASSERT_NE(s.memvar("catnum"), nullptr);
        EXPECT_EQ(s.memvar("catnum")->integer(), 3);
    }
    // Saving a band without changes keeps its number and amounts and adds no second one.
    EXPECT_EQ(stored(2), std::vector<std::string>{"9|0.00|10.00|Winter|1.00|2.00|3.00"});
    finish();
}

// --- the lookup ------------------------------------------------------------------------------

TEST_P(ChargeBandsTest, TheLookupChargesByBandMethodAndThreshold) {
    // Catalog 1: flat bands up to the threshold 50.00, a gap, the percentage band by its
    // start 50.01. Catalog 2: the percentage band by its flag. Catalog 4, the highest:
    // one band for every catalog without any.
    addBand({1, 1, "0.00", "25.00", "", "5.00", "10.00", "20.00"});
    // Between this band and the next, 40.01 to 44.99 belongs to no band; the case with 42.00 falls
    // into that gap.
    addBand({2, 1, "25.01", "40.00", "", "7.00", "12.00", "25.00"});
    addBand({3, 1, "45.00", "50.00", "", "8.00", "13.00", "26.00"});
    addBand({4, 1, "50.01", "99999.99", "", "10.00", "15.00", "30.00"});
    addBand({5, 2, "0.00", "100.00", "", "4.00", "6.00", "9.00"});
    // Above the threshold the flag alone selects this band: an order of 60.00 uses it although its
    // limits are 200.00 to 300.00.
    addBand({6, 2, "200.00", "300.00", "", "8.00", "16.00", "24.00", true});
    // This band has no flag and does not start at 50.01, so a catalog borrowing it is charged 9.00
    // for 10.00 but gets no charge for 60.00.
    addBand({7, 4, "0.00", "1000.00", "", "9.00", "11.00", "13.00"});
    core::Session& s = begin();
    // As the data-set opening leaves them: `datacfg` on its row, `datasets` on maindata's.
    platform::Table* datacfg = core::openedTable(s, "datacfg", s.dataSet.datadir);
    ASSERT_NE(datacfg, nullptr);
    // The current row matters here, because replace writes to the row the table stands on.
    datacfg->goTop();
    if (datacfg->eof()) {
        (void)datacfg->appendBlank();
    }
    // Orders up to and including 50.00 use the flat bands; above that the charge is a percentage
    // of the order value.
    datacfg->replace("shipcalcmx", Value(dec("50.00")));
    platform::Table* datasets = core::openedTable(s, "datasets", s.dataSet.originaldir);
    ASSERT_NE(datasets, nullptr);
    // Stops on the row for maindata and stays there, so that the later writes of the charge method
    // go to that row.
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        if (platform::textOf(datasets->get("directory")).find("maindata") != std::string::npos) {
            break;
        }
    }
    // No row matched, so one is added and given the directory that the search looks for.
    if (datasets->eof()) {
        (void)datasets->appendBlank();
        datasets->replace("directory", Value("data/maindata"));
    }

    // type is the shipping method's letter, overnight the order's own flag. applied tells whether
    // a band was used.
    struct Case {
        const char* name;
        const char* shipcharge;
        int64_t catnum;
        const char* value;
        const char* type;
        bool overnight;
        const char* charge;
        bool applied;
    };
    // Up to the threshold the charge is the band's amount: 50.00 by second day costs 13.00. Above
    // it the figure is a percentage: 10 percent of 60.00 is 6.00, 30 percent for overnight is
    // 18.00, and 10 percent of 60.05 is 6.005, rounded to 6.01. In catalog 2, 16 percent of 60.00
    // gives 9.60.
    const std::vector<Case> cases = {
        {"below: the band holding the value, ground", "VALUE", 1, "10.00", "G", false, "5.00",
         true},
        {"the lower limit is included", "", 1, "25.01", "G", false, "7.00", true},
        {"the upper limit is included", "", 1, "25.00", "S", false, "10.00", true},
        {"equal to the threshold: a flat band, second day", "VALUE", 1, "50.00", "S", false,
         "13.00", true},
        {"in a gap below the threshold: no band", "VALUE", 1, "42.00", "G", false, "0.00", false},
        {"above: the band starting one cent above, percent", "VALUE", 1, "60.00", "G", false,
         "6.00", true},
        {"above, overnight type", "VALUE", 1, "60.00", "O", false, "18.00", true},
        {"above, the order's overnight flag wins over the type", "VALUE", 1, "60.00", "S", true,
         "18.00", true},
        {"above, percent rounded to cents", "VALUE", 1, "60.05", "G", false, "6.01", true},
        {"an unknown method type counts as ground", "VALUE", 1, "10.00", "X", false, "5.00", true},
        {"an empty type counts as ground", "VALUE", 1, "10.00", "", false, "5.00", true},
        {"the overnight flag below the threshold", "VALUE", 1, "10.00", "G", true, "20.00", true},
        {"above: the band with the percentage flag", "VALUE", 2, "60.00", "S", false, "9.60", true},
        {"below in a catalog with a flagged band", "VALUE", 2, "40.00", "G", false, "4.00", true},
        {"a catalog without bands takes the highest catalog's", "VALUE", 3, "10.00", "G", false,
         "9.00", true},
        {"a catalog without bands, above: no percentage band there", "VALUE", 3, "60.00", "G",
         false, "0.00", false},
        {"another charge method uses no bands", "ITEMCOUNT", 1, "10.00", "G", false, "0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup goes by the method set at the time of the call, so one session serves all
        // cases. VALUE and an empty text both use the bands; ITEMCOUNT does not.
        datasets->replace("shipcharge", Value(std::string(c.shipcharge)));
        const ZoneCharge got = shipZoneCharge(s, c.catnum, dec(c.value), c.type, c.overnight);
        EXPECT_EQ(got.charge.toString(2), std::string(c.charge));
        // Checked apart from the amount, because a charge of 0.00 does not by itself tell that no
        // band was found.
        EXPECT_EQ(got.applied, c.applied);
    }
    finish();
}

TEST_P(ChargeBandsTest, TheLookupWithoutAnyBandChargesNothing) {
    core::Session& s = begin();
    // Nothing was seeded, so there is no highest catalog to fall back on either.
    const ZoneCharge got = shipZoneCharge(s, 1, dec("10.00"), "G", false);
    EXPECT_FALSE(got.applied);
    EXPECT_TRUE(got.charge.isZero());
    ChargeBands screen(s, 1, "ONE");
    EXPECT_EQ(screen.rowCount(), 0U);
    EXPECT_EQ(screen.note(), "");
    // 0 means that the rows come from no catalog. The note is empty too, as there is none to name.
    EXPECT_EQ(screen.shownCatalog(), 0);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ChargeBandsTest);

}  // namespace
}  // namespace quorvane::shipping

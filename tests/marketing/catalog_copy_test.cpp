/*
 * Drives the catalog copy model against real catalog and item tables and checks what is stored
 * afterwards, along with the messages, focus requests and closed state. A test resets the tables
 * with fill(), makes one catalog the session's working copy, and then builds a CatalogCopy, which
 * takes its source from that working copy. Rows are read back as "|"-joined strings and compared
 * with the constants below, so one comparison covers the 23 item columns. Later tests cover
 * numbering, a row locked by another session, the module entry point and two workstations copying
 * at once.
 */
#include "marketing/catalog_copy.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/catalog_copy_fixture.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

// Catalog 1 "SPRING" holds A (every column filled) and B; catalog 2 "EMPTY" holds nothing;
// catalog 3 "FALL" holds A with a price, depiction code, layout and counters of its own.
constexpr const char* kSourceA =
    "A||12.50|FRONT|2.50|3.00|7.50|1|2|3|TOP|L|10.00|4.00|50.00|1|5.00|2.00|20.00|1|8.00|3.00|"
    "30.00";
// Just the price is set on this row, so the rest shows how unset columns read back: text as
// nothing, decimals as 0.00 and the whole-number counters q_returns and q_canceled as a plain 0.
constexpr const char* kSourceB =
    "B||3.00||0.00|0.00|0.00||||||0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00";
// Set against kFallAWithLayout, the fields that change run from ad_width to spaceexpns. The zero
// spaceexpns here becomes 10.00 there, while price 9.00, code D3 and demand 5.00 and 60.00 stay.
constexpr const char* kFallA =
    "A||9.00|D3|1.00|1.00|1.00|9|||||0.00|5.00|60.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00";
// FALL's A after the layout of SPRING's A: price, depiction code and counters stay.
constexpr const char* kFallAWithLayout =
    "A||9.00|D3|2.50|3.00|7.50|1|2|3|TOP|L|10.00|5.00|60.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00";

class CatalogCopyModelTest : public testing::CatalogCopyTest {
protected:
    void fill() {
        emptyTable("catalogs");
        emptyTable("catgskus");
        addCatalog(1, "SPRING");
        addCatalog(2, "EMPTY");
        addCatalog(3, "FALL");
        addCatalogItem(1, "A", {{"cat_price", money("12.50")}, {"depict_cde", Value("FRONT")},
                                {"ad_width", money("2.5")},    {"ad_height", money("3")},
                                {"ad_area", money("7.5")},     {"page", Value("1")},
                                {"secondpage", Value("2")},    {"thirdpage", Value("3")},
                                {"position", Value("TOP")},    {"side", Value("L")},
                                {"spaceexpns", money("10")},   {"q_demand", money("4")},
                                {"s_demand", money("50")},     {"q_returns", Value(1)},
                                {"s_returns", money("5")},     {"q_backordr", money("2")},
                                {"s_backordr", money("20")},   {"q_canceled", Value(1)},
                                {"s_canceled", money("8")},    {"q_shipped", money("3")},
                                {"s_shipped", money("30")}});
        addCatalogItem(1, "B", {{"cat_price", money("3")}});
        addCatalogItem(3, "A",
                       {{"cat_price", money("9")},
                        {"depict_cde", Value("D3")},
                        {"ad_width", money("1")},
                        {"ad_height", money("1")},
                        {"ad_area", money("1")},
                        {"page", Value("9")},
                        {"q_demand", money("5")},
                        {"s_demand", money("60")}});
    }
};

TEST_P(CatalogCopyModelTest, CopiesAsTheModeAndOptionSay) {
    // One row of the table-driven test below. A refused copy has closed false and names FALL as
    // destination, so its items prove that nothing was written there.
    struct Case {
        const char* name;
        CatalogCopyMode mode;
        int64_t source;
        std::string typed;  // Add: the title typed
        int chosen;         // Edit: the line chosen; -1 for none
        CatalogCopyUpdate update;
        std::string message;
        bool closed;
        int64_t destination;  // 0: the new catalog
        Strings items;        // the destination's rows afterwards
    };
    // The counts follow from matching items. SPRING holds A and B and FALL holds A, so copying
    // onto FALL modifies one (A) and adds one (B). With ExistingSkus B is skipped, and the message
    // has no "Added" line at all.
    const std::vector<Case> cases = {
        {"an empty catalog to a new one",
         CatalogCopyMode::Add,
         2,
         "new book",
         -1,
         CatalogCopyUpdate::AllSkus,
         "Copy is completed.\nSKUs Added:  0",
         true,
         0,
         {}},
        {"a new catalog takes every column",
         CatalogCopyMode::Add,
         1,
         "summer",
         -1,
         CatalogCopyUpdate::AllSkus,
         "Copy is completed.\nSKUs Added:  2",
         true,
         0,
         {kSourceA, kSourceB}},
        {"onto itself every item is modified and none added",
         CatalogCopyMode::Edit,
         1,
         "",
         0,
         CatalogCopyUpdate::AllSkus,
         "Copy is completed.\nSKUs Modified:  2\nSKUs Added:  0",
         true,
         1,
         {kSourceA, kSourceB}},
        {"onto another: the layout of what it has, the rest added",
         CatalogCopyMode::Edit,
         1,
         "",
         2,
         CatalogCopyUpdate::AllSkus,
         "Copy is completed.\nSKUs Modified:  1\nSKUs Added:  1",
         true,
         3,
         {kFallAWithLayout, kSourceB}},
        {"only existing SKUs skips the rest",
         CatalogCopyMode::Edit,
         1,
         "",
         2,
         CatalogCopyUpdate::ExistingSkus,
         "Copy is completed.\nSKUs Modified:  1",
         true,
         3,
         {kFallAWithLayout}},
        {"no title typed",
         CatalogCopyMode::Add,
         1,
         "",
         -1,
         CatalogCopyUpdate::AllSkus,
         "You must enter a destination catalog name.",
         false,
         3,
         {kFallA}},
        {"no catalog chosen",
         CatalogCopyMode::Edit,
         1,
         "",
         -1,
         CatalogCopyUpdate::AllSkus,
         "You must enter a destination catalog name.",
         false,
         3,
         {kFallA}},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        // Drops what earlier cases showed. The checks below expect exactly one message, and expect
        // the wait notice to be the first entry shown.
        ui().clear();
        // Must be set again for each case and before the model is built: a completed Add leaves
        // the new catalog as the working copy, and the next case would otherwise copy from that.
        useCatalog(s, c.source);
        CatalogCopy m(s, c.mode);
        EXPECT_EQ(m.choices().size(), 3U);
        EXPECT_EQ(m.choices()[2].line, "FALL  3");
        EXPECT_EQ(m.toTitleEnabled(), c.mode == CatalogCopyMode::Add);
        EXPECT_EQ(m.listEnabled(), c.mode == CatalogCopyMode::Edit);
        // The result tells whether the mode accepts typing, not whether the title is usable. Add
        // mode accepts an empty title here and refuses it later, in copy().
        EXPECT_EQ(m.setToTitle(c.typed), c.mode == CatalogCopyMode::Add);
        // Skipping the call for -1 leaves an Edit model with nothing chosen, which copy() refuses
        // with the same message as an untyped title.
        if (c.chosen >= 0) {
            m.choose(c.chosen);
        }
        m.setUpdate(c.update);
        EXPECT_EQ(m.copy(), c.closed);
        EXPECT_EQ(messages(), Strings{c.message});
        EXPECT_EQ(m.closed(), c.closed);
        // A refusal sends the focus to the title once, in Edit mode as well, where the title
        // cannot be typed.
        EXPECT_EQ(m.titleFocusRequests(), c.closed ? 0 : 1);
        const int64_t destination = c.destination == 0 ? m.newCatalogNumber() : c.destination;
        EXPECT_EQ(catalogItems(destination), c.items);
        // Holds for the copy onto itself too: there source and destination are the same rows, and
        // taking their own layout changes nothing.
        const Strings sourceItems = c.source == 1 ? Strings{kSourceA, kSourceB} : Strings{};
        EXPECT_EQ(catalogItems(c.source), sourceItems) << "the source stays as it was";
        if (c.destination == 0) {
            // The new catalog: the next number, the title typed (upper case), active; it is
            // the working copy now, so the list shows it.
            EXPECT_GT(destination, 3);
            const Strings all = catalogs();
            ASSERT_EQ(all.size(), 4U);
            // The new row is the last in stored order. Its line ends in "|" because importfile is
            // empty.
            EXPECT_EQ(all.back(),
                      std::to_string(destination) + "|" + platform::upper(c.typed) + "|T|");
            ASSERT_TRUE(catalogScreens(s).catalog.has_value());
            EXPECT_EQ(catalogScreens(s).catalog->get("catnum").integer(), destination);
            EXPECT_EQ(ui().shown().front(),
                      (platform::ShownEntry{platform::ShownKind::Wait,
                                            "Copying skus to " + platform::upper(c.typed)}));
        } else {
            EXPECT_EQ(catalogs().size(), 3U);
        }
    }
    finish();
}

TEST_P(CatalogCopyModelTest, TheModesGuardTheirControls) {
    fill();
    core::Session& s = begin();
    useCatalog(s, 1);
    CatalogCopy add(s, CatalogCopyMode::Add);
    EXPECT_EQ(add.sourceTitle(), "SPRING");
    EXPECT_EQ(add.sourceNumber(), 1);
    EXPECT_TRUE(add.setToTitle("fall two"));
    EXPECT_EQ(add.toTitle(), "FALL TWO");
    // A refused title leaves the earlier one in place, as the next check shows.
    EXPECT_FALSE(add.setToTitle(std::string(81, 'x'))) << "wider than cattitle";
    EXPECT_EQ(add.toTitle(), "FALL TWO");
    add.choose(2);
    EXPECT_EQ(add.toTitle(), "FALL TWO") << "the list is disabled in Add mode";
    // Ignored in Add mode, so the update option remains AllSkus.
    add.setUpdate(CatalogCopyUpdate::ExistingSkus);
    EXPECT_EQ(add.update(), CatalogCopyUpdate::AllSkus);

    // A second model on the same session and working copy; the title typed into the first does not
    // carry over.
    CatalogCopy edit(s, CatalogCopyMode::Edit);
    EXPECT_FALSE(edit.setToTitle("typed"));
    edit.select(2);
    EXPECT_EQ(edit.toTitle(), "") << "a highlight alone does not choose";
    edit.choose(2);
    EXPECT_EQ(edit.toTitle(), "FALL");
    EXPECT_EQ(edit.selected(), 2);

    // Exit asks; No stays.
    ui().expectYesNo("Exit?", false);
    edit.exit();
    EXPECT_FALSE(edit.closed());
    ui().expectYesNo("Exit?", true);
    edit.exit();
    EXPECT_TRUE(edit.closed());
    finish();
}

TEST_P(CatalogCopyModelTest, NewCatalogsTakeTheNextNumbers) {
    fill();
    // Leaves a gap after 3. The next number is one above the highest, so the copies get 8 and 9
    // and the numbers 4 to 6 stay unused.
    addCatalog(7, "OLD");
    core::Session& s = begin();
    useCatalog(s, 1);
    // The list's `catalogs` keeps its order and stands on the new catalog.
    core::OPENTABLE(s, "catalogs", s.dataSet.datadir, core::ModeClause::SHARED, "catcode");
    Strings made;
    for (const char* title : {"ONE", "TWO"}) {
        // On the second pass the source is the catalog ONE just made, since a finished Add becomes
        // the working copy. The expected items are the same because ONE received A and B in full.
        CatalogCopy m(s, CatalogCopyMode::Add);
        ASSERT_TRUE(m.setToTitle(title));
        ASSERT_TRUE(m.copy());
        made.push_back(std::to_string(m.newCatalogNumber()) + "|" + title);
        EXPECT_EQ(catalogItems(m.newCatalogNumber()), (Strings{kSourceA, kSourceB}));
        platform::Table* catalogs = s.area("catalogs");
        ASSERT_NE(catalogs, nullptr);
        EXPECT_EQ(catalogs->order(), "catcode");
        EXPECT_EQ(catalogs->get("catnum").integer(), m.newCatalogNumber());
    }
    EXPECT_EQ(made, (Strings{"8|ONE", "9|TWO"}));
    finish();
}

// A destination row held by another workstation refuses the whole copy: the rows written
// before it go back, and the screen stays open.
TEST_P(CatalogCopyModelTest, ACopyRefusedByAHeldRowWritesNothing) {
    fill();
    // Appended last, so that goBottom() below lands on it. The copy reaches A before this B, which
    // means a row has already been changed when the lock is met.
    addCatalogItem(3, "B", {{"cat_price", money("5")}});
    core::Session& s = begin();
    useCatalog(s, 1);
    // The lock has to belong to another session to stand in the way of the copy made by this one.
    testing::SessionRig& other = newDataSetSession();
    std::unique_ptr<platform::Table> held =
        core::openDataSetApart(*other.session, "catgskus", "_held", "");
    ASSERT_NE(held, nullptr);
    held->goBottom();
    ASSERT_TRUE(held->lock());
    CatalogCopy m(s, CatalogCopyMode::Edit);
    m.choose(2);
    EXPECT_FALSE(m.copy());
    EXPECT_FALSE(m.closed());
    EXPECT_EQ(messages(), Strings{std::string(kCatalogItemLockedText)});
    const std::string fallB =
        "B||5.00||0.00|0.00|0.00||||||0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00";
    // A is back to its own layout, with width 1.00 and page 9, although it comes before the held
    // row.
    EXPECT_EQ(catalogItems(3), (Strings{kFallA, fallB}));
    held->unlock();
    // The same model is tried again with its choice intact; the refusal did not use it up. B looks
    // unchanged afterwards because SPRING's B has a blank layout, just like this one, and the
    // price 5.00 is not copied.
    EXPECT_TRUE(m.copy());
    EXPECT_EQ(catalogItems(3), (Strings{kFallAWithLayout, fallB}));
    finish();
}

TEST_P(CatalogCopyModelTest, TheModuleRunsTheScreenInItsMode) {
    fill();
    core::Session& s = begin();
    useCatalog(s, 2);
    // The handler is registered before the module runs, since it acts on the form while run() is
    // showing it. The lower-case "add" and upper-case "EDIT" arguments show that letter case does
    // not matter.
    screens().expectForm<CatalogCopy>([](CatalogCopy& m) {
        EXPECT_EQ(m.mode(), CatalogCopyMode::Add);
        EXPECT_TRUE(m.setToTitle("winter"));
        EXPECT_TRUE(m.copy());
    });
    EXPECT_TRUE(s.modules.run(s, "catcopy", {Value("add")}));
    screens().expectForm<CatalogCopy>([](CatalogCopy& m) {
        EXPECT_EQ(m.mode(), CatalogCopyMode::Edit);
        m.choose(0);
        EXPECT_TRUE(m.copy());
    });
    EXPECT_TRUE(s.modules.run(s, "catcopy", {Value("EDIT")}));
    EXPECT_EQ(messages(), (Strings{"Copy is completed.\nSKUs Added:  0",
                                   "Copy is completed.\nSKUs Modified:  0\nSKUs Added:  0"}));
    EXPECT_EQ(catalogs().back(), "4|WINTER|T|");
    finish();
}

// Two workstations each copy a catalog to twenty new ones at once: forty catalogs with forty
// numbers, each with its own copy of the items.
TEST_P(CatalogCopyModelTest, TwoWorkstationsCopyingToNewCatalogsTakeDistinctNumbers) {
    constexpr int kCopies = 20;
    fill();
    // Each workstation reports through its return value: 3 when a title or copy is refused, 4 when
    // the number of messages is not one per copy, 0 on success. The stored rows are checked
    // afterwards from the test itself.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        s.dataSet.originaldir = m_config.home.string();
        useCatalog(s, 1);
        for (int i = 0; i < kCopies; ++i) {
            CatalogCopy m(s, CatalogCopyMode::Add);
            // Workstation index and loop count together make every title different, for example
            // "COPY 1-0".
            if (!m.setToTitle("COPY " + std::to_string(index) + "-" + std::to_string(i)) ||
                !m.copy()) {
                return 3;
            }
        }
        return workstation.ui.messages(platform::MessageKind::Message).size() == kCopies ? 0 : 4;
    });
    const Strings all = catalogs();
    // The three catalogs from fill() plus 2 × 20 copies make 43.
    ASSERT_EQ(all.size(), static_cast<size_t>(3 + 2 * kCopies));
    std::set<std::string> numbers;
    for (const std::string& line : all) {
        // The number is the text before the first "|". A set drops repeats, so its size equals the
        // number of rows only if no two catalogs share a number.
        numbers.insert(line.substr(0, line.find('|')));
    }
    EXPECT_EQ(numbers.size(), all.size());
    for (const std::string& number : numbers) {
        const int64_t catnum = std::stoll(number);
        // Skips the three catalogs from fill(), whose items differ. Two copies mixed under one
        // number would show up here as extra rows.
        if (catnum > 3) {
            EXPECT_EQ(catalogItems(catnum), (Strings{kSourceA, kSourceB})) << catnum;
        }
    }
}

// A TEST_P suite runs nothing until it is instantiated, so the tests above depend on this line.
QUORVANE_INSTANTIATE_ENGINES(CatalogCopyModelTest);

}  // namespace
}  // namespace quorvane::marketing

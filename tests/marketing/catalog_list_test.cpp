/*
 * Drives CatalogList over a data-set session while five of the modules are replaced by recorders,
 * then checks stored rows, list lines, messages and recorded calls. A recorder can also run a fake
 * from m_fakes that plays the other screen's part. The list and those screens share the working
 * copy in catalogScreens(session).catalog, so the number found there when a module starts shows
 * which catalog it was given. A typical test adds rows, calls open() to build cattemp, constructs
 * the list, queues the yes/no answers and then presses a button. Number pictures and line layout
 * are checked without a list.
 */
#include "marketing/catalog_list.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Record;
using platform::Value;
using Strings = std::vector<std::string>;

// The folder comes from a macro that the build has to define; joining through filesystem::path
// means it needs no trailing separator.
std::string dataFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_MARKETING_TEST_DATA) / name).string();
}

/// A module another screen provides, as the list starts it: its name, its arguments and the
/// working copy's catalog number when it ran.
struct Call {
    std::string module;
    Strings arguments;
    // Stays -1 when the session holds no working copy, which differs from the 0 that a blank
    // catalog record gives.
    int64_t workingCopy = -1;
    friend bool operator==(const Call&, const Call&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Call. It
// prints the edit call for catalog 2 as "catlgae(EDIT,) on 2", with a comma after each argument,
// where a failed comparison would otherwise dump raw bytes.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.module << "(";
    for (const std::string& a : call.arguments) {
        *out << a << ",";
    }
    *out << ") on " << call.workingCopy;
}

class CatalogListTest : public testing::DataSetScreenTest {
protected:
    // Adds the recorders after the marketing modules, under the five names the tests compare. The
    // lambdas hold a pointer to the fixture, so a session must not run a module once the fixture
    // is gone.
    void readySession(core::Session& s) override {
        registerMarketingModules(s);
        for (const char* module : {"catlgae", "catusku", "catcopy", "cscmprp", "UpCatCnt"}) {
            s.modules.add(module, [this, name = std::string(module)](
                                      core::Session& session, const std::vector<Value>& args) {
                Call call{name, {}, -1};
                for (const Value& a : args) {
                    call.arguments.push_back(a.display());
                }
                const auto& copy = catalogScreens(session).catalog;
                // Read before the fake runs, since a fake may replace the working copy: Add is
                // recorded on 0 even when its fake then leaves catalog 11 there.
                call.workingCopy = copy ? platform::integerOf(copy->get("catnum")) : -1;
                m_calls.push_back(call);
                // The fake is looked up at the time of the call, so a test may set or change it
                // after the session is open. A name without an entry is recorded and does nothing
                // more.
                if (const auto fake = m_fakes.find(name); fake != m_fakes.end()) {
                    fake->second(session, args);
                }
            });
        }
    }
    // This member hides the namespace function of the same name, so the call inside must stay
    // qualified to reach the one that takes the module registry.
    static void registerMarketingModules(core::Session& s) {
        marketing::registerMarketingModules(s.modules);
    }

    void addCatalog(int64_t catnum, const std::string& title, Date reldate = {}, bool active = true,
                    int64_t mailed = 0, const std::string& code = "") {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)},
                   {"cattitle", Value(title)},
                   {"reldate", Value(reldate)},
                   {"active", Value(active)},
                   {"mailed", Value(mailed)},
                   {"skey_code", Value(code)}});
    }
    void addKey(const std::string& key, int64_t catnum, bool active = true) {
        appendRow(
            data(), "adverts",
            {{"advert", Value(key)}, {"ad_catnum", Value(catnum)}, {"active", Value(active)}});
    }
    /// A field of every stored row of a table, natural order, as "key|field".
    Strings stored(const char* table, const char* key, const char* field) {
        // Opens the table itself under an alias of its own instead of using the session's area, so
        // the scan does not move a record pointer the list relies on. No order is set, hence rows
        // come in the order they were added.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        Strings out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->get(key).display() + "|" + t->get(field).display());
        }
        return out;
    }
    /// The session opened as the launcher opens the list: `cattemp` built.
    core::Session& open() {
        // The list works over cattemp, so it has to exist before a CatalogList is constructed. The
        // launcher test calls begin() alone because there the module builds it.
        core::Session& s = begin();
        buildCattemp(s);
        return s;
    }
    static Strings numbersOf(const CatalogList& list) {
        Strings out;
        for (const CatalogEntry& e : list.lines()) {
            out.push_back(std::to_string(e.catnum));
        }
        return out;
    }
    // Renders each row as title and number, for example "NEW|2"; the closing row comes out as
    // "None|0".
    static Strings catarr(core::Session& s) {
        Strings out;
        for (const auto& row : s.arrays.catarr) {
            out.push_back(platform::textOf(row[0]) + "|" + row[1].display());
        }
        return out;
    }

    // Grows through the whole test. Tests that loop over cases or press again clear it first, or
    // earlier calls would show up in the comparison.
    std::vector<Call> m_calls;
    std::map<std::string, std::function<void(core::Session&, const std::vector<Value>&)>> m_fakes;
};

// --- the lines -------------------------------------------------------------------------------

TEST(CatalogPictureTest, NumbersTakeTheirPictures) {
    struct Case {
        int64_t number;
        const char* picture;
        const char* expected;
    };
    // A minus sign takes up a place of the picture: -1,234 just fills the six characters of
    // "99,999", while -12,345 would need seven and so becomes stars. On overflow the digits turn
    // to stars and the comma stays. Blanks around the nines are kept, so 500 in the
    // thirteen-character picture is still thirteen characters wide.
    const std::vector<Case> cases = {
        {0, "99,999", "     0"},
        {42, "99,999", "    42"},
        {1234, "99,999", " 1,234"},
        {99999, "99,999", "99,999"},
        {100000, "99,999", "**,***"},
        {-5, "99,999", "    -5"},
        {-1234, "99,999", "-1,234"},
        {-12345, "99,999", "**,***"},
        {9999999, "  9,999,999  ", "  9,999,999  "},
        {500, "  9,999,999  ", "        500  "},
        {1000, "  9,999,999  ", "      1,000  "},
        {10000000, "  9,999,999  ", "  *,***,***  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureNumber(c.number, c.picture), c.expected) << c.number << " " << c.picture;
    }
}

// Each engine's run is compared with the same file, so the lines may not differ between engines.
// The rows are built in memory and never stored.
TEST_P(CatalogListTest, CatalogLinesMatchTheirGoldenFile) {
    struct Case {
        int64_t catnum;
        const char* title;
        Date reldate;
        const char* code;
        int64_t mailed;
        bool active;
    };
    // The cases sit on the edges of the layout: a title past thirty characters, the largest
    // seven-digit count, a negative count, an empty date and an empty code. The last title has
    // three umlauts before its thirtieth character, so in UTF-8 a cut by bytes and a cut by
    // characters would fall in different places.
    const std::vector<Case> cases = {
        {1, "SPRING CATALOG", Date(2024, 3, 1), "SP24", 25000, true},
        {12, "A TITLE MUCH LONGER THAN THE THIRTY CHARACTERS SHOWN", Date(2023, 12, 31), "LONG",
         9999999, true},
        {123, "NO DATE", Date(), "", 0, false},
        {99999, "RETURNS", Date(2024, 2, 29), "RT", -12345, false},
        {7, "GRÜSSE AUS KÖLN, DER TITEL LÄUFT WEITER", Date(2024, 1, 9), "KÖ", 1000, true},
    };
    const auto [top, bottom] = catalogListHeadings();
    // The bar closing each line makes trailing blanks visible in the file and part of the
    // comparison.
    std::string actual = top + "|\n" + bottom + "|\n";
    // One record serves all the cases, so the loop has to set all six fields each time; a field
    // left out would carry over from the case before.
    Record row(*m_registry.find("catalogs"));
    for (const Case& c : cases) {
        row.set("catnum", Value(c.catnum));
        row.set("cattitle", Value(c.title));
        row.set("reldate", Value(c.reldate));
        row.set("skey_code", Value(c.code));
        row.set("mailed", Value(c.mailed));
        row.set("active", Value(c.active));
        actual += catalogLine(row) + "|\n";
    }
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. If the file
    // cannot be opened, the expected text is empty and the test fails.
    std::ifstream in(dataFile("catalog_lines.expected"), std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        // Written only on a mismatch, beside the expected file, so the two can be compared
        // directly.
        std::ofstream(dataFile("catalog_lines.actual"), std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
}

// --- the list ------------------------------------------------------------------------------

TEST_P(CatalogListTest, TheListHoldsEveryCatalogInNumberOrderOverCattemp) {
    const std::string longTitle = "A TITLE MUCH LONGER THAN THE THIRTY CHARACTERS SHOWN";
    addCatalog(3, "THIRD", Date(2024, 1, 1));
    addCatalog(1, longTitle, Date(2023, 1, 1), false);
    addCatalog(2, "SECOND", Date(2024, 2, 1));
    core::Session& s = open();
    CatalogList list(s);
    EXPECT_EQ(numbersOf(list), (Strings{"1", "2", "3"}));
    EXPECT_EQ(list.selected(), 0U);
    // Thirty characters of the title and then one blank: the cut leaves the next column where it
    // is.
    EXPECT_EQ(list.lines()[0].line.substr(0, 31), longTitle.substr(0, 30) + " ");
    EXPECT_FALSE(list.lines()[0].active);
    platform::Table* work = s.area("cattemp");
    // Fatal, because the pointer is dereferenced next.
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->order(), "tagnum");
    work->goTop();
    EXPECT_EQ(platform::textOf(work->get("cattitle")), longTitle) << "the whole title is copied";
    // The stored text comes back without the line's trailing blanks, so the list's line is trimmed
    // before comparing.
    EXPECT_EQ(platform::textOf(work->get("descline")), platform::rtrim(list.lines()[0].line));
    // Natural order is 3, 1, 2, so index 1 is catalog 1, the second one added. Its title is still
    // whole in catalogs although the list shows it cut.
    EXPECT_EQ(stored("catalogs", "catnum", "cattitle")[1], "1|" + longTitle);
    finish();
}

// Each button on an empty list: what it says, and that it starts nothing.
TEST_P(CatalogListTest, ButtonsOnAnEmptyListSayWhyAndStartNothing) {
    struct Case {
        const char* name;
        std::function<void(CatalogList&)> press;
        std::vector<std::pair<std::string, bool>> questions;
        Strings messages;
    };
    // Three buttons explain themselves, while Edit, Update SKUs and a double-click do nothing
    // without a word. Update Counts still asks its question and reports completion, yet starts no
    // module because there is no active catalog to count.
    const std::vector<Case> cases = {
        {"Mark Inactive",
         [](CatalogList& l) { l.markInactive(); },
         {},
         {std::string(kNoCatalogsToMarkText)}},
        {"Copy to New Catalog",
         [](CatalogList& l) { l.copyToNew(); },
         {},
         {std::string(kSelectCatalogFirstText)}},
        {"Copy to Existing Catalog",
         [](CatalogList& l) { l.copyToExisting(); },
         {},
         {std::string(kSelectCatalogFirstText)}},
        {"Edit", [](CatalogList& l) { l.edit(); }, {}, {}},
        {"Update SKUs", [](CatalogList& l) { l.updateSkus(); }, {}, {}},
        {"a double-click", [](CatalogList& l) { l.activate(0); }, {}, {}},
        {"Update Counts",
         [](CatalogList& l) { l.updateCounts(); },
         {{std::string(kUpdateCountsQuestion), true}},
         {std::string(kCountsCompleteText)}},
    };
    core::Session& s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogList list(s);
        EXPECT_TRUE(list.lines().empty());
        for (const auto& [question, answer] : c.questions) {
            // The answer is queued before the press, since the question is asked and answered
            // inside it.
            ui().expectYesNo(question, answer);
        }
        c.press(list);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(m_calls, std::vector<Call>{});
        EXPECT_FALSE(list.closed());
        finish();
        // The cases share one session and its scripted answers, so the messages are dropped here;
        // otherwise the next case would see them too.
        ui().clear();
    }
    CatalogList list(s);
    list.exit();
    EXPECT_TRUE(list.closed());
    // Leaving an empty list still rebuilds catarr, which then holds just the "None" row.
    EXPECT_EQ(catarr(s), Strings{"None|0"});
}

TEST_P(CatalogListTest, EditOpensTheStoredCatalogOrSaysItIsGone) {
    addCatalog(1, "FIRST");
    addCatalog(2, "SECOND");
    core::Session& s = open();
    // Plays the edit screen: it finds the stored row by the working copy's number and changes the
    // title there. The list must read the row again to show the new title. The ASSERT macros in
    // here leave only the lambda, not the test.
    m_fakes["catlgae"] = [](core::Session& session, const std::vector<Value>&) {
        platform::Table* catalogs = core::openedTable(session, "catalogs", session.dataSet.datadir);
        ASSERT_NE(catalogs, nullptr);
        (void)catalogs->setOrder("catnum");
        ASSERT_TRUE(catalogs->seek(catalogScreens(session).catalog->get("catnum"),
                                   platform::SeekMode::Exact));
        catalogs->replace("cattitle", Value("SECOND, EDITED"));
    };
    CatalogList list(s);
    list.select(1);
    list.edit();
    EXPECT_EQ(m_calls, (std::vector<Call>{{"catlgae", {"EDIT"}, 2}}));
    EXPECT_EQ(list.lines()[1].line.substr(0, 14), "SECOND, EDITED");
    EXPECT_EQ(list.selected(), 1U);

    // Gone from `catalogs` since the list was built: the edit screen does not open.
    emptyTable("catalogs");
    m_calls.clear();
    list.select(0);
    list.edit();
    EXPECT_EQ(messages(), Strings{std::string(kCatalogNotFoundText)});
    EXPECT_EQ(messages()[0].back(), ' ') << "the text keeps its trailing blank";
    EXPECT_EQ(m_calls, std::vector<Call>{});
    finish();
}

TEST_P(CatalogListTest, AddAndCopyToNewListTheCatalogTheyMade) {
    struct Case {
        const char* name;
        std::function<void(CatalogList&)> press;
        bool makesOne;
        Call call;
        bool handsItBack = true;  // the screen leaves the new catalog in the working copy
    };
    // Add starts its screen on a blank working copy, number 0, whereas a copy starts on the
    // highlighted source, 5. In the last case the working copy still says 5 afterwards, so the
    // list cannot find the new catalog by that number alone.
    const std::vector<Case> cases = {
        {"Add, saved", [](CatalogList& l) { l.add(); }, true, {"catlgae", {"ADD"}, 0}},
        {"Add, left without saving",
         [](CatalogList& l) { l.add(); },
         false,
         {"catlgae", {"ADD"}, 0}},
        {"Copy to New Catalog",
         [](CatalogList& l) { l.copyToNew(); },
         true,
         {"catcopy", {"ADD"}, 5}},
        {"Copy to New Catalog, the working copy left on the source",
         [](CatalogList& l) { l.copyToNew(); },
         true,
         {"catcopy", {"ADD"}, 5},
         false},
    };
    // Raised before use, so the cases make 11, 12, 13 and 14. Being above 8, the new catalog sorts
    // last, which is why index 2 is expected below.
    int64_t next = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored rows outlast a case, so each one starts again from just 5 and 8.
        emptyTable("catalogs");
        addCatalog(5, "SOURCE");
        addCatalog(8, "OTHER");
        core::Session& s = open();
        m_calls.clear();
        const int64_t made = ++next;
        const bool makesOne = c.makesOne;
        const bool handsItBack = c.handsItBack;
        // Captures plain values because m_fakes keeps the function after this turn of the loop has
        // ended and its locals are gone.
        auto fake = [this, made, makesOne, handsItBack](core::Session& session,
                                                        const std::vector<Value>&) {
            if (!makesOne) {
                // Leaving without saving adds no row and does not touch the working copy.
                return;
            }
            addCatalog(made, "NEW ONE");
            if (!handsItBack) {
                return;
            }
            // Only the number is filled in; that is enough for the list to find the line, and the
            // title it shows comes from the stored row.
            Record copy(*session.store().registry().find("catalogs"));
            copy.set("catnum", Value(made));
            catalogScreens(session).catalog = copy;
        };
        // One fake serves both names since a case presses a single button; the recorded call tells
        // which module ran.
        m_fakes["catlgae"] = fake;
        m_fakes["catcopy"] = fake;
        CatalogList list(s);
        c.press(list);
        EXPECT_EQ(m_calls, std::vector<Call>{c.call});
        if (c.makesOne) {
            EXPECT_EQ(numbersOf(list), (Strings{"5", "8", std::to_string(made)}));
            EXPECT_EQ(list.selected(), 2U) << "the new catalog is highlighted";
            EXPECT_EQ(list.lines()[2].line.substr(0, 7), "NEW ONE");
        } else {
            EXPECT_EQ(numbersOf(list), (Strings{"5", "8"}));
            EXPECT_EQ(list.selected(), 0U);
        }
        finish();
    }
}

TEST_P(CatalogListTest, MarkInactiveMarksTheCatalogThenAsksAboutItsKeys) {
    struct Case {
        const char* name;
        bool keysToo;
        Strings keys;
    };
    // K3 belongs to the other catalog and K4 is inactive from the start. With Yes, K1 and K2
    // change, K3 must stay active and K4 must stay as it was.
    const std::vector<Case> cases = {
        {"No leaves the keys active", false, {"K1|.T.", "K2|.T.", "K3|.T.", "K4|.F."}},
        {"Yes clears the catalog's keys only", true, {"K1|.F.", "K2|.F.", "K3|.T.", "K4|.F."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("catalogs");
        emptyTable("adverts");
        addCatalog(1, "FIRST");
        addCatalog(2, "SECOND");
        addKey("K1", 2);
        addKey("K2", 2);
        addKey("K3", 1);
        addKey("K4", 2, false);
        core::Session& s = open();
        CatalogList list(s);
        list.select(1);
        ui().expectYesNo(std::string(kDeactivateKeysQuestion), c.keysToo);
        list.markInactive();
        // Expected for both answers: the question decides about the keys and not about the
        // catalog.
        EXPECT_EQ(stored("catalogs", "catnum", "active"), (Strings{"1|.T.", "2|.F."}));
        EXPECT_FALSE(list.lines()[1].active);
        // The last column is three characters wide, so "No" is followed by a blank to match "Yes".
        EXPECT_EQ(list.lines()[1].line.substr(list.lines()[1].line.size() - 3), "No ");
        EXPECT_EQ(list.selected(), 1U);
        EXPECT_EQ(stored("adverts", "advert", "active"), c.keys);
        EXPECT_EQ(messages(), Strings{});
        finish();
    }
}

// A source key another workstation holds keeps every key of the catalog as it was, after
// the message; the catalog itself is marked.
TEST_P(CatalogListTest, AKeyHeldElsewhereLeavesEveryKeyActive) {
    addCatalog(2, "SECOND");
    addKey("K1", 2);
    addKey("K2", 2);
    // A second session with its own open table holds the lock, so the list meets it as another
    // user's.
    testing::SessionRig& other = newDataSetSession();
    platform::Table* keys =
        core::openedTable(*other.session, "adverts", other.session->dataSet.datadir);
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->setOrder("advert"));
    // The lock goes on K2, the later key. Clearing keys one by one as they are reached would
    // already have changed K1, so K1 still being active shows that nothing is written unless all
    // can be.
    ASSERT_TRUE(keys->seek(Value("K2"), platform::SeekMode::Exact));
    ASSERT_TRUE(keys->lock());
    core::Session& s = open();
    CatalogList list(s);
    ui().expectYesNo(std::string(kDeactivateKeysQuestion), true);
    list.markInactive();
    EXPECT_EQ(messages(), Strings{std::string(kCatalogRowInUseText)});
    EXPECT_EQ(stored("adverts", "advert", "active"), (Strings{"K1|.T.", "K2|.T."}));
    // The catalog is marked although its keys were refused, so the two updates do not stand or
    // fall together.
    EXPECT_EQ(stored("catalogs", "catnum", "active"), Strings{"2|.F."});
    // Held until after the checks, and released before the sessions are finished.
    keys->unlock();
    finish();
}

TEST_P(CatalogListTest, UpdateCountsRebuildsTheActiveCatalogsInListOrder) {
    struct Case {
        const char* name;
        bool answer;
        bool cancelled;
        std::vector<Call> calls;
        Strings messages;
    };
    // Catalogs go in as 9, 3, 1, 2. Number 1 is inactive and is left out, so the module gets "2",
    // "3", "9" in one call. The -1 shows that no working copy is set for it, as nothing earlier in
    // this session did so.
    const std::vector<Case> cases = {
        {"Yes",
         true,
         false,
         {{"UpCatCnt", {"2", "3", "9"}, -1}},
         {std::string(kCountsCompleteText)}},
        {"Yes, stopped by the user", true, true, {{"UpCatCnt", {"2", "3", "9"}, -1}}, {}},
        {"No", false, false, {}, {}},
    };
    addCatalog(9, "NINE");
    addCatalog(3, "THREE");
    addCatalog(1, "ONE, INACTIVE", Date(), false);
    addCatalog(2, "TWO");
    core::Session& s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        const bool cancelled = c.cancelled;
        // Sets the flag to either value, so each run that reaches the module decides it afresh.
        // When it is true, the completion message is withheld.
        m_fakes["UpCatCnt"] = [cancelled](core::Session& session, const std::vector<Value>&) {
            catalogScreens(session).countsCancelled = cancelled;
        };
        CatalogList list(s);
        ui().expectYesNo(std::string(kUpdateCountsQuestion), c.answer);
        list.updateCounts();
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(messages(), c.messages);
        finish();
        ui().clear();
    }
}

TEST_P(CatalogListTest, TheOtherScreensGetTheHighlightedCatalogAsTheWorkingCopy) {
    addCatalog(4, "FOUR", Date(2024, 4, 1));
    addCatalog(6, "SIX", Date(2024, 6, 1));
    core::Session& s = open();
    CatalogList list(s);
    list.activate(1);
    list.select(0);
    list.updateSkus();
    list.compReport();
    list.copyToExisting();
    EXPECT_EQ(
        m_calls,
        (std::vector<Call>{
            {"catusku", {}, 6}, {"catusku", {}, 4}, {"cscmprp", {}, 4}, {"catcopy", {"EDIT"}, 4}}));
    // Checks the title and date because the whole record is handed over, not just the number.
    EXPECT_EQ(platform::textOf(catalogScreens(s).catalog->get("cattitle")), "FOUR");
    EXPECT_EQ(catalogScreens(s).catalog->get("reldate").date(), Date(2024, 4, 1));
    finish();
}

TEST_P(CatalogListTest, MarkSkusInactiveRunsTheUpdateAndCountsTheActiveItems) {
    // The catalog carries A and B, and C is in no catalog, so C is the one item the update may
    // turn inactive.
    addCatalog(1, "ONE");
    appendRow(data(), "catgskus", {{"catnum", Value(1)}, {"item", Value("A")}});
    appendRow(data(), "catgskus", {{"catnum", Value(1)}, {"item", Value("B")}});
    for (const char* item : {"A", "B", "C"}) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(item)}, {"active", Value(true)}});
    }
    core::Session& s = open();
    CatalogList list(s);
    // No is tried first, while all three items are active, so any write would show. It also leaves
    // no message, which is why the later check expects exactly the two from the Yes run.
    ui().expectYesNo(std::string(kMarkSkusQuestion), false);
    list.markSkusInactive();
    EXPECT_EQ(stored("skus", "item", "active"), (Strings{"A|.T.", "B|.T.", "C|.T."}));
    EXPECT_EQ(messages(), Strings{});
    ui().expectYesNo(std::string(kMarkSkusQuestion), true);
    list.markSkusInactive();
    EXPECT_EQ(stored("skus", "item", "active"), (Strings{"A|.T.", "B|.T.", "C|.F."}));
    EXPECT_EQ(messages(),
              (Strings{" Update of SKUS table complete. \n\n     2 SKU's are now marked as active.",
                       std::string(kSkusReloginText)}));
    finish();
}

TEST_P(CatalogListTest, TheLauncherShowsTheListAndClosingRebuildsCatarr) {
    addCatalog(1, "OLD", Date(2023, 5, 1));
    addCatalog(2, "NEW", Date(2024, 5, 1));
    // Uses begin() and not open(): running the module has to build cattemp itself, and the area
    // must be gone again afterwards.
    core::Session& s = begin();
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "the close button" : "the window's close box");
        // Emptied so that the rows found below can only come from this closing.
        s.arrays.catarr.clear();
        screens().expectForm<CatalogList>([byButton](CatalogList& list) {
            EXPECT_EQ(list.lines().size(), 2U);
            // Returning without calling exit() is the close-box case; both ways out must rebuild
            // catarr.
            if (byButton) {
                list.exit();
            }
        });
        EXPECT_TRUE(s.modules.run(s, "catalogs"));
        // Catalog 2, with the later release date, comes before catalog 1, and the "None" row
        // closes the array.
        EXPECT_EQ(catarr(s), (Strings{"NEW|2", "OLD|1", "None|0"}));
        EXPECT_EQ(s.area("cattemp"), nullptr);
        finish();
    }
}

// GoogleTest runs the TEST_P bodies only for a suite that is instantiated. CatalogPictureTest is a
// plain TEST and does not depend on this.
QUORVANE_INSTANTIATE_ENGINES(CatalogListTest);

}  // namespace
}  // namespace quorvane::marketing

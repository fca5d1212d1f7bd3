/*
 * Drives the source key add/edit screen without a display and compares its working copy, its
 * messages and the stored rows with what is expected. A test resets the data, begins a session,
 * optionally stands `adverts` on a key, builds a SourceKeyEdit, calls its setters and leave
 * handlers, and then saves or cancels. Forms and questions that the screen will raise have to be
 * queued with expectForm or expectYesNo before the call that raises them. Table-driven tests share
 * one data set or reset it per case, and finish() ends the session before the next begin().
 */
#include "marketing/source_key_edit.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_pickers.h"
#include "marketing/ad_categories.h"
#include "marketing/source_key_edit_fixture.h"
#include "marketing/source_key_list.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using Strings = std::vector<std::string>;
using Mode = SourceKeyEditMode;

// Column order behind keys(): an expected row such as "OLD|OLD KEY|F||7|" reads key, description,
// active, empty date, catalog 7 and empty category.
const Strings kKeyFields = {"advert", "addesc", "active", "addate", "ad_catnum", "adcategory"};

// Parameterized by store engine, so a case may rely only on behaviour that the engines share.
class SourceKeyEditModelTest : public testing::SourceKeyEditTest {
protected:
    // The base SetUp has to come first, because reset() works on the data set and the table
    // registry.
    void SetUp() override {
        SourceKeyEditTest::SetUp();
        reset();
    }

    /// The data set as each case starts: no key, one catalog, one category, one market type
    /// (the optional tables made again where a case dropped them).
    void reset() {
        // Dropped tables are made again before the emptying below, which then finds each of them
        // present whatever the previous case did.
        for (const char* table : {"adcategories", "markettypes"}) {
            if (!data().hasTable(m_registry.get(table))) {
                data().createTable(m_registry.get(table));
            }
        }
        // Emptying `adverts` as well lets a loop reuse the same keys in case after case without
        // meeting the rows of the one before.
        for (const char* table : {"adverts", "catalogs", "adcategories", "markettypes"}) {
            emptyTable(table);
        }
        // Catalog 7 is the one catalog number that resolves: its title is "SPRING 2024" and its
        // key prefix "SP24". Tests use 0 for no catalog and 99 for a number that is not on file.
        addRow("catalogs", {{"catnum", Value(7)},
                            {"cattitle", Value("SPRING 2024")},
                            {"skey_code", Value("SP24")}});
        addRow("adcategories", {{"adcategory", Value("PRINT")}, {"adcatdesc", Value("PRINT ADS")}});
        addRow("markettypes", {{"marketcode", Value("M1")}, {"marketdesc", Value("Magazines")}});
    }

    /// Stands the session's `adverts` on a key, as the maintenance list does before an edit.
    static void standOn(core::Session& s, const std::string& key) {
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        platform::Table* adverts = s.area("adverts");
        ASSERT_NE(adverts, nullptr);
        ASSERT_TRUE(adverts->seek(Value(key), platform::SeekMode::Exact)) << key;
    }

    // Reads through a table handle opened for the call, not through the session's `adverts`, so it
    // shows what was written to the store and leaves the session's row position alone.
    Strings keys() { return stored("adverts", kKeyFields); }
};

// Builds the screen in every mode over the same current row and checks what the working copy
// starts with. Only Edit may take its values from that row; the other modes start as an active new
// key.
TEST_P(SourceKeyEditModelTest, EachModeOpensOnItsWorkingCopy) {
    struct Case {
        const char* name;
        Mode mode;
        std::string curadvert;
        std::string prefix;
        int64_t catnum;
        std::string key;
        bool active;
        int64_t adCatnum;
        std::string shownPrefix;
        std::string title;
        bool keyEditable;
        bool continueShown;
    };
    // The caller's key is trimmed and uppercased, so " ab1 " opens as "AB1". One of ten characters
    // does not fit the nine-character field and is dropped whole, not cut, leaving the box empty.
    // Add ignores a catalog number passed in, while CalledFromCatalogs takes both the number and
    // the prefix.
    const std::vector<Case> cases = {
        {"add", Mode::Add, "", "", 0, "", true, 0, "", "", true, true},
        {"add ignores a caller's catalog", Mode::Add, "", "", 7, "", true, 0, "", "", true, true},
        {"edit copies the current row", Mode::Edit, "", "", 0, "OLD", false, 7, "SP24",
         "SPRING 2024", false, true},
        {"populate takes the caller's key", Mode::PopulateAndAdd, " ab1 ", "", 0, "AB1", true, 0,
         "", "", true, false},
        {"populate with a key wider than the field", Mode::PopulateAndAdd, "ABCDEFGHIJ", "", 0, "",
         true, 0, "", "", true, false},
        {"from the catalogs", Mode::CalledFromCatalogs, "", "SP24", 7, "", true, 7, "SP24",
         "SPRING 2024", true, true},
    };
    // Stored inactive and with a catalog, so that a row copied in Edit mode cannot be mistaken for
    // the defaults of a new key (active, catalog 0).
    addKey("OLD",
           {{"ad_catnum", Value(7)}, {"active", Value(false)}, {"addesc", Value("OLD KEY")}});
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every case, also to empty, so that the key of a populate case does not carry over
        // into the next one.
        s.setMemvar("curadvert", Value(c.curadvert));
        // Repeated per case so that each screen opens with `adverts` on OLD, including the modes
        // that must ignore the current row.
        standOn(s, "OLD");
        const SourceKeyEdit screen(s, c.mode, c.prefix, c.catnum);
        EXPECT_EQ(screen.text("advert"), c.key);
        EXPECT_EQ(screen.row().get("active").logical(), c.active);
        EXPECT_EQ(screen.row().get("ad_catnum").integer(), c.adCatnum);
        EXPECT_EQ(screen.keyPrefix(), c.shownPrefix);
        EXPECT_EQ(screen.catalogTitle(), c.title);
        EXPECT_EQ(screen.keyEditable(), c.keyEditable);
        EXPECT_EQ(screen.saveAndContinueShown(), c.continueShown);
        EXPECT_TRUE(screen.marketTypesShown());
        EXPECT_TRUE(screen.categoriesShown());
        EXPECT_EQ(screen.marketTypes(), (std::vector<MarketType>{{"Magazines", "M1"}}));
    }
    EXPECT_EQ(messages(), Strings{});
    finish();
}

// The key test must compare whole keys: with AB and ABCD on file, neither the shorter ABC nor the
// longer AB12 counts as taken, as a prefix match would have it.
TEST_P(SourceKeyEditModelTest, LeavingTheKeyBoxTestsForTheExactKey) {
    struct Case {
        const char* name;
        Mode mode;
        std::string typed;
        bool free;
    };
    // " ab " is refused like "AB", which shows that the entry is trimmed and uppercased before the
    // lookup. An empty key passes here without a message; it is the save that refuses it.
    const std::vector<Case> cases = {
        {"a key on file", Mode::Add, "AB", false},
        {"typed in lower case with blanks", Mode::Add, " ab ", false},
        {"the beginning of a longer key", Mode::Add, "ABC", true},
        {"a longer key than one on file", Mode::PopulateAndAdd, "AB12", true},
        {"from the catalogs", Mode::CalledFromCatalogs, "AB", false},
        {"an empty key is not looked up", Mode::Add, "", true},
    };
    addKey("AB");
    addKey("ABCD");
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session serves all cases, so messages pile up and each case counts from its own
        // starting point.
        const size_t before = messages().size();
        SourceKeyEdit screen(s, c.mode);
        ASSERT_TRUE(screen.setKey(c.typed));
        EXPECT_EQ(screen.leaveKey(), c.free);
        const Strings expected = c.free ? Strings{} : Strings{std::string(kSourceKeyExistsText)};
        EXPECT_EQ(messagesFrom(before), expected);
        // Leaving "Catalog No." makes the same test again.
        screen.leaveCatalogNo();
        // The second test repeats the message: a taken key gives two in all, one per box left, and
        // a free key gives none.
        EXPECT_EQ(messages().size(), before + 2 * expected.size());
        if (!c.free) {
            EXPECT_EQ(screen.focus(), SourceKeyFocus::Key);
        }
    }
    finish();
}

// A refused save must leave the file and the entry untouched and put the focus on the box at
// fault. An accepted one writes one row and closes the screen. An added key is stored active with
// the day's date, whatever the Active? box says, whereas an edit keeps the box's value and the
// row's own date.
TEST_P(SourceKeyEditModelTest, SaveRefusesWritesOnceAndStoresTheAddAsActiveToday) {
    struct Case {
        const char* name;
        Mode mode;
        std::string key;
        std::string category;
        bool untickActive;
        bool dropCategories;
        bool saved;
        Strings messages;
        SourceKeyFocus focus;
        Strings expected;
    };
    // The row as seeded below; a case that does not edit OLD expects it back unchanged.
    const std::string old = "OLD|OLD KEY|F||7|";
    const std::vector<Case> cases = {
        {"an empty key",
         Mode::Add,
         "  ",
         "",
         false,
         false,
         false,
         {std::string(kSourceKeyEmptyText)},
         SourceKeyFocus::Key,
         {old}},
        {"a category not on file",
         Mode::Add,
         "NEW",
         "TV",
         false,
         false,
         false,
         {std::string(kUnknownAdCategoryText)},
         SourceKeyFocus::Category,
         {old}},
        {"a category on file",
         Mode::Add,
         "NEW",
         "PRINT",
         false,
         false,
         true,
         {},
         SourceKeyFocus::Key,
         {old, "NEW|DESC|T|03/05/2024|0|PRINT"}},
        {"no category test without the table",
         Mode::Add,
         "NEW",
         "TV",
         false,
         true,
         true,
         {},
         SourceKeyFocus::Key,
         {old, "NEW|DESC|T|03/05/2024|0|TV"}},
        {"a new key cleared of Active? is stored active",
         Mode::Add,
         " new ",
         "",
         true,
         false,
         true,
         {},
         SourceKeyFocus::Key,
         {old, "NEW|DESC|T|03/05/2024|0|"}},
        {"the save tests the key again",
         Mode::PopulateAndAdd,
         "OLD",
         "",
         false,
         false,
         false,
         {std::string(kSourceKeyExistsText)},
         SourceKeyFocus::Key,
         {old}},
        {"an edit writes the row being edited",
         Mode::Edit,
         "",
         "PRINT",
         true,
         false,
         true,
         {},
         SourceKeyFocus::Key,
         {"OLD|DESC|F||7|PRINT"}},
    };
    // The data is rebuilt and a new session begun per case, since several cases store the same key
    // NEW and one of them drops a table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        addKey("OLD",
               {{"ad_catnum", Value(7)}, {"active", Value(false)}, {"addesc", Value("OLD KEY")}});
        core::Session& s = begin();
        standOn(s, "OLD");
        SourceKeyEdit screen(s, c.mode);
        // Edit mode refuses a change of key, so only the other modes type one.
        if (c.mode != Mode::Edit) {
            ASSERT_TRUE(screen.setKey(c.key));
        }
        ASSERT_TRUE(screen.setDescription("DESC"));
        ASSERT_TRUE(screen.setCategory(c.category));
        if (c.dropCategories) {
            // The table goes while the screen is open: the save looks at the live database.
            dropTable("adcategories");
        }
        if (c.untickActive) {
            ASSERT_TRUE(screen.setFlag("active", false));
        }
        // Taken after all entries, just before the save, so the comparison further down shows that
        // a refused save alters nothing in the working copy, for example by forcing `active` to
        // true.
        const platform::Record before = screen.row();
        const size_t shown = messages().size();
        EXPECT_EQ(screen.saveAndExit(), c.saved);
        EXPECT_EQ(screen.closed(), c.saved);
        EXPECT_EQ(messagesFrom(shown), c.messages);
        EXPECT_EQ(keys(), c.expected);
        if (!c.saved) {
            // Checked for refusals only; in the saved cases the focus given in the table is just a
            // filler.
            EXPECT_EQ(screen.focus(), c.focus);
            EXPECT_EQ(screen.text("advert"), platform::rtrim(before.get("advert").text()));
            EXPECT_EQ(screen.row().get("active"), before.get("active"));
        }
        finish();
    }
}

// Touches fields of differing types (memo, decimal, dates, list choice, flag, whole number) in one
// edit and reads them back from the store, so that a field left out of the write shows up.
TEST_P(SourceKeyEditModelTest, AnEditWritesEveryFieldMemosIncluded) {
    addKey("OLD", {{"promomsg", Value("old text")}, {"discpct", Value(platform::Decimal(5))}});
    core::Session& s = begin();
    standOn(s, "OLD");
    SourceKeyEdit screen(s, Mode::Edit);
    // The key identifies the row being edited and therefore cannot be retyped; the row must still
    // be stored as OLD.
    EXPECT_FALSE(screen.setKey("OTHER"));
    screen.setPromotion("Ten percent off\nall spring items");
    ASSERT_TRUE(screen.setDiscount("12.5"));
    ASSERT_TRUE(screen.setStartDate("03/01/2024"));
    // A date mask with nothing but blanks is a valid entry meaning no date, and is stored as an
    // empty date.
    ASSERT_TRUE(screen.setStopDate("  /  /    "));
    // The argument is an index into the market types shown, not a code: entry 0 is Magazines, so
    // "M1" is stored.
    ASSERT_TRUE(screen.setMarketType(0));
    ASSERT_TRUE(screen.setAdType(kExternalAdType));
    ASSERT_TRUE(screen.setFlag("wholesale", true));
    ASSERT_TRUE(screen.setMailingQty("25000"));
    EXPECT_TRUE(screen.saveAndExit());
    EXPECT_EQ(
        stored("adverts", {"advert", "promomsg", "discpct", "start_date", "stop_date", "marketcode",
                           "ad_type", "wholesale", "admailqty"}),
        Strings{"OLD|Ten percent off\nall spring items|12.5|03/01/2024||M1|External|T|25000"});
    // The session's table shows the row as written.
    EXPECT_EQ(platform::rtrim(s.area("adverts")->get("ad_type").text()), "External");
    finish();
}

// The screen works on a copy, so it can outlive its row. The save has to notice that the key is
// gone, say so, and neither bring the row back nor close.
TEST_P(SourceKeyEditModelTest, AnEditOfAKeyDeletedMeanwhileWritesNothing) {
    addKey("OLD");
    core::Session& s = begin();
    standOn(s, "OLD");
    SourceKeyEdit screen(s, Mode::Edit);
    {
        // A second handle on the table plays the other user. OLD is the sole row, so goTop() lands
        // on it, and the block closes the handle before the save.
        auto other = data().open(m_registry.get("adverts"), "adverts_gone");
        other->goTop();
        other->deleteRecord();
    }
    EXPECT_FALSE(screen.saveAndExit());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(messages(), Strings{std::string(kSourceKeyGoneText)});
    EXPECT_EQ(keys(), Strings{});
    finish();
}

// After a save that continues, description, promotion, discount, quantity and catalog start afresh
// along with the key and the active flag, while the remaining entries carry over to the next key.
// An edit turns into an add at this point.
TEST_P(SourceKeyEditModelTest, SaveAndContinueClearsFiveFieldsAndGoesOnAdding) {
    struct Case {
        const char* name;
        Mode mode;
        int64_t callerCatnum;
        int64_t nextCatnum;
    };
    const std::vector<Case> cases = {
        {"add: the next key has no catalog", Mode::Add, 0, 0},
        {"from the catalogs: the caller's catalog", Mode::CalledFromCatalogs, 7, 7},
        {"edit: the next entry is a new key", Mode::Edit, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        addKey("OLD", {{"addesc", Value("OLD KEY")}});
        core::Session& s = begin();
        standOn(s, "OLD");
        SourceKeyEdit screen(s, c.mode, "", c.callerCatnum);
        if (c.mode != Mode::Edit) {
            ASSERT_TRUE(screen.setKey("K1"));
        }
        ASSERT_TRUE(screen.setDescription("FIRST"));
        screen.setPromotion("promo");
        ASSERT_TRUE(screen.setDiscount("10"));
        ASSERT_TRUE(screen.setMailingQty("500"));
        // 99 is not on file: the title changes to the notice, yet the number is accepted and
        // stored with the first key.
        ASSERT_TRUE(screen.setCatalogNo("99"));
        screen.leaveCatalogNo();
        EXPECT_EQ(screen.catalogTitle(), kNoCatalogFoundText);
        // Cleared to show both outcomes: the added K1 is stored as T all the same, the edited OLD
        // as F, and the next entry starts ticked again.
        ASSERT_TRUE(screen.setFlag("active", false));
        ASSERT_TRUE(screen.setFlag("dropship", true));
        ASSERT_TRUE(screen.setCategory("PRINT"));
        EXPECT_TRUE(screen.saveAndContinue());
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(screen.mode(), c.mode == Mode::Edit ? Mode::Add : c.mode);
        EXPECT_TRUE(screen.keyEditable());
        EXPECT_EQ(screen.focus(), SourceKeyFocus::Key);
        for (const char* field : {"advert", "addesc", "promomsg"}) {
            EXPECT_EQ(screen.text(field), "") << field;
        }
        EXPECT_EQ(screen.text("discpct"), "0.00");
        EXPECT_EQ(screen.text("admailqty"), "0");
        EXPECT_TRUE(screen.row().get("active").logical());
        // In the catalogs mode the number returns to the caller's 7, not to the 99 typed for the
        // first key; in the other modes it returns to 0.
        EXPECT_EQ(screen.row().get("ad_catnum").integer(), c.nextCatnum);
        EXPECT_EQ(screen.catalogTitle(), c.nextCatnum == 0 ? "" : "SPRING 2024");
        // What the five fields do not cover stays for the next key.
        EXPECT_TRUE(screen.row().get("dropship").logical());
        EXPECT_EQ(screen.text("adcategory"), "PRINT");
        ASSERT_TRUE(screen.setKey("K2"));
        EXPECT_TRUE(screen.saveAndExit());
        // The first save wrote K1 in the add modes but OLD itself in Edit, so the edit case
        // expects "OLD|FIRST|F||99|PRINT" and the add cases "K1|FIRST|T|03/05/2024|99|PRINT".
        const std::string first = c.mode == Mode::Edit ? "OLD" : "K1";
        Strings expected = {first + "|FIRST|" + (c.mode == Mode::Edit ? "F||" : "T|03/05/2024|") +
                            "99|PRINT"};
        // In the add modes the seeded OLD is untouched and, being the oldest row, comes first in
        // natural order.
        if (c.mode != Mode::Edit) {
            expected.insert(expected.begin(), "OLD|OLD KEY|F||0|");
        }
        // K2 has an empty description because that field was cleared, but still PRINT because the
        // category was kept.
        expected.push_back("K2||T|03/05/2024|" + std::to_string(c.nextCatnum) + "|PRINT");
        EXPECT_EQ(keys(), expected);
        // Both saves count, the one that continued and the one that closed.
        EXPECT_EQ(screen.savedCount(), 2);
        finish();
    }
}

// Setters refuse an entry that does not fit as a whole: they return false and keep the previous
// value, never cutting or rounding. The cases pair the largest entry taken with the first one
// refused.
TEST_P(SourceKeyEditModelTest, EntriesBeyondTheirFieldsAreRefusedAsTyped) {
    struct Case {
        const char* name;
        bool (SourceKeyEdit::*set)(std::string_view);
        const char* field;
        std::string typed;
        bool taken;
        std::string kept;
    };
    // A refused entry falls back to the value typed at the start of the loop body, for example
    // "1.255" leaves the discount at "1.00". Text is uppercased where key and category are
    // concerned, and "12." counts as complete and shows as "12.00".
    const std::vector<Case> cases = {
        {"a key of nine", &SourceKeyEdit::setKey, "advert", "abcdefghi", true, "ABCDEFGHI"},
        {"a key of ten", &SourceKeyEdit::setKey, "advert", "abcdefghij", false, "OLD"},
        {"a description of 80", &SourceKeyEdit::setDescription, "addesc", std::string(80, 'd'),
         true, std::string(80, 'd')},
        {"a description of 81", &SourceKeyEdit::setDescription, "addesc", std::string(81, 'd'),
         false, "OLD"},
        {"a category of nine", &SourceKeyEdit::setCategory, "adcategory", "print ads", true,
         "PRINT ADS"},
        {"a category of ten", &SourceKeyEdit::setCategory, "adcategory", "print adss", false,
         "OLD"},
        {"a discount of 999.99", &SourceKeyEdit::setDiscount, "discpct", "999.99", true, "999.99"},
        {"a discount of 1000", &SourceKeyEdit::setDiscount, "discpct", "1000", false, "1.00"},
        {"a point typed last", &SourceKeyEdit::setDiscount, "discpct", "12.", true, "12.00"},
        {"a discount of three decimals", &SourceKeyEdit::setDiscount, "discpct", "1.255", false,
         "1.00"},
        {"a negative discount", &SourceKeyEdit::setDiscount, "discpct", "-5", false, "1.00"},
        {"a quantity of ten digits", &SourceKeyEdit::setMailingQty, "admailqty", "9999999999", true,
         "9999999999"},
        {"a quantity of eleven digits", &SourceKeyEdit::setMailingQty, "admailqty", "99999999999",
         false, "1"},
        {"a date that is none", &SourceKeyEdit::setStartDate, "start_date", "02/30/2024", false,
         "01/02/2024"},
        {"an empty date", &SourceKeyEdit::setStartDate, "start_date", "  /  /    ", true, ""},
        {"a catalog number of letters", &SourceKeyEdit::setCatalogNo, "ad_catnum", "7a", false,
         "1"},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen per case, filled with known values in the fields under test, so that "kept"
        // can be told from "empty".
        SourceKeyEdit screen(s, Mode::Add);
        ASSERT_TRUE(screen.setKey("old"));
        ASSERT_TRUE(screen.setDescription("OLD"));
        ASSERT_TRUE(screen.setCategory("old"));
        ASSERT_TRUE(screen.setDiscount("1"));
        ASSERT_TRUE(screen.setMailingQty("1"));
        ASSERT_TRUE(screen.setStartDate("01/02/2024"));
        ASSERT_TRUE(screen.setCatalogNo("1"));
        EXPECT_EQ((screen.*c.set)(c.typed), c.taken);
        EXPECT_EQ(screen.text(c.field), c.kept);
    }
    SourceKeyEdit screen(s, Mode::Add);
    // `pro` is not among the flags this setter takes; the commission screen sets it through
    // setPro().
    EXPECT_FALSE(screen.setFlag("pro", true));
    EXPECT_FALSE(screen.setAdType("Other"));
    EXPECT_TRUE(screen.setAdType(kHouseAdType));
    EXPECT_EQ(screen.text("ad_type"), "House");
    // One market type is on file, so index 0 is the last valid one and 1 is out of range.
    EXPECT_FALSE(screen.setMarketType(1));
    finish();
}

// The data set may lack either table. The opening then gives one message per missing table, market
// types first, hides the controls concerned and still lets a key be added.
TEST_P(SourceKeyEditModelTest, AMissingOptionalTableRemovesOnlyItsControls) {
    struct Case {
        const char* name;
        std::vector<std::string> dropped;
        Strings messages;
        bool marketShown;
        bool categoriesShown;
    };
    const std::vector<Case> cases = {
        {"both there", {}, {}, true, true},
        {"no market types", {"markettypes"}, {std::string(kNoMarketTypesText)}, false, true},
        {"no ad categories", {"adcategories"}, {std::string(kNoAdCategoriesText)}, true, false},
        {"neither",
         {"markettypes", "adcategories"},
         {std::string(kNoMarketTypesText), std::string(kNoAdCategoriesText)},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const std::string& table : c.dropped) {
            dropTable(table);
        }
        core::Session& s = begin();
        SourceKeyEdit screen(s, Mode::Add);
        // Compared with the whole list, so no message of an earlier case may remain once a new
        // session has begun.
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(screen.marketTypesShown(), c.marketShown);
        EXPECT_EQ(screen.categoriesShown(), c.categoriesShown);
        // With its table gone the setter refuses the entry, so a hidden control cannot put a value
        // into the row.
        EXPECT_EQ(screen.setCategory("PRINT"), c.categoriesShown);
        EXPECT_EQ(screen.setMarketType(0), c.marketShown);
        // The rest of the screen works as before.
        ASSERT_TRUE(screen.setKey("K1"));
        EXPECT_TRUE(screen.saveAndExit());
        EXPECT_EQ(keys().size(), 1U);
        finish();
    }
}

// Opening the screen on an empty table stores a blank row so that the list has something to stand
// on. The second opening must find that row and not add another.
TEST_P(SourceKeyEditModelTest, AnEmptyMarketTypeTableGetsOneBlankRow) {
    emptyTable("markettypes");
    core::Session& s = begin();
    for (int opening = 0; opening < 2; ++opening) {
        const SourceKeyEdit screen(s, Mode::Add);
        EXPECT_EQ(screen.marketTypes(), (std::vector<MarketType>{{"", ""}}));
        EXPECT_EQ(screen.marketTypeIndex(), 0);
    }
    // Two empty fields joined by the separator give "|", so this stands for exactly one blank row.
    EXPECT_EQ(stored("markettypes", {"marketcode", "marketdesc"}), Strings{"|"});
    finish();
}

// Leaving the category box with an unknown code opens the ad categories on that code. The box
// afterwards takes the code the categories screen was left with, and the source key can be saved
// only if that code is really on file.
TEST_P(SourceKeyEditModelTest, TheCategoryBoxOpensTheAdCategoriesOnANewCode) {
    struct Case {
        const char* name;
        std::function<void(AdCategoryEdit&)> step;
        std::string category;
        std::string description;
        bool saved;
    };
    // The first two cases differ in the save alone: answering No leaves TV in the box but not in
    // the table, so the source key is refused. In the third, New drops TV for RADIO, and the box
    // follows.
    const std::vector<Case> cases = {
        {"saved and left by Exit",
         [](AdCategoryEdit& m) {
             EXPECT_EQ(m.code(), "TV");
             EXPECT_TRUE(m.saveEnabled());
             EXPECT_TRUE(m.setDescription("television"));
             EXPECT_TRUE(m.save());
             m.exit();
         },
         "TV", "TELEVISION", true},
        {"left by Exit answering No",
         [this](AdCategoryEdit& m) {
             ui().expectYesNo(std::string(kAdCategorySaveQuestion), false);
             m.exit();
         },
         "TV", "", false},
        {"New, a second code and Save",
         [](AdCategoryEdit& m) {
             m.newCategory();
             EXPECT_TRUE(m.setCode("radio"));
             m.leaveCode();
             EXPECT_TRUE(m.setDescription("radio spots"));
             EXPECT_TRUE(m.save());
             m.exit();
         },
         "RADIO", "RADIO SPOTS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        core::Session& s = begin();
        SourceKeyEdit screen(s, Mode::Add);
        ASSERT_TRUE(screen.setKey("K1"));
        // A category on file opens nothing.
        ASSERT_TRUE(screen.setCategory("print"));
        // No form is queued at this point, because a category on file must be resolved to its
        // description without opening a screen.
        screen.leaveCategory();
        EXPECT_EQ(screen.categoryDescription(), "PRINT ADS");
        ASSERT_TRUE(screen.setCategory("tv"));
        // Queued before the box is left, as the form runs inside leaveCategory() and `step` plays
        // its user.
        screens().expectForm<AdCategoryEdit>(c.step);
        screen.leaveCategory();
        EXPECT_EQ(screen.text("adcategory"), c.category);
        EXPECT_EQ(screen.categoryDescription(), c.description);
        const size_t shown = messages().size();
        EXPECT_EQ(screen.saveAndExit(), c.saved);
        EXPECT_EQ(messagesFrom(shown),
                  c.saved ? Strings{} : Strings{std::string(kUnknownAdCategoryText)});
        finish();
    }
}

// The commission screen edits the working copy of the source key, so its entries reach the store
// only when the source key itself is saved, even after its own Save.
TEST_P(SourceKeyEditModelTest, CommissionEntriesLiveInTheWorkingCopy) {
    // The switch has to be stored before begin(), which is where the session opens its `switches`
    // row.
    setInstallationRow("switches", {{"adv_commis", Value(true)}});
    core::Session& s = begin();
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "saved");
        SourceKeyEdit screen(s, Mode::Add);
        EXPECT_TRUE(screen.commissionShown());
        ASSERT_TRUE(screen.setKey(cancelled ? "K2" : "K1"));
        // Refused entries are mixed in after accepted ones to show that the earlier value stays:
        // sixteen letters leave "Ann", and "nyc" leaves "NY".
        screens().expectForm<CommissionInformation>([](CommissionInformation& m) {
            EXPECT_TRUE(m.setText("a_firstnam", "  Ann "));
            EXPECT_FALSE(m.setText("a_firstnam", std::string(16, 'a')));
            EXPECT_TRUE(m.setText("a_state", "ny"));
            EXPECT_FALSE(m.setText("a_state", "nyc"));
            EXPECT_TRUE(m.setPhone("a_phone", "(555) 123-4567 x12  "));
            EXPECT_FALSE(m.setPhone("a_phone", "555-1234"));
            EXPECT_TRUE(m.setPhone("a_fax", "(   )    -          "));
            EXPECT_TRUE(m.setRate("12.5"));
            EXPECT_FALSE(m.setRate("1000"));
            EXPECT_TRUE(m.setText("comments", "Pays monthly"));
            m.setPro(true);
            m.save();
        });
        screen.commissionInformation();
        EXPECT_EQ(screen.text("a_firstnam"), "Ann");
        // Closed by its close box, the screen keeps its entries as well.
        screens().expectForm<CommissionInformation>([](CommissionInformation& m) {
            EXPECT_EQ(m.text("a_phone"), "(555) 123-4567 x12");
            EXPECT_TRUE(m.setText("a_city", " Albany  "));
        });
        screen.commissionInformation();
        EXPECT_EQ(screen.text("a_city"), "Albany");
        if (cancelled) {
            ui().expectYesNo(std::string(kSourceKeyCancelQuestion), true);
            screen.cancel();
        } else {
            EXPECT_TRUE(screen.saveAndExit());
        }
        EXPECT_TRUE(screen.closed());
    }
    // The same entries were made for K2, but cancelling threw them away with the working copy, so
    // K1 is the single row. The blank fax mask was stored as an empty field.
    EXPECT_EQ(stored("adverts", {"advert", "a_firstnam", "a_city", "a_state", "a_phone", "a_fax",
                                 "comm_rate", "comments", "pro"}),
              Strings{"K1|Ann|Albany|NY|(555) 123-4567 x12||12.5|Pays monthly|T"});
    finish();

    // Without the switch the button is not there and does nothing.
    setInstallationRow("switches", {{"adv_commis", Value(false)}});
    // A second session is needed for the changed switch. No form is queued, so the call below has
    // to return without opening one.
    core::Session& other = begin();
    SourceKeyEdit screen(other, Mode::Add);
    EXPECT_FALSE(screen.commissionShown());
    screen.commissionInformation();
    finish();
}

// Needs no data set, so it is a plain test that runs once and not per engine.
TEST(MaskedPhoneTest, TakesTheMaskedFormOnly) {
    struct Case {
        const char* typed;
        std::optional<std::string> stored;
    };
    // A number broken off part way is accepted as typed, while punctuation out of place is not. An
    // extension needs a blank before it and has five places, so "12345" fits and "123456" does
    // not. A mask without digits becomes an empty string, which differs from nullopt, the refusal.
    const std::vector<Case> cases = {
        {"(555) 123-4567", "(555) 123-4567"},
        {"(555) 123-4567 12345", "(555) 123-4567 12345"},
        {"(555) 123-4567 123456", std::nullopt},
        {"(555) 123-4", "(555) 123-4"},
        {"(   )    -          ", ""},
        {"", ""},
        {"(5a5) 123-4567", std::nullopt},
        {"555 123 4567", std::nullopt},
        {"(555) 123-4567x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskedPhone(c.typed), c.stored) << c.typed;
    }
}

TEST_P(SourceKeyEditModelTest, CancelAsksAndTheOtherButtonsCallTheirScreens) {
    core::Session& s = begin();
    std::vector<int64_t> rates;
    // Stands in for the shipping rates screen and records the catalog number it is called with,
    // which must be the 7 typed into the working copy.
    s.modules.add("shippingrates_ae", [&](core::Session&, const std::vector<Value>& arguments) {
        rates.push_back(arguments.at(0).integer());
    });
    SourceKeyEdit screen(s, Mode::Add);
    ASSERT_TRUE(screen.setKey("K1"));
    ASSERT_TRUE(screen.setCatalogNo("7"));
    screen.shippingRates();
    EXPECT_EQ(rates, std::vector<int64_t>{7});
    // The two pickers differ in how they are left: OK puts the date into the row, whereas Cancel
    // leaves the stop date empty although a date had been chosen.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& m) {
        m.setDate(Date(2024, 4, 1));
        m.ok();
    });
    screen.pickStartDate();
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& m) {
        m.setDate(Date(2024, 9, 30));
        m.cancel();
    });
    screen.pickStopDate();
    EXPECT_EQ(screen.text("start_date"), "04/01/2024");
    EXPECT_EQ(screen.text("stop_date"), "");
    // Answering No keeps the screen open with its entry; Yes closes it and nothing is written.
    ui().expectYesNo(std::string(kSourceKeyCancelQuestion), false);
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo(std::string(kSourceKeyCancelQuestion), true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(keys(), Strings{});
    finish();
}

// Goes through the module as other screens call it: the first argument names the mode, and the
// following ones carry a key, or a prefix and a catalog number. The queued form steps check how
// these arrive.
TEST_P(SourceKeyEditModelTest, TheModuleTakesTheCallersModeAndKey) {
    core::Session& s = begin();
    // Read when no key argument is given. It is in lower case so that the uppercasing on the way
    // into the key box shows, while the variable itself stays "cust1".
    s.setMemvar("curadvert", Value("cust1"));
    screens().expectForm<SourceKeyEdit>([](SourceKeyEdit& m) {
        EXPECT_EQ(m.openedMode(), Mode::PopulateAndAdd);
        EXPECT_EQ(m.text("advert"), "CUST1");
        EXPECT_FALSE(m.saveAndContinueShown());
        EXPECT_TRUE(m.saveAndExit());
    });
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("POPULATE_ADVERT_AND_ADD")}));
    screens().expectForm<SourceKeyEdit>([](SourceKeyEdit& m) {
        EXPECT_EQ(m.openedMode(), Mode::CalledFromCatalogs);
        EXPECT_EQ(m.keyPrefix(), "SP24");
        EXPECT_EQ(m.row().get("ad_catnum").integer(), 7);
        EXPECT_TRUE(m.setKey("SP24A"));
        // The close box discards the entry without a question.
    });
    EXPECT_TRUE(
        s.modules.run(s, "advae", {Value("CALLED_FROM_CATALOGS"), Value("SP24"), Value(7)}));
    // The customer screen hands its key over as the argument; `curadvert` stays as it was.
    screens().expectForm<SourceKeyEdit>([](SourceKeyEdit& m) {
        EXPECT_EQ(m.text("advert"), "CUST2");
        EXPECT_EQ(m.keyPrefix(), "");
    });
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("POPULATE_ADVERT_AND_ADD"), Value("cust2")}));
    EXPECT_EQ(s.memvar("curadvert")->text(), "cust1");
    // The maintenance list names the key it edits.
    addKey("OLD", {{"addesc", Value("OLD KEY")}});
    screens().expectForm<SourceKeyEdit>([](SourceKeyEdit& m) {
        EXPECT_EQ(m.mode(), Mode::Edit);
        EXPECT_EQ(m.text("advert"), "OLD");
        EXPECT_EQ(m.text("addesc"), "OLD KEY");
        EXPECT_TRUE(m.setDescription("EDITED"));
        EXPECT_TRUE(m.saveAndExit());
    });
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("EDIT"), Value("OLD")}));
    // SP24A and CUST2 are absent because their screens were closed without a save. OLD stays
    // inactive and undated, since an edit does not apply the defaults of an add.
    EXPECT_EQ(keys(), (Strings{"CUST1||T|03/05/2024|0|", "OLD|EDITED|F||0|"}));
    // The mode name is trimmed and matched regardless of case; an unknown name yields no mode
    // instead of a default.
    EXPECT_EQ(sourceKeyEditMode(" edit "), Mode::Edit);
    EXPECT_EQ(sourceKeyEditMode("DELETE"), std::nullopt);
    finish();
}

// Another workstation holds the source keys in a write of its own for every try: the add says
// so, writes nothing and keeps the screen with its entry; once it is done the same save adds.
TEST_P(SourceKeyEditModelTest, AnAddWhileTheKeysAreHeldElsewhereIsRefusedWhole) {
    using namespace std::chrono_literals;
    // Keeps the wait for the held table short, as the save below is meant to run into it; set
    // before the session begins.
    m_config.busyTimeout = 10ms;
    core::Session& s = begin();
    SourceKeyEdit screen(s, Mode::Add);
    ASSERT_TRUE(screen.setKey("K1"));
    {
        auto theirs = data().open(m_registry.get("adverts"), "adverts_held");
        // Holds the table until commit(), so the add meets it for as long as it keeps trying. A
        // single message is expected, however many tries there were.
        platform::SerialWrite held(*theirs);
        EXPECT_FALSE(screen.saveAndExit());
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(messages(), Strings{std::string(kSourceKeysBusyText)});
        held.commit();
    }
    EXPECT_EQ(keys(), Strings{});
    EXPECT_EQ(screen.text("advert"), "K1");
    // The entry survived the refusal, so the same screen can save without retyping the key.
    EXPECT_TRUE(screen.saveAndExit());
    EXPECT_EQ(keys(), Strings{"K1||T|03/05/2024|0|"});
    finish();
}

// Two processes, each with its own store and session on the same data set, add the same keys
// at the same time: each key is stored once, and every other add of it is told so.
TEST_P(SourceKeyEditModelTest, TwoSessionsAddingOneKeyAtOnceStoreItOnce) {
    // Several keys give the two processes repeated chances to collide between the key test and the
    // write.
    constexpr int kKeys = 30;
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int) {
        core::Session& s = workstation.session;
        // A child's session does not come from begin(), so the directory from which prepared()
        // opens `switches` is set here first.
        s.dataSet.originaldir = m_config.home.string();
        prepared(s);
        int refused = 0;
        for (int i = 0; i < kKeys; ++i) {
            SourceKeyEdit screen(s, Mode::Add);
            (void)screen.setKey("K" + std::to_string(i));
            // Straight to the save, as a hot key goes: the save's own test must hold.
            if (!screen.saveAndExit()) {
                ++refused;
            }
        }
        // The child reports through its return value: 3 for a message other than that the key
        // exists, 4 when messages and refused saves differ in number, 0 when each refusal was told
        // once.
        const Strings shown = workstation.ui.messages(platform::MessageKind::Message);
        for (const std::string& text : shown) {
            if (text != kSourceKeyExistsText) {
                return 3;
            }
        }
        return static_cast<int>(shown.size()) == refused ? 0 : 4;
    });
    const Strings rows = stored("adverts", {"advert"});
    const std::set<std::string> distinct(rows.begin(), rows.end());
    // The two counts belong together: more than 30 rows would mean a key stored twice, and fewer
    // than 30 distinct keys would mean one lost.
    EXPECT_EQ(rows.size(), static_cast<size_t>(kKeys));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kKeys));
}

// Runs the parameterized cases above once per store engine.
QUORVANE_INSTANTIATE_ENGINES(SourceKeyEditModelTest);

}  // namespace
}  // namespace quorvane::marketing

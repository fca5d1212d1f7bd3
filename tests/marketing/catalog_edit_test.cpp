/*
 * Drives the catalog add/edit screen as a user would, then compares what it stored, showed and
 * called with expected text. The fixture fills the `catalogs` and `adverts` tables, opens a
 * session whose neighbouring screens are fakes, and reads rows back as fields joined by `|`. A
 * test constructs a CatalogEdit, types through its setters, queues the answers to yes/no questions
 * before the step that asks them, and checks the tables, the messages and the session's working
 * copy of the catalog. The table-driven tests share one session, so they either reset the data
 * between cases or compare with a snapshot. The later tests cover the module entry points, the
 * source-key report, its PDF output and two processes adding at once.
 */
#include "marketing/catalog_edit.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/catalogs.h"
#include "core/table_open.h"
#include "marketing/report_layouts.h"
#include "marketing/source_key_edit_fixture.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/gui_application.h"
#include "support/temp_dir.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::marketing {
namespace {

namespace fs = std::filesystem;

using platform::Date;
using platform::Record;
using platform::Value;
using Strings = std::vector<std::string>;
using Mode = CatalogEditMode;

// The order here is the order of the parts in each expected catalog line. In `5|FALL
// 2024|09/01/2024|250||FA24|0|0|0|0|T` the empty part after 250 is `catcode`, and the last is
// `active`. Adding or moving a field means changing each expected line built on this list.
const Strings kCatalogFields = {"catnum",   "cattitle",  "reldate",  "mailed",
                                "catcode",  "skey_code", "overhead", "spacecost",
                                "cost_int", "cost_ext",  "active"};
// Read the same way: `K5B|5|150|F` is key K5B of catalog 5 with quantity 150, inactive.
const Strings kKeyFields = {"advert", "ad_catnum", "admailqty", "active"};

// Adds to the shared fixture the starting rows, the fake screens and the record of their calls. It
// is value-parameterized, so each test body runs against each instantiated engine.
class CatalogEditTest : public testing::SourceKeyEditTest {
protected:
    // The base set-up comes first because reset() already works on the store and the registry.
    void SetUp() override {
        SourceKeyEditTest::SetUp();
        reset();
    }

    /// The data set as each case starts: catalog 5 active with two keys (one of them
    /// inactive), catalog 7 inactive with one, a key of no catalog and one of catalog 8 (the
    /// number the next catalog takes); the next numbers counted afresh.
    void reset() {
        // Both tables are emptied before any row is added, so keys that an earlier case created,
        // such as NEW1, cannot add to a later case's circulation.
        for (const char* table : {"catalogs", "adverts"}) {
            emptyTable(table);
        }
        // The last number handed out is kept apart from the catalogs themselves, so emptying
        // `catalogs` does not rewind it. With these rows gone, the next number follows from the
        // stored catalogs again: 5 and 7 give 8, which the adding cases expect each time.
        platform::Database& recnos = store().recnos("maindata");
        recnos.connection().exec(
            "DELETE FROM " +
            recnos.qualified(recnos.physicalName(m_registry.get("recnos")) + "__all"));
        // The quantity 250 equals the sum of its keys, 150 + 100, so this catalog opens without
        // the banner. Catalog 7 has 0 against a key of 40 and opens with it.
        addCatalog(5, "FALL 2024", "FA24", true, 250);
        addCatalog(7, "WINTER 2024", "WI24", false, 0);
        // K5B is stored before K5A on purpose: a report in key order then differs from one in
        // stored order. Leaving out `active` stores the key as inactive.
        addKey("K5B", {{"ad_catnum", Value(5)}, {"admailqty", Value(150)}});
        addKey("K5A",
               {{"ad_catnum", Value(5)}, {"admailqty", Value(100)}, {"active", Value(true)}});
        addKey("K7A", {{"ad_catnum", Value(7)}, {"admailqty", Value(40)}});
        // This key has no catalog, so its `ad_catnum` reads back as 0. It would add 500 to a new,
        // unnumbered catalog if the screen summed the keys of number 0.
        addKey("K0", {{"admailqty", Value(500)}, {"active", Value(true)}});
        addKey("K8", {{"ad_catnum", Value(8)}, {"admailqty", Value(250)}, {"active", Value(true)}});
        m_calls.clear();
    }

    // The cost fields, overhead and `catcode` are left out and read back as 0 or empty. The
    // mailing date is the same for each catalog, whereas one added through the screen has an empty
    // date until it is typed.
    void addCatalog(int64_t catnum, const std::string& title, const std::string& code, bool active,
                    int64_t mailed) {
        addRow("catalogs", {{"catnum", Value(catnum)},
                            {"cattitle", Value(title)},
                            {"skey_code", Value(code)},
                            {"active", Value(active)},
                            {"mailed", Value(mailed)},
                            {"reldate", Value(Date(2024, 9, 1))}});
    }

    /// A session with fakes of the screens this one starts: each call is recorded, and the
    /// source-key screen adds a key of 300 to the catalog it is given.
    core::Session& start() {
        // The fakes capture this fixture, so their records and the keys they add land in the state
        // that the tests read back.
        core::Session& s = begin();
        s.modules.add("advae", [this](core::Session&, const std::vector<Value>& args) {
            // The arguments are joined by single spaces, so an empty second argument shows as two
            // spaces in a row, as in `advae CALLED_FROM_CATALOGS  8`.
            m_calls.push_back("advae " + args.at(0).text() + " " + args.at(1).text() + " " +
                              std::to_string(args.at(2).integer()));
            // The call has been recorded by now, so the first key of a case is NEW1, not NEW0. It
            // is stored inactive, and its 300 must show up in the circulation once the fake
            // returns.
            addKey("NEW" + std::to_string(m_calls.size()),
                   {{"ad_catnum", args.at(2)}, {"admailqty", Value(300)}});
        });
        s.modules.add("shippingrates_ae", [this](core::Session&, const std::vector<Value>& args) {
            m_calls.push_back("shippingrates_ae " + std::to_string(args.at(0).integer()) + " " +
                              args.at(1).text());
        });
        return s;
    }

    /// The stored row of a catalog, as the list hands it down.
    Record storedCatalog(int64_t catnum) {
        // A missing catalog is reported with EXPECT, not ASSERT, because a function that returns a
        // value cannot use the fatal form. The caller still gets a record after such a failure, so
        // the first reported error is the one to read.
        auto catalogs = data().open(m_registry.get("catalogs"), "catalogs_read");
        EXPECT_TRUE(catalogs->setOrder("catnum"));
        EXPECT_TRUE(catalogs->seek(Value(catnum), platform::SeekMode::Exact)) << catnum;
        return catalogs->record();
    }

    Strings catalogs() { return stored("catalogs", kCatalogFields); }
    Strings keys() { return stored("adverts", kKeyFields); }

    // Calls to the fake screens in the order they happened. reset() empties it last, so a case
    // sees its own calls and the numbering of the NEW keys starts again.
    Strings m_calls;
};

// What reset() leaves behind, in the text form of stored(). Changing a row there means changing it
// here too, since cases that store nothing are compared with these lists.
const Strings kCatalogsAtStart = {"5|FALL 2024|09/01/2024|250||FA24|0|0|0|0|T",
                                  "7|WINTER 2024|09/01/2024|0||WI24|0|0|0|0|F"};
const Strings kKeysAtStart = {"K5B|5|150|F", "K5A|5|100|T", "K7A|7|40|F", "K0|0|500|T",
                              "K8|8|250|T"};

// Each case opens a screen on fresh data, runs its `act`, and is then checked against the same
// list of outcomes: messages, both tables, calls, closing, circulation, banner and the working
// copy.
TEST_P(CatalogEditTest, TheEdgeCasesOfAddAndEdit) {
    struct Case {
        const char* name;
        Mode mode;
        int64_t editing;  // the catalog edited
        // Steps whose intermediate state matters are checked inside this function. The fields
        // below describe the state after it has returned.
        std::function<void(CatalogEdit&, platform::ScriptedUi&)> act;
        Strings messages;
        Strings catalogs;  // after; the two at the start unless given
        Strings keys;      // after; as at the start unless given
        Strings calls;
        bool closed;
        int64_t circulation;  // shown at the end
        std::string banner;
    };
    // Some of the cases capture this string by reference, so it has to be declared before them and
    // outlive their run.
    const std::string banner(kCatalogEditBanner);
    const std::vector<Case> cases = {
        {"a new catalog whose Active box was cleared is stored active, and nothing is asked",
         Mode::Add,
         0,
         [](CatalogEdit& m, platform::ScriptedUi&) {
             // The box starts ticked and is then cleared, yet the stored row ends in T. No
             // question is queued either. The banner stays empty at the end because the 250 typed
             // equals the 250 of key K8, which belongs to number 8 once the catalog has it.
             EXPECT_TRUE(m.row().get("active").logical());
             EXPECT_TRUE(m.setTitle("spring 2025"));
             m.setActive(false);
             EXPECT_TRUE(m.setMailed("250"));
             EXPECT_TRUE(m.save());
         },
         {},
         {kCatalogsAtStart[0], kCatalogsAtStart[1], "8|SPRING 2025||250|||0|0|0|0|T"},
         {},
         {},
         true,
         250,
         ""},
        {"a new catalog shows a total circulation of 0 until it is saved",
         Mode::Add,
         0,
         [&](CatalogEdit& m, platform::ScriptedUi&) {
             // Key K8 already holds 250 for number 8, but the catalog has no number yet, so the
             // total must stay 0. Against the 250 typed as mailed, that raises the banner.
             EXPECT_EQ(m.totalCirculation(), 0);
             EXPECT_TRUE(m.setMailed("250"));
             m.leaveMailed();
             EXPECT_EQ(m.totalCirculationText(), "0");
             EXPECT_EQ(m.banner(), banner);
             EXPECT_TRUE(m.setTitle("spring"));
             // Until the first save these two buttons do nothing: the expected calls hold a single
             // `shippingrates_ae`, from the press after the save, and no message is shown.
             EXPECT_FALSE(m.sourceKeyListEnabled());
             m.shippingRates();
             m.sourceKeyList();
             // This saves the new catalog first, because the key screen needs its number. The save
             // hands out 8 and turns the screen into an edit, then `advae` adds 300. The final
             // circulation is 250 from K8 plus 300, so 550.
             m.createNewSourceKey();
             EXPECT_EQ(m.mode(), Mode::Edit);
             EXPECT_TRUE(m.sourceKeyListEnabled());
             m.shippingRates();
         },
         {},
         {kCatalogsAtStart[0], kCatalogsAtStart[1], "8|SPRING||250|||0|0|0|0|T"},
         {kKeysAtStart[0], kKeysAtStart[1], kKeysAtStart[2], kKeysAtStart[3], kKeysAtStart[4],
          "NEW1|8|300|F"},
         {"advae CALLED_FROM_CATALOGS  8", "shippingrates_ae 8 SPRING"},
         false,
         550,
         banner},
        {"Create New Source Key with an empty title shows the title message and opens nothing",
         Mode::Add,
         0,
         [](CatalogEdit& m, platform::ScriptedUi&) {
             // A source key code alone is not enough. The title message appears twice in the
             // expected list, once for this attempt and once for the save that follows, and the
             // screen stays in Add with nothing stored.
             EXPECT_TRUE(m.setSkeyCode("sp25"));
             m.createNewSourceKey();
             EXPECT_EQ(m.focus(), CatalogEditFocus::Title);
             EXPECT_EQ(m.mode(), Mode::Add);
             EXPECT_FALSE(m.save());
         },
         {std::string(kCatalogEditTitleBlankText), std::string(kCatalogEditTitleBlankText)},
         {},
         {},
         {},
         false,
         0,
         ""},
        {"answering No to Cancel Changes keeps every entry",
         Mode::Edit,
         5,
         [](CatalogEdit& m, platform::ScriptedUi& ui) {
             EXPECT_TRUE(m.setTitle("fall 2024 b"));
             EXPECT_TRUE(m.setCostInternal("1,234.5"));
             EXPECT_TRUE(m.setMailingDate("10/02/2024"));
             // The answer has to be queued before cancel() asks. After No the typed values are
             // still there in their displayed form: `1,234.5` has become `1234.50`.
             ui.expectYesNo("Cancel Changes?", false);
             m.cancel();
             EXPECT_FALSE(m.closed());
             EXPECT_EQ(m.text("cattitle"), "FALL 2024 B");
             EXPECT_EQ(m.text("cost_int"), "1234.50");
             EXPECT_EQ(m.text("reldate"), "10/02/2024");
             // Yes closes the screen without writing, which is why the case expects both tables as
             // they were at the start.
             ui.expectYesNo("Cancel Changes?", true);
             m.cancel();
         },
         {},
         {},
         {},
         {},
         true,
         250,
         ""},
        {"clearing Active and answering No to the keys' question leaves the keys active",
         Mode::Edit,
         5,
         [](CatalogEdit& m, platform::ScriptedUi& ui) {
             // Clearing the box does not ask by itself; the question belongs to the save. With No,
             // the catalog turns inactive while K5A keeps its T.
             m.setActive(false);
             ui.expectYesNo("De-Activate all source keys attached to this catalog?", false);
             EXPECT_TRUE(m.save());
         },
         {},
         {"5|FALL 2024|09/01/2024|250||FA24|0|0|0|0|F", kCatalogsAtStart[1]},
         {},
         {},
         true,
         250,
         ""},
        {"clearing Active and answering Yes clears the catalog's keys only",
         Mode::Edit,
         5,
         [](CatalogEdit& m, platform::ScriptedUi& ui) {
             // K5A turns to F. K0 and K8 are active keys outside catalog 5 and must keep their T,
             // which shows that the update is limited to the catalog's own keys.
             m.setActive(false);
             ui.expectYesNo("De-Activate all source keys attached to this catalog?", true);
             EXPECT_TRUE(m.save());
         },
         {},
         {"5|FALL 2024|09/01/2024|250||FA24|0|0|0|0|F", kCatalogsAtStart[1]},
         {"K5B|5|150|F", "K5A|5|100|F", "K7A|7|40|F", "K0|0|500|T", "K8|8|250|T"},
         {},
         true,
         250,
         ""},
        {"setting Active of an inactive catalog and answering Yes activates its keys",
         Mode::Edit,
         7,
         [&](CatalogEdit& m, platform::ScriptedUi& ui) {
             // The banner is there from the moment of opening, since 0 mailed does not match the
             // 40 of K7A. Typing 40 removes it.
             EXPECT_EQ(m.banner(), banner);
             m.setActive(true);
             ui.expectYesNo("Activate all source keys attached to this catalog?", true);
             EXPECT_TRUE(m.setMailed("40"));
             m.leaveMailed();
             EXPECT_EQ(m.banner(), "");
             EXPECT_TRUE(m.save());
         },
         {},
         {kCatalogsAtStart[0], "7|WINTER 2024|09/01/2024|40||WI24|0|0|0|0|T"},
         {"K5B|5|150|F", "K5A|5|100|T", "K7A|7|40|T", "K0|0|500|T", "K8|8|250|T"},
         {},
         true,
         40,
         ""},
        {"an edit that keeps Active asks nothing and writes every entry",
         Mode::Edit,
         5,
         [](CatalogEdit& m, platform::ScriptedUi&) {
             // Off and on again ends at the stored value. The question depends on the difference
             // from that value and not on the box having been touched, so none is queued here.
             m.setActive(false);
             m.setActive(true);
             EXPECT_TRUE(m.setTitle("fall"));
             EXPECT_TRUE(m.setCatalogCode("fa"));
             EXPECT_TRUE(m.setSkeyCode("fa25"));
             EXPECT_TRUE(m.setOverhead("1500"));
             EXPECT_TRUE(m.setSpaceCost("12.5"));
             EXPECT_TRUE(m.setCostInternal("9,999.99"));
             EXPECT_TRUE(m.setCostExternal("0.5"));
             EXPECT_TRUE(m.setMailed("300"));
             // The blank date picture is accepted as no date and stored as an empty one. The 300
             // typed before it no longer matches the keys' 250, so the case ends with the banner.
             EXPECT_TRUE(m.setMailingDate("  /  /    "));
             EXPECT_TRUE(m.save());
         },
         {},
         {"5|FALL||300|FA|FA25|1500|12.5|9999.99|0.5|T", kCatalogsAtStart[1]},
         {},
         {},
         true,
         250,
         banner},
        {"the first save of a new catalog makes it an edit of the same row",
         Mode::Add,
         0,
         [](CatalogEdit& m, platform::ScriptedUi& ui) {
             // The first save happens inside createNewSourceKey(). From then on clearing Active
             // behaves as in an edit: the question is asked, and both the row and its keys change.
             // K8 goes from T to F, and no catalog 9 appears.
             EXPECT_TRUE(m.setTitle("one"));
             m.createNewSourceKey();
             EXPECT_TRUE(m.setTitle("one more"));
             m.setActive(false);
             ui.expectYesNo("De-Activate all source keys attached to this catalog?", true);
             EXPECT_TRUE(m.save());
         },
         {},
         {kCatalogsAtStart[0], kCatalogsAtStart[1], "8|ONE MORE||0|||0|0|0|0|F"},
         {kKeysAtStart[0], kKeysAtStart[1], kKeysAtStart[2], kKeysAtStart[3], "K8|8|250|F",
          "NEW1|8|300|F"},
         {"advae CALLED_FROM_CATALOGS  8"},
         true,
         550,
         banner},
    };
    core::Session& s = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session lives through the loop, so the tables, the number counter and the recorded
        // calls are put back for each case.
        reset();
        // Dropping the working copy left by the previous case makes its presence afterwards proof
        // that this case saved.
        catalogScreens(s).catalog.reset();
        // Messages pile up over the whole session; this mark lets the check below see just those
        // of the current case.
        const size_t before = messages().size();
        std::optional<Record> editing;
        if (c.mode == Mode::Edit) {
            editing = storedCatalog(c.editing);
        }
        CatalogEdit screen(s, c.mode, editing);
        c.act(screen, ui());
        EXPECT_EQ(messagesFrom(before), c.messages);
        // An empty list in a case means unchanged, not an empty table.
        EXPECT_EQ(catalogs(), c.catalogs.empty() ? kCatalogsAtStart : c.catalogs);
        EXPECT_EQ(keys(), c.keys.empty() ? kKeysAtStart : c.keys);
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(screen.closed(), c.closed);
        EXPECT_EQ(screen.totalCirculation(), c.circulation);
        EXPECT_EQ(screen.banner(), c.banner);
        // Anything left here is a question that was expected but not asked.
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
        // A save hands the stored row to the list; none leaves the list's copy alone.
        const std::optional<Record>& held = catalogScreens(s).catalog;
        // Whether a save took place is derived from the expected rows. This works because each
        // case that saves also changes a catalog row; a new case that saves identical values would
        // be misjudged here.
        const bool saved = c.catalogs != Strings{} && c.catalogs != kCatalogsAtStart;
        // This check is fatal because the lines below dereference the held record.
        ASSERT_EQ(held.has_value(), saved);
        if (saved) {
            EXPECT_EQ(held->get("catnum").integer(), screen.row().get("catnum").integer());
            EXPECT_EQ(platform::rtrim(held->get("cattitle").text()), screen.text("cattitle"));
        }
    }
    finish();
}

// The setters share one signature, so a table of member pointers can run them through the same two
// checks: whether the text was taken, and what the box shows afterwards.
TEST_P(CatalogEditTest, EntriesAreUpperCasedAndRefusedPastTheirWidthOrPicture) {
    struct Case {
        const char* name;
        bool (CatalogEdit::*set)(std::string_view);
        std::string typed;
        const char* field;
        bool taken;
        std::string shown;  // the box afterwards
    };
    // Pairs sit on both sides of a limit: 80 and 81 characters for a title, 2 and 3 for a catalog
    // code, 4 and 5 for a source key code, 7 and 8 digits for a quantity. Costs drop a comma
    // wherever it stands between whole digits, so `1,23` becomes 123.00, but refuse one that comes
    // first or follows the point. A quantity takes no comma.
    const std::vector<Case> cases = {
        {"a title", &CatalogEdit::setTitle, "Spring Book", "cattitle", true, "SPRING BOOK"},
        {"a title of 80 characters", &CatalogEdit::setTitle, std::string(80, 'a'), "cattitle", true,
         std::string(80, 'A')},
        {"a title of 81", &CatalogEdit::setTitle, std::string(81, 'a'), "cattitle", false, ""},
        {"a title with a tab", &CatalogEdit::setTitle, "A\tB", "cattitle", false, ""},
        {"a catalog code", &CatalogEdit::setCatalogCode, "sp", "catcode", true, "SP"},
        {"a third character of the catalog code", &CatalogEdit::setCatalogCode, "spr", "catcode",
         false, ""},
        {"a source key code", &CatalogEdit::setSkeyCode, "sp25", "skey_code", true, "SP25"},
        {"a fifth character of the source key code", &CatalogEdit::setSkeyCode, "sp25x",
         "skey_code", false, ""},
        {"a quantity of seven digits", &CatalogEdit::setMailed, "9999999", "mailed", true,
         "9999999"},
        {"a quantity of eight digits", &CatalogEdit::setMailed, "10000000", "mailed", false, "0"},
        {"a negative quantity", &CatalogEdit::setMailed, "-5", "mailed", false, "0"},
        {"a quantity with decimals", &CatalogEdit::setMailed, "5.5", "mailed", false, "0"},
        {"a cost with its comma", &CatalogEdit::setCostInternal, "9,999.99", "cost_int", true,
         "9999.99"},
        {"a cost of five whole digits", &CatalogEdit::setCostInternal, "10000", "cost_int", false,
         "0.00"},
        {"a cost with three decimals", &CatalogEdit::setCostExternal, "1.005", "cost_ext", false,
         "0.00"},
        {"a cost typed with its comma half way", &CatalogEdit::setCostExternal, "1,23", "cost_ext",
         true, "123.00"},
        {"a comma among the decimals", &CatalogEdit::setCostExternal, "1.2,5", "cost_ext", false,
         "0.00"},
        {"a comma first", &CatalogEdit::setCostExternal, ",5", "cost_ext", false, "0.00"},
        {"a comma in the quantity", &CatalogEdit::setMailed, "1,000", "mailed", false, "0"},
        {"a point typed last", &CatalogEdit::setCostExternal, "12.", "cost_ext", true, "12.00"},
        {"a space cost", &CatalogEdit::setSpaceCost, "123456789.25", "spacecost", true,
         "123456789.25"},
        {"a space cost of ten whole digits", &CatalogEdit::setSpaceCost, "1234567890", "spacecost",
         false, "0.00"},
        {"an overhead of ten digits", &CatalogEdit::setOverhead, "9999999999", "overhead", true,
         "9999999999"},
        {"letters in the overhead", &CatalogEdit::setOverhead, "12a", "overhead", false, "0"},
        {"a mailing date", &CatalogEdit::setMailingDate, "02/29/2024", "reldate", true,
         "02/29/2024"},
        {"a day no month has", &CatalogEdit::setMailingDate, "02/30/2024", "reldate", false, ""},
    };
    core::Session& s = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case means that a refused entry shows the box's initial value:
        // empty for text and dates, 0 for whole numbers, 0.00 for amounts.
        CatalogEdit screen(s, Mode::Add);
        EXPECT_EQ((screen.*c.set)(c.typed), c.taken);
        EXPECT_EQ(screen.text(c.field), c.shown);
    }
    finish();
}

// Covers the two moments at which a source key code is compared with those of the other catalogs,
// including the gap between them in which another workstation can take the code.
TEST_P(CatalogEditTest, TheSourceKeyCodeIsTestedOnLeavingTheBoxAndAgainAtTheSave) {
    struct Case {
        const char* name;
        Mode mode;
        int64_t editing;
        std::string typed;
        std::string holder;  // the title named at the leave; empty when free
    };
    const std::vector<Case> cases = {
        {"a code another catalog holds", Mode::Add, 0, "FA24", "FALL 2024"},
        {"typed in lower case", Mode::Add, 0, "wi24", "WINTER 2024"},
        {"the beginning of a code is another code", Mode::Add, 0, "FA2", ""},
        {"the edited catalog's own code", Mode::Edit, 5, "FA24", ""},
        {"another catalog's code in an edit", Mode::Edit, 5, "WI24", "WINTER 2024"},
        {"an empty code is no code", Mode::Add, 0, "", ""},
    };
    // A stored catalog without a code is needed for the last case: leaving the box empty must not
    // be reported as a clash with this one.
    addCatalog(9, "NO CODE", "", true, 0);
    core::Session& s = start();
    const Strings before = catalogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Record> editing;
        if (c.mode == Mode::Edit) {
            editing = storedCatalog(c.editing);
        }
        CatalogEdit screen(s, c.mode, editing);
        // The title is filled in so that a refused save can be put down to the code and not to a
        // blank title.
        ASSERT_TRUE(screen.setTitle("NEW"));
        ASSERT_TRUE(screen.setSkeyCode(c.typed));
        const size_t shown = messages().size();
        const bool free = c.holder.empty();
        EXPECT_EQ(screen.leaveSkeyCode(), free);
        const Strings expected =
            free ? Strings{} : Strings{std::string(kCatalogEditCodeUsedText) + c.holder};
        EXPECT_EQ(messagesFrom(shown), expected);
        EXPECT_EQ(screen.focus(), free ? CatalogEditFocus::None : CatalogEditFocus::SkeyCode);
        // Free codes are not saved here, so no case adds a row and `before` stays a valid snapshot
        // for the whole loop.
        if (free) {
            continue;
        }
        // The save refuses it with the same message and writes nothing.
        EXPECT_FALSE(screen.save());
        // The mark was set before leaving the box, so both messages are counted: one from the
        // leave, one from the save.
        EXPECT_EQ(messagesFrom(shown), (Strings{expected[0], expected[0]}));
        EXPECT_EQ(screen.focus(), CatalogEditFocus::SkeyCode);
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(catalogs(), before);
        EXPECT_EQ(screen.mode(), c.mode);
    }

    // A code free when the box is left, taken by another workstation before the save: the
    // save refuses it, takes no catalog number, and the next save of a free code gets 10.
    CatalogEdit screen(s, Mode::Add);
    ASSERT_TRUE(screen.setTitle("LATE"));
    ASSERT_TRUE(screen.setSkeyCode("LA25"));
    EXPECT_TRUE(screen.leaveSkeyCode());
    // Stored after leaveSkeyCode() has passed. Only a fresh look at the table during the save can
    // find it.
    addCatalog(12, "ELSEWHERE", "LA25", true, 0);
    const size_t shown = messages().size();
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(messagesFrom(shown), Strings{std::string(kCatalogEditCodeUsedText) + "ELSEWHERE"});
    // Removing catalog 12 frees the code, and catalog 9 is the highest again. Had the refused save
    // drawn a number while 12 was stored, the counter would already be past it and the next save
    // would not get 10.
    emptyTable("catalogs");
    addCatalog(9, "NO CODE", "", true, 0);
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(catalogs(),
              (Strings{"9|NO CODE|09/01/2024|0|||0|0|0|0|T", "10|LATE||0||LA25|0|0|0|0|T"}));
    finish();
}

// With no catalogs stored and no number handed out, counting starts at 1, and the second save gets
// 2.
TEST_P(CatalogEditTest, TheFirstCatalogIsNumberOneAndClientFiftyThreeCallsItPrinted) {
    emptyTable("catalogs");
    core::Session& s = start();
    {
        CatalogEdit screen(s, Mode::Add);
        EXPECT_EQ(screen.mailedCaption(), "Quantity Mailed:");
        ASSERT_TRUE(screen.setTitle("first"));
        EXPECT_TRUE(screen.save());
    }
    // Set between the two screens, so the first shows the usual caption and the second the one for
    // this client.
    s.startup.versioncode = 53;
    CatalogEdit screen(s, Mode::Add);
    EXPECT_EQ(screen.mailedCaption(), "Quantity Printed:");
    ASSERT_TRUE(screen.setTitle("second"));
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(stored("catalogs", {"catnum", "cattitle"}), (Strings{"1|FIRST", "2|SECOND"}));
    finish();
}

// The add-SKUs screen writes `importfile` alone, at once: an edit open meanwhile stores its
// own fields and keeps that one.
TEST_P(CatalogEditTest, AnEditKeepsTheImportFileWrittenMeanwhile) {
    core::Session& s = start();
    CatalogEdit screen(s, Mode::Edit, storedCatalog(5));
    ASSERT_TRUE(screen.setTitle("fall b"));
    {
        // A second, separately named open of the table stands in for the other screen. The block
        // closes it before the edit saves.
        auto catalogs = data().open(m_registry.get("catalogs"), "catalogs_write");
        ASSERT_TRUE(catalogs->setOrder("catnum"));
        ASSERT_TRUE(catalogs->seek(Value(5), platform::SeekMode::Exact));
        catalogs->replace("importfile", Value("/imports/fall.csv"));
    }
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(stored("catalogs", {"catnum", "cattitle", "importfile"}),
              (Strings{"5|FALL B|/imports/fall.csv", "7|WINTER 2024|"}));
    // The record handed back must be the row as stored after the save. The one read when the
    // screen opened has no import file.
    EXPECT_EQ(platform::rtrim(catalogScreens(s).catalog->get("importfile").text()),
              "/imports/fall.csv");
    finish();
}

// The list's buttons: "EDIT" on the list's working copy as stored now (or, without one, the
// current row of the session's `catalogs`), and the stored row handed back, the session's
// `catalogs` standing on it; "EDIT" of a catalog that is gone opens nothing.
TEST_P(CatalogEditTest, TheModuleEditsTheListsCatalogAndHandsTheStoredRowBack) {
    core::Session& s = start();
    // Opened under the session's own name for the table. The module is expected to move this very
    // area, so `shown` is used below to see where it stands after each run.
    core::OPENTABLE(s, "catalogs", s.dataSet.datadir, core::ModeClause::SHARED, "catnum");
    platform::Table& shown = *s.area("catalogs");
    ASSERT_TRUE(shown.seek(Value(5), platform::SeekMode::Exact));
    registerCatalogEditModules(s.modules);
    Record listed = storedCatalog(5);
    // A title that differs from the stored one tells the two sources apart: the form has to show
    // FALL 2024, and the save must not write this text back.
    listed.set("cattitle", Value("AS THE LIST SHOWED IT"));
    catalogScreens(s).catalog = listed;
    // The steps are queued before the module runs, and take the user's place when it shows the
    // form.
    screens().expectForm<CatalogEdit>([](CatalogEdit& m) {
        EXPECT_EQ(m.mode(), Mode::Edit);
        EXPECT_EQ(m.text("cattitle"), "FALL 2024");
        EXPECT_EQ(m.totalCirculationText(), "250");
        EXPECT_TRUE(m.sourceKeyListEnabled());
        EXPECT_TRUE(m.setMailed("1234567"));
        EXPECT_TRUE(m.save());
    });
    EXPECT_TRUE(s.modules.run(s, "catlgae", {Value("EDIT")}));
    ASSERT_TRUE(catalogScreens(s).catalog.has_value());
    EXPECT_EQ(catalogScreens(s).catalog->get("mailed").integer(), 1234567);
    EXPECT_EQ(platform::rtrim(catalogScreens(s).catalog->get("cattitle").text()), "FALL 2024");
    EXPECT_EQ(shown.get("catnum").integer(), 5);
    EXPECT_EQ(shown.get("mailed").integer(), 1234567);

    screens().expectForm<CatalogEdit>([](CatalogEdit& m) {
        EXPECT_EQ(m.mode(), Mode::Add);
        EXPECT_EQ(m.text("cattitle"), "");
        EXPECT_FALSE(m.shippingRatesEnabled());
        EXPECT_TRUE(m.setTitle("added"));
        EXPECT_TRUE(m.save());
    });
    EXPECT_TRUE(s.modules.run(s, "catlgae", {Value("ADD")}));
    // Both the working copy and the session's table move from catalog 5 to the new number 8.
    EXPECT_EQ(catalogScreens(s).catalog->get("catnum").integer(), 8);
    EXPECT_EQ(shown.get("catnum").integer(), 8);
    EXPECT_EQ(platform::rtrim(shown.get("cattitle").text()), "ADDED");

    // No working copy: the catalog the session's `catalogs` stands on.
    catalogScreens(s).catalog.reset();
    ASSERT_TRUE(shown.seek(Value(7), platform::SeekMode::Exact));
    screens().expectForm<CatalogEdit>([](CatalogEdit& m) {
        EXPECT_EQ(m.text("cattitle"), "WINTER 2024");
        // Closing without saving must leave the working copy empty, which is checked after the
        // run.
        m.close();
    });
    EXPECT_TRUE(s.modules.run(s, "catlgae", {Value("EDIT")}));
    EXPECT_FALSE(catalogScreens(s).catalog.has_value());

    // No stored catalog has the number 99. No form is queued, so the message is the whole outcome.
    // The lower-case `edit` also shows that the mode is matched without regard to case.
    listed.set("catnum", Value(99));
    catalogScreens(s).catalog = listed;
    EXPECT_TRUE(s.modules.run(s, "catlgae", {Value("edit")}));
    EXPECT_EQ(messages(), Strings{std::string(kCatalogEditMissingText)});
    finish();
}

// Checks the report requests themselves, without rendering: which layout, which values and which
// rows in which order.
TEST_P(CatalogEditTest, TheSourceKeyListHandsTheCatalogsKeysInKeyOrder) {
    addKey("K5C", {{"ad_catnum", Value(5)}, {"admailqty", Value(7)}, {"addesc", Value("LATE")}});
    core::Session& s = start();
    CatalogEdit screen(s, Mode::Edit, storedCatalog(5));
    ui().expectYesNo("Print report?", true);
    screen.sourceKeyList();
    const auto& runs = m_rig->reports.requests();
    // The preview comes first, and answering Yes adds the print run. The check is fatal because
    // both entries are indexed below.
    ASSERT_EQ(runs.size(), 2u);
    using Output = platform::ReportRequest::Output;
    EXPECT_EQ(runs[0].output, Output::Preview);
    EXPECT_EQ(runs[1].output, Output::PrintDialog);
    for (const platform::RecordedReport& run : runs) {
        EXPECT_EQ(run.layout, "source_keys_by_catalog");
        EXPECT_EQ(run.values.at("catnum").integer(), 5);
        EXPECT_EQ(run.values.at("cattitle").text(), "FALL 2024");
        Strings rows;
        for (const Record& row : run.records) {
            rows.push_back(platform::rtrim(row.get("advert").text()) + "|" +
                           std::to_string(row.get("admailqty").integer()) + "|" +
                           platform::rtrim(row.get("addesc").text()));
        }
        // Both runs must carry the same rows, with K5A ahead of K5B although it was stored after
        // it.
        EXPECT_EQ(rows, (Strings{"K5A|100|", "K5B|150|", "K5C|7|LATE"}));
    }
    // The temporary area is closed again after the report, as it also must be when there was
    // nothing to print.
    EXPECT_EQ(s.area("temp_cat_skeys"), nullptr);

    // No to printing: the preview only.
    m_rig->reports.clear();
    ui().expectYesNo("Print report?", false);
    screen.sourceKeyList();
    EXPECT_EQ(m_rig->reports.requests().size(), 1u);

    // A catalog without keys says so and runs nothing.
    CatalogEdit keyless(s, Mode::Edit, storedCatalog(7));
    emptyTable("adverts");
    addKey("K5A", {{"ad_catnum", Value(5)}});
    m_rig->reports.clear();
    keyless.sourceKeyList();
    EXPECT_EQ(m_rig->reports.requests().size(), 0u);
    EXPECT_EQ(messages(), Strings{std::string(kCatalogEditNoKeysText)});
    EXPECT_EQ(s.area("temp_cat_skeys"), nullptr);
    finish();
}

// Renders the real layout to a file and reads its text back, which covers formatting that the
// recorded requests cannot show.
TEST_P(CatalogEditTest, TheSourceKeyListPrintsToPdf) {
    testing::ensureGuiApplication();
    addKey("K5C", {{"ad_catnum", Value(5)},
                   {"admailqty", Value(1200)},
                   {"addesc", Value("Late fall mailing")},
                   {"admaildate", Value(Date(2024, 10, 15))}});
    core::Session& s = start();
    registerMarketingLayouts(m_rig->context->reportLayouts());
    testing::TempDir dir;
    const fs::path pdf = dir.path() / "keys.pdf";
    testing::PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    // The context is given a pointer to a local object. The recording service is put back right
    // after the report, before a fatal check can leave the test and destroy `service`.
    m_rig->context->setReports(&service);
    CatalogEdit screen(s, Mode::Edit, storedCatalog(5));
    // The preview alone produces the file, so No is enough.
    ui().expectYesNo("Print report?", false);
    screen.sourceKeyList();
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(fs::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The total is the sum of the catalog's three keys: 100 + 150 + 1200 = 1450, shown with its
    // thousands comma. K5A is the active key, the other two are not, so both Yes and No appear.
    for (const char* expected :
         {"Source Keys by Catalog", "Catalog 5: FALL 2024", "Late fall mailing", "10/15/2024",
          "1,200", "Total Circulation", "1,450", "Yes", "No"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Positions in the extracted text stand for the order on the page. K7A belongs to another
    // catalog and must not be printed.
    EXPECT_LT(text.find("K5A"), text.find("K5B"));
    EXPECT_LT(text.find("K5B"), text.find("K5C"));
    EXPECT_EQ(text.find("K7A"), std::string::npos);
    finish();
}

// Two workstations add catalogs through the screen at the same time: every catalog gets a
// number of its own.
TEST_P(CatalogEditTest, TwoProcessesAddingAtOnceGetDistinctNumbers) {
    constexpr int kEach = 20;
    emptyTable("catalogs");
    // The function runs in each child with its number `c`, and what it returns becomes the child's
    // status: 0 for success, 3 for a failed add, 4 when the adds went through but some message was
    // shown.
    inChildWorkstations(2, [&](testing::ChildWorkstation& w, int c) {
        for (int i = 0; i < kEach; ++i) {
            CatalogEdit screen(w.session, Mode::Add);
            // Gives a code unique to workstation and round within the four characters the box
            // allows: `c` = 1 and `i` = 7 give P107. A clash of codes would make saves fail for a
            // reason unrelated to the numbering.
            const std::string code =
                "P" + std::to_string(c) + (i < 10 ? "0" : "") + std::to_string(i);
            if (!screen.setTitle("CATALOG " + code) || !screen.setSkeyCode(code) ||
                !screen.save() || screen.row().get("catnum").integer() <= 0) {
                // The parent sees only the status; the message says why the save failed.
                std::cerr << "workstation " << c << ", catalog " << i << ": " << w.ui.lastMessage()
                          << "\n";
                return 3;
            }
        }
        return w.ui.shown().empty() ? 0 : 4;
    });
    // Sets drop duplicates, so a number given out twice makes the set smaller than the row count.
    std::set<int64_t> numbers;
    std::set<std::string> codes;
    auto table = data().open(m_registry.get("catalogs"), "catalogs_read");
    for (table->goTop(); !table->eof(); table->skip()) {
        numbers.insert(table->get("catnum").integer());
        codes.insert(platform::rtrim(table->get("skey_code").text()));
    }
    EXPECT_EQ(table->count(), 2 * kEach);
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(codes.size(), 2u * kEach);
    // Forty distinct numbers with 1 as the lowest and 40 as the highest leave no gap, so no number
    // was drawn and then lost.
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

// TEST_P bodies run only through an instantiation; without this line none of the tests above would
// execute.
QUORVANE_INSTANTIATE_ENGINES(CatalogEditTest);

}  // namespace
}  // namespace quorvane::marketing

/*
 * Tests the demographics from the options to the answers. The options row holds a caption and a
 * comma-separated list for each of the lists; the demographics screen shows the lists that have a
 * caption and keeps one row of answers per customer. One client code gets a separate questionnaire
 * with its own table instead. The screens are used either directly through their methods or
 * through the session's modules, with scripted handlers taking the place of a user. Tests on the
 * fixture call begin before they touch a screen and finish at the end.
 */
#include "customers/demographics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/customer_screen.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::customers {
namespace {

using platform::MessageKind;
using platform::Value;

TEST(DemographicChoicesTest, SplitAtCommasTrimmedInStoredOrder) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> choices;
    };
    // The list is cut at each comma, then every piece is trimmed and dropped if nothing is left.
    // ",a,, ,b," gives six pieces, of which only "a" and "b" remain. There is no way to quote a
    // comma, so "Smith, John" always makes two choices.
    const std::vector<Case> cases = {
        {"an empty list", "", {}},
        {"blanks only", "    ", {}},
        {"one choice", "  Radio  ", {"Radio"}},
        {"blanks around each choice", " Radio , TV,Print ", {"Radio", "TV", "Print"}},
        {"stored order kept", "b,a,c", {"b", "a", "c"}},
        {"a choice holding a comma is two", "Smith, John,Doe", {"Smith", "John", "Doe"}},
        {"empty choices left out", ",a,, ,b,", {"a", "b"}},
        {"blanks inside a choice kept", "New York, Los  Angeles", {"New York", "Los  Angeles"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(demographicChoices(c.list), c.choices) << c.name;
    }
}

// Holds one session for the test. The accessors go through m_rig, so they may be used only after
// begin, while setOptions, emptyTable and the row helpers work on the data directly and may come
// before it.
class DemographicsTest : public testing::CustomerTest {
protected:
    // The client code is written after the session has started, and a test may change it again
    // later to get another client's screens.
    core::Session& begin(int clientCode = 0) {
        m_rig = &start();
        m_rig->session->startup.versioncode = clientCode;
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    /// Writes fields into the options row (the registry keeps one blank row there).
    void setOptions(const testing::Fields& fields) {
        // Opened through the test's own data and not through a session, so options can be stored
        // before begin.
        auto options = data().open(*m_registry.find("demographic_options"), "opt_set");
        options->goTop();
        // After emptyTable there is no row to write to, so one is added first. Only the named
        // fields are replaced; earlier calls keep their effect, which the loops over the lists
        // rely on.
        if (options->eof()) {
            (void)options->appendBlank();
        }
        options->replace(std::vector<std::pair<std::string, Value>>(fields.begin(), fields.end()));
    }

    // Deletes by SQL in the physical table, because the options table otherwise has its blank row
    // and the case of no row at all would not occur.
    void emptyTable(const std::string& table) {
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
    }

    // Must be the last call of a test. A form that was expected but never shown raises no error by
    // itself; it is noticed only here, as a pending expectation.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }

    // Null until begin; it points to the rig that start returned.
    testing::SessionRig* m_rig = nullptr;
};

// --- the options screen -------------------------------------------------------------------

TEST_P(DemographicsTest, OptionsSavedOnAnEmptyTableMakeTheOneRowAndChangeItAfter) {
    // The first save has to create the row, and the later ones must change that same row. The
    // expected vectors hold a single string each, so a second row would fail the comparison.
    installation();
    emptyTable("demographic_options");
    core::Session& s = begin();
    {
        DemographicOptions options(s);
        EXPECT_EQ(options.caption(1), "");
        options.setCaption(1, "Heard of us by  ");
        options.setChoices(1, "Radio, TV");
        // The screen covers lists 1 to 4 only, so this caption must not reach the table. In the
        // joined fields below, the two empty places at the end are caption4 and caption5.
        options.setCaption(5, "not on this screen");
        EXPECT_TRUE(options.save());
        EXPECT_TRUE(options.closed());
    }
    const std::vector<std::string> fields = {"caption1", "list1", "caption4", "caption5"};
    EXPECT_EQ(rows("demographic_options", fields),
              std::vector<std::string>{"Heard of us by|Radio, TV||"});

    // Lists 5 and 6 are set by other means; a save of lists 1 to 4 keeps them.
    setOptions({{"caption5", Value("Age")}, {"list5", Value("Young,Old")}});
    {
        DemographicOptions options(s);
        EXPECT_EQ(options.caption(1), "Heard of us by");
        options.setCaption(4, "Hobby");
        EXPECT_TRUE(options.save());
    }
    EXPECT_EQ(rows("demographic_options", fields),
              std::vector<std::string>{"Heard of us by|Radio, TV|Hobby|Age"});
    EXPECT_EQ(rows("demographic_options", {"list5"}), std::vector<std::string>{"Young,Old"});

    {
        DemographicOptions options(s);
        options.setCaption(1, "Changed");
        options.cancel();
        EXPECT_TRUE(options.closed());
    }
    EXPECT_EQ(rows("demographic_options", {"caption1"}),
              std::vector<std::string>{"Heard of us by"});
    finish();
}

TEST_P(DemographicsTest, TheOptionsScreenStartsFromTheWorkingFieldsAndOpensMoreOptions) {
    setOptions({{"caption1", Value("Stored")}, {"caption2", Value("Two")}});
    core::Session& s = begin();
    // A working field in the session wins over the stored row: caption1 reads "Loaded" and not
    // "Stored". Caption2 has no such field and falls back to the row.
    s.setMemvar("caption1", Value("Loaded"));
    screens().expectForm<DemographicOptions>([&](DemographicOptions& options) {
        EXPECT_EQ(options.caption(1), "Loaded");
        EXPECT_EQ(options.caption(2), "Two") << "no working field: the stored row";
        // Registered inside the outer handler, just before moreOptions opens the second form. When
        // that one exits, the options screen must still be open, since it has its own cancel.
        screens().expectForm<DemographicOptionMore>([](DemographicOptionMore& more) {
            EXPECT_TRUE(more.text().starts_with(
                "This form is for extra demographics customized for your business."));
            more.exit();
        });
        options.moreOptions();
        EXPECT_FALSE(options.closed());
        options.cancel();
    });
    EXPECT_TRUE(s.modules.run(s, "demographic_options"));
    finish();
}

// --- the demographics screen --------------------------------------------------------------

TEST_P(DemographicsTest, ListsShowByTheirCaptions) {
    struct Case {
        const char* name;
        std::string caption;
        std::string list;
        DemographicList shown;
    };
    // The caption alone decides whether a list shows. Filled choices under an empty or blank
    // caption are hidden and come back empty, while a caption without choices still shows its
    // list.
    const std::vector<Case> cases = {
        {"an empty caption hides filled choices", "", "a,b", {false, "", {}}},
        {"a blank caption hides the list", "   ", "a,b", {false, "", {}}},
        {"a caption without its blanks",
         "  Age  ",
         " young , old ",
         {true, "Age", {"young", "old"}}},
        {"a caption without choices", "Notes", "", {true, "Notes", {}}},
    };
    const int64_t custnum = addCustomer({{"lastname", Value("Doe")}});
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every list the same caption and choices, so one case checks all of them and a list
        // treated differently is named in the failure.
        for (int list = 1; list <= kDemographicLists; ++list) {
            setOptions({{"caption" + std::to_string(list), Value(c.caption)},
                        {"list" + std::to_string(list), Value(c.list)}});
        }
        // A new screen for each case, so that it starts from the options just stored.
        Demographics screen(s, custnum);
        screen.open();
        for (int list = 1; list <= kDemographicLists; ++list) {
            EXPECT_EQ(screen.list(list), c.shown) << "list " << list;
        }
    }
    finish();
}

TEST_P(DemographicsTest, ListsFiveAndSixLabelledInTheTableShowBesideTheOthers) {
    setOptions({{"caption1", Value("One")},
                {"caption3", Value("Three")},
                {"caption5", Value("Five")},
                {"list5", Value("x,y")},
                {"caption6", Value("Six")}});
    const int64_t custnum = addCustomer({{"lastname", Value("Doe")}});
    core::Session& s = begin();
    Demographics screen(s, custnum);
    screen.open();
    std::vector<bool> visible;
    for (int list = 1; list <= kDemographicLists; ++list) {
        visible.push_back(screen.list(list).visible);
    }
    // The vector counts from 0 and the lists from 1, so the true entries stand for lists 1, 3, 5
    // and 6. List 6 has a caption but no choices.
    EXPECT_EQ(visible, (std::vector<bool>{true, false, true, false, true, true}));
    // The items to pick from begin with an empty one, ahead of the choices.
    EXPECT_EQ(screen.pickItems(5), (std::vector<std::string>{"", "x", "y"}));
    finish();
}

TEST_P(DemographicsTest, AnswersStartEmptyCancelAddsNothingAndSavesKeepOneRow) {
    setOptions({{"caption1", Value("Source")}, {"list1", Value("Radio,TV")}});
    const int64_t custnum = addCustomer({{"lastname", Value("Doe")}});
    const int64_t other = addCustomer({{"lastname", Value("Roe")}});
    // A row of another customer is there from the start, so a save that wrote to the first row it
    // found would be noticed.
    addDataRow("demographics", {{"custnum", Value(other)}, {"option1", Value("TV")}});
    core::Session& s = begin();
    const std::vector<std::string> fields = {"custnum", "option1", "option2", "contact", "notes"};
    {
        Demographics screen(s, custnum);
        screen.open();
        EXPECT_EQ(screen.custnumText(), "     " + std::to_string(custnum));
        EXPECT_EQ(screen.option(1), "");
        EXPECT_FALSE(screen.contact());
        EXPECT_EQ(screen.notes(), "");
        // An answer is set before the cancel so that there is something to lose; afterwards only
        // the other customer's row exists.
        EXPECT_TRUE(screen.setOption(1, "TV"));
        screen.cancel();
    }
    EXPECT_EQ(rows("demographics", {"custnum"}), std::vector<std::string>{std::to_string(other)});

    // The first round adds the customer's row and the second must find it again. The result is one
    // row with "TV" and "Called TV", with nothing left of "Radio".
    for (const char* answer : {"Radio", "TV"}) {
        Demographics screen(s, custnum);
        screen.open();
        EXPECT_FALSE(screen.setOption(1, "Print")) << "not among the choices";
        EXPECT_TRUE(screen.setOption(1, answer));
        screen.setContact(true);
        screen.setNotes(std::string("Called ") + answer);
        EXPECT_TRUE(screen.save());
        EXPECT_TRUE(screen.closed());
    }
    EXPECT_EQ(rows("demographics", fields),
              (std::vector<std::string>{std::to_string(other) + "|TV||.F.|",
                                        std::to_string(custnum) + "|TV||.T.|Called TV"}));

    // An answer the options no longer offer is kept as it is stored.
    setOptions({{"list1", Value("Web")}});
    // The list now offers only "Web", but the stored "TV" is still shown and is added after the
    // current choices. Opening and saving the screen therefore need not lose an old answer.
    Demographics screen(s, custnum);
    screen.open();
    EXPECT_EQ(screen.option(1), "TV");
    EXPECT_EQ(screen.pickItems(1), (std::vector<std::string>{"", "Web", "TV"}));
    finish();
}

TEST_P(DemographicsTest, TheCustomerComesFromTheArgumentOrTheCustomerScreen) {
    const int64_t shown = addCustomer({{"lastname", Value("Shown")}});
    const int64_t named = addCustomer({{"lastname", Value("Named")}});
    core::Session& s = begin();
    // With neither an argument nor an open customer screen there is no customer to name.
    EXPECT_EQ(demographicsCustomer(s, {}), std::nullopt);
    EXPECT_EQ(demographicsCustomer(s, {Value(named)}), named);

    platform::Table* cust = s.area("cust");
    // The seek looks up the value in the active order, so custnum has to be selected first.
    ASSERT_TRUE(cust->setOrder("custnum"));
    ASSERT_TRUE(cust->seek(Value(shown), platform::SeekMode::Exact));
    // While this screen is open, its customer is used when no argument is given; an argument still
    // wins. It stays open until both modules have run, because the first run has no argument.
    CustomerScreen screen(s, "EDIT");
    ASSERT_TRUE(screen.open());
    EXPECT_EQ(demographicsCustomer(s, {}), shown);
    EXPECT_EQ(demographicsCustomer(s, {Value(named)}), named);

    screens().expectForm<Demographics>([&](Demographics& d) { EXPECT_EQ(d.custnum(), shown); });
    EXPECT_TRUE(s.modules.run(s, "demographics"));
    screens().expectForm<Demographics>([&](Demographics& d) { EXPECT_EQ(d.custnum(), named); });
    EXPECT_TRUE(s.modules.run(s, "demographics", {Value(named)}));
    screen.end();
    finish();
}

TEST_P(DemographicsTest, EachClientCodeSeesOnlyItsOwnScreen) {
    struct Case {
        const char* name;
        int clientCode;
        const char* module;
        std::string_view form;
    };
    // The client code chooses the form, whichever of the two modules is called. Client 34 gets the
    // questionnaire even from "demographics", and the others get the standard screen even from
    // "demograf".
    const std::vector<Case> cases = {
        {"the standard screen", 0, "demographics", Demographics::kFormName},
        {"client 34 asking the standard screen", 34, "demographics", Demograf::kFormName},
        {"client 34's questionnaire", 34, "demograf", Demograf::kFormName},
        {"another client asking the questionnaire", 12, "demograf", Demographics::kFormName},
    };
    const int64_t custnum = addCustomer({{"lastname", Value("Doe")}});
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.startup.versioncode = c.clientCode;
        // The handler does nothing, since only the name of the form matters. If another form came
        // up, this expectation would stay open.
        screens().expect(c.form, [](platform::ScreenModel&) {});
        EXPECT_TRUE(s.modules.run(s, c.module, {Value(custnum)}));
    }
    // A customer not yet stored has no demographics.
    EXPECT_TRUE(s.modules.run(s, "demographics", {Value(int64_t{-1})}));
    // Exactly one message, from the customer number -1; the four cases before it must not have
    // added any.
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDemographicsNoCustomerText)});
    finish();
}

// --- the questionnaire --------------------------------------------------------------------

TEST_P(DemographicsTest, TheQuestionnaireKeepsItsOwnRowApartFromTheCustomer) {
    // Both tables have a comments field. The customer's is filled here to show that the
    // questionnaire neither displays nor overwrites it.
    const int64_t custnum =
        addCustomer({{"lastname", Value("Doe")}, {"comments", Value("The customer's own")}});
    core::Session& s = begin(kQuestionnaireClient);
    {
        Demograf form(s, custnum);
        form.open();
        EXPECT_EQ(form.value("artist").text(), "");
        EXPECT_EQ(form.value("comments").text(), "");
        // Text is trimmed at both ends. The memo in the next line loses only its trailing blank
        // and keeps the two blanks inside.
        EXPECT_TRUE(form.setText("artist", "   Enya   "));
        EXPECT_TRUE(form.setMemo("comments", "Likes  harps "));
        EXPECT_TRUE(form.setFlag("celtic", true));
        EXPECT_TRUE(form.setChoice("rating", 10));
        // Refused because the rating ends at 10. As with the other refused values here, the
        // earlier one stays, and the saved row shows 10.
        EXPECT_FALSE(form.setChoice("rating", 11));
        EXPECT_TRUE(form.setChoice("from", 4));
        EXPECT_TRUE(form.setMemo("otherdesc", "A fair"));
        EXPECT_TRUE(form.setCds("12"));
        // Seven digits are too many and "1x" is not a number, so the accepted "12" is what gets
        // saved.
        EXPECT_FALSE(form.setCds("1234567"));
        EXPECT_FALSE(form.setCds("1x"));
        // 1960 was a leap year, so February 29 exists; February 30 exists in no year and is
        // refused.
        EXPECT_TRUE(form.setBirth("02/29/1960"));
        EXPECT_FALSE(form.setBirth("02/30/1961"));
        // The customer number cannot be edited through a setter, and a memo field is reached only
        // through setMemo.
        EXPECT_FALSE(form.setText("custnum", "1"));
        EXPECT_FALSE(form.setText("comments", "a memo is no text box"));
        // Trimmed first and then cut to the field's ten characters: the eleven of "m1234567890"
        // become "m123456789".
        EXPECT_TRUE(form.setText("media", " m1234567890 "));
        EXPECT_TRUE(form.save());
        EXPECT_TRUE(form.closed());
    }
    EXPECT_EQ(
        rows("demograf", {"custnum", "artist", "comments", "celtic", "rating", "from", "otherdesc",
                          "cds", "birth", "media"}),
        std::vector<std::string>{std::to_string(custnum) +
                                 "|Enya|Likes  harps|.T.|10|4|A fair|12|02/29/1960|m123456789"});
    EXPECT_EQ(customerField(custnum, "comments").text(), "The customer's own");

    {
        Demograf form(s, custnum);
        form.open();
        EXPECT_EQ(form.value("artist").text(), "Enya");
        // A date of blanks and slashes is accepted as no date, and 0 as no rating. The cancel
        // drops both.
        EXPECT_TRUE(form.setBirth("  /  /    "));
        EXPECT_TRUE(form.setChoice("rating", 0));
        form.cancel();
    }
    {
        Demograf form(s, custnum);
        form.open();
        EXPECT_TRUE(form.setText("artist", "Clannad"));
        EXPECT_TRUE(form.save());
    }
    // The rating is still 10, so the cancelled 0 was never written, and saving a new artist left
    // the other answers as they were.
    EXPECT_EQ(rows("demograf", {"custnum", "artist", "rating"}),
              std::vector<std::string>{std::to_string(custnum) + "|Clannad|10"});
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DemographicsTest);

}  // namespace
}  // namespace quorvane::customers

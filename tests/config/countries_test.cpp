/*
 * Exercises the country list, the country lookup and their registered modules through the models,
 * with no widgets involved. A test fills the `country` table directly, then calls the model's
 * methods in the order a user would type, leave boxes and press buttons. It compares the boxes and
 * lines with the rows read back from the table, since most edits are written as soon as a box is
 * left. Questions are answered in advance through the rig's scripted user interface, which also
 * records the messages shown.
 */
#include "config/countries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::MessageKind;
using platform::Value;

class CountriesTest : public testing::InstallationTest {
protected:
    // Has to be the first call of a test: it sets `m_rig`, which `ui()` and `messages()`
    // dereference.
    core::Session& start() {
        createInstallation({"maindata"});
        m_rig = &newDataSetSession();
        return *m_rig->session;
    }

    platform::ScriptedUi& ui() { return m_rig->ui; }

    // Appends straight to the table and so goes round the checks of the list. This is how a test
    // can plant a row with an empty code.
    void addCountry(const std::string& code, const std::string& name, const std::string& web,
                    bool local) {
        appendRow(*store().dataSet("maindata"), "country",
                  {{"countrycd", Value(code)},
                   {"countrynm", Value(name)},
                   {"web_code", Value(web)},
                   {"is_local", Value(local)}});
    }

    /// The undeleted rows in insertion order.
    std::vector<CountryRow> rows() {
        // Reads through a separate handle under its own alias, so the record position of the
        // session's `country` area stays where the code under test left it. No order is set, hence
        // insertion order, and trailing blanks are trimmed before comparing.
        auto t = store().dataSet("maindata")->open(*m_registry.find("country"), "country_read");
        std::vector<CountryRow> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back({platform::rtrim(t->get("countrycd").text()),
                           platform::rtrim(t->get("countrynm").text()),
                           platform::rtrim(t->get("web_code").text()),
                           t->get("is_local").logical()});
        }
        return out;
    }

    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }

    testing::SessionRig* m_rig = nullptr;
};

TEST_P(CountriesTest, ListLinesByteForByte) {
    core::Session& s = start();
    addCountry("USA", "United States", "840", true);
    addCountry("CA", "Canada", "1", false);
    CountryList list(s);
    list.open();
    ASSERT_EQ(list.lines().size(), 2u);
    // The name column is 50 wide: "Canada" has 6 letters and gets 44 blanks, "United States" has
    // 13 and gets 37. Code and web code are padded to 3, so "CA" and "1" carry trailing blanks. CA
    // comes first although USA was appended first, because lines sort by code.
    const std::string pad50 = std::string(50 - 6, ' ');
    EXPECT_EQ(list.lines()[0].text, "  CA " + std::string(12, ' ') + "Canada" + pad50 +
                                        std::string(7, ' ') + "1  " + std::string(8, ' ') + "No");
    EXPECT_EQ(list.lines()[1].text, "  USA" + std::string(12, ' ') + "United States" +
                                        std::string(50 - 13, ' ') + std::string(7, ' ') + "840" +
                                        std::string(8, ' ') + "Yes");
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(list.boxes(), CountryRow{}) << "the boxes start blank";
    EXPECT_FALSE(list.codeEnabled());

    // The lookup shows the same first two columns and stops after the name, without padding it.
    CountryLookup lookup(s);
    ASSERT_EQ(lookup.lines().size(), 2u);
    EXPECT_EQ(lookup.lines()[0].text, "  CA " + std::string(12, ' ') + "Canada");
    EXPECT_EQ(lookup.lines()[1].text, "  USA" + std::string(12, ' ') + "United States");
}

TEST_P(CountriesTest, AnExistingCodeGetsNoSecondRow) {
    core::Session& s = start();
    addCountry("FRA", "France", "250", false);
    CountryList list(s);
    list.open();
    list.add();
    ASSERT_TRUE(list.codeEnabled());
    // Typing "fra" after Add finds the stored FRA. `leaveCode` then ends the adding, disables the
    // code box and moves to that row instead of appending a second one.
    ASSERT_TRUE(list.setCode("fra"));
    list.leaveCode();
    EXPECT_FALSE(list.codeEnabled());
    EXPECT_EQ(list.lines().size(), 1u);
    // From here each box is written to the found row as it is left, and `setLocal` writes at once.
    // `update` is not called, yet all three changes are in the table below.
    ASSERT_TRUE(list.setName("République française"));
    ASSERT_TRUE(list.leaveName());
    ASSERT_TRUE(list.setWebCode("251"));
    ASSERT_TRUE(list.leaveWebCode());
    ASSERT_TRUE(list.setLocal(true));
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"FRA", "République française", "251", true}}));
    EXPECT_TRUE(messages().empty());
}

TEST_P(CountriesTest, ANewCodeIsAppendedAtOnceAndEmptyCodesGoAtExit) {
    core::Session& s = start();
    // A row without a code, planted to show that `exit` removes it.
    addCountry("", "", "", false);
    addCountry("USA", "United States", "840", true);
    CountryList list(s);
    list.open();
    list.add();
    // The code is upper-cased and cut to three characters, so "dEux" becomes "DEU".
    ASSERT_TRUE(list.setCode("dEux"));
    EXPECT_EQ(list.boxes().countrycd, "DEU");
    list.leaveCode();
    // The blank row, USA and the new DEU make three. The append happens on leaving the code box,
    // before a name exists, and `exit` then brings the count down to two.
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[2], (CountryRow{"DEU", "", "", false}));
    EXPECT_EQ(list.lines()[list.current()].row.countrycd, "DEU");
    list.exit();
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"USA", "United States", "840", true},
                                               {"DEU", "", "", false}}));
}

TEST_P(CountriesTest, LeavingAnEmptyCodeShowsTheLastRow) {
    core::Session& s = start();
    // ZAF is appended first but sorts last. The boxes showing ZAF after the empty code prove that
    // the last row is meant in list order, not in insertion order.
    addCountry("ZAF", "South Africa", "710", false);
    addCountry("AUS", "Australia", "36", false);
    CountryList list(s);
    list.open();
    list.add();
    list.leaveCode();
    EXPECT_EQ(list.boxes(), (CountryRow{"ZAF", "South Africa", "710", false}));
    EXPECT_EQ(rows().size(), 2u);
}

TEST_P(CountriesTest, NothingIsWrittenBeforeACodeIsChosen) {
    core::Session& s = start();
    addCountry("USA", "United States", "840", true);
    CountryList list(s);
    list.open();
    // Typing is accepted, but writing needs a chosen code, and opening the list does not choose
    // one. `leaveName`, `leaveWebCode`, `setLocal` and `update` are each refused, which gives the
    // four equal messages expected below.
    ASSERT_TRUE(list.setName("Nowhere"));
    EXPECT_FALSE(list.leaveName());
    ASSERT_TRUE(list.setWebCode("999"));
    EXPECT_FALSE(list.leaveWebCode());
    EXPECT_FALSE(list.setLocal(true));
    EXPECT_FALSE(list.boxes().isLocal);
    EXPECT_FALSE(list.update());
    EXPECT_EQ(messages(), std::vector<std::string>(4, std::string(kNoCountryCodeText)));
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"USA", "United States", "840", true}}));
}

TEST_P(CountriesTest, BadInputIsRefused) {
    core::Session& s = start();
    CountryList list(s);
    list.open();
    EXPECT_FALSE(list.setCode("FRA")) << "the code box is disabled until Add";
    list.add();
    struct Case {
        const char* name;
        // A pointer to member lets one table drive the three setters, which share a signature.
        bool (CountryList::*set)(std::string_view);
        const char* typed;
        bool accepted;
    };
    // The cases share one list, so their order matters. "gb" is stored as "GB" first, and the
    // refused "G\tB" must leave it alone. "82612" is accepted but cut to "826", unlike letters,
    // blanks and signs, which are refused outright.
    const Case cases[] = {
        {"code upper-cased", &CountryList::setCode, "gb", true},
        {"code with a tab", &CountryList::setCode, "G\tB", false},
        {"name with a line break", &CountryList::setName, "Great\nBritain", false},
        {"name with an escape", &CountryList::setName, "Great\x1b", false},
        {"web code with a letter", &CountryList::setWebCode, "82a", false},
        {"web code with a blank", &CountryList::setWebCode, "8 2", false},
        {"web code signed", &CountryList::setWebCode, "-82", false},
        {"web code too long", &CountryList::setWebCode, "82612", true},
        {"name", &CountryList::setName, "Great Britain", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((list.*c.set)(c.typed), c.accepted) << c.name;
    }
    EXPECT_EQ(list.boxes(), (CountryRow{"GB", "Great Britain", "826", false}));
}

TEST_P(CountriesTest, UpdateAndDelete) {
    core::Session& s = start();
    addCountry("CAN", "Canada", "124", false);
    addCountry("MEX", "Mexico", "484", false);
    CountryList list(s);
    list.open();
    // The list sorts CAN, MEX, so index 1 is MEX. `update` writes the row and then blanks the
    // boxes, which is why the next step highlights a row again before deleting.
    list.highlight(1);
    ASSERT_TRUE(list.setName("Estados Unidos Mexicanos"));
    ASSERT_TRUE(list.update());
    EXPECT_EQ(list.boxes(), CountryRow{});
    list.highlight(0);
    ui().expectYesNo(std::string(kDeleteCountryQuestion), true);
    EXPECT_TRUE(list.del());
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"MEX", "Estados Unidos Mexicanos", "484", false}}));
    EXPECT_EQ(list.lines().size(), 1u);
}

TEST_P(CountriesTest, ARowLockedElsewhereIsReportedAndKept) {
    core::Session& s = start();
    addCountry("CAN", "Canada", "124", false);
    // Plays a second workstation. It is given the first session's data folder before opening the
    // table, so both work on the same rows, and record 1 is the single CAN row that it then holds
    // locked.
    testing::SessionRig& other = newSession();
    other.session->dataSet.datadir = s.dataSet.datadir;
    core::OPENTABLE(*other.session, "country", other.session->dataSet.datadir);
    ASSERT_TRUE(other.session->area("country")->go(1));
    ASSERT_TRUE(other.session->area("country")->lock());
    CountryList list(s);
    list.open();
    list.highlight(0);
    ASSERT_TRUE(list.setName("Kanada"));
    EXPECT_FALSE(list.leaveName());
    EXPECT_FALSE(list.update());
    // The question is answered yes, so the lock alone stops the deletion. Together with
    // `leaveName` and `update` that makes three identical messages and an unchanged row.
    ui().expectYesNo(std::string(kDeleteCountryQuestion), true);
    EXPECT_FALSE(list.del());
    EXPECT_EQ(messages(), std::vector<std::string>(3, std::string(kCountryInUseText)));
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"CAN", "Canada", "124", false}}));
}

TEST_P(CountriesTest, LookupSelectAndCancel) {
    core::Session& s = start();
    addCountry("USA", "United States", "840", true);
    addCountry("CAN", "Canada", "124", false);
    registerCountries(s.modules);
    struct Case {
        const char* name;
        int highlight;
        bool select;
        const char* expected;
    };
    const Case cases[] = {
        {"select the first", 0, true, "CAN"},
        {"select the second", 1, true, "USA"},
        {"cancel", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected form is scripted before the module runs, because the module shows the
        // lookup and the callback answers it during that call. Lines sort CAN, USA, whatever the
        // insertion order.
        m_rig->screens.expectForm<CountryLookup>([&](CountryLookup& lookup) {
            EXPECT_EQ(lookup.current(), 0);
            lookup.highlight(c.highlight);
            c.select ? lookup.select() : lookup.cancel();
        });
        // A leftover value proves that the lookup overwrites `itemvalue` on both ways out: with
        // the code on select, with an empty text on cancel.
        s.setMemvar("itemvalue", Value("junk"));
        EXPECT_TRUE(s.modules.run(s, "ctrylkup"));
        ASSERT_NE(s.memvar("itemvalue"), nullptr);
        EXPECT_EQ(s.memvar("itemvalue")->text(), c.expected);
        // After a selection the session's own `country` area also stands on the chosen row, so a
        // caller can read its other fields.
        if (c.select) {
            platform::Table* country = s.area("country");
            ASSERT_NE(country, nullptr);
            EXPECT_EQ(platform::rtrim(country->get("countrycd").text()), c.expected);
        }
    }
    EXPECT_EQ(rows().size(), 2u);
}

TEST_P(CountriesTest, LookupOverAnEmptyTableReturnsNothing) {
    core::Session& s = start();
    // Select is pressed with no line to take; the answer is then the same empty text as for a
    // cancel.
    m_rig->screens.expectForm<CountryLookup>([](CountryLookup& lookup) { lookup.select(); });
    EXPECT_EQ(ctrylkup(s), "");
    EXPECT_EQ(s.memvar("itemvalue")->text(), "");
}

TEST_P(CountriesTest, TheMaintenanceModuleIsRegistered) {
    core::Session& s = start();
    registerCountries(s.modules);
    // Reaches the list by its module name and goes from Add to exit, so the row found afterwards
    // proves that the registered module opens a working list.
    m_rig->screens.expectForm<CountryList>([](CountryList& list) {
        list.add();
        ASSERT_TRUE(list.setCode("ITA"));
        list.leaveCode();
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "countrys"));
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"ITA", "", "", false}}));
}

QUORVANE_INSTANTIATE_ENGINES(CountriesTest);

}  // namespace
}  // namespace quorvane::config

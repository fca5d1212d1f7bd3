/*
 * Checks the customer look-ups against seeded rows: cities and counties by ZIP code, likely
 * duplicates of a new entry, and the screen for a customer that was not found. A test adds its
 * rows, scripts the screens and the Yes/No answers, and then makes the call, because the scripted
 * handlers run inside that call. Results come back through the customer record, the return value
 * or the session's memvars. The fixture starts one session on first use and keeps it for the whole
 * test, so cases in a loop see rows, messages and memvars left by earlier cases unless they are
 * reset.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/city_lookup.h"
#include "customers/county_lookup.h"
#include "customers/cust_not_found.h"
#include "customers/duplicates_on_entry.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::customers {
namespace {

using platform::MessageKind;
using platform::Value;
using testing::Fields;

class LookupsTest : public testing::CustomerTest {
protected:
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &start();
        }
        return *m_rig->session;
    }
    // The call to session() is made for its side effect of filling m_rig. Without it, a test that
    // scripts an answer as its first step would dereference a null pointer.
    platform::ScriptedUi& ui() {
        (void)session();
        return m_rig->ui;
    }
    platform::ScriptedScreens& screens() {
        (void)session();
        return m_rig->screens;
    }

    // ZIP rows go to the installation's store, while the county helpers write to the data store.
    // This helper calls installation() itself; the county tests have to do that on their own.
    // cityadd_by and cityadd_dt are left unset, which sets seeded rows apart from rows added on a
    // screen.
    void addZip(const std::string& zipcode, const std::string& city, const std::string& state,
                const std::string& province = {}) {
        installation();
        appendRow(store().installation(), "zipcodes",
                  {{"zipcode", Value(zipcode)},
                   {"city", Value(city)},
                   {"state", Value(state)},
                   {"province", Value(province)}});
    }
    void addCounty(int64_t code, const std::string& state, const std::string& name,
                   const std::string& rate = "6.000") {
        appendRow(data(), "salestax_by_county",
                  {{"countycode", Value(code)},
                   {"txstate", Value(state)},
                   {"county", Value(name)},
                   {"cntytxrate", Value(*platform::Decimal::parse(rate))}});
    }
    // The code is not checked against salestax_by_county, so a test can list a ZIP code under a
    // county that has no row there.
    void addCountyZip(int64_t code, const std::string& zipcode, const std::string& city) {
        appendRow(
            data(), "salestax_county_zipcodes",
            {{"countycode", Value(code)}, {"zipcode", Value(zipcode)}, {"city", Value(city)}});
    }
    /// The `zipcodes` rows: zipcode|city|state|province|cityadd_by|cityadd_dt.
    std::vector<std::string> zipRows() {
        auto t = store().installation().open(*m_registry.find("zipcodes"), "zip_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (const char* field :
                 {"zipcode", "city", "state", "province", "cityadd_by", "cityadd_dt"}) {
                // The bar is put in front of a field only when the line already holds text, so a
                // row with a blank ZIP code would begin with its city. rtrim keeps leading blanks,
                // which is why an empty date reads "  /  /".
                line += (line.empty() ? "" : "|") + platform::rtrim(t->get(field).display());
            }
            out.push_back(line);
        }
        return out;
    }
    /// A customer memory copy with these values.
    platform::Record customer(const Fields& fields) {
        (void)session();
        platform::Record copy(*m_registry.find("cust"));
        for (const auto& [name, value] : fields) {
            copy.set(name, value);
        }
        return copy;
    }
    std::string text(const platform::Record& copy, const char* field) {
        return platform::rtrim(copy.get(field).text());
    }
    std::string memvar(const char* name) {
        const Value* value = session().memvar(name);
        return value == nullptr ? "<none>" : value->text();
    }

    /// A logical memvar; the test fails when it is missing.
    bool flag(const char* name) {
        // EXPECT_NE records a failure but does not leave the function, so the return must handle
        // null too. A missing memvar reads as false, yet EXPECT_FALSE(flag(...)) still ends in a
        // failed test.
        const Value* value = session().memvar(name);
        EXPECT_NE(value, nullptr) << name;
        return value != nullptr && value->logical();
    }

    testing::SessionRig* m_rig = nullptr;
};

// --- the city look-up ----------------------------------------------------------------------

TEST_P(LookupsTest, TheLookUpKeyTakesSevenCharactersOfACanadianCodeElseFive) {
    struct Case {
        const char* typed;
        const char* key;
    };
    // "12345-6789" is cut to five characters and "K1A 0B1 X" to seven. "K1A0B1", typed without the
    // blank, does not count as Canadian and becomes "K1A0B". Input shorter than the cut comes back
    // whole, so "123" stays "123".
    for (const Case& c : {Case{"12345", "12345"}, Case{"12345-6789", "12345"},
                          Case{"K1A 0B1", "K1A 0B1"}, Case{"K1A 0B1 X", "K1A 0B1"},
                          Case{"K1A0B1", "K1A0B"}, Case{"123", "123"}, Case{"K1A 0", "K1A 0"}}) {
        EXPECT_EQ(cityLookupKey(c.typed), c.key) << c.typed;
    }
}

// The number of rows for the look-up key decides: one row is copied to the customer without a
// screen, two rows open CitySelect. Neighbouring codes such as 12345 and 12346 differ in their
// last character, so a key that is cut too short would not single out the row.
TEST_P(LookupsTest, LeavingTheZipCodeTakesASingleCityAndOffersAChoiceOfTwo) {
    addZip("12345", "ALPHA", "NY");
    addZip("12345", "BETA", "PA", "P1");
    addZip("12346", "GAMMA", "NY");
    addZip("K1A 0B1", "OTTAWA", "ON", "ONTARIO");
    addZip("K1A 0B2", "HULL", "QC", "QUEBEC");
    struct Case {
        const char* name;
        const char* zipcode;
        bool choiceShown;
        const char* city;
        const char* state;
        const char* province;
    };
    for (const Case& c :
         {Case{"one row", "12346", false, "GAMMA", "NY", ""},
          Case{"ZIP+4 of one row", "12346-1111", false, "GAMMA", "NY", ""},
          Case{"Canadian, seven characters", "K1A 0B1", false, "OTTAWA", "ON", "ONTARIO"},
          Case{"two rows, second chosen", "12345", true, "BETA", "PA", "P1"}}) {
        SCOPED_TRACE(c.name);
        platform::Record copy = customer({{"zipcode", Value(c.zipcode)}});
        std::vector<CityLine> listed;
        if (c.choiceShown) {
            screens().expectForm<CitySelect>([&](CitySelect& choice) {
                // Kept outside the handler so that the lines can be checked after the call. There
                // ASSERT_EQ ends the test before listed[0] is read; inside the handler it would
                // leave just the lambda.
                listed = choice.lines();
                EXPECT_EQ(choice.current(), 0);
                choice.highlight(1);
                choice.select();
            });
        }
        Call_City_Select_Form(session(), copy, "ZIPCODE_FIELD");
        EXPECT_TRUE(screens().done());
        EXPECT_EQ(text(copy, "city"), c.city);
        EXPECT_EQ(text(copy, "state"), c.state);
        EXPECT_EQ(text(copy, "province"), c.province);
        EXPECT_EQ(text(copy, "zipcode"), c.zipcode);
        if (c.choiceShown) {
            ASSERT_EQ(listed.size(), 2U);
            EXPECT_EQ(listed[0].city, "ALPHA");
            EXPECT_EQ(listed[1].state, "PA");
        }
        EXPECT_EQ(session().area("temp_cities"), nullptr) << "closed at the end";
    }
}

// BUTTON opens the screen even for the single row of 12346, which ZIPCODE_FIELD would take without
// asking. OTHER neither opens the screen nor copies the row.
TEST_P(LookupsTest, TheButtonAlwaysShowsTheChoiceAndOtherNeverDoes) {
    addZip("12346", "GAMMA", "NY");
    platform::Record copy = customer({{"zipcode", Value("12346")}});
    screens().expectForm<CitySelect>([](CitySelect& choice) {
        EXPECT_EQ(choice.lines().size(), 1U);
        choice.exitButton();
    });
    Call_City_Select_Form(session(), copy, "BUTTON");
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(text(copy, "city"), "") << "the exit button chooses nothing";
    EXPECT_FALSE(flag("vl_city_selected"));

    Call_City_Select_Form(session(), copy, "OTHER");
    EXPECT_EQ(text(copy, "city"), "") << "OTHER takes no row";
    EXPECT_TRUE(screens().shown.size() == 1U);

    // Without a ZIP code BUTTON shows a message and ZIPCODE_FIELD returns quietly. The message
    // list is not cleared between the two calls, so a size of 1 after the second means that it
    // added none.
    platform::Record empty = customer({});
    Call_City_Select_Form(session(), empty, "BUTTON");
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{std::string(kNoZipForCityButtonText)});
    Call_City_Select_Form(session(), empty, "ZIPCODE_FIELD");
    EXPECT_EQ(ui().messages(MessageKind::Message).size(), 1U) << "only the button says so";
}

TEST_P(LookupsTest, TheChoiceOpensThroughTheModuleCitySelect) {
    addZip("12345", "ALPHA", "NY");
    addZip("12345", "BETA", "PA", "P1");
    platform::Record copy = customer({{"zipcode", Value("12345")}, {"state", Value("NY")}});
    screens().expectForm<CitySelect>([&](CitySelect& choice) {
        // The module by its name, then its form.
        EXPECT_EQ(screens().programs().names(),
                  (std::vector<std::string>{"city_select", "city_select"}));
        choice.highlight(1);
        choice.select();
    });
    Call_City_Select_Form(session(), copy, "ZIPCODE_FIELD");
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(text(copy, "city"), "BETA");

    // Whatever the module stands for decides: here one that chooses nothing.
    std::vector<std::string> passed;
    // Adding a module under a name already in use replaces it, so this handler now runs instead of
    // the form. It reports back through vl_city_selected, and false leaves the customer's city
    // blank.
    session().modules.add("city_select",
                          [&](core::Session& s, const std::vector<Value>& arguments) {
                              for (const Value& argument : arguments) {
                                  passed.push_back(argument.text());
                              }
                              s.setMemvar("vl_city_selected", Value(false));
                          });
    platform::Record other = customer({{"zipcode", Value("12345")}, {"state", Value("NY")}});
    Call_City_Select_Form(session(), other, "BUTTON");
    EXPECT_EQ(passed, (std::vector<std::string>{"12345", "NY"}));
    EXPECT_EQ(text(other, "city"), "");
    EXPECT_EQ(screens().shown.size(), 1U);
}

// Yes clears the address and No leaves it as typed. OTHER asks as well, although it takes no row
// when there is one.
TEST_P(LookupsTest, AZipCodeWithoutRowsAsksWhetherToClearTheAddress) {
    struct Case {
        const char* mode;
        bool answer;
        const char* city;
    };
    for (const Case& c : {Case{"ZIPCODE_FIELD", true, ""}, Case{"ZIPCODE_FIELD", false, "OLDTOWN"},
                          Case{"OTHER", true, ""}}) {
        platform::Record copy = customer({{"zipcode", Value("99999")},
                                          {"city", Value("OLDTOWN")},
                                          {"state", Value("VT")},
                                          {"province", Value("X")}});
        ui().expectYesNo(std::string(kNoMatchingCityQuestion), c.answer);
        Call_City_Select_Form(session(), copy, c.mode);
        EXPECT_EQ(text(copy, "city"), c.city) << c.mode << " " << c.answer;
        EXPECT_EQ(text(copy, "province"), c.answer ? "" : "X");
    }
}

TEST_P(LookupsTest, AddingSpringdaleTakesTheHighlightedRowsZipAndState) {
    addZip("12345", "ALPHA", "NY");
    addZip("12345", "BETA", "PA", "P1");
    session().login.lastid = "DEF";
    platform::Record copy = customer({{"zipcode", Value("12345-6789")}, {"state", Value("NY")}});
    screens().expectForm<CitySelect>([&](CitySelect& choice) {
        // add() returns false for a missing name and for a No to the question. The screen stays
        // open in both cases, so the handler can go on to the next attempt.
        EXPECT_FALSE(choice.add()) << "no name yet";
        EXPECT_FALSE(choice.closed());
        choice.highlight(1);
        EXPECT_TRUE(choice.setNewCity("  springdale "));
        // The box turns the name to capitals at once but keeps the blanks around it; they are gone
        // when the question quotes 'SPRINGDALE'.
        EXPECT_EQ(choice.newCity(), "  SPRINGDALE ");
        ui().expectYesNo("Add the city 'SPRINGDALE' to the ZIPCODES table?", false);
        EXPECT_FALSE(choice.add()) << "No keeps the screen";
        EXPECT_FALSE(choice.closed());
        ui().expectYesNo("Add the city 'SPRINGDALE' to the ZIPCODES table?", true);
        EXPECT_TRUE(choice.add());
        EXPECT_TRUE(choice.citySelected());
    });
    Call_City_Select_Form(session(), copy, "BUTTON");
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{std::string(kNoNewCityNameText)});
    EXPECT_EQ(zipRows(),
              (std::vector<std::string>{"12345|ALPHA|NY|||  /  /", "12345|BETA|PA|P1||  /  /",
                                        "12345|SPRINGDALE|PA||DEF|03/05/2024"}));
    EXPECT_EQ(text(copy, "city"), "SPRINGDALE");
    EXPECT_EQ(text(copy, "state"), "PA");
    EXPECT_EQ(text(copy, "province"), "");
    EXPECT_EQ(text(copy, "zipcode"), "12345-6789") << "the ZIP+4 stays as entered";
}

// With no line to highlight, add() falls back on the ZIP code and state passed to city_select.
// Both are required, and a state of " " counts as missing.
TEST_P(LookupsTest, AddOverAnEmptyListTakesTheCallersZipAndStateOrRefuses) {
    struct Case {
        const char* name;
        const char* zipcode;
        const char* state;
        const char* refusal;  // nullptr: added
        const char* row;
    };
    // "54321-1234" with "vt" is stored as 54321 and VT, cut like the look-up key and put in
    // capitals, while M5V 2T6 keeps its seven characters. The refusal texts are used as C strings,
    // so those constants must end in a NUL.
    for (const Case& c :
         {Case{"ZIP+4 and state", "54321-1234", "vt", nullptr, "54321|NEWTON|VT||ABC|03/05/2024"},
          Case{"Canadian code", "M5V 2T6", "ON", nullptr, "M5V 2T6|NEWTON|ON||ABC|03/05/2024"},
          Case{"no state", "54322", " ", kNewCityNeedsStateText.data(), nullptr},
          Case{"no ZIP code", "", "VT", kNewCityNeedsZipText.data(), nullptr}}) {
        SCOPED_TRACE(c.name);
        ui().clear();
        // Rows added by earlier cases stay in the table, so the outcome is compared with this
        // snapshot and not with a fixed list.
        const std::vector<std::string> before = zipRows();
        (void)buildTempCities(session(), c.zipcode);
        screens().expectForm<CitySelect>([&](CitySelect& choice) {
            EXPECT_TRUE(choice.lines().empty());
            choice.select();
            EXPECT_FALSE(choice.closed()) << "nothing to select";
            EXPECT_TRUE(choice.setNewCity("Newton"));
            if (c.refusal == nullptr) {
                ui().expectYesNo("Add the city 'NEWTON' to the ZIPCODES table?", true);
                EXPECT_TRUE(choice.add());
            } else {
                EXPECT_FALSE(choice.add());
                choice.exitButton();
            }
        });
        // city_select works on the temp_cities list built just before and leaves that area open.
        // The test can therefore look at its current row, but has to close the area itself before
        // the next case.
        const bool selected = city_select(session(), c.zipcode, c.state);
        std::vector<std::string> after = zipRows();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(selected);
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), c.row);
            platform::Table* cities = session().area("temp_cities");
            ASSERT_NE(cities, nullptr);
            EXPECT_EQ(platform::rtrim(cities->get("city").text()), "NEWTON")
                << "the new row is the current row";
            EXPECT_TRUE(ui().messages(MessageKind::Message).empty());
        } else {
            EXPECT_FALSE(selected);
            EXPECT_EQ(after, before) << "no row without a ZIP code and state";
            EXPECT_EQ(ui().messages(MessageKind::Message), std::vector<std::string>{c.refusal});
        }
        (void)session().closeArea("temp_cities");
    }
}

// Two rows for a ZIP code bring up no choice here: the row added first wins, so 12345 gives ALPHA.
// An unknown or empty ZIP code gives nullopt.
TEST_P(LookupsTest, TheShipToRuleTakesTheFirstRowOfTheTypedZip) {
    addZip("12345", "ALPHA", "NY");
    addZip("12345", "BETA", "PA");
    EXPECT_EQ(firstCityOfZip(session(), "12345"),
              std::make_pair(std::string("ALPHA"), std::string("NY")));
    EXPECT_EQ(firstCityOfZip(session(), "99999"), std::nullopt);
    EXPECT_EQ(firstCityOfZip(session(), ""), std::nullopt);
}

// --- counties --------------------------------------------------------------------------------

TEST_P(LookupsTest, ACountyIsTakenFromTheZipOnlyWhenOneCodeListsIt) {
    installation();
    addCounty(1, "NY", "ALBANY");
    addCounty(2, "NY", "KINGS");
    addCountyZip(1, "12345", "ALPHA");
    addCountyZip(1, "12345", "BETA");  // one county, the ZIP twice: still one county
    addCountyZip(1, "22222", "DELTA");
    addCountyZip(2, "22222", "EPSILON");  // two counties share it
    addCountyZip(9, "33333", "NOWHERE");  // a code the county table lacks
    struct Case {
        const char* zipcode;
        int64_t county;
    };
    // 12345 has two rows but one code, so the result is 1. 22222 lists codes 1 and 2, which gives
    // 0, meaning no county. 33333 lists a single code, but 9 has no county row, so it gives 0 too.
    // "1%" must be compared as text: as a LIKE pattern it would match 12345 and return 1.
    for (const Case& c : {Case{"12345", 1}, Case{"12345-6789", 1}, Case{"22222", 0},
                          Case{"33333", 0}, Case{"44444", 0}, Case{"", 0}, Case{"1%", 0}}) {
        EXPECT_EQ(countyOfZip(session(), c.zipcode), c.county) << c.zipcode;
    }
}

// Code 0 means no county and passes without a message. 8 is a code the table lacks, so it brings
// the message and comes back as the same empty CountyValue as 0.
TEST_P(LookupsTest, AnUnknownCountyCodeIsReportedAndCleared) {
    installation();
    addCounty(7, "NY", "QUEENS");
    EXPECT_EQ(countyName(session(), 7), "QUEENS");
    EXPECT_EQ(countyName(session(), 0), std::nullopt);
    EXPECT_EQ(countyName(session(), 8), std::nullopt);
    EXPECT_EQ(checkCountyCode(session(), 7), (CountyValue{7, "QUEENS"}));
    EXPECT_EQ(checkCountyCode(session(), 0), CountyValue{});
    // Checked before 8 is tried, so that a message caused by 7 or 0 cannot be taken for the
    // expected one.
    EXPECT_TRUE(ui().shown().empty());
    EXPECT_EQ(checkCountyCode(session(), 8), CountyValue{});
    EXPECT_EQ(ui().messages(MessageKind::MessBlue),
              std::vector<std::string>{" County not found in sales tax table. "});
}

// Sorted by name, the New York lines are ALBANY (5), KINGS (2) and QUEENS (3) at positions 0, 1
// and 2. ERIE has the lowest code of the four, 1, but belongs to PA. For an unknown or zero code
// the screen therefore opens on KINGS, the lowest code within the state.
TEST_P(LookupsTest, TheCountyChoiceListsTheStateByNameAndStandsOnTheCodeOrTheLowest) {
    installation();
    addCounty(5, "NY", "ALBANY", "4.000");
    addCounty(3, "NY", "QUEENS", "4.500");
    addCounty(2, "NY", "KINGS", "4.875");
    addCounty(1, "PA", "ERIE");
    struct Case {
        const char* name;
        int64_t passed;
        int highlighted;
        // Zero or more is the line to highlight before OK; -3 presses OK on the line where the
        // screen opened.
        int pick;  // -1: cancel, -2: close box
        std::optional<int64_t> result;
    };
    for (const Case& c :
         {Case{"code passed", 3, 2, 0, 5}, Case{"unknown code", 99, 1, -3, 2},
          Case{"no code", 0, 1, -1, std::nullopt}, Case{"close box", 5, 0, -2, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        screens().expectForm<SelectCounty>([&](SelectCounty& choice) {
            for (const CountyChoiceLine& line : choice.lines()) {
                names.push_back(line.county);
            }
            EXPECT_EQ(choice.current(), c.highlighted);
            if (c.pick >= 0) {
                choice.highlight(c.pick);
                choice.ok();
            } else if (c.pick == -3) {
                choice.ok();
            } else if (c.pick == -1) {
                choice.cancel();
            }
        });
        EXPECT_EQ(chooseCounty(session(), "NY", c.passed, "12345"), c.result);
        EXPECT_EQ(names, (std::vector<std::string>{"ALBANY", "KINGS", "QUEENS"}));
        const Value* cur = session().memvar("curcountycode");
        ASSERT_NE(cur, nullptr);
        // After a choice curcountycode holds the chosen code. Without one it holds the code passed
        // in: 0 in the cancel case, 5 for the close box.
        EXPECT_EQ(cur->integer(), c.result.value_or(c.passed)) << "the close box sets nothing";
        // The cancel button and the close box both return nullopt; cancelpressed is what tells
        // them apart.
        EXPECT_EQ(session().memvar("cancelpressed")->logical(), c.pick == -1);
    }
}

// --- duplicates on entry -----------------------------------------------------------------------

TEST_P(LookupsTest, CandidatesShareTheFiveDigitAreaAndTheLastNameAsStored) {
    // The customers below vary the last name, its capitals, the ZIP code or the customer type
    // around Smith in 12345. A comparison that is too loose therefore shows up as an extra number
    // in the found list.
    const int64_t plus4 = addCustomer({{"lastname", Value("Smith")},
                                       {"firstname", Value("John")},
                                       {"zipcode", Value("12345-6789")},
                                       {"city", Value("Springfield")},
                                       {"state", Value("NY")},
                                       {"phone", Value("555-1234")}});
    addCustomer({{"lastname", Value("SMITH")}, {"zipcode", Value("12345")}});
    addCustomer({{"lastname", Value("Smith")}, {"zipcode", Value("12399")}});
    addCustomer({{"lastname", Value("Smithers")}, {"zipcode", Value("12345")}});
    const int64_t shipTo = addCustomer({{"lastname", Value("Smith")},
                                        {"firstname", Value("Ann")},
                                        {"zipcode", Value("12345")},
                                        {"custtype", Value("S")}});
    const int64_t self = addCustomer({{"lastname", Value("Smith")}, {"zipcode", Value("12345")}});
    // A search for 123 must find this row and not the Jones in 12345: a short ZIP code is compared
    // whole, not as a prefix.
    const int64_t shortZip = addCustomer({{"lastname", Value("Jones")}, {"zipcode", Value("123")}});
    addCustomer({{"lastname", Value("Jones")}, {"zipcode", Value("12345")}});
    const int64_t gone = addCustomer({{"lastname", Value("Smith")}, {"zipcode", Value("12345")}});
    {
        auto cust = data().open(*m_registry.find("cust"), "cust_delete");
        // The deleted customer fits Smith in 12345 in every respect, so its absence from the
        // expected lists shows that deleted rows are skipped.
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (cust->get("custnum").integer() == gone) {
                cust->deleteRecord();
                break;
            }
        }
    }
    struct Case {
        const char* name;
        const char* lastname;
        const char* zipcode;
        int64_t custnum;
        std::vector<int64_t> found;
    };
    // -1 is passed for an entry that has no number yet, so nobody is left out and self is listed
    // as well. "Smith " is compared without its trailing blank. "1234%" finds nothing, whereas as
    // a pattern it would match 12345. The found numbers are expected in the order the customers
    // were added.
    for (const Case& c :
         {Case{"ZIP+4 and ship-to, not itself", "Smith", "12345", self, {plus4, shipTo}},
          Case{"a new entry", "Smith ", "12345-0000", -1, {plus4, shipTo, self}},
          Case{"case counts", "smith", "12345", -1, {}},
          Case{"a short ZIP code", "Jones", "123", -1, {shortZip}},
          Case{"typed wildcards", "Smith", "1234%", -1, {}}}) {
        SCOPED_TRACE(c.name);
        platform::Table& dupcusts = buildDupcusts(session(), c.lastname, c.zipcode, c.custnum);
        std::vector<int64_t> found;
        for (dupcusts.goTop(); !dupcusts.eof(); dupcusts.skip()) {
            found.push_back(dupcusts.get("custnum").integer());
        }
        EXPECT_EQ(found, c.found);
    }
    // Built again because the last case left an empty list. There is no goTop() here, so the check
    // relies on buildDupcusts leaving the first candidate, John Smith, as the current row.
    platform::Table& dupcusts = buildDupcusts(session(), "Smith", "12345", self);
    EXPECT_EQ(dupLine(dupcusts.record()), "John Smith  -  Springfield, NY    555-1234");
}

TEST_P(LookupsTest, TheDuplicatesScreenAnswersSwitchContinueOrCancel) {
    addCustomer(
        {{"lastname", Value("Smith")}, {"firstname", Value("Al")}, {"zipcode", Value("12345")}});
    const int64_t second = addCustomer(
        {{"lastname", Value("Smith")}, {"firstname", Value("Bo")}, {"zipcode", Value("12345")}});
    enum class Press { Select, Continue, Cancel, CloseBox };
    struct Case {
        const char* name;
        Press press;
        std::optional<bool> cancelAnswer;
        DuplicateAnswer answer;
        int64_t custnum;
    };
    // A customer number comes back just for Switch; the other answers leave it at 0. No to the
    // cancel question does not return to the list but counts as Continue, and so does the close
    // box.
    for (const Case& c :
         {Case{"select the second line", Press::Select, std::nullopt, DuplicateAnswer::Switch,
               second},
          Case{"continue", Press::Continue, std::nullopt, DuplicateAnswer::Continue, 0},
          Case{"cancel, Yes", Press::Cancel, true, DuplicateAnswer::CancelEntry, 0},
          Case{"cancel, No", Press::Cancel, false, DuplicateAnswer::Continue, 0},
          Case{"closed", Press::CloseBox, std::nullopt, DuplicateAnswer::Continue, 0}}) {
        SCOPED_TRACE(c.name);
        ui().clear();
        screens().expectForm<DupDisp>([&](DupDisp& screen) {
            ASSERT_EQ(screen.lines().size(), 2U);
            // Al has no city, state or phone, but the separators stay: the comma with its blank,
            // then the four blanks before the phone.
            EXPECT_EQ(screen.lines()[0].text, "Al Smith  -  ,     ");
            EXPECT_EQ(ui().currentWait(), std::string(kCheckingDuplicatesText));
            screen.highlight(1);
            switch (c.press) {
                case Press::Select:
                    screen.selectCustomer();
                    break;
                case Press::Continue:
                    screen.continueAdding();
                    break;
                case Press::Cancel:
                    screen.cancelNewEntry();
                    break;
                case Press::CloseBox:
                    break;
            }
        });
        if (c.cancelAnswer) {
            ui().expectYesNo(std::string(kCancelEntryQuestion), *c.cancelAnswer);
        }
        const DuplicateOutcome outcome = checkDuplicatesOnEntry(session(), "Smith", "12345", -1);
        EXPECT_TRUE(screens().done());
        EXPECT_EQ(outcome.answer, c.answer);
        EXPECT_EQ(outcome.custnum, c.custnum);
        EXPECT_EQ(ui().currentWait(), std::nullopt) << "the notice is cleared";
    }
    // No check without a last name or a ZIP code, and none without candidates.
    const size_t forms = screens().shown.size();
    // The answer alone would not prove that no screen opened, since the screen can return Continue
    // too. The unchanged form count proves it.
    for (auto [lastname, zipcode] :
         {std::pair{"", "12345"}, std::pair{"Smith", " "}, std::pair{"Brown", "12345"}}) {
        EXPECT_EQ(checkDuplicatesOnEntry(session(), lastname, zipcode, -1).answer,
                  DuplicateAnswer::Continue);
    }
    EXPECT_EQ(screens().shown.size(), forms);
}

// --- customer not found --------------------------------------------------------------------------

TEST_P(LookupsTest, TheNotFoundScreenListsTheZipPrefixAndTakesTheChosenRow) {
    // "123" is searched as a prefix: it finds 12345, 12399 and 12300 but not 22345. The lines keep
    // the order in which the rows were added, so 12399 comes before 12300.
    addZip("12345", "alpha", "ny", "P1");
    addZip("22345", "OTHER", "CA");
    addZip("12399", "beta town", "pa", "P2");
    addZip("12300", "gamma", "nj");
    struct Case {
        const char* caddrcase;
        const char* lastname;
        const char* startCity;
        const char* chosenCity;
    };
    // The case setting shapes the last name and the city: "beta town" becomes "BETA TOWN", "Beta
    // Town" or stays as it is. The state does not follow it: the first row's is shown as stored,
    // "ny", while a chosen row's is put in capitals, "PA", even under AS_IS.
    for (const Case& c : {Case{"UPPER", "MC SMITH", "ALPHA", "BETA TOWN"},
                          Case{"PROPER", "Mc Smith", "Alpha", "Beta Town"},
                          Case{"AS_IS", "mc smith", "alpha", "beta town"}}) {
        SCOPED_TRACE(c.caddrcase);
        setDataCfg({{"caddrcase", Value(c.caddrcase)}});
        // Blank values let the screen start from the first line found; a city already set would be
        // kept. They are blanked in each round because the rounds share one session.
        for (const char* name : {"gc_city", "gc_state", "gc_province", "ccompany", "cphone"}) {
            session().setMemvar(name, Value(""));
        }
        session().setMemvar("clastname", Value("mc smith"));
        session().setMemvar("czipcode", Value("123"));
        screens().expectForm<CustNotFound>([&](CustNotFound& screen) {
            EXPECT_EQ(screen.lastname(), c.lastname);
            ASSERT_EQ(screen.lines().size(), 3U);
            EXPECT_EQ(screen.lines()[1].zipcode, "12399") << "in the order stored";
            EXPECT_EQ(screen.city(), c.startCity);
            EXPECT_EQ(screen.state(), "ny");
            EXPECT_EQ(screen.province(), "P1");
            screen.highlight(1);
            EXPECT_EQ(screen.zipcode(), "123") << "highlighting changes nothing";
            // choose() fills the boxes from the line but leaves the screen open, so the entry can
            // still be cancelled.
            screen.choose();
            EXPECT_FALSE(screen.closed());
            EXPECT_EQ(screen.city(), c.chosenCity);
            EXPECT_EQ(screen.state(), "PA");
            EXPECT_EQ(screen.zipcode(), "12399");
            EXPECT_EQ(screen.province(), "P2");
            screen.cancel();
        });
        EXPECT_FALSE(cust_not_found(session()));
        EXPECT_FALSE(flag("vl_go_to_cust_screen_with_add"));
    }
}

TEST_P(LookupsTest, TheNotFoundScreenKeepsASetCityAndAddsOnADoubleClick) {
    addZip("12345", "ALPHA", "NY");
    addZip("12345", "BETA", "PA");
    setDataCfg({{"caddrcase", Value("AS_IS")}});
    session().setMemvar("czipcode", Value("12345"));
    session().setMemvar("gc_city", Value("KEPT"));
    session().setMemvar("gc_state", Value("VT"));
    screens().expectForm<CustNotFound>([&](CustNotFound& screen) {
        EXPECT_EQ(screen.city(), "KEPT");
        EXPECT_EQ(screen.state(), "VT");
        screen.doubleClick(1);
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_TRUE(cust_not_found(session()));
    EXPECT_EQ(memvar("gc_city"), "BETA");
    EXPECT_EQ(memvar("gc_state"), "PA");

    // No ZIP code searched: an empty list, the values as they were; Add Customer adds.
    session().setMemvar("czipcode", Value(""));
    screens().expectForm<CustNotFound>([&](CustNotFound& screen) {
        EXPECT_TRUE(screen.lines().empty());
        screen.choose();
        screen.addCustomer();
    });
    EXPECT_TRUE(cust_not_found(session()));
    EXPECT_EQ(memvar("gc_city"), "BETA");
    // The close box cancels.
    screens().expect("cust_not_found", [](platform::ScreenModel&) {});
    EXPECT_FALSE(cust_not_found(session()));
}

TEST_P(LookupsTest, TheModulesAreRegisteredByName) {
    for (const char* name :
         {"cust_not_found", "dupdisp", "city_select", "select_county", "Call_City_Select_Form"}) {
        EXPECT_TRUE(session().modules.has(name)) << name;
    }
}

// TEST_P bodies run only for a suite that has been instantiated, so this line has to name the
// fixture.
QUORVANE_INSTANTIATE_ENGINES(LookupsTest);

}  // namespace
}  // namespace quorvane::customers

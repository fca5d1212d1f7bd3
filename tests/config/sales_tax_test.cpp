/*
 * Exercises the sales-tax list, state screen and county screen as plain form objects: rows go in
 * through the fixture, a session is started, the forms are driven by method calls, and the tables
 * are read back. A form opened by another form is answered by a step queued with expectForm, which
 * must be queued before the call that opens the form and runs inside that call. The forms share
 * the session's salestax table and memory variables, so an edit starts from the table's current
 * row. A test that opens the state screen itself calls blankSalesTaxCopies first.
 */
#include "config/sales_tax.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/sales_tax_county.h"
#include "config/sales_tax_fixture.h"
#include "core/field_input.h"
#include "core/table_open.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::Value;

class SalesTaxScreensTest : public testing::SalesTaxTest {
protected:
    // Empties salestax by deleting the first remaining row until none is left. Going back to the
    // top after each deletion, instead of skipping, means the loop does not depend on where a
    // deletion leaves the table.
    void clearStates() {
        auto t = data().open(*m_registry.find("salestax"), "salestax_clear");
        for (t->goTop(); !t->eof(); t->goTop()) {
            t->deleteRecord();
        }
    }
};

// --- the list -----------------------------------------------------------------------------

struct LineCase {
    const char* name;
    const char* txstate;
    bool canadian;
    const char* province;
    const char* rate;
    // The whole line, blanks included. It is a std::string because the padding is put together at
    // run time.
    std::string expected;
};

// A line is two blanks, a column of 14, six blanks and the rate with three decimals. "CA" is
// followed by 12 blanks to fill the column, and "Ontario" by 7. The 25 letters of "Newfoundland
// and Labrador" run past the column and push the rate right instead of being cut. The rate itself
// is not padded, so 8.250 and 999.999 start at the same place.
TEST_P(SalesTaxScreensTest, ListLinesAreBuiltByteForByteInStateCodeOrder) {
    const std::string blanks12(12, ' ');
    const std::string blanks6(6, ' ');
    const LineCase cases[] = {
        {"state", "CA", false, "", "8.25", "  CA" + blanks12 + blanks6 + "8.250"},
        {"one-letter code", "N", false, "", "0.5", "  N " + blanks12 + blanks6 + "0.500"},
        {"highest rate", "NY", false, "Ignored", "999.999",
         "  NY" + blanks12 + blanks6 + "999.999"},
        {"province in place of the code", "ON", true, "Ontario", "13",
         "  Ontario       " + blanks6 + "13.000"},
        {"long province shown whole", "NL", true, "Newfoundland and Labrador", "15",
         "  Newfoundland and Labrador" + blanks6 + "15.000"},
    };
    // Appended out of order: the list is in state-code order.
    for (const LineCase& c : {cases[3], cases[0], cases[2], cases[1], cases[4]}) {
        addState(c.txstate, c.rate, c.canadian, c.province);
    }
    testing::SessionRig& rig = start();
    SalesTaxList list(*rig.session);
    list.open();
    std::vector<std::string> lines;
    for (const SalesTaxLine& line : list.lines()) {
        lines.push_back(line.text);
    }
    // The order is CA, N, NL, NY, ON. The one-letter code comes before NL and NY, and the Canadian
    // rows sort by their code although the line shows the province.
    EXPECT_EQ(lines,
              (std::vector<std::string>{cases[0].expected, cases[1].expected, cases[4].expected,
                                        cases[2].expected, cases[3].expected}));
    EXPECT_EQ(list.current(), 0);

    platform::Table* table = salestaxTable(*rig.session);
    ASSERT_NE(table, nullptr);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SelPtr reads the record the table stands on, so each row has to be found first. The
        // exact mode matters for "N", which is also the start of "NL" and "NY".
        ASSERT_TRUE(table->seek(Value(c.txstate), platform::SeekMode::Exact));
        EXPECT_EQ(SelPtr(table->record()), c.expected);
    }
}

TEST_P(SalesTaxScreensTest, DeletingAStateAsksFirstAndLeavesItsCounties) {
    addState("CA", "7.25");
    addState("NV", "6.85");
    addCounty(1, "CA", "Marin", "8.25");
    addCountyZip(1, "Marin", "94901", "SAN RAFAEL");
    testing::SessionRig& rig = start();
    SalesTaxList list(*rig.session);
    list.open();

    // The answer is queued before del() asks. A "no" makes del() return false and leaves both rows
    // in place.
    rig.ui.expectYesNo("Delete highlighted State and Tax percentage?", false);
    EXPECT_FALSE(list.del());
    EXPECT_EQ(rows("salestax", {"txstate"}), (std::vector<std::string>{"CA", "NV"}));

    rig.ui.expectYesNo("Delete highlighted State and Tax percentage?", true);
    EXPECT_TRUE(list.del());
    EXPECT_EQ(rows("salestax", {"txstate"}), std::vector<std::string>{"NV"});
    ASSERT_EQ(list.lines().size(), 1U);
    // The highlight stays at index 0, which is now NV, the row that followed the deleted one.
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "txstate", "county"}),
              std::vector<std::string>{"1|CA|Marin"});
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "zipcode"}),
              std::vector<std::string>{"1|94901"});
}

// --- the state screen ---------------------------------------------------------------------

struct SaveCase {
    const char* name;
    // Chooses the mode passed to the module, and whether the table is first placed on the stored
    // row.
    bool edit;  // on the stored row "NY" 4.000
    const char* state;
    const char* province;
    const char* rate;
    std::vector<std::string> expected;  // txstate|txrate|province of the stored rows
};

// A row is stored when the rate is not zero and a code or a province is given. So "TX" with rate 0
// and a bare rate of 5 both leave only NY|4, while "Ontario" with 13 is stored under an empty
// code. In an edit, rate 0 discards the typed NJ as well, and the row keeps both old values.
TEST_P(SalesTaxScreensTest, SaveStoresOnlyACodeOrProvinceWithANonZeroRateAndAlwaysCloses) {
    const SaveCase cases[] = {
        {"code upper-cased", false, "ca", "", "8.25", {"NY|4|", "CA|8.25|"}},
        {"province without a code", false, "", "Ontario", "13", {"NY|4|", "|13|Ontario"}},
        {"rate 0 is not stored", false, "TX", "", "0", {"NY|4|"}},
        {"nothing to store", false, "", "", "5", {"NY|4|"}},
        {"edit to rate 0 keeps the old values", true, "NJ", "", "0", {"NY|4|"}},
        {"edit written back", true, "nj", "", "6.625", {"NJ|6.625|"}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The installation is made once per test, so rows of the previous case would still be
        // there. Clearing and adding NY again gives every case the same single row.
        clearStates();
        addState("NY", "4");
        testing::SessionRig& rig = start();
        bool closed = false;
        // The step only runs when the module opens the editor further down. It captures closed by
        // reference, so the result can be checked after the form is gone.
        rig.screens.expectForm<SalesTaxEditor>([&](SalesTaxEditor& editor) {
            EXPECT_EQ(editor.mode(), c.edit ? SalesTaxMode::Edit : SalesTaxMode::Add);
            EXPECT_TRUE(editor.setState(c.state));
            EXPECT_TRUE(editor.setProvince(c.province));
            EXPECT_TRUE(editor.setRate(c.rate));
            editor.save();
            closed = editor.closed();
        });
        if (c.edit) {
            platform::Table* table = salestaxTable(*rig.session);
            ASSERT_NE(table, nullptr);
            // An edit works on the current row. NY is the only row here, so the top of the table
            // is the row to edit.
            table->goTop();
        }
        // The interface the setup wizard uses: blank copies, then the module by name.
        blankSalesTaxCopies(*rig.session);
        // The result is true in the cases that store nothing too, so it does not tell whether a
        // row was written.
        EXPECT_TRUE(rig.session->modules.run(*rig.session, "salestax_ae",
                                             {Value(c.edit ? "EDIT" : "ADD")}));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(rig.screens.done());
        // Input that is not stored is dropped without a message to the user.
        EXPECT_TRUE(rig.ui.shown().empty());
        EXPECT_EQ(rows("salestax", {"txstate", "txrate", "province"}), c.expected);
    }
}

TEST_P(SalesTaxScreensTest, EditStartsFromTheRowAndCopiesItToTheMemoryVariables) {
    addState("ON", "13", true, "Ontario");
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    blankSalesTaxCopies(s);
    ASSERT_NE(s.memvar("cntytxrate"), nullptr);
    // The blank copy of the rate is the number 0, not an empty text, so it can be compared and
    // calculated with at once.
    EXPECT_EQ(*s.memvar("txrate"), Value(Decimal(0)));
    // The table must stand on the row before the editor is opened, because open() fills the fields
    // and the memory variables from it.
    salestaxTable(s)->goTop();
    SalesTaxEditor editor(s, SalesTaxMode::Edit);
    editor.open();
    EXPECT_EQ(editor.state(), "ON");
    EXPECT_EQ(editor.province(), "Ontario");
    EXPECT_TRUE(editor.canadianEnabled());
    EXPECT_EQ(*s.memvar("txrate"), Value(Decimal(13)));
    EXPECT_EQ(*s.memvar("canadian"), Value(true));
    // Switching the Canadian mark off disables the Canadian fields and moves the focus to the
    // state code; switching it on moves the focus to the province.
    editor.setCanadian(false);
    EXPECT_FALSE(editor.canadianEnabled());
    EXPECT_EQ(editor.focus(), SalesTaxField::State);
    editor.setCanadian(true);
    EXPECT_EQ(editor.focus(), SalesTaxField::Province);
}

struct CanadianCase {
    const char* name;
    const char* gst;
    const char* hst;
    const char* pst;
    // The rate already on the screen. It shows whether leaving the field replaces the rate or
    // keeps it.
    const char* rateBefore;
    Decimal rate;
    Decimal gstAfter;
    Decimal pstAfter;
};

// A non-zero HST becomes the rate and clears GST and PST: 5, 13 and 8 give 13, 0 and 0. Without
// HST the rate is GST plus PST, so 5 and 8 also give 13 but keep their values. An empty field
// counts as 0. When all three are 0 the rate typed before, here 7.5, stays.
TEST_P(SalesTaxScreensTest, CanadianRatesSetTheRateWhenAFieldIsLeft) {
    const CanadianCase cases[] = {
        {"HST wins and clears the others", "5", "13", "8", "0", Decimal(13), Decimal(0),
         Decimal(0)},
        {"GST plus PST", "5", "0", "8", "0", Decimal(13), Decimal(5), Decimal(8)},
        {"GST alone", "5", "", "", "2", Decimal(5), Decimal(5), Decimal(0)},
        {"PST with decimals", "", "", "9.75", "0", Decimal::parseOrThrow("9.75"), Decimal(0),
         Decimal::parseOrThrow("9.75")},
        {"all zero leave the rate", "0", "0", "0", "7.5", Decimal::parseOrThrow("7.5"), Decimal(0),
         Decimal(0)},
    };
    testing::SessionRig& rig = start();
    blankSalesTaxCopies(*rig.session);
    for (const CanadianCase& c : cases) {
        SCOPED_TRACE(c.name);
        SalesTaxEditor editor(*rig.session, SalesTaxMode::Add);
        editor.open();
        editor.setCanadian(true);
        ASSERT_TRUE(editor.setRate(c.rateBefore));
        ASSERT_TRUE(editor.setGst(c.gst));
        ASSERT_TRUE(editor.setHst(c.hst));
        ASSERT_TRUE(editor.setPst(c.pst));
        // Called after all three rates are set, so the sum sees GST and PST together.
        editor.leaveCanadianRate();
        EXPECT_EQ(editor.rate(), c.rate);
        EXPECT_EQ(editor.gst(), c.gstAfter);
        EXPECT_EQ(editor.pst(), c.pstAfter);
        // The new rate has to reach the memory variable as well as the editor's own field.
        EXPECT_EQ(*rig.session->memvar("txrate"), Value(c.rate));
    }
}

// --- bad input ----------------------------------------------------------------------------

struct MaskCase {
    const char* typed;
    int decimals;
    // Empty when the text is refused; a refused text is different from an empty one, which gives
    // 0.
    std::optional<Decimal> expected;
};

TEST_P(SalesTaxScreensTest, NumbersBeyondTheirMaskAreRefusedNotCut) {
    const MaskCase cases[] = {
        {"8.25", 3, Decimal::parseOrThrow("8.25")},
        {" 999.999 ", 3, Decimal::parseOrThrow("999.999")},
        {"", 3, Decimal(0)},
        {".5", 2, Decimal::parseOrThrow("0.5")},
        {"1000", 3, std::nullopt},
        {"1.2345", 3, std::nullopt},
        {"13.125", 2, std::nullopt},
        {"-1", 3, std::nullopt},
        {"1e2", 3, std::nullopt},
        {"1.2.3", 3, std::nullopt},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The mask has three whole digits and the given number of decimals. "13.125" with two
        // decimals is refused, not rounded or cut to 13.12; signs and exponents are refused too,
        // while blanks around the number are ignored.
        EXPECT_EQ(core::maskedNumber(c.typed, 3, c.decimals), c.expected);
    }

    testing::SessionRig& rig = start();
    blankSalesTaxCopies(*rig.session);
    SalesTaxEditor editor(*rig.session, SalesTaxMode::Add);
    editor.open();
    ASSERT_TRUE(editor.setRate("8.25"));
    // A refused number leaves the earlier value standing, so the rate is still 8.25 below. GST
    // takes two decimals, which is why 5.125 fails there.
    EXPECT_FALSE(editor.setRate("1234.5"));
    EXPECT_FALSE(editor.setGst("5.125"));
    EXPECT_EQ(editor.rate(), Decimal::parseOrThrow("8.25"));
    EXPECT_EQ(editor.gst(), Decimal(0));
    // Unlike numbers, a code that is too long is cut: " nyc " loses its blanks, is upper-cased and
    // keeps its first two letters.
    EXPECT_TRUE(editor.setState(" nyc "));
    EXPECT_EQ(editor.state(), "NY");
    // A tab is not trimmed like a blank. It makes the whole text invalid, and the code stays NY.
    EXPECT_FALSE(editor.setState("\tA"));
    EXPECT_EQ(editor.state(), "NY");
    EXPECT_FALSE(editor.setProvince("On\ttario"));
    EXPECT_FALSE(editor.setProvince(std::string("Que\x7f")));
    // Letters outside ASCII are accepted and come back unchanged, although control characters are
    // refused.
    ASSERT_TRUE(editor.setProvince("Québec"));
    EXPECT_EQ(editor.province(), "Québec");
}

// --- counties of the state screen ---------------------------------------------------------

TEST_P(SalesTaxScreensTest, CountiesFollowTheCodeTypedAndOutliveACancelledState) {
    // The codes are chosen to tell two numberings apart: the county added below gets 5, one past
    // the highest code of any state, not 3, one past the highest in NV.
    addCounty(4, "CA", "Marin", "8.25");
    addCounty(2, "NV", "Washoe", "8.265");
    addCountyZip(2, "Washoe", "89501", "RENO");
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    rig.screens.expectForm<SalesTaxEditor>([&](SalesTaxEditor& editor) {
        EXPECT_TRUE(editor.counties().empty());
        // A half-typed code lists no counties; "n" does not match NV by its first letter.
        EXPECT_TRUE(editor.setState("n"));
        EXPECT_TRUE(editor.counties().empty());
        EXPECT_TRUE(editor.setState("nv"));
        ASSERT_EQ(editor.counties().size(), 1U);
        EXPECT_EQ(editor.counties()[0].county, "Washoe");

        // A county added for the state being typed takes its code and the next number.
        rig.screens.expectForm<CountyEditor>([](CountyEditor& county) {
            EXPECT_EQ(county.state(), "NV");
            // A new county has no number until it is saved. The placeholder is shown right-aligned
            // in four places.
            EXPECT_EQ(county.countycode(), kNoCountyCode);
            EXPECT_EQ(county.countycodeShown(), "  -1");
            ASSERT_TRUE(county.setCounty("Clark"));
            ASSERT_TRUE(county.setRate("8.375"));
            county.save();
            EXPECT_TRUE(county.closed());
        });
        editor.addCounty();
        ASSERT_EQ(editor.counties().size(), 2U);
        EXPECT_EQ(editor.counties()[1].county, "Clark");
        EXPECT_EQ(editor.counties()[1].countycode, 5);
        EXPECT_EQ(editor.currentCounty(), 1);

        // Delete asks nothing (the scripted Ui fails on a question) and leaves ZIP rows.
        editor.setCurrentCounty(0);
        EXPECT_TRUE(editor.deleteCounty());
        ASSERT_EQ(editor.counties().size(), 1U);
        EXPECT_EQ(editor.counties()[0].county, "Clark");
        // Cancelling drops the state only. The county added and the one deleted were written when
        // they happened, so the tables read below show both changes.
        editor.cancel();
    });
    blankSalesTaxCopies(s);
    // False tells the caller that no state was saved.
    EXPECT_FALSE(salestax_ae(s, "ADD"));
    EXPECT_TRUE(rig.screens.done());
    EXPECT_TRUE(rows("salestax", {"txstate"}).empty());
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "txstate", "county", "cntytxrate"}),
              (std::vector<std::string>{"4|CA|Marin|8.25", "5|NV|Clark|8.375"}));
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "zipcode"}),
              std::vector<std::string>{"2|89501"});
}

TEST_P(SalesTaxScreensTest, TheListOpensTheStateScreenAndItsCountyScreen) {
    addState("NV", "6.85");
    addCounty(2, "NV", "Washoe", "8.265");
    addCountyZip(2, "Washoe", "89501", "RENO");
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    // The steps are nested because each form opens while the one before it is still running.
    rig.screens.expectForm<SalesTaxList>([&](SalesTaxList& list) {
        rig.screens.expectForm<SalesTaxEditor>([&](SalesTaxEditor& editor) {
            EXPECT_EQ(editor.mode(), SalesTaxMode::Edit);
            ASSERT_EQ(editor.counties().size(), 1U);
            rig.screens.expectForm<CountyEditor>([](CountyEditor& county) {
                EXPECT_EQ(county.mode(), CountyMode::Edit);
                EXPECT_EQ(county.countycodeShown(), "   2");
                EXPECT_EQ(county.zipLines(), (std::vector<CountyZipLine>{{"89501", "RENO"}}));
                ASSERT_TRUE(county.setRate("8.5"));
                county.save();
            });
            editor.chooseCounty(0);
            // The county screen has closed by the time chooseCounty returns, and the list of
            // counties already shows the saved rate.
            EXPECT_EQ(editor.counties()[0].rate, Decimal::parseOrThrow("8.5"));
            editor.cancel();
        });
        list.choose(0);
        list.exitButton();
    });
    salestax(s);
    EXPECT_TRUE(rig.screens.done());
    // The state keeps 6.85 after the cancel, while the county saved from within that screen has
    // its new rate.
    EXPECT_EQ(rows("salestax", {"txstate", "txrate"}), std::vector<std::string>{"NV|6.85"});
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "cntytxrate"}),
              std::vector<std::string>{"2|8.5"});
}

// Tests written with TEST_P run only through an instantiation of their suite, which this line
// provides.
QUORVANE_INSTANTIATE_ENGINES(SalesTaxScreensTest);

}  // namespace
}  // namespace quorvane::config

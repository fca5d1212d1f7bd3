/*
 * Follows source keys from the adverts table to the user's final choice. The fixture stores five
 * keys and begins the session; each test then builds a picker, which holds an available and a
 * selected list. A Selskeys screen works on a picker that it does not own, so the choice outlasts
 * the screen and can be read or changed again later.
 */
#include "reports/frame/source_key_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::frame::Selskeys;

std::vector<std::string> texts(const std::vector<core::PickerLine>& lines) {
    std::vector<std::string> out;
    for (const core::PickerLine& line : lines) {
        out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> keysOf(const std::vector<core::PickerLine>& lines) {
    std::vector<std::string> out;
    for (const core::PickerLine& line : lines) {
        // The key fills the first nine characters of a line, padded with blanks, so "SPR23" is cut
        // out with its padding and then trimmed.
        out.push_back(platform::alltrim(line.text.substr(0, 9)));
    }
    return out;
}

/// Five source keys: two with a commission rate, two professional (one with a rate), one
/// with neither; stored out of key order.
class SourceKeyPickerTest : public DataSetScreenTest {
protected:
    core::Session& open() {
        struct Key {
            const char* advert;
            const char* addesc;
            Date mailed;
            const char* rate;
            bool pro;
        };
        const Key keys[] = {
            {"SPR24", "Spring catalog mailing to the house file", Date(2024, 3, 1), "5.00", false},
            {"AB1", "Space ad", Date(), "0.00", false},
            {"PRO2", "Dr. Lee", Date(2023, 11, 30), "3.50", true},
            {"PRO1", "Dr. Ames", Date(2024, 1, 2), "0.00", true},
            {"SPR23", "Spring 2023", Date(2023, 3, 1), "2.25", false},
        };
        for (const Key& k : keys) {
            appendRow(data(), "adverts",
                      {{"advert", Value(k.advert)},
                       {"addesc", Value(k.addesc)},
                       {"admaildate", Value(k.mailed)},
                       {"comm_rate", Value(platform::Decimal::parseOrThrow(k.rate))},
                       {"pro", Value(k.pro)}});
        }
        return begin();
    }
};

struct BuildCase {
    const char* name;
    bool commissionOnly;
    bool professionalOnly;
    std::vector<std::string> keys;
};

TEST_P(SourceKeyPickerTest, TheKeysOfferedByTheTwoArguments) {
    core::Session& s = open();
    // The second flag switches groups rather than narrowing one: false leaves out PRO1 and PRO2,
    // true offers only those two. The first flag then drops rates of 0.00, so both together leave
    // PRO2 with its 3.50. The expected lists are in key order, although SPR24 is stored first.
    const std::vector<BuildCase> cases = {
        {"EveryKeyNotProfessional", false, false, {"AB1", "SPR23", "SPR24"}},
        {"CommissionKeys", true, false, {"SPR23", "SPR24"}},
        {"ProfessionalKeysWhateverTheRate", false, true, {"PRO1", "PRO2"}},
        {"ProfessionalWithARate", true, true, {"PRO2"}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto picker = reports::frame::BuildSKeyPickTables(s, c.commissionOnly, c.professionalOnly);
        // No Selskeys screen is opened here, so the test calls begin() itself before reading the
        // lists.
        picker->begin();
        EXPECT_EQ(keysOf(picker->availableLines()), c.keys);
        EXPECT_TRUE(picker->selectedLines().empty());
        EXPECT_EQ(picker->selectedTable().count(), 0);
    }
    finish();
}

TEST_P(SourceKeyPickerTest, TheListLineAndTheCopiedColumns) {
    core::Session& s = open();
    auto picker = reports::frame::BuildSKeyPickTables(s, true, false);
    picker->begin();
    // Whole lines are compared, so the widths count: nine for the key, seventeen for the
    // description and ten for the date, with a blank between them. "Spring catalog mailing..." is
    // therefore cut after "ma".
    EXPECT_EQ(texts(picker->availableLines()),
              (std::vector<std::string>{"SPR23     Spring 2023       03/01/2023",
                                        "SPR24     Spring catalog ma 03/01/2024"}));
    // The leading blank of the key is dropped, and an empty date keeps its ten characters as
    // blanks and slashes.
    EXPECT_EQ(reports::frame::sourceKeyLine(" AB1", "Space ad", Date()),
              "AB1       Space ad            /  /    ");
    platform::Table& allitems = picker->availableTable();
    // Without this flag a missing SPR24 row would skip the checks in the loop and the test would
    // still pass.
    bool seen = false;
    for (allitems.goTop(); !allitems.eof(); allitems.skip()) {
        if (platform::alltrim(allitems.get("advert").text()) == "SPR24") {
            seen = true;
            // The table keeps the full description; only the list line is shortened.
            EXPECT_EQ(allitems.get("addesc").text(), "Spring catalog mailing to the house file");
            EXPECT_EQ(allitems.get("admaildate"), Value(Date(2024, 3, 1)));
            EXPECT_EQ(platform::decimalOf(allitems.get("comm_rate")),
                      platform::Decimal::parseOrThrow("5.00"));
        }
    }
    EXPECT_TRUE(seen);
    finish();
}

TEST_P(SourceKeyPickerTest, ThePickerMovesKeysAndSetsItsButtons) {
    core::Session& s = open();
    // Declared outside the block so that it outlives the screen. Without arguments it offers the
    // keys that are not professional: AB1, SPR23 and SPR24.
    auto picker = reports::frame::BuildSKeyPickTables(s);
    {
        Selskeys screen(*picker);
        // Every button is enabled at opening.
        EXPECT_TRUE(screen.addEnabled());
        // True even though nothing is selected yet; after removeAll() the same empty list gives
        // false.
        EXPECT_TRUE(screen.removeEnabled());
        screen.setMatch("spr");
        EXPECT_EQ(screen.match(), "SPR");
        screen.moveMatching();
        EXPECT_EQ(keysOf(screen.selectedLines()), (std::vector<std::string>{"SPR23", "SPR24"}));
        EXPECT_EQ(keysOf(screen.availableLines()), (std::vector<std::string>{"AB1"}));
        screen.setMatch("");
        screen.moveMatching();
        EXPECT_EQ(screen.selectedLines().size(), 2U) << "an empty match moves nothing";
        // Index 0 of the selected list is SPR23. It returns to its place in key order, after AB1.
        screen.chooseSelected(0);
        EXPECT_EQ(keysOf(screen.selectedLines()), (std::vector<std::string>{"SPR24"}));
        EXPECT_EQ(keysOf(screen.availableLines()), (std::vector<std::string>{"AB1", "SPR23"}));
        screen.moveAll();
        EXPECT_FALSE(screen.addEnabled());
        EXPECT_FALSE(screen.moveMatchingEnabled());
        EXPECT_TRUE(screen.removeAllEnabled());
        EXPECT_EQ(keysOf(screen.selectedLines()),
                  (std::vector<std::string>{"AB1", "SPR23", "SPR24"}));
        screen.removeAll();
        EXPECT_TRUE(screen.addEnabled());
        EXPECT_FALSE(screen.removeEnabled());
        // The index counts from zero in the refilled list AB1, SPR23, SPR24, so this picks SPR23.
        screen.chooseAvailable(1);
        screen.exit();
        EXPECT_TRUE(screen.closed());
    }
    EXPECT_EQ(reports::frame::chosenSourceKeys(*picker), std::vector<std::string>{"SPR23"});
    // Shown again while the report screen stays open: the choice is still there.
    screens().expectForm<Selskeys>([](Selskeys& again) {
        EXPECT_EQ(keysOf(again.selectedLines()), std::vector<std::string>{"SPR23"});
        // With SPR23 already selected, AB1 and SPR24 remain, and index 0 is AB1. The final result
        // lists AB1 first although it was chosen last.
        again.chooseAvailable(0);
        again.exit();
    });
    // Opens the screen that the handler above answers, so the handler has to be registered first.
    reports::frame::selskeys(s, *picker);
    EXPECT_EQ(reports::frame::chosenSourceKeys(*picker),
              (std::vector<std::string>{"AB1", "SPR23"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyPickerTest);

}  // namespace
}  // namespace quorvane::testing

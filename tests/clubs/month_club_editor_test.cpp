/*
 * Drives the club list and the club editor without widgets: rows go straight into the `orvello`
 * table, a session is begun, the list or editor acts on it, and the table is read back as
 * "|"-joined strings. Answers and form handlers must be queued before the call that raises the
 * question or opens the form. The editor's setters refuse malformed values at once, while a blank
 * or taken name and the new number are settled in `save()`. The last test gives up the single
 * session for two child workstations that compete for numbers.
 */
#include "clubs/month_clubs.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

class MonthClubEditorTest : public testing::DataSetScreenTest {
protected:
    // The list test starts "orvlans" by name through `s.modules`, which works only with the club
    // modules registered in its session.
    void readySession(core::Session& s) override { registerMonthClubModules(s.modules); }

    // Writes the row directly, past the editor's checks, so a test can store what the editor
    // refuses, such as the carrier "X". The defaults give an active, primary, 12-month club
    // without a carrier, so that a call names just what its test varies.
    void addClub(int64_t number, const std::string& name, bool active = true, int64_t months = 12,
                 bool secondary = false, const std::string& forceship = "") {
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(number)},
                   {"orvlname", Value(name)},
                   {"nummonths", Value(months)},
                   {"active", Value(active)},
                   {"secondary", Value(secondary)},
                   {"forceship", Value(forceship)}});
    }
    /// Every stored club, "number|name|months|active|secondary|forceship", in number order.
    Strings clubs() {
        Strings out;
        for (const std::string& row : boxRows("orvello", {"orvlnum", "orvlname", "nummonths",
                                                          "active", "secondary", "forceship"})) {
            out.push_back(row);
        }
        // `std::stoll` reads the leading digits and stops at the first "|", so the rows sort by
        // number. Sorted as plain text, "12|..." would come before "2|...". Tests rely on this
        // when they take `clubs().back()` as the club with the highest number.
        std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            return std::stoll(a) < std::stoll(b);
        });
        return out;
    }
    // Keeps just the display text of each entry, so one comparison checks content, order and
    // length of the list together.
    static Strings lines(const MonthClubList& list) {
        Strings out;
        for (const ClubListEntry& entry : list.lines()) {
            out.push_back(entry.line);
        }
        return out;
    }
};

// Builds the expected list line. The caller passes the number already zero-filled to three digits;
// with 6 blanks, the name padded to 50 and 7 more blanks, the active word starts at offset 3 + 6 +
// 50 + 7 = 66.
std::string line(const char* number, const std::string& name, const char* active) {
    return std::string(number) + "      " + platform::padRight(name, 50) + "       " + active;
}

// A new club takes the highest number of every club plus one at its save; the number is
// blank until then and shown by the list afterwards.
TEST_P(MonthClubEditorTest, ANewClubTakesTheHighestNumberPlusOneAtItsSave) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, bool>> stored;  // number, active
        int64_t expected;
    };
    // An inactive club still occupies its number: with 1 to 5 stored the next is 6, although the
    // list would hide the fifth. With 2 and 9 stored the next is 10, not 1 or 3.
    const std::vector<Case> cases = {
        {"the first club of an empty table", {}, 1},
        {"clubs 1 to 5, the fifth inactive and not listed",
         {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}},
         6},
        {"a gap below the highest is not filled", {{2, true}, {9, true}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data set, so rows left by the previous case would raise the highest
        // number and spoil the expected one.
        emptyTable("orvello");
        for (const auto& [number, active] : c.stored) {
            addClub(number, "Club " + std::to_string(number), active);
        }
        core::Session& s = begin();
        MonthClubEditor editor(s, ClubEditMode::Add);
        // The number is still blank here because it is determined within `save()`; the same editor
        // object shows it afterwards, even though it is closed by then.
        EXPECT_EQ(editor.numberText(), "");
        EXPECT_TRUE(editor.active());
        EXPECT_FALSE(editor.secondary());
        EXPECT_EQ(editor.forceship(), "");
        ASSERT_TRUE(editor.setName("Wine of the Month"));
        ASSERT_TRUE(editor.setNummonths(3));
        EXPECT_TRUE(editor.save());
        EXPECT_TRUE(editor.closed());
        EXPECT_EQ(editor.numberText(), std::to_string(c.expected));
        // The new club has the highest number, so it is the last row. For the empty table the row
        // reads "1|Wine of the Month|3|T|F|": active, not secondary, and nothing after the last
        // bar because no carrier is forced.
        EXPECT_EQ(clubs().back(), std::to_string(c.expected) + "|Wine of the Month|3|T|F|");
        finish();
    }
}

// The list: active clubs in name order, all of them while "Show inactive clubs?" is ticked.
TEST_P(MonthClubEditorTest, TheListShowsActiveClubsInNameOrderAndInactiveOnRequest) {
    // The rows are stored in number order, which differs from name order, so the expected lists
    // can come only from sorting by name.
    addClub(1, "Tea", true);
    addClub(2, "Cheese", false);
    addClub(3, "Apples", true);
    addClub(12, "Wine", true);
    core::Session& s = begin();
    MonthClubList list(s);
    EXPECT_EQ(lines(list), (Strings{line("003", "Apples", "Yes"), line("001", "Tea", "Yes"),
                                    line("012", "Wine", "Yes")}));
    // The same list object rebuilds its lines when the flag changes. Cheese takes its place by
    // name between Apples and Tea instead of being added at the end.
    list.setShowInactive(true);
    EXPECT_EQ(lines(list), (Strings{line("003", "Apples", "Yes"), line("002", "Cheese", "No"),
                                    line("001", "Tea", "Yes"), line("012", "Wine", "Yes")}));
    list.setShowInactive(false);
    EXPECT_EQ(lines(list).size(), 3u);
    finish();
}

// The editor refuses a blank name and a name another club has (blanks and case aside); a
// club keeps its own name, and a refusal stores nothing and keeps the editor open.
TEST_P(MonthClubEditorTest, SavesRefusedForABlankOrTakenName) {
    // An empty `message` means the save must succeed, and the return value, the closed state, the
    // messages and the stored rows are all checked from that one field.
    struct Case {
        const char* name;
        ClubEditMode mode;
        std::string typed;
        std::string message;  // empty: saved
    };
    const std::vector<Case> cases = {
        {"a new club without a name", ClubEditMode::Add, "", std::string(kClubNameBlankText)},
        {"a new club of blanks", ClubEditMode::Add, "   ", std::string(kClubNameBlankText)},
        {"a new club named as another", ClubEditMode::Add, "Tea", std::string(kClubNameTakenText)},
        {"the same name in other case and blanks", ClubEditMode::Add, "  tEA ",
         std::string(kClubNameTakenText)},
        {"a club renamed to another's name", ClubEditMode::Edit, "Tea",
         std::string(kClubNameTakenText)},
        {"a club emptied of its name", ClubEditMode::Edit, "", std::string(kClubNameBlankText)},
        {"a club keeping its own name", ClubEditMode::Edit, "Wine", ""},
        {"a new club of a new name, trimmed", ClubEditMode::Add, "  Coffee ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("orvello");
        addClub(1, "Tea");
        // Club 2 has values other than the defaults in months, secondary and carrier. Saving it
        // under its own name must leave the table equal to `before`, so a field dropped on the way
        // through the editor would show.
        addClub(2, "Wine", true, 6, true, "A");
        const Strings before = clubs();
        core::Session& s = begin();
        // Stays empty for an added club; an edit needs the stored record the editor is to start
        // from.
        std::optional<platform::Record> wine;
        if (c.mode == ClubEditMode::Edit) {
            wine = findClubByNumber(s, 2);
            ASSERT_TRUE(wine.has_value());
        }
        MonthClubEditor editor(s, c.mode, wine);
        // The setter takes blank and taken names without complaint. These are judged at save time,
        // so this assertion holds even for the cases that are refused later.
        ASSERT_TRUE(editor.setName(c.typed));
        const bool saved = editor.save();
        EXPECT_EQ(saved, c.message.empty());
        EXPECT_EQ(editor.closed(), c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(messages(), Strings{});
            if (c.mode == ClubEditMode::Add) {
                // Number 3 follows the highest stored number, 2. The blanks around "  Coffee " are
                // gone, and the months are 0 because this case doesn't set them.
                EXPECT_EQ(clubs().back(), "3|Coffee|0|T|F|");
            } else {
                EXPECT_EQ(clubs(), before);
            }
        } else {
            EXPECT_EQ(messages(), Strings{c.message});
            EXPECT_EQ(clubs(), before);
        }
        finish();
    }
}

// The fields the editor now shows: secondary and the forced carrier (blank, A or U) are
// stored; `active` cannot be changed; a stored carrier letter of another kind is kept.
TEST_P(MonthClubEditorTest, SecondaryAndForcedCarrierAreEditedAndStored) {
    addClub(4, "Tea", true, 12, false, "X");
    core::Session& s = begin();
    MonthClubEditor editor(s, ClubEditMode::Edit, findClubByNumber(s, 4));
    EXPECT_EQ(editor.numberText(), "4");
    // The stored "X" is offered beside blank, A and U because this club already has it. "Q" is
    // neither a standard choice nor the stored letter, so the setter below refuses it.
    EXPECT_EQ(editor.forceshipChoices(), (Strings{"", "A", "U", "X"}));
    EXPECT_FALSE(editor.setForceship("Q"));
    // Months may be zero but not negative, and a name of 51 characters is too long. A refused
    // setter leaves the earlier value in place: the row saved below still has the name Tea.
    EXPECT_FALSE(editor.setNummonths(-1));
    EXPECT_FALSE(editor.setName(std::string(51, 'a')));
    // A lower-case letter is accepted and stored as a capital, as the "U" in the row below shows.
    EXPECT_TRUE(editor.setForceship("u"));
    editor.setSecondary(true);
    ASSERT_TRUE(editor.setNummonths(0));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(clubs(), Strings{"4|Tea|0|T|T|U"});

    // Reads the club again, so the choices follow what is stored now. With "U" in place of "X",
    // the extra choice has disappeared.
    MonthClubEditor again(s, ClubEditMode::Edit, findClubByNumber(s, 4));
    EXPECT_EQ(again.forceshipChoices(), (Strings{"", "A", "U"}));
    EXPECT_TRUE(again.setForceship(""));
    ASSERT_TRUE(again.save());
    EXPECT_EQ(clubs(), Strings{"4|Tea|0|T|T|"});
    finish();
}

// Cancel asks; Yes stores nothing and uses up no number, No keeps the editor open.
TEST_P(MonthClubEditorTest, CancelAsksAndStoresNothing) {
    addClub(1, "Tea");
    core::Session& s = begin();
    MonthClubEditor editor(s, ClubEditMode::Add);
    ASSERT_TRUE(editor.setName("Wine"));
    // The answer has to be queued before `cancel()`, which asks the question while it runs. False
    // stands for No, true for Yes.
    ui().expectYesNo(std::string(kClubCancelQuestion), false);
    editor.cancel();
    EXPECT_FALSE(editor.closed());
    ui().expectYesNo(std::string(kClubCancelQuestion), true);
    editor.cancel();
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(clubs(), Strings{"1|Tea|12|T|F|"});

    // Club 1 is the only one stored, so the next save must give 2. A number used up by the
    // cancelled editor would have made it 3.
    MonthClubEditor next(s, ClubEditMode::Add);
    ASSERT_TRUE(next.setName("Cheese"));
    ASSERT_TRUE(next.save());
    EXPECT_EQ(clubs().back(), "2|Cheese|0|T|F|");
    finish();
}

// A club removed at another workstation while it is edited: the look-up after the save says
// so and the editor closes.
TEST_P(MonthClubEditorTest, AClubGoneWhenSavedIsReported) {
    addClub(1, "Tea");
    core::Session& s = begin();
    MonthClubEditor editor(s, ClubEditMode::Edit, findClubByNumber(s, 1));
    // The editor already has its copy of the record, so emptying the table now has the effect of a
    // removal elsewhere during the edit.
    emptyTable("orvello");
    ASSERT_TRUE(editor.setName("Green tea"));
    // True here means that the editor has finished, not that a row was stored. The message tells
    // the user about the missing club, and the table stays empty because an edit doesn't insert
    // the club again.
    EXPECT_TRUE(editor.save());
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(messages(), Strings{std::string(kClubNotFoundText)});
    EXPECT_EQ(clubs(), Strings{});
    finish();
}

// The modules: "Add" on the list opens the editor, the list then highlights the new club;
// a line opens the editor on its club and the list is put back in name order.
TEST_P(MonthClubEditorTest, TheListOpensTheEditorAndShowsTheResult) {
    addClub(1, "Tea");
    addClub(2, "Wine");
    core::Session& s = begin();
    // Each handler runs when its form opens, so it is queued before the call that opens the form:
    // the list's before `modules.run`, the first editor's before `list.add()`, the second's before
    // `list.activate()`.
    screens().expectForm<MonthClubList>([&](MonthClubList& list) {
        screens().expectForm<MonthClubEditor>([&](MonthClubEditor& editor) {
            EXPECT_TRUE(editor.adding());
            ASSERT_TRUE(editor.setName("Apples"));
            ASSERT_TRUE(editor.setNummonths(2));
            EXPECT_TRUE(editor.save());
        });
        list.add();
        ASSERT_EQ(list.lines().size(), 3u);
        EXPECT_EQ(list.selected(), 0u);
        EXPECT_EQ(list.lines()[0].line, line("003", "Apples", "Yes"));

        // The lines are now Apples, Tea, Wine, so index 1 is Tea with number 1. Renamed to
        // Zinfandel it moves to the end, and the selection follows the club from index 1 to 2.
        screens().expectForm<MonthClubEditor>([&](MonthClubEditor& editor) {
            EXPECT_EQ(editor.numberText(), "1");
            ASSERT_TRUE(editor.setName("Zinfandel"));
            EXPECT_TRUE(editor.save());
        });
        list.activate(1);  // Tea
        EXPECT_EQ(lines(list), (Strings{line("003", "Apples", "Yes"), line("002", "Wine", "Yes"),
                                        line("001", "Zinfandel", "Yes")}));
        EXPECT_EQ(list.selected(), 2u);
        list.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "orvlans"));
    // Fails if an expected form was never opened, in which case the checks inside its handler
    // would have been skipped without notice.
    EXPECT_TRUE(screens().done());
    finish();
}

// Two workstations adding clubs at the same moment never give one number twice.
TEST_P(MonthClubEditorTest, TwoSessionsAddingAtOnceGetDistinctNumbers) {
    constexpr int kEach = 15;
    addClub(3, "Tea");
    // The result code tells failures apart: 3 for a refused name or save, 4 for a message shown, 0
    // for success. The workstation index in the name keeps the two from refusing each other's
    // names as taken.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int c) {
        core::Session& s = workstation.session;
        for (int i = 0; i < kEach; ++i) {
            // A saved editor is closed, so each club needs a new one.
            MonthClubEditor editor(s, ClubEditMode::Add);
            if (!editor.setName("Club " + std::to_string(c) + "-" + std::to_string(i)) ||
                !editor.save()) {
                return 3;
            }
        }
        return workstation.ui.shown().empty() ? 0 : 4;
    });
    std::set<int64_t> numbers;
    auto table = data().open(*m_registry.find("orvello"), "orvello_read");
    for (table->goTop(); !table->eof(); table->skip()) {
        numbers.insert(table->get("orvlnum").integer());
    }
    // The set drops duplicates, so 31 rows and 31 distinct numbers mean that none was given twice.
    // The highest is 3 + 30 = 33, and as new numbers start above 3, the run from 4 to 33 has no
    // gaps.
    EXPECT_EQ(table->count(), 1 + 2 * kEach);
    ASSERT_EQ(numbers.size(), 1u + 2 * kEach);
    EXPECT_EQ(*numbers.rbegin(), 3 + 2 * kEach);
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubEditorTest);

}  // namespace
}  // namespace quorvane::clubs

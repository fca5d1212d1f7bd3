/*
 * Drives the release dialogs relsopts, bkorlsku and bkorlord through scripted forms and checks
 * both what they return and what they leave in the work tables. A test primes the form script or
 * the yes/no answer first and then makes the call that uses it, because that call runs through to
 * its result. The fixture's tables `srchtemp`, `BkOdrTmp` and `TempSkuList` are the shared state:
 * the screens change them, and the tests read them back beside the screen's own rows. Variants
 * stand in case tables, and a loop whose cases change those tables begins a new session for each
 * case.
 */
#include "release/bo_release_screens.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/bo_release_screens_fixture.h"
#include "release/release_checks.h"
#include "release/report_layouts.h"
#include "support/outside_tools.h"
#include "support/gui_application.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using release::BkOrlOrd;
using release::BkOrlSku;
using release::RelsOpts;
using Texts = std::vector<std::string>;

// --- relsopts ----------------------------------------------------------------------------

TEST(RelsOptsTest, TheTextsStandAsTheUserReadsThem) {
    // The constants need no session, so this is a plain TEST. The comparison takes in the whole
    // string: the blank that ends each of the two long paragraphs is part of the expected text.
    EXPECT_EQ(RelsOpts::kCaption, "Select Skus to Release");
    EXPECT_EQ(RelsOpts::kAboutList,
              "The Backorder Release process will check the available quantity of 'All' skus, "
              "or a 'List' of specified skus, and release backorders for that sku. ");
    EXPECT_EQ(RelsOpts::kAboutOrder,
              "Backorders containing set skus will be released first, and a \"First In First "
              "Out\" order will be used to allocate the available quantity. ");
    EXPECT_EQ(RelsOpts::kUpdateFirst, "Update inventory prior to running the Backorder Release.");
    EXPECT_EQ(RelsOpts::kAllSkus, "Release ALL skus");
    EXPECT_EQ(RelsOpts::kSelectedSkus, "Release Selected skus");
    EXPECT_EQ(RelsOpts::kOkTip, "Perform Backorder Release Process");
    EXPECT_EQ(RelsOpts::kCancelTip, "Cancel Backorder Release Process");
}

// One showing of the option form. `choice` is what relsopts returns to its caller: 1 for all SKUs,
// 2 for the listed ones, 0 when nothing was chosen.
struct OptionCase {
    const char* name;
    std::vector<int> options;  // chosen in turn before the button
    bool ok;                   // OK, else Cancel
    int choice;
};

// In {2, 7} the 7 is ignored, so the earlier 2 stands and OK returns 2. In the last case 2 is set
// as well, yet Cancel returns 0: the button decides before the option does.
const std::vector<OptionCase> kOptionCases = {
    {"OK at start: all SKUs", {}, true, 1},
    {"the second option, OK: the listed SKUs", {2}, true, 2},
    {"the second then the first, OK: all SKUs", {2, 1}, true, 1},
    {"an option the screen lacks changes nothing", {2, 7}, true, 2},
    {"Cancel whatever the option", {2}, false, 0},
};

// Needs a suite name other than RelsOptsTest, because GoogleTest does not let plain TEST and
// fixture tests share one suite.
class RelsOptsScreenTest : public BoReleaseScreensTest {};

TEST_P(RelsOptsScreenTest, TheChoiceFollowsTheOptionAndTheButton) {
    core::Session& s = begin();
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.name);
        // Set before relsopts is called, since the script runs inside that call. That is also why
        // `c` can be captured by reference.
        screens().expectForm<RelsOpts>([&c](RelsOpts& screen) {
            // Checked at every showing, because all cases share one session: an option set in an
            // earlier case must not carry over into the next form.
            EXPECT_EQ(screen.option(), RelsOpts::kAll);
            for (int option : c.options) {
                screen.setOption(option);
            }
            if (c.ok) {
                screen.ok();
            } else {
                screen.cancel();
            }
        });
        EXPECT_EQ(release::relsopts(s), c.choice);
    }
    // A form gone without a button (it has no close box) chooses nothing.
    screens().expectForm<RelsOpts>([](RelsOpts& screen) { screen.setOption(2); });
    EXPECT_EQ(release::relsopts(s), 0);
    // Five cases and the showing without a button make six, so each call opened the form exactly
    // once.
    EXPECT_EQ(screens().shown, Texts(6, "relsopts"));
    finish();
}

// --- bkorlsku ----------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* typed;
    std::vector<bool> answers;  // to "Reenter?"
    // The result of keySku: true lets the entry leave the field. In the cases with false the row
    // has also been cleared.
    bool leaves;
    const char* row;  // "SKU|desc" stored
    Texts messages;
};

// The key is trimmed and put in upper case before the lookup, so "  b " finds B. The lookup needs
// the whole key: "ki" does not find KIT. The field holds 18 characters, so the 21 letters typed in
// the last case end at R. An unknown SKU that the user keeps stays in the list with the not-found
// text as its description, and the blank that starts this text is stored too. A set gets a message
// instead of a question, and a blank entry gets neither.
const std::vector<KeyCase> kKeyCases = {
    {"a plain SKU takes its description", "A", {}, true, "A|Alpha widget", {}},
    {"lower case and blanks are keyed as the stock record keys it",
     "  b ",
     {},
     true,
     "B|Beta bolt",
     {}},
    {"a set is refused and cleared",
     "kit",
     {},
     false,
     "|",
     {"You must specify the component sku for release."}},
    {"an unknown SKU, Reenter: cleared", "ZZ9", {true}, false, "|", {}},
    {"an unknown SKU kept", "zz9", {false}, true, "ZZ9| SKU not found in SKUMAST.DBF", {}},
    {"a SKU that only begins a stock record's is unknown",
     "ki",
     {false},
     true,
     "KI| SKU not found in SKUMAST.DBF",
     {}},
    {"a blank SKU leaves without a question", "   ", {}, true, "|", {}},
    {"a SKU past the field's width is cut to it",
     "abcdefghijklmnopqrstu",
     {false},
     true,
     "ABCDEFGHIJKLMNOPQR| SKU not found in SKUMAST.DBF",
     {}},
};

class BkOrlSkuTest : public BoReleaseScreensTest {};

TEST_P(BkOrlSkuTest, EachKeyedSkuIsCheckedAgainstTheStockRecords) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // A new session for each case gives one blank row again and empty lists of messages and
        // questions, so the checks below see this case alone.
        core::Session& s = beginSkuList();
        BkOrlSku screen(s);
        ASSERT_EQ(screen.rows().size(), 1U);
        for (bool answer : c.answers) {
            // Primed before keySku, which asks while it runs. A case without answers primes
            // nothing.
            ui().expectYesNo("SKU not found in SKUMAST table. Reenter?", answer);
        }
        EXPECT_EQ(screen.keySku(c.typed), c.leaves);
        EXPECT_EQ(skuList(s), Texts{c.row});
        // No trimming is done here, unlike in skuList, so the screen's rows must already hold the
        // texts without trailing blanks.
        EXPECT_EQ(screen.rows()[0].sku + "|" + screen.rows()[0].desc, c.row);
        EXPECT_EQ(messages(), c.messages);
        // This builds one copy of the question per answer; with no answers the list is empty,
        // which proves that nothing was asked.
        EXPECT_EQ(questions(), Texts(c.answers.size(), "SKU not found in SKUMAST table. Reenter?"));
        // Checked inside the loop so that an unexpected question, or an answer nobody used, is
        // reported under this case's trace.
        EXPECT_EQ(ui().failures(), Texts{});
        EXPECT_EQ(ui().remainingExpectations(), Texts{});
    }
}

// The arrow does one of three things: it refuses to leave a blank row, moves to an existing next
// row, or appends a blank row after the last one. The steps below go through each of them on a
// single list.
TEST_P(BkOrlSkuTest, TheDownArrowAddsARowAndRefusesABlankOne) {
    core::Session& s = beginSkuList();
    BkOrlSku screen(s);
    EXPECT_FALSE(screen.downArrow());
    EXPECT_EQ(messages(), Texts{"SKU number cannot be blank."});
    EXPECT_EQ(screen.current(), 0);
    // The refusal must not have appended anything: the list still holds only its first blank row.
    EXPECT_EQ(skuList(s), Texts{"|"});

    EXPECT_TRUE(screen.keySku("a"));
    EXPECT_TRUE(screen.downArrow());
    EXPECT_EQ(screen.current(), 1);
    EXPECT_EQ(skuList(s), (Texts{"A|Alpha widget", "|"}));
    // The row just added is blank, so a second press is refused. The user cannot pile up empty
    // rows this way.
    EXPECT_FALSE(screen.downArrow());
    EXPECT_EQ(screen.current(), 1);
    EXPECT_TRUE(screen.keySku("B"));
    screen.upArrow();
    EXPECT_EQ(screen.current(), 0);
    // Down from a row that is not the last moves without adding.
    EXPECT_TRUE(screen.downArrow());
    EXPECT_EQ(screen.current(), 1);
    EXPECT_EQ(skuList(s), (Texts{"A|Alpha widget", "B|Beta bolt"}));
    // Now the current row is the last one and is filled, so this press appends the third row.
    EXPECT_TRUE(screen.downArrow());
    EXPECT_EQ(skuList(s), (Texts{"A|Alpha widget", "B|Beta bolt", "|"}));
    // A SKU cleared again leaves the row blank: the arrow refuses it once more.
    screen.setCurrent(0);
    // Clearing the SKU must clear the description with it; otherwise the first row would read
    // "|Alpha widget" below.
    EXPECT_TRUE(screen.keySku(""));
    // A next row exists here, and the press is still refused: the blank check comes before the
    // move.
    EXPECT_FALSE(screen.downArrow());
    EXPECT_EQ(messages(), (Texts{"SKU number cannot be blank.", "SKU number cannot be blank.",
                                 "SKU number cannot be blank."}));
    EXPECT_EQ(skuList(s), (Texts{"|", "B|Beta bolt", "|"}));
    finish();
}

// Repeats are accepted while keying and dealt with only on save. They are compared in their stored
// form, so " a" repeats "A" and "zz " repeats "ZZ".
TEST_P(BkOrlSkuTest, SaveTakesARepeatedSkuOnce) {
    core::Session& s = beginSkuList();
    screens().expectForm<BkOrlSku>([this](BkOrlSku& screen) {
        EXPECT_TRUE(screen.keySku("A"));
        EXPECT_TRUE(screen.downArrow());
        // Part of the question's text is enough for the expectation. It is primed again for "zz "
        // below, because an unknown SKU is questioned each time it is keyed, repeat or not.
        ui().expectYesNo("Reenter?", false);
        EXPECT_TRUE(screen.keySku("ZZ"));
        EXPECT_TRUE(screen.downArrow());
        EXPECT_TRUE(screen.keySku(" a"));
        EXPECT_TRUE(screen.downArrow());
        ui().expectYesNo("Reenter?", false);
        EXPECT_TRUE(screen.keySku("zz "));
        EXPECT_TRUE(screen.downArrow());
        EXPECT_TRUE(screen.keySku("B"));
        screen.save();
    });
    EXPECT_TRUE(release::bkorlsku(s));
    // The later repeats are blanked in place and their rows stay: five rows went in and five come
    // out. Whoever reads `srchtemp` after a save must therefore expect blank rows between filled
    // ones.
    EXPECT_EQ(skuList(s), (Texts{"A|Alpha widget", "ZZ| SKU not found in SKUMAST.DBF", "|", "|",
                                 "B|Beta bolt"}));
    finish();
}

// Three ways of not saving: Cancel answered No keeps the form open, Cancel answered Yes closes it,
// and a form left without a button also returns false.
TEST_P(BkOrlSkuTest, CancelAsksAndTheCloseBoxSavesNothing) {
    core::Session& s = beginSkuList();
    screens().expectForm<BkOrlSku>([this](BkOrlSku& screen) {
        EXPECT_TRUE(screen.keySku("A"));
        ui().expectYesNo("Exit without saving?", false);
        screen.cancel();
        EXPECT_FALSE(screen.closed());
        ui().expectYesNo("Exit without saving?", true);
        screen.cancel();
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_FALSE(release::bkorlsku(s));
    EXPECT_EQ(questions(), (Texts{"Exit without saving?", "Exit without saving?"}));
    // No answer is primed here, since leaving without a button is not meant to ask anything.
    screens().expectForm<BkOrlSku>([](BkOrlSku& screen) { EXPECT_TRUE(screen.keySku("B")); });
    EXPECT_FALSE(release::bkorlsku(s));
    EXPECT_EQ(BkOrlSku::kHeading, "Release SKU");
    EXPECT_EQ(BkOrlSku::kHint, "(Press the down arrow to add new SKUs)");
    EXPECT_EQ(BkOrlSku::kSaveStatus, "Save changes and close screen.");
    EXPECT_EQ(BkOrlSku::kCancelStatus, "Close screen.");
    finish();
}

// --- bkorlord ----------------------------------------------------------------------------

/// A step on the release list: a double click on (row, column), or "All No" as row -1.
struct Click {
    int row;
    int column = 0;
};
// The column keeps its default 0 and is not read: the loop tests for a negative row first.
constexpr Click kAllNo{-1};

struct SwitchCase {
    const char* name;
    std::vector<Click> clicks;
    Texts choices;  // every line after the clicks, as stored
    // Compared with the text of freeQuantities, so SKUs stand in the order of `TempSkuList`, A
    // before B.
    const char* free;
    Texts messages;
};

// The cases start from A=1 B=0. In the fifth, B 2 off gives B=2, KIT off gives A=2 B=4, and then B
// 3 fits and leaves B=1. All No returns to A=5 B=4. From there A 2 leaves A=3, B 3 leaves B=1, KIT
// is refused because it needs two B, and A 3 leaves A=0. In the last case KIT leaves A=4 B=2, so B
// 3 is refused while B 2 still fits and leaves B=0.
const std::vector<SwitchCase> kSwitchCases = {
    {"a line needing more than is free is refused and changes nothing",
     {{2, 4}},
     {"Yes", "Yes", "No", "Yes", "No"},
     "A=1 B=0",
     {"Insufficient quantities to release this item. "}},
    {"a plain line off and on again leaves the free quantities as they were",
     {{1, 0}, {1, 8}},
     {"Yes", "Yes", "No", "Yes", "No"},
     "A=1 B=0",
     {}},
    {"a plain line off gives its quantity back",
     {{3, 5}},
     {"Yes", "Yes", "No", "No", "No"},
     "A=1 B=2",
     {}},
    {"a set line off gives back its quantity times each component's",
     {{0, 6}},
     {"No", "Yes", "No", "Yes", "No"},
     "A=2 B=2",
     {}},
    {"a line that fits now is taken: every column of the first nine switches",
     {{3, 7}, {0, 6}, {2, 3}},
     {"No", "Yes", "Yes", "No", "No"},
     "A=2 B=1",
     {}},
    {"the Date and Release? cells do nothing",
     {{1, 9}, {1, 10}, {2, 9}, {2, 10}},
     {"Yes", "Yes", "No", "Yes", "No"},
     "A=1 B=0",
     {}},
    {"All No puts back the start; then any order up to the start",
     {kAllNo, {4, 1}, {2, 2}, {0, 0}, {1, 0}},
     {"No", "Yes", "Yes", "No", "Yes"},
     "A=0 B=1",
     {"Insufficient quantities to release this item. "}},
    {"a set line on takes from every component: a plain line may then not fit",
     {kAllNo, {0, 0}, {2, 0}, {3, 0}},
     {"Yes", "No", "No", "Yes", "No"},
     "A=4 B=0",
     {"Insufficient quantities to release this item. "}},
};

class BkOrlOrdTest : public BoReleaseScreensTest {};

TEST_P(BkOrlOrdTest, DoubleClicksSwitchLinesThroughTheFreeQuantities) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the first allocation, because the clicks change both work
        // tables.
        core::Session& s = beginReleaseList();
        BkOrlOrd screen(s);
        for (const Click& click : c.clicks) {
            if (click.row < 0) {
                screen.allNo();
            } else {
                screen.doubleClick(click.row, click.column);
            }
        }
        EXPECT_EQ(storedChoices(s), c.choices);
        std::vector<std::string> shown;
        for (const release::ReleaseLineRow& row : screen.rows()) {
            shown.push_back(platform::rtrim(row.selrls));
        }
        // The screen's rows must agree with the stored lines after each case. Rows and record
        // numbers match here only because no sort has been applied.
        EXPECT_EQ(shown, c.choices);
        EXPECT_EQ(freeQuantities(s), c.free);
        EXPECT_EQ(messages(), c.messages);
        // "Available" keeps the first allocation's figure.
        std::vector<int64_t> avail;
        for (const release::ReleaseLineRow& row : screen.rows()) {
            avail.push_back(row.avail);
        }
        EXPECT_EQ(avail, (std::vector<int64_t>{2, 4, 2, 2, 1}));
        platform::Table& table = *s.area("BkOdrTmp");
        int64_t storedAvail = 0;
        for (table.goTop(); !table.eof(); table.skip()) {
            storedAvail += platform::integerOf(table.get("avail"));
        }
        // The same figures read from the table itself: 2 + 4 + 2 + 2 + 1 = 11. Switching a line
        // changes `selrls` and the free quantities, not `avail`.
        EXPECT_EQ(storedAvail, 11);
        EXPECT_FALSE(screen.closed());
    }
}

TEST_P(BkOrlOrdTest, TheListShowsTheRunsOrderAndEveryColumn) {
    core::Session& s = beginReleaseList();
    BkOrlOrd screen(s);
    ASSERT_EQ(screen.rows().size(), 5U);
    const release::ReleaseLineRow& first = screen.rows()[0];
    EXPECT_EQ(first.custnum, 30);
    EXPECT_EQ(first.firstname, "FCole");
    EXPECT_EQ(first.lastname, "Cole");
    EXPECT_EQ(first.company, "Cole Co");
    EXPECT_EQ(first.item, "KIT");
    EXPECT_EQ(first.quanto, 1);
    EXPECT_EQ(first.avail, 2);
    EXPECT_EQ(first.descrip, "about KIT");
    // The fixture builds this from 3000001: 3000 is padded to seven places, and the remainder 1
    // becomes "01".
    EXPECT_EQ(first.dispodrnum, "   3000-01");
    EXPECT_EQ(first.odr_date, "02/20/2024");
    EXPECT_EQ(first.selrls, "Yes");
    // The rows keep the field's three characters, so "No" carries a blank here, while
    // storedChoices trims it. Code that compares a row's choice has to allow for that.
    EXPECT_EQ(screen.rows()[2].selrls, "No ");
    std::vector<std::string> headings;
    // The position in this list is the column number used by doubleClick and sortByColumn: 0 is
    // "Cust #", 8 is "Order #", 10 is "Release?".
    for (const release::ReleaseListColumn& column : BkOrlOrd::kColumns) {
        headings.push_back(std::string(column.heading));
    }
    EXPECT_EQ(headings, (Texts{"Cust #", "First", "Last", "Company", "Item", "Qty", "Available",
                               "Descrip", "Order #", "Date", "Release?"}));
    EXPECT_FALSE(BkOrlOrd::itemsReportEnabled());
    EXPECT_EQ(BkOrlOrd::kHeading, "Release Backorders");
    EXPECT_EQ(BkOrlOrd::kNote, "Order of release listing: by sets, order date, and quantity.");
}

struct SortCase {
    const char* name;
    std::vector<int> headings;      // clicked in turn
    std::vector<int64_t> custnums;  // the lines shown afterwards
    const char* order;              // the table's order
};

// A second click on the same heading reverses the order and a third restores it, while a click on
// another heading starts ascending. Descending is an exact reversal, ties included: by "Available"
// the three lines with 2 stand as 30, 20, 40 when ascending and therefore as 40, 20, 30 here.
const std::vector<SortCase> kSortCases = {
    {"Order # by the order number ascending", {8}, {10, 50, 20, 30, 40}, "ORDERNUM"},
    {"Order # twice: descending", {8, 8}, {40, 30, 20, 50, 10}, "DORDERNUM"},
    {"Order # three times: ascending again", {8, 8, 8}, {10, 50, 20, 30, 40}, "ORDERNUM"},
    {"Last ascending", {2}, {10, 20, 30, 40, 50}, "LASTNAME"},
    {"Qty, then Cust # ascending", {5, 0}, {10, 20, 30, 40, 50}, "custnum"},
    {"Cust # twice: descending through a tag of its own", {0, 0}, {50, 40, 30, 20, 10}, "DCUSTNUM"},
    {"Date", {9}, {10, 20, 40, 30, 50}, "ODR_DATE"},
    {"Available descending: ties in reverse too", {6, 6}, {10, 40, 20, 30, 50}, "DAVAIL"},
};

TEST_P(BkOrlOrdTest, AHeadingClickOrdersByItsSortFieldAndKeepsTheChoices) {
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = beginReleaseList();
        BkOrlOrd screen(s);
        // Set before sorting so that the check on the current row below means something: the
        // selection must follow customer 20 to its new position, not stay at index 2.
        screen.setCurrent(2);  // customer 20
        for (int heading : c.headings) {
            screen.sortByColumn(heading);
        }
        std::vector<int64_t> custnums;
        for (const release::ReleaseLineRow& row : screen.rows()) {
            custnums.push_back(row.custnum);
        }
        EXPECT_EQ(custnums, c.custnums);
        EXPECT_EQ(s.area("BkOdrTmp")->order(), c.order);
        EXPECT_EQ(screen.rows()[static_cast<size_t>(screen.current())].custnum, 20);
        // storedChoices reads by record number whatever the sort, so the expected list is the same
        // for every case.
        EXPECT_EQ(storedChoices(s), (Texts{"Yes", "Yes", "No", "Yes", "No"}));
        EXPECT_EQ(freeQuantities(s), "A=1 B=0");
    }
}

// A click names a row as displayed, so the screen has to find the right record behind it once the
// list is sorted. Row 0 is then customer 40, which is the fourth record.
TEST_P(BkOrlOrdTest, SwitchingASortedLineSwitchesThatLine) {
    core::Session& s = beginReleaseList();
    BkOrlOrd screen(s);
    screen.sortByColumn(8);
    screen.sortByColumn(8);  // 40 30 20 50 10
    screen.doubleClick(0, 2);
    // The fourth record changed, not the first, and its two B came back to the free quantities.
    EXPECT_EQ(storedChoices(s), (Texts{"Yes", "Yes", "No", "No", "No"}));
    EXPECT_EQ(freeQuantities(s), "A=1 B=2");
    screen.doubleClick(3, 2);  // customer 50: A 2 of 1 free
    EXPECT_EQ(messages(), Texts{"Insufficient quantities to release this item. "});
    // The refused click on row 3 must leave the line switched off earlier as it was.
    EXPECT_EQ(screen.rows()[0].selrls, "No ");
}

TEST_P(BkOrlOrdTest, TheReportPutsTheListInItemOrderAndTakesTheLinesAsAnswered) {
    core::Session& s = beginReleaseList();
    BkOrlOrd screen(s);
    // Sorted by last name first, so that the item order found below must come from the report
    // itself.
    screen.sortByColumn(2);
    ui().expectYesNo("Include orders / items not marked for release?", true);
    screen.boReleaseReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto custnumsOf = [](const std::vector<platform::Record>& records) {
        std::vector<int64_t> custnums;
        for (const platform::Record& record : records) {
            custnums.push_back(record.get("custnum").integer());
        }
        return custnums;
    };
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "bo_release_report");
    // Items run A, B, KIT, and equal items keep their record order: 10 before 50, then 20 before
    // 40.
    EXPECT_EQ(custnumsOf(m_rig->reports.requests()[0].records),
              (std::vector<int64_t>{10, 50, 20, 40, 30}));
    std::vector<int64_t> shown;
    for (const release::ReleaseLineRow& row : screen.rows()) {
        shown.push_back(row.custnum);
    }
    // The report's order stays on the screen: the rows are read again, not just the report's
    // records.
    EXPECT_EQ(shown, (std::vector<int64_t>{10, 50, 20, 40, 30}));

    // A second report keeps the item order rather than turning it round.
    ui().expectYesNo("Include orders / items not marked for release?", false);
    screen.boReleaseReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    // With No as the answer, customers 20 and 50 drop out, because their lines are stored as "No".
    EXPECT_EQ(custnumsOf(m_rig->reports.requests()[1].records), (std::vector<int64_t>{10, 40, 30}));
    EXPECT_EQ(s.area("BkOdrTmp")->order(), "ITEM");
    // Leaving lines out of the report must not delete them: all five are still in the table.
    EXPECT_EQ(s.area("BkOdrTmp")->count(), 5);
    // The question as asked begins with a blank, which the primed text above leaves out.
    EXPECT_EQ(questions(), (Texts{" Include orders / items not marked for release?",
                                  " Include orders / items not marked for release?"}));
    // The filter is gone: the list reads every line again.
    screen.sortByColumn(0);
    EXPECT_EQ(screen.rows().size(), 5U);
    finish();
}

TEST_P(BkOrlOrdTest, TheReportToPdf) {
    ensureGuiApplication();
    core::Session& s = beginReleaseList();
    // Here the report is really laid out, so the layouts must be registered before it is
    // requested. The test above only inspects the recorded request.
    release::registerReleaseLayouts(m_rig->context->reportLayouts());
    BkOrlOrd screen(s);
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "bo_release.pdf";
    ui().expectYesNo("Include orders", false);
    // Printing is asserted before the text tool is required, so the PDF's creation is tested in
    // any case.
    ASSERT_TRUE(printToPdf(*m_rig, pdf, [&] { screen.boReleaseReport(); })) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    const std::string text = printedText(pdf);
    // The second list holds names that must be absent: Baker and Ellis have the lines not marked
    // for release.
    expectInText(text,
                 {"B/O Release Report", "Item", "Order #", "Avery", "Dunn", "Cole", "3000-01",
                  "1000-01", "02/20/2024", "about KIT", "Yes"},
                 {"Baker", "Ellis"});
    // Item order: A before B before KIT.
    EXPECT_LT(text.find("Avery"), text.find("Dunn"));
    EXPECT_LT(text.find("Dunn"), text.find("Cole"));
    finish();
}

struct ButtonCase {
    const char* name;
    bool save;                  // Save, else Cancel
    std::vector<bool> answers;  // one press per answer
    bool result;
};

const std::vector<ButtonCase> kButtonCases = {
    {"Save, Yes: confirmed", true, {true}, true},
    {"Save, No, then Yes: confirmed", true, {false, true}, true},
    {"Cancel, Yes: not confirmed", false, {true}, false},
    {"Cancel, No, then Yes", false, {false, true}, false},
};

TEST_P(BkOrlOrdTest, SaveAndCancelAskFirst) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = beginReleaseList();
        const std::string question = c.save ? "Release back orders?" : "Exit without saving?";
        screens().expectForm<BkOrlOrd>([&](BkOrlOrd& screen) {
            for (bool answer : c.answers) {
                // Holds before every press, including the one after a No: declining the question
                // must leave the form open.
                EXPECT_FALSE(screen.closed());
                ui().expectYesNo(question, answer);
                if (c.save) {
                    screen.save();
                } else {
                    screen.cancel();
                }
            }
            EXPECT_TRUE(screen.closed());
        });
        // Only a confirmed Save returns true; a confirmed Cancel closes the form just as well but
        // returns false.
        EXPECT_EQ(release::bkorlord(s), c.result);
        EXPECT_EQ(questions(), Texts(c.answers.size(), question));
        // Neither button rewrites the lines, so after a Cancel the caller has only the returned
        // value to tell it not to release.
        EXPECT_EQ(storedChoices(s), (Texts{"Yes", "Yes", "No", "Yes", "No"}));
        finish();
    }
}

TEST_P(BkOrlOrdTest, AListLeftWithoutAButtonIsNotConfirmed) {
    // The braces pass an empty list, not the default argument, so there are no lines while A=1 B=0
    // still stand as free.
    core::Session& s = beginReleaseList({});
    screens().expectForm<BkOrlOrd>([](BkOrlOrd& screen) {
        EXPECT_TRUE(screen.rows().empty());
        screen.doubleClick(0, 0);
        screen.updsel();
        screen.allNo();
        screen.sortByColumn(8);
        // One past the last heading, which is 10: the click must be ignored.
        screen.sortByColumn(11);
    });
    EXPECT_FALSE(release::bkorlord(s));
    // With no line to give anything back, the rise from A=1 B=0 shows that All No restores the
    // quantities kept in `saveqty` rather than adding up the lines.
    EXPECT_EQ(freeQuantities(s), "A=5 B=4");
    EXPECT_EQ(messages(), Texts{});
    finish();
}

// TEST_P bodies run only through an instantiation, so a new parameterized suite in this namespace
// needs its own line here.
QUORVANE_INSTANTIATE_ENGINES(RelsOptsScreenTest);
QUORVANE_INSTANTIATE_ENGINES(BkOrlSkuTest);
QUORVANE_INSTANTIATE_ENGINES(BkOrlOrdTest);

}  // namespace
}  // namespace quorvane::testing

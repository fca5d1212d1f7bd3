/*
 * Drives the cross-sell offer shown during order entry and the screen that maintains its data,
 * checking on-screen state, messages and stored rows. Offer tests either build a CrossSellOffer
 * directly or queue a callback with expectForm, which then plays the user while crosssll or
 * GetCrossSell has the form open. Callbacks and yes/no answers are queued before the call that
 * uses them. The maintenance screen writes the crosssll and cskeywd rows and the show_crsll flag
 * in skumast, and one test reads its saved result back through an offer.
 */
#include "order_dialogs/cross_sell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "order_dialogs/cross_sell_maintenance.h"
#include "order_dialogs/offer_lines.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "order_dialogs/offers_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/screens.h"

namespace quorvane::testing {
namespace {

using order_dialogs::CrossSellMaintenance;
using order_dialogs::CrossSellOffer;
using order_dialogs::CrossSellRow;
using order_entry::OrderState;
using platform::Value;

// Expected once for each selected item that cannot become an order line. The two blanks after the
// full stop are part of the text compared.
const std::string kNotValid = "Not a valid, active SKU.  Please re-enter.";

class CrossSellTest : public OffersTest {
protected:
    // The tests of this fixture take their session from here before they create an order, so
    // usebkodrs is already on when the order and its lines are made.
    core::Session& start() {
        core::Session& s = startSession();
        setCfg(s, {{"usebkodrs", yes()}});
        return s;
    }

    // Flattens each row to one string so a whole list compares in a single EXPECT_EQ, for example
    // "B200|Zero row|4.00|4.00|No |Goes with mugs". The selection text is three characters wide,
    // so "No " keeps its trailing blank.
    static std::vector<std::string> offered(const CrossSellOffer& offer) {
        std::vector<std::string> items;
        for (const CrossSellRow& row : offer.rows()) {
            items.push_back(row.csCsitem + "|" + row.desc + "|" + row.price.toString(2) + "|" +
                            row.total.toString(2) + "|" + row.selstat + "|" + row.memo);
        }
        return items;
    }
};

// One search text with its outcome. Leaving messages out means the search must stay silent; a case
// that expects a message also expects the focus to land in the keyword field.
struct KeywordCase {
    const char* name;
    const char* typed;
    std::vector<std::string> found;  // items, in item order
    std::vector<std::string> messages = {};
};

// Words are matched regardless of case, order and extra blanks, and an item has to carry all of
// them: RED alone finds A100 and SHIRT-RS, RED SHIRT narrows that to SHIRT-RS, and RED HAT finds
// nothing. Quote marks count as ordinary characters of the text. The wording of the blank-text
// refusal also picks the branch in the test below, so it has to change in both places together.
const KeywordCase kKeywordCases[] = {
    {.name = "BothWordsFindTheShirt", .typed = "RED SHIRT", .found = {"SHIRT-RS"}},
    {.name = "OneWordFindsEveryItemWithIt", .typed = "RED", .found = {"A100", "SHIRT-RS"}},
    {.name = "EveryWordMustMatch",
     .typed = "RED HAT",
     .found = {},
     .messages = {"No matches were found for this keyword."}},
    {.name = "LowerCaseAndBlanksAreTaken", .typed = "  shirt   red ", .found = {"SHIRT-RS"}},
    {.name = "QuotesMeanThemselves",
     .typed = "RED' OR '1'='1",
     .found = {},
     .messages = {"No matches were found for this keyword."}},
    {.name = "EmptyTextIsRefused",
     .typed = "   ",
     .found = {},
     .messages = {"You must enter a keyword before searching."}},
};

TEST_P(CrossSellTest, KeywordSearchNeedsEveryWord) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    for (const KeywordCase& c : kKeywordCases) {
        SCOPED_TRACE(c.name);
        // Messages pile up across cases, since the session is shared; without clearing, a case
        // would also see the texts of the ones before it.
        ui().clear();
        CrossSellOffer offer(s, order, "A100");
        ASSERT_EQ(offer.rows().size(), 5U);
        // Selecting everything first makes both outcomes visible: a search that ran must bring the
        // total from 21.00 back to 0.00, while a refused one must leave the selection and its
        // 21.00 alone.
        offer.allYes();
        offer.setKeyword(c.typed);
        offer.search();
        std::vector<std::string> items;
        for (const CrossSellRow& row : offer.rows()) {
            items.push_back(row.csCsitem);
        }
        // A search that ran replaces the list; a refused one leaves it.
        if (c.messages != std::vector<std::string>{"You must enter a keyword before searching."}) {
            EXPECT_EQ(items, c.found);
            for (const CrossSellRow& row : offer.rows()) {
                EXPECT_EQ(row.selstat, "No ");
                EXPECT_EQ(row.memo, "");
                // Rows found by keyword belong to no source item, so both the source item and the
                // memo are blank, unlike rows loaded for A100.
                EXPECT_EQ(row.csItem, "");
            }
            EXPECT_EQ(offer.total().toString(2), "0.00");
            // With no rows there is no current row, which is reported as -1; otherwise the first
            // row found becomes current.
            EXPECT_EQ(offer.current(), c.found.empty() ? -1 : 0);
        } else {
            EXPECT_EQ(items.size(), 5U);
            EXPECT_EQ(offer.total().toString(2), "21.00");
        }
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(offer.keywordFocus(), !c.messages.empty());
    }
}

TEST_P(CrossSellTest, OfferListsTheItemsRowsWithTheirStockPrices) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    CrossSellOffer offer(s, order, "A100");
    // Rows whose SKU is unknown or inactive are still listed: GHOSTX gets a substitute description
    // and a zero price, INACT its normal 5.00. They are turned away later, when lines are added.
    EXPECT_EQ(offered(offer),
              (std::vector<std::string>{
                  "B200|Zero row|4.00|4.00|No |Goes with mugs", "A10|Plain cup|9.00|9.00|No |",
                  "GHOSTX| SKU not found in SKU.DBF|0.00|0.00|No |",
                  "INACT|Gone item|5.00|5.00|No |", "LOW1|Low stock|3.00|3.00|No |"}));
    EXPECT_EQ(
        offer.listLines()[0],
        "No     B200        Zero row                              1      4.00            4.00");
    EXPECT_FALSE(offer.startsInKeyword());

    // choose() flips the current row, so the total follows each call: A10 gives 9.00, B200 brings
    // it to 13.00, and choosing B200 again takes its 4.00 off. Selecting all gives 4.00 + 9.00 +
    // 0.00 + 5.00 + 3.00 = 21.00.
    offer.setCurrent(1);
    offer.choose();
    offer.setCurrent(0);
    offer.choose();
    EXPECT_EQ(offer.total().toString(2), "13.00");
    EXPECT_EQ(offer.listLines()[1].substr(0, 7), "Yes    ");
    offer.choose();
    EXPECT_EQ(offer.total().toString(2), "9.00");
    offer.allYes();
    EXPECT_EQ(offer.total().toString(2), "21.00");
    EXPECT_EQ(offer.current(), 0);
    offer.allNo();
    EXPECT_EQ(offer.total().toString(2), "0.00");
    // The comment changes only the current row of this offer; the memo in the crosssll table stays
    // as it was, so the next offer starts from the stored text.
    offer.setComment("Typed here");
    EXPECT_EQ(offer.rows()[0].memo, "Typed here");
    EXPECT_EQ(storedRows("crosssll", {"cs_memo"})[0], "Goes with mugs");
    finish();
}

TEST_P(CrossSellTest, AddedLinesArePricedByTheEngineAndUnfillableItemsAddNone) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    addLine(s, {{"sortorder", whole(1)}, {"quanto", whole(1)}});  // the new order's blank line
    dialogs.backOrder = true;
    screens().expectForm<CrossSellOffer>([](CrossSellOffer& offer) {
        offer.allYes();
        // Everything is selected, GHOSTX and INACT included. Each of those draws one message and
        // is skipped, and the remaining items are still added.
        offer.addItems();
    });
    // The return value tells how the offer was left: false after items were added, true after
    // exit().
    EXPECT_FALSE(order_dialogs::crosssll(s, order, "A100"));
    // B200 takes its item list price (its catalog row is 0), A10 its SKU list price at the
    // offer's quantity, LOW1 is short and back-ordered; GHOSTX and INACT add no line.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "discount", "backorderd", "itemtotal",
                           "selitem"}),
              (std::vector<std::string>{"B200|1|6.00|0.00|F|6.00|T", "A10|1|9.00|0.00|F|9.00|F",
                                        "LOW1|1|3.00|0.00|T|3.00|F"}));
    EXPECT_EQ(messages(), (std::vector<std::string>{kNotValid, kNotValid}));
    finish();
}

TEST_P(CrossSellTest, AddedLinesTakeTheSourceKeyDiscountAndNoBackOrderWhenDeclined) {
    core::Session& s = start();
    OrderState order = newOrder(s, kPlainCustomer, 'S', 5, "KEY10", "10");
    addLine(s, {{"item", text("A10")}, {"sortorder", whole(1)}, {"quanto", whole(1)}});
    dialogs.backOrder = false;
    // LOW1 is picked before B200, yet the lines come out with B200 first: selected rows are added
    // in list order, not in the order they were chosen.
    screens().expectForm<CrossSellOffer>([](CrossSellOffer& offer) {
        offer.setCurrent(4);
        offer.choose();
        offer.setCurrent(0);
        offer.choose();
        offer.addItems();
    });
    EXPECT_FALSE(order_dialogs::crosssll(s, order, "A100"));
    // The 10.00 discount goes to the added lines only; the A10 line that was already on the order
    // keeps 0.00. Declining the back order still adds LOW1, just without the backorderd mark.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "discount", "dllrdisc", "backorderd"}),
              (std::vector<std::string>{"A10|1|0.00|0.00|F|F", "B200|1|6.00|10.00|F|F",
                                        "LOW1|1|3.00|10.00|F|F"}));
    finish();
}

TEST_P(CrossSellTest, AnOfferedLineTakesTheLineEntrysStockCheck) {
    // KIT1 is 2 x C1 and 1 x C2; 30 kits want 60 C1 and 30 C2, both short, expected the
    // same day: the last component lends its figures to the question.
    const platform::Date expected(2024, 3, 20);
    setStock("C1", {{"onhand", whole(10)}, {"expectdate", Value(expected)}});
    setStock("C2", {{"onhand", whole(20)}, {"expectdate", Value(expected)}});
    // The kit's own 77 differs from both component figures, so the warning "KIT1:20" can only have
    // come from C2, the last component.
    setStock("KIT1", {{"onhand", whole(77)}});
    core::Session& s = start();
    OrderState order = newOrder(s);
    ASSERT_TRUE(order_dialogs::addOfferLine(s, order, "KIT1", {.quantity = 30}));
    ASSERT_TRUE(order_dialogs::addOfferLine(s, order, "A10", {.quantity = 5}));
    dialogs.backOrder = false;
    ASSERT_TRUE(order_dialogs::addOfferLine(s, order, "LOW1", {.quantity = 2}));
    // A10 is missing here because its quantity of 5 raises no stock question. The number after
    // each item is the on-hand figure the question was asked with.
    EXPECT_EQ(dialogs.warned, (std::vector<std::string>{"KIT1:20", "LOW1:0"}));
    EXPECT_EQ(lineRows(s, {"item", "quanto", "backorderd"}),
              (std::vector<std::string>{"KIT1|30|T", "A10|5|F", "LOW1|2|F"}));
    // The lent figures never reach the kit's stock record.
    const std::vector<std::string> stored = storedRows("skumast", {"sku", "onhand"});
    EXPECT_NE(std::find(stored.begin(), stored.end(), "KIT1|77"), stored.end());
    finish();
}

TEST_P(CrossSellTest, NothingSelectedKeepsTheOfferOpenAndExitAddsNothing) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    // Adding with nothing selected only shows a message and leaves the form open, so the callback
    // still has to leave through exit() itself.
    screens().expectForm<CrossSellOffer>([](CrossSellOffer& offer) {
        offer.addItems();
        EXPECT_FALSE(offer.closed());
        offer.exit();
    });
    EXPECT_TRUE(order_dialogs::crosssll(s, order, "A100"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"No items have been selected."}));
    EXPECT_EQ(lineRows(s, {"item"}), std::vector<std::string>{});
    finish();
}

TEST_P(CrossSellTest, ViewOnlyOrderDisablesAllButExit) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    s.setMemvar("glvieworder", Value(true));
    CrossSellOffer offer(s, order, "A100");
    EXPECT_FALSE(offer.editable());
    offer.choose();
    offer.addItems();
    EXPECT_EQ(offer.total().toString(2), "0.00");
    EXPECT_FALSE(offer.closed());
    // The session variable is reset first so that the second check rests on the order's processed
    // mark alone. A new offer is built for it, after the mark is set.
    s.setMemvar("glvieworder", Value(false));
    order.set("processed", Value(true));
    EXPECT_FALSE(CrossSellOffer(s, order, "A100").editable());
}

// One way into GetCrossSell. button stands for the explicit request, opens for whether a form must
// appear, and emptyList for a form that appears without rows and therefore starts in the keyword
// field.
struct OpenCase {
    const char* name;
    const char* item;
    bool button;
    bool opens;
    bool emptyList = false;
};

// A100 has its flag on and has rows, A10 has rows but its flag off, and B200 has no rows. Without
// the button both flag and rows are needed; with it the offer opens regardless.
const OpenCase kOpenCases[] = {
    {.name = "FlagOnWithRowsOpens", .item = "A100", .button = false, .opens = true},
    {.name = "FlagOffNeverOpensByItself", .item = "A10", .button = false, .opens = false},
    {.name = "UpSellOpensWithTheFlagOff", .item = "A10", .button = true, .opens = true},
    {.name = "UpSellWithoutRowsOpensEmpty",
     .item = "B200",
     .button = true,
     .opens = true,
     .emptyList = true},
    {.name = "NoRowsNoButtonStaysShut", .item = "B200", .button = false, .opens = false},
};

TEST_P(CrossSellTest, GetCrossSellOpensByFlagRowsOrButton) {
    core::Session& s = start();
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        OrderState order = newOrder(s);
        addLine(s, {{"item", text(c.item)},
                    {"sortorder", whole(1)},
                    {"quanto", whole(1)},
                    {"it_unlist", money("2.00")}});
        if (c.opens) {
            screens().expectForm<CrossSellOffer>([&](CrossSellOffer& offer) {
                EXPECT_EQ(offer.rows().empty(), c.emptyList);
                EXPECT_EQ(offer.startsInKeyword(), c.emptyList);
                offer.exit();
            });
        }
        // The list of shown forms keeps growing through the loop, so only the difference counts
        // for this case.
        const size_t shownBefore = screens().shown.size();
        EXPECT_EQ(order_dialogs::GetCrossSell(s, order, c.button), 0);
        EXPECT_EQ(screens().shown.size() - shownBefore, c.opens ? 1U : 0U);
        EXPECT_TRUE(screens().done());
    }
}

TEST_P(CrossSellTest, OfferLeftByAddingRecomputesTheTotals) {
    core::Session& s = start();
    OrderState order = newOrder(s);
    order.set("noshpcost", yes());
    addLine(s, {{"item", text("A100")},
                {"sortorder", whole(1)},
                {"quanto", whole(1)},
                {"it_unlist", money("12.00")},
                {"taxable", platform::Value(false)}});
    screens().expectForm<CrossSellOffer>([](CrossSellOffer& offer) {
        offer.setCurrent(1);
        offer.choose();
        offer.addItems();
    });
    // GetCrossSell returns 0 here as well, so its result does not tell adding from leaving; the
    // subtotal does. The 12.00 line plus A10 at 9.00 gives 21.00.
    EXPECT_EQ(order_dialogs::GetCrossSell(s, order, false), 0);
    EXPECT_EQ(order.number("subtotal").toString(2), "21.00");
    finish();
}

// --- csitemae ----------------------------------------------------------------------------

class CrossSellMaintenanceTest : public OffersTest {
protected:
    core::Session& start() {
        core::Session& s = startSession();
        // Stands in for the item lookup: each call hands out the next entry of m_lookups through
        // itemvalue. Once the queue is empty it returns an empty text, which the screen treats as
        // a cancelled pick.
        s.modules.add("SKU_LOOKUP", [this](core::Session& session, const std::vector<Value>&) {
            std::string next;
            if (!m_lookups.empty()) {
                next = m_lookups.front();
                m_lookups.erase(m_lookups.begin());
            }
            session.setMemvar("itemvalue", Value(next));
        });
        return s;
    }
    static std::vector<std::string> listed(const CrossSellMaintenance& screen) {
        std::vector<std::string> rows;
        for (const auto& row : screen.rows()) {
            rows.push_back(row.descline + "|" + row.memo);
        }
        return rows;
    }
    // Reads the flag from the stored table, not from the screen. The separator is part of the
    // prefix, so "A10|" does not match the row of A100. A SKU without a row gives false, the same
    // as a flag that is off.
    bool flagOf(const std::string& sku) {
        for (const std::string& row : storedRows("skumast", {"sku", "show_crsll"})) {
            if (row.rfind(sku + "|", 0) == 0) {
                return row.back() == 'T';
            }
        }
        return false;
    }

    std::vector<std::string> m_lookups;
};

TEST_P(CrossSellMaintenanceTest, LoadsEditsAndSavesOnReenteringTheItem) {
    core::Session& s = start();
    CrossSellMaintenance screen(s);
    screen.enterItemField();  // nothing loaded yet: no question
    screen.setItemField(" A100 ");
    screen.leaveItemField();
    EXPECT_EQ(screen.itemField(), "A100");
    EXPECT_EQ(screen.itemDesc(), "Blue mug");
    EXPECT_TRUE(screen.crossSell());
    EXPECT_EQ(screen.keywords(), "RED MUG");
    // The unknown-SKU text names SKUS.DBF here and SKU.DBF in the offer, so the two expectations
    // cannot share one string.
    EXPECT_EQ(listed(screen), (std::vector<std::string>{
                                  "B200         Zero row                        |Goes with mugs",
                                  "A10          Plain cup                       |",
                                  "GHOSTX        SKU not found in SKUS.DBF      |",
                                  "INACT        Gone item                       |",
                                  "LOW1         Low stock                       |"}));
    EXPECT_EQ(screen.memo(), "Goes with mugs");

    // Row 2 is GHOSTX. Of the three picks that follow, NOPE is dropped with a message and NOTE1
    // stays in twice, so 5 - 1 + 2 leaves 6 rows.
    screen.setCurrent(2);
    ui().expectYesNo("Delete the highlighted item?", true);
    screen.deleteCrossSellItem();
    m_lookups = {"NOTE1", "NOPE", "NOTE1"};
    screen.selectCrossSellItem();
    screen.selectCrossSellItem();  // not in skus: removed again
    EXPECT_EQ(screen.focus(), CrossSellMaintenance::Focus::SelectCrossSellItem);
    screen.selectCrossSellItem();  // the same item twice
    // A newly added row becomes the current one, so this memo lands on the second NOTE1 and the
    // first stays blank.
    screen.setMemo("Twice over");
    screen.setKeywords("blue  cup");
    screen.setCrossSell(false);

    // Going back into the item field with an item loaded offers to save. Saving this way keeps the
    // screen open for another item, whereas save() closes it.
    ui().expectYesNo("Save?", true);
    screen.enterItemField();
    EXPECT_FALSE(screen.closed());
    // Only A100's rows are replaced by the edited list; the row that belongs to A10 is untouched.
    // The keywords work the same way, with the typed text split at blanks and stored in upper
    // case, one row per word.
    EXPECT_EQ(storedRows("crosssll", {"cs_item", "cs_csitem", "cs_memo"}),
              (std::vector<std::string>{"A10|A100|", "A100|B200|Goes with mugs", "A100|A10|",
                                        "A100|INACT|", "A100|LOW1|", "A100|NOTE1|",
                                        "A100|NOTE1|Twice over"}));
    EXPECT_EQ(storedRows("cskeywd", {"csk_item", "csk_keywd"}),
              (std::vector<std::string>{"SHIRT-RS|RED", "SHIRT-RS|SHIRT", "HAT-BL|BLUE",
                                        "HAT-BL|HAT", "A100|BLUE", "A100|CUP"}));
    EXPECT_FALSE(flagOf("A100"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error ??? - Item Number not found!"}));

    // The offer now lists the item twice.
    OrderState order = newOrder(s);
    EXPECT_EQ(CrossSellOffer(s, order, "A100").rows().size(), 6U);
    finish();
}

TEST_P(CrossSellMaintenanceTest, NoAtSaveDropsTheChangesWhenTheItemIsLoadedAgain) {
    core::Session& s = start();
    const auto before = storedRows("crosssll", {"cs_item", "cs_csitem", "cs_memo"});
    CrossSellMaintenance screen(s);
    screen.setItemField("A100");
    screen.leaveItemField();
    screen.setKeywords("");
    ui().expectYesNo("Delete the highlighted item?", true);
    screen.deleteCrossSellItem();
    ui().expectYesNo("Save?", false);
    // Answering No writes nothing. Leaving the field loads A100 again from the tables, which is
    // what brings back the deleted row and the old keywords.
    screen.enterItemField();
    screen.leaveItemField();
    EXPECT_EQ(screen.keywords(), "RED MUG");
    EXPECT_EQ(screen.rows().size(), 5U);
    EXPECT_EQ(storedRows("crosssll", {"cs_item", "cs_csitem", "cs_memo"}), before);

    // Saving an empty list and keyword text removes them all.
    screen.setKeywords("");
    for (int i = 0; i < 5; ++i) {
        ui().expectYesNo("Delete the highlighted item?", true);
        screen.deleteCrossSellItem();
    }
    // No answer is queued for this sixth delete: an empty list gives a message in place of the
    // question.
    screen.deleteCrossSellItem();
    screen.save();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(storedRows("crosssll", {"cs_item", "cs_csitem"}),
              std::vector<std::string>{"A10|A100"});
    EXPECT_EQ(storedRows("cskeywd", {"csk_item"}),
              (std::vector<std::string>{"SHIRT-RS", "SHIRT-RS", "HAT-BL", "HAT-BL"}));
    EXPECT_EQ(messages(), std::vector<std::string>{"There are no items to delete."});
    finish();
}

TEST_P(CrossSellMaintenanceTest, RefusalsAndCancel) {
    core::Session& s = start();
    CrossSellMaintenance screen(s);
    screen.selectCrossSellItem();
    EXPECT_EQ(screen.focus(), CrossSellMaintenance::Focus::ItemField);
    screen.setItemField("A1");  // a prefix of A100 and A10 names neither
    screen.leaveItemField();
    EXPECT_EQ(screen.itemDesc(), " SKU not found in SKUS.DBF");
    EXPECT_EQ(screen.focus(), CrossSellMaintenance::Focus::SelectItem);
    EXPECT_TRUE(screen.rows().empty());
    m_lookups = {""};
    // An empty lookup result must not overwrite what was typed, so A1 stays in the field even
    // though it names no item.
    screen.selectItem();  // cancelled: the field keeps its text
    EXPECT_EQ(screen.itemField(), "A1");
    m_lookups = {"A10"};
    screen.selectItem();
    EXPECT_EQ(screen.itemDesc(), "Plain cup");
    EXPECT_FALSE(screen.crossSell());
    EXPECT_EQ(screen.rows().size(), 1U);
    // The question comes up although nothing was changed on A10. No keeps the screen open, and
    // only Yes closes it.
    ui().expectYesNo("Exit without saving changes?", false);
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo("Exit without saving changes?", true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "You must select an item first before selecting a cross sell item.",
                  "Error ??? - Item Number not found!", "Error ??? - Item Number not found!"}));
    finish();
}

TEST_P(CrossSellMaintenanceTest, RunsAsTheModuleOfTheSkuPanel) {
    core::Session& s = start();
    // start() itself adds just SKU_LOOKUP, so the order dialog modules are registered here before
    // csitemae is run by name.
    order_dialogs::registerOrderDialogModules(s.modules);
    screens().expectForm<CrossSellMaintenance>([](CrossSellMaintenance& screen) { screen.save(); });
    EXPECT_TRUE(s.modules.run(s, "csitemae"));
    finish();
}

// TEST_P bodies run only for suites that are instantiated, so a further fixture class would need
// its own line here.
QUORVANE_INSTANTIATE_ENGINES(CrossSellTest);
QUORVANE_INSTANTIATE_ENGINES(CrossSellMaintenanceTest);

}  // namespace
}  // namespace quorvane::testing

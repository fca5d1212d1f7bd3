/*
 * Tests the prices stored per source key and SKU: finding one, adding and editing one through the
 * AdvertSkuAe screen, and offering the last item again. Tests put rows in the item, stock and
 * price tables, drive the screen as a user would (enter the item, leave it, enter the price, save)
 * and then compare the messages shown and the whole price table as text. A successful add also
 * leaves the typed item in the memvar `gccatskutoduplicate`, from which duplicate() fills a later
 * screen. The last test runs the same adds from two processes at once.
 */
#include "marketing/source_key_prices.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/source_key_list.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "marketing/source_key_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Decimal;
using platform::MessageKind;
using platform::Value;

// Throws on malformed text, so a mistyped amount in a case table ends the test instead of passing
// as some other value.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

class SourceKeyPricesTest : public testing::SourceKeyTest {
protected:
    // Writes the row straight to the table, past the checks of the screen. It adds no item and no
    // stock record, so a test that needs those calls addItem() as well.
    void addPrice(const std::string& key, const std::string& item, const std::string& sku,
                  const char* price) {
        appendRow(data(), "advrtsku",
                  {{"advert", Value(key)},
                   {"item", Value(item)},
                   {"sku", Value(sku)},
                   {"price", Value(money(price))}});
    }

    /// The stored price rows as "key|item|sku|price", in natural order.
    std::vector<std::string> stored() {
        // Uses a handle of its own and sets no order, so rows come in the order they were added: a
        // new row is last, and an edited one keeps its place.
        auto table = data().open(*m_registry.find("advrtsku"), "advrtsku_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("advert").text()) + "|" +
                          platform::rtrim(table->get("item").text()) + "|" +
                          platform::rtrim(table->get("sku").text()) + "|" +
                          table->get("price").decimal().toString(2));
        }
        return out;
    }
};

TEST_P(SourceKeyPricesTest, ThePriceOfAKeyAndSkuIsFoundExactlyAndGivenAsItsAbsoluteValue) {
    // `AB` and `ABC` both hold `SKU1`, at -12.50 and 7.00, so the price returned tells which of
    // the two keys was matched.
    addPrice("ABC", "ITEM1", "SKU1", "7.00");
    addPrice("AB", "ITEM1", "SKU1", "-12.50");
    addPrice("AB", "ITEM2", "SKU2", "3.25");
    addPrice("P", "ITEM1", "SKU1", "9.99");
    struct Case {
        const char* name;
        const char* key;
        const char* sku;
        // Empty when no row matches, which is different from a price of zero.
        std::optional<Decimal> expected;
    };
    const std::vector<Case> cases = {
        {"a negative price is used as its absolute value", "AB", "SKU1", money("12.50")},
        {"the longer key has its own row", "ABC", "SKU1", money("7.00")},
        {"blanks around the key and SKU do not count", " AB ", "SKU2 ", money("3.25")},
        {"the professional prices are under P", "P", "SKU1", money("9.99")},
        {"a key never finds the rows of a longer one", "ABC", "SKU2", std::nullopt},
        {"a prefix of a key finds nothing", "A", "SKU1", std::nullopt},
        {"a SKU prefix finds nothing", "AB", "SKU", std::nullopt},
        {"no key", "", "SKU1", std::nullopt},
        {"a key longer than its field", "ABCDEFGHIJ", "SKU1", std::nullopt},
    };
    core::Session& s = begin();
    // The table is opened in the session beforehand, so its order and row can be compared after
    // the searches.
    core::OPENTABLE(s, "advrtsku", s.dataSet.datadir, core::ModeClause::SHARED);
    platform::Table* prices = s.area("advrtsku");
    ASSERT_NE(prices, nullptr);
    // The last row is the price under `P`. A search that moved the caller's row and left it
    // elsewhere would show in the record number.
    prices->goBottom();
    const int64_t here = prices->recno();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is reset between cases, so a search also starts from whatever state the one
        // before it left.
        EXPECT_EQ(sourceKeySkuPrice(s, c.key, c.sku), c.expected);
    }
    // The caller's order and row are kept.
    EXPECT_EQ(prices->order(), "");
    EXPECT_EQ(prices->recno(), here);
}

TEST_P(SourceKeyPricesTest, AddChecksInOrderAndStoresTheEntryAsTyped) {
    struct Case {
        const char* name;
        std::string item;  // typed into the item box (then left)
        const char* price;
        // In the order shown, counting those from leaving the item and those from saving together.
        std::vector<std::string> messages;
        bool saved;
        std::vector<std::string> expected;  // rows after the save
    };
    // The refused cases expect this same list: the row stored at the start and nothing else.
    const std::vector<std::string> before = {"AB|W100|SKUW|5.00"};
    // `BOX` finds `BOX1` though `BOX2` was added first, and the row keeps the typed `BOX` beside
    // the found `SKUB1`. `W200` is an item of its own but leads to `SKUW`, which `AB` already has
    // through `W100`: key and SKU decide what is a duplicate, not the item.
    const std::vector<Case> cases = {
        {"a prefix finds the first item in item order; the entry is stored",
         "BOX",
         "19.95",
         {},
         true,
         {"AB|W100|SKUW|5.00", "AB|BOX|SKUB1|19.95"}},
        {"a negative price is stored as entered",
         "BOX2",
         "-4.50",
         {},
         true,
         {"AB|W100|SKUW|5.00", "AB|BOX2|SKUB2|-4.50"}},
        {"an unknown item",
         "NOPE",
         "1.00",
         {"SKU (Catalog):  NOPE was not found in the SKUS table.",
          "SKU (Catalog):  NOPE was not found in the SKUS table.  Enter a valid sku."},
         false,
         before},
        {"the same SKU through another item number",
         "W200",
         "1.00",
         {"This sku has already been added to this source key."},
         false,
         before},
        {"a price of 0", "BOX1", "0", {"You must enter a price before saving."}, false, before},
        {"an item without a stock record",
         "LOOSE",
         "2.00",
         {"SKU:  SKUL was not found in the SKUMAST table.",
          "Please enter a valid sku before saving."},
         false,
         before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three tables are emptied per case, as a row saved by one case would turn up in the
        // next one's list.
        emptyTable("advrtsku");
        emptyTable("skus");
        emptyTable("skumast");
        addItem("BOX2", "SKUB2", "SECOND BOX", "3.00");
        addItem("BOX1", "SKUB1", "FIRST BOX", "1234.50");
        addItem("W100", "SKUW", "WIDGET");
        // The false leaves out the stock record. `W200` shares `SKUW`, whose record came with
        // `W100`, while `SKUL` of `LOOSE` is left without one.
        addItem("W200", "SKUW", "WIDGET TOO", "0", false);
        addItem("LOOSE", "SKUL", "NO STOCK RECORD", "0", false);
        addPrice("AB", "W100", "SKUW", "5.00");
        core::Session& s = begin();
        // In add mode the row passed in gives just the key; its item and SKU are empty and its
        // price is the default Decimal.
        AdvertSkuAe screen(s, AdvertSkuMode::Add, {"AB", "", "", Decimal()});
        EXPECT_TRUE(screen.itemEditable());
        ASSERT_TRUE(screen.setItem(c.item));
        // Plays the focus leaving the item field; a message shown here counts towards the expected
        // list, ahead of those from save().
        screen.leaveItem();
        ASSERT_TRUE(screen.setNewPrice(c.price));
        EXPECT_EQ(screen.save(), c.saved);
        // A refused add leaves the screen open for another try.
        EXPECT_EQ(screen.closed(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(stored(), c.expected);
        const Value* last = s.memvar("gccatskutoduplicate");
        ASSERT_NE(last, nullptr);
        // Until something is saved the memvar is not text, so isText() is tested first and
        // `(none)` is compared. After a save it holds the entry as typed, `BOX` and not `BOX1`.
        EXPECT_EQ(last->isText() ? last->text() : std::string("(none)"),
                  c.saved ? c.item : std::string("(none)"));
        // The prefix case also checks the fields filled from the item found, with 1234.50 shown
        // with its thousands comma.
        if (c.item == "BOX") {
            EXPECT_EQ(screen.sku(), "SKUB1");
            EXPECT_EQ(screen.description(), "FIRST BOX");
            EXPECT_EQ(screen.listPriceText(), "1,234.50");
        }
        finish();
    }
}

TEST_P(SourceKeyPricesTest, ThePriceEntryFollowsItsPicture) {
    struct Case {
        const char* typed;
        // Empty for an entry the screen refuses.
        std::optional<Decimal> value;
    };
    // 9,999.99 passes with its comma, 10000 is too large, and 1.999 has one decimal too many. An
    // empty entry is accepted and gives the default Decimal.
    const std::vector<Case> cases = {
        {"9,999.99", money("9999.99")}, {"-12.5", money("-12.50")}, {"", Decimal()},
        {"10000", std::nullopt},        {"1.999", std::nullopt},    {"12a", std::nullopt},
    };
    core::Session& s = begin();
    AdvertSkuAe screen(s, AdvertSkuMode::Add, {"AB", "", "", Decimal()});
    ASSERT_TRUE(screen.setNewPrice("1.00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused entry must leave the earlier price in place: 10000 comes after the empty
        // entry, so the price stays what the empty entry made it.
        const Decimal was = screen.newPrice();
        EXPECT_EQ(screen.setNewPrice(c.typed), c.value.has_value());
        EXPECT_EQ(screen.newPrice(), c.value.value_or(was));
    }
    // Nineteen characters are more than the item takes, so the entry is refused; the short one
    // after it is taken and upper-cased.
    EXPECT_FALSE(screen.setItem(std::string(19, 'X')));
    EXPECT_TRUE(screen.setItem("abc"));
    EXPECT_EQ(screen.item(), "ABC");
}

TEST_P(SourceKeyPricesTest, EditChangesThePriceOfItsRowOrSaysItIsGone) {
    // The last argument gives a second description, and edit mode shows that one instead of `FIRST
    // BOX`.
    addItem("BOX1", "SKUB1", "FIRST BOX", "12.00", true, "DEFAULT BOX");
    addItem("LOOSE", "SKUL", "NO STOCK RECORD", "0", false);
    struct Case {
        const char* name;
        // The row as the caller last saw it; the stored one may be gone by the time of the save.
        SourceKeySkuRow row;
        bool removedMeanwhile;
        const char* price;
        std::string desc;
        std::string list;
        bool saved;
        std::vector<std::string> messages;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the price alone changes",
         {"AB", "BOX1", "SKUB1", money("5.00")},
         false,
         "6.25",
         "DEFAULT BOX",
         "12.00",
         true,
         {},
         {"AB|BOX1|SKUB1|6.25", "AB|LOOSE|SKUL|1.00"}},
        {"a SKU without a stock record opens with list price 0",
         {"AB", "LOOSE", "SKUL", money("1.00")},
         false,
         "2.00",
         "",
         "0.00",
         true,
         {},
         {"AB|BOX1|SKUB1|5.00", "AB|LOOSE|SKUL|2.00"}},
        {"a row removed meanwhile",
         {"AB", "BOX1", "SKUB1", money("5.00")},
         true,
         "6.25",
         "DEFAULT BOX",
         "12.00",
         false,
         {"This sku was not found in the  ADVRTSKU table.  The price was not updated.  This "
          "table may need to be reindexed."},
         {"AB|LOOSE|SKUL|1.00"}},
        {"a price of 0",
         {"AB", "BOX1", "SKUB1", money("5.00")},
         false,
         "0.00",
         "DEFAULT BOX",
         "12.00",
         false,
         {"You must enter a price before saving."},
         {"AB|BOX1|SKUB1|5.00", "AB|LOOSE|SKUL|1.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("advrtsku");
        addPrice("AB", "BOX1", "SKUB1", "5.00");
        addPrice("AB", "LOOSE", "SKUL", "1.00");
        // The row is taken out before the screen opens, but the screen is still given its old
        // values. It therefore opens as usual, and the loss shows at save().
        if (c.removedMeanwhile) {
            emptyTable("advrtsku");
            addPrice("AB", "LOOSE", "SKUL", "1.00");
        }
        core::Session& s = begin();
        AdvertSkuAe screen(s, AdvertSkuMode::Edit, c.row);
        EXPECT_FALSE(screen.itemEditable());
        // The item is fixed while editing: a new entry is refused and the one from the row stays.
        EXPECT_FALSE(screen.setItem("OTHER"));
        EXPECT_EQ(screen.item(), c.row.item);
        EXPECT_EQ(screen.description(), c.desc);
        EXPECT_EQ(screen.listPriceText(), c.list);
        // The price box starts from the row handed in, written with two decimals, before a new
        // price is entered.
        EXPECT_EQ(screen.newPriceText(), c.row.price.toString(2));
        ASSERT_TRUE(screen.setNewPrice(c.price));
        EXPECT_EQ(screen.save(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        // The price changes in place, so the rows keep their order and the other row keeps its
        // price.
        EXPECT_EQ(stored(), c.expected);
        // Only the zero price keeps the screen open; the missing row closes it.
        EXPECT_EQ(screen.closed(), std::string(c.price) != "0.00");
        finish();
    }
}

TEST_P(SourceKeyPricesTest, EditOpensThePriceTheListNames) {
    addKey("AB", "KEY AB");
    addPrice("AB", "ITEM1", "SKU1", "1.00");
    addPrice("AB", "ITEM2", "SKU2", "2.00");
    core::Session& s = begin();
    // Fills the `tmpadsku` area with the SKU prices of the key; edit mode finds its row there by
    // the SKU argument.
    buildTmpadsku(s, "AB");
    ASSERT_NE(s.area("tmpadsku"), nullptr);
    s.area("tmpadsku")->goTop();
    // The panel stands on its first row; the list names the second.
    screens().expectForm<AdvertSkuAe>([](AdvertSkuAe& screen) {
        EXPECT_EQ(screen.advert(), "AB");
        EXPECT_EQ(screen.sku(), "SKU2");
        EXPECT_EQ(screen.item(), "ITEM2");
        screen.exit();
    });
    (void)s.modules.run(s, "advertskuae", {Value("EDIT"), Value("AB"), Value("SKU2")});
    // A price the panel does not hold opens nothing.
    EXPECT_FALSE(advertskuae(s, {Value("EDIT"), Value("AB"), Value("SKU9")}));
}

TEST_P(SourceKeyPricesTest, DuplicateOffersTheLastItemSaved) {
    addItem("BOX1", "SKUB1", "FIRST BOX", "1.00");
    core::Session& s = begin();
    {
        AdvertSkuAe screen(s, AdvertSkuMode::Add, {"AB", "", "", Decimal()});
        // No item has been saved in this session yet, so there is nothing to offer: a message
        // appears, the item stays empty and the focus goes to it.
        screen.duplicate();
        EXPECT_EQ(screen.takeFocus(), AdvertSkuAe::Focus::Item);
        EXPECT_EQ(screen.item(), "");
        EXPECT_EQ(messages(), std::vector<std::string>{"Sku was not found to duplicate."});
    }
    // The launcher adds under the key `adverts` stands on.
    addKey("AB", "KEY AB");
    core::OPENTABLE(s, "adverts", s.dataSet.datadir, core::ModeClause::SHARED);
    s.area("adverts")->goTop();
    screens().expectForm<AdvertSkuAe>([](AdvertSkuAe& screen) {
        EXPECT_EQ(screen.advert(), "AB");
        ASSERT_TRUE(screen.setItem("BOX1"));
        screen.leaveItem();
        ASSERT_TRUE(screen.setNewPrice("2.00"));
        // This save is what gives the cases below their `BOX1`.
        EXPECT_TRUE(screen.save());
    });
    EXPECT_TRUE(s.modules.run(s, "advertskuae", {Value("ADD")}));
    EXPECT_EQ(stored(), std::vector<std::string>{"AB|BOX1|SKUB1|2.00"});

    struct Case {
        const char* name;
        const char* typed;
        // Whether the screen asks before overwriting: it does over `W9`, and does not for an empty
        // field.
        bool asked;
        bool answer;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"into an empty box", "", false, false, "BOX1"},
        {"over an entry, answered Yes", "W9", true, true, "BOX1"},
        {"over an entry, answered No", "W9", true, false, "W9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen under another key, `CD`: the remembered item belongs to the session, not to
        // the source key or the screen that saved it.
        AdvertSkuAe screen(s, AdvertSkuMode::Add, {"CD", "", "", Decimal()});
        ASSERT_TRUE(screen.setItem(c.typed));
        // The answer has to be queued before duplicate() asks the question.
        if (c.asked) {
            ui().expectYesNo("Overwrite current entry?", c.answer);
        }
        screen.duplicate();
        EXPECT_EQ(screen.item(), c.expected);
    }
    finish();
}

// Two processes, each a workstation of its own, add the same SKU price under one key at
// once: one row is stored and the other add is refused with the duplicate message.
TEST_P(SourceKeyPricesTest, TwoWorkstationsAddingOneSkuPriceStoreOneRow) {
    // More rounds give the two processes more chances to reach the same add at the same moment.
    constexpr int kRounds = 15;
    for (int i = 0; i < kRounds; ++i) {
        // Stored by the parent before the children start. `ITEM1` is also a prefix of `ITEM10` but
        // sorts before it, so the first match is still the right item.
        addItem("ITEM" + std::to_string(i), "SKU" + std::to_string(i), "ITEM", "1.00");
    }
    // The body runs in two child processes. It returns 0 for success and a different code for each
    // check that failed.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int) {
        core::Session& s = workstation.session;
        // A value that is not text means no item saved yet, as in the add test above.
        s.setMemvar("gccatskutoduplicate", Value(false));
        int refused = 0;
        for (int i = 0; i < kRounds; ++i) {
            // A new screen per round. leaveItem() is not called, so save() has to look the item up
            // itself.
            AdvertSkuAe screen(s, AdvertSkuMode::Add, {"AB", "", "", Decimal()});
            (void)screen.setItem("ITEM" + std::to_string(i));
            (void)screen.setNewPrice("3.00");
            // The two children try 30 adds for 15 rows, so 15 should be refused in total, split
            // between them as timing decides. That is why a child counts its own refusals instead
            // of expecting a fixed number.
            if (!screen.save()) {
                ++refused;
            }
        }
        const std::vector<std::string> shown = workstation.ui.messages(MessageKind::Message);
        for (const std::string& text : shown) {
            // A message with another text, such as one about an item not found, ends the child
            // with 3.
            if (text != kSkuAlreadyAddedText) {
                return 3;
            }
        }
        // One message per refusal: a silent refusal, or a message beside a successful save, gives
        // 4.
        return static_cast<int>(shown.size()) == refused ? 0 : 4;
    });
    const std::vector<std::string> rows = stored();
    // One row per round: fewer means an add was lost, more means both were stored.
    EXPECT_EQ(rows.size(), static_cast<size_t>(kRounds));
    // Both children would store the same text, for example `AB|ITEM7|SKU7|3.00`, so a double shows
    // as a shorter list here. The sort has to come first, because unique() drops equal neighbours
    // only.
    std::vector<std::string> distinct = rows;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kRounds));
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyPricesTest);

}  // namespace
}  // namespace quorvane::marketing

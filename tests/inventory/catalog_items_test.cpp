/*
 * Tests adding, editing and deleting catalog items, both through the skucatae launcher and on
 * SkuCatAE screens built directly. Most tests repeat their body in every storage mode and compare
 * two views of the result: the rows in storage and the session's own copy of the item map, which
 * can differ when another session changes the data. Table-driven cases run in sequence on one
 * seeded catalog, so a later case sees what an earlier one saved or deleted. Form steps and
 * answers are queued before the call that uses them. The last two tests let two sessions compete
 * for the same item numbers.
 */
#include "inventory/catalog_items.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/catalog_fixture.h"

namespace quorvane::testing {
namespace {

using inventory::CatalogMode;
using inventory::SkuCatAE;
using platform::Decimal;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

class CatalogItemsTest : public CatalogTest {
protected:
    /// The stored rows of an item: SKU, description, active, unit price.
    Rows item(const std::string& number) {
        // An empty result means that no such item is stored, which the delete test relies on. Two
        // rows would mean that the number was stored twice.
        return storedRows("skus", "item", Value(number), {"sku", "descrip", "active", "cat_unlist"});
    }
};

/// One save of the catalog item screen, run through the launcher.
struct SaveCase {
    const char* name;
    const char* mode;
    const char* key;       // the master SKU (ADD) or the item (EDIT)
    // Not used in EDIT mode, where the test tries to set another number and expects a refusal.
    const char* typed;     // the item number typed in ADD mode
    const char* description;
    bool active;
    // The deletion happens while the screen is open, so the screen still holds values of a row
    // that is gone.
    bool removedMeanwhile;  // the item is deleted elsewhere before Save (EDIT)
    std::vector<std::string> messages;
    // Expected from save() and from the launcher alike; a screen that did not save must also have
    // stayed open.
    bool saved;
    // An empty text skips the row check, for cases that have no number to look up.
    const char* checked;  // the item whose rows are checked afterwards
    Rows rows;
};

TEST_P(CatalogItemsTest, SaveRefusesDuplicatesAndEmptyNumbersAndKeepsInactiveMastersItemsInactive) {
    const std::string inactive(inventory::kInactiveMasterText);
    // Order matters, as NEW1, AB% and the renamed IT1 are expected again in the final list. AB%
    // must be saved: read as a pattern it would match AB1 and be refused as a duplicate. LAMP2 is
    // entered as active under the inactive IN1, so a message appears and .F. is stored. New items
    // take the master's 12.50 as their price, shown as 12.5, while seeded items have 0.
    const std::vector<SaveCase> cases = {
        {"AddNewItem", "ADD", "AB1", "new1", "Blue mug", true, false, {}, true, "NEW1",
         Rows{{"AB1", "Blue mug", ".T.", "12.5"}}},
        {"AddNumberOfAnotherSkusItem", "ADD", "AB1", "CUP-A", "Blue mug", true, false,
         {std::string(inventory::kItemExistsText)}, false, "CUP-A",
         Rows{{"C1", "Item CUP-A", ".T.", "0"}}},
        {"AddNumberOfAnInactiveItem", "ADD", "AB1", "IN1", "Blue mug", true, false,
         {std::string(inventory::kItemExistsText)}, false, "IN1",
         Rows{{"IN1", "Item IN1", ".T.", "0"}}},
        {"AddWithoutNumber", "ADD", "AB1", "  ", "Blue mug", true, false,
         {std::string(inventory::kNeedItemNumberText), std::string(inventory::kSkuNotSavedText)},
         false, "", Rows{}},
        {"AddInactiveWithoutNumber", "ADD", "AB1", "", "Blue mug", false, false,
         {std::string(inventory::kNeedItemNumberText), std::string(inventory::kSkuNotSavedText)},
         false, "", Rows{}},
        {"AddUnderInactiveMaster", "ADD", "IN1", "LAMP2", "Old lamp", true, false, {inactive},
         true, "LAMP2", Rows{{"IN1", "Old lamp", ".F.", "12.5"}}},
        {"AddWildcardsLiterally", "ADD", "AB1", "AB%", "Blue mug", true, false, {}, true, "AB%",
         Rows{{"AB1", "Blue mug", ".T.", "12.5"}}},
        {"EditKeepsTheNumber", "EDIT", "IT1", "", "Mug renamed", true, false, {}, true, "IT1",
         Rows{{"AB1", "Mug renamed", ".T.", "0"}}},
        {"EditUnderInactiveMaster", "EDIT", "IN1", "", "Lamp", true, false, {inactive}, true,
         "IN1", Rows{{"IN1", "Lamp", ".F.", "0"}}},
        {"EditOfAnItemRemovedMeanwhile", "EDIT", "IT2", "", "Again", true, true,
         {std::string(inventory::kNoSqlSkusRecordText)}, false, "IT2", Rows{}},
    };
    inEveryMode([&] {
        core::Session& s = session();
        openList({"AB1", "IN1"});
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Messages are compared as a whole list per case, so those of the case before must go.
            ui().clear();
            bool stayedOpen = false;
            // Registers the step that will act as the user; it runs when skucatae() below opens
            // the screen.
            screens().expectForm<SkuCatAE>([&](SkuCatAE& screen) {
                EXPECT_EQ(screen.itemEditable(), std::string(c.mode) == "ADD");
                if (screen.itemEditable()) {
                    // Even a blank number is accepted here. It is refused later, by save().
                    EXPECT_TRUE(screen.setItem(c.typed));
                } else {
                    EXPECT_FALSE(screen.setItem("OTHER"));
                }
                // ADD starts with the master's description, EDIT with the item's own: key IT1
                // gives "Item IT1", not "Blue mug".
                EXPECT_EQ(screen.values().desc, std::string(c.mode) == "ADD"
                                                    ? std::string(c.description)
                                                    : "Item " + std::string(c.key));
                EXPECT_TRUE(screen.setDescription(c.description));
                screen.setActive(c.active);
                if (c.removedMeanwhile) {
                    // Comes after the screen was opened and before save(), so the save finds no
                    // row to update and must fail instead of adding the item again.
                    deleteRows("skus", "item", Value(c.key));
                }
                EXPECT_EQ(screen.save(), c.saved);
                // Kept in a variable outside the step because the screen is not at hand once the
                // launcher has returned.
                stayedOpen = !screen.closed();
            });
            EXPECT_EQ(inventory::skucatae(s, c.mode, c.key), c.saved);
            EXPECT_EQ(stayedOpen, !c.saved);
            EXPECT_EQ(shownMessages(), c.messages);
            if (*c.checked != '\0') {
                EXPECT_EQ(item(c.checked), c.rows);
            }
            EXPECT_TRUE(screens().done());
        }
        // The session's copy of the item map shows what was saved.
        std::vector<std::string> shown;
        for (const auto& row : inventory::catalogItems(s, "AB1")) {
            shown.push_back(row.item + " " + row.desc);
        }
        // Sorted by item number; '%' comes before '1', so AB% stands ahead of AB1.
        std::vector<std::string> expected = {"AB% Blue mug", "AB1 Item AB1", "IT1 Mug renamed",
                                             "NEW1 Blue mug"};
        if (sqlMode()) {
            // The item removed at the server by another session stays in this session's copy
            // until the copy is read again.
            expected.insert(expected.begin() + 3, "IT2 Item IT2");
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

TEST_P(CatalogItemsTest, ANewItemStartsFromTheListedMasterAndCarriesTheUserAndToday) {
    inEveryMode([&] {
        core::Session& s = session();
        // Expected later in the new item's sales_id, a column of three characters on the SQL
        // server.
        s.login.lastid = "JDM";
        openList({"AB1"});
        // The list's row, not the stock record, gives the description.
        inventory::skutempTable(s)->replace("defaultdsc", Value("{SET} Blue mug"));
        screens().expectForm<SkuCatAE>([&](SkuCatAE& screen) {
            EXPECT_EQ(screen.values().sku, "AB1");
            EXPECT_EQ(screen.values().desc, "{SET} Blue mug");
            EXPECT_EQ(screen.values().catUnlist, Decimal::parseOrThrow("12.50"));
            EXPECT_TRUE(screen.values().active);
            // The limit is 18 characters: 19 are refused, 18 accepted. The lower-case letters are
            // stored in upper case, as the check on the stored row shows.
            EXPECT_FALSE(screen.setItem(std::string(19, 'X')));
            EXPECT_TRUE(screen.setItem(std::string(18, 'x')));
            // The price is refused when it is too large, as here, or when it has a third decimal
            // place, as 1.005 has. The value 9.95 passes and replaces the master's 12.50.
            EXPECT_FALSE(screen.setUnitPrice(Decimal::parseOrThrow("1000000000")));
            EXPECT_FALSE(screen.setUnitPrice(Decimal::parseOrThrow("1.005")));
            EXPECT_TRUE(screen.setUnitPrice(Decimal::parseOrThrow("9.95")));
            EXPECT_TRUE(screen.save());
        });
        // ADD with no SKU named takes the list's current row.
        EXPECT_TRUE(s.modules.run(s, "skucatae", {Value("ADD")}));
        EXPECT_TRUE(screens().done());
        const std::string item(18, 'X');
        EXPECT_EQ(storedRows("skus", "item", Value(item),
                             {"sku", "descrip", "active", "cat_unlist", "sales_id", "entdate"}),
                  (Rows{{"AB1", "{SET} Blue mug", ".T.", "9.95", "JDM",
                         Value(platform::Date(2024, 3, 5)).display()}}));
        // The list's copy of the item map shows it too.
        ASSERT_EQ(inventory::catalogItems(s, "AB1").size(), 4u);
        // The number is padded to 16 characters (3 + 13) and the description to 23 (8 + 15), so
        // the active flag starts at offset 39.
        EXPECT_EQ(inventory::catalogLine(inventory::catalogItems(s, "AB1")[1]),
                  "IT1" + std::string(13, ' ') + "Item IT1" + std::string(15, ' ') + "Yes");
        EXPECT_EQ(inventory::catalogItems(s, "AB1")[3].item, item);
    });
}

/// One "Del" in the catalog area.
struct DeleteCase {
    const char* name;
    const char* sku;
    const char* item;
    // False where the item is refused before the question comes up; the answer is then not used.
    bool asked;
    bool answer;
    std::vector<std::string> messages;
    bool deleted;
};

TEST_P(CatalogItemsTest, DelRefusesAnOrderedItemAndRemovesOnlyTheItemChosen) {
    // IT2 is on an order line, so it is refused without a question. IT1 is first kept by a No and
    // then deleted by a Yes, so these two cases must stay in this order. The last case deletes the
    // item that has the same number as its master, and the master must survive it.
    const std::vector<DeleteCase> cases = {
        {"OrderedItem", "AB1", "IT2", false, false, {std::string(inventory::kSkuOrderedText)},
         false},
        {"AnsweredNo", "AB1", "IT1", true, false, {}, false},
        {"NeverOrdered", "AB1", "IT1", true, true, {}, true},
        {"AliasNeverOrdered", "AB1", "AB1", true, true, {}, true},
    };
    inEveryMode([&] {
        core::Session& s = session();
        openList({"AB1"});
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            if (c.asked) {
                // Queued only for cases that should ask, and the check of remaining expectations
                // below shows that the question was put.
                ui().expectYesNo(std::string(inventory::kDeleteCatalogQuestion), c.answer);
            }
            highlight(c.sku);
            // The run reports true for a refused or declined deletion as well; the stored rows
            // tell the outcome.
            EXPECT_TRUE(s.modules.run(s, "skucatae", {Value("DELETE"), Value(c.item)}));
            EXPECT_EQ(shownMessages(), c.messages);
            EXPECT_EQ(item(c.item).empty(), c.deleted);
            EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        }
        // The master and its other items stay.
        EXPECT_EQ(item("IT2"), (Rows{{"AB1", "Item IT2", ".T.", "0"}}));
        EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"), {"sku"}), (Rows{{"AB1"}}));
        std::vector<std::string> listed;
        // The session's own copy must have lost the deleted items too, not just the storage.
        for (const auto& row : inventory::catalogItems(s, "AB1")) {
            listed.push_back(row.item);
        }
        EXPECT_EQ(listed, std::vector<std::string>{"IT2"});
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

/// "Item for Additional Orders:" of client 64.
struct AddtlCase {
    const char* name;
    const char* typed;
    bool accepted;
};

TEST_P(CatalogItemsTest, TheItemForAdditionalOrdersMustBeAnItemOnFile) {
    // "CUP" is the start of CUP-A and "C%" would match several items as a pattern, yet both are
    // refused: the whole number must be equal. An empty value is allowed, and "cup-a" is found as
    // CUP-A.
    const std::vector<AddtlCase> cases = {
        {"Empty", "", true},
        {"AnItem", "cup-a", true},
        {"NoSuchItem", "NOPE", false},
        {"APrefixIsNoItem", "CUP", false},
        {"WildcardIsLiteral", "C%", false},
    };
    inEveryMode([&] {
        core::Session& s = session();
        openList({"AB1"});
        {
            // Checked before the version code is changed, while the session still counts as an
            // ordinary client.
            SkuCatAE plain(s, CatalogMode::Edit, inventory::catalogItems(s, "AB1")[0], true);
            EXPECT_FALSE(plain.addtlVisible());
        }
        s.startup.versioncode = inventory::kAddtlItemClient;
        SkuCatAE screen(s, CatalogMode::Edit, inventory::catalogItems(s, "AB1")[1], true);
        EXPECT_TRUE(screen.addtlVisible());
        for (const AddtlCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            // Setting the value does not check whether the item exists; that happens on leaving
            // the field. A refused value stays in the field with the focus on it, so "C%" from the
            // last case is still there further down.
            EXPECT_TRUE(screen.setItemAddtl(c.typed));
            EXPECT_EQ(screen.leaveItemAddtl(), c.accepted);
            EXPECT_EQ(shownMessages(),
                      c.accepted ? std::vector<std::string>{}
                                 : std::vector<std::string>{
                                       std::string(inventory::kAddtlItemMissingText)});
            EXPECT_EQ(screen.focus(),
                      c.accepted ? SkuCatAE::Focus::None : SkuCatAE::Focus::ItemAddtl);
        }
        // Too long, so the field keeps its old value.
        EXPECT_FALSE(screen.setItemAddtl(std::string(19, 'A')));
        // "Item #": the look-up's choice replaces the value, no choice empties it.
        std::vector<std::string> handed;
        std::string answer = "c2";
        // Stands in for the look-up: it notes the value handed over and returns its choice in the
        // itemvalue variable. It reads `answer` by reference, so the test changes the choice
        // between calls.
        s.modules.add("SKU_LOOKUP", [&](core::Session& session, const std::vector<Value>& args) {
            handed.push_back(args.empty() ? "" : args[0].text());
            session.setMemvar("itemvalue", Value(answer));
        });
        screen.chooseItemAddtl();
        // The choice "c2" goes through the same upper-casing as typed text.
        EXPECT_EQ(screen.values().itemAddtl, "C2");
        answer.clear();
        screen.chooseItemAddtl();
        EXPECT_EQ(screen.values().itemAddtl, "");
        // The first call hands over the "C%" left from the refused case, the second the "C2"
        // chosen by the first.
        EXPECT_EQ(handed, (std::vector<std::string>{"C%", "C2"}));
        answer = "CUP-A";
        screen.chooseItemAddtl();
        ui().clear();
        EXPECT_TRUE(screen.save());
        EXPECT_EQ(storedRows("skus", "item", Value("IT1"), {"item_addtl"}), (Rows{{"CUP-A"}}));
        // A value nobody has is refused on Save too.
        SkuCatAE other(s, CatalogMode::Edit, inventory::catalogItems(s, "AB1")[2], true);
        // The field is never left here, so save() has to make the check itself; IT2's stored value
        // stays empty.
        EXPECT_TRUE(other.setItemAddtl("NOPE"));
        EXPECT_FALSE(other.save());
        EXPECT_EQ(storedRows("skus", "item", Value("IT2"), {"item_addtl"}), (Rows{{""}}));
    });
}

TEST_P(CatalogItemsTest, CancelAsksAndNoKeepsTheScreenOpen) {
    core::Session& s = session();
    // Built directly, without the launcher, because only the screen's own state is examined.
    SkuCatAE screen(s, CatalogMode::Add, inventory::CatalogItem{.sku = "AB1"}, true);
    ui().expectYesNo(std::string(inventory::kCatalogCancelQuestion), false);
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo(std::string(inventory::kCatalogCancelQuestion), true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    // Closing by Cancel must not count as a save.
    EXPECT_FALSE(screen.saved());
}

TEST_P(CatalogItemsTest, AnItemNumberAnotherSessionStoredCannotBeAddedAgain) {
    inEveryMode([&] {
        core::Session& first = session();
        core::Session& second = *openSession().session;
        // Both screens exist before either saves, so a check made on opening would find the number
        // free for both. The test needs the check at the moment of saving.
        SkuCatAE a(first, CatalogMode::Add, inventory::CatalogItem{.item = "TWIN", .sku = "AB1"},
                   true);
        SkuCatAE b(second, CatalogMode::Add, inventory::CatalogItem{.item = "TWIN", .sku = "C1"},
                   true);
        EXPECT_TRUE(a.save());
        EXPECT_FALSE(b.save());
        // The row still belongs to AB1: the refused save neither added a second row nor moved the
        // item to C1.
        EXPECT_EQ(storedRows("skus", "item", Value("TWIN"), {"sku"}), (Rows{{"AB1"}}));
    });
}

TEST_P(CatalogItemsTest, TwoSessionsAddingTheSameItemNumbersStoreEachOnce) {
    inEveryMode([&] {
        core::Session& first = session();
        core::Session& second = *openSession().session;
        constexpr int kItems = 20;
        // Each thread writes to a vector of its own, so the results need no lock.
        std::vector<int> firstSaved(kItems);
        std::vector<int> secondSaved(kItems);
        // Builds a new screen for every number. Both sessions go through RACE0 to RACE19 in the
        // same order, which makes them likely to meet on the same number.
        auto run = [&](core::Session& s, const char* sku, std::vector<int>& saved) {
            for (int i = 0; i < kItems; ++i) {
                SkuCatAE screen(
                    s, CatalogMode::Add,
                    inventory::CatalogItem{.item = "RACE" + std::to_string(i), .sku = sku}, true);
                saved[static_cast<size_t>(i)] = screen.save() ? 1 : 0;
            }
        };
        // One session per thread: the second session is used here and the first on the main
        // thread.
        std::thread other([&] { run(second, "C1", secondSaved); });
        run(first, "AB1", firstSaved);
        // Must come before the results are read, as the other thread writes to secondSaved until
        // it ends.
        other.join();
        for (int i = 0; i < kItems; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(item("RACE" + std::to_string(i)).size(), 1u);
            // A sum of 2 would mean that both sessions were told they had saved, 0 that neither
            // was. With a single stored row, exactly one must report success.
            EXPECT_EQ(firstSaved[static_cast<size_t>(i)] + secondSaved[static_cast<size_t>(i)], 1);
        }
    });
}

QUORVANE_INSTANTIATE_ENGINES(CatalogItemsTest);

}  // namespace
}  // namespace quorvane::testing

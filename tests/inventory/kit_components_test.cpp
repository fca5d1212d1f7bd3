/*
 * Exercises the dialog that adds or edits a component of a set, and the add and delete actions
 * around it, against stored data. Most tests walk a table of cases inside inEveryMode, and the
 * cases share one database, so an earlier case prepares the rows a later one expects. In a dialog
 * the tests follow a fixed order: setItem, leaveItem, setQuantity, save; the sku and description
 * are read after leaveItem. Questions and forms are announced to ui() and screens() before the
 * action that raises them, and messages, rows and set flags are compared afterwards. The last
 * tests bring in a second store or session to check locking and duplicate adds.
 */
#include "inventory/kit_components.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "inventory/catalog_fixture.h"
#include "inventory/catalog_items.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::testing {
namespace {

using inventory::CompSkuAE;
using inventory::ComponentMode;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

class KitComponentsTest : public CatalogTest {};

/// One item text resolved in the component dialog.
struct ResolveCase {
    const char* name;
    const char* typed;
    const char* sku;
    const char* description;
    // Empty when the item resolves and no message is expected.
    std::string message;
};

TEST_P(KitComponentsTest, AnItemResolvesToTheFirstCatalogItemInItemOrderThatBeginsWithIt) {
    const std::vector<ResolveCase> cases = {
        {"WholeItem", "C1", "C1", "Cup one", ""},
        {"AnotherItemOfTheSameSku", "cup-a", "C1", "Cup one", ""},
        {"PrefixTakesTheFirstInItemOrder", "CU", "C1", "Cup one", ""},
        {"PrefixOfSeveralSkus", "C", "C1", "Cup one", ""},
        {"UnderscoreIsLiteral", "A_", "C2", "Cup two", ""},
        {"PercentIsLiteral", "%", "C2", "Cup two", ""},
        {"BackslashIsLiteral", "B\\", "C2", "Cup two", ""},
        {"PercentMatchesNothingElse", "I%", "", "Sku Not Found",
         inventory::catalogItemMissingText("I%")},
        {"BlanksAroundAreTrimmed", "  KIT2 ", "KIT2", "Kit two", ""},
        {"NoSuchItem", "ZZ", "", "Sku Not Found", inventory::catalogItemMissingText("ZZ")},
        {"ItemWithoutStockRecord", "ORPH", "", "Sku Not Found",
         inventory::stockRecordMissingText("NOSKU")},
    };
    inEveryMode([&] {
        core::Session& s = session();
        for (const ResolveCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The whole message list is compared below, so nothing shown by the previous case may
            // remain in it.
            ui().clear();
            // A new dialog for each case keeps a sku resolved earlier from passing as this case's
            // result.
            CompSkuAE dialog(s, ComponentMode::Add, "SET1");
            EXPECT_EQ(dialog.quantity(), 1);
            // Accepting the text says nothing about whether it resolves: "ZZ" is taken here too,
            // and its message is expected once the field is left.
            EXPECT_TRUE(dialog.setItem(c.typed));
            dialog.leaveItem();
            EXPECT_EQ(dialog.sku(), c.sku);
            EXPECT_EQ(dialog.description(), c.description);
            // An empty message has to become an empty list; a list holding one empty string would
            // not compare equal to "nothing shown".
            EXPECT_EQ(shownMessages(), c.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.message});
        }
        CompSkuAE dialog(s, ComponentMode::Add, "SET1");
        // Nineteen characters are refused at entry. Leaving the field afterwards resolves nothing,
        // so the sku stays empty.
        EXPECT_FALSE(dialog.setItem(std::string(19, 'C')));
        dialog.leaveItem();
        EXPECT_EQ(dialog.sku(), "");
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

/// One Save of the dialog in ADD mode.
struct AddCase {
    const char* name;
    const char* set;
    const char* item;
    int64_t quantity;
    std::vector<std::string> messages;
    bool saved;
    Rows rows;  // the set's components afterwards
};

// The cases build on each other and must keep their order. NegativeQuantity stores C2 with -3;
// SameComponentAgain then reaches C2 through another of its items, "%OFF", and is refused, so the
// row still holds -3 and not 4. The duplicate check thus goes by sku and within one set, since
// KIT2 may take C2 as well.
TEST_P(KitComponentsTest, SaveAddsAComponentOnceToEachSetAndSetsTheFlag) {
    const std::vector<AddCase> cases = {
        {"QuantityZero", "SET1", "C2", 0, {std::string(inventory::kQuantityNeededText)}, false,
         Rows{}},
        {"NothingResolved", "SET1", "ZZ", 1,
         {inventory::catalogItemMissingText("ZZ"), std::string(inventory::kValidSkuNeededText)},
         false, Rows{}},
        {"NegativeQuantity", "SET1", "A_1", -3, {}, true, Rows{{"C2", "-3"}}},
        {"SameComponentAgain", "SET1", "%OFF", 4,
         {std::string(inventory::kAlreadyComponentText) + "SET1"}, false, Rows{{"C2", "-3"}}},
        {"SameComponentInAnotherSet", "KIT2", "C2", 1000, {}, true,
         Rows{{"C1", "2"}, {"C2", "1000"}}},
        {"TheSetItself", "SET1", "SET1", 1, {}, true, Rows{{"C2", "-3"}, {"SET1", "1"}}},
    };
    inEveryMode([&] {
        core::Session& s = session();
        for (const AddCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            CompSkuAE dialog(s, ComponentMode::Add, c.set);
            EXPECT_TRUE(dialog.setItem(c.item));
            dialog.leaveItem();
            // Zero and negative quantities are both accepted here. Save refuses only the zero, so
            // -3 reaches the table.
            EXPECT_TRUE(dialog.setQuantity(c.quantity));
            EXPECT_EQ(dialog.save(), c.saved);
            // A refused save leaves the dialog open, so the user can correct the entry.
            EXPECT_EQ(dialog.closed(), c.saved);
            EXPECT_EQ(shownMessages(), c.messages);
            EXPECT_EQ(components(c.set), c.rows);
        }
        // The set flag follows the rows, on the server in SQL mode.
        EXPECT_EQ(setFlag("SET1"), ".T.");
        EXPECT_EQ(setFlag("KIT2"), ".T.");
        // C2 is a component of both sets by now, but being a component does not make a SKU a set.
        EXPECT_EQ(setFlag("C2"), ".F.");
        const auto listed = inventory::kitComponents(s, "KIT2");
        ASSERT_EQ(listed.size(), 2u);
        // The quantity column is three characters wide: 2 prints as "  2", whereas the 1000 stored
        // above does not fit and prints as "***". The number after the SKU is the stock on hand, 5
        // for C1.
        EXPECT_EQ(inventory::componentLine(listed[0]),
                  "  2  C1            5     1   Cup one                  ");
        EXPECT_EQ(inventory::componentLine(listed[1]),
                  "***  C2            0     0   Cup two                  ");
        // EDIT changes the quantity of the component chosen only.
        CompSkuAE edit(s, ComponentMode::Edit, "KIT2", "C2");
        EXPECT_FALSE(edit.itemEditable());
        // In EDIT mode the component is fixed by the constructor's fourth argument, so a different
        // item is refused and the quantity starts from the stored 1000.
        EXPECT_FALSE(edit.setItem("C1"));
        EXPECT_EQ(edit.quantity(), 1000);
        EXPECT_EQ(edit.description(), "Cup two");
        // A quantity this large is refused on entry, unlike zero, which is only stopped by save.
        EXPECT_FALSE(edit.setQuantity(10'000'000'000));
        EXPECT_TRUE(edit.setQuantity(7));
        EXPECT_TRUE(edit.save());
        EXPECT_EQ(components("KIT2"), (Rows{{"C1", "2"}, {"C2", "7"}}));
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

/// "Add" in the component area.
struct AreaAddCase {
    const char* name;
    const char* set;
    bool asked;
    // Read only when `asked` is true.
    bool answer;
    bool dialog;  // the dialog opens and adds C2
    std::vector<std::string> messages;
    std::vector<std::string> blue;
    const char* flag;      // the stored set flag afterwards
    const char* listDesc;  // the list row's defaultdsc afterwards
};

// The order matters: answering No leaves SET1 a plain SKU, which is why the second case is asked
// again. KIT2 is a set from the start, so no question is expected for it.
TEST_P(KitComponentsTest, AddOnANonSetAsksToMakeItASetFirst) {
    const std::vector<AreaAddCase> cases = {
        {"AnsweredNo", "SET1", true, false, false, {}, {std::string(
                                                           inventory::kAddComponentAbortedText)},
         ".F.", "Gift box"},
        {"AnsweredYes", "SET1", true, true, true, {}, {}, ".T.", "{SET} Gift box"},
        {"AlreadyASet", "KIT2", false, false, true, {}, {}, ".T.", "Kit two"},
    };
    inEveryMode([&] {
        core::Session& s = session();
        // Both SKUs need a row in the list, because the cases highlight them and read the rows
        // back.
        openList({"KIT2", "SET1"});
        for (const AreaAddCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            if (c.asked) {
                ui().expectYesNo(std::string(inventory::kNotASetQuestion), c.answer);
            }
            if (c.dialog) {
                // The handler runs while the module call below is in progress, so capturing the
                // case by reference is sound. It has to be registered before that call.
                screens().expectForm<CompSkuAE>([&](CompSkuAE& dialog) {
                    EXPECT_EQ(dialog.setSku(), c.set);
                    EXPECT_TRUE(dialog.setItem("C2"));
                    dialog.leaveItem();
                    EXPECT_TRUE(dialog.save());
                });
            }
            highlight(c.set);
            // The set is not passed as an argument; the module takes it from the highlighted list
            // row, and the handler above checks that through setSku.
            EXPECT_TRUE(s.modules.run(s, "compskuae", {Value("ADD")}));
            EXPECT_TRUE(screens().done());
            EXPECT_EQ(shownMessages(), c.messages);
            EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue), c.blue);
            EXPECT_EQ(setFlag(c.set), c.flag);
            auto listed = inventory::listedMaster(s, c.set);
            ASSERT_TRUE(listed.has_value());
            EXPECT_EQ(listed->defaultdsc, c.listDesc);
            EXPECT_EQ(listed->setsku, std::string(c.flag) == ".T.");
            // With No, SET1 must have no component. In the other two cases the dialog has added
            // C2.
            EXPECT_EQ(components(c.set).empty(), !c.dialog);
        }
        // The list line shows the set and its prefixed description; the list stays where it was.
        platform::Table* list = inventory::skutempTable(s);
        EXPECT_EQ(platform::rtrim(list->get("sku").text()), "KIT2");
        ASSERT_TRUE(list->seek(Value("SET1"), platform::SeekMode::Exact));
        // The 31 characters are a blank, the "{Set}" marker (5), the description with its own
        // "{SET} " prefix (14) and 11 blanks of padding.
        EXPECT_EQ(list->get("descline").text().substr(29, 31),
                  " {Set}{SET} Gift box" + std::string(11, ' '));
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

// Answering Yes needs the lock on the SKU's stock record. When another store holds it,
// addComponent gives up: it reports the failure, leaves the stored flag and the list row alone,
// and opens no dialog.
TEST_P(KitComponentsTest, SetItNowRefusesWhileTheStockRecordIsLockedElsewhere) {
    core::Session& s = session();
    openList({"SET1"});
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    ASSERT_TRUE(theirs->setOrder("sku"));
    ASSERT_TRUE(theirs->seek(Value("SET1"), platform::SeekMode::Exact));
    // Held until addComponent has returned; released earlier, the flag could be written and the
    // refusal would not occur.
    ASSERT_TRUE(theirs->lock());
    ui().expectYesNo(std::string(inventory::kNotASetQuestion), true);
    EXPECT_FALSE(inventory::addComponent(s, "SET1"));
    EXPECT_EQ(shownMessages(), std::vector<std::string>{std::string(inventory::kSetLockFailedText)});
    theirs->unlock();
    EXPECT_EQ(setFlag("SET1"), ".F.");
    EXPECT_FALSE(inventory::listedMaster(s, "SET1")->setsku);
    // No form was announced, so this confirms that the dialog did not appear.
    EXPECT_TRUE(screens().done());
}

// The session already holds a lock on C1 in the same table that addComponent uses to lock SET1.
// Unlocking the whole table after writing the flag would silently drop C1's lock, so a second
// store probes both records afterwards.
TEST_P(KitComponentsTest, SetItNowReleasesOnlyTheLockItTook) {
    core::Session& s = session();
    openList({"SET1"});
    // This is the session's own open table, not a second opening, so its locks are the ones
    // addComponent could disturb.
    platform::Table* mine = core::openedTable(s, "skumast", s.dataSet.datadir);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->setOrder("sku"));
    ASSERT_TRUE(mine->seek(Value("C1"), platform::SeekMode::Exact));
    ASSERT_TRUE(mine->lock());
    ui().expectYesNo(std::string(inventory::kNotASetQuestion), true);
    screens().expectForm<CompSkuAE>([](CompSkuAE& dialog) { dialog.exit(); });
    EXPECT_FALSE(inventory::addComponent(s, "SET1"));
    EXPECT_TRUE(screens().done());
    // Left without saving, the SKU stays a set with no component.
    EXPECT_EQ(setFlag("SET1"), ".T.");
    EXPECT_EQ(components("SET1"), Rows{});
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    ASSERT_TRUE(theirs->setOrder("sku"));
    ASSERT_TRUE(theirs->seek(Value("C1"), platform::SeekMode::Exact));
    // One attempt is enough, as the lock is expected to be still held and retrying would only
    // delay the test.
    EXPECT_FALSE(theirs->lock(platform::LockRetry{.attempts = 1}));
    ASSERT_TRUE(theirs->seek(Value("SET1"), platform::SeekMode::Exact));
    EXPECT_TRUE(theirs->lock(platform::LockRetry{.attempts = 1}));
    theirs->unlock();
    mine->unlock();
}

/// "Del" in the component area.
struct RemoveCase {
    const char* name;
    const char* set;
    const char* component;
    bool asked;
    bool answer;
    std::vector<std::string> messages;
    Rows rows;
    const char* flag;
};

// KIT2 starts with C1, and C2 is added before the loop. The cases then shrink it in order: No
// keeps both rows, the next removes C2 and keeps the flag, and the last removes C1 and clears it.
// The on-order warning comes even when the answer is No.
TEST_P(KitComponentsTest, DelWarnsForASetOnOrderAndClearsTheFlagWithTheLastComponent) {
    const std::string warning(inventory::kSetOnOrderWarning);
    const std::vector<RemoveCase> cases = {
        {"NoComponentsAtAll", "SET1", "", false, false,
         {std::string(inventory::kNoComponentsText)}, Rows{}, ".F."},
        {"AnsweredNo", "KIT2", "C1", true, false, {warning}, Rows{{"C1", "2"}, {"C2", "1"}},
         ".T."},
        {"OneOfTwo", "KIT2", "C2", true, true, {warning}, Rows{{"C1", "2"}}, ".T."},
        {"TheLastOne", "KIT2", "C1", true, true, {warning}, Rows{}, ".F."},
    };
    inEveryMode([&] {
        core::Session& s = session();
        openList({"KIT2", "SET1"});
        // SET1 carries the flag without a component, as "Set it now?" leaves it.
        ASSERT_EQ(inventory::writeSetFlag(s, "SET1", true), inventory::SetFlagResult::Written);
        // The quantity is left at the dialog's initial 1, which is the "1" expected for C2 below.
        CompSkuAE dialog(s, ComponentMode::Add, "KIT2");
        EXPECT_TRUE(dialog.setItem("C2"));
        dialog.leaveItem();
        ASSERT_TRUE(dialog.save());
        for (const RemoveCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            if (c.asked) {
                ui().expectYesNo(inventory::deleteComponentQuestion(c.component), c.answer);
            }
            highlight(c.set);
            EXPECT_TRUE(s.modules.run(s, "compskuae", {Value("DELETE"), Value(c.component)}));
            EXPECT_EQ(shownMessages(), c.messages);
            EXPECT_EQ(components(c.set), c.rows);
            EXPECT_EQ(setFlag(c.set), c.flag);
            // An unanswered expectation would mean that the delete question was never asked.
            EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        }
        // The list row keeps its flag until the list is built again.
        EXPECT_TRUE(inventory::listedMaster(s, "KIT2")->setsku);
        // The components' stock records stay.
        EXPECT_EQ(storedRows("skumast", "sku", Value("C1"), {"onhand"}), (Rows{{"5"}}));
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

// The lookup module is replaced by one that puts its answer into the memvar "itemvalue". The
// choice is resolved like typed text and shown in capitals, so "cup-a" becomes CUP-A and C1. An
// empty answer wipes the item, sku and description instead of keeping the previous choice.
TEST_P(KitComponentsTest, TheDialogTakesTheLookupsChoiceOrEmptiesTheItem) {
    core::Session& s = session();
    std::string answer = "cup-a";
    // `answer` is captured by reference, so changing it below changes what the next lookup
    // returns.
    s.modules.add("SKU_LOOKUP", [&](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    CompSkuAE dialog(s, ComponentMode::Add, "SET1");
    dialog.selectItem();
    EXPECT_EQ(dialog.item(), "CUP-A");
    EXPECT_EQ(dialog.sku(), "C1");
    EXPECT_EQ(dialog.description(), "Cup one");
    answer.clear();
    dialog.selectItem();
    EXPECT_EQ(dialog.item(), "");
    EXPECT_EQ(dialog.sku(), "");
    EXPECT_EQ(dialog.description(), "");
    dialog.exit();
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(components("SET1"), Rows{});
}

// Both sessions try to add C1 to S0 through S19 at the same time. For each set one save must win
// and the other must be refused, so the two results add up to 1. A sum of 2 would mean that the
// duplicate check and the insert can interleave.
TEST_P(KitComponentsTest, TwoSessionsAddingTheSameComponentsStoreEachOnce) {
    core::Session& first = session();
    core::Session& second = *openSession().session;
    constexpr int kSets = 20;
    std::vector<int> firstSaved(kSets);
    std::vector<int> secondSaved(kSets);
    // Each thread writes only to its own result vector, so the vectors need no lock.
    auto run = [&](core::Session& s, std::vector<int>& saved) {
        for (int i = 0; i < kSets; ++i) {
            CompSkuAE dialog(s, ComponentMode::Add, "S" + std::to_string(i));
            EXPECT_TRUE(dialog.setItem("CUP-A"));
            dialog.leaveItem();
            saved[static_cast<size_t>(i)] = dialog.save() ? 1 : 0;
        }
    };
    std::thread other([&] { run(second, secondSaved); });
    run(first, firstSaved);
    // The results of the second session may be read only after its thread has ended.
    other.join();
    for (int i = 0; i < kSets; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(components("S" + std::to_string(i)), (Rows{{"C1", "1"}}));
        EXPECT_EQ(firstSaved[static_cast<size_t>(i)] + secondSaved[static_cast<size_t>(i)], 1);
    }
}

// Bodies declared with TEST_P run only for the parameters that an instantiation supplies.
QUORVANE_INSTANTIATE_ENGINES(KitComponentsTest);

}  // namespace
}  // namespace quorvane::testing

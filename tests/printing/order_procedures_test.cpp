#include "printing/order_procedures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/warehouses.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/printing_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Table;
using platform::Value;

/// A line's flags as one letter: A available, B back-ordered for want of stock, H held
/// only so that its order ships complete.
char lineState(const Table& lines) {
    const bool backorderd = lines.get("backorderd").logical();
    const bool schold = lines.get("schold").logical();
    return schold ? (backorderd ? 'H' : '?') : (backorderd ? 'B' : 'A');
}

Value backorderdOf(char state) {
    return Value(state == 'B' || state == 'H');
}
Value scholdOf(char state) {
    return Value(state == 'H');
}

class OrderProceduresTest : public testing::DataSetScreenTest {
protected:
    /// The order screen's line table, open as `ItemTemp` in the session, with one line per
    /// letter of `states`.
    Table& itemTemp(core::Session& s, const std::string& states) {
        Table& lines = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("itemtemp"), "ItemTemp"));
        int64_t n = 0;
        for (char state : states) {
            platform::Record row(lines.schema());
            row.set("itemnum", Value(++n));
            row.set("ordernum", Value(int64_t{1000}));
            row.set("item", Value("L" + std::to_string(n)));
            row.set("backorderd", backorderdOf(state));
            row.set("schold", scholdOf(state));
            (void)lines.append(row);
        }
        return lines;
    }
    /// The lines' letters in record order; the table is left at its top.
    static std::string states(Table& lines) {
        const std::string order = lines.order();
        (void)lines.setOrder("");
        std::string text;
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            text += lineState(lines);
        }
        (void)lines.setOrder(order);
        lines.goTop();
        return text;
    }
    /// The `items` lines of an order as stored, read as an outside party.
    std::string storedStates(int64_t ordernum) {
        auto items = data().open(*m_registry.find("items"), "items_read");
        std::string text;
        for (items->goTop(); !items->eof(); items->skip()) {
            if (items->get("ordernum").integer() == ordernum) {
                text += lineState(*items);
            }
        }
        return text;
    }
    void addLines(int64_t ordernum, const std::string& states) {
        for (char state : states) {
            appendRow(data(), "items",
                      {{"itemnum", Value(++m_itemnum)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value("I" + std::to_string(m_itemnum))},
                       {"backorderd", backorderdOf(state)},
                       {"schold", scholdOf(state)}});
        }
    }
    void addItem(const std::string& item, const std::string& sku, const std::string& root,
                 bool deletedItem = false, bool deletedStock = false) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        if (deletedItem) {
            deleteLast("skus");
        }
        appendRow(data(), "skumast", {{"sku", Value(sku)}, {"sc_rootsku", Value(root)}});
        if (deletedStock) {
            deleteLast("skumast");
        }
    }
    void addLocation(const char* sku, const char* location, const char* building, int64_t onHand,
                     bool available, bool deleted = false) {
        appendRow(data(), "inventory",
                  {{"sku", Value(sku)},
                   {"warehs_loc", Value(location)},
                   {"building", Value(building)},
                   {"on_hand", Value(onHand)},
                   {"available", Value(available)}});
        if (deleted) {
            deleteLast("inventory");
        }
    }
    void deleteLast(const char* table) {
        auto rows = data().open(*m_registry.find(table), std::string(table) + "_delete");
        rows->goBottom();
        ASSERT_FALSE(rows->eof());
        rows->deleteRecord();
    }

    int64_t m_itemnum = 0;
};

// The ship-complete rule over the order screen's line table: each case run twice, from a
// table standing on its second row (its only one), ordered on the tag that the writes move
// rows in.
TEST_P(OrderProceduresTest, ShipCompleteHoldsAndReleasesTheLinesOfAnOrder) {
    struct Case {
        const char* name;
        bool shipComplete;
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"three lines, one short: the other two are held", true, "ABA", "HBH"},
        {"three lines, all short: nothing changes", true, "BBB", "BBB"},
        {"one short line: nothing held, it stays short", true, "B", "B"},
        {"one line held alone is released", true, "H", "A"},
        {"not ship complete: the held lines are released", false, "HBH", "ABA"},
        {"the only short line came in: every held line is released", true, "HAH", "AAA"},
        {"a held line counts as held, not as short", true, "HH", "AA"},
        {"a new short line beside held ones: the rest are held", true, "HBA", "HBH"},
        {"two short lines of four", true, "ABBA", "HBBH"},
        {"nothing short, nothing held", true, "AAA", "AAA"},
        {"not ship complete, nothing held", false, "ABA", "ABA"},
        {"no lines", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        Table& lines = itemTemp(s, c.before);
        ASSERT_TRUE(lines.setOrder("backorderd"));
        s.select("cust");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            lines.goTop();
            if (c.before.size() > 1) {
                lines.skip();
            }
            const Table::Position here = lines.position();
            ShipBundle(s, c.shipComplete);
            EXPECT_EQ(lines.order(), "backorderd");
            EXPECT_EQ(lines.recno(), here.recno);
            EXPECT_EQ(lines.eof(), here.eof);
            EXPECT_EQ(s.selected(), "cust");
            EXPECT_EQ(states(lines), c.after);
        }
        finish();
    }
}

// A table at its end or its beginning is left on its first row; one standing on a row keeps
// it, also when that row is written.
TEST_P(OrderProceduresTest, ShipCompleteLeavesTheLineTableWhereTheRuleSays) {
    struct Case {
        const char* name;
        int skips;  // from the top in natural order; -1 past the end, -2 before the beginning
        int64_t recno;
    };
    const std::vector<Case> cases = {
        {"at the end", -1, 1},
        {"before the beginning", -2, 1},
        {"on a row written", 2, 3},
        {"on a row left alone", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        Table& lines = itemTemp(s, "ABA");
        lines.goTop();
        if (c.skips == -1) {
            lines.goBottom();
            lines.skip();
            ASSERT_TRUE(lines.eof());
        } else if (c.skips == -2) {
            lines.skip(-1);
            ASSERT_TRUE(lines.bof());
        } else {
            lines.skip(c.skips);
        }
        ShipBundle(s, true, "itemtemp");
        EXPECT_FALSE(lines.eof());
        EXPECT_EQ(lines.recno(), c.recno);
        EXPECT_EQ(states(lines), "HBH");
        finish();
    }
}

// With an order number only that order's lines count and change, on the data set's own
// `items` (opened when it is not); the other orders' lines keep their flags.
TEST_P(OrderProceduresTest, ShipCompleteOnTheLiveLinesTouchesOneOrder) {
    addLines(100, "ABA");
    addLines(200, "HAH");
    addLines(300, "B");
    struct Case {
        const char* name;
        bool shipComplete;
        int64_t ordernum;
        std::string order100, order200, order300;
    };
    // Each case starts from what the cases before it left.
    const std::vector<Case> cases = {
        {"the short order is held whole", true, 100, "HBH", "HAH", "B"},
        {"again: nothing more", true, 100, "HBH", "HAH", "B"},
        {"an order whose short line came in is released", true, 200, "HBH", "AAA", "B"},
        // Counted alone order 300 has one line; counted with the others it would hold them.
        {"one line of its own order", true, 300, "HBH", "AAA", "B"},
        {"ship complete cleared", false, 100, "ABA", "AAA", "B"},
        {"an order without lines", true, 400, "ABA", "AAA", "B"},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipBundle(s, c.shipComplete, "items", c.ordernum);
        EXPECT_EQ(storedStates(100), c.order100);
        EXPECT_EQ(storedStates(200), c.order200);
        EXPECT_EQ(storedStates(300), c.order300);
    }
    // Without a number every line of the table counts as one order's.
    ShipBundle(s, true, "items");
    EXPECT_EQ(storedStates(100) + storedStates(200) + storedStates(300), "HBHHHHB");
    ShipBundle(s, true, "nosuchtable");
    finish();
}

// A line another workstation holds locked stops the run with nothing written, so an order
// is never left half held; once the lock is gone the run goes through.
TEST_P(OrderProceduresTest, ShipCompleteOnALockedLineWritesNothing) {
    addLines(100, "AABA");
    core::Session& other = begin();
    Table* held = core::openedTable(other, "items", other.dataSet.datadir);
    ASSERT_NE(held, nullptr);
    held->goBottom();
    ASSERT_TRUE(held->lock(platform::LockRetry{1}));
    core::Session& s = begin();
    try {
        ShipBundle(s, true, "items", 100);
        ADD_FAILURE() << "the locked line was written";
    } catch (const platform::StoreError& error) {
        EXPECT_EQ(error.code(), platform::StoreErrorCode::RecordLocked);
    }
    EXPECT_EQ(storedStates(100), "AABA");
    held->unlock();
    ShipBundle(s, true, "items", 100);
    EXPECT_EQ(storedStates(100), "HHBH");
    finish();
}

// The user's letter case of `logins.case4save`, trimmed and in capitals; a user without a
// `logins` row keeps the text as entered.
TEST_P(OrderProceduresTest, ChangeCasePutsTextInTheUsersCase) {
    struct Case {
        const char* login;
        const char* case4save;
        const char* text;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"PR1", "PROPER", "mcDONALD", "Mcdonald"},
        {"PR1", "PROPER", "  ann  SMITH-jones 3rd ave", "  Ann  Smith-jones 3rd Ave"},
        {"PR2", " proper ", "o'NEIL", "O'neil"},
        {"UP1", "UPPER", "McDonald's", "MCDONALD'S"},
        {"LO1", "LOWER", "McDonald", "mcdonald"},
        {"EN1", "ENTERED", "mcDONALD", "mcDONALD"},
        {"OT1", "TITLE", "mcDONALD", "mcDONALD"},
        {"OT2", "", "mcDONALD", "mcDONALD"},
        {"NONE", nullptr, "mcDONALD", "mcDONALD"},
    };
    for (const Case& c : cases) {
        if (c.case4save != nullptr) {
            appendRow(store().installation(), "logins",
                      {{"sales_id", Value(c.login)}, {"case4save", Value(c.case4save)}});
        }
    }
    core::Session& s = begin();
    for (const Case& c : cases) {
        s.login.lastid = c.login;
        EXPECT_EQ(Change_Case(s, c.text), c.result) << c.login << " " << c.text;
    }
    finish();
}

// The size/colour root of an item, from live rows only, matched on the whole item.
TEST_P(OrderProceduresTest, TheCatalogItemOfAVariantIsItsLiveRoot) {
    addItem("PLAIN", "PLAIN", "");
    addItem("RED-S", "RED-S", "SHIRT");
    // The item's first stock record with a root is deleted: the next one gives the root.
    addItem("TWO", "TWO-A", "GONE", false, true);
    addItem("TWO", "TWO-B", "KEPT");
    // The item's only row with a root is deleted: the item is its own.
    addItem("OLD", "OLD-A", "OLDROOT", true, false);
    addItem("DEAD", "DEAD", "DEADROOT", false, true);
    core::Session& s = begin();
    struct Case {
        const char* item;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"PLAIN   ", "PLAIN"}, {"  RED-S ", "SHIRT"},
        {"RED", "RED"},        {"TWO", "KEPT"},
        {"OLD", "OLD"},        {"DEAD", "DEAD"},
        {"GHOST  ", "GHOST"},  {"   ", ""},
        {"RED-SS", "RED-SS"},  {"A-VERY-LONG-ITEM-NUMBER", "A-VERY-LONG-ITEM-NUMBER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find_SC_Item_to_Update(s, c.item), c.result) << c.item;
    }
    finish();
}

// One item's stock by location: the messages, the work table `temp_inventory` the screen
// reads (live rows of the item's SKU only, with `c_avail`), gone afterwards.
TEST_P(OrderProceduresTest, TheStockOfAnItemIsGatheredForTheInventoryScreen) {
    addItem("MUG", "MUG-1", "");
    addItem("PEN", "PEN-1", "");
    addLocation("MUG-1", "A1", "MAIN", 4, true);
    addLocation("MUG-1", "Z9", "OLD", 1, false, true);
    addLocation("MUG-1", "B2", "EAST", 2, false);
    addLocation("MUG-10", "C3", "MAIN", 9, true);
    addLocation("PEN-1", "D4", "MAIN", 1, true, true);
    struct Case {
        const char* name;
        std::optional<std::string> item;
        std::string message;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"no item",
         std::nullopt,
         "ITEM parameter must be passed to the CALL_INVENTORY_FORM procedure.",
         {}},
        {"an empty item",
         "",
         "Empty ITEM parameter was passed to the CALL_INVENTORY_FORM procedure.",
         {}},
        {"an item not in skus",
         " MUGS  ",
         "Unable to locate MUGS in the SKUS table.  The table may need to be reindexed.",
         {}},
        {"only a deleted location row",
         "PEN",
         "No records were found in the INVENTORY table for ITEM:  PEN  SKU:  PEN-1",
         {}},
        {"the live rows of exactly its SKU",
         "MUG  ",
         "",
         {"A1|MAIN|4|     Yes", "B2|EAST|2|     No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        std::vector<std::string> listed;
        if (c.message.empty()) {
            screens().expectForm<inventory::InventoryScreen>(
                [&](inventory::InventoryScreen& screen) {
                    Table* work = s.area("temp_inventory");
                    ASSERT_NE(work, nullptr);
                    for (work->goTop(); !work->eof(); work->skip()) {
                        // The store keeps text without its trailing blanks: "     No ".
                        std::string avail = work->get("c_avail").text();
                        avail.resize(8, ' ');
                        listed.push_back(platform::rtrim(work->get("warehs_loc").text()) + "|" +
                                         platform::rtrim(work->get("building").text()) + "|" +
                                         std::to_string(work->get("on_hand").integer()) + "|" +
                                         platform::rtrim(avail));
                        EXPECT_EQ(avail.size(), 8u);
                    }
                    // The wait text went before the screen came up.
                    EXPECT_FALSE(ui().currentWait().has_value());
                    screen.exit();
                });
        }
        if (c.item) {
            Call_Inventory_Form(s, *c.item);
        } else {
            Call_Inventory_Form(s, std::vector<Value>{});
        }
        EXPECT_EQ(messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message});
        EXPECT_EQ(listed, c.rows);
        EXPECT_EQ(s.area("temp_inventory"), nullptr);
        const auto& shown = ui().shown();
        const bool gathered = std::any_of(shown.begin(), shown.end(), [](const auto& e) {
            return e.kind == platform::ShownKind::Wait && e.text == " Gathering inventory... ";
        });
        EXPECT_EQ(gathered, c.item.has_value() && !platform::alltrim(*c.item).empty());
        finish();
    }
}

// The toolkit opener, run by name as the start-up runs it: the toolkit is never on.
TEST_P(OrderProceduresTest, TheDictionaryToolkitStaysOff) {
    const std::filesystem::path folder = m_config.home / "meta";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dvp.dbc") << "x";
    const std::string dir = folder.string() + "/";
    struct Case {
        const char* name;
        std::string folder;
        std::string database;
        bool before;
        bool after;
    };
    const std::vector<Case> cases = {
        {"the database is there: no manager object, so off", dir, "dvp.dbc", true, false},
        {"the database is there, off before", dir, "dvp.dbc", false, false},
        {"no such database: the flag is kept", dir, "other.dbc", true, true},
        {"no database name: the flag is kept", dir, "", true, true},
        {"no such folder: the flag is kept", dir + "none/", "dvp.dbc", true, true},
    };
    core::Session& s = begin();
    registerPrintingModules(s.modules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.dataSet.gl_dictkit = c.before;
        EXPECT_TRUE(s.modules.run(s, "g_Open_DictKit_DBC", {Value(c.folder), Value(c.database)}));
        EXPECT_EQ(s.dataSet.gl_dictkit, c.after);
    }
    EXPECT_TRUE(ui().shown().empty());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OrderProceduresTest);

}  // namespace
}  // namespace quorvane::printing

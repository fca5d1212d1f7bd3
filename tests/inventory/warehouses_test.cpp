/*
 * Checks the warehouse and location name lists, the stock rows kept by location, and the inventory
 * screens, through their form objects rather than widgets. A typical test empties and fills its
 * tables, begins a session, works a form directly or inside an expected-form callback, then
 * compares the messages with the rows read back from the tables, and finishes the session. Rows
 * outlive a session, so tables are emptied before each case that depends on their content. Stored
 * rows are compared in natural order while the forms list them sorted, and many cases depend on
 * that difference.
 */
#include "inventory/warehouses.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/scripted_ui.h"
#include "support/child_processes.h"
#include "inventory/inventory_screen_fixture.h"
#include "support/installation_fixture.h"

namespace quorvane::inventory {
namespace {

using platform::MessageKind;
using platform::Value;

/// A stored location row: number, SKU, location, warehouse, units, available.
struct Row {
    // Chosen by the test and written as it stands; it does not come from the numbering that a
    // saved form uses.
    int64_t id;
    std::string sku;
    std::string loc;
    std::string building;
    int64_t units;
    bool available;
};

class WarehousesTest : public testing::InventoryScreenTest {
protected:
    // Writes past the forms, so it can store names a form would refuse, such as a blank one.
    void addNames(const char* table, const char* field, const std::vector<std::string>& names) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_add");
        for (const std::string& name : names) {
            platform::Record row(t->schema());
            row.set(field, Value(name));
            (void)t->append(row);
        }
    }
    // Reads the table itself rather than a form's list. No order is set, so names come back in
    // natural order, and trailing padding is cut before comparing.
    std::vector<std::string> names(const char* table, const char* field) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::rtrim(t->get(field).text()));
        }
        return out;
    }

    // Stores the rows with the given numbers and without the check for a taken pair, so a test can
    // set up the exact starting state it needs.
    void addRows(const std::vector<Row>& rows) {
        auto t = data().open(*m_registry.find("inventory"), "inventory_add");
        for (const Row& r : rows) {
            platform::Record row(t->schema());
            row.set("inv_id", Value(r.id));
            row.set("sku", Value(r.sku));
            row.set("warehs_loc", Value(r.loc));
            row.set("building", Value(r.building));
            row.set("on_hand", Value(r.units));
            row.set("available", Value(r.available));
            (void)t->append(row);
        }
    }
    /// The stored rows as "sku|location|warehouse|units|Y/N", natural order (numbers left out
    /// where `withId` is false).
    std::vector<std::string> rows(bool withId = false) {
        auto t = data().open(*m_registry.find("inventory"), "inventory_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            // With the number a line reads "1:TS100|A1|MAIN|5|Y". The two-process test splits it
            // again at the first colon.
            std::string line = withId ? std::to_string(t->get("inv_id").integer()) + ":" : "";
            line += platform::rtrim(t->get("sku").text()) + "|" +
                    platform::rtrim(t->get("warehs_loc").text()) + "|" +
                    platform::rtrim(t->get("building").text()) + "|" +
                    std::to_string(t->get("on_hand").integer()) + "|" +
                    (t->get("available").logical() ? "Y" : "N");
            out.push_back(line);
        }
        return out;
    }

};

// --- the name lists -----------------------------------------------------------------------

TEST_P(WarehousesTest, NamesAreAddedOnceAndRenamedWithoutATest) {
    // One attempt to add or rename a name, run on either list. A refusal must show its message,
    // keep the form open and leave the table as it was.
    struct Case {
        const char* name;
        NameList list;
        std::vector<std::string> stored;
        NameMode mode;
        // Counts in name order, not stored order: with WEST, EAST on file, row 1 is WEST. Not used
        // when adding.
        size_t row;  // the entry edited (name order)
        std::string typed;
        bool saved;
        std::vector<std::string> messages;
        std::vector<std::string> expected;  // natural order
    };
    const std::string nameExists(kNameExistsText);
    const std::string locExists(kLocationExistsText);
    // Adding checks for a name on file, renaming does not. A1 is accepted beside A10, which a
    // comparison by prefix would refuse. Renaming WEST to "east" gives EAST twice, and the row
    // keeps its place. With Z9, A1 on file, row 0 in name order is A1, so A2 must appear second
    // and Z9 stay untouched; an index taken in stored order would have changed Z9.
    const std::vector<Case> cases = {
        {"a new warehouse, upper case",
         NameList::Warehouses,
         {"MAIN"},
         NameMode::Add,
         0,
         "east",
         true,
         {},
         {"MAIN", "EAST"}},
        {"a warehouse on file is refused",
         NameList::Warehouses,
         {"MAIN"},
         NameMode::Add,
         0,
         "main",
         false,
         {nameExists},
         {"MAIN"}},
        {"a location on file is refused",
         NameList::Locations,
         {"A1", "B2"},
         NameMode::Add,
         0,
         "b2",
         false,
         {locExists},
         {"A1", "B2"}},
        {"a name on file compared whole",
         NameList::Locations,
         {"A10"},
         NameMode::Add,
         0,
         "A1",
         true,
         {},
         {"A10", "A1"}},
        {"renaming to another's name gives two rows",
         NameList::Warehouses,
         {"WEST", "EAST"},
         NameMode::Edit,
         1,
         "east",
         true,
         {},
         {"EAST", "EAST"}},
        {"renaming a location writes its own row",
         NameList::Locations,
         {"Z9", "A1"},
         NameMode::Edit,
         0,
         "a2",
         true,
         {},
         {"Z9", "A2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* table = c.list == NameList::Warehouses ? "warehouses" : "warehouse_locations";
        const char* field = c.list == NameList::Warehouses ? "wareh_name" : "warehs_loc";
        emptyTable(table);
        addNames(table, field, c.stored);
        core::Session& s = begin();
        WarehouseInfo info(s);
        if (c.mode == NameMode::Edit) {
            // Has to come before the edit below, which works on the selected entry and takes no
            // row of its own.
            info.select(c.list, c.row);
        }
        // The editor is reachable only inside the callback, so its results are copied out here and
        // compared once the call has returned.
        std::string shownName;
        bool shownSaved = false;
        bool shownClosed = false;
        std::vector<std::string> shownMessages;
        const auto step = [&](NameAddEdit& editor) {
            EXPECT_EQ(editor.name(),
                      c.mode == NameMode::Edit ? info.names(c.list)[c.row].name : "");
            // Even a name already on file is accepted as typed; the duplicate is refused by the
            // save.
            EXPECT_TRUE(editor.setName(c.typed));
            shownSaved = editor.save();
            shownClosed = editor.closed();
            shownMessages = messages();
            shownName = editor.name();
        };
        // The expectation is made for one form class, so each list needs its own; both forms are
        // then passed to the same step. It must be set before add or edit opens the form.
        if (c.list == NameList::Warehouses) {
            screens().expectForm<WarehouseAddEdit>([&](WarehouseAddEdit& e) { step(e); });
        } else {
            screens().expectForm<WarehouseLocationsAddEdit>(
                [&](WarehouseLocationsAddEdit& e) { step(e); });
        }
        if (c.mode == NameMode::Add) {
            info.add(c.list);
        } else {
            info.edit(c.list);
        }
        EXPECT_EQ(shownSaved, c.saved);
        EXPECT_EQ(shownClosed, c.saved) << "a refusal keeps the screen open";
        EXPECT_EQ(shownMessages, c.messages);
        // Looks at the table, so a save that reported success without storing the name would fail
        // here.
        EXPECT_EQ(names(table, field), c.expected);
        // The list is read again, in name order.
        std::vector<std::string> shown;
        for (const NameEntry& e : info.names(c.list)) {
            shown.push_back(e.name);
        }
        // The expected names are in natural order, so a copy is sorted to match the list on the
        // form.
        std::vector<std::string> sorted = c.expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shown, sorted);
        finish();
    }
}

// The row under edit disappears between opening the form and saving it. The save must notice this
// instead of reporting success or adding the name as a new row.
TEST_P(WarehousesTest, ANameRemovedElsewhereWhileOpenIsNeitherStoredNorReportedSaved) {
    emptyTable("warehouses");
    addNames("warehouses", "wareh_name", {"MAIN", "EAST"});
    core::Session& s = begin();
    WarehouseInfo info(s);
    info.select(NameList::Warehouses, 1);  // MAIN, second in name order
    screens().expectForm<WarehouseAddEdit>([&](WarehouseAddEdit& editor) {
        EXPECT_EQ(editor.name(), "MAIN");
        // A second handle on the same table plays the other user. It deletes MAIN after the editor
        // has taken the name, which leaves the editor holding a row that is gone.
        auto other = data().open(*m_registry.find("warehouses"), "warehouses_other");
        for (other->goTop(); !other->eof(); other->skip()) {
            if (platform::rtrim(other->get("wareh_name").text()) == "MAIN") {
                other->deleteRecord();
                break;
            }
        }
        EXPECT_TRUE(editor.setName("north"));
        EXPECT_FALSE(editor.save());
        EXPECT_FALSE(editor.closed());
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kUnableToEditText)});
        // The refused save left the form open, so it is closed explicitly before the callback
        // ends.
        editor.close();
    });
    info.edit(NameList::Warehouses);
    // Neither MAIN nor NORTH may be there: the deletion stands and the rename did not turn into an
    // add.
    EXPECT_EQ(names("warehouses", "wareh_name"), std::vector<std::string>{"EAST"});
    finish();
}

// Runs edit and delete with no selection made, so they act on entry 0 in name order. Refusals come
// before the question: the cases that expect a message queue no answer.
TEST_P(WarehousesTest, EditAndDeleteOfAnEmptyEntryAreRefusedAndDeleteAsks) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        bool edit;    // else delete
        bool answer;  // Yes to the question
        std::vector<std::string> messages;
        std::vector<std::string> expected;
    };
    // A row with a blank name counts as no entry: deleting it is refused with the same message as
    // on an empty list, and the row stays. With MAIN, EAST stored, entry 0 is EAST, so answering
    // Yes leaves MAIN.
    const std::vector<Case> cases = {
        {"edit on an empty list", {}, true, false, {std::string(kUnableToEditText)}, {}},
        {"delete on an empty list", {}, false, false, {std::string(kUnableToDeleteText)}, {}},
        {"delete of a blank name", {""}, false, false, {std::string(kUnableToDeleteText)}, {""}},
        {"delete answered No", {"MAIN", "EAST"}, false, false, {}, {"MAIN", "EAST"}},
        {"delete answered Yes", {"MAIN", "EAST"}, false, true, {}, {"MAIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("warehouses");
        addNames("warehouses", "wareh_name", c.stored);
        core::Session& s = begin();
        WarehouseInfo info(s);
        // The question names the entry, which also checks that EAST is the one selected although
        // it was stored second. The answer must be queued before the delete asks for it.
        if (!c.edit && c.messages.empty()) {
            ui().expectYesNo("Delete EAST?", c.answer);
        }
        if (c.edit) {
            info.edit(NameList::Warehouses);
        } else {
            info.remove(NameList::Warehouses);
        }
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(names("warehouses", "wareh_name"), c.expected);
        // Holds after every case, including the empty list and the deletion of the selected entry.
        EXPECT_EQ(info.selected(NameList::Warehouses), 0u);
        finish();
    }
}

// --- the location rows ----------------------------------------------------------------------

TEST_P(WarehousesTest, SavingARowWritesTheRowOpenedAndRefusesATakenPair) {
    // One save of a location row. Location and warehouse together must be unique within a SKU; an
    // edit is checked against the other rows but not against its own.
    struct Case {
        const char* name;
        NameMode mode;
        // Rows on file start at 1, so the 0 used when adding matches none of them.
        int64_t opened;  // the inv_id of the row edited
        // Deletes the row after the editor has opened on it and before the save.
        bool goneBeforeSave;
        std::string loc;
        std::string building;
        int64_t units;
        bool available;
        bool saved;
        std::vector<std::string> messages;
        std::vector<std::string> expected;
    };
    // Two rows of the SKU under test and one of another SKU, whose pair must not block the first
    // SKU.
    const std::vector<Row> start = {
        {1, "TS100", "A1", "MAIN", 5, true},
        {2, "TS100", "B2", "MAIN", 7, false},
        {3, "OTHER", "C3", "EAST", 9, true},
    };
    const std::string a1 = "TS100|A1|MAIN|5|Y";
    const std::string b2 = "TS100|B2|MAIN|7|N";
    const std::string c3 = "OTHER|C3|EAST|9|Y";
    const std::string taken(kLocationOnFileText);
    // C3|EAST is free for TS100 because the row holding it belongs to OTHER. "a1" and "main"
    // collide with A1|MAIN, so case does not make a pair different. Row 2 may be saved with its
    // own pair B2|MAIN unchanged, but moving it to A1|MAIN is refused, and its 99 units must not
    // reach either row.
    const std::vector<Case> cases = {
        {"a new pair is added",
         NameMode::Add,
         0,
         false,
         "C3",
         "EAST",
         4,
         true,
         true,
         {},
         {a1, b2, c3, "TS100|C3|EAST|4|Y"}},
        {"blank location and warehouse are a pair too",
         NameMode::Add,
         0,
         false,
         "",
         "",
         0,
         false,
         true,
         {},
         {a1, b2, c3, "TS100|||0|N"}},
        {"a pair the SKU has is refused",
         NameMode::Add,
         0,
         false,
         "A1",
         "MAIN",
         3,
         false,
         false,
         {taken},
         {a1, b2, c3}},
        {"a pair compared in upper case",
         NameMode::Add,
         0,
         false,
         "a1",
         "main",
         3,
         false,
         false,
         {taken},
         {a1, b2, c3}},
        {"an edit writes its own row",
         NameMode::Edit,
         2,
         false,
         "B2",
         "MAIN",
         8,
         true,
         true,
         {},
         {a1, "TS100|B2|MAIN|8|Y", c3}},
        {"an edit may move its row to a free pair",
         NameMode::Edit,
         2,
         false,
         "D4",
         "EAST",
         7,
         false,
         true,
         {},
         {a1, "TS100|D4|EAST|7|N", c3}},
        {"an edit to another row's pair is refused, both rows kept",
         NameMode::Edit,
         2,
         false,
         "A1",
         "MAIN",
         99,
         false,
         false,
         {taken},
         {a1, b2, c3}},
        {"an edit of a row deleted meanwhile",
         NameMode::Edit,
         2,
         true,
         "B2",
         "MAIN",
         1,
         false,
         false,
         {std::string(kLocationNotFoundText)},
         {a1, c3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("inventory");
        addRows(start);
        core::Session& s = begin();
        // Stays at its defaults when adding, since the loop below then finds no match. For an edit
        // it holds the row as it was read before any change.
        InventoryRow opened;
        for (const InventoryRow& r : inventoryRows(s, "TS100")) {
            if (r.invId == c.opened) {
                opened = r;
            }
        }
        InventoryAddEdit editor(s, "TS100", c.mode, opened);
        EXPECT_EQ(editor.title(), "Inventory for:  TS100");
        if (c.mode == NameMode::Add) {
            EXPECT_EQ(editor.row().location, "");
            EXPECT_EQ(editor.row().onHand, 0);
            EXPECT_FALSE(editor.row().available);
        }
        // The setters do not check the pair, so a taken one is refused by the save and not while
        // the fields are being filled.
        editor.setLocation(c.loc);
        editor.setBuilding(c.building);
        EXPECT_TRUE(editor.setOnHand(c.units));
        editor.setAvailable(c.available);
        // By now the editor has its copy of the row, so only the save can find out that the row is
        // gone.
        if (c.goneBeforeSave) {
            auto t = data().open(*m_registry.find("inventory"), "inventory_gone");
            // The seek looks up a value in the current order, so the order on the row number has
            // to be set first.
            ASSERT_TRUE(t->setOrder("inv_id"));
            ASSERT_TRUE(t->seek(Value(c.opened), platform::SeekMode::Exact));
            t->deleteRecord();
        }
        EXPECT_EQ(editor.save(), c.saved);
        EXPECT_EQ(editor.closed(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        // Natural order also shows that an edited row was changed in place: row 2 stays between
        // rows 1 and 3, while an added row comes last.
        EXPECT_EQ(rows(), c.expected);
        // The starting rows were stored with numbers 1 to 3 without using the numbering, so the
        // new number must take account of the rows on file and be above 3.
        if (c.saved && c.mode == NameMode::Add) {
            EXPECT_GT(editor.row().invId, 3) << "numbered past the rows on file";
        }
        finish();
    }
}

// While another handle holds the row's lock, both save and delete must give up with the in-use
// message and change nothing. After the release the same editor can save.
TEST_P(WarehousesTest, ARowLockedElsewhereIsNeitherWrittenNorDeleted) {
    emptyTable("inventory");
    addRows({{1, "TS100", "A1", "MAIN", 5, true}});
    // Kept at test scope so that the lock lasts through both attempts, until it is released
    // explicitly below.
    auto theirs = data().open(*m_registry.find("inventory"), "inventory_theirs");
    theirs->goTop();
    ASSERT_TRUE(theirs->lock());
    core::Session& s = begin();
    const std::vector<InventoryRow> opened = inventoryRows(s, "TS100");
    ASSERT_EQ(opened.size(), 1u);
    InventoryAddEdit editor(s, "TS100", NameMode::Edit, opened[0]);
    ASSERT_TRUE(editor.setOnHand(6));
    EXPECT_FALSE(editor.save());
    EXPECT_FALSE(editor.closed());
    InventoryList list(s, "TS100");
    list.remove();
    // The refused delete must not drop the row from the list on the form either.
    EXPECT_EQ(list.rows().size(), 1u);
    const std::string inUse(kWarehouseRowInUseText);
    // One message comes from the save and one from the delete.
    EXPECT_EQ(messages(), (std::vector<std::string>{inUse, inUse}));
    EXPECT_EQ(rows(), std::vector<std::string>{"TS100|A1|MAIN|5|Y"});
    theirs->unlock();
    // The refusal kept the form open with its 6 units, so saving again needs no new input.
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(rows(), std::vector<std::string>{"TS100|A1|MAIN|6|Y"});
    finish();
}

// Accepts units from 0 to 9,999,999,999. A value outside that range is refused at once and the
// previous one is kept.
TEST_P(WarehousesTest, UnitsOutsideTenDigitsAreRefusedAsTyped) {
    core::Session& s = begin();
    InventoryAddEdit editor(s, "TS100", NameMode::Add);
    struct Case {
        int64_t units;
        bool taken;
        int64_t kept;
    };
    // The cases share one editor, so their order matters: after 9,999,999,999 is taken, the two
    // refused values must leave it in place, and the final 0 shows that the lower bound itself is
    // allowed.
    for (const Case& c : std::vector<Case>{{9'999'999'999, true, 9'999'999'999},
                                           {10'000'000'000, false, 9'999'999'999},
                                           {-1, false, 9'999'999'999},
                                           {0, true, 0}}) {
        EXPECT_EQ(editor.setOnHand(c.units), c.taken) << c.units;
        EXPECT_EQ(editor.row().onHand, c.kept);
    }
    finish();
}

// A row is stored only if it can get a number. When the numbering row is held elsewhere, the save
// fails, the form stays open and no row is left behind without a number.
TEST_P(WarehousesTest, NoRowNumberSavesNothing) {
    emptyTable("inventory");
    core::Session& s = begin();
    // The first number creates the numbering row; then another workstation holds it.
    {
        InventoryAddEdit first(s, "TS100", NameMode::Add);
        first.setLocation("A1");
        ASSERT_TRUE(first.save());
    }
    // The numbering table is reached through a database object of its own, whose connection stands
    // in for the other workstation.
    platform::Database& theirs = store().recnos("maindata");
    {
        platform::Transaction tx(theirs.connection());
        // Setting the column to itself leaves the last number unchanged but makes this a write,
        // which holds the numbering row until the transaction ends. The attempt to save has to
        // happen inside this block.
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        InventoryAddEdit editor(s, "TS100", NameMode::Add);
        editor.setLocation("B2");
        EXPECT_FALSE(editor.save());
        EXPECT_FALSE(editor.closed());
    }
    // Read after the block, when the transaction is over; the first row is still the only one.
    EXPECT_EQ(rows(), std::vector<std::string>{"TS100|A1||0|N"});
    const std::vector<std::string> shown = messages();
    ASSERT_FALSE(shown.empty());
    // Checks the last message only, so others may be shown before it.
    EXPECT_EQ(shown.back(), std::string(kNoInventoryIdText));
}

// Covers selection by SKU, sorting, editing by position and deleting without a question.
TEST_P(WarehousesTest, TheListShowsOneSkusRowsAndDeletesAtOnce) {
    emptyTable("inventory");
    // TS10 is the beginning of TS100, so a match by prefix would mix up the two SKUs. The TS100
    // rows are stored out of order, and two share location A1, so the warehouse has to decide
    // between them.
    addRows({{1, "TS100", "B2", "MAIN", 7, false},
             {2, "TS10", "A1", "MAIN", 1, true},
             {3, "TS100", "A1", "WEST", 5, true},
             {4, "TS100", "A1", "EAST", 2, false}});
    core::Session& s = begin();
    InventoryList list(s, "TS100");
    EXPECT_EQ(list.title(), "Inventory Maintenance for: TS100");
    // Reads the list afresh on each call, so the same lambda serves before and after the edit.
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const InventoryRow& r : list.rows()) {
            out.push_back(r.location + "|" + r.building + "|" + std::to_string(r.onHand) + "|" +
                          InventoryList::availableText(r.available));
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"A1|EAST|2|No", "A1|WEST|5|Yes", "B2|MAIN|7|No"}));
    // A double-click opens the row; a refused pair leaves the list on this SKU's rows.
    screens().expectForm<InventoryAddEdit>([&](InventoryAddEdit& e) {
        // Entry 1 of the sorted list is A1|WEST, stored as number 3. Changing its warehouse to
        // EAST makes it collide with number 4.
        EXPECT_EQ(e.mode(), NameMode::Edit);
        EXPECT_EQ(e.row().invId, 3);
        e.setBuilding("EAST");
        EXPECT_FALSE(e.save());
        // The form has an unsaved change, so cancelling asks first; the answer must be queued
        // before the cancel.
        ui().expectYesNo("Cancel Changes?", true);
        e.cancel();
    });
    list.edit(1);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kLocationOnFileText)});
    EXPECT_EQ(shown().size(), 3u);
    // The counter only repeats the step. The remaining rows move up after each delete, so entry 0
    // is selected anew each time, and three rounds empty the list. No answer is queued because no
    // question is expected.
    for (size_t i = 0; i < 3; ++i) {
        list.select(0);
        list.remove();
    }
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(rows(), std::vector<std::string>{"TS10|A1|MAIN|1|Y"});
    finish();
}

// The total is worked out from the three figures of the SKU record: 10 + 4 + 3 = 17. It is neither
// read from the stored total nor summed from the location rows.
TEST_P(WarehousesTest, TheInventoryScreenAddsTheThreeStoredFigures) {
    struct Case {
        const char* name;
        int64_t onhand, invavail, offsite;
        int64_t total;
    };
    const std::vector<Case> cases = {
        {"10 on hand, 4 available, 3 off site", 10, 4, 3, 17},
        {"nothing stored", 0, 0, 0, 0},
    };
    emptyTable("inventory");
    // These rows hold 4 + 3 = 7 units. They must appear on the screen without being counted in the
    // total, which the second case shows by expecting 0.
    addRows({{1, "TS100", "A1", "MAIN", 4, true}, {2, "TS100", "B2", "EAST", 3, false}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("skumast");
        {
            auto t = data().open(*m_registry.find("skumast"), "skumast_add");
            platform::Record row(t->schema());
            row.set("sku", Value("TS100"));
            row.set("onhand", Value(c.onhand));
            row.set("invavail", Value(c.invavail));
            row.set("offsite", Value(c.offsite));
            // A stored total that fits neither case, so a screen that displayed it would fail.
            row.set("invtotal", Value(int64_t{999}));
            (void)t->append(row);
        }
        core::Session& s = begin();
        // The expectation must be in place before the module runs, since the screen opens and is
        // left within that run.
        screens().expectForm<InventoryScreen>([&](InventoryScreen& screen) {
            EXPECT_EQ(screen.item(), "TS");
            EXPECT_EQ(screen.sku(), "TS100");
            EXPECT_EQ(screen.rows().size(), 2u);
            EXPECT_EQ(screen.onhand(), c.onhand);
            EXPECT_EQ(screen.invavail(), c.invavail);
            EXPECT_EQ(screen.offsite(), c.offsite);
            EXPECT_EQ(screen.total(), c.total);
            screen.exit();
        });
        EXPECT_TRUE(s.modules.run(s, "inventory", {Value("TS"), Value("TS100")}));
        finish();
    }
}

// The stock by location of an item: the messages of a call that shows nothing, and for an
// item with location rows the work table `temp_inventory` under the screen, closed after.
TEST_P(WarehousesTest, CallInventoryFormShowsTheItemsRowsOrSaysWhyNot) {
    // A case has either a message, when no screen opens, or the work table's rows, when one does.
    struct Case {
        const char* name;
        std::vector<Value> arguments;
        std::string message;            // empty: the screen opens
        std::vector<std::string> rows;  // temp_inventory: location|warehouse|units|c_avail
    };
    // A number counts as an empty item. The blank after ZZ9 is gone from the message. TS1 leads to
    // SKU TS100, whose rows come out sorted by location although B2 was stored first.
    const std::vector<Case> cases = {
        {"no argument",
         {},
         "ITEM parameter must be passed to the CALL_INVENTORY_FORM procedure.",
         {}},
        {"an empty item",
         {Value("   ")},
         "Empty ITEM parameter was passed to the CALL_INVENTORY_FORM procedure.",
         {}},
        {"a number is no item",
         {Value(int64_t{5})},
         "Empty ITEM parameter was passed to the CALL_INVENTORY_FORM procedure.",
         {}},
        {"an item not in skus",
         {Value("ZZ9 ")},
         "Unable to locate ZZ9 in the SKUS table.  The table may need to be reindexed.",
         {}},
        {"a SKU without location rows",
         {Value("TS2")},
         "No records were found in the INVENTORY table for ITEM:  TS2  SKU:  TS200",
         {}},
        {"a catalog item of a SKU with rows",
         {Value("TS1")},
         "",
         // The store keeps text without its trailing blanks.
         {"A1|MAIN|4|     Yes", "B2|EAST|3|     No"}},
    };
    emptyTable("inventory");
    // TS1000 begins with TS100, so its row would slip into the result if the SKU were matched by
    // prefix.
    addRows({{1, "TS100", "B2", "EAST", 3, false},
             {2, "TS100", "A1", "MAIN", 4, true},
             {3, "TS1000", "C3", "MAIN", 9, true}});
    emptyTable("skus");
    {
        auto t = data().open(*m_registry.find("skus"), "skus_add");
        for (const auto& [item, sku] : std::vector<std::pair<const char*, const char*>>{
                 {"TS1", "TS100"}, {"TS2", "TS200"}, {"TS100", "TS100"}}) {
            platform::Record row(t->schema());
            row.set("item", Value(item));
            row.set("sku", Value(sku));
            (void)t->append(row);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        // Filled inside the screen's callback, because the work table is gone once the call
        // returns. It stays empty for the cases that show a message.
        std::vector<std::string> listed;
        if (c.message.empty()) {
            screens().expectForm<InventoryScreen>([&](InventoryScreen& screen) {
                EXPECT_EQ(screen.item(), "TS1");
                EXPECT_EQ(screen.sku(), "TS100");
                EXPECT_EQ(screen.rows().size(), 2u);
                platform::Table* work = s.area("temp_inventory");
                EXPECT_NE(work, nullptr);
                // The expectation above does not stop the callback, so the pointer is tested here.
                // That way the screen is still left through exit even when the table is not there.
                if (work != nullptr) {
                    for (work->goTop(); !work->eof(); work->skip()) {
                        // The c_avail text is compared without trimming because its five leading
                        // blanks are part of the expected value.
                        listed.push_back(platform::rtrim(work->get("warehs_loc").text()) + "|" +
                                         platform::rtrim(work->get("building").text()) + "|" +
                                         std::to_string(work->get("on_hand").integer()) + "|" +
                                         work->get("c_avail").text());
                    }
                }
                screen.exit();
            });
        }
        // The module returns true even when it shows a message and opens no screen, so the result
        // alone does not tell the two apart.
        EXPECT_TRUE(s.modules.run(s, "Call_Inventory_Form", c.arguments));
        EXPECT_EQ(messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message});
        EXPECT_EQ(listed, c.rows);
        // Holds for the refused calls as well as after the screen was shown.
        EXPECT_EQ(s.area("temp_inventory"), nullptr);
        EXPECT_FALSE(ui().currentWait().has_value());
        // Searches everything shown so far, since the wait text has already been taken down by
        // this point.
        const bool gathered = std::any_of(ui().shown().begin(), ui().shown().end(), [](auto& e) {
            return e.kind == platform::ShownKind::Wait && e.text == " Gathering inventory... ";
        });
        // The wait text is expected as soon as the argument is a text that is not blank, so also
        // for ZZ9 and TS2, which end in a message. A missing, blank or numeric argument is turned
        // down before it.
        EXPECT_EQ(gathered, c.arguments.size() == 1 && c.arguments[0].isText() &&
                                !platform::alltrim(c.arguments[0].text()).empty());
        finish();
    }
}

// Two processes, each with its own store and session on the same data set, add the same
// warehouse names and the same location rows at the same time: each is stored once, every
// other add of it is told so, and the rows' numbers are distinct.
TEST_P(WarehousesTest, TwoSessionsAddingOneNameOrPairAtOnceStoreItOnce) {
    constexpr int kAdds = 30;
    emptyTable("inventory");
    emptyTable("warehouses");
    // A directory both processes can see serves as the starting gate: each puts in a file named
    // after its number and waits until there are two.
    const std::filesystem::path gate = m_config.home / "started";
    std::filesystem::create_directories(gate);
    // Each child reports through its return value: 0 when all is as expected, 3 for a message
    // other than the two refusals, 4 when messages and refused saves differ in number.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int child) {
        core::Session& s = workstation.session;
        // Both start adding once both are ready, so their adds meet.
        std::ofstream(gate / std::to_string(child)).put('x');
        while (std::distance(std::filesystem::directory_iterator(gate),
                             std::filesystem::directory_iterator()) < 2) {
            std::this_thread::yield();
        }
        int refused = 0;
        // The second goes through the pairs from the other end, so the two meet.
        for (int n = 0; n < kAdds; ++n) {
            // One child counts 0 to 29 and the other 29 down to 0, so early adds are mostly new
            // pairs and the later ones mostly taken.
            const int i = child == 0 ? n : kAdds - 1 - n;
            InventoryAddEdit row(s, "TS100", NameMode::Add);
            row.setLocation("L" + std::to_string(i));
            row.setBuilding("MAIN");
            refused += row.save() ? 0 : 1;
        }
        // Here both children go the same way, so they compete for the same name more or less at
        // the same moment.
        for (int i = 0; i < kAdds; ++i) {
            WarehouseAddEdit name(s, NameMode::Add);
            (void)name.setName("W" + std::to_string(i));
            refused += name.save() ? 0 : 1;
        }
        const std::vector<std::string> shown = workstation.ui.messages(MessageKind::Message);
        for (const std::string& text : shown) {
            // A save that failed for another reason, such as a row in use or no number available,
            // would show a different text and end up here.
            if (text != kNameExistsText && text != kLocationOnFileText) {
                return 3;
            }
        }
        // Each refused save must have shown exactly one message, and a successful one none.
        return static_cast<int>(shown.size()) == refused ? 0 : 4;
    });
    const std::vector<std::string> stored = rows(true);
    std::set<std::string> pairs;
    std::set<std::string> ids;
    for (const std::string& line : stored) {
        // Splits "number:rest" at the first colon so that numbers and contents can be checked for
        // duplicates separately.
        ids.insert(line.substr(0, line.find(':')));
        pairs.insert(line.substr(line.find(':') + 1));
    }
    // 60 adds were tried for 30 pairs. Thirty rows with thirty different contents mean each pair
    // was stored once, and thirty different numbers mean the two processes never received the same
    // one.
    EXPECT_EQ(stored.size(), static_cast<size_t>(kAdds));
    EXPECT_EQ(pairs.size(), static_cast<size_t>(kAdds));
    EXPECT_EQ(ids.size(), static_cast<size_t>(kAdds));
    const std::vector<std::string> warehouses = names("warehouses", "wareh_name");
    EXPECT_EQ(warehouses.size(), static_cast<size_t>(kAdds));
    // The set drops duplicates, so equal sizes show that no name was stored twice.
    EXPECT_EQ(std::set<std::string>(warehouses.begin(), warehouses.end()).size(),
              static_cast<size_t>(kAdds));
}

QUORVANE_INSTANTIATE_ENGINES(WarehousesTest);

}  // namespace
}  // namespace quorvane::inventory

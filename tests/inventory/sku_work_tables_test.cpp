/*
 * Checks the procedures that fill the work tables SKU, SKUS_SKU and SKUList from the stock and
 * item tables and write edited rows back. A procedure takes the session and a list of values,
 * returns true or false, and explains refusals through the Ui. Most behaviour is run in every mode
 * over the same small catalog, with helpers that read the stored result from the tables or the SQL
 * server. Locks, table positions and memo handling are tested in table mode alone. The last group
 * puts a scripted cursor object in the session and checks which calls reach it.
 */
#include "inventory/sku_work_tables.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_cursors.h"
#include "platform/odbc/odbc_servers.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::OdbcConnection;
using platform::Table;
using platform::Value;
using Arguments = std::vector<Value>;
using Fields = std::vector<std::pair<std::string, Value>>;
using Procedure = bool (*)(core::Session&, const Arguments&);

/// A work table of a registered layout with `rows` blank rows, as the cursor object leaves
/// one in the session.
void putWorkTable(core::Session& session, const std::string& name, int64_t rows) {
    // An area of this name may be left from an earlier call, so it is closed first and the new
    // table replaces it.
    session.closeArea(name);
    const platform::TableSchema* layout = session.store().registry().find(name);
    // The shared pointer is built with an empty owner, so it points at the registry's layout
    // without ever deleting it. The registry must therefore outlive the table, and the name must
    // be one it knows, since the layout is used without a null check.
    Table& table = session.addArea(platform::WorkTable::create(
        session.store().work(), std::shared_ptr<const platform::TableSchema>(
                                    std::shared_ptr<const platform::TableSchema>(), layout)));
    for (int64_t i = 0; i < rows; ++i) {
        (void)table.appendBlank();
    }
    // Leaves the table on its first row and not on the last one appended. With `rows` 0 the table
    // is open but empty.
    table.goTop();
}

/// The cursor object of SQL mode, scripted: records every call and answers from its fields.
class FakeCursors : public inventory::Cursors {
public:
    // Both references are kept, so the session and the Ui must live longer than this object.
    FakeCursors(core::Session& session, platform::ScriptedUi& ui) : m_session(session), m_ui(ui) {}

    // The calls as text, in the order they came, such as "SetSKU(AB1)".
    std::vector<std::string> calls;
    /// How many texts the Ui had shown when each call came.
    std::vector<size_t> shownAtCall;
    // The result handed back by the logical operations, except connected(). Setting it to false
    // plays a failed server call.
    bool answer = true;
    // How many blank rows SetSKU leaves in the work table. The procedures count these rows, so 0,
    // 2 or 3 stand for a missing or repeated SKU.
    int64_t skuRows = 1;
    int64_t skusSkuRows = 1;
    // The answer of GetSKUFromItem for every item, which is why looking up IT1 leads to
    // "SetSKU(AB1)".
    std::string skuOfItem = "AB1";

    bool connected() const override { return true; }
    bool RequerySKUS() override { return record("RequerySKUS"); }
    bool RequerySKUMast() override { return record("RequerySKUMast"); }
    bool SetSKUS() override { return record("SetSKUS"); }
    bool SetSKUMast() override { return record("SetSKUMast"); }
    // The work table is replaced even when `answer` is false. A failure case therefore has rows to
    // count, and its false result must come from the answer.
    bool SetSKU(const Arguments& arguments) override {
        putWorkTable(m_session, "SKU", skuRows);
        return record("SetSKU(" + joined(arguments) + ")");
    }
    bool SetSKUS_SKU_ByItem(const Arguments& arguments) override {
        putWorkTable(m_session, "SKUS_SKU", skusSkuRows);
        return record("SetSKUS_SKU_ByItem(" + joined(arguments) + ")");
    }
    bool SetSKUS_SKU(const Arguments& arguments) override {
        putWorkTable(m_session, "SKUS_SKU", skusSkuRows);
        return record("SetSKUS_SKU(" + joined(arguments) + ")");
    }
    // Records the call but ignores `answer`; a lookup reports its outcome through the text it
    // returns.
    std::string GetSKUFromItem(const Arguments& arguments) override {
        (void)record("GetSKUFromItem(" + joined(arguments) + ")");
        return skuOfItem;
    }
    bool CreateSKUListCursor(const Arguments& arguments) override {
        return record("CreateSKUListCursor(" + joined(arguments) + ")");
    }
    bool TableUpdate(std::string_view workTable, bool force) override {
        return record("TableUpdate(" + std::string(workTable) + (force ? ",T)" : ",F)"));
    }
    void Destroy() override { (void)record("Destroy"); }

private:
    // Joins the display forms with commas. An empty text adds nothing, so a call with one empty
    // key reads "SetSKU()", the same as a call without arguments.
    static std::string joined(const Arguments& arguments) {
        std::string text;
        for (const Value& v : arguments) {
            text += (text.empty() ? "" : ",") + v.display();
        }
        return text;
    }
    // Adds one entry to both lists, so they match by index as long as neither is cleared alone.
    // The dispatch cases clear just `calls`, so the pairing can be relied on only with a fresh
    // object.
    bool record(std::string call) {
        calls.push_back(std::move(call));
        shownAtCall.push_back(m_ui.shown().size());
        return answer;
    }

    core::Session& m_session;
    platform::ScriptedUi& m_ui;
};

/// A data set with a small catalog: stock records (one SKU twice, one with a leading blank,
/// one with an empty SKU, one deleted) and an item map whose items share SKUs. Cases that
/// hold in both modes run through inEveryMode, which seeds the same catalog on a SQL server
/// and puts the session in SQL mode over it.
class SkuWorkTablesTest : public ItemMapTest {
protected:
    // The base is set up first, and then table mode is entered once so that a case can use the
    // tables without inEveryMode.
    void SetUp() override {
        ItemMapTest::SetUp();
        // Table mode is seeded before the first case, which may read the tables directly.
        enterMode(ItemStorage::Tables);
    }

    void seed() override {
        // The three stock figures feed the list's available quantity: 5 on hand less 1 reserved
        // less 1 safety stock gives 3. The memo "keep me" is there to be protected by the
        // write-back case.
        addStock("AB1", {{"desc", Value("Blue mug")},
                         {"onhand", Value(5)},
                         {"reserved", Value(1)},
                         {"safestk", Value(1)},
                         {"active", Value(true)},
                         {"taxable", Value(true)},
                         {"dept", Value("D1")},
                         {"unlist", Value(Decimal::parseOrThrow("9.50"))},
                         {"itemnotes", Value("keep me")}});
        // The two DUP rows differ in quantity, 1 and 2, so a sort on quantity can tell them apart.
        addStock("DUP", {{"onhand", Value(1)}});
        addStock("DUP", {{"onhand", Value(2)}});
        addStock(" AB2", {});
        // A stored row with an empty SKU, so a lookup with an empty key has something it could
        // wrongly match.
        addStock("", {{"desc", Value("stray row")}});
        // Added and then deleted, so that a deleted record exists and lookups must pass it by.
        addStock("DEL", {});
        deleteRows("skumast", "sku", Value("DEL"));
        // Available here is 10 less 2 less 3, which is 5. The record is inactive while its items
        // are active, which separates the two flags in the list.
        addStock("CD3", {{"desc", Value("Red cup")},
                         {"onhand", Value(10)},
                         {"reserved", Value(2)},
                         {"safestk", Value(3)},
                         {"active", Value(false)},
                         {"dept", Value("D2")}});
        addItem("IT1", "AB1", "Mug one");
        addItem("IT3", "AB1", "Mug three");
        addItem("IT2", "DUP", "Dup item");
        // One item name mapped to two SKUs: a lookup by this item has no single stock record to
        // return.
        addItem("TWICE", "AB1", "Twice a");
        addItem("TWICE", "CD3", "Twice b");
        // IT4 points to a SKU that has no stock record, so it can be found as an item but not as
        // stock.
        addItem("IT4", "NOSKU", "No stock");
        addItem("IT5", "CD3", "Cup");
        addItem("ITD", "CD3", "Gone");
        deleteRows("skus", "item", Value("ITD"));
    }
    // Adds the memo column to both server tables, since the seeded rows and the write-back cases
    // use `itemnotes`.
    void prepareServer(OdbcConnection& server) override {
        std::string error;
        for (const char* table : {"SKUS", "SKUMAST"}) {
            ASSERT_TRUE(server.execute(
                std::string("ALTER TABLE ") + table + " ADD COLUMN itemnotes TEXT", {}, error))
                << error;
        }
    }
    // Puts a scripted cursor object in the session and turns SQL mode on by its flag.
    FakeCursors& fakeCursors() {
        auto cursors = std::make_unique<FakeCursors>(session(), ui());
        // The reference is taken before the pointer is moved. The session's state then owns the
        // object, so the reference is good for as long as it stays there.
        FakeCursors& fake = *cursors;
        session().sql.glsql = true;
        session().part<inventory::SkuWorkTableState>().gocursors = std::move(cursors);
        return fake;
    }

    // The field list is taken by value because the SKU is added to it. The seed can then name just
    // the fields that matter to a case.
    void addStock(const std::string& sku, Fields fields) {
        fields.emplace_back("sku", Value(sku));
        addRow("skumast", fields);
    }
    // Items share the same flag and price: active, at 9.99. The 9.50 in the AB1 stock record
    // differs on purpose of telling the two price columns apart.
    void addItem(const std::string& item, const std::string& sku, const std::string& descrip) {
        addRow("skus", {{"item", Value(item)},
                        {"sku", Value(sku)},
                        {"descrip", Value(descrip)},
                        {"active", Value(true)},
                        {"cat_unlist", Value(Decimal::parseOrThrow("9.99"))}});
    }
    /// The server's stock records keep their description in DESCRIP.
    std::string serverColumn(const std::string& table,
                             const std::string& field) const override {
        return table == "skumast" && field == "desc" ? "descrip" : field;
    }
    static std::string serverTable(const std::string& table) { return platform::upper(table); }
    /// Another session's copy of a table of the data set standing on the first row whose
    /// field holds the value (eof when none).
    std::unique_ptr<Table> rowOf(const std::string& table, const std::string& field,
                                 const Value& value) {
        // The table is opened separately from the session's own area, so the search does not move
        // the session's row, and a lock taken through it competes with the session's locks.
        auto t = data().open(*m_registry.find(table), table);
        // The body is empty because the loop header does the work: it steps from row to row until
        // the field matches or the rows end. It needs no index, and the caller has to check for
        // eof.
        for (t->goTop(); !t->eof() && !(t->get(field) == value); t->skip()) {
        }
        return t;
    }
    /// A field of the first stored row whose key field holds the key, wherever it is stored.
    Value storedField(const std::string& table, const std::string& keyField, const Value& key,
                      const std::string& field) {
        // In table mode the value is read through a fresh copy of the table, so what is checked is
        // the stored row and not the session's view of it.
        if (!sqlMode()) {
            auto t = rowOf(table, keyField, key);
            // An expectation is used because a fatal assertion cannot be used in a function that
            // returns a value. The missing row is reported here, and an empty Value goes back to
            // the caller.
            EXPECT_FALSE(t->eof()) << "no " << table << " row " << key.display();
            return t->eof() ? Value() : t->get(field);
        }
        platform::OdbcResult result;
        std::string error;
        // Table and column names are joined into the statement, while the key is bound as a
        // parameter. The selected column goes through serverColumn, so a stock record's `desc` is
        // read from DESCRIP.
        EXPECT_TRUE(m_server->query("SELECT " + serverColumn(table, field) + " FROM " +
                                        serverTable(table) + " WHERE " + keyField + " = ?",
                                    {key}, result, error))
            << error;
        EXPECT_FALSE(result.rows.empty()) << "no " << table << " row " << key.display();
        if (result.rows.empty()) {
            return Value();
        }
        // The server's answer is converted by the field's registered type, so a case can compare
        // it with the same typed Value in both modes.
        return platform::odbcFieldValue(*m_registry.find(table)->field(field), result.rows[0][0]);
    }
    Value stock(const std::string& sku, const std::string& field) {
        return storedField("skumast", "sku", Value(sku), field);
    }
    Value itemField(const std::string& item, const std::string& field) {
        return storedField("skus", "item", Value(item), field);
    }
    // Counts the stored rows whose field equals the value, to show that a write-back changed a row
    // and did not add a second one.
    int64_t rowsWhere(const std::string& table, const std::string& field, const Value& value) {
        if (sqlMode()) {
            platform::OdbcResult result;
            std::string error;
            // The field name goes into the statement as it stands, without serverColumn, so it
            // must be spelled the same on both sides, as `sku` and `item` are.
            EXPECT_TRUE(m_server->query(
                "SELECT COUNT(*) FROM " + serverTable(table) + " WHERE " + field + " = ?", {value},
                result, error))
                << error;
            // A failed or empty answer gives -1, which cannot equal a real count.
            return result.rows.size() == 1 && result.rows[0][0] ? std::stoll(*result.rows[0][0])
                                                                : -1;
        }
        auto t = data().open(*m_registry.find(table), table);
        int64_t n = 0;
        for (t->goTop(); !t->eof(); t->skip()) {
            n += t->get(field) == value ? 1 : 0;
        }
        return n;
    }
    /// The values of one field over the rows of a session work table, in its order.
    std::vector<std::string> column(const std::string& alias, const std::string& field) {
        std::vector<std::string> values;
        Table* t = session().area(alias);
        // An empty list is a valid expectation for a fill without matches, so a table that is not
        // open is reported as a failure of its own.
        if (t == nullptr) {
            ADD_FAILURE() << alias << " is not open";
            return values;
        }
        // Reading walks the table to its end, so a caller that needs a current row must position
        // the table again afterwards.
        for (t->goTop(); !t->eof(); t->skip()) {
            values.push_back(t->get(field).display());
        }
        return values;
    }
    /// Sets a field of the current row of a session work table, as a caller edits it.
    void edit(const std::string& alias, const std::string& field, const Value& value) {
        // The work table must be open and standing on the row to change. A fill that found one row
        // leaves it ready for this.
        session().area(alias)->replace(field, value);
    }
};

// --- wrong calls -----------------------------------------------------------------------------

struct WrongCall {
    // Used in the trace line, so a failure in the loop tells which case it came from.
    const char* name;
    Procedure procedure;
    Arguments arguments;
    const char* message;
};

TEST_P(SkuWorkTablesTest, WrongCallsSayWhyAndTouchNoTableInEitherMode) {
    // The texts tell two kinds of mistake apart: "Invalid parameter" for a missing, blank, surplus
    // or wrongly typed argument, and "Invalid call" for a proper text that names no known table.
    // An update of SKU counts as the first kind while that work table is not open.
    const std::vector<WrongCall> cases = {
        {"CreateNoName", inventory::CreateRemoteCursor, {}, "Invalid parameter(s). CREATEREMOTECURSOR"},
        {"CreateBlankName",
         inventory::CreateRemoteCursor,
         {Value("  ")},
         "Invalid parameter(s). CREATEREMOTECURSOR"},
        {"CreateNumber",
         inventory::CreateRemoteCursor,
         {Value(5)},
         "Invalid parameter(s). CREATEREMOTECURSOR"},
        {"CreateOtherName",
         inventory::CreateRemoteCursor,
         {Value("cust")},
         "Invalid call to CREATEREMOTECURSOR"},
        {"RequeryNoName",
         inventory::RequeryRemoteCursor,
         {Value(true)},
         "Invalid parameter(s). REQUERYREMOTECURSOR"},
        {"UpdateNotOpen",
         inventory::TableUpdateRemoteCursor,
         {Value("SKU")},
         "Invalid parameter.  TABLEUPDATEREMOTECURSOR"},
        {"UpdateNoName",
         inventory::TableUpdateRemoteCursor,
         {},
         "Invalid parameter.  TABLEUPDATEREMOTECURSOR"},
        {"ByItemNone", inventory::SetSKUCursorByItem, {}, "Invalid parameter.  SETSKUCURSORBYITEM"},
        {"ByItemTwo",
         inventory::SetSKUCursorByItem,
         {Value("IT1"), Value("IT3")},
         "Invalid parameter.  SETSKUCURSORBYITEM"},
        {"BySkuLogical",
         inventory::SetSKUCursorBySKU,
         {Value(true)},
         "Invalid parameter.  SETSKUCURSORBYSKU"},
        {"MastByItemNumber",
         inventory::SetSKUMAST_SKUCursorByItem,
         {Value(1)},
         "Invalid parameter.  SETSKUMAST_SKUCURSORBYITEM"},
        {"MastBySkuNone",
         inventory::SetSKUMAST_SKUCursorBySKU,
         {},
         "Invalid parameter.  SETSKUMAST_SKUCURSORBYSKU"},
        {"SkusBySkuTwo",
         inventory::SetSKUS_SKUCursorBySKU,
         {Value("AB1"), Value("")},
         "Invalid parameter.  SETSKUS_SKUCURSORBYSKU"},
        {"SkusByItemDate",
         inventory::SetSKUS_SKUCursorByItem,
         {Value(platform::Date(2024, 3, 5))},
         "Invalid parameter.  SETSKUS_SKUCURSORBYITEM"},
    };
    // No cursor object is installed for the SQL pass. That the same messages appear there shows
    // that the arguments are checked before the object is needed.
    for (bool sql : {false, true}) {
        session().sql.glsql = sql;
        for (const WrongCall& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sql ? " (SQL mode)" : " (table mode)"));
            // Earlier messages are dropped so that the comparison below sees the text of this case
            // alone.
            ui().clear();
            EXPECT_FALSE(c.procedure(session(), c.arguments));
            EXPECT_EQ(ui().messages(platform::MessageKind::Message),
                      std::vector<std::string>{c.message});
            // A refused call must not leave a work table behind, not even an empty one.
            EXPECT_EQ(session().area("SKU"), nullptr);
            EXPECT_EQ(session().area("SKUS_SKU"), nullptr);
        }
    }
}

// --- fills ---------------------------------------------------------------------

struct FillCase {
    const char* name;
    Procedure procedure;
    const char* key;
    // What the procedure returns: true when exactly one row was found, false for none or several.
    bool result;
    const char* workTable;
    std::vector<std::string> rows;  // the work table's `sku` or `item` column
    const char* message;            // "" for none
};

TEST_P(SkuWorkTablesTest, FillsCompareKeysExactlyAndCountTheRows) {
    // Keys must match in full: "AB1 " with a blank, "AB" as a beginning and "ab1" in lower case
    // find nothing, and " AB2" is found just with its leading blank. Several rows are still left
    // in the work table although the result is false. A repeated stock record is also reported
    // with its count, while several SKUS_SKU rows, like the three items of AB1, pass without a
    // message.
    const std::vector<FillCase> cases = {
        {"ItemWithOneStockRecord", inventory::SetSKUCursorByItem, "IT1", true, "SKU", {"AB1"}, ""},
        {"SkuWithOneStockRecord", inventory::SetSKUCursorBySKU, "AB1", true, "SKU", {"AB1"}, ""},
        {"SkuStoredTwice",
         inventory::SetSKUCursorBySKU,
         "DUP",
         false,
         "SKU",
         {"DUP", "DUP"},
         "Multiple entries for a SKU found:  DUP is in the SKUMAST table 2 time(s)."},
        {"ItemOfASkuStoredTwice",
         inventory::SetSKUMAST_SKUCursorByItem,
         "IT2",
         false,
         "SKU",
         {"DUP", "DUP"},
         "Multiple ITEMS found:  IT2 is in the SKUMAST table 2 time(s)."},
        {"MissingItem", inventory::SetSKUCursorByItem, "NOPE", false, "SKU", {}, ""},
        {"ItemMappedTwice", inventory::SetSKUCursorByItem, "TWICE", false, "SKU", {}, ""},
        {"ItemWithoutStockRecord", inventory::SetSKUCursorByItem, "IT4", false, "SKU", {}, ""},
        {"KeyWithTrailingBlank", inventory::SetSKUCursorBySKU, "AB1 ", false, "SKU", {}, ""},
        {"KeyTrimmedOfLeadingBlank", inventory::SetSKUCursorBySKU, "AB2", false, "SKU", {}, ""},
        {"KeyAsStored", inventory::SetSKUCursorBySKU, " AB2", true, "SKU", {" AB2"}, ""},
        {"LeadingPartOfAKey", inventory::SetSKUCursorBySKU, "AB", false, "SKU", {}, ""},
        {"KeyInOtherCase", inventory::SetSKUMAST_SKUCursorBySKU, "ab1", false, "SKU", {}, ""},
        {"DeletedStockRecord", inventory::SetSKUCursorBySKU, "DEL", false, "SKU", {}, ""},
        {"EmptyKeyFindsNoStrayRow", inventory::SetSKUCursorBySKU, "", false, "SKU", {}, ""},
        {"ItemsOfASku",
         inventory::SetSKUS_SKUCursorBySKU,
         "AB1",
         false,
         "SKUS_SKU",
         {"IT1", "IT3", "TWICE"},
         ""},
        {"ItemOfItsOwn", inventory::SetSKUS_SKUCursorBySKU, "NOSKU", true, "SKUS_SKU", {"IT4"}, ""},
        {"OneItem", inventory::SetSKUS_SKUCursorByItem, "IT3", true, "SKUS_SKU", {"IT3"}, ""},
        {"ItemTwice",
         inventory::SetSKUS_SKUCursorByItem,
         "TWICE",
         false,
         "SKUS_SKU",
         {"TWICE", "TWICE"},
         ""},
        {"DeletedItem", inventory::SetSKUS_SKUCursorByItem, "ITD", false, "SKUS_SKU", {}, ""},
    };
    inEveryMode([&] {
        for (const FillCase& c : cases) {
            SCOPED_TRACE(c.name);
            ui().clear();
            EXPECT_EQ(c.procedure(session(), {Value(c.key)}), c.result);
            const bool stock = std::string(c.workTable) == "SKU";
            // Reading the column also proves that the work table is open, even in the cases that
            // expect no rows.
            EXPECT_EQ(column(c.workTable, stock ? "sku" : "item"), c.rows);
            EXPECT_EQ(ui().messages(platform::MessageKind::Message),
                      *c.message == '\0' ? std::vector<std::string>{}
                                         : std::vector<std::string>{c.message});
        }
        // The last three cases fill SKUS_SKU by item, after earlier ones filled it by SKU, so the
        // marker must name the latest way. A by-SKU case added at the end of the list would change
        // this value.
        EXPECT_EQ(session().part<inventory::SkuWorkTableState>().skusSkuFilledBy, "ITEM");
    });
}

TEST_P(SkuWorkTablesTest, CreateAndRequeryFillTheStockWorkTableByItsKey) {
    inEveryMode([&] {
        // A wait text is put up first so that the end of the case can show it has been taken down.
        ui().showWait("Updating...");
        // The table name is accepted with blanks around it and in either case.
        EXPECT_TRUE(inventory::CreateRemoteCursor(session(), {Value(" sku "), Value("CD3")}));
        EXPECT_EQ(column("SKU", "onhand"), std::vector<std::string>{"10"});
        // With a third argument the same key finds nothing, yet the call succeeds. A true result
        // here says that the work table was made, not that a row was found, unlike the procedures
        // that look up one SKU.
        EXPECT_TRUE(inventory::CreateRemoteCursor(session(), {Value("SKU"), Value("CD3"), Value("x")}));
        EXPECT_EQ(column("SKU", "sku"), std::vector<std::string>{});
        for (const char* name : {"SKUS", "skumast"}) {
            EXPECT_TRUE(inventory::CreateRemoteCursor(session(), {Value(name)}));
        }
        // The requery replaces the rows of the SKU work table by those of the new key.
        EXPECT_TRUE(inventory::RequeryRemoteCursor(session(), {Value("SKU"), Value("AB1")}));
        EXPECT_EQ(column("SKU", "sku"), std::vector<std::string>{"AB1"});
        for (const char* name : {"SKUS", "SKUMAST"}) {
            EXPECT_TRUE(inventory::RequeryRemoteCursor(session(), {Value(name)}));
        }
        EXPECT_EQ(ui().currentWait(), std::nullopt);
        EXPECT_TRUE(ui().messages(platform::MessageKind::Message).empty());
    });
}

// In SQL mode another name is a wrong call (the dispatch cases below).
TEST_P(SkuWorkTablesTest, RequeryOfAnotherTableDoesNothingInTableMode) {
    ui().showWait("Updating...");
    // "cust" is not a table this procedure knows, but the call still returns true and takes the
    // wait text down. CreateRemoteCursor refuses the same name with a message.
    EXPECT_TRUE(inventory::RequeryRemoteCursor(session(), {Value("cust")}));
    EXPECT_EQ(ui().currentWait(), std::nullopt);
    EXPECT_TRUE(ui().messages(platform::MessageKind::Message).empty());
}

// --- writing SKU back ------------------------------------------------------------------------

TEST_P(SkuWorkTablesTest, WritingBackAChangedStockRowChangesItInPlace) {
    inEveryMode([&] {
        ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("AB1")}));
        // One text field and one quantity are changed, since the two are written differently: the
        // text replaces the stored value, while the quantity moves it by the difference.
        edit("SKU", "dept", Value("D9"));
        edit("SKU", "onhand", Value(7));
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("sku")}));
        EXPECT_EQ(stock("AB1", "dept"), Value("D9"));
        EXPECT_EQ(stock("AB1", "onhand"), Value(7));
        // Fields that were not edited, other records and the number of rows must all stay as they
        // were.
        EXPECT_EQ(stock("AB1", "reserved"), Value(1));
        EXPECT_EQ(stock("CD3", "dept"), Value("D2"));
        EXPECT_EQ(rowsWhere("skumast", "sku", Value("AB1")), 1);
    });
}

// The server is sent every changed column of the row, memos too.
TEST_P(SkuWorkTablesTest, WritingBackAStockRowInTableModeKeepsItsMemos) {
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("AB1")}));
    edit("SKU", "desc", Value("Big blue mug"));
    // The memo is edited along with the description, but for a stored row just the description may
    // reach the table.
    edit("SKU", "itemnotes", Value("overwritten"));
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("sku")}));
    EXPECT_EQ(stock("AB1", "desc"), Value("Big blue mug"));
    EXPECT_EQ(stock("AB1", "itemnotes"), Value("keep me"));

    // The lookup returns false because NEW1 does not exist, but it leaves SKU open and empty,
    // which is what a new row needs.
    EXPECT_FALSE(inventory::SetSKUCursorBySKU(session(), {Value("NEW1")}));
    platform::Record row(session().area("SKU")->schema());
    row.set("sku", Value("NEW1"));
    row.set("itemnotes", Value("a new one"));
    (void)session().area("SKU")->append(row);
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    // A new record has no stored memo to protect, so the memo is written with the rest.
    EXPECT_EQ(stock("NEW1", "itemnotes"), Value("a new one"));
}

TEST_P(SkuWorkTablesTest, WritingBackANewStockRowAppendsIt) {
    inEveryMode([&] {
        // The false result is expected: nothing is found, and the empty work table left behind
        // takes the new row.
        EXPECT_FALSE(inventory::SetSKUCursorBySKU(session(), {Value("NEW1")}));
        Table* work = session().area("SKU");
        // The record is built from the work table's own layout, so its fields fit the table it is
        // appended to.
        platform::Record row(work->schema());
        row.set("sku", Value("NEW1"));
        row.set("onhand", Value(4));
        row.set("dept", Value("D3"));
        (void)work->append(row);
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
        EXPECT_EQ(stock("NEW1", "onhand"), Value(4));
        EXPECT_EQ(stock("NEW1", "dept"), Value("D3"));

        // Written again, the row is now the stored one and moves it by its change.
        edit("SKU", "onhand", Value(6));
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
        EXPECT_EQ(rowsWhere("skumast", "sku", Value("NEW1")), 1);
        // The quantity went from 4 to 6, a change of 2, so the stored 4 becomes 6. Had the row
        // still counted as new, there would be a second record; had the whole 6 been added, the
        // stock would read 10.
        EXPECT_EQ(stock("NEW1", "onhand"), Value(6));
    });
}

TEST_P(SkuWorkTablesTest, TwoSessionsMovingOneStockRecordBothCount) {
    inEveryMode([&] {
        core::Session& first = session();
        core::Session& second = *openSession().session;
        // Both sessions fetch the row before either writes, so each starts from 5 on hand and
        // knows nothing of the other's change.
        ASSERT_TRUE(inventory::SetSKUCursorBySKU(first, {Value("AB1")}));
        ASSERT_TRUE(inventory::SetSKUCursorBySKU(second, {Value("AB1")}));

        first.area("SKU")->replace({{"onhand", Value(8)}, {"reserved", Value(2)}});   // +3, +1
        second.area("SKU")->replace({{"onhand", Value(3)}, {"onorder", Value(12)}});  // -2, +12
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(first, {Value("SKU")}));
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(second, {Value("SKU")}));

        // The changes add up: 5 on hand plus 3 less 2 is 6. Writing the work rows as they stand
        // would leave 3, the second session's figure, and lose the first one's movement.
        EXPECT_EQ(stock("AB1", "onhand"), Value(6));
        EXPECT_EQ(stock("AB1", "reserved"), Value(2));
        EXPECT_EQ(stock("AB1", "onorder"), Value(12));
        // The first session wrote before the second, so its work row still shows its own 8 and not
        // the 6 now stored.
        EXPECT_EQ(first.area("SKU")->get("onhand"), Value(8));

        // A second write-back of the same fill adds only what changed since the first.
        first.area("SKU")->replace("onhand", Value(9));
        // The first session's base is now 8, so 9 is a change of 1 and the stored 6 becomes 7.
        // Measured from the original 5 it would add 4 and give 10.
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(first, {Value("SKU")}));
        EXPECT_EQ(stock("AB1", "onhand"), Value(7));
    });
}

// In SQL mode the work row keeps what the session made of it until it is fetched again.
TEST_P(SkuWorkTablesTest, InTableModeTheWrittenWorkRowShowsTheStockAsStored) {
    core::Session& first = session();
    core::Session& second = *openSession().session;
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(first, {Value("AB1")}));
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(second, {Value("AB1")}));
    first.area("SKU")->replace("onhand", Value(8));   // +3
    second.area("SKU")->replace("onhand", Value(3));  // -2
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(first, {Value("SKU")}));
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(second, {Value("SKU")}));
    // The second session had 3 in its work row. Its change of -2 was applied to the stored 8, and
    // the row was brought up to the result, 6.
    EXPECT_EQ(second.area("SKU")->get("onhand"), Value(6));
}

// Record locks and the place of `skumast` belong to table mode: over a server the write-back
// is optimistic and leaves the downloaded copies alone.
TEST_P(SkuWorkTablesTest, AStockRecordLockedElsewhereIsNotWritten) {
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("AB1")}));
    edit("SKU", "desc", Value("Changed"));
    edit("SKU", "onhand", Value(50));
    // The copy is kept in a variable because it has to hold its lock while the session tries to
    // write.
    auto other = rowOf("skumast", "sku", Value("AB1"));
    // One attempt is enough, as no one else holds the record yet, and a failure shows at once.
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    EXPECT_FALSE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    // Neither the text nor the quantity may be stored: a refused write leaves the whole record as
    // it was.
    EXPECT_EQ(stock("AB1", "desc"), Value("Blue mug"));
    EXPECT_EQ(stock("AB1", "onhand"), Value(5));
    // The call above gave up and did not wait for the lock, yet the session's own setting must
    // still read "until granted" afterwards.
    EXPECT_EQ(session().lockRetry.attempts, platform::LockRetry::kUntilGranted);
}

TEST_P(SkuWorkTablesTest, WriteBackKeepsTheLocksItsCallerHoldsAndReleasesItsOwn) {
    Table* skumast = session().area("skumast");
    ASSERT_TRUE(skumast->setOrder("sku"));
    // The session locks CD3 as a caller would, then writes a different record, AB1, through the
    // same table.
    ASSERT_TRUE(skumast->seek(Value("CD3"), platform::SeekMode::Exact));
    ASSERT_TRUE(skumast->lock(platform::LockRetry{1}));
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("AB1")}));
    edit("SKU", "onhand", Value(6));
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    // The attempts are made from separate copies of the table. The one on CD3 must fail, as the
    // caller's lock is still held, and the one on AB1 must succeed, as the write-back has let go
    // of its own.
    EXPECT_FALSE(rowOf("skumast", "sku", Value("CD3"))->lock(platform::LockRetry{1}));
    EXPECT_TRUE(rowOf("skumast", "sku", Value("AB1"))->lock(platform::LockRetry{1}));

    // A lock the caller holds on the written row itself stays too.
    ASSERT_TRUE(skumast->seek(Value("CD3"), platform::SeekMode::Exact));
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("CD3")}));
    // This time the written record is the one the caller has locked: the write must go through, 10
    // to 11, and must not release a lock it did not take.
    edit("SKU", "onhand", Value(11));
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    EXPECT_EQ(stock("CD3", "onhand"), Value(11));
    EXPECT_FALSE(rowOf("skumast", "sku", Value("CD3"))->lock(platform::LockRetry{1}));
}

TEST_P(SkuWorkTablesTest, WriteBackLeavesTheStockTableAndSelectionAsItFoundThem) {
    Table* skumast = session().area("skumast");
    // The order is set to `dept`, and the table stands on another record than the one to be
    // written, so any change of order or position shows.
    ASSERT_TRUE(skumast->setOrder("dept"));
    ASSERT_TRUE(skumast->seek(Value("D2"), platform::SeekMode::Exact));
    const int64_t onCd3 = skumast->recno();
    session().select("skus");
    ASSERT_TRUE(inventory::SetSKUCursorBySKU(session(), {Value("AB1")}));
    edit("SKU", "onhand", Value(1));
    // The write-back has to find AB1 in `skumast`, and must then restore the order, the record and
    // the selected area.
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    EXPECT_EQ(skumast->order(), "dept");
    EXPECT_EQ(skumast->recno(), onCd3);
    EXPECT_EQ(session().selected(), "skus");

    // The second part starts with the table past its last row, where there is no record to return
    // to.
    skumast->goBottom();
    skumast->skip();
    ASSERT_TRUE(skumast->eof());
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU")}));
    EXPECT_FALSE(skumast->eof());
    // The position is noted before goTop moves the table. The two record numbers agree when the
    // write-back has left the table on the first row of its order.
    Table::Position after = skumast->position();
    skumast->goTop();
    EXPECT_EQ(after.recno, skumast->recno());
}

// --- writing SKUS_SKU back -------------------------------------------------------------------

// A caller changes an item's description in both its fields: the data set's table stores
// `descrip`, while the server receives the work table's copy `desc` as DESCRIP.
void describe(Table& work, const std::string& text) {
    work.replace({{"desc", Value(text)}, {"descrip", Value(text)}});
}

TEST_P(SkuWorkTablesTest, AnItemRowGoesBackIntoItsOwnItemNeverAnotherOfItsSku) {
    inEveryMode([&] {
        // IT1 and IT3 both belong to AB1, so a write-back that searched by SKU could change the
        // wrong item.
        ASSERT_TRUE(inventory::SetSKUS_SKUCursorByItem(session(), {Value("IT3")}));
        describe(*session().area("SKUS_SKU"), "Mug three, new");
        edit("SKUS_SKU", "itemnotes", Value("memo too"));
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("skus_sku")}));
        EXPECT_EQ(itemField("IT3", "descrip"), Value("Mug three, new"));
        EXPECT_EQ(itemField("IT3", "itemnotes"), Value("memo too"));
        EXPECT_EQ(itemField("IT1", "descrip"), Value("Mug one"));

        // Filled by SKU, the second item's row goes back to the second item.
        EXPECT_FALSE(inventory::SetSKUS_SKUCursorBySKU(session(), {Value("AB1")}));
        // A server sends the rows in no particular order.
        Table* bySku = session().area("SKUS_SKU");
        // The write-back works on the current row, so the table is moved to IT3 by its item name
        // and not by counting rows.
        ASSERT_TRUE(bySku->setOrder("item"));
        ASSERT_TRUE(bySku->seek(Value("IT3"), platform::SeekMode::Exact));
        describe(*session().area("SKUS_SKU"), "Mug three, again");
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKUS_SKU")}));
        EXPECT_EQ(itemField("IT3", "descrip"), Value("Mug three, again"));
        EXPECT_EQ(itemField("IT1", "descrip"), Value("Mug one"));
        // The other items of AB1 must keep their texts, and IT3 must still be stored once.
        EXPECT_EQ(itemField("TWICE", "descrip"), Value("Twice a"));
        EXPECT_EQ(rowsWhere("skus", "item", Value("IT3")), 1);
    });
}

TEST_P(SkuWorkTablesTest, AnAppendedItemRowBecomesANewItemOfItsSku) {
    inEveryMode([&] {
        EXPECT_FALSE(inventory::SetSKUS_SKUCursorBySKU(session(), {Value("AB1")}));
        Table* work = session().area("SKUS_SKU");
        platform::Record row(work->schema());
        // The row takes the SKU the work table was filled by, with an item name that is not stored
        // yet, so the write-back has to add it.
        row.set("item", Value("IT9"));
        row.set("sku", Value("AB1"));
        row.set("desc", Value("Mug nine"));
        row.set("descrip", Value("Mug nine"));
        (void)work->append(row);
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKUS_SKU")}));
        EXPECT_EQ(itemField("IT9", "descrip"), Value("Mug nine"));
        EXPECT_EQ(itemField("IT1", "descrip"), Value("Mug one"));
        // AB1 had three items, IT1, IT3 and TWICE, and IT9 makes four. The second TWICE row
        // belongs to CD3 and is not counted.
        EXPECT_EQ(rowsWhere("skus", "sku", Value("AB1")), 4);

        // The same is done after a fill by item that finds nothing. The record is used again with
        // a new item name and a memo, so it keeps the SKU and description set above.
        EXPECT_FALSE(inventory::SetSKUS_SKUCursorByItem(session(), {Value("IT8")}));
        row.set("item", Value("IT8"));
        row.set("itemnotes", Value("new memo"));
        (void)session().area("SKUS_SKU")->append(row);
        EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKUS_SKU")}));
        EXPECT_EQ(itemField("IT8", "itemnotes"), Value("new memo"));
        EXPECT_EQ(rowsWhere("skus", "item", Value("IT8")), 1);
    });
}

// --- SKUList ---------------------------------------------------------------------------------

struct ListOrderCase {
    const char* name;
    // Without a value the argument is left out of the call, which is a different case from passing
    // an empty text.
    std::optional<Value> clause;
    std::vector<std::string> items;
};

TEST_P(SkuWorkTablesTest, SkuListIsSortedByItemUnlessAnOrderClauseSaysOtherwise) {
    // The list has a row for each pair of an item and its stock record. IT2 appears twice because
    // DUP is stored twice, TWICE because it is mapped to two SKUs; IT4 has no stock record and ITD
    // is deleted, so both are missing.
    const std::vector<std::string> byItem = {"IT1", "IT2", "IT2", "IT3", "IT5", "TWICE", "TWICE"};
    // In "ORDER BY desc" the last word is the description column, while in "onhand desc" it means
    // descending: 10 for CD3, then 5 for AB1, then DUP. A clause that cannot be used falls back to
    // item order without failing the call.
    const std::vector<ListOrderCase> cases = {
        {"NoClause", std::nullopt, byItem},
        {"EmptyClause", Value(""), byItem},
        {"NotText", Value(3), byItem},
        {"WithoutOrderBy", Value("desc"), byItem},
        {"ByDescription",
         Value("ORDER BY desc"),
         {"IT5", "IT2", "IT2", "IT1", "IT3", "TWICE", "TWICE"}},
        {"DescendingThenItem",
         Value("order by onhand desc, item"),
         {"IT5", "TWICE", "IT1", "IT3", "TWICE", "IT2", "IT2"}},
        {"UnknownColumn", Value("ORDER BY colour"), byItem},
        {"MoreThanAnOrder", Value("ORDER BY item; DROP TABLE skus"), byItem},
    };
    inEveryMode([&] {
        for (const ListOrderCase& c : cases) {
            SCOPED_TRACE(c.name);
            Arguments arguments = {Value("SKULIST"), Value("")};
            if (c.clause) {
                arguments.push_back(*c.clause);
            }
            EXPECT_TRUE(inventory::CreateRemoteCursor(session(), arguments));
            EXPECT_EQ(column("SKUList", "item"), c.items);
        }
        // The three items of AB1 are still stored, so the second statement in the last clause was
        // not carried out.
        EXPECT_EQ(rowsWhere("skus", "sku", Value("AB1")), 3);
    });
}

TEST_P(SkuWorkTablesTest, SkuListColumnsComeFromBothTables) {
    inEveryMode([&] {
        ASSERT_TRUE(inventory::CreateRemoteCursor(session(), {Value("skulist"), Value(""), Value("")}));
        Table* list = session().area("SKUList");
        std::vector<std::string> names;
        for (const platform::FieldDef& field : list->schema().fields()) {
            names.push_back(field.name);
        }
        // Both the names and their order are compared, so an added or moved column has to be
        // entered here too.
        EXPECT_EQ(names, (std::vector<std::string>{"item", "desc", "cat_unlist", "onhand",
                                                   "reserved", "available", "unlist", "taxable",
                                                   "dept", "setsku", "safestk", "onorder",
                                                   "sactive", "mactive", "active", "sku"}));
        // Without an order clause the list is sorted by item, so its first row is IT1.
        list->goTop();
        // The description "Mug one" and the price 9.99 come from the item, while 9.50, the
        // quantities and the department come from the stock record AB1. Available is 5 less 1 less
        // 1, which is 3.
        const std::vector<std::pair<std::string, Value>> it1 = {
            {"desc", Value("Mug one")}, {"cat_unlist", Value(Decimal::parseOrThrow("9.99"))},
            {"onhand", Value(5)},       {"reserved", Value(1)},
            {"available", Value(3)},    {"unlist", Value(Decimal::parseOrThrow("9.50"))},
            {"taxable", Value(true)},   {"dept", Value("D1")},
            {"safestk", Value(1)},      {"sactive", Value(true)},
            {"mactive", Value(true)},   {"active", Value(true)},
            {"sku", Value("AB1")},
        };
        for (const auto& [field, value] : it1) {
            EXPECT_EQ(list->get(field), value) << field;
        }
        ASSERT_TRUE(list->setOrder("item"));
        ASSERT_TRUE(list->seek(Value("IT5"), platform::SeekMode::Exact));
        // For CD3, 10 less 2 reserved less 3 safety stock leaves 5. The item IT5 is active but its
        // stock record is not, and the combined `active` is then false.
        EXPECT_EQ(list->get("available"), Value(5));
        EXPECT_EQ(list->get("mactive"), Value(false));
        EXPECT_EQ(list->get("active"), Value(false));
    });
}

// --- SetSKUSTables ---------------------------------------------------------------------------

struct PositionCase {
    // The item to look for; "IT" is just the beginning of stored names and must count as not
    // found.
    const char* item;
    const char* result;
    const char* skusItem;    // "" for eof
    const char* skumastSku;  // "" for eof
};

TEST_P(SkuWorkTablesTest, SetSkusTablesPositionsBothTablesAndKeepsTheirOrders) {
    const std::vector<PositionCase> cases = {
        {"IT5", "OK", "IT5", "CD3"},
        {"IT4", "SKUMAST rec not found", "IT4", ""},
        {"NOPE", "SKUS rec not found", "", ""},
        {"IT", "SKUS rec not found", "", ""},
    };
    inEveryMode([&] {
        Table* skus = session().area("skus");
        Table* skumast = session().area("skumast");
        for (const PositionCase& c : cases) {
            SCOPED_TRACE(c.item);
            // Both tables get an order that a search by item or SKU would not use, so the checks
            // below can tell that it was put back.
            ASSERT_TRUE(skus->setOrder("desc"));
            ASSERT_TRUE(skumast->setOrder("dept"));
            // Each case starts from a real row, so an eof found afterwards was set by the call and
            // not left by the case before.
            skus->goTop();
            skumast->goTop();
            EXPECT_EQ(inventory::SetSKUSTables(session(), c.item), c.result);
            EXPECT_EQ(skus->order(), "desc");
            EXPECT_EQ(skumast->order(), "dept");
            // At eof there is no row to compare, so the field is read just where the case expects
            // one.
            if (*c.skusItem != '\0') {
                EXPECT_EQ(skus->get("item"), Value(c.skusItem));
            }
            if (*c.skumastSku != '\0') {
                EXPECT_EQ(skumast->get("sku"), Value(c.skumastSku));
            }
            // The results other than "OK" begin with "S". If the item was missing, `skus` must be
            // at eof; if the item was found without a stock record, as with IT4, it is `skumast`
            // that must be.
            if (*c.result != 'O') {
                EXPECT_TRUE(*c.skusItem == '\0' ? skus->eof() : skumast->eof());
            }
        }
    });
}

// --- SQL mode --------------------------------------------------------------------------------

struct SqlCase {
    const char* name;
    Procedure procedure;
    Arguments arguments;
    std::vector<std::string> calls;
    bool result;
    const char* message;  // "" for none
    // The last two fields have defaults, one row and a successful answer, so just the cases about
    // counts or failures spell them out.
    int64_t skuRows = 1;
    bool answer = true;
};

TEST_P(SkuWorkTablesTest, SqlModePassesEveryOperationToTheCursorObject) {
    // The expected calls show what is passed on: table names are trimmed, a key that is not text
    // becomes an empty one, and the item "IT1 " is sent with its blank although the message shows
    // it trimmed. Wrong arguments produce a message and no call. A lookup that the object reports
    // as successful still fails when the work table holds no row or several.
    const std::vector<SqlCase> cases = {
        {"ListWithClause",
         inventory::CreateRemoteCursor,
         {Value("skulist"), Value(""), Value("ORDER BY desc")},
         {"CreateSKUListCursor(ORDER BY desc)"},
         true,
         ""},
        {"ListWithoutClause",
         inventory::CreateRemoteCursor,
         {Value("SKULIST")},
         {"CreateSKUListCursor()"},
         true,
         ""},
        {"ListFailed",
         inventory::CreateRemoteCursor,
         {Value("SKULIST")},
         {"CreateSKUListCursor()"},
         false,
         "",
         1,
         false},
        {"Sku",
         inventory::CreateRemoteCursor,
         {Value(" Sku "), Value("AB1")},
         {"SetSKU(AB1)"},
         true,
         ""},
        {"SkuWithoutTextKey",
         inventory::CreateRemoteCursor,
         {Value("SKU"), Value(5)},
         {"SetSKU()"},
         true,
         ""},
        {"Skus", inventory::CreateRemoteCursor, {Value("SKUS")}, {"SetSKUS"}, true, ""},
        {"Skumast", inventory::CreateRemoteCursor, {Value("skumast")}, {"SetSKUMast"}, true, ""},
        {"SkumastFailed",
         inventory::CreateRemoteCursor,
         {Value("SKUMAST")},
         {"SetSKUMast"},
         false,
         "",
         1,
         false},
        {"RequerySku",
         inventory::RequeryRemoteCursor,
         {Value("SKU"), Value("AB1")},
         {"SetSKU(AB1)"},
         true,
         ""},
        {"RequerySkuWithoutKey",
         inventory::RequeryRemoteCursor,
         {Value("SKU")},
         {},
         false,
         "A key (of type: character) must be passed to create the SKUSQL cursor.  "
         "REQUERYREMOTECURSOR"},
        {"RequerySkus", inventory::RequeryRemoteCursor, {Value("skus")}, {"RequerySKUS"}, true, ""},
        {"RequerySkumast",
         inventory::RequeryRemoteCursor,
         {Value("SKUMAST")},
         {"RequerySKUMast"},
         true,
         ""},
        {"RequeryOther",
         inventory::RequeryRemoteCursor,
         {Value("cust")},
         {},
         false,
         "Invalid call to REQUERYREMOTECURSOR"},
        {"ByItem",
         inventory::SetSKUCursorByItem,
         {Value("IT1")},
         {"GetSKUFromItem(IT1)", "SetSKU(AB1)"},
         true,
         ""},
        {"ByItemTwice",
         inventory::SetSKUCursorByItem,
         {Value("IT1 ")},
         {"GetSKUFromItem(IT1 )", "SetSKU(AB1)"},
         false,
         "Multiple ITEMS found:  IT1 is in the SKUMAST table 2 time(s).",
         2},
        {"BySkuNone", inventory::SetSKUCursorBySKU, {Value("AB1")}, {"SetSKU(AB1)"}, false, "", 0},
        {"BySkuThrice",
         inventory::SetSKUMAST_SKUCursorBySKU,
         {Value("DUP")},
         {"SetSKU(DUP)"},
         false,
         "Multiple entries for a SKU found:  DUP is in the SKUMAST table 3 time(s).",
         3},
        {"BySkuFailed",
         inventory::SetSKUCursorBySKU,
         {Value("AB1")},
         {"SetSKU(AB1)"},
         false,
         "",
         1,
         false},
        {"ItemsBySku",
         inventory::SetSKUS_SKUCursorBySKU,
         {Value("AB1")},
         {"SetSKUS_SKU(AB1)"},
         true,
         ""},
        {"ItemsByItem",
         inventory::SetSKUS_SKUCursorByItem,
         {Value("IT1")},
         {"SetSKUS_SKU_ByItem(IT1)"},
         true,
         ""},
        {"UpdateForced",
         inventory::TableUpdateRemoteCursor,
         {Value("sku"), Value(true)},
         {"TableUpdate(SKU,T)"},
         true,
         ""},
        {"UpdateUnforced",
         inventory::TableUpdateRemoteCursor,
         {Value("SKUS_SKU")},
         {"TableUpdate(SKUS_SKU,F)"},
         true,
         ""},
        {"UpdateRejected",
         inventory::TableUpdateRemoteCursor,
         {Value("SKU"), Value(false)},
         {"TableUpdate(SKU,F)"},
         false,
         "",
         1,
         false},
        {"UpdateForceNotLogical",
         inventory::TableUpdateRemoteCursor,
         {Value("SKU"), Value("Y")},
         {},
         false,
         "Invalid parameter (plForce) is wrong type. TABLEUPDATEREMOTECURSOR"},
    };
    // One scripted object serves all cases, so its script and its list of calls are set anew in
    // each round.
    FakeCursors& fake = fakeCursors();
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An update refuses a work table that is not open, so both are opened with one row before
        // each case. This also removes the rows left by the case before.
        putWorkTable(session(), "SKU", 1);
        putWorkTable(session(), "SKUS_SKU", 1);
        ui().clear();
        fake.calls.clear();
        fake.skuRows = c.skuRows;
        fake.answer = c.answer;
        // The result, the calls and the messages are checked together, since a call may fail
        // silently, as a rejected update does, or with a text.
        EXPECT_EQ(c.procedure(session(), c.arguments), c.result);
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(
            ui().messages(platform::MessageKind::Message),
            *c.message == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST_P(SkuWorkTablesTest, SqlWriteBackForClient53ShowsTheNoticeFirst) {
    FakeCursors& fake = fakeCursors();
    // The notice depends on the client's version code, so it is set before the write-back is
    // called.
    session().startup.versioncode = 53;
    putWorkTable(session(), "SKU", 1);
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(session(), {Value("SKU"), Value(true)}));
    ASSERT_EQ(fake.calls, std::vector<std::string>{"TableUpdate(SKU,T)"});
    // The object noted how many texts had been shown when it was called. A count of 1 means the
    // notice was already up, which a look at the messages afterwards could not prove.
    EXPECT_EQ(fake.shownAtCall, std::vector<size_t>{1});
    EXPECT_NE(ui().lastMessage().find("TableUpdateRemoteCursor"), std::string::npos);
}

struct NullCase {
    Procedure procedure;
    Arguments arguments;
    // The procedure name expected at the end of the message, also used in the trace line.
    const char* name;
};

TEST_P(SkuWorkTablesTest, SqlModeWithoutACursorObjectSaysSo) {
    // The two SKU lookups report under SETSKUMAST_ names here, although their own names appear
    // when their arguments are wrong. The arguments are thus checked under one name and the object
    // is missed under the other.
    const std::vector<NullCase> cases = {
        {inventory::CreateRemoteCursor, {Value("SKULIST")}, "CREATEREMOTECURSOR"},
        {inventory::CreateRemoteCursor, {Value("SKU"), Value("AB1")}, "CREATEREMOTECURSOR"},
        {inventory::CreateRemoteCursor, {Value("SKUS")}, "CREATEREMOTECURSOR"},
        {inventory::RequeryRemoteCursor, {Value("SKUMAST")}, "REQUERYREMOTECURSOR"},
        {inventory::RequeryRemoteCursor, {Value("SKU"), Value("AB1")}, "REQUERYREMOTECURSOR"},
        {inventory::TableUpdateRemoteCursor, {Value("SKU")}, "TABLEUPDATEREMOTECURSOR"},
        {inventory::SetSKUCursorByItem, {Value("IT1")}, "SETSKUMAST_SKUCURSORBYITEM"},
        {inventory::SetSKUCursorBySKU, {Value("AB1")}, "SETSKUMAST_SKUCURSORBYSKU"},
        {inventory::SetSKUS_SKUCursorBySKU, {Value("AB1")}, "SETSKUS_SKUCURSORBYSKU"},
        {inventory::SetSKUS_SKUCursorByItem, {Value("IT1")}, "SETSKUS_SKUCURSORBYITEM"},
    };
    session().sql.glsql = true;
    // SKU has to be open for the update case; otherwise the call would stop earlier with "Invalid
    // parameter." and not reach the missing object.
    putWorkTable(session(), "SKU", 1);
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.arguments[0].display() + " " + c.name);
        ui().clear();
        EXPECT_FALSE(c.procedure(session(), c.arguments));
        EXPECT_EQ(
            ui().messages(platform::MessageKind::Message),
            std::vector<std::string>{
                std::string("This.oSPTCursors is null (It has not been initialized).  ") + c.name});
    }
}

QUORVANE_INSTANTIATE_ENGINES(SkuWorkTablesTest);

}  // namespace
}  // namespace quorvane::testing

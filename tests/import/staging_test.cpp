/*
 * Checks how an import prepares its staging tables: whether they exist, whether a session can hold
 * them exclusively, how they are emptied and released, and which field widths and index tags they
 * have. The fixture starts one session on first use and shares it within a test, while extra
 * sessions play further workstations. Data is written either before the tables are held or after
 * they are released, because nobody else can read or write them in between.
 */
#include "import/staging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_handler.h"
#include "core/table_open.h"
#include "customers/customer_fixture.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class StagingTest : public CustomerTest {
protected:
    // Starts the rig on the first call and returns the same session afterwards, so a test may call
    // it as often as it likes without starting a second one.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &start();
        }
        return *m_rig->session;
    }
    // Calls session() first, since m_rig is null until then.
    platform::ScriptedUi& ui() {
        (void)session();
        return m_rig->ui;
    }
    /// Replaces `settings_import_orders` by one without `usetypesel`, as older data sets
    /// have it.
    void dropTypeSelectionField() {
        platform::Database& db = data();
        // The table is stored under a name ending in "__all", which also keeps the deleted rows;
        // the view of the plain name hides them.
        const std::string view =
            db.qualified(db.physicalName(*m_registry.find("settings_import_orders")));
        const std::string all =
            db.qualified(db.physicalName(*m_registry.find("settings_import_orders")) + "__all");
        // The view selects all columns, so it goes first and comes back last: the column can then
        // be dropped without a view depending on it, and the new view lists just the columns that
        // remain.
        db.connection().exec("DROP VIEW " + view);
        db.connection().exec("ALTER TABLE " + all + " DROP COLUMN usetypesel");
        db.connection().exec("CREATE VIEW " + view + " AS SELECT * FROM " + all +
                             " WHERE NOT _deleted");
    }
    // Changes only the fields it is given once a row exists, so values from an earlier call stay.
    // An empty table gets a complete new row instead.
    void setSettings(const Fields& fields) {
        auto settings = data().open(*m_registry.find("settings_import_orders"), "settings_set");
        settings->goTop();
        if (settings->eof()) {
            platform::Record row(settings->schema());
            for (const auto& [name, value] : fields) {
                row.set(name, value);
            }
            (void)settings->append(row);
            return;
        }
        settings->replace(fields);
    }

    // Not owned here; it points at the rig that start() returned.
    SessionRig* m_rig = nullptr;
};

// Both tables are found at first and no message is shown. The cases then build on each other:
// import_items is still gone when import_orders is dropped, so their order matters.
TEST_P(StagingTest, TheStagingCheckNamesMissingTablesInEitherWording) {
    EXPECT_TRUE(import::stagingTablesPresent(session()));
    EXPECT_EQ(ui().shown().size(), 0U);
    struct Case {
        std::string dropped;
        import::StagingWording wording;
        std::string message;
    };
    const std::vector<Case> cases{
        {"import_items", import::StagingWording::General,
         "Files required for this procedure are not available.\r\rContact system administrator."},
        {"import_orders", import::StagingWording::StandardFormat,
         "One or more tables required for this procedure is/are not present in current data "
         "directory.\r\rContact your Dravik Administrator."},
    };
    for (const Case& c : cases) {
        dropDataSetTable(c.dropped);
        EXPECT_FALSE(import::stagingTablesPresent(session(), c.wording)) << c.dropped;
        EXPECT_EQ(ui().lastMessage(), c.message);
        // A failed check must not leave the missing table's area behind.
        EXPECT_EQ(session().area(c.dropped), nullptr);
    }
}

// One session sees each change at once, so the settings cannot be read just once and remembered. A
// setting whose column does not exist reads as false instead of failing.
TEST_P(StagingTest, TypeSelectionReadsFreshAndAbsentReadsFalse) {
    EXPECT_FALSE(import::useTypeSelection(session()));
    EXPECT_FALSE(import::separateDropShipItems(session()));
    setSettings({{"usetypesel", Value(true)}, {"sep_ds_itm", Value(true)}});
    EXPECT_TRUE(import::useTypeSelection(session()));
    EXPECT_TRUE(import::separateDropShipItems(session()));
    setSettings({{"usetypesel", Value(false)}});
    EXPECT_FALSE(import::useTypeSelection(session()));
    setSettings({{"usetypesel", Value(true)}});
    dropTypeSelectionField();
    EXPECT_FALSE(import::useTypeSelection(session()));
    // Still true from the first setSettings() call: the later ones did not name this field, and
    // dropping the other column leaves it alone.
    EXPECT_TRUE(import::separateDropShipItems(session()));
}

TEST_P(StagingTest, TheStagingTablesAreHeldUntilClosedAndEmptied) {
    // Rows are added before the tables are opened, as they could not be written from outside
    // afterwards. They also make the emptying below visible.
    addDataRow("import_orders", {{"ordernum", Value(int64_t{1})}, {"refno", Value("1")}});
    addDataRow("import_items", {{"ordernum", Value(int64_t{1})}, {"sku", Value("A")}});
    core::Session& first = session();
    ASSERT_TRUE(import::openStagingTables(first));
    for (std::string_view name : {import::kImportOrders, import::kImportItems}) {
        ASSERT_NE(first.area(name), nullptr);
        EXPECT_EQ(first.area(name)->mode(), platform::OpenMode::Exclusive);
        EXPECT_EQ(first.area(name)->order(), "ordernum");
    }
    // A second workstation gets the table-opening box: the table is in use (108).
    SessionRig& second = newDataSetSession();
    // The answer is scripted before the call that brings up the box. Escape ends the second
    // session, which shows as SessionEnd.
    second.ui.expectFileErrorBox(platform::ErrorBoxChoice::Escape);
    EXPECT_THROW((void)import::openStagingTables(*second.session), core::SessionEnd);
    ASSERT_EQ(second.ui.errorBoxes().size(), 1U);
    EXPECT_EQ(second.ui.errorBoxes().back().details.errorNumber, 108);
    // The failed attempt leaves neither table open in the second session.
    EXPECT_EQ(second.session->area(import::kImportOrders), nullptr);
    EXPECT_EQ(second.session->area(import::kImportItems), nullptr);

    // Held exclusively, the tables cannot be read by anyone else either.
    EXPECT_THROW((void)rows("import_orders", {"ordernum"}), platform::StoreError);
    import::emptyStagingTables(first);
    import::CloseImportTables(first);
    EXPECT_EQ(first.area(import::kImportOrders), nullptr);
    EXPECT_EQ(first.area(import::kImportItems), nullptr);
    // That the rows can be read again shows the hold is gone, and the empty result shows that the
    // emptying was kept after closing.
    EXPECT_EQ(rows("import_orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("import_items", {"ordernum"}), std::vector<std::string>{});
    // A further session now gets both tables without an error box, unlike the second one.
    SessionRig& third = newDataSetSession();
    EXPECT_TRUE(import::openStagingTables(*third.session));
    EXPECT_EQ(third.ui.errorBoxes().size(), 0U);
}

TEST_P(StagingTest, ReferencesAndOtherOrderNumbersKeepFiftyCharacters) {
    const std::string reference = "ORD-2024-03-05-0000123456-WEB";  // 29 characters
    // Fifty characters just fit. With "cut" added the text has 53, and the last three are dropped
    // without an error.
    const std::string fifty(50, 'R');
    for (const char* table : {"import_orders", "import_exceptions_orders"}) {
        addDataRow(table, {{"ordernum", Value(int64_t{1})},
                           {"refno", Value(reference)},
                           {"oth_odrnum", Value(reference)}});
        addDataRow(table, {{"ordernum", Value(int64_t{2})},
                           {"refno", Value(fifty + "cut")},
                           {"oth_odrnum", Value(fifty + "cut")}});
        // Each row comes back as its fields joined by "|", so both columns are checked at once,
        // the short reference first and the cut one second.
        EXPECT_EQ(rows(table, {"refno", "oth_odrnum"}),
                  (std::vector<std::string>{reference + "|" + reference, fifty + "|" + fifty}))
            << table;
    }
    // This table is not read from the data set: it is created as a work table from a copy of the
    // registered schema, so its width is tested on that path.
    auto exceptions = platform::WorkTable::create(
        session().store().work(),
        std::make_shared<const platform::TableSchema>(*m_registry.find("exceptions")));
    platform::Record row(exceptions->schema());
    row.set("refno", Value(reference));
    (void)exceptions->append(row);
    exceptions->goTop();
    EXPECT_EQ(exceptions->get("refno").text(), reference);
}

// Widths are compared with the registered schemas, then four tables are opened to see that the tag
// asked for becomes the active order.
TEST_P(StagingTest, TheStagingTablesAsStoredHoldTheFixedWidthsAndTags) {
    core::Session& s = session();
    struct Field {
        std::string table;
        std::string field;
        std::string declared;  // type, width and decimals
    };
    const std::vector<Field> fields{
        {"import_orders", "ordernum", "N11.0"},
        {"import_orders", "refno", "C50.0"},
        {"import_orders", "callreason", "C28.0"},
        {"import_orders", "oth_odrnum", "C50.0"},
        {"import_orders", "mop", "C1.0"},
        {"import_orders", "paymop", "C1.0"},
        {"import_orders", "exp_date", "C5.0"},
        {"import_orders", "mop2", "C1.0"},
        {"import_orders", "freq_unit", "C1.0"},
        {"import_orders", "shiptocust", "N10.0"},
        {"import_orders", "shipvia", "N10.0"},
        {"import_orders", "ccnum_alt", "C20.0"},
        {"import_exceptions_orders", "refno", "C50.0"},
        {"import_exceptions_orders", "oth_odrnum", "C50.0"},
        {"exceptions", "refno", "C50.0"},
        {"import_items", "giftwrap", "C1.0"},
        {"import_items", "resupdated", "C1.0"},
        {"import_items", "i_status", "C1.0"},
        {"import_items", "imptd_item", "C40.0"},
        {"import_orders_programs", "imp_code", "C3.0"},
        {"import_orders_programs", "sales_id", "C3.0"},
        {"import_orders_batches", "source", "C50.0"},
        {"import_orders_batches", "batchnum", "N10.0"},
        {"import_orders_batches", "imported", "N10.0"},
        {"import_orders_batches", "pending", "N10.0"},
        {"import_orders_batches", "notimport", "N10.0"},
        {"import_orders_batches", "first_odr", "N10.0"},
        {"import_orders_batches", "last_odr", "N10.0"},
        {"settings_import_orders", "sep_ds_itm", "L1.0"},
        {"settings_import_orders", "usetypesel", "L1.0"},
    };
    // Builds the text from type letter, width and decimals: type C, width 50 and no decimals give
    // "C50.0". The asserts stop the test before a missing table or field is dereferenced.
    for (const Field& f : fields) {
        const platform::TableSchema* schema = m_registry.find(f.table);
        ASSERT_NE(schema, nullptr) << f.table;
        const platform::FieldDef* field = schema->field(f.field);
        ASSERT_NE(field, nullptr) << f.table << "." << f.field;
        EXPECT_EQ(std::string(1, field->type) + std::to_string(field->width) + "." +
                      std::to_string(field->decimals),
                  f.declared)
            << f.table << "." << f.field;
    }
    // A data set holds the tables with their tags, as the importers seek them.
    for (const auto& [table, tag] :
         std::vector<std::pair<std::string, std::string>>{{"import_orders", "ordernum"},
                                                          {"import_items", "ordernum"},
                                                          {"import_orders_programs", "process"},
                                                          {"import_orders_batches", "batchnum"}}) {
        platform::Table* open =
            core::openedTable(s, table, s.dataSet.datadir, core::ModeClause::Default, tag);
        ASSERT_NE(open, nullptr) << table;
        EXPECT_EQ(open->order(), tag) << table;
    }
}

QUORVANE_INSTANTIATE_ENGINES(StagingTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks the SKU import, which turns rows of sku_import_temp into stock records in skumast and
 * catalog items in skus, and skips a SKU already stored or updates its chosen fields. One fixture
 * works through the screens or calls the table writer directly; the other sends its rows through
 * the writer that suits the current storage. Forms are queued with expectForm before
 * sku_add_update runs, because their handlers are called from inside it. Results are read back
 * from the store as bar-separated strings, and the failure tests compare them with a snapshot
 * taken before the import.
 */
#include "inventory/sku_add_update.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_screen_fixture.h"
#include "inventory/item_map_fixture.h"
#include "inventory/item_tables.h"
#include "inventory/sku_master.h"
#include "inventory/tables.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/child_processes.h"

namespace quorvane::inventory {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Strings = std::vector<std::string>;

const Date kToday(2024, 3, 5);  // the fixture clock's day

/// One row of `sku_import_temp`: SKU, item, description, price, department.
struct ImportRow {
    std::string sku;
    // When this is empty the import uses the SKU as the item code: B2 becomes item B2, while C3
    // with CI3 becomes item CI3.
    std::string item;
    std::string desc;
    // Kept as text and parsed with parseOrThrow, so a mistyped price stops the test during its
    // setup.
    std::string price;
    // An empty department is stored as ALL on a new stock record.
    std::string dept;
};

/// A selected row of `sku_import_temp` as the item import screen leaves it.
Record importRecord(const platform::TableSchema& layout, const ImportRow& r) {
    // The quantities are chosen to be recognised later. On-hand 4 reaches new stock records, while
    // reserved 9 must not turn up anywhere: new records get 0 and existing ones keep their own.
    // The reorder quantity is left unset, which is why updating that field writes 0.
    Record rec(layout);
    rec.set("sku", Value(r.sku));
    rec.set("item", Value(r.item));
    rec.set("defaultdsc", Value(r.desc));
    rec.set("unlist", Value(Decimal::parseOrThrow(r.price)));
    rec.set("dept", Value(r.dept));
    rec.set("onhand", Value(int64_t{4}));
    rec.set("reserved", Value(int64_t{9}));
    rec.set("selected", Value(true));
    return rec;
}

class SkuAddUpdateTest : public testing::InventoryScreenTest {
protected:
    // The result of find is dereferenced, so sku_import_temp must be in the registry.
    const platform::TableSchema& workLayout() { return *m_registry.find("sku_import_temp"); }

    Record workRecord(const ImportRow& r) { return importRecord(workLayout(), r); }

    /// Fills the session's `sku_import_temp` as the item import screen leaves it.
    void fillWork(core::Session& s, const std::vector<ImportRow>& rows) {
        // Any earlier work table is closed first, so the area holds just the rows given here. An
        // empty list is allowed and leaves an empty table, which is enough to open the screen.
        s.closeArea("sku_import_temp");
        platform::Table& work = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("sku_import_temp")));
        std::vector<Record> records;
        for (const ImportRow& r : rows) {
            records.push_back(workRecord(r));
        }
        work.appendAll(records);
    }

    /// A stored stock record and its alias item, as the item master would have them.
    void addExisting(const std::string& sku) {
        // These values differ from those the tests import for the same SKU, so each field shows
        // whether it was kept or overwritten. Both dates are left unset, and the alias item gets
        // neither description nor active flag, hence the later "A1|A1||F".
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"defaultdsc", Value("Old " + sku)},
                   {"unlist", Value(Decimal::parseOrThrow("5.00"))},
                   {"dept", Value("X")},
                   {"reorderqty", Value(int64_t{7})},
                   {"reserved", Value(int64_t{3})},
                   {"active", Value(true)}});
        appendRow(data(), "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
    }

    /// The stock records as "sku|unlist|dept|reorderqty|reserved|lastupdate|active|entdate".
    Strings masters() {
        // Opens its own table under a separate alias and walks it in SKU order, so it reads the
        // store without moving the record position of the area the import uses, and expected lists
        // can be written in sorted order.
        Strings out;
        auto t = data().open(*m_registry.find("skumast"), "skumast_read");
        (void)t->setOrder("sku");
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::textOf(t->get("sku")) + "|" +
                          platform::decimalOf(t->get("unlist")).toString(2) + "|" +
                          platform::textOf(t->get("dept")) + "|" + t->get("reorderqty").display() +
                          "|" + t->get("reserved").display() + "|" +
                          t->get("lastupdate").display() + "|" +
                          (platform::logicalOf(t->get("active")) ? "T" : "F") + "|" +
                          t->get("entdate").display());
        }
        return out;
    }

    /// The catalog items as "item|sku|desc|active".
    Strings items() {
        // The order is by item code, not by SKU, so C3's item CI3 is placed by its own code.
        Strings out;
        auto t = data().open(*m_registry.find("skus"), "skus_read");
        (void)t->setOrder("item");
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::textOf(t->get("item")) + "|" + platform::textOf(t->get("sku")) +
                          "|" + platform::textOf(t->get("desc")) + "|" +
                          (platform::logicalOf(t->get("active")) ? "T" : "F"));
        }
        return out;
    }

    /// The selection table built, with exactly `fields` chosen.
    void chooseFields(core::Session& s, const Strings& fields) {
        // Queues two forms and then runs the module. The first handler asks for Fields to Update,
        // which opens the second form inside that call. Both handlers have ended by the time this
        // method returns, so capturing the fields by reference holds.
        screens().expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
            m.fieldsToUpdate();
            m.exit();
        });
        screens().expectForm<SkuAddUpdateFieldSelection>([&](SkuAddUpdateFieldSelection& m) {
            // Clearing all rows first makes each toggle mean "switch on", whatever the defaults
            // were. A name without a row is passed over silently, so asking for RESERVED and DEPT
            // ends with DEPT alone.
            m.allNo();
            for (size_t i = 0; i < m.rows().size(); ++i) {
                for (const std::string& f : fields) {
                    if (m.rows()[i].fieldName == f) {
                        m.toggle(i);
                    }
                }
            }
            m.exit();
        });
        fillWork(s, {});
        sku_add_update(s);
    }

    // Uses the same display call as masters(), so expected dates match whatever the date format
    // is. An unset Date gives the text of an empty date field.
    std::string stamp(const Date& d) { return Value(d).display(); }
};

// The review's edge cases: one of three SKUs exists; the box clear, or ticked with one field.
TEST_P(SkuAddUpdateTest, TheImportAddsNewSkusAndSkipsOrUpdatesTheExistingOne) {
    struct Case {
        std::string name;
        bool update;
        Strings fields;
        std::string existing;  // A1 after the import
        std::string last;      // the message's last line
    };
    const std::string today = stamp(kToday);
    const std::string empty = stamp(Date());
    // Each A1 string follows the layout of masters(), starting from 5.00, X, 7 and 3. With UNLIST
    // chosen, the price becomes 12.50 and lastupdate becomes today, while entdate stays empty
    // because the record was not created by this import.
    const std::vector<Case> cases = {
        {"box clear",
         false,
         {},
         "A1|5.00|X|7|3|" + empty + "|T|" + empty,
         "1 were skipped as duplicates."},
        {"UNLIST only",
         true,
         {"UNLIST"},
         "A1|12.50|X|7|3|" + today + "|T|" + empty,
         "1 were updated."},
        {"REORDERQTY zeroed",
         true,
         {"REORDERQTY"},
         "A1|5.00|X|0|3|" + today + "|T|" + empty,
         "1 were updated."},
        {"RESERVED never taken",
         true,
         {"RESERVED", "DEPT"},
         "A1|5.00|NEW|7|3|" + today + "|T|" + empty,
         "1 were updated."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the previous results must go. The field selection is
        // stored too, and would otherwise carry one case's choice into the next.
        emptyTable("skumast");
        emptyTable("skus");
        emptyTable("sku_update_field_selection");
        addExisting("A1");
        core::Session& s = begin();
        if (c.update) {
            chooseFields(s, c.fields);
        }
        // A1 is already stored, B2 has neither item nor department, and C3 has its own item code.
        // That gives two new stock records, two new items and one existing SKU.
        fillWork(s, {{"A1", "", "New A1", "12.50", "NEW"},
                     {"B2", "", "Bowl", "3.00", ""},
                     {"C3", "CI3", "Cup", "2.25", "KIT"}});
        screens().expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
            // The box starts clear for this session, and column 4 shows the price with a dollar
            // sign.
            EXPECT_FALSE(m.updateExisting());
            EXPECT_EQ(m.cellText(0, 4), "$12.50");
            m.setUpdateExisting(c.update);
            m.import();
            EXPECT_TRUE(m.closed());
        });
        sku_add_update(s);
        // B2 and C3 get today as their entry date and an empty lastupdate, the reverse of an
        // updated A1.
        EXPECT_EQ(masters(), (Strings{c.existing, "B2|3.00|ALL|0|0|" + empty + "|T|" + today,
                                      "C3|2.25|KIT|0|0|" + empty + "|T|" + today}));
        // The item of A1 stays as it was in all four cases, even though the row brought the
        // description "New A1" and some cases update the stock record.
        EXPECT_EQ(items(), (Strings{"A1|A1||F", "B2|B2|Bowl|T", "CI3|C3|Cup|T"}));
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
                  Strings{" Import completed. \n\n2 Master SKUs were added. \n2 Child (Alias) "
                          "SKUs were added. \n" +
                          c.last});
        EXPECT_EQ(messages(), Strings{});
        finish();
    }
}

// Rows cleared with All No are passed over; one ticked again by hand is imported. A bad cell
// is refused with its reason and keeps its value.
TEST_P(SkuAddUpdateTest, OnlyTheSelectedRowsAreImportedAndEditsAreWhatIsWritten) {
    core::Session& s = begin();
    fillWork(s, {{"A1", "", "Vase", "1.00", "D"}, {"B2", "", "Bowl", "2.00", "D"}});
    // Cells are addressed by row and column from zero: column 0 is the tick, 1 the SKU, 3 the
    // description and 4 the price. Row 1 is therefore B2, the one ticked again.
    screens().expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
        m.allNo();
        m.setFlag(1, 0, true);
        EXPECT_FALSE(m.setCell(1, 4, "abc"));
        EXPECT_EQ(m.cellText(1, 4), "$2.00");
        // The dollar sign is accepted on input, so text in the form the grid displays can be typed
        // back.
        EXPECT_TRUE(m.setCell(1, 4, "$7.25"));
        EXPECT_TRUE(m.setCell(1, 3, "Big bowl"));
        EXPECT_FALSE(m.setCell(1, 1, "  "));
        EXPECT_EQ(m.cellText(1, 1), "B2");
        m.import();
    });
    sku_add_update(s);
    EXPECT_EQ(masters(), Strings{"B2|7.25|D|0|0|" + stamp(Date()) + "|T|" + stamp(kToday)});
    EXPECT_EQ(items(), Strings{"B2|B2|Big bowl|T"});
    // One message for each refused edit, in the order they were made: first the price, then the
    // blank SKU. The two accepted edits add none.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[0].find("is not a number"), std::string::npos) << messages()[0];
    EXPECT_EQ(messages()[1], std::string(kEmptySkuText));
    finish();
}

// A selected row without a SKU refuses the whole import with its line; a cleared one is
// passed over.
TEST_P(SkuAddUpdateTest, ASelectedRowWithoutASkuRefusesTheImport) {
    core::Session& s = begin();
    platform::Table* skumast = core::openedTable(s, "skumast", s.dataSet.datadir);
    platform::Table* skus = core::openedTable(s, "skus", s.dataSet.datadir);
    ASSERT_NE(skumast, nullptr);
    // The good row comes first on purpose. The stock table must still be empty after the refusal,
    // which shows that A1 was not written before the empty SKU was reported.
    std::vector<Record> rows = {workRecord({"A1", "", "Vase", "1.00", "D"}),
                                workRecord({"", "", "Nameless", "1.00", "D"})};
    // importRecord does not set the line number, and the error text names the line, so it is given
    // here.
    rows[0].set("lineno", Value(int64_t{1}));
    rows[1].set("lineno", Value(int64_t{2}));
    SkuImportOptions options;
    options.today = kToday;
    SkuImportCounts counts;
    std::string error;
    EXPECT_FALSE(writeImportedSkus(*skumast, *skus, rows, options, counts, error));
    EXPECT_EQ(error, "Line 2: the SKU is empty");
    EXPECT_EQ(masters(), Strings{});
    // Clearing the tick is the sole change between the two calls, so the second success shows that
    // an unselected row is not checked for a SKU.
    rows[1].set("selected", Value(false));
    EXPECT_TRUE(writeImportedSkus(*skumast, *skus, rows, options, counts, error)) << error;
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(masters().size(), 1u);
}

// Client 68: the box starts ticked; the first Fields to Update builds the table in the record's
// order without SKU, LASTUPDATE and RESERVED, three rows Yes; a second workstation is refused
// while it is open. Without the table the import asks first; No leaves the screen open.
TEST_P(SkuAddUpdateTest, ClientSixtyEightsSelectionIsBuiltOnceAndLockedWithOneTry) {
    emptyTable("sku_update_field_selection");
    core::Session& s = begin();
    s.startup.versioncode = 68;
    // begin() points m_rig at the newest session. The first rig is saved and put back so that ui()
    // and screens() below speak to the first workstation again, while the second is reached
    // through otherRig.
    testing::SessionRig* firstRig = m_rig;
    core::Session& other = begin();
    other.startup.versioncode = 68;
    testing::SessionRig* otherRig = m_rig;
    m_rig = firstRig;
    fillWork(s, {{"A1", "", "Vase", "1.00", "D"}});
    fillWork(other, {{"A1", "", "Vase", "1.00", "D"}});

    Strings yes;
    Strings names;
    // Queued for the import call in the handler below. The answer No makes that import stop
    // without writing, and the same open screen then goes on to build the selection.
    ui().expectYesNo(std::string(kNoFieldSelectionQuestion), false);
    screens().expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
        EXPECT_TRUE(m.updateExisting());
        m.import();
        EXPECT_FALSE(m.closed());
        m.fieldsToUpdate();
        m.exit();
    });
    // The second workstation runs inside this handler, on the same thread, because the first one
    // holds the table just as long as this form is open. No selection form is queued for the other
    // rig, as its request should end in a message.
    screens().expectForm<SkuAddUpdateFieldSelection>([&](SkuAddUpdateFieldSelection& m) {
        for (const auto& row : m.rows()) {
            names.push_back(row.fieldName);
            if (row.update) {
                yes.push_back(row.fieldName + "=" + SkuAddUpdateFieldSelection::updateText(true));
            }
        }
        // The other workstation's review, while this one holds the table.
        otherRig->screens.expectForm<SkuAddUpdate>([&](SkuAddUpdate& o) {
            o.fieldsToUpdate();
            o.exit();
        });
        sku_add_update(other);
        m.exit();
    });
    sku_add_update(s);
    // The rows are sorted by name, so the three Yes fields appear alphabetically, in upper case.
    EXPECT_EQ(yes, (Strings{"DEFAULTDSC=Yes", "DEPT=Yes", "UNCOST=Yes"}));
    EXPECT_EQ(names.size(), skumastFields().size() - 3);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* never : {"SKU", "LASTUPDATE", "RESERVED"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), never), 0) << never;
    }
    EXPECT_EQ(otherRig->ui.messages(platform::MessageKind::Message),
              Strings{std::string(kFieldSelectionInUseText)});
    // The chosen fields come back in lower case and not in the order of the form's rows: uncost
    // stands before dept here.
    EXPECT_EQ(chosenUpdateFields(s), (Strings{"defaultdsc", "uncost", "dept"}));
    EXPECT_EQ(masters(), Strings{});
    finish();

    // Built once: the next opening shows the stored flags, and an import asks nothing.
    screens().expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
        // No answer is queued for the question this time, because the stored selection makes it
        // unnecessary. The import can follow directly and adds A1.
        m.fieldsToUpdate();
        m.import();
    });
    screens().expectForm<SkuAddUpdateFieldSelection>([&](SkuAddUpdateFieldSelection& m) {
        EXPECT_EQ(m.rows().size(), names.size());
        m.exit();
    });
    fillWork(s, {{"A1", "", "Vase", "1.00", "D"}});
    sku_add_update(s);
    EXPECT_EQ(masters().size(), 1u);
    finish();
}

// Two workstations importing the same file at once: each SKU gets one stock record and one
// catalog item, and together they count every SKU once as added.
TEST_P(SkuAddUpdateTest, TwoProcessesImportingTheSameFileAddEachSkuOnce) {
    constexpr int kRows = 400;
    const std::string datadir = m_config.home.string() + "/data/maindata";
    // Each child works in its own process and reports through its return value: 3 when a table
    // could not be opened, 4 when the import was refused, 5 when the counts were mixed, and 0 for
    // success.
    inChildWorkstations(
        2,
        [&](testing::ChildWorkstation& workstation, int) {
            core::Session& s = workstation.session;
            std::vector<Record> rows;
            for (int i = 0; i < kRows; ++i) {
                rows.push_back(workRecord({"S" + std::to_string(i), "", "Row", "1.00", "D"}));
            }
            platform::Table* skumast = core::openedTable(s, "skumast", datadir);
            platform::Table* skus = core::openedTable(s, "skus", datadir);
            if (skumast == nullptr || skus == nullptr) {
                return 3;
            }
            SkuImportOptions options;
            options.today = kToday;
            SkuImportCounts counts;
            std::string error;
            if (!writeImportedSkus(*skumast, *skus, rows, options, counts, error)) {
                return 4;
            }
            // One child should add all 400 SKUs and the other find all 400 stored. A split such as
            // 250 added and 150 existing means the two imports interleaved, and is rejected.
            const bool whole = (counts.added == kRows && counts.existing == 0) ||
                               (counts.added == 0 && counts.existing == kRows);
            return whole ? 0 : 5;
        },
        platform::DateTime(kToday, 9, 0, 0));
    // Returns the number of rows and of distinct values; the two are equal when nothing is stored
    // twice. This also catches the case where both children claim to have added everything. A
    // query without a result gives -1, which cannot match.
    auto count = [&](const char* table, const char* field) {
        platform::Database& db = data();
        const std::string name = db.qualified(db.physicalName(*m_registry.find(table)));
        return std::pair{
            db.connection().queryInt("SELECT count(*) FROM " + name).value_or(-1),
            db.connection()
                .queryInt("SELECT count(DISTINCT " + std::string(field) + ") FROM " + name)
                .value_or(-1)};
    };
    EXPECT_EQ(count("skumast", "sku"), (std::pair<int64_t, int64_t>{kRows, kRows}));
    EXPECT_EQ(count("skus", "item"), (std::pair<int64_t, int64_t>{kRows, kRows}));
}

// A fault at row 99,999 of 100,000, after thousands of new rows have gone to the store and a
// thousand existing records have been updated, leaves both item tables as they were.
TEST_P(SkuAddUpdateTest, AFaultNearTheEndLeavesTheItemTablesUnchanged) {
    constexpr int kRows = 100'000;
    constexpr int kExisting = 1'000;
    core::Session& s = begin();
    {
        platform::Table* skumast = core::openedTable(s, "skumast", s.dataSet.datadir);
        platform::Table* skus = core::openedTable(s, "skus", s.dataSet.datadir);
        ASSERT_NE(skumast, nullptr);
        std::vector<Record> masters;
        std::vector<Record> aliases;
        // S0 to S999 get a stock record and an alias, and they overlap the first thousand import
        // rows. Department and active flag stay unset, which shows in the last check of this test.
        for (int i = 0; i < kExisting; ++i) {
            Record m(skumast->schema());
            m.set("sku", Value("S" + std::to_string(i)));
            m.set("unlist", Value(Decimal::parseOrThrow("5.00")));
            masters.push_back(m);
            Record a(skus->schema());
            a.set("item", Value("S" + std::to_string(i)));
            a.set("sku", Value("S" + std::to_string(i)));
            aliases.push_back(a);
        }
        skumast->appendAll(masters);
        skus->appendAll(aliases);
    }
    // Taken after the existing rows are stored and before the import starts, so an exact match
    // later means that neither an insert nor an update survived.
    const Strings before = masters();
    const Strings itemsBefore = items();
    std::vector<Record> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(workRecord({"S" + std::to_string(i), "", "Row", "9.99", "D"}));
    }
    platform::Table* skumast = core::openedTable(s, "skumast", s.dataSet.datadir);
    platform::Table* skus = core::openedTable(s, "skus", s.dataSet.datadir);
    SkuImportOptions options;
    options.today = kToday;
    options.updateExisting = true;
    options.updateFields = {"unlist"};
    size_t reached = 0;
    // The hook gets the zero-based row index before that row is handled, so kRows - 2, or 99,998,
    // is the 99,999th row. Recording the index proves that the import came this far and did not
    // throw earlier for another reason.
    options.beforeRow = [&](size_t row) {
        reached = row;
        if (row == kRows - 2) {
            throw std::runtime_error("fault injected");
        }
    };
    SkuImportCounts counts;
    std::string error;
    EXPECT_THROW((void)writeImportedSkus(*skumast, *skus, rows, options, counts, error),
                 std::runtime_error);
    EXPECT_EQ(reached, static_cast<size_t>(kRows - 2));
    EXPECT_EQ(masters(), before);
    EXPECT_EQ(items(), itemsBefore);

    // The same rows without the fault all land.
    options.beforeRow = nullptr;
    ASSERT_TRUE(writeImportedSkus(*skumast, *skus, rows, options, counts, error)) << error;
    // Of 100,000 rows, 1,000 were already stored, leaving 99,000 new stock records and as many new
    // items.
    EXPECT_EQ(counts.added, kRows - kExisting);
    EXPECT_EQ(counts.existing, kExisting);
    EXPECT_EQ(counts.aliases, kRows - kExisting);
    EXPECT_EQ(masters().size(), static_cast<size_t>(kRows));
    // S0 is an updated record: the price moved from 5.00 to 9.99 and lastupdate was set, but the
    // department stays empty although the row carried D, since unlist was the one field chosen.
    EXPECT_EQ(masters().front(), "S0|9.99||0|0|" + stamp(kToday) + "|F|" + stamp(Date()));
}

// The macro is given one fixture, so each parameterised fixture in these tests needs its own line.
QUORVANE_INSTANTIATE_ENGINES(SkuAddUpdateTest);

/// The import in every item storage: the data set's tables, or the SQL server's through the
/// work tables in one server transaction. A1 is stored with its alias item.
class SkuAddUpdateModesTest : public testing::ItemMapTest {
protected:
    /// The server's stock records carry the columns the import's cases read.
    void prepareServer(platform::OdbcConnection& server) override {
        // This has to run before the first record is stored, because A1 already fills defaultdsc
        // and reorderqty.
        std::string error;
        for (const char* column :
             {"defaultdsc VARCHAR(50)", "reorderqty INTEGER", "lastupdate DATE", "entdate DATE"}) {
            EXPECT_TRUE(server.execute("ALTER TABLE SKUMAST ADD " + std::string(column), {}, error))
                << error;
        }
    }
    void seed() override { addExisting(); }
    // The stock values match the other fixture's A1, but the item has a description and is
    // expected to be active, so its entry reads "A1|Old A1|.T.".
    void addExisting() {
        addRow("skumast", {{"sku", Value("A1")},
                           {"defaultdsc", Value("Old A1")},
                           {"unlist", Value(Decimal::parseOrThrow("5.00"))},
                           {"dept", Value("X")},
                           {"reorderqty", Value(int64_t{7})},
                           {"reserved", Value(int64_t{3})},
                           {"active", Value(true)}});
        addItem("A1", "A1", "Old A1");
    }
    /// Every stored row of the import's SKUs back to A1 alone.
    void reset(const Strings& skus) {
        // Both deletes go by SKU, so an item stored under another code, such as CI3 for C3, is
        // removed as well. A1 must be in the list, or it would be stored a second time below.
        for (const std::string& sku : skus) {
            deleteRows("skumast", "sku", Value(sku));
            deleteRows("skus", "sku", Value(sku));
        }
        addExisting();
    }

    Record workRecord(const ImportRow& r) {
        return importRecord(*m_registry.find("sku_import_temp"), r);
    }
    std::vector<Record> workRecords(const std::vector<ImportRow>& rows) {
        std::vector<Record> records;
        for (const ImportRow& r : rows) {
            records.push_back(workRecord(r));
        }
        return records;
    }

    /// The import's write in the session's storage.
    bool write(const std::vector<Record>& rows, const SkuImportOptions& options,
               SkuImportCounts& counts, std::string& error) {
        return write(session(), rows, options, counts, error);
    }
    bool write(core::Session& s, const std::vector<Record>& rows, const SkuImportOptions& options,
               SkuImportCounts& counts, std::string& error) {
        // The server writer takes the session, while the table writer takes two opened tables.
        // Having the choice in one place lets the tests use the same rows and checks for every
        // storage.
        if (sqlMode()) {
            return writeImportedSkusOnServer(s, rows, options, counts, error);
        }
        platform::Table* skumast = core::openedTable(s, "skumast", s.dataSet.datadir);
        platform::Table* skus = core::openedTable(s, "skus", s.dataSet.datadir);
        EXPECT_NE(skumast, nullptr);
        EXPECT_NE(skus, nullptr);
        return writeImportedSkus(*skumast, *skus, rows, options, counts, error);
    }

    /// A stock record as "unlist|dept|reorderqty|onhand|reserved|lastupdate|active|entdate",
    /// "none" when it is not stored.
    std::string master(const std::string& sku) {
        // Duplicates are reported as "several" rather than hidden behind the first row, so a SKU
        // stored twice fails the comparison. Cells are compared as stored text, which is why
        // prices read 12.5 and 3 without padding.
        const auto rows = storedRows("skumast", "sku", Value(sku),
                                     {"unlist", "dept", "reorderqty", "onhand", "reserved",
                                      "lastupdate", "active", "entdate"});
        if (rows.size() != 1) {
            return rows.empty() ? "none" : "several";
        }
        std::string out;
        for (const std::string& cell : rows[0]) {
            out += (out.empty() ? "" : "|") + cell;
        }
        return out;
    }
    /// The catalog items of a SKU as "item|descrip|active" entries.
    Strings items(const std::string& sku) {
        Strings out;
        for (const auto& row :
             storedRows("skus", "sku", Value(sku), {"item", "descrip", "active"})) {
            out.push_back(row[0] + "|" + row[1] + "|" + row[2]);
        }
        // Sorted here so that the expected lists do not depend on the order in which a storage
        // returns its rows.
        std::sort(out.begin(), out.end());
        return out;
    }
    /// The rows of a local copy in SQL mode (the data set's table otherwise).
    int64_t localRows(const char* alias) {
        // Gives -1 when the area is not open, which keeps a missing area distinct from an empty
        // one.
        platform::Table* t = session().area(alias);
        return t == nullptr ? -1 : t->count();
    }

    std::string stamp(const Date& d) { return Value(d).display(); }
};

// The review's edge cases in every storage: one of three SKUs exists; the box clear, or
// ticked with chosen fields.
TEST_P(SkuAddUpdateModesTest, TheImportAddsSkipsOrUpdatesInEveryStorage) {
    struct Case {
        std::string name;
        bool update;
        Strings fields;
        std::string existing;  // A1 after the import
    };
    const std::string today = stamp(kToday);
    const std::string empty = stamp(Date());
    const std::vector<Case> cases = {
        {"box clear", false, {}, "5|X|7|0|3|" + empty + "|.T.|" + empty},
        {"UNLIST only", true, {"UNLIST"}, "12.5|X|7|0|3|" + today + "|.T.|" + empty},
        {"REORDERQTY zeroed", true, {"REORDERQTY"}, "5|X|0|0|3|" + today + "|.T.|" + empty},
        {"RESERVED never taken",
         true,
         {"RESERVED", "DEPT"},
         "5|NEW|7|0|3|" + today + "|.T.|" + empty},
    };
    inEveryMode([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            reset({"A1", "B2", "C3"});
            SkuImportOptions options;
            options.today = kToday;
            options.updateExisting = c.update;
            // The names go straight to the writer, without the selection form that leaves RESERVED
            // out. The last case therefore shows that the writer itself ignores it: A1 keeps 3 and
            // does not take the row's 9. Upper-case names work here, as lower-case ones do in the
            // fault tests.
            options.updateFields = c.fields;
            SkuImportCounts counts;
            std::string error;
            ASSERT_TRUE(write(workRecords({{"A1", "", "New A1", "12.50", "NEW"},
                                           {"B2", "", "Bowl", "3.00", ""},
                                           {"C3", "CI3", "Cup", "2.25", "KIT"}}),
                              options, counts, error))
                << error;
            // The three numbers are stock records added, items added and SKUs already stored.
            // Comparing the finished texts checks them together.
            EXPECT_EQ(skuImportCompletedText(counts, c.update),
                      skuImportCompletedText({2, 2, 1}, c.update));
            EXPECT_EQ(master("A1"), c.existing);
            // On-hand 4 comes from the imported row, while reserved is 0 and not the row's 9. A1
            // above has on-hand 0 because none was set when it was stored.
            EXPECT_EQ(master("B2"), "3|ALL|0|4|0|" + empty + "|.T.|" + today);
            EXPECT_EQ(master("C3"), "2.25|KIT|0|4|0|" + empty + "|.T.|" + today);
            EXPECT_EQ(items("A1"), Strings{"A1|Old A1|.T."});
            EXPECT_EQ(items("B2"), Strings{"B2|Bowl|.T."});
            EXPECT_EQ(items("C3"), Strings{"CI3|Cup|.T."});
            EXPECT_EQ(ui().messages(platform::MessageKind::Message), Strings{});
        }
    });
}

// The screen's Import writes in SQL mode too, shows the counts and leaves the local copies
// fetched again from what was stored.
TEST_P(SkuAddUpdateModesTest, TheScreensImportWritesInEveryStorage) {
    inEveryMode([&] {
        core::Session& s = session();
        const int64_t mastersBefore = localRows("skumast");
        const int64_t itemsBefore = localRows("skus");
        s.closeArea("sku_import_temp");
        platform::Table& work = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("sku_import_temp")));
        // B2 comes twice with different items. The first row creates the stock record, and the
        // second counts as existing but still adds item BI2. With A1 that makes one record added,
        // two items added and two existing.
        work.appendAll(workRecords({{"A1", "", "New A1", "12.50", "NEW"},
                                    {"B2", "", "Bowl", "3.00", ""},
                                    {"B2", "BI2", "Bowl again", "3.50", ""}}));
        m_rig->screens.expectForm<SkuAddUpdate>([&](SkuAddUpdate& m) {
            m.import();
            EXPECT_TRUE(m.closed());
        });
        sku_add_update(s);
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
                  Strings{skuImportCompletedText({1, 2, 2}, false)});
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), Strings{});
        // The price is 3 from the first B2 row; the later 3.50 is not taken because the update box
        // is clear.
        EXPECT_EQ(master("B2"), "3|ALL|0|4|0|" + stamp(Date()) + "|.T.|" + stamp(kToday));
        EXPECT_EQ(items("B2"), (Strings{"B2|Bowl|.T.", "BI2|Bowl again|.T."}));
        // In SQL mode these areas are local copies, so the higher counts show that they were read
        // again after the server accepted the rows.
        if (sqlMode()) {
            EXPECT_EQ(localRows("skumast"), mastersBefore + 1);
            EXPECT_EQ(localRows("skus"), itemsBefore + 2);
        }
    });
}

// A fault in the middle, after new records and an update have gone to the store, leaves the
// stored rows and the local copies as they were; the same rows then all land.
TEST_P(SkuAddUpdateModesTest, AFaultInTheMiddleLeavesEveryStorageUnchanged) {
    constexpr int kRows = 40;
    inEveryMode([&] {
        // A1 stands at index 0, so S0 is at index 1 and the fault at index 20 strikes before S19.
        // By then one update and 19 new SKUs have been handled, and both kinds have to be undone.
        std::vector<ImportRow> rows = {{"A1", "", "New A1", "12.50", "D"}};
        for (int i = 0; i < kRows; ++i) {
            rows.push_back({"S" + std::to_string(i), "", "Row", "9.99", "D"});
        }
        const int64_t mastersBefore = localRows("skumast");
        const int64_t itemsBefore = localRows("skus");
        const std::string a1 = master("A1");
        SkuImportOptions options;
        options.today = kToday;
        options.updateExisting = true;
        options.updateFields = {"unlist"};
        options.beforeRow = [&](size_t row) {
            if (row == kRows / 2) {
                throw std::runtime_error("fault injected");
            }
        };
        SkuImportCounts counts;
        std::string error;
        EXPECT_THROW((void)write(workRecords(rows), options, counts, error), std::runtime_error);
        EXPECT_EQ(master("A1"), a1);
        EXPECT_EQ(master("S0"), "none");
        EXPECT_EQ(items("S0"), Strings{});
        EXPECT_EQ(localRows("skumast"), mastersBefore);
        EXPECT_EQ(localRows("skus"), itemsBefore);

        options.beforeRow = nullptr;
        ASSERT_TRUE(write(workRecords(rows), options, counts, error)) << error;
        EXPECT_EQ(counts.added, kRows);
        EXPECT_EQ(counts.existing, 1);
        // The bar is part of the compared text, so 12.5 has to be the whole price and not just its
        // beginning.
        EXPECT_EQ(master("A1").substr(0, 5), "12.5|");
        EXPECT_EQ(master("S39"), "9.99|D|0|4|0|" + stamp(Date()) + "|.T.|" + stamp(kToday));
    });
}

// Two sessions whose local copies were read before either imported: the second finds the
// first one's records where it looks them up, and adds none twice.
TEST_P(SkuAddUpdateModesTest, TwoSessionsImportingTheSameRowsAddEachSkuOnce) {
    inEveryMode([&] {
        core::Session& first = session();
        // Opened before the first import, so in SQL mode its local copies know nothing of N1 and
        // N2. Looking the SKUs up there would add them again.
        core::Session& second = *openSession().session;
        const std::vector<Record> rows =
            workRecords({{"N1", "", "New", "1.00", "D"}, {"N2", "NI2", "New", "2.00", "D"}});
        SkuImportOptions options;
        options.today = kToday;
        SkuImportCounts counts;
        std::string error;
        ASSERT_TRUE(write(first, rows, options, counts, error)) << error;
        EXPECT_EQ(counts.added, 2);
        ASSERT_TRUE(write(second, rows, options, counts, error)) << error;
        // The same counts object is passed to both imports. Zero after an earlier 2 shows that the
        // writer starts its counts afresh on each call.
        EXPECT_EQ(counts.added, 0);
        EXPECT_EQ(counts.aliases, 0);
        EXPECT_EQ(counts.existing, 2);
        EXPECT_EQ(master("N1"), "1|D|0|4|0|" + stamp(Date()) + "|.T.|" + stamp(kToday));
        EXPECT_EQ(master("N2"), "2|D|0|4|0|" + stamp(Date()) + "|.T.|" + stamp(kToday));
        EXPECT_EQ(items("N2"), Strings{"NI2|New|.T."});
    });
}

// A row the server refuses, after rows of both tables were sent, takes back the whole
// import on the server and leaves the local copies as they were.
TEST_P(SkuAddUpdateModesTest, ARowTheServerRefusesTakesBackTheWholeImport) {
    // Only the server storages are covered, since the refusal comes from a trigger on the server.
    // PostgreSQL is passed over when no connection base is configured.
    for (testing::ItemStorage storage :
         {testing::ItemStorage::SqliteServer, testing::ItemStorage::PostgresServer}) {
        if (storage == testing::ItemStorage::PostgresServer && testing::psqlOdbcBase().empty()) {
            continue;
        }
        SCOPED_TRACE(testing::itemStorageName(storage));
        enterMode(storage);
        // A fatal failure inside enterMode ends just that function, so it has to be tested for
        // here before the session is used.
        ASSERT_FALSE(HasFatalFailure());
        std::string error;
        const bool postgres = storage == testing::ItemStorage::PostgresServer;
        // Both variants refuse an insert into SKUS whose item is BAD. PostgreSQL needs the
        // function to exist before the trigger that names it, so the statements run in list order;
        // SQLite holds the body in the trigger itself.
        const std::vector<std::string> trigger =
            postgres ? std::vector<std::string>{
                           "CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN IF NEW.item "
                           "= 'BAD' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                           "LANGUAGE plpgsql",
                           "CREATE TRIGGER refuse_bad BEFORE INSERT ON SKUS FOR EACH ROW "
                           "EXECUTE FUNCTION refuse_bad()"}
                     : std::vector<std::string>{
                           "CREATE TRIGGER refuse_bad BEFORE INSERT ON SKUS WHEN NEW.item = "
                           "'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"};
        for (const std::string& sql : trigger) {
            ASSERT_TRUE(m_server->execute(sql, {}, error)) << error;
        }
        core::Session& s = session();
        const int64_t mastersBefore = localRows("skumast");
        const int64_t itemsBefore = localRows("skus");
        const std::string a1 = master("A1");
        SkuImportOptions options;
        options.today = kToday;
        options.updateExisting = true;
        options.updateFields = {"unlist"};
        SkuImportCounts counts;
        // The order matters: an update of A1 and a complete new SKU come before the refused item,
        // so there is work in both tables to take back. N2's own stock record must be gone as
        // well.
        EXPECT_FALSE(write(s,
                           workRecords({{"A1", "", "New A1", "12.50", "D"},
                                        {"N1", "", "New", "1.00", "D"},
                                        {"N2", "BAD", "New", "2.00", "D"}}),
                           options, counts, error));
        // The message ends with the SKU of the refused row, N2, not with its item code BAD.
        EXPECT_EQ(error, std::string(kSkuServerRefusedText) + "N2");
        EXPECT_EQ(master("A1"), a1);
        EXPECT_EQ(master("N1"), "none");
        EXPECT_EQ(master("N2"), "none");
        EXPECT_EQ(items("N1"), Strings{});
        EXPECT_EQ(localRows("skumast"), mastersBefore);
        EXPECT_EQ(localRows("skus"), itemsBefore);
        // A refused import must not leave either of these areas open in the session.
        EXPECT_EQ(s.area("SKU"), nullptr);
        EXPECT_EQ(s.area("SKUS_SKU"), nullptr);
    }
}

// While an import's writes are held, another connection's write of either item table is
// refused (after its wait); once they end it goes through. PostgreSQL lists both locks.
TEST_P(SkuAddUpdateModesTest, HeldWritesKeepOtherWritersOutOfBothItemTables) {
    for (testing::ItemStorage storage :
         {testing::ItemStorage::SqliteServer, testing::ItemStorage::PostgresServer}) {
        if (storage == testing::ItemStorage::PostgresServer && testing::psqlOdbcBase().empty()) {
            continue;
        }
        SCOPED_TRACE(testing::itemStorageName(storage));
        enterMode(storage);
        ASSERT_FALSE(HasFatalFailure());
        const bool postgres = storage == testing::ItemStorage::PostgresServer;
        std::string error;
        // The other writer gives up soon: its own lock wait, or the SQLite driver's.
        platform::OdbcConnection* other = m_server.get();
        std::unique_ptr<platform::OdbcConnection> shortConnection;
        if (postgres) {
            ASSERT_TRUE(other->execute("SET lock_timeout = '200ms'", {}, error)) << error;
        } else {
            std::string shortWait = m_connectionString;
            const size_t at = shortWait.find("Timeout=");
            ASSERT_NE(at, std::string::npos) << shortWait;
            // Replaces the text from "Timeout=" up to the next semicolon. If the setting is the
            // last one, find returns npos, the length becomes very large, and replace stops at the
            // end of the string.
            shortWait.replace(at, shortWait.find(';', at) - at, "Timeout=200");
            shortConnection = platform::OdbcConnection::connect(shortWait, "", "", error);
            ASSERT_NE(shortConnection, nullptr) << error;
            other = shortConnection.get();
        }
        // Counts the table locks of the held import. The names are in lower case because
        // PostgreSQL folds unquoted identifiers. This lock mode conflicts with the one an INSERT
        // takes, while plain reads go on. A missing result gives "?", which matches neither
        // expected count.
        auto locks = [&] {
            platform::OdbcResult result;
            EXPECT_TRUE(m_server->query(
                // This test's own tables only: the server is shared with other tests.
                "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation WHERE "
                "c.relname IN ('skumast', 'skus') AND l.mode = 'ShareRowExclusiveLock' AND "
                "l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                "AND c.relnamespace = to_regnamespace(current_schema())",
                {}, result, error))
                << error;
            return result.rows.empty() || !result.rows[0][0] ? std::string("?")
                                                             : *result.rows[0][0];
        };
        const std::vector<std::string> writes = {
            "INSERT INTO SKUMAST (sku) VALUES ('W1')",
            "INSERT INTO SKUS (item, sku) VALUES ('W1', 'W1')"};
        {
            HeldServerWrites server(session());
            ASSERT_TRUE(server.begin());
            ASSERT_TRUE(server.holdItemTables());
            if (postgres) {
                EXPECT_EQ(locks(), "2");
            }
            for (const std::string& sql : writes) {
                // Both tables are tried, so a lock on just one of them would let an insert through
                // and fail here. The short wait set above keeps each refusal quick.
                EXPECT_FALSE(other->execute(sql, {}, error)) << sql;
            }
        }
        if (postgres) {
            EXPECT_EQ(locks(), "0");
        }
        // The same statements now succeed on the same connection, so the earlier refusals came
        // from the held writes and not from the statements themselves.
        for (const std::string& sql : writes) {
            EXPECT_TRUE(other->execute(sql, {}, error)) << error;
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(SkuAddUpdateModesTest);

}  // namespace
}  // namespace quorvane::inventory

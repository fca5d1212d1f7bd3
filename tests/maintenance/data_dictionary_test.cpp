/*
 * Checks that the data dictionary rows in table_structures and table_indexes match the table
 * definitions in a schema registry. Most tests fill the dictionary from small registries made on
 * the spot, often twice with one definition changed, and inspect the counts and the stored rows.
 * Others go through update_data_dictionary, which also asks whether to empty the dictionary and
 * reports the outcome to the user. Each test starts by creating all tables and emptying the
 * dictionary, since otherwise the rows already there would distort the counts.
 */
#include "maintenance/data_dictionary.h"

#include <map>
#include <optional>
#include <sstream>

#include "maintenance/maintenance_fixture.h"
#include "maintenance/tables.h"
#include "platform/store/store.h"

namespace quorvane::testing {
namespace {

using platform::DatabaseKind;
using platform::DateTime;
using platform::FieldDef;
using platform::TableDef;
using platform::TableSchema;
using platform::TagDef;
using platform::Value;

// Turns the location text of a dictionary row back into a database kind. An unknown text becomes
// Work, a kind the expected tables never have, so a wrong location shows up as a difference in the
// comparison.
DatabaseKind kindOf(const std::string& location) {
    static const std::map<std::string, DatabaseKind> kKinds = {
        {"installation", DatabaseKind::Installation},
        {"dataset", DatabaseKind::DataSet},
        {"recnos", DatabaseKind::Recnos},
        {"workstation", DatabaseKind::Workstation}};
    auto it = kKinds.find(location);
    return it == kKinds.end() ? DatabaseKind::Work : it->second;
}

/// One line per table: name, database, fields and tags, for comparing definitions.
std::string describe(const TableSchema& table) {
    std::ostringstream out;
    // Table, field and tag names are lowered because the dictionary keeps them in capitals while
    // the registry may not. Tag expressions are compared exactly as written.
    out << platform::lower(table.name()) << " kind " << static_cast<int>(table.database()) << " |";
    for (const FieldDef& f : table.fields()) {
        out << " " << platform::lower(f.name) << " " << f.type << "(" << f.width << ","
            << f.decimals << ")";
    }
    out << " |";
    for (const platform::CompiledTag& t : table.tags()) {
        out << " " << platform::lower(t.def.name) << "=" << t.def.expression;
    }
    return out.str();
}

class DataDictionaryTest : public MaintenanceTest {
protected:
    /// Every table, with the dictionary emptied again: the tables come with a filled one.
    void createTablesEmptyDictionary() {
        createAllTables();
        platform::Database& install = store().installation();
        for (const char* table : {"table_structures", "table_indexes"}) {
            // Deletes from the __all table itself, so that rows marked as deleted go too and
            // cannot turn up in a later check.
            install.connection().exec("DELETE FROM " +
                                      install.qualified(std::string(table) + "__all"));
        }
    }

protected:
    std::unique_ptr<platform::Table> open(const std::string& table) {
        return store().installation().open(schema(table), table);
    }

    /// Fills the dictionary from `registry` with the clock at `now`.
    maintenance::DictionaryCounts fill(const platform::SchemaRegistry& registry, DateTime now) {
        // Calls the filling step directly, without the question and the messages of
        // update_data_dictionary, so callers need no scripted answers. The counts returned cover
        // this call only.
        auto structures = open("table_structures");
        auto indexes = open("table_indexes");
        return maintenance::fillDataDictionary(*structures, *indexes, registry, now);
    }

    /// The table definitions the dictionary rows describe, rebuilt, by dictionary name.
    std::map<std::string, std::string> rebuilt() {
        // Reverses the dictionary: field rows are grouped by table name into definitions, index
        // rows add the tags, and each definition is then described in the same form as a registry
        // table.
        std::map<std::string, TableDef> defs;
        auto structures = open("table_structures");
        for (const platform::Record& r : rows(*structures)) {
            std::string file = r.get("table_name").text();
            // The first row of a table creates its entry and later rows add to it, so the field
            // order compared is the order of the stored rows.
            TableDef& def = defs[file];
            // Cuts off the four characters of the extension: PROBE.DBF has nine, so five remain,
            // giving probe.
            def.name = platform::lower(file.substr(0, file.size() - 4));
            def.database = kindOf(r.get("location").text());
            // at(0) throws on an empty field type, so a row without one fails the test instead of
            // passing unnoticed.
            def.fields.push_back(FieldDef{platform::lower(r.get("field_name").text()),
                                          r.get("field_type").text().at(0),
                                          static_cast<int>(r.get("field_len").integer()),
                                          static_cast<int>(r.get("field_dec").integer())});
        }
        auto indexes = open("table_indexes");
        for (const platform::Record& r : rows(*indexes)) {
            // An index row whose table has no field rows would create an entry without fields
            // here, which then differs from what is expected.
            defs[r.get("table_name").text()].tags.push_back(
                TagDef{.name = platform::lower(r.get("index_name").text()),
                       .expression = r.get("index_stmt").text()});
        }
        std::map<std::string, std::string> out;
        for (auto& [file, def] : defs) {
            out.emplace(file, describe(TableSchema(def)));  // the tags must compile again
        }
        return out;
    }

    /// The dictionary row of one field.
    std::optional<platform::Record> fieldRow(const std::string& table, const std::string& field) {
        // Scans all rows for an exact match, so both names must be given as stored: in capitals,
        // and the table with its .DBF ending.
        auto structures = open("table_structures");
        for (const platform::Record& r : rows(*structures)) {
            if (r.get("table_name").text() == table && r.get("field_name").text() == field) {
                return r;
            }
        }
        return std::nullopt;
    }
};

TEST_P(DataDictionaryTest, DictionaryDescribesExactlyTheStoredTablesOfTheRegistry) {
    createTablesEmptyDictionary();
    // The dictionary is already empty, so answering no makes the update add every row without
    // zapping first.
    m_ui.expectYesNo("Zap the data dictionary data first?", false);
    EXPECT_EQ(maintenance::update_data_dictionary(session()), 0);
    EXPECT_EQ(m_ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(m_ui.lastMessage(), "Data Dictionary Update has been completed.");
    EXPECT_FALSE(m_ui.currentWait().has_value());

    std::map<std::string, std::string> expected;
    for (const TableSchema* table : m_registry.tables()) {
        // Work tables are not stored anywhere lasting, and the dictionary must leave them out.
        // Comparing whole maps catches an extra table as well as a missing one.
        if (table->database() != DatabaseKind::Work) {
            expected.emplace(platform::upper(table->name()) + ".DBF", describe(*table));
        }
    }
    EXPECT_EQ(rebuilt(), expected);

    auto structures = open("table_structures");
    for (const platform::Record& r : rows(*structures)) {
        // A newly added row carries the time of the run and no note; notes appear only once a
        // definition changes.
        EXPECT_EQ(r.get("dateadded"), Value(m_clock.now()));
        EXPECT_EQ(r.get("comments"), Value(""));
    }
}

TEST_P(DataDictionaryTest, RunningAgainChangesNothing) {
    createTablesEmptyDictionary();
    maintenance::DictionaryCounts first = fill(m_registry, m_clock.now());
    // Without these two checks a fill that did nothing at all would pass the comparison below.
    EXPECT_GT(first.fieldsAdded, 0);
    EXPECT_GT(first.tagsAdded, 0);
    auto before = rebuilt();
    // The clock is a minute further on, yet every count must be zero: a later time alone is no
    // reason to touch a row.
    EXPECT_EQ(fill(m_registry, m_clock.now().addSeconds(60)), maintenance::DictionaryCounts{});
    EXPECT_EQ(rebuilt(), before);
}

// One field defined twice, with what its row must hold after the second fill. The expected note
// names the old value and the time of the change.
struct NoteCase {
    const char* name;
    FieldDef before;
    FieldDef after;
    const char* type;  // stored afterwards
    int width;
    int decimals;
    const char* comments;
};

// Old widths and decimals are right-aligned in ten columns after the space that follows "Was", so
// 20 has nine spaces before it and 8 has ten. Only one note is kept: when C(8) becomes N(12), the
// row takes both new values but the note mentions the length alone. The carriage return at the end
// belongs to the stored text.
const NoteCase kNoteCases[] = {
    {"width",
     {"probe_fld", 'C', 20, 0},
     {"probe_fld", 'C', 25, 0},
     "C",
     25,
     0,
     " Changed field length. Was         20   Change on: 03/06/2024 09:30:05\r"},
    {"type only",
     {"probe_fld", 'C', 10, 0},
     {"probe_fld", 'M', 10, 0},
     "M",
     10,
     0,
     " Changed field type. Was C   Change on: 03/06/2024 09:30:05\r"},
    {"type and width: the width note stays",
     {"probe_fld", 'C', 8, 0},
     {"probe_fld", 'N', 12, 0},
     "N",
     12,
     0,
     " Changed field length. Was          8   Change on: 03/06/2024 09:30:05\r"},
    {"decimals",
     {"probe_fld", 'N', 10, 2},
     {"probe_fld", 'N', 10, 3},
     "N",
     10,
     3,
     " Changed field dec. Was          2   Change on: 03/06/2024 09:30:05\r"},
    {"unchanged", {"probe_fld", 'N', 10, 2}, {"probe_fld", 'N', 10, 2}, "N", 10, 2, ""},
};

TEST_P(DataDictionaryTest, ChangedFieldTakesTheNewDefinitionWithTheNoteOfItsLastChange) {
    createTablesEmptyDictionary();
    const DateTime added = m_clock.now();
    const DateTime changed(platform::Date(2024, 3, 6), 9, 30, 5);
    for (const NoteCase& c : kNoteCases) {
        SCOPED_TRACE(c.name);
        // The position in the array gives each case its own table, probe_0 to probe_4, so rows
        // left by earlier cases do not interfere. This needs c to be a reference into kNoteCases;
        // a copy would make the subtraction meaningless.
        std::string table = "probe_" + std::to_string(&c - kNoteCases);
        platform::SchemaRegistry before;
        before.add(TableDef{.name = table, .fields = {c.before}});
        platform::SchemaRegistry after;
        after.add(TableDef{.name = table, .fields = {c.after}});
        (void)fill(before, added);
        maintenance::DictionaryCounts counts = fill(after, changed);
        // A field counts once however many of its properties changed, so type and width together
        // still give 1.
        EXPECT_EQ(counts.fieldsChanged, std::string(c.comments).empty() ? 0 : 1);
        EXPECT_EQ(counts.fieldsAdded, 0);

        auto row = fieldRow(platform::upper(table) + ".DBF", "PROBE_FLD");
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->get("field_type"), Value(c.type));
        EXPECT_EQ(row->get("field_len"), Value(c.width));
        EXPECT_EQ(row->get("field_dec"), Value(c.decimals));
        EXPECT_EQ(row->get("comments"), Value(c.comments));
        // The row keeps the date of its first fill; the time of the change appears only in the
        // note.
        EXPECT_EQ(row->get("dateadded"), Value(added));
    }
}

TEST_P(DataDictionaryTest, ChangedKeyExpressionReplacesTheStatementWithoutANote) {
    createTablesEmptyDictionary();
    platform::SchemaRegistry before;
    before.add(TableDef{.name = "probe",
                        .fields = {FieldDef{"lastname", 'C', 20, 0}},
                        .tags = {TagDef{.name = "lastname", .expression = "lastname"}}});
    platform::SchemaRegistry after;
    after.add(TableDef{.name = "probe",
                       .fields = {FieldDef{"lastname", 'C', 20, 0}},
                       .tags = {TagDef{.name = "lastname", .expression = "upper(lastname)"}}});
    (void)fill(before, m_clock.now());
    maintenance::DictionaryCounts counts = fill(after, m_clock.now());
    // The tag is recognised by its name, so a new expression counts as a change and not as a
    // second tag.
    EXPECT_EQ(counts.tagsChanged, 1);
    EXPECT_EQ(counts.tagsAdded, 0);
    auto indexes = open("table_indexes");
    std::vector<platform::Record> all = rows(*indexes);
    // One row proves that the statement was replaced in place, and all[0] is read only after this
    // check.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].get("table_name"), Value("PROBE.DBF"));
    EXPECT_EQ(all[0].get("index_name"), Value("LASTNAME"));
    // The names are stored in capitals, but the expression keeps the case it was written in.
    EXPECT_EQ(all[0].get("index_stmt"), Value("upper(lastname)"));
}

TEST_P(DataDictionaryTest, FieldsSharingTheirFirstTwelveCharactersKeepRowsOfTheirOwn) {
    createTablesEmptyDictionary();
    platform::SchemaRegistry before;
    // Both names begin with shipping_add, their first twelve characters. Matching on those alone
    // would merge the two fields into one row.
    before.add(TableDef{.name = "probe",
                        .fields = {FieldDef{"shipping_address1", 'C', 30, 0},
                                   FieldDef{"shipping_address2", 'C', 40, 0}}});
    platform::SchemaRegistry after;
    after.add(TableDef{.name = "probe",
                       .fields = {FieldDef{"shipping_address1", 'C', 30, 0},
                                  FieldDef{"shipping_address2", 'C', 50, 0}}});
    EXPECT_EQ(fill(before, m_clock.now()).fieldsAdded, 2);
    // Only the second field differs, 40 against 50, so a count of 1 and an untouched width of 30
    // show that the change reached the right row.
    EXPECT_EQ(fill(after, m_clock.now()).fieldsChanged, 1);
    EXPECT_EQ(fieldRow("PROBE.DBF", "SHIPPING_ADDRESS1")->get("field_len"), Value(30));
    EXPECT_EQ(fieldRow("PROBE.DBF", "SHIPPING_ADDRESS2")->get("field_len"), Value(50));
}

struct ZapCase {
    const char* name;
    bool zap;
    bool staleRowKept;
};

// Order matters little to the result: the first case leaves its stale row behind, the second adds
// another, and emptying has to remove both.
const ZapCase kZapCases[] = {
    {"kept without emptying", false, true},
    {"gone after emptying", true, false},
};

TEST_P(DataDictionaryTest, EmptyingFirstDropsRowsOfFieldsThatNoLongerExist) {
    createTablesEmptyDictionary();
    for (const ZapCase& c : kZapCases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope closes this table before the update opens the dictionary itself.
            auto structures = open("table_structures");
            platform::Record stale(structures->schema());
            stale.set("table_name", Value("CUST.DBF"));
            stale.set("field_name", Value("GONE"));
            stale.set("field_type", Value("C"));
            structures->append(stale);
        }
        m_ui.expectYesNo("Zap the data dictionary data first?", c.zap);
        EXPECT_EQ(maintenance::update_data_dictionary(session()), 0);
        EXPECT_EQ(fieldRow("CUST.DBF", "GONE").has_value(), c.staleRowKept);
        // Present in both cases, which shows that emptying is followed by a complete refill.
        EXPECT_TRUE(fieldRow("CUST.DBF", "CUSTNUM").has_value());
    }
}

TEST_P(DataDictionaryTest, DictionaryHeldByAnotherSessionIsRefusedWithAMessage) {
    createTablesEmptyDictionary();
    // Only the index table is held; table_structures stays free, so the update could still have
    // written half of the dictionary.
    auto held = store().installation().open(schema("table_indexes"), "table_indexes",
                                            platform::OpenMode::Exclusive);
    // No answer is scripted, as the refusal is expected before the question about emptying is
    // asked.
    EXPECT_EQ(maintenance::update_data_dictionary(session()), -1);
    EXPECT_FALSE(m_ui.lastMessage().empty());
    EXPECT_EQ(m_ui.remainingExpectations(), std::vector<std::string>{});
    held.reset();
    auto structures = open("table_structures");
    // Not one field row may have been written: the update needs both tables before it changes
    // either.
    EXPECT_EQ(structures->count(), 0);
}

QUORVANE_INSTANTIATE_ENGINES(DataDictionaryTest);

}  // namespace
}  // namespace quorvane::testing

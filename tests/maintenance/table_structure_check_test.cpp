/*
 * Checks the comparison of live tables with the data dictionary that runs when a session opens a
 * table. SetUp fills the dictionary from the registry, so tables start out in agreement. A test
 * then edits the dictionary or alters cust by hand, runs the check through s(), and reads the
 * differences from the session's own tables with fieldChanges, tagChanges and notListed.
 * Dictionary edits go through handles of the store, apart from the session, and have to come
 * before the opening that is to notice them.
 */
#include "maintenance/table_structure_check.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>

#include "core/table_open.h"
#include "maintenance/data_dictionary.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/structure_update.h"
#include "platform/store/store.h"

namespace quorvane::testing {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

// One row of the field changes. It carries the dictionary's definition, not that of the live
// column, and newField tells a field the table lacks from one that differs.
struct FieldRow {
    std::string field;
    std::string type;
    int64_t width = 0;
    int64_t decimals = 0;
    bool newField = false;

    friend bool operator==(const FieldRow&, const FieldRow&) = default;
};

std::ostream& operator<<(std::ostream& os, const FieldRow& r) {
    return os << r.field << " " << r.type << "(" << r.width << "," << r.decimals << ")"
              << (r.newField ? " new" : " changed");
}

struct TagRow {
    std::string name;
    std::string stmt;
    bool newIndex = false;

    friend bool operator==(const TagRow&, const TagRow&) = default;
};

std::ostream& operator<<(std::ostream& os, const TagRow& r) {
    return os << r.name << "=" << r.stmt << (r.newIndex ? " new" : " changed");
}

// The helpers are public because the edit functions of kDictionaryCases, which lie outside the
// class, call them on the fixture.
class StructureCheckTest : public MaintenanceTest {
public:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAllTables();
        auto structures = dictionary("table_structures");
        auto indexes = dictionary("table_indexes");
        (void)maintenance::fillDataDictionary(*structures, *indexes, m_registry, m_clock.now());
    }

    /// The session with the check installed and switched on.
    core::Session& s() {
        core::Session& session = MaintenanceTest::session();
        // The hook doubles as the mark that the session is set up, so the check is installed once
        // per session and again after startAfresh. m_viewer is handed over at that moment, so a
        // test has to assign it before its first call of s().
        if (!session.hooks.evaluateTableStructure) {
            maintenance::installStructureCheck(session, m_viewer);
            session.dataSet.gl_check_data = true;
        }
        return session;
    }

    std::unique_ptr<Table> dictionary(const std::string& table) {
        return store().installation().open(schema(table), table);
    }

    /// Positions the dictionary table on the row of one field or tag.
    static bool find(Table& table, const std::string& tableName, const std::string& nameField,
                     const std::string& name) {
        // Both names must match letter for letter. On true the table stays on the row for the
        // caller's replace or deleteRecord; on false it has run to the end.
        for (table.goTop(); !table.eof(); table.skip()) {
            if (table.get("table_name").text() == tableName &&
                table.get(nameField).text() == name) {
                return true;
            }
        }
        return false;
    }

    void editField(const std::string& field,
                   const std::vector<std::pair<std::string, Value>>& values) {
        auto structures = dictionary("table_structures");
        // A failed ASSERT leaves only this helper; the calling test goes on with the dictionary
        // unedited.
        ASSERT_TRUE(find(*structures, "CUST.DBF", "field_name", field));
        structures->replace(values);
    }

    void addDictionaryRow(const std::string& table,
                          const std::vector<std::pair<std::string, Value>>& values) {
        auto t = dictionary(table);
        // Fields that are not given keep the new record's values: the ZIP case sets no field_dec
        // and is listed with 0 decimals.
        Record row(t->schema());
        row.set("table_name", Value("CUST.DBF"));
        for (const auto& [name, value] : values) {
            row.set(name, value);
        }
        t->append(row);
    }

    void editTag(const std::string& tag, const std::string& stmt) {
        auto indexes = dictionary("table_indexes");
        ASSERT_TRUE(find(*indexes, "CUST.DBF", "index_name", tag));
        indexes->replace("index_stmt", Value(stmt));
    }

    void dropField(const std::string& field) {
        auto structures = dictionary("table_structures");
        ASSERT_TRUE(find(*structures, "CUST.DBF", "field_name", field));
        structures->deleteRecord();
    }

    /// The dictionary as the registry gives it again, and a session that has compared
    /// nothing yet (its connection has not seen the table as a case left it).
    void startAfresh() {
        // Differences found by an earlier case gather in the session's change tables, so the
        // session has to go along with the dictionary edits.
        m_session.reset();
        m_context.reset();
        for (const char* name : {"table_structures", "table_indexes"}) {
            auto t = dictionary(name);
            // Each pass returns to the top, where the next undeleted row now stands, and the loop
            // ends when none is left.
            for (t->goTop(); !t->eof(); t->goTop()) {
                t->deleteRecord();
            }
            // Packing drops the marked rows, so repeated refills do not pile up rows from earlier
            // cases.
            store().installation().pack(schema(name));
        }
        auto structures = dictionary("table_structures");
        auto indexes = dictionary("table_indexes");
        (void)maintenance::fillDataDictionary(*structures, *indexes, m_registry, m_clock.now());
    }

    /// Replaces a column of `cust` by hand: dropped, or added again with another SQL type.
    void replaceColumn(const std::string& column, const char* sqlType, const char* defaultSql) {
        platform::Database& db = dataSet();
        std::string view = db.qualified(db.physicalName(schema("cust")));
        std::string all = storedTable("cust");
        // The view depends on the column, so it goes first and is made again last. PostgreSQL
        // fixes the columns of SELECT * when a view is created, so a new view is needed to show
        // the new column.
        execOnDataSet("DROP VIEW " + view);
        execOnDataSet("ALTER TABLE " + all + " DROP COLUMN " + column);
        // A null type leaves the column dropped. Otherwise the default gives existing rows a
        // value, as NOT NULL demands.
        if (sqlType != nullptr) {
            execOnDataSet("ALTER TABLE " + all + " ADD COLUMN " + column + " " + sqlType +
                          " NOT NULL DEFAULT " + defaultSql);
        }
        execOnDataSet("CREATE VIEW " + view + " AS SELECT * FROM " + all + " WHERE NOT _deleted");
    }

    /// The column of `cust` as the registry makes it again.
    void restoreColumn(const std::string& column) {
        std::vector<std::string> live = dataSet().liveColumns(schema("cust"));
        // A column still present may have the wrong type, so it is dropped and upgradeTable adds
        // it as the registry defines it. After the "dropped" case it is already absent and only
        // the upgrade runs.
        if (std::find(live.begin(), live.end(), column) != live.end()) {
            replaceColumn(column, nullptr, nullptr);
        }
        ASSERT_TRUE(dataSet().upgradeTable(schema("cust")));
    }

    void openCust() { core::OPENTABLE(s(), "cust", s().dataSet.datadir); }

    std::vector<FieldRow> fieldChanges(const std::string& table = "CUST.DBF") {
        std::vector<FieldRow> out;
        Table* changes = s().area("Table_Changes_fields");
        // Reported as a failure because many tests expect an empty list, and a table that is not
        // open would otherwise pass for one without differences.
        if (changes == nullptr) {
            ADD_FAILURE() << "Table_Changes_fields is not open";
            return out;
        }
        for (const Record& r : rows(*changes)) {
            if (r.get("table_name").text() == table) {
                EXPECT_EQ(r.get("location"), Value(dataSet().folder()));
                out.push_back(FieldRow{r.get("field_name").text(), r.get("field_type").text(),
                                       r.get("field_len").integer(), r.get("field_dec").integer(),
                                       r.get("newfield").logical()});
            }
        }
        return out;
    }

    std::vector<TagRow> tagChanges() {
        std::vector<TagRow> out;
        Table* changes = s().area("Table_Changes_Indexes");
        if (changes == nullptr) {
            ADD_FAILURE() << "Table_Changes_Indexes is not open";
            return out;
        }
        for (const Record& r : rows(*changes)) {
            // Rows are not filtered by table here, so an index change of another table fails the
            // test.
            EXPECT_EQ(r.get("table_name"), Value("CUST.DBF"));
            EXPECT_EQ(r.get("location"), Value(dataSet().folder()));
            out.push_back(TagRow{r.get("index_name").text(), r.get("index_stmt").text(),
                                 r.get("newindex").logical()});
        }
        return out;
    }

    std::vector<Record> notListed() {
        Table* t = s().area("tables_not_found_in_structure_table");
        // An area that is not open counts as no rows, unlike in the two readers above.
        return t == nullptr ? std::vector<Record>{} : rows(*t);
    }

    maintenance::StructureChangesViewer m_viewer;
};

TEST_P(StructureCheckTest, TableAsTheDictionaryHasItYieldsNoRows) {
    openCust();
    EXPECT_EQ(fieldChanges(), std::vector<FieldRow>{});
    EXPECT_EQ(tagChanges(), std::vector<TagRow>{});
    EXPECT_EQ(notListed().size(), 0u);
    EXPECT_NE(s().area("table_indexes"), nullptr) << "the index list stays open";
    // The check has to close the structure list behind it and leave no area selected.
    EXPECT_EQ(s().area("table_structures"), nullptr);
    EXPECT_EQ(s().selected(), "");
}

struct ColumnCase {
    const char* name;
    const char* column;
    const char* sqliteType;  // nullptr: the column is dropped
    const char* pgType;
    const char* defaultSql;
    std::vector<FieldRow> expected;
    std::vector<FieldRow> expectedPostgres;
};

// Each property that differs gives a row of its own, and the rows repeat the same dictionary
// definition. Text in place of balance differs in type and decimals, hence BALANCE N 10,2 twice;
// numeric(13, 2) keeps the 2 decimals and differs in width, hence one row on PostgreSQL.
const ColumnCase kColumnCases[] = {
    {"dropped",
     "balance",
     nullptr,
     nullptr,
     nullptr,
     {{"BALANCE", "N", 10, 2, true}},
     {{"BALANCE", "N", 10, 2, true}}},
    {"number made text: type and decimals differ",
     "balance",
     "TEXT",
     "text",
     "''",
     {{"BALANCE", "N", 10, 2, false}, {"BALANCE", "N", 10, 2, false}},
     {{"BALANCE", "N", 10, 2, false}, {"BALANCE", "N", 10, 2, false}}},
    {"text made integer",
     "lastname",
     "INTEGER",
     "bigint",
     "0",
     {{"LASTNAME", "C", 20, 0, false}},
     {{"LASTNAME", "C", 20, 0, false}}},
    // SQLite records neither a date column nor a number's precision: only PostgreSQL sees
    // these two.
    {"text made date",
     "lastname",
     "TEXT",
     "date",
     "'0001-01-01'",
     {},
     {{"LASTNAME", "C", 20, 0, false}, {"LASTNAME", "C", 20, 0, false}}},
    {"number of another precision",
     "balance",
     "REAL",
     "numeric(13, 2)",
     "0",
     {},
     {{"BALANCE", "N", 10, 2, false}}},
};

TEST_P(StructureCheckTest, ColumnChangedByHandIsListedWithTheDictionaryDefinition) {
    for (const ColumnCase& c : kColumnCases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        // The store reads every declared column, so the table is opened (and compared)
        // before the column changes under it.
        openCust();
        const char* type = engine() == Engine::Sqlite ? c.sqliteType : c.pgType;
        replaceColumn(c.column, type, c.defaultSql);
        // The hook is called directly because cust cannot be opened again in this state. The
        // opening above found no differences, so the rows read next come from this call.
        s().hooks.evaluateTableStructure(s(), "CUST.DBF");
        EXPECT_EQ(fieldChanges(), engine() == Engine::Sqlite ? c.expected : c.expectedPostgres);
        EXPECT_EQ(tagChanges(), std::vector<TagRow>{});
        m_session.reset();
        m_context.reset();
        // startAfresh renews the dictionary but not cust, so the column is put back here. The
        // first case drops balance, and the second could not drop it again if it were still
        // missing.
        restoreColumn(c.column);
    }
}

struct DictionaryCase {
    const char* name;
    std::function<void(StructureCheckTest&)> edit;
    std::vector<FieldRow> fields;
    std::vector<TagRow> tags;
};

// The comparison starts from the dictionary: a field it lacks gives no row, while a field the
// table lacks is listed as new. Keys are compared without regard to case or leading blanks, and
// the dictionary's key need only begin with the actual one. So " upper(lastname)+str(custnum)"
// agrees with a key on upper(lastname), while "lastname" does not and is listed in capitals.
const DictionaryCase kDictionaryCases[] = {
    {"text wider in the dictionary",
     [](StructureCheckTest& t) {
         t.editField("LASTNAME", {{"field_len", Value(25)}});
     },
     {{"LASTNAME", "C", 25, 0, false}},
     {}},
    {"number of width 10 in the table and 12 in the dictionary",
     [](StructureCheckTest& t) {
         t.editField("CUSTNUM", {{"field_len", Value(12)}});
     },
     {{"CUSTNUM", "N", 12, 0, false}},
     {}},
    {"type and decimals differ",
     [](StructureCheckTest& t) {
         t.editField("BALANCE", {{"field_type", Value("F")}, {"field_dec", Value(4)}});
     },
     {{"BALANCE", "F", 10, 4, false}, {"BALANCE", "F", 10, 4, false}},
     {}},
    {"memo of another width",
     [](StructureCheckTest& t) {
         // The width of a memo is not compared, so this edit yields no row.
         t.editField("NOTES", {{"field_len", Value(4)}});
     },
     {},
     {}},
    {"field the dictionary lacks", [](StructureCheckTest& t) { t.dropField("NOTES"); }, {}, {}},
    {"field the table lacks",
     [](StructureCheckTest& t) {
         t.addDictionaryRow(
             "table_structures",
             {{"field_name", Value("ZIP")}, {"field_type", Value("C")}, {"field_len", Value(10)}});
     },
     {{"ZIP", "C", 10, 0, true}},
     {}},
    {"tag the table lacks",
     [](StructureCheckTest& t) {
         t.addDictionaryRow("table_indexes",
                            {{"index_name", Value("zipcode")}, {"index_stmt", Value("zip")}});
     },
     {},
     {{"zipcode", "zip", true}}},
    {"key that differs",
     [](StructureCheckTest& t) { t.editTag("LASTNAME", "lastname"); },
     {},
     {{"LASTNAME", "LASTNAME", false}}},
    {"key that only extends the actual one",
     [](StructureCheckTest& t) { t.editTag("LASTNAME", " upper(lastname)+str(custnum)"); },
     {},
     {}},
    {"same key in other letters",
     [](StructureCheckTest& t) { t.editTag("LASTNAME", "UPPER(LASTNAME)"); },
     {},
     {}},
};

TEST_P(StructureCheckTest, EachDictionaryDifferenceGivesItsRows) {
    for (const DictionaryCase& c : kDictionaryCases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        c.edit(*this);
        openCust();
        EXPECT_EQ(fieldChanges(), c.fields);
        EXPECT_EQ(tagChanges(), c.tags);
    }
}

TEST_P(StructureCheckTest, EveryOpeningAppendsTheDifferencesAgain) {
    editField("LASTNAME", {{"field_len", Value(25)}});
    for (int i = 0; i < 3; ++i) {
        openCust();
    }
    // Nothing clears the rows of earlier checks, so three openings in one session give three equal
    // rows.
    EXPECT_EQ(fieldChanges(), std::vector<FieldRow>(3, {"LASTNAME", "C", 25, 0, false}));
}

TEST_P(StructureCheckTest, TableTheDictionaryDoesNotListIsRecordedForEachCheck) {
    {
        auto structures = dictionary("table_structures");
        for (structures->goTop(); !structures->eof(); structures->skip()) {
            if (structures->get("table_name").text() == "CUST.DBF") {
                structures->deleteRecord();
            }
        }
    }
    openCust();
    openCust();
    std::vector<Record> listed = notListed();
    ASSERT_EQ(listed.size(), 2u);
    for (const Record& r : listed) {
        EXPECT_EQ(r.get("table_name"), Value("CUST.DBF"));
        EXPECT_EQ(r.get("entdate"), Value(m_clock.today()));
    }
    EXPECT_EQ(fieldChanges(), std::vector<FieldRow>{});
    EXPECT_EQ(tagChanges(), std::vector<TagRow>{});
}

TEST_P(StructureCheckTest, WithoutADictionaryNothingIsCompared) {
    platform::Database& install = store().installation();
    // The view depends on the base table and is dropped first. The change tables must be open even
    // without a dictionary, since fieldChanges and tagChanges report a failure otherwise.
    install.connection().exec("DROP VIEW " + install.qualified("table_structures"));
    install.connection().exec("DROP TABLE " + install.qualified("table_structures__all"));
    openCust();
    EXPECT_EQ(fieldChanges(), std::vector<FieldRow>{});
    EXPECT_EQ(tagChanges(), std::vector<TagRow>{});
    EXPECT_EQ(notListed().size(), 0u);
}

TEST_P(StructureCheckTest, SupportLoginIsOfferedTheChangesOfTheTableJustCompared) {
    std::vector<std::vector<std::string>> seen;
    m_viewer = [&seen](core::Session&, Table& changes) {
        std::vector<std::string> names;
        for (changes.goTop(); !changes.eof(); changes.skip()) {
            // The viewer is given field changes or index changes, and only the former have a
            // field_name, so the record is asked which it holds.
            names.push_back(changes.get("table_name").text() + " " +
                            (changes.record().has("field_name")
                                 ? changes.get("field_name").text()
                                 : changes.get("index_name").text()));
        }
        seen.push_back(names);
    };
    editField("LASTNAME", {{"field_len", Value(25)}});
    {
        auto structures = dictionary("table_structures");
        ASSERT_TRUE(find(*structures, "APPLOG.DBF", "field_name", "MSG"));
        structures->replace("field_len", Value(60));
    }
    addDictionaryRow("table_indexes",
                     {{"index_name", Value("zipcode")}, {"index_stmt", Value("zip")}});
    core::Session& session = s();
    session.login.lastid = "QX";
    session.login.debugmode = true;
    session.dataSet.gl_from_opendata = true;  // quiet while the data set opens
    // The applog difference is recorded by this opening but not offered; no answer has been
    // scripted for it.
    core::OPENTABLE(session, "applog", session.dataSet.datadir);
    session.dataSet.gl_from_opendata = false;
    // The structure question comes before the index question, and declining the second means that
    // the viewer runs once.
    m_ui.expectYesNo("Table: CUST.DBF\r structure is not current. View the changes? ", true);
    m_ui.expectYesNo("Table: CUST.DBF\r indexes is not current. View the changes? ", false);
    openCust();
    EXPECT_EQ(m_ui.remainingExpectations(), std::vector<std::string>{});
    // APPLOG.DBF has a recorded change too, but the viewer gets only the rows of the table just
    // opened.
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"CUST.DBF LASTNAME"}}));
    EXPECT_EQ(fieldChanges("APPLOG.DBF").size(), 1u);
    EXPECT_EQ(s().area("table_changes_temp"), nullptr);

    // The table's own update program: its changed fields and those of every table compared
    // before it, written as comments.
    std::filesystem::path program = maintenance::updateProgramPath(s(), "CUST.DBF");
    EXPECT_EQ(program.filename(), "modify_tables_CUST.DBF_.sql");
    std::ifstream in(program, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("-- ALTER TABLE cust__all ALTER COLUMN lastname"), std::string::npos);
    EXPECT_NE(text.find("-- ALTER TABLE applog__all ALTER COLUMN msg"), std::string::npos);
    // The index is written to the program although viewing its changes was declined.
    EXPECT_NE(text.find("Working on index: CUST.DBF - zipcode"), std::string::npos);
}

TEST_P(StructureCheckTest, FreshChangeTablesStartEmpty) {
    editField("LASTNAME", {{"field_len", Value(25)}});
    openCust();
    EXPECT_EQ(fieldChanges().size(), 1u);
    // Called while the session already has change tables, this puts empty ones in their place. The
    // check goes on working with them, so the next opening gives one row, not two.
    maintenance::createStructureChangeTables(s());
    EXPECT_EQ(fieldChanges(), std::vector<FieldRow>{});
    openCust();
    EXPECT_EQ(fieldChanges().size(), 1u);
}

QUORVANE_INSTANTIATE_ENGINES(StructureCheckTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks how differences between the data dictionary and the stored tables become an SQL update
 * program, a warning screen and printed reports. The engine tests start with both sides in
 * agreement, move one side ahead, open the table through s() so that the structure check is in
 * place, and then look at the program or the warning. Two plain tests call updateProgramText
 * directly with hand-made changes and need no database. The last ones go the other way and refill
 * the dictionary from a reference data set.
 */
#include "maintenance/structure_update.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/table_open.h"
#include "maintenance/data_dictionary.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/table_structure_check.h"
#include "platform/report/report_service.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/ui/screens.h"

namespace quorvane::testing {
namespace {

using maintenance::FieldChange;
using maintenance::IndexChange;
using platform::Record;
using platform::Table;
using platform::Value;

// Reads in binary mode, so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on behind the inserted text, so a `to` that contains `from` does not loop: "a"
// to "aa" turns "aba" into "aabaa". An empty `from` changes nothing, since find() would match it
// everywhere.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The tests tell two sides apart: the dictionary, meaning the rows of table_structures and
// table_indexes in the installation, and the tables as they are stored in the data set.
class StructureUpdateTest : public MaintenanceTest {
protected:
    /// The samples and a `logins` of the fields the warning's way out writes.
    void declare(platform::SchemaRegistry& registry) override {
        MaintenanceTest::declare(registry);
        // The sales_id tag is needed by the warning test, which sets the order of its logins area
        // by that name.
        registry.add(platform::TableDef{
            .name = "logins",
            .database = platform::DatabaseKind::Installation,
            .fields = {platform::FieldDef{"sales_id", 'C', 3, 0},
                       platform::FieldDef{"loggedin", 'L', 1, 0},
                       platform::FieldDef{"debugmode", 'L', 1, 0}},
            .tags = {platform::TagDef{.name = "sales_id", .expression = "sales_id"}},
        });
    }

    // The tables are created first, as the two dictionary tables must exist before they can be
    // opened. Tables and dictionary both come from m_registry, so a difference found later is one
    // that the test made.
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAllTables();
        auto structures = dictionary("table_structures");
        auto indexes = dictionary("table_indexes");
        (void)maintenance::fillDataDictionary(*structures, *indexes, m_registry, m_clock.now());
    }

    // Stands in for session() and prepares it when the structure hook is not yet set. Tests have
    // to go through it, so that checking is switched on before a table is opened. The version set
    // here is a text that the program can print.
    core::Session& s() {
        core::Session& session = MaintenanceTest::session();
        if (!session.hooks.evaluateTableStructure) {
            maintenance::installStructureCheck(session);
            session.dataSet.gl_check_data = true;
            session.startup.gcversion = "Build 7.1";
        }
        return session;
    }

    // Opens the table anew on each call and hands the handle to the caller; it lives as long as
    // the returned pointer.
    std::unique_ptr<Table> dictionary(const std::string& table) {
        return store().installation().open(schema(table), table);
    }

    /// Positions a dictionary table on the row of one field or tag of CUST.DBF.
    static bool find(Table& table, const std::string& nameField, const std::string& name) {
        // Walks from the top and stops on the matching row, so that a get() or replace() after it
        // works on that row. When nothing matches, the table is left at its end and must not be
        // read.
        for (table.goTop(); !table.eof(); table.skip()) {
            if (table.get("table_name").text() == "CUST.DBF" &&
                table.get(nameField).text() == name) {
                return true;
            }
        }
        return false;
    }

    // Adds a row for CUST.DBF. Fields that `values` does not name stay as a new Record has them.
    void addDictionaryRow(const std::string& table,
                          const std::vector<std::pair<std::string, Value>>& values) {
        auto t = dictionary(table);
        Record row(t->schema());
        row.set("table_name", Value("CUST.DBF"));
        for (const auto& [name, value] : values) {
            row.set(name, value);
        }
        t->append(row);
    }

    /// The dictionary ahead of the stored `cust`: a new field and a wider number, a key
    /// expression SQL cannot build, and two tags the table lacks, one on a field and one on
    /// a field the table lacks too.
    void dictionaryAheadOfCust() {
        addDictionaryRow("table_structures", {{"field_name", Value("REGION")},
                                              {"field_type", Value("C")},
                                              {"field_len", Value(int64_t{30})},
                                              {"field_dec", Value(int64_t{0})}});
        {
            auto structures = dictionary("table_structures");
            // A failed ASSERT ends just this helper; the test that called it goes on and is marked
            // as failed. The same holds for the index row below.
            ASSERT_TRUE(find(*structures, "field_name", "BALANCE"));
            structures->replace("field_len", Value(int64_t{12}));
        }
        {
            auto indexes = dictionary("table_indexes");
            ASSERT_TRUE(find(*indexes, "index_name", "CUSTNUM"));
            indexes->replace("index_stmt", Value("str(custnum)"));
        }
        addDictionaryRow("table_indexes",
                         {{"index_name", Value("BALANCE")}, {"index_stmt", Value("balance")}});
        addDictionaryRow("table_indexes",
                         {{"index_name", Value("REGION")}, {"index_stmt", Value("region")}});
    }

    // The tests change the dictionary first and call this afterwards, so that the check installed
    // by s() meets the differences when cust is opened.
    void openCust() { core::OPENTABLE(s(), "cust", s().dataSet.datadir); }

    /// The written program with this run's folder and schema made neutral.
    std::string program(const std::string& tableName) {
        std::string text = readFile(maintenance::updateProgramPath(s(), tableName));
        // The schema name is replaced only where a dot follows or where it stands between "TO "
        // and a semicolon, so the same word elsewhere in the program stays visible to the
        // comparison.
        replaceAll(text, dataSet().folder(), "<FOLDER>");
        replaceAll(text, dataSet().schemaName() + ".", "<SCHEMA>.");
        replaceAll(text, "TO " + dataSet().schemaName() + ";", "TO <SCHEMA>;");
        return text;
    }

    // The expected text differs by engine: golden("modify_tables") reads
    // structure_update/modify_tables.sqlite.sql on SQLite and the .postgres.sql file on Postgres.
    std::string golden(const std::string& name) {
        return readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) / "structure_update" /
                        (name + (engine() == platform::Engine::Sqlite ? ".sqlite" : ".postgres") +
                         ".sql"));
    }
};

TEST_P(StructureUpdateTest, ProgramOfEveryTableMatchesItsGoldenFile) {
    dictionaryAheadOfCust();
    openCust();
    maintenance::table_structures_create_program(s(), "");
    std::filesystem::path path = maintenance::updateProgramPath(s(), "");
    EXPECT_EQ(path, std::filesystem::path(dataSet().folder()) / "Table_update_program" /
                        "modify_tables.sql");
    EXPECT_EQ(program(""), golden("modify_tables"));
}

TEST_P(StructureUpdateTest, ProgramRunsOnTheEngineAndBringsTheTableInLine) {
    // The statements that are not comments or the tool's own commands are valid SQL of
    // the engine: run against the data set they add the new column and rebuild the index.
    dictionaryAheadOfCust();
    openCust();
    maintenance::table_structures_create_program(s(), "");
    std::string text = readFile(maintenance::updateProgramPath(s(), ""));
    std::istringstream lines(text);
    int statements = 0;
    // Takes the program line by line, so a statement has to stand whole on one line. BEGIN, COMMIT
    // and LOCK are skipped as well, so the statements run one at a time outside the program's own
    // transaction.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line == " " || line.starts_with("--") || line.starts_with(".") ||
            line.starts_with("\\") || line.starts_with("PRAGMA") ||
            line.starts_with("BEGIN") || line.starts_with("COMMIT") ||
            line.starts_with("LOCK ")) {
            continue;
        }
        if (engine() == platform::Engine::Sqlite) {
            // The tool opens the data set's file as its main database; here it is attached.
            replaceAll(line, "main.", dataSet().schemaName() + ".");
        }
        execOnDataSet(line);
        ++statements;
    }
    if (engine() == platform::Engine::Postgres) {
        // A search_path set by one of the executed lines would otherwise stay in force on the
        // connection for the queries below.
        execOnDataSet("RESET search_path");
    }
    // Guards the loop itself: if the filter above skipped nearly everything, the test would say
    // little about the program.
    EXPECT_GE(statements, 5);
    // Asks the database for its columns and indexes instead of the registry, which knows neither
    // region nor cust__balance.
    std::vector<std::string> columns = dataSet().liveColumns(schema("cust"));
    EXPECT_NE(std::find(columns.begin(), columns.end(), "region"), columns.end());
    std::vector<std::string> indexes = dataSet().liveIndexes(schema("cust"));
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), "cust__balance"), indexes.end());
}

TEST(StructureUpdateProgram, OneTablesProgramHasItsNewFieldsAndEveryTablesOtherChanges) {
    // The seventh value marks a new field. REGION and PROMO are new, while ODR_TOTAL and LASTNAME
    // are changed ones, which the program writes as commented ALTER COLUMN lines.
    std::vector<FieldChange> fields = {
        {1, "CUST.DBF", "REGION", "C", 30, 0, true, ""},
        {2, "ORDERS.DBF", "PROMO", "N", 10, 2, true, ""},
        {3, "ORDERS.DBF", "ODR_TOTAL", "N", 12, 2, false, ""},
        {4, "CUST.DBF", "LASTNAME", "C", 30, 0, false, ""},
    };
    std::vector<IndexChange> indexes = {
        {1, "CUST.DBF", "LASTNAME", "UPPER(LASTNAME)", false, ""},
        {2, "ORDERS.DBF", "ORDERNUM", "ordernum", true, ""},
    };
    maintenance::UpdateProgramTarget target{.engine = platform::Engine::Sqlite,
                                            .version = "Build 7.1",
                                            .today = platform::Date(2024, 3, 5),
                                            .dataFolder = "/d",
                                            .database = "/d/data.db"};
    // Cuts the name at the dot and lowers it: "CUST.DBF" gives the stored table cust__all and the
    // name cust.
    auto resolve = [](const std::string& tableName, const std::string&) {
        std::string stem = platform::lower(tableName.substr(0, tableName.find('.')));
        return maintenance::ScriptTable{stem + "__all", stem};
    };
    // The true given for LASTNAME marks a key that the program text must not build: it gets a
    // comment line and no CREATE INDEX. ORDERNUM gives the key "ordernum", to which the text adds
    // _recno.
    auto key = [](const IndexChange& change) {
        return maintenance::TagKey{platform::lower(change.indexName),
                                   change.indexName == "LASTNAME"};
    };
    std::string text =
        maintenance::updateProgramText(target, fields, indexes, "CUST.DBF", resolve, key);

    EXPECT_NE(text.find("ADD COLUMN region"), std::string::npos);
    EXPECT_EQ(text.find("ADD COLUMN promo"), std::string::npos) << "another table's new field";
    // REGION is the one new field written for CUST.DBF, yet it counts as 1 of 4, since the total
    // covers the changes of both tables.
    EXPECT_NE(text.find("Change number:          1 of          4"), std::string::npos);
    // The commented changes and the index changes cover both tables.
    EXPECT_NE(text.find("-- ALTER TABLE orders__all ALTER COLUMN odr_total"), std::string::npos);
    EXPECT_NE(text.find("-- ALTER TABLE cust__all ALTER COLUMN lastname"), std::string::npos);
    EXPECT_NE(text.find("CREATE INDEX main.orders__ordernum ON orders__all (ordernum, _recno)"),
              std::string::npos);
    EXPECT_NE(text.find("Change number:          2 of          2"), std::string::npos);
    EXPECT_NE(text.find("-- CUST.DBF LASTNAME (UPPER(LASTNAME)): built by the program when it "
                        "opens the data set"),
              std::string::npos);
    EXPECT_EQ(text.find("main.cust__lastname"), std::string::npos);
    EXPECT_TRUE(text.starts_with("\n-- *** Table updates, new fields - For Version: Build 7.1"));
    EXPECT_FALSE(text.ends_with("\n"));
}

// The dictionary's type is repeated in a comment behind the statement. C shows its width, N and F
// show width and decimals, and D and M show the letter alone, whatever width they were given.
TEST(StructureUpdateProgram, TypeTextsAndQuotedPrints) {
    struct Case {
        FieldChange change;
        std::string typeText;
    };
    const Case cases[] = {
        {{1, "T.DBF", "A", "C", 30, 0, true, ""}, "C(30)"},
        {{1, "T.DBF", "A", "N", 10, 2, true, ""}, "N(10,2)"},
        {{1, "T.DBF", "A", "F", 12, 4, true, ""}, "F(12,4)"},
        {{1, "T.DBF", "A", "D", 8, 0, true, ""}, "D"},
        {{1, "T.DBF", "A", "M", 10, 0, true, ""}, "M"},
    };
    for (platform::Engine engine : {platform::Engine::Sqlite, platform::Engine::Postgres}) {
        for (const Case& c : cases) {
            std::string text = maintenance::updateProgramText(
                {.engine = engine, .database = "x"}, {c.change}, {}, "",
                [](const std::string&, const std::string&) {
                    return maintenance::ScriptTable{"t__all", "t"};
                },
                [](const IndexChange&) { return maintenance::TagKey{}; });
            // The search takes in the semicolon before the type and the line end after it, so "D"
            // cannot match inside a longer text.
            EXPECT_NE(text.find(";  -- " + c.typeText + "\n"), std::string::npos)
                << c.typeText << "\n"
                << text;
        }
    }
    // A name holding the tool's quote is printed as it is.
    std::string text = maintenance::updateProgramText(
        {.engine = platform::Engine::Postgres, .database = "x"},
        {{1, "O'BRIEN.DBF", "A", "C", 1, 0, true, ""}}, {}, "",
        [](const std::string&, const std::string&) { return maintenance::ScriptTable{}; },
        [](const IndexChange&) { return maintenance::TagKey{}; });
    // psql reads two quotes inside a quoted argument as one, so the doubled quote in the program
    // comes out as O'BRIEN when it runs.
    EXPECT_NE(text.find("\\echo 'Working on table/field: O''BRIEN.DBF - A'"), std::string::npos);
}

// Shows the warning twice. Continuing returns to the caller, while leaving the program logs the
// user out and ends the session by an exception.
TEST_P(StructureUpdateTest, WarningContinuesOrEndsTheProgramLoggedOut) {
    dictionaryAheadOfCust();
    openCust();
    platform::ScriptedScreens screens;
    platform::RecordingReportService reports;
    m_context->setScreens(&screens);
    m_context->setReports(&reports);

    // print() and continueOn() run while the form is shown; the one print() call must produce both
    // reports, fields first and indexes second.
    screens.expectForm<maintenance::StructureWarning>([this](maintenance::StructureWarning& w) {
        EXPECT_EQ(w.programPath(), maintenance::updateProgramPath(s(), ""));
        w.print();
        w.continueOn();
    });
    EXPECT_NO_THROW(maintenance::table_structures_warning(s()));
    ASSERT_EQ(reports.requests().size(), 2u);
    EXPECT_EQ(reports.requests()[0].layout, "Data_changes");
    EXPECT_EQ(reports.requests()[1].layout, "Data_changes_indexes");
    // Changed fields before new ones: BALANCE (width) before REGION.
    ASSERT_GE(reports.requests()[0].records.size(), 2u);
    EXPECT_EQ(reports.requests()[0].records.front().get("field_name"), Value("BALANCE"));
    EXPECT_EQ(reports.requests()[0].records.back().get("field_name"), Value("REGION"));

    {
        auto logins = store().installation().open(schema("logins"), "logins");
        Record row(logins->schema());
        row.set("sales_id", Value("JOE"));
        row.set("loggedin", Value(true));
        logins->append(row);
    }
    // The way out needs a logins area in the session; the row added above is marked as logged in
    // so that the change can be seen.
    s().addArea(store().installation().open(schema("logins"), "logins"));
    ASSERT_TRUE(s().area("logins")->setOrder("sales_id"));
    screens.expectForm<maintenance::StructureWarning>(
        [](maintenance::StructureWarning& w) { w.exitProgram(); });
    EXPECT_THROW(maintenance::table_structures_warning(s()), core::SessionEnd);
    // Reads through a new handle, so what is checked is the stored row and not the state of the
    // session's area.
    auto logins = store().installation().open(schema("logins"), "logins");
    logins->goTop();
    EXPECT_EQ(logins->get("loggedin"), Value(false));
}

TEST_P(StructureUpdateTest, ReferenceDataSetGivesTheDictionaryItsStoredTables) {
    // The reference data set's `cust` lacks the memo and the lastname index.
    platform::Database& db = dataSet();
    // The view has to go first, as Postgres refuses to drop a column that a view uses. It is made
    // again afterwards, so that its SELECT * takes in the remaining columns.
    execOnDataSet("DROP VIEW " + db.qualified(db.physicalName(schema("cust"))));
    execOnDataSet("ALTER TABLE " + storedTable("cust") + " DROP COLUMN notes");
    execOnDataSet("CREATE VIEW " + db.qualified(db.physicalName(schema("cust"))) +
                  " AS SELECT * FROM " + storedTable("cust") + " WHERE NOT _deleted");
    // The dialect builds this statement, which the two engines write differently; the index is
    // cust__lastname.
    execOnDataSet(
        db.connection().dialect().dropIndexSql(db.schemaName(), db.physicalName(schema("cust")) +
                                                                    "__lastname"));
    // SetUp filled the dictionary from the registry, with NOTES and LASTNAME in it. Yes clears
    // those rows, so what is found afterwards comes from the reference data set.
    m_ui.expectYesNo("Zap the data dictionary data first?", true);
    ASSERT_EQ(maintenance::update_data_dictionary(s(), "data/testdata"), 0);
    EXPECT_EQ(m_ui.messages(platform::MessageKind::Message).back(),
              "Data Dictionary Update has been completed.");

    auto structures = dictionary("table_structures");
    EXPECT_TRUE(find(*structures, "field_name", "BALANCE"));
    // Reads the BALANCE row on which find() has just stopped, so it must come before the search
    // for NOTES moves the table on.
    EXPECT_EQ(structures->get("location"), Value(db.folder()));
    EXPECT_FALSE(find(*structures, "field_name", "NOTES"));
    auto indexes = dictionary("table_indexes");
    EXPECT_TRUE(find(*indexes, "index_name", "CUSTNUM"));
    EXPECT_FALSE(find(*indexes, "index_name", "LASTNAME"));
    // The installation's tables come after the data set's.
    bool installationListed = false;
    // Looks through the rows of every table for one whose location is the installation's folder; a
    // single one is enough.
    for (structures->goTop(); !structures->eof(); structures->skip()) {
        installationListed = installationListed ||
                             structures->get("location").text() == store().installation().folder();
    }
    EXPECT_TRUE(installationListed);
}

// A reference path that leads to no data set must end with -1 and the abort message.
TEST_P(StructureUpdateTest, ReferenceThatIsNoDataSetIsRefused) {
    EXPECT_EQ(maintenance::update_data_dictionary(s(), "data/nosuchset"), -1);
    EXPECT_EQ(m_ui.messages(platform::MessageKind::Message).back(), "Program Aborted.");
}

// Covers the TEST_P cases of the fixture. The two StructureUpdateProgram tests are plain TESTs
// that pass the engine as a value, so they run once without it.
QUORVANE_INSTANTIATE_ENGINES(StructureUpdateTest);

}  // namespace
}  // namespace quorvane::testing

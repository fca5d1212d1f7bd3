/*
 * Loads customer files, as delimited text and as DBF, through loadCustomerFile and checks the
 * rows, the protected card fields and the messages given on refusal. A load returns the number of
 * rows, or nullopt with a message in the scripted UI. After a success the rows are open in the
 * area `impfile`, which for text files is the shared table cust_import_file held exclusively;
 * after a refusal that area must not exist. The fixture starts one session per test on first use,
 * so loads, checks and messages all refer to the same session.
 */
#include "customers/customer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/table_open.h"
#include "customer_fixture.h"
#include "customer_file_support.h"
#include "customers/customer_card.h"
#include "platform/store/table.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

using customers::CustomerFileFormat;
using platform::Date;
using platform::Table;
using platform::Value;

// Adds a lazily started session, a writer for test files and a reader for loaded rows to the
// customer fixture. Tests that need a second workstation call start() themselves.
class CustomerFileTest : public CustomerTest {
protected:
    // Only the first call starts a session; later ones return the same one, so an area opened by a
    // load is still there for the checks.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &start("ABC");
        }
        return *m_rig->session;
    }
    // Calls session() for its effect, since m_rig is null until a session has been started.
    platform::ScriptedUi& ui() {
        (void)session();
        return m_rig->ui;
    }
    // Binary mode keeps line ends and single bytes such as 0xFC exactly as given. The temporary
    // stream closes at the end of its statement, so the file is complete when the path is
    // returned.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_dir.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    /// The loaded rows under `impfile`, each as the fields joined by "|".
    std::vector<std::string> loaded(const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        Table* impfile = session().area("impfile");
        // A missing area gives the same empty list as an empty table, so tests that care about the
        // difference check area("impfile") themselves.
        if (impfile == nullptr) {
            return out;
        }
        // Moves the area's record pointer to the end, so a caller that reads fields afterwards has
        // to call goTop() again.
        for (impfile->goTop(); !impfile->eof(); impfile->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const Value& v = impfile->get(fields[i]);
                // Only text loses its trailing blanks. Logicals become T or F, and everything else
                // keeps its display form, so an empty date appears as "  /  /    ".
                line += (i == 0 ? "" : "|") +
                        (v.isText()      ? platform::rtrim(v.text())
                         : v.isLogical() ? std::string(v.logical() ? "T" : "F")
                                         : v.display());
            }
            out.push_back(line);
        }
        return out;
    }

    // Points at the rig that start() returned by reference; null means no session yet.
    SessionRig* m_rig = nullptr;
};

TEST_P(CustomerFileTest, AsciiFileLoadsTheThirtyColumnsWithTheirDateAndLogicalForms) {
    const std::optional<int64_t> count = customers::loadCustomerFile(
        session(), customerFixture("customers.txt"), {.columns = customers::customerImportColumns()});
    ASSERT_EQ(count, 6) << ui().lastMessage();
    // The first two rows share a name and differ in address and zip code: the load keeps both and
    // merges nothing.
    EXPECT_EQ(loaded({"lastname", "firstname", "company", "title", "addr", "zipcode", "city"}),
              (std::vector<std::string>{
                  "Smith|John|||12 Main St|62701|Springfield",
                  "Smith|John|||12 Main Street|62701-4455|Springfield",
                  "||Acme Supply|Purchasing|400 Industrial Way|45402-1234|Dayton",
                  "||||9 Nowhere Rd|66002|Nowhere",
                  "O'Brien|Mary||She said \"hi\"|5 Elm, Suite 2|97201|Portland",
                  "Zoë|Anaïs|Café Müller||1 Rue Haute|G1R 4P5|Québec",
              }));
    EXPECT_EQ(loaded({"donotmail", "badaddr", "donotrent", "entdate", "revdate", "custnum"}),
              (std::vector<std::string>{
                  "F|F|T|01/01/2024|03/01/2024|S-1001",
                  "F|F|F|  /  /    |  /  /    |S-1002",
                  "T|F|T|12/31/2023|  /  /    |S-1003",
                  "F|F|F|  /  /    |  /  /    |S-1004",
                  "T|F|F|07/04/2022|  /  /    |",
                  "T|F|T|  /  /    |  /  /    |S-1006",
              }));
    // The card numbers are in the vault: masked, hashed, first six and last four.
    EXPECT_EQ(loaded({"cardnum", "cardnum_first6", "cardnum_last4"})[0],
              "************1111|411111|1111");
    EXPECT_EQ(loaded({"cardnum", "cardnum_first6", "cardnum_last4"})[2],
              "************0004|550000|0004");
    Table& impfile = *session().area("impfile");
    // loaded() has left the area past its last row, so it must return to the first one, the card
    // ending in 1111, before fields are read.
    impfile.goTop();
    // The stored hash equals the one computed from the clear number, so a card can be matched
    // without revealing it.
    EXPECT_EQ(impfile.get("cardnum_hmac").text(),
              customers::customerCardHash(session(), "4111111111111111"));
    const std::optional<platform::Secret> clear =
        customers::customerCardNumber(session(), impfile.record());
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ(clear->reveal(), "4111111111111111");
    // The layout table is the loaded table, held exclusively until closed.
    EXPECT_EQ(impfile.physicalName(), "cust_import_file");
    EXPECT_EQ(impfile.mode(), platform::OpenMode::Exclusive);
    customers::closeCustomerFile(session());
    EXPECT_EQ(session().area("impfile"), nullptr);
    // Closing gives up the area but keeps the rows: all six are still in the table.
    EXPECT_EQ(rows("cust_import_file", {"lastname"}).size(), 6U);
}

TEST_P(CustomerFileTest, HeadingLineIsSkippedAndColumnsFollowTheGivenOrder) {
    std::vector<std::string> columns = customers::customerImportColumns();
    // The loader is told the file's order through this list; the data line below carries "Suite 9"
    // before "77 Oak Ave" to match.
    std::swap(columns[4], columns[5]);  // the second address line first
    std::string line = "\"Lee\",\"Ann\",\"\",\"\",\"Suite 9\",\"77 Oak Ave\"";
    // Fills columns 6 to 29 to reach 30 in total, all empty but index 8, the zip code, whose
    // leading zero must survive. The heading has only six names, so it is not held to the column
    // count.
    for (size_t i = 6; i < 30; ++i) {
        line += i == 8 ? ",\"02134\"" : ",\"\"";
    }
    const std::string path = file("ncoa.csv", "LAST,FIRST,CO,TITLE,ADDR2,ADDR\r\n" + line + "\r\n");
    ASSERT_EQ(customers::loadCustomerFile(session(), path, {.columns = columns, .heading = true}),
              1)
        << ui().lastMessage();
    EXPECT_EQ(loaded({"lastname", "addr", "addr2", "zipcode"}),
              (std::vector<std::string>{"Lee|77 Oak Ave|Suite 9|02134"}));
}

TEST_P(CustomerFileTest, WindowsCodePageFileIsReadAsWindows1252) {
    // 0xFC is "ü" in Windows-1252 and never occurs in valid UTF-8. No code page is passed in, so
    // the loader has to tell from the bytes, and the rows come out as UTF-8.
    std::string line = "\"M\xFCller\",\"J\xFCrgen\"";
    for (size_t i = 2; i < 30; ++i) {
        line += ",\"\"";
    }
    const std::string path = file("cp1252.txt", line + "\r\n");
    ASSERT_EQ(customers::loadCustomerFile(session(), path,
                                          {.columns = customers::customerImportColumns()}),
              1)
        << ui().lastMessage();
    EXPECT_EQ(loaded({"lastname", "firstname"}), (std::vector<std::string>{"Müller|Jürgen"}));
}

TEST_P(CustomerFileTest, DbfLoadsItsUndeletedRowsByFieldName) {
    // The DBF is written by a Python script, so the test depends on an interpreter being
    // available.
    QUORVANE_REQUIRE_PYTHON();
    const std::string path = (m_dir.path() / "customers.dbf").string();
    ASSERT_TRUE(writeCustomerDbf(path, customerDbfFixture()));
    const std::optional<int64_t> count =
        customers::loadCustomerFile(session(), path, {.kind = CustomerFileFormat::Kind::Dbf});
    ASSERT_EQ(count, 3) << ui().lastMessage();
    // Of five rows the two marked deleted are left out. Kim's 15-digit card gives eleven asterisks
    // and 0005, while Cole's empty card stays empty instead of being masked.
    EXPECT_EQ(loaded({"lastname", "firstname", "zipcode", "entdate", "donotmail", "cardnum",
                      "cardnum_last4", "points"}),
              (std::vector<std::string>{
                  "Baker|Ann|10001|02/03/2021|T|************1111|1111|5",
                  "Cole|Bo|10002-7788|  /  /    |F|||0",
                  "|Kim|10004|  /  /    |F|***********0005|0005|7",
              }));
    Table& impfile = *session().area("impfile");
    // Unlike a text file, a DBF is loaded into the work database.
    EXPECT_EQ(impfile.database().kind(), platform::DatabaseKind::Work);
    impfile.goTop();
    ASSERT_TRUE(customers::customerCardNumber(session(), impfile.record()).has_value());
    // The file's own security code and safe-form columns are not taken.
    EXPECT_EQ(impfile.schema().field("cvv2"), nullptr);
    EXPECT_EQ(impfile.schema().field("cvv2_enc"), nullptr);
    // Required fields the file lacks refuse it, naming them.
    ui().clear();
    // For a DBF the column list names the fields that must exist. The file has lastname, so the
    // message lists only move and nixie, and the area left by the earlier load is gone as well.
    EXPECT_EQ(customers::loadCustomerFile(session(), path,
                                          {.kind = CustomerFileFormat::Kind::Dbf,
                                           .columns = {"lastname", "move", "nixie"}}),
              std::nullopt);
    EXPECT_EQ(ui().lastMessage(), path + " lacks the fields move, nixie.");
    EXPECT_EQ(session().area("impfile"), nullptr);
}

// One refused file. The message is compared as a prefix, so it may stop before the end of the real
// text, and it is not used for "<gone>".
struct BadFile {
    std::string name;
    std::string bytes;      // the file's bytes; "<gone>": no file at all
    std::string message;    // what the message holds after the file's path
};

// A valid row of 30 columns: the quoted name and 29 empty values.
std::string goodLine(const std::string& lastname) {
    std::string line = "\"" + lastname + "\"";
    for (size_t i = 1; i < 30; ++i) {
        line += ",\"\"";
    }
    return line + "\r\n";
}

// Puts text at a zero-based column without adding quotes, so the caller supplies its own; "maybe"
// goes in bare. The other 29 columns are empty.
std::string withColumn(size_t column, const std::string& text) {
    std::string line;
    for (size_t i = 0; i < 30; ++i) {
        line += (i == 0 ? "" : ",") + (i == column ? text : std::string("\"\""));
    }
    return line + "\r\n";
}

std::string manyGood(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += goodLine("Row" + std::to_string(i));
    }
    return out;
}

TEST_P(CustomerFileTest, BadFilesAreRefusedNamingFileAndLineWithNothingLoaded) {
    // A good load first: a refused file afterwards leaves the layout table empty.
    ASSERT_EQ(customers::loadCustomerFile(session(), customerFixture("customers.txt"),
                                          {.columns = customers::customerImportColumns()}),
              6);
    const std::vector<BadFile> cases{
        {"empty", "", ": the file is empty."},
        {"blank lines", "\r\n  \r\n", ": the file is empty."},
        {"binary", "\x7F" "ELF\x02\x01\x01\x00\x00\x00", ", line 1: the file is not a text file."},
        {"unterminated quote", goodLine("A") + "\"B,\"\"\r\n",
         ", line 2: a quoted value is not closed before the end of the file"},
        {"short row", goodLine("A") + "\"B\",\"C\"\r\n", ", line 2: 2 columns where 30 were expected."},
        {"long row", goodLine("A") + goodLine("B").insert(3, "\"extra\",") ,
         ", line 2: 31 columns where 30 were expected."},
        {"odd date", withColumn(23, "\"31/31/2024\""),
         ", line 1: \"31/31/2024\" in entdate is not a date (MM/DD/YYYY, YYYYMMDD or YYYY-MM-DD)."},
        {"odd logical", withColumn(17, "maybe"),
         ", line 1: \"maybe\" in donotmail is not a true or false value (T/F, Y/N, TRUE/FALSE, 1/0)."},
        {"card with letters", withColumn(15, "\"4111-1111-11x1-1111\""),
         ", line 1: the card number holds characters other than digits, blanks and dashes."},
        {"fault after the first chunk", manyGood(1500) + withColumn(24, "\"2024-02-30\""),
         ", line 1501: \"2024-02-30\" in revdate is not a date (MM/DD/YYYY, YYYYMMDD or YYYY-MM-DD)."},
        {"gone", "<gone>", ""},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (m_dir.path() / "bad.txt").string();
        // Every case uses the same path, so the previous file has to go, or "gone" would find one.
        std::filesystem::remove(path);
        if (c.bytes != "<gone>") {
            (void)file("bad.txt", c.bytes);
        }
        // Makes sure that the message checked below comes from this case.
        ui().clear();
        EXPECT_EQ(customers::loadCustomerFile(session(), path,
                                              {.columns = customers::customerImportColumns()}),
                  std::nullopt);
        const std::string expected =
            c.bytes == "<gone>" ? "Error: " + path + " does not exsist. " : path + c.message;
        EXPECT_EQ(ui().lastMessage().substr(0, expected.size()), expected) << ui().lastMessage();
        EXPECT_EQ(session().area("impfile"), nullptr);
        // Nothing is claimed about the table's rows when the file is absent, empty, blank or
        // binary. In the other cases the table must be empty, without the six rows of the first
        // load.
        if (c.bytes != "<gone>" && c.name != "empty" && c.name != "blank lines" &&
            c.name != "binary") {
            EXPECT_EQ(rows("cust_import_file", {"lastname"}), std::vector<std::string>{});
        }
    }
    // The exclusive use was given back each time: another session can load.
    SessionRig& other = start("DEF");
    // The first session is still alive here, so an exclusive hold it had kept would make this load
    // fail.
    EXPECT_EQ(customers::loadCustomerFile(*other.session, customerFixture("customers.txt"),
                                          {.columns = customers::customerImportColumns()}),
              6)
        << other.ui.lastMessage();
}

TEST_P(CustomerFileTest, FileThatIsNoDbfIsRefusedNamingIt) {
    // Only the name says DBF; the content is a good text row, and the kind passed in makes the
    // loader read it as a DBF.
    const std::string path = file("text.dbf", goodLine("Smith"));
    EXPECT_EQ(customers::loadCustomerFile(session(), path, {.kind = CustomerFileFormat::Kind::Dbf}),
              std::nullopt);
    // Requires just the path in the message and leaves the wording open.
    EXPECT_NE(ui().lastMessage().find(path), std::string::npos) << ui().lastMessage();
    EXPECT_EQ(session().area("impfile"), nullptr);
}

TEST_P(CustomerFileTest, LayoutTableInUseElsewhereIsRefusedNamingIt) {
    SessionRig& other = start("DEF");
    // Takes the table exclusively in the second session, which plays the other workstation, before
    // the first one tries to load.
    ASSERT_TRUE(core::Open_Exclusive(
        *other.session, other.session->dataSet.datadir + "/cust_import_file"));
    EXPECT_EQ(customers::loadCustomerFile(session(), customerFixture("customers.txt"),
                                          {.columns = customers::customerImportColumns()}),
              std::nullopt);
    EXPECT_EQ(ui().lastMessage(),
              "The customer import table CUST_IMPORT_FILE.DBF is in use at another workstation "
              "(a customer import or an NCOA update there). Please try again when it is done.");
    EXPECT_EQ(session().area("impfile"), nullptr);
    (void)other.session->closeArea("cust_import_file");
    // The same call succeeds once the other session has closed its area, so the refusal left
    // nothing behind that blocks a retry.
    EXPECT_EQ(customers::loadCustomerFile(session(), customerFixture("customers.txt"),
                                          {.columns = customers::customerImportColumns()}),
              6);
}

// Supplies the engine parameters, without which the TEST_P bodies above would not run.
QUORVANE_INSTANTIATE_ENGINES(CustomerFileTest);

}  // namespace
}  // namespace quorvane::testing

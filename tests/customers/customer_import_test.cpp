/*
 * Exercises the customer import from choosing a file to the rows it leaves behind, for ASCII and
 * DBF files. A test writes or picks a file, screenWith() chooses and evaluates it on a shared
 * session, and importAll() confirms and runs the import; answers to questions and dialogs have to
 * be queued before the step that asks. Results are then read from the tables cust and custdups,
 * apart from the screen's own counts. Further tests cover card numbers, folder and source key
 * rules, a run killed midway and the text of the closing count.
 */
#include "customers/customer_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

#include "core/folders.h"
#include "core/table_open.h"
#include "customer_file_support.h"
#include "customer_fixture.h"
#include "customers/customer_card.h"
#include "customers/customer_file.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using customers::CustomerImport;
using customers::ImportDuplicates;
using platform::Table;
using platform::Value;

/// One row of an ASCII file: the columns named, every other one empty.
using FileRow = std::map<std::string, std::string>;

// Writes the columns in the order the importer expects, so a FileRow may name them in any order.
// Text goes between quotes as it is, without doubling quotes inside it, so test values must
// contain none.
std::string asciiLine(const FileRow& row) {
    std::string line;
    for (const std::string& column : customers::customerImportColumns()) {
        auto found = row.find(column);
        const std::string text = found == row.end() ? std::string() : found->second;
        // These three columns are written without quotes and default to F; any other missing
        // column becomes a pair of quotes. Each column therefore adds at least one character,
        // which lets line.empty() pick out the first one.
        const bool bare = column == "donotmail" || column == "badaddr" || column == "donotrent";
        line += (line.empty() ? "" : ",") + (bare ? (text.empty() ? "F" : text) : "\"" + text + "\"");
    }
    return line + "\r\n";
}

// The three arguments win over the same keys in more. The first name defaults to Pat, so a row is
// complete without the test naming one.
FileRow person(const std::string& last, const std::string& zip, const std::string& addr,
               FileRow more = {}) {
    more["lastname"] = last;
    more["zipcode"] = zip;
    more["addr"] = addr;
    if (more.find("firstname") == more.end()) {
        more["firstname"] = "Pat";
    }
    return more;
}

// Adds to the customer fixture one session shared by the helpers of a test, with shortcuts to its
// scripted user interface and screens.
class CustomerImportTest : public CustomerTest {
protected:
    // The session starts on the first call, not in SetUp, so a test can prepare the data set
    // first, or fork before any session exists.
    SessionRig& rig() {
        if (m_rig == nullptr) {
            m_rig = &start("ABC");
        }
        return *m_rig;
    }
    core::Session& session() { return *rig().session; }
    platform::ScriptedUi& ui() { return rig().ui; }
    platform::ScriptedScreens& screens() { return rig().screens; }

    std::string writeFile(const std::string& name, const std::vector<FileRow>& rows) {
        std::string bytes;
        for (const FileRow& row : rows) {
            bytes += asciiLine(row);
        }
        const std::filesystem::path path = m_dir.path() / name;
        // Binary mode keeps the CR LF endings as written. The temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned; writing the same
        // name again replaces the content.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    /// The screen with a file chosen through "Import File:" and evaluated.
    std::unique_ptr<CustomerImport> screenWith(const std::string& path,
                                               CustomerImport::Kind kind = CustomerImport::Kind::Ascii) {
        auto screen = std::make_unique<CustomerImport>(session());
        screen->setKind(kind);
        // The answer must be queued before chooseFile(), which asks for it at once.
        ui().expectOpenFile(path, "Customer file to import:");
        screen->chooseFile();
        screen->evaluate();
        return screen;
    }
    /// Runs the import, answering " Import Data?" with Yes.
    int importAll(CustomerImport& screen) {
        // The callers get 0 even for a run that was cancelled or stopped at a bad row, so the
        // result alone does not show that every row went in; check the message and the counts too.
        ui().expectYesNo(" Import Data?", true);
        return screen.ImportValidBtn();
    }
    /// The customers the import added (type 'P' with an import date), in number order.
    std::vector<std::string> added(const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        std::vector<std::string> with = fields;
        // The import date is added as the last column to tell imported rows from those stored by
        // addCustomer, and is cut off again. Smith|12345|03/05/2024 gives Smith|12345, while a
        // line ending in an empty date is dropped.
        with.push_back("importdate");
        for (const std::string& line : rows("cust", with)) {
            if (platform::rtrim(line.substr(line.rfind('|') + 1)) != "  /  /") {
                out.push_back(line.substr(0, line.rfind('|')));
            }
        }
        return out;
    }

    // Counts with plain SQL and needs no session, so the parent process can poll while a child
    // imports.
    size_t rowCount(const std::string& table) {
        return static_cast<size_t>(
            data().connection().queryInt("SELECT COUNT(*) FROM " + data().qualified(table)).value_or(0));
    }

    // Not owned: the session lives in m_sessions, so this must be set back to null when that list
    // is cleared.
    SessionRig* m_rig = nullptr;
};

TEST_P(CustomerImportTest, HandWrittenFileIsImportedWithTheNewRowValues) {
    installation();
    // Stored so that leaving the default source field finds a match for def1, which is typed in
    // lower case below.
    appendRow(data(), "adverts", {{"advert", Value("DEF1")}});
    auto screen = screenWith(customerFixture("customers.txt"));
    EXPECT_EQ(screen->countText(), "6");
    ASSERT_TRUE(screen->importEnabled());
    screen->setImportCode("ZZZ");
    screen->setDefaultSource("def1");
    EXPECT_TRUE(screen->leaveDefaultSource());
    // The second Smith is a duplicate of the first, added earlier in the same run.
    screens().expectForm<ImportDuplicates>([](ImportDuplicates& dialog) {
        // The dialog shows the person in upper case, though the row set aside further down keeps
        // the spelling of the file.
        EXPECT_EQ(dialog.attempting(),
                  (customers::ImportPerson{"JOHN", "SMITH", "", "12 MAIN STREET", "",
                                           "SPRINGFIELD", "IL", "62701-4455"}));
        ASSERT_EQ(dialog.lines().size(), 1U);
        EXPECT_EQ(dialog.lines()[0], "         1John Smith  -  Springfield, IL    217-555-0101");
        EXPECT_EQ(dialog.detail().addr, "12 MAIN ST");
        dialog.skipThis();
    });
    EXPECT_EQ(importAll(*screen), 0);
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(ui().lastMessage(), "Import complete. \n      4  records were added.");
    EXPECT_EQ(screen->recordsAdded(), 4);
    // Six rows were processed: four were added, one was set aside, and one ended up in neither
    // table.
    EXPECT_EQ(screen->recordProcessed(), 6);
    // AD1 and SRC9 come from the file and win over the default DEF1, which fills the two rows
    // without a key. The code ZZZ set on the screen appears nowhere, not even in the row whose own
    // code is empty; for a DBF file the screen's code is used, as the DBF test shows. Cards show
    // only their last four digits.
    EXPECT_EQ(added({"lastname", "company", "custtype", "active", "custadvert", "importcode",
                     "altcustnum", "entdate", "revdate", "sales_id", "cardnum", "donotrent"}),
              (std::vector<std::string>{
                  "Smith||P|.T.|AD1|IMP|S-1001|01/01/2024|03/05/2024|ABC|************1111|.T.",
                  "|Acme Supply|P|.T.|DEF1|IMP|S-1003|12/31/2023|03/05/2024|ABC|************0004|.T.",
                  "O'Brien||P|.T.|DEF1|||07/04/2022|03/05/2024|ABC||.F.",
                  "Zoë|Café Müller|P|.T.|SRC9|Q1|S-1006|03/05/2024|03/05/2024|XYZ||.T.",
              }));
    // The set-aside row keeps the import row's fields.
    EXPECT_EQ(rows("custdups", {"lastname", "firstname", "addr", "zipcode", "city", "phone",
                                "importcode", "custnum", "importdate"}),
              (std::vector<std::string>{"Smith|John|12 Main Street|62701-4455|Springfield|"
                                        "217-555-0101|IMP|S-1002|03/05/2024"}));
    // Numbers come first: increasing, none reused.
    const std::vector<std::string> numbers = added({"custnum"});
    ASSERT_EQ(numbers.size(), 4U);
    // Compared as numbers, since as text 10 would sort before 9.
    EXPECT_LT(std::stoll(numbers[0]), std::stoll(numbers[3]));
}

// One run of the import as data: the rows already stored, the file, the presses in each dialog and
// the expected outcome. Designated initializers must follow the order of declaration, so moving a
// field breaks the cases below.
struct EdgeCase {
    std::string name;
    std::vector<Fields> existing;
    std::vector<FileRow> file;
    // With true and no dialogs listed, a case also states that no duplicate is found, since a
    // dialog nobody expects would have to be answered.
    bool viewEach = true;
    std::string defaultSource;
    /// One entry per dialog: its buttons pressed in turn, "import", "skip", or "skipall",
    /// "importall", "cancel" with the answer to their question (":yes", ":no").
    std::vector<std::string> dialogs;
    std::vector<std::string> added;     // lastname|zipcode|custadvert|entdate|revdate
    std::vector<std::string> setAside;  // lastname|zipcode|importdate
    // Counts the rows added, not those set aside.
    int64_t count = 0;                  // in the closing message
    // Differs from viewEach where Skip ALL is confirmed, which switches the box off; Import All
    // leaves it on.
    bool viewEachAfter = true;
};

// Together the cases outline the duplicate rule: the last name matches with its case, the ZIP by
// its first five digits and the address by its beginning. 1 Elm Rd matches 1 Elm Road, but 12 Mx
// does not match 12 Main St.
std::vector<EdgeCase> edgeCases() {
    // Has no first name, yet rows named Pat count as its duplicates, so the first name plays no
    // part in the match.
    const Fields smith{{"lastname", Value("Smith")}, {"addr", Value("12 Main St")},
                       {"zipcode", Value("12345")}};
    // In the Skip ALL case, row 1 is imported from its dialog, row 2 skipped, row 3 is new, row 4
    // answers Skip ALL, row 5 is set aside without a dialog and row 6 is new: three added, three
    // set aside. In the Cancel case the row before the duplicate stays, and neither the duplicate
    // nor the later row is stored anywhere.
    return {
        {.name = "same person twice in the file",
         .file = {person("Twin", "11111", "1 Elm Rd"), person("Twin", "11111", "1 Elm Road")},
         .viewEach = false,
         .added = {"Twin|11111||03/05/2024|03/05/2024"},
         .setAside = {"Twin|11111|03/05/2024"},
         .count = 1,
         .viewEachAfter = false},
        {.name = "case of the last name counts",
         .existing = {smith},
         .file = {person("SMITH", "12345", "12 Main St")},
         .added = {"SMITH|12345||03/05/2024|03/05/2024"},
         .count = 1},
        {.name = "ZIP+4 matches the five-digit ZIP",
         .existing = {smith},
         .file = {person("Smith", "12345-6789", "12 Main Street")},
         .viewEach = false,
         .setAside = {"Smith|12345-6789|03/05/2024"},
         .viewEachAfter = false},
        {.name = "company without a last name; neither is passed over",
         .file = {FileRow{{"company", "Acme"}, {"zipcode", "22222"}},
                  FileRow{{"firstname", "Nobody"}, {"zipcode", "22222"}}},
         .added = {"|22222||03/05/2024|03/05/2024"},
         .count = 1},
        {.name = "duplicates set aside without a dialog",
         .existing = {smith},
         .file = {person("Smith", "12345", "12 Main St"), person("Jones", "12345", "12 Main St"),
                  person("Smith", "12345", "12 Mx")},
         .viewEach = false,
         .added = {"Jones|12345||03/05/2024|03/05/2024", "Smith|12345||03/05/2024|03/05/2024"},
         .setAside = {"Smith|12345|03/05/2024"},
         .count = 2,
         .viewEachAfter = false},
        {.name = "Skip ALL dups on the third duplicate",
         .existing = {smith},
         .file = {person("Smith", "12345", "12 Main St"), person("Smith", "12345", "12 Main St"),
                  person("Other", "33333", "9 Oak"), person("Smith", "12345", "12 Main St"),
                  person("Smith", "12345", "12 Main St"), person("Third", "44444", "9 Oak")},
         .dialogs = {"import", "skip", "skipall:yes"},
         .added = {"Smith|12345||03/05/2024|03/05/2024", "Other|33333||03/05/2024|03/05/2024",
                   "Third|44444||03/05/2024|03/05/2024"},
         .setAside = {"Smith|12345|03/05/2024", "Smith|12345|03/05/2024",
                      "Smith|12345|03/05/2024"},
         .count = 3,
         .viewEachAfter = false},
        {.name = "Import All Customers imports every later row",
         .existing = {smith},
         .file = {person("Smith", "12345", "12 Main St"), person("Smith", "12345", "12 Main St"),
                  person("Smith", "12345", "12 Main St")},
         .dialogs = {"importall:no importall:yes"},
         .added = {"Smith|12345||03/05/2024|03/05/2024", "Smith|12345||03/05/2024|03/05/2024",
                   "Smith|12345||03/05/2024|03/05/2024"},
         .count = 3},
        {.name = "Cancel Import ends the run at the duplicate",
         .existing = {smith},
         .file = {person("First", "55555", "1 Oak"), person("Smith", "12345", "12 Main St"),
                  person("Later", "55555", "2 Oak")},
         .dialogs = {"cancel:no skipall:no cancel:yes"},
         .added = {"First|55555||03/05/2024|03/05/2024"},
         .count = 1},
        {.name = "source key: the row's, else the default",
         .file = {person("Own", "66666", "1 Oak", {{"custadvert", "ROWKEY"}}),
                  person("Dflt", "66666", "2 Oak")},
         .defaultSource = "DEFKEY",
         .added = {"Own|66666|ROWKEY|03/05/2024|03/05/2024", "Dflt|66666|DEFKEY|03/05/2024|03/05/2024"},
         .count = 2},
        {.name = "entry date kept, revision date always today",
         .file = {person("Dated", "77777", "1 Oak",
                         {{"entdate", "01/02/2019"}, {"revdate", "01/03/2019"}})},
         .added = {"Dated|77777||01/02/2019|03/05/2024"},
         .count = 1},
    };
}

TEST_P(CustomerImportTest, EdgeCasesOfTheDuplicateRuleAndTheRun) {
    installation();
    appendRow(data(), "adverts", {{"advert", Value("DEFKEY")}});
    for (const EdgeCase& c : edgeCases()) {
        SCOPED_TRACE(c.name);
        // The cases share one installation and session, so both tables are emptied first. The
        // delete goes to the __all table that holds the rows behind the view.
        data().connection().exec("DELETE FROM " + data().qualified("cust__all"));
        data().connection().exec("DELETE FROM " + data().qualified("custdups__all"));
        for (const Fields& fields : c.existing) {
            (void)addCustomer(fields);
        }
        // Clears what the previous case left, so the closing message checked below belongs to this
        // one.
        ui().clear();
        auto screen = screenWith(writeFile("edge.txt", c.file));
        screen->setViewEachDuplicate(c.viewEach);
        screen->setDefaultSource(c.defaultSource);
        for (const std::string& steps : c.dialogs) {
            // One dialog is expected per entry, in order. The handler runs later, inside
            // importAll(), and screens().done() afterwards shows that every expected dialog did
            // open.
            screens().expectForm<ImportDuplicates>([this, steps](ImportDuplicates& dialog) {
                // Each word is one button press. In "cancel:no skipall:no cancel:yes" the first
                // two questions are declined, so the same dialog takes the next press, and the
                // third one closes it.
                std::istringstream words(steps);
                for (std::string step; words >> step;) {
                    const size_t colon = step.find(':');
                    const std::string way = step.substr(0, colon);
                    // Testing for npos first matters: npos + 1 wraps to 0 and would hand the whole
                    // word to the comparison.
                    const bool yes = colon != std::string::npos && step.substr(colon + 1) == "yes";
                    if (way == "import") {
                        dialog.importThis();
                    } else if (way == "skip") {
                        dialog.skipThis();
                    } else if (way == "skipall") {
                        ui().expectYesNo(std::string(customers::kSkipAllQuestion), yes);
                        dialog.skipAll();
                    } else if (way == "importall") {
                        ui().expectYesNo(std::string(customers::kImportAllQuestion), yes);
                        dialog.importAll();
                    } else if (way == "cancel") {
                        ui().expectYesNo(std::string(customers::kCancelImportQuestion), yes);
                        dialog.cancelImport();
                    }
                    EXPECT_EQ(dialog.closed(), colon == std::string::npos || yes)
                        << step << ": a No leaves the dialog open";
                }
            });
        }
        EXPECT_EQ(importAll(*screen), 0);
        EXPECT_TRUE(screens().done());
        EXPECT_EQ(ui().lastMessage(), "Import complete. \n" + customers::importCountText(c.count) +
                                          " records were added.");
        EXPECT_EQ(added({"lastname", "zipcode", "custadvert", "entdate", "revdate"}), c.added);
        EXPECT_EQ(rows("custdups", {"lastname", "zipcode", "importdate"}), c.setAside);
        EXPECT_EQ(screen->viewEachDuplicate(), c.viewEachAfter);
        // Leaves the screen before the next case opens another one on the same session.
        screen->exit();
    }
}

// Follows a DBF file through the import: one row added, one set aside as a duplicate of a stored
// customer, then the Browse grid on the loaded rows.
TEST_P(CustomerImportTest, DbfRowsCountByNameAndDeletedRowsStayOut) {
    QUORVANE_REQUIRE_PYTHON();
    installation();
    // Baker stands in the data set already: set aside with her fields.
    (void)addCustomer({{"lastname", Value("Baker")}, {"addr", Value("10 Pine Road")},
                       {"zipcode", Value("10001")}});
    const std::string path = (m_dir.path() / "customers.dbf").string();
    ASSERT_TRUE(writeCustomerDbf(path, customerDbfFixture()));
    auto screen = screenWith(path, CustomerImport::Kind::Dbf);
    EXPECT_EQ(screen->countText(), "3") << ui().lastMessage();
    screen->setViewEachDuplicate(false);
    screen->setImportCode("DB1");
    EXPECT_EQ(importAll(*screen), 0);
    // Three rows were loaded but one was added and one set aside; the remaining one is in neither
    // table.
    EXPECT_EQ(ui().lastMessage(), "Import complete. \n      1  records were added.");
    EXPECT_EQ(added({"lastname", "firstname", "zipcode", "importcode", "altcustnum", "cardnum",
                     "cardnum_last4"}),
              (std::vector<std::string>{"Cole|Bo|10002-7788|DB1|||"}));
    // 10 Pine Rd in the file matches the stored 10 Pine Road. The row set aside keeps the file's
    // values, with the card number masked and its first six and last four digits in columns of
    // their own.
    EXPECT_EQ(rows("custdups", {"lastname", "firstname", "addr", "zipcode", "entdate",
                                "donotmail", "custadvert", "cardnum", "cardnum_first6",
                                "cardnum_last4", "importdate"}),
              (std::vector<std::string>{"Baker|Ann|10 Pine Rd|10001|02/03/2021|.T.|DBF1|"
                                        "************1111|411111|1111|03/05/2024"}));
    // Checks only that something is stored there, not its content.
    EXPECT_FALSE(rows("custdups", {"cardnum_enc"})[0].empty());
    // Browse shows the loaded rows without the card's safe forms, the number masked; a
    // number typed there is vaulted.
    customers::ImportBrowse grid(session());
    const std::vector<std::string>& fields = grid.fields();
    EXPECT_EQ(std::find(fields.begin(), fields.end(), "cardnum_enc"), fields.end());
    // If the column were missing, find() would return end() and the index would equal size(),
    // which the ASSERT_LT below catches before the index is used.
    const auto card = static_cast<size_t>(
        std::find(fields.begin(), fields.end(), "cardnum") - fields.begin());
    ASSERT_LT(card, fields.size());
    ASSERT_EQ(grid.rowCount(), 3U);
    // Row 0 has a card and shows just asterisks; row 1 has none and stays empty, so a mask also
    // tells that a number is there.
    EXPECT_EQ(grid.cell(0, card), "********");
    EXPECT_EQ(grid.cell(1, card), "");
    EXPECT_TRUE(grid.edit(1, card, "6011 0009 9013 9424"));
    Table& impfile = *session().area("impfile");
    // goTop and one skip reach the second row, the one edited as grid row 1.
    impfile.goTop();
    impfile.skip();
    EXPECT_EQ(platform::rtrim(impfile.get("cardnum").text()), "************9424");
    // The hash is taken from the digits alone, so a number typed with blanks gives the same hash
    // as one typed without.
    EXPECT_EQ(impfile.get("cardnum_hmac").text(),
              customers::customerCardHash(session(), "6011000990139424"));
}

// The file has only a city and a ZIP. It must be turned down as a whole at evaluation: the message
// names the file, the import stays disabled and impfile is not left open.
TEST_P(CustomerImportTest, DbfWithNeitherLastNameNorCompanyIsRefused) {
    QUORVANE_REQUIRE_PYTHON();
    installation();
    const std::string path = (m_dir.path() / "cities.dbf").string();
    ASSERT_TRUE(writeCustomerDbf(path, "fields = 'city C(20); zipcode C(10)'\n"
                                       "rows = [(('Dayton', '45402'), False)]\n"));
    auto screen = screenWith(path, CustomerImport::Kind::Dbf);
    EXPECT_EQ(ui().lastMessage(), path + " has neither a lastname nor a company field: none of "
                                         "its rows could be imported.");
    EXPECT_FALSE(screen->importEnabled());
    EXPECT_EQ(session().area("impfile"), nullptr);
}

TEST_P(CustomerImportTest, RowThatCannotBeStoredEndsTheRunNamingItAndKeepsTheRowsBefore) {
    QUORVANE_REQUIRE_PYTHON();
    installation();
    const std::string path = (m_dir.path() / "wide.dbf").string();
    // balance is N(11,2) in the customer table: 123456789012.50 does not fit.
    ASSERT_TRUE(writeCustomerDbf(path, "fields = 'lastname C(15); zipcode C(10); balance N(16,2)'\n"
                                       "rows = [(('Fits', '11111', 12.5), False),\n"
                                       "        (('Gone', '11111', 7), True),\n"
                                       "        (('Wide', '22222', 123456789012.5), False),\n"
                                       "        (('After', '33333', 1), False)]\n"));
    auto screen = screenWith(path, CustomerImport::Kind::Dbf);
    ASSERT_EQ(screen->countText(), "3") << ui().lastMessage();
    EXPECT_EQ(importAll(*screen), 0);
    // Wide is the third row of the file but row 2 in the message, because the deleted row Gone is
    // not counted, just as in the count of 3 above. Searching backwards from position 0 tests for
    // a prefix, so the reason after it may vary.
    EXPECT_EQ(ui().lastMessage().rfind(path + ", row 2: ", 0), 0U) << ui().lastMessage();
    EXPECT_EQ(ui().messages(platform::MessageKind::Message).back(), ui().lastMessage())
        << "no closing message";
    // Fits was stored before the failing row and stays; After is not reached.
    EXPECT_EQ(added({"lastname", "balance"}), (std::vector<std::string>{"Fits|12.5"}));
    EXPECT_EQ(screen->recordsAdded(), 1);
}

// Imports an ASCII and a DBF file with card numbers, then searches every column of the three
// tables, and for SQLite the raw database files, for the digits. Baker is stored first so that a
// row with a card also lands in custdups.
TEST_P(CustomerImportTest, NoClearCardDigitsAnywhereAfterwards) {
    QUORVANE_REQUIRE_PYTHON();
    installation();
    (void)addCustomer({{"lastname", Value("Baker")}, {"addr", Value("10 Pine Road")},
                       {"zipcode", Value("10001")}});
    auto ascii = screenWith(customerFixture("customers.txt"));
    ascii->setViewEachDuplicate(false);
    EXPECT_EQ(importAll(*ascii), 0);
    ascii->exit();
    const std::string path = (m_dir.path() / "customers.dbf").string();
    ASSERT_TRUE(writeCustomerDbf(path, customerDbfFixture()));
    auto dbf = screenWith(path, CustomerImport::Kind::Dbf);
    dbf->setViewEachDuplicate(false);
    EXPECT_EQ(importAll(*dbf), 0);
    // Holds whole numbers with and without separators, and the first twelve digits of two of them,
    // which would show up if only the end of a number were masked.
    const char* const clear[] = {"4111111111111111", "4111 1111 1111 1111", "5500000000000004",
                                 "5500-0000-0000-0004", "378282246310005", "411111111111",
                                 "550000000000"};
    for (const std::string table : {"cust", "custdups", "cust_import_file"}) {
        std::vector<std::string> fields;
        // Takes the fields from the schema, so a column added later is searched too.
        for (const platform::FieldDef& field : m_registry.find(table)->fields()) {
            fields.push_back(field.name);
        }
        for (const std::string& line : rows(table, fields)) {
            for (const char* digits : clear) {
                EXPECT_EQ(line.find(digits), std::string::npos) << table << " " << digits;
            }
        }
    }
    for (const std::string& line : rows("cust", {"cvv2", "cvv2_enc"})) {
        // A lone bar means that both columns are empty.
        EXPECT_EQ(line, "|");
    }
    // SQLite keeps the data set in files the test can read directly; raw bytes can still hold
    // content that queries no longer return. The screens are released before the sessions they
    // work on, and m_rig is cleared because it points into m_sessions.
    if (engine() == Engine::Sqlite) {
        dbf->exit();
        dbf.reset();
        ascii.reset();
        m_rig = nullptr;
        m_sessions.clear();
        // Recent writes may still sit in the write-ahead log, so it is searched as well. SQLite
        // can remove that file, and a missing one reads as empty.
        for (const char* name : {"data.db", "data.db-wal"}) {
            std::ifstream in(store().dataSetFolder("maindata") / name, std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            for (const char* digits : clear) {
                EXPECT_EQ(bytes.find(digits), std::string::npos) << name << " " << digits;
            }
        }
    }
}

// Uses one screen throughout, so each part starts from the path, folder and source key the part
// before it left.
TEST_P(CustomerImportTest, FolderRulesSourceKeyAndUnbuiltNeighbours) {
    installation();
    SessionRig& r = rig();
    core::Session& s = session();
    Table* cfg = s.area("cfg");
    ASSERT_NE(cfg, nullptr);
    const std::string program = core::localFolder(s, s.dataSet.originaldir);
    // An empty import folder starts in the program folder; a missing one warns first.
    cfg->replace("importdir", Value(""));
    CustomerImport screen(s);
    // An empty answer stands for a cancelled file dialog: the path stays empty and Evaluate stays
    // disabled.
    r.ui.expectOpenFile(std::nullopt, "Customer file to import:");
    screen.chooseFile();
    EXPECT_EQ(screen.startFolder(), program);
    EXPECT_EQ(screen.path(), "");
    EXPECT_FALSE(screen.evaluateEnabled());
    cfg->replace("importdir", Value((m_dir.path() / "gone").string()));
    r.ui.expectOpenFile(customerFixture("customers.txt"), "Customer file to import:");
    screen.chooseFile();
    // The warning about the missing folder is a notice shown for two seconds, after which the
    // dialog opens in the program folder.
    EXPECT_EQ(r.ui.noticeTimes().back(), std::chrono::milliseconds(2000));
    EXPECT_EQ(screen.startFolder(), program);
    // The chosen file's folder is stored, and the next dialog starts there.
    EXPECT_EQ(platform::rtrim(cfg->get("importdir").text()),
              core::GetFileDir(customerFixture("customers.txt")));
    r.ui.expectOpenFile(customerFixture("customers.txt"), "Customer file to import:");
    screen.chooseFile();
    // The separator is added so that the comparison holds whether or not startFolder() ends in
    // one.
    EXPECT_EQ(core::withTrailingSeparator(screen.startFolder()),
              core::GetFileDir(customerFixture("customers.txt")));

    // A file gone before Evaluate: the message, nothing loaded.
    std::filesystem::copy_file(customerFixture("customers.txt"), m_dir.path() / "soon.txt");
    // The file is chosen while it exists and removed before evaluate(), so the evaluation has to
    // check for it again.
    r.ui.expectOpenFile((m_dir.path() / "soon.txt").string(), "Customer file to import:");
    screen.chooseFile();
    std::filesystem::remove(m_dir.path() / "soon.txt");
    screen.evaluate();
    EXPECT_EQ(r.ui.lastMessage(), "Error: " + (m_dir.path() / "soon.txt").string() +
                                      " does not exsist. ");
    EXPECT_FALSE(screen.importEnabled());
    EXPECT_FALSE(screen.browseEnabled());
    EXPECT_EQ(screen.countText(), "");

    // The default source key: upper case, nine characters, looked up as typed (% and quotes
    // bound, never patterns).
    appendRow(data(), "adverts", {{"advert", Value("A%'1")}});
    screen.setDefaultSource("a%'1");
    EXPECT_TRUE(screen.leaveDefaultSource());
    // Read as a pattern, A% would match the stored A%'1. Compared as text it matches nothing, so
    // the field is refused and the focus is put back on it.
    screen.setDefaultSource("a%");
    EXPECT_FALSE(screen.leaveDefaultSource());
    EXPECT_EQ(r.ui.lastMessage(), "Unable to locate this source key.");
    EXPECT_EQ(screen.focus(), "txtAdvert");
    // Twelve letters typed, nine kept.
    screen.setDefaultSource("abcdefghijkl");
    EXPECT_EQ(screen.defaultSource(), "ABCDEFGHI");

    // Unbuilt neighbours: the look-up and the Donnelley importer are unavailable.
    screen.setDefaultSource("KEEP");
    screen.sourceLookup();
    EXPECT_EQ(r.ui.messages(platform::MessageKind::Unavail).size(), 1U);
    EXPECT_EQ(screen.defaultSource(), "KEEP");
    // The look-up hands its choice back through the memvar itemvalue, and the screen turns it to
    // upper case: pick1 becomes PICK1. Without this module the key was left as it was.
    s.modules.add("advtlkup", [](core::Session& inner, const std::vector<Value>&) {
        inner.setMemvar("itemvalue", Value("pick1"));
    });
    screen.sourceLookup();
    EXPECT_EQ(screen.defaultSource(), "PICK1");
    // From here on chooseFile() passes the chosen path to the module import_from_donnelley; while
    // that is not registered, the second unavailable message appears.
    screen.setFromCsv(true);
    r.ui.expectOpenFile("/tmp/donnelley.csv", "Donnelley Customer file to import:");
    screen.chooseFile();
    EXPECT_EQ(r.ui.messages(platform::MessageKind::Unavail).size(), 2U);
    std::vector<Value> handed;
    s.modules.add("import_from_donnelley", [&](core::Session&, const std::vector<Value>& args) {
        handed = args;
    });
    r.ui.expectOpenFile(std::nullopt, "Donnelley Customer file to import:");
    screen.chooseFile();
    ASSERT_EQ(handed.size(), 1U);
    // A cancelled dialog still calls the module, with an empty path, and empties the stored import
    // folder. The screen's own path keeps the last file chosen the ordinary way.
    EXPECT_EQ(handed[0].text(), "");
    EXPECT_EQ(platform::rtrim(cfg->get("importdir").text()), "");
    EXPECT_EQ(screen.path(), (m_dir.path() / "soon.txt").string());
}

// Kills an import in another process once its first chunk is stored, checks that only whole chunks
// remain, and imports the same file again.
TEST_P(CustomerImportTest, KillLosesAtMostTheChunkInWorkAndTheRerunCompletesTheFile) {
    installation();
    std::vector<FileRow> file;
    // Two full chunks and 2000 rows more, so work normally remains when the first chunk becomes
    // visible.
    const int total = static_cast<int>(customers::kImportChunkRows) * 2 + 2000;
    for (int i = 0; i < total; ++i) {
        // Every last name is different, so no row is a duplicate within the file. The ZIP always
        // has five digits: i = 0 gives 91000, i = 7999 gives 98999, and i = 8000 starts again at
        // 91000.
        file.push_back(person("Kill" + std::to_string(i), "9" + std::to_string(1000 + i % 8000),
                              std::to_string(i) + " Oak"));
    }
    const std::string path = writeFile("kill.txt", file);
    // The parent has not called rig() yet, so the child starts its session after the fork and the
    // two do not share one.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Exit codes: 0 for a finished import, 4 for one that returned something else, 3 for an
        // exception. Leaving through _exit skips destructors and the test runner's own ending,
        // which belong to the parent.
        int status = 3;
        try {
            auto screen = screenWith(path);
            screen->setViewEachDuplicate(false);
            status = importAll(*screen) == 0 ? 0 : 4;
        } catch (...) {
        }
        ::_exit(status);
    }
    auto count = [&] { return static_cast<int64_t>(rowCount("cust")); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Waits until the first chunk can be seen from this process. If the deadline passes first, the
    // EXPECT_GE below fails instead of the test hanging.
    while (count() < static_cast<int64_t>(customers::kImportChunkRows) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Counted after waitpid, when the child can send no more rows.
    const int64_t kept = count();
    EXPECT_GE(kept, static_cast<int64_t>(customers::kImportChunkRows));
    // With kept equal to one or two chunks the remainder is 0; any other remainder is a chunk
    // stored in part. The second condition allows for a child that finished before the signal
    // came.
    EXPECT_TRUE(kept % static_cast<int64_t>(customers::kImportChunkRows) == 0 || kept == total)
        << kept << " customers: a chunk landed in part";
    // Every customer kept is whole.
    for (const std::string& line : added({"lastname", "custtype", "revdate", "sales_id"})) {
        EXPECT_EQ(line.substr(line.find('|')), "|P|03/05/2024|ABC");
    }
    // The rerun sets the kept ones aside as duplicates and adds the rest. (A server notices
    // the killed session's end, and frees its hold on the layout table, a moment later.)
    auto screen = screenWith(path);
    // At most 100 waits of 50 milliseconds, about five seconds of sleeping, before the ASSERT
    // reports the last message.
    for (int retry = 0; retry < 100 && !screen->importEnabled(); ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        screen->evaluate();
    }
    ASSERT_TRUE(screen->importEnabled()) << ui().lastMessage();
    screen->setViewEachDuplicate(false);
    EXPECT_EQ(importAll(*screen), 0);
    EXPECT_EQ(count(), total);
    // The rows that survived the kill are found as duplicates and set aside, the other total -
    // kept are added, so both sums come out exactly.
    EXPECT_EQ(static_cast<int64_t>(rows("custdups", {"lastname"}).size()), kept);
}

// The number is right-aligned in seven characters with a comma between thousands, and one blank
// follows. A longer number is not cut: 1,234,567 takes nine characters. This is a plain TEST
// without the fixture, so it does not run per engine.
TEST(ImportCountText, NineHundredNinetyNineThousandForm) {
    EXPECT_EQ(customers::importCountText(0), "      0 ");
    EXPECT_EQ(customers::importCountText(5), "      5 ");
    EXPECT_EQ(customers::importCountText(1234), "  1,234 ");
    EXPECT_EQ(customers::importCountText(999999), "999,999 ");
    EXPECT_EQ(customers::importCountText(1234567), "1,234,567 ");
}

// Gives the TEST_P cases above their engines.
QUORVANE_INSTANTIATE_ENGINES(CustomerImportTest);

}  // namespace
}  // namespace quorvane::testing

// The Donnelley customer file: the name, ZIP code and comment rules, the file read from the
// customer import screen into new prospects with their comment rows, the backup name, a bad
// line refused before anything is written, and a partly imported file finished.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "customers/customer_import.h"
#include "import/file_journal.h"
#include "importers/import_from_donnelley.h"
#include "importers/importer_fixture.h"
#include "platform/crypto/sha256.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using donnelley::DonnelleyName;

// These columns, in this order, make up the customer half of the golden text. Adding or moving one
// changes that text, so the golden file has to change with it.
const std::vector<std::string> kCustFields{
    "custnum",    "custtype",  "active",  "firstname", "lastname",   "company",    "addr",
    "addr2",      "city",      "state",   "zipcode",   "country",    "phone",      "email",
    "custadvert", "sales_id",  "entdate", "revdate",   "importdate", "importedby", "donotmail",
    "badaddr",    "donotrent", "gross",   "ord_freq",  "comments"};
const std::vector<std::string> kCommentFields{"custnum", "custcmtnum", "title",   "comments",
                                              "time",    "ordernum",   "entdate", "sales_id"};

// The same name serves the fixture and its copy in the import folder. The refusal messages below
// quote it, so a new name has to be carried into them as well.
constexpr const char* kFile = "donnelley_customers.csv";

// --- pure rules ------------------------------------------------------------------------------

TEST(DonnelleyRules, TheNameSplitsAtItsFirstBlankAndTheLastNameLosesItsBlanks) {
    // Leading blanks do not count as the first blank: "  John  Q  Public " gives John, and the
    // rest, "  Q  Public ", closes up to QPublic. Letter case stays as it is in the file.
    struct Case {
        const char* fullname;
        const char* first;
        const char* last;
    };
    for (const Case& c :
         std::vector<Case>{{"Mary Ann Smith", "Mary", "AnnSmith"},
                           {"Cher", "Cher", ""},
                           {"", "", ""},
                           {"   ", "", ""},
                           {"  John  Q  Public ", "John", "QPublic"},
                           {"mary smith", "mary", "smith"},
                           {"O'Neil Mc Donald-Jones", "O'Neil", "McDonald-Jones"}}) {
        SCOPED_TRACE(c.fullname);
        const DonnelleyName name = donnelley::splitDonnelleyName(c.fullname);
        EXPECT_EQ(name.firstname, c.first);
        EXPECT_EQ(name.lastname, c.last);
    }
}

// The length is taken after trimming, and 62701-4455-01 has 5+1+4+1+2 = 13 characters. The result
// is its first five characters, then a dash and the trimmed extension if there is one. The 4455
// inside the long form is not used: with an empty extension the result is plain 62701. Letters
// become capitals, and 12 or 14 characters give an empty ZIP code.
TEST(DonnelleyRules, OnlyAThirteenCharacterZipGivesAZipCode) {
    struct Case {
        const char* zipShort;
        const char* zipExt;
        const char* zipcode;
    };
    for (const Case& c : std::vector<Case>{{"62701-4455-01", "4455", "62701-4455"},
                                           {"62701-4455-01", "", "62701"},
                                           {"  62701-4455-01  ", " 12 ", "62701-12"},
                                           {"a1b2c-4455-01", "ab", "A1B2C-AB"},
                                           {"62701", "4455", ""},
                                           {"62701-4455-0", "4455", ""},
                                           {"62701-4455-012", "4455", ""},
                                           {"", "4455", ""}}) {
        SCOPED_TRACE(std::string(c.zipShort) + "|" + c.zipExt);
        EXPECT_EQ(donnelley::donnelleyZipcode(c.zipShort, c.zipExt), c.zipcode);
    }
}

// Hour, minute and second are padded to two digits, so 9:07:04 becomes 09:07:04.
TEST(DonnelleyRules, TheCommentNamesTheDayTheTimeAndTheLoginWithoutAFullStop) {
    EXPECT_EQ(
        donnelley::donnelleyComment(platform::DateTime(platform::Date(2024, 3, 5), 9, 7, 4), "ABC"),
        "Customer was imported from Donnelley file on 03/05/2024 at 09:07:04 by ABC");
}

// --- runs from the customer import screen ---------------------------------------------------

class DonnelleyImporterTest : public ImporterTest {
protected:
    /// A session whose customer import screen can run the importer, the import folder set.
    core::Session& donnelleySession() {
        core::Session& s = begin();
        s.login.lastid = "ABC";
        donnelley::registerDonnelleyModule(s.modules);
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        platform::Table* cfg = s.area("cfg");
        EXPECT_NE(cfg, nullptr);
        // replace below works on the current row, so an empty cfg table first gets a blank record
        // to carry the import folder.
        if (cfg->eof()) {
            platform::Record row(cfg->schema());
            (void)cfg->append(row);
        }
        cfg->replace("importdir", Value(importFolder().string()));
        return s;
    }

    // Without a text the fixture is copied; with one, that text becomes the file under the same
    // name. Without overwrite_existing, copy_file would report an error when an earlier file still
    // lies there.
    fs::path copyFile(const std::string& text = {}) {
        const fs::path path = importFolder() / kFile;
        if (text.empty()) {
            fs::copy_file(fixtureFolder() / kFile, path, fs::copy_options::overwrite_existing);
        } else {
            writeFile(path, text);
        }
        return path;
    }

    /// Chooses the file on the screen with "Import from CSV?" ticked and answers the opening
    /// question Yes.
    void importFromScreen(core::Session& s, const fs::path& path) {
        // The screen's model is driven directly, without a form. The CSV flag has to be set before
        // chooseFile, which runs the import at once, and so the answers have to be queued before
        // it too.
        customers::CustomerImport screen(s);
        screen.setFromCsv(true);
        ui().expectOpenFile(path.string(), "Donnelley Customer file to import:");
        ui().expectYesNo("Import data from Donnelley?", true);
        screen.chooseFile();
    }

    /// Every table the importer writes, as stored.
    std::string writtenTables() {
        // One string holds all four tables, so comparing it before and after a run also catches a
        // stray row in the work table or the journal, not just a new customer.
        return stagedTable("cust") + "--\n" + stagedTable("custcmts") + "--\n" +
               stagedTable("DnlyCust") + "--\n" + stagedTable("import_file_journal");
    }
};

TEST_P(DonnelleyImporterTest, EveryLineBecomesAProspectWithItsCommentRowAndTheFileItsBackup) {
    const fs::path path = copyFile();
    // The bytes are read now because a successful run moves the file away; they are compared with
    // the backup afterwards.
    const std::string bytes = fileText(path);
    core::Session& s = donnelleySession();
    ASSERT_EQ(s.login.lastid, "ABC");
    importFromScreen(s, path);
    finish();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    expectGolden("donnelley_customers", stagedFields("cust", kCustFields) + "--\n" +
                                            stagedFields("custcmts", kCommentFields));
    // The comment's bytes: no full stop, the time of the import, a title of 50 characters.
    const std::string comment =
        "Customer was imported from Donnelley file on 03/05/2024 at 14:07:09 by ABC";
    EXPECT_EQ(rows("custcmts", {"comments"}), std::vector<std::string>(6, comment));
    // The title is the comment cut at 50 characters, which ends it inside the date: "Customer was
    // imported from Donnelley file on 03/05".
    EXPECT_EQ(rows("custcmts", {"title"}), std::vector<std::string>(6, comment.substr(0, 50)));
    EXPECT_EQ(rows("cust", {"comments"}), std::vector<std::string>(6, comment));
    // The work table keeps the file's rows, every one a customer-only row.
    EXPECT_EQ(rows("DnlyCust", {"fullname", "callreason"}),
              (std::vector<std::string>{"Full Name|C", "Mary Ann Smith|C", "Cher|C", "|C",
                                        "  John  Q  Public|C", "Ann Smith|C"}));
    // The file is kept as the day's backup in the import folder; the journal forgets it.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fileText(importFolder() / "DNLY0305.csv"), bytes);
    EXPECT_EQ(rows("import_file_journal", {"line"}), std::vector<std::string>{});
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              std::vector<std::string>{"Donnelley import completed.\r \rCustomers added:     6"});
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // Importing the same file again the same day adds everyone again; the backup name is
    // taken, so the file stays where it is.
    copyFile();
    // The journal no longer knows this file, so the second run gets no question about remaining
    // rows and starts from the first line.
    core::Session& again = donnelleySession();
    importFromScreen(again, path);
    finish();
    // Six people from the first run and six from the second. Names already present do not stop a
    // person from being added under a new customer number.
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 12U);
    EXPECT_EQ(rows("cust", {"lastname"}).back(), "Smith");
    EXPECT_EQ(rows("custcmts", {"custnum"}).back(), "12");
    // The failed rename is reported after the import has done its work: the six new customers
    // stay, and the first backup keeps its bytes.
    EXPECT_EQ(messages(),
              std::vector<std::string>{"ERROR 400: Unable to rename the Donnelley file."});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fileText(importFolder() / "DNLY0305.csv"), bytes);
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig).back(),
              "Donnelley import completed.\r \rCustomers added:     6");
}

TEST_P(DonnelleyImporterTest, ABadLineIsRefusedWithItsNumberAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string good = fileText(fixtureFolder() / kFile);
    const std::string first = good.substr(0, good.find('\n') + 1);
    const std::vector<Case> cases{
        {"AShortLine", first + "\"Ann Lee\",\"1 Main\",\"\",\"Albany\",\"NY\",\"12207\"\r\n",
         "Line 2 of donnelley_customers.csv: zip_ext: the line ends before this column"},
        {"ALongLine", first + first + "\"A B\",\"1\",\"\",\"C\",\"NY\",\"1\",\"2\",\"3\"\r\n",
         "Line 3 of donnelley_customers.csv: 8 values where at most 7 are allowed"},
        {"AnOpenQuote", first + "\"Ann Lee,\"1 Main\",\"\",\"Albany\",\"NY\",\"12207\",\"\"\r\n",
         "Line 2 of donnelley_customers.csv"},
        {"AControlCharacter", first + "\"Ann\x01Lee\",\"1\",\"\",\"C\",\"NY\",\"1\",\"2\"\r\n",
         "Line 2 of donnelley_customers.csv"},
    };
    // An earlier run's rows, which a refusal leaves as they are.
    const fs::path earlier = copyFile();
    core::Session& first_session = donnelleySession();
    importFromScreen(first_session, earlier);
    finish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = copyFile(c.text);
        // The snapshot is taken anew for each case and holds the earlier run's rows, so a refusal
        // that emptied the work table would show as well.
        const std::string before = writtenTables();
        core::Session& s = donnelleySession();
        importFromScreen(s, path);
        finish();
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        // Only as many characters as the expected text has are compared, so a case may leave out
        // the detail after the line number.
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(writtenTables(), before);
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBig), std::vector<std::string>{});
    }
}

TEST_P(DonnelleyImporterTest, NoFileOrANoWritesNothing) {
    core::Session& s = donnelleySession();
    const std::string before = writtenTables();
    ui().expectYesNo("Import data from Donnelley?", false);
    // No to the opening question returns an empty optional, while an empty path after Yes returns
    // 0 and says "Import aborted." Callers can therefore tell the two apart.
    EXPECT_EQ(donnelley::import_from_donnelley(s, copyFile().string()), std::nullopt);
    ui().expectYesNo("Import data from Donnelley?", true);
    EXPECT_EQ(donnelley::import_from_donnelley(s, ""), std::optional<int>(0));
    finish();
    EXPECT_EQ(ui().lastMessage(), "Import aborted.");
    EXPECT_EQ(writtenTables(), before);
    // The work table must not be left open under its alias when a run ends early.
    EXPECT_EQ(s.area(donnelley::kWorkAlias), nullptr);
}

TEST_P(DonnelleyImporterTest, APartlyImportedFileOffersItsRemainingLinesOnly) {
    const fs::path path = copyFile();
    // The journal knows a file by the hash of its contents, not by its name. One digest serves
    // both cases because the file is not changed between them.
    const std::optional<std::string> digest = platform::fileSha256Hex(path);
    ASSERT_TRUE(digest);
    struct Case {
        const char* name;
        bool remaining;
        size_t added;
    };
    // No has to come before Yes: after No the file is still in place for the next pass, while Yes
    // finishes the import and moves it away.
    for (const Case& c : std::vector<Case>{{"No", false, 0}, {"Yes", true, 4}}) {
        SCOPED_TRACE(c.name);
        // The tables are emptied in each pass so that the counts below belong to that pass alone;
        // the No pass leaves its two journal rows behind.
        emptyTable("cust");
        emptyTable("custcmts");
        emptyTable("import_file_journal");
        core::Session& s = donnelleySession();
        {
            // Lines 2 and 4 were written by a run that was cut short.
            import::FileJournal journal(s, std::string(donnelley::kModuleName), *digest);
            // The journal lines are recorded in a transaction on the data set's own connection and
            // committed before the importer looks for them. The inner block ends both objects
            // before the run starts.
            platform::Transaction transaction(s.store().dataSet("maindata")->connection());
            journal.recordLine(2);
            journal.recordLine(4);
            transaction.commit();
        }
        ui().expectYesNo("Import data from Donnelley?", true);
        ui().expectYesNo(
            "This file was partly imported on 03/05/2024 (2 of 6 rows). Import the remaining "
            "rows?",
            c.remaining);
        // Refusing the remaining rows returns 0, unlike a No to the opening question, which
        // returns an empty optional.
        EXPECT_EQ(donnelley::import_from_donnelley(s, path.string()), std::optional<int>(0));
        finish();
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(rows("cust", {"firstname"}).size(), c.added);
        if (c.remaining) {
            EXPECT_EQ(
                rows("cust", {"firstname", "lastname"}),
                (std::vector<std::string>{"Full|Name", "Cher|", "John|QPublic", "Ann|Smith"}));
            EXPECT_EQ(ui().messages(platform::MessageKind::MessBig).back(),
                      "Donnelley import completed.\r \rCustomers added:     4");
            // Finished: the journal forgets the file.
            EXPECT_EQ(rows("import_file_journal", {"line"}), std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(path));
        } else {
            // After No the journal keeps its two lines, so a later run can still offer the
            // remaining four.
            EXPECT_EQ(rows("import_file_journal", {"line"}).size(), 2U);
            EXPECT_TRUE(fs::exists(path));
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(DonnelleyImporterTest);

}  // namespace
}  // namespace quorvane::importers::testing

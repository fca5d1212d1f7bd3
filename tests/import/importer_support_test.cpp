/*
 * Checks the import helpers in two layers. Phone texts, log names and backup names are pure
 * results, so tables of input and expected text drive them, while the log and backup tests that
 * touch disk work inside a TempDir. The country codes, file kinds and table closing need a data
 * set: their fixture seeds rows first, then a test calls begin(), scripts any window it expects,
 * calls the helper and ends with finish(). A window has to be scripted before the call that opens
 * it, because the scripted screens fail on one they did not expect.
 */
#include "import/importer_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "support/data_set_screen_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using import::ImportFileKind;
using platform::Date;
using platform::DateTime;
using platform::Value;

// Reads in binary so that "\r\n" is compared as two bytes on any platform. A file that cannot be
// opened gives an empty string, so comparing with a non-empty text also proves that the file
// exists.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, since an output stream opened this way truncates. The stream
// closes on return, so the text is on disk before the next call reads or moves the file.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// --- phone texts: pure, no store ----------------------------------------------------------

struct PhoneCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    const char* phone;
    // When true, a leading 1 is dropped, but only from eleven digits: ten digits starting with 1,
    // and eleven starting with 2, stay as they are.
    bool pellow;
    const char* expected;
};

class PhoneNumberTest : public ::testing::TestWithParam<PhoneCase> {};

// Non-digits are dropped and the digits are cut into three, three and four, with the rest after an
// "x". 1-800-555-1212 gives 18005551212, hence 180, 055, 5121 and a left-over 2: "(180) 055-5121
// x2".
TEST_P(PhoneNumberTest, FormatsTheDigits) {
    const PhoneCase& c = GetParam();
    EXPECT_EQ(import::l_format_phone_number(c.phone, c.pellow), c.expected);
}

// Short input keeps the punctuation and leaves the missing groups empty: 5551212 gives 555, 121
// and 2, and "12" gives "(12) -". Text without digits, even blanks alone, still gives "() -"; only
// the empty string stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneNumberTest,
    ::testing::Values(
        PhoneCase{"LeadingOneShiftsTheDigits", "1-800-555-1212", false, "(180) 055-5121 x2"},
        PhoneCase{"PellowDropsTheLeadingOne", "1-800-555-1212", true, "(800) 555-1212"},
        PhoneCase{"PellowKeepsTenDigits", "1800555121", true, "(180) 055-5121"},
        PhoneCase{"PellowKeepsAnotherFirstDigit", "28005551212", true, "(280) 055-5121 x2"},
        PhoneCase{"SevenDigitsLeaveTheEndEmpty", "555-1212", false, "(555) 121-2"},
        PhoneCase{"NoDigits", "none", false, "() -"},
        PhoneCase{"OnlyBlanksAreNotEmpty", "   ", false, "() -"}, PhoneCase{"Empty", "", false, ""},
        PhoneCase{"EmptyPellow", "", true, ""},
        PhoneCase{"Extension", "(212) 555-0100 ext 42", false, "(212) 555-0100 x42"},
        PhoneCase{"TwoDigits", "12", false, "(12) -"}),
    [](const ::testing::TestParamInfo<PhoneCase>& info) { return info.param.name; });

// --- run log names, byte for byte ---------------------------------------------------------

struct LogNameCase {
    const char* name;
    const char* input;
    const char* expected;
};

class RunLogNameTest : public ::testing::TestWithParam<LogNameCase> {};

// The file name is cut at its first dot and ".LOG" is added, so "orders.2024.txt" becomes
// "orders.LOG". Dots in the folder don't count, and the case of the name is kept while the
// extension is always upper case.
TEST_P(RunLogNameTest, NamesTheLogInTheInputsFolder) {
    const LogNameCase& c = GetParam();
    EXPECT_EQ(import::runLogPath(c.input).string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLogNameTest,
    ::testing::Values(LogNameCase{"Plain", "/imp/WEB0412.DBF", "/imp/WEB0412.LOG"},
                      LogNameCase{"DottedFolderStaysTheFolder", "/imp/web.orders/WEB0412.DBF",
                                  "/imp/web.orders/WEB0412.LOG"},
                      LogNameCase{"TwoDotsCutAtTheFirst", "/imp/orders.2024.txt",
                                  "/imp/orders.LOG"},
                      LogNameCase{"NoExtension", "/imp/ORDERS", "/imp/ORDERS.LOG"},
                      LogNameCase{"CaseKept", "/Imp/Web0412.dbf", "/Imp/Web0412.LOG"}),
    [](const ::testing::TestParamInfo<LogNameCase>& info) { return info.param.name; });

// touchRunLog creates the log when it is absent and otherwise adds one blank at its end, so text
// already in the log survives the next run.
TEST(RunLogTest, EachRunAppendsOneBlankAndNeverEmpties) {
    TempDir dir;
    // The dot in the folder name matters: cutting the whole path at its first dot would place a
    // log beside "in.box" instead of inside it.
    const std::filesystem::path folder = dir.path() / "in.box";
    std::filesystem::create_directories(folder);
    const std::filesystem::path log = import::runLogPath(folder / "WEB0412.DBF");
    ASSERT_TRUE(import::touchRunLog(log));
    EXPECT_EQ(fileText(log), " ");
    // This overwrites the blank from the first touch, so the blank expected at the end below can
    // only come from the second one.
    writeFile(log, " engine line\r\n");
    ASSERT_TRUE(import::touchRunLog(log));
    EXPECT_EQ(fileText(log), " engine line\r\n ");
    // Counts the direct entries of the temporary folder. "in.box" must be the only one, which
    // shows that no log was written next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // A missing folder is reported as false rather than thrown.
    EXPECT_FALSE(import::touchRunLog(dir.path() / "missing" / "X.LOG"));
}

// --- backups -------------------------------------------------------------------------------

struct StampCase {
    const char* name;
    // The time is passed in instead of read from the clock, which lets the expected stamp be
    // written out in full.
    DateTime now;
    const char* input;
    const char* expected;  // under <import folder>/backup_import_files/
};

class StampedBackupNameTest : public ::testing::TestWithParam<StampCase> {};

// The name is the input's stem, month, day, four-digit year, the time on a twelve-hour clock,
// "_BACKUP" and the extension. 14:07:09 on 5 March 2024 gives 03052024 and 020709.
TEST_P(StampedBackupNameTest, StampsOnTheTwelveHourClock) {
    const StampCase& c = GetParam();
    // Input and import folder differ on purpose: the backup goes under the import folder given
    // first, and only the file name is taken from the input.
    EXPECT_EQ(import::stampedBackupPath("/imp", std::string("/src/") + c.input, c.now).string(),
              std::string("/imp/backup_import_files/") + c.expected);
}

// Hour 0 and hour 12 are both written as 12, so the stamp does not tell morning from afternoon.
// Without an extension the name still ends in a dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, StampedBackupNameTest,
    ::testing::Values(StampCase{"Afternoon", DateTime(Date(2024, 3, 5), 14, 7, 9), "ORDERS.TXT",
                                "ORDERS03052024020709_BACKUP.TXT"},
                      StampCase{"Midnight", DateTime(Date(2024, 12, 31), 0, 0, 5), "items.dbf",
                                "items12312024120005_BACKUP.dbf"},
                      StampCase{"Noon", DateTime(Date(2024, 1, 2), 12, 30, 0), "A.CSV",
                                "A01022024123000_BACKUP.CSV"},
                      StampCase{"NoExtension", DateTime(Date(2024, 1, 2), 9, 1, 2), "ORDERS",
                                "ORDERS01022024090102_BACKUP."}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return info.param.name; });

// The folder comes from the input path, but its file name is ignored: prefix and extension are
// passed in. The date adds month and day without the year, so 5 March gives "0305" in any year.
TEST(BackupTest, DayBackupNameIsTheStemMonthDayAndExtension) {
    EXPECT_EQ(
        import::dayBackupPath("/imp/proxy.o12", "PROXY_ORDERS_", ".DBF", Date(2024, 3, 5)).string(),
        "/imp/PROXY_ORDERS_0305.DBF");
    EXPECT_EQ(import::dayBackupPath("/imp/w.dbf", "WEB_", ".DBF", Date(2024, 11, 23)).string(),
              "/imp/WEB_1123.DBF");
}

// Both runs share one backup name because it changes only with the day. moveToBackup refuses an
// existing target, returns false and leaves both files as they were.
TEST(BackupTest, ASecondRunTheSameDayLeavesItsInputInPlace) {
    TempDir dir;
    const std::filesystem::path input = dir.path() / "proxy.o12";
    const std::filesystem::path backup =
        import::dayBackupPath(input, "PROXY_ORDERS_", ".DBF", Date(2024, 3, 5));
    writeFile(input, "first run");
    ASSERT_TRUE(import::moveToBackup(input, backup));
    EXPECT_FALSE(std::filesystem::exists(input));
    EXPECT_EQ(fileText(backup), "first run");

    // The first move took the input away, so it has to be written again with text that tells the
    // two runs apart.
    writeFile(input, "second run");
    EXPECT_FALSE(import::moveToBackup(input, backup));
    EXPECT_EQ(fileText(input), "second run");
    EXPECT_EQ(fileText(backup), "first run");
}

// The backup folder does not exist beforehand, so this also covers its creation. The name is
// spelled out below instead of reusing the computed path, which checks the folder and the stamp on
// disk.
TEST(BackupTest, StampedBackupMakesItsFolderAndNeverOverwrites) {
    TempDir dir;
    const std::filesystem::path input = dir.path() / "ORDERS.TXT";
    const DateTime now(Date(2024, 3, 5), 14, 7, 9);
    const std::filesystem::path backup = import::stampedBackupPath(dir.path(), input, now);
    writeFile(input, "orders");
    ASSERT_TRUE(import::moveToBackup(input, backup));
    EXPECT_EQ(fileText(dir.path() / "backup_import_files" / "ORDERS03052024020709_BACKUP.TXT"),
              "orders");
    // 2:07:09 in the morning stamps the same digits: the afternoon's backup stays.
    writeFile(input, "night orders");
    EXPECT_FALSE(import::moveToBackup(
        input, import::stampedBackupPath(dir.path(), input, DateTime(Date(2024, 3, 5), 2, 7, 9))));
    EXPECT_EQ(fileText(input), "night orders");
    EXPECT_EQ(fileText(backup), "orders");
    // A missing source gives false as well, and no empty target is left behind.
    EXPECT_FALSE(import::moveToBackup(dir.path() / "absent.txt", dir.path() / "b.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.txt"));
}

// --- the store's part: country codes, file kinds, the staging tables ----------------------

class ImporterSupportTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // The web code is what gets looked up and the country code is what comes back. The
        // one-letter "D" sits among two-letter codes to show that length plays no part.
        for (const auto& [code, web] : std::vector<std::pair<const char*, const char*>>{
                 {"USA", "US"}, {"CAN", "CA"}, {"GBR", "GB"}, {"DEU", "D"}}) {
            appendRow(data(), "country", {{"countrycd", Value(code)}, {"web_code", Value(web)}});
        }
    }
    // Stores the switch that decides whether the file type window opens. An empty settings table
    // first gets a blank row, since replace() needs a current row to write to.
    void setUseTypeWindow(bool on) {
        auto settings = data().open(*m_registry.find("settings_import_orders"), "settings");
        settings->goTop();
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace({{"usetypesel", Value(on)}});
    }
};

// Surrounding blanks are trimmed, then the whole code must match in the same case. "U" is only the
// start of "US", and "USA" is a country code rather than a web code, so both give an empty string,
// as do unknown codes.
TEST_P(ImporterSupportTest, CountryCodeByTheWholeWebCode) {
    core::Session& s = begin();
    struct Case {
        const char* argument;
        const char* expected;
    };
    for (const Case& c : {Case{"US", "USA"}, Case{"  CA  ", "CAN"}, Case{"D", "DEU"}, Case{"U", ""},
                          Case{"USA", ""}, Case{"us", ""}, Case{"", ""}, Case{"ZZ", ""}}) {
        EXPECT_EQ(import::l_set_country_code(s, c.argument), c.expected) << c.argument;
    }
    finish();
}

// With no window, the flag alone picks the kind: true gives DBF and false gives comma-delimited
// text. The prompts are built from the chosen type's label, so a changed label changes them too.
TEST_P(ImporterSupportTest, WithoutTheSettingTheProcessDecidesTheKind) {
    core::Session& s = begin();
    const std::optional<import::ImportFileType> dbf = import::chooseImportFileType(s, true);
    ASSERT_TRUE(dbf);
    EXPECT_EQ(dbf->kind, ImportFileKind::Dbf);
    EXPECT_EQ(import::ordersFilePrompt(*dbf), "Select the DBF Orders Import \"ORDERS\" file.");
    const std::optional<import::ImportFileType> text = import::chooseImportFileType(s, false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->kind, ImportFileKind::CommaQuoted);
    EXPECT_EQ(text->filter, "TXT");
    EXPECT_EQ(import::ordersFilePrompt(*text),
              "Select the ASCII(Comma Delimited) Orders Import \"ORDERS\" file.");
    EXPECT_EQ(import::itemsFilePrompt(*text),
              "Select Items \"ITEMS\" ASCII(Comma Delimited) file.");
    // The window never opened: the scripted screens would have failed on it.
    EXPECT_TRUE(screens().shown.empty());
    finish();
}

// The window's answer overrides the flag: true is passed throughout, yet CSV and the text kinds
// come back. Each kind brings its own label and file filter.
TEST_P(ImporterSupportTest, TheSettingOpensTheFileTypeWindow) {
    setUseTypeWindow(true);
    core::Session& s = begin();
    struct Case {
        const char* choice;
        ImportFileKind kind;
        const char* label;
        const char* filter;
    };
    for (const Case& c :
         {Case{"CSV", ImportFileKind::Csv, "CSV", "CSV"},
          Case{"Tab Delimited", ImportFileKind::TabDelimited, "Tab Delimited", "TXT"},
          Case{"ASCII (Comma Delimited)", ImportFileKind::CommaQuoted, "ASCII (Comma Delimited)",
               "TXT"},
          Case{"", ImportFileKind::Dbf, "DBF", "DBF"}}) {
        // The handler runs inside the chooseImportFileType call below, while the loop's case is
        // still alive, so capturing it by reference works.
        screens().expectForm<import::SelectFileType>([&c](import::SelectFileType& window) {
            EXPECT_EQ(window.chosen(), "DBF");
            // The window starts on DBF, and a text that is not one of its options leaves the
            // choice alone. That is also why the case with an empty choice expects DBF.
            window.choose("Not a kind");
            EXPECT_EQ(window.chosen(), "DBF");
            window.choose(c.choice);
            window.continueButton();
        });
        const std::optional<import::ImportFileType> type = import::chooseImportFileType(s, true);
        ASSERT_TRUE(type) << c.choice;
        EXPECT_EQ(type->kind, c.kind);
        EXPECT_EQ(type->label, c.label);
        EXPECT_EQ(type->filter, c.filter);
    }
    // Closing the window answers the chosen option too.
    screens().expectForm<import::SelectFileType>(
        [](import::SelectFileType& window) { window.choose("CSV"); });
    EXPECT_EQ(import::select_file_type(s), "CSV");
    // An unknown label gives a null pointer, so a caller has to test the result before using it.
    EXPECT_EQ(import::importFileTypeOf("Excel"), nullptr);
    finish();
}

// Here the settings row exists and holds false. The label has no blank before the bracket, unlike
// the window's own "ASCII (Comma Delimited)" option.
TEST_P(ImporterSupportTest, TheSettingOffLeavesTheWindowShut) {
    setUseTypeWindow(false);
    core::Session& s = begin();
    const std::optional<import::ImportFileType> type = import::chooseImportFileType(s, false);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->label, "ASCII(Comma Delimited)");
    EXPECT_TRUE(screens().shown.empty());
    finish();
}

// "country" is opened as a control: it must stay open while the four staging and exception tables
// are closed.
TEST_P(ImporterSupportTest, CloseImportTablesClosesTheFourAndNothingElse) {
    core::Session& s = begin();
    for (const char* name : {"import_orders", "import_items", "import_exceptions_orders",
                             "import_exceptions_items", "country"}) {
        core::OPENTABLE(s, name, s.dataSet.datadir);
        // Proves that the table really was open; otherwise the null checks after closing would
        // pass without showing anything.
        ASSERT_NE(s.area(name), nullptr) << name;
    }
    import::CloseImportTables(s);
    for (const char* name :
         {"import_orders", "import_items", "import_exceptions_orders", "import_exceptions_items"}) {
        EXPECT_EQ(s.area(name), nullptr) << name;
    }
    EXPECT_NE(s.area("country"), nullptr);
    import::CloseImportTables(s);  // nothing open: nothing to do
    finish();
}

// Supplies the parameters for this suite's TEST_P bodies, which cannot run without an
// instantiation.
QUORVANE_INSTANTIATE_ENGINES(ImporterSupportTest);

}  // namespace
}  // namespace quorvane::testing

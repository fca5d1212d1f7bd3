/*
 * Pins down the audit log byte for byte: the name of the monthly file, the line for a customer,
 * order line, order or vendor, the folder it goes to, and appending by two sessions at once.
 * newRecord() stores a row and makes it current in the session; core::WriteToLog then builds the
 * line from that current row and appends it, while auditLogLine returns the same text without a
 * file. Rows changed straight in the store reach an area that is already open once refresh() is
 * called on it. Expected times come from the session's fixed clock.
 */
#include "core/audit_log.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Value;

using Fields = std::vector<std::pair<std::string, Value>>;

// The clock reading that tests get when they do not set the clock, already in the quotes of the
// log line. It is also why their file names contain 3-2024.
constexpr const char* kStamp = "\"03/05/2024 14:07:09\"";

class AuditLogTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        addLogin("JOE", "secret");
        m_logs = store().config().home / "userlogs";
        // The folder has to exist before a line is written: a stored folder that is missing sends
        // the line to the work folder and changes the user's setting.
        fs::create_directories(m_logs);
        setInstallationRow("logins", {{"logdir", Value(m_logs.string())}});
        setDataCode("ACME");
    }

    /// A session of JOE on the data set, with his `logins` row and `datacfg` open.
    SessionRig& rig() {
        // Built on first use, so a test can change the log folder or the data code beforehand and
        // the session opens its tables with the new values. After that, a change needs refresh()
        // on the open area.
        if (m_rig != nullptr) {
            return *m_rig;
        }
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = "JOE";
        s.dataSet.datadir = "data/maindata";
        // The work folder takes the lines that cannot go to the log folder, so it has to be there
        // for the fallback tests.
        fs::create_directories(s.dataSet.tempdir);
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        s.area("logins")->goTop();
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        return *m_rig;
    }
    core::Session& s() { return *rig().session; }

    void setDataCode(const std::string& code) {
        const platform::TableSchema& schema = *m_registry.find("datacfg");
        auto t = store().dataSet("maindata")->open(schema, "datacfg");
        t->goTop();
        // End of file right after goTop() means that the table is empty, and replace() needs a row
        // to write to.
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace("data_code", Value(code));
    }
    void setLogdir(const std::string& folder) {
        setInstallationRow("logins", {{"logdir", Value(folder)}});
    }
    std::string storedLogdir() {
        return firstRowValue(store().installation(), "logins", "logdir").text();
    }

    /// Appends a row to a data-set table and makes it current in the session, as a save
    /// leaves it before the audit line is written.
    void newRecord(const std::string& table, const Fields& fields) {
        appendRow(*store().dataSet("maindata"), table, fields);
        core::OPENTABLE(s(), table, s().dataSet.datadir);
        // On a second call the table is already open in the session, and the row was added through
        // another handle. The refresh comes first so that goBottom() lands on the new row and not
        // on the former last one.
        s().area(table)->refresh();
        s().area(table)->goBottom();
    }

    fs::path tempFolder() { return fs::path(s().dataSet.tempdir); }
    static std::set<std::string> filesIn(const fs::path& folder) {
        std::set<std::string> names;
        // A missing folder gives an empty set, where directory_iterator would throw. The set also
        // makes comparisons independent of the order in which the system lists the entries.
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path m_logs;
    // Null until rig() is first called; it points to the session of JOE that the helpers share.
    SessionRig* m_rig = nullptr;
};

// The values are picked to need treatment on their way into the line: double quotes in the
// company, leading blanks in the address and a full card number.
const Fields kCustomer = {
    {"sales_id", Value("JOE")},
    {"custnum", Value(1042)},
    {"lastname", Value("Smith")},
    {"firstname", Value("Anne")},
    {"company", Value("Bob's \"Best\" Books")},
    {"addr", Value("  12 Main St")},
    {"addr2", Value("Suite 4")},
    {"city", Value("Springfield")},
    {"state", Value("IL")},
    {"zipcode", Value("62701")},
    {"country", Value("USA")},
    {"phone", Value("(217) 555-0100")},
    {"email", Value("anne@example.com")},
    {"cardtype", Value("V")},
    {"cardnum", Value("4111111111111111")},
    {"exp", Value("05/27")},
};
// The line begins with one blank and ends with CR LF. Inner quotes are doubled, the address has
// lost its leading blanks, the card shows its last four digits, and the two empty strings after
// the phone number are columns for which kCustomer sets no value.
const char* const kCustomerLine =
    " \"03/05/2024 14:07:09\",\"JOE\",\"1042\",\"Smith\",\"Anne\",\"Bob's \"\"Best\"\" "
    "Books\",\"12 Main St\",\"Suite 4\",\"Springfield\",\"IL\",\"62701\",\"USA\",\"(217) "
    "555-0100\",\"\",\"\",\"anne@example.com\",\"V\",\"****1111\",\"05/27\"\r\n";

// --- file names ---------------------------------------------------------------------------

/// One audited save: the kind, the data set's code, the user ID, the day, and the file the
/// line must land in.
struct NameCase {
    const char* name;
    const char* kind;
    const char* code;
    const char* user;
    Date day;
    const char* file;
};

// With a code, the name is the code, four underscores, the user, the month without a leading zero,
// the year and a suffix for the kind; without a code it starts with two underscores. Outer blanks
// are trimmed, then dots, slashes and inner blanks become underscores one for one: the user "../x"
// gives "___x". The name therefore stays a single path component inside the log folder.
TEST_P(AuditLogTest, FileNames) {
    const std::vector<NameCase> cases = {
        {"CustomerWithCode", "C", "ACME", "JOE", Date(2005, 4, 12),
         "ACME____JOE__4-2005__CUSTLOG.TXT"},
        {"CustomerWithoutCode", "C", "", "JOE", Date(2005, 4, 12), "__JOE__4-2005__CUSTLOG.TXT"},
        {"CodeAndUserTrimmed", "C", "  ACME  ", " JOE ", Date(2005, 4, 12),
         "ACME____JOE__4-2005__CUSTLOG.TXT"},
        {"OrderLineDecember", "I", "ACME", "JOE", Date(2024, 12, 31),
         "ACME____JOE__12-2024__ITEMSLOG.TXT"},
        {"Order", "O", "ACME", "JOE", Date(2024, 3, 5), "ACME____JOE__3-2024__ORDERLOG.TXT"},
        {"Vendor", "V", "", "JOE", Date(2024, 3, 5), "__JOE__3-2024__VENDORLOG.TXT"},
        {"UserIdCannotLeaveTheFolder", "C", "ACME", "../x", Date(2024, 3, 5),
         "ACME_______x__3-2024__CUSTLOG.TXT"},
        {"CodeCannotLeaveTheFolder", "C", "../../etc/a b", "JOE", Date(2024, 3, 5),
         "______etc_a_b____JOE__3-2024__CUSTLOG.TXT"},
    };
    // A current row is set up for all four kinds in advance, as the cases below switch between
    // them.
    newRecord("cust", kCustomer);
    newRecord("items", {{"itemnum", Value(1)}});
    newRecord("orders", {{"ordernum", Value(1)}});
    newRecord("vendor", {{"vendornum", Value(1)}});
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the folder lets the check below demand exactly one file per case. It is created
        // again at once, since a missing folder would divert the line.
        fs::remove_all(m_logs);
        fs::create_directories(m_logs);
        setDataCode(c.code);
        // setDataCode() writes past the session, whose open `datacfg` would otherwise still give
        // the code of the case before.
        s().area("datacfg")->refresh();
        s().login.lastid = c.user;
        rig().clock.set(DateTime(c.day, 9, 30, 0));
        EXPECT_EQ(core::auditLogName(s(), c.kind), c.file);
        core::WriteToLog(s(), c.kind);
        EXPECT_EQ(filesIn(m_logs), std::set<std::string>{c.file});
        EXPECT_EQ(readFile(m_logs / c.file).substr(0, 2), " \"") << "one blank begins the line";
    }
    // No line may have been diverted: the odd user IDs and codes still have to give names that can
    // be written in the log folder.
    EXPECT_EQ(filesIn(tempFolder()), std::set<std::string>{});
}

// The kind has to match exactly. A lower-case letter, a longer word and a leading blank are all
// refused, with an empty name and without an error.
TEST_P(AuditLogTest, OtherKindsWriteNothing) {
    newRecord("cust", kCustomer);
    for (const char* kind : {"X", "", "c", "CUST", " C"}) {
        SCOPED_TRACE(kind);
        core::WriteToLog(s(), kind);
        EXPECT_EQ(core::auditLogName(s(), kind), "");
    }
    EXPECT_EQ(filesIn(m_logs), std::set<std::string>{});
    EXPECT_EQ(filesIn(tempFolder()), std::set<std::string>{});
}

// --- lines --------------------------------------------------------------------------------

TEST_P(AuditLogTest, CustomerLineQuotesDoubledCardMasked) {
    newRecord("cust", kCustomer);
    core::WriteToLog(s(), "C");
    EXPECT_EQ(readFile(m_logs / "ACME____JOE__3-2024__CUSTLOG.TXT"), kCustomerLine);
}

// The second write adds its line directly after the first; the CR LF that ends a line is all that
// divides them.
TEST_P(AuditLogTest, LinesAppendToTheMonthsFile) {
    newRecord("cust", kCustomer);
    core::WriteToLog(s(), "C");
    core::WriteToLog(s(), "C");
    EXPECT_EQ(readFile(m_logs / "ACME____JOE__3-2024__CUSTLOG.TXT"),
              std::string(kCustomerLine) + kCustomerLine);
}

// The data code appears in the file name alone, so the expected line is the same constant as with
// a code.
TEST_P(AuditLogTest, LineWithoutDataCodeIsTheSame) {
    setDataCode("");
    newRecord("cust", kCustomer);
    core::WriteToLog(s(), "C");
    EXPECT_EQ(readFile(m_logs / "__JOE__3-2024__CUSTLOG.TXT"), kCustomerLine);
}

/// A stored card field and its last four digits, and what the audit line shows.
struct CardCase {
    const char* name;
    const char* cardnum;
    const char* last4;
    const char* shown;
};

// Stored last four digits win over the number: "*NEW*" with "0005" shows ****0005. Otherwise the
// digits of the number count and separators are skipped, so "5555-5555-5555-4444" gives ****4444.
// A number of fewer than four digits is shown whole after the stars, and a field without digits
// gives an empty string with no stars.
TEST_P(AuditLogTest, CardNumbersShowNoMoreThanTheLastFourDigits) {
    const std::vector<CardCase> cases = {
        {"PlainDigits", "4111111111111111", "", "****1111"},
        {"StoredLastFourWin", "XXXXXXXXXXXX4242", "4242", "****4242"},
        {"MarkerWithLastFour", "*NEW*", "0005", "****0005"},
        {"WithSeparators", "5555-5555-5555-4444", "", "****4444"},
        {"ShortNumber", "123", "", "****123"},
        {"None", "", "", ""},
        {"MarkerOnly", "*NONE*", "", ""},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        newRecord("cust", {{"custnum", Value(1)},
                           {"cardnum", Value(c.cardnum)},
                           {"cardnum_last4", Value(c.last4)}});
        std::string line = core::auditLogLine(s(), "C");
        // Fields without a value still take their place as empty quoted strings, which keeps the
        // card in the same column whatever else is filled in.
        EXPECT_EQ(line, std::string(" ") + kStamp +
                            ",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                            "\"\",\"\",\"\",\"" +
                            c.shown + "\",\"\"\r\n");
    }
}

/// An order line's unit price and the whole number the line shows.
struct AmountCase {
    const char* name;
    const char* price;
    const char* shown;
};

// Halves go away from zero on both sides: 0.50 becomes 1 and -2.50 becomes -3. -0.40 becomes plain
// 0, without a minus sign. The fixed total 59.85 and discount 0.49 come out as 60 and 0 in each
// case.
TEST_P(AuditLogTest, AmountsAreRoundedToWholeNumbers) {
    const std::vector<AmountCase> cases = {
        {"UpToTheNextUnit", "19.95", "20"}, {"Down", "19.49", "19"},
        {"HalfAwayFromZero", "0.50", "1"},  {"NegativeHalf", "-2.50", "-3"},
        {"SmallNegative", "-0.40", "0"},    {"Whole", "7.00", "7"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        newRecord("items", {{"itemnum", Value(31)},
                            {"ordernum", Value(1042)},
                            {"item", Value("MUG-01")},
                            {"quanto", Value(3)},
                            {"it_unlist", Value(Decimal::parseOrThrow(c.price))},
                            {"it_total", Value(Decimal::parseOrThrow("59.85"))},
                            {"discount", Value(Decimal::parseOrThrow("0.49"))}});
        EXPECT_EQ(core::auditLogLine(s(), "I"), std::string(" ") + kStamp +
                                                    ",\"31\",\"1042\",\"MUG-01\",\"3\",\"" +
                                                    c.shown + "\",\"60\",\"0\"\r\n");
    }
}

// The same rounding seen through the written file. No discount is set here, and a number without a
// value is written as 0, not as an empty string.
TEST_P(AuditLogTest, OrderLineUnitPriceOf1995IsWrittenAs20) {
    newRecord("items", {{"itemnum", Value(31)},
                        {"ordernum", Value(1042)},
                        {"item", Value("MUG-01")},
                        {"quanto", Value(1)},
                        {"it_unlist", Value(Decimal::parseOrThrow("19.95"))},
                        {"it_total", Value(Decimal::parseOrThrow("19.95"))}});
    core::WriteToLog(s(), "I");
    EXPECT_EQ(readFile(m_logs / "ACME____JOE__3-2024__ITEMSLOG.TXT"),
              " \"03/05/2024 14:07:09\",\"31\",\"1042\",\"MUG-01\",\"1\",\"20\",\"20\",\"0\"\r\n");
}

// The hold date is the one value that varies, so the expected line is a fixed head and tail around
// it. Amounts are rounded one by one: 59.85, 4.79 and 6.50 become 60, 5 and 7, which add up to 72,
// while the total 71.14 is written as 71.
Fields orderFields(Date holduntil) {
    return {
        {"sales_id", Value("JOE")},
        {"ordernum", Value(1042)},
        {"custnum", Value(77)},
        {"odr_status", Value("O")},
        {"odr_type", Value("S")},
        {"processed", Value(false)},
        {"holduntil", Value(holduntil)},
        {"printed", Value(true)},
        {"paynum", Value(5)},
        {"mop", Value("C")},
        {"cardtype", Value("M")},
        {"cardnum", Value("5555555555554444")},
        {"exp", Value("11/26")},
        {"approval", Value("AP1234")},
        {"settapprov", Value("say \"ok\"")},
        {"subtotal", Value(Decimal::parseOrThrow("59.85"))},
        {"tax", Value(Decimal::parseOrThrow("4.79"))},
        {"shipping", Value(Decimal::parseOrThrow("6.50"))},
        {"odr_total", Value(Decimal::parseOrThrow("71.14"))},
        {"advert", Value("SPRING24")},
        {"shipvia", Value(Decimal::parseOrThrow("2"))},
        {"shipcost", Value(Decimal::parseOrThrow("5.25"))},
        {"catnum", Value(12)},
        {"prtdollars", Value(true)},
    };
}

// Columns for which orderFields() sets no value still appear, as 0 for numbers and F for logicals;
// the "0" after customer 77 is one of them.
const char* const kOrderLineHead =
    " \"03/05/2024 14:07:09\",\"JOE\",\"1042\",\"77\",\"0\",\"O\",\"S\",\"F\",";
const char* const kOrderLineTail =
    ",\"F\",\"T\",\"5\",\"C\",\"M\",\"****4444\",\"11/26\",\"F\",\"F\",\"AP1234\",\"say "
    "\"\"ok\"\"\",\"60\",\"5\",\"7\",\"71\",\"SPRING24\",\"2\",\"F\",\"0\",\"F\",\"5\",\"F\","
    "\"12\",\"T\",\"0\"\r\n";

// An empty date keeps its slashes with blanks for the digits, ten characters wide like a filled
// one.
TEST_P(AuditLogTest, OrderWithEmptyHoldDate) {
    newRecord("orders", orderFields(Date()));
    core::WriteToLog(s(), "O");
    EXPECT_EQ(readFile(m_logs / "ACME____JOE__3-2024__ORDERLOG.TXT"),
              std::string(kOrderLineHead) + "\"  /  /    \"" + kOrderLineTail);
}

TEST_P(AuditLogTest, OrderWithHoldDate) {
    newRecord("orders", orderFields(Date(2024, 4, 15)));
    EXPECT_EQ(core::auditLogLine(s(), "O"),
              std::string(kOrderLineHead) + "\"04/15/2024\"" + kOrderLineTail);
}

// CR and LF inside a value each become a blank, so "Line\r\nBreak" turns into "Line  Break" with
// two blanks. Left as they are, they would split one record over two lines of the log.
TEST_P(AuditLogTest, VendorLine) {
    newRecord("vendor", {{"vendornum", Value(9)},
                         {"company", Value("Acme Mugs")},
                         {"address", Value("1 Kiln Rd")},
                         {"city", Value("Stoke")},
                         {"state", Value("OH")},
                         {"zipcode", Value("44101")},
                         {"phone", Value("555-0101")},
                         {"c1frstname", Value("Ida")},
                         {"c1lastname", Value("Potts")},
                         {"c1email", Value("ida@acme.test")},
                         {"c2lastname", Value("Line\r\nBreak")}});
    core::WriteToLog(s(), "V");
    EXPECT_EQ(readFile(m_logs / "ACME____JOE__3-2024__VENDORLOG.TXT"),
              " \"03/05/2024 14:07:09\",\"9\",\"Acme Mugs\",\"1 Kiln Rd\",\"\",\"Stoke\",\"OH\","
              "\"44101\",\"555-0101\",\"Ida\",\"Potts\",\"\",\"\",\"ida@acme.test\",\"\",\"Line  "
              "Break\",\"\",\"\",\"\"\r\n");
}

// --- folders ------------------------------------------------------------------------------

TEST_P(AuditLogTest, UnwritableLogFileGoesToTheWorkFolder) {
    // A folder in the place of the file: the log folder exists, but the file cannot be
    // written (the same for root, whom permissions would not stop).
    fs::create_directories(m_logs / "ACME____JOE__3-2024__CUSTLOG.TXT");
    newRecord("cust", kCustomer);
    // The log folder itself exists here, so this line alone goes to the work folder and `logdir`
    // is left as it was. The next test covers the case where the setting is replaced.
    core::WriteToLog(s(), "C");
    EXPECT_EQ(readFile(tempFolder() / "ACME____JOE__3-2024__CUSTLOG.TXT"), kCustomerLine);
    EXPECT_EQ(storedLogdir(), m_logs.string()) << "the user's setting is kept";
}

/// A stored log folder that names no folder, and whether the user's row is changed.
struct MissingFolderCase {
    const char* name;
    std::string logdir;
};

TEST_P(AuditLogTest, MissingLogFolderIsReplacedByTheWorkFolder) {
    const std::vector<MissingFolderCase> cases = {
        {"Empty", ""},
        {"Deleted", (store().config().home / "gone").string()},
        {"AFileNotAFolder", (store().config().home / "install.db").string()},
    };
    newRecord("cust", kCustomer);
    const fs::path file = tempFolder() / "ACME____JOE__3-2024__CUSTLOG.TXT";
    for (const MissingFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // WriteToLog appends, so a file left by the case before would hold two lines and fail the
        // comparison.
        fs::remove(file);
        // The case before ended with `logdir` set to the work folder, so the bad value is stored
        // again and the open area refreshed to see it.
        setLogdir(c.logdir);
        s().area("logins")->refresh();
        core::WriteToLog(s(), "C");
        EXPECT_EQ(readFile(file), kCustomerLine);
        EXPECT_EQ(storedLogdir(), s().dataSet.tempdir);
        // The replacement has to reach the session's open row as well as the store. The field is
        // trimmed because its text can carry trailing blanks.
        EXPECT_EQ(platform::rtrim(s().area("logins")->get("logdir").text()), s().dataSet.tempdir);
    }
}

TEST_P(AuditLogTest, UnwritableWorkFolderIsAnError) {
    setLogdir("");
    newRecord("cust", kCustomer);
    // Set after newRecord() has built the session, because rig() creates whatever folder `tempdir`
    // names at that moment. With neither folder usable, the write has to throw, so that the caller
    // learns the line was not logged.
    s().dataSet.tempdir = (store().config().home / "no" / "such").string();
    EXPECT_THROW(core::WriteToLog(s(), "C"), platform::StoreError);
}

// --- two writers --------------------------------------------------------------------------

// Two sessions of the same user append to one file in a shared log folder at the same time:
// every line in the file is one of theirs, whole.
TEST_P(AuditLogTest, TwoWritersLeaveWholeLines) {
    constexpr int kEach = 400;
    SessionRig& first = rig();
    // rig() hands out one shared session, so the second writer is set up by hand with the same
    // user and data set. Both then arrive at the same file name.
    SessionRig& second = newSession();
    core::Session& other = *second.session;
    other.login.lastid = "JOE";
    other.dataSet.datadir = "data/maindata";
    core::OPENTABLE(other, "logins", other.dataSet.originaldir);
    other.area("logins")->goTop();
    core::OPENTABLE(other, "datacfg", other.dataSet.datadir);
    other.area("datacfg")->goTop();

    const std::string longText(180, 'x');
    std::string lines[2];
    core::Session* sessions[2] = {first.session.get(), &other};
    for (int w = 0; w < 2; ++w) {
        Fields fields = kCustomer;
        // These names are already in kCustomer, and the added entries give each writer its own
        // customer number and e-mail. The long text makes the lines longer, which gives mixed
        // writes more room to show.
        fields.emplace_back("custnum", Value(w + 1));
        fields.emplace_back("email", Value(std::string(1, static_cast<char>('a' + w)) + longText));
        appendRow(*store().dataSet("maindata"), "cust", fields);
        core::OPENTABLE(*sessions[w], "cust", sessions[w]->dataSet.datadir);
        sessions[w]->area("cust")->refresh();
        sessions[w]->area("cust")->goBottom();
        // Taken before the threads start. The clock stands still, so all 400 lines of a writer
        // have to equal this text.
        lines[w] = core::auditLogLine(*sessions[w], "C");
    }
    ASSERT_NE(lines[0], lines[1]);

    std::thread writers[2];
    for (int w = 0; w < 2; ++w) {
        // The capture copies the session pointer, so the thread does not depend on the loop
        // variable, which moves on while it runs. The threads share the log file but not a
        // session.
        writers[w] = std::thread([session = sessions[w]] {
            for (int i = 0; i < kEach; ++i) {
                core::WriteToLog(*session, "C");
            }
        });
    }
    // Both writers have to finish before the file is read, and a std::thread that is destroyed
    // while still joinable ends the program.
    for (std::thread& t : writers) {
        t.join();
    }

    std::string content = readFile(m_logs / "ACME____JOE__3-2024__CUSTLOG.TXT");
    // A lost or partly written line shows up here first, as a wrong total size.
    ASSERT_EQ(content.size(), kEach * (lines[0].size() + lines[1].size()));
    int seen[2] = {0, 0};
    size_t at = 0;
    // Walks the file from one line start to the next. At each position one of the two known lines
    // has to follow in full; if neither does, the next start cannot be told, so the loop stops.
    while (at < content.size()) {
        if (content.compare(at, lines[0].size(), lines[0]) == 0) {
            ++seen[0];
            at += lines[0].size();
        } else if (content.compare(at, lines[1].size(), lines[1]) == 0) {
            ++seen[1];
            at += lines[1].size();
        } else {
            ADD_FAILURE() << "a broken line at byte " << at;
            break;
        }
    }
    // The size check alone could miss a line lost by one writer and doubled by the other if both
    // lines have the same length; the separate counts catch that.
    EXPECT_EQ(seen[0], kEach);
    EXPECT_EQ(seen[1], kEach);
}

QUORVANE_INSTANTIATE_ENGINES(AuditLogTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives the error handler with hand-built error values and reads back what it leaves behind: the
 * text log, the errorlog rows, the user's login row and what the user interface was asked to show.
 * Tests that run errhand first write the useerrdbf switch. A fatal error goes through runFatal,
 * which expects a SessionEnd exception, while printer and path faults return an outcome. The
 * remaining tests call the advice, summary, masking, report and error conversion functions
 * directly.
 */
#include "core/error_handler.h"

#include <filesystem>

#include "core/core_fixture.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"

namespace quorvane::testing {
namespace {

using platform::BoxAnswer;
using platform::Value;

class ErrorHandlerTest : public CoreTest {
protected:
    void declareTables(platform::SchemaRegistry& registry) override {
        using platform::FieldDef;
        using platform::TableDef;
        // A single logical field that decides whether errors also become errorlog rows. Complaints
        // about wrong arguments are written whatever it holds.
        registry.add(TableDef{.name = "datacfg",
                              .database = platform::DatabaseKind::DataSet,
                              .fields = {FieldDef{"useerrdbf", 'L', 1, 0}}});
        // The user's row with the login fields; opened under the alias "logins".
        registry.add(
            TableDef{.name = "userlogins",
                     .database = platform::DatabaseKind::Installation,
                     .fields = {FieldDef{"loginid", 'C', 10, 0}, FieldDef{"loggedin", 'L', 1, 0},
                                FieldDef{"logintime", 'C', 8, 0}}});
    }
    core::Session& s() { return session(); }
    void setUseErrDbf(bool on) {
        s();
        addRow("datacfg", {{"useerrdbf", Value(on)}});
    }
    // Stores one logged-in user and leaves that row current under the alias "logins". Tests that
    // look at the login state need this before the error is raised.
    void openUserLogin() {
        s();
        {
            auto logins = store().installation().open(schema("userlogins"), "userlogins");
            platform::Record row(logins->schema());
            row.set("loginid", Value("JOE"));
            row.set("loggedin", Value(true));
            row.set("logintime", Value("14:00:00"));
            logins->append(row);
        }
        core::OpenAliasTable(s(), "userlogins", s().dataSet.originaldir, {}, "", "logins");
        // Puts the alias on the appended row, so that later reads of loggedin refer to this user.
        s().area("logins")->goTop();
    }
    // Collects the rows in table order through a separately opened table, not through a work area
    // of the session. The session's selected alias therefore plays no part in the result.
    std::vector<platform::Record> errorlogRows() {
        auto table = otherDataSet().open(schema("errorlog"), "errorlog");
        std::vector<platform::Record> rows;
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back(table->record());
        }
        return rows;
    }
    /// Runs the handler on a fatal error and expects the orderly end.
    void runFatal(const core::ErrorValues& error) {
        // The expected box and its answer have to be queued before the call, because errhand asks
        // during the call.
        m_ui.expectSystemBox(core::kFatalErrorText, BoxAnswer::Ok);
        try {
            (void)core::errhand(s(), error);
            // Reached only if errhand returns normally. A fatal error has to leave by exception,
            // so a returned outcome counts as a failure here.
            ADD_FAILURE() << "the session did not end";
        } catch (const core::SessionEnd& end) {
            EXPECT_TRUE(end.orderly());
            sessionEnded = true;
        }
    }
    std::string errorLog() { return readFile(core::errorLogPath(s())); }
    // The values here are repeated literally in expectedEntry and in the errorlog row test, so a
    // change has to be made in all of them. Number 1526 has no advice of its own, and tests
    // overwrite errorNumber to reach the other branches.
    static core::ErrorValues sampleError() {
        core::ErrorValues error;
        error.errorNumber = 1526;
        error.message = "Connection lost";
        error.codeLine = "replace onhand with 3";
        error.procedure = "saveorder (orders.cpp)";
        error.lineNumber = 42;
        error.program = "/opt/quorvane/orders.cpp";
        error.callStack = {"main", "orderentry"};
        return error;
    }
    // Set when runFatal catches SessionEnd and never cleared, so after a second fatal run it no
    // longer tells which of the two ended the session.
    bool sessionEnded = false;
};

// Builds the whole log entry for sampleError, with lines separated by CR LF. It holds only if CUST
// is selected and the login id is JOE. Labels are right-aligned to 23 characters, the length of
// "Line of code with error", so "Error number" gets 11 leading spaces.
std::string expectedEntry() {
    // Has to agree with the time the fixture's clock gives, since it appears twice in the entry.
    const std::string stamp = "03/05/2024 14:07:09";
    std::string e;
    for (int i = 0; i < 5; ++i) {
        e += "\r\n";
    }
    for (int i = 0; i < 3; ++i) {
        e += "\r\n" + std::string(85, '=');
    }
    e += "\r\n" + stamp + " - JOE";
    e += "\r\n" + stamp;
    e += "\r\n           Error number: 1526";
    e += "\r\n          Error message: Connection lost";
    e += "\r\nLine of code with error: replace onhand with 3";
    e += "\r\n   Line number of error: 42";
    e += "\r\n  Procedure and Program: saveorder (orders.cpp)";
    e += "\r\n\t\tCall Stack dump 1:  main";
    e += "\r\n\t\tCall Stack dump 2:  orderentry";
    // sampleError has two stack frames, and the log still carries a numbered third line with
    // nothing after the label.
    e += "\r\n\t\tCall Stack dump 3:  ";
    e += "\r\n     Program with error: /opt/quorvane/orders.cpp";
    e += "\r\n                  Alias: CUST";
    e += "\r\n        Program version: 1.0.0";
    e += "\r\n         Data Directory: data/testdata";
    e += "\r\n \r\n ";
    // No variable lines appear in this entry. Tests that set session values search for theirs
    // separately instead of comparing the whole text.
    e += "\r\n  MEMORY DUMP " + std::string(45, '*') + " ";
    e += "\r\n \r\n ";
    return e;
}

TEST_P(ErrorHandlerTest, LogEntryByteForByteInTheCreatedLogfilesFolder) {
    setUseErrDbf(false);
    std::filesystem::path folder = std::filesystem::path(s().dataSet.originaldir) / "logfiles";
    // Without this check a folder left from earlier would hide a handler that fails to create it.
    ASSERT_FALSE(std::filesystem::exists(folder));
    s().select("CUST");
    runFatal(sampleError());
    EXPECT_EQ(core::errorLogPath(s()), folder / "errorlog_JOE.txt");
    EXPECT_EQ(errorLog(), expectedEntry());
}

TEST_P(ErrorHandlerTest, TwoEntriesAppendInOrder) {
    setUseErrDbf(false);
    s().select("CUST");
    runFatal(sampleError());
    core::ErrorValues second = sampleError();
    second.errorNumber = 108;
    // Handling an error disarms the handler. Without arming it again the second errhand call would
    // return Untrapped and write nothing.
    s().armGlobalHandler();
    runFatal(second);
    std::string secondEntry = expectedEntry();
    // The replaced text "Error number: 1526" is 18 characters long. Padding stands before the
    // label, so the shorter number 108 moves nothing else in the entry.
    secondEntry.replace(secondEntry.find("Error number: 1526"), 18, "Error number: 108");
    EXPECT_EQ(errorLog(), expectedEntry() + secondEntry);
}

TEST_P(ErrorHandlerTest, LogNamesBeforeLoginAndUnsafeIds) {
    s().login.lastid = "";
    EXPECT_EQ(core::errorLogPath(s()).filename(), "errorlog_.txt");
    // Each of the three characters in "../" becomes an underscore. With the one that belongs to
    // the prefix this gives four before the x, and the id cannot lead out of the log folder.
    s().login.lastid = "../x";
    EXPECT_EQ(core::errorLogPath(s()).filename(), "errorlog____x.txt");
}

TEST_P(ErrorHandlerTest, FatalErrorLogsTheUserOutAndEndsAfterCloseApp) {
    setUseErrDbf(false);
    openUserLogin();
    int closeAppCalls = 0;
    s().hooks.closeApp = [&](core::Session& session) {
        ++closeAppCalls;
        // The user is already marked out when the orderly close runs.
        EXPECT_FALSE(session.area("logins")->get("loggedin").logical());
    };
    runFatal(sampleError());
    EXPECT_TRUE(sessionEnded);
    EXPECT_EQ(closeAppCalls, 1);
    // Reads the row through a new table handle, which shows that the logout was stored and not
    // just changed in the session's work area.
    auto logins = store().installation().open(schema("userlogins"), "userlogins");
    logins->goTop();
    EXPECT_EQ(logins->get("loggedin"), Value(false));
    EXPECT_EQ(logins->get("logintime"), Value(""));
}

TEST_P(ErrorHandlerTest, FatalErrorWritesTheErrorlogRowWhenSwitchedOn) {
    setUseErrDbf(true);
    s().select("CUST");
    runFatal(sampleError());
    auto rows = errorlogRows();
    ASSERT_EQ(rows.size(), 1u);
    const platform::Record& r = rows[0];
    EXPECT_EQ(r.get("er_lastid"), Value("JOE"));
    // Equality with a later now() requires the fixture's clock to stand still between the write
    // and this check.
    EXPECT_EQ(r.get("date_time"), Value(m_clock.now()));
    // The error number and the line number are integers in ErrorValues but text in the row.
    EXPECT_EQ(r.get("er_number"), Value("1526"));
    EXPECT_EQ(r.get("er_message"), Value("Connection lost"));
    EXPECT_EQ(r.get("lineofcode"), Value("replace onhand with 3"));
    EXPECT_EQ(r.get("er_lineno"), Value("42"));
    EXPECT_EQ(r.get("proc_prog"), Value("saveorder (orders.cpp)"));
    EXPECT_EQ(r.get("er_prog"), Value("/opt/quorvane/orders.cpp"));
    EXPECT_EQ(r.get("tableinuse"), Value("CUST"));
    EXPECT_EQ(r.get("er_version"), Value("1.0.0"));
    EXPECT_EQ(r.get("er_fatal"), Value(true));
    // Writing the row must not leave another work area selected, because the caller's alias is
    // still needed afterwards.
    EXPECT_EQ(s().selected(), "CUST");
}

TEST_P(ErrorHandlerTest, WarningIsANonFatalRowNumberedZero) {
    setUseErrDbf(true);
    // The fatal flag is left out here, and the row then gets er_fatal false.
    core::AddRecordToErrorLogDBF(s(), 0, "Could not lock stock record", "", "updstock", 10,
                                 "stock.prg");
    auto rows = errorlogRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].get("er_number"), Value("0"));
    EXPECT_EQ(rows[0].get("er_fatal"), Value(false));
    EXPECT_EQ(rows[0].get("er_message"), Value("Could not lock stock record"));
}

TEST_P(ErrorHandlerTest, SwitchedOffWritesNoRows) {
    setUseErrDbf(false);
    core::AddRecordToErrorLogDBF(s(), 0, "warn", "", "p", 1, "p.prg");
    EXPECT_TRUE(errorlogRows().empty());
}

// The arguments are passed as a plain list, so count and types are checked at run time. The cases
// show number first, message second, line fifth and an optional fatal flag seventh.
struct ComplaintCase {
    const char* name;
    std::vector<Value> arguments;
    const char* complaint;
};

const char* const kWrongCount =
    "Wrong no. of parameters were passed to the AddRecordToErrorLogDBF in the ERRHAND "
    "program.  Original error was not appended.";
const char* const kWrongType =
    "Wrong parameter type was passed to the AddRecordToErrorLogDBF in the ERRHAND program.  "
    "Original error was not appended.";

// Lists of six or seven values pass the count check, which is why the six- and seven-value cases
// get the type complaint and only five and eight get the count complaint.
TEST_P(ErrorHandlerTest, WrongArgumentsWriteTheComplaintWhateverTheSwitch) {
    const ComplaintCase cases[] = {
        {"five values", {Value(1), Value("m"), Value(""), Value("p"), Value(2)}, kWrongCount},
        {"eight values",
         {Value(1), Value("m"), Value(""), Value("p"), Value(2), Value("x"), Value(true),
          Value(true)},
         kWrongCount},
        {"number as text",
         {Value("1"), Value("m"), Value(""), Value("p"), Value(2), Value("x")},
         kWrongType},
        {"line as text",
         {Value(1), Value("m"), Value(""), Value("p"), Value("2"), Value("x")},
         kWrongType},
        {"message as number",
         {Value(1), Value(5), Value(""), Value("p"), Value(2), Value("x")},
         kWrongType},
        {"fatal flag as text",
         {Value(1), Value("m"), Value(""), Value("p"), Value(2), Value("x"), Value("Y")},
         kWrongType},
    };
    setUseErrDbf(false);
    size_t n = 0;
    for (const ComplaintCase& c : cases) {
        core::AddRecordToErrorLogDBF(s(), c.arguments);
        auto rows = errorlogRows();
        // Rows pile up across the cases, so each call must add exactly one, and the newest is the
        // last.
        ASSERT_EQ(rows.size(), ++n) << c.name;
        const platform::Record& r = rows.back();
        // The stored message is cut to 50 characters, so the count complaint ends at "AddReco".
        // The two complaints already differ after "Wrong ", so the cut text still tells them
        // apart.
        EXPECT_EQ(r.get("er_message").text(), platform::cutToWidth(c.complaint, 50)) << c.name;
        EXPECT_EQ(r.get("er_lastid"), Value("JOE")) << c.name;
        EXPECT_EQ(r.get("er_version"), Value("1.0.0")) << c.name;
        EXPECT_EQ(r.get("date_time"), Value(m_clock.now())) << c.name;
        // A complaint row does not carry over the number from the rejected arguments, not even
        // when that number was valid.
        EXPECT_EQ(r.get("er_number"), Value("")) << c.name;
        EXPECT_EQ(r.get("er_fatal"), Value(false)) << c.name;
    }
}

TEST_P(ErrorHandlerTest, SecretsAndCardNumbersAreMaskedInTheDump) {
    setUseErrDbf(false);
    // The flag true masks the whole value, which is then printed without quotes. The card number
    // below has the flag false and is caught by its content, so its quotes stay around the mask.
    s().values["gc_password"] = core::SessionValue{"public", Value("hunter2"), true};
    s().values["gc_cardno"] = core::SessionValue{"private", Value("4111 1111 1111 1111"), false};
    s().values["gn_count"] = core::SessionValue{"public", Value(7), false};
    core::ErrorValues error = sampleError();
    // Puts a card number outside the variable dump, to show that the error message line is masked
    // too.
    error.message = "declined 4111111111111111";
    runFatal(error);
    std::string log = errorLog();
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    // Searching for just four digits also catches a number that was only partly masked.
    EXPECT_EQ(log.find("4111"), std::string::npos);
    EXPECT_NE(log.find("\r\ngc_password          public   C ********"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\ngc_cardno            private  C \"********\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("\r\ngn_count             public   N 7"), std::string::npos) << log;
    EXPECT_NE(log.find("Error message: declined ********"), std::string::npos) << log;
}

// The flag masked says whether the variable's name alone must hide its value.
struct DumpCase {
    const char* name;
    bool masked;
};

TEST_P(ErrorHandlerTest, PasswordsAndCardDataNeverReachTheDump) {
    setUseErrDbf(false);
    const DumpCase cases[] = {
        {"gccommandlinepassword", true},
        {"codbc_dsn_password", true},
        {"payccnum", true},
        {"cvv2", true},
        {"trnskey", true},
        {"salesname", false},
    };
    for (const DumpCase& c : cases) {
        // The text holds no card number, so masking can only follow from the name. The value also
        // contains the name, which makes it unique in the log.
        s().setMemvar(c.name, Value(std::string("text of ") + c.name));
    }
    s().startup.gccommandlinepassword = platform::Secret("command-line-pw");
    s().sql.codbc_dsn_password = platform::Secret("odbc-pw");
    runFatal(sampleError());
    const std::string log = errorLog();
    EXPECT_EQ(log.find("command-line-pw"), std::string::npos) << log;
    EXPECT_EQ(log.find("odbc-pw"), std::string::npos) << log;
    for (const DumpCase& c : cases) {
        const std::string text = std::string("text of ") + c.name;
        // The name is padded to 20 characters before the scope and type. A masked value has no
        // quotes, while salesname ends in "text of salesname" with its quotes.
        const std::string line = "\r\n" + platform::padRight(c.name, 20) + " public   C " +
                                 (c.masked ? std::string("********") : "\"" + text + "\"");
        EXPECT_NE(log.find(line), std::string::npos) << c.name << log;
        // Works in both directions: a masked text must be absent, and an ordinary one must be
        // present.
        EXPECT_EQ(log.find(text) == std::string::npos, c.masked) << c.name;
    }
}

TEST_P(ErrorHandlerTest, StoreErrorBringsNumberAndPlace) {
    platform::StoreError error(platform::StoreErrorCode::DamagedIndex, "index broken");
    core::ErrorValues values = core::errorValues(error);
    EXPECT_EQ(values.errorNumber, 114);
    EXPECT_EQ(values.message, "index broken");
    // Line and program come from the source location the exception carries, so the test compares
    // with that instead of fixed values.
    EXPECT_EQ(values.lineNumber, static_cast<int>(error.where().line()));
    EXPECT_EQ(values.program, error.where().file_name());
    // An exception that is not a StoreError has no number of its own and gets the general one.
    EXPECT_EQ(core::errorValues(std::runtime_error("x")).errorNumber, core::kUnexpectedErrorNumber);
}

TEST_P(ErrorHandlerTest, PrinterFaultShowsItsMessageAndGoesOn) {
    // The switch is on so that the empty errorlog below is due to the printer fault and not to the
    // setting.
    setUseErrDbf(true);
    openUserLogin();
    core::ErrorValues error = sampleError();
    error.errorNumber = 125;
    EXPECT_EQ(core::errhand(s(), error), core::HandlerOutcome::Continue);
    EXPECT_EQ(m_ui.lastMessage(), platform::kPrinterNotFoundText);
    EXPECT_FALSE(std::filesystem::exists(core::errorLogPath(s())));
    EXPECT_TRUE(errorlogRows().empty());
    EXPECT_EQ(s().area("logins")->get("loggedin"), Value(true));
    // Not armed again yet: the next error is not trapped.
    EXPECT_EQ(core::errhand(s(), sampleError()), core::HandlerOutcome::Untrapped);
}

TEST_P(ErrorHandlerTest, InvalidPathWritesARowButNoLogAndKeepsTheLogin) {
    setUseErrDbf(true);
    openUserLogin();
    core::ErrorValues error = sampleError();
    error.errorNumber = 202;
    m_ui.expectChangeFolderBox(platform::ErrorBoxChoice::Retry);
    EXPECT_EQ(core::errhand(s(), error), core::HandlerOutcome::Continue);
    ASSERT_EQ(m_ui.errorBoxes().size(), 1u);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.folder, "UNKNOWN");
    EXPECT_FALSE(std::filesystem::exists(core::errorLogPath(s())));
    auto rows = errorlogRows();
    ASSERT_EQ(rows.size(), 1u);
    // The row is marked fatal although the handler returned Continue, so er_fatal does not show
    // that the session ended.
    EXPECT_EQ(rows[0].get("er_fatal"), Value(true));
    EXPECT_EQ(s().area("logins")->get("loggedin"), Value(true));
}

TEST_P(ErrorHandlerTest, DebugModeLeavesTheErrorUntrappedAndLogsNothing) {
    setUseErrDbf(true);
    s().login.debugmode = true;
    // Debug mode wins over the useerrdbf switch, which is on here.
    EXPECT_EQ(core::errhand(s(), sampleError()), core::HandlerOutcome::Untrapped);
    EXPECT_FALSE(std::filesystem::exists(core::errorLogPath(s())));
    EXPECT_TRUE(errorlogRows().empty());
}

struct AdviceCase {
    int number;
    std::string startsWith;
};

TEST_P(ErrorHandlerTest, AdviceByErrorNumber) {
    const AdviceCase cases[] = {
        {15, "A table is damaged and could not be opened.  "},
        {41, "A table is damaged and could not be opened.  "},
        {43, "Exit your application.  Exit Windows and reboot your computer."},
        {56, "You need to delete any un-needed files"},
        {1526,
         "No Information on this error - please print and fax error message to Wendmere "
         "Technologies."},
    };
    for (const AdviceCase& c : cases) {
        core::GetSolutionMess(s(), c.number);
        // Compares just the beginning, so the rest of the advice may change freely. A message
        // shorter than the expected start gives an ordinary mismatch, as substr from position 0
        // does not throw.
        EXPECT_EQ(s().errors.solutionmessage.substr(0, c.startsWith.size()), c.startsWith)
            << c.number;
    }
}

// Two labels are paired with the opposite values from the log entry: here "Program with error"
// carries the procedure and "Procedure and Program" the path. Lines are separated by a bare CR,
// with none after the last.
TEST_P(ErrorHandlerTest, SummaryCarriesTheLabelsTheOtherWayRound) {
    EXPECT_EQ(core::errorSummary(sampleError(), "CUST"),
              "Line of code with error: replace onhand with 3\r"
              "   Line number of error: 42\r"
              "     Program with error: saveorder (orders.cpp)\r"
              "  Procedure and Program: /opt/quorvane/orders.cpp\r"
              "         Data file open: CUST");
}

TEST_P(ErrorHandlerTest, PrintedReportCarriesTheValuesAndTheLoginRow) {
    openUserLogin();
    // The report takes the advice from the session and not from a parameter, so it has to be set
    // before printing.
    s().errors.solutionmessage = "advice";
    core::printFatalErrorReport(s(), sampleError(), "CUST",
                                platform::ReportRequest::Output::PrintDefault);
    ASSERT_EQ(m_reports.requests().size(), 1u);
    const auto& r = m_reports.requests()[0];
    EXPECT_EQ(r.layout, "errmess");
    EXPECT_TRUE(r.summaryOnly);
    EXPECT_EQ(r.values.at("errornum"), Value(1526));
    EXPECT_EQ(r.values.at("solutionmessage"), Value("advice"));
    EXPECT_EQ(r.values.at("loginid"), Value("JOE"));
    EXPECT_EQ(m_ui.shown().back().text, " Printing complete. ");
}

struct CardCase {
    const char* text;
    const char* masked;
};

// Separators do not hide a card number, and the mask has a fixed length whatever it replaces. The
// check digit limits false hits: the Luhn sum of 4111111111111111 is 30, a multiple of ten, while
// ending in 2 makes it 31 and the text stays.
TEST_P(ErrorHandlerTest, CardNumbersMasked) {
    const CardCase cases[] = {
        {"card 4111-1111-1111-1111 declined", "card ******** declined"},
        {"order 12345 line 3", "order 12345 line 3"},
        {"4111111111111112", "4111111111111112"},  // fails the check digit
        {"5500 0000 0000 0004", "********"},
    };
    for (const CardCase& c : cases) {
        EXPECT_EQ(core::maskCardNumbers(c.text), c.masked) << c.text;
    }
}

// The tests are parameterised and run only for the parameters supplied here.
QUORVANE_INSTANTIATE_ENGINES(ErrorHandlerTest);

}  // namespace
}  // namespace quorvane::testing

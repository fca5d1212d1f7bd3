#include "core/error_handler.h"

#include <chrono>
#include <system_error>

#include "core/open_error_log.h"
#include "core/table_open.h"
#include "platform/crypto/secret.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::core {
namespace {

using platform::Table;
using platform::Value;

constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kMasked = platform::Secret::kMasked;
constexpr size_t kLabelWidth = 25;

constexpr const char* kWrongCount =
    "Wrong no. of parameters were passed to the AddRecordToErrorLogDBF in the ERRHAND "
    "program.  Original error was not appended.";
constexpr const char* kWrongType =
    "Wrong parameter type was passed to the AddRecordToErrorLogDBF in the ERRHAND program.  "
    "Original error was not appended.";

constexpr const char* kDamagedTableAdvice =
    "A table is damaged and could not be opened.  Run Repair Tables in the Maintenance menu "
    "to repair it.";

/// A label right-aligned so that its ": " ends the 25-character field.
std::string label(std::string_view text) {
    return platform::padLeft(text, kLabelWidth);
}

/// The message of a printer fault; nullptr for every other error.
const char* printerFaultText(int errorNumber) {
    switch (errorNumber) {
        case 1958:
            return "There was an error loading the printer driver.  You may want to reboot "
                   "Windows and you may need to reinstall the printer driver.";
        case 1644:
            return "The printer driver was not found.  You may want to reboot Windows and you "
                   "may need to reinstall the printer driver.";
        case 1643:
            return "The printer driver appears to be corrupt.  You may want to reboot Windows, "
                   "and you may need to reinstall the printer driver.";
        case 125:
            return platform::kPrinterNotFoundText;
        default:
            return nullptr;
    }
}

bool luhnValid(const std::string& digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it - '0';
        if (doubled) {
            d *= 2;
            if (d > 9) {
                d -= 9;
            }
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// A name the file system takes as one plain component of the log folder.
std::string safeFileComponent(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool plain =
            isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
        out += plain ? c : '_';
    }
    return out;
}

char typeLetter(const Value& value) {
    if (value.isText()) {
        return 'C';
    }
    if (value.isNumeric()) {
        return 'N';
    }
    if (value.isLogical()) {
        return 'L';
    }
    if (value.isDate()) {
        return 'D';
    }
    if (value.isDateTime()) {
        return 'T';
    }
    return 'B';
}

std::string dumpValue(const Value& value) {
    if (value.isText()) {
        return "\"" + maskCardNumbers(value.text()) + "\"";
    }
    if (value.isLogical()) {
        return value.logical() ? ".T." : ".F.";
    }
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isDateTime()) {
        return value.dateTime().isEmpty() ? std::string() : value.dateTime().toMdy();
    }
    if (value.isNumeric()) {
        return value.display();
    }
    return "(binary)";
}

/// The empty value of the kind a field currently holds.
Value emptyLike(const Value& current) {
    if (current.isDateTime()) {
        return Value(platform::DateTime());
    }
    if (current.isDate()) {
        return Value(platform::Date());
    }
    if (current.isLogical()) {
        return Value(false);
    }
    if (current.isNumeric()) {
        return Value(0);
    }
    return Value(std::string());
}

/// Marks the user's `logins` row logged out, field by field so that no stale copy of the
/// row is written back. Skipped before login or when the area or its fields are missing.
void logOut(Session& session) {
    if (platform::alltrim(session.login.lastid).empty()) {
        return;
    }
    Table* logins = session.area("logins");
    if (logins == nullptr || logins->eof() || !logins->record().has("loggedin")) {
        return;
    }
    std::vector<std::pair<std::string, Value>> fields{{"loggedin", Value(false)}};
    if (logins->record().has("logintime")) {
        fields.emplace_back("logintime", emptyLike(logins->get("logintime")));
    }
    logins->replace(fields);
}

/// `datacfg.useerrdbf`, read fresh: another session may have switched it.
bool errorRowsOn(Session& session) {
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr || !datacfg->record().has("useerrdbf")) {
        return false;
    }
    if (datacfg->eof()) {
        datacfg->goTop();
    } else {
        datacfg->refresh();
    }
    if (datacfg->eof()) {
        return false;
    }
    const Value& on = datacfg->get("useerrdbf");
    return on.isLogical() && on.logical();
}

/// Selects the remembered work area again when the call returns, however it returns.
class KeepSelection {
public:
    explicit KeepSelection(Session& session) : m_session(session), m_alias(session.selected()) {}
    ~KeepSelection() { m_session.select(m_alias); }
    KeepSelection(const KeepSelection&) = delete;
    KeepSelection& operator=(const KeepSelection&) = delete;
    const std::string& alias() const { return m_alias; }

private:
    Session& m_session;
    std::string m_alias;
};

void appendComplaint(Session& session, Table& errorlog, const char* complaint) {
    platform::Record row(errorlog.schema());
    row.set("er_lastid", Value(session.login.lastid));
    row.set("date_time", Value(session.clock().now()));
    row.set("er_version", Value(session.startup.version));
    row.set("er_message", Value(complaint));
    (void)errorlog.append(row);
}

/// The fatal-error box: its text and the four fields under their labels.
platform::BoxAnswer showFatalBox(Session& session, const ErrorValues& error) {
    platform::SystemBox box;
    box.text = std::string(kFatalErrorText) + "\r\rError Number:\r" +
               std::to_string(error.errorNumber) + "\rError Description:\r" +
               maskCardNumbers(error.message) + "\rLine Number\r" +
               std::to_string(error.lineNumber) + "\rProgram:\r" + error.procedure;
    box.icon = platform::BoxIcon::Stop;
    box.buttons = platform::BoxButtons::Ok;
    return session.ui().systemBox(box);
}

/// Runs a step of the fatal path whose failure must not keep the user from the box and the
/// orderly close; ending the session goes through.
template <typename Step>
void bestEffort(Step&& step) {
    try {
        step();
    } catch (const SessionEnd&) {
        throw;
    } catch (const std::exception&) {
        // The handler is already reporting one failure; a second one in its own logging
        // would only hide the first.
    }
}

}  // namespace

ErrorValues errorValues(const std::exception& error) {
    ErrorValues values;
    values.message = error.what();
    if (const auto* store = dynamic_cast<const platform::StoreError*>(&error)) {
        values.errorNumber = store->number();
        values.procedure = store->procedure();
        values.lineNumber = static_cast<int>(store->where().line());
        values.program = store->where().file_name();
    } else {
        values.errorNumber = kUnexpectedErrorNumber;
    }
    return values;
}

HandlerOutcome errhand(Session& session, const std::exception& error) {
    return errhand(session, errorValues(error));
}

HandlerOutcome errhand(Session& session, const ErrorValues& error) {
    if (session.armedHandler != ArmedHandler::Global) {
        return HandlerOutcome::Untrapped;
    }
    const std::string alias = session.selected();
    if (session.login.debugmode) {
        // The developer wants the error where it happened: nothing is logged and the
        // caller lets the exception go on to the debugger and main.
        session.armedHandler = ArmedHandler::None;
        return HandlerOutcome::Untrapped;
    }
    session.armedHandler = ArmedHandler::None;

    if (const char* text = printerFaultText(error.errorNumber)) {
        session.ui().message(text);
        return HandlerOutcome::Continue;
    }

    if (error.errorNumber == static_cast<int>(platform::StoreErrorCode::InvalidPath)) {
        bestEffort([&] {
            AddRecordToErrorLogDBF(session, error.errorNumber, error.message, error.codeLine,
                                   error.procedure, error.lineNumber, error.program, true);
        });
        platform::OpenErrorDetails details;
        details.folder = "UNKNOWN";
        details.errorNumber = error.errorNumber;
        details.errorMessage = error.message;
        details.failingLine = error.codeLine;
        details.program = error.procedure;
        details.line = error.lineNumber;
        details.procedure = error.program;
        (void)chdirerr(session, details);
        return HandlerOutcome::Continue;
    }

    bestEffort([&] { logOut(session); });
    session.errors.solutionmessage = kNoInformationSolution;
    GetSolutionMess(session, error.errorNumber);

    std::filesystem::path log = errorLogPath(session);
    std::error_code ec;
    std::filesystem::create_directories(log.parent_path(), ec);
    // Entry and listing in one append, so that another session's entry cannot land between
    // them; a log that cannot be written must not keep the box from appearing.
    (void)appendInOneWrite(log, errorLogEntry(session, error, alias) + memoryDump(session));

    bestEffort([&] {
        AddRecordToErrorLogDBF(session, error.errorNumber, error.message, error.codeLine,
                               error.procedure, error.lineNumber, error.program, true);
    });
    session.select(alias);

    (void)showFatalBox(session, error);
    // Whether Exit was pressed or the window closed, the failing step has already been
    // unwound, so there is no statement to continue with: the session ends in order.
    if (session.hooks.closeApp) {
        session.hooks.closeApp(session);
    }
    throw SessionEnd(
        "fatal error " + std::to_string(error.errorNumber) + ": " + maskCardNumbers(error.message),
        true);
}

void GetSolutionMess(Session& session, int errorNumber) {
    switch (errorNumber) {
        case 15:
        case 41:
            session.errors.solutionmessage = kDamagedTableAdvice;
            break;
        case 43:
            session.errors.solutionmessage =
                "Exit your application.  Exit Windows and reboot your computer.";
            break;
        case 56:
            session.errors.solutionmessage =
                "You need to delete any un-needed files from either the network drive that "
                "contains your application OR your local C: drive. (Or buy a bigger hard "
                "drive!)";
            break;
        default:
            session.errors.solutionmessage = kNoInformationSolution;
            break;
    }
}

std::filesystem::path errorLogPath(const Session& session) {
    return std::filesystem::path(session.dataSet.originaldir) / "logfiles" /
           ("errorlog_" + safeFileComponent(platform::alltrim(session.login.lastid)) + ".txt");
}

std::string errorLogEntry(const Session& session, const ErrorValues& error,
                          std::string_view alias) {
    platform::DateTime now = session.clock().now();
    std::string stamp = now.date().toMdy() + " " + now.timeText();
    std::string programVersion = session.startup.version;
    if (auto it = session.values.find("dvp_version");
        it != session.values.end() && it->second.value.isText()) {
        programVersion = it->second.value.text();
    }
    auto level = [&error](size_t n) {
        return n < error.callStack.size() ? error.callStack[n] : std::string();
    };
    std::vector<std::string> lines(5);
    lines.insert(lines.end(), 3, std::string(85, '='));
    lines.push_back(stamp + " - " + session.login.lastid);
    lines.push_back(stamp);
    lines.push_back(label("Error number: ") + std::to_string(error.errorNumber));
    lines.push_back(label("Error message: ") + maskCardNumbers(error.message));
    lines.push_back(label("Line of code with error: ") + maskCardNumbers(error.codeLine));
    lines.push_back(label("Line number of error: ") + std::to_string(error.lineNumber));
    lines.push_back(label("Procedure and Program: ") + error.procedure);
    for (size_t n = 0; n < 3; ++n) {
        lines.push_back("\t\tCall Stack dump " + std::to_string(n + 1) + ":  " + level(n));
    }
    lines.push_back(label("Program with error: ") + error.program);
    lines.push_back(label("Alias: ") + std::string(alias));
    lines.push_back(label("Program version: ") + programVersion);
    lines.push_back(label("Data Directory: ") + session.dataSet.datadir);
    lines.insert(lines.end(), 2, " ");
    lines.push_back("  MEMORY DUMP " + std::string(45, '*') + " ");
    lines.insert(lines.end(), 2, " ");
    std::string entry;
    for (const std::string& line : lines) {
        entry += kLineEnd;
        entry += line;
    }
    return entry;
}

std::string memoryDump(const Session& session) {
    std::string dump;
    for (const auto& [name, value] : session.values) {
        dump += kLineEnd;
        dump += platform::padRight(name, 20) + " " + platform::padRight(value.scope, 8) + " " +
                typeLetter(value.value) + " " +
                (value.secret ? std::string(kMasked) : dumpValue(value.value));
    }
    return dump;
}

std::string errorSummary(const ErrorValues& error, std::string_view alias) {
    return label("Line of code with error: ") + maskCardNumbers(error.codeLine) + "\r" +
           label("Line number of error: ") + std::to_string(error.lineNumber) + "\r" +
           label("Program with error: ") + error.procedure + "\r" +
           label("Procedure and Program: ") + error.program + "\r" + label("Data file open: ") +
           std::string(alias);
}

std::string maskCardNumbers(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        // A run of digits with single blanks or dashes between them.
        size_t end = i;
        std::string digits;
        size_t j = i;
        while (j < text.size()) {
            if (isDigit(text[j])) {
                digits += text[j];
                end = ++j;
            } else if ((text[j] == ' ' || text[j] == '-') && j + 1 < text.size() &&
                       isDigit(text[j + 1])) {
                ++j;
            } else {
                break;
            }
        }
        if (digits.size() >= 13 && digits.size() <= 19 && luhnValid(digits)) {
            out += kMasked;
        } else {
            out.append(text.substr(i, end - i));
        }
        i = end;
    }
    return out;
}

void AddRecordToErrorLogDBF(Session& session, const std::vector<Value>& arguments) {
    KeepSelection keep(session);
    if (session.area("datacfg") == nullptr) {
        OPENTABLE(session, "datacfg", session.dataSet.datadir);
    }
    if (session.area("errorlog") == nullptr) {
        OPENTABLE(session, "errorlog", session.dataSet.datadir);
    }
    Table* errorlog = session.area("errorlog");
    if (errorlog == nullptr) {
        return;
    }
    if (arguments.size() < 6 || arguments.size() > 7) {
        appendComplaint(session, *errorlog, kWrongCount);
        return;
    }
    bool typesRight = arguments[0].isNumeric() && arguments[1].isText() && arguments[2].isText() &&
                      arguments[3].isText() && arguments[4].isNumeric() && arguments[5].isText() &&
                      (arguments.size() == 6 || arguments[6].isLogical());
    if (!typesRight) {
        appendComplaint(session, *errorlog, kWrongType);
        return;
    }
    if (!errorRowsOn(session)) {
        return;
    }
    platform::Record row(errorlog->schema());
    row.set("er_lastid", Value(session.login.lastid));
    row.set("date_time", Value(session.clock().now()));
    row.set("er_number", Value(std::to_string(arguments[0].integer())));
    row.set("er_message", Value(maskCardNumbers(arguments[1].text())));
    row.set("lineofcode", Value(maskCardNumbers(arguments[2].text())));
    row.set("er_lineno", Value(std::to_string(arguments[4].integer())));
    row.set("proc_prog", arguments[3]);
    row.set("er_prog", arguments[5]);
    row.set("tableinuse", Value(keep.alias()));
    row.set("er_version", Value(session.startup.version));
    row.set("er_fatal", Value(arguments.size() == 7 && arguments[6].logical()));
    (void)errorlog->append(row);
}

void AddRecordToErrorLogDBF(Session& session, int errorNumber, std::string_view message,
                            std::string_view codeLine, std::string_view procedure, int lineNumber,
                            std::string_view program, bool fatal) {
    return AddRecordToErrorLogDBF(
        session,
        std::vector<Value>{Value(errorNumber), Value(message), Value(codeLine), Value(procedure),
                           Value(lineNumber), Value(program), Value(fatal)});
}

void printFatalErrorReport(Session& session, const ErrorValues& error, std::string_view alias,
                           platform::ReportRequest::Output output) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = "errmess";
    request.summaryOnly = true;
    request.output = output;
    auto& values = request.values;
    values["errornum"] = Value(error.errorNumber);
    values["errormsg"] = Value(maskCardNumbers(error.message));
    values["failingline"] = Value(maskCardNumbers(error.codeLine));
    values["lineno"] = Value(error.lineNumber);
    values["procedure"] = Value(error.procedure);
    values["program"] = Value(error.program);
    values["summary"] = Value(errorSummary(error, alias));
    values["solutionmessage"] = Value(session.errors.solutionmessage);
    for (const auto& [name, value] : session.userReportValues()) {
        values[name] = value;
    }
    // Without `cfg` the report runs without rows, which prints its summary just the same.
    request.rows = session.area("cfg");
    if (reports->run(request) == platform::ReportOutcome::Done &&
        output == platform::ReportRequest::Output::PrintDefault) {
        session.ui().timedNotice(" Printing complete. ", std::chrono::seconds(4));
    }
}

}  // namespace quorvane::core

#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// The fatal-error box's text.
inline constexpr const char* kFatalErrorText =
    "An error has occured.  This session will be closed.  Please report this error to "
    "Corvelle Support.";

/// The error number of an unexpected exception that carries none of its own (the number of
/// a program-raised error).
inline constexpr int kUnexpectedErrorNumber = 1098;

/// The six values of an error, in the order the handler receives them, and the call stack
/// from the outermost program inwards when the caller knows it.
struct ErrorValues {
    int errorNumber = 0;
    std::string message;
    std::string codeLine;   // the text of the failing statement
    std::string procedure;  // procedure or program in which the error occurred
    int lineNumber = 0;
    std::string program;  // the program file that was running, as a full path
    std::vector<std::string> callStack;
};

/// The six values of a caught exception: a StoreError brings its xBase number, message and
/// source location; any other exception its message under kUnexpectedErrorNumber.
[[nodiscard]] ErrorValues errorValues(const std::exception& error);

/// What the dispatch boundary does after the handler returned.
enum class HandlerOutcome {
    Continue,   // a printer fault or an invalid path was dealt with: the program goes on
    Untrapped,  // no handler armed, or debug mode: the caller lets the exception surface
};

/// The global handler, called at the dispatch boundary with the caught exception. Fatal
/// errors log the user out, write the text error log and the `errorlog` row, show the
/// fatal-error box and end the session through the orderly close (throws SessionEnd).
[[nodiscard]] HandlerOutcome errhand(Session& session, const std::exception& error);
/// As above with the values themselves (a module that caught an error itself).
[[nodiscard]] HandlerOutcome errhand(Session& session, const ErrorValues& error);

/// Sets `solutionmessage` from the error number.
void GetSolutionMess(Session& session, int errorNumber);

/// The text error log of the session's user: `logfiles/errorlog_<user id>.txt` below the
/// program folder. Characters of the ID that could leave the folder become "_".
[[nodiscard]] std::filesystem::path errorLogPath(const Session& session);

/// The text log entry of a fatal error (each line a CR LF and its text), followed by the
/// listing of the session's named values. `alias` is the work area selected when the
/// error occurred.
[[nodiscard]] std::string errorLogEntry(const Session& session, const ErrorValues& error,
                                        std::string_view alias);

/// The listing of the session's named values: name, scope, type and value per line, secret
/// values as "********".
[[nodiscard]] std::string memoryDump(const Session& session);

/// The five-line summary of the fatal-error box, lines separated by a CR alone.
[[nodiscard]] std::string errorSummary(const ErrorValues& error, std::string_view alias);

/// `text` with every card number in it (13 to 19 digits passing the Luhn check, blanks or
/// dashes allowed between digits) replaced by "********".
[[nodiscard]] std::string maskCardNumbers(std::string_view text);

/// Writes an `errorlog` row from the arguments as the callers pass them: error number,
/// message, code line, procedure, line number, running program and an optional fatal flag.
/// A wrong count or type writes the complaint row instead.
void AddRecordToErrorLogDBF(Session& session, const std::vector<platform::Value>& arguments);
/// The typed form; modules record warnings with error number 0 and fatal false.
void AddRecordToErrorLogDBF(Session& session, int errorNumber, std::string_view message,
                            std::string_view codeLine, std::string_view procedure, int lineNumber,
                            std::string_view program, bool fatal = false);

/// The printed error report of the fatal-error box (layout "errmess", summary only) through
/// the context's report service; the " Printing complete. " notice after a print.
void printFatalErrorReport(Session& session, const ErrorValues& error, std::string_view alias,
                           platform::ReportRequest::Output output);

}  // namespace quorvane::core

#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::testing {

/// The Python interpreter that sees Debian's packages (python3-dbf, python3-openpyxl), by
/// which the tests read back what the program wrote; in CI its absence is a failure.
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool pythonMissingInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

#define QUORVANE_REQUIRE_PYTHON()                                                \
    do {                                                                         \
        if (!std::filesystem::exists(::quorvane::testing::kPython)) {            \
            if (::quorvane::testing::pythonMissingInCi()) {                      \
                FAIL() << ::quorvane::testing::kPython << " is missing in CI";   \
            }                                                                    \
            GTEST_SKIP() << ::quorvane::testing::kPython << " is not installed"; \
        }                                                                        \
    } while (false)

/// A text as one word of a POSIX shell command line.
inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

/// Runs a command and returns what it wrote to standard output; `status` gets its exit
/// status as pclose gives it (-1 when it could not be started).
inline std::string runCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    status = ::pclose(pipe);
    return output;
}

/// What a command wrote to standard output when it ended with status 0; otherwise nullopt
/// and a test failure naming the command and its status.
inline std::optional<std::string> commandOutput(const std::string& command) {
    int status = 0;
    std::string output = runCommand(command, status);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << command << " ended with status " << status;
        return std::nullopt;
    }
    return output;
}

/// Every row of the first sheet of a workbook as openpyxl reads it, cells "|"-joined and
/// rows ended by a line feed (numbers without a trailing ".0", dates as YYYY-MM-DD, empty
/// cells as "-", texts without trailing blanks); the file is handed over open, as openpyxl
/// refuses an .XLS ending. nullopt, with a test failure, when the reader fails.
inline std::optional<std::string> workbookText(const std::filesystem::path& file) {
    static constexpr const char* kReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(open(sys.argv[1], "rb"), read_only=True)
def show(v):
    if v is None:
        return "-"
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    if hasattr(v, "strftime"):
        return v.strftime("%Y-%m-%d")
    return str(v).rstrip()
for r in book.worksheets[0].iter_rows(values_only=True):
    print("|".join(show(c) for c in r))
)";
    return commandOutput(std::string(kPython) + " -c " + shellQuoted(kReader) + " " +
                         shellQuoted(file.string()));
}

/// The PDF reader of poppler-utils, by which the tests read back the reports they print; in
/// CI its absence is a failure.
inline constexpr const char* kPdftotext = "/usr/bin/pdftotext";

#define QUORVANE_REQUIRE_PDFTOTEXT()                                     \
    do {                                                                 \
        if (!std::filesystem::exists(::quorvane::testing::kPdftotext)) { \
            if (::quorvane::testing::pythonMissingInCi()) {              \
                FAIL() << "pdftotext (poppler-utils) is missing";        \
            }                                                            \
            GTEST_SKIP() << "pdftotext is not installed";                \
        }                                                                \
    } while (false)

/// The text of a PDF file laid out as on the page (pdftotext -layout); `status` gets the
/// reader's exit status as runCommand gives it.
inline std::string pdfText(const std::filesystem::path& pdf, int& status) {
    return runCommand(std::string(kPdftotext) + " -layout " + shellQuoted(pdf.string()) + " -",
                      status);
}

}  // namespace quorvane::testing

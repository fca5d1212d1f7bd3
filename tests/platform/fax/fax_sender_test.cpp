/*
 * Follows a fax command from its setting text to the finished process: splitCommandLine cuts the
 * line into words, CommandFaxSender::arguments fills in the job's values, and send runs the result
 * and reports a FaxResult. The first two stages are compared as word lists. For the last, a shell
 * script in a temporary folder plays the fax program and records the arguments it receives. Job
 * values with blanks and shell characters go through the stages, so a second splitting or a
 * shell's evaluation would show.
 */
#include "platform/fax/fax_sender.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

// --- splitting the command line ------------------------------------------------------------

struct SplitCase {
    const char* name;
    const char* line;
    bool ok;
    Strings words;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, Words) {
    const SplitCase& c = GetParam();
    // The old entry proves that the list is replaced, not appended to. It must also end up empty
    // on failure: for an open quote, the word "send" already read may not stay behind.
    Strings words = {"left over"};
    EXPECT_EQ(splitCommandLine(c.line, words), c.ok);
    EXPECT_EQ(words, c.words);
}

// Quotes may open inside a word, so x'y z' is the single word "xy z", and '' gives an empty word
// instead of none. A backslash escapes a quote within double quotes but is an ordinary character
// within single ones.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTest,
    ::testing::Values(SplitCase{"Empty", "", true, {}}, SplitCase{"Blanks", "  \t ", true, {}},
                      SplitCase{"Plain",
                                "/usr/bin/sendfax -n  -d {number}",
                                true,
                                {"/usr/bin/sendfax", "-n", "-d", "{number}"}},
                      SplitCase{"DoubleQuotes",
                                "\"/opt/fax tools/send\" \"a \\\"b\\\"\"",
                                true,
                                {"/opt/fax tools/send", "a \"b\""}},
                      SplitCase{"SingleQuotesKeepBackslash",
                                "send 'C:\\fax' x'y z'",
                                true,
                                {"send", "C:\\fax", "xy z"}},
                      SplitCase{"EmptyQuotedWord", "send '' end", true, {"send", "", "end"}},
                      SplitCase{"BackslashBlank", "send a\\ b", true, {"send", "a b"}},
                      SplitCase{"OpenQuote", "send \"unfinished", false, {}},
                      SplitCase{"TrailingBackslash", "send \\", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the argument list ------------------------------------------------------------------------

FaxJob job() {
    FaxJob j;
    j.number = "5551234567";
    j.document = "/tmp/po fax/PO#12.pdf";
    j.subject = "Purchase Order #12";
    j.company = "Acme; rm -rf / `x` $(y)";
    // Holds a marker's own text, to show that a value once filled in is not searched for markers
    // again.
    j.to = "Ann {number} Lee";
    j.coverFile = "cover.cov";
    j.port = "/dev/ttyS0";
    return j;
}

TEST(CommandFaxSenderTest, MarkersAreReplacedInsideTheirOwnArgument) {
    // The line is split before the markers are filled in, so the blanks in the subject and the
    // document path make no further arguments. job() leaves showProgress at its default, for which
    // {progress} becomes 0.
    const CommandFaxSender sender(
        "sendfax -d {number} -s \"{subject}\" --to={to} {file} {progress}", 1s);
    EXPECT_EQ(sender.arguments(job()),
              (Strings{"sendfax", "-d", "5551234567", "-s", "Purchase Order #12",
                       "--to=Ann {number} Lee", "/tmp/po fax/PO#12.pdf", "0"}));
}

TEST(CommandFaxSenderTest, WithoutMarkersTheStandardArgumentsFollow) {
    const CommandFaxSender sender("/opt/fax/send --queue main", 1s);
    FaxJob j = job();
    j.showProgress = true;
    EXPECT_EQ(sender.arguments(j),
              (Strings{"/opt/fax/send", "--queue", "main", "--number", "5551234567", "--subject",
                       "Purchase Order #12", "--company", "Acme; rm -rf / `x` $(y)", "--to",
                       "Ann {number} Lee", "--cover", "cover.cov", "--port", "/dev/ttyS0",
                       "--progress", "/tmp/po fax/PO#12.pdf"}));
    // An empty cover file or port drops the option's name together with its value; otherwise the
    // next argument would be taken as that value. The document stays last in both lists.
    j.coverFile.clear();
    j.port.clear();
    j.showProgress = false;
    EXPECT_EQ(sender.arguments(j),
              (Strings{"/opt/fax/send", "--queue", "main", "--number", "5551234567", "--subject",
                       "Purchase Order #12", "--company", "Acme; rm -rf / `x` $(y)", "--to",
                       "Ann {number} Lee", "/tmp/po fax/PO#12.pdf"}));
}

TEST(CommandFaxSenderTest, NoCommandIsNotAvailable) {
    EXPECT_FALSE(CommandFaxSender("", 1s).available());
    EXPECT_FALSE(CommandFaxSender("  ", 1s).available());
    // A line that cannot be split counts as no command, just like a blank one.
    EXPECT_FALSE(CommandFaxSender("\"open", 1s).available());
    EXPECT_TRUE(CommandFaxSender("send", 1s).available());
    const FaxResult result = CommandFaxSender("", 1s).send(job());
    EXPECT_EQ(result.status, FaxResult::Status::NotStarted);
    EXPECT_FALSE(result.error.empty());
}

// --- running the command ----------------------------------------------------------------------

class FaxCommandRunTest : public ::testing::Test {
protected:
    /// A script that writes each argument on a line of args.txt and ends with `code`, after
    /// `before` (shell lines) ran.
    std::string script(int code, const std::string& before = {}) {
        // The blank in the name forces each test to quote the path in its command line.
        const std::filesystem::path path = m_dir.path() / "fake fax.sh";
        std::ofstream out(path);
        // The lines in `before` run ahead of the recording loop, so a script that ends or hangs in
        // them leaves no arguments behind.
        out << "#!/bin/sh\n"
            << before << "\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << argsFile().string()
            << "'; done\n"
            << "echo 'modem says hello'\n"
            << "exit " << code << "\n";
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // still open for writing.
        out.close();
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    std::filesystem::path argsFile() const { return m_dir.path() / "args.txt"; }
    Strings recordedArgs() const {
        Strings lines;
        std::istringstream in(testing::readFile(argsFile()));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    testing::TempDir m_dir;
};

TEST_F(FaxCommandRunTest, ExitZeroIsSentWithTheArgumentsAsGiven) {
    // The script's path holds a blank: quoted in the setting, one argument to exec.
    CommandFaxSender sender("\"" + script(0) + "\" {number} {company} {file}", 10s);
    const FaxResult result = sender.send(job());
    EXPECT_EQ(result.status, FaxResult::Status::Sent) << result.error;
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(recordedArgs(),
              (Strings{"5551234567", "Acme; rm -rf / `x` $(y)", "/tmp/po fax/PO#12.pdf"}));
}

TEST_F(FaxCommandRunTest, ExitOneIsFailedWithItsStatusAndOutput) {
    CommandFaxSender sender("'" + script(1) + "' {number}", 10s);
    const FaxResult result = sender.send(job());
    EXPECT_EQ(result.status, FaxResult::Status::Failed);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.error.find("status 1"), std::string::npos) << result.error;
    // The script's standard output is carried into the error text, next to the exit status.
    EXPECT_NE(result.error.find("modem says hello"), std::string::npos) << result.error;
    EXPECT_EQ(recordedArgs(), Strings{"5551234567"});
}

TEST_F(FaxCommandRunTest, TheTimeLimitStopsTheCommandAndItsChildren) {
    const std::filesystem::path late = m_dir.path() / "late.txt";
    // A child of the script would write `late` after the limit, were it left running.
    const std::string before = "(sleep 2; touch '" + late.string() + "') &\nsleep 30";
    CommandFaxSender sender("'" + script(0, before) + "' {number}", 300ms);
    const FaxResult result = sender.send(job());
    EXPECT_EQ(result.status, FaxResult::Status::TimedOut);
    // A command that was stopped has no exit code of its own, hence -1.
    EXPECT_EQ(result.exitStatus, -1);
    EXPECT_FALSE(result.error.empty());
    // The script was still in its 30-second sleep, ahead of the loop that records the arguments.
    EXPECT_TRUE(recordedArgs().empty());
    // The child would touch the file about 2 s after the start. Send returns no sooner than the
    // 300 ms limit, so another 2.5 s goes past that moment; checking at once would prove nothing.
    std::this_thread::sleep_for(2500ms);
    EXPECT_FALSE(std::filesystem::exists(late));
}

TEST_F(FaxCommandRunTest, AMissingProgramIsNotStarted) {
    CommandFaxSender sender((m_dir.path() / "no such program").string() + " {number}", 10s);
    const FaxResult result = sender.send(job());
    // The command line itself splits well, so the failure comes only at the start, yet it gets the
    // same status as an empty setting.
    EXPECT_EQ(result.status, FaxResult::Status::NotStarted);
    EXPECT_NE(result.error.find("Unable to start"), std::string::npos) << result.error;
}

TEST_F(FaxCommandRunTest, ASignalIsFailed) {
    // $$ is the script's own process number, so the shell kills itself with a signal it cannot
    // catch. The exit status is -1 as after a timeout; only the status Failed tells the two apart.
    CommandFaxSender sender("'" + script(0, "kill -9 $$") + "'", 10s);
    const FaxResult result = sender.send(job());
    EXPECT_EQ(result.status, FaxResult::Status::Failed);
    EXPECT_EQ(result.exitStatus, -1);
}

}  // namespace
}  // namespace quorvane::platform

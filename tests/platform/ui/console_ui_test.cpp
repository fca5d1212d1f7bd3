/*
 * Checks the console front end by giving it string streams and comparing what it writes and
 * answers. The parameterised tests each hold a lambda that asks one question and turns the answer
 * into text, so that boxes with different answer types share one table. A ConsoleUi built as a
 * batch run must answer with defaults and leave its input alone; an interactive one reads lines
 * until one fits or the input ends. The remaining tests cover notices, the print choice of the
 * error box and progress lines.
 */
#include "platform/ui/console_ui.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

// The text goes in as a caller passes it, with blanks and carriage returns; written is the whole
// output, including the prefix and the final line break.
struct MessageCase {
    const char* name;
    MessageKind kind;
    std::string text;
    std::string written;
};

class ConsoleUiMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ConsoleUiMessage, WritesTheTextAsTheBoxShowsIt) {
    std::ostringstream out;
    ConsoleUi ui(out);
    ui.message(GetParam().kind, GetParam().text);
    EXPECT_EQ(out.str(), GetParam().written);
}

// A carriage return becomes a line break, and later lines are indented by six blanks, the width of
// "Info: ", so they line up under the first. An empty line gets no indent. Outer blanks are
// dropped, except for MessBgBl, which keeps them.
INSTANTIATE_TEST_SUITE_P(
    Messages, ConsoleUiMessage,
    ::testing::Values(
        MessageCase{"BlanksRemoved", MessageKind::Message, " Batch has been cancelled. ",
                    "Info: Batch has been cancelled.\n"},
        MessageCase{"CarriageReturnsBreakLines", MessageKind::MessBig,
                    "Order import completed.\r\rcustomers added:     3",
                    "Info: Order import completed.\n\n      customers added:     3\n"},
        MessageCase{"ScrollingBoxKeepsBlanks", MessageKind::MessBgBl, "  totals  ",
                    "Info:   totals  \n"},
        MessageCase{"Unavailable", MessageKind::Unavail, kUnavailableText,
                    "Sorry!: This function is currently unavailable.\n"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(ConsoleUi, NoticesAndWaitTextsAreWritten) {
    std::ostringstream out;
    ConsoleUi ui(out);
    ui.timedNotice(" Printing complete. ", std::chrono::seconds(4));
    ui.showWait("Reading orders...");
    // Clearing writes nothing: the expected output ends with the wait line.
    ui.clearWait();
    EXPECT_EQ(out.str(), "Notice: Printing complete.\nWait: Reading orders...\n");
}

struct DefaultCase {
    const char* name;
    std::function<std::string(ConsoleUi&)> ask;  // the answer as text
    std::string answer;
};

class ConsoleUiDefault : public ::testing::TestWithParam<DefaultCase> {};

// Each case must give the default answer although the input holds lines that would answer
// otherwise.
TEST_P(ConsoleUiDefault, BatchRunTakesTheDefaultWithoutReading) {
    std::ostringstream out;
    std::istringstream in("n\nc\nr\n/tmp/x\n");
    // The third argument tells whether someone is there to answer; false makes this a batch run.
    ConsoleUi ui(out, in, false);
    EXPECT_EQ(GetParam().ask(ui), GetParam().answer);
    // Nothing was read: the input is untouched.
    EXPECT_EQ(static_cast<long long>(in.tellg()), 0);
}

// These overloads bring each answer type to a string and are chosen by the type the question
// returns. Don't pass a string literal to text(): a pointer converts to bool before it converts to
// an optional string, so the result would be "yes".
std::string text(bool b) {
    return b ? "yes" : "no";
}
std::string text(BoxAnswer a) {
    return boxAnswerText(a);
}
// Only ExitProgram is told apart. Retry, for example, comes out as "other", which is enough to
// show that the default was not taken.
std::string text(ErrorBoxChoice c) {
    return c == ErrorBoxChoice::ExitProgram ? "exit" : "other";
}
// An empty optional means the question was cancelled, and the word used for it here must match the
// tables below.
std::string text(const std::optional<std::string>& s) {
    return s ? *s : "cancelled";
}
std::string text(const std::optional<Date>& d) {
    return d ? d->toMdy() : "cancelled";
}

// In a batch run both error boxes answer ExitProgram, and the file, folder and date questions
// count as cancelled, since they have no default to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Questions, ConsoleUiDefault,
    ::testing::Values(
        DefaultCase{"YesNoDefaultYes", [](ConsoleUi& ui) { return text(ui.yesno("Go?")); }, "yes"},
        DefaultCase{"YesNoDefaultNo", [](ConsoleUi& ui) { return text(ui.yesno("Go?", false)); },
                    "no"},
        DefaultCase{"SystemBoxDefault",
                    [](ConsoleUi& ui) {
                        return text(ui.systemBox({"Overwrite?", "Export", BoxIcon::Question,
                                                  BoxButtons::YesNoCancel, BoxAnswer::No}));
                    },
                    "No"},
        DefaultCase{"SystemBoxDefaultNotOfferedTakesTheFirstButton",
                    [](ConsoleUi& ui) {
                        // Ok is not among the Retry and Cancel buttons, so the default can't be
                        // used and the first button, Retry, is the answer.
                        return text(ui.systemBox(
                            {"Disk?", "", BoxIcon::Stop, BoxButtons::RetryCancel, BoxAnswer::Ok}));
                    },
                    "Retry"},
        DefaultCase{"FileErrorBox",
                    [](ConsoleUi& ui) { return text(ui.fileErrorBox({}, {}, false)); }, "exit"},
        DefaultCase{"ChangeFolderBox",
                    [](ConsoleUi& ui) { return text(ui.changeFolderBox({}, {})); }, "exit"},
        DefaultCase{"OpenFile", [](ConsoleUi& ui) { return text(ui.openFile("Import", "", {})); },
                    "cancelled"},
        DefaultCase{"SaveFile", [](ConsoleUi& ui) { return text(ui.saveFile("Export", "", {})); },
                    "cancelled"},
        DefaultCase{"ChooseFolder",
                    [](ConsoleUi& ui) { return text(ui.chooseFolder("Folder", "")); }, "cancelled"},
        DefaultCase{"ChooseDate",
                    [](ConsoleUi& ui) { return text(ui.chooseDate("Ship date", Date())); },
                    "cancelled"}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// The input holds all the lines the user types; a case that expects a second question needs a line
// for each.
struct InteractiveCase {
    const char* name;
    std::string input;
    std::function<std::string(ConsoleUi&)> ask;
    std::string answer;
};

class ConsoleUiInteractive : public ::testing::TestWithParam<InteractiveCase> {};

TEST_P(ConsoleUiInteractive, ReadsTheAnswer) {
    std::ostringstream out;
    std::istringstream in(GetParam().input);
    ConsoleUi ui(out, in, true);
    // On a failure the dialogue written so far is printed, which shows how often the question was
    // asked.
    EXPECT_EQ(GetParam().ask(ui), GetParam().answer) << out.str();
}

// An answer that doesn't fit is asked for again: "maybe" is passed over and "YES" taken, whatever
// its case and with its carriage return ignored. When the input ends, yesno takes its default,
// while chooseDate cancels, so 13/13/2024 with nothing after it gives "cancelled". Dates are read
// as month/day/year or as year-month-day, and 02/30/2024 is refused because February has no such
// day.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsoleUiInteractive,
    ::testing::Values(
        InteractiveCase{"YesNoNo", "n\n", [](ConsoleUi& ui) { return text(ui.yesno("Go?")); },
                        "no"},
        InteractiveCase{"YesNoEnterTakesDefault", "\n",
                        [](ConsoleUi& ui) { return text(ui.yesno("Go?", false)); }, "no"},
        InteractiveCase{"YesNoAsksAgain", "maybe\r\nYES\r\n",
                        [](ConsoleUi& ui) { return text(ui.yesno("Go?", false)); }, "yes"},
        InteractiveCase{"YesNoEndOfInputTakesDefault", "",
                        [](ConsoleUi& ui) { return text(ui.yesno("Go?")); }, "yes"},
        InteractiveCase{"SystemBoxByLetter", "c\n",
                        [](ConsoleUi& ui) {
                            // The default is Ok, so the answer Cancel can only come from the typed
                            // letter.
                            return text(ui.systemBox({"Overwrite?", "", BoxIcon::None,
                                                      BoxButtons::OkCancel, BoxAnswer::Ok}));
                        },
                        "Cancel"},
        InteractiveCase{"SystemBoxRefusesAButtonItLacks", "y\nignore\n",
                        [](ConsoleUi& ui) {
                            // The box offers no Yes, so "y" is refused and the next line is read.
                            // The default is Retry, which shows that Ignore came from the input.
                            return text(
                                ui.systemBox({"Disk?", "", BoxIcon::None,
                                              BoxButtons::AbortRetryIgnore, BoxAnswer::Retry}));
                        },
                        "Ignore"},
        InteractiveCase{"FileErrorBoxRetry", "r\n",
                        [](ConsoleUi& ui) { return text(ui.fileErrorBox({}, {}, false)); },
                        "other"},
        InteractiveCase{"OpenFile", "/tmp/orders.txt\n",
                        [](ConsoleUi& ui) { return text(ui.openFile("Import", "/tmp", {})); },
                        "/tmp/orders.txt"},
        InteractiveCase{"OpenFileEnterCancels", "\n",
                        [](ConsoleUi& ui) { return text(ui.openFile("Import", "/tmp", {})); },
                        "cancelled"},
        InteractiveCase{"ChooseDate", "3/7/2024\n",
                        [](ConsoleUi& ui) { return text(ui.chooseDate("Ship", Date())); },
                        "03/07/2024"},
        InteractiveCase{"ChooseDateAsksAgainAfterBadText", "02/30/2024\n2024-03-08\n",
                        [](ConsoleUi& ui) { return text(ui.chooseDate("Ship", Date())); },
                        "03/08/2024"},
        InteractiveCase{"ChooseDateEndOfInputCancels", "13/13/2024\n",
                        [](ConsoleUi& ui) { return text(ui.chooseDate("Ship", Date())); },
                        "cancelled"}),
    [](const ::testing::TestParamInfo<InteractiveCase>& info) {
        return std::string(info.param.name);
    });

// Both "p" and "print" run the action and ask again; only the third line, "escape", ends the box.
// The count of two therefore also shows that the short and the long form are accepted.
TEST(ConsoleUi, PrintKeepsTheErrorBoxOpen) {
    std::ostringstream out;
    std::istringstream in("p\nprint\nescape\n");
    ConsoleUi ui(out, in, true);
    int printed = 0;
    OpenErrorDetails d;
    d.name = "orders";
    d.errorNumber = 1;
    d.errorMessage = "File does not exist.";
    EXPECT_EQ(ui.fileErrorBox(
                  d, [&printed] { ++printed; }, false),
              ErrorBoxChoice::Escape);
    EXPECT_EQ(printed, 2);
    EXPECT_NE(
        out.str().find("Error opening file.\n  Table: orders\n  Error: 1 File does not exist.\n"),
        std::string::npos)
        << out.str();
}

TEST(ConsoleUi, BatchAnswerIsLogged) {
    std::ostringstream out;
    // Built from an output stream alone, the ui behaves as a batch run: it takes the default and
    // logs it with the question.
    ConsoleUi ui(out);
    EXPECT_FALSE(ui.yesno("Send the labels to the printer?", false));
    EXPECT_EQ(out.str(), "Question: Send the labels to the printer?\nAnswer: No (default)\n");
}

TEST(ConsoleUi, ProgressWritesALinePerPercent) {
    std::ostringstream out;
    ConsoleUi ui(out);
    auto progress = ui.progress("Printing labels", 400, true);
    // The loop makes 401 calls for 400 steps, about four to each percent. Only a change of percent
    // writes a line.
    for (long long i = 0; i <= 400; ++i) {
        EXPECT_TRUE(progress->update(i));
    }
    EXPECT_FALSE(progress->cancelled());
    std::string written = out.str();
    // One title line, then 101 lines for 0% to 100%.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + 101);
    EXPECT_TRUE(written.starts_with("Printing labels\nPrinting labels: 0%\nPrinting labels: 1%\n"));
    EXPECT_TRUE(written.ends_with("Printing labels: 100%\n"));
}

// With a total of 0 no percentage can be worked out, so the text alone decides: the second
// "customers" writes nothing, and "orders" starts a new line.
TEST(ConsoleUi, ProgressOfUnknownLengthWritesNewTexts) {
    std::ostringstream out;
    ConsoleUi ui(out);
    auto progress = ui.progress("Import", 0, false);
    EXPECT_TRUE(progress->update(1, "customers"));
    EXPECT_TRUE(progress->update(2, "customers"));
    EXPECT_TRUE(progress->update(3, "orders"));
    EXPECT_EQ(out.str(), "Import\nImport: customers\nImport: orders\n");
}

}  // namespace
}  // namespace quorvane::platform

/*
 * Checks the scripted user interface, which answers questions from a queue and logs what it shows.
 * A test first queues answers, then calls the same methods the program would call, and reads the
 * log, the open expectations and the failures afterwards. A question that does not fit the head of
 * the queue throws ScriptedUiError, is listed in failures() and leaves the queue's length
 * unchanged. Error boxes keep their full details in a second list, and progress displays can be
 * told at which update they report a cancel.
 */
#include "platform/ui/scripted_ui.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

TEST(ScriptedUi, RecordsEveryTextInOrder) {
    ScriptedUi ui;
    ui.message(" Batch has been cancelled. ");
    ui.messblue("Update complete.");
    ui.showWait("Reading orders...");
    ui.messbig("Order import completed.\r\rcustomers added:     3");
    // The four seconds are not part of the record: the expected entry holds only the kind and the
    // text, with its outer blanks kept.
    ui.timedNotice(" Printing complete. ", std::chrono::seconds(4));
    ui.messbgbl("  totals  ");
    // The caller passes no text here, yet the log gets a fixed sentence, which lastMessage() then
    // returns like one passed in.
    ui.unavail();
    // The answer has to be queued before the question is asked. Queuing adds nothing to the log;
    // the entry appears when yesno() is called, with the full question and not the fragment
    // "saving".
    ui.expectYesNo("saving", true);
    EXPECT_TRUE(ui.yesno("Exit without saving?"));

    std::vector<ShownEntry> expected = {
        {ShownKind::Message, " Batch has been cancelled. "},
        {ShownKind::MessBlue, "Update complete."},
        {ShownKind::Wait, "Reading orders..."},
        {ShownKind::MessBig, "Order import completed.\r\rcustomers added:     3"},
        {ShownKind::TimedNotice, " Printing complete. "},
        {ShownKind::MessBgBl, "  totals  "},
        {ShownKind::Unavail, "This function is currently unavailable."},
        {ShownKind::YesNo, "Exit without saving?"},
    };
    EXPECT_EQ(ui.shown(), expected);
    // The newest entry is the question, but lastMessage() passes over it and returns the
    // unavailable notice before it.
    EXPECT_EQ(ui.lastMessage(), "This function is currently unavailable.");
    EXPECT_EQ(ui.messages(MessageKind::MessBlue), std::vector<std::string>{"Update complete."});
    EXPECT_EQ(ui.messages(MessageKind::Message),
              std::vector<std::string>{" Batch has been cancelled. "});
    // The wait text is a state of its own beside the log: the messages, the notice and the
    // question shown after it have not taken it down. It ends with clearWait().
    EXPECT_EQ(ui.currentWait(), std::optional<std::string>("Reading orders..."));
    ui.clearWait();
    EXPECT_EQ(ui.currentWait(), std::nullopt);

    ui.clear();
    EXPECT_EQ(ui.shown(), std::vector<ShownEntry>{});
    EXPECT_EQ(ui.lastMessage(), "");
}

TEST(ScriptedUi, LastMessageSkipsQuestions) {
    ScriptedUi ui;
    ui.message("Saved.");
    ui.expectYesNo("", false);
    // The question comes after the message and is logged, so a lastMessage() that simply read the
    // newest entry would return "Print it?" here.
    EXPECT_FALSE(ui.yesno("Print it?"));
    EXPECT_EQ(ui.lastMessage(), "Saved.");
}

TEST(ScriptedUi, AnswersQuestionsInTheOrderQueued) {
    ScriptedUi ui;
    // One queue serves all kinds of question, so the calls below must come in exactly this order.
    // The text given is a fragment that the question or title has to contain: "Overwrite" fits
    // "Overwrite the file?" and "Ship" fits "Ship date".
    ui.expectYesNo("Cancel Changes?", false);
    ui.expectSystemBox("Overwrite", BoxAnswer::Cancel);
    ui.expectOpenFile("/tmp/orders.txt", "Import");
    // An empty optional is the answer of a user who leaves the picker without choosing, and it
    // comes back unchanged as the result of saveFile().
    ui.expectSaveFile(std::nullopt);
    ui.expectChooseFolder("/tmp/out");
    ui.expectChooseDate(Date(2024, 3, 7), "Ship");
    ui.expectYesNo("labels", true);

    EXPECT_EQ(ui.remainingExpectations().size(), 7u);
    EXPECT_FALSE(ui.yesno("Cancel Changes?"));
    // The box is called with Ok as its last member, but the scripted Cancel is what returns.
    // Cancel is allowed because the box offers OkCancel.
    EXPECT_EQ(ui.systemBox({"Overwrite the file?", "Export", BoxIcon::Question,
                            BoxButtons::OkCancel, BoxAnswer::Ok}),
              BoxAnswer::Cancel);
    EXPECT_EQ(ui.openFile("Import orders", "/tmp", {{"Text files", "*.txt"}}),
              std::optional<std::string>("/tmp/orders.txt"));
    EXPECT_EQ(ui.saveFile("Export", "x.csv", {}), std::nullopt);
    EXPECT_EQ(ui.chooseFolder("Folder", "/"), std::optional<std::string>("/tmp/out"));
    EXPECT_EQ(ui.chooseDate("Ship date", Date()), std::optional<Date>(Date(2024, 3, 7)));
    // Six of the seven answers are used up by now, so the list holds the last one, described by
    // its kind, its fragment and its answer.
    EXPECT_EQ(ui.remainingExpectations(),
              std::vector<std::string>{"yesno containing \"labels\" answered Yes"});
    EXPECT_TRUE(ui.yesno("Send the labels to the printer?"));
    EXPECT_EQ(ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(ui.failures(), std::vector<std::string>{});
}

// One way for a question to miss the script. The script function fills the queue, the ask function
// puts the question that must be refused, and reason is the part of the error text that tells this
// refusal from the others.
struct Mismatch {
    const char* name;
    std::function<void(ScriptedUi&)> script;
    std::function<void(ScriptedUi&)> ask;
    const char* reason;  // part of the error's text
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Mismatch. A failing case is then printed by its name and not as the raw bytes of the struct.
void PrintTo(const Mismatch& m, std::ostream* os) {
    *os << m.name;
}

class ScriptedUiMismatch : public ::testing::TestWithParam<Mismatch> {};

TEST_P(ScriptedUiMismatch, ThrowsWithTheQuestion) {
    const Mismatch& m = GetParam();
    ScriptedUi ui;
    m.script(ui);
    // Counted after the script is filled and before the question is put, so the last check can
    // show that the refusal used nothing up. For an empty script the count is 0 on both sides.
    size_t queued = ui.remainingExpectations().size();
    try {
        m.ask(ui);
        // Reached only when the question was answered without an error. FAIL() also returns from
        // the test, so the checks on failures() below do not run in that case.
        FAIL() << "no ScriptedUiError";
    } catch (const ScriptedUiError& e) {
        EXPECT_NE(std::string(e.what()).find(m.reason), std::string::npos) << e.what();
    }
    // The refusal must be listed once as well as thrown, so a test still finds it in failures()
    // when the code in between swallows the exception. The size is asserted first because the next
    // line reads element 0.
    ASSERT_EQ(ui.failures().size(), 1u);
    EXPECT_NE(ui.failures()[0].find(m.reason), std::string::npos);
    // A refused question leaves the script as it was.
    EXPECT_EQ(ui.remainingExpectations().size(), queued);
}

// The name member becomes part of the test's name through the function at the end, so a new case
// needs a unique name of letters and digits without blanks.
INSTANTIATE_TEST_SUITE_P(
    Questions, ScriptedUiMismatch,
    ::testing::Values(
        Mismatch{"YesNoNotExpected", [](ScriptedUi&) {},
                 [](ScriptedUi& ui) { (void)ui.yesno("Exit without saving?"); },
                 "unexpected yesno \"Exit without saving?\""},
        Mismatch{"YesNoTextDiffers", [](ScriptedUi& ui) { ui.expectYesNo("Delete", true); },
                 [](ScriptedUi& ui) { (void)ui.yesno("Exit without saving?"); },
                 "\"Exit without saving?\" does not contain \"Delete\""},
        Mismatch{"YesNoWhereBoxExpected",
                 [](ScriptedUi& ui) { ui.expectSystemBox("", BoxAnswer::Ok); },
                 [](ScriptedUi& ui) { (void)ui.yesno("Print?"); },
                 "the script expects system box answered OK"},
        Mismatch{"BoxAnswerNotOffered",
                 [](ScriptedUi& ui) { ui.expectSystemBox("Disk", BoxAnswer::Retry); },
                 [](ScriptedUi& ui) {
                     (void)ui.systemBox(
                         {"Disk full", "", BoxIcon::Stop, BoxButtons::YesNo, BoxAnswer::Yes});
                 },
                 "no such button"},
        Mismatch{"FileErrorBoxNotExpected", [](ScriptedUi& ui) { ui.expectYesNo("", true); },
                 [](ScriptedUi& ui) {
                     // The error quotes the name and the message joined by a colon: "orders" and
                     // "File does not exist." give "orders: File does not exist.".
                     OpenErrorDetails d;
                     d.name = "orders";
                     d.errorMessage = "File does not exist.";
                     (void)ui.fileErrorBox(d, {}, false);
                 },
                 "unexpected file-error box \"orders: File does not exist.\""},
        Mismatch{"PickerTitleDiffers", [](ScriptedUi& ui) { ui.expectOpenFile("a.txt", "Import"); },
                 [](ScriptedUi& ui) { (void)ui.openFile("Export", "", {}); },
                 "\"Export\" does not contain \"Import\""},
        Mismatch{"DatePickerNotExpected", [](ScriptedUi&) {},
                 [](ScriptedUi& ui) { (void)ui.chooseDate("Ship date", Date()); },
                 "unexpected date picker \"Ship date\""},
        Mismatch{"CancelOfAProgressThatCannotBeCancelled",
                 [](ScriptedUi& ui) { ui.expectYesNo("", true); },
                 [](ScriptedUi& ui) {
                     // This cancel is queued after the test has counted the script. The count was
                     // 1, for the yes/no, and must be 1 again after the refusal, although two
                     // entries were waiting when the progress was opened.
                     ui.cancelProgressAfter(2);
                     (void)ui.progress("Packing", 10, false);
                 },
                 "cannot be cancelled"}),
    [](const ::testing::TestParamInfo<Mismatch>& info) { return std::string(info.param.name); });

TEST(ScriptedUi, ErrorBoxesRecordTheirDetailsAndPressPrint) {
    ScriptedUi ui;
    // The second argument makes the scripted user press Print before choosing Retry, so the box
    // runs the print callback once. The entry after it leaves the argument out and must not run
    // the callback.
    ui.expectFileErrorBox(ErrorBoxChoice::Retry, true);
    ui.expectChangeFolderBox(ErrorBoxChoice::Escape);
    int printed = 0;
    auto print = [&printed] { ++printed; };

    OpenErrorDetails d;
    d.name = "orders";
    d.folder = "data/maindata";
    d.errorNumber = 1;
    d.errorMessage = "File does not exist.";
    EXPECT_EQ(ui.fileErrorBox(d, print, true), ErrorBoxChoice::Retry);
    EXPECT_EQ(printed, 1);
    // No name is set here, so the log entry checked at the end is the message alone, without a
    // name and colon before it.
    OpenErrorDetails folder;
    folder.folder = "data/gone";
    folder.errorNumber = 202;
    folder.errorMessage = "Invalid path or file name.";
    EXPECT_EQ(ui.changeFolderBox(folder, print), ErrorBoxChoice::Escape);
    // Still 1: the callback was handed to this box too, but its script did not ask for Print.
    EXPECT_EQ(printed, 1);

    ASSERT_EQ(ui.errorBoxes().size(), 2u);
    // errorBoxes() keeps both kinds of box in the order shown, with the details as passed in. The
    // log in shown() has just a kind and a text, so folder and error number can be checked only
    // here.
    EXPECT_EQ(ui.errorBoxes()[0].kind, ShownKind::FileErrorBox);
    EXPECT_EQ(ui.errorBoxes()[0].details.folder, "data/maindata");
    EXPECT_EQ(ui.errorBoxes()[0].details.errorNumber, 1);
    EXPECT_TRUE(ui.errorBoxes()[0].supportLogin);
    EXPECT_EQ(ui.errorBoxes()[1].kind, ShownKind::ChangeFolderBox);
    EXPECT_EQ(ui.errorBoxes()[1].details.errorNumber, 202);
    EXPECT_EQ(ui.shown().back(),
              (ShownEntry{ShownKind::ChangeFolderBox, "Invalid path or file name."}));
}

// A progress to be cancelled at a given update. With cancelAt 3 the first two updates return true
// and the third and fourth false; with 0 the display is cancelled before any update.
struct CancelCase {
    const char* name;
    long long cancelAt;
    // The length also sets how many updates the test makes, so a case should run at least one past
    // the cancel to show that it lasts.
    std::vector<bool> updates;  // what each update returns
};

class ScriptedUiCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(ScriptedUiCancel, CancelsAtTheUpdateAskedFor) {
    ScriptedUi ui;
    ui.cancelProgressAfter(GetParam().cancelAt);
    auto progress = ui.progress("Printing labels", 5, true);
    // Opening the progress takes the cancel off the queue, even if the update it waits for is
    // still to come. A progress ended early thus leaves nothing behind for the next one.
    EXPECT_EQ(ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(progress->cancelled(), GetParam().cancelAt == 0);
    std::vector<bool> results;
    for (size_t i = 0; i < GetParam().updates.size(); ++i) {
        // The value passed starts at 0 while the calls are counted from 1. For cancelAt 3 the
        // first false belongs to the call that passes 2, so the number of calls decides and not
        // the position reported.
        results.push_back(progress->update(static_cast<long long>(i)));
    }
    EXPECT_EQ(results, GetParam().updates);
    EXPECT_TRUE(progress->cancelled());
}

INSTANTIATE_TEST_SUITE_P(Progress, ScriptedUiCancel,
                         ::testing::Values(CancelCase{"AtOnce", 0, {false, false}},
                                           CancelCase{"AtFirst", 1, {false, false}},
                                           CancelCase{"AtThird", 3, {true, true, false, false}}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScriptedUi, ProgressWithoutCancelRunsToTheEndAndRecordsNewTexts) {
    ScriptedUi ui;
    auto progress = ui.progress("Printing labels", 3, false);
    EXPECT_TRUE(progress->update(1, "Batch 1"));
    // The same text again adds no entry; a progress text is logged when it differs from the one
    // before. Three updates with two different texts therefore give two ProgressText entries.
    EXPECT_TRUE(progress->update(2, "Batch 1"));
    EXPECT_TRUE(progress->update(3, "Batch 2"));
    EXPECT_FALSE(progress->cancelled());
    std::vector<ShownEntry> expected = {{ShownKind::Progress, "Printing labels"},
                                        {ShownKind::ProgressText, "Batch 1"},
                                        {ShownKind::ProgressText, "Batch 2"}};
    EXPECT_EQ(ui.shown(), expected);
}

TEST(ScriptedUi, CancelAppliesToTheNextProgressOnly) {
    ScriptedUi ui;
    ui.cancelProgressAfter(1);
    EXPECT_EQ(ui.remainingExpectations(),
              std::vector<std::string>{"progress cancelled at update 1"});
    auto first = ui.progress("First", 2, true);
    // Opened before the first one is updated, so both are alive together. The cancel must stay
    // with the display that was opened first after it was queued.
    auto second = ui.progress("Second", 2, true);
    EXPECT_FALSE(first->update(1));
    EXPECT_TRUE(second->update(1));
}

}  // namespace
}  // namespace quorvane::platform

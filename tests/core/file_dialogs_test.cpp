/*
 * Drives the two export-file forms and the file-name helpers behind them, checking what the user
 * is shown and what stays behind in the session variables. The helpers run over a table of inputs
 * and need no session. The dialog tests queue form callbacks on rig.screens and answers on rig.ui
 * before the call that uses them, then read back filename, dirlocation, replacefile and savebtn,
 * the current folder and exportFilePath. Tests that start at FileYesno get their variables set by
 * it; those that open nmfilsel themselves call startValues first.
 */
#include "core/file_dialogs.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

using core::NamefileForm;
using core::NmfilselField;
using core::NmfilselForm;
using platform::ShownEntry;
using platform::ShownKind;

// --- file names -----------------------------------------------------------------------------

struct NameCase {
    // Becomes the suffix of the generated test, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    std::string input;
    // At most four characters from the last dot on, the dot included, or "" without a dot.
    // REPORT.XLSX gives .XLS, and ..\..\CFG gives .\CF because its last dot stands before a
    // backslash.
    std::string extension;
    // .XLS is added only when there is no extension at all. NAME. already has the extension "."
    // and stays as it is, and REPORT.XLSX is not cut, although its extension is.
    std::string lookedFor;
    // False for an empty name, for . and .., and for a name with a slash, a backslash, a colon or
    // a control character. Two dots inside a name, as in A..B, do no harm.
    bool plain;
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

// The three helpers are independent: the extension and the looked-for name are worked out for
// refused names too, so a caller has to ask isPlainFileName separately.
TEST_P(FileNameTest, ExtensionFileAndPlainness) {
    const NameCase& c = GetParam();
    EXPECT_EQ(core::fileExtension(c.input), c.extension);
    EXPECT_EQ(core::lookedForFile(c.input), c.lookedFor);
    EXPECT_EQ(core::isPlainFileName(c.input), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameTest,
    ::testing::Values(NameCase{"NoExtension", "DEMAND", "", "DEMAND.XLS", true},
                      NameCase{"XlsExtension", "DEMAND.XLS", ".XLS", "DEMAND.XLS", true},
                      NameCase{"ExtensionCutToFour", "REPORT.XLSX", ".XLS", "REPORT.XLSX", true},
                      NameCase{"LastDotCounts", "A.B.CSV", ".CSV", "A.B.CSV", true},
                      NameCase{"TrailingDot", "NAME.", ".", "NAME.", true},
                      NameCase{"DoubleDotInsideAName", "A..B", ".B", "A..B", true},
                      NameCase{"Empty", "", "", ".XLS", false},
                      NameCase{"Dot", ".", ".", ".", false},
                      NameCase{"DotDot", "..", ".", "..", false},
                      NameCase{"UpWithBackslash", "..\\..\\CFG", ".\\CF", "..\\..\\CFG", false},
                      NameCase{"UpWithSlash", "../X", "./X", "../X", false},
                      NameCase{"Subfolder", "A/B", "", "A/B.XLS", false},
                      NameCase{"AbsolutePath", "/etc/passwd", "", "/etc/passwd.XLS", false},
                      NameCase{"WindowsDrive", "C:REPORT", "", "C:REPORT.XLS", false},
                      NameCase{"ControlCharacter", "A\tB", "", "A\tB.XLS", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// --- the dialogs ----------------------------------------------------------------------------

class FileDialogsTest : public InstallationTest {
protected:
    // The base set-up has to run first; the installation is then created with the one folder set
    // that the sessions here use.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    // The work folder is created here because the dialogs start in it and touch() can't write into
    // a folder that is missing.
    SessionRig& session() {
        SessionRig& rig = newSession();
        fs::create_directories(rig.session->dataSet.tempdir);
        return rig;
    }

    static std::string text(core::Session& s, const char* name) {
        const platform::Value* value = s.memvar(name);
        return value != nullptr && value->isText() ? value->text() : std::string("<none>");
    }
    // Empty for a missing or non-logical variable, so a comparison with false fails unless the
    // variable really holds false.
    static std::optional<bool> logical(core::Session& s, const char* name) {
        const platform::Value* value = s.memvar(name);
        return value != nullptr && value->isLogical() ? std::optional<bool>(value->logical())
                                                      : std::nullopt;
    }
    static std::optional<int64_t> number(core::Session& s, const char* name) {
        const platform::Value* value = s.memvar(name);
        return value != nullptr && value->isInteger() ? std::optional<int64_t>(value->integer())
                                                      : std::nullopt;
    }
    // Writes known content, so a test can tell afterwards whether the file was left alone.
    static void touch(const fs::path& file) { std::ofstream(file) << "old"; }
    // Puts an expected folder through the store's own normalising, which makes it comparable with
    // currentFolder().
    static std::string local(core::Session& s, const std::string& folder) {
        return s.store().normaliseFolder(folder);
    }
    /// Sets the variables as FileYesno leaves them before its forms open.
    static void startValues(core::Session& s) {
        s.setMemvar("filename", platform::Value(core::kDefaultFilename));
        // The separator at the end matters: the overwrite question joins dirlocation and the file
        // name with nothing in between.
        s.setMemvar("dirlocation", platform::Value(s.dataSet.tempdir + "/"));
        // Starts as agreed; it turns false once an existing file is found that the user has not
        // agreed to overwrite.
        s.setMemvar("replacefile", platform::Value(true));
    }
    // Needs dirlocation with its separator: "/w/" and "DEMAND.XLS" give "The file name,
    // /w/DEMAND.XLS, already exists." and so on. The two blanks before "Do" are part of the
    // compared text.
    static std::string overwriteQuestion(const std::string& dirlocation, const std::string& file) {
        return "The file name, " + dirlocation + file +
               ", already exists.  Do you wish to overwrite it?";
    }
};

// The plain way through: Yes on namefile, then OK on nmfilsel with nothing changed and no such
// file in the folder.
TEST_P(FileDialogsTest, YesWithTheDefaultsNamesDemandXlsInTheWorkFolder) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    std::string question;
    rig.screens.expectForm<NamefileForm>([&](NamefileForm& form) {
        question = form.question();
        form.yes();
    });
    rig.screens.expectForm<NmfilselForm>([&](NmfilselForm& form) {
        EXPECT_EQ(form.name(), "DEMAND");
        EXPECT_EQ(form.directory(), s.dataSet.tempdir + "/");
        // Only the shown text is in capitals. The value behind it keeps its case, which a
        // case-sensitive file system needs to find the folder.
        EXPECT_EQ(form.directoryShown(), platform::upper(s.dataSet.tempdir + "/"));
        EXPECT_FALSE(form.selectEnabled());
        form.ok();
        EXPECT_TRUE(form.closed());
    });

    // The question passed in is not the one asked here: the form and the variable question both
    // hold the Excel text checked below.
    EXPECT_TRUE(core::FileYesno(s, false, "Print the demand report?"));

    EXPECT_TRUE(rig.screens.done());
    EXPECT_EQ(question, "Export this report to Excel?");
    EXPECT_EQ(text(s, "question"), "Export this report to Excel?");
    // savebtn is 1 after Yes, and 2 after No or the close box.
    EXPECT_EQ(number(s, "savebtn"), 1);
    EXPECT_EQ(text(s, "filename"), "DEMAND");
    EXPECT_EQ(text(s, "dirlocation"), s.dataSet.tempdir + "/");
    EXPECT_EQ(logical(s, "replacefile"), true);
    // OK has made the export folder current, which No does not do.
    EXPECT_EQ(s.currentFolder(), local(s, s.dataSet.tempdir));
    // filename stays DEMAND without an extension; exportFilePath adds .XLS and maps the folder.
    EXPECT_EQ(core::exportFilePath(s),
              (fs::path(local(s, s.dataSet.tempdir)) / "DEMAND.XLS").string());
    // No file of that name exists, so neither a question nor a message came up.
    EXPECT_TRUE(rig.ui.shown().empty());
}

/// How namefile is left, and what FileYesno answers.
struct NamefileCase {
    const char* name;
    bool pressNo;  // false: the form is closed without a button
};

// Closing namefile without a button has to count as No, with the same answer, the same savebtn and
// the current folder untouched.
TEST_P(FileDialogsTest, NoAndTheCloseBoxExportNothing) {
    const std::vector<NamefileCase> cases = {{"No", true}, {"CloseBox", false}};
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    const std::string before = s.currentFolder();
    for (const NamefileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one rig, so the list of shown forms would otherwise still hold the form
        // of the case before.
        rig.screens.shown.clear();
        // A callback that returns without pressing anything stands for the close box.
        rig.screens.expectForm<NamefileForm>([&](NamefileForm& form) {
            if (c.pressNo) {
                form.no();
            }
        });
        EXPECT_FALSE(core::FileYesno(s, true, "Export?"));
        // Only namefile came up: without a Yes the file selection is not opened.
        EXPECT_EQ(rig.screens.shown, std::vector<std::string>{"namefile"});
        EXPECT_EQ(number(s, "savebtn"), 2);
        EXPECT_EQ(s.currentFolder(), before);
    }
}

// Traces the agreement through one form: OK asks and gets No, leaving the name asks again and gets
// Yes, and leaving it once more or pressing OK asks nothing. That makes two questions in all.
TEST_P(FileDialogsTest, ExistingFileAsksUntilTheUserAgrees) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    // The system compares file names in any case.
    touch(fs::path(s.dataSet.tempdir) / "demand.xls");
    // The question names the file as it was looked for, in capitals, not as demand.xls is spelled
    // on disk.
    const std::string question = overwriteQuestion(s.dataSet.tempdir + "/", "DEMAND.XLS");
    rig.screens.expectForm<NamefileForm>([](NamefileForm& form) { form.yes(); });
    rig.screens.expectForm<NmfilselForm>([&](NmfilselForm& form) {
        // The answer is queued inside the callback, just before the call that raises the question,
        // so each answer belongs to a known step.
        rig.ui.expectYesNo(question, false);
        form.ok();
        EXPECT_FALSE(form.closed());
        EXPECT_EQ(form.focus(), NmfilselField::Name);
        EXPECT_EQ(logical(s, "replacefile"), false);
        // No remembers the file without agreement: leaving the name again asks again.
        rig.ui.expectYesNo(question, true);
        EXPECT_TRUE(form.leaveName());
        EXPECT_EQ(logical(s, "replacefile"), true);
        // Yes is remembered for the same name: no further question.
        EXPECT_TRUE(form.leaveName());
        form.ok();
        EXPECT_TRUE(form.closed());
    });

    EXPECT_TRUE(core::FileYesno(s, false, ""));

    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(rig.ui.shown(), (std::vector<ShownEntry>{{ShownKind::YesNo, question},
                                                       {ShownKind::YesNo, question}}));
    EXPECT_EQ(logical(s, "replacefile"), true);
    // Agreeing only sets replacefile. The dialogs themselves don't touch the file, so its old
    // content is still there.
    EXPECT_EQ(readFile(fs::path(s.dataSet.tempdir) / "demand.xls"), "old");
}

// Only the latest name is remembered. After DEMAND and then OTHER have been agreed to, going back
// to DEMAND asks a third time, and that No counts although DEMAND was agreed to before.
TEST_P(FileDialogsTest, AnotherNameForgetsTheAgreement) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    startValues(s);
    touch(fs::path(s.dataSet.tempdir) / "DEMAND.XLS");
    touch(fs::path(s.dataSet.tempdir) / "OTHER.XLS");
    NmfilselForm form(s);
    rig.ui.expectYesNo(overwriteQuestion(s.dataSet.tempdir + "/", "DEMAND.XLS"), true);
    EXPECT_TRUE(form.leaveName());
    // Typed in small letters, but checked and asked about as OTHER.XLS.
    form.setName("other");
    rig.ui.expectYesNo(overwriteQuestion(s.dataSet.tempdir + "/", "OTHER.XLS"), true);
    EXPECT_TRUE(form.leaveName());
    form.setName("DEMAND");
    rig.ui.expectYesNo(overwriteQuestion(s.dataSet.tempdir + "/", "DEMAND.XLS"), false);
    EXPECT_FALSE(form.leaveName());
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    // The last answer decides, whatever was agreed to earlier in the same form.
    EXPECT_EQ(logical(s, "replacefile"), false);
}

/// A name typed into nmfilsel and left.
struct LeaveNameCase {
    const char* name;
    std::string typed;
    bool accepted;
    std::string filename;  // the variable after leaving
    std::string message;   // the message shown, "" for none
};

// A refused name shows one message and leaves filename at DEMAND; an accepted one is trimmed and
// put in capitals, so "  report  " is stored as REPORT. Eleven letters are too long on their own
// but pass with .XLS typed after them, while eight pass bare.
TEST_P(FileDialogsTest, NameRules) {
    const std::string tooLong = core::kNameTooLongText;
    const std::string empty = core::kNameEmptyText;
    const std::string withFolder = core::kNameWithFolderText;
    const std::vector<LeaveNameCase> cases = {
        {"ElevenLettersRefused", "ELEVENCHARS", false, "DEMAND", tooLong},
        {"ElevenLettersWithXlsAccepted", "ELEVENCHARS.XLS", true, "ELEVENCHARS.XLS", ""},
        {"EightLettersAccepted", "EIGHTCHR", true, "EIGHTCHR", ""},
        {"TrimmedAndInCapitals", "  report  ", true, "REPORT", ""},
        {"EmptyRefused", "", false, "DEMAND", empty},
        {"BlanksRefused", "   ", false, "DEMAND", empty},
        {"UpFolderRefused", "..", false, "DEMAND", withFolder},
        {"PathUpRefused", "..\\..\\CFG.XLS", false, "DEMAND", withFolder},
        {"SlashPathRefused", "../x.xls", false, "DEMAND", withFolder},
        {"AbsolutePathRefused", "/tmp/x.xls", false, "DEMAND", withFolder},
        {"DriveRefused", "c:\\dravo\\x.xls", false, "DEMAND", withFolder},
    };
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    for (const LeaveNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets filename for each case. Without it an accepted name such as EIGHTCHR would still
        // stand there when the next refused case expects DEMAND.
        startValues(s);
        // Drops the messages of the case before, so an empty last message really means that none
        // was shown.
        rig.ui.clear();
        NmfilselForm form(s);
        form.setName(c.typed);
        EXPECT_EQ(form.leaveName(), c.accepted);
        EXPECT_EQ(text(s, "filename"), c.filename);
        EXPECT_EQ(rig.ui.lastMessage(), c.message);
        if (!c.accepted) {
            EXPECT_EQ(form.focus(), NmfilselField::Name);
            // OK runs the refused check again and keeps the form open.
            form.ok();
            EXPECT_FALSE(form.closed());
        }
    }
}

// Leaving the directory field is enough to trim the text, add the separator, store dirlocation and
// change the current folder. OK is not needed for it.
TEST_P(FileDialogsTest, DirectoryGetsItsSeparatorAndBecomesCurrent) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    startValues(s);
    const fs::path exports = fs::path(s.dataSet.tempdir) / "exports";
    fs::create_directories(exports);
    NmfilselForm form(s);
    form.setDirectory("  " + exports.string() + " ");
    EXPECT_TRUE(form.leaveDirectory());
    EXPECT_EQ(form.directory(), exports.string() + "/");
    EXPECT_EQ(text(s, "dirlocation"), exports.string() + "/");
    EXPECT_EQ(s.currentFolder(), local(s, exports.string()));
    EXPECT_TRUE(rig.ui.shown().empty());
}

// A Windows folder stays in dirlocation as typed, with only a slash added: C:\DRAVO\temp becomes
// C:\DRAVO\temp/. The current folder and exportFilePath use the mapped work folder instead, so
// dirlocation is not a path to open files with directly.
TEST_P(FileDialogsTest, WorkstationFolderInWindowsFormIsMapped) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    startValues(s);
    NmfilselForm form(s);
    form.setDirectory("C:\\DRAVO\\temp");
    EXPECT_TRUE(form.leaveDirectory());
    EXPECT_EQ(text(s, "dirlocation"), "C:\\DRAVO\\temp/");
    EXPECT_EQ(s.currentFolder(), local(s, s.dataSet.tempdir));
    EXPECT_EQ(core::exportFilePath(s),
              (fs::path(local(s, s.dataSet.tempdir)) / "DEMAND.XLS").string());
}

/// A missing folder typed into nmfilsel, and what the folder picker answers.
struct MissingFolderCase {
    const char* name;
    bool pick;  // false: the picker is cancelled
};

// A missing folder brings a message and then the picker. Whatever the picker answers, that first
// leave is refused and the variables stay as they were.
TEST_P(FileDialogsTest, MissingFolderOpensThePicker) {
    const std::vector<MissingFolderCase> cases = {{"Picked", true}, {"PickerCancelled", false}};
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    const fs::path chosen = fs::path(s.dataSet.tempdir) / "chosen";
    fs::create_directories(chosen);
    // This folder is deliberately not created.
    const std::string missing = (fs::path(s.dataSet.tempdir) / "nowhere").string();
    for (const MissingFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        startValues(s);
        // Moves away from the work folder, so that an unwanted change would show, and undoes the
        // change to the chosen folder made by the first case.
        s.setCurrentFolder(local(s, s.dataSet.originaldir));
        rig.ui.clear();
        NmfilselForm form(s);
        form.setDirectory(missing);
        rig.ui.expectChooseFolder(
            c.pick ? std::optional<std::string>(chosen.string()) : std::nullopt,
            core::kSelectExportDirectory);
        // False even when a folder was picked: the choice is only put into the field and is
        // checked at the next leave.
        EXPECT_FALSE(form.leaveDirectory());
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        EXPECT_EQ(rig.ui.shown(),
                  (std::vector<ShownEntry>{
                      {ShownKind::Message, "The directory " + missing +
                                               "/ does not exist.  Please select from the "
                                               "ones available"},
                      {ShownKind::ChooseFolder, core::kSelectExportDirectory}}));
        EXPECT_EQ(form.focus(), NmfilselField::Directory);
        // A picked folder stands in the field without its separator until it is left again; after
        // a cancel the missing folder stays, with the slash it was given.
        EXPECT_EQ(form.directory(), c.pick ? chosen.string() : missing + "/");
        EXPECT_EQ(text(s, "dirlocation"), s.dataSet.tempdir + "/");
        EXPECT_EQ(s.currentFolder(), local(s, s.dataSet.originaldir));
        if (c.pick) {
            // The second leave finds the picked folder, so only now do the current folder and
            // dirlocation follow.
            EXPECT_TRUE(form.leaveDirectory());
            EXPECT_EQ(s.currentFolder(), local(s, chosen.string()));
            EXPECT_EQ(text(s, "dirlocation"), chosen.string() + "/");
        } else {
            // OK cannot close over a folder that is not there.
            rig.ui.expectChooseFolder(std::nullopt, core::kSelectExportDirectory);
            form.ok();
            EXPECT_FALSE(form.closed());
        }
    }
}

// An agreement, or the lack of a need for one, holds for one folder only: the same name in another
// folder is a different file.
TEST_P(FileDialogsTest, ChangedFolderAsksAboutItsOwnFile) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    startValues(s);
    const fs::path other = fs::path(s.dataSet.tempdir) / "other";
    fs::create_directories(other);
    touch(other / "DEMAND.XLS");
    rig.screens.expectForm<NmfilselForm>([&](NmfilselForm& form) {
        // The work folder has no DEMAND.XLS, so the name is accepted without a question and
        // replacefile stays true.
        EXPECT_TRUE(form.leaveName());
        EXPECT_EQ(logical(s, "replacefile"), true);
        form.setDirectory(other.string());
        EXPECT_TRUE(form.leaveDirectory());
        // The new folder does hold a DEMAND.XLS. Leaving the directory takes the agreement back
        // without asking; the question comes with OK.
        EXPECT_EQ(logical(s, "replacefile"), false);
        rig.ui.expectYesNo(overwriteQuestion(other.string() + "/", "DEMAND.XLS"), true);
        form.ok();
        EXPECT_TRUE(form.closed());
    });
    // Opens the selection without namefile before it, which is why the start values had to be set
    // by hand.
    core::nmfilsel(s);
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(logical(s, "replacefile"), true);
    EXPECT_EQ(core::exportFilePath(s),
              (fs::path(local(s, other.string())) / "DEMAND.XLS").string());
}

// Yes on namefile already decides the answer of FileYesno, so it is true although nmfilsel was
// closed without OK. A caller also has to look at replacefile before it overwrites anything.
TEST_P(FileDialogsTest, ClosedWithoutOkLeavesAnExistingFileUnwritable) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    touch(fs::path(s.dataSet.tempdir) / "DEMAND.XLS");
    rig.screens.expectForm<NamefileForm>([](NamefileForm& form) { form.yes(); });
    // The empty callback closes the form with neither OK nor a left field, so no question is
    // asked.
    rig.screens.expectForm<NmfilselForm>([](NmfilselForm&) {});
    EXPECT_TRUE(core::FileYesno(s, false, ""));
    EXPECT_EQ(logical(s, "replacefile"), false);
}

// The name is checked again here, because the variable can be set without passing through the
// form.
TEST_P(FileDialogsTest, ExportFilePathRefusesANameWithAFolder) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    startValues(s);
    s.setMemvar("filename", platform::Value("..\\..\\cfg"));
    // An empty path is the refusal; no message is involved.
    EXPECT_EQ(core::exportFilePath(s), "");
    // A plain name with its own extension is taken as it is, without .XLS.
    s.setMemvar("filename", platform::Value("REPORT.CSV"));
    EXPECT_EQ(core::exportFilePath(s),
              (fs::path(local(s, s.dataSet.tempdir)) / "REPORT.CSV").string());
}

QUORVANE_INSTANTIATE_ENGINES(FileDialogsTest);

}  // namespace
}  // namespace quorvane::testing

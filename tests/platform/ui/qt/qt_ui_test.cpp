/*
 * Drives the Qt dialogs with simulated clicks and keys and checks their texts, answers and
 * closing. A call such as yesno() blocks in the dialog's own event loop, so a test first queues
 * its actions with onModal() and then makes the call; the queued code runs once the dialog is up
 * and must close it. Tests that only look at a box build it with a make function and never enter
 * that loop. The fixture owns the application object and the QtUi under test.
 */
#include "platform/ui/qt/qt_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/qt/view_helpers.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One set of values shared by the error box tests. They compare these literals again, so a change
// here must be made there too.
OpenErrorDetails openFailure() {
    OpenErrorDetails details;
    details.name = "orders";
    details.folder = "/data/acme/";
    details.mode = "SHARED";
    details.errorNumber = 1;
    details.errorMessage = "File does not exist.";
    details.failingLine = "OPENTABLE('orders')";
    details.program = "ORDER1";
    details.line = 412;
    details.procedure = "OPENTABLE OPENTABLE.FXP";
    return details;
}

// Finds a widget by object name at any depth and reads it as a label, a line edit or a text area,
// in that order. A missing widget gives a marker text with its name, so the comparison fails with
// a readable message instead of a null pointer being followed.
std::string textOf(const QWidget& root, const char* name) {
    if (const auto* label = root.findChild<QLabel*>(name); label != nullptr) {
        return label->text().toStdString();
    }
    if (const auto* edit = root.findChild<QLineEdit*>(name); edit != nullptr) {
        return edit->text().toStdString();
    }
    if (const auto* area = root.findChild<QPlainTextEdit*>(name); area != nullptr) {
        return area->toPlainText().toStdString();
    }
    return "<no widget " + std::string(name) + ">";
}

class QtUiTest : public ::testing::Test {
protected:
    /// The modal dialog showing now, else a visible dialog (the unavailable notice is not
    /// modal).
    static QWidget* shownDialog() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
            return modal;
        }
        // Boxes that were built but not shown are also top-level widgets, so the visibility check
        // keeps them out.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) {
                return window;
            }
        }
        return nullptr;
    }

    /// Runs `act` on the dialog once the event loop shows it (after `exec()` starts).
    static void onModal(std::function<void(QWidget&)> act) {
        // The zero timer can't fire until an event loop runs, which happens inside the blocking
        // call made next. Lambdas may capture the test's locals by reference because the test is
        // still waiting in that call when they run. Calling onModal() after the blocking call
        // would be too late.
        QTimer::singleShot(0, [act = std::move(act)] {
            QWidget* shown = shownDialog();
            // The assertion leaves only this lambda, not the test; it records the failure and
            // skips the action, which needs a dialog.
            ASSERT_NE(shown, nullptr);
            act(*shown);
        });
    }

    static void click(QWidget& root, const char* name) {
        auto* button = root.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // The click is delivered before mouseClick() returns, so its effect can be checked on the
        // next line.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // QApplication keeps references to argc and argv, so both are members declared before it and
    // live longer than it does. The name is a writable array because argv takes char pointers that
    // aren't const, and the list ends with a null pointer.
    int m_argc = 1;
    char m_name[16] = "qt_ui_test";
    char* m_argv[2] = {m_name, nullptr};
    // Widgets need a living application. As m_app is declared before m_ui, it is built first and
    // destroyed last. Each test gets a new fixture, and so its own application, one at a time.
    QApplication m_app{m_argc, m_argv};
    QtUi m_ui;
};

struct MessageCase {
    const char* name;
    MessageKind kind;
    std::string text;
    std::string title;
    std::string shown;
};

// QtUiTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MessageBoxTest : public QtUiTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageBoxTest, ShowsTheTextAndClosesOnOk) {
    const MessageCase& c = GetParam();
    std::string title;
    std::string shown;
    onModal([&](QWidget& box) {
        // Title and text are copied while the box is open, as the test has no access to it after
        // message() returns.
        title = box.windowTitle().toStdString();
        shown = textOf(box, "txtMessage");
        click(box, "cmdOk");
    });
    m_ui.message(c.kind, c.text);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(shown, c.shown);
    // Once the call has returned, no dialog may be left on the screen.
    EXPECT_EQ(shownDialog(), nullptr);
}

// Carriage returns become line breaks and outer blanks are trimmed, except for MessBgBl, which
// keeps them. Unlike the console, the box doesn't indent later lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxTest,
    ::testing::Values(MessageCase{"MessageTrimsBlanks", MessageKind::Message,
                                  " Batch has been cancelled. ", "Info",
                                  "Batch has been cancelled."},
                      MessageCase{"MessageBreaksLines", MessageKind::Message,
                                  "Order import completed.\r\rcustomers added:     3", "Info",
                                  "Order import completed.\n\ncustomers added:     3"},
                      MessageCase{"BlueLook", MessageKind::MessBlue, "Update complete.", "Info",
                                  "Update complete."},
                      MessageCase{"Big", MessageKind::MessBig, "Line one\rLine two ", "Info",
                                  "Line one\nLine two"},
                      MessageCase{"ScrollingKeepsBlanks", MessageKind::MessBgBl,
                                  " Totals\r  printed: 4 ", "Info", " Totals\n  printed: 4 "},
                      MessageCase{"Unavailable", MessageKind::Unavail, kUnavailableText, "Sorry!",
                                  "This function is currently unavailable."}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// Window flags are set when a box is built, so the boxes are inspected without being shown.
TEST_F(QtUiTest, OnlyTheMessageBoxHasATitleBarClose) {
    EXPECT_TRUE(makeMessageBox(MessageKind::Message, "x")->windowFlags() &
                Qt::WindowCloseButtonHint);
    for (MessageKind kind : {MessageKind::MessBlue, MessageKind::MessBig, MessageKind::MessBgBl,
                             MessageKind::Unavail}) {
        auto box = makeMessageBox(kind, "x");
        EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint) << box->objectName().data();
    }
}

// The default matters only for Enter: the same key gives true with defaultYes set and false
// without it, while a clicked button answers for itself.
struct YesNoCase {
    const char* name;
    bool defaultYes;
    const char* press;  // a button to click, or nullptr for Enter
    bool answer;
};

class YesNoTest : public QtUiTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoTest, Answers) {
    const YesNoCase& c = GetParam();
    std::string question;
    onModal([&](QWidget& box) {
        question = textOf(box, "txtQuestion");
        if (c.press != nullptr) {
            click(box, c.press);
        } else {
            // The key goes to the dialog itself, and a QDialog passes Enter on to its default
            // button.
            QTest::keyClick(&box, Qt::Key_Return);
        }
    });
    EXPECT_EQ(m_ui.yesno(" Cancel Changes? ", c.defaultYes), c.answer);
    EXPECT_EQ(question, "Cancel Changes?");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, YesNoTest,
    ::testing::Values(YesNoCase{"Yes", true, "cmdYes", true}, YesNoCase{"No", true, "cmdNo", false},
                      YesNoCase{"EnterAnswersYes", true, nullptr, true},
                      YesNoCase{"EnterAnswersDefaultNo", false, nullptr, false},
                      YesNoCase{"YesWithDefaultNo", false, "cmdYes", true}),
    [](const ::testing::TestParamInfo<YesNoCase>& info) { return std::string(info.param.name); });

// A QDialog normally closes on Escape. Here the box must still be visible after the key, and only
// the click on cmdNo ends the call.
TEST_F(QtUiTest, YesNoIgnoresEscape) {
    onModal([&](QWidget& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        click(box, "cmdNo");
    });
    EXPECT_FALSE(m_ui.yesno("Delete highlighted Login?"));
}

TEST_F(QtUiTest, FileErrorBoxShowsHeadingAndValues) {
    // The last argument tells whether the support login is in use; false leaves out the Suspend
    // button.
    auto box = makeFileErrorBox(openFailure(), {}, false);
    EXPECT_EQ(box->windowTitle().toStdString(), "Error opening file.");
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(textOf(*box, "lblHeading"), "Error - Could not locate/open data table");
    EXPECT_EQ(textOf(*box, "txtFile"), "orders");
    EXPECT_EQ(textOf(*box, "txtDirectory"), "/data/acme/");
    EXPECT_EQ(textOf(*box, "txtMode"), "SHARED");
    EXPECT_EQ(textOf(*box, "txtErrorNumber"), "1");
    EXPECT_EQ(textOf(*box, "txtErrorDescription"), "File does not exist.");
    EXPECT_EQ(textOf(*box, "txtLineNumber"), "412");
    EXPECT_EQ(textOf(*box, "txtCallingProgram"), "ORDER1");
    EXPECT_EQ(textOf(*box, "lblSupportNote"),
              "If the problem persists, contact your network system adminstrator or \n"
              "Wendmere Technologies.");
    EXPECT_TRUE(box->findChild<QLineEdit*>("txtFile")->isReadOnly());
    EXPECT_EQ(box->findChild<QPushButton*>("cmdExit")->text().toStdString(), "Exit Program");
}

TEST_F(QtUiTest, PrintRunsTheActionAndKeepsTheBoxOpen) {
    int printed = 0;
    bool openAfterPrint = false;
    onModal([&](QWidget& box) {
        click(box, "cmdPrint");
        click(box, "cmdPrint");
        // Visibility is read after two prints and before cmdRetry, the button that closes the box
        // and lets fileErrorBox() return.
        openAfterPrint = box.isVisible();
        click(box, "cmdRetry");
    });
    EXPECT_EQ(m_ui.fileErrorBox(
                  openFailure(), [&] { ++printed; }, false),
              ErrorBoxChoice::Retry);
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(openAfterPrint);
}

// The supportLogin flag is used for the file error box only; with changeFolder set it has no
// effect.
struct ErrorBoxCase {
    const char* name;
    bool changeFolder;
    bool supportLogin;
    const char* press;  // nullptr for Escape
    ErrorBoxChoice choice;
};

class ErrorBoxChoiceTest : public QtUiTest, public ::testing::WithParamInterface<ErrorBoxCase> {};

TEST_P(ErrorBoxChoiceTest, ClosesWithTheChoice) {
    const ErrorBoxCase& c = GetParam();
    onModal([&](QWidget& box) {
        if (c.press != nullptr) {
            click(box, c.press);
        } else {
            QTest::keyClick(&box, Qt::Key_Escape);
        }
    });
    const ErrorBoxChoice choice = c.changeFolder
                                      ? m_ui.changeFolderBox(openFailure(), {})
                                      : m_ui.fileErrorBox(openFailure(), {}, c.supportLogin);
    EXPECT_EQ(choice, c.choice);
}

// The FileSuspend case needs supportLogin set, since the file box has no cmdSuspend without it and
// the click would fail. The folder box has that button in any case, so its case leaves the flag
// false.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ErrorBoxChoiceTest,
    ::testing::Values(
        ErrorBoxCase{"FileRetry", false, false, "cmdRetry", ErrorBoxChoice::Retry},
        ErrorBoxCase{"FileExit", false, false, "cmdExit", ErrorBoxChoice::ExitProgram},
        ErrorBoxCase{"FileEscape", false, false, nullptr, ErrorBoxChoice::Escape},
        ErrorBoxCase{"FileSuspend", false, true, "cmdSuspend", ErrorBoxChoice::Suspend},
        ErrorBoxCase{"FolderRetry", true, false, "cmdRetry", ErrorBoxChoice::Retry},
        ErrorBoxCase{"FolderExit", true, false, "cmdExit", ErrorBoxChoice::ExitProgram},
        ErrorBoxCase{"FolderEscape", true, false, nullptr, ErrorBoxChoice::Escape},
        ErrorBoxCase{"FolderHiddenSuspend", true, false, "cmdSuspend", ErrorBoxChoice::Suspend}),
    [](const ::testing::TestParamInfo<ErrorBoxCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(QtUiTest, SuspendOnlyForTheSupportLogin) {
    auto user = makeFileErrorBox(openFailure(), {}, false);
    // For an ordinary user the button doesn't exist at all; it is not merely hidden or disabled.
    EXPECT_EQ(user->findChild<QPushButton*>("cmdSuspend"), nullptr);
    auto support = makeFileErrorBox(openFailure(), {}, true);
    auto* suspend = support->findChild<QPushButton*>("cmdSuspend");
    ASSERT_NE(suspend, nullptr);
    EXPECT_EQ(suspend->text().toStdString(), "Suspend?");
}

TEST_F(QtUiTest, ChangeFolderBoxShowsItsTexts) {
    auto box = makeChangeFolderBox(openFailure(), {});
    EXPECT_EQ(box->windowTitle().toStdString(), "");
    EXPECT_EQ(textOf(*box, "lblHeading"),
              "      Error!  Quorvane could not\n       change to following directory:");
    EXPECT_EQ(textOf(*box, "txtDirectory"), "/data/acme/");
    EXPECT_EQ(textOf(*box, "lblSupportNote"),
              "If the problem persists, contact your network adminstrator or Corvelle, Inc.");
    // The folder box shows a directory but has no field for a file, and its Suspend button carries
    // no text.
    EXPECT_EQ(box->findChild<QLineEdit*>("txtFile"), nullptr);
    EXPECT_EQ(box->findChild<QPushButton*>("cmdSuspend")->text().toStdString(), "");
}

TEST_F(QtUiTest, TimedNoticeClosesByItself) {
    QElapsedTimer clock;
    clock.start();
    m_ui.timedNotice(" Printing complete. ", 50ms);
    // The notice blocks until its time is up. The bound is 40 ms for a notice of 50 ms, which
    // allows for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 40);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtUiTest, TimedNoticeClosesAtAKey) {
    QElapsedTimer clock;
    clock.start();
    onModal([](QWidget& notice) { QTest::keyClick(&notice, Qt::Key_Space); });
    // The notice would stay for a minute, so returning in under 30 seconds shows that the key
    // closed it. The wide margin keeps a slow machine from failing the test.
    m_ui.timedNotice("Recreating the index for the ORDERS table...", 60s);
    EXPECT_LT(clock.elapsed(), 30000);
}

// Unlike the boxes, showWait() returns at once and leaves its window open, so the test can look at
// it directly without onModal(). waitWindow() gives null once the window is cleared.
TEST_F(QtUiTest, WaitWindowStaysUntilCleared) {
    m_ui.showWait("Please wait...");
    ASSERT_NE(m_ui.waitWindow(), nullptr);
    EXPECT_TRUE(m_ui.waitWindow()->isVisible());
    EXPECT_EQ(textOf(*m_ui.waitWindow(), "txtWait"), "Please wait...");
    m_ui.showWait("Still working");
    EXPECT_EQ(textOf(*m_ui.waitWindow(), "txtWait"), "Still working");
    m_ui.clearWait();
    EXPECT_EQ(m_ui.waitWindow(), nullptr);
}

TEST_F(QtUiTest, WaitWindowShowsABarOnceItsWorkCountsSteps) {
    m_ui.showWait("Creating the installation...");
    QWidget* wait = m_ui.waitWindow();
    ASSERT_NE(wait, nullptr);
    auto* bar = wait->findChild<QProgressBar*>("barWait");
    ASSERT_NE(bar, nullptr);
    // The bar is part of the window from the start but stays hidden until waitProgress() reports a
    // first step.
    EXPECT_FALSE(bar->isVisible());
    // It tells, it asks nothing: it does not take the focus.
    EXPECT_TRUE(wait->testAttribute(Qt::WA_ShowWithoutActivating));
    m_ui.waitProgress(3, 12);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(bar->maximum(), 12);
    // Another text is shown in the same window, the bar kept.
    m_ui.showWait(" checking Structure of: CUST.DBF");
    // The same pointer shows that the window was reused, not rebuilt; a new one would have lost
    // the bar's state, 3 of 12.
    EXPECT_EQ(m_ui.waitWindow(), wait);
    EXPECT_EQ(textOf(*wait, "txtWait"), "checking Structure of: CUST.DBF");
    EXPECT_EQ(bar->value(), 3);
    m_ui.clearWait();
    EXPECT_EQ(m_ui.waitWindow(), nullptr);
}

// The text colour is the one expected for the background, either white or black.
struct ContrastCase {
    const char* name;
    QColor background;
    QColor text;
};

// The choice can't rest on the strongest channel alone: blue (0, 0, 255) takes white text, while
// yellow (255, 255, 0) and cyan (0, 255, 255) take black, though all three reach 255.
TEST(ContrastTest, TextOnABackgroundTakesTheColourThatReads) {
    const ContrastCase cases[] = {
        {"navy", QColor(0, 0, 128), Qt::white},     {"blue", QColor(0, 0, 255), Qt::white},
        {"black", QColor(0, 0, 0), Qt::white},      {"red", QColor(200, 0, 0), Qt::white},
        {"white", QColor(255, 255, 255), Qt::black}, {"yellow", QColor(255, 255, 0), Qt::black},
        {"grey", QColor(240, 240, 240), Qt::black},  {"cyan", QColor(0, 255, 255), Qt::black},
    };
    for (const ContrastCase& c : cases) {
        QPalette palette;
        // One call sets two palette roles, the window colour and the text colour that goes with
        // it, and both are checked below.
        setBackground(palette, c.background);
        EXPECT_EQ(palette.color(QPalette::Window), c.background) << c.name;
        EXPECT_EQ(palette.color(QPalette::WindowText), c.text) << c.name;
    }
}

TEST_F(QtUiTest, SystemBoxGivesTheClickedButtonAndItsDefault) {
    SystemBox box{"Do want Quorvane to try and fix the table?", "Error", BoxIcon::Stop,
                  BoxButtons::YesNo, BoxAnswer::No};
    auto dialog = makeSystemBox(box);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Error");
    EXPECT_EQ(dialog->icon(), QMessageBox::Critical);
    EXPECT_EQ(dialog->defaultButton(), dialog->button(QMessageBox::No));
    // Enter presses the default button, so this call must give No; the second call clicks Yes to
    // show that a click overrides the default.
    onModal([](QWidget& shown) { QTest::keyClick(&shown, Qt::Key_Return); });
    EXPECT_EQ(m_ui.systemBox(box), BoxAnswer::No);
    onModal([](QWidget& shown) {
        // The buttons are looked up by their standard role instead of an object name, so click()
        // can't be used. The cast relies on the shown dialog being a QMessageBox.
        QTest::mouseClick(static_cast<QMessageBox&>(shown).button(QMessageBox::Yes),
                          Qt::LeftButton);
    });
    EXPECT_EQ(m_ui.systemBox(box), BoxAnswer::Yes);
}

TEST_F(QtUiTest, DatePickerReturnsTheSelectedDay) {
    onModal([](QWidget& picker) {
        // The picker opens on 28 February 2024, so selecting 1 March shows that the answer comes
        // from the calendar and not from the start date.
        picker.findChild<QCalendarWidget*>("calDate")->setSelectedDate(QDate(2024, 3, 1));
        click(picker, "cmdOk");
    });
    EXPECT_EQ(m_ui.chooseDate("Select date", Date(2024, 2, 28)), Date(2024, 3, 1));
    // Cancel gives no date at all, not the start date.
    onModal([](QWidget& picker) { click(picker, "cmdCancel"); });
    EXPECT_EQ(m_ui.chooseDate("Select date", Date(2024, 2, 28)), std::nullopt);
}

// Each filter becomes its name with the pattern in brackets, and two semicolons separate them, the
// form that Qt's file dialogs expect.
TEST_F(QtUiTest, FileDialogFilterJoinsTheFilters) {
    EXPECT_EQ(fileDialogFilter({{"Text files", "*.txt"}, {"All files", "*"}}).toStdString(),
              "Text files (*.txt);;All files (*)");
}

TEST_F(QtUiTest, CancellableProgressReportsTheCancel) {
    auto progress = m_ui.progress("Posting batch", 10, true);
    EXPECT_TRUE(progress->update(3, "Order 3"));
    // progress() doesn't block, so its dialog can be fetched here without onModal().
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // This has the effect of the user pressing Cancel. The dialog can't stop the work by itself:
    // the caller learns of it when the next update() returns false, and cancelled() then stays
    // available to ask.
    static_cast<QProgressDialog*>(dialog)->cancel();
    EXPECT_FALSE(progress->update(4));
    EXPECT_TRUE(progress->cancelled());
}

TEST_F(QtUiTest, GrabsABoxToAPicture) {
    quorvane::testing::TempDir dir;
    auto box = makeFileErrorBox(openFailure(), {}, true);
    box->show();
    // Handles the pending show and layout events, so that the box is drawn at its real size when
    // it is grabbed.
    QApplication::processEvents();
    const fs::path file = dir.path() / "fileerr.png";
    ASSERT_TRUE(box->grab().save(QString::fromStdString(file.string())));
    // The file must exist before its size is asked for, as file_size() throws for a missing file.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 0u);
    const QImage image(QString::fromStdString(file.string()));
    // Reading the picture back proves that it can be decoded; an image that failed to load has a
    // width and height of 0. The bound of 100 pixels is only a rough check, as the real size
    // depends on fonts and style.
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
}

}  // namespace
}  // namespace quorvane::platform

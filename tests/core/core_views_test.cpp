/*
 * Drives the core's Qt forms, menu bars and dialogs with simulated keys and clicks. A test puts a
 * hook in m_screens.onShown and then calls the core function that shows the form; the hook runs
 * while the form is on the screen, copies what it sees into locals and closes the form so that the
 * call can return. Most expectations then compare those locals and the session's state afterwards.
 * A hook that leaves its form open would leave the test waiting, so each one ends by pressing a
 * button or menu item that closes it.
 */
#include "core/ui/core_views.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "core/file_dialogs.h"
#include "app/schema_catalog.h"
#include "core/ui/menu_bars.h"
#include "maintenance/new_data_set.h"
#include "platform/store/store.h"
#include "platform/ui/qt/qt_ui.h"
#include "support/bare_session.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::FormView;

/// A session with the core's views registered over an empty store, its forms shown by
/// Qt.
class CoreViewsTest : public QtTestApplication, public ::testing::Test {
protected:
    CoreViewsTest() {
        // Registered in the constructor, so the views are known before a test shows its first
        // form.
        core::registerCoreViews(m_screens);
        m_session->dataSet.originaldir = m_bare.context().store().config().home.string();
    }

    /// Runs `show`; `act` drives the form `formName` once it is on the screen.
    void onForm(std::string_view formName, std::function<void(FormView&)> act) {
        // The hook is called after onForm has returned, so it keeps its own copy of the name and
        // not the string_view. Forms with another name are ignored, which matters when one form
        // opens a second. There is one onShown slot: a second call of onForm replaces the first
        // hook.
        m_screens.onShown = [formName = std::string(formName),
                             act = std::move(act)](FormView& view) {
            if (view.model().formName() == formName) {
                act(view);
            }
        };
    }

    /// Pad titles followed by their items, as "pad:" and the item texts.
    static std::vector<std::string> barLayout(const QMenuBar& bar) {
        // Flattens a bar so that one vector comparison checks captions, order and shortcuts
        // together. A File pad with an Exit item gives "&File:", "E&xit"; a separator gives "-",
        // and an item with a shortcut gives text such as "&Undo [Ctrl+Z]". The ampersands stay in,
        // so access keys are compared too. Each pad has to own a menu, since pad->menu() is used
        // unchecked.
        std::vector<std::string> layout;
        for (QAction* pad : bar.actions()) {
            layout.push_back(pad->text().toStdString() + ":");
            for (QAction* item : pad->menu()->actions()) {
                std::string text = item->isSeparator() ? "-" : item->text().toStdString();
                if (!item->shortcut().isEmpty()) {
                    text += " [" + item->shortcut().toString().toStdString() + "]";
                }
                layout.push_back(text);
            }
        }
        return layout;
    }

    // The order of these members matters: m_bare is built from m_ui and m_screens, and m_session
    // points into m_bare. They are built from top to bottom and destroyed in reverse.
    platform::QtUi m_ui;
    platform::QtScreens m_screens;
    BareSession m_bare{m_ui, m_screens};
    core::Session* m_session = &m_bare.session();
};

// --- the notes form -----------------------------------------------------------------------

TEST_F(CoreViewsTest, NotesFormShowsTheMessageAndForgetsTyping) {
    m_session->startup.cfgosmessage = "Closed on Monday";
    std::string title;
    std::string heading;
    std::string shown;
    std::string typed;
    // Starts at the opposite of the expected value, so the test also fails when the hook did not
    // run.
    bool closeBox = true;
    bool stayedOnEscape = false;
    std::vector<std::string> bar;
    onForm(core::NotesForm::kFormName, [&](FormView& view) {
        title = view.windowTitle().toStdString();
        closeBox = view.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        heading = view.findChild<QLabel*>("lblHeading")->text().toStdString();
        bar = barLayout(*view.findChild<QMenuBar*>("menuBar"));
        auto* text = view.findChild<QPlainTextEdit*>("txtNotes");
        shown = text->toPlainText().toStdString();
        // Moves the cursor behind the message, so the typed words are appended and not put in
        // front.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " and Tuesday");
        // Read from the model and not from the widget: this shows that typing reaches the form's
        // model, while the check on cfgosmessage at the end shows that it goes no further.
        typed = static_cast<core::NotesForm&>(view.model()).text();
        // Escape closes a plain QDialog; this form has to stay open, and visibility is read right
        // after the key.
        QTest::keyClick(&view, Qt::Key_Escape);
        stayedOnEscape = view.isVisible();
        // The access key acts in the active window.
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        // Sends the key to the focused widget as a real key press would go, or to the form itself
        // if nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &view, Qt::Key_C, Qt::AltModifier);
        // An access key presses its button after the button's short press animation.
        if (!QTest::qWaitFor([&] { return !view.isVisible(); }, 2000)) {
            ADD_FAILURE() << "Alt+C left the form open";
            // Closes the form by mouse after the failure is recorded, so that osnotes returns and
            // the test ends with a failure instead of hanging.
            QTest::mouseClick(view.findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
        }
    });
    core::osnotes(*m_session);
    EXPECT_EQ(title, "Comments");
    EXPECT_FALSE(closeBox);
    EXPECT_EQ(heading, "For Your Information");
    EXPECT_EQ(shown, "Closed on Monday");
    EXPECT_EQ(typed, "Closed on Monday and Tuesday");
    EXPECT_TRUE(stayedOnEscape);
    // The message in the session is the one set at the start: "and Tuesday" was lost with the
    // form.
    EXPECT_EQ(m_session->startup.cfgosmessage, "Closed on Monday");
    EXPECT_EQ(bar, (std::vector<std::string>{"&File:", "E&xit", "&Help:", "&Table of Contents",
                                             "&About"}));
}

TEST_F(CoreViewsTest, NotesFileExitClosesAndAboutIsNotAvailable) {
    m_session->startup.cfgosmessage = "x";
    std::string noticeTitle;
    onForm(core::NotesForm::kFormName, [&](FormView& view) {
        // Queued before About is triggered, because the notice runs its own event loop and
        // trigger() does not return until it is closed. The timer fires inside that loop, finds
        // the visible dialog that is not the notes form and presses its OK button.
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QDialog*>(window);
                if (box != nullptr && box != &view && box->isVisible()) {
                    noticeTitle = box->windowTitle().toStdString();
                    QTest::mouseClick(box->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
                }
            }
        });
        view.findChild<QAction*>("itmAbout")->trigger();
        // The notice must not take the form down with it; the Exit item in the next step is what
        // closes the form.
        EXPECT_TRUE(view.isVisible());
        view.findChild<QAction*>("itmExit")->trigger();
    });
    core::osnotes(*m_session);
    EXPECT_EQ(noticeTitle, "Sorry!");
}

// osmessod shows the same NotesForm as osnotes, but here its text cannot be edited. The
// installation's tables are created first, which the osnotes tests do without.
TEST_F(CoreViewsTest, InfoSpecialOffersIsReadOnly) {
    (void)maintenance::createInstallationTables(
        m_bare.context().store().installation(), 0,
        platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
    bool readOnly = false;
    onForm(core::NotesForm::kFormName, [&](FormView& view) {
        readOnly = view.findChild<QPlainTextEdit*>("txtNotes")->isReadOnly();
        QTest::mouseClick(view.findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
    });
    core::osmessod(*m_session);
    EXPECT_TRUE(readOnly);
}

// --- dispprog -----------------------------------------------------------------------------

TEST_F(CoreViewsTest, DispprogShowsTheProgramAndClosesOnItsButton) {
    // The expected title and caption are empty, so both start as "unset"; an empty start value
    // would pass even if the hook had not run.
    std::string title = "unset";
    std::string label;
    std::string program;
    bool programTakesFocus = true;
    std::string caption = "unset";
    bool closeBox = true;
    bool minimise = false;
    onForm(core::DispprogModel::kFormName, [&](FormView& view) {
        title = view.windowTitle().toStdString();
        closeBox = view.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        minimise = view.windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
        label = view.findChild<QLabel*>("lblRunning")->text().toStdString();
        auto* name = view.findChild<QLineEdit*>("txtProgram");
        program = name->text().toStdString();
        // The program name is for reading only, so the field should take the focus neither by Tab
        // nor by click.
        programTakesFocus = name->focusPolicy() != Qt::NoFocus;
        auto* exit = view.findChild<QPushButton*>("cmdExit");
        caption = exit->text().toStdString();
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    // Shown straight through m_screens and not by a core function, so the test still holds the
    // model afterwards and can ask whether the button closed it.
    core::DispprogModel model("ORDER1");
    m_screens.show(model);
    EXPECT_EQ(title, "");
    EXPECT_EQ(label, "Currently you are running: ");
    EXPECT_EQ(program, "ORDER1");
    EXPECT_FALSE(programTakesFocus);
    EXPECT_EQ(caption, "");
    EXPECT_FALSE(closeBox);
    EXPECT_TRUE(minimise);
    EXPECT_TRUE(model.closed());
}

// --- the shared bars ----------------------------------------------------------------------

struct BarCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    // Puts the bar up with the given action in each of its action slots, which hides from the
    // tests that the bars take different numbers of actions.
    std::function<void(QMenuBar&, const core::MenuAction&)> put;
    // The expected result of barLayout, pads and items in order.
    std::vector<std::string> layout;
};

// Uses WithParamInterface and not TestWithParam, because CoreViewsTest already derives from
// ::testing::Test and a second Test base would be ambiguous.
class SharedBarTest : public CoreViewsTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SharedBarTest, HasThePadsItemsAndShortcuts) {
    QMenuBar bar;
    // A bar put up twice shows one set of pads.
    GetParam().put(bar, {});
    GetParam().put(bar, {});
    EXPECT_EQ(barLayout(bar), GetParam().layout);
}

// Triggers each item that should run a caller's action and compares the number of runs with the
// number of triggers. For genmenu, seven items less Cut, Copy and Paste leave four, so "ran" has
// to be there four times.
TEST_P(SharedBarTest, ItemsRunTheirActions) {
    QMenuBar bar;
    std::vector<std::string> ran;
    GetParam().put(bar, [&] { ran.push_back("ran"); });
    int expected = 0;
    for (QAction* pad : bar.actions()) {
        for (QAction* item : pad->menu()->actions()) {
            const std::string name = item->objectName().toStdString();
            // Separators do nothing, and the editing items work on the focused field instead of
            // calling an action passed in, so counting them would make the totals differ.
            if (item->isSeparator() || name == "itmCut" || name == "itmCopy" ||
                name == "itmPaste" || name == "itmUndo" || name == "itmRedo") {
                continue;
            }
            item->trigger();
            ++expected;
        }
    }
    EXPECT_EQ(ran.size(), static_cast<size_t>(expected));
    // Guards against an empty bar, for which the comparison above would hold as 0 == 0.
    EXPECT_GT(expected, 0);
}

// The number of actions in each call equals the number of items left after separators and editing
// items: four for genmenu and comscrns, three for dsmenu, two for basic_menu. An item added to a
// bar needs its text in the layout here and, if it runs an action, one more in the braces. The
// last lambda turns the case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Bars, SharedBarTest,
    ::testing::Values(BarCase{"genmenu",
                              [](QMenuBar& bar, const core::MenuAction& a) {
                                  core::genmenu(bar, {a, a, a, a});
                              },
                              {"&File:", "E&xit", "Edit:", "Cu&t", "&Copy", "&Paste",
                               "&Help:", "&Table of Contents", "&Info / Special Offers", "&About"}},
                      BarCase{"comscrns",
                              [](QMenuBar& bar, const core::MenuAction& a) {
                                  core::comscrns(bar, {a, a, a, a});
                              },
                              {"&File:", "&Save Changes", "E&xit", "&Edit:", "&Undo [Ctrl+Z]",
                               "&Redo [Ctrl+R]", "-", "Cu&t [Ctrl+X]", "&Copy [Ctrl+C]",
                               "&Paste [Ctrl+V]", "&Help:", "&Table of Contents", "&About"}},
                      BarCase{"dsmenu",
                              [](QMenuBar& bar, const core::MenuAction& a) {
                                  core::dsmenu(bar, {a, a, a});
                              },
                              {"&File:", "E&xit", "&Help:", "&Table of Contents", "&About"}},
                      BarCase{"basic_menu",
                              [](QMenuBar& bar, const core::MenuAction& a) {
                                  core::basic_menu(bar, {a, a});
                              },
                              {"&Help:", "&Table of Contents", "&About"}}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// Runs Cut, Undo and Paste from the bar against a real line edit. The bar gets no actions at all,
// so the effects seen come from the items themselves.
TEST_F(CoreViewsTest, EditItemsActOnTheFocusedField) {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    core::comscrns(*bar, {});
    layout->setMenuBar(bar);
    auto* field = new QLineEdit("spring sale", &window);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    // The items look for the field that has the focus, and a widget has it only in the active
    // window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    field->selectAll();
    auto item = [&](const char* name) { return window.findChild<QAction*>(name); };

    item("itmCut")->trigger();
    EXPECT_EQ(field->text().toStdString(), "");
    item("itmUndo")->trigger();
    EXPECT_EQ(field->text().toStdString(), "spring sale");
    // Moving the cursor also drops any selection. Paste then inserts at the front instead of
    // replacing text, which gives "spring sale" twice with no space between.
    field->setCursorPosition(0);
    item("itmPaste")->trigger();
    EXPECT_EQ(field->text().toStdString(), "spring salespring sale");
}

TEST_F(CoreViewsTest, AltEOpensTheGeneralBarsEditPad) {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    core::genmenu(*bar, {});
    layout->setMenuBar(bar);
    layout->addWidget(new QLineEdit(&window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pad's caption is plain "Edit" with no ampersand, so Qt derives no access key from it;
    // the test checks that Alt+E opens the pad all the same.
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QAction* active = bar->activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text().toStdString(), "Edit");
    // An open menu grabs keyboard and mouse, so it is closed before the window goes and the next
    // test starts.
    if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr) {
        popup->close();
    }
}

// --- the date pickers ---------------------------------------------------------------------

TEST_F(CoreViewsTest, DateRangeStartDateIsPickedWithThePlusKey) {
    // begdate starts empty and daterange on a preset, so the date and the word "Custom" found at
    // the end can only come from what the test does in the forms.
    m_session->setMemvar("begdate", platform::Date());
    m_session->setMemvar("enddate", platform::Date(2024, 3, 5));
    m_session->setMemvar("daterange", "Year To Date");
    std::string rangeTitle;
    std::vector<std::string> captions;
    bool allChecked = false;
    std::string saveTip;
    std::string cancelTip;
    std::string pickerTitle;
    bool pickerCloseBox = true;
    std::string wordsBefore;
    std::string wordsAfter;
    std::string weekdayAfter;
    int daySpinner = 0;
    std::string begdateShown;
    // One hook serves both forms, and it is entered a second time from within itself: the click on
    // cmdStartDate opens the picker, whose own display calls the hook again for DateseltForm.
    m_screens.onShown = [&](FormView& view) {
        if (view.model().formName() == core::DaterngeForm::kFormName) {
            rangeTitle = view.windowTitle().toStdString();
            for (const char* name : {"optAll", "optLast3Months", "optLastYear", "optCustom"}) {
                captions.push_back(view.findChild<QPushButton*>(name)->text().toStdString());
            }
            // All is the button that is down on opening, even though daterange holds "Year To
            // Date".
            allChecked = view.findChild<QPushButton*>("optAll")->isChecked();
            saveTip = view.findChild<QPushButton*>("cmdSave")->statusTip().toStdString();
            cancelTip = view.findChild<QPushButton*>("cmdCancel")->statusTip().toStdString();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdStartDate"), Qt::LeftButton);
            // The click above returns only after the picker has closed, so the field already shows
            // the picked date here.
            begdateShown = view.findChild<QLineEdit*>("txtBegdate")->text().toStdString();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
        } else if (view.model().formName() == core::DateseltForm::kFormName) {
            pickerTitle = view.windowTitle().toStdString();
            pickerCloseBox = view.windowFlags().testFlag(Qt::WindowCloseButtonHint);
            wordsBefore = view.findChild<QLineEdit*>("txtDateWords")->text().toStdString();
            // The plus key steps the whole date by one day, even when pressed in the month
            // spinner: March 5 becomes March 6, the day spinner goes to 6 and the weekday to
            // Wednesday.
            QTest::keyClick(view.findChild<QWidget*>("spnMonth"), '+');
            wordsAfter = view.findChild<QLineEdit*>("txtDateWords")->text().toStdString();
            weekdayAfter = view.findChild<QLineEdit*>("txtWeekday")->text().toStdString();
            daySpinner = view.findChild<QSpinBox*>("spnDay")->value();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        }
    };
    core::daternge(*m_session);
    EXPECT_EQ(rangeTitle, "Date Selection");
    EXPECT_EQ(captions, (std::vector<std::string>{"All", "Last 3 months", "Last Year", "Custom"}));
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(saveTip, "Save changes and close screen.");
    EXPECT_EQ(cancelTip, "Close screen.");
    EXPECT_EQ(pickerTitle, "Select the date");
    EXPECT_FALSE(pickerCloseBox);
    EXPECT_EQ(wordsBefore, "March 5, 2024");
    EXPECT_EQ(wordsAfter, "March 6, 2024");
    EXPECT_EQ(weekdayAfter, "Wednesday");
    EXPECT_EQ(daySpinner, 6);
    EXPECT_EQ(begdateShown, "03/06/2024");
    // Save has written the picked date to the session's variable, and picking a date by hand has
    // turned the preset's name into "Custom".
    EXPECT_EQ(m_session->memvar("begdate")->date(), platform::Date(2024, 3, 6));
    EXPECT_EQ(m_session->memvar("daterange")->text(), "Custom");
    EXPECT_FALSE(m_session->mainLoop.cancelpressed);
}

// The preset is counted from the session's current day and not from the old range: starting from
// January 2024 it would give December 2023, but the result is February 1 to 29, 2024, a leap year.
// The hook presses no Save, so the preset button has to close the form by itself.
TEST_F(CoreViewsTest, DateRangePresetButtonSetsTheRangeAndCloses) {
    m_session->setMemvar("begdate", platform::Date(2024, 1, 1));
    m_session->setMemvar("enddate", platform::Date(2024, 1, 2));
    onForm(core::DaterngeForm::kFormName, [&](FormView& view) {
        QTest::mouseClick(view.findChild<QPushButton*>("optLastMonth"), Qt::LeftButton);
    });
    core::daternge(*m_session);
    EXPECT_EQ(m_session->memvar("begdate")->date(), platform::Date(2024, 2, 1));
    EXPECT_EQ(m_session->memvar("enddate")->date(), platform::Date(2024, 2, 29));
    EXPECT_FALSE(m_session->mainLoop.cancelpressed);
}

// --- the file-name dialogs ----------------------------------------------------------------

/// A session whose work folder exists, as the export dialogs start in it.
class FileDialogViewsTest : public CoreViewsTest {
protected:
    // tempdir is stored without a slash at its end; the dialogs show it with one, which is why the
    // tests add "/" when they compare.
    FileDialogViewsTest() {
        m_session->dataSet.tempdir = (m_bare.folder() / "work").string();
        fs::create_directories(m_session->dataSet.tempdir);
    }

    std::string memvarText(const char* name) const {
        const platform::Value* value = m_session->memvar(name);
        return value != nullptr && value->isText() ? value->text() : std::string("<none>");
    }
};

TEST_F(FileDialogViewsTest, FileYesnoYesWithTheDefaults) {
    std::string questionTitle = "unset";
    std::string question;
    std::string yesCaption;
    std::string noCaption;
    std::string title;
    std::string heading;
    std::string nameCaption;
    std::string directoryCaption;
    std::string name;
    std::string directory;
    bool capitals = false;
    // Starts true because the Select button is expected to be disabled.
    bool selectEnabled = true;
    // FileYesno shows two forms: the question first, and after Yes the one for name and folder.
    // The hook answers whichever has come up and accepts the defaults of the second.
    m_screens.onShown = [&](FormView& view) {
        if (view.model().formName() == core::NamefileForm::kFormName) {
            questionTitle = view.windowTitle().toStdString();
            question = view.findChild<QLabel*>("lblQuestion")->text().toStdString();
            yesCaption = view.findChild<QPushButton*>("cmdYes")->text().toStdString();
            noCaption = view.findChild<QPushButton*>("cmdNo")->text().toStdString();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdYes"), Qt::LeftButton);
        } else if (view.model().formName() == core::NmfilselForm::kFormName) {
            title = view.windowTitle().toStdString();
            heading = view.findChild<QLabel*>("lblHeading")->text().toStdString();
            nameCaption = view.findChild<QLabel*>("lblName")->text().toStdString();
            directoryCaption = view.findChild<QLabel*>("lblDirectory")->text().toStdString();
            auto* directoryField = view.findChild<QLineEdit*>("txtDirlocation");
            name = view.findChild<QLineEdit*>("txtFilename")->text().toStdString();
            directory = directoryField->text().toStdString();
            // The capitals come from the font alone. The field's text keeps its own case, so the
            // directory can be compared with tempdir as it is.
            capitals = directoryField->font().capitalization() == QFont::AllUppercase;
            selectEnabled = view.findChild<QPushButton*>("cmdSelect")->isEnabled();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        }
    };
    // The text passed in is not the question on the form, which asks "Export this report to
    // Excel?".
    const bool yes = core::FileYesno(*m_session, false, "Print the demand report?");
    EXPECT_TRUE(yes);
    EXPECT_EQ(questionTitle, "");
    EXPECT_EQ(question, "Export this report to Excel?");
    EXPECT_EQ(yesCaption, "&Yes");
    EXPECT_EQ(noCaption, "&No");
    EXPECT_EQ(title, "Selcet Filename");
    EXPECT_EQ(heading, "Export data to:");
    EXPECT_EQ(nameCaption, "Name:");
    EXPECT_EQ(directoryCaption, "Directory:");
    EXPECT_EQ(name, "DEMAND");
    EXPECT_EQ(directory, m_session->dataSet.tempdir + "/");
    EXPECT_TRUE(capitals);
    EXPECT_FALSE(selectEnabled);
    EXPECT_EQ(memvarText("filename"), "DEMAND");
    EXPECT_EQ(memvarText("dirlocation"), m_session->dataSet.tempdir + "/");
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(m_session->memvar("replacefile"), nullptr);
    EXPECT_TRUE(m_session->memvar("replacefile")->logical());
    // exportFilePath joins the normalised folder with the name and adds the extension: "DEMAND"
    // becomes DEMAND.XLS in the work folder.
    EXPECT_EQ(
        core::exportFilePath(*m_session),
        (fs::path(m_session->store().normaliseFolder(m_session->dataSet.tempdir)) / "DEMAND.XLS")
            .string());
}

// Types a name that contains a folder, checks that it is refused without being stored, then
// corrects it in the same dialog and goes through with the export.
TEST_F(FileDialogViewsTest, NameWithAFolderIsRefusedAndTheDialogStaysOpen) {
    std::string refusal;
    bool openAfterRefusal = false;
    bool focusBackOnName = false;
    std::string filenameAfterRefusal;
    m_screens.onShown = [&](FormView& view) {
        if (view.model().formName() == core::NamefileForm::kFormName) {
            QTest::mouseClick(view.findChild<QPushButton*>("cmdYes"), Qt::LeftButton);
            return;
        }
        if (view.model().formName() != core::NmfilselForm::kFormName) {
            return;
        }
        // Leaving a field counts only in an active window, so the form is activated before the
        // name gets the focus.
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        auto* name = view.findChild<QLineEdit*>("txtFilename");
        name->setFocus();
        name->selectAll();
        // The string is ..\report once the C++ escape is resolved; the backslash makes it a name
        // with a folder.
        QTest::keyClicks(name, "..\\report");
        // The refusal's box waits in its own loop: answer it from there.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // If no box has come up, the active modal window is the form itself; it must not be
            // searched for the box's widgets, so refusal stays empty and the check at the end
            // fails.
            if (box != nullptr && box != &view) {
                refusal = box->findChild<QLabel*>("txtMessage")->text().toStdString();
                QTest::mouseClick(box->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
            }
        });
        // Tab leaves the field, which sets off the check of the name. The refusal's box is
        // answered by the timer queued above while this call is still running.
        QTest::keyClick(name, Qt::Key_Tab);
        // The name is the form's focus again, whether or not the platform has given the
        // activation back to the form yet.
        focusBackOnName = QTest::qWaitFor([&] { return view.focusWidget() == name; }, 2000);
        openAfterRefusal = view.isVisible();
        // Still the default "DEMAND": the refused text stayed in the field and did not reach the
        // session.
        filenameAfterRefusal = memvarText("filename");
        // Selects the refused text so that the new name replaces it instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, "report");
        QTest::mouseClick(view.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    };
    const bool yes = core::FileYesno(*m_session, false, "Print the demand report?");
    EXPECT_TRUE(yes);
    EXPECT_EQ(refusal, core::kNameWithFolderText);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusBackOnName);
    EXPECT_EQ(filenameAfterRefusal, "DEMAND");
    // Typed as "report" and stored in capitals, so the exported file is REPORT.XLS.
    EXPECT_EQ(memvarText("filename"), "REPORT");
    EXPECT_EQ(
        core::exportFilePath(*m_session),
        (fs::path(m_session->store().normaliseFolder(m_session->dataSet.tempdir)) / "REPORT.XLS")
            .string());
}

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives the main screen, the help and manual viewers and the about box through their Qt widgets
 * with simulated clicks and keys, then checks what the session holds afterwards. Showing a form
 * blocks until that form is left, so each test does its work inside the onShown callback, copies
 * what it needs into locals, and leaves the form as its last step. The expectations on those
 * locals follow once the show call has returned. One fixture runs on a bare session with nothing
 * open, the other on an installation with tables, repeated for each store engine.
 */
#include "shell/ui/main_screen_view.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "config/settings.h"
#include "app/schema_catalog.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/ui/about_manual_views.h"
#include "support/bare_session.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::FormView;
using platform::Value;
using shell::kMainEntries;
using shell::MainScreen;
using shell::MainScreenView;

/// A visible dialog other than the main screen, e.g. a message box shown over it.
QDialog* boxOver(const QWidget& mainScreen) {
    // Modal boxes are top-level widgets of their own, so they turn up in this list and not among
    // the main screen's children. With several visible dialogs the first one listed wins; with
    // none the result is null.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // The main screen may itself be a visible dialog, so it has to be excluded by address.
        if (dialog != nullptr && dialog != &mainScreen && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

/// The Qt pieces of a session: the application, the Qt Ui and the forms' host with the
/// main screen's view.
class QtRig : public QtTestApplication {
protected:
    // The view has to be registered before the first show, because the host finds the widget class
    // for a form through this pairing.
    QtRig() { m_screens.addView<MainScreen, MainScreenView>(); }

    /// Runs mainscrn; `act` drives the view once it is on the screen.
    void runMain(core::Session& session, std::function<void(FormView&)> act) {
        // The callback outlives this statement inside m_screens, so it takes ownership of `act` by
        // move and does not refer to the parameter.
        m_screens.onShown = [act = std::move(act)](FormView& view) {
            // onShown fires for other forms as well; without the name check `act` would run again
            // on a form opened from the main screen and look there for controls it does not have.
            if (view.model().formName() == MainScreen::kFormName) {
                act(view);
            }
        };
        // Comes back once the screen has been left, which is why every `act` ends with an entry or
        // an exit. The result is then read from btnpressed.
        shell::mainscrn(session, session.mainLoop.btnpressed);
    }

    // Returns a reference, so a missing button cannot be reported as null. It throws, because the
    // ASSERT macros work only in functions returning void.
    static QPushButton& button(FormView& view, std::string_view name) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        auto* found = view.findChild<QPushButton*>(QString::fromUtf8(name.data(), name.size()));
        if (found == nullptr) {
            throw std::logic_error("no button " + std::string(name));
        }
        return *found;
    }

    // These are members of the base class so that they exist before a derived fixture builds a
    // session on references to them, and are destroyed after it.
    platform::QtUi m_ui;
    platform::QtScreens m_screens;
    // A fixed time, 5 March 2024 14:07:09, keeps the context built in MainScreenLookTest
    // independent of the day the test runs.
    platform::FixedClock m_clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
};

// --- entries and keys: a session with nothing open ------------------------------------------

class MainScreenViewTest : public QtRig, public ::testing::Test {
protected:
    // Level 9 leaves the entries enabled for the click tests. A test that needs a disabled entry
    // lowers it before showing the screen.
    MainScreenViewTest() { m_session->login.privlevel = 9; }

    BareSession m_bare{m_ui, m_screens};
    // Points into m_bare, so it must stay declared after it.
    core::Session* m_session = &m_bare.session();
};

// The parameter is an index into kMainEntries, so an entry added to that table gets its own test
// without a change here.
class MainScreenEntryClick : public MainScreenViewTest,
                             public ::testing::WithParamInterface<size_t> {};

// Checks two columns of the entry table against the widget: the caption on the button and the name
// that a click leaves in btnpressed for the main loop.
TEST_P(MainScreenEntryClick, LeavesTheEntrysButtonName) {
    const shell::MainEntry& entry = kMainEntries[GetParam()];
    std::string caption;
    runMain(*m_session, [&](FormView& view) {
        QPushButton& pressed = button(view, entry.control);
        // Copied before the click, because the click leaves the screen and the button must not be
        // touched after that.
        caption = pressed.text().toStdString();
        QTest::mouseClick(&pressed, Qt::LeftButton);
    });
    EXPECT_EQ(m_session->mainLoop.btnpressed, entry.button);
    EXPECT_EQ(caption, entry.label);
}

// The range is half open: it runs from 0 to size() - 1, so each index is valid in kMainEntries.
INSTANTIATE_TEST_SUITE_P(Entries, MainScreenEntryClick,
                         ::testing::Range<size_t>(0, kMainEntries.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // The control name becomes the test's suffix. GoogleTest requires
                             // these to be unique and made of letters, digits and underscores,
                             // which therefore binds the control names too.
                             return std::string(kMainEntries[info.param].control);
                         });

TEST_F(MainScreenViewTest, DisabledEntryDoesNotReactToAClick) {
    m_session->login.privlevel = 1;
    // A marker that neither button writes, so a click that got through would show as a changed
    // value.
    m_session->mainLoop.btnpressed = "BEFORE";
    std::string afterDisabledClick;
    runMain(*m_session, [&](FormView& view) {
        QPushButton& customers = button(view, "cmdCustomers");
        EXPECT_FALSE(customers.isEnabled());
        // Qt does not let a disabled button emit clicked, so the screen must still be up and the
        // marker unchanged.
        QTest::mouseClick(&customers, Qt::LeftButton);
        // Has to be read here: the Shipping click below overwrites btnpressed with the value that
        // the last expectation checks.
        afterDisabledClick = m_session->mainLoop.btnpressed;
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&button(view, "cmdShipping"), Qt::LeftButton);
    });
    EXPECT_EQ(afterDisabledClick, "BEFORE");
    EXPECT_EQ(m_session->mainLoop.btnpressed, "SHIPPING");
}

// F5 turns the indicator on and Alt+F5 turns it off, so the three samples read false, true, false.
// The session's debugmode flag must end up off as well.
TEST_F(MainScreenViewTest, F5ShowsAndHidesTheIndicatorAndEscapeDoesNotLeave) {
    std::vector<bool> shown;
    runMain(*m_session, [&](FormView& view) {
        auto* indicator = view.findChild<QLineEdit*>("txtDebugMode");
        ASSERT_NE(indicator, nullptr);
        QPushButton& customers = button(view, "cmdCustomers");
        shown.push_back(indicator->isVisible());
        // The key goes to a child button and not to the view, so the test also covers keys pressed
        // while a control has the focus.
        QTest::keyClick(&customers, Qt::Key_F5);
        shown.push_back(indicator->isVisible());
        EXPECT_EQ(indicator->text().toStdString(), "Debug Mode");
        QTest::keyClick(&customers, Qt::Key_F5, Qt::AltModifier);
        shown.push_back(indicator->isVisible());
        // Escape would close an ordinary QDialog; here the view has to stay visible until cmdExit
        // is clicked.
        QTest::keyClick(&customers, Qt::Key_Escape);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&button(view, "cmdExit"), Qt::LeftButton);
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(m_session->login.debugmode);
    EXPECT_EQ(m_session->mainLoop.btnpressed, "EXIT");
}

TEST_F(MainScreenViewTest, TextsOnTheDataSetColourReadAndTheMenuBarKeepsItsLook) {
    QColor background;
    std::vector<std::pair<std::string, QColor>> texts;
    // QColor and QPalette are values, so these copies stay usable after the view has gone.
    QPalette bar;
    runMain(*m_session, [&](FormView& view) {
        background = view.palette().color(QPalette::Window);
        for (const char* name : {"lblBrand", "lblTagline"}) {
            auto* label = view.findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            // Asks the label for its own foreground role, so the colour is the one it draws text
            // with even if that role is not the default one.
            texts.emplace_back(name, label->palette().color(label->foregroundRole()));
        }
        bar = view.findChild<QMenuBar*>("menuBar")->palette();
        QTest::mouseClick(&button(view, "cmdExit"), Qt::LeftButton);
    });
    // The data set's colour is a dark one here.
    EXPECT_LT(background.lightness(), 128);
    // White is expected because the background's lightness was just checked to be in the dark half
    // of 0 to 255.
    for (const auto& [name, colour] : texts) {
        EXPECT_EQ(colour, QColor(Qt::white)) << name;
    }
    // Child widgets inherit their parent's palette in Qt, so the bar would take on the form's dark
    // colour unless the view keeps it apart. Matching the application palette shows that it does.
    EXPECT_EQ(bar.color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(bar.color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
}

TEST_F(MainScreenViewTest, HelpFileNoticeIsAnsweredAndTheScreenStays) {
    std::string title;
    std::string text;
    runMain(*m_session, [&](FormView& view) {
        // Queued before the action is triggered, because trigger() does not return until the box
        // is answered. The timer then fires inside the box's own event loop, where it can read the
        // box and press OK.
        QTimer::singleShot(0, [&] {
            QDialog* box = boxOver(view);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle().toStdString();
            // The message may sit in a label or in a line edit; whichever carries the name is
            // read. If neither does, `text` stays empty and the comparison below fails.
            if (auto* label = box->findChild<QLabel*>("txtMessage"); label != nullptr) {
                text = label->text().toStdString();
            } else if (auto* edit = box->findChild<QLineEdit*>("txtMessage"); edit != nullptr) {
                text = edit->text().toStdString();
            }
            QTest::mouseClick(box->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        });
        auto* helpFile = view.findChild<QAction*>("itmHelpFile");
        ASSERT_NE(helpFile, nullptr);
        helpFile->trigger();
        EXPECT_TRUE(view.isVisible());
        // Leaves through the menu, which has to give the same "EXIT" as the cmdExit button.
        view.findChild<QAction*>("itmExit")->trigger();
    });
    EXPECT_EQ(title, "Sorry!");
    EXPECT_EQ(text, platform::kUnavailableText);
    EXPECT_EQ(m_session->mainLoop.btnpressed, "EXIT");
}

TEST_F(MainScreenViewTest, HelpFileShowsTheWelcomePageWhenThereIsOne) {
    // Set before helpFolder is asked, since that call takes its answer from the session. The page
    // is then written where the screen will look.
    m_session->dataSet.originaldir = m_bare.context().store().config().home.string();
    const std::filesystem::path folder = shell::helpFolder(*m_session);
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the page is completely on
    // disk before the viewer opens it.
    std::ofstream(folder / "welcome.html")
        << "<html><body><h1>Welcome to Quorvane</h1></body></html>";
    m_screens.addView<shell::HelpViewer, shell::HelpViewerView>();
    std::string text;
    // Installed directly, not through runMain, because this test must also handle the viewer. The
    // callback nests: triggering itmHelpFile shows the viewer and calls it again, and trigger()
    // returns after cmdClose.
    m_screens.onShown = [&](FormView& view) {
        if (view.model().formName() == shell::HelpViewer::kFormName) {
            text = view.findChild<QTextBrowser*>("txtHelp")->toPlainText().toStdString();
            QTest::mouseClick(view.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
            // Without this return the viewer would be searched for the main screen's menu actions,
            // and the null results would be dereferenced.
            return;
        }
        view.findChild<QAction*>("itmHelpFile")->trigger();
        view.findChild<QAction*>("itmExit")->trigger();
    };
    shell::mainscrn(*m_session, m_session->mainLoop.btnpressed);
    EXPECT_EQ(text, "Welcome to Quorvane");
    EXPECT_EQ(m_session->mainLoop.btnpressed, "EXIT");
}

TEST_F(MainScreenViewTest, MenuBarHasThePadsAndItems) {
    std::vector<std::string> items;
    runMain(*m_session, [&](FormView& view) {
        auto* bar = view.findChild<QMenuBar*>("menuBar");
        ASSERT_NE(bar, nullptr);
        for (QAction* pad : bar->actions()) {
            // Pads get a trailing colon so that one flat list shows both the order and which items
            // belong to which pad. A separator would appear as an empty string.
            items.push_back(pad->text().toStdString() + ":");
            for (QAction* item : pad->menu()->actions()) {
                items.push_back(item->text().toStdString());
            }
        }
        QTest::mouseClick(&button(view, "cmdExit"), Qt::LeftButton);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"&File:", "E&xit", "&System:", "&Data Set", "&Help:",
                                               "Help File", "&About", "User Manual (PDF)"}));
}

// --- the look over an installation --------------------------------------------------------

class MainScreenLookTest : public QtRig, public InstallationTest {
protected:
    void SetUp() override {
        // The base sets up the store first, as the rows below are written through it.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        addLogin("JOE", "*NONE*", 9);
        appendRow(store().installation(), "datasets",
                  {{"setname", Value("MAIN DATA")},
                   {"directory", Value("DATA\\MAINDATA")},
                   {"active", Value(true)},
                   {"backcolor", Value("8404992")}});  // RGB 0, 64, 128
        setInstallationRow("cfg", {{"litebtns", Value(true)}});
        // The first logins record is given the same directory as the datasets row, which ties the
        // login to MAIN DATA.
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        logins->goTop();
        logins->replace("dataset", Value("DATA\\MAINDATA"));

        // The context owns a second store over the same registry and configuration, so the session
        // reads the rows above back from the installation.
        m_context = std::make_unique<platform::Context>(
            std::make_unique<platform::Store>(m_registry, m_config), m_ui, m_clock);
        m_context->setScreens(&m_screens);
        m_session = std::make_unique<core::Session>(*m_context);
        core::Session& s = *m_session;
        s.dataSet.originaldir = store().config().home.string();
        s.login.lastid = "JOE";
        s.login.privlevel = 9;
        // Switched on before the screen is shown, so the indicator has to be visible from the
        // start without F5.
        s.login.debugmode = true;
        s.dataSet.g_current_dataset = "MAIN DATA";
        // The tables must be open before the switches are selected and before the areas are
        // positioned below.
        for (const char* table : {"cfg", "datasets", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        (void)config::selectClientSwitches(s);
        s.area("cfg")->goTop();
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        // Leaves the logins area on JOE's record, the same id as in lastid. A failed seek is
        // reported here and not later as a wrong look.
        EXPECT_TRUE(s.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact));
    }
    void TearDown() override {
        // The session refers to the context, so it goes first; the installation is taken down
        // last, when the context's store no longer exists.
        m_session.reset();
        m_context.reset();
        InstallationTest::TearDown();
    }

    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

TEST_P(MainScreenLookTest, ShowsTheDataSetTheIndicatorAndOneHighlightedFrame) {
    std::string dataSet;
    // The flags start with the opposite of what is expected, so the test fails if the callback
    // never runs.
    bool dataSetTakesTab = true;
    bool indicatorShown = false;
    QColor background;
    QString reportsFrame;
    QString customersFrame;
    bool saved = false;
    const fs::path artefacts = testing::artefactFolder();
    runMain(*m_session, [&](FormView& view) {
        auto* field = view.findChild<QLineEdit*>("txtDataSet");
        ASSERT_NE(field, nullptr);
        dataSet = field->text().toStdString();
        // False only if the field both refuses the focus and is read-only; either one missing
        // counts as a failure.
        dataSetTakesTab = field->focusPolicy() != Qt::NoFocus || !field->isReadOnly();
        indicatorShown = view.findChild<QLineEdit*>("txtDebugMode")->isVisible();
        background = view.palette().color(QPalette::Window);

        QPushButton& reports = button(view, "cmdReports");
        // The highlight follows the keyboard focus, which needs an active window. Processing the
        // events lets activation and focus take effect before the frames are read.
        view.activateWindow();
        reports.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        reportsFrame = view.findChild<QFrame*>("shpReports")->styleSheet();
        customersFrame = view.findChild<QFrame*>("shpCustomers")->styleSheet();
        saved = view.grab().save(QString::fromStdString((artefacts / "main_screen.png").string()));
        QTest::mouseClick(&button(view, "cmdExit"), Qt::LeftButton);
    });
    EXPECT_EQ(dataSet, "MAIN DATA");
    EXPECT_FALSE(dataSetTakesTab);
    EXPECT_TRUE(indicatorShown);
    // 8404992 = 128 * 65536 + 64 * 256 + 0: the lowest byte is red, the next green and the highest
    // blue.
    EXPECT_EQ(background, QColor(0, 64, 128));
    // name() gives the lower-case hex form, #75799b for the focused entry's frame and #b9bff9 for
    // the other, which is how the colours must be spelled in the style sheets.
    EXPECT_TRUE(reportsFrame.contains(QColor(117, 121, 155).name())) << reportsFrame.toStdString();
    EXPECT_TRUE(customersFrame.contains(QColor(185, 191, 249).name()))
        << customersFrame.toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(artefacts / "main_screen.png"));
}

QUORVANE_INSTANTIATE_ENGINES(MainScreenLookTest);

}  // namespace
}  // namespace quorvane::testing

// --- the about box and the manual viewer ------------------------------------------------------

namespace quorvane::testing {
namespace {

TEST_F(MainScreenViewTest, AboutViewShowsTheClientAndVersionLines) {
    m_screens.addView<shell::AboutBox, shell::AboutView>();
    core::Session& s = *m_session;
    s.startup.dvp_version = "5.75.0005 [04-14-2005]";
    // An empty gcversion and a false betaversion are the case in which the build and beta labels
    // stay hidden.
    s.startup.gcversion.clear();
    s.startup.betaversion = false;
    shell::AboutBox box(s, "Harbour Seeds");
    std::vector<std::string> texts;
    bool buildShown = true;
    bool betaShown = true;
    m_screens.onShown = [&](FormView& view) {
        for (const char* name : {"lblProduct", "lblClient", "lblVersion"}) {
            texts.push_back(view.findChild<QLabel*>(name)->text().toStdString());
        }
        buildShown = view.findChild<QLabel*>("lblBuild")->isVisible();
        betaShown = view.findChild<QLabel*>("lblBeta")->isVisible();
        QTest::mouseClick(&button(view, "cmdOk"), Qt::LeftButton);
    };
    // The form is shown directly, without the main screen, so `box` is still at hand afterwards to
    // ask whether it was closed.
    m_screens.show(box);
    EXPECT_EQ(texts, (std::vector<std::string>{"Quorvane", "Licensed to: Harbour Seeds",
                                               "Version 5.75.0005 [04-14-2005]"}));
    EXPECT_FALSE(buildShown);
    EXPECT_FALSE(betaShown);
    EXPECT_TRUE(box.closed());
}

// The records are added as 2, 1, 10 but must be listed as 1, 2, 10. Section 10 shows that the
// order is numeric, since as text "10" would come before "2".
TEST_P(MainScreenLookTest, ManualViewListsTheSectionsAndEnterShowsTheText) {
    m_screens.addView<shell::ManualViewer, shell::ManualView>();
    m_screens.addView<shell::ManualSection, shell::ManualSectionView>();
    for (const auto& [number, title, text] : std::vector<std::tuple<int, std::string, std::string>>{
             {2, "Orders", "Keying an order."},
             {1, "Getting Started", "Logging in."},
             {10, "Reports", "Printing <b>reports</b>."}}) {
        appendRow(store().installation(), "manual",
                  {{"number", Value(number)},
                   {"title", Value(title)},
                   {shell::kManualTextField, Value(text)}});
    }
    std::vector<std::string> lines;
    std::string heading;
    std::string columns;
    std::string tip;
    bool closeBox = true;
    std::string sectionText;
    m_screens.onShown = [&](FormView& view) {
        // Pressing Return on the list shows the section form and calls this callback again from
        // within keyClick. That form is closed here, and the outer call then goes on to cmdExit.
        if (view.model().formName() == shell::ManualSection::kFormName) {
            sectionText = view.findChild<QTextBrowser*>("txtSection")->toPlainText().toStdString();
            QTest::mouseClick(&button(view, "cmdClose"), Qt::LeftButton);
            return;
        }
        auto* list = view.findChild<QListWidget*>("lstSections");
        for (int i = 0; i < list->count(); ++i) {
            lines.push_back(list->item(i)->text().toStdString());
        }
        heading = view.findChild<QLabel*>("lblHeading")->text().toStdString();
        columns = view.findChild<QLabel*>("lblColumns")->text().toStdString();
        tip = list->toolTip().toStdString();
        closeBox = view.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        // Rows count from zero, so row 2 is the third line, section 10.
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::mouseClick(&button(view, "cmdExit"), Qt::LeftButton);
    };
    shell::manual(*m_session);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"  1. Getting Started", "  2. Orders", " 10. Reports"}));
    EXPECT_EQ(heading, "View / Print Manual");
    EXPECT_EQ(columns, "No:    Table of Contents (Section)");
    EXPECT_EQ(tip, "Double-click on entry to select");
    EXPECT_FALSE(closeBox);
    // The tags come back literally, so the section's text is shown as plain text and not
    // interpreted as HTML.
    EXPECT_EQ(sectionText, "Printing <b>reports</b>.");
    const Value* kept = m_session->memvar(shell::kManualPositionVariable);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->integer(), 3);  // the third record holds section 10
}

}  // namespace
}  // namespace quorvane::testing

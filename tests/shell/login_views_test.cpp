/*
 * Plays the user at the Qt login and password forms with synthetic keys and clicks, then checks
 * what openscrn and pswdae hand back. A test stores a callback in m_steps under a form's name
 * before it calls the code that shows the form; the callback runs while the form is up and must
 * end it, or the call would not return. The fixture builds the installation, attaches the screens
 * to a new session and opens the tables the forms read, in that order. The callbacks and the test
 * body share results through captured locals.
 */
#include "shell/ui/shell_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/text_limits.h"
#include "shell/login_screen.h"
#include "shell/password_forms.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shell {
namespace {

namespace fs = std::filesystem;
using platform::FormView;
using platform::Value;

using testing::child;
using testing::focusField;

// QLineEdit::text() gives the field's content, not what an echo mode paints, so "****" from a
// password field means that the asterisks themselves are its content.
std::string textOf(QWidget& root, const char* name) {
    return child<QLineEdit>(root, name).text().toStdString();
}

class LoginViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The rows are written before the session exists, so the tables opened below already hold
        // them. ABC has an ordinary password; NEW carries the "*NEW*" marker that makes the screen
        // ask for a new one.
        createInstallation({"maindata"}, 0);
        addLogin("ABC", "Pw 1", 5, true);
        addLogin("NEW", "*NEW*", 4);
        setInstallationRow("switches", {{"exp_sd_pro", Value("P")}});
        m_rig = &newSession();
        // The screens are attached and the views registered before a test shows a form, since
        // forms are looked up by name in m_screens.
        m_rig->context->setScreens(&m_screens);
        registerShellViews(m_screens);
        core::OPENTABLE(session(), "cfg");
        core::OPENTABLE(session(), "switches");
        core::OPENTABLE(session(), "logins", {}, {}, "sales_id");
    }

    core::Session& session() { return *m_rig->session; }

    platform::QtScreens m_screens;
    // Declared after m_screens because it is built from it, and members are initialised in
    // declaration order.
    testing::FormSteps m_steps{m_screens};
    testing::SessionRig* m_rig = nullptr;
};

// Covers the plain route: ID, Tab, password, button. The screen hands back the password scrambled
// but in the case typed, "pW 1", although ABC was created with "Pw 1"; comparing the two is not
// the screen's work.
TEST_P(LoginViewsTest, LoginScreenTypedKeyByKey) {
    std::string shownId;
    std::string shownPassword;
    m_steps[LoginScreen::kFormName] = [&](FormView& view) {
        EXPECT_TRUE(view.windowTitle().isEmpty());
        EXPECT_EQ(child<QLabel>(view, "lblVersion").text().toStdString(), "Version 5.75");
        EXPECT_EQ(child<QLabel>(view, "lblEdition").text().toStdString(), "Professional Edition");
        EXPECT_EQ(platform::characterLimit(child<QLineEdit>(view, "txtLoginId")), 3);
        auto& bar = child<QMenuBar>(view, "loginMenu");
        QStringList pads;
        for (QAction* pad : bar.actions()) {
            pads << pad->text();
        }
        EXPECT_EQ(pads.join(",").toStdString(), "&File,&System,&Help");

        focusField(view, "txtLoginId");
        // Four keys go into a field limited to three, so "d" is dropped and "abc" is turned into
        // "ABC".
        QTest::keyClicks(&child<QLineEdit>(view, "txtLoginId"), "abcd");
        QTest::keyClick(&child<QLineEdit>(view, "txtLoginId"), Qt::Key_Tab);
        auto& password = child<QLineEdit>(view, "txtPassword");
        EXPECT_TRUE(password.hasFocus());
        // Five keys less one Backspace leave "pW 1", which is why four asterisks are expected
        // below.
        QTest::keyClicks(&password, "pW 1x");
        QTest::keyClick(&password, Qt::Key_Backspace);
        QTest::keyClicks(&password, "!");  // no password key: shows nothing
        // Copied out while the view is up, because the comparisons run after openscrn has
        // returned.
        shownId = textOf(view, "txtLoginId");
        shownPassword = textOf(view, "txtPassword");

        EXPECT_TRUE(testing::saveScreenshot(view, "login_screen"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdGo"), Qt::LeftButton);
    };
    std::string lastid;
    // Starts with a value so that the check below proves openscrn overwrites it.
    std::string lastpswd = "stale";
    openscrn(session(), lastid, lastpswd);
    EXPECT_EQ(shownId, "ABC");
    EXPECT_EQ(shownPassword, "****");
    EXPECT_EQ(lastid, "ABC");
    EXPECT_EQ(lastpswd, core::Scramble("pW 1"));
    // Closing the screen must leave no key bound in the session.
    EXPECT_EQ(session().keys.boundKeys(), std::vector<std::string>{});
}

/// One key press per character, each with the whole character as its text, as a keyboard
/// or an input method delivers it (an emoji is one press of two UTF-16 units).
void pressCharacters(QLineEdit& field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units, the first a high surrogate.
        // For "ab" plus an emoji, size() is 4 but three presses are sent, with 1, 1 and 2 units.
        const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, units));
        QApplication::sendEvent(&field, &press);
        // The loop's own ++i covers one unit; this skips the second half of a pair.
        i += units - 1;
    }
}

struct IdFieldCase {
    const char* name;
    QString typed;
    QString pasted;      // put in at the cursor afterwards, as a paste or a drop
    std::string lastid;  // the ID the screen hands back
};

TEST_P(LoginViewsTest, TheIdFieldHoldsThreeCharactersOfAnyScript) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The limit counts characters, neither bytes nor UTF-16 units: "äöü" is six bytes and fits.
    // Only the ASCII letters change case here, so "ab" comes back as "AB" while "äöü" stays as
    // typed. Text that would pass the limit is refused whole: "a" plus three pasted characters
    // makes four, so "A" alone remains.
    const std::vector<IdFieldCase> cases = {
        {"three_letters_of_two_bytes", QString::fromUtf8("äöü"), {}, "äöü"},
        {"a_fourth_character_is_refused", QString::fromUtf8("äöüx"), {}, "äöü"},
        {"an_emoji_is_one_character", "ab" + emoji, {}, "AB\xF0\x9F\x98\x80"},
        {"an_emoji_as_fourth_is_refused_whole", "abc" + emoji, {}, "ABC"},
        {"a_paste_that_does_not_fit_is_refused_whole", "a", QString::fromUtf8("öü") + emoji, "A"},
        {"a_paste_that_fits_is_kept", "a", emoji + QString::fromUtf8("ü"),
         "A\xF0\x9F\x98\x80\xC3\xBC"},
    };
    for (const IdFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_steps[LoginScreen::kFormName] = [&c](FormView& view) {
            QLineEdit& id = focusField(view, "txtLoginId");
            pressCharacters(id, c.typed);
            if (!c.pasted.isEmpty()) {
                // insert() changes the text without a key event, so the limit has to hold for text
                // changes as well as for key presses.
                id.insert(c.pasted);
            }
            QTest::mouseClick(&child<QPushButton>(view, "cmdGo"), Qt::LeftButton);
        };
        std::string lastid;
        std::string lastpswd;
        openscrn(session(), lastid, lastpswd);
        EXPECT_EQ(lastid, c.lastid);
    }
}

// Two ways out that hand back a special ID: F9 gives "QX" together with the password typed so far,
// and the exit item gives "--QUIT--".
TEST_P(LoginViewsTest, F9AndFileExit) {
    m_steps[LoginScreen::kFormName] = [](FormView& view) {
        focusField(view, "txtPassword");
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword"), "ab");
        QTest::keyClick(&child<QLineEdit>(view, "txtPassword"), Qt::Key_F9);
    };
    std::string lastid;
    std::string lastpswd;
    openscrn(session(), lastid, lastpswd);
    EXPECT_EQ(lastid, "QX");
    EXPECT_EQ(lastpswd, core::Scramble("ab"));

    // Replaces the F9 step, as the same form is shown a second time.
    m_steps[LoginScreen::kFormName] = [](FormView& view) {
        child<QAction>(view, "itmExit").trigger();
    };
    // A real ID goes in, so the result shows that leaving replaces it.
    lastid = "ABC";
    openscrn(session(), lastid, lastpswd);
    EXPECT_EQ(lastid, "--QUIT--");
}

// Tab off the ID field is enough to bring up the new-password form for a login marked "*NEW*".
// Nothing clicks cmdGo: saving the new password also completes the login, and openscrn returns
// with it.
TEST_P(LoginViewsTest, NewLoginChoosesItsPasswordInTheForm) {
    m_steps[LoginScreen::kFormName] = [](FormView& view) {
        focusField(view, "txtLoginId");
        QTest::keyClicks(&child<QLineEdit>(view, "txtLoginId"), "new");
        QTest::keyClick(&child<QLineEdit>(view, "txtLoginId"), Qt::Key_Tab);
    };
    m_steps[PasswordForm::kNewPasswordForm] = [](FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblTitle").text().toStdString(),
                  "You Must Enter A New Password");
        EXPECT_EQ(textOf(view, "txtLoginId"), "NEW");
        // This form does not offer to put the choice off until the next login; the form in the
        // next test does.
        EXPECT_EQ(view.findChild<QCheckBox*>("chkNextLogin"), nullptr);
        EXPECT_NE(view.findChild<QMenuBar*>("genmenu"), nullptr);
        focusField(view, "txtPassword1");
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword1"), "Fr 9");
        QTest::keyClick(&child<QLineEdit>(view, "txtPassword1"), Qt::Key_Tab);
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword2"), "Fr 9");
        EXPECT_EQ(textOf(view, "txtPassword1"), "****");
        EXPECT_EQ(textOf(view, "txtPassword2"), "****");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    std::string lastid;
    std::string lastpswd;
    openscrn(session(), lastid, lastpswd);
    EXPECT_EQ(lastid, "NEW");
    EXPECT_EQ(lastpswd, core::Scramble("Fr 9"));
    platform::Table& logins = *session().area("logins");
    // The password was typed as "Fr 9" and "FR 9" matches its hash, so letter case does not count
    // in this check, while lastpswd keeps the case typed.
    EXPECT_TRUE(core::passwordMatches("FR 9", logins.get("password_hash").text()));
}

// With the next-login box ticked, the typed "ab" is dropped: the choice carries the scrambled
// "*NEW*" marker and an empty hash, which makes the login choose a password later.
TEST_P(LoginViewsTest, EnterPasswordFormWithNextLogin) {
    m_steps[PasswordForm::kEnterPasswordForm] = [](FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblTitle").text().toStdString(), "Enter Password");
        focusField(view, "txtPassword1");
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword1"), "ab");
        QTest::keyClick(&child<QLineEdit>(view, "txtPassword1"), Qt::Key_Tab);
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword2"), "ab");
        child<QCheckBox>(view, "chkNextLogin").setChecked(true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    const std::optional<PasswordChoice> choice = pswdae(session(), "ABC");
    // A fatal check, since the lines below dereference the optional.
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->password, core::Scramble("*NEW*"));
    EXPECT_EQ(choice->passwordHash, "");
}

// TEST_P bodies run only for parameters supplied by an instantiation, so this line is what makes
// the tests above run.
QUORVANE_INSTANTIATE_ENGINES(LoginViewsTest);

}  // namespace
}  // namespace quorvane::shell

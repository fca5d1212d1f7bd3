/*
 * Shows the login screen and the supervisor check, and turns key presses into password input for
 * the login model. The login screen's password field is read-only: eventFilter() catches its keys,
 * passwordKeyName() and typedCharacter() translate them, pressKey() gives them to the model, and
 * refresh() shows the echo the model returns. The same filter reports entering and leaving the two
 * fields, so the model's idea of the focus follows the window. GO, Cancel and the menu items run
 * through command(). The supervisor check instead uses an ordinary masked field and hands its text
 * over when OK is pressed.
 */
#include "shell/ui/login_screen_view.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::shell {

using platform::addButtonRow;
using platform::button;
using platform::limitCharacters;
using platform::qtText;
using platform::stdText;

namespace {

constexpr const char* kSiteAddress = "https://www.quorvane.com";

/// A focus change that comes from the user moving between fields, not from another window
/// (a message box, the new-password form) taking the focus for a while.
bool movesBetweenFields(const QEvent& event) {
    // The cast needs a focus event, so callers test for FocusIn or FocusOut first.
    const auto reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

/// A key that would type into a field (a printable character, Backspace, Delete); Tab,
/// the arrows and the function keys go on as usual.
bool typesText(const QKeyEvent& key) {
    // Tab and Enter carry control characters as their text, which are not printable. Backspace and
    // Delete have no printable text either, so they are named by key code.
    const QString text = key.text();
    return (!text.isEmpty() && text[0].isPrint()) || key.key() == Qt::Key_Backspace ||
           key.key() == Qt::Key_Delete;
}

}  // namespace

// Function keys, Backspace and Delete are told by key code, the rest by the character typed. The
// F-key codes are consecutive, so F9 is 8 above F1 and gives "F" plus 9. Letters lose their case
// here: "a" and "A" are both named "A", and a caller that needs the case asks typedCharacter() as
// well.
std::string passwordKeyName(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    if (key == Qt::Key_Backspace) {
        return "BACKSPACE";
    }
    if (key == Qt::Key_Delete) {
        return "DEL";
    }
    const char typed = typedCharacter(event);
    if (typed == ' ') {
        return "SPACE";
    }
    // Other characters, such as "!", match none of these tests and end as the empty name.
    if ((typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9')) {
        return std::string(1, typed);
    }
    if (typed >= 'a' && typed <= 'z') {
        return std::string(1, static_cast<char>(typed - 'a' + 'A'));
    }
    return {};
}

char typedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    // Lets through one character from space (0x20) to "~" (0x7e), which fits a char unchanged. An
    // "é" is 0xe9 and gives '\0', as does an arrow key, which has no text. The size is tested
    // first, so text[0] is not read from an empty text.
    if (text.size() != 1 || text[0].unicode() > 0x7e || text[0].unicode() < 0x20) {
        return '\0';
    }
    return static_cast<char>(text[0].unicode());
}

LoginScreenView::LoginScreenView(LoginScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QString());
    // No close box and no buttons to minimise or enlarge; the title bar only when the
    // installation wants titles.
    if (m_screen.showsTitleBar()) {
        platform::useTitleStripWithoutCloseBox(*this);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }

    auto* layout = new QVBoxLayout(this);
    // buildMenu() creates m_menu, so it must run before the layout takes the bar.
    buildMenu();
    layout->setMenuBar(m_menu);

    auto* banner = new QWidget(this);
    banner->setObjectName("imgBackground");
    banner->setAutoFillBackground(true);
    banner->setStyleSheet(
        "#imgBackground { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
        "stop:0 #1d3557, stop:1 #457b9d); } QLabel { color: white; }");
    auto* bannerLayout = new QGridLayout(banner);
    auto* product = new QLabel("Quorvane", banner);
    product->setObjectName("lblProduct");
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    product->setFont(big);
    auto* slogan = new QLabel("Every order, on time, every time.", banner);
    slogan->setObjectName("lblSlogan");
    m_edition = new QLabel(banner);
    m_edition->setObjectName("lblEdition");
    auto* version = new QLabel(qtText(kLoginVersionText), banner);
    version->setObjectName("lblVersion");
    // The %1 stands twice, and one arg() call fills both: the target and the visible text.
    auto* link = new QLabel(
        QString("<a style=\"color: white\" href=\"%1\">%1</a>").arg(kSiteAddress), banner);
    link->setObjectName("lblLink");
    link->setOpenExternalLinks(true);
    bannerLayout->addWidget(product, 0, 0, 1, 2);
    bannerLayout->addWidget(slogan, 1, 0, 1, 2);
    bannerLayout->addWidget(m_edition, 2, 0);
    bannerLayout->addWidget(version, 2, 1, Qt::AlignRight);
    bannerLayout->addWidget(link, 3, 0, 1, 2);
    layout->addWidget(banner);

    auto* fields = new QFormLayout;
    m_id = new QLineEdit(this);
    m_id->setObjectName("txtLoginId");
    limitCharacters(*m_id, static_cast<int>(kLoginIdWidth));
    m_password = new QLineEdit(this);
    m_password->setObjectName("txtPassword");
    // The field only shows the echo the model keeps: typing, pasting and dropping never
    // put text into it.
    m_password->setReadOnly(true);
    m_password->setAcceptDrops(false);
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_password->setMaxLength(static_cast<int>(kPasswordFieldWidth));
    const int width = m_password->fontMetrics().horizontalAdvance(QString(17, 'W'));
    m_password->setMinimumWidth(width);
    m_id->setMaximumWidth(m_id->fontMetrics().horizontalAdvance(QString(6, 'W')));
    auto* loginLabel = new QLabel("&Login:", this);
    loginLabel->setObjectName("lblLogin");
    // The "&" in a label works through its buddy: Alt+L moves the focus to the ID field. That move
    // has a shortcut reason, so movesBetweenFields() counts it and the model hears of it.
    loginLabel->setBuddy(m_id);
    auto* passwordLabel = new QLabel("&Password:", this);
    passwordLabel->setObjectName("lblPassword");
    passwordLabel->setBuddy(m_password);
    fields->addRow(loginLabel, m_id);
    fields->addRow(passwordLabel, m_password);
    layout->addLayout(fields);

    m_go = button(this, "cmdGo", "GO");
    m_go->setStyleSheet(
        "QPushButton { background: #2a9d8f; color: white; font-weight: bold; "
        "padding: 6px 18px; border-radius: 4px; } "
        "QPushButton:pressed { background: #e9c46a; color: #1d3557; }");
    m_cancel = button(this, "cmdCancel", "&Cancel");
    addButtonRow(*layout, {m_go, m_cancel});

    setTabOrder(m_id, m_password);
    setTabOrder(m_password, m_go);
    setTabOrder(m_go, m_cancel);

    m_id->installEventFilter(this);
    m_password->installEventFilter(this);
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_screen.setLastid(stdText(text));
        const QString shown = qtText(m_screen.lastid());
        if (shown != text) {
            // The model may keep something other than what was typed, and the field then shows the
            // model's version. setText() moves the cursor to the end, so its place is saved and
            // put back, cut to the new length: a cursor at 3 goes to 2 if two characters remain.
            // setText() does not fire textEdited, so this does not loop.
            const int cursor = m_id->cursorPosition();
            m_id->setText(shown);
            m_id->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
        }
    });
    connect(m_go, &QPushButton::clicked, this, [this] { command(&LoginScreen::go); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { command(&LoginScreen::cancel); });

    m_id->setText(qtText(m_screen.lastid()));
    m_id->setFocus(Qt::OtherFocusReason);
}

void LoginScreenView::buildMenu() {
    m_menu = new QMenuBar(this);
    m_menu->setObjectName("loginMenu");
    auto item = [this](QMenu* pad, const char* text, const char* name,
                       void (LoginScreen::*action)()) {
        QAction* entry = pad->addAction(qtText(text));
        entry->setObjectName(name);
        // The inner lambda copies action, since item() and its arguments are gone by the time the
        // entry is triggered.
        connect(entry, &QAction::triggered, this, [this, action] { command(action); });
    };
    QMenu* file = m_menu->addMenu("&File");
    file->setObjectName("padFile");
    item(file, "E&xit", "itmExit", &LoginScreen::fileExit);
    QMenu* system = m_menu->addMenu("&System");
    system->setObjectName("padSystem");
    item(system, "&Reset Logins", "itmResetLogins", &LoginScreen::resetLogins);
    QMenu* help = m_menu->addMenu("&Help");
    help->setObjectName("padHelp");
    item(help, "&Table of Contents", "itmTableOfContents", &LoginScreen::helpContents);
    item(help, "&About", "itmAbout", &LoginScreen::helpAbout);
}

// The common path for the buttons, the menu items and Enter in the password field: run one of the
// model's commands, then afterCommand(). A new command needs just a member of LoginScreen with no
// arguments and no result.
void LoginScreenView::command(void (LoginScreen::*action)()) {
    (m_screen.*action)();
    afterCommand();
}

void LoginScreenView::refresh() {
    m_edition->setText(qtText(m_screen.editionName()));
    const QString id = qtText(m_screen.lastid());
    // An unchanged ID is not set again, which would move the cursor. The password needs no such
    // test, as nobody edits its text in place.
    if (m_id->text() != id) {
        m_id->setText(id);
    }
    m_password->setText(qtText(m_screen.pswdfld1()));
}

bool LoginScreenView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_id) {
        // The field a window opens on gets its focus with the activation: that, too, tells
        // the model, or the first keys typed would be lost.
        if (event->type() == QEvent::FocusIn &&
            (movesBetweenFields(*event) || m_screen.focus() != LoginField::Id)) {
            m_screen.enterIdField();
            QTimer::singleShot(0, m_id, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut && movesBetweenFields(*event) &&
                   !m_leavingId) {
            // The new-password form opened from here takes the focus itself; the guard
            // keeps that from leaving the field a second time.
            m_leavingId = true;
            m_screen.leaveIdField();
            m_leavingId = false;
            afterCommand();
        } else if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
                // The tab reason makes this a move between fields, so the ID's FocusOut runs
                // leaveIdField() just as the Tab key would. Returning true uses the key up, so
                // Enter does not go on to a button.
                m_password->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
    if (watched == m_password) {
        if (event->type() == QEvent::FocusIn &&
            (movesBetweenFields(*event) || m_screen.focus() != LoginField::Password)) {
            m_screen.enterPasswordField();
        } else if (event->type() == QEvent::FocusOut && movesBetweenFields(*event)) {
            m_screen.leavePasswordField();
        } else if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
                command(&LoginScreen::go);
                return true;
            }
            // A key reaches the field that has the focus, whatever focus events came before.
            if (m_screen.focus() != LoginField::Password) {
                m_screen.enterPasswordField();
            }
            const std::string name = passwordKeyName(key);
            // Typing "a" calls pressKey("A", 'a'): the name finds the key, the character keeps the
            // case. F9 goes over as "F9" with '\0'. A key without a name never reaches the model.
            // One that is unnamed or refused is swallowed if it would type text, while Tab goes on
            // and moves the focus.
            if (!name.empty() && m_screen.pressKey(name, typedCharacter(key))) {
                afterCommand();
                return true;
            }
            // Keys the capture does not take are no part of the password and show nothing.
            return typesText(key);
        }
    }
    return FormView::eventFilter(watched, event);
}

void LoginScreenView::keyPressEvent(QKeyEvent* event) {
    const std::string name = passwordKeyName(*event);
    // Offers the model function keys pressed outside the password field, or refused there. The
    // length test tells "F1" from the letter "F", whose name is a single character.
    if (name.size() > 1 && name[0] == 'F' && m_screen.pressKey(name)) {
        afterCommand();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    FormView::keyPressEvent(event);
}

SupervisorCheckView::SupervisorCheckView(SupervisorCheck& model, QWidget* parent)
    : FormView(model, parent), m_check(model) {
    setWindowTitle("Reset Logins");
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(
        "A supervisor's login ID and password are needed to reset the "
        "login status of all users.",
        this);
    title->setObjectName("lblTitle");
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* fields = new QFormLayout;
    auto* id = new QLineEdit(this);
    id->setObjectName("txtLoginId");
    limitCharacters(*id, static_cast<int>(kLoginIdWidth));
    auto* password = new QLineEdit(this);
    password->setObjectName("txtPassword");
    password->setEchoMode(QLineEdit::Password);
    // Given a text, addRow() makes the label and sets its buddy, so Alt+L and Alt+P work without
    // further code.
    fields->addRow("&Login ID:", id);
    fields->addRow("&Password:", password);
    layout->addLayout(fields);
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdCancel");
    addButtonRow(*layout, {ok, cancel});

    connect(id, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        m_check.setLoginId(stdText(text));
        const QString shown = qtText(m_check.loginId());
        if (shown != text) {
            id->setText(shown);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this, password] {
        m_check.setPassword(stdText(password->text()));
        // The password leaves the field as soon as the model has it, before ok() runs, so if the
        // window stays open the next attempt starts with an empty field.
        password->clear();
        m_check.ok();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_check.cancel();
        afterCommand();
    });
}

}  // namespace quorvane::shell

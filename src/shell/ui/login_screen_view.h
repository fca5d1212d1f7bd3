#pragma once

#include <string>

#include "platform/ui/qt/qt_screens.h"
#include "shell/login_screen.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace quorvane::shell {

/// The name under which the session's key bindings know a key the user pressed in a
/// password field ("A", "7", "SPACE", "BACKSPACE", "DEL", "F9"); "" for any other key.
[[nodiscard]] std::string passwordKeyName(const QKeyEvent& event);
/// The character a key press typed, with its letter case; '\0' when it typed none or more
/// than one plain character.
[[nodiscard]] char typedCharacter(const QKeyEvent& event);

/// The login screen: the ID field, the password field that shows one "*" per key and
/// never takes typing itself, GO and Cancel, and the login screen's menu bar.
class LoginScreenView : public platform::FormView {
public:
    explicit LoginScreenView(LoginScreen& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window manager's close do not end the login screen.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void command(void (LoginScreen::*action)());

    LoginScreen& m_screen;
    QMenuBar* m_menu = nullptr;
    QLabel* m_edition = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_go = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_leavingId = false;
};

/// The supervisor's ID and password a Reset Logins asks for.
class SupervisorCheckView : public platform::FormView {
public:
    explicit SupervisorCheckView(SupervisorCheck& model, QWidget* parent = nullptr);

private:
    SupervisorCheck& m_check;
};

}  // namespace quorvane::shell

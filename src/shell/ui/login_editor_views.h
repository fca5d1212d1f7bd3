#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shell/logins.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTableWidget;

namespace quorvane::shell {

/// The logins list "Add/Edit Login IDs": the column titles, one line per login, Add,
/// Delete, "Show 'Logged In' only", Exit and the list's own menu bar.
class LoginsListView : public platform::FormView {
public:
    explicit LoginsListView(LoginsList& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window manager's close go the way of File > Exit.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void buildMenu();

    LoginsList& m_list;
    QMenuBar* m_menu = nullptr;
    QListWidget* m_lines = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_filling = false;
};

/// The window of the logins in use: one read-only row per login.
class LoggedInListView : public platform::FormView {
public:
    explicit LoggedInListView(LoggedInList& model, QWidget* parent = nullptr);

    void reject() override;

private:
    LoggedInList& m_list;
};

/// The login editor "Add/Edit Logins": ID, name, employee number, log folder, Active?,
/// the buttons to the password, preferences and security settings forms, Save and Cancel,
/// and the general menu bar.
class LoginEditorView : public platform::FormView {
public:
    explicit LoginEditorView(LoginEditor& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window manager's close go through Cancel's question.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoginEditor& m_editor;
    QLineEdit* m_salesId = nullptr;
    QLineEdit* m_salesname = nullptr;
    QLineEdit* m_employeeno = nullptr;
    QLineEdit* m_logdir = nullptr;
    QCheckBox* m_active = nullptr;
    QPushButton* m_security = nullptr;
};

}  // namespace quorvane::shell

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shell/password_forms.h"

class QCheckBox;
class QLineEdit;
class QMenuBar;

namespace quorvane::shell {

/// The two password forms: the login ID read only, two password fields that show one "*"
/// per key and never take typing themselves, the next-login check box (pswdae), Save and
/// Cancel, and the general menu bar.
class PasswordFormView : public platform::FormView {
public:
    explicit PasswordFormView(PasswordForm& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window manager's close go through Cancel's question.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* passwordField(PasswordFormField field) const;

    PasswordForm& m_form;
    QMenuBar* m_menu = nullptr;
    QLineEdit* m_password1 = nullptr;
    QLineEdit* m_password2 = nullptr;
    QCheckBox* m_nextlogin = nullptr;
};

}  // namespace quorvane::shell

#pragma once

#include <array>

#include "platform/ui/qt/qt_screens.h"
#include "shell/user_rights.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace quorvane::shell {

/// The rights form "Logins - Advanced Settings": the rights' check boxes, the privilege
/// level and Exit; every change goes to the model at once.
class SecuritySettingsView : public platform::FormView {
public:
    explicit SecuritySettingsView(SecuritySettings& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window's close box close the form like Exit, keeping the changes.
    void reject() override;

private:
    void takePrivilege();

    SecuritySettings& m_form;
    std::array<QCheckBox*, kRightFields.size()> m_rights{};
    QLineEdit* m_privilege = nullptr;
};

/// The preferences form "Your Preferences:": the read-only Sales ID, the save-case options,
/// five check boxes, Save and Cancel.
class PreferencesView : public platform::FormView {
public:
    explicit PreferencesView(Preferences& model, QWidget* parent = nullptr);

    void refresh() override;
    /// Esc and the window's close box close without saving and without the question.
    void reject() override;

private:
    Preferences& m_form;
    QLineEdit* m_salesId = nullptr;
    QButtonGroup* m_case = nullptr;
    std::array<QCheckBox*, kPreferenceChecks.size()> m_checks{};
};

}  // namespace quorvane::shell

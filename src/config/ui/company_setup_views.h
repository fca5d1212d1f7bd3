#pragma once

#include <functional>

#include "config/company_setup.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvane::config {

/// The Company Setup screen "miscsetg": no caption text, headed "Settings", with the general
/// menu bar; the client code and station number read-only, the default catalog, the
/// force-out box and the buttons of the settings editors and maintenance actions.
class CompanySetupView : public platform::FormView {
public:
    CompanySetupView(CompanySetup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CompanySetup& m_setup;
    QLineEdit* m_versionCode = nullptr;
    QLineEdit* m_icverify = nullptr;
    QComboBox* m_catalog = nullptr;
    QCheckBox* m_forceout = nullptr;
    QPushButton* m_versionButton = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::config

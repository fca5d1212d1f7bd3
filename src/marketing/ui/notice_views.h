#pragma once

#include "marketing/back_order_notices.h"
#include "marketing/email_cleanup.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvane::marketing {

/// "Backorder Notification Processing": the options `optFirst` and `optSubsequent`, the
/// buttons `cmdContinue` and `cmdExit`.
class BackOrderNoticesView : public platform::FormView {
public:
    BackOrderNoticesView(BackOrderNotices& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    BackOrderNotices& m_model;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_subsequent = nullptr;
};

/// "Back Order Look Up": the list `lstNotices` under its heading, the count
/// `txtSelected`, `cmdYesNo`, `cmdAllYes`, `cmdAllNo`, `chkSingleSku`, `cmdItemLookup`,
/// `txtItem`, `optSummary`, `optLetters`, `txtDefaultEta`, `cmdPreview`, `cmdPrint`,
/// `cmdSettings` (Alt+S) and `cmdExit`.
class BackOrderLookUpView : public platform::FormView {
public:
    BackOrderLookUpView(BackOrderLookUp& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void takeEta();

    BackOrderLookUp& m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_single = nullptr;
    QPushButton* m_lookup = nullptr;
    QLineEdit* m_item = nullptr;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_letters = nullptr;
    QLineEdit* m_eta = nullptr;
};

/// "Backorder Notices" settings: `txtForm`, `cmdForm`, `cmdUseDefault`, `chkLabelForm`,
/// `spnInitialDays`, `spnSubsequentDays` and `cmdExit`.
class BoNoticesSettingsView : public platform::FormView {
public:
    BoNoticesSettingsView(BoNoticesSettings& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    BoNoticesSettings& m_model;
    QLineEdit* m_form = nullptr;
    QCheckBox* m_label = nullptr;
    QSpinBox* m_initial = nullptr;
    QSpinBox* m_subsequent = nullptr;
};

/// "Email Maintenance": `cmdClearBadEmail`, `cmdCorrectionReport` and `cmdExit`.
class EmailMaintenanceView : public platform::FormView {
public:
    EmailMaintenanceView(EmailMaintenance& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    EmailMaintenance& m_model;
};

/// Registers the four views.
void registerNoticeViews(platform::QtScreens& screens);

}  // namespace quorvane::marketing

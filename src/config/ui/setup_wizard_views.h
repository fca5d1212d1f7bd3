/*
 * Declares two Qt form views, each constructed over a model that the caller passes by reference.
 * The larger one keeps its model and pointers to the widgets of its seven pages, with one builder
 * method per page and separate methods to refresh the bands and the SKUs. The Qt classes are only
 * forward declared, because pointers need no complete type; code that calls into a widget must
 * include its header.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "config/setup_wizard.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace quorvane::config {

/// The welcome screen: its three texts and Continue; no title while `cfg.notitles` is set.
class SetupWizardIntroView : public platform::FormView {
public:
    SetupWizardIntroView(SetupWizardIntro& model, QWidget* parent = nullptr);
};

/// "Setup Wizard": the seven pages as tabs, Prior, Next, Finish and the run-next-time box.
class SetupWizardView : public platform::FormView {
public:
    SetupWizardView(SetupWizard& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    // In a Qt dialog both Escape and the window's close button end in reject(), so an override
    // here sees both.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* generalPage();
    QWidget* cardPage();
    QWidget* printingPage();
    QWidget* salesTaxPage();
    QWidget* shippingPage();
    QWidget* skuPage();
    QWidget* usersPage();
    void refreshBands();
    void refreshSkus();
    void takePercentages();

    // Held by reference, so the model must outlive the view.
    SetupWizard& m_wizard;
    // Qt emits signals such as QCheckBox::toggled for changes made in code as well as by the user;
    // without a flag a handler cannot tell the two apart.
    bool m_filling = false;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QCheckBox* m_runSetup = nullptr;
    // page 1
    std::map<std::string, QLineEdit*> m_company;
    // page 2
    QCheckBox* m_useccsoft = nullptr;
    QComboBox* m_processor = nullptr;
    QGroupBox* m_icverify = nullptr;
    QGroupBox* m_pcCharge = nullptr;
    QCheckBox* m_addrful = nullptr;
    QCheckBox* m_add3 = nullptr;
    QLineEdit* m_merchant = nullptr;
    QLineEdit* m_pcProcessor = nullptr;
    QCheckBox* m_applyPoa = nullptr;
    QSpinBox* m_holdDays = nullptr;
    QLineEdit* m_requestDir = nullptr;
    QWidget* m_cardControls = nullptr;
    // page 3
    QRadioButton* m_pick = nullptr;
    QRadioButton* m_pack = nullptr;
    QCheckBox* m_barcodes = nullptr;
    QSpinBox* m_batchSize = nullptr;
    // Qt makes radio buttons with the same parent exclusive, so these three and the pick/pack pair
    // need separate parents or button groups.
    QRadioButton* m_plain = nullptr;
    QRadioButton* m_preprinted = nullptr;
    QRadioButton* m_custom = nullptr;
    QLineEdit* m_slip = nullptr;
    QPushButton* m_selectForm = nullptr;
    // page 4
    QRadioButton* m_taxYes = nullptr;
    QRadioButton* m_taxNo = nullptr;
    QWidget* m_taxList = nullptr;
    QListWidget* m_taxLines = nullptr;
    // page 5
    QTableWidget* m_bands = nullptr;
    QLineEdit* m_percent[3] = {nullptr, nullptr, nullptr};
    // page 6
    QTableWidget* m_skus = nullptr;
    // page 7
    QListWidget* m_logins = nullptr;
};

}  // namespace quorvane::config

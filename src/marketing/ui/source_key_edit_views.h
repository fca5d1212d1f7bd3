#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "marketing/ad_categories.h"
#include "marketing/source_key_edit.h"
#include "platform/ui/qt/qt_screens.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::marketing {

/// "Source Keys" ("Add/Edit Source Keys"): the boxes of one source key, the date pickers,
/// the catalog, market type and category boxes, and the save buttons. The market type and
/// category controls are left out when their tables are missing.
class SourceKeyEditView : public platform::FormView {
public:
    SourceKeyEditView(SourceKeyEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void buildBoxes(QGridLayout& grid);
    void connectBoxes();
    /// Runs a command and then puts the focus where the model says.
    void focusCommand(const std::function<void()>& run);

    SourceKeyEdit& m_model;
    QLineEdit* m_key = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_mailDate = nullptr;
    QLineEdit* m_mailQty = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_stop = nullptr;
    QLineEdit* m_catnum = nullptr;
    QLineEdit* m_catTitle = nullptr;
    QComboBox* m_market = nullptr;
    QLineEdit* m_category = nullptr;
    QLineEdit* m_categoryDesc = nullptr;
    QPlainTextEdit* m_promo = nullptr;
    QCheckBox* m_wholesale = nullptr;
    QCheckBox* m_dropship = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_noCode = nullptr;
    QCheckBox* m_noDedupe = nullptr;
    QButtonGroup* m_type = nullptr;
    QRadioButton* m_house = nullptr;
    QRadioButton* m_external = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_commission = nullptr;
    QPushButton* m_shipRates = nullptr;
    QPushButton* m_saveContinue = nullptr;
    QPushButton* m_saveExit = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_leaving = false;
};

/// "Commission Information": the commission contact, rate and professional mark of the
/// source key on the add/edit screen.
class CommissionInformationView : public platform::FormView {
public:
    CommissionInformationView(CommissionInformation& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CommissionInformation& m_model;
    std::vector<std::pair<QLineEdit*, const char*>> m_texts;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_rate = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_pro = nullptr;
};

/// "Ad Categories" (" Add/Edit Ad Categories"): one code and its description with New,
/// Save, Cancel and Exit; no close box.
class AdCategoryEditView : public platform::FormView {
public:
    AdCategoryEditView(AdCategoryEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    AdCategoryEdit& m_model;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_desc = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace quorvane::marketing

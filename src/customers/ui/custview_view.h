/*
 * Declares the page that shows a CustomerView model, with refresh pulling the model's values into
 * the widgets and the widgets' own signals sending edits back.
 */
#pragma once

#include "customers/custview.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::customers {

/// "Customer View": one customer on one page; only the check boxes, the type choice, the
/// notes and the source key take typing, and none of it is saved.
class CustomerViewView : public platform::FormView {
public:
    CustomerViewView(CustomerView& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    // Held by reference and not owned, so the model has to outlive the view.
    CustomerView& m_view;
    // This and the widget pointers below are null until the constructor makes the widgets. Qt's
    // parent ownership deletes them, so they need no delete here.
    QLineEdit* m_custnum = nullptr;
    QLineEdit* m_card = nullptr;
    QLineEdit* m_exp = nullptr;
    QLineEdit* m_orders = nullptr;
    QLineEdit* m_firstname = nullptr;
    QLineEdit* m_lastname = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_addr = nullptr;
    QLineEdit* m_addr2 = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_zipcode = nullptr;
    QLineEdit* m_country = nullptr;
    QLineEdit* m_countryName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QRadioButton* m_prospect = nullptr;
    QRadioButton* m_ordered = nullptr;
    QRadioButton* m_shipTo = nullptr;
    QLineEdit* m_gross = nullptr;
    QLineEdit* m_lastodate = nullptr;
    QLineEdit* m_lastAd = nullptr;
    QLineEdit* m_mop = nullptr;
    QLineEdit* m_custadvert = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_donotmail = nullptr;
    QCheckBox* m_badaddr = nullptr;
    QPushButton* m_clubs = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    // True while refresh sets the widgets; handlers for signals that code can also trigger test it
    // before writing to the model.
    bool m_filling = false;
};

}  // namespace quorvane::customers

#pragma once

#include "customers/customer_details.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::customers {

/// "Customer Details": the default payment and account block, the catalogs sent, the
/// purchase type and the miscellaneous block over the customer screen's edit copy.
class CustomerDetailsView : public platform::FormView {
public:
    CustomerDetailsView(CustomerDetails& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// F1: the help topic of the screen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// A date box left: the model takes its text, or the box shows the copy's date again.
    void dateLeft(QLineEdit* box, const char* field);
    /// The card number and expiry unreadable: drawn in their background colour.
    void hideCardText(QLineEdit* box);

    CustomerDetails& m_details;
    QComboBox* m_mop = nullptr;
    QLineEdit* m_cardnum = nullptr;
    QLineEdit* m_exp = nullptr;
    QLineEdit* m_cvv2 = nullptr;
    QComboBox* m_terms = nullptr;
    QLineEdit* m_balance = nullptr;
    QLineEdit* m_contactDt = nullptr;
    QLineEdit* m_lastRfm = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QTableWidget* m_catalogs = nullptr;
    QComboBox* m_purchaseType = nullptr;
    QLineEdit* m_cpExpires = nullptr;
    QCheckBox* m_noCase = nullptr;
    QLineEdit* m_entdate = nullptr;
    QPushButton* m_viewRecord = nullptr;
    QPushButton* m_continuity = nullptr;
    QPushButton* m_replenishment = nullptr;
    bool m_filling = false;
};

/// The read-only window of the stored customer record and of the RFM scores.
class DetailsGridView : public platform::FormView {
public:
    DetailsGridView(DetailsGrid& model, QWidget* parent = nullptr);

private:
    DetailsGrid& m_grid;
};

}  // namespace quorvane::customers

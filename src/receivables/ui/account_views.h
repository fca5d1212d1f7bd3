#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/account_transactions.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::receivables {

/// "Payment on Account": the customer's rows (debits red, others dark blue), the current
/// balance, "Add Payment", the report's Print and Preview, and Exit.
class AccountGridView : public platform::FormView {
public:
    AccountGridView(AccountGridScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    AccountGridScreen& m_model;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_balance = nullptr;
    QPushButton* m_add = nullptr;
};

/// "Payment On Account": the entry's boxes, "Credit Account", "Debit Account" and Exit; no
/// close box.
class AccountEntryView : public platform::FormView {
public:
    AccountEntryView(AccountEntryScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    AccountEntryScreen& m_model;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_source = nullptr;
    QLineEdit* m_checknum = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QComboBox* m_cardType = nullptr;
    QLineEdit* m_cardnum = nullptr;
    QLineEdit* m_expires = nullptr;
    QLineEdit* m_approval = nullptr;
    QPushButton* m_credit = nullptr;
    QPushButton* m_debit = nullptr;
    bool m_filling = false;
    int m_focusMoves = 0;
};

}  // namespace quorvane::receivables

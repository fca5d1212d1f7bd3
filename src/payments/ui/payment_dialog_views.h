#pragma once

#include <array>

#include "payments/amount_dialogs.h"
#include "payments/card_addresses.h"
#include "payments/card_confirmation.h"
#include "payments/processing_history.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::payments {

/// The card confirmation: no title and no close box; card, amount, the three boxes, "Process
/// Credit Card" and "Cancel".
class CardConfirmationView : public platform::FormView {
public:
    CardConfirmationView(CardConfirmation& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// Escape does nothing: only the two buttons end the dialog.
    void reject() override {}

private:
    CardConfirmation& m_dialog;
    QCheckBox* m_settle = nullptr;
    QCheckBox* m_duplicate = nullptr;
    QCheckBox* m_forceSettlement = nullptr;
};

/// "Credit Card Billing Address": the customer's cards, the current card's billing address,
/// the exit (pick) button, "Save" and "Cancel".
class CardAddressesView : public platform::FormView {
public:
    CardAddressesView(CardAddresses& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CardAddresses& m_picker;
    QTableWidget* m_grid = nullptr;
    QLabel* m_customer = nullptr;
    QLabel* m_card = nullptr;
    std::array<QLineEdit*, kCardAddressFieldCount> m_fields{};
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

/// The account dialog: its captions by the order type, the balance, the amount and the two
/// buttons; the close box is Cancel.
class AccountPaymentView : public platform::FormView {
public:
    AccountPaymentView(AccountPaymentDialog& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    AccountPaymentDialog& m_dialog;
    QLineEdit* m_amount = nullptr;
};

/// The amount dialog: the question, the amount, "Enter", "Use Order Total <F7>" and "Cancel".
class PaymentAmountView : public platform::FormView {
public:
    PaymentAmountView(PaymentAmountEntry& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveField();

    PaymentAmountEntry& m_dialog;
    QLineEdit* m_amount = nullptr;
};

/// "IC Verify Processing Status": the history in a disabled text area and the exit button.
class ProcessingHistoryView : public platform::FormView {
public:
    ProcessingHistoryView(ProcessingHistory& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    ProcessingHistory& m_viewer;
};

/// The overpayment statement: "Refund Report" with preview, print and exit.
class RefundStatementView : public platform::FormView {
public:
    RefundStatementView(RefundStatement& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    RefundStatement& m_statement;
};

/// Registers the views of the payment dialogs.
void registerPaymentDialogViews(platform::QtScreens& screens);

}  // namespace quorvane::payments

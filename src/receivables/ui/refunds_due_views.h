#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/refunds_due_screens.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace quorvane::receivables {

/// The review of refunds due: the list (a click or Enter flips a line), the count line and
/// the buttons.
class ReviewRefundsDueView : public platform::FormView {
public:
    explicit ReviewRefundsDueView(ReviewRefundsDue& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReviewRefundsDue& m_review;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
};

/// The refund data of one payment: the payment number, the three boxes and the buttons.
class OverpaymentRefundsView : public platform::FormView {
public:
    explicit OverpaymentRefundsView(OverpaymentRefunds& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OverpaymentRefunds& m_data;
    QLineEdit* m_paynum = nullptr;
    QLineEdit* m_check = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
};

}  // namespace quorvane::receivables

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/account_reports.h"

class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}

namespace quorvane::receivables {

/// "Payment On Account History": the report frame (dates, Preview, Print, Exit) without the
/// spreadsheet box.
class PaymentOnAccountHistoryView : public platform::FormView {
public:
    PaymentOnAccountHistoryView(PaymentOnAccountHistory& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    reports::frame::ReportFrameWidget* m_frame = nullptr;
};

/// "Open Account Balances": " Sort By: " with its two choices and the three buttons.
class OpenAccountBalancesView : public platform::FormView {
public:
    OpenAccountBalancesView(OpenAccountBalances& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OpenAccountBalances& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_byBalance = nullptr;
    QRadioButton* m_byLastName = nullptr;
};

}  // namespace quorvane::receivables

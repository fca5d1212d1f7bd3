#pragma once

#include "order_dialogs/save_prompts.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quorvane::order_dialogs {

/// The no-payment warning: two texts, "Save and Exit" and "Return to Order"; no title.
class NoPaymentWarningView : public platform::FormView {
public:
    NoPaymentWarningView(NoPaymentWarning& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    NoPaymentWarning& m_warning;
};

/// "Order Hold Info": the hold fields, Save, Cancel and "Clear Hold".
class HoldDialogView : public platform::FormView {
public:
    HoldDialogView(HoldDialog& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    HoldDialog& m_hold;
    QLineEdit* m_ordernum = nullptr;
    QLineEdit* m_holdUntil = nullptr;
    QLineEdit* m_holdCode = nullptr;
    QLineEdit* m_reason = nullptr;
    QCheckBox* m_pending = nullptr;
    QCheckBox* m_packAndHold = nullptr;
    QLineEdit* m_shipOn = nullptr;
};

/// The order totals: the family's list and five sums, read only; no title.
class OrderTotalsView : public platform::FormView {
public:
    OrderTotalsView(OrderTotalsDisplay& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    OrderTotalsDisplay& m_totals;
};

/// Registers the three views.
void registerSavePromptViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs

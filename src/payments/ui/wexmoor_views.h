#pragma once

#include <map>
#include <string>

#include "payments/wexmoor_card_details.h"
#include "payments/wexmoor_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;

namespace quorvane::payments::wexmoor {

/// "Order Payment" (`OrdPay`) of the two-card payment: the order list, both parts, the
/// totals and the buttons, drawn from OrdPay.
class OrdPayView : public platform::FormView {
public:
    OrdPayView(OrdPay& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}
    bool event(QEvent* event) override;

private:
    QLineEdit* box(const char* name, bool readOnly = false);
    QComboBox* list(const char* name, const std::vector<PaymentMethod>& rows, bool withNone);
    void enterAmount(QLineEdit* field, bool primary);
    /// The menu bar `payment`, as the standard payment screen puts it up.
    void putUpMenu();

    OrdPay& m_model;
    std::map<std::string, QWidget*> m_widgets;
    QListWidget* m_orders = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QLabel* m_netStatus = nullptr;
    int m_shown = -1;
};

/// "Primary Credit Card Details".
class PrimaryCardDetailsView : public platform::FormView {
public:
    PrimaryCardDetailsView(PrimaryCardDetails& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    PrimaryCardDetails& m_model;
    QLineEdit* m_processed = nullptr;
    QLineEdit* m_settled = nullptr;
};

/// "Secondary Credit Card Details".
class SecondCardDetailsView : public platform::FormView {
public:
    SecondCardDetailsView(SecondCardDetails& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void takeAll();

    SecondCardDetails& m_model;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_expiry = nullptr;
    QLineEdit* m_processed = nullptr;
    QLineEdit* m_processedCode = nullptr;
    QLineEdit* m_settled = nullptr;
    QLineEdit* m_settledCode = nullptr;
};

/// Registers the two-card payment's views.
void registerWexmoorViews(platform::QtScreens& screens);

}  // namespace quorvane::payments::wexmoor

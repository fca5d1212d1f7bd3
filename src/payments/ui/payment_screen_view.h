#pragma once

#include <string_view>

#include "payments/payment_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QMenuBar;
class QWidget;

namespace quorvane::payments {

/// The payment screen `payment`: the heading "Order Payment", the customer, the method,
/// card, amount and terms fields, the ticks, totals and buttons under the model's object
/// names, drawn from the model after each command. Each activation of its window runs the
/// model's activation and puts up the menu bar `payment` (none for a view-only payment).
/// F5, F10 and F11 go to the model; the close box is Cancel.
class PaymentScreenView : public platform::FormView {
public:
    PaymentScreenView(PaymentScreen& model, QWidget* parent = nullptr);

    void refresh() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void connectFields();
    void putUpMenu();
    QWidget* widget(std::string_view name) const;

    PaymentScreen& m_model;
    QMenuBar* m_menuBar = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::payments

#pragma once

#include "card_batches/selected_orders.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace quorvane::card_batches {

/// The selected-orders screen's view: the heading line, the list in the fixed font
/// (double-click or Enter flips a line), the count and the buttons. No close box.
class SelectedOrdersView : public platform::FormView {
public:
    explicit SelectedOrdersView(SelectedOrders& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    SelectedOrders& m_orders;
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_refunds = nullptr;
};

}  // namespace quorvane::card_batches

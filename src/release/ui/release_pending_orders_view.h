#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/release_pending_orders.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quorvane::release {

/// The release screen's view: the list of pending orders (a click or Enter flips a row), the
/// count line, the selections, the order-number box and the buttons.
class ReleasePendingOrdersView : public platform::FormView {
public:
    explicit ReleasePendingOrdersView(ReleasePendingOrders& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReleasePendingOrders& m_orders;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QLineEdit* m_orderNumber = nullptr;
};

}  // namespace quorvane::release

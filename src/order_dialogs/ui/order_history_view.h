#pragma once

#include "order_dialogs/order_history.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QListWidget;

namespace quorvane::order_dialogs {

/// The order history "order_history": no title text, the list of orders under its column
/// heading, the "Filters" frame and the exit button. Enter or a double click chooses.
class OrderHistoryView : public platform::FormView {
public:
    OrderHistoryView(OrderHistory& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    OrderHistory& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_unprocessed = nullptr;
    QCheckBox* m_archived = nullptr;
    QCheckBox* m_shipped = nullptr;
};

}  // namespace quorvane::order_dialogs

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/order_type_summary.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Order Type Summary By Source Key and Order Date": the lists "Source Keys Available"
/// (`lstAllitems`) and "Source Keys for Report" (`lstUseditem`), "Add Source Key ->"
/// (`cmdAdd`), "<- Remove Source Key" (`cmdRemove`), "<- Remove all" (`cmdRemoveAll`), the
/// match box `txtMatch` with "Match ->" (`cmdMatch`), the frame's dates, export box, Preview,
/// Print and Exit. No close box: Exit asks "Exit?".
class OrderTypeView : public platform::FormView {
public:
    explicit OrderTypeView(OrderTypeScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    OrderTypeScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    QLineEdit* m_match = nullptr;
};

void registerOrderTypeViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/order_details.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Order Details By Date Report": the frame's dates, "Sales ID:" (`txtSalesId`), the
/// "Source Key:" button (`cmdSourceKey`) with its box (`txtAdvert`), the four options
/// `optIncludeOrders1` to `optIncludeOrders4`, the export box, Preview, Print and Exit.
class OrderDetailsView : public platform::FormView {
public:
    explicit OrderDetailsView(OrderDetailsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OrderDetailsScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    QPushButton* m_lookUp = nullptr;
    QLineEdit* m_advert = nullptr;
    QRadioButton* m_options[4] = {};
};

void registerOrderDetailsViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

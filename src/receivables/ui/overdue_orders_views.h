#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/overdue_orders_report.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}

namespace quorvane::receivables {

/// The sales ID and source key row both order reports put in the frame's body: "Sales ID:"
/// `txtSalesId`, the button "Source Key:" `cmdSourceKey` and the key `txtAdvert`.
struct OrderReportKeys {
    QLineEdit* salesId = nullptr;
    QLineEdit* advert = nullptr;
    QPushButton* lookup = nullptr;
};

/// "Accounts Receivable": the frame with the keys, the basis ("Ship  Date" / "Order Date"),
/// the order ("Order by Date" / "Order by Terms"), "Shipped Orders Only?", "Overdue
/// Receivables Only?" and, for client 53, "Tallipay balances only?".
class OverdueOrdersReportView : public platform::FormView {
public:
    OverdueOrdersReportView(OverdueOrdersReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OverdueOrdersReport& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    OrderReportKeys m_keys;
    QRadioButton* m_shipDate = nullptr;
    QRadioButton* m_orderDate = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byTerms = nullptr;
    QCheckBox* m_shippedOnly = nullptr;
    QCheckBox* m_overdueOnly = nullptr;
    QCheckBox* m_tallipay = nullptr;
};

/// "Tallipay Orders": the frame with the keys.
class TallipayOrdersReportView : public platform::FormView {
public:
    TallipayOrdersReportView(TallipayOrdersReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    TallipayOrdersReport& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    OrderReportKeys m_keys;
};

}  // namespace quorvane::receivables

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/back_orders.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Back Order Report": the frame's dates, "Sales ID:" (`txtSalesId`), "Item:" (`cmdItem`)
/// with the item box (`txtItem`), " Sort Report By: " (`optSortCustomer`, `optSortItem`),
/// " Detail / Summary: " (`optDetail`, `optSummary`), the four switches (`chkInclReleased`,
/// `chkInclProcessed`, `chkInclShipped`, `chkInclPending`), the export box and Preview,
/// Print and Exit.
class BackOrdersView : public platform::FormView {
public:
    explicit BackOrdersView(BackOrdersScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    BackOrdersScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    QPushButton* m_lookUp = nullptr;
    QLineEdit* m_item = nullptr;
    QRadioButton* m_byCustomer = nullptr;
    QRadioButton* m_byItem = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QCheckBox* m_released = nullptr;
    QCheckBox* m_processed = nullptr;
    QCheckBox* m_shipped = nullptr;
    QCheckBox* m_pending = nullptr;
};

void registerBackOrdersViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

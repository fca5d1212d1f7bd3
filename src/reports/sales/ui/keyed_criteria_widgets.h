#pragma once

#include <QWidget>

#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/keyed_report_screen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvane::reports::sales {

/// The source-key screens' own criteria on Qt, for a view to put into its frame's body:
/// "Sales ID:" (`txtSalesId`, left out when `salesId` is false), "Only Orders Processed"
/// (`chkProcessedOnly`), "All Source Keys" (`chkAllKeys`) and "Select Source Keys"
/// (`cmdSelectKeys`).
class KeyedCriteriaWidgets : public QWidget {
public:
    KeyedCriteriaWidgets(KeyedReportScreen& model, frame::ReportFrameWidget::Command command,
                         bool salesId, QWidget* parent);
    /// Shows the model's criteria.
    void refresh();

private:
    KeyedReportScreen& m_model;
    QLineEdit* m_salesId = nullptr;
    QCheckBox* m_processed = nullptr;
    QCheckBox* m_allKeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
};

/// The typed criteria of a TypedKeyReportScreen on Qt, for a view to put into its frame's
/// body: "Sales ID:" (`txtSalesId`), then the button "Source Key:" (`cmdSourceKey`) beside
/// the key box (`txtAdvert`). Both boxes take upper case: the model's text is shown back
/// after every key.
class TypedKeyWidgets : public QWidget {
public:
    TypedKeyWidgets(TypedKeyReportScreen& model, frame::ReportFrameWidget::Command command,
                    QWidget* parent);
    /// Shows the model's sales ID and key.
    void refresh();

private:
    TypedKeyReportScreen& m_model;
    QLineEdit* m_salesId = nullptr;
    QLineEdit* m_advert = nullptr;
};

}  // namespace quorvane::reports::sales

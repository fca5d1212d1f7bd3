#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/outtmrp.h"

class QLineEdit;
class QPushButton;

namespace quorvane::reports::sales {

/// "Outbound Telemarketing Report": the frame with "Sales ID:" (`txtSalesId`), the button
/// "Source Key:" (`cmdSourceKey`) and the key field (`txtAdvert`).
class OuttmrpView : public platform::FormView {
public:
    explicit OuttmrpView(OuttmrpScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OuttmrpScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    QLineEdit* m_advert = nullptr;
    QPushButton* m_lookUp = nullptr;
};

void registerOuttmrpView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

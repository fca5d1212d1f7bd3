#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/outtmrp.h"

namespace quorvane::reports::sales {

class TypedKeyWidgets;

/// "Outbound Telemarketing Report": the frame with "Sales ID:" (`txtSalesId`), the button
/// "Source Key:" (`cmdSourceKey`) and the key field (`txtAdvert`).
class OuttmrpView : public platform::FormView {
public:
    explicit OuttmrpView(OuttmrpScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    frame::ReportFrameWidget* m_frame = nullptr;
    TypedKeyWidgets* m_criteria = nullptr;
};

void registerOuttmrpView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

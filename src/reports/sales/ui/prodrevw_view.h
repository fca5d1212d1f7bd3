#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/prodrevw.h"

class QListWidget;

namespace quorvane::reports::sales {

/// "Productivity Review by Sales ID and Date Range": the frame with the associate list
/// (`lstAssociates`), whose highlighted row is the associate reported.
class ProdrevwView : public platform::FormView {
public:
    explicit ProdrevwView(ProdrevwScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ProdrevwScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QListWidget* m_list = nullptr;
};

void registerProdrevwView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/advtrep.h"

namespace quorvane::reports::sales {

class KeyedCriteriaWidgets;

/// "Sales By Source Key Report": the frame with its Graph button and the source-key
/// criteria.
class AdvtrepView : public platform::FormView {
public:
    explicit AdvtrepView(AdvtrepScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    AdvtrepScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    KeyedCriteriaWidgets* m_criteria = nullptr;
};

void registerAdvtrepView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/salbyprs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::sales {

/// "Sales by Sales Person Report": the frame with "Source Key:" (`cmdSourceKey`) and the key
/// field (`txtAdvert`), "Detail" / "Summary" (`optDetail`, `optSummary`), "Averages Report?"
/// (`chkAvgRep`), "Credit Card Sales Only?" (`chkCcSalesOnly`) and the frame's Graph button.
/// No caption and no close box.
class SalbyprsView : public platform::FormView {
public:
    explicit SalbyprsView(SalbyprsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SalbyprsScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_advert = nullptr;
    QPushButton* m_lookUp = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QCheckBox* m_averages = nullptr;
    QCheckBox* m_cardsOnly = nullptr;
};

void registerSalbyprsView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

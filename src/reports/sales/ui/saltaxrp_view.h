#pragma once

#include <vector>

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/saltaxrp.h"

class QCheckBox;
class QRadioButton;

namespace quorvane::reports::sales {

/// The Sales Tax screen: the frame's dates, "Detail" / "Summary", "Include Returns?", the
/// four date bases, "Only include months with Tax?" and the screen's own export box.
class SaltaxrpView : public platform::FormView {
public:
    SaltaxrpView(Saltaxrp& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Saltaxrp& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QCheckBox* m_returns = nullptr;
    std::vector<QRadioButton*> m_bases;
    QCheckBox* m_taxOnly = nullptr;
    QCheckBox* m_export = nullptr;
};

}  // namespace quorvane::reports::sales

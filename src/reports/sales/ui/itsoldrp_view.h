#pragma once

#include <vector>

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/itsoldrp.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::sales {

/// The Quantity Sold by Item screen: the frame's dates, "Sales ID:", the sort, level and
/// order options, "Exclude credits/returns" and the source-key choice.
class ItsoldrpView : public platform::FormView {
public:
    ItsoldrpView(Itsoldrp& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Itsoldrp& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    std::vector<QRadioButton*> m_sorts;
    std::vector<QRadioButton*> m_levels;
    std::vector<QRadioButton*> m_orders;
    QCheckBox* m_exclude = nullptr;
    QCheckBox* m_allskeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
};

}  // namespace quorvane::reports::sales

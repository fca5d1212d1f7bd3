#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/itemrep.h"

class QCheckBox;
class QSpinBox;

namespace quorvane::reports::sales {

class KeyedCriteriaWidgets;

/// "Item Sales By Source Key Report": the frame with the source-key criteria, "Group by First"
/// (`chkGroupByFirst`) and the number of key characters (`txtNumCharacters`); no close box.
class ItemrepView : public platform::FormView {
public:
    explicit ItemrepView(ItemrepScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ItemrepScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    KeyedCriteriaWidgets* m_criteria = nullptr;
    QCheckBox* m_group = nullptr;
    QSpinBox* m_characters = nullptr;
};

void registerItemrepView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

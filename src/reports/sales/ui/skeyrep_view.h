#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/skeyrep.h"

class QCheckBox;
class QPushButton;

namespace quorvane::reports::sales {

class KeyedCriteriaWidgets;

/// "Source Key Analysis Report": the frame without the export box, with "Include Cancelled
/// Orders" (`chkIncludeCancel`) and "Export to Excel" (`cmdExportToExcel`).
class SkeyrepView : public platform::FormView {
public:
    explicit SkeyrepView(SkeyrepScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkeyrepScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    KeyedCriteriaWidgets* m_criteria = nullptr;
    QCheckBox* m_includeCancel = nullptr;
    QPushButton* m_export = nullptr;
};

void registerSkeyrepView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales

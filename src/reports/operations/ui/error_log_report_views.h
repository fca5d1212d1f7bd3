#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/error_log_report.h"

class QCheckBox;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Error Log Report": the frame's dates, the sort options `optSort1` "Sort by Error No." and
/// `optSort2` "Sort by Program and Line No.", the mode options `optSummary` and `optDetail`,
/// `chkFatalOnly` and `chkHideZero`, Preview, Print and Exit. No close box.
class ErrorLogView : public platform::FormView {
public:
    explicit ErrorLogView(ErrorLogScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    ErrorLogScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_sort[2] = {};
    QRadioButton* m_mode[2] = {};
    QCheckBox* m_fatal = nullptr;
    QCheckBox* m_zero = nullptr;
};

void registerErrorLogViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

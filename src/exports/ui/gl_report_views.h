#pragma once

#include <vector>

#include "exports/accounting/gl_report.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}

namespace quorvane::exports {

/// "G/L Report": the frame's range row, the date bases `optDateBasis1`..`4`, the options
/// `optDetail` / `optSummary` (shown disabled on "Summary"), the boxes `chkIncludeNoValue`,
/// `chkIncludeInvAdj`, `chkExportInvAdj`, `chkRunDifferences` and `chkRunSettleShip`, and
/// Preview / Print / Exit.
class GlReportView : public platform::FormView {
public:
    GlReportView(GlReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    GlReport& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    std::vector<QRadioButton*> m_bases;
    QCheckBox* m_noValue = nullptr;
    QCheckBox* m_invAdj = nullptr;
    QCheckBox* m_invAdjExport = nullptr;
    QCheckBox* m_differences = nullptr;
    QCheckBox* m_settleShip = nullptr;
};

}  // namespace quorvane::exports

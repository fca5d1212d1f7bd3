#pragma once

#include <array>

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/reorder_report.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Re-Order Report": the frame's dates "(Order Date)", the option group "Type of Orders to
/// Use for Report" (`optTypeOfOrders1`..`4`) with its note, `chkAllVendors` /
/// `cmdSelectVendors`, `chkExcludeReturns`, `chkOnlyReorderLevel`, `chkExportToAccess`, and
/// Preview, Print and Exit. No "Export Report to Excel?" box.
class ReOrderView : public platform::FormView {
public:
    explicit ReOrderView(ReOrderScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ReOrderScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    std::array<QRadioButton*, 4> m_types{};
    QCheckBox* m_allVendors = nullptr;
    QPushButton* m_selectVendors = nullptr;
    QCheckBox* m_excludeReturns = nullptr;
    QCheckBox* m_onlyReorderLevel = nullptr;
    QCheckBox* m_exportToAccess = nullptr;
};

void registerReOrderViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

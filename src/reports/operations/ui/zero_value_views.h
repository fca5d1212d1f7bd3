#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/zero_value.h"

class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::sales {
class TypedKeyWidgets;
}  // namespace quorvane::reports::sales

namespace quorvane::reports::operations {

/// "Zero Value Report": the general menu bar, the frame's dates, "Sales ID:" (`txtSalesId`),
/// "Source Key:" (`cmdSourceKey`) with the key box (`txtAdvert`), the export box and the
/// frame's Preview, Print and Exit.
class ZeroValueView : public platform::FormView {
public:
    explicit ZeroValueView(ZeroValueScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    frame::ReportFrameWidget* m_frame = nullptr;
    sales::TypedKeyWidgets* m_criteria = nullptr;
};

/// "Zero Value Reason Report": the general menu bar, the heading "Zero Value Summary Report"
/// over "by Reason", the frame's dates, "Summary Only" / "Show Details" (`optSummaryOnly`,
/// `optShowDetails`), the export box, Preview, Print and Exit.
class ZeroValueReasonsView : public platform::FormView {
public:
    explicit ZeroValueReasonsView(ZeroValueReasonsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ZeroValueReasonsScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_details = nullptr;
};

/// The views of the two zero-value screens.
void registerZeroValueViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

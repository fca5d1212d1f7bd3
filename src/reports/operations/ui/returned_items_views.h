#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/returned_items.h"

class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Returned Items Report": the frame's dates, the choice "All Returns" / "Restocked
/// Returns" / "Defective Returns" (`optOutputType1` .. `optOutputType3`), "Sort By SKU" /
/// "Sort By Date" (`optOrderBy1`, `optOrderBy2`), the export box, Preview, Print and Exit.
/// No close box: Exit is the way out.
class ReturnedItemsView : public platform::FormView {
public:
    explicit ReturnedItemsView(ReturnedItemsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    ReturnedItemsScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_choices[3] = {};
    QRadioButton* m_orders[2] = {};
};

void registerReturnedItemsViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

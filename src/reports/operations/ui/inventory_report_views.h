#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/general_inventory.h"
#include "reports/operations/warehouse_backorders.h"

class QCheckBox;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Warehouse Back Orders Report" and "NLA Items Report": the frame's dates, the box
/// "Show Component SKUs?" (`chkShowCompSku`), the export box, Preview, Print and Exit.
class BatchLinesView : public platform::FormView {
public:
    explicit BatchLinesView(BatchLinesScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    BatchLinesScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QCheckBox* m_showCompSku = nullptr;
};

/// "General Inventory Report": the frame's dates, the box "Include Historical Orders?"
/// (`chkIncludeHistorical`), the export box, Preview, Print and Exit.
class GeneralInventoryView : public platform::FormView {
public:
    explicit GeneralInventoryView(GeneralInventoryScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    GeneralInventoryScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QCheckBox* m_includeHistorical = nullptr;
};

/// The views of the Warehouse Back Orders, NLA Items and General Inventory screens.
void registerInventoryReportViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

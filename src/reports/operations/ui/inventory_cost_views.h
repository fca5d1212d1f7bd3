#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/inventory_cost.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Inventory cost analysis": `chkAllSkus` / `cmdSelectSkus`, `chkCurrentInventory`, the
/// inventory date box `txtInvDate` with "Set Date" (`cmdSetDate`), `chkIncludeZeroOnhand`,
/// and the frame's Preview, Print and Exit. No date range list, no export box; the window
/// title is empty.
class InventoryCostView : public platform::FormView {
public:
    explicit InventoryCostView(InventoryCostScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    InventoryCostScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QCheckBox* m_allSkus = nullptr;
    QPushButton* m_selectSkus = nullptr;
    QCheckBox* m_currentInventory = nullptr;
    QLineEdit* m_invdate = nullptr;
    QPushButton* m_setDate = nullptr;
    QCheckBox* m_includeZero = nullptr;
};

void registerInventoryCostViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations

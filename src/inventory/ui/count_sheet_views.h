#pragma once

#include "inventory/count_sheets.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::inventory {

/// The Preview, Print and Exit buttons both screens end with.
struct OutputButtons;

/// "Inventory Count Sheet": the active box, the two sort choices, the location range,
/// "Show Inventory?", Preview, Print and Exit.
class InventoryCountSheetView : public platform::FormView {
public:
    InventoryCountSheetView(InventoryCountSheet& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void connectOutput(const OutputButtons& buttons);

    InventoryCountSheet& m_model;
    QCheckBox* m_active = nullptr;
    QRadioButton* m_bySku = nullptr;
    QRadioButton* m_byLocation = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_showInventory = nullptr;
};

/// "Warehouse Receiving Report": "All Vendors" and "Select Vendors", "PO Number:", Preview,
/// Print and Exit; no close box.
class WarehouseReceivingView : public platform::FormView {
public:
    WarehouseReceivingView(WarehouseReceiving& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void connectOutput(const OutputButtons& buttons);

    WarehouseReceiving& m_model;
    QCheckBox* m_allVendors = nullptr;
    QPushButton* m_selectVendors = nullptr;
    QLineEdit* m_poNumber = nullptr;
};

}  // namespace quorvane::inventory

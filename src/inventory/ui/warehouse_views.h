#pragma once

#include "inventory/warehouses.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace quorvane::inventory {

/// "Warehouse Information": the warehouse names and the location names, each list with
/// its Add, Edit and Delete; the exit button.
class WarehouseInfoView : public platform::FormView {
public:
    WarehouseInfoView(WarehouseInfo& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    WarehouseInfo& m_model;
    QListWidget* m_lists[2] = {nullptr, nullptr};
};

/// The editor of one warehouse or location name: the box, Save and Cancel.
class NameAddEditView : public platform::FormView {
public:
    NameAddEditView(NameAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NameAddEdit& m_model;
    QLineEdit* m_name = nullptr;
};

/// "Inventory Maintenance for: ": the SKU's location rows, Add, Delete and the exit button;
/// a double-click edits a row.
class InventoryListView : public platform::FormView {
public:
    InventoryListView(InventoryList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    InventoryList& m_model;
    QTableWidget* m_rows = nullptr;
};

/// "Inventory for:  ": the location and warehouse drop-downs, the units and the flag.
class InventoryAddEditView : public platform::FormView {
public:
    InventoryAddEditView(InventoryAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    InventoryAddEdit& m_model;
    QComboBox* m_location = nullptr;
    QComboBox* m_building = nullptr;
    QLineEdit* m_onHand = nullptr;
    QCheckBox* m_available = nullptr;
};

/// "Inventory": the item, the SKU, its location rows and the four figures, read-only.
class InventoryScreenView : public platform::FormView {
public:
    InventoryScreenView(InventoryScreen& model, QWidget* parent = nullptr);
};

}  // namespace quorvane::inventory

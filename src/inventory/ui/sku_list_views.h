#pragma once

#include "inventory/sku_list_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::inventory {

/// "Select Filters for SKU Management:": the find fields, the filters, the department list
/// with its buttons, the date range, the three option groups and the program's buttons.
class SkusFiltView : public platform::FormView {
public:
    SkusFiltView(SkusFilt& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkusFilt& m_model;
    QLineEdit* m_skuFilter = nullptr;
    QLineEdit* m_catSkuFilter = nullptr;
    QCheckBox* m_noInventory = nullptr;
    QCheckBox* m_showInactive = nullptr;
    QCheckBox* m_viewAll = nullptr;
    QListWidget* m_departments = nullptr;
    QPushButton* m_addDept = nullptr;
    QPushButton* m_editDept = nullptr;
    QPushButton* m_deleteDept = nullptr;
    QCheckBox* m_useDateRange = nullptr;
    QComboBox* m_dateRange = nullptr;
    QLineEdit* m_begDate = nullptr;
    QLineEdit* m_endDate = nullptr;
    QButtonGroup* m_groups[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_updateLocal = nullptr;
    bool m_refreshing = false;
};

/// "Add/Edit SKUs": the SKU lines under their heading, the catalog and component areas of
/// the highlighted SKU, and the list's buttons.
class SkuListView : public platform::FormView {
public:
    SkuListView(SkuList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkuList& m_model;
    QListWidget* m_skus = nullptr;
    QListWidget* m_catalog = nullptr;
    QListWidget* m_components = nullptr;
    QGroupBox* m_catalogArea = nullptr;
    QPushButton* m_addComponent = nullptr;
    QPushButton* m_delComponent = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::inventory

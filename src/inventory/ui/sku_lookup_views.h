#pragma once

#include "inventory/sku_lookup.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quorvane::inventory {

class SkuLookupGrid;
class SkuListLookupGrid;

/// "ITEM/SKU Lookup": the department, item and description filters, the list (read-only,
/// sorted by a click on a heading), Select, exit, "SKU Notes" and the lookup menu; F3 and
/// F5 through the model's keys, no close box.
class SkuLookupView : public platform::FormView {
public:
    SkuLookupView(SkuLookup& model, QWidget* parent = nullptr);
    ~SkuLookupView() override;
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    SkuLookup& m_model;
    QComboBox* m_department = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_desc1 = nullptr;
    QLineEdit* m_desc2 = nullptr;
    QPushButton* m_orAnd = nullptr;
    QTableView* m_list = nullptr;
    SkuLookupGrid* m_grid = nullptr;
    bool m_filling = false;
};

/// "SKU Item Lookup" / "SKU Lookup": the department, the description box (`skulkup`), the
/// list, Select and cancel, the menu of each; no close box.
class SkuListLookupView : public platform::FormView {
public:
    SkuListLookupView(SkuListLookup& model, QWidget* parent = nullptr);
    ~SkuListLookupView() override;
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {}

private:
    SkuListLookup& m_model;
    QComboBox* m_department = nullptr;
    QLineEdit* m_desc = nullptr;
    QTableView* m_list = nullptr;
    SkuListLookupGrid* m_grid = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::inventory

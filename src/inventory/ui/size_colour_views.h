#pragma once

#include "inventory/size_colour.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace quorvane::inventory {

/// "Size / Color Matrix Setup": the group rows, Add, Edit (or a double-click) and exit.
class SizeColorGroupSetupView : public platform::FormView {
public:
    SizeColorGroupSetupView(SizeColorGroupSetup& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SizeColorGroupSetup& m_model;
    QTableWidget* m_groups = nullptr;
};

/// "Size / Color Matrix Default Settings": the group's fields, its children, "Update All
/// SKU's in this group", "Add Size/Color SKU's", Save and Cancel.
class SizeColorMatrixRootView : public platform::FormView {
public:
    SizeColorMatrixRootView(SizeColorMatrixRoot& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SizeColorMatrixRoot& m_model;
    QLineEdit* m_rootSku = nullptr;
    QLineEdit* m_rootDesc = nullptr;
    QLineEdit* m_unitList = nullptr;
    QLineEdit* m_unitCost = nullptr;
    QLineEdit* m_defaultQty = nullptr;
    QLineEdit* m_itLot = nullptr;
    QLineEdit* m_safetyStock = nullptr;
    QLineEdit* m_vendor = nullptr;
    QCheckBox* m_editPrice = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_taxable = nullptr;
    QCheckBox* m_chargeShipping = nullptr;
    QTableWidget* m_children = nullptr;
};

/// "Size / Colors SKU additions": the size and colour lists, each with Add and Del, edited
/// in place; "Add Sku's " and exit.
class SizeColorSkuAddView : public platform::FormView {
public:
    SizeColorSkuAddView(SizeColorSkuAdd& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void changed(bool sizes, int row, int column);

    SizeColorSkuAdd& m_model;
    QTableWidget* m_lists[2] = {nullptr, nullptr};
    bool m_filling = false;
};

/// "Size / Color Child SKU Add": the combinations, every cell editable, "Add SKU's " and
/// cancel.
class ScChildrenAddReviewView : public platform::FormView {
public:
    ScChildrenAddReviewView(ScChildrenAddReview& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void changed(int row, int column);

    ScChildrenAddReview& m_model;
    QTableWidget* m_rows = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::inventory

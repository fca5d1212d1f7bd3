#pragma once

#include "inventory/catalog_items.h"
#include "inventory/kit_components.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::inventory {

/// "Add/Edit 'Catalog' SKU's": the item number (read-only in EDIT mode), description, the
/// master SKU (read-only), unit price and "Active?", and for client code 64 "Item for
/// Additional Orders:" with "Item #"; picture buttons Save and Cancel. No close box.
class SkuCatAEView : public platform::FormView {
public:
    SkuCatAEView(SkuCatAE& model, QWidget* parent = nullptr);
    void refresh() override;
    /// Escape is the cancel button: it asks before the screen closes.
    void reject() override;

private:
    void focusWhereRefused();

    SkuCatAE& m_model;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_master = nullptr;
    QLineEdit* m_price = nullptr;
    QCheckBox* m_active = nullptr;
    QLineEdit* m_addtl = nullptr;
    bool m_addtlTyped = false;
};

/// "Select Component Sku": the item (ADD only) with "Select Item", the SKU and description
/// found (read-only) and the quantity; picture buttons Save and Exit.
class CompSkuAEView : public platform::FormView {
public:
    CompSkuAEView(CompSkuAE& model, QWidget* parent = nullptr);
    void refresh() override;
    /// Escape and the title bar close the dialog without saving.
    void reject() override;

private:
    CompSkuAE& m_model;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_quantity = nullptr;
    bool m_itemTyped = false;
};

}  // namespace quorvane::inventory

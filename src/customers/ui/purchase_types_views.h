#pragma once

#include "customers/purchase_types.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::customers {

/// "Display Customer Purchase Types": the read-only grid of `temp_cpt`, Add, Delete, Browse
/// (support login in debug mode) and Exit.
class PurchaseTypesDisplayView : public platform::FormView {
public:
    PurchaseTypesDisplayView(CustomerPurchaseTypesDisplay& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CustomerPurchaseTypesDisplay& m_model;
    QTableWidget* m_grid = nullptr;
    bool m_filling = false;
};

/// "Add/Edit Customer Purchase Types".
class PurchaseTypeEditView : public platform::FormView {
public:
    PurchaseTypeEditView(CustomerPurchaseTypeEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void takeFocus();

    CustomerPurchaseTypeEdit& m_model;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_advert = nullptr;
    QCheckBox* m_setAdvert = nullptr;
    QCheckBox* m_default = nullptr;
    QCheckBox* m_wholesale = nullptr;
};

/// Registers the two views and the grid of "Browse".
void registerPurchaseTypeViews(platform::QtScreens& screens);

}  // namespace quorvane::customers

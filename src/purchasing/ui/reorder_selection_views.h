#pragma once

#include "purchasing/reorder_purchase_orders.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QListWidget;

namespace quorvane::purchasing {

/// "Select Items to Reorder": the item list under its headings (a double-click turns a row's
/// Yes/No), "All No", "All Yes", the ship method of the new purchase orders, "Create
/// Purchase Orders" and the exit picture button.
class ReorderSelectionView : public platform::FormView {
public:
    ReorderSelectionView(ReorderSelection& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ReorderSelection& m_model;
    QListWidget* m_list = nullptr;
    QComboBox* m_shipVia = nullptr;
};

/// Registers the view of `reorder_selection`.
void registerReorderSelectionViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing

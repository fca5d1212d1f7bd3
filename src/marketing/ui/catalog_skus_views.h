#pragma once

#include "marketing/catalog_skus.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::marketing {

/// "SKU Catalog Info" (`catusku`): the catalog's title, the "Filter" box, the grid of the
/// catalog's items under its two lines of column labels, the buttons, the " Reports "
/// frame and the close button, which stores the list (as File > Exit and Escape do).
class CatalogSkusView : public platform::FormView {
public:
    CatalogSkusView(CatalogSkuMaintenance& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void cellEdited(int row, int column);
    /// Hands the filter box's text to the model when it changed since it was last handed.
    void leaveFilter();

    CatalogSkuMaintenance& m_model;
    QLabel* m_title = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::marketing

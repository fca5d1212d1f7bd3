#pragma once

#include "inventory/sku_add_update.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QTableWidget;

namespace quorvane::inventory {

/// "SKU Import / Update": the work table's rows in the 17 review columns, editable, the box
/// "Update Existing Skus", All Yes, All No, Fields to Update, Import and Exit.
class SkuAddUpdateView : public platform::FormView {
public:
    SkuAddUpdateView(SkuAddUpdate& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void changed(int row, int column);

    SkuAddUpdate& m_model;
    QTableWidget* m_grid = nullptr;
    QCheckBox* m_update = nullptr;
    bool m_filling = false;
};

/// "Field Selection for Update": "Field Name" and "Update?", a double click or Enter
/// switching the highlighted row, All Yes, All No, the two notes and Exit.
class SkuAddUpdateFieldSelectionView : public platform::FormView {
public:
    SkuAddUpdateFieldSelectionView(SkuAddUpdateFieldSelection& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SkuAddUpdateFieldSelection& m_model;
    QTableWidget* m_grid = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::inventory

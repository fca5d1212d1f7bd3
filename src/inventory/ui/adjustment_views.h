#pragma once

#include <functional>

#include "inventory/adjustment_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::inventory {

/// "Inventory Adjustments": the list of journal lines, the filter area, the sort order and
/// the buttons Add, Delete, Report and Exit.
class InvAdjListView : public platform::FormView {
public:
    InvAdjListView(InvAdjList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    InvAdjList& m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_itemFilter = nullptr;
    QCheckBox* m_unprocessed = nullptr;
    QCheckBox* m_dateRange = nullptr;
    QLineEdit* m_rangeText = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byItem = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

/// "Add/Edit Inventory Adjustments": one journal row's values, the look-up buttons and
/// "Done". The window has no close box.
class InvAdjAeView : public platform::FormView {
public:
    InvAdjAeView(InvAdjAe& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Runs a command of a box's leaving once (a message box it opens takes the focus
    /// away again), then puts the cursor where the model says.
    void leave(const std::function<void()>& run);

    InvAdjAe& m_model;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_entdate = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_desc = nullptr;
    QRadioButton* m_types[7] = {};
    QLineEdit* m_effectdate = nullptr;
    QLineEdit* m_qty = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QLineEdit* m_cost = nullptr;
    QLineEdit* m_onhand = nullptr;
    QCheckBox* m_releaseBo = nullptr;
    QCheckBox* m_clearIgnore = nullptr;
    QPushButton* m_itemButton = nullptr;
    QPushButton* m_skuButton = nullptr;
    bool m_leaving = false;
    bool m_shown = false;
};

}  // namespace quorvane::inventory

#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QWidget>

#include "order_entry/order_line_entry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::order_entry {

/// The order lines of the order screen as one widget: the line fields (item, "...",
/// description, quantity, price, discount with its type, gift wrap, back-order box, item
/// total, taxable), the "Add" and "Delete" buttons, the back-order labels and the line grid
/// `grdItemlist`. Every key that leaves a field goes to the line entry model in the order
/// typed; the cursor then stands where the model put it. The Big Screen reuses the model.
class OrderLinesView : public QWidget {
public:
    explicit OrderLinesView(OrderLineEntry& model, QWidget* parent = nullptr);

    /// Copies the model's current line, flags and grid into the widgets.
    void refresh();
    /// Puts the keyboard focus on the field the model holds the cursor in.
    void placeFocus();
    /// Called after every change the widget made to the lines (the screen refreshes its
    /// totals then).
    void setOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    QLineEdit* fieldWidget(LineField field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Runs a model command, then refreshes and places the focus.
    void run(const std::function<void()>& command);
    /// The field a widget edits, or nullopt.
    std::optional<LineField> fieldOf(const QObject* widget) const;
    /// The current field is left by `key` (Enter/Tab); true when the key was taken.
    void leave(LineField field, int key);
    void fillGrid();
    bool functionKey(int key);

    OrderLineEntry& m_model;
    std::function<void()> m_changed;
    QLineEdit* m_item = nullptr;
    QPushButton* m_lookup = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_discountType = nullptr;
    QLineEdit* m_giftwrap = nullptr;
    QCheckBox* m_backOrder = nullptr;
    QLineEdit* m_total = nullptr;
    QCheckBox* m_taxable = nullptr;
    QLabel* m_boLabel = nullptr;
    QLabel* m_scHoldLabel = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_deleteGroup = nullptr;
    QPushButton* m_typo = nullptr;
    QPushButton* m_customerRequest = nullptr;
    QTableWidget* m_grid = nullptr;
    std::map<LineField, QLineEdit*> m_fields;
    bool m_placing = false;
};

}  // namespace quorvane::order_entry

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QWidget>

#include "order_entry/order_line_entry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::order_entry {

/// What a screen that embeds the lines widget changes in it. Every hook left empty and
/// every flag left false keeps the order screen's own behaviour.
struct LinesViewOptions {
    /// A function key (Qt::Key_F1 ...) typed in the lines: true when the hook took it. Empty:
    /// the order screen's F6, F7, F8 and F12.
    std::function<bool(int key)> functionKey;
    /// The grid rows to show. Empty: the model's.
    std::function<std::vector<LineGridRow>()> rows;
    /// Whether a line field is open for entry. Empty: the item field follows the model,
    /// the others stay open.
    std::function<bool(LineField)> fieldOpen;
    /// Whether the look-up button, "Add", the removal buttons and the grid are open. Empty:
    /// as the model decides (the removal buttons also need the model's leave).
    std::function<bool()> lookupOpen;
    std::function<bool()> addOpen;
    std::function<bool()> removalOpen;
    std::function<bool()> listOpen;
    /// Green lines on black, inactive lines grey, the current line on blue.
    bool darkList = false;
    /// "Typo" and "Customer Request" on the Refund(s) tab too (else one "Delete").
    bool bothRemovalButtons = false;
    /// A right click in the grid opens the current line's item notes.
    bool gridNotes = true;
};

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
    /// Replaces the embedding screen's options and redisplays.
    void setOptions(LinesViewOptions options);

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
    /// The options' opening and closing of the fields and buttons.
    void applyOpenings();

    OrderLineEntry& m_model;
    std::function<void()> m_changed;
    LinesViewOptions m_options;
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

/*
 * Draws four size and colour screens with Qt and carries the user's input back to the model behind
 * each. The model holds the data; a view keeps its widgets and, where cells can be edited, the
 * m_filling flag. Input reaches the model through a setter, a selection call or a button command,
 * and refresh copies the model's values back into the widgets. Writing to a widget can raise the
 * same signals as a user's edit, so refresh blocks signals or sets m_filling where a write would
 * otherwise come back as input. Every constructor calls refresh last, because refresh needs the
 * finished widgets.
 */
#include "inventory/ui/size_colour_views.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::Decimal;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// A read-only or editable text cell.
QTableWidgetItem* textCell(const std::string& text, bool editable) {
    auto* item = new QTableWidgetItem(qtText(text));
    // A new QTableWidgetItem is editable by default, so a read-only cell has to be given flags
    // without ItemIsEditable.
    item->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                            : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Builds on textCell and adds right alignment, so that the digits of a column line up.
QTableWidgetItem* numberCell(const std::string& text, bool editable) {
    QTableWidgetItem* item = textCell(text, editable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

/// A check box cell; read-only ones cannot be toggled.
QTableWidgetItem* flagCell(bool on, bool editable) {
    auto* item = new QTableWidgetItem;
    item->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                            : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Qt draws a box only when the item has a check state, so an off flag is stored as Unchecked
    // and not left unset.
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

/// Puts a text into a cell, reusing the cell's item so an item that is being edited is
/// never replaced under its own signal.
void putText(QTableWidget& table, int row, int column, const std::string& text, bool editable,
             bool number = false) {
    // The item is null for a cell that was never filled, such as one in a row setRowCount has just
    // added. For an existing item the editable and number arguments are ignored: the first write
    // fixes the flags and alignment, so a column must keep the same kind of cell on each refresh.
    if (QTableWidgetItem* item = table.item(row, column)) {
        if (item->text() != qtText(text)) {
            item->setText(qtText(text));
        }
        return;
    }
    // The table takes ownership of the item and deletes it when its row is removed.
    table.setItem(row, column, number ? numberCell(text, editable) : textCell(text, editable));
}

// Works as putText does for check boxes: the first call creates the item, later calls change only
// its state.
void putFlag(QTableWidget& table, int row, int column, bool on, bool editable) {
    if (QTableWidgetItem* item = table.item(row, column)) {
        const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
        // An unchanged box is left alone, so a refresh touches only the flags that differ from the
        // model.
        if (item->checkState() != state) {
            item->setCheckState(state);
        }
        return;
    }
    table.setItem(row, column, flagCell(on, editable));
}

// Every price and cost shown on these screens passes through here, so a change of precision is
// made in this one place.
std::string money(Decimal value) {
    return value.toString(2);
}

// Turns typed text into an amount. A blank or all-space text is read as "0", so clearing a price
// means zero; text that Decimal::parse refuses gives an empty optional, and the callers then leave
// the model as it was.
std::optional<Decimal> moneyOf(const QString& text) {
    return Decimal::parse(stdText(text.trimmed().isEmpty() ? QStringLiteral("0") : text));
}

// Turns typed text into a whole number: "12" gives 12, a blank gives 0, and "1x" or a number too
// large for 64 bits gives nullopt. No range is checked here; that is left to the model's setters.
std::optional<int64_t> wholeOf(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().isEmpty() ? 0 : text.trimmed().toLongLong(&ok);
    // For blank text toLongLong is not called and ok stays false, so the second blank test is
    // needed to keep an empty box from counting as a failure.
    if (!ok && !text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return static_cast<int64_t>(value);
}

// Adds a captioned text box to the form and returns it; parent owns both box and label. The object
// name is how the box can be looked up from outside the view.
QLineEdit* field(QWidget* parent, QFormLayout& form, const char* name, const char* caption,
                 int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    // The width follows the character limit but stops growing at 30: a limit of 12 gives room for
    // 14 wide letters, a limit of 50 for 32. The two extra letters leave space for the frame and
    // cursor.
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(std::min(characters, 30) + 2, 'W')));
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setBuddy(box);
    form.addRow(label, box);
    return box;
}

// A right-aligned field of up to 12 characters whose typing is held to the pattern. The pattern
// should also accept unfinished input, since Qt withholds editingFinished while the validator does
// not accept the text, and that signal is what stores the number.
QLineEdit* numberField(QWidget* parent, QFormLayout& form, const char* name, const char* caption,
                       const char* pattern) {
    QLineEdit* box = field(parent, form, name, caption, 12);
    // The validator must match the whole text, so the pattern needs no anchors. Its parent is the
    // box, which deletes it.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), box));
    box->setAlignment(Qt::AlignRight);
    return box;
}

QCheckBox* flag(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// --- the group list -----------------------------------------------------------------------

SizeColorGroupSetupView::SizeColorGroupSetupView(SizeColorGroupSetup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSizeColorSetupTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSizeColorSetupHeading)));
    // The headings stand in the order of the column numbers used in refresh, 0 to 11. Moving one
    // means moving both.
    m_groups = platform::gridWidget(
        this, "grdGroups",
        {"Sc_rootsku", "Sc_rootdsc", "Sc_unitlst", "Sc_uncost", "Defaultqty", "Sc_it_lot",
         "Sc_sftstk", "Sc_vendnum", "Sc_editprc", "Sc_active", "Sc_taxable", "Sc_chgship"},
        false);
    m_groups->setMinimumWidth(m_groups->fontMetrics().horizontalAdvance(QString(90, 'W')));
    layout->addWidget(m_groups);
    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* edit = platform::button(this, "cmdEdit", QStringLiteral("Edit"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {add, edit, exit});
    // Qt reports row -1 when no cell is current; cast to size_t that would become a huge index, so
    // it is dropped here.
    connect(m_groups, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) {
            m_model.select(static_cast<size_t>(row));
        }
    });
    connect(m_groups, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The clicked row is selected first, so that edit works on that row even if the model's
        // selection was elsewhere.
        m_model.select(static_cast<size_t>(row));
        command([this] { m_model.edit(); });
    });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(edit, &QPushButton::clicked, this, [this] { command([this] { m_model.edit(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void SizeColorGroupSetupView::refresh() {
    // Changing the row count or the selection can move the current cell. With signals blocked,
    // such a move does not reach m_model.select, and the model's own selection survives the
    // redraw. The blocker lifts itself when refresh returns.
    const QSignalBlocker block(m_groups);
    const auto& groups = m_model.groups();
    // Shrinking the table deletes the surplus items; growing it leaves empty cells, which putText
    // and putFlag fill below.
    m_groups->setRowCount(static_cast<int>(groups.size()));
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const SizeColorGroup& g = groups[static_cast<size_t>(i)];
        putText(*m_groups, i, 0, g.rootSku, false);
        putText(*m_groups, i, 1, g.rootDesc, false);
        putText(*m_groups, i, 2, money(g.unitList), false, true);
        putText(*m_groups, i, 3, money(g.unitCost), false, true);
        putText(*m_groups, i, 4, std::to_string(g.defaultQty), false, true);
        putText(*m_groups, i, 5, g.itLot, false);
        putText(*m_groups, i, 6, std::to_string(g.safetyStock), false, true);
        putText(*m_groups, i, 7, std::to_string(g.vendorNum), false, true);
        putFlag(*m_groups, i, 8, g.editPrice, false);
        putFlag(*m_groups, i, 9, g.active, false);
        putFlag(*m_groups, i, 10, g.taxable, false);
        putFlag(*m_groups, i, 11, g.chargeShipping, false);
    }
    m_groups->resizeColumnsToContents();
    // The index can lie past the end, for instance 0 in an empty list, where 0 < 0 fails and no
    // row is selected.
    if (m_model.selected() < groups.size()) {
        m_groups->selectRow(static_cast<int>(m_model.selected()));
    }
}

// --- the group screen ---------------------------------------------------------------------

SizeColorMatrixRootView::SizeColorMatrixRootView(SizeColorMatrixRoot& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSizeColorRootTitle));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Each input goes into the left or right form as it is created. The width constants serve as
    // character limits, so the box stops at the same length as the constant.
    m_rootSku = field(this, *left, "txtRootSku", "Root SKU:", static_cast<int>(kRootSkuWidth));
    platform::keepUpperCase(*m_rootSku);
    m_rootDesc = field(this, *left, "txtRootDesc",
                       "Root Description:", static_cast<int>(kSizeColorNameWidth));
    // Takes up to four digits, then an optional point with up to two more: "1234.56", ".5" and an
    // empty box pass, "12345" does not. Since every part may be empty, a half-typed "12." is
    // accepted too.
    m_unitList = numberField(this, *left, "txtUnitList", "List Price:", "\\d{0,4}(\\.\\d{0,2})?");
    m_unitCost = numberField(this, *left, "txtUnitCost", "List Cost:", "\\d{0,4}(\\.\\d{0,2})?");
    m_defaultQty = numberField(this, *left, "txtDefaultQty", "Default Qty:", "\\d{0,2}");
    m_itLot =
        field(this, *right, "txtItLot", "Inventory Lot #:", static_cast<int>(kSizeColorNameWidth));
    m_safetyStock = numberField(this, *right, "txtSafetyStock", "Safety Stock:", "\\d{0,4}");
    m_vendor = numberField(this, *right, "txtVendor", "Vendor:", "\\d{0,6}");
    m_editPrice = flag(this, "chkEditPrice", "Edit Price?");
    m_active = flag(this, "chkActive", "Active?");
    m_taxable = flag(this, "chkTaxable", "Taxable?");
    m_chargeShipping = flag(this, "chkChargeShipping", "Charge Shipping?");
    // The caption is part of the check box, so each one takes a whole form row without a separate
    // label.
    for (QCheckBox* box : {m_editPrice, m_active, m_taxable, m_chargeShipping}) {
        right->addRow(box);
    }
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    m_children = platform::gridWidget(this, "grdChildren",
                                      {"Sku", "Ext.", "Defaultdsc", "Price", "Onhand", "Reserved",
                                       "Taxable", "Active", "Upc", "Uncost", "Onorder", "It_lot"},
                                      false);
    m_children->setMinimumWidth(m_children->fontMetrics().horizontalAdvance(QString(90, 'W')));
    layout->addWidget(m_children);
    QPushButton* updateAll =
        platform::button(this, "cmdUpdateAll", QStringLiteral("Update All SKU's in this group"));
    QPushButton* addChildren =
        platform::button(this, "cmdAddSizeColor", QStringLiteral("Add Size/Color SKU's"));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, "Save");
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    platform::addButtonRow(*layout, {updateAll, addChildren, save, cancel});
    // Tab runs down the left column, then the right one, then along the buttons. The grid of
    // children is not in this chain.
    platform::chainTabOrder({m_rootSku, m_rootDesc, m_unitList, m_unitCost, m_defaultQty, m_itLot,
                             m_safetyStock, m_vendor, m_editPrice, m_active, m_taxable,
                             m_chargeShipping, updateAll, addChildren, save, cancel});

    // Sends each keystroke to the model. textEdited is raised by the user's typing and not by
    // setText, so the refresh below does not call the setter again. A refused text is replaced by
    // the model's value; an accepted one stays as typed. The setter is captured by copy because
    // the connection outlives this constructor.
    const auto onText = [this](QLineEdit* box, auto set) {
        connect(box, &QLineEdit::textEdited, this, [this, set](const QString& text) {
            if (!set(text)) {
                refresh();
            }
        });
    };
    onText(m_rootSku, [this](const QString& t) { return m_model.setRootSku(stdText(t)); });
    onText(m_rootDesc, [this](const QString& t) { return m_model.setRootDesc(stdText(t)); });
    onText(m_itLot, [this](const QString& t) { return m_model.setItLot(stdText(t)); });
    // Numbers take effect when the box is left, so a partly typed one is not refused.
    const auto onNumber = [this](QLineEdit* box, auto set) {
        // refresh runs whether or not the number was taken: an accepted one is redrawn in the
        // model's format, a refused one gives way to the stored value. The setter's result is
        // therefore not needed.
        connect(box, &QLineEdit::editingFinished, this, [this, box, set] {
            (void)set(box->text());
            refresh();
        });
    };
    onNumber(m_unitList, [this](const QString& t) {
        const auto v = moneyOf(t);
        // An empty optional stops the expression before the setter is called, so unreadable text
        // leaves the stored price unchanged.
        return v && m_model.setUnitList(*v);
    });
    onNumber(m_unitCost, [this](const QString& t) {
        const auto v = moneyOf(t);
        return v && m_model.setUnitCost(*v);
    });
    onNumber(m_defaultQty, [this](const QString& t) {
        const auto v = wholeOf(t);
        return v && m_model.setDefaultQty(*v);
    });
    onNumber(m_safetyStock, [this](const QString& t) {
        const auto v = wholeOf(t);
        return v && m_model.setSafetyStock(*v);
    });
    onNumber(m_vendor, [this](const QString& t) {
        const auto v = wholeOf(t);
        return v && m_model.setVendorNum(*v);
    });
    // toggled is also raised by setChecked, not just by a click, which is why refresh blocks each
    // box while it sets it.
    connect(m_editPrice, &QCheckBox::toggled, this, [this](bool on) { m_model.setEditPrice(on); });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_model.setActive(on); });
    connect(m_taxable, &QCheckBox::toggled, this, [this](bool on) { m_model.setTaxable(on); });
    connect(m_chargeShipping, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setChargeShipping(on); });
    connect(updateAll, &QPushButton::clicked, this,
            [this] { command([this] { m_model.updateAll(); }); });
    connect(addChildren, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addChildren(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

void SizeColorMatrixRootView::refresh() {
    // Everything shown on this screen comes from the model's group and its children; nothing is
    // read back from the widgets.
    const SizeColorGroup& g = m_model.group();
    // Asked again on each refresh, so the box locks or unlocks as soon as the model's answer
    // changes and the view is redrawn.
    m_rootSku->setReadOnly(!m_model.rootSkuEditable());
    showText(*m_rootSku, g.rootSku);
    showText(*m_rootDesc, g.rootDesc);
    showText(*m_unitList, money(g.unitList));
    showText(*m_unitCost, money(g.unitCost));
    showText(*m_defaultQty, std::to_string(g.defaultQty));
    showText(*m_itLot, g.itLot);
    showText(*m_safetyStock, std::to_string(g.safetyStock));
    showText(*m_vendor, std::to_string(g.vendorNum));
    // Pairs each box with its value so that one loop can set all four under the same signal block.
    const struct {
        QCheckBox* box;
        bool on;
    } flags[] = {{m_editPrice, g.editPrice},
                 {m_active, g.active},
                 {m_taxable, g.taxable},
                 {m_chargeShipping, g.chargeShipping}};
    for (const auto& f : flags) {
        // The block lasts for one turn of the loop. Without it setChecked would call the toggled
        // handler and send the value being drawn back into the model.
        const QSignalBlocker block(f.box);
        f.box->setChecked(f.on);
    }
    // No signal of this grid is connected, so it can be filled without a guard. The column numbers
    // below follow the headings given in the constructor.
    const auto& children = m_model.children();
    m_children->setRowCount(static_cast<int>(children.size()));
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        const ChildStockRow& c = children[static_cast<size_t>(i)];
        putText(*m_children, i, 0, c.sku, false);
        putText(*m_children, i, 1, c.ext, false);
        putText(*m_children, i, 2, c.defaultdsc, false);
        putText(*m_children, i, 3, money(c.unlist), false, true);
        putText(*m_children, i, 4, std::to_string(c.onhand), false, true);
        putText(*m_children, i, 5, std::to_string(c.reserved), false, true);
        putFlag(*m_children, i, 6, c.taxable, false);
        putFlag(*m_children, i, 7, c.active, false);
        putText(*m_children, i, 8, c.upc, false);
        putText(*m_children, i, 9, money(c.uncost), false, true);
        putText(*m_children, i, 10, std::to_string(c.onorder), false, true);
        putText(*m_children, i, 11, c.itLot, false);
    }
    m_children->resizeColumnsToContents();
}

// --- the size and colour lists ------------------------------------------------------------

SizeColorSkuAddView::SizeColorSkuAddView(SizeColorSkuAdd& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSizeColorSkuAddHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSizeColorSkuAddHeading)));
    auto* columns = new QHBoxLayout;
    // Builds the two lists with the same code, sizes on the left and colours on the right. The
    // handlers capture the flag by value, so each one keeps the list it was made for after the
    // loop ends.
    for (const bool sizes : {true, false}) {
        auto* column = new QVBoxLayout;
        QTableWidget* list =
            platform::gridWidget(this, sizes ? "grdSizes" : "grdColors",
                                 {sizes ? "Size" : "Color", "SKU Code", "Include?"}, true);
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(34, 'W')));
        // Slot 0 holds sizes and slot 1 colours; changed and refresh rely on the same mapping.
        m_lists[sizes ? 0 : 1] = list;
        column->addWidget(list);
        // Completes the button names, giving cmdAddSize and cmdDelSize on the first turn,
        // cmdAddColor and cmdDelColor on the second.
        const QString suffix = sizes ? QStringLiteral("Size") : QStringLiteral("Color");
        QPushButton* add = platform::button(this, "cmdAdd" + suffix, QStringLiteral("Add"));
        QPushButton* remove = platform::button(this, "cmdDel" + suffix, QStringLiteral("Del"));
        platform::addButtonRow(*column, {add, remove});
        columns->addLayout(column);
        connect(list, &QTableWidget::currentCellChanged, this, [this, sizes](int row) {
            // refresh moves the current cell itself; without the m_filling test that would be
            // taken for a selection by the user.
            if (row >= 0 && !m_filling) {
                m_model.select(sizes, static_cast<size_t>(row));
            }
        });
        connect(list, &QTableWidget::cellChanged, this,
                [this, sizes](int row, int column) { changed(sizes, row, column); });
        connect(add, &QPushButton::clicked, this,
                [this, sizes] { command([this, sizes] { m_model.addEntry(sizes); }); });
        connect(remove, &QPushButton::clicked, this,
                [this, sizes] { command([this, sizes] { m_model.deleteEntry(sizes); }); });
    }
    layout->addLayout(columns);
    QPushButton* addSkus = platform::button(this, "cmdAddSkus", QStringLiteral("Add Sku's "));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {addSkus, exit});
    connect(addSkus, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addSkus(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // The first fill waits until the loop is done, because refresh walks both slots of m_lists and
    // they are null until the loop sets them.
    refresh();
}

// Receives cellChanged for both lists, which Qt raises for the user's edits as well as for writes
// made by refresh. The flag stops the second kind; otherwise each redraw would call the setters
// and refresh again.
void SizeColorSkuAddView::changed(bool sizes, int row, int column) {
    if (m_filling || row < 0) {
        return;
    }
    QTableWidgetItem* item = m_lists[sizes ? 0 : 1]->item(row, column);
    if (item == nullptr) {
        return;
    }
    const size_t r = static_cast<size_t>(row);
    // Column 0 is the name, 1 the code, and the remaining one the Include? box, in the order
    // refresh fills them.
    if (column == 0) {
        (void)m_model.setName(sizes, r, stdText(item->text()));
    } else if (column == 1) {
        (void)m_model.setCode(sizes, r, stdText(item->text()));
    } else {
        (void)m_model.setInclude(sizes, r, item->checkState() == Qt::Checked);
    }
    // The setters' results are ignored because this redraw shows the outcome: a refused name is
    // overwritten in its cell by the one the model still holds.
    refresh();
}

void SizeColorSkuAddView::refresh() {
    // Covers both lists until the end of the method. The flag is a plain bool, not a counter, so a
    // nested refresh would clear it too early, and a return before the last line would leave it
    // set and make the view ignore later edits.
    m_filling = true;
    for (const bool sizes : {true, false}) {
        QTableWidget* list = m_lists[sizes ? 0 : 1];
        const auto& entries = m_model.entries(sizes);
        list->setRowCount(static_cast<int>(entries.size()));
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const SizeColorEntry& e = entries[static_cast<size_t>(i)];
            putText(*list, i, 0, e.name, true);
            putText(*list, i, 1, e.code, true);
            putFlag(*list, i, 2, e.include, true);
        }
        // The model keeps one selection for each list. An index past the end, as in an empty list,
        // leaves the current cell alone.
        if (m_model.selected(sizes) < entries.size()) {
            list->setCurrentCell(static_cast<int>(m_model.selected(sizes)), 0);
        }
    }
    m_filling = false;
}

// --- the review ---------------------------------------------------------------------------

namespace {
// The values are the grid's column numbers, counted from kAdd = 0 to kLocation = 11. They must
// keep the order of the twelve headings in the constructor; changed and refresh both use them.
enum ReviewColumn {
    kAdd,
    kExt,
    kDesc,
    kSize,
    kColor,
    kPrice,
    kCost,
    kSafety,
    kChgShip,
    kActive,
    kTaxable,
    kLocation
};
}  // namespace

ScChildrenAddReviewView::ScChildrenAddReviewView(ScChildrenAddReview& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kChildrenReviewTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kChildrenReviewHeading)));
    m_rows = platform::gridWidget(
        this, "grdChildren",
        {"Add?", "SKU Extension", "Description Extension", "Size", "Color", "Price", "Unit Cost",
         "Safety Stk", "Chg Shipping?", "Active?", "Taxable?", "W. Location"},
        true);
    m_rows->setMinimumWidth(m_rows->fontMetrics().horizontalAdvance(QString(100, 'W')));
    layout->addWidget(m_rows);
    QPushButton* addSkus = platform::button(this, "cmdAddSkus", QStringLiteral("Add SKU's "));
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    platform::addButtonRow(*layout, {addSkus, cancel});
    connect(m_rows, &QTableWidget::cellChanged, this,
            [this](int row, int column) { changed(row, column); });
    // Tells the model which row the user moved to. Moves made by refresh are skipped through
    // m_filling, and -1 means no current cell.
    connect(m_rows, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && !m_filling) {
            m_model.select(static_cast<size_t>(row));
        }
    });
    connect(addSkus, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addSkus(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Passes one edited cell to the setter for its column, then redraws all rows from the model.
// Writes made by refresh come through here too and are turned away by m_filling.
void ScChildrenAddReviewView::changed(int row, int column) {
    if (m_filling || row < 0) {
        return;
    }
    QTableWidgetItem* item = m_rows->item(row, column);
    if (item == nullptr) {
        return;
    }
    const size_t r = static_cast<size_t>(row);
    // Both readings are taken before the column is known, and each case uses the one that fits. A
    // text cell has no check state and reads as unchecked, which its case ignores.
    const std::string text = stdText(item->text());
    const bool on = item->checkState() == Qt::Checked;
    switch (column) {
        case kAdd:
            (void)m_model.setAdd(r, on);
            break;
        case kExt:
            (void)m_model.setExt(r, text);
            break;
        case kDesc:
            (void)m_model.setDesc(r, text);
            break;
        case kSize:
            (void)m_model.setSizeName(r, text);
            break;
        case kColor:
            (void)m_model.setColorName(r, text);
            break;
        case kPrice:
        case kCost: {
            // Price and cost are parsed alike and differ only in the setter. A blank cell is
            // stored as 0; if the text cannot be parsed, no setter runs and the refresh below
            // restores the old amount.
            const auto v = moneyOf(item->text());
            if (v) {
                (void)(column == kPrice ? m_model.setPrice(r, *v) : m_model.setUnitCost(r, *v));
            }
            break;
        }
        case kSafety: {
            // Typing "abc" gives nullopt, so the stored stock stays and is drawn again; an emptied
            // cell passes 0 to the model.
            const auto v = wholeOf(item->text());
            if (v) {
                (void)m_model.setSafetyStock(r, *v);
            }
            break;
        }
        case kChgShip:
            (void)m_model.setChargeShipping(r, on);
            break;
        case kActive:
            (void)m_model.setActive(r, on);
            break;
        case kTaxable:
            (void)m_model.setTaxable(r, on);
            break;
        case kLocation:
            (void)m_model.setLocation(r, text);
            break;
        default:
            break;
    }
    refresh();
}

void ScChildrenAddReviewView::refresh() {
    // Guards every write below, including setCurrentCell, from the two grid handlers. It must be
    // cleared on each way out, or user edits would no longer reach the model.
    m_filling = true;
    const auto& rows = m_model.rows();
    m_rows->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ChildCombination& c = rows[static_cast<size_t>(i)];
        putFlag(*m_rows, i, kAdd, c.add, true);
        putText(*m_rows, i, kExt, c.ext, true);
        putText(*m_rows, i, kDesc, c.desc, true);
        putText(*m_rows, i, kSize, c.size.name, true);
        putText(*m_rows, i, kColor, c.color.name, true);
        // Prices, stock and the three flags after it are read through this combination's own group
        // member, so rows can differ from each other.
        putText(*m_rows, i, kPrice, money(c.group.unitList), true, true);
        putText(*m_rows, i, kCost, money(c.group.unitCost), true, true);
        putText(*m_rows, i, kSafety, std::to_string(c.group.safetyStock), true, true);
        putFlag(*m_rows, i, kChgShip, c.group.chargeShipping, true);
        putFlag(*m_rows, i, kActive, c.group.active, true);
        putFlag(*m_rows, i, kTaxable, c.group.taxable, true);
        // The W. Location column shows the group's itLot value.
        putText(*m_rows, i, kLocation, c.group.itLot, true);
    }
    m_rows->resizeColumnsToContents();
    // Restores the cursor to the model's row, in the Add? column. With no rows the test fails and
    // nothing becomes current.
    if (m_model.selected() < rows.size()) {
        m_rows->setCurrentCell(static_cast<int>(m_model.selected()), kAdd);
    }
    m_filling = false;
}

}  // namespace quorvane::inventory

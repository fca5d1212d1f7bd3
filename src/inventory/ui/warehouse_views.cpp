/*
 * Builds five Qt forms over inventory models: the warehouse and location name lists, the editor
 * for one such name, the location rows of a SKU, the editor for one row, and a display of rows
 * with totals. Constructors create and connect the widgets, and all but the last form then call
 * refresh() to load the model's state. Edits and selections go to the model as they happen, while
 * button actions run through command(). Where a widget also signals changes made by code,
 * refresh() blocks its signals so that loading does not write back to the model.
 */
#include "inventory/ui/warehouse_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Shared by the two row tables, whose headings must keep this cell order: location, building,
// units, availability. Pass a negative current to select nothing.
void fillTable(QTableWidget& table, const std::vector<InventoryRow>& rows, int current) {
    table.setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const InventoryRow& row = rows[static_cast<size_t>(i)];
        // Pads on the left to ten characters: 42 becomes eight spaces and then 42. Longer numbers
        // are not cut.
        const QString units = QStringLiteral("%1").arg(row.onHand, 10);
        const QStringList cells{qtText(row.location), qtText(row.building), units,
                                qtText(InventoryList::availableText(row.available))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Leaving out ItemIsEditable keeps the cells read-only, so a double click cannot open
            // an editor in the cell.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Column 2 holds the units; if the columns are reordered, this index has to move with
            // them.
            if (c == 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // does not pile up items.
            table.setItem(i, c, item);
        }
    }
    // Also covers an empty table and a selection past the last row, for which no row is selected.
    if (current >= 0 && current < table.rowCount()) {
        table.selectRow(current);
    }
}

QTableWidget* rowsTable(QWidget* parent, const char* name, const QStringList& headings) {
    QTableWidget* table = platform::gridWidget(parent, name, headings);
    // Works out, left to right in whole pixels, to three quarters of the width of 64 W's: if they
    // measure 640, the steps give 320, 960 and 480.
    table->setMinimumWidth(table->fontMetrics().horizontalAdvance(QString(64, 'W')) / 2 * 3 / 2);
    return table;
}

}  // namespace

// --- Warehouse Information ----------------------------------------------------------------

WarehouseInfoView::WarehouseInfoView(WarehouseInfo& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this, model.showsTitle());
    setWindowTitle(qtText(kWarehouseInfoTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kWarehouseInfoTitle)));
    auto* columns = new QHBoxLayout;
    // One pass of the loop builds a whole column from an entry. The prefix goes into the object
    // names, giving for instance lblWarehouses and cmdAddWarehouse.
    const struct {
        NameList list;
        const char* caption;
        const char* prefix;
    } parts[] = {{NameList::Warehouses, "Warehouse Name", "Warehouse"},
                 {NameList::Locations, "Warehouse Locations", "Location"}};
    for (const auto& part : parts) {
        // A copy for the handlers to capture by value; they run long after this loop and the parts
        // array are gone.
        const NameList list = part.list;
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(QString::fromLatin1(part.caption), this);
        label->setObjectName(QStringLiteral("lbl%1s").arg(QLatin1String(part.prefix)));
        QListWidget* names = platform::fixedList(
            this, list == NameList::Warehouses ? "lstWarehouses" : "lstLocations", 22);
        // Slot 0 is warehouses and slot 1 locations; refresh() repeats this mapping, so the two
        // must change together.
        m_lists[list == NameList::Warehouses ? 0 : 1] = names;
        column->addWidget(label);
        column->addWidget(names);
        const QString p = QLatin1String(part.prefix);
        QPushButton* add = platform::button(this, "cmdAdd" + p, QStringLiteral("Add"));
        QPushButton* edit = platform::button(this, "cmdEdit" + p, QStringLiteral("Edit"));
        QPushButton* remove = platform::button(this, "cmdDelete" + p, QStringLiteral("Delete"));
        platform::addButtonRow(*column, {add, edit, remove});
        columns->addLayout(column);
        connect(names, &QListWidget::currentRowChanged, this, [this, list](int row) {
            // Qt reports row -1 when no row is current, as when the list is emptied. Cast to
            // size_t, that would become a huge index.
            if (row >= 0) {
                m_model.select(list, static_cast<size_t>(row));
            }
        });
        // edit() receives the list but no row. It relies on the selection the row handler above
        // has already passed to the model.
        connect(names, &QListWidget::itemDoubleClicked, this,
                [this, list] { command([this, list] { m_model.edit(list); }); });
        connect(add, &QPushButton::clicked, this,
                [this, list] { command([this, list] { m_model.add(list); }); });
        connect(edit, &QPushButton::clicked, this,
                [this, list] { command([this, list] { m_model.edit(list); }); });
        connect(remove, &QPushButton::clicked, this,
                [this, list] { command([this, list] { m_model.remove(list); }); });
    }
    layout->addLayout(columns);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {exit});
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void WarehouseInfoView::refresh() {
    for (const NameList list : {NameList::Warehouses, NameList::Locations}) {
        std::vector<std::string> lines;
        for (const NameEntry& entry : m_model.names(list)) {
            lines.push_back(entry.name);
        }
        const size_t current = m_model.selected(list);
        // An index at or past the end becomes -1, meaning no current row. With three names, 2 is
        // kept and 3 gives -1; an empty list gives -1 whatever the model holds.
        platform::fillList(*m_lists[list == NameList::Warehouses ? 0 : 1], lines,
                           current < lines.size() ? static_cast<int>(current) : -1);
    }
}

// --- the name editors -----------------------------------------------------------------------

NameAddEditView::NameAddEditView(NameAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The same form edits either kind of name; this flag picks the title and label, and the model
    // supplies the permitted length.
    const bool warehouse = model.list() == NameList::Warehouses;
    platform::frameWithoutCloseBox(*this, model.showsTitle());
    setWindowTitle(qtText(warehouse ? kWarehouseAddEditTitle : kLocationAddEditTitle));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtName");
    platform::limitCharacters(*m_name, model.width());
    platform::keepUpperCase(*m_name);
    // Makes room for two W's more than the limit, so a limit of 10 reserves 12 and a full name of
    // wide letters stays visible.
    m_name->setMinimumWidth(
        m_name->fontMetrics().horizontalAdvance(QString(model.width() + 2, QLatin1Char('W'))));
    auto* label = new QLabel(
        warehouse ? QStringLiteral("Warehouse Name") : QStringLiteral("Warehouse Location"), this);
    label->setObjectName("lblName");
    label->setBuddy(m_name);
    row->addWidget(label);
    row->addWidget(m_name);
    layout->addLayout(row);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, "Save");
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    platform::addButtonRow(*layout, {save, cancel});
    platform::chainTabOrder({m_name, save, cancel});
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // When the model refuses the text, refresh() puts its own name back in the box. textEdited
        // is emitted for user edits and not for setText(), so restoring text in code does not run
        // this handler again.
        if (!m_model.setName(stdText(text))) {
            refresh();
        }
    });
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] {
            // A refused save leads back to the name so it can be corrected; after a successful one
            // the form does nothing more here.
            if (!m_model.save()) {
                m_name->setFocus();
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
    m_name->setFocus();
}

void NameAddEditView::refresh() {
    showText(*m_name, m_model.name());
}

// --- the location rows of a SKU ---------------------------------------------------------------

InventoryListView::InventoryListView(InventoryList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kInventoryListHeading)));
    m_rows = rowsTable(this, "grdInventory",
                       {QStringLiteral("Warehouse Loc"), QStringLiteral("Building"),
                        QStringLiteral("On Hand"), QStringLiteral("Available")});
    layout->addWidget(m_rows);
    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* remove = platform::button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {add, remove, exit});
    // The signal carries four numbers, of which the handler takes the first, the new current row.
    // It is -1 when no cell is current, which must not reach the cast.
    connect(m_rows, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) {
            m_model.select(static_cast<size_t>(row));
        }
    });
    // Unlike the name lists, this passes the clicked row itself and does not depend on the model's
    // selection.
    connect(m_rows, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { command([this, row] { m_model.edit(static_cast<size_t>(row)); }); });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { command([this] { m_model.remove(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void InventoryListView::refresh() {
    // Changing the row count or selecting a row can move the current cell, which would call
    // select() on the model in the middle of the refresh. The block ends with the function.
    const QSignalBlocker block(m_rows);
    fillTable(*m_rows, m_model.rows(), static_cast<int>(m_model.selected()));
}

InventoryAddEditView::InventoryAddEditView(InventoryAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kInventoryAddEditHeading)));
    auto* grid = new QGridLayout;
    // Fills the box before its signals are connected. The first item added to an empty combo box
    // becomes current and is signalled, so connecting earlier would overwrite the model's location
    // or building with the first choice.
    const auto combo = [this](const char* name, const std::vector<std::string>& choices) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        for (const std::string& choice : choices) {
            box->addItem(qtText(choice));
        }
        return box;
    };
    m_location = combo("cboLocation", model.locationChoices());
    m_building = combo("cboBuilding", model.buildingChoices());
    m_onHand = new QLineEdit(this);
    m_onHand->setObjectName("txtOnHand");
    // Allows up to ten digits and no sign, so the largest entry is 9999999999. That is beyond 32
    // bits, hence toLongLong() in the edit handler.
    m_onHand->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    m_available = new QCheckBox(QStringLiteral("Available for picking?"), this);
    m_available->setObjectName("chkAvailable");
    const QStringList captions{QStringLiteral("Warehouse Location"), QStringLiteral("Building"),
                               QStringLiteral("On Hand")};
    // Same order as captions: index i pairs a label with its field and is also their grid row. The
    // check box carries its own caption and takes row 3.
    QWidget* fields[] = {m_location, m_building, m_onHand};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(fields[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    grid->addWidget(m_available, 3, 1);
    layout->addLayout(grid);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, "Save");
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    platform::addButtonRow(*layout, {save, cancel});
    platform::chainTabOrder({m_location, m_building, m_onHand, m_available, save, cancel});
    connect(m_location, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.setLocation(stdText(text)); });
    connect(m_building, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.setBuilding(stdText(text)); });
    connect(m_onHand, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied box counts as 0. If the model refuses the number, refresh() shows the stored
        // one again.
        if (!m_model.setOnHand(text.isEmpty() ? 0 : text.toLongLong())) {
            refresh();
        }
    });
    // toggled also fires when code calls setChecked(), so refresh() has to block this box while it
    // loads the row.
    connect(m_available, &QCheckBox::toggled, this,
            [this](bool checked) { m_model.setAvailable(checked); });
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] {
            // A refused save puts the focus on the first field, whichever value was the cause.
            if (!m_model.save()) {
                m_location->setFocus();
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

void InventoryAddEditView::refresh() {
    const InventoryRow& row = m_model.row();
    // The pairs hold copies of the two names, so the loop does not depend on the row's strings
    // while it changes the boxes.
    for (auto [box, text] :
         {std::pair{m_location, row.location}, std::pair{m_building, row.building}}) {
        // Adding an item or changing the index can emit currentTextChanged, which would send the
        // text to the model during loading. One blocker per pass covers just the box being set.
        const QSignalBlocker block(box);
        // findText() matches the whole text and its case by default, so a name that differs only
        // in case counts as absent and gets an entry of its own.
        int at = box->findText(qtText(text));
        if (at < 0) {
            // A name no longer in its list still shows as the row holds it.
            box->addItem(qtText(text));
            // The added name is last: with three choices before, the count is now 4 and the index
            // 3. A later refresh finds it and does not add it twice.
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    }
    showText(*m_onHand, std::to_string(row.onHand));
    const QSignalBlocker block(m_available);
    m_available->setChecked(row.available);
}

// --- Inventory ------------------------------------------------------------------------------

InventoryScreenView::InventoryScreenView(InventoryScreen& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(kInventoryTitle));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    // Makes a display box and fills it at once. The texts and figures are read from the model
    // here, during construction, and the boxes are not kept in members for later updates.
    const auto shown = [this](const char* name, const std::string& text) {
        QLineEdit* box = platform::displayBox(this, name);
        box->setText(qtText(text));
        return box;
    };
    top->addWidget(new QLabel(QStringLiteral("Item"), this), 0, 0);
    top->addWidget(shown("txtItem", model.item()), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Sku"), this), 1, 0);
    top->addWidget(shown("txtSku", model.sku()), 1, 1);
    layout->addLayout(top);
    QTableWidget* rows = rowsTable(this, "grdInventory",
                                   {QStringLiteral("W/H Location"), QStringLiteral("Building"),
                                    QStringLiteral("On Hand"), QStringLiteral("Available?")});
    // -1 because these rows are only displayed: no selection is taken from the model and no row
    // signals are connected.
    fillTable(*rows, model.rows(), -1);
    layout->addWidget(rows);
    auto* figures = new QGridLayout;
    // Table order is screen order; i supplies the grid row for each caption and its figure.
    const struct {
        const char* caption;
        const char* name;
        int64_t value;
    } boxes[] = {{"Main Inventory:", "txtOnhand", model.onhand()},
                 {"Available for Picking:", "txtInvavail", model.invavail()},
                 {"Off Site:", "txtOffsite", model.offsite()},
                 {"Total:", "txtTotal", model.total()}};
    int i = 0;
    for (const auto& box : boxes) {
        figures->addWidget(new QLabel(QString::fromLatin1(box.caption), this), i, 0);
        QLineEdit* field = shown(box.name, std::to_string(box.value));
        field->setAlignment(Qt::AlignRight);
        figures->addWidget(field, i, 1);
        ++i;
    }
    layout->addLayout(figures);
    // Captures the model by reference, so the model must still exist when the button is pressed.
    addCloseButton(*layout, QStringLiteral("Exit"), [&model] { model.exit(); });
}

}  // namespace quorvane::inventory

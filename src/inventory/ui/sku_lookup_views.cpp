/*
 * Puts up two lookup forms over models that hold the state: a form shows its model's filters and
 * rows and reports what the user does. Typed text goes straight to the model, while buttons, menu
 * entries and department choices run through command. The grids keep no rows and ask the model for
 * cells when the table needs them. refresh copies the model into the widgets with m_filling
 * raised, so that the row and focus events it causes are not taken for the user's. The
 * constructors call refresh only once the widgets exist, since it uses them.
 */
#include "inventory/ui/sku_lookup_views.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

/// The rows of `sku_lookup` as a grid reads them: asked for row by row, so only the rows
/// shown are read.
class SkuLookupGrid : public QAbstractTableModel {
public:
    // The grid keeps only a reference, so the model must outlive it. The parent owns the grid and
    // deletes it.
    SkuLookupGrid(SkuLookup& model, QObject* parent)
        : QAbstractTableModel(parent), m_model(model) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // Rows have no children. Qt may ask with a valid parent, as it would for a tree, and gets
        // 0; only the invalid root index gets the real count.
        return parent.isValid() ? 0 : static_cast<int>(m_model.rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(SkuLookup::columns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Columns count from zero, so 2 to 4 are the third to the fifth. This test has to come
        // before the next one, which turns away all roles but the display text.
        if (role == Qt::TextAlignmentRole && index.column() >= 2 && index.column() <= 4) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        // The whole row is fetched for a single cell, so painting five columns of a row calls
        // cells five times. The row must have a text for each column, because at() throws when the
        // index is past its end.
        const std::vector<std::string> cells = m_model.cells(index.row());
        return qtText(cells.at(static_cast<size_t>(index.column())));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
            return {};
        }
        return qtText(SkuLookup::columns().at(static_cast<size_t>(section)).caption);
    }
    // Tells the table to read everything anew. Nothing stands between the two calls because the
    // rows live in m_model and have already changed by then. A reset also drops the table's
    // selection and current row, so they must be set again afterwards.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    SkuLookup& m_model;
};

/// The rows of `skulkup` and `skulkup2`.
class SkuListLookupGrid : public QAbstractTableModel {
public:
    // The headings are taken once, here, so the column count and the captions stay the same for
    // the life of the grid.
    SkuListLookupGrid(SkuListLookup& model, QObject* parent)
        : QAbstractTableModel(parent), m_model(model), m_columns(model.columns()) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_model.rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        // cells must return at least as many texts as m_columns holds, or at() throws.
        const std::vector<std::string> cells = m_model.cells(index.row());
        return qtText(cells.at(static_cast<size_t>(index.column())));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
            return {};
        }
        return qtText(m_columns.at(static_cast<size_t>(section)));
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    SkuListLookup& m_model;
    std::vector<std::string> m_columns;
};

namespace {

// Gives the name by which pressKey is told of a function key. For any other key the result is
// empty, which both callers take to mean that there is nothing to offer the model.
std::string keyName(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's codes for F1 to F12 follow one another, so the distance from F1 gives the number: F5
    // lies 4 past F1, and 4 + 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    return {};
}

// Sets up the table that both forms use: whole rows, one at a time, no typing in the cells.
// setModel creates the selection model, so callers can connect to selectionModel() only after this
// returns, and a later setModel would leave those connections behind.
QTableView* listView(QWidget* parent, QAbstractTableModel* grid) {
    auto* view = new QTableView(parent);
    view->setObjectName("grdSkuList");
    view->setModel(grid);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(760);
    view->setMinimumHeight(300);
    return view;
}

/// The lookup menu `skulkup`: File with "Exit"; Help with "Table of Contents" and "About".
QMenuBar* lookupMenu(QWidget& form, QLayout& layout, const std::function<void()>& exit,
                     const std::function<void()>& manual, const std::function<void()>& about) {
    auto* bar = new QMenuBar(&form);
    bar->setObjectName("skulkup");
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    // The form is the context of these connections, so they end when it is destroyed and the
    // callbacks cannot outlive the form they use.
    QObject::connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, &form, exit);
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    QObject::connect(help->addAction(QStringLiteral("Table of Contents")), &QAction::triggered,
                     &form, manual);
    QObject::connect(help->addAction(QStringLiteral("About")), &QAction::triggered, &form, about);
    layout.setMenuBar(bar);
    return bar;
}

// The entries keep the order of names, so a row number in the box is also the index passed to
// chooseDepartment and compared with department().
QComboBox* departmentBox(QWidget* parent, const std::vector<std::string>& names) {
    auto* box = new QComboBox(parent);
    box->setObjectName("cboDepartment");
    for (const std::string& name : names) {
        box->addItem(qtText(name));
    }
    return box;
}

// Makes a row current and scrolls to it; a negative row means that none is current.
// setCurrentIndex raises currentRowChanged, which is why refresh calls this with m_filling set.
void selectRow(QTableView& view, int64_t row) {
    if (row < 0) {
        view.clearSelection();
        return;
    }
    const QModelIndex index = view.model()->index(static_cast<int>(row), 0);
    view.setCurrentIndex(index);
    view.scrollTo(index);
}

}  // namespace

// --- sku_lookup -------------------------------------------------------------------------------

SkuLookupView::SkuLookupView(SkuLookup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    (void)lookupMenu(
        *this, *layout, [this] { command([this] { m_model.fileExit(); }); },
        [this] { command([this] { m_model.showManual(); }); },
        [this] { command([this] { m_model.showAbout(); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kSkuLookupHeading)));

    auto* filters = new QGridLayout;
    m_department = departmentBox(this, model.departments());
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    platform::limitCharacters(*m_item, 18);
    m_desc1 = new QLineEdit(this);
    m_desc1->setObjectName("txtDesc1");
    m_desc2 = new QLineEdit(this);
    m_desc2->setObjectName("txtDesc2");
    for (QLineEdit* desc : {m_desc1, m_desc2}) {
        desc->setToolTip(qtText(kDescriptionTip));
        platform::limitCharacters(*desc, 100);
    }
    m_orAnd = platform::button(this, "cmdOrAnd", qtText(model.orAndCaption()));
    QPushButton* filter = platform::button(this, "cmdFilter", QStringLiteral("Filter"));
    QPushButton* clear = platform::button(this, "cmdClearFilters", QStringLiteral("Clear Filters"));
    auto* department = new QLabel(QStringLiteral("Department"), this);
    department->setBuddy(m_department);
    auto* item = new QLabel(QStringLiteral("Item"), this);
    item->setBuddy(m_item);
    auto* description = new QLabel(QStringLiteral("Description"), this);
    description->setBuddy(m_desc1);
    filters->addWidget(department, 0, 0);
    filters->addWidget(m_department, 0, 1, 1, 3);
    filters->addWidget(item, 1, 0);
    filters->addWidget(m_item, 1, 1, 1, 3);
    filters->addWidget(description, 2, 0);
    filters->addWidget(m_desc1, 2, 1);
    filters->addWidget(m_orAnd, 2, 2);
    filters->addWidget(m_desc2, 2, 3);
    auto* filterButtons = new QHBoxLayout;
    filterButtons->addWidget(filter);
    filterButtons->addWidget(clear);
    filterButtons->addStretch();
    filters->addLayout(filterButtons, 3, 1, 1, 3);
    layout->addLayout(filters);

    // The grid comes before the table that shows it, and the table before the connections to its
    // header and selection model further down.
    m_grid = new SkuLookupGrid(model, this);
    m_list = listView(this, m_grid);
    layout->addWidget(m_list);

    QPushButton* select = platform::button(this, "cmdSelect", QStringLiteral("Select Item <F5>"));
    QPushButton* notes = platform::button(this, "cmdSkuNotes", QStringLiteral("SKU Notes"));
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {select, notes, exit});
    platform::chainTabOrder({m_department, m_item, m_desc1, m_orAnd, m_desc2, filter, clear, m_list,
                             select, notes, exit});

    // activated is raised by the user's choice and not by setCurrentIndex, so refresh can set the
    // box without running chooseDepartment again.
    connect(m_department, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        command([this, row] { m_model.chooseDepartment(static_cast<size_t>(row)); });
    });
    // textEdited is likewise silent when the program sets the text. Each change reaches the model
    // at once, so the model already has the full text when filter or one of the leave handlers
    // runs.
    connect(m_item, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setItemText(stdText(text)); });
    connect(m_desc1, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setDesc1(stdText(text)); });
    connect(m_desc2, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setDesc2(stdText(text)); });
    connect(m_orAnd, &QPushButton::clicked, this,
            [this] { command([this] { m_model.toggleOrAnd(); }); });
    connect(filter, &QPushButton::clicked, this, [this] { command([this] { m_model.filter(); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { command([this] { m_model.clearFilters(); }); });
    connect(select, &QPushButton::clicked, this, [this] { command([this] { m_model.select(); }); });
    connect(notes, &QPushButton::clicked, this,
            [this] { command([this] { m_model.skuNotes(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // The first click of the pair has already made the row current through currentRowChanged, so
    // select works on the row that was clicked.
    connect(m_list, &QTableView::doubleClicked, this,
            [this] { command([this] { m_model.select(); }); });
    // sortBy takes a field and not a position, so the number of the clicked heading is looked up
    // in the same column list that supplies the captions.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        command([this, section] {
            m_model.sortBy(SkuLookup::columns().at(static_cast<size_t>(section)).field);
        });
    });
    // Reports the row the user moves to. m_filling holds back the changes made by refresh itself,
    // and the isValid test holds back the case of no current row, which would otherwise arrive as
    // row -1.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_filling && current.isValid()) {
                    m_model.setCurrent(current.row());
                }
            });
    // These four pass their events through eventFilter first. Keys that the other widgets leave
    // unused come to the form by way of keyPressEvent.
    for (QWidget* watched : {static_cast<QWidget*>(m_item), static_cast<QWidget*>(m_desc1),
                             static_cast<QWidget*>(m_desc2), static_cast<QWidget*>(m_list)}) {
        watched->installEventFilter(this);
    }
    // refresh may move the focus where the model asks, so the Item box is given the focus after it
    // and not before.
    refresh();
    m_item->setFocus();
}

// There is nothing to delete by hand: the widgets and the grid have the form as an ancestor, and
// Qt deletes them with it.
SkuLookupView::~SkuLookupView() = default;

// Sees the events of the watched widgets before they do. Returning true ends an event here; the
// rest go to the base class, whose answer decides whether the widget gets them.
bool SkuLookupView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::string name = keyName(*key);
        if (!name.empty()) {
            bool taken = false;
            // taken is a local captured by reference and read right after the call, so this relies
            // on command running the lambda before it returns.
            command([this, &name, &taken] { taken = m_model.pressKey(name); });
            if (taken) {
                return true;
            }
        }
        // Enter in the list does the same as the Select Item button. It is used up here so that
        // neither the table nor the form acts on it as well.
        if (watched == m_list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            command([this] { m_model.select(); });
            return true;
        }
    }
    // The click is reported but not used up: it goes on to the box, which still places its cursor
    // once clickDesc1 has run.
    if (event->type() == QEvent::MouseButtonPress && watched == m_desc1 && !m_filling) {
        command([this] { m_model.clickDesc1(); });
    }
    // Losing the focus to another window or to a popup, such as the box's own context menu, does
    // not count as leaving, since the focus comes back afterwards. The m_filling test covers the
    // setFocus calls in refresh, which would otherwise run leaveItem or leaveDesc2 in the middle
    // of it.
    if (event->type() == QEvent::FocusOut && !m_filling) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_item) {
                command([this] { m_model.leaveItem(); });
            } else if (watched == m_desc2) {
                command([this] { m_model.leaveDesc2(); });
            }
        }
    }
    return FormView::eventFilter(watched, event);
}

// Serves the function keys when the focus is on a widget without the event filter, such as the
// department box or a button. What the model does not take goes on to the base class.
void SkuLookupView::keyPressEvent(QKeyEvent* event) {
    const std::string name = keyName(*event);
    if (!name.empty()) {
        bool taken = false;
        command([this, &name, &taken] { taken = m_model.pressKey(name); });
        if (taken) {
            return;
        }
    }
    FormView::keyPressEvent(event);
}

void SkuLookupView::refresh() {
    // Stays set to the end of the function, past the focus change, because selectRow and setFocus
    // both raise events whose handlers call the model.
    m_filling = true;
    if (m_department->currentIndex() != static_cast<int>(m_model.department())) {
        m_department->setCurrentIndex(static_cast<int>(m_model.department()));
    }
    showText(*m_item, m_model.itemText());
    showText(*m_desc1, m_model.desc1());
    showText(*m_desc2, m_model.desc2());
    m_orAnd->setText(qtText(m_model.orAndCaption()));
    // The reset clears the selection, so selectRow has to follow it; in the other order the
    // current row would be lost.
    m_grid->reset();
    selectRow(*m_list, m_model.current());
    // The focus moves last, when the list already has its row. Stay leaves it where it is, so a
    // refresh while the user types does not pull the cursor away.
    switch (m_model.takeFocus()) {
        case SkuLookup::Focus::Item:
            m_item->setFocus(Qt::OtherFocusReason);
            break;
        case SkuLookup::Focus::List:
            m_list->setFocus(Qt::OtherFocusReason);
            break;
        case SkuLookup::Focus::Stay:
            break;
    }
    m_filling = false;
}

// --- skulkup and skulkup2 ---------------------------------------------------------------------

SkuListLookupView::SkuListLookupView(SkuListLookup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(model.title()));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // Shared by both menus below, so that Exit runs fileExit whichever one is put up.
    const auto exit = [this] { command([this] { m_model.fileExit(); }); };
    if (model.kind() == SkuListLookup::Kind::Items) {
        (void)core::putUpGenmenu(*this, *layout, exit, [](const char*) {});
    } else {
        (void)lookupMenu(
            *this, *layout, exit, [] {}, [] {});
    }
    layout->addWidget(platform::headingLabel(this, qtText(model.heading())));
    auto* filters = new QGridLayout;
    m_department = departmentBox(this, model.departments());
    auto* department = new QLabel(QStringLiteral("Department"), this);
    department->setBuddy(m_department);
    filters->addWidget(department, 0, 0);
    filters->addWidget(m_department, 0, 1);
    // Only the Items kind gets a description box. For the other kind m_desc stays null, so code
    // that uses it must check first, as refresh does.
    if (model.kind() == SkuListLookup::Kind::Items) {
        m_desc = new QLineEdit(this);
        m_desc->setObjectName("txtDescFilter");
        platform::limitCharacters(*m_desc, 100);
        auto* desc = new QLabel(QStringLiteral("Only show descriptions with:"), this);
        desc->setBuddy(m_desc);
        filters->addWidget(desc, 1, 0);
        filters->addWidget(m_desc, 1, 1);
        connect(m_desc, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_model.setDescText(stdText(text)); });
        m_desc->installEventFilter(this);
    }
    layout->addLayout(filters);
    m_grid = new SkuListLookupGrid(model, this);
    m_list = listView(this, m_grid);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_list);
    QPushButton* select =
        platform::button(this, "cmdSelect", QStringLiteral("Select"), qtText(kSelectStatusText));
    QPushButton* cancel =
        platform::iconButton(this, QStringLiteral("cmdCancel"), QStyle::SP_DialogCancelButton,
                             qtText(kCancelStatusText));
    platform::addButtonRow(*layout, {select, cancel});
    connect(m_department, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        command([this, row] { m_model.chooseDepartment(static_cast<size_t>(row)); });
    });
    connect(select, &QPushButton::clicked, this, [this] { command([this] { m_model.select(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    connect(m_list, &QTableView::doubleClicked, this,
            [this] { command([this] { m_model.select(); }); });
    // The same guard as in SkuLookupView: only a valid row that refresh did not set itself is
    // passed on.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_filling && current.isValid()) {
                    m_model.moveTo(current.row());
                }
            });
    m_list->installEventFilter(this);
    refresh();
}

SkuListLookupView::~SkuListLookupView() = default;

// Handles Enter in the list and the leaving of the description box; other events pass through.
// Function keys get no treatment of their own in this form.
bool SkuListLookupView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == m_list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            command([this] { m_model.select(); });
            return true;
        }
    }
    // watched is never null, so this cannot hold when the form has no description box. Window
    // changes and popups are left out for the same reason as in SkuLookupView.
    if (event->type() == QEvent::FocusOut && watched == m_desc && !m_filling) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            command([this] { m_model.leaveDesc(); });
        }
    }
    return FormView::eventFilter(watched, event);
}

void SkuListLookupView::refresh() {
    m_filling = true;
    if (m_department->currentIndex() != static_cast<int>(m_model.department())) {
        m_department->setCurrentIndex(static_cast<int>(m_model.department()));
    }
    if (m_desc != nullptr) {
        showText(*m_desc, m_model.descText());
    }
    // Reset first, then the row, as in the other form. The focus is not touched here.
    m_grid->reset();
    selectRow(*m_list, m_model.current());
    m_filling = false;
}

}  // namespace quorvane::inventory

/*
 * Builds the purchase type list and the edit screen, and registers the views for this group of
 * models. The list copies the model's rows into a table and reports the selected row back, with a
 * flag that keeps its own refilling from being taken for a selection. The edit screen hands over
 * each change as it is made, then lets the model say after certain commands whether the cursor
 * should go to the source code box. In both, refresh() is the path from model to widgets and must
 * not trigger the path back.
 */
#include "customers/ui/purchase_types_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::showText;
using platform::stdText;

// --- the list -----------------------------------------------------------------------------

PurchaseTypesDisplayView::PurchaseTypesDisplayView(CustomerPurchaseTypesDisplay& model,
                                                   QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Display Customer Purchase Types"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Customer Purchase Types")));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName("grdTemp_cpt");
    QStringList headings;
    // The headings decide the number of table columns, while refresh() fills a fixed four cells a
    // row. Adding a column means changing both places.
    for (std::string_view heading : kPurchaseTypeColumns) {
        headings << qtText(heading);
    }
    m_grid->setColumnCount(static_cast<int>(headings.size()));
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place; a double click opens the model's edit step instead.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStatusTip(qtText(kPurchaseTypesStatusText));
    m_grid->setMinimumWidth(m_grid->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('x'))));
    layout->addWidget(m_grid);

    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* remove = platform::button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    // Read once, while the view is built. refresh() does not look at it again.
    browse->setVisible(model.browseVisible());
    platform::addButtonRow(*layout, {add, remove, browse, exit});
    QStatusBar* status = platform::addStatusBar(*layout, this);
    status->showMessage(qtText(kPurchaseTypesStatusText));

    // Tells the model which row is current, so that commands without a row argument, such as
    // del(), can rely on it. Changes that refresh() causes itself are filtered out by the flag.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.setCurrent(row);
        }
    });
    // Passes the row that was clicked, so this handler does not depend on the current row having
    // been reported first.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { command([this, row] { m_model.edit(row); }); });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.del(); }); });
    connect(browse, &QPushButton::clicked, this, [this] { command([this] { m_model.browse(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// Rebuilds the table from the model's rows. The flag must be up before setRowCount(), because
// removing rows can move Qt's current cell. If the table shrinks from 5 rows to 3 while row 4 is
// current, the handler would otherwise overwrite the model's row before it is read further down.
void PurchaseTypesDisplayView::refresh() {
    m_filling = true;
    const std::vector<PurchaseTypeRow>& rows = m_model.rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const PurchaseTypeRow& row = rows[i];
        // These four texts must stay in the order of the headings.
        const std::string cells[] = {row.purchType, row.advert, row.setAdvert, row.isDefault};
        for (int column = 0; column < 4; ++column) {
            // The table takes ownership of the new item and deletes the one it replaces, so
            // repeated refreshes do not pile up items.
            m_grid->setItem(static_cast<int>(i), column,
                            new QTableWidgetItem(qtText(cells[column])));
        }
    }
    // A negative index means the model has no current row, and the table's selection is then left
    // as Qt has it.
    if (m_model.current() >= 0) {
        m_grid->setCurrentCell(m_model.current(), 0);
    }
    // Cleared only after setCurrentCell(), which itself emits currentCellChanged.
    m_filling = false;
}

// --- the edit screen ----------------------------------------------------------------------

PurchaseTypeEditView::PurchaseTypeEditView(CustomerPurchaseTypeEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Add/Edit Customer Purchase Types"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Add/Edit Types")));
    auto* grid = new QGridLayout;
    m_type = new QLineEdit(this);
    m_type->setObjectName("txtPurch_type");
    // The length limits come from the model, not from constants in the view.
    platform::limitCharacters(*m_type, model.purchTypeWidth());
    platform::keepUpperCase(*m_type);
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    platform::limitCharacters(*m_advert, model.advertWidth());
    platform::keepUpperCase(*m_advert);
    QPushButton* sourceCode =
        platform::button(this, "cmdSourceCode", QStringLiteral("Source Code"));
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(sourceCode, 1, 0);
    grid->addWidget(m_advert, 1, 1);
    layout->addLayout(grid);
    m_setAdvert = new QCheckBox(QStringLiteral("Automatically Set Source Code On Order?"), this);
    m_setAdvert->setObjectName("chkSet_advert");
    m_default = new QCheckBox(QStringLiteral("Use As Default Type?"), this);
    m_default->setObjectName("chkDefault");
    m_wholesale = new QCheckBox(QStringLiteral("Wholesale?"), this);
    m_wholesale->setObjectName("chkWholesale");
    layout->addWidget(m_setAdvert);
    layout->addWidget(m_default);
    layout->addWidget(m_wholesale);
    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});

    // Typed text goes to the model at each edit, so save() needs no separate step to collect it
    // from the boxes.
    connect(m_type, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setPurchType(stdText(text)); });
    connect(m_advert, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setAdvert(stdText(text)); });
    // editingFinished comes on Enter and again when the box loses focus, even if nothing was
    // typed. The modified flag lets leaveAdvert() run only after a real edit.
    connect(m_advert, &QLineEdit::editingFinished, this, [this] {
        if (!m_advert->isModified()) {
            return;
        }
        // Cleared before the command runs: should the command move the focus, the box emits
        // editingFinished again, and the handler must then return at once.
        m_advert->setModified(false);
        command([this] { (void)m_model.leaveAdvert(); });
        // Called after command() so that a focus request made by the model during the command is
        // honoured.
        takeFocus();
    });
    connect(sourceCode, &QPushButton::clicked, this, [this] {
        command([this] { m_model.sourceCode(); });
        takeFocus();
    });
    connect(m_setAdvert, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setSetAdvertOnOrder(on); });
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_model.setUseAsDefault(on); });
    connect(m_wholesale, &QCheckBox::toggled, this, [this](bool on) { m_model.setWholesale(on); });
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] { (void)m_model.save(); });
        takeFocus();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Carries out the model's wish for the cursor. The closed() test comes first because the command
// just run may have ended the screen. The only request acted on is "advert"; any other answer
// leaves the focus where it is.
void PurchaseTypeEditView::takeFocus() {
    if (m_model.closed()) {
        return;
    }
    if (m_model.takeFocusRequest() == "advert") {
        m_advert->setFocus();
        // Selects the text so that the next keystroke replaces the code.
        m_advert->selectAll();
    }
}

void PurchaseTypeEditView::refresh() {
    showText(*m_type, m_model.purchType());
    showText(*m_advert, m_model.advert());
    // The three values are read from the model while the list is built, before the first box is
    // changed.
    for (auto [box, on] : {std::pair{m_setAdvert, m_model.setAdvertOnOrder()},
                           std::pair{m_default, m_model.useAsDefault()},
                           std::pair{m_wholesale, m_model.wholesale()}}) {
        // setChecked() emits toggled when the state changes, which would call the model's setters
        // in the middle of a refresh. The blocker silences one box and ends with each pass of the
        // loop.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

// Pairs each model type with the view type that shows it.
void registerPurchaseTypeViews(platform::QtScreens& screens) {
    screens.addView<CustomerPurchaseTypesDisplay, PurchaseTypesDisplayView>();
    screens.addView<CustomerPurchaseTypeEdit, PurchaseTypeEditView>();
    // The browse list has no view class of its own and uses the general table view from core.
    screens.addView<CustomerPurchaseTypesBrowse, core::TableGridView>();
}

}  // namespace quorvane::customers

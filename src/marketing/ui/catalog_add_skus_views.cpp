/*
 * Builds the two-list screen on which SKUs are moved in and out of a catalog, and keeps it in step
 * with a CatalogAddSkus model. The constructor lays out the widgets, connects their signals and
 * then calls refresh() for the first fill. Button clicks and item activations go to the model
 * through command(), while plain row changes call it directly. State flows back only in refresh(),
 * which copies texts, rows and enabled flags from the model, so the view holds no list data of its
 * own.
 */
#include "marketing/ui/catalog_add_skus_views.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;

namespace {

/// The width of a list line (`descline`): the item in 18 and the description in 50.
constexpr int kLineWidth = 68;

QLabel* plainLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    return label;
}

// Keeps the order and count of the entries, so row n on screen is entry n in the model. The row
// numbers handed back to the model depend on this; sorting or filtering here would make them point
// at other SKUs.
std::vector<std::string> linesOf(const std::vector<AddSkuEntry>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const AddSkuEntry& entry : entries) {
        lines.push_back(entry.line);
    }
    return lines;
}

}  // namespace

CatalogAddSkusView::CatalogAddSkusView(CatalogAddSkus& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kAddSkusHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAddSkusHeading)));

    auto* catalogRow = new QHBoxLayout;
    m_catalog = platform::displayBox(this, "txtCatalog");
    catalogRow->addWidget(plainLabel(this, "lblCatalog", kAddSkusCatalogLabel));
    catalogRow->addWidget(m_catalog, 1);
    layout->addLayout(catalogRow);

    auto* lists = new QGridLayout;
    m_available = platform::fixedList(this, "lstAvailable", kLineWidth);
    m_used = platform::fixedList(this, "lstUsed", kLineWidth);
    lists->addWidget(plainLabel(this, "lblAvailable", kAddSkusAvailableLabel), 0, 0);
    lists->addWidget(plainLabel(this, "lblInCatalog", kAddSkusInCatalogLabel), 0, 2);
    lists->addWidget(m_available, 1, 0);
    auto* moves = new QVBoxLayout;
    m_add = platform::button(this, "cmdAddSku", QStringLiteral("Add SKU- >"));
    m_remove = platform::button(this, "RemoveItem", QStringLiteral("<- Remove SKU"));
    m_removeAll = platform::button(this, "MoveAllItem", QStringLiteral("<- Remove all"));
    // The stretches above and below share the spare height, which keeps the three buttons centred
    // beside the lists.
    moves->addStretch();
    moves->addWidget(m_add);
    moves->addWidget(m_remove);
    moves->addWidget(m_removeAll);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_used, 1, 2);
    layout->addLayout(lists, 1);

    auto* importRow = new QHBoxLayout;
    m_importFile = platform::displayBox(this, "txtImportFile");
    QPushButton* getFile = platform::button(this, "cmdGetFile", QStringLiteral("Get File"));
    QPushButton* import = platform::button(this, "cmdImport", QStringLiteral("Import"));
    importRow->addWidget(m_importFile, 1);
    importRow->addWidget(getFile);
    importRow->addWidget(import);
    layout->addLayout(importRow);

    QPushButton* ok = platform::button(this, "OKBtn", QStringLiteral("OK"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {ok, cancel});
    // Follows the screen from left to right, then down. The catalog and import file boxes are left
    // out because they only display text.
    platform::chainTabOrder(
        {m_available, m_add, m_remove, m_removeAll, m_used, getFile, import, ok, cancel});

    // Two kinds of change are ignored: those caused by refresh() itself, and row -1, which Qt
    // reports when no row is current.
    connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            m_model.setAvailableCurrent(row);
        }
    });
    connect(m_used, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            m_model.setUsedCurrent(row);
        }
    });
    // The row is read before command() starts and captured by value, so the model gets the row
    // that was activated.
    connect(m_available, &QListWidget::itemActivated, this, [this] {
        const int row = m_available->currentRow();
        command([this, row] { m_model.chooseAvailable(row); });
    });
    connect(m_used, &QListWidget::itemActivated, this, [this] {
        const int row = m_used->currentRow();
        command([this, row] { m_model.chooseUsed(row); });
    });
    connect(m_add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { command([this] { m_model.remove(); }); });
    connect(m_removeAll, &QPushButton::clicked, this,
            [this] { command([this] { m_model.removeAll(); }); });
    // The result is dropped because the view reads the file name back through importFile() in
    // refresh().
    connect(getFile, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.getFile(); }); });
    connect(import, &QPushButton::clicked, this,
            [this] { command([this] { m_model.importItems(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { command([this] { (void)m_model.ok(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    // Runs after every widget exists, since it writes to nearly all of them. Focus comes
    // afterwards because a disabled list cannot take it.
    refresh();
    m_available->setFocus();
}

// Takes the same route as the Cancel button, leaving the model to handle the request instead of
// closing the view here.
void CatalogAddSkusView::reject() {
    command([this] { m_model.cancel(); });
}

void CatalogAddSkusView::refresh() {
    // Refilling a list can emit currentRowChanged. Without this flag, a passing row such as 0
    // would overwrite the model's current row, say 3, before it was read for the fill.
    m_filling = true;
    m_catalog->setText(qtText(m_model.catalogTitle()));
    m_importFile->setText(qtText(m_model.importFile()));
    platform::fillList(*m_available, linesOf(m_model.available()), m_model.availableCurrent());
    platform::fillList(*m_used, linesOf(m_model.used()), m_model.usedCurrent());
    m_available->setEnabled(m_model.availableEnabled());
    m_add->setEnabled(m_model.addEnabled());
    m_remove->setEnabled(m_model.removeEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
    m_filling = false;
}

}  // namespace quorvane::marketing

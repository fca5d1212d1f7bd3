/*
 * Builds two forms over screen models: one gathers the choices for the inventory and SKU imports,
 * the other lists exception rows in a grid. In the import form a click or tick travels through
 * command to a setter or action of Stsskus, and refresh copies the model's state back into the
 * widgets. That copy blocks the signals of the options and boxes, so showing a value does not send
 * it to the model again as if the user had chosen it. The exceptions grid is filled from its model
 * and takes no typing.
 */
#include "inventory/ui/item_import_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;

namespace {

// The parent decides which options exclude each other, because Qt treats auto-exclusive radio
// buttons under one parent as a group. Both options of a section therefore need that section's
// group box as parent, and the two sections keep separate choices.
QRadioButton* option(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QRadioButton(qtText(caption), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

QCheckBox* box(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QCheckBox(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// Shows the stored format on a pair of options. A text that equals neither constant leaves both
// clear; a stored kDbfFileOption clears the first and checks the second.
void showOption(QRadioButton& ascii, QRadioButton& dbf, const std::string& chosen) {
    const QSignalBlocker blockAscii(&ascii);
    const QSignalBlocker blockDbf(&dbf);
    // Neither is shown chosen until a format has been stored.
    ascii.setAutoExclusive(false);
    dbf.setAutoExclusive(false);
    // Exclusivity has to be off for these two calls: Qt ignores setChecked(false) on the checked
    // button of an exclusive group, so a shown choice could not be cleared back to none. It is
    // switched on again once both states are set, so that the user's clicks exclude each other.
    ascii.setChecked(chosen == kAsciiFileOption);
    dbf.setChecked(chosen == kDbfFileOption);
    ascii.setAutoExclusive(true);
    dbf.setAutoExclusive(true);
}

// Without the blocker, a refresh that changes a box would emit toggled and call the matching
// setter through command.
void showBox(QCheckBox& box, bool on) {
    const QSignalBlocker block(&box);
    box.setChecked(on);
}

}  // namespace

// Creates the widgets, connects them and calls refresh last, because refresh writes through the
// member pointers set here.
StsskusView::StsskusView(Stsskus& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kItemImportHeading));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kItemImportHeading)));

    auto* inventory =
        new QGroupBox(QStringLiteral("Import Inventory (On  Hand) information:"), this);
    inventory->setObjectName("grpInventory");
    auto* invGrid = new QGridLayout(inventory);
    m_invAscii = option(inventory, "optInvAscii", kAsciiFileOption);
    m_invDbf = option(inventory, "optInvDbf", kDbfFileOption);
    m_invFile = platform::displayBox(inventory, "txtInvfile");
    QPushButton* invGet = platform::button(inventory, "cmdGetInvFile", QStringLiteral("Get File"));
    m_expectDate =
        box(inventory, "chkUpdateexpectdate", QStringLiteral("Update 'Date Expected' field?"));
    m_removeDescriptor1 =
        box(inventory, "chkRemovedescriptor1", QStringLiteral("Remove Field Descriptor line"));
    // Nothing in this view enables this box again: refresh leaves it alone and the tab chain below
    // passes over it.
    m_removeDescriptor1->setEnabled(false);
    QPushButton* update =
        platform::button(inventory, "cmdUpdateInventory", QStringLiteral("Update Inventory"),
                         qtText(kUpdateInventoryStatus));
    QPushButton* browse =
        platform::button(inventory, "cmdBrowseExceptions", QStringLiteral("Browse Exceptions"));
    invGrid->addWidget(m_invAscii, 0, 0);
    invGrid->addWidget(m_invDbf, 0, 1);
    invGrid->addWidget(m_invFile, 1, 0, 1, 2);
    invGrid->addWidget(invGet, 1, 2);
    invGrid->addWidget(m_expectDate, 2, 0);
    invGrid->addWidget(m_removeDescriptor1, 2, 1);
    invGrid->addWidget(update, 3, 0);
    invGrid->addWidget(browse, 3, 1);
    layout->addWidget(inventory);

    auto* skus = new QGroupBox(QStringLiteral("Import SKUs (style numbers):"), this);
    skus->setObjectName("grpSkus");
    auto* skuGrid = new QGridLayout(skus);
    m_impAscii = option(skus, "optImpAscii", kAsciiFileOption);
    m_impDbf = option(skus, "optImpDbf", kDbfFileOption);
    m_skuFile = platform::displayBox(skus, "txtSkufile");
    QPushButton* skuGet = platform::button(skus, "cmdGetSkuFile", QStringLiteral("Get File"));
    m_catalogFormat =
        box(skus, "chkUseCatskuFormat", QStringLiteral("Use Catalog Sku Export Format?"));
    m_catalogFormat->setToolTip(qtText(kCatalogFormatToolTip));
    m_removeDescriptor2 =
        box(skus, "chkRemovedescriptor2", QStringLiteral("Remove Field Descriptor line"));
    QPushButton* import = platform::button(skus, "cmdImportSkus", QStringLiteral("Import SKUs"));
    skuGrid->addWidget(m_impAscii, 0, 0);
    skuGrid->addWidget(m_impDbf, 0, 1);
    skuGrid->addWidget(m_skuFile, 1, 0, 1, 2);
    skuGrid->addWidget(skuGet, 1, 2);
    skuGrid->addWidget(m_catalogFormat, 2, 0);
    skuGrid->addWidget(m_removeDescriptor2, 2, 1);
    skuGrid->addWidget(import, 3, 0);
    layout->addWidget(skus);

    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {exitButton});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_invAscii, m_invDbf, invGet, m_expectDate, update, browse, m_impAscii,
                             m_impDbf, skuGet, m_catalogFormat, m_removeDescriptor2, import,
                             exitButton});

    // Going from one option to the other emits toggled twice, false from the one left and true
    // from the one chosen. The test of on lets just the second through, so a change from ASCII to
    // DBF calls setInvSel(kDbfFileOption) once and sends nothing for m_invAscii.
    connect(m_invAscii, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setInvSel(kAsciiFileOption); });
        }
    });
    connect(m_invDbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setInvSel(kDbfFileOption); });
        }
    });
    connect(m_impAscii, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setImpSel(kAsciiFileOption); });
        }
    });
    connect(m_impDbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setImpSel(kDbfFileOption); });
        }
    });
    connect(m_expectDate, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setUpdateExpectDate(on); }); });
    connect(m_catalogFormat, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setUseCatalogFormat(on); }); });
    connect(m_removeDescriptor2, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setRemoveDescriptor2(on); }); });
    connect(invGet, &QPushButton::clicked, this,
            [this] { command([this] { m_model.getInventoryFile(); }); });
    connect(skuGet, &QPushButton::clicked, this,
            [this] { command([this] { m_model.getSkuFile(); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { command([this] { m_model.updateInventory(); }); });
    connect(browse, &QPushButton::clicked, this,
            [this] { command([this] { m_model.browseExceptions(); }); });
    connect(import, &QPushButton::clicked, this,
            [this] { command([this] { m_model.importSkus(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void StsskusView::refresh() {
    const ItemImportState& state = m_model.state();
    showOption(*m_invAscii, *m_invDbf, state.invSel);
    showOption(*m_impAscii, *m_impDbf, state.impSel);
    showText(*m_invFile, m_model.invFile());
    showText(*m_skuFile, m_model.skuFile());
    showBox(*m_expectDate, state.updateexpectdate);
    showBox(*m_catalogFormat, state.vl_use_catsku_format);
    showBox(*m_removeDescriptor2, state.lremovedescriptor2);
    // The model decides at each refresh whether this box can be used; its tick is shown even while
    // it is disabled.
    m_removeDescriptor2->setEnabled(m_model.removeDescriptor2Enabled());
}

InvadjExceptionsBrowseView::InvadjExceptionsBrowseView(InvadjExceptionsBrowse& model,
                                                       QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kExceptionsTitle));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("grdExceptions");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected, so making a single cell current in refresh marks its full row.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_grid);
    addCloseButton(*layout, QStringLiteral("Close"), [this] { m_model.exit(); });
    refresh();
}

// Refills the grid with one column per field name and one row per record. The grid owns the items
// passed to setItem and deletes an item that a new one replaces, so repeated calls do not pile
// them up.
void InvadjExceptionsBrowseView::refresh() {
    const std::vector<std::string>& fields = m_model.fields();
    // Both counts come before the labels and cells, since labels beyond the column count are
    // dropped and setItem needs a row and column inside the table. With 3 fields and 2 rows, the
    // loops below fill columns 0 to 2 of rows 0 and 1, six items in all.
    m_grid->setColumnCount(static_cast<int>(fields.size()));
    m_grid->setRowCount(static_cast<int>(m_model.rowCount()));
    QStringList headers;
    for (const std::string& field : fields) {
        headers << qtText(field);
    }
    m_grid->setHorizontalHeaderLabels(headers);
    for (size_t r = 0; r < m_model.rowCount(); ++r) {
        for (size_t c = 0; c < fields.size(); ++c) {
            m_grid->setItem(static_cast<int>(r), static_cast<int>(c),
                            new QTableWidgetItem(qtText(m_model.cell(r, c))));
        }
    }
    // An empty list has no row to make current, so currentRow is not asked for then.
    if (m_model.rowCount() > 0) {
        m_grid->setCurrentCell(static_cast<int>(m_model.currentRow()), 0);
    }
}

}  // namespace quorvane::inventory

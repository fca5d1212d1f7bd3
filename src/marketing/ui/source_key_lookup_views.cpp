/*
 * Puts up two screens: a lookup that picks a source key from a list, and a form that sets the item
 * and new price of a SKU. The lookup's list holds no lines of its own; SourceKeyLines passes each
 * request for a row on to the SourceKeyLookup model, so a change of the rows has to be announced
 * with reset(). In both screens buttons run model calls through command(), and refresh() brings
 * the widgets in line with the model. The form also remembers whether its item still needs a
 * lookup, and lets the model say where the focus goes.
 */
#include "marketing/ui/source_key_lookup_views.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::showText;
using platform::stdText;

/// The lines of the lookup as a list reads them: asked for row by row, so only the rows
/// shown are read.
class SourceKeyLines : public QAbstractListModel {
public:
    // Only a reference is kept, so the SourceKeyLookup has to outlive this object.
    SourceKeyLines(SourceKeyLookup& model, QObject* parent)
        : QAbstractListModel(parent), m_model(model) {}
    // A valid parent is a row of the list, and rows have no children, so the answer is 0 there.
    // Only the invisible root has the lines.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_model.rowCount());
    }
    // Roles other than the display text get an empty QVariant, which leaves font, colour and
    // alignment to the view.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        return qtText(m_model.line(index.row()));
    }
    // Nothing is replaced between the two calls because the lines live in m_model. Call it after
    // the model has changed, so that the view asks for the count and the visible rows afresh.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    SourceKeyLookup& m_model;
};

SourceKeyLookupView::SourceKeyLookupView(SourceKeyLookup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The view's reject() is empty as well, so the screen is left through the model: by Select,
    // Cancel, a chosen row or the menu's exit.
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kSourceKeyLookupCaption));
    setProperty("helpTopic", kSourceKeyLookupHelpTopic);
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.fileExit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kSourceKeyLookupTitle)));

    m_exclude = new QCheckBox(qtText(kExcludeExpiredCaption), this);
    m_exclude->setObjectName("chkExclude");
    layout->addWidget(m_exclude);

    m_lines = new SourceKeyLines(model, this);
    m_list = new QListView(this);
    m_list->setObjectName("lstAdverts");
    // This has to come before the connection to selectionModel() further down, because setModel()
    // gives the view a new selection model.
    m_list->setModel(m_lines);
    // With uniform sizes the view measures one row and takes the rest to be alike. Without this it
    // would ask for the text of every row to lay them out, and the row-by-row reading would be
    // lost.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // This is room for half of 60 characters plus 24 pixels. With characters 8 pixels wide it
    // comes to 480 / 2 + 24 = 264.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(60, 'W')) / 2 + 24);
    m_list->setMinimumHeight(280);
    m_list->installEventFilter(this);
    layout->addWidget(m_list);

    QPushButton* select = platform::button(this, "cmdSelect", QStringLiteral("&Select"),
                                           qtText(kSelectAdvertStatusText));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("&Cancel"),
                                           qtText(kCancelLookupStatusText));
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse Data"));
    platform::addButtonRow(*layout, {m_browse, select, cancel});
    platform::addStatusBar(*layout, this);
    // Browse Data stands first in the button row but comes last in the tab order, so Tab goes from
    // the list straight to Select.
    platform::chainTabOrder({m_exclude, m_list, select, cancel, m_browse});

    // The reset belongs in the same command and after the new setting, since the filter can change
    // which lines stand at the rows already shown.
    connect(m_exclude, &QCheckBox::clicked, this, [this](bool on) {
        command([this, on] {
            (void)m_model.setExcludeExpired(on);
            m_lines->reset();
        });
    });
    // Moving through the list keeps the model's current row up to date, which select() depends on
    // as it is given no row. An invalid index, as when there is no current row, is passed over.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) {
                    m_model.setCurrent(index.row());
                }
            });
    // A double click names its row itself and so does not depend on the current row.
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        command([this, index] { m_model.choose(index.row()); });
    });
    connect(select, &QPushButton::clicked, this, [this] { command([this] { m_model.select(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { command([this] { m_model.browseData(); }); });
    refresh();
    // Starting in the list lets the arrow keys and Return work at once.
    m_list->setFocus();
}

// There is nothing to delete by hand: the widgets and m_lines are children of this view, and Qt
// deletes them with it.
SourceKeyLookupView::~SourceKeyLookupView() = default;

// Return in the list does the same as the Select button. The key is swallowed so that the list
// does not handle it too.
bool SourceKeyLookupView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            command([this] { m_model.select(); });
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

void SourceKeyLookupView::refresh() {
    {
        const QSignalBlocker block(m_exclude);
        m_exclude->setChecked(m_model.excludeExpired());
    }
    m_exclude->setEnabled(m_model.excludeEnabled());
    m_browse->setVisible(m_model.browseVisible());
    if (m_lines->rowCount() != static_cast<int>(m_model.rowCount())) {
        m_lines->reset();
    }
    // A negative number means the model has no current row, and the list is then left where it is.
    const int current = static_cast<int>(m_model.current());
    if (current >= 0 && m_list->currentIndex().row() != current) {
        const QSignalBlocker block(m_list->selectionModel());
        m_list->setCurrentIndex(m_lines->index(current));
    }
}

// --- "Select Sku" ---------------------------------------------------------------------------

AdvertSkuAeView::AdvertSkuAeView(AdvertSkuAe& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSelectSkuCaption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    platform::limitCharacters(*m_item, model.itemWidth());
    platform::keepUpperCase(*m_item);
    // This is set once, while refresh() asks again for the two buttons, so the box counts on
    // itemEditable() keeping its value while the screen is up.
    m_item->setReadOnly(!model.itemEditable());
    m_selectItem = platform::button(this, "cmdSelectItem", QStringLiteral("Select Item"));
    m_duplicate =
        platform::button(this, "cmdDuplicate", QStringLiteral("Duplicate"), qtText(kDuplicateTip));
    m_sku = platform::displayBox(this, "txtSku");
    m_desc = platform::displayBox(this, "txtDescription");
    m_listPrice = platform::displayBox(this, "txtListPrice");
    m_listPrice->setAlignment(Qt::AlignRight);
    m_newPrice = new QLineEdit(this);
    m_newPrice->setObjectName("txtNewPrice");
    m_newPrice->setAlignment(Qt::AlignRight);
    // Nine characters hold a price such as 123456.78, decimal point included.
    platform::limitCharacters(*m_newPrice, 9);

    // Each label takes its box as buddy, so the boxes have to be made before the labels.
    const auto label = [this](const char* name, const char* caption, QWidget* buddy) {
        auto* made = new QLabel(QString::fromLatin1(caption), this);
        made->setObjectName(name);
        made->setBuddy(buddy);
        return made;
    };
    grid->addWidget(label("lblItem", "Item", m_item), 0, 0);
    grid->addWidget(m_item, 0, 1);
    grid->addWidget(m_selectItem, 0, 2);
    grid->addWidget(m_duplicate, 0, 3);
    grid->addWidget(label("lblSku", "Sku", m_sku), 1, 0);
    grid->addWidget(m_sku, 1, 1);
    grid->addWidget(label("lblDescription", "Description", m_desc), 2, 0);
    grid->addWidget(m_desc, 2, 1, 1, 3);
    grid->addWidget(label("lblListPrice", "List Price", m_listPrice), 3, 0);
    grid->addWidget(m_listPrice, 3, 1);
    grid->addWidget(label("lblNewPrice", "New Price", m_newPrice), 4, 0);
    grid->addWidget(m_newPrice, 4, 1);
    layout->addLayout(grid);

    QPushButton* save = platform::iconButton(this, QStringLiteral("cmdSave"),
                                             QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {save, exit});
    platform::addStatusBar(*layout, this);
    // The SKU, description and list price boxes only display values and are left out of the chain.
    platform::chainTabOrder({m_item, m_selectItem, m_duplicate, m_newPrice, save, exit});

    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The mark is set before the model answers, so even a refused edit leads to a lookup when
        // the box is left.
        m_itemTyped = true;
        if (!m_model.setItem(stdText(text))) {
            refresh();
        }
    });
    connect(m_item, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box looks up what was typed there, once.
        if (m_itemTyped) {
            // Cleared before the command runs, so that another editingFinished raised meanwhile,
            // for example by the focus moving, does not start a second lookup. Return followed by
            // Tab also raises the signal twice.
            m_itemTyped = false;
            command([this] { m_model.leaveItem(); });
        }
    });
    // A refused price puts back this box alone. A full refresh() would also ask the model for the
    // focus while the user is typing.
    connect(m_newPrice, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setNewPrice(stdText(text))) {
            const QSignalBlocker block(m_newPrice);
            m_newPrice->setText(qtText(m_model.newPriceText()));
        }
    });
    connect(m_selectItem, &QPushButton::clicked, this,
            [this] { command([this] { m_model.selectItem(); }); });
    connect(m_duplicate, &QPushButton::clicked, this, [this] {
        // The comparison needs the item as it was before the command, and counts on command()
        // having finished when it returns. If duplicate() leaves the item alone, a lookup still
        // due from earlier typing stays due.
        const std::string before = m_model.item();
        command([this] { m_model.duplicate(); });
        // An item put into the box is looked up when the box is left, as a typed one is.
        m_itemTyped = m_itemTyped || m_model.item() != before;
    });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // refresh() may move the focus itself, so the starting focus is set after it: the item box if
    // it can be edited, otherwise the new price.
    refresh();
    (model.itemEditable() ? m_item : m_newPrice)->setFocus();
}

void AdvertSkuAeView::takeFocus() {
    switch (m_model.takeFocus()) {
        case AdvertSkuAe::Focus::Item:
            m_item->setFocus();
            break;
        case AdvertSkuAe::Focus::NewPrice:
            m_newPrice->setFocus();
            break;
        case AdvertSkuAe::Focus::Stay:
            break;
    }
}

// The focus is dealt with last, because disabling a button that has the focus would move it again.
void AdvertSkuAeView::refresh() {
    showText(*m_item, m_model.item());
    showText(*m_sku, m_model.sku());
    showText(*m_desc, m_model.description());
    showText(*m_listPrice, m_model.listPriceText());
    showText(*m_newPrice, m_model.newPriceText());
    m_selectItem->setEnabled(m_model.itemEditable());
    m_duplicate->setEnabled(m_model.itemEditable());
    takeFocus();
}

}  // namespace quorvane::marketing

/*
 * Puts up a screen with two filter boxes over a list of source keys and a second list for SKUs.
 * What the user does reaches the model through signal handlers and the event filter, mostly
 * wrapped in command(), and refresh() copies the model's texts, lines and selected rows back into
 * the widgets. While that copying runs, m_filling is set, so that the row and focus handlers do
 * not take the refresh for something the user did. List rows are passed to the model as plain
 * indexes, so the lists have to show the model's lines in the model's order.
 */
#include "marketing/ui/source_key_list_views.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "core/ui/menu_bars.h"
#include "marketing/source_keys.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Headings padded with spaces stand over their columns only in a fixed-pitch font, so column
// headings are made here and other labels in plainLabel().
QLabel* fixedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

QLabel* plainLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    return label;
}

// Serves both the key lines and the SKU lines, as any entry with a line member will do. Order and
// count are kept, which lets a list row be used as an index into the model.
template <typename Entry>
std::vector<std::string> linesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const Entry& entry : entries) {
        lines.push_back(entry.line);
    }
    return lines;
}

}  // namespace

SourceKeyMaintenanceView::SourceKeyMaintenanceView(SourceKeyMaintenance& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSourceKeyMaintenanceCaption));
    auto* layout = new QVBoxLayout(this);
    // The menu gets callbacks instead of the model, so its exit takes the same path through
    // command() as the close button.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kSourceKeyMaintenanceTitle)));

    // The key list and its filters.
    auto* filters = new QHBoxLayout;
    m_keyFilter = new QLineEdit(this);
    m_keyFilter->setObjectName("txtSkey");
    platform::limitCharacters(*m_keyFilter, static_cast<int>(kSourceKeyWidth));
    platform::keepUpperCase(*m_keyFilter);
    m_descFilter = new QLineEdit(this);
    m_descFilter->setObjectName("txtDesc");
    platform::limitCharacters(*m_descFilter, static_cast<int>(kDescFilterWidth));
    QLabel* keyLabel = plainLabel(this, "lblSkey", "SKey");
    keyLabel->setBuddy(m_keyFilter);
    QLabel* descLabel = plainLabel(this, "lblDesc", "Desc");
    descLabel->setBuddy(m_descFilter);
    filters->addWidget(keyLabel);
    filters->addWidget(m_keyFilter);
    filters->addWidget(descLabel);
    filters->addWidget(m_descFilter, 1);
    layout->addLayout(filters);

    layout->addWidget(plainLabel(this, "lblSourceKeys", kSourceKeysLabel));
    // The heading stands over the date and quantity columns of sourceKeyLine.
    QLabel* columns = fixedLabel(this, "lblKeyColumns", qtText(kSourceKeyListHeading));
    // The indent is 9 + 2 + 30 + 2 = 43 characters, measured in the label's own fixed font, so the
    // heading starts at the 44th character of a key line.
    columns->setIndent(columns->fontMetrics().horizontalAdvance(QString(9 + 2 + 30 + 2, 'W')));
    layout->addWidget(columns);
    // The width adds up to 65 characters, and its first four parts are the 43 of the heading's
    // indent. A change to one sum has to be made in the other.
    m_keys = platform::fixedList(this, "lstAdverts", 9 + 2 + 30 + 2 + 10 + 2 + 10);
    layout->addWidget(m_keys, 2);
    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* remove = platform::button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* close = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                              std::string_view("Close screen"));
    platform::addButtonRow(*layout, {add, remove, close});

    // The SKU panel.
    layout->addWidget(plainLabel(this, "lblSkuPanel", kSkuPanelLabel));
    // The padding puts ITEM at character 0, SKU at 19, DESCRIPTION at 39 and PRICE at 63. These
    // match the list width below, where 18 + 1, 18 + 2 and 22 + 2 give the same 19, 20 and 24.
    layout->addWidget(fixedLabel(this, "lblSkuColumns",
                                 QStringLiteral("ITEM").leftJustified(19, ' ') +
                                     QStringLiteral("SKU").leftJustified(20, ' ') +
                                     QStringLiteral("DESCRIPTION").leftJustified(24, ' ') +
                                     QStringLiteral("PRICE")));
    m_skus = platform::fixedList(this, "lstSkus", 18 + 1 + 18 + 2 + 22 + 2 + 7 + 2);
    layout->addWidget(m_skus, 1);
    QPushButton* addSku = platform::button(this, "cmdAddSku", QStringLiteral("Add"));
    QPushButton* delSku = platform::button(this, "cmdDelSku", QStringLiteral("Del"));
    platform::addButtonRow(*layout, {addSku, delSku});
    platform::chainTabOrder(
        {m_keyFilter, m_descFilter, m_keys, add, remove, close, m_skus, addSku, delSku});

    // textEdited comes from typing and not from setText(), so refresh() cannot set this off again.
    // When the model turns the text down, refresh() puts back the text the model still holds.
    connect(m_keyFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setKeyFilterText(stdText(text))) {
            refresh();
        }
    });
    connect(m_descFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDescFilterText(stdText(text))) {
            refresh();
        }
    });
    // Return, loss of focus and mouse presses in these boxes are picked up in eventFilter().
    m_keyFilter->installEventFilter(this);
    m_descFilter->installEventFilter(this);
    // Filling the list moves its current row too, hence the m_filling test. An emptied list
    // reports row -1, which would become a huge index once cast to size_t.
    connect(m_keys, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            command([this, row] { m_model.select(static_cast<size_t>(row)); });
        }
    });
    connect(m_keys, &QListWidget::itemActivated, this, [this] {
        const int row = m_keys->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.edit(static_cast<size_t>(row)); });
        }
    });
    // Picking a SKU only tells the model which row is current, so it goes there directly and not
    // through command().
    connect(m_skus, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            m_model.selectSku(static_cast<size_t>(row));
        }
    });
    connect(m_skus, &QListWidget::itemActivated, this, [this] {
        const int row = m_skus->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.editSku(static_cast<size_t>(row)); });
        }
    });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { command([this] { m_model.remove(); }); });
    connect(close, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    connect(addSku, &QPushButton::clicked, this, [this] { command([this] { m_model.addSku(); }); });
    connect(delSku, &QPushButton::clicked, this,
            [this] { command([this] { m_model.removeSku(); }); });
    refresh();
}

// Return and leaving the box both end the key filter, so Return followed by Tab calls
// leaveKeyFilter() twice. Nothing is acted on during a refresh.
bool SourceKeyMaintenanceView::eventFilter(QObject* watched, QEvent* event) {
    if (!m_filling) {
        if (event->type() == QEvent::KeyPress && watched == m_keyFilter) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                command([this] { m_model.leaveKeyFilter(); });
                // The key stops here, so the line edit does not handle Return as well.
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut && watched == m_keyFilter) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup such as the context menu also takes
            // the focus away, but the user has not left the box then.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                command([this] { m_model.leaveKeyFilter(); });
            }
        }
        // The press is not swallowed: it goes on to the base class below, so the click can still
        // place the cursor.
        if (event->type() == QEvent::MouseButtonPress && watched == m_descFilter) {
            command([this] { m_model.clickDescFilter(); });
        }
    }
    return FormView::eventFilter(watched, event);
}

void SourceKeyMaintenanceView::refresh() {
    m_filling = true;
    showText(*m_keyFilter, m_model.keyFilterText());
    showText(*m_descFilter, m_model.descFilterText());
    // An index past the end means no selection. With three lines, selected() == 2 marks the last
    // row, while 3 gives -1 and no current row; an empty list gives -1 for any index.
    const size_t key = m_model.selected();
    platform::fillList(*m_keys, linesOf(m_model.lines()),
                       key < m_model.lines().size() ? static_cast<int>(key) : -1);
    const size_t sku = m_model.skuSelected();
    platform::fillList(*m_skus, linesOf(m_model.skus()),
                       sku < m_model.skus().size() ? static_cast<int>(sku) : -1);
    m_filling = false;
}

}  // namespace quorvane::marketing

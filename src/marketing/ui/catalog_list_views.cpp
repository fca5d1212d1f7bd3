/*
 * Shows the catalogs as lines of text under two headings, beside a column of buttons that each run
 * one action of the CatalogList model. Moving through the list tells the model the selected line
 * directly, while buttons, menu and activated lines run through command(). refresh() rebuilds the
 * lines from the model and restores its selection, with m_filling set so that the rebuilding is
 * not taken for the user's choice.
 */
#include "marketing/ui/catalog_list_views.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;

namespace {

/// The width of a list line (catalogLine) in characters.
constexpr int kLineWidth = 31 + 12 + 12 + 4 + 13 + 3;

// In a fixed-pitch font every character is equally wide, so the spaces in the heading text keep
// its columns in place.
QLabel* headingLine(QWidget* parent, const char* name, const std::string& text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

CatalogListView::CatalogListView(CatalogList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCatalogListTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kCatalogListTitle)));

    const auto [top, bottom] = catalogListHeadings();
    auto* body = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    // The list is made before the headings because they need its frame width, though it is added
    // to the column after them. kLineWidth comes to 75 characters.
    m_list = platform::fixedList(this, "lstCatalogs", kLineWidth);
    // The headings start where the list's text does, inside its frame.
    for (auto [name, text] :
         {std::pair{"lblHeadingTop", top}, std::pair{"lblHeadingBottom", bottom}}) {
        QLabel* heading = headingLine(this, name, text);
        heading->setIndent(m_list->frameWidth() + 2);
        listColumn->addWidget(heading);
    }
    listColumn->addWidget(m_list, 1);
    body->addLayout(listColumn, 1);

    // The buttons, in the order of kCatalogListButtons, stand beside the list.
    const std::vector<std::function<void()>> actions = {
        [this] { m_model.add(); },
        [this] { m_model.edit(); },
        [this] { m_model.updateSkus(); },
        [this] { m_model.compReport(); },
        [this] { m_model.markSkusInactive(); },
        [this] { m_model.markInactive(); },
        [this] { m_model.updateCounts(); },
        [this] { m_model.copyToNew(); },
        [this] { m_model.copyToExisting(); },
        [this] { m_model.exit(); },
    };
    auto* buttons = new QVBoxLayout;
    // The list comes first in the tab order, followed by the buttons from top to bottom.
    std::vector<QWidget*> order = {m_list};
    // Button i runs actions[i], matched by position alone. Adding or moving an entry in
    // kCatalogListButtons needs the same change in actions, which must have an entry for each
    // button because the index is not checked.
    for (size_t i = 0; i < kCatalogListButtons.size(); ++i) {
        const CatalogListButton& entry = kCatalogListButtons[i];
        QPushButton* made =
            entry.caption.empty()
                ? platform::iconButton(this, qtText(entry.name), QStyle::SP_DialogCloseButton,
                                       qtText(entry.tooltip))
                : platform::button(this, qtText(entry.name), qtText(entry.caption),
                                   qtText(entry.tooltip));
        buttons->addWidget(made);
        order.push_back(made);
        // The action is copied into the handler, since the vector is gone when the constructor
        // returns.
        connect(made, &QPushButton::clicked, this,
                [this, action = actions[i]] { command(action); });
    }
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means no current line, and cast to size_t it would become a huge index.
        if (!m_filling && row >= 0) {
            m_model.select(static_cast<size_t>(row));
        }
    });
    // A double-click or Enter on a line.
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        const int row = m_list->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.activate(static_cast<size_t>(row)); });
        }
    });
    refresh();
}

void CatalogListView::refresh() {
    m_filling = true;
    std::vector<std::string> lines;
    lines.reserve(m_model.lines().size());
    for (const CatalogEntry& entry : m_model.lines()) {
        lines.push_back(entry.line);
    }
    // An index past the end means no selection: with 3 lines, 2 selects the last one and 3 gives
    // -1. An empty list gives -1 for any index.
    const size_t selected = m_model.selected();
    platform::fillList(*m_list, lines,
                       selected < m_model.lines().size() ? static_cast<int>(selected) : -1);
    m_filling = false;
}

}  // namespace quorvane::marketing

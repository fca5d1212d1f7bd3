/*
 * Builds the form that copies one catalog to another title and keeps it in step with its
 * CatalogCopy model. Typing, list moves and button clicks are passed to the model, and refresh()
 * writes the model's state back into the widgets. The constructor creates the widgets, connects
 * them, fills them with a first refresh() and then picks the box that starts with the focus. While
 * refresh() fills the list, m_filling keeps the selection handler from taking its changes for the
 * user's.
 */
#include "marketing/ui/catalog_copy_views.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::stdText;

namespace {

/// The widest title the destination box takes: the width of `cattitle`.
constexpr int kTitleWidth = 80;

QLabel* plainLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

CatalogCopyView::CatalogCopyView(CatalogCopy& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCatalogCopyTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCatalogCopyTitle)));

    auto* titles = new QGridLayout;
    m_from = platform::displayBox(this, "txtFromCatalog");
    m_to = new QLineEdit(this);
    m_to->setObjectName("txtToCatalog");
    platform::limitCharacters(*m_to, kTitleWidth);
    platform::keepUpperCase(*m_to);
    QLabel* fromLabel = plainLabel(this, "lblFromCatalog", kCopyFromLabel);
    QLabel* toLabel = plainLabel(this, "lblToCatalog", kCopyToLabel);
    toLabel->setBuddy(m_to);
    titles->addWidget(fromLabel, 0, 0);
    titles->addWidget(m_from, 0, 1);
    titles->addWidget(toLabel, 1, 0);
    titles->addWidget(m_to, 1, 1);
    layout->addLayout(titles);

    QLabel* listLabel = plainLabel(this, "lblSelectCatalog", kCopySelectLabel);
    layout->addWidget(listLabel);
    m_list = platform::fixedList(this, "lstCatalogs", 50);
    m_list->setStatusTip(qtText(kCopyListStatus));
    listLabel->setBuddy(m_list);
    layout->addWidget(m_list, 1);

    m_all = new QRadioButton(qtText(kCopyAllOption), this);
    m_all->setObjectName("optUpdateAll");
    m_existing = new QRadioButton(qtText(kCopyExistingOption), this);
    m_existing->setObjectName("optUpdateExisting");
    // The group makes the two options exclusive and gives each button its CatalogCopyUpdate value
    // as id. The idClicked handler casts that id straight back, so a button added here needs an id
    // that is a value of the enum.
    auto* options = new QButtonGroup(this);
    options->addButton(m_all, static_cast<int>(CatalogCopyUpdate::AllSkus));
    options->addButton(m_existing, static_cast<int>(CatalogCopyUpdate::ExistingSkus));
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(m_all);
    optionRow->addWidget(m_existing);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    QPushButton* copy =
        platform::button(this, "cmdCopy", QStringLiteral("Copy"), qtText(kCopyButtonStatus));
    QPushButton* exit =
        platform::button(this, "cmdExit", QStringLiteral("Exit"), qtText(kCopyExitStatus));
    platform::addButtonRow(*layout, {copy, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_to, m_list, m_all, m_existing, copy, exit});

    // textEdited fires for the user's typing but not for setText(), so refresh() can write the box
    // without coming back here. When the model refuses the text, refresh() puts the model's own
    // title back.
    connect(m_to, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setToTitle(stdText(text))) {
            refresh();
        }
    });
    // The signal also fires for changes made by code, and gives row -1 when no line is current.
    // Neither is a choice by the user.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            m_model.select(row);
        }
    });
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        // The row is read before the command starts and is captured by value, so refilling the
        // list during the command cannot change which line is chosen.
        const int row = m_list->currentRow();
        command([this, row] { m_model.choose(row); });
    });
    connect(options, &QButtonGroup::idClicked, this, [this](int id) {
        command([this, id] { m_model.setUpdate(static_cast<CatalogCopyUpdate>(id)); });
    });
    connect(copy, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.copy(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
    // This comes after refresh(), so it has the last word on the starting focus. A title that
    // cannot be typed over sends the focus to the list instead.
    if (m_model.toTitleEnabled()) {
        m_to->setFocus();
    } else {
        m_list->setFocus();
    }
}

void CatalogCopyView::refresh() {
    m_filling = true;
    m_from->setText(qtText(m_model.sourceTitle()));
    platform::showText(*m_to, m_model.toTitle());
    // Read-only, unlike disabled, still lets the user select and copy the title.
    m_to->setReadOnly(!m_model.toTitleEnabled());
    std::vector<std::string> lines;
    for (const CatalogChoice& choice : m_model.choices()) {
        lines.push_back(choice.line);
    }
    platform::fillList(*m_list, lines, m_model.selected());
    m_list->setEnabled(m_model.listEnabled());
    {
        // setChecked() would emit toggled. Qt also refuses to uncheck the checked button of an
        // exclusive group: going from AllSkus to ExistingSkus, the first setChecked(false) does
        // nothing, and checking the second button unchecks the first.
        const QSignalBlocker blockAll(m_all);
        const QSignalBlocker blockExisting(m_existing);
        m_all->setChecked(m_model.update() == CatalogCopyUpdate::AllSkus);
        m_existing->setChecked(m_model.update() == CatalogCopyUpdate::ExistingSkus);
    }
    m_all->setEnabled(m_model.optionsEnabled());
    m_existing->setEnabled(m_model.optionsEnabled());
    // The view remembers the last count it acted on, so one request moves the focus once and later
    // refreshes leave the focus where the user has put it.
    if (m_model.titleFocusRequests() != m_focusSeen) {
        m_focusSeen = m_model.titleFocusRequests();
        m_to->setFocus();
    }
    m_filling = false;
}

}  // namespace quorvane::marketing

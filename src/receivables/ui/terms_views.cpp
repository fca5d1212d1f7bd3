#include "receivables/ui/terms_views.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::receivables {

using platform::button;
using platform::qtText;
using platform::showText;
using platform::stdText;

TermsView::TermsView(TermsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kTermsTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { m_model.help(module); });
    layout->addWidget(platform::headingLabel(this, qtText(kTermsHeading)));

    m_list = platform::fixedList(this, "lstTerms", 2 + model.descWidth() + 30 + 3);
    layout->addWidget(m_list, 1);

    auto* grid = new QGridLayout;
    m_desc = new QLineEdit(this);
    m_desc->setObjectName("txtTermsdesc");
    platform::limitCharacters(*m_desc, model.descWidth());
    m_days = new QLineEdit(this);
    m_days->setObjectName("txtDays");
    platform::limitCharacters(*m_days, 3);
    m_days->setFixedWidth(m_days->fontMetrics().horizontalAdvance(QString(5, QLatin1Char('9'))) +
                          12);
    auto* descLabel = new QLabel(QStringLiteral("Terms Description"), this);
    descLabel->setObjectName("lblTermsdesc");
    descLabel->setBuddy(m_desc);
    auto* daysLabel = new QLabel(QStringLiteral("Net Due Days"), this);
    daysLabel->setObjectName("lblDays");
    daysLabel->setBuddy(m_days);
    grid->addWidget(descLabel, 0, 0);
    grid->addWidget(m_desc, 0, 1);
    grid->addWidget(daysLabel, 1, 0);
    grid->addWidget(m_days, 1, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* update = button(this, "cmdUpdate", QStringLiteral("Update"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {add, update, remove, exit});
    platform::chainTabOrder({m_list, m_desc, m_days, add, update, remove, exit});

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            command([this, row] { m_model.choose(row); });
        }
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.choose(m_list->row(item)); });
    });
    connect(m_desc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDescription(stdText(text))) {
            refresh();
        }
    });
    connect(m_days, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDays(stdText(text))) {
            refresh();
        }
    });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { (void)m_model.add(); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.update(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.remove(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
    m_list->setFocus(Qt::OtherFocusReason);
}

void TermsView::refresh() {
    m_filling = true;
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    showText(*m_desc, m_model.description());
    showText(*m_days, m_model.daysText());
    m_filling = false;
}

}  // namespace quorvane::receivables

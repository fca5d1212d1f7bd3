/*
 * Builds the club list and the club editor, and registers these two with the two membership views.
 * Signals carry user input to the model, and refresh carries the model's state back to the
 * widgets. Since filling a widget emits many of the same signals, both views set m_filling during
 * refresh and their handlers do nothing while it is set. In the editor, a number of months or
 * carrier that the model refuses is undone by another refresh, so the widgets fall back to the
 * model's value.
 */
#include "clubs/ui/month_club_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "clubs/ui/month_club_membership_views.h"
#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// The width of a list line in characters: number, blanks, a name of 50, blanks, "Yes".
constexpr int kLineWidth = 3 + 6 + 50 + 7 + 3;

// Gives the label an object name and, if there is one, ties it to its field. Labels without a
// field, such as the hint, leave the buddy null.
QLabel* label(QWidget* parent, const char* name, std::string_view caption,
              QWidget* buddy = nullptr) {
    auto* made = new QLabel(qtText(caption), parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setBuddy(buddy);
    return made;
}

}  // namespace

// --- the list --------------------------------------------------------------------------------

MonthClubListView::MonthClubListView(MonthClubList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kClubListTitle));
    auto* layout = new QVBoxLayout(this);
    // The menu gets two callbacks: leaving, which runs the same model exit as the close button,
    // and help, which passes on the name of the module. The pointer is copied into the inner
    // lambda.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kClubListTitle)));

    // The width is the sum in kLineWidth, 3 + 6 + 50 + 7 + 3 = 69 characters. It must be changed
    // together with the layout of the lines, or they no longer fit the list.
    m_list = platform::fixedList(this, "lstClubs", kLineWidth);
    auto* heading = label(this, "lblColumns", kClubListHeading);
    // The heading is one string with its columns spaced by blanks, so it needs a fixed-pitch font.
    // The indent makes up for the list's frame, so that the heading starts where the lines do.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    heading->setIndent(m_list->frameWidth() + 2);
    auto* listColumn = new QVBoxLayout;
    // With no spacing the heading sits directly on top of the list, like a header row.
    listColumn->setSpacing(0);
    listColumn->addWidget(heading);
    listColumn->addWidget(m_list, 1);
    layout->addLayout(listColumn, 1);
    layout->addWidget(label(this, "lblHint", kClubListHint));

    m_inactive = new QCheckBox(qtText(kShowInactiveText), this);
    m_inactive->setObjectName(QStringLiteral("chkShowInactive"));
    layout->addWidget(m_inactive);

    QPushButton* add = platform::button(this, QStringLiteral("cmdAdd"), QStringLiteral("Add"));
    QPushButton* exit =
        platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton, kClubCloseTip);
    platform::addButtonRow(*layout, {add, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_list, m_inactive, add, exit});
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // refresh sets this check box from the model, which emits toggled too; the test keeps that
    // from starting the command again.
    connect(m_inactive, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setShowInactive(on); });
        }
    });
    // The row is -1 when the list has no current line, and cast to size_t that would become a huge
    // index. Fills are skipped as well, since the current row changes while lines are replaced.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            m_model.select(static_cast<size_t>(row));
        }
    });
    // A double-click or Enter on a line.
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        // The line is taken from the list's current row, and a row of -1 is ignored. The row is
        // copied into the command, so a refill of the list during it does not matter.
        const int row = m_list->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.activate(static_cast<size_t>(row)); });
        }
    });
    refresh();
    m_list->setFocus();
}

// Replaces the lines, restores the selection and sets the check box, all under m_filling so that
// none of it comes back as user input.
void MonthClubListView::refresh() {
    m_filling = true;
    std::vector<std::string> lines;
    for (const ClubListEntry& entry : m_model.lines()) {
        lines.push_back(entry.line);
    }
    const size_t selected = m_model.selected();
    // A selection beyond the end is shown as no current row. With three lines, selected 2 gives
    // row 2 and selected 3 gives -1; with an empty list even 0 gives -1.
    platform::fillList(*m_list, lines,
                       selected < m_model.lines().size() ? static_cast<int>(selected) : -1);
    m_inactive->setChecked(m_model.showInactive());
    m_filling = false;
}

// --- the editor ------------------------------------------------------------------------------

MonthClubEditorView::MonthClubEditorView(MonthClubEditor& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kClubEditorTitle));
    auto* layout = new QVBoxLayout(this);
    // Leaving by the menu runs cancel, the same call as the Cancel button, and not save.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.cancel(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kClubEditorTitle)));

    m_number = platform::displayBox(this, "txtOrvlnum");
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtOrvlname"));
    // The length limit comes from the model, so the box does not let the user type a longer name
    // than the model allows for.
    platform::limitCharacters(*m_name, m_model.nameWidth());
    // The minimum width is that of forty capital W, measured in the box's own font, so it follows
    // the font size.
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('W'))));
    m_months = new QSpinBox(this);
    m_months->setObjectName(QStringLiteral("spnNummonths"));
    // A QSpinBox stops at 99 unless given a range. The upper limit still fits into the int that
    // the spin box works with.
    m_months->setRange(0, 999'999'999);
    m_months->setSingleStep(1);
    m_active = new QCheckBox(QStringLiteral("Active?"), this);
    m_active->setObjectName(QStringLiteral("chkActive"));
    // The flag is shown only: the box is disabled, is left out of the tab chain and has no
    // connection to the model.
    m_active->setEnabled(false);
    m_secondary = new QCheckBox(QStringLiteral("Secondary club?"), this);
    m_secondary->setObjectName(QStringLiteral("chkSecondary"));
    m_forceship = new QComboBox(this);
    m_forceship->setObjectName(QStringLiteral("cboForceship"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, "lblOrvlnum", "Record No:", m_number), 0, 0);
    grid->addWidget(m_number, 0, 1, Qt::AlignLeft);
    grid->addWidget(label(this, "lblOrvlname", "Description:", m_name), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(label(this, "lblNummonths", "Number of Months:", m_months), 2, 0);
    grid->addWidget(m_months, 2, 1, Qt::AlignLeft);
    grid->addWidget(label(this, "lblNummonthsNote", kNumMonthsNote), 2, 2);
    grid->addWidget(m_active, 3, 1);
    grid->addWidget(m_secondary, 4, 1);
    grid->addWidget(label(this, "lblForceship", "Forced carrier", m_forceship), 5, 0);
    grid->addWidget(m_forceship, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kClubSaveTip);
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, kClubCloseTip);
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_name, m_months, m_secondary, m_forceship, save, cancel});

    // The name goes to setName as it is typed, and the refresh passed along lets the box be set
    // back to the model's name.
    platform::connectTyping(this, m_name, m_model, &MonthClubEditor::setName,
                            [this] { refresh(); });
    // When setNummonths returns false the spin box already shows the refused number, so refresh
    // puts the model's number back. That change emits valueChanged again, but m_filling stops it
    // here.
    connect(m_months, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_filling && !m_model.setNummonths(value)) {
            refresh();
        }
    });
    connect(m_secondary, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setSecondary(on);
        }
    });
    // Works like the number of months: a carrier the model refuses is replaced by the model's own
    // value. Clearing and filling the combo box also changes the current text, which m_filling
    // keeps from the model.
    connect(m_forceship, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_filling && !m_model.setForceship(stdText(text))) {
            refresh();
        }
    });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
    m_name->setFocus();
}

void MonthClubEditorView::refresh() {
    m_filling = true;
    showText(*m_number, m_model.numberText());
    showText(*m_name, m_model.name());
    // setValue clamps to the range set in the constructor. As m_filling is set, a clamped number
    // is only shown and does not overwrite the model's.
    m_months->setValue(static_cast<int>(m_model.nummonths()));
    m_active->setChecked(m_model.active());
    m_secondary->setChecked(m_model.secondary());
    const std::vector<std::string> choices = m_model.forceshipChoices();
    // At the first call the combo box is empty, so the choices are loaded here; later calls with
    // an equal count keep the items.
    if (m_forceship->count() != static_cast<int>(choices.size())) {
        m_forceship->clear();
        for (const std::string& choice : choices) {
            m_forceship->addItem(qtText(choice));
        }
    }
    m_forceship->setCurrentText(qtText(m_model.forceship()));
    // In a combo box that is not editable, setCurrentText leaves the selection alone if no item
    // matches. An empty carrier is therefore set to the first entry explicitly, or the previous
    // choice could stay visible.
    if (m_model.forceship().empty()) {
        m_forceship->setCurrentIndex(0);
    }
    m_filling = false;
}

// Pairs each model type with the view that shows it. The two membership views are declared in
// their own header and are registered here along with the list and the editor.
void registerMonthClubViews(platform::QtScreens& screens) {
    screens.addView<MonthClubList, MonthClubListView>();
    screens.addView<MonthClubEditor, MonthClubEditorView>();
    screens.addView<MonthClubMembership, MonthClubMembershipView>();
    screens.addView<MonthClubMembershipViewer, MonthClubMembershipViewerView>();
}

}  // namespace quorvane::clubs

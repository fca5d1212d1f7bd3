/*
 * Builds the Qt screens that list inventory adjustments and that enter one. Both work on a model:
 * input signals pass text and choices to it, buttons run its actions, and refresh() redraws the
 * widgets from its state. When a text setter returns false, the handler refreshes so that the box
 * shows the model's value again. The entry screen adds leave(), a guarded form of command() that
 * afterwards moves the focus to the field the model names, and it runs the model's activate() once
 * after it is first shown.
 */
#include "inventory/ui/adjustment_views.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/store/date.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

/// The two heading lines, each heading at the column of its field in the list line.
std::string columnHeadings() {
    struct Heading {
        size_t column;
        const char* first;
        const char* second;
    };
    // Entries must be in rising column order, with each heading shorter than the gap to the next,
    // since padding can only lengthen a line. "Description" starts at 43 and ends at 54, one short
    // of "Quantity" at 55. A change to the layout of the list line needs the same change here.
    const Heading headings[] = {{0, "Inv", "Adj #"},       {7, "Effective", "Date"},
                                {19, "Date", "Completed"}, {31, "SKU", ""},
                                {43, "Description", ""},   {55, "Quantity", ""},
                                {64, "Adjustment", "Type"}};
    std::string lines[2];
    for (const Heading& heading : headings) {
        for (int line = 0; line < 2; ++line) {
            // Both lines are padded even where a heading has no second word, which keeps them in
            // step. The first line goes "Inv", blanks to 7, "Effective" ending at 16, blanks to
            // 19, "Date".
            lines[line] = platform::padRight(lines[line], heading.column) +
                          (line == 0 ? heading.first : heading.second);
        }
    }
    return platform::rtrim(lines[0]) + "\n" + platform::rtrim(lines[1]);
}

// The order is that of model.lines(), so a row number in the list widget can be handed to select()
// and choose() as an index.
std::vector<std::string> linesOf(const InvAdjList& model) {
    std::vector<std::string> lines;
    for (const AdjustmentLine& line : model.lines()) {
        lines.push_back(line.descline);
    }
    return lines;
}

}  // namespace

// --- the list ----------------------------------------------------------------------------

InvAdjListView::InvAdjListView(InvAdjList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kInvAdjTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kInvAdjHeading)));

    m_list = platform::fixedList(this, "lstAdjustments", 100);
    // The headings stand over the columns the list lines lay out in blanks.
    auto* headings = new QLabel(qtText(columnHeadings()), this);
    headings->setObjectName("lblHeadings");
    // The column positions count characters, so they hold only in a font that gives every
    // character one width. The indent moves the headings past the list's frame and three pixels
    // more.
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    headings->setIndent(m_list->frameWidth() + 3);
    layout->addWidget(headings);
    layout->addWidget(m_list, 1);

    auto* filters = new QGroupBox(QStringLiteral("Filter transaction display by:"), this);
    filters->setObjectName("grpFilters");
    auto* filterGrid = new QGridLayout(filters);
    m_itemFilter = new QLineEdit(filters);
    m_itemFilter->setObjectName("txtItemFilter");
    platform::limitCharacters(*m_itemFilter, static_cast<int>(kAdjustmentCodeWidth));
    m_unprocessed = new QCheckBox(QStringLiteral("Show unprocessed adjustments only?"), filters);
    m_unprocessed->setObjectName("chkUnprocessed");
    m_dateRange = new QCheckBox(QStringLiteral("Date Range"), filters);
    m_dateRange->setObjectName("chkDateRange");
    m_rangeText = platform::displayBox(filters, "txtRangeText");
    // Half the width of 40 letters W plus the width of 20 zeros. With a W of 12 pixels and a zero
    // of 7, that is 240 + 140 = 380 pixels.
    m_rangeText->setMinimumWidth(m_rangeText->fontMetrics().horizontalAdvance(QString(40, 'W')) /
                                     2 +
                                 m_rangeText->fontMetrics().horizontalAdvance(QString(20, '0')));
    QPushButton* clear = platform::button(filters, QStringLiteral("cmdClearFilters"),
                                          QStringLiteral("Clear Filters"));
    filterGrid->addWidget(caption(filters, QStringLiteral("Item Filter"), m_itemFilter), 0, 0);
    filterGrid->addWidget(m_itemFilter, 0, 1);
    filterGrid->addWidget(m_unprocessed, 1, 0, 1, 2);
    filterGrid->addWidget(m_dateRange, 2, 0);
    filterGrid->addWidget(m_rangeText, 2, 1);
    filterGrid->addWidget(clear, 3, 1, Qt::AlignRight);

    auto* sort = new QGroupBox(QStringLiteral("Sort by:"), this);
    sort->setObjectName("grpSortBy");
    auto* sortLayout = new QVBoxLayout(sort);
    m_byDate = new QRadioButton(QStringLiteral("Date Entered"), sort);
    m_byDate->setObjectName("optDateEntered");
    m_byItem = new QRadioButton(QStringLiteral("Item"), sort);
    m_byItem->setObjectName("optItem");
    sortLayout->addWidget(m_byDate);
    sortLayout->addWidget(m_byItem);
    auto* middle = new QHBoxLayout;
    middle->addWidget(filters, 1);
    middle->addWidget(sort);
    layout->addLayout(middle);

    m_add = platform::button(this, QStringLiteral("cmdAdd"), QStringLiteral("Add"));
    m_delete = platform::button(this, QStringLiteral("cmdDelete"), QStringLiteral("Delete"));
    QPushButton* report =
        platform::button(this, QStringLiteral("cmdReport"), QStringLiteral("Report"));
    QPushButton* exit = platform::button(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {m_add, m_delete, report, exit});
    platform::chainTabOrder({m_list, m_itemFilter, m_unprocessed, m_dateRange, clear, m_byDate,
                             m_byItem, m_add, m_delete, report, exit});

    // A row of -1, meaning no current row, is dropped before the cast to size_t. The refresh then
    // rereads whether Add and Delete are enabled for the new selection.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_model.select(static_cast<size_t>(row));
            refresh();
        }
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.choose(static_cast<size_t>(row)); });
    });
    // textEdited is not sent for text set by code, so the rewrite after a false return does not
    // come back here.
    connect(m_itemFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setItemFilter(stdText(text))) {
            refresh();
        }
    });
    connect(m_itemFilter, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveItemFilter(); }); });
    // Connected to clicked and not toggled: refresh() sets these boxes with setChecked(), which
    // sends toggled but not clicked, so the model is not called again.
    connect(m_unprocessed, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setUnprocessedOnly(on); }); });
    connect(m_dateRange, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setDateRange(on); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { command([this] { m_model.clearFilters(); }); });
    connect(m_byDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortBy(1); }); });
    connect(m_byItem, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortBy(2); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { command([this] { m_model.remove(); }); });
    connect(report, &QPushButton::clicked, this, [this] { command([this] { m_model.report(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void InvAdjListView::refresh() {
    // An index past the end becomes -1, for no current row. With an empty list, a current() of 0
    // fails the test 0 < 0 and gives -1.
    const int current =
        m_model.current() < m_model.lines().size() ? static_cast<int>(m_model.current()) : -1;
    platform::fillList(*m_list, linesOf(m_model), current);
    showText(*m_itemFilter, m_model.itemFilter());
    m_unprocessed->setChecked(m_model.unprocessedOnly());
    m_dateRange->setChecked(m_model.dateRangeOn());
    showText(*m_rangeText, m_model.rangeText());
    {
        // Any sort code other than 2 is shown as Date Entered, so one button is checked whatever
        // the model holds.
        const QSignalBlocker blockDate(m_byDate);
        const QSignalBlocker blockItem(m_byItem);
        (m_model.sortBy() == 2 ? m_byItem : m_byDate)->setChecked(true);
    }
    m_add->setEnabled(m_model.addEnabled());
    m_delete->setEnabled(m_model.deleteEnabled());
}

// --- the entry screen ----------------------------------------------------------------------

InvAdjAeView::InvAdjAeView(InvAdjAe& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kInvAdjAeTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // The menu's exit goes to the model, as Done does. The help lambda copies the pointer and not
    // the text, so the module name must live until the command has run.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.menuExit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kInvAdjAeTitle)));
    auto* grid = new QGridLayout;

    m_number = platform::displayBox(this, "txtInvadjnum");
    m_entdate = platform::displayBox(this, "txtEntdate");
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    m_sku = new QLineEdit(this);
    m_sku->setObjectName("txtSku");
    for (QLineEdit* code : {m_item, m_sku}) {
        platform::limitCharacters(*code, static_cast<int>(kAdjustmentCodeWidth));
        platform::keepUpperCase(*code);
    }
    m_itemButton = platform::button(this, QStringLiteral("cmdItem"), QStringLiteral("Item #"));
    m_skuButton = platform::button(this, QStringLiteral("cmdSku"), QStringLiteral("SKU #"));
    m_desc = platform::displayBox(this, "txtDesc");
    m_effectdate = new QLineEdit(this);
    m_effectdate->setObjectName("txtEffectdate");
    // Each 9 demands a digit, and Qt holds back editingFinished until the mask is filled, so the
    // handler does not see a half-typed date. The mask does not check the calendar: 99/99/9999
    // fits it and is left to parseMdy().
    m_effectdate->setInputMask(QStringLiteral("99/99/9999"));
    m_qty = new QLineEdit(this);
    m_qty->setObjectName("txtQty");
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("edtComments");
    m_comments->setMaximumHeight(m_comments->fontMetrics().height() * 4);
    m_cost = platform::displayBox(this, "txtCost");
    m_onhand = platform::displayBox(this, "txtOnhand");
    m_releaseBo = new QCheckBox(QStringLiteral("Release Backorders?"), this);
    m_releaseBo->setObjectName("chkReleaseBo");
    m_clearIgnore = new QCheckBox(QStringLiteral("Clear \"IGNORE INVENTORY\" Box ?"), this);
    m_clearIgnore->setObjectName("chkClearIgnore");
    m_clearIgnore->setToolTip(
        QStringLiteral("Clears the IGNORE INVENTORY check box on the Master SKU Add/Edit screen."));

    auto* types = new QGroupBox(QStringLiteral("Transaction Type:"), this);
    types->setObjectName("grpTranstype");
    auto* typeLayout = new QVBoxLayout(types);
    auto* typeGroup = new QButtonGroup(this);
    // The transaction type is the button id and, less one, the index in m_types: type 3 is
    // optType3 with id 3 in m_types[2]. The loop in refresh() uses the same bounds.
    for (int t = 1; t <= 7; ++t) {
        auto* option = new QRadioButton(qtText(adjustmentTypeCaption(t)), types);
        option->setObjectName(QStringLiteral("optType%1").arg(t));
        typeGroup->addButton(option, t);
        typeLayout->addWidget(option);
        m_types[t - 1] = option;
    }

    int row = 0;
    grid->addWidget(caption(this, QStringLiteral("Adjustment Number:"), m_number), row, 0);
    grid->addWidget(m_number, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("Date Entered:"), m_entdate), row, 0);
    grid->addWidget(m_entdate, row++, 1);
    grid->addWidget(m_itemButton, row, 0);
    grid->addWidget(m_item, row++, 1);
    grid->addWidget(m_skuButton, row, 0);
    grid->addWidget(m_sku, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("Description:"), m_desc), row, 0);
    grid->addWidget(m_desc, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("Effective Date:"), m_effectdate), row, 0);
    grid->addWidget(m_effectdate, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("Adjustment:"), m_qty), row, 0);
    grid->addWidget(m_qty, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("Cost:"), m_cost), row, 0);
    grid->addWidget(m_cost, row++, 1);
    grid->addWidget(caption(this, QStringLiteral("On Hand:"), m_onhand), row, 0);
    grid->addWidget(m_onhand, row++, 1);
    // Nine pairs have been placed in rows 0 to 8, so row is 9 here and the type box spans those
    // nine rows. The comments then take row 9 and the check boxes row 10.
    grid->addWidget(types, 0, 2, row, 1);
    grid->addWidget(caption(this, QStringLiteral(" Comments: "), m_comments), row, 0);
    grid->addWidget(m_comments, row++, 1, 1, 2);
    grid->addWidget(m_releaseBo, row, 1);
    grid->addWidget(m_clearIgnore, row++, 2);
    layout->addLayout(grid);
    QPushButton* done = platform::button(this, QStringLiteral("cmdDone"), QStringLiteral("Done"));
    platform::addButtonRow(*layout, {done});
    platform::chainTabOrder({m_types[0], m_item, m_sku, m_qty, m_effectdate, m_comments,
                             m_releaseBo, m_clearIgnore, m_itemButton, m_skuButton, done});

    connect(typeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { command([this, id] { m_model.setType(id); }); });
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setItem(stdText(text))) {
            refresh();
        }
    });
    connect(m_sku, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setSku(stdText(text))) {
            refresh();
        }
    });
    connect(m_qty, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setQtyText(stdText(text))) {
            refresh();
        }
    });
    // Text that is no date is not passed on. While the box has the focus, as after Enter,
    // refresh() leaves it as typed; once the focus is gone it shows the model's date again.
    connect(m_effectdate, &QLineEdit::editingFinished, this, [this] {
        if (const auto date = platform::Date::parseMdy(stdText(m_effectdate->text()))) {
            m_model.setEffectdate(*date);
        }
        refresh();
    });
    // textChanged is also sent by setPlainText(), and QPlainTextEdit has no signal for user edits
    // alone, so refresh() has to block it.
    connect(m_comments, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setComments(stdText(m_comments->toPlainText())); });
    connect(m_releaseBo, &QCheckBox::toggled, this, [this](bool on) { m_model.setReleaseBo(on); });
    connect(m_clearIgnore, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setClearIgnore(on); });
    // These steps go through leave() and not plain command(), because the model may name another
    // field to go to and because focus changes during the step can send editingFinished again.
    connect(m_item, &QLineEdit::editingFinished, this,
            [this] { leave([this] { m_model.leaveItem(); }); });
    connect(m_sku, &QLineEdit::editingFinished, this,
            [this] { leave([this] { m_model.leaveSku(); }); });
    connect(m_qty, &QLineEdit::editingFinished, this,
            [this] { leave([this] { m_model.leaveQty(); }); });
    connect(m_itemButton, &QPushButton::clicked, this,
            [this] { leave([this] { m_model.itemButton(); }); });
    connect(m_skuButton, &QPushButton::clicked, this,
            [this] { leave([this] { m_model.skuButton(); }); });
    connect(done, &QPushButton::clicked, this, [this] { command([this] { m_model.done(); }); });
    refresh();
}

// A window can be shown again after being hidden, and m_shown limits activate() to the first time.
// The zero timer runs it from the event loop, after this handler has returned, and passing this as
// context cancels it if the view is destroyed first.
void InvAdjAeView::showEvent(QShowEvent* event) {
    FormView::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, [this] { command([this] { m_model.activate(); }); });
    }
}

// The step can itself take the focus from a box, by opening a window or disabling the box, and so
// send editingFinished again; m_leaving makes that inner call return at once. Without it, one
// departure could run several steps inside each other.
void InvAdjAeView::leave(const std::function<void()>& run) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    command(run);
    // Lowered before setFocus(), so a box that loses the focus below can still run its own leave
    // step.
    m_leaving = false;
    // The step may have closed the screen, and a hidden one gets no focus change. The view must
    // still exist when command() returns, since its members are read here.
    if (!isVisible()) {
        return;
    }
    switch (m_model.focus()) {
        case InvAdjFocus::Item:
            m_item->setFocus();
            break;
        case InvAdjFocus::Sku:
            m_sku->setFocus();
            break;
        case InvAdjFocus::Quantity:
            m_qty->setFocus();
            break;
    }
}

void InvAdjAeView::refresh() {
    showText(*m_number, m_model.numberText());
    showText(*m_entdate, m_model.entdate().toMdy());
    showText(*m_item, m_model.item());
    showText(*m_sku, m_model.sku());
    showText(*m_desc, m_model.desc());
    showText(*m_cost, m_model.costText());
    showText(*m_onhand, std::to_string(m_model.onhand()));
    // What is typed stays as typed while it reads as the model's quantity ("-" or "" as 0).
    if (m_qty->text().trimmed().toLongLong() != m_model.qty()) {
        // The comparison is by number: "007" against 7 keeps its zeros, while "12" against 10 is
        // replaced by "10".
        showText(*m_qty, std::to_string(m_model.qty()));
    }
    // Writing during entry would overwrite a half-typed date.
    if (!m_effectdate->hasFocus()) {
        m_effectdate->setText(qtText(m_model.effectdate().toMdy()));
    }
    // setPlainText() resets the cursor and the undo history, so equal text is not written again.
    if (stdText(m_comments->toPlainText()) != m_model.comments()) {
        const QSignalBlocker block(m_comments);
        m_comments->setPlainText(qtText(m_model.comments()));
    }
    {
        // Both boxes are connected through toggled, which setChecked() would otherwise send back
        // to the model.
        const QSignalBlocker blockRelease(m_releaseBo);
        const QSignalBlocker blockClear(m_clearIgnore);
        m_releaseBo->setChecked(m_model.releaseBo());
        m_clearIgnore->setChecked(m_model.clearIgnore());
    }
    // An exclusive group cannot show no option checked; that state is shown with the
    // exclusivity lifted for the moment.
    QButtonGroup* group = m_types[0]->group();
    group->setExclusive(false);
    for (int t = 1; t <= 7; ++t) {
        // A type outside 1 to 7 clears all seven buttons. setChecked() sends no idClicked, so
        // setType() is not called from here.
        QRadioButton* option = m_types[t - 1];
        option->setEnabled(m_model.rowEditable());
        option->setChecked(m_model.transtype() == t);
    }
    group->setExclusive(true);
    // Read-only and not disabled, so long comments can still be scrolled and copied.
    m_comments->setReadOnly(!m_model.rowEditable());
    m_effectdate->setEnabled(m_model.rowEditable());
    // The code and quantity fields follow entryEnabled(), which is asked separately from
    // rowEditable(), so these can be locked while the type and comments stay open.
    for (QWidget* entry :
         std::initializer_list<QWidget*>{m_item, m_sku, m_qty, m_itemButton, m_skuButton}) {
        entry->setEnabled(m_model.entryEnabled());
    }
}

}  // namespace quorvane::inventory

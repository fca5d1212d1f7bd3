/*
 * Builds three list forms in Qt: country maintenance, a country look-up and order-source
 * maintenance. Their models own the rows, the current line and the edit boxes' values; the views
 * send row changes, typing and commands to them, and refresh() redraws from them. While refresh()
 * writes, m_filling is true, and the signal handlers that check it ignore the changes it causes.
 * The two maintenance views share helpers for following the highlight and forwarding typed text,
 * while the look-up only highlights and then selects or cancels.
 */
#include "config/ui/reference_list_views.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::addStatusBar;
using platform::button;
using platform::fillList;
using platform::fixedList;
using platform::limitCharacters;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The fixed-pitch font matters: the headings are padded with spaces to a number of characters, and
// only with equal character widths do they stand over their columns.
QLabel* columnHeadings(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("lblColumns");
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

// Works for any line type with a text member that converts to a string. The order is kept, so a
// row number in the list widget is also the line's index in the model, which the highlight() calls
// depend on.
template <typename Line>
std::vector<std::string> textsOf(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const Line& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

/// Forwards an edit to the model; a refused edit puts the model's value back in the box.
/// The list's highlight follows the current line (while the view is not filling the list)
/// and a double-click, and the view shows the highlighted row.
template <typename View, typename List>
void followHighlight(View& view, QListWidget& lines, const bool& filling, List& list) {
    // The flag is captured by reference and read when the signal arrives, so it reflects the
    // view's state at that moment. Without the check, filling the list would change the model's
    // highlight and start another refresh. Qt reports row -1 when there is no current item, and
    // that value is passed on as it is.
    QObject::connect(&lines, &QListWidget::currentRowChanged, &view,
                     [&view, &filling, &list](int row) {
                         if (!filling) {
                             list.highlight(row);
                             view.refresh();
                         }
                     });
    // Double-clicking the line that is already current emits no currentRowChanged, so this second
    // connection is what lets the user load that row into the boxes again.
    QObject::connect(&lines, &QListWidget::itemDoubleClicked, &view,
                     [&view, &lines, &list](QListWidgetItem* item) {
                         list.highlight(lines.row(item));
                         view.refresh();
                     });
}

// Sends typed text to the model and then compares the box with what the model holds. The result of
// set is dropped, because the comparison covers both refused text and text the model has altered.
// Both callbacks are moved into the connection and live as long as it does; the flag is only
// referenced, so it must outlive the field's signals.
void forwardEdits(QLineEdit* field, const bool& filling, std::function<bool(std::string)> set,
                  std::function<std::string()> current) {
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, &filling, set = std::move(set),
                      current = std::move(current)](const QString& typed) {
                         if (filling) {
                             return;
                         }
                         // Read before setText, which moves the cursor to the end. If the user
                         // types a fourth character and the model keeps three, the saved position
                         // 4 is cut to 3; a position inside the remaining text is restored
                         // unchanged.
                         const int cursor = field->cursorPosition();
                         (void)set(stdText(typed));
                         // Text the model accepted as typed is not written again, so the cursor,
                         // selection and undo history stay as they are.
                         if (field->text() != qtText(current())) {
                             field->setText(qtText(current()));
                             field->setCursorPosition(std::min(cursor, int(field->text().size())));
                         }
                     });
}

}  // namespace

// --- countries ------------------------------------------------------------------------------

CountryListView::CountryListView(CountryList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    // The menu's exit entry, the Close button and reject() all lead to the same exit() call on the
    // model.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_list.exit(); }); },
        [this](const char* module) { m_list.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Add/Edit Country Codes")));

    // The model's field widths serve twice: they set the column positions and the number of
    // characters each box accepts, so both follow when a width changes.
    const int codeWidth = m_list.width("countrycd");
    const int nameWidth = m_list.width("countrynm");
    const int webWidth = m_list.width("web_code");
    // The headings stand over the columns countryLine lays out.
    layout->addWidget(
        columnHeadings(this, QStringLiteral("Country Code").leftJustified(2 + codeWidth + 12, ' ') +
                                 QStringLiteral("Country Name").leftJustified(nameWidth + 7, ' ') +
                                 QStringLiteral("Web Code").leftJustified(webWidth + 8, ' ') +
                                 QStringLiteral("Local?")));
    // Adds up the same column widths as the headings, with 3 characters for the last column. With
    // a code width of 3, the first column takes 2 + 3 + 12 = 17 characters, so the name starts at
    // the 18th. A change to one of these paddings has to be made in both sums.
    m_lines =
        fixedList(this, "lstCountries", 2 + codeWidth + 12 + nameWidth + 7 + webWidth + 8 + 3);
    m_lines->setToolTip(QStringLiteral("Double click on country to edit"));
    layout->addWidget(m_lines, 1);

    auto* boxes = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName("txtCountrycd");
    limitCharacters(*m_code, codeWidth);
    boxes->addRow(QStringLiteral("Country Code"), m_code);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtCountrynm");
    limitCharacters(*m_name, nameWidth);
    boxes->addRow(QStringLiteral("Country Name"), m_name);
    m_webCode = new QLineEdit(this);
    m_webCode->setObjectName("txtWeb_code");
    limitCharacters(*m_webCode, webWidth);
    m_webCode->setToolTip(QStringLiteral("Code from Web Import file that identifies the country."));
    boxes->addRow(QStringLiteral("Web Code"), m_webCode);
    m_local = new QCheckBox(QStringLiteral("Local?"), this);
    m_local->setObjectName("chkIs_local");
    boxes->addRow(QString(), m_local);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* update = button(this, "cmdUpdate", QStringLiteral("&Update"),
                                 QStringLiteral("Update highlighted record"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QString::fromUtf8("Close screen."), "exit");
    buttons->addWidget(add);
    buttons->addWidget(update);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    addStatusBar(*layout, this);

    platform::chainTabOrder(
        {m_lines, m_code, m_name, m_webCode, m_local, add, update, remove, exit});

    followHighlight(*this, *m_lines, m_filling, m_list);
    forwardEdits(
        m_code, m_filling, [this](std::string t) { return m_list.setCode(t); },
        [this] { return m_list.boxes().countrycd; });
    forwardEdits(
        m_name, m_filling, [this](std::string t) { return m_list.setName(t); },
        [this] { return m_list.boxes().countrynm; });
    forwardEdits(
        m_webCode, m_filling, [this](std::string t) { return m_list.setWebCode(t); },
        [this] { return m_list.boxes().webCode; });
    // clicked, not toggled: only the user's click changes the flag.
    connect(m_local, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { (void)m_list.setLocal(on); }); });
    // The focus moves after the command has run, so the box's enabled state can already reflect
    // the result of the add.
    connect(add, &QPushButton::clicked, this, [this] {
        command([this] { m_list.add(); });
        m_code->setFocus(Qt::OtherFocusReason);
    });
    connect(update, &QPushButton::clicked, this, [this] {
        command([this] { (void)m_list.update(); });
        m_lines->setFocus(Qt::OtherFocusReason);
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_list.del(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_list.exit(); }); });
    // The view watches these three boxes itself, since eventFilter() needs the reason for a focus
    // change, which the editingFinished signal does not carry.
    for (QLineEdit* field : {m_code, m_name, m_webCode}) {
        field->installEventFilter(this);
    }
    refresh();
    m_lines->setFocus(Qt::OtherFocusReason);
}

// Treats losing the focus and pressing Enter as leaving a box, and runs the model's leave step for
// it. Switching to another window or opening a popup, such as the box's context menu, does not
// count, since the user is still in the box.
bool CountryListView::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first in both conditions, so the casts are reached only for events of
    // the matching class.
    const bool left =
        event->type() == QEvent::FocusOut &&
        static_cast<const QFocusEvent&>(*event).reason() != Qt::ActiveWindowFocusReason &&
        static_cast<const QFocusEvent&>(*event).reason() != Qt::PopupFocusReason;
    const bool entered = event->type() == QEvent::KeyPress &&
                         (static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Return ||
                          static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Enter);
    if ((left || entered) && !m_filling) {
        // The leave step for the code runs only while the model allows the code to be edited.
        // Otherwise no branch matches, but Enter still moves on to the next control.
        if (watched == m_code && m_list.codeEnabled()) {
            command([this] { m_list.leaveCode(); });
        } else if (watched == m_name) {
            command([this] { (void)m_list.leaveName(); });
        } else if (watched == m_webCode) {
            command([this] { (void)m_list.leaveWebCode(); });
        }
        if (entered) {
            // Moving the focus sends the box a FocusOut that passes through this filter too, so
            // the leave step can run a second time for one Enter; the model's leave methods have
            // to tolerate that. Returning true stops the key here, so it cannot also press a
            // default button.
            focusNextChild();
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

void CountryListView::reject() {
    command([this] { m_list.exit(); });
}

void CountryListView::refresh() {
    m_filling = true;
    fillList(*m_lines, textsOf(m_list.lines()), m_list.current());
    const CountryRow& boxes = m_list.boxes();
    showText(*m_code, boxes.countrycd);
    showText(*m_name, boxes.countrynm);
    showText(*m_webCode, boxes.webCode);
    {
        const QSignalBlocker block(m_local);
        m_local->setChecked(boxes.isLocal);
    }
    // Must stay before the flag is cleared. Disabling a box that has the focus makes Qt move the
    // focus away, and eventFilter() would otherwise take that for the user leaving the code.
    m_code->setEnabled(m_list.codeEnabled());
    m_filling = false;
}

// --- the country look-up ----------------------------------------------------------------------

CountryLookupView::CountryLookupView(CountryLookup& model, QWidget* parent)
    : FormView(model, parent), m_lookup(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout,
        [this] {
            m_lookup.cancel();
            afterCommand();
        },
        [this](const char* module) { m_lookup.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral(" Add/Edit Country Codes")));
    // Here the widths are fixed at 3 for the code and 50 for the name, not read from the model.
    // The name column starts after 2 + 3 + 12 = 17 characters, and the list is 17 + 50 = 67 wide.
    layout->addWidget(
        columnHeadings(this, QStringLiteral("Country Code").leftJustified(2 + 3 + 12, ' ') +
                                 QStringLiteral("Country Name")));
    m_lines = fixedList(this, "lstCountries", 2 + 3 + 12 + 50);
    layout->addWidget(m_lines, 1);
    QPushButton* select = button(this, "cmdSelect", QStringLiteral("&Select"),
                                 QStringLiteral("Select current country"));
    QPushButton* cancel =
        button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel lookup"));
    select->setDefault(true);
    platform::addButtonRow(*layout, {select, cancel});
    setTabOrder(m_lines, select);
    setTabOrder(select, cancel);

    // Only the model's highlight has to follow; there are no edit boxes to reload, so no refresh
    // is needed.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_lookup.highlight(row);
        }
    });
    // Enter on the list and a double-click both choose the highlighted line.
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // select() takes no argument, so the activated row must be given to the model first.
        m_lookup.highlight(m_lines->row(item));
        m_lookup.select();
        afterCommand();
    });
    connect(select, &QPushButton::clicked, this, [this] {
        m_lookup.select();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_lookup.cancel();
        afterCommand();
    });
    refresh();
    m_lines->setFocus(Qt::OtherFocusReason);
}

// Dismissing the look-up counts as a cancel, as with the Cancel button and the menu's exit entry.
void CountryLookupView::reject() {
    m_lookup.cancel();
    afterCommand();
}

void CountryLookupView::refresh() {
    m_filling = true;
    fillList(*m_lines, textsOf(m_lookup.lines()), m_lookup.current());
    m_filling = false;
}

// --- order sources --------------------------------------------------------------------------

SourceListView::SourceListView(SourceList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(QStringLiteral("Order Source Maintenance"));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_list.exit(); }); },
        [this](const char* module) { m_list.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral(" Add/Edit Order Sources")));
    // The number column takes 6 + 9 = 15 characters, the same sum used for the list's width below.
    layout->addWidget(columnHeadings(this, QStringLiteral("Source #").leftJustified(6 + 9, ' ') +
                                               QStringLiteral("Source Name")));
    m_lines = fixedList(this, "lstSources", 6 + 9 + m_list.nameWidth());
    layout->addWidget(m_lines, 1);

    auto* boxes = new QFormLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName("txtSrc_num");
    // The number is for display only: it is not forwarded to the model and is left out of the tab
    // chain below.
    m_number->setReadOnly(true);
    m_number->setAlignment(Qt::AlignRight);
    m_number->setMaximumWidth(m_number->fontMetrics().horizontalAdvance(QString(8, '9')) + 12);
    boxes->addRow(QStringLiteral("Source #"), m_number);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtSrc_name");
    limitCharacters(*m_name, m_list.nameWidth());
    boxes->addRow(QStringLiteral("Source Name"), m_name);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* update = button(this, "cmdUpdate", QStringLiteral("&Update"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QString::fromUtf8("Close screen"), "exit");
    buttons->addWidget(add);
    buttons->addWidget(update);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    addStatusBar(*layout, this);
    platform::chainTabOrder({m_lines, m_name, add, update, remove, exit});

    followHighlight(*this, *m_lines, m_filling, m_list);
    // The name reaches the model with each keystroke and has no leave step, so this view needs no
    // event filter.
    forwardEdits(
        m_name, m_filling, [this](std::string t) { return m_list.setName(t); },
        [this] { return m_list.name(); });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { (void)m_list.add(); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_list.update(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_list.del(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_list.exit(); }); });
    refresh();
    m_lines->setFocus(Qt::OtherFocusReason);
}

void SourceListView::reject() {
    command([this] { m_list.exit(); });
}

void SourceListView::refresh() {
    m_filling = true;
    fillList(*m_lines, textsOf(m_list.lines()), m_list.current());
    // Number 0 stands for no number and leaves the box blank, while 12 is shown as "12".
    showText(*m_number, m_list.number() == 0 ? std::string() : std::to_string(m_list.number()));
    showText(*m_name, m_list.name());
    m_filling = false;
}

}  // namespace quorvane::config

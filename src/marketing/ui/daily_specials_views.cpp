/*
 * Lets the user edit a message with an optional end date and a list of discounted items, all held
 * by a DailySpecials model. The message and discount reach the model as they are typed, but the
 * date is read from its box by takeDate(), which command() runs before each action so that a save
 * includes it. refresh() then redraws from the model, and applyFocus() puts the cursor where the
 * model asks. While refresh() runs, m_filling keeps the handlers from treating its changes as the
 * user's.
 */
#include "marketing/ui/daily_specials_views.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::button;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The buddy is the widget that gets the focus from the label's shortcut, so a field has to exist
// before its label is made.
QLabel* labelFor(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

DailySpecialsView::DailySpecialsView(DailySpecials& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("comscrns");
    // Save and cancel go through command(), so the date is taken first. The two help entries call
    // the model directly, as they change nothing on this screen.
    core::comscrns(*bar, core::ComscrnsActions{
                             .saveAndExit = [this] { command([this] { (void)m_model.save(); }); },
                             .cancelAndExit = [this] { command([this] { m_model.cancel(); }); },
                             .manual = [this] { m_model.help("manual"); },
                             .about = [this] { m_model.help("about"); },
                         });
    layout->setMenuBar(bar);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName("edtDsnotes");
    // Tab types a tab in the message.
    m_message->setTabChangesFocus(false);
    m_message->setStatusTip(qtText(kDsNotesStatusText));
    m_message->setMinimumSize(480, 120);
    auto* notesLabel = labelFor(this, "lblNotes", "Daily Specials Message", m_message);
    layout->addWidget(notesLabel);
    layout->addWidget(m_message, 1);

    auto* dateRow = new QHBoxLayout;
    m_useEndDate = new QCheckBox(QStringLiteral("Use end date for the message displayed?"), this);
    m_useEndDate->setObjectName("chkUseEndDate");
    m_endDate = new QLineEdit(this);
    m_endDate->setObjectName("txtDsenddate");
    // Each 9 allows a digit but does not demand one, and text() leaves out the blanks. An
    // untouched box therefore reads "//" and not an empty string, which takeDate() and refresh()
    // both allow for.
    m_endDate->setInputMask(QStringLiteral("99/99/9999"));
    // Room for the ten characters of the mask, plus 24 pixels for the frame and margins.
    m_endDate->setMinimumWidth(
        m_endDate->fontMetrics().horizontalAdvance(QString(10, QChar(u'9'))) + 24);
    dateRow->addWidget(m_useEndDate);
    dateRow->addStretch();
    dateRow->addWidget(labelFor(this, "lblDsenddate", "Display message through:", m_endDate));
    dateRow->addWidget(m_endDate);
    layout->addLayout(dateRow);

    // The list line is 11 + 2 + 32 + 2 + 8 + 2 + 5 + 1 + 8 characters.
    m_list = platform::fixedList(this, "lstDsmess", 71);
    m_list->setStatusTip(qtText(kDsListStatusText));
    layout->addWidget(m_list, 1);

    auto* boxes = new QGridLayout;
    m_item = platform::displayBox(this, "txtDsitem");
    m_desc = platform::displayBox(this, "txtDsdesc");
    m_price = platform::displayBox(this, "txtDsunlist");
    m_total = platform::displayBox(this, "txtItemtotal");
    m_discount = new QLineEdit(this);
    m_discount->setObjectName("txtDsdisc");
    // The extra character is for the decimal point.
    platform::limitCharacters(*m_discount, kDsDiscountWhole + kDsDiscountDecimals + 1);
    boxes->addWidget(labelFor(this, "lblDsitem", "Item", m_item), 0, 0);
    boxes->addWidget(m_item, 0, 1);
    boxes->addWidget(labelFor(this, "lblDsdesc", "Description", m_desc), 0, 2);
    boxes->addWidget(m_desc, 0, 3);
    boxes->addWidget(labelFor(this, "lblDsunlist", "Price", m_price), 1, 0);
    boxes->addWidget(m_price, 1, 1);
    boxes->addWidget(labelFor(this, "lblDsdisc", "Disc.%", m_discount), 1, 2);
    boxes->addWidget(m_discount, 1, 3, Qt::AlignLeft);
    boxes->addWidget(labelFor(this, "lblItemtotal", "Item Total", m_total), 1, 4);
    boxes->addWidget(m_total, 1, 5);
    layout->addLayout(boxes);

    m_select =
        button(this, "cmdSelectItem", QStringLiteral("Select Item"), qtText(kDsSelectStatusText));
    QPushButton* remove =
        button(this, "cmdDeleteItem", QStringLiteral("Delete Item"), qtText(kDsDeleteStatusText));
    QPushButton* clear = button(this, "cmdClearText", QStringLiteral("Clear Text"));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             qtText(kDsSaveStatusText), "save");
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               qtText(kDsCancelStatusText), "cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_select);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_message, m_useEndDate, m_endDate, m_list, m_discount, m_select,
                             remove, clear, save, cancel});

    // Also sent when refresh() calls setPlainText, hence the flag.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setMessage(stdText(m_message->toPlainText()));
        }
    });
    // clicked comes from the user and not from setChecked(), so no flag is tested here.
    connect(m_useEndDate, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setUseEndDate(on); }); });
    // Does the work of command() except for applyFocus(), which could pull the focus away from the
    // field the user has just moved to. The flag matters because refresh() can disable this box
    // while it has the focus, and losing the focus sends editingFinished again.
    connect(m_endDate, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            takeDate();
            refresh();
        }
    });
    // The row is -1 when no line is current.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.select(row);
            refresh();
        }
    });
    // Sent for Enter on a line or for a double click, depending on the platform's activation
    // setting.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.choose(m_list->row(item)); });
    });
    // textEdited is sent for typing and not for setText(), so refresh() cannot set it off.
    connect(m_discount, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDiscount(stdText(text))) {
            refresh();
        }
    });
    connect(m_discount, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            m_model.leaveDiscount();
            refresh();
        }
    });
    connect(m_select, &QPushButton::clicked, this,
            [this] { command([this] { m_model.selectItem(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { m_model.deleteItem(); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { command([this] { m_model.clearText(); }); });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    // The order matters: refresh() enables the discount box when a special is current, and a
    // disabled box could not take the focus.
    refresh();
    applyFocus();
}

// Three outcomes: a date that parses is stored, a box without digits stores the empty date, and
// digits that do not parse change nothing. In the last case the next refresh() puts the model's
// date back in the box.
void DailySpecialsView::takeDate() {
    if (std::optional<platform::Date> date = platform::Date::parseMdy(stdText(m_endDate->text()))) {
        m_model.setEndDate(*date);
    } else if (stdText(m_endDate->text()).find_first_of("0123456789") == std::string::npos) {
        m_model.setEndDate(platform::Date());
    }
}

// Takes the date first because a menu entry or a shortcut can run before the date box has lost
// focus. The action may close the screen, as saving or cancelling can, so the focus is set only if
// it is still visible.
void DailySpecialsView::command(const std::function<void()>& run) {
    takeDate();
    run();
    afterCommand();
    if (isVisible()) {
        applyFocus();
    }
}

// Escape acts as Cancel does; the model decides on closing.
void DailySpecialsView::reject() {
    command([this] { m_model.cancel(); });
}

void DailySpecialsView::applyFocus() {
    switch (m_model.focus()) {
        case DailySpecials::Focus::List:
            m_list->setFocus(Qt::OtherFocusReason);
            break;
        case DailySpecials::Focus::Discount:
            m_discount->setFocus(Qt::OtherFocusReason);
            // With the old discount selected, typing replaces it.
            m_discount->selectAll();
            break;
        case DailySpecials::Focus::SelectItem:
            m_select->setFocus(Qt::OtherFocusReason);
            break;
        case DailySpecials::Focus::None:
            break;
    }
}

void DailySpecialsView::refresh() {
    m_filling = true;
    // While the user types, the model already has the same text, so the box is left alone.
    // setPlainText would send the cursor to the start and clear the undo history.
    if (stdText(m_message->toPlainText()) != m_model.message()) {
        m_message->setPlainText(qtText(m_model.message()));
    }
    {
        const QSignalBlocker block(m_useEndDate);
        m_useEndDate->setChecked(m_model.useEndDate());
    }
    const QString date =
        m_model.endDate().isEmpty() ? QString() : qtText(m_model.endDate().toMdy());
    // For an empty date the box reads "//" while the wanted text is "", so a plain comparison
    // would differ and rewrite the blank box at each refresh.
    if (m_endDate->text() != date && !(date.isEmpty() && m_endDate->text() == "//")) {
        m_endDate->setText(date);
    }
    m_endDate->setEnabled(m_model.useEndDate());

    platform::fillList(*m_list, m_model.lines(), m_model.current());
    // A negative index means that no special is highlighted; the boxes are then blanked and the
    // discount is disabled.
    const int current = m_model.current();
    if (current >= 0) {
        const DailySpecial& special = m_model.specials()[static_cast<size_t>(current)];
        showText(*m_item, special.dsitem);
        showText(*m_desc, special.dsdesc);
        showText(*m_price, pictureNumber(special.dsunlist, 5, 2));
        showText(*m_total, pictureNumber(special.itemtotal, 5, 2));
        // A discount being typed is not overwritten with its formatted value. When the box loses
        // the focus, editingFinished brings a refresh that does format it.
        if (!m_discount->hasFocus()) {
            showText(*m_discount, platform::alltrim(pictureNumber(special.dsdisc, 3, 1)));
        }
    } else {
        for (QLineEdit* box : {m_item, m_desc, m_price, m_total, m_discount}) {
            showText(*box, "");
        }
    }
    m_discount->setEnabled(current >= 0);
    m_filling = false;
}

}  // namespace quorvane::marketing

/*
 * Builds the Qt widgets of the shipping method list and of the editor for one method, and ties
 * them to their models. Buttons, menu entries and opening a list line reach the model through
 * command(), while moving along the list selects in it directly. Text flows both ways in the
 * editor: typing goes to the model's setters, and refresh() writes the model's texts back into the
 * boxes. Each constructor creates its widgets, connects them, then calls refresh() and sets the
 * focus, an order that matters because refresh() uses the widgets without testing them for null.
 */
#include "shipping/ui/ship_method_views.h"

#include <string>
#include <vector>

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// The width of a list line in characters: the numbers, the name, the carrier and a web
/// page of 50.
constexpr int kLineWidth = 3 + 3 + 3 + 9 + 50 + 2 + 10 + 2 + 50;

/// A text box of `characters` characters at most, wide enough to show them.
QLineEdit* textBox(QWidget* parent, const char* name, int characters, bool upperCase = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    if (upperCase) {
        platform::keepUpperCase(*box);
    }
    // The box shows two characters more than its limit, up to a limit of 40; beyond that it is 40
    // wide and the text scrolls. A limit of 3 gives room for 5 letters, 40 gives 42 and 50 gives
    // 40. W is measured because it is among the widest letters.
    const int shown = characters > 40 ? 40 : characters + 2;
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(shown, QLatin1Char('W'))));
    return box;
}

// Makes a named caption. With a buddy, a shortcut letter in the caption moves the focus to that
// widget; the default null leaves the label without one.
QLabel* label(QWidget* parent, const QString& name, std::string_view caption,
              QWidget* buddy = nullptr) {
    auto* made = new QLabel(qtText(caption), parent);
    made->setObjectName(name);
    made->setBuddy(buddy);
    return made;
}

}  // namespace

// --- the list ------------------------------------------------------------------------------

ShipMethodListView::ShipMethodListView(ShipMethodList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kShipMethodListTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kShipMethodListTitle)));

    m_list = platform::fixedList(this, "lstShipMethods", kLineWidth);
    auto* heading = label(this, QStringLiteral("lblColumns"), kShipMethodListHeading);
    // The heading needs the fixed-width font for its column names to stand over columns that are
    // laid out by character count.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The list draws its text inside a frame, so the heading is moved right by the frame's width
    // and a small margin to start level with the lines.
    heading->setIndent(m_list->frameWidth() + 2);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(heading);
    listColumn->addWidget(m_list, 1);
    layout->addLayout(listColumn, 1);

    QPushButton* add = platform::button(this, QStringLiteral("cmdAdd"), QStringLiteral("Add"));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kShipMethodCloseTip);
    platform::addButtonRow(*layout, {add, exit});
    platform::chainTabOrder({m_list, add, exit});
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });

    // Qt reports row -1 when no line is current. It must be stopped here, since the cast to size_t
    // would turn it into a huge index. Changes that come from refresh() are dropped too, so that
    // refilling the list can't overwrite the model's selection.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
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
    // The first fill comes after the connections, so m_filling is already needed here to keep it
    // from reaching select().
    refresh();
    m_list->setFocus();
}

// Rebuilds the whole list from the model and then marks the model's selected line. m_filling stays
// set until the list is complete, because filling it can change the current row.
void ShipMethodListView::refresh() {
    m_filling = true;
    std::vector<std::string> lines;
    lines.reserve(m_model.lines().size());
    for (const ShipMethodEntry& entry : m_model.lines()) {
        lines.push_back(entry.line);
    }
    const size_t selected = m_model.selected();
    // A selection at or past the end means that no line is marked. With three lines, 2 marks the
    // last one and 3 becomes -1; an empty list gives -1 for every value.
    platform::fillList(*m_list, lines,
                       selected < m_model.lines().size() ? static_cast<int>(selected) : -1);
    m_filling = false;
}

// --- the add/edit screen ---------------------------------------------------------------------

ShipMethodEditView::ShipMethodEditView(ShipMethodEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kShipMethodEditTitle));
    auto* layout = new QVBoxLayout(this);
    // Leaving through the menu bar takes the same path as the Cancel button.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.cancel(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kShipMethodEditTitle)));

    // The number is for display: it gets no typing connection and no place in the tab order.
    m_smnum = platform::displayBox(this, "txtSmnum");
    // The limits come from the model by field name, so a box accepts as many characters as the
    // model states for that field. The sort order below has a fixed limit of 3 instead.
    m_smname = textBox(this, "txtSmname", m_model.width("smname"));
    m_smphone = textBox(this, "txtSmphone", m_model.width("smphone"));
    m_smwebpage = textBox(this, "txtSmwebpage", m_model.width("smwebpage"));
    m_hcode = textBox(this, "txtHcode", m_model.width("hcode"));
    m_smtype = textBox(this, "txtSmtype", m_model.width("smtype"), true);
    m_smCode = textBox(this, "txtSm_code", m_model.width("sm_code"));
    m_hcarrier = textBox(this, "txtHcarrier", m_model.width("hcarrier"));
    m_sortorder = textBox(this, "txtSortorder", 3);
    m_sortorder->setAlignment(Qt::AlignRight);
    // The sort order box must exist by now, as its width, room for five letters, also limits the
    // number box.
    m_smnum->setMaximumWidth(m_sortorder->minimumWidth());

    // The order of the boxes must match kShipMethodFields, because the loop takes the caption for
    // a row by the same index. The two hints below count on it as well: m_smtype is at index 5 and
    // m_hcarrier at index 7. Moving a box means moving its table entry and perhaps a hint.
    const std::vector<QLineEdit*> boxes = {m_smnum,  m_smname, m_smphone,  m_smwebpage, m_hcode,
                                           m_smtype, m_smCode, m_hcarrier, m_sortorder};
    auto* grid = new QGridLayout;
    for (size_t row = 0; row < boxes.size(); ++row) {
        const ShipMethodField& field = kShipMethodFields[row];
        const int at = static_cast<int>(row);
        // The label's name is the box's name with its first three letters replaced, so txtSmname
        // gets lblSmname.
        grid->addWidget(label(this, QStringLiteral("lbl") + boxes[row]->objectName().mid(3),
                              field.label, boxes[row]),
                        at, 0);
        grid->addWidget(boxes[row], at, 1, Qt::AlignLeft);
    }
    grid->addWidget(label(this, QStringLiteral("lblSmtypeHint"), kShipMethodTypeHint), 5, 2);
    grid->addWidget(label(this, QStringLiteral("lblHcarrierHint"), kShipMethodCarrierHint), 7, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    m_save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kShipMethodSaveTip);
    m_cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, kShipMethodCloseTip);
    platform::addButtonRow(*layout, {m_save, m_cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_smname, m_smphone, m_smwebpage, m_hcode, m_smtype, m_smCode,
                             m_hcarrier, m_sortorder, m_save, m_cancel});

    connectBoxes();
    refresh();
    m_smname->setFocus();
}

// Connects the eight editable boxes to their setters, and the type test and the buttons to the
// model. It needs the boxes and buttons to exist already.
void ShipMethodEditView::connectBoxes() {
    // The setters share one signature, so a member pointer is enough to tell the boxes apart.
    // refresh() is handed over as the callback that brings the boxes back in line with the model.
    const auto typing = [this](QLineEdit* box, bool (ShipMethodEdit::*set)(std::string_view)) {
        platform::connectTyping(this, box, m_model, set, [this] { refresh(); });
    };
    typing(m_smname, &ShipMethodEdit::setName);
    typing(m_smphone, &ShipMethodEdit::setPhone);
    typing(m_smwebpage, &ShipMethodEdit::setWebpage);
    typing(m_hcode, &ShipMethodEdit::setZoneCode);
    typing(m_smtype, &ShipMethodEdit::setType);
    typing(m_smCode, &ShipMethodEdit::setImportCode);
    typing(m_hcarrier, &ShipMethodEdit::setCarrier);
    typing(m_sortorder, &ShipMethodEdit::setSortOrder);

    // The type test shows a message; the guard keeps the focus change it causes from
    // running it a second time.
    connect(m_smtype, &QLineEdit::editingFinished, this, [this] {
        if (m_leaving) {
            return;
        }
        m_leaving = true;
        command([this] { (void)m_model.leaveType(); });
        // The model tells through focus() where the user has to go on, so the result of
        // leaveType() isn't needed. The flag is cleared only after setFocus(), which keeps this
        // focus change under the guard too.
        if (m_model.focus() == ShipMethodFocus::Type) {
            m_smtype->setFocus();
        }
        m_leaving = false;
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        command([this] { (void)m_model.save(); });
        // After a save that closed the form there is no box to return to, so closed() is asked
        // first.
        if (!m_model.closed() && m_model.focus() == ShipMethodFocus::Type) {
            m_smtype->setFocus();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancel(); }); });
}

// Copies each text from the model by field name. The names are plain strings that the compiler
// can't check against the boxes; note sm_code with its underscore beside m_smCode.
void ShipMethodEditView::refresh() {
    showText(*m_smnum, m_model.text("smnum"));
    showText(*m_smname, m_model.text("smname"));
    showText(*m_smphone, m_model.text("smphone"));
    showText(*m_smwebpage, m_model.text("smwebpage"));
    showText(*m_hcode, m_model.text("hcode"));
    showText(*m_smtype, m_model.text("smtype"));
    showText(*m_smCode, m_model.text("sm_code"));
    showText(*m_hcarrier, m_model.text("hcarrier"));
    showText(*m_sortorder, m_model.text("sortorder"));
}

}  // namespace quorvane::shipping

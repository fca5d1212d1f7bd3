/*
 * Shows the back order warning in a Qt window and passes the user's answers to its model. The
 * constructor builds the widgets once, and refresh() copies the model's current values into them,
 * both at the end of construction and whenever the window is activated. In the other direction,
 * button clicks, the check box and the Help entries each wrap a model call in command(). The
 * figures and texts stay in the model; the view holds just pointers to its widgets.
 */
#include "order_dialogs/ui/back_order_warning_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::order_dialogs {

using platform::qtText;

namespace {

// The minimum width is that of the given number of nines in the box's own font, plus 12 pixels.
// For 8 characters that is the width of "99999999" plus 12, so the box grows with the font.
QLineEdit* figureBox(QWidget* parent, const char* name, int characters) {
    QLineEdit* box = platform::displayBox(parent, name);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(characters, '9')) + 12);
    return box;
}

QLabel* textLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// Each widget gets this window, or a layout installed on it, as its owner, so Qt deletes them with
// the window. All the member pointers must be set before refresh() runs at the end, because it
// writes through them without checks.
BackOrderWarningView::BackOrderWarningView(BackOrderWarning& model, QWidget* parent)
    : FormView(model, parent), m_warning(model) {
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);

    // The dialog's own bar: four empty pads and Help.
    auto* bar = new QMenuBar(this);
    bar->setObjectName("bkodmess_menu");
    // Builds the handler for one Help entry. The module pointer is captured by value because the
    // parameter is gone once this lambda returns; the string literals passed in last as long as
    // the program.
    auto help = [this](const char* module) {
        return [this, module] { command([this, module] { m_warning.help(module); }); };
    };
    core::putUpMenuBar(*bar, {{"&File", "padFile", {}},
                              {"&Edit", "padEdit", {}},
                              {"&Record", "padRecord", {}},
                              {"&Process", "padProcess", {}},
                              {"&Help",
                               "padHelp",
                               {{"Table of Contents", "itmManual", help("manual")},
                                {"About", "itmAbout", help("about")}}}});
    layout->setMenuBar(bar);

    layout->addWidget(platform::headingLabel(this, qtText(kBackOrderHeading)));
    m_outOfStock = textLabel(this, "lblOutOfStock", kOutOfStockMarkedText);
    layout->addWidget(m_outOfStock);

    auto* grid = new QGridLayout;
    m_item = figureBox(this, "txtItem", 18);
    m_desc = figureBox(this, "txtDesc", 30);
    m_onhand = figureBox(this, "txtOnhand", 8);
    m_reserved = figureBox(this, "txtReserved", 8);
    m_safetystk = figureBox(this, "txtSafetystk", 8);
    m_total = figureBox(this, "txtTotal", 8);
    m_onorder = figureBox(this, "txtOnorder", 8);
    m_expected = figureBox(this, "txtExpectdate", 10);
    // Only the five quantities are right-aligned, so their digits line up. The expected date stays
    // left-aligned like the item and description.
    for (QLineEdit* figure : {m_onhand, m_reserved, m_safetystk, m_total, m_onorder}) {
        figure->setAlignment(Qt::AlignRight);
    }
    int row = 0;
    // Adds one caption and box, then moves `row` on. After the eight calls below `row` is 8, which
    // is where the notes go; a new addRow call before them shifts the notes by itself.
    auto addRow = [&](const char* caption, QWidget* box) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    };
    addRow("Item:", m_item);
    addRow("Description:", m_desc);
    addRow("Inventory:", m_onhand);
    addRow("Reserved:", m_reserved);
    addRow("Safety Stk:", m_safetystk);
    addRow("Total:", m_total);
    addRow("On Order:", m_onorder);
    addRow("Date Expected:", m_expected);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("edtBkodrcmts");
    m_notes->setReadOnly(true);
    // Without focus the notes cannot be reached by Tab or by a click, so the keyboard stays with
    // the answers.
    m_notes->setFocusPolicy(Qt::NoFocus);
    m_notes->setMinimumSize(320, 70);
    auto* notesLabel = new QLabel(QStringLiteral("Backorder\nInformation:"), this);
    notesLabel->setObjectName("lblBkodrcmts");
    grid->addWidget(notesLabel, row, 0);
    grid->addWidget(m_notes, row, 1);
    layout->addLayout(grid);

    m_outOfStockAll = textLabel(this, "lblOutOfStockAll", kOutOfStockAllOrdersText);
    layout->addWidget(m_outOfStockAll);
    QPushButton* inventory =
        platform::button(this, QStringLiteral("cmdInventory"), QStringLiteral("Inventory"));
    m_shipComplete = new QCheckBox(qtText(kShipCompleteCaption), this);
    m_shipComplete->setObjectName("chkShpcmplt");
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_shipComplete);
    middle->addStretch();
    middle->addWidget(inventory);
    layout->addLayout(middle);

    m_question = textLabel(this, "lblQuestion", m_warning.question());
    m_question->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_question);
    m_yes = platform::button(this, QStringLiteral("cmdYes"), QStringLiteral("&Yes"));
    m_no = platform::button(this, QStringLiteral("cmdNo"), QStringLiteral("&No"));
    auto* answers = new QGridLayout;
    // The empty outer columns 0 and 3 take up the spare width equally and keep the buttons in
    // columns 1 and 2 centred.
    answers->setColumnStretch(0, 1);
    answers->setColumnStretch(3, 1);
    // The choice between Yes/No and a single Exit is made once, here; refresh() does not revisit
    // it. Exit is m_yes with another caption, so clicking it still runs m_warning.yes().
    if (m_warning.mayOverride()) {
        answers->addWidget(m_yes, 0, 1);
        answers->addWidget(m_no, 0, 2);
    } else {
        // "Exit" stands where "No" would.
        m_yes->setText(QStringLiteral("E&xit"));
        // m_no is created in both cases, so the tab chain and the connection below need no special
        // case. Here it is in no layout and would otherwise appear at the window's top left
        // corner.
        m_no->hide();
        m_no->setEnabled(false);
        answers->addWidget(m_yes, 0, 2);
    }
    layout->addLayout(answers);
    // Sets the Tab order explicitly, since the check box and Inventory were created before the
    // answers but come after them.
    platform::chainTabOrder({m_yes, m_no, m_shipComplete, inventory});

    connect(m_yes, &QPushButton::clicked, this, [this] { command([this] { m_warning.yes(); }); });
    connect(m_no, &QPushButton::clicked, this, [this] { command([this] { m_warning.no(); }); });
    connect(inventory, &QPushButton::clicked, this,
            [this] { command([this] { m_warning.inventory(); }); });
    // clicked is emitted for the user's action and not for setChecked(), so filling the box from
    // the model does not write back to it.
    connect(m_shipComplete, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_warning.setShipComplete(on); }); });
    refresh();
    m_yes->setFocus(Qt::OtherFocusReason);
}

// The model is told of the activation first and the widgets are refreshed after it, so anything
// activate() changes shows at once, for instance on return from another window. The event then
// still goes to FormView for its normal handling.
bool BackOrderWarningView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        m_warning.activate();
        refresh();
    }
    return FormView::event(event);
}

void BackOrderWarningView::refresh() {
    platform::showText(*m_item, m_warning.item());
    platform::showText(*m_desc, m_warning.description());
    platform::showText(*m_onhand, std::to_string(m_warning.onhand()));
    platform::showText(*m_reserved, std::to_string(m_warning.reserved()));
    platform::showText(*m_safetystk, std::to_string(m_warning.safetystk()));
    platform::showText(*m_total, m_warning.totalText());
    platform::showText(*m_onorder, m_warning.onOrderText());
    platform::showText(*m_expected, m_warning.expectedText());
    // setPlainText() resets the cursor and scroll position, so the notes are replaced only when
    // their text differs. A reader halfway down a long note keeps the place when the window is
    // activated again.
    if (m_notes->toPlainText() != qtText(m_warning.backOrderNotes())) {
        m_notes->setPlainText(qtText(m_warning.backOrderNotes()));
    }
    // Both out-of-stock labels follow the same flag. While hidden they take no space in the
    // layout.
    m_outOfStock->setVisible(m_warning.outOfStock());
    m_outOfStockAll->setVisible(m_warning.outOfStock());
    m_question->setText(qtText(m_warning.question()));
    // Holds back the check box's signals until the function ends, so the value set from the model
    // is not reported as a change.
    const QSignalBlocker block(m_shipComplete);
    m_shipComplete->setChecked(m_warning.shipComplete());
}

// Ties the model type to its view type, so the screens object can create this window for a
// BackOrderWarning.
void registerBackOrderWarningView(platform::QtScreens& screens) {
    screens.addView<BackOrderWarning, BackOrderWarningView>();
}

}  // namespace quorvane::order_dialogs

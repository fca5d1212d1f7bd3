/*
 * Builds the Qt widgets of six payment dialogs, with each view bound by reference to one model
 * object that holds the state and makes the decisions. A constructor lays out the widgets and
 * connects their signals; button clicks reach the model through command(), while typed amounts go
 * to it directly at each edit. Where a view overrides refresh(), that method copies model state
 * back into the widgets and must not set off the user handlers while doing so. A view finds out
 * that its dialog has ended from the model, not from its own buttons. The registration function at
 * the end ties the model types to their views.
 */
#include "payments/ui/payment_dialog_views.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"
#include "shell/ui/main_screen_view.h"

namespace quorvane::payments {

using platform::qtText;
using platform::stdText;

namespace {

// The buddy has to exist before its caption is made, which is why the callers create the box first
// and add it to the layout after the label. With a buddy set, a mnemonic in the caption moves the
// focus to that box.
QLabel* label(QWidget* parent, std::string_view caption, QWidget* buddy = nullptr) {
    auto* made = new QLabel(qtText(caption), parent);
    if (buddy != nullptr) {
        made->setBuddy(buddy);
    }
    return made;
}

QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(name);
    return box;
}

// The limit also cuts text set by the program, not only typed text, so it must be wide enough for
// whatever refresh() shows in the box.
QLineEdit* entryBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

// Signals are held back so that copying model state into the box cannot look like a change by the
// user. The handlers in this file listen to clicked, which setChecked() does not emit, so the
// block matters for a listener on toggled or stateChanged.
void setChecked(QCheckBox& box, bool on, bool enabled) {
    const QSignalBlocker block(&box);
    box.setChecked(on);
    box.setEnabled(enabled);
}

/// A field that selects its whole content when entered.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    // Works on focus-in alone and returns false, so the box still handles the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                // The selection is queued because a mouse press that brings the focus goes on to
                // place the cursor, which would drop a selection made right now. Since the box is
                // the context object, the call is discarded if the box is destroyed first.
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// The filter is a child of the box it watches, so it is deleted together with it and needs no
// other owner.
void selectOnEntry(QLineEdit* box) {
    box->installEventFilter(new SelectOnEntry(box));
}

}  // namespace

// --- the card confirmation ----------------------------------------------------------------

CardConfirmationView::CardConfirmationView(CardConfirmation& model, QWidget* parent)
    : FormView(model, parent), m_dialog(model) {
    // No title text and no close box, but a strip to move the window by.
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCardConfirmationHeading)));
    auto* grid = new QGridLayout;
    // Card number and amount are written once here and refresh() does not touch them, so the view
    // takes both as fixed while the dialog is open.
    QLineEdit* card = platform::displayBox(this, "txtCardnum");
    QLineEdit* amount = platform::displayBox(this, "txtAmount");
    platform::showText(*card, m_dialog.cardNumberShown());
    platform::showText(*amount, m_dialog.amountShown());
    grid->addWidget(label(this, "Credit Card #:", card), 0, 0);
    grid->addWidget(card, 0, 1);
    grid->addWidget(label(this, "Amount to Charge:", amount), 1, 0);
    grid->addWidget(amount, 1, 1);
    layout->addLayout(grid);
    m_settle = checkBox(this, "chkSettle", kSettleCaption);
    m_duplicate = checkBox(this, "chkForceDuplicate", kForceDuplicateCaption);
    m_forceSettlement = checkBox(this, "chkForceSettlement", kForceSettlementCaption);
    layout->addWidget(m_settle);
    layout->addWidget(m_duplicate);
    layout->addWidget(m_forceSettlement);
    QPushButton* process =
        platform::button(this, "cmdProcess", qtText(kProcessCardCaption), qtText(kProcessCardTip));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {process, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_settle, m_duplicate, m_forceSettlement, process, cancel});
    // The handlers pass the wanted state on and drop the setter's result. What the box shows
    // afterwards is what refresh() reads back from the model, so a tick that the model does not
    // accept is undone there.
    connect(m_settle, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { (void)m_dialog.setSettle(on); }); });
    connect(m_duplicate, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_dialog.setForceDuplicate(on); }); });
    connect(m_forceSettlement, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { (void)m_dialog.setForceSettlement(on); }); });
    connect(process, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.process(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.cancel(); }); });
    refresh();
    process->setFocus(Qt::OtherFocusReason);
}

// Tick and availability of the two settlement boxes both come from the model, so ticking one box
// can change another at the next refresh. The duplicate box stays enabled in every state.
void CardConfirmationView::refresh() {
    setChecked(*m_settle, m_dialog.settle(), m_dialog.settleEnabled());
    setChecked(*m_duplicate, m_dialog.forceDuplicate(), true);
    setChecked(*m_forceSettlement, m_dialog.forceSettlement(), m_dialog.forceSettlementEnabled());
}

// --- the card picker ----------------------------------------------------------------------

CardAddressesView::CardAddressesView(CardAddresses& model, QWidget* parent)
    : FormView(model, parent), m_picker(model) {
    setWindowTitle(qtText(kCardAddressCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCardAddressCaption)));
    auto* note = label(this, kCardAddressNote);
    note->setObjectName("lblNote");
    note->setWordWrap(true);
    layout->addWidget(note);
    // The four titles fix the column numbers: refresh() describes four columns as well, and the
    // same index goes to the model's cell() and doubleClick(). Adding a column means changing all
    // of these together.
    m_grid = platform::gridWidget(this, "grdCards",
                                  {QStringLiteral("Card Type"), QStringLiteral("Card #"),
                                   QStringLiteral("Expiration"), QStringLiteral("CVV2")});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lets eventFilter() see the grid's keys first. That filter uses m_fields, which is filled
    // further down; this holds because key events arrive only after the constructor has returned.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* grid = new QGridLayout;
    m_customer = label(this, "");
    m_customer->setObjectName("lblCustomer");
    m_card = label(this, "");
    m_card->setObjectName("lblCard");
    grid->addWidget(label(this, " Customer: "), 0, 0);
    grid->addWidget(m_customer, 0, 1);
    grid->addWidget(label(this, " Credit Card: "), 1, 0);
    grid->addWidget(m_card, 1, 1);
    // Both arrays are indexed by the numeric value of CardAddressField, so their order must follow
    // the enumeration. The second address line has an empty caption and reads as a continuation of
    // the first.
    static constexpr std::array<const char*, kCardAddressFieldCount> kNames = {
        "txtAddr", "txtAddr2", "txtCity", "txtState", "txtZip"};
    static constexpr std::array<const char*, kCardAddressFieldCount> kCaptions = {
        "Address", "", "City", "State", "Zip"};
    for (size_t i = 0; i < kCardAddressFieldCount; ++i) {
        const auto field = static_cast<CardAddressField>(i);
        m_fields[i] =
            entryBox(this, kNames[i], static_cast<int>(CardAddresses::addressWidth(field)));
        selectOnEntry(m_fields[i]);
        // Rows 0 and 1 hold the customer and the card, hence the offset: field 0 lands in row 2
        // and field 4 in row 6.
        grid->addWidget(label(this, kCaptions[i], m_fields[i]), static_cast<int>(i) + 2, 0);
        grid->addWidget(m_fields[i], static_cast<int>(i) + 2, 1);
        // The text goes to the model when editing ends, not at each keystroke. The index and field
        // are captured by value because the loop variables are gone by the time the signal fires.
        connect(m_fields[i], &QLineEdit::editingFinished, this, [this, i, field] {
            command(
                [this, i, field] { m_picker.leaveAddress(field, stdText(m_fields[i]->text())); });
        });
    }
    layout->addLayout(grid);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogApplyButton,
                                             QStringLiteral("Use this card and close screen."));
    m_save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    m_cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {exit, m_save, m_cancel});
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_picker.pick(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { command([this] { m_picker.save(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_picker.cancel(); }); });
    // Only a real change of row reaches the model. Going from column 0 to column 2 within row 1
    // gives row == previous and is ignored, a cleared selection gives row -1, and a row the model
    // already stands on needs no move. From row 1 to row 2, with the model still on 1, moveTo(2)
    // is called.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row >= 0 && row != previous && row != m_picker.currentgridrow()) {
            command([this, row] { m_picker.moveTo(static_cast<size_t>(row)); });
        }
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        command([this, row, column] {
            m_picker.doubleClick(static_cast<size_t>(row), static_cast<size_t>(column));
        });
    });
    refresh();
}

void CardAddressesView::refresh() {
    struct Column {
        bool editable = false;
        bool number = false;
    };
    // Value initialization leaves both flags false in all four entries, so the grid is described
    // as plain text that cannot be edited; changes are made in the address boxes.
    static constexpr std::array<Column, 4> kColumns{};
    {
        // Refilling the grid can move its current cell. Without the block, currentCellChanged
        // could call moveTo() on the model while this refresh is still reading from it.
        const QSignalBlocker block(m_grid);
        platform::fillGrid(
            *m_grid, static_cast<int>(m_picker.rowCount()), kColumns,
            [this](size_t row, size_t column) { return m_picker.cell(row, column); },
            m_picker.currentgridrow());
    }
    m_customer->setText(qtText(m_picker.customerLine()));
    m_card->setText(qtText(m_picker.cardLine()));
    for (size_t i = 0; i < kCardAddressFieldCount; ++i) {
        platform::showText(*m_fields[i], m_picker.address(static_cast<CardAddressField>(i)));
    }
    // Save and Cancel are available only while the model reports a change. The exit button is not
    // touched here and stays usable.
    m_save->setEnabled(m_picker.ischanged());
    m_cancel->setEnabled(m_picker.ischanged());
}

// Closing is put to the model instead of the base class, so the model decides what happens to an
// unsaved address and whether the dialog ends.
void CardAddressesView::reject() {
    command([this] { m_picker.closeBox(); });
}

// Tab, Return and Enter leave the grid for the first address box. Returning true swallows the key;
// otherwise the grid would also move its cell, or Return could go on to a default button.
// Shift+Tab arrives as Key_Backtab and is left to the base class.
bool CardAddressesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_fields[0]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// --- the account dialog -------------------------------------------------------------------

AccountPaymentView::AccountPaymentView(AccountPaymentDialog& model, QWidget* parent)
    : FormView(model, parent), m_dialog(model) {
    setWindowTitle(qtText(m_dialog.caption()));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QLineEdit* balance = platform::displayBox(this, "txtBalance");
    platform::showText(*balance, m_dialog.balanceShown());
    m_amount = entryBox(this, "txtAmount", 12);
    selectOnEntry(m_amount);
    grid->addWidget(label(this, m_dialog.balanceLabel(), balance), 0, 0);
    grid->addWidget(balance, 0, 1);
    grid->addWidget(label(this, m_dialog.amountLabel(), m_amount), 1, 0);
    grid->addWidget(m_amount, 1, 1);
    layout->addLayout(grid);
    QPushButton* apply = platform::button(this, "cmdApply", qtText(m_dialog.confirmCaption()));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {apply, cancel});
    // textEdited reports typing only, not text set by refresh(). The model is told directly,
    // without command(), and a refusal is ignored here because the apply button checks the text
    // again.
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_dialog.setAmountText(stdText(text)); });
    // The order of the test matters: text that the model refuses stops the expression, so
    // confirm() is not called with an older amount. If either step fails, the focus returns to the
    // amount, and refresh() then leaves the typed text alone because the box has the focus.
    connect(apply, &QPushButton::clicked, this, [this] {
        command([this] {
            if (!m_dialog.setAmountText(stdText(m_amount->text())) || !m_dialog.confirm()) {
                m_amount->setFocus(Qt::OtherFocusReason);
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.cancel(); }); });
    refresh();
    m_amount->setFocus(Qt::OtherFocusReason);
}

// A focused box is being edited, so it is left as it is; writing the model's formatted amount into
// it would replace the user's half-typed text and move the cursor.
void AccountPaymentView::refresh() {
    if (!m_amount->hasFocus()) {
        platform::showText(*m_amount, m_dialog.amountShown());
    }
}

// Takes the same path as the cancel button, so the model sees no difference between the two.
void AccountPaymentView::reject() {
    command([this] { m_dialog.cancel(); });
}

// --- the amount dialog --------------------------------------------------------------------

PaymentAmountView::PaymentAmountView(PaymentAmountEntry& model, QWidget* parent)
    : FormView(model, parent), m_dialog(model) {
    setWindowTitle(qtText(m_dialog.caption()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAmountEntryHeading)));
    auto* question = label(this, m_dialog.question());
    question->setObjectName("lblQuestion");
    layout->addWidget(question);
    auto* row = new QHBoxLayout;
    m_amount = entryBox(this, "txtAmount", 11);
    selectOnEntry(m_amount);
    // Qt calls the filter installed last first, so this view sees the keys before the selection
    // filter. Focus events are not handled here and go to the base class.
    m_amount->installEventFilter(this);
    row->addWidget(label(this, "Amount:", m_amount));
    row->addWidget(m_amount);
    layout->addLayout(row);
    QPushButton* enter = platform::button(this, "cmdEnter", QStringLiteral("&Enter"));
    QPushButton* total = platform::button(this, "cmdUseOrderTotal", qtText(kUseOrderTotalCaption));
    // The availability is read once, at construction; refresh() does not update it.
    total->setEnabled(m_dialog.useOrderTotalEnabled());
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {enter, total, cancel});
    // Refused text is rolled back through the box's own undo history. Putting the old text back
    // with setText() would clear that history.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_dialog.setAmountText(stdText(text))) {
            m_amount->undo();
        }
    });
    // Return counts as leaving the field, the same as Tab in eventFilter(). The two are handled
    // apart so that one key press does not leave the field twice.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { leaveField(); });
    connect(enter, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.enterButton(); }); });
    connect(total, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.useOrderTotal(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_dialog.cancel(); }); });
    platform::showText(*m_amount, m_dialog.amountShown());
    m_amount->setFocus(Qt::OtherFocusReason);
}

// The typed text wins while the box has the focus. An amount set by the model, such as the order
// total, is written only when the focus is elsewhere.
void PaymentAmountView::refresh() {
    if (!m_amount->hasFocus()) {
        platform::showText(*m_amount, m_dialog.amountShown());
    }
}

void PaymentAmountView::leaveField() {
    command([this] { m_dialog.leaveField(); });
}

// Both directions of Tab leave the field before the focus moves. The result depends on what the
// model did: once it is closed the key is swallowed, so the focus does not move on inside a dialog
// that is ending.
bool PaymentAmountView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_amount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            leaveField();
            // Staying open: Tab goes on to the next control as usual.
            return model().closed();
        }
    }
    return FormView::eventFilter(watched, event);
}

// Handles the keys that the focused control did not use. A key without a binding name, or one the
// model does not take, goes on to the base class with its usual meaning.
void PaymentAmountView::keyPressEvent(QKeyEvent* event) {
    const std::string name = shell::bindingKeyName(*event);
    if (!name.empty()) {
        bool taken = false;
        // The captures are references to locals, and the result is read on the next line, so this
        // relies on command() running the callable before it returns.
        command([this, &name, &taken] { taken = m_dialog.pressKey(name); });
        if (taken) {
            event->accept();
            return;
        }
    }
    FormView::keyPressEvent(event);
}

// --- the processing history and the overpayment statement ----------------------------------

ProcessingHistoryView::ProcessingHistoryView(ProcessingHistory& model, QWidget* parent)
    : FormView(model, parent), m_viewer(model) {
    setWindowTitle(qtText(kProcessingHistoryCaption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName("edtIcvstatus");
    // The lines are read once and the view has no refresh() of its own, so the text is a snapshot
    // from the moment of opening. Joining puts a line break between entries only; an empty history
    // gives an empty box.
    QStringList lines;
    for (const std::string& line : m_viewer.lines()) {
        lines << qtText(line);
    }
    text->setPlainText(lines.join(QLatin1Char('\n')));
    text->setReadOnly(true);
    // Read-only text could still take the focus and be selected. Disabling it prevents both, which
    // leaves the exit button as the place for the focus.
    text->setEnabled(false);
    text->setMinimumSize(520, 240);
    layout->addWidget(text, 1);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {exit});
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_viewer.exit(); }); });
    exit->setFocus(Qt::OtherFocusReason);
}

// Ends through the model's exit(), as the button does.
void ProcessingHistoryView::reject() {
    command([this] { m_viewer.exit(); });
}

RefundStatementView::RefundStatementView(RefundStatement& model, QWidget* parent)
    : FormView(model, parent), m_statement(model) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kRefundReportHeading)));
    // The callbacks and the tips are matched by position: preview, print, exit. The returned
    // button is the one for the preview and gets the first focus.
    QPushButton* preview = addReportButtons(
        *layout, [this] { m_statement.preview(); }, [this] { m_statement.print(); },
        [this] { m_statement.exit(); },
        {QStringLiteral("Preview the report."), QStringLiteral("Print the report."),
         QStringLiteral("Close screen.")});
    preview->setFocus(Qt::OtherFocusReason);
}

// Shares the model's exit() with the third report button.
void RefundStatementView::reject() {
    command([this] { m_statement.exit(); });
}

// Each line pairs a model type with the view whose constructor takes that model and a parent. A
// new dialog view in this file needs its own line here.
void registerPaymentDialogViews(platform::QtScreens& screens) {
    screens.addView<CardConfirmation, CardConfirmationView>();
    screens.addView<CardAddresses, CardAddressesView>();
    screens.addView<AccountPaymentDialog, AccountPaymentView>();
    screens.addView<PaymentAmountEntry, PaymentAmountView>();
    screens.addView<ProcessingHistory, ProcessingHistoryView>();
    screens.addView<RefundStatement, RefundStatementView>();
}

}  // namespace quorvane::payments

/*
 * Builds the windows for three order prompts (a missing payment, the hold details and the order
 * totals) and ties their widgets to the models behind them. Each view keeps a plain reference to
 * its model, so the model must outlive the view. Buttons and finished edits run model calls inside
 * command(), while the hold reason goes straight to the model as it is typed. The hold view
 * overrides refresh(), which copies the model's values back into the widgets; the other two views
 * are filled once, in their constructors. In each view reject() makes the same model call as the
 * button that leaves without saving.
 */
#include "order_dialogs/ui/save_prompts_views.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::stdText;

namespace {

// Text that parseMdy() can't read, an empty box included, becomes a default Date. Callers
// therefore get a value to compare or store in every case and can't tell a blank box from a
// mistyped one.
platform::Date typedDate(const QLineEdit& box) {
    return platform::Date::parseMdy(stdText(box.text())).value_or(platform::Date());
}

}  // namespace

// --- the no-payment warning ---------------------------------------------------------------

NoPaymentWarningView::NoPaymentWarningView(NoPaymentWarning& model, QWidget* parent)
    : FormView(model, parent), m_warning(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(qtText(kNoPaymentWarningText), this);
    warning->setObjectName("lblWarning");
    warning->setWordWrap(true);
    auto* pending = new QLabel(qtText(kNoPaymentPendingText), this);
    pending->setObjectName("lblPending");
    pending->setWordWrap(true);
    layout->addWidget(warning);
    layout->addWidget(pending);
    // The ampersand is not shown as such: it makes S the shortcut letter, as it makes R the letter
    // of the other button.
    QPushButton* save = platform::button(this, "cmdSaveAndExit", QStringLiteral("&Save and Exit"));
    QPushButton* back =
        platform::button(this, "cmdReturnToOrder", QStringLiteral("&Return to Order"));
    platform::addButtonRow(*layout, {save, back});
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { m_warning.saveAndExit(); }); });
    connect(back, &QPushButton::clicked, this,
            [this] { command([this] { m_warning.returnToOrder(); }); });
    // Return to Order starts with the focus, so a space bar press right after the window opens
    // goes back to the order instead of saving it.
    back->setFocus(Qt::OtherFocusReason);
}

// Dismissing the warning counts as going back to the order, never as saving. The base reject() is
// not called, so what happens to the window is left to the model call.
void NoPaymentWarningView::reject() {
    command([this] { m_warning.returnToOrder(); });
}

// --- the hold dialog ----------------------------------------------------------------------

HoldDialogView::HoldDialogView(HoldDialog& model, QWidget* parent)
    : FormView(model, parent), m_hold(model) {
    setWindowTitle(qtText(kHoldCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kHoldCaption)));
    auto* grid = new QGridLayout;
    // Takes a box that already exists, because setBuddy() ties the caption to it. That is why the
    // boxes are created first and the grid is filled afterwards.
    auto label = [this](const char* caption, QWidget* buddy) {
        auto* made = new QLabel(QString::fromLatin1(caption), this);
        made->setBuddy(buddy);
        return made;
    };
    m_ordernum = platform::displayBox(this, "txtOrdernum");
    m_holdUntil = core::dateBox(this, "txtHoldUntil");
    m_holdCode = new QLineEdit(this);
    m_holdCode->setObjectName("txtHoldCode");
    // QLineEdit applies this limit to setText() as well as to typing, so a longer code coming from
    // the model would be shown cut.
    m_holdCode->setMaxLength(static_cast<int>(kHoldCodeWidth));
    m_reason = new QLineEdit(this);
    m_reason->setObjectName("txtHoldReason");
    m_pending = new QCheckBox(QStringLiteral("Pending Hold"), this);
    m_pending->setObjectName("chkPending");
    auto* remains = new QLabel(qtText(kRemainsOnHoldText), this);
    remains->setObjectName("lblRemainsOnHold");
    // A doubled ampersand shows as one: the caption reads "Pack & Hold" and gets no shortcut
    // letter.
    m_packAndHold = new QCheckBox(QStringLiteral("Pack && Hold"), this);
    m_packAndHold->setObjectName("chkPackAndHold");
    m_shipOn = core::dateBox(this, "txtShipOn");
    grid->addWidget(label("Order No:", m_ordernum), 0, 0);
    grid->addWidget(m_ordernum, 0, 1);
    grid->addWidget(label("Hold Until:", m_holdUntil), 1, 0);
    grid->addWidget(m_holdUntil, 1, 1);
    grid->addWidget(label("Hold Code:", m_holdCode), 2, 0);
    grid->addWidget(m_holdCode, 2, 1);
    grid->addWidget(label("Reason:", m_reason), 3, 0);
    grid->addWidget(m_reason, 3, 1);
    grid->addWidget(m_pending, 4, 0);
    grid->addWidget(remains, 4, 1);
    grid->addWidget(m_packAndHold, 5, 0);
    grid->addWidget(label("Ship On:", m_shipOn), 6, 0);
    grid->addWidget(m_shipOn, 6, 1);
    layout->addLayout(grid);

    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen."));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."));
    QPushButton* clear = platform::button(this, "cmdClearHold", QStringLiteral("&Clear Hold"));
    platform::addButtonRow(*layout, {save, cancel, clear});
    platform::addStatusBar(*layout, this);
    // The order number is left out of the chain, which runs through the editable fields from top
    // to bottom and then the buttons.
    platform::chainTabOrder({m_holdUntil, m_holdCode, m_reason, m_pending, m_packAndHold, m_shipOn,
                             save, cancel, clear});

    // Pressing Enter emits editingFinished even when nothing was changed, so the typed date is
    // compared with the model's first and an equal one starts no command. The ship date below
    // works the same way.
    connect(m_holdUntil, &QLineEdit::editingFinished, this, [this] {
        if (typedDate(*m_holdUntil) != m_hold.holdUntil()) {
            command([this] { m_hold.setHoldUntil(typedDate(*m_holdUntil)); });
        }
    });
    connect(m_holdCode, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_hold.setHoldCode(stdText(m_holdCode->text())); }); });
    // The model follows each keystroke, so it has the whole reason by the time Save is pressed.
    // textEdited is not emitted by setText(), so a refresh that rewrites this box does not call
    // the setter.
    connect(m_reason, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_hold.setHoldReason(stdText(text)); });
    // Listens to clicked, not toggled: it comes from the user and not from setChecked(), and
    // carries the new state of the box.
    connect(m_pending, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_hold.setPending(on); }); });
    connect(m_packAndHold, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_hold.setPackAndHold(on); }); });
    connect(m_shipOn, &QLineEdit::editingFinished, this, [this] {
        if (typedDate(*m_shipOn) != m_hold.shipOn()) {
            command([this] { (void)m_hold.setShipOn(typedDate(*m_shipOn)); });
        }
    });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_hold.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_hold.cancel(); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { command([this] { m_hold.clearHold(); }); });
    // Comes after all the widgets are made, because refresh() uses their pointers without a check.
    refresh();
    m_holdUntil->setFocus(Qt::OtherFocusReason);
}

// The model wins here: each box is overwritten with the model's value, whatever it showed before.
void HoldDialogView::refresh() {
    platform::showText(*m_ordernum, std::to_string(m_hold.ordernum()));
    core::showDate(m_holdUntil, m_hold.holdUntil());
    platform::showText(*m_holdCode, m_hold.holdCode());
    platform::showText(*m_reason, m_hold.holdReason());
    {
        // Silences the box while its state is set from the model. The blocker works until the
        // closing brace, so user clicks are heard again straight afterwards.
        const QSignalBlocker block(m_pending);
        m_pending->setChecked(m_hold.pending());
    }
    {
        const QSignalBlocker block(m_packAndHold);
        m_packAndHold->setChecked(m_hold.packAndHold());
    }
    core::showDate(m_shipOn, m_hold.shipOn());
    // Asked again on each refresh, since the model decides whether a ship date can be entered in
    // its present state.
    m_shipOn->setEnabled(m_hold.shipOnEnabled());
}

void HoldDialogView::reject() {
    // The close box and Escape are Cancel.
    command([this] { m_hold.cancel(); });
}

// --- the order totals ---------------------------------------------------------------------

OrderTotalsView::OrderTotalsView(OrderTotalsDisplay& model, QWidget* parent)
    : FormView(model, parent), m_totals(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qtText(kOrderTotalsHeading), this);
    heading->setObjectName("lblHeading");
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    QListWidget* list = platform::fixedList(this, "lstOrders", 90);
    platform::fillList(*list, m_totals.lines(), 0);
    layout->addWidget(list, 1);
    auto* caption = new QLabel(qtText(kOrderTotalsCaption), this);
    caption->setObjectName("lblTotalsCaption");
    layout->addWidget(caption);
    auto* grid = new QGridLayout;
    // Pairs with names[] below by position: index 2 gives the caption "Tax", the tax amount and
    // the box "txtTax". The loop runs to a fixed 5, so a new sum needs a row here, a name there
    // and a higher bound.
    const std::pair<const char*, platform::Decimal> sums[] = {
        {"Sub Total", m_totals.subtotal()},
        {"Discount", m_totals.discount()},
        {"Tax", m_totals.tax()},
        {"Shipping", m_totals.shipping()},
        {"Grand Total", m_totals.grandTotal()}};
    const char* names[] = {"txtSubTotal", "txtDiscount", "txtTax", "txtShipping", "txtGrandTotal"};
    for (int i = 0; i < 5; ++i) {
        QLineEdit* box = platform::displayBox(this, names[i]);
        platform::showText(*box, OrderTotalsDisplay::money(sums[i].second));
        grid->addWidget(new QLabel(QString::fromLatin1(sums[i].first), this), i, 0);
        grid->addWidget(box, i, 1);
    }
    layout->addLayout(grid);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {exit});
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_totals.exit(); }); });
}

void OrderTotalsView::reject() {
    command([this] { m_totals.exit(); });
}

// Pairs each model type with the view type that shows it.
void registerSavePromptViews(platform::QtScreens& screens) {
    screens.addView<NoPaymentWarning, NoPaymentWarningView>();
    screens.addView<HoldDialog, HoldDialogView>();
    screens.addView<OrderTotalsDisplay, OrderTotalsView>();
}

}  // namespace quorvane::order_dialogs

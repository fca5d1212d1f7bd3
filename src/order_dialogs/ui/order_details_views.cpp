/*
 * Shows an order's details, its historical dates and its status history, each as a form over a
 * model that holds the values and makes the decisions. Typed text goes to the model's setters as
 * it is entered, while most buttons and the ways of leaving go through `command`. refresh() copies
 * the model's state back to the widgets and is written so that it neither disturbs text being
 * typed nor reports its own changes as the user's. The history text needs its line breaks
 * converted in both directions between model and editor.
 */
#include "order_dialogs/ui/order_details_views.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// The history's line breaks are carriage return and line feed; the editors use line feeds.
QString shownHistory(const std::string& text) {
    return qtText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reverses shownHistory: "A\nB" is stored as "A\r\nB". The input must hold bare line feeds, as an
// editor's toPlainText gives them, because "\r\n" would turn into "\r\r\n". A lone line feed in
// stored text comes back as a pair once the text has been edited. The copy is needed because
// replace changes the string it is called on.
std::string storedHistory(const QString& text) {
    return stdText(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// The counterpart of displayBox for values the user may type. It sets no limit and connects
// nothing; the caller links it to a setter.
QLineEdit* typedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// --- order details -------------------------------------------------------------------------

OrderDetailsView::OrderDetailsView(OrderDetails& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kOrderDetailsCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOrderDetailsHeading)));

    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    m_saleDate = platform::displayBox(this, "txtOdr_date");
    m_timeOfSale = platform::displayBox(this, "txtTimeofsale");
    auto* sale = new QHBoxLayout;
    sale->addWidget(m_saleDate);
    sale->addWidget(m_timeOfSale);
    left->addRow(QStringLiteral("Date and Time of Sale:"), sale);
    m_created = platform::displayBox(this, "txtCreatedate");
    left->addRow(QStringLiteral("Created:"), m_created);
    m_salesname = platform::displayBox(this, "txtSalesname");
    left->addRow(QStringLiteral("Salesperson:"), m_salesname);
    m_impbatch = platform::displayBox(this, "txtImpbatch");
    left->addRow(QStringLiteral("Import Batch #"), m_impbatch);
    m_othOdrnum = typedBox(this, "txtOth_odrnum");
    // Outside the tab order, as the form has it.
    m_othOdrnum->setFocusPolicy(Qt::ClickFocus);
    left->addRow(QStringLiteral("Alternate Order #"), m_othOdrnum);
    m_weight = platform::displayBox(this, "txtOdr_weight");
    left->addRow(QStringLiteral("Weight:"), m_weight);
    m_user1 = typedBox(this, "txtUser1");
    m_user2 = typedBox(this, "txtUser2");
    left->addRow(QString(), m_user1);
    left->addRow(QString(), m_user2);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* payment = new QGroupBox(QStringLiteral("Payment Information"), this);
    payment->setObjectName("fraPayment");
    auto* paymentRows = new QFormLayout(payment);
    m_mop = platform::displayBox(payment, "txtTmpmop");
    m_approval = platform::displayBox(payment, "txtApproval");
    m_ccbatch = platform::displayBox(payment, "txtCcbatchnum");
    paymentRows->addRow(QStringLiteral("M.O.P.:"), m_mop);
    paymentRows->addRow(QStringLiteral("Chk/Approv #:"), m_approval);
    paymentRows->addRow(QStringLiteral("CC Batch #:"), m_ccbatch);
    right->addWidget(payment);
    auto* print = new QGroupBox(QStringLiteral("Print (Packing Slips / Picking Tickets)"), this);
    print->setObjectName("fraPrint");
    auto* printRows = new QFormLayout(print);
    m_psprtdate = platform::displayBox(print, "txtPsprtdate");
    m_psprttime = platform::displayBox(print, "txtPsprttime");
    auto* printed = new QHBoxLayout;
    printed->addWidget(m_psprtdate);
    printed->addWidget(m_psprttime);
    printRows->addRow(QStringLiteral("Date and Time:"), printed);
    m_packslpdt = platform::displayBox(print, "txtPackslpdt");
    m_packslpid = platform::displayBox(print, "txtPackslpid");
    m_psbatch = platform::displayBox(print, "txtPsbatchnum");
    printRows->addRow(QStringLiteral("P.S. Dt/Tm:"), m_packslpdt);
    printRows->addRow(QStringLiteral("P.S. Printed By:"), m_packslpid);
    printRows->addRow(QStringLiteral("Print Batch #:"), m_psbatch);
    right->addWidget(print);
    columns->addLayout(right);
    layout->addLayout(columns);

    struct BoxCaption {
        DetailsBox box;
        const char* name;
        const char* caption;
    };
    // The order of the table is the order on the form, and the object name and caption travel with
    // the model's key for the box. A further check box needs an entry here and answers for its key
    // from boxChecked, boxVisible and boxEnabled.
    static constexpr BoxCaption kBoxes[] = {
        {DetailsBox::prtdollars, "chkPrtdollars", "Show $ on P.S."},
        {DetailsBox::historical, "chkHistorical", "Historical"},
        {DetailsBox::completed, "chkCompleted", "Completed"},
        {DetailsBox::released, "chkReleased", "B.O. Released"},
        {DetailsBox::dropship, "chkDropship", "Drop Ship"},
        {DetailsBox::shpcmplt, "chkShpcmplt", "Ship Complete"},
        {DetailsBox::skipsvbywt, "chkSkipsvbywt", "Skip Auto-Set of Ship Method"},
        {DetailsBox::refundLetter, "chkRefundLetter", "Issue Refund Letter"},
    };
    auto* boxes = new QGridLayout;
    int at = 0;
    for (const BoxCaption& entry : kBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(entry.caption), this);
        box->setObjectName(entry.name);
        if (entry.box == DetailsBox::skipsvbywt) {
            box->setToolTip(qtText(kSkipShipMethodTip));
        }
        if (entry.box == DetailsBox::dropship) {
            // Shown, never changed here.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The attribute above keeps the mouse from ticking the box, and refusing the focus
            // keeps the space bar from doing it. Neither greys the box; its enabled state still
            // comes from the model in refresh().
            box->setFocusPolicy(Qt::NoFocus);
        }
        // A copy of the key, so the handler holds the value itself and not the loop's reference.
        const DetailsBox which = entry.box;
        // clicked comes from the user and not from setChecked, so refresh() cannot set it off. The
        // box has already changed when this runs and `on` is its new state; the tick that stays is
        // the one boxChecked reports at the next refresh.
        connect(box, &QCheckBox::clicked, this, [this, which](bool on) {
            command([this, which, on] { m_model.clickBox(which, on); });
        });
        // Four boxes to a row. Entry 3 lands in row 0, column 3, entry 4 (dropship) starts row 1,
        // and the eighth entry, index 7, fills row 1, column 3.
        boxes->addWidget(box, at / 4, at % 4);
        m_boxes[entry.box] = box;
        ++at;
    }
    layout->addLayout(boxes);

    auto* reasonRow = new QHBoxLayout;
    // Created without a caption, since the wording depends on the order; refresh() sets it from
    // reasonCaption().
    m_reason = platform::button(this, "cmdReason", QString());
    m_yesOrNo = platform::displayBox(this, "txtC_yes_or_no");
    // Room for four wide letters plus 16 pixels for frame and margins: if a W is 10 pixels wide,
    // the box grows to at most 56.
    m_yesOrNo->setMaximumWidth(m_yesOrNo->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) +
                               16);
    QPushButton* info =
        platform::button(this, "cmdStatusInfo", QStringLiteral("Order Status (info)"));
    QPushButton* unArchive = platform::button(this, "cmdUnArchive", QStringLiteral("Un-Archive"));
    m_unPrint = platform::button(this, "cmdUnPrint", QStringLiteral("Un-Print"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    reasonRow->addWidget(m_reason);
    reasonRow->addWidget(m_yesOrNo);
    reasonRow->addStretch();
    reasonRow->addWidget(info);
    reasonRow->addWidget(unArchive);
    reasonRow->addWidget(m_unPrint);
    reasonRow->addWidget(exit);
    layout->addLayout(reasonRow);

    m_history = new QPlainTextEdit(this);
    m_history->setObjectName("edtOdrstatus");
    // The history is only read on this form. Without focus it stays out of the tab order, and
    // since no signal of it is connected, refresh() can set its text without blocking.
    m_history->setReadOnly(true);
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->setMinimumHeight(120);
    layout->addWidget(m_history, 1);

    // The three typed boxes pass their text straight to the model without `command`. textEdited
    // does not fire for text set by the program, so filling the boxes in refresh() does not call
    // these setters.
    connect(m_othOdrnum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setAlternateOrder(stdText(text)); });
    connect(m_user1, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setUser1(stdText(text)); });
    connect(m_user2, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setUser2(stdText(text)); });
    connect(m_reason, &QPushButton::clicked, this,
            [this] { command([this] { m_model.reasonButton(); }); });
    connect(info, &QPushButton::clicked, this,
            [this] { command([this] { m_model.statusInfo(); }); });
    connect(unArchive, &QPushButton::clicked, this,
            [this] { command([this] { m_model.unArchive(); }); });
    connect(m_unPrint, &QPushButton::clicked, this,
            [this] { command([this] { m_model.unPrint(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitButton(); }); });
    // Must stay last: refresh() dereferences each of the widget members and walks m_boxes, so all
    // of them have to exist by now.
    refresh();
}

// Leaving by a reject is the same as pressing Exit, so whatever the model does in exitButton() is
// not bypassed.
void OrderDetailsView::reject() {
    command([this] { m_model.exitButton(); });
}

void OrderDetailsView::refresh() {
    showText(*m_saleDate, m_model.saleDate());
    showText(*m_timeOfSale, m_model.timeOfSale());
    showText(*m_created, m_model.created());
    showText(*m_salesname, m_model.salesperson());
    showText(*m_impbatch, m_model.importBatch());
    showText(*m_othOdrnum, m_model.alternateOrder());
    showText(*m_weight, m_model.weight());
    showText(*m_user1, m_model.user1());
    showText(*m_user2, m_model.user2());
    showText(*m_mop, m_model.mop());
    showText(*m_approval, m_model.approval());
    showText(*m_ccbatch, m_model.ccBatch());
    showText(*m_psprtdate, m_model.printDate());
    showText(*m_psprttime, m_model.printTime());
    showText(*m_packslpdt, m_model.packSlipMoment());
    showText(*m_packslpid, m_model.packSlipBy());
    showText(*m_psbatch, m_model.printBatch());
    // The model's text is converted before the comparison, because the editor never holds "\r\n"
    // and a raw comparison would differ for any history of several lines. Setting the text only on
    // a real difference keeps the reader's scroll position.
    const QString history = shownHistory(m_model.history());
    if (m_history->toPlainText() != history) {
        m_history->setPlainText(history);
    }
    for (const auto& [box, widget] : m_boxes) {
        // Lives for one turn of the loop and silences just this check box while its state is
        // copied. Ticked, visible and enabled are three separate answers from the model, so a
        // hidden box still carries the right tick when it is shown again.
        const QSignalBlocker block(widget);
        widget->setChecked(m_model.boxChecked(box));
        widget->setVisible(m_model.boxVisible(box));
        widget->setEnabled(m_model.boxEnabled(box));
    }
    m_reason->setText(qtText(m_model.reasonCaption()));
    m_reason->setEnabled(m_model.reasonEnabled());
    showText(*m_yesOrNo, m_model.c_yes_or_no());
    m_unPrint->setEnabled(m_model.unPrintEnabled());
}

// --- historical dates ----------------------------------------------------------------------

HistDateView::HistDateView(HistDate& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kHistDateCaption));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QFormLayout;
    m_hstdate = core::dateBox(this, "txtHstdate");
    m_procdate = core::dateBox(this, "txtProcdate");
    m_icvdate = core::dateBox(this, "txtIcvdate");
    rows->addRow(QStringLiteral("Order Date"), m_hstdate);
    rows->addRow(QStringLiteral("Processed Date"), m_procdate);
    rows->addRow(QStringLiteral("Sent to IC Verify"), m_icvdate);
    layout->addLayout(rows);
    m_note = new QLabel(qtText(kHistDateDisabledNote), this);
    m_note->setObjectName("lblNote");
    layout->addWidget(m_note);
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                             QStringLiteral("Save changes and close screen."), "save");
    platform::addButtonRow(*layout, {save});

    // What the setters return is dropped here, since a date is normally incomplete while it is
    // being typed. The processed date and the IC Verify date are judged when the cursor leaves
    // them, in eventFilter.
    connect(m_hstdate, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setHstdate(stdText(text)); });
    connect(m_procdate, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setProcdate(stdText(text)); });
    connect(m_icvdate, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setIcvdate(stdText(text)); });
    // Puts these two boxes under eventFilter, which sees their events before they do. The order
    // date is not watched, so leaving it runs no check in this form.
    m_procdate->installEventFilter(this);
    m_icvdate->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    refresh();
}

// Asks the model about a date when its box loses the focus. That also happens when the whole
// window loses it, so the check is not limited to moves between boxes. The event is always passed
// on to the base class, so the box still completes its own handling.
bool HistDateView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_procdate || watched == m_icvdate)) {
        const bool passed =
            watched == m_procdate ? m_model.leaveProcdate() : m_model.leaveIcvdate();
        if (!passed) {
            // The cursor stays in the box until its date is corrected.
            auto* box = static_cast<QLineEdit*>(watched);
            // The focus is still on its way to the next widget at this point, so taking it back at
            // once would be undone. A delay of zero runs the call after the current event is
            // finished: on Tab from a refused Processed Date the cursor moves on and then returns.
            // Naming the box as context drops the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    }
    return FormView::eventFilter(watched, event);
}

// This form has no Cancel, so leaving it by a reject saves, just as the Save button does. The
// other two forms in this file do not save on this path.
void HistDateView::reject() {
    command([this] { m_model.save(); });
}

// A box with the cursor in it is skipped, so a half-typed date is not overwritten by the model's
// value. It shows that value at the first refresh after the cursor has left. During construction
// no box has the focus yet, so all three are filled.
void HistDateView::refresh() {
    if (!m_hstdate->hasFocus()) {
        core::showDate(m_hstdate, m_model.hstdate());
    }
    if (!m_procdate->hasFocus()) {
        core::showDate(m_procdate, m_model.procdate());
    }
    if (!m_icvdate->hasFocus()) {
        core::showDate(m_icvdate, m_model.icvdate());
    }
    // Both dates are opened or closed by one answer, while the order date is not touched here. The
    // note depends on an answer of its own, noteShown().
    m_procdate->setEnabled(m_model.datesEnabled());
    m_icvdate->setEnabled(m_model.datesEnabled());
    m_note->setVisible(m_model.noteShown());
}

// --- status history ------------------------------------------------------------------------

PsStatusView::PsStatusView(PsStatus& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("comscrns");
    // Save and cancel take the same path as the buttons below, through `command`; the two help
    // entries call the model directly.
    core::comscrns(*bar, core::ComscrnsActions{
                             .saveAndExit = [this] { command([this] { m_model.save(); }); },
                             .cancelAndExit = [this] { command([this] { m_model.cancel(); }); },
                             .manual = [this] { m_model.help("manual"); },
                             .about = [this] { m_model.help("about"); },
                         });
    layout->setMenuBar(bar);
    layout->addWidget(platform::headingLabel(this, qtText(kPsStatusHeading)));
    auto* number = new QFormLayout;
    QLineEdit* ordernum = platform::displayBox(this, "txtOrdernum");
    // Set once, as refresh() renews the history text alone.
    ordernum->setText(qtText(m_model.ordernum()));
    number->addRow(QStringLiteral("Order No:"), ordernum);
    layout->addLayout(number);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("edtOdrstatus");
    m_text->setMinimumSize(480, 240);
    layout->addWidget(m_text, 1);
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                             QStringLiteral("Save changes and close screen."), "save");
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."), "cancel");
    platform::addButtonRow(*layout, {save, cancel});
    // Each change stores the whole text again, converted to the model's line breaks, so the model
    // is up to date before save() is called. The signal also fires for text set by the program,
    // which is why refresh() blocks it.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setText(storedHistory(m_text->toPlainText())); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Does the same as the Cancel button; what becomes of the text already passed to setText is up to
// the model's cancel().
void PsStatusView::reject() {
    command([this] { m_model.cancel(); });
}

// After typing, the model holds "A\r\nB" and the box "A\nB". Converted, the two are equal and the
// box is left alone, so the cursor stays where it is. Without the conversion each refresh of a
// text of several lines would send it back to the start.
void PsStatusView::refresh() {
    const QString text = shownHistory(m_model.text());
    if (m_text->toPlainText() != text) {
        const QSignalBlocker block(m_text);
        m_text->setPlainText(text);
    }
}

// Pairs each model type with the form that shows it; a further form in this group needs its own
// line here.
void registerOrderDetailsViews(platform::QtScreens& screens) {
    screens.addView<OrderDetails, OrderDetailsView>();
    screens.addView<HistDate, HistDateView>();
    screens.addView<PsStatus, PsStatusView>();
}

}  // namespace quorvane::order_dialogs

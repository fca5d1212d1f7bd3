/*
 * Builds the order payment form and its two card detail dialogs and keeps them in step with their
 * models. On the payment form, widget signals are turned into model calls wrapped in command(),
 * and refresh() draws the model's values, control states and focus request back. Its widgets are
 * found again through m_widgets by object name, so the names used while building must match those
 * used while drawing. The detail dialogs work more simply: their dates and approval codes stay in
 * the boxes until reject() copies them to the model and exits.
 */
#include "payments/ui/wexmoor_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "payments/ui/payment_menu_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::payments::wexmoor {

using platform::qtText;
using platform::showText;
using platform::stdText;
using platform::Value;

namespace {

std::string amountText(const PaymentValues& values, const char* field) {
    return values.number(field).toString(2);
}

// A value that holds no date becomes a default Date, so callers can pass a field straight to
// showDate() without testing its type first.
platform::Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : platform::Date();
}

// Text that parseMdy() does not accept becomes a default Date with no message, the same result
// dateOf() gives for a value that is not a date.
platform::Date typedDate(const QLineEdit* box) {
    return platform::Date::parseMdy(stdText(box->text())).value_or(platform::Date());
}

}  // namespace

OrdPayView::OrdPayView(OrdPay& model, QWidget* parent) : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("payment_menu"));
    layout->setMenuBar(m_menuBar);
    // putUpMenu() dereferences m_menuBar, so the bar has to exist before this call.
    putUpMenu();
    layout->addWidget(platform::headingLabel(this, qtText(kPaymentScreenTitle)));
    PaymentValues& v = m_model.values();

    auto* header = new QFormLayout;
    header->addRow(QStringLiteral(" Customer: "), box("txtCustomer", true));
    header->addRow(QStringLiteral("Payment No:"), box("txtPaynum", true));
    header->addRow(QStringLiteral("Balance"), box("txtBalance", true));
    auto* terms = new QComboBox(this);
    terms->setObjectName("cboTerms");
    terms->setEditable(true);
    // The terms are added before the signal is connected. Adding the first item to an empty
    // QComboBox makes it current, and with the handler in place that would write the first term to
    // the model while the form is still being built.
    for (const std::string& term : m_model.termsList()) {
        terms->addItem(qtText(term));
    }
    m_widgets["cboTerms"] = terms;
    // currentTextChanged fires for a picked row and for each typed character alike, so terms
    // outside the list reach the model too. The comparison drops signals whose text the model
    // already holds.
    connect(terms, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (text != qtText(m_model.values().text("termsdesc"))) {
            command([&] { m_model.setField("termsdesc", Value(stdText(text))); });
        }
    });
    header->addRow(QStringLiteral("Order Terms:"), terms);
    layout->addLayout(header);

    layout->addWidget(new QLabel(QStringLiteral("Orders in this payment:"), this));
    m_orders = platform::fixedList(this, "lstOrders", 100);
    auto* listHeader = new QLabel(qtText(kOrderListHeader), this);
    // The header shares the list's font so that its captions are spaced like the text of the rows
    // below.
    listHeader->setFont(m_orders->font());
    layout->addWidget(listHeader);
    m_widgets["lstOrders"] = m_orders;
    // The model is given a row index, not the line's text, so the rows must stay in the order of
    // orderLines(), from which refresh() fills the list.
    connect(m_orders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_orders->row(item);
        command([&] { m_model.chooseOrder(row); });
    });
    layout->addWidget(m_orders);
    auto* listButtons = new QHBoxLayout;
    // Each entry ties an object name and caption to a member function of the model. The click
    // handler captures run by value because the loop variables are gone by the time a button is
    // pressed. The other button and tick tables in this constructor work the same way.
    for (auto [name, caption, run] :
         {std::tuple{"cmdSelectAll", "Select All", &OrdPay::selectAll},
          std::tuple{"cmdUnselectAll", "UnSelect All", &OrdPay::unselectAll}}) {
        QPushButton* made = platform::button(this, name, caption);
        m_widgets[name] = made;
        connect(made, &QPushButton::clicked, this,
                [this, run] { command([&] { (m_model.*run)(); }); });
        listButtons->addWidget(made);
    }
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Selected Orders Total:"), box("txtPymttotal", true));
    totals->addRow(QStringLiteral("All Orders Total:"), box("txtAlltotal", true));
    listButtons->addLayout(totals);
    layout->addLayout(listButtons);

    auto* parts = new QHBoxLayout;
    auto* primary = new QGroupBox(QStringLiteral(" Primary Payment: "), this);
    auto* p = new QFormLayout(primary);
    QComboBox* mop = list("cboMop", m_model.lists().amop, true);
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so redrawing
    // the box does not choose a method again. The handler sends the text because the extra first
    // row shifts the indexes away from those of the method list.
    connect(mop, &QComboBox::activated, this, [this, mop](int) {
        command([&] { m_model.choosePrimaryMethod(stdText(mop->currentText())); });
    });
    p->addRow(QStringLiteral("Payment Type:"), mop);
    QComboBox* type = list("cboCcType", m_model.lists().acctypes, true);
    connect(type, &QComboBox::activated, this, [this, type](int) {
        command([&] { m_model.chooseCardType(stdText(type->currentText())); });
    });
    p->addRow(QStringLiteral("Credit Card Type:"), type);
    QLineEdit* number = box("txtCardnum");
    // editingFinished also fires when the box is left untouched, so only text the user has
    // modified is sent. The mark is cleared before the command, so that a second signal raised
    // while it runs, for instance by focus moving away, does not submit the same number twice. The
    // return value is dropped; a focus request from the model is picked up in refresh().
    connect(number, &QLineEdit::editingFinished, this, [this, number] {
        if (number->isModified()) {
            number->setModified(false);
            command([&] { (void)m_model.leaveCardNumber(stdText(number->text())); });
        }
    });
    p->addRow(QStringLiteral("CC #:"), number);
    QLineEdit* expiry = box("txtExp");
    connect(expiry, &QLineEdit::editingFinished, this, [this, expiry] {
        if (expiry->isModified()) {
            expiry->setModified(false);
            command([&] { (void)m_model.leaveExpiry(stdText(expiry->text())); });
        }
    });
    p->addRow(QStringLiteral("Exp:"), expiry);
    // These two fields are written whenever editing finishes, changed or not, since there is no
    // isModified() test as there is for the card number and expiry.
    for (auto [name, field, caption] :
         {std::tuple{"txtApproval", "approval", "Chk/Approv #:"},
          std::tuple{"txtGiftcertno", "giftcertno", "Gift Cert. #:"}}) {
        QLineEdit* field_ = box(name);
        connect(field_, &QLineEdit::editingFinished, this, [this, field_, field] {
            command([&] { m_model.setField(field, Value(stdText(field_->text()))); });
        });
        p->addRow(qtText(caption), field_);
    }
    QLineEdit* prime = box("txtPrimeAmt");
    connect(prime, &QLineEdit::editingFinished, this, [this, prime] { enterAmount(prime, true); });
    p->addRow(QStringLiteral("Primary Payment Total:"), prime);
    auto* primaryButtons = new QHBoxLayout;
    for (auto [name, caption, run] :
         {std::tuple{"cmdUpdateTotal", "Update Total", &OrdPay::updatePrimaryTotal},
          std::tuple{"cmdCreditCards", "Credit Cards", &OrdPay::creditCards},
          std::tuple{"cmdCcDetails", "CC Details", &OrdPay::primaryDetails}}) {
        QPushButton* made = platform::button(this, name, caption);
        m_widgets[name] = made;
        connect(made, &QPushButton::clicked, this,
                [this, run] { command([&] { (m_model.*run)(); }); });
        primaryButtons->addWidget(made);
    }
    p->addRow(primaryButtons);
    // clicked reports only the user's own action, unlike toggled, which setChecked() would also
    // raise. The model functions in this table take the new state as a bool, while those behind
    // the push buttons take nothing.
    for (auto [name, caption, run] :
         {std::tuple{"chkProcessed", "Authorized (Processed) - Released to Ship",
                     &OrdPay::tickProcessed},
          std::tuple{"chkSettled", "Settled (Payment Received)", &OrdPay::tickSettled}}) {
        auto* tick = new QCheckBox(qtText(caption), this);
        tick->setObjectName(name);
        m_widgets[name] = tick;
        connect(tick, &QCheckBox::clicked, this,
                [this, run](bool on) { command([&] { (m_model.*run)(on); }); });
        p->addRow(tick);
    }
    QLineEdit* settlement = box("txtPaysettlap");
    connect(settlement, &QLineEdit::editingFinished, this, [this, settlement] {
        command([&] { m_model.setField("paysettlap", Value(stdText(settlement->text()))); });
    });
    p->addRow(QStringLiteral("Settlement #:"), settlement);
    parts->addWidget(primary);

    auto* second = new QGroupBox(QStringLiteral("2nd Payment:"), this);
    auto* s = new QFormLayout(second);
    QComboBox* mop2 = list("cboMop2", m_model.lists().amop2, true);
    connect(mop2, &QComboBox::activated, this, [this, mop2](int) {
        command([&] { m_model.chooseSecondMethod(stdText(mop2->currentText())); });
    });
    s->addRow(QStringLiteral("MOP:"), mop2);
    QLineEdit* amount2 = box("txtPayothamt");
    connect(amount2, &QLineEdit::editingFinished, this,
            [this, amount2] { enterAmount(amount2, false); });
    auto* amountLabel = new QLabel(QStringLiteral("2nd Payment Total:"), this);
    amountLabel->setObjectName("lblPayothamt");
    // The label is stored under a name of its own so that the control loop in refresh() can show,
    // hide or disable it along with its field, provided controlNames() lists it. The captions made
    // in the loop below are stored for the same reason.
    m_widgets["lblPayothamt"] = amountLabel;
    s->addRow(amountLabel, amount2);
    for (auto [label, name, field, caption] :
         {std::tuple{"lblPayothdesc", "txtPayothdesc", "payothdesc", "Description:"},
          std::tuple{"lblGiftcertn1", "txtGiftcertn1", "giftcertn1", "Gift Cert. #"}}) {
        QLineEdit* field_ = box(name);
        connect(field_, &QLineEdit::editingFinished, this, [this, field_, field] {
            command([&] { m_model.setField(field, Value(stdText(field_->text()))); });
        });
        auto* caption_ = new QLabel(qtText(caption), this);
        caption_->setObjectName(label);
        m_widgets[label] = caption_;
        s->addRow(caption_, field_);
    }
    QComboBox* type2 = list("cboCcType2", m_model.lists().acctypes2, true);
    connect(type2, &QComboBox::activated, this, [this, type2](int) {
        command([&] { m_model.chooseCardType2(stdText(type2->currentText())); });
    });
    auto* typeLabel = new QLabel(QStringLiteral("CC Type:"), this);
    typeLabel->setObjectName("lblCcType2");
    m_widgets["lblCcType2"] = typeLabel;
    s->addRow(typeLabel, type2);
    for (auto [name, caption, run] :
         {std::tuple{"chkDeposit", "Deposit", &OrdPay::tickDeposit},
          std::tuple{"chkProcess2", "Authorized", &OrdPay::tickProcess2},
          std::tuple{"chkSettled2", "Settled", &OrdPay::tickSettled2}}) {
        auto* tick = new QCheckBox(qtText(caption), this);
        tick->setObjectName(name);
        m_widgets[name] = tick;
        connect(tick, &QCheckBox::clicked, this,
                [this, run](bool on) { command([&] { (m_model.*run)(on); }); });
        s->addRow(tick);
    }
    auto* secondButtons = new QHBoxLayout;
    for (auto [name, caption, run] :
         {std::tuple{"cmdCcDetails2", "CC Details", &OrdPay::secondDetails},
          std::tuple{"cmdUpdateTotal2", "Update Total", &OrdPay::updateSecondTotal}}) {
        QPushButton* made = platform::button(this, name, caption);
        m_widgets[name] = made;
        connect(made, &QPushButton::clicked, this,
                [this, run] { command([&] { (m_model.*run)(); }); });
        secondButtons->addWidget(made);
    }
    s->addRow(secondButtons);
    parts->addWidget(second);
    layout->addLayout(parts);

    auto* bottom = new QFormLayout;
    for (auto [name, field, caption] :
         {std::tuple{"txtPayprocdt", "payprocdt", "Date Authorized (Processed):"},
          std::tuple{"txtPaysettldt", "paysettldt", "Date Settled:"}}) {
        QLineEdit* date = core::dateBox(this, name);
        // ClickFocus takes the two date boxes out of the Tab order, so they are entered by mouse,
        // and tabbing through the form does not trigger their handlers.
        date->setFocusPolicy(Qt::ClickFocus);
        m_widgets[name] = date;
        // The date is stored each time editing finishes, and through typedDate() an entry that
        // cannot be parsed is stored as a default Date.
        connect(date, &QLineEdit::editingFinished, this, [this, date, field] {
            command([&] { m_model.setField(field, Value(typedDate(date))); });
        });
        bottom->addRow(qtText(caption), date);
    }
    bottom->addRow(QStringLiteral("Amount in Payment"), new QLabel(this));
    bottom->addRow(QStringLiteral("Payment(s) total:"), box("txtCollected", true));
    m_netStatus = new QLabel(this);
    m_netStatus->setObjectName("lblNetStatus");
    // The label is held both in m_netStatus and in the map: the member is used to set its text and
    // font, the map entry lets the control loop find it.
    m_widgets["lblNetStatus"] = m_netStatus;
    bottom->addRow(m_netStatus, box("txtPaymentnet", true));
    auto* note = new QLabel(this);
    note->setObjectName("lblAccountNote");
    m_widgets["lblAccountNote"] = note;
    bottom->addRow(note);
    layout->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    // The key names in these captions are plain text. F10 and F11 are caught in event() and go to
    // the model's pressKey(), not through these buttons.
    for (auto [name, caption, run] :
         {std::tuple{"cmdProcess", "Process <F11>", &OrdPay::process},
          std::tuple{"cmdSave", "Save <F10>", &OrdPay::save},
          std::tuple{"cmdCancel", "Cancel", &OrdPay::cancel},
          std::tuple{"cmdOverpayment", "Overpayment Statement", &OrdPay::overpaymentStatement},
          std::tuple{"cmdIcvStatus", "IC Verify Status", &OrdPay::icvStatus}}) {
        QPushButton* made = platform::button(this, name, caption);
        m_widgets[name] = made;
        connect(made, &QPushButton::clicked, this,
                [this, run] { command([&] { (m_model.*run)(); }); });
        buttons->addWidget(made);
    }
    QPushButton* browse = platform::button(this, "cmdBrowse", "Browse");
    m_widgets["cmdBrowse"] = browse;
    connect(browse, &QPushButton::clicked, this, [this] { command([&] { m_model.browse(); }); });
    buttons->addWidget(browse);
    layout->addLayout(buttons);
    (void)v;
    // The first drawing comes after all widgets are made, because refresh() looks up fixed names
    // with at(), which throws if one is absent from m_widgets.
    refresh();
}

// Names must be unique within the form: a second box with the same name would take over the map
// entry, and refresh() would no longer reach the first.
QLineEdit* OrdPayView::box(const char* name, bool readOnly) {
    QLineEdit* made = readOnly ? platform::displayBox(this, name) : new QLineEdit(this);
    made->setObjectName(name);
    m_widgets[name] = made;
    return made;
}

QComboBox* OrdPayView::list(const char* name, const std::vector<PaymentMethod>& rows,
                            bool withNone) {
    auto* made = new QComboBox(this);
    made->setObjectName(name);
    // The extra entry occupies row 0, so rows[0] is shown at index 1 and rows[2] at index 3.
    // refresh() relies on this when it falls back to index 0 for a value that is not in the list.
    if (withNone) {
        made->addItem(qtText(kNoMethod));
    }
    for (const PaymentMethod& row : rows) {
        made->addItem(qtText(row.name));
    }
    m_widgets[name] = made;
    return made;
}

// Shared by both payment amounts, with primary selecting the model method. An untouched box
// returns at once; otherwise merely passing through it would enter the displayed text as a new
// amount.
void OrdPayView::enterAmount(QLineEdit* field, bool primary) {
    if (!field->isModified()) {
        return;
    }
    field->setModified(false);
    const std::optional<platform::Decimal> amount =
        platform::Decimal::parse(platform::alltrim(stdText(field->text())));
    // Text that Decimal::parse() rejects is entered as a default Decimal, so the model is told of
    // the edit even when no number could be read.
    command([&] {
        if (primary) {
            m_model.enterPrimeAmount(amount.value_or(platform::Decimal()));
        } else {
            m_model.enterSecondAmount(amount.value_or(platform::Decimal()));
        }
    });
}

// Hands the menu a callback so that the picks it runs go through command() like the form's
// buttons.
void OrdPayView::putUpMenu() {
    putUpPaymentMenu(*m_menuBar, m_model.menu(),
                     [this](const std::function<void()>& run) { command(run); });
}

bool OrdPayView::event(QEvent* event) {
    // A negative m_shown holds activation back; refresh() replaces it with the model's display
    // generation. The menu is put up after activate() so that it is built from the state that call
    // leaves behind. The event then still goes on to FormView.
    if (event->type() == QEvent::WindowActivate && m_shown >= 0) {
        command([&] { m_model.activate(); });
        putUpMenu();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true marks the key as handled, so FormView does not see it. Other keys fall
        // through to the base class.
        if (key->key() == Qt::Key_F10 || key->key() == Qt::Key_F11) {
            command([&] { (void)m_model.pressKey(key->key() == Qt::Key_F10 ? "F10" : "F11"); });
            return true;
        }
    }
    return FormView::event(event);
}

void OrdPayView::refresh() {
    // An unchanged generation means nothing is redrawn, which spares text the user is still
    // typing. A change in the model therefore becomes visible only if displayGeneration() changes
    // with it; a pending focus request waits for that as well.
    if (m_shown == m_model.displayGeneration()) {
        return;
    }
    // Recorded before drawing because changing widgets and moving focus can raise signals that
    // lead back into refresh(). Such a nested call then returns at once unless the model has moved
    // on again.
    m_shown = m_model.displayGeneration();
    const PaymentValues& v = m_model.values();
    setWindowTitle(qtText(m_model.title));
    enablePaymentPads(*m_menuBar, m_model.menu());
    // Names without a widget on this form are skipped, and widgets the model does not list keep
    // the visibility and enabled state they already have.
    for (const std::string_view name : OrdPay::controlNames()) {
        auto it = m_widgets.find(std::string(name));
        if (it == m_widgets.end()) {
            continue;
        }
        const order_entry::ControlState& state = m_model.control(name);
        it->second->setVisible(state.visible);
        it->second->setEnabled(state.enabled);
    }
    // The cast is unchecked, so the name must belong to a widget made as a QLineEdit, as those
    // from box() and dateBox() are.
    auto text = [&](const char* name, const std::string& shown) {
        showText(*static_cast<QLineEdit*>(m_widgets.at(name)), shown);
    };
    // Both names are trimmed before joining, the company is not. A first name "Ann  ", last name
    // "Lee" and company "Mill" give "Ann Lee  Mill"; with both names blank the line starts with
    // three spaces.
    text("txtCustomer", platform::alltrim(v.text("firstname")) + " " +
                            platform::alltrim(v.text("lastname")) + "  " + v.text("company"));
    text("txtPaynum", std::to_string(v.whole("paynum")));
    text("txtBalance", m_model.balance.toString(2));
    text("txtPymttotal", amountText(v, "pymttotal"));
    text("txtAlltotal", amountText(v, "alltotal"));
    text("txtCardnum", v.text("tmpcardnum"));
    text("txtExp", v.text("exp"));
    text("txtApproval", v.text("approval"));
    text("txtGiftcertno", v.text("giftcertno"));
    text("txtPrimeAmt", amountText(v, "prime_amt"));
    text("txtPaysettlap", v.text("paysettlap"));
    text("txtPayothamt", amountText(v, "payothamt"));
    text("txtPayothdesc", v.text("payothdesc"));
    text("txtGiftcertn1", v.text("giftcertn1"));
    text("txtCollected", amountText(v, "collected"));
    text("txtPaymentnet", amountText(v, "paymentnet"));
    core::showDate(static_cast<QLineEdit*>(m_widgets.at("txtPayprocdt")),
                   dateOf(v.get("payprocdt")));
    core::showDate(static_cast<QLineEdit*>(m_widgets.at("txtPaysettldt")),
                   dateOf(v.get("paysettldt")));
    for (auto [name, field] :
         {std::pair{"cboMop", "tmpmop"}, std::pair{"cboMop2", "tmpothmop"},
          std::pair{"cboCcType", "tmpcctype"}, std::pair{"cboCcType2", "tmpcctype2"},
          std::pair{"cboTerms", "termsdesc"}}) {
        auto* combo = static_cast<QComboBox*>(m_widgets.at(name));
        // Without the blocker, setting cboTerms would emit currentTextChanged and run its handler
        // in the middle of the redraw.
        const QSignalBlocker block(combo);
        const int index = combo->findText(qtText(v.text(field)));
        // A value missing from the list is handled by the kind of box. The editable terms box
        // shows it as free text, so terms typed by hand survive a redraw; the other four fall back
        // to row 0, the kNoMethod entry that list() put there.
        if (index >= 0) {
            combo->setCurrentIndex(index);
        } else if (combo->isEditable()) {
            combo->setEditText(qtText(v.text(field)));
        } else {
            combo->setCurrentIndex(0);
        }
    }
    for (auto [name, field] :
         {std::pair{"chkProcessed", "processedchk"}, std::pair{"chkSettled", "settlechk"},
          std::pair{"chkDeposit", "deposit"}, std::pair{"chkProcess2", "process_2"},
          std::pair{"chkSettled2", "settled_2"}}) {
        auto* tick = static_cast<QCheckBox*>(m_widgets.at(name));
        const QSignalBlocker block(tick);
        tick->setChecked(v.flag(field));
    }
    // The current row is read before the list is refilled and passed along, since refilling would
    // otherwise lose the user's place. It is -1 when no row is current.
    platform::fillList(*m_orders, m_model.orderLines(), m_orders->currentRow());
    m_netStatus->setText(qtText(m_model.netStatus));
    QFont font = m_netStatus->font();
    font.setBold(m_model.netLook == NetLook::Exact);
    m_netStatus->setFont(font);
    auto* net = static_cast<QLineEdit*>(m_widgets.at("txtPaymentnet"));
    // Under is drawn in red and Over in dark yellow. Any other look sets an empty style sheet,
    // which also removes the colour left by an earlier drawing.
    net->setStyleSheet(m_model.netLook == NetLook::Under  ? QStringLiteral("color: red;")
                       : m_model.netLook == NetLook::Over ? QStringLiteral("color: #b8a000;")
                                                          : QString());
    static_cast<QLabel*>(m_widgets.at("lblAccountNote"))->setText(qtText(m_model.accountNote));
    // Focus comes last because Qt does not give it to a disabled widget, and the loop above may
    // only just have enabled the target. An empty or unknown name leaves focus where it is.
    const std::string focus = m_model.takeFocus();
    if (!focus.empty()) {
        if (auto it = m_widgets.find(focus); it != m_widgets.end()) {
            it->second->setFocus();
        }
    }
}

// --- the card details -----------------------------------------------------------------------

PrimaryCardDetailsView::PrimaryCardDetailsView(PrimaryCardDetails& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(PrimaryCardDetails::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(PrimaryCardDetails::kHeading)));
    auto* form = new QFormLayout;
    // No signal is connected to the two date boxes; what is typed in them reaches the model when
    // reject() runs.
    m_processed = core::dateBox(this, "txtProc_dt_1");
    m_settled = core::dateBox(this, "txtSettl_dt_1");
    form->addRow(QStringLiteral("Processed Date:"), m_processed);
    form->addRow(QStringLiteral("Settled Date:"), m_settled);
    layout->addLayout(form);
    addCloseButton(*layout, QStringLiteral("Exit"), [this] { reject(); });
    refresh();
}

void PrimaryCardDetailsView::refresh() {
    // A locked date is still shown, only its box is disabled.
    m_processed->setEnabled(!m_model.processedDateLocked());
    m_settled->setEnabled(!m_model.settledDateLocked());
    core::showDate(m_processed, dateOf(m_model.values().get("proc_dt_1")));
    core::showDate(m_settled, dateOf(m_model.values().get("settl_dt_1")));
}

void PrimaryCardDetailsView::reject() {
    // Both boxes are read before anything redraws the dialog, because refresh() would replace the
    // second box's text with the model's older date. A locked box simply hands back the date it
    // shows. exit() follows once the model has both values.
    m_model.setProcessedDate(typedDate(m_processed));
    m_model.setSettledDate(typedDate(m_settled));
    m_model.exit();
    afterCommand();
}

SecondCardDetailsView::SecondCardDetailsView(SecondCardDetails& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(SecondCardDetails::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(SecondCardDetails::kHeading)));
    auto* form = new QFormLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName("txtCcnum2");
    m_expiry = new QLineEdit(this);
    m_expiry->setObjectName("txtCcexp2");
    m_processed = core::dateBox(this, "txtProc_dt_2");
    m_processedCode = new QLineEdit(this);
    m_processedCode->setObjectName("txtProcappr_2");
    m_settled = core::dateBox(this, "txtSettl_dt_2");
    m_settledCode = new QLineEdit(this);
    m_settledCode->setObjectName("txtSettappr_2");
    form->addRow(QStringLiteral("CC #:"), m_number);
    form->addRow(QStringLiteral("Exp:"), m_expiry);
    form->addRow(QStringLiteral("Processed Date:"), m_processed);
    form->addRow(QStringLiteral("Processed Approval Code:"), m_processedCode);
    form->addRow(QStringLiteral("Settled Date:"), m_settled);
    form->addRow(QStringLiteral("Settlement Approval Code:"), m_settledCode);
    layout->addLayout(form);
    // The number and expiry are sent as soon as an edit is finished, so the model can react while
    // the dialog is open. The dates and approval codes wait for takeAll().
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        if (m_number->isModified()) {
            m_number->setModified(false);
            command([&] { (void)m_model.leaveCardNumber(stdText(m_number->text())); });
        }
    });
    connect(m_expiry, &QLineEdit::editingFinished, this, [this] {
        if (m_expiry->isModified()) {
            m_expiry->setModified(false);
            command([&] { (void)m_model.leaveExpiry(stdText(m_expiry->text())); });
        }
    });
    addCloseButton(*layout, QStringLiteral("Exit"), [this] { reject(); });
    // activate() runs ahead of the first refresh(), so whatever it changes in the model is part of
    // the first drawing.
    m_model.activate();
    refresh();
}

void SecondCardDetailsView::refresh() {
    const PaymentValues& v = m_model.values();
    // One lock covers the card number, expiry, processed date and its approval code together; the
    // settled date and its code follow a separate lock.
    for (QWidget* field :
         {static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_expiry),
          static_cast<QWidget*>(m_processed), static_cast<QWidget*>(m_processedCode)}) {
        field->setEnabled(!m_model.processedLocked());
    }
    m_settled->setEnabled(!m_model.settledLocked());
    m_settledCode->setEnabled(!m_model.settledLocked());
    showText(*m_number, v.text("tmpcardnum_2"));
    showText(*m_expiry, v.text("ccexp_2"));
    core::showDate(m_processed, dateOf(v.get("proc_dt_2")));
    showText(*m_processedCode, v.text("procappr_2"));
    core::showDate(m_settled, dateOf(v.get("settl_dt_2")));
    showText(*m_settledCode, v.text("settappr_2"));
    // Only the card number and expiry can be asked for by name here. Another name is taken from
    // the model and has no effect.
    const std::string focus = m_model.takeFocus();
    if (focus == "txtCcnum2") {
        m_number->setFocus();
    } else if (focus == "txtCcexp2") {
        m_expiry->setFocus();
    }
}

// The card number and expiry are left out because their own editingFinished handlers pass them on.
// The four values are read in one go, with no redraw between them that could overwrite a box not
// yet read.
void SecondCardDetailsView::takeAll() {
    m_model.setProcessedDate(typedDate(m_processed));
    m_model.setProcessedApproval(stdText(m_processedCode->text()));
    m_model.setSettledDate(typedDate(m_settled));
    m_model.setSettlementApproval(stdText(m_settledCode->text()));
}

void SecondCardDetailsView::reject() {
    // The boxes are copied first so that exit() works with the values as they stand on the screen.
    takeAll();
    m_model.exit();
    afterCommand();
}

// Ties the three models to their views, so that a screen opened for one of them gets the matching
// form.
void registerWexmoorViews(platform::QtScreens& screens) {
    screens.addView<OrdPay, OrdPayView>();
    screens.addView<PrimaryCardDetails, PrimaryCardDetailsView>();
    screens.addView<SecondCardDetails, SecondCardDetailsView>();
}

}  // namespace quorvane::payments::wexmoor

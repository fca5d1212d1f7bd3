/*
 * Shows the payment screen model as a form and feeds the user's input back to it. The controls are
 * generated from the model's list of control names, and their object names are the link that later
 * lookups, signal connections and refresh() depend on. Most input runs through command(), while
 * plain text goes to the model at each edit; refresh() then rewrites captions, values and
 * availability from the model. A flag marks a running refresh, so that boxes losing the focus
 * meanwhile do not report back. Menu and model are brought up to date whenever the window becomes
 * active.
 */
#include "payments/ui/payment_screen_view.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "payments/ui/payment_menu_view.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::payments {

using platform::qtText;
using platform::stdText;

namespace {

/// The value field each entry box shows.
struct BoxField {
    // Object name of the box, which must match a name from the model's control list.
    std::string_view box;
    // Key under which the model knows the value.
    std::string_view field;
    // Selects the model call that formats the value in refresh(). In connectFields() only Text
    // boxes are connected through the table; amounts and dates have handlers of their own.
    enum class Kind { Text, Amount, Date } kind = Kind::Text;
};

constexpr BoxField kBoxes[] = {
    {"txtTmpcardnum", "tmpcardnum"},
    {"txtExp", "exp"},
    {"txtCvv2", "cvv2"},
    {"txtApproval", "approval"},
    {"txtPayprocdt", "payprocdt", BoxField::Kind::Date},
    {"txtGiftcertno", "giftcertno"},
    {"txtPrime_amt", "prime_amt", BoxField::Kind::Amount},
    {"txtPayothamt", "payothamt", BoxField::Kind::Amount},
    {"txtPayothdesc", "payothdesc"},
    {"txtGiftcertn1", "giftcertn1"},
    {"txtPaysettlap", "paysettlap"},
    {"txtPaysettldt", "paysettldt", BoxField::Kind::Date},
    {"txtPymttotal", "pymttotal", BoxField::Kind::Amount},
    {"txtCollected", "collected", BoxField::Kind::Amount},
    {"txtPaymentnet", "paymentnet", BoxField::Kind::Amount},
    {"txtBalance", "balance", BoxField::Kind::Amount},
};

// Figures the user cannot change; build() locks these boxes, and connectFields() attaches no
// handler to them.
constexpr std::string_view kReadOnlyBoxes[] = {"txtPymttotal", "txtCollected", "txtPaymentnet",
                                               "txtBalance"};

// Qt numbers the function keys consecutively, so the distance from F1 gives the number: Key_F7 is
// 6 above Key_F1, which makes "F7". Other keys give an empty string, which the caller takes as
// "not a function key".
std::string functionKeyName(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    return {};
}

QString name(std::string_view text) {
    return qtText(text);
}

// Puts the "none" entry first and leaves it out of the rows, so it appears once even if the list
// contains it: rows A, none, B become none, A, B. fillCombo() relies on index 0 being this entry.
std::vector<std::string> withNone(const std::vector<PaymentMethod>& rows) {
    std::vector<std::string> names{std::string(kNoMethod)};
    for (const PaymentMethod& row : rows) {
        if (row.name != kNoMethod) {
            names.push_back(row.name);
        }
    }
    return names;
}

void fillCombo(QComboBox& box, const std::vector<std::string>& items, const std::string& current) {
    // Keeps clearing, adding and selecting from being reported as changes of the current item.
    const QSignalBlocker block(&box);
    if (box.count() != static_cast<int>(items.size())) {
        box.clear();
        for (const std::string& item : items) {
            box.addItem(qtText(item));
        }
    }
    const int at = box.findText(qtText(current));
    // findText() gives -1 for a value that is not in the list; the box then shows its first entry,
    // which the callers make the empty or "none" choice.
    box.setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

// The order is fixed: connectFields() finds the widgets by the names build() gives them, and
// refresh() writes into them. The menu bar is still empty after this; changeEvent() fills it on
// activation.
PaymentScreenView::PaymentScreenView(PaymentScreen& model, QWidget* parent)
    : platform::FormView(model, parent), m_model(model) {
    setObjectName(name(PaymentScreen::kFormName));
    setWindowTitle(QString());
    build();
    connectFields();
    refresh();
}

// Gives null for a name that has no widget, so callers must check the result.
QWidget* PaymentScreenView::widget(std::string_view objectName) const {
    return findChild<QWidget*>(name(objectName));
}

// The prefix of each control name selects the widget type: lbl, cbo, txt and chk, with a push
// button for anything else. The order of the names is the order on the screen.
void PaymentScreenView::build() {
    auto* layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("payment_menu"));
    layout->setMenuBar(m_menuBar);
    layout->addWidget(platform::headingLabel(this, qtText(kPaymentScreenTitle)));

    // These three labels are not made by the loop below; it only places them, next to the captions
    // they belong to. Despite their txt names they are labels, so a lookup for a line edit does
    // not find them.
    auto* customer = new QLabel(this);
    customer->setObjectName(QStringLiteral("txtCustname"));
    auto* company = new QLabel(this);
    company->setObjectName(QStringLiteral("txtCompany"));
    auto* paynum = new QLabel(this);
    paynum->setObjectName(QStringLiteral("txtPaynum"));

    auto* grid = new QGridLayout;
    auto* buttons = new QHBoxLayout;
    int row = 0;
    bool labelOpen = false;
    for (std::string_view control : PaymentScreen::controlNames()) {
        const std::string objectName(control);
        QWidget* made = nullptr;
        if (control.starts_with("lbl")) {
            made = new QLabel(this);
            // A label waits in column 0 for the control that follows it, and only that control
            // ends the row. A second label in succession therefore has to step down itself: label,
            // combo, label, label take rows 0, 0, 1 and 2.
            if (labelOpen) {
                ++row;
            }
            grid->addWidget(made, row, 0, Qt::AlignRight);
            labelOpen = true;
        } else {
            if (control.starts_with("cbo")) {
                made = new QComboBox(this);
            } else if (control.starts_with("txt")) {
                auto* box = new QLineEdit(this);
                made = box;
            } else if (control.starts_with("chk")) {
                made = new QCheckBox(this);
            } else {
                auto* button = new QPushButton(this);
                // Otherwise Return in an entry box could press one of these buttons, as Qt makes
                // push buttons in a dialog auto-default.
                button->setAutoDefault(false);
                made = button;
            }
            // These five go into the button row under the grid and use up no grid row.
            const bool bottom = control == "cmdProcess" || control == "cmdSave" ||
                                control == "cmdCancel" || control == "cmdOverpayment" ||
                                control == "cmdBrowse";
            if (bottom) {
                buttons->addWidget(made);
            } else {
                grid->addWidget(made, row, 1);
                ++row;
            }
            labelOpen = false;
        }
        made->setObjectName(qtText(objectName));
        // The customer caption covers two rows. With the caption in row 0, the name stands in row
        // 0, the company in row 1, and the next control starts in row 2.
        if (control == "lblCustomer") {
            grid->addWidget(customer, row, 1);
            grid->addWidget(company, ++row, 1);
            ++row;
            labelOpen = false;
        } else if (control == "lblPaynum") {
            grid->addWidget(paynum, row, 1);
            ++row;
            labelOpen = false;
        }
    }
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The lookups in the rest of this method are used without a null check, so each name must be
    // in the model's control list with a txt prefix. Without a focus policy, Tab and the mouse
    // pass over these totals.
    for (std::string_view box : kReadOnlyBoxes) {
        auto* edit = findChild<QLineEdit*>(name(box));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
    }
    // Allows a minus sign, up to five digits and up to two decimals: "-123.45" fits, "123456" and
    // "1.234" do not. Every part is optional, so a cleared box is acceptable too; Qt holds back
    // editingFinished while a validator finds the text unacceptable.
    const auto amountPicture = QRegularExpression(QStringLiteral("-?\\d{0,5}(\\.\\d{0,2})?"));
    for (const char* box : {"txtPrime_amt", "txtPayothamt"}) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(box));
        edit->setValidator(new QRegularExpressionValidator(amountPicture, edit));
        edit->setAlignment(Qt::AlignRight);
    }
    auto* cvv = findChild<QLineEdit*>(QStringLiteral("txtCvv2"));
    cvv->setMaxLength(4);
    cvv->setEchoMode(QLineEdit::Password);
    cvv->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), cvv));
    findChild<QLineEdit*>(QStringLiteral("txtExp"))->setMaxLength(5);
    findChild<QLineEdit*>(QStringLiteral("txtPayothdesc"))->setMaxLength(20);
    findChild<QLineEdit*>(QStringLiteral("txtTmpcardnum"))->setMaxLength(24);
}

void PaymentScreenView::connectFields() {
    auto combo = [this](const char* box, auto choose) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(box));
        // activated comes only from a choice by the user, not from setCurrentIndex(), so refresh()
        // cannot trigger the handler. The chosen text is captured by reference and must be used
        // before command() returns.
        connect(list, &QComboBox::activated, this, [this, list, choose](int) {
            const std::string chosen = stdText(list->currentText());
            command([this, &chosen, choose] { choose(m_model, chosen); });
        });
    };
    combo("cboTmpmop", [](PaymentScreen& m, const std::string& v) { m.choosePrimaryMethod(v); });
    combo("cboTmpothmop", [](PaymentScreen& m, const std::string& v) { m.chooseSecondMethod(v); });
    combo("cboTmpcctype",
          [](PaymentScreen& m, const std::string& v) { (void)m.chooseCardType(v); });
    combo("cboTermsdesc",
          [](PaymentScreen& m, const std::string& v) { (void)m.setText("termsdesc", v); });

    auto left = [this](const char* box, auto leave) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(box));
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, leave] {
            // Hiding, disabling or refocusing during refresh() can take the focus from a box and
            // finish its editing. Such a signal is not user input and would change the model
            // halfway through the redraw; after closing there is nothing left to tell.
            if (m_refreshing || m_model.closed()) {
                return;
            }
            const std::string typed = stdText(edit->text());
            command([this, &typed, leave] { leave(m_model, typed); });
        });
    };
    left("txtTmpcardnum",
         [](PaymentScreen& m, const std::string& v) { (void)m.leaveCardNumber(v); });
    left("txtExp", [](PaymentScreen& m, const std::string& v) { (void)m.leaveExpiry(v); });
    // Text that does not parse as a number is passed on as a default-constructed Decimal, so the
    // model always receives a value.
    left("txtPrime_amt", [](PaymentScreen& m, const std::string& v) {
        (void)m.setPrimaryAmount(platform::Decimal::parse(v).value_or(platform::Decimal()));
    });
    left("txtPayothamt", [](PaymentScreen& m, const std::string& v) {
        (void)m.setSecondAmount(platform::Decimal::parse(v).value_or(platform::Decimal()));
    });
    for (const char* field : {"payprocdt", "paysettldt"}) {
        // Derives the box name from the field name by raising its first letter: 'p' is 112 in
        // ASCII, minus 32 is 80, 'P', so "payprocdt" gives "txtPayprocdt". This works only for
        // names starting with a lower-case ASCII letter.
        const std::string box = std::string("txt") + static_cast<char>(field[0] - 32) + (field + 1);
        left(box.c_str(), [field](PaymentScreen& m, const std::string& v) {
            m.setDate(field, platform::Date::parseMdy(v).value_or(platform::Date()));
        });
    }
    for (const BoxField& box : kBoxes) {
        // Card number and expiry are text as well, but they are handled on leaving the box, so
        // connecting them here would report them twice.
        if (box.kind != BoxField::Kind::Text || box.box == "txtTmpcardnum" || box.box == "txtExp") {
            continue;
        }
        auto* edit = findChild<QLineEdit*>(name(box.box));
        const std::string field(box.field);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            // Sent at each edit and without command(), so accepted typing causes no redraw. If the
            // model refuses the text, refresh() puts its own value back.
            if (!m_model.setText(field, stdText(text))) {
                refresh();
            }
        });
    }
    // Takes a pointer to the model's setter, so a further box needs one more line below. clicked
    // reports the user's ticks only, not those set by refresh().
    auto tick = [this](const char* box, void (PaymentScreen::*set)(bool)) {
        auto* check = findChild<QCheckBox*>(QString::fromLatin1(box));
        connect(check, &QCheckBox::clicked, this, [this, set](bool ticked) {
            command([this, set, ticked] { (m_model.*set)(ticked); });
        });
    };
    tick("chkProcessedchk", &PaymentScreen::setProcessedTick);
    tick("chkSettlechk", &PaymentScreen::setSettledTick);
    tick("chkChargeback", &PaymentScreen::setChargebackTick);
    auto button = [this](const char* box, void (PaymentScreen::*run)()) {
        auto* push = findChild<QPushButton*>(QString::fromLatin1(box));
        connect(push, &QPushButton::clicked, this,
                [this, run] { command([this, run] { (m_model.*run)(); }); });
    };
    button("cmdProcess", &PaymentScreen::processButton);
    button("cmdSave", &PaymentScreen::saveButton);
    button("cmdCancel", &PaymentScreen::cancelButton);
    button("cmdOverpayment", &PaymentScreen::overpaymentStatement);
    button("cmdIcvStatus", &PaymentScreen::icVerifyStatus);
    button("cmdUseOrderTotal", &PaymentScreen::useOrderTotal);
    button("cmdSelectCard", &PaymentScreen::selectCard);
    button("cmdBrowse", &PaymentScreen::browse);
}

// Availability comes first, then lists and values, and the focus last, because Qt does not give
// the focus to a disabled widget. The flag stays set throughout, including the focus change at the
// end.
void PaymentScreenView::refresh() {
    m_refreshing = true;
    const PaymentValues& values = m_model.values();
    setWindowTitle(qtText(m_model.windowCaption()));
    for (std::string_view control : PaymentScreen::controlNames()) {
        QWidget* shown = widget(control);
        if (shown == nullptr) {
            continue;
        }
        const order_entry::ControlState& state = m_model.control(control);
        shown->setVisible(state.visible);
        shown->setEnabled(state.enabled);
        // Only labels, buttons and check boxes carry a caption. The net payment label is the
        // exception to the control state: its text comes from netCaption().
        if (auto* label = qobject_cast<QLabel*>(shown)) {
            label->setText(
                qtText(control == "lblPaymentnet" ? m_model.netCaption() : state.caption));
        } else if (auto* push = qobject_cast<QPushButton*>(shown)) {
            push->setText(qtText(state.caption));
        } else if (auto* check = qobject_cast<QCheckBox*>(shown)) {
            check->setText(qtText(state.caption));
        }
    }
    const PaymentMethodLists& methods = m_model.methods();
    fillCombo(*findChild<QComboBox*>(QStringLiteral("cboTmpmop")), withNone(methods.primary),
              values.text("tmpmop"));
    fillCombo(*findChild<QComboBox*>(QStringLiteral("cboTmpothmop")), withNone(methods.second),
              values.text("tmpothmop"));
    fillCombo(*findChild<QComboBox*>(QStringLiteral("cboTmpcctype")), withNone(methods.cardTypes),
              values.text("tmpcctype"));
    // The empty first entry stands for "no terms" and is what fillCombo() falls back to for an
    // unknown value.
    std::vector<std::string> terms{std::string()};
    for (const std::string& term : m_model.termsList()) {
        terms.push_back(term);
    }
    fillCombo(*findChild<QComboBox*>(QStringLiteral("cboTermsdesc")), terms,
              values.text("termsdesc"));
    for (const BoxField& box : kBoxes) {
        auto* edit = findChild<QLineEdit*>(name(box.box));
        switch (box.kind) {
            case BoxField::Kind::Text:
                platform::showText(*edit, values.text(box.field));
                break;
            case BoxField::Kind::Amount:
                platform::showText(*edit, m_model.amountText(box.field));
                break;
            case BoxField::Kind::Date:
                platform::showText(*edit, m_model.dateText(box.field));
                break;
        }
    }
    for (const auto& [box, field] :
         {std::pair{"chkProcessedchk", "processedchk"}, std::pair{"chkSettlechk", "settlechk"},
          std::pair{"chkChargeback", "chargeback"}}) {
        auto* check = findChild<QCheckBox*>(QString::fromLatin1(box));
        const QSignalBlocker block(check);
        check->setChecked(values.flag(field));
    }
    findChild<QLabel*>(QStringLiteral("txtCustname"))->setText(qtText(m_model.customerName()));
    findChild<QLabel*>(QStringLiteral("txtCompany"))
        ->setText(qtText(platform::alltrim(values.text("company"))));
    findChild<QLabel*>(QStringLiteral("txtPaynum"))
        ->setText(QString::number(static_cast<qlonglong>(values.whole("paynum"))));
    // An empty name leaves the focus where it is, and so does one without a widget. Since
    // m_refreshing is still set, the box that loses the focus here does not send its text to the
    // model.
    const std::string focus = m_model.takeFocus();
    if (!focus.empty()) {
        if (QWidget* target = widget(focus)) {
            target->setFocus(Qt::OtherFocusReason);
        }
    }
    // Opened only after the list has been filled and the focus placed, so the popup shows the
    // current methods.
    if (m_model.takeDropPrimaryList()) {
        findChild<QComboBox*>(QStringLiteral("cboTmpmop"))->showPopup();
    }
    m_refreshing = false;
}

// Hands command() over as the runner, so a menu choice is carried out in the same way as a button
// click.
void PaymentScreenView::putUpMenu() {
    putUpPaymentMenu(*m_menuBar, m_model.menu(),
                     [this](const std::function<void()>& run) { command(run); });
}

void PaymentScreenView::changeEvent(QEvent* event) {
    platform::FormView::changeEvent(event);
    // Qt sends this event both on gaining and on losing activation; isActiveWindow() lets only the
    // first through. The model is activated before the menu and the fields are drawn, as both read
    // its state.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_model.closed()) {
        return;
    }
    m_model.activate();
    putUpMenu();
    refresh();
}

// Escape means Cancel here and does not reach the base class. Function keys are accepted whether
// or not the model uses them; other keys go on as usual.
void PaymentScreenView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        command([this] { m_model.cancelButton(); });
        event->accept();
        return;
    }
    const std::string key = functionKeyName(event->key());
    if (!key.empty()) {
        command([this, &key] { (void)m_model.pressKey(key); });
        event->accept();
        return;
    }
    platform::FormView::keyPressEvent(event);
}

// Closing the window counts as pressing Cancel. The model is called directly, and closed() tells
// whether it agreed: if it is still open, the event is refused and the screen redrawn. A model
// that was closed before is not cancelled a second time.
void PaymentScreenView::closeEvent(QCloseEvent* event) {
    if (!m_model.closed()) {
        m_model.cancelButton();
        if (!m_model.closed()) {
            event->ignore();
            refresh();
            return;
        }
    }
    platform::FormView::closeEvent(event);
}

}  // namespace quorvane::payments

/*
 * Shows a customer's account rows in one view and takes a new credit or debit in the other. Both
 * views are thin: user actions call the model, and refresh() rewrites the widgets from it, so the
 * model holds the values that count. In the entry view, typed text reaches the model as it is
 * typed, while some boxes have a second step when the user leaves them. Because refresh() also
 * writes into those boxes, the signals that fire for program changes are blocked or ignored while
 * it fills them.
 */
#include "receivables/ui/account_views.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::receivables {

using platform::button;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The object name matters beyond styling: AccountEntryView::refresh() finds the widget to focus by
// this name, so renaming a box here must go along with the name the model reports.
QLineEdit* namedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QComboBox* namedCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

}  // namespace

// --- the account screen ------------------------------------------------------------------------

AccountGridView::AccountGridView(AccountGridScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kAccountGridHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAccountGridHeading)));
    auto* body = new QHBoxLayout;
    m_grid =
        platform::gridWidget(this, "grdPaymentOnAccount",
                             {QStringLiteral("Date"), QStringLiteral("Type"),
                              QStringLiteral("Amount"), QStringLiteral("Entered By"),
                              QStringLiteral("Source"), QStringLiteral("Ref/Check/Card Number")});
    m_grid->setMinimumWidth(620);
    body->addWidget(m_grid, 1);
    auto* side = new QVBoxLayout;
    auto* balanceLabel = new QLabel(QStringLiteral("Current Balance:"), this);
    balanceLabel->setObjectName("lblBalance");
    m_balance = platform::displayBox(this, "txtBalance");
    m_balance->setAlignment(Qt::AlignRight);
    side->addWidget(balanceLabel);
    side->addWidget(m_balance);
    m_add = button(this, "cmdAddPayment", QStringLiteral("&Add Payment"));
    side->addWidget(m_add);
    auto* reportLabel = new QLabel(QStringLiteral("Report"), this);
    reportLabel->setObjectName("lblReport");
    QPushButton* print = button(this, "cmdPrint", QStringLiteral("&Print"));
    QPushButton* preview = button(this, "cmdPreview", QStringLiteral("Pre&view"));
    side->addWidget(reportLabel);
    side->addWidget(print);
    side->addWidget(preview);
    side->addStretch();
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("E&xit"));
    side->addWidget(exit);
    body->addLayout(side);
    layout->addLayout(body, 1);
    platform::chainTabOrder({m_grid, m_add, print, preview, exit});

    connectCommand(m_add, m_model, &AccountGridScreen::addPayment);
    connectCommand(print, m_model, &AccountGridScreen::print);
    connectCommand(preview, m_model, &AccountGridScreen::preview);
    connectCommand(exit, m_model, &AccountGridScreen::exit);
    refresh();
}

// Rebuilds the whole grid from the model instead of tracking changes. Setting the row count first
// drops surplus rows when the list has shrunk, and an empty list leaves just the headings.
void AccountGridView::refresh() {
    const std::vector<AccountGridRow>& rows = m_model.rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const AccountGridRow& row = rows[r];
        // The order must match the six headings given in the constructor, since cells are placed
        // by index; the loop bound of 6 and the right-aligned column 2, the amount, depend on it
        // too.
        const std::string cells[] = {row.transdate.toMdy(), row.transtype, row.amount.toString(2),
                                     row.enteredBy,         row.source,    row.reference};
        const QBrush colour(QColor(row.color.red, row.color.green, row.color.blue));
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(qtText(cells[c]));
            // Table items are editable by default. Clearing the flag keeps the grid display-only,
            // as nothing here would carry an edit back to the model.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setForeground(colour);
            if (c == 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // refreshes do not pile up items.
            m_grid->setItem(static_cast<int>(r), c, item);
        }
    }
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    showText(*m_balance, m_model.balanceText());
    m_add->setEnabled(m_model.addPaymentEnabled());
}

// --- the posting screen ------------------------------------------------------------------------

AccountEntryView::AccountEntryView(AccountEntryScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kAccountEntryTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_date = namedBox(this, "txtTransdate");
    // The mask demands a digit in each place but does not check the calendar: 99/99/9999 satisfies
    // it. The parse in the editingFinished handler still has to decide whether there is a date.
    m_date->setInputMask(QStringLiteral("99/99/9999"));
    m_amount = namedBox(this, "txtAmount");
    m_amount->setAlignment(Qt::AlignRight);
    m_source = namedCombo(this, "cboSource");
    // Combo rows must stay in the order of methods(), because the activated handler passes the
    // bare row number to chooseMethod(). Card types are passed by their text instead, so their row
    // order carries no meaning.
    for (const payments::PaymentMethod& method : model.methods()) {
        m_source->addItem(qtText(method.name));
    }
    m_checknum = namedBox(this, "txtChecknum");
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("edtComments");
    m_cardType = namedCombo(this, "cboCardType");
    for (const payments::PaymentMethod& type : model.cardTypes()) {
        m_cardType->addItem(qtText(type.name));
    }
    m_cardnum = namedBox(this, "txtCardnum");
    m_expires = namedBox(this, "txtExpires");
    m_expires->setMaxLength(5);
    m_approval = namedBox(this, "txtApproval");
    form->addRow(QStringLiteral("Transaction Date:"), m_date);
    form->addRow(QStringLiteral("Transaction Amount:"), m_amount);
    form->addRow(QStringLiteral("Payment Source:"), m_source);
    form->addRow(QStringLiteral("Ref/Check #:"), m_checknum);
    form->addRow(QStringLiteral("Comments:"), m_comments);
    form->addRow(QStringLiteral("Credit Card Type:"), m_cardType);
    form->addRow(QStringLiteral("Credit Card #"), m_cardnum);
    form->addRow(QStringLiteral("Expires:"), m_expires);
    form->addRow(QStringLiteral("Approval Code"), m_approval);
    layout->addLayout(form);
    m_credit = button(this, "cmdCredit", QStringLiteral("&Credit Account"));
    m_debit = button(this, "cmdDebit", QStringLiteral("&Debit Account"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {m_credit, m_debit, exit});
    platform::chainTabOrder({m_date, m_amount, m_source, m_checknum, m_comments, m_cardType,
                             m_cardnum, m_expires, m_approval, m_credit, m_debit, exit});

    // The model's date changes only when the text parses. The refresh runs either way, so text
    // that gives no date is replaced by the date the model still holds.
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        if (std::optional<platform::Date> date =
                platform::Date::parseMdy(stdText(m_date->text()))) {
            m_model.setTransdate(*date);
        }
        refresh();
    });
    platform::connectTyping(this, m_amount, m_model, &AccountEntryScreen::setAmountText,
                            [this] { refresh(); });
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveAmount(); }); });
    // The combo emits activated only when the user picks an entry, unlike currentIndexChanged, so
    // filling it from refresh() does not choose a method.
    connect(m_source, &QComboBox::activated, this,
            [this](int row) { command([this, row] { m_model.chooseMethod(row); }); });
    connect(m_checknum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setChecknum(stdText(text)); });
    // textChanged also fires when refresh() calls setPlainText(), and this box has no textEdited
    // signal to tell typing apart. m_filling makes that difference; without it, a refresh would
    // write the text back into the model.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setComments(stdText(m_comments->toPlainText()));
        }
    });
    connect(m_cardType, &QComboBox::activated, this, [this](int) {
        command([this] { (void)m_model.chooseCardType(stdText(m_cardType->currentText())); });
    });
    connect(m_cardnum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setCardNumber(stdText(text)); });
    connect(m_cardnum, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can come twice for one edit, on Return and again when the focus leaves.
        // The modified flag lets the check run once per edit and skips a visit without typing. It
        // is cleared before the command so that a signal raised while the command runs, for
        // instance by a focus change, does not start the check again.
        if (m_cardnum->isModified()) {
            m_cardnum->setModified(false);
            command([this] { (void)m_model.leaveCardNumber(); });
        }
    });
    connect(m_expires, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setExpires(stdText(text)); });
    // Follows the card number's pattern: every keystroke is stored, and the leave step runs just
    // once after an actual edit.
    connect(m_expires, &QLineEdit::editingFinished, this, [this] {
        if (m_expires->isModified()) {
            m_expires->setModified(false);
            command([this] { (void)m_model.leaveExpires(); });
        }
    });
    connect(m_approval, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setApproval(stdText(text)); });
    connectCommand(m_credit, m_model, &AccountEntryScreen::creditAccount);
    connectCommand(m_debit, m_model, &AccountEntryScreen::debitAccount);
    connectCommand(exit, m_model, &AccountEntryScreen::exit);
    refresh();
}

// Copies the entry into the widgets, then the enabled states, and moves the focus last, so a box
// the model has just enabled can already take it.
void AccountEntryView::refresh() {
    m_filling = true;
    const AccountEntry& entry = m_model.entry();
    showText(*m_date, entry.transdate.toMdy());
    showText(*m_amount, m_model.amountText());
    {
        const QSignalBlocker block(m_source);
        // findText() gives -1 for a name that is not in the list, and setCurrentIndex(-1) leaves
        // the combo with no entry chosen, so an unknown method is not shown as the first one.
        m_source->setCurrentIndex(m_source->findText(qtText(entry.method)));
    }
    showText(*m_checknum, entry.checknum);
    // setPlainText() resets the cursor and the undo history. Writing only on a difference keeps
    // the user's place when a refresh comes with the comments unchanged.
    if (m_comments->toPlainText() != qtText(entry.comments)) {
        m_comments->setPlainText(qtText(entry.comments));
    }
    {
        const QSignalBlocker block(m_cardType);
        m_cardType->setCurrentIndex(m_cardType->findText(qtText(entry.cardType)));
    }
    showText(*m_cardnum, m_model.cardNumberText());
    showText(*m_expires, entry.expires);
    showText(*m_approval, entry.approval);
    m_credit->setEnabled(m_model.creditEnabled());
    m_debit->setEnabled(m_model.debitEnabled());
    for (QWidget* card : {static_cast<QWidget*>(m_cardType), static_cast<QWidget*>(m_cardnum),
                          static_cast<QWidget*>(m_expires), static_cast<QWidget*>(m_approval)}) {
        card->setEnabled(m_model.cardFieldsEnabled());
    }
    // The model counts its focus requests, and the view acts only when the count differs from the
    // last one seen. With 0 stored and 1 in the model, the focus moves once; later refreshes
    // compare 1 with 1 and leave the user where they are.
    if (m_model.focusMoves() != m_focusMoves) {
        // Must be stored before setFocus(). Taking the focus from the date box can emit its
        // editingFinished, which calls refresh() again at once; that inner call has to find the
        // counts equal or it would repeat the move.
        m_focusMoves = m_model.focusMoves();
        // With no child of that name the focus stays put, yet the request counts as handled and is
        // not tried again.
        if (auto* focused = findChild<QWidget*>(qtText(m_model.focus()))) {
            focused->setFocus(Qt::OtherFocusReason);
        }
    }
    m_filling = false;
}

}  // namespace quorvane::receivables

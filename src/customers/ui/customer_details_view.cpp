/*
 * Builds the customer details screen and a read-only grid window, both as Qt widgets over a model
 * held by reference. In the details screen an edit goes from the widget's signal into the model,
 * and refresh() carries the model's state back into the widgets, so the model decides what is
 * finally shown. The flag m_filling is shared between the two directions: it is set while
 * refresh() writes or a leave check runs, and handlers that such work could trigger do nothing
 * meanwhile. The grid window has no such traffic; it is filled once, in its constructor.
 */
#include "customers/ui/customer_details_view.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;
using platform::Value;

namespace {

QLabel* caption(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// The parent widget owns the box, so callers keep a plain pointer and do not delete it.
QLineEdit* box(QWidget* parent, const char* name, int characters) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    platform::limitCharacters(*made, characters);
    return made;
}

/// A box that shows a value only: read-only and skipped by Tab.
QLineEdit* shownBox(QWidget* parent, const char* name, int characters) {
    QLineEdit* made = box(parent, name, characters);
    made->setReadOnly(true);
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

// Rebuilds the rows only when their texts differ from those wanted, so a refresh with unchanged
// items leaves the combo's rows alone. The blocker is there because clear() and addItems() move
// the current index and would announce rows nobody picked. A current of -1 leaves nothing
// selected.
void fillCombo(QComboBox& combo, const QStringList& items, int current) {
    const QSignalBlocker block(&combo);
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) {
        shown << combo.itemText(i);
    }
    if (shown != items) {
        combo.clear();
        combo.addItems(items);
    }
    combo.setCurrentIndex(current);
}

}  // namespace

// Creates the widgets, connects them, chains the tab order and then calls refresh(). That call
// must stay last: refresh() writes through the widget members, which are null until created here,
// and the base constructor cannot reach this class's override of it.
CustomerDetailsView::CustomerDetailsView(CustomerDetails& model, QWidget* parent)
    : FormView(model, parent), m_details(model) {
    setWindowTitle(qtText(kDetailsCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kDetailsCaption)));

    // The default payment and account block.
    auto* payment = new QGroupBox(QStringLiteral(" Default Payment / Account Info: "), this);
    payment->setObjectName("grpPayment");
    auto* pgrid = new QGridLayout(payment);
    m_mop = new QComboBox(payment);
    m_mop->setObjectName("cboMop");
    m_cardnum = box(payment, "txtCardnum", 20);
    m_exp = new QLineEdit(payment);
    m_exp->setObjectName("txtExp");
    // A 0 in a Qt input mask is a digit that may be left out. With digits that must be present, a
    // half-filled box would not count as acceptable input and editingFinished would not fire, so
    // the leave check below would be skipped.
    m_exp->setInputMask(QStringLiteral("00/00"));
    m_cvv2 = box(payment, "txtCvv2", 4);
    m_cvv2->setEchoMode(QLineEdit::Password);
    // The asterisk is let through beside the digits because refresh() puts the model's cvvMask()
    // into this box; the textEdited handler below takes the asterisks out again before the model
    // sees the code.
    m_cvv2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]{0,4}")), m_cvv2));
    m_terms = new QComboBox(payment);
    m_terms->setObjectName("cboTerms");
    m_balance = shownBox(payment, "txtBalance", 12);
    m_balance->setAlignment(Qt::AlignRight);
    QPushButton* paymentOnAccount =
        platform::button(payment, "cmdPaymentOnAccount", QStringLiteral("Payment On Account"));
    pgrid->addWidget(caption(payment, "M.O.P.:"), 0, 0);
    pgrid->addWidget(m_mop, 0, 1, 1, 3);
    pgrid->addWidget(caption(payment, "Card #:"), 1, 0);
    pgrid->addWidget(m_cardnum, 1, 1);
    pgrid->addWidget(caption(payment, "Exp.:"), 1, 2);
    pgrid->addWidget(m_exp, 1, 3);
    pgrid->addWidget(caption(payment, "CVV #:"), 2, 2);
    pgrid->addWidget(m_cvv2, 2, 3);
    pgrid->addWidget(caption(payment, "Terms:"), 3, 0);
    pgrid->addWidget(m_terms, 3, 1, 1, 3);
    pgrid->addWidget(caption(payment, "Balance:"), 4, 0);
    pgrid->addWidget(m_balance, 4, 1);
    pgrid->addWidget(paymentOnAccount, 4, 2, 1, 2);
    layout->addWidget(payment);

    // The catalogs sent.
    auto* catalogs = new QGroupBox(QStringLiteral("Catalog's sent"), this);
    catalogs->setObjectName("grpCatalogs");
    auto* clayout = new QVBoxLayout(catalogs);
    m_catalogs = new QTableWidget(catalogs);
    m_catalogs->setObjectName("grdCatHist");
    m_catalogs->setColumnCount(2);
    // The column count comes first, since labels are only given to columns that already exist.
    m_catalogs->setHorizontalHeaderLabels(
        {QStringLiteral("  Catalog"), QStringLiteral("  Date/Time")});
    m_catalogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_catalogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_catalogs->horizontalHeader()->setStretchLastSection(true);
    m_catalogs->verticalHeader()->setVisible(false);
    m_catalogs->setMinimumHeight(90);
    clayout->addWidget(m_catalogs);
    layout->addWidget(catalogs);

    // The purchase type.
    auto* purchase = new QHBoxLayout;
    m_purchaseType = new QComboBox(this);
    m_purchaseType->setObjectName("cboPurchaseType");
    m_cpExpires = box(this, "txtCpExpires", 10);
    purchase->addWidget(caption(this, "Purchase Type:"));
    purchase->addWidget(m_purchaseType, 1);
    purchase->addWidget(caption(this, "Exp.:"));
    purchase->addWidget(m_cpExpires);
    layout->addLayout(purchase);

    // The miscellaneous block.
    auto* misc = new QGroupBox(this);
    misc->setObjectName("grpMisc");
    auto* mgrid = new QGridLayout(misc);
    m_contactDt = box(misc, "txtContactDt", 10);
    QPushButton* today =
        platform::button(misc, "cmdToday", QStringLiteral("Today's Date"), qtText(kTodaysDateTip));
    m_lastRfm = shownBox(misc, "txtLastRfm", 20);
    QPushButton* rfm = platform::button(misc, "cmdRfmScores", QStringLiteral("RFM Score(s)"),
                                        qtText(kRfmScoresTip));
    m_comments = new QPlainTextEdit(misc);
    m_comments->setObjectName("edtComments");
    // Without this, Tab would type a tab character into the comments and the tab chain would stop
    // here.
    m_comments->setTabChangesFocus(true);
    m_noCase = new QCheckBox(QStringLiteral("Leave CASE as entered?"), misc);
    m_noCase->setObjectName("chkNoCase");
    m_entdate = box(misc, "txtEntdate", 10);
    m_viewRecord = platform::button(misc, "cmdViewRecord", QStringLiteral("View Record"));
    QPushButton* shipTos = platform::button(misc, "cmdShipTos", QStringLiteral("Ship-Tos"));
    // Both club buttons start without a caption; refresh() takes their texts from the model, so
    // they can change while the screen is open.
    m_continuity = platform::button(misc, "cmdContinuity", QString());
    m_replenishment = platform::button(misc, "cmdReplenishment", QString());
    QPushButton* demographics =
        platform::button(misc, "cmdDemographics", QStringLiteral("Demo&graphics"));
    mgrid->addWidget(caption(misc, "Last Contact:"), 0, 0);
    mgrid->addWidget(m_contactDt, 0, 1);
    mgrid->addWidget(today, 0, 2);
    mgrid->addWidget(caption(misc, "Last:"), 0, 3);
    mgrid->addWidget(m_lastRfm, 0, 4);
    mgrid->addWidget(rfm, 0, 5);
    mgrid->addWidget(caption(misc, "Customer Status (internal) Comments:"), 1, 0, 1, 6);
    mgrid->addWidget(m_comments, 2, 0, 1, 6);
    mgrid->addWidget(m_noCase, 3, 0, 1, 2);
    mgrid->addWidget(caption(misc, "Date Added:"), 3, 3);
    mgrid->addWidget(m_entdate, 3, 4);
    mgrid->addWidget(caption(misc, "Continuity Clubs:"), 4, 0);
    mgrid->addWidget(m_continuity, 4, 1);
    mgrid->addWidget(caption(misc, "Replenishment Club:"), 4, 3);
    mgrid->addWidget(m_replenishment, 4, 4);
    mgrid->addWidget(m_viewRecord, 5, 0);
    mgrid->addWidget(shipTos, 5, 1);
    mgrid->addWidget(demographics, 5, 4);
    layout->addWidget(misc);

    QPushButton* exit = addCloseButton(
        *layout, QStringLiteral("Exit"), [this] { m_details.exit(); }, false);

    // The boxes.
    connect(m_mop, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        (void)m_details.chooseMethod(row);
        // The model's answer is not looked at. The refresh sets the combo back to the model's
        // method(), so a choice the model did not take does not stay on show, and the card boxes
        // follow whatever the choice changed.
        refresh();
    });
    // textEdited fires for the user's typing but not for text set by the program, so refresh() can
    // write the box without sending the value back to the model.
    connect(m_cardnum, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_details.typeCard(stdText(text)); });
    connect(m_cardnum, &QLineEdit::editingFinished, this, [this] {
        if (m_filling) {
            return;
        }
        m_filling = true;  // the message box takes the focus: no second pass meanwhile
        // Runs on Enter and when the focus leaves. A false answer sends the user back to the box
        // and skips refresh(), so the number stays as typed for correction; a true answer redraws
        // the screen from the model.
        const bool left = m_details.leaveCard();
        m_filling = false;
        if (!left) {
            m_cardnum->setFocus();
            return;
        }
        refresh();
    });
    connect(m_exp, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_details.setExpiry(stdText(text)); });
    connect(m_exp, &QLineEdit::editingFinished, this, [this] {
        if (m_filling) {
            return;
        }
        // The same guard as for the card number: if the check opens a message box, the change of
        // focus can fire editingFinished again, and that second call ends at the test above.
        m_filling = true;
        const bool left = m_details.leaveExpiry();
        m_filling = false;
        if (!left) {
            m_exp->setFocus();
        }
    });
    connect(m_cvv2, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing over the dots of a code already given starts a new code.
        QString digits = text;
        // For example, with *** in the box a typed 1 makes ***1, and the model receives just 1.
        // Text made up of asterisks alone reaches the model as an empty code.
        digits.remove(QLatin1Char('*'));
        (void)m_details.setCvv(stdText(digits));
    });
    // The row's text is stored, not its number, because refresh() may have added a row that is not
    // in the model's terms() list. Picking the blank first row stores an empty text.
    connect(m_terms, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        (void)m_details.setValue("termsdesc", Value(stdText(m_terms->itemText(row))));
        refresh();
    });
    // The date boxes have no textEdited handler, so the model learns of a new date only here, on
    // Enter or when the box is left. The field name must be the one refresh() reads back for the
    // same box.
    connect(m_contactDt, &QLineEdit::editingFinished, this,
            [this] { dateLeft(m_contactDt, "contact_dt"); });
    connect(m_cpExpires, &QLineEdit::editingFinished, this,
            [this] { dateLeft(m_cpExpires, "cp_expires"); });
    connect(m_entdate, &QLineEdit::editingFinished, this,
            [this] { dateLeft(m_entdate, "entdate"); });
    // Unlike textEdited, textChanged also fires when the program sets the text. Without the
    // m_filling test, refresh() would write the comments it has just read back into the model as
    // if they were an edit.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            (void)m_details.setValue("comments", Value(stdText(m_comments->toPlainText())));
        }
    });
    // toggled fires for setChecked() too, so this handler needs the same m_filling test as the
    // comments.
    connect(m_noCase, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            (void)m_details.setValue("no_case", Value(on));
        }
    });
    connect(m_purchaseType, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        const std::vector<PurchaseType>& types = m_details.purchaseTypes();
        // This list has no blank first row, unlike the methods and terms, so row 0 is types[0].
        // The bounds test keeps a row of -1, or one past the end of the current list, from
        // indexing the vector.
        if (row >= 0 && row < static_cast<int>(types.size())) {
            (void)m_details.choosePurchaseType(types[static_cast<size_t>(row)].typeNum);
        }
        refresh();
    });

    // The buttons.
    auto clicked = [this](QPushButton* button, void (CustomerDetails::*run)()) {
        // The connection copies the view pointer and the method pointer, so it stays valid after
        // this local helper is gone with the constructor. Routing the call through command() gives
        // the buttons the same path as the F1 key.
        connect(button, &QPushButton::clicked, this,
                [this, run] { command([this, run] { (m_details.*run)(); }); });
    };
    clicked(paymentOnAccount, &CustomerDetails::paymentOnAccount);
    clicked(today, &CustomerDetails::todaysDate);
    clicked(rfm, &CustomerDetails::rfmScores);
    clicked(m_viewRecord, &CustomerDetails::viewRecord);
    clicked(shipTos, &CustomerDetails::shipTos);
    clicked(m_continuity, &CustomerDetails::continuityClubs);
    clicked(m_replenishment, &CustomerDetails::replenishmentClub);
    clicked(demographics, &CustomerDetails::demographics);

    // The balance and last RFM boxes are left out because they take no focus. The two club buttons
    // come before View Record, matching the grid, where their row stands above it.
    platform::chainTabOrder(
        {m_mop,      m_cardnum,      m_exp,       m_cvv2,       m_terms,         paymentOnAccount,
         m_catalogs, m_purchaseType, m_cpExpires, m_contactDt,  today,           rfm,
         m_comments, m_noCase,       m_entdate,   m_continuity, m_replenishment, m_viewRecord,
         shipTos,    demographics,   exit});
    refresh();
}

// F1 is used up here. Other keys must go on to the base class, or its own key handling would stop
// working in this screen.
void CustomerDetailsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        command([this] { m_details.help(); });
        return;
    }
    FormView::keyPressEvent(event);
}

// When the focus has moved on, the box no longer has it, so the refresh replaces the text with the
// date the model holds, and a refused entry disappears. After Enter the box still has the focus,
// and refresh() leaves the typed text alone.
void CustomerDetailsView::dateLeft(QLineEdit* box, const char* field) {
    if (m_filling) {
        return;
    }
    (void)m_details.setValue(field, Value(stdText(box->text())));
    refresh();
}

void CustomerDetailsView::hideCardText(QLineEdit* box) {
    QPalette palette = box->palette();
    // The three colour groups are handled one by one because each may have its own background. The
    // disabled group matters most, since refresh() disables these boxes whenever it hides their
    // text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::Base));
    }
    box->setPalette(palette);
}

// Copies the model's state into the widgets and may be called at any time. There must be no early
// return between setting and clearing m_filling: left set, it would make the guarded handlers
// ignore the user from then on.
void CustomerDetailsView::refresh() {
    m_filling = true;
    const std::vector<PaymentMethod>& methods = m_details.methods();
    // A blank row stands first, so combo rows are one ahead of the methods: row 2 shows
    // methods[1]. The model's method() is used as a combo row directly and so must count the blank
    // row.
    QStringList methodNames{QString()};
    for (const PaymentMethod& method : methods) {
        methodNames << qtText(method.pmtmethod);
    }
    fillCombo(*m_mop, methodNames, m_details.method());
    platform::showText(*m_cardnum, m_details.cardBox());
    // Setting the text moves the cursor, so a box the user is in keeps what has been typed. The
    // CVV box and the date boxes are tested for focus in the same way.
    if (!m_exp->hasFocus()) {
        const QSignalBlocker block(m_exp);
        m_exp->setText(qtText(m_details.expiry()));
    }
    if (!m_cvv2->hasFocus()) {
        platform::showText(*m_cvv2, m_details.cvvMask());
    }
    const bool hidden = m_details.cardHidden();
    for (QWidget* widget : {static_cast<QWidget*>(m_mop), static_cast<QWidget*>(m_cardnum),
                            static_cast<QWidget*>(m_exp)}) {
        // Disabling the box that has the focus moves the focus away, which can fire its
        // editingFinished; m_filling is still set at this point, so no leave check runs from it.
        widget->setEnabled(!hidden);
    }
    if (hidden) {
        hideCardText(m_cardnum);
        hideCardText(m_exp);
    } else {
        // An empty palette drops the colours set by hideCardText(), and the boxes go back to those
        // they inherit.
        m_cardnum->setPalette(QPalette());
        m_exp->setPalette(QPalette());
    }

    QStringList terms{QString()};
    for (const std::string& name : m_details.terms()) {
        terms << qtText(name);
    }
    const QString term = qtText(m_details.text("termsdesc"));
    if (!term.isEmpty() && !terms.contains(term)) {
        terms << term;  // a stored value no longer in the list still shows
    }
    // An empty term finds the blank row at index 0. With three terms in the list, a stored term
    // that is not among them was added above as row 4 and is found there, so the search does not
    // come back with -1.
    fillCombo(*m_terms, terms, static_cast<int>(terms.indexOf(term)));
    platform::showText(*m_balance, m_details.balanceText());
    if (!m_contactDt->hasFocus()) {
        platform::showText(*m_contactDt, m_details.text("contact_dt"));
    }
    platform::showText(*m_lastRfm, m_details.text("last_rfm"));
    const QString comments = qtText(m_details.text("comments"));
    // setPlainText() puts the cursor at the start and clears the undo history. Comparing first
    // lets a refresh during typing pass without disturbing either, since the model already holds
    // the same text.
    if (m_comments->toPlainText() != comments) {
        m_comments->setPlainText(comments);
    }

    const std::vector<CatalogSent>& sent = m_details.catalogsSent();
    // Shrinking the row count deletes the surplus rows with their items. The table owns the items
    // set below and deletes the one a cell held before.
    m_catalogs->setRowCount(static_cast<int>(sent.size()));
    for (size_t row = 0; row < sent.size(); ++row) {
        m_catalogs->setItem(static_cast<int>(row), 0,
                            new QTableWidgetItem(qtText(sent[row].title)));
        m_catalogs->setItem(static_cast<int>(row), 1,
                            new QTableWidgetItem(qtText(sent[row].dateTime)));
    }

    QStringList typeNames;
    // Stays -1 when no type carries the model's current number, and the combo then shows no
    // choice. If several types had that number, the last would be selected.
    int currentType = -1;
    const std::vector<PurchaseType>& types = m_details.purchaseTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        typeNames << qtText(platform::rtrim(types[i].purchType));
        if (types[i].typeNum == m_details.currentPurchaseType()) {
            currentType = static_cast<int>(i);
        }
    }
    fillCombo(*m_purchaseType, typeNames, currentType);
    if (!m_cpExpires->hasFocus()) {
        platform::showText(*m_cpExpires, m_details.text("cp_expires"));
    }
    // The value is asked for its kind first, so a field that holds no logical value simply shows
    // as unchecked.
    m_noCase->setChecked(m_details.value("no_case").isLogical() &&
                         m_details.value("no_case").logical());
    if (!m_entdate->hasFocus()) {
        platform::showText(*m_entdate, m_details.text("entdate"));
    }
    m_viewRecord->setEnabled(m_details.viewRecordEnabled());
    m_continuity->setText(qtText(m_details.continuityCaption()));
    m_replenishment->setText(qtText(m_details.replenishmentCaption()));
    m_filling = false;
}

// --- the read-only window -------------------------------------------------------------------

DetailsGridView::DetailsGridView(DetailsGrid& model, QWidget* parent)
    : FormView(model, parent), m_grid(model) {
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    auto* table = new QTableWidget(this);
    table->setObjectName("grdRows");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
    QStringList headings;
    for (const std::string& heading : model.headings()) {
        headings << qtText(heading);
    }
    // The column and row counts are set before the cells, because items can only be placed inside
    // the table's current size. A row with fewer cells than there are headings leaves its last
    // columns empty.
    table->setColumnCount(static_cast<int>(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    table->setRowCount(static_cast<int>(model.rows().size()));
    for (size_t row = 0; row < model.rows().size(); ++row) {
        const std::vector<std::string>& cells = model.rows()[row];
        for (size_t column = 0; column < cells.size(); ++column) {
            table->setItem(static_cast<int>(row), static_cast<int>(column),
                           new QTableWidgetItem(qtText(cells[column])));
        }
    }
    // Done after the cells are filled, since the widths are measured from the items present.
    table->resizeColumnsToContents();
    layout->addWidget(table);
    (void)addCloseButton(*layout, QStringLiteral("Close"), [this] { m_grid.exit(); });
    resize(640, 480);
}

}  // namespace quorvane::customers

/*
 * Lays out one customer on a single page and fills it from a CustomerView model. Most boxes only
 * display; the type choice, the check boxes, the source key and the notes write each change into
 * the model under its field name. The constructor builds the groups, connects the signals and ends
 * with refresh, which copies the model into the widgets. Because refresh sets off some of the same
 * signals as the operator, it raises m_filling and the handlers concerned then do nothing.
 */
#include "customers/ui/custview_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;
using platform::Value;

namespace {

/// A box that shows a value only: read-only and skipped by Tab.
QLineEdit* shownBox(QWidget* parent, const char* name, int width = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // A width of 0, the default, leaves the box at its natural minimum.
    if (width > 0) {
        box->setMinimumWidth(width);
    }
    return box;
}

QLabel* caption(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// The type is tested before the value is read, so a field that holds something other than a
// logical counts as not ticked.
bool tickedIn(const Value& value) {
    return value.isLogical() && value.logical();
}

}  // namespace

// The signals are connected before the first refresh, so even that first fill relies on m_filling
// to stay out of the model. refresh touches nearly every widget and must not run before all of
// them exist.
CustomerViewView::CustomerViewView(CustomerView& model, QWidget* parent)
    : FormView(model, parent), m_view(model) {
    setWindowTitle(qtText(CustomerView::kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    m_custnum = shownBox(this, "txtCustnum", 80);
    m_card = shownBox(this, "txtCardnum", 150);
    m_exp = shownBox(this, "txtExp", 50);
    m_orders = shownBox(this, "txtOrderCount", 60);
    top->addWidget(caption(this, "Customer No:"), 0, 0);
    top->addWidget(m_custnum, 0, 1);
    top->addWidget(caption(this, "Card #:"), 0, 2);
    top->addWidget(m_card, 0, 3);
    top->addWidget(caption(this, "Exp.:"), 0, 4);
    top->addWidget(m_exp, 0, 5);
    top->addWidget(caption(this, "Number of Orders:"), 1, 0);
    top->addWidget(m_orders, 1, 1);
    layout->addLayout(top);

    auto* address = new QGroupBox(QStringLiteral(" Name / Address / Phone: "), this);
    address->setObjectName("grpAddress");
    auto* grid = new QGridLayout(address);
    m_firstname = shownBox(address, "txtFirstname", 120);
    m_lastname = shownBox(address, "txtLastname", 120);
    m_company = shownBox(address, "txtCompany", 250);
    m_addr = shownBox(address, "txtAddr", 250);
    m_addr2 = shownBox(address, "txtAddr2", 250);
    m_city = shownBox(address, "txtCity", 140);
    m_state = shownBox(address, "txtState", 30);
    m_zipcode = shownBox(address, "txtZipcode", 80);
    m_country = shownBox(address, "txtCountry", 40);
    m_countryName = shownBox(address, "txtCountryName", 200);
    m_phone = shownBox(address, "txtPhone", 180);
    m_fax = shownBox(address, "txtFax", 180);
    m_email = shownBox(address, "txtEmail", 250);
    // One caption serves both name boxes: it spans columns 1 and 2, and the run of spaces pushes
    // "Last" towards the second box.
    grid->addWidget(caption(address, "First                       Last"), 0, 1, 1, 2);
    grid->addWidget(caption(address, "Name:"), 1, 0);
    grid->addWidget(m_firstname, 1, 1);
    grid->addWidget(m_lastname, 1, 2);
    grid->addWidget(caption(address, "Company:"), 2, 0);
    grid->addWidget(m_company, 2, 1, 1, 3);
    grid->addWidget(caption(address, "Address:"), 3, 0);
    grid->addWidget(m_addr, 3, 1, 1, 3);
    grid->addWidget(m_addr2, 4, 1, 1, 3);
    grid->addWidget(caption(address, "City/ST/Zip:"), 5, 0);
    grid->addWidget(m_city, 5, 1);
    grid->addWidget(m_state, 5, 2);
    grid->addWidget(m_zipcode, 5, 3);
    grid->addWidget(caption(address, "Country:"), 6, 0);
    grid->addWidget(m_country, 6, 1);
    grid->addWidget(m_countryName, 6, 2, 1, 2);
    grid->addWidget(caption(address, "Phone:"), 7, 0);
    grid->addWidget(m_phone, 7, 1);
    grid->addWidget(caption(address, "Fax:"), 7, 2);
    grid->addWidget(m_fax, 7, 3);
    grid->addWidget(caption(address, "Email:"), 8, 0);
    grid->addWidget(m_email, 8, 1, 1, 3);
    layout->addWidget(address);

    auto* details = new QGroupBox(QStringLiteral(" Customer Details: "), this);
    details->setObjectName("grpDetails");
    auto* dgrid = new QGridLayout(details);
    auto* types = new QButtonGroup(details);
    m_prospect = new QRadioButton(QStringLiteral("Prospect"), details);
    m_prospect->setObjectName("optProspect");
    m_ordered = new QRadioButton(QStringLiteral("Ordered"), details);
    m_ordered->setObjectName("optOrdered");
    m_shipTo = new QRadioButton(QStringLiteral("Ship-to"), details);
    m_shipTo->setObjectName("optShipTo");
    // An exclusive group refuses to uncheck its checked button, so refresh could not clear all
    // three. With the rule switched off, it is the refresh after a choice that unchecks the other
    // two.
    types->setExclusive(false);  // none of the three is shown for another type
    auto* typeRow = new QHBoxLayout;
    for (QRadioButton* option : {m_prospect, m_ordered, m_shipTo}) {
        types->addButton(option);
        typeRow->addWidget(option);
    }
    m_gross = shownBox(details, "txtGross", 100);
    m_lastodate = shownBox(details, "txtLastodate", 100);
    m_lastAd = shownBox(details, "txtLastAd", 100);
    m_mop = shownBox(details, "txtMop", 140);
    m_custadvert = new QLineEdit(details);
    m_custadvert->setObjectName("txtCustadvert");
    platform::limitCharacters(*m_custadvert, 9);
    m_active = new QCheckBox(QStringLiteral("Active?"), details);
    m_active->setObjectName("chkActive");
    m_donotmail = new QCheckBox(QStringLiteral("Do Not Mail To?"), details);
    m_donotmail->setObjectName("chkDonotmail");
    m_badaddr = new QCheckBox(QStringLiteral("Incorrect Address?"), details);
    m_badaddr->setObjectName("chkBadaddr");
    // Created without a caption; refresh puts in the text that the model supplies.
    m_clubs = platform::button(details, "cmdClubs", QString());
    dgrid->addWidget(caption(details, "Customer Type:"), 0, 0);
    dgrid->addLayout(typeRow, 0, 1, 1, 3);
    dgrid->addWidget(caption(details, "Gross Sales:"), 1, 0);
    dgrid->addWidget(m_gross, 1, 1);
    dgrid->addWidget(caption(details, "Last Ordered:"), 1, 2);
    dgrid->addWidget(m_lastodate, 1, 3);
    dgrid->addWidget(caption(details, "Last Source:"), 2, 0);
    dgrid->addWidget(m_lastAd, 2, 1);
    dgrid->addWidget(caption(details, "Default Payment Info:"), 3, 0);
    dgrid->addWidget(caption(details, "M.O.P.:"), 3, 1);
    dgrid->addWidget(m_mop, 3, 2);
    dgrid->addWidget(caption(details, "Source Key:"), 4, 0);
    dgrid->addWidget(m_custadvert, 4, 1);
    dgrid->addWidget(m_active, 5, 0);
    dgrid->addWidget(m_donotmail, 5, 1);
    dgrid->addWidget(m_badaddr, 5, 2);
    dgrid->addWidget(caption(details, "Clubs:"), 6, 0);
    dgrid->addWidget(m_clubs, 6, 1);
    layout->addWidget(details);

    auto* notes = new QGroupBox(QStringLiteral(" Notes: "), this);
    notes->setObjectName("grpNotes");
    auto* nlayout = new QVBoxLayout(notes);
    m_comments = new QPlainTextEdit(notes);
    m_comments->setObjectName("edtComments");
    // Tab moves on to the next control instead of typing a tab character, which the tab chain set
    // up below depends on.
    m_comments->setTabChangesFocus(true);
    nlayout->addWidget(m_comments);
    layout->addWidget(notes);

    QPushButton* exit =
        addCloseButton(*layout, QStringLiteral("Exit"), [this] { m_view.exitView(); });
    exit->setStatusTip(QStringLiteral("Close screen."));
    exit->setToolTip(QStringLiteral("Close screen."));

    // Stores the chosen type and refreshes, so that the buttons match the model. Clicking
    // "Ordered" while "Prospect" is checked stores "O"; the refresh then sets all three from the
    // model's type. The refresh unchecks a button too, but m_filling and the test of on keep that
    // from being stored. The code is kept as a bare pointer, which is fine for the string literals
    // passed here but would not be for a temporary string.
    auto typeChosen = [this](QRadioButton* option, const char* code) {
        connect(option, &QRadioButton::toggled, this, [this, code](bool on) {
            if (m_filling || !on) {
                return;
            }
            m_view.setValue("custtype", Value(code));
            refresh();
        });
    };
    typeChosen(m_prospect, "P");
    typeChosen(m_ordered, "O");
    typeChosen(m_shipTo, "S");
    // Links a check box to the logical field of the given name. As with typeChosen, the name has
    // to be a string literal, because the handler keeps only the pointer.
    auto checked = [this](QCheckBox* box, const char* field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!m_filling) {
                m_view.setValue(field, Value(on));
            }
        });
    };
    checked(m_active, "active");
    checked(m_donotmail, "donotmail");
    checked(m_badaddr, "badaddr");
    // No test of m_filling is needed here, because textEdited does not report the setText done by
    // refresh.
    connect(m_custadvert, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_view.setValue("custadvert", Value(stdText(text))); });
    // The notes editor's textChanged reports changes by code as well as typing, so the flag has to
    // tell them apart.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_view.setValue("comments", Value(stdText(m_comments->toPlainText())));
        }
    });
    connect(m_clubs, &QPushButton::clicked, this, [this] { command([this] { m_view.clubs(); }); });

    // Lists just the controls that take input; the display boxes refuse the focus anyway. A new
    // input control should be added here at the place where Tab is to reach it.
    platform::chainTabOrder({m_prospect, m_ordered, m_shipTo, m_custadvert, m_active, m_donotmail,
                             m_badaddr, m_clubs, m_comments, exit});
    refresh();
}

// Copies the whole model into the widgets. It may run at any time after construction, including
// from within a type button's handler.
void CustomerViewView::refresh() {
    m_filling = true;
    // Reads a field as display text and cuts the blanks at its end, so a stored "Smith   " appears
    // as "Smith". The comparisons further down use this trimmed form too.
    auto field = [this](std::string_view name) {
        return qtText(platform::rtrim(m_view.value(name).display()));
    };
    m_custnum->setText(qtText(m_view.customerNumberText()));
    m_card->setText(qtText(m_view.cardText()));
    m_exp->setText(qtText(m_view.expiryText()));
    m_orders->setText(QString::number(m_view.orderCount()));
    m_firstname->setText(field("firstname"));
    m_lastname->setText(field("lastname"));
    m_company->setText(field("company"));
    m_addr->setText(field("addr"));
    m_addr2->setText(field("addr2"));
    m_city->setText(field("city"));
    m_state->setText(field("state"));
    m_zipcode->setText(field("zipcode"));
    m_country->setText(field("country"));
    m_countryName->setText(qtText(m_view.countryName()));
    m_phone->setText(qtText(m_view.phoneText("phone")));
    m_fax->setText(qtText(m_view.phoneText("fax")));
    m_email->setText(field("email"));
    // The choice is 1, 2 or 3 for the three buttons in turn. Any other number leaves all of them
    // unchecked, which the non-exclusive group allows.
    const int type = m_view.customerTypeChoice();
    m_prospect->setChecked(type == 1);
    m_ordered->setChecked(type == 2);
    m_shipTo->setChecked(type == 3);
    m_gross->setText(qtText(m_view.grossText()));
    const Value lastodate = m_view.value("lastodate");
    // The value is used as a date only after it has proved to be one and not an empty one; in the
    // other cases the box stays blank.
    m_lastodate->setText(
        qtText(lastodate.isDate() && !lastodate.date().isEmpty() ? lastodate.date().toMdy() : ""));
    m_lastAd->setText(field("last_ad"));
    m_mop->setText(qtText(m_view.cardTypeWords()));
    // Setting the text moves the cursor to the end, so the box is left alone when it already shows
    // the right value.
    if (m_custadvert->text() != field("custadvert")) {
        m_custadvert->setText(field("custadvert"));
    }
    m_active->setChecked(tickedIn(m_view.value("active")));
    m_donotmail->setChecked(tickedIn(m_view.value("donotmail")));
    m_badaddr->setChecked(tickedIn(m_view.value("badaddr")));
    m_clubs->setText(qtText(m_view.clubCaption()));
    // setPlainText would throw away the cursor position and the undo history, so notes that have
    // not changed are not set again.
    if (m_comments->toPlainText() != field("comments")) {
        m_comments->setPlainText(field("comments"));
    }
    // Must stay last: a check box or notes change made after this point would be taken for the
    // operator's and written to the model.
    m_filling = false;
}

}  // namespace quorvane::customers

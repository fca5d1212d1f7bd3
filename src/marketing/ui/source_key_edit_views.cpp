/*
 * Puts up three Qt screens, for a source key, its commission details and an ad category, each over
 * a model object that holds the values and takes the decisions. A constructor builds the widgets,
 * connects them to the model's setters and commands, then calls refresh() and sets the focus. What
 * the user types goes from box to model setter, and refresh() copies the model's values back into
 * the boxes. Since refresh() can run in the middle of typing, the helpers at the top leave equal
 * content alone and silence the signals that would write to the model again. Widgets have to exist
 * before they are connected or refreshed, and the source-key screen's optional boxes are tested
 * for null first.
 */
#include "marketing/ui/source_key_edit_views.h"

#include <optional>
#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/menu_bars.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// The phone and fax mask: digits optional, so a number typed in part is still taken.
constexpr std::string_view kPhoneMask = "(000) 000-0000 xxxxx";

/// A text box of `characters` characters at most, wide enough to show them.
QLineEdit* textBox(QWidget* parent, const char* name, int characters, bool upperCase) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    if (upperCase) {
        platform::keepUpperCase(*box);
    }
    // The minimum width stops growing for long fields: a limit of 6 gives room for 8 wide letters,
    // a limit of 60 gives room for 40 and the rest scrolls. The typing limit set above stays at
    // the full count.
    const int shown = characters > 40 ? 40 : characters + 2;
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(shown, QLatin1Char('W'))));
    return box;
}

// The buddy is passed in, so a box has to be made before its label. Captions are read as Latin-1,
// so other characters don't belong in them.
QLabel* label(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* made = new QLabel(QString::fromLatin1(caption), parent);
    made->setObjectName(name);
    made->setBuddy(buddy);
    return made;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(name);
    return box;
}

/// Shows a number unless the box already holds that number as typed ("12.5" for 12.50, an
/// empty box for 0), so the typing in a box is not turned into the stored form under the
/// user's cursor.
void showNumber(QLineEdit& box, const std::string& shown) {
    // A trailing point is dropped before comparing, so "12." counts as 12 and the user can go on
    // to type the decimals. A lone "." becomes empty and so counts as 0.
    std::string typed = platform::alltrim(stdText(box.text()));
    if (!typed.empty() && typed.back() == '.') {
        typed.pop_back();
    }
    // Both sides are compared as decimals, not as text. With "12.50" from the model and "12.5" in
    // the box the values are equal and the box stays as typed; with "12.50" and "12.6" it is
    // overwritten. If either side doesn't parse, the model's text is shown.
    const std::optional<platform::Decimal> held = platform::Decimal::parse(shown);
    const std::optional<platform::Decimal> inBox =
        typed.empty() ? std::optional<platform::Decimal>(platform::Decimal())
                      : platform::Decimal::parse(typed);
    if (held && inBox && *held == *inBox) {
        return;
    }
    showText(box, shown);
}

/// Shows a text in a multi-line box unless it holds it already; no signal goes out.
void showLines(QPlainTextEdit& box, const std::string& text) {
    // Setting the text again would throw the cursor back to the start and clear the undo history,
    // so equal text is left alone. The blocker matters because textChanged also fires for changes
    // made in code and would send the text to the model again.
    const QString shown = qtText(text);
    if (box.toPlainText() != shown) {
        const QSignalBlocker block(&box);
        box.setPlainText(shown);
    }
}

// Ticks a box or radio button from the model's side. The toggled signal fires for setChecked() as
// well as for clicks, so without the blocker a refresh would call the model's setters.
void showChecked(QAbstractButton& box, bool on) {
    const QSignalBlocker block(&box);
    box.setChecked(on);
}

// Reads a yes/no field for display. The type is tested before the value is read, so a field that
// holds no logical value shows as unticked.
bool logical(const platform::Record& row, const char* field) {
    const platform::Value& value = row.get(field);
    return value.isLogical() && value.logical();
}

}  // namespace

// --- the source-key add/edit screen -------------------------------------------------------

SourceKeyEditView::SourceKeyEditView(SourceKeyEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSourceKeysCaption));
    auto* layout = new QVBoxLayout(this);
    // The menu's closing action runs the same cancel() as the Cancel button, so both ways out
    // follow one path in the model.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.cancel(); }); },
        [this](const char* module) { m_model.help(module); });
    layout->addWidget(platform::headingLabel(this, qtText(kSourceKeysTitle)));

    auto* grid = new QGridLayout;
    buildBoxes(*grid);
    layout->addLayout(grid);

    m_promo = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of going into the message as a character. The box
    // is fixed at four lines of its font plus 12 pixels, and longer messages scroll.
    m_promo->setObjectName("edtPromomsg");
    m_promo->setTabChangesFocus(true);
    m_promo->setFixedHeight(m_promo->fontMetrics().lineSpacing() * 4 + 12);
    auto* promoLabel = new QLabel(QStringLiteral("Promotion Message:"), this);
    promoLabel->setObjectName("lblPromomsg");
    promoLabel->setBuddy(m_promo);
    layout->addWidget(promoLabel);
    layout->addWidget(m_promo);

    auto* flags = new QGridLayout;
    m_wholesale = checkBox(this, "chkWholesale", "Wholesale Source Key");
    m_dropship = checkBox(this, "chkDropship", "Drop Ship Source Key");
    m_active = checkBox(this, "chkActive", "Active?");
    m_noCode = checkBox(this, "chkNo_code", "No Code");
    m_noDedupe = checkBox(this, "chkNodedupe", "Exclude customers from de-dupe processing");
    flags->addWidget(m_wholesale, 0, 0);
    flags->addWidget(m_dropship, 0, 1);
    flags->addWidget(m_active, 0, 2);
    flags->addWidget(m_noCode, 1, 0);
    flags->addWidget(m_noDedupe, 1, 1, 1, 2);
    layout->addLayout(flags);

    m_commission =
        platform::button(this, "cmdCommission", QStringLiteral("Commission Information"));
    // This is decided once, while the screen is built; refresh() doesn't look at it again. The
    // same goes for the Save and Continue button below.
    m_commission->setVisible(m_model.commissionShown());
    m_shipRates = platform::button(this, "cmdShipRates",
                                   QStringLiteral("Add/Edit Shipping Rates by catalog"));
    auto* side = new QHBoxLayout;
    side->addWidget(m_commission);
    side->addWidget(m_shipRates);
    side->addStretch();
    layout->addLayout(side);

    m_saveContinue =
        platform::button(this, "cmdSaveContinue", QStringLiteral("&Save and Continue"));
    m_saveContinue->setVisible(m_model.saveAndContinueShown());
    m_saveExit = platform::button(this, "cmdSaveExit", QStringLiteral("Save and E&xit"));
    m_cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    platform::addButtonRow(*layout, {m_saveContinue, m_saveExit, m_cancel});
    platform::addStatusBar(*layout, this);

    // Connecting comes after all the widgets are made, because it uses their pointers, and after
    // buildBoxes(), which settles whether the market and category boxes exist. The refresh then
    // fills the boxes before the focus goes to the key, or to the description when the key can't
    // be edited.
    connectBoxes();
    refresh();
    (m_model.keyEditable() ? m_key : m_desc)->setFocus();
}

// Makes the boxes first and then lays them out, since each label needs its box as buddy. The
// market type and category pointers are set only when the model shows those controls, so code that
// uses them has to test for null.
void SourceKeyEditView::buildBoxes(QGridLayout& grid) {
    m_key = textBox(this, "txtAdvert", m_model.width("advert"), true);
    m_key->setReadOnly(!m_model.keyEditable());
    m_prefix = platform::displayBox(this, "txtKeyPrefix");
    m_desc = textBox(this, "txtAddesc", m_model.width("addesc"), false);
    m_mailDate = core::dateBox(this, "txtAdmaildate");
    m_mailQty = textBox(this, "txtAdmailqty", m_model.width("admailqty"), false);
    m_discount = textBox(this, "txtDiscpct", 6, false);
    m_start = core::dateBox(this, "txtStart_date");
    m_start->setToolTip(qtText(kStartDateTip));
    m_startButton = platform::button(this, "cmdStartDate", QStringLiteral("Start Date"),
                                     qtText(kStartDateButtonTip));
    m_stop = core::dateBox(this, "txtStop_date");
    m_stop->setToolTip(qtText(kStopDateTip));
    m_stopButton = platform::button(this, "cmdEndDate", QStringLiteral("End Date"),
                                    qtText(kStopDateButtonTip));
    m_catnum = textBox(this, "txtAd_catnum", m_model.width("ad_catnum"), false);
    m_catTitle = platform::displayBox(this, "txtCattitle");

    // The last widget on each line advances the counter, so an optional line that is left out
    // leaves no gap. The fixed lines take rows 0 to 5; with market type and category shown they
    // take 6 and 7 and the ad type takes 8, and with neither the ad type moves up to 6.
    int row = 0;
    grid.addWidget(label(this, "lblAdvert", "Source Key:", m_key), row, 0);
    grid.addWidget(m_key, row, 1);
    grid.addWidget(m_prefix, row++, 2);
    grid.addWidget(label(this, "lblAddesc", "Description:", m_desc), row, 0);
    grid.addWidget(m_desc, row++, 1, 1, 3);
    grid.addWidget(label(this, "lblAdmaildate", "Mailing Date:", m_mailDate), row, 0);
    grid.addWidget(m_mailDate, row, 1);
    grid.addWidget(label(this, "lblAdmailqty", "Mailing Qty:", m_mailQty), row, 2);
    grid.addWidget(m_mailQty, row++, 3);
    grid.addWidget(label(this, "lblDiscpct", "Discount %:", m_discount), row, 0);
    grid.addWidget(m_discount, row++, 1);
    grid.addWidget(m_startButton, row, 0);
    grid.addWidget(m_start, row, 1);
    grid.addWidget(m_stopButton, row, 2);
    grid.addWidget(m_stop, row++, 3);
    grid.addWidget(label(this, "lblAd_catnum", "Catalog No.", m_catnum), row, 0);
    grid.addWidget(m_catnum, row, 1);
    grid.addWidget(m_catTitle, row++, 2, 1, 2);

    // A missing table leaves its controls out altogether.
    if (m_model.marketTypesShown()) {
        m_market = new QComboBox(this);
        m_market->setObjectName("cboMarketcode");
        // Items are added in the order of marketTypes(), because the screen and the model exchange
        // only the position in the list, through setMarketType() and marketTypeIndex(). Sorting or
        // filtering the items here would select the wrong type.
        for (const MarketType& type : m_model.marketTypes()) {
            m_market->addItem(qtText(type.desc), qtText(type.code));
        }
        grid.addWidget(label(this, "lblMarketcode", "Market Type:", m_market), row, 0);
        grid.addWidget(m_market, row++, 1, 1, 3);
    }
    if (m_model.categoriesShown()) {
        m_category = textBox(this, "txtAdcategory", m_model.width("adcategory"), true);
        m_categoryDesc = platform::displayBox(this, "txtAdcatdesc");
        grid.addWidget(label(this, "lblAdcategory", "Category:", m_category), row, 0);
        grid.addWidget(m_category, row, 1);
        grid.addWidget(m_categoryDesc, row++, 2, 1, 2);
    }

    auto* types = new QHBoxLayout;
    // The ad type constants serve as caption, as the value handed to setAdType() and as the value
    // refresh() compares with "ad_type". Rewording one for display would also change what is
    // stored and matched.
    m_house = new QRadioButton(qtText(kHouseAdType), this);
    m_house->setObjectName("optHouse");
    m_external = new QRadioButton(qtText(kExternalAdType), this);
    m_external->setObjectName("optExternal");
    // The group makes the two buttons exclude each other. refresh() also needs it, to lift that
    // rule for a moment.
    m_type = new QButtonGroup(this);
    m_type->addButton(m_house);
    m_type->addButton(m_external);
    types->addWidget(m_house);
    types->addWidget(m_external);
    types->addStretch();
    grid.addWidget(label(this, "lblAd_type", "Type:", m_house), row, 0);
    grid.addLayout(types, row++, 1, 1, 3);
}

// Runs a command and then puts the cursor where the model asks for it. If the command closed the
// model, nothing more is done with the boxes. A request for the key is ignored while the key is
// read-only, and one for the category when that box wasn't built; the focus then stays where it
// is.
void SourceKeyEditView::focusCommand(const std::function<void()>& run) {
    command(run);
    if (m_model.closed()) {
        return;
    }
    if (m_model.focus() == SourceKeyFocus::Key && m_model.keyEditable()) {
        m_key->setFocus();
    } else if (m_model.focus() == SourceKeyFocus::Category && m_category != nullptr) {
        m_category->setFocus();
    }
}

// Ties each control to the model. Most line edits pass on their text while it is typed, and the
// date boxes only when editing ends. The key, catalog number and category have a second handler
// that runs the model's test on leaving the box.
void SourceKeyEditView::connectBoxes() {
    const auto typing = [this](QLineEdit* box, bool (SourceKeyEdit::*set)(std::string_view)) {
        platform::connectTyping(this, box, m_model, set, [this] { refresh(); });
    };
    typing(m_key, &SourceKeyEdit::setKey);
    typing(m_desc, &SourceKeyEdit::setDescription);
    typing(m_mailQty, &SourceKeyEdit::setMailingQty);
    typing(m_discount, &SourceKeyEdit::setDiscount);
    typing(m_catnum, &SourceKeyEdit::setCatalogNo);
    const auto dates = [this](QLineEdit* box, bool (SourceKeyEdit::*set)(std::string_view)) {
        // The date is taken on Enter or when the box loses the focus, so a half-typed date doesn't
        // reach the setter. The setter's result can be dropped because refresh() follows in either
        // case and shows the date the row really holds.
        connect(box, &QLineEdit::editingFinished, this, [this, box, set] {
            (void)(m_model.*set)(stdText(box->text()));
            refresh();
        });
    };
    dates(m_mailDate, &SourceKeyEdit::setMailingDate);
    dates(m_start, &SourceKeyEdit::setStartDate);
    dates(m_stop, &SourceKeyEdit::setStopDate);

    // The leave tests show messages; the guard keeps the focus change they cause from
    // running them a second time.
    const auto leaving = [this](QLineEdit* box, const std::function<void()>& leave) {
        // The callable is captured by value because the parameter refers to a temporary that is
        // gone once this call returns. One flag serves all the boxes connected here, so while the
        // key's test is showing a message, leaving the catalog number doesn't start its test
        // either.
        connect(box, &QLineEdit::editingFinished, this, [this, leave] {
            if (m_leaving) {
                return;
            }
            m_leaving = true;
            focusCommand(leave);
            m_leaving = false;
        });
    };
    leaving(m_key, [this] { (void)m_model.leaveKey(); });
    leaving(m_catnum, [this] { m_model.leaveCatalogNo(); });
    if (m_category != nullptr) {
        typing(m_category, &SourceKeyEdit::setCategory);
        leaving(m_category, [this] { m_model.leaveCategory(); });
    }
    if (m_market != nullptr) {
        // The activated signal comes only from a choice made by the user, not from
        // setCurrentIndex(), so a refresh can't change the market type.
        connect(m_market, &QComboBox::activated, this,
                [this](int index) { (void)m_model.setMarketType(index); });
    }
    connect(m_promo, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setPromotion(stdText(m_promo->toPlainText())); });
    const auto flag = [this](QCheckBox* box, const char* field) {
        // The handler keeps only the pointer to the field name, which works because the names
        // passed below are string literals. Each name has to match the one refresh() reads for the
        // same box.
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { (void)m_model.setFlag(field, on); });
    };
    flag(m_wholesale, "wholesale");
    flag(m_dropship, "dropship");
    flag(m_active, "active");
    flag(m_noCode, "no_code");
    flag(m_noDedupe, "nodedupe");
    // Choosing one radio button also sends toggled(false) from the other, so only the button that
    // goes on writes its type.
    connect(m_house, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            (void)m_model.setAdType(kHouseAdType);
        }
    });
    connect(m_external, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            (void)m_model.setAdType(kExternalAdType);
        }
    });
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickStartDate(); }); });
    connect(m_stopButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickStopDate(); }); });
    connect(m_commission, &QPushButton::clicked, this,
            [this] { command([this] { m_model.commissionInformation(); }); });
    connect(m_shipRates, &QPushButton::clicked, this,
            [this] { command([this] { m_model.shippingRates(); }); });
    // Both saves go through focusCommand(), so that if the screen stays open the cursor can move
    // to the key or category the model points at.
    connect(m_saveContinue, &QPushButton::clicked, this,
            [this] { focusCommand([this] { (void)m_model.saveAndContinue(); }); });
    connect(m_saveExit, &QPushButton::clicked, this,
            [this] { focusCommand([this] { (void)m_model.saveAndExit(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancel(); }); });
}

// Copies the model's state into the boxes and writes nothing back. It has to cope with being
// called while a box is being edited, which is why numbers go through showNumber().
void SourceKeyEditView::refresh() {
    const platform::Record& row = m_model.row();
    showText(*m_key, m_model.text("advert"));
    m_key->setReadOnly(!m_model.keyEditable());
    // A key that can't be edited is also taken out of the Tab order and ignores clicks for focus,
    // beyond being read-only.
    m_key->setFocusPolicy(m_model.keyEditable() ? Qt::StrongFocus : Qt::NoFocus);
    showText(*m_prefix, m_model.keyPrefix());
    showText(*m_desc, m_model.text("addesc"));
    core::showDate(m_mailDate, row.get("admaildate").date());
    showNumber(*m_mailQty, m_model.text("admailqty"));
    showNumber(*m_discount, m_model.text("discpct"));
    core::showDate(m_start, row.get("start_date").date());
    core::showDate(m_stop, row.get("stop_date").date());
    showNumber(*m_catnum, m_model.text("ad_catnum"));
    showText(*m_catTitle, m_model.catalogTitle());
    if (m_market != nullptr) {
        // Blocked so that moving the selection from here isn't announced as a change. An index of
        // -1 leaves the combo box with nothing selected.
        const QSignalBlocker block(m_market);
        m_market->setCurrentIndex(m_model.marketTypeIndex());
    }
    if (m_category != nullptr) {
        showText(*m_category, m_model.text("adcategory"));
        showText(*m_categoryDesc, m_model.categoryDescription());
    }
    showLines(*m_promo, m_model.text("promomsg"));
    showChecked(*m_wholesale, logical(row, "wholesale"));
    showChecked(*m_dropship, logical(row, "dropship"));
    showChecked(*m_active, logical(row, "active"));
    showChecked(*m_noCode, logical(row, "no_code"));
    showChecked(*m_noDedupe, logical(row, "nodedupe"));
    const std::string type = m_model.text("ad_type");
    // A key of neither type shows neither button.
    m_type->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so with the rule still on, a row
    // whose type is blank would keep showing the previous choice.
    showChecked(*m_house, type == kHouseAdType);
    showChecked(*m_external, type == kExternalAdType);
    // Without this the user could switch on both types at once.
    m_type->setExclusive(true);
}

// --- the commission screen ----------------------------------------------------------------

CommissionInformationView::CommissionInformationView(CommissionInformation& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCommissionCaption));
    auto* layout = new QVBoxLayout(this);

    // Makes a text box and records it with its field name in m_texts. The connecting loop below
    // and refresh() both walk that list, so a plain text field added through this helper is
    // displayed and stored without further code. Adding the box to a group's grid later makes the
    // group its parent.
    const auto box = [this](const char* name, const char* field, bool upperCase) {
        QLineEdit* made = textBox(this, name, m_model.width(field), upperCase);
        m_texts.emplace_back(made, field);
        return made;
    };
    auto* address = new QGroupBox(QStringLiteral(" Name / Address: "), this);
    address->setObjectName("grpAddress");
    auto* grid = new QGridLayout(address);
    auto* heading = new QLabel(QStringLiteral("First                       Last"), address);
    heading->setObjectName("lblNameHeading");
    grid->addWidget(heading, 0, 1, 1, 3);
    QLineEdit* first = box("txtA_firstnam", "a_firstnam", false);
    grid->addWidget(label(address, "lblName", "Name:", first), 1, 0);
    grid->addWidget(first, 1, 1);
    grid->addWidget(box("txtA_lastname", "a_lastname", false), 1, 2, 1, 2);
    QLineEdit* company = box("txtA_company", "a_company", false);
    grid->addWidget(label(address, "lblCompany", "Company:", company), 2, 0);
    grid->addWidget(company, 2, 1, 1, 3);
    QLineEdit* addr = box("txtA_addr", "a_addr", false);
    grid->addWidget(label(address, "lblAddress", "Address:", addr), 3, 0);
    grid->addWidget(addr, 3, 1, 1, 3);
    grid->addWidget(box("txtA_addr2", "a_addr2", false), 4, 1, 1, 3);
    QLineEdit* city = box("txtA_city", "a_city", false);
    grid->addWidget(label(address, "lblCity", "City/ST/Zip:", city), 5, 0);
    grid->addWidget(city, 5, 1);
    grid->addWidget(box("txtA_state", "a_state", true), 5, 2);
    grid->addWidget(box("txtA_zipcode", "a_zipcode", false), 5, 3);
    layout->addWidget(address);

    auto* phones = new QGroupBox(QStringLiteral(" Phone Numbers: "), this);
    phones->setObjectName("grpPhones");
    auto* phoneGrid = new QGridLayout(phones);
    m_phone = new QLineEdit(phones);
    m_phone->setObjectName("txtA_phone");
    // The mask adds its own brackets and dash to what text() returns, even for an empty number, so
    // refresh() can't compare the box with the model directly.
    m_phone->setInputMask(qtText(kPhoneMask));
    m_fax = new QLineEdit(phones);
    m_fax->setObjectName("txtA_fax");
    m_fax->setInputMask(qtText(kPhoneMask));
    phoneGrid->addWidget(label(phones, "lblPhone", "Phone:", m_phone), 0, 0);
    phoneGrid->addWidget(m_phone, 0, 1);
    phoneGrid->addWidget(label(phones, "lblFax", "Fax:", m_fax), 1, 0);
    phoneGrid->addWidget(m_fax, 1, 1);
    layout->addWidget(phones);

    auto* notes = new QGroupBox(QStringLiteral(" Notes: "), this);
    notes->setObjectName("grpNotes");
    auto* notesLayout = new QVBoxLayout(notes);
    m_comments = new QPlainTextEdit(notes);
    m_comments->setObjectName("edtComments");
    m_comments->setTabChangesFocus(true);
    notesLayout->addWidget(m_comments);
    layout->addWidget(notes);

    auto* rateRow = new QHBoxLayout;
    m_rate = textBox(this, "txtComm_rate", 6, false);
    rateRow->addWidget(label(this, "lblComm_rate", "Commission Rate:", m_rate));
    rateRow->addWidget(m_rate);
    m_pro = checkBox(this, "chkPro", "Professional Source");
    rateRow->addWidget(m_pro);
    rateRow->addStretch();
    layout->addLayout(rateRow);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kCommissionSaveStatus);
    platform::addButtonRow(*layout, {save});
    platform::addStatusBar(*layout, this);

    // The field name is copied into each handler, which outlives the loop. When the model refuses
    // a text, refresh() puts the model's value back; textEdited fires only for the user's typing,
    // so that write doesn't call the handler again.
    for (auto& [made, field] : m_texts) {
        connect(made, &QLineEdit::textEdited, this, [this, field = field](const QString& text) {
            if (!m_model.setText(field, stdText(text))) {
                refresh();
            }
        });
    }
    const auto phone = [this](QLineEdit* made, const char* field) {
        connect(made, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (!m_model.setPhone(field, stdText(text))) {
                refresh();
            }
        });
    };
    phone(m_phone, "a_phone");
    phone(m_fax, "a_fax");
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setRate(stdText(text))) {
            refresh();
        }
    });
    // QPlainTextEdit has no signal for typing alone, and textChanged also reports changes made in
    // code. It is showLines() that keeps a refresh from coming back through here.
    connect(m_comments, &QPlainTextEdit::textChanged, this,
            [this] { (void)m_model.setText("comments", stdText(m_comments->toPlainText())); });
    connect(m_pro, &QCheckBox::toggled, this, [this](bool on) { m_model.setPro(on); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    refresh();
    first->setFocus();
}

void CommissionInformationView::refresh() {
    for (auto& [made, field] : m_texts) {
        showText(*made, m_model.text(field));
    }
    // A mask box shows its frame for an empty number; only another number replaces it.
    for (auto [made, field] : {std::pair{m_phone, "a_phone"}, std::pair{m_fax, "a_fax"}}) {
        // The box text is brought to the model's form before comparing, and a text that gives no
        // number counts as empty. An empty frame and an empty field are therefore equal, and the
        // box isn't reset while the user is in it.
        if (maskedPhone(stdText(made->text())).value_or("") != m_model.text(field)) {
            made->setText(qtText(m_model.text(field)));
        }
    }
    showNumber(*m_rate, m_model.text("comm_rate"));
    showLines(*m_comments, m_model.text("comments"));
    showChecked(*m_pro, logical(m_model.row(), "pro"));
}

// --- the ad category screen ---------------------------------------------------------------

AdCategoryEditView::AdCategoryEditView(AdCategoryEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kAdCategoriesCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAdCategoriesTitle)));

    auto* grid = new QGridLayout;
    // Both the code and the description are kept in upper case here, unlike the description on the
    // source-key screen.
    m_code = textBox(this, "txtAdcategory", m_model.codeWidth(), true);
    m_desc = textBox(this, "txtAdcatdesc", m_model.descriptionWidth(), true);
    grid->addWidget(label(this, "lblAdcategory", "Ad Category:", m_code), 0, 0);
    grid->addWidget(m_code, 0, 1, Qt::AlignLeft);
    grid->addWidget(label(this, "lblAdcatdesc", "Description:", m_desc), 1, 0);
    grid->addWidget(m_desc, 1, 1);
    layout->addLayout(grid);

    m_new = platform::button(this, "cmdNew", QStringLiteral("New"));
    m_save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    m_cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kAdCategoryExitStatus);
    platform::addButtonRow(*layout, {m_new, m_save, m_cancel, exit});
    platform::addStatusBar(*layout, this);
    // Sets the Tab order to the order of this list; a control added to the screen needs its place
    // here too.
    platform::chainTabOrder({m_code, m_desc, m_new, m_save, m_cancel, exit});

    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setCode(stdText(text))) {
            refresh();
        }
    });
    connect(m_desc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDescription(stdText(text))) {
            refresh();
        }
    });
    // Leaving either box runs a model step inside command(), apart from the setters that already
    // took the text key by key.
    connect(m_code, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveCode(); }); });
    connect(m_desc, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveDescription(); }); });
    // The focus moves only after the command has run, so the cursor ends in the code box, ready
    // for the new category.
    connect(m_new, &QPushButton::clicked, this, [this] {
        command([this] { m_model.newCategory(); });
        m_code->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancel(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // The refresh has to come before the focus is set, because it enables or disables the code box
    // and a disabled box can't take the focus. With the code locked, the cursor starts in the
    // description.
    refresh();
    (m_model.codeEnabled() ? m_code : m_desc)->setFocus();
}

// Shows both texts and lets the model decide which controls can be used. The Exit button isn't
// touched here, so it stays available whatever the state of the edit.
void AdCategoryEditView::refresh() {
    showText(*m_code, m_model.code());
    showText(*m_desc, m_model.description());
    m_code->setEnabled(m_model.codeEnabled());
    m_new->setEnabled(m_model.newEnabled());
    m_save->setEnabled(m_model.saveEnabled());
    m_cancel->setEnabled(m_model.cancelEnabled());
}

}  // namespace quorvane::marketing

/*
 * Draws the customer form and carries input between its widgets and the CustomerScreen model,
 * which holds the values and judges them. Edits reach the model through setValue, buttons, keys
 * and menu items run through act, and refresh copies the model's state back. Two maps lead from a
 * field name to its box and back, so the event filter knows which field is being left. Shared
 * state keeps these paths apart: m_filling marks text the view itself is setting, m_leaving
 * suspends the leave checks, and m_busy counts running commands.
 */
#include "customers/ui/customer_screen_view.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include "customers/tables.h"
#include "customers/ui/customer_menu.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "shell/look_and_feel.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

/// The style of entry fields drawn without the visual themes.
constexpr const char* kClassicStyle = "Windows";
/// The widest an entry box is drawn, in characters; longer fields scroll.
constexpr int kWidestBox = 40;
/// Qt's form of the phone mask: digits or blanks, then five free characters.
QString phoneInputMask() {
    // In a Qt mask 0 permits a digit without requiring one and x does the same for a non-blank
    // character, so a half-filled number is accepted. The blank after the semicolon is what an
    // empty position shows.
    return QStringLiteral("(000) 000-0000 xxxxx; ");
}

/// The fields typed in upper case.
constexpr std::array<std::string_view, 4> kUpperCaseFields = {"state", "zipcode", "custadvert",
                                                              "country"};

/// An object name of the house style from a prefix and a field name: "txt" and "firstname"
/// give "txtFirstname".
QString controlName(const char* prefix, std::string_view field) {
    QString name = QString::fromLatin1(prefix) + qtText(field);
    const qsizetype first = static_cast<qsizetype>(std::char_traits<char>::length(prefix));
    // Only the first letter after the prefix is raised and underscores stay, so "chk" and
    // "tax_exempt" give "chkTax_exempt". An empty field name leaves the bare prefix.
    if (name.size() > first) {
        name[first] = name[first].toUpper();
    }
    return name;
}

QLabel* caption(QWidget* parent, const char* text, const char* objectName) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

/// A box as wide as `characters` characters of its font (up to kWidestBox).
void setCharacterWidth(QLineEdit& edit, int characters) {
    const QFontMetrics metrics(edit.font());
    // At least two characters are drawn. With a font whose M is 12 pixels wide, a field of 60
    // characters is cut to 40, and the box becomes 40 * 12 * 3 / 4 + 14 = 374 pixels wide. The
    // factor allows for most letters being narrower than an M.
    const int shown = std::clamp(characters, 2, kWidestBox);
    edit.setFixedWidth(metrics.horizontalAdvance(QString(shown, QLatin1Char('M'))) * 3 / 4 + 14);
}

QLineEdit* readOnlyBox(QWidget* parent, const char* objectName, int characters,
                       bool right = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    // Without a focus policy neither Tab nor a click reaches the box, so the cursor stays in the
    // fields that can be edited.
    box->setFocusPolicy(Qt::NoFocus);
    if (right) {
        box->setAlignment(Qt::AlignRight);
    }
    setCharacterWidth(*box, characters);
    return box;
}

/// The declared width of a field of `cust`.
int fieldWidth(std::string_view field) {
    // The layout is built on the first call and kept, since every entry field asks for its width
    // while the form is constructed.
    static const platform::TableLayout layout = custLayout();
    for (const platform::FieldDef& def : layout.fields) {
        if (def.name == field) {
            return def.width;
        }
    }
    // A name the table does not have gets the widest box instead of an error.
    return kWidestBox;
}

bool isPhone(std::string_view field) {
    return std::find(kPhoneFields.begin(), kPhoneFields.end(), field) != kPhoneFields.end();
}

/// A focus change that moves between the form's fields (not a message box taking the window
/// or a menu opening over it).
bool movesBetweenFields(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

/// A key that would put something other than a digit or a blank into a phone's number
/// (Qt would carry it on to the extension instead of refusing it).
bool refusedInPhoneNumber(const QKeyEvent& key, const QLineEdit& edit) {
    // The position just after the last '#' of kPhoneMask, worked out once. A cursor before it is
    // in the number; from it on, the extension begins and other characters are let through.
    static const int numberEnd = static_cast<int>(kPhoneMask.rfind('#')) + 1;
    const QString text = key.text();
    // Keys without printable text, such as the arrows, Backspace or Ctrl+C, are not refused, so
    // editing and moving still work. A letter typed inside the number is refused, and the same
    // letter in the extension is accepted.
    return !text.isEmpty() && text[0].isPrint() && !text[0].isDigit() && text[0] != u' ' &&
           edit.cursorPosition() < numberEnd;
}

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

void showReadOnly(QLineEdit* box, const std::string& text) {
    const QString wanted = qtText(text);
    // setText moves the cursor and drops a selection, so a box whose text has not changed is left
    // alone.
    if (box->text() != wanted) {
        box->setText(wanted);
    }
}

}  // namespace

// Creates the widgets, chains the tab order, connects the buttons and binds the keys, in that
// order, because the later steps look up fields the earlier ones registered. The constructor does
// not fill the form; the values and the menu items come with refresh.
CustomerScreenView::CustomerScreenView(CustomerScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QStringLiteral("Customer"));
    // Qt returns null when the style is not available, and applyLook then falls back to the
    // application's style.
    m_classicStyle = QStyleFactory::create(QString::fromLatin1(kClassicStyle));

    auto* layout = new QVBoxLayout(this);
    m_menu = new QMenuBar(this);
    m_menu->setObjectName("customer_menu");
    layout->setMenuBar(m_menu);

    // --- the number, the type and the do-not-phone warning ---------------------------------
    auto* top = new QHBoxLayout;
    m_custnum = readOnlyBox(this, "txtCustnum", 10, true);
    m_custType = readOnlyBox(this, "txtCurcusttype", 10);
    m_doNotPhone = new QLabel(qtText(kDoNotPhoneText), this);
    m_doNotPhone->setObjectName("lblDoNotPhone");
    QFont warning = m_doNotPhone->font();
    warning.setBold(true);
    m_doNotPhone->setFont(warning);
    m_doNotPhone->setStyleSheet(QStringLiteral("color: #c00000;"));
    top->addWidget(caption(this, "Customer No:", "lblCustnum"));
    top->addWidget(m_custnum);
    top->addSpacing(16);
    top->addWidget(caption(this, "Customer Type:", "lblCurcusttype"));
    top->addWidget(m_custType);
    top->addSpacing(16);
    top->addWidget(m_doNotPhone);
    top->addStretch();
    layout->addLayout(top);

    // --- the entry fields ----------------------------------------------------------------
    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    int row = 0;
    // Puts one caption or button in column 0 and its boxes on one line in column 1. The lambda
    // holds `row` by reference and advances it, so the order of the calls is the order on the
    // screen.
    auto addRow = [&](QWidget* label, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(label, row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets) {
            line->addWidget(widget);
        }
        line->addStretch();
        grid->addLayout(line, row, 1);
        ++row;
    };

    QLineEdit* firstname = entryField("firstname");
    QLineEdit* lastname = entryField("lastname");
    addRow(caption(this, "Name:", "lblName"), {firstname, lastname});
    QLineEdit* company = entryField("company");
    addRow(caption(this, "Company:", "lblCompany"), {company});
    QLineEdit* addr = entryField("addr");
    addRow(caption(this, "Address:", "lblAddr"), {addr});
    QLineEdit* addr2 = entryField("addr2");
    // An empty widget stands in for the caption, as the second address line has none of its own.
    addRow(new QWidget(this), {addr2});

    QPushButton* citySelect = platform::button(
        this, "cmdCitySelect", QStringLiteral("City/St/Zip:"), qtText(kCityButtonTip));
    QLineEdit* city = entryField("city");
    QLineEdit* state = entryField("state");
    QLineEdit* zipcode = entryField("zipcode");
    addRow(citySelect, {city, state, zipcode});

    QLineEdit* country = entryField("country");
    country->setToolTip(qtText(kCountryTip));
    m_countryName = readOnlyBox(this, "txtCountrynm", 20);
    QLineEdit* province = entryField("province");
    addRow(caption(this, "Country:", "lblCountry"),
           {country, m_countryName, caption(this, "Province:", "lblProvince"), province});

    QLineEdit* phone = entryField("phone");
    QLineEdit* fax = entryField("fax");
    addRow(caption(this, "Phone:", "lblPhone"), {phone, caption(this, "Fax:", "lblFax"), fax});
    QLineEdit* evephone = entryField("evephone");
    QLineEdit* cellphone = entryField("cellphone");
    addRow(caption(this, "Evening Phone:", "lblEvephone"),
           {evephone, caption(this, "Cell Phone:", "lblCellphone"), cellphone});

    QLineEdit* email = entryField("email");
    QPushButton* emailButton = platform::button(this, "cmdEmail", QStringLiteral("Email"));
    addRow(caption(this, "Email:", "lblEmail"), {email, emailButton});
    QLineEdit* url = entryField("url");
    addRow(caption(this, "URL:", "lblUrl"), {url});
    QLineEdit* salutation = entryField("salutation");
    QLineEdit* title = entryField("title");
    addRow(caption(this, "Salutation:", "lblSalutation"),
           {salutation, caption(this, "Title:", "lblTitle"), title});

    // The object name is the same constant followFocusRequest compares with, so the model can ask
    // for the focus on this button by name.
    m_sourceKey = platform::button(this, qtText(kSourceKeyButton), QStringLiteral("Source Key:"));
    QLineEdit* custadvert = entryField("custadvert");
    addRow(m_sourceKey, {custadvert});

    QLineEdit* countycode = entryField("countycode");
    m_countyName = readOnlyBox(this, "txtCurcounty", 25);
    QPushButton* county = platform::button(this, "cmdCounty", QStringLiteral("County"));
    addRow(caption(this, "Tax info:", "lblCountycode"), {countycode, m_countyName, county});
    // After thirteen calls of addRow `row` is 13, the first row without widgets. Giving it the
    // stretch collects spare height below the fields instead of between them.
    grid->setRowStretch(row, 1);
    body->addLayout(grid, 1);

    // --- check boxes, totals, notes --------------------------------------------------------
    auto* side = new QVBoxLayout;
    auto* checks = new QGroupBox(this);
    checks->setObjectName("grpFlags");
    auto* checksLayout = new QVBoxLayout(checks);
    // One table gives the order of the check boxes on the form and, further down, in the tab
    // chain. The first entry of each pair is also the field name handed to the model, so it must
    // be a name the model knows.
    const std::array<std::pair<std::string_view, const char*>, 9> flags = {{
        {"active", "Active?"},
        {"donotmail", "Remove from mailing list?"},
        {"donotrent", "Do Not Rent Name?"},
        {"badaddr", "Incorrect Address?"},
        {"ok2email", "OK to EMail?"},
        {"donotphone", "Do Not Phone"},
        {"tax_exempt", "Tax Exempt?"},
        {"business", "Business?"},
        {"noemail_rt", "Do Not Rent Email Addr?"},
    }};
    for (const auto& [field, text] : flags) {
        checksLayout->addWidget(checkBox(field, text));
    }
    side->addWidget(checks);

    auto* totals = new QGroupBox(this);
    totals->setObjectName("grpTotals");
    auto* totalsLayout = new QGridLayout(totals);
    m_gross = readOnlyBox(totals, "txtGross", 12, true);
    m_lastOrdered = readOnlyBox(totals, "txtLastodate", 10);
    m_lastSource = readOnlyBox(totals, "txtLast_ad", 9);
    m_orders = readOnlyBox(totals, "txtOrd_freq", 8, true);
    m_avgOrder = readOnlyBox(totals, "txtAvgtotal", 12, true);
    const std::array<std::tuple<const char*, const char*, QLineEdit*>, 5> panel = {{
        {"Gross Sales:", "lblGross", m_gross},
        {"Last Ordered:", "lblLastodate", m_lastOrdered},
        {"Last Source:", "lblLast_ad", m_lastSource},
        {"# of Orders:", "lblOrd_freq", m_orders},
        {"Avg. Order:", "lblAvgtotal", m_avgOrder},
    }};
    int line = 0;
    for (const auto& [text, name, box] : panel) {
        totalsLayout->addWidget(caption(totals, text, name), line, 0);
        totalsLayout->addWidget(box, line, 1);
        ++line;
    }
    side->addWidget(totals);

    auto* count = new QHBoxLayout;
    m_totalCustomers = readOnlyBox(this, "txtTotalCustomers", 9, true);
    count->addWidget(caption(this, "Total Number of Customers:", "lblTotalCustomers"));
    count->addWidget(m_totalCustomers);
    side->addLayout(count);
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body);

    m_notes = new QListWidget(this);
    m_notes->setObjectName("lstComments");
    m_notes->setMinimumHeight(90);
    QPushButton* addEdit = platform::button(this, "cmdAddEdit", QStringLiteral("Add/Edit"));
    QPushButton* viewAll = platform::button(this, "cmdViewAll", QStringLiteral("View All"));
    auto* notes = new QHBoxLayout;
    notes->addWidget(m_notes, 1);
    auto* noteButtons = new QVBoxLayout;
    noteButtons->addWidget(addEdit);
    noteButtons->addWidget(viewAll);
    noteButtons->addStretch();
    notes->addLayout(noteButtons);
    layout->addLayout(notes);

    // --- the buttons -----------------------------------------------------------------------
    QPushButton* first = platform::iconButton(this, "cmdFirst", QStyle::SP_MediaSkipBackward,
                                              QStringLiteral("First"));
    QPushButton* previous = platform::iconButton(this, "cmdPrevious", QStyle::SP_MediaSeekBackward,
                                                 QStringLiteral("Previous"));
    QPushButton* next =
        platform::iconButton(this, "cmdNext", QStyle::SP_MediaSeekForward, QStringLiteral("Next"));
    QPushButton* last =
        platform::iconButton(this, "cmdLast", QStyle::SP_MediaSkipForward, QStringLiteral("Last"));
    QPushButton* newOrders =
        platform::button(this, "cmdNewOrders", QStringLiteral("New Orders <F4>"));
    m_orderHistory =
        platform::button(this, "cmdOrderHistory", QStringLiteral("Order History <F5>"));
    QPushButton* details = platform::button(this, "cmdDetails", QStringLiteral("Details <F6>"));
    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* del = platform::button(this, "cmdDelete", QStringLiteral("Delete"));
    m_lookAndFeel =
        platform::button(this, "cmdLookAndFeel", QStringLiteral("Set Look and Feel Settings"));
    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {first, previous, next, last}) {
        buttons->addWidget(b);
    }
    buttons->addSpacing(12);
    for (QPushButton* b : {newOrders, m_orderHistory, details, add, del, m_lookAndFeel}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_status = platform::addStatusBar(*layout, this);

    platform::chainTabOrder({firstname,  lastname, company,     addr,       addr2,       citySelect,
                             city,       state,    zipcode,     country,    province,    phone,
                             fax,        evephone, cellphone,   email,      emailButton, url,
                             salutation, title,    m_sourceKey, custadvert, countycode,  county});
    QWidget* previousWidget = county;
    // The boxes are chained in the order of `flags`, which is the order shown, and m_checks is
    // used only to find each one by name.
    for (const auto& [field, text] : flags) {
        (void)text;
        QWidget::setTabOrder(previousWidget, m_checks.at(std::string(field)));
        previousWidget = m_checks.at(std::string(field));
    }
    QWidget::setTabOrder(previousWidget, m_notes);
    platform::chainTabOrder({m_notes, addEdit, viewAll, first, previous, next, last, newOrders,
                             m_orderHistory, details, add, del, m_lookAndFeel, save, cancel});

    // Every button goes through act, so its command is counted in m_busy and a focus request from
    // the model is followed afterwards. The lambda keeps its own copy of the action, which
    // outlives the constructor. Results of the model's calls are dropped, since the view learns
    // the outcome from the model's state.
    auto run = [this](QPushButton* b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this,
                [this, action = std::move(action)] { act(action); });
    };
    run(first, [this] { (void)m_screen.firstRec(); });
    run(previous, [this] { (void)m_screen.prevRec(); });
    run(next, [this] { (void)m_screen.nextRec(); });
    run(last, [this] { (void)m_screen.lastRec(); });
    run(newOrders, [this] { m_screen.newOrder('S'); });
    run(m_orderHistory, [this] { m_screen.orderLkup(); });
    run(details, [this] { m_screen.details(); });
    run(add, [this] { (void)m_screen.addCust(); });
    run(del, [this] { (void)m_screen.delCust(); });
    run(m_lookAndFeel, [this] { m_screen.lookAndFeel(); });
    // The button saves and leaves the screen, whereas Save in the File menu calls save() alone.
    run(save, [this] { (void)m_screen.saveAndExit(); });
    run(cancel, [this] { (void)m_screen.exitScreen(); });
    run(emailButton, [this] { m_screen.email(); });
    run(addEdit, [this] { m_screen.comments(); });
    run(viewAll, [this] { m_screen.viewAll(); });
    run(citySelect, [this] { m_screen.citySelect(); });
    run(county, [this] { m_screen.chooseCounty(); });
    run(m_sourceKey, [this] { m_screen.sourceKeyLookup(); });
    connect(m_notes, &QListWidget::itemActivated, this, [this] {
        if (!m_filling) {
            act([this] { m_screen.comments(); });
        }
    });

    bindKeys();
    firstname->setFocus();
}

CustomerScreenView::~CustomerScreenView() {
    // QWidget::setStyle does not take ownership of a style, so the view that created it deletes
    // it. Deleting a null pointer does nothing.
    delete m_classicStyle;
}

// Creates one box, sets its limits and enters it in both maps, m_fields from name to box and
// m_fieldOf from box to name. A field name may be used once, since emplace would keep the first
// box. The event filter passes on events of a box that is not yet in m_fieldOf.
QLineEdit* CustomerScreenView::entryField(std::string_view field) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(controlName("txt", field));
    // The county code is not sized from the table: it takes up to four digits, and the pattern
    // also accepts an empty text so that the box can be emptied.
    const int width = field == "countycode" ? 4 : fieldWidth(field);
    if (field == "countycode") {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
        edit->setAlignment(Qt::AlignRight);
    } else if (!isPhone(field)) {
        // Phones get no limit here because their input mask fixes the length.
        platform::limitCharacters(*edit, width);
    }
    if (std::find(kUpperCaseFields.begin(), kUpperCaseFields.end(), field) !=
        kUpperCaseFields.end()) {
        platform::keepUpperCase(*edit);
    }
    // A phone is sized by its whole mask, so that the brackets, the dash and the extension fit as
    // well as the digits.
    setCharacterWidth(*edit, isPhone(field) ? static_cast<int>(kPhoneMask.size()) : width);
    edit->installEventFilter(this);
    // The lambda and the maps need a string of their own, as the view passed in need not outlive
    // this call.
    const std::string name(field);
    connect(edit, &QLineEdit::textEdited, this, [this, name] {
        if (!m_filling) {
            (void)pushField(name);
        }
    });
    m_fields.emplace(name, edit);
    m_fieldOf.emplace(edit, name);
    return edit;
}

QCheckBox* CustomerScreenView::checkBox(std::string_view field, const char* text) {
    auto* box = new QCheckBox(QString::fromLatin1(text), this);
    box->setObjectName(controlName("chk", field));
    const std::string name(field);
    // Qt emits clicked for the user's action but not for setChecked, so filling the form does not
    // write the flag back to the model.
    connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
        if (!m_filling) {
            act([this, name, on] { (void)m_screen.setValue(name, platform::Value(on)); });
        }
    });
    m_checks.emplace(name, box);
    return box;
}

// Wraps every action in the member act, so a menu item takes the same path as a button. The local
// lambda hides the member of that name, hence this->act inside it. The letters given to
// setSortOrder are those the menu later uses to tick a sort bar.
void CustomerScreenView::buildMenu() {
    auto act = [this](std::function<void()> action) {
        return [this, action = std::move(action)] { this->act(action); };
    };
    putUpCustomerMenu(*m_menu,
                      CustomerMenuActions{
                          .save = act([this] { (void)m_screen.save(); }),
                          .exit = act([this] { (void)m_screen.exitScreen(); }),
                          .addCust = act([this] { (void)m_screen.addCust(); }),
                          .delCust = act([this] { (void)m_screen.delCust(); }),
                          .firstRec = act([this] { (void)m_screen.firstRec(); }),
                          .prevRec = act([this] { (void)m_screen.prevRec(); }),
                          .nextRec = act([this] { (void)m_screen.nextRec(); }),
                          .lastRec = act([this] { (void)m_screen.lastRec(); }),
                          .sortByCustNo = act([this] { m_screen.setSortOrder('C'); }),
                          .sortByLastName = act([this] { m_screen.setSortOrder('L'); }),
                          .sortByZipCode = act([this] { m_screen.setSortOrder('Z'); }),
                          .sortByLastOrderDate = act([this] { m_screen.setSortOrder('O'); }),
                          .newOrder = act([this] { m_screen.newOrder('S'); }),
                          .orderHist = act([this] { m_screen.orderHist(); }),
                          .newZeroOrder = act([this] { m_screen.newOrder('Z'); }),
                          .newRefundOrder = act([this] { m_screen.newOrder('R'); }),
                          .printCustDtl = act([this] { m_screen.printCustDtl(); }),
                          .printLabel = act([this] { m_screen.printLabel(); }),
                          .helpFile = act([this] { m_screen.help("manual"); }),
                          .osmessod = act([this] { m_screen.help("osmessod"); }),
                          .about = act([this] { m_screen.help("about"); }),
                      });
}

void CustomerScreenView::bindKeys() {
    // Window shortcuts fire only while this form is the active window: a screen opened over
    // it takes them away, and they go with the form.
    const std::array<std::pair<int, std::function<void()>>, 6> keys = {{
        {Qt::Key_F1, [this] { m_screen.help("manual"); }},
        {Qt::Key_F3, [this] { m_screen.showMenuBar(); }},
        {Qt::Key_F4, [this] { m_screen.newOrder('S'); }},
        {Qt::Key_F5, [this] { m_screen.orderLkup(); }},
        {Qt::Key_F6, [this] { m_screen.details(); }},
        {Qt::Key_F12, [this] { m_screen.customInfo(); }},
    }};
    // Each shortcut is named after its key, such as "keyF4", and takes a copy of the action
    // because the array ends with this function.
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setObjectName(QStringLiteral("key") + QKeySequence(key).toString());
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] { act(action); });
    }
    // F8 belongs to the country field alone.
    QLineEdit* country = m_fields.at("country");
    auto* lookup = new QShortcut(QKeySequence(Qt::Key_F8), country);
    lookup->setObjectName("keyF8");
    // With this context the key works only while the country box itself has the focus; in the
    // other fields F8 does nothing here.
    lookup->setContext(Qt::WidgetShortcut);
    connect(lookup, &QShortcut::activated, this, [this, country] {
        act([this] { m_screen.lookupCountry(); });
        // The lookup can end with the form no longer on the screen, and then the focus is left
        // alone. A focus request followed inside act is queued, so it runs after this setFocus and
        // takes precedence over it.
        if (isVisible()) {
            country->setFocus();
        }
    });
}

// Returns the box's content in the form the model stores. For a masked phone text() would drop the
// blank positions and pull the rest together: with no area code it begins "() 555", while
// displayText begins "(   ) 555" and keeps each digit in its place. A mask with nothing typed in
// it counts as empty.
std::string CustomerScreenView::typed(std::string_view field) const {
    const QLineEdit* edit = m_fields.at(std::string(field));
    if (isPhone(field) && !edit->inputMask().isEmpty()) {
        const std::string shown = stdText(edit->displayText());
        return shown == kPhoneEmptyText ? std::string() : shown;
    }
    return stdText(edit->text());
}

// Offers the typed text to the model and returns whether it was taken. On refusal the box goes
// back to the value the model holds, so the two do not drift apart. Both callers check m_filling
// before they call, which is why it can simply be set to false at the end.
bool CustomerScreenView::pushField(std::string_view field) {
    if (m_screen.setValue(field, platform::Value(typed(field)))) {
        return true;
    }
    const QSignalBlocker block(m_fields.at(std::string(field)));
    m_filling = true;
    QLineEdit* edit = m_fields.at(std::string(field));
    const int cursor = edit->cursorPosition();
    edit->setText(qtText(m_screen.text(field)));
    // The cursor stays where the user had it unless the restored text is shorter: from position 6
    // in a text of 4 characters it moves to 4.
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
    m_filling = false;
    return false;
}

// Gives the model the field's final text and asks whether the field may be left. The result is
// true when the focus may go on, which includes the cases where nothing is checked: the view is
// filling, a leave is already running or the screen is closed.
bool CustomerScreenView::leave(std::string_view field, LeaveKey key) {
    if (m_filling || m_leaving || m_screen.closed()) {
        return true;
    }
    // Set before the model is called, because its check can open a window and take the focus away;
    // the focus event from that must not start a second check of the same field.
    m_leaving = true;
    (void)pushField(field);
    bool kept = true;
    ++m_busy;
    // Uses command and not act, since act would follow a focus request at once. Here the answer
    // has to be known first: a refused field keeps the focus, and an accepted one leaves the
    // request to the caller. The count in m_busy is therefore raised by hand.
    command([&] { kept = m_screen.leaveField(field, key); });
    --m_busy;
    m_leaving = false;
    if (m_screen.closed()) {
        return true;
    }
    // The request is taken and dropped so that it cannot later pull the focus away from the field
    // that was refused.
    if (!kept) {
        (void)m_screen.takeFocusRequest();
        moveFocus(m_fields.at(std::string(field)));
        return false;
    }
    return true;
}

// Moves the focus to the widget the model named and returns whether there was one. An empty or
// unknown name finds nothing and gives false, which the Enter key uses to decide whether to go on
// to the next field.
bool CustomerScreenView::followFocusRequest() {
    if (m_screen.closed()) {
        return false;
    }
    const std::string target = m_screen.takeFocusRequest();
    QWidget* widget = nullptr;
    // The source key button is tested by itself because m_fields holds entry boxes only.
    if (target == kSourceKeyButton) {
        widget = m_sourceKey;
    } else if (auto it = m_fields.find(target); it != m_fields.end()) {
        widget = it->second;
    }
    if (widget == nullptr) {
        return false;
    }
    moveFocus(widget);
    return true;
}

// The widget is also the timer's context object, so the queued call is dropped if the widget is
// destroyed before it runs.
void CustomerScreenView::moveFocus(QWidget* widget) {
    // Queued: a focus change from inside another one would be undone by it. The field the
    // focus passes through on its way is not left by the user, so its checks do not run.
    QTimer::singleShot(0, widget, [this, widget] {
        m_leaving = true;
        widget->setFocus(Qt::OtherFocusReason);
        m_leaving = false;
    });
}

// Watches the entry fields for focus changes and keys. Returning true swallows an event; otherwise
// it goes on to the base class and then to the box. Objects that are not in m_fieldOf are passed
// on untouched.
bool CustomerScreenView::eventFilter(QObject* watched, QEvent* event) {
    auto it = m_fieldOf.find(watched);
    if (it == m_fieldOf.end()) {
        return FormView::eventFilter(watched, event);
    }
    const std::string& field = it->second;
    auto* edit = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
            // The mask is put on before the box handles the event, so the first key already falls
            // into a masked position.
            if (isPhone(field)) {
                showPhoneMask(*edit, true);
            }
            if (field == "country") {
                m_status->showMessage(qtText(kCountryStatusText));
            }
            break;
        case QEvent::FocusOut: {
            const auto& focus = static_cast<const QFocusEvent&>(*event);
            if (field == "country") {
                m_status->clearMessage();
            }
            // When another window or a menu takes the focus the user has not left the field, so
            // nothing is checked and a phone keeps its mask.
            if (movesBetweenFields(focus)) {
                // Shift+Tab arrives with a reason of its own, so it counts as Other, just like a
                // mouse click.
                const LeaveKey key =
                    focus.reason() == Qt::TabFocusReason ? LeaveKey::Tab : LeaveKey::Other;
                if (leave(field, key)) {
                    (void)followFocusRequest();
                }
                // This comes after leave because typed reads the number through the mask and
                // showPhoneMask goes by the value the model then holds. If the box has the focus
                // again, its mask stays.
                if (isPhone(field) && !edit->hasFocus()) {
                    showPhoneMask(*edit, false);
                }
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (isEnter(key)) {
                // Enter leaves the field as Tab does; the screen may send the focus elsewhere.
                if (leave(field, LeaveKey::Enter) && !followFocusRequest() && !m_screen.closed() &&
                    edit->hasFocus()) {
                    // The field has just been checked by leave, so the flag keeps the focus change
                    // caused here from checking it a second time. This step is skipped when the
                    // model asked for another field, closed the screen or the focus has already
                    // moved.
                    m_leaving = true;
                    focusNextChild();
                    m_leaving = false;
                }
                // Enter is used up here whether or not the field could be left, so neither the box
                // nor the form acts on it again.
                return true;
            }
            if (isPhone(field) && refusedInPhoneNumber(key, *edit)) {
                return true;
            }
            break;
        }
        default:
            break;
    }
    return FormView::eventFilter(watched, event);
}

void CustomerScreenView::changeEvent(QEvent* event) {
    FormView::changeEvent(event);
    // A screen the model opened in the middle of a command gives the activation back
    // before that command has ended; the model puts its menu bar up again itself then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_screen.closed() &&
        m_busy == 0) {
        // Running through act raises m_busy, so an activation change that happens during
        // activated() does not start it again.
        act([this] { m_screen.activated(); });
    }
}

// A request to close the form is handed to the model's exitScreen. The base class is not called,
// so the view does not close on its own account.
void CustomerScreenView::reject() {
    act([this] { (void)m_screen.exitScreen(); });
}

// The common path for commands from buttons, keys, menu items and check boxes. m_busy is a count
// and not a flag because one command can start while another is still running; it returns to 0
// when the outermost one ends. The focus request is followed after the command, when the model has
// settled what it wants.
void CustomerScreenView::act(const std::function<void()>& action) {
    ++m_busy;
    command(action);
    --m_busy;
    (void)followFocusRequest();
}

// Puts the mask on or takes it off to match the focus and the model's value. An empty phone
// without the focus has no mask, so it looks blank instead of showing brackets and a dash. When
// the mask is already as wanted nothing is touched, and a refresh during typing does not reset the
// box.
void CustomerScreenView::showPhoneMask(QLineEdit& edit, bool focused) {
    const std::string field = m_fieldOf.at(&edit);
    const std::string value = m_screen.text(field);
    const bool masked = focused || !value.empty();
    const QSignalBlocker block(&edit);
    if (masked && edit.inputMask().isEmpty()) {
        // The mask has to be set before the text, as Qt then fits the value into its positions.
        edit.setInputMask(phoneInputMask());
        edit.setText(qtText(value));
        if (value.empty()) {
            // Position 0 is the opening bracket, so the cursor starts at 1, the first digit.
            edit.setCursorPosition(1);
        }
    } else if (!masked && !edit.inputMask().isEmpty()) {
        edit.setInputMask(QString());
        edit.clear();
    }
}

void CustomerScreenView::showField(std::string_view field) {
    QLineEdit* edit = m_fields.at(std::string(field));
    const QString wanted = qtText(m_screen.text(field));
    if (isPhone(field)) {
        showPhoneMask(*edit, edit->hasFocus());
        // No mask means that the value is empty and the box is already blank, so there is nothing
        // left to write.
        if (edit->inputMask().isEmpty()) {
            return;
        }
    }
    // While the user types, the blanks the model has dropped around the text stay on the
    // screen, and the cursor where it is.
    const QString shown = qtText(typed(field));
    // If the user has typed "Ann " and the model holds "Ann", the trimmed text matches and the
    // blank stays, which lets a second word follow. Once the box has lost the focus the same
    // difference is no longer excused and the text becomes "Ann".
    if (shown == wanted || (edit->hasFocus() && shown.trimmed() == wanted)) {
        return;
    }
    edit->setText(wanted);
}

// Gives the entry fields the chosen colours and font and marks the fields the model reports as
// shaded.
void CustomerScreenView::applyLook() {
    const shell::EntryFieldLook& look = m_screen.entryFieldLook();
    auto styleOf = [&](std::string_view field) {
        // A copy, so the shade and the white text of one field do not carry over to the next.
        shell::EntryFieldLook drawn = look;
        if (m_screen.shaded(field)) {
            drawn.backColor = kShortEntryShade;
            drawn.foreColor = shell::colorNumber(255, 255, 255);
        }
        return qtText(shell::entryFieldStyleSheet(drawn, drawn.bold));
    };
    // A null style returns a box to the application's style. That is the choice when themes are on
    // or the classic style could not be created.
    QStyle* style = look.themes || m_classicStyle == nullptr ? nullptr : m_classicStyle;
    for (std::string_view field : kLookFields) {
        QLineEdit* edit = m_fields.at(std::string(field));
        const QString sheet = styleOf(field);
        // Restyling makes Qt prepare the widget anew, and this runs on every refresh, so a box
        // whose sheet is unchanged is skipped.
        if (edit->styleSheet() != sheet) {
            edit->setStyle(style);
            edit->setStyleSheet(sheet);
        }
    }
    // The country name is a read-only box outside m_fields, so it is handled separately. It gets a
    // sheet only while shaded, drawn without bold, and an empty sheet takes the shading off again.
    if (m_screen.shaded("countrynm")) {
        shell::EntryFieldLook drawn = look;
        drawn.backColor = kShortEntryShade;
        drawn.foreColor = shell::colorNumber(255, 255, 255);
        m_countryName->setStyleSheet(qtText(shell::entryFieldStyleSheet(drawn, false)));
    } else {
        m_countryName->setStyleSheet(QString());
    }
}

// Brings the whole form in line with the model. m_filling stays set throughout, so signals raised
// by the filling are not taken for the user's input.
void CustomerScreenView::refresh() {
    m_filling = true;
    // The menu is rebuilt when the model's generation number differs from the one last built, or
    // when the bar is still empty. This comes before showCustomerMenuState because a rebuild
    // replaces the items whose state that call sets.
    if (m_screen.menuGeneration() != m_menuGeneration || m_menu->actions().isEmpty()) {
        m_menuGeneration = m_screen.menuGeneration();
        buildMenu();
    }
    const RecordMenuState& moves = m_screen.recordMenu();
    showCustomerMenuState(*m_menu, CustomerMenuState{moves.first, moves.previous, moves.next,
                                                     moves.last, m_screen.sortOrder()});

    for (const auto& [field, edit] : m_fields) {
        const QSignalBlocker block(edit);
        showField(field);
    }
    for (const auto& [field, box] : m_checks) {
        const QSignalBlocker block(box);
        const platform::Value value = m_screen.value(field);
        // A value that is not logical shows as unchecked, and the type is tested before logical()
        // is called.
        box->setChecked(value.isLogical() && value.logical());
    }
    showReadOnly(m_custnum, m_screen.text("custnum"));
    showReadOnly(m_custType, m_screen.curcusttype());
    showReadOnly(m_totalCustomers, m_screen.totalCustomersText());
    showReadOnly(m_countryName, m_screen.countrynm());
    showReadOnly(m_countyName, m_screen.curcounty());
    showReadOnly(m_gross, m_screen.grossText());
    showReadOnly(m_lastOrdered, m_screen.lastOrderedText());
    showReadOnly(m_lastSource, m_screen.lastSourceText());
    showReadOnly(m_orders, m_screen.ordersText());
    showReadOnly(m_avgOrder, m_screen.avgOrderText());

    m_doNotPhone->setVisible(m_screen.doNotPhoneVisible());
    m_orderHistory->setEnabled(m_screen.orderHistoryEnabled());
    m_lookAndFeel->setVisible(m_screen.lookAndFeelVisible());

    {
        const QSignalBlocker block(m_notes);
        const std::vector<CommentLine>& lines = m_screen.commentLines();
        // The list is compared with the model first and rebuilt only if it differs, since clearing
        // it would lose the selected row and the scroll position. The loop stops at the first line
        // that differs, and a different number of lines skips it altogether.
        bool same = m_notes->count() == static_cast<int>(lines.size());
        for (int i = 0; same && i < m_notes->count(); ++i) {
            same = m_notes->item(i)->text() == qtText(lines[static_cast<size_t>(i)].text);
        }
        if (!same) {
            m_notes->clear();
            for (const CommentLine& comment : lines) {
                m_notes->addItem(qtText(comment.text));
            }
        }
    }
    applyLook();
    m_filling = false;
}

}  // namespace quorvane::customers

/*
 * Implements the vendor entry screen, the vendor search and the vendor filter as Qt forms over
 * their models. Edits are passed to the model as they happen, larger actions run as commands
 * followed by the base class's after-command step, and refresh() copies the model's state back
 * into the widgets. The entry screen and the search guard that copy with m_filling, while the
 * filter mostly listens to signals that only user input raises. Event filters turn focus changes
 * and function keys into model calls. The last functions register the three views and supply the
 * list of installed printers.
 */
#include "purchasing/ui/vendor_views.h"

#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

using platform::qtText;
using platform::stdText;

namespace {

// Turns a key press into the name that the search model expects. Qt numbers F1 to F12
// consecutively, so F10 gives 9 + 1 and becomes "F10". Escape becomes "ESC", and other keys give
// an empty string, which the caller takes as not being a command key.
std::string keyName(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    if (key == Qt::Key_Escape) {
        return "ESC";
    }
    return {};
}

QLabel* label(QWidget* parent, const char* caption, const char* name) {
    auto* made = new QLabel(QString::fromLatin1(caption), parent);
    made->setObjectName(name);
    return made;
}

// For free text: the limit counts characters and is set through the shared helper instead of a
// validator, so any kind of character may be entered.
QLineEdit* box(QWidget* parent, const char* name, int characters) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    platform::limitCharacters(*made, characters);
    return made;
}

// Accepts digits only, from none up to the given count, so an empty box is valid too. With 10
// digits the largest entry is 9999999999, which does not fit in 32 bits; callers therefore convert
// it with toLongLong(). The validator is a child of the box and is deleted with it.
QLineEdit* numberBox(QWidget* parent, const char* name, int digits) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), made));
    made->setAlignment(Qt::AlignRight);
    return made;
}

// Zero stands for "nothing entered" and is shown as an empty box. This matches the way back, since
// toLongLong() gives 0 for an empty text. A typed 0 is therefore blanked at the next refresh.
QString numberShown(int64_t number) {
    return number == 0 ? QString() : QString::number(number);
}

/// One entry box of the vendor screen.
struct FieldBox {
    // `field` is the key used with the model and in m_boxes, `name` is the widget's object name,
    // and `width` is the largest number of characters, or of digits for a number box.
    const char* field;
    const char* name;
    int width;
};

// The constructor creates one box per row and files it under its field key. Layout, tool tips and
// event filter then look boxes up by these keys, so a renamed or removed row must be changed there
// as well: the map's [] yields a null pointer for an unknown key. The widths also bound what can
// be typed.
constexpr FieldBox kVendorBoxes[] = {
    {"company", "txtCompany", 40},
    {"address", "txtAddress", 40},
    {"address2", "txtAddress2", 40},
    {"city", "txtCity", 20},
    {"state", "txtState", 2},
    {"zipcode", "txtZipcode", 10},
    {"phone", "txtPhone", 20},
    {"country", "txtCountry", 3},
    {"c1frstname", "txtC1frstname", 15},
    {"c1lastname", "txtC1lastname", 15},
    {"c1phone", "txtC1phone", 20},
    {"c1fax", "txtC1fax", 20},
    {"c1email", "txtC1email", 50},
    {"c2frstname", "txtC2frstname", 15},
    {"c2lastname", "txtC2lastname", 15},
    {"c2phone", "txtC2phone", 20},
    {"c2fax", "txtC2fax", 20},
    {"c2email", "txtC2email", 50},
    {"terms", "txtTerms", 50},
    {"deliveravg", "txtDeliveravg", 10},
};

}  // namespace

// --- the vendor screen -----------------------------------------------------------------------

VendorScreenView::VendorScreenView(VendorScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("vendor");
    setWindowTitle(qtText(kVendorTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("vendormenu");
    // Menu entries go through run(), so they get the same after-command step as other actions.
    // Cut, copy and paste do not: they act on the widget that has the focus and leave the vendor
    // model out.
    core::putUpMenuBar(
        *bar,
        {core::MenuPad{
             "&File",
             "padFile",
             {core::MenuBar{"&Save", "barSave", [this] { run([this] { m_model.menuSave(); }); }},
              core::MenuBar{"E&xit", "barExit",
                            [this] { run([this] { m_model.exit_form("CANCEL"); }); }}}},
         core::MenuPad{"&Edit",
                       "padEdit",
                       {core::MenuBar{"Cu&t", "barCut", core::focusWidgetCommand("cut")},
                        core::MenuBar{"&Copy", "barCopy", core::focusWidgetCommand("copy")},
                        core::MenuBar{"&Paste", "barPaste", core::focusWidgetCommand("paste")}}},
         core::MenuPad{"&Help",
                       "padHelp",
                       {core::MenuBar{"&Table of Contents", "barManual",
                                      [this] { run([this] { m_model.help("manual"); }); }},
                        core::MenuBar{"&Info / Special Offers", "barOsmessod",
                                      [this] { run([this] { m_model.help("osmessod"); }); }},
                        core::MenuBar{"&About", "barAbout",
                                      [this] { run([this] { m_model.help("about"); }); }}}}});
    layout->setMenuBar(bar);
    layout->addWidget(platform::headingLabel(this, qtText(kVendorHeading), "lblHeading"));

    for (const FieldBox& entry : kVendorBoxes) {
        // The comparison is made against a string_view so that the characters are compared, not
        // the addresses of two literals. Only the delivery average gets the digits-only box.
        QLineEdit* made = entry.field == std::string_view("deliveravg")
                              ? numberBox(this, entry.name, entry.width)
                              : box(this, entry.name, entry.width);
        m_boxes[entry.field] = made;
        // Copied for the handler, which captures it by value and is called long after the loop has
        // ended.
        const std::string field = entry.field;
        connect(made, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            // When the model refuses the text, the refresh puts the model's own value back in the
            // box, so the screen does not show something that is not held. An accepted edit is
            // left alone and the cursor does not move.
            if (!m_filling && !m_model.setText(field, stdText(text))) {
                refresh();
            }
        });
        // The filter sees focus and key events of the box before the box does; eventFilter() below
        // then picks out the few boxes with special behaviour.
        made->installEventFilter(this);
    }
    m_boxes["country"]->setToolTip(qtText(kCountryTip));
    m_boxes["c1frstname"]->setToolTip(qtText(kPrimaryContactTip));
    m_boxes["c2frstname"]->setToolTip(qtText(kSecondaryContactTip));
    m_vendornum = platform::displayBox(this, "txtVendornum");
    m_total = platform::displayBox(this, "txtTotalVendors");
    m_countryName = platform::displayBox(this, "txtCountryName");
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("edtComments");
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike a line edit's textEdited, textChanged also fires when code sets the text. Without
        // the flag, loading another vendor's comments would be reported to the model as typing.
        if (!m_filling) {
            (void)m_model.setText("comments", stdText(m_comments->toPlainText()));
        }
    });
    m_active = new QCheckBox(QStringLiteral("Active Vendor?"), this);
    m_active->setObjectName("chkActivevend");
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) {
        // toggled fires for setChecked() as well, so refresh() would send the stored value back as
        // a user change if the flag were not tested.
        if (!m_filling) {
            m_model.setLogical("activevend", on);
        }
    });
    m_rvk = new QCheckBox(QStringLiteral("Send POs to R.V.K?"), this);
    m_rvk->setObjectName("chkSendtorvk");
    // Visibility is decided once, when the view is built. refresh() still sets the check mark,
    // also on a hidden box, but does not ask again whether the box is to be shown.
    m_rvk->setVisible(m_model.rvkShown());
    connect(m_rvk, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setLogical("sendtorvk", on);
        }
    });

    auto* grid = new QGridLayout;
    // In the calls below `++row` opens a new grid line and plain `row` stays on the current one,
    // so the order of these statements matters. Moving one that contains `++row` shifts what
    // follows it.
    int row = 0;
    grid->addWidget(label(this, "Vendor No:", "lblVendornum"), row, 0);
    grid->addWidget(m_vendornum, row, 1);
    grid->addWidget(label(this, "Total Number of Vendors:", "lblTotal"), row, 2);
    grid->addWidget(m_total, row, 3);
    grid->addWidget(label(this, "Company:", "lblCompany"), ++row, 0);
    grid->addWidget(m_boxes["company"], row, 1, 1, 3);
    grid->addWidget(label(this, "Address:", "lblAddress"), ++row, 0);
    grid->addWidget(m_boxes["address"], row, 1, 1, 3);
    grid->addWidget(m_boxes["address2"], ++row, 1, 1, 3);
    grid->addWidget(label(this, "City/ST/Zip:", "lblCity"), ++row, 0);
    auto* cityRow = new QHBoxLayout;
    cityRow->addWidget(m_boxes["city"], 3);
    cityRow->addWidget(m_boxes["state"], 1);
    cityRow->addWidget(m_boxes["zipcode"], 2);
    grid->addLayout(cityRow, row, 1, 1, 3);
    grid->addWidget(label(this, "Phone:", "lblPhone"), ++row, 0);
    grid->addWidget(m_boxes["phone"], row, 1);
    grid->addWidget(label(this, "Country:", "lblCountry"), row, 2);
    auto* countryRow = new QHBoxLayout;
    countryRow->addWidget(m_boxes["country"], 1);
    countryRow->addWidget(m_countryName, 3);
    grid->addLayout(countryRow, row, 3);
    // Builds one contact block from its key prefix: "c1" picks the boxes "c1frstname",
    // "c1lastname", "c1phone", "c1fax" and "c1email", and names the frame "c1Frame". The boxes
    // exist already; adding them to the frame's layout makes the frame their parent. The prefix in
    // the label names keeps the two blocks apart.
    const auto contact = [&](const char* caption, const char* prefix) {
        auto* frame = new QGroupBox(QString::fromLatin1(caption), this);
        frame->setObjectName(QString::fromLatin1(prefix) + "Frame");
        auto* g = new QGridLayout(frame);
        const std::string p(prefix);
        g->addWidget(m_boxes[p + "frstname"], 0, 0);
        g->addWidget(m_boxes[p + "lastname"], 0, 1);
        g->addWidget(label(frame, "Phone:", (p + "lblPhone").c_str()), 1, 0);
        g->addWidget(m_boxes[p + "phone"], 1, 1);
        g->addWidget(label(frame, "Fax:", (p + "lblFax").c_str()), 2, 0);
        g->addWidget(m_boxes[p + "fax"], 2, 1);
        g->addWidget(label(frame, "Email:", (p + "lblEmail").c_str()), 3, 0);
        g->addWidget(m_boxes[p + "email"], 3, 1);
        return frame;
    };
    grid->addWidget(contact("Primary Contact:", "c1"), ++row, 0, 1, 2);
    grid->addWidget(contact("Secondary Contact:", "c2"), row, 2, 1, 2);
    grid->addWidget(m_comments, ++row, 0, 1, 4);
    grid->addWidget(m_active, ++row, 0);
    grid->addWidget(m_rvk, row, 1);
    grid->addWidget(label(this, "Vendor Terms", "lblTerms"), ++row, 0);
    grid->addWidget(m_boxes["terms"], row, 1, 1, 3);
    grid->addWidget(label(this, "Average Delivery Days", "lblDeliveravg"), ++row, 0);
    grid->addWidget(m_boxes["deliveravg"], row, 1);

    // Builds one row of radio buttons and records them in `buttons` by their option text, which is
    // also the value exchanged with the model. `dropShip` tells the shared handler which of the
    // two settings to change. The button group keeps one choice per frame.
    const auto options = [&](const char* caption, const char* name,
                             std::map<std::string, QRadioButton*>& buttons,
                             std::vector<std::string_view> captions, bool dropShip) {
        auto* frame = new QGroupBox(QString::fromLatin1(caption), this);
        frame->setObjectName(name);
        auto* h = new QHBoxLayout(frame);
        auto* group = new QButtonGroup(frame);
        for (std::string_view option : captions) {
            auto* made = new QRadioButton(qtText(option), frame);
            // The object name is the group's name followed by the option without its blanks: an
            // option "A B" in "optSendpo" would give "optSendpoAB".
            made->setObjectName(QString::fromLatin1(name) + qtText(option).remove(' '));
            group->addButton(made);
            h->addWidget(made);
            buttons[std::string(option)] = made;
            const std::string chosen(option);
            connect(made, &QRadioButton::toggled, this, [this, chosen, dropShip](bool on) {
                // Choosing another option toggles two buttons, the old one off and the new one on.
                // Only the one going on carries the new value, so the other is ignored, as are
                // changes made during a refresh.
                if (m_filling || !on) {
                    return;
                }
                if (dropShip) {
                    m_model.setSendDropShip(chosen);
                } else {
                    m_model.setSendPo(chosen);
                }
                // Another refresh is needed because this handler does not go through run(); it
                // shows whatever the model settled on after the choice.
                refresh();
            });
        }
        return frame;
    };
    grid->addWidget(options("Send P.O. Orders", "optSendpo", m_sendPo,
                            {kSendEmail, kSendFax, kSendPrintOnly}, false),
                    ++row, 0, 1, 2);
    grid->addWidget(options("Send Drop Ship Orders", "optSenddropsh", m_sendDropShip,
                            {kSendEmail, kSendFax, kSendExport}, true),
                    row, 2, 1, 2);
    layout->addLayout(grid);

    // Creates a button, wires it as a command and files it under its object name. refresh() finds
    // the buttons by these names to enable or disable them, so a name changed here has to be
    // changed in its table too. `action` is moved into the connection, which outlives this lambda.
    const auto make = [&](const char* name, const char* caption, const char* tip,
                          std::function<void()> action) {
        QPushButton* made =
            platform::button(this, name, QString::fromLatin1(caption), QString::fromLatin1(tip));
        m_buttons[name] = made;
        connectCommand(made, std::move(action));
        return made;
    };
    // The tip is passed as a plain character pointer and read up to its terminating zero, so the
    // constant behind it has to be zero-terminated.
    QPushButton* exportData = make("cmdExportData", "Export Data", kExportDataTip.data(),
                                   [this] { m_model.exportData(); });
    layout->addWidget(exportData);
    auto* buttons = new QHBoxLayout;
    // A braced list is evaluated from left to right, so the buttons are created, and later placed
    // in the row, in the order written here. Creation order also sets Qt's default tab order.
    for (QPushButton* made :
         {make("cmdExit", "Exit", "", [this] { m_model.exit_form("CANCEL"); }),
          make("cmdTop", "Top", "", [this] { m_model.change_record_position("TOP"); }),
          make("cmdBack", "Back", "", [this] { m_model.change_record_position("BACK"); }),
          make("cmdNext", "Next", "", [this] { m_model.change_record_position("NEXT"); }),
          make("cmdEnd", "End", "", [this] { m_model.change_record_position("END"); }),
          make("cmdSave", "Save", "", [this] { m_model.exit_form("SAVE"); }),
          make("cmdAdd", "Add", "", [this] { m_model.add(); }),
          make("cmdDelete", "Delete", "", [this] { m_model.delete_vendor(); }),
          make("cmdSkusList", "SKUs List", "",
               [this] {
                   // Out of sight while the screen below runs (hiding a modal dialog ends it).
                   setWindowOpacity(0.0);
                   m_model.skusList();
                   // Runs once the model call has returned, which makes the form visible again
                   // with its contents and position unchanged.
                   setWindowOpacity(1.0);
               }),
          make("cmdNewPo", "New PO", "",
               [this] {
                   // Out of sight while the screen below runs (hiding a modal dialog ends it).
                   setWindowOpacity(0.0);
                   m_model.newPo();
                   setWindowOpacity(1.0);
               }),
          make("cmdPoHistory", "PO History", "", [this] {
              // Made transparent instead of hidden for the same reason as in the two actions
              // above: hiding would end this modal dialog.
              setWindowOpacity(0.0);
              m_model.poHistory();
              setWindowOpacity(1.0);
          })}) {
        buttons->addWidget(made);
    }
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);
    refresh();
    m_boxes["company"]->setFocus();
}

// Used for actions that come from menus, focus changes and keys, which are not wired through
// connectCommand(). The action finishes first, so afterCommand() sees the model in its new state.
void VendorScreenView::run(const std::function<void()>& command) {
    command();
    afterCommand();
}

// Watches the entry boxes for entering, leaving and F8. Entering the phone or country box calls
// the model and redraws at once; leaving the zip code or country box runs a full command, because
// more than the box itself may change.
bool VendorScreenView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A text field selects its whole content on entry.
        if (auto* entered = qobject_cast<QLineEdit*>(watched)) {
            // Deferred to the next turn of the event loop, because when the focus comes from a
            // mouse click the press is handled after this event and would clear the selection
            // again. With the box as context object, the call is dropped if the box is deleted
            // first.
            QTimer::singleShot(0, entered, &QLineEdit::selectAll);
        }
        if (watched == m_boxes["phone"]) {
            m_model.enterPhone();
            refresh();
        } else if (watched == m_boxes["country"]) {
            m_model.enterCountry();
            refresh();
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == m_boxes["zipcode"]) {
            run([this] { m_model.leaveZipcode(); });
        } else if (watched == m_boxes["country"] && m_model.f8Armed()) {
            // Reached only while the model reports F8 as armed; otherwise leaving the country box
            // has no effect here. A false result from leaveCountry() sends the focus back, so the
            // user stays on the country until the model lets go.
            run([this] {
                if (!m_model.leaveCountry()) {
                    m_boxes["country"]->setFocus();
                }
            });
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_boxes["country"]) {
        // The event type was tested just above, which is what makes this cast valid.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F8) {
            run([this] { m_model.countryLookup(); });
            // Marks F8 as used up, so that neither the box nor the form's own key handling sees
            // it.
            return true;
        }
    }
    // Other events, including the focus changes acted on above, are passed on. Swallowing those
    // would leave the box without its cursor and normal focus drawing.
    return FormView::eventFilter(watched, event);
}

void VendorScreenView::keyPressEvent(QKeyEvent* event) {
    // Returning without calling the base class keeps a dialog's usual answer to Escape, which is
    // to reject and close, from happening.
    if (event->key() == Qt::Key_Escape) {
        return;  // the screen is left through Exit, Save or its menu
    }
    FormView::keyPressEvent(event);
}

// Copies the whole model state into the widgets. m_filling stays up from the first write to the
// last, since check boxes, radio buttons and the comments field signal changes made by code too.
void VendorScreenView::refresh() {
    m_filling = true;
    for (const auto& [field, shown] : m_boxes) {
        platform::showText(*shown, m_model.text(field));
    }
    m_vendornum->setText(qtText(m_model.vendorNumberText()));
    m_total->setText(qtText(m_model.totalVendorsText()));
    m_countryName->setText(qtText(m_model.countryName()));
    // The text is replaced only when it differs, because setPlainText() resets the cursor and the
    // undo history. While the user types, view and model already agree and the cursor keeps its
    // place.
    if (stdText(m_comments->toPlainText()) != m_model.text("comments")) {
        m_comments->setPlainText(qtText(m_model.text("comments")));
    }
    m_active->setChecked(m_model.logical("activevend"));
    m_rvk->setChecked(m_model.logical("sendtorvk"));
    const std::string sendpo = m_model.text("sendpo");
    for (const auto& [option, radio] : m_sendPo) {
        radio->setAutoExclusive(false);
        radio->setChecked(option == sendpo);
        radio->setAutoExclusive(true);
    }
    const std::string dropShip = m_model.text("senddropsh");
    for (const auto& [option, radio] : m_sendDropShip) {
        radio->setAutoExclusive(false);
        radio->setChecked(option == dropShip);
        radio->setAutoExclusive(true);
    }
    // The model decides which buttons can be used; the table below only pairs its flags with
    // object names.
    const VendorButtons& b = m_model.buttons();
    const std::pair<const char*, bool> enabled[] = {{"cmdTop", b.top},
                                                    {"cmdBack", b.back},
                                                    {"cmdNext", b.next},
                                                    {"cmdEnd", b.end},
                                                    {"cmdAdd", b.add},
                                                    {"cmdDelete", b.del},
                                                    {"cmdPoHistory", b.poHistory},
                                                    {"cmdSkusList", b.skus},
                                                    {"cmdNewPo", b.newPo},
                                                    {"cmdSave", b.save},
                                                    {"cmdExit", b.exit},
                                                    {"cmdExportData", b.exportData}};
    for (const auto& [name, on] : enabled) {
        // The [] lookup gives a null pointer for a name that was never made, so the names in the
        // table must match those passed to `make` in the constructor.
        m_buttons[name]->setEnabled(on);
    }
    m_filling = false;
}

// --- the search ------------------------------------------------------------------------------

VendorSearchView::VendorSearchView(VendorSearch& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("vendor_search");
    setWindowTitle(qtText(kVendorSearchTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    (void)core::putUpGenmenu(
        *this, *layout, [this] { run([this] { m_model.exit_form(); }); },
        [this](const char* module) { run([this, module] { m_model.help(module); }); });

    // Number boxes of 10 digits; their handlers further down convert the text to a 64-bit number.
    m_vendornum = numberBox(this, "txtVendornum", 10);
    m_vendornum->setToolTip(QStringLiteral("DVP vendor number"));
    m_ponumber = numberBox(this, "txtPonumber", 10);
    m_ponumber->setToolTip(QStringLiteral("DVP purchase order number"));
    m_phone = box(this, "txtPhone", 20);
    m_phone->setToolTip(QStringLiteral("Vendor phone number criteria"));
    m_zipcode = box(this, "txtZipcode", 10);
    platform::keepUpperCase(*m_zipcode);
    m_zipcode->setToolTip(QStringLiteral("Vendor zip code criteria"));
    m_lastname = box(this, "txtLastname", 15);
    m_lastname->setToolTip(QStringLiteral("Vendor contact last name criteria"));
    m_company = box(this, "txtCompany", 40);
    m_company->setToolTip(QStringLiteral("Vendor company name criteria"));
    m_sku = box(this, "txtSku", 18);
    platform::keepUpperCase(*m_sku);
    m_sku->setToolTip(QStringLiteral("SKU assigned to Vendor"));

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(label(this, "Vendor #", "lblVendornum"), row, 0);
    grid->addWidget(m_vendornum, row, 1);
    grid->addWidget(label(this, "Purchase Order #", "lblPonumber"), row, 2);
    grid->addWidget(m_ponumber, row, 3);
    grid->addWidget(label(this, "Phone", "lblPhone"), ++row, 0);
    grid->addWidget(m_phone, row, 1);
    grid->addWidget(label(this, "Zipcode", "lblZipcode"), row, 2);
    grid->addWidget(m_zipcode, row, 3);
    grid->addWidget(label(this, "Last Name", "lblLastname"), ++row, 0);
    grid->addWidget(m_lastname, row, 1, 1, 3);
    grid->addWidget(label(this, "Company", "lblCompany"), ++row, 0);
    grid->addWidget(m_company, row, 1, 1, 3);
    grid->addWidget(label(this, "SKU", "lblSku"), ++row, 0);
    grid->addWidget(m_sku, row, 1);
    layout->addLayout(grid);

    m_list = platform::fixedList(this, "lstVendors", 76);
    m_list->setToolTip(QStringLiteral("Double-click to edit vendor information"));
    layout->addWidget(m_list, 1);
    // The model is told which row is current as the user moves through the list. Select, F10 and
    // double-click pass no row number and rely on this.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int current) {
        if (!m_filling) {
            m_model.highlight(current);
        }
    });
    // The clicked item is not needed: the first press of the double-click has already made its row
    // current, and that was reported to the model by the handler above.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { run([this] { m_model.edit_vendor(); }); });

    // Unlike its namesake in the vendor screen, this helper does not keep the buttons, as
    // refresh() here never changes their enabled state.
    const auto make = [&](const char* name, const char* caption, const char* tip,
                          std::function<void()> action) {
        QPushButton* made =
            platform::button(this, name, QString::fromLatin1(caption), QString::fromLatin1(tip));
        connectCommand(made, std::move(action));
        return made;
    };
    // The key names in the captions are text only. The keys themselves arrive in keyPressEvent()
    // and are interpreted by the model's pressKey(), so a change of key has to be made there and
    // in the caption.
    platform::addButtonRow(
        *layout,
        {make("cmdExit", "Exit", "Exit vendor search", [this] { m_model.exit_form(); }),
         make("cmdSelect", "Select <F10>", "Go to vendor selected in list",
              [this] { m_model.edit_vendor(); }),
         make("cmdNew", "New <F12>", "Create a new vendor", [this] { m_model.add_vendor(); }),
         make("cmdFiltered", "Filtered List <F7>", "Display filtered list options",
              [this] { m_model.filter_vendor_list(); }),
         make("cmdSearch", "Search <F8>", "Locate vendors matching search criteria",
              [this] { m_model.vendor_search(); }),
         make("cmdClear", "CLEAR", "Clear search criteria", [this] { m_model.clear_search(true); }),
         make("cmdRestore", "RESTORE <F9>", "Restore previous search criteria",
              [this] { m_model.restore_search(); })});
    platform::addStatusBar(*layout, this);

    // An emptied box gives 0, which numberShown() displays as blank again. Typing only stores the
    // number; what follows from it happens when the box is left.
    connect(m_vendornum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setVendorNumber(text.toLongLong()); });
    connect(m_ponumber, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setPurchaseOrderNumber(text.toLongLong()); });
    connect(m_phone, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setPhone(stdText(text)); });
    // Zip code and SKU listen to textChanged, which also reports text set by code, whereas the
    // neighbouring boxes use textEdited. This is why these two handlers need the m_filling test:
    // refresh() would otherwise feed the model its own values.
    connect(m_zipcode, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling) {
            m_model.setZipcode(stdText(text));
        }
    });
    connect(m_lastname, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setLastName(stdText(text)); });
    connect(m_company, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setCompany(stdText(text)); });
    connect(m_sku, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling) {
            m_model.setSku(stdText(text));
        }
    });
    // Only the boxes that have an action on entering or leaving are watched; the rest just store
    // their text while it is typed.
    for (QLineEdit* field : {m_vendornum, m_ponumber, m_phone, m_sku}) {
        field->installEventFilter(this);
    }
    refresh();
    m_company->setFocus();
}

void VendorSearchView::run(const std::function<void()>& command) {
    command();
    afterCommand();
}

// Entering the phone box lets the model prepare its value, which is then shown at once. Leaving
// the vendor number, order number or SKU box runs the matching model action as a command. Focus
// losses during a refresh are ignored, so that filling the form cannot start one of these actions.
bool VendorSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == m_phone) {
        m_model.enterPhone();
        refresh();
    } else if (event->type() == QEvent::FocusOut && !m_filling) {
        if (watched == m_vendornum) {
            run([this] { m_model.leaveVendorNumber(); });
        } else if (watched == m_ponumber) {
            run([this] { m_model.leavePurchaseOrderNumber(); });
        } else if (watched == m_sku) {
            run([this] { m_model.leaveSku(); });
        }
    }
    // The event is always passed on, so the boxes still do their normal focus handling.
    return FormView::eventFilter(watched, event);
}

void VendorSearchView::keyPressEvent(QKeyEvent* event) {
    const std::string key = keyName(*event);
    if (!key.empty()) {
        bool handled = false;
        // `handled` can be captured by reference because run() calls the action before it returns.
        // The after-command step follows for any named key, even one that the model turns down;
        // such a key then goes on to the base class.
        run([this, &key, &handled] { handled = m_model.pressKey(key); });
        if (handled) {
            return;
        }
    }
    FormView::keyPressEvent(event);
}

// Shows criteria and results together. The flag covers the two textChanged boxes as well as the
// list, whose refill moves the current row and would otherwise change the model's highlight.
void VendorSearchView::refresh() {
    m_filling = true;
    m_vendornum->setText(numberShown(m_model.vendorNumber()));
    m_ponumber->setText(numberShown(m_model.purchaseOrderNumber()));
    platform::showText(*m_phone, m_model.phone());
    platform::showText(*m_zipcode, m_model.zipcode());
    platform::showText(*m_lastname, m_model.lastName());
    platform::showText(*m_company, m_model.company());
    platform::showText(*m_sku, m_model.sku());
    std::vector<std::string> lines;
    for (const VendorListRow& row : m_model.rows()) {
        lines.push_back(row.line);
    }
    platform::fillList(*m_list, lines, m_model.highlighted());
    m_filling = false;
}

// --- the filter ------------------------------------------------------------------------------

VendorFilterView::VendorFilterView(VendorFilter& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("vendor_filter");
    setWindowTitle(qtText(kVendorFilterTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    (void)core::putUpGenmenu(
        *this, *layout, [this] { run([this] { m_model.exit_form(); }); },
        [this](const char* module) { run([this, module] { m_model.help(module); }); });
    auto* frame = new QGroupBox(QStringLiteral("  Items to filter vendors by:  "), this);
    frame->setObjectName("fraFilter");
    auto* boxes = new QVBoxLayout(frame);
    // Places a check box in the frame right away, so the order of the calls below is the order on
    // screen.
    const auto check = [&](const char* caption, const char* name) {
        auto* made = new QCheckBox(QString::fromLatin1(caption), frame);
        made->setObjectName(name);
        boxes->addWidget(made);
        return made;
    };
    m_active = check("Active Vendors Only?", "chkActive");
    m_entered = check("Entered Date Range", "chkEntered");
    m_openPos = check("Vendors with open Purchase Orders only ", "chkOpenPos");
    m_poItems = check("Purchase orders containing item(s)", "chkPoItems");
    layout->addWidget(frame);
    layout->addWidget(label(this, "Items to filter POs by:", "lblItems"));
    m_item = box(this, "txtItem", 18);
    platform::keepUpperCase(*m_item);
    layout->addWidget(m_item);
    m_includeClosed = new QCheckBox(QStringLiteral("Include closed Items?"), this);
    m_includeClosed->setObjectName("chkIncludeClosed");
    layout->addWidget(m_includeClosed);
    // Created empty; refresh() supplies the text, because the heading comes from the model along
    // with the rows. The fixed-width font lets its columns line up by character count.
    m_heading = label(this, "", "lblHeading");
    m_heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_heading);
    m_list = platform::fixedList(this, "lstVendors", 110);
    m_list->setToolTip(QStringLiteral("Double-click to edit vendor information"));
    layout->addWidget(m_list, 1);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    QPushButton* find = platform::iconButton(this, "cmdFind", QStyle::SP_FileDialogContentsView,
                                             std::string_view("Find"));
    QPushButton* print = platform::iconButton(this, "cmdPrint", QStyle::SP_DialogSaveButton,
                                              std::string_view("Print"));
    connectCommand(exit, [this] { m_model.exit_form(); });
    connectCommand(find, [this] { m_model.set_vendor_filter(); });
    connectCommand(print, [this] { m_model.print(); });
    platform::addButtonRow(*layout, {exit, find, print});
    platform::addStatusBar(*layout, this);

    // The check boxes use clicked, which Qt emits for user action but not for setChecked().
    // refresh() can therefore set them without the filling flag that the other two forms need.
    connect(m_active, &QCheckBox::clicked, this, [this](bool on) { m_model.setActiveOnly(on); });
    connect(m_entered, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { m_model.setEnteredRange(on); }); });
    connect(m_openPos, &QCheckBox::clicked, this, [this](bool on) { m_model.setOpenPosOnly(on); });
    // Unlike the plain setters beside it, this one runs as a command, since turning it on or off
    // can change which widgets are shown. The focus moves to the item box afterwards, and only
    // when the option was switched on.
    connect(m_poItems, &QCheckBox::clicked, this, [this](bool on) {
        run([this, on] { m_model.setPoItems(on); });
        if (on) {
            m_item->setFocus();
        }
    });
    connect(m_includeClosed, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setIncludeClosed(on); });
    connect(m_item, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setItem(stdText(text)); });
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int current) { m_model.highlight(current); });
    // As in the search, the double-click has already made the row current, so edit_vendor() is
    // called without a row.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { run([this] { m_model.edit_vendor(); }); });
    refresh();
}

void VendorFilterView::run(const std::function<void()>& command) {
    command();
    afterCommand();
}

// Sets the check boxes, the item criteria, the heading and the list from the model. The item box
// and the "Include closed Items?" box share one condition, so they appear and disappear together;
// their values are kept while hidden.
void VendorFilterView::refresh() {
    m_active->setChecked(m_model.activeOnly());
    m_entered->setChecked(m_model.enteredRange());
    m_openPos->setChecked(m_model.openPosOnly());
    m_poItems->setChecked(m_model.poItems());
    m_includeClosed->setChecked(m_model.includeClosed());
    m_item->setVisible(m_model.itemBoxShown());
    m_includeClosed->setVisible(m_model.itemBoxShown());
    platform::showText(*m_item, m_model.item());
    m_heading->setText(qtText(m_model.heading()));
    std::vector<std::string> lines;
    for (const VendorListRow& row : m_model.rows()) {
        lines.push_back(row.line);
    }
    // The lines keep the order of the model's rows, so a list position and the model's highlighted
    // index mean the same vendor.
    platform::fillList(*m_list, lines, m_model.highlighted());
}

// --- registration ----------------------------------------------------------------------------

void registerVendorViews(platform::QtScreens& screens) {
    screens.addView<VendorScreen, VendorScreenView>();
    screens.addView<VendorSearch, VendorSearchView>();
    screens.addView<VendorFilter, VendorFilterView>();
}

// Gives the vendor screen's links a function that returns printer names, so the code calling it
// needs no Qt printing classes. The names are looked up afresh on each call, so a printer added
// while the program runs will be found. With no printers installed the result is an empty vector.
// The function captures nothing and so does not depend on the session's lifetime.
void installPrinterList(core::Session& session) {
    session.part<VendorScreenLinks>().installedPrinters = [] {
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames()) {
            names.push_back(stdText(name));
        }
        return names;
    };
}

}  // namespace quorvane::purchasing

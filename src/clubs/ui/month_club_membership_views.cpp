/*
 * Builds the editable club membership screen and its read-only counterpart. On the editable screen
 * every input is known by a control name, and that name ties together the model's field, the
 * widget in the maps, the enabled state and the place of the cursor. Leaving a box passes its text
 * to the model by the kind of field, F4 opens the model's date choice, and refresh copies the
 * model back into the widgets. While refresh runs, m_filling is set so that the signals it causes
 * are not taken for user input. The read-only form only shows values and passes its button presses
 * on.
 */
#include "clubs/ui/month_club_membership_views.h"

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "clubs/club_membership.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The buddy ties the caption to its field, so a shortcut in the caption would move the focus
// there. A null buddy is allowed and leaves a plain label, as for the "From" and "to" texts
// between the date boxes.
QLabel* caption(QWidget* parent, const char* text, QWidget* buddy = nullptr) {
    auto* made = new QLabel(QString::fromLatin1(text), parent);
    made->setBuddy(buddy);
    return made;
}

// Pairs a control name with the model's month field. The boxes in this table hold numbers and go
// through monthField and enterMonthField, not through the text calls.
struct MonthBox {
    const char* control;
    MonthField field;
};
constexpr MonthBox kMonthBoxes[] = {{"startmonth", MonthField::StartMonth},
                                    {"startyear", MonthField::StartYear},
                                    {"endmonth", MonthField::EndMonth},
                                    {"endyear", MonthField::EndYear}};

// The null result doubles as the answer "not a month or year box": "endyear" gives the fourth
// entry, "ocadvert" gives null. The pointer leads into the constant table, so callers may keep it.
const MonthBox* monthBox(const std::string& control) {
    for (const MonthBox& box : kMonthBoxes) {
        if (control == box.control) {
            return &box;
        }
    }
    return nullptr;
}

// Names the boxes that hold a whole date. leaveBox and eventFilter both ask here, so a new date
// box must be added to this test to get date entry and F4.
bool isDateBox(const std::string& control) {
    return control == "oc_su" || control == "ochold_st" || control == "ochold_end";
}

}  // namespace

// --- the membership screen ----------------------------------------------------------------------

QLineEdit* MonthClubMembershipView::box(const char* name, const char* control, int characters,
                                        bool upperCase) {
    auto* made = new QLineEdit(this);
    made->setObjectName(QString::fromLatin1(name));
    platform::limitCharacters(*made, characters);
    if (upperCase) {
        platform::keepUpperCase(*made);
    }
    // The property lets eventFilter get from the watched widget back to its control name without
    // searching the maps.
    made->setProperty("control", QString::fromLatin1(control));
    made->installEventFilter(this);
    // The box goes into both maps: m_boxes for filling and reading its text, m_controls for
    // enabling it and for placing the cursor. Display boxes are made without this method and so
    // are in neither map.
    m_boxes[control] = made;
    m_controls[control] = made;
    // The lambda holds its own std::string copy of the name, which is what leaveBox takes by
    // reference when the signal arrives later.
    connect(made, &QLineEdit::editingFinished, this,
            [this, c = std::string(control)] { leaveBox(c); });
    return made;
}

MonthClubMembershipView::MonthClubMembershipView(MonthClubMembership& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kMembershipCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kMembershipHeading)));

    m_customer = platform::displayBox(this, "txtCustomer");
    m_ocnum = platform::displayBox(this, "txtOcnum");
    m_count = platform::displayBox(this, "txtCount");
    m_status = platform::displayBox(this, "txtStatus");
    m_enteredBy = platform::displayBox(this, "txtOcsales_id");
    m_cancelled = platform::displayBox(this, "txtOccanceldt");
    m_xferFrom = platform::displayBox(this, "txtXfer_from");
    m_shipTo = platform::displayBox(this, "txtShipTo");

    m_club = new QComboBox(this);
    m_club->setObjectName(QStringLiteral("cboClub"));
    // Widgets not made by box must be entered in m_controls by hand. The key has to be the name
    // the model uses in enabled and focus, or the widget is not opened, closed or focused with the
    // others.
    m_controls["club"] = m_club;
    QLineEdit* su = box("txtOc_su", "oc_su", 10);
    QLineEdit* startMonth = box("txtStartMonth", "startmonth", 2);
    QLineEdit* startYear = box("txtStartYear", "startyear", 4);
    QLineEdit* endMonth = box("txtEndMonth", "endmonth", 2);
    QLineEdit* endYear = box("txtEndYear", "endyear", 4);
    QLineEdit* advert = box("txtOcadvert", "ocadvert", 50, true);
    QLineEdit* sales2 = box("txtOcsalesid2", "ocsalesid2", 3, true);
    QLineEdit* sales3 = box("txtOcsalesid3", "ocsalesid3", 3, true);
    QLineEdit* holdStart = box("txtOchold_st", "ochold_st", 10);
    QLineEdit* holdEnd = box("txtOchold_end", "ochold_end", 10);
    QLineEdit* holdReason = box("txtOchold_res", "ochold_res", 50);
    for (QLineEdit* date : {startMonth, startYear, endMonth, endYear, holdStart, holdEnd}) {
        date->setStatusTip(qtText(kDateSelectTip));
    }
    m_gift = new QCheckBox(QStringLiteral("Gift Membership?"), this);
    m_gift->setObjectName(QStringLiteral("chkGiftmember"));
    m_controls["giftmember"] = m_gift;
    m_payment = new QComboBox(this);
    m_payment->setObjectName(QStringLiteral("cboOcmop"));
    // The payment choices are fixed and loaded once. refresh only selects among them by text,
    // unlike the club list, which it may rebuild.
    for (std::string_view text : kPaymentTexts) {
        m_payment->addItem(qtText(text));
    }
    m_controls["payment"] = m_payment;
    m_forcecc = new QCheckBox(QStringLiteral("Force Duplicates?"), this);
    m_forcecc->setObjectName(QStringLiteral("chkForcecc"));
    m_controls["forcecc"] = m_forcecc;
    m_onhold = new QCheckBox(QStringLiteral("Put on hold?"), this);
    m_onhold->setObjectName(QStringLiteral("chkOnhold"));
    m_controls["onhold"] = m_onhold;
    QPushButton* advertButton =
        platform::button(this, QStringLiteral("cmdAdvert"), QStringLiteral("Source Key:"));
    m_controls["advert"] = advertButton;
    // This local is the button that starts the ship-to command; the member m_shipTo is the display
    // box beside it that shows the resulting text.
    QPushButton* shipTo =
        platform::button(this, QStringLiteral("cmdShipTo"), QStringLiteral("Ship To:"));
    m_controls["shipto"] = shipTo;

    auto* fields = new QGridLayout;
    int row = 0;
    // Places a caption and its widget as a pair. Pair 0 takes grid columns 0 and 1, and pair 1
    // takes 2 and 3. row is captured by reference, so each ++row below moves the following calls
    // down.
    const auto put = [&](int column, const char* text, QWidget* widget) {
        fields->addWidget(caption(this, text, widget), row, column * 2);
        fields->addWidget(widget, row, column * 2 + 1);
    };
    put(0, "Customer: ", m_customer);
    put(1, "Club Membership No.:", m_ocnum);
    ++row;
    put(0, "Number of club memberships:", m_count);
    put(1, "Status:", m_status);
    ++row;
    put(0, "Entered By:", m_enteredBy);
    put(1, "Cancel/Xfer Date:", m_cancelled);
    ++row;
    put(0, "Transferred From:", m_xferFrom);
    put(1, " Club: ", m_club);
    ++row;
    put(0, "Signup  Date:", su);
    ++row;
    fields->addWidget(caption(this, " Membership Dates: "), row, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(caption(this, "From"));
    dates->addWidget(startMonth);
    dates->addWidget(startYear);
    dates->addWidget(caption(this, "Month/Year"));
    dates->addWidget(caption(this, "to"));
    dates->addWidget(endMonth);
    dates->addWidget(endYear);
    dates->addWidget(caption(this, "Month/Year"));
    // The month and year boxes share one nested row that spans columns 1 to 3, so they do not
    // force extra columns on the grid.
    fields->addLayout(dates, row, 1, 1, 3);
    ++row;
    fields->addWidget(advertButton, row, 0);
    fields->addWidget(advert, row, 1);
    put(1, "Other Sales IDs:", sales2);
    // Column 4 lies outside the two caption pairs, directly to the right of the second sales ID in
    // column 3.
    fields->addWidget(sales3, row, 4);
    ++row;
    fields->addWidget(m_gift, row, 1);
    fields->addWidget(m_forcecc, row, 3);
    ++row;
    fields->addWidget(caption(this, " Payment: "), row, 0);
    put(1, "Method of Payment:", m_payment);
    ++row;
    fields->addWidget(caption(this, " Hold Membership: "), row, 0);
    fields->addWidget(m_onhold, row, 1);
    ++row;
    put(0, "From", holdStart);
    put(1, "to", holdEnd);
    ++row;
    put(0, "Reason", holdReason);
    ++row;
    fields->addWidget(shipTo, row, 0);
    fields->addWidget(m_shipTo, row, 1, 1, 3);
    layout->addLayout(fields);

    // One entry describes a button completely: object name, control key for m_controls, text, tip
    // and action. A button added to the list is thereby also enabled and disabled by refresh.
    struct Shown {
        const char* name;
        const char* control;
        const char* text;
        const char* tip;
        std::function<void()> run;
    };
    const std::vector<Shown> buttons = {
        {"cmdFirst", "first", "First", "Go to first record.", [this] { m_model.first(); }},
        {"cmdPrevious", "previous", "Previous", "Go to previous record.",
         [this] { m_model.previous(); }},
        {"cmdNext", "next", "Next", "Go to next record.", [this] { m_model.next(); }},
        {"cmdLast", "last", "Last", "Go to last record.", [this] { m_model.last(); }},
        {"cmdExit", "exit", "Exit", "Return to customer screen.", [this] { m_model.exit(); }},
        {"cmdNewCall", "newcall", "New Call", "Save changes and return to search screen.",
         [this] { m_model.newCall(); }},
        {"cmdNew", "new", "New", "Enter a new membership for this customer.",
         [this] { m_model.newMembership(); }},
        {"cmdCancel", "cancel", "Cancel", "Cancel this membership.",
         [this] { m_model.cancelMembership(); }},
        {"cmdTransfer", "transfer", "Transfer", "Transfer this membership to a different club.",
         [this] { m_model.transfer(); }},
        {"cmdSave", "save", "Save", "Save changes.", [this] { m_model.save(); }},
        {"cmdUndo", "undo", "Undo", "Undo changes.", [this] { m_model.undo(); }},
    };
    auto* stepRow = new QHBoxLayout;
    auto* commandRow = new QHBoxLayout;
    // The four record-moving buttons are picked out by object name and go into the upper row; the
    // others go into the lower row in the order of the list.
    for (const Shown& shown : buttons) {
        QPushButton* made =
            platform::button(this, QString::fromLatin1(shown.name), QString::fromLatin1(shown.text),
                             QString::fromLatin1(shown.tip));
        m_controls[shown.control] = made;
        connectCommand(made, shown.run);
        (std::string(shown.name) == "cmdFirst" || std::string(shown.name) == "cmdPrevious" ||
                 std::string(shown.name) == "cmdNext" || std::string(shown.name) == "cmdLast"
             ? stepRow
             : commandRow)
            ->addWidget(made);
    }
    layout->addLayout(stepRow);
    layout->addLayout(commandRow);
    platform::addStatusBar(*layout, this);

    connectCommand(advertButton, [this] { m_model.advertLookup(); });
    connectCommand(shipTo, [this] { m_model.shipTo(); });
    // activated is emitted for a choice by the user and not when code changes the index, so this
    // handler needs no m_filling test. The name is copied out first because a refresh may clear
    // and refill the combo box.
    connect(m_club, &QComboBox::activated, this, [this](int index) {
        const std::string name = stdText(m_club->itemText(index));
        command([this, name] { m_model.chooseClub(name); });
        placeCursor();
    });
    connect(m_payment, &QComboBox::activated, this,
            [this](int index) { m_model.setPaymentText(stdText(m_payment->itemText(index))); });
    // toggled, unlike activated, is also emitted when refresh calls setChecked. Without the
    // m_filling test, showing a record would write its own values back to the model as if the user
    // had changed them.
    connect(m_gift, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setGift(on);
        }
    });
    connect(m_forcecc, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setForceDuplicates(on);
        }
    });
    connect(m_onhold, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setOnhold(on); });
        }
    });
    // refresh needs all widgets and both maps in place, so it comes after the layout. The focus is
    // set after it, once the enabled states are known.
    refresh();
    m_club->setFocus();
}

// Hands the text of a finished box to the model. Month and year boxes go to enterMonthField, whole
// dates to enterDate and the rest to setText. For the source key and the two sales IDs a second
// step follows, but only when setText returned true.
void MonthClubMembershipView::leaveBox(const std::string& control) {
    // A box can lose the focus because refresh disables it or because the screen is closing.
    // Neither is user input, so nothing is passed on.
    if (m_filling || m_model.closed()) {
        return;
    }
    // The text is read before the command starts, so a refresh during the command cannot change
    // what is passed on. The name must be a key of m_boxes, since operator[] would insert a null
    // pointer for an unknown one.
    const std::string typed = stdText(m_boxes[control]->text());
    command([&] {
        if (const MonthBox* month = monthBox(control)) {
            (void)m_model.enterMonthField(month->field, typed);
        } else if (isDateBox(control)) {
            (void)m_model.enterDate(control, typed);
        } else if (m_model.setText(control, typed)) {
            if (control == "ocadvert") {
                (void)m_model.leaveAdvert();
            } else if (control == "ocsalesid2" || control == "ocsalesid3") {
                (void)m_model.leaveSalesId(control);
            }
        }
    });
    // Runs after the command, so the model's choice of field takes effect over the place the focus
    // was moving to.
    placeCursor();
}

// Moves the focus to the control the model names. If the model is closed, the name is not in
// m_controls or the widget is disabled, the focus stays where it is.
void MonthClubMembershipView::placeCursor() {
    if (m_model.closed()) {
        return;
    }
    const auto found = m_controls.find(m_model.focus());
    if (found != m_controls.end() && found->second->isEnabled()) {
        found->second->setFocus();
    }
}

// F4 opens the model's date choice for the box that has the key. Month and year boxes pass their
// MonthField, date boxes their control name. In other boxes, such as "ocadvert", F4 falls through
// to FormView.
bool MonthClubMembershipView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            const std::string control = stdText(edit->property("control").toString());
            if (const MonthBox* month = monthBox(control)) {
                command([&] { m_model.chooseMonthDate(month->field); });
                return true;
            }
            if (isDateBox(control)) {
                command([&] { m_model.chooseDate(control); });
                return true;
            }
        }
    }
    return FormView::eventFilter(watched, event);
}

// Copies the whole model state to the widgets. The order matters: the club list is brought up to
// date before the current club is looked up in it, and m_filling is cleared only after the last
// widget is set.
void MonthClubMembershipView::refresh() {
    m_filling = true;
    showText(*m_customer, m_model.customerText());
    showText(*m_ocnum, m_model.ocnumText());
    showText(*m_count, std::to_string(m_model.count()));
    showText(*m_status, m_model.statusText());
    showText(*m_enteredBy, m_model.text("ocsales_id"));
    showText(*m_cancelled, m_model.text("occanceldt"));
    showText(*m_xferFrom, m_model.text("xfer_from"));
    showText(*m_shipTo, m_model.shipToText());
    // Month and year values are shown as plain numbers without padding, so March is "3" and a zero
    // is "0". The other boxes take their text from the model under their control name.
    for (auto& [control, edit] : m_boxes) {
        if (const MonthBox* month = monthBox(control)) {
            const int64_t value = m_model.monthField(month->field);
            showText(*edit, std::to_string(value));
        } else {
            showText(*edit, m_model.text(control));
        }
    }
    // The list starts with a blank entry, so an empty club name can be shown as a selection.
    std::vector<std::string> clubs = {std::string()};
    for (const std::string& name : m_model.clubChoices()) {
        clubs.push_back(name);
    }
    // A current club that is not among the choices is added at the end, or findText would return
    // -1 and the box would show nothing. With choices A and B and current club C, the list becomes
    // blank, A, B, C.
    if (std::find(clubs.begin(), clubs.end(), m_model.clubName()) == clubs.end()) {
        clubs.push_back(m_model.clubName());
    }
    // The combo box is rebuilt only if the count or some entry differs. The loop stops at the
    // first difference, and it is skipped when the counts differ, which also keeps the index
    // within clubs.
    bool same = m_club->count() == static_cast<int>(clubs.size());
    for (int i = 0; same && i < m_club->count(); ++i) {
        same = stdText(m_club->itemText(i)) == clubs[static_cast<size_t>(i)];
    }
    if (!same) {
        m_club->clear();
        for (const std::string& name : clubs) {
            m_club->addItem(qtText(name));
        }
    }
    m_club->setCurrentIndex(m_club->findText(qtText(m_model.clubName())));
    m_payment->setCurrentIndex(m_payment->findText(qtText(m_model.paymentText())));
    m_gift->setChecked(platform::logicalOf(m_model.copy().get("giftmember")));
    m_forcecc->setChecked(platform::logicalOf(m_model.copy().get("forcecc")));
    m_onhold->setChecked(platform::logicalOf(m_model.copy().get("onhold")));
    // Disabling the widget that has the focus pushes the focus on, and that can finish an edit in
    // a box. m_filling is still set here, so leaveBox ignores it.
    for (auto& [control, widget] : m_controls) {
        widget->setEnabled(m_model.enabled(control));
    }
    m_filling = false;
}

// --- the membership view -------------------------------------------------------------------------

MonthClubMembershipViewerView::MonthClubMembershipViewerView(MonthClubMembershipViewer& model,
                                                             QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kMembershipCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kMembershipViewHeading)));
    // Creates a display box and files it under the key that refresh uses later. It returns the box
    // so that the call can stand inside the layout call.
    const auto shown = [&](const char* key, const char* name) {
        QLineEdit* made = platform::displayBox(this, name);
        m_boxes[key] = made;
        return made;
    };
    auto* fields = new QGridLayout;
    int row = 0;
    const auto put = [&](int column, const char* text, QWidget* widget) {
        fields->addWidget(caption(this, text, widget), row, column * 2);
        fields->addWidget(widget, row, column * 2 + 1);
    };
    put(0, "Club Order No:", shown("ocnum", "txtOcnum"));
    put(1, "Number of club memberships:", shown("count", "txtCount"));
    ++row;
    put(0, "Customer: ", shown("customer", "txtCustomer"));
    put(1, "Sales ID:", shown("ocsales_id", "txtOcsales_id"));
    ++row;
    put(0, "Status:", shown("status", "txtStatus"));
    put(1, " Club: ", shown("club", "txtClub"));
    ++row;
    put(0, "Signup  Date:", shown("oc_su", "txtOc_su"));
    ++row;
    fields->addWidget(caption(this, " Membership Dates: "), row, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(caption(this, "From"));
    dates->addWidget(shown("oc_start", "txtOc_start"));
    dates->addWidget(caption(this, "to"));
    dates->addWidget(shown("oc_end", "txtOc_end"));
    fields->addLayout(dates, row, 1, 1, 3);
    ++row;
    put(0, "Source Key:", shown("ocadvert", "txtOcadvert"));
    ++row;
    fields->addWidget(caption(this, " Hold membership: "), row, 0);
    m_onhold = new QCheckBox(QStringLiteral("Put on hold?"), this);
    m_onhold->setObjectName(QStringLiteral("chkOnhold"));
    // The check box only mirrors the model's hold state; it stays disabled, and no signal is
    // connected to it.
    m_onhold->setEnabled(false);
    fields->addWidget(m_onhold, row, 1);
    ++row;
    put(0, "From", shown("ochold_st", "txtOchold_st"));
    put(1, "to", shown("ochold_end", "txtOchold_end"));
    ++row;
    put(0, "Reason", shown("ochold_res", "txtOchold_res"));
    ++row;
    put(0, "Ship To: ", shown("shipto", "txtShipTo"));
    ++row;
    fields->addWidget(caption(this, " Payment: "), row, 0);
    put(1, "Method of Payment:", shown("payment", "txtPayment"));
    layout->addLayout(fields);

    struct Button {
        const char* name;
        const char* text;
        const char* tip;
        void (MonthClubMembershipViewer::*run)();
    };
    const Button buttons[] = {
        {"cmdFirst", "First", "Go to first record.", &MonthClubMembershipViewer::first},
        {"cmdPrevious", "Previous", "Go to previous record.", &MonthClubMembershipViewer::previous},
        {"cmdNext", "Next", "Go to next record.", &MonthClubMembershipViewer::next},
        {"cmdLast", "Last", "Go to last record.", &MonthClubMembershipViewer::last},
        {"cmdExit", "Exit", "Return to customer screen.", &MonthClubMembershipViewer::exit},
    };
    auto* buttonRow = new QHBoxLayout;
    for (const Button& button : buttons) {
        QPushButton* made =
            platform::button(this, QString::fromLatin1(button.name),
                             QString::fromLatin1(button.text), QString::fromLatin1(button.tip));
        // These buttons are filed by object name, such as "cmdFirst", not by a control name as on
        // the editable screen.
        m_buttons[button.name] = made;
        connectCommand(made, m_model, button.run);
        buttonRow->addWidget(made);
    }
    layout->addLayout(buttonRow);
    platform::addStatusBar(*layout, this);
    refresh();
}

// Sends the dialog's reject, which Escape also triggers, through the model's exit, so the form
// leaves the same way as with the Exit button.
void MonthClubMembershipViewerView::reject() {
    command([this] { m_model.exit(); });
}

// Each key used here must have been created by the constructor, because operator[] on the map
// would add a null pointer for a missing one and the next access would go through it.
void MonthClubMembershipViewerView::refresh() {
    showText(*m_boxes["ocnum"], std::to_string(m_model.ocnum()));
    showText(*m_boxes["count"], std::to_string(m_model.count()));
    showText(*m_boxes["customer"], m_model.customerText());
    showText(*m_boxes["status"], m_model.statusText());
    showText(*m_boxes["club"], m_model.clubName());
    showText(*m_boxes["shipto"], m_model.shipToText());
    showText(*m_boxes["payment"], m_model.paymentText());
    // These fields need no formatting in the view: the key of the box is also the field name given
    // to the model.
    for (const char* field : {"ocsales_id", "oc_su", "oc_start", "oc_end", "ocadvert", "ochold_st",
                              "ochold_end", "ochold_res"}) {
        showText(*m_boxes[field], m_model.text(field));
    }
    m_onhold->setChecked(m_model.holdOpen());
    // The hold dates and the reason are greyed out unless holdOpen is true, in step with the check
    // box above.
    for (const char* field : {"ochold_st", "ochold_end", "ochold_res"}) {
        m_boxes[field]->setEnabled(m_model.holdOpen());
    }
    // One model flag serves two buttons each: firstEnabled covers First and Previous, lastEnabled
    // covers Next and Last. Exit is not touched and so stays available.
    m_buttons["cmdFirst"]->setEnabled(m_model.firstEnabled());
    m_buttons["cmdPrevious"]->setEnabled(m_model.firstEnabled());
    m_buttons["cmdNext"]->setEnabled(m_model.lastEnabled());
    m_buttons["cmdLast"]->setEnabled(m_model.lastEnabled());
}

}  // namespace quorvane::clubs

/*
 * Builds three Qt windows over separate models: a customer search, a recipient form and a list of
 * shipped orders. What the user types or picks goes straight into the model through its setters,
 * while commands such as search, save and exit are passed through the base class's command
 * function. Data comes back in refresh, which copies the model's state into the widgets while
 * m_filling is set, so that handlers checking that flag do not write the same values back. After a
 * command the search and recipient windows also ask the model which widget should have the cursor.
 * Each constructor makes its widgets and connections first and then calls refresh, which relies on
 * the widgets existing.
 */
#include "customers/ui/ship_to_views.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::button;
using platform::fillList;
using platform::fixedList;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Writes only when the text differs, because setPlainText moves the cursor to the start and drops
// the undo history, which would disturb someone typing when a refresh arrives. Signals of the
// field are blocked during the write so that it does not count as an edit.
void setText(QPlainTextEdit& field, const std::string& text) {
    if (field.toPlainText() != qtText(text)) {
        const QSignalBlocker block(&field);
        field.setPlainText(qtText(text));
    }
}

// A count of 0 means no length limit, as the read-only boxes use it. The parent owns the returned
// field.
QLineEdit* lineEdit(QWidget* parent, const char* name, int characters) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    if (characters > 0) {
        platform::limitCharacters(*field, characters);
    }
    return field;
}

// The shortcut works wherever the focus is inside the owner's window, so the function keys do not
// depend on which box or list has the cursor. The owner is both its parent and the context of the
// connection, so the action cannot run after the owner is gone.
void bindKey(QWidget* owner, Qt::Key key, std::function<void()> action) {
    auto* shortcut = new QShortcut(QKeySequence(key), owner);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, owner, std::move(action));
}

// Tells a real departure from a box apart from a passing loss of focus. Switching to another
// window or opening a popup such as a context menu also sends FocusOut, but the user is still in
// the box, so those two reasons do not count. Focus moved by code with OtherFocusReason does
// count.
bool isLeaving(const QEvent& event) {
    if (event.type() != QEvent::FocusOut) {
        return false;
    }
    // The cast is valid because the type check above lets just FocusOut events through.
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Qt reports the main Return key and the keypad Enter as different codes, so both are tested.
bool isEnterKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// --- the search screen ----------------------------------------------------------------------

ShipToSearchView::ShipToSearchView(ShipToSearch& model, QWidget* parent)
    : FormView(model, parent), m_search(model) {
    setWindowTitle(QStringLiteral("Ship-To Search Screen"));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { run([this] { m_search.exit(); }); },
        [this](const char* module) { m_search.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Ship-To Search")));

    auto* boxes = new QGridLayout;
    m_lastname = lineEdit(this, "txtLastname", 15);
    m_firstname = lineEdit(this, "txtFirstname", 15);
    m_zipcode = lineEdit(this, "txtZipcode", 10);
    platform::keepUpperCase(*m_zipcode);
    boxes->addWidget(new QLabel(QStringLiteral("Last Name"), this), 0, 0);
    boxes->addWidget(new QLabel(QStringLiteral("First Name"), this), 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Zipcode"), this), 0, 2);
    boxes->addWidget(m_lastname, 1, 0);
    boxes->addWidget(m_firstname, 1, 1);
    boxes->addWidget(m_zipcode, 1, 2);
    layout->addLayout(boxes);

    QPushButton* clear = button(this, "cmdClear", QStringLiteral("Clear"),
                                QStringLiteral("Clear search parameters."));
    QPushButton* restore = button(this, "cmdRestore", QStringLiteral("Restore<F9>"),
                                  QStringLiteral("Restore search parameters."));
    QPushButton* search = button(this, "cmdSearch", QStringLiteral("Search/Add <F8>"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(clear);
    searchRow->addWidget(restore);
    searchRow->addStretch();
    searchRow->addWidget(search);
    layout->addLayout(searchRow);

    m_lines = fixedList(this, "lstCustomers", 100);
    layout->addWidget(m_lines, 1);

    QPushButton* select = button(this, "cmdSelect", QStringLiteral("Select <F10>"));
    QPushButton* add = button(this, "cmdNew", QStringLiteral("New <F12>"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"),
                               QStringLiteral("Exit SHIP-TO search screen."));
    platform::addButtonRow(*layout, {select, add, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder(
        {m_lastname, m_firstname, m_zipcode, clear, restore, search, m_lines, select, add, exit});

    // textEdited reports the user's typing and not text set by code, so this handler and the next
    // need no m_filling check.
    connect(m_lastname, &QLineEdit::textEdited, this,
            [this](const QString& typed) { m_search.setLastname(stdText(typed)); });
    connect(m_firstname, &QLineEdit::textEdited, this,
            [this](const QString& typed) { m_search.setFirstname(stdText(typed)); });
    // textChanged also fires when code sets the text, which includes the fill in refresh, so the
    // guard is needed here.
    connect(m_zipcode, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (!m_filling) {
            m_search.setZipcode(stdText(typed));
        }
    });
    // Filling the list can move the current row, and the guard keeps that from reaching the model
    // as a choice by the user. Qt passes row -1 when no line is current, and that value goes on to
    // highlight unchanged.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_search.highlight(row);
        }
    });
    // Enter on the list and a double-click both choose the highlighted line.
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The highlight is set first so that select acts on the activated line, whatever line the
        // model had as current before.
        m_search.highlight(m_lines->row(item));
        run([this] { m_search.select(); });
    });
    connect(clear, &QPushButton::clicked, this, [this] { run([this] { m_search.clear(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { run([this] { m_search.restore(); }); });
    connect(search, &QPushButton::clicked, this, [this] { run([this] { m_search.searchAdd(); }); });
    connect(select, &QPushButton::clicked, this, [this] { run([this] { m_search.select(); }); });
    connect(add, &QPushButton::clicked, this, [this] { run([this] { m_search.newRecipient(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { run([this] { m_search.exit(); }); });
    // The four keys take the same path through run as their buttons, so the cursor is placed the
    // same way after either.
    bindKey(this, Qt::Key_F8, [this] { run([this] { m_search.searchAdd(); }); });
    bindKey(this, Qt::Key_F9, [this] { run([this] { m_search.restore(); }); });
    bindKey(this, Qt::Key_F10, [this] { run([this] { m_search.select(); }); });
    bindKey(this, Qt::Key_F12, [this] { run([this] { m_search.newRecipient(); }); });
    refresh();
    // The starting focus is set by hand because no command has run yet. Here any value other than
    // "list" puts the cursor in the last name box, while run leaves the focus alone for values it
    // does not know.
    if (m_search.focus() == "list") {
        m_lines->setFocus(Qt::OtherFocusReason);
    } else {
        m_lastname->setFocus(Qt::OtherFocusReason);
    }
}

// Carries out a command and then puts the cursor where the model wants it. The parameter hides the
// inherited function of the same name, which is why the call is qualified. Buttons, keys and list
// activation should all come through here, since calling the base function directly would skip the
// focus step.
void ShipToSearchView::run(const std::function<void()>& command) {
    FormView::command(command);
    // A command may have ended the screen, and then there is no focus left to move.
    if (m_search.closed()) {
        return;
    }
    if (m_search.focus() == "lastname") {
        m_lastname->setFocus(Qt::OtherFocusReason);
    } else if (m_search.focus() == "list") {
        m_lines->setFocus(Qt::OtherFocusReason);
    }
}

// Treats a dismissal of the dialog as the Exit command. The base reject is not called, so the
// model has its say before the window goes.
void ShipToSearchView::reject() {
    run([this] { m_search.exit(); });
}

void ShipToSearchView::closeEvent(QCloseEvent* event) {
    // The screen is left by its buttons only.
    if (!m_search.closed()) {
        // Ignoring the event keeps the window open. Once the model reports closed, the event goes
        // to the base class and the close proceeds.
        event->ignore();
        return;
    }
    FormView::closeEvent(event);
}

// Fills the boxes and the list from the model. The flag must stay set until fillList is done,
// because both the zipcode text and the current row can emit change signals on the way.
void ShipToSearchView::refresh() {
    m_filling = true;
    showText(*m_lastname, m_search.lastname());
    showText(*m_firstname, m_search.firstname());
    showText(*m_zipcode, m_search.zipcode());
    std::vector<std::string> texts;
    for (const ShipToLine& line : m_search.lines()) {
        texts.push_back(line.descline);
    }
    fillList(*m_lines, texts, m_search.current());
    m_filling = false;
}

// --- the ship-to screen ---------------------------------------------------------------------

ShipToScreenView::ShipToScreenView(ShipToScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QStringLiteral("Ship-To"));
    // This replaces the whole set of window flags, so Qt::Dialog has to be repeated beside the
    // frameless hint for the window to stay a dialog.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_screen.fileExit(); }); },
        [this](const char* module) { m_screen.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Ship-To")));

    // Makes an editable box whose length limit comes from the model. The map key must be the
    // model's own field name, because refresh, eventFilter and followFocus all use it to match box
    // and field. Installing the event filter is what lets the model hear when the box is entered
    // and left.
    auto box = [this](const char* name, const char* field) {
        QLineEdit* made = lineEdit(this, name, m_screen.width(field));
        m_boxes[field] = made;
        made->installEventFilter(this);
        return made;
    };
    auto* grid = new QGridLayout;
    int row = 0;
    m_custnum = lineEdit(this, "txtCustnum", 0);
    m_custnum->setReadOnly(true);
    // Without a focus policy the box is passed over by both Tab and mouse clicks.
    m_custnum->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(QStringLiteral("Ship to Customer #:"), this), row, 0);
    grid->addWidget(m_custnum, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("First"), this), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last"), this), row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), row, 0);
    QLineEdit* firstname = box("txtFirstname", "firstname");
    QLineEdit* lastname = box("txtLastname", "lastname");
    grid->addWidget(firstname, row, 1);
    grid->addWidget(lastname, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Company:"), this), row, 0);
    QLineEdit* company = box("txtCompany", "company");
    grid->addWidget(company, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Address:"), this), row, 0);
    QLineEdit* addr = box("txtAddr", "addr");
    grid->addWidget(addr, row++, 1, 1, 3);
    QLineEdit* addr2 = box("txtAddr2", "addr2");
    grid->addWidget(addr2, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("City/ST/Zip:"), this), row, 0);
    QLineEdit* city = box("txtCity", "city");
    QLineEdit* state = box("txtState", "state");
    QLineEdit* zipcode = box("txtZipcode", "zipcode");
    platform::keepUpperCase(*state);
    platform::keepUpperCase(*zipcode);
    // The width is that of three wide letters plus 12 pixels for the margins, so it follows the
    // font in use.
    state->setMaximumWidth(state->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
    grid->addWidget(city, row, 1);
    grid->addWidget(state, row, 2);
    grid->addWidget(zipcode, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Country:"), this), row, 0);
    QLineEdit* country = box("txtCountry", "country");
    platform::keepUpperCase(*country);
    country->setMaximumWidth(country->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    country->setStatusTip(QStringLiteral("Press <F8> to lookup country."));
    country->setToolTip(QStringLiteral("Press <F8> to lookup country"));
    m_countryName = lineEdit(this, "txtCountrynm", 0);
    m_countryName->setReadOnly(true);
    m_countryName->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(country, row, 1);
    grid->addWidget(m_countryName, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Phone:"), this), row, 0);
    QLineEdit* phone = box("txtPhone", "phone");
    // The input mask "(###) ###-#### XXXXX": its frame is the text an empty box shows.
    phone->setValidator(nullptr);
    // In Qt's mask language # and x mark optional positions, so a partial number is accepted, and
    // # also takes a plus or minus sign. The part after the semicolon makes a space the blank
    // character. The mask is 20 characters long: 14 for the number, one space and 5 for the
    // extension.
    phone->setInputMask(QStringLiteral("(###) ###-#### xxxxx; "));
    grid->addWidget(phone, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fax:"), this), row, 2);
    QLineEdit* fax = box("txtFax", "fax");
    fax->setValidator(nullptr);
    fax->setInputMask(phone->inputMask());
    grid->addWidget(fax, row++, 3);
    layout->addLayout(grid);

    layout->addWidget(new QLabel(QStringLiteral(" Notes: "), this));
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("edtComments");
    // Tab moves on to the next widget instead of inserting a tab character, so the keyboard order
    // is not trapped in the notes.
    m_notes->setTabChangesFocus(true);
    layout->addWidget(m_notes, 1);

    auto* flags = new QGridLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"active", "Active?"},
        {"donotmail", "Do not mail?"},
        {"donotrent", "Do Not Rent Name?"},
        {"badaddr", "Incorrect Address?"},
        {"ok2email", "OK to EMail?"},
        {"donotphone", "Do Not Phone"},
        {"business", "Business?"},
        {"noemail_rt", "Do Not Rent Email?"},
    };
    int index = 0;
    std::vector<QWidget*> flagWidgets;
    for (const auto& [field, caption] : captions) {
        auto* check = new QCheckBox(QString::fromUtf8(caption), this);
        // The object name is "chk" plus the field with its first letter raised, so "donotmail"
        // gives "chkDonotmail".
        check->setObjectName(QStringLiteral("chk") + QString::fromUtf8(field).left(1).toUpper() +
                             QString::fromUtf8(field).mid(1));
        m_flags[field] = check;
        // Boxes are laid out four to a row: index 3 lands in row 0, column 3, and index 4 in row
        // 1, column 0. The eight captions fill two rows.
        flags->addWidget(check, index / 4, index % 4);
        ++index;
        flagWidgets.push_back(check);
        // The name is copied into a string that the handler owns, since structured bindings cannot
        // be captured by a lambda before C++20. The clicked signal comes from the user and not
        // from setChecked, so the handler needs no m_filling check.
        const std::string name = field;
        connect(check, &QCheckBox::clicked, this,
                [this, name](bool on) { m_screen.setFlag(name, on); });
    }
    layout->addLayout(flags);

    layout->addWidget(new QLabel(QStringLiteral(" Gift Message: "), this));
    m_giftmsg = new QPlainTextEdit(this);
    m_giftmsg->setObjectName("edtGiftmsg");
    m_giftmsg->setTabChangesFocus(true);
    m_giftmsg->setMaximumHeight(m_giftmsg->fontMetrics().lineSpacing() * 4);
    layout->addWidget(m_giftmsg);

    QPushButton* remove = button(this, "cmdRemove", QStringLiteral("Remove Ship-to from Order"),
                                 QStringLiteral("Clear Ship To: screen."));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save data and close screen."), "save");
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                             QStringLiteral("Close screen without saving."), "cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);

    // Links the widgets in pairs, each to the one before it. The same pointer runs on through the
    // check boxes, so the last of them becomes the head of the final chain with the gift message
    // and the buttons.
    QWidget* previous = nullptr;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{firstname, lastname, company, addr, addr2, city, state,
                                         zipcode, country, phone, fax, m_notes}) {
        if (previous != nullptr) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }
    for (QWidget* widget : flagWidgets) {
        setTabOrder(previous, widget);
        previous = widget;
    }
    platform::chainTabOrder({previous, m_giftmsg, remove, save, cancel});

    // Runs after all boxes are made, so each entry of m_boxes gets its handler from this one loop.
    // A box added through the helper above is covered without further wiring.
    for (const auto& [field, edit] : m_boxes) {
        const std::string name = field;
        QLineEdit* box = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, name, box](const QString& typed) {
            if (!m_filling) {
                // A masked box holds its frame too, as the field stores it.
                m_screen.setText(name,
                                 stdText(box->inputMask().isEmpty() ? typed : box->displayText()));
            }
        });
    }
    // This signal carries no text, so the handler reads the whole content back. The notes are an
    // ordinary model field named "comments", while the gift message has a setter of its own.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_screen.setText("comments", stdText(m_notes->toPlainText()));
        }
    });
    connect(m_giftmsg, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_screen.setGiftMessage(stdText(m_giftmsg->toPlainText()));
        }
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { m_screen.removeShipTo(); }); });
    connect(save, &QPushButton::clicked, this, [this] {
        // The result is dropped on purpose: followFocus looks at the model's closed state and
        // requested field instead, and does nothing if the screen has closed.
        command([this] { (void)m_screen.save(); });
        followFocus();
    });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_screen.cancel(); }); });
    // The handlers are already connected at this point, and m_filling keeps this first fill from
    // being stored as edits.
    refresh();
    firstname->setFocus(Qt::OtherFocusReason);
}

// Does nothing when the screen is closed, when the model asks for no field, or when the field has
// no entry in m_boxes, as with "comments".
void ShipToScreenView::followFocus() {
    if (m_screen.closed() || m_screen.focus().empty()) {
        return;
    }
    auto it = m_boxes.find(m_screen.focus());
    if (it == m_boxes.end()) {
        return;
    }
    // The guarded pointer becomes null if the box is destroyed before the timer fires.
    QPointer<QLineEdit> target = it->second;
    // A zero timer runs once control is back in the event loop. Setting the focus directly while a
    // FocusOut is being handled would compete with the move already in progress. With this view as
    // context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [target] {
        if (target != nullptr) {
            target->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Reports entering and leaving a box to the model, and handles Enter and the country key. Events
// that arrive while refresh is filling the boxes match no entry and go straight to the base class,
// so a fill cannot start field processing. The notes and the gift message have no filter and never
// come through here.
bool ShipToScreenView::eventFilter(QObject* watched, QEvent* event) {
    for (const auto& [field, edit] : m_boxes) {
        if (watched != edit || m_filling) {
            continue;
        }
        const std::string name = field;
        // Entry is not sorted by reason, so returning from another window calls enterField again,
        // although isLeaving had skipped the departure. The event still goes on to the box, which
        // needs it to show its cursor.
        if (event->type() == QEvent::FocusIn) {
            m_screen.enterField(name);
            refresh();
        } else if (event->type() == QEvent::KeyPress && name == "country" &&
                   static_cast<const QKeyEvent&>(*event).key() == Qt::Key_F8) {
            // F8 opens the look-up just from the country box. Returning true ends the key press
            // here, so the box does not see it.
            command([this] { m_screen.lookupCountry(); });
            followFocus();
            return true;
        } else if (isLeaving(*event) || isEnterKey(*event)) {
            // Both leaving and Enter finish the field in the model, which may then name another
            // box for the cursor.
            command([this, name] { m_screen.leaveField(name); });
            followFocus();
            if (isEnterKey(*event)) {
                // Enter acts like Tab only if the model has asked for no particular box. Otherwise
                // followFocus has already scheduled the move, and a step to the next widget would
                // compete with it. When the focus does move on, the resulting FocusOut comes
                // through this filter too, so leaveField runs a second time for the same box.
                if (m_screen.focus().empty() && !m_screen.closed()) {
                    focusNextChild();
                }
                // Enter is consumed in either case, so it does not travel up to the dialog and
                // press a default button.
                return true;
            }
        }
        // An object matches at most one box, so the search stops here. FocusIn and FocusOut then
        // fall through to the base class and are delivered normally.
        break;
    }
    return FormView::eventFilter(watched, event);
}

// Lets the model act each time this window becomes the active one, which includes coming back from
// another window, and then shows the result. The closed check keeps a finished screen from being
// activated again. The event is passed on in every case.
bool ShipToScreenView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_screen.closed()) {
        m_screen.activate();
        refresh();
    }
    return FormView::event(event);
}

// Dismissing the dialog takes the same path as the Cancel button.
void ShipToScreenView::reject() {
    command([this] { m_screen.cancel(); });
}

// Copies the model into the form, changing masked boxes and the two text areas just where the
// content differs, so the cursor is not disturbed during typing.
void ShipToScreenView::refresh() {
    m_filling = true;
    m_custnum->setText(qtText(m_screen.custnumText()));
    for (const auto& [field, edit] : m_boxes) {
        // A masked box shows its blanks as spaces, so its text is compared with trailing spaces
        // removed. For a stored "(555) 555-0100" the box shows those 14 characters plus 6 spaces;
        // the trimmed texts are equal and the box is left alone. displayText is used because
        // text() leaves out the mask's blanks.
        if (edit->inputMask().isEmpty()) {
            showText(*edit, m_screen.text(field));
        } else if (platform::rtrim(stdText(edit->displayText())) !=
                   platform::rtrim(m_screen.text(field))) {
            const QSignalBlocker block(edit);
            edit->setText(qtText(m_screen.text(field)));
        }
    }
    for (const auto& [field, check] : m_flags) {
        const QSignalBlocker block(check);
        check->setChecked(m_screen.flag(field));
    }
    m_countryName->setText(qtText(m_screen.countryName()));
    setText(*m_notes, m_screen.text("comments"));
    setText(*m_giftmsg, m_screen.giftMessage());
    // A new recipient whose city was empty at the second address line goes on to the ZIP code.
    for (const char* field : {"city", "state"}) {
        // NoFocus takes the box out of the Tab order and also stops mouse clicks from entering it.
        // StrongFocus is the normal policy of a line edit, so the box works as usual again once
        // the model stops skipping. Both names must be keys made in the constructor, since the
        // index operator would add a null entry for an unknown one.
        m_boxes[field]->setFocusPolicy(m_screen.citySkipped() ? Qt::NoFocus : Qt::StrongFocus);
    }
    m_filling = false;
}

// --- the ship-to orders look-up -------------------------------------------------------------

ShipToOrdersLookupView::ShipToOrdersLookupView(ShipToOrdersLookup& model, QWidget* parent)
    : FormView(model, parent), m_lookup(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_lookup.cancel(); }); },
        [this](const char* module) { m_lookup.help(module); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral(" Lookup Ship-To Orders")));
    auto* forRow = new QHBoxLayout;
    forRow->addWidget(new QLabel(QStringLiteral("For:"), this));
    QLineEdit* forBox = lineEdit(this, "txtFor", 0);
    forBox->setReadOnly(true);
    forBox->setFocusPolicy(Qt::NoFocus);
    // This text is read once, at construction; refresh does not update it.
    forBox->setText(qtText(m_lookup.forText()));
    forRow->addWidget(forBox, 1);
    layout->addLayout(forRow);
    auto* headings = new QLabel(qtText(ShipToOrdersLookup::kColumnHeadings), this);
    headings->setObjectName("lblColumns");
    // A fixed-pitch font gives each character the same width, so headings spaced by character
    // count keep their columns.
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(headings);
    // The list takes its character count from the heading text, so a change to that constant
    // carries over to both.
    m_lines =
        fixedList(this, "lstOrders", static_cast<int>(ShipToOrdersLookup::kColumnHeadings.size()));
    layout->addWidget(m_lines, 1);
    QPushButton* cancel =
        button(this, "cmdCancel", QStringLiteral("Cancel"), QStringLiteral("Cancel lookup."));
    QPushButton* select = button(this, "cmdSelect", QStringLiteral("Select"),
                                 QStringLiteral("Select current Customer."));
    platform::addButtonRow(*layout, {cancel, select});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_lines, cancel, select});

    // Without the guard, the row changes made while refresh fills the list would overwrite the
    // model's current line.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_lookup.highlight(row);
        }
    });
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The activated line is made current before select runs, since select takes no row of its
        // own.
        m_lookup.highlight(m_lines->row(item));
        command([this] { m_lookup.select(); });
    });
    connect(select, &QPushButton::clicked, this,
            [this] { command([this] { m_lookup.select(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_lookup.cancel(); }); });
    refresh();
    // Starting in the list lets the arrow keys choose an order at once.
    m_lines->setFocus(Qt::OtherFocusReason);
}

// Dismissing the window counts as Cancel, so the model sees the look-up end without a selection.
void ShipToOrdersLookupView::reject() {
    command([this] { m_lookup.cancel(); });
}

// Rebuilds the lines from the model in the model's order, so a row number in the list is also the
// index that highlight receives.
void ShipToOrdersLookupView::refresh() {
    m_filling = true;
    std::vector<std::string> texts;
    for (const ShipToOrderLine& line : m_lookup.lines()) {
        texts.push_back(line.text);
    }
    fillList(*m_lines, texts, m_lookup.current());
    m_filling = false;
}

}  // namespace quorvane::customers

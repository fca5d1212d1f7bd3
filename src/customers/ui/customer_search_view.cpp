/*
 * Builds the customer and order search dialog and keeps it in step with a CustomerSearch model.
 * Typing goes straight into the model through its setters, while buttons, function keys and
 * leaving certain boxes run model commands through run, which afterwards moves the focus where the
 * model wants it. refresh carries data the other way, from the model into the boxes and the list.
 * m_filling is the flag these paths share: while it is true, a change of text, row or focus comes
 * from the code itself and the handlers that test it ignore it.
 */
#include "customers/ui/customer_search_view.h"

#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

constexpr const char* kAndLine = "--------------------------------- AND -------------------------";
// The Qt form of the phone mask "(###) ###-#### XXXXX": digits or blanks, then any text.
constexpr const char* kQtPhoneMask = "(000) 000-0000 xxxxx; ";

QLineEdit* box(QWidget* parent, const char* name, int characters) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    platform::limitCharacters(*made, characters);
    return made;
}

// A number box of ten digits, blank when zero.
QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    // The lower bound of zero lets the operator empty the box again. Ten digits can exceed a
    // 32-bit integer (9999999999 against 2147483647), which is why the text is later read with
    // toLongLong.
    made->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), made));
    made->setAlignment(Qt::AlignRight);
    return made;
}

QLabel* andLine(QWidget* parent, const char* name) {
    auto* label = new QLabel(QString::fromLatin1(kAndLine), parent);
    label->setObjectName(name);
    return label;
}

// Zero stands for "nothing entered". The round trip holds because toLongLong on an empty text
// gives 0, and 0 is shown as an empty text again.
QString numberText(int64_t number) {
    return number == 0 ? QString() : QString::number(number);
}

// Gives the name under which the model knows a key. An empty string means the key is none of the
// model's, and keyPressEvent then leaves it to the base class.
std::string keyName(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // Qt numbers the function keys in sequence, so the distance from F1 gives the number:
        // Key_F8 - Key_F1 is 7, plus 1 gives "F8".
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    if (key == Qt::Key_Escape) {
        return "ESC";
    }
    return {};
}

}  // namespace

// The order of the steps matters: the widgets come first, then m_controls, then the tab order that
// looks widgets up in it, and the signals last. The boxes are not filled here; that waits for
// refresh.
CustomerSearchView::CustomerSearchView(CustomerSearch& model, QWidget* parent)
    : FormView(model, parent), m_search(model) {
    setObjectName("csearch");
    setWindowTitle(qtText(CustomerSearch::kTitle));
    if (!m_search.titleBarShown()) {
        // setWindowFlags replaces the whole set of flags, so Qt::Dialog has to be named again next
        // to the frameless hint or the window would lose its dialog type.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
    auto* layout = new QVBoxLayout(this);
    (void)core::putUpGenmenu(
        *this, *layout, [this] { run([this] { m_search.exitSearch(); }); },
        [this](const char* module) { run([this, module] { m_search.help(module); }); });

    m_custnum = numberBox(this, "txtCustnum");
    m_ordernum = numberBox(this, "txtOrdernum");
    m_lastname = box(this, "txtLastname", 15);
    m_company = box(this, "txtCompany", 40);
    m_zipcode = box(this, "txtZipcode", 10);
    platform::keepUpperCase(*m_zipcode);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName("txtPhone");
    m_phone->setInputMask(QString::fromLatin1(kQtPhoneMask));
    m_altOrdernum = box(this, "txtAltOrdernum", 50);

    auto* boxes = new QGridLayout;
    int row = 0;
    auto label = [this](const char* caption, const char* name) {
        auto* made = new QLabel(QString::fromLatin1(caption), this);
        made->setObjectName(name);
        return made;
    };
    boxes->addWidget(label("Customer #", "lblCustnum"), row, 0);
    boxes->addWidget(m_custnum, row, 1);
    boxes->addWidget(label("Order #", "lblOrdernum"), row, 2);
    boxes->addWidget(m_ordernum, row, 3);
    // From here ++row opens a new grid row and a plain row stays on the current one. The first AND
    // line lands on row 1 across all four columns, Last Name on row 2, Zipcode and Phone together
    // on row 6 and Alt. Order # on row 7.
    boxes->addWidget(andLine(this, "lblAnd1"), ++row, 0, 1, 4);
    boxes->addWidget(label("Last Name", "lblLastname"), ++row, 0);
    boxes->addWidget(m_lastname, row, 1, 1, 3);
    boxes->addWidget(andLine(this, "lblAnd2"), ++row, 0, 1, 4);
    boxes->addWidget(label("Company", "lblCompany"), ++row, 0);
    boxes->addWidget(m_company, row, 1, 1, 3);
    boxes->addWidget(andLine(this, "lblAnd3"), ++row, 0, 1, 4);
    boxes->addWidget(label("Zipcode", "lblZipcode"), ++row, 0);
    boxes->addWidget(m_zipcode, row, 1);
    boxes->addWidget(label("Phone", "lblPhone"), row, 2);
    boxes->addWidget(m_phone, row, 3);
    boxes->addWidget(label("Alt. Order #", "lblAltOrdernum"), ++row, 0);
    boxes->addWidget(m_altOrdernum, row, 1, 1, 3);

    auto* search = platform::button(this, "cmdSearch", QStringLiteral("Search <F8>"));
    auto* select = platform::button(this, "cmdSelect", QStringLiteral("     Select      <F10>"));
    auto* add = platform::button(this, "cmdNew", QStringLiteral("      New       <F12>"));
    auto* filtered =
        platform::button(this, "cmdFiltered", QStringLiteral("  Filtered List   <F7> "));
    auto* clear = platform::button(this, "cmdClear", QStringLiteral("CLEAR"),
                                   QStringLiteral("Clear search parameters"));
    auto* exit = platform::button(this, "cmdExit", QStringLiteral("Exit to main menu"));
    auto* restore = platform::button(this, "cmdRestore", QStringLiteral("RESTORE <F9>"),
                                     QStringLiteral("Restore search parameters"));
    auto* preferences = platform::button(this, "cmdPreferences", QStringLiteral("PREFERENCES"));
    auto* quote = platform::button(this, "cmdQuickQuote", QStringLiteral("Quick Quote <F6>"));
    // Decided once, when the view is built. The hidden button still gets its entry in m_controls,
    // so looking it up keeps working.
    quote->setVisible(m_search.quickQuoteShown());

    auto* top = new QHBoxLayout;
    top->addLayout(boxes);
    auto* buttons = new QVBoxLayout;
    // The order in this list is the order on the screen from top to bottom. The keyboard order is
    // separate and comes from kSearchTabOrder.
    for (QPushButton* b :
         {search, select, add, filtered, clear, exit, restore, preferences, quote}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    m_list = new QListWidget(this);
    m_list->setObjectName("lstResults");
    // The list line's pieces stand in fixed columns.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    m_list->setFont(fixed);
    // In a fixed-pitch font a W is as wide as any other character, so this leaves room for 122
    // characters of a result line.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(122, QChar('W'))));
    layout->addWidget(m_list, 1);

    // Ties the model's names for the controls to the widgets. A control that the model can put the
    // focus on, or that stands in kSearchTabOrder, needs an entry here, because widgetOf throws
    // when it finds none.
    m_controls = {{SearchControl::CustNum, m_custnum},
                  {SearchControl::OrderNum, m_ordernum},
                  {SearchControl::LastName, m_lastname},
                  {SearchControl::Company, m_company},
                  {SearchControl::Zipcode, m_zipcode},
                  {SearchControl::Phone, m_phone},
                  {SearchControl::AltOrderNum, m_altOrdernum},
                  {SearchControl::Search, search},
                  {SearchControl::Select, select},
                  {SearchControl::New, add},
                  {SearchControl::FilteredList, filtered},
                  {SearchControl::Clear, clear},
                  {SearchControl::Exit, exit},
                  {SearchControl::Restore, restore},
                  {SearchControl::Preferences, preferences},
                  {SearchControl::QuickQuote, quote},
                  {SearchControl::List, m_list}};
    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time, so the loop remembers the one before: for A, B, C
    // it links A to B and then B to C. The first pass has nothing to link.
    for (SearchControl control : kSearchTabOrder) {
        QWidget* widget = widgetOf(control);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }

    // textEdited is sent for the operator's typing and not for setText, so refresh can fill these
    // boxes without the handlers writing back to the model. An emptied box yields 0.
    connect(m_custnum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_search.setCustnum(text.toLongLong()); });
    connect(m_ordernum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_search.setOrdernum(text.toLongLong()); });
    connect(m_lastname, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_search.setLastname(stdText(text)); });
    connect(m_company, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_search.setCompany(stdText(text)); });
    // textChanged also reports changes made by code, unlike textEdited, so this handler has to
    // test m_filling to keep refresh from writing the zipcode back.
    connect(m_zipcode, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling) {
            m_search.setZipcode(stdText(text));
        }
    });
    // With an input mask, text() drops the blanks, while displayText keeps brackets, dash and
    // spaces in place. The model is given that full form, and refresh compares against the same
    // form.
    connect(m_phone, &QLineEdit::textEdited, this,
            [this](const QString&) { m_search.setPhone(stdText(m_phone->displayText())); });
    connect(m_altOrdernum, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_search.setAltOrdernum(stdText(text)); });
    // The filter sees the focus and key events of these boxes before they do. The list is not
    // among them, so Enter on a result line is left to the list and can arrive as itemActivated.
    for (QLineEdit* field :
         {m_custnum, m_ordernum, m_lastname, m_company, m_zipcode, m_phone, m_altOrdernum}) {
        field->installEventFilter(this);
    }
    // Clearing and refilling the list also changes the current row. Without the test, the -1 sent
    // by clear() would overwrite the model's highlighted row in the middle of a refresh.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int current) {
        if (!m_filling) {
            m_search.highlight(current);
        }
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem*) { run([this] { m_search.select(); }); });

    connect(search, &QPushButton::clicked, this, [this] { run([this] { m_search.search(); }); });
    connect(select, &QPushButton::clicked, this, [this] { run([this] { m_search.select(); }); });
    connect(add, &QPushButton::clicked, this, [this] { run([this] { m_search.newCustomer(); }); });
    connect(filtered, &QPushButton::clicked, this,
            [this] { run([this] { m_search.filteredList(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { run([this] { m_search.clear(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { run([this] { m_search.exitSearch(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { run([this] { m_search.restore(); }); });
    connect(preferences, &QPushButton::clicked, this,
            [this] { run([this] { m_search.preferences(); }); });
    connect(quote, &QPushButton::clicked, this, [this] {
        // The screen steps out of sight while order entry runs (hiding a modal dialog would
        // end it).
        setWindowOpacity(0.0);
        run([this] { m_search.quickQuote(true); });
        setWindowOpacity(1.0);
    });
}

// Throws std::out_of_range for a control without an entry, so a control missing from m_controls
// shows up at once instead of as a null widget.
QWidget* CustomerSearchView::widgetOf(SearchControl control) const {
    return m_controls.at(control);
}

// Every command of the model started by this view should pass through here, so that the focus
// follows the model afterwards. The parameter hides the base class method of the same name, hence
// the explicit this->. Once the command has closed the search, the focus is left alone.
void CustomerSearchView::run(const std::function<void()>& command) {
    this->command(command);
    if (!m_search.closed()) {
        placeFocus();
    }
}

// Moves the focus only when it is not already there. setFocus can deliver the focus events of both
// widgets before it returns, so m_filling is raised around it; otherwise the box being left would
// run its leave command again. Do not call this in the middle of a fill, because it ends by
// lowering the flag.
void CustomerSearchView::placeFocus() {
    QWidget* widget = widgetOf(m_search.focus());
    if (widget != nullptr && widget != focusWidget()) {
        m_filling = true;
        widget->setFocus(Qt::OtherFocusReason);
        m_filling = false;
    }
}

// Rebuilds the list only when the model's rows have a new version; with the same version it just
// moves the highlight. Call it with m_filling raised, as refresh does, since both paths change the
// current row.
void CustomerSearchView::fillList() {
    if (m_listVersion == m_search.rowsVersion()) {
        if (m_search.highlighted() != m_list->currentRow()) {
            m_list->setCurrentRow(m_search.highlighted());
        }
        return;
    }
    m_listVersion = m_search.rowsVersion();
    m_list->clear();
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_search.rows().size()));
    for (const SearchRow& row : m_search.rows()) {
        lines.append(qtText(row.descline));
    }
    m_list->addItems(lines);
    // The highlight is set after the lines are in, because a row can only become current once it
    // exists.
    m_list->setCurrentRow(m_search.highlighted());
}

void CustomerSearchView::refresh() {
    m_filling = true;
    m_custnum->setText(numberText(m_search.custnum()));
    m_ordernum->setText(numberText(m_search.ordernum()));
    m_lastname->setText(qtText(m_search.lastname()));
    m_company->setText(qtText(m_search.company()));
    m_zipcode->setText(qtText(m_search.zipcode()));
    // The box is touched only when its masked text differs from the model's, since setText would
    // move the cursor while the operator is typing a number.
    if (stdText(m_phone->displayText()) != m_search.phone()) {
        m_phone->setText(qtText(m_search.phone()));
    }
    m_altOrdernum->setText(qtText(m_search.altOrdernum()));
    fillList();
    m_filling = false;
    // While the window is not yet shown, this places the starting focus. Later on, run takes care
    // of it after each command. m_filling is already lowered here because placeFocus sets and
    // clears it itself.
    if (!isVisible()) {
        placeFocus();
    }
}

bool CustomerSearchView::eventFilter(QObject* watched, QEvent* event) {
    // When the operator enters the phone box, the model prepares its phone text first and the box
    // then takes it over. Position 1 is the first digit place, as position 0 holds the opening
    // bracket of the mask. Focus set by placeFocus skips this step.
    if (event->type() == QEvent::FocusIn && watched == m_phone && !m_filling) {
        m_search.enterPhone();
        m_filling = true;
        m_phone->setText(qtText(m_search.phone()));
        m_phone->setCursorPosition(1);
        m_filling = false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the zipcode box asks the model first. If the model then points at the Search
        // button, run has already moved the focus there; in the other cases Enter steps on to the
        // next control.
        if (enter && watched == m_zipcode) {
            run([this] { m_search.zipcodeEnter(); });
            if (m_search.focus() != SearchControl::Search) {
                focusNextChild();
            }
            return true;
        }
        // In the other boxes Enter works like Tab. Returning true uses the key up, so it has no
        // further effect in the dialog.
        if (enter && watched != m_list) {
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && !m_filling) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the operator moving on leaves a box; a box over the screen does not.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            return false;
        }
        // Only the order number's leave command is told how the box was left: true for Tab or
        // Shift+Tab, false for a mouse click, for example.
        const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (watched == m_custnum) {
            run([this] { m_search.leaveCustnum(); });
        } else if (watched == m_ordernum) {
            run([this, byKey] { m_search.leaveOrdernum(byKey); });
        } else if (watched == m_altOrdernum) {
            run([this] { m_search.leaveAltOrdernum(); });
        }
    }
    return FormView::eventFilter(watched, event);
}

// A key that the model knows by name is offered to it first. When pressKey declines, or the key
// has no name here, the base class handles it as usual. The local flag is filled through a
// reference, so it is read only after run has returned.
void CustomerSearchView::keyPressEvent(QKeyEvent* event) {
    const std::string key = keyName(*event);
    if (!key.empty()) {
        bool taken = false;
        run([this, &key, &taken] { taken = m_search.pressKey(key); });
        if (taken) {
            return;
        }
    }
    FormView::keyPressEvent(event);
}

// A request to close the dialog becomes a model command. The base class's reject is not called, so
// it is the model that decides whether the screen closes.
void CustomerSearchView::reject() {
    run([this] { m_search.closeBox(); });
}

}  // namespace quorvane::customers

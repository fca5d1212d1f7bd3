/*
 * Builds three windows over their models: the logins list, the table of logins in use and the
 * login editor. A button's command goes to the model first and afterCommand() follows. In the list
 * and the editor, refresh() carries the model's state back into the widgets. The list holds back
 * its row signal with a flag while it refills; the editor listens to textEdited, which stays quiet
 * when code sets a text, and uses an event filter for entering the ID and leaving the log folder.
 */
#include "shell/ui/login_editor_views.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shell {

using platform::addButtonRow;
using platform::addStatusBar;
using platform::button;
using platform::limitCharacters;
using platform::qtText;
using platform::stdText;

namespace {

// Makes the bold heading the list and the editor share. The size builds on the label's own font,
// so a 9-point default gives a 13-point heading. The parent owns the label.
QLabel* titleLabel(QWidget* parent, const char* text) {
    auto* title = new QLabel(text, parent);
    title->setObjectName("lblTitle");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    return title;
}

}  // namespace

// --- the list -----------------------------------------------------------------------------

LoginsListView::LoginsListView(LoginsList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle("Add/Edit Login IDs");
    auto* layout = new QVBoxLayout(this);
    m_menu = new QMenuBar(this);
    m_menu->setObjectName("loginsmenu");
    layout->setMenuBar(m_menu);
    buildMenu();
    layout->addWidget(titleLabel(this, "Add/Edit Login IDs"));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* columns = new QLabel(this);
    columns->setObjectName("lblColumns");
    columns->setFont(fixed);
    // The titles stand over the columns DispPtr lays out.
    columns->setText(QString("Login ID").leftJustified(3 + 2 + 50 + 2, ' ') +
                     QString("ICVer #").rightJustified(10, ' ') + "  Logged-In?  Active?");
    layout->addWidget(columns);

    m_lines = new QListWidget(this);
    m_lines->setObjectName("lstLogins");
    m_lines->setFont(fixed);
    // Room for 90 characters of the fixed font. The heading takes 88: 57 up to the version column,
    // 10 for that column and 21 for the last two titles with their gaps.
    m_lines->setMinimumWidth(m_lines->fontMetrics().horizontalAdvance(QString(90, 'W')) / 1);
    layout->addWidget(m_lines, 1);
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_list.setCurrent(row);
        }
    });
    // The model gets the line's position, not its text, so the lines must stay in the order of
    // m_list.lines().
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_list.choose(m_lines->row(item));
        afterCommand();
    });

    auto* buttons = new QHBoxLayout;
    m_add = button(this, "cmdAdd", "&Add", "Add a new Login ID.");
    m_delete = button(this, "cmdDelete", "&Delete", "Delete current Login ID.");
    auto* loggedIn = button(this, "cmdLoggedIn", "Show 'Logged In' only");
    auto* exit = button(this, "cmdExit", "E&xit", "Close screen.");
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(loggedIn);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    addStatusBar(*layout, this);

    connect(m_add, &QPushButton::clicked, this, [this] {
        m_list.add();
        afterCommand();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        (void)m_list.deleteLogin();
        afterCommand();
    });
    connect(loggedIn, &QPushButton::clicked, this, [this] {
        m_list.showLoggedIn();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_list.exitButton();
        afterCommand();
    });
    refresh();
}

// Runs in the constructor and again on each activation of the window. The clear() has to come
// first, or each activation would add one more File, Reset and Help.
void LoginsListView::buildMenu() {
    m_menu->clear();
    QMenu* file = m_menu->addMenu("&File");
    file->addAction("E&xit", this, [this] {
        m_list.fileExit();
        afterCommand();
    });
    QMenu* reset = m_menu->addMenu("&Reset");
    reset->addAction("&Reset Logged-In List", this, [this] {
        m_list.resetLogins();
        afterCommand();
    });
    QMenu* help = m_menu->addMenu("&Help");
    help->addAction("&Table of Contents", this, [this] { m_list.help("manual"); });
    help->addAction("&About", this, [this] { m_list.help("about"); });
}

bool LoginsListView::event(QEvent* event) {
    // The list's bar is put up again each time the list becomes active.
    if (event->type() == QEvent::WindowActivate) {
        buildMenu();
    }
    return FormView::event(event);
}

void LoginsListView::refresh() {
    // clear() and setCurrentRow() move the current row and so fire currentRowChanged. Without the
    // flag, clear() would pass row -1 to the model before current() is read below, and the user's
    // place in the list could be lost.
    m_filling = true;
    m_lines->clear();
    for (const LoginLine& line : m_list.lines()) {
        m_lines->addItem(qtText(line.text));
    }
    m_lines->setCurrentRow(m_list.current());
    m_filling = false;
    m_add->setEnabled(m_list.addEnabled());
    m_delete->setEnabled(m_list.deleteEnabled());
}

// The base class's reject() is not called: the model hears of the exit just as it does from the
// menu.
void LoginsListView::reject() {
    m_list.fileExit();
    afterCommand();
}

// --- the logged-in window -----------------------------------------------------------------

LoggedInListView::LoggedInListView(LoggedInList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle("Logins");
    auto* layout = new QVBoxLayout(this);
    // The row count is fixed here, so the loop below must find the same number of lines. The table
    // is filled once, in the constructor, and shows the logins as they stood then.
    auto* table = new QTableWidget(static_cast<int>(m_list.lines().size()), 5, this);
    table->setObjectName("grdLoggedIn");
    table->setHorizontalHeaderLabels(
        {"Sales_id", "Salesname", "Logintime", "Stationid", "Dataset"});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    int row = 0;
    for (const LoggedInLine& line : m_list.lines()) {
        int column = 0;
        // The column is simply counted up, so the order of these pointers must match the heading
        // labels above.
        for (const std::string* text :
             {&line.salesId, &line.salesname, &line.logintime, &line.stationid, &line.dataset}) {
            table->setItem(row, column++, new QTableWidgetItem(qtText(*text)));
        }
        ++row;
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
}

void LoggedInListView::reject() {
    m_list.closeWindow();
    afterCommand();
}

// --- the editor ---------------------------------------------------------------------------

LoginEditorView::LoginEditorView(LoginEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowTitle("Add/Edit Logins");
    auto* layout = new QVBoxLayout(this);
    // The menu bar gets two actions from this form, one to leave it and one for help. They run
    // later and use the view, so they must not outlive it.
    core::putUpGenmenu(
        *this, *layout,
        [this] {
            m_editor.exitForm();
            afterCommand();
        },
        [this](const char* module) { m_editor.help(module); });
    layout->addWidget(titleLabel(this, "Add/Edit Logins"));

    auto* fields = new QFormLayout;
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSales_id");
    limitCharacters(*m_salesId, m_editor.width("sales_id"));
    m_salesname = new QLineEdit(this);
    m_salesname->setObjectName("txtSalesname");
    limitCharacters(*m_salesname, m_editor.width("salesname"));
    m_employeeno = new QLineEdit(this);
    m_employeeno->setObjectName("txtEmployeeno");
    m_employeeno->setMaxLength(4);
    // The length limit stops a fifth character and the pattern refuses all but digits: typing 1,
    // 2, a, 4 leaves "124". The lower bound of 0 lets the user empty the field again. The field
    // owns the validator.
    m_employeeno->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), m_employeeno));
    m_logdir = new QLineEdit(this);
    m_logdir->setObjectName("txtLogdir");
    limitCharacters(*m_logdir, m_editor.width("logdir"));
    m_active = new QCheckBox("Active?", this);
    m_active->setObjectName("chkActive");
    fields->addRow("Login ID:", m_salesId);
    fields->addRow("Sales Name:", m_salesname);
    fields->addRow("Employee No:", m_employeeno);
    fields->addRow("Log File Directory:", m_logdir);
    fields->addRow(QString(), m_active);
    layout->addLayout(fields);

    auto* forms = new QHBoxLayout;
    auto* password = button(this, "cmdSetPassword", "&Set Password");
    auto* preferences = button(this, "cmdPreferences", "&Preferences");
    m_security = button(this, "cmdSecurity", "Se&curity Settings");
    forms->addWidget(password);
    forms->addWidget(preferences);
    forms->addWidget(m_security);
    layout->addLayout(forms);

    auto* save = button(this, "cmdSave", "Save", "Save changes and close screen.");
    auto* cancel = button(this, "cmdCancel", "Cancel", "Close screen.");
    addButtonRow(*layout, {save, cancel});
    addStatusBar(*layout, this);

    // textEdited fires for the user's changes but not for setText(), so refresh() can fill the
    // fields without writing back. Each change goes over at once, so the model is up to date when
    // Save is pressed.
    connect(m_salesId, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setSalesId(stdText(text)); });
    connect(m_salesname, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setSalesname(stdText(text)); });
    connect(m_employeeno, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setEmployeeno(stdText(text)); });
    connect(m_logdir, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.setLogdir(stdText(text)); });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_editor.setActive(on); });
    connect(password, &QPushButton::clicked, this, [this] {
        m_editor.setPassword();
        afterCommand();
    });
    connect(preferences, &QPushButton::clicked, this, [this] {
        m_editor.preferences();
        afterCommand();
    });
    connect(m_security, &QPushButton::clicked, this, [this] {
        m_editor.securitySettings();
        afterCommand();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        (void)m_editor.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_editor.cancel();
        afterCommand();
    });
    m_salesId->installEventFilter(this);
    m_logdir->installEventFilter(this);
    refresh();
    m_salesId->setFocus(Qt::OtherFocusReason);
    m_salesId->selectAll();
}

bool LoginEditorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_salesId && event->type() == QEvent::FocusIn) {
        // The whole ID is selected on entry, after the click that gave the focus.
        QTimer::singleShot(0, m_salesId, [field = m_salesId] { field->selectAll(); });
    } else if (watched == m_logdir && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<const QFocusEvent&>(*event).reason();
        // Another window or a popup taking the focus, such as the field's context menu, does not
        // count as leaving: the && stops before leaveLogdir() is called. Otherwise a false from
        // leaveLogdir() means the user has to stay in the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !m_editor.leaveLogdir()) {
            // During FocusOut the focus is still on its way to the next widget, so taking it back
            // waits for the event loop. With m_logdir as the context, the call is dropped if the
            // field is gone by then.
            QTimer::singleShot(0, m_logdir, [field = m_logdir] { field->setFocus(); });
        }
        afterCommand();
    }
    return FormView::eventFilter(watched, event);
}

void LoginEditorView::refresh() {
    auto set = [](QLineEdit* field, const std::string& text) {
        // setText() puts the cursor at the end even when the text is the same, so a field that
        // already agrees with the model is left alone and the user's cursor stays put.
        if (field->text() != qtText(text)) {
            field->setText(qtText(text));
        }
    };
    set(m_salesId, m_editor.salesId());
    set(m_salesname, m_editor.salesname());
    set(m_employeeno, m_editor.employeeno());
    set(m_logdir, m_editor.logdir());
    m_active->setChecked(m_editor.active());
    m_security->setEnabled(m_editor.securityEnabled());
    // The view follows the model's focus for the ID alone; other values of focus() move nothing.
    // When the field gains the focus here, eventFilter() selects its text.
    if (m_editor.focus() == LoginEditorField::SalesId && !m_salesId->hasFocus()) {
        m_salesId->setFocus(Qt::OtherFocusReason);
    }
}

void LoginEditorView::reject() {
    m_editor.cancel();
    afterCommand();
}

}  // namespace quorvane::shell

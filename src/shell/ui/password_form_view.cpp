/*
 * Shows a password form whose two password fields act as displays. An event filter catches the
 * keys and hands them to the model, and refresh() writes the model's echo back into the fields.
 * Focus is tracked both by Qt and by the model: eventFilter() reports Qt's changes to the model,
 * and refresh() moves Qt's focus to where the model wants it. The Cancel button and reject() both
 * go through the model's cancel() and then afterCommand().
 */
#include "shell/ui/password_form_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"
#include "shell/ui/login_screen_view.h"
#include "core/ui/menu_bars.h"

namespace quorvane::shell {

using platform::addButtonRow;
using platform::addStatusBar;
using platform::button;
using platform::qtText;

namespace {

// Tells a move to another field from a mere switch of window or an opening popup, after which the
// user returns to the same field. The cast is unchecked, so pass FocusIn and FocusOut events and
// no others.
bool movesBetweenFields(const QEvent& event) {
    const auto reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QLineEdit* maskedField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // Only the model's echo shows here: typing, pasting and dropping never put text in.
    field->setReadOnly(true);
    field->setAcceptDrops(false);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    // The limit also cuts text set by setText(), so an echo longer than kPasswordFieldWidth would
    // show shortened.
    field->setMaxLength(static_cast<int>(kPasswordFieldWidth));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(17, 'W')));
    return field;
}

/// A key that would type into a field (a printable character, Backspace, Delete); Tab,
/// the arrows and the function keys go on as usual.
bool typesText(const QKeyEvent& key) {
    // Backspace and Delete carry control characters, which isPrint() refuses, so they are named by
    // key. Ctrl+A carries a control character too and does not count as typing.
    const QString text = key.text();
    return (!text.isEmpty() && text[0].isPrint()) || key.key() == Qt::Key_Backspace ||
           key.key() == Qt::Key_Delete;
}

}  // namespace

PasswordFormView::PasswordFormView(PasswordForm& model, QWidget* parent)
    : FormView(model, parent), m_form(model) {
    setWindowTitle(QString());
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    m_menu = core::putUpGenmenu(
        *this, *layout,
        [this] {
            m_form.exitForm();
            afterCommand();
        },
        [this](const char* module) { m_form.help(module); });

    auto* title = new QLabel(qtText(m_form.title()), this);
    title->setObjectName("lblTitle");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* fields = new QFormLayout;
    auto* id = new QLineEdit(qtText(m_form.loginId()), this);
    id->setObjectName("txtLoginId");
    id->setReadOnly(true);
    id->setFocusPolicy(Qt::NoFocus);
    m_password1 = maskedField(this, "txtPassword1");
    m_password2 = maskedField(this, "txtPassword2");
    auto* idLabel = new QLabel("Login ID:", this);
    idLabel->setObjectName("lblLoginId");
    auto* label1 = new QLabel("&Password:", this);
    label1->setObjectName("lblPassword1");
    label1->setBuddy(m_password1);
    auto* label2 = new QLabel("&Re-Enter Password:", this);
    label2->setObjectName("lblPassword2");
    label2->setBuddy(m_password2);
    fields->addRow(idLabel, id);
    fields->addRow(label1, m_password1);
    fields->addRow(label2, m_password2);
    layout->addLayout(fields);

    // For other kinds m_nextlogin stays null, which the tab order below and refresh() test for.
    if (m_form.kind() == PasswordFormKind::Enter) {
        m_nextlogin = new QCheckBox("&Force user to enter password at next login", this);
        m_nextlogin->setObjectName("chkNextLogin");
        connect(m_nextlogin, &QCheckBox::toggled, this,
                [this](bool on) { m_form.setNextlogin(on); });
        layout->addWidget(m_nextlogin);
    }

    QPushButton* save = button(this, "cmdSave", "&Save", "Save changes and close screen.");
    QPushButton* cancel = button(this, "cmdCancel", "&Cancel", "Close screen.");
    addButtonRow(*layout, {save, cancel});
    addStatusBar(*layout, this);

    setTabOrder(m_password1, m_password2);
    if (m_nextlogin != nullptr) {
        setTabOrder(m_password2, m_nextlogin);
        setTabOrder(m_nextlogin, save);
    } else {
        setTabOrder(m_password2, save);
    }
    setTabOrder(save, cancel);

    // The filter sees a key before the field does, which is what lets eventFilter() withhold it.
    m_password1->installEventFilter(this);
    m_password2->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this] {
        (void)m_form.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_form.cancel();
        afterCommand();
    });
    m_password1->setFocus(Qt::OtherFocusReason);
}

// Every value other than First gives the second field, so the caller must rule out None
// beforehand, as refresh() does.
QLineEdit* PasswordFormView::passwordField(PasswordFormField field) const {
    return field == PasswordFormField::First ? m_password1 : m_password2;
}

void PasswordFormView::refresh() {
    m_password1->setText(qtText(m_form.pswdfld1()));
    m_password2->setText(qtText(m_form.pswdfld2()));
    if (m_nextlogin != nullptr) {
        // When this changes the state, toggled() fires and hands the model the value it has just
        // reported.
        m_nextlogin->setChecked(m_form.nextlogin());
    }
    // A refused Save puts the focus back on the first field.
    if (m_form.focus() != PasswordFormField::None) {
        QLineEdit* wanted = passwordField(m_form.focus());
        // Asking for the focus only when the field lacks it avoids needless requests on repeated
        // refreshes.
        if (!wanted->hasFocus()) {
            wanted->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The base reject() is not called, so Esc does not hide the dialog by itself; the model's answer,
// acted on in afterCommand(), decides.
void PasswordFormView::reject() {
    m_form.cancel();
    afterCommand();
}

bool PasswordFormView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_password1 && watched != m_password2) {
        return FormView::eventFilter(watched, event);
    }
    const PasswordFormField field =
        watched == m_password1 ? PasswordFormField::First : PasswordFormField::Second;
    // The field a form opens on gets its focus with the window's activation: that, too,
    // tells the model, or the first keys typed would be lost.
    if (event->type() == QEvent::FocusIn &&
        (movesBetweenFields(*event) || m_form.focus() != field)) {
        m_form.enterField(field);
    } else if (event->type() == QEvent::FocusOut && movesBetweenFields(*event)) {
        m_form.leaveField();
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            // Enter moves on as Tab does. Returning true keeps the key from going up to the
            // dialog, where it could press the default button.
            focusNextChild();
            return true;
        }
        // A key reaches the field that has the focus, whatever focus events came before.
        if (m_form.focus() != field) {
            m_form.enterField(field);
        }
        const std::string name = passwordKeyName(key);
        if (!name.empty() && m_form.pressKey(name, typedCharacter(key))) {
            afterCommand();
            return true;
        }
        // Typing the model did not take is swallowed here, so it gets neither into the field nor
        // up to the window. Tab, arrows and the like return false and are handled by Qt.
        return typesText(key);
    }
    return false;
}

void PasswordFormView::keyPressEvent(QKeyEvent* event) {
    const std::string name = passwordKeyName(*event);
    // Serves F12 while a button or the check box has the focus; in a password field the filter
    // offers the key to the model first.
    if (name == "F12" && m_form.pressKey(name)) {
        return;
    }
    FormView::keyPressEvent(event);
}

}  // namespace quorvane::shell

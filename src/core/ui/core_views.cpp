/*
 * Lays out two Qt forms over their models and adds the core's views to the screen registry.
 * Control runs from a button or menu signal to a model command and then to afterCommand(); data
 * comes back when refresh() copies the model's state into the widgets. The notes form also sends
 * each text change straight to its model, and it refuses to close until the model reports itself
 * closed.
 */
#include "core/ui/core_views.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_picker_views.h"
#include "core/ui/file_dialog_views.h"
#include "core/ui/menu_bars.h"
#include "core/ui/spell_checker_view.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::core {

using platform::addButtonRow;
using platform::qtText;
using platform::stdText;

namespace {


}  // namespace

// --- the notes form -----------------------------------------------------------------------

NotesFormView::NotesFormView(NotesForm& model, QWidget* parent)
    : FormView(model, parent), m_notes(model) {
    setWindowTitle(kNotesTitle);
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    // The form's own bar: File > Exit, Help > Table of Contents and About.
    dsmenu(*bar, DsMenuActions{
                     .exit =
                         [this] {
                             m_notes.fileExit();
                             afterCommand();
                         },
                     .manual =
                         [this] {
                             m_notes.tableOfContents();
                             afterCommand();
                         },
                     .about =
                         [this] {
                             m_notes.about();
                             afterCommand();
                         },
                 });
    layout->setMenuBar(bar);

    m_heading = new QLabel(kNotesHeading, this);
    m_heading->setObjectName("lblHeading");
    m_heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    // Sized from the label's own font, so a 9-point default gives a 13-point heading.
    headingFont.setPointSize(headingFont.pointSize() + 4);
    m_heading->setFont(headingFont);
    layout->addWidget(m_heading);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("txtNotes");
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setMinimumSize(480, 260);
    // The stretch factor of 1 gives the notes the extra height when the window grows.
    layout->addWidget(m_text, 1);
    // Fires for typing and for setPlainText() in refresh() alike, so the model already holds the
    // current text when a button or menu command runs.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_notes.setText(stdText(m_text->toPlainText())); });

    m_continue = new QPushButton("&Continue", this);
    m_continue->setObjectName("cmdContinue");
    m_continue->setDefault(true);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch();
    buttons->addWidget(m_continue);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        m_notes.continueButton();
        afterCommand();
    });

    setTabOrder(m_text, m_continue);
    // Focus is put on the button, not in the notes, so a first stray key does not alter the text.
    m_continue->setFocus();
}

void NotesFormView::refresh() {
    m_text->setReadOnly(m_notes.readOnly());
    const QString text = qtText(m_notes.text());
    // Setting the text resets the cursor and the undo history, so a refresh leaves equal text
    // alone and does not disturb someone typing.
    if (m_text->toPlainText() != text) {
        m_text->setPlainText(text);
    }
}

// Qt dialogs call this for the Escape key, which therefore does nothing until the model has
// closed.
void NotesFormView::reject() {
    // No close box and no cancel: only Continue and File > Exit end the form.
    if (m_notes.closed()) {
        FormView::reject();
    }
}

// Answers a close request from the window system by itself, without going through reject().
// Ignoring the event keeps the window open, so the model has to be closed first.
void NotesFormView::closeEvent(QCloseEvent* event) {
    if (m_notes.closed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- dispprog -----------------------------------------------------------------------------

DispprogView::DispprogView(DispprogModel& model, QWidget* parent)
    : FormView(model, parent), m_dispprog(model) {
    setWindowTitle(QString());
    platform::useTitleStripWithoutCloseBox(*this, true, true);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(DispprogModel::kLabel, this);
    label->setObjectName("lblRunning");
    layout->addWidget(label);

    m_program = new QLineEdit(this);
    m_program->setObjectName("txtProgram");
    m_program->setReadOnly(true);
    // A read-only box can still take focus; this keeps it out of the tab order, leaving the
    // keyboard to the exit button.
    m_program->setFocusPolicy(Qt::NoFocus);
    m_program->setMinimumWidth(280);
    layout->addWidget(m_program);

    // The exit picture is not shipped: the platform's close icon stands in for it.
    auto* exit = new QPushButton(this);
    exit->setObjectName("cmdExit");
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The button shows an icon and no text, so screen readers need this name.
    exit->setAccessibleName("Exit");
    exit->setDefault(true);
    addButtonRow(*layout, {exit});
    connect(exit, &QPushButton::clicked, this, [this] {
        m_dispprog.exit();
        afterCommand();
    });
}

// No comparison is needed as in the notes form: the box cannot be edited and nothing here listens
// for its changes.
void DispprogView::refresh() {
    m_program->setText(qtText(m_dispprog.program()));
}

// --- registration -------------------------------------------------------------------------

void registerCoreViews(platform::QtScreens& screens) {
    // Ties a model type to the view that shows it; the helpers below add their own views to the
    // same registry.
    screens.addView<NotesForm, NotesFormView>();
    screens.addView<DispprogModel, DispprogView>();
    registerDatePickerViews(screens);
    registerFileDialogViews(screens);
    registerSpellCheckerViews(screens);
}

}  // namespace quorvane::core

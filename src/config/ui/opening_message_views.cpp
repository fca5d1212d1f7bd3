/*
 * Builds two settings forms over models that hold the real values: a message editor with an
 * optional end date, and a single choice among completion criteria. User input goes from a
 * control's signal to the model, and refresh() copies the model back into the controls. In the
 * message editor the buttons, the save and cancel menu entries and reject() share command(), which
 * takes in the date box first. Both constructors must create their controls before they call
 * refresh(), which uses them without a null check.
 */
#include "config/ui/opening_message_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::button;
using platform::qtText;
using platform::stdText;

// --- the opening-screen message -------------------------------------------------------------

OpeningMessageEditorView::OpeningMessageEditorView(OpeningMessageEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowTitle(QStringLiteral("Comments"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("comscrns");
    // Save and cancel from the menu run through command(), just like the buttons, so a date still
    // being typed is taken first; the help entries go straight to the editor without that step.
    core::comscrns(*bar, core::ComscrnsActions{
                             .saveAndExit = [this] { command([this] { (void)m_editor.save(); }); },
                             .cancelAndExit = [this] { command([this] { m_editor.cancel(); }); },
                             .manual = [this] { m_editor.help("manual"); },
                             .about = [this] { m_editor.help("about"); },
                         });
    layout->setMenuBar(bar);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Opening Screen Message / Special Offers")));

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName("edtOsmessage");
    // Tab types a tab in the message, as in the other text editors.
    m_message->setTabChangesFocus(false);
    m_message->setMinimumSize(480, 200);
    layout->addWidget(m_message, 1);

    auto* dateRow = new QHBoxLayout;
    m_useEndDate = new QCheckBox(QStringLiteral("Use end date for the message displayed?"), this);
    m_useEndDate->setObjectName("chkUseEndDate");
    auto* dateLabel = new QLabel(QStringLiteral("Display message through:"), this);
    m_endDate = new QLineEdit(this);
    m_endDate->setObjectName("txtOsmenddate");
    m_endDate->setInputMask(QStringLiteral("99/99/9999"));
    // A full date such as 12/31/2024 has ten characters, so the box is at least as wide as ten
    // nines in its own font, plus 24 pixels.
    m_endDate->setMinimumWidth(
        m_endDate->fontMetrics().horizontalAdvance(QString(10, QChar(u'9'))) + 24);
    dateLabel->setBuddy(m_endDate);
    dateRow->addWidget(m_useEndDate);
    dateRow->addStretch();
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_endDate);
    layout->addLayout(dateRow);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                             QString::fromUtf8("Save changes and close screen."), "save");
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QString::fromUtf8("Close screen."), "cancel");
    QPushButton* clear = button(this, "cmdClearText", QStringLiteral("Clear Text"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_message, m_useEndDate, m_endDate, save, cancel, clear});

    // textChanged also fires when refresh() calls setPlainText, so the flag keeps the model's own
    // text from being sent back to it.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_editor.setMessage(stdText(m_message->toPlainText()));
        }
    });
    connect(m_useEndDate, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_editor.setUseEndDate(on); }); });
    // With an input mask, Qt emits editingFinished only when the text satisfies the mask, so a
    // half-typed date does not arrive here. The refresh afterwards shows the date the model holds,
    // which also replaces text that did not parse.
    connect(m_endDate, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            takeDate();
            refresh();
        }
    });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_editor.save(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.cancel(); }); });
    connect(clear, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.clearText(); }); });
    refresh();
    m_message->setFocus(Qt::OtherFocusReason);
}

// Text that parseMdy rejects leaves the model's earlier date in place; nothing here clears a date.
void OpeningMessageEditorView::takeDate() {
    if (std::optional<platform::Date> date = platform::Date::parseMdy(stdText(m_endDate->text()))) {
        m_editor.setEndDate(*date);
    }
}

// Runs one user command with the date box taken in first. A menu entry can be chosen while the box
// still has the focus and has not emitted editingFinished, so without this step a save could miss
// the date just typed. afterCommand() comes last so that it sees the model as the command left it.
void OpeningMessageEditorView::command(const std::function<void()>& run) {
    takeDate();
    run();
    afterCommand();
}

// Takes the same path as the Cancel button and does not call the base reject().
void OpeningMessageEditorView::reject() {
    command([this] { m_editor.cancel(); });
}

void OpeningMessageEditorView::refresh() {
    m_filling = true;
    // Replaces the text only if it differs, because setPlainText resets the cursor and the undo
    // history even when the new text is the same.
    if (stdText(m_message->toPlainText()) != m_editor.message()) {
        m_message->setPlainText(qtText(m_editor.message()));
    }
    {
        const QSignalBlocker block(m_useEndDate);
        m_useEndDate->setChecked(m_editor.useEndDate());
    }
    // A model without a date gives an empty string, so toMdy() is not asked to format an empty
    // date.
    const QString date =
        m_editor.endDate().isEmpty() ? QString() : qtText(m_editor.endDate().toMdy());
    if (m_endDate->text() != date) {
        m_endDate->setText(date);
    }
    m_endDate->setEnabled(m_editor.endDateEnabled());
    m_filling = false;
}

// --- the completed-order criteria -----------------------------------------------------------

CompletedOrderSetupView::CompletedOrderSetupView(CompletedOrderSetup& model, QWidget* parent)
    : FormView(model, parent), m_setup(model) {
    setWindowTitle(QStringLiteral("Setup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Setup")));
    auto* label = new QLabel(QStringLiteral("Criteria for Completed Orders"), this);
    label->setObjectName("lblCriteria");
    layout->addWidget(label);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);  // "none" is a state of its own: no choice selected
    for (size_t i = 0; i < m_choices.size(); ++i) {
        auto* choice = new QRadioButton(qtText(kCompletionCriteria[i]), this);
        choice->setObjectName(QStringLiteral("optCompCrit%1").arg(i + 1));
        choice->setAutoExclusive(false);
        // Ids start at 1 to match the model's numbering: index 0 gets id 1 and the name
        // optCompCrit1. refresh() relies on the same offset.
        group->addButton(choice, static_cast<int>(i) + 1);
        layout->addWidget(choice);
        m_choices[i] = choice;
    }
    // In a group that is not exclusive, a click toggles just the one button, so an earlier choice
    // stays marked until refresh() sets them all from choice().
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        m_setup.choose(id);
        afterCommand();
    });
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                             QString::fromUtf8("Save changes and close screen."), "save");
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QString::fromUtf8("Close screen."), "cancel");
    platform::addButtonRow(*layout, {save, cancel});
    connect(save, &QPushButton::clicked, this, [this] {
        (void)m_setup.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_setup.cancel();
        afterCommand();
    });
    refresh();
}

void CompletedOrderSetupView::keyPressEvent(QKeyEvent* event) {
    // F1 is handled here and goes no further; other keys keep the base class's handling.
    if (event->key() == Qt::Key_F1) {
        m_setup.help("manual");
        return;
    }
    FormView::keyPressEvent(event);
}

void CompletedOrderSetupView::refresh() {
    for (size_t i = 0; i < m_choices.size(); ++i) {
        const QSignalBlocker block(m_choices[i]);
        // Choice 1 marks index 0, choice 2 marks index 1, and so on. A value such as 0 matches no
        // index, so all buttons end up unmarked.
        m_choices[i]->setChecked(m_setup.choice() == static_cast<int64_t>(i) + 1);
    }
}

}  // namespace quorvane::config

/*
 * Two dialogs are built here over form models that hold the state and do the work. Widget signals
 * pass typed text, the chosen row and button clicks to the model, and each button handler then
 * calls afterCommand(). In the other direction refresh() copies the model into the widgets,
 * blocking the signals of those whose handlers would otherwise write the filled values back as if
 * the user had typed them. The two dialogs differ in how they end: the text form refuses to close
 * until its model has closed, while the spelling dialog turns a rejection into a cancel.
 */
#include "core/ui/spell_checker_view.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::core {

using platform::button;
using platform::qtText;
using platform::stdText;

namespace {


}  // namespace

// --- the spell checker --------------------------------------------------------------------

SpellCheckerView::SpellCheckerView(SpellCheckerForm& model, QWidget* parent)
    : FormView(model, parent), m_checker(model) {
    setWindowTitle(kSpellCheckerTitle);
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("edtText");
    m_text->setMinimumSize(420, 200);
    // Tab moves on to the buttons instead of typing a tab character, so the tab order set below
    // can be walked from the keyboard.
    m_text->setTabChangesFocus(true);
    layout->addWidget(m_text, 1);
    // The model gets the whole text on each change, so checkSpelling() needs no text handed to it
    // and works on what the area shows.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_checker.setAreaText(stdText(m_text->toPlainText())); });

    auto* check = button(this, "cmdCheckSpelling", "&Check Spelling");
    auto* exit = button(this, "cmdExit", "E&xit");
    exit->setToolTip(kSpellCheckerExitTip);
    auto* cancel = button(this, "cmdCancel", "Cance&l");
    cancel->setToolTip(kSpellCheckerCancelTip);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(exit);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(check, &QPushButton::clicked, this, [this] {
        m_checker.checkSpelling();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_checker.exitButton();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_checker.cancelButton();
        afterCommand();
    });

    setTabOrder(m_text, check);
    setTabOrder(check, exit);
    setTabOrder(exit, cancel);
    m_text->setFocus();
}

void SpellCheckerView::refresh() {
    const QString text = qtText(m_checker.areaText());
    // Setting equal text again would still throw away the cursor position and the undo history, so
    // the area is filled only when the model's text differs.
    if (m_text->toPlainText() != text) {
        // Without the block, textChanged would send the text straight back into the model.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(text);
    }
}

void SpellCheckerView::reject() {
    // Once Exit or Cancel has closed the model the call must go through to the base, or the dialog
    // could not end.
    if (m_checker.closed()) {
        FormView::reject();
    }
}

// Close requests that come from the window system, not from a button, arrive here and are refused
// by the same test as in reject().
void SpellCheckerView::closeEvent(QCloseEvent* event) {
    if (m_checker.closed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- the spelling dialog ------------------------------------------------------------------

SpellingView::SpellingView(SpellingForm& model, QWidget* parent)
    : FormView(model, parent), m_spelling(model) {
    setWindowTitle(kSpellingTitle);

    auto* grid = new QGridLayout(this);
    auto* wordLabel = new QLabel("Not in Dictionary:", this);
    m_word = new QLineEdit(this);
    m_word->setObjectName("txtWord");
    m_word->setReadOnly(true);
    m_word->setFocusPolicy(Qt::NoFocus);
    wordLabel->setBuddy(m_word);
    grid->addWidget(wordLabel, 0, 0);
    grid->addWidget(m_word, 0, 1);

    m_context = new QTextEdit(this);
    m_context->setObjectName("edtContext");
    m_context->setReadOnly(true);
    m_context->setAcceptRichText(false);
    m_context->setFocusPolicy(Qt::NoFocus);
    m_context->setMinimumSize(360, 90);
    grid->addWidget(m_context, 1, 0, 1, 2);

    auto* changeLabel = new QLabel("Change &to:", this);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName("txtChangeTo");
    changeLabel->setBuddy(m_changeTo);
    grid->addWidget(changeLabel, 2, 0);
    grid->addWidget(m_changeTo, 2, 1);

    auto* suggestionsLabel = new QLabel("Suggestio&ns:", this);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName("lstSuggestions");
    suggestionsLabel->setBuddy(m_suggestions);
    grid->addWidget(suggestionsLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(m_suggestions, 3, 1);

    m_change = button(this, "cmdChange", "&Change");
    // Enter pressed in the replacement field acts as a click on Change.
    m_change->setDefault(true);
    m_changeAll = button(this, "cmdChangeAll", "Change A&ll");
    auto* ignore = button(this, "cmdIgnore", "&Ignore");
    auto* ignoreAll = button(this, "cmdIgnoreAll", "I&gnore All");
    auto* cancel = button(this, "cmdCancel", "Cancel");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_change, m_changeAll, ignore, ignoreAll, cancel}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // The button column stands to the right of all four grid rows (row 0, column 2, four rows
    // high).
    grid->addLayout(buttons, 0, 2, 4, 1);

    connect(m_changeTo, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_spelling.setChangeTo(stdText(text)); });
    // The row number is the index into the model's suggestions, since refresh() adds them in that
    // order; Qt passes -1 when no row is current. The model settles the replacement text, so it is
    // read back here rather than taken from the list item.
    connect(m_suggestions, &QListWidget::currentRowChanged, this, [this](int row) {
        m_spelling.chooseSuggestion(row);
        const QSignalBlocker block(m_changeTo);
        m_changeTo->setText(qtText(m_spelling.changeTo()));
    });
    // change() takes no row: the click that makes a row current has already run the handler above,
    // so the model holds its replacement.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] {
        m_spelling.change();
        afterCommand();
    });
    const std::pair<QPushButton*, void (SpellingForm::*)()> commands[] = {
        {m_change, &SpellingForm::change}, {m_changeAll, &SpellingForm::changeAll},
        {ignore, &SpellingForm::ignore},   {ignoreAll, &SpellingForm::ignoreAll},
        {cancel, &SpellingForm::cancel},
    };
    for (const auto& [b, command] : commands) {
        // The member pointer is copied into the lambda, because the `commands` array is gone once
        // the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, command = command] {
            (m_spelling.*command)();
            afterCommand();
        });
    }

    setTabOrder(m_changeTo, m_suggestions);
    setTabOrder(m_suggestions, m_change);
    setTabOrder(m_change, m_changeAll);
    setTabOrder(m_changeAll, ignore);
    setTabOrder(ignore, ignoreAll);
    setTabOrder(ignoreAll, cancel);
    m_changeTo->setFocus();
}

void SpellingView::refresh() {
    m_word->setText(qtText(m_spelling.word()));
    {
        // Refilling the list can change its current row, which would call chooseSuggestion() in
        // the middle of a redraw.
        const QSignalBlocker block(m_suggestions);
        m_suggestions->clear();
        for (const std::string& suggestion : m_spelling.suggestions()) {
            m_suggestions->addItem(qtText(suggestion));
        }
    }
    {
        const QSignalBlocker block(m_changeTo);
        m_changeTo->setText(qtText(m_spelling.changeTo()));
    }
    // With the whole proposal selected, the first key typed replaces it.
    m_changeTo->selectAll();

    // The model counts bytes of UTF-8; the editor counts UTF-16 units.
    const std::string& text = m_spelling.text();
    m_context->setPlainText(qtText(text));
    // The text before the word is converted by itself to learn its length in UTF-16 units. For "é
    // cat" with the word at byte 3, the prefix "é " is 3 bytes but 2 units, so the mark runs from
    // 2 to 5. An offset beyond the end of the text would make substr throw.
    const std::string_view before = std::string_view(text).substr(0, m_spelling.wordOffset());
    const auto start = static_cast<int>(qtText(before).size());
    const auto length = static_cast<int>(qtText(m_spelling.word()).size());
    QTextCursor cursor(m_context->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    // An extra selection is only painted over the document, so the text itself carries no
    // formatting.
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.format.setForeground(Qt::red);
    mark.format.setFontWeight(QFont::Bold);
    m_context->setExtraSelections({mark});
    // The view scrolls to its own cursor, so that cursor must be moved to the word before
    // ensureCursorVisible().
    m_context->setTextCursor(cursor);
    m_context->ensureCursorVisible();
}

void SpellingView::reject() {
    // A model that a button has already closed is not cancelled a second time; the dialog itself
    // is rejected in both cases.
    if (!m_spelling.closed()) {
        m_spelling.cancel();
    }
    FormView::reject();
}

// --- registration -------------------------------------------------------------------------

void registerSpellCheckerViews(platform::QtScreens& screens) {
    screens.addView<SpellCheckerForm, SpellCheckerView>();
    screens.addView<SpellingForm, SpellingView>();
}

}  // namespace quorvane::core

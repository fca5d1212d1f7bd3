#pragma once

#include "core/spell_checker.h"
#include "platform/ui/qt/qt_screens.h"

class QCloseEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace quorvane::core {

/// Registers the views of the spell checker ("spell_checker") and its spelling dialog
/// ("spelling").
void registerSpellCheckerViews(platform::QtScreens& screens);

/// The spell checker: the text area, "Check Spelling", "Exit" and "Cancel"; no close box.
class SpellCheckerView : public platform::FormView {
public:
    SpellCheckerView(SpellCheckerForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// Escape does not close the form: only Exit and Cancel do.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    SpellCheckerForm& m_checker;
    QPlainTextEdit* m_text = nullptr;
};

/// The spelling dialog: the text with the misspelt word marked, the replacement, the
/// suggestions and the buttons Change, Change All, Ignore, Ignore All and Cancel.
class SpellingView : public platform::FormView {
public:
    SpellingView(SpellingForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// Escape and the close box cancel the walk.
    void reject() override;

private:
    SpellingForm& m_spelling;
    QLineEdit* m_word = nullptr;
    QTextEdit* m_context = nullptr;
    QLineEdit* m_changeTo = nullptr;
    QListWidget* m_suggestions = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_changeAll = nullptr;
};

}  // namespace quorvane::core

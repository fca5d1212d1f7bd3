#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/spell/spell_checker.h"
#include "platform/ui/screens.h"

namespace quorvane::core {

/// The spell checker's texts.
inline constexpr const char* kSpellCheckerTitle = "Spell Checker";
inline constexpr const char* kSpellCheckerOpening = "Opening spell checker...";
inline constexpr const char* kSpellCheckerExitTip = "Save changes and exit.";
inline constexpr const char* kSpellCheckerCancelTip = "Cancel changes and exit.";
inline constexpr const char* kSpellCheckComplete = "Spell check complete. No errors found.";
inline constexpr const char* kSpellCheckTitle = "Spell Check";
inline constexpr const char* kSpellStartUpFailedTitle = "Word Start-Up Failed";
inline constexpr const char* kSpellNoDictionaryText =
    "No spelling dictionary is installed. Install a Hunspell dictionary (such as the package "
    "hunspell-en-us) to check spelling.";
inline constexpr const char* kSpellingTitle = "Spelling";

/// The spelling dialog "spelling": walks the misspelt words of a text one by one, with the
/// dictionary's suggestions; each is changed, changed throughout, or ignored once or
/// throughout. The text keeps every change made, also when the walk is cancelled.
class SpellingForm : public platform::ScreenModel {
public:
    /// The dialog on `text`, standing on its first misspelt word (closed when it has none).
    SpellingForm(platform::SpellChecker& checker, std::string text);
    static constexpr std::string_view kFormName = "spelling";
    std::string_view formName() const override { return kFormName; }

    /// The offset of the first misspelt word at or after `from`; nullopt when none is.
    static std::optional<std::size_t> firstError(const platform::SpellChecker& checker,
                                                 std::string_view text, std::size_t from = 0);

    /// The text with the changes made so far.
    const std::string& text() const { return m_text; }
    /// The misspelt word the dialog stands on (empty once the walk is over), where it
    /// starts in text() and its length in bytes.
    const std::string& word() const { return m_word; }
    std::size_t wordOffset() const { return m_offset; }
    /// The dictionary's suggestions for the word, best first.
    const std::vector<std::string>& suggestions() const { return m_suggestions; }
    /// The replacement "Change" puts in: the first suggestion, a chosen one, or typed.
    const std::string& changeTo() const { return m_changeTo; }
    void setChangeTo(std::string text) { m_changeTo = std::move(text); }
    /// A suggestion chosen from the list becomes the replacement; an index outside the list
    /// changes nothing.
    void chooseSuggestion(int index);

    /// "Change": this word becomes the replacement (an empty one deletes the word with a
    /// blank beside it); then the next misspelt word.
    void change();
    /// "Change All": this word and every later one spelt the same become the replacement.
    void changeAll();
    /// "Ignore": this word stays; the next misspelt word.
    void ignore();
    /// "Ignore All": this word is correct for as long as the checker is held.
    void ignoreAll();
    /// "Cancel": ends the walk; the changes made so far stay in the text.
    void cancel();

private:
    /// Replaces the current word with the replacement; the offset just past it.
    std::size_t replaceCurrent();
    /// Moves to the first misspelt word at or after `from`, or closes the dialog.
    void moveTo(std::size_t from);

    platform::SpellChecker& m_checker;
    std::string m_text;
    std::string m_word;
    std::size_t m_offset = 0;
    std::vector<std::string> m_suggestions;
    std::string m_changeTo;
};

/// The form "spell_checker": a text area, "Check Spelling", "Exit" and "Cancel". The check
/// runs the spelling dialog over the area's text and keeps what it gives as the corrected
/// text; Exit gives the corrected text, Cancel the text given. The dictionary is loaded at
/// the first check and held until the form closes.
class SpellCheckerForm : public platform::ScreenModel {
public:
    SpellCheckerForm(Session& session, std::string text);
    static constexpr std::string_view kFormName = "spell_checker";
    std::string_view formName() const override { return kFormName; }

    /// The text passed in, the text after the last check, and the area's text now.
    const std::string& givenText() const { return m_given; }
    const std::string& correctedText() const { return m_corrected; }
    const std::string& areaText() const { return m_area; }
    /// The user typed in the area.
    void setAreaText(std::string text) { m_area = std::move(text); }
    /// "EXIT" or "CANCEL", the button that closed the form; empty until one did.
    const std::string& button() const { return m_button; }
    /// True while a dictionary is loaded for this form.
    bool holdsChecker() const { return m_checker != nullptr; }

    /// "Check Spelling": loads the dictionary on the first check (the start-up failure box
    /// when none is installed, the text left as it is), then checks the area's text with
    /// its blanks trimmed: the spelling dialog over its misspelt words, or the notice that
    /// none were found. The area and the corrected text then hold the result.
    void checkSpelling();
    /// "Exit" and "Cancel": close the form.
    void exitButton();
    void cancelButton();
    /// Lets go of the dictionary; the form's host calls it once the form has closed.
    void release() { m_checker.reset(); }
    /// What the form gives back: the text given after Cancel, else the corrected text.
    std::string result() const;

private:
    /// Loads the installed dictionary; false (after the failure box) when there is none.
    bool startChecker();

    Session& m_session;
    std::string m_given;
    std::string m_corrected;
    std::string m_area;
    std::string m_button;
    std::unique_ptr<platform::SpellChecker> m_checker;
};

/// Checks the spelling of a comment's text in the form "spell_checker"; the corrected text,
/// or the text given when the user cancels.
[[nodiscard]] std::string spell_checker_using_msword(Session& session, const std::string& text);

}  // namespace quorvane::core

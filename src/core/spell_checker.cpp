/*
 * Checks a text against a dictionary and lets the user correct it word by word. SpellCheckerForm
 * holds the text and the checker; checkSpelling loads the checker when none is held, runs a
 * SpellingForm on a trimmed copy and takes the result back. SpellingForm keeps its place as a byte
 * offset into its own text, and its changing and ignoring steps end in moveTo, which finds the
 * next misspelt word or closes the dialog. The dialog only refers to the checker, so the form must
 * not release it while the dialog is in use.
 */
#include "core/spell_checker.h"

#include <utility>

namespace quorvane::core {

namespace {

/// The first misspelt word at or after `from`.
std::optional<platform::SpellWord> misspeltFrom(const platform::SpellChecker& checker,
                                                std::string_view text, std::size_t from) {
    // The whole text is split again on each call, because a replacement shifts the offsets of the
    // words after it.
    for (const platform::SpellWord& word : platform::spellWords(text)) {
        if (word.offset >= from && word.checkable &&
            !checker.check(text.substr(word.offset, word.length))) {
            return word;
        }
    }
    return std::nullopt;
}

/// The first word at or after `from` spelt exactly `spelling`.
std::optional<platform::SpellWord> sameWordFrom(std::string_view text, std::string_view spelling,
                                                std::size_t from) {
    for (const platform::SpellWord& word : platform::spellWords(text)) {
        // The comparison is exact, so "Teh" is not found when looking for "teh".
        if (word.offset >= from && text.substr(word.offset, word.length) == spelling) {
            return word;
        }
    }
    return std::nullopt;
}

std::string trimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    // For "  ab \n" the first non-blank is at 2 and the last at 3, which keeps 3 - 2 + 1 = 2
    // characters.
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// --- the spelling dialog ------------------------------------------------------------------

SpellingForm::SpellingForm(platform::SpellChecker& checker, std::string text)
    : m_checker(checker), m_text(std::move(text)) {
    // Needs the checker and the text already set; a text without errors leaves the dialog closed
    // from the start.
    moveTo(0);
}

std::optional<std::size_t> SpellingForm::firstError(const platform::SpellChecker& checker,
                                                    std::string_view text, std::size_t from) {
    if (auto word = misspeltFrom(checker, text, from)) {
        return word->offset;
    }
    return std::nullopt;
}

void SpellingForm::chooseSuggestion(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_suggestions.size()) {
        m_changeTo = m_suggestions[static_cast<std::size_t>(index)];
    }
}

void SpellingForm::moveTo(std::size_t from) {
    const std::optional<platform::SpellWord> word = misspeltFrom(m_checker, m_text, from);
    if (!word) {
        m_word.clear();
        m_suggestions.clear();
        m_changeTo.clear();
        // The end of the text stands for "no current word"; the empty m_word makes later changes
        // and ignores do nothing.
        m_offset = m_text.size();
        close();
        return;
    }
    m_offset = word->offset;
    m_word = m_text.substr(word->offset, word->length);
    m_suggestions = m_checker.suggest(m_word);
    // With no suggestion the word itself stands in the box, so a Change leaves it be.
    m_changeTo = m_suggestions.empty() ? m_word : m_suggestions.front();
}

// Leaves m_word and m_offset as they were, so the caller must go on from the returned offset,
// which refers to the altered text.
std::size_t SpellingForm::replaceCurrent() {
    const std::size_t length = m_word.size();
    if (!m_changeTo.empty()) {
        m_text.replace(m_offset, length, m_changeTo);
        return m_offset + m_changeTo.size();
    }
    // Deleting a word takes one blank beside it along, so no double blank is left.
    if (m_offset > 0 && m_text[m_offset - 1] == ' ') {
        // In "a teh b" the word starts at 2: four characters go from offset 1, leaving "a b", and
        // the search resumes at 1.
        m_text.erase(m_offset - 1, length + 1);
        return m_offset - 1;
    }
    if (m_offset + length < m_text.size() && m_text[m_offset + length] == ' ') {
        m_text.erase(m_offset, length + 1);
        return m_offset;
    }
    m_text.erase(m_offset, length);
    return m_offset;
}

void SpellingForm::change() {
    if (closed() || m_word.empty()) {
        return;
    }
    // The search resumes past the replacement, so the new text is not itself checked in this walk.
    moveTo(replaceCurrent());
}

void SpellingForm::changeAll() {
    if (closed() || m_word.empty()) {
        return;
    }
    const std::string spelling = m_word;
    // Starting past each replacement lets the loop end even when the replacement contains the old
    // word. The matches have the same spelling, so the length of m_word that replaceCurrent uses
    // fits them too.
    std::size_t next = replaceCurrent();
    // Earlier words spelt the same were ignored on purpose: only the rest are changed.
    while (auto same = sameWordFrom(m_text, spelling, next)) {
        m_offset = same->offset;
        next = replaceCurrent();
    }
    moveTo(next);
}

void SpellingForm::ignore() {
    if (closed() || m_word.empty()) {
        return;
    }
    moveTo(m_offset + m_word.size());
}

void SpellingForm::ignoreAll() {
    if (closed() || m_word.empty()) {
        return;
    }
    // Accepting comes before moving on, so that the search already passes over later occurrences.
    m_checker.accept(m_word);
    moveTo(m_offset + m_word.size());
}

void SpellingForm::cancel() {
    close();
}

// --- the spell checker form ---------------------------------------------------------------

SpellCheckerForm::SpellCheckerForm(Session& session, std::string text)
    : m_session(session), m_given(text), m_corrected(text), m_area(std::move(text)) {}

bool SpellCheckerForm::startChecker() {
    std::unique_ptr<platform::SpellChecker> checker;
    if (const auto dictionary = platform::chooseSpellDictionary(
            platform::findSpellDictionaries(platform::spellDictionaryFolders()))) {
        checker = platform::SpellChecker::open(*dictionary);
    }
    // Reached both when no dictionary was chosen and when the chosen one gave no checker;
    // m_checker stays null, so the next check tries again.
    if (checker == nullptr) {
        // The wait text would otherwise stay up behind the box and after it.
        m_session.ui().clearWait();
        (void)m_session.ui().systemBox(platform::SystemBox{
            .text = kSpellNoDictionaryText,
            .title = kSpellStartUpFailedTitle,
            .icon = platform::BoxIcon::None,
            .buttons = platform::BoxButtons::Ok,
            .defaultButton = platform::BoxAnswer::Ok,
        });
        return false;
    }
    m_checker = std::move(checker);
    return true;
}

void SpellCheckerForm::checkSpelling() {
    guarded([this] {
        platform::WaitNotice wait(m_session.ui(), kSpellCheckerOpening);
        if (m_checker == nullptr && !startChecker()) {
            return;
        }
        wait.clear();
        std::string text = trimBlanks(m_area);
        // Tested first because a SpellingForm on a text without errors would already be closed
        // when shown.
        if (SpellingForm::firstError(*m_checker, text)) {
            SpellingForm spelling(*m_checker, std::move(text));
            m_session.screens().show(spelling);
            // Read back however the dialog ended, so changes made before its Cancel are kept.
            text = spelling.text();
        } else {
            (void)m_session.ui().systemBox(platform::SystemBox{
                .text = kSpellCheckComplete,
                .title = kSpellCheckTitle,
                .icon = platform::BoxIcon::None,
                .buttons = platform::BoxButtons::Ok,
                .defaultButton = platform::BoxAnswer::Ok,
            });
        }
        // Copied before the move below empties the local text.
        m_area = text;
        m_corrected = std::move(text);
    });
}

void SpellCheckerForm::exitButton() {
    m_button = "EXIT";
    release();
    close();
}

void SpellCheckerForm::cancelButton() {
    m_button = "CANCEL";
    release();
    close();
}

// Closing without a button counts as Exit; until a check has run, the corrected text equals the
// given one.
std::string SpellCheckerForm::result() const {
    return m_button == "CANCEL" ? m_given : m_corrected;
}

std::string spell_checker_using_msword(Session& session, const std::string& text) {
    SpellCheckerForm form(session, text);
    session.screens().show(form);
    // Covers a form closed by neither button; after one of them the checker is already gone and
    // this does nothing.
    form.release();
    return form.result();
}

}  // namespace quorvane::core

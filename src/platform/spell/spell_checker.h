#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace quorvane::platform {

/// The environment variable that names the folders of spelling dictionaries (separated by
/// ':'); when set, only these folders are searched.
inline constexpr const char* kSpellFoldersVariable = "QUORVANE_SPELL_DICTIONARIES";
/// The environment variable that names the preferred dictionary's language ("en_GB").
inline constexpr const char* kSpellLanguageVariable = "QUORVANE_SPELL_LANGUAGE";
/// The language chosen when none is asked for and several are installed.
inline constexpr const char* kDefaultSpellLanguage = "en_US";

/// One installed Hunspell dictionary: its language ("en_US") and its two files.
struct SpellDictionary {
    std::string language;
    std::filesystem::path affixFile;  // en_US.aff
    std::filesystem::path wordFile;   // en_US.dic
};

/// The folders dictionaries are looked for in: those of `override` (':'-separated) when it
/// is not empty; else those of QUORVANE_SPELL_DICTIONARIES when it is set; else Hunspell's
/// own DICPATH followed by the system folders (/usr/share/hunspell, /usr/share/myspell).
std::vector<std::filesystem::path> spellDictionaryFolders(std::string_view override = {});

/// The dictionaries in `folders`: every readable "<language>.aff" with its ".dic" beside
/// it, in folder order and, within a folder, by language; a language found twice is kept
/// from the first folder.
std::vector<SpellDictionary> findSpellDictionaries(
    const std::vector<std::filesystem::path>& folders);

/// The dictionary of `language` among `dictionaries`; with an empty language the one of
/// QUORVANE_SPELL_LANGUAGE, else en_US, else the first. nullopt when none is installed
/// (or the language asked for is not).
std::optional<SpellDictionary> chooseSpellDictionary(
    const std::vector<SpellDictionary>& dictionaries, std::string_view language = {});

/// A word of a text as the checker sees it: where it starts (in bytes), its length, and
/// whether it is to be checked at all (words with digits and words all in capitals are not).
struct SpellWord {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool checkable = true;
};

/// The words of a UTF-8 text: runs of letters and digits, apostrophes inside a word kept
/// with it ("don't"), hyphens and all other marks separating words.
std::vector<SpellWord> spellWords(std::string_view text);

/// A loaded dictionary: checks words and suggests spellings. Words are UTF-8 whatever the
/// dictionary's own encoding. One object serves one thread.
class SpellChecker {
public:
    /// Loads a dictionary; nullptr when its files cannot be read.
    static std::unique_ptr<SpellChecker> open(const SpellDictionary& dictionary);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    const SpellDictionary& dictionary() const { return m_dictionary; }
    /// True when the dictionary knows the word (an empty word is correct).
    [[nodiscard]] bool check(std::string_view word) const;
    /// The dictionary's suggestions for a word, best first; empty when it has none.
    [[nodiscard]] std::vector<std::string> suggest(std::string_view word) const;
    /// Accepts a word for the rest of this object's life (not written to the dictionary).
    void accept(std::string_view word);

private:
    SpellChecker(SpellDictionary dictionary, std::unique_ptr<Hunspell> engine, bool utf8);
    std::string toDictionary(std::string_view word) const;
    std::string fromDictionary(const std::string& word) const;

    SpellDictionary m_dictionary;
    std::unique_ptr<Hunspell> m_engine;
    bool m_utf8 = true;
};

}  // namespace quorvane::platform

/*
 * Checks that the spelling code finds installed dictionaries, picks one by language, cuts a text
 * into words, and checks and corrects those words. The tests follow that path: folders give
 * dictionary pairs, a pair is chosen, and SpellChecker::open turns it into a checker. Dictionaries
 * are mostly written into a temporary folder by ownDictionary, so results rest on known words; one
 * test uses the system's en_US pair and skips itself when that is absent. Environment variables
 * are state shared by the whole process, so tests that depend on them hold a ScopedEnv.
 */
#include "platform/spell/spell_checker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::SpellChecker;
using platform::SpellDictionary;
using platform::SpellWord;

/// A small dictionary of our own in `folder`, so the tests do not hang on which words the
/// installed one holds.
SpellDictionary ownDictionary(const fs::path& folder, const std::string& language = "xx_TEST",
                              const std::string& encoding = "UTF-8",
                              const std::string& words = "3\nhello\nworld\ncatalog\n") {
    // SET names the encoding in which Hunspell reads both files, so the bytes in `words` must
    // already be in `encoding`; nothing is converted here. TRY lists the letters Hunspell tries
    // when it builds suggestions. The first line of `words` is the word count, as in "3" before
    // three words.
    writeFile(folder / (language + ".aff"), "SET " + encoding + "\nTRY esiarntolcdugmphbyfvkw\n");
    writeFile(folder / (language + ".dic"), words);
    return {language, folder / (language + ".aff"), folder / (language + ".dic")};
}

/// Sets (or removes) an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive this object; a literal or a constant does.
    // A value of nullopt removes the variable, which differs from setting it to an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            // Copied into a string before apply runs, because setenv and unsetenv may invalidate
            // the pointer that getenv returned.
            m_old = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(m_old); }
    // A copy would restore the old value a second time, perhaps after another test had set its
    // own.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    const char* m_name;
    // Stays nullopt if the variable did not exist, so the destructor removes it again instead of
    // leaving it empty.
    std::optional<std::string> m_old;
};

// --- where dictionaries are looked for ----------------------------------------------------

TEST(SpellDictionaryFolders, AnOverrideIsSplitAndAloneSearched) {
    // Set to a different folder to show that the argument wins over the variable. In
    // "/a/dicts::/b" the empty part between the two colons is dropped, leaving two folders.
    const ScopedEnv env(platform::kSpellFoldersVariable, "/ignored");
    EXPECT_EQ(platform::spellDictionaryFolders("/a/dicts::/b"),
              (std::vector<fs::path>{"/a/dicts", "/b"}));
}

TEST(SpellDictionaryFolders, TheEnvironmentVariableReplacesTheSystemFolders) {
    const ScopedEnv env(platform::kSpellFoldersVariable, "/opt/dicts");
    EXPECT_EQ(platform::spellDictionaryFolders(), (std::vector<fs::path>{"/opt/dicts"}));
}

TEST(SpellDictionaryFolders, WithoutOverrideDicpathComesBeforeTheSystemFolder) {
    // Removed for the test, since a value from the developer's shell would replace the list
    // checked here.
    const ScopedEnv own(platform::kSpellFoldersVariable, std::nullopt);
    const ScopedEnv dicpath("DICPATH", "/home/me/dicts");
    const std::vector<fs::path> folders = platform::spellDictionaryFolders();
    // ASSERT and not EXPECT, because the next lines index the first two entries. More folders may
    // follow them.
    ASSERT_GE(folders.size(), 2U);
    EXPECT_EQ(folders[0], fs::path("/home/me/dicts"));
    EXPECT_EQ(folders[1], fs::path("/usr/share/hunspell"));
}

TEST(FindSpellDictionaries, PairsOfFilesInFolderOrderFirstLanguageWins) {
    TempDir dir;
    ownDictionary(dir.path() / "one", "fr_FR");
    ownDictionary(dir.path() / "one", "de_DE");
    ownDictionary(dir.path() / "two", "fr_FR");
    ownDictionary(dir.path() / "two", "it_IT");
    // An affix file without its word list is no dictionary.
    writeFile(dir.path() / "two" / "es_ES.aff", "SET UTF-8\n");
    // The folder "missing" does not exist and must be passed over without an error. fr_FR is in
    // both other folders, and the paths checked below show that the pair from "one" is kept.
    const std::vector<SpellDictionary> found = platform::findSpellDictionaries(
        {dir.path() / "missing", dir.path() / "one", dir.path() / "two"});
    std::vector<std::string> languages;
    for (const SpellDictionary& dictionary : found) {
        languages.push_back(dictionary.language);
    }
    // fr_FR was written before de_DE, yet de_DE comes first, so the order does not follow that of
    // writing.
    EXPECT_EQ(languages, (std::vector<std::string>{"de_DE", "fr_FR", "it_IT"}));
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[1].affixFile, dir.path() / "one" / "fr_FR.aff");
    EXPECT_EQ(found[1].wordFile, dir.path() / "one" / "fr_FR.dic");
}

struct ChooseRow {
    const char* name;
    std::vector<std::string> installed;
    std::string asked;
    // nullopt means the variable is not set at all.
    std::optional<std::string> environment;
    // nullopt means that no dictionary may be chosen.
    std::optional<std::string> chosen;
};

class ChooseSpellDictionary : public ::testing::TestWithParam<ChooseRow> {};

TEST_P(ChooseSpellDictionary, PicksTheLanguage) {
    const ChooseRow& row = GetParam();
    const ScopedEnv env(platform::kSpellLanguageVariable, row.environment);
    std::vector<SpellDictionary> installed;
    for (const std::string& language : row.installed) {
        installed.push_back({language, language + ".aff", language + ".dic"});
    }
    const std::optional<SpellDictionary> chosen =
        platform::chooseSpellDictionary(installed, row.asked);
    // Reduced to the language so that "none chosen" and "wrong one chosen" both show up in one
    // comparison.
    EXPECT_EQ(chosen ? std::optional<std::string>(chosen->language) : std::nullopt, row.chosen);
}

// The rows fix the precedence: language asked, then environment, then en_US, then the first
// installed. An uninstalled environment language falls through to en_US, but an uninstalled
// language asked for gives nothing, so a caller's explicit wish is not silently swapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseSpellDictionary,
    ::testing::Values(
        ChooseRow{"NoneInstalled", {}, "", std::nullopt, std::nullopt},
        ChooseRow{"UsEnglishByDefault", {"de_DE", "en_US", "fr_FR"}, "", std::nullopt, "en_US"},
        ChooseRow{"TheFirstWithoutUsEnglish", {"de_DE", "fr_FR"}, "", std::nullopt, "de_DE"},
        ChooseRow{"TheEnvironmentsLanguage", {"de_DE", "en_US"}, "", "de_DE", "de_DE"},
        ChooseRow{"AnUninstalledEnvironmentLanguage", {"en_US"}, "", "nl_NL", "en_US"},
        ChooseRow{"TheLanguageAsked", {"de_DE", "en_US"}, "de_DE", "en_US", "de_DE"},
        ChooseRow{"AnUninstalledLanguageAsked", {"en_US"}, "de_DE", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<ChooseRow>& info) { return std::string(info.param.name); });

// --- words of a text ----------------------------------------------------------------------

struct WordsRow {
    const char* name;
    std::string text;
    std::vector<std::string> words;  // the checkable ones; others as "[word]"
};

class SpellWords : public ::testing::TestWithParam<WordsRow> {};

TEST_P(SpellWords, SplitsTheText) {
    const WordsRow& row = GetParam();
    std::vector<std::string> words;
    for (const SpellWord& word : platform::spellWords(row.text)) {
        const std::string text = row.text.substr(word.offset, word.length);
        words.push_back(word.checkable ? text : "[" + text + "]");
    }
    EXPECT_EQ(words, row.words);
}

// Words with digits and words of several capitals are found but not checkable, while a lone "I"
// is. An apostrophe belongs to a word just when letters stand on both sides, so "dogs'" gives
// "dogs". The literal with \xff is split in two because "cd" would otherwise be read as more hex
// digits of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellWords,
    ::testing::Values(
        WordsRow{"Empty", "", {}}, WordsRow{"BlanksAndMarks", "  ,.;!  ", {}},
        WordsRow{"PunctuationSeparates", "Ship it, please.", {"Ship", "it", "please"}},
        WordsRow{"ApostropheInsideAWord", "don't 'quoted' it's", {"don't", "quoted", "it's"}},
        WordsRow{"CurlyApostrophe", "don\u2019t", {"don\u2019t"}},
        WordsRow{"HyphenSeparates", "gift-wrap", {"gift", "wrap"}},
        WordsRow{"NumbersAndCodesAreNotChecked",
                 "SKU AB12 order 1042 x2",
                 {"[SKU]", "[AB12]", "order", "[1042]", "[x2]"}},
        WordsRow{"OneCapitalIsAWord", "I am", {"I", "am"}},
        WordsRow{"AccentedLetters", "caf\u00e9 na\u00efve", {"caf\u00e9", "na\u00efve"}},
        WordsRow{"CurlyQuotesSeparate", "\u201cHello\u201d", {"Hello"}},
        WordsRow{"InvalidBytesSeparate",
                 "ab\xff"
                 "cd",
                 {"ab", "cd"}},
        WordsRow{"TrailingApostrophe", "dogs' bowls", {"dogs", "bowls"}}),
    [](const ::testing::TestParamInfo<WordsRow>& info) { return std::string(info.param.name); });

// --- checking and suggesting --------------------------------------------------------------

TEST(SpellChecker, ChecksAndSuggestsFromItsDictionary) {
    TempDir dir;
    auto checker = SpellChecker::open(ownDictionary(dir.path()));
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->check("hello"));
    // Empty input counts as correct and, further down, yields no suggestions.
    EXPECT_TRUE(checker->check(""));
    EXPECT_FALSE(checker->check("helo"));
    const std::vector<std::string> suggestions = checker->suggest("helo");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "hello");
    EXPECT_TRUE(checker->suggest("").empty());
}

TEST(SpellChecker, AcceptedWordsAreCorrectForItsLife) {
    TempDir dir;
    auto checker = SpellChecker::open(ownDictionary(dir.path()));
    ASSERT_NE(checker, nullptr);
    EXPECT_FALSE(checker->check("Quorvane"));
    checker->accept("Quorvane");
    EXPECT_TRUE(checker->check("Quorvane"));
    // The files are written afresh with the same three words, so the second checker shows that
    // acceptance belongs to one checker object and not to the process.
    auto again = SpellChecker::open(ownDictionary(dir.path()));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->check("Quorvane"));
}

TEST(SpellChecker, ALatinOneDictionaryTakesAndGivesUtf8) {
    TempDir dir;
    auto checker = SpellChecker::open(
        ownDictionary(dir.path(), "xx_LATIN", "ISO8859-1", "2\ncaf\xe9\nhello\n"));
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->check("caf\u00e9"));
    const std::vector<std::string> suggestions = checker->suggest("cafe");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "caf\u00e9");
}

TEST(SpellChecker, MissingFilesGiveNoChecker) {
    TempDir dir;
    // Neither file was written, and failure is reported as a null pointer, so callers must test
    // the result before use.
    EXPECT_EQ(SpellChecker::open({"xx", dir.path() / "xx.aff", dir.path() / "xx.dic"}), nullptr);
}

TEST(SpellChecker, TheInstalledUsEnglishDictionary) {
    // The folder and language are passed explicitly, so environment settings do not alter the
    // choice, and asking for en_US cannot fall back to another language.
    const std::optional<SpellDictionary> dictionary = platform::chooseSpellDictionary(
        platform::findSpellDictionaries({"/usr/share/hunspell"}), "en_US");
    if (!dictionary) {
        GTEST_SKIP() << "no en_US dictionary in /usr/share/hunspell (package hunspell-en-us)";
    }
    auto checker = SpellChecker::open(*dictionary);
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->check("Please"));
    EXPECT_TRUE(checker->check("don't"));
    EXPECT_TRUE(checker->check("don\u2019t"));
    EXPECT_FALSE(checker->check("recieve"));
    const std::vector<std::string> suggestions = checker->suggest("recieve");
    // Looked for anywhere in the list, as its rank depends on the installed dictionary.
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
}

}  // namespace
}  // namespace quorvane::testing

/*
 * Finds Hunspell dictionaries on disk, cuts UTF-8 text into words, and checks or corrects those
 * words through a loaded engine. The folder list feeds the search, the search result feeds the
 * choice of one dictionary, and the chosen one is opened as a checker. Splitting text needs no
 * dictionary: it yields byte ranges that a caller cuts out of the same text and passes to the
 * checker. Words cross into the engine in the dictionary's own encoding and suggestions come back
 * as UTF-8, so both conversions depend on the encoding flag fixed at opening.
 */
#include "platform/spell/spell_checker.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

namespace quorvane::platform {

namespace {

namespace fs = std::filesystem;

// Empty pieces are dropped, so an empty list gives no folders. For "/a::/b" the pieces end at 2, 3
// and 6: "/a" is kept, the empty one at 3 is skipped, "/b" is kept, and start becomes 7, past the
// size of 6, which ends the loop.
std::vector<fs::path> splitFolders(std::string_view list) {
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        // A missing ':' gives npos, which min cuts to the end of the list so that the last folder
        // is taken too.
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) {
            folders.emplace_back(std::string(list.substr(start, end - start)));
        }
        start = end + 1;
    }
    return folders;
}

// Unset and empty variables look the same to the caller; use getenv directly where the difference
// matters.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool readable(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return false;
    }
    // Being a regular file does not prove that this process may read it, so it is opened as well.
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

/// One code point of UTF-8 text at `offset`: its value and its length in bytes; an
/// invalid byte reads as one byte of U+FFFD, so it separates words.
struct CodePoint {
    char32_t value = 0xFFFD;
    std::size_t length = 1;
};

// The offset must lie inside the text. The lead byte gives the length and the top bits, and each
// following byte adds six: E2 80 99 starts as 2, becomes 0x80, then 0x2019. A sequence cut short
// or broken returns the default, one byte long, so callers always move forward and retry at the
// next byte.
CodePoint decodeAt(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {};
    }
    if (offset + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

bool isApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

}  // namespace

std::vector<fs::path> spellDictionaryFolders(std::string_view override) {
    if (!override.empty()) {
        return splitFolders(override);
    }
    // A variable set to nothing still counts as set: the list is then empty and the system folders
    // are not searched.
    if (const char* own = std::getenv(kSpellFoldersVariable); own != nullptr) {
        return splitFolders(own);
    }
    std::vector<fs::path> folders = splitFolders(environment("DICPATH"));
    for (const char* system : {"/usr/share/hunspell", "/usr/share/myspell",
                               "/usr/share/myspell/dicts", "/usr/local/share/hunspell"}) {
        folders.emplace_back(system);
    }
    return folders;
}

std::vector<SpellDictionary> findSpellDictionaries(const std::vector<fs::path>& folders) {
    std::vector<SpellDictionary> found;
    std::set<std::string> languages;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            continue;
        }
        std::vector<SpellDictionary> here;
        // The error overloads keep an unreadable folder from throwing; a failure midway ends this
        // folder's scan but keeps the pairs already found.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const fs::path& affix = it->path();
            if (affix.extension() != ".aff") {
                continue;
            }
            fs::path words = affix;
            words.replace_extension(".dic");
            if (readable(affix) && readable(words)) {
                here.push_back({affix.stem().string(), affix, words});
            }
        }
        // Directory iteration has no specified order, so sorting makes the result, and the
        // fallback to its first entry, repeatable.
        std::sort(here.begin(), here.end(), [](const SpellDictionary& a, const SpellDictionary& b) {
            return a.language < b.language;
        });
        for (SpellDictionary& dictionary : here) {
            // The set spans all folders, so an earlier folder's dictionary hides a later one of
            // the same language. The insert copies the name before the entry is moved away.
            if (languages.insert(dictionary.language).second) {
                found.push_back(std::move(dictionary));
            }
        }
    }
    return found;
}

std::optional<SpellDictionary> chooseSpellDictionary(
    const std::vector<SpellDictionary>& dictionaries, std::string_view language) {
    const auto byLanguage = [&](std::string_view wanted) -> std::optional<SpellDictionary> {
        for (const SpellDictionary& dictionary : dictionaries) {
            if (dictionary.language == wanted) {
                return dictionary;
            }
        }
        return std::nullopt;
    };
    // A language passed in is strict, with no fallback; the one from the environment is only a
    // preference and falls through when it is not installed.
    if (!language.empty()) {
        return byLanguage(language);
    }
    if (const std::string asked = environment(kSpellLanguageVariable); !asked.empty()) {
        if (auto dictionary = byLanguage(asked)) {
            return dictionary;
        }
    }
    if (auto dictionary = byLanguage(kDefaultSpellLanguage)) {
        return dictionary;
    }
    if (dictionaries.empty()) {
        return std::nullopt;
    }
    return dictionaries.front();
}

std::vector<SpellWord> spellWords(std::string_view text) {
    std::vector<SpellWord> words;
    std::size_t offset = 0;
    while (offset < text.size()) {
        CodePoint point = decodeAt(text, offset);
        if (!QChar::isLetterOrNumber(point.value)) {
            offset += point.length;
            continue;
        }
        SpellWord word{offset, 0, true};
        bool digits = false;
        int letters = 0;
        int capitals = 0;
        std::size_t end = offset;
        // This loop decodes the first character again, so that it is counted too, and therefore
        // always takes at least one character.
        while (end < text.size()) {
            point = decodeAt(text, end);
            if (QChar::isLetterOrNumber(point.value)) {
                digits = digits || QChar::isDigit(point.value);
                if (QChar::isLetter(point.value)) {
                    ++letters;
                    capitals += QChar::isUpper(point.value) ? 1 : 0;
                }
                end += point.length;
                continue;
            }
            // An apostrophe belongs to the word only between two of its letters.
            if (isApostrophe(point.value) && end + point.length < text.size() &&
                QChar::isLetterOrNumber(decodeAt(text, end + point.length).value)) {
                end += point.length;
                continue;
            }
            break;
        }
        word.length = end - offset;
        // Numbers, codes and words in capitals (SKUs, state codes) are not words to
        // correct.
        word.checkable = !digits && !(letters > 1 && capitals == letters);
        words.push_back(word);
        offset = end;
    }
    return words;
}

std::unique_ptr<SpellChecker> SpellChecker::open(const SpellDictionary& dictionary) {
    if (!readable(dictionary.affixFile) || !readable(dictionary.wordFile)) {
        return nullptr;
    }
    auto engine = std::make_unique<Hunspell>(dictionary.affixFile.string().c_str(),
                                             dictionary.wordFile.string().c_str());
    std::string encoding = engine->get_dict_encoding();
    // Upper case lets "utf-8" match below; the unsigned char parameter keeps bytes above 0x7F
    // valid for toupper.
    std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool utf8 = encoding.empty() || encoding == "UTF-8" || encoding == "UTF8";
    // The constructor is private, which make_unique cannot reach.
    return std::unique_ptr<SpellChecker>(new SpellChecker(dictionary, std::move(engine), utf8));
}

SpellChecker::SpellChecker(SpellDictionary dictionary, std::unique_ptr<Hunspell> engine, bool utf8)
    : m_dictionary(std::move(dictionary)), m_engine(std::move(engine)), m_utf8(utf8) {}

// Defined here, where Hunspell is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete the engine.
SpellChecker::~SpellChecker() = default;

std::string SpellChecker::toDictionary(std::string_view word) const {
    // Hunspell's dictionaries spell the apostrophe as ASCII; a typed curly one is the same.
    std::string text;
    text.reserve(word.size());
    for (std::size_t at = 0; at < word.size();) {
        // The curly apostrophe takes three bytes in UTF-8, so a 7-byte "don’t" becomes 5 bytes.
        // This runs before the encoding step, so it holds for every dictionary.
        if (word.substr(at, 3) == "\u2019") {
            text += '\'';
            at += 3;
        } else {
            text += word[at++];
        }
    }
    if (m_utf8) {
        return text;
    }
    QStringEncoder encoder(m_engine->get_dict_encoding().c_str());
    // When Qt has no converter for the encoding, the word goes to the engine as UTF-8;
    // fromDictionary likewise returns its input unchanged.
    if (!encoder.isValid()) {
        return text;
    }
    const QByteArray bytes = encoder.encode(QString::fromUtf8(text.data(), text.size()));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The reverse of toDictionary except for apostrophes: a curly one that was made plain is not
// restored.
std::string SpellChecker::fromDictionary(const std::string& word) const {
    if (m_utf8) {
        return word;
    }
    QStringDecoder decoder(m_engine->get_dict_encoding().c_str());
    if (!decoder.isValid()) {
        return word;
    }
    const QString text = decoder.decode(QByteArrayView(word.data(), word.size()));
    return text.toStdString();
}

bool SpellChecker::check(std::string_view word) const {
    if (word.empty()) {
        return true;
    }
    return m_engine->spell(toDictionary(word));
}

std::vector<std::string> SpellChecker::suggest(std::string_view word) const {
    std::vector<std::string> suggestions;
    if (word.empty()) {
        return suggestions;
    }
    // The engine's order is kept.
    for (const std::string& suggestion : m_engine->suggest(toDictionary(word))) {
        suggestions.push_back(fromDictionary(suggestion));
    }
    return suggestions;
}

void SpellChecker::accept(std::string_view word) {
    if (!word.empty()) {
        // Added in the same converted form that check looks up, so a word accepted with a curly
        // apostrophe also matches when typed with a plain one.
        m_engine->add(toDictionary(word));
    }
}

}  // namespace quorvane::platform

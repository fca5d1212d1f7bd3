/*
 * Checks the conversion between single-byte code pages and UTF-8 in three ways. Chosen samples
 * must decode to a given text and encode back to the same bytes, characters or byte sequences
 * without a counterpart must turn into question marks, and a loop puts all 256 byte values of
 * three code pages through both directions. The parameterized cases carry their own names, which
 * become the test names.
 */
#include "platform/files/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::platform {
namespace {

struct CodePageCase {
    const char* name;
    CodePage codePage;
    std::string bytes;
    std::string utf8;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of a dump of the object.
void PrintTo(const CodePageCase& c, std::ostream* os) {
    *os << c.name;
}

class CodePageRoundTrip : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageRoundTrip, DecodesAndEncodesBack) {
    const CodePageCase& c = GetParam();
    EXPECT_EQ(decodeCodePage(c.bytes, c.codePage), c.utf8);
    EXPECT_EQ(encodeCodePage(c.utf8, c.codePage), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, CodePageRoundTrip,
    ::testing::Values(
        CodePageCase{"AsciiIsAsciiEverywhere", CodePage::Dos437, "Order 12", "Order 12"},
        CodePageCase{"Windows1252Euro", CodePage::Windows1252, "\x80 5", "\u20AC 5"},
        CodePageCase{"Windows1252Latin", CodePage::Windows1252, "M\xFCller \xE9t\xE9",
                     "M\u00FCller \u00E9t\u00E9"},
        CodePageCase{"Windows1252Quotes", CodePage::Windows1252, "\x93x\x94 \x96",
                     "\u201Cx\u201D \u2013"},
        CodePageCase{"Windows1252UndefinedByteKept", CodePage::Windows1252, "\x81", "\u0081"},
        CodePageCase{"Dos437Umlauts", CodePage::Dos437, "M\x81ller \x8E", "M\u00FCller \u00C4"},
        CodePageCase{"Dos437BoxAndGreek", CodePage::Dos437, "\xC9\xCD\xE0\xE1",
                     "\u2554\u2550\u03B1\u00DF"},
        CodePageCase{"Dos850Nordic", CodePage::Dos850, "\x9D\x9B \x90", "\u00D8\u00F8 \u00C9"},
        CodePageCase{"Dos850Accented", CodePage::Dos850, "\xB7\xD4", "\u00C0\u00C8"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplacementCase {
    const char* name;
    std::string utf8;
    std::string windows1252;
};

void PrintTo(const ReplacementCase& c, std::ostream* os) {
    *os << c.name;
}

// One way only: a question mark cannot be turned back into the character it replaced.
class CodePageReplacement : public ::testing::TestWithParam<ReplacementCase> {};

TEST_P(CodePageReplacement, WritesAQuestionMarkForWhatTheCodePageLacks) {
    const ReplacementCase& c = GetParam();
    EXPECT_EQ(encodeCodePage(c.utf8, CodePage::Windows1252), c.windows1252);
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageReplacement,
                         ::testing::Values(ReplacementCase{"Greek", "\u03A9mega", "?mega"},
                                           ReplacementCase{"Cjk", "a\u4E2Db", "a?b"},
                                           ReplacementCase{"Emoji", "x\U0001F600y", "x?y"},
                                           ReplacementCase{"StrayContinuationByte", "a\x80z",
                                                           "a?z"},
                                           ReplacementCase{"CutSequence", "ab\xC3", "ab?"},
                                           ReplacementCase{"OverlongSlash", "\xC0\xAF", "??"},
                                           ReplacementCase{"Surrogate", "\xED\xA0\x80", "???"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, DecodesEveryByteOfEveryCodePage) {
    for (CodePage cp : {CodePage::Dos437, CodePage::Dos850, CodePage::Windows1252}) {
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(b));
            std::string utf8 = decodeCodePage(one, cp);
            // Passes only if no two bytes of a code page decode to the same character and if
            // undefined bytes survive. Byte 0x81 in Windows-1252, for example, has to travel as
            // U+0081 and come back as 0x81.
            EXPECT_EQ(encodeCodePage(utf8, cp), one) << codePageName(cp) << " byte " << b;
        }
    }
}

}  // namespace
}  // namespace quorvane::platform

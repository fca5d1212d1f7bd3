/*
 * Converts text between UTF-8 and three single-byte code pages. Bytes below 0x80 are copied
 * unchanged both ways; the others go through a 128-entry table for the chosen page, indexed by
 * byte minus 0x80 when decoding and searched for the character when encoding. Encoding first
 * checks that the UTF-8 is well formed, then either puts in a replacement or refuses the text,
 * depending on the function called.
 */
#include "platform/files/code_page.h"

#include <array>
#include <cstdint>

namespace quorvane::platform {
namespace {

using HighHalf = std::array<char16_t, 128>;

// Characters of the bytes 0x80-0xFF; the lower half of all three is ASCII.
constexpr HighHalf kDos437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The position in the table is the byte minus 0x80, so the order must not change: the third entry,
// 0x00E9, belongs to byte 0x82.
constexpr HighHalf kDos850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it leaves undefined
// keep the C1 control of the same number, so reading and writing back is lossless.
constexpr HighHalf makeWindows1252() {
    constexpr char16_t kC1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    HighHalf table{};
    for (int i = 0; i < 128; ++i) {
        // The first 32 entries come from the list, the rest equal their own byte: index 0 gives
        // 0x20AC for byte 0x80, index 0x69 gives 0x00E9 for byte 0xE9.
        table[static_cast<size_t>(i)] = i < 32 ? kC1[i] : static_cast<char16_t>(0x80 + i);
    }
    return table;
}

constexpr HighHalf kWindows1252 = makeWindows1252();

const HighHalf& highHalf(CodePage codePage) {
    switch (codePage) {
        case CodePage::Dos437:
            return kDos437;
        case CodePage::Dos850:
            return kDos850;
        case CodePage::Windows1252:
            break;
    }
    // Windows-1252 leaves the switch by break, so the function returns a table for any value it is
    // given.
    return kWindows1252;
}

// Three bytes are enough because the tables hold 16-bit characters and no surrogates. The euro
// sign 0x20AC, for example, becomes E2 82 AC.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one well-formed UTF-8 sequence at `i`; returns its length, or 0 when the bytes there
// are not one (overlong forms, surrogates and stray continuation bytes included).
size_t readUtf8(std::string_view s, size_t i, char32_t& c) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    // The first byte alone gives the length. Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and
    // 0xC1 could only begin overlong forms, and 0xF5 upwards would pass 0x10FFFF. The caller must
    // make sure that `i` lies inside the text.
    size_t length = b0 < 0xC2 ? 0 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : b0 < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        return 0;
    }
    // The shift keeps just the data bits of the first byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t v = b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        v = (v << 6) | (byte(i + k) & 0x3F);
    }
    // These ranges can be tested only on the finished value; the two-byte form needs no test,
    // since a first byte of 0xC2 or more already gives at least 0x80.
    if ((length == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) ||
        (length == 4 && (v < 0x10000 || v > 0x10FFFF))) {
        return 0;
    }
    c = v;
    return length;
}

// Returns the byte for a character, or -1 when the code page lacks it. 0x00E9 gives 0xE9 in
// Windows-1252 and 0x82 in DOS 437.
int encodeChar(char32_t c, CodePage codePage) {
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    // In this range the byte equals the character, so the search is needed only for the 32 entries
    // below it.
    if (codePage == CodePage::Windows1252 && c >= 0xA0 && c <= 0xFF) {
        return static_cast<int>(c);
    }
    const HighHalf& table = highHalf(codePage);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

}  // namespace

const char* codePageName(CodePage codePage) {
    switch (codePage) {
        case CodePage::Dos437:
            return "DOS 437";
        case CodePage::Dos850:
            return "DOS 850";
        case CodePage::Windows1252:
            break;
    }
    return "Windows-1252";
}

void appendDecoded(std::string_view bytes, CodePage codePage, std::string& out) {
    const HighHalf& table = highHalf(codePage);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            appendUtf8(table[b - 0x80], out);
        }
    }
}

std::string decodeCodePage(std::string_view bytes, CodePage codePage) {
    std::string out;
    // A lower bound only: a byte from 0x80 up grows to two or three bytes of UTF-8.
    out.reserve(bytes.size());
    appendDecoded(bytes, codePage, out);
    return out;
}

void appendEncoded(std::string_view utf8, CodePage codePage, std::string& out, char replacement) {
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += utf8[i];
            ++i;
            continue;
        }
        char32_t c = 0;
        size_t length = readUtf8(utf8, i, c);
        // Only one byte is skipped, so each bad byte gets its own replacement: a text ending in E2
        // 82 gives two. A well-formed character the page lacks gives one, whatever its length.
        if (length == 0) {
            out += replacement;
            ++i;
            continue;
        }
        int encoded = encodeChar(c, codePage);
        out += encoded < 0 ? replacement : static_cast<char>(encoded);
        i += length;
    }
}

bool encodeCodePageExactly(std::string_view utf8, CodePage codePage, std::string& out) {
    // The output is emptied before the input is read, so `utf8` must not be a view of `out`.
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += utf8[i];
            ++i;
            continue;
        }
        char32_t c = 0;
        size_t length = readUtf8(utf8, i, c);
        // Bad UTF-8 and a missing character are handled alike; at the first of either the function
        // stops and `out` holds only the part before it.
        int encoded = length == 0 ? -1 : encodeChar(c, codePage);
        if (encoded < 0) {
            return false;
        }
        out += static_cast<char>(encoded);
        i += length;
    }
    return true;
}

std::string encodeCodePage(std::string_view utf8, CodePage codePage, char replacement) {
    std::string out;
    // The result never exceeds the input, since every character or bad byte yields one byte.
    out.reserve(utf8.size());
    appendEncoded(utf8, codePage, out, replacement);
    return out;
}

}  // namespace quorvane::platform

/*
 * Builds the code in one pass, mapping each letter to a digit class and carrying the last class
 * that counted, which is enough to drop repeats.
 */
#include "platform/store/soundex.h"

namespace quorvane::platform {

namespace {

// The digit of a consonant; '0' for the vowels and Y, which separate equal digits, and
// ' ' for H and W, which do not.
char codeOf(char upperLetter) {
    switch (upperLetter) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            return '1';
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            return '2';
        case 'D':
        case 'T':
            return '3';
        case 'L':
            return '4';
        case 'M':
        case 'N':
            return '5';
        case 'R':
            return '6';
        case 'H':
        case 'W':
            return ' ';
        default:
            return '0';
    }
}

}  // namespace

std::string soundex(std::string_view name) {
    std::string code;
    char previous = 0;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        // Skipped characters leave `previous` alone, so equal digits either side of a hyphen still
        // count once.
        if (c < 'A' || c > 'Z') {
            continue;
        }
        const char digit = codeOf(c);
        if (code.empty()) {
            code.push_back(c);
            // The first letter's digit is remembered though not written: in "Pfister" the f, also
            // 1, adds nothing.
            previous = digit;
            continue;
        }
        if (digit == ' ') {
            continue;
        }
        if (digit != '0' && digit != previous) {
            code.push_back(digit);
            if (code.size() == 4) {
                return code;
            }
        }
        // Vowels are recorded too: in "Tymczak" z repeats c's 2 and is dropped, then a sets '0',
        // so k's 2 is written.
        previous = digit;
    }
    // "Lee" is padded to "L000"; without the test, a text with no letters would become "0000".
    if (!code.empty()) {
        code.resize(4, '0');
    }
    return code;
}

}  // namespace quorvane::platform

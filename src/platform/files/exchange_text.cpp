/*
 * Turns stored values into the plain text of exchange files, reads logicals back, and converts
 * that text between UTF-8 and a file's encoding. exchangeValueText picks a form by the type the
 * value holds and passes text and dates to the local helpers. TextCodec works on whole pieces: its
 * UTF-8 side checks and copies, its Windows-1252 side goes through the code-page functions. Only
 * TextCodec holds state, the encoding it was built with, so calls need no set order.
 */
#include "platform/files/exchange_text.h"

#include "platform/files/code_page.h"

#include <fstream>
#include <system_error>

#include <QByteArray>

namespace quorvane::platform {
namespace {

std::string trimmedText(const std::string& text, TextTrim trim) {
    switch (trim) {
        case TextTrim::None:
            return text;
        case TextTrim::Right:
            return rtrim(text);
        case TextTrim::Both:
            return alltrim(text);
    }
    return text;
}

std::string dateText(Date date, DateStyle style) {
    if (date.isEmpty()) {
        return {};
    }
    switch (style) {
        case DateStyle::Mdy:
            return date.toMdy();
        case DateStyle::Dtos:
            return date.toDtos();
        case DateStyle::Iso:
            return date.toIso();
    }
    return date.toMdy();
}

// An empty value gives empty text, with no stray blank or zero time. With Dtos the colons are
// dropped from the time and it is joined straight to the date, so 09:05:07 becomes 090507; other
// styles put one blank between date and time.
std::string dateTimeText(const DateTime& value, DateStyle style) {
    if (value.isEmpty()) {
        return {};
    }
    std::string time = value.timeText();
    if (style == DateStyle::Dtos) {
        // The 14-digit stamp form: no separators anywhere.
        std::string digits;
        for (char c : time) {
            if (c != ':') {
                digits += c;
            }
        }
        return value.date().toDtos() + digits;
    }
    return dateText(value.date(), style) + " " + time;
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

std::string exchangeValueText(const Value& value, const ValueTextOptions& options, int decimals) {
    const auto& v = value.storage();
    if (const auto* text = std::get_if<std::string>(&v)) {
        return trimmedText(*text, options.textTrim);
    }
    if (const auto* whole = std::get_if<int64_t>(&v)) {
        // Zero or negative decimals leave a whole number bare; only a positive count goes through
        // Decimal to get its places.
        if (decimals > 0) {
            return Decimal(*whole).toString(decimals);
        }
        return std::to_string(*whole);
    }
    if (const auto* number = std::get_if<Decimal>(&v)) {
        return decimals < 0 ? number->toString() : number->toString(decimals);
    }
    if (const auto* logical = std::get_if<bool>(&v)) {
        return *logical ? options.trueText : options.falseText;
    }
    if (const auto* date = std::get_if<Date>(&v)) {
        return dateText(*date, options.dateStyle);
    }
    // Reached once the other types are ruled out. std::get throws if the value holds something
    // else, so a new value type needs its own branch above.
    return dateTimeText(std::get<DateTime>(v), options.dateStyle);
}

std::optional<bool> exchangeLogical(std::string_view text) {
    std::string t = lower(alltrim(text));
    // Strips the dots of the xBase form: ".T." is lowered to ".t." and cut to "t".
    if (t.size() == 3 && t.front() == '.' && t.back() == '.') {
        t = t.substr(1, 1);
    }
    if (t.empty() || t == "f" || t == "n" || t == "false" || t == "no" || t == "0") {
        return false;
    }
    if (t == "t" || t == "y" || t == "true" || t == "yes" || t == "1") {
        return true;
    }
    return std::nullopt;
}

const char* encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? "Windows-1252" : "UTF-8";
}

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Each round steps over one byte and the continuation bytes after it, so the result never splits a
// well-formed character. For "aéb" and 2 characters it returns 3, as "é" takes two bytes.
size_t utf8Offset(std::string_view text, size_t chars) {
    size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
        --chars;
    }
    return i;
}

bool hasControlBytes(std::string_view bytes) {
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20, making accented text look like control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\r' && c != '\n' && c != '\t') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int n = sequenceLength(lead);
        // A sequence cut off by the end of the text is invalid. This check also keeps the reads of
        // the following bytes in range.
        if (n == 0 || i + static_cast<size_t>(n) > text.size()) {
            return false;
        }
        for (int k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) {
                return false;
            }
        }
        if (n >= 3) {
            auto second = static_cast<unsigned char>(text[i + 1]);
            // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
                return false;
            }
        }
        i += static_cast<size_t>(n);
    }
    return true;
}

TextCodec::TextCodec(TextEncoding encoding) : m_encoding(encoding) {}

bool TextCodec::isAvailable() const {
    return true;
}

// UTF-8 output is an unchanged copy made only after the check passes, so a failed check leaves out
// as it was.
bool TextCodec::encode(std::string_view utf8, std::string& out) {
    if (m_encoding == TextEncoding::Utf8) {
        if (!isValidUtf8(utf8)) {
            return false;
        }
        out.assign(utf8);
        return true;
    }
    return encodeCodePageExactly(utf8, CodePage::Windows1252, out);
}

bool TextCodec::decode(std::string_view bytes, std::string& out) {
    if (m_encoding == TextEncoding::Utf8) {
        if (!isValidUtf8(bytes)) {
            return false;
        }
        out.assign(bytes);
        return true;
    }
    // This branch has no failure result, so only UTF-8 files can be refused here.
    out = decodeCodePage(bytes, CodePage::Windows1252);
    return true;
}

std::unique_ptr<std::streambuf> openExchangeFile(const std::filesystem::path& file,
                                                 std::string& error) {
    std::error_code ec;
    // Tested before opening because some platforms let a folder be opened and fail only on
    // reading. The error_code form doesn't throw; a missing path falls through to the open failure
    // below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a file";
        return nullptr;
    }
    auto buffer = std::make_unique<std::filebuf>();
    // Binary mode keeps line ends as they are in the file, with no CR LF translation on Windows.
    if (!buffer->open(file, std::ios::in | std::ios::binary)) {
        error = file.string() + ": cannot be opened for reading";
        return nullptr;
    }
    return buffer;
}

}  // namespace quorvane::platform

#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace quorvane::platform {

/// The character encoding of an exchange file; text inside the program is always UTF-8.
enum class TextEncoding { Utf8, Windows1252 };

/// How dates are written: MM/DD/YYYY, YYYYMMDD (as dtos()) or YYYY-MM-DD.
enum class DateStyle { Mdy, Dtos, Iso };

/// Which blanks are taken off text values before they are written.
enum class TextTrim { None, Right, Both };

/// The plain text forms of values in exchange files.
struct ValueTextOptions {
    DateStyle dateStyle = DateStyle::Mdy;
    std::string trueText = "T";
    std::string falseText = "F";
    TextTrim textTrim = TextTrim::None;
};

/// The text of a value in an exchange file: text (trimmed as the options say), whole
/// numbers, Decimals with `decimals` places (-1: the shortest text that reads back to the
/// value), dates in the options' style (DateTime adds " HH:MM:SS", or "hhmmss" after a
/// YYYYMMDD date), logicals as the options' texts. Empty dates are written as empty text.
std::string exchangeValueText(const Value& value, const ValueTextOptions& options,
                              int decimals = -1);

/// A logical as exchange files write it: T/F, Y/N, .T./.F., TRUE/FALSE, YES/NO or 1/0 in
/// any case; blank is false; nullopt for any other text.
std::optional<bool> exchangeLogical(std::string_view text);

/// The encoding's name in messages ("UTF-8", "Windows-1252").
const char* encodingName(TextEncoding encoding);

/// Number of characters (code points) in UTF-8 text; stray bytes count one each.
size_t utf8Length(std::string_view text);
/// Byte offset of the character `chars` characters into UTF-8 text (its size when shorter).
size_t utf8Offset(std::string_view text, size_t chars);
/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);
/// True when the bytes hold a control character other than carriage return, line feed and
/// tab (a file that is no text, as a peer's answer must be).
bool hasControlBytes(std::string_view bytes);

/// Converts between the program's UTF-8 text and a file's encoding, one piece at a time.
class TextCodec {
public:
    explicit TextCodec(TextEncoding encoding);

    TextEncoding encoding() const { return m_encoding; }
    /// True: both encodings are converted by the program's own code-page tables.
    bool isAvailable() const;
    /// UTF-8 to the file's encoding; false (out unspecified) when the text is not valid
    /// UTF-8 or holds a character the encoding cannot write.
    [[nodiscard]] bool encode(std::string_view utf8, std::string& out);
    /// File bytes to UTF-8; false when the bytes are not valid in the encoding.
    [[nodiscard]] bool decode(std::string_view bytes, std::string& out);

private:
    TextEncoding m_encoding;
};

/// Opens a file for reading as a byte buffer; null with `error` set when it cannot be read.
std::unique_ptr<std::streambuf> openExchangeFile(const std::filesystem::path& file,
                                                 std::string& error);

}  // namespace quorvane::platform

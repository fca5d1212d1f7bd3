#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {

/// The single-byte code pages that xBase files are written in.
enum class CodePage { Dos437, Dos850, Windows1252 };

/// The code page's name in messages ("Windows-1252", "DOS 437", "DOS 850").
const char* codePageName(CodePage codePage);

/// Appends the UTF-8 form of single-byte text to `out`. Every byte has a character, so
/// this cannot fail (bytes that Windows-1252 leaves undefined become the C1 controls).
void appendDecoded(std::string_view bytes, CodePage codePage, std::string& out);
std::string decodeCodePage(std::string_view bytes, CodePage codePage);

/// Appends UTF-8 text in the code page to `out`; a character the code page lacks, and a
/// byte that is not part of well-formed UTF-8, becomes `replacement`.
void appendEncoded(std::string_view utf8, CodePage codePage, std::string& out,
                   char replacement = '?');
std::string encodeCodePage(std::string_view utf8, CodePage codePage, char replacement = '?');
/// As encodeCodePage, but false (out unspecified) when the text is not well-formed UTF-8 or
/// holds a character the code page lacks, for writers that refuse rather than replace.
[[nodiscard]] bool encodeCodePageExactly(std::string_view utf8, CodePage codePage,
                                         std::string& out);

}  // namespace quorvane::platform

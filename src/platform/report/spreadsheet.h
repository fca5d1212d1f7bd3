#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace quorvane::platform {

class Table;

/// Data rows of one xlsx sheet below its header row (the format's 1,048,576 rows less one).
inline constexpr int64_t kXlsxSheetRows = 1'048'575;
/// The longest text one xlsx cell holds, in UTF-16 code units as the format counts them.
inline constexpr size_t kXlsxCellTextMax = 32'767;

enum class SpreadsheetFormat { Xlsx, Csv };

/// The outcome of one copy. When not ok, `error` tells why, `rows` is 0 and the file named
/// is left as it was; `cancelled` marks a copy the progress callback stopped.
struct SpreadsheetResult {
    bool ok = false;
    std::string error;
    int64_t rows = 0;
    bool cancelled = false;
};

struct SpreadsheetOptions {
    /// Called with the rows written so far, every `progressEvery` rows and once at the end;
    /// returning false cancels the copy and nothing is written.
    std::function<bool(int64_t rows)> progress;
    int64_t progressEvery = 1000;
    /// Data rows per xlsx sheet; the rows past it go on in a further sheet ("Sheet2" ...)
    /// under a header row of its own.
    int64_t sheetRows = kXlsxSheetRows;
    /// CSV begins with the UTF-8 byte-order mark, by which spreadsheet programs know the
    /// encoding.
    bool csvByteOrderMark = true;
    /// CSV text that begins with = + - @, a tab or a carriage return gets a leading
    /// apostrophe, so a spreadsheet program shows it as text instead of running it as a
    /// formula.
    bool csvFormulaGuard = true;
    /// The creation time an xlsx file records (seconds since 1970, UTC); 0: the time of
    /// writing. A fixed time makes a copy of the same rows the same bytes.
    std::time_t created = 0;
};

/// Copies the visible rows of a table (its current order and filter) to an .xlsx file: a
/// header row of the field names as declared, then one row per record with each field in
/// its kind (numbers, dates, booleans, text). The file is written under a temporary name
/// in the same folder and renamed into place when complete; the table's position is kept.
[[nodiscard]] SpreadsheetResult writeXlsx(Table& table, const std::filesystem::path& file,
                                          const SpreadsheetOptions& options = {});

/// The same copy as comma-separated text: UTF-8, a header row, values quoted where they
/// hold a comma, a quote or a line break, CR LF line ends.
[[nodiscard]] SpreadsheetResult writeCsv(Table& table, const std::filesystem::path& file,
                                         const SpreadsheetOptions& options = {});

[[nodiscard]] SpreadsheetResult writeSpreadsheet(Table& table, const std::filesystem::path& file,
                                                 SpreadsheetFormat format,
                                                 const SpreadsheetOptions& options = {});

/// Csv for a file name ending in ".csv" (any case), Xlsx for any other.
SpreadsheetFormat spreadsheetFormatFor(const std::filesystem::path& file);

}  // namespace quorvane::platform

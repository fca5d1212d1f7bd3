#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Database;
class Table;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::import {

/// One column of an import file as a layout declares it. The type is C (text, cut to the
/// width), M (text kept whole), N (a number of `width` places with `decimals` decimals),
/// D (a date, month/day/year), L (a logical) or T (a date and time).
struct LayoutColumn {
    std::string name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
    /// Delimited files: the value's place on the line, counted from 1; 0 takes the place
    /// after the column before. Fixed-width files: the first column of the field, counted
    /// from 1; 0 places it right after the field before.
    int position = 0;
    /// DBF files: the field the column is read from; empty reads the field of its name.
    std::string field;
};

/// A text column of `width` characters.
inline LayoutColumn textColumn(std::string name, int width) {
    return {.name = std::move(name), .type = 'C', .width = width};
}
/// A number column of `width` places with `decimals` of them after the point.
inline LayoutColumn numberColumn(std::string name, int width, int decimals = 0) {
    return {.name = std::move(name), .type = 'N', .width = width, .decimals = decimals};
}
/// A date column (MM/DD/YYYY as the layouts read dates).
inline LayoutColumn dateColumn(std::string name) {
    return {.name = std::move(name), .type = 'D', .width = 8};
}

/// A rule by which lines of a file are passed over rather than read.
struct LineFilter {
    enum class Kind {
        /// The line is passed over when the column's value is blank.
        EmptyKey,
        /// The line is passed over when the column's value, without blanks around it and in
        /// any case, equals `text` (a heading repeated inside the file).
        Heading,
        /// The line is passed over when the column's value, without blanks around it,
        /// begins with `text` in any case (a heading whose first value varies).
        Prefix,
    } kind = Kind::EmptyKey;
    std::string column;
    std::string text;
};

/// A date as the layouts read a D column: month/day/year (one or two digits for the month and
/// day, four for the year) or YYYYMMDD; blank, "/  /", "00/00/0000" and "00000000" are the
/// empty date. nullopt for any other text.
[[nodiscard]] std::optional<platform::Date> layoutDate(std::string_view text);

/// The declaration of an import file and the reader that brings the whole file into a work
/// table of its columns: every line read and checked before a row is kept, so a file with
/// one bad line fills nothing.
class ColumnLayout {
public:
    enum class Kind { Dbf, Delimited, FixedWidth };

    /// The column of the work table that holds the line (or DBF record) each row came from.
    static constexpr std::string_view kLineColumn = "src_line";

    Kind kind = Kind::Delimited;
    std::vector<LayoutColumn> columns;

    /// Delimited files: the separator; the quote character, '\0' for a file whose quotes
    /// are plain characters.
    char separator = ',';
    char quote = '"';
    /// Delimited and fixed-width files: lines at the top that are headings, passed over.
    int headingLines = 0;
    /// The least and most values a line may carry (fixed-width files: the fields it
    /// reaches); 0 means every column, and the number of columns, respectively.
    int leastValues = 0;
    int mostValues = 0;
    std::vector<LineFilter> filters;
    /// A file without a line (or a DBF without a record) reads as no rows; otherwise it is
    /// refused as empty.
    bool emptyAllowed = false;
    /// Delimited and fixed-width files: a change made to the file's text in memory before it
    /// is read (the file on disk stays as it was delivered); empty reads the text as it is.
    std::function<void(std::string& text)> prepareText;

    /// Makes a delimited layout of the columns, placed in their order.
    static ColumnLayout delimited(std::vector<LayoutColumn> columns, char separator = ',',
                                  int headingLines = 0);
    /// Makes a DBF layout of the columns, each read from the field of its name.
    static ColumnLayout dbf(std::vector<LayoutColumn> columns);
    /// Makes a fixed-width layout of the columns, each given its start or following the one
    /// before.
    static ColumnLayout fixedWidth(std::vector<LayoutColumn> columns);

    /// Reads the whole file into a new work table of the layout's columns (names in lower
    /// case) plus kLineColumn, under `alias`. Null with `error` set when the layout cannot be
    /// used, the file cannot be read or is empty, or a line is bad: "Line N of <file>:
    /// <column>: <what is wrong>" ("Record N" for a DBF); no table is made then. Text is
    /// UTF-8 when the whole file is valid UTF-8, else Windows-1252 (a DBF's own code page).
    [[nodiscard]] std::unique_ptr<platform::WorkTable> read(platform::Database& work,
                                                            const std::filesystem::path& file,
                                                            const std::string& alias,
                                                            std::string& error) const;

    /// As read, into the session's work area `alias` (an older table of that alias is
    /// closed once the new one is whole). Null after the error is shown in the message box;
    /// the work area is then left as it was.
    [[nodiscard]] platform::Table* readInto(core::Session& session,
                                            const std::filesystem::path& file,
                                            const std::string& alias) const;

private:
    /// read, running `beforeMaking` once the file is whole, just before the table is made.
    [[nodiscard]] std::unique_ptr<platform::WorkTable> readWhole(
        platform::Database& work, const std::filesystem::path& file, const std::string& alias,
        std::string& error, const std::function<void()>& beforeMaking) const;
    /// Checks the columns and gives each its place; false with `error`.
    [[nodiscard]] bool resolve(std::vector<LayoutColumn>& placed, std::string& error) const;
};

}  // namespace quorvane::import

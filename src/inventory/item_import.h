#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

// --- the text forms of item files ----------------------------------------------------------

/// The text forms of values in the item files the SKU import reads and the catalog SKU
/// export writes, so that one reads back what the other wrote: dates MM/DD/YYYY (empty text
/// for no date), logicals written T/F and read as T/F, Y/N, .T./.F., TRUE/FALSE or 1/0 (any
/// case; empty is false), numbers plain with the field's decimals, text as it is.
class ItemTextCodec {
public:
    /// "MM/DD/YYYY"; "" for the empty date.
    [[nodiscard]] static std::string writeDate(platform::Date date);
    /// "T" or "F".
    [[nodiscard]] static std::string writeLogical(bool value);
    /// The text of a value of a field of the item layouts (a number with the field's decimals).
    [[nodiscard]] static std::string writeValue(const platform::Value& value,
                                                const platform::FieldDef& field);

    /// False when the text is no date of the codec; blanks (and "  /  /    ") are the empty date.
    [[nodiscard]] static bool readDate(std::string_view text, platform::Date& out);
    /// False when the text is none of the codec's logical forms.
    [[nodiscard]] static bool readLogical(std::string_view text, bool& out);
    /// Reads the text of one field into the field's kind: text cut to the field's width,
    /// numbers rounded to its decimals. False with `error` ("\"x\" is not a number") when the
    /// text is not a value of the field's type or the number does not fit its width.
    [[nodiscard]] static bool readValue(std::string_view text, const platform::FieldDef& field,
                                        platform::Value& out, std::string& error);
    /// The delimited form the item files are written in: commas, text values in double
    /// quotes, CR LF, no heading line.
    [[nodiscard]] static platform::DelimitedFormat textFormat();
};

// --- the layouts ---------------------------------------------------------------------------

/// The column orders of an item file.
enum class ItemFileLayout {
    Standard,       // 17 columns, `sku` to `item`
    CatalogExport,  // 27 columns, as the catalog SKU export writes them
    Client68,       // the standard order without `onorder` and `item` (14 columns)
};

/// The columns of a layout in file order (names of `sku_import_temp`).
[[nodiscard]] const std::vector<std::string_view>& itemFileColumns(ItemFileLayout layout);

// --- reading -------------------------------------------------------------------------------

/// A table file's fault as "Record N of <name>: what" (a fault of its header or field list:
/// "<name>: what").
[[nodiscard]] std::string tableFileError(const platform::DbfError& fault, const std::string& name);

/// How an item file is read.
struct ItemFileOptions {
    ItemFileLayout layout = ItemFileLayout::Standard;
    /// A table file (DBF) whose columns are taken by name; otherwise delimited text.
    bool table = false;
    /// Text: the first line holds column names and is passed over.
    bool header = false;
};

/// One row of an item file in the layout of `sku_import_temp`.
struct ItemFileRow {
    /// The file line the row starts on (a table file: its record number).
    int64_t line = 0;
    platform::Record record;
};

/// Reads and checks a whole item file into rows of `layout` (the `sku_import_temp` schema):
/// the layout's columns in order (a table file: by name), missing trailing fields empty,
/// surplus fields ignored, long text cut. True with every row, or false with no rows and
/// `error` naming the first bad line: "Line N of <file>: <what is wrong>" ("Record N of
/// <file>: ..." for a table file), for unbalanced quotes, a number that is none or does not
/// fit, a date or logical the codec does not know, or an empty SKU. The file is named in
/// the error as `path` is given.
[[nodiscard]] bool readItemFile(const std::filesystem::path& path, const ItemFileOptions& options,
                                const platform::TableSchema& layout, std::vector<ItemFileRow>& rows,
                                std::string& error);

/// The columns of an item file in another layout than the SKU files' (the on-hand files).
struct ItemFileColumns {
    /// Fields of the layout in file order (a table file: the columns taken by name).
    std::vector<std::string_view> columns;
    /// The field whose empty value makes a bad line ("the SKU is empty"); empty for none.
    std::string_view key = "sku";
    bool table = false;
    bool header = false;
};

/// As readItemFile, over the given columns of `layout`, with the same checks and errors.
[[nodiscard]] bool readItemFileColumns(const std::filesystem::path& path,
                                       const ItemFileColumns& columns,
                                       const platform::TableSchema& layout,
                                       std::vector<ItemFileRow>& rows, std::string& error);

}  // namespace quorvane::inventory

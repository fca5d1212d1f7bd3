/*
 * Turns the rows of a table into a comma-delimited, fixed-width or dBase III file. Callers pick
 * the columns with exportFields and hand them to one of three writers of the same shape: open the
 * target, walk the table from its top in its current order, pass each row through rowValues, put
 * the table's position back, then commit. The commit comes only after the last row has been
 * accepted, and a failure on the way returns false with the reason in `error`.
 */
#include "exports/lists/list_files.h"

#include <cctype>
#include <exception>

#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/files/fixed_width_file.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::FieldDef;
using platform::Value;

// The length does not change, since characters are replaced one for one: a CR LF pair between two
// words becomes two blanks.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

namespace {

// An empty prefix matches nothing here, so exportFields called without `dropPrefix` drops no
// column by name; a plain prefix test would match every name.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a byte above 127
        // can be.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

/// The row's values of `fields`, text put on one line.
std::vector<Value> rowValues(const platform::Table& table, const std::vector<FieldDef>& fields) {
    std::vector<Value> values;
    values.reserve(fields.size());
    for (const FieldDef& field : fields) {
        const Value& value = table.get(field.name);
        if (field.type == 'C' || field.type == 'M') {
            values.emplace_back(oneLine(platform::textOf(value)));
        } else {
            values.push_back(value);
        }
    }
    return values;
}

}  // namespace

std::vector<FieldDef> exportFields(const platform::TableSchema& schema,
                                   std::string_view dropPrefix) {
    std::vector<FieldDef> out;
    for (const FieldDef& field : schema.fields()) {
        if (field.type == 'M' || startsWithNoCase(field.name, dropPrefix)) {
            continue;
        }
        out.push_back(field);
    }
    return out;
}

bool writeDelimitedRows(platform::Table& table, const std::vector<FieldDef>& fields,
                        const std::filesystem::path& file, std::string& error) {
    platform::DelimitedFormat format = platform::DelimitedFormat::asciiCommaDelimited();
    for (const FieldDef& field : fields) {
        // One entry per column keeps this list in step with `fields`: a text column, an N column
        // with 2 decimals and a date give -1, 2, -1.
        format.decimals.push_back(field.type == 'N' || field.type == 'F' ? field.decimals : -1);
    }
    platform::DelimitedWriter writer(file, format);
    if (!writer.open()) {
        error = writer.error();
        return false;
    }
    // The walk moves the caller's table, so its place is noted first and put back after a failed
    // row as well as at the end.
    const auto position = table.position();
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!writer.writeValues(rowValues(table, fields))) {
            error = writer.error();
            table.restore(position);
            return false;
        }
    }
    table.restore(position);
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

bool writeFixedWidthRows(platform::Table& table, const std::vector<FieldDef>& fields,
                         const std::filesystem::path& file, std::string& error) {
    platform::FixedWidthLayout layout;
    layout.values.dateStyle = platform::DateStyle::Dtos;
    for (const FieldDef& field : fields) {
        platform::FixedWidthField out;
        out.name = field.name;
        // Dates and logicals get the width of their written form, eight digits or one letter,
        // whatever width the schema gives; other columns keep their own.
        out.width = field.type == 'D' ? 8 : field.type == 'L' ? 1 : field.width;
        if (field.type == 'N' || field.type == 'F') {
            out.align = platform::FieldAlign::Right;
            out.decimals = field.decimals;
        }
        layout.fields.push_back(out);
    }
    platform::FixedWidthWriter writer(file, layout);
    if (!writer.open()) {
        error = writer.error();
        return false;
    }
    const auto position = table.position();
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!writer.writeRecord(rowValues(table, fields))) {
            error = writer.error();
            table.restore(position);
            return false;
        }
    }
    table.restore(position);
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

bool writeDbase3Rows(platform::Table& table, const std::vector<FieldDef>& fields,
                     const std::filesystem::path& file, platform::Date stamp,
                     std::string& error) {
    auto writer =
        platform::DbfWriter::create(file, fields, platform::DbfFormat::DBase3, stamp, error);
    // `error` was handed to create and is handed to append and commit too, so nothing is fetched
    // from the writer as the text formats do.
    if (!writer) {
        return false;
    }
    const auto position = table.position();
    for (table.goTop(); !table.eof(); table.skip()) {
        const std::vector<Value> values = rowValues(table, fields);
        if (!writer->append(values, error)) {
            table.restore(position);
            return false;
        }
    }
    table.restore(position);
    return writer->commit(error);
}

}  // namespace quorvane::exports

// The export of a batch's order lines as a table file or comma-delimited text.

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/session.h"
#include "payments/icverify_exchange.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "release/misc_batches.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

// The length is compared first because the subtraction is unsigned: for a text shorter than the
// tail it would wrap around and substr would throw.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

/// Columns that hold card data in a form no export may carry: ciphertexts, keyed hashes,
/// the digits kept beside a number, and security codes.
bool secretColumn(std::string_view lowered) {
    // Expects the name in lower case, as exportColumns passes it. The endings are matched at the
    // end of the name, "cvv" anywhere in it. `cardnum` itself passes this test and is masked by
    // rowValues instead.
    for (std::string_view tail : {"_enc", "_hmac", "_first6", "_last4"}) {
        if (endsWith(lowered, tail)) {
            return true;
        }
    }
    return lowered.find("cvv") != std::string_view::npos;
}

/// A card number as it may leave the program: every digit but the last four masked.
std::string maskedCard(std::string_view stored) {
    const std::string text = platform::rtrim(stored);
    // An empty result means that the text was not taken for a card number, so the slower path
    // below handles it.
    if (std::string masked = platform::maskCardNumber(text); !masked.empty()) {
        return masked;
    }
    // Not a plain number: a marker, a masked number or digits mixed with other text.
    std::string masked = payments::maskCardDigits(text);
    // Counts digits from the right and skips other characters, so separators do not use up the
    // four that stay. A text that reads "AB12-3456" at this point keeps 6, 5, 4 and 3 and becomes
    // "AB**-3456"; one with four digits or fewer is left as it is.
    size_t kept = 0;
    for (auto at = masked.rbegin(); at != masked.rend(); ++at) {
        if (*at >= '0' && *at <= '9' && ++kept > 4) {
            *at = '*';
        }
    }
    return masked;
}

/// A file name that stays inside the folder it is written to.
bool plainFileName(std::string_view name) {
    // Two dots in a row are refused wherever they stand, so "a..b" is turned down as well.
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        // Where plain char is signed, a byte above 0x7f would be negative and fall below 0x20, and
        // names with accented letters would be refused. The cast prevents that.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    // An empty name passes; exportRows tests for that case beforehand with a message of its own.
    return true;
}

/// The values of the current row in the order of `columns`, `cardnum` masked.
std::vector<Value> rowValues(const Table& table, const std::vector<FieldDef>& columns) {
    // Both writers rely on value n belonging to column n, so a column is never skipped here;
    // fields are left out earlier, when the column list is made.
    std::vector<Value> values;
    values.reserve(columns.size());
    for (const FieldDef& column : columns) {
        if (platform::lower(column.name) == "cardnum") {
            values.emplace_back(maskedCard(platform::textOf(table.get(column.name))));
        } else {
            values.push_back(table.get(column.name));
        }
    }
    return values;
}

int64_t writeDbf(Table& table, const std::string& file, std::vector<FieldDef> columns,
                 platform::Date today, std::string& error) {
    // A result of -1 means failure with the reason in `error`, while 0 is a valid export of an
    // empty list. The row count is returned only after commit succeeds; the earlier returns leave
    // the writer uncommitted.
    std::unique_ptr<platform::DbfWriter> writer =
        platform::DbfWriter::create(file, columns, platform::DbfFormat::FoxPro, today, error);
    if (writer == nullptr) {
        return -1;
    }
    int64_t rows = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!writer->append(rowValues(table, columns), error)) {
            return -1;
        }
        ++rows;
    }
    return writer->commit(error) ? rows : -1;
}

int64_t writeTxt(Table& table, const std::string& file, const std::vector<FieldDef>& all,
                 std::string& error) {
    // Memo fields are dropped for the text format, whereas writeDbf keeps them.
    std::vector<FieldDef> columns;
    for (const FieldDef& column : all) {
        if (column.type != 'M') {
            columns.push_back(column);
        }
    }
    platform::DelimitedFormat format = platform::DelimitedFormat::asciiCommaDelimited();
    // Adds one entry per remaining column, -1 where the type is not numeric. It has to run over
    // the filtered list: for fields of type C, M and N with 2 decimals it adds -1 and 2, and a
    // slot for the memo would shift the 2 onto the wrong column.
    for (const FieldDef& column : columns) {
        format.decimals.push_back(column.type == 'N' || column.type == 'F' ? column.decimals : -1);
    }
    platform::DelimitedWriter writer(file, format);
    if (!writer.open()) {
        error = writer.error();
        return -1;
    }
    int64_t rows = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!writer.writeValues(rowValues(table, columns))) {
            error = writer.error();
            return -1;
        }
        ++rows;
    }
    if (!writer.commit()) {
        error = writer.error();
        return -1;
    }
    return rows;
}

}  // namespace

// Fixes the order of the exported columns: the order's fields as its registered layout lists them,
// then the line's, then the customer's and the two flags. The definitions come from `srchtemp`, so
// a field the list lacks is passed over.
std::vector<FieldDef> exportColumns(const Table& srchtemp) {
    const platform::TableSchema& schema = srchtemp.schema();
    std::vector<FieldDef> columns;
    std::set<std::string> taken;
    const auto add = [&](std::string_view name) {
        const std::string lowered = platform::lower(name);
        const FieldDef* field = schema.field(lowered);
        // The insert stands last so that only accepted names are recorded. It reports false for a
        // name already taken, which is then exported once, at its first position.
        if (field != nullptr && !secretColumn(lowered) && taken.insert(lowered).second) {
            columns.push_back(*field);
        }
    };
    // Held in a variable so that the layout outlives the loop over its fields.
    const std::shared_ptr<const platform::TableSchema> orders =
        srchtemp.database().registry().layout("orders");
    for (const FieldDef& field : orders->fields()) {
        add(field.name);
    }
    for (std::string_view name : kBatchLineColumns) {
        add(name);
    }
    for (std::string_view name : {"lastname", "firstname", "phone", "selected", "psprinted"}) {
        add(name);
    }
    return columns;
}

int64_t writeBatchExport(core::Session& session, const std::string& file, ExportFormat format,
                         std::string& error) {
    Table* srchtemp = session.area(kSrchtemp);
    if (srchtemp == nullptr) {
        error = "There is no list of orders to export.";
        return -1;
    }
    // Taken before the order is changed and the rows are walked, so that it holds the place the
    // caller had.
    const platform::KeptPlace kept(*srchtemp);
    (void)srchtemp->setOrder("ordernum");
    std::vector<FieldDef> columns = exportColumns(*srchtemp);
    // Only one branch of the choice is evaluated, so moving `columns` for the table file does not
    // affect the text file. Runtime errors thrown while writing become -1 with their text; other
    // exceptions go on to the caller.
    try {
        return format == ExportFormat::Dbf
                   ? writeDbf(*srchtemp, file, std::move(columns), session.clock().today(), error)
                   : writeTxt(*srchtemp, file, columns, error);
    } catch (const std::runtime_error& fault) {
        error = fault.what();
        return -1;
    }
}

// --- the export screen ----------------------------------------------------------------------

MiscExport::MiscExport(core::Session& session) : m_session(session) {
    // Starts from the folder and file name that the last export stored in the settings row.
    // Without that row both fields keep their initial values.
    if (Table* cfg = session.area("cfg"); cfg != nullptr && !cfg->eof()) {
        m_directory = platform::rtrim(platform::textOf(cfg->get("miscpkdir")));
        m_fileName = platform::rtrim(platform::textOf(cfg->get("miscpkfile")));
    }
}

void MiscExport::browse() {
    guarded([this] {
        // When the dialog returns no folder, the directory is emptied rather than kept.
        m_directory = m_session.ui()
                          .chooseFolder(std::string(kBrowseTitle), m_directory)
                          .value_or(std::string());
        m_focus = Focus::Directory;
    });
}

void MiscExport::exportRows() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        std::string directory = platform::alltrim(m_directory);
        const std::string fileName = platform::alltrim(m_fileName);
        if (directory.empty()) {
            ui.message(std::string(kNoDirectory));
            m_focus = Focus::Directory;
            return;
        }
        if (fileName.empty()) {
            ui.message(std::string(kNoFileName));
            m_focus = Focus::FileName;
            return;
        }
        if (!plainFileName(fileName)) {
            ui.message(std::string(kBadFileName));
            m_focus = Focus::FileName;
            return;
        }
        // The folder must end in a slash because the file name is appended directly: "/out" and
        // "june" give "/out/june".
        if (!endsWith(directory, "/")) {
            directory += '/';
        }
        m_directory = directory;
        m_fileName = fileName;
        // With an error code, a path that cannot be examined counts as no folder instead of
        // throwing.
        std::error_code code;
        if (!std::filesystem::is_directory(directory, code)) {
            // "name/" of a plain file reads as missing: ask about "name".
            const std::filesystem::path named = std::filesystem::path(directory).parent_path();
            ui.message(
                "The export directory " + directory +
                (std::filesystem::exists(named, code) ? " is not a folder." : " does not exist."));
            m_focus = Focus::Directory;
            return;
        }
        // Stored before the file is written, so the folder and name are remembered even when the
        // export then fails.
        if (Table* cfg = m_session.area("cfg"); cfg != nullptr && !cfg->eof()) {
            try {
                cfg->replace("miscpkdir", Value(directory));
                cfg->replace("miscpkfile", Value(fileName));
            } catch (const platform::StoreError&) {
                // Another workstation holds the settings row: the folder is not remembered.
            }
        }
        std::string file = directory + fileName;
        // The format decides the extension only when none was typed: "june" becomes "june.DBF" or
        // "june.TXT", while "june.csv" stays as it is in both formats.
        if (!std::filesystem::path(fileName).has_extension()) {
            file += m_format == ExportFormat::Dbf ? ".DBF" : ".TXT";
        }
        std::string error;
        const int64_t rows = writeBatchExport(m_session, file, m_format, error);
        // On failure the screen stays open with its fields filled, so the user can correct them
        // and try again.
        if (rows < 0) {
            ui.message("The export to " + file + " could not be written: " + error);
            return;
        }
        m_exported = rows;
        ui.message(std::string(kCompleted) + platform::padLeft(std::to_string(rows), 10) +
                   std::string(kCompletedTail));
        close();
    });
}

void MiscExport::exit() {
    close();
}

void miscexpt(core::Session& session) {
    MiscExport screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::release

/*
 * Brings the PLU and department tables of a point-of-sale folder into the item and department
 * tables. Both imports take the same path: find the DBF file without regard to case, read and
 * check all of it into a vector, take hold of the target tables, then write inside one
 * transaction, so a refused record leaves the stored tables as they were. The checks borrow field
 * widths and types from the target schemas. The SKU import merges PLU by PLU through the work
 * tables `SKU` and `SKUS_SKU`, while the department update empties its two tables and fills them
 * again. The folder is kept in `posdir` of the `cfg` row, which both imports read and only the SKU
 * import sets.
 */
#include "inventory/pos_import.h"

#include "inventory/item_import.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"

#include "core/table_open.h"
#include "platform/files/dbf_file.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quorvane::inventory {

using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The widest department code `subdept.dept` holds.
constexpr size_t kDeptCodeWidth = 5;

// Gives for example "Record 12 of plu.dbf: ", with the path as it was opened; readTable puts it
// before what `take` reported.
std::string recordPrefix(int64_t record, const std::string& name) {
    return "Record " + std::to_string(record) + " of " + name + ": ";
}

/// Reads every undeleted record of a point-of-sale table that has the `required` fields
/// through `take`, which checks one record and returns false with `error` (without the
/// record prefix) to refuse the file.
template <typename Take>
PosRead readTable(const std::filesystem::path& file,
                  std::initializer_list<std::string_view> required, std::string& error, Take take) {
    const std::string name = file.string();
    std::unique_ptr<platform::DbfReader> dbf;
    try {
        dbf = std::make_unique<platform::DbfReader>(file);
    } catch (const platform::DbfError& fault) {
        error = tableFileError(fault, name);
        // Kept apart from Refused because updatePosDepartments answers a file that does not open
        // with a fixed text, not with `error`.
        return PosRead::NotOpened;
    }
    // The fields are checked before the first record is read, so a wrong table is refused even
    // when it holds no records.
    for (std::string_view field : required) {
        if (!dbf->hasField(field)) {
            // Read as empty, a missing field would quietly blank or zero every record.
            error = name + ": the table has no field " + platform::upper(field);
            return PosRead::Refused;
        }
    }
    for (;;) {
        try {
            if (!dbf->next()) {
                break;
            }
        } catch (const platform::DbfError& fault) {
            error = tableFileError(fault, name);
            // Records already handed to `take` do not count after a read error: both callers
            // collect them in a vector of their own and pass it on only after PosRead::Read.
            return PosRead::Refused;
        }
        // Skipped before `take` sees it, so a bad value in a deleted record does not refuse the
        // file.
        if (dbf->deleted()) {
            continue;
        }
        std::string what;
        if (!take(*dbf, what)) {
            error = recordPrefix(dbf->recordNumber(), name) + what;
            return PosRead::Refused;
        }
    }
    return PosRead::Read;
}

/// A point-of-sale value in the form of a field it is stored into, through the item
/// files' codec, so both imports cut text and refuse numbers alike.
bool intoField(const Value& value, const FieldDef& field, Value& out, std::string& error) {
    // A value that is not text is first written out as the item files would hold it, then read
    // back like typed text, which puts it through the same width and number checks.
    const std::string text =
        value.isText() ? value.text() : ItemTextCodec::writeValue(value, field);
    std::string what;
    if (!ItemTextCodec::readValue(text, field, out, what)) {
        // Names the field stored into, not the column of the file: a price that does not fit is
        // reported as "unlist: ...", although it came from `pluprice`.
        error = platform::lower(field.name) + ": " + what;
        return false;
    }
    return true;
}

// Throws instead of filling an `error` text, because a field missing here is a mistake in the
// program's table declarations and not in the user's file.
const FieldDef& fieldOf(const platform::TableSchema& schema, std::string_view name) {
    const FieldDef* field = schema.field(name);
    if (field == nullptr) {
        throw std::logic_error("point-of-sale import: " + schema.name() + " lacks " +
                               std::string(name));
    }
    return *field;
}

// A value of another kind gives an empty string, which the callers treat like a blank field.
std::string trimmedText(const Value& value) {
    return value.isText() ? platform::alltrim(value.text()) : std::string();
}

// --- the point-of-sale folder --------------------------------------------------------------

Table* settingsRow(core::Session& session) {
    Table* cfg = core::openedTable(session, "cfg", session.dataSet.originaldir);
    if (cfg == nullptr) {
        return nullptr;
    }
    // Moves only when the table stands at its end; otherwise the current row is used. An empty
    // table is still at its end after goTop, and the last line turns that into null.
    if (cfg->eof()) {
        cfg->goTop();
    }
    if (!cfg->eof()) {
        // Another workstation may have chosen the folder since the row was read.
        cfg->refresh();
    }
    return cfg->eof() ? nullptr : cfg;
}

// Empty both when there is no settings row and when `posdir` is blank. importPosSkus then asks for
// a folder; updatePosDepartments finds no file.
std::string storedPosFolder(core::Session& session) {
    Table* cfg = settingsRow(session);
    return cfg == nullptr ? std::string() : trimmedText(cfg->get("posdir"));
}

/// Writes only `posdir`, so other settings changed meanwhile are kept. A row another
/// workstation holds keeps its setting; this run still uses the folder.
void storePosFolder(core::Session& session, const std::string& folder) {
    Table* cfg = settingsRow(session);
    if (cfg == nullptr) {
        return;
    }
    // A lock that was already there belongs to other code of this session, so it is neither taken
    // again nor released below. Otherwise up to 50 tries 20 ms apart are made, about one second of
    // waiting, before the setting is left alone.
    const bool held = cfg->isLocked();
    if (!held &&
        !cfg->lock(platform::LockRetry{.attempts = 50, .pause = std::chrono::milliseconds(20)})) {
        return;
    }
    cfg->replace("posdir", Value(folder));
    if (!held) {
        cfg->unlock();
    }
}

// --- exclusive use -------------------------------------------------------------------------

/// The tables of the data set an import writes, opened apart for this session's sole use
/// while the import runs: no other session can open them meanwhile. The session's own
/// openings go on working.
class SoleUse {
public:
    explicit SoleUse(core::Session& session) : m_session(session) {}

    /// False after the in-use message when another session has the table open.
    [[nodiscard]] bool take(std::string_view name) {
        // An undeclared table or a data folder without a database is a programming fault and
        // throws; only a table in use elsewhere is an answer for the user.
        const platform::TableSchema* schema = m_session.store().registry().find(name);
        platform::Database* db = core::folderDatabase(m_session, m_session.dataSet.datadir);
        if (schema == nullptr || db == nullptr) {
            throw std::logic_error("point-of-sale import: no table " + std::string(name));
        }
        try {
            // Opened under a name of its own, such as "skus_sole", next to the session's ordinary
            // opening. The handle in `m_tables` keeps the hold until this object goes or a later
            // take fails.
            m_tables.push_back(
                db->open(*schema, std::string(name) + "_sole", platform::OpenMode::Exclusive));
        } catch (const platform::StoreError& error) {
            if (error.code() != platform::StoreErrorCode::InUse) {
                throw;
            }
            // A refusal gives up the tables taken before it as well: when `skus` is in use,
            // `skumast` is free again before the message appears. After a false return, table()
            // has nothing to give and at() throws.
            m_tables.clear();
            m_session.ui().message(platform::upper(name) + std::string(kPosTableInUseText));
            return false;
        }
        return true;
    }
    // The index follows the order of the take calls, starting at 0, so changing that order changes
    // which table a caller gets.
    Table& table(size_t index) { return *m_tables.at(index); }

private:
    core::Session& m_session;
    std::vector<std::unique_ptr<Table>> m_tables;
};

/// Thrown inside the import's transaction to take everything back.
struct NotWritten {
    // Empty when the server refused the commit, as no single PLU is to blame then.
    std::string plu;
};

/// Sets the stock record and the first (or a new) catalog item of one PLU through the work
/// tables `SKU` and `SKUS_SKU`; throws NotWritten when either write-back is refused.
void writePlu(core::Session& session, const PluItem& item, platform::Date today) {
    // One value serves as `sku` and `possku` of the stock record, and as `sku` and, for a new row,
    // `item` of the catalog item.
    const Value plu(item.plu);
    const Value user(session.login.lastid);
    (void)SetSKUMAST_SKUCursorBySKU(session, {plu});
    Table* sku = session.area("SKU");
    if (sku == nullptr) {
        throw std::logic_error("point-of-sale import: the work table SKU is not open");
    }
    // An empty work table means that no stock record has this SKU. The blank row added here is
    // filled by the same replace that updates an existing one.
    if (sku->eof()) {
        (void)sku->append(Record(sku->schema()));
    }
    // The file's figures take the place of the stored ones and are not added to them: with 12 on
    // hand and 5 in the file, `onhand` becomes 5. Fields not listed keep what the row held.
    sku->replace({
        {"entdate", Value(today)},
        {"addeddate", Value(today)},
        {"sales_id", user},
        {"dept", Value(item.dept)},
        {"sku", plu},
        {"possku", plu},
        {"salesdept", Value(std::string(kPosSaleDept))},
        {"defaultdsc", Value(item.desc)},
        {"unlist", item.price},
        {"uncost", item.cost},
        {"onhand", item.onhand},
        {"active", Value(true)},
    });
    // The work table is only a copy; this call carries the row to the real table. The exception
    // ends the whole run, so PLUs written earlier are taken back too.
    if (!TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)})) {
        throw NotWritten{item.plu};
    }

    (void)SetSKUS_SKUCursorBySKU(session, {plu});
    Table* skusSku = session.area("SKUS_SKU");
    if (skusSku == nullptr) {
        throw std::logic_error("point-of-sale import: the work table SKUS_SKU is not open");
    }
    // Several catalog items can share a SKU. Only the first row is changed; the others keep their
    // texts and prices.
    skusSku->goTop();
    if (skusSku->eof()) {
        Record fresh(skusSku->schema());
        // A new catalog item gets the PLU as its item number.
        fresh.set("item", plu);
        (void)skusSku->append(fresh);
    }
    // `item` is left out on purpose of the list: an existing catalog item found by its SKU keeps
    // its own item number.
    skusSku->replace({
        {"sku", plu},
        {"desc", Value(item.desc)},
        {"descrip", Value(item.desc)},
        {"desc_", Value(item.desc)},
        {"active", Value(true)},
        {"entdate", Value(today)},
        {"unlist", item.price},
        {"sales_id", user},
    });
    if (!TableUpdateRemoteCursor(session, {Value("SKUS_SKU"), Value(true)})) {
        throw NotWritten{item.plu};
    }
}

}  // namespace

// --- reading -------------------------------------------------------------------------------

std::optional<std::filesystem::path> findPosFile(const std::string& folder, std::string_view name) {
    // With the error code, a folder that is missing or cannot be examined counts as no folder
    // instead of throwing.
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return std::nullopt;
    }
    const std::string wanted = platform::upper(name);
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (platform::upper(entry.path().filename().string()) != wanted ||
            !entry.is_regular_file(ec)) {
            continue;
        }
        // Two files whose names differ only in case: the one of the exact name, else the
        // first in name order, so the choice does not hang on the folder's listing order.
        if (entry.path().filename().string() == name) {
            return entry.path();
        }
        // With "Plu.dbf" and "PLU.DBF" present and "plu.dbf" wanted, neither name is exact, and
        // "PLU.DBF" wins because capitals sort before small letters.
        if (!found || entry.path().filename() < found->filename()) {
            found = entry.path();
        }
    }
    return found;
}

// Turns a department number, stored as a number or as text, into plain digits: 12.00 gives "12".
// `code` is set only on success, `error` only on refusal.
bool posDepartmentCode(const Value& number, std::string& code, std::string& error) {
    platform::Decimal value;
    if (number.isNumeric()) {
        value = number.decimal();
    } else {
        const std::string text = trimmedText(number);
        // Blank text counts as 0, so a record without a department gets the code "0" and does not
        // refuse the file.
        std::optional<platform::Decimal> parsed =
            text.empty() ? std::optional<platform::Decimal>(platform::Decimal())
                         : platform::Decimal::parse(text);
        if (!parsed) {
            error = "the department number \"" + text + "\" is not a number";
            return false;
        }
        value = *parsed;
    }
    // Rounding to no decimals changes any number with a fraction, so 12.5 is refused while 12.00
    // passes.
    if (value < platform::Decimal() || value.round(0) != value) {
        // Shortens the number for the message: "12.500000" becomes "12.5", and "-3.000000" becomes
        // "-3." and then "-3".
        std::string shown = value.toString(6);
        shown.erase(shown.find_last_not_of('0') + 1);
        if (!shown.empty() && shown.back() == '.') {
            shown.pop_back();
        }
        error = "the department number " + shown + " is not a whole number of 0 or more";
        return false;
    }
    std::string digits = value.toString(0);
    // 99999 still fits, 100000 does not. Cutting it to the field's width would give 10000, the
    // code of a different department.
    if (digits.size() > kDeptCodeWidth) {
        error = "the department number " + digits + " has more than five digits";
        return false;
    }
    code = std::move(digits);
    return true;
}

PosRead readPluFile(const std::filesystem::path& file, const platform::TableSchema& skumast,
                    std::vector<PluItem>& rows, std::string& error) {
    // The target fields are looked up before the file is opened; their widths and types decide
    // what the file may contain.
    const FieldDef& skuField = fieldOf(skumast, "sku");
    const FieldDef& descField = fieldOf(skumast, "defaultdsc");
    const FieldDef& priceField = fieldOf(skumast, "unlist");
    const FieldDef& costField = fieldOf(skumast, "uncost");
    const FieldDef& onhandField = fieldOf(skumast, "onhand");
    std::vector<PluItem> read;
    const PosRead result =
        readTable(file, {"plu", "plu_dept", "plu_desc", "pluprice", "unit_cost", "onhand"}, error,
                  [&](const platform::DbfReader& dbf, std::string& what) {
                      PluItem item;
                      item.record = dbf.recordNumber();
                      item.plu = trimmedText(dbf.value("plu", platform::ValueKind::Text));
                      // The PLU becomes the key of both the stock record and the catalog item, so
                      // a record without one refuses the whole file.
                      if (item.plu.empty()) {
                          what = "the PLU is empty";
                          return false;
                      }
                      // Refused and not cut like a description, since two long PLUs could become
                      // the same SKU once shortened.
                      if (item.plu.size() > static_cast<size_t>(skuField.width)) {
                          what = "the PLU \"" + item.plu + "\" is longer than " +
                                 std::to_string(skuField.width) + " characters";
                          return false;
                      }
                      std::string why;
                      if (!posDepartmentCode(dbf.value("plu_dept"), item.dept, why)) {
                          what = "plu_dept: " + why;
                          return false;
                      }
                      Value desc;
                      // Stops at the first value that does not fit, and intoField has then already
                      // put its reason into `what`.
                      if (!intoField(dbf.value("plu_desc"), descField, desc, what) ||
                          !intoField(dbf.value("pluprice"), priceField, item.price, what) ||
                          !intoField(dbf.value("unit_cost"), costField, item.cost, what) ||
                          !intoField(dbf.value("onhand"), onhandField, item.onhand, what)) {
                          return false;
                      }
                      // Trimmed after the text was fitted to the field, so a cut that falls just
                      // behind a word leaves no blank at the end.
                      item.desc = trimmedText(desc);
                      // A PLU that occurs twice stays in the list twice, in file order;
                      // importPosSkus writes and counts both.
                      read.push_back(std::move(item));
                      return true;
                  });
    if (result == PosRead::Read) {
        // Handed over only after the last record passed, so on any other result the caller's
        // `rows` is unchanged.
        rows = std::move(read);
    }
    return result;
}

PosRead readDeptFile(const std::filesystem::path& file, const platform::TableSchema& subdept,
                     std::vector<PosDepartment>& rows, std::string& error) {
    const FieldDef& descField = fieldOf(subdept, "dept_desc");
    std::vector<PosDepartment> read;
    const PosRead result = readTable(
        file, {"deptno", "ddesc"}, error, [&](const platform::DbfReader& dbf, std::string& what) {
            PosDepartment dept;
            dept.record = dbf.recordNumber();
            std::string why;
            // Leading zeros and decimals are gone after this, so "007" and 7 give the same code;
            // updatePosDepartments relies on that when it merges repeated codes.
            if (!posDepartmentCode(dbf.value("deptno"), dept.code, why)) {
                what = "deptno: " + why;
                return false;
            }
            Value desc;
            if (!intoField(dbf.value("ddesc"), descField, desc, what)) {
                return false;
            }
            dept.desc = trimmedText(desc);
            read.push_back(std::move(dept));
            return true;
        });
    if (result == PosRead::Read) {
        rows = std::move(read);
    }
    return result;
}

// --- "New SKU's " --------------------------------------------------------------------------

int importPosSkus(core::Session& session) {
    // Returns the number of PLUs written, 0 for a table without live records, and -1 whenever the
    // run ended without importing.
    platform::Ui& ui = session.ui();
    if (!ui.yesno(std::string(kPosNewSkusQuestion))) {
        return -1;
    }
    std::string folder = storedPosFolder(session);
    // The user is asked only while no folder is stored. A cancelled dialog and a blank path are
    // treated alike and end the run.
    if (folder.empty()) {
        const std::optional<std::string> chosen =
            ui.chooseFolder(std::string(kPosFolderCaption), session.currentFolder());
        folder = chosen ? platform::alltrim(*chosen) : std::string();
        if (folder.empty()) {
            ui.message(std::string(kPosNoFolderText));
            return -1;
        }
        storePosFolder(session, folder);
    }
    const std::optional<std::filesystem::path> file = findPosFile(folder, "plu.dbf");
    if (!file) {
        ui.message(std::string(kPosPluNotFoundText));
        return -1;
    }
    Table* skumast = stockRecords(session);
    Table* skus = itemMap(session);
    platform::Database* dataSet = core::folderDatabase(session, session.dataSet.datadir);
    if (skumast == nullptr || skus == nullptr || dataSet == nullptr) {
        return -1;
    }
    // The whole table is read and checked before anything is written.
    std::vector<PluItem> items;
    std::string error;
    // Both failures are shown the same way here, since readTable fills `error` for a file that
    // does not open as well.
    if (readPluFile(*file, skumast->schema(), items, error) != PosRead::Read) {
        ui.message(error);
        return -1;
    }

    // In SQL mode the item tables live on the server, whose transaction holds the writes;
    // the data set's tables are held for this session alone otherwise.
    const bool sql = session.sql.glsql;
    // Declared before `server`, so it is destroyed after it and the tables stay held until the
    // server side is finished.
    SoleUse sole(session);
    if (!sql && (!sole.take("skumast") || !sole.take("skus"))) {
        return -1;
    }
    HeldServerWrites server(session);
    // Comes first so that the hold on the item tables and all the writes that follow fall inside
    // the server's transaction.
    if (!server.begin()) {
        return -1;
    }
    // On a server, the look-ups of the run and its writes meet no other writer between them.
    if (!server.holdItemTables()) {
        ui.message("SKUMAST" + std::string(kPosTableInUseText));
        return -1;
    }
    // Read once, so a run that passes midnight stamps all its records with the same date.
    const platform::Date today = session.clock().today();
    int64_t imported = 0;
    // Three states: no value after success, a PLU when its write was refused, and an empty string
    // when the server refused the commit.
    std::optional<std::string> refused;
    {
        // Lives in this inner block so that the notice is gone before one of the messages below
        // appears.
        platform::WaitNotice notice(ui, std::string(kPosAddingNotice));
        try {
            // Created inside the try block, so an exception destroys it uncommitted before the
            // handler runs, which undoes the data set's own changes ahead of the server's
            // rollback.
            platform::Transaction transaction(dataSet->connection());
            for (const PluItem& item : items) {
                writePlu(session, item, today);
                ++imported;
            }
            // The server commits first. If it refuses, the exception still finds the local
            // transaction open, and both sides are dropped together.
            if (!server.commit()) {
                throw NotWritten{};
            }
            transaction.commit();
        } catch (const NotWritten& fault) {
            server.rollback();
            refused = fault.plu;
            imported = 0;
        }
    }
    (void)RequeryRemoteCursor(session, {Value("SKUMAST")});
    (void)RequeryRemoteCursor(session, {Value("SKUS")});
    if (refused) {
        // An empty PLU has no record to name, so this message is left out and only the -1 tells
        // the caller.
        if (!refused->empty()) {
            ui.message(std::string(kPosRecordLockedStart) + *refused +
                       std::string(kPosRecordLockedText));
        }
        return -1;
    }
    ui.message(std::to_string(imported) + std::string(kPosImportedText));
    return static_cast<int>(imported);
}

// --- "Update SALEDEPT and SUBDEPT Tables" --------------------------------------------------

bool updatePosDepartments(core::Session& session) {
    platform::Ui& ui = session.ui();
    if (!ui.yesno(std::string(kPosDepartmentsQuestion))) {
        return false;
    }
    // Cleared before each message and before the exclusive openings, which may show one of their
    // own, so the wait notice does not stay up while the user has to answer.
    platform::WaitNotice notice(ui, std::string(kPosDepartmentsNotice));
    const std::optional<std::filesystem::path> file =
        findPosFile(storedPosFolder(session), "dept.dbf");
    if (!file) {
        notice.clear();
        ui.message(std::string(kPosDeptNotFoundText));
        return false;
    }
    // Taken from the registry because the table itself is opened only after the file has been
    // checked.
    const platform::TableSchema* subdeptSchema = session.store().registry().find("subdept");
    if (subdeptSchema == nullptr) {
        throw std::logic_error("point-of-sale import: subdept is not declared");
    }
    // The departments are read and checked whole before either table is touched, so a
    // file that cannot be read leaves both as they were.
    std::vector<PosDepartment> departments;
    std::string error;
    switch (readDeptFile(*file, *subdeptSchema, departments, error)) {
        case PosRead::Read:
            break;
        case PosRead::NotOpened:
            notice.clear();
            ui.message(std::string(kPosDeptNotOpenedText));
            return false;
        case PosRead::Refused:
            notice.clear();
            ui.message(error);
            return false;
    }
    SoleUse sole(session);
    notice.clear();
    if (!sole.take("saledept") || !sole.take("subdept")) {
        return false;
    }
    notice.show(std::string(kPosDepartmentsNotice));
    // 0 and 1 match the order of the two take calls above.
    Table& saledept = sole.table(0);
    Table& subdept = sole.table(1);
    {
        // Covers the emptying and the refilling of both tables. An exception before the commit
        // brings the old rows back, so neither table is left half filled.
        platform::Transaction transaction(saledept.database().connection());
        for (Table* table : {&saledept, &subdept}) {
            table->setShowDeleted(false);
            (void)table->setOrder("");
            // The record numbers are gathered first, because with deleted rows hidden a row would
            // drop out of the walk the moment it was deleted.
            std::vector<int64_t> recnos;
            for (table->goTop(); !table->eof(); table->skip()) {
                recnos.push_back(table->recno());
            }
            for (int64_t recno : recnos) {
                if (table->go(recno)) {
                    table->deleteRecord();
                }
            }
            // Packed before anything is appended, so the record numbers kept in `added` below
            // belong to the packed table.
            table->database().pack(table->schema());
        }
        // The one sales department there is after the update. The `subdept` rows below and the
        // `salesdept` of imported stock records carry the same code, so the three places must use
        // the same constant.
        Record sale(saledept.schema());
        sale.set("sale_dept", Value(std::string(kPosSaleDept)));
        sale.set("sale_desc", Value(std::string(kPosSaleDesc)));
        (void)saledept.append(sale);

        // A code that comes twice keeps one row, with the description read last.
        std::map<std::string, int64_t> added;
        for (const PosDepartment& dept : departments) {
            auto at = added.find(dept.code);
            // go() moves to the row added earlier and replace() then changes that row. With 7
            // "Beer" and later 7 "Wine" in the file, one row 7 "Wine" remains.
            if (at != added.end() && subdept.go(at->second)) {
                subdept.replace({{"dept_desc", Value(dept.desc)},
                                 {"sale_dept", Value(std::string(kPosSaleDept))}});
                continue;
            }
            Record row(subdept.schema());
            row.set("dept", Value(dept.code));
            row.set("dept_desc", Value(dept.desc));
            row.set("sale_dept", Value(std::string(kPosSaleDept)));
            // Remembers where the row went, so a later record with the same code can return to it.
            added[dept.code] = subdept.append(row);
        }
        transaction.commit();
    }
    notice.clear();
    ui.message(std::string(kPosDepartmentsUpdatedText));
    return true;
}

// --- the screen ----------------------------------------------------------------------------

void Skuimp::newSkus() {
    // The count is not needed here, as importPosSkus shows its result to the user itself.
    guarded([&] { (void)importPosSkus(m_session); });
}

void Skuimp::updateDepartments() {
    guarded([&] { (void)updatePosDepartments(m_session); });
}

void skuimp(core::Session& session) {
    // The screen is a local object, so show() must not return while the screen is still in use.
    Skuimp screen(session);
    session.screens().show(screen);
}

void registerPosImportModules(core::Modules& modules) {
    // The module takes no arguments; any that are passed are ignored.
    modules.add("skuimp",
                [](core::Session& session, const std::vector<Value>&) { skuimp(session); });
}

}  // namespace quorvane::inventory

/*
 * Brings stock figures from an outside file into the data set in two ways. The direct update
 * stages the file and overwrites the counts of the stock records, all or nothing if the user
 * cancels. The adjustment import turns file rows into journal entries and applies them one by one,
 * moving refused rows to an exceptions table while the others go through. Both read the whole file
 * before they open a transaction, so an unreadable file changes no counts. Both also find stock
 * records by exact SKU and finish with a summary message.
 */
#include "inventory/inventory_update.h"

#include "inventory/adjustments.h"
#include "inventory/item_import.h"
#include "inventory/item_import_screen.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"

#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kStaging = "STSSKUS";
constexpr const char* kNotFound = "STSNFND";
constexpr const char* kAdjustmentWork = "temp_import_invadj";
constexpr const char* kExceptions = "invadj_import_exceptions";
constexpr std::chrono::milliseconds kLockPause{2};

// The staging table is opened by path, so a separator is added unless the folder ends in either
// kind. An empty folder stays empty, which leaves a relative name.
std::string folderOf(const Session& session) {
    std::string folder = session.dataSet.datadir;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder;
}

/// `invfile` of `sku_import_cfg`: from the screen's open row, or read apart when the
/// update runs without the screen.
std::string importFile(Session& session) {
    // The screen's area is only borrowed, while a table opened apart is owned here and goes away
    // on return. An undeclared or absent settings table yields an empty name, which the callers
    // report as a file that was not found.
    Table* cfg = session.area("sku_import_cfg");
    std::unique_ptr<Table> apart;
    if (cfg == nullptr) {
        const platform::TableSchema* schema = session.store().registry().find("sku_import_cfg");
        platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
        if (schema == nullptr || data == nullptr || !data->hasTable(*schema)) {
            return {};
        }
        apart = core::openDataSetApart(session, "sku_import_cfg", "_update");
        cfg = apart.get();
    }
    if (cfg == nullptr) {
        return {};
    }
    // Declared after the owning pointer so that it is destroyed first, while the table it restores
    // still exists. Without it the screen's open row would move to the top.
    platform::KeptPlace kept(*cfg);
    cfg->goTop();
    return cfg->eof() ? std::string() : platform::alltrim(platform::textOf(cfg->get("invfile")));
}

bool fileExists(const std::string& file) {
    // The error code overload turns an unreadable path into false instead of an exception. A
    // folder does not count as a file.
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

/// Creates a table of the data set that is declared but not there yet (an older data set).
void ensureDataSetTable(Session& session, std::string_view name) {
    const platform::TableSchema* schema = session.store().registry().find(name);
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    if (schema != nullptr && data != nullptr && !data->hasTable(*schema)) {
        data->createTable(*schema);
    }
}

/// The stock record of a SKU (its exact code) made current in `skumast`; false when none.
bool findStockRecord(Table& skumast, const std::string& sku) {
    // An empty code is refused before the search. The SKU order has to be set first because the
    // seek runs on the current order; order and row stay changed, so callers keep the table's
    // place around this.
    return !sku.empty() && skumast.setOrder("sku") &&
           skumast.seek(Value(sku), platform::SeekMode::Exact);
}

/// The expected date a staged row gives: its own date when later than today and not the
/// outside system's 12/31/2000 placeholder, else the fixed 01/01/1900.
Date expectedDate(Date staged, Date today) {
    // With today at 03/10, a staged 03/11 is kept, while 03/10 itself or anything earlier becomes
    // 01/01/1900.
    if (staged > today && staged != Date(2000, 12, 31)) {
        return staged;
    }
    return Date(1900, 1, 1);
}

/// Writes a staged row's counts (and date) through the work copy `SKU`, read under the
/// stock record's lock so the counters move by the difference from that reading. False
/// when the lock or the write-back was refused.
bool writeCounts(Session& session, Table& skumast, const std::string& sku, const Record& staged,
                 bool updateDate) {
    // The lock lives until the function returns, so it covers both the reading and the write-back.
    // In the session's glsql mode no record lock is taken here.
    platform::HeldRecordLock lock;
    if (!session.sql.glsql && !lock.take(skumast, skumast.recno(),
                                         platform::LockRetry{kStockMoveLockAttempts, kLockPause})) {
        return false;
    }
    if (!SetSKUCursorBySKU(session, {Value(sku)})) {
        return false;
    }
    // An empty work copy means the SKU could not be read, and it is reported like a refused lock.
    Table* work = session.area("SKU");
    if (work == nullptr || work->eof()) {
        return false;
    }
    // These are absolute counts, not movements. If the copy reads 10 on hand and the file says 14,
    // the write-back moves the counter by 4.
    std::vector<std::pair<std::string, Value>> fields = {
        {"onhand", staged.get("onhand")},
        {"onorder", staged.get("onorder")},
    };
    // The date is written only when the import setting asks for it; a staged value that is not a
    // date goes in as an empty one.
    if (updateDate) {
        const Value& date = staged.get("expectdate");
        fields.emplace_back("expectdate", Value(expectedDate(date.isDate() ? date.date() : Date(),
                                                             session.clock().today())));
    }
    work->replace(fields);
    return TableUpdateRemoteCursor(session, {Value("SKU")});
}

/// A row of `to`'s schema holding the fields of `from` that it has.
Record copiedInto(const platform::TableSchema& to, const Record& from) {
    // Fields that the source lacks keep the value a new record starts with.
    Record row(to);
    for (const platform::FieldDef& field : to.fields()) {
        if (from.has(field.name)) {
            row.set(field.name, from.get(field.name));
        }
    }
    return row;
}

// Any earlier table of this name is closed first because the new one takes its area. The rows are
// fitted to the registered layout, so records built on another schema can be passed in. The first
// row is current afterwards.
void replaceWorkTable(Session& session, const char* name, const std::vector<Record>& rows) {
    std::shared_ptr<const platform::TableSchema> layout = session.store().registry().layout(name);
    session.closeArea(name);
    Table& work = session.addArea(platform::WorkTable::create(session.store().work(), layout));
    std::vector<Record> copies;
    copies.reserve(rows.size());
    for (const Record& row : rows) {
        copies.push_back(copiedInto(*layout, row));
    }
    work.appendAll(copies);
    work.goTop();
}

/// How the direct update's write ended.
enum class DirectOutcome { Done, Canceled, Refused };

}  // namespace

std::string cancelUpdateQuestion(std::string_view sku) {
    return " Error sql-345 !   Table could NOT be updated.  SKU: " + std::string(sku) +
           "  Cancel Update?";
}

// --- the direct update ---------------------------------------------------------------------

int inventory_update_from_external_file(Session& session, std::string_view format) {
    platform::Ui& ui = session.ui();
    platform::WaitNotice wait(ui, std::string(kOnHandWaitText));
    (void)CreateRemoteCursor(session, {Value("SKUMAST")});
    const std::string file = importFile(session);
    if (!fileExists(file)) {
        ui.message(std::string(kImportFileNotFoundText) + file);
        return -1;
    }
    ensureDataSetTable(session, kStaging);
    // The session gives up its own area of the staging table before asking for exclusive use under
    // the same name.
    session.closeArea(kStaging);
    if (!core::Open_Exclusive(session, folderOf(session) + kStaging, kStaging)) {
        ui.message(std::string(kStagingInUseText));
        return -1;
    }
    // Closes the staging table on every return from here on. It runs at the very end of the
    // function, so the table is still held when it is packed.
    struct Closing {
        Session& session;
        ~Closing() { core::closedbf(session, kStaging); }
    } closing{session};
    Table& staging = *session.area(kStaging);

    // The key is the SKU, or the outside system's item code on a staging table without one.
    const std::string keyField = core::Field_Exsists(session, kStaging, "sku") ? "sku" : "item";
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kStaging);
    ItemFileColumns columns;
    // Only columns the opened staging table really has are asked for, so one with fewer fields
    // than the registered layout can still be loaded.
    for (const platform::FieldDef& field : layout->fields()) {
        if (core::Field_Exsists(session, kStaging, field.name)) {
            columns.columns.push_back(field.name);
        }
    }
    columns.key = keyField;
    columns.table = format == kDbfFileOption;
    std::vector<ItemFileRow> rows;
    std::string error;
    // The file is read in full before anything is staged; on an error the rows of the previous
    // file are still there.
    if (!readItemFileColumns(file, columns, *layout, rows, error)) {
        ui.message(error);
        return -1;
    }

    Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir);
    if (skumast == nullptr) {
        return -1;
    }
    const bool updateDate = session.part<ItemImportState>().updateexpectdate;
    std::vector<Record> notFound;
    int64_t updated = 0;
    // The work copy `SKU` is made before the transaction: a table made inside it would go
    // with a rollback while the session still held it.
    (void)SetSKUCursorBySKU(session, {Value(std::string())});
    // The write is a lambda so that an early return ends the transaction without a commit and
    // rolls it back. The outcome is then handled outside, where messages and closing no longer
    // depend on it.
    const DirectOutcome outcome = [&] {
        HeldServerWrites server(session);
        if (!server.begin()) {
            return DirectOutcome::Refused;
        }
        // The searches below move the stock table's current row and order; this puts them back on
        // every way out.
        platform::KeptPlace kept(*skumast);
        platform::Transaction transaction(session.store().connection());
        // The old rows are deleted inside the transaction, so a canceled run gets them back.
        for (staging.goTop(); !staging.eof(); staging.skip()) {
            staging.deleteRecord();
        }
        std::vector<Record> records;
        records.reserve(rows.size());
        for (const ItemFileRow& row : rows) {
            records.push_back(row.record);
        }
        staging.appendAll(records);
        for (const Record& row : records) {
            const std::string key = platform::alltrim(platform::textOf(row.get(keyField)));
            ui.showWait(std::string(kOnHandSkuWaitText) + key);
            // An unknown SKU does not stop the run; its row is collected for the not-found table.
            if (!findStockRecord(*skumast, key)) {
                notFound.push_back(row);
                continue;
            }
            if (writeCounts(session, *skumast, key, row, updateDate)) {
                ++updated;
                continue;
            }
            // Yes undoes the whole run, including SKUs already written. No skips just this row,
            // which then counts neither as updated nor as not found: three known SKUs with one
            // refused and skipped report 2 updated and 3 in the file.
            if (ui.yesno(cancelUpdateQuestion(key))) {
                return DirectOutcome::Canceled;
            }
        }
        // The server side is committed before the local transaction. If the server refuses, the
        // local changes are still uncommitted and roll back.
        if (!server.commit()) {
            return DirectOutcome::Refused;
        }
        transaction.commit();
        return DirectOutcome::Done;
    }();
    if (outcome != DirectOutcome::Done) {
        // Whatever the work copy was filled with inside the transaction is gone with it.
        session.closeArea("SKU");
    }
    // Canceling is the user's choice and returns 0 like a finished run. The not-found table keeps
    // its earlier content, as it is replaced only after success.
    if (outcome == DirectOutcome::Canceled) {
        ui.message(std::string(kUpdateCanceledText));
        return 0;
    }
    if (outcome == DirectOutcome::Refused) {
        return -1;
    }
    // The emptied rows are marked; with the table still held they are removed for good, as
    // the staging table keeps only the last file.
    if (platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
        data != nullptr) {
        data->pack(*layout);
    }
    // Replaced even when every SKU was found, so that rows from an earlier run do not linger.
    replaceWorkTable(session, kNotFound, notFound);
    ui.message(std::string(kUpdateCompleteText) + "\n\n" + core::withThousands(updated) +
               " SKU's were updated.\n" + core::withThousands(static_cast<int64_t>(rows.size())) +
               " records were in the import file.");
    return 0;
}

// --- the adjustment import of client 68 ----------------------------------------------------

int inventory_update_from_external_file_kbt(Session& session, std::string_view format) {
    platform::Ui& ui = session.ui();
    platform::WaitNotice wait(ui, std::string(kOnHandWaitText));
    Table* journal = core::openedTable(session, "invadj", session.dataSet.datadir);
    const std::string file = importFile(session);
    if (!fileExists(file)) {
        ui.message(std::string(kImportFileNotFoundText) + file);
        return -1;
    }
    if (journal == nullptr) {
        return -1;
    }
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kAdjustmentWork);
    ItemFileColumns columns;
    columns.table = format == kDbfFileOption;
    // The two formats list their columns in a different order, and the second one delivers its
    // remarks in `c_cmts`.
    if (columns.table) {
        columns.columns = {"sku",      "transtype", "qty",     "effectdate",
                           "comments", "open_po",   "adj_desc"};
    } else {
        columns.columns = {"sku", "open_po",    "adj_desc", "transtype",
                           "qty", "effectdate", "c_cmts"};
    }
    std::vector<ItemFileRow> rows;
    std::string error;
    if (!readItemFileColumns(file, columns, *layout, rows, error)) {
        ui.message(error);
        return -1;
    }
    std::vector<Record> records;
    records.reserve(rows.size());
    for (ItemFileRow& row : rows) {
        // Remarks are brought into one field here, so the code below reads `comments` for both
        // formats.
        if (!columns.table) {
            row.record.set("comments", row.record.get("c_cmts"));
        }
        // The records are moved out, so from here on `records` holds the data and gives the row
        // count.
        records.push_back(std::move(row.record));
    }

    (void)CreateRemoteCursor(session, {Value("SKUMAST")});
    ensureDataSetTable(session, kExceptions);
    Table* exceptions = core::openedTable(session, kExceptions, session.dataSet.datadir);
    Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir);
    Table* skus = core::openedTable(session, "skus", session.dataSet.datadir);
    if (exceptions == nullptr || skumast == nullptr || skus == nullptr) {
        return -1;
    }
    // Filled before the transaction begins, so the list of imported rows does not depend on how
    // the transaction ends.
    replaceWorkTable(session, kAdjustmentWork, records);

    const Date today = session.clock().today();
    platform::Connection& connection = session.store().connection();
    int64_t imported = 0;
    int64_t refused = 0;
    {
        // The places are declared before the transaction and therefore restored after it has
        // ended.
        platform::KeptPlace keptStock(*skumast);
        platform::KeptPlace keptItems(*skus);
        platform::Transaction transaction(connection);
        for (const Record& row : records) {
            const std::string sku = platform::alltrim(platform::textOf(row.get("sku")));
            ui.showWait(std::string(kOnHandSkuWaitText) + sku);
            // Prepared for every row but appended only if a reason turns up, so the exception
            // shows the file's own values even when the SKU is unknown.
            Record exception = copiedInto(exceptions->schema(), row);
            std::string_view reason;
            // The SKU is checked before a number is drawn, so a row with an unknown SKU uses up no
            // adjustment number. An empty reason means the row has passed so far.
            if (!findStockRecord(*skumast, sku)) {
                reason = kSkuNotFoundReason;
            } else if (const int64_t number = core::GetRecNo(session, "invadj", "invadjnum");
                       number <= 0) {
                reason = kNoAdjustmentNumberReason;
            } else {
                // A SKU without a catalog item is still imported, with this text in place of the
                // item code.
                std::string item = "NOT FOUND";
                if (skus->setOrder("sku") && skus->seek(Value(sku), platform::SeekMode::Exact)) {
                    item = platform::textOf(skus->get("item"));
                }
                Record entry(journal->schema());
                // Cost, description and on-hand count are taken from the stock record before the
                // adjustment is applied, so the entry shows the state it started from.
                const std::vector<std::pair<std::string, Value>> values = {
                    {"invadjnum", Value(number)},
                    {"item", Value(item)},
                    {"sku", skumast->get("sku")},
                    {"desc", skumast->get("defaultdsc")},
                    {"uncost", skumast->get("uncost")},
                    {"onhand", skumast->get("onhand")},
                    {"qty", row.get("qty")},
                    {"transtype", row.get("transtype")},
                    {"effectdate", row.get("effectdate")},
                    {"comments", row.get("comments")},
                    {"entdate", Value(today)},
                    {"release_bo", Value(false)},
                    {"cleariginv", Value(false)},
                };
                // The exception gets the same values, so a row refused later still shows the
                // adjustment number drawn for it.
                for (const auto& [field, value] : values) {
                    entry.set(field, value);
                    exception.set(field, value);
                }
                // A row that cannot be applied leaves no journal row behind: the savepoint
                // takes it back, and only the exception records it.
                platform::Transaction step(connection);
                (void)journal->append(entry);
                // No entry is passed along, so the journal row has to be appended before this
                // call.
                const AdjustmentOutcome applied = applyAdjustment(session, true, true);
                if (applied == AdjustmentOutcome::Applied) {
                    step.commit();
                } else {
                    // A busy stock record has its own reason; every other refusal is recorded as
                    // SKU not found.
                    reason = applied == AdjustmentOutcome::Busy ? kStockRecordBusyReason
                                                                : kSkuNotFoundReason;
                }
            }
            // By now the savepoint has ended. The exception is appended outside it and so survives
            // when the journal row is taken back.
            if (reason.empty()) {
                ++imported;
                continue;
            }
            exception.set("entdate", Value(today));
            exception.set("reason", Value(std::string(reason)));
            (void)exceptions->append(exception);
            ++refused;
        }
        // One commit keeps the applied adjustments and the exceptions together. A refused row does
        // not undo the rows before it.
        transaction.commit();
    }
    ui.clearWait();
    // The question appears only when something was refused. The browse is given the date just
    // stamped into `entdate` of the new exceptions.
    if (refused > 0 && ui.yesno(std::string(kBrowseExceptionsQuestion))) {
        InvadjExceptionsBrowse grid(session, today);
        session.screens().show(grid);
    }
    // Each row ends up as imported or refused, so the two counts add up to the number available:
    // 10 rows with one unknown SKU and one busy record give 8 imported and 2 not imported.
    ui.message(std::string(kUpdateCompleteText) + "\n\n" + core::withThousands(imported) +
               " adjustments were successfully imported.\n" +
               core::withThousands(static_cast<int64_t>(records.size())) +
               " adjustments were available to import.\n" + core::withThousands(refused) +
               " adjustments were not imported.");
    return 0;
}

void registerInventoryUpdateModules(core::Modules& modules) {
    // The format is the first argument, or empty text when the module is opened without one. The
    // modules capture this helper by value because they are called after this function has
    // returned.
    const auto formatOf = [](const std::vector<Value>& arguments) {
        return arguments.empty() ? std::string() : platform::textOf(arguments.front());
    };
    // The result code is dropped here, since a module call has nothing to return it to.
    modules.add(kInventoryUpdateModule, [formatOf](Session& session, const std::vector<Value>& a) {
        (void)inventory_update_from_external_file(session, formatOf(a));
    });
    modules.add(kInventoryUpdateModule68,
                [formatOf](Session& session, const std::vector<Value>& a) {
                    (void)inventory_update_from_external_file_kbt(session, formatOf(a));
                });
}

}  // namespace quorvane::inventory

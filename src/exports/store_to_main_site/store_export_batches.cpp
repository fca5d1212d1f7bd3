/*
 * Reads the export's batch and refusal tables into plain structs, and finishes batches whose files
 * were left pending. Listings load whole tables and filter and sort in memory. Recovery works from
 * the pendfiles text in a batch row: while it is not empty, the batch still has files to put in
 * place. That step must run under the export run lock, which recoverStoreExportBatches takes
 * itself and finishStoreExportBatches expects its caller to hold.
 */
#include "exports/store_to_main_site/store_export_batches.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "config/settings.h"
#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "exports/store_to_main_site/store_export_files.h"
#include "platform/files/atomic_file.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// A value that is not a date becomes the empty date.
Date dateOf(const Value& v) { return v.isDate() ? v.date() : Date(); }

bool flagOf(const Record& row, std::string_view field) {
    return row.has(field) && platform::logicalOf(row.get(field));
}

}  // namespace

// The run options go through flagOf and read as false when their field is absent; the other fields
// are fetched without that check.
StoreBatch StoreBatch::fromRecord(const Record& row) {
    StoreBatch b;
    b.expnum = platform::integerOf(row.get("expnum"));
    b.expdate = dateOf(row.get("expdate"));
    b.exptime = platform::alltrim(platform::textOf(row.get("exptime")));
    b.status = platform::alltrim(platform::textOf(row.get("exp_status")));
    b.nooforders = platform::integerOf(row.get("nooforders"));
    b.salestotal = platform::decimalOf(row.get("salestotal"));
    b.firstonum = platform::integerOf(row.get("firstonum"));
    b.lastonum = platform::integerOf(row.get("lastonum"));
    b.firstodate = dateOf(row.get("firstodate"));
    b.lastodate = dateOf(row.get("lastodate"));
    b.options.markShipped = flagOf(row, "mark_odrs");
    b.options.ascii = flagOf(row, "exp_ascii");
    b.options.limited = flagOf(row, "exp_ltd");
    b.options.labelled = flagOf(row, "label_exp");
    b.flags = batchCriteria(row);
    b.sqlCriter = platform::textOf(row.get("sql_criter"));
    return b;
}

// The table is opened on its expnum order so that the exact seek looks for the batch number.
std::optional<StoreBatch> readStoreBatch(core::Session& session, int64_t expnum) {
    std::unique_ptr<Table> batches = openStoreTable(session, "exp2dvp", "expnum");
    if (!batches->seek(Value(expnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return StoreBatch::fromRecord(batches->record());
}

// Rows are first built against the work table's own schema and then appended together. The list is
// left on its first record.
std::unique_ptr<platform::WorkTable> buildStoreBatchList(core::Session& session) {
    auto list = platform::WorkTable::create(session.store().work(),
                                            std::make_shared<const platform::TableSchema>(
                                                *session.store().registry().find("temp_exp2dvp")));
    std::vector<Record> rows;
    for (const Record& r : openStoreTable(session, "exp2dvp")->readAll()) {
        Record copy(list->schema());
        platform::copyShared(r, copy);
        rows.push_back(std::move(copy));
    }
    list->appendAll(rows);
    list->goTop();
    return list;
}

std::vector<StoreBatch> storeBatchHistory(core::Session& session, Date begin, Date end,
                                          bool byDate) {
    std::vector<StoreBatch> out;
    for (const Record& r : openStoreTable(session, "exp2dvp")->readAll()) {
        StoreBatch b = StoreBatch::fromRecord(r);
        // An empty bound switches off its side of the test: with no begin and an end of 5 March, a
        // batch of 5 March is kept and one of 6 March is dropped.
        if ((!begin.isEmpty() && b.expdate < begin) || (!end.isEmpty() && b.expdate > end)) {
            continue;
        }
        out.push_back(std::move(b));
    }
    // Batches of the same day fall back to their number, so 41 comes before 42 in both orders.
    std::stable_sort(out.begin(), out.end(), [byDate](const StoreBatch& a, const StoreBatch& b) {
        if (byDate && a.expdate != b.expdate) {
            return a.expdate < b.expdate;
        }
        return a.expnum < b.expnum;
    });
    return out;
}

std::vector<StoreExportException> storeExportExceptions(core::Session& session,
                                                        std::optional<Date> day) {
    std::vector<StoreExportException> out;
    for (const Record& r : openStoreTable(session, "exp2dvp_exceptions")->readAll()) {
        StoreExportException e;
        e.entryDate = dateOf(r.get("entry_date"));
        e.batchNum = platform::integerOf(r.get("batch_num"));
        e.ordernum = platform::integerOf(r.get("ordernum"));
        e.reason = platform::alltrim(platform::textOf(r.get("except_rsn")));
        // Without a day each row is kept; the filter compares the whole date for equality.
        if (!day || e.entryDate == *day) {
            out.push_back(std::move(e));
        }
    }
    // The sort has to be stable, since the comparison looks at the date alone and rows of one day
    // must stay in the order they were read.
    std::stable_sort(out.begin(), out.end(),
                     [](const StoreExportException& a, const StoreExportException& b) {
                         return a.entryDate < b.entryDate;
                     });
    return out;
}

void logStoreExportRefusal(core::Session& session, int64_t ordernum, std::string_view reason,
                           int64_t batchNum) {
    std::unique_ptr<Table> log = openStoreTable(session, "exp2dvp_exceptions");
    Record row(log->schema());
    row.set("ordernum", Value(ordernum));
    row.set("except_rsn", Value(std::string(reason)));
    row.set("entry_date", Value(session.clock().today()));
    row.set("batch_num", Value(batchNum));
    (void)log->append(row);
}

std::string storeExportFolder(core::Session& session) {
    return config::rowText(session, "cfg", "export_dvp");
}

// Safe to repeat in the sense that a finished row has an empty pendfiles and is skipped next time.
// The count covers each row whose pendfiles was cleared, whatever its status.
int finishStoreExportBatches(core::Session& session) {
    std::unique_ptr<Table> batches = openStoreTable(session, "exp2dvp");
    int finished = 0;
    for (batches->goTop(); !batches->eof(); batches->skip()) {
        const std::string pending = platform::textOf(batches->get("pendfiles"));
        if (pending.empty()) {
            continue;
        }
        (void)publishStoreFiles(platform::AtomicFile::decodePending(pending));
        // The row is changed only after publishStoreFiles has returned. If the run breaks off in
        // between, pendfiles is still filled and the next call takes up the batch again.
        std::vector<std::pair<std::string, Value>> changes{{"pendfiles", Value(std::string())}};
        // Only "EXPORTED" moves on to "COMPLETED"; a row with another status just has its
        // pendfiles cleared. Both changes go into one replace.
        if (platform::alltrim(platform::textOf(batches->get("exp_status"))) == kStoreExported) {
            changes.emplace_back("exp_status", Value(std::string(kStoreCompleted)));
        }
        batches->replace(changes);
        ++finished;
    }
    // The clean-up must follow the loop, because the files of committed batches are themselves
    // pending until they are published; discarding first could remove them.
    const std::string folder = storeExportFolder(session);
    std::error_code ec;
    // The error_code form reports a missing or unreadable folder as false instead of throwing, so
    // the clean-up is then skipped and the count is still returned.
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        for (const char* prefix : {"Export_Orders_", "Export_Items_"}) {
            (void)platform::AtomicFile::discardPending(folder, prefix);
        }
    }
    return finished;
}

// The lock is a local object and so lives until the finishing step has returned. -1 tells a lock
// held elsewhere from 0, which means there was nothing to finish.
int recoverStoreExportBatches(core::Session& session) {
    ExportRunLock lock(session, "exp2dvp", 1);
    if (!lock.held()) {
        return -1;
    }
    return finishStoreExportBatches(session);
}

}  // namespace quorvane::exports

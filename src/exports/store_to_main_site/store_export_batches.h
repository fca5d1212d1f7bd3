#pragma once

// The batches of the store-to-main-site export: the batch table `exp2dvp`, its statuses, the
// batch history the batch list shows, the refusal log `exp2dvp_exceptions`, and the
// recovery of runs that broke off.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "exports/store_to_main_site/export_criteria.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"

namespace quorvane::exports {

/// `exp_status` of a batch row.
inline constexpr std::string_view kStoreIncomplete = "INCOMPLETE";
inline constexpr std::string_view kStoreInProcess = "IN PROCESS";
inline constexpr std::string_view kStoreExporting = "EXPORTING";
inline constexpr std::string_view kStoreExported = "EXPORTED";
inline constexpr std::string_view kStoreCompleted = "COMPLETED";
inline constexpr std::string_view kStoreCancelled = "CANCELLED";

/// The four run options of a batch (`mark_odrs`, `exp_ascii`, `exp_ltd`, `label_exp`).
struct StoreRunOptions {
    bool markShipped = false;  // "Mark Orders as Shipped and Completed After Export?"
    bool ascii = false;        // "Export in ASCII Format?"
    bool limited = false;      // "Export Limited List of Fields?"
    bool labelled = false;     // "Label Export File With Store No.?"
};

/// One row of `exp2dvp`.
struct StoreBatch {
    int64_t expnum = 0;
    platform::Date expdate;
    std::string exptime;
    std::string status;  // trimmed
    int64_t nooforders = 0;
    platform::Decimal salestotal;
    int64_t firstonum = 0;
    int64_t lastonum = 0;
    platform::Date firstodate;
    platform::Date lastodate;
    StoreRunOptions options;
    /// The sixteen criteria flags stored at creation (`exp_auth` as exp_procss).
    ExportCriteria flags;
    std::string sqlCriter;

    static StoreBatch fromRecord(const platform::Record& row);
};

/// The batch row of `expnum`; nullopt when there is none.
[[nodiscard]] std::optional<StoreBatch> readStoreBatch(core::Session& session, int64_t expnum);

/// `temp_exp2dvp`: a copy of every `exp2dvp` row (tags `expnum` and `expdate`), the batch
/// list's table; the caller sets its order and its date filter.
[[nodiscard]] std::unique_ptr<platform::WorkTable> buildStoreBatchList(core::Session& session);

/// The batches whose `expdate` lies from `begin` to `end` (both included; an empty date
/// bounds nothing), by date (then number) or by number.
[[nodiscard]] std::vector<StoreBatch> storeBatchHistory(core::Session& session,
                                                        platform::Date begin, platform::Date end,
                                                        bool byDate);

/// One row of `exp2dvp_exceptions`.
struct StoreExportException {
    platform::Date entryDate;
    int64_t batchNum = 0;
    int64_t ordernum = 0;
    std::string reason;  // trimmed
};

/// The refusal log in entry-date order (record order within a day); `day` set: only the
/// rows of that day.
[[nodiscard]] std::vector<StoreExportException> storeExportExceptions(
    core::Session& session, std::optional<platform::Date> day = std::nullopt);

/// Appends a refusal to `exp2dvp_exceptions`, dated today.
void logStoreExportRefusal(core::Session& session, int64_t ordernum, std::string_view reason,
                           int64_t batchNum);

/// On opening the batch list (under the run lock; nothing done when another session runs
/// an export): renames into place the files of committed batches whose rename did not
/// happen (items and memo files before the orders file) and sets them "COMPLETED", then
/// removes pending files of runs that never committed from the export folder. Returns the
/// number of batches finished; -1 when another session holds the run lock.
int recoverStoreExportBatches(core::Session& session);
/// recoverStoreExportBatches for a caller that holds the run lock already.
int finishStoreExportBatches(core::Session& session);

/// The export folder `cfg.export_dvp`, trimmed; empty when `cfg` is not open.
[[nodiscard]] std::string storeExportFolder(core::Session& session);

}  // namespace quorvane::exports

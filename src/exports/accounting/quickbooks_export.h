#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "exports/accounting/quickbooks_iif.h"
#include "platform/store/date.h"

namespace quorvane::exports {

inline constexpr std::string_view kQuickBooksFilePrefix = "Dravik_QuickBooks_Export_batch_no_";

/// What a QuickBooks run works with: the process row's values and the run values.
struct QbRun {
    std::string process;    // process name, trimmed
    std::string prgcode;    // as stored, trimmed
    std::string exportdir;  // trimmed
    bool detail = true;     // exptype "DETAIL"
    bool settledOnly = false;
    platform::Date enddate;  // ld_enddate
    bool redo = false;
    int64_t batch = 0;       // the batch of a re-export
    platform::Date redoDay;  // its expdate
};

/// A candidate of the pick list: the order as the file needs it, its list line and choice.
struct QbCandidate {
    QbOrder order;
    std::string orderlist;
    std::string exportFlag = "Yes";  // "Yes" or "No "
};

/// `orderlist`: customer number in 8, the name in at most 25, the order number in 10, the
/// order date MM/DD/YYYY and the total right-aligned in 9.
std::string qbOrderList(int64_t custnum, const std::string& company, const std::string& lastname,
                        const std::string& firstname, int64_t ordernum, platform::Date odrDate,
                        platform::Decimal odrTotal);

/// The candidates of a new run or of a re-export, by customer number and order number,
/// each read with its customers, lines, payment and ship method; text fields padded to their
/// declared widths where the file writes them as stored.
std::vector<QbCandidate> selectQuickBooksOrders(core::Session& session, const QbRun& run);

/// The six accounts from the first row of `quickbooks_accounts`, padded to their widths.
QbAccounts loadQuickBooksAccounts(core::Session& session);

/// The file of a batch in the export folder.
std::filesystem::path quickBooksFile(const QbRun& run, int64_t batch);

/// `l_Export_Orders` over the chosen orders, in list order, with the run's batch number.
/// A new run writes the file whole under a pending name, then in one transaction stamps
/// the orders (refusing the run, with a message and nothing stamped, when one of them was
/// exported for this process meanwhile), appends the batch row that records the pending
/// name, and adds the count and amount to the process; then renames the file into place.
/// A re-export replaces the batch's file and sets `lastrun` only. Returns the number of
/// orders written, or -1 after a message when nothing was recorded.
int exportQuickBooksOrders(core::Session& session, const QbRun& run,
                           const std::vector<QbOrder>& chosen, int64_t batch);

/// On opening the batch screen: renames into place the files of committed batches whose
/// rename did not happen, then removes the pending files of runs that never committed.
/// Call under the run lock. Returns the number of files published.
int recoverQuickBooksBatches(core::Session& session, const QbRun& run);

}  // namespace quorvane::exports

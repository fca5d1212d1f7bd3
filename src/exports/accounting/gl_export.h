#pragma once

// The general-ledger posting program on a data set: the selection per mode, the posting
// pass, the summary journal `great_plains_gl` and its workbook, and for a new run the
// batch row and the order stamps in one transaction with the workbook published after it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "exports/accounting/gl_posting.h"
#include "platform/store/date.h"

namespace quorvane::exports {

inline constexpr std::string_view kGlWorkbookPrefix = "GreatPlains_GL_";

struct GlRun {
    std::string process;            // the process row, trimmed
    std::string prgcode = "GPLAINS";
    std::string exportdir;
    bool settledOnly = false;
    std::string mode = "NEW";       // "NEW", "REDO" or "REPORT"
    int64_t batch = 0;              // the batch of a REDO
    platform::Date begdate, enddate;
    std::string dateBasis = "Date Ordered";  // REPORT only
    bool includeInventoryAdjustments = false;
    int clientCode = 0;
};

struct GlCandidate {
    GlOrder order;
    platform::Date odrDate, fxshipdate, paysettldt, senttopos;
    std::string orderlist;
    std::string exportFlag = "Yes";
};

/// The orders of a run in order-number order (REPORT: refunds by settlement date appended
/// under "Date shipped"), each with its lines, payment and customer values.
std::vector<GlCandidate> selectGlOrders(core::Session& session, const GlRun& run);

/// The outcome of a posting run.
struct GlResult {
    int posted = -1;  // orders posted, -1 when nothing was recorded
    std::vector<GlSummaryRow> summary;
    std::vector<std::string> refusals;  // one message per order left out
    std::filesystem::path workbook;
    std::vector<GlOrderDetail> details;  // REPORT only: one row per posting
};

/// Posts the chosen orders. NEW writes the workbook whole under a pending name, then in
/// one transaction stamps the orders (refusing the run when one was posted meanwhile),
/// appends the batch row that records the pending name and raises the process totals; then
/// publishes the workbook. REDO and REPORT write the workbook directly and stamp nothing.
GlResult postGreatPlainsGl(core::Session& session, const GlRun& run,
                           const std::vector<GlCandidate>& chosen, int64_t batch,
                           bool writeWorkbook = true);

/// The settlement / ship date differences between B and E (both included): the report
/// selection's rows settled outside the range ("Settlement Date Outside Range"), then every
/// order with a payment settled in the range and shipped outside it ("Ship Date Outside
/// Range"; no ship date is outside). Written to `file` as a workbook without any card
/// number; returns the rows written, or -1 after a message.
int64_t glSettlementShipDifferences(core::Session& session, const std::vector<GlCandidate>& selection,
                                    platform::Date begin, platform::Date end,
                                    const std::filesystem::path& file);

/// The workbook of a batch on a run date.
std::filesystem::path glWorkbookFile(const GlRun& run, int64_t batch, platform::Date day);

/// Publishes the workbooks of committed batches left pending, then removes pending files of
/// runs that never committed. Call under the run lock.
int recoverGreatPlainsBatches(core::Session& session, const GlRun& run);

}  // namespace quorvane::exports

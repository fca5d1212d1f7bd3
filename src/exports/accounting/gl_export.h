#pragma once

// The general-ledger posting program on a data set: the selection per mode, the posting
// pass, the summary journal `great_plains_gl` and its workbook, and for a new run the
// batch row and the order stamps in one transaction with the workbook published after it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "exports/accounting/gl_posting.h"
#include "platform/store/date.h"
#include "platform/store/work_table.h"

namespace quorvane::exports {

inline constexpr std::string_view kGlWorkbookPrefix = "GreatPlains_GL_";
inline constexpr std::string_view kGlInvAdjWorkbookPrefix = "Inventory_Adjustments_in_GL_";

struct GlRun {
    std::string process;  // the process row, trimmed
    std::string prgcode = "GPLAINS";
    std::string exportdir;
    bool settledOnly = false;
    std::string mode = "NEW";  // "NEW", "REDO" or "REPORT"
    int64_t batch = 0;         // the batch of a REDO
    platform::Date begdate, enddate;
    std::string dateBasis = "Date Ordered";  // REPORT only
    // The report screen's switches; the posting modes leave them off, as they have no range
    // for the adjustments.
    bool includeNoValue = false;
    bool includeInventoryAdjustments = false;
    bool exportInvAdjDetails = false;
    int clientCode = 0;
    /// The day the workbook records as its creation: the run date, for a REDO the date of
    /// the batch repeated, so that a repeat writes the bytes of the first run.
    platform::Date workbookDay;
};

struct GlCandidate {
    int64_t recno = 0;  // the order's record number
    GlOrder order;
    platform::Date odrDate, fxshipdate, paysettldt, senttopos;
    std::string firstname, lastname, odrStatus;
    bool settled = false;
    platform::Decimal subtotal;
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
    std::vector<GlOrderDetail> details;         // REPORT only: one row per posting
    std::filesystem::path adjustmentsWorkbook;  // written when asked for
};

/// Posts the chosen orders (rows whose export flag is "Yes"), showing each as it goes.
/// REPORT leaves one `gl_details` row per posting open in the session's work area of that
/// name. With `output` given it runs once the summary is made (the report and the workbook
/// question) and its answer replaces `writeWorkbook`. NEW writes the workbook whole under a
/// pending name, then in one transaction stamps the orders (refusing the run when one was
/// posted meanwhile), appends the batch row that records the pending name and raises the
/// process totals; then publishes the workbook. REDO and REPORT write the workbook directly
/// and stamp nothing.
GlResult postGreatPlainsGl(core::Session& session, const GlRun& run,
                           const std::vector<GlCandidate>& chosen, int64_t batch,
                           bool writeWorkbook = true,
                           const std::function<bool(const GlResult&)>& output = {});

/// A `great_plains_gl` work table of the summary rows, in `rep_sort` order (account, then
/// department).
std::unique_ptr<platform::WorkTable> glSummaryTable(core::Session& session,
                                                    const std::vector<GlSummaryRow>& summary);
/// The rows the report shows: `include` set and, unless `includeNoValue`, a total not 0.
std::function<bool(const platform::Record&)> glReportRows(bool includeNoValue);

/// `OutPut_GL`'s report: the layout `Great_Plains_GL` over the summary rows whose `include`
/// is set and, unless `includeNoValue`, whose debit or credit total is not 0, by account
/// and department, in preview (printed through the printer prompt).
void glPreviewSummary(core::Session& session, const std::vector<GlSummaryRow>& summary,
                      bool includeNoValue);

/// Writes the summary workbook of a batch (0 in REPORT) directly; its path, or empty after
/// the message.
std::filesystem::path writeGlWorkbook(core::Session& session, const GlRun& run,
                                      const std::vector<GlSummaryRow>& summary, int64_t batch);

/// `gl_details_find_differences` over the session's `gl_details`: `diff` on each row its
/// order's credits minus debits, then the layout `gl_details_2` over the rows whose `diff`
/// and an amount are not 0, in preview. Returns those rows; none without a detail table.
std::vector<GlOrderDetail> gl_details_find_differences(core::Session& session);

/// The `invadj` rows of types 2, 4 and 7 done between `begin` and `end` (both included):
/// their debits and credits to the inventory line.
struct GlAdjustments {
    platform::Decimal debits, credits;
    int64_t rows = 0;
};
GlAdjustments glInventoryAdjustments(core::Session& session, platform::Date begin,
                                     platform::Date end,
                                     const std::filesystem::path& workbook = {});

/// The settlement / ship date differences between B and E (both included): the report
/// selection's rows settled outside the range ("Settlement Date Outside Range"), then every
/// order with a payment settled in the range and shipped outside it ("Ship Date Outside
/// Range"; no ship date is outside). Written to `file` as a workbook without any card
/// number; returns the rows written, or -1 after a message.
int64_t glSettlementShipDifferences(core::Session& session,
                                    const std::vector<GlCandidate>& selection, platform::Date begin,
                                    platform::Date end, const std::filesystem::path& file);

/// The workbook of a batch on a run date.
std::filesystem::path glWorkbookFile(const GlRun& run, int64_t batch, platform::Date day);
/// The inventory adjustments workbook of a batch on a run date.
std::filesystem::path glAdjustmentsWorkbookFile(const GlRun& run, int64_t batch,
                                                platform::Date day);

/// Publishes the workbooks of committed batches left pending, then removes pending files of
/// runs that never committed. Call under the run lock.
int recoverGreatPlainsBatches(core::Session& session, const GlRun& run);

}  // namespace quorvane::exports

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_service.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

/// Run modes of `bchprtps`: a new batch made from the selection, or a reprint of chosen
/// orders of an existing batch.
inline constexpr std::string_view kRunNew = "NEW";
inline constexpr std::string_view kRunRedo = "REDO";

/// Document kinds of a run (`m.dftsliptype`).
inline constexpr std::string_view kKindPick = "PICK";
inline constexpr std::string_view kKindPack = "PACK";

inline constexpr std::string_view kPrbatchLocked =
    "Unable to lock PRBATCH table.  Someone has it open.  Process will be aborted.";
inline constexpr std::string_view kNoMatchingRecords = "No matching records found.";
inline constexpr std::string_view kPsinfoMissing =
    "ERROR 401: Unable to locate the PSINFO record the batch reprinting.";
inline constexpr std::string_view kGatheringData = "Gathering data...";
inline constexpr std::string_view kPrintBatchReportFirst = "Print PS Batch report first?";

/// "ERROR 1401: ..." for an order of the run missing from `orders`.
[[nodiscard]] std::string orderMissingMessage(int64_t ordernum);

/// The choices the screens before the run leave for it (the caller's variables).
struct BatchRunChoices {
    /// Only the rush orders of the selection (overnight flag, ship method type "O" or "S").
    bool overnightonly = false;
    /// Group the new batch by department (every order in group P).
    bool l_group_by_dept = false;
    /// "Separate Overnight & 2nd Day": second-day orders in group 2.
    bool l_separate_second_day = false;
    /// Clients 85 and 86: group P ordered by delivery date, method and time.
    bool usedatefilters = false;
};

/// The steps of neighbouring areas the run calls; empty ones run the standard step (the
/// print confirmation `prtpschk`, the pick summary `prtsumps`). Tests pass scripted ones.
struct BatchRunSteps {
    /// The print confirmation: document kind, the starting "Last Printed Order:" value and
    /// the batch number.
    std::function<void(core::Session&, std::string_view kind, int64_t lastPrinted, int64_t batchno)>
        printConfirmation;
    /// The pick summary of the run's orders (`bchpstmp`).
    std::function<void(core::Session&, int64_t batchno)> pickSummary;
    /// Orders printed in one print job; a job's orders are stamped only after the job was
    /// accepted.
    size_t ordersPerJob = 50;
    /// A folder that takes each job as the PDF file batch-<number>-job-<n>.pdf instead of
    /// the default printer.
    std::string pdfFolder;
};

/// The steps a run from the screens takes: the confirmation screen `prtpschk` and the pick
/// summary `prtsumps`.
[[nodiscard]] BatchRunSteps standardBatchRunSteps();

/// The counts of the totals box over the batch's printed orders.
struct BatchTotals {
    int64_t first = 0;
    int64_t last = 0;
    int64_t printed = 0;
    /// Grouped by department or by delivery date: the box shows group P alone.
    bool grouped = false;
    /// Printed orders by group letter.
    std::map<char, int64_t> groups;
};

/// One line of the totals box: the label padded to 22 characters, the number right-aligned
/// in ten.
[[nodiscard]] std::string totalsLine(std::string_view label, int64_t count);

/// The totals box's text, lines separated by carriage returns.
[[nodiscard]] std::string batchTotalsText(const BatchTotals& totals);

/// The print-batch run. `mode` "NEW" makes a batch of the `srchtemp` rows at "Yes" (marks
/// and header committed before the first page) and stores its number in `batchno`; "REDO"
/// prints again the chosen orders of batch `batchno`. `summary` prints the pick summary
/// first; `kind` is "PICK" or "PACK". Holds the `prbatch` run lock from start to end.
/// Returns 0 when it ran or found nothing to do, -1 when it refused (after its message).
[[nodiscard]] int bchprtps(core::Session& session, std::string_view mode, bool summary,
                           std::string_view kind, int64_t& batchno,
                           const BatchRunChoices& choices = {}, const BatchRunSteps& steps = {});

}  // namespace quorvane::printing

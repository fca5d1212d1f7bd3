#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "printing/print_filters.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The history work table and the selection work table of a new batch.
inline constexpr std::string_view kPstemp = "pstemp";
inline constexpr std::string_view kSrchtemp = "srchtemp";
// The history screen's texts.
inline constexpr std::string_view kNewPrintBatch = "New print batch";
inline constexpr std::string_view kNewPrintBatchTip =
    "Creates a new batch for all authorized orders that have not been printed.";
inline constexpr std::string_view kHistoryFilterHeading = "Filter batch prinitng history by date:";
inline constexpr std::string_view kSetDateRange = "Set Date Range";
inline constexpr std::array<std::string_view, 6> kHistoryHeadings = {
    "Batch No.",
    "Batch Date",
    "Time Printed",
    "Orders Attempted and Printed",
    "Order Numbers with First and Last",
    "Status"};

// The new batch's notices.
inline constexpr std::string_view kCreatingOpenOrders =
    " Creating file of processed orders that have not printed, please wait...";
inline constexpr std::string_view kCreatingPackAndHold =
    " Creating file of pack & hold orders that have not printed, please wait...";
inline constexpr std::string_view kNoOrdersToPrint = " No orders found to print. ";
inline constexpr std::string_view kLockingCustomers = " Locking customer records...";
inline constexpr std::string_view kIndexing = "Indexing...";

/// The cap of a new batch when `cfg.psbatchsiz` is 0.
inline constexpr int64_t kDefaultBatchSize = 200;
/// The cap of a new print batch (of packing slips, purchase orders or customer documents):
/// `cfg.psbatchsiz` read afresh (`cfg` opened from the original folder when it is not
/// open); 0 (not set) becomes kDefaultBatchSize, which is stored in that field alone.
[[nodiscard]] int64_t printBatchSize(core::Session& session);

/// `nordertype`: open orders or Pack & Hold.
inline constexpr int kOpenOrders = 1;
inline constexpr int kPackAndHold = 2;
/// `pndomesticinternational`.
inline constexpr int kDomesticOnly = 1;
inline constexpr int kInternationalOnly = 2;
inline constexpr int kDomesticAndInternational = 3;

/// The values the history screen, the group selection, the filters, the order selection and
/// the run share for one new batch. "New print batch" sets them to these starting values.
struct NewBatchChoices {
    bool inclovernight = true;
    bool inclbackorders = true;
    bool inclgifts = true;
    bool inclmultiples = true;
    bool inclsingles = true;
    bool inclweborder = true;
    bool incldropshipments = false;
    bool vl_drop_ships_only = false;
    int nordertype = kOpenOrders;
    bool usefilters = false;
    std::string vc_store20_radio_btn = kNoStoreChoice;
    int pndomesticinternational = kDomesticOnly;
    bool l_group_by_dept = false;
    /// Client 85: the delivery-date filter and its inclusive bounds.
    bool usedatefilters = false;
    platform::Date begdate;
    platform::Date enddate;
    bool cancelpressed = false;
    bool selectedonly = false;
    bool overnightonly = false;
    bool l_separate_second_day = false;
    bool packingsummary = false;
    int64_t orderttl = 0;
    int64_t fltrdttl = 0;
    int64_t fltrdnum = 0;
};

/// The session's new-batch choices.
[[nodiscard]] NewBatchChoices& newBatchChoices(core::Session& session);
/// Step 1 of a new batch: every choice back to its starting value, the dates today.
void resetNewBatchChoices(core::Session& session);

/// The screens and procedures of neighbouring areas that the history and the new batch
/// open. An empty one is passed over.
struct PrintBatchesSteps {
    /// Client 85's group selection, in place of batch_print_group_selection.
    std::function<void(core::Session&)> groupSelectionSz;
    /// The order selection over `srchtemp`, from which the run prints.
    std::function<void(core::Session&)> orderSelection;
    /// The batch details of the current `pstemp` row.
    std::function<void(core::Session&)> batchDetails;
    /// The batch-printing filters screen `batch_print_filters`.
    std::function<void(core::Session&)> filters;
    /// The batch-printing settings screen `settings_batch_printing`.
    std::function<void(core::Session&)> settings;
};

/// The session's neighbouring steps (set once when the session is put together).
[[nodiscard]] PrintBatchesSteps& printBatchesSteps(core::Session& session);

/// The slip word of the data set in proper case: "Picking Ticket" or "Packing Slip".
[[nodiscard]] std::string slipWord(const core::Session& session);

/// The 82-character history line of a `pstemp` (or `psinfo`) row.
[[nodiscard]] std::string pstempDescline(const platform::Record& row);
/// The 85-character list line of a `srchtemp` row, before any group letters.
[[nodiscard]] std::string srchtempListbox(const platform::Record& row);
/// `letters` written in front of a list line, which keeps its 85 characters.
[[nodiscard]] std::string withLetters(std::string_view letters, std::string_view line);

/// Rebuilds `pstemp` from `psinfo` (batch-number order, newest print date first), filtered to
/// `prtdate` between the two dates (both included), on its first row. Returns 0.
int updpstemp(core::Session& session, platform::Date start, platform::Date end);
/// Filters the open `pstemp` again to the two dates and goes to its first row.
void filterPstemp(core::Session& session, platform::Date start, platform::Date end);

/// True when the order of a `srchtemp` row ships abroad: its ship-to customer (or the buyer)
/// has a country that is not empty and not a home country; a code missing from `country`
/// counts as abroad, a missing customer does not.
[[nodiscard]] bool orderisinternational(core::Session& session, const platform::Record& row);

/// Steps 3 to 17 of "New print batch", after the group selection: builds `srchtemp` from the
/// choices, groups it, applies the cap, locks the chosen rows' customers and orders the list.
/// Returns the rows left (0 when every chosen customer was locked elsewhere), or -1 after
/// " No orders found to print. " when no order qualified.
int64_t selectNewBatchOrders(core::Session& session);

/// The history screen `batch_print_batches`.
class BatchPrintBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "batch_print_batches";
    /// The opening: the temp folder current, the last ten days shown.
    explicit BatchPrintBatches(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    std::string heading() const { return slipWord(m_session) + " Batch Printing"; }
    std::string listHeading() const { return slipWord(m_session) + " Batch Printing History:"; }

    /// The lines shown, newest print date first.
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void setCurrent(int row);

    /// The date filter.
    std::optional<core::ReportRange> range() const { return m_range; }
    platform::Date start() const { return m_start; }
    platform::Date end() const { return m_end; }
    /// Picking a range sets both dates from it and filters at once.
    void setRange(core::ReportRange range);
    /// Typing a date makes the range "Custom" and filters at once.
    void setStart(platform::Date date);
    void setEnd(platform::Date date);
    /// The date boxes as typed (MM/DD/YYYY, blanks for the empty date); false for a text
    /// that is no date, which changes nothing.
    platform::Date begdate() const { return m_start; }
    platform::Date enddate() const { return m_end; }
    bool typeBegdate(std::string_view text);
    bool typeEnddate(std::string_view text);

    /// Choosing a row: the reprint's starting choices, its details, the history rebuilt.
    void openRow(int row);
    /// "New print batch".
    void newPrintBatch();
    void exit() { close(); }

private:
    void rebuild();
    void showLines();

    core::Session& m_session;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;
    int m_current = -1;
    std::optional<core::ReportRange> m_range;
    platform::Date m_start;
    platform::Date m_end;
};

/// "New print batch" (steps 1 to 20): the history's end date becomes today; the history is
/// rebuilt and filtered from `start` to today at its end.
void NewPrintBatch(core::Session& session, platform::Date start);

/// The module `Batch_Print_batches`: the history screen until it is left.
void batch_print_batches(core::Session& session);

}  // namespace quorvane::printing

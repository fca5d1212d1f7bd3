#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"
#include "printing/print_batch_run.h"
#include "printing/slip_forms.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

inline constexpr std::string_view kSelectionHeading = "Batch Print";
inline constexpr std::string_view kSelectionColumns =
    "Grp   Cust #        Customer                           Order #           Order Date  "
    "Overnight?  Order Total    Phone         Process / Print?";
inline constexpr std::string_view kTotalCaption = "Total Number of Orders in this Batch:";
inline constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
inline constexpr std::string_view kPrintTooltip = "Print Picking Tickes for Selected Orders";
inline constexpr std::string_view kExitTooltip = "Exit Batch Print Picking Tickets";
inline constexpr std::string_view kReportQuestion = "Print report of the selected orders?";
/// The report of the chosen orders of a selection.
inline constexpr std::string_view kChosenOrdersLayout = "stemp";
/// The title that report prints for a print batch's selection.
inline constexpr std::string_view kChosenOrdersTitle = "Orders Selected for the Print Batch";

/// "Print " + the display word + "s for selected orders?".
[[nodiscard]] std::string printQuestion(core::Session& session);
/// The data set's document kind `dftsliptype` ("PICK" or "PACK"; "PICK" when unset).
[[nodiscard]] std::string documentKind(core::Session& session);
/// The caption of the domestic/international choice (`logins.usintl` 1, 2, else 3).
[[nodiscard]] std::string intlCaption(core::Session& session);

/// The run and the steps around it that a selection's print button calls: the launcher
/// passes the standard ones, tests scripted ones.
struct BatchPrintCalls {
    /// The print-batch run (`bchprtps`); fills `batchno` in a NEW run.
    std::function<int(core::Session&, std::string_view mode, bool summary, std::string_view kind,
                      int64_t& batchno, const BatchRunChoices& choices)>
        run;
    /// The compartment pick sheets of a batch (`batch_print_pick_compartments`).
    std::function<void(core::Session&, std::string_view mode, int64_t batchno)> compartments;
};

/// The standard calls: `bchprtps` with the run's standard steps and the compartment sheets.
[[nodiscard]] BatchPrintCalls standardPrintCalls();

/// One order of a selection list as the screen keeps it.
struct ListedOrder {
    int64_t recno = 0;
    int64_t ordernum = 0;
    bool rush = false;
    bool chosen = false;
    /// The order has a print date (`psprtdate`).
    bool printed = false;
    /// `prt_status` of a reprint list; empty in a new batch's.
    std::string status;
    /// The line a text list shows: `listbox`, four spaces, `selected`.
    std::string line;
    /// The reprint grid's cells: status, order number, last name, state, phone, customer
    /// number, overnight flag, `selected`.
    std::vector<std::string> cells;
};

/// What the order selection of a new batch and the reprint of a batch share over `srchtemp`:
/// the rows in the table's order, the show filters, the counters, the choice of rows, "All
/// Yes", "All No", "Print Report" and "Print Labels". Every change of a choice is written to
/// `srchtemp` at once, which the run reads.
class BatchOrderList : public platform::ScreenModel {
public:
    /// Every row of `srchtemp` (the orders in the selection).
    int64_t orderttl() const { return static_cast<int64_t>(m_all.size()); }
    /// Chosen rows among those shown.
    int64_t fltrdnum() const { return m_fltrdnum; }
    /// Rows shown.
    int64_t fltrdttl() const { return static_cast<int64_t>(m_shown.size()); }
    /// The rows shown, in list order.
    std::vector<const ListedOrder*> shown() const;
    int current() const { return m_current; }
    bool overnightonly() const { return m_overnightonly; }
    bool selectedonly() const { return m_selectedonly; }
    bool packingsummary() const { return m_packingsummary; }
    bool separateSecondDay() const { return m_separateSecondDay; }

    void setCurrent(int row);
    /// Flips the choice of a shown row; the list stays on that order while it is shown.
    void toggle(int row);
    /// Sets the choice of a shown row.
    void choose(int row, bool yes);
    void allYes();
    void allNo();
    void setOvernightonly(bool on);
    void setSelectedonly(bool on);
    void setPackingsummary(bool on) { m_packingsummary = on; }
    void setSeparateSecondDay(bool on) { m_separateSecondDay = on; }
    /// "Print Report": the question, then `stemp` of the chosen rows shown, in list order,
    /// with the printer dialog, under the title kChosenOrdersTitle.
    void printReport();
    /// "Print Labels": `prtlabs` in order mode; the list returns to the current order.
    void printLabels();
    /// Exit: the screen closes without a run.
    void exit() { close(); }

protected:
    BatchOrderList(core::Session& session, BatchPrintCalls calls);
    /// Reads the rows of `srchtemp` in its order and applies the show filters.
    void load();
    /// Applies the show filters and recounts; the list goes to its first row when `toTop`.
    void refilter(bool toTop);
    /// True when the row passes the show filters of the screen.
    virtual bool passes(const ListedOrder& order) const;
    /// The choices the run is handed.
    virtual BatchRunChoices runChoices() const;
    platform::Table& srchtemp();
    void writeChoice(ListedOrder& order, bool yes);

    core::Session& m_session;
    BatchPrintCalls m_calls;
    std::vector<ListedOrder> m_all;
    std::vector<size_t> m_shown;  // indexes into m_all
    int64_t m_fltrdnum = 0;
    int m_current = 0;
    bool m_overnightonly = false;
    bool m_selectedonly = false;
    bool m_packingsummary = false;
    bool m_separateSecondDay = false;
};

/// The order selection `batch_print_order_selection` of a new batch over `srchtemp`: the
/// choices changed, the packing-slip check and the NEW run, then the compartment sheets.
class OrderSelection : public BatchOrderList {
public:
    static constexpr std::string_view kFormName = "batch_print_order_selection";
    std::string_view formName() const override { return kFormName; }

    /// `choices` are the new batch's grouping choices (department, delivery dates); the
    /// screen adds its own rush and second-day choices.
    OrderSelection(core::Session& session, BatchRunChoices choices, BatchPrintCalls calls);

    /// "Print " + slip word + "s".
    const std::string& printCaption() const { return m_printCaption; }
    const std::string& intlCaption() const { return m_intlCaption; }
    /// "Print Component Batch Report" is offered (not in the compact edition).
    bool compartmentsOffered() const { return m_compartmentsOffered; }
    /// `datacfg.prt_bh_cmp`.
    bool compartments() const;
    /// Writes `datacfg.prt_bh_cmp` at once.
    void setCompartments(bool on);
    /// The number of the batch the run created (0 before, or when none was).
    int64_t batchno() const { return m_batchno; }

    /// The print button (and Esc): the packing-slip check, the question and the run; the
    /// screen closes unless the check aborted.
    void print();

protected:
    BatchRunChoices runChoices() const override;

private:
    /// The packing-slip check; false (after its message) when printing must stop.
    bool checkPackingSlip();

    BatchRunChoices m_choices;
    std::string m_printCaption;
    std::string m_intlCaption;
    bool m_compartmentsOffered = true;
    int64_t m_batchno = 0;
};

/// Opens the order selection of a new batch over `srchtemp`; on closing `srchtemp` and
/// `bchpstmp` are closed and every record lock of the session released. Returns the number
/// of the batch the run created, 0 when none was.
int64_t batch_print_order_selection(core::Session& session, const BatchRunChoices& choices = {},
                                    BatchPrintCalls calls = standardPrintCalls());

/// Makes the history's "New print batch" open this order selection (with the new batch's
/// department and delivery-date choices) and its batches open the batch details.
void usePrintBatchScreens(core::Session& session);

}  // namespace quorvane::printing

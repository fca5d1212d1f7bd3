#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The pick list's modes: the lines of a new batch to choose from, or an existing batch.
inline constexpr std::string_view kPickNew = "NEW";
inline constexpr std::string_view kPickOld = "OLD";

/// The session flag the pick list sets when the user leaves it with Exit.
inline constexpr std::string_view kExitButtonPressed = "exitbtnprssd";

/// The printed list of the chosen rows of a batch.
inline constexpr std::string_view kMiscPickLayout = "miscpick";

/// The line fields a batch's pick list carries beside its order's, in their order.
inline constexpr std::string_view kBatchLineColumns[] = {
    "itemnum",  "item",       "quanto",     "it_unlist", "discount",   "taxable",
    "it_total", "it_sdate",   "it_salesid", "giftwrap",  "gftwrapchg", "oldgiftwrp",
    "gwcharge", "backorderd", "dllrdisc",   "it_status",
};

/// Fills the work area `srchtemp` with order lines, one row per line in the order
/// `ordernum` (then `itemnum`), each at "Yes": every field of its order, the line's
/// kBatchLineColumns, the customer's `lastname`, `firstname` and `phone` (empty without a
/// customer), `selected`, and `psprinted` ("Yes" when the order's pick ticket is printed).
/// `where` is the SQL condition over the line `i` and its order `o` (columns named through
/// core::columnOf), its values in `params`. Returns the number of rows.
[[nodiscard]] int64_t selectBatchLines(core::Session& session, const std::string& where,
                                       const std::vector<platform::Value>& params);

/// One order line of the pick list as it shows it.
struct MiscPickRow {
    int64_t recno = 0;  // the row of `srchtemp`
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string lastname;
    std::string firstname;
    std::string date;   // MM/DD/YYYY
    std::string total;  // two decimals
    std::string phone;
    bool selected = false;
};

/// The pick list `miscpick` over `srchtemp`, one row per order line. With kPickNew the
/// user chooses the lines of a new batch (toggle, All Yes, All No, Process); with kPickOld
/// the lines of an existing batch are printed or exported.
class MiscPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "miscpick";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption =
        "Order Selection for Processing of Out of Stock & NLA Items";
    static constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
    static constexpr std::string_view kProcessQuestion = "Process selected orders?";
    static constexpr std::string_view kPrintQuestion = "Print report of the selected orders?";
    static constexpr std::string_view kPrintCancelled = "Report printing cancelled.";
    static constexpr std::string_view kExportQuestion = "Export selected orders?";
    static constexpr std::string_view kNothingToExport =
        "You must select at least one order to be included in an export.";

    /// The list over the session's `srchtemp` (which must be open) in `mode`.
    MiscPick(core::Session& session, std::string_view mode);

    // --- what the screen shows ---------------------------------------------------------
    bool isNew() const { return m_new; }
    const std::vector<MiscPickRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    int64_t numselected() const { return m_numselected; }
    int64_t totalrecs() const { return static_cast<int64_t>(m_rows.size()); }
    /// "Number of Orders Selected: n of m".
    std::string countLine() const;
    /// Toggle, "All Yes", "All No" and "Process": only with kPickNew.
    bool selectionEnabled() const { return m_new; }
    /// "Print Report" and "Export": only with kPickOld.
    bool reportEnabled() const { return !m_new; }
    /// True once the user confirmed "Process".
    bool processed() const { return m_processed; }

    // --- commands -------------------------------------------------------------------------
    void setCurrent(int row);
    /// Choosing a row: with kPickNew its `selected` flips; otherwise it only becomes current.
    void toggle(int row);
    void allYes();
    void allNo();
    /// "View Order": the current row's order in the order screen, view only.
    void viewOrder();
    /// "Process": asks, and on Yes closes the list for the caller to process.
    void process();
    /// "Print Report": asks, then prints the rows at "Yes" straight to the printer.
    void printReport();
    /// "Export": asks, then opens the export screen over the list.
    void exportRows();
    /// The Exit button: sets `exitbtnprssd` and closes.
    void exit();

private:
    void load();
    platform::Table& srchtemp();
    void setSelected(const std::vector<size_t>& rows, bool yes);

    core::Session& m_session;
    bool m_new = false;
    std::vector<MiscPickRow> m_rows;
    int m_current = 0;
    int64_t m_numselected = 0;
    bool m_processed = false;
};

/// The out-of-stock and NLA batch program (`miscbtch`): the batch history, a new batch of
/// either kind, and the lines of an existing batch with their report and export.
void miscbtch(core::Session& session);

/// The pick list `miscpick` over `srchtemp`. With kPickNew it sets `exitbtnprssd` false,
/// shows the list and returns false when the user left with Exit or the close box (which
/// then sets `exitbtnprssd` too), so the batch is abandoned; true when the rows at "Yes" are
/// to be processed. With kPickOld the result is false.
bool miscpick(core::Session& session, std::string_view mode);

/// The export screen `miscexpt` over `srchtemp`.
void miscexpt(core::Session& session);

}  // namespace quorvane::release

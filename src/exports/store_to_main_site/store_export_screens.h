#pragma once

// The screens of the store-to-main-site export: the batch list, the pick screen over the
// candidate list, the selection screen over the run's orders and the comments screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "exports/store_to_main_site/selection_rules.h"
#include "exports/store_to_main_site/store_export_batches.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::exports {

/// The batch list's date-range names: the report screens' fifteen with "Last 10 days"
/// after "All".
const std::vector<std::string>& batchRangeNames();

/// `exp2dvp_batches`: "Export Orders for Fulfillment", the history of the export batches
/// whose date lies in the range, a new batch and the re-export of an old one.
class Exp2dvpBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_batches";
    static constexpr std::string_view kTitle = "Export Orders for Fulfillment";
    static constexpr std::string_view kHistoryBox = " Order Export History: ";
    static constexpr std::string_view kLast10Days = "Last 10 days";

    explicit Exp2dvpBatches(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// The batches shown, in the order of the sort chosen.
    const std::vector<StoreBatch>& batches() const { return m_rows; }
    /// The six columns of a shown batch as the list shows them.
    std::vector<std::string> cells(size_t row) const;

    const std::string& rangeName() const { return m_range; }
    platform::Date begdate() const { return m_begdate; }
    platform::Date enddate() const { return m_enddate; }
    /// A row of the range list (an unknown name changes nothing); "Custom" keeps the dates.
    void chooseRange(std::string_view name);
    /// A date typed into the begin or the end box: the range becomes "Custom".
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// "Start Date" / "End Date": the date chooser; either answer makes the range "Custom".
    void pickBegdate();
    void pickEnddate();

    /// 1 by date, 2 by batch number.
    int sortChoice() const { return m_sort; }
    void sortByDate();
    void sortById();

    /// "Create a new batch - Export New Orders".
    void newBatch();
    /// A batch chosen in the list (double click or Enter): its re-export.
    void chooseBatch(size_t row);
    /// "Settings": the criteria screen in mode "NEW".
    void settings();
    void exit() { close(); }

private:
    void rebuild();

    core::Session& m_session;
    std::string m_range;
    platform::Date m_begdate;
    platform::Date m_enddate;
    int m_sort = 1;
    std::vector<StoreBatch> m_rows;
};

/// `exp2dvp_pick`: "Orders Available for Export", the candidates of a new ("NEW") or an
/// existing ("OLD") batch with their fit, the run options and the export run, over the
/// candidate list the caller built; exp2dvp_pick() opens the screen.
class Exp2dvpPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_pick";
    static constexpr std::string_view kCaption = "Orders Available for Export";
    static constexpr std::string_view kOldHeading =
        "Orders Previously Exported (Marked with Batch #)";
    static constexpr std::string_view kNewHeading =
        "New Orders: NOT Previously Exported (No Batch #)";
    static constexpr std::string_view kNoOrdersFound = " No orders were found to export. ";
    static constexpr std::string_view kNoOrdersMeet = "No orders meet the criteria";
    static constexpr std::string_view kListTip =
        "Double click on order or highlight and press <ENTER> to view export comments";
    static constexpr std::string_view kPrintQuestion =
        "Print report of the orders ready to export?";
    static constexpr std::string_view kPrintCancelled = "Report printing cancelled.";
    static constexpr std::string_view kNoData = "There is no data for this report.";
    static constexpr std::string_view kReasonsLayout = "export_dravik_notfits";

    enum class Sort { Customer = 1, Order = 2, Ready = 3 };

    /// Opens on the candidate list `candidates` and runs the criteria check (" No orders were
    /// found to export. " when the criteria row is unusable); usable() tells whether the
    /// screen may be shown.
    Exp2dvpPick(core::Session& session, std::string_view mode, int64_t batchnum,
                platform::Table& candidates);
    std::string_view formName() const override { return kFormName; }

    bool oldBatch() const { return m_old; }
    int64_t batchnum() const { return m_batchnum; }
    /// False when the criteria row could not be used: the screen is not shown.
    bool usable() const { return m_usable; }
    const std::string& heading() const { return m_old ? m_oldHeading : m_newHeading; }
    const std::string& criteria() const { return m_criteria; }

    /// The rows shown under the two filter boxes, in the sort chosen.
    size_t rowCount() const { return m_rows.size(); }
    /// The eight columns of a shown row: order #, cust #, last, first, date, total, phone,
    /// ready for export.
    std::vector<std::string> cells(size_t row) const;
    int64_t ordernum(size_t row) const;
    /// "Number of Orders:".
    std::string countText() const { return std::to_string(m_rows.size()); }
    int highlighted() const { return m_current; }
    void highlight(int row);

    bool showAll() const { return m_showAll; }
    bool hideNotFitting() const { return m_hideNotFitting; }
    void setShowAll(bool on);
    void setHideNotFitting(bool on);
    Sort sort() const { return m_sort; }
    void setSort(Sort sort);

    /// "Export Directory": `cfg.export_dvp`.
    std::string exportDirectory() const;
    /// "Change": the folder chooser; a chosen folder is stored in `cfg.export_dvp` at once.
    void changeDirectory();

    /// The four run options, which an existing batch takes from its row and keeps.
    bool optionsEnabled() const { return !m_old; }
    const StoreRunOptions& options() const { return m_options; }
    void setMarkAsShipped(bool on);
    void setAsciiFormat(bool on);
    void setLimitedList(bool on);
    void setLabelWithStore(bool on);

    /// Double click or Enter on a row: its export comments.
    void showComments(size_t row);
    /// "Export": the export run; the screen closes whatever its outcome.
    void exportOrders();
    /// "Print Report": the fitting rows shown, on the printer (the preview for the support
    /// login in debug mode).
    void printReport();
    /// "View Order": the highlighted order on the order-entry screen.
    void viewOrder();
    /// "Settings": the criteria screen in this screen's mode, then the list judged again.
    void settings();
    /// "Exceptions": every refusal of the log.
    void exceptions();
    /// "Browse Reasons of orders not exported": the report of the rows that do not fit.
    void browseReasons();
    void exit() { close(); }

private:
    void check();
    void refilter();

    core::Session& m_session;
    platform::Table& m_candidates;
    bool m_old = false;
    int64_t m_batchnum = 0;
    bool m_usable = false;
    std::string m_oldHeading{kOldHeading};
    std::string m_newHeading{kNewHeading};
    std::string m_criteria;
    bool m_showAll = false;
    bool m_hideNotFitting = false;
    Sort m_sort = Sort::Customer;
    StoreRunOptions m_options;
    std::vector<platform::Record> m_rows;
    int m_current = -1;
};

/// Opens the pick screen on the candidate list the caller built, unless its criteria check
/// found the criteria row unusable ("No orders meet the criteria" then, and no screen).
void exp2dvp_pick(core::Session& session, std::string_view mode, int64_t batchnum,
                  platform::Table& candidates);

/// `exp2dvp_orders_to_export`: "List of Orders Ready for Export", where the user confirms
/// or un-selects the orders of a new batch in the run table `temp_orders_exp2dvp`. The
/// answer is Cancel until "Continue" is pressed (the close box cancels); the sort chosen
/// last stays on the run table, as the order of the orders file.
class Exp2dvpOrdersToExport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_orders_to_export";
    static constexpr std::string_view kCaption = "List of Orders Ready for Export";
    static constexpr std::string_view kListTip = "Double click on order to select / deselect";

    enum class Sort { Customer = 1, Order = 2 };

    Exp2dvpOrdersToExport(core::Session& session, platform::Table& run);
    std::string_view formName() const override { return kFormName; }

    size_t rowCount() const { return m_recnos.size(); }
    /// The eight columns of a row: order #, cust #, last, first, date, total, phone, use?
    std::vector<std::string> cells(size_t row) const;
    int selectedCount() const { return m_rules.selectedCount(); }
    int total() const { return m_rules.total(); }
    /// "Number of Orders Selected:" n "of" m.
    std::string countText() const;
    int highlighted() const { return m_current; }
    void highlight(int row);
    Sort sort() const { return m_sort; }
    void setSort(Sort sort);

    /// Double click or Enter: the row's `selected` turned over under the parent and child
    /// rules (a refusal shows its message and changes nothing).
    void toggle(size_t row);
    void allYes();
    void allNo();
    void viewOrder();
    void continueExport();
    void cancel() { close(); }
    /// True once "Continue" was pressed.
    bool answer() const { return m_continue; }

private:
    void load();
    void store(size_t row);

    core::Session& m_session;
    platform::Table& m_run;
    Sort m_sort = Sort::Customer;
    std::vector<int64_t> m_recnos;
    std::vector<platform::Record> m_rows;
    SelectionRules m_rules{{}};
    int m_current = -1;
    bool m_continue = false;
};

/// The selection step of the export run: the selection screen over the run table; true for
/// Continue, false for Cancel.
bool exp2dvp_orders_to_export(core::Session& session, platform::Table& run);

/// `exp2dvp_export_comments`: "Export Orders to DVP - Comments", the export comments of the
/// highlighted candidate, read-only.
class Exp2dvpExportComments : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_export_comments";
    static constexpr std::string_view kTitle = "Export Orders to DVP - Comments";

    explicit Exp2dvpExportComments(std::string comments) : m_comments(std::move(comments)) {}
    std::string_view formName() const override { return kFormName; }

    const std::string& comments() const { return m_comments; }
    void exit() { close(); }

private:
    std::string m_comments;
};

/// "DVP Export Exceptions": refusals of the log, read-only.
class Exp2dvpExceptions : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_exceptions";

    explicit Exp2dvpExceptions(std::vector<StoreExportException> rows) : m_rows(std::move(rows)) {}
    std::string_view formName() const override { return kFormName; }

    const std::vector<StoreExportException>& rows() const { return m_rows; }
    /// "Entry Date", "Batch #", "Order #", "Exception Reason" of a row.
    std::vector<std::string> cells(size_t row) const;
    void exit() { close(); }

private:
    std::vector<StoreExportException> m_rows;
};

/// Shows refusals in the "DVP Export Exceptions" list (the run's view of today's).
void showStoreExportExceptions(core::Session& session, std::vector<StoreExportException> rows);

/// Registers `exp2dvp_batches` (the Import / Export panel's store export button).
void registerStoreExportModules(core::Modules& modules);

}  // namespace quorvane::exports

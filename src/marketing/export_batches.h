#pragma once

// The e-mail export batch screens: the batch loop and its list, the options screen of a new
// batch, the pick screen over `srchtemp` with its marking, and the edit screen of a past
// batch.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "marketing/export_file.h"
#include "platform/report/report_layout.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- texts ----------------------------------------------------------------------------------
inline constexpr std::string_view kNoEventsRecord = "ERROR: Unable to locate EVENTS record.";
inline constexpr std::string_view kNoEmailEvents = "You do not have any Email events setup.";
inline constexpr std::string_view kNothingToProcess = "No matching records found to process!";
/// Followed by the event number right-aligned in 10.
inline constexpr std::string_view kNoEventsRecordNumber = "Unable to locate EVENTS record # ";
inline constexpr std::string_view kPickHeading =
    "Order #                Cust #       Customer                       Order Date      Order "
    "Total       Phone                               Export?";
inline constexpr std::string_view kSelectForReport =
    "You must select one or more orders for export first.";
inline constexpr std::string_view kPrintQuestion = "Print report of the selected orders?";
inline constexpr std::string_view kPrintCancelled = "Report printing cancelled.";
inline constexpr std::string_view kSelectForExport =
    "You must select at least one customer/order to be include in export.";
inline constexpr std::string_view kSelectForMarking =
    "You must select at least one customer/order to be marked.";
inline constexpr std::string_view kMarkQuestion = "Mark the selected orders as 'exported'?";
inline constexpr std::string_view kPrintDetailsQuestion =
    "Print a list of all the customer exported in this batch?";
inline constexpr std::string_view kReExportQuestion = "Re-Export this batch?";
/// The report of a batch's rows, over `srchtemp` or `TempOrd`.
inline constexpr std::string_view kBhemsummLayout = "bhemsumm";

/// The list line of a batch: the number in 6, 2 blanks, MM/DD/YYYY, " - ", the time, 6
/// blanks, the count in 6, 1 blank, 8 blanks, "OK " or "Incomplete".
[[nodiscard]] std::string batchListLine(int64_t embatchno, platform::Date batchdate,
                                        std::string_view batchtime, int64_t expcount,
                                        bool exported);

/// One line of the batch list (a row of `emtemp`).
struct ExportBatchRow {
    int64_t embatchno = 0;
    int64_t eventnum = 0;
    platform::Date begdateprm;
    platform::Date enddateprm;
    platform::Date batchdate;
    std::string batchtime;
    bool exported = false;
    int64_t expcount = 0;
    int64_t firstonum = 0;
    int64_t lastonum = 0;
    std::string procstatus;
    std::string descline;
};

/// An active event offered by "Export Type:".
struct EventChoice {
    std::string eventname;
    int64_t eventnum = 0;
};

/// Adds one `eventtrk` row per `srchtemp` row set "Yes" (its customer and order, the batch's
/// event and number) in one transaction. Returns the rows added.
[[nodiscard]] int64_t markRowsExported(core::Session& session, const BatchInHand& batch);

/// The batch list screen of `bhemlist`.
class BatchList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bhemlist";
    std::string_view formName() const override { return kFormName; }

    enum class Choice { None, NewBatch, PastBatch };

    /// Fills "Export Type:" (with the message when no event is active) and the list of the
    /// current event (the first one unless the batch in hand has one).
    BatchList(core::Session& session, BatchInHand& batch);

    const std::vector<EventChoice>& events() const { return m_events; }
    const std::vector<ExportBatchRow>& rows() const { return m_rows; }
    Choice choice() const { return m_choice; }
    /// The index of the current event in events(); -1 when there is none.
    int currentEvent() const;

    /// Choosing another export type refills the list.
    void chooseEvent(size_t index);
    /// "Process New Batch".
    void processNewBatch();
    /// Choosing a batch line: that batch becomes current.
    void chooseBatch(size_t index);
    /// "Exit" and the close box.
    void exit();

private:
    void fillRows();

    core::Session& m_session;
    BatchInHand& m_batch;
    std::vector<EventChoice> m_events;
    std::vector<ExportBatchRow> m_rows;
    Choice m_choice = Choice::None;
};

/// The options screen `bhemopts` of a new batch with a date range.
class BatchOptions : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bhemopts";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Select Records to Export";

    BatchOptions(core::Session& session, BatchInHand& batch);

    /// The description of the event's date parameter; empty when `evdtflds` has none.
    const std::string& dateParameter() const { return m_dateParameter; }
    platform::Date begin() const { return m_batch.begin; }
    platform::Date end() const { return m_batch.end; }
    void setBegin(platform::Date date) { m_batch.begin = date; }
    void setEnd(platform::Date date) { m_batch.end = date; }
    /// "Process": the selection in NEW mode; rows set the go-on flag and close the screen.
    void process();
    /// "Exit".
    void exit();

private:
    core::Session& m_session;
    BatchInHand& m_batch;
    std::string m_dateParameter;
};

/// One line of the pick screen.
struct PickRow {
    int64_t custnum = 0;
    int64_t ordernum = 0;
    std::string descline;
    bool selected = true;
};

/// The pick screen `bhempick` over the open `srchtemp`.
class BatchPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bhempick";
    std::string_view formName() const override { return kFormName; }

    BatchPick(core::Session& session, BatchInHand& batch, SelectionMode mode);

    const std::vector<PickRow>& rows() const { return m_rows; }
    /// The list line: `descline` followed by "Yes" or "No ".
    std::string line(size_t index) const;
    int64_t selectedCount() const;
    int64_t totalCount() const { return static_cast<int64_t>(m_rows.size()); }
    size_t current() const { return m_current; }
    void setCurrent(size_t index);
    bool exportEnabled() const { return m_exportEnabled; }
    bool markEnabled() const { return m_markEnabled && m_mode == SelectionMode::New; }

    /// Choosing a line toggles it.
    void toggle(size_t index);
    void allYes();
    void allNo();
    /// The screen became active again: the rows and counts are read again.
    void activate();
    void printReport();
    void viewOrder();
    /// "Export" (`ExportRecords`).
    void exportRecords();
    /// "Mark As Exported" (`MarkAsExported`).
    void markAsExported();
    /// The picture button and the close box; `srchtemp` is closed.
    void exit();

private:
    void load();
    void setAll(bool selected);
    void keepCurrent(size_t kept);

    core::Session& m_session;
    BatchInHand& m_batch;
    SelectionMode m_mode;
    std::vector<PickRow> m_rows;
    size_t m_current = 0;
    bool m_exportEnabled = true;
    bool m_markEnabled = true;
};

/// The batch edit screen `bhemedit` of the current (past) batch.
class BatchEdit : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bhemedit";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Export Batches";
    static constexpr std::string_view kHeading = "Export Batch Information";

    BatchEdit(core::Session& session, BatchInHand& batch, ExportBatchRow row);

    const ExportBatchRow& row() const { return m_row; }
    /// "View Details": `TempOrd` shown read-only, then closed.
    void viewDetails();
    /// "Print Details".
    void printDetails();
    /// "Export Again".
    void exportAgain();
    void exit();

private:
    core::Session& m_session;
    BatchInHand& m_batch;
    ExportBatchRow m_row;
};

/// Builds `TempOrd` from the `eventtrk` rows of a batch and event, each joined to its
/// customer and its order: every customer field, then `ordernum` and the order fields
/// named, sorted by customer number. Returns its row count.
int64_t buildTempOrd(core::Session& session, int64_t eventnum, int64_t batchnum,
                     const std::vector<std::string_view>& orderFields);

/// The new-batch steps of the loop for the batch in hand.
void runNewBatch(core::Session& session, BatchInHand& batch);

/// The batch loop `bhemlist`: returns when the user leaves the list.
void bhemlist(core::Session& session);

/// Registers `bhemlist`.
void registerExportBatchModules(core::Modules& modules);
/// Registers the layout `bhemsumm`.
void registerExportBatchLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::marketing

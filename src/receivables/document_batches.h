#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

// Numbered print batches of customer documents: one mechanism (header and detail tables, the
// batch list, the batch details, the print selection, the print run with its log lines and
// recount) shared by every kind of document. What differs between the kinds (invoices,
// statements, refund letters) is a BatchMember: its tables, fields, texts and forms as data,
// and the few steps only the kind knows (what a new batch selects, how one document prints,
// what a printed document writes).

/// The selection rows of a print run, shown by the print selection screen.
inline constexpr std::string_view kBatchSelection = "srchtemp";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No ";
inline constexpr std::string_view kIncomplete = "INCOMPLETE";
inline constexpr std::string_view kCompleted = "COMPLETED";
inline constexpr std::string_view kFilterBatchesByDate = "Filter batches by date:";
inline constexpr std::string_view kSetDateRange = "Set Date Range";
inline constexpr std::string_view kGiftOrdersOnly = "Gift Orders Only?";
inline constexpr std::string_view kGiftOrdersOnlyTip = "Include only gift orders in new batch";
inline constexpr std::string_view kNewPrintBatch = "New Print Batch";
inline constexpr std::string_view kBatchDetailsTitle = "Batch Print Details";
/// The days before today the batch list opens on.
inline constexpr int64_t kBatchListDays = 10;

/// The print run of a selection: a new batch, or more prints in an existing one.
enum class BatchMode { New, Old };

/// What "Print ..." does while no row is set to "Yes".
enum class EmptyPrint {
    RecordEmptyBatch,  // the run goes on: a new batch is recorded with no rows
    Refuse,            // `nothingSelected` is shown and the screen stays open
    Disabled,          // the print and report buttons cannot be used
};

/// What "View Details" shows.
enum class ViewDetails {
    StampedRows,  // the rows of `stampedTable` whose batch field is the batch
    DetailRows,   // the batch's detail rows
};

/// What New Print Batch hands the member's selection.
struct NewBatchOptions {
    bool giftOrdersOnly = false;  // the list's "Gift Orders Only?" box (members that have it)
};

/// One document of a print run, as the member's print sees it.
struct DocumentRun {
    BatchMode mode = BatchMode::New;
    int64_t batch = 0;
    /// The selection row (a copy of the `srchtemp` row).
    const platform::Record& row;
    /// The detail row as it stood before this print (after the log line); none in mode Old
    /// when the batch has no detail row for the document.
    const std::optional<platform::Record>& detail;
    /// The document's place in the run, from 0.
    int64_t position = 0;
};

/// What the print of one document answered.
struct DocumentPrint {
    /// The document's number once its print job answered Done; -1 when it was not printed
    /// (cancelled, refused, failed, or no number): then nothing more is written.
    int64_t number = -1;
    /// The member's writes of a printed document, run in the one transaction that also
    /// stores the detail row's number and `successful` and recounts the header. May be
    /// empty. It may throw platform::RecordLocked: the whole transaction is then undone and
    /// the document counts as not printed.
    std::function<void()> record;
};

/// The steps that only the member knows. Each runs in the session given.
struct BatchMemberSteps {
    /// New Print Batch: builds `srchtemp` (the member's rows, each with `listbox`,
    /// `successful` false and `selected`), taking the member's locks. The rows offered, or
    /// -1 after the member's message (no selection screen opens).
    std::function<int64_t(core::Session&, const NewBatchOptions&)> selectNew;
    /// Finish/RePrint: builds `srchtemp` for the batch, each row preset "No " when its detail
    /// row is successful and "Yes" when not. The rows offered.
    std::function<int64_t(core::Session&, int64_t batch)> selectReprint;
    /// Appends the header of a new batch and gives its number, or -1 when no number could
    /// be had (nothing appended). Empty: appendBatchHeader.
    std::function<int64_t(core::Session&)> newHeader;
    /// Prints one document (the mechanism has already written its log line).
    std::function<DocumentPrint(core::Session&, const DocumentRun&)> printDocument;
    /// The line of the print selection list for a `srchtemp` row. Empty: `listbox`, four
    /// blanks and `selected`.
    std::function<std::string(const platform::Record&)> lineText;
    /// What choosing a line's details shows (statements: the customer's orders), the
    /// `srchtemp` row current. Empty: nothing.
    std::function<void(core::Session&, const platform::Record&)> showLine;
};

/// One kind of document printed in batches: the "how the members differ" of the batches,
/// as data. Every text is the system's own.
struct BatchMember {
    // --- tables and fields -------------------------------------------------------------------
    std::string_view headerTable;  // "invoice_batches_info"
    std::string_view detailTable;  // "invoice_batches"
    std::string_view batchField;   // "invbatchno": header, detail rows and stamped rows
    std::string_view firstField;   // "start_inv"
    std::string_view lastField;    // "end_inv"
    std::string_view keyField;     // "invoice_no": the document number of a detail row
    std::string_view amountField;  // "sum_odrttl"
    /// The fields a new detail row takes from its selection row (besides the batch number,
    /// `entry_dttm` and the first log line).
    std::vector<std::string_view> newDetailFields;
    /// The fields that find the detail row of a selection row without a document number
    /// (a first print that failed): "paynum", "custnum".
    std::vector<std::string_view> matchFields;
    /// The list's copy of the headers ("temp_invoice_batches"), a declared work layout.
    std::string_view listTable;
    /// The tag of `srchtemp` in which its rows are shown and printed ("paynum").
    std::string_view selectionOrder;
    /// Work tables closed together with `srchtemp` (statements: "temp_invoices").
    std::vector<std::string_view> closedWithSelection;
    /// The work layout of Print Details ("temp_invoices"): the detail rows with the
    /// customer's fields of the same names, in the order of `detailsOrder`.
    std::string_view detailsTable;
    std::vector<std::string_view> detailsOrder;
    /// View Details: the stamped rows of `stampedTable` ("orders") with the customer's first
    /// and last name, or the detail rows with their customers' fields, in `viewOrder`.
    ViewDetails viewDetails = ViewDetails::DetailRows;
    std::string_view stampedTable;
    std::vector<std::string_view> viewOrder;
    /// The browse's title; empty: none.
    std::string_view browseTitle;

    // --- texts ----------------------------------------------------------------------------------
    std::string_view logWord;         // "invoice"
    std::string_view listTitle;       // "Invoice Batches"
    std::string_view countsWord;      // "Invoices" over "Attempted" and "Printed"
    std::string_view numbersWord;     // "Invoice Nos." over "First" and "Last"
    std::string_view newBatchTip;     // "Display all invoices available for printing"
    bool giftBox = false;             // the list has "Gift Orders Only?"
    std::string_view attemptedLabel;  // "Number of Invoices Attempted:"
    std::string_view printedLabel;    // "Number of Invoices Printed:"
    std::string_view numbersLabel;    // "Invoice Numbers:"
    std::string_view printDetailsQuestion;  // "Print a list of all the invoices in this batch?"
    std::string_view selectionTitle;        // "Batch Invoice Printing"
    std::vector<std::string_view> headings;  // "Cust #", "Customer", ...
    std::string_view showSelectedOnly;       // "Show selected invoices only?"
    std::string_view selectedCounter;        // "Number of Invoices Selected:"
    std::string_view totalCounter;           // "Total Number of Invoices in this Batch:"
    std::string_view printReportQuestion;    // "Print report of the selected invoices?"
    std::string_view printButton;            // "Print Invoices"
    std::string_view printQuestion;          // "Print selected invoices?"
    std::string_view noBatchNumber;  // "Unable to get an Invoice Batch number.  Process ..."
    EmptyPrint emptyPrint = EmptyPrint::RecordEmptyBatch;
    std::string_view nothingSelected;  // the message of EmptyPrint::Refuse
    std::string_view detailsLayout;    // "invoice_batches_details"
    std::string_view selectionLayout;  // "invoice_print_selection"

    // --- forms ----------------------------------------------------------------------------------
    std::string_view listForm;       // "invoice_batches"
    std::string_view detailsForm;    // "invoice_batches_details"
    std::string_view selectionForm;  // "invoice_print_selection"
    std::string_view browseForm;     // "invoice_batches_browse"

    BatchMemberSteps steps;
};

// --- the form names of the members -------------------------------------------------------------
inline constexpr std::string_view kInvoiceBatchesForm = "invoice_batches";
inline constexpr std::string_view kInvoiceBatchesDetailsForm = "invoice_batches_details";
inline constexpr std::string_view kInvoicePrintSelectionForm = "invoice_print_selection";
inline constexpr std::string_view kInvoiceBatchesBrowseForm = "invoice_batches_browse";
inline constexpr std::string_view kStatementBatchesForm = "statement_batches";
inline constexpr std::string_view kStatementBatchesDetailsForm = "statement_batches_details";
inline constexpr std::string_view kStatementPrintSelectionForm = "statement_print_selection";
inline constexpr std::string_view kStatementBatchesBrowseForm = "statement_batches_browse";
inline constexpr std::string_view kRefundLetterBatchesForm = "refund_letter_batches";
inline constexpr std::string_view kRefundLetterBatchesDetailsForm =
    "refund_letter_batches_details";
inline constexpr std::string_view kRefundLetterPrintSelectionForm =
    "refund_letter_print_selection";
inline constexpr std::string_view kRefundLetterBatchesBrowseForm = "refund_letter_batches_browse";

// --- the mechanism -----------------------------------------------------------------------------

/// "<login without blanks> printed this <word> on MM/DD/YYYY hh:mm:ss AM", with " reprinted "
/// when `reprint` (the detail row is already successful).
[[nodiscard]] std::string batchLogLine(core::Session& session, const BatchMember& member,
                                       bool reprint);
/// `log` with `line` added after a carriage return (no separator when `log` is empty).
[[nodiscard]] std::string withLogLine(const std::string& log, const std::string& line);

/// Appends a header row of a new batch: the next number from GetRecNo for the header table
/// and its batch field, `print_dttm` now, "INCOMPLETE". The number, or -1 (nothing appended).
[[nodiscard]] int64_t appendBatchHeader(core::Session& session, const BatchMember& member);

/// The record number of the batch's header row; none when no header has the number (or it
/// is 0).
[[nodiscard]] std::optional<int64_t> findBatchHeader(core::Session& session,
                                                     const BatchMember& member, int64_t batch);

/// Recounts the batch header from its detail rows, in the caller's transaction: attempted =
/// rows, printed = successful rows, first and last = lowest and highest document number (0
/// for a row not printed). When `mayComplete` and the two counts are equal the status becomes
/// "COMPLETED"; it never goes back. False when the header is missing.
bool recountBatch(core::Session& session, const BatchMember& member, int64_t batch,
                  bool mayComplete);

/// Rebuilds the list's work table from the headers whose `print_dttm` lies from `start` at
/// midnight through midnight after `end` (inclusive; an empty start sets no lower bound), in
/// the order the batches were made, on its first row. The rows.
int64_t buildBatchList(core::Session& session, const BatchMember& member, platform::Date start,
                       platform::Date end);

/// The detail row of a document in the batch for a selection row: by the document number when
/// the row has one; a row without a number (a first print that failed) by the member's
/// `newDetailFields` among the batch's unsuccessful rows. None when there is none.
[[nodiscard]] std::optional<int64_t> findDetailRow(core::Session& session,
                                                   const BatchMember& member, int64_t batch,
                                                   const platform::Record& row);

/// What a print run did.
struct BatchRun {
    int64_t batch = 0;     // -1 when no batch could be had (the message was shown)
    int64_t printed = 0;   // documents whose print answered Done and were recorded
    int64_t failed = 0;    // documents not printed or not recorded
    int64_t attempted = 0; // rows set to "Yes"
};

/// The print run after its question: the batch taken (New: the member's header step) or
/// found (Old); then, for each "Yes" row of `srchtemp` in the member's order: the log line
/// (and in New the detail row) committed and the header recounted; the document printed;
/// only when its print answered Done, one transaction with the member's writes, the detail
/// row's number (New) and `successful`, and the header's recount. A closing recount decides
/// "COMPLETED". A batch that cannot be had shows the member's message and writes nothing.
BatchRun printBatch(core::Session& session, const BatchMember& member, BatchMode mode,
                    int64_t batch);

/// Closes `srchtemp` and the member's tables closed with it, and releases every record lock
/// of the session.
void closeBatchSelection(core::Session& session, const BatchMember& member);

// --- the screens -------------------------------------------------------------------------------

/// One row of the batch list.
struct BatchRow {
    int64_t batch = 0;
    platform::DateTime print_dttm;
    int64_t num_attmpt = 0;
    int64_t num_print = 0;
    int64_t first = 0;
    int64_t last = 0;
    std::string prt_status;
};

/// The batch list (`Invoice_Batches` and its twins) over the member's list table.
class DocumentBatches : public platform::ScreenModel {
public:
    static constexpr std::array<std::string_view, 3> kFormNames{
        kInvoiceBatchesForm, kStatementBatchesForm, kRefundLetterBatchesForm};
    std::string_view formName() const override { return m_member.listForm; }

    /// Opens on the last ten days (a range none of the list's entries names) and sets the
    /// run-wide `daterange`, `startdate` and `enddate`.
    DocumentBatches(core::Session& session, const BatchMember& member);

    const BatchMember& member() const { return m_member; }
    /// The session the list runs in (for a view's menu that opens another module).
    core::Session& session() const { return m_session; }
    const std::vector<BatchRow>& rows() const { return m_rows; }
    /// The chosen range; none while the opening ten days stand.
    std::optional<core::ReportRange> range() const { return m_range; }
    platform::Date startdate() const { return m_start; }
    platform::Date enddate() const { return m_end; }
    void chooseRange(core::ReportRange range);
    /// A typed date: the range becomes "Custom" and the list is rebuilt.
    void setStartdate(platform::Date date);
    void setEnddate(platform::Date date);
    void pickStartdate();
    void pickEnddate();

    bool giftOrdersOnly() const { return m_gift; }
    void setGiftOrdersOnly(bool on) { m_gift = on; }

    /// Choosing a batch: its details screen, then the list rebuilt.
    void openRow(int row);
    /// "New Print Batch": the member's selection, the print selection in mode New, then the
    /// locks released, `srchtemp` closed and the list rebuilt, whatever happened.
    void newPrintBatch();
    void exit();

private:
    void rebuild();
    void keepRange();

    core::Session& m_session;
    const BatchMember& m_member;
    std::vector<BatchRow> m_rows;
    std::optional<core::ReportRange> m_range;
    platform::Date m_start;
    platform::Date m_end;
    bool m_gift = true;
};

/// The batch details (`Invoice_Batches_Details` and its twins) of one batch.
class DocumentBatchesDetails : public platform::ScreenModel {
public:
    static constexpr std::array<std::string_view, 3> kFormNames{
        kInvoiceBatchesDetailsForm, kStatementBatchesDetailsForm,
        kRefundLetterBatchesDetailsForm};
    std::string_view formName() const override { return m_member.detailsForm; }

    DocumentBatchesDetails(core::Session& session, const BatchMember& member, BatchRow batch);

    const BatchMember& member() const { return m_member; }
    const BatchRow& batch() const { return m_batch; }
    /// "Print Details": the rows into the member's details table, the question, the report.
    void printDetails();
    /// "View Details": the read-only browse (F10 closes it).
    void viewDetails();
    /// "Finish/RePrint": the member's reprint rows in the print selection (mode Old), then
    /// this screen closes.
    void finishReprint();
    void exit() { close(); }

private:
    /// Fills the member's details table with the batch's detail rows and their customers,
    /// in `order`.
    platform::Table& detailRows(const std::vector<std::string_view>& order);

    core::Session& m_session;
    const BatchMember& m_member;
    BatchRow m_batch;
};

/// The print selection (`Invoice_Print_Selection` and its twins) over `srchtemp`.
class DocumentPrintSelection : public platform::ScreenModel {
public:
    static constexpr std::array<std::string_view, 3> kFormNames{
        kInvoicePrintSelectionForm, kStatementPrintSelectionForm,
        kRefundLetterPrintSelectionForm};
    std::string_view formName() const override { return m_member.selectionForm; }

    /// Mode New with batch 0, or mode Old with an existing batch's number.
    DocumentPrintSelection(core::Session& session, const BatchMember& member, BatchMode mode,
                           int64_t batch);

    const BatchMember& member() const { return m_member; }
    BatchMode mode() const { return m_mode; }
    int64_t batch() const { return m_batch; }
    /// The list lines (all rows, or the "Yes" rows while only those are shown).
    const std::vector<std::string>& lines() const { return m_lines; }
    /// Choosing a line toggles it between "Yes" and "No ".
    void toggle(int line);
    /// The member's details of a line (statements: the customer's orders).
    void showLine(int line);
    void allYes();
    void allNo();
    bool selectedOnly() const { return m_selectedOnly; }
    /// The filter box; the list starts again at its first line.
    void setSelectedOnly(bool on);
    /// The counters: rows set to "Yes", rows listed, all rows.
    int64_t selectedCount() const { return m_selected; }
    int64_t listedCount() const { return static_cast<int64_t>(m_lines.size()); }
    int64_t totalCount() const { return m_total; }
    /// Whether "Print Report" and the print button can be used.
    bool printEnabled() const;

    /// "Print Report": the question, then the member's selection report over the "Yes" rows
    /// to the printer with the printer dialog.
    void printReport();
    /// The print button: the question, the run, and the screen closes (a refused empty
    /// selection stays open).
    void printDocuments();
    /// What the last run did; none before one.
    const std::optional<BatchRun>& lastRun() const { return m_run; }
    void exit() { close(); }

private:
    void load();
    void setAll(bool yes);

    core::Session& m_session;
    const BatchMember& m_member;
    BatchMode m_mode;
    int64_t m_batch;
    bool m_selectedOnly = false;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;
    int64_t m_selected = 0;
    int64_t m_total = 0;
    std::optional<BatchRun> m_run;
};

/// The read-only browse of "View Details", closed by F10.
class DocumentBatchBrowse : public core::TableGrid {
public:
    static constexpr std::array<std::string_view, 3> kFormNames{
        kInvoiceBatchesBrowseForm, kStatementBatchesBrowseForm, kRefundLetterBatchesBrowseForm};
    DocumentBatchBrowse(core::Session& session, const BatchMember& member, std::string alias);
    /// The member's browse title; empty when it has none.
    std::string_view title() const { return m_title; }

private:
    std::string_view m_title;
};

/// Shows the member's batch list (the module body); closes the list table afterwards.
void showDocumentBatches(core::Session& session, const BatchMember& member);

}  // namespace quorvane::receivables

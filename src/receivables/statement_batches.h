#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_grid.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"
#include "receivables/document_batches.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class PrintJob;
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

// --- tables ---------------------------------------------------------------------------------
inline constexpr std::string_view kStatementBatchesInfo = "statement_batches_info";
inline constexpr std::string_view kStatementBatches = "statement_batches";
inline constexpr std::string_view kStatementContents = "statement_contents";
inline constexpr std::string_view kStatements = "statements";
/// The batch list's copy of the headers.
inline constexpr std::string_view kTempStmtBatches = "temp_stmt_batches";
/// The candidate orders of a selection, one row per order (and the filler lines).
inline constexpr std::string_view kTempInvoices = "temp_invoices";
/// The rows the details screen prints.
inline constexpr std::string_view kTempStatements = "temp_statements";

/// The four tables statement batches need, in the order they are checked, each with the
/// message shown when it is missing.
struct StatementTable {
    std::string_view name;
    std::string_view missingText;
};
inline constexpr std::array<StatementTable, 4> kStatementTables{{
    {kStatementBatches,
     "Unable to run this module because the STATEMENT_BATCHES table is missing."},
    {kStatementBatchesInfo,
     "Unable to run this module because the STATEMENT_BATCHES_INFO table is missing."},
    {kStatementContents,
     "Unable to run this module because the STATEMENT_CONTENTS table is missing."},
    {kStatements, "Unable to run this module because the STATEMENTS table is missing."},
}};

// --- texts ----------------------------------------------------------------------------------
inline constexpr std::string_view kCreatingStatementsText = "Creating list of statements...";
inline constexpr std::string_view kNoStatementsText = " No statements found to print. ";
inline constexpr std::string_view kLockingCustomersText = " Locking customer records...";
inline constexpr std::string_view kNoCustomerLockedText =
    "No customer records in this batch could be locked [This means that someone else is using "
    "the customer record(s) that you are trying to use].";
inline constexpr std::string_view kSomeNotLockedQuestion =
    "Some of the records in this batch could not be locked [They are in-use by another] and will "
    "not be included in the print job.  Continue?";
inline constexpr std::string_view kIndexingText = "Indexing...";
inline constexpr std::string_view kNoStatementsSelectedText =
    "No statements have been selected to print.";
inline constexpr std::string_view kSkipPreviewQuestion =
    "Skip the preview of the rest of the batch?";
inline constexpr std::string_view kInvoicesForCustomerTitle = "Invoices for customer number:  ";

/// The statement layout and the two reports of the batches.
inline constexpr std::string_view kStatementLayout = "statement";
inline constexpr std::string_view kStatementDetailsLayout = "statement_batches_details";
inline constexpr std::string_view kStatementSelectionLayout = "statement_print_selection";

/// The lines a statement prints at least: fewer orders are filled up with blank lines.
inline constexpr int64_t kStatementLines = 20;
/// The width of the display line `listbox` of a statement selection row.
inline constexpr size_t kStatementListboxWidth = 72;

/// The customer locks of a new statement selection: two tries each.
inline constexpr int kStatementLockTries = 2;

/// Checks the four tables in the data-set folder in their order; the first missing one
/// shows its message and gives false, with none of them left open. Otherwise opens all four
/// shared and gives true.
[[nodiscard]] bool openStatementTables(core::Session& session);
/// Closes the four tables.
void closeStatementTables(core::Session& session);

/// The address block `vc_cust_info` of a statement, lines joined by carriage returns: first
/// and last name in proper case joined by a blank (when either is there), the company, the
/// two address lines (each when not empty, in proper case), the city in proper case, ", ",
/// the state, two blanks and the ZIP code, then the country.
[[nodiscard]] std::string statementAddress(const platform::Record& cust);

/// "Last, First", each trimmed and in proper case.
[[nodiscard]] std::string statementLnFn(std::string_view lastname, std::string_view firstname);

/// The display line of a statement selection row: customer number (10), two blanks, `ln_fn`
/// cut to 30, two blanks, the statement total (12, two decimals), two blanks, the phone cut
/// to 14.
[[nodiscard]] std::string statementListbox(const platform::Record& row);

/// True when an order shipped on `shipped` with `days` net days is past due on `today`: its
/// due date (ship date plus days) lies before today. An order with no ship date is.
[[nodiscard]] bool statementPastDue(platform::Date shipped, int64_t days, platform::Date today);

/// New Print Batch steps 1 to 10: `temp_invoices` with the candidate orders that are past
/// due, `srchtemp` with one row per customer (the total of their orders, all "Yes",
/// ascending customer number), each customer locked with two tries. Returns the rows kept,
/// or -1 after its message (nothing to print, none lockable, or No to the question).
int64_t selectNewStatementBatch(core::Session& session);

/// Finish/RePrint: `temp_invoices` from the batch's detail rows and their stored contents
/// (one row per stored order), `srchtemp` grouped by customer; a successful row "No ", any
/// other "Yes". A detail row whose first print never completed has no contents: it is brought
/// back with its customer's orders that are past due now, so the batch can complete.
/// Returns the rows.
int64_t selectStatementReprint(core::Session& session, int64_t stmt_bchno);

/// Appends filler rows for the customer to `temp_invoices` until it has kStatementLines of
/// its rows; the number of rows it has afterwards.
int64_t addStatementFiller(core::Session& session, int64_t custnum);

/// One statement of a print run.
struct StatementPrint {
    int64_t custnum = 0;
    int64_t stmt_no = 0;  // the number drawn for this print
    int64_t stmt_bchno = 0;
};

/// Adds one statement to the job: the layout `statement` over the customer's rows of
/// `temp_invoices` in the order `main` (orders by invoice number, then the filler lines), with
/// `vc_cust_info`, `vn_statement_num` and `stmt_bchno`. Adds the filler first. False when it
/// could not be laid out.
bool addStatement(core::Session& session, platform::PrintJob& job, const StatementPrint& print);

/// What a first print stores under its number, inside the caller's transaction: the
/// `statements` row with the total and one `statement_contents` row per order of the
/// customer in `temp_invoices`.
void storeStatementContents(core::Session& session, int64_t custnum, int64_t stmt_no,
                            platform::Decimal stmt_ttl);

/// The statement member of the document print batches.
[[nodiscard]] const BatchMember& statementMember();

/// The print of one statement in a run: a new statement number drawn (none: not printed),
/// the statement to the printer with the printer dialog (the support login in debug mode
/// previews, and after the third statement may skip the rest of the previews). Once the job
/// answers Done its number is the statement's; a first print (a new batch, or a detail row
/// that never printed) also stores the `statements` and `statement_contents` rows.
[[nodiscard]] DocumentPrint printStatement(core::Session& session, const DocumentRun& run);

/// Right-clicking a selection line: the customer's `temp_invoices` rows, read-only.
void showStatementInvoices(core::Session& session, const platform::Record& row);

/// The read-only list of a customer's orders on a statement, titled "Invoices for customer
/// number:  " and the number.
class StatementInvoicesBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "statement_invoices_browse";
    StatementInvoicesBrowse(core::Session& session, int64_t custnum);
    const std::string& title() const { return m_title; }

private:
    std::string m_title;
};

/// The choice screen `invoice_statement_choice`: "Invoice Batches", "Statement Report" and
/// "Cancel" give back "INVOICE", "STATEMENT" or "CANCEL"; closed any other way, "".
class InvoiceStatementChoice : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "invoice_statement_choice";
    std::string_view formName() const override { return kFormName; }

    void chooseInvoices() { choose("INVOICE"); }
    void chooseStatements() { choose("STATEMENT"); }
    void cancel() { choose("CANCEL"); }
    const std::string& choice() const { return m_choice; }

private:
    void choose(std::string_view choice) {
        m_choice = std::string(choice);
        close();
    }
    std::string m_choice;
};

/// The choice screen shown modally; its answer.
[[nodiscard]] std::string invoice_statement_choice(core::Session& session);

/// The invoice batch list's menu entry: the choice screen; "STATEMENT" opens the statement
/// batches, any other answer leaves the user on the invoice list.
void statementsFromInvoiceBatches(core::Session& session);

/// Entering statement batches: the four tables checked and opened, `temp_stmt_batches`
/// built, the batch list `Statement_Batches` shown, the tables closed afterwards.
void Statement_Batches(core::Session& session);

/// The modules `Statement_Batches` and `invoice_statement_choice` (the choice, then the
/// invoice or the statement batches).
void registerStatementModules(core::Modules& modules);

/// Registers the layouts `statement`, `statement_batches_details` and
/// `statement_print_selection`.
void registerStatementLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

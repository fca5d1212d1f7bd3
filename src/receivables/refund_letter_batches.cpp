/*
 * Turns refund requests whose `printdate` is empty into print batches of letters and records each
 * printed letter on the request, the order and the customer. The shared batch screens drive it
 * through refundLetterMember: a select step rebuilds `srchtemp`, then the print step is called for
 * one row of it at a time. Both selects build their own joins but share the column list, the row
 * reader and the step that stores the table. Printing itself changes no stored row; it hands back
 * a closure with the stamps, which is set once the print job has answered Done.
 */
#include "receivables/refund_letter_batches.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "core/memo_lines.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "printing/print_batches.h"
#include "purchasing/po_print_batches.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSrchtemp = kBatchSelection;

// A field the row doesn't have reads as empty text, so a caller needs no check of its own before
// asking.
std::string trimmed(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// Unlike trimmed, this has no check for a missing field, so the name must be part of the row's
// layout.
int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

/// " AND NOT EXISTS (...)": the row `alias` is the first of its table with its key, so a
/// join on a key that is stored twice still gives one row.
std::string firstOfKey(const Table& table, std::string_view alias, std::string_view key) {
    // The inner alias is the outer one plus "2", so "o" is compared with "o2". With order 500
    // stored at records 7 and 12, record 7 finds no lower twin and stays, while 12 finds 7 and
    // drops out of the join.
    const std::string other = std::string(alias) + "2";
    return " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(table) + " " + other + " WHERE " +
           core::columnOf(table, other, key) + " = " + core::columnOf(table, alias, key) + " AND " +
           other + "._recno < " + std::string(alias) + "._recno)";
}

/// One column of a selection: the field it fills and the SQL it is read from.
struct SelectColumn {
    FieldDef field;
    std::string sql;
};

/// The layout of `srchtemp` for the letters.
std::shared_ptr<const platform::TableSchema> selectionLayout(
    const std::vector<SelectColumn>& cols) {
    platform::TableDef def{.name = std::string(kSrchtemp),
                           .database = platform::DatabaseKind::Work};
    // The columns read by the select come first, under their stored definitions. The fields after
    // them are filled in code, so they have no entry in `cols`.
    for (const SelectColumn& c : cols) {
        def.fields.push_back(c.field);
    }
    def.fields.push_back({"sum_odrttl", 'N', 12, 2});
    def.fields.push_back({"successful", 'L', 1, 0});
    def.fields.push_back({"selected", 'C', 3, 0});
    // The width is the sum of the parts of refundLetterListbox: 10+5+17+2+10+10+7+2+14+3+3+3 = 86
    // with "Yes", one less with "No". A change to that line needs a change of the constant.
    def.fields.push_back({"listbox", 'C', static_cast<int>(kRefundLetterListboxWidth), 0});
    def.fields.push_back({"req_recno", 'N', 10, 0});
    def.tags = {{"selected", "selected"}, {"ordernum", "ordernum"}, {"custnum", "custnum"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// The columns every selection row reads: the request's, the customer's, the order's.
std::vector<SelectColumn> selectionColumns(Table& requests, Table& cust, Table& orders) {
    // The order of this list is also the order of the select's result columns, which readRows
    // reads by position. The aliases "r", "c" and "o" have to match those in the joins of both
    // selects.
    std::vector<SelectColumn> cols;
    for (std::string_view f : {"ordernum", "custnum", "requestdte"}) {
        cols.push_back({core::fieldOf(requests, f), core::columnOf(requests, "r", f)});
    }
    for (std::string_view f : {"lastname", "firstname", "phone", "city", "state"}) {
        cols.push_back({core::fieldOf(cust, f), core::columnOf(cust, "c", f)});
    }
    for (std::string_view f : {"odr_total", "odr_date", "processed", "shiptocust", "paynum"}) {
        cols.push_back({core::fieldOf(orders, f), core::columnOf(orders, "o", f)});
    }
    return cols;
}

/// Reads the rows of a select whose list is `cols` followed by `successful` and the
/// request's record number.
std::vector<Record> readRows(Table& any, const platform::TableSchema& layout,
                             const std::vector<SelectColumn>& cols, const std::string& from,
                             const std::vector<Value>& params) {
    // Each column leaves a trailing comma, so `from` must begin with the expression for
    // `successful`, then the request's record number, and only then FROM. A placeholder in that
    // first expression takes the first parameter.
    std::string sql = "SELECT ";
    for (const SelectColumn& c : cols) {
        sql += c.sql + ", ";
    }
    sql += from;
    std::unique_ptr<platform::Statement> statement = any.database().connection().prepare(sql);
    statement->bindAll(params);
    std::vector<Record> rows;
    const int n = static_cast<int>(cols.size());
    while (statement->step()) {
        Record row(layout);
        // The listed columns sit at 0 to n-1, `successful` at n and the record number at n+1. With
        // the 13 columns of selectionColumns these last two are 13 and 14.
        for (int i = 0; i < n; ++i) {
            const FieldDef& f = cols[static_cast<size_t>(i)].field;
            row.set(f.name, statement->column(i, f.kind(), f.decimals));
        }
        row.set("successful", statement->column(n, platform::ValueKind::Logical));
        row.set("req_recno", Value(statement->columnInt(n + 1)));
        // The batch works with the amount under the name `sum_odrttl`, so the order's total is
        // copied there. The display line reads it too, which is why it is set before
        // storeSelection runs.
        row.set("sum_odrttl", row.get("odr_total"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Fills `listbox` in the caller's rows and stores them in the sequence given. No rows still gives
// an open, empty `srchtemp`, so a count of 0 can be returned with a table behind it.
Table& storeSelection(core::Session& session, std::shared_ptr<const platform::TableSchema> layout,
                      std::vector<Record>& rows) {
    // The previous selection is closed first, because the new table is opened under the same name.
    session.closeArea(kSrchtemp);
    for (Record& row : rows) {
        row.set("listbox", Value(refundLetterListbox(row)));
    }
    Table& table = session.addArea(platform::WorkTable::create(
        session.store().work(), std::move(layout), std::string(kSrchtemp)));
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    // The rows were appended in the order they are shown and printed.
    (void)table.setOrder("");
    table.goTop();
    return table;
}

// Gives text of one fixed width, cut when too long and filled with blanks when too short, so the
// columns after it line up in the list.
std::string cutPadded(std::string_view text, size_t width) {
    return platform::padRight(platform::cutToWidth(text, width), width);
}

}  // namespace

// The leading blank left by a missing salutation is part of the result: first "Ann" and last "Lee"
// alone give " Ann Lee". The greeting in the letter layout trims it again.
std::string refundLetterSalutation(const Record& cust) {
    const std::string salutation = trimmed(cust, "salutation");
    const std::string first = trimmed(cust, "firstname");
    const std::string last = trimmed(cust, "lastname");
    if (!first.empty() && !last.empty()) {
        return salutation + " " + first + " " + last;
    }
    if (!last.empty()) {
        return salutation + " " + last;
    }
    if (!first.empty()) {
        return first;
    }
    return std::string(kNoNameSalutation);
}

// The result has one to three lines: up to two address lines and the closing city line, which is
// added even when its fields are blank. The letter layout prints exactly three lines of the block,
// so a further line here would need one there.
std::string refundLetterAddress(const Record& cust) {
    std::string block;
    for (std::string_view field : {"addr", "addr2"}) {
        // Only trailing blanks are cut from the printed line, so an indent survives. The fully
        // trimmed text serves just to decide whether the line is blank and should be skipped.
        const std::string line =
            cust.has(field) ? platform::rtrim(platform::textOf(cust.get(field))) : std::string();
        if (!platform::alltrim(line).empty()) {
            block += line + "\r";
        }
    }
    return block + platform::rtrim(platform::textOf(cust.get("city"))) + ", " +
           platform::textOf(cust.get("state")) + "  " + platform::textOf(cust.get("zipcode"));
}

std::string refundLetterListbox(const Record& row) {
    const std::string name = platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                             platform::textOf(row.get("firstname"));
    const Value requested = row.get("requestdte");
    // A missing or empty date becomes ten blanks, which keeps the amount and phone in their
    // columns.
    const std::string date = requested.isDate() && !requested.date().isEmpty()
                                 ? requested.date().toMdy()
                                 : std::string(10, ' ');
    return platform::padLeft(std::to_string(number(row, "ordernum")), 10) + "     " +
           cutPadded(name, 17) + "  " + date + std::string(10, ' ') +
           purchasing::wholeDollars(platform::decimalOf(row.get("sum_odrttl"))) + "  " +
           cutPadded(platform::textOf(row.get("phone")), 14) + "   " +
           (platform::logicalOf(row.get("successful")) ? "Yes" : "No") + "   ";
}

// Works in two orders: the batch size is applied while the rows stand by order number, and the
// sort for display and printing comes afterwards. Swapping the two steps would preset other
// requests to "Yes".
int64_t selectNewRefundLetterBatch(core::Session& session) {
    Table& requests = core::storedTable(session, kRequestedRefundLetters);
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    const std::vector<SelectColumn> cols = selectionColumns(requests, cust, orders);
    std::shared_ptr<const platform::TableSchema> layout = selectionLayout(cols);
    // The inner select on "r2" compares open requests only, which firstOfKey could not do. For an
    // order with open requests at records 8 and 9, record 8 is taken; an already printed request
    // at record 3 doesn't hide it. The order and customer joins use firstOfKey, so a key stored
    // twice doesn't double a letter.
    const std::string from =
        "?, r._recno FROM " + core::sqlSource(requests) + " r JOIN " + core::sqlSource(orders) +
        " o ON " + core::columnOf(orders, "o", "ordernum") + " = " +
        core::columnOf(requests, "r", "ordernum") + firstOfKey(orders, "o", "ordernum") + " JOIN " +
        core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(requests, "r", "custnum") + firstOfKey(cust, "c", "custnum") + " WHERE " +
        core::columnOf(requests, "r", "printdate") + " = ? AND NOT EXISTS (SELECT 1 FROM " +
        core::sqlSource(requests) + " r2 WHERE " + core::columnOf(requests, "r2", "ordernum") +
        " = " + core::columnOf(requests, "r", "ordernum") + " AND " +
        core::columnOf(requests, "r2", "printdate") + " = ? AND r2._recno < r._recno) ORDER BY " +
        core::columnOf(requests, "r", "ordernum") + ", r._recno";
    // The parameters follow the placeholders in the text: false for `successful`, since nothing of
    // a new batch is printed yet, then the empty date for the outer request and again for "r2".
    std::vector<Record> rows =
        readRows(requests, *layout, cols, from, {Value(false), Value(Date()), Value(Date())});
    if (rows.empty()) {
        session.closeArea(kSrchtemp);
        session.ui().message(std::string(kNoRefundLettersText));
        return -1;
    }
    // A negative size is raised to 0 before the conversion to an unsigned type, where it would
    // turn into a huge number and preset every row to "Yes".
    const auto size = static_cast<size_t>(std::max<int64_t>(printing::printBatchSize(session), 0));
    const platform::LockTable lockTable = requests.lockTable();
    // The tests run from cheap to costly: a table without a lock backend counts as locked, then a
    // lock this session already holds, and last one attempt without waiting, so a busy record
    // can't stall the screen.
    const auto lock = [&](int64_t recno) {
        return lockTable.backend == nullptr || session.locks().holdsRecord(lockTable, recno) ||
               session.locks().lockRecord(lockTable, recno,
                                          platform::LockRetry{1, std::chrono::milliseconds(0)});
    };
    std::vector<Record> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        Record& row = rows[i];
        // The position counts rows read, not rows kept. With a size of 2 and orders 101, 102 and
        // 103, a lock on 102 elsewhere leaves 101 as "Yes" and 103 as "No"; 103 doesn't move up.
        const bool yes = i < size;
        row.set("selected", Value(std::string(yes ? kYes : kNo)));
        // Rows beyond the size are kept without a lock, so another workstation can still take
        // them. That is one reason why printRefundLetter tests the request again before it prints.
        if (yes && !lock(number(row, "req_recno"))) {
            continue;  // taken into a batch on another workstation
        }
        kept.push_back(std::move(row));
    }
    // The key is a numeric sum, not customer then order. Customer 900 with order 101 gives 1001
    // and comes after customer 10 with order 102, which gives 112. On a tie, such as 10+105 and
    // 14+101, the lower order number goes first.
    std::stable_sort(kept.begin(), kept.end(), [](const Record& a, const Record& b) {
        const int64_t sa = number(a, "custnum") + number(a, "ordernum");
        const int64_t sb = number(b, "custnum") + number(b, "ordernum");
        return sa != sb ? sa < sb : number(a, "ordernum") < number(b, "ordernum");
    });
    // This can be 0 when the preset rows were all locked elsewhere and none lay beyond the size.
    // The -1 is kept for the case where no open request was found at all.
    return storeSelection(session, std::move(layout), kept).count();
}

// Starts from the batch's detail rows instead of the open requests, so letters already printed are
// found too. It takes no record locks, and an unknown or empty batch gives 0 rows without a
// message.
int64_t selectRefundLetterReprint(core::Session& session, int64_t ltrbatchno) {
    Table& requests = core::storedTable(session, kRequestedRefundLetters);
    Table& details = core::storedTable(session, kRefundLetterBatches);
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    const std::vector<SelectColumn> cols = selectionColumns(requests, cust, orders);
    std::shared_ptr<const platform::TableSchema> layout = selectionLayout(cols);
    const auto d = [&details](std::string_view f) { return core::columnOf(details, "d", f); };
    // The detail row supplies `successful`, the request supplies the customer number. The test on
    // "d2" compares within the same batch, because one order may appear in several batches and a
    // plain first-of-key test would then lose it from the later ones.
    const std::string from =
        d("successful") + ", r._recno FROM " + core::sqlSource(details) + " d JOIN " +
        core::sqlSource(requests) + " r ON " + core::columnOf(requests, "r", "ordernum") + " = " +
        d("ordernum") + firstOfKey(requests, "r", "ordernum") + " JOIN " + core::sqlSource(orders) +
        " o ON " + core::columnOf(orders, "o", "ordernum") + " = " + d("ordernum") +
        firstOfKey(orders, "o", "ordernum") + " JOIN " + core::sqlSource(cust) + " c ON " +
        core::columnOf(cust, "c", "custnum") + " = " + core::columnOf(requests, "r", "custnum") +
        firstOfKey(cust, "c", "custnum") + " WHERE " + d("ltrbatchno") +
        " = ? AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(details) + " d2 WHERE " +
        core::columnOf(details, "d2", "ltrbatchno") + " = " + d("ltrbatchno") + " AND " +
        core::columnOf(details, "d2", "ordernum") + " = " + d("ordernum") +
        " AND d2._recno < d._recno) ORDER BY " + d("ordernum") + ", d._recno";
    std::vector<Record> rows = readRows(details, *layout, cols, from, {Value(ltrbatchno)});
    for (Record& row : rows) {
        // Letters that failed or were never reached are preset for printing, so finishing a batch
        // needs no choice by the user; reprinting a successful one means selecting it.
        const bool printed = platform::logicalOf(row.get("successful"));
        row.set("selected", Value(std::string(printed ? kNo : kYes)));
    }
    return storeSelection(session, std::move(layout), rows).count();
}

// Used between the start and the finish of a job. It reads the customer afresh for the letter's
// name and address, since the selection row carries neither the salutation nor the address lines.
bool addRefundLetter(core::Session& session, platform::PrintJob& job, const Record& selectionRow) {
    Table& cust = core::storedTable(session, "cust");
    const std::optional<int64_t> recno = core::firstRecnoWhere(cust, "custnum", number(selectionRow, "custnum"));
    // The letter is printed over a one-row table of its own, so the selection keeps its place.
    platform::TableDef def{.name = "refund_letter_row", .database = platform::DatabaseKind::Work};
    // The copy gets the same fields as the selection row, so copyShared carries all of them over
    // and the layout can name any of them.
    def.fields = selectionRow.schema().fields();
    std::unique_ptr<platform::WorkTable> one = platform::WorkTable::create(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        "refund_letter_row");
    Record copy(one->schema());
    platform::copyShared(selectionRow, copy);
    (void)one->append(copy);
    one->goTop();

    platform::ReportRequest request;
    request.layout = std::string(kRefundLetterLayout);
    // The request holds a bare pointer to a table that is destroyed when this method returns, so
    // the request must not be used after that.
    request.rows = one.get();
    // The selection joined an existing customer, but the row may have gone since. The other branch
    // then supplies the same value names, with "Customer" as the name and blanks for the rest.
    if (recno && cust.go(*recno)) {
        const Record customer = cust.record();
        request.values["lc_customer_name"] = Value(refundLetterSalutation(customer));
        request.values["lc_customer_address"] = Value(refundLetterAddress(customer));
        platform::addRecordValues(request.values, "cust", customer);
    } else {
        request.values["lc_customer_name"] = Value(std::string(kNoNameSalutation));
        request.values["lc_customer_address"] = Value(std::string());
        platform::addBlankValues(request.values, "cust", cust.schema());
    }
    return job.add(request);
}

// Asks the database directly instead of using the selection, whose rows date from when it was
// built. One open request for the order is enough for true.
bool refundLetterStillOpen(core::Session& session, int64_t ordernum) {
    Table& requests = core::storedTable(session, kRequestedRefundLetters);
    platform::Statement& statement = requests.database().connection().cached(
        "SELECT COUNT(*) FROM " + core::sqlSource(requests) + " WHERE " +
        core::fieldOf(requests, "ordernum").column() + " = ? AND " +
        core::fieldOf(requests, "printdate").column() + " = ?");
    statement.bind(1, Value(ordernum));
    statement.bind(2, Value(Date()));
    int64_t open = 0;
    if (statement.step()) {
        open = statement.columnInt(0);
    }
    // The cached statement is shared by later calls, so it is reset after its one row is read; it
    // is then ready for new values and no longer holds its read open.
    statement.reset();
    return open > 0;
}

// The three writes are independent: a row that isn't found is skipped and the others are still
// stamped. No transaction is opened here, so keeping the stamps together is up to the caller.
void stampRefundLetter(core::Session& session, int64_t ordernum, int64_t custnum) {
    // The date is read once, so the request and both history lines carry the same day even when
    // the run passes midnight.
    const Date today = session.clock().today();
    const std::string words = std::string(kRefundLetterPrintedWords) + today.toMdy();
    Table& requests = core::storedTable(session, kRequestedRefundLetters);
    if (const std::optional<int64_t> recno = core::firstRecnoWhere(requests, "ordernum", ordernum);
        recno && requests.go(*recno)) {
        requests.replace("printdate", Value(today));
    }
    Table& orders = core::storedTable(session, "orders");
    if (const std::optional<int64_t> recno = core::firstRecnoWhere(orders, "ordernum", ordernum);
        recno && orders.go(*recno)) {
        orders.replace("odrstatus", Value(core::appendedLine(orders.get("odrstatus"), words)));
    }
    Table& cust = core::storedTable(session, "cust");
    if (const std::optional<int64_t> recno = core::firstRecnoWhere(cust, "custnum", custnum);
        recno && cust.go(*recno)) {
        // The customer's line also names the order, because one customer can have letters for
        // several orders. appendedLine is given the present text so that the new line joins it.
        cust.replace("comments",
                     Value(core::appendedLine(cust.get("comments"),
                                              words + " for order #" + std::to_string(ordernum))));
    }
}

// Every early return gives back the result as constructed, with neither number nor record step
// set. The caller can tell from this that there is nothing to stamp.
DocumentPrint printRefundLetter(core::Session& session, const DocumentRun& run) {
    DocumentPrint printed;
    const int64_t ordernum = number(run.row, "ordernum");
    const int64_t custnum = number(run.row, "custnum");
    // The test is limited to new batches: in a reprint the request may well carry a print date,
    // and it is meant to be printed again.
    if (run.mode == BatchMode::New) {
        // Another workstation may have printed the request since the selection was made.
        Table& requests = core::storedTable(session, kRequestedRefundLetters);
        platform::Transaction transaction(requests.database().connection());
        const bool open = refundLetterStillOpen(session, ordernum);
        // The transaction covers just the read and ends before the job starts, so no database
        // transaction stays open while the printer works.
        transaction.commit();
        if (!open) {
            return printed;
        }
    }
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return printed;
    }
    platform::PrintJobOptions options;
    options.output = platform::ReportRequest::Output::PrintDefault;
    options.title = "Refund letter " + std::to_string(ordernum);
    std::unique_ptr<platform::PrintJob> job = reports->startJob(options);
    if (job == nullptr) {
        return printed;
    }
    const bool laidOut = addRefundLetter(session, *job, run.row);
    // finish() stands first in the condition so that the job is ended even when the letter could
    // not be laid out. Turned round, a failed layout would leave the job unfinished.
    if (job->finish() != platform::ReportOutcome::Done || !laidOut) {
        return printed;
    }
    printed.number = ordernum;
    // Nothing is written until the caller runs this. The two numbers are captured by value because
    // `run` may be gone by then; the session is captured by reference and must still exist.
    printed.record = [&session, ordernum, custnum] {
        stampRefundLetter(session, ordernum, custnum);
    };
    return printed;
}

// The description is built on the first call and kept for the life of the program, so callers may
// hold on to the reference.
const BatchMember& refundLetterMember() {
    static const BatchMember member = [] {
        BatchMember m;
        m.headerTable = kRefundLetterBatchesInfo;
        m.detailTable = kRefundLetterBatches;
        m.batchField = "ltrbatchno";
        m.firstField = "start_ord";
        m.lastField = "end_ord";
        // These names must match fields that selectionLayout gives `srchtemp`; a field renamed
        // there has to be renamed here and in the report layouts as well.
        m.keyField = "ordernum";
        m.amountField = "sum_odrttl";
        m.newDetailFields = {"ordernum", "custnum", "sum_odrttl"};
        m.matchFields = {"ordernum"};
        m.listTable = kTempRefundLetterBatches;
        // The rows stand in the order they were stored: custnum + ordernum.
        m.selectionOrder = "";
        m.detailsTable = kTempRefundLetters;
        m.detailsOrder = {"custnum", "ordernum"};
        m.viewDetails = ViewDetails::DetailRows;
        m.viewOrder = {"ordernum"};
        m.logWord = "letter";
        m.listTitle = "Refund Letter Batches";
        m.countsWord = "Letters";
        m.numbersWord = "Order Nos.";
        m.newBatchTip = "Display all requested refund letters available for printing";
        m.giftBox = false;
        m.attemptedLabel = "Number of Orders Attempted:";
        m.printedLabel = "Number of Orders Printed:";
        m.numbersLabel = "Order Numbers:";
        m.printDetailsQuestion = "Print a list of all the orders in this batch?";
        m.selectionTitle = "Batch Refund Letter Printing";
        m.headings = {"Order #", "Customer", "Request Date", "Order Total",
                      "Phone",   "Printed?", "Select?"};
        m.showSelectedOnly = "Show selected orders only?";
        m.selectedCounter = "Number of Orders Selected:";
        m.totalCounter = "Total Number of Orders in this Batch:";
        m.printReportQuestion = "Print report of the selected orders?";
        m.printButton = "Print Letters";
        m.printQuestion = "Print letters for selected orders?";
        m.noBatchNumber = "Unable to get an Refund_Letter Batch number.  Process will be aborted.";
        m.emptyPrint = EmptyPrint::Disabled;
        m.detailsLayout = kRefundLetterDetailsLayout;
        m.selectionLayout = kRefundLetterSelectionLayout;
        m.listForm = kRefundLetterBatchesForm;
        m.detailsForm = kRefundLetterBatchesDetailsForm;
        m.selectionForm = kRefundLetterPrintSelectionForm;
        m.browseForm = kRefundLetterBatchesBrowseForm;
        // The options of a new batch are not used: the size comes from printBatchSize inside the
        // select step.
        m.steps.selectNew = [](core::Session& session, const NewBatchOptions&) {
            return selectNewRefundLetterBatch(session);
        };
        m.steps.selectReprint = [](core::Session& session, int64_t batch) {
            return selectRefundLetterReprint(session, batch);
        };
        m.steps.printDocument = printRefundLetter;
        return m;
    }();
    return member;
}

void Refund_Letter_Batches(core::Session& session) {
    showDocumentBatches(session, refundLetterMember());
}

void registerRefundLetterModules(core::Modules& modules) {
    // The module name is the key it is opened by, so it must stay as it is for existing callers.
    // Arguments given on opening are ignored.
    modules.add("Refund_Letter_Batches", [](core::Session& session, const std::vector<Value>&) {
        Refund_Letter_Batches(session);
    });
}

}  // namespace quorvane::receivables

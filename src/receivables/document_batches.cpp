/*
 * Prints documents in numbered batches, from listing earlier batches through choosing rows to
 * recording what printed; a BatchMember supplies the tables, fields, wording and steps that vary
 * by document. The list screen opens an earlier batch's details or a new selection, and either can
 * lead to DocumentPrintSelection, which marks rows in the kBatchSelection work area and hands over
 * to printBatch. That prints row by row through BatchPrinter, which commits a log line before the
 * printer runs and the outcome after it. recountBatch derives the header's totals from the detail
 * rows each time. The work areas belong to the session, so the selection's are released in scopes
 * that end before the list is rebuilt.
 */
#include "receivables/document_batches.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/date_pickers.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "purchasing/po_print_batches.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::DateTime;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

// Case and surrounding blanks are ignored, so "yes " counts as chosen; a blank or any other text
// counts as not chosen.
bool isYes(const Record& row) {
    return platform::upper(platform::alltrim(platform::textOf(row.get("selected")))) == "YES";
}

// Lets the callers cope with selection rows whose layout lacks a field, instead of reading a field
// that isn't there.
bool hasField(const Record& row, std::string_view field) {
    return row.schema().field(field) != nullptr;
}

/// The first `cust` row of each customer number, joined as `c` on `onColumn`.
std::string customerJoin(Table& cust, const std::string& onColumn) {
    const auto c = [&cust](std::string_view shortName, std::string_view f) {
        return core::columnOf(cust, shortName, f);
    };
    // The duplicate test sits in the ON clause, not in WHERE, so a row without a customer still
    // comes through with NULLs. If a customer number is stored at _recno 5 and 9, only 5 joins,
    // because 9 has a lower twin; without the test the document row would appear twice.
    return " LEFT JOIN " + core::sqlSource(cust) + " c ON " + c("c", "custnum") + " = " +
           onColumn + " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(cust) + " c2 WHERE " +
           c("c2", "custnum") + " = " + c("c", "custnum") + " AND c2._recno < c._recno)";
}

/// A select list for `fields`: each from the first source table that has it (`d`, then `c`
/// through COALESCE since the customer may be missing), else its blank value.
std::string selectList(const std::vector<platform::FieldDef>& fields, Table& first,
                       std::string_view firstShort, Table& cust, std::vector<Value>& params) {
    // Placeholders bind by position and this list stands first in the statement, so `params` must
    // receive the list's values before the caller adds the one for its WHERE clause.
    std::string list;
    for (const platform::FieldDef& field : fields) {
        std::string column;
        // The document table wins when both tables have the field, so a name kept with the
        // document is shown in preference to the customer's present one.
        if (first.schema().field(field.name) != nullptr) {
            column = core::columnOf(first, firstShort, field.name);
        } else if (cust.schema().field(field.name) != nullptr) {
            column = "COALESCE(" + core::columnOf(cust, "c", field.name) + ", " +
                     core::blankColumnSql(field, params) + ")";
        } else {
            column = core::blankColumnSql(field, params);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    return list;
}

std::string orderList(Table& table, std::string_view shortName,
                      const std::vector<std::string_view>& fields) {
    // Each field is followed by a comma because `_recno` always closes the list. It breaks ties in
    // stored order, and with no fields at all the result is still a valid order, such as
    // "d._recno".
    std::string list;
    for (std::string_view field : fields) {
        list += core::columnOf(table, shortName, field) + ", ";
    }
    return list + std::string(shortName) + "._recno";
}

BatchRow batchRow(const BatchMember& member, const Record& row) {
    BatchRow made;
    made.batch = number(row, member.batchField);
    // A print time that isn't a date-time value becomes an empty DateTime, which batchDateTimeText
    // shows as blank text.
    const Value when = row.get("print_dttm");
    made.print_dttm = when.isDateTime() ? when.dateTime() : DateTime();
    made.num_attmpt = number(row, "num_attmpt");
    made.num_print = number(row, "num_print");
    made.first = number(row, member.firstField);
    made.last = number(row, member.lastField);
    made.prt_status = platform::rtrim(platform::textOf(row.get("prt_status")));
    return made;
}

/// Releases the selection's tables and locks when it goes, however the screen ended.
struct SelectionClosing {
    // Both are references, so the session and member must outlive the guard. Declare it before the
    // screen it covers: locals go in reverse order, so the screen is destroyed first and the
    // tables it reads are closed after it.
    core::Session& session;
    const BatchMember& member;
    ~SelectionClosing() { closeBatchSelection(session, member); }
};

}  // namespace

// --- the mechanism -----------------------------------------------------------------------------

std::string batchLogLine(core::Session& session, const BatchMember& member, bool reprint) {
    // Drops every blank in the login, inner ones included: "AB C  " is logged as "ABC".
    std::string login;
    for (char c : session.login.lastid) {
        if (c != ' ') {
            login += c;
        }
    }
    return login + (reprint ? " reprinted " : " printed ") + "this " + std::string(member.logWord) +
           " on " + batchDateTimeText(session.clock().now());
}

std::string batchDateTimeText(const DateTime& when) {
    return when.isEmpty() ? std::string() : purchasing::poBatchLogTime(when);
}

// Adds the line at the end, so the log reads oldest first. Trailing blanks of the stored text go
// before the carriage return is added: "A  " and "B" give "A\rB", while a blank log becomes just
// "B" with no leading break.
std::string withLogLine(const std::string& log, const std::string& line) {
    const std::string kept = platform::rtrim(log);
    return kept.empty() ? line : kept + "\r" + line;
}

// Returns the new batch number, or -1 with nothing written when no positive number could be drawn.
// The header starts out incomplete with the current time; its counts and its first and last
// numbers are filled in later by recountBatch.
int64_t appendBatchHeader(core::Session& session, const BatchMember& member) {
    // The number is drawn before the transaction below opens, so that transaction covers the
    // header row alone.
    const int64_t batch = core::GetRecNo(session, member.headerTable, member.batchField);
    if (batch <= 0) {
        return -1;
    }
    Table& info = core::storedTable(session, member.headerTable);
    platform::Transaction transaction(info.database().connection());
    Record header(info.schema());
    header.set(member.batchField, Value(batch));
    header.set("print_dttm", Value(session.clock().now()));
    header.set("prt_status", Value(std::string(kIncomplete)));
    (void)info.append(header);
    transaction.commit();
    return batch;
}

std::optional<int64_t> findBatchHeader(core::Session& session, const BatchMember& member,
                                       int64_t batch) {
    if (batch <= 0) {
        return std::nullopt;
    }
    return core::firstRecnoWhere(core::storedTable(session, member.headerTable), member.batchField, batch);
}

// Computes the header's totals afresh from the detail rows instead of adding to them, so running
// it twice does no harm. It opens no transaction; callers here wrap it in theirs, so the totals
// are committed with the rows they count. Returns false when the batch has no header. The status
// is only ever moved to completed here, never back.
bool recountBatch(core::Session& session, const BatchMember& member, int64_t batch,
                  bool mayComplete) {
    Table& details = core::storedTable(session, member.detailTable);
    Table& info = core::storedTable(session, member.headerTable);
    const std::optional<int64_t> header = core::firstRecnoWhere(info, member.batchField, batch);
    if (!header || !info.go(*header)) {
        return false;
    }
    const auto d = [&details](std::string_view f) { return core::fieldOf(details, f).column(); };
    // COALESCE is needed because SUM, MIN and MAX give NULL over no rows; a batch without details
    // then gets zeros throughout.
    platform::Statement& statement = details.database().connection().cached(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN " + d("successful") +
        " = ? THEN 1 ELSE 0 END), 0), COALESCE(MIN(" + d(member.keyField) + "), 0), COALESCE(MAX(" +
        d(member.keyField) + "), 0) FROM " + core::sqlSource(details) + " WHERE " +
        d(member.batchField) + " = ?");
    statement.bind(1, Value(true));
    statement.bind(2, Value(batch));
    int64_t attempted = 0;
    int64_t printed = 0;
    int64_t first = 0;
    int64_t last = 0;
    if (statement.step()) {
        attempted = statement.columnInt(0);
        printed = statement.columnInt(1);
        first = statement.columnInt(2);
        last = statement.columnInt(3);
    }
    // Ends the read before the header is written, and leaves the cached statement ready for the
    // next recount, which binds it again.
    statement.reset();
    std::vector<std::pair<std::string, Value>> fields = {
        {"num_attmpt", Value(attempted)},
        {"num_print", Value(printed)},
        {std::string(member.firstField), Value(first)},
        {std::string(member.lastField), Value(last)}};
    // `mayComplete` guards against finishing too early. In a new batch of three, the first success
    // gives 1 attempted and 1 printed, which are equal although two rows are still to come. With 3
    // attempted and 2 printed the status stays as it was.
    if (mayComplete && attempted == printed) {
        fields.emplace_back("prt_status", Value(std::string(kCompleted)));
    }
    info.replace(fields);
    return true;
}

// Fills the list work table with the headers whose print time lies in the range and returns how
// many there are. The previous list is closed first, so references to that table don't survive
// this call.
int64_t buildBatchList(core::Session& session, const BatchMember& member, Date start, Date end) {
    session.closeArea(member.listTable);
    Table& info = core::storedTable(session, member.headerTable);
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(member.listTable);
    std::string columns;
    // The list layout decides which columns are read, and each is looked up in the header table; a
    // field added to the layout must therefore exist there too.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + core::columnOf(info, "h", field.name);
    }
    const std::string when = core::columnOf(info, "h", "print_dttm");
    std::string where;
    std::vector<Value> params;
    if (!start.isEmpty()) {
        where = when + " >= ?";
        params.emplace_back(DateTime(start, 0, 0, 0));
    }
    // Through midnight after the end date, that moment included; an empty end date lists
    // nothing, as no batch is that early.
    where += std::string(where.empty() ? "" : " AND ") + when + (end.isEmpty() ? " < ?" : " <= ?");
    // With a start of 1 March and an end of 3 March the bounds are 1 March 0:00 and 4 March 0:00,
    // so the whole of the 3rd is listed. This value must follow the start's, matching the order of
    // the placeholders.
    params.emplace_back(end.isEmpty() ? DateTime() : DateTime(end.addDays(1), 0, 0, 0));
    Table& table = core::selectIntoWorkTable(session, std::move(layout),
                                             "SELECT " + columns + " FROM " +
                                                 core::sqlSource(info) + " h WHERE " + where +
                                                 " ORDER BY h._recno",
                                             params, "");
    table.goTop();
    return table.count();
}

// Finds the detail of a selection row when an earlier batch is printed again. A row with a
// document number is matched on batch and number. Without one, the match is an unprinted detail
// with number 0 that agrees in all the member's match fields. Returns nothing when no detail fits.
std::optional<int64_t> findDetailRow(core::Session& session, const BatchMember& member,
                                     int64_t batch, const Record& row) {
    Table& details = core::storedTable(session, member.detailTable);
    const auto d = [&details](std::string_view f) { return core::fieldOf(details, f).column(); };
    std::string where = d(member.batchField) + " = ?";
    std::vector<Value> params = {Value(batch)};
    // A missing key field and a stored 0 mean the same here: the document has no number yet.
    const int64_t key = hasField(row, member.keyField) ? number(row, member.keyField) : 0;
    if (key != 0) {
        where += " AND " + d(member.keyField) + " = ?";
        params.emplace_back(key);
    } else {
        where += " AND " + d(member.keyField) + " = ? AND " + d("successful") + " = ?";
        params.emplace_back(int64_t{0});
        params.emplace_back(false);
        // The selection row must carry each match field, as they are read without a hasField test.
        for (std::string_view field : member.matchFields) {
            where += " AND " + d(field) + " = ?";
            params.push_back(row.get(field));
        }
    }
    // The lowest `_recno` wins among equal details. With two alike at 7 and 8, the first print
    // takes 7 and marks it successful, which removes it from this search, so the second print
    // finds 8.
    platform::Statement& statement = details.database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(details) + " WHERE " + where + " ORDER BY _recno");
    statement.bindAll(params);
    std::optional<int64_t> recno;
    if (statement.step()) {
        recno = statement.columnInt(0);
    }
    statement.reset();
    return recno;
}

namespace {

/// Prints the chosen rows of a run one by one.
class BatchPrinter {
public:
    // Keeps references to the session, the member and the detail table, so it must not outlive the
    // printBatch call that makes it.
    BatchPrinter(core::Session& session, const BatchMember& member, BatchMode mode, int64_t batch)
        : m_session(session),
          m_member(member),
          m_mode(mode),
          m_batch(batch),
          m_details(core::storedTable(session, member.detailTable)) {}

    /// True when the document printed and was recorded.
    bool print(const Record& row, int64_t position, bool last) {
        // The log line (and a new batch's detail row) stays whatever the printer does.
        std::optional<int64_t> recno;
        {
            // This transaction ends before the document is printed. A failed print therefore
            // leaves its detail behind as attempted but not successful, and findDetailRow can pick
            // it up in a later run.
            platform::Transaction transaction(m_details.database().connection());
            if (m_mode == BatchMode::New) {
                recno = appendDetail(row);
            } else {
                recno = findDetailRow(m_session, m_member, m_batch, row);
                if (recno && m_details.go(*recno)) {
                    // Read before the outcome is recorded, so it tells of earlier prints: a
                    // document whose earlier attempts all failed is logged as "printed", not
                    // "reprinted".
                    const bool reprint = platform::logicalOf(m_details.get("successful"));
                    m_details.replace(
                        "print_log",
                        Value(withLogLine(platform::textOf(m_details.get("print_log")),
                                          batchLogLine(m_session, m_member, reprint))));
                }
            }
            (void)recountBatch(m_session, m_member, m_batch, false);
            transaction.commit();
        }
        // Read again after the commit, so the print step sees the detail with its new log line. It
        // stays empty when an earlier batch has no matching detail; the document is still printed,
        // but there is no row to log or mark.
        std::optional<Record> detail;
        if (recno && m_details.go(*recno)) {
            detail = m_details.record();
        }
        DocumentPrint printed;
        if (m_member.steps.printDocument) {
            const DocumentRun run{.mode = m_mode,
                                  .batch = m_batch,
                                  .row = row,
                                  .detail = detail,
                                  .position = position};
            printed = m_member.steps.printDocument(m_session, run);
        }
        // A negative number is the step's sign of failure. Returning here skips the second
        // transaction, so neither the success mark nor the step's own `record` is applied.
        if (printed.number < 0) {
            return false;
        }
        // A later print of the batch may complete it; a new batch only once its last row is in.
        const bool mayComplete = m_mode == BatchMode::Old || last;
        // The transaction is opened inside the callback, so leaving early because of a record lock
        // skips its commit. The document is on paper by then, but the row still counts as failed.
        return platform::unlessRecordLocked([&] {
            platform::Transaction transaction(m_details.database().connection());
            // The step's own bookkeeping runs in the same transaction as the success mark and the
            // totals, so they are committed together.
            if (printed.record) {
                printed.record();
            }
            if (recno && m_details.go(*recno)) {
                std::vector<std::pair<std::string, Value>> fields = {{"successful", Value(true)}};
                // A reprint keeps the number already on the detail. Only a new batch, or a detail
                // still at 0 after a failed print, takes the number just given.
                if (m_mode == BatchMode::New || number(m_details.record(), m_member.keyField) == 0) {
                    fields.emplace_back(std::string(m_member.keyField), Value(printed.number));
                }
                m_details.replace(fields);
            }
            (void)recountBatch(m_session, m_member, m_batch, mayComplete);
            transaction.commit();
        });
    }

private:
    // Adds the detail as not successful, with its first log line, before anything is printed.
    // Fields named by the member but absent from the selection row are left as the new record has
    // them. Returns the new row's record number.
    int64_t appendDetail(const Record& row) {
        Record values(m_details.schema());
        values.set(m_member.batchField, Value(m_batch));
        for (std::string_view field : m_member.newDetailFields) {
            if (hasField(row, field)) {
                values.set(field, row.get(field));
            }
        }
        values.set("entry_dttm", Value(m_session.clock().now()));
        values.set("successful", Value(false));
        values.set("print_log", Value(batchLogLine(m_session, m_member, false)));
        return m_details.append(values);
    }

    core::Session& m_session;
    const BatchMember& m_member;
    BatchMode m_mode;
    int64_t m_batch;
    Table& m_details;
};

}  // namespace

// Runs the whole batch and returns its counts; `batch` is ignored for a new batch, which gets its
// number here. If there is no usable number or header, it shows the member's message and returns
// batch -1 with nothing printed. One failed document doesn't stop the rest.
BatchRun printBatch(core::Session& session, const BatchMember& member, BatchMode mode,
                    int64_t batch) {
    BatchRun run;
    if (mode == BatchMode::New) {
        batch = member.steps.newHeader ? member.steps.newHeader(session)
                                       : appendBatchHeader(session, member);
    } else if (!findBatchHeader(session, member, batch)) {
        batch = -1;
    }
    if (batch <= 0) {
        session.ui().message(std::string(member.noBatchNumber));
        run.batch = -1;
        return run;
    }
    run.batch = batch;

    // The chosen rows are copied out before the first print, so the loop below doesn't depend on
    // the work area's position while the steps run. They are taken in the selection's order, which
    // thus sets the order of printing.
    std::vector<Record> chosen;
    if (Table* selection = session.area(kBatchSelection)) {
        const platform::KeptPlace kept(*selection);
        (void)selection->setOrder(member.selectionOrder);
        for (selection->goTop(); !selection->eof(); selection->skip()) {
            if (isYes(selection->record())) {
                chosen.push_back(selection->record());
            }
        }
    }
    run.attempted = static_cast<int64_t>(chosen.size());
    BatchPrinter printer(session, member, mode, batch);
    for (size_t i = 0; i < chosen.size(); ++i) {
        // `last` goes by position in the list, not by success: with three rows it is set for index
        // 2 alone.
        if (printer.print(chosen[i], static_cast<int64_t>(i), i + 1 == chosen.size())) {
            ++run.printed;
        } else {
            ++run.failed;
        }
    }
    // A failed last row returns before its recount could complete the batch, so the totals and
    // status are settled once more, now that all the details are in.
    Table& info = core::storedTable(session, member.headerTable);
    platform::Transaction transaction(info.database().connection());
    (void)recountBatch(session, member, batch, true);
    transaction.commit();
    return run;
}

// Closes the selection and the tables the member lists with it, then releases the locks.
// SelectionClosing calls it on every way out of a scope, so it has to bear areas that were never
// opened.
void closeBatchSelection(core::Session& session, const BatchMember& member) {
    session.closeArea(kBatchSelection);
    for (std::string_view table : member.closedWithSelection) {
        session.closeArea(table);
    }
    core::QX_Unlock_All(session);
}

// --- the batch list ----------------------------------------------------------------------------

DocumentBatches::DocumentBatches(core::Session& session, const BatchMember& member)
    : m_session(session), m_member(member) {
    // The first list covers the last kBatchListDays days up to today. No named range is set yet,
    // so keepRange publishes an empty caption.
    m_end = session.clock().today();
    m_start = m_end.addDays(-kBatchListDays);
    keepRange();
    rebuild();
}

// Publishes the range as session variables. Every change of dates calls this before rebuild, so
// the variables and the list describe the same range.
void DocumentBatches::keepRange() {
    m_session.setMemvar("daterange",
                        Value(std::string(m_range ? core::reportRangeCaption(*m_range) : "")));
    m_session.setMemvar("startdate", Value(m_start));
    m_session.setMemvar("enddate", Value(m_end));
}

void DocumentBatches::chooseRange(core::ReportRange range) {
    guarded([this, range] {
        m_range = range;
        // The present dates are passed in along with today, so that reportRange has them for a
        // range that isn't reckoned from today.
        const core::DateRange dates =
            core::reportRange(range, m_session.clock().today(), {m_start, m_end}, Date());
        m_start = dates.begin;
        m_end = dates.end;
        keepRange();
        rebuild();
    });
}

void DocumentBatches::setStartdate(Date date) {
    guarded([this, date] {
        m_start = date;
        // A date entered by hand no longer fits a named range such as month to date, so the
        // caption must change with it.
        m_range = core::ReportRange::Custom;
        keepRange();
        rebuild();
    });
}

void DocumentBatches::setEnddate(Date date) {
    guarded([this, date] {
        m_end = date;
        m_range = core::ReportRange::Custom;
        keepRange();
        rebuild();
    });
}

void DocumentBatches::pickStartdate() {
    guarded([this] {
        core::dateselt(m_session, m_start);
        // The range turns custom and the list is rebuilt whether or not the picker changed the
        // date.
        m_range = core::ReportRange::Custom;
        keepRange();
        rebuild();
    });
}

void DocumentBatches::pickEnddate() {
    guarded([this] {
        core::dateselt(m_session, m_end);
        m_range = core::ReportRange::Custom;
        keepRange();
        rebuild();
    });
}

// `row` is an index into `m_rows`; one outside it is ignored.
void DocumentBatches::openRow(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        {
            // The inner scope closes the selection and drops its locks before the list is read
            // again. The details screen holds its own copy of the row, as rebuild clears `m_rows`.
            const SelectionClosing closing{m_session, m_member};
            DocumentBatchesDetails details(m_session, m_member, m_rows[static_cast<size_t>(row)]);
            m_session.screens().show(details);
        }
        rebuild();
    });
}

void DocumentBatches::newPrintBatch() {
    guarded([this] {
        {
            const SelectionClosing closing{m_session, m_member};
            // The gift choice counts only for members that have the gift box; elsewhere it is
            // passed as false whatever `m_gift` holds.
            const NewBatchOptions options{.giftOrdersOnly = m_member.giftBox && m_gift};
            const int64_t rows =
                m_member.steps.selectNew ? m_member.steps.selectNew(m_session, options) : -1;
            // A negative result, or a member without this step, opens no screen. Zero rows still
            // open an empty selection, where the member's empty-print rule decides what can be
            // done.
            if (rows >= 0) {
                // Batch 0 stands for "no number yet": the number is drawn in printBatch, so
                // leaving the selection without printing uses none up.
                DocumentPrintSelection selection(m_session, m_member, BatchMode::New, 0);
                m_session.screens().show(selection);
            }
        }
        rebuild();
    });
}

void DocumentBatches::exit() {
    close();
}

void DocumentBatches::rebuild() {
    (void)buildBatchList(m_session, m_member, m_start, m_end);
    // Copies the work table into `m_rows` in list order, so that a line on the screen and
    // openRow's index mean the same batch.
    m_rows.clear();
    if (Table* list = m_session.area(m_member.listTable)) {
        for (list->goTop(); !list->eof(); list->skip()) {
            m_rows.push_back(batchRow(m_member, list->record()));
        }
        list->goTop();
    }
}

// --- the details -------------------------------------------------------------------------------

DocumentBatchesDetails::DocumentBatchesDetails(core::Session& session, const BatchMember& member,
                                               BatchRow batch)
    : m_session(session), m_member(member), m_batch(std::move(batch)) {}

// Builds the work table of this batch's details, with customer fields filled in where the detail
// lacks them, sorted by `order`. An earlier copy is closed first; closing the new one is up to the
// caller.
Table& DocumentBatchesDetails::detailRows(const std::vector<std::string_view>& order) {
    m_session.closeArea(m_member.detailsTable);
    Table& details = core::storedTable(m_session, m_member.detailTable);
    Table& cust = core::storedTable(m_session, "cust");
    std::shared_ptr<const platform::TableSchema> layout =
        m_session.store().registry().layout(m_member.detailsTable);
    std::vector<Value> params;
    const std::string list = selectList(layout->fields(), details, "d", cust, params);
    // Added after selectList has put in its own values, because the WHERE placeholder comes last
    // in the statement.
    params.emplace_back(m_batch.batch);
    return core::selectIntoWorkTable(
        m_session, std::move(layout),
        "SELECT " + list + " FROM " + core::sqlSource(details) + " d" +
            customerJoin(cust, core::columnOf(details, "d", "custnum")) + " WHERE " +
            core::columnOf(details, "d", m_member.batchField) + " = ? ORDER BY " +
            orderList(details, "d", order),
        params, "");
}

void DocumentBatchesDetails::printDetails() {
    guarded([this] {
        // The rows are gathered before the question is asked and closed after it, whatever the
        // answer. Without a report service a "yes" prints nothing.
        Table& rows = detailRows(m_member.detailsOrder);
        if (m_session.ui().yesno(std::string(m_member.printDetailsQuestion))) {
            if (platform::ReportService* reports = m_session.context().reports()) {
                rows.goTop();
                platform::ReportRequest request;
                request.layout = std::string(m_member.detailsLayout);
                request.rows = &rows;
                request.output = platform::ReportRequest::Output::PrintDialog;
                request.values[std::string(m_member.batchField)] = Value(m_batch.batch);
                request.values["print_dttm"] = Value(m_batch.print_dttm);
                (void)reports->run(request);
            }
        }
        m_session.closeArea(m_member.detailsTable);
    });
}

void DocumentBatchesDetails::viewDetails() {
    guarded([this] {
        std::string alias;
        // One kind of member shows the stored rows that carry the batch number themselves; the
        // others show the details' work table. Either way `alias` names the work area that the
        // browse reads.
        if (m_member.viewDetails == ViewDetails::StampedRows) {
            Table& stamped = core::storedTable(m_session, m_member.stampedTable);
            Table& cust = core::storedTable(m_session, "cust");
            alias = "temp_batch_" + std::string(m_member.stampedTable);
            platform::TableDef def{.name = alias, .database = platform::DatabaseKind::Work};
            // The safe forms of card data beside their fields stay out of the copy.
            for (const platform::FieldDef& field : stamped.schema().fields()) {
                if (!core::isSafeFormColumn(field.name)) {
                    def.fields.push_back(field);
                }
            }
            // The names are added to the copy's layout here because selectList fills exactly the
            // fields of that layout, in their order.
            def.fields.push_back(core::fieldOf(cust, "firstname"));
            def.fields.push_back(core::fieldOf(cust, "lastname"));
            std::vector<Value> params;
            // Must come before `def` is moved into the schema below, since it reads the
            // definition's fields.
            const std::string list = selectList(def.fields, stamped, "o", cust, params);
            params.emplace_back(m_batch.batch);
            m_session.closeArea(alias);
            (void)core::selectIntoWorkTable(
                m_session, std::make_shared<const platform::TableSchema>(std::move(def)),
                "SELECT " + list + " FROM " + core::sqlSource(stamped) + " o" +
                    customerJoin(cust, core::columnOf(stamped, "o", "custnum")) + " WHERE " +
                    core::columnOf(stamped, "o", m_member.batchField) + " = ? ORDER BY " +
                    orderList(stamped, "o", m_member.viewOrder),
                params, "");
        } else {
            alias = std::string(m_member.detailsTable);
            (void)detailRows(m_member.viewOrder);
        }
        DocumentBatchBrowse browse(m_session, m_member, alias);
        m_session.screens().show(browse);
        // show returns once the browse is done, so the copy can go; closing it earlier would take
        // the rows from under the grid.
        m_session.closeArea(alias);
    });
}

void DocumentBatchesDetails::finishReprint() {
    guarded([this] {
        {
            // Lives until the selection screen has ended, then frees the tables and locks before
            // this screen closes. Control then returns to openRow, which rebuilds the list with
            // the new totals.
            const SelectionClosing closing{m_session, m_member};
            if (m_member.steps.selectReprint) {
                (void)m_member.steps.selectReprint(m_session, m_batch.batch);
            }
            // Old mode with the batch's own number makes printBatch use the existing header and
            // update its details instead of adding new ones.
            DocumentPrintSelection selection(m_session, m_member, BatchMode::Old, m_batch.batch);
            m_session.screens().show(selection);
        }
        close();
    });
}

// --- the print selection -----------------------------------------------------------------------

DocumentPrintSelection::DocumentPrintSelection(core::Session& session, const BatchMember& member,
                                               BatchMode mode, int64_t batch)
    : m_session(session), m_member(member), m_mode(mode), m_batch(batch) {
    load();
}

// Reads the lines and counts again from the work area. `m_lines` and `m_recnos` grow together, so
// a line's index finds its record. Without a selection area all is left empty and zero.
void DocumentPrintSelection::load() {
    m_lines.clear();
    m_recnos.clear();
    m_selected = 0;
    m_total = 0;
    Table* selection = m_session.area(kBatchSelection);
    if (selection == nullptr) {
        return;
    }
    (void)selection->setOrder(m_member.selectionOrder);
    const platform::FieldDef* listbox = selection->schema().field("listbox");
    for (selection->goTop(); !selection->eof(); selection->skip()) {
        const Record& row = selection->record();
        const bool yes = isYes(row);
        // Counted before the filter: with 5 rows, 2 of them chosen, and only chosen rows shown,
        // the totals are still 5 and 2 while two lines appear.
        ++m_total;
        m_selected += yes ? 1 : 0;
        if (m_selectedOnly && !yes) {
            continue;
        }
        if (m_member.steps.lineText) {
            m_lines.push_back(m_member.steps.lineText(row));
        } else {
            // The stored line has lost its trailing blanks.
            const size_t width = listbox != nullptr ? static_cast<size_t>(listbox->width) : 0;
            // Padding keeps the marks in one column. With a width of 10, "AB" takes 10 places,
            // four blanks follow, and "YES" or "NO " fills the last three.
            m_lines.push_back(platform::padRight(platform::textOf(row.get("listbox")), width) +
                              "    " + platform::padRight(platform::textOf(row.get("selected")), 3));
        }
        m_recnos.push_back(selection->recno());
    }
    selection->goTop();
}

void DocumentPrintSelection::toggle(int line) {
    guarded([this, line] {
        Table* selection = m_session.area(kBatchSelection);
        // `line` counts displayed lines, which may be fewer than the table's rows, so the row is
        // reached through its record number.
        if (selection == nullptr || line < 0 || line >= static_cast<int>(m_recnos.size()) ||
            !selection->go(m_recnos[static_cast<size_t>(line)])) {
            return;
        }
        selection->replace("selected",
                           Value(std::string(isYes(selection->record()) ? kNo : kYes)));
        // The counts must follow the change, and while only chosen rows are shown a line switched
        // to no drops out, moving the later indexes up.
        load();
    });
}

void DocumentPrintSelection::showLine(int line) {
    guarded([this, line] {
        Table* selection = m_session.area(kBatchSelection);
        if (!m_member.steps.showLine || selection == nullptr || line < 0 ||
            line >= static_cast<int>(m_recnos.size()) ||
            !selection->go(m_recnos[static_cast<size_t>(line)])) {
            return;
        }
        // Copied so that the step keeps its row even if it moves the selection area; the reload
        // afterwards picks up what the step changed.
        const Record row = selection->record();
        m_member.steps.showLine(m_session, row);
        load();
    });
}

void DocumentPrintSelection::setAll(bool yes) {
    guarded([this, yes] {
        Table* selection = m_session.area(kBatchSelection);
        if (selection == nullptr) {
            return;
        }
        // Record numbers are gathered first and the rows changed together, so the walk isn't
        // disturbed by its own changes. Rows hidden by the chosen-only view are changed as well.
        std::vector<int64_t> recnos;
        for (selection->goTop(); !selection->eof(); selection->skip()) {
            recnos.push_back(selection->recno());
        }
        selection->replaceRows(recnos, {{"selected", Value(std::string(yes ? kYes : kNo))}});
        load();
    });
}

void DocumentPrintSelection::allYes() {
    setAll(true);
}

void DocumentPrintSelection::allNo() {
    setAll(false);
}

void DocumentPrintSelection::setSelectedOnly(bool on) {
    guarded([this, on] {
        m_selectedOnly = on;
        load();
    });
}

// Only members whose rule is Disabled need a chosen row here. The others leave the buttons
// enabled, and printDocuments applies the Refuse rule itself.
bool DocumentPrintSelection::printEnabled() const {
    return m_member.emptyPrint != EmptyPrint::Disabled || m_selected > 0;
}

void DocumentPrintSelection::printReport() {
    guarded([this] {
        Table* selection = m_session.area(kBatchSelection);
        if (selection == nullptr || !printEnabled() ||
            !m_session.ui().yesno(std::string(m_member.printReportQuestion))) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(m_member.selectionLayout);
        request.output = platform::ReportRequest::Output::PrintDialog;
        (void)core::reportOverRows(
            m_session, request, *selection, [](const Record& row) { return isYes(row); },
            m_member.selectionOrder);
        // The report worked on the selection area itself, so the lines are read again and the area
        // goes back to its first row.
        load();
    });
}

void DocumentPrintSelection::printDocuments() {
    guarded([this] {
        if (!printEnabled()) {
            return;
        }
        // A refusal returns without closing, so the user can still choose rows.
        if (m_selected == 0 && m_member.emptyPrint == EmptyPrint::Refuse) {
            m_session.ui().message(std::string(m_member.nothingSelected));
            return;
        }
        if (m_session.ui().yesno(std::string(m_member.printQuestion))) {
            m_run = printBatch(m_session, m_member, m_mode, m_batch);
        }
        // Reached on either answer: "no" also closes the selection, with `m_run` left untouched
        // and, for a new batch, no header made.
        close();
    });
}

DocumentBatchBrowse::DocumentBatchBrowse(core::Session& session, const BatchMember& member,
                                         std::string alias)
    : TableGrid(session, std::string(member.browseForm), std::move(alias)),
      m_title(member.browseTitle) {
    core::TableGridRules rules;
    // The grid shows a work copy that is closed after viewing, so edits made in it would not reach
    // the stored rows.
    rules.readOnly = true;
    setRules(std::move(rules));
}

void showDocumentBatches(core::Session& session, const BatchMember& member) {
    {
        // The inner scope destroys the screen before its list table is closed below.
        DocumentBatches screen(session, member);
        session.screens().show(screen);
    }
    session.closeArea(member.listTable);
}

}  // namespace quorvane::receivables

/*
 * Prints purchase orders in batches and keeps a record of each batch. A selection work table is
 * filled from `porders`, either with unprinted orders under vendor locks or with the orders
 * stamped with an old batch, and the operator marks its rows Yes or No. `printPoBatch` then copies
 * the Yes rows into memory and prints each as its own job. The outcome goes into the batch's
 * detail row, and the header's counts are taken again from the details after each write. The
 * screens share state through named work areas, so the area a screen reads has to be filled before
 * the screen is made.
 */
#include "purchasing/po_print_batches.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "printing/print_batches.h"
#include "purchasing/po_report.h"
#include "purchasing/po_sending.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/tables.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The list opens on today and the ten days before it; both ends count, so it covers eleven
// calendar days.
constexpr int64_t kListDays = 10;
// The sum of the pieces `poSelectionListbox` joins: 10 + 3 + 30 + 3 + 7 + 3 + 14 + 5 + 3 + 3 = 81.
// Change a piece there and this width has to follow.
constexpr size_t kListboxWidth = 81;
constexpr size_t kCompanyWidth = 30;
constexpr size_t kPhoneWidth = 14;
constexpr std::string_view kYes = "Yes";
// The trailing blank makes it as wide as "Yes", so the columns line up. Comparisons go through
// `isYes`, which trims and ignores case.
constexpr std::string_view kNo = "No ";

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

bool isYes(const Record& row) {
    return platform::upper(trimmed(row, "selected")) == "YES";
}

/// The first `vendor` row of each vendor number, joined as `v` to a table aliased `alias`.
std::string vendorJoin(Table& vendor, const std::string& onColumn) {
    const auto v = [&vendor](std::string_view shortName, std::string_view f) {
        return core::columnOf(vendor, shortName, f);
    };
    // The left join keeps an order whose vendor is missing. The NOT EXISTS part keeps a repeated
    // vendor number from doubling the order: if records 3 and 8 both carry vendor 120, record 8 is
    // rejected because 3 is lower, and the order joins to record 3 alone.
    return " LEFT JOIN " + core::sqlSource(vendor) + " v ON " + v("v", "vendornum") + " = " +
           onColumn + " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(vendor) + " v2 WHERE " +
           v("v2", "vendornum") + " = " + v("v", "vendornum") + " AND v2._recno < v._recno)";
}

/// The layout of the selection: the vendor's company and phone, every field of the purchase
/// order, the printed and selected words and the display line.
std::shared_ptr<const platform::TableSchema> selectionLayout(Table& porders, Table& vendor) {
    platform::TableDef def{.name = std::string(kPoSelection),
                           .database = platform::DatabaseKind::Work};
    def.fields.push_back(core::fieldOf(vendor, "company"));
    def.fields.push_back(core::fieldOf(vendor, "phone"));
    for (const platform::FieldDef& field : porders.schema().fields()) {
        def.fields.push_back(field);
    }
    def.fields.push_back({"successful", 'C', 3, 0});
    def.fields.push_back({"selected", 'C', 3, 0});
    def.fields.push_back({"listbox", 'C', static_cast<int>(kListboxWidth), 0});
    // Both tags name fields of this layout; `po_number` is the order the screens and the batch run
    // walk the selection in.
    def.tags = {{"selected", "selected"}, {"po_number", "po_number"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// The purchase orders a condition on `porders` (as `o`) picks, as selection rows in
/// order-number order, each "Yes" with its printed word and display line.
std::vector<Record> selectionRows(core::Session& session, const platform::TableSchema& layout,
                                  const std::string& where, const std::vector<Value>& params) {
    Table& porders = core::storedTable(session, "porders");
    Table& vendor = core::storedTable(session, "vendor");
    const auto o = [&porders](std::string_view f) { return core::columnOf(porders, "o", f); };
    // An order without a vendor row gets NULL for both columns from the left join; COALESCE turns
    // that into empty text.
    std::string sql = "SELECT COALESCE(" + core::columnOf(vendor, "v", "company") +
                      ", ''), COALESCE(" + core::columnOf(vendor, "v", "phone") + ", '')";
    // Remembers the fields in the order they enter the select list. Company and phone take columns
    // 0 and 1, so `read[i]` is found in column i + 2.
    std::vector<platform::FieldDef> read;
    for (const platform::FieldDef& field : porders.schema().fields()) {
        sql += ", " + o(field.name);
        read.push_back(field);
    }
    // `_recno` breaks ties, so orders sharing a number come out in the same sequence each time.
    sql += " FROM " + core::sqlSource(porders) + " o" + vendorJoin(vendor, o("vendornum")) +
           " WHERE " + where + " ORDER BY " + o("po_number") + ", o._recno";
    std::unique_ptr<platform::Statement> statement = porders.database().connection().prepare(sql);
    statement->bindAll(params);
    std::vector<Record> rows;
    while (statement->step()) {
        Record row(layout);
        row.set("company", statement->column(0, platform::ValueKind::Text));
        row.set("phone", statement->column(1, platform::ValueKind::Text));
        for (size_t i = 0; i < read.size(); ++i) {
            row.set(read[i].name,
                    statement->column(static_cast<int>(i) + 2, read[i].kind(), read[i].decimals));
        }
        // "Yes" here means that the order carries a print date. An empty date, which is also what
        // `selectNewPoBatch` searches for, gives "No ".
        const Value printed = row.get("printed");
        row.set("successful",
                Value(std::string(printed.isDate() && !printed.date().isEmpty() ? kYes : kNo)));
        row.set("selected", Value(std::string(kYes)));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Puts the rows into a fresh `srchtemp`, ordered by order number, on its first row.
Table& storeSelection(core::Session& session, std::shared_ptr<const platform::TableSchema> layout,
                      std::vector<Record>& rows) {
    // The area name is reused for each selection, so an earlier one is closed before the new table
    // is created under it.
    session.closeArea(kPoSelection);
    for (Record& row : rows) {
        // The display line is composed last because it includes the `successful` word that
        // `selectionRows` has set by now.
        row.set("listbox", Value(poSelectionListbox(row)));
    }
    Table& table = session.addArea(platform::WorkTable::create(
        session.store().work(), std::move(layout), std::string(kPoSelection)));
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    (void)table.setOrder("po_number");
    // Done after the order is set, so the current row is the lowest order number and not the first
    // row appended.
    table.goTop();
    return table;
}

/// The detail row of a purchase order in a batch; none.
std::optional<int64_t> detailRow(Table& details, int64_t pobatchnum, int64_t po_number) {
    // The statement is cached and shared between calls, so the record number is copied out before
    // the reset. Should a batch hold the same order twice, the lowest record number is taken.
    platform::Statement& statement = details.database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(details) + " WHERE " +
        core::fieldOf(details, "pobatchnum").column() + " = ? AND " +
        core::fieldOf(details, "po_number").column() + " = ? ORDER BY _recno");
    statement.bind(1, Value(pobatchnum));
    statement.bind(2, Value(po_number));
    std::optional<int64_t> recno;
    if (statement.step()) {
        recno = statement.columnInt(0);
    }
    statement.reset();
    return recno;
}

/// Adds a line to the detail row's print log, after a carriage return when it has one.
void addLogLine(Table& details, int64_t recno, const std::string& line) {
    // A detail row that can't be reached gets no log line, and the caller isn't told.
    if (!details.go(recno)) {
        return;
    }
    // Trailing blanks are cut before joining, so the carriage return follows the last entry
    // directly. A log holding "A" becomes "A\rB" when "B" is added, while an empty log becomes
    // just "B".
    const std::string log = platform::rtrim(platform::textOf(details.get("print_log")));
    details.replace("print_log", Value(log.empty() ? line : log + "\r" + line));
}

/// Fills `po_itemtemp` with the order's lines, each described by its catalog item's
/// `descrip` (empty when the item has no catalog row).
void fillBatchLines(core::Session& session, int64_t po_number) {
    platform::WorkTable& lines = fillPoItemTemp(session, po_number);
    Table& skus = core::storedTable(session, "skus");
    // One cached statement serves the whole loop. It is reset after each line, once the text has
    // been copied, so that the next item can be bound.
    platform::Statement& statement = skus.database().connection().cached(
        "SELECT " + core::fieldOf(skus, "descrip").column() + " FROM " + core::sqlSource(skus) +
        " WHERE " + core::fieldOf(skus, "item").column() + " = ? ORDER BY _recno");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        statement.bind(1, Value(platform::rtrim(platform::textOf(lines.get("item")))));
        std::string descrip;
        if (statement.step()) {
            descrip =
                platform::rtrim(platform::textOf(statement.column(0, platform::ValueKind::Text)));
        }
        statement.reset();
        // Written even when no catalog row was found, so whatever description `fillPoItemTemp`
        // left on the line is replaced by empty text.
        lines.replace("descrip", Value(descrip));
    }
    // Leaves the lines on the first row for the document that is laid out from them next.
    lines.goTop();
}

/// One print job for one purchase order's document; true once the job was accepted.
bool printOneDocument(core::Session& session, const PoDocumentRequest& request) {
    // With no report service nothing can be printed; the caller treats this like a refused job and
    // ends the run.
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return false;
    }
    platform::PrintJobOptions options;
    options.title = "PO#" + std::to_string(request.po_number);
    // The condition covers both parts: only a support login that also has debug mode on gets a
    // preview. Any other login prints to the default printer without a dialog.
    options.output = session.isSupportLogin() && session.login.debugmode
                         ? platform::ReportRequest::Output::Preview
                         : platform::ReportRequest::Output::PrintDefault;
    std::unique_ptr<platform::PrintJob> job = reports->startJob(options);
    if (job == nullptr) {
        return false;
    }
    // A `printDocument` step set on the session takes the place of the built-in layout; an empty
    // one falls back to `addBatchPoDocument`.
    const PoDocumentPrinter& printer = poBatchSteps(session).printDocument;
    const bool laidOut =
        printer ? printer(session, *job, request) : addBatchPoDocument(session, *job, request);
    // The job is finished even when the layout failed, so a started job is not left open. Success
    // needs both: the document laid out and the job reported as Done.
    const platform::ReportOutcome outcome = job->finish();
    return laidOut && outcome == platform::ReportOutcome::Done;
}

/// The rows of one batch run, read before anything is printed.
struct SelectedPo {
    // Values copied from the selection. `vendornum` and `total` are as they stood when the
    // selection was built, and a new detail row stores them in that form.
    int64_t po_number = 0;
    int64_t vendornum = 0;
    Decimal total;
};

/// Prints the batch's rows one by one.
class BatchPrinter {
public:
    // The table references are kept for the whole run, so the tables have to stay open as long as
    // the printer is in use.
    BatchPrinter(core::Session& session, PoBatchMode mode, int64_t batch)
        : m_session(session),
          m_mode(mode),
          m_batch(batch),
          m_porders(core::storedTable(session, "porders")),
          m_vendor(core::storedTable(session, "vendor")),
          m_details(core::storedTable(session, kPoBatchDetails)) {}

    /// False when a print job was refused: the run ends there.
    bool print(const SelectedPo& row, PoBatchRun& run) {
        // The order is looked up again by number because it may have been deleted or changed since
        // the selection was built. If it still exists, its current vendor and ship method are used
        // for the document; otherwise the vendor number from the selection stands.
        const std::optional<int64_t> po = core::firstRecnoWhere(m_porders, "po_number", row.po_number);
        int64_t vendornum = row.vendornum;
        int64_t shipvia = 0;
        if (po && m_porders.go(*po)) {
            vendornum = number(m_porders.record(), "vendornum");
            shipvia = number(m_porders.record(), "shipvia");
        }
        const bool vendorFound = core::firstRecnoWhere(m_vendor, "vendornum", vendornum).has_value();
        const std::string who = platform::alltrim(m_session.login.lastid);

        std::optional<int64_t> detail;
        // A missing order or vendor costs only this row: the attempt is logged, counted as failed,
        // and `true` lets the run go on to the next order. If both are missing, the log names the
        // order. In a reprint no detail row is added, so without an existing one only the failure
        // count changes.
        if (!po || !vendorFound) {
            const std::string line = "Printing of P.O. attempted by " + who + " on " +
                                     poBatchLogTime(m_session.clock().now()) +
                                     std::string(!po ? kPoMissingEnd : kVendorMissingEnd);
            write([&] {
                detail = m_mode == PoBatchMode::New ? appendDetail(row) : findDetail(row);
                if (detail) {
                    addLogLine(m_details, *detail, line);
                }
            });
            ++run.failed;
            return true;
        }
        if (m_mode == PoBatchMode::New) {
            // The attempt is kept whatever the printer does.
            write([&] { detail = appendDetail(row); });
        } else {
            detail = findDetail(row);
        }

        // The lines have to be in `po_itemtemp` before the job starts, because
        // `addBatchPoDocument` prints them as they were filled.
        fillBatchLines(m_session, row.po_number);
        PoDocumentRequest request;
        request.po_number = row.po_number;
        request.vendornum = vendornum;
        request.lc_shipvia_description = shipViaDescription(m_session, shipvia);
        // No transaction of this class is open while the document prints. The new detail row is
        // already committed, and the outcome goes into a second transaction below.
        const bool accepted = printOneDocument(m_session, request);
        const std::string when = poBatchLogTime(m_session.clock().now());
        // Covers a missing report service, a job that could not start, a failed layout and a job
        // that did not end as Done. The order itself isn't stamped, so an order that was never
        // printed keeps its empty print date and turns up in the next new selection.
        if (!accepted) {
            write([&] {
                if (detail) {
                    addLogLine(m_details, *detail,
                               "Printing of P.O. attempted by " + who + " on " + when +
                                   std::string(kJobRefusedEnd));
                }
            });
            ++run.failed;
            // Tells the caller that the run broke off here; the chosen orders after this one are
            // neither tried nor logged.
            run.stopped = true;
            return false;
        }
        // The document has already been accepted at this point. If the record-lock wrapper reports
        // that the stamping did not go through, the order counts as failed and the run still goes
        // on.
        const bool stamped = platform::unlessRecordLocked([&] {
            write([&] {
                if (detail && m_details.go(*detail)) {
                    // Read before the flag is set below. The first success is logged as "printed",
                    // and a later one on the same detail row as "reprinted".
                    const bool before = platform::logicalOf(m_details.get("successful"));
                    addLogLine(m_details, *detail,
                               who + (before ? " reprinted " : " printed ") +
                                   "this purchase order on " + when);
                    m_details.replace("successful", Value(true));
                }
                // `po` holds a value here, since the missing-order branch has already returned.
                // The batch number is overwritten, so an order belongs to the last batch that
                // printed it; the reprint selection and the details view both rely on this.
                if (m_porders.go(*po)) {
                    m_porders.replace({{"pobatchnum", Value(m_batch)},
                                       {"status", Value(std::string(kStatusPrinted))},
                                       {"printed", Value(m_session.clock().today())}});
                }
            });
        });
        if (stamped) {
            ++run.printed;
        } else {
            ++run.failed;
        }
        return true;
    }

private:
    /// One transaction: the writes, then the header recounted.
    template <typename Writes>
    void write(Writes&& writes) {
        // Commit is reached only when the writes and the recount have both returned normally, so
        // the detail row and the header's counts change together. The recount passes `closing` as
        // false, which leaves the batch's status alone during the run.
        platform::Transaction transaction(m_details.database().connection());
        writes();
        (void)recountPoBatch(m_session, m_batch, false);
        transaction.commit();
    }

    std::optional<int64_t> appendDetail(const SelectedPo& row) {
        // `successful` and the print log are not filled in here; they are written after the print
        // job has answered. The row thus counts as attempted in `recountPoBatch` straight away.
        Record values(m_details.schema());
        values.set("pobatchnum", Value(m_batch));
        values.set("po_number", Value(row.po_number));
        values.set("vendornum", Value(row.vendornum));
        values.set("odr_total", Value(row.total));
        values.set("entry_dttm", Value(m_session.clock().now()));
        return m_details.append(values);
    }

    std::optional<int64_t> findDetail(const SelectedPo& row) {
        return detailRow(m_details, m_batch, row.po_number);
    }

    core::Session& m_session;
    // Decides whether an order gets a new detail row (New) or has its existing one looked up.
    PoBatchMode m_mode;
    int64_t m_batch;
    Table& m_porders;
    Table& m_vendor;
    Table& m_details;
};

PoBatchRow batchRow(const Record& row) {
    PoBatchRow made;
    made.pobatchnum = number(row, "pobatchnum");
    const Value when = row.get("print_dttm");
    // A header field that holds no date and time becomes an empty `DateTime` instead of being read
    // as one.
    made.print_dttm = when.isDateTime() ? when.dateTime() : DateTime();
    made.num_attmpt = number(row, "num_attmpt");
    made.num_print = number(row, "num_print");
    made.start_po = number(row, "start_po");
    made.end_po = number(row, "end_po");
    made.prt_status = platform::rtrim(platform::textOf(row.get("prt_status")));
    return made;
}

/// `temp_po` afresh over a select of its own layout, in a work area, on its first row.
Table& buildTempPo(core::Session& session, platform::TableDef def, const std::string& select,
                   const std::vector<Value>& params) {
    // `printDetails` and `viewDetails` use the same area name with different layouts, so an
    // earlier table has to go first. Both add each field to the layout and the select list in the
    // same sequence; keep the two in step when adding a column.
    session.closeArea(kTempPo);
    return core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params, "");
}

}  // namespace

PoBatchSteps& poBatchSteps(core::Session& session) {
    // The steps belong to the session, so a `printDocument` put in through this reference is the
    // one `printOneDocument` finds later in the same session.
    return session.part<PoBatchSteps>();
}

// Only a result of `Printed` counts as laid out. Of the request just the order number is used
// here; the vendor and ship method text serve a replacement printer.
bool addBatchPoDocument(core::Session& session, platform::PrintJob& job,
                        const PoDocumentRequest& request) {
    // The lines are in `po_itemtemp` as the batch filled them, with the catalog descriptions.
    return addPurchaseOrderDocument(session, job, request.po_number, PoLines::AsFilled) ==
           PoDocumentResult::Printed;
}

std::string poBatchLogTime(const DateTime& when) {
    const Date day = when.date();
    // Turns the 24-hour clock into a 12-hour one: hour 0 gives 12 with AM, 12 stays 12 with PM,
    // and 13 gives 01 with PM. Without the test for zero, midnight and noon would both show as 00.
    const int hour = when.hour() % 12 == 0 ? 12 : when.hour() % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", day.month(), day.day(),
                  day.year(), hour, when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return text;
}

// Gives exactly seven characters, which the display line's width depends on. 1234.56 rounds to
// 1235, is grouped to "$1,235" and padded to " $1,235". 99,999 just fits as "$99,999", while
// 100,000 would need eight characters and shows as seven asterisks. A minus sign takes one place
// too, so -1,234 fits and -10,000 does not.
std::string wholeDollars(Decimal amount) {
    constexpr size_t kWidth = 7;
    const Decimal whole = amount.round(0);
    std::string digits = whole.toString(0);
    const bool negative = !digits.empty() && digits.front() == '-';
    // The sign is taken off first so that it isn't counted as a digit when the commas are placed;
    // it comes back in front of the dollar sign.
    if (negative) {
        digits.erase(0, 1);
    }
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // "1235" that is at i = 1, with three digits left; the test on i keeps a comma from
        // leading "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    const std::string text = (negative ? "-$" : "$") + grouped;
    return text.size() > kWidth ? std::string(kWidth, '*') : platform::padLeft(text, kWidth);
}

// Each piece is cut or padded to its own width, so the columns stay aligned whatever the length of
// the company name or phone. The row must already have its `successful` word, because that text is
// part of the line.
std::string poSelectionListbox(const Record& row) {
    std::string company = trimmed(row, "company");
    company = platform::padRight(company.substr(0, std::min(company.size(), kCompanyWidth)),
                                 kCompanyWidth);
    std::string phone = platform::textOf(row.get("phone"));
    phone = platform::padRight(phone.substr(0, std::min(phone.size(), kPhoneWidth)), kPhoneWidth);
    return platform::padLeft(std::to_string(number(row, "po_number")), 10) + "   " + company +
           "   " + wholeDollars(platform::decimalOf(row.get("total"))) + "   " + phone + "     " +
           platform::padRight(platform::textOf(row.get("successful")), 3) + "   ";
}

int64_t buildTempPoBatches(core::Session& session, Date start, Date end) {
    session.closeArea(kTempPoBatches);
    Table& info = core::storedTable(session, kPoBatchesInfo);
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kTempPoBatches);
    std::string columns;
    for (const platform::FieldDef& field : layout->fields()) {
        // The columns are named by the work layout but read from the batch header table, so each
        // field of the layout needs a column of the same name there.
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    const std::string when = core::fieldOf(info, "print_dttm").column();
    std::string where;
    std::vector<Value> params;
    // An empty start date adds no lower limit, so the list then goes back to the oldest batch.
    if (!start.isEmpty()) {
        where = when + " >= ?";
        params.emplace_back(DateTime(start, 0, 0, 0));
    }
    // Midnight after an empty end date is the day after the empty date: nothing is that early.
    const DateTime before = end.isEmpty() ? DateTime() : DateTime(end.addDays(1), 0, 0, 0);
    where += std::string(where.empty() ? "" : " AND ") + when + " < ?";
    // The upper limit is the midnight after the end date and is itself left out. With an end of
    // March 14, a batch printed at 23:59:59 that day is listed and one printed at 00:00:00 on
    // March 15 is not.
    params.emplace_back(before);
    Table& table =
        core::selectIntoWorkTable(session, std::move(layout),
                                  "SELECT " + columns + " FROM " + core::sqlSource(info) +
                                      " WHERE " + where + " ORDER BY _recno",
                                  params, "pobatchnum");
    table.goTop();
    return table.count();
}

// Returns false only when the lock was asked for and refused. A vendor with no row, a table
// without a lock backend and a record this session already holds all return true without being
// noted, so `release` gives back just the locks taken here.
bool VendorLocks::lock(int64_t vendornum) {
    Table& vendor = core::storedTable(m_session, "vendor");
    const std::optional<int64_t> recno = core::firstRecnoWhere(vendor, "vendornum", vendornum);
    if (!recno) {
        return true;
    }
    const platform::LockTable table = vendor.lockTable();
    if (table.backend == nullptr || m_session.locks().holdsRecord(table, *recno)) {
        return true;
    }
    // One try with no waiting: a vendor in use elsewhere is passed over at once instead of holding
    // up the whole selection.
    if (!m_session.locks().lockRecord(table, *recno,
                                      platform::LockRetry{1, std::chrono::milliseconds(0)})) {
        return false;
    }
    m_recnos.push_back(*recno);
    return true;
}

void VendorLocks::release() {
    if (m_recnos.empty()) {
        return;
    }
    // If the vendor area is no longer open there is no lock table to ask for, so the unlocking is
    // passed over and only the list is emptied. Clearing it makes a second call do nothing.
    Table* vendor = m_session.area("vendor");
    if (vendor != nullptr) {
        const platform::LockTable table = vendor->lockTable();
        for (const int64_t recno : m_recnos) {
            m_session.locks().unlockRecord(table, recno);
        }
    }
    m_recnos.clear();
}

// Returns -1 when there is no unprinted order, after telling the operator. Otherwise it returns
// the number of rows kept, which can be 0 when each selected order's vendor was refused; callers
// have to tell these two apart. The locks stay with the caller's `locks` object, which therefore
// has to outlive the selection and the printing.
int64_t selectNewPoBatch(core::Session& session, VendorLocks& locks) {
    Table& porders = core::storedTable(session, "porders");
    Table& vendor = core::storedTable(session, "vendor");
    std::shared_ptr<const platform::TableSchema> layout = selectionLayout(porders, vendor);
    std::vector<Record> rows = selectionRows(
        session, *layout, core::columnOf(porders, "o", "printed") + " = ?", {Value(Date())});
    if (rows.empty()) {
        session.closeArea(kPoSelection);
        session.ui().message(std::string(kNoPosToPrint));
        return -1;
    }
    const int64_t size = printing::printBatchSize(session);
    // Rows beyond the batch size start as "No ". With a size of 25 and 40 orders, rows 0 to 24
    // stay Yes and 25 to 39 become No. A negative size is taken as 0, which leaves no row
    // selected.
    for (size_t i = static_cast<size_t>(std::max<int64_t>(size, 0)); i < rows.size(); ++i) {
        rows[i].set("selected", Value(std::string(kNo)));
    }
    std::vector<Record> kept;
    {
        platform::WaitNotice notice(session.ui(), std::string(kLockingVendors));
        // Each vendor is tried once and the answer reused, so the selected orders of one vendor
        // are either all kept or all left out, and a refused lock isn't asked for again.
        std::map<int64_t, bool> locked;
        for (Record& row : rows) {
            if (isYes(row)) {
                const int64_t vendornum = number(row, "vendornum");
                auto known = locked.find(vendornum);
                if (known == locked.end()) {
                    known = locked.emplace(vendornum, locks.lock(vendornum)).first;
                }
                // An order whose vendor is held elsewhere disappears from this selection instead
                // of being shown as No. Nothing was changed on it, so it is still unprinted for a
                // later batch.
                if (!known->second) {
                    continue;
                }
            }
            kept.push_back(std::move(row));
        }
    }
    return storeSelection(session, std::move(layout), kept).count();
}

// Picks the orders whose own batch number is this one, meaning those last printed by it. Each
// starts as Yes; neither the batch size nor the vendor locks apply, and no match leaves an empty
// selection and a result of 0.
int64_t selectPoBatchReprint(core::Session& session, int64_t pobatchnum) {
    Table& porders = core::storedTable(session, "porders");
    Table& vendor = core::storedTable(session, "vendor");
    std::shared_ptr<const platform::TableSchema> layout = selectionLayout(porders, vendor);
    std::vector<Record> rows = selectionRows(
        session, *layout, core::columnOf(porders, "o", "pobatchnum") + " = ?", {Value(pobatchnum)});
    return storeSelection(session, std::move(layout), rows).count();
}

// Counts the detail rows afresh instead of adding to stored figures, so calling it again does no
// harm. It opens no transaction of its own; the callers wrap it in theirs. Without a header row
// nothing is written and the result is false.
bool recountPoBatch(core::Session& session, int64_t pobatchnum, bool closing) {
    Table& details = core::storedTable(session, kPoBatchDetails);
    Table& info = core::storedTable(session, kPoBatchesInfo);
    const std::optional<int64_t> header = core::firstRecnoWhere(info, "pobatchnum", pobatchnum);
    if (!header || !info.go(*header)) {
        return false;
    }
    const auto d = [&details](std::string_view f) { return core::fieldOf(details, f).column(); };
    // SUM, MIN and MAX give NULL for a batch without details, so each falls back to 0. The flag
    // compared in the select list is the first parameter, ahead of the batch number in the WHERE.
    platform::Statement& statement = details.database().connection().cached(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN " + d("successful") +
        " = ? THEN 1 ELSE 0 END), 0), COALESCE(MIN(" + d("po_number") + "), 0), COALESCE(MAX(" +
        d("po_number") + "), 0) FROM " + core::sqlSource(details) + " WHERE " + d("pobatchnum") +
        " = ?");
    statement.bind(1, Value(true));
    statement.bind(2, Value(pobatchnum));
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
    statement.reset();
    std::vector<std::pair<std::string, Value>> fields = {{"num_attmpt", Value(attempted)},
                                                         {"num_print", Value(printed)},
                                                         {"start_po", Value(first)},
                                                         {"end_po", Value(last)}};
    // Five attempts with four printed leave the status as it was; once the fifth succeeds, a
    // closing recount marks the batch completed. A batch with no details compares 0 with 0 and is
    // completed too.
    if (closing && attempted == printed) {
        fields.emplace_back("prt_status", Value(std::string(kCompleted)));
    }
    info.replace(fields);
    return true;
}

// Ignores the number passed in for a new batch and draws the next one. For a reprint the number
// must have a header row; otherwise it becomes -1 and ends, like 0 or a negative one, in the
// message and a run marked -1.
PoBatchRun printPoBatch(core::Session& session, PoBatchMode mode, int64_t pobatchnum) {
    PoBatchRun run;
    Table& info = core::storedTable(session, kPoBatchesInfo);
    if (mode == PoBatchMode::New) {
        pobatchnum = core::GetRecNo(session, kPoBatchesInfo, "pobatchnum");
    } else if (pobatchnum != 0 && !core::firstRecnoWhere(info, "pobatchnum", pobatchnum)) {
        pobatchnum = -1;
    }
    if (pobatchnum <= 0) {
        session.ui().message(std::string(kNoBatchNumber));
        run.pobatchnum = -1;
        return run;
    }
    run.pobatchnum = pobatchnum;
    // The header is committed before the first order prints, because the recount after each order
    // needs a row to write to. It also leaves a trace of the batch if the run is cut short.
    if (mode == PoBatchMode::New) {
        platform::Transaction transaction(info.database().connection());
        Record header(info.schema());
        header.set("pobatchnum", Value(pobatchnum));
        header.set("print_dttm", Value(session.clock().now()));
        header.set("prt_status", Value(std::string(kStartPrinting)));
        (void)info.append(header);
        transaction.commit();
    }

    // The Yes rows are copied out in order-number sequence before any printing, so the run no
    // longer depends on the selection table's position. Without a selection area the list is empty
    // and nothing prints.
    std::vector<SelectedPo> chosen;
    if (Table* selection = session.area(kPoSelection)) {
        platform::KeptPlace kept(*selection);
        (void)selection->setOrder("po_number");
        for (selection->goTop(); !selection->eof(); selection->skip()) {
            const Record& row = selection->record();
            if (isYes(row)) {
                chosen.push_back({number(row, "po_number"), number(row, "vendornum"),
                                  platform::decimalOf(row.get("total"))});
            }
        }
    }
    BatchPrinter printer(session, mode, pobatchnum);
    for (const SelectedPo& row : chosen) {
        // False means the print job was refused, and the remaining orders are left for another
        // run.
        if (!printer.print(row, run)) {
            break;
        }
    }
    // Closes the line table that `fillBatchLines` left open from the last order printed.
    session.closeArea(kPoItemTemp);
    {
        platform::Transaction transaction(info.database().connection());
        (void)recountPoBatch(session, pobatchnum, true);
        transaction.commit();
    }
    return run;
}

// --- the batch list -------------------------------------------------------------------------

PurchaseOrderBatches::PurchaseOrderBatches(core::Session& session) : m_session(session) {
    // The end date comes first because the start is worked out from it.
    m_end = session.clock().today();
    m_start = m_end.addDays(-kListDays);
    rebuild();
}

void PurchaseOrderBatches::chooseRange(core::ReportRange range) {
    guarded([this, range] {
        // Both dates are replaced together by the preset before the list is read again, so it is
        // never built from one old and one new date.
        m_range = range;
        const core::DateRange dates =
            core::reportRange(range, m_session.clock().today(), {m_start, m_end}, Date());
        m_start = dates.begin;
        m_end = dates.end;
        rebuild();
    });
}

void PurchaseOrderBatches::setBegdate(Date date) {
    guarded([this, date] {
        m_start = date;
        // A date keyed by hand may no longer match the preset that was chosen, so the range
        // switches to Custom. The same goes for the end date and both date selectors.
        m_range = core::ReportRange::Custom;
        rebuild();
    });
}

void PurchaseOrderBatches::setEnddate(Date date) {
    guarded([this, date] {
        m_end = date;
        m_range = core::ReportRange::Custom;
        rebuild();
    });
}

void PurchaseOrderBatches::pickBegdate() {
    guarded([this] {
        // The selector works on the member itself, as its result is not used; the list is read
        // again even if the date stayed the same.
        core::dateselt(m_session, m_start);
        m_range = core::ReportRange::Custom;
        rebuild();
    });
}

void PurchaseOrderBatches::pickEnddate() {
    guarded([this] {
        core::dateselt(m_session, m_end);
        m_range = core::ReportRange::Custom;
        rebuild();
    });
}

// Takes an index into the shown rows and ignores one out of range. The work table is then moved to
// the matching batch, because the details screen's constructor reads that table's current row.
void PurchaseOrderBatches::openRow(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        Table* list = m_session.area(kTempPoBatches);
        if (list == nullptr) {
            return;
        }
        const std::optional<int64_t> recno =
            core::firstRecnoWhere(*list, "pobatchnum", m_rows[static_cast<size_t>(row)].pobatchnum);
        if (!recno || !list->go(*recno)) {
            return;
        }
        PurchaseOrderBatchesDetails details(m_session);
        m_session.screens().show(details);
        // The details screen can reprint orders and so change the batch's counts, which the list
        // would otherwise still show as before.
        rebuild();
    });
}

void PurchaseOrderBatches::newPrintBatch() {
    guarded([this] {
        {
            // Declared in an inner block so that it lives exactly as long as the selection screen
            // and the printing started from it. The selection area is closed afterwards whether or
            // not the screen was shown.
            VendorLocks locks(m_session);
            // A result of 0 still opens the screen, with no rows selected for printing; only -1,
            // for which a message has already been shown, skips it.
            if (selectNewPoBatch(m_session, locks) >= 0) {
                PurchaseOrderPrintSelection selection(m_session, PoBatchMode::New, 0);
                m_session.screens().show(selection);
            }
        }
        m_session.closeArea(kPoSelection);
        rebuild();
    });
}

void PurchaseOrderBatches::exit() {
    m_session.closeArea(kTempPoBatches);
    close();
}

// Replaces the work table and copies it into `m_rows`, which the screen shows. Row positions from
// before this call no longer hold afterwards.
void PurchaseOrderBatches::rebuild() {
    (void)buildTempPoBatches(m_session, m_start, m_end);
    m_rows.clear();
    if (Table* list = m_session.area(kTempPoBatches)) {
        for (list->goTop(); !list->eof(); list->skip()) {
            m_rows.push_back(batchRow(list->record()));
        }
        list->goTop();
    }
}

// --- the selection --------------------------------------------------------------------------

PurchaseOrderPrintSelection::PurchaseOrderPrintSelection(core::Session& session, PoBatchMode mode,
                                                         int64_t pobatchnum)
    : m_session(session), m_mode(mode), m_batch(pobatchnum) {
    // Reads the selection area as it stands, so the caller must have filled it before making this
    // screen.
    load();
}

// Rebuilds what is shown from the selection table, and runs after each change to it. The two
// counts cover all rows, even those hidden by the selected-only view: with 40 orders, 25 of them
// Yes, that view shows 25 lines and still reports 25 of 40.
void PurchaseOrderPrintSelection::load() {
    m_lines.clear();
    m_recnos.clear();
    m_selected = 0;
    m_total = 0;
    Table* selection = m_session.area(kPoSelection);
    if (selection == nullptr) {
        return;
    }
    (void)selection->setOrder("po_number");
    for (selection->goTop(); !selection->eof(); selection->skip()) {
        const Record& row = selection->record();
        const bool yes = isYes(row);
        ++m_total;
        m_selected += yes ? 1 : 0;
        if (m_selectedOnly && !yes) {
            continue;
        }
        // The stored line has lost its trailing blanks.
        m_lines.push_back(platform::padRight(platform::textOf(row.get("listbox")), kListboxWidth) +
                          "    " + platform::padRight(platform::textOf(row.get("selected")), 3));
        // Kept in step with `m_lines`, so a position on screen leads to the right table row even
        // when some rows are hidden.
        m_recnos.push_back(selection->recno());
    }
    selection->goTop();
}

void PurchaseOrderPrintSelection::toggle(int row) {
    guarded([this, row] {
        Table* selection = m_session.area(kPoSelection);
        // The last test also moves the table to the clicked row, which the replace below then
        // changes. An index out of range leaves everything as it was.
        if (selection == nullptr || row < 0 || row >= static_cast<int>(m_recnos.size()) ||
            !selection->go(m_recnos[static_cast<size_t>(row)])) {
            return;
        }
        selection->replace("selected", Value(std::string(isYes(selection->record()) ? kNo : kYes)));
        // With the selected-only view on, a row just switched to No drops out of the list here and
        // the rows below it move up.
        load();
    });
}

void PurchaseOrderPrintSelection::setAll(bool yes) {
    guarded([this, yes] {
        Table* selection = m_session.area(kPoSelection);
        if (selection == nullptr) {
            return;
        }
        // The record numbers are gathered first, so the walk is over before any row changes. They
        // come from the table and not from `m_recnos`, so rows hidden by the selected-only view
        // are switched as well.
        std::vector<int64_t> recnos;
        for (selection->goTop(); !selection->eof(); selection->skip()) {
            recnos.push_back(selection->recno());
        }
        selection->replaceRows(recnos, {{"selected", Value(std::string(yes ? kYes : kNo))}});
        load();
    });
}

void PurchaseOrderPrintSelection::allYes() {
    setAll(true);
}

void PurchaseOrderPrintSelection::allNo() {
    setAll(false);
}

void PurchaseOrderPrintSelection::setSelectedOnly(bool on) {
    guarded([this, on] {
        // Changes only what is shown; a hidden row keeps its mark in the table.
        m_selectedOnly = on;
        load();
    });
}

void PurchaseOrderPrintSelection::printReport() {
    guarded([this] {
        Table* selection = m_session.area(kPoSelection);
        if (selection == nullptr || !m_session.ui().yesno(std::string(kPrintReportQuestion))) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kSelectionLayout);
        // Goes through the print dialog, unlike the orders themselves. Only Yes rows are reported,
        // whichever view is on, and no row is changed or stamped.
        request.output = platform::ReportRequest::Output::PrintDialog;
        (void)core::reportOverRows(
            m_session, request, *selection, [](const Record& row) { return isYes(row); },
            "po_number");
        // Puts the table back in order-number sequence on its first row after the report has
        // walked it.
        load();
    });
}

void PurchaseOrderPrintSelection::printPurchaseOrders() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kPrintPosQuestion))) {
            // The batch number given at construction matters only for a reprint; a new batch gets
            // its number inside the call. If the question is declined, `m_run` keeps its initial
            // value, and the screen closes either way.
            m_run = printPoBatch(m_session, m_mode, m_batch);
        }
        close();
    });
}

// --- the details ----------------------------------------------------------------------------

PurchaseOrderBatchesDetails::PurchaseOrderBatchesDetails(core::Session& session)
    : m_session(session) {
    // Copies the row the list stands on, so later moves or rebuilds of the list don't affect this
    // screen. With no list or no current row, `m_batch` keeps its initial values.
    if (Table* list = session.area(kTempPoBatches); list != nullptr && !list->eof()) {
        m_batch = batchRow(list->record());
    }
}

// Reports the batch's detail rows, failed attempts included, with the vendor taken from the number
// stored in each detail. The table is built before the question is asked and closed afterwards
// whatever the answer.
void PurchaseOrderBatchesDetails::printDetails() {
    guarded([this] {
        Table& details = core::storedTable(m_session, kPoBatchDetails);
        Table& vendor = core::storedTable(m_session, "vendor");
        platform::TableDef def{.name = std::string(kTempPo),
                               .database = platform::DatabaseKind::Work};
        std::string select = "SELECT ";
        for (const platform::FieldDef& field : details.schema().fields()) {
            def.fields.push_back(field);
            select += core::columnOf(details, "d", field.name) + ", ";
        }
        def.fields.push_back(core::fieldOf(vendor, "company"));
        def.fields.push_back(core::fieldOf(vendor, "phone"));
        // The trailing comma left by the loop joins up with these columns, which follow the same
        // sequence as the two fields just added to the layout.
        select += "COALESCE(" + core::columnOf(vendor, "v", "company") + ", ''), COALESCE(" +
                  core::columnOf(vendor, "v", "phone") + ", '') FROM " + core::sqlSource(details) +
                  " d" + vendorJoin(vendor, core::columnOf(details, "d", "vendornum")) + " WHERE " +
                  core::columnOf(details, "d", "pobatchnum") + " = ? ORDER BY " +
                  core::columnOf(details, "d", "po_number") + ", d._recno";
        Table& rows = buildTempPo(m_session, std::move(def), select, {Value(m_batch.pobatchnum)});
        if (m_session.ui().yesno(std::string(kPrintDetailsQuestion))) {
            if (platform::ReportService* reports = m_session.context().reports()) {
                rows.goTop();
                platform::ReportRequest request;
                request.layout = std::string(kDetailsLayout);
                request.rows = &rows;
                request.output = platform::ReportRequest::Output::PrintDialog;
                // The header's number and time are not columns of the reported rows in their own
                // right, so they are handed over as named values.
                request.values["pobatchnum"] = Value(m_batch.pobatchnum);
                request.values["print_dttm"] = Value(m_batch.print_dttm);
                (void)reports->run(request);
            }
        }
        m_session.closeArea(kTempPo);
    });
}

// Lists the orders that carry this batch's number now, not its detail rows. An attempt that never
// got stamped is missing here, and so is an order that a later batch has printed again.
void PurchaseOrderBatchesDetails::viewDetails() {
    guarded([this] {
        Table& porders = core::storedTable(m_session, "porders");
        Table& vendor = core::storedTable(m_session, "vendor");
        platform::TableDef def{.name = std::string(kTempPo),
                               .database = platform::DatabaseKind::Work};
        std::string select = "SELECT ";
        for (const platform::FieldDef& field : porders.schema().fields()) {
            def.fields.push_back(field);
            select += core::columnOf(porders, "o", field.name) + ", ";
        }
        def.fields.push_back(core::fieldOf(vendor, "company"));
        select += "COALESCE(" + core::columnOf(vendor, "v", "company") + ", '') FROM " +
                  core::sqlSource(porders) + " o" +
                  vendorJoin(vendor, core::columnOf(porders, "o", "vendornum")) + " WHERE " +
                  core::columnOf(porders, "o", "pobatchnum") + " = ? ORDER BY " +
                  core::columnOf(porders, "o", "po_number") + ", o._recno";
        (void)buildTempPo(m_session, std::move(def), select, {Value(m_batch.pobatchnum)});
        // Made only after the table is built, since the grid works on the area by name; the area
        // is closed once the grid has been left.
        PoBatchDetailsBrowse browse(m_session);
        m_session.screens().show(browse);
        m_session.closeArea(kTempPo);
    });
}

void PurchaseOrderBatchesDetails::finishReprint() {
    guarded([this] {
        (void)selectPoBatchReprint(m_session, m_batch.pobatchnum);
        // Old mode makes the run look for existing detail rows and keep the batch number instead
        // of drawing a new one.
        PurchaseOrderPrintSelection selection(m_session, PoBatchMode::Old, m_batch.pobatchnum);
        m_session.screens().show(selection);
        m_session.closeArea(kPoSelection);
        // `m_batch` still holds the counts from before the reprint, so the screen closes and
        // `openRow` reads the list again.
        close();
    });
}

PoBatchDetailsBrowse::PoBatchDetailsBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kTempPo)) {
    core::TableGridRules rules;
    // The rows are a work copy that is dropped when the view closes, so an edit in the grid would
    // not reach the orders.
    rules.readOnly = true;
    setRules(std::move(rules));
}

void Purchase_Order_Batches(core::Session& session) {
    PurchaseOrderBatches screen(session);
    session.screens().show(screen);
}

void registerPoBatchModules(core::Modules& modules) {
    // Arguments passed with either module name are ignored.
    modules.add("Purchase_Order_Batches", [](core::Session& session, const std::vector<Value>&) {
        Purchase_Order_Batches(session);
    });
    modules.add("purchase_orders_report", [](core::Session& session, const std::vector<Value>&) {
        purchase_orders_report(session);
    });
}

}  // namespace quorvane::purchasing

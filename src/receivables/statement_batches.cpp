/*
 * Finds customers with past-due orders, prints a statement for each and stores what was printed,
 * as one kind of document in the shared batch screens. A selection step, for a new batch or a
 * reprint, fills `temp_invoices` with a row per order and groups it into `srchtemp` with a row per
 * customer. Printing, storing and browsing go back to `temp_invoices` for the customer's orders,
 * so it must stay open while the selection is in use. statementMember() passes these steps to the
 * batch screens as callbacks, and Statement_Batches() opens the stored batch tables around the
 * whole session.
 */
#include "receivables/statement_batches.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "config/settings.h"
#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::Decimal;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSrchtemp = kBatchSelection;
/// The one-customer copy of `temp_invoices` a statement is printed over.
constexpr std::string_view kStatementLinesTable = "statement_lines";

std::string proper(std::string_view text) {
    return order_entry::convertCase(text, "PROPER");
}

// A field that the row's layout lacks reads as an empty text here. number() makes no such test, so
// its field must exist in the row.
std::string trimmed(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

/// " AND NOT EXISTS (...)": the row `alias` is the first of its table with its key.
std::string firstOfKey(const Table& table, std::string_view alias, std::string_view key) {
    // Without this a repeated key would join the same order several times. For alias "c" the inner
    // copy is "c2", and a row passes only if no row with its key has a lower `_recno`: of records
    // 4 and 9 with the same customer number, only 4 joins. The text begins with AND, so it has to
    // follow another condition.
    const std::string other = std::string(alias) + "2";
    return " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(table) + " " + other + " WHERE " +
           core::columnOf(table, other, key) + " = " + core::columnOf(table, alias, key) + " AND " +
           other + "._recno < " + std::string(alias) + "._recno)";
}

// One selected column: the field that names and types the value in the result row, and the SQL it
// is read from. The two may come from different tables, as when the reprint reads `inv_ttl` into
// `odr_total`.
struct SelectColumn {
    FieldDef field;
    std::string sql;
};

constexpr std::array<std::string_view, 12> kCustFields = {
    "custnum", "lastname", "firstname", "company", "addr",  "addr2",
    "city",    "state",    "zipcode",   "country", "phone", "active"};
constexpr std::array<std::string_view, 17> kOrderFields = {
    "ordernum",   "overnight", "shipvia",   "odr_total",  "odr_date",  "processed",
    "odr_type",   "holduntil", "sales_id",  "giftmsg",    "advert",    "dropship",
    "shiptocust", "paynum",    "termsdesc", "fxshipdate", "invoice_no"};

/// The candidate columns read from the customer (`c`), the order (`o`) and the payment (`p`).
std::vector<SelectColumn> candidateColumns(Table& cust, Table& orders, Table& payments) {
    std::vector<SelectColumn> cols;
    for (std::string_view f : kCustFields) {
        cols.push_back({core::fieldOf(cust, f), core::columnOf(cust, "c", f)});
    }
    for (std::string_view f : kOrderFields) {
        cols.push_back({core::fieldOf(orders, f), core::columnOf(orders, "o", f)});
    }
    cols.push_back(
        {core::fieldOf(payments, "invoice_dt"), core::columnOf(payments, "p", "invoice_dt")});
    return cols;
}

/// The layout of `temp_invoices`: the candidate columns and the fields the batches add.
std::shared_ptr<const platform::TableSchema> candidateLayout(
    const std::vector<SelectColumn>& cols) {
    platform::TableDef def{.name = std::string(kTempInvoices),
                           .database = platform::DatabaseKind::Work};
    for (const SelectColumn& c : cols) {
        def.fields.push_back(c.field);
    }
    def.fields.push_back({"ln_fn", 'C', 50, 0});
    def.fields.push_back({"days", 'N', 3, 0});
    def.fields.push_back({"successful", 'L', 1, 0});
    def.fields.push_back({"sort_fld", 'C', 1, 0});
    def.fields.push_back({"selected", 'C', 3, 0});
    def.fields.push_back({"stmt_no", 'N', 10, 0});
    // `main` is the printing order: orders carry "A" and filler rows "Z", so the filler comes
    // last. Writing the invoice number at a fixed width of 10 makes text order agree with number
    // order, 99 before 100.
    def.tags = {{"main", "sort_fld+str(invoice_no,10)"},
                {"invoice_no", "invoice_no"},
                {"custnum", "custnum"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// The layout of the statement `srchtemp`: the candidate's fields, the total and the line.
std::shared_ptr<const platform::TableSchema> selectionLayout(
    const platform::TableSchema& candidates) {
    platform::TableDef def{.name = std::string(kSrchtemp),
                           .database = platform::DatabaseKind::Work};
    // All candidate fields are repeated so that groupByCustomer can copy a customer's first row
    // across by field name.
    def.fields = candidates.fields();
    def.fields.push_back({"stmt_ttl", 'N', 12, 2});
    def.fields.push_back({"listbox", 'C', static_cast<int>(kStatementListboxWidth), 0});
    def.tags = {{"selected", "selected"}, {"custnum", "custnum"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// Reads a select whose list is `cols` followed by `extra` columns, which `finish` stores.
std::vector<Record> readRows(
    Table& any, const platform::TableSchema& layout, const std::vector<SelectColumn>& cols,
    const std::string& rest, const std::vector<Value>& params,
    const std::function<void(platform::Statement&, int, Record&)>& finish) {
    // `any` serves only to reach the database connection; the tables read are those named in
    // `rest`. `rest` has to begin with the extra columns, comma first, because it is joined
    // directly to the column list.
    std::string sql = "SELECT ";
    for (size_t i = 0; i < cols.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + cols[i].sql;
    }
    sql += rest;
    std::unique_ptr<platform::Statement> statement = any.database().connection().prepare(sql);
    statement->bindAll(params);
    std::vector<Record> rows;
    const int n = static_cast<int>(cols.size());
    // The columns of `cols` are read by position and stored by name, and `finish` gets their
    // number as the index of the first extra column. The reprint has 12 customer columns and 2
    // more, so its extras are at 14 and 15.
    while (statement->step()) {
        Record row(layout);
        for (int i = 0; i < n; ++i) {
            const FieldDef& f = cols[static_cast<size_t>(i)].field;
            row.set(f.name, statement->column(i, f.kind(), f.decimals));
        }
        // Built from the values just stored in the row, so `cols` must include `lastname` and
        // `firstname`.
        row.set("ln_fn", Value(statementLnFn(platform::textOf(row.get("lastname")),
                                             platform::textOf(row.get("firstname")))));
        // "A" marks a real order. The grouping, the stored contents and the invoice list all test
        // for it to leave out filler rows.
        row.set("sort_fld", Value("A"));
        finish(*statement, n, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Replaces the work table of that name: the old area is closed before a new table is made under
// the same name. An empty `rows` still gives an open table with no records, and the table is
// handed back at its first row in the given order.
Table& storeTable(core::Session& session, std::string_view name,
                  std::shared_ptr<const platform::TableSchema> layout, std::vector<Record>& rows,
                  std::string_view order) {
    session.closeArea(name);
    Table& table = session.addArea(
        platform::WorkTable::create(session.store().work(), std::move(layout), std::string(name)));
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    (void)table.setOrder(order);
    table.goTop();
    return table;
}

/// One `srchtemp` row per customer of `temp_invoices`, in ascending customer number: the
/// fields of the customer's first row, the total of their orders, and `selected` as given.
std::vector<Record> groupByCustomer(Table& candidates, const platform::TableSchema& layout) {
    // The map is keyed by customer number, which gives the ascending order of the result whatever
    // the order of reading.
    std::map<int64_t, Record> rows;
    platform::KeptPlace kept(candidates);
    (void)candidates.setOrder("custnum");
    for (candidates.goTop(); !candidates.eof(); candidates.skip()) {
        const Record& line = candidates.record();
        // Filler rows carry no order, so they must neither start a customer nor add to a total.
        if (trimmed(line, "sort_fld") != "A") {
            continue;
        }
        const int64_t custnum = number(line, "custnum");
        auto found = rows.find(custnum);
        if (found == rows.end()) {
            Record row(layout);
            // The first order supplies the customer's fields and also `selected`, `successful` and
            // `stmt_no`; later orders add only to the total. Orders of 40.00 and 60.00 for one
            // customer become one row with `stmt_ttl` 100.00.
            platform::copyShared(line, row);
            row.set("stmt_ttl", Value(Decimal()));
            found = rows.emplace(custnum, std::move(row)).first;
        }
        found->second.set("stmt_ttl", Value(platform::decimalOf(found->second.get("stmt_ttl")) +
                                            platform::decimalOf(line.get("odr_total"))));
    }
    std::vector<Record> out;
    for (auto& [custnum, row] : rows) {
        // Composed after the loop because the line shows the total, which is complete only once
        // the customer's last order has been added.
        row.set("listbox", Value(statementListbox(row)));
        out.push_back(std::move(row));
    }
    return out;
}

/// The candidates of a customer (every customer when `custnum` is empty) that are past due
/// today, as `temp_invoices` rows, in customer and invoice order.
std::vector<Record> pastDueCandidates(core::Session& session, const platform::TableSchema& layout,
                                      const std::vector<SelectColumn>& cols,
                                      std::optional<int64_t> custnum) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");
    Table& terms = core::storedTable(session, "terms");
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const Date today = session.clock().today();
    // Decides how an order held until today is treated: with the switch on the test is `<=` and it
    // passes, with it off the test is `<` and it passes from tomorrow.
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    // Starts with the one extra column, the days of the order's terms. The terms are joined with
    // LEFT JOIN, so an order without a matching terms row stays in the result with 0 days, whereas
    // an order without a customer or payment row drops out.
    std::string rest = ", COALESCE(" + core::columnOf(terms, "t", "days") + ", 0) FROM " +
                       core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
                       core::columnOf(cust, "c", "custnum") + " = " + o("custnum") +
                       firstOfKey(cust, "c", "custnum") + " JOIN " + core::sqlSource(payments) +
                       " p ON " + core::columnOf(payments, "p", "paynum") + " = " + o("paynum") +
                       firstOfKey(payments, "p", "paynum") + " LEFT JOIN " +
                       core::sqlSource(terms) + " t ON " + core::columnOf(terms, "t", "termsdesc") +
                       " = " + o("termsdesc") + " AND " + o("termsdesc") + " <> ?" +
                       firstOfKey(terms, "t", "termsdesc") + " WHERE " + o("odr_status") +
                       " <> ? AND " + core::columnOf(cust, "c", "active") + " = ? AND " +
                       o("odr_type") + " <> ? AND " + o("holduntil") +
                       (holdTodayPasses ? " <= ?" : " < ?") + " AND " + o("shphold") + " = ? AND " +
                       o("historical") + " = ? AND " + o("pending") + " = ? AND " + o("completed") +
                       " = ? AND " + o("invoice_no") + " <> ? AND " + o("settled") + " = ?";
    // The values must follow the question marks in the order of the text. The one inside the terms
    // join comes first, before those of the WHERE clause, and the optional customer number goes
    // last. A new condition needs its value at the matching place.
    std::vector<Value> params{Value(""),    Value("D"),   Value(true),  Value("R"),
                              Value(today), Value(false), Value(false), Value(false),
                              Value(false), Value(0),     Value(false)};
    if (custnum) {
        rest += " AND " + o("custnum") + " = ?";
        params.emplace_back(*custnum);
    }
    // The record number settles the order of rows that share a customer and an invoice number.
    rest += " ORDER BY " + o("custnum") + ", " + o("invoice_no") + ", o._recno";
    std::vector<Record> rows = readRows(orders, layout, cols, rest, params,
                                        [](platform::Statement& st, int n, Record& row) {
                                            // `n` is the index of the extra column, the terms
                                            // days. New candidates start out as not yet printed
                                            // and chosen.
                                            row.set("days", Value(st.columnInt(n)));
                                            row.set("successful", Value(false));
                                            row.set("selected", Value(std::string(kYes)));
                                        });
    std::vector<Record> kept;
    for (Record& row : rows) {
        // The query does not look at the due date, so it is tested here row by row. A shipping
        // value that is not a date is passed on as the empty date, which counts as past due.
        const Value shipped = row.get("fxshipdate");
        if (statementPastDue(shipped.isDate() ? shipped.date() : Date(), number(row, "days"),
                             today)) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

}  // namespace

bool openStatementTables(core::Session& session) {
    for (const StatementTable& table : kStatementTables) {
        if (core::Opendbf(session, table.name, session.dataSet.datadir, core::ModeClause::SHARED) !=
            0) {
            // Closes the whole list, so a failure at the third table does not leave the first two
            // open. The caller then has nothing to clean up.
            closeStatementTables(session);
            session.ui().message(std::string(table.missingText));
            return false;
        }
    }
    return true;
}

void closeStatementTables(core::Session& session) {
    for (const StatementTable& table : kStatementTables) {
        session.closeArea(table.name);
    }
}

namespace {

/// Closes the four tables when the batch list is left, however it ends.
struct StatementTablesClosing {
    core::Session& session;
    ~StatementTablesClosing() { closeStatementTables(session); }
};

}  // namespace

// " SMITH " and "JOHN" give "Smith, John". The comma is added whatever the names hold, so two
// blank names still give a comma and a blank.
std::string statementLnFn(std::string_view lastname, std::string_view firstname) {
    return proper(platform::alltrim(lastname)) + ", " + proper(platform::alltrim(firstname));
}

// Builds the address block with carriage returns between the lines and none at the end. Name,
// company and the two address lines are left out when blank; the city line and the country are
// added in any case. A customer with a name and `addr` but no company or `addr2` gets four lines.
std::string statementAddress(const Record& cust) {
    std::vector<std::string> lines;
    const std::string first = proper(trimmed(cust, "firstname"));
    const std::string last = proper(trimmed(cust, "lastname"));
    if (!first.empty() || !last.empty()) {
        lines.push_back(first + " " + last);
    }
    for (std::string_view field : {"company", "addr", "addr2"}) {
        // Leading blanks stay in the printed line; the full trim below only tests whether the
        // field is blank.
        const std::string text = platform::rtrim(platform::textOf(cust.get(field)));
        if (!platform::alltrim(text).empty()) {
            lines.push_back(proper(text));
        }
    }
    lines.push_back(proper(trimmed(cust, "city")) + ", " + platform::textOf(cust.get("state")) +
                    "  " + platform::textOf(cust.get("zipcode")));
    lines.push_back(platform::textOf(cust.get("country")));
    std::string block;
    for (size_t i = 0; i < lines.size(); ++i) {
        block += (i == 0 ? "" : "\r") + lines[i];
    }
    return block;
}

// Columns of 10, 30, 12 and 14 characters with two blanks between them, 72 in all. Name and phone
// are cut before they are padded, so a long one cannot push the next column out of line. The row
// must already hold `ln_fn` and the finished `stmt_ttl`.
std::string statementListbox(const Record& row) {
    const std::string phone = platform::textOf(row.get("phone"));
    return platform::padLeft(std::to_string(number(row, "custnum")), 10) + "  " +
           platform::padRight(platform::cutToWidth(platform::textOf(row.get("ln_fn")), 30), 30) +
           "  " + platform::padLeft(platform::decimalOf(row.get("stmt_ttl")).toString(2), 12) +
           "  " + platform::padRight(platform::cutToWidth(phone, 14), 14);
}

// The due day itself is not past due. An order shipped on March 1 with 30 days falls due on March
// 31 and is past due from April 1. An empty shipping date is past due on any day.
bool statementPastDue(Date shipped, int64_t days, Date today) {
    return shipped.isEmpty() || shipped.addDays(days) < today;
}

int64_t selectNewStatementBatch(core::Session& session) {
    // Both work tables of an earlier run are closed before anything is read, so an early return
    // cannot leave an old selection behind. Each return of -1 means that no new `srchtemp` was
    // made; otherwise the result is its number of customers.
    session.closeArea(kSrchtemp);
    session.closeArea(kTempInvoices);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");
    const std::vector<SelectColumn> cols = candidateColumns(cust, orders, payments);
    std::shared_ptr<const platform::TableSchema> layout = candidateLayout(cols);
    std::vector<Record> rows;
    {
        platform::WaitNotice notice(session.ui(), std::string(kCreatingStatementsText));
        rows = pastDueCandidates(session, *layout, cols, std::nullopt);
    }
    if (rows.empty()) {
        session.ui().message(std::string(kNoStatementsText));
        return -1;
    }
    // Stored before the grouping because groupByCustomer walks the table, not the list of rows.
    Table& candidates = storeTable(session, kTempInvoices, layout, rows, "custnum");
    std::shared_ptr<const platform::TableSchema> selection = selectionLayout(*layout);
    std::vector<Record> grouped = groupByCustomer(candidates, *selection);

    std::vector<Record> kept;
    size_t dropped = 0;
    {
        platform::WaitNotice notice(session.ui(), std::string(kLockingCustomersText));
        const platform::LockTable lockTable = cust.lockTable();
        // A customer is kept only with a lock on the `cust` record. It passes if the table has no
        // lock backend, if this session already holds the lock, or if the lock is won within the
        // allowed tries. The order of the tests matters: a lock already held is not requested
        // again. A customer with no record found counts as not locked.
        for (Record& row : grouped) {
            const std::optional<int64_t> recno = core::firstRecnoWhere(cust, "custnum", number(row, "custnum"));
            const bool locked =
                recno &&
                (lockTable.backend == nullptr || session.locks().holdsRecord(lockTable, *recno) ||
                 session.locks().lockRecord(
                     lockTable, *recno,
                     platform::LockRetry{kStatementLockTries, std::chrono::milliseconds(50)}));
            if (locked) {
                kept.push_back(std::move(row));
            } else {
                ++dropped;
            }
        }
    }
    // With no customer left there is nothing to ask about, so this test comes before the question.
    // If 1 of 5 customers could not be locked, the user is asked; Yes goes on with 4 rows and No
    // gives -1.
    if (kept.empty()) {
        session.ui().message(std::string(kNoCustomerLockedText));
        return -1;
    }
    if (dropped > 0 && !session.ui().yesno(std::string(kSomeNotLockedQuestion))) {
        return -1;
    }
    platform::WaitNotice notice(session.ui(), std::string(kIndexingText));
    // Only `srchtemp` is reduced to the locked customers. The orders of the dropped ones remain in
    // `temp_invoices`.
    return storeTable(session, kSrchtemp, std::move(selection), kept, "custnum").count();
}

int64_t selectStatementReprint(core::Session& session, int64_t stmt_bchno) {
    session.closeArea(kSrchtemp);
    session.closeArea(kTempInvoices);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");
    Table& details = core::storedTable(session, kStatementBatches);
    Table& contents = core::storedTable(session, kStatementContents);
    // The full column list shapes `temp_invoices` just as for a new batch, although the stored
    // contents fill only part of it. It is used again below to read current orders for the
    // unfinished customers.
    const std::vector<SelectColumn> all = candidateColumns(cust, orders, payments);
    std::shared_ptr<const platform::TableSchema> layout = candidateLayout(all);
    const auto d = [&details](std::string_view f) { return core::columnOf(details, "d", f); };
    const auto s = [&contents](std::string_view f) { return core::columnOf(contents, "s", f); };

    // The customer's fields from `cust`; the orders' from the stored contents.
    std::vector<SelectColumn> cols;
    for (std::string_view f : kCustFields) {
        cols.push_back({core::fieldOf(cust, f), core::columnOf(cust, "c", f)});
    }
    // Invoice numbers and amounts come from what was stored at the first print, so a later change
    // to an order does not alter the reprint. They are read into the order's field names so that
    // grouping and printing work alike for both kinds of batch.
    cols.push_back({core::fieldOf(orders, "invoice_no"), s("invoice_no")});
    cols.push_back({core::fieldOf(orders, "odr_total"), s("inv_ttl")});
    const std::string rest =
        ", " + d("successful") + ", " + d("stmt_no") + " FROM " + core::sqlSource(details) +
        " d JOIN " + core::sqlSource(contents) + " s ON " + s("stmt_no") + " = " + d("stmt_no") +
        " AND " + d("stmt_no") + " <> ? JOIN " + core::sqlSource(cust) + " c ON " +
        core::columnOf(cust, "c", "custnum") + " = " + d("custnum") +
        firstOfKey(cust, "c", "custnum") + " WHERE " + d("stmt_bchno") + " = ? ORDER BY " +
        d("custnum") + ", " + s("invoice_no") + ", s._recno";
    // The 0 belongs to the join and comes before the batch number in the text. It keeps out detail
    // rows that have no statement number yet; the query for unfinished rows picks those up.
    std::vector<Record> rows =
        readRows(details, *layout, cols, rest, {Value(0), Value(stmt_bchno)},
                 [](platform::Statement& st, int n, Record& row) {
                     const bool printed = st.column(n, platform::ValueKind::Logical).logical();
                     // A statement that printed comes up unchosen and one that did not comes up
                     // chosen, so the reprint proposes just the failed ones.
                     row.set("successful", Value(printed));
                     row.set("stmt_no", Value(st.columnInt(n + 1)));
                     row.set("selected", Value(std::string(printed ? kNo : kYes)));
                 });

    // Detail rows whose first print never completed have no contents: their customers' orders
    // that are past due now stand in, so that the batch can still complete.
    platform::Statement& unfinished = details.database().connection().cached(
        "SELECT DISTINCT " + core::fieldOf(details, "custnum").column() + " FROM " +
        core::sqlSource(details) + " WHERE " + core::fieldOf(details, "stmt_bchno").column() +
        " = ? AND " + core::fieldOf(details, "stmt_no").column() + " = ? AND " +
        core::fieldOf(details, "successful").column() + " = ? ORDER BY 1");
    // Parameters are counted from 1, while the result columns read below are counted from 0.
    unfinished.bind(1, Value(stmt_bchno));
    unfinished.bind(2, Value(0));
    unfinished.bind(3, Value(false));
    std::vector<int64_t> customers;
    while (unfinished.step()) {
        customers.push_back(unfinished.columnInt(0));
    }
    // The statement is cached on the connection and used again by later calls, so its read is
    // ended here. The customer numbers were copied out first, and the queries in the loop below
    // run only afterwards.
    unfinished.reset();
    // These rows arrive chosen and not yet printed, as in a new batch. A customer with nothing
    // past due today adds no rows and so does not appear in the selection.
    for (const int64_t custnum : customers) {
        for (Record& row : pastDueCandidates(session, *layout, all, custnum)) {
            rows.push_back(std::move(row));
        }
    }
    // Unlike a new batch, a reprint takes no customer locks and shows no message for an empty
    // result: both tables are still made and the count is 0.
    Table& candidates = storeTable(session, kTempInvoices, layout, rows, "");
    std::shared_ptr<const platform::TableSchema> selection = selectionLayout(*layout);
    std::vector<Record> grouped = groupByCustomer(candidates, *selection);
    return storeTable(session, kSrchtemp, std::move(selection), grouped, "custnum").count();
}

// Adds blank rows until the customer has at least kStatementLines rows in `temp_invoices`, and
// returns the number of rows then present. Without the work table it returns 0. A customer who
// already has that many orders gets no filler and loses none.
int64_t addStatementFiller(core::Session& session, int64_t custnum) {
    Table* candidates = session.area(kTempInvoices);
    if (candidates == nullptr) {
        return 0;
    }
    platform::KeptPlace kept(*candidates);
    int64_t have = 0;
    for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
        // Filler rows are counted as well as orders. A second call for the same customer, as when
        // a statement is printed again from the same selection, therefore adds nothing.
        have += number(candidates->record(), "custnum") == custnum ? 1 : 0;
    }
    if (have >= kStatementLines) {
        return have;
    }
    std::vector<Record> filler;
    for (; have < kStatementLines; ++have) {
        Record row(candidates->schema());
        row.set("custnum", Value(custnum));
        // "Z" sorts after the "A" of the orders in the `main` order, which puts the blank lines at
        // the bottom of the statement.
        row.set("sort_fld", Value("Z"));
        filler.push_back(std::move(row));
    }
    candidates->appendAll(filler);
    return have;
}

// Pads the customer's rows, copies them to a work table of their own and adds one report over it
// to the job. False means that `temp_invoices` was not open or that the job did not take the
// report.
bool addStatement(core::Session& session, platform::PrintJob& job, const StatementPrint& print) {
    (void)addStatementFiller(session, print.custnum);
    Table* candidates = session.area(kTempInvoices);
    if (candidates == nullptr) {
        return false;
    }
    std::vector<Record> lines;
    {
        // Reads in `main` order, orders by invoice number and then filler. The block ends the kept
        // place before the copy is made.
        platform::KeptPlace kept(*candidates);
        (void)candidates->setOrder("main");
        for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
            if (number(candidates->record(), "custnum") == print.custnum) {
                lines.push_back(candidates->record());
            }
        }
    }
    // The copy has the same fields but no tags, so its rows stay in the order they are appended,
    // which is the `main` order just read.
    std::shared_ptr<const platform::TableSchema> layout =
        std::make_shared<const platform::TableSchema>(
            platform::TableDef{.name = std::string(kStatementLinesTable),
                               .database = platform::DatabaseKind::Work,
                               .fields = candidates->schema().fields()});
    std::unique_ptr<platform::WorkTable> table = platform::WorkTable::create(
        session.store().work(), layout, std::string(kStatementLinesTable));
    std::vector<Record> copies;
    // A record belongs to the layout it was made with, so the lines are carried over field by
    // field into records of the new table's layout.
    for (const Record& line : lines) {
        Record copy(*layout);
        platform::copyShared(line, copy);
        copies.push_back(std::move(copy));
    }
    if (!copies.empty()) {
        table->appendAll(copies);
    }
    table->goTop();

    Table& cust = core::storedTable(session, "cust");
    platform::ReportRequest request;
    request.layout = std::string(kStatementLayout);
    // The request only borrows the table, which is destroyed when this function returns. The job
    // must therefore be given the request while `table` is still alive, as it is here.
    request.rows = table.get();
    // The record is found by number first and then made current. If either step fails, the
    // statement is still printed, with an empty address block.
    if (const std::optional<int64_t> recno = core::firstRecnoWhere(cust, "custnum", print.custnum);
        recno && cust.go(*recno)) {
        request.values["vc_cust_info"] = Value(statementAddress(cust.record()));
    } else {
        request.values["vc_cust_info"] = Value(std::string());
    }
    request.values["vn_statement_num"] = Value(print.stmt_no);
    request.values["stmt_bchno"] = Value(print.stmt_bchno);
    return job.add(request);
}

// Writes one heading row and one row per order, all under the new statement number. The total is
// taken from the caller, not summed here, so it is the figure that the selection showed.
void storeStatementContents(core::Session& session, int64_t custnum, int64_t stmt_no,
                            Decimal stmt_ttl) {
    Table& statements = core::storedTable(session, kStatements);
    Record head(statements.schema());
    head.set("stmt_no", Value(stmt_no));
    head.set("stmt_ttl", Value(stmt_ttl));
    (void)statements.append(head);
    Table* candidates = session.area(kTempInvoices);
    if (candidates == nullptr) {
        return;
    }
    Table& contents = core::storedTable(session, kStatementContents);
    platform::KeptPlace kept(*candidates);
    (void)candidates->setOrder("main");
    std::vector<Record> rows;
    for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
        const Record& line = candidates->record();
        // Filler rows are left out, so the stored contents hold orders only; a reprint reads those
        // back and pads them afresh.
        if (number(line, "custnum") != custnum || trimmed(line, "sort_fld") != "A") {
            continue;
        }
        Record row(contents.schema());
        row.set("stmt_no", Value(stmt_no));
        row.set("invoice_no", line.get("invoice_no"));
        // Keeps the order's total as it was on the statement. selectStatementReprint reads this
        // value instead of the current order.
        row.set("inv_ttl", line.get("odr_total"));
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        contents.appendAll(rows);
    }
}

std::string invoice_statement_choice(core::Session& session) {
    InvoiceStatementChoice screen;
    session.screens().show(screen);
    // Read after the screen has been shown, since the answer exists only once the user has made
    // it.
    return screen.choice();
}

namespace {

/// The preview state of the support login's run: whether the rest of it is recorded unseen.
struct StatementPreviews {
    bool skipRest = false;
};

}  // namespace

// Prints one row of the selection. A result without a number tells the caller that nothing was
// printed, and each early return gives that. On success it carries the number and, for a first
// print, a function that stores the contents.
DocumentPrint printStatement(core::Session& session, const DocumentRun& run) {
    DocumentPrint printed;
    const int64_t custnum = number(run.row, "custnum");
    const Decimal total = platform::decimalOf(run.row.get("stmt_ttl"));
    const bool debugPreview = session.isSupportLogin() && session.login.debugmode;
    StatementPreviews& previews = session.part<StatementPreviews>();
    // The preview state belongs to the session and outlives a run, so the first document clears
    // it. Otherwise a choice to skip in one run would still hold in the next.
    if (run.position == 0) {
        previews.skipRest = false;
    }
    // Drawn before the layout because the number is printed on the statement. A reprint draws a
    // new one too, and a number is not given back here when printing fails, so the sequence may
    // have gaps.
    const int64_t stmt_no = core::GetRecNo(session, kStatements, "stmt_no");
    if (stmt_no <= 0) {
        return printed;
    }
    // When the rest of the previews is skipped, no job is started, yet the statement goes on to
    // get its number and its stored contents like a printed one.
    if (!(debugPreview && previews.skipRest)) {
        platform::ReportService* reports = session.context().reports();
        if (reports == nullptr) {
            return printed;
        }
        platform::PrintJobOptions options;
        options.output = debugPreview ? platform::ReportRequest::Output::Preview
                                      : platform::ReportRequest::Output::PrintDialog;
        options.title = "Statement " + std::to_string(stmt_no);
        std::unique_ptr<platform::PrintJob> job = reports->startJob(options);
        if (job == nullptr) {
            return printed;
        }
        const bool laidOut = addStatement(
            session, *job, {.custnum = custnum, .stmt_no = stmt_no, .stmt_bchno = run.batch});
        // finish() stands first so that the job is ended even when the layout failed. With the two
        // tests swapped, the short circuit would leave the job unfinished.
        if (job->finish() != platform::ReportOutcome::Done || !laidOut) {
            return printed;
        }
        // Positions count from 0, so the question comes once in a run, after the third preview.
        if (debugPreview && run.position == 2 &&
            session.ui().yesno(std::string(kSkipPreviewQuestion))) {
            previews.skipRest = true;
        }
    }
    printed.number = stmt_no;
    // A reprint stores nothing under its number; a first print stores what it printed.
    const bool first =
        run.mode == BatchMode::New || (run.detail && number(*run.detail, "stmt_no") == 0);
    // Besides new batches this covers a reprinted detail row whose number is still 0, which is one
    // whose first print never completed and so has no contents yet.
    if (first) {
        // Nothing is stored here; the caller runs the function when it records the document.
        // Number, customer and total are captured by value, so they do not depend on `run` still
        // existing then, while the session is held by reference and must outlive the function.
        printed.record = [&session, custnum, stmt_no, total] {
            storeStatementContents(session, custnum, stmt_no, total);
        };
    }
    return printed;
}

StatementInvoicesBrowse::StatementInvoicesBrowse(core::Session& session, int64_t custnum)
    : TableGrid(session, std::string(kFormName), "temp_cust_invoices"),
      m_title(std::string(kInvoicesForCustomerTitle) + std::to_string(custnum)) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

// Shows the orders behind one row of the selection in a read-only grid. They are copied to a work
// table of their own, so the grid does not move or filter `temp_invoices`.
void showStatementInvoices(core::Session& session, const Record& row) {
    Table* candidates = session.area(kTempInvoices);
    if (candidates == nullptr) {
        return;
    }
    const int64_t custnum = number(row, "custnum");
    std::vector<Record> rows;
    {
        platform::KeptPlace kept(*candidates);
        (void)candidates->setOrder("main");
        for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
            const Record& line = candidates->record();
            // Once a statement has been printed the customer may also have filler rows, which must
            // not appear as invoices.
            if (number(line, "custnum") == custnum && trimmed(line, "sort_fld") == "A") {
                rows.push_back(line);
            }
        }
    }
    auto layout = std::make_shared<const platform::TableSchema>(
        platform::TableDef{.name = "temp_cust_invoices",
                           .database = platform::DatabaseKind::Work,
                           .fields = candidates->schema().fields()});
    std::vector<Record> copies;
    for (const Record& line : rows) {
        Record copy(*layout);
        platform::copyShared(line, copy);
        copies.push_back(std::move(copy));
    }
    (void)storeTable(session, "temp_cust_invoices", layout, copies, "");
    {
        // The inner block destroys the grid before its table is closed below.
        StatementInvoicesBrowse browse(session, custnum);
        session.screens().show(browse);
    }
    session.closeArea("temp_cust_invoices");
}

const BatchMember& statementMember() {
    // Built by the lambda on the first call and shared from then on, so callers may keep the
    // reference for the life of the program.
    static const BatchMember member = [] {
        BatchMember m;
        m.headerTable = kStatementBatchesInfo;
        m.detailTable = kStatementBatches;
        m.batchField = "stmt_bchno";
        m.firstField = "start_stmt";
        m.lastField = "end_stmt";
        m.keyField = "stmt_no";
        m.amountField = "stmt_ttl";
        m.newDetailFields = {"custnum", "stmt_ttl"};
        m.matchFields = {"custnum"};
        m.listTable = kTempStmtBatches;
        m.selectionOrder = "custnum";
        m.closedWithSelection = {kTempInvoices};
        m.detailsTable = kTempStatements;
        m.detailsOrder = {"stmt_no"};
        m.viewDetails = ViewDetails::DetailRows;
        m.viewOrder = {"stmt_no"};
        m.browseTitle = "List of Statements in the Batch";
        m.logWord = "statement";
        m.listTitle = "Statement Batches";
        m.countsWord = "Statements";
        m.numbersWord = "Statement Nos.";
        m.newBatchTip = "Create batch of statements (outstanding invoices)";
        m.giftBox = false;
        m.attemptedLabel = "Number of Statements Attempted:";
        m.printedLabel = "Number of Statements Printed:";
        m.numbersLabel = "Statement Numbers:";
        m.printDetailsQuestion = "Print a list of all the statements in this batch?";
        m.selectionTitle = "Batch Statement Printing";
        m.headings = {"Cust #", "Customer", "Statement Total", "Phone", "Select?"};
        m.showSelectedOnly = "Show selected statements only?";
        m.selectedCounter = "Number Selected:";
        m.totalCounter = "Total Number of Statements Available to Print:";
        m.printReportQuestion = "Print report of the selected statements?";
        m.printButton = "Print Statements";
        m.printQuestion = "Print statements for selected customers?";
        m.noBatchNumber = "Unable to get an Statement Batch number.  Process will be aborted.";
        m.emptyPrint = EmptyPrint::Refuse;
        m.nothingSelected = kNoStatementsSelectedText;
        m.detailsLayout = kStatementDetailsLayout;
        m.selectionLayout = kStatementSelectionLayout;
        m.listForm = kStatementBatchesForm;
        m.detailsForm = kStatementBatchesDetailsForm;
        m.selectionForm = kStatementPrintSelectionForm;
        m.browseForm = kStatementBatchesBrowseForm;
        // The options of a new batch are not used: statements are selected by the same rules each
        // time. The wrapper only fits the function to the signature of the step.
        m.steps.selectNew = [](core::Session& session, const NewBatchOptions&) {
            return selectNewStatementBatch(session);
        };
        m.steps.selectReprint = [](core::Session& session, int64_t batch) {
            return selectStatementReprint(session, batch);
        };
        // These two functions already have the signature of their steps and are assigned directly.
        m.steps.printDocument = printStatement;
        m.steps.showLine = showStatementInvoices;
        return m;
    }();
    return member;
}

void Statement_Batches(core::Session& session) {
    if (!openStatementTables(session)) {
        return;
    }
    // Created only after a successful opening, because a failed one has already closed the tables.
    // From here on they are closed on a normal return and on an exception alike.
    const StatementTablesClosing closing{session};
    showDocumentBatches(session, statementMember());
}

// Acts on the statement answer alone; with any other answer it returns and the caller carries on.
// The registered module below also starts the invoice batches.
void statementsFromInvoiceBatches(core::Session& session) {
    if (invoice_statement_choice(session) == "STATEMENT") {
        Statement_Batches(session);
    }
}

void registerStatementModules(core::Modules& modules) {
    modules.add("Statement_Batches", [](core::Session& session, const std::vector<Value>&) {
        Statement_Batches(session);
    });
    modules.add("invoice_statement_choice", [](core::Session& session, const std::vector<Value>&) {
        const std::string choice = invoice_statement_choice(session);
        // Invoice batches are started by module name, so that module must be registered by the
        // time this runs. An answer that is neither of the two starts nothing.
        if (choice == "INVOICE") {
            (void)session.modules.run(session, "Invoice_Batches", {});
        } else if (choice == "STATEMENT") {
            Statement_Batches(session);
        }
    });
}

}  // namespace quorvane::receivables

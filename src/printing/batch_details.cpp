/*
 * Builds the lists behind the batch details screen and carries out its actions: viewing, printing
 * and reprinting a batch, printing its gift cards, and clearing it. The actions work on the batch
 * number copied from the current pstemp row when the screen object is made. The build functions
 * fill work tables in named session areas, closing the area of that name first, and the actions
 * show or print them and then close or empty them. Clearing writes to the stored orders, under the
 * print-run lock and in one transaction.
 */
#include "printing/batch_details.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/order_reprint.h"
#include "printing/print_batch_run.h"
#include "printing/print_batches.h"
#include "printing/print_marks.h"
#include "printing/print_order.h"

namespace quorvane::printing {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kTempOrd = "TempOrd";
constexpr std::string_view kGiftCards = "t_gftcrd";

/// The customer fields and the order of one of the batch's lists.
struct BatchQuery {
    // Needs at least one name, because the order columns are appended to the select list with a
    // leading comma.
    std::vector<std::string_view> custFields;
    // An order field, not a customer field: it is looked up in `orders` for the ORDER BY.
    std::string_view order;
};

/// A work table of the customer fields asked for and every field of `orders`, for the
/// orders of the batch whose customer exists, in the order asked for (its natural order).
platform::Table& batchOrders(core::Session& session, std::string_view alias, int64_t batchno,
                             const BatchQuery& query) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    platform::TableDef def{.name = std::string(alias), .database = platform::DatabaseKind::Work};
    std::string select;
    // The field definitions and the select list grow in the same loops, so the n-th selected
    // column belongs to the n-th field of the work table. Adding to one without the other would
    // break that match.
    for (std::string_view name : query.custFields) {
        def.fields.push_back(core::fieldOf(cust, name));
        select += (select.empty() ? "" : ", ") + core::columnOf(cust, "c", name);
    }
    for (const platform::FieldDef& field : orders.schema().fields()) {
        def.fields.push_back(field);
        select += ", " + core::columnOf(orders, "o", field.name);
    }
    // The area name is reused on each call, so a list left from an earlier batch is closed before
    // the new one is made. References to that older table must not be used after this.
    session.closeArea(alias);
    // The inner join drops orders whose customer is missing. The order number comes last in the
    // ORDER BY, so orders with the same batch sequence still come out in a fixed order.
    const std::string sql =
        "SELECT " + select + " FROM " + core::sqlSource(orders) + " o JOIN " +
        core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(orders, "o", "custnum") + " WHERE " +
        core::columnOf(orders, "o", "psbatchnum") + " = ? ORDER BY " +
        core::columnOf(orders, "o", query.order) + ", " + core::columnOf(orders, "o", "ordernum");
    return core::selectIntoWorkTable(session,
                                     std::make_shared<const platform::TableSchema>(std::move(def)),
                                     sql, {Value(batchno)}, "");
}

/// Runs a report when the session has a report service.
void runReport(core::Session& session, const platform::ReportRequest& request) {
    // Without a report service the call does nothing, and the caller is not told.
    if (platform::ReportService* reports = session.context().reports()) {
        (void)reports->run(request);
    }
}

/// The record numbers of the orders of a batch.
std::vector<int64_t> batchOrderRecnos(Table& orders, int64_t batchno) {
    platform::Statement& statement = orders.database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(orders) + " WHERE " +
        core::fieldOf(orders, "psbatchnum").column() + " = ? ORDER BY _recno");
    // The statement is cached and so shared between calls; it is reset before the new batch number
    // is bound and again once the rows are read.
    statement.reset();
    statement.bind(1, Value(batchno));
    std::vector<int64_t> recnos;
    while (statement.step()) {
        recnos.push_back(statement.columnInt(0));
    }
    statement.reset();
    return recnos;
}

/// The reprint list's rows of the orders found (customer fields and every order field),
/// in their order: the selection's columns, the print status and the starting choice.
std::vector<platform::Record> reprintRows(core::Session& session, Table& found) {
    const std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout("srchtemp");
    // Each of these names has to exist both in the srchtemp layout and in the table passed in,
    // whose customer fields are picked in buildReprintList().
    static constexpr std::string_view kCopied[] = {
        "lastname",  "firstname",  "city",      "state",      "custnum",   "phone",
        "active",    "ordernum",   "overnight", "shipvia",    "odr_total", "odr_date",
        "processed", "odr_type",   "holduntil", "sales_id",   "giftmsg",   "advert",
        "dropship",  "psbatchnum", "psprtdate", "psbatchseq", "pending",
    };
    std::vector<platform::Record> rows;
    for (found.goTop(); !found.eof(); found.skip()) {
        platform::Record row(*layout);
        for (std::string_view field : kCopied) {
            row.set(field, found.get(field));
        }
        const bool printed = !found.get("psprtdate").isEmpty();
        const bool pending = platform::logicalOf(found.get("pending"));
        // Pending wins over printed: an order with both a print date and the pending mark gets the
        // pending status. The starting choice below looks at the print date alone, so that order
        // starts as "No ".
        row.set("prt_status", Value(std::string(pending   ? kStatusPendingHold
                                                : printed ? kStatusPrinted
                                                          : kStatusNotPrinted)));
        row.set("selected", Value(std::string(printed ? "No " : "Yes")));
        row.set("itemcount", Value(int64_t{0}));
        row.set("sortgrpnum", Value(int64_t{0}));
        row.set("dept", Value(std::string()));
        // Set last, because the text is made from the row and the fields above have to be filled
        // by then.
        row.set("listbox", Value(srchtempListbox(row)));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// The browse opens on the TempOrd area, so buildViewDetails() has to run before it is made.
BatchOrdersBrowse::BatchOrdersBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kTempOrd)) {
    core::TableGridRules rules;
    rules.readOnly = true;
    rules.hideSafeForms = true;
    setRules(std::move(rules));
}

// At the end of the table, or when it is empty, the header keeps its default values.
BatchHeaderValues headerOfCurrentRow(const Table& pstemp) {
    BatchHeaderValues header;
    if (pstemp.eof()) {
        return header;
    }
    header.psbatchnum = platform::integerOf(pstemp.get("psbatchnum"));
    header.prtdate =
        pstemp.get("prtdate").isDate() ? pstemp.get("prtdate").date() : platform::Date();
    header.prttime = platform::textOf(pstemp.get("prttime"));
    header.totalatt = platform::integerOf(pstemp.get("totalatt"));
    header.totalprted = platform::integerOf(pstemp.get("totalprted"));
    header.sordernum = platform::integerOf(pstemp.get("sordernum"));
    header.eordernum = platform::integerOf(pstemp.get("eordernum"));
    return header;
}

// Right-aligns the number in ten places: batch 1234 is written with six spaces before it. A longer
// number is not cut.
std::string clearedBatchLine(int64_t batchno) {
    return fmt::format("Print batch info cleared. Batch#:{:>10}", batchno);
}

Table& buildViewDetails(core::Session& session, int64_t batchno) {
    return batchOrders(session, kTempOrd, batchno,
                       {.custFields = {"firstname", "lastname"}, .order = "ordernum"});
}

// Fills the `printed` mark from the print date instead of keeping the value copied from the order.
// The first pass notes the rows that have a date, the second sets all marks to false, and the
// third sets the noted ones to true.
Table& buildPrintDetails(core::Session& session, int64_t batchno) {
    Table& list = batchOrders(
        session, kTempOrd, batchno,
        {.custFields = {"firstname", "lastname", "city", "state"}, .order = "psbatchseq"});
    std::vector<int64_t> printed;
    for (list.goTop(); !list.eof(); list.skip()) {
        if (!list.get("psprtdate").isEmpty()) {
            printed.push_back(list.recno());
        }
    }
    for (list.goTop(); !list.eof(); list.skip()) {
        list.replace("printed", Value(false));
    }
    for (int64_t recno : printed) {
        if (list.go(recno)) {
            list.replace("printed", Value(true));
        }
    }
    // The passes above leave the table at its end or on the last marked row, so it is put back on
    // the first row for the caller.
    list.goTop();
    return list;
}

Table& buildReprintList(core::Session& session, int64_t batchno) {
    std::vector<platform::Record> rows;
    {
        Table& found = batchOrders(
            session, "reprint_orders", batchno,
            {.custFields = {"lastname", "firstname", "city", "state", "phone", "active"},
             .order = "psbatchseq"});
        // The rows are copied out as records, so they outlive the reprint_orders area closed on
        // the next line.
        rows = reprintRows(session, found);
        session.closeArea("reprint_orders");
    }
    session.closeArea("srchtemp");
    Table& srchtemp = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout("srchtemp"), "srchtemp"));
    srchtemp.appendAll(rows);
    (void)srchtemp.setOrder("");
    // Appending moves away from the start, so the caller gets the list on its first row.
    srchtemp.goTop();
    return srchtemp;
}

Table& buildGiftCards(core::Session& session, int64_t batchno) {
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    std::string select;
    for (const platform::FieldDef& field : orders.schema().fields()) {
        select += (select.empty() ? "" : ", ") + core::columnOf(orders, "o", field.name);
    }
    // Every order taken has a gift-wrap line, so the column is true for each: the test of the
    // order number gives a true of the engine's own logical type.
    select += ", " + core::columnOf(orders, "o", "ordernum") + " IS NOT NULL";
    // EXISTS takes an order once, however many gift-wrapped lines it has; a join would repeat it
    // for each line. Orders with an empty gift message are left out. The two placeholders are
    // bound in order: the batch number, then true for gwcharge.
    const std::string sql =
        "SELECT " + select + " FROM " + core::sqlSource(orders) + " o WHERE " +
        core::columnOf(orders, "o", "psbatchnum") + " = ? AND " +
        core::columnOf(orders, "o", "giftmsg") + " <> '' AND EXISTS (SELECT 1 FROM " +
        core::sqlSource(items) + " i WHERE " + core::columnOf(items, "i", "ordernum") + " = " +
        core::columnOf(orders, "o", "ordernum") + " AND " + core::columnOf(items, "i", "gwcharge") +
        " = ?) ORDER BY " + core::columnOf(orders, "o", "ordernum");
    session.closeArea(kGiftCards);
    return core::selectIntoWorkTable(session, session.store().registry().layout(kGiftCards), sql,
                                     {Value(batchno), Value(true)}, "");
}

// Returns -1 when the print lock cannot be taken, after telling the user; 0 means the lock was
// taken but the batch had no orders.
int64_t clearBatchInfo(core::Session& session, int64_t batchno) {
    PrintRunLock lock(session);
    // Taken before the orders are read, and the lock object lives until the function returns, so
    // it covers both the choice of orders and the writing.
    if (!lock.take()) {
        session.ui().message(std::string(kPrbatchLocked));
        return -1;
    }
    Table& orders = core::storedTable(session, "orders");
    const platform::KeptPlace kept(orders);
    // The orders are chosen by their batch number before any of them loses it.
    const std::vector<int64_t> recnos = batchOrderRecnos(orders, batchno);
    const std::string line = clearedBatchLine(batchno);
    platform::Transaction transaction(orders.database().connection());
    for (int64_t recno : recnos) {
        if (!orders.go(recno)) {
            continue;
        }
        // The old odrstatus is read while the new values are put together, so the line is added to
        // the existing history. Setting the batch number to 0 takes the order out of the batch,
        // and a second run no longer finds it.
        orders.replace({
            {"psprtdate", Value(platform::Date())},
            {"psprttime", Value(std::string())},
            {"packslpdt", Value(platform::DateTime())},
            {"packslpid", Value(std::string())},
            {"odrstatus", Value(core::appendedLine(orders.get("odrstatus"), line))},
            {"psbatchnum", Value(int64_t{0})},
        });
    }
    transaction.commit();
    return static_cast<int64_t>(recnos.size());
}

// The header is a copy taken once, so moving pstemp later does not change the batch these actions
// work on. Without a pstemp area it keeps its defaults.
BatchDetails::BatchDetails(core::Session& session, BatchDetailsCalls calls)
    : m_session(session), m_calls(std::move(calls)), m_caption(slipWord(session) + " Reprint") {
    if (Table* pstemp = m_session.area("pstemp"); pstemp != nullptr) {
        m_header = headerOfCurrentRow(*pstemp);
    }
}

void BatchDetails::viewDetails() {
    guarded([this] {
        struct CloseList {
            core::Session& session;
            // Declared before the list and the browse, so it runs last: the browse is gone before
            // its area is closed, and the area is also closed when something throws.
            ~CloseList() { session.closeArea(kTempOrd); }
        } closeList{m_session};
        (void)buildViewDetails(m_session, m_header.psbatchnum);
        BatchOrdersBrowse browse(m_session);
        m_session.screens().show(browse);
    });
}

void BatchDetails::printDetails() {
    guarded([this] {
        struct CloseList {
            core::Session& session;
            ~CloseList() { session.closeArea(kTempOrd); }
        } closeList{m_session};
        Table& list = buildPrintDetails(m_session, m_header.psbatchnum);
        list.goTop();
        // The date comes from the first row, the lowest batch sequence; an empty list or a row
        // without a date gives a default Date.
        const platform::Date batchDate = list.eof() || !list.get("psprtdate").isDate()
                                             ? platform::Date()
                                             : list.get("psprtdate").date();
        if (!m_session.ui().yesno(std::string(kPrintDetailsQuestion))) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kBatchListLayout);
        // The request only points at the list, so the area has to stay open until runReport()
        // returns; closeList closes it after that.
        request.rows = &list;
        request.output = platform::ReportRequest::Output::PrintDialog;
        request.values["bdate"] = Value(batchDate);
        request.values["ordercnt"] = Value(int64_t{0});
        runReport(m_session, request);
    });
}

void BatchDetails::finishReprint() {
    guarded([this] {
        (void)buildReprintList(m_session, m_header.psbatchnum);
        if (m_calls.reprint) {
            // The callback gets only the session and the batch number, so the list has to be open
            // as srchtemp before the call and is closed only after it.
            m_calls.reprint(m_session, m_header.psbatchnum);
        }
        m_session.closeArea("srchtemp");
    });
}

void BatchDetails::reprintGiftCards() {
    guarded([this] {
        // Remembers the selected area, which is selected again at the end.
        const std::string before = m_session.selected();
        Table& cards = buildGiftCards(m_session, m_header.psbatchnum);
        const int64_t count = cards.recordCount();
        if (count > 0) {
            // The count is padded to three places, so 7 cards show as two spaces and a 7.
            if (m_session.ui().yesno(
                    fmt::format("Number of gift cards found in this batch: {:>3}", count) +
                    "\r\rPrint them?")) {
                cards.goTop();
                platform::ReportRequest request;
                request.layout = std::string(kGiftCardLayout);
                request.rows = &cards;
                request.output = platform::ReportRequest::Output::PrintDialog;
                runReport(m_session, request);
            }
        } else {
            m_session.ui().message(std::string(kNoGiftCards));
        }
        if (auto* work = dynamic_cast<platform::WorkTable*>(&cards); work != nullptr) {
            // Empties the list in place instead of closing its area, whether or not the cards were
            // printed.
            work->zap();
        }
        m_session.select(before);
    });
}

void BatchDetails::clearBatch() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kClearBatchQuestion))) {
            return;
        }
        // A negative result means clearBatchInfo() has already shown the lock message, so no
        // second one follows. A batch without orders returns 0 and still gets the closing message.
        if (clearBatchInfo(m_session, m_header.psbatchnum) < 0) {
            return;
        }
        m_session.ui().message(std::string(kOrdersUnprinted));
    });
}

void batch_print_batch_details(core::Session& session, BatchDetailsCalls calls) {
    // Fills in the standard reprint only when the caller gave none, so a caller can put its own in
    // place. A BatchDetails made directly with no reprint call skips that step.
    if (!calls.reprint) {
        calls.reprint = [](core::Session& s, int64_t batchno) {
            batch_print_order_reprint(s, batchno);
        };
    }
    BatchDetails screen(session, std::move(calls));
    // The screen is a local object, so show() has to be finished with it by the time it returns.
    session.screens().show(screen);
}

}  // namespace quorvane::printing

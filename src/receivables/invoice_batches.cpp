/*
 * Builds, prints and reprints batches of invoices with one invoice per payment, and describes that
 * work to the shared batch screens through a filled-in BatchMember. Both selection builders take
 * the same path: newSelection makes an empty `srchtemp` whose layout orderRows fills by SQL,
 * perPayment folds the orders into payments, and storeSelection puts the rows in the work area.
 * The folding compares neighbours only, so the rows must arrive in payment order. Printing one row
 * gives back a closure that records the invoice number and stamps the batch on the payment's
 * orders. That stamp is what the reprint selection later searches for.
 */
#include "receivables/invoice_batches.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "printing/order_documents.h"
#include "printing/print_batches.h"
#include "printing/print_order.h"
#include "purchasing/po_print_batches.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr size_t kNameWidth = 17;
constexpr size_t kPhoneWidth = 14;

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

/// The customer's and the order's fields a selection row carries.
constexpr std::array<std::string_view, 6> kCustomerFields = {"lastname", "firstname", "city",
                                                             "state",    "phone",     "active"};
// Other code here depends on some of these names: perPayment groups on `paynum` and sums
// `odr_total`, printInvoiceRow reads `custnum` and `shiptocust`, and the reprint looks up
// `invoice_no`. A name taken out of the list is missing from both the work table and the query.
constexpr std::array<std::string_view, 16> kOrderFields = {
    "custnum",    "ordernum", "overnight", "shipvia",  "odr_total", "odr_date",
    "processed",  "odr_type", "holduntil", "sales_id", "giftmsg",   "advert",
    "dropship",   "shiptocust", "paynum",  "invoice_no"};

/// A fresh `srchtemp` (the older one closed), not yet in a work area: the customer, one
/// order of the payment, the sum, the printed flag, the choice and the display line. Filled
/// whole and read in payment order, so only that tag keeps an index meanwhile.
std::unique_ptr<platform::WorkTable> newSelection(core::Session& session, Table& cust,
                                                  Table& orders) {
    session.closeArea(kBatchSelection);
    platform::TableDef def{.name = std::string(kBatchSelection),
                           .database = platform::DatabaseKind::Work};
    // The field definitions come from the stored tables, so widths and decimals follow those
    // tables and the values read by orderRows fit without conversion here.
    for (std::string_view field : kCustomerFields) {
        def.fields.push_back(core::fieldOf(cust, field));
    }
    for (std::string_view field : kOrderFields) {
        def.fields.push_back(core::fieldOf(orders, field));
    }
    def.fields.push_back({"sum_odrttl", 'N', 12, 2});
    def.fields.push_back({"successful", 'L', 1, 0});
    def.fields.push_back({"selected", 'C', 3, 0});
    def.fields.push_back({"listbox", 'C', static_cast<int>(kInvoiceListboxWidth), 0});
    def.tags = {{"paynum", "paynum"}, {"selected", "selected"}, {"ordernum", "ordernum"}};
    return platform::WorkTable::createIndexing(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        {"paynum"}, std::string(kBatchSelection));
}

/// The first `cust` row of each customer number, joined as `c` to the orders `o`.
std::string customerJoin(Table& cust, Table& orders) {
    // The short name is a parameter because the join reads `cust` twice, as `c` and as `c2`.
    const auto c = [&cust](std::string_view shortName, std::string_view f) {
        return core::columnOf(cust, shortName, f);
    };
    // A customer row is joined only if no row with the same number has a lower record number. With
    // records 4 and 9 both numbered 120, record 9 is rejected because of record 4. Without this
    // test each order of customer 120 would come back twice and perPayment would add its total
    // twice. An order whose customer number has no `cust` row is left out by the inner join.
    return " JOIN " + core::sqlSource(cust) + " c ON " + c("c", "custnum") + " = " +
           core::columnOf(orders, "o", "custnum") + " AND NOT EXISTS (SELECT 1 FROM " +
           core::sqlSource(cust) + " c2 WHERE " + c("c2", "custnum") + " = " + c("c", "custnum") +
           " AND c2._recno < c._recno)";
}

/// The orders that a condition on `o` (and `c`) picks, with their customers, in payment
/// order, as rows of `layout`.
std::vector<Record> orderRows(core::Session& session, const platform::TableSchema& layout,
                              const std::string& where, const std::vector<Value>& params) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    std::string sql = "SELECT ";
    // The layout's first fields, in the order the select list reads them.
    std::vector<std::pair<int, const platform::FieldDef*>> read;
    // Each pass adds one column to the SQL and one entry to `read`, so entry i always describes
    // result column i. Both must be extended together.
    for (std::string_view field : kCustomerFields) {
        sql += core::columnOf(cust, "c", field) + ", ";
        read.emplace_back(layout.fieldIndex(field), layout.field(field));
    }
    for (std::string_view field : kOrderFields) {
        sql += core::columnOf(orders, "o", field) + ", ";
        read.emplace_back(layout.fieldIndex(field), layout.field(field));
    }
    // Ordering by record number within a payment decides which order perPayment keeps as the
    // payment's row: the one with the lowest record number. The selected `o._recno` also ends the
    // list after the trailing comma and isn't read back.
    sql += "o._recno FROM " + core::sqlSource(orders) + " o" + customerJoin(cust, orders) +
           " WHERE " + where + " ORDER BY " + core::columnOf(orders, "o", "paynum") + ", o._recno";
    std::unique_ptr<platform::Statement> statement = orders.database().connection().prepare(sql);
    // Values are bound by position, so `params` must follow the order of the question marks in
    // `where`; nothing before or after that text adds one.
    statement->bindAll(params);
    std::vector<Record> rows;
    while (statement->step()) {
        Record row(layout);
        for (size_t i = 0; i < read.size(); ++i) {
            const platform::FieldDef& field = *read[i].second;
            row.setAt(read[i].first,
                      statement->column(static_cast<int>(i), field.kind(), field.decimals));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/// One row per payment: the first order's fields, `sum_odrttl` the sum of the totals.
std::vector<Record> perPayment(std::vector<Record> orders) {
    // Payments 7, 7 and 9 with totals 10.00, 5.50 and 20.00 become two rows with sums 15.50 and
    // 20.00. Only the last row built is compared, so a payment whose orders weren't adjacent would
    // give several rows.
    std::vector<Record> rows;
    for (Record& order : orders) {
        // The total is read before the order may be moved into the result, after which its fields
        // can't be relied on.
        const Decimal total = platform::decimalOf(order.get("odr_total"));
        if (!rows.empty() && number(rows.back(), "paynum") == number(order, "paynum")) {
            rows.back().set("sum_odrttl",
                            Value(platform::decimalOf(rows.back().get("sum_odrttl")) + total));
            continue;
        }
        // These are starting values. The new batch later turns the rows past the batch size to
        // "No", and the reprint sets both flags from the detail rows.
        order.set("sum_odrttl", Value(total));
        order.set("successful", Value(false));
        order.set("selected", Value(std::string(kYes)));
        rows.push_back(std::move(order));
    }
    return rows;
}

/// Puts the rows (of the table's own layout), each with its display line, into the
/// selection table, in payment order, and the table in its work area on its first row.
Table& storeSelection(core::Session& session, std::unique_ptr<platform::WorkTable> selection,
                      std::vector<Record>& rows) {
    // The display line is made last because it contains the sum and the printed flag; a caller
    // that changed either afterwards would leave an outdated line in the table.
    for (Record& row : rows) {
        row.set("listbox", Value(invoiceListbox(row)));
    }
    if (!rows.empty()) {
        selection->appendAll(rows);
    }
    // Ownership passes to the session here, and the returned reference is valid only while that
    // area stays open. An empty selection is put in its area too.
    Table& table = session.addArea(std::move(selection));
    (void)table.setOrder("paynum");
    table.goTop();
    return table;
}

/// The orders of the payment that carry no batch yet take this one.
void stampInvoiceBatch(core::Session& session, int64_t paynum, int64_t invbatchno) {
    Table& orders = core::storedTable(session, "orders");
    // The stored table is shared with the rest of the session and its order and position change
    // below, so the guard has to be made before the first of those changes.
    const platform::KeptPlace kept(orders);
    std::vector<int64_t> recnos;
    (void)orders.setOrder("paynum");
    // In `paynum` order the payment's orders stand together, so the walk stops at the first other
    // number or at the end of the table. Record numbers are gathered first because going to a row
    // to lock it moves the same cursor that the walk uses.
    for (bool at = orders.seek(Value(paynum), platform::SeekMode::Exact);
         at && !orders.eof() && number(orders.record(), "paynum") == paynum; orders.skip()) {
        recnos.push_back(orders.recno());
    }
    for (int64_t recno : recnos) {
        // The batch number is tested after the row is locked, so a number written in the meantime
        // is seen and kept. A reprint therefore leaves the first batch number in place. A row that
        // can't be locked is passed over.
        if (orders.goLockingRow(recno) && number(orders.record(), "invbatchno") == 0) {
            orders.replace("invbatchno", Value(invbatchno));
        }
    }
}

DocumentPrint printInvoiceRow(core::Session& session, const DocumentRun& run) {
    const int64_t paynum = number(run.row, "paynum");
    DocumentPrint printed;
    printed.number = printing::printInvoiceDocument(session, number(run.row, "custnum"),
                                                    number(run.row, "shiptocust"), paynum);
    // A negative number means no invoice was produced; the result then has no `record` step, so
    // nothing is written to the orders.
    if (printed.number < 0) {
        return printed;
    }
    const int64_t invoice = printed.number;
    const int64_t batch = run.batch;
    // Nothing is recorded until this closure is run. It copies the three numbers because `run` may
    // be gone by then, but holds the session by reference, so the session must outlive it.
    printed.record = [&session, paynum, invoice, batch] {
        printing::recordPrintedInvoice(session, paynum, invoice);
        stampInvoiceBatch(session, paynum, batch);
    };
    return printed;
}

BatchMember makeInvoiceMember() {
    BatchMember m;
    m.headerTable = "invoice_batches_info";
    m.detailTable = "invoice_batches";
    m.batchField = "invbatchno";
    m.firstField = "start_inv";
    m.lastField = "end_inv";
    m.keyField = "invoice_no";
    m.amountField = "sum_odrttl";
    // These are fields of the selection row, and selectInvoiceReprint reads the same three back
    // from `invoice_batches` to rebuild a row whose first print failed.
    m.newDetailFields = {"paynum", "custnum", "sum_odrttl"};
    m.matchFields = {"paynum", "custnum"};
    m.listTable = kInvoiceBatchesList;
    // This must name one of the tags that newSelection defines.
    m.selectionOrder = "paynum";
    m.detailsTable = "temp_invoices";
    m.detailsOrder = {"invoice_no"};
    m.viewDetails = ViewDetails::StampedRows;
    // `orders` carries the batch number because stampInvoiceBatch writes `invbatchno` there, the
    // field also named as `batchField`.
    m.stampedTable = "orders";
    m.viewOrder = {"ordernum"};
    m.logWord = "invoice";
    m.listTitle = "Invoice Batches";
    m.countsWord = "Invoices";
    m.numbersWord = "Invoice Nos.";
    m.newBatchTip = "Display all invoices available for printing";
    m.giftBox = true;
    m.attemptedLabel = "Number of Invoices Attempted:";
    m.printedLabel = "Number of Invoices Printed:";
    m.numbersLabel = "Invoice Numbers:";
    m.printDetailsQuestion = "Print a list of all the invoices in this batch?";
    m.selectionTitle = "Batch Invoice Printing";
    // The first six headings follow the parts of invoiceListbox from left to right; the last
    // stands over `selected`, which isn't part of that line. Reordering one side means reordering
    // the other.
    m.headings = {"Cust #", "Customer", "Payment #", "Invoice Total", "Phone", "Printed?",
                  "Select?"};
    m.showSelectedOnly = "Show selected invoices only?";
    m.selectedCounter = "Number of Invoices Selected:";
    m.totalCounter = "Total Number of Invoices in this Batch:";
    m.printReportQuestion = "Print report of the selected invoices?";
    m.printButton = "Print Invoices";
    m.printQuestion = "Print selected invoices?";
    m.noBatchNumber = kNoInvoiceBatchNumber;
    m.emptyPrint = EmptyPrint::RecordEmptyBatch;
    m.detailsLayout = kInvoiceDetailsLayout;
    m.selectionLayout = kInvoiceSelectionLayout;
    m.listForm = kInvoiceBatchesForm;
    m.detailsForm = kInvoiceBatchesDetailsForm;
    m.selectionForm = kInvoicePrintSelectionForm;
    m.browseForm = kInvoiceBatchesBrowseForm;
    // The steps are what tie the shared screens to this code: the two selections fill `srchtemp`,
    // the header step gets the batch number, and the print step handles one row at a time.
    m.steps.selectNew = selectNewInvoiceBatch;
    m.steps.selectReprint = selectInvoiceReprint;
    m.steps.newHeader = [](core::Session& session) {
        return printing::Update_Invoice_Batch_Info(session);
    };
    m.steps.printDocument = printInvoiceRow;
    return m;
}

}  // namespace

// Built on the first call and shared from then on, so callers may keep the reference for the life
// of the program.
const BatchMember& invoiceMember() {
    static const BatchMember member = makeInvoiceMember();
    return member;
}

// The parts have fixed widths so that the lines align in a list: everything except the amount
// takes 10+5+17+2+8+11+2+14+3+3+3 = 78 characters, which leaves 7 of the 85 in
// kInvoiceListboxWidth for the whole dollars. A change to one width has to be balanced in another
// or in that constant.
std::string invoiceListbox(const Record& row) {
    std::string name = platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                       platform::textOf(row.get("firstname"));
    // The name is cut first and then padded, so it fills exactly 17 places: "Smith, Christopher"
    // has 18 characters and becomes "Smith, Christophe", while a shorter name gets blanks on the
    // right.
    name = platform::padRight(name.substr(0, std::min(name.size(), kNameWidth)), kNameWidth);
    std::string phone = platform::textOf(row.get("phone"));
    phone = platform::padRight(phone.substr(0, std::min(phone.size(), kPhoneWidth)), kPhoneWidth);
    const bool printed = platform::logicalOf(row.get("successful"));
    return platform::padLeft(std::to_string(number(row, "custnum")), 10) + std::string(5, ' ') +
           name + std::string(2, ' ') +
           platform::padLeft(std::to_string(number(row, "paynum")), 8) + std::string(11, ' ') +
           purchasing::wholeDollars(platform::decimalOf(row.get("sum_odrttl"))) +
           std::string(2, ' ') + phone + std::string(3, ' ') +
           platform::padRight(printed ? "Yes" : "No", 3) + std::string(3, ' ');
}

// The rows are narrowed in stages: the SQL picks the eligible orders, the batch size decides the
// preset choice, and locking removes payments whose customer is in use. A result of 0 differs from
// -1: it means that payments were found but all of them were dropped at the locking stage, and no
// message is shown for it.
int64_t selectNewInvoiceBatch(core::Session& session, const NewBatchOptions& options) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& items = core::storedTable(session, "items");
    std::unique_ptr<platform::WorkTable> selection = newSelection(session, cust, orders);
    const platform::TableSchema& layout = selection->schema();
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    // With the switch on, an order held until today is already eligible; with it off, the hold
    // date must lie before today.
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    // The tests in the order the selection states them.
    std::string where = o("processed") + " = ? AND " + o("odr_status") + " <> ? AND " +
                        core::columnOf(cust, "c", "active") + " = ? AND " + o("odr_type") +
                        " <> ? AND " + o("holduntil") + (holdTodayPasses ? " <= ?" : " < ?") +
                        " AND " + o("shphold") + " = ? AND " + o("historical") + " = ? AND " +
                        o("pending") + " = ? AND " + o("completed") + " = ? AND " +
                        o("invoice_no") + " = ? AND " + o("paynum") + " <> ?";
    // One value for each of the eleven tests, in the same order. The last two zeros keep out
    // orders that already have an invoice number and orders without a payment; the latter would
    // otherwise all share payment 0 and be folded into one row.
    std::vector<Value> params = {Value(true),  Value("D"),   Value(true),
                                 Value("R"),   Value(session.clock().today()),
                                 Value(false), Value(false), Value(false),
                                 Value(false), Value(int64_t{0}), Value(int64_t{0})};
    // The two nested NOT EXISTS look for an order that spoils the payment. If payment 7 has one
    // order with a gift message and another with neither a message nor a gift-wrap line, the
    // second is found and the whole payment is left out.
    if (options.giftOrdersOnly) {
        // Every order of the payment, eligible or not, has a gift message or a line that
        // carries the gift-wrap charge.
        where += " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(orders) + " g WHERE " +
                 core::columnOf(orders, "g", "paynum") + " = " + o("paynum") + " AND TRIM(" +
                 core::columnOf(orders, "g", "giftmsg") + ") = '' AND NOT EXISTS (SELECT 1 FROM " +
                 core::sqlSource(items) + " i WHERE " + core::columnOf(items, "i", "ordernum") +
                 " = " + core::columnOf(orders, "g", "ordernum") + " AND " +
                 core::columnOf(items, "i", "gwcharge") + " = ?))";
        // The added test stands last in the text, so its value goes last in the list.
        params.emplace_back(true);
    }
    std::vector<Record> rows = perPayment(orderRows(session, layout, where, params));
    if (rows.empty()) {
        // The new table was never handed to the session and is released with its pointer on
        // return.
        session.closeArea(kBatchSelection);
        session.ui().message(std::string(kNoInvoicesToPrint));
        return -1;
    }
    const int64_t size = printing::printBatchSize(session);
    // With a batch size of 2 and five payments, rows 0 and 1 keep "Yes" and rows 2 to 4 become
    // "No". A size of zero or less is taken as 0 and presets every row to "No"; a size above the
    // row count changes nothing.
    for (size_t i = static_cast<size_t>(std::max<int64_t>(size, 0)); i < rows.size(); ++i) {
        rows[i].set("selected", Value(std::string(kNo)));
    }
    std::vector<Record> kept;
    kept.reserve(rows.size());
    {
        // The inner block ends this notice before the indexing notice below is put up.
        platform::WaitNotice notice(session.ui(), std::string(kLockingCustomers));
        // The answer is remembered for each customer, refusals included, so a customer with two
        // chosen payments is locked once and both rows share the outcome.
        std::map<int64_t, bool> locked;
        for (Record& row : rows) {
            // Rows preset to "No" are kept without trying a lock.
            if (row.get("selected").text() == kYes) {
                const int64_t custnum = number(row, "custnum");
                auto known = locked.find(custnum);
                if (known == locked.end()) {
                    known = locked.emplace(custnum, printing::LockCust(session, custnum)).first;
                }
                // The dropped row isn't replaced by a later "No" row, so fewer rows than the batch
                // size can end up preset to "Yes".
                if (!known->second) {
                    continue;
                }
            }
            kept.push_back(std::move(row));
        }
    }
    platform::WaitNotice notice(session.ui(), std::string(kIndexing));
    return storeSelection(session, std::move(selection), kept).count();
}

// Rows come from two sources. Payments that got an invoice number are found through the stamped
// orders, while failed first prints have no number and are found through the detail row's payment.
// The two groups are then merged into one payment order.
int64_t selectInvoiceReprint(core::Session& session, int64_t invbatchno) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& details = core::storedTable(session, "invoice_batches");
    std::unique_ptr<platform::WorkTable> selection = newSelection(session, cust, orders);
    const platform::TableSchema& layout = selection->schema();
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto d = [&details](std::string_view f) { return core::columnOf(details, "d", f); };

    // The batch's detail rows: printed by invoice number, the others by payment.
    std::map<int64_t, bool> successfulByInvoice;
    std::vector<Record> unprinted;
    {
        std::unique_ptr<platform::Statement> statement = details.database().connection().prepare(
            "SELECT " + d("invoice_no") + ", " + d("successful") + ", " + d("paynum") + ", " +
            d("custnum") + ", " + d("sum_odrttl") + " FROM " + core::sqlSource(details) +
            " d WHERE " + d("invbatchno") + " = ? ORDER BY d._recno");
        statement->bind(1, Value(invbatchno));
        while (statement->step()) {
            const int64_t invoice = statement->columnInt(0);
            const bool successful = statement->column(1, platform::ValueKind::Logical).logical();
            if (invoice != 0) {
                // A new entry starts as false, and one successful row is enough: a failed attempt
                // followed by a good one for the same number gives true, and so does the reverse.
                // A number printed several times in the batch thus has a single answer.
                bool& known = successfulByInvoice[invoice];
                known = known || successful;
            } else if (!successful) {
                // Only these three fields are filled; the row is a carrier for the detail's values
                // until the payment's orders are read below. A detail row without a number that is
                // marked successful is used in neither group.
                Record row(layout);
                row.set("paynum", Value(statement->columnInt(2)));
                row.set("custnum", Value(statement->columnInt(3)));
                row.set("sum_odrttl", statement->column(4, platform::ValueKind::Number, 2));
                unprinted.push_back(std::move(row));
            }
        }
    }

    // An order has to carry the batch and an invoice number that one of the batch's detail rows
    // also has. The batch number is bound twice, once for the order and once for the detail row,
    // with the zero between them.
    std::vector<Record> rows = perPayment(orderRows(
        session, layout,
        o("invbatchno") + " = ? AND " + o("invoice_no") + " <> ? AND EXISTS (SELECT 1 FROM " +
            core::sqlSource(details) + " d WHERE " + d("invbatchno") + " = ? AND " +
            d("invoice_no") + " = " + o("invoice_no") + ")",
        {Value(invbatchno), Value(int64_t{0}), Value(invbatchno)}));
    std::set<int64_t> listed;
    for (Record& row : rows) {
        // The number is that of the payment's first order. The lookup gives false for a number
        // without an entry, so such a row would be preset to "Yes".
        const bool successful = successfulByInvoice[number(row, "invoice_no")];
        row.set("successful", Value(successful));
        row.set("selected", Value(std::string(successful ? kNo : kYes)));
        listed.insert(number(row, "paynum"));
    }
    // A first print that failed comes back while no other batch has taken its payment.
    for (const Record& detail : unprinted) {
        const int64_t paynum = number(detail, "paynum");
        // The insert both tests and marks the payment, so a payment already listed by number, or
        // seen in an earlier failed detail row, isn't added twice.
        if (!listed.insert(paynum).second) {
            continue;
        }
        // For batch 12, orders with batch number 0 or 12 don't stand in the way, but a single
        // order of the payment with batch 13 makes the query return nothing and the payment is
        // left out.
        std::vector<Record> payment = orderRows(
            session, layout,
            o("paynum") + " = ? AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(orders) +
                " x WHERE " + core::columnOf(orders, "x", "paynum") + " = ? AND " +
                core::columnOf(orders, "x", "invbatchno") + " <> ? AND " +
                core::columnOf(orders, "x", "invbatchno") + " <> ?)",
            {Value(paynum), Value(paynum), Value(int64_t{0}), Value(invbatchno)});
        if (payment.empty()) {
            continue;
        }
        // The first order supplies the descriptive fields, while customer number and amount are
        // taken from the detail row, so the list shows what the batch recorded even if the orders
        // have changed since.
        Record row = std::move(payment.front());
        row.set("custnum", detail.get("custnum"));
        row.set("invoice_no", Value(int64_t{0}));
        row.set("sum_odrttl", detail.get("sum_odrttl"));
        row.set("successful", Value(false));
        row.set("selected", Value(std::string(kYes)));
        rows.push_back(std::move(row));
    }
    // The failed prints were appended at the end, so the whole list is sorted again to give
    // storeSelection the payment order it expects.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return number(a, "paynum") < number(b, "paynum");
    });
    return storeSelection(session, std::move(selection), rows).count();
}

namespace {

// A value missing from the report prints as nothing instead of raising an error.
std::string valueText(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : platform::alltrim(found->second.display());
}

platform::ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

// The column has no field of its own, so it gets a name and works out its text from the row. Any
// table printed with it must have `lastname` and `firstname`.
platform::ReportColumn nameColumn(double width) {
    platform::ReportColumn name = platform::fieldColumn("Customer", "", width);
    name.name = "customer";
    name.expression = [](const Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    return name;
}

platform::ReportColumn printedColumn() {
    platform::ReportColumn printed = platform::fieldColumn("Printed?", "successful", 50);
    printed.format.trueText = "Yes";
    printed.format.falseText = "No";
    return printed;
}

}  // namespace

void registerInvoiceBatchLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        // The invoices chosen for a print run, over `srchtemp`.
        platform::ReportLayout layout;
        layout.name = std::string(kInvoiceSelectionLayout);
        layout.title = {platform::TextLine{.text = "Selected Invoices"}};
        layout.columns = {column("Cust #", "custnum", 55),
                          nameColumn(150),
                          column("Payment #", "paynum", 60),
                          moneyColumn("Invoice Total", "sum_odrttl", 75),
                          column("Phone", "phone", 90),
                          printedColumn()};
        // The work table has one row per payment, so counting `paynum` gives the number of
        // invoices.
        layout.totals = {{"paynum", platform::Aggregate::Count},
                         {"sum_odrttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        // A batch's detail rows, over `temp_invoices`, under the batch's number and time.
        platform::ReportLayout layout;
        layout.name = std::string(kInvoiceDetailsLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Invoice Batch Details"},
                        platform::TextLine{.compute = [](const platform::ReportValues& values) {
                            return "Batch No: " + valueText(values, "invbatchno") +
                                   "    Print Date/Time: " + valueText(values, "print_dttm");
                        }}};
        platform::ReportColumn log = column("Print Log", "", 280);
        log.name = "print_log";
        log.expression = [](const Record& row, const platform::ReportValues&) {
            std::string text = platform::rtrim(platform::textOf(row.get("print_log")));
            // Each carriage return and line feed becomes one blank, so a log of several lines runs
            // on as one text; a pair of the two leaves two blanks.
            for (char& c : text) {
                c = c == '\r' || c == '\n' ? ' ' : c;
            }
            return Value(text);
        };
        layout.columns = {column("Invoice #", "invoice_no", 55),
                          column("Payment #", "paynum", 60),
                          column("Cust #", "custnum", 55),
                          nameColumn(130),
                          column("City", "city", 90),
                          column("State", "state", 35),
                          moneyColumn("Amount", "sum_odrttl", 65),
                          printedColumn(),
                          std::move(log)};
        // Here the count is of detail rows, so an invoice with several detail rows is counted once
        // for each.
        layout.totals = {{"invoice_no", platform::Aggregate::Count},
                         {"sum_odrttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

void Invoice_Batches(core::Session& session) {
    showDocumentBatches(session, invoiceMember());
}

void registerInvoiceBatchModules(core::Modules& modules) {
    modules.add("Invoice_Batches", [](core::Session& session, const std::vector<Value>&) {
        Invoice_Batches(session);
    });
}

}  // namespace quorvane::receivables

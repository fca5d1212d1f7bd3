/*
 * Prints the packing slip of one order and the invoice of one payment, and records in the tables
 * that they were printed. Both gather addresses, item lines and named values, then hand them to a
 * report layout through `runLayout`. The slip works from a memory copy of the order, and
 * `stampPrintedSlip` marks the stored row only after the print is done. An invoice covers all
 * orders that share a payment number: `printInvoiceDocument` prints it and returns its number, and
 * `recordPrintedInvoice` then writes that number to the orders. A last function opens a new
 * invoice batch.
 */
#include "printing/order_documents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/custom_code.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_printing.h"
#include "payments/payment_helpers.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_order.h"
#include "printing/slip_forms.h"
#include "shipping/order_shipped.h"

namespace quorvane::printing {

using platform::Record;
using platform::ReportRequest;
using platform::Table;
using platform::Value;

namespace {

/// A work table made anew under `alias` with the declared layout `layout`, in the work
/// areas; the older table of that alias is closed first.
platform::Table& freshWorkTable(core::Session& session, std::string_view layout,
                                std::string_view alias) {
    // Closing first means the caller starts with no rows from an earlier document. The session
    // owns the new table; the reference is good until the alias is closed again.
    session.closeArea(alias);
    auto table = platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(layout), std::string(alias));
    return session.addArea(std::move(table));
}

/// The row of `table` whose `tag` key is `key`, read without moving the table for its
/// other readers; nullopt when there is none.
std::optional<Record> rowByKey(Table& table, std::string_view tag, int64_t key) {
    // `kept` lives until the function returns, and the returned row is built before it is
    // destroyed, so the result is the row found and not the one the table goes back to. A tag that
    // can't be set gives nullopt just like an unknown key.
    const platform::KeptPlace kept(table);
    if (!table.setOrder(tag) || !table.seek(Value(key), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return table.record();
}

// Trimmed, so a field holding only blanks comes back empty; the callers' `empty()` tests depend on
// that.
std::string text(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// What an order document hands its layout besides its rows: the values of one order's
/// documents (the order's, payment's, ship method's, bill-to and ship-to fields), the
/// address lines, and `extra` over them.
platform::ReportValues documentValues(core::Session& session, const Record& order,
                                      const OrderAddresses& addresses,
                                      platform::ReportValues extra) {
    platform::ReportValues values = orderDocumentValues(session, order, addresses);
    order_entry::addAddressLines(session, values, "billcust", "bill_");
    order_entry::addAddressLines(session, values, "tocust", "ship_");
    // Applied last so that `extra` wins over a value of the same name. The invoice needs this: its
    // `subtotal` over several orders replaces the one taken from a single row.
    for (auto& [name, value] : extra) {
        values[name] = std::move(value);
    }
    return values;
}

/// The values with every amount as text with its cents: the order screen's layouts show
/// values in text lines as they are.
platform::ReportValues withCents(platform::ReportValues values) {
    // Only decimals are converted: an amount of 12.5 becomes the text "12.50", while whole numbers
    // such as `invoice_no` keep their type.
    for (auto& [name, value] : values) {
        if (value.isDecimal()) {
            value = Value(value.decimal().toString(2));
        }
    }
    return values;
}

// `rows` may be null, in which case the layout gets values only. Without a report service the
// result is `Failed`, so callers need no separate test for it. The table is rewound because
// filling it leaves it at some other row.
platform::ReportOutcome runLayout(core::Session& session, std::string layout, Table* rows,
                                  ReportRequest::Output output, platform::ReportValues values) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return platform::ReportOutcome::Failed;
    }
    ReportRequest request;
    request.layout = std::move(layout);
    request.rows = rows;
    request.output = output;
    request.values = std::move(values);
    if (rows != nullptr) {
        rows->goTop();
    }
    return reports->run(request);
}

/// The memory copy of the order: its `orders` row copied into `temp_ps_print_table`, or a
/// blank row when no order has the number.
Record slipMemoryCopy(core::Session& session, int64_t ordernum) {
    Table& copy = freshWorkTable(session, "temp_ps_print_table", "temp_ps_print_table");
    Record row(copy.schema());
    if (std::optional<Record> stored =
            rowByKey(core::storedTable(session, "orders"), "ordernum", ordernum)) {
        platform::copyShared(*stored, row);
        (void)copy.append(row);
    }
    return row;
}

}  // namespace

// Two independent pairs of questions, one for an order already packed and one for an order already
// shipped; the first "no" ends it. A fresh order is asked nothing, and one both packed and shipped
// takes four yes answers. A held order stamped by `stampPrintedSlip` has both `packslpdt` and
// `fxshipdate`, so its reprint asks all four.
bool slipAgainAllowed(core::Session& session, const Record& order) {
    platform::Ui& ui = session.ui();
    if (!order.get("packslpdt").isEmpty()) {
        if (!ui.yesno(std::string(kSlipPrintedByQuestion) + text(order, "packslpid") +
                      std::string(kSlipPrintedByQuestionEnd)) ||
            !ui.yesno(std::string(kSlipDuplicateQuestion))) {
            return false;
        }
    }
    if (!text(order, "shiptrack").empty() || !order.get("fxshipdate").isEmpty()) {
        if (!ui.yesno(std::string(kSlipShippedQuestion)) ||
            !ui.yesno(std::string(kSlipSureQuestion))) {
            return false;
        }
    }
    return true;
}

// Marks the stored order as packed; nullopt means it was written. Call it only after the slip has
// printed. It reports `Gone` or `Locked` but never `Cancelled`.
std::optional<SlipNotStamped> stampPrintedSlip(core::Session& session, int64_t ordernum,
                                               bool overnight) {
    Table& orders = core::storedTable(session, "orders");
    const platform::KeptPlace kept(orders);
    if (!orders.setOrder("ordernum") || !orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return SlipNotStamped::Gone;
    }
    // The record number is noted first so that the row can be fetched again under a lock inside
    // the transaction.
    const int64_t recno = orders.recno();
    // Two flags tell three endings apart: `written` is success, `free` without `written` means the
    // row could not be fetched any more, and not `free` means another user holds it.
    bool written = false;
    const bool free = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(orders.database().connection());
        if (!orders.goLockingRow(recno)) {
            return;
        }
        const platform::Date today = session.clock().today();
        const platform::DateTime now = session.clock().now();
        std::vector<std::pair<std::string, Value>> fields;
        // Read after the lock is taken, so the decisions below rest on the row as it is now and
        // not on the caller's copy.
        const std::string track = text(orders.record(), "shiptrack");
        // A held order is marked as a future hold only while it has no tracking text of its own; a
        // real tracking number is left alone. An order already marked passes the test again, so a
        // reprint renews `fxshipdate` and adds another line to `odrstatus`.
        if (platform::logicalOf(orders.get("shphold")) &&
            (track.empty() || track == shipping::kFutureHold)) {
            fields.emplace_back("fxshipdate", Value(today));
            fields.emplace_back("shiptrack", Value(std::string(shipping::kFutureHold)));
            fields.emplace_back(
                "odrstatus",
                Value(core::appendedLine(orders.get("odrstatus"),
                                         std::string(kFutureHoldPackedOn) + today.toMdy())));
        }
        // `psprtdate` and `psprttime` keep the first print, whereas `packslpid` and `packslpdt`
        // below are replaced by each one. A slip printed Monday and again Friday shows Monday in
        // the first pair and Friday in `packslpdt`.
        if (orders.get("psprtdate").isEmpty()) {
            fields.emplace_back("psprtdate", Value(today));
            fields.emplace_back("psprttime", Value(now.timeText()));
        }
        fields.emplace_back("packslpid", Value(session.login.lastid));
        fields.emplace_back("packslpdt", Value(now));
        // The flag is only ever switched on here; a slip sent by another method doesn't clear it.
        if (overnight && !platform::logicalOf(orders.get("overnight"))) {
            fields.emplace_back("overnight", Value(true));
        }
        orders.replace(fields);
        (void)clubs::Update_Last_Dates_And_Next_Due_Date(session, ordernum, false, true);
        // Commits the order's fields together with the club dates updated just above. `written` is
        // set afterwards, so it can't be true for a stamp that was not committed.
        transaction.commit();
        written = true;
    });
    if (written) {
        return std::nullopt;
    }
    return free ? SlipNotStamped::Gone : SlipNotStamped::Locked;
}

std::string slipOrderMissingText(int64_t ordernum) {
    return "Unable to locate order # " + std::to_string(ordernum) +
           " in the ORDERS table.  Unable to print packing slip.";
}

// For order 1234, `Locked` and `shipping` false the text ends "printed, but the order is locked by
// another user: it is not marked as packed." With `shipping` true the ending is "packed or
// shipped."
std::string slipNotStampedText(int64_t ordernum, SlipNotStamped why, bool shipping) {
    std::string reason;
    switch (why) {
        case SlipNotStamped::Locked:
            reason = "the order is locked by another user";
            break;
        case SlipNotStamped::Cancelled:
            reason = "the order was cancelled in the meantime";
            break;
        case SlipNotStamped::Gone:
            reason = "the order is no longer in the ORDERS table";
            break;
    }
    return "The packing slip of order # " + std::to_string(ordernum) + " printed, but " + reason +
           ": it is not marked as packed" + (shipping ? " or shipped." : ".");
}

std::string slipFormMissingText(std::string_view form) {
    return "The packing slip form " + std::string(form) +
           " is not one of the program's layouts.  Unable to print packing slip.";
}

std::string slipPaymentMissingText(int64_t paynum) {
    return "Payment no. " + std::to_string(paynum) +
           ":  Not found in the PAYMENTS table or it is invalid.  Unable to print packing slip.";
}

// Adapts a loose argument list to the typed overload. An empty list becomes nullopt and gets the
// missing-parameter message; a first argument that is not a number becomes 0 and gets the
// invalid-number message. Further arguments are ignored.
int Print_Packing_Slip(core::Session& session, const std::vector<Value>& arguments) {
    if (arguments.empty()) {
        return Print_Packing_Slip(session, std::nullopt);
    }
    const Value& argument = arguments.front();
    return Print_Packing_Slip(session, argument.isNumeric() ? platform::integerOf(argument) : 0);
}

// Each check comes before the print and ends in -1. Once the slip has printed the result is 0,
// even if the order could not be stamped: the user is told, but the paper is already out.
int Print_Packing_Slip(core::Session& session, std::optional<int64_t> ordernum) {
    platform::Ui& ui = session.ui();
    if (!ordernum) {
        ui.message(std::string(kNoSlipParameterText));
        return -1;
    }
    if (*ordernum < 1) {
        ui.message(std::string(kInvalidSlipOrderText));
        return -1;
    }
    // The slip must show who sends it, so a company name is required unless a logo is used
    // instead.
    if (!config::rowLogical(session, "datacfg", "uselogo") &&
        config::rowText(session, "datacfg", "co_name").empty()) {
        ui.message(std::string(kNoCompanyNameText));
        return -1;
    }
    const std::string kept = session.selected();
    session.setMemvar("formnm", Value("P"));
    bool gwbannerflag = false;
    // Everything up to the print works on this copy, so the questions and the printed values agree
    // even if another user changes the order meanwhile.
    Record order = slipMemoryCopy(session, *ordernum);
    if (!platform::logicalOf(order.get("processed"))) {
        ui.message(std::string(kSlipNotProcessedText));
        return -1;
    }
    // The user has just answered "no", so there is no further message.
    if (!slipAgainAllowed(session, order)) {
        return -1;
    }
    const int64_t custnum = platform::integerOf(order.get("custnum"));
    // These two calls prepare what the layout reads: the addresses, the item lines in `itemp` and
    // the banner flag. They must run before `runLayout`, which picks up the `itemp` area and
    // `gwbannerflag` as they stand then.
    OrderAddresses addresses;
    (void)FillBillToShipToCursors(session, custnum, platform::integerOf(order.get("shiptocust")),
                                  'P', order, addresses);
    (void)UpdateItemLotTable(session, order, "PACK", gwbannerflag);
    // Looks at the stored table again, since the copy can't show that the order was deleted while
    // the questions were open.
    if (!rowByKey(core::storedTable(session, "orders"), "ordernum", *ordernum)) {
        ui.message(slipOrderMissingText(*ordernum));
        return -1;
    }
    const int64_t paynum = platform::integerOf(order.get("paynum"));
    // A payment number below 1 is refused without a search. The row itself is not used, only the
    // fact that it exists.
    if (paynum < 1 || !rowByKey(core::storedTable(session, "payments"), "paynum", paynum)) {
        ui.message(slipPaymentMissingText(paynum));
        return -1;
    }
    // An unset variable passes an empty form name on. `packingSlipLayout` makes the choice, and an
    // empty answer from it stops the slip before the customer is locked.
    const Value* slipForm = session.memvar("dftpackingslip");
    const std::string form =
        slipForm != nullptr ? platform::alltrim(platform::textOf(*slipForm)) : std::string();
    const std::string layout = packingSlipLayout(session.context().reportLayouts(), form);
    if (layout.empty()) {
        ui.message(slipFormMissingText(form));
        return -1;
    }
    // The customer stays locked, when it can be had, until the calling module ends.
    (void)core::openedTable(session, "cust", session.dataSet.datadir);
    (void)core::LockCust(session, custnum);
    // Opening and locking the customer may have changed the selected area. The same is done after
    // the print and after the stamp, so the caller finds its own area selected.
    session.select(kept);

    const int64_t shipvia = platform::integerOf(order.get("shipvia"));
    // Type "O" acts in three places: the banner, the `overnight` value and the stamp. The order's
    // own `overnight` flag sets only the value, so such an order sent by another method prints as
    // overnight but without the "Overnight" banner.
    const std::string type = payments::GetSMType(session, shipvia);
    std::string special;
    if (type == "O") {
        special = "Overnight";
    } else if (type == "S") {
        special = "2nd Day Air";
    }
    std::string carrier = platform::alltrim(payments::GetShipViaName(session, shipvia));
    // A name of "~" stands for no carrier text, so the banner stays blank.
    if (carrier == "~") {
        carrier.clear();
    }
    const platform::ReportOutcome outcome = runLayout(
        session, layout, session.area("itemp"), ReportRequest::Output::PrintDefault,
        documentValues(
            session, order, addresses,
            {{"formnm", Value("P")},
             {"gwbannerflag", Value(gwbannerflag)},
             {"specialshippingbanner", Value(special)},
             {"shippingcarrierbanner", Value(carrier)},
             {"overnight", Value(type == "O" || platform::logicalOf(order.get("overnight")))},
             {"batchno", Value(int64_t{0})}}));
    session.select(kept);
    // Anything but `Done` leaves the order unstamped, so a failed or abandoned print doesn't make
    // it look packed.
    if (outcome != platform::ReportOutcome::Done) {
        return -1;
    }
    if (const std::optional<SlipNotStamped> why =
            stampPrintedSlip(session, *ordernum, type == "O")) {
        ui.message(slipNotStampedText(*ordernum, *why));
    }
    session.select(kept);
    return 0;
}

namespace {

/// The record numbers of the orders that carry the payment number, lowest first.
std::vector<int64_t> paymentOrders(Table& orders, int64_t paynum) {
    const platform::KeptPlace kept(orders);
    std::vector<int64_t> recnos;
    (void)orders.setOrder("paynum");
    for (bool at = orders.seek(Value(paynum), platform::SeekMode::Exact);
         at && !orders.eof() && platform::integerOf(orders.get("paynum")) == paynum;
         orders.skip()) {
        recnos.push_back(orders.recno());
    }
    std::sort(recnos.begin(), recnos.end());
    return recnos;
}

// May return null, which each caller tests for.
Table* invoiceTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::Default,
                             "paynum", {}, core::OpenOrder::Keep);
}

}  // namespace

// Returns the invoice number, or -1 when nothing was printed. It doesn't store the number in the
// orders itself; the caller does that afterwards with `recordPrintedInvoice`.
int64_t printInvoiceDocument(core::Session& session, int64_t custnum, int64_t shiptocust,
                             int64_t paynum) {
    const std::string kept = session.selected();
    // Puts the caller's area back on every return below, early ones included. It holds `kept` by
    // reference, so `kept` has to be declared before it.
    struct Restore {
        core::Session& session;
        const std::string& alias;
        ~Restore() { session.select(alias); }
    } restore{session, kept};

    OrderAddresses addresses;
    {
        // No order has been read yet, so a blank `orders` row carries the two customer numbers
        // into the address lookup.
        Record caller(*session.store().registry().layout("orders"));
        caller.set("custnum", Value(custnum));
        caller.set("shiptocust", Value(shiptocust));
        (void)FillBillToShipToCursors(session, custnum, shiptocust, 'I', caller, addresses);
    }
    // Closes leftovers of an earlier document, so its item lines can't reach this invoice. This
    // happens even when the call then ends in -1.
    session.closeArea("itemp");
    session.closeArea("itemtemp");
    // Orders without a payment carry 0: they share no invoice.
    if (paynum < 1) {
        return -1;
    }
    Table* orders = invoiceTable(session, "orders");
    if (orders == nullptr) {
        return -1;
    }
    const platform::KeptPlace keptOrders(*orders);
    const std::vector<int64_t> recnos = paymentOrders(*orders, paynum);
    if (recnos.empty()) {
        return -1;
    }
    std::vector<Record> invoiced;
    // A row that can't be reached any more is left out; the invoice covers the remaining ones.
    for (int64_t recno : recnos) {
        if (orders->go(recno)) {
            invoiced.push_back(orders->record());
        }
    }
    if (invoiced.empty()) {
        return -1;
    }
    // The first order's number, or a new one that the orders take once the invoice printed.
    int64_t number = platform::integerOf(invoiced.front().get("invoice_no"));
    // Only the leading order is asked. With numbers 5012 and 0 the invoice is 5012; with 0 and
    // 5012 a new number is drawn, and `recordPrintedInvoice` later writes it to both.
    if (number <= 0) {
        number = order_entry::nextInvoiceNumber(session);
        if (number == -1) {
            return -1;
        }
    }
    platform::Decimal collected;
    // The collected amount is read only when the leading order is settled; otherwise `collected`
    // keeps its initial value.
    if (platform::logicalOf(invoiced.front().get("settled"))) {
        if (Table* payments = invoiceTable(session, "payments")) {
            const platform::KeptPlace keptPayments(*payments);
            (void)payments->setOrder("paynum");
            if (payments->seek(Value(paynum), platform::SeekMode::Exact)) {
                collected = platform::decimalOf(payments->get("collected"));
            }
        }
    }

    // `itemp` is prepared anew for each order, so its lines are gathered here. The layout then
    // runs over `itemtemp`, which holds the lines of all the orders.
    Table& itemtemp = freshWorkTable(session, "itemp", "itemtemp");
    platform::Decimal disc, subtotal, tax, shipping, total;
    for (Record& order : invoiced) {
        // Set on the row in memory only, so that `UpdateItemLotTable` sees the number the invoice
        // will carry.
        order.set("invoice_no", Value(number));
        bool gwbannerflag = false;
        (void)UpdateItemLotTable(session, order, "", gwbannerflag);
        if (Table* lines = session.area("itemp")) {
            for (lines->goTop(); !lines->eof(); lines->skip()) {
                Record row(itemtemp.schema());
                platform::copyShared(lines->record(), row);
                (void)itemtemp.append(row);
            }
        }
        // Two orders with an `odr_total` of 40.00 and 25.50 give a `total` of 65.50; the other
        // four sums work alike.
        disc += platform::decimalOf(order.get("odr_disc"));
        subtotal += platform::decimalOf(order.get("subtotal"));
        tax += platform::decimalOf(order.get("tax"));
        shipping += platform::decimalOf(order.get("shipping"));
        total += platform::decimalOf(order.get("odr_total"));
    }
    Table& summary = freshWorkTable(session, "temp_orderttl", "temp_orderttl");
    Record sums(summary.schema());
    // The summary row is the leading order with the sums added in fields of their own. Whatever is
    // not summed, such as the ship method, is therefore printed from that order.
    platform::copyShared(invoiced.front(), sums);
    sums.set("sum_disc", Value(disc));
    sums.set("sum_subttl", Value(subtotal));
    sums.set("sum_tax", Value(tax));
    sums.set("sum_ship", Value(shipping));
    sums.set("sum_odrttl", Value(total));
    (void)summary.append(sums);
    // Set before the hook is called, so custom code can read it; the standard layout gets the same
    // amount among its values.
    session.setMemvar("vn_collected", Value(collected));

    // Custom code that returns true counts as a finished print: the number is returned, and the
    // caller goes on to record it.
    if (core::Check_For_Custom_Code(
            session, kInvoicePrintHook, session.startup.versioncode,
            {Value(session.login.lastid), Value(session.login.debugmode)})) {
        return number;
    }
    // A preview appears only for a support login in debug mode; everyone else prints straight to
    // the default printer.
    const ReportRequest::Output output = session.isSupportLogin() && session.login.debugmode
                                             ? ReportRequest::Output::PreviewPrintDialog
                                             : ReportRequest::Output::PrintDefault;
    // The shared invoice layout prints the order totals under the order's own names: for
    // a payment they are the sums over its orders.
    const platform::ReportOutcome outcome =
        runLayout(session, std::string(kInvoiceLayoutName), &itemtemp, output,
                  withCents(documentValues(session, summary.record(), addresses,
                                           {{"formnm", Value("")},
                                            {"invoice_no", Value(number)},
                                            {"odr_disc", Value(disc)},
                                            {"subtotal", Value(subtotal)},
                                            {"tax", Value(tax)},
                                            {"shipping", Value(shipping)},
                                            {"odr_total", Value(total)},
                                            {"vn_collected", Value(collected)},
                                            {"batchno", Value(int64_t{0})}})));
    return outcome == platform::ReportOutcome::Done ? number : -1;
}

// Writes the number to all orders of the payment and, if they are settled, the invoice date to the
// payment. It opens no transaction of its own, so the caller must supply one, as `Print_Invoice`
// does.
void recordPrintedInvoice(core::Session& session, int64_t paynum, int64_t number) {
    Table* orders = invoiceTable(session, "orders");
    // Orders without a payment all carry 0, so a `paynum` below 1 would give unrelated orders the
    // same invoice number.
    if (orders == nullptr || paynum < 1) {
        return;
    }
    const platform::KeptPlace keptOrders(*orders);
    const std::vector<int64_t> recnos = paymentOrders(*orders, paynum);
    bool settled = false;
    for (size_t i = 0; i < recnos.size(); ++i) {
        if (!orders->goLockingRow(recnos[i])) {
            continue;
        }
        // The leading order decides for the whole payment, the same one `printInvoiceDocument`
        // asks before it reads the collected amount.
        if (i == 0) {
            settled = platform::logicalOf(orders->get("settled"));
        }
        // On a reprint the orders already have the number, so no row is rewritten.
        if (platform::integerOf(orders->get("invoice_no")) != number) {
            orders->replace("invoice_no", Value(number));
        }
    }
    if (!settled) {
        return;
    }
    if (Table* payments = invoiceTable(session, "payments")) {
        const platform::KeptPlace keptPayments(*payments);
        (void)payments->setOrder("paynum");
        // Filled only while empty: a reprint keeps the date of the first invoice.
        if (payments->seek(Value(paynum), platform::SeekMode::Exact) &&
            payments->get("invoice_dt").isEmpty()) {
            payments->replace("invoice_dt", Value(session.clock().today()));
        }
    }
}

// Prints first and opens the transaction afterwards, so no rows stay locked while the printer or a
// dialog is busy. A negative number means no invoice came out, and then nothing is recorded.
int64_t Print_Invoice(core::Session& session, int64_t custnum, int64_t shiptocust, int64_t paynum) {
    const int64_t number = printInvoiceDocument(session, custnum, shiptocust, paynum);
    if (number < 0) {
        return -1;
    }
    Table* orders = invoiceTable(session, "orders");
    if (orders == nullptr) {
        return -1;
    }
    const std::string kept = session.selected();
    platform::Transaction transaction(orders->database().connection());
    // The numbers on the orders and the date on the payment are committed together.
    recordPrintedInvoice(session, paynum, number);
    transaction.commit();
    session.select(kept);
    return number;
}

// Adds the row for a new batch of invoices and returns its number, or -1 when no number could be
// had or the table didn't open. The row starts as "INCOMPLETE", and nothing here changes that
// later. `invoice_batches_info` is deliberately left selected, unlike in the print functions
// above, which go back to the caller's area.
int64_t Update_Invoice_Batch_Info(core::Session& session) {
    const int64_t number = core::GetRecNo(session, "invoice_batches_info", "invbatchno");
    if (number == -1) {
        return -1;
    }
    Table* batches = core::openedTable(session, "invoice_batches_info", session.dataSet.datadir);
    if (batches == nullptr) {
        return -1;
    }
    Record row(batches->schema());
    row.set("invbatchno", Value(number));
    row.set("print_dttm", Value(session.clock().now()));
    row.set("prt_status", Value("INCOMPLETE"));
    (void)batches->append(row);
    session.select("invoice_batches_info");
    return number;
}

}  // namespace quorvane::printing

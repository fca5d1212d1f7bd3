/*
 * Prints an order's work order, packing slip, picking ticket or invoice and records what was
 * printed. PrintForm recomputes the totals, passes the save gate, asks the operator, fills the
 * address and line tables and then runs the document, through the client's own program where one
 * takes over, else through the report service. Stamps go by way of OrderRows to the stored row,
 * the `COrdsTmp` row and the memory copy, and the memory copy is read back from the `COrdsTmp` row
 * at the end, so a stamp has to reach that row to last. Invoice numbers come from a counter seeded
 * from the configuration, and an order keeps the number it once got.
 */
#include "order_entry/order_printing.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/custom_code.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "payments/payment_helpers.h"
#include "printing/print_order.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::order_entry {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The stamps a print leaves: on the order's `orders` row, its `COrdsTmp` row and in the
/// memory copy, so that the reload at the end of the print keeps them.
class OrderRows {
public:
    // Looks the order up twice: by key in `orders`, and by a walk through `COrdsTmp`, whose record
    // number is kept so that later calls can return to the row after the table has moved.
    OrderRows(core::Session& session, OrderState& order) : m_session(session), m_order(order) {
        const int64_t ordernum = order.whole("ordernum");
        m_orders =
            core::openedTable(session, "orders", session.dataSet.datadir, core::ModeClause::Default,
                              "ordernum", {}, core::OpenOrder::OnTag);
        seekOrder();
        Table& tab = orderWorkTable(session, kOrdersWorkTable);
        for (tab.goTop(); !tab.eof(); tab.skip()) {
            if (platform::integerOf(tab.get("ordernum")) == ordernum) {
                m_workRow = tab.recno();
                break;
            }
        }
        // The walk found no match and ran off the end, so the table is put back on its first row.
        if (m_workRow == 0) {
            tab.goTop();
        }
    }

    /// The order's `orders` row is current.
    bool stored() const { return m_orders != nullptr && !m_orders->eof() && m_orders->found(); }
    // A caller learns from nullptr that the order has no stored row, and so cannot read or write
    // some other order's row by mistake.
    Table* orders() { return stored() ? m_orders : nullptr; }

    // Either table row may be missing and is then passed over, but the memory copy takes the
    // fields in any case. The `COrdsTmp` row must get them too, because reload() later overwrites
    // the memory copy from it.
    void stamp(const std::vector<std::pair<std::string, Value>>& fields) {
        if (stored()) {
            m_orders->replace(fields);
        }
        if (Table* tab = workRow()) {
            tab->replace(fields);
        }
        for (const auto& [field, value] : fields) {
            m_order.set(field, value);
        }
    }

    /// The stamps of an accepted print, on the stored row in one transaction with the
    /// replenishment club's dates when `clubDates`.
    void stampPrinted(const std::vector<std::pair<std::string, Value>>& fields, bool clubDates) {
        // A client program run for the print may have moved the table.
        seekOrder();
        // Without a stored row there is nothing to join in a transaction: the work row and memory
        // are stamped, and the club dates are left alone even when `clubDates` is set.
        if (!stored()) {
            stamp(fields);
            return;
        }
        platform::Transaction transaction(m_orders->database().connection());
        stamp(fields);
        if (clubDates) {
            (void)clubs::Update_Last_Dates_And_Next_Due_Date(m_session, m_order.whole("ordernum"),
                                                             false, true);
        }
        // The commit comes after both the stamps and the club dates; an exception from either
        // skips it, so the stored row is not committed without its dates.
        transaction.commit();
    }

    /// The memory copy read back from the order's `COrdsTmp` row, the customer number kept.
    void reload() {
        Table* tab = workRow();
        if (tab == nullptr) {
            return;
        }
        // Taken out before readFrom, which would replace it with the row's value, and put back
        // afterwards.
        const Value custnum = m_order.get("custnum");
        m_order.readFrom(tab->record());
        m_order.set("custnum", custnum);
    }

private:
    // Sets the `ordernum` order again before each seek, since the value sought is an order number
    // and other code may have put the table in another order.
    void seekOrder() {
        const int64_t ordernum = m_order.whole("ordernum");
        if (m_orders != nullptr && ordernum > 0) {
            (void)m_orders->setOrder("ordernum");
            (void)m_orders->seek(Value(ordernum), platform::SeekMode::Exact);
        }
    }

    // Goes back to the remembered row on each call instead of trusting the table's position. This
    // moves the current row of `COrdsTmp`, and gives nullptr when the order had no row or the row
    // can no longer be reached.
    Table* workRow() {
        if (m_workRow == 0) {
            return nullptr;
        }
        Table& tab = orderWorkTable(m_session, kOrdersWorkTable);
        return tab.go(m_workRow) ? &tab : nullptr;
    }

    core::Session& m_session;
    OrderState& m_order;
    // Not owned: the class uses the open table but never closes it. It can be nullptr, which
    // stored() tests first.
    Table* m_orders = nullptr;
    // Record number of the order in `COrdsTmp`; 0 means that no row was found.
    int64_t m_workRow = 0;
};

// Only a work table can be emptied here: the cast fails for any other kind of table, and the
// exception comes before a row is touched.
platform::WorkTable& emptyWorkTable(core::Session& session, std::string_view alias) {
    Table& table = orderWorkTable(session, alias);
    auto* work = dynamic_cast<platform::WorkTable*>(&table);
    if (work == nullptr) {
        throw std::logic_error(std::string(alias) + " is not a work table");
    }
    work->zap();
    return *work;
}

/// What every document prints of the order's header.
constexpr const char* kHeaderFields[] = {
    "ordernum",   "odr_date", "custnum",  "shiptocust", "odr_type",  "advert",     "catnum",
    "couponcode", "subtotal", "odr_disc", "tax",        "shipping",  "odr_total",  "invoice_no",
    "sales_id",   "giftmsg",  "odr_comm", "weight",     "shiptrack", "fxshipdate",
};

/// The output of a document: the preview for the support login in debug mode where the
/// document allows it, else the printer after the printer dialog.
platform::ReportRequest::Output outputFor(core::Session& session, bool previewForSupport) {
    if (previewForSupport && session.isSupportLogin() && session.login.debugmode) {
        return platform::ReportRequest::Output::Preview;
    }
    return platform::ReportRequest::Output::PrintDialog;
}

/// Runs one document; Done only when the report service accepted it.
platform::ReportOutcome runDocument(core::Session& session, const OrderState& order,
                                    std::string_view layout, Table* rows,
                                    platform::ReportRequest::Output output,
                                    std::map<std::string, Value> values) {
    platform::ReportService* reports = session.context().reports();
    // Without a report service the outcome is Failed, so the callers make no stamps.
    if (reports == nullptr) {
        return platform::ReportOutcome::Failed;
    }
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.rows = rows;
    request.output = output;
    for (const char* field : kHeaderFields) {
        // A field the order does not have is left out of the values instead of being sent blank.
        if (order.has(field)) {
            request.values[field] = order.get(field);
        }
    }
    addAddressLines(session, request.values, "billcust", "bill_");
    addAddressLines(session, request.values, "tocust", "ship_");
    // These go in last, so a document's own value replaces a header or address value of the same
    // name.
    for (auto& [name, value] : values) {
        request.values[name] = std::move(value);
    }
    // Text lines show values as they are: amounts go in with their cents.
    for (auto& [name, value] : request.values) {
        // The document's own values are in the map by now, so an amount such as `vn_collected` is
        // turned into text just like the header's amounts.
        if (value.isDecimal()) {
            value = Value(value.decimal().toString(2));
        }
    }
    if (rows != nullptr) {
        rows->goTop();
    }
    return reports->run(request);
}

/// The replacing hook of the client's custom code: true when a client program printed.
bool hookTookOver(core::Session& session, int hook) {
    return core::Check_For_Custom_Code(
        session, hook, session.startup.versioncode,
        {Value(session.login.lastid), Value(session.login.debugmode)});
}

/// Warns about a document printed before and asks again; false (after its notice) when
/// the operator keeps the one print.
bool againAllowed(core::Session& session, std::string_view printedText, std::string_view question,
                  std::string_view notPrinted) {
    session.ui().message("Warning! \n\n" + std::string(printedText));
    if (session.ui().yesno(std::string(question), false)) {
        return true;
    }
    session.ui().message(std::string(notPrinted));
    return false;
}

std::string nowText(core::Session& session) {
    return session.clock().now().timeText();
}

/// The order's payment row, positioned; nullptr when the order has none or it is missing.
Table* paymentOf(core::Session& session, const OrderState& order) {
    // Zero or a negative `paynum` means the order has no payment, so the table is not even opened.
    const int64_t paynum = order.whole("paynum");
    if (paynum <= 0) {
        return nullptr;
    }
    Table* payments =
        core::openedTable(session, "payments", session.dataSet.datadir, core::ModeClause::Default,
                          "paynum", {}, core::OpenOrder::OnTag);
    // The result is the table itself standing on the row found, so another seek in `payments`
    // changes what the caller's pointer shows.
    if (payments == nullptr || !payments->seek(Value(paynum), platform::SeekMode::Exact)) {
        return nullptr;
    }
    return payments;
}

/// The collected amount an invoice shows: the payment's `collected` on a settled order.
platform::Decimal collectedForInvoice(core::Session& session, const OrderState& order) {
    // An unsettled order, and a settled one whose payment row is missing, both give a zero amount,
    // so the invoice has a figure to show in each case.
    if (!order.flag("settled")) {
        return platform::Decimal();
    }
    Table* payment = paymentOf(session, order);
    return payment == nullptr ? platform::Decimal()
                              : platform::decimalOf(payment->get("collected"));
}

/// A settled order's payment gets its first invoice date once an invoice was printed.
void stampInvoiceDate(core::Session& session, const OrderState& order) {
    if (!order.flag("settled")) {
        return;
    }
    // A reprint finds `invoice_dt` filled and keeps the earlier date.
    if (Table* payment = paymentOf(session, order);
        payment != nullptr && payment->get("invoice_dt").isEmpty()) {
        payment->replace("invoice_dt", Value(session.clock().today()));
    }
}

}  // namespace

// Reads the first row of the table open as `alias` and adds five values whose names start with
// `prefix`: with "bill_" they are `bill_name`, `bill_company`, `bill_street`, `bill_place` and
// `bill_country`. addressLines builds its placeholders from the same names, so the two must change
// together. A table that is not open or has no rows adds nothing, and the names are then absent
// from the map. The table is left on its first row.
void addAddressLines(core::Session& session, std::map<std::string, Value>& values,
                     std::string_view alias, const std::string& prefix) {
    Table* table = session.area(alias);
    if (table == nullptr) {
        return;
    }
    table->goTop();
    if (table->eof()) {
        return;
    }
    const Record& row = table->record();
    auto text = [&](const char* field) {
        return platform::alltrim(platform::textOf(row.get(field)));
    };
    std::string name = text("firstname");
    if (!text("lastname").empty()) {
        // The space is added only after a first name, so a row with just a last name does not
        // start with a blank.
        name += (name.empty() ? "" : " ") + text("lastname");
    }
    values[prefix + "name"] = Value(name);
    values[prefix + "company"] = Value(text("company"));
    std::string street = text("addr");
    if (!text("addr2").empty()) {
        // "12 Main St" with a second line "Apt 4" becomes "12 Main St - Apt 4".
        street += " - " + text("addr2");
    }
    values[prefix + "street"] = Value(street);
    // "Dayton", "OH" and "45402" give "Dayton, OH 45402"; without a city the comma goes too,
    // giving "OH 45402". The space before the zip code is there even when the state is empty.
    values[prefix + "place"] = Value(text("city") + (text("city").empty() ? "" : ", ") +
                                     text("state") + " " + text("zipcode"));
    values[prefix + "country"] = Value(text("country"));
}

std::string_view printQuestion(char document) {
    switch (document) {
        case kWorkOrderDocument:
            return "Print Work Order?";
        case kPackingSlipDocument:
            return "Print Packing Slip?";
        case kPickingTicketDocument:
            return "Print Picking Ticket?";
        case kInvoiceDocument:
            return "Print Invoice?";
        default:
            // An unknown letter has no question, which is how PrintForm recognises a document it
            // cannot print.
            return {};
    }
}

namespace {

/// The invoice counter seeded from `datacfg.beg_inv_no` when it is missing; false after the
/// message when it could not be.
bool invoiceCounterReady(core::Session& session) {
    // The seed is one below the configured first number: 5000 seeds 4999, which leaves 5000 as the
    // next to draw. With no positive `beg_inv_no` nothing is seeded, and the counter still counts
    // as ready.
    const int64_t begin = platform::integerOf(config::rowValue(session, "datacfg", "beg_inv_no"));
    if (begin > 0 && !core::SeedRecNo(session, "orders", "invoice_no", begin - 1)) {
        session.ui().message(std::string(kNoInvoiceNumberText));
        return false;
    }
    return true;
}

}  // namespace

// Draws a number without writing it to an order, so storing it is up to the caller. On failure the
// message has been shown already and -1 comes back.
int64_t nextInvoiceNumber(core::Session& session) {
    if (!invoiceCounterReady(session)) {
        return -1;
    }
    const int64_t number = core::GetRecNo(session, "orders", "invoice_no");
    if (number == -1) {
        session.ui().message(std::string(kNoInvoiceNumberText));
    }
    return number;
}

// Works on whichever `orders` row is current, so the caller must have positioned the table on the
// order first. A number already stored there is returned as it is; otherwise one is drawn and
// written to the row at once.
int64_t Get_Invoice_Num(core::Session& session) {
    Table* orders = session.area("orders");
    if (!invoiceCounterReady(session)) {
        return -1;
    }
    if (orders == nullptr || orders->eof()) {
        session.ui().message(std::string(kNoInvoiceNumberText));
        return -1;
    }
    // The selected work area is put back on both ways out below, since drawing a number may change
    // it.
    const std::string kept = session.selected();
    // Clears any filter on `orders`, and the table is still unfiltered when the method returns.
    orders->setFilter(std::function<bool(const Record&)>());
    // An order that already has a number gets the same one on a reprint, and none is drawn from
    // the counter.
    if (const int64_t stored = platform::integerOf(orders->get("invoice_no")); stored > 0) {
        session.select(kept);
        return stored;
    }
    // Drawing the number may move the table to read the highest key when the counter is
    // new; the order's row and the table's order are put back for the stamp.
    const int64_t recno = orders->recno();
    const std::string order = orders->order();
    const int64_t number = core::GetRecNo(session, "orders", "invoice_no");
    (void)orders->setOrder(order);
    (void)orders->go(recno);
    session.select(kept);
    // Tested only after the row, the table order and the selection are back, so a failed draw
    // leaves them as they were too.
    if (number == -1) {
        session.ui().message(std::string(kNoInvoiceNumberText));
        return -1;
    }
    // Must come after the return to the order's row, or the number could be written to whichever
    // row the draw left current.
    orders->replace("invoice_no", Value(number));
    return number;
}

// False means the request was turned down before the operator was asked: a packing slip for an
// unprocessed or shipped order, a failed save gate or an unknown document. True covers everything
// after the question, including the answer no, an undefined set, a declined reprint and an aborted
// invoice, so it does not tell the caller that something was printed.
bool PrintForm(OrderScreen& screen, char document, const PrintSaveGate& saveGate) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    platform::Ui& ui = session.ui();

    // Done ahead of the save gate, so that the gate and the document both work with the recomputed
    // totals.
    ReCalcTotals(session, order);
    // These two tests come before the save gate, so a slip that is refused does not set off a
    // save.
    if (document == kPackingSlipDocument) {
        if (!order.flag("processed")) {
            ui.message(std::string(kPackingSlipUnprocessedText));
            return false;
        }
        if (!platform::alltrim(order.text("shiptrack")).empty()) {
            ui.message(std::string(kPackingSlipShippedText));
            return false;
        }
    }
    // A missing gate counts as a failed one: nothing prints unless a save check was supplied and
    // passed.
    if (!saveGate || !saveGate()) {
        ui.message(std::string(kUnsavedPrintText));
        return false;
    }
    const std::string_view question = printQuestion(document);
    // An unknown document letter ends here, after the save gate has already run.
    if (question.empty()) {
        return false;
    }
    if (!ui.yesno(std::string(question))) {
        return true;
    }

    // The packing slip and picking ticket use the same two words again for psPrintStamps once the
    // print is accepted.
    const char* lotKind = document == kPackingSlipDocument     ? "PACK"
                          : document == kPickingTicketDocument ? "PICK"
                                                               : "";
    // The address tables and the line table are those every document of one order prints
    // from. The work order's first print marks the order printed, but only once accepted.
    platform::Record memory = order.vars;
    printing::OrderAddresses addresses;
    (void)printing::FillBillToShipToCursors(session, order.whole("custnum"),
                                            order.whole("shiptocust"), document, memory, addresses);
    // Read before any stamp is made, because stamping sets `printed` in the memory copy as well.
    const bool firstWorkOrder = document == kWorkOrderDocument && !order.flag("printed");
    bool gwbannerflag = false;
    if (printing::UpdateItemLotTable(session, order.vars, lotKind, gwbannerflag) == -1) {
        // A set whose components cannot be listed would leave the ticket short of its
        // items: it is not printed, as a batch leaves such an order unprinted.
        ui.message(std::string(kUndefinedSetText) + std::string(kPickingTicketNotPrintedText));
        // This way out does not reach the clean-up at the end of the method, so it has to drop the
        // lines filled so far itself.
        emptyWorkTable(session, "itemp");
        return true;
    }
    // Built after the save gate, because the constructor looks the order up by the number in
    // memory, which a new order may get only when it is saved.
    OrderRows rows(session, order);
    std::map<std::string, Value> values{{"gwbannerflag", Value(gwbannerflag)},
                                        {"batchno", Value(int64_t{-1})},
                                        {"gc_bill_to_cust", Value(addresses.gc_bill_to_cust)},
                                        {"gc_ship_to_cust", Value(addresses.gc_ship_to_cust)},
                                        {"gc_billto_country", Value(addresses.gc_billto_country)},
                                        {"gc_shipto_country", Value(addresses.gc_shipto_country)}};
    const platform::Date today = session.clock().today();
    // A document counts as printed when the report service accepted it or the client's own
    // program printed it; the stamps come only then.
    const auto accepted = [](platform::ReportOutcome outcome) {
        return outcome == platform::ReportOutcome::Done;
    };

    switch (document) {
        case kWorkOrderDocument: {
            Table& lines = lineTable(session);
            lines.setFilter([](const Record& line) {
                return isActiveLine(platform::textOf(line.get("it_status")));
            });
            // The client's program is tried first; when it has printed, the short circuit keeps
            // the standard layout from printing a second copy.
            const bool printed = hookTookOver(session, kWorkOrderHook) ||
                                 accepted(runDocument(session, order, kWorkOrderLayout, &lines,
                                                      outputFor(session, true), values));
            // Removed whether or not anything printed: the line table belongs to the session, so
            // the filter would otherwise outlast this document and hide cancelled lines elsewhere.
            lines.setFilter(std::function<bool(const Record&)>());
            if (printed) {
                std::vector<std::pair<std::string, Value>> fields{
                    {"print_dt", Value(today)}, {"print_tm", Value(nowText(session))}};
                // Later prints renew only the date and time; `printed` is added to the stamps just
                // once.
                if (firstWorkOrder) {
                    fields.emplace_back("printed", Value(true));
                }
                rows.stampPrinted(fields, false);
            }
            break;
        }
        case kPackingSlipDocument: {
            // The picking ticket tests the same `psprtdate`, so a date in it makes either document
            // ask again, whichever of the two was printed before.
            const bool first = order.get("psprtdate").isEmpty();
            if (!first && !againAllowed(session, kPackingSlipPrintedText, kPackingSlipAgainQuestion,
                                        kPackingSlipNotPrintedText)) {
                break;
            }
            // Despite its name, the value is true on the first print and false on a repeat.
            values["psprinted"] = Value(first);
            // No client program is asked for this document; it goes straight to the report
            // service, with the printer dialog even for the support login.
            if (accepted(runDocument(session, order, kPackingSlipLayout, session.area("itemp"),
                                     outputFor(session, false), values))) {
                rows.stampPrinted(printing::psPrintStamps(session, "PACK"), false);
            }
            break;
        }
        case kPickingTicketDocument: {
            const bool first = order.get("psprtdate").isEmpty();
            if (!first &&
                !againAllowed(session, kPickingTicketPrintedText, kPickingTicketAgainQuestion,
                              kPickingTicketNotPrintedText)) {
                break;
            }
            values["psprinted"] = Value(first);
            std::string hold;
            // The hold is read from the stored row and not from the memory copy, so an order
            // without a stored row prints no hold banner.
            if (Table* stored = rows.orders();
                stored != nullptr && platform::logicalOf(stored->get("shphold"))) {
                hold = "HOLD UNTIL " + stored->get("shpholddt").display();
            }
            std::string special;
            // The overnight flag wins: the ship method's type is looked up only for an order
            // without it, and any type other than "S" leaves the banner empty.
            if (order.flag("overnight")) {
                special = "Overnight";
            } else if (payments::GetSMType(session, order.whole("shipvia")) == "S") {
                special = "2nd Day Air";
            }
            values["packandholdbanner"] = Value(hold);
            values["specialshippingbanner"] = Value(special);
            // The carrier banner is the same on each ticket, whatever `shipvia` holds.
            values["shippingcarrierbanner"] = Value(std::string("UPS"));
            if (hookTookOver(session, kPickingTicketHook) ||
                accepted(runDocument(session, order, kPickingTicketLayout, session.area("itemp"),
                                     outputFor(session, false), values))) {
                // The picking ticket is the one document here that also brings the replenishment
                // club's dates up to date, in the same transaction as its stamps.
                rows.stampPrinted(printing::psPrintStamps(session, "PICK"), true);
            }
            break;
        }
        case kInvoiceDocument: {
            // Starting at -1 lets a missing stored row and a failed draw end in the same abort
            // below.
            int64_t number = -1;
            if (rows.orders() != nullptr) {
                // Get_Invoice_Num acts on the current `orders` row, which `rows` has positioned;
                // it is called only when that row is the order's, so a number cannot land on
                // another order.
                number = Get_Invoice_Num(session);
            } else {
                ui.message(std::string(kNoInvoiceNumberText));
            }
            if (number == -1) {
                ui.message(std::string(kPrintAbortedText));
                break;
            }
            // The number is the order's from now on, printed or not: it is on the invoice.
            rows.stamp({{"invoice_no", Value(number)}});
            values["vl_use_orders_table"] = Value(true);
            values["vn_collected"] = Value(collectedForInvoice(session, order));
            if (hookTookOver(session, kInvoiceHook) ||
                accepted(runDocument(session, order, kInvoiceLayout, &lineTable(session),
                                     outputFor(session, true), values))) {
                // The date goes on the payment row, not on the order, and only after an accepted
                // print, unlike the invoice number, which is stamped before printing.
                stampInvoiceDate(session, order);
            }
            break;
        }
        default:
            break;
    }

    // Each case leaves the switch by break, so a declined reprint or an aborted invoice also
    // passes through this clean-up and the reload.
    emptyWorkTable(session, "itemp");
    rows.reload();
    // Read after the reload, so that it is the type in the `COrdsTmp` row; a blank type leaves the
    // screen's own letter as it was.
    if (const char type = order.code("odr_type"); type != '\0') {
        screen.cordertype = type;
    }
    return true;
}

namespace {

platform::TextLine textLine(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn c;
    c.caption = std::move(caption);
    c.field = std::move(field);
    c.width = width;
    return c;
}

// The names in braces are placeholders for the values addAddressLines puts in the request under
// the same prefix. The closing empty line sets the address apart from what follows.
std::vector<platform::TextLine> addressLines(const std::string& title, const std::string& prefix) {
    return {textLine(title),
            textLine("{" + prefix + "name}"),
            textLine("{" + prefix + "company}"),
            textLine("{" + prefix + "street}"),
            textLine("{" + prefix + "place} {" + prefix + "country}"),
            textLine("")};
}

// Builds the frame the documents share. The page header runs from the order line through the
// banners to the billing and shipping addresses; `prices` adds the amount columns and the summary,
// and without it the columns stop at the quantity.
platform::ReportLayout document(std::string name, std::string title,
                                std::vector<platform::TextLine> banners, bool prices) {
    platform::ReportLayout layout;
    layout.name = std::move(name);
    layout.title = {textLine(std::move(title))};
    layout.pageHeader = {
        textLine("Order #: {ordernum}    Date: {odr_date}    Sales ID: {sales_id}")};
    for (platform::TextLine& banner : banners) {
        layout.pageHeader.push_back(std::move(banner));
    }
    for (auto& line : addressLines("Bill To:", "bill_")) {
        layout.pageHeader.push_back(std::move(line));
    }
    for (auto& line : addressLines("Ship To:", "ship_")) {
        layout.pageHeader.push_back(std::move(line));
    }
    layout.columns = {column("Item", "item", 90), column("Description", "desc", 200),
                      column("Qty", "quanto", 40)};
    if (prices) {
        layout.columns.push_back(column("Price", "it_unlist", 60));
        layout.columns.push_back(column("Disc", "discount", 50));
        layout.columns.push_back(column("Total", "itemtotal", 70));
        // These placeholders are filled from the header fields runDocument copies, so a further
        // amount here also needs an entry in kHeaderFields or among the document's own values.
        layout.summary = {textLine(""),
                          textLine("Subtotal: {subtotal}"),
                          textLine("Discount: {odr_disc}"),
                          textLine("Shipping: {shipping}"),
                          textLine("Tax: {tax}"),
                          textLine("Total: {odr_total}")};
    }
    return layout;
}

}  // namespace

// Registers the layouts under the same name constants that PrintForm passes to runDocument, which
// keeps the request and the catalog in step.
void registerOrderPrintingLayouts(platform::ReportCatalog& catalog) {
    catalog.add(document(std::string(kWorkOrderLayout), "Work Order", {}, true));
    // The packing slip and picking ticket are the print batches' layouts (printing).
    platform::ReportLayout invoice = document(std::string(kInvoiceLayout), "Invoice",
                                              {textLine("Invoice #: {invoice_no}")}, true);
    // Added here and not in the shared frame, because only the invoice supplies `vn_collected`. It
    // follows the order total as the last summary line.
    invoice.summary.push_back(textLine("Collected: {vn_collected}"));
    catalog.add(std::move(invoice));
}

}  // namespace quorvane::order_entry

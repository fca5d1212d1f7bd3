#include "order_entry/order_split.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_state.h"
#include "platform/context.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/deferred_ui.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using core::Session;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "ORDER_SPLIT";

/// The fields a back order split off an order that keeps lines of its own starts without:
/// the order's processing, printing, shipping, settlement and export marks and its history.
constexpr std::array<std::string_view, 37> kClearedFields = {
    "ship_date",  "historical", "processed", "printed",    "ocordernum", "ocbatchnum", "ccbatchnum",
    "senttopos",  "print_dt",   "print_tm",  "paynum",     "approval",   "fxshipdate", "shipcost",
    "shiptrack",  "shipping",   "overnight", "psprtdate",  "psprttime",  "validcc",    "reas_type",
    "rorzvreasn", "zerocmtnum", "zerovalue", "posprog",    "posexpnum",  "settled",    "icvsettled",
    "settapprov", "psbatchnum", "psgroup",   "psbatchseq", "bonotice",   "boetadate",  "completed",
    "odrstatus",  "invoice_no"};

/// Selects the caller's work area again however the split ends.
class KeptSelection {
public:
    explicit KeptSelection(Session& session) : m_session(session), m_alias(session.selected()) {}
    ~KeptSelection() { m_session.select(m_alias); }
    KeptSelection(const KeptSelection&) = delete;
    KeptSelection& operator=(const KeptSelection&) = delete;

private:
    Session& m_session;
    std::string m_alias;
};

void invalidParameters(Session& session, std::string_view procedure) {
    session.ui().message("Invalid parameter(s).  " + std::string(procedure));
}

/// The stored lines of an order, read through `items` on its `ordernum` tag.
std::vector<Record> storedLinesOf(Table& items, int64_t ordernum) {
    std::vector<Record> lines;
    for (bool found = items.seek(Value(ordernum), platform::SeekMode::Exact);
         found && !items.eof() && platform::integerOf(items.get("ordernum")) == ordernum;
         items.skip()) {
        lines.push_back(items.record());
    }
    return lines;
}

/// The working copy (laid out as `layout`) of an order's stored lines: the active
/// back-ordered ones (the lines that move), or every line that is not back-ordered.
std::vector<Record> workingCopy(const platform::TableSchema& layout,
                                const std::vector<Record>& stored, bool moving) {
    std::vector<Record> lines;
    for (const Record& line : stored) {
        const bool backOrdered = platform::logicalOf(line.get("backorderd"));
        const bool take = moving
                              ? backOrdered && isActiveLine(platform::textOf(line.get("it_status")))
                              : !backOrdered;
        if (take) {
            Record row(layout);
            copyShared(line, row);
            lines.push_back(std::move(row));
        }
    }
    return lines;
}

/// The rows of a table, each a copy, from its top; the table keeps its place.
std::vector<Record> rowsOf(Table& table) {
    const platform::KeptPlace kept(table);
    std::vector<Record> rows;
    for (table.goTop(); !table.eof(); table.skip()) {
        rows.push_back(table.record());
    }
    return rows;
}

Decimal subTotalOf(char kind, const std::vector<Record>& lines) {
    Decimal sum;
    if (kind != kZeroValueOrder) {
        for (const Record& line : lines) {
            if (isActiveLine(platform::textOf(line.get("it_status"))) &&
                (kind == kBackOrder || !platform::logicalOf(line.get("backorderd")))) {
                sum += platform::decimalOf(line.get("it_total"));
            }
        }
    }
    return sum;
}

/// The error-log texts of an order that lacks its customer, main order or own number; the
/// split goes on regardless.
std::vector<std::string> splitDiagnostics(const OrderState& order) {
    const std::string head =
        "Attempting to split order # " + std::to_string(order.whole("ordernum"));
    std::vector<std::string> texts;
    if (order.whole("custnum") == 0) {
        texts.push_back(head + " Cust # was equal to zero.");
    }
    if (order.whole("backodrnum") == 0) {
        texts.push_back(head + " B/O # was equal to zero.");
    }
    if (order.whole("ordernum") == 0) {
        texts.push_back(head + " Order # was equal to zero.");
    }
    return texts;
}

/// The header of the new back order, from a copy of the order's fields.
void settleBackOrderHeader(Session& session, OrderState& backOrder, int64_t mainOrder,
                           bool emptyParent) {
    backOrder.set("backodrnum", Value(mainOrder));
    backOrder.set("odr_type", Value(std::string(1, kBackOrder)));
    backOrder.set("odr_status", Value(std::string(1, kActive)));
    if (emptyParent) {
        return;
    }
    const platform::TableSchema& layout = backOrder.vars.schema();
    for (std::string_view name : kClearedFields) {
        if (const platform::FieldDef* field = layout.field(name)) {
            backOrder.set(name, Value::blank(field->kind()));
        }
    }
    backOrder.set("createdate", Value(session.clock().today()));
}

/// The main order a back order split off `ordernum` belongs to: the order itself, or the
/// main order of a back order or refund (its last seven digits).
int64_t mainOrderFor(int64_t ordernum) {
    return kindOfOrderNumber(ordernum) == '\0' ? ordernum : mainOrderOf(ordernum);
}

/// The active lines' totals of an order's stored lines.
Decimal activeLineSum(const std::vector<Record>& lines) {
    Decimal sum;
    for (const Record& line : lines) {
        if (isActiveLine(platform::textOf(line.get("it_status")))) {
            sum += platform::decimalOf(line.get("it_total"));
        }
    }
    return sum;
}

/// The split's tax of an order from the sum of its taxable lines' totals. The discount comes
/// off a refund's (negative) sum too, so a refund gives back no more tax than its sale
/// charged; a sale is never taxed below nothing.
void taxSplitOrder(OrderState& order, Decimal taxable) {
    if (order.flag("notaxcalc")) {
        return;
    }
    const Decimal rate = order.number("taxrate");
    if (rate <= Decimal()) {
        order.set("tax", Value(Decimal()));
        return;
    }
    if (taxable != Decimal()) {
        taxable -= order.number("odr_disc");
    }
    if (order.code("odr_type") != kRefundOrder && taxable < Decimal()) {
        taxable = Decimal();
    }
    order.set("tax", Value((taxable * rate / Decimal(100)).round(2)));
}

/// The taxable lines' totals of an order's stored lines (back-ordered lines only on a back
/// order).
Decimal taxableLineSum(const std::vector<Record>& lines, bool backOrder) {
    Decimal sum;
    for (const Record& line : lines) {
        if (isActiveLine(platform::textOf(line.get("it_status"))) &&
            platform::logicalOf(line.get("taxable")) &&
            (backOrder || !platform::logicalOf(line.get("backorderd")))) {
            sum += platform::decimalOf(line.get("it_total"));
        }
    }
    return sum;
}

/// A moved line's gift-certificate rows follow it to its new number, so the line keeps its
/// certificate number.
void moveCertificates(Table& giftcert, int64_t from, int64_t to) {
    std::vector<int64_t> rows;
    for (bool found = giftcert.seek(Value(from), platform::SeekMode::Exact);
         found && !giftcert.eof() && platform::integerOf(giftcert.get("gc_itemnum")) == from;
         giftcert.skip()) {
        rows.push_back(giftcert.recno());
    }
    for (int64_t recno : rows) {
        if (giftcert.go(recno)) {
            giftcert.replace("gc_itemnum", Value(to));
        }
    }
}

}  // namespace

namespace {

/// BkoItems over a working copy in memory; each line notes its new numbers.
int moveLines(Session& session, OrderState& order, std::vector<Record>& lines) {
    if (order.whole("ordernum") < 1) {
        invalidParameters(session, "BkoItems");
        return -1;
    }
    const auto count = static_cast<int64_t>(lines.size());
    if (count == 0) {
        return 0;
    }
    // Every number is drawn before any row is touched, so a refused draw leaves all as it was.
    const int64_t first = GetItemnums(session, count);
    if (first < 0) {
        return -1;
    }
    core::ApartTable items = core::dataSetApart(session, "items", "_bko", "itemnum");
    if (items == nullptr) {
        throw OrderWriteError("Unable to open table ITEMS");
    }
    core::ApartTable giftcert = core::dataSetApart(session, "giftcert", "_bko", "gc_itemnum");
    const int64_t ordernum = order.whole("ordernum");
    int64_t itemnum = first;
    for (Record& line : lines) {
        const int64_t old = platform::integerOf(line.get("itemnum"));
        if (old > 0) {
            if (!items->seek(Value(old), platform::SeekMode::Exact)) {
                throw OrderWriteError("Order line " + std::to_string(old) + " was not found.");
            }
            items->deleteRecord();
            if (giftcert != nullptr) {
                moveCertificates(*giftcert, old, itemnum);
            }
        }
        Record row(items->schema());
        copyShared(line, row);
        row.set("itemnum", Value(itemnum));
        row.set("ordernum", Value(ordernum));
        (void)items->append(row);
        line.set("itemnum", Value(itemnum));
        line.set("ordernum", Value(ordernum));
        ++itemnum;
    }
    return 0;
}

void subTotalOver(OrderState& order, const std::vector<Record>& lines) {
    order.set("subtotal",
              Value(subTotalOf(order.code("odr_type"), lines) - order.number("odr_disc")));
}

void taxOver(OrderState& order, const std::vector<Record>& lines) {
    taxSplitOrder(order, taxableLineSum(lines, order.code("odr_type") == kBackOrder));
}

/// The stored lines of the two orders a split leaves: the order keeps every line but the
/// moved ones; the back order's are the moved lines as written.
void noteSplitLines(const std::vector<Record>& stored, const std::vector<Record>& moved,
                    const platform::TableSchema& layout, SplitLines& split) {
    split.order.clear();
    split.backOrder.clear();
    for (const Record& line : stored) {
        const bool wasMoved = platform::logicalOf(line.get("backorderd")) &&
                              isActiveLine(platform::textOf(line.get("it_status")));
        if (!wasMoved) {
            split.order.push_back(line);
        }
    }
    for (const Record& line : moved) {
        Record row(layout);
        copyShared(line, row);
        split.backOrder.push_back(std::move(row));
    }
}

bool splitOrder(Session& session, OrderState& order, const std::vector<Record>* handed,
                int64_t* newOrdernum, SplitLines* splitLines) {
    const KeptSelection keptSelection(session);
    if (newOrdernum != nullptr) {
        *newOrdernum = -1;
    }
    Table* orders = session.area("orders");
    if (orders == nullptr || orders->eof()) {
        invalidParameters(session, "SplitOrder");
        return false;
    }
    const int64_t orderRecno = orders->recno();
    core::ApartTable items;
    if (handed == nullptr) {
        items = core::dataSetApart(session, "items", "_split", "ordernum");
        if (items == nullptr) {
            invalidParameters(session, "SplitOrder");
            return false;
        }
    }
    const std::shared_ptr<const platform::TableSchema> layoutOwned =
        session.store().registry().layout(kLinesWorkTable);
    const platform::TableSchema& layout = *layoutOwned;

    std::vector<std::string> diagnostics;
    int64_t boRecno = 0;
    // The write: true once committed; false (rolled back) after its message.
    auto write = [&]() -> bool {
        platform::Transaction transaction(orders->database().connection());
        if (!orders->goLockingRow(orderRecno)) {
            throw OrderWriteError("Order was not found.");
        }
        order.readFrom(orders->record());
        diagnostics = splitDiagnostics(order);
        const int64_t ordernum = order.whole("ordernum");
        const bool emptyParent = order.code("odr_type") == kEmptyParent;
        const std::vector<Record> stored =
            handed != nullptr ? *handed : storedLinesOf(*items, ordernum);

        OrderState backOrder = order;
        settleBackOrderHeader(session, backOrder, mainOrderFor(ordernum), emptyParent);
        std::vector<Record> moved = workingCopy(layout, stored, true);
        if (moved.empty()) {
            return false;
        }
        if (GetSubOdrNum(session, backOrder, SubOrderCaller::BatchSplit) < 0) {
            session.ui().message(std::string(kSplitNoNumberText));
            return false;
        }
        if (moveLines(session, backOrder, moved) < 0) {
            return false;
        }
        subTotalOver(backOrder, moved);
        taxOver(backOrder, moved);
        (void)OdrTotal(session, backOrder);
        Record row(orders->schema());
        backOrder.writeTo(row);
        boRecno = orders->append(row);

        if (!orders->go(orderRecno)) {
            throw OrderWriteError("Order was not found.");
        }
        order.readFrom(orders->record());
        const std::vector<Record> kept = workingCopy(layout, stored, false);
        if (emptyParent) {
            order.set("shipping", Value(Decimal()));
        }
        subTotalOver(order, kept);
        taxOver(order, kept);
        (void)OdrTotal(session, order);
        orders->replace({{"subtotal", order.get("subtotal")},
                         {"tax", order.get("tax")},
                         {"odr_total", order.get("odr_total")},
                         {"shipping", order.get("shipping")}});
        if (splitLines != nullptr) {
            noteSplitLines(stored, moved, session.store().registry().get("items"), *splitLines);
        }
        transaction.commit();
        return true;
    };

    bool split = false;
    {
        // Nothing may wait on a person while rows are held: messages follow the rollback.
        platform::DeferredMessages deferred(session.context());
        try {
            split = write();
        } catch (const OrderWriteError& error) {
            session.ui().message(error.what());
        } catch (const platform::StoreError& error) {
            session.ui().message(error.what());
        }
        for (const std::string& text : diagnostics) {
            core::AddRecordToErrorLogDBF(session, 0, text, "", "SplitOrder", 0, kProgram, false);
        }
    }

    if (!split) {
        if (orders->go(orderRecno)) {
            order.readFrom(orders->record());
        }
        order.set("ordernum", Value(int64_t{-1}));
        return false;
    }
    (void)orders->go(boRecno);
    order.readFrom(orders->record());
    if (newOrdernum != nullptr) {
        *newOrdernum = order.whole("ordernum");
    }
    return true;
}

int shareDiscount(Session& session, OrderState& order, int64_t ordernum, int64_t backOrdernum,
                  const SplitLines* handed) {
    if (ordernum < 1 || backOrdernum < 1 || ordernum == backOrdernum) {
        invalidParameters(session, "SplitOdrDisc");
        return -1;
    }
    core::ApartTable orders = core::dataSetApart(session, "orders", "_disc", "ordernum");
    core::ApartTable items;
    if (handed == nullptr) {
        items = core::dataSetApart(session, "items", "_disc", "ordernum");
    }
    if (orders == nullptr || (handed == nullptr && items == nullptr)) {
        return 0;
    }
    platform::Transaction transaction(orders->database().connection());
    if (!orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
        return 0;
    }
    const int64_t orderRecno = orders->recno();
    const Decimal discount = platform::decimalOf(orders->get("odr_disc"));
    if (!orders->seek(Value(backOrdernum), platform::SeekMode::Exact)) {
        return 0;
    }
    const int64_t backOrderRecno = orders->recno();
    const std::array<std::vector<Record>, 2> lines =
        handed != nullptr ? std::array<std::vector<Record>, 2>{handed->order, handed->backOrder}
                          : std::array<std::vector<Record>, 2>{storedLinesOf(*items, ordernum),
                                                               storedLinesOf(*items, backOrdernum)};
    const Decimal orderSum = activeLineSum(lines[0]);
    const Decimal backOrderSum = activeLineSum(lines[1]);
    const Decimal all = orderSum + backOrderSum;
    if (all == Decimal()) {
        return 0;
    }
    // One share is rounded and the other takes the rest, so the two stored shares sum to
    // the discount to the cent.
    const Decimal orderShare = (discount * orderSum / all).round(2);
    const Decimal backOrderShare = discount - orderShare;
    const std::array<int64_t, 2> recnos = {orderRecno, backOrderRecno};
    const std::array<Decimal, 2> shares = {orderShare, backOrderShare};
    const std::array<Decimal, 2> sums = {orderSum, backOrderSum};
    std::vector<OrderState> shared;
    // The back order first: the table stands on it after the seeks.
    for (size_t i : {size_t{1}, size_t{0}}) {
        if (orders->recno() != recnos[i] && !orders->go(recnos[i])) {
            return 0;
        }
        // Each order is taxed again on its own share: taxed on the whole discount, as the
        // split left them, the two would together charge too little.
        OrderState one(session);
        one.readFrom(orders->record());
        one.set("odr_disc", Value(shares[i]));
        one.set("subtotal", Value(sums[i] - shares[i]));
        taxSplitOrder(one, taxableLineSum(lines[i], one.code("odr_type") == kBackOrder));
        (void)OdrTotal(session, one);
        orders->replace({{"odr_disc", one.get("odr_disc")},
                         {"subtotal", one.get("subtotal")},
                         {"tax", one.get("tax")},
                         {"odr_total", one.get("odr_total")}});
        shared.push_back(std::move(one));
    }
    transaction.commit();
    for (const OrderState& one : shared) {
        if (order.whole("ordernum") == one.whole("ordernum")) {
            for (const char* field : {"odr_disc", "subtotal", "tax", "odr_total"}) {
                order.set(field, one.get(field));
            }
        }
    }
    return 0;
}

}  // namespace

int OdrSubTotal(Session& session, OrderState& order, Table& lines) {
    (void)session;
    subTotalOver(order, rowsOf(lines));
    return 0;
}

int OdrTax(Session& session, OrderState& order, Table& lines) {
    (void)session;
    taxOver(order, rowsOf(lines));
    return 0;
}

int OdrTotal(Session& session, OrderState& order) {
    (void)session;
    order.set(
        "odr_total",
        Value(
            (order.number("subtotal") + order.number("tax") + order.number("shipping")).round(2)));
    return 0;
}

int BkoItems(Session& session, OrderState& order, Table& lines) {
    std::vector<Record> copy = rowsOf(lines);
    std::vector<int64_t> recnos;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        recnos.push_back(lines.recno());
    }
    const int result = moveLines(session, order, copy);
    if (result == 0) {
        for (size_t i = 0; i < copy.size(); ++i) {
            if (lines.go(recnos[i])) {
                lines.replace(
                    {{"itemnum", copy[i].get("itemnum")}, {"ordernum", copy[i].get("ordernum")}});
            }
        }
    }
    return result;
}

bool SplitOrder(Session& session, OrderState& order, int64_t* newOrdernum) {
    return splitOrder(session, order, nullptr, newOrdernum, nullptr);
}

bool SplitOrder(Session& session, OrderState& order, const std::vector<Record>& storedLines,
                int64_t* newOrdernum, SplitLines* splitLines) {
    return splitOrder(session, order, &storedLines, newOrdernum, splitLines);
}

int SplitOdrDisc(Session& session, OrderState& order, int64_t ordernum, int64_t backOrdernum) {
    return shareDiscount(session, order, ordernum, backOrdernum, nullptr);
}

int SplitOdrDisc(Session& session, OrderState& order, int64_t ordernum, int64_t backOrdernum,
                 const SplitLines& lines) {
    return shareDiscount(session, order, ordernum, backOrdernum, &lines);
}

}  // namespace quorvane::order_entry

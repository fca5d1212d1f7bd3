/*
 * Turns the order on the screen into a new, not yet stored refund or zero-value order. Both
 * commands first have the shown order saved, then load its `COrdsTmp` row into the memory copy,
 * reset what belongs to the old order, and refill `ItemTemp` with the active lines as new ones.
 * Totals are recalculated once the lines and discounts are changed, and the screen is then put
 * into "ADD" mode. A false result means that the command stopped before the copying began.
 */
#include "order_entry/refund_zero.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_navigation.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/unarchive.h"

namespace quorvane::order_entry {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

/// The fields a refund and a zero-value order both start empty (or 0, or false).
constexpr std::string_view kClearedFields[] = {
    "timeofsale", "oth_odrnum", "completed", "archived", "historical", "processed", "printed",
    "released", "ship_date", "fxshipdate", "shiptrack", "shipcost", "paynum", "mop", "cardtype",
    "cardnum", "approval", "validcc", "settled", "icvsettled", "settapprov", "holduntil",
    "holdreason", "holdcode", "shphold", "shpholddt", "ccbatchnum", "ocordernum", "ocbatchnum",
    "posexpnum", "posprog", "senttopos", "print_dt", "print_tm", "psprtdate", "psprttime",
    "psbatchnum", "psgroup", "psbatchseq", "packslpid", "packslpdt", "bonotice", "boetadate",
    "notaxcalc", "pending",
    // The card number's stored forms go with the number itself.
    "cardnum_enc", "cardnum_last4", "cardnum_masked", "cardnum_hash", "cvv2", "cvv2_enc",
    // A new order has no reason of its own yet: the shown order's reason comments stay its.
    "reas_type", "rorzvreasn", "refcmtnum", "zerocmtnum"};

void blankField(OrderState& order, std::string_view name) {
    // A field the order does not have is skipped; the test comes first because the field's kind is
    // read through a pointer below.
    if (order.has(name)) {
        order.set(name, Value::blank(order.vars.schema().field(name)->kind()));
    }
}

/// The new order's memory copy: the shown order's `COrdsTmp` row (the customer kept), with
/// the fields both commands reset.
void startFromShownOrder(OrderScreen& screen, char kind) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    // Kept aside because the row read below replaces the memory copy's values, the customer among
    // them. At the end of the table there is no row to read, and the memory copy itself is the
    // starting point.
    const Value custnum = order.get("custnum");
    if (!tab.eof()) {
        order.readFrom(tab.record());
    }
    order.set("custnum", custnum);
    // Has to follow the read, which would bring the old values back.
    for (std::string_view name : kClearedFields) {
        blankField(order, name);
    }
    for (const char* name : {"recnum", "odrtype", "origodr", "cmainodr", "csubodr"}) {
        blankField(order, name);
    }
    order.set("exp", Value(std::string("  /  ")));
    // -1 stands for an order without a number yet; both commands set the screen's `nordernum` to
    // the same value.
    order.set("ordernum", Value(int64_t{-1}));
    order.set("odr_type", Value(std::string(1, kind)));
    order.set("odr_status", Value(std::string(1, kActive)));
    const Date today = session.clock().today();
    order.set("odr_date", Value(today));
    order.set("createdate", Value(today));
    order.set("sales_id", Value(session.login.lastid));
    order.set("dirtydata", Value(false));
    order.set("newandsaved", Value(false));
    order.set("lallowrefund", Value(false));
    order.set("lallowzero", Value(false));
    // The cast gives null both for an absent area and for a table of another type, so only a work
    // table is emptied.
    if (auto* fdx = dynamic_cast<platform::WorkTable*>(session.area("fdxtemp"))) {
        fdx->zap();
    }
}

/// Drops the lines that are not active and makes the others new lines.
template <typename Change>
void carryActiveLines(core::Session& session, Change change) {
    Table& lines = lineTable(session);
    // The records are copied out first because the table is emptied before one is added back: with
    // A active, B inactive and C active, it ends up holding A and C.
    std::vector<platform::Record> kept;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (isActiveLine(platform::rtrim(platform::textOf(lines.get("it_status"))))) {
            kept.push_back(lines.record());
        }
    }
    if (auto* work = dynamic_cast<platform::WorkTable*>(&lines)) {
        work->zap();
    }
    for (const platform::Record& row : kept) {
        (void)lines.append(row);
        // 0 marks a line without a stored row, so that it is not taken for the original order's
        // line. `change` runs afterwards on the same, still current line.
        lines.replace("itemnum", Value(int64_t{0}));
        change(lines);
    }
    lines.goTop();
}

/// Whether a stock record may be edited in price: the item's `skus` row, else the SKU's
/// `skumast` row; nullopt when neither is found.
std::optional<bool> editPriceOf(core::Session& session, const std::string& item) {
    // The item itself serves as the SKU when `skus` is not open or has no row for it.
    std::string sku = item;
    if (Table* skus = inventory::itemMap(session)) {
        auto rows = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
        if (!rows.empty()) {
            sku = platform::rtrim(platform::textOf(rows[0][0]));
        }
    }
    if (Table* stock = inventory::stockRecords(session)) {
        auto found = inventory::rowsByKey(*stock, "sku", sku, {"editprice"}, 1);
        if (!found.empty()) {
            return platform::logicalOf(found[0][0]);
        }
    }
    // Not the same as false: the caller then leaves `editprice` as it was copied.
    return std::nullopt;
}

/// The stock check of the current zero-value line (with back orders in use): a short item
/// or kit that is not back-ordered yet asks the back-order question; yes back-orders it.
void recheckZeroValueLine(OrderScreen& screen) {
    core::Session& session = screen.session();
    Table& lines = lineTable(session);
    const std::string item = platform::rtrim(platform::textOf(lines.get("item")));
    // The back-order mark is tested first, so a marked line neither moves the `SKU` cursor nor
    // brings up the question again.
    if (platform::logicalOf(lines.get("backorderd")) ||
        !inventory::SetSKUCursorByItem(session, {Value(item)})) {
        return;
    }
    if (offerBackOrderWhenShort(session, screen.order(),
                                platform::integerOf(lines.get("quanto")))) {
        lines.replace("backorderd", Value(true));
    }
}

}  // namespace

bool IssueRefund(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    // Handled before the save and the copying, because the order is reloaded once it is unarchived
    // and the later steps must see the reloaded values, `processed` included.
    if (order.flag("archived")) {
        if (!session.ui().yesno(std::string(kUnarchiveQuestion), true)) {
            session.ui().message(std::string(kRefundNeedsUnarchiveText));
            return false;
        }
        const int64_t ordernum =
            tab.eof() ? order.whole("ordernum") : platform::integerOf(tab.get("ordernum"));
        const int64_t paynum =
            tab.eof() ? order.whole("paynum") : platform::integerOf(tab.get("paynum"));
        if (!printing::UnArchive_Order(session, tab, ordernum, paynum)) {
            return false;
        }
        (void)screen.loadorder(ordernum);
        screen.updatedisplay();
    }
    if (!order.flag("processed") &&
        !session.ui().yesno(std::string(kRefundUnprocessedQuestion), true)) {
        return false;
    }
    // The save must succeed before the memory copy is reused for the refund; changes still unsaved
    // would otherwise be overwritten.
    if (!VerifyAndSaveRec(screen)) {
        session.ui().message(std::string(kRefundNeedsSaveText));
        return false;
    }
    // Read before startFromShownOrder sets the number to -1. `main` is the parent if there is one:
    // showing back order 1501 of order 1500 gives 1500, and showing 1500 itself, with parent 0,
    // gives 1500 too.
    const int64_t shown =
        tab.eof() ? order.whole("ordernum") : platform::integerOf(tab.get("ordernum"));
    const int64_t shownParent =
        tab.eof() ? order.whole("backodrnum") : platform::integerOf(tab.get("backodrnum"));
    const int64_t main = shownParent > 0 ? shownParent : shown;
    startFromShownOrder(screen, kRefundOrder);
    order.set("backodrnum", Value(main));
    order.set("archdate", Value(Date()));
    // Negative whichever sign was copied: 5 and -5 both give -5, in step with the quantities
    // turned negative below.
    order.set("odr_disc", Value(-order.number("odr_disc").abs()));
    carryActiveLines(session, [&](Table& lines) {
        lines.replace("quanto", Value(-platform::integerOf(lines.get("quanto"))));
        lines.replace("backorderd", Value(false));
        const std::string item = platform::rtrim(platform::textOf(lines.get("item")));
        // Taken from the stock record as it is now; the copied value stays only when no record is
        // found.
        if (const std::optional<bool> editable = editPriceOf(session, item)) {
            lines.replace("editprice", Value(*editable));
        }
    });
    ReCalcTotals(session, order);
    screen.ltab3enabled = true;
    OrderFilter(screen, main, std::string("R"), false);
    setOrderMode(screen, "ADD");
    // Set after the filter and mode calls, so these values stand whatever those did. `cordertype`
    // and `ctab` repeat on the screen what the order itself holds, and the two must agree.
    screen.nparentordernum = main;
    screen.nordernum = -1;
    screen.cordertype = kRefundOrder;
    screen.ctab = 'R';
    screen.ncurtab = 3;
    order.set("ctab", Value(std::string("R")));
    resetCouponMinimum(session, order);
    screen.updatedisplay();
    return true;
}

bool ZeroValueOrder(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (!VerifyAndSaveRec(screen)) {
        return false;
    }
    startFromShownOrder(screen, kZeroValueOrder);
    order.set("backodrnum", Value(int64_t{0}));
    // Keeps a later back order counted as zero-value, since isZeroValueOrder goes by this flag for
    // a back order.
    order.set("zerovalue", Value(true));
    order.set("shipping", Value(Decimal()));
    order.set("noshpcost", Value(true));
    // Goods sent at no charge carry no discount: kept, it would make the order negative.
    order.set("odr_disc", Value(Decimal()));
    order.set("odr_prdisc", Value(Decimal()));
    order.set("vn_coupon_item_disc_pct", Value(Decimal()));
    order.set("vn_coupon_item_disc_dllr", Value(Decimal()));
    order.set("advtdiscount", Value(Decimal()));
    // Price and discount are emptied here; the quantity stays as it was, unlike in a refund.
    carryActiveLines(session, [](Table& lines) {
        lines.replace("it_unlist", Value(Decimal()));
        lines.replace("discount", Value(Decimal()));
    });
    if (session.area("cfg") != nullptr && config::rowLogical(session, "cfg", "usebkodrs")) {
        Table& lines = lineTable(session);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            // The check may leave the table elsewhere; without the restore the skip could pass
            // over lines or repeat them.
            const platform::Table::Position at = lines.position();
            recheckZeroValueLine(screen);
            lines.restore(at);
        }
        lines.goTop();
    }
    ReCalcTotals(session, order);
    if (auto* linked = dynamic_cast<platform::WorkTable*>(session.area(kLinkedLinesWorkTable))) {
        linked->zap();
    }
    screen.ltab1enabled = true;
    screen.ltab2enabled = false;
    screen.ltab3enabled = false;
    (void)SelItemList(session, order);
    OrderFilter(screen, std::nullopt, std::string("O"), false);
    setOrderMode(screen, "ADD");
    screen.ctab = 'O';
    screen.ncurtab = 1;
    screen.nparentordernum = 0;
    screen.nordernum = -1;
    screen.cordertype = kZeroValueOrder;
    order.set("ctab", Value(std::string("O")));
    resetCouponMinimum(session, order);
    screen.updatedisplay();
    screen.setFocus(kZeroValueFocusControl);
    return true;
}

}  // namespace quorvane::order_entry

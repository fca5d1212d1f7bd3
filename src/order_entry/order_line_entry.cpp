/*
 * Drives the keying of order lines: text leaving a field is checked, written to the current row of
 * the working line table and priced again, and the focus then moves to the next field that can be
 * entered. `leaveField` is the way in for keyed text; it hands the text to the validators, and
 * `enterField` picks the next stop or starts a new line. The steps share the line table's cursor,
 * the SKU work row and the order in memory, so code that moves the line cursor for its own ends
 * must put it back. Line totals come first, then subtotal, tax and order total.
 */
#include "order_entry/order_line_entry.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "config/settings.h"
#include "core/session.h"
#include "inventory/item_notes.h"
#include "inventory/item_tables.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_availability.h"
#include "order_dialogs/cross_sell.h"
#include "order_dialogs/item_lookups.h"
#include "order_dialogs/save_prompts.h"
#include "order_entry/line_pricing.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_totals.h"
#include "order_entry/refund_restock.h"
#include "payments/payment_helpers.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/order_procedures.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// Strips trailing blanks only, so a test for "nothing entered" still needs `alltrim`, as
// `lineHasItem` and `DataEntryError` do.
std::string textValue(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// Whether any active stock record has `root` as its size/colour root.
bool hasSizeColourChildren(core::Session& session, const std::string& root) {
    Table* stock = inventory::stockRecords(session);
    // Without the stock table or with a blank root the answer is no, and `resolveItem` goes on to
    // the plain item search.
    if (stock == nullptr || root.empty()) {
        return false;
    }
    platform::KeptPlace keep(*stock);
    // "active" is the one field asked for, so it is `row[0]`.
    for (const auto& row : inventory::rowsByKey(*stock, "sc_rootsku", root, {"active"}, 100000)) {
        if (platform::logicalOf(row[0])) {
            return true;
        }
    }
    return false;
}

/// Whether the item list has a row of exactly this item number; `activeOnly` counts only
/// active rows.
bool itemRowExists(core::Session& session, const std::string& item, bool activeOnly) {
    // `resolveItem` asks twice: first with inactive rows counted, so that a retired number is
    // still recognised as typed, and after the offer to add an item with active rows only, so that
    // an abandoned entry is not taken as a success.
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr || item.empty()) {
        return false;
    }
    platform::KeptPlace keep(*skus);
    for (const auto& row : inventory::rowsByKey(*skus, "item", item, {"active"}, 100000)) {
        if (!activeOnly || platform::logicalOf(row[0])) {
            return true;
        }
    }
    return false;
}

/// Whether an active item's number begins with `typed`. The comparison is of the text
/// itself (a prefix seek on the item order), so '%' and '_' typed match only themselves.
bool similarItemsExist(core::Session& session, const std::string& typed) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr || typed.empty()) {
        return false;
    }
    platform::KeptPlace keep(*skus);
    // The previous order is remembered because the walk needs the item order. If that order cannot
    // be set, nothing has been changed yet and the early return has nothing to undo.
    const std::string order = skus->order();
    if (!skus->setOrder("item")) {
        return false;
    }
    bool found = false;
    if (skus->seek(Value(typed), platform::SeekMode::Prefix)) {
        // Rows come in item order, so the first one not starting with the typed text ends the
        // search. With "AB" typed, an inactive "AB1" is passed over, an active "AB2" answers yes,
        // and reaching "AC" first answers no.
        for (; !skus->eof(); skus->skip()) {
            const std::string item = platform::textOf(skus->get("item"));
            if (item.compare(0, typed.size(), typed) != 0) {
                break;
            }
            if (platform::logicalOf(skus->get("active"))) {
                found = true;
                break;
            }
        }
    }
    (void)skus->setOrder(order);
    return found;
}

/// The figures a short kit component lends to the kit's SKU work row.
struct ShortComponent {
    // Left empty when the stock record holds no date or one too old to be believed.
    platform::Date expectdate;
    int64_t reserved = 0;
    int64_t onhand = 0;
    int64_t onorder = 0;
    bool outofstk = false;
};

// `resolveItem`, `lookupitem` and `crossSell` reach these dialogs through `m_lookups`. For the two
// that return an optional, no value means "keep what was typed", while a blank value means the
// operator chose nothing and the entry is refused.
LineLookups defaultLookups() {
    LineLookups lookups;
    lookups.sizeColor = [](core::Session& session,
                           const std::string& root) -> std::optional<std::string> {
        return order_dialogs::size_color_lookup(session, root);
    };
    lookups.similar = [](core::Session& session, const std::string& typed) {
        return order_dialogs::item_lookup(session, typed);
    };
    lookups.skuLookup = [](core::Session& session) {
        return inventory::lookupChoice(session, "SKU_LOOKUP", {Value(std::string())});
    };
    // The outcome of the entry screen is ignored here; `resolveItem` reads the item list again to
    // learn whether the item now exists.
    lookups.addSku = [](core::Session& session, const std::string& item) {
        (void)session.modules.run(session, "sku_easy_entry", {Value("ADD"), Value(item)});
    };
    lookups.crossSell = [](core::Session& session, OrderState& order, const std::string& item) {
        return order_dialogs::crosssll(session, order, item);
    };
    return lookups;
}

}  // namespace

// Deletes the current line and works out the order again: 0 when done, -1 with a message when the
// cursor stands on no line. The certificate number has to be read before the row goes, and a valid
// line selected before the totals run.
int DataEntryError(core::Session& session, OrderState& order) {
    Table& lines = lineTable(session);
    if (lines.eof() || lines.bof()) {
        // The "start" text needs both rows in the table and the cursor before the first one; an
        // empty table gets the "end" text.
        session.ui().message(
            std::string(lines.count() > 0 && lines.bof() ? kDeleteAtStartText : kDeleteAtEndText));
        return -1;
    }
    // A certificate number drawn for the line goes back to the numbers given up, as when
    // the line is cancelled, so that it is not lost with the row.
    const std::string gcnum = textValue(lines.get("it_gcnum"));
    if (!platform::alltrim(gcnum).empty()) {
        payments::SaveUnusedGCNumbers(session, gcnum);
    }
    deleteLine(lines, lines.recno());
    selectFirstLine(session);
    // The deleted row needs no line total any more, so the work starts at the subtotal.
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    (void)SelItemList(session, order);
    order.set("dirtydata", Value(true));
    return 0;
}

// Expects the SKU work row to stand on the line's item already. True comes back only when the item
// is short and `MarkBackOrdered` also says yes; setting the line's flag is left to the caller.
bool offerBackOrderWhenShort(core::Session& session, OrderState& order, int64_t quantity) {
    Table* sku = session.area("SKU");
    if (sku == nullptr || sku->eof()) {
        return false;
    }
    const auto number = [&](std::string_view field) {
        return platform::integerOf(sku->get(field));
    };
    if (!platform::logicalOf(sku->get("setsku"))) {
        // With 10 on hand, 4 reserved and a safety stock of 2, 4 are available: a quantity of 4
        // leaves 0 and passes, while 5 leaves -1 and counts as short.
        const int64_t available = number("onhand") - number("reserved") - number("safetystk");
        // An item flagged out of stock is short at any quantity. The `&&` keeps `MarkBackOrdered`
        // from running when there is no shortage.
        return (available - quantity < 0 || platform::logicalOf(sku->get("outofstk"))) &&
               MarkBackOrdered(session, order);
    }
    // A kit is short when a component is; the latest expected one lends its figures.
    const platform::Date oldest = session.clock().today().addDays(-kStaleExpectDays);
    // Stays empty while no component is short, which is how the kit is later found to be
    // available.
    std::optional<ShortComponent> lent;
    Table* stock = inventory::stockRecords(session);
    for (const inventory::KitChild& child :
         inventory::GetChildren(session, textValue(sku->get("sku")))) {
        if (child.compsku.empty() || stock == nullptr) {
            continue;
        }
        platform::KeptPlace keep(*stock);
        const auto rows = inventory::rowsByKey(
            *stock, "sku", child.compsku,
            {"onhand", "reserved", "safetystk", "onorder", "expectdate", "outofstk"}, 1);
        // A component without a stock record is passed over and does not make the kit short.
        if (rows.empty()) {
            continue;
        }
        const auto& row = rows[0];
        ShortComponent component{
            .expectdate = row[4].isDate() ? row[4].date() : platform::Date(),
            .reserved = platform::integerOf(row[1]),
            .onhand = platform::integerOf(row[0]),
            .onorder = platform::integerOf(row[3]),
            .outofstk = platform::logicalOf(row[5]),
        };
        const int64_t available =
            component.onhand - component.reserved - platform::integerOf(row[2]);
        // The need is the kit quantity times the pieces per kit. Ordering 3 kits with 2 of this
        // component each needs 6; with 5 available the result is -1 and the component is short.
        if (available - quantity * child.qty >= 0 && !component.outofstk) {
            continue;
        }
        // An expected date more than `kStaleExpectDays` days in the past counts as no date, both
        // for the comparison below and for the figures lent.
        if (!component.expectdate.isEmpty() && component.expectdate < oldest) {
            component.expectdate = platform::Date();
        }
        // Only a strictly earlier date loses, so of two components expected on the same day the
        // later one in the child list lends its figures.
        if (!lent || !(component.expectdate < lent->expectdate)) {
            lent = component;
        }
    }
    if (!lent) {
        return false;
    }
    // Taken before the overwrite, since this copy is the source for putting the kit's own five
    // figures back.
    const platform::Record kit = sku->record();
    // `MarkBackOrdered` gets no figures as arguments, so the component's are placed in the SKU
    // work row for the length of that call.
    sku->replace({{"expectdate", Value(lent->expectdate)},
                  {"reserved", Value(lent->reserved)},
                  {"onhand", Value(lent->onhand)},
                  {"onorder", Value(lent->onorder)},
                  {"outofstk", Value(lent->outofstk)}});
    const bool backOrder = MarkBackOrdered(session, order);
    // The kit's figures were only lent for the warning; the stock record never sees them.
    sku = session.area("SKU");
    // Looked up anew after the prompt; if the area is gone or has no row, there is nothing to put
    // back.
    if (sku != nullptr && !sku->eof()) {
        sku->replace({{"expectdate", kit.get("expectdate")},
                      {"reserved", kit.get("reserved")},
                      {"onhand", kit.get("onhand")},
                      {"onorder", kit.get("onorder")},
                      {"outofstk", kit.get("outofstk")}});
    }
    return backOrder;
}

// True only when this call has just marked the line as back-ordered. Lines that already have an
// item number on file, refunds, lines already marked and set-ups without back orders drop out
// first, and the stock question stands last in the chain so that the operator is not asked about
// those. Changing the quantity of a marked line therefore does not ask again.
bool quantityCheckStock(core::Session& session, OrderState& order, int64_t quantity) {
    Table& lines = lineTable(session);
    if (lines.eof() || platform::integerOf(lines.get("itemnum")) > 0 ||
        !config::rowLogical(session, "cfg", "usebkodrs") ||
        order.code("odr_type") == kRefundOrder || platform::logicalOf(lines.get("backorderd")) ||
        !offerBackOrderWhenShort(session, order, quantity)) {
        return false;
    }
    lines.replace("backorderd", Value(true));
    return true;
}

OrderLineEntry::OrderLineEntry(core::Session& session, OrderState& order)
    : m_session(session), m_order(order), m_lookups(defaultLookups()) {}

// --- small helpers ---------------------------------------------------------------------------

bool OrderLineEntry::refund() const {
    return m_order.code("odr_type") == kRefundOrder;
}

int64_t OrderLineEntry::unitQuantity() const {
    // The sign an accepted quantity must have on this order, and the value put in place of a zero
    // or a refused gift certificate quantity.
    return refund() ? -1 : 1;
}

std::string OrderLineEntry::lineText(std::string_view field) const {
    Table& lines = lineTable(m_session);
    // An empty text stands for "no line", so `lineHasItem` and others can call this without
    // testing for the end of the table.
    return lines.eof() ? std::string() : textValue(lines.get(field));
}

bool OrderLineEntry::lineActive() const {
    Table& lines = lineTable(m_session);
    return !lines.eof() && isActiveLine(lineText("it_status"));
}

bool OrderLineEntry::lineHasItem() const {
    return !platform::alltrim(lineText("item")).empty();
}

int64_t OrderLineEntry::currentRecno() const {
    return lineTable(m_session).recno();
}

void OrderLineEntry::recalcLine() {
    // The order matters, as each figure builds on the one before. Only the current line's own
    // total is refreshed here; a step that touched other lines has to run `CalcItemTotals` as
    // well.
    Calc1ItemTotal(m_session, m_order);
    CalcSubTotal(m_session, m_order);
    CalcTax(m_session, m_order);
    CalcOdrTotal(m_session, m_order);
    (void)SelItemList(m_session, m_order);
}

/// What follows an accepted item or quantity: the surcharge line (AddSurChargeSKU decides
/// whether the line needs one), then the totals of every line when lines were added, else
/// of this one.
void OrderLineEntry::afterAcceptedLine() {
    Table& lines = lineTable(m_session);
    const int64_t before = lines.count();
    (void)AddSurChargeSKU(m_session, m_order);
    // A changed row count is the sign that a surcharge line came in, because the call's own result
    // is dropped. Going from 3 rows to 4 makes the new row's total get computed too.
    if (lines.count() != before) {
        CalcItemTotals(m_session, m_order);
    }
    recalcLine();
}

LineField OrderLineEntry::startLineAtItem() {
    (void)additemtempline();
    return m_focus;
}

// --- the form's methods ----------------------------------------------------------------------

int OrderLineEntry::additemtempline() {
    (void)order_entry::additemtempline(m_session, m_order);
    // `itemvalidate` compares the next entry with this text, so it has to follow the new line; the
    // previous line's item would make a repeated number look unchanged.
    m_order.set("ccurrentitem", Value(lineText("item")));
    m_focus = LineField::Item;
    m_lineJustNla = false;
    bodisplay();
    return 0;
}

// Turns the typed text into an item number, trying size/colour variants, then an exact match, then
// similar items, then the offer to add it. `text` is replaced by the choice made. When `refused`
// is false the text may still be unknown to the item list, and `enterLineItem` has the last word.
void OrderLineEntry::resolveItem(std::string& text, bool& refused) {
    refused = false;
    // A root with active size/colour variants always opens their list.
    if (hasSizeColourChildren(m_session, text)) {
        const std::optional<std::string> chosen = m_lookups.sizeColor(m_session, text);
        // A blank choice refuses the entry, whereas no value at all leaves the typed root in place
        // for the checks below.
        if (chosen && platform::alltrim(*chosen).empty()) {
            refused = true;
            return;
        }
        if (chosen) {
            text = platform::upper(platform::alltrim(*chosen));
        }
    }
    // Inactive items count as found here, so they skip both the similar-items list and the offer
    // to add.
    if (itemRowExists(m_session, text, false)) {
        return;
    }
    if (similarItemsExist(m_session, text)) {
        const std::optional<std::string> chosen = m_lookups.similar(m_session, text);
        if (chosen) {
            text = platform::upper(platform::alltrim(*chosen));
        }
    } else if (config::rowLogical(m_session, "logins", "additem_ok")) {
        if (m_session.ui().yesno(text + std::string(kAddItemQuestion))) {
            m_lookups.addSku(m_session, text);
        }
        // Runs after a "no" as well: the item is still absent then, so the text is cleared and the
        // entry refused.
        if (!itemRowExists(m_session, text, true)) {
            text.clear();
        }
    }
    refused = text.empty();
}

// Checks and applies an item entry. True lets the cursor leave the field; false holds it there
// with `typed` emptied. On success `typed` comes back in the form that was stored, so the caller
// must use it and not the raw text.
bool OrderLineEntry::itemvalidate(std::string& typed) {
    Table& lines = lineTable(m_session);
    if (lines.eof()) {
        typed.clear();
        return false;
    }
    // Blanks and case are evened out before comparing, so " ab12 " equals a stored "AB12".
    std::string text = platform::upper(platform::alltrim(typed));
    const std::string current = platform::alltrim(m_order.text("ccurrentitem"));
    m_lineJustNla = false;
    if (text.empty()) {
        (void)enterLineItem(m_session, m_order, "");
        typed.clear();
        // `current` was read before the row was given an empty item, so it still tells that the
        // line had one. Such a line is deleted through `typo`; a line that was blank all along is
        // only recalculated.
        if (!current.empty() || lineHasItem()) {
            (void)typo();
        } else {
            recalcLine();
        }
        return true;
    }
    // An unchanged item leaves before any look-up or `enterLineItem`, so merely passing through
    // the field does not enter the item afresh.
    if (text == current) {
        typed = text;
        return true;
    }
    bool refused = false;
    resolveItem(text, refused);
    // `enterLineItem` is not called for a refused text. On either failure the remembered item
    // stays as it was, since it is updated further down.
    if (refused || !enterLineItem(m_session, m_order, text)) {
        typed.clear();
        return false;
    }
    afterAcceptedLine();
    // Tells `leaveField` to go straight to a new line instead of on to the quantity. It holds for
    // one entry and is reset by the next.
    m_lineJustNla = lineText("it_status") == std::string(1, kLineNoLongerAvailable);
    m_deleteEnabled = true;
    m_order.set("ccurrentitem", Value(text));
    m_order.set("dirtydata", Value(true));
    typed = text;
    bodisplay();
    return true;
}

// The result is true on each path, so success has to be read from the focus and the line, not from
// the return value.
bool OrderLineEntry::lookupitem() {
    const std::string chosen = platform::upper(platform::alltrim(m_lookups.skuLookup(m_session)));
    if (chosen.empty()) {
        m_focus = LineField::Item;
        return true;
    }
    if (chooseLineItem(m_session, m_order, chosen)) {
        m_deleteEnabled = true;
        m_order.set("ccurrentitem", Value(chosen));
        m_order.set("dirtydata", Value(true));
        recalcLine();
        // `canEnter` wants an active line with an item; if the chosen item left the line inactive,
        // the cursor stays on the item.
        m_focus = canEnter(LineField::Quantity) ? LineField::Quantity : LineField::Item;
        bodisplay();
        crossSell();
    } else {
        m_focus = LineField::Item;
        bodisplay();
    }
    return true;
}

bool OrderLineEntry::quantityvalidate(int64_t quantity, int leavingKey) {
    // Kept for `enterField`, which acts on it later. After Enter in the quantity, a line with a
    // closed price goes straight to a new line; with an open price the cursor stops there first,
    // and leaving the price then starts the new line.
    m_lastKey = leavingKey;
    m_statusNotice.clear();
    Table& lines = lineTable(m_session);
    if (lines.eof()) {
        return true;
    }
    const auto setQuantity = [&](int64_t value) {
        lines.replace("quanto", Value(value));
        recalcLine();
    };
    // Written before the checks, so each refusal below has to overwrite it with an acceptable
    // value through `setQuantity`.
    lines.replace("quanto", Value(quantity));
    m_order.set("dirtydata", Value(true));
    const std::string item = platform::alltrim(lineText("item"));
    // Also places the SKU work row on this item, which the gift certificate test and the stock
    // check below depend on.
    if (item.empty() || !inventory::SetSKUCursorByItem(m_session, {Value(item)})) {
        m_statusNotice = std::string(item.empty() ? kItemEmptyNotice : kItemNotFoundNotice);
        // The notice shows for a second and a half. The entry is still accepted, so the cursor is
        // not trapped on a line without a usable item.
        m_session.ui().timedNotice(m_statusNotice, std::chrono::milliseconds(1500));
        recalcLine();
        return true;
    }
    Table* sku = m_session.area("SKU");
    if (quantity == 0) {
        // Unreadable text arrives here as 0 too. The line gets 1, or -1 on a refund, and the
        // cursor stays so that the operator sees the replacement.
        setQuantity(unitQuantity());
        return false;
    }
    if (refund() && quantity > 0) {
        // On a refund an entry of 3 becomes -1, not -3, so the operator has to key the number
        // again.
        m_session.ui().message(std::string(kNegativeOnRefundText));
        setQuantity(-1);
        return false;
    }
    // A negative quantity belongs on a refund only: elsewhere it would sell goods back
    // into stock and pay the customer through an order that is not a refund.
    if (!refund() && quantity < 0) {
        m_session.ui().message(std::string(kPositiveQuantityText));
        setQuantity(1);
        return false;
    }
    // A certificate line stands for exactly one certificate: 1 on a sale, -1 on a refund.
    if (sku != nullptr && platform::logicalOf(sku->get("giftctflag")) && std::abs(quantity) != 1) {
        m_session.ui().message(std::string(kGiftCertQuantityText));
        setQuantity(unitQuantity());
        return false;
    }
    (void)quantityCheckStock(m_session, m_order, quantity);
    (void)AddSurChargeSKU(m_session, m_order);
    const Table::Position here = lines.position();
    add_free_gift_for_coupon_code(m_session, m_order);
    // Adding a gift may move the cursor, and the calls below and the form still mean the line
    // being keyed.
    lines.restore(here);
    // The surcharge and gift steps may have added rows, so line totals are refreshed for the whole
    // table before the subtotal.
    CalcItemTotals(m_session, m_order);
    CalcSubTotal(m_session, m_order);
    CalcTax(m_session, m_order);
    CalcOdrTotal(m_session, m_order);
    (void)SelItemList(m_session, m_order);
    bodisplay();
    return true;
}

// Makes `recno` the current line and leaves it as the one row marked `selitem`. The old marks are
// removed first, then the cursor moves, then the focus is chosen from the new row.
void OrderLineEntry::selectlineitem(int64_t recno) {
    Table& lines = lineTable(m_session);
    {
        // The inner block ends this guard before the move to `recno`; with a wider scope its
        // return to the old place would undo that move.
        platform::KeptPlace keep(lines);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (platform::logicalOf(lines.get("selitem")) && lines.recno() != recno) {
                lines.replace("selitem", Value(false));
            }
        }
    }
    // A record number that no longer exists falls back to the first line.
    if (!lines.go(recno)) {
        lines.goTop();
    }
    if (lines.eof()) {
        return;
    }
    lines.replace("selitem", Value(true));
    m_order.set("ccurrentitem", Value(lineText("item")));
    m_lineJustNla = false;
    // An inactive line has no field to edit, so the focus goes to the Add button.
    if (!lineActive()) {
        m_focus = LineField::AddButton;
    } else {
        (void)enterField(LineField::Item);
    }
    bodisplay();
}

void OrderLineEntry::bodisplay() {
    Table& lines = lineTable(m_session);
    // Shipping-hold display takes precedence over the released state. The enabled flag set here
    // also decides whether `backOrderClicked` reacts, so this has to run after a change of line or
    // of its state.
    if (!lines.eof() && platform::logicalOf(lines.get("schold"))) {
        m_scHoldVisible = true;
        m_boVisible = false;
        m_boBoxEnabled = false;
    } else if (m_order.flag("released")) {
        m_scHoldVisible = false;
        m_boVisible = false;
        m_boBoxEnabled = false;
    } else {
        m_scHoldVisible = false;
        m_boVisible = true;
        m_boBoxEnabled = true;
    }
}

// --- the line cycle --------------------------------------------------------------------------

bool OrderLineEntry::canEnter(LineField field) const {
    // With no current line, `lineActive` is false and only the two buttons can be entered.
    switch (field) {
        case LineField::Item:
            return lineActive() && itemFieldEnabled();
        case LineField::Quantity:
        case LineField::Discount:
        case LineField::GiftWrap:
            return lineActive() && lineHasItem();
        case LineField::Price:
            return lineActive() && lineHasItem() &&
                   platform::logicalOf(lineTable(m_session).get("editprice"));
        case LineField::AddButton:
            return true;
        case LineField::LookupButton:
            return itemFieldEnabled();
    }
    return false;
}

// The fixed keying order of a line. Both buttons end the chain, which is what stops the loop in
// `enterField`.
std::optional<LineField> OrderLineEntry::nextField(LineField from) const {
    switch (from) {
        case LineField::Item:
            return LineField::Quantity;
        case LineField::Quantity:
            return LineField::Price;
        case LineField::Price:
            return LineField::Discount;
        case LineField::Discount:
            return LineField::GiftWrap;
        case LineField::GiftWrap:
            return LineField::AddButton;
        case LineField::AddButton:
        case LineField::LookupButton:
            return std::nullopt;
    }
    return std::nullopt;
}

// Starts at `field` and skips what `canEnter` refuses: asked for the price on a line whose
// `editprice` is off, it lands on the discount. The field actually reached is returned and kept in
// `m_focus`.
LineField OrderLineEntry::enterField(LineField field) {
    for (std::optional<LineField> at = field; at; at = nextField(*at)) {
        // A recorded Enter turns the arrival in the discount, gift wrap or Add button
        // into a new line.
        if ((*at == LineField::Discount || *at == LineField::GiftWrap ||
             *at == LineField::AddButton) &&
            m_lastKey == kEnterKey) {
            // The key is used up before the new line starts, otherwise the next arrival at one of
            // these fields would start yet another.
            m_lastKey = 0;
            return startLineAtItem();
        }
        if (!canEnter(*at)) {
            continue;
        }
        m_focus = *at;
        if (*at == LineField::Item) {
            m_order.set("ccurrentitem", Value(lineText("item")));
        } else if (*at == LineField::GiftWrap) {
            // Keeps the gift wrap text as it stood on arrival.
            m_order.set("initgwval", Value(lineText("giftwrap")));
        }
        return m_focus;
    }
    // Since the Add button can always be entered, this is reached only when the start was the
    // look-up button on a line whose item field is closed.
    m_focus = LineField::AddButton;
    return m_focus;
}

// Applies the text of the field being left and answers whether the cursor may leave and where it
// goes. A refusal names the same field, so the view can put the cursor back.
LeaveResult OrderLineEntry::leaveField(LineField field, const std::string& text, int key) {
    Table& lines = lineTable(m_session);
    m_statusNotice.clear();
    switch (field) {
        case LineField::Item: {
            std::string typed = text;
            if (!itemvalidate(typed)) {
                m_focus = LineField::Item;
                return {false, m_focus};
            }
            // Such a line takes no quantity, so a new one begins at once and the cross-sell offer
            // is skipped.
            if (m_lineJustNla) {
                m_lineJustNla = false;
                return {true, startLineAtItem()};
            }
            if (!typed.empty()) {
                crossSell();
            }
            if (typed.empty()) {
                // A cleared item leaves a blank line: the cursor goes on to "Add".
                m_focus = LineField::AddButton;
                return {true, m_focus};
            }
            return {true, enterField(LineField::Quantity)};
        }
        case LineField::Quantity: {
            const std::optional<Decimal> value = Decimal::parse(platform::alltrim(text));
            // Text that is no number becomes 0, which `quantityvalidate` replaces and refuses. Any
            // fraction is dropped.
            const int64_t quantity = value ? value->wholePart() : 0;
            if (!quantityvalidate(quantity, key)) {
                m_focus = LineField::Quantity;
                return {false, m_focus};
            }
            return {true, enterField(LineField::Price)};
        }
        case LineField::Price: {
            if (!lines.eof()) {
                const std::optional<Decimal> value = Decimal::parse(platform::alltrim(text));
                // The sign is dropped, so "-5.00" is stored as 5.00, and unreadable text gives a
                // price of zero. On a refund the quantity carries the minus.
                lines.replace("it_unlist", Value(value ? value->abs() : Decimal()));
                m_order.set("dirtydata", Value(true));
                recalcLine();
            }
            // The key pressed here is not recorded; what counts on reaching the discount is the
            // one left by the quantity.
            return {true, enterField(LineField::Discount)};
        }
        case LineField::Discount: {
            if (!lines.eof()) {
                const std::optional<Decimal> value = Decimal::parse(platform::alltrim(text));
                lines.replace("discount", Value(value ? *value : Decimal()));
                m_order.set("dirtydata", Value(true));
                recalcLine();
            }
            // Has to be set before `enterField`: Enter then starts a new line, while another key
            // goes on to the gift wrap.
            m_lastKey = key;
            return {true, enterField(LineField::GiftWrap)};
        }
        case LineField::GiftWrap: {
            if (!lines.eof()) {
                std::string letter;
                // The first letter found is the code, in upper case: "2b" gives "B". Text without
                // a letter clears the gift wrap.
                for (char c : platform::alltrim(text)) {
                    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                        letter = std::string(
                            1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
                        break;
                    }
                }
                if (letter != lineText("giftwrap")) {
                    lines.replace("giftwrap", Value(letter));
                    m_order.set("dirtydata", Value(true));
                }
                // Runs even when the letter is unchanged, and ahead of the totals so that they see
                // the charge flag as it now stands.
                setgwchargeflag(m_session, m_order);
                CalcItemTotals(m_session, m_order);
                CalcSubTotal(m_session, m_order);
                CalcTax(m_session, m_order);
                CalcOdrTotal(m_session, m_order);
                (void)SelItemList(m_session, m_order);
            }
            // Leaving the gift wrap by any way starts the next line.
            m_lastKey = 0;
            return {true, startLineAtItem()};
        }
        case LineField::AddButton:
            // Other keys leave the button without adding a line.
            if (key == kTabKey || key == kEnterKey) {
                addButton();
            }
            return {true, m_focus};
        case LineField::LookupButton:
            return {true, m_focus};
    }
    return {true, m_focus};
}

std::string OrderLineEntry::fieldText(LineField field) const {
    Table& lines = lineTable(m_session);
    if (lines.eof()) {
        return {};
    }
    switch (field) {
        case LineField::Item:
            return lineText("item");
        case LineField::Quantity:
            // Quantities show as whole numbers; price and discount below show two decimals.
            return std::to_string(platform::integerOf(lines.get("quanto")));
        case LineField::Price:
            return platform::decimalOf(lines.get("it_unlist")).toString(2);
        case LineField::Discount:
            return platform::decimalOf(lines.get("discount")).toString(2);
        case LineField::GiftWrap:
            return lineText("giftwrap");
        case LineField::AddButton:
        case LineField::LookupButton:
            return {};
    }
    return {};
}

// --- buttons and keys ------------------------------------------------------------------------

void OrderLineEntry::addButton() {
    // Clears an Enter recorded earlier, which would otherwise open a second line at the next late
    // field.
    m_lastKey = 0;
    (void)additemtempline();
}

// Removes a line keyed by mistake and gives the operator a fresh one. With nothing to delete it
// returns -1 and leaves the rest alone.
int OrderLineEntry::typo() {
    if (DataEntryError(m_session, m_order) != 0) {
        return -1;
    }
    // On tab 'R' no blank line follows the deletion.
    if (m_tab != 'R') {
        (void)additemtempline();
    }
    m_focus = LineField::Item;
    printing::ShipBundle(m_session, m_order.flag("shpcmplt"));
    bodisplay();
    return 0;
}

int OrderLineEntry::customerRequest() {
    // A non-zero result ends the request with the cursor back on the item and no new line. Unlike
    // `typo`, a success starts a new line whatever the tab is.
    if (Delitemtempline(m_session, m_order) != 0) {
        m_focus = LineField::Item;
        return -1;
    }
    (void)additemtempline();
    printing::ShipBundle(m_session, m_order.flag("shpcmplt"));
    bodisplay();
    return 0;
}

void OrderLineEntry::backOrderClicked(bool checked) {
    Table& lines = lineTable(m_session);
    if (lines.eof() || !lineHasItem() || !m_boBoxEnabled) {
        return;
    }
    // Ticking the box needs no permission. Unticking it does, unless the whole order is a back
    // order: the login must not be barred from overriding, and the operator must confirm.
    if (!checked && m_order.code("odr_type") != kBackOrder) {
        if (config::rowLogical(m_session, "logins", "no_bo_ovr")) {
            m_session.ui().message(std::string(kNoBackOrderRightText));
            // The row is set back to true because the form's box is already unticked while the
            // line remains back-ordered.
            lines.replace("backorderd", Value(true));
            return;
        }
        if (!m_session.ui().yesno(std::string(kBackOrderOverrideQuestion))) {
            lines.replace("backorderd", Value(true));
            return;
        }
    }
    lines.replace("backorderd", Value(checked));
    const std::string history = platform::textOf(m_order.get("odrstatus"));
    const std::string note = std::string(kBackOrderOverrideNote) + lineText("item") +
                             "    By: " + m_session.login.lastid + "  " +
                             m_session.clock().now().toMdy();
    // The note is added to the order's history, with a blank line between; an empty history starts
    // with the note alone.
    m_order.set("odrstatus",
                Value(platform::rtrim(history).empty() ? note : history + "\r\n\r\n" + note));
    m_order.set("dirtydata", Value(true));
    recalcLine();
    printing::ShipBundle(m_session, m_order.flag("shpcmplt"));
    bodisplay();
}

void OrderLineEntry::itemNotes() {
    const std::string item = platform::alltrim(lineText("item"));
    if (item.empty()) {
        m_session.ui().message(std::string(kNoItemForNotesText));
        m_focus = LineField::LookupButton;
        return;
    }
    // Places the SKU work row on the item before the notes open.
    if (!inventory::SetSKUCursorByItem(m_session, {Value(item)})) {
        m_session.ui().message(std::string(kItemNotLocatedText));
        return;
    }
    inventory::itemnote(m_session, item);
}

void OrderLineEntry::toggleDiscountType() {
    if (lineTable(m_session).eof()) {
        return;
    }
    DiscType(m_session, m_order);
    m_order.set("dirtydata", Value(true));
}

void OrderLineEntry::newLineWithLookup() {
    // The first state that applies gives its message and ends the attempt, so an order that is
    // both settled and archived shows the settled text alone.
    if (m_order.flag("settled")) {
        m_session.ui().message(std::string(kSettledNoAddText));
        return;
    }
    if (m_order.flag("completed")) {
        m_session.ui().message(std::string(kCompletedNoAddText));
        return;
    }
    if (m_order.flag("archived")) {
        m_session.ui().message(std::string(kArchivedNoAddText));
        return;
    }
    (void)additemtempline();
    m_lastKey = 0;
    m_focus = LineField::Item;
    (void)lookupitem();
}

void OrderLineEntry::orderTotals() {
    // An order without a number yet has no totals display.
    if (m_order.whole("ordernum") > 0) {
        order_dialogs::Order_Total_display(m_session, m_order);
    }
}

void OrderLineEntry::crossSell(bool button) {
    Table& lines = lineTable(m_session);
    if (lines.eof() || !lineHasItem()) {
        return;
    }
    // The offer selects the order's first line; the line being keyed stays current.
    const Table::Position here = lines.position();
    (void)order_dialogs::GetCrossSell(m_session, m_order, button, m_lookups.crossSell);
    lines.restore(here);
}

// --- what the view shows ---------------------------------------------------------------------

std::vector<LineGridRow> OrderLineEntry::gridRows() const {
    std::vector<LineGridRow> rows;
    Table& lines = lineTable(m_session);
    // Read before the walk starts, because the loop moves the cursor and the current row could no
    // longer be told from the others.
    const int64_t current = lines.recno();
    const bool released = m_order.flag("released");
    platform::KeptPlace keep(lines);
    (void)lines.setOrder("disporder");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        LineGridRow row;
        row.recno = lines.recno();
        row.item = textValue(lines.get("item"));
        row.desc = textValue(lines.get("desc"));
        row.quantity = pictureNumber(Decimal(platform::integerOf(lines.get("quanto"))), "9999");
        row.price = pictureNumber(platform::decimalOf(lines.get("it_unlist")), "99999.99");
        row.discount = pictureNumber(platform::decimalOf(lines.get("discount")), "999.99");
        row.giftwrap = textValue(lines.get("giftwrap"));
        // The mark disappears once the order is released, in line with `bodisplay` hiding the box,
        // although the row keeps its flag.
        row.backOrdered = platform::logicalOf(lines.get("backorderd")) && !released ? "BO" : "";
        row.total = pictureNumber(platform::decimalOf(lines.get("itemtotal")), "99,999.99");
        row.taxable = platform::logicalOf(lines.get("taxable"));
        row.status = textValue(lines.get("it_status"));
        row.active = isActiveLine(row.status);
        row.current = row.recno == current;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool OrderLineEntry::itemFieldEnabled() const {
    Table& lines = lineTable(m_session);
    // A line with a number above 0 keeps its item for good. No current line counts as enabled,
    // which leaves the look-up button open, while `canEnter` still refuses the item field itself.
    return lines.eof() || platform::integerOf(lines.get("itemnum")) <= 0;
}

bool OrderLineEntry::priceEditable() const {
    // Does not ask for an item, so it can be true on a blank line where `canEnter` refuses the
    // price.
    return lineActive() && platform::logicalOf(lineTable(m_session).get("editprice"));
}

FieldColours OrderLineEntry::priceColours() const {
    if (priceEditable()) {
        return {0xFFFFFF, 0x000000};
    }
    return {0x808080, 0xFFFF00};
}

std::string OrderLineEntry::discountCaption() const {
    return order_entry::discountCaption(m_session);
}

bool OrderLineEntry::backOrdered() const {
    Table& lines = lineTable(m_session);
    // Gives the row's flag as stored, whether or not the order is released.
    return !lines.eof() && platform::logicalOf(lines.get("backorderd"));
}

}  // namespace quorvane::order_entry

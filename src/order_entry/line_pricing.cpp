/*
 * Turns an item code into a filled and priced working line, and adds the free gift a coupon earns.
 * enterLineItem and chooseLineItem lead to acceptLineItem, which runs filllineitemfromsku and then
 * add_free_gift_for_coupon_code; the gift gets its line through add_item_to_order and
 * addFilledLine, which use the same fill. The fill loads the stock record, settles the drop-ship
 * rule, then writes price, discount, certificate and vendor. All this works on the current row of
 * the shared line table and on the shared SKU work table, so a step that moves either has to put
 * it back for the next.
 */
#include "order_entry/line_pricing.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "marketing/catalogs.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kNotValidText = "Not a valid, active SKU.  Please re-enter.";
constexpr const char* kNoLongerAvailableText = "This item is no longer available!";
constexpr const char* kOtherVendorText =
    "This Drop Ship item is from a different vendor.  Unable to add this item to the same "
    "order.";
constexpr const char* kNoVendorText =
    "This Drop Ship item does not specify a vendor in the SKUMAST table.  Unable to add this "
    "item to the order.";
constexpr const char* kDropShipOnStockedText =
    "Unable to add a drop ship item to this order.  Order has non drop ship items on it.";
constexpr const char* kStockedOnDropShipText =
    "Unable to add item to this order.  Order has drop ship items on it.";
constexpr const char* kFreeGiftText =
    "Based on the coupon code, a free gift will be added to this order.";
// Compared with the startup versioncode: the first adds the customer's own discount in
// checkforadvertskudiscount, the second replaces the plain message for an unavailable item with a
// dialog.
constexpr int kClubDiscountClient = 53;
constexpr int kNlaNoticeClient = 75;

bool isRefund(const OrderState& order) {
    return order.code("odr_type") == kRefundOrder;
}

Value text(const std::string& value) {
    return Value(value);
}

/// The stock record of the one-row SKU work table, read as the fill needs it.
struct StockRecord {
    std::string sku;
    std::string description;
    bool active = false;
    int64_t defaultqty = 0;
    bool taxable = false;
    bool nla = false;
    int64_t onhand = 0;
    int64_t reserved = 0;
    bool editprice = false;
    Decimal unlist;
    Decimal wsPrice;
    Decimal uncost;
    Decimal weightLbs;
    Decimal weightOz;
    Decimal shipCost;
    bool giftCertificate = false;
    bool dropship = false;
    int64_t vendornum = 0;
};

/// The item's row of the item list: its SKU, list price and description.
struct ItemRow {
    std::string sku;
    Decimal catUnlist;
    std::string descrip;
};

std::optional<ItemRow> itemRow(core::Session& session, std::string_view item) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return std::nullopt;
    }
    // The descrip column is optional in the item list. It is requested, and rows[0][2] read, only
    // when the schema has it; otherwise descrip stays empty.
    const bool keepsDescrip = skus->schema().field("descrip") != nullptr;
    auto rows = inventory::rowsByKey(*skus, "item", item,
                                     keepsDescrip
                                         ? std::vector<std::string_view>{"sku", "cat_unlist", "descrip"}
                                         : std::vector<std::string_view>{"sku", "cat_unlist"},
                                     1);
    if (rows.empty()) {
        return std::nullopt;
    }
    ItemRow row;
    row.sku = platform::rtrim(platform::textOf(rows[0][0]));
    row.catUnlist = platform::decimalOf(rows[0][1]);
    if (keepsDescrip) {
        row.descrip = platform::rtrim(platform::textOf(rows[0][2]));
    }
    return row;
}

/// Loads the SKU work table for the item: the stock record when exactly one belongs to it.
std::optional<StockRecord> loadStockRecord(core::Session& session, std::string_view item) {
    // Loading moves the shared SKU work table, which stays on this record afterwards.
    // acceptLineItem reads it there and has it reloaded once a gift has been looked up.
    if (item.empty() || !inventory::SetSKUMAST_SKUCursorByItem(session, {text(std::string(item))})) {
        return std::nullopt;
    }
    Table* work = session.area("SKU");
    if (work == nullptr || work->eof()) {
        return std::nullopt;
    }
    auto number = [&](const char* field) { return platform::decimalOf(work->get(field)); };
    auto whole = [&](const char* field) { return platform::integerOf(work->get(field)); };
    auto flag = [&](const char* field) { return platform::logicalOf(work->get(field)); };
    StockRecord sku;
    sku.sku = platform::rtrim(platform::textOf(work->get("sku")));
    sku.description = platform::rtrim(platform::textOf(work->get("defaultdsc")));
    sku.active = flag("active");
    sku.defaultqty = whole("defaultqty");
    sku.taxable = flag("taxable");
    sku.nla = flag("nla");
    sku.onhand = whole("onhand");
    sku.reserved = whole("reserved");
    sku.editprice = flag("editprice");
    sku.unlist = number("unlist");
    sku.wsPrice = number("ws_price");
    sku.uncost = number("uncost");
    sku.weightLbs = number("weight_lbs");
    sku.weightOz = number("weight_oz");
    sku.shipCost = number("ship_cost");
    sku.giftCertificate = flag("giftctflag");
    sku.dropship = flag("dropship");
    sku.vendornum = whole("vendornum");
    return sku;
}

/// Whether the customer's purchase type buys at wholesale prices.
bool wholesaleCustomer(core::Session& session, const OrderState& order) {
    const int64_t type = order.whole("cp_type_no");
    // Type 0, a type table that cannot be opened and an unknown type all count as not wholesale.
    if (type == 0) {
        return false;
    }
    auto types = core::openDataSetApart(session, "customer_purchase_types", "_pricing", "type_num");
    if (types == nullptr || !types->seek(Value(type), platform::SeekMode::Exact)) {
        return false;
    }
    return platform::logicalOf(types->get("wholesale"));
}

/// The unit price of an item by the four ranks: the order's catalog (the size/colour
/// root's row, whole key), the item's own list price, the wholesale price, the SKU's list
/// price. Each taken positive.
Decimal rankedPrice(core::Session& session, const OrderState& order, std::string_view item,
                    const StockRecord& sku, const std::optional<ItemRow>& row) {
    if (const Decimal catalog = marketing::catalogPrice(session, order.whole("catnum"), item);
        catalog > Decimal()) {
        return catalog;
    }
    // A list price of -12.50 counts as 12.50; zero means the item has none of its own and passes
    // to the next rank.
    if (row && !row->catUnlist.isZero()) {
        return row->catUnlist.abs();
    }
    // Reached only when the two ranks above gave nothing. With ws_price 8.00 and unlist 12.00, a
    // wholesale customer gets 8.00 and others 12.00. The purchase type is tested last because that
    // opens a table.
    if (row && sku.wsPrice > Decimal() && wholesaleCustomer(session, order)) {
        return sku.wsPrice;
    }
    return sku.unlist.abs();
}

/// What the drop-ship rule makes of an item on the order's other lines.
struct DropShipOutcome {
    std::string refusal;  // empty: accepted
    bool orderDropShip = false;
};

/// The drop-ship rule over the other lines of `ItemTemp` (not the current one, nor lines
/// of the same item). The order's drop-ship vendor is that of its drop-ship lines.
DropShipOutcome dropShipRule(core::Session& session, std::string_view item,
                             const StockRecord& sku) {
    Table& lines = lineTable(session);
    // The line being filled may still hold its earlier item, which is about to be replaced, so it
    // must not count.
    const int64_t current = lines.recno();
    const Table::Position kept = lines.position();
    int stocked = 0;
    int dropShipped = 0;
    int64_t vendor = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const std::string other = platform::rtrim(platform::textOf(lines.get("item")));
        if (lines.recno() == current || other.empty() || other == item) {
            continue;
        }
        if (platform::logicalOf(lines.get("dropship"))) {
            ++dropShipped;
            // The first drop-ship line with a vendor decides; later ones are not compared.
            if (vendor == 0) {
                vendor = platform::integerOf(lines.get("vendor_num"));
            }
        } else {
            ++stocked;
        }
    }
    lines.restore(kept);
    DropShipOutcome outcome;
    // A drop-ship item fits when no other line is stocked and its vendor agrees. If the lines have
    // vendor 12, an item of vendor 15 or of none is refused as another vendor's; with no vendor on
    // the lines yet, an item without one is refused for that reason.
    if (sku.dropship && stocked == 0) {
        if (vendor != 0 && vendor != sku.vendornum) {
            outcome.refusal = kOtherVendorText;
        } else if (sku.vendornum == 0) {
            outcome.refusal = kNoVendorText;
        } else {
            outcome.orderDropShip = true;
        }
    } else if (!sku.dropship && dropShipped == 0) {
        outcome.orderDropShip = false;
    } else {
        outcome.refusal = sku.dropship ? kDropShipOnStockedText : kStockedOnDropShipText;
    }
    return outcome;
}

/// The SKU's notice of the day (`skumast_more_data`), when it has one.
void skuNotice(core::Session& session, const StockRecord& sku) {
    if (std::optional<std::string> warning =
            inventory::activeSkuNotice(session, sku.sku, session.clock().today())) {
        orderDialogs(session).skuNotice(session, sku.sku, *warning);
    }
}

/// A whole-code look-up of a coupon: its free-gift terms.
struct Coupon {
    bool freeGift = false;
    std::string giftItem;
    platform::Date start;
    platform::Date stop;
};

std::optional<Coupon> findCoupon(core::Session& session, const std::string& code) {
    Table* coupons = core::openedTable(session, "coupons", session.dataSet.datadir);
    if (coupons == nullptr) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*coupons, "couponcode", code,
                                     {"free_gift", "gift_item", "start_date", "stop_date"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    Coupon coupon;
    coupon.freeGift = platform::logicalOf(rows[0][0]);
    coupon.giftItem = platform::alltrim(platform::textOf(rows[0][1]));
    // A missing date becomes the empty Date, which the free-gift check reads as no limit on that
    // side.
    coupon.start = rows[0][2].isDate() ? rows[0][2].date() : platform::Date();
    coupon.stop = rows[0][3].isDate() ? rows[0][3].date() : platform::Date();
    return coupon;
}

/// The first item of a SKU in the item list in SKU order.
std::optional<std::string> firstItemOfSku(core::Session& session, const std::string& sku) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skus, "sku", sku, {"item"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::rtrim(platform::textOf(rows[0][0]));
}

/// The SKU work table on the entered item again after a line adder moved it.
void reloadStockRecord(core::Session& session, std::string_view item, const std::string& sku) {
    Table* work = session.area("SKU");
    // The test on the SKU avoids a second load when no gift was looked up.
    if (work == nullptr || work->eof() || platform::rtrim(platform::textOf(work->get("sku"))) != sku) {
        (void)loadStockRecord(session, platform::alltrim(item));
    }
}

/// The fill of an entry path and what follows an accepted item here: the coupon's free
/// gift. The SKU work table and the current line are then the entered item's again, for
/// the surcharge line and the totals the screen runs next.
bool acceptLineItem(core::Session& session, OrderState& order, std::string_view item) {
    if (!filllineitemfromsku(session, order, item)) {
        return false;
    }
    Table& lines = lineTable(session);
    const Table::Position entered = lines.position();
    // Noted before the gift step, since looking up the gift puts its own SKU into the work table.
    const std::string sku = platform::rtrim(platform::textOf(session.area("SKU")->get("sku")));
    add_free_gift_for_coupon_code(session, order);
    reloadStockRecord(session, item, sku);
    lines.restore(entered);
    return true;
}

}  // namespace

// Reuses the first line without an item, otherwise appends one, and leaves it as the current and
// only selected line. A reused line keeps its sort order, quantity and discount; a new one after
// sort orders 1, 2 and 5 gets 6, and quantity -1 on a refund.
int additemtempline(core::Session& session, OrderState& order) {
    Table& lines = lineTable(session);
    int64_t blank = 0;
    int64_t lastSort = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (platform::logicalOf(lines.get("selitem"))) {
            lines.replace("selitem", Value(false));
        }
        if (blank == 0 && platform::rtrim(platform::textOf(lines.get("item"))).empty()) {
            blank = lines.recno();
        }
        lastSort = std::max(lastSort, platform::integerOf(lines.get("sortorder")));
    }
    if (blank != 0) {
        (void)lines.go(blank);
    } else {
        (void)lines.appendBlank();
        lines.replace({{"sortorder", Value(lastSort + 1)},
                       {"quanto", Value(int64_t{isRefund(order) ? -1 : 1})},
                       {"it_salesid", text(session.login.lastid)}});
        (void)checkforadvertskudiscount(session, order, "", order.number("advtdiscount"));
    }
    lines.replace("selitem", Value(true));
    return 0;
}

// Fills the current line from the stock record. True means the line was written, which includes
// the zero-price line of an unavailable item; false means the item was refused or there is no line
// to fill, and the line is untouched.
bool filllineitemfromsku(core::Session& session, OrderState& order, std::string_view typed) {
    const std::string item = platform::alltrim(typed);
    if (item.empty()) {
        session.ui().message("Invalid parameter(s).  FILLLINEITEMFROMSKU");
        return false;
    }
    const bool refund = isRefund(order);
    const std::optional<StockRecord> sku = loadStockRecord(session, item);
    // An inactive SKU can still be refunded, though not sold.
    if (!sku || (!sku->active && !refund)) {
        session.ui().message(kNotValidText);
        order.set("ccurrentitem", text(""));
        return false;
    }
    Table& lines = lineTable(session);
    if (lines.eof()) {
        return false;
    }
    // With 5 on hand and 5 reserved nothing is left, so an item flagged nla is gone; with 3
    // reserved, 2 are left and it still sells. Refunds skip the test.
    const bool noLongerAvailable = sku->nla && sku->onhand - sku->reserved <= 0 && !refund;
    // A refused item leaves the line and the order as they were, so the rule is settled
    // before anything is written; the day's notice of the SKU still shows.
    DropShipOutcome dropShip;
    // An unavailable item skips the drop-ship rule, and its line leaves the order's dropship flag
    // as it was.
    if (!noLongerAvailable) {
        dropShip = dropShipRule(session, item, *sku);
        if (!dropShip.refusal.empty()) {
            session.ui().message(dropShip.refusal);
            skuNotice(session, *sku);
            order.set("ccurrentitem", text(""));
            return false;
        }
    }

    const std::optional<ItemRow> row = itemRow(session, item);
    // In table mode the item list's description stands as the SKU's.
    const std::string description =
        !session.sql.glsql && row ? row->descrip : sku->description;
    std::vector<std::pair<std::string, Value>> fields = {
        {"item", text(item)}, {"desc", text(description)}, {"taxable", Value(sku->taxable)}};
    // A line that starts at 0 (the first of a new order, or one the look-up appended to an
    // empty list) takes the SKU's default quantity.
    int64_t quantity = platform::integerOf(lines.get("quanto"));
    if (quantity == 0) {
        // A default of 3 gives 3 on a sale and -3 on a refund; a default of 0 gives 1 and -1. A
        // quantity already on the line is kept.
        const int64_t size = sku->defaultqty < 0 ? -sku->defaultqty : sku->defaultqty;
        quantity = refund ? (size != 0 ? -size : -1) : (sku->defaultqty != 0 ? sku->defaultqty : 1);
    }

    if (noLongerAvailable) {
        if (session.startup.versioncode == kNlaNoticeClient) {
            orderDialogs(session).noLongerAvailable(session, item);
        } else {
            session.ui().message(kNoLongerAvailableText);
        }
        // The quantity is at least 1 even where the line had a negative one, and the price is
        // zero. Cost, weight, vendor and discount are not written on this path.
        fields.emplace_back("quanto", Value(std::max<int64_t>(quantity, 1)));
        fields.emplace_back("it_unlist", Value(Decimal()));
        fields.emplace_back("it_status", text(std::string(1, kLineNoLongerAvailable)));
        lines.replace(fields);
        skuNotice(session, *sku);
        (void)SelItemList(session, order);
        return true;
    }

    fields.emplace_back("quanto", Value(quantity));
    // Without this right in the logins row, the line's editprice is left as it stands.
    if (config::rowLogical(session, "logins", "editprice")) {
        fields.emplace_back("editprice", Value(sku->editprice));
    }
    // Either the order type or the order's zerovalue flag is enough, and such a line also skips
    // the discount step.
    const bool zeroValue = order.code("odr_type") == kZeroValueOrder || order.flag("zerovalue");
    if (zeroValue) {
        // A zero-value line carries no cost, weight or shipping cost of the item before it.
        fields.emplace_back("it_unlist", Value(Decimal()));
        fields.emplace_back("it_uncost", Value(Decimal()));
        fields.emplace_back("it_weight", Value(Decimal()));
        fields.emplace_back("it_shpcost", Value(Decimal()));
        lines.replace(fields);
    } else {
        fields.emplace_back("it_unlist", Value(rankedPrice(session, order, item, *sku, row)));
        fields.emplace_back("it_uncost", Value(sku->uncost.abs()));
        // Weight is kept in ounces: 2 lb 4 oz gives 36.
        fields.emplace_back("it_weight",
                            Value(sku->weightLbs.abs() * Decimal(16) + sku->weightOz.abs()));
        fields.emplace_back("it_shpcost", Value(sku->shipCost.abs()));
        // Written before the discount step, which may replace it_unlist with the source key's own
        // price; the other way round, the ranked price would overwrite that one.
        lines.replace(fields);
        (void)checkforadvertskudiscount(session, order, item, order.number("advtdiscount"));
    }

    // A line that already has a number is not asked again. The dialog gets an empty number, so it
    // starts as for a new line, and Cancel or a blank result leaves number and description alone.
    if (sku->giftCertificate && platform::alltrim(platform::textOf(lines.get("it_gcnum"))).empty()) {
        if (std::optional<std::string> number =
                orderDialogs(session).giftCertificateNumber(session, order, std::string())) {
            // The line stores the number as returned, blanks included, while the description shows
            // it trimmed, as in "Gift card (#4711)".
            const std::string shownNumber = platform::alltrim(*number);
            if (!shownNumber.empty()) {
                lines.replace({{"it_gcnum", text(*number)},
                               {"desc", text(platform::rtrim(description) + " (#" + shownNumber +
                                             ")")}});
            }
        }
    }

    if (Table* lots = core::openedTable(session, "itemlots", session.dataSet.datadir)) {
        auto bins = inventory::rowsByKey(*lots, "il_item", sku->sku, {"il_lot"}, 1);
        if (!bins.empty()) {
            lines.replace("refbin", bins[0][0]);
        }
    }

    // Written only now that the item is accepted, so a refusal cannot change the order's flag. The
    // flag follows the latest item filled.
    order.set("dropship", Value(dropShip.orderDropShip));
    lines.replace({{"dropship", Value(dropShip.orderDropShip)},
                   {"vendor_num", Value(sku->vendornum)}});

    skuNotice(session, *sku);
    (void)SelItemList(session, order);
    return true;
}

// Sets the current line's discount as the sum of the source key's percentage, the coupon's and,
// for one versioncode, the customer's own. If the source key has a price for the item's SKU, that
// price replaces it_unlist first. An empty item, as additemtempline passes, skips the price search
// and sets the discount alone.
int checkforadvertskudiscount(core::Session& session, OrderState& order, std::string_view item,
                              Decimal percent) {
    Table& lines = lineTable(session);
    if (lines.eof()) {
        return 0;
    }
    const std::string advert = order.text("advert");
    const std::string itemText = platform::alltrim(item);
    std::optional<Decimal> keyPrice;
    bool keyKnown = false;
    if (!advert.empty()) {
        if (Table* adverts = core::openedTable(session, "adverts", session.dataSet.datadir)) {
            // Prices in advrtsku are looked at only for a key found in adverts.
            keyKnown = !inventory::rowsByKey(*adverts, "advert", advert, {"advert"}, 1).empty();
        }
    }
    if (keyKnown && !itemText.empty()) {
        if (std::optional<ItemRow> row = itemRow(session, itemText); row && !row->sku.empty()) {
            if (Table* prices = core::openedTable(session, "advrtsku", session.dataSet.datadir)) {
                for (const auto& price :
                     inventory::rowsByKey(*prices, "advert", advert, {"sku", "price"}, SIZE_MAX)) {
                    // The price rows go by SKU, not by item, so items sharing a SKU share the
                    // key's price; the first matching row wins.
                    if (platform::rtrim(platform::textOf(price[0])) == row->sku) {
                        keyPrice = platform::decimalOf(price[1]).abs();
                        break;
                    }
                }
            }
        }
    }
    Decimal discount = platform::decimalOf(lines.get("discount"));
    bool dollars = platform::logicalOf(lines.get("dllrdisc"));
    if (keyPrice) {
        lines.replace("it_unlist", Value(*keyPrice));
        discount = Decimal();
    }
    // The key's price and the percentage are combined only if use_ad_dis is set. For a key price
    // of 19.95 and 10 percent, the line gets 19.95 with discount 10 when it is on, and 19.95 with
    // 0 when it is off; n_source_key_discount records the same 10 or 0.
    if (!keyPrice || config::rowLogical(session, "datacfg", "use_ad_dis")) {
        discount = percent;
        dollars = false;
        order.set("n_source_key_discount", Value(percent));
    } else {
        order.set("n_source_key_discount", Value(Decimal()));
    }
    const Decimal couponPercent = order.number("vn_coupon_item_disc_pct");
    // Percentages are added, not compounded: 10 from the key and 5 from the coupon make 15. The
    // sum is a percentage, so the dollar flag has to go off.
    discount += couponPercent;
    if (!couponPercent.isZero()) {
        dollars = false;
    }
    if (session.startup.versioncode == kClubDiscountClient) {
        const Decimal club = order.number("pn_curcust_cp_discount");
        if (!club.isZero() || !couponPercent.isZero()) {
            dollars = false;
        }
        discount += club;
    }
    lines.replace({{"discount", Value(discount)}, {"dllrdisc", Value(dollars)}});
    return 0;
}

// Adds the coupon's gift if no active line is marked free_gift. Otherwise it only tells the user
// when a changed or cleared coupon may no longer match that gift; removing the line is left to the
// user.
void add_free_gift_for_coupon_code(core::Session& session, OrderState& order) {
    if (order.code("odr_type") != kStandardOrder) {
        return;
    }
    Table& lines = lineTable(session);
    const Table::Position kept = lines.position();
    const std::string currentItem =
        lines.eof() ? std::string() : platform::rtrim(platform::textOf(lines.get("item")));
    std::optional<std::string> giftLine;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        // An inactive gift line does not count, so a gift can be added again once its line stops
        // being active.
        if (isActiveLine(platform::rtrim(platform::textOf(lines.get("it_status")))) &&
            platform::logicalOf(lines.get("free_gift"))) {
            giftLine = platform::rtrim(platform::textOf(lines.get("item")));
            break;
        }
    }
    lines.restore(kept);
    const std::string code = order.text("couponcode");
    const std::string previous = order.text("vc_old_couponcode");
    const platform::Date today = session.clock().today();
    if (!giftLine) {
        if (code.empty()) {
            return;
        }
        std::optional<Coupon> coupon = findCoupon(session, code);
        // Both dates are inclusive: a coupon that starts or stops today still earns the gift.
        if (!coupon || !coupon->freeGift || (!coupon->stop.isEmpty() && coupon->stop < today) ||
            (!coupon->start.isEmpty() && coupon->start > today)) {
            return;
        }
        if (!coupon->giftItem.empty()) {
            add_item_to_order(session, order, coupon->giftItem, kFreeGiftText, true);
        } else {
            session.ui().message("Item # " + currentItem +
                                 " should receive a free gift, but no item has been entered for "
                                 "this coupon code.");
        }
        return;
    }
    const std::string start = "Item " + *giftLine + " was added as a free gift.  ";
    if (!previous.empty() && code.empty()) {
        session.ui().message(start +
                             "The item may need to be removed because the previous coupon code "
                             "was cleared.");
        return;
    }
    // An unchanged code stays silent, so entering further items does not repeat the notice. A new
    // code not found in coupons gives no message either.
    if (!code.empty() && code != previous) {
        if (std::optional<Coupon> coupon = findCoupon(session, code)) {
            session.ui().message(
                start + (coupon->freeGift
                             ? "The item may need to be removed because the new coupon code has "
                               "a free gift which will not be added until this is removed."
                             : "The item may need to be removed because the new coupon code does "
                               "not have a free gift attached to it."));
        }
    }
}

// Adds one unit at price zero and returns to the line that was current. The zero price applies
// whatever freeGift says; that argument decides only whether the line is marked as a gift.
void add_item_to_order(core::Session& session, OrderState& order, std::string_view item,
                       std::string_view message, bool freeGift) {
    if (platform::alltrim(item).empty()) {
        session.ui().message("Invalid parameter(s).  ADD_ITEM_TO_ORDER");
        return;
    }
    Table& lines = lineTable(session);
    const Table::Position noted = lines.position();
    const std::optional<StockRecord> sku = loadStockRecord(session, platform::alltrim(item));
    if (!sku) {
        session.ui().message("Warning - Item was not found.");
        return;
    }
    // The line carries the SKU's first item of the item list.
    const std::optional<std::string> listed = firstItemOfSku(session, sku->sku);
    if (!listed) {
        session.ui().message("Warning: - Item was not found in the SKUS table:  " + sku->sku);
        return;
    }
    session.ui().messblue(std::string(message));
    // A refused fill has already put the lines and the selection back. addFilledLine also bypasses
    // acceptLineItem, so adding a gift does not start another gift check.
    if (!addFilledLine(session, order, *listed)) {
        return;
    }
    // Overrides what the fill wrote: its ranked price and quantity give way to 0 and 1.
    std::vector<std::pair<std::string, Value>> fields = {{"itemtotal", Value(Decimal())},
                                                         {"ordernum", Value(order.whole("ordernum"))},
                                                         {"quanto", Value(int64_t{1})},
                                                         {"it_unlist", Value(Decimal())},
                                                         {"selitem", Value(false)}};
    if (freeGift) {
        // This mark is what add_free_gift_for_coupon_code looks for, so the next item entered does
        // not bring a second gift.
        fields.emplace_back("free_gift", Value(true));
    }
    lines.replace(fields);
    (void)SelItemList(session, order);
    lines.restore(noted);
    // additemtempline took the selection from the earlier line, so it is given back here.
    if (!lines.eof()) {
        lines.replace("selitem", Value(true));
    }
}

bool addFilledLine(core::Session& session, OrderState& order, std::string_view item) {
    Table& lines = lineTable(session);
    const Table::Position current = lines.position();
    std::vector<int64_t> selected;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (platform::logicalOf(lines.get("selitem"))) {
            selected.push_back(lines.recno());
        }
    }
    const int64_t before = lines.count();
    (void)additemtempline(session, order);
    // A blank line may have been reused instead of a new one appended; the count tells which, and
    // only an appended line may be deleted after a refusal.
    const bool appended = lines.count() > before;
    const int64_t line = lines.recno();
    if (filllineitemfromsku(session, order, item)) {
        return true;
    }
    // A refused item leaves the lines as they were: no new line, the same selection.
    if (appended) {
        deleteLine(lines, line);
    }
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const bool was = std::find(selected.begin(), selected.end(), lines.recno()) != selected.end();
        if (platform::logicalOf(lines.get("selitem")) != was) {
            lines.replace("selitem", Value(was));
        }
    }
    lines.restore(current);
    return false;
}

bool enterLineItem(core::Session& session, OrderState& order, std::string_view typed) {
    Table& lines = lineTable(session);
    if (lines.eof()) {
        return false;
    }
    const std::string item = platform::alltrim(typed);
    // An emptied code resets description, price and tax flag without a look-up, and counts as
    // accepted.
    if (item.empty()) {
        lines.replace({{"desc", text("")}, {"it_unlist", Value(Decimal())}, {"taxable", Value(true)}});
        return true;
    }
    // Leaving the item as it was must not refill the line, which would overwrite a price or
    // discount changed since.
    if (item == platform::rtrim(platform::textOf(lines.get("item")))) {
        return true;
    }
    return acceptLineItem(session, order, item);
}

// Unlike enterLineItem, this creates the first line if the list is empty, and refills the line
// even if it already holds the same item.
bool chooseLineItem(core::Session& session, OrderState& order, std::string_view item) {
    Table& lines = lineTable(session);
    if (lines.count() == 0) {
        (void)lines.appendBlank();
        lines.replace({{"sortorder", Value(int64_t{1})}, {"it_salesid", text(session.login.lastid)}});
    }
    if (lines.eof()) {
        lines.goTop();
    }
    return acceptLineItem(session, order, item);
}

}  // namespace quorvane::order_entry

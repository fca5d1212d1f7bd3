/*
 * Makes two stock-related changes of order entry: an extra surcharge line while an order is being
 * filled in, and the return of refunded goods to stock. The first works on the open work tables,
 * moves their cursors and ends with the causing line current again. The second resolves the item
 * from `skus` to `skumast` and, for a kit, `bom`, collects the movements as legs, and then applies
 * the stock changes and `invadj` rows inside one transaction. Missing items and stock records are
 * refused before that transaction opens.
 */
#include "order_entry/refund_restock.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "order_entry/line_pricing.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "core/error_handler.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/adjustments.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using core::Session;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "order1";
constexpr const char* kRestockName = "ADJUST_INVENTORY_FOR_REFUND";

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// The platform message box and the error-log row of a restock that cannot go on.
void refuse(Session& session, const std::string& text) {
    (void)session.ui().systemBox(platform::SystemBox{.text = text});
    // Every call comes before the line's transaction is opened, so this row is not lost when that
    // line is rolled back. The caller still has to return -1 itself.
    core::AddRecordToErrorLogDBF(session, 0, text, "", kRestockName, 0, kProgram, false);
}

/// One stock record a restock moves, with its journal row's item.
struct RestockLeg {
    std::string item;
    std::string sku;
    // Signed: positive puts goods on hand, negative takes them off. The sign later picks the mode
    // of the move, and the journal row's `qty` keeps it.
    int64_t change = 0;
    bool component = false;
};

}  // namespace

int AddSurChargeSKU(Session& session, OrderState& order) {
    Table& lines = lineTable(session);
    Table* sku = session.area("SKU");
    if (lines.eof() || sku == nullptr || sku->eof() || order.code("odr_type") != kStandardOrder ||
        platform::integerOf(lines.get("itemnum")) != 0 ||
        platform::logicalOf(lines.get("schrgadded"))) {
        return 0;
    }
    const std::string surcharge = platform::alltrim(platform::textOf(sku->get("surcharge")));
    if (surcharge.empty()) {
        return 0;
    }
    // Quantity and record number are read now, because the added line becomes the current one and
    // the causing line is then no longer under the cursor.
    const int64_t quantity = platform::integerOf(lines.get("quanto"));
    const int64_t causing = lines.recno();
    // Marked before the search, so a surcharge that is not found is not looked for again on this
    // line either.
    lines.replace("schrgadded", Value(true));

    // The `SKU` area moves from the line's item to the surcharge here; it is asked for again
    // instead of using `sku`, which was fetched before the call.
    if (!inventory::SetSKUCursorByItem(session, {Value(surcharge)}) ||
        session.area("SKU") == nullptr || session.area("SKU")->eof()) {
        session.ui().message(std::string(kSurchargeNotFoundText));
    } else {
        Table& stock = *session.area("SKU");
        session.ui().messblue(std::string(kSurchargeAddedText));
        // Copied out before the new line is filled, so that the values do not depend on where the
        // `SKU` cursor stands afterwards.
        const std::string surchargeSku = trimmed(stock.get("sku"));
        const Decimal unlist = platform::decimalOf(stock.get("unlist"));
        const std::string description = trimmed(stock.get("defaultdsc"));
        Table* skus = inventory::itemMap(session);
        const auto rows = skus == nullptr
                              ? std::vector<std::vector<Value>>{}
                              : inventory::rowsByKey(*skus, "sku", surchargeSku, {"item"}, 1);
        if (rows.empty()) {
            (void)additemtempline(session, order);
            session.ui().message(std::string(kSurchargeNoItemText) + surchargeSku);
        } else {
            const std::string item = trimmed(rows.front()[0]);
            // The one fill of every line adder; an item it refuses adds no line.
            if (addFilledLine(session, order, item) && !lines.eof()) {
                // Written over what the fill put in, so that the surcharge follows the causing
                // line: at a list price of 2.50 and quantity 3, `itemtotal` is 7.50.
                lines.replace({{"quanto", Value(quantity)},
                               {"it_unlist", Value(unlist)},
                               {"itemtotal", Value((unlist * Decimal(quantity)).round(2))},
                               {"item", Value(item)},
                               {"desc", Value(description)},
                               {"ordernum", Value(order.whole("ordernum"))}});
            }
        }
    }

    (void)SelItemList(session, order);
    // The line that caused the surcharge is the selected and current one again.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const bool selected = lines.recno() == causing;
        if (platform::logicalOf(lines.get("selitem")) != selected) {
            lines.replace("selitem", Value(selected));
        }
    }
    (void)lines.go(causing);
    return 0;
}

int Adjust_Inventory_For_Refund(Session& session, OrderState& order, const Value& direction,
                                int64_t ordernum, std::string_view item, int64_t quantity) {
    (void)order;
    if (!direction.isText()) {
        refuse(session,
               std::string("Wrong type of paramter was passed to ADJUST_INVENTORY_FOR_REFUND ") +
                   "procedure.  Inventory was not adjusted.");
        return -1;
    }
    // Case and surrounding blanks do not matter: " sub " counts as SUB. Any other text, an empty
    // one too, adds.
    const bool sub = platform::upper(platform::alltrim(direction.text())) == "SUB";
    // The sign passed in is dropped: a refund line's quantity of -3 becomes 3, or -3 for SUB.
    const int64_t signedQuantity = sub ? -std::llabs(quantity) : std::llabs(quantity);
    const std::string refunded = platform::rtrim(std::string(item));

    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    Table* invadj = core::openedTable(session, "invadj", session.dataSet.datadir);
    if (skus == nullptr || skumast == nullptr || invadj == nullptr) {
        refuse(session, "Unable to find item # " + refunded + " in the SKUS table.");
        return -1;
    }
    const auto mapped = inventory::rowsByKey(*skus, "item", refunded, {"sku", "desc"}, 1);
    if (mapped.empty()) {
        refuse(session, "Unable to find item # " + refunded + " in the SKUS table.");
        return -1;
    }
    const std::string sku = trimmed(mapped.front()[0]);
    // For a kit this description, not the component's own, goes into the journal row of each
    // component.
    const std::string description = trimmed(mapped.front()[1]);
    const auto record = inventory::rowsByKey(*skumast, "sku", sku, {"setsku"}, 1);
    if (record.empty()) {
        refuse(session, "Unable to find sku # " + sku + " in the SKUMAST table.");
        return -1;
    }
    const std::string comment =
        "This inventory adjustment record was created when Refund Order # " +
        std::to_string(ordernum) + " was saved.  The RESTOCK flag was checked when " +
        "the Refund Comments screen appeared.";

    // Every stock record of the line is found before any is moved: a kit is restocked whole
    // or not at all.
    std::vector<RestockLeg> legs;
    if (platform::logicalOf(record.front()[0])) {
        Table* bom = core::openedTable(session, "bom", session.dataSet.datadir);
        const auto components = bom == nullptr ? std::vector<std::vector<Value>>{}
                                               : inventory::rowsByKey(*bom, "parentsku", sku,
                                                                      {"compsku", "qty"}, 10000);
        for (const auto& component : components) {
            const std::string compsku = trimmed(component[0]);
            // A component must exist in `skumast`, to be moved, and in `skus`, to give the journal
            // row its item; the first one lacking either stops the whole line.
            if (inventory::rowsByKey(*skumast, "sku", compsku, {"sku"}, 1).empty()) {
                refuse(session, "Unable to find sku # " + compsku + " in the SKUMAST table.");
                return -1;
            }
            const auto compItem = inventory::rowsByKey(*skus, "sku", compsku, {"item"}, 1);
            if (compItem.empty()) {
                refuse(session, "Unable to find sku # " + compsku + " in the SKUS table.");
                return -1;
            }
            // `qty` is the number of components in one kit: 2 per kit with 3 kits refunded makes a
            // leg of 6.
            legs.push_back({trimmed(compItem.front()[0]), compsku,
                            platform::integerOf(component[1]) * signedQuantity, true});
        }
    } else {
        legs.push_back({refunded, sku, signedQuantity, false});
    }

    // Set inside the block and read after it, because the report has to wait until the transaction
    // is gone.
    std::string refusedSku;
    bool numbered = true;
    {
        // Spans the legs together: if the second component of a kit fails, the first one's stock
        // move and journal row go too.
        platform::Transaction line(invadj->database().connection());
        const platform::Date today = session.clock().today();
        for (const RestockLeg& leg : legs) {
            inventory::StockMove move;
            move.counter = inventory::StockCounter::OnHand;
            // Direction and amount are passed apart: a change of -6 becomes "SUB" with quantity 6.
            move.mode = leg.change < 0 ? "SUB" : "ADD";
            // Never below 0 here, whatever the negative-inventory switch says.
            move.floorAtZero = true;
            move.ordernum = ordernum;
            move.procedure = kRestockName;
            move.legs.push_back({.sku = leg.sku,
                                 .quantity = std::llabs(leg.change),
                                 .component = leg.component,
                                 .comment = comment,
                                 .flooredComment = comment,
                                 .failureText = " Could not lock the SKU record. "});
            if (!inventory::moveStock(session, move)) {
                refusedSku = leg.sku;
                break;
            }
            // Drawn after the stock has moved; failing here leaves the block without a commit,
            // which takes that move back.
            const int64_t number = core::GetRecNo(session, "invadj", "invadjnum");
            if (number < 0) {
                numbered = false;
                break;
            }
            platform::Record row(invadj->schema());
            row.set("invadjnum", Value(number));
            row.set("entdate", Value(today));
            row.set("effectdate", Value(today));
            row.set("datedone", Value(today));
            row.set("item", Value(leg.item));
            row.set("sku", Value(leg.sku));
            row.set("desc", Value(description));
            row.set("qty", Value(leg.change));
            // A SUB leg has the same type; the negative `qty` is what tells it apart.
            row.set("transtype", Value(static_cast<int64_t>(inventory::AdjustmentType::Receipt)));
            row.set("comments", Value(comment));
            (void)invadj->append(row);
        }
        if (refusedSku.empty() && numbered) {
            line.commit();
            return 0;
        }
    }
    // GetRecNo has already shown why, so no error-log row is added here.
    if (!numbered) {
        return -1;
    }
    // The line's savepoint is rolled back: the error-log row goes into what stays.
    core::AddRecordToErrorLogDBF(
        session, 0, "refund Update onhand - Could not lock the SKU record." + refusedSku, "",
        kRestockName, 0, kProgram, false);
    return -1;
}

}  // namespace quorvane::order_entry

#pragma once

// Orders, lines, stock and payments for out-of-stock runs, and the stored state afterwards as
// text: every order, line and payment, the batch row and the texts shown.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "platform/store/table.h"
#include "release/out_of_stock.h"
#include "release/release_fixture.h"

namespace quorvane::testing {

using platform::Value;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

/// One stored line: number, item, quantity, price (its stored total the same unless given).
struct OosLine {
    int64_t itemnum;
    const char* item;
    int64_t quanto;
    const char* price;
    bool backorderd = false;
    const char* stored = nullptr;
};

/// One stored order of customer 7 unless named (type S, status A, catalog 1, ground, stored
/// rate 10 percent), with fields of its own.
struct OosOrder {
    int64_t ordernum;
    Fields fields;
    std::vector<OosLine> lines;
    int64_t custnum = 7;
};

/// Settings shared by every case: the value scheme, catalog 1 charging 5.00 up to 50.00, 8.00
/// up to 100.00 and 10 percent above; items AB and AB2 of SKU AB (the one run out), Z of
/// SKU Z, KIT1 of the kit KIT holding two AB, NLA1 of a SKU no longer available.
class OutOfStockTest : public ReleaseRunTest {
protected:
    core::Session& open() {
        groundAndBands();
        band(3, 1, "100.01", "99999.00", "10.00", "12.00", "15.00");
        for (int64_t custnum : {7, 8}) {
            appendRow(data(), "cust",
                      {{"custnum", Value(custnum)},
                       {"lastname", Value(custnum == 7 ? "Baker" : "Cole")},
                       {"firstname", Value("Ann")},
                       {"phone", Value("555-0100")},
                       {"state", Value("CA")},
                       {"country", Value("US")}});
        }
        return openValueScheme();
    }

    void stockItems(bool outOfStock) {
        clearTables({"skus", "skumast", "bom"});
        const struct {
            const char* item;
            const char* sku;
        } map[] = {{"AB", "AB"}, {"AB2", "AB"}, {"Z", "Z"}, {"KIT1", "KIT"}, {"NLA1", "GONE"}};
        for (const auto& m : map) {
            appendRow(data(), "skus",
                      {{"item", Value(m.item)},
                       {"sku", Value(m.sku)},
                       {"desc", Value(std::string("Item ") + m.item)}});
        }
        appendRow(data(), "skumast", {{"sku", Value("AB")}, {"outofstk", Value(outOfStock)}});
        appendRow(data(), "skumast", {{"sku", Value("Z")}});
        appendRow(data(), "skumast", {{"sku", Value("KIT")}, {"setsku", Value(true)}});
        appendRow(data(), "skumast", {{"sku", Value("GONE")}, {"nla", Value(true)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("AB")}, {"qty", Value(2)}});
    }

    void store(const OosOrder& o) {
        appendRow(data(), "orders",
                  storedHeader(o.ordernum, o.custnum, {{"sales_id", Value("SAL")}}, o.fields));
        for (const OosLine& l : o.lines) {
            const platform::Decimal price = dec(l.price);
            appendRow(
                data(), "items",
                {{"itemnum", Value(l.itemnum)},
                 {"ordernum", Value(o.ordernum)},
                 {"item", Value(l.item)},
                 {"quanto", Value(l.quanto)},
                 {"it_unlist", Value(price)},
                 {"taxable", Value(true)},
                 {"backorderd", Value(l.backorderd)},
                 {"it_total", Value(l.stored != nullptr ? dec(l.stored)
                                                        : price * platform::Decimal(l.quanto))}});
            m_original.insert(l.itemnum);
        }
    }

    void prepare(const std::vector<OosOrder>& orders, bool outOfStock = false) {
        clearTables({"orders", "items", "miscbtch", "payments"});
        m_original.clear();
        stockItems(outOfStock);
        for (const OosOrder& o : orders) {
            store(o);
        }
    }

    /// The pick list: records the lines shown and sets the unpicked ones to "No ".
    release::OosPickList pickList(const Numbers& unpicked = {}, bool exitButton = false) {
        return pickListOf(unpicked, exitButton);
    }

    /// Every stored order as "ordernum typestatus subtotal disc tax shipping total RP", R
    /// released, P processed, "-" for each flag off.
    Texts storedOrders() {
        Texts out;
        platform::Table& orders = core::storedTable(session(), "orders");
        (void)orders.setOrder("ordernum");
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            orders.refresh();
            const auto f = [&](const char* field) { return shown(orders.get(field)); };
            out.push_back(std::to_string(orders.get("ordernum").integer()) + " " + f("odr_type") +
                          f("odr_status") + " " + f("subtotal") + " " + f("odr_disc") + " " +
                          f("tax") + " " + f("shipping") + " " + f("odr_total") + " " +
                          (orders.get("released").logical() ? "R" : "-") +
                          (orders.get("processed").logical() ? "P" : "-"));
        }
        return out;
    }

    /// Every stored line as "ordernum item total flags", flags: B back-ordered, b stamped with
    /// the run's batch, o under its original number; ordered by order, then item and total.
    Texts storedLines() {
        Texts out;
        platform::Table& items = core::storedTable(session(), "items");
        (void)items.setOrder("");
        for (items.goTop(); !items.eof(); items.skip()) {
            items.refresh();
            const int64_t batch = items.get("it_batchno").integer();
            out.push_back(std::to_string(items.get("ordernum").integer()) + " " +
                          shown(items.get("item")) + " " + shown(items.get("it_total")) + " " +
                          (items.get("backorderd").logical() ? "B" : "-") +
                          (batch == 0           ? "-"
                           : batch == m_batchno ? "b"
                                                : "?") +
                          (m_original.count(items.get("itemnum").integer()) != 0 ? "o" : "-"));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    /// Every payment as "order-pointing-at-it amount mop", the method "-" when empty.
    Texts storedPayments() {
        Texts out;
        platform::Table& payments = core::storedTable(session(), "payments");
        platform::Table& orders = core::storedTable(session(), "orders");
        (void)orders.setOrder("");
        for (payments.goTop(); !payments.eof(); payments.skip()) {
            payments.refresh();
            const int64_t paynum = payments.get("paynum").integer();
            std::string owner = "none";
            for (orders.goTop(); !orders.eof(); orders.skip()) {
                if (orders.get("paynum").integer() == paynum) {
                    owner = std::to_string(orders.get("ordernum").integer());
                }
            }
            const std::string mop = shown(payments.get("paymop"));
            out.push_back(owner + " " + shown(payments.get("prime_amt")) + " " +
                          (mop.empty() ? "-" : mop));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    /// The run's batch row, of AB, stamped at the test clock's time: its number kept for
    /// storedLines(), its count returned (-1: none).
    int64_t batchRow() {
        return batchRowOf("AB", false, [](platform::Table& miscbtch) {
            EXPECT_EQ(shown(miscbtch.get("batchtime")), "14:07:09");
            EXPECT_EQ(miscbtch.get("batchdate").date(), platform::Date(2024, 3, 5));
        });
    }

    bool skuFlagged(const char* sku) { return skuFlag(sku, "outofstk"); }

    /// Removes rows of a data-set table by a condition on whole numbers, as another user.
    void deleteWhere(const char* table, const std::string& condition) {
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find(table)) + "__all") +
                             " WHERE " + condition);
    }

    std::set<int64_t> m_original;
};

/// An order with no fields of its own.
inline const Fields kPlain = {};

inline const char* const kAsk = "Process Item(s) AB, AB2 as OUT OF STOCK?";

}  // namespace quorvane::testing

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "purchasing/po_store_fixture.h"

namespace quorvane::testing {

/// Purchase orders to receive: a vendor, stock records with their items and stored orders
/// with their lines, and readers of what a receipt leaves.
class ReceivingTest : public PoStoreTest {
public:
    struct Line {
        std::string item;
        int64_t qtyord = 0;
        int64_t qtyrec = 0;
        const char* cost = "10.00";
        bool taxable = false;
        bool closed = false;
        std::string upc;  // empty: the stock record's
    };

protected:
    /// The tables a receipt writes or reads, emptied between the cases of a table.
    void emptyAll() {
        emptyTables(data(), {"porders", "poitems", "skumast", "skus", "vendor", "invadj", "orders",
                             "items", "cust"});
    }

    /// A stock record with its alias item, `onhand` and `onorder` given.
    void addStockRecord(const std::string& sku, int64_t onhand, int64_t onorder,
                        const std::string& bkodrcmts = {}, int64_t vendornum = 5) {
        addStock(sku, onorder, vendornum, bkodrcmts, {{"onhand", platform::Value(onhand)}});
    }

    /// A stored purchase order of vendor 5 with its lines numbered from po * 100 + 1; the
    /// totals from the lines at the tax rate.
    void addPurchaseOrder(int64_t po_number, const std::vector<Line>& lines,
                          platform::Date po_date = platform::Date(2024, 2, 24),
                          const char* taxrate = "0", const char* status = "PRINTED",
                          int64_t vendornum = 5) {
        platform::Decimal subtotal;
        platform::Decimal taxable;
        int64_t n = 0;
        for (const Line& line : lines) {
            const platform::Decimal total = platform::Decimal(line.qtyord) * dec(line.cost);
            subtotal += total;
            if (line.taxable) {
                taxable += total;
            }
            appendRow(data(), "poitems",
                      {{"po_itemnum", platform::Value(po_number * 100 + ++n)},
                       {"po_number", platform::Value(po_number)},
                       {"item", platform::Value(line.item)},
                       {"possku", platform::Value("V" + line.item)},
                       {"upc", platform::Value(line.upc.empty() ? "U" + line.item : line.upc)},
                       {"qtyord", platform::Value(line.qtyord)},
                       {"qtyrec", platform::Value(line.qtyrec)},
                       {"cost", platform::Value(dec(line.cost))},
                       {"total", platform::Value(total)},
                       {"taxable", platform::Value(line.taxable)},
                       {"closed", platform::Value(line.closed)}});
        }
        const platform::Decimal rate = dec(taxrate);
        const platform::Decimal tax = (taxable * rate / platform::Decimal(100)).round(2);
        appendRow(data(), "porders",
                  {{"po_number", platform::Value(po_number)},
                   {"vendornum", platform::Value(vendornum)},
                   {"po_date", platform::Value(po_date)},
                   {"required", platform::Value(platform::Date(2024, 3, 20))},
                   {"status", platform::Value(status)},
                   {"subtotal", platform::Value(subtotal)},
                   {"taxrate", platform::Value(rate)},
                   {"tax", platform::Value(tax)},
                   {"total", platform::Value(subtotal + tax)},
                   {"co_name", platform::Value("Quorvane Supply")},
                   {"co_addr", platform::Value("1 Main St")},
                   {"co_city", platform::Value("Albany")},
                   {"co_state", platform::Value("NY")},
                   {"co_zipcode", platform::Value("12207")},
                   {"co_phone", platform::Value("518-555-0100")},
                   {"ship_name", platform::Value("Quorvane Warehouse")},
                   {"ship_addr", platform::Value("9 Dock Rd")},
                   {"ship_addr2", platform::Value("Bay 4")},
                   {"ship_city", platform::Value("Troy")},
                   {"ship_state", platform::Value("NY")},
                   {"ship_zip", platform::Value("12180")},
                   {"ship_phone", platform::Value(" ")},
                   {"ship_fax", platform::Value("518-555-0199")}});
    }

    /// A session on the data set with every table a receipt reads open.
    core::Session& receivingSession() {
        core::Session& s = openSession();
        for (const char* name : {"datacfg", "invadj", "orders", "items", "cust"}) {
            core::OPENTABLE(s, name, s.dataSet.datadir);
        }
        return s;
    }

    int64_t onhand(const std::string& sku) { return stockField(sku, "onhand").integer(); }

    /// The adjustment rows in number order as item|qty|type, each checked for the rest of
    /// its fields: the stock record, vendor 5, the order, the invoice and the comment.
    std::vector<std::string> receiptAdjustments(int64_t po_number,
                                                const std::string& invoice = {}) {
        std::vector<std::string> shown;
        for (const platform::Record& row : rows("invadj", "invadjnum")) {
            const std::string item = platform::textOf(row.get("item"));
            EXPECT_EQ(platform::textOf(row.get("sku")), item);
            EXPECT_EQ(platform::textOf(row.get("desc")), "Desc " + item);
            EXPECT_EQ(row.get("vendornum").integer(), 5);
            EXPECT_EQ(row.get("po_number").integer(), po_number);
            EXPECT_EQ(platform::textOf(row.get("invoicenum")), invoice);
            EXPECT_EQ(row.get("comments").text(),
                      "Item received on PO#" + std::to_string(po_number));
            EXPECT_FALSE(row.get("datedone").date().isEmpty());
            shown.push_back(item + "|" + std::to_string(row.get("qty").integer()) + "|" +
                            std::to_string(row.get("transtype").integer()));
        }
        return shown;
    }

    /// A field of the stored purchase order.
    platform::Value orderField(int64_t po_number, const std::string& field) {
        for (const platform::Record& row : rows("porders")) {
            if (row.get("po_number").integer() == po_number) {
                return row.get(field);
            }
        }
        ADD_FAILURE() << "no purchase order " << po_number;
        return {};
    }

    /// The stored lines of an order in number order.
    std::vector<platform::Record> orderLines(int64_t po_number) {
        std::vector<platform::Record> found;
        for (const platform::Record& row : rows("poitems", "po_itemnum")) {
            if (row.get("po_number").integer() == po_number) {
                found.push_back(row);
            }
        }
        return found;
    }
};

}  // namespace quorvane::testing

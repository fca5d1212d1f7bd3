#pragma once

// Three batches of out-of-stock and NLA lines over four orders of three customers (one of
// them missing), and sessions on their data set.

#include <algorithm>
#include <string>
#include <vector>

#include "core/work_selections.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/table.h"
#include "release/misc_batches.h"

namespace quorvane::testing {

/// One stored line of a batch order.
struct BatchLine {
    int64_t itemnum;
    int64_t ordernum;
    const char* item;
    int64_t batchno;
};

/// Batch 5 (out of stock, SKU AB): lines 11 and 12 of order 201, 21 of printed order 202,
/// 31 of order 203 whose customer is gone. Batch 6 (NLA, item Z): line 41 of order 204.
/// Batch 4 (NLA) has no lines left. Line 13 of order 201 belongs to no batch.
inline const std::vector<BatchLine> kBatchLines = {
    {11, 201, "AB", 5}, {12, 201, "AB", 5}, {13, 201, "Q", 0},
    {21, 202, "AB", 5}, {31, 203, "AB", 5}, {41, 204, "Z", 6},
};

class MiscBatchesTest : public OrderRowsTest {
protected:
    using Value = platform::Value;
    using Numbers = std::vector<int64_t>;
    using Texts = std::vector<std::string>;

    void seed() {
        appendRow(data(), "cust",
                  {{"custnum", Value(1)},
                   {"lastname", Value("Baker")},
                   {"firstname", Value("Ann")},
                   {"phone", Value("555-0101")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(2)},
                   {"lastname", Value("Cole")},
                   {"firstname", Value("Bea")},
                   {"phone", Value("555-0102")}});
        const struct {
            int64_t ordernum;
            int64_t custnum;
            const char* total;
            bool printed;
        } orders[] = {{201, 1, "30.50", false},
                      {202, 2, "1234.05", true},
                      {203, 99, "7.00", false},
                      {204, 1, "12.00", false}};
        for (const auto& o : orders) {
            Fields row = {{"ordernum", Value(o.ordernum)},
                          {"custnum", Value(o.custnum)},
                          {"odr_type", Value("S")},
                          {"odr_date", Value(platform::Date(2024, 3, 1))},
                          {"odr_total", Value(dec(o.total))}};
            if (o.printed) {
                row.emplace_back("psprtdate", Value(platform::Date(2024, 3, 4)));
            }
            appendRow(data(), "orders", row);
        }
        for (const BatchLine& l : kBatchLines) {
            appendRow(data(), "items",
                      {{"itemnum", Value(l.itemnum)},
                       {"ordernum", Value(l.ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(2)},
                       {"it_unlist", Value(dec("15.25"))},
                       {"it_total", Value(dec("30.50"))},
                       {"it_status", Value("B")},
                       {"it_batchno", Value(l.batchno)}});
        }
        batch(5, false, "AB", 4);
        batch(4, true, "OLDITEM", 2);
        batch(6, true, "Z", 1);
    }

    void batch(int64_t batchno, bool nla, const char* item, int numorders) {
        appendRow(data(), "miscbtch",
                  {{"batchno", Value(batchno)},
                   {"batchdate", Value(platform::Date(2024, 3, static_cast<int>(batchno)))},
                   {"batchtime", Value("09:1" + std::to_string(batchno) + ":00")},
                   {"sales_id", Value("ABC")},
                   {"numorders", Value(dec(std::to_string(numorders).c_str()))},
                   {"item", Value(item)},
                   {"nla", Value(nla)}});
    }

    core::Session& open() {
        seed();
        return openOrderSession();
    }

    /// Fills `srchtemp` with the lines of a batch as the pick list of a new batch gets them.
    int64_t listBatch(core::Session& s, int64_t batchno) {
        const platform::Table& items = core::storedTable(s, "items");
        return release::selectBatchLines(s, core::columnOf(items, "i", "it_batchno") + " = ?",
                                         {Value(batchno)});
    }

    /// The lines of `srchtemp` at "Yes", in its order.
    static Numbers chosenLines(core::Session& s) {
        Numbers lines;
        platform::Table& srchtemp = *s.area("srchtemp");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            if (platform::rtrim(platform::textOf(srchtemp.get("selected"))) == "Yes") {
                lines.push_back(srchtemp.get("itemnum").integer());
            }
        }
        return lines;
    }

    static Numbers shownOrders(const release::MiscPick& pick) {
        Numbers numbers;
        for (const release::MiscPickRow& row : pick.rows()) {
            numbers.push_back(row.ordernum);
        }
        return numbers;
    }

    bool exitPressed(core::Session& s) {
        const Value* pressed = s.memvar("exitbtnprssd");
        return pressed != nullptr && platform::logicalOf(*pressed);
    }
};

}  // namespace quorvane::testing

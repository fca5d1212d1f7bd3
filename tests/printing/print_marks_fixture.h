/*
 * Lets a test store orders, bins and ship methods, run a marking over them and compare what it
 * left in the `orders` table. Rows go into the data set through `data()`, while the marking works
 * in a session whose `bchpstmp` area lists the chosen orders. A test usually stores its orders,
 * takes a session, builds the run's table in it and then calls the marking. The results are read
 * through a separately opened `orders` table, apart from the session's own areas.
 */
#pragma once

// What the tests of the print marks share: ship methods, orders with their lines, bins, the
// run's work table and the stored marks read back.

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_marks.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// What a marking left on one order.
struct Marks {
    // In the tests' expectations, batch number 0 with a blank group and sequence 0 stands for an
    // order that no batch has claimed.
    int64_t psbatchnum = 0;
    std::string psgroup;
    int64_t psbatchseq = 0;
    friend bool operator==(const Marks&, const Marks&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable marks
// instead of raw bytes.
inline void PrintTo(const Marks& m, std::ostream* os) {
    *os << "{" << m.psbatchnum << ", '" << m.psgroup << "', " << m.psbatchseq << "}";
}

class PrintMarksTest : public testing::DataSetScreenTest {
protected:
    using Date = platform::Date;
    using Table = platform::Table;
    using Value = platform::Value;

    /// Ground method 1, overnight 2, second day 3.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(2)}, {"smtype", Value("O")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(3)}, {"smtype", Value("S")}});
    }

    // Each call begins another session, which lets one test play two workstations. `websalesid` is
    // set because an order with this `sales_id` is to count as a web order.
    core::Session& session() {
        core::Session& s = begin();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        setRow(s, "cfg", {{"websalesid", Value("WEB")}});
        return s;
    }

    // A failed ASSERT leaves only this function, and the calling test goes on. An empty table
    // first gets a blank row, since `replace` changes the current row.
    static void setRow(core::Session& s, const char* alias, const Fields& fields) {
        Table* table = s.area(alias);
        ASSERT_NE(table, nullptr) << alias;
        table->goTop();
        if (table->eof()) {
            (void)table->appendBlank();
        }
        table->replace(fields);
    }

    /// An order on ground method 1 with `lines` lines of item `item`, then `own` fields.
    void order(int64_t ordernum, int lines, const Fields& own = {}, const std::string& item = "X") {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(int64_t{7})},
                         {"odr_type", Value("S")},
                         {"shipvia", Value(1)}};
        // `own` goes after the defaults so that a field given twice, such as `shipvia`, ends with
        // the test's value.
        fields.insert(fields.end(), own.begin(), own.end());
        appendRow(data(), "orders", fields);
        // Item numbers stay unique up to ten lines per order: order 105 gets 1050 and 1051.
        for (int i = 0; i < lines; ++i) {
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"itemnum", Value(ordernum * 10 + i)},
                       {"item", Value(item)},
                       {"it_status", Value(i == 0 ? "" : "R")}});
        }
    }

    /// Item `item` of SKU `sku` stored at bin `lot`.
    void binOf(const std::string& item, const std::string& sku, const std::string& lot) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        // `il_item` holds the SKU and not the item, so a bin is reached from an order line in two
        // steps.
        appendRow(data(), "itemlots", {{"il_item", Value(sku)}, {"il_lot", Value(lot)}});
    }

    /// The run's work table with one row per order number.
    static Table& runTable(core::Session& s, const std::vector<int64_t>& ordernums) {
        // Closing first lets a test call this again in the same session; the reference from the
        // earlier call must not be used afterwards.
        s.closeArea("bchpstmp");
        Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp"));
        for (int64_t ordernum : ordernums) {
            platform::Record row(table.schema());
            row.set("ordernum", Value(ordernum));
            row.set("selected", Value("Yes"));
            (void)table.append(row);
        }
        return table;
    }

    /// The marks of every stored order, by order number, read as an outside party.
    std::map<int64_t, Marks> storedMarks() {
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        std::map<int64_t, Marks> marks;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            marks[orders->get("ordernum").integer()] =
                Marks{orders->get("psbatchnum").integer(),
                      platform::alltrim(orders->get("psgroup").text()),
                      orders->get("psbatchseq").integer()};
        }
        return marks;
    }

    Value storedField(int64_t ordernum, const char* field) {
        auto orders = data().open(*m_registry.find("orders"), "orders_field");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->get(field);
            }
        }
        // A missing order fails the test but still yields an empty value, so the checks after it
        // run.
        ADD_FAILURE() << "no order " << ordernum;
        return Value();
    }

    static std::vector<int64_t> workOrders(Table& table) {
        std::vector<int64_t> result;
        // Leaves the table past its last row, so a caller that reads on has to position it again.
        for (table.goTop(); !table.eof(); table.skip()) {
            result.push_back(table.get("ordernum").integer());
        }
        return result;
    }

    static NewBatchMarks batch(int64_t number) {
        return NewBatchMarks{.psbatchnum = number, .batch_type = "PICK"};
    }
};

}  // namespace quorvane::printing

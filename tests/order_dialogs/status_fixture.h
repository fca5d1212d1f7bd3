#pragma once

// Orders in every status bucket, on the shared order fixture (today 03/05/2024). Each order
// is customer 1's unless said; every one carries card data, which no work table may keep.
//
//  101 on hold until 03/10             102 unreleased back order, card declined
//  103 cancelled                       104 waiting for payment
//  105 held until today (03/05)        106 paid, processed, no pick ticket (two KIT1 lines)
//  107 paid, pick ticket printed       108 paid, printed, packing slip printed
//  109 paid, shipped, not sent to POS  110 paid, completed, sent to POS
//  111 pending, tracked, unsettled     112 refund       113 empty order   114 empty status
//  115 completed historical, never sent to POS         116 no customer (custnum 999)
//  117 dated after today               118 paid by a payment without a processed date
//  119 processed but unpaid            120 paid, tracked without a ship date

#include <string>
#include <vector>

#include "core/table_grid.h"
#include "order_entry/order_fixture.h"
#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::testing {

class StatusFixtureTest : public OrderFixtureTest {
protected:
    using Date = platform::Date;
    using Value = platform::Value;

    static Value day(int month, int d) { return Value(Date(2024, month, d)); }

    void SetUp() override {
        OrderFixtureTest::SetUp();
        seedStatusOrders();
    }

    void order(int64_t ordernum, const Fields& more) {
        Fields fields = {{"ordernum", whole(ordernum)},
                         {"custnum", whole(kPlainCustomer)},
                         {"odr_type", text("S")},
                         {"odr_status", text("A")},
                         {"mop", text("R")},
                         {"odr_total", money("10.00")},
                         {"cardnum", text("4111111111111111")},
                         {"cardnum_last4", text("1111")},
                         {"cardnum_first6", text("411111")},
                         {"cardnum_hmac", text("abcdef")},
                         {"cvv2", text("123")}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& existing : fields) {
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        appendRow(data(), "orders", fields);
    }

    void payment(int64_t paynum, const Value& processed) {
        appendRow(data(), "payments", {{"paynum", whole(paynum)}, {"payprocdt", processed}});
    }

    void line(int64_t ordernum, int64_t itemnum, const std::string& item, const char* total) {
        appendRow(data(), "items",
                  {{"ordernum", whole(ordernum)},
                   {"itemnum", whole(itemnum)},
                   {"item", text(item)},
                   {"quanto", whole(1)},
                   {"it_total", money(total)}});
    }

    /// A paid, processed order's fields.
    static Fields paid(int64_t paynum) { return {{"paynum", whole(paynum)}, {"processed", yes()}}; }
    static Fields join(Fields a, const Fields& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    void seedStatusOrders() {
        const Value stamp(platform::DateTime(Date(2024, 3, 2), 10, 0, 0));
        order(101, {{"odr_date", day(3, 1)}, {"holduntil", day(3, 10)}});
        order(102,
              {{"odr_date", day(2, 20)}, {"odr_type", text("B")}, {"approval", text("DECLINED")}});
        order(103, {{"odr_date", day(2, 25)}, {"odr_status", text("D")}});
        order(104, {{"odr_date", day(3, 3)}});
        order(105, {{"odr_date", day(3, 4)}, {"holduntil", day(3, 5)}});
        order(106, join(paid(6), {{"odr_date", day(3, 1)}}));
        payment(6, day(3, 2));
        line(106, 1, "KIT1", "25.00");
        line(106, 2, "KIT1", "25.00");
        line(106, 3, "NOSUCH", "1.00");
        order(107, join(paid(7), {{"odr_date", day(2, 28)}, {"psprtdate", day(3, 3)}}));
        payment(7, day(2, 28));
        line(107, 1, "A100", "12.00");
        order(108,
              join(paid(8),
                   {{"odr_date", day(2, 29)}, {"psprtdate", day(3, 1)}, {"packslpdt", stamp}}));
        payment(8, day(2, 29));
        order(109, join(paid(9), {{"odr_date", day(2, 15)},
                                  {"fxshipdate", day(3, 4)},
                                  {"shiptrack", text("1Z999")},
                                  {"psbatchnum", whole(4)}}));
        payment(9, day(2, 16));
        order(110, join(paid(10), {{"odr_date", day(2, 20)},
                                   {"completed", yes()},
                                   {"settled", yes()},
                                   {"senttopos", day(3, 1)},
                                   {"fxshipdate", day(2, 28)}}));
        payment(10, day(2, 21));
        order(111, {{"odr_date", day(2, 10)},
                    {"pending", yes()},
                    {"processed", yes()},
                    {"shiptrack", text("TRK")}});
        order(112, {{"odr_date", day(3, 1)}, {"odr_type", text("R")}});
        order(113, {{"odr_date", day(3, 1)}, {"odr_type", text("E")}});
        order(114, {{"odr_date", day(3, 1)}, {"odr_status", text("E")}});
        order(115, join(paid(15),
                        {{"odr_date", day(1, 5)}, {"completed", yes()}, {"historical", yes()}}));
        payment(15, day(1, 6));
        order(116, {{"odr_date", day(3, 1)}, {"custnum", whole(999)}});
        order(117, {{"odr_date", day(3, 8)}});
        order(118, join(paid(18), {{"odr_date", day(3, 1)}}));
        payment(18, Value(Date()));
        order(119, {{"odr_date", day(3, 1)}, {"processed", yes()}});
        order(120, join(paid(20), {{"odr_date", day(3, 2)}, {"shiptrack", text("TRK2")}}));
        payment(20, day(3, 2));
    }

    /// A data-set table's rows in natural order, each its fields' cells "a|b".
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        auto open = data().open(*m_registry.find(table), table + "_fix");
        std::vector<std::string> out;
        for (open->goTop(); !open->eof(); open->skip()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                row += (i == 0 ? "" : "|") + core::gridCellText(open->get(fields[i]));
            }
            out.push_back(row);
        }
        return out;
    }

    /// A work table's rows in its order, each as "sort|ordernum|timeinline".
    static std::vector<std::string> bucketRows(platform::Table& table) {
        std::vector<std::string> rows;
        for (table.goTop(); !table.eof(); table.skip()) {
            rows.push_back(platform::textOf(table.get("sort")) + "|" +
                           std::to_string(platform::integerOf(table.get("ordernum"))) + "|" +
                           std::to_string(platform::integerOf(table.get("timeinline"))));
        }
        return rows;
    }
};

}  // namespace quorvane::testing

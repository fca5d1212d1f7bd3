#pragma once

// The dashboard's data set, on both engines. Today is Wednesday 03/13/2024, 10:00 (the
// dashboard's own clock). Every figure below is written out so that the panels can be worked
// out by hand from this file alone.
//
// Salespersons (`logins`): ABE "Abe Archer", ABC "Abby Cole"; ZZZ has no login.
// Source keys (adverts): SPR "Spring mailing to the whole list", FALL "Fall mailing", NOC "No
// code list" (no_code). GONE is in no row. Items (skus): A100, B200; X999 has no row.
// Customers: 1 Adams Ann, 2 Baker Bob; 9 has no row.
//
// ord date     type st sales adv   total  ship tax  cust pending completed  lines (item qty uncost total status)
// 90  03/10/23 S    A  ABE   SPR   70.00                1                    (none)
// 91  12/13/23 S    A  ABC   FALL  11.00                1                    B200 1 1.00 11.00 ''
// 92  12/12/23 S    A  ABE   SPR   13.00                2    T               (none)
// 101 01/10/24 S    A  ABE   SPR  100.00 10.00 5.00     1                    A100 2 20.00 80.00 A; B200 1 7.00 10.00 D
// 102 02/20/24 S    A  ABC   FALL  50.00                2                    B200 5 3.00 50.00 ''
// 103 02/25/24 R    A  ABE   SPR  -20.00                1                    A100 -1 20.00 -20.00 A
// 104 03/01/24 S    A  ABE   SPR   30.00  3.00 1.50     1                    A100 1 12.50 25.50 A
// 105 03/05/24 B    A  ABC   FALL  15.00                2                    B200 1 4.00 15.00 A
// 106 03/06/24 S    D  ABE   SPR   99.00                1                    A100 1 12.00 99.00 A
// 107 03/07/24 Z    A  ABC   FALL   0.00                2    T               (none)
// 110 03/13/24 S    A  ABE   SPR   40.00  4.00 2.00     1                    A100 1 12.00 34.00 A
// 111 03/13/24 S    A  ABC   NOC   60.00  0.00 3.00     2                    B200 2 5.00 57.00 A; X999 1 1.00 3.00 N
// 112 03/13/24 R    A  ABE   GONE -10.00                1                    A100 -1 12.00 -10.00 A
// 113 03/13/24 S    D  ABC   SPR   25.00                2                    B200 1 5.00 25.00 A
// 114 03/13/24 S    A  ZZZ   SPR    5.50                1                    B200 1 2.00 5.50 A
// 120 03/20/24 S    A  ABE   SPR    8.00                9    T               A100 1 3.00 8.00 A
// 121 11/01/23 S    A  ABE   SPR    9.00                1    T    T          (none)
// 122 11/02/23 S    D  ABE   SPR    4.00                1    T               (none)
// (blank ship and tax are 0.00)

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

inline platform::Value dashMoney(const char* text) {
    return platform::Value(platform::Decimal::parseOrThrow(text));
}

inline platform::Decimal dashAmount(const char* text) {
    return platform::Decimal::parseOrThrow(text);
}

class DashboardTest : public DataSetScreenTest {
protected:
    struct Order {
        int64_t ordernum;
        platform::Date date;
        const char* type;
        const char* status;
        const char* salesId;
        const char* advert;
        const char* total;
        const char* shipping;
        const char* tax;
        int64_t custnum;
        bool pending;
        bool completed;
    };
    struct Line {
        int64_t ordernum;
        const char* item;
        int64_t quanto;
        const char* uncost;
        const char* total;
        const char* status;
    };

    void SetUp() override {
        DataSetScreenTest::SetUp();
        addLogin("JOE", "pw");
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>>{
                 {"ABE", "Abe Archer"}, {"ABC", "Abby Cole"}}) {
            appendRow(store().installation(), "logins",
                      {{"sales_id", platform::Value(id)},
                       {"salesname", platform::Value(name)},
                       {"privilege", platform::Value(int64_t{1})}});
        }
        platform::Database& db = data();
        for (const auto& [key, desc, noCode] :
             std::vector<std::tuple<const char*, const char*, bool>>{
                 {"SPR", "Spring mailing to the whole list", false},
                 {"FALL", "Fall mailing", false},
                 {"NOC", "No code list", true}}) {
            appendRow(db, "adverts",
                      {{"advert", platform::Value(key)},
                       {"addesc", platform::Value(desc)},
                       {"no_code", platform::Value(noCode)}});
        }
        for (const char* item : {"A100", "B200"}) {
            appendRow(db, "skus",
                      {{"item", platform::Value(item)},
                       {"sku", platform::Value(std::string("SKU-") + item)}});
        }
        for (const auto& [num, last, first] :
             std::vector<std::tuple<int64_t, const char*, const char*>>{{1, "Adams", "Ann"},
                                                                         {2, "Baker", "Bob"}}) {
            appendRow(db, "cust",
                      {{"custnum", platform::Value(num)},
                       {"lastname", platform::Value(last)},
                       {"firstname", platform::Value(first)}});
        }
        using platform::Date;
        const std::vector<Order> orders = {
            {90, Date(2023, 3, 10), "S", "A", "ABE", "SPR", "70.00", "0", "0", 1, false, false},
            {91, Date(2023, 12, 13), "S", "A", "ABC", "FALL", "11.00", "0", "0", 1, false, false},
            {92, Date(2023, 12, 12), "S", "A", "ABE", "SPR", "13.00", "0", "0", 2, true, false},
            {101, Date(2024, 1, 10), "S", "A", "ABE", "SPR", "100.00", "10.00", "5.00", 1, false, false},
            {102, Date(2024, 2, 20), "S", "A", "ABC", "FALL", "50.00", "0", "0", 2, false, false},
            {103, Date(2024, 2, 25), "R", "A", "ABE", "SPR", "-20.00", "0", "0", 1, false, false},
            {104, Date(2024, 3, 1), "S", "A", "ABE", "SPR", "30.00", "3.00", "1.50", 1, false, false},
            {105, Date(2024, 3, 5), "B", "A", "ABC", "FALL", "15.00", "0", "0", 2, false, false},
            {106, Date(2024, 3, 6), "S", "D", "ABE", "SPR", "99.00", "0", "0", 1, false, false},
            {107, Date(2024, 3, 7), "Z", "A", "ABC", "FALL", "0.00", "0", "0", 2, true, false},
            {110, Date(2024, 3, 13), "S", "A", "ABE", "SPR", "40.00", "4.00", "2.00", 1, false, false},
            {111, Date(2024, 3, 13), "S", "A", "ABC", "NOC", "60.00", "0", "3.00", 2, false, false},
            {112, Date(2024, 3, 13), "R", "A", "ABE", "GONE", "-10.00", "0", "0", 1, false, false},
            {113, Date(2024, 3, 13), "S", "D", "ABC", "SPR", "25.00", "0", "0", 2, false, false},
            {114, Date(2024, 3, 13), "S", "A", "ZZZ", "SPR", "5.50", "0", "0", 1, false, false},
            {120, Date(2024, 3, 20), "S", "A", "ABE", "SPR", "8.00", "0", "0", 9, true, false},
            {121, Date(2023, 11, 1), "S", "A", "ABE", "SPR", "9.00", "0", "0", 1, true, true},
            {122, Date(2023, 11, 2), "S", "D", "ABE", "SPR", "4.00", "0", "0", 1, true, false},
        };
        for (const Order& o : orders) {
            appendRow(db, "orders",
                      {{"ordernum", platform::Value(o.ordernum)},
                       {"odr_date", platform::Value(o.date)},
                       {"odr_type", platform::Value(o.type)},
                       {"odr_status", platform::Value(o.status)},
                       {"sales_id", platform::Value(o.salesId)},
                       {"advert", platform::Value(o.advert)},
                       {"odr_total", dashMoney(o.total)},
                       {"subtotal", dashMoney(o.total)},
                       {"shipping", dashMoney(o.shipping)},
                       {"tax", dashMoney(o.tax)},
                       {"custnum", platform::Value(o.custnum)},
                       {"pending", platform::Value(o.pending)},
                       {"completed", platform::Value(o.completed)},
                       {"holdreason", platform::Value(o.pending ? "Awaiting approval" : "")}});
        }
        const std::vector<Line> lines = {
            {91, "B200", 1, "1.00", "11.00", ""},     {101, "A100", 2, "20.00", "80.00", "A"},
            {101, "B200", 1, "7.00", "10.00", "D"},   {102, "B200", 5, "3.00", "50.00", ""},
            {103, "A100", -1, "20.00", "-20.00", "A"}, {104, "A100", 1, "12.50", "25.50", "A"},
            {105, "B200", 1, "4.00", "15.00", "A"},   {106, "A100", 1, "12.00", "99.00", "A"},
            {110, "A100", 1, "12.00", "34.00", "A"},  {111, "B200", 2, "5.00", "57.00", "A"},
            {111, "X999", 1, "1.00", "3.00", "N"},    {112, "A100", -1, "12.00", "-10.00", "A"},
            {113, "B200", 1, "5.00", "25.00", "A"},   {114, "B200", 1, "2.00", "5.50", "A"},
            {120, "A100", 1, "3.00", "8.00", "A"},
        };
        int64_t itemnum = 1;
        for (const Line& l : lines) {
            appendRow(db, "items",
                      {{"itemnum", platform::Value(itemnum++)},
                       {"ordernum", platform::Value(l.ordernum)},
                       {"item", platform::Value(l.item)},
                       {"quanto", platform::Value(l.quanto)},
                       {"it_uncost", dashMoney(l.uncost)},
                       {"it_total", dashMoney(l.total)},
                       {"it_status", platform::Value(l.status)}});
        }
    }

    /// A session on the data set, `logins` open as after the login.
    core::Session& open() {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        return s;
    }

    /// Writes flags of the stored `dashboard_cfg` row as another user would (the row made,
    /// every flag on, when there is none).
    void setStoredFlags(const std::vector<std::pair<std::string, bool>>& flags) {
        auto cfg = data().open(m_registry.get("dashboard_cfg"), "dashboard_cfg_outside");
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
            for (const char* f : {"inc_sales", "inc_ytd", "sales_gph", "inc_s_by_s", "s_sprn_gph",
                                  "inc_s_advt", "s_advt_gph", "inc_ncodes", "inc_pend",
                                  "inc_items", "items_gph"}) {
                cfg->replace(f, platform::Value(true));
            }
        }
        for (const auto& [field, on] : flags) {
            cfg->replace(field, platform::Value(on));
        }
    }

    /// The dashboard's clock: 03/13/2024 10:00:00.
    platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 13), 10, 0, 0)};
};

}  // namespace quorvane::testing

/*
 * Fills a data set with a small, fixed body of customers, ship methods, items and orders, and
 * gives the tests helpers to read the billing work table back. SetUp writes the live tables first
 * and then three archived years, using the same order and line helpers for both, since those take
 * the database as an argument. The reading helpers work on the session's work table, so they give
 * rows only after a build has filled it, and they move that table's one row pointer. Expected
 * lists elsewhere depend on these exact dates, amounts and insertion order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "receivables/client_billing.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing::client_billing {

using platform::Date;
using platform::Decimal;
using platform::Value;

using Fields = std::vector<std::pair<std::string, Value>>;

// Amounts are written as text so that 4.50 is parsed as a decimal and never passes through binary
// floating point; a malformed literal throws instead of becoming some other amount.
inline Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

inline Value num(int64_t n) {
    return Value(n);
}

/// Three customers, two ship methods and two items; live orders 100 to 105, archived orders
/// 90 (2023), 80 (2022) and 70 (2019, shipped in 2024). Today is 03/05/2024.
class ClientBillingFixture : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // The blanks around Ann and before Albany are deliberate data: columns keep leading
        // blanks, while the name and city lines of an address block are expected without them.
        customer(1, {{"firstname", Value(" Ann ")},
                     {"lastname", Value("Able")},
                     {"company", Value("Acme")},
                     {"addr", Value("1 Main St")},
                     {"city", Value("  Albany")},
                     {"state", Value("NY")},
                     {"zipcode", Value("12207")},
                     {"altcustnum", Value("A-1")}});
        customer(2, {{"firstname", Value("Bo")},
                     {"lastname", Value("Bell")},
                     {"addr", Value("2 Elm")},
                     {"addr2", Value("Apt 4")},
                     {"city", Value("Boston")},
                     {"state", Value("MA")},
                     {"zipcode", Value("02110")},
                     {"country", Value("USA")},
                     {"province", Value("Suffolk")}});
        // This customer has a company but no first or last name, which gives an address block with
        // no name line. The blanks before the street must survive into the block.
        customer(3, {{"company", Value("The \"Q\" Co")},
                     {"addr", Value("  3 Oak")},
                     {"city", Value("Reno")},
                     {"state", Value("NV")},
                     {"zipcode", Value("89501")}});
        appendRow(data(), "shipmeth", {{"smnum", num(1)}, {"smname", Value("UPS Ground")}});
        // At 26 characters this name is longer than the work table's ship_desc column, which holds
        // the first 20.
        appendRow(data(), "shipmeth",
                  {{"smnum", num(2)}, {"smname", Value("Overnight Freight Priority")}});
        appendRow(data(), "skus", {{"item", Value("TEA")}, {"desc", Value("Green tea")}});
        appendRow(data(), "skus", {{"item", Value("MUG")}, {"desc", Value("Mug, \"large\"")}});

        platform::Database& live = data();
        // The two lines add up to the default subtotal of order(): 9.00 + 7.25 = 16.25.
        order(live, 100, 1, Date(2024, 2, 28), Date(2024, 3, 1), "1Z100",
              {{"shipvia", num(1)}, {"oth_odrnum", Value("W-100")}});
        line(live, 100, "TEA", 2, "4.50", "9.00");
        line(live, 100, "MUG", 1, "7.25", "7.25");
        // Tracking number without ship date, to Ann; a method no one has; an unknown item.
        order(live, 101, 3, Date(2024, 3, 2), Date(), "1Z101",
              {{"shipvia", num(9)}, {"shiptocust", num(1)}});
        line(live, 101, "GONE", 1, "3.00", "3.00");
        // Not shipped, to a customer that is gone.
        order(live, 102, 2, Date(2024, 3, 3), Date(), "", {{"shiptocust", num(77)}});
        line(live, 102, "TEA", 1, "4.50", "4.50");
        // Shipped inside the usual ranges, but status D keeps it out of the expected lists.
        order(live, 103, 1, Date(2024, 2, 1), Date(2024, 3, 1), "1Z103",
              {{"odr_status", Value("D")}});
        line(live, 103, "TEA", 1, "4.50", "4.50");
        // Customer 88 does not exist, so this order appears in no expected list, although its
        // dates would qualify it.
        order(live, 104, 88, Date(2024, 2, 1), Date(2024, 3, 1), "1Z104");
        line(live, 104, "TEA", 1, "4.50", "4.50");
        // Has a ship date but no tracking number; the date alone is enough to make it count as
        // shipped.
        order(live, 105, 2, Date(2024, 1, 10), Date(2024, 1, 15), "", {{"shipvia", num(2)}});
        line(live, 105, "MUG", 3, "7.25", "21.75");

        platform::Database& y2023 = archiveYear(2023);
        order(y2023, 90, 1, Date(2023, 12, 20), Date(2023, 12, 30), "1Z90");
        line(y2023, 90, "MUG", 1, "7.25", "7.25");
        platform::Database& y2022 = archiveYear(2022);
        order(y2022, 80, 2, Date(2022, 5, 30), Date(2022, 6, 1), "1Z80");
        line(y2022, 80, "TEA", 4, "4.50", "18.00");
        // A year outside most ranges holding an order shipped inside them.
        platform::Database& y2019 = archiveYear(2019);
        order(y2019, 70, 1, Date(2019, 12, 1), Date(2024, 2, 15), "1Z70");
        line(y2019, 70, "TEA", 1, "4.50", "4.50");
    }

    // Adds a row without looking for an existing one, so calling it twice with one number leaves
    // two rows under that number.
    void customer(int64_t custnum, const Fields& fields) {
        Fields all = {{"custnum", num(custnum)}};
        all.insert(all.end(), fields.begin(), fields.end());
        appendRow(data(), "cust", all);
    }

    // Writes an order with default amounts that agree with each other: 16.25 + 5.00 + 1.30 =
    // 22.55. An empty shipped date stands for an order without one, and fields in more override
    // the defaults.
    void order(platform::Database& db, int64_t ordernum, int64_t custnum, Date ordered,
               Date shipped, const std::string& track, const Fields& more = {}) {
        Fields fields = {{"ordernum", num(ordernum)},  {"custnum", num(custnum)},
                         {"odr_date", Value(ordered)}, {"fxshipdate", Value(shipped)},
                         {"shiptrack", Value(track)},  {"odr_status", Value("A")},
                         {"shipping", money("5.00")},  {"subtotal", money("16.25")},
                         {"tax", money("1.30")},       {"odr_total", money("22.55")}};
        // A name already among the defaults has its value replaced, so no column is given twice:
        // odr_status D takes the place of A for order 103. A new name, such as shipvia, is added
        // at the end.
        for (const auto& [name, value] : more) {
            bool replaced = false;
            for (auto& field : fields) {
                if (field.first == name) {
                    field.second = value;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.emplace_back(name, value);
            }
        }
        appendRow(db, "orders", fields);
    }

    void line(platform::Database& db, int64_t ordernum, const char* item, int64_t quanto,
              const char* price, const char* total) {
        appendRow(db, "items",
                  {{"ordernum", num(ordernum)},
                   {"item", Value(item)},
                   {"quanto", num(quanto)},
                   {"it_unlist", money(price)},
                   {"it_total", money(total)}});
    }

    // Makes a year readable as an archive: a row in ordrhist lists it, and its folder receives
    // empty orders and items tables. Call it once per year, before adding that year's orders
    // through the returned database.
    platform::Database& archiveYear(int year) {
        appendRow(data(), "ordrhist",
                  {{"year", Value(year)}, {"dirname", Value(std::to_string(year))}});
        platform::Database& db = *store().yearFolder("maindata", year);
        db.createTable(store().registry().get("orders"));
        db.createTable(store().registry().get("items"));
        return db;
    }

    /// The work table's rows as "ordernum item".
    static std::vector<std::string> lines(core::Session& s) {
        std::vector<std::string> out;
        platform::Table* rows = s.area(receivables::kBillingRows);
        // No open work table reads the same as an empty one here; a test that must tell them apart
        // has to check the area itself.
        if (rows == nullptr) {
            return out;
        }
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            out.push_back(std::to_string(platform::integerOf(rows->get("ordernum"))) + " " +
                          platform::rtrim(platform::textOf(rows->get("item"))));
        }
        return out;
    }

    /// The row of the work table of an order's first line.
    static const platform::Table& rowOf(core::Session& s, int64_t ordernum) {
        // The returned reference is the work table itself, placed on the row found. A later call
        // moves the same pointer, so finish with one order's row before asking for the next.
        platform::Table& rows = *s.area(receivables::kBillingRows);
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            if (platform::integerOf(rows.get("ordernum")) == ordernum) {
                return rows;
            }
        }
        ADD_FAILURE() << "no row of order " << ordernum;
        // After the failure is recorded the pointer goes back to the top, so the caller's next
        // checks do not read from the end of the table.
        rows.goTop();
        return rows;
    }

    // Only trailing blanks go; " Ann " comes back as " Ann".
    static std::string text(const platform::Table& rows, const char* field) {
        return platform::rtrim(platform::textOf(rows.get(field)));
    }
    /// An address block, every byte.
    static std::string block(const platform::Table& rows, const char* field) {
        return platform::textOf(rows.get(field));
    }
};

}  // namespace quorvane::testing::client_billing

#include "data_set_generator.h"
#include "data_set_plan.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/schema_catalog.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {

// Amounts and values in failure messages as text.
void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString();
}
void PrintTo(const Value& v, std::ostream* os) {
    *os << v.display();
}

}  // namespace quorvane::platform

namespace quorvane::testing {
namespace {

using platform::Database;
using platform::Decimal;
using platform::Record;

std::vector<Record> rows(Database& db, const std::string& table) {
    auto t = db.open(db.registry().get(table), table);
    std::vector<Record> out;
    for (t->goTop(); !t->eof(); t->skip()) {
        out.push_back(t->record());
    }
    return out;
}

int64_t integer(const Record& r, const char* field) {
    return r.get(field).integer();
}

Decimal money(const Record& r, const char* field) {
    return r.get(field).decimal();
}

bench::DataSetOptions small(int64_t customers, uint64_t seed = 11) {
    bench::DataSetOptions options;
    options.customers = customers;
    options.skus = 400;
    options.seed = seed;
    options.batchRows = 97;  // several batches a table, the last one short
    return options;
}

class DataSetGeneratorTest : public StoreTest {
protected:
    void declare(platform::SchemaRegistry& registry) override { app::registerAllTables(registry); }

    Database& dataSet(const std::string& code) { return bench::openDataSet(store(), code); }

    /// Every row of the generated tables agrees with the others: customers, orders, lines,
    /// payments and the catalogue. `customers` is how many the data set should hold; with
    /// `oneRun` its orders are numbered in the order of their dates.
    void expectConsistent(Database& db, int64_t customers, bool oneRun) {
        const auto cust = rows(db, "cust");
        const auto orders = rows(db, "orders");
        const auto lines = rows(db, "items");
        const auto payments = rows(db, "payments");
        const auto skumast = rows(db, "skumast");
        const auto skus = rows(db, "skus");
        ASSERT_EQ(static_cast<int64_t>(cust.size()), customers);

        std::map<std::string, Decimal> prices;
        for (const Record& s : skumast) {
            prices[s.get("sku").text()] = money(s, "unlist");
        }
        std::set<std::string> items;
        for (const Record& s : skus) {
            items.insert(s.get("item").text());
        }
        EXPECT_EQ(items.size(), prices.size());

        std::map<int64_t, const Record*> customerOf;
        for (const Record& c : cust) {
            EXPECT_TRUE(customerOf.emplace(integer(c, "custnum"), &c).second)
                << "custnum " << integer(c, "custnum") << " twice";
        }
        std::map<int64_t, const Record*> paymentOf;
        for (const Record& p : payments) {
            EXPECT_TRUE(paymentOf.emplace(integer(p, "paynum"), &p).second);
        }
        struct LineSum {
            int count = 0;
            Decimal total;
        };
        std::map<int64_t, LineSum> lineSums;
        std::set<int64_t> itemnums;
        for (const Record& l : lines) {
            EXPECT_TRUE(itemnums.insert(integer(l, "itemnum")).second);
            const std::string sku = l.get("item").text();
            ASSERT_TRUE(prices.count(sku) == 1 && items.count(sku) == 1) << "line item " << sku;
            EXPECT_EQ(money(l, "it_unlist"), prices[sku]);
            EXPECT_EQ(money(l, "it_total"), Decimal(integer(l, "quanto")) * prices[sku]);
            LineSum& sum = lineSums[integer(l, "ordernum")];
            ++sum.count;
            sum.total += money(l, "it_total");
        }

        std::map<int64_t, std::pair<int64_t, Decimal>> ordersOf;  // custnum: count, gross
        platform::Date previous;  // of the order before in natural order
        std::set<int64_t> ordernums;
        for (const Record& o : orders) {
            const int64_t ordernum = integer(o, "ordernum");
            SCOPED_TRACE("order " + std::to_string(ordernum));
            EXPECT_TRUE(ordernums.insert(ordernum).second);
            EXPECT_EQ(customerOf.count(integer(o, "custnum")), 1u);
            const LineSum sum = lineSums[ordernum];
            EXPECT_GE(sum.count, 2);
            EXPECT_LE(sum.count, 5);
            EXPECT_EQ(money(o, "subtotal"), sum.total);
            EXPECT_EQ(money(o, "odr_total"),
                      money(o, "subtotal") + money(o, "tax") + money(o, "shipping"));
            ASSERT_EQ(paymentOf.count(integer(o, "paynum")), 1u);
            EXPECT_EQ(money(*paymentOf[integer(o, "paynum")], "prime_amt"), money(o, "odr_total"));
            const platform::Date date = o.get("odr_date").date();
            EXPECT_GE(date, platform::Date(2020, 1, 1));
            EXPECT_LE(date, platform::Date(2024, 12, 31));
            auto& [count, gross] = ordersOf[integer(o, "custnum")];
            ++count;
            gross += money(o, "odr_total");
            if (oneRun) {
                EXPECT_GE(date, previous) << "numbers follow the dates";
                EXPECT_EQ(ordernum, static_cast<int64_t>(ordernums.size()));
            }
            previous = date;
        }
        EXPECT_EQ(lineSums.size(), orders.size()) << "lines of orders that do not exist";
        EXPECT_EQ(payments.size(), orders.size());

        for (const Record& c : cust) {
            const auto& [count, gross] = ordersOf[integer(c, "custnum")];
            EXPECT_EQ(integer(c, "ord_freq"), count);
            EXPECT_EQ(money(c, "gross"), gross);
            EXPECT_LE(count, 6);
        }
        // 0 to 6 orders a customer, 1.57 on average: a wide band that a few hundred
        // customers stay inside.
        const double perCustomer =
            static_cast<double>(orders.size()) / static_cast<double>(cust.size());
        EXPECT_GT(perCustomer, 1.2);
        EXPECT_LT(perCustomer, 2.0);

        // The next numbers continue after the generated rows.
        const std::string folder = db.folder();
        auto& recnos = store().recnos(folder.substr(folder.find_last_of('/') + 1));
        std::map<std::string, int64_t> last;
        for (const Record& r : rows(recnos, "recnos")) {
            last[r.get("tablename").text()] = integer(r, "lastnum");
        }
        EXPECT_EQ(last["cust"], customerOf.rbegin()->first);
        EXPECT_EQ(last["orders"], *ordernums.rbegin());
        EXPECT_EQ(last["items"], *itemnums.rbegin());
        EXPECT_EQ(last["payments"], paymentOf.rbegin()->first);
    }
};

TEST_P(DataSetGeneratorTest, FillsTheDeclaredTablesWithConsistentRows) {
    struct Case {
        const char* name;
        int64_t first;
        int64_t added;  // by a second run with add; 0 for none
    };
    const Case cases[] = {
        {"one run", 200, 0},
        {"a run added to another", 60, 90},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database& db = dataSet("fill" + std::to_string(++n));
        const auto first = bench::generateDataSet(db, small(c.first));
        ASSERT_TRUE(first.ok) << first.message;
        EXPECT_EQ(first.written.customers, c.first);
        EXPECT_EQ(first.written.skus, 400);
        if (c.added > 0) {
            bench::DataSetOptions more = small(c.added, 12);
            more.add = true;
            const auto second = bench::generateDataSet(db, more);
            ASSERT_TRUE(second.ok) << second.message;
            EXPECT_EQ(second.written.customers, c.added);
            EXPECT_EQ(second.written.skus, 0) << "the catalogue there is used";
        }
        expectConsistent(db, c.first + c.added, c.added == 0);
        // The tables are filled without their indexes, which are all built again after.
        for (const std::string& table : bench::generatedTables()) {
            const platform::TableSchema& schema = db.registry().get(table);
            EXPECT_EQ(db.liveIndexes(schema).size(), schema.tags().size()) << table;
        }
    }
}

TEST_P(DataSetGeneratorTest, TheSameSeedGivesTheSameRows) {
    Database& a = dataSet("seeda");
    Database& b = dataSet("seedb");
    Database& other = dataSet("seedc");
    ASSERT_TRUE(bench::generateDataSet(a, small(50, 5)).ok);
    ASSERT_TRUE(bench::generateDataSet(b, small(50, 5)).ok);
    ASSERT_TRUE(bench::generateDataSet(other, small(50, 6)).ok);
    for (const std::string& table : bench::generatedTables()) {
        SCOPED_TRACE(table);
        const auto left = rows(a, table);
        const auto right = rows(b, table);
        ASSERT_EQ(left.size(), right.size());
        for (size_t i = 0; i < left.size(); ++i) {
            for (int f = 0; f < left[i].size(); ++f) {
                ASSERT_EQ(left[i].at(f), right[i].at(f))
                    << "row " << i << " field " << left[i].schema().fields()[f].name;
            }
        }
    }
    const auto left = rows(a, "cust");
    const auto right = rows(other, "cust");
    int differing = 0;
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        differing += left[i].get("lastname") == right[i].get("lastname") ? 0 : 1;
    }
    EXPECT_GT(differing, 25) << "another seed gives other customers";
}

TEST_P(DataSetGeneratorTest, RefusesADataSetWithRowsUnlessAskedToAdd) {
    Database& db = dataSet("full");
    ASSERT_TRUE(bench::generateDataSet(db, small(10)).ok);
    const int64_t orders = db.open(db.registry().get("orders"), "orders")->recordCount();

    const auto refused = bench::generateDataSet(db, small(10));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("already holds rows"), std::string::npos) << refused.message;
    EXPECT_EQ(refused.written.total(), 0);
    EXPECT_EQ(db.open(db.registry().get("cust"), "cust")->recordCount(), 10);
    EXPECT_EQ(db.open(db.registry().get("orders"), "orders")->recordCount(), orders);

    // Rows anywhere in the generated tables count, not only customers.
    Database& lines = dataSet("lines");
    auto items = lines.open(lines.registry().get("items"), "items");
    (void)items->appendBlank();
    EXPECT_FALSE(bench::generateDataSet(lines, small(10)).ok);
    EXPECT_EQ(lines.open(lines.registry().get("cust"), "cust")->recordCount(), 0);
}

TEST_P(DataSetGeneratorTest, ASpreadWidensZipCodesNamesAndOrderCounts) {
    // The places fill the ZIP codes the cities leave, each outside every city's range.
    bench::Spread spread;
    spread.zipCodes = 40'000;
    spread.rareSurnames = true;
    spread.orderWeights = {5, 15, 20, 24, 16, 11, 9};  // 3.00 orders on average
    const bench::Vocabulary usual;
    const bench::Vocabulary wide(spread);
    EXPECT_TRUE(usual.places.empty());
    EXPECT_EQ(wide.tailNames.size(), 9 * usual.tailNames.size());
    ASSERT_EQ(static_cast<int>(wide.places.size()) + bench::cityZipCodes(), 40'000);
    std::set<int> zips;
    for (const bench::Place& p : wide.places) {
        zips.insert(p.zip);
        for (const bench::City& c : bench::cities()) {
            ASSERT_FALSE(p.zip >= c.zipLow && p.zip <= c.zipHigh) << p.zip << " in " << c.name;
        }
    }
    EXPECT_EQ(zips.size(), wide.places.size());

    Database& db = dataSet("spread");
    bench::DataSetOptions options = small(1500);
    options.spread = spread;
    options.linesAndPayments = false;
    const auto result = bench::generateDataSet(db, options);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written.lines + result.written.payments, 0);
    EXPECT_EQ(db.open(db.registry().get("items"), "items")->recordCount(), 0);
    const auto cust = rows(db, "cust");
    const auto orders = rows(db, "orders");
    const double perCustomer =
        static_cast<double>(orders.size()) / static_cast<double>(cust.size());
    EXPECT_GT(perCustomer, 2.8);
    EXPECT_LT(perCustomer, 3.2);
    std::map<int64_t, int64_t> ordersOf;
    for (const Record& o : orders) {
        EXPECT_EQ(integer(o, "paynum"), 0) << "no payment was written";
        ++ordersOf[integer(o, "custnum")];
    }

    // About kPlaceShare of the customers live in a smaller place, in the state and area code
    // of the city below it.
    int inPlaces = 0;
    for (const Record& c : cust) {
        EXPECT_EQ(integer(c, "ord_freq"), ordersOf[integer(c, "custnum")]);
        const int zip = std::stoi(c.get("zipcode").text().substr(0, 5));
        const auto place =
            std::find_if(wide.places.begin(), wide.places.end(),
                         [&](const bench::Place& p) { return p.zip == zip; });
        if (place == wide.places.end()) {
            continue;
        }
        ++inPlaces;
        const bench::City& city = bench::cities()[place->city];
        EXPECT_EQ(c.get("city").text(), place->town);
        EXPECT_EQ(c.get("state").text(), city.state);
        const std::string area = c.get("phone").text().substr(1, 3);
        EXPECT_TRUE(area == city.areaCode ||
                    (city.otherAreaCode != nullptr && area == city.otherAreaCode))
            << c.get("phone").text() << " in " << city.name;
    }
    EXPECT_GT(inPlaces, 1500 * 0.5);
    EXPECT_LT(inPlaces, 1500 * 0.7);
}

QUORVANE_INSTANTIATE_ENGINES(DataSetGeneratorTest);

}  // namespace
}  // namespace quorvane::testing

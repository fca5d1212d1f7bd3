/*
 * Fills a small data set of customers, source keys, items and orders, and opens a session on it
 * for the operations report tests. SetUp writes the rows after the base class has prepared the
 * store, so they are in place before a test calls open(). The constant tables for orders and lines
 * are tied together by order number alone. Tests compare reports with exact rows and counts, so a
 * changed figure here can alter expectations elsewhere, and the table in the header has to follow
 * it. A test that needs a variation changes an order with setOrder() instead.
 */
#include "reports/operations/operations_fixture.h"

#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "reports/reports_modules.h"
#include "platform/store/decimal.h"

namespace quorvane::testing {

using platform::Date;
using platform::Value;

namespace {

// Parses the amount from text so that 9.95 stays an exact decimal. A malformed amount throws and
// stops the set-up.
Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

// One row of the orders table. The customer number has to be one that SetUp adds, 1 to 3, and an
// empty Date means that the order has no such date.
struct Order {
    int64_t ordernum;
    const char* type;
    const char* status;
    int64_t custnum;
    const char* advert;
    Date date;
    Date shipped;
    const char* track;
    bool processed;
};

// One item line, tied to its order by number. The price is kept as text for money(), and returned
// goods have a negative quantity.
struct Line {
    int64_t ordernum;
    const char* item;
    int64_t quanto;
    const char* unlist;
    const char* status;
};

// The empty date. It stands above kOrders because that table copies it while being initialised,
// and objects in one source file are initialised in order of definition.
const Date kNone{};

// Several dates straddle the week of 02/26/2024 to 03/03/2024: order 2003 was placed on 02/19 but
// shipped on 02/27, so it falls in that week by ship date and outside it by order date.
const std::vector<Order> kOrders = {
    {2001, "S", "A", 1, "KEY1", Date(2024, 1, 9), Date(2024, 1, 10), "", true},
    {2002, "S", "A", 2, "KEY1", Date(2024, 2, 14), Date(2024, 2, 15), "", true},
    {2003, "S", "A", 1, "KEY1", Date(2024, 2, 19), Date(2024, 2, 27), "", true},
    {2004, "R", "A", 2, "KEY1", Date(2024, 2, 25), Date(2024, 2, 28), "", true},
    {2005, "R", "A", 1, "KEY1", Date(2024, 2, 26), kNone, "", false},
    {2006, "S", "D", 3, "KEY1", Date(2024, 3, 1), Date(2024, 3, 1), "", true},
    {2007, "S", "A", 3, "KEY1", Date(2024, 2, 27), kNone, "1Z999", true},
    {2008, "B", "A", 3, "PRO1", Date(2024, 3, 1), Date(2024, 3, 2), "", true},
    {2009, "S", "A", 2, "KEY1", Date(2024, 2, 28), Date(2024, 2, 29), "", true},
    {2010, "S", "A", 3, "", Date(2024, 2, 29), Date(2024, 3, 1), "", true},
    {2011, "S", "A", 1, "KEY1", Date(2024, 1, 19), Date(2024, 1, 20), "", true},
};

// The line price is stored separately from the price in skumast and may differ: order 2004 has
// A100 at 9.95 while the item lists at 10.00.
const std::vector<Line> kLines = {
    {2001, "A100", 3, "10.00", "A"}, {2002, "KIT1", 2, "25.00", "A"},
    {2003, "A100", 3, "10.00", ""},  {2003, "B200", 1, "5.00", "A"},
    {2004, "A100", -2, "9.95", ""},  {2005, "A100", -1, "10.00", ""},
    {2006, "B200", 4, "5.00", ""},   {2007, "B200", 1, "5.00", "A"},
    {2008, "B200", 2, "5.00", ""},   {2009, "KIT1", 2, "25.00", ""},
    {2009, "M300", 1, "3.00", ""},   {2010, "A100", 1, "10.00", ""},
    {2011, "KIT1", 1, "25.00", "A"},
};

}  // namespace

// The base set-up has to come first, since data() and addLogin() work on what it prepares. The
// login added here is the one that open() uses.
void OperationsReportTest::SetUp() {
    DataSetScreenTest::SetUp();
    addLogin("JOE", "pw");
    platform::Database& db = data();
    for (const auto& [num, name, zip] : std::vector<std::tuple<int64_t, const char*, const char*>>{
             {1, "Adams", "12345"}, {2, "Baker", "12345-6789"}, {3, "Cole", "97301"}}) {
        appendRow(db, "cust",
                  {{"custnum", Value(num)}, {"lastname", Value(name)}, {"zipcode", Value(zip)}});
    }
    appendRow(db, "adverts", {{"advert", Value("KEY1")}, {"addesc", Value("Consumer list")}});
    appendRow(db, "adverts",
              {{"advert", Value("PRO1")}, {"addesc", Value("Professional")}, {"pro", Value(true)}});
    appendRow(db, "adverts",
              {{"advert", Value("WHO1")}, {"addesc", Value("Wholesale")}, {"wholesale", Value(true)}});
    struct Sku {
        const char* item;
        const char* sku;
        const char* upc;
        const char* possku;
        const char* unlist;
        bool set;
    };
    for (const Sku& k : std::vector<Sku>{{"A100", "SKU-A", "012345678905", "POS-A", "10.00", false},
                                         {"B200", "SKU-B", "098765432109", "POS-B", "5.00", false},
                                         {"M300", "SKU-M", "077777777777", "MERCH", "3.00", false},
                                         {"KIT1", "SKU-K", "011111111111", "POS-K", "25.00", true}}) {
        // An item reaches its description and price through its SKU: A100 leads to SKU-A, whose
        // skumast row reads "Desc SKU-A" at 10.00.
        appendRow(db, "skus", {{"item", Value(k.item)}, {"sku", Value(k.sku)}});
        appendRow(db, "skumast",
                  {{"sku", Value(k.sku)}, {"defaultdsc", Value(std::string("Desc ") + k.sku)},
                   {"upc", Value(k.upc)}, {"possku", Value(k.possku)},
                   {"unlist", money(k.unlist)}, {"setsku", Value(k.set)}});
    }
    // Components are listed by SKU, not by item. One KIT1 holds one SKU-A and one SKU-M, so the
    // two kits of order 2002 stand for two of each.
    appendRow(db, "bom",
              {{"parentsku", Value("SKU-K")}, {"compsku", Value("SKU-A")}, {"qty", Value(int64_t{1})}});
    appendRow(db, "bom",
              {{"parentsku", Value("SKU-K")}, {"compsku", Value("SKU-M")}, {"qty", Value(int64_t{1})}});
    for (const Order& o : kOrders) {
        appendRow(db, "orders",
                  {{"ordernum", Value(o.ordernum)}, {"custnum", Value(o.custnum)},
                   {"odr_type", Value(o.type)}, {"odr_status", Value(o.status)},
                   {"advert", Value(o.advert)}, {"odr_date", Value(o.date)},
                   {"fxshipdate", Value(o.shipped)}, {"shiptrack", Value(o.track)},
                   {"processed", Value(o.processed)}});
    }
    for (const Line& l : kLines) {
        appendRow(db, "items",
                  {{"ordernum", Value(l.ordernum)}, {"item", Value(l.item)},
                   {"quanto", Value(l.quanto)}, {"it_unlist", money(l.unlist)},
                   {"it_status", Value(l.status)}});
    }
}

// Lets tests start a report by its module name through session.modules.
void OperationsReportTest::readySession(core::Session& session) {
    reports::registerReportsModules(session.modules);
}

// Begins a session, makes the login from SetUp its last user and opens the logins table from the
// original directory.
core::Session& OperationsReportTest::open() {
    core::Session& s = begin();
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    return s;
}

void OperationsReportTest::setOrder(
    int64_t ordernum, const std::vector<std::pair<std::string, platform::Value>>& fields) {
    auto orders = data().open(store().registry().get("orders"), "orders_fixture_set");
    // Walks the whole table and compares numbers, so no index is needed. A number that is not
    // found changes nothing, and fields not named in the list keep their values.
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        if (platform::integerOf(orders->get("ordernum")) == ordernum) {
            orders->replace(fields);
        }
    }
}

}  // namespace quorvane::testing

/*
 * Seeds one small sales data set for report tests and hands out sessions that read it. Constant
 * tables of orders, lines and payments, live and archived, are turned by three converters into
 * column/value lists, which SetUp() appends to the database together with the customers, logins,
 * source keys, catalogs and items they refer to. The archived rows go through the same converters
 * into a separate year database. A test then calls open() for a session and may adjust the data
 * with the two helpers at the end. Orders, lines and payments are tied only by their numbers and
 * amounts, so a figure changed in one table usually has to change in another.
 */
#include "reports/sales/sales_fixture.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {

using platform::Date;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The amount is passed as decimal text and parsed, so no floating-point literal comes between the
// figure written in a table and the stored value.
Value salesMoney(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

namespace {

// One row of the orders table. Rows are filled by position, so a field added or moved here must be
// added or moved in every row of both order tables, and orderFields() must map it to a column. The
// text members point at string literals, which live for the whole run.
struct FixtureOrder {
    int64_t ordernum;
    Date date;
    const char* type;
    const char* status;
    int64_t custnum;
    const char* salesId;
    const char* advert;
    const char* mop;
    int64_t catnum;
    // Ties the order to a payment row. Several orders may share one number, and 0 means the order
    // has no payment row, as for 1008 and 1010.
    int64_t paynum;
    const char* subtotal;
    const char* shipping;
    const char* tax;
    // In each row this equals subtotal + shipping + tax: order 1004 has 50.00 + 5.00 + 5.00 =
    // 60.00, and order 1012 has 25.00 + 0.00 + 1.50 = 26.50.
    const char* total;
    const char* taxstate;
    // Two-digit, zero-padded text. The first four live orders sit one second apart around 05:00:00
    // and 22:00:00 (04:59:59 with 05:00:00, 21:59:59 with 22:00:00), so rounding or moving these
    // times loses the boundary cases.
    const char* time;
    bool processed;
    // Agrees with the payment: it is true where the payment row has a settlement date, and false
    // where that date is empty (506, 508) or there is no payment.
    bool settled;
    Date shipped;
    Date senttopos;
    Date printed;
    // The main order's number on a back order, otherwise 0. The row numbered 1010001004 holds 1004
    // here, while order 1007 has type B and still holds 0.
    int64_t backodrnum;
    bool zerovalue;
};

// One order line, tied to its order by ordernum. An order may have several lines or none.
struct FixtureLine {
    int64_t ordernum;
    const char* item;
    // Negative on a refund: order 1005 has -2 at 10.00, which gives its line total of -20.00.
    int64_t quanto;
    const char* unlist;
    const char* uncost;
    // Always quanto times unlist, written out instead of computed: 9 at 11.00 is 99.00 on order
    // 1009. Change the three figures together.
    const char* total;
    // A line marked D stays in the table but is left out of its order's subtotal: order 1011 has
    // lines of 40.00 and 10.00 (D) and a subtotal of 40.00.
    const char* status;
    bool taxable;
};

// One payment row, reached from the orders through paynum. It holds no order number, so the orders
// it covers are found by searching their paynum.
struct FixturePayment {
    int64_t paynum;
    const char* paymop;
    const char* paycctype;
    const char* collected;
    Date procdt;
    // Empty together with a blank settlap while the payment is unsettled, as in 506 and 508.
    Date settldt;
    const char* settlap;
};

// The empty date, used for "has not happened". It stands ahead of the tables because they copy it
// while they are being initialised, and objects in one source file are initialised from top to
// bottom.
const Date kNone{};

// The rows of the header's tables, in the same order.
const std::vector<FixtureOrder> kLiveOrders = {
    {1001, Date(2024, 3, 1), "S", "A", 1, "ABE", "SPR24", "R", 1, 501, "10.00", "0.00", "0.00", "10.00", "OR", "04:59:59", true, true, Date(2024, 3, 2), Date(2024, 3, 2), Date(2024, 3, 2), 0, false},
    {1002, Date(2024, 3, 1), "S", "A", 2, "ABE", "SPR24", "R", 1, 501, "10.00", "0.00", "0.00", "10.00", "WA", "05:00:00", true, true, Date(2024, 3, 2), Date(2024, 3, 2), Date(2024, 3, 2), 0, false},
    {1003, Date(2024, 3, 2), "S", "A", 3, "ABC", "FALL23", "R", 2, 501, "10.00", "0.00", "0.00", "10.00", "OR", "21:59:59", true, true, Date(2024, 3, 2), Date(2024, 3, 2), Date(2024, 3, 2), 0, false},
    {1004, Date(2024, 3, 2), "S", "A", 4, "ABC", "SPR24", "C", 1, 502, "50.00", "5.00", "5.00", "60.00", "WA", "22:00:00", true, true, Date(2024, 3, 4), Date(2024, 3, 3), kNone, 0, false},
    {1005, Date(2024, 3, 3), "R", "A", 1, "ABE", "SPR24", "R", 1, 503, "-20.00", "0.00", "0.00", "-20.00", "OR", "10:00:00", true, true, kNone, Date(2024, 3, 3), kNone, 0, false},
    {kBackOrderOf1004, Date(2024, 3, 3), "B", "A", 4, "ABC", "SPR24", "C", 1, 502, "15.00", "0.00", "0.00", "15.00", "WA", "11:00:00", true, true, Date(2024, 3, 4), kNone, kNone, 1004, false},
    {1007, Date(2024, 3, 3), "B", "A", 2, "XYZ", "SPR24B", "M", 2, 504, "5.00", "0.00", "0.00", "5.00", "WA", "12:00:00", true, true, kNone, kNone, kNone, 0, false},
    {1008, Date(2024, 3, 4), "Z", "A", 3, "XYZ", "FALL23", "X", 2, 0, "0.00", "0.00", "0.00", "0.00", "OR", "13:00:00", true, false, kNone, kNone, kNone, 0, true},
    {1009, Date(2024, 3, 4), "S", "D", 4, "ABE", "SPR24", "R", 1, 508, "99.00", "0.00", "0.00", "99.00", "WA", "14:00:00", false, false, kNone, kNone, kNone, 0, false},
    {1010, Date(2024, 3, 4), "E", "E", 4, "ABE", "SPR24", "R", 1, 0, "0.00", "0.00", "0.00", "0.00", "WA", "15:00:00", false, false, kNone, kNone, kNone, 0, false},
    {1011, Date(2024, 2, 20), "S", "A", 2, "XYZ", "PRO1", "M", 2, 505, "40.00", "0.00", "0.00", "40.00", "WA", "09:30:00", true, true, Date(2024, 2, 21), Date(2024, 2, 21), kNone, 0, false},
    {1012, Date(2024, 3, 4), "S", "A", 1, "ABE", "", "R", 1, 506, "25.00", "0.00", "1.50", "26.50", "OR", "16:00:00", true, false, kNone, kNone, kNone, 0, false},
    {1013, Date(2023, 12, 31), "S", "A", 3, "ABC", "FALL23", "C", 2, 507, "30.00", "0.00", "0.00", "30.00", "OR", "17:00:00", true, true, Date(2024, 1, 2), Date(2024, 1, 2), kNone, 0, false},
};

// The lines not marked D add up to the order's subtotal: for 1004, 2 x 20.00 + 1 x 10.00 = 50.00.
// Keep that sum when editing a line, or the order and item figures no longer agree.
const std::vector<FixtureLine> kLiveLines = {
    {1001, "A100", 1, "10.00", "4.00", "10.00", "A", true},
    {1002, "B200", 1, "10.00", "6.00", "10.00", "A", true},
    {1003, "A100", 1, "10.00", "4.00", "10.00", "A", true},
    {1004, "A100", 2, "20.00", "4.00", "40.00", "A", true},
    {1004, "B200", 1, "10.00", "6.00", "10.00", "A", true},
    {1005, "A100", -2, "10.00", "4.00", "-20.00", "A", true},
    {kBackOrderOf1004, "B200", 1, "15.00", "6.00", "15.00", "A", true},
    {1007, "C300", 1, "5.00", "1.00", "5.00", "A", false},
    {1008, "A100", 1, "0.00", "4.00", "0.00", "A", true},
    {1009, "B200", 9, "11.00", "6.00", "99.00", "A", true},
    {1011, "B200", 4, "10.00", "6.00", "40.00", "A", true},
    {1011, "A100", 1, "10.00", "4.00", "10.00", "D", true},
    {1012, "KIT1", 1, "25.00", "9.00", "25.00", "A", true},
    {1013, "C300", 6, "5.00", "1.00", "30.00", "", true},
};

// Payment 502 covers an order and its back order, so its 75.00 is 60.00 + 15.00. Changing either
// order's total means changing this amount as well.
const std::vector<FixturePayment> kLivePayments = {
    {501, "R", "V", "10.00", Date(2024, 3, 1), Date(2024, 3, 2), "S501"},
    {502, "C", "", "75.00", Date(2024, 3, 2), Date(2024, 3, 3), "S502"},
    {503, "R", "V", "-20.00", Date(2024, 3, 3), Date(2024, 3, 3), "S503"},
    {504, "M", "", "5.00", Date(2024, 3, 3), Date(2024, 3, 4), "S504"},
    {505, "M", "", "40.00", Date(2024, 2, 20), Date(2024, 2, 21), "S505"},
    {506, "R", "M", "26.50", Date(2024, 3, 4), kNone, ""},
    {507, "C", "", "30.00", Date(2023, 12, 31), Date(2024, 1, 2), "S507"},
    {508, "R", "V", "99.00", Date(2024, 3, 4), kNone, ""},
};

// These rows go only to the archived year's database. Their customers, source keys and items are
// rows of the main database, so a number or key used here must exist there. Orders 901 and 903
// repeat the 04:59:59 and 22:00:00 edge times for archived data.
const std::vector<FixtureOrder> kArchivedOrders = {
    {901, Date(2023, 6, 15), "S", "A", 1, "ABE", "FALL23", "R", 2, 401, "50.00", "0.00", "0.00", "50.00", "OR", "04:59:59", true, true, Date(2023, 6, 16), Date(2023, 6, 16), kNone, 0, false},
    {kBackOrderOf901, Date(2023, 11, 10), "B", "A", 1, "ABE", "FALL23", "R", 2, 401, "12.00", "0.00", "0.00", "12.00", "OR", "08:00:00", true, true, Date(2023, 11, 11), kNone, kNone, 901, false},
    {903, Date(2023, 12, 31), "S", "A", 2, "XYZ", "FALL23", "C", 2, 402, "8.50", "0.00", "0.00", "8.50", "WA", "22:00:00", true, true, Date(2023, 12, 31), Date(2023, 12, 31), kNone, 0, false},
};

const std::vector<FixtureLine> kArchivedLines = {
    {901, "A100", 5, "10.00", "4.00", "50.00", "A", true},
    {kBackOrderOf901, "B200", 1, "12.00", "6.00", "12.00", "A", true},
    {903, "C300", 1, "8.50", "1.00", "8.50", "A", true},
};

// Payment 401 is 50.00 for order 901 plus 12.00 for its back order, 62.00 in all.
const std::vector<FixturePayment> kArchivedPayments = {
    {401, "R", "V", "62.00", Date(2023, 6, 15), Date(2023, 6, 16), "S401"},
    {402, "C", "", "8.50", Date(2023, 12, 31), Date(2023, 12, 31), "S402"},
};

// Maps an order to its column names for both the live and the archived table. Two columns have no
// member behind them: cardtype follows from the method of payment, and cardnum is filled for order
// 1001 alone. The method is wrapped in std::string because == on two char pointers would compare
// addresses, not text.
Fields orderFields(const FixtureOrder& o) {
    return {{"ordernum", Value(o.ordernum)},
            {"custnum", Value(o.custnum)},
            {"odr_date", Value(o.date)},
            {"odr_type", Value(o.type)},
            {"odr_status", Value(o.status)},
            {"sales_id", Value(o.salesId)},
            {"advert", Value(o.advert)},
            {"mop", Value(o.mop)},
            {"catnum", Value(o.catnum)},
            {"paynum", Value(o.paynum)},
            {"subtotal", salesMoney(o.subtotal)},
            {"shipping", salesMoney(o.shipping)},
            {"tax", salesMoney(o.tax)},
            {"odr_total", salesMoney(o.total)},
            {"taxstate", Value(o.taxstate)},
            {"timeofsale", Value(o.time)},
            {"processed", Value(o.processed)},
            {"settled", Value(o.settled)},
            {"fxshipdate", Value(o.shipped)},
            {"senttopos", Value(o.senttopos)},
            {"psprtdate", Value(o.printed)},
            {"backodrnum", Value(o.backodrnum)},
            {"zerovalue", Value(o.zerovalue)},
            {"cardtype", Value(std::string(o.mop) == "R" ? "V" : "")},
            {"cardnum", Value(o.ordernum == 1001 ? "************1111" : "")}};
}

// Used for live and archived lines alike. The three amounts go through salesMoney() so that they
// are stored as decimals and not as text.
Fields lineFields(const FixtureLine& l) {
    return {{"ordernum", Value(l.ordernum)},     {"item", Value(l.item)},
            {"quanto", Value(l.quanto)},         {"it_unlist", salesMoney(l.unlist)},
            {"it_uncost", salesMoney(l.uncost)}, {"it_total", salesMoney(l.total)},
            {"it_status", Value(l.status)},      {"taxable", Value(l.taxable)}};
}

// The one collected figure fills both collected and prime_amt, so the two never differ in this
// data. The approval code is built from the number for method R, giving "A506" for payment 506,
// and is blank for the other methods.
Fields paymentFields(const FixturePayment& p) {
    return {{"paynum", Value(p.paynum)},
            {"paymop", Value(p.paymop)},
            {"paycctype", Value(p.paycctype)},
            {"collected", salesMoney(p.collected)},
            {"prime_amt", salesMoney(p.collected)},
            {"payprocdt", Value(p.procdt)},
            {"paysettldt", Value(p.settldt)},
            {"paysettlap", Value(p.settlap)},
            {"payapprov", Value(std::string(p.paymop) == "R" ? "A" + std::to_string(p.paynum) : "")}};
}

}  // namespace

// The base SetUp() has to run first, since everything after it writes to the store. JOE is added
// before the three associates, which keeps his the first of these logins in row order. Rows are
// appended in table order, so reordering a list here changes the order in which an unsorted read
// meets them.
void SalesReportTest::SetUp() {
    DataSetScreenTest::SetUp();
    addLogin("JOE", "pw");
    platform::Database& db = data();
    const char* names[][3] = {{"Adams", "Ann", "OR"}, {"Baker", "Bob", "WA"},
                              {"Cole", "Cid", "OR"},  {"Dunn", "Dee", "CA"}};
    // Customer numbers start at 1 and the array at 0, hence c - 1. Customer 2 becomes Baker of "Co
    // 2", "2 Main St", phone 555-0102. The bound must match the number of names.
    for (int64_t c = 1; c <= 4; ++c) {
        const auto& n = names[c - 1];
        appendRow(db, "cust",
                  {{"custnum", Value(c)},
                   {"custtype", Value("O")},
                   {"lastname", Value(n[0])},
                   {"firstname", Value(n[1])},
                   {"company", Value("Co " + std::to_string(c))},
                   {"addr", Value(std::to_string(c) + " Main St")},
                   {"city", Value("Salem")},
                   {"state", Value(n[2])},
                   {"zipcode", Value("97301")},
                   {"phone", Value("555-010" + std::to_string(c))}});
    }
    // These rows go to the installation's database and not to the data set's, unlike the other
    // tables filled here.
    for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>>{
             {"ABE", "Abe Archer"}, {"ABC", "Abby Cole"}, {"XYZ", "Xena Young"}}) {
        appendRow(store().installation(), "logins",
                  {{"sales_id", Value(id)},
                   {"salesname", Value(name)},
                   {"privilege", Value(int64_t{1})},
                   {"active", Value(true)}});
    }
    for (const auto& [key, name, card] : std::vector<std::tuple<const char*, const char*, bool>>{
             {"R", "Credit Card", true}, {"C", "Check", false}, {"M", "Mail Order Credit", false}}) {
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value(key)}, {"pmtmethod", Value(name)}, {"creditcard", Value(card)}});
    }
    appendRow(db, "adverts",
              {{"advert", Value("FALL23")}, {"addesc", Value("Fall mailing")},
               {"admaildate", Value(Date(2023, 9, 1))}, {"admailqty", Value(int64_t{500})}});
    appendRow(db, "adverts",
              {{"advert", Value("PRO1")}, {"addesc", Value("Professional list")},
               {"admaildate", Value(Date(2024, 1, 10))}, {"admailqty", Value(int64_t{100})},
               {"comm_rate", salesMoney("5.00")}, {"pro", Value(true)}});
    appendRow(db, "adverts",
              {{"advert", Value("SPR24")}, {"addesc", Value("Spring mailing")},
               {"admaildate", Value(Date(2024, 2, 1))}, {"admailqty", Value(int64_t{1000})},
               {"comm_rate", salesMoney("10.00")}});
    // Zero pieces mailed makes this the key for which a figure per piece has nothing to divide by.
    appendRow(db, "adverts",
              {{"advert", Value("SPR24B")}, {"addesc", Value("Spring remail")},
               {"admaildate", Value(Date(2024, 2, 15))}, {"admailqty", Value(int64_t{0})}});
    appendRow(db, "catalogs",
              {{"catnum", Value(int64_t{1})}, {"cattitle", Value("Spring Catalog")},
               {"catcode", Value("SP")}, {"reldate", Value(Date(2024, 2, 1))}, {"active", Value(true)}});
    appendRow(db, "catalogs",
              {{"catnum", Value(int64_t{2})}, {"cattitle", Value("Fall Catalog")},
               {"catcode", Value("FA")}, {"reldate", Value(Date(2023, 9, 1))}, {"active", Value(true)}});
    // One record feeds two tables: the item number leads to a sku, and the sku leads to the
    // department and cost. The costs repeat the unit costs on the order lines, so change both
    // together.
    struct Sku {
        const char* item;
        const char* sku;
        const char* desc;
        const char* dept;
        const char* cost;
        bool kit;
    };
    for (const Sku& k : std::vector<Sku>{{"A100", "SKU-A", "Alpine Jacket", "D1", "4.00", false},
                                         {"B200", "SKU-B", "Birding Book", "D2", "6.00", false},
                                         {"C300", "SKU-C", "Camp Cup", "D9", "1.00", false},
                                         {"KIT1", "SKU-K", "Trail Kit", "D1", "9.00", true}}) {
        appendRow(db, "skus", {{"item", Value(k.item)}, {"sku", Value(k.sku)}, {"desc", Value(k.desc)}});
        appendRow(db, "skumast",
                  {{"sku", Value(k.sku)}, {"defaultdsc", Value(k.desc)}, {"dept", Value(k.dept)},
                   {"setsku", Value(k.kit)}, {"uncost", salesMoney(k.cost)}});
    }
    // The kit's components cost 4.00 and 6.00, but its own cost is 9.00, so a report that adds up
    // components gives a different figure from one that reads the kit's row.
    appendRow(db, "bom", {{"parentsku", Value("SKU-K")}, {"compsku", Value("SKU-A")}});
    appendRow(db, "bom", {{"parentsku", Value("SKU-K")}, {"compsku", Value("SKU-B")}});
    appendRow(db, "subdept", {{"dept", Value("D1")}, {"dept_desc", Value("Apparel")}});
    appendRow(db, "subdept", {{"dept", Value("D2")}, {"dept_desc", Value("Books")}});
    for (const auto& [item, lot] : std::vector<std::pair<const char*, const char*>>{
             {"A100", "A-01"}, {"A100", "B-07"}, {"B200", "C-03"}}) {
        appendRow(db, "itemlots", {{"il_item", Value(item)}, {"il_lot", Value(lot)}});
    }
    for (const FixtureOrder& o : kLiveOrders) {
        appendRow(db, "orders", orderFields(o));
    }
    for (const FixtureLine& l : kLiveLines) {
        appendRow(db, "items", lineFields(l));
    }
    for (const FixturePayment& p : kLivePayments) {
        appendRow(db, "payments", paymentFields(p));
    }
    // Numbers the comments 1, 2, 3 in list order, so order 1004 owns numbers 2 and 3.
    int64_t comment = 1;
    for (const auto& [order, id, date, text] :
         std::vector<std::tuple<int64_t, const char*, Date, const char*>>{
             {1001, "ABE", Date(2024, 3, 1), "Asked about sizes"},
             {1004, "ABC", Date(2024, 3, 2), "Wants gift wrap"},
             {1004, "ABE", Date(2024, 3, 3), "Called back about gift wrap"}}) {
        appendRow(db, "custcmts",
                  {{"custcmtnum", Value(comment++)}, {"ordernum", Value(order)},
                   {"sales_id", Value(id)}, {"entdate", Value(date)}, {"comments", Value(text)}});
    }
    // The archived year.
    appendRow(db, "ordrhist",
              {{"year", Value(int64_t{kArchivedYear})}, {"dirname", Value(std::to_string(kArchivedYear))}});
    // The archive is a database of its own, and its three tables must be created before any row is
    // appended. They take their definitions from the registry under the same names as the live
    // tables, which is why the same converters fit.
    platform::Database& year = *store().yearFolder("maindata", kArchivedYear);
    for (const char* table : {"orders", "items", "payments"}) {
        year.createTable(store().registry().get(table));
    }
    for (const FixtureOrder& o : kArchivedOrders) {
        appendRow(year, "orders", orderFields(o));
    }
    for (const FixtureLine& l : kArchivedLines) {
        appendRow(year, "items", lineFields(l));
    }
    for (const FixturePayment& p : kArchivedPayments) {
        appendRow(year, "payments", paymentFields(p));
    }
    // The company name the graphs print.
    auto datacfg = db.open(store().registry().get("datacfg"), "datacfg_fixture");
    // The name is written into the first existing row. If the table is empty nothing is written
    // and no row is added.
    datacfg->goTop();
    if (!datacfg->eof()) {
        datacfg->replace("co_name", Value("Quorvane Test Co"));
    }
}

// Each session gets its login id, an open logins table and the chart recorder before the test sees
// it. The recorder is a member of the fixture passed by address, so sessions opened in one test
// all record into the same object.
core::Session& SalesReportTest::open() {
    core::Session& s = begin();
    // Must match the login added in SetUp(), which is also the row that setRpttoxls() looks for.
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    s.context().setCharts(&charts);
    return s;
}

// Adds the same kind of row as the archived year has, but creates no year tables. Each call
// appends another row, so repeating a year lists it twice.
void SalesReportTest::listYearWithoutTables(int year) {
    appendRow(data(), "ordrhist",
              {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
}

// Works on the logins area of the current session, so call it after open(), which opens that
// table. The scan moves the area's own record position and ends past the last row; code that
// relies on a current login must position the table again.
void SalesReportTest::setRpttoxls(bool on) {
    platform::Table& logins = *m_rig->session->area("logins");
    for (logins.goTop(); !logins.eof(); logins.skip()) {
        // Trailing blanks are trimmed so that a padded id still equals "JOE".
        if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
            logins.replace("rpttoxls", Value(on));
        }
    }
}

}  // namespace quorvane::testing

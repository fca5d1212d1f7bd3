/*
 * Checks where an order's discounts, tax exemption and catalog come from: the source key, the
 * customer's row, the purchase type and the club-2 membership. Tests seed the tables, open an
 * order session, set up an order and its lines, call one order-entry function and then read the
 * order state, the lines or the stored customer row. The club-2 tests cover two steps, a question
 * that only returns an answer and a later write that can be given that answer. Starting values are
 * mostly chosen to differ from any result, so a value that was kept can be told from one that was
 * replaced.
 */
#include "order_entry/discount_sources.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_rows_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

const char* const kMissingAdvertText =
    "Customer advert [NOPE] was not found in the ADVERTS table.  It may need to be reindexed.";

/// Source keys KEY10 (10 %, catalog 7), CUST5 (5 %), TYPEKEY (20 %, no catalog); catalogs 5
/// ("KE") and 6 ("TY"); purchase types 1 (sets TYPEKEY), 2 (a key but not set), 3 (club 2 at
/// 20 %, "CLUB TWO"), 4 (sets an empty key); customers 30 plain, 31 to 33 of types 1, 2 and
/// 4, 34 with its own key CUST5, 35 with a key missing from `adverts`, 36 tax exempt.
class DiscountSourcesTest : public OrderRowsTest {
protected:
    // Not part of SetUp, so a test has to call it before it relies on any of these keys, types or
    // customers.
    void seed() {
        advert("KEY10", "10", 7);
        advert("CUST5", "5", 0);
        advert("TYPEKEY", "20", 0);
        appendRow(data(), "catalogs", {{"catnum", Value(5)}, {"catcode", Value("KE")}});
        appendRow(data(), "catalogs", {{"catnum", Value(6)}, {"catcode", Value("TY")}});
        purchaseType(1, "TYPE ONE", true, "TYPEKEY", "0");
        purchaseType(2, "TYPE TWO", false, "CUST5", "0");
        purchaseType(3, "CLUB TWO", false, "", "20");
        purchaseType(4, "TYPE FOUR", true, "", "0");
        customer(30, {});
        customer(31, {{"cp_type_no", Value(1)}});
        customer(32, {{"cp_type_no", Value(2)}});
        customer(33, {{"cp_type_no", Value(4)}});
        customer(34, {{"custadvert", Value("CUST5")}});
        customer(35, {{"custadvert", Value("NOPE")}});
        customer(36, {{"tax_exempt", Value(true)}});
    }

    void advert(const char* key, const char* percent, int64_t catnum) {
        appendRow(data(), "adverts",
                  {{"advert", Value(key)},
                   {"discpct", Value(dec(percent))},
                   {"ad_catnum", Value(catnum)}});
    }

    void purchaseType(int64_t number, const char* name, bool setAdvert, const char* key,
                      const char* club2Percent) {
        appendRow(data(), "customer_purchase_types",
                  {{"type_num", Value(number)},
                   {"purch_type", Value(name)},
                   {"set_advert", Value(setAdvert)},
                   {"advert", Value(key)},
                   {"club2", Value(number == 3)},
                   {"club2prcnt", Value(dec(club2Percent))}});
    }

    // Takes the fields by value because it puts the customer number in front of them before the
    // row is appended.
    void customer(int64_t custnum, Fields fields) {
        fields.insert(fields.begin(), {"custnum", Value(custnum)});
        appendRow(data(), "cust", fields);
    }

    /// A field of a customer's row, as an outside party reads it.
    Value custField(int64_t custnum, const char* field) {
        // Opens the table again under another alias, so the value comes from the stored row and
        // not from the order state or a cursor the session has moved. A customer without a row
        // gives an empty Value.
        auto cust = data().open(*m_registry.find("cust"), "cust_read");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (platform::integerOf(cust->get("custnum")) == custnum) {
                return cust->get(field);
            }
        }
        return Value();
    }
};

// --- the source key and its discount --------------------------------------------------------

TEST_P(DiscountSourcesTest, SourceKeyOfANewOrder) {
    seed();
    core::Session& s = openOrderSession();
    struct Case {
        const char* name;
        const char* lastChosen;
        int64_t custnum;
        const char* advert;
        const char* advtdiscount;
    };
    const std::vector<Case> cases = {
        {"no purchase type: the key chosen last", "KEY10", 30, "KEY10", "10.00"},
        {"a purchase type that sets the key wins over the one chosen last", "KEY10", 31, "TYPEKEY",
         "20.00"},
        {"a purchase type with a key it does not set", "KEY10", 32, "KEY10", "10.00"},
        {"a purchase type that sets an empty key: the key chosen last", "KEY10", 33, "KEY10",
         "10.00"},
        {"a key missing from adverts keeps the discount", "GONE", 30, "GONE", "7.00"},
        {"no key at all keeps the discount", "", 30, "", "7.00"},
        {"a customer without a row: the key chosen last", "KEY10", 99, "KEY10", "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key chosen last is kept in the session and not on the order, so it has to be set
        // again for each case.
        s.part<order_entry::OrderEntryState>().lastAdvert = c.lastChosen;
        // OLDKEY and 7.00 are markers. The key is replaced in all the cases, even by an empty one,
        // while 7.00 survives when the new key has no row in adverts: GONE becomes the order's key
        // and the discount stays 7.00.
        order_entry::OrderState& o = newOrder({{"custnum", Value(c.custnum)},
                                               {"advert", Value("OLDKEY")},
                                               {"advtdiscount", Value(dec("7.00"))}});
        order_entry::Fill_Advert_For_Customer_Purchase_Type(s, o);
        EXPECT_EQ(o.text("advert"), c.advert);
        EXPECT_EQ(o.number("advtdiscount").toString(2), c.advtdiscount);
    }
    finish();
}

TEST_P(DiscountSourcesTest, CustomerSourceKeyDiscount) {
    seed();
    core::Session& s = openOrderSession();
    struct Case {
        const char* name;
        bool useCustomerKey;
        int64_t custnum;
        // An empty optional stands for a percent that was not passed, which is different from 0:
        // it gives 0.00 together with a message.
        std::optional<Decimal> percent;
        const char* expected;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"off: the key's percent whatever the customer's own", false, 34, dec("10"), "10.00", {}},
        {"on: the customer's own key adds its percent", true, 34, dec("10"), "15.00", {}},
        {"on: a customer key missing from adverts gives 0",
         true,
         35,
         dec("10"),
         "0.00",
         {kMissingAdvertText}},
        {"on: a customer without a key of their own keeps the percent",
         true,
         30,
         dec("10"),
         "10.00",
         {}},
        {"on: a customer without a row keeps the percent", true, 99, dec("10"), "10.00", {}},
        {"no percent passed",
         false,
         34,
         std::nullopt,
         "0.00",
         {"Advert discount was not passed to the GET_CUSTOMER_ADVERT_DISCOUNT procedure."}},
    };
    // The message list keeps growing through the test. Remembering how many were already seen lets
    // each case compare only its own, and an empty expectation then means that nothing new was
    // shown.
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRow("datacfg", {{"use_cskdis", Value(c.useCustomerKey)}});
        order_entry::OrderState& o = newOrder({{"custnum", Value(c.custnum)}});
        // With the setting on, the customer's key is added to the percent passed in: 10 plus 5 for
        // CUST5 gives 15.00. A key that is set but not found gives 0.00, not the 10 that was
        // passed.
        EXPECT_EQ(order_entry::Get_Customer_Advert_Discount(s, o, c.percent).toString(2),
                  c.expected);
        const std::vector<std::string> all = messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(shown), all.end()),
                  c.messages);
        shown = all.size();
    }
    finish();
}

TEST_P(DiscountSourcesTest, ClubPercentAndTaxExemption) {
    seed();
    core::Session& s = openOrderSession();
    struct ClubCase {
        int64_t type;
        const char* percent;
    };
    // Type 3 is the club type at 20 percent, type 2 exists but is not a club, and type 9 has no
    // row; the last two both give 0.
    for (const ClubCase& c : std::vector<ClubCase>{{3, "20.00"}, {2, "0.00"}, {9, "0.00"}}) {
        SCOPED_TRACE(c.type);
        order_entry::OrderState& o = newOrder({{"cp_type_no", Value(c.type)}});
        EXPECT_EQ(order_entry::Get_CP_Discount(s, o).toString(2), c.percent);
    }
    struct TaxCase {
        const char* name;
        int64_t custnum;
        bool before;
        bool after;
    };
    // The flag can be raised here but not lowered: an exempt customer turns false into true, and a
    // customer who is not exempt, or has no row, leaves it as it was.
    const std::vector<TaxCase> taxCases = {
        {"a tax-exempt customer: no tax calculation", 36, false, true},
        {"a customer who is not exempt: as it was", 30, false, false},
        {"never cleared", 30, true, true},
        {"a customer without a row: as it was", 99, true, true},
    };
    for (const TaxCase& c : taxCases) {
        SCOPED_TRACE(c.name);
        order_entry::OrderState& o =
            newOrder({{"custnum", Value(c.custnum)}, {"notaxcalc", Value(c.before)}});
        order_entry::Check_For_Tax_Exempt_Status(s, o);
        EXPECT_EQ(o.flag("notaxcalc"), c.after);
    }
    finish();
}

TEST_P(DiscountSourcesTest, CatalogFromTheSourceKey) {
    seed();
    core::Session& s = openOrderSession();
    // The default catalog is number 2, which is deliberately absent from the array below.
    setRow("datacfg", {{"dftcatnum", Value(2)}});
    // Positions count from 1, so catalog 5 is at 2 and catalog 7 at 3. A catalog that is not
    // listed gives 5, one past the four entries, and this is the pointer expected with the default
    // catalog.
    s.arrays.catarr = {{Value("SIX"), Value(6)},
                       {Value("FIVE"), Value(5)},
                       {Value("SEVEN"), Value(7)},
                       {Value("None"), Value(0)}};
    struct Case {
        const char* name;
        bool byNumber;
        const char* advert;
        int64_t catnum;
        int64_t catptr;
    };
    const std::vector<Case> cases = {
        {"by code: the catalog whose code begins the key", false, "KEY10", 5, 2},
        {"by code: no catalog of that code, the data set's default", false, "ZZ1", 2, 5},
        {"by number: the key's catalog", true, "KEY10", 7, 3},
        {"by number: a key without a catalog, the default", true, "TYPEKEY", 2, 5},
        {"by number: a key missing from adverts, the default", true, "GONE", 2, 5},
        {"no key: nothing changes", false, "", 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses the lookup. For KEY10 the two ways disagree: by code "KE" begins the key and
        // leads to catalog 5, by number the key's own row says 7.
        setRow("datacfg", {{"setcatbyno", Value(c.byNumber)}});
        // Catalog 9 and pointer 4 match none of the looked-up results, so the case without a key
        // can show that both were left alone.
        order_entry::OrderState& o =
            newOrder({{"advert", Value(c.advert)}, {"catnum", Value(9)}, {"catptr", Value(4)}});
        EXPECT_EQ(order_entry::UpdateCatalog(s, o), 0);
        EXPECT_EQ(o.whole("catnum"), c.catnum);
        EXPECT_EQ(o.whole("catptr"), c.catptr);
    }
    finish();
}

// --- the club-2 step of client 53 -----------------------------------------------------------

struct Club2Case {
    const char* name;
    int client;
    int64_t custnum;
    Fields customer;  // the customer's row before
    // In these rows the fourth value "D" marks a removed line, a number such as 77 in the eighth
    // marks a line already saved, and the ninth is the discount the line starts with.
    std::vector<LineRow> lines;
    // Empty means that no question is expected, which is not the same as an expected question
    // answered with no.
    std::optional<bool> answer;  // the question asked and its answer
    int64_t type;                // cp_type_no after, row and memory
    int64_t expiryDays;          // cp_expires after, days from today (0: unchanged)
    std::vector<std::string> discounts;
};

// Has to be the same day as the session's clock, since the expected expiry dates are counted from
// it.
const Date kToday(2024, 3, 5);

TEST_P(DiscountSourcesTest, ClubTwoMembershipWithoutTheDiscount) {
    seed();
    core::Session& s = openOrderSession();
    // Each subscription is worth 365 days. Two of them for a member with 30 days left give 30 +
    // 730 = 760 days from today. A membership that ended 100 days ago is not extended from its old
    // end but restarts today, giving 365 and not 265.
    const std::vector<Club2Case> cases = {
        {"two subscriptions for a member 30 days ahead: 730 days on, no question",
         53,
         40,
         {{"cp_type_no", Value(3)}, {"cp_expires", Value(kToday.addDays(30))}},
         {{"CLUB2", 2, "29.95"}, {"P", 1, "10.00", "", false, "", "0", 0, "5"}},
         std::nullopt,
         3,
         760,
         {"0.00", "5.00"}},
        {"one subscription for a customer whose membership ran out: from today",
         53,
         40,
         {{"cp_type_no", Value(3)}, {"cp_expires", Value(kToday.addDays(-100))}},
         {{"CLUB2", 1, "29.95"}},
         std::nullopt,
         3,
         365,
         {"0.00"}},
        {"a new member who declines: the type and expiry, no discount",
         53,
         40,
         {{"cp_type_no", Value(1)}},
         {{"CLUB2", 1, "29.95"}, {"P", 1, "10.00", "", false, "", "0", 0, "5"}},
         false,
         3,
         365,
         {"0.00", "5.00"}},
        {"a saved club-2 line sells nothing new",
         53,
         40,
         {{"cp_type_no", Value(1)}},
         {{"CLUB2", 1, "29.95", "", false, "", "0", 77}},
         std::nullopt,
         1,
         0,
         {"0.00"}},
        {"a removed club-2 line sells nothing",
         53,
         40,
         {{"cp_type_no", Value(1)}},
         {{"CLUB2", 1, "29.95", "D"}},
         std::nullopt,
         1,
         0,
         {"0.00"}},
        {"another client: nothing",
         0,
         40,
         {{"cp_type_no", Value(1)}},
         {{"CLUB2", 1, "29.95"}},
         std::nullopt,
         1,
         0,
         {"0.00"}},
    };
    for (const Club2Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves one customer row per case, which is what makes goTop enough to find it below.
        clearTables({"cust"});
        customer(c.custnum, c.customer);
        s.startup.versioncode = c.client;
        order_entry::OrderState& o = newOrder({{"custnum", Value(c.custnum)},
                                               {"ordernum", Value(500)},
                                               {"shipping", Value(dec("8.00"))}});
        {
            // Loads the customer's fields into the order as they stand before the step. The inner
            // block closes this handle before the step writes to the same table.
            auto row = data().open(*m_registry.find("cust"), "cust_copy");
            row->goTop();
            o.readCustomer(row->record());
        }
        // The variable outlives a case, so without this the name stored by an earlier case could
        // satisfy the check further down.
        s.releaseMemvar("c_cust_purchase_type");
        setLines(c.lines);
        const int64_t typeBefore = o.whole("cp_type_no");
        // Only the case of the new member who declines prepares an answer; the others must get
        // through without being asked.
        if (c.answer) {
            ui().expectYesNo("Apply discount to the items on this order?", *c.answer);
        }
        order_entry::CheckClubDiscounts(s, o);
        EXPECT_EQ(platform::integerOf(custField(c.custnum, "cp_type_no")), c.type);
        if (c.expiryDays != 0) {
            EXPECT_EQ(custField(c.custnum, "cp_expires").date(), kToday.addDays(c.expiryDays));
            EXPECT_EQ(o.get("cp_expires").date(), kToday.addDays(c.expiryDays));
            // The new type must reach the order in memory as well as the customer row, and the
            // session variable gets the name of type 3.
            EXPECT_EQ(o.whole("cp_type_no"), c.type);
            ASSERT_NE(s.memvar("c_cust_purchase_type"), nullptr);
            EXPECT_EQ(s.memvar("c_cust_purchase_type")->text(), "CLUB TWO");
        } else {
            EXPECT_EQ(o.whole("cp_type_no"), typeBefore);
        }
        // Lines keep the discount they came with, such as 5.00 on P, since none of these cases
        // accepts the club discount.
        EXPECT_EQ(lineValues("discount"), c.discounts);
        EXPECT_EQ(o.number("shipping").toString(2), "8.00");
        EXPECT_FALSE(o.flag("noshpcost"));
    }
    finish();
}

TEST_P(DiscountSourcesTest, ClubTwoStepWithoutACustomerRowChangesNothing) {
    seed();
    core::Session& s = openOrderSession();
    s.startup.versioncode = 53;
    order_entry::OrderState& o = newOrder({{"custnum", Value(98)}, {"cp_type_no", Value(1)}});
    setLines({{"CLUB2", 1, "29.95"}});
    // No answer is prepared, so without a customer row the function has to return false without
    // asking.
    EXPECT_FALSE(order_entry::AskClubDiscount(s, o));
    order_entry::CheckClubDiscounts(s, o);
    EXPECT_EQ(o.whole("cp_type_no"), 1);
    EXPECT_EQ(s.memvar("c_cust_purchase_type"), nullptr);
    finish();
}

TEST_P(DiscountSourcesTest, ClubTwoQuestionBeforeTheWrite) {
    seed();
    core::Session& s = openOrderSession();
    s.startup.versioncode = 53;
    // A member is not asked; a customer who is not is, and the write then asks nothing.
    customer(41, {{"cp_type_no", Value(3)}, {"cp_expires", Value(kToday)}});
    customer(42, {{"cp_type_no", Value(1)}});
    setLines({{"CLUB2", 1, "29.95"}, {"P", 1, "10.00"}});
    // The order is given only the customer number, so the membership has to be found through the
    // customer's row.
    order_entry::OrderState& member = newOrder({{"custnum", Value(41)}});
    EXPECT_FALSE(order_entry::AskClubDiscount(s, member));
    order_entry::OrderState& o = newOrder({{"custnum", Value(42)}, {"cp_type_no", Value(1)}});
    ui().expectYesNo("Apply discount to the items on this order?", false);
    EXPECT_FALSE(order_entry::AskClubDiscount(s, o));
    // Asking writes nothing: the stored type is still 1 after the question has been answered.
    EXPECT_EQ(platform::integerOf(custField(42, "cp_type_no")), 1);
    // Passing the answer in keeps the write from asking again, as only one reply was prepared.
    // Declining affects the discount alone, so the membership is still stored.
    order_entry::CheckClubDiscounts(s, o, false);
    EXPECT_EQ(platform::integerOf(custField(42, "cp_type_no")), 3);
    EXPECT_EQ(custField(42, "cp_expires").date(), kToday.addDays(365));
    EXPECT_EQ(lineValues("discount"), (std::vector<std::string>{"0.00", "0.00"}));
    finish();
}

TEST_P(DiscountSourcesTest, ClubTwoDiscountAccepted) {
    seed();
    core::Session& s = openOrderSession();
    s.startup.versioncode = 53;
    customer(42, {{"cp_type_no", Value(1)}});
    // The step changes shipping on the order's row in the work table as well as in memory, so a
    // row with the same order number and amount must exist beforehand.
    platform::Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
    platform::Record row(cords.schema());
    row.set("ordernum", Value(500));
    row.set("shipping", Value(dec("8.00")));
    (void)cords.append(row);
    order_entry::OrderState& o = newOrder({{"custnum", Value(42)},
                                           {"ordernum", Value(500)},
                                           {"odr_type", Value("S")},
                                           {"cp_type_no", Value(1)},
                                           {"shipping", Value(dec("8.00"))}});
    // A percent line, a dollar line (15.00 of 29.97 is 50.05 percent) and a removed line.
    setLines({{"CLUB2", 1, "29.95"},
              {"P", 2, "12.50", "", false, "", "0", 0, "10"},
              {"Q", 3, "9.99", "", false, "", "0", 0, "15.00", true},
              {"R", 1, "5.00", "D"}});
    ui().expectYesNo("Apply discount to the items on this order?", true);
    // The answer is kept and handed to the write below, which is the order of calls this step is
    // meant for.
    const bool answer = order_entry::AskClubDiscount(s, o);
    EXPECT_TRUE(answer);
    order_entry::CheckClubDiscounts(s, o, answer);
    // The club's 20 percent is added to what a line already has: 10 becomes 30.00, and 15.00 off
    // 29.97 becomes 50.05 and then 70.05. The club-2 line itself gets nothing, while the removed
    // line does get 20.00.
    EXPECT_EQ(lineValues("discount"),
              (std::vector<std::string>{"0.00", "30.00", "70.05", "20.00"}));
    // The dollar line must no longer be flagged as one, because its discount now holds a percent;
    // with the flag still set, 70.05 would be read as an amount.
    EXPECT_EQ(lineValues("dllrdisc"), (std::vector<std::string>{"F", "F", "F", "F"}));
    // Totals follow from the new percents: 2 x 12.50 less 30 percent is 17.50, and 29.97 less
    // 70.05 percent rounds to 8.98. The removed line stays at 0.00 although its discount changed.
    EXPECT_EQ(lineValues("itemtotal"), (std::vector<std::string>{"0.00", "17.50", "8.98", "0.00"}));
    EXPECT_EQ(o.number("pn_curcust_cp_discount").toString(2), "20.00");
    // Accepting also lowers shipping from 8.00 and sets noshpcost, unlike declining, where both
    // stay as they were.
    EXPECT_EQ(o.number("shipping").toString(2), "5.95");
    EXPECT_TRUE(o.flag("noshpcost"));
    // Moves to the row appended above, to check that it agrees with the order in memory.
    cords.goTop();
    EXPECT_EQ(platform::decimalOf(cords.get("shipping")).toString(2), "5.95");
    EXPECT_TRUE(platform::logicalOf(cords.get("noshpcost")));
    // The membership is written on acceptance too, with the same type and the same 365 days as
    // when the discount is declined.
    EXPECT_EQ(platform::integerOf(custField(42, "cp_type_no")), 3);
    EXPECT_EQ(custField(42, "cp_expires").date(), kToday.addDays(365));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DiscountSourcesTest);

}  // namespace
}  // namespace quorvane::testing

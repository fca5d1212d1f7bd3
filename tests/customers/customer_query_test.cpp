/*
 * Runs the customer search against a fixed set of customers and checks which rows it puts in a
 * work table, in what order, and with what text. SetUp stores the customers, starts a session and
 * creates the work table; a test then calls a search on the session's customer table and reads the
 * result back through found(). The searches share that one work table, so some checks depend on
 * what an earlier call left in it. The last test asks the database for its query plan and looks
 * for the expected index.
 */
#include "customers/customer_query.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "customer_fixture.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::testing {
namespace {

using customers::CustomerQueryRules;
using customers::CustomerQueryValues;
using platform::Value;

// The stored customers are near misses of one another, so a clause that is too loose brings in a
// wrong number. A changed or added row can therefore alter the expected lists of several cases
// below.
class CustomerQueryTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The type defaults to "P"; customer 4 alone is stored as "S", which is the row the
        // noShipTo rule must drop.
        auto add = [this](int64_t number, const char* last, const char* first, const char* company,
                          const char* phone, const char* zip, const char* type = "P") {
            (void)addCustomer({{"custnum", Value(number)},
                               {"lastname", Value(last)},
                               {"firstname", Value(first)},
                               {"company", Value(company)},
                               {"phone", Value(phone)},
                               {"zipcode", Value(zip)},
                               {"custtype", Value(type)}});
        };
        add(1, "Johnson", "Ann", "Acme Widgets", "(555) 123-4567", "12345");
        add(2, "SMITH", "Bob", "", "(555) 987-0000", "12399");
        add(3, "Smyth", "Carl", "Beta Co", "(666) 111-2222", "k1a 0b1");
        // Customers 4, 6 and 7 belong together: unescaped in a LIKE pattern, "100%" would also
        // match "1000 Juices", and the underscore in "100% Juice_C" would also match "100%
        // JuiceXCo".
        add(4, "McDonald", "Dan", "100% Juice_Co", "(777) 000-0000", "54321", "S");
        add(5, "Mcintosh", "Eve", "O'Brien \\ Sons", "(777) 000-0001", "54322");
        add(6, "anderson", "Fay", "1000 Juices", "", "K1A 0B2");
        add(7, "Masonite", "Gus", "100% JuiceXCo", "", "");
        add(8, "Sta*Ford", "Hal", "O'Briens", "", "");
        add(9, "Stanley", "Ida", "", "", "");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "e" of "elik" would be read as one.
        add(10,
            "\xc3\x87"
            "elik",
            "Jan", "", "", "");  // Çelik
        add(11, "Abcdefghijklmno", "Kim", "", "", "");
        rig = &start();
        srchtemp = platform::WorkTable::create(
            session().store().work(), session().store().registry().layout("srchtemp"), "srchtemp");
    }
    void TearDown() override {
        // The work table was created from the session's store, so it goes before the base fixture
        // is torn down.
        srchtemp.reset();
        CustomerTest::TearDown();
    }
    core::Session& session() { return *rig->session; }
    platform::Table& cust() { return *session().area("cust"); }

    // Reads the work table in its current order, so comparing the result checks the sorting as
    // well as the selection. Afterwards the table stands at its end, and a test that reads a row
    // must call goTop() first.
    std::vector<int64_t> found() {
        std::vector<int64_t> numbers;
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            numbers.push_back(srchtemp->get("custnum").integer());
        }
        return numbers;
    }

    // Refers to the rig that start() returned; this class does not delete it.
    SessionRig* rig = nullptr;
    std::unique_ptr<platform::WorkTable> srchtemp;
};

struct ClauseCase {
    const char* name;
    CustomerQueryValues values;
    CustomerQueryRules rules;
    std::vector<int64_t> expected;  // in odrtag order
};

TEST_P(CustomerQueryTest, EachClauseFindsWhatItSays) {
    // Expected numbers follow the upper-cased last name: "*son" gives ANDERSON, JOHNSON, MASONITE,
    // hence 6, 1, 7. "M*to" needs a leading M and a "to" further on, which Mcintosh has and
    // Masonite lacks. Smith and Smyth share the Soundex code S530. In "Sta**" one star stays
    // literal, so Sta*Ford matches and Stanley does not.
    const std::vector<ClauseCase> cases = {
        {"StarSonContains", {.lastname = "*son"}, {}, {6, 1, 7}},
        {"McStarIsPrefix", {.lastname = "Mc*"}, {}, {4, 5}},
        {"PlainPrefixIgnoresCase", {.lastname = "sm"}, {}, {2, 3}},
        {"SoundexSmythFindsSmith", {.lastname = "Smyth"}, {.soundex = true}, {2, 3}},
        {"SoundexTakesNoStar", {.lastname = "Sm*th"}, {.soundex = true}, {2, 3}},
        {"AreaCodeOfPhone", {.phone = "(555)"}, {}, {1, 2}},
        {"PhoneCutBackOverTheMask", {.phone = "(555)    -     "}, {}, {1, 2}},
        {"ZipPrefixCountsCase", {.zipcode = "K1A"}, {}, {6}},
        {"ShipToLeftOut", {.lastname = "Mc"}, {.noShipTo = true}, {5}},
        {"ShipToRuleAlone", {}, {.noShipTo = true}, {11, 6, 1, 7, 5, 2, 3, 8, 9, 10}},
        {"CustomerNumber", {.custnum = 3}, {}, {3}},
        {"ClausesJoinWithAnd", {.lastname = "Mc", .zipcode = "54322"}, {}, {5}},
        {"PercentIsLiteral", {.company = "100%"}, {}, {7, 4}},
        {"UnderscoreIsLiteral", {.company = "100% Juice_C"}, {}, {4}},
        {"QuoteAndBackslash", {.company = "O'Brien \\"}, {}, {5}},
        {"QuoteAlone", {.company = "o'brien"}, {}, {5, 8}},
        {"StarBeyondTheRuleIsLiteral", {.lastname = "Sta**"}, {}, {8}},
        {"StarWithPrefixAndContains", {.lastname = "M*to"}, {}, {5}},
        {"NameOfAnotherScript",
         {.lastname = "\xc3\x87"
                      "el"},
         {},
         {10}},
        {"NameCutToItsWidth", {.lastname = "Abcdefghijklmnopqrstu"}, {}, {11}},
        {"CompanyPrefix", {.company = "acme"}, {}, {1}},
        {"NothingMatches", {.lastname = "Zz"}, {}, {}},
    };
    // The work table is not emptied between cases, so each run must replace the rows of the one
    // before. The last case shows it: customer 1 is still there from "acme", and a search without
    // a match must leave nothing.
    for (const ClauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t stored = customers::runCustomerQuery(cust(), *srchtemp, c.values, c.rules);
        EXPECT_EQ(stored, static_cast<int64_t>(c.expected.size()));
        EXPECT_EQ(found(), c.expected);
    }
}

TEST_P(CustomerQueryTest, NoClauseLeavesTheTableAsItWas) {
    // Leaves customer 2 in the table as the row that the empty searches must not disturb.
    ASSERT_EQ(customers::runCustomerQuery(cust(), *srchtemp, {.lastname = "Smith"}, {}), 1);
    // Blank values and a phone of nothing but its mask count as no clause. The answer is then -1,
    // which differs from 0, the answer of a search that ran and matched nothing.
    for (const CustomerQueryValues& values :
         {CustomerQueryValues{}, CustomerQueryValues{.phone = "(   )    -          "},
          CustomerQueryValues{.lastname = "   ", .company = " "}}) {
        EXPECT_EQ(customers::runCustomerQuery(cust(), *srchtemp, values, {}), -1);
        EXPECT_EQ(found(), std::vector<int64_t>({2}));
    }
}

TEST_P(CustomerQueryTest, RowsHoldEveryCustomerFieldTheTagAndTheListLine) {
    platform::Table& table = cust();
    ASSERT_TRUE(table.seek(Value(int64_t{1}), platform::SeekMode::Exact));
    table.replace({{"addr", Value("12 Main Street Apt 4")},
                   {"city", Value("Springfield Gardens")},
                   {"altcustnum", Value("ALT-77")},
                   {"ncoa_code", Value("N1")}});
    ASSERT_EQ(customers::runCustomerQuery(table, *srchtemp, {.custnum = 1}, {}), 1);
    srchtemp->goTop();
    // The number is right-aligned in ten columns. Address and city are each cut to fifteen
    // characters, so "Springfield Gardens" ends as "Springfield Gar".
    const std::string expected =
        "         1  Johnson, Ann              [Acme Widgets             ]   12 Main Street    "
        "Springfield Gar (555) 123-4567";
    EXPECT_EQ(srchtemp->get("descline").text(), expected);
    EXPECT_EQ(customers::descline(table.record()), expected);
    // The sort tag pads the upper-cased last name to fifteen characters before the first name:
    // JOHNSON and eight blanks, then ANN.
    EXPECT_EQ(srchtemp->get("odrtag").text(), "JOHNSON        ANN");
    // Walks the schema instead of a fixed list, so a field added to the customer table is checked
    // here too.
    for (const platform::FieldDef& field : table.schema().fields()) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(srchtemp->get(field.name), table.get(field.name));
    }
    // A name longer than its piece is cut, a short one padded, before the company.
    ASSERT_EQ(customers::runCustomerQuery(table, *srchtemp, {.custnum = 11}, {}), 1);
    srchtemp->goTop();
    EXPECT_EQ(srchtemp->get("descline").text(),
              "        11  Abcdefghijklmno, Kim      [                         ]");
}

// The result counts customers, not orders: four orders match, two of them for customer 5, which
// gives 3. Customer 1 stays out because "web-1" differs in case.
TEST_P(CustomerQueryTest, SeveralOrdersOfOneAlternateNumberListEachCustomerOnce) {
    addOrder({{"ordernum", Value(int64_t{1001})},
              {"custnum", Value(int64_t{5})},
              {"oth_odrnum", Value("WEB-1")}});
    addOrder({{"ordernum", Value(int64_t{1002})},
              {"custnum", Value(int64_t{5})},
              {"oth_odrnum", Value("WEB-1")}});
    addOrder({{"ordernum", Value(int64_t{1003})},
              {"custnum", Value(int64_t{2})},
              {"oth_odrnum", Value("WEB-1")}});
    addOrder({{"ordernum", Value(int64_t{1004})},
              {"custnum", Value(int64_t{1})},
              {"oth_odrnum", Value("web-1")}});
    addOrder({{"ordernum", Value(int64_t{1005})},
              {"custnum", Value(int64_t{6})},
              {"oth_odrnum", Value("WEB-1")}});
    platform::Table& orders = *session().area("orders");
    EXPECT_EQ(customers::Create_Mult_Order_Cursor(cust(), orders, *srchtemp, "WEB-1"), 3);
    // Last name as stored, case counting: "anderson" after "SMITH".
    EXPECT_EQ(found(), std::vector<int64_t>({5, 2, 6}));
    // The percent sign is compared as an ordinary character. A search without a match still
    // empties the table, unlike a customer query without a clause.
    EXPECT_EQ(customers::Create_Mult_Order_Cursor(cust(), orders, *srchtemp, "WEB-1%"), 0);
    EXPECT_EQ(found(), std::vector<int64_t>());
}

/// The plan of a SELECT with its values bound, as one text.
std::string planOf(platform::Connection& connection, const std::string& select,
                   const std::vector<Value>& params) {
    // SQLite returns the readable plan text in the fourth column of EXPLAIN QUERY PLAN; PostgreSQL
    // returns a single text column, one row for each plan line.
    const bool sqlite = connection.engine() == platform::Engine::Sqlite;
    auto statement = connection.prepare((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + select);
    statement->bindAll(params);
    std::string plan;
    while (statement->step()) {
        plan += statement->columnText(sqlite ? 3 : 0) + "\n";
    }
    return plan;
}

TEST_P(CustomerQueryTest, SearchesUseTheirIndexes) {
    platform::Connection& connection = session().store().connection();
    if (connection.engine() == platform::Engine::Postgres) {
        // A table this small is read whole by choice; the test asks whether the index can
        // serve the condition.
        connection.exec("SET enable_seqscan = off");
    }
    struct PlanCase {
        const char* name;
        CustomerQueryValues values;
        CustomerQueryRules rules;
        const char* index;
    };
    const std::vector<PlanCase> cases = {
        {"LastName", {.lastname = "Smi"}, {}, "cust__lastname"},
        {"LastNameSoundex", {.lastname = "Smith"}, {.soundex = true}, "cust__sndx_last"},
        {"Phone", {.phone = "(555) 12"}, {}, "cust__phone"},
        {"Zipcode", {.zipcode = "123"}, {}, "cust__zipcode"},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto condition = customers::customerCondition(cust(), c.values, c.rules);
        ASSERT_TRUE(condition.has_value());
        // Parameters are bound by position: the values from blankKeys come first, then those of
        // the condition. Swapping the two would bind values to the wrong placeholders.
        std::vector<Value> params = customers::blankKeys(*srchtemp);
        params.insert(params.end(), condition->params.begin(), condition->params.end());
        const std::string plan =
            planOf(connection, customers::customerSelectSql(cust(), *srchtemp, *condition), params);
        // Looks for the index name anywhere in the plan and prints the whole plan on failure,
        // since the rest of its text differs between engines.
        EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
    }
    platform::Table& orders = *session().area("orders");
    const std::string orderPlan = planOf(connection,
                                         "SELECT " + core::columnOf(orders, "o", "custnum") +
                                             " FROM " + core::sqlSource(orders) + " o WHERE " +
                                             core::columnOf(orders, "o", "ordernum") + " = ?",
                                         {Value(int64_t{1001})});
    EXPECT_NE(orderPlan.find("orders__ordernum"), std::string::npos) << orderPlan;
    // The setting belongs to the connection and would otherwise stay in force for later statements
    // on it.
    if (connection.engine() == platform::Engine::Postgres) {
        connection.exec("RESET enable_seqscan");
    }
}

QUORVANE_INSTANTIATE_ENGINES(CustomerQueryTest);

}  // namespace
}  // namespace quorvane::testing

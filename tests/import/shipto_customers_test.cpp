// The import's ship-to step: its eight cases, the duplicate check and the dialog, new 'S'
// customers, and the ship-to duplicates dialog.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/audit_log.h"
#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/customer_steps_fixture.h"
#include "import/shipto_customers.h"
#include "platform/store/date.h"

namespace quorvane::import {
namespace {

using platform::Date;
using platform::Value;
using testing::Fields;

class ShipToCustomersTest : public testing::CustomerStepsTest {};

// The bill-to of every case; the ship-to fields come from the case.
Fields billTo() {
    return {{"lastname", Value("Adams")},
            {"firstname", Value("Ann")},
            {"addr", Value("12 Main Street")},
            {"city", Value("Albany")},
            {"state", Value("NY")},
            {"zipcode", Value("12203-4444")},
            {"phone", Value("(518) 555-1212")},
            {"oper_id", Value("kb")}};
}

// Appends the case's fields to the bill-to and does not replace fields of the same name, so a case
// should pass only names that billTo() does not set, such as the "_alt" ones.
Fields shipTo(const Fields& extra) {
    Fields row = billTo();
    row.insert(row.end(), extra.begin(), extra.end());
    return row;
}

// Written differently from the bill-to on purpose: other letter case, shortened street and city
// ("12 Main", "Alb") and another phone punctuation. It must still be recognised as the same
// person, which leaves the order without a ship-to customer.
const Fields kSameAsBillTo = {{"last_alt", Value("ADAMS")},        {"first_alt", Value("ann")},
                              {"addr_alt", Value("12 Main")},      {"city_alt", Value("Alb")},
                              {"state_alt", Value("ny")},          {"zip_alt", Value("12203-4444")},
                              {"phone_alt", Value("518-555-1212")}};
// City, state and country are in lower case so that tests can see whether the casing setting was
// applied. The country is a name, not a code, so storing "USA" takes a lookup.
const Fields kBob = {{"last_alt", Value("Baker")},         {"first_alt", Value("Bob")},
                     {"addr_alt", Value("9 Oak Road")},    {"city_alt", Value("troy")},
                     {"state_alt", Value("ny")},           {"zip_alt", Value("12180")},
                     {"cntry_alt", Value("united states")}};

// What the step leaves in the run: None means shipToCustomer stays 0, Existing means it holds a
// known customer's number, and New means a customer was added and counted.
enum class Outcome { None, Existing, New };

struct ShipToCase {
    const char* name;
    // Settings of the import process for this case, applied through useProcess() before the
    // session starts.
    Fields process;
    std::string source;
    Fields row;
    Outcome outcome;
    int64_t existing = 0;  // the customer taken (Existing), or the number a new one gets
};

// Builds the cases anew on each call. Two of them extend kBob: one carries the staged number 88
// with the store's own fields, the other the staged number 50, which belongs to a seeded customer.
std::vector<ShipToCase> shipToCases() {
    const Value yes(true);
    Fields bobAtStore = kBob;
    bobAtStore.emplace_back("shiptocust", Value(int64_t{88}));
    bobAtStore.emplace_back("saleid_alt", Value("ST1"));
    bobAtStore.emplace_back("entdat_alt", Value(Date(2023, 6, 1)));
    bobAtStore.emplace_back("custad_alt", Value("STORE9"));
    bobAtStore.emplace_back("ccnum_alt", Value("4111111111111111"));
    Fields bob50 = kBob;
    bob50.emplace_back("shiptocust", Value(int64_t{50}));
    // The cases differ in few fields, so the deciding one can be read off. kBob is taken as
    // customer 50 when dedup is "Yes", added when it is "No", and added for a "STORE" row that has
    // a number whatever dedup says. In the last case the zip 12203 differs from the bill-to's
    // 12203-4444, so the row is not a repeat, yet the search finds customer 40, the buyer.
    return {
        {"RepeatsTheBillTo",
         {{"dedup", Value("Yes")}},
         "STD",
         shipTo(kSameAsBillTo),
         Outcome::None},
        {"CompanyOnly",
         {{"dedup", Value("Yes")}},
         "STD",
         shipTo({{"comp_alt", Value("Acme")}}),
         Outcome::None},
        {"NoLastNameIsAddedWithoutASearch",
         {{"dedup", Value("Yes")}},
         "STD",
         shipTo({{"first_alt", Value("Bob")}, {"addr_alt", Value("9 Oak Road")}}),
         Outcome::New},
        {"DedupNoAddsEveryTime", {{"dedup", Value("No")}}, "STD", shipTo(kBob), Outcome::New},
        {"SingleExactMatchTakenUnchanged",
         {{"dedup", Value("Yes")}},
         "STD",
         shipTo(kBob),
         Outcome::Existing,
         50},
        {"StoreWithoutNumberHasNone", {}, "STORE", shipTo(kBob), Outcome::None},
        {"StoreWithNumberAddsEveryTime",
         {{"dedup", Value("Yes")}},
         "STORE",
         shipTo(bobAtStore),
         Outcome::New},
        {"DropShipOriginShipsToTheBuyer",
         {},
         "STD",
         shipTo({{"ds_orderno", Value(int64_t{700})},
                 {"last_alt", Value("X")},
                 {"first_alt", Value("Y")}}),
         Outcome::None},
        {"DropShipOriginShipTo",
         {},
         "STD",
         shipTo({{"ds_orderno", Value(int64_t{710})}}),
         Outcome::Existing,
         44},
        {"DropShipWithoutOriginOrNames",
         {},
         "STD",
         shipTo({{"ds_orderno", Value(int64_t{720})}}),
         Outcome::None},
        {"DropShipWithoutOriginTakenNumberDrawsOne",
         {{"use_ex_nos", yes}},
         "STD",
         shipTo({{"ds_orderno", Value(int64_t{720})},
                 {"last_alt", Value("Cole")},
                 {"first_alt", Value("Cy")},
                 {"shiptocust", Value(int64_t{50})}}),
         Outcome::New},
        {"StagedNumberExistingIsUpdatedOrderKeepsIt",
         {{"use_ex_nos", yes}},
         "STD",
         shipTo(bob50),
         Outcome::None},
        {"StagedNumberFreeIsTheNewNumber",
         {{"use_ex_nos", yes}},
         "STD",
         shipTo({{"shiptocust", Value(int64_t{61})},
                 {"last_alt", Value("Dunn")},
                 {"first_alt", Value("Di")}}),
         Outcome::New,
         61},
        {"ZipExtensionReachesTheExactRuleAndFindsTheBillTo",
         {{"dedup", Value("Yes")}},
         "STD",
         shipTo({{"last_alt", Value("Adams")},
                 {"first_alt", Value("Ann")},
                 {"addr_alt", Value("12 Main Street")},
                 {"city_alt", Value("Albany")},
                 {"state_alt", Value("NY")},
                 {"zip_alt", Value("12203")},
                 {"phone_alt", Value("(518) 555-1212")}}),
         Outcome::Existing,
         40},
    };
}

// Each pass seeds the same customers and orders, runs the ship-to step alone and checks the run's
// result, its counter and the log. The seed is shared, so a change to it can move the outcome of
// several cases.
TEST_P(ShipToCustomersTest, FirstCaseThatHoldsDecides) {
    for (const ShipToCase& c : shipToCases()) {
        SCOPED_TRACE(c.name);
        // Must come before the seeding, since each pass adds customers 40, 44 and 50 again under
        // the same numbers.
        resetCase();
        useProcess(c.process);
        addCust(40, {{"lastname", Value("Adams")},
                     {"firstname", Value("Ann")},
                     {"addr", Value("12 Main Street")},
                     {"zipcode", Value("12203-4444")}});
        // Matches kBob in name, street and zip. The city "Old Town" is a marker: it stays when the
        // customer is merely taken and turns into "troy" when the staged number 50 causes an
        // update.
        addCust(50, {{"lastname", Value("Baker")},
                     {"firstname", Value("Bob")},
                     {"addr", Value("9 Oak Road")},
                     {"zipcode", Value("12180")},
                     {"city", Value("Old Town")},
                     {"custtype", Value("S")}});
        // Reached only through the drop-ship origin order, so a result of 44 shows that the origin
        // was followed.
        addCust(44, {{"lastname", Value("Gift")}});
        // Origin with no ship-to of its own: ds_orderno 700 leads here and the result stays 0,
        // even though the row carries the names X and Y.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{700})},
                   {"custnum", Value(int64_t{40})},
                   {"shiptocust", Value(int64_t{0})},
                   {"oth_odrnum", Value("700")}});
        // The origin is found by oth_odrnum and not by ordernum: ds_orderno 710 matches this
        // order, numbered 711, and yields its ship-to 44.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{711})},
                   {"custnum", Value(int64_t{40})},
                   {"shiptocust", Value(int64_t{44})},
                   {"oth_odrnum", Value("710")}});
        // Shares oth_odrnum 710 but is itself a drop shipment, so it must be passed over. Taking
        // it would give customer 50 instead of 44. No order carries 720, which makes that the case
        // without an origin.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{712})},
                   {"custnum", Value(int64_t{40})},
                   {"shiptocust", Value(int64_t{50})},
                   {"oth_odrnum", Value("710")},
                   {"dropship", Value(true)}});
        core::Session& s = start();
        ImportRun& r = run(s, c.source, c.row);
        // Set by hand because the step that would find the buyer is not run here.
        r.orderCustomer = 40;
        // Preparation runs before write(), and only addshiptocust runs inside it. A result of 0
        // from write() means that the step went through.
        prepareShipTo(r);
        ASSERT_EQ(write(r, addshiptocust), 0);
        switch (c.outcome) {
            // Also covers the staged number that already exists: customer 50 is updated, but the
            // run reports no ship-to and counts nothing as new.
            case Outcome::None:
                EXPECT_EQ(r.shipToCustomer, 0);
                EXPECT_EQ(r.counts.newShipToCustomers, 0);
                break;
            case Outcome::Existing:
                EXPECT_EQ(r.shipToCustomer, c.existing);
                EXPECT_EQ(r.counts.newShipToCustomers, 0);
                break;
            case Outcome::New:
                EXPECT_EQ(r.counts.newShipToCustomers, 1);
                // A number given with New is the one the customer must get, such as the free
                // staged 61. Otherwise a number is drawn, and it must lie above 50, the highest
                // one seeded.
                if (c.existing != 0) {
                    EXPECT_EQ(r.shipToCustomer, c.existing);
                } else {
                    EXPECT_GT(r.shipToCustomer, 50);
                }
                EXPECT_EQ(custField(r.shipToCustomer, "custtype").text(), "S");
                EXPECT_EQ(logText(),
                          "\tNew ship-to customer# " + std::to_string(r.shipToCustomer) + "\r\n");
                break;
        }
        // The single exact match is taken as it is.
        EXPECT_EQ(custField(50, "city").text(),
                  std::string(c.name).starts_with("StagedNumberExisting") ? "troy" : "Old Town");
        // Ends this pass's session, as the next pass starts its own after resetting the data.
        finish();
    }
}

// The staged row meets process settings that compete with it: the row's sales id "ST1" must win
// over the process's "IMP", while the upper-case setting must change the row's names and city.
TEST_P(ShipToCustomersTest, NewShipToCarriesTheRowAndTheStoresCardAndIsAudited) {
    useProcess({{"caddrcase", Value("UPPER CASE")}, {"sales_id", Value("IMP")}});
    // Lets "united states" from the row be stored as "USA"; the name is matched without regard to
    // letter case.
    appendRow(data(), "country",
              {{"countrycd", Value("USA")}, {"countrynm", Value("United States")}});
    core::Session& s = start();
    Fields row = shipTo(kBob);
    row.emplace_back("shiptocust", Value(int64_t{88}));
    row.emplace_back("saleid_alt", Value("ST1"));
    row.emplace_back("entdat_alt", Value(Date(2023, 6, 1)));
    row.emplace_back("custad_alt", Value("STORE9"));
    row.emplace_back("ccnum_alt", Value("4111111111111111"));
    row.emplace_back("nomail_alt", Value(true));
    ImportRun& r = run(s, "STORE", row);
    prepareShipTo(r);
    const std::filesystem::path audit =
        std::filesystem::path(core::loginLogFolder(s, s.dataSet.tempdir)) /
        core::auditLogName(s, "C");
    // Clears any earlier log, so the text read later comes from this write alone. Removing a file
    // that does not exist is not an error here.
    std::filesystem::remove(audit);
    // The step is wrapped so that the disk can be checked while the write is still open, after the
    // customer was added but before anything is committed.
    ASSERT_EQ(write(r,
                    [&](ImportRun& held) {
                        const int result = addshiptocust(held);
                        // Held until the commit.
                        EXPECT_FALSE(std::filesystem::exists(audit));
                        // Passes the step's own result on, so that write() still sees whether it
                        // succeeded.
                        return result;
                    }),
              0);
    const int64_t n = r.shipToCustomer;
    ASSERT_GT(n, 0);
    std::ifstream in(audit, std::ios::binary);
    std::stringstream line;
    line << in.rdbuf();
    // If the audit file were missing, the text would be empty and this check would fail. The next
    // one makes sure the full card number never reaches the log.
    EXPECT_NE(line.str().find("\"BAKER\""), std::string::npos) << line.str();
    EXPECT_EQ(line.str().find("4111111111111111"), std::string::npos);
    EXPECT_EQ(custField(n, "lastname").text(), "BAKER");
    EXPECT_EQ(custField(n, "city").text(), "TROY");
    EXPECT_EQ(custField(n, "country").text(), "USA");
    // The staged number 88 is kept as the alternate number of the new customer.
    EXPECT_EQ(custField(n, "altcustnum").text(), "88");
    EXPECT_EQ(custField(n, "sales_id").text(), "ST1");
    // The entry date is the staged one, while the revision date of 1 March 2024 does not come from
    // the row.
    EXPECT_EQ(custField(n, "entdate").date(), Date(2023, 6, 1));
    EXPECT_EQ(custField(n, "revdate").date(), Date(2024, 3, 1));
    EXPECT_EQ(custField(n, "custadvert").text(), "STORE9");
    // Only the last four digits are kept: the sixteen staged digits become twelve stars and
    // "1111".
    EXPECT_EQ(custField(n, "cardnum").text(), "************1111");
    EXPECT_TRUE(custField(n, "donotmail").logical());
    finish();
}

// Runs the same data twice and changes only the button pressed. Choosing a candidate overwrites it
// with the ship-to fields; adding as new must leave the candidates untouched.
TEST_P(ShipToCustomersTest, CandidateChosenInTheDialogFollowsTheShipToFields) {
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "added");
        resetCase();
        useProcess({{"dedup", Value("Yes")},
                    {"ddupe_lvl", Value(int64_t{1})},
                    {"caddrcase", Value("propercase")},
                    {"sales_id", Value("IMP")}});
        // Both candidates are close to kBob but not exact: this one differs in first name and
        // street, the next in first name and zip. An exact match would be taken without asking, as
        // customer 50 is in the case table.
        addCust(50, {{"lastname", Value("Baker")},
                     {"firstname", Value("Bo")},
                     {"addr", Value("9 Oak Road Unit 2")},
                     {"zipcode", Value("12180")}});
        addCust(51, {{"lastname", Value("Baker")},
                     {"firstname", Value("Barb")},
                     {"addr", Value("9 Oak Road")},
                     {"zipcode", Value("12180-1")}});
        core::Session& s = start();
        ImportRun& r = run(s, "STD", shipTo(kBob));
        // Asked before any window is scripted, so it has to answer without opening the dialog.
        EXPECT_TRUE(need_select_shipto_cust(r));
        // Scripted ahead of prepareShipTo and write(), because the dialog opens during those
        // calls.
        screens().expectForm<CustDups>([&](CustDups& dialog) {
            ASSERT_EQ(dialog.lines().size(), 2U);
            const DupComparison panel = dialog.comparison();
            // The imported side already shows the cased values: "troy" becomes "Troy" and "ny"
            // becomes "NY". The card is empty because the row stages none.
            EXPECT_EQ(panel.city.imported, "Troy");
            EXPECT_EQ(panel.state.imported, "NY");
            EXPECT_EQ(panel.cardnum.imported, "");
            // Counts from zero, so this is the second line, customer 51.
            dialog.highlight(1);
            if (choose) {
                dialog.appendOrders();
            } else {
                dialog.addAsNew();
            }
        });
        prepareShipTo(r);
        ASSERT_EQ(write(r, addshiptocust), 0);
        if (choose) {
            EXPECT_EQ(r.shipToCustomer, 51);
            // Barb becomes Bob and the zip 12180-1 becomes 12180. The sales id is the row's
            // oper_id "kb", not the process's "IMP".
            EXPECT_EQ(custField(51, "firstname").text(), "Bob");
            EXPECT_EQ(custField(51, "city").text(), "Troy");
            EXPECT_EQ(custField(51, "zipcode").text(), "12180");
            EXPECT_EQ(custField(51, "sales_id").text(), "kb");
            EXPECT_EQ(logText(), "\tOrder being shipped to customer# 51\r\n");
        } else {
            // The highlighted line has no effect here: a number above 51 is drawn, and customer 51
            // keeps its first name.
            EXPECT_GT(r.shipToCustomer, 51);
            EXPECT_EQ(r.counts.newShipToCustomers, 1);
            EXPECT_EQ(custField(51, "firstname").text(), "Barb");
        }
        finish();
    }
}

// The caller tells the three answers apart by two flags: switchcust for a selected customer,
// cancelentry for a cancelled entry, and neither for going on with a new customer.
TEST_P(ShipToCustomersTest, ShipDupsAnswersSelectContinueOrCancel) {
    useProcess({});
    addCust(50, {{"lastname", Value("Baker")}, {"firstname", Value("Bob")}});
    addCust(51, {{"lastname", Value("Baker")}, {"firstname", Value("Barb")}});
    core::Session& s = start();
    // Fills the table of candidates that the dialog lists, so it has to run before shipdups(). The
    // rule is written in upper case, yet it must find the customers stored as "Baker".
    MatchRule bakers(s.store().connection().dialect());
    bakers.text("c.lastname", "BAKER", TextMatch::Same);
    (void)buildTmpdups(s, bakers);
    const std::string line = tshipcustLine("Baker", "Bob", "", "", "", "");
    screens().expectForm<ShipDups>([&](ShipDups& dialog) {
        EXPECT_EQ(dialog.tshipcust(), line);
        dialog.highlight(1);
        dialog.selectCustomer();
    });
    ShipDupsResult chosen = shipdups(s, line);
    EXPECT_TRUE(chosen.switchcust);
    EXPECT_EQ(chosen.custnum, 51);
    // Besides returning the number, the dialog leaves the candidate table standing on the chosen
    // row.
    EXPECT_EQ(s.area(kTmpdups)->get("custnum").integer(), 51);
    // The candidates are not rebuilt between calls: each further dialog works on the same table.
    screens().expectForm<ShipDups>([](ShipDups& dialog) { dialog.cancelEntry(); });
    chosen = shipdups(s, line);
    EXPECT_FALSE(chosen.switchcust);
    EXPECT_TRUE(chosen.cancelentry);
    screens().expectForm<ShipDups>([](ShipDups& dialog) { dialog.continueAdding(); });
    chosen = shipdups(s, line);
    EXPECT_FALSE(chosen.switchcust);
    EXPECT_FALSE(chosen.cancelentry);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ShipToCustomersTest);

}  // namespace
}  // namespace quorvane::import

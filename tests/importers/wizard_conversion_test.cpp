// The Wizard conversion end to end from its export files and both customer-table layouts:
// the customers as written, the present test, the invoice and address matching, the orders
// and lines written, the balancing orders and the refusals of bad input.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "importers/import_wizard_run.h"
#include "importers/wizard_fixture.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "core/work_selections.h"
#include "core/next_numbers.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "support/write_hook.h"

namespace quorvane::importers::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

// --- the phone text: pure --------------------------------------------------------------------

struct PhoneCase {
    const char* name;
    const char* phone;
    const char* masked;
};

// Value-parameterized, so a new phone shape is one more PhoneCase row and a failure is reported
// under that row's name.
class MaskPhoneTest : public ::testing::TestWithParam<PhoneCase> {};

// Nothing in the text but its digits decides the result: the first three go in the brackets, the
// next three before the dash, the next four after it, and the remainder after an x. Seven digits
// are not taken as a local number, so 555-1212 gives 5551212 and then "(555) 121-2". Four digits
// still get their dash, as "(123) 4-".
TEST_P(MaskPhoneTest, TheDigitsArePlacedByPosition) {
    EXPECT_EQ(MaskPhoneNumber(GetParam().phone), GetParam().masked);
}

// The lambda turns the case's name into the test name. GoogleTest accepts letters, digits and
// underscores there and needs each name to be unique, which is why the names are single words.
INSTANTIATE_TEST_SUITE_P(
    Phones, MaskPhoneTest,
    ::testing::Values(PhoneCase{"Empty", "", ""}, PhoneCase{"NoDigits", "n/a", ""},
                      PhoneCase{"Ten", "805-555-1212", "(805) 555-1212"},
                      PhoneCase{"Extension", "805-555-1212 ext 44", "(805) 555-1212 x44"},
                      PhoneCase{"Seven", "555-1212", "(555) 121-2"},
                      PhoneCase{"Four", "1234", "(123) 4-"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the first order date: pure --------------------------------------------------------------

TEST(WizardFirstDateTest, DayZeroIsTheFirstAndTwoDigitYearsTakeTheirCentury) {
    // Day 00 stands for a date known to the month and becomes the first of it. The year 97 falls
    // in the 1900s here, while 04 in the next line falls in the 2000s.
    EXPECT_EQ(wizard::wizardFirstDate("03/00/97"), Date(1997, 3, 1));
    EXPECT_EQ(wizard::wizardFirstDate("12/31/04"), Date(2004, 12, 31));
    // A month of 13 with a day of 45 gives no value rather than a date rolled over into the
    // following year, so a caller has to handle nullopt.
    EXPECT_EQ(wizard::wizardFirstDate("13/45/97"), std::nullopt);
}

// --- runs on both engines ---------------------------------------------------------------------

class WizardConversionTest : public WizardTest {};

/// The present test on a stored customer, case by case.
struct PresentCase {
    const char* name;
    const char* zip;
    const char* last;
    const char* addr;
    const char* addr2;
    bool present;
};

// Seeds three stored customers, then asks customerPresent about one incoming record at a time. A
// match needs zip code, last name and both address lines to agree, each compared without regard to
// case and just as far as the shorter of the two values reaches.
TEST_P(WizardConversionTest, ThePresentTestComparesAsFarAsTheShorterValue) {
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{7})},
               {"lastname", Value(std::string("Jones"))},
               {"addr", Value(std::string("12 Oak Street Apt 1"))},
               {"addr2", Value(std::string("Rear"))},
               {"zipcode", Value(std::string("62701-4411"))}});
    // This zip code has letters and a space, and the customer has no second address line, so the
    // LettersInZip case covers both text comparison of zip codes and an unset addr2.
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{8})},
               {"lastname", Value(std::string("Lee"))},
               {"addr", Value(std::string("1 Bay St"))},
               {"zipcode", Value(std::string("k1a 0b1"))}});
    // The stored zip code is shorter than a full one, so here the stored side sets the length
    // compared: 33101 agrees with 331 over three characters, while 34101 differs at the second.
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{9})},
               {"lastname", Value(std::string("Short"))},
               {"addr", Value(std::string("5 Main"))},
               {"zipcode", Value(std::string("331"))}});
    // The false cases each change one field of the Jones customer or the zip of the Short one, so
    // a failure points at a single comparison. FirstTenOnly agrees in "12 Oak Str", ten
    // characters, and differs after that, which must still match. An empty value compares over no
    // characters and so agrees with anything, as the last name does in CompanyOnly.
    const std::vector<PresentCase> cases = {
        {"Same", "62701", "Jones", "12 Oak Street Apt 1", "Rear", true},
        {"CaseBlind", "62701", "JONES", "12 OAK STREET", "REAR", true},
        {"FirstTenOnly", "62701", "Jones", "12 Oak StrXXXX", "Rear", true},
        {"ShorterNewZip", "627", "Jones", "12 Oak", "", true},
        {"CompanyOnly", "62701", "", "12 Oak Street", "Rear", true},
        {"OtherAddress", "62701", "Jones", "14 Oak Street", "Rear", false},
        {"OtherZip", "62702", "Jones", "12 Oak Street", "Rear", false},
        {"OtherName", "62701", "Jonas", "12 Oak Street", "Rear", false},
        {"LettersInZip", "K1A 0", "lee", "1 bay st", "", true},
        {"StoredZipShorter", "33101", "Short", "5 Main St", "", true},
        {"StoredZipShorterOther", "34101", "Short", "5 Main St", "", false},
    };
    core::Session& s = begin();
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record takes its schema from the stored cust table, so the incoming customer has the
        // same fields as the rows it is compared with.
        platform::Record customer(core::storedTable(s, "cust").schema());
        customer.set("zipcode", Value(std::string(c.zip)));
        customer.set("lastname", Value(std::string(c.last)));
        customer.set("addr", Value(std::string(c.addr)));
        customer.set("addr2", Value(std::string(c.addr2)));
        // No customer is added in this loop, so each case meets the same three stored rows and the
        // order of the cases does not matter.
        EXPECT_EQ(wizard::customerPresent(s, customer), c.present);
    }
}

// The broad run of the conversion. The expected values depend on each other: order totals feed the
// balancing orders, those feed the counts in the summary, and the second run at the end relies on
// the rows left by the first. A change to the shared mailing list or order files moves many of
// them at once.
TEST_P(WizardConversionTest, ALongLayoutRunWritesCustomersOrdersAndBalancingOrders) {
    // Gives the order with the code CAT04 a catalog to find. Order 1001 then carries catnum 7,
    // while the orders with N/A carry 0.
    appendRow(data(), "catalogs",
              {{"catnum", Value(int64_t{7})},
               {"cattitle", Value(std::string("Spring"))},
               {"catcode", Value(std::string("CAT04"))}});
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    expectNewRun(false);
    expectItemsAndEnd(true, true);
    import_wizard_data(s, false, false, false, false);
    finish();

    // Customers: the one present and the one without last name or company are not added.
    const auto customers =
        boxRows("cust", {"lastname", "firstname", "company", "addr", "addr2", "state", "zipcode",
                         "country", "custadvert", "phone", "phone2", "ord_freq", "entdate",
                         "lastodate", "altcustnum", "lst_wizinv", "custtype", "active"});
    // No customer is seeded, so the one passed over as present was matched to a customer written
    // earlier in this same run. Type O goes to the customers who received an order and P to the
    // others, here Doe and Empty.
    EXPECT_EQ(customers,
              (std::vector<std::string>{
                  "Smith|Mary||12 Oak St||IL|62701|USA|WEB|(805) 555-1212 x44|(805) 555-3434 x9|"
                  "911|03/01/1997|02/01/2004|501|1002|O|T",
                  "Doe|John||Suite 4|PO Box 9|OH|45402|||||0|02/02/2004||502||P|T",
                  "||Acme Supply|1 Elm Rd|||73301|||||2|02/03/2004|02/03/2004|503||O|T",
                  "Person|Rich||9 Pine Ln|||89501|||||3|02/04/2004|02/04/2004|505||O|T",
                  "Empty|Dora|||Attn Dock||10001|||||0|||506||P|T"}))
        << ::testing::PrintToString(customers);
    const auto comments = boxRows("cust", {"custnum", "gross", "comments"});
    // A count too large for its column is stored cut down, 1500 as 911, and the real figure is
    // kept as a note in the comments ahead of the customer's own text.
    EXPECT_NE(comments[0].find("order frequency was truncated at 911.  actual frequency is 1500\r"
                               "Likes mugs\r"),
              std::string::npos);
    // Checks that the note opens the comments. The search for the bar starts at 2 to step over the
    // one behind a one-digit customer number, so it finds the second bar, and the comments begin
    // one character later.
    EXPECT_EQ(comments[0].find("order frequency"), comments[0].find('|', 2) + 1);
    // The same rule for money: 1500000000 is stored as 999000000.00 and the true figure goes into
    // the comments. The stored amount is also what the balancing step works from further down.
    EXPECT_NE(comments[3].find("|999000000.00|spending was truncated at 999,000,000.00.  actual "
                               "spending is 1500000000\r"),
              std::string::npos)
        << comments[3];

    // Orders: 1002 by the invoice test, 1001 and 1004 and 1000200 by the address test; 1003
    // (total 0) is reached but not written.
    const auto orders = boxRows(
        "orders", {"oth_odrnum", "custnum", "odr_date", "subtotal", "odr_disc", "tax", "taxrate",
                   "shipping", "odr_total", "advert", "catnum", "sales_id", "pending", "holdcode",
                   "holdreason", "historical", "completed", "shiptrack", "taxstate"});
    // Four imported orders and two balancing ones. ASSERT stops the test here on a wrong count,
    // because the lines below index into the vector.
    ASSERT_EQ(orders.size(), 6U) << ::testing::PrintToString(orders);
    // Looks up the customer number by position in the cust rows, so the expectations don't depend
    // on which numbers the run hands out. 0 is Smith, 2 is Acme and 3 is Person.
    const auto custOf = [&](size_t row) { return boxRows("cust", {"custnum"})[row]; };
    // Written first because the invoice test runs before the address test. Order 1002 goes to Mary
    // through her last invoice number, 1002, and not to Doe, whose address it carries.
    EXPECT_EQ(orders[0],
              "1002|" + custOf(0) +
                  "|03/02/2004|20.00|0.00|0.00|0.000|0.00|20.00|N/A|0|XY|F|||T|T|SHIPPED|IL");
    // The figures add up as 90.00 + 4.50 tax + 5.00 shipping = 99.50. The subtotal is the sum of
    // the lines, 50.00 and 40.00, and the discount of 10.00 is recorded without being taken off
    // again.
    EXPECT_EQ(orders[1], "1001|" + custOf(0) +
                             "|03/01/2004|90.00|10.00|4.50|5.000|5.00|99.50|CAT04|7|AB|F|||T|T|"
                             "SHIPPED|IL");
    // An order without lines is still written, but as pending with a hold code and the reason. It
    // keeps the historical, completed and shipped marks and counts toward Acme's total.
    EXPECT_EQ(orders[2], "1004|" + custOf(2) +
                             "|03/04/2004|10.00|0.00|0.00|0.000|0.00|10.00|N/A|0|XY|T|PENDING|No "
                             "items found in import file for this order|T|T|SHIPPED|");
    EXPECT_EQ(orders[3].substr(0, 8), "1000200|");
    // The balancing orders: Mary 250.00 - 119.50, Acme 75.00 - 10.00; Rich's difference is
    // wider than a line holds, and the log says so.
    const auto balancing = boxRows(
        "orders", {"custnum", "odr_date", "odr_total", "advert", "historical", "shiptrack"});
    // The amount is the gross less both of Mary's orders: 250.00 - 20.00 - 99.50 = 130.50. The
    // order is dated with the customer's last order date, not with the day of the run.
    EXPECT_EQ(balancing[4], custOf(0) + "|02/01/2004|130.50|AUTO_WIZ|T|SHIPPED");
    EXPECT_EQ(balancing[5], custOf(2) + "|02/03/2004|65.00|AUTO_WIZ|T|SHIPPED");
    // Person's difference is the cut-down gross of 999000000.00 less the 30.00 of order 1000200.
    // The refusal is logged and the run goes on, so the customer simply has no balancing order.
    EXPECT_NE(fileText(std::filesystem::path(s.dataSet.tempdir) / "Wizard_Historical_Orders.log")
                  .find("\tNo order for customer " + custOf(3) +
                        ": the difference 998999970.00 is wider than an order line holds\r\n"),
              std::string::npos);

    const auto lines =
        boxRows("items", {"item", "quanto", "quants", "it_unlist", "it_total", "it_salesid"});
    // The lines follow the order in which their orders were written, 1002 before 1001, with the
    // balancing lines last. Those have 1 ordered and 0 shipped, and their price is the whole
    // difference.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"MUG|1|1|20.00|20.00|XY", "CAP|1|1|0.00|0.00|XY",
                                        "MUG|2|2|25.00|50.00|ABC", "CAP|1|1|40.00|40.00|ABC",
                                        "MUG|1|1|30.00|30.00|XY", "WIZ_ITEM|1|0|130.50|130.50|ABC",
                                        "WIZ_ITEM|1|0|65.00|65.00|ABC"}))
        << ::testing::PrintToString(lines);

    // The card number reaches the staging tables and the order only through the vault.
    for (const auto& [table, field] : std::vector<std::pair<std::string, std::string>>{
             {"import_custs", "cc_num"}, {"import_orders", "card_num"}, {"orders", "cardnum"}}) {
        // Looks for the number both as plain digits and with its dashes, since either form in a
        // stored column would show that it bypassed the vault.
        for (const std::string& value : rows(table, {field})) {
            EXPECT_EQ(value.find("4111111111111111"), std::string::npos) << table;
            EXPECT_EQ(value.find("4111-1111"), std::string::npos) << table;
        }
    }
    // What stays readable beside the vaulted number is its last four digits and the expiry date.
    // Index 1 is order 1001, the second one written.
    EXPECT_EQ(rows("orders", {"cardnum_last4", "exp"})[1], "1111|12/27");
    // Staging holds the phone as bare digits, with the mask applied later on the customer, and
    // takes the first word of the name as the first name: "MARY" and "ANN SMITH".
    EXPECT_EQ(rows("import_orders", {"card_num_last4", "phone", "phone2", "firstname", "lastname",
                                     "addr", "addr2", "zipcode"})[0],
              "1111|8055551212||MARY|ANN SMITH|12 Oak St||62701-1234");

    // The staged row of 1003 was reached; the batch row and the summary.
    const auto staged = rows("import_orders", {"ordernum", "impdate"});
    // Order 1003 has a total of zero and is not written, yet its staged row carries the import
    // date, which marks it as dealt with.
    EXPECT_EQ(staged[2], "1003|03/05/2024");
    const auto batches =
        rows("import_orders_batches", {"source", "imported", "pending", "notimport", "comments"});
    ASSERT_EQ(batches.size(), 1U);
    // Four orders imported, one of them pending and none refused. The pending order 1004 is
    // included in the four, and the two balancing orders are not counted here.
    EXPECT_EQ(batches[0], "WIZARD|4|1|0| Imported from the Wizard data import section");
    const auto big = ui().messages(platform::MessageKind::MessBig);
    ASSERT_EQ(big.size(), 1U);
    // Pins the summary text to the character. The five items are the imported lines; the two
    // WIZ_ITEM lines are left out and appear through the historical count at the end.
    EXPECT_EQ(big[0],
              "Order import completed.\r \rcustomers added:     5\rship-to custs added: 0\r "
              "\rorders added:        4\ritems added:         5\r \rpending orders:      1\r"
              "exception orders:    0\rhistorical wizard orders created in DVP:  2");
    const auto blue = ui().messages(platform::MessageKind::MessBlue);
    ASSERT_EQ(blue.size(), 1U);
    EXPECT_EQ(blue[0].substr(0, 37), " The batch number for this batch is: ");
    // The fixed text is 37 characters long, so a total of 47 means the batch number takes ten. The
    // number itself differs between runs and is not compared.
    EXPECT_EQ(blue[0].size(), 47U);

    // The run log: the invoice found, the duplicate of the address test.
    const std::string log =
        fileText(std::filesystem::path(s.dataSet.tempdir) / "Wizard_import.log");
    EXPECT_EQ(log.substr(0, 22), " Wiz import batch #:  ");
    EXPECT_NE(log.find("\tAdding Order# 1002\r\n\tCreated Order# "), std::string::npos);
    EXPECT_NE(log.find("Processing order 1002 for customer 502\r\n"), std::string::npos);
    EXPECT_NE(log.find("Atempted to import duplicate order: 1 for customer 502\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("Processing order 1 for customer 503\r\n"), std::string::npos);

    // A second run writes no customer and no order again, and no further balancing order.
    core::Session& again = begin();
    expectNewRun(false);
    expectItemsAndEnd(true, false);
    // The third flag widens the order matching from the customers this run added to those already
    // on file. This run adds none, so the flag is what brings the earlier customers and their
    // orders into play, and the duplicate checks must hold.
    import_wizard_data(again, false, false, true, false);
    finish();
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 5U);
    // Still the four imported and two balancing orders. The balancing orders count toward the
    // customer's total, so the difference they covered is now zero.
    EXPECT_EQ(rows("orders", {"ordernum"}).size(), 6U);
}

// Runs the short customer layout with one customer that fills its particular fields and one with
// hardly any, so both the mapping and the values for absent input are covered.
TEST_P(WizardConversionTest, AShortLayoutRunTakesItsOwnFields) {
    WizardCustomer ann;
    ann.first = "Ann";
    ann.last = "Lane";
    // Three address lines have to fit two columns. The third goes to addr and the second to addr2,
    // while this first one appears in neither.
    ann.address1 = "Bldg 2";
    ann.address2 = "PO Box 9";
    ann.address3 = "Suite 4";
    ann.zip = "45402";
    ann.source = "web";
    ann.frequency = 4;
    ann.spending = "20.00";
    ann.firstDate = "05/06/99";
    ann.lastUpdate = Date(2004, 1, 9);
    // The leading zeros are there to show that the id is stored as a number: 00123 comes out as
    // 123 in altcustnum.
    ann.id = "00123";
    // The opt-outs map in opposite directions: noEmail turns ok2email to F, while noSell turns
    // donotrent to T. Bell, who sets neither, shows T and F.
    ann.noEmail = true;
    ann.noSell = true;
    ann.salutation = "Dear Ms. Lane";
    ann.email = "ann@example.com";
    ann.salesId = "XYZ";
    WizardCustomer bob;
    bob.last = "Bell";
    bob.address1 = "1 Elm Rd";
    bob.zip = "73301";
    bob.id = "77";
    writeInputs(true, {ann, bob});
    core::Session& s = begin();
    expectNewRun(false);
    expectItemsAndEnd(false, true);
    import_wizard_data(s, false, false, false, false);
    finish();
    // Customers from this layout are written inactive, unlike those of the long one. The last
    // update lands in revdate, and just "Dear Ms." of the salutation is kept.
    EXPECT_EQ(boxRows("cust", {"lastname", "addr", "addr2", "custadvert", "ord_freq", "entdate",
                               "revdate", "altcustnum", "donotmail", "donotrent", "ok2email",
                               "salutation", "email", "saleid_alt", "active"}),
              (std::vector<std::string>{
                  "Lane|Suite 4|PO Box 9|web|4|05/06/1999|01/09/2004|123|F|T|F|Dear Ms.|"
                  "ann@example.com|XYZ|F",
                  "Bell|1 Elm Rd|||1|||77|F|F|T||||F"}));
    // Matched by address within the batch: Ann gets 1002, Bell 1004 (1003 is zero).
    EXPECT_EQ(rows("orders", {"oth_odrnum"}), (std::vector<std::string>{"1002", "1004"}));
}

// Covers the product import, switched on by the first flag. An item already on file makes the run
// pass over the file's matching product, leaving the stored item as it was.
TEST_P(WizardConversionTest, ProductsAreSkippedByTheItemPrefix) {
    appendRow(data(), "skus",
              {{"item", Value(std::string("A1001"))},
               {"sku", Value(std::string("A1001"))},
               {"desc", Value(std::string("Kept"))}});
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    expectNewRun(true);
    expectItemsAndEnd(false, true);
    import_wizard_data(s, true, false, false, false);
    finish();
    // A1001 keeps its description and its unset active flag, which shows the row was not
    // rewritten. WIZ_ITEM is added besides the file's products, as the item the balancing lines
    // refer to.
    EXPECT_EQ(boxRows("skus", {"item", "desc", "active"}),
              (std::vector<std::string>{"A1001|Kept|F", "B200|Big hat|T",
                                        "WIZ_ITEM|Wizard "
                                        "Historical Order SKU|T"}));
    // A1001 was seeded among the items alone, so its absence here shows that a skipped product
    // gets no master row either. The imported B200 starts with 10000 on hand, the balancing item
    // with 0.
    EXPECT_EQ(boxRows("skumast", {"sku", "defaultdsc", "unlist", "onhand"}),
              (std::vector<std::string>{"B200|Big hat|12.50|10000",
                                        "WIZ_ITEM|Wizard Historical Order SKU|0.00|0"}));
}

/// Who answers the sample question Yes, and what is staged.
struct SampleCase {
    const char* login;
    std::vector<std::string> staged;
};

// Both logins answer Yes to the sample question, but the answer takes effect for QX alone: its run
// leaves out order 1000200, while ABC's stages the full files.
TEST_P(WizardConversionTest, OnlyTheSupportLoginsSampleReadsTheLowOrderNumbersOnly) {
    const std::vector<SampleCase> cases = {
        {"QX", {"1001", "1002", "1003", "1004"}},
        {"ABC", {"1001", "1002", "1003", "1004", "1000200"}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.login);
        // Clears what the previous login's run wrote, so its customers and orders can't be taken
        // as already present. The staging tables are not emptied here; a new run has to replace
        // their rows itself for the exact lists below to hold.
        emptyTables(data(), {"cust", "orders", "items"});
        m_login = c.login;
        writeInputs(false, wizardMailingList());
        core::Session& s = begin();
        expectNewRun(false, true);
        expectItemsAndEnd(false, true);
        import_wizard_data(s, false, false, false, false);
        finish();
        EXPECT_EQ(rows("import_orders", {"ordernum"}), c.staged);
        EXPECT_EQ(rows("import_custs", {"ordernum"}), c.staged);
        // The counts agree without there being one line per order: 1001 and 1002 have two each and
        // 1003 and 1004 none, which makes 4 for the sample, and 1000200 adds the fifth.
        EXPECT_EQ(rows("import_items", {"ordernum"}).size(), c.staged.size());
    }
}

// Compares the staging tables with a stored golden text, so a change in how any of the listed
// fields is read shows up as a difference there. Products are switched on so that import_skus has
// rows to compare.
TEST_P(WizardConversionTest, TheStagedRowsAreTheFilesAsRead) {
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    expectNewRun(true);
    expectItemsAndEnd(true, true);
    import_wizard_data(s, true, false, false, false);
    finish();
    expectGolden(
        "wizard_staged",
        stagedFields(
            "import_orders",
            {"ordernum",   "import",     "pending",  "holdreason", "custnum",   "altcustnum",
             "oth_odrnum", "firstname",  "lastname", "flags_cust", "addr",      "addr2",
             "city",       "state",      "zipcode",  "phone",      "phone2",    "exp_date",
             "odr_date",   "fxshipdate", "entdate",  "revdate",    "oper_id",   "sales_id",
             "advert",     "subtotal",   "odr_disc", "taxtotal",   "shiptotal", "total",
             "mop"}) +
            stagedFields("import_items", {"ordernum", "item", "quanto", "quants", "ext_cost",
                                          "list_cost", "oper_id"}) +
            stagedFields("import_custs", {"ordernum", "custnum", "name", "addr1", "addr2",
                                          "zipcode", "phone1", "exp_date"}) +
            stagedFields("import_skus", {"item", "descrip", "unlist", "uncost", "itemnotes"}));
}

TEST_P(WizardConversionTest, ATableOfNeitherLayoutAsksAndNoStopsTheRun) {
    writeInputs(false, {});
    // Replaces the customer table just written by one whose columns fit neither layout; the other
    // input files stay valid, so the question can come from this table alone.
    writeWizardCustomers(importFolder() / "CUST_ALL.DBF", false, wizardMailingList(), true);
    core::Session& s = begin();
    expectNewRun(false);
    // The question is matched by its opening words. Answering No ends the run before any customer
    // or batch row is written.
    ui().expectYesNo("The customer table does not have a recognizable format.", false);
    import_wizard_data(s, false, false, false, false);
    finish();
    EXPECT_EQ(messages().back(), "Import aborted.");
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 0U);
    EXPECT_EQ(rows("import_orders_batches", {"batchnum"}).size(), 0U);
}

TEST_P(WizardConversionTest, AnEmptyDialogAbortsBeforeAnythingIsWritten) {
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    ui().expectYesNo("Use small sample set for this import?", false);
    ui().expectOpenFile(input("CUST_ALL.DBF"), "Wizard Customer (All) table");
    // The second file dialog is closed without a choice. By then one file has been picked, but
    // reading starts later, so the staging table is still empty.
    ui().expectOpenFile(std::nullopt, "Wizard Customer (Bill-To) file");
    import_wizard_data(s, false, false, false, false);
    finish();
    EXPECT_EQ(messages().back(), "Import aborted.");
    EXPECT_EQ(rows("import_orders", {"ordernum"}).size(), 0U);
}

// With the fourth flag set, the run first offers the balancing step on its own. No does not end it
// but leads into a normal conversion, which the sample question and the customer dialog show. The
// closed dialog then ends the test early.
TEST_P(WizardConversionTest, NoToTheHistoricalQuestionStartsAConversion) {
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    ui().expectYesNo(
        "Check for discrepancies between customer gross and total of all orders "
        "(This will automatically create orders if differences are found)?",
        false);
    ui().expectYesNo("Use small sample set for this import?", false);
    ui().expectOpenFile(std::nullopt, "Wizard Customer (All) table");
    import_wizard_data(s, false, false, false, true);
    finish();
}

/// A customer of the balancing step and what it leaves.
struct BalanceCase {
    const char* name;
    const char* gross;
    Date lastodate;
    std::vector<std::pair<const char*, const char*>> orders;  // total, status
    const char* made;  // the balancing order's total, "" for none
};

// Calls the balancing step by itself on customers seeded with a known gross and known orders, then
// a second time to show that it repeats nothing.
TEST_P(WizardConversionTest, TheBalancingStepCoversTheGrossOnce) {
    // The order with status D does not count toward the total and the ones with A and S do.
    // Difference is therefore 500.00 - 200.00 = 300.00, and Reached is 300.00 - 200.00 - 100.00 =
    // 0, which needs no order. Above would come out negative and gets none either.
    const std::vector<BalanceCase> cases = {
        {"Difference", "500.00", Date(2004, 1, 15), {{"200.00", "A"}, {"100.00", "D"}}, "300.00"},
        {"Reached", "300.00", Date(2004, 1, 15), {{"200.00", "A"}, {"100.00", "S"}}, ""},
        {"NoOrders", "40.00", Date(), {}, "40.00"},
        {"Above", "10.00", Date(), {{"20.00", "A"}}, ""},
    };
    // Both counters are raised before use, so the customers are numbered 101 to 104 in the order
    // of the cases, and the expectations below name them by those numbers.
    int64_t custnum = 100;
    int64_t ordernum = 9000;
    for (const BalanceCase& c : cases) {
        appendRow(data(), "cust",
                  {{"custnum", Value(++custnum)},
                   {"lastname", Value(std::string(c.name))},
                   {"custtype", Value(std::string("P"))},
                   {"gross", Value(Decimal::parseOrThrow(c.gross))},
                   {"lastodate", Value(c.lastodate)}});
        for (const auto& [total, status] : c.orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(++ordernum)},
                       {"custnum", Value(custnum)},
                       {"odr_status", Value(std::string(status))},
                       {"odr_total", Value(Decimal::parseOrThrow(total))}});
        }
    }
    // A master SKU without its item: nothing is made, and the lines still carry the item.
    appendRow(data(), "skumast",
              {{"sku", Value(std::string("WIZ_ITEM"))}, {"active", Value(false)}});
    core::Session& s = begin();
    ui().expectYesNo("Check for discrepancies", true);
    import_wizard_data(s, false, false, false, true);
    EXPECT_EQ(messages().back(), "2 orders were created.");
    const auto made = boxRows("orders", {"custnum", "odr_date", "subtotal", "odr_total", "advert",
                                         "odr_status", "odr_type", "completed"});
    // Five orders are seeded, 2 + 2 + 0 + 1, so the two that were made are found at indexes 5 and
    // 6.
    ASSERT_EQ(made.size(), 7U);
    EXPECT_EQ(made[5], "101|01/15/2004|300.00|300.00|AUTO_WIZ|A|S|T");
    // This customer has no last order date, so the order takes the day of the run, 03/05/2024,
    // instead.
    EXPECT_EQ(made[6], "103|03/05/2024|40.00|40.00|AUTO_WIZ|A|S|T");
    EXPECT_EQ(boxRows("items", {"item", "it_total"}),
              (std::vector<std::string>{"WIZ_ITEM|300.00", "WIZ_ITEM|40.00"}));
    // The existing master row is left as it is, still inactive, and no item is added to skus to go
    // with it.
    EXPECT_EQ(boxRows("skumast", {"sku", "active"}), (std::vector<std::string>{"WIZ_ITEM|F"}));
    EXPECT_EQ(rows("skus", {"item"}).size(), 0U);
    // A customer for whom an order was made changes from P to O. The other two keep P, although
    // they have orders on file, because the step changed nothing for them.
    EXPECT_EQ(rows("cust", {"custtype"}), (std::vector<std::string>{"O", "P", "O", "P"}));
    const std::string log =
        fileText(std::filesystem::path(s.dataSet.tempdir) / "Wizard_Historical_Orders.log");
    EXPECT_EQ(log.substr(0, 16), "\tCreated Order# ");

    // A second run makes none.
    ui().expectYesNo("Check for discrepancies", true);
    import_wizard_data(s, false, false, false, true);
    // The first run's orders count now: 200.00 + 300.00 reaches 500.00, and 40.00 reaches 40.00.
    EXPECT_EQ(messages().back(), "0 orders were created.");
    EXPECT_EQ(rows("orders", {"ordernum"}).size(), 7U);
    finish();
}

// One missing staging table is enough to stop the run. No question is scripted and the message
// list is compared whole, so the check has to come before the first dialog.
TEST_P(WizardConversionTest, MissingStagingTablesStopWithTheMessage) {
    platform::Database& db = data();
    // The view goes first, since a database that tracks dependencies refuses to drop a table that
    // a view still reads.
    db.connection().exec("DROP VIEW " + db.qualified("import_skus"));
    db.connection().exec("DROP TABLE " + db.qualified("import_skus__all"));
    core::Session& s = begin();
    import_wizard_data(s, false, false, false, false);
    finish();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Files required for this procedure are not available.\r\rcontact "
                              "system administrator."}));
}

/// A damaged input file and what its refusal names.
struct BadFileCase {
    const char* name;
    const char* file;
    const char* line;  // replaces line 3 of the file
    const char* message;
};

// Damages one line in an otherwise good set of files. The refusal must name the file and the line,
// and the column too where a value can't be stored, and must leave staging, customers and batches
// as they were.
TEST_P(WizardConversionTest, ABadLineRefusesTheRunWithNothingWritten) {
    // ShortOrder and LongBillTo have the wrong number of fields, so no column can be named and the
    // message is checked up to the colon. BadDate and WideNumber have all their fields, with one
    // value that does not fit its column.
    const std::vector<BadFileCase> cases = {
        {"ShortOrder", "wizard_orders.asc", "1002,\"\",03/02/2004",
         "Line 3 of wizard_orders.asc: "},
        {"BadDate", "wizard_orders.asc",
         "1002,\"\",13/45/"
         "2004,,\"\",\"XY\",\"XY\",\"\",20.00,0,0,0,0,0,0,\"\",20.00,20.00,0,\"C\",0",
         "Line 3 of wizard_orders.asc: odr_date"},
        {"WideNumber", "wizard_items.asc",
         "\"MUG\",\"\",1002,\"\",03/02/2004,,1,1,1234567890123.00,20.00,502,0,\"\",\"\",\"XY\","
         "\"XY\",\"\",\"\",\"\"",
         "Line 3 of wizard_items.asc: ext_cost"},
        {"LongBillTo", "wizard_billto.asc",
         "1002,502,\"JOHN DOE\",\"\",\"PO Box 9\",\"Suite "
         "4\",\"Dayton\",\"OH\",\"45402\",\"\",\"\","
         "\"\",\"\",\"extra\"",
         "Line 3 of wizard_billto.asc: "},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeInputs(false, wizardMailingList());
        std::string text = fileText(importFolder() / c.file);
        size_t start = 0;
        for (int i = 0; i < 2; ++i) {
            start = text.find("\r\n", start) + 2;
        }
        const size_t end = text.find("\r\n", start);
        // Replaces the text up to the line ending but not the ending itself, so the lines after it
        // keep their numbers.
        text.replace(start, end - start, c.line);
        writeFile(importFolder() / c.file, text);
        const std::string before = stagingSnapshot();
        core::Session& s = begin();
        expectNewRun(false);
        // The orders file is read after the question about a second items file. A fault in the
        // items or bill-to file ends the run before that question, so it is scripted for the
        // orders cases alone.
        if (std::string(c.file) == "wizard_orders.asc") {
            ui().expectYesNo("Append from another items file?", false);
        }
        import_wizard_data(s, false, false, false, false);
        finish();
        ASSERT_FALSE(messages().empty());
        // rfind with position 0 can match at the start alone, so this tests that the message
        // begins with the expected text and leaves its remaining wording open.
        EXPECT_EQ(messages().back().rfind(c.message, 0), 0U) << messages().back();
        EXPECT_EQ(stagingSnapshot(), before);
        EXPECT_EQ(rows("cust", {"custnum"}).size(), 0U);
        EXPECT_EQ(rows("import_orders_batches", {"batchnum"}).size(), 0U);
    }
}

// Has the run fail in the middle of the order step, then resumes it. The failed order must leave
// no trace that would keep the resumed run from writing it, and it must be written once.
TEST_P(WizardConversionTest, AMissingOrderNumberStopsTheRunAndAResumedRunWritesTheOrder) {
    WizardCustomer acme = wizardMailingList()[2];
    writeInputs(false, {acme});
    {
        core::Session& seed = begin();
        // Makes sure the counter row for order numbers exists before the run. The other connection
        // locks that row with an UPDATE, and an UPDATE that finds no row would lock nothing.
        ASSERT_TRUE(core::SeedRecNo(seed, "orders", "ordernum", 0));
    }
    core::Session& s = begin();
    expectNewRun(false);
    expectItemsAndEnd(true, false);
    // Once the order step writes (the stamp of the zero order 1003), another party holds the
    // order numbers, so that 1004 gets none.
    std::unique_ptr<platform::Store> other;
    // Declared outside the hook's block so that the lock lasts through the whole run, and after
    // the store, so that the transaction is destroyed before the connection it uses.
    std::optional<platform::Transaction> held;
    {
        // Runs before each write to maindata. It waits for the progress text of the order step, so
        // the customers get in undisturbed, and then acts once, as held stays set afterwards.
        const quorvane::testing::BeforeEachWrite hook(s, "maindata", [&] {
            const auto& wait = ui().currentWait();
            if (held || !wait || wait->rfind(" Finding ORDERS", 0) != 0) {
                return;
            }
            other = secondStore();
            platform::Database& theirs = other->recnos("maindata");
            held.emplace(theirs.connection());
            // Sets the number to itself: nothing changes, but the open transaction holds the row,
            // so the importer cannot take the next order number until it is released.
            theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                     " SET lastnum = lastnum WHERE lower(trim(tablename)) = "
                                     "'orders'");
        });
        import_wizard_data(s, false, false, false, false);
    }
    finish();
    // Proves that the hook reached the order step. Without this, a changed progress text would
    // leave the lock untaken and the later failures hard to explain.
    ASSERT_TRUE(held.has_value());
    // The transaction is ended before its store is closed, and both before the resumed run, which
    // needs the counter row again.
    held.reset();
    other.reset();
    EXPECT_EQ(messages().back().rfind("ERROR: Unable to get a unique ordernum for Wizard order "
                                      "1004.  The conversion stopped and this order was not "
                                      "written",
                                      0),
              0U)
        << messages().back();
    // The completion summary must not appear for a run that stopped. The customer written before
    // the stop remains, still as a prospect, because the order has not been written.
    EXPECT_TRUE(ui().messages(platform::MessageKind::MessBig).empty());
    EXPECT_EQ(rows("orders", {"ordernum"}).size(), 0U);
    EXPECT_EQ(boxRows("cust", {"company", "custtype"}),
              (std::vector<std::string>{"Acme Supply|P"}));

    // The resumed run, over the whole customer list, writes it once; a staged row made for a
    // prospect is taken out first (at Acme's address, it would be matched otherwise).
    appendRow(data(), "import_orders",
              {{"ordernum", Value(int64_t{5555})},
               {"oth_odrnum", Value(std::string("5555"))},
               {"import", Value(true)},
               {"new_cust", Value(true)},
               {"addr", Value(std::string("1 Elm Rd"))},
               {"zipcode", Value(std::string("73301"))},
               {"total", Value(Decimal(5))}});
    core::Session& resumed = begin();
    ui().expectOpenFile(input("CUST_ALL.DBF"), "Wizard Customer (All) table");
    ui().expectYesNo("Print exception / pending orders report?", false);
    // The second flag resumes: the staged rows of the stopped run are used again, so the customer
    // table is the one file asked for.
    import_wizard_data(resumed, false, true, true, false);
    finish();
    // The row without a Wizard number is the balancing order, for 75.00 - 10.00. Row 5555, at the
    // same address, would have shown up here had it not been removed from staging first.
    EXPECT_EQ(boxRows("orders", {"oth_odrnum", "pending"}),
              (std::vector<std::string>{"1004|T", "|F"}));
    EXPECT_EQ(rows("import_orders", {"ordernum"}),
              (std::vector<std::string>{"1001", "1002", "1003", "1004", "1000200"}));
    EXPECT_EQ(boxRows("cust", {"company", "custtype"}),
              (std::vector<std::string>{"Acme Supply|O"}));
}

// Drives the conversion through the form's buttons. The defaults are all off, and neither an
// aborted import nor a finished balancing step closes the form; exit does.
TEST_P(WizardConversionTest, TheScreenModelPassesItsChoicesAndStaysOpen) {
    writeInputs(false, wizardMailingList());
    core::Session& s = begin();
    ImportWizardData form(s);
    EXPECT_FALSE(form.products());
    EXPECT_FALSE(form.resume());
    EXPECT_FALSE(form.matchAll());
    EXPECT_FALSE(form.duplicates());
    EXPECT_FALSE(form.duplicatesEnabled());
    // The resume box reaches the run: only the customer table is asked for.
    form.setResume(true);
    ui().expectOpenFile(std::nullopt, "Wizard Customer (All) table");
    form.importButton();
    EXPECT_EQ(messages().back(), "Import aborted.");
    // The historical button leads to the balancing question directly. No customers are on file, so
    // the step finds nothing to cover and reports 0.
    ui().expectYesNo("Check for discrepancies", true);
    form.historicalButton();
    EXPECT_EQ(messages().back(), "0 orders were created.");
    EXPECT_FALSE(form.closed());
    form.exit();
    EXPECT_TRUE(form.closed());
    finish();
}

// The counterpart of the No case: the run goes on without importing the customer table and places
// the orders with customers already on file.
TEST_P(WizardConversionTest, YesToATableOfNeitherLayoutMatchesTheCustomersOnFile) {
    // Stored in other letter case and with a longer zip code than the order's 45402, so the match
    // depends on the comparison ignoring case and stopping at the shorter value.
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{40})},
               {"lastname", Value(std::string("Doe"))},
               {"active", Value(true)},
               {"addr", Value(std::string("SUITE 4"))},
               {"addr2", Value(std::string("po box 9"))},
               {"zipcode", Value(std::string("45402-0001"))}});
    writeInputs(false, {});
    writeWizardCustomers(importFolder() / "CUST_ALL.DBF", false, wizardMailingList(), true);
    core::Session& s = begin();
    expectNewRun(false);
    ui().expectYesNo(
        "The customer table does not have a recognizable format.  it will not be "
        "imported.  continue?",
        true);
    expectItemsAndEnd(false, false);
    // The third flag is needed here: the run adds no customers of its own, so those already on
    // file are the only ones an order can go to.
    import_wizard_data(s, false, false, true, false);
    finish();
    // The seeded row had no gross and no order count; the order for 20.00 supplies both and turns
    // the customer to type O. With gross and orders both at 20.00, no balancing order follows.
    EXPECT_EQ(boxRows("cust", {"custnum", "custtype", "gross", "ord_freq"}),
              (std::vector<std::string>{"40|O|20.00|1"}));
    EXPECT_EQ(boxRows("orders", {"custnum", "oth_odrnum", "odr_total"}),
              (std::vector<std::string>{"40|1002|20.00"}));
}

// Runs each TEST_P of this fixture on both engines. Without it those tests would be defined but
// have no parameter to run with.
QUORVANE_INSTANTIATE_ENGINES(WizardConversionTest);

}  // namespace
}  // namespace quorvane::importers::testing

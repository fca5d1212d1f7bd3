// The ALERT call-centre importer: the file read whole into its work table, the bill-to and
// ship-to customers, the orders with their lines, stock, catalog demand and check rows, the
// after-order steps (foreign hold, back-order split, tax share, totals, payments), the end of
// the run (spreadsheet copy, backup, summary), each row written whole or not at all and a
// rerun of a file cut short adding only the rest.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "import/customer_duplicates.h"
#include "import/importer_registry.h"
#include "importer_fixture.h"
#include "importers/import_from_alert.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/crypto/card_vault.h"
#include "platform/ui/scripted_ui.h"
#include "support/outside_tools.h"

namespace quorvane::importers::alert {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::map<std::string, std::string>;

// Throws on text that is not a number, so a mistyped amount in a test stops it instead of quietly
// counting as 0.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

// Gives the tests an installation with stock, payment methods and a catalog, builds ALERT files
// from column maps and reads the tables back as text rows. A test usually builds rows with
// order(), writes them, queues the dialog answers through startRun() and expectEnd(), runs the
// import, calls finish() and then compares tables.
class AlertImporterTest : public testing::ImporterTest {
protected:
    // The base set-up runs first, because the import folder and the data store used below are
    // inherited from it.
    void SetUp() override {
        ImporterTest::SetUp();
        // The defaults are chosen to be recognisable in the results: 4 comes back as each order's
        // shipvia, and 9 as the catalog of an order whose source is not the importer's own advert.
        // The import folder is also where the tests look for the backup of the file.
        setInstallationRow("cfg", {{"importdir", Value(importFolder().string())},
                                   {"dftshipvia", Value(int64_t{4})},
                                   {"dftcatnum", Value(int64_t{9})}});
        platform::Database& db = data();
        // The methods keyed V, M, A and D are flagged as cards and R is not. An imported card
        // order carries both kinds of key: mop R for how it was paid and cardtype V for the card
        // itself.
        for (const auto& [key, name, card] :
             {std::tuple{"V", "Visa", true}, std::tuple{"M", "MasterCard", true},
              std::tuple{"A", "American Express", true}, std::tuple{"D", "Discover", true},
              std::tuple{"R", "Credit Card", false}}) {
            appendRow(db, "pmtmthds",
                      {{"methodkey", Value(std::string(key))},
                       {"pmtmethod", Value(std::string(name))},
                       {"creditcard", Value(card)}});
        }
        // The number 3 is what the tests expect as odr_source on the imported orders.
        appendRow(db, "source", {{"src_num", Value(int64_t{3})}, {"src_name", Value("ALERT")}});
        // Number 2 is the catalog expected on orders that give no source of their own. It differs
        // from the default 9 so that the two choices can be told apart.
        appendRow(db, "catalogs",
                  {{"catnum", Value(int64_t{2})},
                   {"cattitle", Value("Alert")},
                   {"catcode", Value("ALERT")}});
        seedStock();
    }

    /// MUG: plenty in stock; CAP: one on hand, so a line of one is short.
    void seedStock() {
        platform::Database& db = data();
        // MUG at 10.00 and CAP at 20.00 give different line totals, so an amount that lands on the
        // wrong order shows up in the comparison.
        for (const auto& [sku, onhand, price] :
             {std::tuple{"MUG", int64_t{100}, "10.00"}, std::tuple{"CAP", int64_t{1}, "20.00"}}) {
            appendRow(db, "skus",
                      {{"item", Value(std::string(sku))},
                       {"sku", Value(std::string(sku))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(sku))}});
            appendRow(db, "skumast",
                      {{"sku", Value(std::string(sku))},
                       {"active", Value(true)},
                       {"taxable", Value(true)},
                       {"unlist", Value(money(price))},
                       {"onhand", Value(onhand)}});
            // Both items belong to catalog 2, the one the imported orders are booked under.
            appendRow(db, "catgskus",
                      {{"catnum", Value(int64_t{2})}, {"item", Value(std::string(sku))}});
        }
    }

    /// One line of the file: the columns of the work table in their order, every text in
    /// double quotes; the columns not given are empty (numbers 0).
    std::string line(const Fields& values) {
        // Walks the work table's own field list, so a column added to the table also appears in
        // the test file at the same place. A key in the map that is not a column is ignored
        // without notice, so a misspelt column name leaves that column empty.
        std::string out;
        bool first = true;
        for (const platform::FieldDef& field : m_registry.find("AlertOdr")->fields()) {
            const std::string& name = field.name;
            // These columns exist in the work table for the protected forms of the card number and
            // are not part of the file. Writing them would add values beyond the 71 that the
            // layout accepts on a line.
            if (name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
                name.ends_with("_last4")) {
                continue;
            }
            // A number that was not given must still be written as 0, while a missing text becomes
            // an empty pair of quotes.
            const auto given = values.find(name);
            std::string value = given == values.end() ? std::string() : given->second;
            if (field.type == 'N' && value.empty()) {
                value = "0";
            }
            // Quotes inside a text are not doubled, so the values given by a test must not contain
            // a double quote.
            out += (first ? "" : ",") + (field.type == 'N' ? value : "\"" + value + "\"");
            first = false;
        }
        return out + "\r\n";
    }

    /// A row ordering `items` (item, quantity, price) for the bill-to Ann Adams.
    Fields order(const std::vector<std::tuple<std::string, int, std::string>>& items,
                 const std::string& msgnum = "A100") {
        // Names, street and city are given in the wrong letter case and msgnum has a blank on each
        // side, so the tests also see the clean-up: "ann" and "ADAMS" become Ann Adams, and " A100
        // " is stored as A100. The order time reads as 03/04/2024 09:15, one day before the run's
        // own date.
        Fields f = {{"callreason", "ORDER"},  {"bill_fname", "ann"},
                    {"bill_lname", "ADAMS"},  {"bill_addr2", "1 main st"},
                    {"bill_city", "albany"},  {"bill_state", "ny"},
                    {"bill_zip", "12207"},    {"bill_phone", "518-555-0101"},
                    {"cardtype", "V"},        {"cardnum", "4111111111111111"},
                    {"expdate", "12/27"},     {"same_addr", "Y"},
                    {"odr_datetm", "030424 0915"}, {"msgnum", " " + msgnum + " "},
                    {"tax", "1.00"},          {"shipping", "5.00"}};
        Decimal subtotal;
        for (size_t i = 0; i < items.size(); ++i) {
            // Item columns are numbered from 1 and the file has room for ten. An eleventh item
            // would raise the subtotal but have no column to be written to.
            const std::string n = std::to_string(i + 1);
            const auto& [item, qty, price] = items[i];
            f["item_" + n] = item;
            f["qty_" + n] = std::to_string(qty);
            f["price_" + n] = price;
            // The amount is computed from quantity and price, so by default a row adds up. Tests
            // that need a row to be checked overwrite the subtotal afterwards.
            const Decimal amount = Decimal(qty) * money(price.c_str());
            f["amt_" + n] = amount.toString(2);
            subtotal += amount;
        }
        f["subtotal"] = subtotal.toString(2);
        // The 6.00 is the fixed tax of 1.00 plus shipping of 5.00. One MUG and one CAP give a
        // subtotal of 30.00 and a total of 36.00.
        f["total"] = (subtotal + money("6.00")).toString(2);
        return f;
    }

    // The file goes into the configured import folder. Tests that need a second file at the same
    // time must pass another name.
    fs::path writeAlertFile(const std::vector<Fields>& rows, const std::string& name = "alert.csv") {
        std::string text;
        for (const Fields& row : rows) {
            text += line(row);
        }
        const fs::path path = importFolder() / name;
        testing::writeFile(path, text);
        return path;
    }

    /// Starts a run that takes `file`: the opening question and the file dialog.
    core::Session& startRun(const fs::path& file) {
        // Only queues the first two answers. The caller adds the answers to later questions and
        // then calls runAlertImport() itself.
        core::Session& s = begin();
        ui().expectYesNo("Import data from ALERT?", true);
        ui().expectOpenFile(file.string(), "ALERT Orders (text) file");
        return s;
    }
    /// The end of a run that went through: no copy, and the report of orders to check
    /// declined when it is offered.
    void expectEnd(bool checkRows = false) {
        // The expected text is just the beginning of the question, so it fits both forms of it,
        // with and without a folder name.
        ui().expectYesNo("Copy imported data to directory", false);
        // The report is offered when a row was written to orders_to_check, so this must be true
        // for a file holding an order whose amounts do not add up.
        if (checkRows) {
            ui().expectYesNo("Print report of orders that need to be checked", false);
        }
    }

    std::vector<std::string> orders() {
        // The column order here is the order of the fields in OutcomeCase::orders. Changing one
        // means changing every expected string.
        return rows("orders", {"odr_type", "odr_status", "backodrnum", "subtotal", "tax",
                               "shipping", "odr_total", "mop", "cardtype", "cardnum_last4"});
    }
    std::vector<std::string> lines() {
        return rows("items", {"item", "quanto", "it_unlist", "it_total", "backorderd", "taxable"});
    }
    int64_t count(const std::string& table) {
        // Reading one column is enough to count rows; the name comes from the table's definition,
        // so the table must be one the registry knows.
        const std::string first = m_registry.find(table)->fields().front().name;
        return static_cast<int64_t>(rows(table, {first}).size());
    }
    std::string reserved(const std::string& sku) {
        for (const std::string& row : rows("skumast", {"sku", "reserved"})) {
            // The bar after the name makes the match exact, so MUG cannot pick up a row for an
            // item such as MUGS.
            if (row.starts_with(sku + "|")) {
                return row.substr(sku.size() + 1);
            }
        }
        // An item without a stock row gives "?", which cannot be mistaken for a reserved quantity
        // of 0.
        return "?";
    }
};

// --- the outcome of the after-order steps ------------------------------------------------

struct OutcomeCase {
    // Shown by the trace when a case fails, since the cases share one test body.
    const char* name;
    // Item, quantity and price, in the form order() takes.
    std::vector<std::tuple<std::string, int, std::string>> items;
    /// type|status|parent|subtotal|tax|shipping|total|mop|cardtype|card's last four; "P"
    /// stands for the order's number.
    std::vector<std::string> orders;
    // One entry for each payment row expected. An order left with nothing to pay has none.
    std::vector<std::string> payments;  // paymop|paycctype|payccnum_last4
    // Reserved quantities as the text reserved() returns, not as numbers.
    std::string reservedMug, reservedCap;
};

/// The tables a run writes, emptied between the cases of a table.
const std::vector<const char*> kWritten = {
    "orders", "items", "payments", "cust", "custcmts", "orders_to_check", "adverts",
    "import_file_journal", "skus", "skumast", "catgskus", "inventory_log"};

// Runs one file of a single order for each case and compares the orders, payments and reservations
// it leaves. The cases share one store, so each starts by emptying the tables and seeding the
// stock again.
TEST_P(AlertImporterTest, AfterOrderStepsGiveTheOutcomeOfTheirTable) {
    // The split must neither lose nor add money. With one MUG and one CAP the file's total is
    // 36.00: the order gets 10 + 0.33 + 5 = 15.33 and the back order 20 + 0.67 + 0 = 20.67. When
    // the whole order is short, the first order stays as an empty one of type E without card or
    // payment, and the back order carries the shipping too: 20 + 1 + 5 = 26.
    const std::vector<OutcomeCase> cases = {
        {"all in stock",
         {{"MUG", 1, "10.00"}},
         {"S|A|0|10|1|5|16|R|V|1111"},
         {"R|V|1111"},
         "1",
         "0"},
        // Tax 1.00 over taxable lines of 10.00 and 20.00: a third to the order rounded to
        // cents, the rest to the back order.
        {"some short, some in stock",
         {{"MUG", 1, "10.00"}, {"CAP", 1, "20.00"}},
         {"S|A|0|10|0.33|5|15.33|R|V|1111", "B|A|P|20|0.67|0|20.67|R|V|1111"},
         {"R|V|1111", "R|V|1111"},
         "1",
         "1"},
        {"all short",
         {{"CAP", 1, "20.00"}},
         {"E|E|0|0|0|0|0|||", "B|A|P|20|1|5|26|R|V|1111"},
         {"R|V|1111"},
         "0",
         "1"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stock tables are emptied as well, because the quantities reserved by the previous
        // case would otherwise count towards this one, and seeding again would double the rows.
        emptyTables(data(), kWritten);
        seedStock();
        // The first case's file takes the backup name of the day. Later cases find that name
        // taken, their file stays where it is, and the run still ends with 0.
        const fs::path file = writeAlertFile({order(c.items)});
        core::Session& s = startRun(file);
        expectEnd();
        const AlertOutcome outcome = runAlertImport(s);
        ASSERT_EQ(outcome.result, 0) << ui().lastMessage();
        finish();
        // The first order row is the order itself and a back order follows it, so its number is
        // the one a back order must name as its parent.
        const std::string parent = rows("orders", {"ordernum"}).front();
        std::vector<std::string> expected;
        for (std::string row : c.orders) {
            // The order number is known only after the run, so the P is filled in here. Rows that
            // are not back orders hold 0 in that place and stay as they are.
            if (const size_t at = row.find("|P|"); at != std::string::npos) {
                row.replace(at, 3, "|" + parent + "|");
            }
            expected.push_back(row);
        }
        EXPECT_EQ(orders(), expected);
        EXPECT_EQ(rows("payments", {"paymop", "paycctype", "payccnum_last4"}), c.payments);
        // Both orders stay pending; every line is reserved in full, short or not.
        for (const std::string& pending : rows("orders", {"pending"})) {
            EXPECT_EQ(pending, ".T.");
        }
        EXPECT_EQ(reserved("MUG"), c.reservedMug);
        EXPECT_EQ(reserved("CAP"), c.reservedCap);
        // The card number rests only in the vault; the tables hold its masks.
        for (const std::string& number : rows("orders", {"cardnum"})) {
            EXPECT_EQ(number.find("4111111111111111"), std::string::npos);
        }
        EXPECT_EQ(count("AlertOdr"), 0) << "the work table is emptied when the run ends";
    }
}

// With the switch on nothing is split off. The short CAP stays on the order marked as back-ordered
// with a line total of 0, so the order comes to 10 + 1 + 5 = 16 and keeps the whole tax, although
// the file's total was 36. The CAP is still reserved.
TEST_P(AlertImporterTest, WithNoBackOrdersOnImportShortLinesStayOnTheOrderAtNothing) {
    setInstallationRow("switches", {{"noboimport", Value(true)}});
    const fs::path file = writeAlertFile({order({{"MUG", 1, "10.00"}, {"CAP", 1, "20.00"}})});
    core::Session& s = startRun(file);
    expectEnd();
    ASSERT_EQ(runAlertImport(s).result, 0) << ui().lastMessage();
    finish();
    EXPECT_EQ(orders(), (std::vector<std::string>{"S|A|0|10|1|5|16|R|V|1111"}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"MUG|1|10|10|.F.|.T.", "CAP|1|20|0|.T.|.T."}));
    EXPECT_EQ(reserved("CAP"), "1");
}

// Five rows, each differing from the usual order in one respect, go through a single run. The
// expected rows below depend on this order, because payment numbers and customers are given out as
// the rows are read.
TEST_P(AlertImporterTest, ARunWritesCheckRowsCardLettersHoldsAndItsSummary) {
    // The order is still booked at the sum of its lines, 10 and with tax and shipping 16. The
    // file's own figures live on in the check row, in the customer's gross of 18 and in the tax
    // rate: 1.00 of 12.00 is 8.33.
    Fields checked = order({{"MUG", 1, "10.00"}}, "A1");
    checked["subtotal"] = "12.00";  // the service's amounts add up to 10.00
    checked["total"] = "18.00";
    Fields card = order({{"MUG", 1, "10.00"}}, "A2");
    // The letter c means a card of unknown kind: the order and its payment get mop R with an empty
    // card type.
    card["cardtype"] = "c";
    card["bill_fname"] = "Bea";
    Fields none = order({{"MUG", 1, "10.00"}}, "A3");
    // The letter N gives an order without method or payment. It uses no payment number, so the
    // next paid order, A4, gets number 3.
    none["cardtype"] = "N";
    none["bill_fname"] = "Cy";
    // A new ship-to customer has no country: its order is held a week.
    Fields shipped = order({{"MUG", 2, "10.00"}}, "A4");
    shipped["bill_fname"] = "Di";
    shipped["same_addr"] = "N";
    shipped["ship_fname"] = "eve";
    shipped["ship_lname"] = "EVANS";
    shipped["ship_addr2"] = "9 elm st";
    shipped["ship_city"] = "troy";
    shipped["ship_state"] = "ny";
    shipped["ship_zip"] = "12180";
    shipped["ship_phone"] = "";
    // A source in the file becomes the order's advert and moves the order to the default catalog
    // 9. The bill-to customer still gets ALERT2024, and no advert row is added for TV1.
    shipped["source"] = "TV1";
    // Total 0: customers, no order, whatever the item columns hold.
    Fields nothing = order({{"MUG", 1, "10.00"}}, "A5");
    // The first name is changed so that this row adds its own customer instead of matching Ann.
    nothing["bill_fname"] = "Flo";
    nothing["total"] = "0";
    const fs::path file = writeAlertFile({checked, card, none, shipped, nothing});
    core::Session& s = startRun(file);
    // Row A1 does not add up, so the check report is offered at the end.
    expectEnd(true);
    const AlertOutcome outcome = runAlertImport(s);
    ASSERT_EQ(outcome.result, 0) << ui().lastMessage();
    finish();
    ASSERT_GT(outcome.checkNumber, 0);

    EXPECT_EQ(rows("orders_to_check", {"unique_id", "oth_odrnum", "impt_srce", "itemtotals",
                                       "subplusdis", "comments"}),
              (std::vector<std::string>{std::to_string(outcome.checkNumber) +
                                        "|A1|ALERT|10|12|" + std::string(kCheckComment)}));
    // The hold of A4 is seven days after the run's date, 03/05/2024, and not after the order's
    // date. An empty date reads as two slashes between blanks.
    EXPECT_EQ(rows("orders", {"alert_onum", "mop", "cardtype", "paynum", "holduntil", "advert",
                              "catnum", "odr_source", "shipvia", "odr_date", "timeofsale",
                              "subtotal", "odr_total", "taxrate"}),
              (std::vector<std::string>{
                  "A1|R|V|1|  /  /|ALERT2024|2|3|4|03/04/2024|09:15:00|10|16|8.33",
                  "A2|R||2|  /  /|ALERT2024|2|3|4|03/04/2024|09:15:00|10|16|10",
                  "A3|||0|  /  /|ALERT2024|2|3|4|03/04/2024|09:15:00|10|16|10",
                  "A4|R|V|3|03/12/2024|TV1|9|3|4|03/04/2024|09:15:00|20|26|5"}));
    EXPECT_EQ(rows("payments", {"paynum", "paymop", "paycctype"}),
              (std::vector<std::string>{"1|R|V", "2|R|", "3|R|V"}));
    EXPECT_EQ(rows("adverts", {"advert", "addesc", "active"}),
              (std::vector<std::string>{"ALERT2024|Alert Orders 2024|.T."}));
    // The ship-to customer has type S, no country and no advert, and its empty phone leaves just
    // the punctuation of the phone form. Flo, whose total was 0, is of type P with nothing bought,
    // while customers with an order are of type O.
    EXPECT_EQ(rows("cust", {"custtype", "firstname", "lastname", "addr", "city", "state",
                            "country", "phone", "custadvert", "importedby", "gross", "ord_freq"}),
              (std::vector<std::string>{
                  "O|Ann|Adams|1 Main St|Albany|NY|USA|(518) 555-0101|ALERT2024|ALR|18|1",
                  "O|Bea|Adams|1 Main St|Albany|NY|USA|(518) 555-0101|ALERT2024|ALR|16|1",
                  "O|Cy|Adams|1 Main St|Albany|NY|USA|(518) 555-0101|ALERT2024|ALR|16|1",
                  "O|Di|Adams|1 Main St|Albany|NY|USA|(518) 555-0101|ALERT2024|ALR|26|1",
                  "S|Eve|Evans|9 Elm St|Troy|NY||() -||ALR|0|0",
                  "P|Flo|Adams|1 Main St|Albany|NY|USA|(518) 555-0101|ALERT2024|ALR|0|0"}));
    // The run's date and time come from the test clock. The two blanks after the full stop are
    // part of the text, because another sentence follows it.
    const std::string when = "03/05/2024 at 14:07:09 by " + s.login.lastid + ".  ";
    const std::vector<std::string> comments = rows("custcmts", {"title", "time", "ordernum"});
    // One comment for each of the six customers added, the ship-to and the one without an order
    // included.
    ASSERT_EQ(comments.size(), 6U);
    // The title is cut to 50 characters. The words before the date take 36 and "03/05/2024 at "
    // another 14, so the title ends after "at", and the trailing blank is trimmed to match what
    // the table gives back. The time is the order's, not the run's.
    EXPECT_EQ(comments[0], platform::rtrim(("Customer was imported from ALERT on " + when).substr(0, 50)) +
                               "|09:15:00|0");
    const std::vector<std::string> texts = rows("cust", {"comments"});
    // The row left source2 empty, which the text reports as none specified.
    EXPECT_EQ(texts[0], "Customer was imported from ALERT on " + when +
                            "SOURCE2 field was filled with [NONE SPECIFIED].");
    // Index 4 is Eve: the bill-to of row A4 is written before its ship-to, so she comes after Di
    // and before Flo.
    EXPECT_EQ(texts[4], "Customer was imported from ALERT on " + when +
                            "Customer was a SHIP TO name on an order.");

    // Flo counts as a customer although she has no order, which gives five customers against four
    // orders.
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              (std::vector<std::string>{"ALERT import completed.\r \r"
                                        "Customers added:     5\r"
                                        "Ship-To Custs added: 1\r \r"
                                        "Orders added:        4\r"
                                        "Back Orders added:   0\r"
                                        "Items added:         4"}));
    // The file took its backup name in the import folder.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(importFolder() / "ALERT0305.csv"));
    EXPECT_EQ(count("AlertOdr"), 0);
}

// The file's values are beginnings of the stored ones, compared without regard to case or outer
// blanks: " john" fits Johnny, "SMITH " fits Smithson, "12 oak" fits 12 Oak Street and 12345 fits
// 12345-6789.
TEST_P(AlertImporterTest, TheBillToMatchesByPrefixesAndARowWithoutValuesGetsANewCustomer) {
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{40})},
               {"firstname", Value("Johnny")},
               {"lastname", Value("Smithson")},
               {"addr", Value("12 Oak Street")},
               {"zipcode", Value("12345-6789")},
               {"country", Value("USA")},
               {"revdate", Value(Date(2020, 1, 1))}});
    Fields smith = order({{"MUG", 1, "10.00"}}, "S1");
    smith["bill_fname"] = " john";
    smith["bill_lname"] = "SMITH ";
    smith["bill_addr2"] = "12 oak";
    smith["bill_zip"] = "12345";
    // Differs from the first row in the zip code alone, which is enough to make it another
    // customer.
    Fields other = smith;
    other["msgnum"] = "S2";
    other["bill_zip"] = "54321";
    // An empty text is the beginning of any text, so without special care this row would match
    // customer 40.
    Fields empty = order({{"MUG", 1, "10.00"}}, "S3");
    for (const char* f : {"bill_fname", "bill_lname", "bill_addr2", "bill_zip"}) {
        empty[f] = "";
    }
    Fields lowerC = order({{"MUG", 1, "10.00"}}, "S4");
    lowerC["callreason"] = "catalog";  // a lower-case c is an order
    lowerC["bill_fname"] = "Gil";
    Fields customerOnly = order({{"MUG", 1, "10.00"}}, "S5");
    // A capital C after the leading blanks marks a row that adds or finds its customer but makes
    // no order.
    customerOnly["callreason"] = "  CATALOG REQUEST";
    customerOnly["bill_fname"] = "Hal";
    const fs::path file = writeAlertFile({smith, other, empty, lowerC, customerOnly});
    core::Session& s = startRun(file);
    expectEnd();
    ASSERT_EQ(runAlertImport(s).result, 0) << ui().lastMessage();
    finish();
    const std::vector<std::string> made = rows("orders", {"alert_onum", "custnum"});
    // S5 has no order, so four remain from the five rows.
    ASSERT_EQ(made.size(), 4U);
    EXPECT_EQ(made[0], "S1|40");
    EXPECT_NE(made[1], "S2|40");
    EXPECT_NE(made[2], "S3|40");
    EXPECT_TRUE(made[3].starts_with("S4|"));
    // The matched customer is not updated.
    EXPECT_EQ(rows("cust", {"custnum", "firstname", "revdate"}).front(), "40|Johnny|01/01/2020");
    // Hal has no order, yet his customer row counts the file's total of 16 and one order, and is
    // of type O. This is unlike a row whose total is 0.
    EXPECT_EQ(rows("cust", {"firstname", "custtype", "gross", "ord_freq", "lastodate"}).back(),
              "Hal|O|16|1|03/04/2024");
    // Customer 40 and one new customer for each of the other four rows.
    EXPECT_EQ(count("cust"), 5);
}

// One text as the service sends it, with the date and time expected from it. An empty time means
// that none was found.
struct DateCase {
    const char* odrDatetm;
    Date date;
    const char* time;
};

// Uses the plain test macro because the two functions need no store; today is passed in, so the
// result does not depend on the clock.
TEST(AlertDateTime, GetDateAndGetTimeReadTheServicesDateAndTime) {
    const Date today(2024, 3, 5);
    // There are two different fallbacks. Without a blank in the text there is no date part, and
    // the date is today's; with a blank but an impossible date, such as month 13, the date is
    // empty. A time is read from behind the blank whether or not the date was valid. Year 05 reads
    // as 2005 and 99 as 1999.
    const std::vector<DateCase> cases = {
        {"123105 0915", Date(2005, 12, 31), "09:15:00"},
        // A blank at the second place ends the date too early; the time's blank is still met.
        {"  123105 0915", Date(), "09:15:00"},
        {"123105", today, ""},
        {"", today, ""},
        {"133105 0915", Date(), "09:15:00"},
        {"010299 2359", Date(1999, 1, 2), "23:59:00"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.odrDatetm);
        EXPECT_EQ(GetDate(c.odrDatetm, today), c.date);
        EXPECT_EQ(GetTime(c.odrDatetm), c.time);
    }
}

TEST(AlertTexts, PhoneFormSummaryAndCopyQuestion) {
    // Digits are taken in order, with no allowance for a leading 1 or for words: 1800555121299
    // gives 180, 055 and 5121, and the remaining 299 becomes the extension. Fewer digits leave the
    // later places empty.
    EXPECT_EQ(alertPhone("1-800-555-1212 ext 99"), "(180) 055-5121 x299");
    EXPECT_EQ(alertPhone(""), "() -");
    EXPECT_EQ(alertPhone("555-12"), "(555) 12-");
    // A capital follows a blank but not an apostrophe.
    EXPECT_EQ(properCase("mary ANN o'neil"), "Mary Ann O'neil");
    // The numbers line up because blanks pad the labels, and lines are parted by a carriage return
    // alone.
    EXPECT_EQ(summaryText({.customers = 12, .shipTos = 0, .orders = 3, .backOrders = 1, .items = 7}),
              "ALERT import completed.\r \rCustomers added:     12\rShip-To Custs added: 0\r \r"
              "Orders added:        3\rBack Orders added:   1\rItems added:         7");
    EXPECT_EQ(copyQuestion(""), "Copy imported data to directory selected in CFG table?");
    // Outer blanks of the folder are trimmed and one is put on each side inside the brackets, so a
    // folder without them gives the same form.
    EXPECT_EQ(copyQuestion(" /x/y "), "Copy imported data to directory ( /x/y ) selected in CFG table?");
    // The name holds month and day but no year, so a day has one backup name.
    EXPECT_EQ(backupPath("/in", Date(2024, 3, 5)), fs::path("/in/ALERT0305.csv"));
}

// The letter is looked up without regard to case, first shown with a row for B. The letters A and
// S have texts without any row being added here. The first character counts as it stands, so " A"
// is not taken for A.
TEST_P(AlertImporterTest, SourceLettersComeFromTheirTableOrAreNoneSpecified) {
    appendRow(data(), "alert_source_letters", {{"letter", Value("B")}, {"text", Value("GOURMET")}});
    core::Session& s = begin();
    EXPECT_EQ(sourceLetterText(s, "b"), "GOURMET");
    EXPECT_EQ(sourceLetterText(s, "C"), "NONE SPECIFIED");
    EXPECT_EQ(sourceLetterText(s, "a"), "STORE CUSTOMER");
    EXPECT_EQ(sourceLetterText(s, "S"), "STORE, NOT FENNICK'S");
    EXPECT_EQ(sourceLetterText(s, " A"), "NONE SPECIFIED");
    EXPECT_EQ(sourceLetterText(s, "Z"), "NONE SPECIFIED");
    EXPECT_EQ(sourceLetterText(s, ""), "NONE SPECIFIED");
}

// Three rows with the same ship-to are answered in three ways. Selecting uses customer 70,
// continuing adds a new ship-to without a country, which is therefore held, and cancelling leaves
// the order with ship-to 0 and no hold.
TEST_P(AlertImporterTest, TheShipToDialogSelectsContinuesOrCancels) {
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{70})},
               {"firstname", Value("Evelyn")},
               {"lastname", Value("Evanston")},
               {"country", Value("USA")},
               {"revdate", Value(Date(2020, 1, 1))}});
    std::vector<Fields> file;
    for (const char* msgnum : {"T1", "T2", "T3"}) {
        Fields f = order({{"MUG", 1, "10.00"}}, msgnum);
        f["same_addr"] = "n";
        f["ship_fname"] = "eve";
        f["ship_lname"] = "evans";
        f["ship_addr2"] = "9 elm st";
        f["ship_city"] = "troy";
        f["ship_state"] = "NY";
        f["ship_zip"] = "12180";
        f["ship_phone"] = "518-555-0199";
        file.push_back(f);
    }
    core::Session& s = startRun(writeAlertFile(file));
    // Filled inside the dialog's callback and compared after the run, because the dialog can be
    // reached only while the callback runs.
    std::string shownLine;
    screens().expectForm<import::ShipDups>([&](import::ShipDups& dialog) {
        shownLine = dialog.tshipcust();
        // A failed assertion here leaves just the callback, not the test.
        ASSERT_EQ(dialog.lines().size(), 1U);
        dialog.highlight(0);
        dialog.selectCustomer();
    });
    // The chosen customer took the ship-to's name and address; the next row meets two.
    screens().expectForm<import::ShipDups>([](import::ShipDups& dialog) { dialog.continueAdding(); });
    screens().expectForm<import::ShipDups>([](import::ShipDups& dialog) { dialog.cancelEntry(); });
    expectEnd();
    ASSERT_EQ(runAlertImport(s).result, 0) << ui().lastMessage();
    finish();
    EXPECT_EQ(shownLine,
              "            EVANS          , EVE                                    TROY        "
              "      NY  518-555-0199");
    const std::vector<std::string> made = rows("orders", {"alert_onum", "shiptocust", "holduntil"});
    ASSERT_EQ(made.size(), 3U);
    EXPECT_EQ(made[0], "T1|70|  /  /");  // the chosen customer keeps its country
    // The number of the newly added ship-to is not fixed by the test, so only the hold date is
    // compared.
    EXPECT_TRUE(made[1].ends_with("|03/12/2024")) << made[1];
    EXPECT_EQ(made[2], "T3|0|  /  /");
    // The revision date becomes the order's, 03/04/2024, not the run's. The phone stands as the
    // file has it, unlike the bracketed form given to new bill-to customers.
    EXPECT_EQ(rows("cust", {"custnum", "firstname", "lastname", "addr", "city", "phone", "revdate"})
                  .front(),
              "70|Eve|Evans|9 Elm St|Troy|518-555-0199|03/04/2024");
}

TEST_P(AlertImporterTest, ANoToContinueRollsTheRowBackAndEndsTheRun) {
    // MUG comes first and is known, so the row has already begun its work when HAT is refused. Its
    // reservation must go as well.
    Fields unknown = order({{"MUG", 1, "10.00"}, {"HAT", 1, "5.00"}}, "U2");
    unknown["bill_fname"] = "Ida";
    const fs::path file = writeAlertFile({order({{"MUG", 1, "10.00"}}, "U1"), unknown,
                                          order({{"MUG", 1, "10.00"}}, "U3")});
    core::Session& s = startRun(file);
    // No answers are queued for the end of the run, because a refusal stops it before the copy
    // question.
    ui().expectYesNo("Warning:  SKU  HAT Not Found in SKUS table.  Continue import?", false);
    EXPECT_EQ(runAlertImport(s).result, -1);
    finish();
    // The first row stays whole; the refused row left nothing, not even its customer.
    EXPECT_EQ(rows("orders", {"alert_onum"}), (std::vector<std::string>{"U1"}));
    EXPECT_EQ(count("cust"), 1);
    EXPECT_EQ(count("items"), 1);
    EXPECT_EQ(reserved("MUG"), "1");
    EXPECT_TRUE(fs::exists(file)) << "the file keeps its name";
    EXPECT_EQ(count("AlertOdr"), 0);
    EXPECT_TRUE(ui().messages(platform::MessageKind::MessBig).empty());
}

// The first run breaks at the second of three rows, and the second run takes up the same file. A
// row is written together with its back order or not at all.
TEST_P(AlertImporterTest, ARowThatFailsRollsBackAndARerunAddsOnlyTheRest) {
    std::vector<Fields> file;
    for (const char* msgnum : {"R1", "R2", "R3"}) {
        Fields f = order({{"MUG", 1, "10.00"}, {"CAP", 1, "20.00"}}, msgnum);
        // Different first names give each row its own customer, so the count of customers shows
        // which rows were written.
        f["bill_fname"] = std::string("N") + msgnum;
        file.push_back(f);
    }
    const fs::path path = writeAlertFile(file);
    {
        core::Session& s = startRun(path);
        // The hook is called with the line number, counted from 1, just before a row is committed,
        // so an exception here finds the row's work done but not yet kept. It belongs to this
        // session; the second run starts a new one without it.
        s.part<AlertHooks>().beforeRowCommit = [](int64_t line) {
            if (line == 2) {
                throw std::runtime_error("the disk is full");
            }
        };
        EXPECT_EQ(runAlertImport(s).result, -1);
        finish();
        EXPECT_EQ(ui().lastMessage(), "Line 2 of alert.csv could not be written: the disk is full");
    }
    EXPECT_EQ(rows("orders", {"alert_onum", "odr_type"}),
              (std::vector<std::string>{"R1|S", "R1|B"}));
    // Row R2 had reserved its MUG as well, and the rollback took that back.
    EXPECT_EQ(reserved("MUG"), "1");
    {
        core::Session& s = startRun(path);
        // The count is of rows committed, so the row that failed is among those still to come.
        ui().expectYesNo("This file was partly imported on 03/05/2024 (1 of 3 rows). Import the "
                         "remaining rows?",
                         true);
        expectEnd();
        const AlertOutcome outcome = runAlertImport(s);
        EXPECT_EQ(outcome.result, 0) << ui().lastMessage();
        finish();
        // The counts cover this run alone, so R1 is not in them although its orders are in the
        // table.
        EXPECT_EQ(outcome.counts.orders, 2);
        EXPECT_EQ(outcome.counts.backOrders, 2);
    }
    EXPECT_EQ(rows("orders", {"alert_onum", "odr_type"}),
              (std::vector<std::string>{"R1|S", "R1|B", "R2|S", "R2|B", "R3|S", "R3|B"}));
    EXPECT_EQ(count("cust"), 3);
    // Each of the three rows has an order and a back order, and each of those has its payment.
    EXPECT_EQ(count("payments"), 6);
    EXPECT_EQ(reserved("MUG"), "3");
    EXPECT_EQ(reserved("CAP"), "3");
    EXPECT_EQ(count("import_file_journal"), 0) << "a run that went through forgets the file";
}

// The first line is good and the second has two values instead of 71. Nothing of the first line
// may remain, because the file is read to its end before any order is written.
TEST_P(AlertImporterTest, ADamagedFileWritesNothing) {
    std::string text = line(order({{"MUG", 1, "10.00"}}, "D1"));
    text += "\"ORDER\",\"short line\"\r\n";
    testing::writeFile(importFolder() / "bad.csv", text);
    core::Session& s = startRun(importFolder() / "bad.csv");
    EXPECT_EQ(runAlertImport(s).result, -1);
    finish();
    EXPECT_TRUE(ui().lastMessage().starts_with("Line 2 of bad.csv")) << ui().lastMessage();
    for (const char* table : {"orders", "items", "cust", "payments", "custcmts", "AlertOdr"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
}

// No copy folder is configured, so the user is asked to choose one. The first dialog is cancelled,
// the reminder is answered with yes, and the second choice is both used and stored as the new
// setting.
TEST_P(AlertImporterTest, TheSpreadsheetCopyHoldsEveryColumnWithCardNumbersMasked) {
    const fs::path copies = importFolder() / "copies";
    fs::create_directories(copies);
    const fs::path file = writeAlertFile({order({{"MUG", 1, "10.00"}}, "X1")});
    core::Session& s = startRun(file);
    ui().expectYesNo("Copy imported data to directory selected in CFG table?", true);
    ui().expectChooseFolder(std::nullopt, "Export to:");
    ui().expectYesNo("You must select a directory before exporting.", true);
    ui().expectChooseFolder(copies.string(), "Export to:");
    const AlertOutcome outcome = runAlertImport(s);
    ASSERT_EQ(outcome.result, 0) << ui().lastMessage();
    finish();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kAlertDirEmptyText),
                                                    std::string(kExportDone)}));
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "alert_dir").display(), copies.string());
    ASSERT_FALSE(outcome.copyFile.empty());
    // The stamp is the run's date and time, 03/05/2024 14:07:09, written as month, day and year
    // and then the time.
    EXPECT_EQ(outcome.copyFile.filename().string(), "Alert_Export_To_Excel_[03052024_140709].xlsx");
    int status = 0;
    // The workbook is read back by openpyxl, independently of the code that wrote it, and a few
    // cells are printed one to a line. This needs Python with that package on the machine running
    // the tests.
    const std::string read = quorvane::testing::runCommand(
        std::string(quorvane::testing::kPython) +
            " -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
            "rows=list(ws.iter_rows(values_only=True)); h=list(rows[0]); "
            "print(len(h)); print(h[0], h[-1]); print(rows[1][h.index('cardnum')]); "
            "print(rows[1][h.index('msgnum')]); print(len(rows))\" " +
            quorvane::testing::shellQuoted(outcome.copyFile.string()),
        status);
    ASSERT_EQ(status, 0) << read;
    // The two rows are the heading and the one order. The message number keeps its leading blank
    // and loses the trailing one, as the copy shows the file's value rather than the trimmed
    // number on the order.
    EXPECT_EQ(read, "71\ncallreason amt_10\n" + platform::maskCardNumber("4111111111111111") +
                        "\n X1\n2\n");
    EXPECT_EQ(read.find("4111111111111111"), std::string::npos);
}

// Covers what the end of a run offers, and then a second file on the same day.
TEST_P(AlertImporterTest, TheTwoReportsAreOfferedAndASecondRunTheSameDayKeepsItsFileName) {
    // MUG is on the special report; the second order's amounts do not add up.
    emptyTable("skumast");
    // The stock row is replaced by one with the report flag set. The item and catalog rows from
    // the set-up stay, so MUG can still be ordered.
    appendRow(data(), "skumast",
              {{"sku", Value("MUG")}, {"active", Value(true)}, {"taxable", Value(true)},
               {"reportflag", Value(true)}, {"desc", Value("Special mug")},
               {"onhand", Value(int64_t{100})}});
    Fields off = order({{"MUG", 1, "10.00"}}, "P2");
    off["subtotal"] = "11.00";
    // A customer of its own, since the special report has one row per customer and two are
    // expected.
    off["bill_fname"] = "Pat";
    const fs::path first = writeAlertFile({order({{"MUG", 1, "10.00"}}, "P1"), off});
    core::Session& s = startRun(first);
    ui().expectYesNo("Copy imported data to directory", false);
    // The special report is offered before the check report, and the two answers must be queued in
    // that order.
    ui().expectYesNo(std::string(kSpecialQuestion), true);
    ui().expectYesNo(std::string(kCheckQuestion), true);
    const AlertOutcome outcome = runAlertImport(s);
    ASSERT_EQ(outcome.result, 0) << ui().lastMessage();
    finish();
    // The special report goes straight to the default printer, while the check report opens the
    // print dialog.
    const auto& reports = m_rig->reports.requests();
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0].layout, kSpecialReportLayout);
    EXPECT_EQ(reports[0].output, platform::ReportRequest::Output::PrintDefault);
    ASSERT_EQ(reports[0].records.size(), 2U) << "one row per customer";
    EXPECT_EQ(platform::alltrim(platform::textOf(reports[0].records[0].get("desc"))), "Special mug");
    EXPECT_EQ(reports[1].layout, kCheckReportLayout);
    EXPECT_EQ(reports[1].output, platform::ReportRequest::Output::PrintDialog);
    ASSERT_EQ(reports[1].records.size(), 1U);
    EXPECT_EQ(platform::alltrim(platform::textOf(reports[1].records[0].get("oth_odrnum"))), "P2");

    // The backup name is taken: the new file stays where it is, under its own name.
    const fs::path second = writeAlertFile({order({{"MUG", 1, "10.00"}}, "P3")}, "second.csv");
    core::Session& again = startRun(second);
    ui().expectYesNo("Copy imported data to directory", false);
    // MUG is still flagged, so this report is offered again. P3 adds up, so there is no question
    // about orders to check.
    ui().expectYesNo(std::string(kSpecialQuestion), false);
    ASSERT_EQ(runAlertImport(again).result, 0) << ui().lastMessage();
    finish();
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kRenameErrorText)}));
}

// The check number is taken before the opening question is answered, so a run that does nothing
// still uses one up.
TEST_P(AlertImporterTest, DecliningTheOpeningQuestionStillUsesACheckNumber) {
    // Run by its name, as the batch window runs a process's program.
    import::ImporterRegistry importers;
    registerAlertImporter(importers);
    EXPECT_EQ(importers.names(), (std::vector<std::string>{"import_from_alert"}));
    // The registered name is in lower case and is found here in capitals, so the lookup ignores
    // case.
    const import::ImporterRegistry::Program* program = importers.find("IMPORT_FROM_ALERT");
    ASSERT_NE(program, nullptr);
    core::Session& r = begin();
    ui().expectYesNo("Import data from ALERT?", false);
    (*program)(r);
    finish();

    core::Session& s = begin();
    ui().expectYesNo("Import data from ALERT?", false);
    const AlertOutcome declined = runAlertImport(s);
    // Declining leaves the result empty, whereas cancelling the file dialog below ends with 0 and
    // a message.
    EXPECT_EQ(declined.result, std::nullopt);
    EXPECT_EQ(count("orders_to_check"), 0);
    core::Session& t = begin();
    ui().expectYesNo("Import data from ALERT?", true);
    ui().expectOpenFile(std::nullopt, "ALERT Orders (text) file");
    const AlertOutcome aborted = runAlertImport(t);
    EXPECT_EQ(aborted.result, 0);
    // No other run lies between the two, so the number taken by the declined run is the only step.
    EXPECT_EQ(aborted.checkNumber, declined.checkNumber + 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Import aborted."}));
    finish();
}

// The configured folder does not exist. Refusing to choose another one drops the copy alone: the
// import itself still ends with 0, and the setting keeps its old value.
TEST_P(AlertImporterTest, AnInvalidCopyFolderLeftUnchosenCancelsTheCopy) {
    const std::string missing = (importFolder() / "no such folder").string();
    setInstallationRow("cfg", {{"importdir", Value(importFolder().string())},
                               {"alert_dir", Value(missing)}});
    core::Session& s = startRun(writeAlertFile({order({{"MUG", 1, "10.00"}}, "Z1")}));
    ui().expectYesNo("Copy imported data to directory ( " + missing + " ) selected in CFG table?",
                     true);
    ui().expectYesNo(std::string(kAlertDirInvalidQuestion), false);
    const AlertOutcome outcome = runAlertImport(s);
    ASSERT_EQ(outcome.result, 0) << ui().lastMessage();
    finish();
    EXPECT_TRUE(outcome.copyFile.empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kExportCancelled)}));
    EXPECT_EQ(platform::rtrim(firstRowValue(store().installation(), "cfg", "alert_dir").display()),
              missing);
}

// The 71 columns are 31 single ones followed by four groups of ten: items from 31, prices from 41,
// quantities from 51 and amounts from 61. The groups are by kind and not by item, so item_1 and
// price_1 lie ten places apart.
TEST_P(AlertImporterTest, TheFileLayoutHoldsTheWorkTablesColumnsInTheirOrder) {
    core::Session& s = begin();
    const import::ColumnLayout layout = alertOrdersLayout(s);
    std::vector<std::string> names;
    for (const import::LayoutColumn& column : layout.columns) {
        names.push_back(column.name);
    }
    ASSERT_EQ(names.size(), 71U);
    // Least and most are equal, so a line with fewer or more values does not fit the layout.
    EXPECT_EQ(layout.leastValues, 71);
    EXPECT_EQ(layout.mostValues, 71);
    const std::vector<std::string> head = {
        "callreason", "bill_fname", "bill_lname", "bill_addr",  "bill_addr2", "bill_city",
        "bill_state", "bill_zip",   "bill_phone", "bill_email", "cardtype",   "cardnum",
        "expdate",    "source2",    "total",      "same_addr",  "ship_fname", "ship_lname",
        "ship_addr",  "ship_addr2", "ship_city",  "ship_state", "ship_zip",   "ship_phone",
        "odr_datetm", "msgnum",     "source",     "subtotal",   "tax",        "shipping",
        "giftmsg",    "item_1"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 32), head);
    EXPECT_EQ(names[41], "price_1");
    EXPECT_EQ(names[51], "qty_1");
    EXPECT_EQ(names[61], "amt_1");
    EXPECT_EQ(names[70], "amt_10");
}

// Three stored customers differ in last name and country. "US" does not begin with "USA" and is
// held, as is an empty country, for a week from the run's date.
TEST_P(AlertImporterTest, OnlyACountryBeginningWithUsaIsNotHeld) {
    for (const auto& [custnum, last, country] :
         {std::tuple{int64_t{51}, "Usaone", "USA"}, std::tuple{int64_t{52}, "Ustwo", "US"},
          std::tuple{int64_t{53}, "Nothree", ""}}) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"firstname", Value("Kim")},
                   {"lastname", Value(std::string(last))},
                   {"addr", Value("5 Pine St")},
                   {"zipcode", Value("10001")},
                   {"country", Value(std::string(country))}});
    }
    std::vector<Fields> file;
    for (const char* last : {"USAONE", "USTWO", "NOTHREE"}) {
        // The last name also serves as the message number, so each order in the result names the
        // customer it was meant for.
        Fields f = order({{"MUG", 1, "10.00"}}, last);
        f["bill_fname"] = "kim";
        f["bill_lname"] = last;
        f["bill_addr2"] = "5 pine";
        f["bill_zip"] = "10001";
        file.push_back(f);
    }
    core::Session& s = startRun(writeAlertFile(file));
    expectEnd();
    ASSERT_EQ(runAlertImport(s).result, 0) << ui().lastMessage();
    finish();
    EXPECT_EQ(rows("orders", {"alert_onum", "custnum", "holduntil"}),
              (std::vector<std::string>{"USAONE|51|  /  /", "USTWO|52|03/12/2024",
                                        "NOTHREE|53|03/12/2024"}));
}

// Gives the tests of this fixture the store engines to run on; the two plain tests above run once
// without it.
QUORVANE_INSTANTIATE_ENGINES(AlertImporterTest);

}  // namespace
}  // namespace quorvane::importers::alert

#include "import/import_engine.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "import/customer_duplicates.h"
#include "import/import_exceptions.h"
#include "import/staging.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::import {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

const fs::path kData = QUORVANE_IMPORT_ENGINE_DATA;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// Compares with a golden file byte for byte; a mismatch leaves `<case>.actual` beside it.
void expectGolden(const std::string& name, const std::string& actual) {
    const fs::path expected = kData / (name + ".expected");
    const std::string golden = testing::readFile(expected);
    EXPECT_EQ(actual, golden) << expected;
    if (actual != golden) {
        testing::writeFile(kData / (name + ".actual"), actual);
    }
}

class ImportEnginePartsTest : public testing::DataSetScreenTest {
protected:
    void staged(int64_t ordernum, const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"refno", Value("R" + std::to_string(ordernum))},
                         {"import", Value(true)},
                         {"firstname", Value("Ann")},
                         {"lastname", Value("Able")}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "import_orders", fields);
    }
    void line(int64_t ordernum, const std::string& sku, int64_t qty, const char* price) {
        appendRow(data(), "import_items",
                  {{"ordernum", Value(ordernum)},
                   {"sku", Value(sku)},
                   {"item", Value(sku)},
                   {"qty", Value(qty)},
                   {"list_cost", Value(money(price))},
                   {"ext_cost", Value(money(price) * Decimal(qty))}});
    }
    /// An item of the SKU master; `vendor` 0 for an ordinary SKU.
    void sku(const std::string& code, int64_t vendor, bool reportflag = false) {
        appendRow(data(), "skus", {{"item", Value(code)}, {"sku", Value(code)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(code)},
                   {"defaultdsc", Value("Desc " + code)},
                   {"dropship", Value(vendor != 0)},
                   {"vendornum", Value(vendor)},
                   {"reportflag", Value(reportflag)}});
    }
    /// Every row of a data-set table in natural order, the fields joined by "|".
    std::vector<std::string> rows(const char* table, const std::vector<const char*>& fields) {
        std::vector<std::string> found;
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string text;
            for (const char* field : fields) {
                const Value& v = t->get(field);
                text += text.empty() && field == fields.front() ? "" : "|";
                text += v.isLogical()   ? (v.logical() ? "T" : "F")
                        : v.isInteger() ? std::to_string(v.integer())
                        : v.isDecimal() ? v.decimal().toString(2)
                                        : platform::rtrim(platform::textOf(v));
            }
            found.push_back(text);
        }
        return found;
    }
};

// An order with lines of two drop-ship vendors and ordinary lines becomes three staged
// orders; one whose lines all go to one vendor stays whole under its own number; one whose
// lines all go to vendors keeps no line and is not imported; a row not selected is left.
TEST_P(ImportEnginePartsTest, DropShipSplitMakesOneStagedOrderPerVendor) {
    sku("MUG", 0);
    sku("TENT", 7);
    sku("STOVE", 9);
    sku("TENT2", 0);  // its code begins with a drop-ship item's: still an ordinary line
    staged(10, {{"subtotal", Value(money("60.00"))},
                {"odr_disc", Value(money("5.00"))},
                {"taxtotal", Value(money("1.00"))},
                {"total", Value(money("56.00"))}});
    line(10, "MUG", 2, "5.00");
    line(10, "TENT", 1, "30.00");
    line(10, "STOVE", 1, "20.00");
    line(10, "TENT2", 1, "0.00");
    staged(11);
    line(11, "TENT", 2, "30.00");
    staged(12, {{"odr_disc", Value(money("3.00"))}});
    line(12, "TENT", 1, "30.00");
    line(12, "STOVE", 1, "10.00");
    staged(13, {{"import", Value(false)}});
    line(13, "TENT", 1, "30.00");
    line(13, "MUG", 1, "5.00");

    core::Session& s = begin();
    dropShipSplit(s);

    EXPECT_EQ(rows("import_orders", {"ordernum", "refno", "import", "subtotal", "taxtotal", "total",
                                     "odr_disc", "recalc", "ds_orderno", "firstname"}),
              (std::vector<std::string>{
                  "10|R10|T|10.00|1.00|56.00|5.00|T|0|Ann",
                  "11|R11|T|0.00|0.00|0.00|0.00|F|11|Ann",
                  // Lines of vendors only: the order keeps nothing and its parts share the
                  // discount it cannot carry, the cents left to the order itself.
                  "12|R12|F|0.00|0.00|0.00|0.00|T|0|Ann",
                  "13|R13|F|0.00|0.00|0.00|0.00|F|0|Ann",
                  "14|14|T|30.00|0.00|0.00|0.00|T|10|Ann",
                  "15|15|T|20.00|0.00|0.00|0.00|T|10|Ann",
                  "16|16|T|30.00|0.00|0.00|2.25|T|12|Ann",
                  "17|17|T|10.00|0.00|0.00|0.75|T|12|Ann",
              }));
    EXPECT_EQ(rows("import_items", {"ordernum", "sku", "dropship", "vendornum", "ds_orderno"}),
              (std::vector<std::string>{
                  "10|MUG|F|0|0",
                  "14|TENT|T|7|10",
                  "15|STOVE|T|9|10",
                  "10|TENT2|F|0|0",
                  "11|TENT|T|7|0",
                  "16|TENT|T|7|12",
                  "17|STOVE|T|9|12",
                  "13|TENT|T|7|0",
                  "13|MUG|F|0|0",
              }));
}

// A discount the order's own part cannot carry is shared by subtotal, rounded to cents,
// and the parts add up to it.
TEST_P(ImportEnginePartsTest, DropShipShareOfADiscountAddsUpToIt) {
    sku("MUG", 0);
    sku("TENT", 7);
    sku("STOVE", 9);
    staged(20, {{"odr_disc", Value(money("10.00"))}});
    line(20, "MUG", 1, "1.00");
    line(20, "TENT", 1, "1.00");
    line(20, "STOVE", 1, "1.00");
    core::Session& s = begin();
    dropShipSplit(s);
    EXPECT_EQ(rows("import_orders", {"ordernum", "import", "subtotal", "odr_disc"}),
              (std::vector<std::string>{"20|T|1.00|3.34", "21|T|1.00|3.33", "22|T|1.00|3.33"}));
}

struct CleanUpCase {
    const char* name;
    Fields in;
    Fields out;
};

class CleanUpTest : public ::testing::TestWithParam<CleanUpCase> {};

TEST_P(CleanUpTest, StagedRowIsCleanedUp) {
    platform::TableDef def{.name = "import_orders"};
    def.fields = {
        {"credit_crd", 'C', 30, 0}, {"card_num", 'C', 20, 0}, {"card_num_first6", 'C', 6, 0},
        {"phone", 'C', 60, 0},      {"phone2", 'C', 50, 0},   {"phone_alt", 'C', 20, 0},
        {"fax", 'C', 20, 0},        {"fax_alt", 'C', 50, 0}};
    platform::TableSchema schema(def);
    Record row(schema);
    for (const auto& [field, value] : GetParam().in) {
        row.set(field, value);
    }
    cleanUpStagedRow(row);
    for (const auto& [field, value] : GetParam().out) {
        EXPECT_EQ(platform::rtrim(platform::textOf(row.get(field))), platform::textOf(value))
            << field;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CleanUpTest,
    ::testing::Values(
        CleanUpCase{"BrandFromTheNumber",
                    {{"card_num", Value("4111-1111 1111-1111")}},
                    {{"credit_crd", Value("Visa")}, {"card_num", Value("4111111111111111")}}},
        CleanUpCase{"BrandGivenIsKept",
                    {{"credit_crd", Value("VISA")}, {"card_num", Value("5500 0000 0000 0004")}},
                    {{"credit_crd", Value("VISA")}, {"card_num", Value("5500000000000004")}}},
        CleanUpCase{"UnknownBrand",
                    {{"card_num", Value("9999")}},
                    {{"credit_crd", Value("None")}, {"card_num", Value("9999")}}},
        CleanUpCase{"NoCardNoBrand", {}, {{"credit_crd", Value("")}, {"card_num", Value("")}}},
        CleanUpCase{"AProtectedNumberKeepsItsMask",
                    {{"card_num", Value("************0004")}, {"card_num_first6", Value("550000")}},
                    {{"credit_crd", Value("MasterCard")}, {"card_num", Value("************0004")}}},
        CleanUpCase{"PhonesInTheRunsFormat",
                    {{"phone", Value("555.123.4567")},
                     {"phone2", Value("1 (555) 123-4567")},
                     {"phone_alt", Value("555-123-4567 ext 89")},
                     {"fax", Value("1234567")},
                     {"fax_alt", Value("   ")}},
                    {{"phone", Value("(555) 123-4567")},
                     {"phone2", Value("(155) 512-3456 x7")},
                     {"phone_alt", Value("(555) 123-4567 x89")},
                     {"fax", Value("(123) 456-7")},
                     {"fax_alt", Value("")}}}),
    [](const ::testing::TestParamInfo<CleanUpCase>& info) { return std::string(info.param.name); });

TEST(ImportSummaryTest, SummaryKeepsItsLabelsAndBlanks) {
    RunCounts counts;
    counts.newCustomers = 3;
    counts.newShipToCustomers = 1;
    counts.newOrders = 12;
    counts.newClubs = 2;
    counts.newBackOrders = 4;
    counts.newItems = 31;
    counts.pendingOrders = 5;
    expectGolden("summary", importSummaryText(counts, 7));
}

// The counters are the sums of the rows' outcomes; rows without an outcome count nothing;
// the first and last numbers are those of the first and last rows written that made one.
TEST_P(ImportEnginePartsTest, CountsComeFromTheRowsOutcomes) {
    const auto outcome = [](int64_t seq, int64_t first, int64_t last, int64_t orders) {
        return Fields{{"imp_done", Value(true)},        {"imp_seq", Value(seq)},
                      {"imp_first", Value(first)},      {"imp_last", Value(last)},
                      {"imp_nproc", Value(int64_t{1})}, {"imp_ncust", Value(int64_t{1})},
                      {"imp_nodr", Value(orders)},      {"imp_nitem", Value(orders * 2)},
                      {"imp_npend", Value(int64_t{0})}, {"imp_nbko", Value(int64_t{1})}};
    };
    staged(1, outcome(3, 5003, 5003, 1));
    staged(2, outcome(1, 5001, 1000015001, 1));
    staged(3, outcome(2, 0, 0, 0));  // a customer-only row
    staged(4, {{"imp_done", Value(false)}, {"imp_nodr", Value(int64_t{9})}});
    staged(5, outcome(4, 7001, 7001, 2));
    core::Session& s = begin();
    const RunCounts counts = countsFromOutcomes(s);
    EXPECT_EQ(counts.processed, 4);
    EXPECT_EQ(counts.newCustomers, 4);
    EXPECT_EQ(counts.newOrders, 4);
    EXPECT_EQ(counts.newItems, 8);
    EXPECT_EQ(counts.newBackOrders, 4);
    EXPECT_EQ(counts.pendingOrders, 0);
    EXPECT_EQ(counts.firstNumber, 5001);
    EXPECT_EQ(counts.lastNumber, 7001);
}

// The run's record: found open with the rows done so far and the question's text, closed
// with the run, and closed too when a new run's rows are staged over it.
TEST_P(ImportEnginePartsTest, ARunRecordIsFoundUntilItIsClosed) {
    staged(1, {{"imp_done", Value(true)}});
    staged(2, {{"imp_done", Value(true)}});
    staged(3);
    core::Session& s = begin();
    EXPECT_FALSE(openImportRun(s).has_value());
    ImportRun run(s, "WEB", 42, "/in/WEB0412.LOG");
    run.inputs = {"/in/WEB0412.DBF", "/in/WEB0412I.DBF"};
    recordImportRun(s, run, "Web orders", 3, 3);
    std::optional<OpenImportRun> open = openImportRun(s);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->batchNumber, 42);
    EXPECT_EQ(open->sourceCode, "WEB");
    EXPECT_EQ(open->process, "Web orders");
    EXPECT_EQ(open->processRecno, 3);
    EXPECT_EQ(open->logFile, "/in/WEB0412.LOG");
    EXPECT_EQ(open->inputs, (std::vector<std::string>{"/in/WEB0412.DBF", "/in/WEB0412I.DBF"}));
    EXPECT_EQ(open->done, 2);
    EXPECT_EQ(open->selected, 3);
    EXPECT_EQ(interruptedRunQuestion(*open),
              "An import run (batch 42) was interrupted after 2 of 3 orders. Finish it now?");

    ImportRun next(s, "WEB", 43, "/in/WEB0413.LOG");
    recordImportRun(s, next, "Web orders", 3, 1);
    open = openImportRun(s);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->batchNumber, 43);
    closeImportRunRecord(s, 43);
    EXPECT_FALSE(openImportRun(s).has_value());
    EXPECT_EQ(rows("import_runs", {"batchnum", "closed"}),
              (std::vector<std::string>{"42|T", "43|T"}));
}

// The special-SKU report: one row per customer imported today whose unprocessed order with
// an other-order number has a line of a flagged SKU; printed on Yes.
TEST_P(ImportEnginePartsTest, SpecialSkuReportListsEachCustomerOnce) {
    const Date today(2024, 3, 5);
    sku("GOLD", 0, true);
    sku("MUG", 0, false);
    const auto customer = [&](int64_t custnum, const std::string& last, Date imported) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"firstname", Value("Al")},
                   {"lastname", Value(last)},
                   {"city", Value("Troy")},
                   {"phone", Value("(555) 000-0001")},
                   {"importdate", Value(imported)}});
    };
    const auto order = [&](int64_t ordernum, int64_t custnum, const std::string& oth,
                           bool processed, const std::string& item) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"oth_odrnum", Value(oth)},
                   {"processed", Value(processed)}});
        appendRow(data(), "items", {{"ordernum", Value(ordernum)}, {"item", Value(item)}});
    };
    customer(200, "Baker", today);
    customer(100, "Adams", today);
    customer(300, "Cole", Date(2024, 3, 4));  // imported yesterday
    customer(400, "Dunn", today);
    customer(500, "Eve", today);
    order(1001, 100, "W1", false, "GOLD");
    order(1002, 100, "W2", false, "GOLD");  // the same customer again
    order(1003, 200, "W3", false, "GOLD");
    order(1004, 300, "W4", false, "GOLD");
    order(1005, 400, "", false, "GOLD");   // keyed, not imported
    order(1006, 500, "W6", true, "GOLD");  // processed
    order(1007, 500, "W7", false, "MUG");  // no flagged SKU
    core::Session& s = begin();
    ui().expectYesNo(std::string(kSpecialSkuQuestion), true);
    EXPECT_TRUE(specialSkuReport(s));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "custodrs");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDefault);
    std::vector<std::string> got;
    for (const Record& row : report.records) {
        got.push_back(std::to_string(platform::integerOf(row.get("custnum"))) + "|" +
                      platform::rtrim(platform::textOf(row.get("lastname"))) + "|" +
                      std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
                      platform::rtrim(platform::textOf(row.get("item"))) + "|" +
                      platform::rtrim(platform::textOf(row.get("desc"))));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"100|Adams|1001|GOLD|Desc GOLD",
                                             "200|Baker|1003|GOLD|Desc GOLD"}));
    // No: nothing printed. No row: no question.
    ui().expectYesNo(std::string(kSpecialSkuQuestion), false);
    EXPECT_FALSE(specialSkuReport(s));
    emptyTable("items");
    EXPECT_FALSE(specialSkuReport(s));
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ImportEnginePartsTest);

// --- the run -----------------------------------------------------------------------------

class ImportEngineRunTest : public ImportEnginePartsTest {
protected:
    void SetUp() override {
        ImportEnginePartsTest::SetUp();
        appendRow(data(), "import_orders_programs",
                  {{"process", Value("Web orders")},
                   {"program", Value("import_web_orders")},
                   {"sourcecode", Value("WEB")},
                   {"sales_id", Value("WEB")},
                   {"advert", Value("WEB")},
                   {"catnum", Value("1")},
                   {"dedup", Value("No")},
                   {"caddrcase", Value("As Is")},
                   {"lastimport", Value(int64_t{4})},
                   {"total", Value(Decimal(40))}});
        appendRow(
            data(), "catalogs",
            {{"catnum", Value(int64_t{1})}, {"cattitle", Value("Web")}, {"catcode", Value("WEB")}});
        appendRow(data(), "adverts", {{"advert", Value("WEB")}, {"active", Value(true)}});
        appendRow(data(), "skus",
                  {{"item", Value("MUG")},
                   {"sku", Value("MUG")},
                   {"active", Value(true)},
                   {"desc", Value("Mug")}});
        appendRow(data(), "skumast",
                  {{"sku", Value("MUG")},
                   {"active", Value(true)},
                   {"defaultdsc", Value("Mug")},
                   {"unlist", Value(money("8.50"))},
                   {"onhand", Value(int64_t{100})}});
        appendRow(data(), "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value("MUG")}});
        m_log = m_home.path() / "WEB0305.LOG";
    }

    /// A staged order of one mug, its totals agreeing with its line.
    void order(int64_t ordernum, const std::string& last, const Fields& more = {}) {
        Fields fields = {{"lastname", Value(last)},
                         {"addr", Value(std::to_string(ordernum) + " Main St")},
                         {"city", Value("Albany")},
                         {"state", Value("NY")},
                         {"zipcode", Value("12207")},
                         {"country", Value("USA")},
                         {"date", Value(Date(2024, 3, 4))},
                         {"source", Value("WEB")},
                         {"shipvia", Value(int64_t{1})},
                         {"webcustnum", Value(ordernum + 700)},
                         {"mop", Value("C")},
                         {"subtotal", Value(money("8.50"))},
                         {"total", Value(money("8.50"))}};
        fields.insert(fields.end(), more.begin(), more.end());
        staged(ordernum, fields);
        line(ordernum, "MUG", 1, "8.50");
    }

    /// The process row current, as the batch window leaves it, and the engine run.
    int run(core::Session& s, int64_t batch = 77) {
        platform::Table& programs = core::storedTable(s, "import_orders_programs");
        programs.goTop();
        ImportRun importRun(s, "WEB", batch, m_log);
        importRun.inputs = {m_home.path() / "WEB0305.DBF"};
        EXPECT_TRUE(openStagingTables(s));
        const int status = import_orders(importRun);
        CloseImportTables(s);
        return status;
    }

    std::vector<std::string> summaries() { return ui().messages(platform::MessageKind::MessBig); }

    testing::TempDir m_home;
    fs::path m_log;
};

// The refusals, the pending conditions and a customer-only row of one run: each row's
// outcome, the batch row, the process counters, the exceptions and the summary.
TEST_P(ImportEngineRunTest, RowsAreRefusedPendedOrImportedByTheirChecks) {
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{900})}, {"oth_odrnum", Value("R2")}});
    order(1, "Adams");
    order(2, "Baker");                                          // imported before as R2
    order(3, "", {{"firstname", Value("")}});                   // no name at all
    order(4, "Dunn", {{"subtotal", Value(money("9.00"))}});     // its lines do not add up
    order(5, "Eve", {{"callreason", Value("PROSPECT ONLY")}});  // a customer only
    order(6, "Ford", {{"import", Value(false)}});               // not selected
    core::Session& s = begin();
    ui().expectYesNo(std::string(kPrintExceptionsQuestion), false);
    EXPECT_EQ(run(s), 0);

    EXPECT_EQ(rows("import_orders", {"ordernum", "import", "pending", "holdreason", "imp_done"}),
              (std::vector<std::string>{
                  "1|T|F||T",
                  "2|F|F|Order# R2 exists as # 900|T",
                  "3|T|T|Insufficient customer information.|T",
                  "4|T|T|Item total does not match order subtotal|T",
                  "5|T|F||T",
                  "6|F|F||F",
              }));
    EXPECT_EQ(
        rows("import_orders_batches", {"source", "batchnum", "imported", "pending", "notimport"}),
        (std::vector<std::string>{"WEB|77|3|2|2"}));
    EXPECT_EQ(rows("import_orders_programs", {"lastimport", "total"}),
              (std::vector<std::string>{"3|43.00"}));
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum", "impbatch", "holdreason"}),
              (std::vector<std::string>{"2|77|Order# R2 exists as # 900",
                                        "6|77|Not Selected for Import"}));
    EXPECT_EQ(rows("import_runs", {"batchnum", "source", "process", "selected", "closed"}),
              (std::vector<std::string>{"77|WEB|Web orders|5|T"}));
    const std::vector<std::string> shown = summaries();
    ASSERT_EQ(shown.size(), 1U);
    expectGolden("checks_summary", shown[0]);
    expectGolden("checks_log", testing::readFile(m_log));
    std::vector<std::string> progress;
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::ProgressText) {
            progress.push_back(entry.text);
        }
    }
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Processing: 1 of 6 Orders.", "Processing: 2 of 6 Orders.",
                                        "Processing: 3 of 6 Orders."}));
    finish();
}

// What the run reads once (the card types, the country codes, the pass's staged lines) and
// the new customer's state taken from its insert still give every row its own.
TEST_P(ImportEngineRunTest, EachRowKeepsItsOwnCardTypeCountryStateAndLines) {
    appendRow(data(), "country", {{"countrycd", Value("US")}, {"countrynm", Value("USA")}});
    appendRow(data(), "country", {{"countrycd", Value("CA")}, {"countrynm", Value("Canada")}});
    appendRow(data(), "pmtmthds",
              {{"methodkey", Value("W")},
               {"pmtmethod", Value("Visa")},
               {"creditcard", Value(true)}});
    appendRow(data(), "pmtmthds",
              {{"methodkey", Value("K")},
               {"pmtmethod", Value("MasterCard")},
               {"creditcard", Value(true)}});
    order(1, "Adams", {{"card_num", Value("4111111111111111")}});
    order(2, "Baker",
          {{"state", Value("ON")},
           {"country", Value("canada")},
           {"card_num", Value("5555555555554444")}});
    order(3, "Cole", {{"state", Value("MA")}, {"card_num", Value("4012888888881881")}});
    emptyTable("import_items");
    line(1, "MUG", 1, "8.50");
    line(2, "MUG", 1, "8.50");
    line(3, "MUG", 1, "8.50");
    line(2, "MUG", 2, "4.25");  // staged after the third order's line
    core::Session& s = begin();
    ui().expectYesNo(std::string(kPrintExceptionsQuestion), false);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(rows("cust", {"lastname", "state", "country"}),
              (std::vector<std::string>{"Adams|NY|US", "Baker|ON|CA", "Cole|MA|US"}));
    const std::vector<std::string> made = rows("orders", {"ordernum", "cardtype", "taxstate"});
    ASSERT_EQ(made.size(), 3U);
    std::vector<std::string> numbers;
    for (const std::string& row : made) {
        numbers.push_back(row.substr(0, row.find('|')));
    }
    EXPECT_EQ(made, (std::vector<std::string>{numbers[0] + "|W|NY", numbers[1] + "|K|ON",
                                              numbers[2] + "|W|MA"}));
    EXPECT_EQ(rows("items", {"ordernum", "quanto", "it_total"}),
              (std::vector<std::string>{numbers[0] + "|1|8.50", numbers[1] + "|1|8.50",
                                        numbers[1] + "|2|8.50", numbers[2] + "|1|8.50"}));
    EXPECT_EQ(rows("import_orders", {"ordernum", "pending", "imp_done"}),
              (std::vector<std::string>{"1|F|T", "2|T|T", "3|F|T"}));
    finish();
}

// A pass holds its rows' locks a bounded run at a time: the rows on both sides of a run's
// end are converted like the others, each once.
TEST_P(ImportEngineRunTest, RowsPastTheFirstRunOfHeldLocksAreConvertedOnce) {
    constexpr int64_t kOrders = 502;
    {
        // Stock for every order, so none is split into a back order.
        auto stock = data().open(*m_registry.find("skumast"), "skumast_set");
        stock->goTop();
        stock->replace("onhand", Value(int64_t{1000}));
    }
    for (int64_t n = 1; n <= kOrders; ++n) {
        order(n, "Last" + std::to_string(n));
    }
    core::Session& s = begin();
    EXPECT_EQ(run(s), 0);
    const std::vector<std::string> done = rows("import_orders", {"ordernum", "imp_done"});
    ASSERT_EQ(done.size(), static_cast<size_t>(kOrders));
    for (int64_t n = 1; n <= kOrders; ++n) {
        EXPECT_EQ(done[static_cast<size_t>(n - 1)], std::to_string(n) + "|T");
    }
    EXPECT_EQ(rows("orders", {"ordernum"}).size(), static_cast<size_t>(kOrders));
    EXPECT_EQ(rows("items", {"ordernum"}).size(), static_cast<size_t>(kOrders));
    EXPECT_EQ(rows("cust", {"lastname"}).size(), static_cast<size_t>(kOrders));
    finish();
}

// No row selected: nothing recorded, no batch row, no summary, nothing kept.
TEST_P(ImportEngineRunTest, NoSelectedRowLeavesNoTrace) {
    order(1, "Adams", {{"import", Value(false)}});
    core::Session& s = begin();
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(rows("import_orders_batches", {"batchnum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("import_runs", {"batchnum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(summaries(), std::vector<std::string>{});
    finish();
}

// A row whose order cannot be written whole is rolled back with the customer made for it
// and refused with the order step's message; the rows after it go on.
TEST_P(ImportEngineRunTest, ARowThatCannotBeWrittenWholeLeavesNothing) {
    order(1, "Adams");
    order(2, "Baker");
    order(3, "Cole");
    emptyTable("import_items");
    line(1, "MUG", 1, "8.50");
    line(2, "MUG", 0, "8.50");  // no quantity: the order step refuses the row
    line(3, "MUG", 1, "8.50");
    core::Session& s = begin();
    ui().expectYesNo(std::string(kPrintExceptionsQuestion), false);
    EXPECT_EQ(run(s), 0);
    const std::vector<std::string> staged =
        rows("import_orders", {"ordernum", "import", "custadded", "dvpcustnum", "imp_order"});
    ASSERT_EQ(staged.size(), 3U);
    EXPECT_EQ(staged[1], "2|F|F|0|0");
    EXPECT_EQ(rows("cust", {"lastname"}), (std::vector<std::string>{"Adams", "Cole"}));
    EXPECT_EQ(rows("orders", {"custnum"}).size(), 2U);
    EXPECT_EQ(rows("import_orders_batches", {"imported", "notimport"}),
              (std::vector<std::string>{"2|1"}));
    const std::vector<std::string> kept = rows("import_exceptions_orders", {"holdreason"});
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_FALSE(kept[0].empty());
    finish();
}

// A cancel stops the run after the row it was pressed in; the next importer start offers
// to finish it, No leaves it, Yes converts only the rows not done and closes the run once.
TEST_P(ImportEngineRunTest, ACancelledRunIsFinishedAtTheNextStart) {
    order(1, "Adams");
    order(2, "Baker");
    order(3, "Cole");
    core::Session& s = begin();
    ui().cancelProgressAfter(1);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(rows("import_orders", {"ordernum", "imp_done"}),
              (std::vector<std::string>{"1|T", "2|F", "3|F"}));
    EXPECT_EQ(rows("import_orders_batches", {"batchnum"}), std::vector<std::string>{});
    EXPECT_EQ(summaries(), std::vector<std::string>{});
    const std::string question =
        "An import run (batch 77) was interrupted after 1 of 3 orders. Finish it now?";
    ui().expectYesNo(question, false);
    EXPECT_EQ(offerInterruptedRun(s), InterruptedRun::Declined);
    EXPECT_EQ(rows("import_orders", {"imp_done"}), (std::vector<std::string>{"T", "F", "F"}));
    ui().expectYesNo(question, true);
    EXPECT_EQ(offerInterruptedRun(s), InterruptedRun::Finished);
    EXPECT_EQ(rows("import_orders", {"ordernum", "imp_done", "imp_seq"}),
              (std::vector<std::string>{"1|T|1", "2|T|2", "3|T|3"}));
    EXPECT_EQ(rows("cust", {"lastname"}), (std::vector<std::string>{"Adams", "Baker", "Cole"}));
    EXPECT_EQ(rows("orders", {"custnum"}).size(), 3U);
    EXPECT_EQ(rows("import_orders_batches", {"batchnum", "imported", "notimport"}),
              (std::vector<std::string>{"77|3|0"}));
    EXPECT_EQ(rows("import_orders_programs", {"lastimport", "total"}),
              (std::vector<std::string>{"3|43.00"}));
    const std::vector<std::string> shown = summaries();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].find("orders added:        3\r"), std::string::npos) << shown[0];
    EXPECT_EQ(offerInterruptedRun(s), InterruptedRun::None);
    finish();
}

// With the duplicate check on, a row whose customer may exist waits for pass 2, after every
// other row, where the dialog asks; the processed count and the log's numbering go on
// across the passes.
TEST_P(ImportEngineRunTest, ARowWithPossibleDuplicatesWaitsForPassTwo) {
    emptyTable("import_orders_programs");
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Web orders")},
               {"sourcecode", Value("WEB")},
               {"sales_id", Value("WEB")},
               {"advert", Value("WEB")},
               {"catnum", Value("1")},
               {"dedup", Value("Yes")},
               {"caddrcase", Value("As Is")}});
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{500})},
               {"custtype", Value("O")},
               {"active", Value(true)},
               {"firstname", Value("Ann")},
               {"lastname", Value("Baker")},
               {"addr", Value("2 Main St")},
               {"addr2", Value("Apt 1")},
               {"city", Value("Albany")},
               {"state", Value("NY")},
               {"zipcode", Value("12207")},
               {"country", Value("USA")}});
    order(1, "Adams");
    order(2, "Baker");
    order(3, "Cole");
    core::Session& s = begin();
    screens().expect(CustDups::kFormName, [](platform::ScreenModel& model) {
        auto& dialog = dynamic_cast<CustDups&>(model);
        dialog.highlight(0);
        dialog.appendOrders();
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(rows("import_orders", {"ordernum", "secondpass", "dvpcustnum", "imp_seq"}),
              (std::vector<std::string>{"1|F|" + rows("import_orders", {"dvpcustnum"})[0] + "|1",
                                        "2|T|500|3",
                                        "3|F|" + rows("import_orders", {"dvpcustnum"})[2] + "|2"}));
    const std::string log = testing::readFile(m_log);
    const size_t third = log.find("Processing order 3 for customer 702\r\n");
    EXPECT_NE(third, std::string::npos) << log;
    EXPECT_LT(log.find("Processing order 2 for customer 703\r\n"), third) << log;
    finish();
}

// With the staged numbers kept, the number counters are brought up to the highest numbers
// the run stored, so the next number drawn is a new one.
TEST_P(ImportEngineRunTest, KeptNumbersBringTheCountersUpToDate) {
    emptyTable("import_orders_programs");
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Store orders")},
               {"sourcecode", Value("WEB")},
               {"sales_id", Value("WEB")},
               {"advert", Value("WEB")},
               {"catnum", Value("1")},
               {"dedup", Value("No")},
               {"use_ex_nos", Value(true)}});
    order(5001, "Adams", {{"custnum", Value(int64_t{3001})}});
    emptyTable("import_items");
    appendRow(data(), "import_items",
              {{"ordernum", Value(int64_t{5001})},
               {"sku", Value("MUG")},
               {"item", Value("MUG")},
               {"qty", Value(int64_t{1})},
               {"itemnum", Value(int64_t{7001})},
               {"quanto", Value(int64_t{1})},
               {"it_unlist", Value(money("8.50"))},
               {"it_total", Value(money("8.50"))},
               {"list_cost", Value(money("8.50"))},
               {"ext_cost", Value(money("8.50"))}});
    core::Session& s = begin();
    // The order counter exists from before: order numbers are drawn without a look at the
    // table, so only the update after the run moves it past the kept number.
    ASSERT_EQ(core::GetRecNo(s, "orders", "ordernum"), 1);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(rows("orders", {"ordernum", "custnum"}), (std::vector<std::string>{"5001|3001"}));
    EXPECT_EQ(core::GetRecNo(s, "orders", "ordernum"), 5002);
    EXPECT_EQ(core::GetRecNo(s, "cust", "custnum"), 3002);
    EXPECT_EQ(core::GetRecNo(s, "items", "itemnum"), 7002);
    finish();
}

// With drop-ship items separated, the run splits before it converts: an order of two
// vendors' lines and an ordinary line becomes three orders, an order of one vendor's lines
// stays one order carrying its own number, and an order of vendors' lines only is not
// converted itself while its vendors' parts are.
TEST_P(ImportEngineRunTest, DropShipOrdersAreSplitBeforeTheyAreConverted) {
    {
        auto settings = data().open(*m_registry.find("settings_import_orders"), "settings_set");
        settings->goTop();
        if (settings->eof()) {
            appendRow(data(), "settings_import_orders", {{"sep_ds_itm", Value(true)}});
        } else {
            settings->replace("sep_ds_itm", Value(true));
        }
    }
    for (const auto& [code, vendor] :
         {std::pair{"TENT", int64_t{7}}, std::pair{"STOVE", int64_t{9}}}) {
        appendRow(data(), "skus",
                  {{"item", Value(code)},
                   {"sku", Value(code)},
                   {"active", Value(true)},
                   {"desc", Value(code)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(code)},
                   {"active", Value(true)},
                   {"defaultdsc", Value(code)},
                   {"dropship", Value(true)},
                   {"vendornum", Value(vendor)},
                   {"unlist", Value(money("10.00"))},
                   {"onhand", Value(int64_t{100})}});
        appendRow(data(), "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(code)}});
    }
    // The references are the order numbers, as a part finds its order's customer by them.
    order(1, "Adams",
          {{"refno", Value("1")},
           {"subtotal", Value(money("38.50"))},
           {"total", Value(money("38.50"))}});
    order(2, "Baker",
          {{"refno", Value("2")},
           {"subtotal", Value(money("20.00"))},
           {"total", Value(money("20.00"))}});
    order(3, "Cole",
          {{"refno", Value("3")},
           {"subtotal", Value(money("30.00"))},
           {"total", Value(money("30.00"))}});
    emptyTable("import_items");
    line(1, "MUG", 1, "8.50");
    line(1, "TENT", 1, "10.00");
    line(1, "STOVE", 2, "10.00");
    line(2, "TENT", 2, "10.00");
    line(3, "TENT", 1, "10.00");
    line(3, "STOVE", 2, "10.00");
    core::Session& s = begin();
    ui().expectYesNo(std::string(kPrintExceptionsQuestion), false);
    EXPECT_EQ(run(s), 0);

    EXPECT_EQ(rows("import_orders",
                   {"ordernum", "import", "ds_orderno", "subtotal", "pending", "imp_done"}),
              (std::vector<std::string>{
                  "1|T|0|8.50|F|T",
                  "2|T|2|20.00|F|T",
                  "3|F|0|0.00|F|F",
                  "4|T|1|10.00|F|T",
                  "5|T|1|20.00|F|T",
                  "6|T|3|10.00|F|T",
                  "7|T|3|20.00|F|T",
              }));
    // Six orders, each with the lines of one vendor, under one customer per staged order.
    std::vector<std::string> lines;
    auto orders = data().open(*m_registry.find("orders"), "orders_read");
    auto items = data().open(*m_registry.find("items"), "items_read");
    auto cust = data().open(*m_registry.find("cust"), "cust_read");
    std::map<int64_t, std::string> lastnames;
    for (cust->goTop(); !cust->eof(); cust->skip()) {
        lastnames[platform::integerOf(cust->get("custnum"))] =
            platform::rtrim(platform::textOf(cust->get("lastname")));
    }
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t ordernum = platform::integerOf(orders->get("ordernum"));
        std::string text = lastnames[platform::integerOf(orders->get("custnum"))] + ":";
        for (items->goTop(); !items->eof(); items->skip()) {
            if (platform::integerOf(items->get("ordernum")) == ordernum) {
                text += " " + platform::rtrim(platform::textOf(items->get("item"))) + "x" +
                        std::to_string(platform::integerOf(items->get("quanto")));
            }
        }
        text += " " + platform::decimalOf(orders->get("subtotal")).toString(2);
        lines.push_back(text);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Adams: MUGx1 8.50", "Adams: STOVEx2 20.00",
                                               "Adams: TENTx1 10.00", "Baker: TENTx2 20.00",
                                               "Cole: STOVEx2 20.00", "Cole: TENTx1 10.00"}));
    // A part finds its customer through its origin order; an origin order not converted
    // gives none, so each part of it makes its own.
    EXPECT_EQ(rows("cust", {"lastname"}),
              (std::vector<std::string>{"Adams", "Baker", "Cole", "Cole"}));
    EXPECT_EQ(rows("import_orders_batches", {"imported", "pending", "notimport"}),
              (std::vector<std::string>{"6|0|1"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ImportEngineRunTest);

}  // namespace
}  // namespace quorvane::import

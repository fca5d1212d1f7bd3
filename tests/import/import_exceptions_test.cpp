/*
 * Checks how staged orders left out of an import are copied into the kept exception tables, and
 * how the report form lists those rows together with pending orders. The helpers write rows
 * straight into the data set; a test then opens a session with begin(), runs the copy or the form,
 * and reads the result back through rows() or a table opened beside the session. Questions and
 * forms are announced to the scripted user interface before the code that raises them runs, and
 * finish() closes the scripted session. The expected texts depend on the helpers' fixed values, so
 * a changed default there changes results in several tests.
 */
#include "import/import_exceptions.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using import::ImportExceptionsOrdersReport;
using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The copy stamps this date on the rows it keeps (03/05/2024 below) and the form's Today range
// starts and ends on it, so it has to agree with the clock the rig hands to the session.
const Date kToday(2024, 3, 5);  // the rig's clock

// Seeds the item master with just MUG and CAP. The tests use HAT, ZIP and NONE as items without a
// master row, so adding one of those here would give their lines a description and break the
// expected texts.
class ImportExceptionsTest : public DataSetScreenTest {
protected:
    // The base set-up runs before the first appendRow, because the rows go into the data set that
    // the base fixture owns.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "skumast", {{"sku", Value("MUG")}, {"defaultdsc", Value("Coffee mug")}});
        appendRow(data(), "skumast", {{"sku", Value("CAP")}, {"defaultdsc", Value("Ball cap")}});
    }

    // Stages an order whose reference follows from its number: 5 gives R5. The blanks around the
    // first name are deliberate, since the printed report must show "Ann Able". The order date of
    // March 1 lies before the clock's day, so an order found under Today was found by its import
    // date.
    void staged(int64_t ordernum, bool import, const std::string& reason = "",
                const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"refno", Value("R" + std::to_string(ordernum))},
                         {"import", Value(import)},
                         {"holdreason", Value(reason)},
                         {"firstname", Value(" Ann ")},
                         {"lastname", Value("Able")},
                         {"addr", Value("1 Main St")},
                         {"city", Value("Boston")},
                         {"state", Value("MA")},
                         {"zipcode", Value("02110")},
                         {"date", Value(Date(2024, 3, 1))},
                         {"total", Value(Decimal::parseOrThrow("12.50"))}};
        // Extra fields go behind the defaults without a check for repeated names. The tests pass
        // card fields here, which the defaults do not contain.
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "import_orders", fields);
    }
    // Needs no order row for its number; a line without one is a case of its own below. The empty
    // default description lets the copy look one up in the item master.
    void stagedLine(int64_t ordernum, const std::string& sku, const std::string& desc = "",
                    int64_t qty = 1) {
        appendRow(data(), "import_items",
                  {{"ordernum", Value(ordernum)},
                   {"sku", Value(sku)},
                   {"desc", Value(desc)},
                   {"qty", Value(qty)},
                   {"ext_cost", Value(Decimal::parseOrThrow("5.25"))}});
    }
    /// A kept exception order of an earlier run, and a line of it.
    void keptOrder(int64_t ordernum, const std::string& refno, Date impdate, int64_t batch) {
        // Goes around the copy, so a test can choose the import date and batch freely, for example
        // a run of 1990 with batch 0.
        appendRow(data(), "import_exceptions_orders",
                  {{"ordernum", Value(ordernum)},
                   {"refno", Value(refno)},
                   {"impdate", Value(impdate)},
                   {"impbatch", Value(batch)},
                   {"firstname", Value("Bo")},
                   {"lastname", Value("Brown")},
                   {"holdreason", Value("Bad zip")}});
    }
    // A kept line carries no batch number. It belongs to its order by number alone, so two kept
    // orders with the same number share all lines of that number.
    void keptLine(int64_t ordernum, const std::string& sku, const std::string& desc = "") {
        appendRow(data(), "import_exceptions_items",
                  {{"ordernum", Value(ordernum)},
                   {"sku", Value(sku)},
                   {"desc", Value(desc)},
                   {"qty", Value(int64_t{2})}});
    }
    // Writes the order and one line for three caps. The given date goes into both createdate and
    // odr_date. The line's 30.00 differs from the order's 40.00 so that a report mixing up the two
    // amounts is noticed.
    void pendingOrder(int64_t ordernum, int64_t custnum, Date created, bool pending = true) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"pending", Value(pending)},
                   {"createdate", Value(created)},
                   {"odr_date", Value(created)},
                   {"oth_odrnum", Value("WEB-" + std::to_string(ordernum))},
                   {"holdreason", Value("Credit hold")},
                   {"odr_total", Value(Decimal::parseOrThrow("40.00"))}});
        // The line has no description, so "Ball cap" on the report has to come from the item
        // master.
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"item", Value("CAP")},
                   {"quanto", Value(int64_t{3})},
                   {"it_total", Value(Decimal::parseOrThrow("30.00"))}});
    }
    // A pending order reaches the report with this row's name and city. Without a customer row it
    // is left out, as order 300 shows in the range test.
    void customer(int64_t custnum) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"firstname", Value("Cy")},
                   {"lastname", Value("Cole")},
                   {"city", Value("Denver")}});
    }

    /// Every row of a data-set table in natural order, as "field=value" joined by "|".
    std::vector<std::string> rows(const char* table, const std::vector<const char*>& fields) {
        std::vector<std::string> found;
        // Opens the table a second time under its own name as alias, apart from the session's work
        // areas, so the result is what was stored and no position of the session moves.
        auto t = data().open(*m_registry.find(table), table);
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            bool first = true;
            for (const char* field : fields) {
                const Value& v = t->get(field);
                // Picks the text form by type: March 5, 2024 becomes "03/05/2024", true becomes
                // "T", and what is neither date, logical nor integer goes through textOf. Just
                // trailing blanks are cut, so leading ones would show up in a comparison.
                std::string text = v.isDate()      ? v.date().toMdy()
                                   : v.isLogical() ? (v.logical() ? "T" : "F")
                                   : v.isInteger() ? std::to_string(platform::integerOf(v))
                                                   : platform::rtrim(platform::textOf(v));
                // Empty fields keep their separator, so columns stay countable: order 4 with five
                // empty card fields reads "4|||||".
                line += (first ? "" : "|") + text;
                first = false;
            }
            found.push_back(line);
        }
        return found;
    }
};

// Covers the copy's choices in one run: an imported order, two without a reason, one with a
// reason, a line without an order, and lines kept earlier.
TEST_P(ImportExceptionsTest, RowsNotImportedAreKeptWithTheirLinesBatchDateAndReason) {
    staged(1, true);
    staged(2, false);
    staged(3, false, "Invalid zip code");
    staged(4, false);  // no lines: kept, but never on the report
    stagedLine(1, "MUG");
    stagedLine(2, "MUG");
    stagedLine(2, "HAT", "Straw hat");
    stagedLine(3, "CAP", "My cap");
    stagedLine(9, "ZIP");  // its order row is missing
    keptLine(70, "MUG");   // an earlier run's line without a description
    keptLine(71, "NONE");
    core::Session& s = begin();

    const import::ExceptionsCopy copied = import::copyImportExceptions(s, 17);
    // Orders 2, 3 and 4 are kept, the last one although it has no lines. The four lines are two of
    // order 2, one of order 3 and the one of number 9, whose missing order row does not stop it
    // from being kept.
    EXPECT_EQ(copied.orders, 3);
    EXPECT_EQ(copied.lines, 4);
    // An order left out without a reason gets "Not Selected for Import", while order 3 keeps the
    // reason it was staged with.
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum", "impbatch", "impdate", "holdreason"}),
              (std::vector<std::string>{"2|17|03/05/2024|Not Selected for Import",
                                        "3|17|03/05/2024|Invalid zip code",
                                        "4|17|03/05/2024|Not Selected for Import"}));
    EXPECT_EQ(rows("import_exceptions_items", {"ordernum", "sku", "desc"}),
              (std::vector<std::string>{"70|MUG|Coffee mug", "71|NONE|", "2|MUG|Coffee mug",
                                        "2|HAT|Straw hat", "3|CAP|My cap", "9|ZIP|"}));
    // The staging tables keep their rows.
    EXPECT_EQ(rows("import_orders", {"ordernum"}).size(), 4U);
    EXPECT_EQ(rows("import_items", {"ordernum"}).size(), 5U);
    finish();
}

// The one line belongs to an imported order, so it must not be taken for a line without an order.
TEST_P(ImportExceptionsTest, EveryRowImportedCopiesNothing) {
    staged(1, true);
    stagedLine(1, "MUG");
    core::Session& s = begin();
    const import::ExceptionsCopy copied = import::copyImportExceptions(s, 5);
    EXPECT_EQ(copied.orders, 0);
    EXPECT_EQ(copied.lines, 0);
    EXPECT_TRUE(rows("import_exceptions_orders", {"ordernum"}).empty());
    EXPECT_TRUE(rows("import_exceptions_items", {"ordernum"}).empty());
    finish();
}

TEST_P(ImportExceptionsTest, CardNumbersAreKeptEncryptedAndTheSecurityCodeIsNot) {
    core::Session& s = begin();
    std::string error;
    platform::CardVault* vault = s.context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    // Encrypted under the context the copy uses for staged cards. The text is held on to because
    // the end of the test compares the kept column with it unchanged.
    const std::string protectedCard =
        vault->encrypt("5500000000000004", import::kStagedCardContext);
    // Order 2 arrives with a clear, dashed number and no derived fields, so the copy has to work
    // out the mask, the first six, the last four, the encrypted form and the keyed hash itself.
    staged(2, false, "",
           {{"card_num", Value("4111-1111-1111-1111")},
            {"cvv2", Value("123")},
            {"cvv2_enc", Value(vault->encrypt("123"))}});
    // Order 3 already has its derived fields and a masked number; the copy has nothing left to
    // encrypt and must carry them over.
    staged(3, false, "",
           {{"card_num", Value("************0004")},
            {"card_num_enc", Value(protectedCard)},
            {"card_num_hmac", Value(vault->keyedHash("5500000000000004"))},
            {"card_num_first6", Value("550000")},
            {"card_num_last4", Value("0004")}});
    // Without a card the derived fields stay empty and no mask is made up.
    staged(4, false);

    (void)import::copyImportExceptions(s, 8);
    // The dashed number becomes twelve asterisks and 1111, with 411111 as its first six. Both
    // security code columns end up empty, the encrypted one included.
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum", "card_num", "card_num_first6",
                                                "card_num_last4", "cvv2", "cvv2_enc"}),
              (std::vector<std::string>{"2|************1111|411111|1111||",
                                        "3|************0004|550000|0004||", "4|||||"}));
    auto kept = data().open(*m_registry.find("import_exceptions_orders"), "kept");
    kept->goTop();
    std::string why;
    // Decryption has to name the same context the card was encrypted with. The result is the
    // sixteen digits without dashes, and the keyed hash is taken over that same form.
    const auto clear = vault->decrypt(platform::textOf(kept->get("card_num_enc")), why,
                                      import::kStagedCardContext);
    ASSERT_TRUE(clear) << why;
    EXPECT_EQ(clear->reveal(), "4111111111111111");
    EXPECT_EQ(platform::textOf(kept->get("card_num_hmac")), vault->keyedHash("4111111111111111"));
    kept->skip();
    // The equal text shows that order 3's encrypted number was passed on as it was, not decrypted
    // and encrypted anew.
    EXPECT_EQ(platform::textOf(kept->get("card_num_enc")), protectedCard);
    finish();
}

TEST_P(ImportExceptionsTest, TheRunAsksForTheReportAndOpensItsFormOnYes) {
    staged(2, false);
    core::Session& s = begin();
    // Answering No skips the form, but the rows are kept regardless: batch 3 appears in the final
    // check.
    ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), false);
    import::l_import_exceptions(s, 3);
    EXPECT_TRUE(screens().shown.empty());
    ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), true);
    // The expected form must be registered before the second run, which opens it from inside the
    // call; the handler closes it again so the run can return.
    screens().expectForm<ImportExceptionsOrdersReport>(
        [](ImportExceptionsOrdersReport& form) { form.exit(); });
    import::l_import_exceptions(s, 4);
    // The copy leaves the staged row in place, so a second run keeps the same order again under
    // its own batch instead of replacing the first.
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum", "impbatch"}),
              (std::vector<std::string>{"2|3", "2|4"}));
    finish();
}

TEST_P(ImportExceptionsTest, TheFormOpensOnTodayWithPendingOrdersAndTypingMakesItCustom) {
    core::Session& s = begin();
    // The constructor already sets both dates, the range and the pending tick; nothing is chosen
    // before these checks.
    ImportExceptionsOrdersReport form(s);
    EXPECT_EQ(form.begdate(), kToday);
    EXPECT_EQ(form.enddate(), kToday);
    EXPECT_EQ(form.range(), core::ReportRange::Today);
    EXPECT_TRUE(form.includePending());
    EXPECT_EQ(ImportExceptionsOrdersReport::kCaption, "Import  Exceptions Orders Report");
    // Choosing All moves the start to January 1, 1980 and leaves the end on today. Typing a date
    // afterwards turns the range into Custom, even though All was picked before.
    form.chooseRange(core::ReportRange::All);
    EXPECT_EQ(form.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(form.enddate(), kToday);
    form.setEnddate(Date(2024, 2, 1));
    EXPECT_EQ(form.range(), core::ReportRange::Custom);
    finish();
}

/// The report's rows for a range: exception rows of orders kept in it, grouped by reference,
/// then pending orders by number.
struct ReportCase {
    const char* name;
    core::ReportRange range;
    // Read for Custom cases alone; the other ranges leave both dates empty and let the form work
    // them out.
    Date begin;  // for Custom
    Date end;
    bool pending;
    std::vector<std::string> rows;  // refno|sku|pstatus in rptorder order; empty: the message
};

// A suite of its own on the same fixture, so it needs its own instantiation at the end.
class ImportExceptionsReportTest : public ImportExceptionsTest {};

// The expected rows belong to the data set up in the test below. Order 5 was kept twice with two
// lines, and each copy shows both lines: 2 x 2 = 4 rows, sorted by SKU. WEB-200 comes before
// WEB-1000 because pending orders sort by number; as plain text they would stand the other way
// round. The 1990 range asks for pending orders too, but none was created in that year.
std::vector<ReportCase> reportCases() {
    return {
        {"TodayWithPending",
         core::ReportRange::Today,
         {},
         {},
         true,
         {"R5|CAP|", "R5|CAP|", "R5|MUG|", "R5|MUG|", "R6|MUG|", "WEB-200|CAP|PENDING",
          "WEB-1000|CAP|PENDING"}},
        {"PendingOff",
         core::ReportRange::Today,
         {},
         {},
         false,
         {"R5|CAP|", "R5|CAP|", "R5|MUG|", "R5|MUG|", "R6|MUG|"}},
        {"AllReachesTheOldRun",
         core::ReportRange::All,
         {},
         {},
         false,
         {"OLD|HAT|", "R5|CAP|", "R5|CAP|", "R5|MUG|", "R5|MUG|", "R6|MUG|"}},
        {"CustomRangeOfTheOldRunAlone",
         core::ReportRange::Custom,
         Date(1990, 1, 1),
         Date(1990, 12, 31),
         true,
         {"OLD|HAT|"}},
        {"NothingInTheRange",
         core::ReportRange::Custom,
         Date(2000, 1, 1),
         Date(2000, 1, 2),
         true,
         {}},
    };
}

TEST_P(ImportExceptionsReportTest, RowsOfEachRangeInTheReportsOrder) {
    // Two runs of today both left out staged order 5: each order shows the lines of both.
    keptOrder(5, "R5", kToday, 1);
    keptLine(5, "MUG");
    keptOrder(5, "R5", kToday, 2);
    keptLine(5, "CAP");
    keptOrder(6, "R6", kToday, 2);
    keptLine(6, "MUG");
    keptOrder(7, "R7", kToday, 2);  // no lines: not on the report
    keptOrder(8, "OLD", Date(1990, 6, 1), 0);
    keptLine(8, "HAT");
    customer(40);
    pendingOrder(1000, 40, kToday);
    pendingOrder(200, 40, kToday);
    pendingOrder(300, 41, kToday);            // its customer is missing
    pendingOrder(400, 40, kToday, false);     // not pending
    pendingOrder(500, 40, Date(2024, 1, 1));  // created before the range

    // The same stored rows serve all cases; a fresh session and form per case keep one case's
    // range and tick from reaching the next.
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        ImportExceptionsOrdersReport form(s);
        form.chooseRange(c.range);
        // The dates are typed just for Custom, since setting one turns any other range into
        // Custom.
        if (c.range == core::ReportRange::Custom) {
            form.setBegdate(c.begin);
            form.setEnddate(c.end);
        }
        form.setIncludePending(c.pending);
        // The recorder collects requests over the whole loop, so a case is judged by the growth of
        // the count, not by the count itself.
        const size_t before = m_rig->reports.requests().size();
        // Drops the messages of the case before; otherwise the comparison for an empty range could
        // see them too.
        ui().clear();
        form.preview();
        EXPECT_EQ(form.lastRows(), c.rows);
        // An empty result gives the message and sends no report, so the printer never gets an
        // empty request.
        if (c.rows.empty()) {
            EXPECT_EQ(messages(),
                      std::vector<std::string>{std::string(import::kExceptionsNoRowsText)});
            EXPECT_EQ(m_rig->reports.requests().size(), before);
        } else {
            // A hard assertion, because calling back() on an empty list of requests would be
            // undefined.
            ASSERT_EQ(m_rig->reports.requests().size(), before + 1);
            const platform::RecordedReport& report = m_rig->reports.requests().back();
            EXPECT_EQ(report.layout, "import_exceptions_orders");
            EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
            EXPECT_EQ(report.records.size(), c.rows.size());
        }
        // The form has to close its work area whether it printed or just showed the message; the
        // next case gathers into the same name.
        EXPECT_EQ(s.area("exceptions"), nullptr);
        finish();
    }
}

TEST_P(ImportExceptionsReportTest, PendingRowsCarryTheOrdersValues) {
    customer(40);
    pendingOrder(1000, 40, kToday);
    // A web store's reference of 29 characters reaches the report whole.
    const std::string longRef = "WEB-20240305-000123456789-WEB";
    // The reference is written through a separate handle before begin(), so the session finds the
    // long value already stored.
    auto orders = data().open(*m_registry.find("orders"), "o");
    orders->goTop();
    orders->replace("oth_odrnum", Value(longRef));
    core::Session& s = begin();
    // Called directly, without the form, the gathered table stays open as the area "exceptions".
    // The caller has to close it, as the end of this test does.
    platform::Table& t = import::gatherExceptions(s, kToday, kToday, true);
    t.goTop();
    ASSERT_FALSE(t.eof());
    // A pending row leaves the exception number at 0; its real number is in ordernum.
    EXPECT_EQ(platform::integerOf(t.get("ie_odrnum")), 0);
    EXPECT_EQ(platform::textOf(t.get("refno")), longRef);
    EXPECT_EQ(platform::textOf(t.get("name")), "Cy Cole");
    EXPECT_EQ(platform::textOf(t.get("city")), "Denver");
    EXPECT_EQ(platform::textOf(t.get("desc")), "Ball cap");
    EXPECT_EQ(platform::integerOf(t.get("qty")), 3);
    // The line's amount comes from it_total and the order's from odr_total, hence the two
    // different values.
    EXPECT_EQ(platform::decimalOf(t.get("ext_cost")), Decimal::parseOrThrow("30.00"));
    EXPECT_EQ(platform::decimalOf(t.get("total")), Decimal::parseOrThrow("40.00"));
    EXPECT_EQ(platform::textOf(t.get("holdreason")), "Credit hold");
    EXPECT_EQ(platform::integerOf(t.get("ordernum")), 1000);
    // The number is padded on the left to ten characters. With that padding 200 sorts before 1000
    // even when compared as text.
    EXPECT_EQ(platform::textOf(t.get("groupnum")), "      1000");
    EXPECT_TRUE(platform::logicalOf(t.get("imported")));
    EXPECT_EQ(platform::textOf(t.get("pstatus")), "PENDING");
    s.closeArea("exceptions");
    finish();
}

TEST_P(ImportExceptionsReportTest, TheReportReadsBackFromThePdf) {
    ensureGuiApplication();
    staged(5, false, "Invalid zip code");
    stagedLine(5, "MUG");
    customer(40);
    pendingOrder(1000, 40, kToday);
    core::Session& s = begin();
    (void)import::copyImportExceptions(s, 12);
    // The layouts are registered in the same catalog that the PDF service receives, and this has
    // to happen before the form prints.
    platform::ReportCatalog& catalog = m_rig->context->reportLayouts();
    import::registerImportExceptionsLayouts(catalog);
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "exceptions.pdf";
    PdfInstead service(catalog, ui(), pdf.string());
    // The context is handed a pointer to a local object, so it must be pointed back at the rig's
    // recorder before this test ends.
    m_rig->context->setReports(&service);
    ImportExceptionsOrdersReport form(s);
    form.print();
    // Put back ahead of the assertions, since a failing one returns at once and would leave the
    // context pointing at a destroyed service.
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Problem Import Orders Report", "Exception Ref R5", "Staged #5", "Ann Able",
          "Invalid zip code", "Batch 12", "Coffee mug", "PENDING Order 1000", "Ref WEB-1000",
          "Cy Cole", "Credit hold", "Ball cap", "30.00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Both kinds are in one report, with the exception groups ahead of the pending orders.
    EXPECT_LT(text.find("Exception Ref R5"), text.find("PENDING Order 1000"));
    finish();
}

// Parameterized suites do not pass their instantiation on to derived ones, so both fixtures are
// listed.
QUORVANE_INSTANTIATE_ENGINES(ImportExceptionsTest);
QUORVANE_INSTANTIATE_ENGINES(ImportExceptionsReportTest);

}  // namespace
}  // namespace quorvane::testing

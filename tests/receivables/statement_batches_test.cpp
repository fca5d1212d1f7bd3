/*
 * Checks which orders are past due, how a statement's address is built, and what a print run
 * prints and stores. The fixture creates a data set, seeds terms, customers and orders around one
 * fixed day, and works the batch list and its forms through scripted screens. Form steps and
 * Yes/No answers are queued before the call that uses them, and finish() reports leftovers.
 * Results are compared as table rows flattened to text and as recorded report requests. The crash
 * tests repeat one print in child processes killed at successive writes and then check that the
 * tables still agree.
 */
#include "receivables/statement_batches.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/crash_point.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/document_batches.h"
#include "receivables/receivables_modules.h"
#include "laying_out_job.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"
#include "support/write_hook.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Record;
using platform::Value;
using receivables::DocumentBatches;
using receivables::DocumentBatchesDetails;
using receivables::DocumentPrintSelection;

// Ship dates are counted back from this day. It is also the day in kStamp, so the two have to
// change together.
const Date kToday(2024, 3, 5);

struct DueCase {
    const char* name;
    int64_t shippedDaysAgo;  // -1: no ship date
    int64_t days;
    bool onStatement;
};

class StatementDue : public ::testing::TestWithParam<DueCase> {};

// The due date, ship date plus days, has to lie before kToday. Shipped 31 days ago on 30 days, an
// order fell due on 4 March and is on a statement; shipped exactly 30 days ago, it falls due today
// and is not.
TEST_P(StatementDue, OnlyOrdersDueBeforeTodayAreOnAStatement) {
    const DueCase& c = GetParam();
    // A negative value becomes a blank date, which counts as past due even on 30-day terms.
    const Date shipped = c.shippedDaysAgo < 0 ? Date() : kToday.addDays(-c.shippedDaysAgo);
    EXPECT_EQ(receivables::statementPastDue(shipped, c.days, kToday), c.onStatement);
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementDue,
    ::testing::Values(DueCase{"TenDaysOnThirtyDayTerms", 10, 30, false},
                      DueCase{"ThirtyOneDaysOnThirtyDayTerms", 31, 30, true},
                      DueCase{"ExactlyThirtyDaysOnThirtyDayTerms", 30, 30, false},
                      DueCase{"NoTermsShippedYesterday", 1, 0, true},
                      DueCase{"NoTermsShippedToday", 0, 0, false},
                      DueCase{"NoShipDate", -1, 30, true}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return info.param.name; });

// Builds a customer row in memory, without a database. Fields that the caller leaves out stay
// blank, which is how the cases below get a missing name, company or country.
Record customer(const std::vector<std::pair<std::string, std::string>>& fields) {
    // Being static, the schema is built once and outlives the records that the test cases hold.
    static const auto schema = std::make_shared<const platform::TableSchema>(
        platform::TableDef{.name = "cust_statement",
                           .database = platform::DatabaseKind::Work,
                           .fields = {{"firstname", 'C', 40, 0},
                                      {"lastname", 'C', 40, 0},
                                      {"company", 'C', 50, 0},
                                      {"addr", 'C', 70, 0},
                                      {"addr2", 'C', 70, 0},
                                      {"city", 'C', 60, 0},
                                      {"state", 'C', 20, 0},
                                      {"zipcode", 'C', 15, 0},
                                      {"country", 'C', 40, 0}}});
    Record row(*schema);
    for (const auto& [field, value] : fields) {
        row.set(field, Value(value));
    }
    return row;
}

TEST(StatementAddress, BlocksByteForByte) {
    struct Case {
        const char* name;
        Record cust;
        std::string expected;
    };
    // Parts are trimmed, put in capitalised words and joined by carriage returns, while state and
    // country keep their capitals. A blank name, company or address line disappears together with
    // its return, but a blank country still leaves the return after the city line. With no first
    // name the separating space remains, hence " Smith". Only the letter after a space is raised,
    // so O'NEIL becomes O'neil.
    const std::vector<Case> cases = {
        {"Everything",
         customer({{"firstname", " mary ann"},
                   {"lastname", "O'NEIL "},
                   {"company", "ACME supply co"},
                   {"addr", "12 ELM ST"},
                   {"addr2", "suite 4"},
                   {"city", "new york  "},
                   {"state", "NY"},
                   {"zipcode", "10001"},
                   {"country", "USA"}}),
         "Mary Ann O'neil\rAcme Supply Co\r12 Elm St\rSuite 4\rNew York, NY  10001\rUSA"},
        {"NoNameNoCompanyOneLine",
         customer({{"addr", "po box 9"}, {"city", "dover"}, {"state", "DE"}, {"zipcode", "19901"}}),
         "Po Box 9\rDover, DE  19901\r"},
        {"LastNameOnly",
         customer({{"lastname", "smith"}, {"city", "Dover"}, {"state", "DE"}, {"zipcode", "1"}}),
         " Smith\rDover, DE  1\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(receivables::statementAddress(c.cust), c.expected) << c.name;
    }
    EXPECT_EQ(receivables::statementLnFn("  SMITH ", " jOHN"), "Smith, John");
}

/// Customers, invoiced orders and payments of a data set with the statement tables.
class StatementTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    // Looked up afresh on each call, so it still works after runInChild() has replaced the store.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Starts a session with the receivables modules registered and the statement tables open, and
    // makes it the one the helpers below use. The "Net 30" row goes into maindata on each call,
    // whatever the code passed, so a test that begins repeatedly on the same data has to clear
    // terms in between, as reset() does.
    core::Session& begin(const std::string& code = "maindata") {
        m_rig = &newDataSetSession(code);
        core::Session& s = *m_rig->session;
        // This login appears in the print log texts that the tests compare.
        s.login.lastid = "JOE";
        receivables::registerReceivablesModules(s.modules);
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // a session.
        EXPECT_TRUE(receivables::openStatementTables(s));
        appendRow(data(), "terms", {{"termsdesc", Value("Net 30")}, {"days", Value(30)}});
        return s;
    }

    // Names and address are stored in lower case, so the expected "Adams, Ann" and "1 Main St"
    // also show that the capitals are added when printing.
    void addCustomer(int64_t custnum, const std::string& last, bool active = true) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"firstname", Value("ann")},
                   {"lastname", Value(last)},
                   {"addr", Value("1 main st")},
                   {"city", Value("dover")},
                   {"state", Value("DE")},
                   {"zipcode", Value("19901")},
                   {"country", Value("USA")},
                   {"phone", Value("302-555-0100")},
                   {"active", Value(active)}});
    }

    // Apart from the invoice number, the defaults describe an order that belongs on a statement:
    // shipped 40 days ago on 30-day terms, so ten days over, and not settled. A test changes just
    // the field it is about. invoice_no has to be given, because an order with 0 is left out.
    struct OrderSpec {
        int64_t ordernum = 0;
        int64_t custnum = 0;
        int64_t invoice_no = 0;
        const char* total = "10.00";
        int64_t shippedDaysAgo = 40;
        const char* terms = "Net 30";
        const char* type = "S";
        const char* status = "A";
        bool settled = false;
        bool processed = true;
        int64_t paynum = -1;  // -1: a payment of its own, numbered like the order
    };

    void addOrder(const OrderSpec& o) {
        const int64_t paynum = o.paynum < 0 ? o.ordernum : o.paynum;
        appendRow(data(), "orders",
                  {{"ordernum", Value(o.ordernum)},
                   {"custnum", Value(o.custnum)},
                   {"paynum", Value(paynum)},
                   {"invoice_no", Value(o.invoice_no)},
                   {"odr_total", Value(Decimal::parseOrThrow(o.total))},
                   {"odr_date", Value(Date(2024, 1, 2))},
                   {"fxshipdate",
                    Value(o.shippedDaysAgo < 0 ? Date() : kToday.addDays(-o.shippedDaysAgo))},
                   {"termsdesc", Value(o.terms)},
                   {"odr_type", Value(o.type)},
                   {"odr_status", Value(o.status)},
                   {"settled", Value(o.settled)},
                   {"processed", Value(o.processed)}});
        // A payment number given by the caller adds no payment row. Order 20 with paynum 777 is
        // therefore an order whose payment does not exist.
        if (o.paynum < 0) {
            appendRow(data(), "payments", {{"paynum", Value(paynum)}});
        }
    }

    // Turns each row into one string with its fields joined by "|", so whole tables can be
    // compared at once. Logicals become T or F, trailing blanks go, and numbers use their display
    // form, so a total of 250.00 reads 250.
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        // The table is opened under a name of its own, apart from the areas the session has open.
        auto t = data().open(*m_registry.find(table), table + "_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const Value& v = t->get(fields[i]);
                std::string text =
                    v.isLogical() ? (v.logical() ? "T" : "F") : platform::rtrim(v.display());
                // Log entries are separated by carriage returns. Showing them as "/" keeps a
                // two-entry log readable on one line.
                for (char& c : text) {
                    c = c == '\r' ? '/' : c;
                }
                line += (i == 0 ? "" : "|") + text;
            }
            out.push_back(line);
        }
        return out;
    }

    // "1|2|1|0|1|INCOMPLETE" reads as batch 1, two statements attempted, one printed, first number
    // 0, last number 1.
    std::vector<std::string> headers() {
        return rows("statement_batches_info", {"stmt_bchno", "num_attmpt", "num_print",
                                               "start_stmt", "end_stmt", "prt_status"});
    }
    std::vector<std::string> details() {
        return rows("statement_batches",
                    {"stmt_bchno", "custnum", "stmt_ttl", "stmt_no", "successful", "print_log"});
    }

    // The step is queued first and runs inside newPrintBatch(), while the selection is open. It
    // has to print or exit to close the form. If the selection never opens, the step stays queued
    // and finish() fails.
    void newBatch(core::Session& s, std::function<void(DocumentPrintSelection&)> step) {
        DocumentBatches list(s, receivables::statementMember());
        m_rig->screens.expectForm<DocumentPrintSelection>("statement_print_selection",
                                                          std::move(step));
        list.newPrintBatch();
    }

    // Prints with the preset choice, since in a new batch the customers start as "Yes". The answer
    // is queued before printDocuments(), which asks the question.
    void printNewBatch(core::Session& s) {
        newBatch(s, [this](DocumentPrintSelection& selection) {
            m_rig->ui.expectYesNo("Print statements for selected customers?", true);
            selection.printDocuments();
        });
    }

    /// The statements printed: each as its number and its lines' invoice numbers ("-" for
    /// a filler line).
    std::vector<std::string> printed() {
        std::vector<std::string> out;
        for (const platform::RecordedReport& r : m_rig->reports.requests()) {
            if (r.layout != "statement") {
                continue;
            }
            std::string line = std::to_string(r.values.at("vn_statement_num").integer()) + ":";
            for (const Record& row : r.records) {
                // A filler line is known by its sort_fld of "Z", not by a blank invoice number.
                const bool filler = platform::rtrim(platform::textOf(row.get("sort_fld"))) == "Z";
                line += " " + (filler ? std::string("-")
                                      : std::to_string(platform::integerOf(row.get("invoice_no"))));
            }
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    // Call this last. It fails on a script error, on an answer that was never asked for and on a
    // form that never opened, so a test cannot pass by skipping a step it queued.
    void finish() {
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(m_rig->screens.done());
    }

    // The rig whose session the helpers act on. It is null until begin() or the test sets it, and
    // again after runInChild(), so messages(), printed() and finish() may not be called then.
    SessionRig* m_rig = nullptr;
};

// The rig's starting time as the print log writes it. A test that moves the clock has to spell out
// the later time itself.
const std::string kStamp = "03/05/2024 02:07:09 PM";

// Orders 10, 13, 15 and 21 qualify, four at 10.00, which gives the 40.00 on the one selection
// line. Most of the others differ from a qualifying order in a single field, so a wrong list
// points at the rule that failed.
TEST_P(StatementTest, TheCandidatesAreInvoicedUnsettledOrdersPastDue) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addCustomer(2, "baker", false);  // inactive: never on a statement
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501, .shippedDaysAgo = 31});
    addOrder({.ordernum = 11, .custnum = 1, .invoice_no = 502, .shippedDaysAgo = 30});
    addOrder({.ordernum = 12, .custnum = 1, .invoice_no = 503, .shippedDaysAgo = 10});
    addOrder({.ordernum = 13, .custnum = 1, .invoice_no = 504, .shippedDaysAgo = 1, .terms = ""});
    addOrder({.ordernum = 14, .custnum = 1, .invoice_no = 505, .shippedDaysAgo = 0, .terms = ""});
    // An order that is not processed still counts as a candidate; settled, status "D" and type "R"
    // each rule one out.
    addOrder({.ordernum = 15, .custnum = 1, .invoice_no = 506, .processed = false});
    addOrder({.ordernum = 16, .custnum = 1, .invoice_no = 507, .settled = true});
    addOrder({.ordernum = 17, .custnum = 1, .invoice_no = 508, .status = "D"});
    addOrder({.ordernum = 18, .custnum = 1, .invoice_no = 509, .type = "R"});
    addOrder({.ordernum = 19, .custnum = 1, .invoice_no = 0});
    addOrder({.ordernum = 20, .custnum = 1, .invoice_no = 510, .paynum = 777});  // no payment
    addOrder({.ordernum = 21,
              .custnum = 1,
              .invoice_no = 511,
              .shippedDaysAgo = 1,
              .terms = "Unknown"});  // terms not in the table count 0 days
    addOrder({.ordernum = 30, .custnum = 2, .invoice_no = 600});
    // The candidates are read inside the step because temp_invoices is closed along with the
    // selection. A failed ASSERT in here leaves the step, not the whole test.
    newBatch(s, [&s](DocumentPrintSelection& selection) {
        ASSERT_EQ(selection.totalCount(), 1);
        EXPECT_EQ(
            selection.lines()[0],
            "         1  Adams, Ann                             40.00  302-555-0100      Yes");
        platform::Table* candidates = s.area("temp_invoices");
        ASSERT_NE(candidates, nullptr);
        std::vector<int64_t> orders;
        for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
            orders.push_back(platform::integerOf(candidates->get("ordernum")));
        }
        EXPECT_EQ(orders, (std::vector<int64_t>{10, 13, 15, 21}));
        selection.exit();
    });
    // The customer lock ends with the selection, and so do its tables.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    EXPECT_EQ(s.area("temp_invoices"), nullptr);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(StatementTest, NothingPastDueSaysSo) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    // Five days into 30-day terms is not due, so the message comes instead of a selection form and
    // no batch header is written.
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501, .shippedDaysAgo = 5});
    DocumentBatches list(s, receivables::statementMember());
    list.newPrintBatch();
    EXPECT_EQ(messages(), std::vector<std::string>{" No statements found to print. "});
    EXPECT_TRUE(headers().empty());
    finish();
}

TEST_P(StatementTest, ThreeOrdersPrintOneStatementWithSeventeenFillerLines) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addCustomer(2, "baker");
    // The orders are added as 12, 10, 11, but the statement lists them by invoice number: 501,
    // 502, 503.
    addOrder({.ordernum = 12, .custnum = 1, .invoice_no = 503, .total = "3.00"});
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501, .total = "1.25"});
    addOrder({.ordernum = 11, .custnum = 1, .invoice_no = 502, .total = "2.00"});
    for (int64_t n = 0; n < 25; ++n) {
        // Twenty-five orders at the default 10.00 give invoices 900 to 924 and a total of 250, on
        // a statement too long to need filler lines.
        addOrder({.ordernum = 100 + n, .custnum = 2, .invoice_no = 900 + n});
    }
    printNewBatch(s);
    const std::vector<std::string> statements = printed();
    ASSERT_EQ(statements.size(), 2U);
    // Three invoices and 17 fillers make 20 lines.
    std::string three = "1: 501 502 503";
    for (int i = 0; i < 17; ++i) {
        three += " -";
    }
    EXPECT_EQ(statements[0], three);
    std::string twentyFive = "2:";
    for (int64_t n = 0; n < 25; ++n) {
        twentyFive += " " + std::to_string(900 + n);
    }
    EXPECT_EQ(statements[1], twentyFive);
    const auto& request = m_rig->reports.requests()[0];
    EXPECT_EQ(request.values.at("vc_cust_info").text(),
              "Ann Adams\r1 Main St\rDover, DE  19901\rUSA");
    EXPECT_EQ(request.values.at("stmt_bchno").integer(), 1);
    // Each statement is a print job of its own. An ordinary login gets the print dialog; the
    // support login further down gets a preview.
    ASSERT_EQ(m_rig->reports.jobs().size(), 2U);
    EXPECT_EQ(m_rig->reports.jobs()[0].output, platform::ReportRequest::Output::PrintDialog);

    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|1|2|COMPLETED"});
    EXPECT_EQ(details(),
              (std::vector<std::string>{"1|1|6.25|1|T|JOE printed this statement on " + kStamp,
                                        "1|2|250|2|T|JOE printed this statement on " + kStamp}));
    EXPECT_EQ(rows("statements", {"stmt_no", "stmt_ttl"}),
              (std::vector<std::string>{"1|6.25", "2|250"}));
    const std::vector<std::string> contents =
        rows("statement_contents", {"stmt_no", "invoice_no", "inv_ttl"});
    // 3 + 25 = 28 rows: the filler lines are printed but not stored. Index 3 is therefore the
    // first invoice of statement 2.
    ASSERT_EQ(contents.size(), 28U);
    EXPECT_EQ(contents[0], "1|501|1.25");
    EXPECT_EQ(contents[2], "1|503|3");
    EXPECT_EQ(contents[3], "2|900|10");
    finish();
}

TEST_P(StatementTest, PrintingNothingSelectedIsRefusedAndTheScreenStays) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501});
    newBatch(s, [this](DocumentPrintSelection& selection) {
        selection.allNo();
        // The refusal comes before the question, so no Yes/No answer is queued. The form stays
        // open, and the step has to call exit() itself.
        selection.printDocuments();
        EXPECT_FALSE(selection.closed());
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"No statements have been selected to print."});
        selection.exit();
    });
    EXPECT_TRUE(headers().empty());
    finish();
}

// The paper carries the new number 2, while the batch, statement and contents rows keep number 1.
// The one stored change is a second entry in the detail row's log.
TEST_P(StatementTest, AReprintDrawsANewNumberAndStoresNothingUnderIt) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 2000501, .total = "4.00"});
    printNewBatch(s);
    ASSERT_EQ(headers(), std::vector<std::string>{"1|1|1|1|1|COMPLETED"});
    // An invoice number of seven digits is stored whole.
    m_rig->clock.set(DateTime(Date(2024, 3, 6), 8, 0, 0));
    // Opening a batch shows its details first, and finishReprint() leads on to the selection. Both
    // forms are queued, in that order, before openRow() starts the chain.
    DocumentBatches list(s, receivables::statementMember());
    m_rig->screens.expectForm<DocumentBatchesDetails>(
        "statement_batches_details",
        [](DocumentBatchesDetails& details) { details.finishReprint(); });
    m_rig->screens.expectForm<DocumentPrintSelection>(
        "statement_print_selection", [this](DocumentPrintSelection& selection) {
            ASSERT_EQ(selection.totalCount(), 1);
            // A statement that has already printed is preset to "No", so a reprint has to be
            // chosen explicitly.
            EXPECT_EQ(selection.selectedCount(), 0);
            selection.allYes();
            m_rig->ui.expectYesNo("Print statements for selected customers?", true);
            selection.printDocuments();
        });
    list.openRow(0);
    EXPECT_EQ(printed(),
              (std::vector<std::string>{"1: 2000501 - - - - - - - - - - - - - - - - - - -",
                                        "2: 2000501 - - - - - - - - - - - - - - - - - - -"}));
    EXPECT_EQ(
        details(),
        (std::vector<std::string>{"1|1|4|1|T|JOE printed this statement on " + kStamp +
                                  "/JOE reprinted this statement on 03/06/2024 08:00:00 AM"}));
    EXPECT_EQ(rows("statements", {"stmt_no", "stmt_ttl"}), std::vector<std::string>{"1|4"});
    EXPECT_EQ(rows("statement_contents", {"stmt_no", "invoice_no", "inv_ttl"}),
              std::vector<std::string>{"1|2000501|4"});
    EXPECT_EQ(headers(), std::vector<std::string>{"1|1|1|1|1|COMPLETED"});
    finish();
}

TEST_P(StatementTest, ACancelledPrintStoresNothingAndFinishRePrintCompletesTheBatch) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addCustomer(2, "baker");
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501});
    addOrder({.ordernum = 20, .custnum = 2, .invoice_no = 601});
    // Outcomes are used one per job in order, so adams prints and baker is cancelled. The later
    // job, with no outcome set, completes.
    m_rig->reports.setJobOutcomes(
        {platform::ReportOutcome::Done, platform::ReportOutcome::Cancelled});
    printNewBatch(s);
    // Two were attempted and one printed, so the batch is incomplete. The first number shows 0,
    // the same value that the cancelled detail row holds.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|1|0|1|INCOMPLETE"});
    EXPECT_EQ(rows("statements", {"stmt_no"}), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("statement_contents", {"stmt_no", "invoice_no"}),
              std::vector<std::string>{"1|501"});
    // A cancelled print leaves its log entry too; the 0 and the F mark it as not printed.
    EXPECT_EQ(details()[1], "1|2|10|0|F|JOE printed this statement on " + kStamp);

    DocumentBatches list(s, receivables::statementMember());
    m_rig->screens.expectForm<DocumentBatchesDetails>(
        "statement_batches_details",
        [](DocumentBatchesDetails& details) { details.finishReprint(); });
    m_rig->screens.expectForm<DocumentPrintSelection>(
        "statement_print_selection", [this](DocumentPrintSelection& selection) {
            // The statement that never printed is back, preset "Yes".
            ASSERT_EQ(selection.totalCount(), 2);
            EXPECT_EQ(selection.selectedCount(), 1);
            EXPECT_EQ(selection.lines()[1].substr(0, 10), "         2");
            m_rig->ui.expectYesNo("Print statements for selected customers?", true);
            selection.printDocuments();
        });
    list.openRow(0);
    // Its first completed print stores its number and contents.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|1|3|COMPLETED"});
    // The cancelled print used up number 2, so the later print stores number 3 and the gap stays.
    // Code that reads statements cannot expect consecutive numbers.
    EXPECT_EQ(rows("statements", {"stmt_no"}), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(rows("statement_contents", {"stmt_no", "invoice_no"}),
              (std::vector<std::string>{"1|501", "3|601"}));
    // The second entry says "printed", not "reprinted", because the first attempt was cancelled.
    // Both entries carry the same time, as the clock was not moved.
    EXPECT_EQ(details()[1], "1|2|10|3|T|JOE printed this statement on " + kStamp +
                                "/JOE printed "
                                "this statement on " +
                                kStamp);
    finish();
}

TEST_P(StatementTest, ACustomerLockedElsewhereAsksWhetherToGoOn) {
    core::Session& s = begin();
    addCustomer(1, "adams");
    addCustomer(2, "baker");
    addOrder({.ordernum = 10, .custnum = 1, .invoice_no = 501});
    addOrder({.ordernum = 20, .custnum = 2, .invoice_no = 601});
    // This second session stands for another workstation. m_rig is left on the first, so the
    // answers and forms queued below belong to the session that meets the lock.
    SessionRig& other = newDataSetSession();
    platform::Table& cust = core::storedTable(*other.session, "cust");
    for (cust.goTop(); !cust.eof(); cust.skip()) {
        if (platform::integerOf(cust.get("custnum")) == 2) {
            // The lock stays held when the loop moves on to the next row and lasts until
            // unlockAll() at the end of the test, so it covers both attempts.
            ASSERT_TRUE(cust.lock());
        }
    }
    m_rig->ui.expectYesNo("Some of the records in this batch could not be locked", true);
    newBatch(s, [&s](DocumentPrintSelection& selection) {
        ASSERT_EQ(selection.totalCount(), 1);
        EXPECT_EQ(selection.lines()[0].substr(0, 10), "         1");
        // Just customer 1 is locked while the selection is open: baker's lock belongs to the other
        // session and is not counted here.
        EXPECT_EQ(s.locks().recordLockCount(), 1);
        selection.exit();
    });
    EXPECT_EQ(s.locks().recordLockCount(), 0);

    // Answering No ends without the selection.
    m_rig->ui.expectYesNo("Some of the records in this batch could not be locked", false);
    DocumentBatches list(s, receivables::statementMember());
    list.newPrintBatch();
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    cust.unlockAll();
    finish();
}

// With its single customer locked elsewhere, the batch has nothing to offer. The user gets a
// message rather than the question whether to go on, and no selection opens.
TEST_P(StatementTest, NoCustomerLockableSaysSo) {
    core::Session& s = begin();
    addCustomer(2, "baker");
    addOrder({.ordernum = 20, .custnum = 2, .invoice_no = 601});
    SessionRig& other = newDataSetSession();
    platform::Table& cust = core::storedTable(*other.session, "cust");
    cust.goTop();
    ASSERT_TRUE(cust.lock());
    DocumentBatches list(s, receivables::statementMember());
    list.newPrintBatch();
    EXPECT_EQ(messages(),
              std::vector<std::string>{std::string(receivables::kNoCustomerLockedText)});
    cust.unlockAll();
    finish();
}

TEST_P(StatementTest, AMissingTableStopsTheModuleWithItsMessage) {
    fullDataSet("partial", {"statement_batches_info", "statements"});
    // The rig is set by hand because begin() expects the statement tables to open, and here that
    // has to fail.
    m_rig = &newDataSetSession("partial");
    core::Session& s = *m_rig->session;
    receivables::registerReceivablesModules(s.modules);
    // run() returns true although the module stops. Two tables are listed for the data set above,
    // yet a single message comes, and statement_batches is not left open.
    EXPECT_TRUE(s.modules.run(s, "Statement_Batches"));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Unable to run this module because the STATEMENT_BATCHES_INFO table "
                              "is missing."});
    EXPECT_EQ(s.area("statement_batches"), nullptr);
    finish();
}

TEST_P(StatementTest, TheChoiceLeadsToTheStatementList) {
    core::Session& s = begin();
    // begin() has opened the tables. Closing them first makes the check inside the list show that
    // the module opens them itself.
    receivables::closeStatementTables(s);
    m_rig->screens.expectForm<receivables::InvoiceStatementChoice>(
        [](receivables::InvoiceStatementChoice& choice) { choice.chooseStatements(); });
    m_rig->screens.expectForm<DocumentBatches>("statement_batches", [&s](DocumentBatches& list) {
        EXPECT_EQ(list.member().listTitle, "Statement Batches");
        EXPECT_NE(s.area("statements"), nullptr);
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "invoice_statement_choice"));
    // The four tables are closed with the list.
    EXPECT_EQ(s.area("statements"), nullptr);
    m_rig->screens.expectForm<receivables::InvoiceStatementChoice>(
        [](receivables::InvoiceStatementChoice& choice) { choice.close(); });
    // Closing the choice without picking a list returns an empty string.
    EXPECT_EQ(receivables::invoice_statement_choice(s), "");
    finish();
}

TEST_P(StatementTest, TheSupportLoginPreviewsAndMaySkipTheRestAfterTheThird) {
    core::Session& s = begin();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    for (int64_t c = 1; c <= 5; ++c) {
        addCustomer(c, "adams");
        addOrder({.ordernum = 10 * c, .custnum = c, .invoice_no = 500 + c});
    }
    newBatch(s, [this](DocumentPrintSelection& selection) {
        EXPECT_EQ(selection.totalCount(), 5);
        m_rig->ui.expectYesNo("Print statements for selected customers?", true);
        // Debug mode asks before each next-number row is made.
        m_rig->ui.expectYesNo("Record not found in RECNOS table for statement_batches_info", true);
        m_rig->ui.expectYesNo("Record not found in RECNOS table for statements / stmt_no", true);
        m_rig->ui.expectYesNo("Skip the preview of the rest of the batch?", true);
        selection.printDocuments();
        // The result is an optional, so it has to be checked before the lines below dereference
        // it.
        ASSERT_TRUE(selection.lastRun().has_value());
        EXPECT_EQ(selection.lastRun()->batch, 1);
        EXPECT_EQ(selection.lastRun()->attempted, 5);
    });
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // Three previews; the other two recorded without being shown.
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
    ASSERT_EQ(m_rig->reports.jobs().size(), 3U);
    EXPECT_EQ(m_rig->reports.jobs()[0].output, platform::ReportRequest::Output::Preview);
    // The batch counts five printed although only three jobs ran, because the skipped previews are
    // recorded as printed.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|5|5|1|5|COMPLETED"});
    EXPECT_EQ(rows("statements", {"stmt_no"}), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(rows("statement_contents", {"stmt_no", "invoice_no"}).back(), "5|505");
    finish();
}

/// A new batch of three statements printed by a child workstation killed before its n-th
/// write, for every n: afterwards each header equals its rows, and a detail row is successful
/// exactly when its statement and its contents are stored under its number.
class StatementCrashTest : public StatementTest {
protected:
    // Two orders per customer give each statement two contents rows, which expectSafe() relies on.
    // Customers and orders are written once here and survive reset().
    void SetUp() override {
        StatementTest::SetUp();
        for (int64_t c = 1; c <= 3; ++c) {
            addCustomer(c, "adams");
            addOrder({.ordernum = 10 * c, .custnum = c, .invoice_no = 500 + c});
            addOrder({.ordernum = 10 * c + 1, .custnum = c, .invoice_no = 600 + c});
        }
    }

    // Prints a batch in a child process and returns its outcome: the number of writes, 255 for a
    // script failure, or the value that marks a kill. With killAt 0 the kill never happens, since
    // the count starts at 1. Sessions and store are dropped before the child starts, sessions
    // first, so parent and child share no open connection; each then opens a store of its own.
    int runInChild(int killAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint("", [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            int writes = 0;
            // Created after begin(), so the terms row is not counted and the first write seen
            // belongs to the print. The hook has to stay in scope until printing ends.
            const BeforeEachWrite hook(s, "maindata", [&] {
                if (++writes == killAt) {
                    // SIGKILL cannot be caught, so no destructor or other cleanup runs in the
                    // child. The tables are left as they were just before this write.
                    std::raise(SIGKILL);
                }
            });
            printNewBatch(s);
            // An exit status holds one byte. Capping the count at 250 keeps it apart from 255,
            // which reports a script failure.
            return m_rig->ui.failures().empty() ? std::min(writes, 250) : 255;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    // Empties the tables a run fills, including terms, which begin() adds again. The next-number
    // rows are not cleared, so batch and statement numbers keep rising from run to run and the
    // checks cannot expect fixed ones.
    void reset() {
        for (const char* table : {"statement_batches_info", "statement_batches", "statements",
                                  "statement_contents", "terms"}) {
            data().connection().exec(
                "DELETE FROM " +
                data().qualified(data().physicalName(*m_registry.find(table)) + "__all"));
        }
    }

    // Compares the tables with each other instead of with fixed values, so it holds for a run
    // stopped at any write, even one that left no rows at all.
    void expectSafe() {
        const std::vector<std::string> heads =
            rows("statement_batches_info", {"stmt_bchno", "num_attmpt", "num_print"});
        const std::vector<std::string> lines =
            rows("statement_batches", {"stmt_bchno", "stmt_no", "successful"});
        for (const std::string& head : heads) {
            const std::string batch = head.substr(0, head.find('|'));
            int attempted = 0;
            int printed = 0;
            for (const std::string& line : lines) {
                // The whole text before the first "|" is compared, so batch 1 does not also match
                // the rows of batch 10.
                if (line.substr(0, line.find('|')) == batch) {
                    ++attempted;
                    printed += line.back() == 'T' ? 1 : 0;
                }
            }
            EXPECT_EQ(head,
                      batch + "|" + std::to_string(attempted) + "|" + std::to_string(printed));
        }
        const std::vector<std::string> statements = rows("statements", {"stmt_no"});
        const std::vector<std::string> contents = rows("statement_contents", {"stmt_no"});
        size_t successful = 0;
        for (const std::string& line : lines) {
            // Takes the middle field: in "7|21|T" the bars are at 1 and 4, so two characters from
            // position 2 give "21".
            const std::string number =
                line.substr(line.find('|') + 1, line.rfind('|') - line.find('|') - 1);
            if (line.back() == 'T') {
                ++successful;
                EXPECT_EQ(std::count(statements.begin(), statements.end(), number), 1) << line;
                // Two rows, one for each of the customer's orders; a single one would mean a
                // half-stored statement.
                EXPECT_EQ(std::count(contents.begin(), contents.end(), number), 2) << line;
            } else {
                EXPECT_EQ(number, "0") << line;
            }
        }
        // The loop finds rows missing for a successful detail. These totals find the opposite, a
        // statement or contents row that belongs to no successful detail.
        EXPECT_EQ(statements.size(), successful);
        EXPECT_EQ(contents.size(), 2 * successful);
    }
};

TEST_P(StatementCrashTest, AKillAtAnyWriteLeavesEveryStatementWholeOrUnprinted) {
    // This first run also creates rows that reset() leaves behind, such as the next numbers, so
    // its write count may differ from later runs. The count is therefore taken from the second
    // run.
    ASSERT_GT(runInChild(0), 0);
    expectSafe();
    reset();
    const int writes = runInChild(0);
    ASSERT_GT(writes, 0);
    // A count of 250 could be the cap instead of the true number, and the loop would then miss the
    // last writes.
    ASSERT_LT(writes, 250);
    expectSafe();
    EXPECT_EQ(rows("statements", {"stmt_no"}).size(), 3U);
    for (int killAt = 1; killAt <= writes; ++killAt) {
        SCOPED_TRACE(killAt);
        reset();
        // Requiring the kill shows that the run really got as far as write killAt. A run that
        // finished normally would return its count and fail here.
        EXPECT_EQ(runInChild(killAt), platform::kKilledAtCrashPoint);
        expectSafe();
    }
}

TEST_P(StatementTest, TheStatementLayoutPrintsTheNumberTheAddressTheOrdersAndTheTotal) {
    core::Session& s = begin();
    addCustomer(4, "adams");
    addOrder({.ordernum = 10, .custnum = 4, .invoice_no = 501, .total = "1234.50"});
    addOrder({.ordernum = 11, .custnum = 4, .invoice_no = 502, .total = "0.50"});
    // Prepares the candidates directly, without the list or the selection form, because
    // addStatement() is tested here on its own.
    ASSERT_EQ(receivables::selectNewStatementBatch(s), 1);
    platform::ReportCatalog catalog;
    receivables::registerStatementLayouts(catalog);
    platform::PdfReportService pdf(catalog, m_rig->ui);
    LayingOutJob job(pdf);
    // The statement and batch numbers are passed in, so 77 and 3 appear on the page without any
    // batch having been stored.
    ASSERT_TRUE(receivables::addStatement(s, job, {.custnum = 4, .stmt_no = 77, .stmt_bchno = 3}));
    // 1,234.50 + 0.50 = 1,235.00, which also checks the thousands separator. The line breaks tie
    // each text to the end of a printed line.
    for (const char* expected :
         {"Statement No: 77    Batch No: 3\n", "Ann Adams\n", "1 Main St\n", "Dover, DE  19901\n",
          "501\n", "502\n", "1,234.50\n", "Total Due\n", "1,235.00\n"}) {
        EXPECT_NE(job.text.find(expected), std::string::npos) << expected << " in\n" << job.text;
    }
    // Closing the selection form normally releases the customer locks. No form was opened here, so
    // the test does it.
    core::QX_Unlock_All(s);
    finish();
}

// The crash tests form a suite of their own, so instantiating StatementTest would not run them.
QUORVANE_INSTANTIATE_ENGINES(StatementCrashTest);

QUORVANE_INSTANTIATE_ENGINES(StatementTest);

}  // namespace
}  // namespace quorvane::testing

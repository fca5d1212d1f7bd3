/*
 * Exercises refund letter batches from stored requests through to printed letters and their log
 * lines. Two plain tests check the salutation and address text. The fixture tests fill `cust`,
 * `orders` and `requested_refund_letters`, start a session with `begin()`, queue what the scripted
 * screens and questions should do, then drive the list or the selection screen and compare the
 * stored tables and the recorded print requests. Expectations have to be queued before the call
 * that opens the screen, because the screen step runs inside that call. The crash tests repeat a
 * whole batch in child processes killed at successive writes and check that request, order,
 * customer and batch rows still agree.
 */
#include "receivables/refund_letter_batches.h"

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
#include "platform/report/print_job.h"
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

/// A customer row of the fields the letters read.
Record customer(const std::string& salutation, const std::string& first, const std::string& last,
                const std::string& addr = "", const std::string& addr2 = "",
                const std::string& city = "", const std::string& state = "",
                const std::string& zip = "") {
    // Static, so the schema is built once and outlives every record made from it, including those
    // kept in the address cases.
    static const auto schema = std::make_shared<const platform::TableSchema>(
        platform::TableDef{.name = "cust_letter",
                           .database = platform::DatabaseKind::Work,
                           .fields = {{"salutation", 'C', 10, 0},
                                      {"firstname", 'C', 40, 0},
                                      {"lastname", 'C', 40, 0},
                                      {"addr", 'C', 70, 0},
                                      {"addr2", 'C', 70, 0},
                                      {"city", 'C', 60, 0},
                                      {"state", 'C', 20, 0},
                                      {"zipcode", 'C', 15, 0}}});
    // The arguments go in untrimmed. Leading and trailing blanks are therefore left for the
    // functions under test to deal with, which the trimming cases depend on.
    Record row(*schema);
    row.set("salutation", Value(salutation));
    row.set("firstname", Value(first));
    row.set("lastname", Value(last));
    row.set("addr", Value(addr));
    row.set("addr2", Value(addr2));
    row.set("city", Value(city));
    row.set("state", Value(state));
    row.set("zipcode", Value(zip));
    return row;
}

// `name` becomes the suffix of the generated test name, so it has to be unique within the list and
// made of characters that GoogleTest accepts in a name.
struct SalutationCase {
    const char* name;
    const char* salutation;
    const char* first;
    const char* last;
    const char* expected;
};

class RefundLetterSalutation : public ::testing::TestWithParam<SalutationCase> {};

TEST_P(RefundLetterSalutation, IsComposedFromTheCustomerRow) {
    const SalutationCase& c = GetParam();
    EXPECT_EQ(receivables::refundLetterSalutation(customer(c.salutation, c.first, c.last)),
              c.expected);
}

// The last name decides the form. With one, the salutation, a blank and the names are joined, and
// the blank stays even when the salutation is empty: "" + " " + "John Smith" gives " John Smith".
// With a first name alone the salutation is dropped, and with neither name the text is "Customer".
// Each part is trimmed before joining, so "  Mr. " and " John  " leave no double blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefundLetterSalutation,
    ::testing::Values(
        SalutationCase{"AllThree", "Mr.", "John", "Smith", "Mr. John Smith"},
        SalutationCase{"NoSalutationKeepsTheLeadingBlank", "", "John", "Smith", " John Smith"},
        SalutationCase{"LastNameOnly", "Dr.", "", "Smith", "Dr. Smith"},
        SalutationCase{"LastNameOnlyNoSalutation", "", "", "Smith", " Smith"},
        SalutationCase{"FirstNameOnlyDropsTheSalutation", "Ms.", "Jane", "", "Jane"},
        SalutationCase{"NeitherName", "Ms.", "", "", "Customer"},
        SalutationCase{"EachPartTrimmed", "  Mr. ", " John  ", "  Smith ", "Mr. John Smith"}),
    [](const ::testing::TestParamInfo<SalutationCase>& info) { return info.param.name; });

// Holds a whole customer row by value, since the address is built from five fields, and an
// expected string with its separators spelled out.
struct AddressCase {
    const char* name;
    Record cust;
    std::string expected;  // the bytes, carriage returns included
};

// Lines are separated by a bare carriage return, and an empty first or second address line is left
// out together with its separator. The last line is city, ", ", state, two blanks and zip whatever
// is empty, so a customer without an address yields a comma and three blanks. Trailing blanks go
// ("Springfield   " becomes "Springfield,") while leading ones stay.
TEST(RefundLetterAddress, BlocksByteForByte) {
    const std::vector<AddressCase> cases = {
        {"TwoAddressLines",
         customer("", "A", "B", "12 Elm St", "Apt 4", "Springfield   ", "IL", "62701"),
         "12 Elm St\rApt 4\rSpringfield, IL  62701"},
        {"NoSecondLineGivesTwoLines",
         customer("", "A", "B", "12 Elm St", "", "Dover", "DE", "19901"),
         "12 Elm St\rDover, DE  19901"},
        {"NoFirstLine", customer("", "A", "B", "", "PO Box 9", "Dover", "DE", "19901"),
         "PO Box 9\rDover, DE  19901"},
        {"NoAddressAtAll", customer("", "A", "B", "", "", "", "", ""), ",   "},
        {"LeadingBlanksKept", customer("", "A", "B", "  12 Elm St", "", " Dover", "DE", "19901"),
         "  12 Elm St\r Dover, DE  19901"},
    };
    // The case name is added to the failure text because all cases share one test, and the
    // expectation lets the remaining cases run after a mismatch.
    for (const AddressCase& c : cases) {
        EXPECT_EQ(receivables::refundLetterAddress(c.cust), c.expected) << c.name;
    }
}

/// Requests, orders and customers of client 64, and sessions on them.
class RefundLetterTest : public InstallationTest {
protected:
    // The base set-up comes first, then an installation with the single data set "maindata" for
    // the client whose letters are tested. Tables can be filled from here on, before or after a
    // session is begun.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, receivables::kRefundLetterClient);
    }

    // Looked up from the store at each call. Don't keep the reference across `runInChild()`, which
    // destroys the store and makes a new one.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Starts a workstation session logged in as `login` and makes it the one that `newBatch()`,
    // `messages()` and `finish()` work with. A test that needs a second workstation calls
    // `newDataSetSession()` directly, which leaves `m_rig` on the first.
    core::Session& begin(const std::string& login = "JOE") {
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        s.startup.versioncode = receivables::kRefundLetterClient;
        s.login.lastid = login;
        receivables::registerReceivablesModules(s.modules);
        // The three letter tables are opened shared, so that other sessions and separate handles
        // can use them at the same time. A failure is only an EXPECT because GoogleTest's ASSERT
        // macros need a function returning void, and this one returns the session.
        for (const char* table :
             {"refund_letter_batches_info", "refund_letter_batches", "requested_refund_letters"}) {
            EXPECT_EQ(core::Opendbf(s, table, s.dataSet.datadir, core::ModeClause::SHARED), 0)
                << table;
        }
        return s;
    }

    // `comments` starts with an earlier line, so a test can see that printing appends to the memo
    // instead of replacing it. `addr2` is not set, which makes the letter address two lines: "1
    // Main St" and "Dover, DE  19901".
    void addCustomer(int64_t custnum, const std::string& last, const std::string& first = "Ann",
                     const std::string& salutation = "Ms.") {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"salutation", Value(salutation)},
                   {"firstname", Value(first)},
                   {"lastname", Value(last)},
                   {"addr", Value("1 Main St")},
                   {"city", Value("Dover")},
                   {"state", Value("DE")},
                   {"zipcode", Value("19901")},
                   {"phone", Value("(302) 555-0100 x12")},
                   {"comments", Value("Refund letter was requested on 03/01/2024 for order #1")}});
    }

    // The total is passed as text and parsed as a decimal, so an amount such as 25.50 never passes
    // through binary floating point. `odrstatus` is seeded with a request line for the same reason
    // as the customer's comments.
    void addOrder(int64_t ordernum, int64_t custnum, const char* total = "25.50",
                  const char* status = "A") {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"odr_date", Value(Date(2024, 2, 20))},
                   {"odr_status", Value(status)},
                   {"odr_total", Value(Decimal::parseOrThrow(total))},
                   {"odrstatus", Value("Refund letter was requested on 03/01/2024")}});
    }

    // The default empty `printed` date makes the request open, that is, still to be offered for
    // printing. A real date marks it as printed already.
    void addRequest(int64_t ordernum, int64_t custnum, Date printed = Date()) {
        appendRow(data(), "requested_refund_letters",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"requestdte", Value(Date(2024, 3, 1))},
                   {"printdate", Value(printed)}});
    }

    /// The rows of a data-set table, each as the fields named joined by "|".
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        // Reads through a handle of its own under a separate alias, not through the session's
        // tables, so it sees what was stored and leaves the session's record positions alone. Rows
        // come in the table's natural order: customers added as 5 then 3 are returned as 5 then 3.
        auto t = data().open(*m_registry.find(table), table + "_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const Value& v = t->get(fields[i]);
                // Logical fields become T or F. Everything else uses its display text without the
                // trailing padding, so expected strings need no field widths.
                std::string text =
                    v.isLogical() ? (v.logical() ? "T" : "F") : platform::rtrim(v.display());
                // An empty date is turned into an empty string whatever its display form, so an
                // open request reads "10|" in the expectations.
                if (v.isDate() && v.date().isEmpty()) {
                    text.clear();
                }
                // Memo lines are separated by carriage returns. Showing them as "/" keeps a row on
                // one line, so in expected texts a slash between two sentences is a line break,
                // while those inside dates are literal.
                for (char& c : text) {
                    c = c == '\r' ? '/' : c;
                }
                line += (i == 0 ? "" : "|") + text;
            }
            out.push_back(line);
        }
        return out;
    }

    // One string per batch. "1|2|1|10|11|INCOMPLETE" reads as batch 1, two letters attempted, one
    // printed, orders 10 to 11, not finished.
    std::vector<std::string> headers() {
        return rows("refund_letter_batches_info", {"ltrbatchno", "num_attmpt", "num_print",
                                                   "start_ord", "end_ord", "prt_status"});
    }
    // One string per letter of a batch, with its log as the last part. The total loses its
    // trailing zeros in display, so 25.50 appears as 25.5.
    std::vector<std::string> details() {
        return rows("refund_letter_batches",
                    {"ltrbatchno", "ordernum", "custnum", "sum_odrttl", "successful", "print_log"});
    }

    void setBatchSize(int64_t size) { setInstallationRow("cfg", {{"psbatchsiz", Value(size)}}); }

    /// "New Print Batch" from the list; `step` acts on the selection screen.
    void newBatch(core::Session& s, std::function<void(DocumentPrintSelection&)> step) {
        // `step` is queued first because `newPrintBatch()` shows the selection screen and runs the
        // step before it returns. Lambdas may therefore capture locals of the test by reference.
        // If the screen never appears, the step stays queued and `finish()` reports it.
        DocumentBatches list(s, receivables::refundLetterMember());
        m_rig->screens.expectForm<DocumentPrintSelection>("refund_letter_print_selection",
                                                          std::move(step));
        list.newPrintBatch();
    }

    /// Prints every row preset "Yes" of a new batch.
    void printNewBatch(core::Session& s) {
        // The confirmation is queued inside the step, just before the call that asks it. Rows keep
        // their presets, so open requests up to the batch size are printed.
        newBatch(s, [this](DocumentPrintSelection& selection) {
            m_rig->ui.expectYesNo("Print letters for selected orders?", true);
            selection.printDocuments();
        });
    }

    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    // Belongs at the end of each test that began a session. It catches both directions: something
    // the interface did that was not scripted, and a scripted question or screen that never came.
    // Without it a skipped confirmation or an unopened screen could go unnoticed.
    void finish() {
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(m_rig->screens.done());
    }

    // The session rig from the latest `begin()`, null before that. It is not owned here, and
    // `runInChild()` clears it together with the sessions so that it cannot dangle.
    SessionRig* m_rig = nullptr;
};

// The time at which the rig's clock starts, as the print log writes it. The clock stands still
// while a batch prints, so all letters of one batch carry this same stamp, and the print dates are
// its date part, 03/05/2024.
const std::string kStamp = "03/05/2024 02:07:09 PM";

TEST_P(RefundLetterTest, TheDisplayLineHasItsWidths) {
    core::Session& s = begin();
    // The name is trimmed before it is joined and cut: "Montgomery, Alexandra" keeps 17 characters
    // and becomes "Montgomery, Alexa". The total is shown in whole dollars, so 12345.50 becomes
    // $12,346, and the phone loses its extension at 14 characters.
    addCustomer(7, "  Montgomery ", "Alexandra");
    addOrder(1234567, 7, "12345.50");
    addRequest(1234567, 7);
    newBatch(s, [](DocumentPrintSelection& selection) {
        ASSERT_EQ(selection.lines().size(), 1U);
        // Order number (10), 5 blanks, "last, first" cut to 17, 2 blanks, request date, 10
        // blanks, "$$$,$$$", 2 blanks, phone cut to 14, 3 blanks, "No", 3 blanks, the line's
        // last blank of its 86, then 4 blanks and the choice.
        EXPECT_EQ(selection.lines()[0],
                  "   1234567     Montgomery, Alexa  03/01/2024          $12,346  (302) 555-0100   "
                  "No        Yes");
        selection.exit();
    });
    finish();
}

// A batch size of zero is replaced by 200. All 250 requests are listed, but only the first 200 by
// order number are preset "Yes".
TEST_P(RefundLetterTest, TwoHundredFiftyRequestsWithBatchSizeZero) {
    core::Session& s = begin();
    setBatchSize(0);
    addCustomer(1, "Adams");
    addCustomer(500, "Baker");
    for (int64_t n = 1; n <= 250; ++n) {
        // Customers alternate, so the order by customer + order number differs from the
        // order-number order.
        const int64_t custnum = n % 2 == 0 ? 1 : 500;
        // Odd numbers go to customer 500 and even ones to customer 1, 125 each. Order 1001 thus
        // belongs to 500 and 1002 to 1, and a preset that followed the listing order would pick a
        // different 200.
        addOrder(1000 + n, custnum);
        addRequest(1000 + n, custnum);
    }
    newBatch(s, [](DocumentPrintSelection& selection) {
        EXPECT_EQ(selection.totalCount(), 250);
        EXPECT_EQ(selection.selectedCount(), 200);
        selection.setSelectedOnly(true);
        ASSERT_EQ(selection.listedCount(), 200);
        // The 200 lowest order numbers are the "Yes" rows.
        std::vector<int64_t> yes;
        // The first ten columns hold the right-aligned order number, and `stoll` skips the blanks
        // in front of it. Sorting is needed because the lines come in customer order; afterwards
        // the ends show the range 1001 to 1200.
        for (const std::string& line : selection.lines()) {
            yes.push_back(std::stoll(line.substr(0, 10)));
        }
        std::sort(yes.begin(), yes.end());
        EXPECT_EQ(yes.front(), 1001);
        EXPECT_EQ(yes.back(), 1200);
        selection.setSelectedOnly(false);
        // Listed by customer number + order number: 1 + 1002 comes first, 500 + 1249 last.
        EXPECT_EQ(selection.lines().front().substr(0, 10), "      1002");
        // Order 1249 closes the list as the highest order of customer 500. It lies above 1200, so
        // its choice is "No ", padded to the width of "Yes".
        EXPECT_EQ(selection.lines().back().substr(0, 10), "      1249");
        EXPECT_EQ(selection.lines().back().substr(selection.lines().back().size() - 3), "No ");
        selection.exit();
    });
    // The replacement size is also written back to `cfg`. Refreshing the session's open table
    // first makes the check read the stored row and not a copy loaded before the change.
    platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
    ASSERT_NE(cfg, nullptr);
    cfg->refresh();
    EXPECT_EQ(platform::integerOf(cfg->get("psbatchsiz")), 200);
    // The request locks end with the selection.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    // Looking at a selection and leaving it records no batch; the header row only comes with
    // printing.
    EXPECT_TRUE(headers().empty());
    finish();
}

TEST_P(RefundLetterTest, APrintedBatchStampsRequestOrderAndCustomer) {
    core::Session& s = begin();
    addCustomer(5, "Cole", "", "");  // no salutation, no first name: " Cole"
    addCustomer(3, "", "", "");      // no name at all: "Customer"
    addOrder(20, 5, "10.00", "D");   // a cancelled order is offered like any other
    addOrder(30, 3, "7.25");
    addRequest(20, 5);
    addRequest(30, 3);
    addOrder(40, 3);
    addRequest(40, 99);  // the request's customer is missing: not offered
    addRequest(50, 5);   // the order is missing: not offered
    addOrder(60, 5);
    addRequest(60, 5, Date(2024, 3, 2));  // printed already
    printNewBatch(s);

    // Five requests are stored and two qualify, so the header counts two attempted and two
    // printed. Its order range, 20 to 30, covers just the letters in the batch.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|20|30|COMPLETED"});
    // Rows in customer + order number order: 5 + 20 before 3 + 30.
    EXPECT_EQ(details(),
              (std::vector<std::string>{"1|20|5|10|T|JOE printed this letter on " + kStamp,
                                        "1|30|3|7.25|T|JOE printed this letter on " + kStamp}));
    // Requests left out of the batch keep their dates: 40 and 50 stay open, and 60 keeps its
    // earlier 03/02/2024.
    EXPECT_EQ(rows("requested_refund_letters", {"ordernum", "printdate"}),
              (std::vector<std::string>{"20|03/05/2024", "30|03/05/2024", "40|", "50|",
                                        "60|03/02/2024"}));
    EXPECT_EQ(rows("orders", {"ordernum", "odrstatus"}),
              (std::vector<std::string>{
                  "20|Refund letter was requested on 03/01/2024/Refund letter was printed on "
                  "03/05/2024",
                  "30|Refund letter was requested on 03/01/2024/Refund letter was printed on "
                  "03/05/2024",
                  "40|Refund letter was requested on 03/01/2024",
                  "60|Refund letter was requested on 03/01/2024"}));
    // The customer's line names the order, unlike the line in the order's own memo, because a
    // customer can have letters for several orders.
    EXPECT_EQ(rows("cust", {"custnum", "comments"}),
              (std::vector<std::string>{
                  "5|Refund letter was requested on 03/01/2024 for order #1/Refund letter was "
                  "printed on 03/05/2024 for order #20",
                  "3|Refund letter was requested on 03/01/2024 for order #1/Refund letter was "
                  "printed on 03/05/2024 for order #30"}));
    // One letter per job, to the default printer without the dialog, with its names.
    const auto& jobs = m_rig->reports.jobs();
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(jobs[0].output, platform::ReportRequest::Output::PrintDefault);
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].layout, "marrowby_refund_letter");
    // The composed name and address reach the layout as named values, leading blank included, and
    // the customer's fields go along under "cust." names. The order row is the single record of
    // the request.
    EXPECT_EQ(requests[0].values.at("lc_customer_name").text(), " Cole");
    EXPECT_EQ(requests[1].values.at("lc_customer_name").text(), "Customer");
    EXPECT_EQ(requests[0].values.at("lc_customer_address").text(), "1 Main St\rDover, DE  19901");
    EXPECT_EQ(platform::integerOf(requests[0].values.at("cust.custnum")), 5);
    ASSERT_EQ(requests[0].records.size(), 1U);
    EXPECT_EQ(platform::integerOf(requests[0].records[0].get("ordernum")), 20);
    finish();
}

TEST_P(RefundLetterTest, WithEveryRowNoNeitherButtonWorksAndNoBatchIsRecorded) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    addOrder(10, 1);
    addRequest(10, 1);
    newBatch(s, [](DocumentPrintSelection& selection) {
        EXPECT_TRUE(selection.printEnabled());
        // With every row set to "No" both print calls have to return without effect even when
        // called directly. No answer is queued here, so an unexpected question would surface in
        // `finish()`. Toggling one row back to "Yes" enables printing again.
        selection.allNo();
        EXPECT_FALSE(selection.printEnabled());
        selection.printDocuments();  // nothing is asked
        selection.printReport();
        EXPECT_FALSE(selection.closed());
        selection.toggle(0);
        EXPECT_TRUE(selection.printEnabled());
        selection.exit();
    });
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(RefundLetterTest, NoOpenRequestSaysSo) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    addOrder(10, 1);
    addRequest(10, 1, Date(2024, 3, 1));
    // No screen is queued: with the only request already printed, the list shows a message in
    // place of an empty selection. The blank at the start of the message is part of the text.
    DocumentBatches list(s, receivables::refundLetterMember());
    list.newPrintBatch();
    EXPECT_EQ(messages(),
              std::vector<std::string>{" There are no requested refund letters to be printed."});
    finish();
}

TEST_P(RefundLetterTest, ACancelledJobChangesNothingMore) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    addOrder(10, 1);
    addOrder(11, 1);
    addRequest(10, 1);
    addRequest(11, 1);
    // Outcomes are used in job order: the letter for order 10 is cancelled and the one for order
    // 11 succeeds. A cancelled letter therefore does not stop those after it.
    m_rig->reports.setJobOutcomes(
        {platform::ReportOutcome::Cancelled, platform::ReportOutcome::Done});
    printNewBatch(s);
    // The log lines and both detail rows were there before printing; the first letter's
    // stamps never came.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|1|10|11|INCOMPLETE"});
    EXPECT_EQ(details(),
              (std::vector<std::string>{"1|10|1|25.5|F|JOE printed this letter on " + kStamp,
                                        "1|11|1|25.5|T|JOE printed this letter on " + kStamp}));
    // The cancelled letter's request stays open, so a later new batch can offer it again.
    EXPECT_EQ(rows("requested_refund_letters", {"ordernum", "printdate"}),
              (std::vector<std::string>{"10|", "11|03/05/2024"}));
    EXPECT_EQ(rows("orders", {"ordernum", "odrstatus"})[0],
              "10|Refund letter was requested on 03/01/2024");
    finish();
}

TEST_P(RefundLetterTest, ARequestLockedOnAnotherWorkstationLeavesTheSelection) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    for (int64_t n : {10, 11, 12}) {
        addOrder(n, 1);
        addRequest(n, 1);
    }
    // The other workstation's new batch holds request 11.
    SessionRig& other = newDataSetSession();
    // This table belongs to the second session, so its lock conflicts with the first session as
    // another workstation's would. The loop walks on to the end with the lock still held, and it
    // is released only by `unlockAll()` below.
    platform::Table& requests = core::storedTable(*other.session, "requested_refund_letters");
    for (requests.goTop(); !requests.eof(); requests.skip()) {
        if (platform::integerOf(requests.get("ordernum")) == 11) {
            ASSERT_TRUE(requests.lock());
        }
    }
    // The locked request is dropped from the list without waiting and without a message, leaving
    // orders 10 and 12. The selection takes its own locks on those two.
    newBatch(s, [&s](DocumentPrintSelection& selection) {
        ASSERT_EQ(selection.totalCount(), 2);
        EXPECT_EQ(selection.lines()[0].substr(0, 10), "        10");
        EXPECT_EQ(selection.lines()[1].substr(0, 10), "        12");
        // The two requests are held while the selection is on screen.
        EXPECT_EQ(s.locks().recordLockCount(), 2);
        selection.exit();
    });
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    requests.unlockAll();
    finish();
}

TEST_P(RefundLetterTest, ARequestPrintedMeanwhileIsNotPrintedAgain) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    addOrder(10, 1);
    addOrder(11, 1);
    addRequest(10, 1);
    addRequest(11, 1);
    // Everything in this step happens with the screen open and both rows still marked "Yes".
    // Printing has to look at the stored request again, because the selection's own copy still
    // shows order 11 as open.
    newBatch(s, [this, &s](DocumentPrintSelection& selection) {
        // Another workstation printed letter 11 between this selection's read and its lock
        // (the lock is given back here to let that write through).
        platform::Table& mine = core::storedTable(s, "requested_refund_letters");
        for (mine.goTop(); !mine.eof(); mine.skip()) {
            if (platform::integerOf(mine.get("ordernum")) == 11) {
                s.locks().unlockRecord(mine.lockTable(), mine.recno());
            }
        }
        // A handle opened straight from the data set stands in for the other workstation, since it
        // shares neither locks nor record position with the session.
        auto outside = data().open(*m_registry.find("requested_refund_letters"), "outside");
        for (outside->goTop(); !outside->eof(); outside->skip()) {
            if (platform::integerOf(outside->get("ordernum")) == 11) {
                outside->replace("printdate", Value(Date(2024, 3, 4)));
            }
        }
        m_rig->ui.expectYesNo("Print letters for selected orders?", true);
        selection.printDocuments();
    });
    // Only order 10 reaches the report service. Request 11 keeps the other workstation's
    // 03/04/2024, and its order gets no printed line from this run.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(platform::integerOf(m_rig->reports.requests()[0].records[0].get("ordernum")), 10);
    EXPECT_EQ(rows("requested_refund_letters", {"ordernum", "printdate"}),
              (std::vector<std::string>{"10|03/05/2024", "11|03/04/2024"}));
    EXPECT_EQ(rows("orders", {"ordernum", "odrstatus"})[1],
              "11|Refund letter was requested on 03/01/2024");
    finish();
}

TEST_P(RefundLetterTest, AReprintOnALaterDayMovesThePrintDateAndLogsReprinted) {
    core::Session& s = begin();
    addCustomer(1, "Adams");
    addOrder(10, 1);
    addOrder(11, 1);
    addRequest(10, 1);
    addRequest(11, 1);
    printNewBatch(s);
    ASSERT_EQ(headers(), std::vector<std::string>{"1|2|2|10|11|COMPLETED"});

    // Moves the clock after the first batch has been stamped, so the two printings can be told
    // apart by date. The list is created afterwards and shows the finished batch as its one row.
    m_rig->clock.set(DateTime(Date(2024, 3, 9), 9, 15, 0));
    DocumentBatches list(s, receivables::refundLetterMember());
    ASSERT_EQ(list.rows().size(), 1U);
    // Two screens are queued in the order they open: the details screen, whose `finishReprint()`
    // leads on to the selection screen. `openRow(0)` below runs through both before it returns.
    m_rig->screens.expectForm<DocumentBatchesDetails>(
        "refund_letter_batches_details",
        [](DocumentBatchesDetails& details) { details.finishReprint(); });
    m_rig->screens.expectForm<DocumentPrintSelection>(
        "refund_letter_print_selection", [this](DocumentPrintSelection& selection) {
            ASSERT_EQ(selection.totalCount(), 2);
            // Both printed: preset "No ", the "Printed?" column says so.
            EXPECT_EQ(selection.selectedCount(), 0);
            // "Yes" in the printed column is one character longer than "No", so seven blanks
            // follow it instead of eight and the choice stays in the same column.
            EXPECT_NE(selection.lines()[0].find("Yes       No "), std::string::npos)
                << selection.lines()[0];
            // Row 1 is order 11. Order 10 keeps its preset "No ", so its request date must still
            // be the first one afterwards.
            selection.toggle(1);
            m_rig->ui.expectYesNo("Print letters for selected orders?", true);
            selection.printDocuments();
        });
    list.openRow(0);
    // A reprint stays in the batch it came from: no new header or detail row appears, and the
    // counts remain 2 and 2 because both letters were printed before.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|10|11|COMPLETED"});
    // The batch log gains a second line that says "reprinted", whereas the order's memo uses the
    // same "printed" wording for both dates.
    EXPECT_EQ(details()[1], "1|11|1|25.5|T|JOE printed this letter on " + kStamp +
                                "/JOE reprinted this letter on 03/09/2024 09:15:00 AM");
    EXPECT_EQ(rows("requested_refund_letters", {"ordernum", "printdate"}),
              (std::vector<std::string>{"10|03/05/2024", "11|03/09/2024"}));
    EXPECT_EQ(rows("orders", {"ordernum", "odrstatus"})[1],
              "11|Refund letter was requested on 03/01/2024/Refund letter was printed on "
              "03/05/2024/Refund letter was printed on 03/09/2024");
    finish();
}

TEST_P(RefundLetterTest, TheModuleIsRegisteredAndOpensTheList) {
    core::Session& s = begin();
    // Runs the module by its registered name, the way a menu would, so this depends on the
    // registration done in `begin()`. Leaving the list at once is enough to show that it opened.
    m_rig->screens.expectForm<DocumentBatches>("refund_letter_batches", [](DocumentBatches& list) {
        EXPECT_EQ(list.member().listTitle, "Refund Letter Batches");
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Refund_Letter_Batches"));
    finish();
}

TEST_P(RefundLetterTest, PrintDetailsListsTheLettersByCustomerThenOrder) {
    core::Session& s = begin();
    addCustomer(9, "Young");
    addCustomer(2, "Adams");
    addOrder(10, 9, "5.00");
    addOrder(30, 2, "7.50");
    addOrder(20, 2, "1.00");
    // The rows are added as 10, 30, 20, and customer 9 comes before customer 2. Neither the order
    // of entry nor the order number alone gives the expected 2/20, 2/30, 9/10.
    for (const auto& [order, cust] :
         std::vector<std::pair<int64_t, int64_t>>{{10, 9}, {30, 2}, {20, 2}}) {
        addRequest(order, cust);
    }
    printNewBatch(s);
    // Forgets the three letters just printed, so that the list is the only request left to count.
    m_rig->reports.clear();
    DocumentBatchesDetails details(
        s, receivables::refundLetterMember(),
        DocumentBatches(s, receivables::refundLetterMember()).rows().at(0));
    m_rig->ui.expectYesNo("Print a list of all the orders in this batch?", true);
    details.printDetails();
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].layout, "refund_letter_batches_details");
    // The list goes through the print dialog, while the letters themselves go straight to the
    // default printer.
    EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(requests[0].values.at("ltrbatchno").integer(), 1);
    std::vector<std::string> lines;
    for (const Record& row : requests[0].records) {
        lines.push_back(std::to_string(platform::integerOf(row.get("custnum"))) + "|" +
                        std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
                        platform::decimalOf(row.get("sum_odrttl")).toString(2) + "|" +
                        platform::rtrim(platform::textOf(row.get("lastname"))));
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"2|20|1.00|Adams", "2|30|7.50|Adams", "9|10|5.00|Young"}));
    finish();
}

/// A new batch of four letters printed by a child workstation killed before its n-th write,
/// for every n: afterwards each header equals its rows, and a letter is stamped (request,
/// order and customer) exactly when its detail row is successful. A run to the end then
/// prints every letter left, and no order has two printed lines.
class RefundLetterCrashTest : public RefundLetterTest {
protected:
    // Number of open letters before each run, and so the number that must be stamped once a run
    // has reached its end.
    static constexpr int64_t kLetters = 4;

    void SetUp() override {
        RefundLetterTest::SetUp();
        addCustomer(1, "Adams");
        addCustomer(2, "Baker");
        // Orders 101 to 104 alternate between the customers: odd ones go to customer 2, even ones
        // to customer 1. Each customer gets two letters, so a kill can fall between two changes to
        // the same customer row.
        for (int64_t n = 1; n <= kLetters; ++n) {
            addOrder(100 + n, 1 + n % 2);
            addRequest(100 + n, 1 + n % 2);
        }
    }

    /// Runs a new batch of every open request in a child workstation killed before its
    /// `killAt`-th write (never when 0); the child's outcome, or the number of writes it made
    /// when it ran to its end.
    int runInChild(int killAt) {
        // Sessions go before the store they work on, and the rig pointer with them. The parent
        // then holds nothing open while the child works on the same data, and the child opens a
        // store of its own.
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint("", [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            int writes = 0;
            // The hook fires before a write to "maindata" takes place, so a kill at n leaves n - 1
            // writes attempted. SIGKILL cannot be caught and runs no destructors, so nothing gets
            // tidied up on the way out. The count starts at 1, which is why a `killAt` of 0 never
            // matches.
            const BeforeEachWrite hook(s, "maindata", [&] {
                if (++writes == killAt) {
                    std::raise(SIGKILL);
                }
            });
            printNewBatch(s);
            // The result has to fit the 0 to 255 of a process exit status. The count is capped at
            // 250, and 255 reports that the scripted interface saw a failure.
            return m_rig->ui.failures().empty() ? std::min(writes, 250) : 255;
        });
        // Reopened so that `data()` works again and the parent reads what the child left in the
        // database.
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    // Puts the letters back to unprinted between runs. Next-number rows are left alone, so batch
    // numbers carry on and a later run makes the same writes as the one that was counted.
    void reset() {
        for (const char* table : {"refund_letter_batches_info", "refund_letter_batches"}) {
            // Deletes straight from the physical "__all" table, so rows of earlier runs are gone
            // altogether and cannot enter the counts in `expectSafe()`.
            data().connection().exec(
                "DELETE FROM " +
                data().qualified(data().physicalName(*m_registry.find(table)) + "__all"));
        }
        auto requests = data().open(*m_registry.find("requested_refund_letters"), "reset_r");
        for (requests->goTop(); !requests->eof(); requests->skip()) {
            requests->replace("printdate", Value(Date()));
        }
        auto orders = data().open(*m_registry.find("orders"), "reset_o");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            orders->replace("odrstatus", Value("Refund letter was requested on 03/01/2024"));
        }
        auto cust = data().open(*m_registry.find("cust"), "reset_c");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            // Cleared completely, because the customer memo is checked only by counting its
            // printed lines.
            cust->replace("comments", Value(""));
        }
    }

    // Counts the printed lines in a memo, moving on one character after each hit. Request lines
    // differ in wording and are not counted.
    static int64_t printedLines(const std::string& memo) {
        int64_t count = 0;
        for (size_t at = memo.find("Refund letter was printed on"); at != std::string::npos;
             at = memo.find("Refund letter was printed on", at + 1)) {
            ++count;
        }
        return count;
    }

    /// What holds whatever point the child died at; the letters stamped.
    int64_t expectSafe() {
        // Each header equals its rows.
        auto headerRows = data().open(*m_registry.find("refund_letter_batches_info"), "h");
        // Recounts each batch from its detail rows and compares with the totals in the header. A
        // kill between writing a row and updating its header would show as a difference here.
        for (headerRows->goTop(); !headerRows->eof(); headerRows->skip()) {
            const int64_t batch = platform::integerOf(headerRows->get("ltrbatchno"));
            int64_t attempted = 0;
            int64_t printed = 0;
            auto rows = data().open(*m_registry.find("refund_letter_batches"), "d");
            for (rows->goTop(); !rows->eof(); rows->skip()) {
                if (platform::integerOf(rows->get("ltrbatchno")) == batch) {
                    ++attempted;
                    printed += platform::logicalOf(rows->get("successful")) ? 1 : 0;
                }
            }
            EXPECT_EQ(platform::integerOf(headerRows->get("num_attmpt")), attempted) << batch;
            EXPECT_EQ(platform::integerOf(headerRows->get("num_print")), printed) << batch;
        }
        // A letter is stamped exactly when a detail row of it is successful.
        int64_t stamped = 0;
        auto orders = data().open(*m_registry.find("orders"), "o");
        int64_t customerLines = 0;
        auto cust = data().open(*m_registry.find("cust"), "c");
        // Customer lines are summed over all customers and compared with the stamped orders at the
        // end. An order stamped without its customer, or the reverse, leaves the two totals
        // unequal.
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            customerLines += printedLines(platform::textOf(cust->get("comments")));
        }
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const int64_t ordernum = platform::integerOf(orders->get("ordernum"));
            SCOPED_TRACE(ordernum);
            const int64_t lines = printedLines(platform::textOf(orders->get("odrstatus")));
            bool successful = false;
            auto rows = data().open(*m_registry.find("refund_letter_batches"), "d2");
            // One successful row in any batch is enough. After a killed run and a rerun an order
            // may have an unsuccessful row in the first batch and a successful one in the second.
            for (rows->goTop(); !rows->eof(); rows->skip()) {
                successful =
                    successful || (platform::integerOf(rows->get("ordernum")) == ordernum &&
                                   platform::logicalOf(rows->get("successful")));
            }
            bool dated = false;
            auto requests = data().open(*m_registry.find("requested_refund_letters"), "r");
            for (requests->goTop(); !requests->eof(); requests->skip()) {
                if (platform::integerOf(requests->get("ordernum")) == ordernum) {
                    dated = !requests->get("printdate").isEmpty();
                }
            }
            // Demands exactly one line for a successful letter, so this catches a letter printed
            // twice as well as a missing stamp.
            EXPECT_EQ(lines, successful ? 1 : 0);
            EXPECT_EQ(dated, successful);
            stamped += lines;
        }
        EXPECT_EQ(customerLines, stamped);
        return stamped;
    }
};

TEST_P(RefundLetterCrashTest, AKillAtAnyWriteLeavesEveryLetterWholeOrUntouched) {
    // A first run makes the next-number rows; the second counts the writes of a run.
    ASSERT_GT(runInChild(0), 0);
    EXPECT_EQ(expectSafe(), kLetters);
    reset();
    const int writes = runInChild(0);
    ASSERT_GT(writes, 0);
    // The child caps its count at 250, so a count that reached the cap would be unreliable, and
    // the loop below would miss the later writes.
    ASSERT_LT(writes, 250);
    EXPECT_EQ(expectSafe(), kLetters);
    for (int killAt = 1; killAt <= writes; ++killAt) {
        SCOPED_TRACE(killAt);
        reset();
        // Each round starts from the reset state and must really die at the chosen write. If the
        // child ended by itself, the write count would no longer match the run and this check
        // would say so.
        EXPECT_EQ(runInChild(killAt), platform::kKilledAtCrashPoint);
        const int64_t before = expectSafe();
        // The rerun takes the letters left open, once each.
        const int rerun = runInChild(0);
        // A rerun with letters left open has to write something. If the kill came after all four
        // were stamped, there is nothing to select and zero writes is the right answer.
        EXPECT_TRUE(rerun > 0 || before == kLetters) << rerun;
        EXPECT_EQ(expectSafe(), kLetters);
    }
}

TEST_P(RefundLetterTest, TheLetterLayoutPrintsTheNameTheAddressAndTheOrder) {
    core::Session& s = begin();
    addCustomer(4, "Adams");
    addOrder(10, 4, "1234.50");
    addRequest(10, 4);
    // Fills the work selection directly, without the screen, so the letter can be laid out by
    // hand. This also takes the request lock, which is why the test unlocks everything at the end.
    ASSERT_EQ(receivables::selectNewRefundLetterBatch(s), 1);
    platform::ReportCatalog catalog;
    receivables::registerRefundLetterLayouts(catalog);
    platform::PdfReportService pdf(catalog, m_rig->ui);
    // Uses the registered layout with the PDF service and keeps the laid-out text. The other tests
    // only look at the values handed to the report service and would not notice a field missing
    // from the layout.
    LayingOutJob job(pdf);
    platform::Table* selection = s.area("srchtemp");
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(receivables::addRefundLetter(s, job, selection->record()));
    // Each text is searched with its line end, so nothing may follow it on the line. The same
    // composed name serves the address block and the greeting, and the letter shows the total with
    // cents, unlike the rounded amount in the selection list.
    for (const char* expected : {"Ms. Ann Adams\n", "1 Main St\n", "Dover, DE  19901\n",
                                 "Dear Ms. Ann Adams,\n", "10\n", "$1,234.50\n"}) {
        EXPECT_NE(job.text.find(expected), std::string::npos) << expected << " in\n" << job.text;
    }
    core::QX_Unlock_All(s);
    finish();
}

// Parameterized tests run only once their suite is instantiated, so the derived crash fixture
// needs its own line. It brings in just the tests declared on that fixture and does not repeat
// those of its base class.
QUORVANE_INSTANTIATE_ENGINES(RefundLetterCrashTest);

QUORVANE_INSTANTIATE_ENGINES(RefundLetterTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks the batch processing panel and the driver `procmenu` that keeps showing it until the user
 * leaves. The fixture builds a session as the main loop would leave it and replaces the real
 * modules with fakes that log their start and can call a hook, so a test can look at work tables
 * and session variables while a module is running. Some tests press buttons on a panel made
 * directly, others queue steps and run the driver. Both ways share the start log and the pointer
 * to the current panel, which tells whether the panel was hidden at the time. Tables of rows hold
 * the input next to the expected outcome.
 */
#include "shell/batch_processing_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/data_sets.h"
#include "config/settings.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::Date;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;
using testing::SessionRig;

/// A module a button or the driver started, whether the panel was hidden then, and the
/// text of its first argument.
struct Started {
    std::string module;
    // Stays false when no panel exists, as when the driver runs a module between two panels.
    bool panelHidden = false;
    std::string argument;

    // Lets the tests compare whole start logs with `EXPECT_EQ`.
    friend bool operator==(const Started&, const Started&) = default;
};

// Names that get a fake in `start`. `ProcClubPick` is absent because its fake has to answer, and
// the club test adds it.
const std::vector<std::string> kModules = {"ccbchrps",
                                           "ccbatch_mainline",
                                           "Release_Pending_Orders",
                                           "review_refunds_due",
                                           "Order_Quick_Review_Setup",
                                           "Bkorels",
                                           "Invoice_Batches",
                                           "Purchase_Order_Batches",
                                           "Refund_Letter_Batches",
                                           "clubpros",
                                           "clublist",
                                           "bonotice",
                                           "bhemlist"};

// The order matters: it is compared with the panel's own button sequence, hidden buttons included.
const std::vector<std::string> kAllButtons = {
    "cmdReviewBatch",    "cmdCardBatches", "cmdReleasePending",
    "cmdReviewRefunds",  "cmdQuickReview", "cmdBackorderRelease",
    "cmdInvoiceBatches", "cmdPoBatches",   "cmdRefundLetters",
    "cmdNotUsed",        "cmdClubs",       "cmdBackorderNotices",
    "cmdEmail",          "cmdExit"};

// Callers use designated initializers, which C++ accepts only in declaration order, so a new field
// has to be placed with the existing calls in mind.
struct Options {
    int clientCode = 0;
    /// `switches.clinum` when it differs from the client the tables were made for.
    std::optional<int> clinum;
    // Written to `switches.exp_sd_pro` as "E"; the full edition has it blank.
    bool compact = false;
    bool contClub = false;
    bool replClub = false;
    bool notitles = false;
};

class BatchProcessingPanelTest : public testing::InstallationTest {
protected:
    /// A session with `cfg` and the client's `switches` row open as the main loop leaves
    /// them, the main data set its data set, and fake modules that record each start.
    core::Session& start(const Options& options = {}) {
        // Tests that loop call this repeatedly, but the installation is made once, with the client
        // code of the first call. Later calls change the `switches` and `cfg` rows and the
        // session, not the set of tables.
        if (!m_installed) {
            createInstallation({"maindata"}, options.clientCode);
            m_installed = true;
        }
        setInstallationRow("switches",
                           {{"clinum", Value(options.clinum.value_or(options.clientCode))},
                            {"exp_sd_pro", Value(options.compact ? "E" : "")},
                            {"cont_club", Value(options.contClub)},
                            {"repl_club", Value(options.replClub)}});
        setInstallationRow("cfg", {{"notitles", Value(options.notitles)}});
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.dataSet.datadir = config::mainDataFolder(s);
        // Has to agree with the `clinum` written above, so that the client's row can be found by
        // `selectClientSwitches` below.
        s.startup.versioncode = options.clinum.value_or(options.clientCode);
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        registerBatchProcessingPanel(s.modules);
        for (const std::string& name : kModules) {
            // `name` is captured by value because the fake outlives the loop.
            s.modules.add(name, [this, name](core::Session&, const std::vector<Value>& arguments) {
                m_started.push_back({name, m_panel != nullptr && m_panel->hidden(),
                                     arguments.empty() ? "" : arguments.front().display()});
                // The hook runs after the start is logged, so it already sees its own module in
                // `m_started`.
                if (m_onModule) {
                    m_onModule(name);
                }
            });
        }
        return s;
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // The phone number is built from the customer number, 555-1 for customer 1, so a row joined to
    // the wrong customer is noticed.
    void addCustomer(int custnum, const std::string& lastname) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value(lastname)},
                   {"firstname", Value("Ann")},
                   {"phone", Value("555-" + std::to_string(custnum))}});
    }

    /// Drives the driver: each step acts on one panel shown, in order.
    void runProcmenu(core::Session& s,
                     const std::vector<std::function<void(BatchProcessingPanel&)>>& panels) {
        for (const auto& step : panels) {
            // The steps are queued before the driver starts. Exactly as many panels as steps must
            // appear, which `done()` confirms from one side at the end.
            m_rig->screens.expectForm<BatchProcessingPanel>(
                [this, step](BatchProcessingPanel& panel) {
                    m_panel = &panel;
                    step(panel);
                    // Cleared when the step ends, because the form does not outlive its showing
                    // and deferred modules start after that.
                    m_panel = nullptr;
                });
        }
        EXPECT_TRUE(s.modules.run(s, "procmenu"));
        EXPECT_TRUE(m_rig->screens.done());
    }

    /// A panel made directly, as the driver makes it.
    BatchProcessingPanel& panel(core::Session& s) {
        // The panel works on `m_state` itself, so a test can read there what a button or the close
        // box recorded. No driver runs, and a deferred module would not start from here.
        m_direct = std::make_unique<BatchProcessingPanel>(s, m_state);
        m_panel = m_direct.get();
        return *m_direct;
    }

    std::vector<std::string> modulesRun() const {
        std::vector<std::string> names;
        for (const Started& each : m_started) {
            names.push_back(each.module);
        }
        return names;
    }

    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    bool m_installed = false;
    // Points at the rig of the latest `start`; it dangles once `m_sessions` is cleared, until the
    // next `start` sets it.
    SessionRig* m_rig = nullptr;
    std::vector<Started> m_started;
    // Optional; called with the module name during the fake's run.
    std::function<void(const std::string&)> m_onModule;
    const ButtonPanel* m_panel = nullptr;
    ProcMenuState m_state;
    // Declared after `m_state` so that it is destroyed before the state it refers to, and before
    // the sessions in the base class.
    std::unique_ptr<BatchProcessingPanel> m_direct;
};

// Stored text may be padded with blanks; trimming lets it be compared with plain literals.
std::string text(const platform::Table& table, const char* field) {
    return platform::rtrim(table.get(field).text());
}

// --- pending orders -----------------------------------------------------------------------

/// One order of the pending-order selection and what the list makes of it.
struct PendingRow {
    int ordernum;
    int custnum;  // 9 has no customer row
    bool completed;
    bool pending;
    // In the cases "D" and "E" keep an order out, while "O" and blank let it in.
    const char* status;
    const char* type;
    int paynum;  // 0: none; 70 has no payment row
    const char* holdcode;
    bool listed;
    // "N" when the order has no payment or its payment row is missing; otherwise the payment's own
    // value, which may be blank.
    const char* payothmop;  // as listed
};

// The excluded rows differ from a listed one in a single respect, so a failure names the condition
// that broke. The numbers start with 105 to show that the list is sorted and not in storage order.
const std::vector<PendingRow> kPendingRows = {
    {105, 1, false, true, "O", "S", 0, "", true, "N"},         // no payment
    {101, 1, false, true, "O", "S", 70, "CREDIT", true, "N"},  // payment row missing
    {103, 2, false, true, "", "", 71, "CREDIT", true, "C"},    // second method of payment
    {104, 2, false, true, "O", "S", 72, "", true, ""},         // payment without a second
    {106, 1, true, true, "O", "S", 0, "", false, ""},          // completed
    {107, 1, false, false, "O", "S", 0, "", false, ""},        // not pending
    {108, 1, false, true, "D", "S", 0, "", false, ""},         // cancelled
    {109, 1, false, true, "E", "S", 0, "", false, ""},         // status E
    {110, 1, false, true, "O", "E", 0, "", false, ""},         // type E
    {111, 9, false, true, "O", "S", 0, "", false, ""},         // no customer row
};

TEST_P(BatchProcessingPanelTest, PendingOrdersAreSelectedIntoSrchtemp) {
    core::Session& s = start();
    // Customer 9 is left out on purpose, and payment 70 below as well. The missing customer drops
    // the order; the missing payment does not.
    addCustomer(1, "Baker");
    addCustomer(2, "Cole");
    appendRow(data(), "payments", {{"paynum", Value(71)}, {"payothmop", Value("C")}});
    appendRow(data(), "payments", {{"paynum", Value(72)}, {"payothmop", Value("")}});
    for (const PendingRow& row : kPendingRows) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(row.ordernum)},
                   {"custnum", Value(row.custnum)},
                   {"completed", Value(row.completed)},
                   {"pending", Value(row.pending)},
                   {"odr_status", Value(row.status)},
                   {"odr_type", Value(row.type)},
                   {"paynum", Value(row.paynum)},
                   {"holdcode", Value(row.holdcode)},
                   {"odr_total", Value(Decimal::parseOrThrow("12.34"))}});
    }
    std::vector<std::string> seenDuringModule;
    // Looks at `srchtemp` from inside the module, which proves that the table is filled before the
    // module starts and not merely by the time `press` returns.
    m_onModule = [&](const std::string&) {
        platform::Table* srchtemp = s.area("srchtemp");
        // A fatal assertion leaves just this lambda; the test body goes on and then fails on the
        // empty list.
        ASSERT_NE(srchtemp, nullptr);
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            seenDuringModule.push_back(std::to_string(srchtemp->get("ordernum").integer()));
        }
    };

    EXPECT_TRUE(panel(s).press("cmdReleasePending"));

    // The module is told "NEW" and runs with the panel still visible.
    EXPECT_EQ(m_started, (std::vector<Started>{{"Release_Pending_Orders", false, "NEW"}}));
    EXPECT_EQ(seenDuringModule, (std::vector<std::string>{"101", "103", "104", "105"}));
    platform::Table* srchtemp = s.area("srchtemp");
    ASSERT_NE(srchtemp, nullptr);
    EXPECT_EQ(srchtemp->order(), "ordernum");
    for (const PendingRow& row : kPendingRows) {
        SCOPED_TRACE(row.ordernum);
        // Compares the result of the search with `listed`, so it catches wrongly included orders
        // as well as missing ones.
        EXPECT_EQ(srchtemp->seek(Value(row.ordernum), platform::SeekMode::Exact), row.listed);
        if (row.listed) {
            EXPECT_EQ(text(*srchtemp, "payothmop"), row.payothmop);
            // Pending orders start unselected, whereas the refund list starts with "Yes".
            EXPECT_EQ(text(*srchtemp, "selected"), "No");
            EXPECT_EQ(text(*srchtemp, "lastname"), row.custnum == 1 ? "Baker" : "Cole");
            EXPECT_EQ(text(*srchtemp, "phone"), "555-" + std::to_string(row.custnum));
            EXPECT_EQ(srchtemp->get("odr_total").decimal(), Decimal::parseOrThrow("12.34"));
            EXPECT_EQ(text(*srchtemp, "holdcode"), row.holdcode);
        }
    }

    // The hold codes are listed without repeats: orders 101 and 103 both have CREDIT and give one
    // row, while 104 and 105 have a blank code, shown as "No Code".
    platform::Table* holdcodes = s.area("temp_select_holdcode");
    ASSERT_NE(holdcodes, nullptr);
    EXPECT_EQ(holdcodes->order(), "holdcode");
    std::vector<std::string> codes;
    for (holdcodes->goTop(); !holdcodes->eof(); holdcodes->skip()) {
        codes.push_back(text(*holdcodes, "holdcode"));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"CREDIT", "No Code"}));
    EXPECT_TRUE(messages().empty());
}

TEST_P(BatchProcessingPanelTest, NoPendingOrdersLeavesTheEmptyTablesAndSaysSo) {
    core::Session& s = start();
    addCustomer(1, "Baker");
    // The order is pending but also completed, and that alone is enough to leave the selection
    // empty.
    appendRow(data(), "orders",
              {{"ordernum", Value(1)},
               {"custnum", Value(1)},
               {"completed", Value(true)},
               {"pending", Value(true)}});

    EXPECT_TRUE(panel(s).press("cmdReleasePending"));

    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoPendingOrdersText)}));
    // The work tables exist even without a match, but the module does not start and the message
    // takes its place.
    ASSERT_NE(s.area("srchtemp"), nullptr);
    EXPECT_EQ(s.area("srchtemp")->count(), 0);
    ASSERT_NE(s.area("temp_select_holdcode"), nullptr);
    EXPECT_EQ(s.area("temp_select_holdcode")->count(), 0);
    EXPECT_FALSE(m_direct->closed());
}

// --- refunds due --------------------------------------------------------------------------

struct RefundRow {
    int ordernum;
    int custnum;  // 9 has no customer row
    bool completed;
    const char* status;
    // 0 stands for an order without a payment.
    int paynum;  // 80 has a refund due, 81 has none
    bool listed;
};

// Unlike the pending selection, a completed order and status "E" are accepted here; "D" still
// excludes.
const std::vector<RefundRow> kRefundRows = {
    {203, 1, false, "O", 80, true},   // refund due
    {201, 1, true, "O", 80, true},    // completed, still listed
    {202, 1, false, "E", 80, true},   // status E is no bar here
    {204, 1, false, "D", 80, false},  // cancelled
    {205, 1, false, "O", 81, false},  // no refund due
    {206, 1, false, "O", 0, false},   // no payment
    {207, 9, false, "O", 80, false},  // no customer row
};

TEST_P(BatchProcessingPanelTest, RefundsDueAreSelectedIntoSrchtemp) {
    core::Session& s = start();
    addCustomer(1, "Baker");
    appendRow(data(), "payments", {{"paynum", Value(80)}, {"refunddue", Value(true)}});
    appendRow(data(), "payments", {{"paynum", Value(81)}, {"refunddue", Value(false)}});
    for (const RefundRow& row : kRefundRows) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(row.ordernum)},
                   {"custnum", Value(row.custnum)},
                   {"completed", Value(row.completed)},
                   {"odr_status", Value(row.status)},
                   {"paynum", Value(row.paynum)}});
    }

    EXPECT_TRUE(panel(s).press("cmdReviewRefunds"));

    EXPECT_EQ(m_started, (std::vector<Started>{{"review_refunds_due", false, ""}}));
    platform::Table* srchtemp = s.area("srchtemp");
    ASSERT_NE(srchtemp, nullptr);
    EXPECT_EQ(srchtemp->order(), "ordernum");
    std::vector<int64_t> listed;
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        listed.push_back(srchtemp->get("ordernum").integer());
        // Refunds come preselected.
        EXPECT_EQ(text(*srchtemp, "selected"), "Yes");
        EXPECT_EQ(text(*srchtemp, "lastname"), "Baker");
    }
    // Built from the same rows and then sorted, since `srchtemp` is read in `ordernum` order: 203,
    // 201, 202 become 201, 202, 203.
    std::vector<int64_t> expected;
    for (const RefundRow& row : kRefundRows) {
        if (row.listed) {
            expected.push_back(row.ordernum);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // The table needs these two tags besides `ordernum`; `setOrder` reports whether a tag exists.
    for (const char* tag : {"selected", "paynum"}) {
        EXPECT_TRUE(srchtemp->setOrder(tag)) << tag;
    }
}

TEST_P(BatchProcessingPanelTest, NoRefundsDueSaysSo) {
    core::Session& s = start();
    addCustomer(1, "Baker");
    // The refund is due, so the cancelled status of the order is the sole reason for the empty
    // result.
    appendRow(data(), "payments", {{"paynum", Value(80)}, {"refunddue", Value(true)}});
    appendRow(data(), "orders",
              {{"ordernum", Value(1)},
               {"custnum", Value(1)},
               {"odr_status", Value("D")},
               {"paynum", Value(80)}});

    EXPECT_TRUE(panel(s).press("cmdReviewRefunds"));

    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoRefundsDueText)}));
    ASSERT_NE(s.area("srchtemp"), nullptr);
    EXPECT_EQ(s.area("srchtemp")->count(), 0);
}

// --- document batches ---------------------------------------------------------------------

TEST_P(BatchProcessingPanelTest, InvoiceBatchesAreListedBeforeTheirScreen) {
    core::Session& s = start();
    // Appended out of order, because ascending input could not show that the list is sorted.
    for (int batch : {3, 1, 2}) {
        appendRow(data(), "invoice_batches_info",
                  {{"invbatchno", Value(batch)}, {"prt_status", Value("Printed")}});
    }
    std::vector<int64_t> seen;
    // The list is read while the module runs, since it has to be complete before the screen opens
    // on it.
    m_onModule = [&](const std::string&) {
        platform::Table* list = s.area("temp_invoice_batches");
        ASSERT_NE(list, nullptr);
        for (list->goTop(); !list->eof(); list->skip()) {
            seen.push_back(list->get("invbatchno").integer());
            EXPECT_EQ(text(*list, "prt_status"), "Printed");
        }
    };

    EXPECT_TRUE(panel(s).press("cmdInvoiceBatches"));

    EXPECT_EQ(modulesRun(), (std::vector<std::string>{"Invoice_Batches"}));
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
}

TEST_P(BatchProcessingPanelTest, PurchaseOrderBatchesAreListedNewestFirst) {
    core::Session& s = start();
    for (int batch : {3, 1, 4, 2}) {
        appendRow(data(), "purchase_order_batches_info", {{"pobatchnum", Value(batch)}});
    }
    std::vector<int64_t> seen;
    m_onModule = [&](const std::string&) {
        platform::Table* list = s.area("temp_po_batches");
        ASSERT_NE(list, nullptr);
        // The tag's name does not reveal its direction; the walk below does, giving 4, 3, 2, 1.
        EXPECT_EQ(list->order(), "pobatchnum");
        for (list->goTop(); !list->eof(); list->skip()) {
            seen.push_back(list->get("pobatchnum").integer());
        }
    };

    EXPECT_TRUE(panel(s).press("cmdPoBatches"));

    EXPECT_EQ(modulesRun(), (std::vector<std::string>{"Purchase_Order_Batches"}));
    EXPECT_EQ(seen, (std::vector<int64_t>{4, 3, 2, 1}));
}

TEST_P(BatchProcessingPanelTest, RefundLetterBatchesOpenTheirTablesForClient64) {
    // The installation is created for the client that has the refund letter tables, so the button
    // finds them.
    core::Session& s = start({.clientCode = kRefundLetterClient});
    for (int batch : {2, 1}) {
        appendRow(data(), "refund_letter_batches_info", {{"ltrbatchno", Value(batch)}});
    }
    std::vector<int64_t> seen;
    m_onModule = [&](const std::string&) {
        platform::Table* list = s.area("temp_refund_letter_batches");
        ASSERT_NE(list, nullptr);
        for (list->goTop(); !list->eof(); list->skip()) {
            seen.push_back(list->get("ltrbatchno").integer());
        }
    };

    EXPECT_TRUE(panel(s).press("cmdRefundLetters"));

    EXPECT_EQ(modulesRun(), (std::vector<std::string>{"Refund_Letter_Batches"}));
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
    // The button opens the three source tables in the session besides making the work list.
    for (const char* table :
         {"refund_letter_batches_info", "refund_letter_batches", "requested_refund_letters"}) {
        EXPECT_NE(s.area(table), nullptr) << table;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_P(BatchProcessingPanelTest, RefundLetterTablesMissingStopsWithTheError) {
    // Client 64 in the switches, but a data set made without that client's tables.
    core::Session& s = start({.clientCode = 0, .clinum = kRefundLetterClient});

    EXPECT_TRUE(panel(s).press("cmdRefundLetters"));

    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kRefundLetterTablesText)}));
    // The check for the tables comes before the list is made, so nothing half-built is left
    // behind.
    EXPECT_EQ(s.area("temp_refund_letter_batches"), nullptr);
    EXPECT_FALSE(m_direct->closed());
}

// --- card batches -------------------------------------------------------------------------

TEST_P(BatchProcessingPanelTest, CardBatchReviewAsksForTheNewestBatchWhileHidden) {
    core::Session& s = start();
    // Stays empty if the hook does not run, so the later comparison with -1 fails in that case
    // too.
    std::optional<int64_t> batchno;
    m_onModule = [&](const std::string&) {
        const Value* value = s.memvar("batchno");
        ASSERT_NE(value, nullptr);
        batchno = value->integer();
    };

    EXPECT_TRUE(panel(s).press("cmdReviewBatch"));

    // This module covers the panel, hence `true` for hidden; the panel must be visible again once
    // the module returns.
    EXPECT_EQ(m_started, (std::vector<Started>{{"ccbchrps", true, ""}}));
    EXPECT_EQ(batchno, -1);
    // `batchno` exists for the module's run alone; -1 asks for the newest batch.
    EXPECT_EQ(s.memvar("batchno"), nullptr);
    EXPECT_FALSE(m_direct->hidden());
}

TEST_P(BatchProcessingPanelTest, CardBatchCriteriaLiveWhileTheModuleRuns) {
    core::Session& s = start();
    // One of the criteria names is already in use, to check that its old value is put back and not
    // simply removed.
    s.setMemvar("onhold", Value("kept"));
    core::OPENTABLE(s, "orders", s.dataSet.datadir);
    appendRow(data(), "orders", {{"ordernum", Value(1)}});
    platform::Table* orders = s.area("orders");
    orders->goTop();
    // A record lock is held before the button is pressed, so the checks at the end can show that
    // the button releases it.
    ASSERT_TRUE(orders->lock());
    std::vector<std::pair<std::string, std::string>> criteria;
    m_onModule = [&](const std::string&) {
        // The sequence here must match `expected` below, since the two are compared as ordered
        // lists.
        for (const char* name :
             {"prospectsororders", "activeonly", "unprocessedonly", "onhold", "excludereturns",
              "overnightonly", "notshipped", "usedaterange", "selitems", "seladv", "usesourcekey",
              "processorders", "itemlist", "advlist", "advertlist", "drangedisplay", "daterange",
              "begdate", "enddate"}) {
            const Value* value = s.memvar(name);
            criteria.emplace_back(name, value == nullptr ? "<none>" : value->display());
        }
        // The module leaves a selection of its own open.
        const platform::TableSchema* layout = s.store().registry().find("srchtemp");
        // The `shared_ptr` is built with an empty owner: it points at the registry's schema
        // without owning it, so releasing it does not delete the schema. The registry has to
        // outlive the work table.
        s.addArea(platform::WorkTable::create(
            s.store().work(), std::shared_ptr<const platform::TableSchema>(
                                  std::shared_ptr<const platform::TableSchema>(), layout)));
    };

    EXPECT_TRUE(panel(s).press("cmdCardBatches"));

    EXPECT_EQ(m_started, (std::vector<Started>{{"ccbatch_mainline", true, ""}}));
    // The date limits are filled in although `usedaterange` is false. They follow "Month To Date":
    // `begdate` is the first day of the month in which `enddate` falls.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"prospectsororders", Value("Orders").display()},
        {"activeonly", Value(true).display()},
        {"unprocessedonly", Value(true).display()},
        {"onhold", Value(true).display()},
        {"excludereturns", Value(true).display()},
        {"overnightonly", Value(false).display()},
        {"notshipped", Value(false).display()},
        {"usedaterange", Value(false).display()},
        {"selitems", Value(false).display()},
        {"seladv", Value(false).display()},
        {"usesourcekey", Value(false).display()},
        {"processorders", Value(false).display()},
        {"itemlist", ""},
        {"advlist", ""},
        {"advertlist", ""},
        {"drangedisplay", "All Dates"},
        {"daterange", "Month To Date"},
        {"begdate", Value(Date(2024, 3, 1)).display()},
        {"enddate", Value(Date(2024, 3, 5)).display()},
    };
    EXPECT_EQ(criteria, expected);
    // The criteria end with the module; a value that stood before comes back.
    EXPECT_EQ(s.memvar("activeonly"), nullptr);
    EXPECT_EQ(s.memvar("begdate"), nullptr);
    ASSERT_NE(s.memvar("onhold"), nullptr);
    EXPECT_EQ(s.memvar("onhold")->display(), "kept");
    // Checked twice, through the session's lock count and on the table itself, so that both views
    // agree.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    EXPECT_FALSE(orders->isLocked());
    // The selection opened by the fake module has to be closed by the panel afterwards.
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    EXPECT_FALSE(m_direct->closed());
}

// --- buttons shown by client code and edition ---------------------------------------------

struct LayoutRow {
    const char* name;
    int clientCode;
    bool compact;
    // In button order, because the test collects hidden buttons in that order and compares the
    // lists directly.
    std::vector<std::string> hidden;
};

// In the full edition the refund letter button and `cmdNotUsed` exclude each other: client 64 sees
// the first, others the second. The compact edition hides `cmdNotUsed` for both and adds three
// more hidden buttons.
const std::vector<LayoutRow> kLayoutRows = {
    {"FullOtherClient", 0, false, {"cmdRefundLetters"}},
    {"FullClient64", 64, false, {"cmdNotUsed"}},
    {"CompactOtherClient",
     0,
     true,
     {"cmdBackorderRelease", "cmdPoBatches", "cmdRefundLetters", "cmdNotUsed", "cmdClubs"}},
    {"CompactClient64",
     64,
     true,
     {"cmdBackorderRelease", "cmdPoBatches", "cmdNotUsed", "cmdClubs"}},
};

TEST_P(BatchProcessingPanelTest, ButtonsShownByClientCodeAndEdition) {
    for (const LayoutRow& row : kLayoutRows) {
        SCOPED_TRACE(row.name);
        // Ends the session of the previous row. The panel that referred to it was already released
        // at the end of the loop body.
        m_sessions.clear();
        core::Session& s =
            start({.clientCode = row.clientCode, .compact = row.compact, .contClub = true});
        BatchProcessingPanel& p = panel(s);
        std::vector<std::string> hidden;
        std::vector<std::string> names;
        for (const PanelButton& button : p.buttons()) {
            names.push_back(button.name);
            if (!button.visible) {
                hidden.push_back(button.name);
            }
        }
        EXPECT_EQ(names, kAllButtons);
        EXPECT_EQ(hidden, row.hidden);
        const PanelButton* notUsed = p.button("cmdNotUsed");
        ASSERT_NE(notUsed, nullptr);
        EXPECT_EQ(notUsed->caption, kNotUsedCaption);
        EXPECT_FALSE(notUsed->enabled);
        // Greyed in each layout, and hidden in most of them; either is enough for `press` to
        // refuse and return false.
        EXPECT_FALSE(p.press("cmdNotUsed"));
        for (const std::string& name : row.hidden) {
            EXPECT_FALSE(p.press(name)) << name;
        }
        EXPECT_TRUE(m_started.empty());
        EXPECT_FALSE(p.closed());
        // The panel refers to the session, so it must go before the next pass clears `m_sessions`.
        m_direct.reset();
    }
}

TEST_P(BatchProcessingPanelTest, WindowFollowsNotitles) {
    for (bool notitles : {false, true}) {
        SCOPED_TRACE(notitles);
        m_sessions.clear();
        core::Session& s = start({.notitles = notitles});
        BatchProcessingPanel& p = panel(s);
        EXPECT_EQ(p.window().titleBar, !notitles);
        EXPECT_EQ(p.window().closeBox, !notitles);
        // The window caption stays empty even with a title bar; the heading is held by the panel's
        // own `title()`.
        EXPECT_EQ(p.window().caption, "");
        EXPECT_FALSE(p.window().toolTips);
        EXPECT_FALSE(p.window().installsGenmenu);
        EXPECT_EQ(p.title(), kProcessBatchesTitle);
        // Without a close box the press has no effect: the panel stays open and `pmexitpressed`
        // stays false. With one, both change.
        p.closeBoxPressed();
        EXPECT_EQ(p.closed(), !notitles);
        EXPECT_EQ(m_state.pmexitpressed, !notitles);
        m_direct.reset();
        // Reset after the panel is gone, otherwise `pmexitpressed` from the first pass would still
        // be set in the second.
        m_state = {};
    }
}

// --- the driver ---------------------------------------------------------------------------

TEST_P(BatchProcessingPanelTest, ExitEndsTheDriverWithoutRunningAnything) {
    core::Session& s = start();
    runProcmenu(s, {[](BatchProcessingPanel& p) { EXPECT_TRUE(p.press("cmdExit")); }});
    EXPECT_TRUE(m_started.empty());
}

TEST_P(BatchProcessingPanelTest, CloseBoxLeavesLikeExit) {
    core::Session& s = start();
    // If the close box were not taken as leaving, the driver would show a second panel for which
    // no step is queued.
    runProcmenu(s, {[](BatchProcessingPanel& p) { p.closeBoxPressed(); }});
    EXPECT_TRUE(m_started.empty());
}

TEST_P(BatchProcessingPanelTest, AWindowClosedOtherwiseComesBack) {
    core::Session& s = start({.notitles = true});
    // The first step returns without a button or the close box. The driver must not take that for
    // an exit, so it shows the panel again and the second step leaves.
    runProcmenu(s, {[](BatchProcessingPanel&) {},
                    [](BatchProcessingPanel& p) { EXPECT_TRUE(p.press("cmdExit")); }});
    EXPECT_TRUE(m_started.empty());
}

struct DeferredRow {
    const char* button;
    const char* module;
};

// The rows are in pressing order, and the expected module list at the end of the test follows it.
const std::vector<DeferredRow> kDeferredRows = {
    {"cmdBackorderRelease", "Bkorels"},
    {"cmdBackorderNotices", "bonotice"},
    {"cmdEmail", "bhemlist"},
};

TEST_P(BatchProcessingPanelTest, DeferredButtonsRunTheirModuleBetweenPanels) {
    core::Session& s = start();
    std::vector<std::function<void(BatchProcessingPanel&)>> panels;
    for (const DeferredRow& row : kDeferredRows) {
        // `row` is captured by value, since the step runs after the loop has finished.
        panels.push_back([this, row](BatchProcessingPanel& p) {
            EXPECT_TRUE(p.press(row.button));
            EXPECT_TRUE(p.closed());
            // The press closes the panel but must not have started the module yet. On the second
            // panel the log ends with "Bkorels" from the first, so the check looks at the last
            // name and not for an empty log.
            EXPECT_TRUE(m_started.empty() || m_started.back().module != row.module);
        });
    }
    // A deferred module brings the panel back, so one more panel is needed to end the driver.
    panels.push_back([](BatchProcessingPanel& p) { EXPECT_TRUE(p.press("cmdExit")); });
    runProcmenu(s, panels);
    EXPECT_EQ(modulesRun(), (std::vector<std::string>{"Bkorels", "bonotice", "bhemlist"}));
}

TEST_P(BatchProcessingPanelTest, ButtonsOnTopOfThePanelKeepItOpen) {
    core::Session& s = start();
    runProcmenu(
        s, {[this](BatchProcessingPanel& p) {
            EXPECT_TRUE(p.press("cmdQuickReview"));
            EXPECT_FALSE(p.closed());
            // Checked inside the step: the module has already run when `press` returns, with the
            // panel open and visible.
            EXPECT_EQ(m_started, (std::vector<Started>{{"Order_Quick_Review_Setup", false, ""}}));
            EXPECT_TRUE(p.press("cmdExit"));
        }});
}

/// The club switches, the chooser's answer when it is asked, and what runs.
struct ClubRow {
    const char* name;
    bool cont;
    bool repl;
    std::optional<std::string> answer;  // the chooser is shown only with both switches on
    std::vector<std::string> run;
};

// With one switch on, the matching module starts directly. With both on the chooser goes first:
// "C" leads to `clubpros`, "R" to `clublist`, and an empty answer starts neither.
const std::vector<ClubRow> kClubRows = {
    {"ContinuityOnly", true, false, std::nullopt, {"clubpros"}},
    {"ReplenishmentOnly", false, true, std::nullopt, {"clublist"}},
    {"BothMonthly", true, true, "C", {"ProcClubPick", "clubpros"}},
    {"BothReplenishment", true, true, "R", {"ProcClubPick", "clublist"}},
    {"BothChooserExit", true, true, "", {"ProcClubPick"}},
};

TEST_P(BatchProcessingPanelTest, ClubProcessingRunsTheClubKindOfTheSwitches) {
    for (const ClubRow& row : kClubRows) {
        SCOPED_TRACE(row.name);
        m_sessions.clear();
        // The fixture is shared by the rows, so the log must be emptied for `modulesRun` to show
        // just this row.
        m_started.clear();
        core::Session& s = start({.contClub = row.cont, .replClub = row.repl});
        std::optional<std::string> blankBefore;
        // Stands in for the chooser and answers through the session variable `retval`. Locals can
        // be captured by reference because the fake runs within this loop pass.
        s.modules.add("ProcClubPick", [&, row](core::Session& session, const std::vector<Value>&) {
            m_started.push_back({"ProcClubPick", false, ""});
            const Value* before = session.memvar("retval");
            blankBefore = before == nullptr ? "<none>" : before->display();
            // `answer` is set in the rows with both switches on, the cases in which the chooser is
            // shown, so the dereference is valid.
            session.setMemvar("retval", Value(*row.answer));
        });
        runProcmenu(s, {[](BatchProcessingPanel& p) { EXPECT_TRUE(p.press("cmdClubs")); },
                        [](BatchProcessingPanel& p) { EXPECT_TRUE(p.press("cmdExit")); }});
        EXPECT_EQ(modulesRun(), row.run);
        if (row.answer) {
            // `retval` must exist and be blank before the chooser runs, so an old answer cannot be
            // taken for a new one, and it must be gone once the driver ends.
            EXPECT_EQ(blankBefore, "");
            EXPECT_EQ(s.memvar("retval"), nullptr);
        }
    }
}

TEST_P(BatchProcessingPanelTest, ClubButtonGreyedWithBothSwitchesOff) {
    core::Session& s = start();
    BatchProcessingPanel& p = panel(s);
    ASSERT_NE(p.button("cmdClubs"), nullptr);
    // In the full edition the button remains visible and is merely disabled; hiding it is left to
    // the edition.
    EXPECT_TRUE(p.button("cmdClubs")->visible);
    EXPECT_FALSE(p.button("cmdClubs")->enabled);
    EXPECT_FALSE(p.press("cmdClubs"));
    EXPECT_FALSE(p.closed());
}

TEST_P(BatchProcessingPanelTest, AFreshPanelReadsTheSwitchesAnew) {
    core::Session& s = start({.contClub = true});
    m_onModule = [&](const std::string& module) {
        if (module == "Bkorels") {
            // Changes the row between the two panels, as a module might: to the compact edition
            // and with the club switch off.
            s.area("switches")->replace({{"exp_sd_pro", Value("E")}, {"cont_club", Value(false)}});
        }
    };
    runProcmenu(s, {[](BatchProcessingPanel& p) {
                        EXPECT_TRUE(p.button("cmdClubs")->enabled);
                        EXPECT_TRUE(p.press("cmdBackorderRelease"));
                    },
                    [](BatchProcessingPanel& p) {
                        // These states can hold only if the second panel read the row again, since
                        // the first one had the club button enabled and the release button
                        // working.
                        EXPECT_FALSE(p.button("cmdBackorderRelease")->visible);
                        EXPECT_FALSE(p.button("cmdClubs")->enabled);
                        EXPECT_FALSE(p.button("cmdClubs")->visible);
                        EXPECT_FALSE(p.button("cmdPoBatches")->visible);
                        EXPECT_TRUE(p.press("cmdExit"));
                    }});
    EXPECT_EQ(modulesRun(), (std::vector<std::string>{"Bkorels"}));
}

TEST_P(BatchProcessingPanelTest, ProcmenuIsRegistered) {
    core::Session& s = start();
    // A separate, empty registry, because `start` has already registered the panel in the
    // session's own.
    core::Modules modules;
    registerBatchProcessingPanel(modules);
    EXPECT_TRUE(modules.has("procmenu"));
    (void)s;
}

// Gives the `TEST_P` bodies of this fixture their parameters; without it they would not run.
QUORVANE_INSTANTIATE_ENGINES(BatchProcessingPanelTest);

}  // namespace
}  // namespace quorvane::shell

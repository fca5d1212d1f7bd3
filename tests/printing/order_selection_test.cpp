/*
 * Drives the screen that picks the orders of a new batch, from the candidate rows in srchtemp to
 * the run, the compartment sheets and the printed report. Tests take a session from begin(), fill
 * srchtemp, adjust datacfg and only then open the screen. Scripted answers stand in for the user,
 * and the scripted run returns a batch number chosen by the test. The last tests go through the
 * launcher and the installed history steps instead of building the screen themselves.
 */
#include "printing/order_selection.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_reports.h"
#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/batch_details.h"
#include "printing/batch_details_fixture.h"
#include "printing/document_pdf.h"
#include "printing/print_batches.h"

namespace quorvane::printing {
namespace {

using platform::Table;
using platform::Value;

/// One candidate of a new batch as the selection put it into `srchtemp`.
struct Candidate {
    int64_t ordernum;
    bool overnight;
    int64_t shipvia;
    bool yes;
};

class OrderSelectionTest : public testing::BatchDetailsTest {
protected:
    // The base setup runs first and the slip variables are added on top. dftpackingslip
    // deliberately differs from the "packslp1" that fill() stores, so a test can see when print()
    // replaces it.
    void readySession(core::Session& s) override {
        BatchDetailsTest::readySession(s);
        s.setMemvar("dispsliptype", Value(std::string("picking ticket")));
        s.setMemvar("dftsliptype", Value(std::string("PICK")));
        s.setMemvar("dftpackingslip", Value(std::string("PackSlp2")));
    }
    /// 4001 overnight Yes, 4002 plain Yes, 4003 second day (ship method 8) No, 4004 plain No.
    void fill(core::Session& s, const std::vector<Candidate>& candidates = {
                                    {4001, true, 0, true},
                                    {4002, false, 0, true},
                                    {4003, false, 8, false},
                                    {4004, false, 0, false},
                                }) {
        addShipMethod(8, "S");
        addShipMethod(9, "G");
        // "packslp1" is a form that can be found, so print() goes straight to its print question.
        // Tests of a missing form must overwrite this field after fill(), or it would be set back
        // here.
        setDatacfg(s, "packslipfm", Value(std::string("packslp1")));
        Table& srchtemp = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("srchtemp"), "srchtemp"));
        for (const Candidate& c : candidates) {
            platform::Record row(srchtemp.schema());
            row.set("ordernum", Value(c.ordernum));
            row.set("custnum", Value(int64_t{700}));
            row.set("overnight", Value(c.overnight));
            row.set("shipvia", Value(c.shipvia));
            // "No " is padded to the three characters of "Yes".
            row.set("selected", Value(std::string(c.yes ? "Yes" : "No ")));
            row.set("listbox", Value("  line of " + std::to_string(c.ordernum)));
            (void)srchtemp.append(row);
        }
        (void)srchtemp.setOrder("ordernum");
        srchtemp.goTop();
    }
    // newBatch is the number the scripted run hands back; 0 stands for a run that made no batch.
    // As each call replaces m_screen, references from earlier calls become invalid.
    OrderSelection& open(core::Session& s, int64_t newBatch = 0) {
        m_screen = std::make_unique<OrderSelection>(s, BatchRunChoices{}, scriptedCalls(newBatch));
        return *m_screen;
    }
    void setDatacfg(core::Session& s, const char* field, const Value& value) {
        // The area is dereferenced without a check, so datacfg must already be open in the
        // session, which means after begin().
        s.area("datacfg")->replace(field, value);
    }
    std::unique_ptr<OrderSelection> m_screen;
};

struct FilterCase {
    const char* name;
    bool rushOnly;
    bool selectedOnly;
    int64_t fltrdnum;
    int64_t fltrdttl;
};

TEST_P(OrderSelectionTest, ShowFiltersAndCountsFollowTheTable) {
    // Rush takes in 4001 by its overnight flag and 4003 by its ship method of type "S". Only 4001
    // of the two is chosen, giving 1 of 2; "selected only" leaves 4001 and 4002, giving 2 of 2;
    // both filters together leave 4001 alone.
    const FilterCase cases[] = {
        {"neither", false, false, 2, 4},
        {"rush only", true, false, 1, 2},
        {"selected only", false, true, 2, 2},
        {"both", true, true, 1, 1},
    };
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s);
    EXPECT_EQ(screen.orderttl(), 4);
    EXPECT_EQ(screen.printCaption(), "Print Picking Tickets");
    EXPECT_EQ(screen.intlCaption(), "Domestic and International Orders selected");
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.setOvernightonly(c.rushOnly);
        screen.setSelectedonly(c.selectedOnly);
        EXPECT_EQ(screen.fltrdnum(), c.fltrdnum);
        EXPECT_EQ(screen.fltrdttl(), c.fltrdttl);
        // The overall total ignores the filters, and each filter change puts the cursor on the
        // first row.
        EXPECT_EQ(screen.orderttl(), 4);
        EXPECT_EQ(screen.current(), 0);
    }
    finish();
}

TEST_P(OrderSelectionTest, ChangingAChoiceInTheUnfilteredListKeepsTheTotalAndTheRow) {
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s);
    screen.toggle(2);  // 4003, second day
    EXPECT_EQ(screen.fltrdnum(), 3);
    EXPECT_EQ(screen.fltrdttl(), screen.orderttl());
    EXPECT_EQ(screen.current(), 2);
    // The choice begins at offset 85 whatever the length of the row's own text, which is 14
    // characters here. substr would throw on a line shorter than 85.
    EXPECT_EQ(screen.shown()[2]->line.substr(85), "    Yes");
    EXPECT_EQ(s.area("srchtemp")->recordCount(), 4);
    finish();
}

TEST_P(OrderSelectionTest, AllYesWithRushOnlySetsOnlyRushOrders) {
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s);
    screen.setOvernightonly(true);
    // Under the rush filter this reaches 4001 and 4003. 4002 was chosen from the start and stays
    // so, and 4004 stays unchosen, hence true, true, true, false once the filter is off.
    screen.allYes();
    screen.setOvernightonly(false);
    std::vector<bool> chosen;
    for (const ListedOrder* order : screen.shown()) {
        chosen.push_back(order->chosen);
    }
    EXPECT_EQ(chosen, (std::vector<bool>{true, true, true, false}));
    // With no filter on, all four rows are shown, so the chosen count drops to 0.
    screen.allNo();
    EXPECT_EQ(screen.fltrdnum(), 0);
    finish();
}

TEST_P(OrderSelectionTest, RushOnlyAtPrintKeepsOtherOrdersOutOfTheRun) {
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s, 88);
    screen.setOvernightonly(true);
    screen.setSeparateSecondDay(true);
    ui().expectYesNo("Print picking tickets for selected orders?", true);
    screen.print();
    screen.rethrowPending();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].mode, "NEW");
    // A new batch has no number when the run starts, so 0 is passed; the screen takes over 88 from
    // the run's result.
    EXPECT_EQ(runs[0].batchno, 0);
    EXPECT_FALSE(runs[0].summary);
    // The rush filter is handed to the run as one of its choices, next to the second day setting.
    EXPECT_TRUE(runs[0].choices.overnightonly);
    EXPECT_TRUE(runs[0].choices.l_separate_second_day);
    EXPECT_EQ(screen.batchno(), 88);
    EXPECT_TRUE(screen.closed());
    // The compartment sheets are off in this data set.
    EXPECT_TRUE(compartmentRuns.empty());
    finish();
}

TEST_P(OrderSelectionTest, OrdersTheCapLeftAtNoCanBeChosenAndPrint) {
    core::Session& s = begin();
    fill(s);
    // Set before open(), so that the screen starts with the compartment sheets switched on.
    setDatacfg(s, "prt_bh_cmp", Value(true));
    OrderSelection& screen = open(s, 91);
    screen.toggle(3);  // 4004
    ui().expectYesNo("Print picking tickets", true);
    screen.print();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{4001, 4002, 4004}));
    // The sheets are asked for with the number the run returned, 91, so they can only follow the
    // run.
    EXPECT_EQ(compartmentRuns, (std::vector<std::pair<std::string, int64_t>>{{"NEW", 91}}));
    finish();
}

TEST_P(OrderSelectionTest, NoBatchMadeMeansNoCompartmentSheets) {
    core::Session& s = begin();
    fill(s);
    setDatacfg(s, "prt_bh_cmp", Value(true));
    OrderSelection& screen = open(s, 0);
    ui().expectYesNo("Print picking tickets", true);
    screen.print();
    EXPECT_EQ(runs.size(), 1U);
    // The run took place but returned 0, so there is no batch to make sheets for, even with the
    // setting on.
    EXPECT_TRUE(compartmentRuns.empty());
    finish();
}

TEST_P(OrderSelectionTest, NoToThePrintQuestionClosesWithoutARun) {
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s);
    ui().expectYesNo("Print picking tickets", false);
    screen.print();
    EXPECT_TRUE(runs.empty());
    // A "no" here closes the screen, whereas declining the duplicate warning on the reprint screen
    // leaves that one open.
    EXPECT_TRUE(screen.closed());
    finish();
}

TEST_P(OrderSelectionTest, AMissingSlipFormSetToDefault) {
    core::Session& s = begin();
    fill(s);
    setDatacfg(s, "packslipfm", Value(std::string("nosuchform")));
    OrderSelection& screen = open(s);
    // Answering yes to the first question puts "packslp1" in both the stored setting and the
    // session variable, and printing goes on to its usual question.
    ui().expectYesNo(std::string(kSlipNotFound), true);
    ui().expectYesNo("Print picking tickets", true);
    screen.print();
    EXPECT_EQ(platform::textOf(firstRowValue(data(), "datacfg", "packslipfm")), "packslp1");
    EXPECT_EQ(s.memvar("dftpackingslip")->text(), "packslp1");
    EXPECT_EQ(runs.size(), 1U);
    finish();
}

struct SlipCase {
    const char* name;
    bool setIt;
    std::optional<std::string> chosen;
};

TEST_P(OrderSelectionTest, NoValidSlipChosenAbortsAndLeavesTheScreenOpen) {
    // An empty file name counts as no choice, just like a cancelled dialog. All three cases end
    // before the print question, so none is scripted.
    const SlipCase cases[] = {
        {"no to both", false, std::nullopt},
        {"dialog cancelled", true, std::nullopt},
        {"empty choice", true, std::string()},
    };
    core::Session& s = begin();
    fill(s);
    setDatacfg(s, "packslipfm", Value(std::string("nosuchform")));
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrderSelection& screen = open(s);
        ui().expectYesNo(std::string(kSlipNotFound), false);
        ui().expectYesNo(std::string(kSetSlipQuestion), c.setIt);
        // The file dialog opens only after a yes to the second question, so it is expected only in
        // those cases.
        if (c.setIt) {
            ui().expectOpenFile(c.chosen, std::string(kSelectSlipTitle));
        }
        screen.print();
        EXPECT_FALSE(screen.closed());
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(ui().lastMessage(), std::string(kNoValidSlip));
        // The stored form is unchanged after an abort, which is also why one setDatacfg() before
        // the loop serves all three cases.
        EXPECT_EQ(platform::textOf(firstRowValue(data(), "datacfg", "packslipfm")), "nosuchform");
    }
    finish();
}

TEST_P(OrderSelectionTest, AChosenSlipFileIsStoredAndPrinted) {
    core::Session& s = begin();
    fill(s);
    setDatacfg(s, "packslipfm", Value(std::string("nosuchform")));
    OrderSelection& screen = open(s);
    // The script follows the order in which print() asks: refuse the default, agree to set a form,
    // pick the file, then confirm the printing.
    ui().expectYesNo(std::string(kSlipNotFound), false);
    ui().expectYesNo(std::string(kSetSlipQuestion), true);
    ui().expectOpenFile(std::string("custom/myslip.frx"), std::string(kSelectSlipTitle));
    ui().expectYesNo("Print picking tickets", true);
    screen.print();
    EXPECT_EQ(platform::textOf(firstRowValue(data(), "datacfg", "packslipfm")),
              "custom/myslip.frx");
    EXPECT_EQ(s.memvar("dftpackingslip")->text(), "custom/myslip.frx");
    EXPECT_EQ(runs.size(), 1U);
    finish();
}

TEST_P(OrderSelectionTest, CompactEditionTurnsTheCompartmentSheetsOff) {
    core::Session& s = begin();
    compactEdition(s);
    fill(s);
    setDatacfg(s, "prt_bh_cmp", Value(true));
    OrderSelection& screen = open(s);
    EXPECT_FALSE(screen.compartmentsOffered());
    EXPECT_FALSE(screen.compartments());
    // Opening the screen in this edition also writes the stored setting back to false, not just
    // the screen's own flag.
    EXPECT_FALSE(platform::logicalOf(firstRowValue(data(), "datacfg", "prt_bh_cmp")));
    // The setter has no effect while the sheets are not offered.
    screen.setCompartments(true);
    EXPECT_FALSE(screen.compartments());
    finish();
}

TEST_P(OrderSelectionTest, PrintReportTakesTheChosenRowsShownInListOrder) {
    core::Session& s = begin();
    fill(s);
    OrderSelection& screen = open(s);
    screen.setOvernightonly(true);
    ui().expectYesNo(std::string(kReportQuestion), true);
    screen.printReport();
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].layout, kChosenOrdersLayout);
    EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PrintDialog);
    // A row must be both shown and chosen to be reported. 4002 is chosen but hidden by the rush
    // filter, and 4003 is shown but not chosen, which leaves 4001.
    ASSERT_EQ(requests[0].records.size(), 1U);
    EXPECT_EQ(requests[0].records[0].get("ordernum").integer(), 4001);
    finish();
}

// The card batches' report of chosen orders prints for a print batch under a title of its
// own, with the chosen orders shown.
TEST_P(OrderSelectionTest, PrintReportCarriesThePrintBatchTitle) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = begin();
    // The layout belongs to the card batches, so it is registered before the report is printed.
    card_batches::registerCardBatchLayouts(m_rig->context->reportLayouts());
    fill(s);
    OrderSelection& screen = open(s);
    ui().expectYesNo(std::string(kReportQuestion), true);
    const std::string text =
        quorvane::testing::printedPdfText(*m_rig, [&] { screen.printReport(); });
    quorvane::testing::expectInOrder(text, {"Orders Selected for the Print Batch", "4001", "4002"});
    // The shared layout must not bring along its card wording, and the unchosen 4003 must not
    // appear although it is on view.
    EXPECT_EQ(text.find("Credit Card"), std::string::npos) << text;
    EXPECT_EQ(text.find("4003"), std::string::npos) << text;
    finish();
}

TEST_P(OrderSelectionTest, LauncherClosesTheSelectionAndReturnsTheBatch) {
    core::Session& s = begin();
    fill(s);
    // The callback acts as the user while the launcher has the form open, so it is registered
    // before the launcher is called.
    screens().expectForm<OrderSelection>([&](OrderSelection& screen) {
        ui().expectYesNo("Print picking tickets", true);
        screen.print();
    });
    EXPECT_EQ(batch_print_order_selection(s, {}, scriptedCalls(64)), 64);
    // The launcher closes the candidate table on its way out; area() gives null for an area that
    // is no longer there.
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(OrderSelectionTest, TheHistoryOpensTheSelectionAndTheDetailsOnceTheyAreInstalled) {
    core::Session& s = begin();
    fill(s);
    openHistory(s, 5);
    usePrintBatchScreens(s);
    const PrintBatchesSteps& steps = printBatchesSteps(s);
    // Calling an empty step would throw, so both are checked before use.
    ASSERT_TRUE(steps.orderSelection);
    ASSERT_TRUE(steps.batchDetails);
    screens().expectForm<OrderSelection>([](OrderSelection& screen) {
        EXPECT_EQ(screen.orderttl(), 4);
        // Leaving without printing must also close srchtemp, as checked after the step returns.
        screen.exit();
    });
    steps.orderSelection(s);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    screens().expectForm<BatchDetails>([](BatchDetails& screen) {
        // The details screen opens on batch 5, the one the history was opened with.
        EXPECT_EQ(screen.header().psbatchnum, 5);
        screen.exit();
    });
    steps.batchDetails(s);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OrderSelectionTest);

}  // namespace
}  // namespace quorvane::printing

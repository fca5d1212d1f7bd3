// The store export's screens through their models, both engines: the batch list's ranges
// and sorts, the pick screen's filter boxes, sorts, an existing batch, the comments, the
// reports and "View Order", and the selection screen's parent and child rules.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "exports/store_screens_fixture.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "exports/store_to_main_site/store_export_screens.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::testing {
namespace {

using exports::Exp2dvpBatches;
using exports::Exp2dvpExportComments;
using exports::Exp2dvpOrdersToExport;
using exports::Exp2dvpPick;
using Texts = std::vector<std::string>;
using Numbers = std::vector<int64_t>;

// In the rows runTable() adds for these two numbers, the first digit agrees with n_otype, the next
// two with n_sub_onum and the last seven with n_onum: 1010001001 is type 1, sub 1, main order
// 1001, and 2010009001 is type 2, sub 1, main order 9001.
constexpr int64_t kBack = 1010001001;
constexpr int64_t kReturn = 2010009001;

// Keeps the order of the rows as shown, so one comparison checks both the filter and the sort.
Numbers pickRows(const Exp2dvpPick& pick) {
    Numbers out;
    for (size_t i = 0; i < pick.rowCount(); ++i) {
        out.push_back(pick.ordernum(i));
    }
    return out;
}

// --- the batch list ------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    const char* range;
    // An empty Date means no lower bound, as in the "All" case.
    Date begin;
    Date end;
    Numbers batches;  // by date
};

// Every end falls on 5 March 2024, except that of "Last Month", which is 29 February because 2024
// is a leap year. "Last 10 days" begins ten days before its end, on 24 February. Both bounds
// belong to the range: "Month To Date" begins on 1 March and still finds batch 7, which carries
// that date. Batch 3 is older than February, so it shows under "All" alone.
const RangeCase kRangeCases[] = {
    {"Last10Days", "Last 10 days", Date(2024, 2, 24), Date(2024, 3, 5), {5, 7}},
    {"AllBeginsEmpty", "All", Date(), Date(2024, 3, 5), {3, 5, 7}},
    {"Today", "Today", Date(2024, 3, 5), Date(2024, 3, 5), {}},
    {"MonthToDate", "Month To Date", Date(2024, 3, 1), Date(2024, 3, 5), {7}},
    {"LastMonth", "Last Month", Date(2024, 2, 1), Date(2024, 2, 29), {5}},
    {"CustomKeepsTheDates", "Custom", Date(2024, 2, 24), Date(2024, 3, 5), {5, 7}},
    {"AnUnknownNameChangesNothing", "Next week", Date(2024, 2, 24), Date(2024, 3, 5), {5, 7}},
};

// Adds nothing to the fixture, but gives these tests a suite name of their own, which the
// instantiation at the end of the file has to repeat.
class StoreScreensModelTest : public StoreScreensTest {};

TEST_P(StoreScreensModelTest, TheRangeChosenFiltersTheHistory) {
    batch(5, Date(2024, 2, 28), 0);
    core::Session& s = begin();
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, since "Custom" and the unknown name keep whatever dates were
        // there before. On a list shared between cases they would show the range of the case above
        // them.
        Exp2dvpBatches list(s);
        EXPECT_EQ(list.rangeName(), "Last 10 days");
        list.chooseRange(c.range);
        // A name that is not known leaves the range name as it was too, not just the dates.
        EXPECT_EQ(list.rangeName(), std::string(c.range) == "Next week" ? "Last 10 days" : c.range);
        EXPECT_EQ(list.begdate(), c.begin);
        EXPECT_EQ(list.enddate(), c.end);
        Numbers shown;
        for (const exports::StoreBatch& b : list.batches()) {
            shown.push_back(b.expnum);
        }
        EXPECT_EQ(shown, c.batches);
    }
    finish();
}

TEST_P(StoreScreensModelTest, BatchListDatesSortsAndTheRangeListsSixteenRows) {
    // Dated after batch 7 (1 March) though its number is lower, so that the sorts by date and by
    // number give different results further down.
    batch(5, Date(2024, 3, 4), 0);
    core::Session& s = begin();
    const Texts& names = exports::batchRangeNames();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[0], "All");
    EXPECT_EQ(names[1], "Last 10 days");
    EXPECT_EQ(names[15], "Custom");
    Exp2dvpBatches list(s);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.cells(0), (Texts{"7", "03/01/2024", "10:15:00", "1", "25.00", "COMPLETED"}));
    // Setting a date directly moves the range name to "Custom". With the lower bound gone, batch 3
    // joins the two batches of the last ten days.
    list.setBegdate(Date());
    EXPECT_EQ(list.rangeName(), "Custom");
    EXPECT_EQ(list.batches().size(), 3u);
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) { picker.cancel(); });
    list.pickEnddate();  // cancelled: the date stays, the range is "Custom" all the same
    EXPECT_EQ(list.enddate(), Date(2024, 3, 5));
    // Leaves "Custom" first, so that the check after pickBegdate() shows that the picker itself
    // changed the name.
    list.chooseRange("Today");
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2024, 3, 1));
        picker.ok();
    });
    list.pickBegdate();
    EXPECT_EQ(list.rangeName(), "Custom");
    EXPECT_EQ(list.begdate(), Date(2024, 3, 1));
    // Opens the range again so that all three batches are there to be sorted; from 1 March on,
    // batch 3 would be missing.
    list.setBegdate(Date());
    Numbers byDate, byId;
    for (const auto& b : list.batches()) {
        byDate.push_back(b.expnum);
    }
    list.sortById();
    EXPECT_EQ(list.sortChoice(), 2);
    for (const auto& b : list.batches()) {
        byId.push_back(b.expnum);
    }
    EXPECT_EQ(byDate, (Numbers{3, 7, 5}));
    EXPECT_EQ(byId, (Numbers{3, 5, 7}));
    finish();
}

// --- the pick screen -----------------------------------------------------------------------

struct FilterCase {
    const char* name;
    bool showAll;
    bool hideNotFitting;
    // Both the set of rows and their order count, because pickRows() is compared with this as a
    // whole.
    Numbers rows;  // by customer number
};

// The two boxes filter independently. Order 1002 does not fit but is not hidden for good, so the
// second box alone removes it. Order 1003 is hidden for good and does not fit either, so it
// appears only with "show all" on and "hide not fitting" off. That is why the first and third
// cases give the same three rows.
const FilterCase kFilterCases[] = {
    {"FittingAndNotHidden", false, true, {kReturn, 1001, kBack}},
    {"NotHiddenForGood", false, false, {1002, kReturn, 1001, kBack}},
    {"EveryFittingRow", true, true, {kReturn, 1001, kBack}},
    {"Everything", true, false, {1002, 1003, kReturn, 1001, kBack}},
};

TEST_P(StoreScreensModelTest, TheTwoBoxesChooseTheRowsShown) {
    core::Session& s = begin();
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the pick screen puts its filter on this very list and
        // would hand it on to the next case.
        auto candidates = exports::buildStoreCandidates(s, 0);
        Exp2dvpPick pick(s, "NEW", 0, *candidates);
        ASSERT_TRUE(pick.usable());
        pick.setShowAll(c.showAll);
        pick.setHideNotFitting(c.hideNotFitting);
        EXPECT_EQ(pickRows(pick), c.rows);
        EXPECT_EQ(pick.countText(), std::to_string(c.rows.size()));
        // The list itself stands under the same filter, which the run counts.
        int64_t listed = 0;
        // Walks the list itself, not the screen, so a filter applied only to the displayed rows
        // would fail here.
        for (candidates->goTop(); !candidates->eof(); candidates->skip()) {
            ++listed;
        }
        EXPECT_EQ(listed, static_cast<int64_t>(c.rows.size()));
    }
    finish();
}

TEST_P(StoreScreensModelTest, ANewBatchOpensOnItsFittingRowsAndSortsThreeWays) {
    core::Session& s = begin();
    auto candidates = exports::buildStoreCandidates(s, 0);
    Exp2dvpPick pick(s, "NEW", 0, *candidates);
    EXPECT_EQ(pick.heading(), "New Orders: NOT Previously Exported (No Batch #)");
    EXPECT_FALSE(pick.showAll());
    EXPECT_TRUE(pick.hideNotFitting());
    EXPECT_TRUE(pick.optionsEnabled());
    EXPECT_EQ(pick.criteria(), "processed");
    EXPECT_EQ(pick.sort(), Exp2dvpPick::Sort::Customer);
    ASSERT_EQ(pick.rowCount(), 3u);
    // Under the opening sort by customer the return is row 0, so row 1 is order 1001 of customer
    // 22.
    EXPECT_EQ(pick.cells(1),
              (Texts{"1001", "22", "Baker", "Bob", "03/01/2024", "25.00", "555-0122", "Yes"}));
    pick.setShowAll(true);
    pick.setHideNotFitting(false);
    pick.setSort(Exp2dvpPick::Sort::Order);
    // Not a plain numeric sort: the back order 1010001001 follows its main order 1001 and comes
    // before 1002. The return stands last, after 1003.
    EXPECT_EQ(pickRows(pick), (Numbers{1001, kBack, 1002, 1003, kReturn}));
    pick.setSort(Exp2dvpPick::Sort::Ready);
    // The rows that do not fit come first, 1002 and 1003, then those that do. Within each group
    // the rows follow the sequence of the order sort, which puts the return after the back order,
    // where the customer sort has it before 1001.
    EXPECT_EQ(pickRows(pick), (Numbers{1002, 1003, 1001, kBack, kReturn}));
    pick.setMarkAsShipped(true);
    pick.setLabelWithStore(true);
    EXPECT_TRUE(pick.options().markShipped);
    EXPECT_TRUE(pick.options().labelled);
    // Not set by this test, so it shows that the two setters above leave the other options alone.
    EXPECT_FALSE(pick.options().ascii);
    finish();
}

TEST_P(StoreScreensModelTest, AnExistingBatchShowsEveryRowPreviouslyExportedAndKeepsItsOptions) {
    core::Session& s = begin();
    auto candidates = exports::buildStoreCandidates(s, 7);
    Exp2dvpPick pick(s, "OLD", 7, *candidates);
    EXPECT_EQ(pick.heading(), "Orders Previously Exported (Marked with Batch #)");
    EXPECT_TRUE(pick.showAll());
    EXPECT_FALSE(pick.optionsEnabled());
    EXPECT_TRUE(pick.options().limited);
    // The options of an existing batch are disabled, so the setter must have no effect: the flag
    // stored with the batch stays on.
    pick.setLimitedList(false);
    EXPECT_TRUE(pick.options().limited);
    EXPECT_EQ(pickRows(pick), (Numbers{1004}));
    EXPECT_EQ(pick.criteria(), "");
    screens().expectForm<Exp2dvpExportComments>([](Exp2dvpExportComments& c) {
        EXPECT_EQ(c.comments(), "This order was previously exported.");
        c.exit();
    });
    pick.showComments(0);
    // An exported order counts among the rows that only "show all" brings in, so switching it off
    // empties the screen of an existing batch.
    pick.setShowAll(false);
    EXPECT_EQ(pick.rowCount(), 0u);
    // The settings screen shows the batch's own flags, disabled.
    screens().expectForm<exports::Exp2dvpSettings>([](exports::Exp2dvpSettings& set) {
        EXPECT_TRUE(set.oldBatch());
        EXPECT_TRUE(set.boxes().value(exports::SettingsBoxes::NotCompleted));
        EXPECT_FALSE(set.boxes().value(exports::SettingsBoxes::Authorized));
        EXPECT_FALSE(set.boxes().enabled(exports::SettingsBoxes::Settled));
        set.exit();
    });
    pick.settings();
    // Coming back from the settings must not bring the filtered row back.
    EXPECT_EQ(pick.rowCount(), 0u);
    finish();
}

TEST_P(StoreScreensModelTest, AnUnsetCriteriaRowClosesThePickScreenUnshown) {
    // Leaves no settings row at all. This differs from a blank row, under which every order fits,
    // as the "View Order" test relies on.
    emptyTables(data(), {"settings_exp2dvp"});
    core::Session& s = begin();
    auto candidates = exports::buildStoreCandidates(s, 0);
    exports::exp2dvp_pick(s, "NEW", 0, *candidates);
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
              (Texts{" No orders were found to export. ", "No orders meet the criteria"}));
    // The two messages are the whole outcome: no form may have been opened.
    EXPECT_EQ(screens().shown, Texts{});
    finish();
}

// The reasons report takes its rows by "show all" but ignores "hide not fitting", while the
// printed list takes the fitting rows whatever the screen shows.
TEST_P(StoreScreensModelTest, TheReasonsReportAndThePrintedList) {
    core::Session& s = begin();
    auto candidates = exports::buildStoreCandidates(s, 0);
    Exp2dvpPick pick(s, "NEW", 0, *candidates);
    // "Hide not fitting" is on by default here, so 1002 is not on the screen and is reported all
    // the same.
    pick.browseReasons();  // 1002 alone: 1003 is hidden for good
    pick.rethrowPending();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    {
        const platform::RecordedReport& r = m_rig->reports.requests()[0];
        EXPECT_EQ(r.layout, "export_dravik_notfits");
        EXPECT_EQ(r.output, platform::ReportRequest::Output::Preview);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(platform::integerOf(r.records[0].get("ordernum")), 1002);
        EXPECT_EQ(platform::textOf(r.records[0].get("cust_name")), "Ann Adams");
        EXPECT_EQ(platform::textOf(r.records[0].get("expcmts")),
                  "This order's payment has not be authorized (processed).\r");
    }
    // Brings in 1003, so the second report has two records.
    pick.setShowAll(true);
    pick.browseReasons();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    EXPECT_EQ(m_rig->reports.requests()[1].records.size(), 2u);

    ui().expectYesNo("Print report of the orders ready to export?", false);
    pick.printReport();
    EXPECT_EQ(messages(), Texts{"Report printing cancelled."});
    // Now all five rows are on the screen, with row 2 highlighted. The print must still hold the
    // three fitting rows, and must give the screen its filter and highlight back.
    pick.setHideNotFitting(false);
    pick.highlight(2);
    ui().expectYesNo("Print report of the orders ready to export?", true);
    pick.printReport();
    // Two reason reports and one printed list: the print refused above added no request.
    ASSERT_EQ(m_rig->reports.requests().size(), 3u);
    const platform::RecordedReport& printed = m_rig->reports.requests()[2];
    EXPECT_EQ(printed.layout, "exp2dvp_pick");
    EXPECT_EQ(printed.output, platform::ReportRequest::Output::PrintDefault);
    Numbers rows;
    for (const platform::Record& r : printed.records) {
        rows.push_back(platform::integerOf(r.get("ordernum")));
    }
    EXPECT_EQ(rows, (Numbers{kReturn, 1001, kBack}));
    // The list is shown as before.
    EXPECT_EQ(pick.rowCount(), 5u);
    EXPECT_EQ(pick.highlighted(), 2);
    finish();
}

TEST_P(StoreScreensModelTest, NoReasonsNoReportAndViewOrderNeedsARowAndItsCustomer) {
    core::Session& s = begin();
    std::vector<std::vector<platform::Value>> opened;
    // Stands in for the order screen and records its arguments. The checks inside run at the
    // moment of the call, so they prove that "lastname" is set before the module opens, not after.
    s.modules.add("order1", [&](core::Session& session, const std::vector<platform::Value>& a) {
        opened.push_back(a);
        ASSERT_NE(session.memvar("lastname"), nullptr);
        EXPECT_EQ(platform::textOf(*session.memvar("lastname")), "Baker");
    });
    emptyTables(data(), {"settings_exp2dvp"});
    // A blank settings row sets no criteria, so all orders fit and there are no reasons to report.
    appendRow(data(), "settings_exp2dvp", {});
    auto candidates = exports::buildStoreCandidates(s, 0);
    Exp2dvpPick pick(s, "NEW", 0, *candidates);
    pick.browseReasons();  // every row fits
    // No row is highlighted, so viewOrder() must refuse with a message and open nothing.
    pick.highlight(-1);
    pick.viewOrder();
    // With every row fitting, and 1003 still hidden for good, the rows by customer are 1002, the
    // return, 1001 and the back order, which puts 1001 at index 2.
    pick.highlight(2);  // 1001 of customer 22
    pick.viewOrder();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(platform::textOf(opened[0][0]), "EDIT");
    EXPECT_EQ(platform::integerOf(opened[0][1]), 1001);
    // The same row is still highlighted, but its customer can no longer be found, so the module
    // must not open a second time.
    emptyTables(data(), {"cust"});
    pick.viewOrder();
    EXPECT_EQ(messages(),
              (Texts{"There is no data for this report.", "You must select an order to view.",
                     "Unable to locate customer no."}));
    EXPECT_EQ(opened.size(), 1u);
    finish();
}

TEST_P(StoreScreensModelTest, ChangeStoresTheFolderChosenAndCancelLeavesIt) {
    core::Session& s = begin();
    auto candidates = exports::buildStoreCandidates(s, 0);
    Exp2dvpPick pick(s, "NEW", 0, *candidates);
    const std::string before = m_folder.path().string();
    EXPECT_EQ(pick.exportDirectory(), before);
    // No folder stands for a cancelled dialog: neither the screen nor the stored setting may
    // change.
    ui().expectChooseFolder(std::nullopt, "Export Directory:");
    pick.changeDirectory();
    EXPECT_EQ(pick.exportDirectory(), before);
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "export_dvp")), before);
    ui().expectChooseFolder(before + "/out", "Export Directory:");
    pick.changeDirectory();
    EXPECT_EQ(pick.exportDirectory(), before + "/out");
    // Read back from the table, since the new folder has to be stored and not just shown.
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "export_dvp")),
              before + "/out");
    finish();
}

// --- the selection screen ------------------------------------------------------------------

/// A run table of a main order with its back order, a main order alone and a return whose
/// main order is not in the run, each "Yes".
std::unique_ptr<platform::WorkTable> runTable(core::Session& s) {
    platform::Store& store = s.store();
    auto run =
        platform::WorkTable::create(store.work(), store.registry().layout("temp_orders_exp2dvp"));
    // Appends a blank row and then fills it: replace() works on the row just added, so the two
    // calls belong together in this order.
    const auto add = [&](int64_t ordernum, int64_t custnum, int64_t main, int type, int sub) {
        (void)run->appendBlank();
        run->replace({{"ordernum", Value(ordernum)},
                      {"custnum", Value(custnum)},
                      {"n_onum", Value(main)},
                      {"n_otype", Value(int64_t{type})},
                      {"n_sub_onum", Value(int64_t{sub})},
                      {"lastname", Value("Baker")},
                      {"selected", Value("Yes")}});
    };
    // A main order carries its own number in n_onum, and a child carries its parent's. The back
    // order therefore points to 1001, which is here, and the return to 9001, which is not.
    add(1001, 22, 1001, 0, 0);
    add(1002, 17, 1002, 0, 0);
    add(kBack, 22, 1001, 1, 1);
    add(kReturn, 17, 9001, 2, 1);
    return run;
}

struct SelectionCase {
    const char* name;
    std::vector<std::string> steps;  // "yes", "no" or an order number to toggle
    const char* selected;            // per row by order number: 1001 1002 back return
    Texts refusals;
};

const std::string kParent =
    "Unable to de-select this parent order until all child orders have been deselected.";
const std::string kChild =
    "Unable to select this child order until the parent order has been selected.";

// Each case starts with all four rows at "Yes". In the third, the back order and then 1001 are
// unticked, and ticking the back order again is refused, which leaves NYNY. In the sixth, 1001
// goes from "No" to "Yes", "No" and "Yes" again, giving YNNN. "All no" and "all yes" bypass the
// rules: 1001 loses its tick without a refusal.
const SelectionCase kSelectionCases[] = {
    {"AParentWithATickedChildStays", {"1001"}, "YYYY", {kParent}},
    {"AChildUntickedThenItsParent", {"1010001001", "1001"}, "NYNY", {}},
    {"AChildOfAnUntickedParentIsRefused", {"1010001001", "1001", "1010001001"}, "NYNY", {kChild}},
    {"AllNoThenTheBackOrderAloneIsRefused", {"no", "1010001001"}, "NNNN", {kChild}},
    {"AChildWithoutItsParentInTheRunIsFree", {"no", "2010009001"}, "NNNY", {}},
    {"AnUntickedParentTogglesFreely", {"no", "1001", "1001", "1001"}, "YNNN", {}},
    {"AllYesChecksNoRule", {"no", "yes"}, "YYYY", {}},
};

TEST_P(StoreScreensModelTest, ParentAndChildRules) {
    core::Session& s = begin();
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        // Messages add up over the test, and each case compares them with its own refusals only.
        ui().clear();
        // A new run for each case, because ticks are written to the table and would carry over.
        auto run = runTable(s);
        Exp2dvpOrdersToExport screen(s, *run);
        screen.setSort(Exp2dvpOrdersToExport::Sort::Order);
        // The row positions under the sort set just above. The two must agree, or toggle() would
        // hit another order.
        const Numbers order = {1001, kBack, 1002, kReturn};
        for (const std::string& step : c.steps) {
            if (step == "yes") {
                screen.allYes();
            } else if (step == "no") {
                screen.allNo();
            } else {
                // A numeric step must be one of the four orders listed above; for any other number
                // the search ends one past the last row.
                const auto at = std::find(order.begin(), order.end(), std::stoll(step));
                screen.toggle(static_cast<size_t>(at - order.begin()));
            }
        }
        std::string flags;
        int yes = 0;
        for (int64_t ordernum : {int64_t{1001}, int64_t{1002}, kBack, kReturn}) {
            const auto at = std::find(order.begin(), order.end(), ordernum);
            const std::string shown = screen.cells(static_cast<size_t>(at - order.begin()))[7];
            (void)run->setOrder("ordernum");
            // Looks the order up in the run table as well: a tick kept only on the screen would
            // not reach what follows the selection.
            EXPECT_TRUE(run->seek(Value(ordernum), platform::SeekMode::Exact));
            EXPECT_EQ(platform::textOf(run->get("selected")), shown) << ordernum;
            flags += shown == "Yes" ? 'Y' : 'N';
            yes += shown == "Yes" ? 1 : 0;
        }
        EXPECT_EQ(flags, c.selected);
        EXPECT_EQ(screen.selectedCount(), yes);
        EXPECT_EQ(messages(), c.refusals);
    }
    finish();
}

TEST_P(StoreScreensModelTest, TheSelectionCountsSortsAndAnswers) {
    core::Session& s = begin();
    auto run = runTable(s);
    screens().expectForm<Exp2dvpOrdersToExport>([&](Exp2dvpOrdersToExport& screen) {
        EXPECT_EQ(screen.countText(), "Number of Orders Selected: 4 of 4");
        EXPECT_EQ(screen.sort(), Exp2dvpOrdersToExport::Sort::Customer);
        Numbers shown;
        for (size_t i = 0; i < screen.rowCount(); ++i) {
            shown.push_back(std::stoll(screen.cells(i)[0]));
        }
        // Customer 17 comes first with 1002 and the return, then customer 22 with 1001 and the
        // back order.
        EXPECT_EQ(shown, (Numbers{1002, kReturn, 1001, kBack}));
        // Row 1 is the return. Its parent is not in the run, so it can be unticked freely, and the
        // count drops to 3.
        screen.toggle(1);
        EXPECT_EQ(screen.countText(), "Number of Orders Selected: 3 of 4");
        screen.setSort(Exp2dvpOrdersToExport::Sort::Order);
        EXPECT_EQ(screen.cells(0)[0], "1001");
        EXPECT_EQ(screen.countText(), "Number of Orders Selected: 3 of 4");
        // The close box: the answer stays Cancel.
    });
    // The handler ends without giving an answer, which must count as a refusal.
    EXPECT_FALSE(exports::exp2dvp_orders_to_export(s, *run));
    EXPECT_EQ(run->order(), "n_onum");  // the order the orders file follows
    screens().expectForm<Exp2dvpOrdersToExport>([&](Exp2dvpOrdersToExport& screen) {
        // The tick removed on the first screen is still gone: cancelling does not restore the run
        // table.
        EXPECT_EQ(screen.countText(), "Number of Orders Selected: 3 of 4");
        screen.continueExport();
    });
    EXPECT_TRUE(exports::exp2dvp_orders_to_export(s, *run));
    // The run keeps the sort the screen was left with. This screen opened by customer and was not
    // changed, whereas the first had been switched to the order sort and left "n_onum".
    EXPECT_EQ(run->order(), "custnum");
    screens().expectForm<Exp2dvpOrdersToExport>(
        [&](Exp2dvpOrdersToExport& screen) { screen.cancel(); });
    EXPECT_FALSE(exports::exp2dvp_orders_to_export(s, *run));
    finish();
}

// Value-parameterised tests run only once their suite is instantiated, so a new suite in this file
// would need a line of its own here.
QUORVANE_INSTANTIATE_ENGINES(StoreScreensModelTest);

}  // namespace
}  // namespace quorvane::testing

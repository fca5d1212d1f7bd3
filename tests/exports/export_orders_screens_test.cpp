// The accounting export frame through its models: the process list, the batch screen, the
// pick list and the QuickBooks settings, on a data set, both engines.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_orders_screens.h"
#include "exports/quickbooks_fixture.h"
#include "exports/report_pages.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

using exports::ExportOrdersBatches;
using exports::ExportOrdersPrograms;
using exports::OrdersToBeExported;
using exports::QuickbooksSettings;
using Texts = std::vector<std::string>;

class ExportOrdersScreensTest : public QuickBooksExportTest {};

// The forms nest: choosing the process opens the batch screen, whose export opens the pick list.
// Each handler is therefore queued before the call that opens its form, and the outer handler
// queues the inner one.
TEST_P(ExportOrdersScreensTest, ABatchScreenPickListAndExportMakeTheBatch) {
    core::Session& s = begin();
    screens().expectForm<ExportOrdersBatches>([&](ExportOrdersBatches& b) {
        EXPECT_EQ(b.heading(), "Export to Quickbooks Export");
        EXPECT_TRUE(b.byDate());  // expallopen is false
        EXPECT_EQ(b.rangeText(), "03/05/2024 - 03/05/2024");
        b.setByDate(false);
        screens().expectForm<OrdersToBeExported>([&](OrdersToBeExported& pick) {
            EXPECT_EQ(pick.title(), "QUICKBOOKS Export Export");
            EXPECT_EQ(pick.batchNumber(), 0);
            ASSERT_EQ(pick.lines().size(), 2u);
            EXPECT_EQ(pick.lines()[0].substr(0, 8), "17      ");
            EXPECT_TRUE(pick.lines()[0].ends_with(" Yes"));
            pick.perform();
        });
        // The answer no declines the printed list of exported orders; the batch is still made, as
        // the history below shows.
        ui().expectYesNo("Selected orders exported to:", false);
        b.exportOrders();
        ASSERT_EQ(b.history().size(), 1u);
        // Batch left in 10, the date and time, the count right in 10, the amount with the
        // currency sign, seven blanks, first and last right in 10.
        const std::string blanks(7, ' ');
        // Two orders of 25.00 give the 50.00. The first and last numbers follow the list order,
        // which is why 1003 stands before 1001.
        EXPECT_EQ(b.history()[0], "1" + std::string(9, ' ') + " 03/05/2024 00:00:00 " +
                                      std::string(9, ' ') + "2 $" + std::string(7, ' ') + "50.00" +
                                      blanks + std::string(6, ' ') + "1003 " + std::string(6, ' ') +
                                      "1001");
        b.exit();
    });
    ExportOrdersPrograms list(s);
    ASSERT_EQ(list.lines().size(), 1u);
    list.choose(0);
    EXPECT_TRUE(fs::exists(m_folder.path() / "Dravik_QuickBooks_Export_batch_no_1.IIF"));
    // The fixture's count of 4 grows by the two exported orders to 6. expallopen turns from false
    // to T because the handler switched the date range off, so the choice is kept for the next
    // time.
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "expallopen"}), Texts{"6|T"});
    finish();
}

// One setup of the pick list, with the export flags expected on the two orders and whether the
// operation may run.
struct PickCase {
    const char* name;
    int client;
    bool byDate;
    Texts choices;  // of 1003 (no ship date) and 1001 (shipped 03/04/2024)
    bool enabled;
};

TEST_P(ExportOrdersScreensTest, ThePickListMarksOrdersShippedOutsideTheRange) {
    // In ByDate, 1003 has no ship date and is marked "No ", while 1001, shipped on the first day
    // of the range 03/04 to 03/05, is marked Yes: the start date counts as inside. The third case
    // differs from the first only in the client code, which disables the operation but leaves the
    // flags alone.
    const PickCase cases[] = {
        {"AllSettled", 0, false, {"Yes", "Yes"}, true},
        {"ByDate", 0, true, {"No ", "Yes"}, true},
        {"Harrowgate", 53, false, {"Yes", "Yes"}, false},
    };
    core::Session& s = begin();
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.startup.versioncode = c.client;
        exports::ExportRunValues run(
            data().open(*m_registry.find("export_orders_programs"), "p")->readAll()[0]);
        run.byDate = c.byDate;
        run.ldBegdate = Date(2024, 3, 4);
        run.ldEnddate = Date(2024, 3, 5);
        // The orders are selected afresh for each case because the pick list writes its flags into
        // these same rows, as the checks on exportFlag show.
        std::vector<exports::QbCandidate> rows = exports::selectQuickBooksOrders(s, m_run);
        rows[1].order.fxshipdate = Date(2024, 3, 4);
        bool performed = false;
        OrdersToBeExported pick(s, run, rows, "Export", [&] { performed = true; });
        EXPECT_EQ(rows[0].exportFlag, c.choices[0]);
        EXPECT_EQ(rows[1].exportFlag, c.choices[1]);
        EXPECT_EQ(pick.operationEnabled(), c.enabled);
        // With every order set to No, perform must stop before the callback, so performed stays
        // false in each case.
        pick.allNo();
        pick.perform();
        EXPECT_FALSE(performed);
    }
    // Three cases give two messages: where the operation is disabled, perform does nothing and
    // does not even complain about the empty selection.
    EXPECT_EQ(messages(), (Texts{"No orders were selected for export.",
                                 "No orders were selected for export."}));
}

TEST_P(ExportOrdersScreensTest, AProcessWithoutAProgramOnlyTellsSo) {
    // The new row has no program, and ANOTHER sorts ahead of QUICKBOOKS Export, so it is the line
    // chosen at index 0.
    appendRow(data(), "export_orders_programs", {{"process", Value("ANOTHER")}});
    core::Session& s = begin();
    ExportOrdersPrograms list(s);
    list.choose(0);
    EXPECT_EQ(messages(), Texts{"An export program has not been established for this process!"});
    finish();
}

TEST_P(ExportOrdersScreensTest, SettingsAreStoredOnlyOnYesAndTheFirstSaveMakesTheRow) {
    emptyTable("quickbooks_accounts");
    core::Session& s = begin();
    exports::ExportRunValues run(
        data().open(*m_registry.find("export_orders_programs"), "p")->readAll()[0]);
    run.lnPostingType = 2;  // the process list's reading of an empty or "DETAIL" exptype
    {
        QuickbooksSettings settings(s, run, "PAGE2");
        EXPECT_EQ(settings.page(), 2);
        EXPECT_EQ(settings.postingType(), 2);
        ASSERT_EQ(settings.methods().size(), 2u);
        // The toggle and the typed account live only in the screen until the save, so answering no
        // must leave both tables as they were.
        settings.toggle(0);
        settings.setAccount(0, "Typed");
        ui().expectYesNo("Save settings?", false);
        settings.exit();
        EXPECT_TRUE(settings.closed());
    }
    // Unlike the criteria row of the store export, the accounts row is not made by opening the
    // screen; the table is still empty here.
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname"}), Texts{});
    EXPECT_EQ(boxRows("pmtmthds", {"qbinclude"}), (Texts{"Yes", "No"}));
    {
        QuickbooksSettings settings(s, run, "PAGE1");
        settings.setPostingType(1);
        settings.setSettledOnly(true);
        // Method 1 was stored as No, so this toggle makes it Yes. Method 0 keeps the Yes that the
        // refused save left in place.
        settings.toggle(1);
        settings.setAccount(0, "Receivables");
        ui().expectYesNo("Save settings?", true);
        settings.exit();
    }
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname"}), Texts{"Receivables"});
    EXPECT_EQ(boxRows("pmtmthds", {"qbinclude"}), (Texts{"Yes", "Yes"}));
    // The single yes stores the accounts, the methods and the process row together. Posting type 1
    // is written as the word SUMMARY, where 2 stands for the detail reading.
    EXPECT_EQ(boxRows("export_orders_programs", {"settled", "exptype"}), Texts{"T|SUMMARY"});
    finish();
}

TEST_P(ExportOrdersScreensTest, AnotherProcessNeverStoresTheAccounts) {
    core::Session& s = begin();
    exports::ExportRunValues run(
        data().open(*m_registry.find("export_orders_programs"), "p")->readAll()[0]);
    // Only the run's copy of the process row is changed, which is enough to make the accounts
    // read-only on the screen.
    run.process.set("process", Value("GREAT PLAINS"));
    QuickbooksSettings settings(s, run, "PAGE2");
    EXPECT_FALSE(settings.accountsEditable());
    settings.setAccount(0, "Typed");
    // The typed account is dropped at once and reads back empty. The yes below must not write that
    // blank over the stored names, so the fixture's values are expected unchanged.
    EXPECT_EQ(settings.account(0), "");
    ui().expectYesNo("Save settings?", true);
    settings.exit();
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname", "qb_caname"}),
              Texts{"Receivables|Undeposited"});
    finish();
}

TEST_P(ExportOrdersScreensTest, YesPrintsTheListOfExportedOrdersInListOrder) {
    appendRow(data(), "cust", {{"custnum", Value(int64_t{30})}, {"company", Value("Ship Co")}});
    std::unique_ptr<platform::Table> orders = data().open(*m_registry.find("orders"), "o");
    // seek looks the value up in the active order, so ordernum has to be set first. It leaves the
    // cursor on 1001, the row that replace then changes.
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1001}), platform::SeekMode::Exact));
    orders->replace("shiptocust", Value(int64_t{30}));
    core::Session& s = begin();
    screens().expectForm<ExportOrdersBatches>([&](ExportOrdersBatches& b) {
        b.setByDate(false);
        screens().expectForm<OrdersToBeExported>([&](OrdersToBeExported& pick) { pick.perform(); });
        ui().expectYesNo("Selected orders exported to:", true);
        b.exportOrders();
        b.exit();
    });
    ExportOrdersPrograms list(s);
    list.choose(0);
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1u);
    const platform::RecordedReport& printed = requests[0];
    EXPECT_EQ(printed.layout, "exported_orders");
    EXPECT_EQ(printed.output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(platform::textOf(printed.values.at("lc_report_title")), "Orders Exported to QuickBooks");
    Texts rows;
    for (const platform::Record& r : printed.records) {
        rows.push_back(std::to_string(platform::integerOf(r.get("ordernum"))) + "|" +
                       platform::textOf(r.get("bt_name")) + "|" + platform::textOf(r.get("st_name")) +
                       "|" + platform::decimalOf(r.get("collected")).toString(2));
    }
    // Only 1001 was given a ship-to customer, so the third field of 1003 stays empty. The rows
    // keep the order of the pick list, 1003 first, and are not sorted by number.
    EXPECT_EQ(rows, (Texts{"1003|Ann Adams||25.00", "1001|Ann Baker|Ship Co|25.00"}));
    const Texts lines = pageLines(s, printed);
    // The texts are looked for on the laid-out pages, not just in the request. The 50.00 is in
    // neither record; it is the sum of the two amounts of 25.00.
    for (const char* expected : {"Orders Exported to QuickBooks", "Bill To", "Ann Baker", "Ship Co",
                                 "03/02/2024", "50.00"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    // The work area that fed the report must be closed again once the printing is done.
    EXPECT_EQ(s.area(exports::kExportedOrdersLayout), nullptr);
    finish();
}

// A login and debug setting, with whether the browse grid should open for that pair.
struct BrowseCase {
    const char* name;
    const char* login;
    bool debug;
    bool opens;
};

TEST_P(ExportOrdersScreensTest, BrowseEditsTheProcessesForTheSupportLoginInDebugOnly) {
    const BrowseCase cases[] = {
        {"SupportInDebug", "QX", true, true},
        {"SupportWithoutDebug", "QX", false, false},
        {"AnotherLoginInDebug", "ABC", true, false},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This row has a blank process name and shows whether closing the grid clears such rows
        // out.
        appendRow(data(), "export_orders_programs", {{"program", Value("left blank")}});
        core::Session& s = begin();
        s.login.lastid = c.login;
        s.login.debugmode = c.debug;
        ExportOrdersPrograms list(s);
        EXPECT_EQ(list.browseVisible(), c.opens);
        if (c.opens) {
            screens().expectForm<exports::ExportOrdersProgramsBrowse>(
                [&](exports::ExportOrdersProgramsBrowse& grid) {
                    EXPECT_FALSE(grid.readOnly());
                    ASSERT_EQ(grid.rowCount(), 2u);  // the blank name sorts first
                    const auto& fields = grid.fields();
                    // edit takes a column index, so the position of orders is looked up by name
                    // and does not depend on the grid's column order. Row 1 is the QuickBooks
                    // process, as the blank name is row 0.
                    const size_t orders = static_cast<size_t>(
                        std::find(fields.begin(), fields.end(), "orders") - fields.begin());
                    EXPECT_TRUE(grid.edit(1, orders, "9"));
                    grid.exit();
                });
        }
        // Called in all three cases. Where browsing is not allowed no form is expected, so the
        // call itself must do nothing; hiding the button would not be enough.
        list.browse();
        // After the grid has closed, the edit is stored and the blank row is gone, leaving one
        // line in the list. Otherwise both rows remain and orders is still 4.
        const Texts expected =
            c.opens ? Texts{"QUICKBOOKS Export|9"} : Texts{"QUICKBOOKS Export|4", "|0"};
        EXPECT_EQ(boxRows("export_orders_programs", {"process", "orders"}), expected);
        EXPECT_EQ(list.lines().size(), c.opens ? 1u : 2u);
        finish();
        // The cases share one data set, so the table is put back to its single process with 4
        // orders before the next case adds its own blank row.
        emptyTable("export_orders_programs");
        appendRow(data(), "export_orders_programs",
                  {{"process", Value("QUICKBOOKS Export")}, {"orders", Value(int64_t{4})}});
    }
}

QUORVANE_INSTANTIATE_ENGINES(ExportOrdersScreensTest);

}  // namespace
}  // namespace quorvane::testing

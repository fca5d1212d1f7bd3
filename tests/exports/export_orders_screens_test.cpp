// The accounting export frame through its models: the process list, the batch screen, the
// pick list and the QuickBooks settings, on a data set, both engines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_orders_screens.h"
#include "exports/quickbooks_fixture.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

using exports::ExportOrdersBatches;
using exports::ExportOrdersPrograms;
using exports::OrdersToBeExported;
using exports::QuickbooksSettings;
using Texts = std::vector<std::string>;

class ExportOrdersScreensTest : public QuickBooksExportTest {};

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
        ui().expectYesNo("Selected orders exported to:", false);
        b.exportOrders();
        ASSERT_EQ(b.history().size(), 1u);
        // Batch left in 10, the date and time, the count right in 10, the amount with the
        // currency sign, seven blanks, first and last right in 10.
        const std::string blanks(7, ' ');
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
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "expallopen"}), Texts{"6|T"});
    finish();
}

struct PickCase {
    const char* name;
    int client;
    bool byDate;
    Texts choices;  // of 1003 (no ship date) and 1001 (shipped 03/04/2024)
    bool enabled;
};

TEST_P(ExportOrdersScreensTest, ThePickListMarksOrdersShippedOutsideTheRange) {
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
        std::vector<exports::QbCandidate> rows = exports::selectQuickBooksOrders(s, m_run);
        rows[1].order.fxshipdate = Date(2024, 3, 4);
        bool performed = false;
        OrdersToBeExported pick(s, run, rows, "Export", [&] { performed = true; });
        EXPECT_EQ(rows[0].exportFlag, c.choices[0]);
        EXPECT_EQ(rows[1].exportFlag, c.choices[1]);
        EXPECT_EQ(pick.operationEnabled(), c.enabled);
        pick.allNo();
        pick.perform();
        EXPECT_FALSE(performed);
    }
    EXPECT_EQ(messages(), (Texts{"No orders were selected for export.",
                                 "No orders were selected for export."}));
}

TEST_P(ExportOrdersScreensTest, AProcessWithoutAProgramOnlyTellsSo) {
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
        settings.toggle(0);
        settings.setAccount(0, "Typed");
        ui().expectYesNo("Save settings?", false);
        settings.exit();
        EXPECT_TRUE(settings.closed());
    }
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname"}), Texts{});
    EXPECT_EQ(boxRows("pmtmthds", {"qbinclude"}), (Texts{"Yes", "No"}));
    {
        QuickbooksSettings settings(s, run, "PAGE1");
        settings.setPostingType(1);
        settings.setSettledOnly(true);
        settings.toggle(1);
        settings.setAccount(0, "Receivables");
        ui().expectYesNo("Save settings?", true);
        settings.exit();
    }
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname"}), Texts{"Receivables"});
    EXPECT_EQ(boxRows("pmtmthds", {"qbinclude"}), (Texts{"Yes", "Yes"}));
    EXPECT_EQ(boxRows("export_orders_programs", {"settled", "exptype"}), Texts{"T|SUMMARY"});
    finish();
}

TEST_P(ExportOrdersScreensTest, AnotherProcessNeverStoresTheAccounts) {
    core::Session& s = begin();
    exports::ExportRunValues run(
        data().open(*m_registry.find("export_orders_programs"), "p")->readAll()[0]);
    run.process.set("process", Value("GREAT PLAINS"));
    QuickbooksSettings settings(s, run, "PAGE2");
    EXPECT_FALSE(settings.accountsEditable());
    settings.setAccount(0, "Typed");
    EXPECT_EQ(settings.account(0), "");
    ui().expectYesNo("Save settings?", true);
    settings.exit();
    EXPECT_EQ(boxRows("quickbooks_accounts", {"qb_arname", "qb_caname"}),
              Texts{"Receivables|Undeposited"});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ExportOrdersScreensTest);

}  // namespace
}  // namespace quorvane::testing

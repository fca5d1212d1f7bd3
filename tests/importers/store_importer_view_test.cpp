// One store import under the offscreen platform: the review grid's real view shows the staged
// store orders, "Import" and the confirmation run the engine, and the tables go to their
// backups.

#include <filesystem>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "import/ui/import_views.h"
#include "importers/import_store_orders.h"
#include "importers/importer_fixture.h"
#include "support/qt_support.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

// Bases are constructed in the order written and before the members, so the QtTestApplication part
// is in place before the fixture and m_screens, and it outlives both.
class StoreImportViewTest : public quorvane::testing::QtTestApplication, public ImporterTest {
protected:
    // The views are registered before the context gets the pointer, so the session is not handed a
    // QtScreens that lacks the import grid.
    void readySession(core::Session&) override {
        import::registerImportViews(m_screens);
        m_rig->context->setScreens(&m_screens);
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it has to stay declared after it.
    FormSteps m_steps{m_screens};
};

TEST_P(StoreImportViewTest, TheGridShowsTheStoreOrdersAndImportRunsTheEngine) {
    addMugCatalog({.listed = false});
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("Store 57"))},
               {"program", Value(std::string(kStoreOrdersProgram))},
               {"sourcecode", Value(std::string("store"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("IMP"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    ASSERT_TRUE(makeDbfFixture("store_run", importFolder()));
    core::Session& s = sessionOnProcess(++m_processes);
    // Both dialog answers and the grid step are set up before import_store_orders, because that
    // one call runs the whole import and returns only at its end.
    ui().expectOpenFile((importFolder() / "Export_Orders_BN_57.dbf").string(),
                        "Store Orders (DBF) file");
    ui().expectOpenFile((importFolder() / "Export_Items_BN_57.dbf").string(),
                        "Store Items (DBF) file");
    m_steps["import_orders_grid"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdOrders");
        // ASSERT_EQ leaves only this lambda: on a wrong row count the cells are not read and
        // Import is not clicked, but the test body goes on.
        ASSERT_EQ(grid.rowCount(), 2);
        // Both orders have their lines, so neither is on pending hold.
        EXPECT_EQ(grid.item(0, 1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(grid.item(1, 1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "Eve East");
        child<QPushButton>(view, "cmdImport").click();
    };
    ui().expectYesNo(
        "There are 2 orders marked to be imported from a total of 2.\r\rContinue with process?",
        true);
    EXPECT_EQ(import_store_orders(s), 0);
    finish();
    // store_no is the 57 that ends the name of the chosen table.
    EXPECT_EQ(rows("orders", {"oth_odrnum", "store_no"}),
              (std::vector<std::string>{"2300101|57", "2300102|57"}));
    // 0305 is the month and day, and the extension comes out in upper case although the table was
    // chosen as .dbf.
    EXPECT_TRUE(fs::exists(importFolder() / "Export_Orders_BN_57_0305_BACKUP.DBF"));
    EXPECT_TRUE(fs::exists(importFolder() / "Export_Items_BN_57_0305_BACKUP.DBF"));
}

QUORVANE_INSTANTIATE_ENGINES(StoreImportViewTest);

}  // namespace
}  // namespace quorvane::importers::testing

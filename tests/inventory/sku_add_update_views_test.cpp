/*
 * Drives two chained screens as a user would and then checks the stock table they leave behind.
 * Session, modules and screens are wired up first, and one callback per form name is stored in a
 * step table. Running the "stsskus" module sets those callbacks off: the first picks the file and
 * starts the import, the second checks the review grid, changes one price and confirms. What was
 * stored and which messages were shown are compared only after the run returns.
 */
#include "inventory/ui/sku_add_update_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/item_import_screen.h"
#include "inventory/sku_add_update.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using testing::child;
using Strings = std::vector<std::string>;

class SkuAddUpdateViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    // Filled in SetUp and handed to the session by pointer, so the views must be registered before
    // a module runs.
    platform::QtScreens m_screens;
};

// The item import screen reads a file into the review; a price edited in the review's grid
// is what Import writes into the new stock record.
TEST_P(SkuAddUpdateViewsTest, AnEditedReviewCellIsWhatTheImportWrites) {
    const std::filesystem::path file = m_dir.path() / "imports" / "skus.csv";
    // The rows differ on purpose: V2 has a blank department, which is stored as ALL, while V1
    // keeps its HOME.
    testing::writeFile(file,
                       "\"V1\",\"Vase\",\"\",1.50,0.75,3,T,\"HOME\"\r\n"
                       "\"V2\",\"Bowl\",\"\",2.50,1.25,4,F,\"\"\r\n");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    // The file answer has to be in place before the run, because the click on cmdGetSkuFile
    // happens inside it.
    rig.ui.expectOpenFile(file.string(), std::string(kSkuFileCaption));

    testing::FormSteps steps(m_screens);
    steps["stsskus"] = [&](platform::FormView& view) {
        child<QRadioButton>(view, "optImpAscii").click();
        QTest::mouseClick(&child<QPushButton>(view, "cmdGetSkuFile"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdImportSkus"), Qt::LeftButton);
    };
    steps["sku_add_update"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "SKU Import / Update");
        auto& grid = child<QTableWidget>(view, "grdSkuImportTemp");
        // A failed ASSERT returns from this lambda only, so cmdImport is not clicked but the
        // checks after the run still execute.
        ASSERT_EQ(grid.columnCount(), 17);
        ASSERT_EQ(grid.rowCount(), 2);
        Strings headings;
        for (int c = 0; c < grid.columnCount(); ++c) {
            headings.push_back(grid.horizontalHeaderItem(c)->text().toStdString());
        }
        EXPECT_EQ(headings,
                  (Strings{"Selected?", "Sku", "Item", "Description", "Price", "Cost", "Inventory",
                           "Taxable?", "Upc", "Department", "On order", "location", "Vendor",
                           "Vendornum", "Drop Ship?", "Ship Alone?", "Weight"}));
        EXPECT_EQ(grid.item(0, 4)->text().toStdString(), "$1.50");
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "$0.75");
        EXPECT_EQ(grid.item(0, 0)->checkState(), Qt::Checked);
        EXPECT_FALSE(child<QCheckBox>(view, "chkUpdateExisting").isChecked());
        // The user types a new price into the second row's Price cell.
        grid.setCurrentCell(1, 4);
        grid.editItem(grid.item(1, 4));
        // The line edit exists only while a cell is being edited, so it is looked up after
        // editItem has opened it.
        auto* editor = grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the typed $9.99 replace $2.50 instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "$9.99");
        // Tab commits the editor's text to the cell; until then the item still holds the old
        // price.
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(grid.item(1, 4)->text().toStdString(), "$9.99");
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_add_update"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdImport"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "stsskus"));

    Strings stored;
    // Reading in sku order keeps V1 ahead of V2, which the ordered comparison below relies on.
    auto skumast = store().dataSet("maindata")->open(*m_registry.find("skumast"), "read");
    (void)skumast->setOrder("sku");
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        stored.push_back(platform::textOf(skumast->get("sku")) + "|" +
                         platform::decimalOf(skumast->get("unlist")).toString(2) + "|" +
                         platform::textOf(skumast->get("dept")));
    }
    EXPECT_EQ(stored, (Strings{"V1|1.50|HOME", "V2|9.99|ALL"}));
    // Each of the two file rows counts once as a master and once as a child, hence 2 and 2.
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::MessBlue),
              Strings{" Import completed. \n\n2 Master SKUs were added. \n2 Child (Alias) SKUs "
                      "were added. \n0 were skipped as duplicates."});
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message), Strings{});
    EXPECT_EQ(rig.ui.failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuAddUpdateViewsTest);

}  // namespace
}  // namespace quorvane::inventory

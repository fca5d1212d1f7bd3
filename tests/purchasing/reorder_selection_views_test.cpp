/*
 * Drives the reorder screens through their Qt widgets, from the criteria form to the stored
 * purchase order, and checks what the lists show as well as what the tables hold. The fixture
 * registers the views in m_screens, and the test attaches them to a session and sets one step per
 * form name. Running the criteria module shows the forms and plays those steps; the checks on the
 * tables and on the recorded print calls follow once it has returned.
 */
#include "purchasing/ui/reorder_selection_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/reorder_criteria.h"
#include "inventory/ui/inventory_views.h"
#include "purchasing/po_store_fixture.h"
#include "purchasing/reorder_purchase_orders.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class ReorderSelectionViewsTest : public QtTestApplication, public PoStoreTest {
protected:
    void SetUp() override {
        PoStoreTest::SetUp();
        inventory::registerInventoryViews(m_screens);
        purchasing::registerReorderSelectionViews(m_screens);
    }
    // One on hand against a reorder level of 5 makes the item due for reordering. The quantity of
    // 10 is the figure that comes back as the on-order amount in the test's last checks.
    void reorderStock(const std::string& sku, int64_t vendor) {
        addStock(sku, 0, vendor, {},
                 {{"onhand", Value(int64_t{1})},
                  {"reordlevel", Value(int64_t{5})},
                  {"reorderqty", Value(int64_t{10})}});
    }
    platform::QtScreens m_screens;
};

// Process on the reorder criteria screen opens the selection over the rows found; a
// double-click turns a row to "No ", the ship method is chosen, Create Purchase Orders makes
// one PO of the rows left at "Yes", which leave the list, and the exit closes both steps.
TEST_P(ReorderSelectionViewsTest, FromTheCriteriaScreenToTheNewPurchaseOrder) {
    addVendor(20, 0);
    reorderStock("AB100", 20);
    reorderStock("AB200", 20);
    SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    for (const char* name : {"skus", "skumast", "porders", "poitems", "vendor"}) {
        core::OPENTABLE(s, name, s.dataSet.datadir);
    }
    // Each pair is the text offered and the code stored: choosing index 1, "Mail", puts 3 in the
    // order header's shipvia.
    s.arrays.shiparr = {{Value("UPS"), Value(1)}, {Value("Mail"), Value(3)}};
    inventory::registerInventoryModules(s.modules);
    std::vector<int64_t> printed;
    // The callback takes the place of printing and keeps the order number, so one entry in printed
    // means one order was handed over.
    purchasing::registerReorderSelectionModule(
        s.modules, [&](core::Session&, int64_t po, std::string_view) { printed.push_back(po); });

    FormSteps steps(m_screens);
    steps["reorder_criteria"] = [&](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdProcess"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["reorder_selection"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Items to Reorder");
        EXPECT_NE(child<QLabel>(view, "lblHeadings").text().toStdString().find("Reorder?"),
                  std::string::npos);
        auto& list = child<QListWidget>(view, "lstItems");
        // This guards item(1), which is null in a shorter list. A failed ASSERT leaves just this
        // step, not the test body.
        ASSERT_EQ(list.count(), 2);
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("Yes")));
        // Item rectangles are in viewport coordinates, so the clicks below go to the viewport and
        // not to the list widget.
        const QPoint at = list.visualItemRect(list.item(1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("No ")));
        auto& shipVia = child<QComboBox>(view, "cboShipvia");
        ASSERT_EQ(shipVia.count(), 2);
        shipVia.setCurrentIndex(1);
        EXPECT_TRUE(saveScreenshot(view, "reorder_selection"));
        // The answer has to be set before the click, because the question comes up while the click
        // is being handled.
        rig.ui.expectYesNo("Create purchase orders for selected items?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCreate"), Qt::LeftButton);
        EXPECT_EQ(rig.ui.lastMessage(), "1 Purchase Orders created.");
        ASSERT_EQ(list.count(), 1);
        EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("AB200")));
        rig.ui.expectYesNo("Exit Reorder Processing?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "reorder_criteria"));
    ASSERT_EQ(printed.size(), 1u);
    const auto headers = rows("porders");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].get("shipvia").integer(), 3);
    // AB100 kept its "Yes" and gets its reorder quantity of 10, while AB200 was turned to "No "
    // and stays at 0.
    EXPECT_EQ(onorder("AB100"), 10);
    EXPECT_EQ(onorder("AB200"), 0);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ReorderSelectionViewsTest);

}  // namespace
}  // namespace quorvane::testing

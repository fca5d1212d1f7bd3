/*
 * Opens the warehouse and stock location forms as Qt widgets and works them by typing and
 * clicking. The fixture registers the views with a screen set, the test hands that set to its
 * session and runs modules by name, and a map of steps keyed by form name acts on each form as it
 * opens. Steps nest: a click inside one step can open a second form, whose own step runs and
 * closes it before the click returns. A form's step therefore has to be in the map before the
 * module run or click that opens the form.
 */
#include "inventory/ui/warehouse_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "inventory/warehouses.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class WarehouseViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    // Appends straight to the table, past the forms and their duplicate check, so the caller
    // decides which names are on file.
    void addNames(const char* table, const char* field, const std::vector<std::string>& names) {
        auto t = store().dataSet("maindata")->open(*m_registry.find(table), "add");
        for (const std::string& name : names) {
            platform::Record row(t->schema());
            row.set(field, Value(name));
            (void)t->append(row);
        }
    }

    // Returns the entries in display order, so comparing with a fixed vector checks the sorting as
    // well as the content.
    std::vector<std::string> listed(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    platform::QtScreens m_screens;
};

// The locations go in as B2, A1 so that a list shown as A1, B2 proves it was sorted. The second
// half reuses what the first half stored.
TEST_P(WarehouseViewsTest, AWarehouseIsAddedOnceThenALocationRowIsSaved) {
    addNames("warehouses", "wareh_name", {"MAIN"});
    addNames("warehouse_locations", "warehs_loc", {"B2", "A1"});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    // Counts how often the name form opens. The refused name is tried on the first opening, and a
    // final count of 1 shows that the retry used the same form.
    int editors = 0;
    steps["warehouse_add_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Warehouse Add/Edit");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(child<QLabel>(view, "lblName").text().toStdString(), "Warehouse Name");
        auto& name = child<QLineEdit>(view, "txtName");
        if (editors++ == 0) {
            testing::typeInto(view, "txtName", QStringLiteral("main"));
            QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
            EXPECT_TRUE(view.isVisible()) << "a name on file keeps the screen open";
            EXPECT_EQ(rig.ui.lastMessage(), "This name already exists.");
        }
        // 24 characters are typed; the first 20, put in upper case, are kept: "EAST WAREHOUSE " is
        // 15 and "12345" makes 20.
        testing::typeInto(view, "txtName", QStringLiteral("east warehouse 123456789"));
        EXPECT_EQ(name.text().toStdString(), "EAST WAREHOUSE 12345") << "20 characters";
        EXPECT_TRUE(testing::saveScreenshot(view, "warehouse_add_edit"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    steps["warehouse_info"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Warehouse Information");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Warehouse Information");
        EXPECT_EQ(listed(view, "lstLocations"), (std::vector<std::string>{"A1", "B2"}));
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddWarehouse"), Qt::LeftButton);
        // The click has already run the editor's step, so the list must show the new name by now,
        // without the form being opened again.
        EXPECT_EQ(listed(view, "lstWarehouses"),
                  (std::vector<std::string>{"EAST WAREHOUSE 12345", "MAIN"}));
        EXPECT_EQ(child<QListWidget>(view, "lstWarehouses").currentRow(), 0);
        EXPECT_TRUE(testing::saveScreenshot(view, "warehouse_info"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Warehouse_Info", {}));
    EXPECT_EQ(editors, 1);

    steps["inventory_add_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory for:  TS100");
        auto& location = child<QComboBox>(view, "cboLocation");
        ASSERT_EQ(location.count(), 3);  // a blank, then the names in order
        location.setCurrentIndex(location.findText(QStringLiteral("B2")));
        auto& building = child<QComboBox>(view, "cboBuilding");
        building.setCurrentIndex(building.findText(QStringLiteral("MAIN")));
        testing::typeInto(view, "txtOnHand", QStringLiteral("12"));
        child<QCheckBox>(view, "chkAvailable").setChecked(true);
        EXPECT_TRUE(testing::saveScreenshot(view, "inventory_add_edit"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    steps["inventory_list"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory Maintenance for: TS100");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        auto& rows = child<QTableWidget>(view, "grdInventory");
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.item(0, 0)->text().toStdString(), "B2");
        EXPECT_EQ(rows.item(0, 1)->text().toStdString(), "MAIN");
        // The units are right-aligned in ten characters: eight blanks, then 12.
        EXPECT_EQ(rows.item(0, 2)->text().toStdString(), "        12");
        EXPECT_EQ(rows.item(0, 3)->text().toStdString(), "Yes");
        EXPECT_TRUE(testing::saveScreenshot(view, "inventory_list"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "inventory_list", {Value("TS100")}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(WarehouseViewsTest);

}  // namespace
}  // namespace quorvane::inventory

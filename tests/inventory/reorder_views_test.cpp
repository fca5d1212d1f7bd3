/*
 * Runs the reorder criteria screen with real Qt widgets over a test installation. The test stores
 * three stock records, replaces both lookups and the purchasing screen with small modules, and
 * runs the screen's own module. A step registered under the form's name types, clicks and checks
 * while the screen is open, and the rows the purchasing module collected are checked there and
 * again after the run.
 */
#include "inventory/ui/reorder_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/reorder_criteria.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class ReorderViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        // Declaring SetUp here replaces the base's version, so that one is called by hand, before
        // the data set is created.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    // Order count 0, level 5 and quantity 10 are the same for each record, so records differ in
    // stock on hand and vendor: AB100 with 2 is below the level, AB200 with 9 above it.
    void addStock(const std::string& sku, int64_t onhand, int64_t vendornum) {
        appendRow(*store().dataSet("maindata"), "skumast",
                  {{"sku", Value(sku)},
                   {"defaultdsc", Value("Item " + sku)},
                   {"onhand", Value(onhand)},
                   {"onorder", Value(int64_t{0})},
                   {"reordlevel", Value(int64_t{5})},
                   {"reorderqty", Value(int64_t{10})},
                   {"vendornum", Value(vendornum)},
                   {"active", Value(true)}});
    }

    // The session's context is given a pointer to this object, so the fixture holds it and fills
    // it in SetUp before a session uses it.
    platform::QtScreens m_screens;
};

// The panel's module opens the screen; "Item:" and "Vendor:" fill their fields from the
// lookups, Process hands the rows to the purchasing screen, a vendor without any shows the
// message, and Exit closes the screen.
TEST_P(ReorderViewsTest, TheLookupsFillTheFieldsAndProcessHandsTheRowsOver) {
    addStock("AB100", 2, 7);
    addStock("AB200", 9, 7);
    addStock("CD300", 0, 8);
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "skumast", s.dataSet.datadir);
    registerInventoryModules(s.modules);
    // The lookup answers through the memvar itemvalue. Its SKU is lower case and padded to 18
    // characters (5 + 13 blanks), so the check on the field shows that it is trimmed and put in
    // upper case.
    s.modules.add("skulkup", [](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value("ab100" + std::string(13, ' ')));
    });
    s.modules.add("Vendor_Lookup", [](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(int64_t{7}));
    });
    std::vector<std::string> handedOver;
    // Reads the rows while the module is running, because the reorder area is closed again once
    // the run returns. A failing ASSERT leaves this lambda, not the test.
    s.modules.add("reorder_selection", [&](core::Session& session, const std::vector<Value>&) {
        platform::Table* list = session.area(kReorderItems);
        ASSERT_NE(list, nullptr);
        for (list->goTop(); !list->eof(); list->skip()) {
            handedOver.push_back(platform::rtrim(list->get("itemline").text()));
        }
    });

    testing::FormSteps steps(m_screens);
    steps["reorder_criteria"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Items to Reorder");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Reorder Processing");
        EXPECT_EQ(child<QPushButton>(view, "cmdItem").text().toStdString(), "Item:");
        EXPECT_EQ(child<QPushButton>(view, "cmdVendor").text().toStdString(), "Vendor:");
        for (const char* name : {"cmdItem", "txtItem"}) {
            EXPECT_EQ(child<QWidget>(view, name).toolTip().toStdString(),
                      "Select item for processing, or leave blank for all items.");
        }
        for (const char* name : {"cmdVendor", "txtVendor"}) {
            EXPECT_EQ(child<QWidget>(view, name).toolTip().toStdString(),
                      "Select vendor for processing, or leave blank for all vendors");
        }
        EXPECT_EQ(child<QPushButton>(view, "cmdProcess").toolTip().toStdString(),
                  "Retrieve inventory for reorder");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").toolTip().toStdString(),
                  "Exit Reorder processing");

        // The typed item turns to upper case, and the lookup below replaces it instead of adding
        // to it.
        testing::typeInto(view, "txtItem", QStringLiteral("cd300"));
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "CD300");
        QTest::mouseClick(&child<QPushButton>(view, "cmdItem"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "AB100");
        EXPECT_TRUE(child<QLineEdit>(view, "txtItem").hasFocus());
        QTest::mouseClick(&child<QPushButton>(view, "cmdVendor"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtVendor").text().toStdString(), "7");
        EXPECT_TRUE(testing::saveScreenshot(view, "reorder_criteria"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdProcess"), Qt::LeftButton);
        // The two literals join into one string, so a single row is expected: on hand 2, on order
        // 0, level 5, quantity 10, vendor 7.
        EXPECT_EQ(handedOver,
                  std::vector<std::string>{"AB100              Item AB100                       2"
                                           "        0          5         10        7"});
        EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message), std::vector<std::string>{});

        // The item field still holds AB100, which is vendor 7's, so vendor 8 finds nothing
        // although CD300 is its own. The leading zeros go when the field shows the number.
        testing::typeInto(view, "txtVendor", QStringLiteral("008"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdProcess"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtVendor").text().toStdString(), "8");
        EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
                  std::vector<std::string>{"No matching items found."});
        EXPECT_TRUE(view.isVisible()) << "the screen stays open with its filters";
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "reorder_criteria"));
    // Still one row: the second Process added none.
    EXPECT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(s.area(kReorderItems), nullptr);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ReorderViewsTest);

}  // namespace
}  // namespace quorvane::inventory

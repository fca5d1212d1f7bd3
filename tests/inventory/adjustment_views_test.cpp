/*
 * Drives the adjustment list and its entry form through real Qt widgets, then reads the stored
 * journal back. The fixture seeds one stock record, an item that points to it and a login; the
 * test opens a session on that data, registers the modules and gives FormSteps one callback per
 * form. The list's callback clicks Add, which opens the entry form, so the entry form's callback
 * runs nested inside it. Each yes/no question is scripted just before the click or key that raises
 * it.
 */
#include "inventory/ui/adjustment_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "config/settings.h"
#include "core/table_open.h"
#include "inventory/adjustment_screens.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class AdjustmentViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "skumast",
                  {{"sku", Value("W")},
                   {"onhand", Value(7)},
                   {"uncost", Value(platform::Decimal::parseOrThrow("1234.5"))}});
        // The item code differs from the SKU, so the form has to go from AB123 to stock record W.
        // The description comes from this row, the cost and the count from skumast.
        appendRow(data, "skus",
                  {{"item", Value("AB123")},
                   {"sku", Value("W")},
                   {"descrip", Value("WIDGET")},
                   {"active", Value(true)}});
        appendRow(store().installation(), "logins",
                  {{"sales_id", Value("JOE")}, {"invadj_ok", Value(true)}});
    }

    // Gives number|item|sku|qty|type|state, read through a table handle of its own, so it still
    // works after the module has closed the session's invadj area.
    std::vector<std::string> journal() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("invadj"), "read");
        std::vector<std::string> rows;
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back(std::to_string(table->get("invadjnum").integer()) + "|" +
                           platform::rtrim(table->get("item").text()) + "|" +
                           platform::rtrim(table->get("sku").text()) + "|" +
                           std::to_string(table->get("qty").integer()) + "|" +
                           std::to_string(table->get("transtype").integer()) + "|" +
                           (table->get("datedone").date().isEmpty() ? "pending" : "applied"));
        }
        return rows;
    }

    // The session's context and FormSteps must share this object, or the steps would not meet the
    // forms the module opens.
    platform::QtScreens m_screens;
};

TEST_P(AdjustmentViewsTest, AnAdjustmentSaved) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
    (void)s.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact);
    core::OPENTABLE(s, "switches", s.dataSet.originaldir);
    (void)config::selectClientSwitches(s);
    core::OPENTABLE(s, "skus", s.dataSet.datadir);
    core::OPENTABLE(s, "skumast", s.dataSet.datadir);
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    // Both steps are set before the module runs, because they are called from inside
    // modules.run().
    steps["invadjae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Inventory Adjustments");
        EXPECT_EQ(child<QLineEdit>(view, "txtInvadjnum").text().toStdString(), "NEW");
        EXPECT_FALSE(child<QLineEdit>(view, "txtItem").isEnabled());
        EXPECT_EQ(child<QRadioButton>(view, "optType5").text().toStdString(),
                  "Mark \"out of stock\"");
        // The item box stays disabled until a type is picked, so this click has to come before any
        // typing.
        QTest::mouseClick(&child<QRadioButton>(view, "optType2"), Qt::LeftButton);
        ASSERT_TRUE(child<QLineEdit>(view, "txtItem").isEnabled());
        // Typed in lower case on purpose: the lookup on Return must still find AB123.
        testing::typeInto(view, "txtItem", QStringLiteral("ab123"));
        QTest::keyClick(&child<QLineEdit>(view, "txtItem"), Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(view, "txtDesc").text().toStdString(), "WIDGET");
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "W");
        EXPECT_EQ(child<QLineEdit>(view, "txtCost").text().toStdString(), "$1,234.50");
        EXPECT_EQ(child<QLineEdit>(view, "txtOnhand").text().toStdString(), "7");
        testing::typeInto(view, "txtQty", QStringLiteral("3"));
        EXPECT_TRUE(testing::saveScreenshot(view, "invadjae"));
        rig.ui.expectYesNo("Save adjustment entry?", true);
        // Return in the quantity box saves the entry. The form then clears the item but keeps the
        // type for the next one.
        QTest::keyClick(&child<QLineEdit>(view, "txtQty"), Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "");
        EXPECT_TRUE(child<QRadioButton>(view, "optType2").isChecked());
        rig.ui.expectYesNo("Exit Adjustments?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdDone"), Qt::LeftButton);
    };
    steps["invadj"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory Adjustments");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Inventory Adjustment Transactions");
        EXPECT_EQ(child<QLineEdit>(view, "txtRangeText").text().toStdString(),
                  "Month to Date: 02/05/2024 - 03/05/2024");
        auto& list = child<QListWidget>(view, "lstAdjustments");
        EXPECT_EQ(list.count(), 0);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        // The click returns after the entry form has closed, so the row is already listed. An
        // empty list must stop here, since item(0) would be null.
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "     1 03/05/2024    /  /      AB123       WIDGET            3  RTV");
        list.setCurrentRow(0);
        EXPECT_TRUE(child<QPushButton>(view, "cmdDelete").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "invadj"));
        // Answering No leaves the row unapplied, which is why the journal below still says
        // pending.
        rig.ui.expectYesNo("There are    1 transactions that need to be implemented.", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "invadj"));
    EXPECT_EQ(journal(), std::vector<std::string>{"1|AB123|W|3|2|pending"});
    EXPECT_EQ(s.area("invadj"), nullptr);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An expectation left over would mean that a scripted question was not asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(AdjustmentViewsTest);

}  // namespace
}  // namespace quorvane::inventory

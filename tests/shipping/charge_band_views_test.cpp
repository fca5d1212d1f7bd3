/*
 * Drives the charge band form through real Qt widgets: the test seeds one catalog with one band,
 * opens the form by running the module shippingrates_ae, types into the grid, saves with a mouse
 * click and reads the table back. The widget checks run in a callback while the form is open, the
 * checks on stored rows after the module has returned. Answers to prompts are queued in the
 * session rig, so the answer has to be there before the click that asks. The last checks make sure
 * that no prompt failed and no queued answer was left over.
 */
#include "shipping/ui/charge_band_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "shipping/charge_bands.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;

// Joins the Qt application setup to an installation with real tables. Catalog 5 is the one catalog
// with a band, so opening catalog 3 makes the form fall back on it.
class ChargeBandsViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "catalogs", {{"catnum", Value(5)}, {"cattitle", Value("SUMMER")}});
        appendRow(data, "shipzone",
                  {{"zonenum", Value(1)},
                   {"catnum", Value(5)},
                   {"zonemin", Value(Decimal::parseOrThrow("0.00"))},
                   {"zonemax", Value(Decimal::parseOrThrow("25.00"))},
                   {"desc", Value("Small")},
                   {"standard", Value(Decimal::parseOrThrow("5.00"))},
                   {"cattitle", Value("SUMMER")}});
    }

    // Reads the bands through a newly opened table and not through the form, so the result shows
    // what reached storage. The seeded band reads 5|0.00|25.00|5.00: catalog, Min, Max, standard
    // charge.
    std::vector<std::string> stored() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("shipzone"), "read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(std::to_string(platform::integerOf(table->get("catnum"))) + "|" +
                          platform::decimalOf(table->get("zonemin")).toString(2) + "|" +
                          platform::decimalOf(table->get("zonemax")).toString(2) + "|" +
                          platform::decimalOf(table->get("standard")).toString(2));
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(ChargeBandsViewsTest, TheGridEditsTheFallbackBandsAndAddsARow) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerShippingModules(s.modules);

    testing::FormSteps steps(m_screens);
    // Runs when the module opens the form of this name, so it must be in place before the run
    // below. A failed ASSERT in here leaves this lambda only, not the test.
    steps["shippingrates_ae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add / Edit Shipping Rates");
        EXPECT_EQ(child<QLineEdit>(view, "txtCattitle").text().toStdString(), "SPRING");
        // The header keeps the catalog that was asked for, 3, while the note and column 6 of the
        // grid point to catalog 5, the owner of the bands.
        EXPECT_EQ(child<QLineEdit>(view, "txtCatnum").text().toStdString(), "3");
        EXPECT_EQ(child<QLabel>(view, "lblNote").text().toStdString(),
                  "This catalog does not have shipping rates set.  It uses the rates from "
                  "highest number catalog:  SUMMER");
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").statusTip().toStdString(),
                  "Save changes and close screen.");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").statusTip().toStdString(), "Close screen.");
        auto& grid = child<QTableWidget>(view, "grdCat_ship_rates");
        ASSERT_EQ(grid.columnCount(), 8);
        EXPECT_EQ(grid.horizontalHeaderItem(1)->text().toStdString(), "Max$");
        EXPECT_EQ(grid.horizontalHeaderItem(7)->text().toStdString(), "Catalog  Title");
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "5");
        EXPECT_FALSE(grid.item(0, 6)->flags() & Qt::ItemIsEditable);

        // Letters in a money cell are refused: the cell shows the stored amount again.
        grid.item(0, 3)->setText(QStringLiteral("abc"));
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "5.00");
        grid.item(0, 3)->setText(QStringLiteral("6.25"));
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "6.25");

        // Down on the last row adds a row at the end.
        grid.setFocus();
        grid.setCurrentCell(0, 0);
        QTest::keyClick(&grid, Qt::Key_Down);
        ASSERT_EQ(grid.rowCount(), 2);
        // Min is not typed and is stored as 0.00. The Max is what gets the row saved, because a
        // new row with both limits at 0 is dropped.
        grid.item(1, 1)->setText(QStringLiteral("60.00"));
        grid.item(1, 3)->setText(QStringLiteral("8.00"));
        EXPECT_TRUE(testing::saveScreenshot(view, "shippingrates_ae"));
        rig.ui.expectYesNo("Save your changes?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "shippingrates_ae", {Value(3), Value("SPRING")}));
    // The added row belongs to catalog 5 like the row above it, not to catalog 3 for which the
    // form was opened.
    EXPECT_EQ(stored(), (std::vector<std::string>{"5|0.00|25.00|6.25", "5|0.00|60.00|8.00"}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ChargeBandsViewsTest);

}  // namespace
}  // namespace quorvane::shipping

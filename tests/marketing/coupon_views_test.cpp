/*
 * Works the coupon grid with real clicks and cell edits: adding a row, choosing a gift item, and
 * saving with and without a conflict between promotions. The queued step acts on the open form
 * while the test's scripted `sku_lookup` answers each request for an item. `stored()` reads the
 * data set apart from the grid, which shows when an edit reaches the store and when a refused save
 * leaves it alone. The order of the step matters, because each save builds on the row left by the
 * one before.
 */
#include "marketing/ui/coupon_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QHeaderView>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>
#include <QTest>

#include "marketing/coupons.h"
#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using testing::child;

// The Qt base stands first so that it is constructed before the installation fixture and the
// screens member.
class CouponViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
    }

    /// The stored coupons as "code|min purch|% disc|free ship|free gift", in code order.
    std::vector<std::string> stored() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("coupons"), "read");
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        EXPECT_TRUE(table->setOrder("couponcode"));
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("couponcode").text()) + "|" +
                          platform::decimalOf(table->get("min_purch")).toString(2) + "|" +
                          platform::decimalOf(table->get("disc_pct")).toString(2) + "|" +
                          (table->get("free_ship").logical() ? "T" : "F") + "|" +
                          (table->get("free_gift").logical() ? "T" : "F"));
        }
        return out;
    }

    // The session context is given its address, so it has to outlive the module run.
    platform::QtScreens m_screens;
};

TEST_P(CouponViewsTest, AnAddedRowWithTwoPromotionsIsRefusedThenSavedWithOne) {
    // One coupon is stored beforehand, so the form opens with a single row and the added one
    // becomes row 1.
    appendRow(*store().dataSet("maindata"), "coupons",
              {{"couponcode", Value("OLD")}, {"active", Value(true)}});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    std::vector<std::string> lookups;
    // The scripted lookup notes the item it was started on and leaves its choice in the
    // `itemvalue` memvar, where the gift item cell picks it up.
    s.modules.add("sku_lookup", [&](core::Session& session, const std::vector<Value>& arguments) {
        lookups.push_back(arguments.empty() ? "?" : arguments[0].text());
        session.setMemvar("itemvalue", Value("GIFT1"));
    });

    testing::FormSteps steps(m_screens);
    steps["coupon_codes_add_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Coupon Codes");
        auto& grid = child<QTableWidget>(view, "grdCoupons");
        // Fatal, because the headings and cells below are reached by fixed column numbers.
        ASSERT_EQ(grid.columnCount(), 11);
        std::vector<std::string> headings;
        for (int column = 0; column < grid.columnCount(); ++column) {
            headings.push_back(grid.horizontalHeaderItem(column)->text().toStdString());
        }
        EXPECT_EQ(headings,
                  (std::vector<std::string>{"Coupon Code", "Description", "Start Date", "Stop Date",
                                            "Min Purch", "Free Gift?", "Gift Item", "Ship Cost",
                                            "% Disc", "$ Disc", "Free Ship?"}));
        EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(grid.horizontalHeaderItem(4)->toolTip().toStdString(),
                  "Enter the mininum purchase amount");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").toolTip().toStdString(),
                  "Add new coupon code");
        ASSERT_EQ(grid.rowCount(), 1);

        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(grid.rowCount(), 2);
        // The added row also becomes the current one, ready for typing.
        EXPECT_EQ(grid.currentRow(), 1);
        EXPECT_EQ(grid.item(1, 6)->toolTip().toStdString(),
                  "Double click to display list of items");
        // Setting the item's text fires the table's change signal, as an edit by hand does, and
        // the code is put in upper case.
        grid.item(1, 0)->setText(QStringLiteral("spring"));
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "SPRING");
        // The gift item: a double click opens the lookup; an unknown entry, on leaving the
        // cell, is refused and opens it again.
        const QRect gift = grid.visualItemRect(grid.item(1, 6));
        // A double click as the item view sees it: a press on the cell, then the double click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, gift.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, gift.center());
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "GIFT1");
        // The cell has to be current before the text is set: the check belongs to leaving the
        // cell, which the move to column 7 brings about.
        grid.setCurrentCell(1, 6);
        grid.item(1, 6)->setText(QStringLiteral("NOPE"));
        grid.setCurrentCell(1, 7);
        EXPECT_EQ(rig.ui.lastMessage(),
                  "This item was not found in the SKUS table.  Please try again.");
        // Both lookups start on an empty item: the first because the new row had none, the second
        // because the refusal had emptied the cell.
        EXPECT_EQ(lookups, (std::vector<std::string>{"", ""}));
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "GIFT1");
        // A button pressed from the gift item cell leaves it too.
        grid.setCurrentCell(1, 6);
        grid.item(1, 6)->setText(QStringLiteral("NOPE"));
        // The check on leaving runs before the save, so NOPE gives way to the looked-up GIFT1 and
        // the lookup count rises to 3.
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveAndContinue"), Qt::LeftButton);
        EXPECT_EQ(lookups.size(), 3U);
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "GIFT1");
        ASSERT_EQ(grid.rowCount(), 3) << "saved, and a row added";
        // The row just added has no code and is not in the store. SPRING is stored with a gift
        // item but without the free gift flag.
        EXPECT_EQ(stored(),
                  (std::vector<std::string>{"OLD|0.00|0.00|F|F", "SPRING|0.00|0.00|F|F"}));
        grid.setCurrentCell(1, 4);
        grid.item(1, 4)->setText(QStringLiteral("25.5"));
        EXPECT_EQ(grid.item(1, 4)->text().toStdString(), "25.50");
        // The refused number has ten whole digits; the cell goes back to the last accepted entry.
        grid.item(1, 4)->setText(QStringLiteral("1000000000"));
        EXPECT_EQ(grid.item(1, 4)->text().toStdString(), "25.50") << "past the field: refused";
        // A percentage and free shipping together make two promotions, which the save must refuse.
        // The minimum purchase does not count as one.
        grid.item(1, 8)->setText(QStringLiteral("10"));
        grid.item(1, 10)->setCheckState(Qt::Checked);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveAndExit"), Qt::LeftButton);
        // A refusal has to leave the form open, since the rest of this step corrects the row in
        // the same grid.
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(rig.ui.lastMessage(),
                  "Data was not saved.  There are coupon codes with multiple promotions:  "
                  "SPRING.   These must be modified before continuing.");
        EXPECT_EQ(stored(), (std::vector<std::string>{"OLD|0.00|0.00|F|F", "SPRING|0.00|0.00|F|F"}))
            << "a refused save writes nothing";
        EXPECT_TRUE(testing::saveScreenshot(view, "coupon_codes_add_edit"));

        // With free shipping off again only the percentage is left, so the same button now saves
        // and closes.
        grid.item(1, 10)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveAndExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Coupon_Codes_Add_Edit"));
    // The minimum purchase of 25.50 and the 10 percent arrive together, and the flag that was
    // taken back is stored as F.
    EXPECT_EQ(stored(), (std::vector<std::string>{"OLD|0.00|0.00|F|F", "SPRING|25.50|10.00|F|F"}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(CouponViewsTest);

}  // namespace
}  // namespace quorvane::marketing

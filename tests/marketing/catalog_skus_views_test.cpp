/*
 * Drives the catalog SKU form through its widgets and compares what the grid shows with what the
 * `maindata` store holds. The fixture creates the installation and registers the marketing views;
 * the test stores the rows, hands the session its catalog and queues a step that runs while the
 * form is open. That step filters, edits and closes, so store reads inside it see the rows before
 * the close and those after the module run see the result. The same `m_screens` serves the view
 * registration, the session context and the queued step.
 */
#include "marketing/ui/catalog_skus_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "marketing/catalog_skus.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;

// QtTestApplication comes first in the base list, so it is constructed before the installation
// fixture and before the `m_screens` member.
class CatalogSkusViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp is called by hand because this override replaces it, and it has to come
    // before the installation is created.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
    }

    // The height is fixed at 2 and `ad_area` is left unset, so `stored()` shows an area of 0.00
    // until the form writes one.
    void addStored(const std::string& item, const char* width, const char* price) {
        appendRow(*store().dataSet("maindata"), "catgskus",
                  {{"catnum", Value(3)},
                   {"item", Value(item)},
                   {"ad_width", Value(Decimal::parseOrThrow(width))},
                   {"ad_height", Value(Decimal(2))},
                   {"cat_price", Value(Decimal::parseOrThrow(price))}});
    }

    /// The stored rows as "item|width|area|price", in item order.
    std::vector<std::string> stored() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("catgskus"), "read");
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and would not
        // compile in a function that returns a vector.
        EXPECT_TRUE(table->setOrder("item"));
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("item").text()) + "|" +
                          platform::decimalOf(table->get("ad_width")).toString(2) + "|" +
                          platform::decimalOf(table->get("ad_area")).toString(2) + "|" +
                          platform::decimalOf(table->get("cat_price")).toString(2));
        }
        return out;
    }

    // The context and the form steps refer to this object, so it has to live through the whole
    // module run.
    platform::QtScreens m_screens;
};

TEST_P(CatalogSkusViewsTest, AWidthAndAPriceEditedInTheGridAreStoredOnClose) {
    // Only AB1 gets an item row; XY1 has none, which leads to "Description not found" in the grid.
    appendRow(*store().dataSet("maindata"), "skus",
              {{"item", Value("AB1")}, {"sku", Value("S-AB1")}, {"desc", Value("FIRST ITEM")}});
    addStored("AB1", "1", "5.00");
    addStored("XY1", "3", "6.00");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    // The number has to be 3, as in `addStored`, for the grid to find its rows; the title is what
    // `lblCatTitle` shows.
    platform::Record copy(s.store().registry().get("catalogs"));
    copy.set("catnum", Value(3));
    copy.set("cattitle", Value("SUMMER BOOK"));
    catalogScreens(s).catalog = std::move(copy);

    testing::FormSteps steps(m_screens);
    // The step runs inside the `run` call below. A failing ASSERT leaves only this lambda, so the
    // close click at its end would be skipped.
    steps["catusku"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "SKU Catalog Info");
        EXPECT_EQ(child<QLabel>(view, "lblCatTitle").text().toStdString(), "SUMMER BOOK");
        EXPECT_EQ(child<QGroupBox>(view, "fraReports").title().toStdString(), " Reports ");
        EXPECT_EQ(child<QLabel>(view, "lblAd").text().toStdString(), "AD");
        EXPECT_EQ(child<QLabel>(view, "lblCatalogPrice").text().toStdString(), "CATALOG PRICE");
        EXPECT_EQ(child<QPushButton>(view, "cmdClearPrices").toolTip().toStdString(),
                  "Clear all catalog prices for this catalog");
        EXPECT_EQ(child<QPushButton>(view, "cmdUpdateCounts").statusTip().toStdString(),
                  "Updates the catalog counts for RETURNS, DEMAND, RESERVED, BACKORDERED, etc");
        auto& grid = child<QTableWidget>(view, "grdSkus");
        EXPECT_TRUE(grid.horizontalHeader()->isHidden());
        ASSERT_EQ(grid.columnCount(), 11);
        // Fatal, because `item()` gives null for a cell that does not exist and the lines below
        // dereference it.
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "FIRST ITEM");
        EXPECT_EQ(grid.item(1, 1)->text().toStdString(), "Description not found");
        EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(grid.item(0, 3)->flags() & Qt::ItemIsEditable);

        // The filter, on leaving the box.
        testing::typeInto(view, "txtSkuFilter", QStringLiteral(" XY "));
        // Taking the focus away ends the edit in the box. The blanks around XY do not stop the
        // match, and one of the two rows is left.
        grid.setFocus();
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "XY1");
        auto& filter = child<QLineEdit>(view, "txtSkuFilter");
        filter.clear();
        // `clear()` changes the text without emitting `editingFinished`, so the signal is sent by
        // hand to apply the empty filter.
        emit filter.editingFinished();
        ASSERT_EQ(grid.rowCount(), 2);

        grid.setCurrentCell(0, 3);
        // The entry is rewritten with two decimals, and the area becomes 2.5 x 2 = 5.00, padded to
        // six characters.
        grid.item(0, 3)->setText(QStringLiteral("2.5"));
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "2.50");
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "  5.00") << "the area follows";
        grid.item(0, 3)->setText(QStringLiteral("1000"));
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "2.50") << "past the field: refused";
        grid.setCurrentCell(1, 10);
        grid.item(1, 10)->setText(QStringLiteral("7.25"));
        EXPECT_EQ(grid.item(1, 10)->text().toStdString(), "7.25");
        EXPECT_EQ(stored(), (std::vector<std::string>{"AB1|1.00|0.00|5.00", "XY1|3.00|0.00|6.00"}))
            << "nothing is stored before the close";
        EXPECT_TRUE(testing::saveScreenshot(view, "catusku"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "catusku"));
    // AB1 has the area 2.50 x 2 = 5.00. XY1 gets 3.00 x 2 = 6.00 although its width was not
    // touched, so the close fills in areas for unedited widths too.
    EXPECT_EQ(stored(), (std::vector<std::string>{"AB1|2.50|5.00|5.00", "XY1|3.00|6.00|7.25"}));
    // The work area belongs to the form's run and must be gone once the module returns.
    EXPECT_EQ(s.area(kCskuTemp), nullptr);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(CatalogSkusViewsTest);

}  // namespace
}  // namespace quorvane::marketing

// The catalog screens as a user goes through them, from the list down, on Qt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// Joins a running Qt application with a stored installation, so real widgets can be clicked and
// the rows they leave behind read back from the tables.
class CatalogScreensViewsTest : public testing::QtTestApplication,
                                public testing::InstallationTest {
protected:
    // The base set-up and the creation of maindata come first, because every appendRow() below
    // goes through data().
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
        for (const char* item : {"A", "B", "C"}) {
            appendRow(data(), "skus",
                      {{"item", Value(item)}, {"sku", Value(item)}, {"desc", Value("ITEM ")}});
        }
        appendRow(data(), "catalogs",
                  {{"catnum", Value(1)}, {"cattitle", Value("SPRING")}, {"active", Value(true)}});
        // B is left out on purpose for the test: it is the one SKU that can still be added, and it
        // sorts between A and C, so it must turn up in the middle row of the grid.
        for (const char* item : {"A", "C"}) {
            appendRow(data(), "catgskus",
                      {{"catnum", Value(1)},
                       {"item", Value(item)},
                       {"cat_price", Value(Decimal::parseOrThrow("4.00"))}});
        }
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    /// A catalog's stored rows as "item|width|height|area|price", in item order.
    Strings stored(int64_t catnum) {
        auto table = data().open(*m_registry.find("catgskus"), "read");
        EXPECT_TRUE(table->setOrder("item"));
        Strings out;
        // The order by item runs through the whole table, so rows of other catalogs are passed
        // over instead of ending the scan. The skip() in the loop header also runs on continue.
        for (table->goTop(); !table->eof(); table->skip()) {
            if (table->get("catnum").integer() != catnum) {
                continue;
            }
            // Trailing padding is cut so that the expected text does not depend on the column's
            // width.
            std::string line = platform::rtrim(table->get("item").text());
            for (const char* field : {"ad_width", "ad_height", "ad_area", "cat_price"}) {
                // Two fixed decimals make the comparison independent of the scale a value was
                // stored with.
                line += "|" + platform::decimalOf(table->get(field)).toString(2);
            }
            out.push_back(line);
        }
        return out;
    }
    // The click is delivered before this returns. When the button opens another screen, that
    // screen's whole step has run by then, which is why callers can check the result on the next
    // line.
    static void click(platform::FormView& view, const char* name) {
        QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
    }
    static int lines(platform::FormView& view, const char* name) {
        return child<QListWidget>(view, name).count();
    }

    // The session context is given the address of this object, so it has to be there for as long
    // as screens are opened.
    platform::QtScreens m_screens;
};

// List -> Update SKUs -> Add SKUs, OK -> a width, height and price edited in the grid ->
// close (stored) -> Copy to New Catalog -> the new catalog listed and holding the edits.
TEST_P(CatalogScreensViewsTest, TheListLeadsToTheSkuScreensAndTheCopy) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);

    // Steps are filed under the screen's name and must all be in place before the run, since the
    // screens open from within one another: catalogs opens catusku, which opens ctskuadd, and
    // later catcopy.
    testing::FormSteps steps(m_screens);
    steps["ctskuadd"] = [&](platform::FormView& view) {
        ASSERT_EQ(lines(view, "lstAvailable"), 1);
        auto& available = child<QListWidget>(view, "lstAvailable");
        available.setCurrentRow(0);
        // Return moves the highlighted SKU across, so the used list grows from A and C to three
        // entries.
        QTest::keyClick(&available, Qt::Key_Return);
        EXPECT_EQ(lines(view, "lstUsed"), 3);
        click(view, "OKBtn");
    };
    steps["catusku"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdSkus");
        ASSERT_EQ(grid.rowCount(), 2);
        click(view, "cmdAddSkus");
        ASSERT_EQ(grid.rowCount(), 3) << "the list is reloaded after OK";
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "B");
        // Columns 3, 4 and 10 are width, height and price. The area is not typed in: 2.5 x 2 must
        // show up in the stored row as 5.00.
        grid.setCurrentCell(1, 3);
        grid.item(1, 3)->setText(QStringLiteral("2.5"));
        grid.setCurrentCell(1, 4);
        grid.item(1, 4)->setText(QStringLiteral("2"));
        grid.setCurrentCell(1, 10);
        grid.item(1, 10)->setText(QStringLiteral("9.99"));
        EXPECT_TRUE(testing::saveScreenshot(view, "catalog_chain_skus"));
        click(view, "cmdClose");
    };
    steps["catcopy"] = [&](platform::FormView& view) {
        // Typed in lower case; the list is expected to show SUMMER.
        testing::typeInto(view, "txtToCatalog", QStringLiteral("summer"));
        click(view, "cmdCopy");
    };
    steps["catalogs"] = [&](platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstCatalogs");
        ASSERT_EQ(list.count(), 1);
        list.setCurrentRow(0);
        click(view, "cmdUpdateSkus");
        // Read from the tables after the SKU screen has closed, which proves that closing it
        // stored the edits.
        EXPECT_EQ(stored(1), (Strings{"A|0.00|0.00|0.00|4.00", "B|2.50|2.00|5.00|9.99",
                                      "C|0.00|0.00|0.00|4.00"}));
        // The row is highlighted again so that the copy is sure to start from SPRING after the
        // return from the SKU screen.
        list.setCurrentRow(0);
        click(view, "cmdCopyNew");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(1)->text().toStdString().substr(0, 6), "SUMMER");
        EXPECT_EQ(list.currentRow(), 1) << "the new catalog is highlighted";
        EXPECT_TRUE(testing::saveScreenshot(view, "catalog_chain_list"));
        click(view, "cmdClose");
    };
    // Returns once the list screen is closed, so the checks below see the finished state of the
    // whole chain.
    EXPECT_TRUE(s.modules.run(s, "catalogs"));
    // The new catalog is expected under number 2, the next after the seeded one. Comparing it with
    // catalog 1 also covers B's edited size and price.
    EXPECT_EQ(stored(2), stored(1)) << "the copy took every column";
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              Strings{"Copy is completed.\nSKUs Added:  3"});
    EXPECT_EQ(rig.ui.failures(), Strings{});
    ASSERT_EQ(s.arrays.catarr.size(), 3U);
    EXPECT_EQ(platform::rtrim(s.arrays.catarr[0][0].text()), "SPRING");
}

QUORVANE_INSTANTIATE_ENGINES(CatalogScreensViewsTest);

}  // namespace
}  // namespace quorvane::marketing

/*
 * Runs the add-SKUs and copy-catalog screens as real Qt forms and checks both what the widgets
 * show and what ends up stored. SetUp() seeds three items and two catalogs, beginOnQt() starts a
 * session whose context uses the Qt screens, and useCatalog() picks the catalog to work on. Each
 * test then registers a handler under a form's name and runs the module of that name; the handler
 * clicks and types while the form is up. Once the run returns, the rows, the messages and the
 * working catalog are compared.
 */
#include "marketing/ui/catalog_add_skus_views.h"
#include "marketing/ui/catalog_copy_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "marketing/catalog_copy_fixture.h"
#include "marketing/catalogs.h"
#include "marketing/ui/marketing_views.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// SPRING holds A and C, so B is the one item left to offer; FALL starts with no items, which makes
// it a target that an update of existing rows cannot change.
class CatalogCopyViewsTest : public testing::QtTestApplication, public testing::CatalogCopyTest {
protected:
    void SetUp() override {
        // This override hides the base setup from the framework, so the base has to be called
        // here, before anything is seeded.
        CatalogCopyTest::SetUp();
        registerMarketingViews(m_screens);
        addItem("A", "APPLE");
        addItem("B", "BANANA");
        addItem("C", "CHERRY");
        addCatalog(1, "SPRING");
        addCatalogItem(1, "A", {{"cat_price", money("2.50")}, {"page", Value("4")}});
        addCatalogItem(1, "C", {{"cat_price", money("1.25")}});
        addCatalog(2, "FALL");
    }

    // Use this instead of begin() when a module must show a real form: the screens are attached
    // right after the session starts and before any module runs.
    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    // Only trailing blanks are cut. The padding between item code and description stays, so the
    // expected strings must contain it exactly.
    static Strings listed(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(platform::rtrim(list.item(i)->text().toStdString()));
        }
        return out;
    }
    /// Highlights a line of a list and presses Enter on it, as choosing it does.
    static void chooseLine(platform::FormView& view, const char* name, int row) {
        // The row is made current first, because the key goes to the list as a whole and acts on
        // its current line.
        auto& list = child<QListWidget>(view, name);
        list.setCurrentRow(row);
        QTest::keyClick(&list, Qt::Key_Return);
    }
    static void click(platform::FormView& view, const char* name) {
        QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
    }

    // The context is handed this object's address, so it is a member that lasts for the whole test
    // and not a local of beginOnQt().
    platform::QtScreens m_screens;
};

TEST_P(CatalogCopyViewsTest, AddSkusThenOkStoresTheCatalogsItems) {
    core::Session& s = beginOnQt();
    useCatalog(s, 1);
    testing::FormSteps steps(m_screens);
    // The handler captures by reference and runs inside the modules.run() call below, so a failed
    // expectation here is reported before that call returns.
    steps["ctskuadd"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "SKUs used in this catalog");
        EXPECT_EQ(child<QLabel>(view, "lblAvailable").text().toStdString(), "SKU's Available");
        EXPECT_EQ(child<QLabel>(view, "lblInCatalog").text().toStdString(),
                  "SKU's in this catalog");
        EXPECT_EQ(child<QLineEdit>(view, "txtCatalog").text().toStdString(), "SPRING");
        EXPECT_EQ(listed(view, "lstAvailable"), Strings{"B                 BANANA"});
        EXPECT_EQ(listed(view, "lstUsed"),
                  (Strings{"A                 APPLE", "C                 CHERRY"}));
        EXPECT_TRUE(child<QPushButton>(view, "RemoveItem").isEnabled());

        // B in, A out: A is offered again.
        chooseLine(view, "lstAvailable", 0);
        // B was the only line on offer, so choosing it leaves this list empty.
        EXPECT_EQ(listed(view, "lstAvailable"), Strings{});
        chooseLine(view, "lstUsed", 0);
        EXPECT_EQ(listed(view, "lstAvailable"), Strings{"A                 APPLE"});
        // B stands before C although it was added last, so the list follows the item code and not
        // the order of choosing.
        EXPECT_EQ(listed(view, "lstUsed"),
                  (Strings{"B                 BANANA", "C                 CHERRY"}));
        EXPECT_TRUE(child<QPushButton>(view, "cmdAddSku").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "catalog_add_skus"));
        click(view, "OKBtn");
    };
    EXPECT_TRUE(s.modules.run(s, "ctskuadd"));
    EXPECT_FALSE(catalogScreens(s).addSkusCancelled);
    // A's row is gone, C keeps its price of 1.25, and the new row for B starts at 0.00. The stored
    // order differs from the form's: C was there already and B came after it.
    EXPECT_EQ(catalogItems(1, {"item", "cat_price"}), (Strings{"C|1.25", "B|0.00"}));
    EXPECT_EQ(ui().failures(), Strings{});
}

TEST_P(CatalogCopyViewsTest, CopyToNewAndToExistingCatalogs) {
    core::Session& s = beginOnQt();
    useCatalog(s, 1);
    testing::FormSteps steps(m_screens);
    steps["catcopy"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Copy Catalog");
        EXPECT_EQ(child<QLabel>(view, "lblFromCatalog").text().toStdString(), "From Catalog:");
        EXPECT_EQ(child<QLabel>(view, "lblToCatalog").text().toStdString(), "To Catalog:");
        EXPECT_EQ(child<QLabel>(view, "lblSelectCatalog").text().toStdString(),
                  "Select destination catalog:");
        EXPECT_EQ(child<QLineEdit>(view, "txtFromCatalog").text().toStdString(), "SPRING");
        EXPECT_EQ(listed(view, "lstCatalogs"), (Strings{"SPRING  1", "FALL  2"}));
        EXPECT_EQ(child<QListWidget>(view, "lstCatalogs").statusTip().toStdString(),
                  "Double click (or highlight and press <ENTER>) to select catalog.");
        EXPECT_EQ(child<QPushButton>(view, "cmdCopy").statusTip().toStdString(),
                  "Copy skus from source to destination catalog.");
        // In ADD mode the target is a typed title, so the list of catalogs and the choice to
        // update existing rows only are both switched off.
        EXPECT_FALSE(child<QListWidget>(view, "lstCatalogs").isEnabled());
        EXPECT_FALSE(child<QRadioButton>(view, "optUpdateExisting").isEnabled());
        EXPECT_TRUE(child<QRadioButton>(view, "optUpdateAll").isChecked());
        // Copy with no title: refused, the cursor in the title box.
        click(view, "cmdCopy");
        // The refused copy leaves the form open, which lets the same handler go on to type a title
        // and press the button again. The refusal itself is checked through messages() after the
        // run.
        EXPECT_TRUE(view.isVisible());
        testing::typeInto(view, "txtToCatalog", QStringLiteral("summer sale"));
        // The box turns typed text into capitals, and the stored title further down is in capitals
        // too.
        EXPECT_EQ(child<QLineEdit>(view, "txtToCatalog").text().toStdString(), "SUMMER SALE");
        EXPECT_TRUE(testing::saveScreenshot(view, "catalog_copy_to_new"));
        click(view, "cmdCopy");
    };
    EXPECT_TRUE(s.modules.run(s, "catcopy", {Value("ADD")}));
    EXPECT_EQ(messages(), (Strings{"You must enter a destination catalog name.",
                                   "Copy is completed.\nSKUs Added:  2"}));
    // The new catalog takes number 3, the next after 1 and 2. Its two rows carry over price and
    // page, with C's page still empty.
    EXPECT_EQ(catalogs(), (Strings{"1|SPRING|T|", "2|FALL|T|", "3|SUMMER SALE|T|"}));
    EXPECT_EQ(catalogItems(3, {"item", "cat_price", "page"}), (Strings{"A|2.50|4", "C|1.25|"}));
    ASSERT_TRUE(catalogScreens(s).catalog.has_value());
    // The copy makes its target the working catalog. The EDIT run below depends on this, since it
    // starts from catalog 3 without another useCatalog().
    EXPECT_EQ(catalogScreens(s).catalog->get("catnum").integer(), 3);

    // From the new catalog onto FALL, only the items FALL has: none.
    steps["catcopy"] = [&](platform::FormView& view) {
        EXPECT_TRUE(child<QLineEdit>(view, "txtToCatalog").isReadOnly());
        // Row 1 is FALL, since lines are counted from 0 and SPRING comes first. In EDIT mode the
        // title box is read-only and is filled from the chosen line.
        chooseLine(view, "lstCatalogs", 1);
        EXPECT_EQ(child<QLineEdit>(view, "txtToCatalog").text().toStdString(), "FALL");
        QTest::mouseClick(&child<QRadioButton>(view, "optUpdateExisting"), Qt::LeftButton);
        click(view, "cmdCopy");
    };
    EXPECT_TRUE(s.modules.run(s, "catcopy", {Value("EDIT")}));
    // The messages of the ADD run are still in the list, so only the last one is compared. With no
    // rows in FALL there is nothing to modify, and none may be added.
    EXPECT_EQ(messages().back(), "Copy is completed.\nSKUs Modified:  0");
    EXPECT_EQ(catalogItems(2), Strings{});
    EXPECT_EQ(ui().failures(), Strings{});
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// neither test would run.
QUORVANE_INSTANTIATE_ENGINES(CatalogCopyViewsTest);

}  // namespace
}  // namespace quorvane::marketing

/*
 * Drives the SKU filter, list and master forms as real Qt widgets by running the "skus" module and
 * answering each form it opens with a step keyed by form name. Control passes from the filter form
 * to the list, where Add SKU runs the add/edit module, then back to the filter form, whose exit
 * button ends the run. Each test attaches the Qt screens to the session, opens "subdept", loads
 * the departments and registers the modules before the run. The steps capture the test's locals by
 * reference, and counts and flags set there are checked once the run returns.
 */
#include "inventory/ui/sku_list_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "inventory/departments.h"
#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_list.h"
#include "inventory/sku_list_screens.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

// The application base is listed first, so it is constructed before the item fixture and m_screens
// and destroyed after them.
class SkuListViewsTest : public QtTestApplication, public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        inventory::registerInventoryViews(m_screens);
    }
    void seed() override {
        // Two SKUs share the prefix AB and one does not, so a find for "AB" must keep two rows of
        // three. Each SKU gets one catalog item of the same name.
        for (const char* sku : {"AB100", "AB200", "CD1"}) {
            addRow("skumast", {{"sku", Value(sku)}, {"active", Value(true)}, {"onhand", Value(3)}});
            addItem(sku, sku, "Alias");
        }
    }
    // Returns a copy of the widget's texts from top to bottom. It does not follow later changes,
    // so a step has to call it again after a click that alters the list.
    Strings lines(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(SkuListViewsTest, AFindBuildsTheListAndAddSkuListsTheNewSku) {
    SessionRig& rig = openSession();
    m_rig = &rig;
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "subdept", s.dataSet.datadir);
    inventory::LoadDeptArr(s);
    inventory::registerInventoryModules(s.modules);
    // The master SKU form stands in: it saves NEW1 and appends its list row, as the form does.
    std::vector<std::string> formModes;
    // Runs inside the list's Add SKU click, so the row it appends is already there when the click
    // returns. The mode argument is kept as text for the check after the run.
    s.modules.add("skumast_add_edit", [&](core::Session& session, const std::vector<Value>& a) {
        formModes.push_back(a.empty() ? std::string() : a[0].text());
        platform::Record stock(*m_registry.find("skumast"));
        stock.set("sku", Value("NEW1"));
        stock.set("active", Value(true));
        (void)inventory::appendSkuTempRow(session, stock);
        // Names the SKU just added. The "skus" step then expects the list to stand on that row,
        // index 2.
        session.part<inventory::SkuListState>().sku = "NEW1";
    });

    FormSteps steps(m_screens);
    int filters = 0;
    // Runs once before the list and once after it closes. The checks above the early return apply
    // to both showings, so the empty find box on the second one shows that "AB" was not carried
    // over.
    steps["skusfilt"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Filters for SKU Management:");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        auto& find = child<QLineEdit>(view, "txtSkuFilter");
        EXPECT_TRUE(find.text().isEmpty()) << "a find serves one building of the list";
        EXPECT_TRUE(child<QCheckBox>(view, "chkViewAll").isChecked());
        EXPECT_FALSE(child<QListWidget>(view, "lstDepts").isEnabled());
        EXPECT_EQ(lines(view, "lstDepts"), Strings{"None"});
        EXPECT_FALSE(child<QWidget>(view, "cboDateRange").isEnabled());
        // The counter is 0 on the first showing, which goes on to type a find, and 1 on the
        // second, which exits.
        if (filters++ > 0) {
            QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
            return;
        }
        // Typed in lower case to show that the box turns its text to upper case; Return then
        // accepts the filter.
        typeInto(view, "txtSkuFilter", QStringLiteral("ab"));
        EXPECT_EQ(find.text().toStdString(), "AB");
        EXPECT_TRUE(saveScreenshot(view, "skusfilt"));
        QTest::keyClick(&find, Qt::Key_Return);
    };
    steps["skus"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit SKUs");
        EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("genmenu")), nullptr);
        EXPECT_EQ(child<QLabel>(view, "lblListHeading").text().toStdString(),
                  inventory::kSkuListHeading);
        Strings listed = lines(view, "lstSkus");
        // Guards the indexing below. A failed ASSERT returns from this lambda, not from the test
        // body.
        ASSERT_EQ(listed.size(), 2U);
        EXPECT_EQ(listed[0].substr(0, 5), "AB100");
        EXPECT_EQ(listed[1].substr(0, 5), "AB200");
        EXPECT_EQ(lines(view, "lstCatalog").size(), 1U);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddSku"), Qt::LeftButton);
        // NEW1 does not begin with AB and is listed all the same, because its row is appended
        // directly and does not pass through the find.
        listed = lines(view, "lstSkus");
        ASSERT_EQ(listed.size(), 3U);
        EXPECT_EQ(listed[2].substr(0, 4), "NEW1");
        EXPECT_EQ(child<QListWidget>(view, "lstSkus").currentRow(), 2);
        EXPECT_TRUE(saveScreenshot(view, "skus"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skus", {}));
    EXPECT_EQ(filters, 2);
    EXPECT_EQ(formModes, Strings{"ADD"});
    EXPECT_EQ(inventory::skutempTable(s), nullptr) << "the list ends with the program";
}

// The whole road of a new SKU through the real screens: the filter, the list, Add SKU on
// the master screen, Save, and the new SKU's line in the list.
TEST_P(SkuListViewsTest, ASkuAddedFromTheListIsSavedAndListed) {
    SessionRig& rig = openSession();
    m_rig = &rig;
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The saved SKU is expected to carry this login in its sales_id.
    s.login.lastid = "ABC";
    core::OPENTABLE(s, "subdept", s.dataSet.datadir);
    inventory::LoadDeptArr(s);
    inventory::registerInventoryModules(s.modules);

    FormSteps steps(m_screens);
    int filters = 0;
    steps["skusfilt"] = [&](platform::FormView& view) {
        if (filters++ > 0) {
            QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
            return;
        }
        // No find is typed here, so all three seeded SKUs reach the list and the added one makes
        // four.
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddEditSkus"), Qt::LeftButton);
    };
    bool saved = false;
    steps["skumast_add_edit"] = [&](platform::FormView& view) {
        typeInto(view, "txtSku", QStringLiteral("zz9"));
        typeInto(view, "txtDefaultdsc", QStringLiteral("Zebra print scarf"));
        typeInto(view, "txtUnlist", QStringLiteral("12.50"));
        EXPECT_TRUE(saveScreenshot(view, "skus_add_sku"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        // The form closes when the save succeeds. If it is still visible, saved stays false and
        // the final check prints the last message shown.
        saved = !view.isVisible();
    };
    steps["skus"] = [&](platform::FormView& view) {
        ASSERT_EQ(lines(view, "lstSkus").size(), 3U);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddSku"), Qt::LeftButton);
        const Strings listed = lines(view, "lstSkus");
        ASSERT_EQ(listed.size(), 4U) << rig.ui.lastMessage();
        // The new row is found through the current row, not by an assumed position. Qt gives -1
        // when there is no current row, which would become a huge index in the cast below.
        const int row = child<QListWidget>(view, "lstSkus").currentRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(listed[static_cast<size_t>(row)].substr(0, 3), "ZZ9");
        EXPECT_NE(listed[static_cast<size_t>(row)].find("Zebra print scarf"), std::string::npos);
        EXPECT_TRUE(saveScreenshot(view, "skus_after_add"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skus", {}));
    EXPECT_TRUE(saved) << rig.ui.lastMessage();
    // The typed "zz9" is stored in upper case, and the price typed as "12.50" reads back as
    // "12.5".
    EXPECT_EQ(storedRows("skumast", "sku", Value("ZZ9"), {"defaultdsc", "unlist", "sales_id"}),
              (std::vector<std::vector<std::string>>{{"Zebra print scarf", "12.5", "ABC"}}));
    if (!sqlMode()) {
        EXPECT_EQ(storedRows("skus", "item", Value("ZZ9"), {"sku"}),
                  (std::vector<std::vector<std::string>>{{"ZZ9"}}))
            << "the alias item";
    }
    EXPECT_EQ(rig.ui.failures(), Strings{});
}

// TEST_P bodies do not run until the suite is instantiated with parameters.
QUORVANE_INSTANTIATE_ENGINES(SkuListViewsTest);

}  // namespace
}  // namespace quorvane::testing

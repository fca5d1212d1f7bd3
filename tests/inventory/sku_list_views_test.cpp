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

class SkuListViewsTest : public QtTestApplication, public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        inventory::registerInventoryViews(m_screens);
    }
    void seed() override {
        for (const char* sku : {"AB100", "AB200", "CD1"}) {
            addRow("skumast", {{"sku", Value(sku)}, {"active", Value(true)}, {"onhand", Value(3)}});
            addItem(sku, sku, "Alias");
        }
    }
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
    s.modules.add("skumast_add_edit", [&](core::Session& session, const std::vector<Value>& a) {
        formModes.push_back(a.empty() ? std::string() : a[0].text());
        platform::Record stock(*m_registry.find("skumast"));
        stock.set("sku", Value("NEW1"));
        stock.set("active", Value(true));
        (void)inventory::appendSkuTempRow(session, stock);
        session.part<inventory::SkuListState>().sku = "NEW1";
    });

    FormSteps steps(m_screens);
    int filters = 0;
    steps["skusfilt"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Filters for SKU Management:");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        auto& find = child<QLineEdit>(view, "txtSkuFilter");
        EXPECT_TRUE(find.text().isEmpty()) << "a find serves one building of the list";
        EXPECT_TRUE(child<QCheckBox>(view, "chkViewAll").isChecked());
        EXPECT_FALSE(child<QListWidget>(view, "lstDepts").isEnabled());
        EXPECT_EQ(lines(view, "lstDepts"), Strings{"None"});
        EXPECT_FALSE(child<QWidget>(view, "cboDateRange").isEnabled());
        if (filters++ > 0) {
            QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
            return;
        }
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
        ASSERT_EQ(listed.size(), 2U);
        EXPECT_EQ(listed[0].substr(0, 5), "AB100");
        EXPECT_EQ(listed[1].substr(0, 5), "AB200");
        EXPECT_EQ(lines(view, "lstCatalog").size(), 1U);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddSku"), Qt::LeftButton);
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

QUORVANE_INSTANTIATE_ENGINES(SkuListViewsTest);

}  // namespace
}  // namespace quorvane::testing

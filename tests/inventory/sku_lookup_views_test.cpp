/*
 * Drives the lookup form with real Qt mouse and key events, from F2 in a session to the item code
 * left in the itemvalue variable. The fixture creates the installation and registers the inventory
 * views in m_screens; the test then stores items, opens tables, loads the departments and binds
 * the keys before it triggers F2. The step named "sku_lookup" acts on the open form while the
 * trigger is still running, so the checks after the trigger see the result of the choice made in
 * that step.
 */
#include "inventory/ui/sku_lookup_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/startup.h"
#include "core/table_open.h"
#include "inventory/departments.h"
#include "inventory/inventory_modules.h"
#include "inventory/sku_lookup.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class SkuLookupViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        addLogin("JOE", "*NONE*");
    }

    // Stores the item as its own SKU, with one code in both skumast and skus, so a single call
    // gives the lookup a complete entry.
    void addItem(const std::string& item, const std::string& dept, bool kit,
                 const std::string& desc) {
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "skumast",
                  {{"sku", Value(item)},
                   {"dept", Value(dept)},
                   {"setsku", Value(kit)},
                   {"onhand", Value(7)},
                   {"unlist", Value(platform::Decimal::parseOrThrow("9.95"))},
                   {"active", Value(true)}});
        appendRow(data, "skus",
                  {{"item", Value(item)},
                   {"sku", Value(item)},
                   {"descrip", Value(desc)},
                   {"desc", Value(desc)},
                   {"active", Value(true)}});
    }

    static std::string cell(QTableView& list, int row, int column) {
        return list.model()->index(row, column).data().toString().toStdString();
    }

    platform::QtScreens m_screens;
};

TEST_P(SkuLookupViewsTest, F2OpensTheLookupAndF5ChoosesTheHighlightedItem) {
    addItem("TS100", "00000", false, "T-SHIRT");
    addItem("MUG20", "00000", true, "MUG SET");
    addItem("OTHER", "D1", false, "NOT IN NONE");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    core::OPENTABLE(s, "skus", s.dataSet.datadir);
    core::OPENTABLE(s, "skumast", s.dataSet.datadir);
    LoadDeptArr(s);  // no departments: the one entry "None", "00000"
    registerInventoryModules(s.modules);
    app::connectSession(s);
    app::Push_Key_Clear_Reset_main_key_assignements(s);
    // Starts itemvalue as a logical, so the text checked at the end can only have come from the
    // lookup.
    s.setMemvar("itemvalue", Value(false));

    testing::FormSteps steps(m_screens);
    steps["sku_lookup"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "ITEM/SKU Lookup");
        EXPECT_EQ(child<QComboBox>(view, "cboDepartment").currentText().toStdString(), "None");
        EXPECT_EQ(child<QPushButton>(view, "cmdOrAnd").text().toStdString(), "OR");
        EXPECT_EQ(child<QLineEdit>(view, "txtDesc1").toolTip().toStdString(),
                  std::string(kDescriptionTip));
        auto& list = child<QTableView>(view, "grdSkuList");
        ASSERT_EQ(list.model()->rowCount(), 2) << "department 00000 only";
        EXPECT_EQ(list.model()->headerData(4, Qt::Horizontal).toString().toStdString(), "Price");
        // TS100 was stored first, so MUG20 in row 0 shows that the list is ordered by item and not
        // by time of entry.
        EXPECT_EQ(cell(list, 0, 0), "MUG20");
        EXPECT_EQ(cell(list, 0, 1), "{KIT}MUG SET");
        // The price is right-aligned in ten characters: five blanks, then the five of "$9.95".
        EXPECT_EQ(cell(list, 0, 4), "     $9.95");
        EXPECT_EQ(cell(list, 1, 0), "TS100");

        QTest::mouseClick(&child<QPushButton>(view, "cmdOrAnd"), Qt::LeftButton);
        EXPECT_EQ(child<QPushButton>(view, "cmdOrAnd").text().toStdString(), "AND");
        view.activateWindow();
        // A Qt widget has focus only within the active window, so the focus check after F3 would
        // fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_F2);  // F2 does nothing inside the lookup
        EXPECT_TRUE(view.isVisible());
        QTest::keyClick(&list, Qt::Key_F3);
        EXPECT_TRUE(child<QLineEdit>(view, "txtItem").hasFocus());
        list.setFocus();
        // Row 1 is TS100. Moving off the first row makes F5 prove that it returns the highlighted
        // item and not simply the top one.
        list.setCurrentIndex(list.model()->index(1, 0));
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_lookup"));
        QTest::keyClick(&list, Qt::Key_F5);
    };
    EXPECT_TRUE(s.keys.trigger("F2"));
    // The item is handed back at full field width: 5 characters and 13 blanks make 18.
    EXPECT_EQ(itemvalueText(s), "TS100" + std::string(13, ' '));
    EXPECT_EQ(loginField("JOE", "lastskudpt").integer(), 1);
    // F2 works again once the form has closed, while F3, which worked inside the form, is not left
    // bound in the session.
    EXPECT_TRUE(s.keys.isBound("F2"));
    EXPECT_FALSE(s.keys.isBound("F3"));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuLookupViewsTest);

}  // namespace
}  // namespace quorvane::inventory

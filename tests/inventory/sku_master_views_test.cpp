/*
 * Runs the skumast_add_edit module twice in one session, first with ADD and then with EDIT, and
 * works its Qt form as a user would. The steps registered for the form type, click and check
 * widgets while the module runs, and stored() then reads the table back to show what was saved.
 * The second run depends on the first, because it edits the record that ADD wrote and takes no SKU
 * as an argument. Questions the form asks are answered from rig.ui, where each answer has to be
 * queued before the action that raises the question.
 */
#include "inventory/ui/sku_master_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/item_tables.h"
#include "inventory/sku_list.h"
#include "inventory/sku_master.h"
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

class SkuMasterViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    /// The fields of the stored masters, one text per row.
    std::vector<std::string> stored(const std::vector<std::string>& fields) {
        // Reads through a table opened here on the data set, not through the session's own work
        // areas, so the result shows what reached the store.
        auto table = store().dataSet("maindata")->open(*m_registry.find("skumast"), "read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            std::string row;
            for (const std::string& field : fields) {
                // The separator goes in once the row holds text, so VT100 and D2 come out as
                // VT100|D2.
                row += (row.empty() ? "" : "|") + table->get(field).display();
            }
            out.push_back(row);
        }
        return out;
    }

    // The session context keeps the address of this object, so it is a fixture member that lives
    // longer than the test body.
    platform::QtScreens m_screens;
};

TEST_P(SkuMasterViewsTest, ANewSkuIsTypedOnItsPagesAndSavedThenEditedWithItsCodeLocked) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "ABC";
    // The combo box shows the first column and the record stores the second: index 1 displays
    // "Dept two" and saves D2.
    s.arrays.ardepts = {{Value("Dept one"), Value("D1"), Value("001")},
                        {Value("Dept two"), Value("D2"), Value("002")}};
    s.part<SkuListState>().viewall = true;
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    steps["skumast_add_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit SKUs");
        auto& pages = child<QTabWidget>(view, "pgfSku");
        std::vector<std::string> captions;
        for (int i = 0; i < pages.count(); ++i) {
            captions.push_back(pages.tabText(i).toStdString());
        }
        // The ampersands mark the Alt keys, and the order matters below, where index 5 selects
        // Special Notices.
        EXPECT_EQ(captions, (std::vector<std::string>{"&Main Information", "&Detailed Item Notes",
                                                      "&Picture", "&Back Order Information",
                                                      "M&isc", "&Special Notices"}));
        EXPECT_TRUE(child<QLineEdit>(view, "txtSku").isEnabled());
        EXPECT_EQ(child<QComboBox>(view, "cboDept").currentText().toStdString(), "Dept one");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkTaxable").isChecked());
        testing::typeInto(view, "txtSku", QStringLiteral("vt100"));
        testing::typeInto(view, "txtDefaultdsc", QStringLiteral("Velvet tote"));
        // Typed as vt100, so this also shows the upper-casing.
        EXPECT_EQ(child<QLineEdit>(view, "txtPossku").text().toStdString(), "VT100")
            << "the POS SKU takes the code on leaving the Master SKU";
        testing::typeInto(view, "txtUnlist", QStringLiteral("19.95"));
        testing::typeInto(view, "txtUncost", QStringLiteral("7.50"));
        testing::typeInto(view, "txtIl_lot", QStringLiteral("R-12"));
        // List price less cost: 19.95 - 7.50 = 12.45.
        EXPECT_EQ(child<QLineEdit>(view, "txtNetProfit").text().toStdString(), "12.45");
        // Nothing was typed here; the wholesale price follows the list price.
        EXPECT_EQ(child<QLineEdit>(view, "txtWs_price").text().toStdString(), "19.95");
        pages.setCurrentIndex(5);
        auto& notice = child<QPlainTextEdit>(view, "edtWarning");
        // The editor needs the focus first, since the question below comes from losing it.
        notice.setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(&notice, QStringLiteral("Ships in a box"));
        rig.ui.expectYesNo("Mark this message as active?", true);
        child<QLineEdit>(view, "txtPossku").setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(child<QCheckBox>(view, "chkNoticeActive").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "skumast_add_edit_notice"));
        pages.setCurrentIndex(0);
        auto& department = child<QComboBox>(view, "cboDept");
        department.setCurrentIndex(1);
        // Qt emits activated only for a user's choice, so setCurrentIndex alone would not reach a
        // handler connected to it.
        emit department.activated(1);
        EXPECT_TRUE(testing::saveScreenshot(view, "skumast_add_edit"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skumast_add_edit", {Value("ADD")}));
    // The cost typed as 7.50 is displayed as 7.5, without the trailing zero.
    EXPECT_EQ(stored({"sku", "possku", "defaultdsc", "unlist", "uncost", "ws_price", "dept"}),
              std::vector<std::string>{"VT100|VT100|Velvet tote|19.95|7.5|19.95|D2"});
    EXPECT_EQ(s.part<SkuListState>().sku, "VT100");
    EXPECT_EQ(activeSkuNotice(s, "VT100", platform::Date(2024, 3, 8)), "Ships in a box");

    // Replaces the ADD step under the same form name, so the next run gets these checks instead.
    steps["skumast_add_edit"] = [&](platform::FormView& view) {
        EXPECT_FALSE(child<QLineEdit>(view, "txtSku").isEnabled());
        // The lot is not among the fields compared after ADD; finding it here shows that it was
        // saved and loaded again.
        EXPECT_EQ(child<QLineEdit>(view, "txtIl_lot").text().toStdString(), "R-12");
        testing::typeInto(view, "txtDefaultdsc", QStringLiteral("Velvet tote bag"));
        // The changed description makes Cancel ask first, and answering no leaves the form open
        // with the edit intact.
        rig.ui.expectYesNo("Cancel Changes?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        // The general menu bar's File > Exit asks as Cancel does.
        ASSERT_NE(view.findChild<QMenuBar*>(QStringLiteral("genmenu")), nullptr);
        auto* exit = view.findChild<QAction*>(QStringLiteral("itmExit"));
        // A failed ASSERT returns from this lambda only, so the test body carries on after run().
        ASSERT_NE(exit, nullptr);
        rig.ui.expectYesNo("Cancel Changes?", false);
        exit->trigger();
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(testing::saveScreenshot(view, "skumast_add_edit_edit"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skumast_add_edit", {Value("EDIT")}));
    // One row in the result means that EDIT updated the record and did not append a second one.
    EXPECT_EQ(stored({"sku", "defaultdsc", "dept"}),
              std::vector<std::string>{"VT100|Velvet tote bag|D2"});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An entry left here would be a queued question that the form never asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuMasterViewsTest);

}  // namespace
}  // namespace quorvane::inventory

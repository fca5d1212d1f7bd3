/*
 * Plays a user at the batch-printing screens with simulated mouse clicks and checks what the
 * screens leave in the session and the store. A test opens a session with start(), sets
 * m_screens.onShown to a lambda that works the controls and closes the view, and then runs the
 * screen's module or function. The lambda does its work during that run, so it has to be set
 * beforehand; the filter tables, settings row or batch choices are read once the run has returned.
 */
#include "printing/ui/print_filters_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/batch_print_settings.h"
#include "printing/group_selection_sz.h"
#include "printing/print_batches.h"
#include "printing/print_filters.h"
#include "printing/printing_modules.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using testing::child;

class PrintFiltersViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp comes first because the installation and its store are built on it. The SKUs
    // go in as B, then A, so a picker that lists A first shows that it sorts and does not just
    // repeat the stored order.
    void SetUp() override {
        InstallationTest::SetUp();
        registerPrintFiltersViews(m_screens);
        createInstallation({"maindata"});
        for (const char* sku : {"SKU-B", "SKU-A"}) {
            appendRow(*store().dataSet("maindata"), "skumast",
                      {{"sku", Value(sku)}, {"defaultdsc", Value("Widget")}});
        }
        appendRow(*store().dataSet("maindata"), "shipmeth",
                  {{"smnum", Value(4)}, {"smname", Value("Freight")}});
    }

    // Gives a session whose screens come from m_screens; without setScreens the views would not
    // reach the test's onShown handler. The printing modules must be registered before a test can
    // run one by name. The returned reference belongs to the fixture, not to the caller.
    testing::SessionRig& start() {
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        registerPrintingModules(rig.session->modules);
        core::OPENTABLE(*rig.session, kBatchPrintingSettingsTable, rig.session->dataSet.datadir);
        return rig;
    }

    // Returns the row texts from top to bottom, so a comparison checks order as well as content;
    // an empty list gives an empty vector.
    static std::vector<std::string> lines(QListWidget& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    // The session's context holds a pointer to this object, and a test may give it a new onShown
    // between two runs.
    platform::QtScreens m_screens;
};

// The filters screen leads to the SKU picker; its lists, tips and buttons work by mouse.
TEST_P(PrintFiltersViewsTest, TheSkuPickerMovesRowsAndExitWritesThem) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    s.startup.versioncode = 33;
    std::vector<std::string> shown;
    // One handler serves both screens and tells them apart by object name. The names collected in
    // shown prove afterwards that the filters screen came first and that each screen was shown
    // once.
    m_screens.onShown = [&](platform::FormView& view) {
        shown.push_back(view.objectName().toStdString());
        if (view.objectName() == "batch_print_filters") {
            EXPECT_EQ(view.windowTitle().toStdString(), kFiltersTitle);
            EXPECT_TRUE(child<QRadioButton>(view, "optStore20_3").isChecked());
            auto& only = child<QRadioButton>(view, "optStore20_1");
            // The click goes near the left edge, on the button's indicator: Qt ignores clicks on a
            // radio button or check box outside its indicator and label, and the centre of a wide
            // widget can lie there.
            QTest::mouseClick(&only, Qt::LeftButton, {}, QPoint(6, only.height() / 2));
            QTest::mouseClick(&child<QPushButton>(view, "cmdSkus"), Qt::LeftButton);
            QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
            return;
        }
        ASSERT_EQ(view.objectName().toStdString(), "select_skus_for_filter");
        EXPECT_NE(view.findChild<QMenuBar*>("vendor_genmenu"), nullptr);
        auto& available = child<QListWidget>(view, "lstAllitems");
        auto& chosen = child<QListWidget>(view, "lstUseditem");
        auto& use = child<QPushButton>(view, "cmdUse");
        auto& dontUse = child<QPushButton>(view, "cmdDontUse");
        // The texts are compared exactly, so the blanks that pad the SKU to its column count too.
        EXPECT_EQ(lines(available), (std::vector<std::string>{"SKU-A               Widget",
                                                              "SKU-B               Widget"}));
        EXPECT_EQ(use.toolTip().toStdString(), "Add sku to selected list");
        EXPECT_EQ(available.toolTip().toStdString(), "Double-click to add to selected list");
        // With rows to choose from and none chosen yet, only the button that adds a row is
        // enabled; the pair swaps once the left list is empty.
        EXPECT_TRUE(use.isEnabled());
        EXPECT_FALSE(dontUse.isEnabled());
        // Row 1 is SKU-B. visualItemRect gives viewport coordinates, which is why the clicks are
        // sent to viewport() and not to the list itself.
        const QRect second = available.visualItemRect(available.item(1));
        // A view takes a double-click after the press that makes the row current.
        QTest::mouseClick(available.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(available.viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(lines(chosen), std::vector<std::string>{"SKU-B               Widget"});
        // SKU-B has already moved, so this takes the remaining SKU-A, without a click on its row.
        // The left list is then empty, which disables this button.
        QTest::mouseClick(&use, Qt::LeftButton);
        EXPECT_FALSE(use.isEnabled());
        EXPECT_TRUE(dontUse.isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "select_skus_for_filter"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    ASSERT_TRUE(s.modules.run(s, "batch_print_filters"));
    EXPECT_EQ(shown, (std::vector<std::string>{"batch_print_filters", "select_skus_for_filter"}));
    EXPECT_EQ(s.memvar("vc_store20_radio_btn")->text(), kStore20OnlyChoice);
    // A null area means the table is not open in the session, so this is checked before the count.
    // The two records are SKU-B from the double-click and SKU-A from the button.
    platform::Table* result = s.area(kSkuFilterTable);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->recordCount(), 2);
}

// The ship-method picker's close box writes nothing; the settings boxes save.
TEST_P(PrintFiltersViewsTest, TheCloseBoxWritesNothingAndTheSettingsSave) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    m_screens.onShown = [&](platform::FormView& view) {
        auto& use = child<QPushButton>(view, "cmdUse");
        // A ship method is chosen first, so there is something that could be written; with nothing
        // chosen, a missing table would prove little about the close box.
        QTest::mouseClick(&use, Qt::LeftButton);
        view.reject();
    };
    ASSERT_TRUE(s.modules.run(s, "select_shipmeths_for_filter"));
    EXPECT_EQ(s.area(kShipMethodFilterTable), nullptr);

    // Replaces the picker's handler before the next run, since the settings screen has other
    // controls.
    m_screens.onShown = [&](platform::FormView& view) {
        auto& simul = child<QCheckBox>(view, "chkSimul_prnt");
        EXPECT_EQ(simul.text().toStdString(), kSimulPrntCaption);
        EXPECT_EQ(child<QCheckBox>(view, "chkSep_batch").toolTip().toStdString(), kSepBatchTip);
        QTest::mouseClick(&simul, Qt::LeftButton, {}, QPoint(6, simul.height() / 2));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    ASSERT_TRUE(s.modules.run(s, "settings_batch_printing"));
    // The values are read back through the store, not from the session's variables, so they show
    // what was saved. Only simul_prnt was clicked; sep_batch stays false, which shows that saving
    // one box does not set the other.
    EXPECT_EQ(
        firstRowValue(*store().dataSet("maindata"), kBatchPrintingSettingsTable, "simul_prnt"),
        Value(true));
    EXPECT_EQ(firstRowValue(*store().dataSet("maindata"), kBatchPrintingSettingsTable, "sep_batch"),
              Value(false));
}

// The menu bar's File Exit leaves a picker as Exit does: the choice is written.
TEST_P(PrintFiltersViewsTest, TheMenusFileExitWritesTheChoice) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    m_screens.onShown = [&](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdUse"), Qt::LeftButton);
        auto* bar = view.findChild<QMenuBar*>("vendor_genmenu");
        ASSERT_NE(bar, nullptr);
        auto* exit = bar->findChild<QAction*>("itmExit");
        ASSERT_NE(exit, nullptr);
        // trigger() fires the action directly, without opening the menu.
        exit->trigger();
    };
    ASSERT_TRUE(s.modules.run(s, "select_shipmeths_for_filter"));
    platform::Table* result = s.area(kShipMethodFilterTable);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->recordCount(), 1);
    // Moves to the first record before reading, so the check does not depend on where the write
    // left the table's position.
    result->goTop();
    EXPECT_EQ(result->get("smnum").integer(), 4);
    EXPECT_EQ(result->get("smname").text(), "Freight");
}

// The client group selection through Qt: the single-SKU box locks the include boxes and a
// double-click on a listed item closes the screen as OK does.
TEST_P(PrintFiltersViewsTest, TheClientScreensSingleSkuListDoubleClicksAsOk) {
    // One processed order with a single line of item A gives the single-SKU list exactly one row.
    // Its shipvia 4 matches the ship method that SetUp stores.
    platform::Database& data = *store().dataSet("maindata");
    appendRow(data, "skus", {{"item", Value("A")}, {"sku", Value("A")}, {"desc", Value("Apple")}});
    appendRow(data, "orders",
              {{"ordernum", Value(1)}, {"processed", Value(true)}, {"shipvia", Value(4)}});
    appendRow(data, "items",
              {{"itemnum", Value(1)},
               {"ordernum", Value(1)},
               {"item", Value("A")},
               {"quanto", Value(1)}});
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    resetNewBatchChoices(s);
    // The checks sit inside the handler, so they would be skipped silently if the screen never
    // appeared; this flag catches that.
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        auto& single = child<QCheckBox>(view, "chkSingleSku");
        auto& gifts = child<QCheckBox>(view, "chkInclGifts");
        EXPECT_TRUE(gifts.isEnabled());
        // Ticking the single-SKU box disables the gift box but leaves it ticked: gifts stay
        // included and the user can no longer exclude them.
        QTest::mouseClick(&single, Qt::LeftButton, {}, QPoint(6, single.height() / 2));
        EXPECT_FALSE(gifts.isEnabled());
        EXPECT_TRUE(gifts.isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclDropShipments").isEnabled());
        auto& list = child<QTableWidget>(view, "grdSingleSkuList");
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.item(0, 1)->text().toStdString(), "Apple");
        EXPECT_EQ(list.item(0, 2)->text().toStdString(), "1");
        EXPECT_TRUE(testing::saveScreenshot(view, "batch_print_group_selection_sz"));
        const QRect cell = list.visualItemRect(list.item(0, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        // The double-click alone has to close the view, as no button is clicked here. The
        // cancelpressed check after the run then tells an OK from a cancel.
        EXPECT_FALSE(view.isVisible());
    };
    batch_print_group_selection_sz(s);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(newBatchChoices(s).cancelpressed);
}

// The TEST_P bodies above run only through this instantiation, which supplies their parameter.
QUORVANE_INSTANTIATE_ENGINES(PrintFiltersViewsTest);

}  // namespace
}  // namespace quorvane::printing

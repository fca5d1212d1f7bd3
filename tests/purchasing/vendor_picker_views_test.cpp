/*
 * Exercises the vendor SKU list, the two-list pickers and the vendor look-up as Qt forms, using
 * mouse clicks, menu actions and the dialog's own reject. Each test starts a session bound to
 * m_screens, puts its checks in the onShown handler and then calls the function that opens the
 * form. The handler runs while that call is in progress and has to close the form, so the returned
 * value and the stored rows are checked after it.
 */
#include "purchasing/ui/vendor_picker_views.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "purchasing/vendor_pickers.h"
#include "purchasing/vendor_skus.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::purchasing {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

class VendorPickerViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        registerVendorPickerViews(m_screens);
        createInstallation({"maindata"});
        platform::Database& data = *store().dataSet("maindata");
        emptyTables(data, {"skumast", "vendor"});
        // Seven Seas is stored first, so a list that begins with Five Oaks has been sorted. Vendor
        // 7 is then at row 1, the row the look-up and chooser tests use.
        appendRow(data, "vendor", {{"vendornum", Value(7)}, {"company", Value("Seven Seas")}});
        appendRow(data, "vendor", {{"vendornum", Value(5)}, {"company", Value("Five Oaks")}});
        appendRow(
            data, "skumast",
            {{"sku", Value("A-100")}, {"vendornum", Value(7)}, {"defaultdsc", Value("Vase")}});
        // This SKU belongs to vendor 0 and so starts in the picker's available list, while A-100
        // above already belongs to vendor 7 and starts as chosen.
        appendRow(data, "skumast",
                  {{"sku", Value("C-300")}, {"vendornum", Value(0)}, {"defaultdsc", Value("Pot")}});
    }

    // Gives a new session its screens and modules; both must be in place before a test opens a
    // form on it.
    testing::SessionRig& start() {
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        registerVendorPickerModules(rig.session->modules);
        return rig;
    }

    static Strings lines(QListWidget& list) {
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    // The row must exist, since the centre of its rectangle is where both clicks land.
    static void doubleClick(QListWidget& list, int row) {
        const QRect rect = list.visualItemRect(list.item(row));
        // A view takes a double-click after the press that makes the row current.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The lookup starts from the given view because the list and the picker each have a bar of
    // this name. It returns a reference, so a missing bar or action is thrown as an exception,
    // which gtest reports as a failure, instead of being dereferenced as null.
    static QAction& menuExit(QWidget& view) {
        auto* bar = view.findChild<QMenuBar*>("vendor_genmenu");
        if (bar == nullptr) {
            throw std::logic_error("no vendor_genmenu");
        }
        auto* exit = bar->findChild<QAction*>("itmExit");
        if (exit == nullptr) {
            throw std::logic_error("no File Exit");
        }
        return *exit;
    }

    platform::QtScreens m_screens;
};

// The SKU list leads to the picker; a double-click moves a SKU, the picker's File Exit saves
// it, and once the picker has gone the list's own bar is in force again: its File Exit ends
// the list.
TEST_P(VendorPickerViewsTest, TheSkuListAndPickerAndTheirMenuBars) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    rig.ui.expectYesNo("Save changes to vendor sku list?", true);
    Strings shown;
    // One handler serves both forms and tells them apart by object name. It is entered a second
    // time, for the picker, while the list's own call is still at its Edit List click, which is
    // why the names are recorded on entry: "vendor_skus" comes first.
    m_screens.onShown = [&](platform::FormView& view) {
        shown.push_back(view.objectName().toStdString());
        if (view.objectName() == "vendor_sku_picker") {
            EXPECT_EQ(view.windowTitle().toStdString(), "Select SKUs for Vendor: 7");
            auto& available = child<QListWidget>(view, "lstAllitems");
            auto& chosen = child<QListWidget>(view, "lstUseditem");
            EXPECT_EQ(available.toolTip().toStdString(),
                      "Double-click to add sku to selected list");
            EXPECT_EQ(chosen.toolTip().toStdString(),
                      "Double-click to remove sku from selected list");
            EXPECT_EQ(child<QPushButton>(view, "cmdRemoveAll").toolTip().toStdString(),
                      "Remove all skus from selected list");
            // The SKU is padded to 20 places before the description, so "C-300" is followed by 15
            // blanks.
            EXPECT_EQ(lines(available), Strings{"C-300               Pot"});
            EXPECT_EQ(lines(chosen), Strings{"A-100               Vase"});
            doubleClick(available, 0);
            EXPECT_EQ(lines(chosen),
                      (Strings{"A-100               Vase", "C-300               Pot"}));
            // C-300 was the one SKU available, so there is nothing left to use, while two chosen
            // SKUs can still be moved back.
            EXPECT_FALSE(child<QPushButton>(view, "cmdUse").isEnabled());
            EXPECT_TRUE(child<QPushButton>(view, "cmdDontUse").isEnabled());
            EXPECT_TRUE(testing::saveScreenshot(view, "vendor_sku_picker"));
            menuExit(view).trigger();
            EXPECT_FALSE(view.isVisible());
            return;
        }
        ASSERT_EQ(view.objectName().toStdString(), "vendor_skus");
        EXPECT_EQ(view.windowTitle().toStdString(), "SKUs list for Vendor: ");
        EXPECT_EQ(child<QLabel>(view, "lblColumns").text().toStdString(),
                  std::string(kVendorSkusColumns));
        auto& list = child<QListWidget>(view, "lstVendor_skus");
        EXPECT_EQ(list.count(), 1);
        // The picker opens, is worked and closes within this click, so the list can be checked for
        // its second row straight afterwards.
        QTest::mouseClick(&child<QPushButton>(view, "cmdEditList"), Qt::LeftButton);
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(1)->text().left(5).toStdString(), "C-300");
        EXPECT_TRUE(testing::saveScreenshot(view, "vendor_skus"));
        menuExit(view).trigger();
        EXPECT_FALSE(view.isVisible());
    };
    vendor_skus(s, 7);
    EXPECT_EQ(shown, (Strings{"vendor_skus", "vendor_sku_picker"}));
    // The table is opened again under an alias of its own, so the check reads the stored rows and
    // not the lists on the forms. C-300 must have gone from vendor 0 to vendor 7, and A-100 must
    // be unchanged.
    auto skumast = store().dataSet("maindata")->open(*m_registry.find("skumast"), "owners");
    Strings owners;
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        owners.push_back(skumast->get("sku").text() + "=" +
                         std::to_string(skumast->get("vendornum").integer()));
    }
    EXPECT_EQ(owners, (Strings{"A-100=7", "C-300=7"}));
    // A question that was expected but not asked would still be listed here, so this proves the
    // save was confirmed.
    EXPECT_EQ(rig.ui.remainingExpectations(), Strings{});
}

// The chooser has no close box: closing is refused until Exit, which leaves the choice.
TEST_P(VendorPickerViewsTest, TheChooserLeavesOnlyByExit) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Vendors to Use on Report");
        auto& available = child<QListWidget>(view, "lstAllitems");
        EXPECT_EQ(lines(available), (Strings{"Five Oaks", "Seven Seas"}));
        EXPECT_EQ(child<QPushButton>(view, "cmdRemoveAll").toolTip().toStdString(),
                  "Remove alll from selected list");
        // The refused close must leave the form usable, as the double-click and Exit that follow
        // work on the same view.
        view.reject();
        EXPECT_TRUE(view.isVisible());
        doubleClick(available, 1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    select_vendors(s);
    EXPECT_EQ(selectedVendorNumbers(s), std::vector<int64_t>{7});
}

// The look-up's close box gives no vendor; a double-click chooses one.
TEST_P(VendorPickerViewsTest, TheLookUpsCloseBoxCancels) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Vendor Lookup");
        auto& list = child<QListWidget>(view, "lstVendor_list");
        ASSERT_EQ(list.count(), 2);
        // Highlighting Seven Seas first shows that closing drops a highlighted vendor and does not
        // return it.
        list.setCurrentRow(1);
        view.reject();
    };
    EXPECT_EQ(vendor_lookup(s), std::nullopt);
    // The new handler replaces the cancelling one. The same row is now double-clicked, which
    // closes the look-up and yields the vendor number 7.
    m_screens.onShown = [&](platform::FormView& view) {
        doubleClick(child<QListWidget>(view, "lstVendor_list"), 1);
    };
    EXPECT_EQ(vendor_lookup(s), std::optional<int64_t>(7));
}

// TEST_P bodies run only for the parameters of an instantiation, which this line supplies.
QUORVANE_INSTANTIATE_ENGINES(VendorPickerViewsTest);

}  // namespace
}  // namespace quorvane::purchasing

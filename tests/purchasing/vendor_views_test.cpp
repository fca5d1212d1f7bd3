/*
 * Drives the vendor search and vendor entry forms through their real Qt widgets, from keyed text
 * to the stored row. The fixture seeds three vendors and registers the views; the test lends those
 * screens to a session, replaces the purchase-order link with a recorder and hangs one step on
 * each form name. Running the "vendor" module then opens the search, whose Select click runs the
 * vendor step nested inside it, so the steps share locals by reference. Afterwards the row is read
 * back from the data set.
 */
#include "purchasing/ui/vendor_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/session.h"
#include "purchasing/purchasing_modules.h"
#include "purchasing/vendor_search.h"
#include "purchasing/vendors.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::purchasing {
namespace {

using platform::Value;
using testing::child;

// Bases are constructed in the order listed, so the Qt application part exists before the
// installation and before m_screens, and is destroyed after both.
class VendorViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerVendorViews(m_screens);
        // The names are picked for the search "ab": it matches Abbott and ABC whatever the case,
        // while Tab Co holds the letters only after its first one and must not be listed.
        for (const auto& [number, company] : std::vector<std::pair<int64_t, std::string>>{
                 {3, "Abbott Supply"}, {4, "ABC Tools"}, {6, "Tab Co"}}) {
            appendRow(data(), "vendor",
                      {{"vendornum", Value(number)},
                       {"company", Value(company)},
                       {"city", Value("Reno")},
                       {"activevend", Value(true)}});
        }
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    // The session's context keeps a pointer to this, so it belongs to the fixture and outlives the
    // test body.
    platform::QtScreens m_screens;
};

// The launcher's search keyed through its widgets: "ab" lists two vendors, Select opens
// ABC Tools in the vendor screen, whose New PO opens the purchase-order screen for it and
// whose Save stores the terms typed and closes it; the search comes back emptied.
TEST_P(VendorViewsTest, SearchThenVendorThenNewPo) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.lockRetry = platform::LockRetry{.attempts = 3};
    registerPurchasingModules(s.modules);
    std::vector<std::string> opened;
    // Stands in for the purchase-order screen: New PO on vendor 4 leaves "4 ADD" in `opened`.
    s.part<VendorScreenLinks>().purchaseOrder = [&](core::Session&, int64_t n,
                                                    std::string_view mode) {
        opened.push_back(std::to_string(n) + " " + std::string(mode));
    };

    int searches = 0;
    testing::FormSteps steps(m_screens);
    steps["vendor_search"] = [&](platform::FormView& view) {
        ++searches;
        EXPECT_EQ(view.windowTitle().toStdString(), "Vendor Search");
        auto& list = child<QListWidget>(view, "lstVendors");
        if (searches == 2) {
            EXPECT_EQ(list.count(), 0);  // emptied on return from the vendor screen
            child<QPushButton>(view, "cmdExit").click();
            return;
        }
        testing::typeInto(view, "txtCompany", QStringLiteral("ab"));
        child<QPushButton>(view, "cmdSearch").click();
        ASSERT_EQ(list.count(), 2);
        // The number is right-aligned in 8 positions, then come two blanks and 9 letters, 19 in
        // all. Vendor 4 stands before 3, so neither number order nor a case-blind name order would
        // pass.
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 19), "       4  ABC Tools");
        EXPECT_TRUE(testing::saveScreenshot(view, "vendor_search"));
        list.setCurrentRow(0);
        child<QPushButton>(view, "cmdSelect").click();
        // The vendor screen has run; the search shows again with an empty list.
        EXPECT_EQ(list.count(), 0);
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["vendor"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Vendor Entry");
        EXPECT_EQ(child<QLineEdit>(view, "txtVendornum").text().toStdString(), "4");
        EXPECT_EQ(child<QLineEdit>(view, "txtCompany").text().toStdString(), "ABC Tools");
        // Counts every stored vendor, not the two the search found.
        EXPECT_EQ(child<QLineEdit>(view, "txtTotalVendors").text().trimmed().toStdString(), "3");
        EXPECT_FALSE(child<QPushButton>(view, "cmdPoHistory").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdNext").isEnabled());
        // Vendor 4 is treated as the first record, which number order would not give, since 3
        // comes before it.
        EXPECT_FALSE(child<QPushButton>(view, "cmdTop").isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkSendtorvk").isVisible());
        testing::typeInto(view, "txtTerms", QStringLiteral("Net 30"));
        child<QRadioButton>(view, "optSendpoEmail").click();
        // Queued ahead of the clicks because click() runs its handler to the end before it
        // returns.
        rig.ui.expectYesNo(std::string(kSaveChangesQuestion), true);
        child<QPushButton>(view, "cmdNewPo").click();
        EXPECT_EQ(opened, std::vector<std::string>{"4 ADD"});
        EXPECT_TRUE(child<QRadioButton>(view, "optSendpoEmail").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "vendor"));
        child<QPushButton>(view, "cmdSave").click();
    };
    ASSERT_TRUE(s.modules.run(s, "vendor"));
    // One opening: the same search form is used before and after the vendor screen.
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});

    auto vendor = data().open(*m_registry.find("vendor"), "vendor_read");
    ASSERT_TRUE(vendor->setOrder("vendornum"));
    ASSERT_TRUE(vendor->seek(Value(int64_t{4}), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(vendor->get("terms")), "Net 30");
    EXPECT_EQ(platform::textOf(vendor->get("sendpo")), "Email");
    // The seeded row sets no revised date, so this one comes from the save.
    EXPECT_EQ(vendor->get("revised"), Value(platform::Date(2024, 3, 5)));
}

QUORVANE_INSTANTIATE_ENGINES(VendorViewsTest);

}  // namespace
}  // namespace quorvane::purchasing

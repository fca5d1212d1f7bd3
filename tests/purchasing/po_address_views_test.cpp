/*
 * Drives the purchase order address dialogs and the vendor's PO list through their Qt widgets and
 * checks what reaches the record or the callback. Each test hands the fixture's screens to a
 * session, stores a lambda under a form name and then opens that form. The lambda works the
 * widgets while the form is up and ends by closing it. The checks on the record, the flag and the
 * opened numbers come after the opening call has returned.
 */
#include "purchasing/ui/po_address_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "purchasing/po_addresses.h"
#include "purchasing/vendors.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::purchasing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using testing::child;

class PoAddressViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerPoAddressViews(m_screens);
    }
    // Dereferenced without a check, so it can be used only after SetUp() has created "maindata".
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Builds a porders record in memory and appends nothing to the table. The ship_addr,
    // ship_state and ship_fax fields stay unset, which leaves the Ship-To test empty boxes to type
    // into and to fill with the mask.
    platform::Record header() {
        platform::Record made(*m_registry.find("porders"));
        made.set("co_name", Value("Harrow Goods"));
        made.set("co_addr", Value("9 Mill Lane"));
        made.set("ship_name", Value("Harrow Goods"));
        made.set("ship_city", Value("Salem"));
        return made;
    }

    // SetUp() registers the views here, and each test passes this same object to the session
    // context and to FormSteps; another object would lack the registrations.
    platform::QtScreens m_screens;
};

// The Ship-To dialog keyed: the state in upper case, the empty fax box filled with its mask,
// and Save with Yes marks the entry screen changed.
TEST_P(PoAddressViewsTest, TheShipToDialogKeyedAndSaved) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    platform::Record po = header();
    testing::FormSteps steps(m_screens);
    steps["purchase_order_shipto"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Ship To Address");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Ship-To");
        EXPECT_EQ(child<QLineEdit>(view, "txtShip_name").text().toStdString(), "Harrow Goods");
        testing::typeInto(view, "txtShip_addr", QStringLiteral("3 Dock Street"));
        testing::typeInto(view, "txtShip_state", QStringLiteral("ma"));
        // The upper case is already in the box before Save is clicked: "ma" typed reads back as
        // "MA".
        EXPECT_EQ(child<QLineEdit>(view, "txtShip_state").text().toStdString(), "MA");
        // Focus alone brings the mask; nothing is typed into the box.
        testing::focusField(view, "txtShip_fax");
        EXPECT_EQ(child<QLineEdit>(view, "txtShip_fax").text().toStdString(), "(   )    -");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order_shipto"));
        // Queued before the click, because the click itself raises the question.
        rig.ui.expectYesNo("Save Changes?", true);
        child<QPushButton>(view, "cmdSave").click();
    };
    bool changed = false;
    openPoAddressDialog(s, PoAddressBlock::ShipTo, po, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(platform::textOf(po.get("ship_addr")), "3 Dock Street");
    EXPECT_EQ(platform::textOf(po.get("ship_state")), "MA");
    // An empty remainder proves that the question was asked; a dialog that saved without asking
    // would pass the other checks.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

// The Bill-To dialog's close box keeps what was typed, without the changed flag.
TEST_P(PoAddressViewsTest, TheBillToCloseBoxKeepsTheEdits) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    platform::Record po = header();
    testing::FormSteps steps(m_screens);
    steps["purchase_order_billto"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Bill-To");
        testing::typeInto(view, "txtCo_city", QStringLiteral("Lynn"));
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order_billto"));
        view.close();
    };
    // A false result goes together with a changed record here, so a caller can't take false to
    // mean that po is untouched.
    EXPECT_FALSE(purchase_order_address_dialog(*rig.session, "billto", po));
    EXPECT_EQ(platform::textOf(po.get("co_city")), "Lynn");
}

// The vendor's PO list: the filter, Enter on a row opens that PO, the exit button closes.
TEST_P(PoAddressViewsTest, TheListFiltersAndOpensAPurchaseOrder) {
    // One closed and one open PO for the same vendor, so the open-only box has exactly one row to
    // remove.
    for (const auto& [number, closed] :
         std::vector<std::pair<int64_t, bool>>{{5, true}, {12, false}}) {
        appendRow(data(), "porders",
                  {{"po_number", Value(number)},
                   {"vendornum", Value(int64_t{20})},
                   {"po_date", Value(Date(2024, 3, 1))},
                   {"closed", Value(closed)},
                   {"total", Value(Decimal(10))}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    std::vector<int64_t> opened;
    PurchaseOrderHistory history(
        s, 20, std::string(kPoHistoryHeader), [&](core::Session& session, int64_t) {
            // The second argument is ignored: the PO number is read from the session area, which
            // stands on the chosen row.
            opened.push_back(session.area("purchase_order_history")->get("po_number").integer());
        });
    testing::FormSteps steps(m_screens);
    steps["purchase_order_history"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Purchase Orders");
        EXPECT_EQ(child<QLabel>(view, "lblHeader").text().toStdString(),
                  std::string(kPoHistoryHeader));
        auto& list = child<QListWidget>(view, "lstPurchaseOrders");
        EXPECT_EQ(list.count(), 2);
        child<QCheckBox>(view, "chkOpenOnly").click();
        // Asserted rather than expected, since item(0) of an empty list is null and the next line
        // dereferences it.
        ASSERT_EQ(list.count(), 1);
        // The number is right-aligned in the first eight columns: six blanks and "12".
        EXPECT_EQ(list.item(0)->text().left(8).toStdString(), "      12");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order_history"));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Return);
        // Opening a PO leaves the list on screen, so the exit button is still needed to end it.
        EXPECT_TRUE(view.isVisible());
        child<QPushButton>(view, "cmdExit").click();
    };
    s.screens().show(history);
    EXPECT_EQ(opened, std::vector<int64_t>{12});
    EXPECT_TRUE(history.closed());
}

QUORVANE_INSTANTIATE_ENGINES(PoAddressViewsTest);

}  // namespace
}  // namespace quorvane::purchasing

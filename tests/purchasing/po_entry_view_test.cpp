/*
 * Keys one new purchase order through the real Qt widgets and checks both what the screen shows
 * and what it hands to the save. The fixture fills an installation with one vendor, one item and
 * one tax rate, and the expected figures follow from those rows. The step stored under
 * "purchase_order" does the typing and clicking while show() runs, so it has to be in place before
 * that call. The save service here keeps a copy of the state, so the result is compared in memory,
 * not read back from the store.
 */
#include "purchasing/ui/po_entry_view.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "purchasing/po_entry.h"
#include "purchasing/vendors.h"

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::purchasing {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;

class PoEntryViewTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The order matters: the base set-up runs first, and createInstallation has to make "maindata"
    // before data() is called, because data() reaches into that data set.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerPurchaseOrderEntryViews(m_screens);
        // Ship method 3 is also the number paired with the one entry the test puts in shiparr, so
        // the combo box is expected to open on that entry.
        setInstallationRow("cfg", {{"dftshipvia", Value(int64_t{3})}});
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_set");
        datacfg->goTop();
        // replace() writes to the current record, so a table without rows first gets a blank one
        // to stand on.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"co_name", Value("Quorvane Goods")}});
        appendRow(data(), "salestax", {{"txstate", Value("CA")},
                                       {"txrate", Value(Decimal::parseOrThrow("7.25"))}});
        appendRow(data(), "vendor", {{"vendornum", Value(int64_t{20})},
                                     {"company", Value("Acme Supply")},
                                     {"state", Value("CA")}});
        appendRow(data(), "skus", {{"item", Value("TEA")}, {"sku", Value("TEA")}});
        appendRow(data(), "skumast", {{"sku", Value("TEA")},
                                      {"defaultdsc", Value("Green tea")},
                                      {"active", Value(true)},
                                      {"uncost", Value(Decimal::parseOrThrow("2.50"))},
                                      {"reorderqty", Value(int64_t{12})},
                                      {"upc", Value("0123")}});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    platform::QtScreens m_screens;
};

// A new purchase order keyed through the widgets: an item, Add, the totals, Save with its
// question; the screen hands the purchase order to the save.
TEST_P(PoEntryViewTest, ANewPurchaseOrderKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.startup.versioncode = kRvkClientCode;
    s.arrays.shiparr = {{Value("UPS GROUND"), Value(int64_t{3})}};

    auto vendors = data().open(*m_registry.find("vendor"), "vendor_read");
    vendors->goTop();
    std::vector<PoEntryState> saved;
    PoEntryServices services;
    // The state is copied, so it can still be examined after the screen has closed. Returning true
    // reports the save as done.
    services.save = [&](core::Session&, PoEntryState& state) {
        saved.push_back(state);
        return true;
    };
    services.addressText = [](core::Session&, std::string_view kind, const platform::Record&,
                              const platform::Record& header) {
        // The trim drops trailing blanks from the name before the line break is added. The break
        // is a carriage return here, while the text edit gives it back as a newline.
        return kind == "BILLTO" ? platform::rtrim(platform::textOf(header.get("co_name"))) + "\rReno"
                                : std::string();
    };
    PurchaseOrderEntry model(s, vendors->record(), "ADD", services);

    testing::FormSteps steps(m_screens);
    steps["purchase_order"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Purchase Order ");
        EXPECT_EQ(child<QLineEdit>(view, "txtPo_number").text().toStdString(), "NEW");
        EXPECT_EQ(child<QLineEdit>(view, "txtPo_date").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QComboBox>(view, "cboShipvia").currentText().toStdString(),
                  "UPS GROUND");
        EXPECT_EQ(child<QLineEdit>(view, "txtTaxrate").text().toStdString(), "7.250");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtBillToAddress").toPlainText().toStdString(),
                  "Quorvane Goods\nReno");
        // isHidden() reads the widget's own flag; isVisible() would also depend on its parents
        // being shown.
        EXPECT_FALSE(child<QCheckBox>(view, "chkSendtorvk").isHidden());
        EXPECT_FALSE(child<QPushButton>(view, "cmdFirst").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdDeletePo").isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtCost").isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtQtyrec").isEnabled());
        EXPECT_EQ(child<QCheckBox>(view, "chkClosed").toolTip().toStdString(),
                  std::string(kPoClosedTip));

        testing::typeInto(view, "txtItem", QStringLiteral("tea"));
        // Tab leaves the item field. The lower-case entry must by then have found the stock
        // record, whose defaultdsc and reorderqty (12) fill the next two fields.
        QTest::keyClick(&child<QLineEdit>(view, "txtItem"), Qt::Key_Tab);
        EXPECT_EQ(child<QLineEdit>(view, "txtDescrip").text().toStdString(), "Green tea");
        EXPECT_EQ(child<QLineEdit>(view, "txtQtyord").text().toStdString(), "12");
        child<QCheckBox>(view, "chkTaxable").click();
        child<QPushButton>(view, "cmdAdd").click();
        auto& grid = child<QTableWidget>(view, "grdLines");
        // A failed ASSERT returns from this step only, not from the test, so the checks after
        // show() would still run.
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "TEA");
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "30.00");
        EXPECT_EQ(grid.item(0, 7)->text().toStdString(), "Y");
        EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().toStdString(), "30.00");
        // 12 units at 2.50 make 30.00; 7.25 percent of that is 2.175, shown as 2.18, which brings
        // the total to 32.18.
        EXPECT_EQ(child<QLineEdit>(view, "txtTax").text().toStdString(), "2.18");
        EXPECT_EQ(child<QLineEdit>(view, "txtTotal").text().toStdString(), "32.18");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order"));
        // The click on Save asks the question before it returns, so the answer has to be queued
        // first.
        rig.ui.expectYesNo("Save purchase order entry?", true);
        child<QPushButton>(view, "cmdSave").click();
    };
    s.screens().show(model);
    EXPECT_TRUE(model.closed());
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].add_edit_mode, "ADD");
    EXPECT_EQ(saved[0].order_total.toString(2), "32.18");
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An empty list proves that the save question was really asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(PoEntryViewTest);

}  // namespace
}  // namespace quorvane::purchasing

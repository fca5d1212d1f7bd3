// The Inventory Cost and Re-Order screens on Qt, off screen, opened through their modules
// from the Reports panel's names, their controls bound to the screen models.
#include "reports/operations/ui/reorder_report_views.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/ui/inventory_cost_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;

// Drives two report screens through real Qt widgets: a step keyed by form name receives the opened
// view, checks its starting state, clicks controls and leaves by Exit. Afterwards the test reads
// the messages and the layout requests recorded by the rig. The session is opened first, then the
// views are registered and the context is pointed at `m_screens`, all before a module runs.
// `QtTestApplication` is the first base, so it is constructed before the Qt screens member.
class OpsCostViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    // Use this in place of `open` here: the context must have the Qt screens before a module asks
    // for its form.
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerInventoryCostViews(m_screens);
        reports::operations::registerReOrderViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // A member and not a local, because the context is handed its address and uses it after
    // `openOnQt` has returned.
    platform::QtScreens m_screens;
};

TEST_P(OpsCostViewsTest, TheInventoryCostScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    // Stored now and run when the module opens the form of this name.
    steps["inventory_cost_rep"] = [&](platform::FormView& view) {
        EXPECT_TRUE(view.windowTitle().isEmpty());
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Inventory cost analysis");
        // `isVisibleTo` asks whether the box would show if the view did, so the answer does not
        // depend on the view itself being on screen.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        EXPECT_TRUE(child<QCheckBox>(view, "chkAllSkus").isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectSkus").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkCurrentInventory").isChecked());
        EXPECT_FALSE(child<QLineEdit>(view, "txtInvDate").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSetDate").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtInvDate").text().toStdString(), "03/05/2024");
        EXPECT_FALSE(child<QCheckBox>(view, "chkIncludeZeroOnhand").isChecked());
        // Unticking current inventory frees the date field and its button. The second click ticks
        // it again, so the preview runs on current stock.
        child<QCheckBox>(view, "chkCurrentInventory").click();
        EXPECT_TRUE(child<QLineEdit>(view, "txtInvDate").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdSetDate").isEnabled());
        child<QCheckBox>(view, "chkCurrentInventory").click();
        child<QCheckBox>(view, "chkIncludeZeroOnhand").click();
        // Every fixture SKU is inactive: an empty report, no refusal.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "inventory_cost_rep"));
    EXPECT_EQ(messages(), Rows{});
    // An ASSERT, so that the test stops here when there is no request instead of going on to read
    // the first one.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_TRUE(m_rig->reports.requests().at(0).records.empty());
}

TEST_P(OpsCostViewsTest, TheReOrderScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["reorder_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Re-Order Report");
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        // The same starting values as the bare screen model: today as the begin date and the first
        // order type chosen.
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/05/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optTypeOfOrders1").isChecked());
        // This caption is also the text by which the screen model takes the order type.
        EXPECT_EQ(child<QRadioButton>(view, "optTypeOfOrders3").text().toStdString(),
                  "All Shipped (according to shipping company)");
        EXPECT_TRUE(child<QCheckBox>(view, "chkAllVendors").isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectVendors").isEnabled());
        // The box's name is added to a failure, since the loop uses one check for three controls.
        for (const char* box : {"chkExcludeReturns", "chkOnlyReorderLevel", "chkExportToAccess"}) {
            EXPECT_FALSE(child<QCheckBox>(view, box).isChecked()) << box;
        }
        EXPECT_EQ(child<QCheckBox>(view, "chkOnlyReorderLevel").text().toStdString(),
                  "Only inclue items with re-order levels?");
        // The order types exclude each other: choosing the fourth has to clear the first.
        child<QRadioButton>(view, "optTypeOfOrders4").click();
        EXPECT_TRUE(child<QRadioButton>(view, "optTypeOfOrders4").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optTypeOfOrders1").isChecked());
        child<QCheckBox>(view, "chkExcludeReturns").click();
        EXPECT_TRUE(child<QCheckBox>(view, "chkExcludeReturns").isChecked());
        // No vendor record in the fixture: nothing qualifies.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "ReOrder_Report"));
    // Unlike Inventory Cost, which hands an empty report to its layout without a message, this
    // screen answers an empty result with a message and sends no request.
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

// Supplies the parameters that the TEST_P bodies above need in order to run.
QUORVANE_INSTANTIATE_ENGINES(OpsCostViewsTest);

}  // namespace
}  // namespace quorvane::testing

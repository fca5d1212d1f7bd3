// The Warehouse Back Orders, NLA Items and General Inventory screens on Qt, off screen,
// opened through their modules, their boxes bound to the screen models.
#include "reports/operations/ui/inventory_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "reports/operations/operations_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;
using reports::operations::BatchLinesScreen;
using reports::operations::GeneralInventoryScreen;

class InventoryReportViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerInventoryReportViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    platform::QtScreens m_screens;
};

TEST_P(InventoryReportViewsTest, BatchLinesScreensKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    Rows seen;
    const auto keyed = [&](platform::FormView& view) {
        seen.push_back(view.windowTitle().toStdString() + "|" +
                       child<QLabel>(view, "lblHeading").text().toStdString());
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        auto& box = child<QCheckBox>(view, "chkShowCompSku");
        EXPECT_EQ(box.text().toStdString(), "Show Component SKUs?");
        EXPECT_FALSE(box.isChecked());
        box.click();
        EXPECT_TRUE(dynamic_cast<BatchLinesScreen&>(view.model()).llShowCompSku());
        // The data set has no miscellaneous batch.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["warehbo"] = keyed;
    steps["nlaitrep"] = keyed;
    ASSERT_TRUE(s.modules.run(s, "warehbo"));
    ASSERT_TRUE(s.modules.run(s, "nlaitrep"));
    EXPECT_EQ(seen, (Rows{"Warehouse Back Orders Report|Warehouse Backorders Report",
                          "NLA Items Report|NLA Items Report"}));
    EXPECT_EQ(messages(), (Rows{"No warehouse back orders were found for the selected date range.",
                                "No orders were found for the selected date range."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

TEST_P(InventoryReportViewsTest, GeneralInventoryScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["rpinvgen"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "General Inventory Report");
        auto& box = child<QCheckBox>(view, "chkIncludeHistorical");
        EXPECT_EQ(box.text().toStdString(), "Include Historical Orders?");
        box.click();
        EXPECT_TRUE(dynamic_cast<GeneralInventoryScreen&>(view.model()).includeHistoricalOrders());
        // The fixture's stock records are none of them active.
        child<QPushButton>(view, "cmdPrint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "rpInvGen"));
    EXPECT_EQ(messages(), Rows{"No items found in SKUMAST table."});
}

QUORVANE_INSTANTIATE_ENGINES(InventoryReportViewsTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives a refund letter batch through its two Qt screens, from the batch list to the printed
 * letters, and then reads the outcome from the tables. The test stores two orders with letter
 * requests, gives the session real views and sets one callback per form name. Running the module
 * opens the batch list, whose new-batch button leads to the selection screen, where printing is
 * confirmed through a scripted prompt. Views, modules and callbacks have to be in place before the
 * run, since the clicks happen inside it.
 */
#include "receivables/refund_letter_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/receivables_modules.h"
#include "receivables/ui/receivables_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class RefundLetterViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        // Called by name because this override hides the base one; the installation is then
        // created on top of what the base has set up.
        InstallationTest::SetUp();
        createInstallation({"maindata"}, kRefundLetterClient);
        registerReceivablesViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(RefundLetterViewsTest, ANewBatchOfLettersPrintedFromTheScreens) {
    platform::Database& data = *store().dataSet("maindata");
    appendRow(data, "cust",
              {{"custnum", Value(3)},
               {"firstname", Value("Ann")},
               {"lastname", Value("Adams")},
               {"phone", Value("302-555-0100")}});
    // Two orders of one customer, each with a requested letter, so that one batch holds two
    // letters.
    for (int64_t n : {10, 11}) {
        appendRow(data, "orders",
                  {{"ordernum", Value(n)},
                   {"custnum", Value(3)},
                   {"odr_total", Value(platform::Decimal::parseOrThrow("99.60"))}});
        appendRow(data, "requested_refund_letters",
                  {{"ordernum", Value(n)},
                   {"custnum", Value(3)},
                   {"requestdte", Value(Date(2024, 3, 1))}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.startup.versioncode = kRefundLetterClient;
    s.login.lastid = "ABC";
    registerReceivablesModules(s.modules);

    testing::FormSteps steps(m_screens);
    // This lambda and the next run while modules.run is still on the stack, so what they capture
    // by reference is alive when they use it.
    steps["refund_letter_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Refund Letter Batches");
        EXPECT_EQ(view.findChild<QCheckBox*>("chkGiftOrdersOnly"), nullptr);
        EXPECT_EQ(child<QPushButton>(view, "cmdNewBatch").toolTip().toStdString(),
                  "Display all requested refund letters available for printing");
        QTest::mouseClick(&child<QPushButton>(view, "cmdNewBatch"), Qt::LeftButton);
        EXPECT_EQ(child<QTableWidget>(view, "grdBatches").rowCount(), 1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["refund_letter_print_selection"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Batch Refund Letter Printing");
        auto& list = child<QListWidget>(view, "lstSelection");
        ASSERT_EQ(list.count(), 2);
        // Only the first 34 characters are compared: the order number right-aligned in ten, five
        // blanks, then the name padded with blanks.
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 34),
                  "        10     Adams, Ann         ");
        auto& print = child<QPushButton>(view, "cmdPrint");
        EXPECT_EQ(print.text().toStdString(), "Print Letters");
        // Clearing the selection disables both print buttons, so the letters have to be selected
        // again before the print click can work.
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllNo"), Qt::LeftButton);
        EXPECT_FALSE(print.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdPrintReport").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllYes"), Qt::LeftButton);
        EXPECT_TRUE(print.isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "refund_letter_print_selection"));
        // The answer is queued before the click, because the click itself raises the question.
        rig.ui.expectYesNo("Print letters for selected orders?", true);
        QTest::mouseClick(&print, Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Refund_Letter_Batches"));
    // Comparing with an empty list makes a failing run print the texts of the failures.
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // Two selected orders give two report jobs.
    EXPECT_EQ(rig.reports.jobs().size(), 2U);
    EXPECT_EQ(platform::textOf(firstRowValue(data, "refund_letter_batches_info", "prt_status")),
              "COMPLETED");
    EXPECT_EQ(platform::textOf(firstRowValue(data, "refund_letter_batches", "print_log")),
              "ABC printed this letter on 03/05/2024 02:07:09 PM");
}

QUORVANE_INSTANTIATE_ENGINES(RefundLetterViewsTest);

}  // namespace
}  // namespace quorvane::receivables

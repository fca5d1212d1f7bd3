/*
 * Opens the merge form with real Qt widgets, clicks its left merge button and then checks what the
 * store holds. The fixture registers the customer views with a screen host and ties scripted form
 * steps to that host. The answer to the question and the step for the form are both set up before
 * the module runs, since the form is shown and used inside that call.
 */
#include "customers/ui/merge_views.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/merge_screens.h"
#include "customers/ui/customer_views.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::FormView;
using platform::Value;
using testing::child;

class MergeViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        registerCustomerViews(m_screens);
    }

    platform::QtScreens m_screens;
    // Takes m_screens in its initialiser, so it must stay declared after it: members are built in
    // declaration order.
    testing::FormSteps m_steps{m_screens};
};

TEST_P(MergeViewsTest, MergeIntoLeftFromTheScreen) {
    installation();
    addCustomer({{"custnum", Value(int64_t{1})},
                 {"lastname", Value("Smith")},
                 {"firstname", Value("Ann")},
                 {"company", Value("Acme")},
                 {"custadvert", Value("AD1")}});
    // The name differs from customer 1 by case alone while the company differs in its text, which
    // gives the form one pair to leave plain and one to colour.
    addCustomer({{"custnum", Value(int64_t{2})},
                 {"lastname", Value("SMITH")},
                 {"firstname", Value("ANN")},
                 {"company", Value("Acme Inc")},
                 {"custadvert", Value("AD1")}});
    // The one order belongs to the customer that is merged away, so its custnum has to move from 2
    // to 1.
    addOrder({{"ordernum", Value(int64_t{1000001})}, {"custnum", Value(int64_t{2})}});
    addDataRow("potential_duplicates", {{"primecust", Value(int64_t{1})},
                                        {"dupcust", Value(int64_t{2})},
                                        {"processed", Value(false)}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    rig.ui.expectYesNo("Merge customer 2 into customer 1?", true);

    m_steps["customer_duplicate_merge"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Duplicate Consolidation");
        EXPECT_EQ(child<QLineEdit>(view, "txtLeftCustnum").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtRightCustnum").text().toStdString(), "2");
        EXPECT_EQ(child<QLineEdit>(view, "txtRightOrders").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtTotalLeft").text().toStdString(), "1");
        // Values that differ (case not counting) are cyan on both sides.
        const QColor cyan(Qt::cyan);
        for (const char* name : {"txtLeftCompany", "txtRightCompany"}) {
            EXPECT_EQ(child<QLineEdit>(view, name).palette().color(QPalette::Text), cyan) << name;
        }
        for (const char* name : {"txtLeftName", "txtRightName"}) {
            EXPECT_NE(child<QLineEdit>(view, name).palette().color(QPalette::Text), cyan) << name;
        }
        EXPECT_TRUE(child<QPushButton>(view, "cmdStop").isVisible());
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_duplicate_merge"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdMergeLeft"), Qt::LeftButton);
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "customer_duplicate_merge",
                                         {Value(int64_t{1}), Value(int64_t{2}), Value("")}));
    // An empty list proves that the merge question was really asked.
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(rows("cust", {"custnum"}), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("orders", {"custnum"}), std::vector<std::string>{"1"});
    // The pair's row survives the merge and is flagged as processed, not deleted.
    EXPECT_EQ(rows("potential_duplicates", {"processed"}), std::vector<std::string>{".T."});
}

QUORVANE_INSTANTIATE_ENGINES(MergeViewsTest);

}  // namespace
}  // namespace quorvane::customers

// The customer and ship-to duplicates dialogs under the offscreen platform.

#include <optional>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/customer_steps_fixture.h"
#include "import/ui/customer_duplicates_views.h"
#include "support/qt_support.h"

namespace quorvane::import {
namespace {

using platform::Value;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

class CustomerDuplicatesViewsTest : public quorvane::testing::QtTestApplication,
                                    public testing::CustomerStepsTest {
protected:
    void readySession(core::Session&) override {
        registerCustomerDuplicatesViews(m_screens);
        m_rig->context->setScreens(&m_screens);
    }
    void twoCandidates(core::Session& s) {
        MatchRule adams(s.store().connection().dialect());
        adams.text("c.lastname", "adams", TextMatch::Same);
        ASSERT_EQ(buildTmpdups(s, adams).recordCount(), 2);
    }

    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

CustDupsRequest annAdams(CallLocation where) {
    CustDupsRequest request;
    request.imported.firstname = "Ann";
    request.imported.lastname = "Adams";
    request.imported.city = "Albany";
    request.imported.zipcode = "12203";
    request.tshipcust = tshipcustLine("Adams", "Ann", "", "Albany", "", "");
    request.callLocation = where;
    return request;
}

TEST_P(CustomerDuplicatesViewsTest, CustDupsHighlightsTheComparisonAndTakesTheChosenLine) {
    useProcess({});
    addCust(31, {{"lastname", Value("Adams")},
                 {"firstname", Value("Bob")},
                 {"city", Value("Troy")},
                 {"zipcode", Value("12203-1")}});
    addCust(32,
            {{"lastname", Value("Adams")}, {"firstname", Value("Ann")}, {"city", Value("ALBANY")}});
    core::Session& s = start();
    twoCandidates(s);
    m_steps["custdups"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Duplicates");
        auto& list = child<QListWidget>(view, "lstDuplicates");
        ASSERT_EQ(list.count(), 2);
        EXPECT_TRUE(
            list.item(0)->text().startsWith(QStringLiteral("        31  ADAMS          , BOB")));
        EXPECT_EQ(child<QLineEdit>(view, "txtTshipcust").text().toStdString(),
                  tshipcustLine("Adams", "Ann", "", "Albany", "", ""));
        EXPECT_EQ(child<QPushButton>(view, "cmdAppend").text().toStdString(),
                  "&Append Orders to this customer");
        EXPECT_TRUE(child<QPushButton>(view, "cmdAddNew").isVisibleTo(&view));
        EXPECT_FALSE(child<QLabel>(view, "lblExistCity").property("same").toBool());
        EXPECT_TRUE(child<QLabel>(view, "lblExistZipcode").property("same").toBool());
        EXPECT_TRUE(
            child<QLabel>(view, "lblExistCity").styleSheet().contains(QStringLiteral("cyan")));
        list.setCurrentRow(1);
        EXPECT_EQ(child<QLabel>(view, "lblCustnum").text().toStdString(), "32");
        EXPECT_TRUE(child<QLabel>(view, "lblExistCity").property("same").toBool());
        EXPECT_TRUE(
            child<QLabel>(view, "lblExistCity").styleSheet().contains(QStringLiteral("yellow")));
        emit list.itemDoubleClicked(list.item(1));
    };
    EXPECT_EQ(custdups(s, annAdams(CallLocation::From_import_orders)), std::optional<int64_t>(32));
    EXPECT_EQ(s.area(kTmpdups)->get("custnum").integer(), 32);

    m_steps["custdups"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QPushButton>(view, "cmdAppend").text().toStdString(), "Exit");
        EXPECT_FALSE(child<QPushButton>(view, "cmdAddNew").isVisibleTo(&view));
        child<QPushButton>(view, "cmdAppend").click();
    };
    EXPECT_EQ(custdups(s, annAdams(CallLocation::From_grid)), std::nullopt);

    m_steps["custdups"] = [&](platform::FormView& view) { view.close(); };
    EXPECT_EQ(custdups(s, annAdams(CallLocation::From_import_orders)), std::nullopt);
    finish();
}

TEST_P(CustomerDuplicatesViewsTest, ShipDupsHasNoCloseBoxAndAnswersByItsButtons) {
    useProcess({});
    addCust(31, {{"lastname", Value("Adams")}});
    addCust(32, {{"lastname", Value("Adams")}});
    core::Session& s = start();
    twoCandidates(s);
    m_steps["shipdups"] = [&](platform::FormView& view) {
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QPushButton>(view, "cmdSelect").toolTip().toStdString(),
                  "Merge the imported data into the selected existing customer record.");
        view.close();
        EXPECT_TRUE(view.isVisible());
        child<QPushButton>(view, "cmdCancel").click();
    };
    const ShipDupsResult result = shipdups(s, tshipcustLine("Adams", "Ann", "", "", "", ""));
    EXPECT_TRUE(result.cancelentry);
    EXPECT_FALSE(result.switchcust);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(CustomerDuplicatesViewsTest);

}  // namespace
}  // namespace quorvane::import

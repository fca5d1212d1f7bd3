// The customer and ship-to duplicates dialogs under the offscreen platform.

#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/customer_steps_fixture.h"
#include "import/import_engine.h"
#include "import/staging.h"
#include "platform/store/decimal.h"
#include "import/ui/customer_duplicates_views.h"
#include "support/qt_support.h"

namespace quorvane::import {
namespace {

using platform::Value;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

// Joins the Qt application fixture with the customer-step fixture, so the real dialogs open over a
// real session. A test stores a lambda in m_steps under the form's name, then calls custdups or
// shipdups. The lambda gets the open view, checks its widgets and gives the answer the call
// returns.
class CustomerDuplicatesViewsTest : public quorvane::testing::QtTestApplication,
                                    public testing::CustomerStepsTest {
protected:
    // Fixture hook that puts the Qt views behind the session's context. The context is given a
    // pointer to m_screens, so that member has to live as long as the session uses it.
    void readySession(core::Session&) override {
        registerCustomerDuplicatesViews(m_screens);
        m_rig->context->setScreens(&m_screens);
    }
    // Fills the candidate table with the customers whose last name is Adams in whatever case. The
    // test must have added exactly two of them before. A failed ASSERT leaves only this helper,
    // and the calling test runs on.
    void twoCandidates(core::Session& s) {
        MatchRule adams(s.store().connection().dialect());
        adams.text("c.lastname", "adams", TextMatch::Same);
        ASSERT_EQ(buildTmpdups(s, adams).recordCount(), 2);
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it has to stay declared after it: members are initialized in the
    // order of declaration.
    FormSteps m_steps{m_screens};
};

// The staged side of the comparison. The fields feed the panel and tshipcust the line shown above
// the list; they are filled separately, so a change to one needs the same change in the other.
// `where` decides which buttons the dialog offers.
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
    // Against the staged Albany and 12203, this customer differs in city but agrees in zip code,
    // as 12203-1 still counts as 12203. Customer 32 has the right city in capitals only.
    addCust(31, {{"lastname", Value("Adams")},
                 {"firstname", Value("Bob")},
                 {"city", Value("Troy")},
                 {"zipcode", Value("12203-1")}});
    addCust(32,
            {{"lastname", Value("Adams")}, {"firstname", Value("Ann")}, {"city", Value("ALBANY")}});
    core::Session& s = start();
    twoCandidates(s);
    // Must be set before custdups is called below, because the step runs while that call is
    // waiting for its answer.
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
        // The first line is compared as soon as the dialog opens, without a selection: Troy
        // against Albany differs, 12203-1 against 12203 does not.
        EXPECT_FALSE(child<QLabel>(view, "lblExistCity").property("same").toBool());
        EXPECT_TRUE(child<QLabel>(view, "lblExistZipcode").property("same").toBool());
        EXPECT_TRUE(
            child<QLabel>(view, "lblExistCity").styleSheet().contains(QStringLiteral("cyan")));
        // Moving the selection has to refill the panel: the city label turns from cyan to yellow,
        // since ALBANY equals Albany without regard to case.
        list.setCurrentRow(1);
        EXPECT_EQ(child<QLabel>(view, "lblCustnum").text().toStdString(), "32");
        EXPECT_TRUE(child<QLabel>(view, "lblExistCity").property("same").toBool());
        EXPECT_TRUE(
            child<QLabel>(view, "lblExistCity").styleSheet().contains(QStringLiteral("yellow")));
        // A double click answers like the append button, with the line it hit.
        emit list.itemDoubleClicked(list.item(1));
    };
    EXPECT_EQ(custdups(s, annAdams(CallLocation::From_import_orders)), std::optional<int64_t>(32));
    // The candidate table is left on the chosen customer as well.
    EXPECT_EQ(s.area(kTmpdups)->get("custnum").integer(), 32);

    // Replaces the first step. Opened from the grid, the same button only leaves the dialog, so
    // the result is empty although a line is highlighted.
    m_steps["custdups"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QPushButton>(view, "cmdAppend").text().toStdString(), "Exit");
        EXPECT_FALSE(child<QPushButton>(view, "cmdAddNew").isVisibleTo(&view));
        child<QPushButton>(view, "cmdAppend").click();
    };
    EXPECT_EQ(custdups(s, annAdams(CallLocation::From_grid)), std::nullopt);

    // Closing the window during an import counts as no choice.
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
        // The close request is refused and the view stays up, so the step still needs a button to
        // end the dialog.
        view.close();
        EXPECT_TRUE(view.isVisible());
        child<QPushButton>(view, "cmdCancel").click();
    };
    const ShipDupsResult result = shipdups(s, tshipcustLine("Adams", "Ann", "", "", "", ""));
    // Cancel gives up the entry and does not switch the customer; the two flags are separate
    // answers.
    EXPECT_TRUE(result.cancelentry);
    EXPECT_FALSE(result.switchcust);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(CustomerDuplicatesViewsTest);

// --- the dialog in a run's second pass ----------------------------------------------------

/// A run over two staged orders of Ann Adams with the duplicate check on, the dialog shown by
/// its view: the customer on file has her address with an apartment the second order lacks,
/// so that order may be hers, and waits for the second pass; the first, elsewhere, may not.
class CustDupsRunViewTest : public CustomerDuplicatesViewsTest {
protected:
    // The parent's SetUp comes first, as the rows below go into the data it prepares.
    void SetUp() override {
        CustomerDuplicatesViewsTest::SetUp();
        useProcess({{"sales_id", Value("WEB")},
                    {"catnum", Value("1")},
                    {"dedup", Value("Yes")},
                    {"caddrcase", Value("As Is")}});
        addCatalog(1, "Web");
        appendRow(data(), "skus",
                  {{"item", Value("MUG")}, {"sku", Value("MUG")}, {"active", Value(true)}});
        appendRow(data(), "skumast",
                  {{"sku", Value("MUG")},
                   {"active", Value(true)},
                   {"defaultdsc", Value("Mug")},
                   {"unlist", Value(platform::Decimal::parseOrThrow("8.50"))},
                   {"onhand", Value(int64_t{100})}});
        addCust(500, {{"firstname", Value("Ann")},
                      {"lastname", Value("Adams")},
                      {"addr", Value("2 Main St")},
                      {"addr2", Value("Apt 1")},
                      {"city", Value("Albany")},
                      {"state", Value("NY")},
                      {"zipcode", Value("12207")}});
        // Only the street tells the two orders apart: 9 Elm St has no candidate, 2 Main St meets
        // customer 500.
        stageOrder(1, "9 Elm St");
        stageOrder(2, "2 Main St");
    }
    /// A staged order of Ann Adams at `addr` for one mug.
    void stageOrder(int64_t ordernum, const std::string& addr) {
        addStaged({.ordernum = ordernum,
                   .date = platform::Date(2024, 3, 4),
                   .import = true,
                   .lines = {{"MUG", 1}}});
        auto staged = data().open(*m_registry.find("import_orders"), "import_orders_fill");
        // Finds the row by its number, since the second call sees order 1 in the table too and
        // must leave its address alone.
        for (staged->goTop(); !staged->eof(); staged->skip()) {
            if (staged->get("ordernum").integer() == ordernum) {
                staged->replace({{"addr", Value(addr)},
                                 {"zipcode", Value("12207")},
                                 {"subtotal", Value(platform::Decimal::parseOrThrow("8.50"))},
                                 {"total", Value(platform::Decimal::parseOrThrow("8.50"))}});
            }
        }
    }
    /// The engine over the staged orders, as the batch window's run starts it, with the
    /// dialog answered by `button` on the one line it lists.
    void runChoosing(const char* button) {
        core::Session& s = start();
        // Counts the openings; the check for 1 after the run proves that order 1 raised no
        // question.
        int shown = 0;
        m_steps["custdups"] = [&](platform::FormView& view) {
            ++shown;
            // The first pass is over: order 1 is made already.
            EXPECT_EQ(boxRows("orders", {"oth_odrnum"}), std::vector<std::string>{"REF1"});
            auto& list = child<QListWidget>(view, "lstDuplicates");
            ASSERT_EQ(list.count(), 1);
            EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("       500  ADAMS")))
                << list.item(0)->text().toStdString();
            list.setCurrentRow(0);
            EXPECT_EQ(child<QLabel>(view, "lblCustnum").text().toStdString(), "500");
            child<QPushButton>(view, button).click();
        };
        core::storedTable(s, "import_orders_programs").goTop();
        ImportRun run(s, "STD", 1, log.path() / "STD.LOG");
        // The staging tables are opened before the engine runs and closed before the results are
        // read.
        ASSERT_TRUE(openStagingTables(s));
        EXPECT_EQ(import_orders(run), 0);
        CloseImportTables(s);
        EXPECT_EQ(shown, 1);
        // Both orders are done, but only order 2 carries the second-pass mark.
        EXPECT_EQ(boxRows("import_orders", {"ordernum", "secondpass", "imp_done"}),
                  (std::vector<std::string>{"1|F|T", "2|T|T"}));
        finish();
    }
};

// Order 1 drew customer 501 in the first pass. Order 2 goes to 500, whose Apt 1 is emptied because
// the staged address has no second line.
TEST_P(CustDupsRunViewTest, AppendingMakesTheOrderForTheCustomerOnFileWithTheStagedAddress) {
    runChoosing("cmdAppend");
    EXPECT_EQ(boxRows("orders", {"oth_odrnum", "custnum", "pending"}),
              (std::vector<std::string>{"REF1|501|F", "REF2|500|F"}));
    EXPECT_EQ(boxRows("cust", {"custnum", "lastname", "addr", "addr2"}),
              (std::vector<std::string>{"500|Adams|2 Main St|", "501|Adams|9 Elm St|"}));
}

// The new customer is 502, as order 1 has already used 501, and customer 500 keeps Apt 1.
TEST_P(CustDupsRunViewTest, AddNewMakesTheOrderForANewCustomerAndLeavesTheOneOnFile) {
    runChoosing("cmdAddNew");
    EXPECT_EQ(boxRows("orders", {"oth_odrnum", "custnum", "pending"}),
              (std::vector<std::string>{"REF1|501|F", "REF2|502|F"}));
    EXPECT_EQ(boxRows("cust", {"custnum", "lastname", "addr", "addr2"}),
              (std::vector<std::string>{"500|Adams|2 Main St|Apt 1", "501|Adams|9 Elm St|",
                                        "502|Adams|2 Main St|"}));
}

// The derived fixture is a test suite of its own and needs its own instantiation for its TEST_P
// cases to run.
QUORVANE_INSTANTIATE_ENGINES(CustDupsRunViewTest);

}  // namespace
}  // namespace quorvane::import

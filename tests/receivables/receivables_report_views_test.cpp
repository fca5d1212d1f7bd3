/*
 * Drives the receivables screens through their Qt widgets and checks the printed pages of the
 * reports. For the screens, a test registers a step under the form's name and then runs the
 * module, so the step acts on the live form and the recorded report requests show what it asked
 * for. For the layouts, a report is printed to a PDF and its text searched. open() must come first
 * in either kind, since it creates the session and gives it the screens.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt/qt_screens.h"
#include "receivables/account_reports.h"
#include "receivables/overdue_orders_report.h"
#include "receivables/ui/receivables_views.h"
#include "receivables/report_layouts.h"
#include "receivables_report_fixture.h"
#include "clubs/club_fixture.h"
#include "support/outside_tools.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using quorvane::testing::child;

// Bases are constructed in the order listed, so the QtTestApplication part exists before the
// report fixture and before the m_screens member.
class ReceivablesReportViewsTest : public quorvane::testing::QtTestApplication,
                                   public testing::ReceivablesReportTest {
protected:
    void SetUp() override {
        // The data set has to be built here explicitly, because this override replaces the
        // fixture's own SetUp().
        ReceivablesReportTest::SetUp();
        registerReceivablesViews(m_screens);
    }
    core::Session& open() {
        core::Session& s = begin();
        // Only possible after begin(), which sets m_rig. The context is given the address of the
        // member, not a copy.
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    std::filesystem::path exportPath(const char* name) {
        // The directory comes from the session, so open() must have run.
        return std::filesystem::path(m_rig->session->dataSet.tempdir) / name;
    }
    platform::QtScreens m_screens;
};

// The accounts receivable screen keyed: the sales ID typed in lower case, the overdue box
// ticked, the order by terms chosen, Preview; the Tallipay box is not there for this client.
TEST_P(ReceivablesReportViewsTest, TheAccountsReceivableScreenKeyed) {
    core::Session& s = open();
    quorvane::testing::FormSteps steps(m_screens);
    // Registered before the module runs below; the lambda works on the form while that call is in
    // progress and ends by pressing Exit.
    steps["overdue_orders_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Accounts Receivable");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Accounts Receivable Report");
        // An empty date shows as bare separators, so the screen opens without a lower bound.
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "//");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optShipDate").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optShipDate").text().toStdString(), "Ship  Date");
        EXPECT_TRUE(child<QRadioButton>(view, "optOrderByDate").isChecked());
        // isVisibleTo() asks whether the box would show with its form, so the result does not
        // depend on the form itself being on the screen.
        EXPECT_FALSE(child<QCheckBox>(view, "chkTallipayOnly").isVisibleTo(&view));
        EXPECT_EQ(child<QPushButton>(view, "cmdSourceKey").text().toStdString(), "Source Key:");
        quorvane::testing::typeInto(view, "txtSalesId", QStringLiteral("xyz"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSalesId").text().toStdString(), "XYZ");
        child<QCheckBox>(view, "chkOverdueOnly").click();
        child<QRadioButton>(view, "optOrderByTerms").click();
        child<QPushButton>(view, "cmdPreview").click();
        // Taken before Exit, while the form still shows the keyed choices.
        EXPECT_TRUE(quorvane::testing::saveScreenshot(view, "overdue_orders_report"));
        child<QPushButton>(view, "cmdExit").click();
    };
    EXPECT_TRUE(s.modules.run(s, "overdue_orders_report"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests().at(0).layout, kOverdueOrdersLayout);
    // All five have sales ID XYZ and are due before March 5, 2024. By due date they run
    // 01/26/2023, 12/03/2023, 02/11/2024, 02/12/2024 and 02/13/2024, so a sort by ship date would
    // give a different list.
    EXPECT_EQ(reported(0, "ordernum"), (std::vector<int64_t>{1014, 1004, 1008, 1006, 1009}));
    finish();
}

// The open balances screen: no dates, " Sort By: " with its two choices; the history screen
// refuses an emptied end date with its message.
TEST_P(ReceivablesReportViewsTest, TheAccountScreensKeyed) {
    core::Session& s = open();
    quorvane::testing::FormSteps steps(m_screens);
    steps["open_account_balances"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Open Account Balances");
        // Searched with findChild(), which returns null for a missing widget; child() returns a
        // reference and could not express absence.
        EXPECT_EQ(view.findChild<QComboBox*>("cboDateRange"), nullptr);
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        EXPECT_EQ(child<QGroupBox>(view, "grpSortBy").title().toStdString(), " Sort By: ");
        EXPECT_TRUE(child<QRadioButton>(view, "optAccountBalance").isChecked());
        child<QRadioButton>(view, "optLastName").click();
        child<QPushButton>(view, "cmdPrint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["payment_on_account_history"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Payment On Account History");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        auto& range = child<QComboBox>(view, "cboDateRange");
        range.setCurrentIndex(0);  // "All"
        // Qt emits activated() only when a user picks an entry, not on setCurrentIndex(), so the
        // test sends the signal itself to reach the screen's handler.
        emit range.activated(0);
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "//");
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // Mixed case on purpose for the test: the step is registered in lower case, so the module must
    // be found whatever the case of its name.
    EXPECT_TRUE(s.modules.run(s, "Open_Account_Balances"));
    EXPECT_TRUE(s.modules.run(s, "payment_on_account_history"));
    // One request from Print and one from Preview, in the order the modules ran; the checks below
    // rely on that order.
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    std::vector<std::string> names;
    for (const platform::Record& row : m_rig->reports.requests().at(0).records) {
        names.push_back(platform::textOf(row.get("lastname")));
    }
    // Sorted by last name as chosen. Brown is missing because the balance is 0.00.
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "Jones", "Smith"}));
    // Consistent with customer number, then date: 4, 2 and 3 for customer 1, 1 for customer 2, 5
    // for customer 3. Movement 6 is dated tomorrow, so "All" still ends today.
    EXPECT_EQ(reported(1, "transnum"), (std::vector<int64_t>{4, 2, 3, 1, 5}));
    finish();
}

// The four layouts laid out on pages: each report's heading, its rows and its values.
TEST_P(ReceivablesReportViewsTest, TheLayoutsPrintTheirRows) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = open();
    // Registered before printing, which needs the layouts to turn rows into pages.
    registerReceivablesLayouts(m_rig->context->reportLayouts());
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> texts;
    };
    // The lambdas hold the session by reference and run inside the loop below, while it is still
    // open. The 60.00 in the first case is what 1001 owes, 100.00 less 40.00, and 03/06/2024 in
    // the second is the due date of 1002, shipped on 02/05/2024 with 30 days.
    const std::vector<Case> cases = {
        {"by date",
         [&] {
             OverdueOrdersReport screen(s);
             screen.setSalesId("abc");
             screen.preview();
         },
         {"Accounts Receivable Report", "Sales ID: ABC", "1005", "1001", "No Terms", "60.00"}},
        {"by terms",
         [&] {
             OverdueOrdersReport screen(s);
             screen.setOrderByDate(false);
             screen.preview();
         },
         {"Accounts Receivable Report", "Due 03/06/2024", "1002"}},
        {"account history",
         [&] {
             PaymentOnAccountHistory screen(s);
             screen.chooseRange(core::ReportRange::All);
             screen.preview();
         },
         {"Payment On Account History Report", "Customer # 1", "Smith, John", "DEBIT", "30.00"}},
        {"open balances",
         [&] {
             OpenAccountBalances screen(s);
             screen.preview();
         },
         {"Open Account Balances Report", "Adams, Ann", "300.00", "-20.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path pdf = exportPath("report.pdf");
        quorvane::testing::printToPdf(*m_rig, pdf, c.run);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
        int status = 0;
        const std::string text = quorvane::testing::pdfText(pdf, status);
        // Checked before the search, so a failed extraction is not reported as missing words.
        ASSERT_EQ(status, 0);
        for (const std::string& wanted : c.texts) {
            // Looks for the text anywhere in the document, so moving a field on the page does not
            // break the test. A failure prints the whole extracted text.
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in\n" << text;
        }
    }
    finish();
}

TEST_P(ReceivablesReportViewsTest, TheTallipayLayoutPrintsItsRows) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = open();
    registerReceivablesLayouts(m_rig->context->reportLayouts());
    const std::filesystem::path pdf = exportPath("tallipay.pdf");
    quorvane::testing::printToPdf(*m_rig, pdf, [&] {
        // The report object is created directly, not through a module, so it runs although this
        // fixture keeps the default client code.
        TallipayOrdersReport screen(s);
        screen.chooseRange(core::ReportRange::YearToDate);
        screen.preview();
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
    int status = 0;
    const std::string text = quorvane::testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // These single out 1016: ordered on 03/02/2024, with 55.00 collected on a total of 40.00.
    for (const char* wanted : {"Tallipay Orders Report", "1016", "-15.00", "03/02/2024"}) {
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in\n" << text;
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ReceivablesReportViewsTest);

}  // namespace
}  // namespace quorvane::receivables

/*
 * Drives the two report screens, PaymentOnAccountHistory and OpenAccountBalances, from their
 * opening values through preview and print. The runs are recorded in m_rig->reports, where the
 * tests read the layout, output, values and rows; messages() gives what the user was told. A run
 * either adds one request or shows a message, and the rows area is closed again after a report.
 * The last tests cover the title bar setting and opening the screens by module name.
 */
#include "receivables/account_reports.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "receivables_report_fixture.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::ReportRequest;
using platform::ShownKind;
using platform::Value;

class AccountReportsTest : public testing::ReceivablesReportTest {};

TEST_P(AccountReportsTest, TheHistoryOpensOnTodayAndAllTakesEveryMovementUpToToday) {
    core::Session& s = begin(true);
    PaymentOnAccountHistory screen(s);
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), today());
    EXPECT_EQ(screen.enddate(), today());
    EXPECT_FALSE(screen.hasExportBox());
    screen.preview();
    EXPECT_EQ(messages(), (std::vector<std::string>{}));
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    // Of the five movements only number 3 carries today's date.
    EXPECT_EQ(reported(0, "transnum"), (std::vector<int64_t>{3}));

    // All empties the begin date and keeps today as the end, so movements after today would still
    // be left out.
    screen.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(screen.begdate().isEmpty());
    EXPECT_EQ(screen.enddate(), today());
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    const platform::RecordedReport& run = m_rig->reports.requests().at(1);
    EXPECT_EQ(run.layout, kAccountHistoryLayout);
    EXPECT_EQ(run.output, ReportRequest::Output::PrintDialog);
    // The layout receives the empty begin date as it is, not the date of the earliest movement.
    EXPECT_EQ(run.values.at("begdate"), Value(Date()));
    EXPECT_EQ(run.values.at("enddate"), Value(today()));
    EXPECT_EQ(reported(1, "transnum"), (std::vector<int64_t>{4, 2, 3, 1, 5}));
    // Requests are appended, so index 0 is still the earlier preview. Both outputs lead to a print
    // dialog, but only this one shows a preview.
    EXPECT_EQ(m_rig->reports.requests().at(0).output, ReportRequest::Output::PreviewPrintDialog);
    // The status shows while the cursor is built; the cursor is closed after the run, and
    // the user's spreadsheet choice asks nothing here.
    EXPECT_NE(std::find(m_rig->ui.shown().begin(), m_rig->ui.shown().end(),
                        platform::ShownEntry{ShownKind::Wait, std::string(kGatheringData)}),
              m_rig->ui.shown().end());
    EXPECT_EQ(s.area(kAccountReportRows), nullptr);
    finish();
}

TEST_P(AccountReportsTest, AnEmptiedEndDateOnlyShowsTheEndDateMessage) {
    core::Session& s = begin();
    PaymentOnAccountHistory screen(s);
    // A blank date mask is accepted as an empty date. Typing in the box also moves the range to
    // Custom, so Today no longer supplies the end.
    ASSERT_TRUE(screen.typeEnddate("  /  /    "));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.preview();
    screen.print();
    // Preview and print both stop at the missing date, which gives the same message twice and no
    // request.
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kEndDateRequired),
                                                    std::string(kEndDateRequired)}));
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::EndDate);
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

struct HistoryRangeCase {
    const char* name;
    const char* begin;
    const char* end;
    std::vector<int64_t> transnums;
    // Null when a report is expected; otherwise the one message that takes its place.
    const char* message;
};

TEST_P(AccountReportsTest, TypedRangesTakeBothEndsOrSayThereIsNothing) {
    const std::vector<HistoryRangeCase> cases = {
        {"movements on both bounds", "02/01/2024", "03/05/2024", {2, 3, 1}, nullptr},
        {"a day with none",
         "03/02/2024",
         "03/02/2024",
         {},
         "No payment on account transactions found for this date range."},
        {"begin after end",
         "03/05/2024",
         "02/01/2024",
         {},
         "No payment on account transactions found for this date range."},
    };
    core::Session& s = begin();
    PaymentOnAccountHistory screen(s);
    for (const HistoryRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen and the recorder outlive each case. Without clearing, reported(0) would read
        // the run of an earlier case and old messages would be counted again.
        m_rig->reports.clear();
        m_rig->ui.clear();
        // A begin later than the end is not refused while typing. The reversed range only selects
        // nothing, so it ends in the same message as a day without movements.
        ASSERT_TRUE(screen.typeBegdate(c.begin));
        ASSERT_TRUE(screen.typeEnddate(c.end));
        screen.preview();
        if (c.message == nullptr) {
            ASSERT_EQ(m_rig->reports.requests().size(), 1u);
            EXPECT_EQ(reported(0, "transnum"), c.transnums);
            EXPECT_EQ(messages(), (std::vector<std::string>{}));
        } else {
            EXPECT_TRUE(m_rig->reports.requests().empty());
            EXPECT_EQ(messages(), (std::vector<std::string>{c.message}));
        }
    }
    finish();
}

TEST_P(AccountReportsTest, OpenBalancesInEitherOrderAndNoneToList) {
    core::Session& s = begin(true);
    OpenAccountBalances screen(s);
    EXPECT_EQ(screen.sortBy(), OpenBalancesOrder::Balance);
    EXPECT_FALSE(screen.hasExportBox());
    screen.preview();
    // The order can be changed between runs of one screen; the next run builds its rows in the new
    // order.
    screen.setSortBy(OpenBalancesOrder::LastName);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    // Collects the last names of one recorded run, in the order in which the report received its
    // rows.
    const auto names = [&](size_t run) {
        std::vector<std::string> out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(platform::textOf(row.get("lastname")));
        }
        return out;
    };
    EXPECT_EQ(m_rig->reports.requests().at(0).layout, kOpenAccountBalancesLayout);
    // The negative balance comes last by balance.
    EXPECT_EQ(names(0), (std::vector<std::string>{"Adams", "Smith", "Jones"}));
    EXPECT_EQ(names(1), (std::vector<std::string>{"Adams", "Jones", "Smith"}));
    EXPECT_EQ(s.area(kAccountReportRows), nullptr);

    // Zeroes every balance by SQL in the physical table, beneath the session that the screen is
    // already using.
    data().connection().exec(
        "UPDATE " + data().qualified(data().physicalName(*m_registry.find("cust")) + "__all") +
        " SET balance = 0");
    screen.preview();
    // The same screen selects afresh and finds nothing, so the count stays at the two earlier runs
    // and only the message is added.
    EXPECT_EQ(m_rig->reports.requests().size(), 2u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"No open account balances found."}));
    finish();
}

TEST_P(AccountReportsTest, NotitlesTakesTheTitleBarAway) {
    {
        // Without the setting the title bar stays; the block ends this session's use before the
        // next one is made.
        core::Session& s = begin();
        EXPECT_FALSE(PaymentOnAccountHistory(s).notitles());
    }
    setInstallationRow("cfg", {{"notitles", Value(true)}});
    // The setting is stored before the new session exists, and m_rig is moved to that session. The
    // cfg area is then opened and put on its first row before a screen is built.
    m_rig = &newDataSetSession();
    core::Session& s = *m_rig->session;
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    s.area("cfg")->goTop();
    EXPECT_TRUE(PaymentOnAccountHistory(s).notitles());
    EXPECT_TRUE(OpenAccountBalances(s).notitles());
    finish();
}

TEST_P(AccountReportsTest, ThePanelButtonsOpenTheScreens) {
    core::Session& s = begin();
    // The handlers are queued in the order in which the modules are run below, and each one must
    // leave its screen through exit().
    m_rig->screens.expectForm<PaymentOnAccountHistory>([](PaymentOnAccountHistory& screen) {
        EXPECT_EQ(screen.range(), core::ReportRange::Today);
        screen.exit();
    });
    m_rig->screens.expectForm<OpenAccountBalances>([](OpenAccountBalances& screen) {
        screen.preview();
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "payment_on_account_history"));
    EXPECT_TRUE(s.modules.run(s, "Open_Account_Balances"));
    // Only the balances handler previews, so opening a screen by itself runs no report.
    EXPECT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_TRUE(m_rig->screens.done());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AccountReportsTest);

}  // namespace
}  // namespace quorvane::receivables

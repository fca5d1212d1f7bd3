/*
 * Runs the sales tax report against orders whose order, shipping, payment and POS dates differ, to
 * see which of them each date basis picks up. The tests read the recorded request, the laid out
 * totals or the exported workbook. They also cover a client's own program taking over the
 * printing, and the range a new screen takes from the session. Answers to the export questions
 * have to be scripted before the preview that asks them.
 */
#include "reports/sales/saltaxrp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_page.h"
#include "platform/store/date.h"
#include "reports/sales/tax_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::sales::Saltaxrp;
using reports::sales::TaxBasis;
using Numbers = std::vector<int64_t>;

class SaltaxrpTest : public TaxReportTest {
protected:
    // The tax rows go in on top of the base fixture's data, so they are there before any test
    // opens its session.
    void SetUp() override {
        TaxReportTest::SetUp();
        addTaxRows();
    }
    /// The screen on 03/01/2024 to 03/05/2024.
    Saltaxrp screen(core::Session& s) {
        Saltaxrp report(s);
        report.setBegdate(Date(2024, 3, 1));
        report.setEnddate(Date(2024, 3, 5));
        return report;
    }
    /// Preview with this screen's box ticked and the offer taken; gives the copy's file, in
    /// `folder`.
    std::filesystem::path previewWithCopy(Saltaxrp& report, const TempDir& folder) {
        // The box is ticked and both answers are queued before preview, which asks for them as it
        // runs. The box stays ticked on the report afterwards, and the file lies in the caller's
        // folder, which must outlive any reading of it.
        const std::filesystem::path file = folder.path() / "Sales Tax Report.xlsx";
        report.setExportBox(true);
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(file.string(), "Export to:");
        report.preview();
        return file;
    }
};

// The order numbers are compared in sequence, so a case fails on a wrong sort as well as on a
// wrong choice of orders.
struct BasisCase {
    const char* name;
    TaxBasis basis;
    bool returns;
    bool taxOnly;
    Numbers rows;
};

TEST_P(SaltaxrpTest, EachBasisTakesItsOrdersByTaxState) {
    core::Session& s = open();
    // Three shipped cases separate the two switches: without returns, 1005 and 1020 drop out of
    // the seven orders; with tax only, just 1020 and 1004 remain.
    const std::vector<BasisCase> cases = {
        // Processed orders whose payment was processed in the range, every archived year
        // visited (904 of 2023 was paid in March 2024); 1016 has no payment, 1017 is not
        // processed, 1021 cancelled.
        {"payment processed", TaxBasis::PaymentProcessed, true, true,
         {1012, 1019, 1020, 1004, 904, 1018}},
        // Order date alone: unprocessed 1017 and unpaid 1016 too; 2023 is not visited.
        {"date ordered", TaxBasis::Ordered, true, true, {1012, 1016, 1019, 1020, 1004, 1017, 1018}},
        // Shipped in the range, and returns by their payment's settlement (1005 on 03/03,
        // 1020 on 03/05, neither shipped); tax 0 kept.
        {"shipped with returns", TaxBasis::Shipped, true, false,
         {1001, 1003, 1005, 1020, 1002, 1004, kBackOrderOf1004}},
        {"shipped without returns", TaxBasis::Shipped, false, false,
         {1001, 1003, 1002, 1004, kBackOrderOf1004}},
        {"shipped with tax", TaxBasis::Shipped, true, true, {1020, 1004}},
        // Sent to POS in the range and processed (1017 is not; 904 was sent in 2023).
        {"sent to POS", TaxBasis::SentToPos, true, true, {1019, 1020, 1004, 1018}},
    };
    // All cases share one session, so their requests pile up and this index finds the one
    // belonging to the current case.
    size_t run = 0;
    for (const BasisCase& c : cases) {
        Saltaxrp report = screen(s);
        report.setUsedates(c.basis);
        report.setIncludereturns(c.returns);
        report.setTaxmonthsonly(c.taxOnly);
        report.preview();
        EXPECT_EQ(printedOrders(run), c.rows) << c.name;
        EXPECT_EQ(m_rig->reports.requests().at(run).layout, "Saltaxrp") << c.name;
        ++run;
    }
    // Six previews leave one message in all: the note belongs to the date ordered basis, and the
    // other bases add nothing.
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(reports::sales::kSaltaxrpOrderedNote)});
    finish();
}

TEST_P(SaltaxrpTest, DateOrderedTakesTheOrdersOwnPaymentMethodAndTheLayoutTotals) {
    core::Session& s = open();
    Saltaxrp report = screen(s);
    report.setUsedates(TaxBasis::Ordered);
    report.setSummary(true);
    report.print();
    const auto& recorded = m_rig->reports.requests().at(0);
    EXPECT_TRUE(recorded.summaryOnly);
    EXPECT_EQ(recorded.output, platform::ReportRequest::Output::PrintDialog);
    // The second row is 1016, the order without a payment. Its method X can only come from the
    // order itself, and the card type stays empty.
    const platform::Record& unpaid = recorded.records.at(1);
    EXPECT_EQ(unpaid.get("ordernum").integer(), 1016);
    EXPECT_EQ(platform::textOf(unpaid.get("paymop")), "X");
    EXPECT_EQ(platform::textOf(unpaid.get("paycctype")), "");
    // Tax 1.50 + 0.70 + 1.10 - 0.50 + 5.00 + 1.00 + 0.80 = 9.60; by state OR 2.80, WA 6.00,
    // wa 0.80.
    EXPECT_EQ(bandTexts(0, platform::BandKind::Summary, "tax"), std::vector<std::string>{"9.60"});
    // Three footers for two states: WA and wa differ in case and are totalled apart.
    EXPECT_EQ(bandTexts(0, platform::BandKind::GroupFooter, "tax"),
              (std::vector<std::string>{"2.80", "6.00", "0.80"}));
    finish();
}

TEST_P(SaltaxrpTest, AClientProgramOfHookThreeReplacesThePrintingAndTheOfferStillFollows) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // Client 12 and hook 3 have to agree in three places: this code, the active row in the map,
    // and the program added below. The row's path "custom\tax_print.prg" finds the program added
    // as "tax_print", without folder or extension.
    s.startup.versioncode = 12;
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(int64_t{12})},
               {"custom_id", Value(int64_t{3})},
               {"active", Value(true)},
               {"progcall", Value("custom\\tax_print.prg")}});
    std::vector<std::vector<std::string>> calls;
    s.customPrograms.add(
        12, 3, "tax_print",
        [&calls](core::Session& session, const std::vector<Value>& arguments) {
            std::vector<std::string> call;
            for (const Value& a : arguments) {
                call.push_back(a.text());
            }
            // The work table is there, filled, under its own alias.
            const platform::Table* rows = session.area(std::string(reports::sales::kSaltaxrpRows));
            call.push_back(rows == nullptr ? "no table" : std::to_string(rows->count()));
            calls.push_back(call);
        });
    Saltaxrp report = screen(s);
    report.setTaxmonthsonly(false);
    report.setSummary(true);
    report.print();
    report.setSummary(false);
    TempDir folder;
    const std::filesystem::path file = previewWithCopy(report, folder);
    // Each call holds the two arguments followed by the row count of the work table: where the
    // output goes, the level of detail, and 7.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"PRINT", "Summary", "7"},
                                                            {"PREVIEW", "Detail", "7"}}));
    EXPECT_TRUE(m_rig->reports.requests().empty()) << "the program printed in the layout's place";
    EXPECT_EQ(messages(), std::vector<std::string>{"7 records copied to " + file.string()});
    finish();
}

TEST_P(SaltaxrpTest, OpensOnTheSessionsRange) {
    core::Session& s = open();
    {
        // The first screen is gone before the second opens, so the range can only have been kept
        // by the session.
        Saltaxrp first(s);
        first.chooseRange(core::ReportRange::LastMonth);
    }
    Saltaxrp second(s);
    EXPECT_EQ(second.range(), core::ReportRange::LastMonth);
    // Today is 03/05/2024, so last month is February, with 29 days in this leap year.
    EXPECT_EQ(second.begdate(), Date(2024, 2, 1));
    EXPECT_EQ(second.enddate(), Date(2024, 2, 29));
    // Typing a date turns the range into Custom for the session. The next screen does not take
    // over 01/07/2024: it opens with an empty begin date and the end date still at 02/29/2024.
    second.setBegdate(Date(2024, 1, 7));
    Saltaxrp custom(s);
    EXPECT_EQ(custom.range(), core::ReportRange::Custom);
    EXPECT_TRUE(custom.begdate().isEmpty());
    EXPECT_EQ(custom.enddate(), Date(2024, 2, 29));
    finish();
}

TEST_P(SaltaxrpTest, TheCopyFollowsThisScreensBoxAndHoldsNoCardNumber) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // The stored preference alone makes no offer: the box opens cleared.
    setRpttoxls(true);
    Saltaxrp report = screen(s);
    EXPECT_FALSE(report.exportBox());
    report.setTaxmonthsonly(false);
    report.preview();
    TempDir folder;
    const std::filesystem::path file = previewWithCopy(report, folder);
    // This single message also shows that the first preview, with the box cleared, copied nothing.
    EXPECT_EQ(messages(), std::vector<std::string>{"7 records copied to " + file.string()});
    const std::vector<std::string> rows = sheetRows(file);
    // One heading row and seven orders.
    ASSERT_EQ(rows.size(), 8U);
    const std::string& header = rows.front();
    // The bars on both sides make each a whole column name, so "cardnum_enc" could not pass for
    // "cardnum".
    for (const char* column : {"|cardnum|", "|mopname|", "|paysettldt|", "|lastname|"}) {
        EXPECT_NE(header.find(column), std::string::npos) << column;
    }
    // Searched without bars, so that a match anywhere in the heading is caught, its first and last
    // columns included.
    for (const char* column : {"cardnum_enc", "cardnum_hmac", "cvv2_enc", "rowordinal"}) {
        EXPECT_EQ(header.find(column), std::string::npos) << column;
    }
    // The card number is written masked, with just its last four digits readable.
    EXPECT_NE(rows.at(1).find("|************1111|"), std::string::npos) << rows.at(1);
    // A backward search limited to position 0 is a test for the line's beginning: the first order
    // is 1001.
    EXPECT_EQ(rows.at(1).rfind("1001|", 0), 0U);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SaltaxrpTest);

}  // namespace
}  // namespace quorvane::testing

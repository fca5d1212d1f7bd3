/*
 * Checks the card batch reports by what they hand to the report service: the layout, the kind of
 * output and the rows. The fixture fills batch 7 with one row for each special case, and batch 8
 * with a row that must stay out. Tests run a `BatchReport` or call the functions for failed and
 * lost rows, then read the last recorded run through `printed()`. Two tests go on to real output,
 * a spreadsheet read back by a Python script and a PDF read back as text. The transaction type and
 * masking tests at the start need none of this set-up.
 */
#include "card_batches/batch_reports.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/review_fixture.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {
namespace {

using card_batches::BatchReport;

// --- transaction types -------------------------------------------------------------------------

struct TypeCase {
    const char* code;
    const char* ttype;
};

class TransactionTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TransactionTypeTest, ReadsTheCode) {
    EXPECT_EQ(card_batches::transactionTypeText(GetParam().code), GetParam().ttype);
}

// The first code is written with the letter O, not a zero. C4 and C6 share one text, and an empty
// code is treated like an unlisted one: both give "Unknown".
INSTANTIATE_TEST_SUITE_P(Codes, TransactionTypeTest,
                         ::testing::Values(TypeCase{"CO", "Ship (sale)"}, TypeCase{"C1", "Sale"},
                                           TypeCase{"C3", "Refund"},
                                           TypeCase{"C4", "Authorization"},
                                           TypeCase{"C5", "Forced Sale"},
                                           TypeCase{"C6", "Authorization"}, TypeCase{"", "Unknown"},
                                           TypeCase{"C9", "Unknown"}));

// Sixteen digits become twelve stars and the last four digits. Masking a masked number changes
// nothing, so stored rows can go through the function whichever form they hold.
TEST(MaskedCardText, MasksClearNumbersAndKeepsMaskedOnes) {
    EXPECT_EQ(card_batches::maskedCardText("4111111111111111"), "************1111");
    EXPECT_EQ(card_batches::maskedCardText("************1111"), "************1111");
    EXPECT_EQ(card_batches::maskedCardText(""), "");
}

// --- the batch report screen ---------------------------------------------------------------------

/// Batch 7: order 310 sent C6, order 320 sent with an empty code, order 330 failed before
/// sending (blank card), order 340 whose customer is gone, order 350 whose row holds a clear
/// card number; batch 8 has one row of its own.
class BatchReportTest : public ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        // Customer 34 is left out on purpose; it is the one order 340 would need. The number goes
        // into the phone, so 31 gives 555-0131 and a row joined to the wrong customer would show.
        for (int64_t custnum : {31, 32, 33, 35}) {
            addCustomer(custnum, {{"phone", text("555-01" + std::to_string(custnum))}});
        }
        // The arguments are the batch, the row's id, the order number and the payment number,
        // followed by the fields that differ from the defaults.
        addBatchRow(7, 1, 310, 1310, {{"firstfield", text("C6")}});
        addBatchRow(7, 2, 320, 1320, {{"firstfield", text("")}});
        // Not sent and yet failed: it belongs in the failed report, but neither in a sent-only run
        // nor among the lost rows.
        addBatchRow(7, 3, 330, 1330,
                    {{"senttoicv", flag(false)},
                     {"failed", flag(true)},
                     {"failedtype", text("C")},
                     {"failreas", text(" Blank card number ")}});
        addBatchRow(7, 4, 340, 1340);
        addBatchRow(7, 5, 350, 1350, {{"cardnum", text(kMaster)}, {"firstfield", text("C1")}});
        // The same order as in row 1 but in another batch. A report that didn't keep to its batch
        // would print order 310 twice.
        addBatchRow(8, 6, 310, 1311);
    }

    /// The rows the last report run printed: order number and a field.
    std::vector<std::string> printed(const std::string& field) {
        std::vector<std::string> out;
        for (const platform::Record& r : reports().requests().back().records) {
            const platform::Value& value = r.get(field);
            out.push_back(std::to_string(r.get("ordernum").integer()) + ":" +
                          (value.isText() ? textIn(r, field) : value.display()));
        }
        return out;
    }
};

TEST_P(BatchReportTest, ReprecsHoldsTheBatchRowsWithACustomerAndTheirTypes) {
    // All three options start switched off, so the run below covers all rows of the batch and
    // makes no export.
    BatchReport screen(session(), 7);
    EXPECT_FALSE(screen.sentOnly());
    EXPECT_FALSE(screen.extended());
    EXPECT_FALSE(screen.exportToExcel());
    screen.preview();
    ASSERT_EQ(reports().requests().size(), 1U);
    const platform::RecordedReport& run = reports().requests().back();
    EXPECT_EQ(run.layout, "btchrep");
    EXPECT_EQ(run.output, platform::ReportRequest::Output::PreviewPrintDialog);
    // Order 340's customer is missing: it drops out. Unsent rows keep a blank type.
    EXPECT_EQ(printed("ttype"),
              (std::vector<std::string>{"310:Authorization", "320:Unknown", "330:", "350:Sale"}));
    EXPECT_EQ(printed("cardnum"),
              (std::vector<std::string>{"310:************1111", "320:************1111",
                                        "330:************1111", "350:************0004"}));
    // Each phone ends in the number of the order's own customer, which shows that the rows were
    // joined rightly.
    EXPECT_EQ(printed("cphone"), (std::vector<std::string>{"310:555-0131", "320:555-0132",
                                                           "330:555-0133", "350:555-0135"}));
    // Neither the security code nor any safe form of the card number is carried.
    for (const char* field :
         {"cvv2", "cvv2_enc", "cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4"}) {
        // The schema is asked, not the values: the field must be absent altogether, and being
        // blank wouldn't do.
        EXPECT_EQ(run.schema->field(field), nullptr) << field;
    }
    // The work area of the report must be closed again once the run is over.
    EXPECT_EQ(session().area("Reprecs"), nullptr);
    finish();
}

TEST_P(BatchReportTest, SentOnlyAndExtendedPrintThroughTheDialog) {
    BatchReport screen(session(), 7);
    // Drops order 330, which was never sent; order 340 is still missing for want of a customer.
    // The extended option changes only the layout here, and `print()` asks for the print dialog
    // without a preview.
    screen.setSentOnly(true);
    screen.setExtended(true);
    screen.print();
    const platform::RecordedReport& run = reports().requests().back();
    EXPECT_EQ(run.layout, "BATCH_CC_REPORT_EXTENDED");
    EXPECT_EQ(run.output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(printed("ttype"),
              (std::vector<std::string>{"310:Authorization", "320:Unknown", "350:Sale"}));
    finish();
}

TEST_P(BatchReportTest, CancelledExportShowsExportAbortedForFourSeconds) {
    BatchReport screen(session(), 7);
    screen.setExportToExcel(true);
    // An empty optional plays the user cancelling the file dialog.
    ui().expectSaveFile(std::nullopt, "Export to:");
    screen.preview();
    // Only the export is given up: the report itself is still run once.
    EXPECT_EQ(reports().requests().size(), 1U);
    EXPECT_EQ(shown(platform::ShownKind::TimedNotice),
              std::vector<std::string>{" Export Aborted. "});
    finish();
}

TEST_P(BatchReportTest, TheSpreadsheetReadByOpenpyxlHasNoCardNumber) {
    QUORVANE_REQUIRE_PYTHON();
    const std::filesystem::path file = m_config.home / "Credit_Card_Batch_7.xlsx";
    BatchReport screen(session(), 7);
    screen.setExportToExcel(true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.print();
    ASSERT_TRUE(std::filesystem::exists(file));
    // The script finds its columns by heading, so their order doesn't matter. It prints one line
    // per row, with an empty cell, which openpyxl reads as None, turned into empty text. The last
    // line tells whether there is a CVV2 heading and whether any heading contains _ENC; both must
    // be False.
    const std::string script =
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
        "rows = [list(r) for r in sheet.iter_rows(values_only=True)]\n"
        "head = [str(h).upper() for h in rows[0]]\n"
        "for r in rows[1:]:\n"
        "    print(int(r[head.index('ORDERNUM')]), r[head.index('CARDNUM')], "
        "r[head.index('TTYPE')] or '', sep='|')\n"
        "print('CVV2' in head, any('_ENC' in str(h) for h in head))\n";
    // The file's path follows the script as an argument and arrives there as `sys.argv[1]`. Both
    // are quoted because the script itself contains quotes, blanks and line breaks.
    const std::optional<std::string> out = commandOutput(
        std::string(kPython) + " -c " + shellQuoted(script) + " " + shellQuoted(file.string()));
    // Stops the test here when the command gave no output, since the next check dereferences the
    // optional.
    ASSERT_TRUE(out);
    EXPECT_EQ(*out,
              "310|************1111|Authorization\n"
              "320|************1111|Unknown\n"
              "330|************1111|\n"
              "350|************0004|Sale\n"
              "False False\n");
    for (const char* card : {kVisa, kMaster}) {
        EXPECT_EQ(readFile(file).find(card), std::string::npos);
    }
    finish();
}

TEST_P(BatchReportTest, FailedRowsComeInFailureLetterOrder) {
    addBatchRow(
        7, 9, 360, 1360,
        {{"failed", flag(true)}, {"failedtype", text("R")}, {"failreas", text("NDECLINE")}});
    // Added after order 360 and with a higher row id, but its letter E comes before R. The
    // expected order C, E, R therefore can't come from the ids, which run 3, 10, 9.
    addBatchRow(7, 10, 370, 1370,
                {{"senttoicv", flag(false)},
                 {"failed", flag(true)},
                 {"failedtype", text("E")},
                 {"failreas", text("No credit card expiration.")}});
    card_batches::reportFailedRows(session(), 7, "PREVIEW");
    EXPECT_EQ(reports().requests().back().layout, "CCFailed");
    EXPECT_EQ(printed("failedtype"), (std::vector<std::string>{"330:C", "370:E", "360:R"}));
    // The lost rows: sent, not failed, not processed (an authorisation batch).
    update("ccbatch", "ccbatchid", whole(1), {{"processed", flag(true)}});
    // Row 1, order 310, now counts as processed; 330 wasn't sent, and 360 and 370 failed. That
    // leaves 320, 340 and 350. Order 340 is listed although its customer is missing, unlike in the
    // batch report.
    card_batches::reportLostRows(session(), 7, "PRINT");
    EXPECT_EQ(reports().requests().back().layout, "CCLost");
    EXPECT_EQ(printed("paynum"), (std::vector<std::string>{"320:1320", "340:1340", "350:1350"}));
    finish();
}

TEST_P(BatchReportTest, TheFailedRowsReportAsPdfText) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    ensureGuiApplication();
    addBatchRow(
        7, 9, 360, 1360,
        {{"failed", flag(true)}, {"failedtype", text("R")}, {"failreas", text("NDECLINE")}});
    const std::filesystem::path pdf = m_config.home / "ccfailed.pdf";
    platform::ReportCatalog catalog;
    card_batches::registerCardBatchLayouts(catalog);
    PdfInstead writer(catalog, ui(), pdf.string());
    // From here on reports go into the PDF file instead of the recorder, so `printed()` would not
    // see this run.
    m_rig->context->setReports(&writer);
    card_batches::reportFailedRows(session(), 7, "PRINT");
    // The recorder is put back at once, before any check can end the test: `writer` is a local
    // object, and the context must not keep its address after it is gone.
    m_rig->context->setReports(&m_rig->reports);
    int status = 0;
    const std::string text = pdfText(pdf, status);
    // The text is worth checking only if the conversion succeeded, so a failure ends the test
    // here.
    ASSERT_EQ(status, 0);
    EXPECT_NE(text.find("Credit Card Batch - Failed Transactions"), std::string::npos) << text;
    EXPECT_NE(text.find("Batch # 7"), std::string::npos) << text;
    EXPECT_NE(text.find("Failure type: C"), std::string::npos) << text;
    EXPECT_NE(text.find("Failure type: R"), std::string::npos) << text;
    // Also needed for the order check at the end: a missing text is found at `npos`, the largest
    // position, and would count as coming later.
    EXPECT_NE(text.find("NDECLINE"), std::string::npos) << text;
    EXPECT_NE(text.find("************1111"), std::string::npos) << text;
    EXPECT_EQ(text.find(kVisa), std::string::npos);
    // The blank-card row comes before the declined one.
    EXPECT_LT(text.find("Blank card number"), text.find("NDECLINE"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BatchReportTest);

}  // namespace
}  // namespace quorvane::testing

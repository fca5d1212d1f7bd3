/*
 * Checks the customer details print and the text that gathers a customer's comments. One shared
 * data set, written by fill(), mixes rows that must appear with rows that must be left out, and
 * its insertion order differs from the expected print order. Most print tests read the request
 * captured by the rig's recorder, so rows and values are compared without rendering. One test
 * swaps in a service that writes a PDF and reads its text back.
 */
#include "customers/customer_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;
using testing::Fields;

class CustomerPrintTest : public testing::CustomerTest {
protected:
    void sku(const char* item, const char* desc) {
        addDataRow("skus", {{"item", Value(item)}, {"desc", Value(desc)}});
    }
    // Amounts are the same on every line whatever the quantity; lines() leaves them out, so the
    // row comparisons do not depend on them.
    static Fields line(int64_t itemnum, int64_t ordernum, const char* item, int64_t quanto = 1) {
        return {{"itemnum", Value(itemnum)},
                {"ordernum", Value(ordernum)},
                {"item", Value(item)},
                {"quanto", Value(quanto)},
                {"it_unlist", Value(platform::Decimal::parse("12.50").value())},
                {"it_total", Value(platform::Decimal::parse("25.00").value())}};
    }
    /// Customer 1: live and archived orders, clubs and a comment; customer 2: nothing.
    void fill() {
        addCustomer({{"custnum", Value(int64_t{1})},
                     {"firstname", Value("Ada")},
                     {"lastname", Value("Lovelace")}});
        addCustomer({{"custnum", Value(int64_t{2})}, {"lastname", Value("Empty")}});
        sku("A1", "Alpha");
        sku("B2", "Beta");
        // Order 1000002 goes in before 1000001, and its items as 12, 11, 10, so the ascending
        // result must come from the print's own sorting.
        addOrder({{"ordernum", Value(int64_t{1000002})}, {"custnum", Value(int64_t{1})}});
        addOrder({{"ordernum", Value(int64_t{1000001})}, {"custnum", Value(int64_t{1})}});
        addOrder({{"ordernum", Value(int64_t{1000003})}, {"custnum", Value(int64_t{3})}});
        // A line whose item has no skus row is expected to be missing from the print. Archived
        // item QQ below checks the same rule for the archives.
        addDataRow("items", line(12, 1000002, "ZZ"));  // not in skus
        addDataRow("items", line(11, 1000002, "A1", 2));
        addDataRow("items", line(10, 1000002, "B2"));
        addDataRow("items", line(13, 1000001, "A1"));
        addDataRow("items", line(14, 1000003, "A1"));  // another customer's order
        // Gift certificates are tied to a line through gc_itemnum, and their number is appended to
        // the description: item 10 prints as "Beta (GC# G123)".
        addDataRow("giftcert", {{"gc_itemnum", Value(int64_t{10})}, {"gc_gcnum", Value("G123")}});
        addDataRow("giftcert", {{"gc_itemnum", Value(int64_t{13})}, {"gc_gcnum", Value("")}});
        addArchivedRow(2004, "orders",
                       {{"ordernum", Value(int64_t{999})}, {"custnum", Value(int64_t{1})}});
        // Archived items get their description from the live skus table, so 5 prints as Alpha
        // although no skus row is added to the year 2004.
        addArchivedRow(2004, "items", line(5, 999, "A1"));
        addArchivedRow(2003, "orders",
                       {{"ordernum", Value(int64_t{998})}, {"custnum", Value(int64_t{1})}});
        addArchivedRow(2003, "items", line(4, 998, "B2"));
        addArchivedRow(2003, "items", line(3, 998, "QQ"));
        addDataRow("orvello", {{"orvlnum", Value(int64_t{7})}, {"orvlname", Value("Fruit Club")}});
        addDataRow("orvlcust", {{"custnum", Value(int64_t{1})},
                                {"orvlnum", Value(int64_t{7})},
                                {"oc_start", Value(Date(2024, 1, 2))},
                                {"oc_end", Value(Date(2024, 12, 31))},
                                {"ocshiptoct", Value(int64_t{5})},
                                {"ocodr_st", Value("A")}});
        // Has no oc_end, so the print must show an empty date, and its ocodr_st differs from the
        // first row's. Both memberships are expected in the club list.
        addDataRow("orvlcust", {{"custnum", Value(int64_t{1})},
                                {"orvlnum", Value(int64_t{7})},
                                {"oc_start", Value(Date(2023, 6, 1))},
                                {"ocshiptoct", Value(int64_t{0})},
                                {"ocodr_st", Value("D")}});
        // The spaces around the title are deliberate: the comments text is expected to show it
        // trimmed, while the details print does not show titles.
        comment(1, "ABC", Date(2024, 2, 1), "  First call  ", "Wants the catalog.");
        comment(1, "DEF", Date(2024, 2, 9), "Second", "Line one\nLine two");
    }
    void comment(int64_t custnum, const char* salesId, Date date, const char* title,
                 const char* text) {
        addDataRow("custcmts", {{"custnum", Value(custnum)},
                                {"sales_id", Value(salesId)},
                                {"entdate", Value(date)},
                                {"title", Value(title)},
                                {"comments", Value(text)}});
    }
    // Moves the cust area to the customer and returns that record, so it needs a started session.
    // EXPECT_TRUE is used because the ASSERT macros can only return from void functions; after a
    // failed seek, the record returned is not the wanted one.
    platform::Record customerRecord(testing::SessionRig& rig, int64_t custnum) {
        platform::Table* cust = rig.session->area("cust");
        EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
        return cust->record();
    }
    // Flattens each row to ordernum|itemnum|item|desc|custnum|quanto, so one vector comparison
    // covers content, order and row count. Text fields are right-trimmed to keep padding out of
    // the expected strings.
    static std::vector<std::string> lines(const platform::RecordedReport& report) {
        std::vector<std::string> out;
        for (const platform::Record& r : report.records) {
            out.push_back(r.get("ordernum").display() + "|" + r.get("itemnum").display() + "|" +
                          platform::rtrim(r.get("item").text()) + "|" +
                          platform::rtrim(r.get("desc").text()) + "|" + r.get("custnum").display() +
                          "|" + r.get("quanto").display());
        }
        return out;
    }
};

TEST_P(CustomerPrintTest, TheDetailsPrintHoldsEveryLineClubAndCommentOfTheCustomer) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    PrintCustDtl(*rig.session, customerRecord(rig, 1));

    ASSERT_EQ(rig.reports.requests().size(), 1U);
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "custdtls");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    // Rows are sorted by order and then by item, with archived orders 998 and 999 first because
    // their numbers are lower. Of the eight item rows in fill(), ZZ and QQ have no skus row and
    // item 14 belongs to customer 3's order, which leaves five.
    EXPECT_EQ(lines(report), (std::vector<std::string>{
                                 "998|4|B2|Beta|1|1",
                                 "999|5|A1|Alpha|1|1",
                                 "1000001|13|A1|Alpha (GC# BLANK)|1|1",
                                 "1000002|10|B2|Beta (GC# G123)|1|1",
                                 "1000002|11|A1|Alpha|1|2",
                             }));
    EXPECT_EQ(report.values.at("orvlclubs").text(),
              "Fruit Club   01/02/2024  12/31/2024  5\n"
              "Fruit Club   06/01/2023    /  /      0\n");
    // The rule lengths are part of the expected layout: 78 underscores and a space, then 76 dots.
    // The view-all text uses 70 and 63, so the two formats cannot share these strings.
    const std::string under(78, '_');
    const std::string dots(76, '.');
    EXPECT_EQ(report.values.at("custcomm").text(),
              "\n" + under + " \nENTERED BY:  ABC      DATE ENTERED: 02/01/2024\n" + dots +
                  "\nWants the catalog.\n" + "\n" + under +
                  " \nENTERED BY:  DEF      DATE ENTERED: 02/09/2024\n" + dots +
                  "\nLine one\nLine two\n");
    EXPECT_EQ(report.values.at("lastname").text(), "Lovelace");
    // Card data must stay out of the request altogether, both as values and, for cardnum_enc, as a
    // field of the schema.
    EXPECT_EQ(report.values.count("cardnum_enc"), 0U);
    EXPECT_EQ(report.values.count("cvv2"), 0U);
    EXPECT_EQ(report.schema->field("cardnum_enc"), nullptr);

    bool loading = false;
    // Searches the whole history of shown entries, because the wait text is already cleared by the
    // time the print returns, as the check on currentWait() confirms.
    for (const platform::ShownEntry& entry : rig.ui.shown()) {
        loading = loading || (entry.kind == platform::ShownKind::Wait &&
                              entry.text == "Loading Archived Data ...");
    }
    EXPECT_TRUE(loading);
    EXPECT_FALSE(rig.ui.currentWait().has_value());
    EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Message).empty());
    // The work tables are gone once the print is done.
    EXPECT_EQ(rig.session->area("itemtemp"), nullptr);
}

// A customer with no lines still gets a report: one row with zero numbers and empty texts, but
// with custnum set to 2.
TEST_P(CustomerPrintTest, ACustomerWithoutLinesPrintsOneEmptyRow) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    PrintCustDtl(*rig.session, customerRecord(rig, 2));
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(lines(report), std::vector<std::string>{"0|0|||2|0"});
    EXPECT_EQ(report.values.at("orvlclubs").text(), "");
    EXPECT_EQ(report.values.at("custcomm").text(), "");
}

TEST_P(CustomerPrintTest, AMissingYearListShowsItsMessageAndTheLiveLinesStandAlone) {
    installation();
    fill();
    dropDataSetTable("ordrhist");
    testing::SessionRig& rig = start();
    PrintCustDtl(*rig.session, customerRecord(rig, 1));
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    EXPECT_EQ(lines(rig.reports.requests()[0]), (std::vector<std::string>{
                                                    "1000001|13|A1|Alpha (GC# BLANK)|1|1",
                                                    "1000002|10|B2|Beta (GC# G123)|1|1",
                                                    "1000002|11|A1|Alpha|1|2",
                                                }));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(maintenance::kOrdrhistMissingText)});
}

TEST_P(CustomerPrintTest, TheRenderedDetailsReadBackFromThePdf) {
    // Comes first because the PDF is rendered here, unlike in the tests that merely record the
    // request.
    testing::ensureGuiApplication();
    installation();
    fill();
    testing::SessionRig& rig = start();
    registerCustomerLayouts(rig.context->reportLayouts());
    testing::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "custdtls.pdf";
    // Declared after dir, so it is destroyed before the directory object that holds its output
    // path.
    testing::PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    PrintCustDtl(*rig.session, customerRecord(rig, 1));
    // The context was given the address of a local, so the recorder goes back before service ends.
    // It must also precede the assertion below, which leaves the function at once on failure.
    rig.context->setReports(&rig.reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << rig.ui.lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // Looks for separate fragments and not for one whole page, so the spacing and order of the
    // extracted text do not matter. The whole text is printed when a fragment is missing.
    for (const char* expected :
         {"Customer Details", "Customer No: 1", "Ada Lovelace", "Alpha (GC# BLANK)",
          "Beta (GC# G123)", "1000002", "Fruit Club", "12/31/2024", "DATE ENTERED: 02/09/2024",
          "Line one", "Line two"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// Each comment forms a block of rule, date, sales person, title, dots and text, closed by a blank
// line. Customer 2's comment has a default Date, which must print as an empty date, and customer 3
// has no comments, so the result is an empty string.
TEST_P(CustomerPrintTest, ViewAllTextIsEveryCommentInStoredOrder) {
    installation();
    fill();
    comment(2, "ABC", Date(), "", "");
    testing::SessionRig& rig = start();
    const std::string under(70, '_');
    const std::string dots(63, '.');
    EXPECT_EQ(allCommentsText(*rig.session, 1),
              under + "\nDATE ENTERED: 02/01/2024\nSALES PERSON: ABC\n       TITLE: First call\n" +
                  dots + "\nWants the catalog.\n\n" + under +
                  "\nDATE ENTERED: 02/09/2024\nSALES PERSON: DEF\n       TITLE: Second\n" + dots +
                  "\nLine one\nLine two\n\n");
    EXPECT_EQ(allCommentsText(*rig.session, 2),
              under + "\nDATE ENTERED:   /  /    \nSALES PERSON: ABC\n       TITLE: \n" + dots +
                  "\n\n\n");
    EXPECT_EQ(allCommentsText(*rig.session, 3), "");
}

// Needed for the TEST_P bodies above to run, since they get their parameter from here.
QUORVANE_INSTANTIATE_ENGINES(CustomerPrintTest);

}  // namespace
}  // namespace quorvane::customers

/*
 * Checks the label program prtlabs() from the marked rows of "srchtemp" to the report request it
 * makes. A test fills that table through start(), queues the dialog's answers with dialog() and
 * the printer question with expectYesNo(), and then makes the call, because both are consumed
 * while it runs. Labels come from orders or from customers depending on the "prospectsororders"
 * variable, and the rows printed are built in the work table "TClabtmp". Most checks compare the
 * rows of the recorded request, reduced to short strings by labels().
 */
#include "printing/labels.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "order_entry/order_services.h"
#include "printing/document_layouts.h"
#include "printing/printing_modules.h"
#include "printing/document_pdf.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Output = platform::ReportRequest::Output;
using Strings = std::vector<std::string>;

class LabelsTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // Each customer stands for one situation: 1 has a country with a name on file, 2 is marked
        // do-not-mail, 3 has a bad address, 4 has a country code without a "country" row, and 5 is
        // Canadian with a province.
        customer(1, "Adams", "Ann", {{"country", Value("USA")}});
        customer(2, "Baker", "Bo", {{"donotmail", Value(true)}});
        customer(3, "Clark", "Cy", {{"badaddr", Value(true)}});
        customer(4, "Dunn", "Di", {{"country", Value("ZZ")}});
        customer(5, "Evans", "Ed", {{"country", Value("CAN")}, {"province", Value("ON")}});
        appendRow(data(), "country",
                  {{"countrycd", Value("USA")}, {"countrynm", Value("United States")}});
        appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
        // Orders: 7001 to Adams' own address, 7002 to Evans for Adams, 7003 of Baker, 7004
        // for Adams to a ship-to customer that is gone.
        order(7001, 1, 0);
        order(7002, 1, 5);
        order(7003, 2, 0);
        order(7004, 1, 99);
    }

    void customer(int64_t custnum, const char* last, const char* first, const Fields& more) {
        // The street is made from the customer number, so a label reading "5 Main St" shows which
        // customer row its address was taken from.
        Fields fields = {
            {"custnum", Value(custnum)}, {"lastname", Value(last)},
            {"firstname", Value(first)}, {"addr", Value(std::to_string(custnum) + " Main St")},
            {"city", Value("Albany")},   {"state", Value("NY")},
            {"zipcode", Value("12201")}};
        for (const auto& f : more) {
            fields.push_back(f);
        }
        appendRow(data(), "cust", fields);
    }
    void order(int64_t ordernum, int64_t custnum, int64_t shipto) {
        // A shiptocust of 0 means that the order goes to the buyer's own address; any other value
        // is looked up as a customer number.
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"shiptocust", Value(shipto)}});
    }

    /// A session whose `srchtemp` holds the rows given (ordernum or custnum, marked or not)
    /// in `mode`.
    core::Session& start(const std::string& mode, const std::vector<std::pair<int64_t, bool>>& rows,
                         bool byOrder) {
        // byOrder has to agree with mode: it decides which key column is filled, while the
        // variable tells prtlabs() which kind of rows it has. The mark is the text "Yes" or "No",
        // not a logical value.
        core::Session& s = begin();
        s.setMemvar("prospectsororders", Value(mode));
        auto srchtemp = platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("srchtemp"), "srchtemp");
        for (const auto& [number, marked] : rows) {
            Record row(srchtemp->schema());
            row.set(byOrder ? "ordernum" : "custnum", Value(number));
            row.set("selected", Value(marked ? "Yes" : "No"));
            (void)srchtemp->append(row);
        }
        // Ownership passes to the session, so the table is filled completely before this line.
        s.addArea(std::move(srchtemp));
        return s;
    }

    /// The dialog answered: positions used, sheet, preview, two labels; Print pressed.
    void dialog(int skip, size_t sheet = kDefaultLabelSheet, bool preview = false,
                bool two = false) {
        // The handler runs later, inside prtlabs(), when these parameters are gone, so it captures
        // them by value. It first checks the dialog's starting values and calls print() last,
        // because that closes the dialog.
        screens().expectForm<SkipLabs>([=](SkipLabs& d) {
            EXPECT_EQ(d.labform(), "odr5164");
            EXPECT_EQ(d.numtoskip(), 0);
            d.setNumtoskip(skip);
            d.chooseSheet(sheet);
            d.setPreviewfirst(preview);
            d.setPrinttwolabels(two);
            d.print();
        });
    }

    const std::vector<platform::RecordedReport>& reports() { return m_rig->reports.requests(); }

    /// "<first> <last>|<ship city or address>|<country line>" of each label row printed.
    static Strings labels(const platform::RecordedReport& r) {
        // The separators are added even when the columns are empty, so the blank row of a used
        // label position reads " ||".
        Strings out;
        for (const Record& row : r.records) {
            out.push_back(platform::alltrim(platform::textOf(row.get("shfirstnam"))) + " " +
                          platform::alltrim(platform::textOf(row.get("shlastname"))) + "|" +
                          platform::alltrim(platform::textOf(row.get("shaddr"))) + "|" +
                          platform::alltrim(platform::textOf(row.get("cntryline"))));
        }
        return out;
    }
};

TEST_P(LabelsTest, NothingMarkedShowsItsMessageAndOpensNoDialog) {
    // The row is present but not marked, which is treated like having nothing to print: a message
    // appears and no dialog needs to be queued.
    core::Session& s = start("Orders", {{7001, false}}, true);
    EXPECT_EQ(prtlabs(s), 0);
    EXPECT_EQ(messages(), Strings{std::string(kNoLabelsMarkedText)});
    EXPECT_TRUE(reports().empty());
    finish();
}

TEST_P(LabelsTest, CancelInTheDialogPrintsNothing) {
    core::Session& s = start("Orders", {{7001, true}}, true);
    screens().expectForm<SkipLabs>([](SkipLabs& d) { d.cancel(); });
    EXPECT_EQ(prtlabs(s), 0);
    EXPECT_TRUE(reports().empty());
    finish();
}

TEST_P(LabelsTest, OrderLabelsGoToTheShipToAndKeepTheBuyerWhenItIsMissing) {
    // The rows are marked out of order on purpose. 9999 has no order behind it and drops out
    // without a label or a message, leaving four labels for the five marks.
    core::Session& s = start(
        "Orders", {{7004, true}, {7002, true}, {7003, true}, {7001, true}, {9999, true}}, true);
    dialog(0);
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    EXPECT_EQ(prtlabs(s), 0);
    // The missing customer number is padded on the left to ten characters: eight spaces and then
    // 99.
    EXPECT_EQ(messages(), Strings{std::string(kShipToMissingText) + "        99"});
    ASSERT_EQ(reports().size(), 1u);
    const platform::RecordedReport& r = reports().front();
    EXPECT_EQ(r.layout, "odr5164");
    EXPECT_EQ(r.output, Output::PrintDialog);
    EXPECT_EQ(r.labels.skip, 0);
    EXPECT_EQ(r.labels.copies, 1);
    // In order-number order; Baker's do-not-mail does not count for orders.
    EXPECT_EQ(labels(r), (Strings{"Ann Adams|1 Main St|United States", "Ed Evans|5 Main St|Canada",
                                  "Bo Baker|2 Main St|", "Ann Adams|1 Main St|United States"}));
    // Row 1 is order 7002, bought by Adams and shipped to Evans. The ship-to columns carry Evans's
    // details, while lastname still holds the buyer.
    EXPECT_EQ(platform::textOf(r.records[1].get("shprov")), "ON");
    EXPECT_EQ(platform::textOf(r.records[1].get("lastname")), "Adams");
    EXPECT_EQ(s.selected(), "TClabtmp");
    finish();
}

TEST_P(LabelsTest, CustomerLabelsLeaveOutDoNotMailAndBadAddressesAndGoByName) {
    // Of the five marked customers, 2 is dropped for do-not-mail and 3 for its bad address. The
    // others come out as Adams, Dunn, Evans, which is neither the order of marking nor a result of
    // it.
    core::Session& s =
        start("Prospects", {{5, true}, {3, true}, {2, true}, {4, true}, {1, true}}, false);
    dialog(0, 0);
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    EXPECT_EQ(prtlabs(s), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().layout, "odr5160");
    // A country code without a `country` row prints as itself.
    EXPECT_EQ(labels(reports().front()),
              (Strings{"Ann Adams|1 Main St|United States", "Di Dunn|4 Main St|ZZ",
                       "Ed Evans|5 Main St|Canada"}));
    finish();
}

TEST_P(LabelsTest, UsedPositionsComeFirstAndTwoLabelsStandSideBySide) {
    core::Session& s = start("Orders", {{7002, true}, {7001, true}}, true);
    // Three used positions and two copies of two labels make seven rows. The blank rows come
    // first, and the two copies of a label follow each other directly, so the count is 3 + 2 x 2.
    dialog(3, kDefaultLabelSheet, false, true);
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    EXPECT_EQ(prtlabs(s), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(labels(reports().front()),
              (Strings{" ||", " ||", " ||", "Ann Adams|1 Main St|United States",
                       "Ann Adams|1 Main St|United States", "Ed Evans|5 Main St|Canada",
                       "Ed Evans|5 Main St|Canada"}));
    // The work table does the skipping and the copies, not the label options.
    EXPECT_EQ(reports().front().labels.skip, 0);
    EXPECT_EQ(reports().front().labels.copies, 1);
    finish();
}

TEST_P(LabelsTest, APreviewAndNoToThePrinterOnlyPreviews) {
    core::Session& s = start("Orders", {{7001, true}}, true);
    // Sheet index 5 is the last of the list, the one-column dot matrix form. The printer question
    // still comes after a preview was chosen, and No leaves the preview as the single request.
    dialog(0, 5, true);
    ui().expectYesNo(std::string(kSendLabelsQuestion), false);
    EXPECT_EQ(prtlabs(s), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().layout, "odr4145_dot_matrix_one_column");
    EXPECT_EQ(reports().front().output, Output::PreviewPrintDialog);
    finish();
}

TEST_P(LabelsTest, TheDialogKeepsItsValuesInRange) {
    SkipLabs d;
    // The dialog counts as cancelled until print() is called, so closing it in some other way
    // prints nothing.
    EXPECT_TRUE(d.cancelpressed());
    d.setNumtoskip(-4);
    EXPECT_EQ(d.numtoskip(), 0);
    d.chooseSheet(2);
    EXPECT_EQ(d.labform(), "odr5162");
    // An index past the end of the sheet list is ignored and the earlier choice stays, unlike a
    // negative skip, which is raised to 0.
    d.chooseSheet(17);
    EXPECT_EQ(d.labform(), "odr5162");
    d.print();
    EXPECT_FALSE(d.cancelpressed());
    EXPECT_TRUE(d.closed());
}

TEST_P(LabelsTest, The5164SheetReadsBackFromItsPdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = start("Orders", {{7002, true}, {7001, true}}, true);
    // The layouts are registered here because this test renders a real PDF. The other tests look
    // at the recorded request and do without them.
    registerDocumentLayouts(m_rig->context->reportLayouts());
    dialog(1);
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    // The call is made inside the helper, so its return value has to be checked within the lambda.
    const std::string text = testing::printedPdfText(*m_rig, [&] { EXPECT_EQ(prtlabs(s), 0); });
    testing::expectInOrder(text, {"Ann Adams", "1 Main St", "Albany, NY 12201", "United States",
                                  "Ed Evans", "5 Main St", "Canada"});
    finish();
}

TEST_P(LabelsTest, AClientProgramOfHook10PrintsInstead) {
    // The map row switches the hook on and names the program file. The function registered below
    // is found under the bare name "mylabels", without folder or extension.
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(0)},
               {"custom_id", Value(kLabelPrintHook)},
               {"active", Value(true)},
               {"progcall", Value("custom\\mylabels.prg")}});
    core::Session& s = start("Orders", {{7001, true}}, true);
    std::vector<std::string> ran;
    s.customPrograms.add(0, kLabelPrintHook, "mylabels",
                         [&](core::Session& session, const std::vector<Value>& args) {
                             // The replacement gets the layout name and the preview flag as
                             // arguments and reads the rows from "TClabtmp". That table is already
                             // complete: two used positions and one label make 3.
                             ran.push_back(args.at(0).text() + "|" +
                                           (args.at(1).logical() ? "preview" : "print") + "|" +
                                           std::to_string(session.area("TClabtmp")->count()));
                         });
    dialog(2, 1, true);
    // No printer question is queued, because the client program takes over before the point where
    // it would be asked.
    EXPECT_EQ(prtlabs(s), 0);
    EXPECT_EQ(ran, Strings{"odr5161|preview|3"});
    EXPECT_TRUE(reports().empty());
    finish();
}

TEST_P(LabelsTest, TheCustomerScreensOneLabelRunsTheLabelProgram) {
    core::Session& s = begin();
    // Print_Label() belongs to order entry and reaches the label program through the session's
    // modules, so they must be registered first. The test uses begin(), not start(): the search
    // rows for customer 4 are not supplied here.
    registerPrintingModules(s.modules);
    dialog(0);
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    order_entry::Print_Label(s, 4);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(labels(reports().front()), Strings{"Di Dunn|4 Main St|ZZ"});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(LabelsTest);

}  // namespace
}  // namespace quorvane::printing

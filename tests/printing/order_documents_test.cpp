/*
 * Checks the three jobs that print or prepare order documents: the packing slip, the invoice and
 * the header row of an invoice batch. Orders are written straight into the data set, a session is
 * opened with start(), the job is called, and the stored rows are read back through separate table
 * handles. A recording report service keeps the layout, output mode, values and rows of each
 * request without printing. Questions must be queued on ui() before the call, in the order they
 * will be asked. The slip tests centre on one rule, that an order is stamped as packed after its
 * slip has really printed; the invoice tests centre on one number shared by the orders of a
 * payment.
 */
#include "printing/order_documents.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_printing.h"
#include "printing/print_batch_layouts.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/document_pdf.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Output = platform::ReportRequest::Output;

// Stamps are compared with this date at 14:07:09, the moment at which the test session's clock
// stands.
const Date kToday(2024, 3, 5);
const Date kEarlier(2024, 2, 20);

// Amounts are built as decimals from text so that sums compare exactly. The text must parse,
// because the result is dereferenced at once.
Value money(const char* text) {
    return Value(*Decimal::parse(text));
}

constexpr int64_t kOrder = 5001;
constexpr int64_t kPayment = 77;
constexpr int64_t kBuyer = 10;
constexpr int64_t kReceiver = 11;

class OrderDocumentsTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // The company name is part of the basic setup because a slip is refused when there is
        // neither a name nor a logo.
        setDatacfg({{"co_name", Value("Quorvane Goods")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(kBuyer)},
                   {"firstname", Value("Pat")},
                   {"lastname", Value("Buyer")},
                   {"addr", Value("1 Main St")},
                   {"city", Value("Albany")},
                   {"state", Value("NY")},
                   {"zipcode", Value("12201")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(kReceiver)},
                   {"firstname", Value("Lee")},
                   {"lastname", Value("Receiver")},
                   {"addr", Value("9 Elm Rd")},
                   {"city", Value("Troy")},
                   {"state", Value("NY")},
                   {"zipcode", Value("12180")}});
        // The three methods differ in smtype, which decides the special banner: G gives none, O
        // gives "Overnight" and S gives "2nd Day Air". smname is printed as the carrier banner.
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(1)}, {"smname", Value("UPS Ground")}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(2)}, {"smname", Value("Next Day Air")}, {"smtype", Value("O")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(3)}, {"smname", Value("Second Day")}, {"smtype", Value("S")}});
        appendRow(data(), "payments", {{"paynum", Value(kPayment)}, {"collected", money("30.00")}});
    }

    void setDatacfg(const Fields& fields) {
        // The table is opened under its own alias, apart from the "datacfg" area that start()
        // opens in the session. Columns not named in fields keep their values, so settings from
        // several calls add up.
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_fix");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    /// A processed order of the buyer on payment kPayment with two lines, and `more` over it.
    void addOrder(int64_t ordernum, const Fields& more = {}, int64_t paynum = kPayment) {
        // The default amounts agree with each other: 20.00 + 1.60 tax + 4.00 shipping - 1.00
        // discount = 24.60.
        Fields fields = {{"ordernum", Value(ordernum)}, {"custnum", Value(kBuyer)},
                         {"processed", Value(true)},    {"paynum", Value(paynum)},
                         {"shipvia", Value(1)},         {"subtotal", money("20.00")},
                         {"tax", money("1.60")},        {"shipping", money("4.00")},
                         {"odr_disc", money("1.00")},   {"odr_total", money("24.60")}};
        // Overrides are appended after the defaults, so a column that appears twice, such as
        // "processed" in a refusal case, ends with the value from more.
        for (const auto& f : more) {
            fields.push_back(f);
        }
        appendRow(data(), "orders", fields);
        // SKUs carry the order number, as in "MUG-5001", so a printed line can be traced to its
        // order and orders added later do not repeat a SKU.
        for (const char* sku : {"MUG", "CUP"}) {
            addSku(sku + std::string("-") + std::to_string(ordernum));
        }
        // Line numbers come from the order number: order 5001 gets 50011 and 50012. A test that
        // adds a third line continues with 50013.
        appendRow(data(), "items",
                  {{"itemnum", Value(ordernum * 10 + 1)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value("MUG-" + std::to_string(ordernum))},
                   {"quanto", Value(2)}});
        appendRow(data(), "items",
                  {{"itemnum", Value(ordernum * 10 + 2)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value("CUP-" + std::to_string(ordernum))},
                   {"quanto", Value(1)}});
    }

    void addSku(const std::string& sku) {
        appendRow(data(), "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
        appendRow(data(), "skumast", {{"sku", Value(sku)}, {"defaultdsc", Value(sku + " desc")}});
    }

    /// JOE's session with `datacfg` open and the standard slip form.
    core::Session& start() {
        core::Session& s = begin();
        // This login is what the slip writes into packslpid and what the invoice hook receives as
        // its argument.
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        // Without this variable filled, the slip falls back to another form; the tests that care
        // about the form overwrite it after start().
        s.setMemvar("dftpackingslip", Value("packslp1"));
        registerPrintBatchLayouts(m_rig->context->reportLayouts());
        return s;
    }

    Record stored(const char* table, const char* key, int64_t value) {
        // Reads the data set itself through a second handle, so a check sees what was really
        // written and not what the session holds in its own area. The rows are scanned from the
        // top, which needs no index. A missing key is reported as a failure, and the caller still
        // gets a record back.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_fix");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key).integer() == value) {
                return t->record();
            }
        }
        ADD_FAILURE() << "no " << table << " " << value;
        return t->record();
    }
    Record order(int64_t ordernum) { return stored("orders", "ordernum", ordernum); }

    const std::vector<platform::RecordedReport>& reports() { return m_rig->reports.requests(); }
    /// A value handed to the layout, as text.
    static std::string value(const platform::RecordedReport& r, const char* name) {
        auto it = r.values.find(name);
        if (it == r.values.end()) {
            return "<none>";
        }
        const Value& v = it->second;
        if (v.isInteger()) {
            return std::to_string(v.integer());
        }
        // Decimals are shown with two places, so expected amounts are written as "50.00" and not
        // "50".
        if (v.isDecimal()) {
            return v.decimal().toString(2);
        }
        if (v.isLogical()) {
            return v.logical() ? "Y" : "N";
        }
        return platform::textOf(v);
    }
};

// --- the packing slip -----------------------------------------------------------------------

/// A refused slip: the number asked for, the stored order 5001 (`order` over the standard
/// one) and the data set's settings.
struct RefusalCase {
    const char* name;
    std::optional<int64_t> ordernum;
    Fields order;
    Fields datacfg;
    std::string message;
};

// An unknown order and an unprocessed one share a message, while a payment problem names the
// payment number. The fixture stores payment 77 alone, so 78 stands for a payment that does not
// exist.
const std::vector<RefusalCase> kRefusals = {
    {"NoArgument", std::nullopt, {}, {}, std::string(kNoSlipParameterText)},
    {"ZeroOrder", 0, {}, {}, std::string(kInvalidSlipOrderText)},
    {"NegativeOrder", -3, {}, {}, std::string(kInvalidSlipOrderText)},
    {"NoCompanyName", kOrder, {}, {{"co_name", Value("")}}, std::string(kNoCompanyNameText)},
    {"UnknownOrder", 4242, {}, {}, std::string(kSlipNotProcessedText)},
    {"NotProcessed", kOrder, {{"processed", Value(false)}}, {}, std::string(kSlipNotProcessedText)},
    {"PaymentZero", kOrder, {{"paynum", Value(0)}}, {}, slipPaymentMissingText(0)},
    {"PaymentMissing", kOrder, {{"paynum", Value(78)}}, {}, slipPaymentMissingText(78)},
};

TEST_P(OrderDocumentsTest, EachRefusalShowsItsMessageAndWritesNothing) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // The passes reuse order number 5001 with different fields, so the rows of the previous
        // pass have to go first.
        emptyTable("orders");
        emptyTable("items");
        addOrder(kOrder, c.order);
        // The name is put back before the case's own settings are applied; otherwise the empty
        // name of "NoCompanyName" would stay and change the refusals after it.
        setDatacfg({{"co_name", Value("Quorvane Goods")}});
        setDatacfg(c.datacfg);
        // The order is read before the session starts and compared after the refusal, which shows
        // that a refused slip leaves its stamp columns as they were.
        const Record before = order(kOrder);
        core::Session& s = start();
        EXPECT_EQ(Print_Packing_Slip(s, c.ordernum), -1);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(reports().empty());
        const Record after = order(kOrder);
        for (const char* f : {"packslpdt", "packslpid", "psprtdate", "shiptrack", "fxshipdate"}) {
            EXPECT_EQ(platform::textOf(after.get(f)), platform::textOf(before.get(f))) << f;
        }
        finish();
    }
}

TEST_P(OrderDocumentsTest, TheLogoStandsInForTheCompanyName) {
    addOrder(kOrder);
    // An empty name alone is refused, as the "NoCompanyName" case shows. The logo setting is the
    // one difference here, and it lets the slip through.
    setDatacfg({{"co_name", Value("")}, {"uselogo", Value(true)}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    EXPECT_EQ(reports().size(), 1u);
    finish();
}

TEST_P(OrderDocumentsTest, TheModuleFormRefusesMissingAndNonNumericArguments) {
    addOrder(kOrder);
    core::Session& s = start();
    // The overload taking a list tells an empty list from a wrong type. The text "5001" is not
    // converted to a number, although such an order exists, and gets the invalid order message.
    EXPECT_EQ(Print_Packing_Slip(s, std::vector<Value>{}), -1);
    EXPECT_EQ(Print_Packing_Slip(s, std::vector<Value>{Value("5001")}), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoSlipParameterText),
                                                    std::string(kInvalidSlipOrderText)}));
    EXPECT_TRUE(reports().empty());
    finish();
}

TEST_P(OrderDocumentsTest, AFirstSlipPrintsStraightToThePrinterAndStampsTheOrder) {
    // The order has a separate receiver, so the buyer must appear as bill_name and the receiver as
    // ship_name.
    addOrder(kOrder, {{"shiptocust", Value(kReceiver)}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    ASSERT_EQ(reports().size(), 1u);
    const platform::RecordedReport& r = reports().front();
    EXPECT_EQ(r.layout, "packslp1");
    EXPECT_EQ(r.output, Output::PrintDefault);
    EXPECT_EQ(value(r, "formnm"), "P");
    EXPECT_EQ(value(r, "batchno"), "0");
    EXPECT_EQ(value(r, "ordernum"), "5001");
    EXPECT_EQ(value(r, "bill_name"), "Pat Buyer");
    EXPECT_EQ(value(r, "ship_name"), "Lee Receiver");
    EXPECT_EQ(value(r, "shippingcarrierbanner"), "UPS Ground");
    EXPECT_EQ(value(r, "specialshippingbanner"), "");
    EXPECT_EQ(value(r, "gwbannerflag"), "N");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(platform::textOf(r.records[0].get("item")), "MUG-5001");
    EXPECT_EQ(platform::textOf(r.records[1].get("item")), "CUP-5001");

    // One print sets two pairs of stamps: packslpid and packslpdt for who packed and when,
    // psprtdate and psprttime for the print itself. shiptrack stays empty because this is not a
    // pack and hold order.
    const Record after = order(kOrder);
    EXPECT_EQ(after.get("packslpid").text(), "JOE");
    EXPECT_EQ(after.get("packslpdt").dateTime(), DateTime(kToday, 14, 7, 9));
    EXPECT_EQ(after.get("psprtdate").date(), kToday);
    EXPECT_EQ(platform::textOf(after.get("psprttime")), "14:07:09");
    EXPECT_EQ(platform::textOf(after.get("shiptrack")), "");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(OrderDocumentsTest, APrintedSlipMovesThePrintBasisMembershipsDueDate) {
    addOrder(kOrder, {{"rpclubnum", Value(int64_t{12})}});
    // use_prtdt makes the print date drive this membership. Two weeks from 2024-03-05 is
    // 2024-03-19, which becomes the next due date, and the print date itself is kept in lastprtdt.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{12})},
               {"custnum", Value(kBuyer)},
               {"use_prtdt", Value(true)},
               {"freq_unit", Value("W")},
               {"freq_weeks", Value(int64_t{2})}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    const Record club = stored("clubs", "ocnum", 12);
    EXPECT_EQ(club.get("lastprtdt").date(), kToday);
    EXPECT_EQ(club.get("nextduedat").date(), Date(2024, 3, 19));
    finish();
}

TEST_P(OrderDocumentsTest, AnEmptySlipSettingPrintsTheStandardSlip) {
    addOrder(kOrder);
    core::Session& s = start();
    // The fallback for an empty setting is "PackSlp2", a different form from the "packslp1" that
    // start() sets.
    s.setMemvar("dftpackingslip", Value(""));
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().layout, "PackSlp2");
    finish();
}

TEST_P(OrderDocumentsTest, ASlipFormIsFoundByItsFileNameAndAnUnknownOneIsRefused) {
    addOrder(kOrder);
    core::Session& s = start();
    // Folder, extension and letter case are dropped before the form is looked up, so this path
    // finds the layout "packslp1".
    s.setMemvar("dftpackingslip", Value("C:\\QX\\Custom\\PACKSLP1.FRX"));
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().layout, "packslp1");

    addOrder(5002);
    // The second form has no registered layout. The message repeats the setting with its full
    // path, no further report is made, and order 5002 stays unstamped.
    s.setMemvar("dftpackingslip", Value("C:\\QX\\Custom\\myslip.frx"));
    EXPECT_EQ(Print_Packing_Slip(s, 5002), -1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{slipFormMissingText("C:\\QX\\Custom\\myslip.frx")});
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_TRUE(order(5002).get("packslpdt").isEmpty());
    finish();
}

TEST_P(OrderDocumentsTest, ABatchPrintDateStaysAndOnlyThePackedStampsChange) {
    // psprtdate and psprttime record the first print, here one from a batch. A later single slip
    // leaves both alone and still writes the packed stamps.
    addOrder(kOrder, {{"psprtdate", Value(kEarlier)}, {"psprttime", Value("09:15:00")}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    const Record after = order(kOrder);
    EXPECT_EQ(after.get("psprtdate").date(), kEarlier);
    EXPECT_EQ(platform::textOf(after.get("psprttime")), "09:15:00");
    EXPECT_EQ(after.get("packslpid").text(), "JOE");
    finish();
}

TEST_P(OrderDocumentsTest, FourYesPrintAndANoAtAnyOfThemStampsNothing) {
    // A slip printed before by ANN and since shipped; the question answered No (0: none).
    for (int noAt = 0; noAt <= 4; ++noAt) {
        SCOPED_TRACE(noAt);
        // Each pass works on an order of its own, 5001 to 5005, so stamps written in one pass
        // cannot affect the questions of the next.
        const int64_t ordernum = kOrder + noAt;
        const DateTime earlier(kEarlier, 10, 0, 0);
        // The packed stamps bring up the first two questions, and the tracking number and ship
        // date the third. The fourth is a last confirmation.
        addOrder(ordernum, {{"packslpdt", Value(earlier)},
                            {"packslpid", Value("ANN")},
                            {"psprtdate", Value(kEarlier)},
                            {"shiptrack", Value("1Z999")},
                            {"fxshipdate", Value(kEarlier)}});
        core::Session& s = start();
        const std::vector<std::string> questions = {
            std::string(kSlipPrintedByQuestion) + "ANN" + std::string(kSlipPrintedByQuestionEnd),
            std::string(kSlipDuplicateQuestion), std::string(kSlipShippedQuestion),
            std::string(kSlipSureQuestion)};
        for (int i = 0; i < 4; ++i) {
            // noAt counts from 1 while i counts from 0. With noAt = 2 the first question gets Yes
            // and the second No, and queueing stops there because the slip gives up without asking
            // the rest. With noAt = 0 all four get Yes.
            const bool yes = noAt != i + 1;
            ui().expectYesNo(questions[static_cast<size_t>(i)], yes);
            if (!yes) {
                break;
            }
        }
        const int result = Print_Packing_Slip(s, ordernum);
        const Record after = order(ordernum);
        if (noAt == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(reports().size(), 1u);
            EXPECT_EQ(after.get("packslpid").text(), "JOE");
        } else {
            // A single No ends the job like a refusal: -1 is returned, nothing is printed, and the
            // stamps made by ANN stay.
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(reports().empty());
            EXPECT_EQ(after.get("packslpid").text(), "ANN");
            EXPECT_EQ(after.get("packslpdt").dateTime(), earlier);
        }
        EXPECT_EQ(platform::textOf(after.get("shiptrack")), "1Z999");
        finish();
    }
}

TEST_P(OrderDocumentsTest, APackAndHoldSlipSetsTheFutureHoldAndASecondPrintAsksAllFour) {
    // A pack and hold order has no real shipment yet, so its first slip writes the placeholder
    // "FUTURE HOLD" with today's date. The history line is added to the existing status text after
    // a carriage return.
    addOrder(kOrder, {{"shphold", Value(true)}, {"odrstatus", Value("Entered 03/01/2024")}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    Record after = order(kOrder);
    EXPECT_EQ(after.get("shiptrack").text(), "FUTURE HOLD");
    EXPECT_EQ(after.get("fxshipdate").date(), kToday);
    EXPECT_EQ(platform::textOf(after.get("odrstatus")),
              "Entered 03/01/2024\rFUTURE HOLD PACKED ON 03/05/2024");

    // The first print left both the packed stamps and the placeholder tracking number. That is why
    // this second print goes through the duplicate questions and the shipped question as well.
    ui().expectYesNo(std::string(kSlipPrintedByQuestion) + "JOE", true);
    ui().expectYesNo(std::string(kSlipDuplicateQuestion), true);
    ui().expectYesNo(std::string(kSlipShippedQuestion), true);
    ui().expectYesNo(std::string(kSlipSureQuestion), true);
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    after = order(kOrder);
    EXPECT_EQ(after.get("shiptrack").text(), "FUTURE HOLD");
    // One history line per shipment of the placeholder: the second slip writes it again.
    EXPECT_EQ(platform::textOf(after.get("odrstatus")),
              "Entered 03/01/2024\rFUTURE HOLD PACKED ON 03/05/2024\rFUTURE HOLD PACKED ON "
              "03/05/2024");
    EXPECT_EQ(reports().size(), 2u);
    finish();
}

TEST_P(OrderDocumentsTest, APackAndHoldOrderWithARealTrackingNumberKeepsIt) {
    // No slip has been printed for this order, so the two duplicate questions are left out. The
    // tracking number alone leads to the shipped and final questions.
    addOrder(
        kOrder,
        {{"shphold", Value(true)}, {"shiptrack", Value("1Z123")}, {"fxshipdate", Value(kEarlier)}});
    core::Session& s = start();
    ui().expectYesNo(std::string(kSlipShippedQuestion), true);
    ui().expectYesNo(std::string(kSlipSureQuestion), true);
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    const Record after = order(kOrder);
    // The placeholder is written only where there is no tracking number yet. A real one is kept
    // together with its ship date, and no history line is added, but the slip is still stamped as
    // packed.
    EXPECT_EQ(after.get("shiptrack").text(), "1Z123");
    EXPECT_EQ(after.get("fxshipdate").date(), kEarlier);
    EXPECT_EQ(platform::textOf(after.get("odrstatus")), "");
    EXPECT_EQ(after.get("packslpid").text(), "JOE");
    finish();
}

struct BannerCase {
    const char* name;
    int64_t shipvia;
    // The flag stored in the order before printing; overnightAfter is what the order must hold
    // once the slip is done.
    bool overnightBefore;
    const char* special;
    const char* carrier;
    bool overnightAfter;
};

TEST_P(OrderDocumentsTest, TheShipMethodGivesTheBannersAndTheOvernightFlag) {
    // Method 2 sets the overnight flag from its type. Number 9 has no "shipmeth" row, so both
    // banners are empty and the flag keeps the true it had before.
    const std::vector<BannerCase> cases = {
        {"Ground", 1, false, "", "UPS Ground", false},
        {"Overnight", 2, false, "Overnight", "Next Day Air", true},
        {"SecondDay", 3, false, "2nd Day Air", "Second Day", false},
        {"UnknownMethodKeepsTheFlag", 9, true, "", "", true}};
    int64_t ordernum = kOrder;
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted up before use, so the cases run on orders 5002 to 5005.
        ++ordernum;
        addOrder(ordernum,
                 {{"shipvia", Value(c.shipvia)}, {"overnight", Value(c.overnightBefore)}});
        core::Session& s = start();
        EXPECT_EQ(Print_Packing_Slip(s, ordernum), 0);
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(value(reports().front(), "specialshippingbanner"), c.special);
        EXPECT_EQ(value(reports().front(), "shippingcarrierbanner"), c.carrier);
        EXPECT_EQ(order(ordernum).get("overnight").logical(), c.overnightAfter);
        finish();
    }
}

TEST_P(OrderDocumentsTest, ACancelledOrFailedPrintStampsNothing) {
    // Pack and hold with an overnight method would change the most columns on success: the packed
    // stamps, the placeholder and the overnight flag. All of them have to be empty or false below.
    addOrder(kOrder, {{"shphold", Value(true)}, {"shipvia", Value(2)}});
    for (platform::ReportOutcome outcome :
         {platform::ReportOutcome::Cancelled, platform::ReportOutcome::Failed}) {
        core::Session& s = start();
        // The outcome is set after start(), on the session that will print. The request is still
        // recorded when it is cancelled or fails, so one report is expected although the result is
        // -1.
        m_rig->reports.setOutcome(outcome);
        EXPECT_EQ(Print_Packing_Slip(s, kOrder), -1);
        EXPECT_EQ(reports().size(), 1u);
        const Record after = order(kOrder);
        for (const char* f : {"packslpdt", "packslpid", "psprtdate", "psprttime", "shiptrack",
                              "fxshipdate", "odrstatus"}) {
            EXPECT_TRUE(after.get(f).isEmpty()) << f << " " << platform::textOf(after.get(f));
        }
        EXPECT_FALSE(after.get("overnight").logical());
        finish();
    }
}

TEST_P(OrderDocumentsTest, TheGiftWrapBannerFollowsTheLines) {
    addOrder(kOrder);
    addSku("WRAP");
    // One line with gwcharge set is enough to turn the banner on for the whole slip; the two
    // ordinary lines do not have it.
    appendRow(data(), "items",
              {{"itemnum", Value(kOrder * 10 + 3)},
               {"ordernum", Value(kOrder)},
               {"item", Value("WRAP")},
               {"gwcharge", Value(true)}});
    core::Session& s = start();
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(value(reports().front(), "gwbannerflag"), "Y");
    finish();
}

TEST_P(OrderDocumentsTest, TheSlipReadsBackFromItsPdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    addOrder(kOrder, {{"shiptocust", Value(kReceiver)}, {"shipvia", Value(2)}});
    core::Session& s = start();
    const std::string text =
        testing::printedPdfText(*m_rig, [&] { EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0); });
    // The texts must appear in this sequence, which checks the slip from its heading through
    // banners and addresses down to the lines, and not merely that they are present.
    testing::expectInOrder(text, {"Order #: 5001", "Overnight", "Next Day Air", "Pat Buyer",
                                  "1 Main St", "Lee Receiver", "9 Elm Rd", "MUG-5001", "CUP-5001"});
    EXPECT_EQ(order(kOrder).get("packslpid").text(), "JOE");
    finish();
}

TEST_P(OrderDocumentsTest, AnOrderHeldByAnotherWorkstationPrintsButIsNotStampedHalfWay) {
    addOrder(kOrder, {{"shphold", Value(true)}});
    // A second session plays the other workstation. Its handle locks the first row, which is the
    // single order stored, and it has to stay in scope until the slip is done, since the lock
    // belongs to it.
    testing::SessionRig& other = newDataSetSession();
    auto held =
        other.context->store().dataSet("maindata")->open(*m_registry.find("orders"), "orders_held");
    held->goTop();
    ASSERT_TRUE(held->lock(platform::LockRetry{}));
    core::Session& s = start();
    // The paper is already out when the stamping fails, so the call still returns 0 and the user
    // gets a message. The stamps go on together or not at all: none of the listed columns may be
    // filled.
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    EXPECT_EQ(reports().size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages().front().find("not marked as packed"), std::string::npos);
    const Record after = order(kOrder);
    for (const char* f : {"packslpdt", "packslpid", "psprtdate", "shiptrack", "fxshipdate"}) {
        EXPECT_TRUE(after.get(f).isEmpty()) << f;
    }
    finish();
}

/// A report service that accepts the slip and, while it prints, lets another user remove
/// every order.
class RemovingReports : public platform::ReportService {
public:
    explicit RemovingReports(std::function<void()> remove) : m_remove(std::move(remove)) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        layouts.push_back(request.layout);
        // The removal happens inside run(), which places it after the slip has checked the order
        // and before it stamps it.
        m_remove();
        return platform::ReportOutcome::Done;
    }
    std::vector<std::string> layouts;

private:
    std::function<void()> m_remove;
};

TEST_P(OrderDocumentsTest, AnOrderRemovedWhileItsSlipPrintsIsSaidToBeUnstamped) {
    addOrder(kOrder);
    core::Session& s = start();
    RemovingReports removing([this] { emptyTable("orders"); });
    // The context now points to a local object. The rig's own service is put back right after the
    // call, before the local one goes out of scope.
    m_rig->context->setReports(&removing);
    EXPECT_EQ(Print_Packing_Slip(s, kOrder), 0);
    m_rig->context->setReports(&m_rig->reports);
    // The slip did go out and 0 was returned. With no row left to stamp, the user is told that the
    // order is not marked as packed.
    EXPECT_EQ(removing.layouts, std::vector<std::string>{"packslp1"});
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The packing slip of order # 5001 printed, but the order is no "
                              "longer in the ORDERS table: it is not marked as packed."});
    finish();
}

// --- the invoice ----------------------------------------------------------------------------

TEST_P(OrderDocumentsTest, TwoPaymentsFromAFreshCounterGetTheFirstNumbersAndAReprintKeepsIt) {
    // A counter that has not been used starts at beg_inv_no, so the first payment gets 1000 and
    // the next 1001.
    setDatacfg({{"beg_inv_no", Value(1000)}});
    appendRow(data(), "payments", {{"paynum", Value(88)}});
    addOrder(kOrder);
    addOrder(5002, {}, 88);
    core::Session& s = start();
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, kPayment), 1000);
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, 88), 1001);
    // The orders of this payment already carry 1000, so the reprint takes that number from them
    // and the counter does not move.
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, kPayment), 1000);
    EXPECT_EQ(order(kOrder).get("invoice_no").integer(), 1000);
    EXPECT_EQ(order(5002).get("invoice_no").integer(), 1001);
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(value(reports()[2], "invoice_no"), "1000");
    EXPECT_EQ(reports()[0].layout, "invoice");
    EXPECT_EQ(reports()[0].output, Output::PrintDefault);
    finish();
}

TEST_P(OrderDocumentsTest, APaymentOfThreeOrdersPrintsOneInvoiceOverAllTheirLinesAndSums) {
    addOrder(kOrder);
    addOrder(5002, {{"subtotal", money("10.00")}, {"odr_total", money("12.50")}});
    addOrder(5003, {{"tax", money("0.40")}, {"odr_disc", money("0.00")}});
    addOrder(5004, {}, 99);  // another payment's order
    core::Session& s = start();
    // The caller's position is set up on purpose: "orders" stands on row 5004, which is not part
    // of the invoice, and "datacfg" is the selected area. The invoice has to read through the
    // orders and still leave both as it found them.
    core::OPENTABLE(s, "orders", s.dataSet.datadir, core::ModeClause::Default, "ordernum");
    ASSERT_TRUE(s.area("orders")->seek(Value(int64_t{5004}), platform::SeekMode::Exact));
    s.select("datacfg");
    const int64_t number = Print_Invoice(s, kBuyer, 0, kPayment);
    // No beg_inv_no is set in this test, so numbering starts at 1.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(s.selected(), "datacfg");
    // The caller's orders keep their order and row.
    EXPECT_EQ(s.area("orders")->order(), "ordernum");
    EXPECT_EQ(s.area("orders")->get("ordernum").integer(), 5004);
    for (int64_t o : {kOrder, int64_t{5002}, int64_t{5003}}) {
        EXPECT_EQ(order(o).get("invoice_no").integer(), number) << o;
    }
    EXPECT_EQ(order(5004).get("invoice_no").integer(), 0);
    ASSERT_EQ(reports().size(), 1u);
    const platform::RecordedReport& r = reports().front();
    std::vector<std::string> items;
    for (const Record& row : r.records) {
        items.push_back(platform::textOf(row.get("item")));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"MUG-5001", "CUP-5001", "MUG-5002", "CUP-5002",
                                               "MUG-5003", "CUP-5003"}));
    // Sums over the three orders: subtotal 20 + 10 + 20, total 24.60 + 12.50 + 24.60, tax 1.60 +
    // 1.60 + 0.40, discount 1 + 1 + 0, and shipping 3 x 4. Order 5004 belongs to payment 99 and
    // adds nothing.
    EXPECT_EQ(value(r, "subtotal"), "50.00");
    EXPECT_EQ(value(r, "odr_total"), "61.70");
    EXPECT_EQ(value(r, "tax"), "3.60");
    EXPECT_EQ(value(r, "odr_disc"), "2.00");
    EXPECT_EQ(value(r, "shipping"), "12.00");
    // The summary table stays open in the session after the call, and its single row holds the
    // same sums together with the payment number.
    platform::Table* summary = s.area("temp_orderttl");
    ASSERT_NE(summary, nullptr);
    summary->goTop();
    EXPECT_EQ(summary->get("sum_subttl").decimal(), *Decimal::parse("50.00"));
    EXPECT_EQ(summary->get("sum_odrttl").decimal(), *Decimal::parse("61.70"));
    EXPECT_EQ(summary->get("sum_ship").decimal(), *Decimal::parse("12.00"));
    EXPECT_EQ(summary->get("paynum").integer(), kPayment);
    finish();
}

struct CollectedCase {
    const char* name;
    // Set on the order, not on the payment. It decides whether the payment's collected amount
    // appears on the invoice and whether the payment gets an invoice date.
    bool settled;
    std::optional<Date> invoiceDtBefore;
    const char* collected;
    std::optional<Date> invoiceDtAfter;
};

TEST_P(OrderDocumentsTest, CollectedAndTheFirstInvoiceDateFollowTheSettlement) {
    const std::vector<CollectedCase> cases = {
        {"NotSettled", false, std::nullopt, "0.00", std::nullopt},
        {"Settled", true, std::nullopt, "30.00", kToday},
        {"SettledKeepsItsFirstDate", true, kEarlier, "30.00", kEarlier}};
    int64_t paynum = 100;
    for (const CollectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++paynum;
        // The payment has 30.00 collected in each case. An unsettled order shows 0.00 all the
        // same, so the printed figure does not simply copy the column.
        Fields payment = {{"paynum", Value(paynum)}, {"collected", money("30.00")}};
        if (c.invoiceDtBefore) {
            payment.emplace_back("invoice_dt", Value(*c.invoiceDtBefore));
        }
        appendRow(data(), "payments", payment);
        // The order number follows from the payment number, so payment 101 gets order 10100 and
        // the cases do not share orders.
        addOrder(paynum * 100, {{"settled", Value(c.settled)}}, paynum);
        core::Session& s = start();
        EXPECT_GT(Print_Invoice(s, kBuyer, 0, paynum), 0);
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(value(reports().front(), "vn_collected"), c.collected);
        const Value dt = stored("payments", "paynum", paynum).get("invoice_dt");
        // A date that is already stored marks the first invoice and is kept; today's date is
        // written just where the column was empty and the order is settled.
        if (c.invoiceDtAfter) {
            EXPECT_EQ(dt.date(), *c.invoiceDtAfter);
        } else {
            EXPECT_TRUE(dt.isEmpty());
        }
        finish();
    }
}

TEST_P(OrderDocumentsTest, APaymentWithoutOrdersGivesMinusOneAndNoNumber) {
    // The one order has payment number 0, so payment 77 exists but has no orders. The result is -1
    // without a message, unlike the slip, which explains its refusals.
    addOrder(kOrder, {}, 0);
    core::Session& s = start();
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, kPayment), -1);
    // Orders without a payment share none: payment number 0 invoices nothing.
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, 0), -1);
    EXPECT_EQ(order(kOrder).get("invoice_no").integer(), 0);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(OrderDocumentsTest, TheSupportLoginInDebugModePreviewsTheInvoice) {
    addOrder(kOrder);
    core::Session& s = start();
    // Both the login and debug mode are set here. Together they turn the direct print into a
    // preview.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    // In this mode the missing counter record is brought up as a question. With Yes the counter is
    // started and the invoice gets number 1.
    ui().expectYesNo("Record not found in RECNOS table for orders / invoice_no.", true);
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, kPayment), 1);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front().output, Output::PreviewPrintDialog);
    finish();
}

TEST_P(OrderDocumentsTest, TheInvoiceReadsBackFromItsPdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    setDatacfg({{"beg_inv_no", Value(1000)}});
    addOrder(kOrder);
    addOrder(5002);
    core::Session& s = start();
    // The invoice form belongs to order entry, so its layouts are registered in addition to those
    // from start() before a real PDF can be made.
    order_entry::registerOrderPrintingLayouts(m_rig->context->reportLayouts());
    const std::string text = testing::printedPdfText(
        *m_rig, [&] { EXPECT_EQ(Print_Invoice(s, kBuyer, kReceiver, kPayment), 1000); });
    // The orders name no ship-to customer, so "Lee Receiver" comes from the argument of
    // Print_Invoice(). The lines of both orders print before the totals, which are 2 x 20.00 =
    // 40.00 and 2 x 24.60 = 49.20.
    testing::expectInOrder(
        text, {"Order #: 5001", "Invoice #: 1000", "Pat Buyer", "Lee Receiver", "MUG-5001",
               "CUP-5001", "MUG-5002", "CUP-5002", "Subtotal: 40.00", "Total: 49.20"});
    finish();
}

TEST_P(OrderDocumentsTest, AClientProgramOfHook23PrintsInsteadAndTheNumberStays) {
    addOrder(kOrder);
    // The map row enables the hook and names the program file; the function registered below is
    // matched by its bare name "myinvoice".
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(0)},
               {"custom_id", Value(kInvoicePrintHook)},
               {"active", Value(true)},
               {"progcall", Value("custom\\myinvoice.prg")}});
    core::Session& s = start();
    std::vector<std::string> ran;
    s.customPrograms.add(0, kInvoicePrintHook, "myinvoice",
                         [&](core::Session& session, const std::vector<Value>& args) {
                             ran.push_back(args.at(0).text());
                             // The lines must already be in the "itemtemp" area when the client
                             // program starts, since its argument is just the login and not the
                             // invoice data.
                             EXPECT_NE(session.area("itemtemp"), nullptr);
                         });
    EXPECT_EQ(Print_Invoice(s, kBuyer, 0, kPayment), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"JOE"});
    EXPECT_TRUE(reports().empty());
    // The number is given out and stored on the order even though the standard report did not run,
    // so a later reprint would find it.
    EXPECT_EQ(order(kOrder).get("invoice_no").integer(), 1);
    finish();
}

// --- the invoice batch header ---------------------------------------------------------------

TEST_P(OrderDocumentsTest, EachInvoiceBatchGetsTheNextNumberAndAnIncompleteRow) {
    core::Session& s = start();
    EXPECT_EQ(Update_Invoice_Batch_Info(s), 1);
    EXPECT_EQ(Update_Invoice_Batch_Info(s), 2);
    // The new row is left current in the selected area, so a caller can go on filling in the batch
    // without searching for it. It starts as "INCOMPLETE", and the row of the first batch stays
    // beside it.
    platform::Table* batches = s.area("invoice_batches_info");
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(s.selected(), "invoice_batches_info");
    EXPECT_EQ(batches->get("invbatchno").integer(), 2);
    EXPECT_EQ(platform::textOf(batches->get("prt_status")), "INCOMPLETE");
    EXPECT_EQ(batches->get("print_dttm").dateTime(), DateTime(kToday, 14, 7, 9));
    EXPECT_EQ(batches->count(), 2);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OrderDocumentsTest);

}  // namespace
}  // namespace quorvane::printing

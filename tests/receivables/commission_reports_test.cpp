/*
 * Checks the net unit price rule, then drives the commission report screens directly in code to
 * test the rows, dates, key choice, closing and PDF text of the two report kinds. The report tests
 * share one data set that open() writes before it starts the session, and the expected rows are
 * compared with the requests recorded by the rig's report service. Order numbers from 101 serve
 * the commission report and those from 201 the professional one, so a changed seed row can alter
 * several tests. Forms that open during a call are answered by handlers queued beforehand.
 */
#include "receivables/commission_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/two_list_picker.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "reports/frame/source_key_picker.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using receivables::CommissionKind;
using receivables::CommissionReportScreen;
using Fields = std::vector<std::pair<std::string, Value>>;

Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

// --- the net unit price --------------------------------------------------------------------

struct PriceCase {
    const char* name;
    const char* unlist;
    const char* discount;
    // True takes discount as a money amount for the whole line, false as a percentage of the unit
    // price.
    bool amount;
    int64_t quantity;
    const char* price;
};

// A percentage ignores the quantity: 10.00 less 15% is 8.50, and 4.00 less 25% is 3.00 even for
// none. An amount is divided by the size of the quantity: 3 over 2 units takes 1.50 off 10.00, and
// 10 over 3 takes 3.33, giving 6.67. For -2 units, 10 takes 5.00 off 20.00. With quantity 0 there
// is nothing to divide by, so the unit price stands.
TEST(NetUnitPrice, FromTheUnitPriceAndTheDiscount) {
    const std::vector<PriceCase> cases = {
        {"NoDiscount", "12.50", "0", true, 3, "12.50"},
        {"PercentDiscount", "10.00", "15", false, 2, "8.50"},
        {"AmountOverTheLine", "10.00", "3", true, 2, "8.50"},
        {"AmountOverARefundLine", "20.00", "10", true, -2, "15.00"},
        {"AmountToCents", "10.00", "10", true, 3, "6.67"},
        {"AmountOnNoQuantityLeavesTheUnitPrice", "4.00", "1", true, 0, "4.00"},
        {"PercentOnNoQuantity", "4.00", "25", false, 0, "3.00"},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(
            receivables::netUnitPrice(Decimal::parseOrThrow(c.unlist),
                                      Decimal::parseOrThrow(c.discount), c.amount, c.quantity),
            Decimal::parseOrThrow(c.price))
            << c.name;
    }
}

// --- the reports ---------------------------------------------------------------------------

/// Customers, source keys, SKUs, payments and the orders of March 2024 (today 03/05/2024),
/// one order for each rule of the selection.
class CommissionReportsTest : public DataSetScreenTest {
protected:
    void readySession(core::Session& session) override {
        receivables::registerCommissionReportModules(session.modules);
    }

    // Writes one items row. Unlike order, it appends the extra fields without replacing a default,
    // so a row given its own it_status holds that name twice with the later value last; the
    // expected rows count on the later value.
    void line(int64_t order, const char* item, int64_t quanto, const char* unlist,
              const char* total, Fields more = {}) {
        Fields fields{{"ordernum", Value(order)}, {"item", Value(item)},
                      {"quanto", Value(quanto)},  {"it_unlist", money(unlist)},
                      {"it_total", money(total)}, {"it_status", Value("A")}};
        for (auto& field : more) {
            fields.push_back(std::move(field));
        }
        appendRow(data(), "items", fields);
    }

    // Writes one orders row. An extra field replaces the default of the same name and is added
    // when there is none: order 102 swaps odr_total 20.00 for -10.00, while order 103 gains
    // odr_status.
    void order(int64_t num, int64_t cust, const char* advert, int64_t paynum, Fields more = {}) {
        Fields fields{{"ordernum", Value(num)},      {"custnum", Value(cust)},
                      {"advert", Value(advert)},     {"paynum", Value(paynum)},
                      {"processed", Value(true)},    {"odr_type", Value("S")},
                      {"odr_total", money("20.00")}, {"odr_date", Value(Date(2024, 3, 1))}};
        for (auto& [name, value] : more) {
            for (auto& field : fields) {
                if (field.first == name) {
                    field.second = value;
                }
            }
            if (std::none_of(fields.begin(), fields.end(),
                             [&](const auto& f) { return f.first == name; })) {
                fields.emplace_back(name, value);
            }
        }
        appendRow(data(), "orders", fields);
    }

    // Seeds the tables and starts the session last, so that the rows are in place before a screen
    // reads them. Call it once per test, since each call appends the same rows again.
    core::Session& open() {
        // Customer 3 has no key of its own, which keeps orders 101 to 111 out of the professional
        // report. The blanks around Bob must be gone from the reported name, Bob Ray.
        for (auto [num, first, last, key] : {std::tuple{1, "Ann", "Lee", "PRO1"},
                                             {2, " Bob ", "Ray", "PRO2"},
                                             {3, "Cy", "Moe", ""}}) {
            appendRow(data(), "cust",
                      {{"custnum", Value(int64_t{num})},
                       {"firstname", Value(first)},
                       {"lastname", Value(last)},
                       {"custadvert", Value(key)}});
        }
        struct Key {
            const char* advert;
            const char* rate;
            bool pro;
            const char* contact;
        };
        // COMM1 and COMM2 alone count for the commission report: NOCOM has a zero rate, and PRO2
        // is left out in spite of its 7.00 because it is a pro key. PRO1 shows that the
        // professional report does not need a rate.
        for (const Key& k :
             {Key{"COMM1", "10.00", false, "Carl"}, Key{"COMM2", "5.00", false, "Dina"},
              Key{"NOCOM", "0.00", false, "Ed"}, Key{"PRO1", "0.00", true, "Dr. Ames"},
              Key{"PRO2", "7.00", true, "Dr. Lee"}}) {
            appendRow(data(), "adverts",
                      {{"advert", Value(k.advert)},
                       {"addesc", Value(std::string("Key ") + k.advert)},
                       {"comm_rate", money(k.rate)},
                       {"pro", Value(k.pro)},
                       {"a_firstnam", Value(k.contact)},
                       {"a_lastname", Value("Smith")},
                       {"a_company", Value("Smith Co")},
                       {"a_city", Value("Reno")},
                       {"a_state", Value("NV")},
                       {"a_zipcode", Value("89501")}});
        }
        for (auto [item, sku] : {std::pair{"TEA", "TEA"}, {"MUG", "MUG"}, {"GHOSTITEM", "GHOST"}}) {
            appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        }
        appendRow(
            data(), "skumast",
            {{"sku", Value("TEA")}, {"defaultdsc", Value("Green tea")}, {"uncost", money("1.25")}});
        appendRow(data(), "skumast",
                  {{"sku", Value("MUG")}, {"defaultdsc", Value("Mug")}, {"uncost", money("3.00")}});
        // The pro prices. TEA matches on item and SKU and gives 2.00; the MUG row below names SKU
        // MUGX instead of MUG, so MUG is reported with a pro price of 0.00.
        appendRow(data(), "advrtsku",
                  {{"advert", Value("P")},
                   {"item", Value("TEA")},
                   {"sku", Value("TEA")},
                   {"price", money("2.00")}});
        appendRow(data(), "advrtsku",
                  {{"advert", Value("P")},
                   {"item", Value("MUG")},
                   {"sku", Value("MUGX")},
                   {"price", money("1.00")}});
        // Payment 1 falls in March, payment 2 in February, and payment 3 has no processing date,
        // so only orders paid by 1 can enter a month-to-date run.
        appendRow(data(), "payments",
                  {{"paynum", Value(int64_t{1})}, {"payprocdt", Value(Date(2024, 3, 2))}});
        appendRow(data(), "payments",
                  {{"paynum", Value(int64_t{2})}, {"payprocdt", Value(Date(2024, 2, 10))}});
        appendRow(data(), "payments", {{"paynum", Value(int64_t{3})}});

        // The commission report's orders.
        order(101, 3, "COMM1", 1);
        line(101, "TEA", 2, "5.00", "10.00");
        // A percentage here: 10% off 10.00 gives a price of 9.00, and COMM1's 10% rate a
        // commission of 0.90.
        line(101, "MUG", 1, "10.00", "9.00", {{"discount", money("10")}});
        // Lines with status D or N are left out, as are NOSKU, which has no skus row, and
        // GHOSTITEM, whose SKU has no skumast row.
        line(101, "MUG", 1, "10.00", "10.00", {{"it_status", Value("D")}});
        line(101, "MUG", 1, "10.00", "10.00", {{"it_status", Value("N")}});
        line(101, "NOSKU", 1, "10.00", "10.00");
        line(101, "GHOSTITEM", 1, "10.00", "10.00");
        order(102, 3, "COMM2", 1, {{"odr_type", Value("R")}, {"odr_total", money("-10.00")}});
        // An amount of 10 over 2 refunded units takes 5.00 off each. The commission is 5% of the
        // line's -10.00, so -0.50. A blank status keeps the line in.
        line(102, "MUG", -2, "10.00", "-10.00",
             {{"discount", money("10")}, {"dllrdisc", Value(true)}, {"it_status", Value("")}});
        // Orders 103 to 110 each differ from a reportable order in one respect: status D, type E,
        // not processed, historical, zero total, a key with a zero rate, and a payment in February
        // or without a date.
        order(103, 3, "COMM1", 1, {{"odr_status", Value("D")}});
        order(104, 3, "COMM1", 1, {{"odr_type", Value("E")}});
        order(105, 3, "COMM1", 1, {{"processed", Value(false)}});
        order(106, 3, "COMM1", 1, {{"historical", Value(true)}});
        order(107, 3, "COMM1", 1, {{"odr_total", money("0")}});
        order(108, 3, "NOCOM", 1);
        order(109, 3, "COMM1", 2);
        order(110, 3, "COMM1", 3);
        order(111, 3, "COMM1", 1, {{"odr_type", Value("Z")}});
        // Type Z still counts, and with quantity 0 the unit price stays 4.00 whatever the discount
        // amount.
        line(111, "TEA", 0, "4.00", "0.00", {{"discount", money("1")}, {"dllrdisc", Value(true)}});
        // Each excluded order gets a valid line, so that it is missing for its own reason and not
        // for want of items.
        for (int64_t n : {103, 104, 105, 106, 107, 108, 109, 110}) {
            line(n, "TEA", 1, "5.00", "5.00");
        }

        // The professional report's orders.
        order(201, 1, "", 1);
        line(201, "TEA", 3, "10.00", "30.00");
        line(201, "MUG", 1, "4.00", "4.00");
        order(202, 2, "R123", 1, {{"odr_type", Value("B")}});
        line(202, "MUG", 1, "2.00", "2.00");
        line(202, "TEA", 0, "2.00", "0.00", {{"discount", money("5")}, {"dllrdisc", Value(true)}});
        // Among the order sources, blank, R123 and A55 are reported while X9 is not, although
        // customer 1 has a pro key.
        order(203, 1, "X9", 1);
        line(203, "TEA", 1, "10.00", "10.00");
        order(204, 1, "A55", 2);
        line(204, "TEA", 1, "2.00", "2.00");
        order(206, 2, "", 1, {{"odr_type", Value("R")}, {"odr_total", money("-4.00")}});
        line(206, "MUG", -2, "2.00", "-4.00");
        order(205, 3, "", 1);
        line(205, "TEA", 1, "10.00", "10.00");
        return begin();
    }

    /// The rows the report service was handed in run `run`, fields joined by "|".
    std::vector<std::string> reported(size_t run, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            std::string text;
            for (const std::string& field : fields) {
                const Value& value = row.get(field);
                // The separator depends on text being non-empty, so the first field must have a
                // value; a blank one further on still shows, as in 201||TEA.
                text += (text.empty() ? "" : "|") +
                        (value.isDate() ? value.date().toMdy()
                                        : platform::alltrim(platform::boxText(row, field)));
            }
            out.push_back(text);
        }
        return out;
    }
};

const std::vector<std::string> kCommissionFields = {
    "ordernum",   "item", "quanto", "price",     "defaultdsc", "cost",
    "commission", "name", "advert", "firstname", "city",       "comm_rate"};

// Description ranks above order number within a customer: 101 and 111 for Green tea come before
// 101 for Mug.
TEST_P(CommissionReportsTest, TheCommissionReportsRowsInKeyNameAndDescriptionOrder) {
    core::Session& s = open();
    CommissionReportScreen report(s, CommissionKind::Commission);
    EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
    EXPECT_EQ(report.begdate(), Date(2024, 3, 1));
    EXPECT_TRUE(report.allKeys());
    EXPECT_FALSE(report.selectKeysEnabled());
    EXPECT_FALSE(report.hasExportBox());
    report.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& run = m_rig->reports.requests()[0];
    EXPECT_EQ(run.layout, "commission_report");
    EXPECT_EQ(run.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(reported(0, kCommissionFields),
              (std::vector<std::string>{
                  "101|TEA|2|5.00|Green tea|1.25|1.00|Cy Moe|COMM1|Carl|Reno|10.00",
                  "111|TEA|0|4.00|Green tea|1.25|0.00|Cy Moe|COMM1|Carl|Reno|10.00",
                  "101|MUG|1|9.00|Mug|3.00|0.90|Cy Moe|COMM1|Carl|Reno|10.00",
                  "102|MUG|-2|5.00|Mug|3.00|-0.50|Cy Moe|COMM2|Dina|Reno|5.00",
              }));
    EXPECT_EQ(s.area("commission_report"), nullptr);
    EXPECT_TRUE(reports::frame::chosenSourceKeys(report.picker()).empty())
        << "with every key the chosen list is emptied after the run";
    EXPECT_TRUE(messages().empty());
    finish();
}

const std::vector<std::string> kProfessionalFields = {
    "ordernum", "order_source", "sku",  "quanto", "price",
    "proprice", "commission",   "name", "advert", "firstname"};

// The key comes from the customer, not the order: 202 carries R123 but is reported under PRO2. The
// expected commissions fit 98.5% of the line total less pro price times quantity: for 201 TEA,
// 29.55 - 6.00 = 23.55, and for 204, 1.97 - 2.00 = -0.03. Rows run by order number before
// description here.
TEST_P(CommissionReportsTest, TheProfessionalReportTakesTheCustomersKeyAndTheProPrice) {
    core::Session& s = open();
    CommissionReportScreen report(s, CommissionKind::Professional);
    EXPECT_EQ(report.formName(), "professional_commission_report");
    report.chooseRange(core::ReportRange::All);
    // All clears the begin date and this report still runs, whereas the commission report refuses;
    // see TheDatesEachReportRequires.
    EXPECT_TRUE(report.begdate().isEmpty());
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    report.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "professional_commission_report");
    EXPECT_EQ(m_rig->reports.requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(reported(0, kProfessionalFields),
              (std::vector<std::string>{
                  "201||TEA|3|10.00|2.00|23.55|Ann Lee|PRO1|Dr. Ames",
                  "201||MUG|1|4.00|0.00|3.94|Ann Lee|PRO1|Dr. Ames",
                  "204|A55|TEA|1|2.00|2.00|-0.03|Ann Lee|PRO1|Dr. Ames",
                  "202|R123|TEA|0|2.00|2.00|0.00|Bob Ray|PRO2|Dr. Lee",
                  "202|R123|MUG|1|2.00|0.00|1.97|Bob Ray|PRO2|Dr. Lee",
                  "206||MUG|-2|2.00|0.00|-3.94|Bob Ray|PRO2|Dr. Lee",
              }));
    EXPECT_EQ(s.area(receivables::kProfessionalRowsAlias), nullptr);
    // Month To Date leaves out the payment processed in February.
    report.chooseRange(core::ReportRange::MonthToDate);
    report.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    // Only order 204 drops out, as payment 2 is from 10 February.
    EXPECT_EQ(reported(1, {"ordernum"}), (std::vector<std::string>{"201", "201", "202", "202", "206"}));
    finish();
}

struct DateCase {
    const char* name;
    CommissionKind kind;
    core::ReportRange range;
    bool emptyEnd;
    std::string message;
    reports::frame::FrameFocus focus;
};

// The commission report needs both dates and the professional one only the end date, so All by
// itself stops the first, while the second is stopped only once its end date is emptied.
TEST_P(CommissionReportsTest, TheDatesEachReportRequires) {
    core::Session& s = open();
    const std::vector<DateCase> cases = {
        {"CommissionAllHasNoBegin", CommissionKind::Commission, core::ReportRange::All, false,
         "Please enter an BEGIN date before previewing/printing.",
         reports::frame::FrameFocus::BeginDate},
        {"CommissionNoEnd", CommissionKind::Commission, core::ReportRange::Today, true,
         "Please enter an END date before previewing/printing.",
         reports::frame::FrameFocus::EndDate},
        {"ProfessionalNoEnd", CommissionKind::Professional, core::ReportRange::All, true,
         "Please enter an END date before previewing/printing.",
         reports::frame::FrameFocus::EndDate},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's message, since messages() is compared as a whole.
        ui().clear();
        CommissionReportScreen report(s, c.kind);
        report.chooseRange(c.range);
        if (c.emptyEnd) {
            report.setEnddate(Date());
        }
        report.preview();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(report.focus(), c.focus);
    }
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(CommissionReportsTest, ChosenKeysOnlyAndAnEmptyChoiceAfterAnAllKeysRun) {
    core::Session& s = open();
    CommissionReportScreen report(s, CommissionKind::Commission);
    // Unticking the box opens the picker at once; it offers the commission keys only.
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        ASSERT_EQ(picker.availableLines().size(), 2U);
        EXPECT_EQ(picker.availableLines()[0].text.substr(0, 9), "COMM1    ");
        picker.chooseAvailable(1);  // COMM2
        picker.exit();
    });
    // This call opens the picker, so its handler had to be queued first; COMM2 is already chosen
    // when it returns.
    report.setAllKeys(false);
    EXPECT_TRUE(report.selectKeysEnabled());
    report.preview();
    EXPECT_EQ(reported(0, {"ordernum", "advert"}), std::vector<std::string>{"102|COMM2"});
    EXPECT_EQ(reports::frame::chosenSourceKeys(report.picker()), std::vector<std::string>{"COMM2"})
        << "a choice of keys stays after the run";

    // Ticked again: every key, and the chosen list emptied afterwards.
    report.setAllKeys(true);
    report.preview();
    EXPECT_EQ(reported(1, {"ordernum"}).size(), 4U);
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        EXPECT_TRUE(picker.selectedLines().empty());
        picker.exit();
    });
    report.setAllKeys(false);
    // The picker was left with nothing chosen, and an empty choice matches no row instead of
    // meaning every key.
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching records found."});
    // Still the two earlier runs: one that finds nothing sends no request.
    EXPECT_EQ(m_rig->reports.requests().size(), 2U);
    finish();
}

TEST_P(CommissionReportsTest, TheCloseBoxAndThePanelsModules) {
    core::Session& s = open();
    {
        // The two screens live in this block only, so they are gone before the modules open their
        // own.
        CommissionReportScreen report(s, CommissionKind::Commission);
        report.closeBox();
        EXPECT_FALSE(report.closed()) << "the commission report has no close box";
        CommissionReportScreen professional(s, CommissionKind::Professional);
        professional.closeBox();
        EXPECT_TRUE(professional.closed());
    }
    screens().expectForm<CommissionReportScreen>(
        "commission_report", [](CommissionReportScreen& report) {
            EXPECT_EQ(report.texts().allKeysCaption, "All Source Keys with Commission Rates");
            report.exit();
        });
    ASSERT_TRUE(s.modules.run(s, "Commission_Report"));
    screens().expectForm<CommissionReportScreen>(
        "professional_commission_report", [](CommissionReportScreen& report) {
            EXPECT_EQ(report.texts().title, "Professional Commission Report");
            EXPECT_EQ(report.texts().allKeysCaption, "All Professional Source Keys");
            report.exit();
        });
    ASSERT_TRUE(s.modules.run(s, "Professional_Commission_Report"));
    finish();
}

TEST_P(CommissionReportsTest, TheCommissionReportReadsBackFromThePdf) {
    ensureGuiApplication();
    core::Session& s = open();
    // The other tests look only at the request; here it is rendered, so the layouts have to be
    // known to the context first.
    receivables::registerCommissionReportLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "commission.pdf";
    printToPdf(*m_rig, pdf, [&] {
        CommissionReportScreen report(s, CommissionKind::Commission);
        report.print();
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // COMM1 adds up to 1.00 + 0.90 + 0.00 = 1.90, COMM2 to -0.50, and both together to 1.40. Text
    // positions are not checked, only that each piece occurs.
    for (const char* expected :
         {"Commission Report", "Payments processed 03/01/2024 - 03/05/2024", "Source Key: COMM1",
          "Carl Smith", "Green tea", "Total COMM1", "-0.50", "1.90", "1.40"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    finish();
}

// NetUnitPrice is a plain TEST and runs without this; the TEST_P cases get their parameter here.
QUORVANE_INSTANTIATE_ENGINES(CommissionReportsTest);

}  // namespace
}  // namespace quorvane::testing

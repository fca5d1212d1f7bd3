#include "receivables/refund_reports.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using receivables::OverPaymentsReport;
using receivables::RefundReasonsReport;
using receivables::RefundReport;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

/// One order of the fixture.
struct Order {
    int64_t ordernum;
    Date date;
    const char* type;
    const char* status;
    const char* salesId;
    const char* advert;
    bool processed;
    int64_t reason;
    int64_t paynum;
    int64_t custnum;
};

// Today is 03/05/2024. Live: refunds of March (one cancelled, one of February), a standard
// order, an over-paid payment 501 of three orders (one cancelled, one standard) and 502 of
// one; 2023 and 2022 archived, 2021 listed without tables.
const std::vector<Order> kLive = {
    {3001, Date(2024, 3, 1), "R", "A", "AB", "SPRING24", false, 3, 501, 1},
    {3002, Date(2024, 3, 2), "R", "A", "ABC", "SPR", true, 35, 501, 2},
    {3003, Date(2024, 3, 3), "R", "D", "AB", "SPRING24", false, 1, 503, 1},
    {3004, Date(2024, 3, 4), "S", "A", "AB", "SPRING24", false, 0, 502, 3},
    {3005, Date(2024, 2, 15), "R", "A", "XY", "FALL", false, 7, 503, 2},
    {3006, Date(2024, 3, 4), "R", "A", "ZZ", "", false, 0, 503, 3},
    {3007, Date(2024, 3, 3), "S", "D", "AB", "X", false, 0, 501, 1},
};
const std::vector<Order> k2023 = {
    {2301, Date(2023, 6, 1), "R", "A", "AB", "SPRING23", false, 22, 0, 1},
    {2302, Date(2023, 7, 1), "R", "D", "AB", "SPRING23", false, 22, 0, 1},
};
const std::vector<Order> k2022 = {
    {2201, Date(2022, 5, 1), "R", "A", "QQ", "OLD", true, 1, 0, 2},
};

/// A value as the checks write it: dates MM/DD/YYYY, numbers without trailing zeros.
std::string shown(const Value& v) {
    if (v.isDate()) {
        return v.date().toMdy();
    }
    if (v.isInteger()) {
        return std::to_string(v.integer());
    }
    if (v.isDecimal()) {
        std::string text = v.decimal().toString(2);
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }
    return platform::rtrim(platform::textOf(v));
}

Fields orderFields(const Order& o) {
    return {{"ordernum", Value(o.ordernum)},   {"odr_date", Value(o.date)},
            {"odr_type", Value(o.type)},       {"odr_status", Value(o.status)},
            {"sales_id", Value(o.salesId)},    {"advert", Value(o.advert)},
            {"processed", Value(o.processed)}, {"reas_type", Value(o.reason)},
            {"paynum", Value(o.paynum)},       {"custnum", Value(o.custnum)},
            {"subtotal", money("10.00")},      {"tax", money("0.80")},
            {"odr_total", Value(platform::Decimal::parseOrThrow(
                              std::to_string(o.ordernum % 100) + ".80"))}};
}

class RefundReportsTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        addLogin("JOE", "pw");
        const char* names[] = {"Adams", "Baker", "Cole"};
        for (int64_t c = 1; c <= 3; ++c) {
            appendRow(data(), "cust",
                      {{"custnum", Value(c)},
                       {"firstname", Value("Ann")},
                       {"lastname", Value(names[c - 1])},
                       {"company", Value("Co " + std::to_string(c))},
                       {"addr", Value(std::to_string(c) + " Main St")},
                       {"city", Value("Salem")},
                       {"state", Value("OR")},
                       {"zipcode", Value("97301")},
                       {"phone", Value("555-010" + std::to_string(c))}});
        }
        for (const Order& o : kLive) {
            appendRow(data(), "orders", orderFields(o));
        }
        appendRow(data(), "payments",
                  {{"paynum", Value(501)}, {"refunddue", Value(true)}, {"collected", money("150.00")},
                   {"paymop", Value("R")}, {"payprocdt", Value(Date(2024, 3, 1))}});
        appendRow(data(), "payments",
                  {{"paynum", Value(502)}, {"refunddue", Value(true)}, {"collected", money("20.00")},
                   {"paymop", Value("C")}});
        appendRow(data(), "payments", {{"paynum", Value(503)}, {"refunddue", Value(false)}});
        // Comments: one of 3001, two of 3002, one of the cancelled 3003, one of archived
        // 2301 and of cancelled archived 2302; none of 3006 or 2201.
        int64_t cmt = 0;
        for (auto [ordernum, text] : std::vector<std::pair<int64_t, std::string>>{
                 {3001, "Box crushed"},
                 {3002, "Wrong size"},
                 {3002, std::string(300, 'x')},
                 {3003, "Cancelled"},
                 {2301, "Too late"},
                 {2302, "Cancelled too"}}) {
            appendRow(data(), "custcmts",
                      {{"custcmtnum", Value(++cmt)},
                       {"ordernum", Value(ordernum)},
                       {"comments", Value(text)}});
        }
        // Lines of 3001 with reasons 3, 3 and 22, one cancelled and one without a reason;
        // a live line numbered like archived 2301 is never read for it.
        for (auto [ordernum, reason, status] : std::vector<std::tuple<int64_t, int64_t, const char*>>{
                 {3001, 3, "A"}, {3001, 5, "D"}, {3001, 3, ""}, {3001, 0, "A"}, {3001, 22, "A"},
                 {2301, 5, "A"}}) {
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"item", Value("ITEM")},
                       {"reason_no", Value(reason)},
                       {"it_status", Value(status)}});
        }
        for (int year : {2022, 2021, 2023}) {
            appendRow(data(), "ordrhist",
                      {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
        }
        for (auto [year, orders] : {std::pair{2023, &k2023}, {2022, &k2022}}) {
            platform::Database& folder = *store().yearFolder("maindata", year);
            folder.createTable(store().registry().get("orders"));
            folder.createTable(store().registry().get("items"));
            for (const Order& o : *orders) {
                appendRow(folder, "orders", orderFields(o));
            }
        }
    }

    core::Session& open() {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }

    void setLogin(bool rpttoxls) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(rpttoxls));
            }
        }
    }
    void setByLine(bool on) {
        platform::Table& datacfg = *m_rig->session->area("datacfg");
        datacfg.goTop();
        if (datacfg.eof()) {
            (void)datacfg.appendBlank();
        }
        datacfg.replace("rr_by_line", Value(on));
    }

    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    size_t runs() { return m_rig->reports.requests().size(); }
    Numbers reported(const char* field = "ordernum") {
        Numbers out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(platform::integerOf(row.get(field)));
        }
        return out;
    }
    Texts reportedText(const std::vector<std::string>& fields) {
        Texts out;
        for (const platform::Record& row : lastRun().records) {
            std::string line;
            for (const std::string& field : fields) {
                const Value& v = row.get(field);
                line += (line.empty() ? "" : "|") + shown(v);
            }
            out.push_back(line);
        }
        return out;
    }
};

// --- the reason list ---------------------------------------------------------------------

struct ReasonCase {
    int64_t number;
    const char* reason;
};

TEST(RefundReasonText, TheFixedListAndNoReasonGiven) {
    for (const ReasonCase& c : std::vector<ReasonCase>{
             {1, "Damage"},
             {3, "Defective"},
             {22, "Return for House Credit"},
             {25, "Requires clean up before returning to inventory"},
             {29, "Fraud Prevention"},
             {0, "No Reason Given"},
             {30, "No Reason Given"},
             {35, "No Reason Given"},
             {-1, "No Reason Given"}}) {
        EXPECT_EQ(receivables::refundReasonText(c.number), c.reason) << c.number;
    }
}

// --- the Refund Report -------------------------------------------------------------------

struct RefundCase {
    const char* name;
    std::string salesId;
    std::string sourceKey;
    bool unprocessed;
    core::ReportRange range;
    Numbers orders;
    Date begin = {};  // typed after the range when given
};

TEST_P(RefundReportsTest, TheRefundReportByCase) {
    const std::vector<RefundCase> cases = {
        {"MonthToDate", "", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002, 3006}},
        // Two letters also take every three-letter sales ID that begins with them.
        {"SalesIdPrefix", "AB", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"SalesIdWhole", "ABC", "ALL", false, core::ReportRange::MonthToDate, {3002}},
        {"SalesIdLower", "ab", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"KeyPrefix", "", "SPR", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"KeyLonger", "", "SPRING", false, core::ReportRange::MonthToDate, {3001}},
        {"KeyEmpty", "", "", false, core::ReportRange::MonthToDate, {3001, 3002, 3006}},
        {"KeyWildcard", "", "SPR%", false, core::ReportRange::MonthToDate, {}},
        {"Unprocessed", "", "ALL", true, core::ReportRange::MonthToDate, {3001, 3006}},
        // Live and archived in one list by date, newest year first before the sort.
        {"All", "", "ALL", false, core::ReportRange::All, {2201, 2301, 3005, 3001, 3002, 3006}},
        {"AllSalesId", "AB", "ALL", false, core::ReportRange::All, {2301, 3001, 3002}},
        {"LastYear", "", "ALL", false, core::ReportRange::LastYear, {2301}},
        // A range that starts in an archived year: that year's refunds and the live ones.
        {"From2023", "", "ALL", false, core::ReportRange::MonthToDate,
         {2301, 3005, 3001, 3002, 3006}, Date(2023, 1, 1)},
    };
    core::Session& s = open();
    for (const RefundCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefundReport report(s);
        EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
        EXPECT_EQ(report.sourceKey(), "ALL");
        EXPECT_TRUE(report.setSalesId(c.salesId));
        EXPECT_TRUE(report.setSourceKey(c.sourceKey));
        report.setUnprocessedOnly(c.unprocessed);
        report.chooseRange(c.range);
        if (!c.begin.isEmpty()) {
            report.setBegdate(c.begin);
        }
        const size_t before = runs();
        report.preview();
        if (c.orders.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(messages().back(), "No matching records found.");
            continue;
        }
        ASSERT_EQ(runs(), before + 1);
        EXPECT_EQ(lastRun().layout, "refrep");
        EXPECT_EQ(reported(), c.orders);
        EXPECT_EQ(s.area("tmpords"), nullptr);
    }
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportsBoxesAndDates) {
    core::Session& s = open();
    RefundReport report(s);
    EXPECT_FALSE(report.setSalesId("ABCD"));
    EXPECT_TRUE(report.setSalesId("xy"));
    EXPECT_EQ(report.salesId(), "XY");
    EXPECT_FALSE(report.setSourceKey("ABCDEFGHIJ"));
    // The lookup's choice replaces the key; a cancel keeps it.
    std::string answer = "fall ";
    s.modules.add("advtlkup", [&answer](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    report.pickSourceKey();
    EXPECT_EQ(report.sourceKey(), "FALL");
    answer.clear();
    report.pickSourceKey();
    EXPECT_EQ(report.sourceKey(), "FALL");
    // Empty dates are read as 1 January 1980 and today, and the screen keeps them.
    EXPECT_TRUE(report.typeBegdate(""));
    EXPECT_TRUE(report.typeEnddate(""));
    report.print();
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(reported(), Numbers{3005});
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(lastRun().values.at("begdate"), Value(Date(1980, 1, 1)));
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportWithoutTheYearListGoesOnLive) {
    platform::Database& bare = fullDataSet("noyears", {"ordrhist"});
    appendRow(bare, "orders", orderFields(kLive[0]));
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    RefundReport report(s);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    EXPECT_EQ(messages(), Texts{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(reported(), Numbers{3001});
    finish();
}

// --- the Over Payments report -----------------------------------------------------------

TEST_P(RefundReportsTest, OverPaymentsListsEveryOrderOfADuePaymentAndCountsItOnce) {
    core::Session& s = open();
    OverPaymentsReport report(s);
    EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
    report.preview();
    EXPECT_EQ(lastRun().layout, "refbydt");
    // Cancelled 3007 and standard 3004 are listed; 3005 of February is not.
    EXPECT_EQ(reportedText({"paynum", "ordernum", "custnum", "paymop", "payprocdt", "collected",
                            "odr_total", "lastname", "company", "addr", "zipcode", "phone"}),
              (Texts{"501|3001|1|R|03/01/2024|150|1.8|Adams|Co 1|1 Main St|97301|555-0101",
                     "501|3002|2|R|03/01/2024|150|2.8|Baker|Co 2|2 Main St|97301|555-0102",
                     "501|3007|1|R|03/01/2024|150|7.8|Adams|Co 1|1 Main St|97301|555-0101",
                     "502|3004|3|C|  /  /    |20|4.8|Cole|Co 3|3 Main St|97301|555-0103"}));
    EXPECT_EQ(platform::decimalOf(lastRun().values.at("totalcol")).toString(2), "170.00");
    EXPECT_EQ(s.area("tmprefs"), nullptr);

    report.chooseRange(core::ReportRange::LastMonth);
    report.preview();
    EXPECT_EQ(messages(), Texts{"No matching records found."});
    finish();
}

TEST_P(RefundReportsTest, OverPaymentsExportReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refunds Due.xlsx";
    OverPaymentsReport report(s);
    EXPECT_TRUE(report.exporttoexcel());
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    const Texts rows = sheetRows(file);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0],
              "custnum|paynum|ordernum|paymop|firstname|lastname|company|addr|addr2|city|state|"
              "zipcode|phone|odr_total|collected");
    EXPECT_EQ(rows[1], "1|501|3001|R|Ann|Adams|Co 1|1 Main St|-|Salem|OR|97301|555-0101|1.8|150");
    EXPECT_EQ(rows[4], "3|502|3004|C|Ann|Cole|Co 3|3 Main St|-|Salem|OR|97301|555-0103|4.8|20");
    finish();
}

// --- the Refund Reasons report -------------------------------------------------------------

TEST_P(RefundReportsTest, RefundReasonsByOrder) {
    core::Session& s = open();
    setByLine(false);
    RefundReasonsReport report(s);
    EXPECT_EQ(report.detail(), RefundReasonsReport::Detail::SummaryOnly);
    report.preview();
    EXPECT_EQ(lastRun().layout, "rreasrep");
    EXPECT_TRUE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().values.at("vc_refund_type"), Value("[ Refund Reasons by Order ]"));
    // 3001 has one comment, 3002 two; 3006 none; cancelled 3003 is left out.
    EXPECT_EQ(reportedText({"reason", "ordernum", "reas_type", "custcmtnum", "count"}),
              (Texts{"Defective|3001|3|1|1", "No Reason Given|3002|35|2|1",
                     "No Reason Given|3002|35|3|1"}));
    report.setDetail(RefundReasonsReport::Detail::ShowDetails);
    report.print();
    EXPECT_FALSE(lastRun().summaryOnly);
    EXPECT_EQ(s.area("tmporder"), nullptr);
    finish();
}

TEST_P(RefundReportsTest, RefundReasonsByLineFromLiveLinesOnly) {
    core::Session& s = open();
    setByLine(true);
    RefundReasonsReport report(s);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    EXPECT_EQ(lastRun().values.at("vc_refund_type"),
              Value("[ Refund Reasons by Line Item of Order ]"));
    // 3001's lines 3, 3 and 22 give three rows; archived 2301 keeps its own 22 though a
    // live line carries its number; 2201 has no comment.
    EXPECT_EQ(reportedText({"reason", "ordernum", "reas_type", "custcmtnum", "comments"}),
              (Texts{"Defective|3001|3|1|Box crushed", "Defective|3001|3|1|Box crushed",
                     "No Reason Given|3002|35|2|Wrong size",
                     "No Reason Given|3002|35|3|" + std::string(300, 'x'),
                     "Return for House Credit|2301|22|5|Too late",
                     "Return for House Credit|3001|22|1|Box crushed"}));
    finish();
}

TEST_P(RefundReportsTest, RefundReasonsExportsTheSummaryOrTheDetails) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setByLine(true);
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refund Reasons.xlsx";
    RefundReasonsReport report(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    EXPECT_EQ(sheetRows(file), (Texts{"reason|orders", "Defective|2", "No Reason Given|2",
                                      "Return for House Credit|1"}));

    report.setDetail(RefundReasonsReport::Detail::ShowDetails);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    EXPECT_EQ(sheetRows(file),
              (Texts{"ordernum|odr_date|custnum|sales_id|comments",
                     "3001|2024-03-01|1|AB|Box crushed", "3001|2024-03-01|1|AB|Box crushed",
                     "3002|2024-03-02|2|ABC|Wrong size",
                     "3002|2024-03-02|2|ABC|" + std::string(254, 'x'),
                     "3001|2024-03-01|1|AB|Box crushed"}));
    EXPECT_EQ(s.area("temporary_summary"), nullptr);
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportExportReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refunds.xlsx";
    RefundReport report(s);
    report.chooseRange(core::ReportRange::LastYear);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    EXPECT_EQ(sheetRows(file),
              (Texts{"ordernum|odr_date|custnum|advert|subtotal|tax|odr_total",
                     "2301|2023-06-01|1|SPRING23|10|0.8|1.8"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(RefundReportsTest);

}  // namespace
}  // namespace quorvane::testing

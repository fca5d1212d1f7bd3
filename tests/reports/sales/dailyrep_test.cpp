#include "reports/sales/dailyrep.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/report/chart_data.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/mop_layouts.h"
#include "reports/sales/sales_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::sales::Dailyrep;
using reports::sales::MopBasis;
using Texts = std::vector<std::string>;

constexpr int64_t kBo1004 = kBackOrderOf1004;
constexpr int64_t kBo901 = kBackOrderOf901;

/// A field of a reported row as the tests compare it: money with two decimals.
std::string cell(const platform::Record& row, const std::string& field) {
    const Value& value = row.get(field);
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    if (value.isDate()) {
        return value.date().isEmpty() ? "" : value.date().toMdy();
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    return value.decimal().toString(2);
}

/// A report service that lays every request out into a page model and keeps it.
class DocumentService : public platform::ReportService {
public:
    explicit DocumentService(const platform::ReportCatalog& catalog) : m_catalog(catalog) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        const platform::ReportLayout* layout = m_catalog.report(request.layout);
        if (layout != nullptr) {
            documents.push_back(
                platform::runReport(*layout, request.rows, request.values, request.summaryOnly));
        }
        return platform::ReportOutcome::Done;
    }
    std::vector<platform::ReportDocument> documents;

private:
    const platform::ReportCatalog& m_catalog;
};

/// The totals of a band of a page model, each as "<column> <text>", sorted.
Texts totals(const platform::ReportDocument& doc, platform::BandKind band) {
    Texts out;
    for (const platform::Page& page : doc.pages) {
        for (const platform::TextItem& item : page.texts) {
            if (item.band == band && !item.column.empty()) {
                out.push_back(item.column + " " + item.text);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// The labels of the outer group's footers, in order.
Texts footers(const platform::ReportDocument& doc) {
    Texts out;
    for (const platform::Page& page : doc.pages) {
        for (const platform::TextItem& item : page.texts) {
            if (item.band == platform::BandKind::GroupFooter && item.groupLevel == 1 &&
                item.column.empty()) {
                out.push_back(item.text);
            }
        }
    }
    return out;
}

class DailyrepTest : public SalesReportTest {
protected:
    void readySession(core::Session& session) override {
        SalesReportTest::readySession(session);
        reports::sales::registerMopLayouts(session.context().reportLayouts());
    }
    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    size_t runs() const { return m_rig->reports.requests().size(); }
    /// The reported rows, each as the fields joined by "|".
    Texts reported(const std::vector<std::string>& fields) {
        Texts out;
        for (const platform::Record& row : lastRun().records) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + cell(row, fields[i]);
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<int64_t> orders() {
        std::vector<int64_t> out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(row.get("ordernum").integer());
        }
        return out;
    }
    /// An archived order of 2023 paid in 2024 (payment 403 processed 03/04/24, 7.00
    /// collected), which only a visit of every archived year finds under "Date payment
    /// authorized" for 03/03/24 - 03/04/24.
    void addLatePaidArchivedOrder() {
        platform::Database& year = *store().yearFolder("maindata", kArchivedYear);
        appendRow(year, "orders",
                  {{"ordernum", Value(int64_t{904})},
                   {"custnum", Value(int64_t{2})},
                   {"odr_date", Value(Date(2023, 12, 30))},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")},
                   {"mop", Value("C")},
                   {"paynum", Value(int64_t{403})},
                   {"subtotal", salesMoney("7.00")},
                   {"odr_total", salesMoney("7.00")},
                   {"processed", Value(true)}});
        appendRow(year, "payments",
                  {{"paynum", Value(int64_t{403})},
                   {"paymop", Value("C")},
                   {"collected", salesMoney("7.00")},
                   {"payprocdt", Value(Date(2024, 3, 4))}});
    }
};

// --- the selection by case ----------------------------------------------------------------

struct MopCase {
    const char* name;
    MopBasis basis;
    Date begin;  // both empty: "All"
    Date end;
    std::vector<int64_t> orders;  // in the report's order
    Texts prorat;                 // each row's share, in the same order
    bool excludeZero = true;
    bool excludeRefunds = false;
    std::string salesId;
    std::vector<std::string> keys;  // none: all keys
    int client = 0;
};

TEST_P(DailyrepTest, TheRowsAndSharesByCase) {
    addLatePaidArchivedOrder();
    const Date none;
    const std::vector<MopCase> cases = {
        // Settled orders with their payment, live then 2023; 501's 10.00 over three 10.00
        // orders: 3.34 on its first row; 401's 62.00 only in 2023: all on 901.
        {"SettledAll", MopBasis::Settled, none, none,
         {1004, kBo1004, 1013, 903, 1007, 1011, 1001, 1002, 1003, 1005, 901, kBo901},
         {"60.00", "15.00", "30.00", "8.50", "5.00", "40.00", "3.34", "3.33", "3.33", "-20.00",
          "62.00", "0.00"}},
        // The order form: `mop` of the order, the payment's collected amount.
        {"OrderedMarch", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5),
         {1004, kBo1004, 1007, 1001, 1002, 1003, 1005, 1012},
         {"60.00", "15.00", "5.00", "3.34", "3.33", "3.33", "-20.00", "26.50"}},
        // The zero-value order without a payment: share 0, its unknown key last.
        {"OrderedWithZeroValues", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5),
         {1004, kBo1004, 1007, 1001, 1002, 1003, 1005, 1012, 1008},
         {"60.00", "15.00", "5.00", "3.34", "3.33", "3.33", "-20.00", "26.50", "0.00"}, false},
        {"OrderedWithoutRefunds", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5),
         {1004, kBo1004, 1007, 1001, 1002, 1003, 1012},
         {"60.00", "15.00", "5.00", "3.34", "3.33", "3.33", "26.50"}, true, true},
        // "AB" takes ABE and ABC, not XYZ.
        {"SalesIdPrefix", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5),
         {1004, kBo1004, 1001, 1002, 1003, 1005, 1012},
         {"60.00", "15.00", "3.34", "3.33", "3.33", "-20.00", "26.50"}, true, false, "AB"},
        {"SalesIdWildcard", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5), {}, {},
         true, false, "A%"},
        // Only two of 501's orders in the report: the rest of its 10.00 lands on the first.
        {"OneKey", MopBasis::Ordered, Date(2024, 3, 1), Date(2024, 3, 5),
         {1004, kBo1004, 1001, 1002, 1005}, {"60.00", "15.00", "6.67", "3.33", "-20.00"}, true,
         false, "", {"SPR24"}},
        // The payment's card type under the authorised date; 1009 is cancelled.
        {"Authorized", MopBasis::Authorized, Date(2024, 3, 3), Date(2024, 3, 4),
         {1007, 1012, 1005}, {"5.00", "26.50", "-20.00"}},
        // Client 1 visits every archived year under the authorised date.
        {"AuthorizedClient1", MopBasis::Authorized, Date(2024, 3, 3), Date(2024, 3, 4),
         {904, 1007, 1012, 1005}, {"7.00", "5.00", "26.50", "-20.00"}, true, false, "", {}, 1},
        // 502's back order was never sent: the whole 75.00 lands on 1004.
        {"SentToPos", MopBasis::SentToPos, Date(2024, 3, 2), Date(2024, 3, 3),
         {1004, 1001, 1002, 1003, 1005}, {"75.00", "3.34", "3.33", "3.33", "-20.00"}},
        // A range that admits nothing.
        {"BeginAfterEnd", MopBasis::Ordered, Date(2024, 3, 5), Date(2024, 3, 1), {}, {}},
    };
    core::Session& s = open();
    for (const MopCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.startup.versioncode = c.client;
        Dailyrep report(s);
        report.setUsedates(c.basis);
        if (c.begin.isEmpty() && c.end.isEmpty()) {
            report.chooseRange(core::ReportRange::All);
        } else {
            report.setBegdate(c.begin);
            report.setEnddate(c.end);
        }
        report.setExcludezerovalues(c.excludeZero);
        report.setExcluderefunds(c.excludeRefunds);
        EXPECT_TRUE(report.setSalesId(c.salesId));
        if (!c.keys.empty()) {
            screens().expectForm<reports::frame::Selskeys>(
                [&](reports::frame::Selskeys& picker) {
                    // The keys not marked professional: FALL23, SPR24, SPR24B.
                    picker.chooseAvailable(1);
                    picker.exit();
                });
            report.setAllskeys(false);
        }
        const size_t before = runs();
        report.preview();
        if (c.orders.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(messages().back(), "No matching data found.");
            continue;
        }
        ASSERT_EQ(runs(), before + 1);
        EXPECT_EQ(orders(), c.orders);
        Texts prorat;
        for (const std::string& line : reported({"prorat_col"})) {
            prorat.push_back(line);
        }
        EXPECT_EQ(prorat, c.prorat);
        EXPECT_EQ(s.area("tmpodrs"), nullptr);
    }
    finish();
}

// 501's three orders with the first of them under another card type, so it prints after
// the other two: the rounding still lands on the first in stored order.
TEST_P(DailyrepTest, TheCorrectionLandsOnTheFirstRowInStoredOrderNotInPrintedOrder) {
    core::Session& s = open();
    platform::Database& d = data();
    d.connection().exec("UPDATE " + d.qualified(d.physicalName(store().registry().get("orders")) +
                                                "__all") +
                        " SET cardtype = 'X' WHERE ordernum = 1001");
    Dailyrep report(s);
    report.setUsedates(MopBasis::Settled);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    const std::vector<int64_t> printed = orders();
    const Texts shares = reported({"ordernum", "paycctype", "prorat_col"});
    const auto at = [&](int64_t order) {
        return std::ranges::find(printed, order) - printed.begin();
    };
    EXPECT_LT(at(1003), at(1001));
    EXPECT_EQ(at(1002) + 1, at(1003));
    EXPECT_EQ(shares[static_cast<size_t>(at(1002))], "1002|V|3.33");
    EXPECT_EQ(shares[static_cast<size_t>(at(1003))], "1003|V|3.33");
    EXPECT_EQ(shares[static_cast<size_t>(at(1001))], "1001|X|3.34");
    finish();
}

// --- the columns, names, banner and figures ----------------------------------------------

TEST_P(DailyrepTest, SettledAllColumnsNamesAndFigures) {
    core::Session& s = open();
    Dailyrep report(s);
    EXPECT_EQ(report.usedates(), MopBasis::Settled);
    EXPECT_EQ(report.range(), core::ReportRange::Today);
    report.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(report.begdate().isEmpty());
    report.preview();
    // The payment form: the payment's method and approval, the order's card type; live and
    // archived rows alike.
    EXPECT_EQ(reported({"ordernum", "paymop", "paycctype", "payapprov", "mopname", "collected",
                        "lastname"}),
              (Texts{"1004|C|||Check|75.00|Dunn", "1010001004|C|||Check|75.00|Dunn",
                     "1013|C|||Check|30.00|Cole", "903|C|||Check|8.50|Baker",
                     "1007|M|||Mail Order Credit|5.00|Baker",
                     "1011|M|||Mail Order Credit|40.00|Baker",
                     "1001|R|V|A501|Credit Card|10.00|Adams", "1002|R|V|A501|Credit Card|10.00|Baker",
                     "1003|R|V|A501|Credit Card|10.00|Cole",
                     "1005|R|V|A503|Credit Card|-20.00|Adams",
                     "901|R|V|A401|Credit Card|62.00|Adams",
                     "1010000901|R|V|A401|Credit Card|62.00|Adams"}));
    EXPECT_EQ(lastRun().layout, "DAILYREP");
    EXPECT_EQ(lastRun().values.at("advert"), Value("ALL"));
    EXPECT_EQ(lastRun().values.at("total_dollars"), salesMoney("230.50"));
    EXPECT_EQ(lastRun().values.at("numstdorders"), Value(int64_t{9}));
    EXPECT_EQ(lastRun().values.at("average_dollars_per_call"), salesMoney("25.61"));
    // The archive pass filled the begin date in.
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    finish();
}

TEST_P(DailyrepTest, UnknownKeysBannerAndOnlyBackOrders) {
    core::Session& s = open();
    Dailyrep report(s);
    report.setUsedates(MopBasis::Ordered);
    report.setBegdate(Date(2024, 3, 3));
    report.setEnddate(Date(2024, 3, 4));
    report.setExcludezerovalues(false);
    report.preview();
    EXPECT_EQ(reported({"ordernum", "mopname", "collected"}),
              (Texts{"1010001004|Check|75.00", "1007|Mail Order Credit|5.00",
                     "1005|Credit Card|-20.00", "1012|Credit Card|26.50",
                     "1008|Unknown: X  -   Paym|0.00"}));
    // Only back orders left: no standard order, the average is 0.00.
    report.setExcludezerovalues(true);
    report.setExcluderefunds(true);
    report.setEnddate(Date(2024, 3, 3));
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        picker.moveAll();
        picker.exit();
    });
    report.setAllskeys(false);
    report.preview();
    EXPECT_EQ(orders(), (std::vector<int64_t>{kBo1004, 1007}));
    // Every key not marked professional, in key order, padded to nine.
    EXPECT_EQ(lastRun().values.at("advert"),
              Value("(ASSORTED) - , FALL23   , SPR24    , SPR24B   "));
    EXPECT_EQ(lastRun().values.at("numstdorders"), Value(int64_t{0}));
    EXPECT_EQ(lastRun().values.at("total_dollars"), salesMoney("20.00"));
    EXPECT_EQ(lastRun().values.at("average_dollars_per_call"), salesMoney("0.00"));
    finish();
}

TEST_P(DailyrepTest, NoKeyChosenFindsNothing) {
    core::Session& s = open();
    Dailyrep report(s);
    report.chooseRange(core::ReportRange::All);
    screens().expectForm<reports::frame::Selskeys>(
        [](reports::frame::Selskeys& picker) { picker.exit(); });
    report.setAllskeys(false);
    EXPECT_TRUE(report.selectKeysEnabled());
    report.preview();
    EXPECT_EQ(messages(), Texts{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// --- the client rules, the accounting format and the layouts ------------------------------

struct LayoutCase {
    const char* name;
    int client;
    MopBasis basis;
    bool accounting;
    const char* layout;
};

TEST_P(DailyrepTest, TheLayoutByClientBasisAndFormat) {
    core::Session& s = open();
    for (const LayoutCase& c : std::vector<LayoutCase>{
             {"Standard", 0, MopBasis::Settled, false, "DAILYREP"},
             {"Fennick", 33, MopBasis::Settled, true, "DAILYREP_FENNICK"},
             {"Wdx", 65, MopBasis::ShipDate, true, "dailyrep_WDX_alt_ordernum"},
             {"ExpandedSettled", 0, MopBasis::Settled, true, "dailyrep-mop-expanded"},
             {"ExpandedAuthorized", 0, MopBasis::Authorized, true, "dailyrep-mop-expanded"},
             {"ExpandedShipDate", 0, MopBasis::ShipDate, true, "dailyrep-mop-expanded"},
             {"PosIsStandard", 0, MopBasis::SentToPos, true, "DAILYREP"},
             {"OrderedClearsTheFormat", 0, MopBasis::Ordered, true, "DAILYREP"},
         }) {
        SCOPED_TRACE(c.name);
        s.startup.versioncode = c.client;
        Dailyrep report(s);
        report.setAccountingformat(true);
        report.setUsedates(c.basis);
        report.setAccountingformat(c.accounting);
        EXPECT_EQ(report.layoutName(), c.layout);
        EXPECT_EQ(report.accountingformatEnabled(), c.basis != MopBasis::Ordered);
        if (c.basis == MopBasis::Ordered) {
            EXPECT_FALSE(report.accountingformat());
        }
    }
    // An unknown basis text is "Date Ordered".
    Dailyrep report(s);
    report.setUsedatesText("Date of the moon");
    EXPECT_EQ(report.usedates(), MopBasis::Ordered);
}

TEST_P(DailyrepTest, ClientFennickShowsTheSettlementApproval) {
    core::Session& s = open();
    s.startup.versioncode = 33;
    Dailyrep report(s);
    report.setBegdate(Date(2024, 3, 2));
    report.setEnddate(Date(2024, 3, 2));
    report.preview();
    EXPECT_EQ(reported({"ordernum", "approval"}),
              (Texts{"1001|S501", "1002|S501", "1003|S501"}));
    EXPECT_EQ(lastRun().layout, "DAILYREP_FENNICK");
    finish();
}

TEST_P(DailyrepTest, ShipDateInTheAccountingFormatAndTheBeginWriteBack) {
    core::Session& s = open();
    Dailyrep report(s);
    report.setUsedates(MopBasis::ShipDate);
    report.setAccountingformat(true);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    // The empty begin takes the unshipped orders of the live tables (1005, 1007, 1012); the
    // payment columns are filled, archived rows too.
    EXPECT_EQ(reported({"ordernum", "payapprov", "paysettlap", "prime_amt"}),
              (Texts{"1004||S502|75.00", "1010001004||S502|75.00", "1013||S507|30.00", "903||S402|8.50",
                     "1007||S504|5.00", "1011||S505|40.00", "1001|A501|S501|10.00",
                     "1002|A501|S501|10.00", "1003|A501|S501|10.00", "1005|A503|S503|-20.00",
                     "1012|A506||26.50", "901|A401|S401|62.00", "1010000901|A401|S401|62.00"}));
    EXPECT_EQ(lastRun().layout, "dailyrep-mop-expanded");
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    // The second run begins in 1980: the unshipped orders stay out.
    report.preview();
    EXPECT_EQ(orders(), (std::vector<int64_t>{1004, kBo1004, 1013, 903, 1011, 1001, 1002, 1003,
                                              901, kBo901}));
    // Without the format the order form leaves the payment's columns blank.
    report.setAccountingformat(false);
    report.preview();
    EXPECT_EQ(reported({"ordernum", "payapprov", "prime_amt"}).front(), "1004||0.00");
    EXPECT_EQ(lastRun().layout, "DAILYREP");
    finish();
}

// --- hook 5, summary mode and the layout's totals ------------------------------------------

TEST_P(DailyrepTest, HookFiveReplacesThePrintingNotTheGraph) {
    core::Session& s = open();
    s.startup.versioncode = 12;
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(int64_t{12})},
               {"custom_id", Value(int64_t{5})},
               {"active", Value(true)},
               {"progcall", Value("custom\\mop_print.prg")}});
    std::vector<Texts> calls;
    s.customPrograms.add(12, 5, "mop_print",
                         [&calls](core::Session& session, const std::vector<Value>& arguments) {
                             Texts call;
                             for (const Value& a : arguments) {
                                 call.push_back(a.isText() ? a.text()
                                                           : std::to_string(a.integer()));
                             }
                             // The rows stand in their final order.
                             call.push_back(std::to_string(session.area("tmpodrs")->count()));
                             calls.push_back(call);
                         });
    Dailyrep report(s);
    report.setBegdate(Date(2024, 3, 2));
    report.setEnddate(Date(2024, 3, 2));
    report.setDetsumm(2);
    report.print();
    report.setDetsumm(1);
    report.preview();
    EXPECT_EQ(calls, (std::vector<Texts>{{"PRINT", "2", "3"}, {"PREVIEW", "1", "3"}}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(DailyrepTest, SummaryModeAndThePageModelTotals) {
    core::Session& s = open();
    Dailyrep report(s);
    report.chooseRange(core::ReportRange::All);
    report.setDetsumm(2);
    report.preview();
    EXPECT_TRUE(lastRun().summaryOnly);
    EXPECT_EQ(reported({"summdet"}).front(), "SUMMARY");
    // The layout laid out over the same rows: each method's totals, then the grand totals;
    // the shares add up to what the payments collected (501 collected 10.00 of 30.00).
    DocumentService laidOut(s.context().reportLayouts());
    s.context().setReports(&laidOut);
    report.setDetsumm(1);
    report.preview();
    s.context().setReports(&m_rig->reports);
    ASSERT_EQ(laidOut.documents.size(), 1U);
    EXPECT_EQ(totals(laidOut.documents[0], platform::BandKind::Summary),
              (Texts{"odr_total 230.50", "prorat_col 210.50", "shipping 5.00",
                     "subtotal 220.50", "tax 5.00"}));
    EXPECT_EQ(footers(laidOut.documents[0]),
              (Texts{"Total Check", "Total Mail Order Credit", "Total Credit Card"}));
    finish();
}

// --- the graph and the spreadsheet ---------------------------------------------------------

TEST_P(DailyrepTest, TheGraphByMethodOfPayment) {
    core::Session& s = open();
    platform::RecordingChartViewer charts;
    s.context().setCharts(&charts);
    Dailyrep report(s);
    report.chooseRange(core::ReportRange::All);
    // The rows totalled by the order's `mop`, each labelled by its first row's name, in the
    // order of the keys' first rows.
    screens().expectForm<reports::frame::Chartype>(
        [](reports::frame::Chartype& chart) { chart.pieGraph(); });
    report.graph();
    ASSERT_EQ(charts.charts().size(), 1U);
    const platform::ChartSpec& chart = charts.charts()[0];
    EXPECT_EQ(chart.kind, platform::ChartKind::Pie);
    ASSERT_EQ(chart.titles.size(), 3U);
    EXPECT_EQ(chart.titles[1], "Daily Sales (MOP) Report");
    EXPECT_EQ(chart.titles[2], "From 01/01/1980 To 03/05/2024");
    EXPECT_EQ(chart.bottomAxisTitle, "Payment Method");
    ASSERT_EQ(chart.series.size(), 1U);
    Texts points;
    for (size_t i = 0; i < chart.categories.size(); ++i) {
        points.push_back(chart.categories[i] + " " + chart.series[0].values[i].toString(2));
    }
    EXPECT_EQ(points, (Texts{"Check 113.50", "Mail Order Credit 45.00", "Credit Card 72.00"}));
    // The graph runs no layout and no hook.
    EXPECT_TRUE(m_rig->reports.requests().empty());
    s.context().setCharts(nullptr);
    finish();
}

TEST_P(DailyrepTest, BothSpreadsheetSetsReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Sales MOP.xlsx";
    Dailyrep report(s);
    EXPECT_TRUE(report.exporttoexcel());
    report.chooseRange(core::ReportRange::All);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    const Texts detail = sheetRows(file);
    ASSERT_EQ(detail.size(), 13U);
    EXPECT_EQ(detail[0],
              "mopname|ordernum|odr_type|lastname|firstname|company|subtotal|shipping|tax|"
              "odr_total|collected");
    EXPECT_EQ(detail[1], "Check|1004|S|Dunn|Dee|Co 4|50|5|5|60|60");
    EXPECT_EQ(detail[7], "Credit Card|1001|S|Adams|Ann|Co 1|10|0|0|10|3.34");
    EXPECT_EQ(detail[12], "Credit Card|1010000901|B|Adams|Ann|Co 1|12|0|0|12|0");

    report.setDetsumm(2);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // One row per order `mop`: sums of the rows, the shares as `collected`.
    EXPECT_EQ(sheetRows(file),
              (Texts{"mop|subtotal|shipping|tax|total|collected", "C|103.5|5|5|113.5|113.5",
                     "M|45|0|0|45|45", "R|72|0|0|72|52"}));
    EXPECT_EQ(s.area("temporary_summary"), nullptr);
    finish();
}

TEST_P(DailyrepTest, TheModuleOpensTheScreen) {
    core::Session& s = open();
    reports::sales::registerDailyrepModules(s.modules);
    screens().expectForm<Dailyrep>([](Dailyrep& report) {
        EXPECT_EQ(report.formName(), "dailyrep");
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "dailyrep"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DailyrepTest);

}  // namespace
}  // namespace quorvane::testing

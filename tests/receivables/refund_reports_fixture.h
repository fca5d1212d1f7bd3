/*
 * Builds the data that the refund report tests select from and gives them helpers to open a
 * session, change its settings and read what a report run produced. SetUp fills customers, orders,
 * payments, comments and lines, with the archived orders in tables of their own year folders. A
 * test calls open first, then adjusts the login or configuration row, runs a report, and reads the
 * recorded run as numbers or joined text. The helpers share m_rig, so they act on whichever
 * session it points to.
 */
#pragma once

// The refund reports' data set: refund orders live and in two archived years, their comments
// and lines, payments due a refund, and sessions opened as a report screen needs them.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

using platform::Date;
using platform::Value;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

// Throws on text that is not a number, so a mistyped amount stops the test instead of storing a
// wrong value.
inline Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

/// One order of the fixture.
struct ReportOrder {
    int64_t ordernum;
    Date date;
    const char* type;
    const char* status;
    const char* salesId;
    const char* advert;
    bool processed;
    // Number in the refund reason list. 0 stands for no reason, and 35 is a number for which the
    // list has no text.
    int64_t reason;
    // Ties the order to a payments row. The archived orders carry 0, for which SetUp stores no
    // payment.
    int64_t paynum;
    int64_t custnum;
};

// Today is 03/05/2024. Live: refunds of March (one cancelled, one of February), a standard
// order, an over-paid payment 501 of three orders (one cancelled, one standard) and 502 of
// one; 2023 and 2022 archived, 2021 listed without tables.
inline const std::vector<ReportOrder> kLive = {
    {3001, Date(2024, 3, 1), "R", "A", "AB", "SPRING24", false, 3, 501, 1},
    {3002, Date(2024, 3, 2), "R", "A", "ABC", "SPR", true, 35, 501, 2},
    {3003, Date(2024, 3, 3), "R", "D", "AB", "SPRING24", false, 1, 503, 1},
    {3004, Date(2024, 3, 4), "S", "A", "AB", "SPRING24", false, 0, 502, 3},
    {3005, Date(2024, 2, 15), "R", "A", "XY", "FALL", false, 7, 503, 2},
    {3006, Date(2024, 3, 4), "R", "A", "ZZ", "", false, 0, 503, 3},
    {3007, Date(2024, 3, 3), "S", "D", "AB", "X", false, 0, 501, 1},
};
// A good and a cancelled refund of the same customer, advert and reason, so a report that lists
// 2302 has missed the status.
inline const std::vector<ReportOrder> k2023 = {
    {2301, Date(2023, 6, 1), "R", "A", "AB", "SPRING23", false, 22, 0, 1},
    {2302, Date(2023, 7, 1), "R", "D", "AB", "SPRING23", false, 22, 0, 1},
};
inline const std::vector<ReportOrder> k2022 = {
    {2201, Date(2022, 5, 1), "R", "A", "QQ", "OLD", true, 1, 0, 2},
};

/// A value as the checks write it: dates MM/DD/YYYY, numbers without trailing zeros.
inline std::string shown(const Value& v) {
    if (v.isDate()) {
        return v.date().toMdy();
    }
    if (v.isInteger()) {
        return std::to_string(v.integer());
    }
    if (v.isDecimal()) {
        // Two decimals are asked for so that the text has a point at which the trimming stops:
        // 150.00 becomes 150 with its own zero kept, and 1.80 becomes 1.8.
        std::string text = v.decimal().toString(2);
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }
    // Other values are taken as text without the blanks at the end, so column padding does not
    // show up in the expected rows.
    return platform::rtrim(platform::textOf(v));
}

// Builds the row for live and archived orders alike. Subtotal and tax are fixed, while the total
// comes from the last two digits of the order number: 3007 % 100 is 7, giving 7.80. Within the
// live orders the total thus tells which order a row came from; it is not the sum of subtotal and
// tax.
inline Fields orderFields(const ReportOrder& o) {
    return {{"ordernum", Value(o.ordernum)},
            {"odr_date", Value(o.date)},
            {"odr_type", Value(o.type)},
            {"odr_status", Value(o.status)},
            {"sales_id", Value(o.salesId)},
            {"advert", Value(o.advert)},
            {"processed", Value(o.processed)},
            {"reas_type", Value(o.reason)},
            {"paynum", Value(o.paynum)},
            {"custnum", Value(o.custnum)},
            {"subtotal", money("10.00")},
            {"tax", money("0.80")},
            {"odr_total",
             Value(platform::Decimal::parseOrThrow(std::to_string(o.ordernum % 100) + ".80"))}};
}

class RefundReportsTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        // Runs first, because the rows below are written through data() and store().
        DataSetScreenTest::SetUp();
        addLogin("JOE", "pw");
        const char* names[] = {"Adams", "Baker", "Cole"};
        // Customers 1 to 3 differ in last name, company, street and phone, so a report row joined
        // to the wrong customer is noticed. The name array starts at 0, hence c - 1.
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
        for (const ReportOrder& o : kLive) {
            appendRow(data(), "orders", orderFields(o));
        }
        // Three live orders share payment 501, so its 150.00 must enter a total once although it
        // appears in three rows.
        appendRow(data(), "payments",
                  {{"paynum", Value(501)},
                   {"refunddue", Value(true)},
                   {"collected", money("150.00")},
                   {"paymop", Value("R")},
                   {"payprocdt", Value(Date(2024, 3, 1))}});
        // No processing date is given here; the report shows it as an empty date, with blanks
        // around the slashes.
        appendRow(data(), "payments",
                  {{"paynum", Value(502)},
                   {"refunddue", Value(true)},
                   {"collected", money("20.00")},
                   {"paymop", Value("C")}});
        // No refund is due on 503, which keeps its orders, among them 3006 of March, out of the
        // over payments report.
        appendRow(data(), "payments", {{"paynum", Value(503)}, {"refunddue", Value(false)}});
        // Comments: one of 3001, two of 3002, one of the cancelled 3003, one of archived
        // 2301 and of cancelled archived 2302; none of 3006 or 2201.
        int64_t cmt = 0;
        // Comment numbers follow the order of this list from 1: 3002 has 2 and 3, and 2301 has 5.
        // Tests expect these numbers, so a new comment belongs at the end. The text of 300
        // characters is longer than what the Excel export keeps of a comment.
        for (auto [ordernum, text] :
             std::vector<std::pair<int64_t, std::string>>{{3001, "Box crushed"},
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
        for (auto [ordernum, reason, status] :
             std::vector<std::tuple<int64_t, int64_t, const char*>>{{3001, 3, "A"},
                                                                    {3001, 5, "D"},
                                                                    {3001, 3, ""},
                                                                    {3001, 0, "A"},
                                                                    {3001, 22, "A"},
                                                                    {2301, 5, "A"}}) {
            // Of 3001's five lines, the report by line uses three: reason 3 with status A, reason
            // 3 with a blank status, and reason 22. The cancelled line and the one with reason 0
            // drop out, so a blank status counts as not cancelled.
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"item", Value("ITEM")},
                       {"reason_no", Value(reason)},
                       {"it_status", Value(status)}});
        }
        // The years are stored out of order, so a report cannot lean on the order of the rows.
        // 2021 gets a row here but no tables below, and a run over all years has to get past it.
        for (int year : {2022, 2021, 2023}) {
            appendRow(data(), "ordrhist",
                      {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
        }
        for (auto [year, orders] : {std::pair{2023, &k2023}, {2022, &k2022}}) {
            platform::Database& folder = *store().yearFolder("maindata", year);
            folder.createTable(store().registry().get("orders"));
            // The archived lines table is created but stays empty; the line numbered 2301 was
            // written to the live table.
            folder.createTable(store().registry().get("items"));
            for (const ReportOrder& o : *orders) {
                appendRow(folder, "orders", orderFields(o));
            }
        }
    }

    // Begins a session as JOE and opens the two tables that setLogin and setByLine look up by area
    // name. Both use the area pointer directly, so open has to come before them.
    core::Session& open() {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }

    void setLogin(bool rpttoxls) {
        platform::Table& logins = *m_rig->session->area("logins");
        // Walks the whole table and changes the rows whose sales ID is JOE, leaving other logins
        // as they were. The ID is trimmed so that padding does not hide the match.
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(rpttoxls));
            }
        }
    }
    void setByLine(bool on) {
        platform::Table& datacfg = *m_rig->session->area("datacfg");
        datacfg.goTop();
        // An empty configuration table has no row to write to, so a blank one is added first.
        if (datacfg.eof()) {
            (void)datacfg.appendBlank();
        }
        datacfg.replace("rr_by_line", Value(on));
    }

    // Needs at least one recorded run, since back() on an empty list is undefined. A preview that
    // finds nothing records no run, so this would still give the one before it.
    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    size_t runs() { return m_rig->reports.requests().size(); }
    // Keeps the order of the report's records, so comparing the result with a list also checks the
    // sorting.
    Numbers reported(const char* field = "ordernum") {
        Numbers out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(platform::integerOf(row.get(field)));
        }
        return out;
    }
    // Makes one text per record, with the fields in the order asked for and a bar between them, so
    // that a whole report can be compared with a list of strings.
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

}  // namespace quorvane::testing

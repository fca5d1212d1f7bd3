// The general-ledger posting of single orders against a small chart: the detail rows each
// order makes and the summary journal they add up to.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/gl_posting.h"

namespace quorvane::testing {
namespace {

using exports::GlChartRow;
using exports::GlLine;
using exports::GlOrder;
using exports::GlTotals;
using platform::Decimal;

Decimal d(const char* text) { return Decimal::parseOrThrow(text); }

// Chart taglines are stored at a fixed width of 30, so the tests search padded text with unpadded
// names.
std::string pad(std::string text) {
    text.resize(30, ' ');
    return text;
}

// Ids run from 1 in list order, one more than the row's index. "MERCHANDISE SALES" is at index 8,
// which a test below relies on, so add new lines at the end.
std::vector<GlChartRow> fullChart() {
    std::vector<GlChartRow> chart;
    int id = 0;
    for (const char* tag : {"SALES TAX", "SALES SHIPPING", "SALES/COUPON DISCOUNTS", "CC VISA RECEIVABLES",
                            "CIB", "CIB DEBIT", "CUSTOMER A/P", "CUSTOMER A/R", "MERCHANDISE SALES", "INVENTORY",
                            "COGS - MERCHANDISE", "REWARDS POINTS", "NON-STOCKABLE RETURNS"}) {
        ++id;
        chart.push_back({pad(tag), "D" + std::to_string(id), "C" + std::to_string(id), "", "", true, id});
    }
    return chart;
}

// The total is passed on its own because it may be less than quantity times list price; the gap is
// the discount that the rewards cases are about.
GlLine stockLine(int64_t qty, const char* list, const char* cost, const char* total) {
    GlLine l;
    l.item = "WIDGET";
    l.quanto = qty;
    l.itUnlist = d(list);
    l.itUncost = d(cost);
    l.itTotal = d(total);
    l.hasStock = true;
    return l;
}

// Detail rows as "TAGLINE D|C amount" (or the error text), in posting order.
std::vector<std::string> details(const std::vector<GlChartRow>& chart, const GlOrder& o, int client) {
    std::vector<std::string> out;
    // Goes through the postings and looks each one up in the chart. A missing line is recognised
    // by the credit account, which holds the error text for debits and credits alike.
    for (const auto& p : exports::glPostOrder(o, client).postings) {
        const exports::GlDetail row = exports::glDetail(chart, p);
        if (!row.crdAcctno.starts_with("Error")) {
            out.push_back(p.tagline + (p.debit ? " D " + row.debTotal.toString(2) : " C " + row.crdTotal.toString(2)));
        } else {
            out.push_back(row.crdAcctno);
        }
    }
    return out;
}

struct Case {
    const char* name;
    GlOrder order;
    int client;
    std::vector<std::string> rows;
};

// 100.00 of goods, 6.00 tax and 5.00 shipping make the 111.00 charged. With 40.00 of cost on both
// sides, debits and credits each come to 151.00.
GlOrder visaOrder() {
    GlOrder o;
    o.ordernum = 1000001;
    o.tax = d("6.00");
    o.shipping = d("5.00");
    o.odrTotal = d("111.00");
    o.paymop = 'R';
    o.paycctype = 'V';
    o.primeAmt = d("111.00");
    o.lines = {stockLine(2, "50.00", "20.00", "100.00")};
    return o;
}

// Pays 50.00 on an order of 40.00; the 10.00 too much is owed to the customer and is credited to
// CUSTOMER A/P.
GlOrder checkOverpaid() {
    GlOrder o;
    o.ordernum = 1000002;
    o.odrTotal = d("40.00");
    o.paymop = 'C';
    o.primeAmt = d("50.00");
    o.lines = {stockLine(1, "40.00", "15.00", "40.00")};
    return o;
}

// The payment is set back to the exact total, so the 40.00 credited to CUSTOMER A/P comes from the
// order type and not from an overpayment.
GlOrder backOrder() {
    GlOrder o = checkOverpaid();
    o.ordernum = 1100000003;
    o.odrType = 'B';
    o.primeAmt = d("40.00");
    return o;
}

// With paymop T the money goes to the customer's account instead of CIB. The unit cost stays
// positive and the quantity of -1 makes the cost rows -12.00.
GlOrder refundToStock() {
    GlOrder o;
    o.ordernum = 2100000004;
    o.odrType = 'R';
    o.odrTotal = d("-30.00");
    o.paymop = 'T';
    o.primeAmt = d("-30.00");
    GlLine l = stockLine(-1, "30.00", "12.00", "-30.00");
    l.refrestock = true;
    o.lines = {l};
    return o;
}

// The list price is fixed at 100.00, so the argument sets the discount: 92.00 means 8.00 off. The
// payment matches the total, which keeps overpayment out of the case.
GlOrder rewards(const char* lineTotal) {
    GlOrder o;
    o.ordernum = 1000005;
    o.cpTypeNo = 3;
    o.odrTotal = d(lineTotal);
    o.paymop = 'C';
    o.primeAmt = d(lineTotal);
    o.lines = {stockLine(1, "100.00", "40.00", lineTotal)};
    return o;
}

TEST(GlPosting, EdgeCasesMakeTheirDetailRows) {
    // Refund rows keep their negative amounts and take the side opposite to a sale. For client 53,
    // merchandise is credited at the list price of 100.00 and the discount is posted apart: 8.00
    // splits into 5.00 of rewards and 3.00 of discounts, while 4.00 goes wholly to discounts.
    const std::vector<Case> cases = {
        {"visa", visaOrder(), 1,
         {"SALES TAX C 6.00", "SALES SHIPPING C 5.00", "SALES SHIPPING C 0.00", "SALES/COUPON DISCOUNTS D 0.00",
          "CC VISA RECEIVABLES D 111.00", "MERCHANDISE SALES C 100.00", "INVENTORY C 40.00",
          "COGS - MERCHANDISE D 40.00"}},
        {"check overpayment", checkOverpaid(), 1,
         {"SALES TAX C 0.00", "SALES SHIPPING C 0.00", "SALES/COUPON DISCOUNTS D 0.00", "CIB DEBIT D 50.00",
          "CUSTOMER A/P C 10.00", "MERCHANDISE SALES C 40.00", "INVENTORY C 15.00", "COGS - MERCHANDISE D 15.00"}},
        {"back order", backOrder(), 1,
         {"SALES TAX C 0.00", "SALES SHIPPING C 0.00", "SALES/COUPON DISCOUNTS D 0.00", "CIB DEBIT D 40.00",
          "CUSTOMER A/P C 40.00", "MERCHANDISE SALES C 40.00", "INVENTORY C 15.00", "COGS - MERCHANDISE D 15.00"}},
        {"refund to stock", refundToStock(), 1,
         {"SALES TAX D 0.00", "SALES SHIPPING D 0.00", "SALES/COUPON DISCOUNTS C 0.00",
          "SALES/COUPON DISCOUNTS C 0.00", "MERCHANDISE SALES D -30.00", "NON-STOCKABLE RETURNS D 0.00",
          "COGS - MERCHANDISE C -12.00", "INVENTORY D -12.00", "CUSTOMER A/P C -30.00"}},
        {"client 53 discount 8.00", rewards("92.00"), 53,
         {"SALES TAX C 0.00", "SALES SHIPPING C 0.00", "SALES/COUPON DISCOUNTS D 0.00", "CIB DEBIT D 92.00",
          "MERCHANDISE SALES C 100.00", "INVENTORY C 40.00", "COGS - MERCHANDISE D 40.00",
          "REWARDS POINTS D 5.00", "SALES/COUPON DISCOUNTS D 3.00"}},
        {"client 53 discount 4.00", rewards("96.00"), 53,
         {"SALES TAX C 0.00", "SALES SHIPPING C 0.00", "SALES/COUPON DISCOUNTS D 0.00", "CIB DEBIT D 96.00",
          "MERCHANDISE SALES C 100.00", "INVENTORY C 40.00", "COGS - MERCHANDISE D 40.00",
          "REWARDS POINTS D 0.00", "SALES/COUPON DISCOUNTS D 4.00"}},
    };
    const auto chart = fullChart();
    for (const Case& c : cases) {
        EXPECT_EQ(details(chart, c.order, c.client), c.rows) << c.name;
    }
}

TEST(GlPosting, VisaOrderBalances) {
    const auto chart = fullChart();
    Decimal deb, crd;
    for (const auto& p : exports::glPostOrder(visaOrder(), 1).postings) {
        const auto row = exports::glDetail(chart, p);
        deb += row.debTotal;
        crd += row.crdTotal;
    }
    EXPECT_EQ(deb, crd);
}

// Detail rows of a refund are negative, but the summary turns them positive on the same side:
// -30.00 credited becomes 30.00. The first summary also adds the gift-certificate line to the
// chart it is given.
TEST(GlPosting, RefundAccountCreditIsPositiveInTheSummary) {
    auto chart = fullChart();
    GlTotals totals;
    const GlOrder o = refundToStock();
    totals.add(o, exports::glPostOrder(o, 1));
    bool grew = false;
    const auto rows = exports::glSummary(chart, totals, &grew);
    // Summary rows stand at the same index as their chart rows. The lookup gives -1 for an unknown
    // tagline, so only names that are in the chart may be passed.
    auto row = [&](const char* tag) { return rows[static_cast<size_t>(exports::glLookup(chart, tag))]; };
    EXPECT_EQ(row("CUSTOMER A/P").crdTotal, d("30.00"));
    EXPECT_EQ(row("INVENTORY").debTotal, d("12.00"));
    EXPECT_EQ(row("NON-STOCKABLE RETURNS").debTotal, d("0.00"));
    EXPECT_TRUE(grew);
    ASSERT_EQ(chart.size(), rows.size());
    EXPECT_EQ(chart.back().tagline, "GIFT CERTIFICATE SALES");
    // The chart grows from 13 to 14 rows and the new id is 14. The second summary finds the line
    // in place and adds none.
    EXPECT_EQ(chart.back().accountId, static_cast<int64_t>(chart.size()));
    bool again = false;
    (void)exports::glSummary(chart, totals, &again);
    EXPECT_FALSE(again);
}

// A lookup matches the beginning of a tagline, so "CIB" finds "CIB DEBIT", but a name longer than
// the stored text finds nothing. A chart with just that line thus takes the check of 50.00 as
// debit and the refund of 30.00 as credit, each with its own account.
TEST(GlPosting, CibDebitAloneServesBothSides) {
    std::vector<GlChartRow> chart = {{pad("CIB DEBIT"), "1100", "1101", "", "", true, 1}};
    GlOrder sale = checkOverpaid();
    GlOrder refund = refundToStock();
    refund.paymop = 'C';
    refund.primeAmt = d("-30.00");
    EXPECT_EQ(exports::glLookup(chart, "CIB"), 0);
    EXPECT_EQ(exports::glLookup(chart, "CIB DEBIT X"), -1);
    GlTotals totals;
    totals.add(sale, exports::glPostOrder(sale, 1));
    totals.add(refund, exports::glPostOrder(refund, 1));
    const auto rows = exports::glSummary(chart, totals);
    EXPECT_EQ(rows[0].debTotal, d("50.00"));
    EXPECT_EQ(rows[0].crdTotal, d("30.00"));
    EXPECT_EQ(exports::glDetail(chart, {"CIB", d("-30.00"), false}).crdAcctno, "1101");
}

TEST(GlPosting, MissingTaglineAndUnknownBrand) {
    std::vector<GlChartRow> chart = {{pad("SALES TAX"), "2000", "2001", "", "", true, 1}};
    // A missing line still gives a row, with the error cut to 20 characters and no amount, so the
    // order visibly stops balancing.
    const auto miss = exports::glDetail(chart, {"MERCHANDISE SALES", d("100.00"), false});
    EXPECT_EQ(miss.crdAcctno, "Error: TG: MERCHANDI");
    EXPECT_TRUE(miss.crdTotal.isZero());
    EXPECT_TRUE(miss.accountno.empty());

    GlOrder o = visaOrder();
    // The brand of the payment causes the refusal, while the message quotes the order's cardtype;
    // different values here show which is which.
    o.paycctype = 'X';
    o.cardtype = "XX";
    const auto posted = exports::glPostOrder(o, 1);
    ASSERT_TRUE(posted.refusal.has_value());
    EXPECT_EQ(*posted.refusal, "Error = Unknown cardtype!  Order(s) not included.  Cardtype: XX");
    EXPECT_TRUE(posted.postings.empty());
    GlTotals totals;
    // Adding a refused order is allowed and changes nothing, so a caller need not filter first.
    totals.add(o, posted);
    EXPECT_EQ(totals.count, 0);
}

// Without the merchandise line the Visa order has credits of 6.00 + 5.00 + 40.00 against debits of
// 111.00 + 40.00, so 51.00 - 151.00 = -100.00 on each of its rows.
TEST(GlPosting, DifferencesListTheUnbalancedOrdersOnly) {
    std::vector<GlChartRow> chart = fullChart();
    chart.erase(chart.begin() + 8);  // "MERCHANDISE SALES"
    GlOrder taxOnly;  // no lines: nothing posts to the missing line, it balances
    taxOnly.ordernum = 1000009;
    taxOnly.tax = d("5.00");
    taxOnly.odrTotal = d("5.00");
    taxOnly.paymop = 'C';
    taxOnly.primeAmt = d("5.00");
    std::vector<exports::GlOrderDetail> details;
    for (const GlOrder& o : {visaOrder(), taxOnly}) {
        for (const auto& p : exports::glPostOrder(o, 1).postings) {
            details.push_back({o.ordernum, exports::glDetail(chart, p), Decimal()});
        }
    }
    const auto shown = exports::glFindDifferences(details);
    ASSERT_EQ(shown.size(), 5u);  // the Visa order's rows with an amount
    for (const auto& r : shown) {
        EXPECT_EQ(r.ordernum, 1000001);
        EXPECT_EQ(r.diff, d("-100.00"));
    }
    // The last detail row belongs to the tax-only order: 5.00 credited as tax equals the 5.00
    // received, so its difference is zero.
    EXPECT_EQ(details.back().diff, d("0.00"));
}

}  // namespace
}  // namespace quorvane::testing

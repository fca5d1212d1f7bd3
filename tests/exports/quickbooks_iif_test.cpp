// The QuickBooks transaction file against golden files written row by row, read back by a
// small IIF reader: headings, running numbers, every transaction balanced.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/quickbooks_iif.h"
#include "exports/iif_reader.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using exports::QbAccounts;
using exports::QbAddress;
using exports::QbLine;
using exports::QbOrder;
using platform::Date;
using platform::Decimal;

const fs::path kData = QUORVANE_EXPORTS_DATA;

// Fills with blanks up to the width and never cuts, since the larger of width and length is used:
// pad("IL", 2) comes back unchanged, and pad("", 30) gives thirty blanks, not an empty string.
std::string pad(std::string text, size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

QbAccounts accounts() {
    return {{pad("Accounts Receivable", 30), pad("Customer balances", 30)},
            {pad("Undeposited Funds", 30), pad("", 30)},
            {pad("Merchandise Sales", 30), pad("Catalog sales", 30)},
            {pad("Shipping Income", 30), pad("", 30)},
            {pad("Sales Tax Payable", 30), pad("State tax", 30)},
            {pad("Sales Discounts", 30), pad("", 30)}};
}

// Each text is blank-filled to its own width, so a part given as "" reaches the export as blanks.
// The result is built by position, so the values must keep the member order of QbAddress.
QbAddress customer(const char* company, const char* first, const char* last, const char* addr,
                   const char* addr2, const char* city, const char* state, const char* zip,
                   const char* province, const char* country) {
    return {true,          pad(company, 40),  pad(first, 15),  pad(last, 15),
            pad(addr, 40), pad(addr2, 40),    pad(city, 25),   pad(state, 2),
            pad(zip, 10),  pad(province, 50), pad(country, 20)};
}

/// A 10 % line with no shipping and a collected payment; a refund credit memo with a
/// ship-to customer; an amount discount, an order discount and shipping in Ontario.
std::vector<QbOrder> orders() {
    const QbAddress ann =
        customer("", "Ann", "Adams", "12 Elm St", "", "Springfield", "IL", "62701", "", "USA");
    const QbAddress bob =
        customer("", "Bob", "Baker", "9 Oak Ave", "Suite 4", "Peoria", "IL", "61602", "", "USA");
    const QbAddress acme = customer("Acme Supply", "Carl", "Cole", "1 Bay St", "Floor 2", "Toronto",
                                    "ON", "M5J 2N8", "ON", "Canada");
    const std::string terms = pad("Net 30", 20);
    const std::string ups = pad("UPS Ground", 20);
    QbOrder a;
    a.ordernum = 1000101;
    a.custnum = 17;
    a.odrDate = Date(2026, 3, 5);
    a.fxshipdate = Date(2026, 3, 7);
    a.odrTotal = money("58.32");
    a.tax = money("4.32");
    a.taxrate = money("8");
    a.taxstate = "IL";
    a.termsdesc = terms;
    a.shipviaName = ups;
    a.salesId = "ABC";
    a.processed = true;
    a.billTo = ann;
    // 3 x 20.00 is 60.00, less 10 percent gives 54.00; 8 percent tax on that is 4.32, which makes
    // the total 58.32. The false after the discount marks it as a percentage.
    a.lines = {{"A100", "Blue Mug", 3, money("20.00"), money("54.00"), money("10"), false, true}};
    a.paynum = 501;
    a.collected = money("58.32");
    a.paysettldt = Date(2026, 3, 6);

    QbOrder r;
    r.ordernum = 2011000101;
    r.custnum = 17;
    r.odrType = 'R';
    r.odrDate = Date(2026, 3, 10);
    // The refund's order figures are negative: -20.00 goods, -5.00 shipping and -1.60 tax make
    // -26.60. The tax is 8 percent of the goods alone.
    r.odrTotal = money("-26.60");
    r.shipping = money("-5.00");
    r.tax = money("-1.60");
    r.taxrate = money("8");
    r.taxstate = "IL";
    r.termsdesc = terms;
    r.shipviaName = ups;
    r.salesId = "ABC";
    r.processed = true;
    r.billTo = ann;
    r.shipTo = bob;
    r.lines = {{"A100", "Blue Mug", -1, money("20.00"), money("-20.00"), {}, false, true}};
    r.paynum = 0;
    r.collected = money("26.60");  // a refund never gives a payment row

    QbOrder c;
    c.ordernum = 1000102;
    c.custnum = 22;
    c.odrDate = Date(2026, 3, 6);
    c.fxshipdate = Date(2026, 3, 8);
    // 27.00 goods, less the 2.00 order discount, plus 6.50 shipping gives 31.50, with no tax.
    c.odrTotal = money("31.50");
    c.odrDisc = money("2.00");
    c.shipping = money("6.50");
    c.termsdesc = terms;
    c.shipviaName = "~";
    c.salesId = "XYZ";
    c.processed = true;
    c.billTo = acme;
    c.shipTo = acme;
    // shipTo is a copy, so blanking its province leaves "ON" in the bill-to address and makes the
    // two differ in that field.
    c.shipTo.province = pad("", 50);
    // 2 x 15.00 less an amount of 3.00 gives 27.00; taken as a percentage, the 3.00 would give
    // 29.10.
    c.lines = {{"B200", "Tea Tin", 2, money("15.00"), money("27.00"), money("3.00"), true, false}};
    c.paynum = 502;
    c.collected = money("31.50");
    c.paysettldt = Date(2026, 3, 7);
    return {a, r, c};
}

// On a mismatch the whole output is left beside the golden file as .actual before the check
// reports it. The check is not fatal, so the caller's later checks still run.
void expectGolden(const std::string& written, const std::string& name) {
    const std::string expected = readFile(kData / (name + ".expected"));
    if (written != expected) {
        writeFile(kData / (name + ".actual"), written);
    }
    EXPECT_EQ(written, expected) << "see " << (kData / (name + ".actual"));
}

TEST(QuickBooksIif, DetailMatchesItsGoldenFileAndBalances) {
    exports::QbRunTotals totals;
    const std::string file =
        exports::buildQuickBooksIif(accounts(), orders(), true, Date(2026, 3, 12), &totals);
    expectGolden(file, "quickbooks_detail");
    const IifFile read = readIif(file);
    EXPECT_EQ(read.errors, std::vector<std::string>{});
    EXPECT_EQ(totals.firstOdr, 1000101);
    // The refund's number 2011000101 is higher, so lastOdr is not simply the greatest order number
    // in the list.
    EXPECT_EQ(totals.lastOdr, 1000102);
    EXPECT_EQ(totals.count, 3);
    // The refund lowers the sum: 58.32 - 26.60 + 31.50 is 63.22.
    EXPECT_EQ(totals.amount, money("63.22"));
    EXPECT_EQ(totals.payments, 2);
}

TEST(QuickBooksIif, SummaryMatchesItsGoldenFileAndBalances) {
    const std::string file =
        exports::buildQuickBooksIif(accounts(), orders(), false, Date(2026, 3, 12));
    expectGolden(file, "quickbooks_summary");
    EXPECT_EQ(readIif(file).errors, std::vector<std::string>{});
}

// One run of the payment test. Orders with the same number share one payment, so payments is the
// count of distinct values in paynums.
struct PaymentCase {
    const char* name;
    std::vector<int64_t> paynums;  // one order each, 10.00 collected
    int payments;
};

class QuickBooksPayments : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(QuickBooksPayments, APaymentOfSeveralOrdersIsWrittenOnceWithTheFirst) {
    std::vector<QbOrder> list;
    int64_t ordernum = 3000000;
    for (int64_t paynum : GetParam().paynums) {
        QbOrder o = orders()[0];
        o.ordernum = ++ordernum;
        o.paynum = paynum;
        o.collected = money("10.00");
        list.push_back(o);
    }
    exports::QbRunTotals totals;
    const std::string file =
        exports::buildQuickBooksIif(accounts(), list, true, Date(2026, 3, 12), &totals);
    EXPECT_EQ(totals.payments, GetParam().payments);
    const IifFile read = readIif(file);
    EXPECT_EQ(read.errors, std::vector<std::string>{});
    int64_t firstPaymentDoc = 0;
    for (const IifRow& row : read.rows) {
        if (row.kind == "TRNS" && row.values.at("TRNSTYPE") == "PAYMENT") {
            firstPaymentDoc = std::stoll(row.values.at("DOCNUM"));
            // Without the break the last payment would be compared: in the Apart case that one
            // belongs to 3000003, not to the first order, 3000001. If no payment row turns up, the
            // 0 set above fails the check.
            break;
        }
    }
    EXPECT_EQ(firstPaymentDoc, 3000001);
}

// Mixed returns to 700 after 701, so it passes only if each payment number already written is
// remembered, not just the previous one.
INSTANTIATE_TEST_SUITE_P(Cases, QuickBooksPayments,
                         ::testing::Values(PaymentCase{"Shared", {700, 700, 700}, 1},
                                           PaymentCase{"Apart", {700, 701, 702}, 3},
                                           PaymentCase{"Mixed", {700, 701, 700}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuickBooksIif, WideNumbersAreWrittenWholeAndLineBreaksAndTabsBecomeBlanks) {
    QbOrder o = orders()[0];
    o.odrTotal = money("12345678.90");
    o.tax = money("-1234567.30");
    // These amounts do not add up to the order total; the test looks at the text of single columns
    // and leaves read.errors unexamined.
    o.lines = {{"A100",
                "Blue\r\nMug\tSet",
                1000,
                money("11111.1111"),
                money("11111111.11"),
                {},
                false,
                true}};
    o.collected = {};
    const std::string file = exports::buildQuickBooksIif(accounts(), {o}, true, Date(2026, 3, 12));
    const IifFile read = readIif(file);
    ASSERT_GE(read.rows.size(), 8u);
    EXPECT_EQ(read.rows[6].values.at("AMOUNT"), "12345678.90");
    // Rows below the total carry the opposite sign of the order's own figures: the line's
    // 11111111.11 and its quantity 1000 turn negative, and the tax of -1234567.30 turns positive.
    EXPECT_EQ(read.rows[7].values.at("AMOUNT"), "-11111111.11");
    EXPECT_EQ(read.rows[7].values.at("QNTY"), "-1000");
    // Each character is replaced on its own, so the CR and LF pair leaves two blanks and the tab
    // one.
    EXPECT_EQ(read.rows[7].values.at("MEMO"), "Blue  Mug Set");
    EXPECT_EQ(read.rows[8].values.at("AMOUNT"), "1234567.30");
}

}  // namespace
}  // namespace quorvane::testing

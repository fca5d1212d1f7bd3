// The fixed-width records of the Harrowgate exchange against files written by hand from
// their layouts, the amounts that do not fit, and the reading of a response record.

#include "card_processors/harrowgate_records.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;

const fs::path kData = QUORVANE_HARROWGATE_DATA;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// Compares with the golden file; on a mismatch the text is left beside it as ".actual".
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string expected = readFile(kData / (name + ".expected"));
    EXPECT_EQ(actual, expected) << name;
    if (actual != expected) {
        writeFile(kData / (name + ".actual"), actual);
    }
}

TEST(HarrowgateRecords, RequestRecordsMatchTheirLayoutByteForByte) {
    std::string text;
    // ZIP+4 keeps its first five; a customer's second address line; 49.5 in cents.
    text += *cp::harrowgateRequestRecord({"4111111111111111", " Ann ", "Smith12 ", "Springfield",
                                          "NY", "12345-6789", "12 Main Street", "Apt 4",
                                          money("49.5"), "HG01"});
    // A short account is blank-filled; a long name is cut at 30; a Canadian code's first
    // five; the fraction of a cent is dropped.
    text += *cp::harrowgateRequestRecord({"12345", "Bartholomew-Alexander", "Fitzgerald-Montgomery",
                                          "Ottawa", "ON", "K1A 0B1", "1 Rideau, Suite 100%", "",
                                          money("12.345"), "HG01"});
    // A negative total is written as its absolute value; the vendor is cut to four.
    text += *cp::harrowgateRequestRecord({"5500000000000004", "Bo", "Li", "Austin", "TX", "78701",
                                          "9 Elm", "", money("-5.00"), "HG01XYZ"});
    expectGolden("request_records", text);
}

TEST(HarrowgateRecords, BillingDetailsAndTrailersMatchTheirLayoutByteForByte) {
    cp::HarrowgateBillingSums refunds;
    cp::HarrowgateBillingSums sales;
    std::string text;
    text += *cp::harrowgateBillingDetail(
        {false, Date(2024, 3, 1), "4111111111111111", "NY", "31", money("45.00"), money("4.50"),
         money("0"), money("0"), money("49.50"), 1234567, "HG01"},
        &sales);
    // A refund of a ten-digit number keeps its last eight digits; a short account is filled
    // with zeros; a state without a code leaves blanks.
    text += *cp::harrowgateBillingDetail(
        {true, Date(2024, 12, 31), "12345", "ON", "", money("-5.00"), money("0"), money("0"),
         money("0"), money("-5.00"), 1234567012, "HG01"},
        &refunds);
    text += *cp::harrowgateBillingDetail(
        {false, Date(2024, 3, 2), "5500000000000004", "TX", "44", money("10.00"), money("1.25"),
         money("1.09"), money("0"), money("12.34"), 77, "HG01"},
        &sales);
    text += *cp::harrowgateBillingTrailer(true, Date(2024, 3, 5), refunds);
    text += *cp::harrowgateBillingTrailer(false, Date(2024, 3, 5), sales);
    expectGolden("billing_records", text);
}

struct WidthCase {
    const char* name;
    const char* subtotal;
    const char* shipping;
    const char* tax;
    const char* total;
    bool fits;
};

class HarrowgateAmountWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(HarrowgateAmountWidths, AnAmountWiderThanItsFieldRefusesTheRecord) {
    const WidthCase& c = GetParam();
    const std::optional<std::string> billing = cp::harrowgateBillingDetail(
        {false, Date(2024, 3, 1), "4111111111", "NY", "31", money(c.subtotal), money(c.shipping),
         money(c.tax), money("0"), money(c.total), 1, "HG01"});
    EXPECT_EQ(billing.has_value(), c.fits);
    if (billing) {
        EXPECT_EQ(billing->size(), cp::kHarrowgateBillingWidth + 2);
    }
    // The request has only the total, in seven digits of cents.
    const bool requestFits = cp::harrowgateCents(money(c.total)) <= 9999999;
    const std::optional<std::string> request = cp::harrowgateRequestRecord(
        {"4111111111", "A", "B", "C", "NY", "12345", "", "", money(c.total), "HG01"});
    EXPECT_EQ(request.has_value(), requestFits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarrowgateAmountWidths,
    ::testing::Values(WidthCase{"largest", "99999.99", "999.99", "999.99", "99999.99", true},
                      WidthCase{"total", "1.00", "0", "0", "100000.00", false},
                      WidthCase{"negative_total", "1.00", "0", "0", "-100000.00", false},
                      WidthCase{"subtotal", "100000.00", "0", "0", "1.00", false},
                      WidthCase{"shipping", "1.00", "1000.00", "0", "1.00", false},
                      WidthCase{"tax", "1.00", "0", "1000.00", "1.00", false},
                      WidthCase{"fraction_dropped", "99999.999", "999.999", "0", "99999.999",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HarrowgateRecords, ATrailerSumWiderThanNineDigitsIsRefused) {
    cp::HarrowgateBillingSums sums;
    sums.count = 2;
    sums.total = 999999999;
    EXPECT_TRUE(cp::harrowgateBillingTrailer(false, Date(2024, 3, 5), sums).has_value());
    sums.total = 1000000000;
    EXPECT_FALSE(cp::harrowgateBillingTrailer(false, Date(2024, 3, 5), sums).has_value());
    sums.total = 0;
    sums.count = 100000;
    EXPECT_FALSE(cp::harrowgateBillingTrailer(false, Date(2024, 3, 5), sums).has_value());
}

TEST(HarrowgateRecords, TheResponseIsReadAtItsPositions) {
    std::string line = readFile(kData / "request_records.expected").substr(0, 350);
    line.replace(213, 1, "T");
    const cp::HarrowgateResponse record = cp::harrowgateResponseRecord(line, 3);
    EXPECT_EQ(record.account, "4111111111");
    EXPECT_EQ(record.cents, 4950);
    EXPECT_EQ(record.authcode, 'T');
    EXPECT_EQ(record.lineNumber, 3);
    // A short line reads as blanks: a blank code (an approval) and no amount.
    const cp::HarrowgateResponse shortRecord = cp::harrowgateResponseRecord("12345", 1);
    EXPECT_EQ(shortRecord.account, "12345");
    EXPECT_EQ(shortRecord.cents, 0);
    EXPECT_EQ(shortRecord.authcode, ' ');
    // An amount that is not digits reads as 0.
    line.replace(203, 7, "12x4567");
    EXPECT_EQ(cp::harrowgateResponseRecord(line, 1).cents, 0);
}

TEST(HarrowgateRecords, TheMatchKeyTakesTheAccountAndTheNearestWholeDollar) {
    EXPECT_EQ(cp::harrowgateMatchKey("4111111111", 4950),
              cp::harrowgateMatchKey("4111111111 ", 4950));
    EXPECT_EQ(cp::harrowgateMatchKey("4111111111", 4950), "4111111111         |50");
    EXPECT_EQ(cp::harrowgateMatchKey("4111111111", 4949), "4111111111         |49");
    EXPECT_EQ(cp::harrowgateMatchKey("4111111111", 4950),
              cp::harrowgateMatchKey("4111111111", 5049));
    EXPECT_NE(cp::harrowgateMatchKey("4111111111", 4950),
              cp::harrowgateMatchKey("4111111112", 4950));
    EXPECT_EQ(cp::harrowgateAccount("4111111111111111"), "4111111111");
    EXPECT_EQ(cp::harrowgateAccount("12345"), "12345");
}

TEST(HarrowgateRecords, TheBackupMasksEachAccountButItsLastFour) {
    EXPECT_EQ(cp::harrowgateMaskedResponse("4111111111    Ann\r\n12345     x\r\n"),
              "******1111    Ann\r\n*2345     x\r\n");
    EXPECT_EQ(cp::harrowgateMaskedResponse(""), "");
    EXPECT_EQ(cp::harrowgateMaskedResponse("1234"), "1234");
}

TEST(HarrowgateRecords, ControlCharactersInATextFieldBecomeBlanks) {
    const std::string record = *cp::harrowgateRequestRecord(
        {"4111111111", "Ann\r\nX", "Li", "City\t", "NY", "12345", "", "", money("1"), "HG01"});
    EXPECT_EQ(record.size(), cp::kHarrowgateRequestWidth + 2);
    EXPECT_EQ(record.find('\r'), cp::kHarrowgateRequestWidth);
    EXPECT_EQ(record.substr(14, 10), "Ann  X, Li");
}

}  // namespace
}  // namespace quorvane::testing

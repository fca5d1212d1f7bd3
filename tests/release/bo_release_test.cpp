// The back-order release run through scripted screens: which lines are listed and served,
// what each order becomes, the log rows and notes, and the messages of every stage.

#include "release/bo_release.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "release/bo_release_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

const Date kJan(2024, 1, 10);
const Date kFeb(2024, 2, 10);
const Date kMar(2024, 3, 1);

const std::string kProcessed1 = "         1 orders have been processed. Display Processing Log?";
const std::string kProcessed2 = "         2 orders have been processed. Display Processing Log?";

struct RunCase {
    const char* name;
    std::vector<Stock> stock;
    std::vector<Component> sets;
    std::vector<BoOrder> orders;
    // Expected, worked out by hand.
    Texts listed;
    Texts lines;
    Texts orders_after;
    Texts log;
    Texts boxes;
    bool usebkodrs = true;
};

const int64_t kA1 = backOrder(1000001);
const int64_t kA2 = backOrder(1000002);
const int64_t kA3 = backOrder(1000003);
const int64_t kSplitOf1 = backOrder(1000001, 2);

// clang-format off
const std::vector<RunCase> kRunCases = {
    {"a future hold and a processed order are neither counted nor listed",
     {{"A", 10}},
     {},
     {{kA1, kJan, {{11, "A", 2}}, {{"holduntil", Value(Date(2024, 3, 6))}}},
      {kA2, kJan, {{21, "A", 2}}, {{"processed", Value(true)}}},
      {kA3, kFeb, {{31, "A", 3}}, {{"holduntil", Value(Date(2024, 3, 5))}}}},
     {"1000003-01 A 3 8 Yes"},  // the processed order holds 2
     {"11 1011000001 A TF", "21 1011000002 A TF", "31 1011000003 A FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 F '' 0.00 TF -", "1011000003 T '1' 0.00 FF -"},
     {"1011000003 1 03/05/2024 TF 0 |" + note1(kA3) + note2(kA3) + kWholeNote},
     {kProcessed1}},
    {"an exact fit is served; an older line too large passes, a later smaller one is served",
     {{"A", 7, 2}},
     {},
     {{kA1, kJan, {{11, "A", 6}}},
      {kA2, kFeb, {{21, "A", 5}}},
      {kA3, kMar, {{31, "A", 1}}}},
     {"1000001-01 A 6 5 No", "1000002-01 A 5 5 Yes", "1000003-01 A 1 0 No"},
     {"11 1011000001 A TF", "21 1011000002 A FF", "31 1011000003 A TF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -", "1011000003 F '' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"a set is served first and in whole sets; the plain line of its component is then short",
     {{"A", 5}, {"B", 5}, {"K", 0, 0, false, true}},
     {{"K", "A", 2}, {"K", "B", 1}},
     {{kA1, kJan, {{11, "A", 2}}},
      {kA2, kMar, {{21, "K", 2}}}},
     {"1000002-01 K 2 2 Yes", "1000001-01 A 2 1 No"},
     {"11 1011000001 A TF", "21 1011000002 K FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"a set needing more of a component than is free is not listed",
     {{"A", 5}, {"B", 2}, {"K", 0, 0, false, true}},
     {{"K", "A", 1}, {"K", "B", 3}},
     {{kA1, kJan, {{11, "K", 1}}},
      {kA2, kFeb, {{21, "B", 1}}}},
     {"1000002-01 B 1 2 Yes"},
     {"11 1011000001 K TF", "21 1011000002 B FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"an out-of-stock SKU gets free quantity only through a set with another SKU",
     {{"A", 3, 0, true}, {"B", 4}, {"C", 9, 0, true}, {"K", 0, 0, false, true}},
     {{"K", "A", 1}, {"K", "B", 1}},
     {{kA1, kJan, {{11, "A", 1}}},
      {kA2, kFeb, {{21, "K", 2}}},
      {kA3, kFeb, {{31, "C", 1}}}},
     {"1000002-01 K 2 3 Yes", "1000001-01 A 1 1 Yes"},
     {"11 1011000001 A FF", "21 1011000002 K FF", "31 1011000003 C TF"},
     {"1011000001 T '1' 0.00 FF -", "1011000002 T '1' 0.00 FF -", "1011000003 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote,
      "1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed2}},
    {"a ship-complete order whose other line stays back-ordered is put back on hold",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}, {{"shpcmplt", Value(true)}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A TT", "12 1011000001 C TF"},
     {"1011000001 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 FF 0 |" + note1(kA1) + note2(kA1)},
     {kProcessed1}},
    {"lines left over: the order is split, the rest moves to a new back order with a payment",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 2, true, "7.50"}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A FF", "new 1021000001 C TF"},
     {"1011000001 T '1' 10.00 FF -", "1021000001 F '' 15.00 FF paid"},
     {"1011000001 1 03/05/2024 TT 1021000001 |" + note1(kA1) + note2(kA1) + note3(kSplitOf1) +
      kSplitNote},
     {kProcessed1}},
    {"with back orders off the order is released whole and its other line stays back-ordered",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 2}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A FF", "12 1011000001 C TF"},
     {"1011000001 T '1' 0.00 FF -"},
     {"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote},
     {kProcessed1},
     false},
    {"a settled back order that would need a split stays unreleased and is listed",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}, {{"settled", Value(true)}}},
      {kA2, kFeb, {{21, "A", 1}, {22, "C", 1}}, {{"icvsettled", Value(true)}}}},
     {"1000001-01 A 1 5 Yes", "1000002-01 A 1 4 Yes"},
     {"11 1011000001 A TF", "12 1011000001 C TF", "21 1011000002 A TF", "22 1011000002 C TF"},
     {"1011000001 F '' 0.00 FT -", "1011000002 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 FF 0 |" + note1(kA1) + note2(kA1) +
      "\rOrder has been settled - total cannot be changed.",
      "1011000002 1 03/05/2024 FF 0 |" + note1(kA2) + note2(kA2) +
      "\rOrder has been settled - total cannot be changed."},
     {kProcessed2, "Order has been settled - total cannot be changed.\r\n1011000001, 1011000002"}},
};
// clang-format on

TEST_P(BoReleaseTest, RunsOnAllSkusByCase) {
    core::Session& s = open();
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        setRow("cfg", {{"usebkodrs", Value(c.usebkodrs)}});
        prepare(c.stock, c.sets, c.orders);
        ui().clear();
        m_listed.clear();
        if (c.boxes.front().find("orders have been processed") != std::string::npos) {
            ui().expectYesNo("orders have been processed. Display Processing Log?", false);
        }
        EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
        EXPECT_EQ(m_listed, c.listed);
        EXPECT_EQ(storedLines(), c.lines);
        EXPECT_EQ(storedOrders(), c.orders_after);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(boxes(), c.boxes);
        for (const char* table :
             {"TempSkuList", "ControlTbl", "BkOdrTmp", "cOrdstmp", "srchtemp"}) {
            EXPECT_EQ(s.area(table), nullptr) << table;
        }
    }
    finish();
}

}  // namespace

QUORVANE_INSTANTIATE_ENGINES(BoReleaseTest);

}  // namespace quorvane::testing

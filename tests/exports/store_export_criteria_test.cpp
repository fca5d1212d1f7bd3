// The store export's criteria: every test of a new batch's judgement, the reasons and
// their carriage returns, `neverexp`, the criteria text and the settings boxes.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/store_to_main_site/export_criteria.h"
#include "exports/store_to_main_site/settings_boxes.h"

namespace quorvane::testing {
namespace {

using exports::CandidateFacts;
using exports::CriteriaContext;
using exports::CriteriaVerdict;
using exports::ExportCriteria;
using exports::SettingsBoxes;
using platform::Date;

// Checks the rules that decide whether an order may be exported, the text form of those rules, and
// the tick boxes that edit them. The judgement tests start from a plain order that passes, change
// flags or facts, and compare the verdict's fit, its never-export mark and its exact comments. The
// flags are the shared piece: judgeNewCandidate applies them, criteriaText prints them, and
// SettingsBoxes loads them and gives back an edited set. Nothing here opens a session, and the
// current day is passed in as this fixed date, so results don't depend on the real clock.
const Date kToday(2024, 3, 5);
// The statement is 74 characters long, counting its closing carriage return. The offset used in
// JudgesTheOrder depends on that length, so changing the wording moves it.
const std::string kHead =
    "Order does not fit the export criteria.  This order will not be exported.\r";
const std::string kFits = "This order fits the export criteria.  This order will be exported.";

// An order that fits with no flags set. It needs hasLines, because an order without lines is
// refused whatever the flags say.
CandidateFacts plainOrder() {
    CandidateFacts o;
    o.hasLines = true;
    o.odr_type = "S";
    return o;
}

// One judgement, given as changes to default flags and to the plain order. fits and neverexp are
// separate results: an empty order of type E fits and is still marked never to be exported.
struct CriterionCase {
    const char* name;
    // Client 85 is the one that has its shipping method and warehouse tested here. The same
    // unknown method 7 is refused for client 85 and ignored for client 1.
    int client;
    std::function<void(ExportCriteria&)> flags;
    std::function<void(CandidateFacts&)> order;
    bool fits;
    bool neverexp;
    std::string reasons;  // after the opening statement; "" when it fits
};

class CriteriaTest : public ::testing::TestWithParam<CriterionCase> {};

// Applies the two changes, judges the order on kToday with holds still in force on their own date,
// and compares the whole verdict.
TEST_P(CriteriaTest, JudgesTheOrder) {
    const CriterionCase& c = GetParam();
    ExportCriteria flags;
    c.flags(flags);
    CandidateFacts order = plainOrder();
    c.order(order);
    const CriteriaVerdict v =
        exports::judgeNewCandidate(flags, order, CriteriaContext{c.client, false, kToday});
    EXPECT_EQ(v.fits, c.fits);
    // The negative text is padded with a space to the same three characters as "Yes".
    EXPECT_EQ(v.fitsText(), c.fits ? "Yes" : "No ");
    EXPECT_EQ(v.neverexp, c.neverexp);
    EXPECT_EQ(v.comments, c.fits ? kFits : kHead + c.reasons);
    // Only a refusal has reasons. For a fitting order the string is empty, and substr(1) on it
    // would throw.
    if (!c.fits) {
        // The reasons report prints the comments from the 76th character on: the first
        // reason, without the carriage return before it.
        EXPECT_EQ(v.comments.substr(75), c.reasons.substr(1));
    }
}

// A generic lambda, so the same object can fill both the flags slot and the order slot.
const auto none = [](auto&) {};

// The case name becomes the test name, so it must be unique and hold only letters, digits and
// underscores. neverexp separates lasting refusals from passing ones: cancelled, returned,
// historical, shipped, completed or without lines sets it, while unpaid, unsettled, pending, on
// hold or already on a packing slip leaves it clear.
INSTANTIATE_TEST_SUITE_P(
    Tests, CriteriaTest,
    ::testing::Values(
        CriterionCase{"every_flag_off_fits", 0, none, none, true, false, ""},
        CriterionCase{"client85_method_missing", 85, none,
                      [](CandidateFacts& o) { o.shipvia = 7; }, false, false,
                      "\r      This order's shipping carrier was not found in the ship methods "
                      "table! SM #:          7"},
        CriterionCase{"client85_local_warehouse", 85, none,
                      [](CandidateFacts& o) {
                          // The method is known but warehouseExternal stays false, so the
                          // warehouse counts as local and the order is marked never to export.
                          // With the method missing from the table, the order is refused without
                          // that mark.
                          o.shipvia = 7;
                          o.shipMethodFound = true;
                      },
                      false, true,
                      "\r  This will NOT be exported. The shipping warehouse is listed as local."},
        CriterionCase{"client85_no_method_is_local", 85, none, none, false, true,
                      "\r  This will NOT be exported. The shipping warehouse is listed as local."},
        CriterionCase{"client85_external_fits", 85, none,
                      [](CandidateFacts& o) {
                          // A known method and an external warehouse are both needed before client
                          // 85's order passes.
                          o.shipvia = 7;
                          o.shipMethodFound = true;
                          o.warehouseExternal = true;
                      },
                      true, false, ""},
        CriterionCase{"other_client_ignores_method", 1, none,
                      [](CandidateFacts& o) { o.shipvia = 7; }, true, false, ""},
        CriterionCase{"3_no_lines_whatever_flags", 0, none,
                      [](CandidateFacts& o) { o.hasLines = false; }, false, true,
                      "\r No items are found for this order."},
        CriterionCase{"4_not_processed", 0, [](ExportCriteria& f) { f.exp_procss = true; }, none,
                      false, false,
                      "\rThis order's payment has not be authorized (processed).\r"},
        CriterionCase{"5_not_settled", 0, [](ExportCriteria& f) { f.exp_settld = true; }, none,
                      false, false, "\rThis order is not settled."},
        CriterionCase{"6_cancelled", 0, [](ExportCriteria& f) { f.not_canx = true; },
                      [](CandidateFacts& o) { o.odr_status = "D"; }, false, true,
                      "\rThis is cancelled order."},
        CriterionCase{"7_pending", 0, [](ExportCriteria& f) { f.not_pend = true; },
                      [](CandidateFacts& o) { o.pending = true; }, false, false,
                      "\rThis order is pending."},
        CriterionCase{"8_on_hold", 0, [](ExportCriteria& f) { f.not_onhold = true; },
                      [](CandidateFacts& o) { o.holduntil = Date(2024, 3, 9); }, false, false,
                      "\rThis order is on hold."},
        CriterionCase{"8_hold_ended_yesterday", 0, [](ExportCriteria& f) { f.not_onhold = true; },
                      [](CandidateFacts& o) { o.holduntil = Date(2024, 3, 4); }, true, false,
                      ""},
        CriterionCase{"9_return", 0, [](ExportCriteria& f) { f.no_refunds = true; },
                      [](CandidateFacts& o) { o.odr_type = "R"; }, false, true,
                      "\rThis order is a return."},
        CriterionCase{"10_historical", 0, [](ExportCriteria& f) { f.not_hist = true; },
                      [](CandidateFacts& o) { o.historical = true; }, false, true,
                      "\rThis is a historical order."},
        CriterionCase{"11_both_ship_date_first", 0, [](ExportCriteria& f) { f.not_shippd = true; },
                      [](CandidateFacts& o) {
                          // One flag covers two facts here. When both are present each adds its
                          // own reason, the ship date before the tracking number.
                          o.fxshipdate = Date(2024, 3, 1);
                          o.shiptrack = "1Z999";
                      },
                      false, true, "\rThere is a ship date.\rThere is a tracking no."},
        CriterionCase{"11_tracking_only", 0, [](ExportCriteria& f) { f.not_shippd = true; },
                      [](CandidateFacts& o) { o.shiptrack = "1Z999"; }, false, true,
                      "\rThere is a tracking no."},
        CriterionCase{"12_ship_hold", 0, [](ExportCriteria& f) { f.not_shphld = true; },
                      [](CandidateFacts& o) { o.shphold = true; }, false, false,
                      "\rThis is a ship hold."},
        CriterionCase{"13_psprtdate", 0, [](ExportCriteria& f) { f.no_psprtdt = true; },
                      [](CandidateFacts& o) { o.psprtdate = Date(2024, 3, 1); }, false, false,
                      "\rThere is a P.S. print date (PSPRTDATE)."},
        CriterionCase{"14_psbatchnum", 0, [](ExportCriteria& f) { f.no_psbchno = true; },
                      [](CandidateFacts& o) { o.psbatchnum = 12; }, false, false,
                      "\rThere is a P.S. batch no. (PSBATCHNUM)"},
        CriterionCase{"15_packslpdt", 0, [](ExportCriteria& f) { f.no_psdt = true; },
                      [](CandidateFacts& o) { o.packslpdt = true; }, false, false,
                      "\rThere is a P.S. print date (PACKSLPDT)."},
        CriterionCase{"16_packslpid", 0, [](ExportCriteria& f) { f.no_psid = true; },
                      [](CandidateFacts& o) { o.packslpid = "AB"; }, false, false,
                      "\rThere is a P.S. ID (PACKSLPID)."},
        CriterionCase{"17_completed", 0, [](ExportCriteria& f) { f.not_compl = true; },
                      [](CandidateFacts& o) { o.completed = true; }, false, true,
                      "\rThis order is completed."},
        CriterionCase{"flag_off_lets_it_pass", 0, none,
                      [](CandidateFacts& o) {
                          // These facts would each refuse the order under their own flag. With no
                          // flag on, none of them is looked at, and neverexp stays clear too.
                          o.completed = true;
                          o.odr_status = "D";
                          o.pending = true;
                      },
                      true, false, ""},
        CriterionCase{"reasons_in_test_order", 0,
                      [](ExportCriteria& f) {
                          // Three failing tests add three reasons in a fixed order. The payment
                          // reason ends with its own carriage return, so two in a row stand before
                          // the pending reason.
                          f.exp_procss = true;
                          f.not_pend = true;
                          f.not_compl = true;
                      },
                      [](CandidateFacts& o) {
                          // Being pending does not set neverexp, but being completed does, and one
                          // such reason is enough for the whole verdict.
                          o.pending = true;
                          o.completed = true;
                      },
                      false, true,
                      "\rThis order's payment has not be authorized (processed).\r"
                      "\rThis order is pending.\rThis order is completed."},
        CriterionCase{"empty_order_never_even_when_fitting", 0, none,
                      [](CandidateFacts& o) { o.odr_type = "E"; }, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A hold date judged on kToday under either setting of the switch. True releases the order on the
// hold date itself, false on the day after.
struct HoldCase {
    bool holdEndsOnItsDate;
    Date holduntil;
    bool fits;
};

class HoldRuleTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldRuleTest, AHoldEndsOnItsDateOnlyUnderTheSwitch) {
    ExportCriteria flags;
    flags.not_onhold = true;
    CandidateFacts order = plainOrder();
    order.holduntil = GetParam().holduntil;
    const CriteriaVerdict v = exports::judgeNewCandidate(
        flags, order, CriteriaContext{0, GetParam().holdEndsOnItsDate, kToday});
    EXPECT_EQ(v.fits, GetParam().fits);
}

// The boundary is the hold date equal to March 5: it fits with the switch on and not with it off.
// A hold to March 4 is over even with the switch off, and one to March 6 still holds even with it
// on.
INSTANTIATE_TEST_SUITE_P(Hold, HoldRuleTest,
                         ::testing::Values(HoldCase{true, kToday, true},
                                           HoldCase{false, kToday, false},
                                           HoldCase{false, Date(2024, 3, 4), true},
                                           HoldCase{true, Date(2024, 3, 6), false}));

// The text has one condition for each criterion that is on, joined by carriage returns with none
// at the end. The flags are set out of order below to show that the output order doesn't follow
// them.
TEST(CriteriaText, OneLinePerFlagInTableOrder) {
    ExportCriteria flags;
    EXPECT_EQ(exports::criteriaText(flags, true), "");
    flags.rmvccfmexp = true;  // not a criterion
    flags.exp_fulfil = true;  // nor this
    flags.no_refunds = true;
    flags.exp_procss = true;
    flags.not_onhold = true;
    flags.not_compl = true;
    // The switch changes only the hold condition: <= when a hold ends on its date, < when it lasts
    // through that day. This has to agree with the comparison judgeNewCandidate makes.
    EXPECT_EQ(exports::criteriaText(flags, true),
              "processed\rEMPTY(holduntil) OR ( NOT EMPTY(holduntil) AND holduntil <= DATE() )"
              "\rodr_type <> 'R'\rNOT completed");
    EXPECT_EQ(exports::criteriaText(flags, false),
              "processed\rEMPTY(holduntil) OR ( NOT EMPTY(holduntil) AND holduntil < DATE() )"
              "\rodr_type <> 'R'\rNOT completed");
    ExportCriteria all;
    // Pointers to the members let one loop turn on all fourteen criteria. A new criterion has to
    // be added both here and to the expected text.
    for (bool* f : {&all.exp_procss, &all.exp_settld, &all.not_canx, &all.not_pend,
                    &all.not_onhold, &all.no_refunds, &all.not_hist, &all.not_shippd,
                    &all.not_shphld, &all.no_psprtdt, &all.no_psbchno, &all.no_psdt,
                    &all.no_psid, &all.not_compl}) {
        *f = true;
    }
    EXPECT_EQ(exports::criteriaText(all, false),
              "processed\rsettled\rodr_status <> 'D'\rNOT pending\r"
              "EMPTY(holduntil) OR ( NOT EMPTY(holduntil) AND holduntil < DATE() )\r"
              "odr_type <> 'R'\rNOT historical\rEMPTY(fxshipdate) AND EMPTY(shiptrack)\r"
              "NOT shphold\rEMPTY(psprtdate)\rEMPTY(psbatchnum)\rEMPTY(packslpdt)\r"
              "EMPTY(packslpid)\rNOT completed");
}

using Box = SettingsBoxes::Box;
// The thirteen boxes that ticking Fulfilment turns on. Settled is left out because it is disabled
// along with them but not ticked.
const std::vector<Box> kForced = {Box::Authorized,  Box::NotCancelled, Box::NotPending,
                                  Box::NotOnHold,   Box::NoRefunds,    Box::NotHistorical,
                                  Box::NotShipped,  Box::NotShipHold,  Box::NoPsPrtDate,
                                  Box::NoPsBatchNo, Box::NoPackSlipDt, Box::NoPackSlipId,
                                  Box::NotCompleted};

// Follows one editing session: tick Fulfilment, untick it, change one box, then take the result as
// criteria.
TEST(SettingsBoxes, FulfilmentForcesThirteenAndDisablesFourteen) {
    ExportCriteria stored;
    SettingsBoxes boxes(stored, false);
    for (int b = 0; b < Box::kCount; ++b) {
        EXPECT_TRUE(boxes.enabled(static_cast<Box>(b)));
    }
    boxes.click(Box::Fulfilment);
    for (Box b : kForced) {
        EXPECT_TRUE(boxes.value(b)) << SettingsBoxes::caption(b);
        EXPECT_FALSE(boxes.enabled(b));
    }
    // Settled is the fourteenth disabled box. It was off in the stored flags and stays off, while
    // RemoveCards is untouched by the click.
    EXPECT_FALSE(boxes.value(Box::Settled));  // keeps its value
    EXPECT_FALSE(boxes.enabled(Box::Settled));
    EXPECT_FALSE(boxes.value(Box::RemoveCards));
    EXPECT_TRUE(boxes.enabled(Box::RemoveCards));
    boxes.click(Box::NotPending);  // disabled: no change
    EXPECT_TRUE(boxes.value(Box::NotPending));
    // Unticking enables them again and leaves the thirteen ticked.
    boxes.click(Box::Fulfilment);
    // Unticking gives back control but not the earlier values, so a box that was off before
    // Fulfilment was ticked is now on.
    for (Box b : kForced) {
        EXPECT_TRUE(boxes.value(b));
        EXPECT_TRUE(boxes.enabled(b));
    }
    boxes.click(Box::NotPending);
    EXPECT_FALSE(boxes.value(Box::NotPending));
    EXPECT_TRUE(boxes.differsFrom(stored));
    // The forced ticks are carried into the result as ordinary flags, so exp_procss is on although
    // Fulfilment itself ended up off. The box unticked afterwards comes back as not_pend off.
    const ExportCriteria saved = boxes.applied(stored);
    EXPECT_TRUE(saved.exp_procss);
    EXPECT_FALSE(saved.not_pend);
    EXPECT_FALSE(saved.exp_fulfil);
    // Boxes opened on the saved flags must show no difference, which proves that the values
    // survive the round trip.
    EXPECT_FALSE(SettingsBoxes(saved, false).differsFrom(saved));
}

// Covers the state on opening, before any click: a new batch with Fulfilment already stored, then
// an old batch that can only be viewed.
TEST(SettingsBoxes, StoredFulfilmentOpensDisabledAndOldBatchShowsAllDisabled) {
    ExportCriteria stored;
    stored.exp_fulfil = true;
    stored.exp_settld = true;
    SettingsBoxes fresh(stored, false);
    // The stored Fulfilment flag disables Settled at once, but Fulfilment stays enabled so that it
    // can be unticked.
    EXPECT_FALSE(fresh.enabled(Box::Settled));
    EXPECT_TRUE(fresh.enabled(Box::Fulfilment));
    EXPECT_FALSE(fresh.value(Box::Authorized));  // only a click forces them
    // The second argument marks an old batch, which disables the whole set of boxes, Fulfilment
    // included.
    SettingsBoxes old(stored, true);
    for (int b = 0; b < Box::kCount; ++b) {
        EXPECT_FALSE(old.enabled(static_cast<Box>(b)));
    }
    // A click on a disabled box is ignored, so the stored tick remains and there is no change to
    // save.
    old.click(Box::Fulfilment);
    EXPECT_TRUE(old.value(Box::Fulfilment));
    EXPECT_FALSE(old.differsFrom(stored));
}

}  // namespace
}  // namespace quorvane::testing

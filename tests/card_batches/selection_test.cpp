/*
 * Runs the order selection of a card batch on hand-made orders and checks which of them it lists
 * in srchtemp, in what sequence and with which fields. The fixture adds the rows, a test writes
 * its criteria into the session's cardBatchState, procodrs or procodrs_wexmoor builds srchtemp
 * from them, and listed and column read the result back. The criteria must be in place before the
 * call, since the selection is given nothing but the session. The dollar format and the card type
 * filter are also checked on their own, without a data set.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_batches/batch_state.h"
#include "card_batches/card_filters.h"
#include "card_batches/order_selection.h"

namespace quorvane::testing {
namespace {

using card_batches::CardBatchState;
using card_batches::OrderKind;
using platform::Date;
using platform::Value;

/// The selection's data set: each order fails exactly one test or passes them all.
class SelectionTest : public CardBatchTest {
protected:
    // Customer 2 is inactive, for the test of active customers. Of the two shipping methods only
    // number 7, of type S, counts as second day; number 8 is there to be passed over by the
    // overnight selection.
    void SetUp() override {
        CardBatchTest::SetUp();
        addCustomer(1);
        addCustomer(2, {{"active", flag(false)}});
        add("shipmeth", {{"smnum", whole(7)}, {"smname", text("2nd Day")}, {"smtype", text("S")}});
        add("shipmeth", {{"smnum", whole(8)}, {"smname", text("Ground")}, {"smtype", text("G")}});
    }

    /// Criteria of an authorisation batch as the loop starts one.
    static CardBatchState authorisation() {
        CardBatchState state;
        state.vc_cc_types = "All CC Types";
        return state;
    }
    // A settlement takes orders that are already processed, so unprocessedonly has to be off;
    // order 1022 would be left out otherwise. The kind is stored as its plain number, the form in
    // which the cases below set 2 for all orders, 3 for zero value and 4 for returns.
    static CardBatchState settlement(OrderKind kind) {
        CardBatchState state = authorisation();
        state.settlebatch = true;
        state.unprocessedonly = false;
        state.pickodrbtn = static_cast<int>(kind);
        return state;
    }

    /// Runs the selection on the criteria and lists the order numbers of `srchtemp`.
    std::vector<int64_t> selected(const CardBatchState& criteria) {
        // cardBatchState hands out a reference, so this assignment replaces the criteria of the
        // run before as a whole and no field set by an earlier case survives.
        card_batches::cardBatchState(session()) = criteria;
        EXPECT_EQ(card_batches::procodrs(session()), 0);
        return listed();
    }
    // Reads the rows in the table's current sequence and does not sort them, so a comparison with
    // an expected list also checks the order in which the selection wrote them.
    std::vector<int64_t> listed() {
        std::vector<int64_t> numbers;
        platform::Table* srchtemp = session().area("srchtemp");
        // A missing table is recorded as a failure before the empty list is returned. Otherwise a
        // case that expects no orders would pass without any selection having been made.
        if (srchtemp == nullptr) {
            ADD_FAILURE() << "srchtemp is not open";
            return numbers;
        }
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            numbers.push_back(srchtemp->get("ordernum").integer());
        }
        return numbers;
    }
    // Text loses its trailing blanks but keeps leading ones, so " pc charge" comes back with its
    // blank. Other values come in display form, such as .T. for a true flag or 1602 for a number.
    std::vector<std::string> column(const std::string& field) {
        std::vector<std::string> values;
        platform::Table& srchtemp = *session().area("srchtemp");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            const Value& value = srchtemp.get(field);
            values.push_back(value.isText() ? platform::rtrim(value.text()) : value.display());
        }
        return values;
    }

    // Order 1001 is the plain case, and the others depart from it in the field under test. An
    // order added here may change the expected list of several cases, since they all run on the
    // same data.
    void addTestOrders() {
        const Value march1(Date(2024, 3, 1));
        const Value shipped(Date(2024, 3, 2));
        cardOrder(1001, 1, "10.00");
        cardOrder(1002, 1, "10.00", {{"odr_status", text("D")}});
        cardOrder(1003, 1, "10.00", {{"odr_status", text("E")}});
        cardOrder(1004, 1, "10.00", {{"odr_type", text("E")}});
        cardOrder(1005, 1, "10.00", {{"historical", flag(true)}});
        cardOrder(1006, 1, "10.00", {{"completed", flag(true)}});
        // The hold dates lie on, after and before the test's today, March 5. Order 1009 is free,
        // 1008 is still held, and 1007 passes only when act_hld_dt is set.
        cardOrder(1007, 1, "10.00", {{"holduntil", Value(Date(2024, 3, 5))}});
        cardOrder(1008, 1, "10.00", {{"holduntil", Value(Date(2024, 3, 6))}});
        cardOrder(1009, 1, "10.00", {{"holduntil", Value(Date(2024, 3, 4))}});
        cardOrder(1010, 1, "10.00", {{"pending", flag(true)}});
        // Three ways of paying without a card. P is left out in each case, C is taken unless
        // pbh_nocash is set, and T is taken even then.
        nonCardOrder(1011, 1, "10.00", "P");
        nonCardOrder(1012, 1, "10.00", "C");
        nonCardOrder(1013, 1, "10.00", "T");
        addOrder(1014, 1, "10.00");
        // The refund is listed only by the kinds that include returns, in an authorisation as in a
        // settlement.
        refundOrder(1015, 1001, 1, "-10.00");
        // Both orders total 0, one with type Z and one with the zerovalue flag, and the zero value
        // kind takes both. Only 1017 has a ship date, so a settlement for zero value finds 1017
        // alone.
        cardOrder(1016, 1, "0", {{"odr_type", text("Z")}});
        cardOrder(1017, 1, "0", {{"zerovalue", flag(true)}, {"fxshipdate", shipped}});
        cardOrder(1018, 1, "10.00", {{"icvsettled", flag(true)}});
        cardOrder(1019, 1, "10.00", {{"settled", flag(true)}});
        // An order of type B waits for its release before it is authorized: 1020 is left out and
        // 1021 taken. In a settlement it is the other way round, because there 1020 has a ship
        // date and 1021 has none.
        cardOrder(1020, 1, "10.00", {{"odr_type", text("B")}, {"fxshipdate", shipped}});
        cardOrder(1021, 1, "10.00", {{"odr_type", text("B")}, {"released", flag(true)}});
        cardOrder(1022, 1, "10.00", {{"processed", flag(true)}, {"fxshipdate", shipped}});
        cardOrder(1023, 2, "10.00");
        cardOrder(1024, 1, "10.00", {{"odr_date", Value(Date(2024, 2, 10))}});
        // The overnight selection accepts either sign: the order's own flag, or a shipping method
        // of type S such as number 7.
        cardOrder(1025, 1, "10.00", {{"overnight", flag(true)}});
        cardOrder(1026, 1, "10.00", {{"shipvia", whole(7)}});
        cardOrder(1027, 1, "10.00");
        addItem(1027, "ABC-1", 1, "10.00", "10.00");
        cardOrder(1028, 1, "10.00");
        // The item stands on two lines of the order, which must still be listed once.
        addItem(1028, "ABC-1", 1, "5.00", "5.00");
        addItem(1028, "ABC-1", 1, "5.00", "5.00");
        cardOrder(1029, 1, "10.00");
        // This item number is a part of "ABC-1", and the item selection takes the order for that
        // list.
        addItem(1029, "BC", 1, "10.00", "10.00");
        cardOrder(1030, 1, "10.00");
        addItem(1030, "ZZZ", 1, "10.00", "10.00");
        // Three spellings of one source key. The key "SRC1 " finds 1031 and 1033, so blanks around
        // a key do not count, but not 1032, because case does.
        cardOrder(1031, 1, "10.00", {{"advert", text("SRC1")}});
        cardOrder(1032, 1, "10.00", {{"advert", text("src1")}});
        cardOrder(1033, 1, "10.00", {{"advert", text(" SRC1")}});
        // Differs from 1001 only by its ship date, and that is enough for a settlement to take it
        // while 1001 is left out.
        cardOrder(1034, 1, "10.00", {{"fxshipdate", shipped}});
        cardOrder(1035, 1, "10.00");
        addItem(1035, "5%", 1, "10.00", "10.00");
        cardOrder(1036, 1, "10.00", {{"shipvia", whole(8)}});
        (void)march1;
    }
};

/// One set of criteria and the orders it selects.
struct SelectionCase {
    std::string name;
    // A function and not a finished state, so the criteria are built when the case runs.
    std::function<CardBatchState()> criteria;
    std::vector<int64_t> expected;
    // Set act_hld_dt and pbh_nocash, which are table fields and not part of the criteria.
    bool holdDateOfTodayPasses = false;
    bool keepNonCardOut = false;
};

// Sorts after adding, because the selection lists its orders by ascending number and the
// comparison is exact. Adding 1007 to the open orders puts it between 1001 and 1009. A number
// already in the list would appear twice.
std::vector<int64_t> plus(std::vector<int64_t> list, std::initializer_list<int64_t> more) {
    list.insert(list.end(), more);
    std::sort(list.begin(), list.end());
    return list;
}
// Keeps the sequence of what remains, so a sorted list needs no new sort. A number that is not in
// the list is ignored.
std::vector<int64_t> minus(std::vector<int64_t> list, std::initializer_list<int64_t> less) {
    for (int64_t n : less) {
        list.erase(std::remove(list.begin(), list.end(), n), list.end());
    }
    return list;
}

TEST_P(SelectionTest, EveryTestOfTheSelectionTakesOrLeavesItsOrders) {
    addTestOrders();
    // The orders a default selection takes: 21 of the 36. Most cases are written as a difference
    // from this list, so that they show only what their criterion changes.
    const std::vector<int64_t> open = {1001, 1009, 1012, 1013, 1014, 1016, 1017,
                                       1021, 1024, 1025, 1026, 1027, 1028, 1029,
                                       1030, 1031, 1032, 1033, 1034, 1035, 1036};
    // Starts from a default CardBatchState and applies the one change. The inner function holds
    // its own copy of the change, because it is called long after this one has returned.
    const auto with = [](std::function<void(CardBatchState&)> change) {
        return [change] {
            CardBatchState state;
            change(state);
            return state;
        };
    };
    const std::vector<SelectionCase> cases = {
        {"authorisation", with([](CardBatchState&) {}), open},
        {"hold date of today passes", with([](CardBatchState&) {}), plus(open, {1007}), true},
        {"non-card orders kept out", with([](CardBatchState&) {}), minus(open, {1012}), false,
         true},
        {"all orders", with([](CardBatchState& s) { s.pickodrbtn = 2; }), plus(open, {1015})},
        {"zero value only", with([](CardBatchState& s) { s.pickodrbtn = 3; }), {1016, 1017}},
        {"returns only", with([](CardBatchState& s) { s.pickodrbtn = 4; }), {1015}},
        {"processed too", with([](CardBatchState& s) { s.unprocessedonly = false; }),
         plus(open, {1022})},
        {"date range", with([](CardBatchState& s) {
             // Orders made without a date carry March 1, the first day of the range, and are still
             // taken, so the lower bound is inclusive. Only 1024, of February 10, falls out.
             s.usedaterange = true;
             s.begdate = Date(2024, 3, 1);
             s.enddate = Date(2024, 3, 5);
         }),
         minus(open, {1024})},
        {"overnight or second day",
         with([](CardBatchState& s) { s.overnightonly = true; }),
         {1025, 1026}},
        {"items",
         with([](CardBatchState& s) {
             // An item matches when its number occurs inside the list text, which is why BC of
             // order 1029 is found in "ABC-1". Ticking the box with an empty list selects nothing,
             // unlike the source key, where an empty list sets no limit.
             s.selitems = true;
             s.itemlist = "ABC-1";
         }),
         {1027, 1028, 1029}},
        {"items ticked, none chosen", with([](CardBatchState& s) { s.selitems = true; }), {}},
        {"items with a percent sign",
         with([](CardBatchState& s) {
             // The list is one run of text; "5%" is found in it as it stands, with the percent
             // sign as an ordinary character.
             s.selitems = true;
             s.itemlist = "A 5% B";
         }),
         {1035}},
        {"a percent sign is no wildcard",
         with([](CardBatchState& s) {
             // If the sign worked as a wildcard, this list would bring in orders whatever their
             // items are.
             s.selitems = true;
             s.itemlist = "%";
         }),
         {}},
        {"an underscore is no wildcard",
         with([](CardBatchState& s) {
             s.selitems = true;
             s.itemlist = "_";
         }),
         {}},
        {"source key exact",
         with([](CardBatchState& s) {
             s.usesourcekey = true;
             s.advertlist = "SRC1 ";
         }),
         {1031, 1033}},
        {"source key with quotes",
         with([](CardBatchState& s) {
             // The quotes and the OR belong to the key that is looked for. No order carries such a
             // key, so the list stays empty.
             s.usesourcekey = true;
             s.advertlist = "SRC1' OR ''='";
         }),
         {}},
        {"source key ticked but empty", with([](CardBatchState& s) { s.usesourcekey = true; }),
         open},
        {"inactive customers too", with([](CardBatchState& s) { s.activeonly = false; }),
         plus(open, {1023})},
        {"settlement, exclude returns",
         [] { return SelectionTest::settlement(OrderKind::ExcludeReturns); },
         {1017, 1020, 1022, 1034}},
        {"settlement, all orders",
         [] { return SelectionTest::settlement(OrderKind::AllOrders); },
         {1015, 1017, 1020, 1022, 1034}},
        {"settlement, zero value",
         [] { return SelectionTest::settlement(OrderKind::ZeroValueOnly); },
         {1017}},
        {"settlement, returns only",
         [] { return SelectionTest::settlement(OrderKind::ReturnsOnly); },
         {1015}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The switches area may still be open from the round before, so it is closed before its
        // row is rewritten for this case.
        session().closeArea("switches");
        setInstallationRow("switches", {{"act_hld_dt", flag(c.holdDateOfTodayPasses)}});
        // Both flags are written even when false, so that a case which sets one does not change
        // the cases after it.
        setDataSetRow("datacfg", {{"pbh_nocash", flag(c.keepNonCardOut)}});
        EXPECT_EQ(selected(c.criteria()), c.expected);
    }
}

TEST_P(SelectionTest, TheRowsCarryTheCustomerTheOrderAndTheirLine) {
    // The customer's last name holds 15 characters; the line cuts the name to 17.
    addCustomer(3, {{"lastname", text("Montgomery-Smithson")},
                    {"firstname", text("Alexandra")},
                    {"phone", text("555-0100")}});
    // Order 1002 is added before 1001 on purpose: the result must follow the order number and not
    // the sequence of entry.
    cardOrder(1002, 3, "1234.50", {}, TestCard{.type = "M"});
    nonCardOrder(1001, 1, "-12.50", "C");
    EXPECT_EQ(selected(authorisation()), (std::vector<int64_t>{1001, 1002}));
    EXPECT_EQ(column("selected"), (std::vector<std::string>{"Yes", "Yes"}));
    EXPECT_EQ(column("card_type"), (std::vector<std::string>{"C", "M"}));
    EXPECT_EQ(column("mop"), (std::vector<std::string>{"C", "R"}));
    // "Montgomery-Smithson" has 19 characters and is stored as its first 15. In the line,
    // "Montgomery-Smit, " already fills the 17 characters for the name, so nothing of "Alexandra"
    // is left.
    EXPECT_EQ(column("lastname"), (std::vector<std::string>{"Smith1", "Montgomery-Smit"}));
    EXPECT_EQ(column("ccprocess"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(column("descline"),
              (std::vector<std::string>{
                  "      1001        1   Smith1, Ann       03/01/2024     -$13",
                  "      1002        3   Montgomery-Smit,  03/01/2024   $1,235  555-0100"}));
    // The line keeps its blanks to its full width (the store drops the trailing ones).
    platform::Table& srchtemp = *session().area("srchtemp");
    srchtemp.goTop();
    EXPECT_EQ(card_batches::selectionDescline(srchtemp.record()).size(), 82u);
    // The new table has no active index, so the rows read above came in the sequence in which the
    // selection wrote them.
    EXPECT_EQ(srchtemp.order(), "");
}

// Halves round away from zero on both sides, so 1234.50 gives $1,235 and -12.50 gives -$13, with
// the sign ahead of the dollar sign. Rounding comes before the commas are placed: 99999.99 becomes
// $100,000.
TEST(WholeDollars, RoundsToDollarsWithAFloatingSignAndCommas) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0", "$0"},
        {"0.49", "$0"},
        {"0.50", "$1"},
        {"999.49", "$999"},
        {"1234.50", "$1,235"},
        {"-12.50", "-$13"},
        {"99999.99", "$100,000"},
        {"1234567", "$1,234,567"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(card_batches::wholeDollars(platform::Decimal::parseOrThrow(amount)), text)
            << amount;
    }
}

TEST_P(SelectionTest, OrdersStillOpenInTheirLastBatchAreNotOfferedAgain) {
    // An order is held back only by a row that was sent, is neither processed nor failed, and
    // belongs to the batch named in the order's own ccbatchnum. Each order below breaks one of
    // these conditions, except 1101, which meets them all. The order number serves as row id,
    // which allows one row per order.
    const auto sentRow = [this](int64_t ordernum, int64_t batch, bool sent, bool processed,
                                bool failed) {
        add("ccbatch", {{"ccbatchid", whole(ordernum)},
                        {"ccbatchnum", whole(batch)},
                        {"ordernum", whole(ordernum)},
                        {"senttoicv", flag(sent)},
                        {"processed", flag(processed)},
                        {"failed", flag(failed)}});
    };
    cardOrder(1101, 1, "10.00", {{"ccbatchnum", whole(7)}});
    sentRow(1101, 7, true, false, false);  // open: left out
    cardOrder(1102, 1, "10.00", {{"ccbatchnum", whole(7)}});
    sentRow(1102, 7, true, true, false);  // answered
    cardOrder(1103, 1, "10.00", {{"ccbatchnum", whole(7)}});
    sentRow(1103, 7, true, false, true);                      // declined
    cardOrder(1104, 1, "10.00", {{"ccbatchnum", whole(7)}});  // no row in its batch
    cardOrder(1105, 1, "10.00", {{"ccbatchnum", whole(7)}});
    sentRow(1105, 7, false, false, false);  // never sent
    cardOrder(1106, 1, "10.00");
    sentRow(1106, 7, true, false, false);  // open in a batch the order does not name
    cardOrder(1107, 1, "10.00", {{"ccbatchnum", whole(8)}});
    sentRow(1107, 7, true, false, false);  // open in another batch than its last
    EXPECT_EQ(selected(authorisation()),
              (std::vector<int64_t>{1102, 1103, 1104, 1105, 1106, 1107}));
}

// The list applies only to orders with mop R; C and T pass whatever it says. An order without a
// card type passes "None" and "V, M" but not "V", while an empty list drops a card of type V.
TEST(CardTypeFilter, LeavesOutCardOrdersWhoseTypeTheListLacks) {
    struct Case {
        const char* types;
        const char* mop;
        const char* cardType;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"All CC Types", "R", "V", false},
        {"All CC Types", "R", "", false},
        {"None", "R", "V", true},
        {"None", "R", "", false},
        {"None", "C", "C", false},
        {"V, M", "R", "V", false},
        {"V, M", "R", "A", true},
        {"V, M", "R", "", false},
        {"V", "R", "", true},
        {"V", "R", "M", true},
        {"V", "C", "C", false},
        {"V", "T", "", false},
        {"", "R", "V", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card_batches::cardTypeFilterDrops(c.types, c.mop, c.cardType), c.dropped)
            << c.types << " / " << c.mop << " / '" << c.cardType << "'";
    }
}

TEST_P(SelectionTest, TheCardTypeFilterKeepsOrdersNotPaidByCard) {
    cardOrder(1201, 1, "10.00", {}, TestCard{.type = "V"});
    cardOrder(1202, 1, "10.00", {}, TestCard{.number = kMaster, .type = "M"});
    // A card order with an empty type. It comes through for "None" and "V, M" and is dropped for
    // "V", as in the table of the filter test.
    cardOrder(1203, 1, "10.00", {{"cardtype", text("")}});
    nonCardOrder(1204, 1, "10.00", "C");
    const std::vector<std::pair<std::string, std::vector<int64_t>>> cases = {
        {"All CC Types", {1201, 1202, 1203, 1204}},
        {"V", {1201, 1204}},
        {"V, M", {1201, 1202, 1203, 1204}},
        {"None", {1203, 1204}},
    };
    // The same orders are selected again for each list, so srchtemp has to be rebuilt by each call
    // and not added to.
    for (const auto& [types, expected] : cases) {
        CardBatchState state = authorisation();
        state.vc_cc_types = types;
        EXPECT_EQ(selected(state), expected) << types;
    }
}

TEST_P(SelectionTest, ARefundBatchByProcessorTakesRefundsOfParentsPaidThroughIt) {
    // A null processor adds no payment at all, while an empty one adds a payment that names no
    // processor. The two are separate cases: 1311 points to a missing payment, 1312 to one with a
    // blank name.
    const auto parent = [this](int64_t ordernum, int64_t paynum, const char* processor) {
        addOrder(ordernum, 1, "10.00", {{"paynum", whole(paynum)}, {"mop", text("R")}});
        if (processor != nullptr) {
            addPayment(paynum, 1, "10.00", TestCard{}, {{"ccprocess", text(processor)}});
        }
    };
    parent(1300, 1300, "PC Charge");
    refundOrder(1301, 1300, 1, "-10.00");
    refundOrder(1302, 1399, 1, "-10.00");  // no parent order
    parent(1310, 0, nullptr);
    refundOrder(1303, 1310, 1, "-10.00");  // the parent has no payment number
    parent(1311, 9999, nullptr);
    refundOrder(1304, 1311, 1, "-10.00");  // the parent's payment is gone
    parent(1312, 1312, "");
    refundOrder(1305, 1312, 1, "-10.00");  // the payment names no processor
    parent(1313, 1313, " pc charge");
    refundOrder(1306, 1313, 1, "-10.00");  // the same name, other case and blanks
    parent(1314, 1314, "ICVerify");
    refundOrder(1307, 1314, 1, "-10.00");  // another processor

    CardBatchState state = authorisation();
    state.pickodrbtn = static_cast<int>(OrderKind::ReturnsOnly);
    // The processor is looked up from the refund to its parent order and on to the parent's
    // payment. A gap anywhere along that path leaves the refund out.
    state.vc_cc_processor = "PC Charge";
    EXPECT_EQ(selected(state), (std::vector<int64_t>{1301, 1306}));
    // Names are compared without regard to case and outer blanks, but the row keeps the spelling
    // of the payment.
    EXPECT_EQ(column("ccprocess"), (std::vector<std::string>{"PC Charge", " pc charge"}));
}

TEST_P(SelectionTest, TheBatchSizeSelectsTheFirstOrdersOnly) {
    for (int64_t n = 0; n < 12; ++n) {
        cardOrder(1400 + n, 1, "10.00");
    }
    setDataSetRow("datacfg", {{"ccbhmax", whole(5)}});
    // The batch size limits the marks and not the list: all 12 orders are there, the first 5 at
    // Yes and the other 7 at No, where they can still be chosen.
    EXPECT_EQ(selected(authorisation()).size(), 12u);
    const std::vector<std::string> marks = column("selected");
    EXPECT_EQ(std::count(marks.begin(), marks.begin() + 5, "Yes"), 5);
    EXPECT_EQ(std::count(marks.begin() + 5, marks.end(), "No"), 7);
    // Zero means no limit, not an empty batch, so all 12 orders are marked.
    setDataSetRow("datacfg", {{"ccbhmax", whole(0)}});
    (void)selected(authorisation());
    const std::vector<std::string> all = column("selected");
    EXPECT_EQ(std::count(all.begin(), all.end(), "Yes"), 12);
}

TEST_P(SelectionTest, TheSelectionMakesItsOwnTableUnderTheSharedAlias) {
    cardOrder(1501, 1, "10.00");
    // The order screens' selection of the same alias goes when the batch selection is made.
    session().addArea(platform::WorkTable::create(
        session().store().work(), session().store().registry().layout("srchtemp"), "srchtemp"));
    // Confirms that the other layout really is in place beforehand; without this, the later check
    // that odrtag is gone would prove nothing.
    EXPECT_TRUE(session().area("srchtemp")->record().has("odrtag"));
    (void)selected(authorisation());
    platform::Table& srchtemp = *session().area("srchtemp");
    EXPECT_TRUE(srchtemp.record().has("card_type"));
    EXPECT_FALSE(srchtemp.record().has("odrtag"));
    EXPECT_EQ(srchtemp.tagNames(),
              (std::vector<std::string>{"selected", "odr_date", "custnum", "ordernum"}));
}

/// Client 62's settlement selection.
class WexmoorSelectionTest : public SelectionTest {
protected:
    // The client number is set after the base data set exists and applies to this fixture's tests
    // only.
    void SetUp() override {
        SelectionTest::SetUp();
        useClient(62);
    }
    /// A shipped order paid by a two-part payment whose parts are settled as told.
    void twoPartOrder(int64_t ordernum, bool first, bool second, const Fields& more = {}) {
        addOrder(ordernum, 1, "20.00",
                 withFields({{"paynum", whole(ordernum)},
                             {"mop", text("R")},
                             {"fxshipdate", Value(Date(2024, 3, 2))}},
                            more));
        // The deposit flag is true for even order numbers, so that the column has both values to
        // check: 1602 gives .T. and 1605 gives .F.
        addPayment(ordernum, 1, "20.00", TestCard{},
                   {{"settled_1", flag(first)},
                    {"settled_2", flag(second)},
                    {"deposit", flag(ordernum % 2 == 0)}});
    }
    // The row id joins order and part, 16011 for part 1 of order 1601, so both cards of an order
    // can have a row. A row that is not open is one already processed.
    void batchRow(int64_t ordernum, int64_t part, bool open) {
        add("ccbatch", {{"ccbatchid", whole(ordernum * 10 + part)},
                        {"ccbatchnum", whole(9)},
                        {"ordernum", whole(ordernum)},
                        {"subpaynum", whole(part)},
                        {"senttoicv", flag(true)},
                        {"processed", flag(!open)}});
    }
    // The type list is "None", which would drop typed card orders in procodrs. They are still
    // listed here, so this selection does not use the list.
    std::vector<int64_t> wexmoor() {
        card_batches::cardBatchState(session()) = settlement(OrderKind::AllOrders);
        card_batches::cardBatchState(session()).vc_cc_types = "None";
        EXPECT_EQ(card_batches::procodrs_wexmoor(session()), 0);
        return listed();
    }
};

TEST_P(WexmoorSelectionTest, TwoPartPaymentsAreOpenWhileEitherCardsRowIs) {
    const Fields inBatch = {{"ccbatchnum", whole(9)}};
    twoPartOrder(1601, true, true, inBatch);
    batchRow(1601, 1, true);  // first card open: left out
    twoPartOrder(1602, false, true, inBatch);
    batchRow(1602, 1, true);  // first card not settled: its row is not looked at
    twoPartOrder(1603, true, true, inBatch);
    batchRow(1603, 2, true);  // second card open: left out
    twoPartOrder(1604, true, false, inBatch);
    batchRow(1604, 1, true);  // one card: open as the whole order
    // Names batch 9 but has no row in it, so nothing holds it back. Its mop is P, which the
    // ordinary authorisation leaves out and this selection takes.
    twoPartOrder(1605, true, false, withFields(inBatch, {{"mop", text("P")}}));
    // The two settled marks differ here: icvsettled alone does not keep an order out, whereas
    // settled on 1607 does.
    twoPartOrder(1606, false, false, {{"icvsettled", flag(true)}});
    twoPartOrder(1607, false, false, {{"settled", flag(true)}});
    EXPECT_EQ(wexmoor(), (std::vector<int64_t>{1602, 1605, 1606}));
    EXPECT_EQ(column("paynum"), (std::vector<std::string>{"1602", "1605", "1606"}));
    // The rows are 1602, 1605 and 1606, and prim_pay and sec_pay repeat the settled flags of the
    // first and second card. For 1602 only the second is settled, hence .F. and .T.
    EXPECT_EQ(column("prim_pay"), (std::vector<std::string>{".F.", ".T.", ".F."}));
    EXPECT_EQ(column("sec_pay"), (std::vector<std::string>{".T.", ".F.", ".F."}));
    EXPECT_EQ(column("deposit"), (std::vector<std::string>{".T.", ".F.", ".T."}));
    EXPECT_FALSE(session().area("srchtemp")->record().has("card_type"));
}

TEST_P(WexmoorSelectionTest, SelectsTwoHundredAndOneOrdersAtMost) {
    // A batch size of 5 is set to show that this selection does not follow it; its own limit of
    // 201 holds instead.
    setDataSetRow("datacfg", {{"ccbhmax", whole(5)}});
    for (int64_t n = 0; n < 203; ++n) {
        addOrder(2000 + n, 1, "1.00",
                 {{"mop", text("R")}, {"fxshipdate", Value(Date(2024, 3, 2))}});
    }
    EXPECT_EQ(wexmoor().size(), 203u);
    const std::vector<std::string> marks = column("selected");
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "Yes"), 201);
    // Counted from zero, position 200 is the 201st order and the last one marked. The two orders
    // after it are listed but stay at No.
    EXPECT_EQ(marks[200], "Yes");
    EXPECT_EQ(marks[201], "No");
}

QUORVANE_INSTANTIATE_ENGINES(SelectionTest);
// A parameterized suite needs its own instantiation. The one for SelectionTest does not cover the
// class derived from it.
QUORVANE_INSTANTIATE_ENGINES(WexmoorSelectionTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Seeds a fixed set of memberships, customers, item lines and orders, then checks how the club
 * functions sort them: into the selection of due memberships, into the pended list, or into
 * neither. The member table holds both the input and the expected place of each case. open()
 * writes it to the stored tables, and the tests read the results back from the work areas the
 * functions fill. Since every test starts with open(), a membership added to the table also
 * reaches the tests of the earliest due date and of the redo list.
 */
#include "clubs/club_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

// The year is fixed at 2024, a leap year, and the expected day counts depend on it: 02/05 to 03/05
// is 29 days, where another year would give 28.
Value day(int m, int d) {
    return Value(Date(2024, m, d));
}

Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

/// What a membership is made of, and where the selection over 02/06/2024 - 03/05/2024 (the
/// run's defaults on the fixture's 03/05/2024) puts it.
struct MemberCase {
    const char* name;
    // Must be unique in the table: results are matched back to their case by this number, and the
    // customer number is derived from it.
    int64_t ocnum;
    Value due;
    const char* status = "A";
    // An empty date stands for a membership without an end. A filled one must lie after the due
    // date for the membership to count: due 03/01 and ending 03/01 is out, ending 03/02 is in.
    Value end = Value(Date());
    bool pending = false;
    // When false, the membership still carries a customer number, but no customer row exists for
    // it.
    bool withCustomer = true;
    int basis = 0;  // 0 order, 1 print, 2 ship, 3 both
    // Stored only in the date column that the basis names. With basis 3 it is stored nowhere, so
    // the 03/01 of membership 15 never reaches the data.
    Value last = Value(Date());
    const char* holdCode = "";
    // "sel|itemcnt|odr_total|date_type|last_date|num_days", "pended" or "none"
    const char* expected = "none";
};

// clang-format off
const std::vector<MemberCase> kMembers = {
    {"DueOnTheEndDate", 1, day(3, 5), "A", Value(Date()), false, true, 0, day(2, 5), "",
     "sel|2|28.25|Order|2024-02-05|29"},
    {"DueTheDayAfterTheEndDate", 2, day(3, 6)},
    {"DueOnTheBeginDate", 3, day(2, 6), "A", Value(Date()), false, true, 2, day(2, 20), "",
     "sel|0|0.00|Ship|2024-02-20|14"},
    {"DueTheDayBeforeTheBeginDate", 4, day(2, 5)},
    {"EndedOnItsDueDate", 5, day(3, 1), "A", day(3, 1)},
    {"EndingTheDayAfterItsDueDate", 6, day(3, 1), "A", day(3, 2), false, true, 1, Value(Date()),
     "", "sel|1|5.00|Print|-|0"},
    {"PendingIsCountedNotSelected", 7, day(3, 1), "A", Value(Date()), true, true, 0,
     Value(Date()), "DECLINE", "pended"},
    {"PendingAlsoNamedFirst", 8, day(2, 10), "A", Value(Date()), true, true, 0, Value(Date()),
     "ADDRESS", "pended"},
    {"OnHoldNeither", 9, day(3, 1), "H"},
    {"OnHoldAndPendingNeither", 10, day(3, 1), "H", Value(Date()), true},
    {"CancelledAndPendingNeither", 11, day(3, 1), "D", Value(Date()), true},
    {"NoCustomerNeither", 12, day(3, 1), "A", Value(Date()), false, false},
    {"NoCustomerPendingNeither", 13, day(3, 1), "A", Value(Date()), true, false},
    {"NoDueDate", 14, Value(Date())},
    {"BothBasesShowNone", 15, day(3, 4), "A", Value(Date()), false, true, 3, day(3, 1), "",
     "sel|0|0.00|None|-|0"},
};
// clang-format on

class ClubSelectionTest : public DataSetScreenTest {
protected:
    // Starts the session and fills the customer, membership and item tables. Tests call it before
    // the functions under test, and add their own orders or memberships afterwards.
    core::Session& open() {
        core::Session& s = begin();
        for (const MemberCase& c : kMembers) {
            // Keeps customer and membership numbers apart, so that mixing them up shows:
            // membership 1 belongs to customer 101.
            const int64_t custnum = 100 + c.ocnum;
            if (c.withCustomer) {
                // The blank before the first name matters to the row texts: custname drops it,
                // while descline keeps it.
                appendRow(data(), "cust",
                          {{"custnum", Value(custnum)},
                           {"firstname", Value(" Ann" + std::to_string(c.ocnum))},
                           {"lastname", Value("Lee-Worthington")},
                           {"phone", Value("555-0100")},
                           {"cardnum", Value("************1111")}});
            }
            // Date columns that the basis does not name get January dates, so that reading the
            // wrong one changes the result. Membership 1 goes by its order date 02/05, 29 days
            // before 03/05; its print date 01/02 would give 63. The 120 letters in hold_reasn
            // would reveal a text cut short on its way to the pended list.
            appendRow(data(), "clubs",
                      {{"ocnum", Value(c.ocnum)},
                       {"custnum", Value(custnum)},
                       {"ocodr_st", Value(c.status)},
                       {"nextduedat", c.due},
                       {"oc_end", c.end},
                       {"pending", Value(c.pending)},
                       {"hold_code", Value(c.holdCode)},
                       {"hold_reasn", Value(std::string(120, 'r'))},
                       {"use_prtdt", Value(c.basis == 1 || c.basis == 3)},
                       {"use_shipdt", Value(c.basis == 2 || c.basis == 3)},
                       {"lastodrdt", c.basis == 0 ? c.last : day(1, 1)},
                       {"lastprtdt", c.basis == 1 ? c.last : day(1, 2)},
                       {"lastshipdt", c.basis == 2 ? c.last : day(1, 3)},
                       {"freq_weeks", Value(int64_t{4})}});
        }
        struct Line {
            int64_t num, ocnum, qty;
            const char* price;
        };
        // Membership 1 gets 2 x 12.50 + 1 x 3.25 = 28.25 from its first two lines. Its item count
        // is 2 because lines are counted, not quantities. Membership 6 has one line of 5.00, and
        // the others have none, so they show 0 and 0.00.
        for (const Line& l : {Line{1, 1, 2, "12.50"}, Line{2, 1, 1, "3.25"}, Line{3, 1, 5, "9.99"},
                              Line{4, 6, 1, "5.00"}}) {
            appendRow(data(), "clubitem",
                      {{"ocitemnum", Value(l.num)},
                       {"ocnum", Value(l.ocnum)},
                       {"item", Value("SKU" + std::to_string(l.num))},
                       {"qty", Value(l.qty)},
                       {"price", money(l.price)}});
        }
        // A deleted line counts for nothing.
        platform::Table& lines = core::storedTable(s, "clubitem");
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (platform::integerOf(lines.get("ocitemnum")) == 3) {
                lines.deleteRecord();
                break;
            }
        }
        return s;
    }

    // Both ends belong to the range. Memberships 1 to 4 sit on its edges: due 03/05 and 02/06 are
    // in, 03/06 and 02/05 are out.
    static clubs::ClubRunRange defaults() { return {Date(2024, 2, 6), Date(2024, 3, 5)}; }
};

// Turns a missing or empty date into a dash, so that a row without a last date can be compared as
// text like the others.
std::string dateText(const Value& value) {
    return value.isDate() && !value.date().isEmpty() ? value.date().toIso() : "-";
}

// Builds both lists from the same data and then looks up each membership in both, so a row in the
// wrong list fails as well as a row that is absent.
TEST_P(ClubSelectionTest, TheDueMembershipsAndThePendedOnes) {
    core::Session& s = open();
    const int64_t count = clubs::clubmktpNew(s, defaults());
    platform::Table* rows = s.area(clubs::kClubSelectionArea);
    ASSERT_NE(rows, nullptr);
    // The walk below and the seek by customer number in the next test both rely on this order
    // being left active.
    EXPECT_EQ(rows->order(), "custnum");
    std::vector<std::pair<int64_t, std::string>> got;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        EXPECT_EQ(platform::textOf(rows->get("selected")), "Yes");
        EXPECT_EQ(platform::integerOf(rows->get("ordernum")), 0);
        // Packs the checked columns into one text in the layout of the expected field. The day
        // count runs from the last date to 03/05, not to the due date: membership 3 is due 02/06,
        // yet its last date 02/20 gives 14. Without a last date it is 0.
        got.emplace_back(platform::integerOf(rows->get("ocnum")),
                         "sel|" + std::to_string(platform::integerOf(rows->get("itemcnt"))) + "|" +
                             platform::decimalOf(rows->get("odr_total")).toString(2) + "|" +
                             platform::rtrim(platform::textOf(rows->get("date_type"))) + "|" +
                             dateText(rows->get("last_date")) + "|" +
                             std::to_string(platform::integerOf(rows->get("num_days"))));
    }
    // The returned number must agree with the rows that can actually be walked in the work area.
    EXPECT_EQ(count, static_cast<int64_t>(got.size()));

    const int64_t pended = clubs::buildPendedClubs(s, defaults());
    platform::Table* pendedRows = s.area(clubs::kPendedArea);
    ASSERT_NE(pendedRows, nullptr);
    std::vector<int64_t> pendedOrder;
    for (pendedRows->goTop(); !pendedRows->eof(); pendedRows->skip()) {
        pendedOrder.push_back(platform::integerOf(pendedRows->get("ocnum")));
        // The whole hold reason, the masked card only.
        EXPECT_EQ(platform::textOf(pendedRows->get("hold_reasn")), std::string(120, 'r'));
        EXPECT_EQ(platform::textOf(pendedRows->get("cardnum")), "************1111");
        EXPECT_EQ(platform::textOf(pendedRows->get("cardnum_enc")), "");
    }
    EXPECT_EQ(pended, static_cast<int64_t>(pendedOrder.size()));

    for (const MemberCase& c : kMembers) {
        SCOPED_TRACE(c.name);
        std::string where = "none";
        for (const auto& [ocnum, text] : got) {
            if (ocnum == c.ocnum) {
                where = text;
            }
        }
        // A membership found in both lists gets a joined text that matches no expected value, so
        // the two lists are also proved to be disjoint.
        if (std::find(pendedOrder.begin(), pendedOrder.end(), c.ocnum) != pendedOrder.end()) {
            where = where == "none" ? "pended" : where + "+pended";
        }
        EXPECT_EQ(where, c.expected);
    }
    // Hold code order: ADDRESS before DECLINE.
    EXPECT_EQ(pendedOrder, (std::vector<int64_t>{8, 7}));
    finish();
}

TEST_P(ClubSelectionTest, TheRowTexts) {
    core::Session& s = open();
    ASSERT_GT(clubs::clubmktpNew(s, defaults()), 0);
    platform::Table& rows = *s.area(clubs::kClubSelectionArea);
    // The key is the customer number, since the selection is ordered by it; 101 is the customer of
    // membership 1.
    ASSERT_TRUE(rows.seek(Value(int64_t{101})));
    EXPECT_EQ(platform::textOf(rows.get("custname")), "Ann1 Lee-Worthington");
    // Number in 7, 2 blanks, 17 of the last name (the field is 15 wide), ", ", the first
    // name in its 15, 4 blanks, the phone (text is stored without trailing blanks).
    EXPECT_EQ(platform::textOf(rows.get("descline")),
              "    101  Lee-Worthington,  Ann1              555-0100");
    const std::vector<platform::ShownEntry>& shown = ui().shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        platform::ShownEntry{platform::ShownKind::Wait, "Indexing Temp table..."}),
              shown.end());
    finish();
}

// The selection refuses a missing date with -1 and a message, which callers can tell from 0, a
// valid range with no rows. The pended builder returns 0 in both situations.
TEST_P(ClubSelectionTest, MissingDatesBuildNothing) {
    core::Session& s = open();
    EXPECT_EQ(clubs::clubmktpNew(s, {Date(), Date(2024, 3, 5)}), -1);
    EXPECT_EQ(clubs::clubmktpNew(s, {Date(2024, 3, 1), Date()}), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"You must enter a Beginning Date.",
                                                    "You must enter an Ending Date."}));
    // Checked before the next call, because only the refused calls may have run by then: they must
    // not leave a work area behind.
    EXPECT_EQ(s.area(clubs::kClubSelectionArea), nullptr);
    // A begin date after the end date selects and counts nothing.
    EXPECT_EQ(clubs::clubmktpNew(s, {Date(2024, 3, 5), Date(2024, 2, 6)}), 0);
    EXPECT_EQ(clubs::buildPendedClubs(s, {Date(2024, 3, 5), Date(2024, 2, 6)}), 0);
    EXPECT_EQ(clubs::buildPendedClubs(s, {Date(), Date(2024, 3, 5)}), 0);
    finish();
}

TEST_P(ClubSelectionTest, TheEarliestDueDateOfTheActiveMemberships) {
    core::Session& s = open();
    // Rules 2 to 4: the membership due 02/05 without an end date is the earliest; no
    // customer is needed.
    EXPECT_EQ(clubs::earliestDueDate(s), Date(2024, 2, 5));
    emptyTable("clubs");
    // Each of the next three memberships fails for one reason: on hold, ended on its due date, or
    // pending. With none left the answer is an empty date.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{1})}, {"ocodr_st", Value("H")}, {"nextduedat", day(1, 1)}});
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{2})},
               {"ocodr_st", Value("A")},
               {"nextduedat", day(1, 2)},
               {"oc_end", day(1, 2)}});
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{3})},
               {"ocodr_st", Value("A")},
               {"nextduedat", day(1, 3)},
               {"pending", Value(true)}});
    EXPECT_EQ(clubs::earliestDueDate(s), Date());
    // Ends one day after it is due, so it counts, and it wins although the three ruled out above
    // are due earlier.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{4})},
               {"ocodr_st", Value("A")},
               {"nextduedat", day(1, 9)},
               {"oc_end", day(1, 10)}});
    EXPECT_EQ(clubs::earliestDueDate(s), Date(2024, 1, 9));
    finish();
}

TEST_P(ClubSelectionTest, RedoListsTheOrdersOfTheRun) {
    core::Session& s = open();
    struct Order {
        int64_t num, cust, club, run;
        Value date;
        const char* total;
    };
    // Order 5004 repeats the customer and membership of 5001 and belongs to run 8, so the run
    // number must keep it out. Order 5003 names membership 99, which does not exist, while its
    // customer 106 does.
    for (const Order& o : {Order{5001, 101, 1, 7, day(3, 1), "28.49"},
                           Order{5002, 103, 3, 7, day(3, 1), "123456.00"},
                           Order{5003, 106, 99, 7, day(3, 2), "1234.50"},
                           Order{5004, 101, 1, 8, day(3, 3), "1.00"}}) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(o.num)},
                   {"custnum", Value(o.cust)},
                   {"rpclubnum", Value(o.club)},
                   {"rpordernum", Value(o.run)},
                   {"odr_date", o.date},
                   {"odr_total", money(o.total)},
                   {"shiptrack", Value("1Z999")}});
    }
    EXPECT_EQ(clubs::clubmktpRedo(s, 7), 3);
    platform::Table& rows = *s.area(clubs::kClubSelectionArea);
    EXPECT_EQ(rows.order(), "custnum");
    std::vector<std::string> got;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        got.push_back(platform::textOf(rows.get("descline")) + "|" +
                      std::to_string(platform::integerOf(rows.get("itemcnt"))) + "|" +
                      platform::rtrim(platform::textOf(rows.get("date_type"))) + "|" +
                      dateText(rows.get("last_date")) + "|" +
                      std::to_string(platform::integerOf(rows.get("num_days"))) + "|" +
                      platform::textOf(rows.get("shiptrack")) + "|" +
                      platform::textOf(rows.get("selected")));
        // The field must be absent from these rows altogether, whereas the pended rows have it and
        // leave it empty.
        EXPECT_EQ(rows.schema().field("cardnum_enc"), nullptr);
    }
    // Totals are shown in whole dollars, seven wide: 28.49 gives $28 and 1234.50 rounds up to
    // $1,235. 123,456 fills the width, so its dollar sign is dropped. Order 5003 counts 0 items
    // although customer 106 holds membership 6 with one line, because the lookup goes by
    // membership number.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "   5001      101   Lee-Worthington,  03/01/2024      $28    "
                       "555-0100|2|Order|2024-02-05|29|1Z999|Yes",
                       "   5002      103   Lee-Worthington,  03/01/2024  123,456    "
                       "555-0100|0|Ship|2024-02-20|14|1Z999|Yes",
                       // The membership is gone: no last date, no days.
                       "   5003      106   Lee-Worthington,  03/02/2024   $1,235    "
                       "555-0100|0|None|-|0|1Z999|Yes",
                   }));
    finish();
}

// TEST_P bodies run only for the parameters they are instantiated with, so this must stay for the
// tests above to run.
QUORVANE_INSTANTIATE_ENGINES(ClubSelectionTest);

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives the order details dialog, and the refund reason, historical date and status forms it
 * opens, through a scripted user interface against test tables. The usual path is session() for
 * the login and work areas, stored() for an order in memory plus its work-table row, then an
 * OrderDetails built on both. Clicks go to the dialog, and the checks read the order's fields, the
 * line rows or the stored tables afterwards. Expected questions and forms are queued before the
 * call that raises them, since they are answered while that call runs.
 */
#include "order_dialogs/order_details.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_dialogs/refund_reasons.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "printing/unarchive.h"

namespace quorvane::order_dialogs {
namespace {

using order_entry::OrderState;
using platform::Date;
using platform::DateTime;
using platform::Value;
using testing::kPlainCustomer;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

// Same day as kNow. The un-print cases use it as a print or ship date where it only matters that
// the field is filled.
const Date kToday(2024, 3, 5);
/// The rig's clock as the notes write it.
constexpr const char* kNow = "03/05/2024 02:07:09 PM";

/// A stored order of customer 1 on the order screen: its memory copy, its `COrdsTmp` row
/// and its `ItemTemp` lines; JOE is the user (a supervisor when a case says so).
class OrderDetailsTest : public testing::OrderFixtureTest {
protected:
    // Starts a session for JOE. The login fields are stored before startSession(), and the
    // supervisor flag is then also set on the running session, so the table row and the session
    // agree. A case that needs its own configuration or switches row must write it before calling
    // this.
    core::Session& session(bool supervisor, int clientCode = 0) {
        setLoginFields({{"supervisor", Value(supervisor)}, {"salesname", text("Joe Sales")}});
        core::Session& s = startSession(clientCode);
        s.login.g_is_supervisor = supervisor;
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        return s;
    }

    // Builds the order in memory and appends a work-table row holding the same values, so the
    // dialog finds both. The archived mark is set on the row only; the returned order is not given
    // it.
    OrderState stored(core::Session& s, int64_t ordernum, const Fields& fields = {},
                      bool archived = false) {
        OrderState order = newOrder(s);
        order.set("ordernum", whole(ordernum));
        order.set("odr_date", Value(Date(2024, 3, 1)));
        order.set("sales_id", text("JOE"));
        order.set("aemode", text("EDIT"));
        // Applied after the defaults, so a case can replace them: {"sales_id", "QQQ"} wins over
        // JOE, and an odr_date in 2019 wins over 03/01/2024.
        for (const auto& [field, value] : fields) {
            order.set(field, value);
        }
        platform::Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        platform::Record row(cords.schema());
        // The order is copied first and the next two fields are set afterwards, so the copy cannot
        // overwrite them.
        order.writeTo(row);
        row.set("archived", Value(archived));
        // Keeps the last seven digits: 2011000001 and 1011000001 both give "1000001", and 1000001
        // stays as it is.
        row.set("origodr", text(std::to_string(ordernum % 10'000'000)));
        (void)cords.append(row);
        return order;
    }
};

// --- the boxes -------------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    bool supervisor;
    // Client code passed to session(). In these cases 64 shows the refund letter box and 0 hides
    // it.
    int client;
    // Written to the switches row as exp_sd_pro "E"; the case then expects the shpcmplt box to be
    // hidden.
    bool compact;
    // Enabled boxes in the order of DetailsBox, "-" for hidden: prtdollars, historical,
    // completed, released, dropship, shpcmplt, skipsvbywt, refundLetter.
    const char* enabled;
};

// Being a supervisor opens historical, completed, released and dropship; prtdollars and skipsvbywt
// are open to both kinds of user. So "YNNNNYYY" reads as a user without the right, at a client
// with refund letters: four guarded boxes closed, the other four open.
TEST_P(OrderDetailsTest, TheGuardedBoxesAreForSupervisorsOnly) {
    const std::vector<BoxCase> cases = {
        {"supervisor", true, 0, false, "YYYYYYY-"},
        {"not a supervisor", false, 0, false, "YNNNNYY-"},
        {"supervisor, refund letters", true, 64, false, "YYYYYYYY"},
        {"not a supervisor, refund letters", false, 64, false, "YNNNNYYY"},
        {"not a supervisor, compact edition", false, 0, true, "YNNNN-Y-"},
    };
    // Must keep the order of the letters in BoxCase::enabled, because the strings are compared
    // position by position.
    const std::vector<DetailsBox> boxes = {DetailsBox::prtdollars, DetailsBox::historical,
                                           DetailsBox::completed,  DetailsBox::released,
                                           DetailsBox::dropship,   DetailsBox::shpcmplt,
                                           DetailsBox::skipsvbywt, DetailsBox::refundLetter};
    for (const BoxCase& c : cases) {
        // Written before session() opens the switches table; goTop() then puts that area on the
        // row before the dialog is built.
        setInstallationRow("switches", {{"exp_sd_pro", text(c.compact ? "E" : "")}});
        core::Session& s = session(c.supervisor, c.client);
        s.area("switches")->goTop();
        OrderState order = stored(s, 1000001);
        OrderDetails details(s, order);
        std::string seen;
        for (DetailsBox box : boxes) {
            // Visibility is tested first, so a hidden box gives "-" whatever its enabled state is.
            seen += !details.boxVisible(box) ? '-' : details.boxEnabled(box) ? 'Y' : 'N';
        }
        EXPECT_EQ(seen, c.enabled) << c.name;
        EXPECT_EQ(details.salesperson(), "Joe Sales") << c.name;
    }
}

// The clicks are sent straight to clickBox(), so this shows that the click itself is refused and
// not just that the box looks disabled. The prtdollars click is the counter-check: it goes through
// in the same session, so the two refusals are not caused by clicks having no effect at all.
TEST_P(OrderDetailsTest, NoOneChangesTheDropShipBoxAndAGuardedBoxStaysForOthers) {
    core::Session& s = session(false);
    OrderState order = stored(s, 1000001, {{"dropship", yes()}});
    OrderDetails details(s, order);
    details.clickBox(DetailsBox::completed, true);
    details.clickBox(DetailsBox::dropship, false);
    details.clickBox(DetailsBox::prtdollars, true);
    EXPECT_FALSE(order.flag("completed"));
    EXPECT_TRUE(order.flag("dropship"));
    EXPECT_TRUE(order.flag("prtdollars"));
    finish();
}

// No login has the code QQQ, so the name lookup fails. The lookup must still leave the logins area
// on the user's own row, because a search that ran to the end of the table would leave no current
// user for later code.
TEST_P(OrderDetailsTest, AnUnknownSalespersonReadsUnknownAndTheUsersRowStaysCurrent) {
    core::Session& s = session(false);
    OrderState order = stored(s, 1000001, {{"sales_id", text("QQQ")}});
    OrderDetails details(s, order);
    EXPECT_EQ(details.salesperson(), "Unknown");
    // Stops the test here if the area is at its end, as the next line needs a current row to read.
    ASSERT_FALSE(s.area("logins")->eof());
    EXPECT_EQ(platform::rtrim(s.area("logins")->get("sales_id").text()), "JOE");
    finish();
}

// --- the reason button -----------------------------------------------------------------------

struct ReasonCase {
    const char* name;
    const char* type;
    // Separates the two back order cases: type "B" counts as a zero-value order only when this is
    // set.
    bool zerovalue;
    const char* caption;
    bool enabled;
    // Value of reas_type once the dialog is open; every case stores 5 beforehand.
    int64_t reasTypeAfter;
    const char* yesOrNo;
};

// Nothing is clicked, yet an order whose type takes no reason loses the one it had. A plain "B"
// order goes from 5 to 0 and reads "No", while a "B" order with zerovalue set keeps 5 and reads
// "Yes".
TEST_P(OrderDetailsTest, TheReasonButtonFollowsTheOrderType) {
    const std::vector<ReasonCase> cases = {
        {"refund", "R", false, "Refund Reason", true, 5, "Yes"},
        {"zero-value order", "Z", false, "Zero Value Reason", true, 5, "Yes"},
        {"zero-value back order", "B", true, "Zero Value Reason", true, 5, "Yes"},
        {"back order", "B", false, "<Not Used>", false, 0, "No"},
        {"standard order", "S", false, "<Not Used>", false, 0, "No"},
    };
    core::Session& s = session(false);
    for (const ReasonCase& c : cases) {
        OrderState order = stored(s, 1000001,
                                  {{"odr_type", text(c.type)},
                                   {"zerovalue", Value(c.zerovalue)},
                                   {"reas_type", whole(5)}});
        OrderDetails details(s, order);
        EXPECT_EQ(details.reasonCaption(), c.caption) << c.name;
        EXPECT_EQ(details.reasonEnabled(), c.enabled) << c.name;
        EXPECT_EQ(order.whole("reas_type"), c.reasTypeAfter) << c.name;
        EXPECT_EQ(details.c_yes_or_no(), c.yesOrNo) << c.name;
    }
}

struct LineReasonCase {
    const char* name;
    const char* status;
    // Stored in the line's reason_no; 0 stands for no reason.
    int64_t reason;
    const char* yesOrNo;
};

// With rr_by_line on, the yes or no comes from the lines. A line with status "D" is passed over
// even with reason 3, and an empty status counts as active.
TEST_P(OrderDetailsTest, WithReasonsByLineOnlyAnActiveLinesReasonCounts) {
    setDatacfg({{"rr_by_line", yes()}});
    const std::vector<LineReasonCase> cases = {
        {"reason on a removed line", "D", 3, "No"},
        {"reason on an active line", "A", 3, "Yes"},
        {"reason on a line of empty status", "", 3, "Yes"},
        {"no reason", "A", 0, "No"},
    };
    core::Session& s = session(false);
    for (const LineReasonCase& c : cases) {
        // The order's own reason 7 is a decoy: if it were consulted, the two "No" cases would read
        // "Yes". The last case also relies on each stored order starting without the lines of the
        // case before it, since those carried reason 3.
        OrderState order =
            stored(s, 2011000001, {{"odr_type", text("R")}, {"reas_type", whole(7)}});
        (void)addLine(s, {{"item", text("A100")},
                          {"it_status", text(c.status)},
                          {"reason_no", whole(c.reason)}});
        OrderDetails details(s, order);
        EXPECT_EQ(details.c_yes_or_no(), c.yesOrNo) << c.name;
    }
}

// The order becomes dirty when a line's restock mark, after the reasons are saved, differs from
// the mark in the items table. It does not matter whether the mark was changed in the dialog or
// before it opened. A line with itemnum 0 has no stored row to differ from, so ticking it leaves
// the order unchanged.
TEST_P(OrderDetailsTest, ARestockMarkChangedAloneMarksTheRefundChanged) {
    struct Case {
        const char* name;
        int64_t itemnum;
        bool working;  // the line's mark when the dialog opens
        bool ticked;   // ticked in the refund reasons dialog
        bool dirty;
    };
    const std::vector<Case> cases = {
        {"restock ticked in the reasons", 9001, false, true, true},
        {"restock mark changed before", 9001, true, false, true},
        {"restock mark as stored", 9001, false, false, false},
        {"line not yet saved", 0, false, true, false},
    };
    // The stored mark that the cases are measured against is false, for item 9001 only.
    emptyTable("items");
    appendRow(
        data(), "items",
        {{"itemnum", whole(9001)}, {"ordernum", whole(2011000001)}, {"refrestock", Value(false)}});
    core::Session& s = session(false);
    for (const Case& c : cases) {
        OrderState order = stored(s, 2011000001, {{"odr_type", text("R")}});
        // Adding the second line moves the line table off the first one, so the position is put
        // back before the dialog opens. The last check in the loop then shows that the reason
        // button returns to that same line.
        const int64_t current = addLine(s, {{"itemnum", whole(c.itemnum)},
                                            {"item", text("A100")},
                                            {"refrestock", Value(c.working)}});
        (void)addLine(s, {{"itemnum", whole(0)}, {"item", text("A10")}});
        (void)order_entry::lineTable(s).go(current);
        // The callback holds c by reference, so the form has to open within this pass of the loop;
        // the done() check confirms that it did.
        screens().expectForm<RefundReasonDialog>([&c](RefundReasonDialog& reasons) {
            reasons.setCurrentLine(0);
            if (c.ticked) {
                EXPECT_TRUE(reasons.setRestock(true)) << c.name;
            }
            reasons.save();
        });
        OrderDetails details(s, order);
        details.reasonButton();
        details.rethrowPending();
        EXPECT_TRUE(screens().done()) << c.name;
        EXPECT_EQ(order.flag("dirtydata"), c.dirty) << c.name;
        EXPECT_EQ(order_entry::lineTable(s).recno(), current) << c.name;
    }
    finish();
}

// --- historical, released, completed ------------------------------------------------------------

struct HistoricalCase {
    const char* name;
    bool before;
    bool ticked;
    // The first answers the question about the historical mark, the second, if present, the one
    // about changing the dates.
    std::vector<bool> answers;  // to the questions, in order
    bool after;
    bool datesShown;
};

// Ticking asks first: No leaves the flag off, Yes sets it and leads to a second question about the
// dates. Clearing asks once, and the flag ends up off after either answer.
TEST_P(OrderDetailsTest, TheHistoricalBoxNeedsAYesAndClearingAlwaysClears) {
    const std::vector<HistoricalCase> cases = {
        {"ticked, No", false, true, {false}, false, false},
        {"ticked, Yes, No to the dates", false, true, {true, false}, true, false},
        {"ticked, Yes, Yes to the dates", false, true, {true, true}, true, true},
        {"cleared, Yes", true, false, {true}, false, false},
        {"cleared, No", true, false, {false}, false, false},
    };
    core::Session& s = session(true);
    for (const HistoricalCase& c : cases) {
        OrderState order = stored(s, 1000001, {{"historical", Value(c.before)}});
        OrderDetails details(s, order);
        ui().expectYesNo(std::string(kMarkHistoricalQuestion), c.answers[0]);
        // Queued only for a tick answered with Yes. A cleared box has one answer, so no question
        // about the dates is expected there.
        if (c.answers.size() > 1) {
            ui().expectYesNo(std::string(kChangeHistoricalDatesQuestion), c.answers[1]);
        }
        if (c.datesShown) {
            screens().expectForm<HistDate>([](HistDate& dates) { dates.save(); });
        }
        details.clickBox(DetailsBox::historical, c.ticked);
        EXPECT_EQ(order.flag("historical"), c.after) << c.name;
        EXPECT_TRUE(screens().done()) << c.name;
    }
    finish();
}

// Yes sets the flag and adds a note to the status history. The note stands alone in an empty
// history and follows a blank line after existing text, so "Entered" becomes "Entered", two line
// ends, then the note. No and clearing write nothing, and clearing does not ask.
TEST_P(OrderDetailsTest, ReleasingABackOrderByHandNotesWhoDidIt) {
    struct Case {
        const char* name;
        const char* historyBefore;
        bool ticked;
        int answer;  // -1: no question
        bool after;
        // Only the text in front of the note; the note is added in the comparison below when the
        // answer is 1.
        const char* historyAfter;
    };
    // Compared character for character, including the leading space and the gaps, so it depends on
    // the rig's fixed clock and on JOE being the user.
    const std::string note =
        std::string(" Order was manually marked as B/O released by: JOE   ON: ") + kNow;
    const std::vector<Case> cases = {
        {"Yes on an empty history", "", true, 1, true, ""},
        {"Yes after a history", "Entered", true, 1, true, "Entered\r\n\r\n"},
        {"No", "Entered", true, 0, false, "Entered"},
        {"cleared", "Entered", false, -1, false, "Entered"},
    };
    core::Session& s = session(true);
    for (const Case& c : cases) {
        // The released flag starts as the opposite of the click, so each click asks for a real
        // change.
        OrderState order = stored(s, 1011000001,
                                  {{"odr_type", text("B")},
                                   {"odrstatus", text(c.historyBefore)},
                                   {"released", Value(!c.ticked)}});
        OrderDetails details(s, order);
        if (c.answer >= 0) {
            ui().expectYesNo(std::string(kReleaseBackOrderQuestion), c.answer == 1);
        }
        details.clickBox(DetailsBox::released, c.ticked);
        EXPECT_EQ(order.flag("released"), c.after) << c.name;
        const std::string expected =
            std::string(c.historyAfter) + (c.answer == 1 ? note : std::string());
        EXPECT_EQ(platform::textOf(order.get("odrstatus")), expected) << c.name;
    }
    finish();
}

// Ticking puts every line that is not yet back-ordered on back order and marks it with schold.
// A100 was already back-ordered and gets no mark. Clearing undoes the marked lines only, so A10
// returns to F|F and A100 keeps its back order.
TEST_P(OrderDetailsTest, ShipCompleteHoldsTheLinesAtOnce) {
    core::Session& s = session(false);
    OrderState order = stored(s, 1000001);
    (void)addLine(s, {{"item", text("A100")}, {"backorderd", yes()}});
    (void)addLine(s, {{"item", text("A10")}});
    OrderDetails details(s, order);
    details.clickBox(DetailsBox::shpcmplt, true);
    EXPECT_TRUE(order.flag("shpcmplt"));
    EXPECT_EQ(lineRows(s, {"item", "backorderd", "schold"}), (Strings{"A100|T|F", "A10|T|T"}));
    details.clickBox(DetailsBox::shpcmplt, false);
    EXPECT_EQ(lineRows(s, {"item", "backorderd", "schold"}), (Strings{"A100|T|F", "A10|F|F"}));
    finish();
}

// The client code is the one that shows the box. The click must set dirtydata besides its own
// flag, so that the order counts as changed.
TEST_P(OrderDetailsTest, TheRefundLetterBoxMarksTheOrderChanged) {
    core::Session& s = session(false, kRefundLetterClient);
    OrderState order = stored(s, 2011000001, {{"odr_type", text("R")}});
    OrderDetails details(s, order);
    details.clickBox(DetailsBox::refundLetter, true);
    EXPECT_TRUE(order.flag("ll_refund_letter_requested"));
    EXPECT_TRUE(order.flag("dirtydata"));
    finish();
}

// --- un-print --------------------------------------------------------------------------------

struct UnPrintEnabledCase {
    const char* name;
    bool supervisor;
    Fields fields;
    bool enabled;
};

// Either print date is enough: psprtdate for a pick ticket or packslpdt for a packing slip. Each
// refused case differs from the first one in a single point: the user, the missing print date, the
// completed flag or the ship date.
TEST_P(OrderDetailsTest, UnPrintIsForAPrintedUnshippedOpenOrderAndASupervisor) {
    const DateTime slip(Date(2024, 3, 2), 9, 30, 0);
    const std::vector<UnPrintEnabledCase> cases = {
        {"pick ticket printed", true, {{"psprtdate", Value(kToday)}}, true},
        {"packing slip printed", true, {{"packslpdt", Value(slip)}}, true},
        {"not a supervisor", false, {{"psprtdate", Value(kToday)}}, false},
        {"not printed", true, {}, false},
        {"completed", true, {{"psprtdate", Value(kToday)}, {"completed", yes()}}, false},
        {"shipped", true, {{"psprtdate", Value(kToday)}, {"fxshipdate", Value(kToday)}}, false},
    };
    // Each case starts its own session because the supervisor flag belongs to the login.
    for (const UnPrintEnabledCase& c : cases) {
        core::Session& s = session(c.supervisor);
        OrderState order = stored(s, 1000001, c.fields);
        OrderDetails details(s, order);
        EXPECT_EQ(details.unPrintEnabled(), c.enabled) << c.name;
    }
}

struct UnPrintCase {
    const char* name;
    Fields fields;
    // Expected history up to the print details; the closing part naming the user and time is the
    // same for both cases and is added in the check.
    const char* history;
};

// Un-printing first records the print in the history and then empties the print fields, so the
// note keeps what the fields lose. With psprtdate set, the note shows the date and the batch, here
// 03/04/2024 and 14. With only packslpdt set, it shows that date with its time, and batch 0 leaves
// the batch text out after the dash.
TEST_P(OrderDetailsTest, UnPrintNotesThePrintAndClearsIt) {
    const DateTime slip(Date(2024, 3, 2), 9, 30, 0);
    const std::string by = std::string(
                               "\r\n This order was UN-PRINTED (manually removal of printing "
                               "status) removed by: JOE   On: ") +
                           kNow;
    const std::vector<UnPrintCase> cases = {
        {"batch 14",
         {{"psprtdate", Value(Date(2024, 3, 4))},
          {"psprttime", text("10:15:00")},
          {"psbatchnum", whole(14)},
          {"odrstatus", text("Entered")}},
         "Entered\r\n\r\n This order's PT/PS was printed on: 03/04/2024  -   Print batch #: 14"},
        {"batch 0, packing slip only",
         {{"packslpdt", Value(slip)}, {"packslpid", text("SUE")}},
         " This order's PT/PS was printed on: 03/02/2024 09:30:00 AM  -  "},
    };
    core::Session& s = session(true);
    for (const UnPrintCase& c : cases) {
        OrderState order = stored(s, 1000001, c.fields);
        OrderDetails details(s, order);
        ui().expectYesNo(
            "This will remove the printing information from this order. This can "
            "cause duplicate shipping!\n\nContinue?",
            true);
        details.unPrint();
        EXPECT_EQ(platform::textOf(order.get("odrstatus")), std::string(c.history) + by) << c.name;
        EXPECT_TRUE(order.get("psprtdate").date().isEmpty()) << c.name;
        EXPECT_EQ(order.text("psprttime"), "") << c.name;
        EXPECT_TRUE(order.get("packslpdt").dateTime().isEmpty()) << c.name;
        EXPECT_EQ(order.text("packslpid"), "") << c.name;
        EXPECT_EQ(order.whole("psbatchnum"), 0) << c.name;
        // With both print dates empty the order counts as not printed, so the button closes again.
        EXPECT_FALSE(details.unPrintEnabled()) << c.name;
    }
    // No leaves the order as it was.
    OrderState order = stored(s, 1000001, {{"psprtdate", Value(kToday)}});
    OrderDetails details(s, order);
    // The same question as above, expected here by its last word alone.
    ui().expectYesNo("Continue?", false);
    details.unPrint();
    EXPECT_EQ(order.get("psprtdate").date(), kToday);
    EXPECT_EQ(platform::textOf(order.get("odrstatus")), "");
    finish();
}

// --- historical dates ------------------------------------------------------------------------

TEST_P(OrderDetailsTest, TheProcessedDateIsWrittenToThePaymentAtOnce) {
    // The payment table starts with a single row, so the first row read at the end is the one
    // belonging to payment 55.
    emptyTable("payments");
    appendRow(data(), "payments", {{"paynum", whole(55)}, {"payprocdt", Value(Date(2024, 3, 2))}});
    core::Session& s = session(true);
    OrderState order = stored(s, 1000001, {{"paynum", whole(55)}});
    // The processed date shown comes from the payment, not from the order. On saving, the three
    // dates go to different places: the order date to odr_date, the verify date to senttopos on
    // the order, and the processed date to payprocdt in the payments table.
    screens().expectForm<HistDate>([](HistDate& dates) {
        EXPECT_TRUE(dates.datesEnabled());
        EXPECT_FALSE(dates.noteShown());
        EXPECT_EQ(dates.procdate(), Date(2024, 3, 2));
        // Entered first because the other dates are checked against the order date in the form.
        // Against the stored 03/01/2024, the processed date 02/20/2024 used below would be too
        // early.
        EXPECT_TRUE(dates.setHstdate("02/20/2024"));
        // An earlier date is refused on leaving; the order's own date is accepted.
        EXPECT_TRUE(dates.setProcdate("02/19/2024"));
        EXPECT_FALSE(dates.leaveProcdate());
        // Saving repeats the check made on leaving the field: 02/19 is still before 02/20, so the
        // message appears a second time and the form stays open.
        dates.save();
        EXPECT_FALSE(dates.closed());
        EXPECT_TRUE(dates.setProcdate("02/20/2024"));
        EXPECT_TRUE(dates.leaveProcdate());
        // A blank date is refused like one that is too early.
        EXPECT_TRUE(dates.setIcvdate("  /  /    "));
        EXPECT_FALSE(dates.leaveIcvdate());
        EXPECT_TRUE(dates.setIcvdate("02/21/2024"));
        dates.save();
    });
    histdate(s, order);
    // Three refusals in order: the processed date on leaving, the same date on saving, and the
    // blank verify date.
    EXPECT_EQ(
        ui().messages(platform::MessageKind::Message),
        (Strings{std::string(kProcessedBeforeOrderText), std::string(kProcessedBeforeOrderText),
                 std::string(kIcVerifyBeforeOrderText)}));
    EXPECT_EQ(order.get("odr_date").date(), Date(2024, 2, 20));
    EXPECT_EQ(order.get("senttopos").date(), Date(2024, 2, 21));
    EXPECT_EQ(firstRowValue(data(), "payments", "payprocdt").date(), Date(2024, 2, 20));
    finish();
}

TEST_P(OrderDetailsTest, WithoutAPaymentOnlyTheOrderDateChanges) {
    emptyTable("payments");
    // A decoy with payment number 0. The order has no payment, and this row must not be taken for
    // one: the form shows no processed date, and the row keeps 03/02/2024.
    appendRow(data(), "payments", {{"paynum", whole(0)}, {"payprocdt", Value(Date(2024, 3, 2))}});
    core::Session& s = session(true);
    OrderState order = stored(s, 1000001, {{"senttopos", Value(Date(2024, 3, 3))}});
    screens().expectForm<HistDate>([](HistDate& dates) {
        EXPECT_FALSE(dates.datesEnabled());
        EXPECT_TRUE(dates.noteShown());
        EXPECT_TRUE(dates.procdate().isEmpty());
        // With the dates disabled the setters refuse the text, so senttopos and the payment stay
        // as stored although the order date moves.
        EXPECT_FALSE(dates.setProcdate("03/04/2024"));
        EXPECT_FALSE(dates.setIcvdate("03/04/2024"));
        EXPECT_TRUE(dates.setHstdate("02/28/2024"));
        dates.save();
    });
    histdate(s, order);
    EXPECT_EQ(order.get("odr_date").date(), Date(2024, 2, 28));
    EXPECT_EQ(order.get("senttopos").date(), Date(2024, 3, 3));
    EXPECT_EQ(firstRowValue(data(), "payments", "payprocdt").date(), Date(2024, 3, 2));
    finish();
}

// --- status history --------------------------------------------------------------------------

TEST_P(OrderDetailsTest, CancellingTheStatusEditorAsksOnlyAfterARealChange) {
    core::Session& s = session(false);
    OrderState order = stored(s, 1000001, {{"odrstatus", text("Entered")}});
    OrderDetails details(s, order);

    // The text is changed and then put back, and no question is queued. Cancel therefore has to
    // compare the text with what the editor opened with, not just remember that something was
    // typed.
    screens().expectForm<PsStatus>([](PsStatus& editor) {
        EXPECT_EQ(editor.ordernum(), "1000001");
        editor.setText("Entered, more");
        editor.setText("Entered");
        editor.cancel();
        EXPECT_TRUE(editor.closed());
    });
    details.statusInfo();

    // No keeps the editor open with the edit still in it, so the second cancel asks again. Yes
    // closes it, and "Changed" never reaches the history.
    screens().expectForm<PsStatus>([this](PsStatus& editor) {
        editor.setText("Changed");
        ui().expectYesNo(std::string(kCancelChangesQuestion), false);
        editor.cancel();
        EXPECT_FALSE(editor.closed());
        ui().expectYesNo(std::string(kCancelChangesQuestion), true);
        editor.cancel();
        EXPECT_TRUE(editor.closed());
    });
    details.statusInfo();
    EXPECT_EQ(details.history(), "Entered");

    screens().expectForm<PsStatus>([](PsStatus& editor) {
        editor.setText("Entered\r\nCalled the customer");
        editor.save();
    });
    details.statusInfo();
    EXPECT_EQ(details.history(), "Entered\r\nCalled the customer");
    finish();
}

// --- un-archive ------------------------------------------------------------------------------

class OrderDetailsUnArchiveTest : public OrderDetailsTest {
protected:
    // Sets up an archive for 2019 holding one order and its item, while the live tables start
    // empty. A row found in a live table after a test can therefore only have come from the
    // un-archive.
    void SetUp() override {
        OrderDetailsTest::SetUp();
        for (const char* table : {"orders", "items", "payments", "ordrhist"}) {
            emptyTable(table);
        }
        platform::Database& year = *store().yearFolder("maindata", 2019);
        for (const char* table : {"orders", "items", "payments"}) {
            // Only missing tables are created, as the year folder may already have them.
            if (!year.hasTable(*m_registry.find(table))) {
                year.createTable(*m_registry.find(table));
            }
        }
        // Links the year 2019 to its folder. Without this entry the un-archive cannot find the
        // order's year, which the failure test below makes use of.
        appendRow(data(), "ordrhist", {{"year", Value(2019)}, {"dirname", Value("2019")}});
        appendRow(year, "orders",
                  {{"ordernum", whole(1000001)},
                   {"custnum", whole(kPlainCustomer)},
                   {"odr_date", Value(Date(2019, 5, 1))},
                   {"archdate", Value(Date(2020, 1, 15))}});
        appendRow(year, "items", {{"itemnum", whole(9001)}, {"ordernum", whole(1000001)}});
    }
};

TEST_P(OrderDetailsUnArchiveTest, AnArchivedOrderComesBackAndTheScreenReloadsIt) {
    core::Session& s = session(false);
    // The order date lies in 2019, the year of the archive that holds the order.
    OrderState order = stored(s, 1000001, {{"odr_date", Value(Date(2019, 5, 1))}}, true);
    // order_details() opens the dialog itself, so the clicks are made from this callback while
    // that call is running.
    screens().expectForm<OrderDetails>([this](OrderDetails& details) {
        ui().expectYesNo("Un-archive order # 1000001 ?", true);
        details.unArchive();
        details.exitButton();
    });
    // True tells the caller to reload the order. The checks below show the order and its item back
    // in the live tables and the archived mark cleared on the work-table row.
    EXPECT_TRUE(order_details(s, order));
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), Strings{std::string(kUnArchivedText)});
    EXPECT_EQ(firstRowValue(data(), "orders", "ordernum").integer(), 1000001);
    EXPECT_EQ(firstRowValue(data(), "items", "itemnum").integer(), 9001);
    EXPECT_FALSE(s.area("COrdsTmp")->get("archived").logical());
    finish();
}

// Two ways to change nothing. An order that is not archived gets a message and no question; an
// archived one gets the question and is left alone on No. With payment 55 the question also names
// the other orders of that payment, which it does not do for an order without one.
TEST_P(OrderDetailsUnArchiveTest, AnOrderNotArchivedOrAnAnswerNoChangesNothing) {
    core::Session& s = session(false);
    OrderState live = stored(s, 1000002);
    OrderState archived = stored(s, 1000001, {{"paynum", whole(55)}}, true);
    OrderDetails liveDetails(s, live);
    liveDetails.unArchive();
    OrderDetails details(s, archived);
    ui().expectYesNo("Un-archive order # 1000001 plus all orders attached to payment # 55 ?",
                     false);
    details.unArchive();
    EXPECT_FALSE(liveDetails.unarchived());
    EXPECT_FALSE(details.unarchived());
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              Strings{std::string(kNotArchivedText)});
    // Opened under a separate alias to look at the stored table itself; being at the end right
    // after goTop() means it has no rows.
    auto orders = data().open(*m_registry.find("orders"), "orders_check");
    orders->goTop();
    EXPECT_TRUE(orders->eof());
    finish();
}

TEST_P(OrderDetailsUnArchiveTest, AFailedUnArchiveShowsItsReasonAndDoesNotReload) {
    // Removes the 2019 entry made in SetUp(), so the un-archive fails after the Yes.
    emptyTable("ordrhist");
    core::Session& s = session(false);
    OrderState order = stored(s, 1000001, {{"odr_date", Value(Date(2019, 5, 1))}}, true);
    OrderDetails details(s, order);
    ui().expectYesNo("Un-archive order # 1000001 ?", true);
    details.unArchive();
    EXPECT_FALSE(details.unarchived());
    // Asserted before the first message is indexed, as an empty list would have no element to
    // read.
    ASSERT_EQ(ui().messages(platform::MessageKind::Message).size(), 1U);
    // A match at position 0 checks only how the message begins, so further text may follow.
    EXPECT_EQ(
        ui().messages(platform::MessageKind::Message)[0].rfind(printing::kUnArchiveNoYearText, 0),
        0U);
    finish();
}

// TEST_P bodies run only for suites that are instantiated, so the derived fixture needs a line of
// its own.
QUORVANE_INSTANTIATE_ENGINES(OrderDetailsTest);
QUORVANE_INSTANTIATE_ENGINES(OrderDetailsUnArchiveTest);

}  // namespace
}  // namespace quorvane::order_dialogs

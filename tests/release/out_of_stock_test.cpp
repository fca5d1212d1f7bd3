/*
 * Runs one out-of-stock SKU through runOutOfStock and compares the orders, lines, payments, batch
 * row and messages left behind with results worked out by hand. A test opens a session, stores its
 * orders, queues the yes/no answers the run will need, makes the run and reads the tables back
 * through the fixture's helpers. Messages, listed rows and the crashed flag outlast a run, so
 * tests that loop over several runs reset what they check. A back order's number is 101 to 199
 * followed by the main order's number in seven digits: 1010001234 is the first back order of 1234,
 * 1020001234 the second. A table of cases covers the usual outcomes, and separate tests cover
 * refusals, early ends, the pack station, records locked by a second session and rows that vanish
 * during the run.
 */
#include "release/out_of_stock.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/out_of_stock_fixture.h"

namespace quorvane::testing {
namespace {

/// A payment of a main order: its number, method and second method.
struct PaymentRow {
    // Ties the payment to an order through the order's own paynum field: 500 here belongs to the
    // order stored with paynum 500.
    int64_t paynum;
    const char* mop;
    // Empty when the order was paid by mop alone. That matters for the outcome: with "R" alone the
    // back order gets its own payment, with "R" and "C" together it gets none.
    const char* othmop = "";
    bool sent = false;  // processed at the bank already
};

/// A field of an order afterwards, as shown().
struct FieldCheck {
    int64_t ordernum;
    const char* field;
    // Compared as text, so it has to be written the way shown() prints it: 1234 in backodrnum is
    // "1234.00", a true field is "T", and an empty date keeps its slashes between blanks.
    const char* value;
};

// One run for SKU AB from the out-of-stock screen, with what is stored before it and what must be
// found after it. The expected texts hold the whole content of a table, so an order, line or
// payment too many fails a case just as a wrong amount does.
struct OosCase {
    const char* name;
    std::vector<OosOrder> orders;
    std::vector<PaymentRow> payments;
    // Item numbers whose rows are set to No in the pick list. They still belong in listed, because
    // they were offered, but not in numorders.
    Numbers unpicked;
    // Expected, worked out by hand.
    Numbers listed;
    // One text per order, sorted by order number as a number, so 1234 comes before 1010001234.
    // After the number come type and status, subtotal, discount, tax, shipping, total, then R for
    // released and P for processed. In the first case 30.00 stays on 1234: with 10% tax of 3.00
    // and shipping of 8.00 the total is 41.00. The back order has 30.00 and 3.00 but no shipping,
    // hence 33.00.
    Texts ordersAfter;
    // Order number, SKU, amount and flags, sorted as text: 1010001234 therefore comes before 1234,
    // the reverse of ordersAfter, and "Z 10.00" before "Z 20.00" whatever their item numbers. A
    // line moved by the run ends in "Bb-", one put back to waiting on its own order in "Bbo", an
    // untouched line of an ordinary order in "--o".
    Texts linesAfter;
    Texts messages;
    // Number of rows left at Yes, as stored in the batch row, whether or not they led to a back
    // order. It can exceed the number in the message: the case with back order 199 has 2 here and
    // 1 created, since the skipped row still counts here.
    int64_t numorders;
    // Order number, amount and method, sorted as text; "-" stands for no method and "none" for a
    // payment that no order points to any more. It is compared even when left at its default, so a
    // case without payments also checks that the run creates none.
    Texts paymentsAfter = {};
    // Fields that the order texts do not show, for the cases where they matter.
    std::vector<FieldCheck> checks = {};
};

const Value kB("B");

// Fields that make a stored order a back order of main: type B and the main order's number. The
// caller's fields are added after these two, so more can describe a released, printed, cancelled
// or already filled back order.
Fields backOrderOf(int64_t main, Fields more = {}) {
    Fields fields = {{"odr_type", kB}, {"backodrnum", Value(main)}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// Worth 60.00 in all, of which the line with SKU AB is 30.00, so a run for AB splits the order
// into two halves. The two Z lines have different amounts so that the line texts can tell them
// apart.
const std::vector<OosLine> kThreeLines = {
    {1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}, {1003, "Z", 1, "10.00"}};

// clang-format off
const std::vector<OosCase> kCases = {
    {"three lines, not ship complete: the SKU's line to new back order 101",
     {{1234, kPlain, kThreeLines}}, {}, {},
     {1001},
     {"1234 SA 30.00 0.00 3.00 8.00 41.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bb-", "1234 Z 10.00 --o", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1, {},
     {{1010001234, "backodrnum", "1234.00"}, {1234, "odr_type", "S"}}},
    {"ship complete: every line moves, the order is emptied and its shipping follows",
     {{1234, {{"shpcmplt", Value(true)}, {"shipping", Value(dec("8.00"))}}, kThreeLines}}, {}, {},
     {1001},
     {"1234 EE 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 60.00 0.00 6.00 8.00 74.00 --"},
     {"1010001234 AB 30.00 Bb-", "1010001234 Z 10.00 Bb-", "1010001234 Z 20.00 Bb-"},
     {"No. of Backorders Created:  1"}, 1, {},
     {{1234, "pending", "F"}}},
    {"a waiting, unprinted back order takes the line instead of a new 102",
     {{1234, kPlain, kThreeLines},
      {1010001234, backOrderOf(1234, {{"subtotal", Value(dec("15.00"))}, {"tax", Value(dec("1.50"))},
                                      {"odr_total", Value(dec("16.50"))}}),
       {{1101, "Z", 1, "15.00", true}}}}, {}, {},
     {1001},
     {"1234 SA 30.00 0.00 3.00 8.00 41.00 --", "1010001234 BA 45.00 0.00 4.50 0.00 49.50 --"},
     {"1010001234 AB 30.00 Bb-", "1010001234 Z 15.00 B-o", "1234 Z 10.00 --o", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"back orders released, printed or cancelled: a new 104",
     {{1234, kPlain, kThreeLines},
      {1010001234, backOrderOf(1234, {{"released", Value(true)}}), {}},
      {1020001234, backOrderOf(1234, {{"psprtdate", Value(platform::Date(2024, 3, 2))}}), {}},
      {1030001234, backOrderOf(1234, {{"odr_status", Value("D")}}), {}}}, {}, {},
     {1001},
     {"1234 SA 30.00 0.00 3.00 8.00 41.00 --", "1010001234 BA 0.00 0.00 0.00 0.00 0.00 R-",
      "1020001234 BA 0.00 0.00 0.00 0.00 0.00 --", "1030001234 BD 0.00 0.00 0.00 0.00 0.00 --",
      "1040001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1040001234 AB 30.00 Bb-", "1234 Z 10.00 --o", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"back order 199 exists: that row is skipped and not counted, the next goes on",
     {{1234, kPlain, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}},
      {1990001234, backOrderOf(1234, {{"released", Value(true)}}), {}},
      {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8}}, {}, {},
     {1001, 1011},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1235 SA 20.00 0.00 2.00 5.00 27.00 --",
      "1010001235 BA 30.00 0.00 3.00 0.00 33.00 --", "1990001234 BA 0.00 0.00 0.00 0.00 0.00 R-"},
     {"1010001235 AB 30.00 Bb-", "1234 AB 30.00 --o", "1234 Z 20.00 --o", "1235 Z 20.00 --o"},
     {"Unable to create more than 99 backorders.  You will need to create a new order for # 1234",
      "No. of Backorders Created:  1"}, 2},
    {"a released back order with one line is put back to waiting, totals kept",
     {{1010001234, backOrderOf(1234, {{"released", Value(true)}, {"processed", Value(true)},
                                      {"psbatchnum", Value(42)},
                                      {"psprtdate", Value(platform::Date(2024, 3, 2))},
                                      {"subtotal", Value(dec("30.00"))}, {"tax", Value(dec("3.00"))},
                                      {"odr_total", Value(dec("33.00"))}}),
       {{1001, "AB", 1, "30.00"}}}}, {}, {},
     {1001},
     {"1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bbo"},
     {"No. of Backorders Created:  1"}, 1, {},
     {{1010001234, "psbatchnum", "0.00"}, {1010001234, "psprtdate", "  /  /    "}}},
    {"a released back order of three lines, not ship complete: only the line moves, to 102",
     {{1234, kPlain, {}},
      {1010001234, backOrderOf(1234, {{"released", Value(true)}, {"processed", Value(true)}}),
       kThreeLines}}, {}, {},
     {1001},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 RP",
      "1020001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 Z 10.00 --o", "1010001234 Z 20.00 --o", "1020001234 AB 30.00 Bb-"},
     {"No. of Backorders Created:  1"}, 1},
    {"a kit holding the SKU: its line moves whole, after the SKU's own line, to the same back order",
     {{1234, kPlain, {{1001, "KIT1", 1, "50.00"}, {1002, "AB", 1, "20.00"}, {1003, "Z", 1, "10.00"}}}},
     {}, {},
     {1001, 1002},
     {"1234 SA 10.00 0.00 1.00 8.00 19.00 --", "1010001234 BA 70.00 0.00 7.00 0.00 77.00 --"},
     {"1010001234 AB 20.00 Bb-", "1010001234 KIT1 50.00 Bb-", "1234 Z 10.00 --o"},
     {"No. of Backorders Created:  2"}, 2},
    {"discount 10.00 over 60.00 and 40.00: 6.00 to the back order, 4.00 stays",
     {{1234, {{"odr_disc", Value(dec("10.00"))}, {"subtotal", Value(dec("90.00"))}},
       {{1001, "AB", 1, "60.00"}, {1002, "Z", 1, "40.00"}}}}, {}, {},
     {1001},
     {"1234 SA 36.00 4.00 3.60 8.00 47.60 --", "1010001234 BA 54.00 6.00 5.40 0.00 59.40 --"},
     {"1010001234 AB 60.00 Bb-", "1234 Z 40.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"a line of 0 moves: no share, the order keeps its whole discount",
     {{1234, {{"odr_disc", Value(dec("10.00"))}, {"subtotal", Value(dec("40.00"))}},
       {{1001, "AB", 1, "0.00"}, {1002, "Z", 1, "50.00"}}}}, {}, {},
     {1001},
     {"1234 SA 40.00 10.00 4.00 5.00 49.00 --", "1010001234 BA 0.00 0.00 0.00 0.00 0.00 --"},
     {"1010001234 AB 0.00 Bb-", "1234 Z 50.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"a zero-value order: its back order is of type B with the zero-value flag",
     {{1234, {{"odr_type", Value("Z")}}, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}}},
     {}, {},
     {1001},
     {"1234 ZA 0.00 0.00 2.00 5.00 7.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1, {},
     {{1010001234, "zerovalue", "T"}, {1234, "zerovalue", "F"}}},
    {"main order paid by card alone: the back order gets a payment of its total",
     {{1234, {{"paynum", Value(500)}}, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}}},
     {{500, "R"}}, {},
     {1001},
     {"1234 SA 20.00 0.00 2.00 5.00 27.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1, {"1010001234 33.00 -", "1234 0.00 R"}},
    {"card with a second method: no payment for the back order",
     {{1234, {{"paynum", Value(500)}}, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}}},
     {{500, "R", "C"}}, {},
     {1001},
     {"1234 SA 20.00 0.00 2.00 5.00 27.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1, {"1234 0.00 R"}},
    {"paid by another method: no payment for the back order",
     {{1234, {{"paynum", Value(500)}}, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}}},
     {{500, "C"}}, {},
     {1001},
     {"1234 SA 20.00 0.00 2.00 5.00 27.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o"},
     {"No. of Backorders Created:  1"}, 1, {"1234 0.00 C"}},
    {"two rows of a ship-complete order: the first moves both, the second is done, uncounted",
     {{1234, {{"shpcmplt", Value(true)}, {"shipping", Value(dec("8.00"))}},
       {{1001, "AB", 1, "30.00"}, {1002, "AB2", 1, "20.00"}, {1003, "Z", 1, "10.00"}}}}, {}, {},
     {1001, 1002},
     {"1234 EE 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 60.00 0.00 6.00 8.00 74.00 --"},
     {"1010001234 AB 30.00 Bb-", "1010001234 AB2 20.00 Bb-", "1010001234 Z 10.00 Bb-"},
     {"No. of Backorders Created:  1"}, 2},
    {"two rows of one order: shares add up, one payment follows the back order's total",
     {{1234, {{"odr_disc", Value(dec("10.00"))}, {"subtotal", Value(dec("110.00"))},
              {"paynum", Value(500)}},
       {{1001, "AB", 1, "60.00"}, {1002, "AB2", 1, "30.00"}, {1003, "Z", 1, "30.00"}}}},
     {{500, "R"}}, {},
     {1001, 1002},
     {"1234 SA 27.50 2.50 2.75 12.00 42.25 --", "1010001234 BA 82.50 7.50 8.25 0.00 90.75 --"},
     {"1010001234 AB 60.00 Bb-", "1010001234 AB2 30.00 Bb-", "1234 Z 30.00 --o"},
     {"No. of Backorders Created:  2"}, 2, {"1010001234 90.75 -", "1234 0.00 R"}},
    {"settled order and settled put-back order passed over and listed",
     {{1234, {{"settled", Value(true)}}, {{1001, "AB", 1, "30.00"}}},
      {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8},
      {1010001236, backOrderOf(1236, {{"released", Value(true)}, {"icvsettled", Value(true)}}),
       {{1021, "AB", 1, "30.00"}}}}, {}, {},
     {1001, 1011, 1021},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1235 SA 20.00 0.00 2.00 5.00 27.00 --",
      "1010001235 BA 30.00 0.00 3.00 0.00 33.00 --", "1010001236 BA 0.00 0.00 0.00 0.00 0.00 R-"},
     {"1010001235 AB 30.00 Bb-", "1010001236 AB 30.00 --o", "1234 AB 30.00 --o",
      "1235 Z 20.00 --o"},
     {"No. of Backorders Created:  1",
      "Order has been settled - total cannot be changed.\r\n1234, 1010001236"}, 3},
    {"a row set to No stays; shipped, completed and waiting orders are not candidates",
     {{1234, kPlain, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}},
      {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8},
      {1236, {{"shiptrack", Value("1Z9")}}, {{1021, "AB", 1, "30.00"}}},
      {1237, {{"completed", Value(true)}}, {{1031, "AB", 1, "30.00"}}},
      {1010001238, backOrderOf(1238), {{1041, "AB", 1, "30.00"}}}}, {}, {1001},
     {1001, 1011},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1235 SA 20.00 0.00 2.00 5.00 27.00 --",
      "1236 SA 0.00 0.00 0.00 0.00 0.00 --", "1237 SA 0.00 0.00 0.00 0.00 0.00 --",
      "1010001235 BA 30.00 0.00 3.00 0.00 33.00 --", "1010001238 BA 0.00 0.00 0.00 0.00 0.00 --"},
     {"1010001235 AB 30.00 Bb-", "1010001238 AB 30.00 --o", "1234 AB 30.00 --o", "1234 Z 20.00 --o",
      "1235 Z 20.00 --o", "1236 AB 30.00 --o", "1237 AB 30.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"a reused back order keeps its shipping, its discount grows by the share",
     {{1234, {{"odr_disc", Value(dec("10.00"))}, {"subtotal", Value(dec("90.00"))}},
       {{1001, "AB", 1, "60.00"}, {1002, "Z", 1, "40.00"}}},
      {1010001234, backOrderOf(1234, {{"shipping", Value(dec("8.00"))},
                                      {"odr_disc", Value(dec("2.00"))}}),
       {{1101, "Z", 1, "20.00", true}}}}, {}, {},
     {1001},
     {"1234 SA 36.00 4.00 3.60 12.00 51.60 --", "1010001234 BA 72.00 8.00 7.20 8.00 87.20 --"},
     {"1010001234 AB 60.00 Bb-", "1010001234 Z 20.00 B-o", "1234 Z 40.00 --o"},
     {"No. of Backorders Created:  1"}, 1},
    {"a cancelled back order takes neither the line nor the emptied order's shipping",
     {{1234, {{"shpcmplt", Value(true)}, {"shipping", Value(dec("8.00"))}},
       {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}},
      {1010001234, backOrderOf(1234, {{"odr_status", Value("D")}}), {}}}, {}, {},
     {1001},
     {"1234 EE 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BD 0.00 0.00 0.00 0.00 0.00 --",
      "1020001234 BA 50.00 0.00 5.00 8.00 63.00 --"},
     {"1020001234 AB 30.00 Bb-", "1020001234 Z 20.00 Bb-"},
     {"No. of Backorders Created:  1"}, 1},
    {"put back, its payment already sent: a new payment of its total",
     {{1234, {{"paynum", Value(500)}}, {}},
      {1010001234, backOrderOf(1234, {{"released", Value(true)}, {"processed", Value(true)},
                                      {"paynum", Value(501)}, {"subtotal", Value(dec("30.00"))},
                                      {"tax", Value(dec("3.00"))}, {"odr_total", Value(dec("33.00"))}}),
       {{1001, "AB", 1, "30.00"}}}},
     {{500, "R"}, {501, "R", "", true}}, {},
     {1001},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bbo"},
     {"No. of Backorders Created:  1"}, 1, {"1010001234 33.00 -", "1234 0.00 R", "none 0.00 R"}},
    {"put back, its payment not sent yet: that payment takes its total",
     {{1234, {{"paynum", Value(500)}}, {}},
      {1010001234, backOrderOf(1234, {{"released", Value(true)}, {"processed", Value(true)},
                                      {"paynum", Value(501)}, {"subtotal", Value(dec("30.00"))},
                                      {"tax", Value(dec("3.00"))}, {"odr_total", Value(dec("33.00"))}}),
       {{1001, "AB", 1, "30.00"}}}},
     {{500, "R"}, {501, "R"}}, {},
     {1001},
     {"1234 SA 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --"},
     {"1010001234 AB 30.00 Bbo"},
     {"No. of Backorders Created:  1"}, 1, {"1010001234 33.00 R", "1234 0.00 R"}},
};
// clang-format on

class OutOfStockRunTest : public OutOfStockTest {
protected:
    // Stores the orders of a case, then its payments. The expected texts name the rows of one case
    // alone although the cases reuse the same numbers, so prepare has to come first and leave
    // nothing of the previous case. No amount is given for a payment, which is why untouched ones
    // read 0.00 afterwards.
    void prepareCase(const OosCase& c) {
        prepare(c.orders);
        // A sent payment gets a processing date and an unsent one an empty date. This decides what
        // happens to an order that is put back: an unsent payment takes the new total, a sent one
        // is left as it is and a new payment is made.
        for (const PaymentRow& p : c.payments) {
            appendRow(
                data(), "payments",
                {{"paynum", Value(p.paynum)},
                 {"paymop", Value(p.mop)},
                 {"payothmop", Value(p.othmop)},
                 {"payprocdt", Value(p.sent ? platform::Date(2024, 3, 3) : platform::Date())}});
        }
    }
};

// Runs the whole table in one session. Between them the cases pin down which back order takes a
// line: one that is waiting and unprinted is used again, while a released, printed or cancelled
// one is passed over and the next number is taken, up to 199. A released back order with a single
// line is not split but put back to waiting under its own number; one with three lines, not ship
// complete, gives up just the AB line, to 102.
TEST_P(OutOfStockRunTest, RunsByCase) {
    core::Session& s = open();
    for (const OosCase& c : kCases) {
        // Names the case in each failure below, as the expectations are the same lines of code for
        // the whole table.
        SCOPED_TRACE(c.name);
        prepareCase(c);
        // Drops the messages of the previous case, which shownTexts() would otherwise still
        // return. It has to come before the expected answer is queued.
        ui().clear();
        ui().expectYesNo(kAsk, true);
        release::outOfStockState(s).crashed = false;
        // The pick list adds the item numbers it is offered here, so without this the list would
        // still hold those of earlier cases.
        m_listed.clear();
        // The 0 is the current order's number: the screen has none, unlike the pack station, which
        // passes the order it is working on.
        const release::OosRun run = release::runOutOfStock(s, release::kCalledByOutOfStockScreen,
                                                           "AB", 0, pickList(c.unpicked));
        EXPECT_EQ(m_listed, c.listed);
        EXPECT_EQ(batchRow(), c.numorders);
        EXPECT_EQ(run.batchno, m_batchno);
        // Also checks how a discount is split, by line amount. With 10.00 over lines of 60.00 and
        // 40.00, the moved line takes 10.00 * 60 / 100 = 6.00, so the back order has 60.00 - 6.00
        // = 54.00 and the order keeps 40.00 - 4.00 = 36.00. With two rows the shares add up: from
        // 120.00 in lines, 60.00 takes 5.00 and 30.00 takes 2.50, which gives the back order a
        // discount of 7.50.
        EXPECT_EQ(storedOrders(), c.ordersAfter);
        EXPECT_EQ(storedLines(), c.linesAfter);
        EXPECT_EQ(shownTexts(), c.messages);
        // A back order's payment must equal its total after the last row, not after the first: in
        // the case with two rows there is one payment of 90.75, not one for each row.
        EXPECT_EQ(storedPayments(), c.paymentsAfter);
        for (const FieldCheck& check : c.checks) {
            EXPECT_EQ(shown(storedOrder(check.ordernum).get(check.field)), check.value)
                << check.ordernum << " " << check.field;
        }
        // Passing over a settled order or one that has run out of back order numbers does not
        // count as a crash; the run goes on with the next row and ends normally.
        EXPECT_FALSE(release::outOfStockState(s).crashed);
        EXPECT_TRUE(skuFlagged("AB"));
        // The run's work area must be closed again, since the session goes on to the next case.
        EXPECT_EQ(s.area("srchtemp"), nullptr);
        // Read inside the loop so that a failure is reported under the name of its case.
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    }
    finish();
}

// Checks field by field what a new back order takes from its source order. The source is given
// values that differ from blank and zero, so that a field wrongly copied or wrongly cleared shows
// up.
TEST_P(OutOfStockRunTest, NewBackOrderTakesTheSourceOrderWithItsOwnFields) {
    core::Session& s = open();
    prepare({{1234,
              {{"odrstatus", Value("entered by SAL")},
               {"holdcode", Value("HOLD1")},
               {"shpcmplt", Value(false)},
               {"pending", Value(true)},
               {"shipcost", Value(dec("4.00"))},
               {"invoice_no", Value(77)},
               {"printed", Value(true)},
               {"overnight", Value(true)},
               {"odr_date", Value(platform::Date(2024, 2, 1))},
               {"gftwrapchg", Value(dec("2.50"))},
               {"shiptocust", Value(8)}},
              kThreeLines}});
    ui().expectYesNo(kAsk, true);
    (void)release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0, pickList());
    platform::Table& back = storedOrder(1010001234);
    // Three kinds of field are mixed here. Some come from the source order, such as custnum,
    // shiptocust and gftwrapchg; some are cleared although the source has them, such as holdcode,
    // shipcost, invoice_no, printed and overnight; and some are set for the back order, such as
    // odr_type, backodrnum, noshpcost and the odrstatus text, which replaces the source's own.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"odr_type", "B"},
        {"odr_status", "A"},
        {"backodrnum", "1234.00"},
        {"custnum", "7.00"},
        {"shiptocust", "8.00"},
        {"sales_id", "SAL"},
        {"odrstatus",
         "Back order was created from Warehouse Backorder program by ABC on 03/05/2024 02:07:09 "
         "PM"},
        {"noshpcost", "T"},
        {"holdcode", ""},
        {"pending", "T"},
        {"shipcost", "0.00"},
        {"invoice_no", "0.00"},
        {"printed", "F"},
        {"overnight", "F"},
        {"released", "F"},
        {"processed", "F"},
        {"paynum", "0.00"},
        {"gftwrapchg", "2.50"},
        {"taxrate", "10.00"},
    };
    for (const auto& [field, value] : expected) {
        EXPECT_EQ(shown(back.get(field)), value) << field;
    }
    // The two dates differ on purpose: createdate is the day of the run, while odr_date stays that
    // of the source order.
    EXPECT_EQ(back.get("createdate").date(), platform::Date(2024, 3, 5));
    EXPECT_EQ(back.get("odr_date").date(), platform::Date(2024, 2, 1));
    finish();
}

/// The warehouse text of a put-back order, read from a golden file (carriage returns kept).
std::string golden(const char* name) {
    // Binary mode keeps "\r\n" as it is in the file; text mode on Windows would turn it into "\n"
    // and the comparison would fail. If the file cannot be opened the result is an empty string,
    // so the problem shows up as a mismatch of texts.
    std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Covers the two ways in which an order that was already released and printed is handled: back
// order 1010001234 is put back to waiting under its own number, and main order 1235 loses its
// single line and is emptied. Both count as back orders created, hence the 2 in the message.
TEST_P(OutOfStockRunTest, PutBackAndEmptiedOrdersCarryTheWarehouseText) {
    core::Session& s = open();
    const Fields printed = {
        {"released", Value(true)},
        {"processed", Value(true)},
        {"psbatchnum", Value(42)},
        {"psgroup", Value("A")},
        {"psbatchseq", Value(7)},
        {"psprtdate", Value(platform::Date(2024, 3, 2))},
        {"psprttime", Value("10:15:00")},
        {"packslpid", Value("PK1")},
        {"packslpdt", Value(platform::DateTime(platform::Date(2024, 3, 2), 10, 20, 30))},
        {"approval", Value("APP123")},
        {"odrstatus", Value("  Released 03/01/2024  ")},
    };
    // Starts from the same printed fields as the back order, so both orders have the same batch
    // and packing slip data to lose.
    Fields main = printed;
    main.emplace_back("shpcmplt", Value(true));
    // The list now holds odrstatus twice. This blank one comes last so that it replaces the text
    // from printed when the fields are stored in order; the two orders then start from a blank and
    // from a filled odrstatus.
    main.emplace_back("odrstatus", Value(""));
    prepare({{1235, main, {{1011, "AB", 1, "30.00"}}},
             {1010001234, backOrderOf(1234, printed), {{1001, "AB", 1, "30.00"}}}});
    ui().expectYesNo(kAsk, true);
    (void)release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0, pickList());
    EXPECT_EQ(shownTexts(), Texts{"No. of Backorders Created:  2"});
    EXPECT_EQ(storedOrder(1010001234).get("odrstatus").text(),
              golden("warehouse_put_back.expected"));
    platform::Table& emptied = storedOrder(1235);
    EXPECT_EQ(emptied.get("odrstatus").text(), golden("warehouse_emptied.expected"));
    // Once emptied, the order must carry nothing of its earlier printing: the batch numbers go
    // back to 0, the texts to blank and the dates to empty.
    for (const char* field : {"psbatchnum", "psbatchseq"}) {
        EXPECT_EQ(emptied.get(field).integer(), 0) << field;
    }
    for (const char* field : {"psgroup", "psprttime", "packslpid", "approval"}) {
        EXPECT_EQ(shown(emptied.get(field)), "") << field;
    }
    EXPECT_TRUE(emptied.get("psprtdate").isEmpty());
    EXPECT_TRUE(emptied.get("packslpdt").isEmpty());
    // Type and status joined: both become E when an order has no lines left.
    EXPECT_EQ(shown(emptied.get("odr_type")) + shown(emptied.get("odr_status")), "EE");
    finish();
}

// Covers the ends that come before the SKU is flagged. The orders are stored once for the whole
// loop, because no refusal may change them; a refusal that did would also upset the checks of
// those after it.
TEST_P(OutOfStockRunTest, RefusalsChangeNothing) {
    core::Session& s = open();
    prepare({{1234, kPlain, kThreeLines}});
    const struct {
        const char* sku;
        // False queues a No to the question. True queues nothing, because those SKUs must be
        // refused before the question is asked.
        bool answer;
        Texts messages;
    } refusals[] = {
        {"NOSUCH", true, {"ERROR OOS-2:  This sku was not found in the SKUMAST table."}},
        {"", true, {"ERROR OOS-2:  This sku was not found in the SKUMAST table."}},
        {"KIT",
         true,
         {"This is a SET SKU.  You must process the COMPONENT SKUS.  Process aborted."}},
        {"GONE", true, {"This SKU is no longer available.  Process aborted."}},
        {"AB", false, {"Process aborted."}},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.sku);
        ui().clear();
        if (!r.answer) {
            ui().expectYesNo(kAsk, false);
        }
        // Without this the true left by the previous refusal would satisfy the check of the state
        // below, even if the current one did not set it.
        release::outOfStockState(s).crashed = false;
        const release::OosRun run =
            release::runOutOfStock(s, release::kCalledByOutOfStockScreen, r.sku, 0, pickList());
        EXPECT_TRUE(run.crashed);
        EXPECT_TRUE(release::outOfStockState(s).crashed);
        EXPECT_EQ(shownTexts(), r.messages);
        EXPECT_FALSE(skuFlagged("AB"));
        // -1 means that no batch row was written.
        EXPECT_EQ(batchRow(), -1);
        EXPECT_EQ(storedLines(),
                  (Texts{"1234 AB 30.00 --o", "1234 Z 10.00 --o", "1234 Z 20.00 --o"}));
    }
    finish();
}

// Covers the ends that come after the SKU is flagged but before any row is processed. Unlike a
// refusal they leave the SKU flagged, but like one they set crashed and write no batch row.
TEST_P(OutOfStockRunTest, EarlyEndsAfterTheFlagKeepIt) {
    core::Session& s = open();
    const struct {
        const char* name;
        std::vector<OosOrder> orders;
        bool alreadyFlagged;
        // Answer to the second question, which is asked just when the SKU was flagged before the
        // run; it has no effect where alreadyFlagged is false.
        bool continueFlagged;
        // Leaves the pick list by Exit, which aborts the run whatever the rows are set to.
        bool exitList;
        Numbers unpicked;
        Texts messages;
    } ends[] = {
        {"no open order",
         {{1234, {{"fxshipdate", Value(platform::Date(2024, 3, 1))}}, kThreeLines}},
         false,
         true,
         false,
         {},
         {"There are no orders that need to be converted into backorders."}},
        {"pick list left by Exit",
         {{1234, kPlain, kThreeLines}},
         false,
         true,
         true,
         {},
         {"Process aborted."}},
        {"no row left at Yes",
         {{1234, kPlain, kThreeLines}},
         false,
         true,
         false,
         {1001},
         {"No orders were selected to process."}},
        {"already flagged, declined",
         {{1234, kPlain, kThreeLines}},
         true,
         false,
         false,
         {},
         {"Process aborted."}},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        prepare(e.orders, e.alreadyFlagged);
        ui().clear();
        ui().expectYesNo(kAsk, true);
        // Queued after kAsk, in the order in which the run asks the two questions.
        if (e.alreadyFlagged) {
            ui().expectYesNo(
                "This sku already was already marked as OUT OF STOCK. Would you like "
                "to backorder the current order?",
                e.continueFlagged);
        }
        release::outOfStockState(s).crashed = false;
        (void)release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0,
                                     pickList(e.unpicked, e.exitList));
        EXPECT_TRUE(release::outOfStockState(s).crashed);
        EXPECT_EQ(shownTexts(), e.messages);
        EXPECT_TRUE(skuFlagged("AB"));
        EXPECT_EQ(batchRow(), -1);
        // As many orders as were stored means that no back order was created on the way out.
        EXPECT_EQ(storedOrders().size(), e.orders.size());
        EXPECT_EQ(s.area("srchtemp"), nullptr);
    }
    finish();
}

// From the screen, a Yes to the second question takes up the open orders as if the SKU were newly
// flagged; at the pack station the same answer limits the run to the current order.
TEST_P(OutOfStockRunTest, AlreadyFlaggedFromTheScreenProcessesAllOrdersAgain) {
    core::Session& s = open();
    prepare({{1234, kPlain, kThreeLines}, {1235, kPlain, {{1011, "AB", 1, "30.00"}}, 8}}, true);
    ui().expectYesNo(kAsk, true);
    ui().expectYesNo("already was already marked as OUT OF STOCK", true);
    (void)release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0, pickList());
    EXPECT_EQ(m_listed, (Numbers{1001, 1011}));
    EXPECT_EQ(batchRow(), 2);
    EXPECT_EQ(shownTexts(), Texts{"No. of Backorders Created:  2"});
    EXPECT_FALSE(release::outOfStockState(s).crashed);
    finish();
}

// The pack station adds two rules to the choice of orders: the current order is taken even if
// printed, and others are taken if they are unprinted. So 1234 (current, printed) and 1235
// (unprinted) give up their lines, while 1236 and back order 1010001237, both printed, keep
// theirs.
TEST_P(OutOfStockRunTest, PackStationTakesTheCurrentOrderAndUnprintedOnes) {
    core::Session& s = open();
    const Fields printedOn = {{"psprtdate", Value(platform::Date(2024, 3, 2))}};
    const std::vector<OosOrder> orders = {
        {1234, printedOn, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}},
        {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8},
        {1236, printedOn, {{1021, "AB", 1, "30.00"}}},
        {1010001237, backOrderOf(1237, printedOn), {{1031, "AB", 1, "30.00"}}},
    };
    prepare(orders);
    ui().expectYesNo(kAsk, true);
    release::OosRun run =
        release::runOutOfStock(s, release::kCalledByPackStation, "AB", 1234, pickList());
    EXPECT_EQ(m_listed, Numbers{});  // no pick list at the pack station
    EXPECT_EQ(run.processed, 2);
    EXPECT_EQ(batchRow(), 2);
    EXPECT_EQ(storedLines(), (Texts{"1010001234 AB 30.00 Bb-", "1010001235 AB 30.00 Bb-",
                                    "1010001237 AB 30.00 --o", "1234 Z 20.00 --o",
                                    "1235 Z 20.00 --o", "1236 AB 30.00 --o"}));
    // The current order counts as released from the start.
    EXPECT_TRUE(storedOrder(1234).get("released").logical());
    EXPECT_FALSE(storedOrder(1235).get("released").logical());

    // Flagged already and answered Yes: only the current order's lines.
    prepare(orders, true);
    // Clears what the first run showed before the answers for the second one are queued.
    ui().clear();
    ui().expectYesNo(kAsk, true);
    ui().expectYesNo("already was already marked as OUT OF STOCK", true);
    run = release::runOutOfStock(s, release::kCalledByPackStation, "AB", 1235, pickList());
    EXPECT_EQ(run.processed, 1);
    EXPECT_EQ(batchRow(), 1);
    EXPECT_EQ(storedLines(),
              (Texts{"1010001235 AB 30.00 Bb-", "1010001237 AB 30.00 --o", "1234 AB 30.00 --o",
                     "1234 Z 20.00 --o", "1235 Z 20.00 --o", "1236 AB 30.00 --o"}));
    finish();
}

// Order 1234 belongs to customer 7, the fixture's default, and 1235 to customer 8. With customer 7
// locked by another session, the run must pass over 1234, name it in the message and still process
// 1235.
TEST_P(OutOfStockRunTest, CustomerOpenElsewhereIsPassedOverAndListed) {
    core::Session& s = open();
    prepare({{1234, kPlain, kThreeLines}, {1235, kPlain, {{1011, "AB", 1, "30.00"}}, 8}});
    core::Session& other = *newDataSetSession().session;
    platform::Table& cust = core::storedTable(other, "cust");
    (void)cust.setOrder("custnum");
    // The seek looks in the custnum order set just before. ASSERT is used for the seek and the
    // lock because without the lock the rest of the test would mean nothing.
    ASSERT_TRUE(cust.seek(Value(7), platform::SeekMode::Exact));
    ASSERT_TRUE(cust.lock(platform::LockRetry{1}));

    ui().expectYesNo(kAsk, true);
    const release::OosRun run =
        release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0, pickList());
    EXPECT_EQ(run.inUse, Numbers{1234});
    // Both rows were left at Yes, so the batch row counts 2 although one was passed over.
    EXPECT_EQ(batchRow(), 2);
    EXPECT_EQ(storedLines(), (Texts{"1010001235 AB 30.00 Bb-", "1234 AB 30.00 --o",
                                    "1234 Z 10.00 --o", "1234 Z 20.00 --o"}));
    EXPECT_EQ(shownTexts(),
              (Texts{"No. of Backorders Created:  1",
                     "These orders are open elsewhere and were not back ordered: 1234"}));
    cust.unlock();
    finish();
}

// The lock sits on the order record and not on the customer, so the refusal comes late, after the
// lines of 1235 have moved. The row has to be undone as a whole while the rows before and after it
// stand: processed is 2 with 1234 and 1236 done.
TEST_P(OutOfStockRunTest, RowRefusedHalfWayIsRolledBackWhole) {
    core::Session& s = open();
    prepare({{1234, kPlain, kThreeLines},
             {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8},
             {1236, kPlain, {{1021, "AB", 1, "30.00"}}, 8}});
    // Another user holds order 1235 itself: its lines move before its header is refused.
    core::Session& other = *newDataSetSession().session;
    platform::Table& orders = core::storedTable(other, "orders");
    (void)orders.setOrder("ordernum");
    ASSERT_TRUE(orders.seek(Value(1235), platform::SeekMode::Exact));
    ASSERT_TRUE(orders.lock(platform::LockRetry{1}));

    ui().expectYesNo(kAsk, true);
    const release::OosRun run =
        release::runOutOfStock(s, release::kCalledByOutOfStockScreen, "AB", 0, pickList());
    EXPECT_EQ(run.processed, 2);
    EXPECT_EQ(run.inUse, Numbers{1235});
    EXPECT_EQ(batchRow(), 3);
    EXPECT_EQ(storedLines(),
              (Texts{"1010001234 AB 30.00 Bb-", "1010001236 AB 30.00 Bb-", "1234 Z 10.00 --o",
                     "1234 Z 20.00 --o", "1235 AB 30.00 --o", "1235 Z 20.00 --o"}));
    // Order 1235 has its stored totals again and there is no 1010001235, so the back order begun
    // for it has gone too. 1236 had a single line and ends up emptied, as EE.
    EXPECT_EQ(
        storedOrders(),
        (Texts{"1234 SA 30.00 0.00 3.00 8.00 41.00 --", "1235 SA 0.00 0.00 0.00 0.00 0.00 --",
               "1236 EE 0.00 0.00 0.00 0.00 0.00 --", "1010001234 BA 30.00 0.00 3.00 0.00 33.00 --",
               "1010001236 BA 30.00 0.00 3.00 0.00 33.00 --"}));
    orders.unlock();
    finish();
}

// Here a record is missing rather than locked. A locked one is passed over and the run goes on; a
// missing one ends the run with an error, keeps the rows already done and leaves the later ones
// alone.
TEST_P(OutOfStockRunTest, VanishedLineOrOrderEndsTheRunEarlierRowsKept) {
    core::Session& s = open();
    const struct {
        const char* name;
        const char* table;
        const char* condition;
        Texts messages;
    } vanish[] = {
        {"a line",
         "items",
         "itemnum = 1011",
         {"ERROR OOS-6:  Unable to locate ITEMNUM 1011 in the ITEMS table for Order # 1235.  "
          "Process Aborted."}},
        {"an order",
         "orders",
         "ordernum = 1235",
         {"ERROR OOS-9:  Unable to recalculate totals on original order #       1235 because it "
          "was not found.  Process Aborted."}},
    };
    for (const auto& v : vanish) {
        SCOPED_TRACE(v.name);
        prepare({{1234, kPlain, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}},
                 {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}},
                 {1236, kPlain, {{1021, "AB", 1, "30.00"}, {1022, "Z", 1, "20.00"}}}});
        ui().clear();
        ui().expectYesNo(kAsk, true);
        release::outOfStockState(s).crashed = false;
        const release::OosRun run = release::runOutOfStock(s, release::kCalledByOutOfStockScreen,
                                                           "AB", 0, [&](core::Session&) {
                                                               // Takes the place of the pick list: the rows have
                                                               // been gathered by now but not yet processed, so the
                                                               // deleted line or order is still on the list when
                                                               // its turn comes. Returning true lets the run go on
                                                               // to the processing.
                                                               deleteWhere(v.table, v.condition);
                                                               return true;
                                                           });
        EXPECT_TRUE(run.crashed);
        EXPECT_TRUE(release::outOfStockState(s).crashed);
        // Just the row of 1234 was finished, while the batch row below still counts the 3 that
        // were selected.
        EXPECT_EQ(run.processed, 1);
        EXPECT_EQ(shownTexts(), v.messages);
        EXPECT_EQ(batchRow(), 3);
        const Texts lines = storedLines();
        // The texts are sorted, and "1010001234" comes before "1234", so the line moved by the
        // first row is at the front.
        EXPECT_EQ(lines.front(), "1010001234 AB 30.00 Bb-");
        // Order 1236 comes after the row that failed, so its line must not have moved.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "1236 AB 30.00 --o"), lines.end());
    }
    finish();
}

// Runs the tests above for the engines the macro supplies. A TEST_P suite that is not instantiated
// runs no tests.
QUORVANE_INSTANTIATE_ENGINES(OutOfStockRunTest);

}  // namespace
}  // namespace quorvane::testing

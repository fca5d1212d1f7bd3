/*
 * Moves the order screen among the rows of `COrdsTmp` and switches that list between main orders,
 * back orders and refunds. The four record moves share one routine, which passes the save gate,
 * goes on only in EDIT mode, moves the work table in `ordernum` order and has the screen load and
 * redraw the row it lands on. OrderFilter settles on one tab letter, from its argument or from the
 * number, and gives it to the screen's filter before recording it in the screen and the order
 * state.
 */
#include "order_entry/order_navigation.h"

#include "core/session.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Table;
using platform::Value;

namespace {

enum class Move { First, Previous, Next, Last };

bool moveRec(OrderScreen& screen, Move move) {
    // The gate runs ahead of the mode test, so it is passed even when the shown order is not in
    // EDIT mode and nothing moves.
    if (!VerifyAndSaveRec(screen)) {
        return false;
    }
    if (screen.order().text("aemode") != "EDIT") {
        return false;
    }
    Table& table = orderWorkTable(screen.session(), kOrdersWorkTable);
    (void)table.setOrder("ordernum");
    switch (move) {
        case Move::First:
            table.goTop();
            break;
        case Move::Previous:
            table.skip(-1);
            if (table.bof() || table.eof()) {
                table.goTop();
            }
            break;
        case Move::Next:
            table.skip(1);
            if (table.eof()) {
                table.goBottom();
            }
            break;
        case Move::Last:
            table.goBottom();
            break;
    }
    if (table.eof()) {
        return false;
    }
    const int64_t ordernum = platform::integerOf(table.get("ordernum"));
    screen.nordernum = ordernum;
    (void)screen.loadorder(ordernum);
    screen.updatedisplay();
    return true;
}

}  // namespace

void OrderFilter(OrderScreen& screen, std::optional<int64_t> ordernum,
                 std::optional<std::string> tabOrType, bool move) {
    const int64_t number = ordernum.value_or(0);
    char tab = 'O';
    if (tabOrType && !tabOrType->empty()) {
        tab = tabOrType->front();
    } else if (number > 0 && kindOfOrderNumber(number) != '\0') {
        // For example 1020000123 starts with 1 and gives 'B'.
        tab = kindOfOrderNumber(number);
    }
    if (tab != kBackOrder && tab != kRefundOrder) {
        tab = 'O';  // every main type ('S', 'Z', 'E') lists the main orders
    }
    // The letter itself: a move on the orders tab goes to the main order.
    screen.setfilteron_cordstmp(number, tab, move);
    screen.ctab = tab;
    screen.order().set("ctab", Value(std::string(1, tab)));
}

bool FirstRec(OrderScreen& screen) {
    return moveRec(screen, Move::First);
}

bool PrevRec(OrderScreen& screen) {
    return moveRec(screen, Move::Previous);
}

bool NextRec(OrderScreen& screen) {
    return moveRec(screen, Move::Next);
}

bool LastRec(OrderScreen& screen) {
    return moveRec(screen, Move::Last);
}

std::string Strip(std::string_view number) {
    size_t zeros = 0;
    // At most seven zeros go: "0000123" gives "123", and "0000000" gives an empty string.
    while (zeros < number.size() && zeros < 7 && number[zeros] == '0') {
        ++zeros;
    }
    return std::string(number.substr(zeros));
}

}  // namespace quorvane::order_entry

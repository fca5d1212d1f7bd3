#include "order_entry/order_navigation.h"

#include <utility>

#include "core/session.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Table;
using platform::Value;

namespace {

enum class Move { First, Previous, Next, Last };

bool moveRec(OrderScreen& screen, Move move) {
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
    OrderState& order = screen.order();
    Table& table = orderWorkTable(screen.session(), kOrdersWorkTable);
    const int64_t number = ordernum.value_or(0);
    const int64_t main = number > 0 ? mainOrderOf(number) : 0;
    std::string type;
    std::string tab;
    if (tabOrType) {
        type = *tabOrType;
        tab = type == "S" || type == "Z" ? "O" : type;
    } else if (main > 0) {
        const char kind = kindOfOrderNumber(number);
        type = kind == '\0' ? std::string() : std::string(1, kind);
    }
    const bool mainOrders =
        type.empty() || type == "O" || type == "E" || type == "S" || type == "Z";
    platform::TableFilter filter;
    using platform::Comparison;
    using platform::FieldCondition;
    if (mainOrders) {
        filter.conditions.push_back(FieldCondition{"odrtype", Comparison::Equal, Value("")});
    } else {
        filter.conditions.push_back(FieldCondition{"odrtype", Comparison::Equal, Value(type)});
        std::string digits = std::to_string(main);
        digits.insert(0, digits.size() < 7 ? 7 - digits.size() : 0, '0');
        filter.conditions.push_back(FieldCondition{"origodr", Comparison::Equal, Value(digits)});
    }
    int64_t current = table.eof() ? 0 : table.recno();
    (void)table.setOrder("ordernum");
    table.setFilter(std::move(filter));
    if (move) {
        table.goTop();
        if (mainOrders) {
            for (; !table.eof(); table.skip()) {
                if (platform::integerOf(table.get("ordernum")) == main) {
                    break;
                }
            }
            if (table.eof()) {
                table.goTop();
            }
        }
        current = table.eof() ? 0 : table.recno();
    }
    int64_t count = 0;
    bool listed = false;
    for (table.goTop(); !table.eof(); table.skip()) {
        ++count;
        if (platform::integerOf(table.get("recnum")) != count) {
            table.replace("recnum", Value(count));
        }
        listed = listed || table.recno() == current;
    }
    order.set("totalorders", Value(count));
    if (count > 0 && ordernum) {
        table.goTop();
        if (listed) {
            (void)table.go(current);
        }
    } else {
        table.goBottom();
    }
    const std::string letter = mainOrders ? "O" : type;
    screen.ctab = letter.empty() ? 'O' : letter.front();
    order.set("ctab", Value(std::string(1, screen.ctab)));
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
    while (zeros < number.size() && zeros < 7 && number[zeros] == '0') {
        ++zeros;
    }
    return std::string(number.substr(zeros));
}

}  // namespace quorvane::order_entry

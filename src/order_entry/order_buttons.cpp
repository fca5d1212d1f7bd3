/*
 * Turns the order screen's button presses and tab clicks into changes of the screen model, the
 * order's memory copy and the work tables. Saving, adding, copying, cancelling and row moves are
 * delegated; the bool that comes back decides whether the screen closes, redraws or stays as it
 * is. When another order is shown, `OrderFilter` first limits the list, then `loadorder` fills the
 * memory copy, and `takeLoadedOrder` finally copies number, parent, type and tab to the screen.
 * That order matters because the last step reads the memory copy that the load filled.
 */
#include "order_entry/order_buttons.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "core/session.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_navigation.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_save.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Table;
using platform::Value;

namespace {

Table& cordsTmp(OrderScreen& screen) {
    return orderWorkTable(screen.session(), kOrdersWorkTable);
}

// Leaves the line table standing on its first row, which is then the one marked row. With an empty
// list nothing is marked.
void selectFirstLine(OrderScreen& screen) {
    Table& lines = lineTable(screen.session());
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        lines.replace("selitem", Value(false));
    }
    lines.goTop();
    if (!lines.eof()) {
        lines.replace("selitem", Value(true));
    }
}

// Combines two sources: the type comes from the memory copy, the tab letter from the table row. A
// standard, empty-parent or zero-value order gives 'O' whatever the row says; otherwise a row
// letter other than B or R also falls back to 'O'.
char tabOfRow(const OrderState& order, const Table& table) {
    const char kind = order.code("odr_type");
    if (kind == kStandardOrder || kind == kEmptyParent || kind == kZeroValueOrder) {
        return 'O';
    }
    const std::string odrtype = platform::rtrim(platform::textOf(table.get("odrtype")));
    return odrtype == "B" || odrtype == "R" ? odrtype.front() : 'O';
}

int pageOfTab(char tab) {
    return tab == 'B' ? kBackorderPage : tab == 'R' ? kRefundPage : kOrderPage;
}

/// The screen's launcher properties after an order was loaded into the memory copy.
void takeLoadedOrder(OrderScreen& screen, int64_t ordernum, char tab) {
    OrderState& order = screen.order();
    screen.nordernum = ordernum;
    // Read from the memory copy, so the order must have been loaded before this call.
    screen.nparentordernum = order.whole("backodrnum");
    const char kind = order.code("odr_type");
    // An order without a type code is shown as a standard order.
    screen.cordertype = kind == '\0' ? kStandardOrder : kind;
    screen.ctab = tab;
    screen.ncurtab = pageOfTab(tab);
    // The tab letter is held on the screen and in the memory copy; both have to change together.
    order.set("ctab", Value(std::string(1, tab)));
}

/// The Order tab alone, for a new order or a copy.
void openOrderTabOnly(OrderScreen& screen) {
    screen.ltab1enabled = true;
    screen.ltab2enabled = false;
    screen.ltab3enabled = false;
    screen.ctab = 'O';
    screen.ncurtab = kOrderPage;
    // -1 stands for an order without a number yet. saveButton relies on it: after the first save
    // the row's real number differs from -1, which triggers the reload.
    screen.nordernum = -1;
    screen.nparentordernum = -1;
    screen.order().set("ctab", Value(std::string("O")));
    setOrderMode(screen, "ADD");
}

}  // namespace

bool saveButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table& lines = lineTable(session);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        lines.replace("selitem", Value(false));
    }
    // Kept from before the save, to tell whether the work table then stands on another order. With
    // -1 here and 5021 on the row afterwards, order 5021 is loaded; with 5021 in both places the
    // reload is skipped.
    const int64_t remembered = screen.nordernum;
    const bool saved = SaveRec(session, order, screen.nordernum, screen.nparentordernum,
                               std::string(1, screen.cordertype), true, screen.cmode) == 0;
    if (saved) {
        // Has to be tested before the mode turns to EDIT below. The flag lets OkToExit still treat
        // the order as new after it has been stored.
        if (screen.cmode == "ADD") {
            order.set("newandsaved", Value(true));
        }
        session.ui().timedNotice(std::string(kRecordSavedNotice),
                                 std::chrono::milliseconds(kRecordSavedMilliseconds));
        setOrderMode(screen, "EDIT");
        order.set("dirtydata", Value(false));
        Table& tab = cordsTmp(screen);
        // An empty list gives 0, which fails the test below, so the screen keeps the order it
        // shows.
        const int64_t current = tab.eof() ? 0 : platform::integerOf(tab.get("ordernum"));
        if (current > 0 && current != remembered) {
            const char tabLetter = tabOfRow(order, tab);
            const std::string odrtype = platform::rtrim(platform::textOf(tab.get("odrtype")));
            OrderFilter(screen, current, odrtype.empty() ? std::string("O") : odrtype, true);
            // The new order's row is current again once its list is numbered.
            (void)tab.setOrder("ordernum");
            (void)tab.seek(Value(current), platform::SeekMode::Exact);
            if (screen.loadorder(current)) {
                takeLoadedOrder(screen, current, tabLetter);
                if (tabLetter == 'B') {
                    screen.ltab2enabled = true;
                } else if (tabLetter == 'R') {
                    screen.ltab3enabled = true;
                }
                screen.updatedisplay();
            }
        }
    }
    // Runs after a refused save too, because the selection marks were cleared before the save was
    // tried.
    selectFirstLine(screen);
    screen.updatedisplay();
    screen.setFocus("txtItem46");
    return saved;
}

bool saveNewCallButton(OrderScreen& screen) {
    if (NewCall(screen)) {
        screen.close();
        return true;
    }
    screen.updatedisplay();
    return false;
}

bool saveExitButton(OrderScreen& screen) {
    if (ReturnToCust(screen)) {
        screen.close();
        return true;
    }
    screen.updatedisplay();
    return false;
}

// The payment question comes first; answering no leaves the order untouched, since showNewOrder is
// then not called.
bool newButton(OrderScreen& screen) {
    return OkToExit(screen) && showNewOrder(screen);
}

bool showNewOrder(OrderScreen& screen) {
    if (!AddOrder(screen)) {
        return false;
    }
    openOrderTabOnly(screen);
    screen.cordertype = kStandardOrder;
    screen.updatedisplay();
    return true;
}

bool copyButton(OrderScreen& screen) {
    if (!OkToExit(screen) || !screen.session().ui().yesno(std::string(kCopyQuestion), true)) {
        return false;
    }
    // CopyOrder also returns false when saving the shown order is refused, so the failure text
    // appears in that case as well.
    if (!CopyOrder(screen)) {
        screen.session().ui().message(std::string(kCopyFailedText));
        return false;
    }
    openOrderTabOnly(screen);
    screen.updatedisplay();
    return true;
}

bool cancelButton(OrderScreen& screen) {
    if (!CancelOrder(screen)) {
        return false;
    }
    // CancelOrder changes just the status in the memory copy. This flag makes orderChanged report
    // the change, so that a later leave or move stores it.
    screen.order().set("dirtydata", Value(true));
    screen.updatedisplay();
    return true;
}

void holdButton(OrderScreen& screen) {
    PutOnHold(screen);
    screen.order().set("dirtydata", Value(true));
    screen.updatedisplay();
}

bool undoButton(OrderScreen& screen) {
    // False covers two cases, a declined question and an existing order set back to its stored
    // values; the screen stays open in both.
    if (UndoChanges(screen)) {
        screen.close();
        return true;
    }
    screen.updatedisplay();
    return false;
}

bool undoExitButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    if (!session.ui().yesno(std::string(kUndoExitQuestion), true)) {
        return false;
    }
    // Leaving without a save drops the lines not yet stored: the numbers drawn for them
    // would otherwise never be given out again.
    giveBackUnsavedGiftNumbers(screen);
    session.setMemvar("autoexit", Value(false));
    screen.close();
    return true;
}

bool navigationButton(OrderScreen& screen, NavigationButton button) {
    const OrderState& order = screen.order();
    const bool emptyParent =
        order.code("odr_type") == kEmptyParent || order.code("odr_status") == kEmptyStatus;
    // The question is asked when the order is live and has no payment number. Yes goes on to the
    // move, no stays on the row; a paid, cancelled, completed or historical order moves without
    // being asked.
    if (!order.flag("historical") && !order.flag("completed") &&
        order.code("odr_status") != kCancelled && !emptyParent && order.whole("paynum") == 0 &&
        !screen.session().ui().yesno(std::string(kPaymentNotEstablishedQuestion), true)) {
        return false;
    }
    switch (button) {
        case NavigationButton::Top:
            return FirstRec(screen);
        case NavigationButton::Previous:
            return PrevRec(screen);
        case NavigationButton::Next:
            return NextRec(screen);
        case NavigationButton::End:
            return LastRec(screen);
    }
    return false;
}

bool tabClick(OrderScreen& screen, int page) {
    if (page == screen.ncurtab || page < kOrderPage || page > kRefundPage) {
        // The page shown: nothing is loaded again, so nothing typed is lost.
        return false;
    }
    OrderState& order = screen.order();
    // Number and tab are remembered before the filter changes, so that a failed load can bring the
    // old list back.
    const int64_t shown = screen.nordernum;
    const char shownTab = screen.ctab;
    // The main order is the one the shown order belongs to (itself for a main order).
    int64_t main = 0;
    // Builds the number from the digits and skips other characters, so "00123" gives 123. A blank
    // text leaves 0, and the number is then derived from the shown order.
    for (const char c : platform::alltrim(order.text("origodr"))) {
        main = c >= '0' && c <= '9' ? main * 10 + (c - '0') : main;
    }
    if (main == 0) {
        main = mainOrderOf(shown);
    }
    // Asked before the list is filtered again, so a refusal leaves list, tab and order as they
    // were.
    if (!screen.pretabswitch()) {
        return false;
    }
    const char letter = page == kOrderPage ? 'O' : page == kBackorderPage ? 'B' : 'R';
    OrderFilter(screen, main, std::string(1, letter), true);
    Table& tab = cordsTmp(screen);
    // The Order tab goes straight to the main order. The other two take the row the filtered list
    // stands on, and 0 when the list is empty.
    const int64_t target =
        page == kOrderPage ? main : (tab.eof() ? 0 : platform::integerOf(tab.get("ordernum")));
    // A target of 0 is refused before `loadorder` is called, so clicking a tab without orders ends
    // in the fallback below.
    if (target <= 0 || !screen.loadorder(target)) {
        // The shown order's list again; the previous page stays active.
        OrderFilter(screen, shown, std::string(1, shownTab), false);
        screen.ctab = shownTab;
        return false;
    }
    takeLoadedOrder(screen, target, letter);
    screen.updatedisplay();
    return true;
}

}  // namespace quorvane::order_entry

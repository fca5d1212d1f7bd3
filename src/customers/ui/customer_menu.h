#pragma once

#include <vector>

#include "core/ui/menu_bars.h"

class QMenuBar;

namespace quorvane::customers {

/// What the bars of the customer menu bar run; the Edit pad's editing bars act on the field
/// that has the focus. An empty action leaves its bar doing nothing.
struct CustomerMenuActions {
    core::MenuAction save;  // File > Save: saves, the screen stays open
    core::MenuAction exit;  // File > Exit: ExitScreen
    core::MenuAction addCust;
    core::MenuAction delCust;
    core::MenuAction firstRec;
    core::MenuAction prevRec;
    core::MenuAction nextRec;
    core::MenuAction lastRec;
    core::MenuAction sortByCustNo;
    core::MenuAction sortByLastName;
    core::MenuAction sortByZipCode;
    core::MenuAction sortByLastOrderDate;
    core::MenuAction newOrder;
    core::MenuAction orderHist;
    core::MenuAction newZeroOrder;
    core::MenuAction newRefundOrder;
    core::MenuAction printCustDtl;
    core::MenuAction printLabel;
    core::MenuAction helpFile;
    core::MenuAction osmessod;
    core::MenuAction about;
};

/// The Record pad's state as the screen shows it: which navigation bars are enabled and
/// which sort order ('C', 'L', 'Z' or 'O') is ticked (any other letter ticks none).
struct CustomerMenuState {
    bool first = true;
    bool previous = true;
    bool next = true;
    bool last = true;
    char sortOrder = 'L';
};

/// The pads of the customer menu bar, each bar bound to its action.
[[nodiscard]] std::vector<core::MenuPad> customerMenuPads(const CustomerMenuActions& actions);
/// Fills `bar` with the customer menu bar, replacing the pads it had (the customer screen
/// puts it up as it opens, on F3 and whenever it becomes the active window).
void putUpCustomerMenu(QMenuBar& bar, const CustomerMenuActions& actions);
/// Enables the Record pad's navigation bars and ticks the sort order of `state`.
void showCustomerMenuState(QMenuBar& bar, const CustomerMenuState& state);

}  // namespace quorvane::customers

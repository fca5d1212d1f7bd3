/*
 * Describes the customer menu bar as a table of pads, puts it on a QMenuBar and keeps its Record
 * pad in step with the screen. Building and showing state are separate steps: putUpCustomerMenu
 * creates the items, and showCustomerMenuState later finds them by object name. The bar therefore
 * has to be put up first, and a name changed in the pad table has to be changed where the state is
 * shown too.
 */
#include "customers/ui/customer_menu.h"

#include <QAction>
#include <QMenuBar>
#include <QString>

namespace quorvane::customers {

namespace {

using core::MenuBar;
using core::menuSeparator;

/// The sort-order bars: the letter each stands for and its object name.
struct SortBar {
    char letter;
    const char* objectName;
};
// Each name must equal that of a bar in the Sort Order submenu, and each letter must be one that
// CustomerMenuState::sortOrder uses.
constexpr SortBar kSortBars[] = {
    {'C', "itmCustomerNo"},
    {'L', "itmLastName"},
    {'Z', "itmZipCode"},
    {'O', "itmLastOrderDate"},
};

void enable(QMenuBar& bar, const char* objectName, bool on) {
    // A name that is not on the bar is passed over in silence, so calling this before the menu is
    // put up changes nothing.
    if (auto* item = bar.findChild<QAction*>(QString::fromLatin1(objectName)); item != nullptr) {
        item->setEnabled(on);
    }
}

}  // namespace

// The editing bars name a command for the widget with the focus and so need no entry in
// CustomerMenuActions; the other bars take their action from `a`. Sort Order has no action of its
// own and only opens its four nested bars.
std::vector<core::MenuPad> customerMenuPads(const CustomerMenuActions& a) {
    return {
        {"&File",
         "padFile",
         {
             {"&Save", "itmSave", a.save},
             {"E&xit", "itmExit", a.exit},
         }},
        {"&Edit",
         "padEdit",
         {
             {"&Undo", "itmUndo", core::focusWidgetCommand("undo")},
             {"&Redo", "itmRedo", core::focusWidgetCommand("redo")},
             menuSeparator(),
             {"Cu&t", "itmCut", core::focusWidgetCommand("cut")},
             {"&Copy", "itmCopy", core::focusWidgetCommand("copy")},
             {"&Paste", "itmPaste", core::focusWidgetCommand("paste")},
             menuSeparator(),
             {"&Add a Customer", "itmAddACustomer", a.addCust},
             {"&Delete Customer", "itmDeleteCustomer", a.delCust},
         }},
        {"&Record",
         "padRecord",
         {
             {"&First", "itmFirst", a.firstRec},
             {"&Previous", "itmPrevious", a.prevRec},
             {"&Next", "itmNext", a.nextRec},
             {"&Last", "itmLast", a.lastRec},
             menuSeparator(),
             {"&Sort Order",
              "mnuSortOrder",
              {},
              {
                  {"&Customer No", "itmCustomerNo", a.sortByCustNo, {}, true},
                  {"&Last Name", "itmLastName", a.sortByLastName, {}, true},
                  {"&Zip Code", "itmZipCode", a.sortByZipCode, {}, true},
                  {"Last &Order Date", "itmLastOrderDate", a.sortByLastOrderDate, {}, true},
              }},
         }},
        {"&Process",
         "padProcess",
         {
             {"&New Order", "itmNewOrder", a.newOrder},
             {"Order &History", "itmOrderHistory", a.orderHist},
             {"New &Zero Value Order", "itmNewZeroValueOrder", a.newZeroOrder},
             {"New &Refund Order", "itmNewRefundOrder", a.newRefundOrder},
             menuSeparator(),
             {"&Print Customer Details", "itmPrintCustomerDetails", a.printCustDtl},
             {"Print &Label", "itmPrintLabel", a.printLabel},
         }},
        {"&Help",
         "padHelp",
         {
             {"&Help File", "itmHelpFile", a.helpFile},
             {"&Info / Special Offers", "itmInfoSpecialOffers", a.osmessod},
             {"&About", "itmAbout", a.about},
         }},
    };
}

void putUpCustomerMenu(QMenuBar& bar, const CustomerMenuActions& actions) {
    core::putUpMenuBar(bar, customerMenuPads(actions));
}

void showCustomerMenuState(QMenuBar& bar, const CustomerMenuState& state) {
    enable(bar, "itmFirst", state.first);
    enable(bar, "itmPrevious", state.previous);
    enable(bar, "itmNext", state.next);
    enable(bar, "itmLast", state.last);
    for (const SortBar& sort : kSortBars) {
        if (auto* item = bar.findChild<QAction*>(QString::fromLatin1(sort.objectName));
            item != nullptr) {
            // Every bar in the table is set, on or off, so a change from 'L' to 'Z' unticks Last
            // Name and ticks Zip Code in the same pass.
            item->setChecked(sort.letter == state.sortOrder);
        }
    }
}

}  // namespace quorvane::customers

/*
 * Translates the payment menu model into the generic menu description, has the bar built from it
 * and then greys the pads that cannot open. Editing commands act on the focused widget, and other
 * choices go through the caller's runner to the model. Both functions depend on the same object
 * names, since pads are found again by name.
 */
#include "payments/ui/payment_menu_view.h"

#include <string>
#include <utility>
#include <vector>

#include <QMenu>
#include <QMenuBar>

#include "core/ui/menu_bars.h"
#include "order_dialogs/order_menu.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::payments {

namespace {

// An empty action is the answer for anything that is not an editing command; the caller tests for
// it to decide whether the model must handle the choice.
core::MenuAction editCommand(PaymentMenuCommand command) {
    switch (command) {
        case PaymentMenuCommand::EditUndo:
            return core::focusWidgetCommand("undo");
        case PaymentMenuCommand::EditRedo:
            return core::focusWidgetCommand("redo");
        case PaymentMenuCommand::EditCut:
            return core::focusWidgetCommand("cut");
        case PaymentMenuCommand::EditCopy:
            return core::focusWidgetCommand("copy");
        case PaymentMenuCommand::EditPaste:
            return core::focusWidgetCommand("paste");
        default:
            return {};
    }
}

}  // namespace

void putUpPaymentMenu(QMenuBar& bar, PaymentMenu& menu, const PaymentMenuRunner& run) {
    std::vector<core::MenuPad> pads;
    if (menu.up()) {
        for (const PaymentMenuPad& pad : menu.pads()) {
            core::MenuPad described{.title = order_dialogs::markedCaption(pad.caption, pad.access),
                                    .objectName = "pad" + pad.name,
                                    .bars = {}};
            for (const PaymentMenuBar& item : pad.bars) {
                if (item.separator()) {
                    // A separator has neither a caption nor a command, so it is added before those
                    // are looked at.
                    described.bars.push_back(core::menuSeparator());
                    continue;
                }
                core::MenuAction action = editCommand(item.command);
                if (!action) {
                    // The action outlives this loop, so the runner, pad name and number are
                    // copied. The menu is held by reference and must live as long as the bar's
                    // actions.
                    action = [&menu, run, padName = pad.name, number = item.number] {
                        run([&menu, &padName, number] { (void)menu.choose(padName, number); });
                    };
                }
                // The object name joins pad and number: item 2 of a pad named "edit" becomes
                // "baredit2".
                described.bars.push_back(
                    core::MenuBar{.text = order_dialogs::markedCaption(item.caption, item.access),
                                  .objectName = "bar" + pad.name + std::to_string(item.number),
                                  .action = std::move(action),
                                  .bars = {},
                                  .checkable = false});
            }
            pads.push_back(std::move(described));
        }
    }
    core::putUpMenuBar(bar, pads);
    // Must follow the building, because the pads are looked up as finished menus.
    enablePaymentPads(bar, menu);
}

void enablePaymentPads(QMenuBar& bar, const PaymentMenu& menu) {
    for (const PaymentMenuPad& pad : menu.pads()) {
        // A pad that is not on the bar is skipped. Disabling the menu's own action greys its title
        // in the bar.
        if (auto* shown = bar.findChild<QMenu*>(platform::qtText("pad" + pad.name))) {
            shown->menuAction()->setEnabled(menu.padAvailable(pad.name));
        }
    }
}

}  // namespace quorvane::payments

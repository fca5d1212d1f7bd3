/*
 * Holds the payment menu as data and carries a chosen bar to the screen that owns it. The pads are
 * built once in the constructor, while the state that opens or blocks them is asked of the screen
 * at each call, so a change there takes effect without a rebuild. The screen is kept by reference
 * and must outlive the menu.
 */
#include "payments/payment_menu.h"

#include <utility>

#include "core/session.h"

namespace quorvane::payments {

using Command = PaymentMenuCommand;

namespace {

PaymentMenuBar makeBar(int number, std::string caption, char access, Command command,
                       std::string shortcut = {}) {
    return PaymentMenuBar{.number = number,
                          .caption = std::move(caption),
                          .access = access,
                          .shortcut = std::move(shortcut),
                          .command = command};
}

}  // namespace

PaymentMenu::PaymentMenu(PaymentMenuScreen& screen) : m_screen(screen) {
    // Pad names are the keys that callers must match exactly, case included. Bar numbers start
    // again at 1 in each pad, and a separator uses one up: in Edit it takes 3, so Cut is 4.
    m_pads = {
        PaymentMenuPad{.name = "File",
                       .caption = "File",
                       .access = 'F',
                       .bars = {makeBar(1, "Save Changes", 'S', Command::SaveChanges),
                                makeBar(2, "Exit", 'x', Command::Exit)}},
        PaymentMenuPad{.name = "Edit",
                       .caption = "Edit",
                       .access = 'E',
                       .bars = {makeBar(1, "Undo", 'U', Command::EditUndo, "Ctrl+Z"),
                                makeBar(2, "Redo", 'R', Command::EditRedo, "Ctrl+R"),
                                PaymentMenuBar{.number = 3},
                                makeBar(4, "Cut", 't', Command::EditCut, "Ctrl+X"),
                                makeBar(5, "Copy", 'C', Command::EditCopy, "Ctrl+C"),
                                makeBar(6, "Paste", 'P', Command::EditPaste, "Ctrl+V")}},
        PaymentMenuPad{.name = "Process",
                       .caption = "Process",
                       .access = 'P',
                       .bars = {makeBar(1, "Process Payments", 'P', Command::ProcessPayments)}},
        PaymentMenuPad{.name = "Help",
                       .caption = "Help",
                       .access = 'H',
                       .bars = {makeBar(1, "Table of Contents", 'T', Command::TableOfContents),
                                makeBar(2, "About", 'A', Command::About)}},
    };
}

// The pointer leads into `m_pads`, so it is good only while this menu lives.
const PaymentMenuPad* PaymentMenu::pad(std::string_view name) const {
    for (const PaymentMenuPad& p : m_pads) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

bool PaymentMenu::padAvailable(std::string_view name) const {
    // An unknown name has to be ruled out first, because the test below would report a name other
    // than "Process" as available.
    if (pad(name) == nullptr) {
        return false;
    }
    return name != "Process" || !m_screen.menuPending();
}

bool PaymentMenu::choose(std::string_view padName, int number) {
    const PaymentMenuPad* p = pad(padName);
    if (p == nullptr || !m_screen.menuUp() || !padAvailable(padName)) {
        return false;
    }
    // None covers both a separator and a number that matches no bar. In Edit, 3 finds the
    // separator and 9 finds nothing; both end in the default branch and return false, as does 4,
    // whose Cut command has no case here.
    Command command = Command::None;
    for (const PaymentMenuBar& bar : p->bars) {
        if (bar.number == number) {
            command = bar.command;
        }
    }
    core::Session& session = m_screen.menuSession();
    // True says that the command was handed on, not that it succeeded: the screen procedures
    // return nothing and the results of the two module runs are dropped.
    switch (command) {
        case Command::SaveChanges:
            m_screen.menuSaveAndExit();
            return true;
        case Command::Exit:
            m_screen.menuExitScreen();
            return true;
        case Command::ProcessPayments:
            m_screen.menuProcessPayments();
            return true;
        case Command::TableOfContents:
            (void)session.modules.run(session, "manual");
            return true;
        case Command::About:
            (void)session.modules.run(session, "about");
            return true;
        default:
            return false;
    }
}

}  // namespace quorvane::payments

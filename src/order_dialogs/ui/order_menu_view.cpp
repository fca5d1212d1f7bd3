/*
 * Turns the order menu model into real menus on a window's menu bar and keeps their enabled state
 * in step with the model. rebuild() describes pads and bars for the core menu builder, then finds
 * the created objects again by name to add shortcuts and the check made when a pad opens.
 * updatePads() sets the pads themselves, after a rebuild and whenever the mouse hovers over the
 * bar. putUpOrderScreenMenu() chooses between the general menu and this one, and creates commands,
 * model and view in that order on first use.
 */
#include "order_dialogs/ui/order_menu_view.h"

#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "core/message_of_day.h"
#include "core/session.h"
#include "core/ui/menu_bars.h"
#include "order_dialogs/order_menu.h"
#include "order_entry/order_screen.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

namespace {

// The name is built in one place because rebuild() gives it to the bar and later searches by it; a
// difference between the two would silently lose shortcuts and availability.
std::string barObjectName(const OrderMenuPad& pad, const OrderMenuBar& bar) {
    return "bar" + pad.name + std::to_string(bar.number);
}

// Returns null for a command that is not an editing one; rebuild() uses that to tell which bars go
// to the model.
const char* editCommand(OrderMenuCommand command) {
    switch (command) {
        case OrderMenuCommand::EditUndo:
            return "undo";
        case OrderMenuCommand::EditRedo:
            return "redo";
        case OrderMenuCommand::EditCut:
            return "cut";
        case OrderMenuCommand::EditCopy:
            return "copy";
        case OrderMenuCommand::EditPaste:
            return "paste";
        default:
            return nullptr;
    }
}

}  // namespace

OrderMenuView::OrderMenuView(QMenuBar& bar, OrderMenu& menu, std::function<bool()> orderScreenOnTop)
    : QObject(&bar), m_bar(bar), m_menu(menu), m_orderScreenOnTop(std::move(orderScreenOnTop)) {
    rebuild();
}

void OrderMenuView::rebuild() {
    std::vector<core::MenuPad> pads;
    for (const OrderMenuPad& pad : m_menu.pads()) {
        core::MenuPad described{.title = markedCaption(pad.caption, pad.access),
                                .objectName = "pad" + pad.name,
                                .bars = {}};
        for (const OrderMenuBar& bar : pad.bars) {
            if (bar.separator()) {
                described.bars.push_back(core::menuSeparator());
                continue;
            }
            core::MenuAction action;
            if (const char* command = editCommand(bar.command)) {
                action = core::focusWidgetCommand(command);
            } else {
                // Pad name and bar number are copied into the lambda, since it runs long after the
                // loop variables are gone.
                action = [this, name = pad.name, number = bar.number] {
                    (void)m_menu.choose(name, number);
                    // Looked up at the moment of the command, so the callback may be set after
                    // construction; calling an empty std::function would throw.
                    if (afterCommand) {
                        afterCommand();
                    }
                };
            }
            described.bars.push_back(core::MenuBar{.text = markedCaption(bar.caption, bar.access),
                                                   .objectName = barObjectName(pad, bar),
                                                   .action = std::move(action),
                                                   .bars = {},
                                                   .checkable = false});
        }
        pads.push_back(std::move(described));
    }
    core::putUpMenuBar(m_bar, pads);
    // rebuild() can run many times on the same bar, and each further connection would add another
    // updatePads() call per hover.
    if (!m_hoverConnected) {
        QObject::connect(&m_bar, &QMenuBar::hovered, this, [this] { updatePads(); });
        m_hoverConnected = true;
    }

    for (const OrderMenuPad& pad : m_menu.pads()) {
        auto* menu = m_bar.findChild<QMenu*>(platform::qtText("pad" + pad.name));
        if (menu == nullptr) {
            continue;
        }
        for (const OrderMenuBar& bar : pad.bars) {
            if (bar.separator() || bar.shortcut.empty()) {
                continue;
            }
            if (auto* action =
                    menu->findChild<QAction*>(platform::qtText(barObjectName(pad, bar)))) {
                action->setShortcut(QKeySequence(platform::qtText(bar.shortcut)));
            }
        }
        // The skip rules are read as the pad opens, from the order as it stands then.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu, name = pad.name] {
            // The pad is looked up again by name, because the model's pads may have changed since
            // this connection was made.
            const OrderMenuPad* described = m_menu.pad(name);
            if (described == nullptr) {
                return;
            }
            for (const OrderMenuBar& bar : described->bars) {
                if (auto* action = menu->findChild<QAction*>(
                        platform::qtText(barObjectName(*described, bar)))) {
                    action->setEnabled(m_menu.barAvailable(name, bar.number));
                }
            }
        });
    }
    // Gives the new pads their enabled state at once, without waiting for the first hover.
    updatePads();
}

void OrderMenuView::updatePads() {
    // Without a predicate the order screen counts as being on top.
    const bool onTop = !m_orderScreenOnTop || m_orderScreenOnTop();
    for (const OrderMenuPad& pad : m_menu.pads()) {
        if (auto* menu = m_bar.findChild<QMenu*>(platform::qtText("pad" + pad.name))) {
            menu->menuAction()->setEnabled(m_menu.padAvailable(pad.name, onTop));
        }
    }
}

OrderScreenMenu::OrderScreenMenu() = default;
// Defined here, where the commands and menu types are complete; the header only declares them, and
// unique_ptr cannot delete an incomplete type.
OrderScreenMenu::~OrderScreenMenu() = default;

void putUpOrderScreenMenu(QMenuBar& bar, order_entry::OrderScreen& screen,
                          OrderScreenMenu& installed, std::function<bool()> orderScreenOnTop,
                          std::function<void()> exit) {
    core::Session& session = screen.session();
    if (screen.viewOnly()) {
        // These lambdas hold the session by reference, so it has to outlive the menu.
        core::genmenu(bar, {.exit = std::move(exit),
                            .manual = [&session] { (void)session.modules.run(session, "manual"); },
                            .osmessod = [&session] { core::osmessod(session); },
                            .about = [&session] { (void)session.modules.run(session, "about"); }});
        return;
    }
    if (installed.menu == nullptr) {
        installed.commands = orderScreenCommands(screen);
        // The menu receives a reference to the commands, so they are created first.
        installed.menu = std::make_unique<OrderMenu>(screen, *installed.commands);
    }
    // Runs on every call and before the view reads the pads. A new view rebuilds in its
    // constructor; an existing one has to be told, and it keeps the predicate it got on the first
    // call.
    installed.menu->install();
    if (installed.view == nullptr) {
        installed.view =
            std::make_unique<OrderMenuView>(bar, *installed.menu, std::move(orderScreenOnTop));
    } else {
        installed.view->rebuild();
    }
}

}  // namespace quorvane::order_dialogs

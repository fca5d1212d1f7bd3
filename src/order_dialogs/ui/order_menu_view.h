#pragma once

#include <functional>
#include <memory>

#include <QObject>

class QMenuBar;

namespace quorvane::order_entry {
class OrderScreen;
}  // namespace quorvane::order_entry

namespace quorvane::order_dialogs {

class OrderMenu;
class OrderMenuCommands;

/// The order menu on a window's menu bar: the pads and bars of the model (objects
/// "padFile" ..., bars "barProcess10" ...), each bar's availability read from the model
/// when its pad opens, the File, Edit, Record and Process pads open only while
/// `orderScreenOnTop` says so. The editing bars act on the focused widget.
class OrderMenuView : public QObject {
public:
    OrderMenuView(QMenuBar& bar, OrderMenu& menu, std::function<bool()> orderScreenOnTop);

    /// Puts the model's pads on the bar again (after the model was installed or refreshed).
    void rebuild();
    /// Enables the pads for the window on top (the order screen's view calls it as its
    /// window is activated or deactivated).
    void updatePads();

    /// Run after each command of a bar (not the editing bars): the window under the menu
    /// draws the order again.
    std::function<void()> afterCommand;

private:
    bool m_hoverConnected = false;

    QMenuBar& m_bar;
    OrderMenu& m_menu;
    std::function<bool()> m_orderScreenOnTop;
};

/// The menu a window over the order screen has put up: the order screen menu with its
/// commands and view, built the first time it is put up.
struct OrderScreenMenu {
    OrderScreenMenu();
    ~OrderScreenMenu();
    OrderScreenMenu(const OrderScreenMenu&) = delete;
    OrderScreenMenu& operator=(const OrderScreenMenu&) = delete;

    std::unique_ptr<OrderMenuCommands> commands;
    std::unique_ptr<OrderMenu> menu;
    std::unique_ptr<OrderMenuView> view;  // reads the menu: goes first
};

/// Puts up on `bar` the menu of the order screen `screen`: the general menu when the order is
/// opened for viewing only (its Exit runs `exit`), else the order screen menu of `installed`,
/// whose File, Edit, Record and Process pads open only while `orderScreenOnTop` says so.
/// Putting the order menu up again brings every Process bar back to its installed caption
/// until the next refresh.
void putUpOrderScreenMenu(QMenuBar& bar, order_entry::OrderScreen& screen,
                          OrderScreenMenu& installed, std::function<bool()> orderScreenOnTop,
                          std::function<void()> exit);

}  // namespace quorvane::order_dialogs

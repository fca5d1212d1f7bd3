#pragma once

#include <functional>

#include <QObject>

class QMenuBar;

namespace quorvane::order_dialogs {

class OrderMenu;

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

private:
    bool m_hoverConnected = false;

    QMenuBar& m_bar;
    OrderMenu& m_menu;
    std::function<bool()> m_orderScreenOnTop;
};

}  // namespace quorvane::order_dialogs

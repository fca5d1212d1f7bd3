#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "order_dialogs/ui/order_menu_view.h"
#include "order_entry/order_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QMenuBar;
class QShowEvent;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace quorvane::order_entry {

class OrderLinesView;

/// The view of the order screen `order1` ("Order Entry"): the header, customer and ship-to
/// boxes, shipping block, the three tabs over the order data area, the line entry and its
/// grids, the totals, the record counter and the row of buttons, each widget named by its
/// object name and drawn from the OrderScreen's control states. The window has no close
/// box; Escape does nothing. The screen's hot keys run while it is the active window. Each
/// activation puts up the order menu (the general menu for an order opened for viewing
/// only); its File, Edit, Record and Process pads open only while this window is active, and
/// each refresh redefines the Process bars after the order's state.
class OrderScreenView : public platform::FormView {
public:
    OrderScreenView(OrderScreen& model, QWidget* parent = nullptr);
    ~OrderScreenView() override;

    void refresh() override;

protected:
    /// The header fields typed into are written to the order as they are left (Tab, Enter,
    /// a click elsewhere), and the buttons' access keys press them at once.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// The first showing is the first activation: the display is built before the form
    /// takes any key.
    void showEvent(QShowEvent* event) override;
    /// The window cannot be closed from its title bar or by Escape.
    void reject() override;

private:
    QWidget* make(std::string_view name);
    /// The widget of a line control that the lines widget holds itself; nullptr for others.
    QWidget* lineWidget(std::string_view name) const;
    void connectButtons();
    /// Whether the lines widget itself lets a control of its own take input and show.
    bool linesAllow(std::string_view name, bool visibility) const;
    void act(const std::function<void()>& action);
    /// A header field left: its text into the order, its check; the cursor then goes on
    /// (`direction` 1 forward, -1 back, 0 where the click put it) or stays when refused.
    void leaveHeaderField(QLineEdit& edit, size_t header, int direction);
    void bindKeys();
    void showValues();
    void showLinkedLines();
    /// Installs the menu on the window's bar (on activation).
    void installMenu();
    /// The Process bars after the order's state; the bar is put up again when they changed.
    void refreshMenu();

    OrderScreen& m_screen;
    QMenuBar* m_menu = nullptr;
    order_dialogs::OrderScreenMenu m_installedMenu;
    std::string m_menuBarsShown;  // the Process bars as last put up
    QTabWidget* m_tabs = nullptr;
    OrderLinesView* m_linesView = nullptr;
    QTableWidget* m_linked = nullptr;
    std::map<std::string, QWidget*, std::less<>> m_widgets;
    bool m_refreshing = false;
};

/// Registers the view of `order1`.
void registerOrderScreenView(platform::QtScreens& screens);

}  // namespace quorvane::order_entry

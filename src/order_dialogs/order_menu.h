#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::order_entry {
class OrderScreen;
}  // namespace quorvane::order_entry

namespace quorvane::order_dialogs {

/// What a bar of the order menu runs.
enum class OrderMenuCommand {
    None,  // a separator
    SaveChanges,
    UndoChanges,
    NewCall,
    Exit,
    EditUndo,
    EditRedo,
    EditCut,
    EditCopy,
    EditPaste,
    ClearShipTo,
    FirstRecord,
    PreviousRecord,
    NextRecord,
    LastRecord,
    AddNewOrder,
    CancelOrder,
    PutOnHold,
    IssueRefund,
    ZeroValueOrder,
    ProcessPayments,
    PrintWorkOrder,
    PrintInvoice,
    PrintPickingTicket,    // bar 10 as installed, and on a data set printing picking tickets
    PrintPackingDocument,  // bar 10 after a refresh on a data set printing packing slips
    PrintPackingSlip,      // bar 11
    PrintLabel,
    ReviewHistory,
    BrowseRecord,
    HelpFile,
    InfoSpecialOffers,
    About,
};

/// The order screen's procedures the menu runs (the launcher's commands), supplied by the
/// order screen and scripted in tests. Each returns what its procedure returns.
class OrderMenuCommands {
public:
    virtual ~OrderMenuCommands() = default;
    /// The Save button's save.
    virtual void saveChanges() = 0;
    /// UndoChanges: true when a new order was dropped (the screen then closes).
    virtual bool undoChanges() = 0;
    virtual bool okToExit() = 0;
    virtual bool newCall() = 0;
    virtual bool returnToCust() = 0;
    virtual bool clearShipTo() = 0;
    virtual bool firstRec() = 0;
    virtual bool prevRec() = 0;
    virtual bool nextRec() = 0;
    virtual bool lastRec() = 0;
    virtual bool addOrder() = 0;
    /// CancelOrder: true when the status was switched.
    virtual bool cancelOrder() = 0;
    virtual void putOnHold() = 0;
    virtual void issueRefund() = 0;
    virtual void zeroValueOrder() = 0;
    /// PayRec: the payment of the order is found (says so when not).
    virtual bool payRec() = 0;
    virtual bool processPayments() = 0;
    /// The save of the shown order before a print; true when it is saved.
    virtual bool verifyAndSave() = 0;
    /// The shown order's stored `orders` row, read-only and without its card columns
    /// (browseOrderRecord).
    virtual void browseRecord() = 0;
    /// Closes the order screen.
    virtual void closeScreen() = 0;
};

/// The order screen's own procedures behind its menu: the buttons' save, the launcher's
/// commands, the record window and the screen's release.
[[nodiscard]] std::unique_ptr<OrderMenuCommands> orderScreenCommands(
    order_entry::OrderScreen& screen);

/// One bar of a pad.
struct OrderMenuBar {
    int number = 0;
    std::string caption;   // empty for a separator
    char access = '\0';    // the access letter, '\0' for none
    std::string shortcut;  // "F10", "Ctrl+Z" ...
    OrderMenuCommand command = OrderMenuCommand::None;
    bool separator() const { return caption.empty(); }
};

/// One pad: its caption and access letter and whether it opens only while the order
/// screen is the top window.
struct OrderMenuPad {
    std::string name;  // "File" ...
    std::string caption;
    char access = '\0';
    bool onlyOnOrderScreen = true;
    std::vector<OrderMenuBar> bars;
};

/// The caption with "&" before its access letter (the first letter of that case, else of
/// either case), as menus and buttons mark it: "E&xit".
[[nodiscard]] std::string markedCaption(std::string_view caption, char access);

/// The keys Alt+F and Alt+P open the File and Process pads; the "Shipping Info" and
/// "Process Payments" buttons, whose captions name the same letters, are reached by their
/// click (and Process Payments through the Process pad) so that each key has one target.
inline constexpr std::string_view kPadAccessKeys = "FERPH";

/// The order screen's menu (File, Edit, Record, Process, Help): its pads and bars as
/// data, which bars can be chosen, and the commands they run on the order screen. It keeps
/// no order state; the six redefined Process bars are re-derived at each refresh.
class OrderMenu {
public:
    OrderMenu(order_entry::OrderScreen& screen, OrderMenuCommands& commands);

    /// Installing: every bar back to its installed caption, availability and skip rule.
    void install();
    /// The screen refreshed its display of an order that is not view-only: Process bars 2,
    /// 3, 7, 8, 9 and 10 take the caption and availability of the order's state.
    void refresh();

    const std::vector<OrderMenuPad>& pads() const { return m_pads; }
    /// The pad of a name; nullptr for none.
    [[nodiscard]] const OrderMenuPad* pad(std::string_view name) const;
    /// A bar of a pad by its number; nullptr for none.
    [[nodiscard]] const OrderMenuBar* bar(std::string_view padName, int number) const;
    /// Whether a pad opens: Help always, the others only while the order screen is on top.
    [[nodiscard]] bool padAvailable(std::string_view padName, bool orderScreenOnTop) const;
    /// Whether a bar can be chosen now: a redefined bar's availability, else its skip rule
    /// read from the order as it stands (a separator never).
    [[nodiscard]] bool barAvailable(std::string_view padName, int number) const;

    /// Runs a bar's command. False when the bar is unavailable or its command is an editing
    /// command the view carries out on the focused widget.
    bool choose(std::string_view padName, int number);
    /// F10: as File > Exit.
    void f10();

private:
    struct BarState {
        bool redefined = false;
        bool available = true;
    };
    void build();
    [[nodiscard]] bool skipped(const OrderMenuBar& bar) const;
    void redefine(int number, std::string caption, char access, bool available,
                  OrderMenuCommand command);
    OrderMenuBar* processBar(int number);
    void run(OrderMenuCommand command);
    [[nodiscard]] bool print(char document);

    order_entry::OrderScreen& m_screen;
    OrderMenuCommands& m_commands;
    std::vector<OrderMenuPad> m_pads;
    std::vector<BarState> m_process;  // by bar number - 1
};

}  // namespace quorvane::order_dialogs

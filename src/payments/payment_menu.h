#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}

namespace quorvane::payments {

/// What a bar of the payment menu runs.
enum class PaymentMenuCommand {
    None,  // a separator
    SaveChanges,
    Exit,
    EditUndo,
    EditRedo,
    EditCut,
    EditCopy,
    EditPaste,
    ProcessPayments,
    TableOfContents,
    About,
};

/// One bar of a pad of the payment menu.
struct PaymentMenuBar {
    int number = 0;
    std::string caption;  // empty for a separator
    char access = '\0';
    std::string shortcut;  // "Ctrl+Z" ...
    PaymentMenuCommand command = PaymentMenuCommand::None;
    bool separator() const { return caption.empty(); }
};

/// One pad of the payment menu: its caption, access letter (also its Alt shortcut) and bars.
struct PaymentMenuPad {
    std::string name;
    std::string caption;
    char access = '\0';
    std::vector<PaymentMenuBar> bars;
};

/// A payment screen as its menu bar sees it: the procedures the bars run and the state that
/// decides whether the bar is up and which pads open.
class PaymentMenuScreen {
public:
    virtual ~PaymentMenuScreen() = default;

    [[nodiscard]] virtual core::Session& menuSession() = 0;
    /// File, Save Changes: the screen's SaveAndExit.
    virtual void menuSaveAndExit() = 0;
    /// File, Exit: the screen's ExitScreen.
    virtual void menuExitScreen() = 0;
    /// Process, Process Payments: the screen's ProcessPayments.
    virtual void menuProcessPayments() = 0;
    /// The menu bar is in force (the screen is active and not view-only).
    [[nodiscard]] virtual bool menuUp() const = 0;
    /// The payment's order is on pending hold: the Process pad does not open.
    [[nodiscard]] virtual bool menuPending() const = 0;
};

/// The menu bar `payment` (File, Edit, Process, Help) of both payment screens as data: which
/// pads open and the screen's procedures its bars run. The Process pad does not open while
/// the payment's order is on pending hold.
class PaymentMenu {
public:
    static constexpr std::string_view kMenuName = "payment";

    explicit PaymentMenu(PaymentMenuScreen& screen);

    const std::vector<PaymentMenuPad>& pads() const { return m_pads; }
    /// The bar is in force on its screen.
    [[nodiscard]] bool up() const { return m_screen.menuUp(); }
    [[nodiscard]] const PaymentMenuPad* pad(std::string_view name) const;
    [[nodiscard]] bool padAvailable(std::string_view name) const;
    /// Runs a bar's command on the screen. False when the bar is not up, its pad does not
    /// open, the bar is a separator or an editing command the view carries out on the
    /// focused widget.
    bool choose(std::string_view padName, int number);

private:
    PaymentMenuScreen& m_screen;
    std::vector<PaymentMenuPad> m_pads;
};

}  // namespace quorvane::payments

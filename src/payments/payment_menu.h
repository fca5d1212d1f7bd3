#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::payments {

class PaymentScreen;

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

/// The payment screen's menu bar `payment` (File, Edit, Process, Help) as data: which pads
/// open and the screen's procedures its bars run. The Process pad does not open while the
/// payment's order is on pending hold.
class PaymentMenu {
public:
    static constexpr std::string_view kMenuName = "payment";

    explicit PaymentMenu(PaymentScreen& screen);

    const std::vector<PaymentMenuPad>& pads() const { return m_pads; }
    [[nodiscard]] const PaymentMenuPad* pad(std::string_view name) const;
    [[nodiscard]] bool padAvailable(std::string_view name) const;
    /// Runs a bar's command on the screen. False when its pad does not open, the bar is a
    /// separator or an editing command the view carries out on the focused widget.
    bool choose(std::string_view padName, int number);

private:
    PaymentScreen& m_screen;
    std::vector<PaymentMenuPad> m_pads;
};

}  // namespace quorvane::payments

#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_state.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderLineEntry;

// --- the screen's own texts -------------------------------------------------------------
inline constexpr std::string_view kOrderScreenCaption = "Order Entry";
inline constexpr std::string_view kInitBadArgumentsText =
    "Invalid parameter.  Pass the AEMODE and INITIAL TAB.  ";
inline constexpr std::string_view kOrderRecordMissingText = "Warning!  Order record not found!! ";
inline constexpr std::string_view kSetOrderBadArgumentText = "Invalid parameter (pnOrderNum).  ";
inline constexpr std::string_view kSaveChangesQuestion = "Save changes made to this order?";
inline constexpr std::string_view kEmptyParentNotice =
    "All the items on this order are backordered. Click the back order tab to view or "
    "process this order.  ";

// --- colours (red + 256 * green + 65536 * blue) -----------------------------------------
inline constexpr int colourOf(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
inline constexpr int kStatusGrey = colourOf(128, 128, 128);
inline constexpr int kStatusPendingRed = colourOf(128, 0, 0);
inline constexpr int kLinkedRefundColour = colourOf(150, 0, 0);
inline constexpr int kLinkedBackOrderColour = colourOf(255, 255, 0);
inline constexpr int kLinkedInactiveColour = colourOf(128, 128, 128);

/// What the form shows of one control: whether it is visible, takes input, its caption (a
/// button's or label's text, its access key marked by "&"; empty for a field) and its tool
/// tip. A control inside the order data area `cntOrderData` takes input only while that
/// area is enabled too.
struct ControlState {
    bool visible = true;
    bool enabled = true;
    std::string caption;
    std::string toolTip;

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

/// One bar of the order screen menu's Process pad that the displays redefine.
struct ProcessBar {
    std::string caption;
    bool enabled = true;

    friend bool operator==(const ProcessBar&, const ProcessBar&) = default;
};

/// The Process pad's bars that the displays redefine after the order's state: 2, 3, 7, 8, 9
/// and 10 (index 0 unused); a bar with an empty caption is not redefined (bar 10 of a
/// cancelled order). Each caption marks its access letter with "&".
struct ProcessPad {
    std::array<ProcessBar, 11> bars;
    /// Bar 10 prints this kind: 'T' picking ticket or 'P' packing slip.
    char bar10Kind = 'P';
};
[[nodiscard]] ProcessPad processPadOf(core::Session& session, const OrderState& order);

/// The order screen `order1` ("Order Entry"): one customer's orders on three tabs, shown
/// one at a time from the memory copy of the order and the working tables `COrdsTmp`,
/// `ItemTemp` and `LinkTemp`. Nothing reaches `orders` or `items` before a save. The model
/// keeps the state of every control by its object name; the view draws it after each
/// command (displayGeneration()).
class OrderScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "order1";

    /// The screen for the launcher's working mode ("ADD" or "EDIT"), order kind, order
    /// number (-1 for a new one), parent order number and tab letter.
    OrderScreen(core::Session& session, std::string cmode, char cordertype, int64_t nordernum,
                int64_t nparentordernum, char ctab);
    ~OrderScreen() override;
    OrderScreen(const OrderScreen&) = delete;
    OrderScreen& operator=(const OrderScreen&) = delete;

    std::string_view formName() const override { return kFormName; }

    /// The order screen open in the session; nullptr when none is.
    [[nodiscard]] static OrderScreen* active(core::Session& session);

    core::Session& session() { return m_session; }
    /// The memory copy of the shown order (the screen's `m.` variables).
    OrderState& order() { return m_order; }
    const OrderState& order() const { return m_order; }
    /// The line entry of the `ItemTemp` lines, shared with the Big Screen.
    OrderLineEntry& lines();

    // The launcher's view of the form.
    int64_t nordernum = -1;
    int64_t nparentordernum = 0;
    std::string cmode = "ADD";
    char cordertype = kStandardOrder;
    char ctab = 'O';
    int ncurtab = 1;
    bool ltab1enabled = false;
    bool ltab2enabled = false;
    bool ltab3enabled = false;
    /// The first activation has not been handled yet.
    bool lfirsttime = true;

    /// The start (`Init`): order number, parent, type, start mode and initial tab, each as
    /// given by the launcher. False after kInitBadArgumentsText when a number is not a
    /// number or a text not a text: the screen is not to open.
    [[nodiscard]] bool init(const platform::Value& pnordernum,
                            const platform::Value& pnparentordernum,
                            const platform::Value& pcordertype, const platform::Value& pcmode,
                            const platform::Value& pcinitialtab);
    /// The window became active: on the first time only, the display is built.
    void activate();

    // Line aids (line_aids.h): the tracking-number list `trknoarr` (tracking number,
    // weight), built by CreateTrkArr.
    std::vector<std::vector<platform::Value>> trknoarr;

    /// Loads the order `ordernum` from `COrdsTmp` into the memory copy, its lines and its
    /// linked lines; true when the number is above 0.
    [[nodiscard]] bool loadorder(int64_t ordernum);
    /// Makes `ordernum` the current row of the listed set and copies it into the memory
    /// copy; false after its message when it is not listed.
    bool setorder(const platform::Value& ordernum);
    /// Loads the order's memory variables, lines and linked lines and the shown texts.
    void loaddata(int64_t ordernum);
    /// Limits `COrdsTmp` to the set a tab lists for the main order of `ordernum` (0: none
    /// given): `type` 'S', 'Z', 'E' or 'O' the main orders, 'B' the back orders, 'R' the
    /// refunds; without a type the letter comes from the number. `reposition`: put the main
    /// order (tab 'O') or the set's first row current first. Numbers the set in `recnum`
    /// and counts it into `totalorders`.
    void setfilteron_cordstmp(int64_t ordernum, std::optional<char> type = std::nullopt,
                              bool reposition = false);
    /// Which tabs accept clicks (ltab1enabled .. ltab3enabled). Always true.
    bool disorenabtabs();
    /// Before another tab loads: offers to save unsaved changes. True when the tab may
    /// change (nothing to save, or No); after Yes the save decides.
    [[nodiscard]] bool pretabswitch();

    // The display rules.
    /// Shows the tab of `ctab` and the controls that belong to it.
    void tabdisplay();
    /// Refreshes every field, tab and button from the memory copy and the mode.
    void updatedisplay();
    /// Enables the controls of an active order. Returns 0.
    int displayactive();
    /// Shows the order as cancelled, its controls disabled.
    void displaycancelled();
    /// Disables everything of an empty parent.
    void displayblank();
    /// Enables the four navigation buttons by the position in the listed set.
    void displaynavigator();
    /// Shows (true) or hides the header and totals controls an empty parent does not use,
    /// as far as the tab shows them.
    void set_fields_visible_for_blank_orders(bool visible);
    /// Every refresh: empty-parent set and notice, status word and colour, back-order type.
    void refresh();

    // What the form shows.
    /// The state of a control by its object name; std::out_of_range for an unknown name.
    ControlState& control(std::string_view objectName);
    const ControlState& control(std::string_view objectName) const;
    /// Whether the control takes input, the order data area's enabling included.
    [[nodiscard]] bool takesInput(std::string_view objectName) const;
    /// The object names of every control, in the form's tab order.
    static const std::vector<std::string_view>& controlNames();
    /// The Process pad's bars 1..10 as the displays left them (index 0 unused; processPadOf).
    std::array<ProcessBar, 11> processBars;
    /// Bar 10 prints this kind: 'T' picking ticket or 'P' packing slip.
    char processBar10Kind = 'P';
    /// The Status box's background colour.
    int statusBackColour = kStatusGrey;
    /// The linked-lines grid is shown (and the line grid shortened).
    bool linkedGridShown = false;
    /// The order number boxes.
    const std::string& mainNumberText() const { return m_cmainodr; }
    const std::string& subNumberText() const { return m_csubodr; }
    /// The record counter's position (`COrdsTmp.recnum` of the current row) and count.
    [[nodiscard]] int64_t recordPosition() const;
    [[nodiscard]] int64_t totalOrders() const;
    /// Opened from another screen for viewing only (`glvieworder`).
    [[nodiscard]] bool viewOnly() const;

    /// Counts every change of what the form shows; the view redraws when it moves.
    int displayGeneration() const { return m_generation; }
    /// Marks the display changed (operations of other files call it after their changes).
    void changed() { ++m_generation; }
    /// The control that is to take the focus next (object name), taken once by the view.
    void setFocus(std::string_view objectName) { m_focus = std::string(objectName); }
    std::string takeFocus();

    /// Ends the screen (its buttons and menu only: the window has no close box).
    void release();
    /// A hot key pressed while the screen is active: runs the session's binding of `key`
    /// ("F8"); false when the key is not bound.
    bool pressKey(std::string_view key);
    /// Runs a command of another file's operations on this screen the way the screen's
    /// own commands run: an exception closes the form and is thrown again after it.
    void run(const std::function<void()>& command) { guarded(command); }

private:
    void setNumberTexts();
    /// processBars after processPadOf, while the menu is up.
    void redefineProcessBars();
    void copyCurrentRow(bool keepShipTo);

    core::Session& m_session;
    OrderState m_order;
    std::unique_ptr<OrderLineEntry> m_lines;
    std::vector<ControlState> m_controls;
    std::vector<bool> m_tabShown;  // what the last tab display left visible, by control
    std::string m_cmainodr;
    std::string m_csubodr;
    std::string m_focus;
    int m_generation = 0;
};

}  // namespace quorvane::order_entry

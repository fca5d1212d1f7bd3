#pragma once

#include <cstdint>
#include <memory>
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

/// The order screen `order1` ("Order Entry"): one customer's orders on three tabs, shown
/// one at a time from the memory copy of the order and the working tables `COrdsTmp`,
/// `ItemTemp` and `LinkTemp`. Nothing reaches `orders` or `items` before a save.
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
    bool ltab1enabled = true;
    bool ltab2enabled = false;
    bool ltab3enabled = false;

    // Line aids (line_aids.h): the daily specials were offered while this screen is open;
    // the tracking-number list `trknoarr` (tracking number, weight), built by CreateTrkArr.
    bool skipds = false;
    std::vector<std::vector<platform::Value>> trknoarr;

    /// Loads the order `ordernum` from `COrdsTmp` into the memory copy, its lines and its
    /// linked lines; true when the number is above 0.
    [[nodiscard]] bool loadorder(int64_t ordernum);
    /// Loads the order's memory variables, lines and linked lines and the shown texts.
    void loaddata(int64_t ordernum);
    /// Refreshes every field, tab and button from the memory copy and the mode.
    void updatedisplay();
    /// Enables the controls of an active order.
    void displayactive();
    /// Shows the order as cancelled, its controls disabled.
    void displaycancelled();
    /// Limits `COrdsTmp` to the orders of `tab` ('O', 'B', 'R') for the main order.
    void setfilteron_cordstmp(int64_t ordernum, char tab);

private:
    core::Session& m_session;
    OrderState m_order;
    std::unique_ptr<OrderLineEntry> m_lines;
};

}  // namespace quorvane::order_entry

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::order_entry {

class OrderState;

// The control groups the display rules of the order screen name (object names of order1).
/// The current line's entry controls.
extern const std::vector<std::string_view> kLineControls;
/// The header inputs: order date, source key, sales ID, No Ship Calc, order discount, tax,
/// shipping, coupon code, percent discount.
extern const std::vector<std::string_view> kHeaderInputs;
/// The shipping block: its labels, lists, ship date, Shipping Info, tracking list, frames.
extern const std::vector<std::string_view> kShippingBlock;
/// The record counter: label, position, "of:", count.
extern const std::vector<std::string_view> kRecordCounter;
/// What an empty parent hides.
extern const std::vector<std::string_view> kEmptyParentSet;
/// The four navigation buttons.
extern const std::vector<std::string_view> kNavigationButtons;

/// The status word of the order screen and the Status box's background colour.
struct StatusWord {
    std::string word;
    int backColour = 0;
    /// The rule of the empty parent decided: its header and totals are hidden.
    bool emptyParent = false;

    friend bool operator==(const StatusWord&, const StatusWord&) = default;
};

/// The status word by the first rule that applies: view only, archived, cancelled, pending
/// hold (dark red), on hold past `today`, empty parent (no word), completed, shipped,
/// exported, printed, settled, processed, released back order, active; else none.
[[nodiscard]] StatusWord statusWordOf(const OrderState& order, bool viewOnly, platform::Date today);

/// The type word of a back order: "ZV-BACKORDER", "RELEASED (B/O)" or "BACKORDER".
[[nodiscard]] std::string backOrderTypeWord(const OrderState& order);

/// How the linked-lines grid draws a line of `LinkTemp`: an active refund line dark red, an
/// active back-order line yellow, any other line grey in italics.
struct LinkedLineLook {
    int colour = 0;
    bool italic = false;

    friend bool operator==(const LinkedLineLook&, const LinkedLineLook&) = default;
};
[[nodiscard]] LinkedLineLook linkedLineLook(const platform::Record& line);

}  // namespace quorvane::order_entry

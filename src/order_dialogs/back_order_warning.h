#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "order_entry/order_state.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

// --- the back-order warning's texts ------------------------------------------------------
inline constexpr std::string_view kBackOrderHeading = "Warning!  Item is out of stock";
inline constexpr std::string_view kOutOfStockMarkedText = "Item has been marked as Out of Stock";
inline constexpr std::string_view kOutOfStockAllOrdersText =
    "Marked as 'Out of Stock' (Backorder on all orders)";
inline constexpr std::string_view kBackOrderQuestion = "Mark this item as backordered?";
inline constexpr std::string_view kBackOrderNoOverrideText =
    "This item will be marked as back ordered.";
inline constexpr std::string_view kBackOrderOverrideQuestion =
    "This item is considered by Quorvane as out of stock.  Are you sure you want override this?";
inline constexpr std::string_view kBackOrderOverrideNote = "Manual override of back order item: ";
inline constexpr std::string_view kShipCompleteCaption = "Ship all items Together (Ship complete)?";

/// A date and time as the order history writes it: "MM/DD/YYYY HH:MM:SS AM"; empty for none.
[[nodiscard]] std::string historyDateTime(const platform::DateTime& when);

/// The back-order warning `bkodmess` over the current `ItemTemp` line and the stock record
/// in the `SKU` work table (which the caller has positioned, with a kit's latest short
/// component copied in). Its answer is `mbutton`: 1 to back-order the line, 2 not; the
/// dialog closes only through an answer. A user with `no_bo_ovr` has one button, "Exit".
class BackOrderWarning : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bkodmess";
    std::string_view formName() const override { return kFormName; }

    BackOrderWarning(core::Session& session, order_entry::OrderState& order);

    /// Reads the figures of the stock record again (the dialog became active: first shown,
    /// or a window over it closed).
    void activate();

    const std::string& item() const { return m_item; }
    const std::string& description() const { return m_description; }
    int64_t onhand() const { return m_onhand; }
    int64_t reserved() const { return m_reserved; }
    int64_t safetystk() const { return m_safetystk; }
    /// "Total:": on hand less reserved and safety stock, with its sign.
    int64_t total() const { return m_onhand - (m_reserved + m_safetystk); }
    std::string totalText() const { return std::to_string(total()); }
    /// "On Order:" in the mask "99,999".
    std::string onOrderText() const;
    /// "Date Expected:" as MM/DD/YYYY, blank when the stock record has none.
    std::string expectedText() const;
    const std::string& backOrderNotes() const { return m_notes; }
    /// Both out-of-stock texts are shown while the stock record's `outofstk` is set.
    bool outOfStock() const { return m_outOfStock; }

    /// False for a user with `no_bo_ovr`: "No" is hidden and "Yes" reads "Exit".
    bool mayOverride() const { return m_mayOverride; }
    std::string_view question() const;
    std::string_view yesCaption() const { return m_mayOverride ? "Yes" : "Exit"; }

    bool shipComplete() const;
    /// The ship-complete box: changes `m.shpcmplt` and nothing else.
    void setShipComplete(bool ticked);

    /// "Yes" or "Exit": the line is back-ordered.
    void yes();
    /// "No": after the override is confirmed, the note goes into `m.odrstatus` and the line
    /// is not back-ordered; declined, the dialog stays open.
    void no();
    /// "Inventory": the item's stock by location (Call_Inventory_Form); figures are read
    /// again when it closes.
    void inventory();
    /// Help: "manual" or "about".
    void help(std::string_view module);

    /// 1 (back-order) or 2 (do not).
    int mbutton() const { return m_mbutton; }

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::string m_item;
    std::string m_storedItem;  // as stored in `ItemTemp`, padded to its field's width
    std::string m_description;
    int64_t m_onhand = 0;
    int64_t m_reserved = 0;
    int64_t m_safetystk = 0;
    int64_t m_onorder = 0;
    platform::Date m_expected;
    std::string m_notes;
    bool m_outOfStock = false;
    bool m_mayOverride = true;
    int m_mbutton = 1;
};

/// The back-order warning `bkodmess` for the current `ItemTemp` line: true when the user
/// chose to back-order it.
[[nodiscard]] bool bkodmess(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs

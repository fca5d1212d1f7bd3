#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_line_entry.h"
#include "order_entry/order_screen.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

inline constexpr std::string_view kBigScreenCaption = "Order Information";
inline constexpr std::string_view kBigScreenHeading = " Order Information: ";
inline constexpr std::string_view kNoItemForLineNotesText =
    "Please select the item to which you want to add/edit notes.";
inline constexpr std::string_view kAddEditNotesQuestion = "Add/edit notes?";
/// The name the Big Screen runs under, by which the F8 look-up finds it.
inline constexpr std::string_view kBigScreenRunName = "big_screen_order_entry";

/// The Big Screen `ordbig`: the order screen's lines on a screen of their own, keyed through
/// the order screen's own line entry (the same fill, prices, checks and key cycle). It shows
/// the subtotal, the tax and the order's dollar discount, binds only F6, F7 and F8 while it
/// is open, and locks the line entry of a settled, printed or shipped order. It writes only
/// `ItemTemp`, the memory copy of the order and the notes table it builds.
class BigScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ordbig";

    BigScreen(core::Session& session, order_entry::OrderScreen& screen);
    /// The order screen the Big Screen keys the lines of.
    order_entry::OrderScreen& orderScreen() { return m_screen; }
    ~BigScreen() override;
    BigScreen(const BigScreen&) = delete;
    BigScreen& operator=(const BigScreen&) = delete;

    std::string_view formName() const override { return kFormName; }

    order_entry::OrderLineEntry& lines() { return m_lines; }
    order_entry::OrderState& order() { return m_screen.order(); }

    /// The opening: the first line in display order is selected and edited, the order
    /// screen's key bindings are saved and the Big Screen's own bound.
    void open();
    /// The exit button and the close box: the saved key bindings come back and the form
    /// closes; nothing is asked and nothing is saved.
    void exit();

    /// Settled by card, pick ticket printed, shipped or settled: the line entry is locked
    /// (all but the price, the back-order box, the notes and the exit button).
    [[nodiscard]] bool locked() const;
    /// The menu bar: the general menu while the order is only viewed, else the order menu.
    [[nodiscard]] bool generalMenu() const;

    // What may be used, after the lock.
    [[nodiscard]] bool fieldEnabled(order_entry::LineField field) const;
    [[nodiscard]] bool lookupEnabled() const;
    [[nodiscard]] bool addEnabled() const;
    [[nodiscard]] bool deleteEnabled() const;
    [[nodiscard]] bool listEnabled() const;
    [[nodiscard]] bool orderDiscountEnabled() const;

    /// The line list in display order; a back-ordered line keeps its "BO" mark on a
    /// released back order too.
    [[nodiscard]] std::vector<order_entry::LineGridRow> rows() const;
    [[nodiscard]] std::string subtotalText() const;
    [[nodiscard]] std::string taxText() const;
    [[nodiscard]] std::string orderDiscountText() const;
    /// "$ Disc.:" left with `text`: the subtotal, tax and total are recomputed. False (and
    /// nothing changed) while the order is locked or for a value outside 0 to 999.99.
    bool setOrderDiscount(const std::string& text);

    // Keys and buttons.
    /// A key typed anywhere on the screen ("F8"): true when a binding took it.
    [[nodiscard]] bool pressKey(std::string_view key);
    /// F8: a new line with the item look-up, refused on settled, completed, archived orders.
    void f8();
    /// F6 and "Item Notes <F6>".
    void itemNotes();
    /// F7: the current line's discount between dollars and percent.
    void f7();
    /// "Typo": the line leaves the order as a typing error; a new line follows except on a
    /// refund. Both removal buttons are offered on every kind of order.
    void typo();
    /// "Customer Request": the line is cancelled and a new line follows.
    void customerRequest();
    /// "Line Notes": the current line's notes, or every line's notes, by a question.
    void lineNotes();

private:
    [[nodiscard]] bool refund() const;

    core::Session& m_session;
    order_entry::OrderScreen& m_screen;
    order_entry::OrderLineEntry& m_lines;
    bool m_keysPushed = false;
};

/// The Big Screen over the order screen, modal; returns when it is closed.
void big_screen_order_entry(core::Session& session, order_entry::OrderScreen& screen);

}  // namespace quorvane::order_dialogs

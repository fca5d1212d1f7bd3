#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_state.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

// --- the comment editors' texts ----------------------------------------------------------
inline constexpr std::string_view kOrderCommentsTitle = "Order Comments";
inline constexpr std::string_view kOrderCommentsNotice =
    "FYI: The comments entered here will be on the packing slip and seen by the customer.";
inline constexpr std::string_view kGiftMessageTitle = "Gift Message";
inline constexpr std::string_view kLineNotesTitle = "Line Item Notes";
inline constexpr std::string_view kLineNotesAllTitle = "Line Item Notes for All Items";
inline constexpr std::string_view kNoImageQuestion =
    "An image has not been selected for this sku.\rSelect one now?";
inline constexpr std::string_view kImageFileTitle = "Select SKU Image File:";
inline constexpr std::string_view kGiftMessageChangedNote = "Order gift message changed on ";
inline constexpr std::string_view kItemNoteChangedNote = "Item note changed for item ";
/// The most characters the gift-message box takes.
inline constexpr size_t kGiftMessageWidth = 200;

/// Appends a history line to `m.odrstatus`, after a carriage return unless it is empty.
void appendHistoryLine(order_entry::OrderState& order, const std::string& line);

/// The order comments `odrcomm`: `m.odr_comm`, the packing slip's text, changeable (typing
/// and "Spell Check") only while iseditable.
class OrderComments : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "odrcomm";
    std::string_view formName() const override { return kFormName; }

    OrderComments(core::Session& session, order_entry::OrderState& order);

    std::string orderNumberText() const;
    bool editable() const { return m_editable; }
    std::string comments() const { return m_order.text("odr_comm"); }
    /// Typing; false (nothing changed) while not editable.
    bool setComments(const std::string& text);
    void spellCheck();
    void save();
    /// Asks kCancelChangesQuestion when the comments changed; Yes puts them back. True when
    /// the editor closed.
    bool cancel();
    void help(std::string_view module);

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::string m_opening;
    bool m_editable = false;
};

/// The gift message `odrgiftm`: `m.giftmsg` of at most 200 characters; Save of a changed
/// message appends its history line. A view-only order (`glvieworder`) cannot be typed into.
class GiftMessage : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "odrgiftm";
    std::string_view formName() const override { return kFormName; }

    GiftMessage(core::Session& session, order_entry::OrderState& order);

    std::string orderNumberText() const;
    bool editable() const { return m_editable; }
    std::string message() const { return m_order.text("giftmsg"); }
    /// Typing, cut to 200 characters; false while the order is view-only.
    bool setMessage(const std::string& text);
    void spellCheck();
    void save();
    bool cancel();
    void help(std::string_view module);

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::string m_opening;
    bool m_editable = true;
};

/// The line notes `line_notes` of the current `ItemTemp` line: its notes edited in a copy
/// (Save writes a changed copy back with a history line and `m.dirtydata`), the line's
/// refund reason for refunds with reasons per line, and "Image", which stores a chosen
/// picture path in `skumast.image` at once.
class LineNotes : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "line_notes";
    std::string_view formName() const override { return kFormName; }

    LineNotes(core::Session& session, order_entry::OrderState& order);

    const std::string& item() const { return m_item; }
    const std::string& description() const { return m_description; }
    const std::string& notes() const { return m_notes; }
    void setNotes(std::string text) { m_notes = std::move(text); }
    bool reasonVisible() const { return m_reasonVisible; }
    const std::string& reasonText() const { return m_reasonText; }
    void save();
    void cancel() { close(); }
    /// "Image": the SKU's picture, asking for one when it has none.
    void image();

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    int64_t m_recno = 0;
    std::string m_item;
    std::string m_description;
    std::string m_stored;
    std::string m_notes;
    bool m_reasonVisible = false;
    std::string m_reasonText;
};

/// A row of all lines' notes (`temp_itemtemp`).
struct LineNotesRow {
    std::string item;
    std::string desc;
    int64_t quanto = 0;
    std::string it_unlist;
    std::string discount;
    std::string giftwrap;
    std::string bo_yes_no;
    std::string itemtotal;
    std::string tax_yes_no;
    std::string line_notes;
};

/// The work table of all lines' notes.
inline constexpr std::string_view kAllLinesNotesTable = "temp_itemtemp";

/// Builds `temp_itemtemp` anew for all lines' notes: every field of every `ItemTemp` line,
/// and `bo_yes_no` and `tax_yes_no` "Yes" or "No" from its `backorderd` and `taxable`.
void CreateAllLinesNotesTable(core::Session& session);

/// All lines' notes `line_notes_all`: a read-only list of the lines of `temp_itemtemp` (none
/// when it is not built) in display order, and the notes of the selected one.
class LineNotesAll : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "line_notes_all";
    std::string_view formName() const override { return kFormName; }

    explicit LineNotesAll(core::Session& session);

    const std::vector<LineNotesRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);
    /// The notes of the current row (empty without one).
    std::string notes() const;
    void exit() { close(); }

private:
    std::vector<LineNotesRow> m_rows;
    int m_current = -1;
};

/// The order comment dialog `odrcomm`.
void odrcomm(core::Session& session, order_entry::OrderState& order);
/// The gift message dialog `odrgiftm`.
void odrgiftm(core::Session& session, order_entry::OrderState& order);
/// The notes of the current `ItemTemp` line, `line_notes`.
void line_notes(core::Session& session, order_entry::OrderState& order);
/// The notes of every line, `line_notes_all`, over `temp_itemtemp` (CreateAllLinesNotesTable),
/// which is dropped when the form closes.
void line_notes_all(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs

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

// --- the reason screens' texts -----------------------------------------------------------
inline constexpr std::string_view kRefundReasonHeading = "Reason for Refund";
inline constexpr std::string_view kZeroValueReasonHeading = "Reason for Zero Value Order";
inline constexpr std::string_view kMoreReasonsHeading = "Refund Reasons - Additional";
inline constexpr std::string_view kReasonListHeading = "Refund Reasons";
inline constexpr std::string_view kReasonListHint = "Double click on reason to select it";
inline constexpr std::string_view kReasonCellTip = "Double click to see list of reasons";
inline constexpr std::string_view kCancelChangesQuestion = "Cancel Changes?";
inline constexpr std::string_view kWornClothingText = "Visibly worn clothing can not be returned.";
inline constexpr std::string_view kReasonNotInTableText = "Error:  Reason not found in table.";
inline constexpr std::string_view kSaveTip = "Save changes and close screen.";
inline constexpr std::string_view kCancelTip = "Close screen.";

/// The reason numbers: the nineteen of the refund dialog, "Tax Refund" given to a comment
/// without a reason, the first additional one, the zero-value "Other", and the numbers
/// with a refund limit and a warning.
inline constexpr int64_t kRefundChoices = 19;
inline constexpr int64_t kTaxRefundReason = 19;
inline constexpr int64_t kZeroValueOtherReason = 9;
inline constexpr int64_t kReturnForRefundReason = 20;
inline constexpr int64_t kReturnForHouseCreditReason = 22;
inline constexpr int64_t kWornClothingReason = 30;

/// The captions of the refund dialog's nineteen reasons, of the ten additional ones (the
/// k-th is reason 19 + k) and of the zero-value dialog's nine, in number order.
[[nodiscard]] const std::vector<std::string>& refundReasonCaptions();
[[nodiscard]] const std::vector<std::string>& moreRefundReasonCaptions();
[[nodiscard]] const std::vector<std::string>& zeroValueReasonCaptions();

/// A logical field of the current user's `logins` row (found by `lastid`), read afresh;
/// false without the row or the field.
[[nodiscard]] bool currentLoginFlag(core::Session& session, std::string_view field);

/// `iseditable`: an order's reasons and comments may be changed on the order's date
/// (`odr_date`) by anyone, on a later day only by a supervisor (`supervisor` of the current
/// user's `logins` row).
[[nodiscard]] bool iseditable(core::Session& session, const order_entry::OrderState& order);

/// `l_past_refund_limit`: true when `datacfg.ref_limit` is above 0 and the goods of `item`
/// shipped more than that many days ago on the refund's parent (`m.backodrnum`) or one of
/// its other sub-orders that is not a refund. Of several shipments the latest counts; a
/// refund without a parent is never past the limit.
[[nodiscard]] bool pastRefundLimit(core::Session& session, const order_entry::OrderState& order,
                                   std::string_view item);
/// The refusal of reasons 20 and 22 past the limit, the limit as a whole number.
[[nodiscard]] std::string refundLimitText(core::Session& session);
/// Reasons 20 and 22, refused past the refund limit.
[[nodiscard]] bool isLimitedReason(int64_t reason);

/// A line of the refund dialog's grid: an `ItemTemp` row.
struct RefundGridLine {
    int64_t recno = 0;
    std::string item;
    int64_t quanto = 0;
    bool refrestock = false;
    std::string refbin;
};

/// The refund-reason dialog of `refcomm` (reasons per order): the reason `m.reas_type` (one
/// of nineteen, or an additional one from "More Reasons"), the comment `m.rorzvreasn`, and
/// the returned lines with quantity, restock flag and bin, which go into `ItemTemp` at once.
/// Reason and comment change only while iseditable; the lines always, except a line whose
/// stored row was already restocked.
class RefundReasonDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "refcomm";
    std::string_view formName() const override { return kFormName; }

    RefundReasonDialog(core::Session& session, order_entry::OrderState& order);

    bool editable() const { return m_editable; }
    int64_t reason() const { return m_order.whole("reas_type"); }
    /// The selected one of the nineteen: 1 to 19, 0 for none (no reason or an additional one).
    int64_t choice() const;
    /// Picks one of the nineteen; false (nothing changed) while not editable.
    bool setChoice(int64_t reason);
    std::string comment() const { return m_order.text("rorzvreasn"); }
    bool setComment(const std::string& text);

    const std::vector<RefundGridLine>& lines() const { return m_lines; }
    int currentLine() const { return m_current; }
    /// Moves to a grid row, which is then read-only when it and its stored line are both
    /// restocked.
    void setCurrentLine(int row);
    bool currentLineReadOnly() const { return m_currentReadOnly; }
    /// Cell edits of the current row, written into its `ItemTemp` line at once; false when
    /// the row is read-only.
    bool setQuantity(int64_t quantity);
    bool setRestock(bool restock);
    bool setBin(const std::string& bin);

    /// "More Reasons": `refcomm_more_reasons` for the current line's item; a reason above 19
    /// becomes the reason.
    void moreReasons();
    /// Save and File "Save Changes".
    void save();
    /// Cancel and File "Exit" (`CancelAndExit`): asks kCancelChangesQuestion when reason or
    /// comment changed; Yes puts them back. True when the dialog closed.
    bool cancel();
    void help(std::string_view module);

private:
    bool writeCurrent(std::string_view field, const platform::Value& value);
    std::string currentItem() const;

    core::Session& m_session;
    order_entry::OrderState& m_order;
    int64_t m_openingReason = 0;
    std::string m_openingComment;
    bool m_editable = false;
    std::vector<RefundGridLine> m_lines;
    int m_current = -1;
    bool m_currentReadOnly = false;
};

/// The zero-value reason dialog of `zerocomm`: one of nine reasons into `m.reas_type` and
/// "More Details" into `m.rorzvreasn`, changeable while iseditable.
class ZeroValueReasonDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "zerocomm";
    std::string_view formName() const override { return kFormName; }

    ZeroValueReasonDialog(core::Session& session, order_entry::OrderState& order);

    bool editable() const { return m_editable; }
    /// 1 to 9, 0 for none.
    int64_t reason() const;
    bool setReason(int64_t reason);
    std::string comment() const { return m_order.text("rorzvreasn"); }
    bool setComment(const std::string& text);
    void save();
    bool cancel();
    void help(std::string_view module);

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    int64_t m_openingReason = 0;
    std::string m_openingComment;
    bool m_editable = false;
};

/// `refcomm_more_reasons`: the ten additional refund reasons as one choice; Exit gives
/// 19 + the choice, or 0 without one. Reasons 20 and 22 are refused past the refund limit
/// of `item`.
class MoreRefundReasons : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "refcomm_more_reasons";
    std::string_view formName() const override { return kFormName; }

    MoreRefundReasons(core::Session& session, const order_entry::OrderState& order,
                      int64_t current, std::string_view item, bool editable);

    bool editable() const { return m_editable; }
    bool pastLimit() const { return m_pastLimit; }
    /// 1 to 10, 0 for none.
    int choice() const { return m_choice; }
    /// False when not editable or refused past the limit (after its message).
    bool setChoice(int choice);
    void exit() { close(); }
    int64_t result() const { return m_choice == 0 ? 0 : kRefundChoices + m_choice; }

private:
    core::Session& m_session;
    bool m_editable = false;
    bool m_pastLimit = false;
    int m_choice = 0;
};

/// A row of the per-line screen's work copy (`temp_item_rr_reasons`).
struct ReasonByItemRow {
    int64_t sortorder = 0;
    std::string item;
    std::string desc;
    int64_t quanto = 0;
    bool refrestock = false;
    std::string refbin;
    int64_t reason_no = 0;
    std::string reason;
    std::string reason_oth;
};

/// The per-line refund reasons `refund_reasons_by_item_ae` (`datacfg.rr_by_line`): a work
/// copy of every `ItemTemp` line with its reason's text; Save carries quantity, restock flag,
/// location, reason and notes back by `sortorder`; Cancel drops the copy.
class RefundReasonsByItem : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "refund_reasons_by_item_ae";
    std::string_view formName() const override { return kFormName; }

    RefundReasonsByItem(core::Session& session, order_entry::OrderState& order);

    const std::vector<ReasonByItemRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);
    void setQuantity(int64_t quantity);
    void setRestock(bool restock);
    void setLocation(const std::string& bin);
    void setNotes(const std::string& notes);
    /// A double-click on the current row's Reason: the pick list `refund_reasons`; 0 changes
    /// nothing, -1 clears the reason and notes, another number is looked up in the table.
    void chooseReason();
    /// Puts a pick list's result into the current row.
    void applyReason(int64_t result);
    void save();
    /// True when closed; a changed reason or note asks kCancelChangesQuestion first.
    bool cancel();

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::vector<ReasonByItemRow> m_rows;
    int m_current = -1;
};

/// A reason of the pick list (`temp_rr`).
struct ReasonChoice {
    int64_t reason_no = 0;
    std::string reason;
};

/// The pick list `refund_reasons`: the refund rows of `reasons_for_refund_and_zv_orders` in
/// order of their text. Enter is bound to select_reason while it is open. Result 0 (Exit or
/// an empty list), -1 (Clear Reason) or the reason taken.
class RefundReasonList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "refund_reasons";
    std::string_view formName() const override { return kFormName; }

    RefundReasonList(core::Session& session, const order_entry::OrderState& order,
                     std::string_view item);
    ~RefundReasonList() override;
    RefundReasonList(const RefundReasonList&) = delete;
    RefundReasonList& operator=(const RefundReasonList&) = delete;

    const std::vector<ReasonChoice>& reasons() const { return m_reasons; }
    bool pastLimit() const { return m_pastLimit; }
    int current() const { return m_current; }
    void setCurrent(int row);
    /// A key pressed in the list: a bound key (Enter) runs its action; false otherwise.
    bool pressKey(std::string_view key);
    /// `select_reason` (double-click, Enter): takes the highlighted reason, unless it is 20 or
    /// 22 past the limit (the message, the list stays open); 30 shows its warning first.
    void select_reason();
    void exit();
    void clearReason();
    int64_t result() const { return m_result; }

private:
    core::Session& m_session;
    RefundReasonList* m_outer = nullptr;  // the list open before this one
    std::vector<ReasonChoice> m_reasons;
    bool m_pastLimit = false;
    int m_current = -1;
    int64_t m_result = 0;
};

/// The refund-reason pick list open now (the last opened), or nullptr.
[[nodiscard]] RefundReasonList* openRefundReasonList(core::Session& session);

/// The refund-reason dialog `refcomm`: the per-line screen with `datacfg.rr_by_line`, else
/// the refund dialog. False when it was left without a reason.
[[nodiscard]] bool refcomm(core::Session& session, order_entry::OrderState& order);
/// The zero-value reason dialog `zerocomm`: false when it was left without a reason.
[[nodiscard]] bool zerocomm(core::Session& session, order_entry::OrderState& order);
/// `refcomm_more_reasons`: 20 to 29, or 0 for no choice.
[[nodiscard]] int64_t refcomm_more_reasons(core::Session& session,
                                           const order_entry::OrderState& order, int64_t current,
                                           std::string_view item, bool editable);
/// `refund_reasons` for a line's item: 0, -1 or a reason number.
[[nodiscard]] int64_t refund_reasons(core::Session& session, const order_entry::OrderState& order,
                                     std::string_view item);

}  // namespace quorvane::order_dialogs

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "order_entry/order_state.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

// --- the gift-certificate dialog's texts ------------------------------------------------
inline constexpr std::string_view kGiftCertCaption = "Gift Certificate Number";
inline constexpr std::string_view kGiftCertHeading = "Gift Certificate Number";
inline constexpr std::string_view kGiftCertNumberLabel = "Gift Certificate Number:";
inline constexpr std::string_view kGiftCertSaveTip = "Save changes and close screen.";
inline constexpr std::string_view kGiftCertCancelTip = "Close screen.";
inline constexpr std::string_view kGiftCertCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kGiftCertDrawFailedText =
    "ERROR: Unable to get a unique gift certificate number.";
/// Shown, followed by the number, when a typed number is already another line's.
inline constexpr std::string_view kGiftCertHeldText =
    "This gift certificate number is already in use:  ";
/// Items whose number is only ever typed, never drawn.
inline constexpr std::string_view kElectronicGiftCertPrefix = "EGIFTCERT";
/// The entry box takes twelve characters; the line keeps the first ten.
inline constexpr std::size_t kGiftCertBoxWidth = 12;
inline constexpr std::size_t kGiftCertLineWidth = 10;

/// Draws the next gift-certificate number (GetRecNoNoValidate, "giftcert" / "gc_gcnum") into
/// `itGcnum`, right-aligned in `width` characters. When no number can be drawn it shows
/// kGiftCertDrawFailedText and leaves `itGcnum` as it was. Returns 0.
int GetNewGCNum(core::Session& session, std::string& itGcnum,
                std::size_t width = kGiftCertLineWidth);

/// Whether a gift-certificate number (leading and trailing blanks aside) is held by a line
/// other than the current one: another `ItemTemp` line of the order, or a stored `giftcert`
/// row of another line than `itemnum`. An empty number is held by no one.
[[nodiscard]] bool giftCertificateNumberHeld(core::Session& session, std::string_view number,
                                             int64_t itemnum);

/// The dialog `giftcert` ("Gift Certificate Number") on the current line of `ItemTemp`: it
/// shows the line's number, draws one for a line without (not for "EGIFTCERT" items), and
/// takes a typed replacement. Numbers drawn or shown and then given up go to `gclost`.
class GiftCertificateDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "giftcert";
    std::string_view formName() const override { return kFormName; }

    /// `current`: the line's number so far (blank for a new line). Nothing is drawn before
    /// open().
    GiftCertificateDialog(core::Session& session, OrderState& order, std::string current);

    /// The opening: the box takes the line's number, or a number drawn for a line without
    /// one; the box is disabled on a processed order.
    void open();

    /// The entry box (`m.it_gcnum`).
    const std::string& number() const { return m_number; }
    /// False once the order is processed: the number is shown but not changed.
    bool numberEnabled() const { return m_enabled; }
    /// Typing into the box, cut to twelve characters; refused (false) while it is disabled.
    bool setNumber(std::string typed);
    /// The number drawn at opening (blank when none was).
    const std::string& drawn() const { return m_drawn; }

    /// Save: a number held by another line is refused with a message and the dialog stays
    /// open (false). Otherwise the number shown at opening, when it was replaced, goes to
    /// `gclost`, the line's `it_gcnum` takes the box (its first ten characters), and the
    /// dialog closes (true).
    bool save();
    /// Cancel: a box that differs from the line's number asks kGiftCertCancelQuestion (No:
    /// the dialog stays open, false). Closing gives a number drawn for a line without one
    /// to `gclost` and puts the box back to the line's number.
    bool cancel();

    /// The number the dialog was saved with (as stored in the line), or nullopt when it was
    /// cancelled or is still open.
    const std::optional<std::string>& result() const { return m_result; }

private:
    core::Session& m_session;
    OrderState& m_order;
    std::string m_atOpening;  // the line's number
    std::string m_shown;      // the number shown once opened: drawn, the line's, or empty
    std::string m_drawn;
    std::string m_number;
    std::string m_item;
    int64_t m_itemnum = 0;
    int64_t m_lineRecno = 0;
    std::size_t m_width = kGiftCertLineWidth;
    bool m_enabled = true;
    std::optional<std::string> m_result;
};

/// Opens the dialog on the current line of `ItemTemp` through the session's screens: the
/// number saved, or nullopt on Cancel (OrderDialogs::giftCertificateNumber).
[[nodiscard]] std::optional<std::string> giftcert(core::Session& session, OrderState& order,
                                                  const std::string& current);

}  // namespace quorvane::order_entry

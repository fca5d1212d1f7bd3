#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "order_entry/order_state.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

inline constexpr std::string_view kDailySpecialsNotesStatusText = "Notes for Daily Specials.";

/// What the daily-specials dialog did.
struct DailySpecialsResult {
    /// At least one special was added as an order line.
    bool added = false;
    /// The dialog was left with its "Exit" button (`dsexit`).
    bool dsexit = false;
};

/// One row of the specials' list `dslist`.
struct DailySpecialRow {
    std::string dsitem;
    std::string dsdesc;
    int64_t quanto = 1;
    platform::Decimal dsunlist;
    platform::Decimal dsdisc;
    platform::Decimal itemtotal;
    std::string selstat = "No ";
    std::string descline;

    bool selected() const { return selstat == "Yes"; }
};

/// The list line of a special: item, description, quantity, price, discount and total.
[[nodiscard]] std::string dailySpecialLine(const DailySpecialRow& row);

/// The "Daily Specials" dialog `dailyspc`: the day's specials and their notes.
class DailySpecials : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "dailyspc";
    std::string_view formName() const override { return kFormName; }

    DailySpecials(core::Session& session, order_entry::OrderState& order);

    const std::vector<DailySpecialRow>& rows() const { return m_rows; }
    std::vector<std::string> listLines() const;
    int current() const { return m_current; }
    void setCurrent(int row);
    /// `dstotal`: the sum of the selected rows' totals.
    platform::Decimal total() const { return m_total; }
    /// `m.dsnotes`, a copy of `cfg.dsnotes` that is never stored.
    const std::string& notes() const { return m_notes; }
    void setNotes(std::string_view text) { m_notes = std::string(text); }

    /// Double-click or Enter: flips the highlighted row.
    void choose();
    void allYes();
    void allNo();
    /// "Add Item(s) to Order" (AddDSItem).
    void addItems();
    /// "Exit" (button, or File > Exit).
    void exit();
    /// Help > Table of Contents ("manual") and Help > About ("about") of the `dsmenu` bar.
    void help(std::string_view module);

    DailySpecialsResult result() const { return m_result; }

private:
    void totalAgain();

    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::vector<DailySpecialRow> m_rows;
    int m_current = -1;
    platform::Decimal m_total;
    std::string m_notes;
    DailySpecialsResult m_result;
};

/// The "Daily Specials" dialog `dailyspc`.
[[nodiscard]] DailySpecialsResult dailyspc(core::Session& session, order_entry::OrderState& order);

/// The daily-specials offer of a new order's first save (`DisplayDS`): `skipds` becomes
/// true; the dialog opens for a standard order when `cfg.dsnotes` is not empty or
/// `dailyspc` has rows, and `cfg.dsenddate` (today when empty) is not past. -1 when the
/// dialog was left otherwise than by "Exit" (specials were added: the save is refused so
/// the operator sees them), else 0.
[[nodiscard]] int DisplayDS(core::Session& session, order_entry::OrderState& order);

/// The promotion window `promomsg` of a source key: its promotion text under the title of
/// its description and " Promotion".
class PromotionMessage : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "promomsg";
    std::string_view formName() const override { return kFormName; }

    PromotionMessage(std::string title, std::string text)
        : m_title(std::move(title)), m_text(std::move(text)) {}

    const std::string& title() const { return m_title; }
    const std::string& text() const { return m_text; }
    /// "Continue".
    void proceed() { close(); }

private:
    std::string m_title;
    std::string m_text;
};

/// The promotion message `promomsg` of the order's source key (`advert`): shown when the
/// key's `promomsg` is not empty; nothing otherwise. When to call it is the source-key
/// field's and button's rule.
void promomsg(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_state.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

inline constexpr std::string_view kSkuNotInSkuDbfText = " SKU not found in SKU.DBF";
inline constexpr std::string_view kNoKeywordText = "You must enter a keyword before searching.";
inline constexpr std::string_view kNoMatchText = "No matches were found for this keyword.";
inline constexpr std::string_view kNothingSelectedText = "No items have been selected.";
inline constexpr std::string_view kSearchingText = " Searching... ";
inline constexpr std::string_view kSelectStatusText =
    "Double click (or highlight item and press <ENTER>) to change the select status.";
inline constexpr std::string_view kKeywordStatusText =
    "Enter keyword(s) (more than one word should be separated by a space)";

/// One row of the offer's list `csitems` (or of a keyword search, `tcsitem`).
struct CrossSellRow {
    std::string csItem;    // the item that triggered the offer; empty for a search row
    std::string csCsitem;  // the item offered
    std::string memo;
    std::string desc;
    int64_t qty = 1;
    platform::Decimal price;
    platform::Decimal total;
    std::string selstat = "No ";
    std::string descline;

    bool selected() const { return selstat == "Yes"; }
};

/// The list line of a cross-sell row: item, description, quantity, price and total.
[[nodiscard]] std::string crossSellLine(const CrossSellRow& row);

/// The distinct items whose keywords (`cskeywd`) hold every word of `text` (split at
/// blanks, upper case), in item order. The words are bound as values.
[[nodiscard]] std::vector<std::string> keywordItems(core::Session& session, std::string_view text);

/// The "Cross Sell Items" offer `crosssll` for the item just put on a line.
class CrossSellOffer : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "crosssll";
    std::string_view formName() const override { return kFormName; }

    CrossSellOffer(core::Session& session, order_entry::OrderState& order, std::string item);

    const std::vector<CrossSellRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);
    /// `cstotal`: the sum of the selected rows' totals.
    platform::Decimal total() const { return m_total; }
    /// The list as shown: the state, four blanks and the list line of each row.
    std::vector<std::string> listLines() const;
    /// Every control but "Exit" is disabled on a view-only or processed order.
    bool editable() const { return m_editable; }
    /// The cursor starts in the keyword box when the list is empty at opening.
    bool startsInKeyword() const { return m_startsInKeyword; }
    /// The keyword box should take the cursor (after a refused or failed search, Clear).
    bool keywordFocus() const { return m_keywordFocus; }

    /// Double-click or Enter: flips the highlighted row between "No " and "Yes".
    void choose();
    void allYes();
    void allNo();
    /// "Comments" of the highlighted row; kept in the list only.
    void setComment(std::string_view text);
    const std::string& keyword() const { return m_keyword; }
    void setKeyword(std::string_view text);
    /// The keyword box left: upper case, trimmed.
    void leaveKeyword();
    /// "Search" (KeywdSearch).
    void search();
    /// "Clear".
    void clearKeyword();
    /// "Add Item(s) to Order" (AddCSItem): the selected rows become order lines.
    void addItems();
    /// "Exit": nothing added (`csexit`).
    void exit();

    bool csexit() const { return m_csexit; }

private:
    void totalAgain();
    void loadOffer();
    CrossSellRow rowFor(std::string item) const;

    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::string m_item;
    std::vector<CrossSellRow> m_rows;
    int m_current = -1;
    platform::Decimal m_total;
    std::string m_keyword;
    bool m_editable = true;
    bool m_startsInKeyword = false;
    bool m_keywordFocus = false;
    bool m_csexit = false;
};

/// Whether `crosssll` holds at least one row for the item.
[[nodiscard]] bool hasCrossSellRows(core::Session& session, std::string_view item);

/// The "Cross Sell Items" dialog `crosssll` for `item`: adds the chosen items as order lines;
/// true (`csexit`) only when it was left with its "Exit" button.
[[nodiscard]] bool crosssll(core::Session& session, order_entry::OrderState& order,
                            const std::string& item);

/// The cross-sell step after an item was put on the current line (`GetCrossSell`), and of
/// the "Up Sell" button (`buttonPressed`): opens the offer when the item has cross-sell
/// rows and its stock record's `show_crsll` is on, or always from the button; after an
/// offer that was not left by "Exit" recomputes every line and the order's totals and the
/// line's list text (ProcessCS). `offer` stands in for the dialog (`crosssll` when empty).
/// Returns 0.
using CrossSellOfferFn =
    std::function<bool(core::Session&, order_entry::OrderState&, const std::string&)>;
int GetCrossSell(core::Session& session, order_entry::OrderState& order, bool buttonPressed,
                 const CrossSellOfferFn& offer = {});

}  // namespace quorvane::order_dialogs

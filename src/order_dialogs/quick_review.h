#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::order_dialogs {

inline constexpr std::string_view kReviewMode = "REVIEW";
inline constexpr std::string_view kOrdersMode = "ORDERS";
/// The screen's name in `form_settings`.
inline constexpr std::string_view kQuickReviewFormSetting = "Quick_Order_Review";
inline constexpr std::string_view kItemNotFoundText = " Item not found in SKUS table ";
inline constexpr std::string_view kNoCustomerText = "Unable to locate customer no.";

/// A colour number: red + 256 * green + 65536 * blue.
[[nodiscard]] constexpr int rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
inline constexpr int kPanelGrey = rgb(192, 192, 192);
inline constexpr int kPanelDarkRed = rgb(128, 0, 0);
inline constexpr int kPanelBlueViolet = rgb(128, 128, 255);
/// A colour chooser closed without a choice.
inline constexpr int kNoColorChosen = -1;

/// A text with the colour it is shown in (a panel's back colour or a text's fore colour).
struct ColoredText {
    std::string text;
    int color = 0;
    friend bool operator==(const ColoredText&, const ColoredText&) = default;
};

/// The quick review's status word of an order row: the first rule it meets.
[[nodiscard]] std::string quickReviewStatus(const platform::Record& order, platform::Date today);
/// "Standard", "Zero Value", ... in the type's text colour.
[[nodiscard]] ColoredText quickReviewType(std::string_view odrType);
/// "PENDING HOLD" / "DATE HOLD" / empty on the dark red (pending) or grey panel.
[[nodiscard]] ColoredText quickReviewHold(const platform::Record& order, platform::Date today);
/// "Completed" on the blue-violet panel, else empty on grey.
[[nodiscard]] ColoredText quickReviewMisc(const platform::Record& order);
/// "Shipped" on the blue-violet panel, else empty on grey.
[[nodiscard]] ColoredText quickReviewShipping(const platform::Record& order);
/// "Settled", "Authorized" or empty.
[[nodiscard]] std::string quickReviewPayment(const platform::Record& order);

/// One line of the lines grid.
struct QuickReviewLine {
    std::string item;
    std::string desc;
    int64_t quanto = 0;
    std::string itTotal;
    std::string giftwrap;
};

/// What the screen shows of the current row.
struct QuickReviewDisplay {
    std::string billTo;
    std::string shipTo;
    int64_t record = 0;
    ColoredText hold;
    ColoredText misc;
    ColoredText shipping;
    std::string payment;
    ColoredText type;
    std::string mop;
    std::string carrier;
    std::string status;
    /// The fields shown as stored, by field name, as text ("Order #:" `ordernum` ...).
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<QuickReviewLine> lines;
};

/// The read-only grid of the review's "Browse" over `order_review_orders_temp`.
class OrderReviewBrowse : public core::TableGrid {
public:
    explicit OrderReviewBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "order_review_browse";
};

/// A stored row (`keyField` equal to `key`) of a data-set table in a read-only grid named
/// `formName`, without the card fields named and without any safe-form column.
class RecordBrowse : public core::TableGrid {
public:
    RecordBrowse(core::Session& session, std::string_view formName, std::string_view table,
                 std::string_view keyField, int64_t key,
                 const std::vector<std::string>& cardFields);
};

/// The order menu's "Browse Record": the shown order's stored `orders` row in a read-only
/// grid, without any card column (number, security code, their safe forms).
class OrderRecordBrowse : public RecordBrowse {
public:
    OrderRecordBrowse(core::Session& session, int64_t ordernum);
    static constexpr std::string_view kFormName = "order_record_browse";
};

/// Shows the OrderRecordBrowse of the order until it is closed.
void browseOrderRecord(core::Session& session, int64_t ordernum);

/// The quick review `order_quick_review`: pages through `order_review_orders_temp` one order
/// at a time in order-number order; changes no order.
class OrderQuickReview : public platform::ScreenModel {
public:
    /// Opens on the work table open under `order_review_orders_temp` (builds the lines table,
    /// numbers the rows, shows the first).
    OrderQuickReview(core::Session& session, std::string mode);
    ~OrderQuickReview() override;
    static constexpr std::string_view kFormName = "order_quick_review";
    std::string_view formName() const override { return kFormName; }

    const std::string& callingform() const { return m_mode; }
    [[nodiscard]] int64_t total() const { return static_cast<int64_t>(m_recnos.size()); }
    /// 1-based position; 0 on an empty table.
    [[nodiscard]] int64_t position() const { return m_at + (m_recnos.empty() ? 0 : 1); }
    const QuickReviewDisplay& display() const { return m_display; }
    [[nodiscard]] bool topEnabled() const { return m_topEnabled; }
    [[nodiscard]] bool previousEnabled() const { return m_previousEnabled; }
    [[nodiscard]] bool nextEnabled() const { return m_nextEnabled; }
    [[nodiscard]] bool endEnabled() const { return m_endEnabled; }
    [[nodiscard]] bool viewOrderVisible() const { return m_mode != kOrdersMode; }
    /// The background colour recorded for the user, if any.
    [[nodiscard]] std::optional<int> backColor() const { return m_backColor; }

    void top();
    void previous();
    void next();
    void end();
    /// "Browse": the work table in a read-only grid; the row current there afterwards is shown.
    void browse();
    /// "Settings": the colour chooser's answer (kNoColorChosen leaves everything as it is);
    /// recorded in `form_settings`.
    void chooseColor(int color);
    /// "View Order": the order on the order screen in edit mode, until it closes.
    void viewOrder();
    void exit() { close(); }

private:
    void go(size_t at);
    void show();

    core::Session& m_session;
    std::string m_mode;
    platform::Table* m_orders = nullptr;
    std::vector<int64_t> m_recnos;  // the rows in order-number order
    size_t m_at = 0;
    QuickReviewDisplay m_display;
    bool m_topEnabled = true;
    bool m_previousEnabled = true;
    bool m_nextEnabled = true;
    bool m_endEnabled = true;
    std::optional<int> m_backColor;
};

/// Shows the quick review in a mode ("REVIEW" or "ORDERS") on the open orders work table,
/// until it is closed.
void order_quick_review(core::Session& session, std::string_view mode);

/// Builds `order_review_orders_temp` with every order of the customer `custnum` whose type
/// is not "E" (category and sort blank, no card data); returns its row count.
int64_t buildCustomerReviewOrders(core::Session& session, int64_t custnum);

/// The program `review_orders_for_current_customer`: the orders of the customer `m.custnum`
/// in the quick review, mode "ORDERS".
void review_orders_for_current_customer(core::Session& session);

}  // namespace quorvane::order_dialogs

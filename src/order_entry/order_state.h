#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

// Order kinds (`odr_type`). A quote without a customer is `Q` on the screen only.
inline constexpr char kStandardOrder = 'S';
inline constexpr char kZeroValueOrder = 'Z';
inline constexpr char kRefundOrder = 'R';
inline constexpr char kBackOrder = 'B';
inline constexpr char kEmptyParent = 'E';
inline constexpr char kQuote = 'Q';

// Order states (`odr_status`) and line states (`it_status`).
inline constexpr char kActive = 'A';
inline constexpr char kCancelled = 'D';
inline constexpr char kEmptyStatus = 'E';
inline constexpr char kLineRemoved = 'D';
inline constexpr char kLineNoLongerAvailable = 'N';

// The order engine's working tables, open as session areas under these aliases while an
// order is worked on.
inline constexpr std::string_view kOrdersWorkTable = "COrdsTmp";
inline constexpr std::string_view kLinesWorkTable = "ItemTemp";
inline constexpr std::string_view kLinkedLinesWorkTable = "LinkTemp";

/// The engine's own variables that the memory copy of an order carries beside the `orders`
/// and `cust` fields, as fields of the same record.
std::vector<platform::FieldDef> orderEngineFields();

/// The memory copy of the order being worked on (the `m.` variables of the order screen):
/// one record holding every `orders` field, the customer's `cust` fields except `sales_id`,
/// `cardtype`, `cardnum` and `exp` (and the card number's stored forms), and the engine's
/// own variables (orderEngineFields). A field that `orders` and `cust` share (`custnum`) is
/// the order's. Copying an OrderState copies every value: a save keeps one to return to.
class OrderState {
    std::shared_ptr<const platform::TableSchema> m_layout;

public:
    /// An order with every field empty, its layout taken from the session's declarations.
    explicit OrderState(core::Session& session);

    platform::Record vars;

    const platform::Value& get(std::string_view field) const { return vars.get(field); }
    void set(std::string_view field, const platform::Value& value) { vars.set(field, value); }
    bool has(std::string_view field) const { return vars.has(field); }

    /// A field read as a kind; an empty value reads as 0, "" or false.
    [[nodiscard]] platform::Decimal number(std::string_view field) const;
    [[nodiscard]] int64_t whole(std::string_view field) const;
    /// Text without trailing blanks.
    [[nodiscard]] std::string text(std::string_view field) const;
    [[nodiscard]] bool flag(std::string_view field) const;
    /// The first character of a one-character field, or '\0' when it is empty.
    [[nodiscard]] char code(std::string_view field) const;

    /// Copies every field `row` shares with this record (scatter); the others keep theirs.
    void readFrom(const platform::Record& row);
    /// Writes every field this record shares with `row` into it (gather).
    void writeTo(platform::Record& row) const;
    /// Reads the customer's fields of a `cust` row (all but the four the order owns).
    void readCustomer(const platform::Record& customer);
};

/// A write of an order that cannot go on (a refused lock, a line that is gone, a number
/// that cannot be drawn): thrown inside the save's transaction, which then rolls back
/// whole; the text is shown once the transaction has ended.
class OrderWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The dialogs the order engine opens, supplied by the order screen (and scripted in tests).
/// Each is shown while no row is locked: the engine asks before a save's write begins and
/// queues its notices until the write has ended.
class OrderDialogs {
public:
    virtual ~OrderDialogs() = default;

    /// The gift-certificate number dialog for the current line of `ItemTemp`: the number
    /// the user saved (right-aligned in ten characters, as stored), or nullopt on Cancel.
    /// `current` is the line's number so far (blank for a new line).
    virtual std::optional<std::string> giftCertificateNumber(core::Session& session,
                                                             OrderState& order,
                                                             const std::string& current) = 0;
    /// The no-longer-available notice of client 75 (`nla_message`) for an item.
    virtual void noLongerAvailable(core::Session& session, const std::string& item) = 0;
    /// The SKU notice (`sku_message`) with the stock record's warning text.
    virtual void skuNotice(core::Session& session, const std::string& sku,
                           const std::string& warning) = 0;
    /// The refund-reason dialog (`refcomm`): sets `reas_type` and `rorzvreasn` of the order,
    /// or, with reasons by line, `reason_no` and `reason_oth` of the `ItemTemp` lines. False
    /// when the user left it without a reason.
    virtual bool refundReason(core::Session& session, OrderState& order) = 0;
    /// The zero-value reason dialog (`zerocomm`): sets `reas_type` and `rorzvreasn`.
    virtual bool zeroValueReason(core::Session& session, OrderState& order) = 0;
    /// The daily-specials dialog (`dailyspc`): adds the chosen specials to `ItemTemp` through
    /// the line pricing; true when it added at least one line.
    virtual bool dailySpecials(core::Session& session, OrderState& order) = 0;
    /// The back-order warning (`bkodmess`) for the current line: true to back-order it.
    virtual bool backOrderWarning(core::Session& session, OrderState& order) = 0;
};

/// Dialogs for runs without the order screen (imports, club runs, batch tasks): no
/// certificate number, no reason, no specials; notices are shown as messages; an item short
/// of stock is back-ordered.
class BatchOrderDialogs : public OrderDialogs {
public:
    std::optional<std::string> giftCertificateNumber(core::Session& session, OrderState& order,
                                                     const std::string& current) override;
    void noLongerAvailable(core::Session& session, const std::string& item) override;
    void skuNotice(core::Session& session, const std::string& sku,
                   const std::string& warning) override;
    bool refundReason(core::Session& session, OrderState& order) override;
    bool zeroValueReason(core::Session& session, OrderState& order) override;
    bool dailySpecials(core::Session& session, OrderState& order) override;
    bool backOrderWarning(core::Session& session, OrderState& order) override;
};

/// What the session keeps for order entry (Session::part<OrderEntryState>()).
struct OrderEntryState {
    /// The dialogs of the order screen; nullptr: BatchOrderDialogs.
    OrderDialogs* dialogs = nullptr;
    /// The source key last entered on an order since start-up.
    std::string lastAdvert;
};

/// The dialogs the engine opens in this session.
[[nodiscard]] OrderDialogs& orderDialogs(core::Session& session);

/// The working table of an alias above (kOrdersWorkTable ...), made empty on first use.
platform::Table& orderWorkTable(core::Session& session, std::string_view alias);
/// `ItemTemp`, made empty on first use.
inline platform::Table& lineTable(core::Session& session) {
    return orderWorkTable(session, kLinesWorkTable);
}
/// Closes the three working tables (the screen's Cleanup).
void closeOrderWorkTables(core::Session& session);

/// Puts the selected work area back, and a line table on the order and row it had (on its
/// first row when that row is gone), however the scope ends.
class KeptLine {
public:
    KeptLine(core::Session& session, platform::Table& lines);
    /// Over `ItemTemp`.
    explicit KeptLine(core::Session& session);
    ~KeptLine();
    KeptLine(const KeptLine&) = delete;
    KeptLine& operator=(const KeptLine&) = delete;

    platform::Table& lines() { return m_lines; }

private:
    core::Session& m_session;
    std::string m_selected;
    platform::Table& m_lines;
    std::string m_order;
    int64_t m_recno = 0;
    bool m_eof = true;
    bool m_bof = false;
};

/// Whether a line state counts: empty or "A".
[[nodiscard]] bool isActiveLine(std::string_view itStatus);

}  // namespace quorvane::order_entry

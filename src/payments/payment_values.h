#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/secret.h"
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
class OrderState;
}  // namespace quorvane::order_entry

namespace quorvane::payments {

/// The payment screens' list of the orders a payment may cover, open under this alias
/// while a payment screen is.
inline constexpr std::string_view kPaymentOrdersTable = "tmpords";

// `tmpords.incl`: covered, not covered, not covered and not to be offered (back orders and
// historical orders).
inline constexpr std::string_view kIncluded = "YES";
inline constexpr std::string_view kNotIncluded = "No ";
inline constexpr std::string_view kNeverIncluded = "NO ";

// Method keys the code relies on (`pmtmthds.methodkey`).
inline constexpr std::string_view kCardMethodKey = "R";
inline constexpr std::string_view kCheckMethodKey = "C";
inline constexpr std::string_view kAccountMethodKey = "T";
inline constexpr std::string_view kGiftCertificateMethodKey = "G";
inline constexpr std::string_view kAccommodationMethodKey = "U";
// Method names the code relies on.
inline constexpr std::string_view kNoMethod = "None";
inline constexpr std::string_view kCardMethodName = "Credit Card";
inline constexpr std::string_view kAccountMethodName = "Payment On Account";
/// The method name is kAccountMethodName, whatever its case and surrounding blanks.
[[nodiscard]] bool isAccountMethodName(std::string_view name);
inline constexpr std::string_view kGiftCertificateMethodName = "Gift Certificate";
inline constexpr std::string_view kDinersClubName = "Diner's Club";

/// The vault contexts of the card number and the security code of orders and payments: one
/// pair for both tables, so the stored forms travel between a payment and its orders as
/// they are.
inline constexpr std::string_view kPaymentCardContext = "orders.cardnum";
inline constexpr std::string_view kPaymentCvvContext = "orders.cvv2";

/// The payment screens' own working values beside the `payments` and `cust` fields.
std::vector<platform::FieldDef> paymentScreenFields();

/// The working values of a payment screen (the `m.` variables of `payment` and
/// `payment_wexmoor`): one record holding every `payments` field, the customer's fields but
/// `sales_id` and the screen's own values (paymentScreenFields). `cardnum` and `cvv2` hold
/// the clear card number (digits) and security code while the screen is open; nothing of
/// them is stored but through the card columns below. The values also reach the order
/// screen's memory copy of the current order, which the payment procedures change.
class PaymentValues {
    std::shared_ptr<const platform::TableSchema> m_layout;

public:
    /// Values with every field empty, for the current order `order` (the order screen's
    /// memory copy, which must outlive this).
    PaymentValues(core::Session& session, order_entry::OrderState& order);

    core::Session& session() { return m_session; }
    /// The order screen's memory copy of the current order.
    order_entry::OrderState& order() { return m_order; }
    const order_entry::OrderState& order() const { return m_order; }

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

    /// Copies every field `row` shares with these values (scatter); the others keep theirs.
    void readFrom(const platform::Record& row);
    /// The customer's fields of a `cust` row but `sales_id`; `cardnum` becomes the clear
    /// number of the customer's card on file ("" when there is none or it cannot be read),
    /// `cvv2` stays as it was (customers keep no security code).
    void readCustomer(const platform::Record& customer);
    /// The fields of a `payments` row; `payccnum`, `ccnum_2` and `paycvv2` become the
    /// clear texts decrypted from their stored forms ("" when there are none).
    void readPayment(const platform::Record& payment);

    /// The field a refusal put the cursor in ("cardnum", "exp"...); the screen moves there
    /// and empties it.
    std::string focus;
    /// Asks the screen to draw the values again (a procedure's "refresh"); may be empty.
    std::function<void()> refresh;
    /// The screen is to close after the command (`ll_exit_form`).
    bool exitForm = false;

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
};

/// The card results of the current visit to the order screen: empty and 0 when the order
/// screen opens, set by the card exchanges, stored by the next save of a payment.
struct CardVisit {
    /// Card-processing history lines not yet stored in `payments.icvstatus`
    /// (`lc_icvstatus`), separated by carriage returns.
    std::string pendingHistory;
    /// The approval of the last single-card request (`lc_icv_authorization_code`).
    std::string authorizationCode;
    /// The amount the card software reported as settled (`ln_icv_settled_amount`).
    platform::Decimal settledAmount;
    /// The transaction code of the last card request ("C1"...; empty for none).
    std::string requestCode;
};

/// The card first entered in a new payment while the customer's screen is open, offered to
/// the customer's later new payments; kept in memory only.
struct RememberedCard {
    int64_t custnum = 0;
    /// The number as the card-number field showed it (dashes of the card type's mask).
    platform::Secret shownNumber;
    std::string exp;
    platform::Secret cvv2;
};

/// What the session keeps for payments (Session::part<PaymentsState>()).
struct PaymentsState {
    CardVisit visit;
    std::optional<RememberedCard> rememberedCard;
};

[[nodiscard]] PaymentsState& paymentsState(core::Session& session);
/// The order screen opened: the card results of its visit start empty.
void startCardVisit(core::Session& session);
/// The customer screen opened or started a new customer: no card is remembered.
void forgetRememberedCard(core::Session& session);

/// "<event> on <MM/DD/YYYY> At <hh:mm:ss AM> by User: <user ID>", a card-processing
/// history line.
[[nodiscard]] std::string cardHistoryLine(core::Session& session, std::string_view event);
/// Appends a card-processing history line to the visit's pending lines.
void addPendingHistory(core::Session& session, std::string_view event);
/// "MM/DD/YYYY hh:mm:ss AM" of now, the stamp of order history lines.
[[nodiscard]] std::string historyStamp(core::Session& session);

/// `tmpords`, open under kPaymentOrdersTable; made empty on first use.
[[nodiscard]] platform::Table& paymentOrders(core::Session& session);
/// A new empty `tmpords` in place of any earlier one.
platform::Table& makePaymentOrders(core::Session& session);
/// Closes `tmpords` (the screen closed).
void closePaymentOrders(core::Session& session);
/// True when a `tmpords.incl` text marks the order covered ("YES").
[[nodiscard]] bool isIncluded(const platform::Value& incl);

/// The card columns of a record (a `payments` row: `payccnum` or `ccnum_2`; an `orders`
/// row: `cardnum`) set from a clear number: the field the masked number, `<field>_enc` the
/// number encrypted, `<field>_hmac`, `<field>_first6`, `<field>_last4`. An empty number
/// empties them all. False (message shown, nothing set) for a text that is no card number
/// or when the vault cannot be opened.
[[nodiscard]] bool setCardColumns(core::Session& session, platform::Record& row,
                                  std::string_view field, std::string_view clearNumber);
/// The clear card number kept in the columns of `field` of a record; "" when there is none
/// or it cannot be decrypted.
[[nodiscard]] std::string clearCardNumber(core::Session& session, const platform::Record& row,
                                          std::string_view field);
/// A security code set into a record's `<field>` ("" or "***") and `<field>_enc`; an empty
/// code empties both. False (message shown, nothing set) when the vault cannot be opened.
[[nodiscard]] bool setCvvColumns(core::Session& session, platform::Record& row,
                                 std::string_view field, std::string_view clearCode);
/// The clear security code of a record's `<field>_enc`; "" when there is none.
[[nodiscard]] std::string clearCvv(core::Session& session, const platform::Record& row,
                                   std::string_view field);
/// The keyed hash of a card number's digits; "" without digits or vault.
[[nodiscard]] std::string cardHash(core::Session& session, std::string_view clearNumber);

}  // namespace quorvane::payments

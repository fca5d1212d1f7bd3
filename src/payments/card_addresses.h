#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::payments {

class PaymentValues;

inline constexpr std::string_view kCardFileNotFoundText = "Sorry - Credit card file not found.";
inline constexpr std::string_view kCardAddressCaption = "Credit Card Billing Address";
inline constexpr std::string_view kCardAddressNote =
    "It is only necessary to enter the Credit Card Address when it is different from the Bill "
    "To Address on the order.";
inline constexpr std::string_view kSaveCardQuestion = "Save changes to the current Credit Card?";
inline constexpr std::string_view kCancelCardQuestion =
    "Cancel changes to the current Credit Card?";
inline constexpr std::string_view kCardFileBusyText =
    "The credit card file is in use by another user.  Please try again.";

/// True when the data set holds the card file `cc_info`.
[[nodiscard]] bool cardFileExists(core::Session& session);

/// The key of `cc_info`'s tag `CNum_ccnum`: the customer number right-aligned in ten
/// characters and the keyed hash of the card number.
[[nodiscard]] std::string cardFileKey(int64_t custnum, std::string_view cardHash);

/// A card to record in `cc_info` for a customer. The number is the clear one (digits, dashes
/// allowed); it is stored only through the card columns. No security code is ever stored.
struct CardOnFile {
    int64_t custnum = 0;
    std::string number;
    std::string exp;
    /// As stored: the card type's letter (the save) or the brand name (the picker).
    std::string cardtype;
    std::string firstname;
    std::string lastname;
};

/// What recordCardOnFile does with a row the customer has for the card already.
enum class CardOnFileRule {
    AddOnly,       // leave it as it is
    AddOrRefresh,  // refresh its number columns, expiry, type and names
};

/// Records a customer's card in `cc_info`: one serial write of the table that looks the
/// customer and the card's keyed hash up on `CNum_ccnum` and appends the row only when it is
/// absent, so two sessions never record one card twice for a customer; a present row is
/// refreshed under `AddOrRefresh`. True when done or when there is nothing to do (no card
/// file, no number); false with a message when the vault cannot be opened or the table
/// stays locked by another session. Inside a caller's transaction it is a savepoint of it.
[[nodiscard]] bool recordCardOnFile(core::Session& session, const CardOnFile& card,
                                    CardOnFileRule rule);

/// The address fields of a card row, in the order the dialog's edit fields stand.
enum class CardAddressField { Addr, Addr2, City, State, Zip };
inline constexpr size_t kCardAddressFieldCount = 5;

/// The card picker (`ccaddress`): the customer's cards of `cc_info` in the list
/// `cc_for_this_cust` (brand padded to 16, number masked and laid out by the brand's mask,
/// expiry, then the billing address), the billing address of the current card edited, and
/// the card picked copied into the payment's working values.
class CardAddresses : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ccaddress";
    std::string_view formName() const override { return kFormName; }

    /// Opens for the payment's customer (`custnum`) and its shown card (`tmpcardnum`):
    /// records that card in `cc_info`, builds the list and makes that card current (the
    /// first row when the payment has no card).
    explicit CardAddresses(PaymentValues& values);
    ~CardAddresses() override;

    [[nodiscard]] int64_t customernumber() const { return m_custnum; }
    [[nodiscard]] size_t rowCount() const { return m_rows.size(); }
    /// A row of the list (a `cc_for_this_cust` record).
    [[nodiscard]] const platform::Record& row(size_t index) const { return m_rows.at(index); }
    /// The grid's cells: "Card Type", "Card #", "Expiration", "CVV2".
    [[nodiscard]] std::string cell(size_t row, size_t column) const;
    /// The current row; -1 when the list is empty.
    [[nodiscard]] int currentgridrow() const { return m_current; }
    /// " Customer: " and " Credit Card: " lines of the current row.
    [[nodiscard]] std::string customerLine() const;
    [[nodiscard]] std::string cardLine() const;
    /// What an edit field shows.
    [[nodiscard]] std::string address(CardAddressField field) const;
    [[nodiscard]] static size_t addressWidth(CardAddressField field);
    /// The change flag; it also enables "Save" and "Cancel".
    [[nodiscard]] bool ischanged() const { return m_changed; }

    /// Leaving an edit field with `text` (trimmed, cut to its width, the state in capitals):
    /// a value that differs from the stored one sets the change flag.
    void leaveAddress(CardAddressField field, std::string_view text);
    /// The grid moved to another row: with changes, the save question first; No keeps the
    /// card being edited current.
    void moveTo(size_t row);
    /// "Save": the save question when something changed, then the address written.
    void save();
    /// "Cancel": "Cancel changes to the current Credit Card?"; Yes shows the stored values.
    void cancel();
    /// The exit button: the save question when something changed, then the current card
    /// into the payment; closes.
    void pick();
    /// A double-click on a cell: the "Card Type", "Card #" and "Expiration" cells move there
    /// and pick; the "CVV2" cell does nothing.
    void doubleClick(size_t row, size_t column);
    /// The close box: closes without copying anything.
    void closeBox() { close(); }
    /// True once a card was copied into the payment.
    [[nodiscard]] bool picked() const { return m_picked; }

private:
    void rebuild();
    void showStored();
    void checkForChanges();
    void writeAddress();
    int rowOfHash(const std::string& hash) const;
    std::string clearNumberOf(const platform::Record& row) const;

    PaymentValues& m_values;
    core::Session& m_session;
    int64_t m_custnum = -1;
    std::unique_ptr<platform::WorkTable> m_list;
    std::vector<platform::Record> m_rows;
    std::vector<std::string> m_masks;  // the card-number mask of each row's brand
    std::string m_paymentHash;         // the keyed hash of the payment's card
    int m_current = -1;
    // The card being edited: its keyed hash, its number as listed, expiry and code.
    std::string m_editedHash;
    std::string m_creditcardnumber;
    std::string m_expirationdate;
    std::string m_cvv2number;
    std::array<std::string, kCardAddressFieldCount> m_address;
    bool m_changed = false;
    bool m_picked = false;
};

}  // namespace quorvane::payments

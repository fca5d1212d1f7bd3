#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "payments/card_entry.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::receivables {

// --- the texts of the account screens ---------------------------------------------------------
inline constexpr std::string_view kAccountGridHeading = "Payment on Account";
inline constexpr std::string_view kAccountEntryTitle = "Payment On Account";
inline constexpr std::string_view kAccountReportLayout = "account_history";
inline constexpr std::string_view kAccountPrintQuestion =
    "Display a report listing all payment on account transactions for this customer?";
inline constexpr std::string_view kNoAccountRowsText =
    "No payment on account transactions found for this customer.";
inline constexpr std::string_view kDefaultCardQuestion =
    "Use default customer credit card information?";
inline constexpr std::string_view kCancelEntryQuestion = "Cancel payment on account?";
inline constexpr std::string_view kNoTransnumText =
    "ERROR: Unable to get a unique transaction number.";
inline constexpr std::string_view kProcessWithIcvQuestion = "Process payment with IC Verify?";
inline constexpr std::string_view kNeedCardNumberText = "You must enter a credit number first.";
inline constexpr std::string_view kNeedExpiryText = "You must enter a credit expiration first.";
inline constexpr std::string_view kEntryCancelledText = "Payment on Account transaction cancelled.";
inline constexpr std::string_view kAmountMask = "99999999.99";

/// Colours of the grid's rows (red, green, blue).
struct GridColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const GridColor&, const GridColor&) = default;
};
inline constexpr GridColor kDebitRowColor{225, 0, 0};
inline constexpr GridColor kOtherRowColor{0, 0, 128};

/// One row of the account grid as it is shown.
struct AccountGridRow {
    platform::Date transdate;
    std::string transtype;
    platform::Decimal amount;
    std::string enteredBy;
    /// The method name of the row's `source`; "" when none matches.
    std::string source;
    /// `p_cardnum` (masked) for a card row, else `checknum`.
    std::string reference;
    GridColor color;
};

/// One posting of an account entry as the posting screen holds it.
struct AccountEntry {
    int64_t custnum = 0;
    platform::Date transdate;
    std::string transtime;
    platform::Decimal amount;
    /// The chosen method (its name and key), "Check" at first.
    std::string method;
    std::string methodKey;
    std::string checknum;
    std::string comments;
    std::string cardType;
    /// The card number in the clear as typed or from the customer's default card; shown
    /// masked when it came from the default card.
    std::string cardNumber;
    bool cardFromDefault = false;
    std::string expires;
    std::string approval;
    int64_t transnum = 0;
};

/// The posting screen `payment_on_account` ("Payment On Account"): one entry for the
/// customer at a time, posted by "Credit Account" or "Debit Account"; after each post or
/// cancellation a fresh entry begins. Card data lives only in the entry, in memory, and
/// reaches the store through the vault.
class AccountEntryScreen : public platform::ScreenModel {
public:
    AccountEntryScreen(core::Session& session, int64_t custnum,
                       std::vector<payments::PaymentMethod> methods,
                       std::vector<payments::PaymentMethod> cardTypes);

    static constexpr std::string_view kFormName = "payment_on_account";
    std::string_view formName() const override { return kFormName; }

    const AccountEntry& entry() const { return m_entry; }
    const std::vector<payments::PaymentMethod>& methods() const { return m_methods; }
    const std::vector<payments::PaymentMethod>& cardTypes() const { return m_cardTypes; }

    bool creditEnabled() const { return m_postEnabled; }
    bool debitEnabled() const { return m_postEnabled; }
    bool cardFieldsEnabled() const { return m_cardFields; }
    /// The object name of the box the focus is on ("txtTransdate", "txtAmount", ...).
    const std::string& focus() const { return m_focus; }
    /// Counts the times the screen put the focus somewhere, so a view moves it only then.
    int focusMoves() const { return m_focusMoves; }

    /// The amount as the box shows it (mask 99999999.99).
    [[nodiscard]] std::string amountText() const;
    /// The card number as the box shows it: laid out in the brand's mask, masked when it
    /// came from the customer's default card.
    [[nodiscard]] std::string cardNumberText() const;
    /// The card number box's input mask (the chosen brand's).
    const std::string& cardMask() const { return m_cardMask; }

    void setTransdate(platform::Date date);
    /// False, the box unchanged, for a text that is no amount the mask takes.
    bool setAmountText(std::string_view typed);
    /// Leaving the amount: both post buttons enabled when it is not zero.
    void leaveAmount();
    /// Choosing a payment source by its row in the method list.
    void chooseMethod(int row);
    /// Choosing a card type by name; false when the focus stays on the type.
    bool chooseCardType(std::string_view name);
    void setCardNumber(std::string_view typed);
    /// Leaving the card number: false when the focus stays on it.
    bool leaveCardNumber();
    void setExpires(std::string_view typed);
    /// Leaving the expiry: false ("Invalid credit card expiration date.") for a past month.
    bool leaveExpires();
    void setChecknum(std::string_view text) { m_entry.checknum = text; }
    void setComments(std::string_view text) { m_entry.comments = text; }
    void setApproval(std::string_view text) { m_entry.approval = text; }

    /// `post_transaction` with "CREDIT" or "DEBIT"; true when a row was posted.
    bool postTransaction(bool credit);
    void creditAccount() {
        guarded([this] { (void)postTransaction(true); });
    }
    void debitAccount() {
        guarded([this] { (void)postTransaction(false); });
    }
    /// "Exit": at once for a zero amount, else after kCancelEntryQuestion.
    void exit();

private:
    void freshEntry();
    void focusOn(std::string name);

    core::Session& m_session;
    std::vector<payments::PaymentMethod> m_methods;
    std::vector<payments::PaymentMethod> m_cardTypes;
    payments::PaymentMethodLists m_lists;
    AccountEntry m_entry;
    std::string m_amountText;
    std::string m_cardMask;
    bool m_postEnabled = false;
    bool m_cardFields = false;
    std::string m_focus = "txtTransdate";
    int m_focusMoves = 0;
};

/// The account screen `payment_on_account_grid` ("Payment on Account"): the customer's
/// rows in entry order, the balance, "Add Payment" (the user's `actpayment`), the
/// per-customer report and Exit.
class AccountGridScreen : public platform::ScreenModel {
public:
    /// `shownBalance`: the balance as the customer details screen holds it.
    AccountGridScreen(core::Session& session, int64_t custnum, platform::Decimal shownBalance);

    static constexpr std::string_view kFormName = "payment_on_account_grid";
    std::string_view formName() const override { return kFormName; }

    int64_t custnum() const { return m_custnum; }
    const std::vector<AccountGridRow>& rows() const { return m_rows; }
    platform::Decimal balance() const { return m_balance; }
    /// "$" and the balance in the mask 99999999.99.
    [[nodiscard]] std::string balanceText() const;
    bool addPaymentEnabled() const { return m_canAdd; }

    /// "Add Payment": the posting screen on a fresh entry; the balance and rows read again
    /// when it closes.
    void addPayment();
    /// "Print" (the question first, then the printer dialog) and "Preview".
    void print();
    void preview();
    void exit();

private:
    void reload();
    void runReport(bool print);

    core::Session& m_session;
    int64_t m_custnum = 0;
    platform::Decimal m_balance;
    bool m_canAdd = false;
    std::vector<AccountGridRow> m_rows;
};

/// The two lists of the posting screen from `pmtmthds`: the methods that are no card brand
/// and not "Y", and the card brands with a `displayord`, each by `displayord`.
[[nodiscard]] std::pair<std::vector<payments::PaymentMethod>, std::vector<payments::PaymentMethod>>
accountEntryLists(core::Session& session);

/// Fills the work table `report` with the customer's rows joined with its name, by
/// `transdate`, debits negative; the number of rows.
int64_t buildAccountReportRows(core::Session& session, int64_t custnum);

/// Registers the module "payment_on_account_grid" (the customer details screen's "Payment
/// On Account"; its argument is the customer number).
void registerAccountModules(core::Modules& modules);

}  // namespace quorvane::receivables

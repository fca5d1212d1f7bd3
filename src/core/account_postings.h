#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// The two kinds of movement on a customer's account (`transtype` of `payment_on_account`).
inline constexpr std::string_view kAccountCredit = "CREDIT";
inline constexpr std::string_view kAccountDebit = "DEBIT";

/// The vault context the card number of an account row is encrypted under.
inline constexpr std::string_view kAccountCardContext = "payment_on_account.p_cardnum";

/// One movement of money on a customer's account: the row of `payment_on_account` and the
/// change of `cust.balance` it stands for.
struct AccountPosting {
    /// Drawn by the caller through GetRecNo before its transaction (numbers commit at once).
    int64_t transnum = 0;
    int64_t custnum = 0;
    bool credit = true;
    /// Stored as its absolute value; the direction is `credit` alone.
    platform::Decimal amount;
    /// A debit that only goes through when the stored balance covers it.
    bool onlyWhatBalanceCovers = false;
    std::string checknum;
    std::string comments;
    /// Further fields of the row (`source`, `sales_id`, `approval`, `paynum`, `p_cardtype`,
    /// `p_expires`, `transdate`, `transtime`); `transdate`/`transtime` default to now.
    std::vector<std::pair<std::string, platform::Value>> fields;
    /// The card number in the clear (any dashes); stored only through the card vault:
    /// `p_cardnum` masked, the number encrypted, its keyed hash, first six and last four.
    std::string cardNumber;
};

enum class PostingOutcome {
    Posted,
    /// A debit the balance does not cover: nothing written.
    NotCovered,
    /// No such customer: nothing written.
    NoCustomer,
    /// A card number was given and the vault cannot be opened: nothing written.
    NoVault,
};

/// Appends the row and moves the customer's stored `balance` by the amount (`balance =
/// balance ± amount`, never a value written back), as one step: a savepoint inside the
/// caller's transaction, so the row and the balance land with whatever the caller writes or
/// not at all. The debit rule is one conditional update whose row count decides. Takes the
/// customer's record lock when the session does not hold it; throws StoreError(RecordLocked)
/// when another session keeps it. Shows nothing; the session's open copies of `cust` and
/// `payment_on_account` are not read again (the caller refreshes what it shows).
[[nodiscard]] PostingOutcome postAccountTransaction(Session& session,
                                                    const AccountPosting& posting);

/// Sets a posting flag of a payment (`payaccproc` or `payaccover`) when it is not set yet,
/// by one conditional update in the caller's transaction: true when this call set it (the
/// money may move now), false when it was set already (by an earlier run or another
/// workstation) or the payment is missing. Takes the payment's record lock when the session
/// does not hold it, as a write does.
[[nodiscard]] bool claimPaymentFlag(Session& session, int64_t paynum, std::string_view flag);

/// The customer's stored balance, read afresh; 0 when there is no such customer.
[[nodiscard]] platform::Decimal storedBalance(Session& session, int64_t custnum);

/// True when an account row with that `transnum` exists.
[[nodiscard]] bool accountTransactionExists(Session& session, int64_t transnum);

}  // namespace quorvane::core

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::customers {

inline constexpr std::string_view kNoNameText =
    "A customer must contain at least a last name or a company.";
inline constexpr std::string_view kNoSourceKeyText = "A customer record must include a Source Key.";
inline constexpr std::string_view kNoCustNumText = "ERROR: Unable to get a unique custnum";
inline constexpr std::string_view kHasOrderedText =
    "You cannot delete a customer who has ordered.  You can mark it as inactive.";
inline constexpr std::string_view kIsShipToText =
    "You cannot delete a customer which is a ship-to customer for an existing order.  You can "
    "mark it as inactive.";

/// The fields of `cust` that only their own procedures write: the order totals
/// (CalcCustTotals, the archive run), the account balance (payments) and the card columns
/// (storeCustomerCard). SaveRec in EDIT never writes them.
inline constexpr std::string_view kOwnWriterFields[] = {
    "gross",        "ord_freq",       "avgtotal",      "lastodate", "last_ad",  "archgross",
    "archodrfrq",   "archlstodt",     "archlstadv",    "balance",   "cardnum",  "cardnum_enc",
    "cardnum_hmac", "cardnum_first6", "cardnum_last4", "cvv2",      "cvv2_enc",
};

/// The customer a screen edits: the edit copy and what the save needs beside it.
struct CustomerEdit {
    platform::Record copy;    // every field of `cust`, memo included
    platform::Record loaded;  // the stored row as last read or written
    std::string aemode;       // "ADD", "EDIT", or "" (decided by custnum)
    std::string focus;        // after a refusal: the field to correct ("lastname", "custadvert")
};

/// A CustomerEdit on the layout of `cust`, every field blank.
[[nodiscard]] CustomerEdit blankCustomerEdit(core::Session& session);
/// Copies the current row of `cust` into copy and loaded (mode "EDIT").
void loadCustomerEdit(platform::Table& cust, CustomerEdit& edit);

/// GetCustNum: 0, or -1 after "ERROR: Unable to get a unique custnum". Keeps the order of
/// `cust`; a failure leaves the copy's number as it was.
[[nodiscard]] int GetCustNum(core::Session& session, CustomerEdit& edit);

/// SaveRec on the session's `cust` table: in "EDIT" it stands on the shown row, which this
/// session holds locked. 0 when stored (mode "EDIT", `cust` on the row, locked, loaded ==
/// copy), -1 when refused (message shown, focus set, nothing written). The caller puts its
/// display values back first (UnPrepareDisplay). ADD draws the number, then inserts the whole
/// row in one write; EDIT writes only the fields that differ from `loaded` (never the totals,
/// `balance` or the card columns, which their own procedures write); a stored `cvv2` is cleared.
/// A clear card number typed into the copy's `cardnum` is stored through the card procedure
/// (customer_card.h): the row keeps only its masked form, and an empty `cardnum` clears it.
[[nodiscard]] int SaveRec(core::Session& session, platform::Table& cust, CustomerEdit& edit);

/// CalcCustTotals: 0. Writes the totals into the row (`cust` on it, locked) and the copy.
[[nodiscard]] int CalcCustTotals(core::Session& session, platform::Table& cust, CustomerEdit& edit);

/// The short totals after an order opened from the search: every order of the customer but
/// a cancelled one counts, whatever its type; `gross`, `ord_freq`, `lastodate`, `last_ad` and
/// `custtype` are written into the row and the copy (the archived values, the average, the
/// revision and contact dates are left alone). No counted order leaves `lastodate` empty.
void shortCustTotals(core::Session& session, platform::Table& cust, CustomerEdit& edit);

/// The delete rule: false after its message when an order of the data set or of an archived
/// year names the customer as bill-to or ship-to.
[[nodiscard]] bool customerMayBeDeleted(core::Session& session, int64_t custnum);

/// Flags the current `cust` row (locked) and its `orvlcust` rows deleted in one transaction
/// and unlocks the row; false (nothing changed, message shown) when the write fails.
[[nodiscard]] bool deleteCustomer(core::Session& session, platform::Table& cust);

/// The expiry rule run as the customer screen opens: nothing when `cp_expires` is empty or
/// not past. The "Subscription Expired" comment and the reset of `cust` to type 1 are written
/// in one transaction; when no comment number can be had nothing changes (the rule runs
/// again at the next opening). The pop-up of the comment is the screen's.
void applyPurchaseTypeExpiry(core::Session& session, platform::Table& cust, CustomerEdit& edit);

/// The title and text of the expiry comment for a type name and expiry date (the name
/// padded to 15 characters, the date as MM/DD/YYYY, the name of type 1 after the line end).
[[nodiscard]] std::pair<std::string, std::string> expiryCommentText(std::string_view typeName,
                                                                    const platform::Date& expires,
                                                                    std::string_view typeOneName);

}  // namespace quorvane::customers

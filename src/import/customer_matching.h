#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/customer_duplicates.h"
#include "import/import_run.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Dialect;
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

/// The work table of candidate customers (every `cust` field), rebuilt by each search.
inline constexpr std::string_view kTmpdups = "tmpdups";

inline constexpr std::string_view kShippedToCustomerText = "Order being shipped to customer# ";
inline constexpr std::string_view kSelectedCustomerMissingText =
    "Unable to find and update selected customer ";
inline constexpr std::string_view kNoCustomerNumberText =
    "Unable to get unique customer number for ";
/// The refusal of a row whose customer, named by its number, another user holds.
inline constexpr std::string_view kNamedCustomerLockedText =
    "Customer record is locked by another user: ";

/// The settings of the process being run (the current row of `import_orders_programs`) and
/// of the installation that the customer and ship-to steps read.
struct CustomerSettings {
    bool useExNos = false;
    bool useCcDedup = false;
    std::string dedup;  // upper-cased, trimmed
    int64_t ddupeLvl = 0;
    std::string caddrcase;  // upper-cased, blanks removed
    std::string impCode;
    std::string salesId;
    std::string advert;
    int versioncode = 0;
    bool usewebcode = false;  // switches.usewebcode
};

/// The settings above; a session without a current process row reads them all empty.
[[nodiscard]] CustomerSettings customerSettings(core::Session& session);

/// How a text of a customer compares with a staged text; case never counts.
enum class TextMatch {
    Same,        // equal, trailing blanks not counted
    Agrees,      // equal as far as the shorter of the two reaches (an empty text agrees)
    BeginsWith,  // the customer's text starts with the staged one
};

/// The one comparison of the matching rules, in memory: `customer` against `staged` by
/// `how`, both upper-cased, over their first `first` characters when `first` is not 0.
[[nodiscard]] bool textMatches(std::string_view customer, std::string_view staged, TextMatch how,
                               size_t first = 0);

/// The same comparison as a condition of a `cust` search: each term compares a column of
/// `cust` (alias "c.") with a bound value, LIKE patterns escaped, so no staged text ever
/// changes the statement.
class MatchRule {
public:
    explicit MatchRule(const platform::Dialect& dialect) : m_dialect(dialect) {}

    /// The column's text against `staged` by `how`, over the first `first` characters of
    /// both when `first` is not 0.
    void text(std::string_view column, std::string_view staged, TextMatch how, size_t first = 0);
    /// The card's keyed hash column against the staged hash: equal, or either side empty.
    void cardAgrees(std::string_view hashColumn, std::string_view stagedHash);
    /// The card's keyed hash column equal to the staged hash (two empty cards are the same).
    void cardSame(std::string_view hashColumn, std::string_view stagedHash);
    /// A text column exactly equal to `value` (trailing blanks aside), case counting.
    void exact(std::string_view column, std::string_view value);
    /// An integer column equal to `value`.
    void equals(std::string_view column, int64_t value);

    const std::string& where() const { return m_where; }
    const std::vector<platform::Value>& params() const { return m_params; }

private:
    void add(const std::string& condition);

    const platform::Dialect& m_dialect;
    std::string m_where;
    std::vector<platform::Value> m_params;
};

/// Replaces the work area `tmpdups` by the undeleted `cust` rows that meet `rule`, in the
/// table's natural order, the first row current.
platform::Table& buildTmpdups(core::Session& session, const MatchRule& rule);

/// The staged card's keyed hash: `card_num_hmac`, or the hash of the digits of a clear
/// `card_num`; "" when the row has no card.
[[nodiscard]] std::string stagedCardHash(core::Session& session, const platform::Record& row);
/// The staged card number in the clear (decrypted from `card_num_enc`, or a clear
/// `card_num`); "" when there is none or it cannot be read.
[[nodiscard]] std::string stagedCardNumber(core::Session& session, const platform::Record& row);

/// Where a text goes under the process's `caddrcase`.
enum class CaseClass {
    NameOrAddress,  // names, addresses, city, company, province
    StateOrCountry,
    Unchanged,  // ZIP code, phone
};
/// `text` cased by `caddrcase` (upper-cased, blanks removed): "UPPERCASE..." upper case,
/// "PROPERCASE..." proper case for names and upper for state and country; else unchanged.
[[nodiscard]] std::string addressCase(std::string_view text, std::string_view caddrcase,
                                      CaseClass what);
/// The code of the `country` row whose `countrynm` is the same as `name`; nullopt when
/// `name` is empty or no row has it.
[[nodiscard]] std::optional<std::string> countryCode(core::Session& session, std::string_view name);
/// The same, each name read once a run (kept in `run.countryCodes`).
[[nodiscard]] std::optional<std::string> countryCode(ImportRun& run, std::string_view name);
/// The first three characters of `oper_id`, or the process's sales id when those are blank.
[[nodiscard]] std::string importSalesId(const platform::Record& row,
                                        const CustomerSettings& settings);

/// The `field` values (`custnum` or `shiptocust`) of the orders that are not drop-ship
/// orders and whose `oth_odrnum` begins with `dsOrderno` written as text, each once.
[[nodiscard]] std::vector<int64_t> dropShipOriginValues(core::Session& session, int64_t dsOrderno,
                                                        std::string_view field);
/// The form the alternate customer number is stored and found in: the staged number padded
/// to 47 characters (the customer's field less the import code), then the process's import
/// code without blanks.
[[nodiscard]] std::string storedAltCustNum(std::string_view altcustnum, std::string_view impCode);
/// True when the customer `custnum` is on file.
[[nodiscard]] bool customerExists(core::Session& session, int64_t custnum);
/// The session's `cust` work area, opened when it is not, in `custnum` order.
platform::Table& custArea(core::Session& session);
/// Finds the customer in `cust` by number (in `custnum` order, whatever order the table
/// was left in); true when found, the table on it.
[[nodiscard]] bool seekCustomer(platform::Table& cust, int64_t custnum);

/// What `custdups` is opened with for a staged row's bill-to: its values, its card masked
/// (and its keyed hash for the comparison), the " Imported Name" line, and `where`.
[[nodiscard]] CustDupsRequest billToDupsRequest(core::Session& session,
                                                const platform::Record& stagedRow,
                                                CallLocation where);

/// Rebuilds `tmpdups` with the possible duplicates of the staged row's bill-to customer (the
/// web rule, or the exact rule of the search and then the process's duplicate level) and
/// answers true when it holds at least one. Reads only; `sourceCode` is the run's (empty
/// from the review grid).
[[nodiscard]] bool need_select_cust(core::Session& session, const platform::Record& stagedRow,
                                    std::string_view sourceCode);

/// Decides the bill-to customer of `run.row` into `run.customerDecision`: the identifier
/// rules, the duplicate search and, when it finds candidates, the dialog `custdups`. Reads
/// and asks; writes nothing. A customer named by its number (`use_ex_nos`) that another user
/// holds is decided as a refusal, which addcust reports.
void prepareCustomer(ImportRun& run);

/// Writes what prepareCustomer decided, inside the caller's transaction: the found
/// customer's update under LockCust, the chosen candidate's update, or a new customer
/// (number from GetRecNo unless the process keeps the staged one), the order statistics
/// and the comment. Sets `run.orderCustomer`, the row's `custadded` and `dvpcustnum`, and
/// `run.counts.newCustomers`. 0 when done; -1 with `run.refusal` set when no number could
/// be had or the decision was a refusal.
[[nodiscard]] int addcust(ImportRun& run);

}  // namespace quorvane::import

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::platform {
class Dialect;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {

// The SQL pieces the report selections share. Every value a user typed or chose is bound;
// only column and table names (from the registry and the report's own text) are spliced.

/// The conditions of a selection's WHERE clause with their bound values, in text order.
class SqlConditions {
public:
    /// Adds one condition (its `?` placeholders bound to `params`, in order).
    void add(std::string condition, std::vector<platform::Value> params = {});
    /// Adds the conditions and values of another set after these.
    void append(const SqlConditions& other);

    /// " WHERE a AND b ..."; "" when there is no condition.
    [[nodiscard]] std::string where() const;
    /// "a AND b ..."; "1 = 1" when there is no condition (for an ON or an AND after text).
    [[nodiscard]] std::string joined() const;
    const std::vector<std::string>& conditions() const { return m_conditions; }
    const std::vector<platform::Value>& params() const { return m_params; }
    bool empty() const { return m_conditions.empty(); }

private:
    std::vector<std::string> m_conditions;
    std::vector<platform::Value> m_params;
};

/// The date test of a basis column: `column` between `begin` and `end`, both included. An
/// empty date is the stored empty date, lower than every date: an empty begin admits the
/// rows whose basis date is empty too, an empty end admits only those.
void addDateTest(SqlConditions& where, std::string_view column, platform::Date begin,
                 platform::Date end);

/// The sales ID test: `column` begins with the typed ID, trailing blanks removed (a full
/// three-character ID selects that ID only); the prefix is bound as an escaped LIKE pattern,
/// so '%' and '_' match themselves. Nothing is added for a blank ID.
void addSalesIdTest(SqlConditions& where, const platform::Dialect& dialect,
                    std::string_view column, std::string_view salesId);

/// A text prefix test of any column (a typed key or state prefix), as addSalesIdTest: the
/// prefix with trailing blanks removed, escaped and bound; nothing for a blank prefix.
void addPrefixTest(SqlConditions& where, const platform::Dialect& dialect,
                   std::string_view column, std::string_view prefix);

/// The source-key test: with `allskeys` nothing; otherwise `column` equals the `advert` of a
/// row of the work table `useditem` (its SQL name `useditemSql`), so no row passes while no
/// key is chosen.
void addSourceKeyTest(SqlConditions& where, std::string_view column, bool allskeys,
                      std::string_view useditemSql);

/// The common exclusions of a selection over an order table (short name `o`): cancelled
/// orders (`odr_status` 'D') and empty parents (`odr_status` 'E' or `odr_type` 'E').
void addLiveOrderTest(SqlConditions& where, std::string_view o);

// --- money in exact figures ------------------------------------------------------------------
//
// Money columns hold cents exactly on PostgreSQL (NUMERIC) but binary approximations on
// SQLite (REAL, rounded to the field's decimals on every write). Sums, shares and roundings
// are therefore computed on whole numbers of cents: cents() turns a stored amount into an
// exact integer on both engines, the integer arithmetic below rounds half away from zero, and
// money() turns cents back into an amount a money column takes. Results are equal on both
// engines.

/// The whole number of hundredths (10^decimals units in general) of a stored amount: a 64-bit
/// integer expression.
[[nodiscard]] std::string cents(const platform::Dialect& dialect, std::string_view amount,
                                int decimals = 2);
/// SUM of cents(amount) over the group as a 64-bit integer; 0 for no rows.
[[nodiscard]] std::string sumCents(const platform::Dialect& dialect, std::string_view amount,
                                   int decimals = 2);
/// `numerator` / `denominator` (64-bit integer expressions) rounded half away from zero to a
/// whole number; 0 when the denominator is 0.
[[nodiscard]] std::string roundedQuotient(const platform::Dialect& dialect,
                                          std::string_view numerator,
                                          std::string_view denominator);
/// The share `part` / `whole` of `amount` (all three in cents), in cents rounded half away
/// from zero; 0 when `whole` is 0.
[[nodiscard]] std::string shareCents(const platform::Dialect& dialect, std::string_view part,
                                     std::string_view whole, std::string_view amount);
/// Cents rounded half away from zero to whole units (12.50 gives 13, -12.50 gives -13), as a
/// whole number of units.
[[nodiscard]] std::string wholeUnits(const platform::Dialect& dialect, std::string_view centsExpr);
/// Cents as an amount for a money column (exact on both engines once stored).
[[nodiscard]] std::string money(const platform::Dialect& dialect, std::string_view centsExpr,
                                int decimals = 2);

}  // namespace quorvane::reports::frame

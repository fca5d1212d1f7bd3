/*
 * Builds SQL text and runs none of it. SqlConditions gathers conditions and their values in two
 * lists, which the add...Test functions extend; a caller joins the text and binds params() in the
 * same order. The money functions return expressions that nest in one another, with
 * roundedQuotient doing the rounding for shareCents and wholeUnits, while Dialect supplies the
 * conversions that depend on the engine.
 */
#include "reports/frame/report_sql.h"

#include <utility>

#include "platform/store/dialect.h"

namespace quorvane::reports::frame {

using platform::Value;

// The number of `?` in the condition must equal the number of params: values are matched by
// position alone, so one too many or too few would shift those of all later conditions.
void SqlConditions::add(std::string condition, std::vector<Value> params) {
    m_conditions.push_back(std::move(condition));
    for (Value& value : params) {
        m_params.push_back(std::move(value));
    }
}

void SqlConditions::append(const SqlConditions& other) {
    m_conditions.insert(m_conditions.end(), other.m_conditions.begin(), other.m_conditions.end());
    m_params.insert(m_params.end(), other.m_params.begin(), other.m_params.end());
}

std::string SqlConditions::where() const {
    return m_conditions.empty() ? std::string() : " WHERE " + joined();
}

// Each condition gets its own parentheses, so an OR inside one stays contained: "a = ? OR b = ?"
// and "c = ?" give "(a = ? OR b = ?) AND (c = ?)".
std::string SqlConditions::joined() const {
    if (m_conditions.empty()) {
        return "1 = 1";
    }
    std::string out;
    for (const std::string& condition : m_conditions) {
        out += (out.empty() ? "(" : " AND (") + condition + ")";
    }
    return out;
}

void addDateTest(SqlConditions& where, std::string_view column, platform::Date begin,
                 platform::Date end) {
    // The empty date is stored as the lowest date, so the plain comparison is the rule.
    where.add(std::string(column) + " >= ? AND " + std::string(column) + " <= ?",
              {Value(begin), Value(end)});
}

void addPrefixTest(SqlConditions& where, const platform::Dialect& dialect,
                   std::string_view column, std::string_view prefix) {
    const std::string typed = platform::rtrim(prefix);
    if (typed.empty()) {
        return;
    }
    where.add(dialect.likeCondition(column),
              {Value(platform::likePattern(typed, platform::LikeMatch::Prefix))});
}

void addSalesIdTest(SqlConditions& where, const platform::Dialect& dialect,
                    std::string_view column, std::string_view salesId) {
    addPrefixTest(where, dialect, column, salesId);
}

// IN, unlike a join, does not repeat a row when the work table holds the same advert twice.
void addSourceKeyTest(SqlConditions& where, std::string_view column, bool allskeys,
                      std::string_view useditemSql) {
    if (allskeys) {
        return;
    }
    where.add(std::string(column) + " IN (SELECT u.advert FROM " + std::string(useditemSql) +
              " u)");
}

// A null status or type makes its comparison null, so a WHERE clause drops that row as well.
void addLiveOrderTest(SqlConditions& where, std::string_view o) {
    const std::string p(o);
    where.add(p + ".odr_status <> ? AND " + p + ".odr_status <> ? AND " + p + ".odr_type <> ?",
              {Value(std::string("D")), Value(std::string("E")), Value(std::string("E"))});
}

// --- money -----------------------------------------------------------------------------------

std::string cents(const platform::Dialect& dialect, std::string_view amount, int decimals) {
    return dialect.scaledInteger(amount, decimals);
}

// SUM is null over no rows, hence the COALESCE. PostgreSQL returns a SUM of 64-bit integers as
// NUMERIC, hence the outer integerOf.
std::string sumCents(const platform::Dialect& dialect, std::string_view amount, int decimals) {
    return dialect.integerOf("COALESCE(SUM(" + cents(dialect, amount, decimals) + "), 0)");
}

std::string roundedQuotient(const platform::Dialect& dialect, std::string_view numerator,
                            std::string_view denominator) {
    // Both operands appear several times in the result, so they must not contain `?` placeholders,
    // which would be repeated with them.
    const std::string n = dialect.integerOf(numerator);
    const std::string d = dialect.integerOf(denominator);
    // Integer division truncates toward zero on both engines: round the magnitudes, then
    // give the quotient its sign.
    const std::string magnitude =
        "((2 * ABS(" + n + ") + ABS(" + d + ")) / (2 * ABS(" + d + ")))";
    // The zero test comes first so that the division is not reached. For -1250 over 100 the
    // magnitude is (2500 + 100) / 200 = 13 and the signs differ, giving -13; 1249 over 100 gives
    // 2598 / 200 = 12.
    return "(CASE WHEN " + d + " = 0 THEN 0 WHEN (" + n + " < 0) = (" + d + " < 0) THEN " +
           magnitude + " ELSE -" + magnitude + " END)";
}

// Multiplies before dividing, so rounding happens once; the doubled product must fit 64 bits. A
// part of 1 in 3 of 1000 cents gives 333, and three such shares add up to 999, not 1000.
std::string shareCents(const platform::Dialect& dialect, std::string_view part,
                       std::string_view whole, std::string_view amount) {
    return roundedQuotient(dialect, "(" + std::string(part) + ") * (" + std::string(amount) + ")",
                           whole);
}

std::string wholeUnits(const platform::Dialect& dialect, std::string_view centsExpr) {
    return roundedQuotient(dialect, centsExpr, "100");
}

std::string money(const platform::Dialect& dialect, std::string_view centsExpr, int decimals) {
    return dialect.fromScaledInteger(centsExpr, decimals);
}

}  // namespace quorvane::reports::frame

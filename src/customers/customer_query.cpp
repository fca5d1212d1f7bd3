/*
 * Turns the boxes of the customer search into SQL and fills the search table `srchtemp` with the
 * matching customers in a single statement. customerCondition collects clauses and bound values
 * through ConditionBuilder, and fill wraps them in an INSERT ... SELECT whose column lists come
 * from searchColumns. Create_Mult_Order_Cursor brings its own condition but uses the same fill.
 * The statement has two groups of placeholders, so the values must be bound in that order:
 * blankKeys first, then the condition's. The alias `c` for `cust` runs through all the clause and
 * column builders.
 */
#include "customers/customer_query.h"

#include <stdexcept>

#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::customers {

using platform::LikeMatch;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The list line's columns, as the query's descline builds them.
constexpr size_t kNumberWidth = 10;
// Last name, ", " and first name can reach 20 + 2 + 15 = 37 characters but are cut to these 25. A
// last name of 20 letters leaves room for three letters of the first name.
constexpr size_t kNameWidth = 25;
constexpr size_t kLastWidth = 20;
constexpr size_t kFirstWidth = 15;
constexpr size_t kCompanyWidth = 25;
constexpr size_t kAddrWidth = 15;
constexpr size_t kCityWidth = 15;

// A lacking tag is a mistake in the schema, not in the user's input, so it throws. The reference
// points into the table's schema and is valid only as long as that is.
const platform::CompiledTag& tagOf(const Table& table, std::string_view name) {
    const platform::CompiledTag* tag = table.schema().tag(name);
    if (tag == nullptr) {
        throw std::logic_error(table.alias() + " lacks the tag " + std::string(name));
    }
    return *tag;
}

std::string keyColumn(const Table& table, std::string_view tag) {
    return "c." + tagOf(table, tag).column;
}

// A typed text as the tag's key of a row holding it in `field`: cut to the field's width
// and converted by the key's own rule; only as many characters as were typed are kept, so
// the key's padding is not part of the text.
std::string typedKey(const Table& cust, std::string_view field, std::string_view tag,
                     std::string_view typed) {
    Record row(cust.schema());
    const std::string cut =
        platform::cutToWidth(typed, static_cast<size_t>(cust.schema().field(field)->width));
    row.set(field, Value(cut));
    std::string key = tagOf(cust, tag).key->evaluate(row).text();
    // Three typed characters keep the first three of the key. This relies on the key expression
    // starting with the field and converting it character for character.
    return key.substr(0, std::min(key.size(), cut.size()));
}

std::string soundexKey(const Table& cust, std::string_view field, std::string_view tag,
                       std::string_view typed) {
    Record row(cust.schema());
    row.set(field, Value(std::string(typed)));
    // Trimming matters to the caller: a code of blanks alone becomes empty, which name() takes as
    // "no code".
    return platform::rtrim(tagOf(cust, tag).key->evaluate(row).text());
}

// Collects clauses and their values side by side, so the nth "?" of the text belongs to the nth
// parameter. It keeps references to the table and its dialect, so both must outlive the builder.
class ConditionBuilder {
public:
    explicit ConditionBuilder(const Table& cust)
        : m_cust(cust), m_dialect(cust.database().connection().dialect()) {}

    void equals(const std::string& column, Value value) { add(column + " = ?", std::move(value)); }
    void notEquals(const std::string& column, Value value) {
        add(column + " <> ?", std::move(value));
    }
    void like(const std::string& column, std::string_view text, LikeMatch match) {
        add(m_dialect.likeCondition(column), Value(platform::likePattern(text, match)));
    }

    // The rule of the last name and the company: Soundex, the '*' rule, or a prefix.
    void name(std::string_view field, std::string_view upperTag, std::string_view soundexTag,
              std::string_view typed, bool soundex) {
        const std::string entry = platform::alltrim(typed);
        if (soundex) {
            const std::string code = soundexKey(m_cust, field, soundexTag, entry);
            // A name without a letter has no code; it then compares as typed.
            if (!code.empty()) {
                equals(keyColumn(m_cust, soundexTag), Value(code));
                return;
            }
        }
        // Reached with Soundex on only when there was no code. The '*' is then not split off, and
        // the whole entry is compared as a prefix.
        const std::string column = keyColumn(m_cust, upperTag);
        const size_t star = entry.rfind('*');
        if (!soundex && star != std::string::npos) {
            // The last '*' splits the entry. "Sm*son" asks for keys that start with the key of
            // "Sm" and also contain that of "son" anywhere, not just at the end. In "a*b*c" the
            // first '*' stays in the leading part as ordinary text, and "Sm*" needs the prefix
            // clause alone.
            const std::string before = entry.substr(0, star);
            const std::string after = entry.substr(star + 1);
            like(column, typedKey(m_cust, field, upperTag, before), LikeMatch::Prefix);
            if (!after.empty()) {
                like(column, typedKey(m_cust, field, upperTag, after), LikeMatch::Contains);
            }
            return;
        }
        like(column, typedKey(m_cust, field, upperTag, entry), LikeMatch::Prefix);
    }

    std::optional<CustomerCondition> done() {
        if (m_condition.where.empty()) {
            return std::nullopt;
        }
        // The collected condition is moved out, so the builder is finished after this call.
        return std::move(m_condition);
    }

private:
    void add(const std::string& clause, Value value) {
        m_condition.where += (m_condition.where.empty() ? "" : " AND ") + clause;
        m_condition.params.push_back(std::move(value));
    }

    const Table& m_cust;
    const platform::Dialect& m_dialect;
    CustomerCondition m_condition;
};

// The phone as its clause compares it: cut back over the mask's blanks and signs.
std::string phonePrefix(std::string_view typed) {
    // "(555) 12 -" is cut to "(555) 12", and an untouched mask such as "(   )    -" to nothing,
    // which means no phone clause. Signs inside the number stay, so the stored phone must carry
    // the same ones to match.
    std::string phone(typed);
    while (!phone.empty() && std::string_view(" ()-").find(phone.back()) != std::string::npos) {
        phone.pop_back();
    }
    return phone;
}

std::string spaces(size_t n) {
    return "'" + std::string(n, ' ') + "'";
}

// `column` padded with blanks or cut to `width` characters.
std::string fixedWidth(const std::string& column, size_t width) {
    return "substr(" + column + " || " + spaces(width) + ", 1, " + std::to_string(width) + ")";
}

// The SQL twin of descline(): widths and separators must stay the same in both, or a row filled by
// the query and one built from a record would line up differently. The phone starts at character
// 103, after 102 characters of fixed columns and separators.
std::string desclineSql(const Table& cust) {
    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    const std::string number = "CAST(" + c("custnum") + " AS TEXT)";
    // Right-aligns the number: for 123 the joined text is ten blanks plus three digits, and ten
    // characters taken from position 4 give seven blanks and "123".
    const std::string numberShown = "substr(" + spaces(kNumberWidth) + " || " + number +
                                    ", length(" + number + ") + 1, " +
                                    std::to_string(kNumberWidth) + ")";
    const std::string names = "substr(RTRIM(" + c("lastname") + "), 1, " +
                              std::to_string(kLastWidth) + ") || ', ' || substr(" + c("firstname") +
                              ", 1, " + std::to_string(kFirstWidth) + ")";
    return "RTRIM(" + numberShown + " || '  ' || " + fixedWidth(names, kNameWidth) +
           " || ' [' || " + fixedWidth(c("company"), kCompanyWidth) + " || ']   ' || " +
           fixedWidth(c("addr"), kAddrWidth) + " || '   ' || " + fixedWidth(c("city"), kCityWidth) +
           " || ' ' || " + c("phone") + ")";
}

/// The INSERT's column list and the SELECT list that fills it, in the same order.
struct Columns {
    std::string insert;
    std::string select;
};

Columns searchColumns(const Table& cust, const Table& srchtemp) {
    Columns columns;
    // Target and source are added in one step, which keeps the two lists matched position by
    // position.
    auto add = [&](const std::string& target, const std::string& source) {
        columns.insert += (columns.insert.empty() ? "" : ", ") + target;
        columns.select += (columns.select.empty() ? "" : ", ") + source;
    };
    for (const platform::FieldDef& field : cust.schema().fields()) {
        // A `cust` field that `srchtemp` does not have is skipped, so the search table decides
        // which fields are carried over.
        const platform::FieldDef* target = srchtemp.schema().field(field.name);
        if (target != nullptr) {
            add(target->column(), "c." + field.column());
        }
    }
    add(core::fieldOf(srchtemp, "odrtag").column(), "RTRIM(" + keyColumn(cust, "odrtag") + ")");
    add(core::fieldOf(srchtemp, "descline").column(), desclineSql(cust));
    // Hidden key columns are filled from bound values instead of from `cust`. The loop takes the
    // same tags in the same order as blankKeys; changing one without the other would put values in
    // the wrong columns.
    for (const platform::CompiledTag& tag : srchtemp.schema().tags()) {
        if (tag.hiddenColumn) {
            add(tag.column, "?");
        }
    }
    return columns;
}

std::string selectSql(const Table& cust, const Table& srchtemp, const std::string& where,
                      const std::string& orderBy) {
    return "SELECT " + searchColumns(cust, srchtemp).select + " FROM " + core::sqlSource(cust) +
           " c WHERE " + where + " ORDER BY " + orderBy;
}

int64_t fill(Table& cust, Table& srchtemp, const std::string& where,
             const std::vector<Value>& whereParams, const std::string& orderBy) {
    emptySearchTable(srchtemp);
    // The key placeholders stand in the SELECT list, ahead of those in the WHERE clause, so their
    // values go first.
    std::vector<Value> params = blankKeys(srchtemp);
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    const std::string sql = "INSERT INTO " + core::sqlSource(srchtemp) + " (" +
                            searchColumns(cust, srchtemp).insert + ") " +
                            selectSql(cust, srchtemp, where, orderBy);
    auto statement = srchtemp.database().connection().prepare(sql);
    statement->bindAll(params);
    (void)statement->step();
    // Read right after the step, before another statement on this connection can change the count.
    const int64_t stored = statement->changes();
    // The rows were written by SQL rather than through the table object, so it is moved to the
    // first row before callers read it.
    srchtemp.goTop();
    return stored;
}

std::string odrtagOrder(const Table& cust) {
    // The record number breaks ties, so customers with equal tags come out in a fixed order.
    return keyColumn(cust, "odrtag") + ", c._recno";
}

}  // namespace

std::optional<CustomerCondition> customerCondition(const Table& cust,
                                                   const CustomerQueryValues& values,
                                                   const CustomerQueryRules& rules) {
    ConditionBuilder condition(cust);
    // Zero stands for an empty box, so customer number 0 cannot be searched for.
    if (values.custnum != 0) {
        condition.equals(core::columnOf(cust, "c", "custnum"), Value(values.custnum));
    }
    if (!platform::alltrim(values.lastname).empty()) {
        condition.name("lastname", "lastname", "sndx_last", values.lastname, rules.soundex);
    }
    const std::string phone = phonePrefix(values.phone);
    if (!phone.empty()) {
        condition.like(
            core::columnOf(cust, "c", "phone"),
            platform::cutToWidth(phone, static_cast<size_t>(core::fieldOf(cust, "phone").width)),
            LikeMatch::Prefix);
    }
    if (!platform::alltrim(values.company).empty()) {
        condition.name("company", "upcompany", "sndx_comp", values.company, rules.soundex);
    }
    const std::string zipcode = platform::alltrim(values.zipcode);
    if (!zipcode.empty()) {
        condition.like(core::columnOf(cust, "c", "zipcode"),
                       platform::cutToWidth(
                           zipcode, static_cast<size_t>(core::fieldOf(cust, "zipcode").width)),
                       LikeMatch::Prefix);
    }
    // This clause does not depend on a box. With the rule on and all boxes empty there is still a
    // condition, which selects the customers whose type is not "S".
    if (rules.noShipTo) {
        condition.notEquals(core::columnOf(cust, "c", "custtype"), Value("S"));
    }
    return condition.done();
}

std::string customerSelectSql(const Table& cust, const Table& srchtemp,
                              const CustomerCondition& condition) {
    return selectSql(cust, srchtemp, condition.where, odrtagOrder(cust));
}

int64_t runCustomerQuery(Table& cust, Table& srchtemp, const CustomerQueryValues& values,
                         const CustomerQueryRules& rules) {
    // The condition is settled before fill empties `srchtemp`; that order is what leaves the
    // earlier result in place when -1 is returned.
    const std::optional<CustomerCondition> condition = customerCondition(cust, values, rules);
    if (!condition) {
        return -1;
    }
    return fill(cust, srchtemp, condition->where, condition->params, odrtagOrder(cust));
}

int64_t Create_Mult_Order_Cursor(Table& cust, Table& orders, Table& srchtemp,
                                 std::string_view altOrdernum) {
    // IN is used rather than a join, so a customer with two matching orders still gives one row.
    // Only trailing blanks are trimmed from the typed number; leading ones take part in the
    // comparison.
    const std::string where = core::columnOf(cust, "c", "custnum") + " IN (SELECT " +
                              core::columnOf(orders, "o", "custnum") + " FROM " +
                              core::sqlSource(orders) + " o WHERE " +
                              core::columnOf(orders, "o", "oth_odrnum") + " = ?)";
    return fill(cust, srchtemp, where, {Value(platform::rtrim(altOrdernum))},
                core::columnOf(cust, "c", "lastname") + ", " +
                    core::columnOf(cust, "c", "firstname") + ", c._recno");
}

void emptySearchTable(Table& srchtemp) {
    srchtemp.database().connection().exec("DELETE FROM " + core::sqlSource(srchtemp));
    srchtemp.goTop();
}

std::vector<Value> blankKeys(const Table& srchtemp) {
    // The keys are computed from an empty record, so each comes out as its tag's key of blank
    // fields, whatever customer the row receives.
    const Record blank(srchtemp.schema());
    std::vector<Value> keys;
    for (const platform::CompiledTag& tag : srchtemp.schema().tags()) {
        if (tag.hiddenColumn) {
            keys.push_back(tag.key->evaluate(blank));
        }
    }
    return keys;
}

// Customer 42 starts with eight blanks and "42". Trailing blanks are trimmed at the end, so a
// customer without a phone has a shorter line.
std::string descline(const Record& customer) {
    const std::string names =
        platform::cutToWidth(platform::rtrim(customer.get("lastname").text()), kLastWidth) + ", " +
        platform::cutToWidth(customer.get("firstname").text(), kFirstWidth);
    return platform::rtrim(
        platform::padLeft(std::to_string(customer.get("custnum").integer()), kNumberWidth) + "  " +
        platform::padRight(names, kNameWidth) + " [" +
        platform::padRight(customer.get("company").text(), kCompanyWidth) + "]   " +
        platform::padRight(customer.get("addr").text(), kAddrWidth) + "   " +
        platform::padRight(customer.get("city").text(), kCityWidth) + " " +
        customer.get("phone").text());
}

}  // namespace quorvane::customers

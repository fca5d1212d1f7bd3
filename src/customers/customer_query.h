#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::customers {

/// The boxes of the customer search that the customer query reads, as typed (the query
/// trims, cuts and upper-cases them itself).
struct CustomerQueryValues {
    int64_t custnum = 0;
    std::string lastname;
    std::string company;
    std::string phone;
    std::string zipcode;
};

/// The user's search preferences: Soundex for last name and company (`sndx_srch`), ship-to
/// recipients left out (`srch_no_st`).
struct CustomerQueryRules {
    bool soundex = false;
    bool noShipTo = false;
};

/// The condition of a customer query over `cust` (named `c` in the statement), its clauses
/// joined with AND, and the values bound to it in order.
struct CustomerCondition {
    std::string where;
    std::vector<platform::Value> params;
};

/// The condition of the boxes that hold a value, in the order customer number, last name,
/// phone, company, ZIP code, ship-to rule; nullopt when none gives a clause. Names are cut
/// to their field's width and compared through the hidden key columns of `cust`'s tags
/// (`lastname`, `upcompany`, `sndx_last`, `sndx_comp`), each pattern escaped so that only
/// the '*' of the name rule is a wildcard.
[[nodiscard]] std::optional<CustomerCondition> customerCondition(const platform::Table& cust,
                                                                 const CustomerQueryValues& values,
                                                                 const CustomerQueryRules& rules);

/// The SELECT of the customer query: the rows of `srchtemp`'s layout (every `cust` field,
/// `odrtag`, `descline`) of the customers meeting the condition, in `odrtag` order. Its
/// values are the condition's, after those of `blankKeys`.
[[nodiscard]] std::string customerSelectSql(const platform::Table& cust,
                                            const platform::Table& srchtemp,
                                            const CustomerCondition& condition);

/// CollectNames' customer query: `srchtemp` emptied and filled in one INSERT ... SELECT from
/// `cust`, in `odrtag` order. The number of rows stored; -1 when no box gives a clause, and
/// `srchtemp` is left as it was.
[[nodiscard]] int64_t runCustomerQuery(platform::Table& cust, platform::Table& srchtemp,
                                       const CustomerQueryValues& values,
                                       const CustomerQueryRules& rules);

/// Create_Mult_Order_Cursor: `srchtemp` emptied and filled with the customers of the live
/// orders whose `oth_odrnum` is `altOrdernum` (compared exactly, case counting), one row per
/// customer, ordered by last name and first name as stored. The number of rows stored.
int64_t Create_Mult_Order_Cursor(platform::Table& cust, platform::Table& orders,
                                 platform::Table& srchtemp, std::string_view altOrdernum);

/// `srchtemp` made empty.
void emptySearchTable(platform::Table& srchtemp);

/// The values of `srchtemp`'s hidden key columns for a row that holds only customer fields,
/// in the order of its tags: the SELECTs above bind them first.
[[nodiscard]] std::vector<platform::Value> blankKeys(const platform::Table& srchtemp);

/// The text the list of the search shows for a customer: number, names, company, address,
/// city and phone in their fixed columns (as the query's `descline`).
[[nodiscard]] std::string descline(const platform::Record& customer);

}  // namespace quorvane::customers

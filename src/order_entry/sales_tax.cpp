/*
 * Settles which address an order is taxed at, finds the rate for it and builds the ship-to text
 * shown with the order. GetSalesTaxRate picks the address, stores it on the order and hands it to
 * taxRateOfAddress, which tries county, then ZIP code through FindTaxByZip, then state. The rate
 * look-ups only read the data set's tables; results go into the fields of the OrderState in
 * memory. ClearShipTo ties the parts together and relies on shiptocust being reset before the rate
 * is looked up again.
 */
#include "order_entry/sales_tax.h"

#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Value;

namespace {

/// The five-character form of a ZIP code that the tax tables are keyed by.
std::string zipKey(std::string_view zipcode) {
    // The inner trim comes before the cut so that leading blanks don't use up the five places: "
    // 90210-1234" gives "90210". The outer trim removes a blank the cut may leave at the end. A
    // shorter code is kept whole, and a blank one gives an empty key, which FindTaxByZip answers
    // with 0.
    return platform::upper(platform::alltrim(platform::alltrim(zipcode).substr(0, 5)));
}

/// The ship-to text from a field reader; each value without surrounding blanks.
std::string shipToText(const std::function<Value(std::string_view)>& field) {
    // The reader passed in hides where the values come from, so a record and a looked-up row give
    // the same text. A reader has to answer for each name asked for here.
    auto text = [&](std::string_view name) {
        return platform::alltrim(platform::textOf(field(name)));
    };
    std::vector<std::string> lines;
    // Customer 1042 named Ann Lee gives "1042 - Ann Lee". Because of the dash this line is never
    // empty, which the joining loop below depends on.
    lines.push_back(std::to_string(platform::integerOf(field("custnum"))) + " - " +
                    text("firstname") + " " + text("lastname"));
    if (!text("company").empty()) {
        lines.push_back(text("company"));
    }
    lines.push_back(text("addr"));
    if (!text("addr2").empty()) {
        lines.push_back(text("addr2"));
    }
    lines.push_back(text("city") + ", " + text("state") + "  " + text("zipcode"));
    // The test ignores case, so "USA" and "us" are dropped while "Canada" gets its own line.
    if (const std::string country = text("country");
        !country.empty() && !platform::upper(country).starts_with("US")) {
        lines.push_back(country);
    }
    if (!text("phone").empty()) {
        lines.push_back(text("phone"));
    }
    std::string out;
    for (const std::string& line : lines) {
        // An empty result means the first line is being added, so the carriage return goes between
        // lines and not before the first or after the last.
        out += (out.empty() ? "" : "\r") + line;
    }
    return out;
}

}  // namespace

int GetSalesTaxRate(core::Session& session, OrderState& order) {
    std::string state = order.text("state");
    std::string country = order.text("country");
    std::string zipcode = order.text("zipcode");
    int64_t countycode = order.whole("countycode");
    if (const int64_t shipTo = order.whole("shiptocust"); shipTo > 0) {
        // The values come back in the order the fields are named here, which the indexes below
        // rely on. All four are replaced together, so a ship-to state is never mixed with a
        // bill-to ZIP code. If the customer has no row, the bill-to values stay.
        const auto rows = storedRows(session, "cust", {{"custnum", Value(shipTo)}},
                                     {"state", "country", "zipcode", "countycode"}, 1);
        if (!rows.empty()) {
            state = platform::textOf(rows[0][0]);
            country = platform::textOf(rows[0][1]);
            zipcode = platform::textOf(rows[0][2]);
            countycode = platform::integerOf(rows[0][3]);
        }
    }
    const std::string taxstate = platform::upper(platform::alltrim(state));
    const std::string taxzipcode = zipKey(zipcode);
    order.set("taxstate", Value(taxstate));
    order.set("taxcountry", Value(platform::upper(platform::alltrim(country))));
    order.set("taxzipcode", Value(taxzipcode));
    order.set("txcountycd", Value(countycode));

    order.set("taxrate", Value(taxRateOfAddress(session, taxstate, taxzipcode, countycode)));
    return 0;
}

Decimal taxRateOfAddress(core::Session& session, std::string_view state,
                         std::string_view zipcode, int64_t countycode) {
    // Normalized again because callers other than GetSalesTaxRate may pass the state as typed.
    const std::string taxstate = platform::upper(platform::alltrim(state));
    // Empty means that no county row was found, which differs from a county row holding 0: only
    // the former leads to the ZIP code search.
    std::optional<Decimal> rate;
    if (countycode != 0) {
        const auto county = storedRows(session, "salestax_by_county",
                                       {{"countycode", Value(countycode)}}, {"cntytxrate"}, 1);
        if (!county.empty()) {
            rate = platform::decimalOf(county[0][0]);
        }
    }
    if (!rate) {
        rate = FindTaxByZip(session, zipcode);
    }
    // The rate has a value by now, from the county row or the ZIP code. A county at 0 with a state
    // row at 6.25 therefore gives 6.25, while a county at 2 gives 2 without the state being added.
    // A blank state leaves the 0.
    if (rate->isZero() && !taxstate.empty()) {
        const auto stateRow =
            storedRows(session, "salestax", {{"txstate", Value(taxstate)}}, {"txrate"}, 1);
        rate = stateRow.empty() ? Decimal() : platform::decimalOf(stateRow[0][0]);
    }
    // Three decimals match the order's taxrate field, N(12,3).
    return rate->round(3);
}

Decimal FindTaxByZip(core::Session& session, std::string_view zipcode) {
    const std::string key = zipKey(zipcode);
    platform::Database* database = core::folderDatabase(session, session.dataSet.datadir);
    const platform::SchemaRegistry& registry = session.store().registry();
    const platform::TableSchema& counties = registry.get("salestax_by_county");
    const platform::TableSchema& zipcodes = registry.get("salestax_county_zipcodes");
    // Both tables must exist before the joined statement is prepared, since SQL naming a missing
    // table would fail instead of finding no row.
    if (key.empty() || database == nullptr || !database->hasTable(counties) ||
        !database->hasTable(zipcodes)) {
        return Decimal();
    }
    const platform::FieldDef& rateField = *counties.field("cntytxrate");
    // Only schema names go into the SQL text; the ZIP code is bound, so the text stays the same
    // from call to call and the cached statement can be reused. Ordering by _recno makes the
    // choice repeatable when several counties list one ZIP code.
    platform::Statement& statement = database->connection().cached(
        "SELECT c." + rateField.column() + " FROM " +
        database->qualified(database->physicalName(counties)) + " c JOIN " +
        database->qualified(database->physicalName(zipcodes)) + " z ON z." +
        zipcodes.field("countycode")->column() + " = c." + counties.field("countycode")->column() +
        " WHERE z." + zipcodes.field("zipcode")->column() + " = ? ORDER BY c._recno, z._recno");
    statement.bind(1, Value(key));
    Decimal rate;
    if (statement.step()) {
        rate = platform::decimalOf(statement.column(0, rateField.kind(), rateField.decimals));
    }
    // The value is already copied into rate, so the shared statement can be released for its next
    // use.
    statement.reset();
    return rate;
}

void FillShipToInfo(core::Session& session, OrderState& order, const platform::Record& shipTo) {
    (void)session;
    order.set("tmpshipcustinfo", Value(shipToText([&](std::string_view name) {
                  return shipTo.has(name) ? shipTo.get(name) : Value();
              })));
}

void FillShipToInfo(core::Session& session, OrderState& order) {
    static const std::vector<std::string_view> kFields = {
        "custnum", "firstname", "lastname", "company", "addr", "addr2",
        "city",    "state",     "zipcode",  "country", "phone"};
    const auto rows =
        storedRows(session, "cust", {{"custnum", Value(order.whole("shiptocust"))}}, kFields, 1);
    // An order without a ship-to customer, or whose customer has no row, gets an empty text so
    // that an earlier customer's address doesn't stay on the screen.
    if (order.whole("shiptocust") <= 0 || rows.empty()) {
        order.set("tmpshipcustinfo", Value(std::string()));
        return;
    }
    order.set("tmpshipcustinfo", Value(shipToText([&](std::string_view name) {
                  for (size_t i = 0; i < kFields.size(); ++i) {
                      if (kFields[i] == name) {
                          return rows[0][i];
                      }
                  }
                  return Value();
              })));
}

bool ClearShipTo(core::Session& session, OrderState& order) {
    if (!session.ui().yesno(std::string(kClearShipToQuestion))) {
        return true;
    }
    // Has to come before GetSalesTaxRate, which would otherwise read the old customer and tax its
    // address again. Tax and total are then recalculated, in that order, from the new rate.
    order.set("shiptocust", Value(int64_t{0}));
    order.set("tmpshipcustinfo", Value(std::string()));
    (void)GetSalesTaxRate(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    return true;
}

}  // namespace quorvane::order_entry

/*
 * Moves customers and products from the run's tables into the stored ones. importCustomers walks
 * the customer work table row by row, wizardCustomer maps a row to a "cust" record according to
 * run.layout, and convertCustomer appends it with a new number unless customerPresent finds a
 * match. The present test comes in two halves, the statement text and its values, which have to
 * agree on the number and order of placeholders. import_skus works apart from these, from the
 * staged product rows. A customer number that cannot be had sets run.stopped, which the caller
 * reads to end the run early.
 */
#include "importers/import_wizard_run.h"

#include <fstream>
#include <utility>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "import/column_layout.h"
#include "import/importer_support.h"
#include "importers/import_wizard_data.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::importers {

// Digits are collected across the whole text, so those of an extension join the number: "555-123
// x9" reaches the formatter as "5551239". A text without digits returns "" before the formatter is
// called.
std::string MaskPhoneNumber(std::string_view phone) {
    std::string digits;
    for (char c : phone) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return digits.empty() ? std::string() : import::l_format_phone_number(digits);
}

namespace wizard {

namespace {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

// The limit itself is still stored as it is: 999 stays 999, while 1000 becomes kOrdersStoredAs and
// the real figure goes to the comments.
constexpr int64_t kMostOrders = 999;
constexpr int64_t kOrdersStoredAs = 911;

std::string trimmedText(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// The leading number of a text as xBase VAL reads it (0 when it starts with none).
int64_t leadingNumber(std::string_view text) {
    // The text is trimmed first, then an optional sign and the digits up to the first other
    // character are taken: "12abc" gives 12, "-7" gives -7 and "A12" gives 0.
    const std::string t = platform::alltrim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Stops before value * 10 + 9 could pass INT64_MAX, so an overlong run of digits is cut
        // short instead of overflowing.
        if (value > (INT64_MAX - 9) / 10) {
            break;
        }
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

/// The number of orders and the spending as stored, with their notices.
void countsAndNotices(const Record& row, Record& customer, std::string& comments) {
    const int64_t frequency = platform::integerOf(row.get("frequency"));
    const Decimal spending = platform::decimalOf(row.get("spending"));
    if (frequency > kMostOrders) {
        comments += "order frequency was truncated at 911.  actual frequency is " +
                    std::to_string(frequency) + "\r";
        customer.set("ord_freq", Value(kOrdersStoredAs));
    } else {
        customer.set("ord_freq", Value(frequency));
    }
    // The comparison is strict: 999999999.99 is stored unchanged, and a cent more stores
    // 999000000.00 with the amount, rounded to whole units, kept in the comments.
    if (spending > Decimal::parseOrThrow("999999999.99")) {
        comments += "spending was truncated at 999,000,000.00.  actual spending is " +
                    spending.round(0).toString(0) + "\r";
        customer.set("gross", Value(Decimal::parseOrThrow("999000000.00")));
    } else {
        customer.set("gross", Value(spending));
    }
}

// readCustomerTable refuses a table with a filled but unreadable first_date, so for rows that
// passed it an empty result means a blank field.
std::optional<platform::Date> firstDate(const Record& row) {
    const std::string text = trimmedText(row, "first_date");
    return text.empty() ? std::nullopt : wizardFirstDate(text);
}

/// The present test's statement for a new ZIP of `zipLength` characters; with `indexed` the
/// ZIP index narrows the rows first (digit ZIPs, where case does not matter).
std::string presentSql(const std::string& cust, size_t zipLength, bool indexed) {
    // Two texts agree when one is the beginning of the other, compared in upper case: a new
    // "SMITH" agrees with a stored "Smithson", and a stored "Smi" with a new "SMITH". An empty
    // text on either side therefore agrees with whatever stands on the other. The clause takes
    // four placeholders in the order length, text, length, text, which presentTestValues has to
    // follow.
    const auto agrees = [](const std::string& column) {
        return "(upper(substr(" + column + ", 1, ?)) = ? OR (length(" + column +
               ") < ? AND substr(?, 1, length(" + column + ")) = upper(" + column + ")))";
    };
    std::string sql = "SELECT 1 FROM " + cust + " WHERE ";
    if (indexed) {
        // The range covers stored ZIPs that begin with the new one, and the IN list covers stored
        // ZIPs that are shorter beginnings of it. Without the list, rows that the second half of
        // `agrees` accepts would be lost. The outer parentheses keep the OR apart from the
        // conditions that follow.
        sql += "(zipcode >= ? AND zipcode < ? OR zipcode IN (";
        for (size_t i = 0; i < zipLength; ++i) {
            sql += i == 0 ? "?" : ", ?";
        }
        sql += ")) AND ";
    }
    sql += agrees("zipcode") + " AND " + agrees("lastname") + " AND " + agrees("addr") + " AND " +
           agrees("addr2") + " LIMIT 1";
    return sql;
}

}  // namespace

// The digit test here must stay the same as the one in presentTestValues, because the indexed form
// has two placeholders more plus one for each ZIP character. The text depends on nothing but the
// table, the digit test and the ZIP's length, so few distinct statements reach the connection's
// cache.
std::string presentTestSql(const std::string& cust, const std::string& zip) {
    bool digits = !zip.empty();
    for (char c : zip) {
        digits = digits && c >= '0' && c <= '9';
    }
    return presentSql(cust, zip.size(), digits);
}

// Values in placeholder order. For ZIP "01234" they are "01234" and "01235" for the range, then
// "", "0", "01", "012" and "0123" for the IN list, then four values each for ZIP, last name and
// the two address lines: 23 in all. A ZIP with a letter, or an empty one, leaves out the first
// seven and gives 16.
std::vector<Value> presentTestValues(const Record& customer) {
    const auto cut = [&customer](std::string_view field, size_t n) {
        std::string text = platform::upper(trimmedText(customer, field));
        return text.substr(0, std::min(n, text.size()));
    };
    const std::string zip = cut("zipcode", 5);
    std::vector<Value> values;
    bool digits = !zip.empty();
    for (char c : zip) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (digits) {
        std::string high = zip;
        // Raising the last character gives the exclusive upper end of the range. A final '9' turns
        // into ':', the next character code, so "12349" gives "1234:", which still sorts after
        // "12349-9999".
        high.back() = static_cast<char>(high.back() + 1);
        values.emplace_back(zip);
        values.emplace_back(high);
        for (size_t i = 0; i < zip.size(); ++i) {
            values.emplace_back(zip.substr(0, i));
        }
    }
    // Just the first ten characters of the address lines are compared, so differences further on
    // do not make a new customer. First name and company take no part in the test.
    for (const std::string& v : {zip, cut("lastname", 1000), cut("addr", 10), cut("addr2", 10)}) {
        const auto length = static_cast<int64_t>(platform::charCount(v));
        values.emplace_back(length);
        values.emplace_back(v);
        values.emplace_back(length);
        values.emplace_back(v);
    }
    return values;
}

// Tests the first five ZIP characters, so "12345-6789" is looked up as "12345". The cut has to
// equal the one in presentTestValues, or the statement and its values would differ in number.
bool customerPresent(core::Session& session, const Record& customer) {
    Table& cust = core::storedTable(session, "cust");
    std::string zip = platform::upper(trimmedText(customer, "zipcode"));
    zip = zip.substr(0, std::min<size_t>(5, zip.size()));
    platform::Statement& statement =
        cust.database().connection().cached(presentTestSql(core::sqlSource(cust), zip));
    // The cached statement is shared between calls, so it is reset before binding, and again after
    // the step so that no read stays open when the caller goes on to append.
    statement.reset();
    statement.bindAll(presentTestValues(customer));
    const bool found = statement.step();
    statement.reset();
    return found;
}

// Builds the record in memory and writes nothing; custnum and impbatchno are filled in later by
// convertCustomer, once the customer is known to be new.
Record wizardCustomer(WizardRun& run, const Record& row) {
    Table& cust = core::storedTable(run.session, "cust");
    Record customer(cust.schema());
    std::string comments;
    countsAndNotices(row, customer, comments);
    const Value& lastUpdate = row.get("last_updat");
    customer.set("revdate", lastUpdate);
    for (const char* field : {"company", "city", "title"}) {
        customer.set(field, Value(trimmedText(row, field)));
    }
    if (run.layout == CustomerLayout::Long) {
        customer.set("active", Value(true));
        customer.set("custtype", Value(std::string("P")));
        customer.set("firstname", Value(trimmedText(row, "first_name")));
        customer.set("lastname", Value(trimmedText(row, "last_name")));
        customer.set("addr", Value(trimmedText(row, "address_2")));
        customer.set("addr2", Value(trimmedText(row, "address_1")));
        customer.set("state", Value(platform::upper(trimmedText(row, "state"))));
        customer.set("zipcode", Value(platform::upper(trimmedText(row, "zip_code"))));
        customer.set("country", Value(platform::upper(trimmedText(row, "country"))));
        customer.set("custadvert", Value(platform::upper(platform::textOf(row.get("source_cod")))));
        customer.set("phone", Value(MaskPhoneNumber(platform::textOf(row.get("phone_1")))));
        customer.set("phone2", Value(MaskPhoneNumber(platform::textOf(row.get("phone_2")))));
        const std::optional<platform::Date> first = firstDate(row);
        // Without a first date the Long layout falls back on the last update, whereas the Short
        // layout leaves entdate unset.
        customer.set("entdate", first ? Value(*first) : lastUpdate);
        // The last update counts as the last order date when the customer has ordered at all.
        if (platform::integerOf(row.get("frequency")) > 0) {
            customer.set("lastodate", lastUpdate);
        }
        for (const char* note : {"note_1", "note_2", "note_3", "note_4", "note_5", "note_6"}) {
            comments += platform::textOf(row.get(note)) + "\r";
        }
        customer.set("altcustnum", Value(std::to_string(platform::integerOf(row.get("cust_num")))));
        customer.set("lst_wizinv", Value(trimmedText(row, "last_invoi")));
    } else {
        customer.set("firstname", Value(trimmedText(row, "first")));
        customer.set("lastname", Value(trimmedText(row, "last")));
        const std::string addr1 = trimmedText(row, "addr1");
        const std::string addr2 = trimmedText(row, "addr2");
        const std::string addr3 = trimmedText(row, "addr3");
        if (!addr3.empty()) {
            customer.set("addr", Value(addr3));
            customer.set("addr2", Value(addr2));
        } else {
            customer.set("addr", Value(addr2.empty() ? addr1 : addr2));
        }
        customer.set("state", Value(platform::upper(trimmedText(row, "state"))));
        customer.set("zipcode", Value(platform::upper(trimmedText(row, "zip"))));
        customer.set("country", Value(platform::upper(trimmedText(row, "country"))));
        customer.set("custadvert", row.get("source_cod"));
        const std::optional<platform::Date> first = firstDate(row);
        if (first) {
            customer.set("entdate", Value(*first));
        }
        // The id is text here, and its leading number is taken to get the plain form staged orders
        // carry in altcustnum: "00123" becomes "123".
        customer.set("altcustnum",
                     Value(std::to_string(leadingNumber(platform::textOf(row.get("id"))))));
        customer.set("donotmail", Value(platform::logicalOf(row.get("f_not_mail"))));
        customer.set("donotrent", Value(platform::logicalOf(row.get("f_not_sell"))));
        // The sense is reversed: a set f_no_email clears ok2email, while the two flags above keep
        // theirs.
        customer.set("ok2email", Value(!platform::logicalOf(row.get("f_no_email"))));
        customer.set("salutation",
                     Value(platform::cutToWidth(platform::textOf(row.get("salutation")), 8)));
        customer.set("email", Value(platform::cutToWidth(platform::textOf(row.get("email")), 35)));
        customer.set("saleid_alt", row.get("sales_id"));
    }
    customer.set("comments", Value(comments));
    return customer;
}

// An unrecognized layout returns without setting run.stopped, so the orders are still processed.
void importCustomers(WizardRun& run) {
    core::Session& session = run.session;
    if (run.layout == CustomerLayout::None || run.customers == nullptr) {
        return;
    }
    platform::WaitNotice wait(
        session.ui(),
        " Adding the customers from the Wizard Mailing list file to DVP customer table ... ");
    const int64_t count = run.customers->count();
    int64_t position = 0;
    const bool isLong = run.layout == CustomerLayout::Long;
    for (run.customers->goTop(); !run.customers->eof(); run.customers->skip()) {
        ++position;
        wait.show(" Adding customers from Wizard Mail list.  Working on Record: " +
                  std::to_string(position) + "  of  " + std::to_string(count));
        const Record& row = run.customers->record();
        // A row with neither last name nor company is passed over, but it has already been
        // counted, so the position in the notices stays the row's place in the table.
        if (trimmedText(row, isLong ? "last_name" : "last").empty() &&
            trimmedText(row, "company").empty()) {
            continue;
        }
        // Zero means the customer was already there and the loop goes on; a negative result ends
        // it. Customers added so far remain, and the present test passes over them in a resumed
        // run.
        if (convertCustomer(run, wizardCustomer(run, row)) < 0) {
            wait.clear();
            session.ui().message(
                "ERROR: Unable to get a unique custnum.  The conversion stopped at record " +
                std::to_string(position) +
                " of the customer table; run it again with \"Resume Partial Import\" to go on.");
            run.stopped = true;
            return;
        }
    }
}

// Returns 1 when added, 0 when already present and -1 when no number could be had. The present
// test comes first so that a duplicate uses up no customer number.
int convertCustomer(WizardRun& run, Record customer) {
    if (customerPresent(run.session, customer)) {
        return 0;
    }
    const int64_t custnum = core::GetRecNo(run.session, "cust", "custnum");
    if (custnum <= 0) {
        return -1;
    }
    customer.set("custnum", Value(custnum));
    customer.set("impbatchno", Value(run.batch));
    // One insert: the customer is there whole or not at all.
    (void)core::storedTable(run.session, "cust").append(customer);
    ++run.customersAdded;
    return 1;
}

void import_skus(WizardRun& run) {
    core::Session& session = run.session;
    Table* staged = session.area(kImportSkus);
    if (staged == nullptr) {
        return;
    }
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    (void)skus.setOrder("item");
    const platform::Date today = session.clock().now().date();
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        const Record& product = staged->record();
        const std::string code = trimmedText(product, "item");
        // The seek is by prefix, so a stored item that starts with the code is enough to pass the
        // product over: "AB1" is skipped when "AB10" exists.
        if (skus.seek(Value(code), platform::SeekMode::Prefix)) {
            continue;
        }
        const std::string description = trimmedText(product, "descrip");
        // One list of values serves both tables, since fields the target lacks are passed over.
        const auto fill = [&](Record& row) {
            const std::vector<std::pair<const char*, Value>> values = {
                {"item", Value(code)},
                {"sku", Value(code)},
                {"desc", Value(description)},
                {"descrip", Value(description)},
                {"desc_", Value(description)},
                {"defaultdsc", Value(description)},
                {"active", Value(true)},
                {"entdate", Value(today)},
                {"sales_id", Value(std::string("QX"))},
                {"unlist", product.get("unlist")},
                {"uncost", product.get("uncost")},
                {"itemnotes", product.get("itemnotes")},
                {"onhand", Value(int64_t{10000})},
                {"defaultqty", Value(int64_t{1})},
            };
            for (const auto& [field, value] : values) {
                if (row.has(field)) {
                    row.set(field, value);
                }
            }
        };
        Record item(skus.schema());
        Record master(skumast.schema());
        fill(item);
        fill(master);
        // One transaction for each product: its skus and skumast rows go in together, and products
        // committed earlier stay if a later one fails.
        platform::Transaction tx(skus.database().connection());
        (void)skus.append(item);
        (void)skumast.append(master);
        tx.commit();
    }
}

}  // namespace wizard
}  // namespace quorvane::importers

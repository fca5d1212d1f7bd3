/*
 * Reads the rows a print job needs in batches before printing and answers from those copies
 * afterwards. `load` takes the keys for one query from the rows of another: orders give main
 * orders, customers and ship methods, lines give item codes, those give SKUs, and SKUs give set
 * components. Orders, customers, `bom` rows and look-ups carry a snapshot of write counters, and
 * their readers answer only while the counters still match. An outer nullopt sends the caller to
 * the store, while an empty inner value or an empty vector is a real answer: the job looked and
 * found nothing.
 */
#include "printing/print_job_reads.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/custom_code.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"

namespace quorvane::printing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The rows of a stored table whose `field` is one of `numbers` (or, with `orField`, whose
/// `orField` is), every field read, in record-number order: the order in which a seek on a
/// tag of either field meets rows of the same key.
std::vector<Record> rowsWithKeys(Table& table, std::string_view field, std::vector<Value> params,
                                 std::string_view orField = {},
                                 std::optional<std::vector<Value>> orParams = std::nullopt) {
    // Both key lists go into one query, so a row that matches both fields comes back once. With
    // `orField` but no `orParams`, the same values are sought in both fields.
    std::vector<Record> rows;
    if (!orParams && !orField.empty()) {
        orParams = params;
    }
    // No keys means no rows; without this exit the query text would have a WHERE with no
    // condition.
    if (params.empty() && (!orParams || orParams->empty())) {
        return rows;
    }
    const platform::TableSchema& schema = table.schema();
    std::string sql = "SELECT _recno";
    for (const platform::FieldDef& f : schema.fields()) {
        sql += ", " + f.column();
    }
    sql += " FROM " + core::sqlSource(table) + " WHERE ";
    // `bound` grows in the order in which the lists enter the text, since values are bound by
    // position. With params {} and orParams {7} only the second condition is written, and without
    // a leading OR.
    std::vector<Value> bound;
    if (!params.empty()) {
        sql += core::fieldOf(table, field).column() + " IN (" + detail::keyList(params) + ")";
        bound = std::move(params);
    }
    if (!orField.empty() && !orParams->empty()) {
        sql += std::string(bound.empty() ? "" : " OR ") + core::fieldOf(table, orField).column() +
               " IN (" + detail::keyList(*orParams) + ")";
        bound.insert(bound.end(), orParams->begin(), orParams->end());
    }
    sql += " ORDER BY _recno";
    platform::Statement& statement = table.database().connection().cached(sql);
    statement.bindAll(bound);
    const auto& fields = schema.fields();
    while (statement.step()) {
        // Column 0 is `_recno`, so field i of the schema is read from column i + 1.
        Record row(schema);
        row.setRecno(statement.columnInt(0));
        for (size_t i = 0; i < fields.size(); ++i) {
            row.setAt(static_cast<int>(i), statement.column(static_cast<int>(i) + 1,
                                                            fields[i].kind(), fields[i].decimals));
        }
        rows.push_back(std::move(row));
    }
    // The statement belongs to the connection's cache and may serve the same text again, so it is
    // reset once its rows are read.
    statement.reset();
    return rows;
}

std::vector<Record> rowsWithNumbers(Table& table, std::string_view field,
                                    const std::set<int64_t>& numbers,
                                    std::string_view orField = {}) {
    return rowsWithKeys(table, field, std::vector<Value>(numbers.begin(), numbers.end()), orField);
}

/// A key as the look-ups keep it: a text as an exact seek compares it (without trailing
/// blanks), a number as its digits.
std::string keyText(const Value& key) {
    // Stored rows and requested keys both pass through here, so they meet as equal text: "AB  "
    // becomes "AB", and the number 12 becomes "12".
    return key.isText() ? platform::rtrim(key.text()) : std::to_string(platform::integerOf(key));
}

int64_t numberOf(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

}  // namespace

JobReads::Snapshot JobReads::snapshotOf(Table& table) {
    // The pointers lead to the live counters and their values are copied now, so that `fresh` can
    // compare the two later. Callers take the snapshot before they query: a write that falls in
    // between makes the copy look stale, where the reverse order would pass old rows off as
    // current.
    platform::WriteCounters& writes = table.database().connection().writes();
    Snapshot s;
    s.table = writes.table(core::sqlSource(table));
    s.any = writes.any();
    s.tableAt = *s.table;
    s.anyAt = *s.any;
    return s;
}

void JobReads::lookUp(core::Session& session, std::string_view table, std::string_view field,
                      const std::set<std::string>& keys, bool numbers) {
    core::ApartTable stored = core::dataSetApart(session, table, "_jobreads");
    // A table that cannot be opened gets no entry, and `find` then returns the outer nullopt for
    // it.
    if (stored == nullptr) {
        return;
    }
    Lookup& lookup = m_lookups[std::string(table)];
    lookup.snapshot = snapshotOf(*stored);
    std::vector<Value> params;
    for (const std::string& key : keys) {
        // Keys arrive as text even for numeric fields. With `numbers` they must be digits, because
        // `std::stoll` throws on text that does not start with a number.
        const Value value = numbers ? Value(static_cast<int64_t>(std::stoll(key))) : Value(key);
        // Noted whether or not a row turns up, so a key without a row is still known to have been
        // looked for.
        lookup.sought.insert(keyText(value));
        params.push_back(value);
    }
    for (Record& row : rowsWithKeys(*stored, field, params)) {
        // A seek meets the first row of a key.
        lookup.rows.emplace(keyText(row.get(field)), std::move(row));
    }
}

std::optional<std::optional<Record>> JobReads::find(std::string_view table,
                                                    const Value& key) const {
    const auto found = m_loaded ? m_lookups.find(table) : m_lookups.end();
    if (found == m_lookups.end() || !found->second.snapshot.fresh()) {
        return std::nullopt;
    }
    const Lookup& lookup = found->second;
    const std::string wanted = keyText(key);
    // If the job sought "A" and "B" and found a row for "A" alone, `find` gives that row for "A",
    // an empty inner optional for "B" and the outer nullopt for "C".
    if (lookup.sought.count(wanted) == 0) {
        return std::nullopt;
    }
    const auto row = lookup.rows.find(wanted);
    return row == lookup.rows.end() ? std::optional<Record>() : std::optional<Record>(row->second);
}

std::optional<std::vector<Record>> JobReads::components(std::string_view parentsku) const {
    if (!m_loaded || !m_bomAt.fresh()) {
        return std::nullopt;
    }
    const std::string wanted = keyText(Value(std::string(parentsku)));
    if (m_bomSought.count(wanted) == 0) {
        return std::nullopt;
    }
    const auto found = m_bom.find(wanted);
    return found == m_bom.end() ? std::vector<Record>() : found->second;
}

void JobReads::clear() {
    m_loaded = false;
    // A default snapshot has a null table pointer, which `fresh` reports as stale.
    m_orders = {};
    m_cust = {};
    m_orderRows.clear();
    m_families.clear();
    m_lines.clear();
    m_customers.clear();
    m_lookups.clear();
    m_bomAt = {};
    m_bomSought.clear();
    m_bom.clear();
}

void JobReads::load(core::Session& session, const std::vector<int64_t>& ordernums) {
    clear();
    core::ApartTable orders = core::dataSetApart(session, "orders", "_jobreads");
    core::ApartTable items = core::dataSetApart(session, "items", "_jobreads");
    core::ApartTable cust = core::dataSetApart(session, "cust", "_jobreads");
    // Without these three tables nothing is kept: `clear` has already run and `m_loaded` stays
    // false.
    if (orders == nullptr || items == nullptr || cust == nullptr) {
        return;
    }
    m_orders = snapshotOf(*orders);
    m_cust = snapshotOf(*cust);

    const std::set<int64_t> wanted(ordernums.begin(), ordernums.end());
    std::set<int64_t> mains;
    std::set<int64_t> customers;
    std::set<std::string> methods;
    for (Record& row : rowsWithNumbers(*orders, "ordernum", wanted)) {
        methods.insert(std::to_string(numberOf(row, "shipvia")));
        const int64_t ordernum = numberOf(row, "ordernum");
        const bool backOrder = platform::alltrim(platform::textOf(row.get("odr_type"))) == "B";
        // A back order belongs to the family of its `backodrnum`; another order leads its own.
        // Order 105 of type B with `backodrnum` 100 adds 100 to `mains`; with `backodrnum` 0 it
        // adds nothing.
        const int64_t main = backOrder ? numberOf(row, "backodrnum") : ordernum;
        if (main > 0) {
            mains.insert(main);
        }
        for (const char* field : {"custnum", "shiptocust"}) {
            if (const int64_t custnum = numberOf(row, field); custnum > 0) {
                customers.insert(custnum);
            }
        }
        // A seek meets the first row of a number.
        m_orderRows.emplace(ordernum, std::move(row));
    }

    lookUp(session, "shipmeth", "smnum", methods, true);

    // Starts with the job's own orders, so that a back order naming no main order still gets its
    // lines read.
    std::set<int64_t> owners(wanted.begin(), wanted.end());
    for (int64_t main : mains) {
        // The empty entry marks the family as looked for, so `family` can answer with an empty
        // list when no row turns up.
        m_families[main];
    }
    // A main order the job read already leads its family from that reading; the store is
    // asked for the other main orders and for every back order of the families.
    std::vector<Value> unreadMains;
    for (int64_t main : mains) {
        if (const auto read = m_orderRows.find(main); read != m_orderRows.end()) {
            m_families[main].push_back(read->second);
        } else {
            unreadMains.emplace_back(main);
        }
    }
    for (Record& row : rowsWithKeys(*orders, "ordernum", std::move(unreadMains), "backodrnum",
                                    std::vector<Value>(mains.begin(), mains.end()))) {
        // One row can be the main order of one family and a back order in another, so both are
        // tested. If the job read order 100 and `mains` is {100}, the query asks just for rows
        // with `backodrnum` 100; a row 105 then makes the family [100, 105].
        const int64_t ordernum = numberOf(row, "ordernum");
        const int64_t backodrnum = numberOf(row, "backodrnum");
        owners.insert(ordernum);
        if (auto family = m_families.find(ordernum); family != m_families.end()) {
            std::vector<Record>& members = family->second;
            // The main order's own row (the first of its number) leads its family.
            const bool hasMain =
                !members.empty() && numberOf(members.front(), "ordernum") == ordernum;
            if (!hasMain) {
                // A back order stored before its main order may be in the list already, hence the
                // insert at the front. The row is copied because the next step may still move it
                // into another family.
                members.insert(members.begin(), row);
            }
        }
        // An order that names itself in `backodrnum` is in the family as its main order already
        // and must not be added twice.
        if (auto family = m_families.find(backodrnum);
            family != m_families.end() && ordernum != backodrnum) {
            family->second.push_back(std::move(row));
        }
    }

    // Lines are kept only while no custom program may build them or write beside them.
    const int client = session.startup.versioncode;
    if (!session.customPrograms.serves(client, kBuildLinesHook) &&
        !session.customPrograms.serves(client, kPrintOrderHook)) {
        for (int64_t owner : owners) {
            // An order without lines keeps this empty entry, and `takeLines` hands out an empty
            // vector for it.
            m_lines[owner];
        }
        std::set<std::string> codes;
        std::set<std::string> itemnums;
        for (Record& row : rowsWithNumbers(*items, "ordernum", owners)) {
            codes.insert(platform::alltrim(platform::textOf(row.get("item"))));
            itemnums.insert(std::to_string(numberOf(row, "itemnum")));
            m_lines[numberOf(row, "ordernum")].push_back(std::move(row));
        }
        // What the lines' look-ups seek: each line's SKU, the stock row and bin of the SKU
        // and of a set's components, the line's gift certificate.
        lookUp(session, "skus", "item", codes, false);
        std::set<std::string> skus;
        // If `skus` could not be opened, this access creates an empty entry; its default snapshot
        // is not fresh, so `find` does not answer from it.
        for (const auto& [item, row] : m_lookups["skus"].rows) {
            skus.insert(platform::alltrim(platform::textOf(row.get("sku"))));
        }
        if (core::ApartTable bom = core::dataSetApart(session, "bom", "_jobreads");
            bom != nullptr) {
            m_bomAt = snapshotOf(*bom);
            std::vector<Value> parents;
            for (const std::string& sku : skus) {
                parents.emplace_back(sku);
                m_bomSought.insert(keyText(Value(sku)));
            }
            std::set<std::string> components;
            for (Record& row : rowsWithKeys(*bom, "parentsku", parents)) {
                components.insert(platform::alltrim(platform::textOf(row.get("compsku"))));
                m_bom[keyText(row.get("parentsku"))].push_back(std::move(row));
            }
            // The components join after the `bom` query: their stock rows and bins are read below,
            // but their own components are not.
            skus.insert(components.begin(), components.end());
        }
        lookUp(session, "skumast", "sku", skus, false);
        lookUp(session, "itemlots", "il_item", skus, false);
        lookUp(session, "giftcert", "gc_itemnum", itemnums, true);
    }

    for (int64_t custnum : customers) {
        m_customers[custnum];
    }
    for (Record& row : rowsWithNumbers(*cust, "custnum", customers)) {
        std::optional<Record>& kept = m_customers[numberOf(row, "custnum")];
        // Rows come in record order, so the first row of a customer number is the one kept.
        if (!kept) {
            kept = std::move(row);
        }
    }
    // The countries the address blocks name.
    std::set<std::string> countries;
    for (const auto& [custnum, row] : m_customers) {
        if (row) {
            if (std::string code = platform::alltrim(platform::textOf(row->get("country")));
                !code.empty()) {
                countries.insert(std::move(code));
            }
        }
    }
    lookUp(session, "country", "countrycd", countries, false);
    // Set last, so that an exception on the way leaves the partly filled maps unused.
    m_loaded = true;
}

const Record* JobReads::order(int64_t ordernum) const {
    if (!m_loaded || !m_orders.fresh()) {
        return nullptr;
    }
    // The pointer leads into the map and holds until the next `load` or `clear`.
    const auto found = m_orderRows.find(ordernum);
    return found == m_orderRows.end() ? nullptr : &found->second;
}

std::optional<std::vector<Record>> JobReads::family(int64_t main) const {
    if (!m_loaded || !m_orders.fresh()) {
        return std::nullopt;
    }
    const auto found = m_families.find(main);
    if (found == m_families.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::vector<Record>> JobReads::takeLines(int64_t ordernum) {
    if (!m_loaded) {
        return std::nullopt;
    }
    // No write counter is compared here. The entry is erased as it is handed out, so a second call
    // for the same order returns nullopt.
    const auto found = m_lines.find(ordernum);
    if (found == m_lines.end()) {
        return std::nullopt;
    }
    std::vector<Record> lines = std::move(found->second);
    m_lines.erase(found);
    return lines;
}

std::optional<std::optional<Record>> JobReads::customer(int64_t custnum) const {
    if (!m_loaded || !m_cust.fresh()) {
        return std::nullopt;
    }
    const auto found = m_customers.find(custnum);
    if (found == m_customers.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace quorvane::printing

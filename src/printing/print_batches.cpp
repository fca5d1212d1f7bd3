/*
 * Keeps the list of past print batches and selects the orders of a new one. BatchPrintBatches
 * shows `pstemp`, a work copy of `psinfo` that updpstemp refills and filterPstemp narrows to a
 * date range. NewPrintBatch resets the session's NewBatchChoices, lets a group selection step fill
 * them and calls selectNewBatchOrders, which queries candidate orders, passes them through
 * GroupingPass, sorts and caps them, locks customers and writes `srchtemp`. Choices, steps and
 * work tables hang on the session, so these functions pass their results through it and depend on
 * being called in this order. The customer locks taken by the selection last until NewPrintBatch
 * releases them after the order selection step.
 */
#include "printing/print_batches.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "card_batches/order_selection.h"
#include "config/settings.h"
#include "core/custom_code.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/group_selection.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"

namespace quorvane::printing {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr int kSelectionHook = 18;
constexpr int kDeliveryClient = 85;
// The sum of the columns pstempDescline lays out: 8 for the batch number, 10 date, 3 dash, 8 time,
// 11 attempted, 8 printed, 12 first order, 12 last order and 10 for the verdict. Change a column
// there and this width has to follow.
constexpr size_t kDesclineWidth = 82;
// The sum of srchtempListbox's columns: 12 customer number, 17 name, 13 order number, 12 date, 3
// overnight, 9 total and 19 phone with its blanks.
constexpr size_t kListboxWidth = 85;
// The screen opens on today minus ten days through today; both ends pass the filter, so eleven
// calendar days show.
constexpr int64_t kHistoryDays = 10;

// Selection groups and their letters.
constexpr int kGroupRush = 1;
constexpr int kGroupWeb = 2;
constexpr int kGroupBackOrder = 3;
constexpr int kGroupGift = 4;
constexpr int kGroupMultiple = 5;
constexpr int kGroupSingle = 6;
constexpr int kGroupDropShip = 7;

// The srchtemp fields that come from the bill-to customer.
const std::set<std::string, std::less<>> kCustomerFields = {"lastname", "firstname", "city",
                                                            "state",    "phone",     "active"};

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

bool flag(const Record& row, std::string_view field) {
    return platform::logicalOf(row.get(field));
}

// Strips trailing blanks but keeps leading ones. The list line's two leading blanks and the left
// padding of the sort keys both depend on that.
std::string text(const Record& row, std::string_view field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

// Left padding makes text comparison agree with numeric order for non-negative numbers that fit
// the width: at width 3, "  9" sorts before " 10", because a blank is lower than a digit.
std::string places(int64_t value, size_t width) {
    return platform::padLeft(std::to_string(value), width);
}

// An empty date still takes ten characters, so the columns after it in a list line, and the parts
// after it in a delivery key, stay in place.
std::string mdy(const Date& date) {
    return date.isEmpty() ? std::string(10, ' ') : date.toMdy();
}

/// The values of one field of an open filter table; empty when the table is closed or empty
/// (the filter is off).
std::vector<Value> filterValues(core::Session& session, std::string_view table,
                                std::string_view field) {
    std::vector<Value> values;
    Table* filter = session.area(table);
    if (filter == nullptr) {
        return values;
    }
    platform::KeptPlace kept(*filter);
    (void)filter->setOrder("");
    for (filter->goTop(); !filter->eof(); filter->skip()) {
        values.push_back(filter->get(field));
    }
    return values;
}

/// The key of the list in group order: the group (or the department) and the order number.
std::string groupKey(const Record& row, bool byDept) {
    // Both heads have a fixed width, so the order number starts at the same position in each key
    // of a list. Group 2, order 1234 gives nine blanks and "2", then six blanks and "1234";
    // department "AB" gives "AB", three blanks, then the same order part.
    const std::string head =
        byDept ? platform::padRight(text(row, "dept"), 5) : places(number(row, "sortgrpnum"), 10);
    return head + places(number(row, "ordernum"), 10);
}

/// Client 85's delivery order: the delivery date as MM/DD/YYYY text, the ship method, the time.
std::string deliveryKey(const Record& row) {
    return mdy(row.get("delvy_date").date()) + places(number(row, "shipvia"), 10) +
           text(row, "delvy_time");
}

/// Looks up the customers, countries and ship methods one selection pass needs, once each.
class SelectionLookups {
public:
    explicit SelectionLookups(core::Session& session)
        : m_session(session),
          m_cust(core::storedTable(session, "cust")),
          m_country(core::storedTable(session, "country")) {
        // Prepared once and bound again for each customer. Where a customer number occurs twice,
        // the sort by record number makes the first step() return the oldest row, the same one
        // customerJoin picks.
        m_custQuery = m_cust.database().connection().prepare(
            "SELECT " + core::columnOf(m_cust, "c", "country") + ", " +
            core::columnOf(m_cust, "c", "state") + " FROM " + core::sqlSource(m_cust) +
            " c WHERE " + core::columnOf(m_cust, "c", "custnum") + " = ? ORDER BY c._recno");
        m_countryQuery = m_country.database().connection().prepare(
            "SELECT " + core::columnOf(m_country, "k", "is_local") + " FROM " +
            core::sqlSource(m_country) + " k WHERE " + core::columnOf(m_country, "k", "countrycd") +
            " = ? ORDER BY k._recno");
    }

    /// Reads the ship-to customers of many rows in a few queries; shipTo() answers for them
    /// from what was read.
    void readShipTos(const std::vector<Record>& rows) {
        constexpr size_t kPerQuery = 256;
        std::vector<int64_t> custnums;
        for (const Record& row : rows) {
            const int64_t custnum = shipToNumber(row);
            // The number goes in with "no customer" before any query runs. This drops repeated
            // numbers, and it also lets shipTo() answer for a customer that is not in the table
            // without asking the database again.
            if (m_shipTos.emplace(custnum, std::nullopt).second) {
                custnums.push_back(custnum);
            }
        }
        const auto c = [this](std::string_view f) { return core::columnOf(m_cust, "c", f); };
        // Splits the numbers into chunks so one statement's parameter list stays bounded: 600
        // customers are read as 256, 256 and 88.
        for (size_t first = 0; first < custnums.size(); first += kPerQuery) {
            const size_t count = std::min(kPerQuery, custnums.size() - first);
            std::vector<Value> numbers(
                custnums.begin() + static_cast<std::ptrdiff_t>(first),
                custnums.begin() + static_cast<std::ptrdiff_t>(first + count));
            const std::string list = detail::keyList(numbers);
            // Each customer's first row, as the query of one customer reads it.
            platform::Statement& statement = m_cust.database().connection().cached(
                "SELECT " + c("custnum") + ", " + c("country") + ", " + c("state") + " FROM " +
                core::sqlSource(m_cust) + " c WHERE " + c("custnum") + " IN (" + list +
                ") ORDER BY c._recno DESC");
            statement.bindAll(numbers);
            while (statement.step()) {
                // Rows arrive with the highest record number first and each assignment overwrites
                // the one before, so the lowest record wins. For a customer at records 12 and 7,
                // record 12 is stored first and then replaced by record 7.
                m_shipTos[statement.columnInt(0)] = std::make_pair(
                    platform::alltrim(
                        platform::textOf(statement.column(1, platform::ValueKind::Text))),
                    platform::alltrim(
                        platform::textOf(statement.column(2, platform::ValueKind::Text))));
            }
            // The connection keeps this cached statement beyond the loop, so it is put back to its
            // start before another chunk or caller picks it up.
            statement.reset();
        }
    }

    /// The ship-to customer's country and state; nullopt when there is no such customer.
    std::optional<std::pair<std::string, std::string>> shipTo(const Record& row) {
        const int64_t custnum = shipToNumber(row);
        if (const auto read = m_shipTos.find(custnum); read != m_shipTos.end()) {
            return read->second;
        }
        // Reached for customers readShipTos() has not read, as when selectNewBatchOrders tests
        // international() ahead of readLines(), or when orderisinternational asks for one row. The
        // answer is not kept in m_shipTos, so asking again queries again.
        m_custQuery->reset();
        m_custQuery->bind(1, Value(custnum));
        if (!m_custQuery->step()) {
            return std::nullopt;
        }
        return std::make_pair(
            platform::alltrim(platform::textOf(m_custQuery->column(0, platform::ValueKind::Text))),
            platform::alltrim(platform::textOf(m_custQuery->column(1, platform::ValueKind::Text))));
    }

    bool international(const Record& row) {
        const auto shipto = shipTo(row);
        // A missing customer or a blank country counts as domestic, so such orders stay in a
        // domestic-only selection and drop out of an international-only one.
        if (!shipto || shipto->first.empty()) {
            return false;
        }
        auto known = m_local.find(shipto->first);
        if (known == m_local.end()) {
            m_countryQuery->reset();
            m_countryQuery->bind(1, Value(shipto->first));
            // A country code with no row in `country` yields false here and is therefore treated
            // as international. The answer is remembered per code, so the table is asked once for
            // each code in a pass.
            const bool local = m_countryQuery->step() && platform::logicalOf(m_countryQuery->column(
                                                             0, platform::ValueKind::Logical));
            known = m_local.emplace(shipto->first, local).first;
        }
        return !known->second;
    }

    /// Overnight or second day by the ship method's type.
    bool rushMethod(int64_t smnum) {
        auto known = m_rush.find(smnum);
        if (known == m_rush.end()) {
            // The type is compared in upper case and the result kept per ship method, since many
            // orders of a selection share few methods.
            const std::string type = platform::upper(payments::GetSMType(m_session, smnum));
            known = m_rush.emplace(smnum, type == "O" || type == "S").first;
        }
        return known->second;
    }

private:
    static int64_t shipToNumber(const Record& row) {
        const int64_t shipto = number(row, "shiptocust");
        // Zero in `shiptocust` means the order goes to its bill-to customer: shiptocust 0 with
        // custnum 512 looks up 512, while shiptocust 77 looks up 77.
        return shipto != 0 ? shipto : number(row, "custnum");
    }

    core::Session& m_session;
    Table& m_cust;
    Table& m_country;
    // A key that is absent has not been read yet; a key holding nullopt was looked for and has no
    // customer row.
    std::map<int64_t, std::optional<std::pair<std::string, std::string>>> m_shipTos;
    std::unique_ptr<platform::Statement> m_custQuery;
    std::unique_ptr<platform::Statement> m_countryQuery;
    std::map<std::string, bool> m_local;
    std::map<int64_t, bool> m_rush;
};

/// The per-order line counts of the grouping pass, read through the `ordernum` index.
class LineCounts {
public:
    explicit LineCounts(core::Session& session) : m_items(core::storedTable(session, "items")) {
        const auto i = [this](std::string_view f) { return core::columnOf(m_items, "i", f); };
        // SUM over no rows is NULL in SQL, so COALESCE is what gives an order without lines a gift
        // count of 0 instead of a null.
        m_counts = m_items.database().connection().prepare(
            "SELECT COUNT(*), COALESCE(SUM(CASE WHEN " + i("gwcharge") +
            " = ? THEN 1 ELSE 0 END), 0) FROM " + core::sqlSource(m_items) + " i WHERE " +
            i("ordernum") + " = ?");
        Table& skus = core::storedTable(session, "skus");
        // An item with several SKU codes yields one row for each of them, and hasSku accepts a
        // match on any. The parameters are the order number and then the two line statuses.
        m_skuItems = m_items.database().connection().prepare(
            "SELECT " + core::columnOf(skus, "s", "sku") + " FROM " + core::sqlSource(m_items) +
            " i JOIN " + core::sqlSource(skus) + " s ON " + core::columnOf(skus, "s", "item") +
            " = " + i("item") + " WHERE " + i("ordernum") + " = ? AND (" + i("it_status") +
            " = ? OR " + i("it_status") + " = ?)");
    }

    /// Reads the counts of many orders in a few queries; counts() answers for them from
    /// what was read.
    void readAll(const std::vector<int64_t>& ordernums) {
        constexpr size_t kPerQuery = 256;
        const auto i = [this](std::string_view f) { return core::columnOf(m_items, "i", f); };
        for (size_t first = 0; first < ordernums.size(); first += kPerQuery) {
            const size_t count = std::min(kPerQuery, ordernums.size() - first);
            std::vector<Value> numbers;
            for (size_t k = first; k < first + count; ++k) {
                numbers.emplace_back(ordernums[k]);
                // GROUP BY returns no row for an order without lines. The zeros stored beforehand
                // stand for it, so counts() finds an answer here rather than running its
                // single-order query.
                m_read.emplace(ordernums[k], std::pair<int64_t, int64_t>{0, 0});
            }
            const std::string list = detail::keyList(numbers);
            // The gift-wrap placeholder stands in the select list, ahead of the IN list, so its
            // value must come before the order numbers.
            std::vector<Value> params{Value(true)};
            params.insert(params.end(), numbers.begin(), numbers.end());
            platform::Statement& statement = m_items.database().connection().cached(
                "SELECT " + i("ordernum") + ", COUNT(*), COALESCE(SUM(CASE WHEN " + i("gwcharge") +
                " = ? THEN 1 ELSE 0 END), 0) FROM " + core::sqlSource(m_items) + " i WHERE " +
                i("ordernum") + " IN (" + list + ") GROUP BY " + i("ordernum"));
            statement.bindAll(params);
            while (statement.step()) {
                m_read[statement.columnInt(0)] = {statement.columnInt(1), statement.columnInt(2)};
            }
            statement.reset();
        }
    }

    /// Every line of the order, and those with the gift-wrap charge.
    std::pair<int64_t, int64_t> counts(int64_t ordernum) {
        if (const auto read = m_read.find(ordernum); read != m_read.end()) {
            return read->second;
        }
        m_counts->reset();
        m_counts->bind(1, Value(true));
        m_counts->bind(2, Value(ordernum));
        if (!m_counts->step()) {
            return {0, 0};
        }
        return {m_counts->columnInt(0), m_counts->columnInt(1)};
    }

    /// True when an active line's SKU is one of `skus`.
    bool hasSku(int64_t ordernum, const std::set<std::string>& skus) {
        // Runs one query per order and stops at the first match. Both sides are compared without
        // trailing blanks: the set was trimmed when GroupingPass filled it.
        m_skuItems->reset();
        m_skuItems->bind(1, Value(ordernum));
        m_skuItems->bind(2, Value(std::string()));
        m_skuItems->bind(3, Value("A"));
        while (m_skuItems->step()) {
            if (skus.count(platform::rtrim(
                    platform::textOf(m_skuItems->column(0, platform::ValueKind::Text)))) != 0) {
                // Leaving in the middle of the result would keep the statement's read open until
                // the next call, so it is reset before returning.
                m_skuItems->reset();
                return true;
            }
        }
        return false;
    }

private:
    Table& m_items;
    std::unique_ptr<platform::Statement> m_counts;
    std::unique_ptr<platform::Statement> m_skuItems;
    std::map<int64_t, std::pair<int64_t, int64_t>> m_read;
};

/// The rows a statement returns as records of `layout`, its columns being `fields` in order.
std::vector<Record> recordsOf(platform::Statement& statement, const platform::TableSchema& layout,
                              const std::vector<platform::FieldDef>& fields) {
    // Field positions are resolved once, before the first row is read, so a field the layout lacks
    // throws early and not halfway through the data. The fields may come in another order than the
    // layout's, or be just some of its fields.
    std::vector<int> targets;
    targets.reserve(fields.size());
    for (const platform::FieldDef& field : fields) {
        targets.push_back(layout.fieldIndex(field.name));
        if (targets.back() < 0) {
            throw std::out_of_range("table " + layout.name() + " has no field " + field.name);
        }
    }
    std::vector<Record> rows;
    while (statement.step()) {
        Record row(layout);
        for (size_t i = 0; i < fields.size(); ++i) {
            row.setAt(targets[i],
                      statement.column(static_cast<int>(i), fields[i].kind(), fields[i].decimals));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Where a field of a candidate row comes from: the order, its bill-to customer, or nowhere
/// (the field's blank value, bound).
enum class Source { Order, Customer, Blank };

// Gives one source for each field of the layout, by position. Customer fields are tested first and
// win over an order field of the same name. `selected` comes out as Blank because its value is set
// by the selection, and the two delivery fields are taken from the order for client 85 alone.
std::vector<Source> candidateSources(core::Session& session, const Table& orders,
                                     const platform::TableSchema& layout) {
    const int client = session.startup.versioncode;
    std::vector<Source> sources;
    for (const platform::FieldDef& field : layout.fields()) {
        if (kCustomerFields.count(field.name) != 0) {
            sources.push_back(Source::Customer);
        } else if (field.name != "selected" && orders.schema().field(field.name) != nullptr &&
                   (client == kDeliveryClient ||
                    (field.name != "delvy_date" && field.name != "delvy_time"))) {
            sources.push_back(Source::Order);
        } else {
            sources.push_back(Source::Blank);
        }
    }
    return sources;
}

/// The join of the candidate query's customer: the first row of the order's customer.
std::string customerJoin(Table& orders, Table& cust) {
    // NOT EXISTS leaves just the lowest-numbered row of a duplicated customer number, so an order
    // never appears twice. As an inner join it also drops orders whose customer is missing.
    // Reading and writing the selection share this text, which keeps both on the same customer
    // row.
    return " JOIN " + core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") +
           " = " + core::columnOf(orders, "o", "custnum") + " AND NOT EXISTS (SELECT 1 FROM " +
           core::sqlSource(cust) + " c2 WHERE " + core::columnOf(cust, "c2", "custnum") + " = " +
           core::columnOf(cust, "c", "custnum") + " AND c2._recno < c._recno)";
}

/// The order query of both selections (steps 4 to 7 and 11) into rows of `srchtemp`'s layout,
/// in order-number order, each "Yes". With `read`, only the fields it marks are read, into
/// rows of `narrow` (those fields in the layout's order), each numbered as its order.
std::vector<Record> queryCandidates(core::Session& session, const platform::TableSchema& layout,
                                    const std::vector<bool>* read = nullptr,
                                    const platform::TableSchema* narrow = nullptr) {
    const NewBatchChoices& choices = newBatchChoices(session);
    // Grouping by department overrides pack and hold. selectNewBatchOrders repeats this test for
    // its own steps, and the two must agree, or rows queried one way would be processed the other
    // way.
    const bool packAndHold = choices.nordertype == kPackAndHold && !choices.l_group_by_dept;
    const int client = session.startup.versioncode;
    const Date today = session.clock().today();
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const Record blank(layout);
    const std::vector<Source> sources = candidateSources(session, orders, layout);

    std::string sql = "SELECT ";
    // Values are collected in the order their placeholders enter the SQL: first those of the
    // select list, then those of the WHERE conditions. Adding a placeholder without its value at
    // the same moment shifts every later one.
    std::vector<Value> params;
    std::vector<platform::FieldDef> fields;
    for (size_t i = 0; i < layout.fields().size(); ++i) {
        const platform::FieldDef& field = layout.fields()[i];
        if (read != nullptr && !(*read)[i]) {
            continue;
        }
        sql += fields.empty() ? "" : ", ";
        fields.push_back(field);
        if (sources[i] == Source::Customer) {
            sql += core::columnOf(cust, "c", field.name);
        } else if (field.name == "selected") {
            // candidateSources calls this field Blank, so it has to be caught ahead of the source
            // tests; otherwise each row would start with a blank mark in place of "Yes".
            sql += "?";
            params.emplace_back("Yes");
        } else if (sources[i] == Source::Order) {
            sql += o(field.name);
        } else {
            sql += "?";
            params.push_back(blank.get(field.name));
        }
    }
    if (read != nullptr) {
        // Appended after the chosen fields, so its column index equals their count.
        // SelectionWriter::write later joins back to the order by this number.
        sql += ", o._recno";
    }
    sql += " FROM " + core::sqlSource(orders) + " o" + customerJoin(orders, cust);

    // Adds a condition and its values in one step, which keeps placeholders and parameters matched
    // however many optional conditions follow.
    const auto add = [&sql, &params](const std::string& condition,
                                     std::initializer_list<Value> values) {
        sql += condition;
        params.insert(params.end(), values.begin(), values.end());
    };
    // Never batched, printed, packed or shipped.
    add(" WHERE " + o("processed") + " = ? AND " + o("psprtdate") + " = ? AND " + o("psbatchnum") +
            " = ? AND " + o("packslpdt") + " = ? AND " + o("packslpid") + " = ? AND " +
            o("fxshipdate") + " = ? AND " + o("shiptrack") + " = ?",
        {Value(true), Value(Date()), Value(0), Value(platform::DateTime()), Value(std::string()),
         Value(Date()), Value(std::string())});
    add(" AND " + o("odr_status") + " <> ? AND " + o("odr_type") + " <> ? AND " +
            core::columnOf(cust, "c", "active") + " = ? AND " + o("pending") + " = ?",
        {Value("D"), Value("R"), Value(true), Value(false)});
    // The empty hold date lies below every date, so it always passes.
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    // An order held until today is taken when `act_hld_dt` is on (today <= today) and waits until
    // tomorrow when it is off (today < today fails).
    add(" AND " + o("holduntil") + (holdTodayPasses ? " <= ?" : " < ?"), {Value(today)});
    // The two selections exclude each other on `shphold`: pack and hold takes the orders that have
    // it set and ignores the drop-ship, filter and delivery date choices, while the open-order
    // selection takes those without it.
    if (packAndHold) {
        add(" AND " + o("shphold") + " = ?", {Value(true)});
    } else {
        add(" AND " + o("completed") + " = ? AND " + o("odr_type") + " <> ? AND " + o("shphold") +
                " = ? AND " + o("historical") + " = ?",
            {Value(false), Value("E"), Value(false), Value(false)});
        // Drop ships only takes precedence: when it is on, the ship method and store conditions
        // are not added, even if filters are chosen too.
        if (choices.vl_drop_ships_only) {
            add(" AND " + o("dropship") + " = ?", {Value(true)});
        } else if (choices.usefilters) {
            // Both conditions are built for the alias `o`, and an empty one adds nothing. Each
            // brings its own parameters, which must be appended together with its SQL.
            for (const FilterCondition& condition :
                 {shipMethodCondition(session, orders, "o"),
                  storeCondition(session, orders, "o",
                                 platform::alltrim(choices.vc_store20_radio_btn))}) {
                if (!condition.empty()) {
                    sql += " AND " + condition.sql;
                    params.insert(params.end(), condition.params.begin(), condition.params.end());
                }
            }
        }
        if (client == kDeliveryClient && choices.usedatefilters) {
            // Both ends count, so the starting choice of today for begin and end selects one
            // delivery day.
            add(" AND " + o("delvy_date") + " >= ? AND " + o("delvy_date") + " <= ?",
                {Value(choices.begdate), Value(choices.enddate)});
        }
    }
    // The record number settles ties, so the row order is fully determined. The stable sort in
    // selectNewBatchOrders builds on this order.
    sql += " ORDER BY " + o("ordernum") + ", o._recno";

    auto statement = orders.database().connection().prepare(sql);
    statement->bindAll(params);
    if (read == nullptr) {
        return recordsOf(*statement, layout, fields);
    }
    const int recnoColumn = static_cast<int>(fields.size());
    std::vector<Record> rows;
    while (statement->step()) {
        // `narrow` was built from the same marks in the same field order, so position i in
        // `fields` is also position i in the row. A `narrow` made from other marks would put
        // values into the wrong fields.
        Record row(*narrow);
        for (size_t i = 0; i < fields.size(); ++i) {
            row.setAt(static_cast<int>(i),
                      statement->column(static_cast<int>(i), fields[i].kind(), fields[i].decimals));
        }
        // This is the record number of the row in `orders`, not a place in `srchtemp`.
        row.setRecno(statement->columnInt(recnoColumn));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The srchtemp fields an open-order selection reads or sets in C++ (the list line, the groups,
// the rush and web tests, the ship-to look-ups, the list orders, the customer locks).
const std::set<std::string, std::less<>> kSelectionFields = {
    "ordernum",  "custnum",   "shiptocust", "lastname",  "firstname",  "odr_date",
    "overnight", "odr_total", "phone",      "shipvia",   "sales_id",   "odr_type",
    "holduntil", "giftmsg",   "dropship",   "dept",      "delvy_date", "delvy_time",
    "selected",  "listbox",   "sortgrpnum", "itemcount", "odrtag",     "descline"};

// Those of them it sets: the only ones whose values the written rows take from the selection.
const std::set<std::string, std::less<>> kSetFields = {"selected",  "listbox", "sortgrpnum",
                                                       "itemcount", "odrtag",  "descline"};

/// Writes the rows of an open-order selection to `srchtemp` without holding every field of
/// them: the rows hold the fields the selection reads or sets and those its hidden keys are
/// made of (read(), in rows of narrow()); the engine copies every field the selection did not
/// set from the order and its customer as the rows are written, so the table ends as a write
/// of full rows leaves it.
class SelectionWriter {
public:
    SelectionWriter(core::Session& session, Table& srchtemp)
        : m_srchtemp(srchtemp),
          m_orders(core::storedTable(session, "orders")),
          m_cust(core::storedTable(session, "cust")) {
        const platform::TableSchema& layout = srchtemp.schema();
        const Table& orders = m_orders;
        const Table& cust = m_cust;
        m_sources = candidateSources(session, orders, layout);
        m_read.assign(layout.fields().size(), false);
        for (size_t i = 0; i < layout.fields().size(); ++i) {
            const platform::FieldDef& field = layout.fields()[i];
            const platform::FieldDef* source = nullptr;
            if (m_sources[i] == Source::Order) {
                source = orders.schema().field(field.name);
            } else if (m_sources[i] == Source::Customer) {
                source = cust.schema().field(field.name);
            }
            // A column of another form is read and written as a value, which fits it to the
            // field.
            const bool sameForm =
                source == nullptr || (source->type == field.type && source->width == field.width &&
                                      source->decimals == field.decimals);
            // Whatever srchtempListbox, GroupingPass, the two key functions or the lock step read
            // from a row must be named in kSelectionFields, since a narrow row has no place for
            // other fields. A new field used there needs an entry in that set.
            m_read[i] = kSelectionFields.count(field.name) != 0 || !sameForm;
            // Each carried field is also a read one, because kSetFields lies within
            // kSelectionFields and a field of another form is marked in both lists. That is why
            // write() can use its narrow index without checking for -1.
            m_carried.push_back(kSetFields.count(field.name) != 0 || !sameForm);
        }
        for (const platform::CompiledTag& tag : layout.tags()) {
            if (!tag.hiddenColumn) {
                continue;
            }
            if (tag.keyKind != platform::ValueKind::Text || tag.keyWidth <= 0) {
                // Returning here leaves the narrow layout and the key table unset, so a caller
                // must test usable() before it calls narrow() or write().
                m_usable = false;
                return;
            }
            // Points into the schema of `srchtemp`, so the writer must not outlive that table.
            m_hidden.push_back(&tag);
            for (int field : tag.key->fields()) {
                // A hidden key may be built from fields the selection itself never looks at; they
                // are read as well, so that write() can evaluate the key.
                m_read[static_cast<size_t>(field)] = true;
                m_keyFields.insert(field);
            }
        }
        platform::TableDef def{.name = layout.name(), .database = platform::DatabaseKind::Work};
        for (size_t i = 0; i < layout.fields().size(); ++i) {
            if (m_read[i]) {
                // The index is the number of narrow fields so far. If fields 0, 2 and 3 of four
                // are read, the entries become 0, -1, 1, 2.
                m_narrowIndex.push_back(static_cast<int>(def.fields.size()));
                def.fields.push_back(layout.fields()[i]);
            } else {
                m_narrowIndex.push_back(-1);
            }
        }
        m_narrow = std::make_shared<const platform::TableSchema>(std::move(def));

        // The table of the written rows' own values, made now with srchtemp rather than
        // between the reads.
        platform::TableDef keys{.name = "psselkeys", .database = platform::DatabaseKind::Work};
        // The layout is the order's record number, then the carried fields in layout order, then
        // one text field per hidden key. write() fills these by position, so both places must keep
        // the same sequence.
        keys.fields.push_back({"korecno", 'N', 12, 0});
        for (size_t i = 0; i < layout.fields().size(); ++i) {
            if (m_carried[i]) {
                keys.fields.push_back(layout.fields()[i]);
            }
        }
        for (size_t k = 0; k < m_hidden.size(); ++k) {
            keys.fields.push_back(
                {"khidden" + std::to_string(k + 1), 'C', m_hidden[k]->keyWidth, 0});
        }
        m_keys = platform::WorkTable::create(
            session.store().work(), std::make_shared<const platform::TableSchema>(std::move(keys)),
            "psselkeys");
    }

    /// False when a hidden key is not text: the rows are then written whole.
    bool usable() const { return m_usable; }
    const std::vector<bool>& read() const { return m_read; }
    const platform::TableSchema& narrow() const { return *m_narrow; }

    /// Writes `rows` (read with read(), each numbered as its order) in their order.
    void write(const std::vector<Record>& rows) {
        const platform::TableSchema& layout = m_srchtemp.schema();
        std::vector<int> carried;
        for (size_t i = 0; i < layout.fields().size(); ++i) {
            if (m_carried[i]) {
                carried.push_back(m_narrowIndex[i]);
            }
        }
        platform::WorkTable* keys = m_keys.get();

        // The hidden keys are made from a row of the whole layout that holds their fields.
        Record whole(layout);
        std::vector<Record> keyRows;
        keyRows.reserve(rows.size());
        for (const Record& row : rows) {
            // `whole` is reused from row to row. Refreshing just the key fields is enough, because
            // the key expressions read no others.
            for (int field : m_keyFields) {
                whole.setAt(field, row.at(m_narrowIndex[static_cast<size_t>(field)]));
            }
            Record key(keys->schema());
            int at = 0;
            key.setAt(at++, Value(row.recno()));
            for (int field : carried) {
                key.setAt(at++, row.at(field));
            }
            // Walks the hidden tags in the order that named khidden1, khidden2 and so on, which is
            // also the order in which the INSERT below refers to them.
            for (const platform::CompiledTag* tag : m_hidden) {
                key.setAt(at++, tag->key->evaluate(whole));
            }
            keyRows.push_back(std::move(key));
        }
        // The rows are appended in list order, so the key table's record numbers carry that order
        // into the INSERT's final sort.
        keys->appendAll(keyRows);

        Table& orders = m_orders;
        Table& cust = m_cust;
        const Record blank(layout);
        std::string columns;
        std::string values;
        std::vector<Value> params;
        for (size_t i = 0; i < layout.fields().size(); ++i) {
            const platform::FieldDef& field = layout.fields()[i];
            columns += (i == 0 ? "" : ", ") + field.column();
            values += i == 0 ? "" : ", ";
            // Tested before the sources: a field the selection has set must come from its row even
            // if the order has a column of that name, and `selected` would otherwise be written
            // blank.
            if (m_carried[i]) {
                values += core::columnOf(*keys, "k", field.name);
            } else if (m_sources[i] == Source::Order) {
                values += core::columnOf(orders, "o", field.name);
            } else if (m_sources[i] == Source::Customer) {
                values += core::columnOf(cust, "c", field.name);
            } else {
                values += "?";
                // These blanks are the statement's only parameters, gathered in column order to
                // match their placeholders.
                params.push_back(blank.at(static_cast<int>(i)));
            }
        }
        // The INSERT names its own columns, so the hidden key columns must be listed and given
        // their evaluated keys too; a column left out would not receive its key.
        for (size_t k = 0; k < m_hidden.size(); ++k) {
            columns += ", " + m_hidden[k]->column;
            values += ", " + core::columnOf(*keys, "k", "khidden" + std::to_string(k + 1));
        }
        // A fresh work table numbers its rows from 1 as they come: its record numbers keep
        // the rows' order, and the engine reads them so without a sort.
        auto statement = m_srchtemp.database().connection().prepare(
            "INSERT INTO " + core::sqlSource(m_srchtemp) + " (" + columns + ") SELECT " + values +
            " FROM " + core::sqlSource(*keys) + " k JOIN " + core::sqlSource(orders) +
            " o ON o._recno = " + core::columnOf(*keys, "k", "korecno") +
            customerJoin(orders, cust) + " ORDER BY k._recno");
        statement->bindAll(params);
        (void)statement->step();
    }

private:
    Table& m_srchtemp;
    Table& m_orders;
    Table& m_cust;
    std::vector<Source> m_sources;
    std::vector<bool> m_read;
    std::vector<bool> m_carried;
    std::vector<int> m_narrowIndex;  // each field's index in narrow(), -1 when not read
    std::set<int> m_keyFields;
    std::shared_ptr<const platform::TableSchema> m_narrow;
    std::unique_ptr<platform::WorkTable> m_keys;
    std::vector<const platform::CompiledTag*> m_hidden;
    bool m_usable = true;
};

/// The grouping pass of an open-order selection (step 10): letters, groups and line counts;
/// false for a row it removes.
class GroupingPass {
public:
    explicit GroupingPass(core::Session& session)
        : m_choices(newBatchChoices(session)),
          m_lookups(session),
          m_lines(session),
          m_webSalesId(platform::alltrim(config::rowText(session, "cfg", "websalesid"))) {
        // The SKU and state filters are copied while their tables are still open;
        // selectNewBatchOrders drops those tables after the pass. Each value is trimmed as its
        // comparison trims the other side: SKUs on the right, states on both sides.
        for (const Value& sku : filterValues(session, kSkuFilterTable, "sku")) {
            m_skus.insert(platform::rtrim(platform::textOf(sku)));
        }
        for (const Value& state : filterValues(session, kStateFilterTable, "state")) {
            m_states.insert(platform::alltrim(platform::textOf(state)));
        }
    }

    SelectionLookups& lookups() { return m_lookups; }

    /// Reads the line counts of the rows' orders at once, ahead of keep().
    void readLines(const std::vector<Record>& rows) {
        // Call this once the set of rows is settled. It loads line counts and ship-to customers in
        // chunks, so keep() does not fall back to one query per order.
        std::vector<int64_t> ordernums;
        ordernums.reserve(rows.size());
        for (const Record& row : rows) {
            ordernums.push_back(number(row, "ordernum"));
        }
        m_lines.readAll(ordernums);
        m_lookups.readShipTos(rows);
    }

    // Decides one order by one of three routes: drop ships only, filtered, or grouped. On true,
    // the row's list line has been rewritten with its letters; on false, the caller erases the
    // row.
    bool keep(Record& row) {
        const std::string line = text(row, "listbox");
        if (m_choices.vl_drop_ships_only) {
            setGroup(row, kGroupDropShip, "D" + line);
            return true;
        }
        // A filtered selection is judged by SKU and ship-to state alone. The include choices and
        // the domestic or international choice are tested only on the grouped route below.
        if (m_choices.usefilters) {
            return keepFiltered(row, line);
        }
        const int64_t ordernum = number(row, "ordernum");
        const auto [lines, giftLines] = m_lines.counts(ordernum);
        std::string letters;
        if (m_lookups.international(row)) {
            if (m_choices.pndomesticinternational == kDomesticOnly) {
                return false;
            }
            letters = "I";
        } else {
            if (m_choices.pndomesticinternational == kInternationalOnly) {
                return false;
            }
            letters = "U";
        }
        const auto [group, include, letter] = firstGroup(row, lines, giftLines);
        // An order belongs to the first group it fits and does not move on to a later one. With
        // rush orders excluded, an overnight order that also has a gift message is removed, not
        // listed as a gift.
        if (!include) {
            return false;
        }
        if (group == kGroupMultiple || group == kGroupSingle) {
            row.set("itemcount", Value(lines));
        }
        setGroup(row, group, std::string(1, letter) + letters + line);
        return true;
    }

private:
    struct Group {
        int number;
        bool include;
        char letter;
    };

    // The sequence of tests is the priority of the groups, and changing it moves orders between
    // groups. An overnight order with three lines and a gift message is rush, because that test
    // comes first.
    Group firstGroup(const Record& row, int64_t lines, int64_t giftLines) {
        if (flag(row, "overnight") || m_lookups.rushMethod(number(row, "shipvia"))) {
            return {kGroupRush, m_choices.inclovernight, 'O'};
        }
        // An empty web sales ID marks no order as a web order.
        if (!m_webSalesId.empty() && platform::alltrim(text(row, "sales_id")) == m_webSalesId) {
            return {kGroupWeb, m_choices.inclweborder, 'W'};
        }
        // Any hold date counts, including one already past: the query lets a held order through
        // once its date allows it, and it is then listed here as a back order.
        if (text(row, "odr_type") == "B" || !row.get("holduntil").date().isEmpty()) {
            return {kGroupBackOrder, m_choices.inclbackorders, 'B'};
        }
        if (!platform::alltrim(text(row, "giftmsg")).empty() || giftLines > 0) {
            return {kGroupGift, m_choices.inclgifts, 'G'};
        }
        if (flag(row, "dropship")) {
            // Tested before multiples and singles, so a drop shipment with three lines lands here.
            // Its group number is 7 all the same, so these orders sort after groups 5 and 6.
            return {kGroupDropShip, m_choices.incldropshipments, 'D'};
        }
        if (lines > 1) {
            return {kGroupMultiple, m_choices.inclmultiples, 'M'};
        }
        // Takes what is left, which includes an order without any lines as well as one with
        // exactly one.
        return {kGroupSingle, m_choices.inclsingles, 'S'};
    }

    bool keepFiltered(Record& row, const std::string& line) {
        std::string shown = line;
        // An empty set means the filter is off. When both filters are on, an order must pass both,
        // and this one runs first.
        if (!m_skus.empty()) {
            if (!m_lines.hasSku(number(row, "ordernum"), m_skus)) {
                return false;
            }
            shown = "H" + line;
        }
        if (!m_states.empty()) {
            const auto shipto = m_lookups.shipTo(row);
            // An order whose ship-to customer cannot be found fails the state filter.
            if (!shipto || m_states.count(shipto->second) == 0) {
                return false;
            }
            // The SKU filter has already put the "H" in front when it is on, so the letter is
            // added here only without it and never appears twice.
            if (m_skus.empty()) {
                shown = "H" + line;
            }
        }
        row.set("listbox", Value(withLetters("", shown)));
        return true;
    }

    static void setGroup(Record& row, int group, const std::string& line) {
        row.set("sortgrpnum", Value(group));
        row.set("listbox", Value(withLetters("", line)));
    }

    // A reference to the session's choices, not a copy, so the pass sees their current values.
    NewBatchChoices& m_choices;
    SelectionLookups m_lookups;
    LineCounts m_lines;
    std::string m_webSalesId;
    std::set<std::string> m_skus;
    std::set<std::string> m_states;
};

// Closes the `srchtemp` of an earlier selection and opens a new one. Because the table is new, its
// record numbers start at 1, which SelectionWriter::write counts on. The area belongs to the
// session; the caller just borrows the reference.
Table& newSrchtemp(core::Session& session) {
    session.closeArea(kSrchtemp);
    auto layout = session.store().registry().layout(kSrchtemp);
    // Filled whole and read by the order number and the list orders: the other tags order
    // without an index of their own.
    Table& table = session.addArea(platform::WorkTable::createIndexing(
        session.store().work(), layout, {"ordernum"}, std::string(kSrchtemp)));
    // The list orders: the group key lives in `odrtag`, client 85's delivery key in
    // `descline`, neither of which a print-batch selection uses otherwise.
    table.addFieldTag("grouponum", "odrtag", false);
    table.addFieldTag("dlvy_order", "descline", false);
    return table;
}

}  // namespace

// Returns a positive configured size as it is. When `cfg` cannot be opened or has no row, the
// default is returned and nothing is stored.
int64_t printBatchSize(core::Session& session) {
    Table* cfg = session.area("cfg");
    if (cfg == nullptr) {
        cfg = core::openedTable(session, "cfg", session.dataSet.originaldir);
    }
    if (cfg == nullptr) {
        return kDefaultBatchSize;
    }
    // The area may have been left past its last row by earlier work, so it is moved to the top
    // before the table is taken to be empty.
    if (cfg->eof()) {
        cfg->goTop();
    }
    if (cfg->eof()) {
        return kDefaultBatchSize;
    }
    cfg->refresh();
    const int64_t size = number(cfg->record(), "psbatchsiz");
    if (size > 0) {
        return size;
    }
    // A size of zero or less is replaced in the table itself, so asking for the size can write to
    // `cfg`.
    cfg->replace("psbatchsiz", Value(kDefaultBatchSize));
    return kDefaultBatchSize;
}

// The session holds one such object, and the group selection, the query, the grouping pass and the
// batch screen all work on it. A change made through one reference is seen by the others.
NewBatchChoices& newBatchChoices(core::Session& session) {
    return session.part<NewBatchChoices>();
}

void resetNewBatchChoices(core::Session& session) {
    NewBatchChoices& choices = newBatchChoices(session);
    // Assigns into the existing object instead of replacing it, so references taken earlier stay
    // valid and show the reset values.
    choices = NewBatchChoices{};
    choices.begdate = session.clock().today();
    choices.enddate = choices.begdate;
}

PrintBatchesSteps& printBatchesSteps(core::Session& session) {
    return session.part<PrintBatchesSteps>();
}

std::string slipWord(const core::Session& session) {
    const Value* shown = session.memvar("dispsliptype");
    // The match is exact after trimming. A variable that is missing, is not text or holds anything
    // else gives "Picking Ticket".
    const std::string word =
        shown != nullptr && shown->isText() ? platform::alltrim(shown->text()) : "";
    return word == "packing slip" ? "Packing Slip" : "Picking Ticket";
}

std::string pstempDescline(const Record& row) {
    const int64_t attempted = number(row, "totalatt");
    const int64_t printed = number(row, "totalprted");
    std::string line = places(number(row, "psbatchnum"), 6) + "  ";
    line += mdy(row.get("prtdate").date());
    line += " - ";
    line += platform::padRight(text(row, "prttime"), 8);
    line += std::string(6, ' ') + places(attempted, 4) + " ";
    line += std::string(3, ' ') + places(printed, 4) + " ";
    line += places(number(row, "sordernum"), 10) + "  ";
    line += places(number(row, "eordernum"), 10) + "  ";
    // Both words fill ten characters, so the line keeps its width. 12 attempted and 10 printed
    // gives INCOMPLETE; 12 and 12 gives OK.
    line += attempted > printed ? "INCOMPLETE" : "       OK ";
    return platform::padRight(line, kDesclineWidth);
}

std::string srchtempListbox(const Record& row) {
    // The two leading blanks leave room for letters: the pack and hold selection puts "H " in
    // their place, while GroupingPass sets its letters in front of them.
    std::string line = "  " + places(number(row, "custnum"), 7) + "   ";
    line += platform::padRight(text(row, "lastname") + ", " + text(row, "firstname"), 17);
    line += " " + places(number(row, "ordernum"), 10) + "  ";
    line += mdy(row.get("odr_date").date()) + "  ";
    line += flag(row, "overnight") ? "Yes" : "No ";
    line +=
        platform::padLeft(card_batches::wholeDollars(platform::decimalOf(row.get("odr_total"))), 9);
    line += "  " + platform::padRight(text(row, "phone"), 14) + "   ";
    return platform::padRight(line, kListboxWidth);
}

std::string withLetters(std::string_view letters, std::string_view line) {
    return platform::padRight(std::string(letters) + std::string(line), kListboxWidth);
}

// Copies the whole of `psinfo` and leaves the date range to the filter. Changing the range
// afterwards therefore needs just filterPstemp and no new read. Returns 0 in every case.
int updpstemp(core::Session& session, Date start, Date end) {
    Table& psinfo = core::storedTable(session, "psinfo");
    auto layout = session.store().registry().layout(kPstemp);
    const platform::TableSchema& source = psinfo.schema();
    std::string select;
    for (const platform::FieldDef& field : source.fields()) {
        select += (select.empty() ? "" : ", ") + core::columnOf(psinfo, "h", field.name);
    }
    auto statement = psinfo.database().connection().prepare(
        "SELECT " + select + " FROM " + core::sqlSource(psinfo) + " h ORDER BY " +
        core::columnOf(psinfo, "h", "psbatchnum") + ", h._recno");
    // Each field of `psinfo` must exist in the layout of `pstemp`; recordsOf throws on the first
    // one that does not, before the old list is emptied.
    std::vector<Record> rows = recordsOf(*statement, *layout, source.fields());
    for (Record& row : rows) {
        row.set("descline", Value(pstempDescline(row)));
    }
    Table* pstemp = session.area(kPstemp);
    // An open work table is emptied and filled again rather than replaced. Its old range filter is
    // taken off first, and filterPstemp sets the new one after the rows are in.
    if (auto* work = dynamic_cast<platform::WorkTable*>(pstemp)) {
        work->setFilter(std::function<bool(const Record&)>());
        work->zap();
    } else {
        session.closeArea(kPstemp);
        pstemp = &session.addArea(
            platform::WorkTable::create(session.store().work(), layout, std::string(kPstemp)));
    }
    pstemp->appendAll(rows);
    (void)pstemp->setOrder("prtdate");
    filterPstemp(session, start, end);
    return 0;
}

void filterPstemp(core::Session& session, Date start, Date end) {
    Table* pstemp = session.area(kPstemp);
    if (pstemp == nullptr) {
        return;
    }
    // The dates are captured by value because the table keeps the filter after this function has
    // returned. Written with "less than" alone, the test lets a batch printed on the first or last
    // day pass.
    pstemp->setFilter([start, end](const Record& row) {
        const Date printed = row.get("prtdate").date();
        return !(printed < start) && !(end < printed);
    });
    pstemp->goTop();
}

bool orderisinternational(core::Session& session, const Record& row) {
    // Builds the look-ups, with their prepared statements, for this single answer. A loop over
    // many rows should hold one SelectionLookups, as GroupingPass does.
    SelectionLookups lookups(session);
    return lookups.international(row);
}

// Returns the number of rows left in `srchtemp`, including those marked "No ", or -1 after telling
// the user that no order fits. Leaves `srchtemp` as the selected area in its list order when it
// succeeds.
int64_t selectNewBatchOrders(core::Session& session) {
    NewBatchChoices& choices = newBatchChoices(session);
    platform::Ui& ui = session.ui();
    const int client = session.startup.versioncode;
    const bool packAndHold = choices.nordertype == kPackAndHold && !choices.l_group_by_dept;

    Table& srchtemp = newSrchtemp(session);
    // A custom step works on the table and may change the rows: the pass then reads them
    // afresh. Without one they stay as they are, in order-number order.
    const bool custom = !packAndHold && session.customPrograms.serves(client, kSelectionHook);
    std::optional<SelectionWriter> writer;
    // The writer takes each field the selection did not set from the order again, which would undo
    // changes a custom step made to the rows. With such a step, full rows are read and written
    // instead.
    if (!custom) {
        writer.emplace(session, srchtemp);
        if (!writer->usable()) {
            writer.reset();
        }
    }
    std::vector<Record> rows;
    {
        platform::WaitNotice wait(
            ui, std::string(packAndHold ? kCreatingPackAndHold : kCreatingOpenOrders));
        rows = writer
                   ? queryCandidates(session, srchtemp.schema(), &writer->read(), &writer->narrow())
                   : queryCandidates(session, srchtemp.schema());
    }
    for (Record& row : rows) {
        const std::string line = srchtempListbox(row);
        // "H " replaces the two leading blanks, so the columns stay where they were; pack and hold
        // rows skip the grouping pass and keep this line.
        row.set("listbox", Value(packAndHold ? withLetters("H ", line.substr(2)) : line));
    }

    if (!packAndHold) {
        GroupingPass grouping(session);
        // For this client the domestic or international choice is applied here, so it also holds
        // when the orders are grouped by department or filtered, two routes that do not reach the
        // same test in GroupingPass::keep.
        if (client == kDeptClient) {
            std::erase_if(rows, [&](const Record& row) {
                const bool abroad = grouping.lookups().international(row);
                return (abroad && choices.pndomesticinternational == kDomesticOnly) ||
                       (!abroad && choices.pndomesticinternational == kInternationalOnly);
            });
        }
        if (custom) {
            // The custom step works on the table, so the rows have to be in it before the call.
            srchtemp.appendAll(rows);
        }
        session.select(kSrchtemp);
        (void)srchtemp.setOrder("ordernum");
        if (custom) {
            (void)core::Check_For_Custom_Code(session, kSelectionHook, client);
            // What the custom step left in the table replaces the rows in memory, so orders it
            // removed stay out and fields it changed are kept. The order is set again because the
            // step may have switched it.
            rows.clear();
            (void)srchtemp.setOrder("ordernum");
            for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
                rows.push_back(srchtemp.record());
            }
        }
        if (!choices.l_group_by_dept) {
            grouping.readLines(rows);
            std::erase_if(rows, [&](Record& row) { return !grouping.keep(row); });
        }
        if (custom) {
            // The final rows are appended further down; without emptying the table here, each
            // order would stand in it twice.
            dynamic_cast<platform::WorkTable&>(srchtemp).zap();
        }
    }
    // Comes after the query and the grouping pass, which use the filters, and before the early
    // return below, so the tables are dropped even when no order is left.
    dropPrintFilterTables(session);

    for (Record& row : rows) {
        // Both keys are stored whichever list order is shown in the end. They must be set before
        // the sort below and before the rows are written, since the two list orders index these
        // fields.
        row.set("odrtag", Value(groupKey(row, choices.l_group_by_dept)));
        row.set("descline", Value(deliveryKey(row)));
    }
    // Decides which orders fall within the batch size. Rows with equal keys keep the order they
    // were read in.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return text(a, "odrtag") < text(b, "odrtag");
    });
    if (rows.empty()) {
        ui.message(std::string(kNoOrdersToPrint));
        return -1;
    }

    const int64_t cap = printBatchSize(session);
    // Orders beyond the batch size stay in the list but are not chosen: with 120 rows and a size
    // of 50, rows 0 to 49 keep "Yes" and rows 50 to 119 get "No ", padded to the same three
    // characters.
    for (size_t i = static_cast<size_t>(std::min<int64_t>(cap, rows.size())); i < rows.size();
         ++i) {
        rows[i].set("selected", Value("No "));
    }
    {
        platform::WaitNotice wait(ui, std::string(kLockingCustomers));
        // Locks the customers of the chosen orders only. An order whose customer cannot be locked
        // leaves the list, and no "No " row moves up for it: with 50 chosen and 2 locks refused,
        // 48 remain chosen.
        std::erase_if(rows, [&](const Record& row) {
            return text(row, "selected") == "Yes" &&
                   !printing::LockCust(session, number(row, "custnum"));
        });
    }
    {
        platform::WaitNotice wait(ui, std::string(kIndexing));
        if (writer) {
            writer->write(rows);
        } else {
            srchtemp.appendAll(rows);
        }
        std::string_view order = config::rowLogical(session, "datacfg", "ps_sortodr")
                                     ? std::string_view("ordernum")
                                     : std::string_view("grouponum");
        // Client 85's delivery order takes precedence over the configured choice between order
        // number and group.
        if (client == kDeliveryClient && choices.usedatefilters) {
            order = "dlvy_order";
        }
        (void)srchtemp.setOrder(order);
        srchtemp.goTop();
    }
    session.select(kSrchtemp);
    return static_cast<int64_t>(rows.size());
}

void NewPrintBatch(core::Session& session, Date start) {
    // Must come before the group selection step, which starts from these defaults; choices left
    // from an earlier batch would otherwise carry over.
    resetNewBatchChoices(session);
    NewBatchChoices& choices = newBatchChoices(session);
    const Date end = session.clock().today();
    const PrintBatchesSteps& steps = printBatchesSteps(session);
    if (session.startup.versioncode == kDeliveryClient && steps.groupSelectionSz) {
        steps.groupSelectionSz(session);
    } else {
        batch_print_group_selection(session);
    }
    // A cancelled choice ends here, before selectNewBatchOrders has locked customers or opened
    // `srchtemp`, so the release steps below are not needed.
    if (choices.cancelpressed) {
        return;
    }
    // Zero also goes on to the order selection: it occurs when every listed order was dropped for
    // want of a customer lock. Just the -1 of an empty selection skips the step and the refill of
    // the batch list.
    if (selectNewBatchOrders(session) >= 0) {
        if (steps.orderSelection) {
            steps.orderSelection(session);
        }
        (void)updpstemp(session, start, end);
    }
    // Runs whether or not orders were found, so no customer stays locked once the new batch is
    // finished.
    core::QX_Unlock_All(session);
    session.closeArea(kSrchtemp);
    // Needed on the path without orders, where updpstemp did not run and `pstemp` still has the
    // filter of the earlier range.
    filterPstemp(session, start, end);
}

BatchPrintBatches::BatchPrintBatches(core::Session& session) : m_session(session) {
    if (!session.dataSet.tempdir.empty()) {
        session.setCurrentFolder(session.dataSet.tempdir);
    }
    m_end = session.clock().today();
    m_start = m_end.addDays(-kHistoryDays);
    m_range = core::ReportRange::Custom;
    rebuild();
}

// A row outside the list is ignored and the current one stays, so an empty list keeps its -1.
void BatchPrintBatches::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_lines.size())) {
        m_current = row;
    }
}

void BatchPrintBatches::setRange(core::ReportRange range) {
    m_range = range;
    // The present start and end go in along with the chosen range, and both are then replaced by
    // the result. Only the filter changes; `psinfo` is not read again.
    const core::DateRange dates =
        core::reportRange(range, m_session.clock().today(), {m_start, m_end}, Date());
    m_start = dates.begin;
    m_end = dates.end;
    filterPstemp(m_session, m_start, m_end);
    showLines();
}

void BatchPrintBatches::setStart(Date date) {
    m_start = date;
    // A date set by hand no longer matches a named range, so the range turns to Custom.
    m_range = core::ReportRange::Custom;
    filterPstemp(m_session, m_start, m_end);
    showLines();
}

void BatchPrintBatches::setEnd(Date date) {
    m_end = date;
    m_range = core::ReportRange::Custom;
    filterPstemp(m_session, m_start, m_end);
    showLines();
}

namespace {

std::optional<Date> typedDate(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    // Tells a field left blank from a wrong entry: nothing but blanks and slashes, as in an
    // unfilled "  /  /    ", gives the empty date, while other text that is no date gives nullopt.
    if (text.find_first_not_of(" /") == std::string::npos) {
        return Date();
    }
    return Date::parseMdy(text);
}

}  // namespace

bool BatchPrintBatches::typeBegdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    // On text that is no date, the range and the list stay as they were, and false tells the
    // caller the entry was refused.
    if (!date) {
        return false;
    }
    setStart(*date);
    return true;
}

bool BatchPrintBatches::typeEnddate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (!date) {
        return false;
    }
    setEnd(*date);
    return true;
}

void BatchPrintBatches::openRow(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_recnos.size())) {
            return;
        }
        m_current = row;
        // The batch details step reads the same session choices as a new batch does, so these are
        // set to fixed values instead of whatever the last selection left behind.
        NewBatchChoices& choices = newBatchChoices(m_session);
        choices.l_separate_second_day = false;
        choices.packingsummary = false;
        choices.inclweborder = true;
        choices.nordertype = kOpenOrders;
        choices.incldropshipments = false;
        Table* pstemp = m_session.area(kPstemp);
        // Goes by the record number stored for the line, not by the line's position, because the
        // table is filtered and ordered by print date.
        if (pstemp != nullptr && pstemp->go(m_recnos[static_cast<size_t>(row)])) {
            if (const auto& details = printBatchesSteps(m_session).batchDetails) {
                details(m_session);
            }
        }
        // Reads `psinfo` again, since the details step may have changed the batch. The refill
        // gives new record numbers, so m_recnos must be rebuilt with it, and the current line
        // returns to the first.
        rebuild();
    });
}

void BatchPrintBatches::newPrintBatch() {
    guarded([this] {
        // Moves the end to today so that a batch made now falls within the shown range, even if an
        // earlier end had been chosen.
        m_end = m_session.clock().today();
        NewPrintBatch(m_session, m_start);
        // NewPrintBatch has already filtered `pstemp`, and refilled it where orders were found, so
        // only the lines need to be collected again.
        showLines();
    });
}

void BatchPrintBatches::rebuild() {
    (void)updpstemp(m_session, m_start, m_end);
    showLines();
}

void BatchPrintBatches::showLines() {
    m_lines.clear();
    m_recnos.clear();
    Table* pstemp = m_session.area(kPstemp);
    if (pstemp != nullptr) {
        for (pstemp->goTop(); !pstemp->eof(); pstemp->skip()) {
            // m_lines and m_recnos grow together and share one index; openRow relies on that to
            // find the record behind a line. The walk follows the filter and order of `pstemp`.
            m_lines.push_back(text(pstemp->record(), "descline"));
            m_recnos.push_back(pstemp->recno());
        }
        pstemp->goTop();
    }
    // The current line is -1 for an empty list and otherwise the first; an earlier choice is not
    // kept across a refresh.
    m_current = m_lines.empty() ? -1 : 0;
}

void batch_print_batches(core::Session& session) {
    BatchPrintBatches screen(session);
    session.screens().show(screen);
    // Raises an error kept from one of the screen's guarded actions, now that the screen has
    // closed, so it reaches the caller.
    screen.rethrowPending();
}

}  // namespace quorvane::printing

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

namespace quorvane::printing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The rows of a stored table whose `field` is one of `numbers` (or, with `orField`, whose
/// `orField` is), every field read, in record-number order: the order in which a seek on a
/// tag of either field meets rows of the same key.
std::vector<Record> rowsWithNumbers(Table& table, std::string_view field,
                                    const std::set<int64_t>& numbers,
                                    std::string_view orField = {}) {
    std::vector<Record> rows;
    if (numbers.empty()) {
        return rows;
    }
    std::string list;
    std::vector<Value> params;
    for (int64_t number : numbers) {
        list += list.empty() ? "?" : ", ?";
        params.emplace_back(number);
    }
    const platform::TableSchema& schema = table.schema();
    std::string sql = "SELECT _recno";
    for (const platform::FieldDef& f : schema.fields()) {
        sql += ", " + f.column();
    }
    sql += " FROM " + core::sqlSource(table) + " WHERE " + core::fieldOf(table, field).column() +
           " IN (" + list + ")";
    if (!orField.empty()) {
        sql += " OR " + core::fieldOf(table, orField).column() + " IN (" + list + ")";
        const std::vector<Value> once = params;
        params.insert(params.end(), once.begin(), once.end());
    }
    sql += " ORDER BY _recno";
    auto statement = table.database().connection().prepare(sql);
    statement->bindAll(params);
    const auto& fields = schema.fields();
    while (statement->step()) {
        Record row(schema);
        row.setRecno(statement->columnInt(0));
        for (size_t i = 0; i < fields.size(); ++i) {
            row.setAt(static_cast<int>(i), statement->column(static_cast<int>(i) + 1,
                                                             fields[i].kind(), fields[i].decimals));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t numberOf(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

}  // namespace

void JobReads::clear() {
    m_loaded = false;
    m_orders = {};
    m_cust = {};
    m_orderRows.clear();
    m_families.clear();
    m_lines.clear();
    m_customers.clear();
}

void JobReads::load(core::Session& session, const std::vector<int64_t>& ordernums) {
    clear();
    core::ApartTable orders = core::dataSetApart(session, "orders", "_jobreads");
    core::ApartTable items = core::dataSetApart(session, "items", "_jobreads");
    core::ApartTable cust = core::dataSetApart(session, "cust", "_jobreads");
    if (orders == nullptr || items == nullptr || cust == nullptr) {
        return;
    }
    const auto snapshot = [](Table& table) {
        platform::WriteCounters& writes = table.database().connection().writes();
        Snapshot s;
        s.table = writes.table(core::sqlSource(table));
        s.any = writes.any();
        s.tableAt = *s.table;
        s.anyAt = *s.any;
        return s;
    };
    m_orders = snapshot(*orders);
    m_cust = snapshot(*cust);

    const std::set<int64_t> wanted(ordernums.begin(), ordernums.end());
    std::set<int64_t> mains;
    std::set<int64_t> customers;
    for (Record& row : rowsWithNumbers(*orders, "ordernum", wanted)) {
        const int64_t ordernum = numberOf(row, "ordernum");
        const bool backOrder = platform::alltrim(platform::textOf(row.get("odr_type"))) == "B";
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

    std::set<int64_t> owners(wanted.begin(), wanted.end());
    for (int64_t main : mains) {
        m_families[main];
    }
    for (Record& row : rowsWithNumbers(*orders, "ordernum", mains, "backodrnum")) {
        const int64_t ordernum = numberOf(row, "ordernum");
        const int64_t backodrnum = numberOf(row, "backodrnum");
        owners.insert(ordernum);
        if (auto family = m_families.find(ordernum); family != m_families.end()) {
            std::vector<Record>& members = family->second;
            // The main order's own row (the first of its number) leads its family.
            const bool hasMain =
                !members.empty() && numberOf(members.front(), "ordernum") == ordernum;
            if (!hasMain) {
                members.insert(members.begin(), row);
            }
        }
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
            m_lines[owner];
        }
        for (Record& row : rowsWithNumbers(*items, "ordernum", owners)) {
            m_lines[numberOf(row, "ordernum")].push_back(std::move(row));
        }
    }

    for (int64_t custnum : customers) {
        m_customers[custnum];
    }
    for (Record& row : rowsWithNumbers(*cust, "custnum", customers)) {
        std::optional<Record>& kept = m_customers[numberOf(row, "custnum")];
        if (!kept) {
            kept = std::move(row);
        }
    }
    m_loaded = true;
}

const Record* JobReads::order(int64_t ordernum) const {
    if (!m_loaded || !m_orders.fresh()) {
        return nullptr;
    }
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

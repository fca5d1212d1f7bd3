#include "printing/print_marks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "payments/payment_helpers.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::printing {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

struct GroupName {
    char letter;
    std::string_view name;
};

constexpr std::array<GroupName, 11> kGroupNames{{
    {'O', "Rush/Overnight Orders"},
    {'2', "2nd Day Orders"},
    {'W', "Web Orders"},
    {'B', "Backorders/Held Orders"},
    {'G', "Gift Orders"},
    {'M', "Multiple Item Orders"},
    {'S', "Single Item Orders"},
    {'H', "Pack & Hold Orders"},
    {'D', "Drop Shipments"},
    {'N', "All Orders (sort by Order #)"},
    {'P', "All Orders (sort by Dept)"},
}};

size_t printPosition(char group) {
    const size_t at = kPrintOrder.find(group);
    return at == std::string_view::npos ? kPrintOrder.size() : at;
}

std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

bool logicalField(const Record& row, std::string_view field) {
    return row.has(field) && platform::logicalOf(row.get(field));
}

/// `psinfo` of the data set: the work area when open, else opened shared on its tag.
Table* psinfoTable(core::Session& session) {
    return core::openedTable(session, "psinfo", session.dataSet.datadir, core::ModeClause::Default,
                             "psbatchnum");
}

}  // namespace

std::string_view printGroupName(char group, bool separateSecondDay, bool deliveryClient) {
    if (group == 'P' && separateSecondDay) {
        return deliveryClient ? "All Orders (sort by Delvery Date, Carrier, Time )"
                              : "All Orders (sort by Dept )";
    }
    for (const GroupName& entry : kGroupNames) {
        if (entry.letter == group) {
            return entry.name;
        }
    }
    return {};
}

bool isDeliveryClient(int clientCode) {
    return clientCode == 85 || clientCode == 86;
}

char assignPrintGroup(const GroupRules& rules, const GroupFacts& facts) {
    if (rules.sortByOrderNumber && !rules.byDept && !rules.deliveryClient) {
        return 'N';
    }
    if (rules.deliveryClient || rules.byDept) {
        return 'P';
    }
    if (facts.shphold) {
        return 'H';
    }
    const bool overnightType = facts.shipMethodType == "O";
    if (facts.overnight || overnightType || facts.shipMethodType == "S") {
        if (!rules.separateSecondDay) {
            return 'O';
        }
        return facts.overnight || overnightType ? 'O' : '2';
    }
    if (facts.webOrder) {
        return 'W';
    }
    if (facts.backOrder || facts.holdDate) {
        return 'B';
    }
    if (facts.giftMessage || facts.giftWrap) {
        return 'G';
    }
    if (facts.dropship) {
        return 'D';
    }
    if (facts.lineCount > 1) {
        return 'M';
    }
    if (facts.lineCount == 1) {
        return 'S';
    }
    return 'N';
}

GroupRules groupRules(core::Session& session, bool byDept, bool separateSecondDay) {
    return GroupRules{
        .sortByOrderNumber = config::rowLogical(session, "datacfg", "ps_sortodr"),
        .deliveryClient = isDeliveryClient(session.startup.versioncode),
        .byDept = byDept,
        .separateSecondDay = separateSecondDay,
    };
}

GroupFacts groupFacts(core::Session& session, const Record& order) {
    GroupFacts facts;
    facts.shphold = logicalField(order, "shphold");
    facts.overnight = logicalField(order, "overnight");
    facts.shipMethodType =
        platform::alltrim(payments::GetSMType(session, platform::integerOf(order.get("shipvia"))));
    const std::string web = config::rowText(session, "cfg", "websalesid");
    facts.webOrder = trimmedText(order.get("sales_id")) == platform::alltrim(web);
    facts.backOrder = platform::upper(trimmedText(order.get("odr_type"))) == "B";
    facts.holdDate = !order.get("holduntil").isEmpty();
    facts.giftMessage = !trimmedText(order.get("giftmsg")).empty();
    facts.dropship = logicalField(order, "dropship");

    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    core::ApartTable items = core::dataSetApart(session, "items", "_marks", "ordernum");
    if (items) {
        for (items->seek(Value(ordernum), platform::SeekMode::Exact);
             !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
             items->skip()) {
            ++facts.lineCount;
            facts.giftWrap = facts.giftWrap || platform::logicalOf(items->get("gwcharge"));
        }
    }
    return facts;
}

std::vector<OrderGroupFacts> groupFactsOf(core::Session& session,
                                          const std::vector<int64_t>& ordernums) {
    std::vector<OrderGroupFacts> result;
    result.reserve(ordernums.size());
    core::ReusedApartTables reuse(session);
    core::ApartTable orders = core::dataSetApart(session, "orders", "_marks", "ordernum");
    for (int64_t ordernum : ordernums) {
        OrderGroupFacts entry{.ordernum = ordernum};
        if (orders && orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
            entry.found = true;
            entry.facts = groupFacts(session, orders->record());
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::string binLocation(core::Session& session, int64_t ordernum) {
    core::ApartTable items = core::dataSetApart(session, "items", "_marks", "ordernum");
    if (!items || !items->seek(Value(ordernum), platform::SeekMode::Exact)) {
        return {};
    }
    const std::string item = trimmedText(items->get("item"));
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return {};
    }
    const auto rows = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (rows.empty()) {
        return {};
    }
    const std::string sku = platform::alltrim(platform::textOf(rows.front()[0]));
    core::ApartTable itemlots = core::dataSetApart(session, "itemlots", "_marks", "il_item");
    if (!itemlots || sku.empty() || !itemlots->seek(Value(sku), platform::SeekMode::Exact)) {
        return {};
    }
    return trimmedText(itemlots->get("il_lot"));
}

std::vector<SequenceEntry> batchSequence(std::vector<SequenceEntry> entries, bool byDeliveryDate) {
    auto key = [byDeliveryDate](const SequenceEntry& e) {
        std::string first;
        std::string second;
        std::string third;
        if (e.group == 'S') {
            first = e.itemlot;
        } else if (e.group == 'P') {
            if (byDeliveryDate) {
                first = e.delvyDate.toMdy();
                second = fmt::format("{:>10}", e.shipvia);
                third = e.delvyTime;
            } else {
                first = e.dept;
            }
        }
        return std::make_tuple(printPosition(e.group), std::move(first), std::move(second),
                               std::move(third), e.ordernum);
    };
    std::stable_sort(
        entries.begin(), entries.end(),
        [&key](const SequenceEntry& a, const SequenceEntry& b) { return key(a) < key(b); });
    return entries;
}

std::string psbatchKey(int64_t psbatchnum, char group, int64_t psbatchseq) {
    return fmt::format("{:>10}{}{:>10}", psbatchnum, group, psbatchseq);
}

bool CreatePSInfo(core::Session& session, const PsInfoHeader& header) {
    Table* psinfo = psinfoTable(session);
    if (psinfo == nullptr) {
        return false;
    }
    Record row(psinfo->schema());
    row.set("psbatchnum", Value(header.psbatchnum));
    row.set("batch_type", Value(header.batch_type));
    row.set("simul_prnt", Value(header.simul_prnt));
    row.set("sep_batch", Value(header.sep_batch));
    row.set("by_dept", Value(header.by_dept));
    row.set("totalatt", Value(platform::Decimal(header.totalatt)));
    row.set("sordernum", Value(header.sordernum));
    row.set("eordernum", Value(header.eordernum));
    row.set("prtdate", Value(header.prtdate));
    row.set("prttime", Value(header.prttime));
    row.set("totalprted", Value(platform::Decimal(0)));
    psinfo->append(row);
    return true;
}

std::unique_ptr<Record> findPsInfo(core::Session& session, int64_t psbatchnum) {
    core::ApartTable psinfo = core::dataSetApart(session, "psinfo", "_marks", "psbatchnum");
    if (!psinfo || !psinfo->seek(Value(psbatchnum), platform::SeekMode::Exact)) {
        return nullptr;
    }
    return std::make_unique<Record>(psinfo->record());
}

namespace {

struct PrintedOfBatch {
    int64_t count = 0;
    Date lastDate;
    std::string lastTime;
};

/// The batch's printed orders, counted on the connection of `orders` (inside the caller's
/// transaction when there is one), with the print date and time of the last in table order.
PrintedOfBatch printedOf(core::Session& session, int64_t psbatchnum) {
    PrintedOfBatch printed;
    std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_mkcount");
    if (orders == nullptr) {
        return printed;
    }
    platform::Database& db = orders->database();
    const platform::TableSchema& schema = orders->schema();
    auto column = [&schema](const char* field) { return schema.field(field)->column(); };
    platform::Statement& statement = db.connection().cached(
        "SELECT " + column("psprtdate") + ", " + column("psprttime") + " FROM " +
        db.qualified(orders->physicalName()) + " WHERE " + column("psbatchnum") + " = ? AND " +
        column("psprtdate") + " > ? ORDER BY _recno");
    statement.bind(1, Value(psbatchnum));
    statement.bind(2, Value(Date()));
    while (statement.step()) {
        ++printed.count;
        printed.lastDate = statement.column(0, platform::ValueKind::Date).date();
        printed.lastTime = platform::rtrim(statement.column(1, platform::ValueKind::Text).text());
    }
    statement.reset();
    return printed;
}

}  // namespace

int64_t printedInBatch(core::Session& session, int64_t psbatchnum) {
    return printedOf(session, psbatchnum).count;
}

int64_t UpdatePSInfo(core::Session& session, int64_t psbatchnum) {
    Table* psinfo = psinfoTable(session);
    if (psinfo == nullptr) {
        return -1;
    }
    platform::Transaction transaction(psinfo->database().connection());
    if (!psinfo->seek(Value(psbatchnum), platform::SeekMode::Exact)) {
        return -1;
    }
    const PrintedOfBatch printed = printedOf(session, psbatchnum);
    if (printed.count == 0) {
        return 0;
    }
    const std::vector<std::pair<std::string, Value>> values{
        {"prtdate", Value(printed.lastDate)},
        {"prttime", Value(printed.lastTime)},
        {"totalprted", Value(platform::Decimal(printed.count))},
    };
    psinfo->replace(values);
    transaction.commit();
    if (Table* pstemp = session.area("pstemp"); pstemp != nullptr && !pstemp->eof()) {
        pstemp->replace(values);
    }
    return printed.count;
}

PrintRunLock::PrintRunLock(core::Session& session) : m_session(session) {}

PrintRunLock::~PrintRunLock() {
    release();
}

bool PrintRunLock::take() {
    if (m_table != nullptr) {
        return true;
    }
    platform::Database* dataSet = core::folderDatabase(m_session, m_session.dataSet.datadir);
    const platform::TableSchema* schema = m_session.store().registry().find("prbatch");
    if (dataSet == nullptr || schema == nullptr) {
        return false;
    }
    try {
        m_table = dataSet->open(*schema, "prbatch_run", platform::OpenMode::Exclusive);
    } catch (const platform::StoreError&) {
        m_table.reset();
    }
    return m_table != nullptr;
}

void PrintRunLock::release() {
    m_table.reset();
}

}  // namespace quorvane::printing

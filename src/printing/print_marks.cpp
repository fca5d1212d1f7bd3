/*
 * Sorts orders into print groups, claims them for a new print batch and readies orders for a
 * reprint. `markNewBatch` takes the rows of the run's work table or rows handed to it, locks the
 * matching `orders` rows and judges each before stamping batch number, group and sequence. The
 * stamps and the `psinfo` header are written before a single commit, and the run's rows get their
 * marks only after it, so they follow what is stored. `markReprint` also commits first and updates
 * the run's table second. `PrintRunLock` lets one holder at a time keep the run by holding a table
 * open exclusively.
 */
#include "printing/print_marks.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <optional>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "payments/payment_helpers.h"
#include "platform/crash_point.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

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

// Gives each letter its display name. The order of the entries has no effect on printing, which
// follows `kPrintOrder`, and `printGroupName` replaces the 'P' entry in some cases.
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
    // The place of a letter in `kPrintOrder` is its sort rank. A letter that is not in it gets the
    // length of the string and so sorts behind the known groups.
    const size_t at = kPrintOrder.find(group);
    return at == std::string_view::npos ? kPrintOrder.size() : at;
}

std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

bool logicalField(const Record& row, std::string_view field) {
    // A row without the field counts as false instead of being asked for it.
    return row.has(field) && platform::logicalOf(row.get(field));
}

/// `psinfo` of the data set: the work area when open, else opened shared on its tag.
Table* psinfoTable(core::Session& session) {
    return core::openedTable(session, "psinfo", session.dataSet.datadir, core::ModeClause::Default,
                             "psbatchnum");
}

/// The group facts of an order record but its line counts.
GroupFacts factsOfRow(core::Session& session, const Record& order, std::string shipMethodType) {
    // `lineCount` and `giftWrap` keep their defaults here because they depend on `items`:
    // `groupFacts` walks the lines for them, while `markRunRows` takes them from the counts of
    // `lockedCandidates`.
    GroupFacts facts;
    facts.shphold = logicalField(order, "shphold");
    facts.overnight = logicalField(order, "overnight");
    facts.shipMethodType = std::move(shipMethodType);
    // With no web sales ID set up, no order is a web order (an empty ID matches nothing).
    const std::string web = platform::alltrim(config::rowText(session, "cfg", "websalesid"));
    facts.webOrder = !web.empty() && trimmedText(order.get("sales_id")) == web;
    // The type is upper-cased first, so "b" counts as a back order too.
    facts.backOrder = platform::upper(trimmedText(order.get("odr_type"))) == "B";
    facts.holdDate = !order.get("holduntil").isEmpty();
    facts.giftMessage = !trimmedText(order.get("giftmsg")).empty();
    facts.dropship = logicalField(order, "dropship");
    return facts;
}

/// The item of the order's first `items` row; empty when it has none.
std::string firstLineItem(core::Session& session, int64_t ordernum) {
    core::ApartTable items = core::dataSetApart(session, "items", "_marks", "ordernum");
    if (!items || !items->seek(Value(ordernum), platform::SeekMode::Exact)) {
        return {};
    }
    return trimmedText(items->get("item"));
}

/// The bin location of an item's SKU: `il_lot` of its `itemlots` row, through `skus`.
std::string binOfItem(core::Session& session, const std::string& item) {
    // Goes from item to SKU through `skus`, then from SKU to bin through `itemlots`. A miss at
    // either step gives an empty location, not an error.
    Table* skus = inventory::itemMap(session);
    if (item.empty() || skus == nullptr) {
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

}  // namespace

// With `separateSecondDay` off, 'P' takes its name from the table; with it on, `deliveryClient`
// picks one of the two texts below. Other letters ignore both flags, and a letter missing from the
// table gives an empty view.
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

// The first matching test decides, so the order of the tests is the rule itself. An overnight web
// order with a gift message gets 'O', because the web and gift tests are not reached; an order
// with `shphold` gets 'H' even when it is overnight.
char assignPrintGroup(const GroupRules& rules, const GroupFacts& facts) {
    // Sorting by order number yields to departments and delivery clients: with `sortByOrderNumber`
    // and `byDept` both set, the result is 'P'.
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
        // With second day kept apart, method type "S" alone gives '2', but the same type on an
        // order flagged `overnight` gives 'O'.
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
    // Reached by an order without lines, since counts of one and more have returned above.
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
    GroupFacts facts = factsOfRow(
        session, order,
        platform::alltrim(payments::GetSMType(session, platform::integerOf(order.get("shipvia")))));
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    core::ApartTable items = core::dataSetApart(session, "items", "_marks", "ordernum");
    if (items) {
        // The table is on its `ordernum` tag, so the lines of an order stand together and the walk
        // ends at the first row of another order. One line with `gwcharge` is enough to set
        // `giftWrap`.
        for (items->seek(Value(ordernum), platform::SeekMode::Exact);
             !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
             items->skip()) {
            ++facts.lineCount;
            facts.giftWrap = facts.giftWrap || platform::logicalOf(items->get("gwcharge"));
        }
    }
    return facts;
}

std::string binLocation(core::Session& session, int64_t ordernum) {
    return binOfItem(session, firstLineItem(session, ordernum));
}

std::vector<SequenceEntry> batchSequence(std::vector<SequenceEntry> entries, bool byDeliveryDate) {
    // Compares the group's rank first, then up to three texts, then the order number. Groups other
    // than 'S' and 'P' leave the texts empty and so run by order number. In group 'S', order 9 in
    // bin "A1" comes before order 7 in bin "A2".
    auto key = [byDeliveryDate](const SequenceEntry& e) {
        std::string first;
        std::string second;
        std::string third;
        if (e.group == 'S') {
            first = e.itemlot;
        } else if (e.group == 'P') {
            if (byDeliveryDate) {
                first = e.delvyDate.toMdy();
                // Padded on the left to ten places so that text order agrees with number order: 9
                // sorts before 10, while the bare texts "9" and "10" would compare the other way
                // round.
                second = fmt::format("{:>10}", e.shipvia);
                third = e.delvyTime;
            } else {
                first = e.dept;
            }
        }
        return std::make_tuple(printPosition(e.group), std::move(first), std::move(second),
                               std::move(third), e.ordernum);
    };
    // The sort is stable, so entries with equal keys, such as the same order listed twice in a
    // group, keep the order in which they came.
    std::stable_sort(
        entries.begin(), entries.end(),
        [&key](const SequenceEntry& a, const SequenceEntry& b) { return key(a) < key(b); });
    return entries;
}

std::string psbatchKey(int64_t psbatchnum, char group, int64_t psbatchseq) {
    // Fixed widths make the text sort by batch, then group letter, then sequence. Batch 42, group
    // S, sequence 7 gives eight blanks and "42", then "S", then nine blanks and "7": 21
    // characters. A number of more than ten digits would widen the key and break that order.
    return fmt::format("{:>10}{}{:>10}", psbatchnum, group, psbatchseq);
}

bool CreatePSInfo(core::Session& session, const PsInfoHeader& header) {
    Table* psinfo = psinfoTable(session);
    if (psinfo == nullptr) {
        return false;
    }
    // The header starts with `totalprted` 0 and the date and time it was given; `UpdatePSInfo`
    // later replaces these three from the orders that were printed.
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
    // The record is copied out, so the caller does not depend on the table opened here or on its
    // position.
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
    // The test on `psprtdate` leaves out orders that are not printed yet: their date is empty, and
    // the empty date bound below is the limit a printed one must exceed.
    platform::Statement& statement = db.connection().cached(
        "SELECT " + column("psprtdate") + ", " + column("psprttime") + " FROM " +
        db.qualified(orders->physicalName()) + " WHERE " + column("psbatchnum") + " = ? AND " +
        column("psprtdate") + " > ? ORDER BY _recno");
    statement.bind(1, Value(psbatchnum));
    statement.bind(2, Value(Date()));
    while (statement.step()) {
        ++printed.count;
        // Every row overwrites the one before, so after the loop date and time come from the
        // matching row with the highest `_recno`.
        printed.lastDate = statement.column(0, platform::ValueKind::Date).date();
        printed.lastTime = platform::rtrim(statement.column(1, platform::ValueKind::Text).text());
    }
    statement.reset();
    return printed;
}

}  // namespace

int64_t printedInBatch(core::Session& session, int64_t psbatchnum) {
    // Gives 0 as well when `orders` cannot be opened.
    return printedOf(session, psbatchnum).count;
}

int64_t UpdatePSInfo(core::Session& session, int64_t psbatchnum) {
    // Returns -1 when the table or the batch is not there, 0 when none of its orders is printed
    // (the header then stays as it was), and otherwise the count written to `totalprted`.
    Table* psinfo = psinfoTable(session);
    if (psinfo == nullptr) {
        return -1;
    }
    // Opened before the seek and the count, so that the header is written from a count made in the
    // same transaction. The early returns below leave it without a commit.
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
    // The work area `pstemp` gets the same values, after the commit, on the row where it stands.
    // No seek is made here, so it has to stand on this batch's row already; at its end it is left
    // alone.
    if (Table* pstemp = session.area("pstemp"); pstemp != nullptr && !pstemp->eof()) {
        pstemp->replace(values);
    }
    return printed.count;
}

bool qualifiesForNewBatch(const Record& order) {
    // All six marks must be blank, so a tracking number alone keeps an order out. A field tested
    // here must also be in `kCandidateFields`, because the records that `lockedCandidates` builds
    // are filled with those fields and no others.
    return platform::integerOf(order.get("psbatchnum")) == 0 && order.get("psprtdate").isEmpty() &&
           order.get("packslpdt").isEmpty() && trimmedText(order.get("packslpid")).empty() &&
           order.get("fxshipdate").isEmpty() && trimmedText(order.get("shiptrack")).empty();
}

namespace {

/// One row of the run's work table as the marking reads it.
struct RunRow {
    // The two record numbers belong to different tables: `workRecno` to the run's work table (or
    // it is a provisional position for rows not stored yet), `orderRecno` to `orders`. The latter
    // is 0 until `markRunRows` has accepted the order.
    int64_t workRecno = 0;
    int64_t orderRecno = 0;
    SequenceEntry entry;
};

/// The rows of the run's work table in record order; their whole records too, in `records`,
/// when given.
std::vector<RunRow> runRows(Table& bchpstmp, std::vector<Record>* records = nullptr);

/// The run rows of records of the run's work table; those not stored yet (`numbered`) are
/// numbered from 1 in their order.
std::vector<RunRow> runRowsOf(const std::vector<Record>& all, bool numbered) {
    std::vector<RunRow> rows;
    rows.reserve(all.size());
    for (const Record& record : all) {
        RunRow row;
        // The size before the push gives 1, 2, 3 and so on. These numbers tie a row to its record
        // within one marking and are not used to find anything in a table.
        row.workRecno = numbered ? static_cast<int64_t>(rows.size()) + 1 : record.recno();
        row.entry.ordernum = platform::integerOf(record.get("ordernum"));
        row.entry.dept = platform::rtrim(platform::textOf(record.get("dept")));
        // The value is asked for a date only when it holds one; otherwise the empty date is used.
        row.entry.delvyDate =
            record.get("delvy_date").isDate() ? record.get("delvy_date").date() : Date();
        row.entry.shipvia = platform::integerOf(record.get("shipvia"));
        row.entry.delvyTime = platform::rtrim(platform::textOf(record.get("delvy_time")));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<RunRow> runRows(Table& bchpstmp, std::vector<Record>* records) {
    // The tag in force is remembered and put back after the read, so the caller finds the table
    // ordered as before.
    const std::string order = bchpstmp.order();
    (void)bchpstmp.setOrder("");
    std::vector<Record> all = bchpstmp.readAll();
    (void)bchpstmp.setOrder(order);
    // Built before the records are moved out below, since it reads them.
    std::vector<RunRow> rows = runRowsOf(all, false);
    if (records != nullptr) {
        *records = std::move(all);
    }
    return rows;
}

/// Removes rows of the run's work table, which keeps no deleted marks.
void dropWorkRows(Table& table, const std::vector<int64_t>& recnos) {
    if (recnos.empty()) {
        return;
    }
    // One statement is prepared for the whole list and run once per record number, with a reset in
    // between.
    platform::Statement& statement = table.database().connection().cached(
        "DELETE FROM " + table.database().qualified(table.physicalName()) + " WHERE _recno = ?");
    for (int64_t recno : recnos) {
        statement.bind(1, Value(recno));
        // A DELETE yields no rows; stepping to the end carries it out.
        while (statement.step()) {
        }
        statement.reset();
    }
    // The table may have been standing on a row just removed, so it is moved to the top.
    table.goTop();
}

/// The stored orders a marking writes: the data set's `orders` apart from the work areas,
/// read one row at a time since it is sought order by order.
std::unique_ptr<Table> ordersForMarking(core::Session& session) {
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_marking", "ordernum");
    if (orders != nullptr) {
        orders->setReadAhead(1);
    }
    return orders;
}

/// Finds the order and reads its row locked in the engine until the transaction ends, so
/// what is judged is what is written; false when it is not there.
bool findLocked(Table& orders, int64_t ordernum) {
    if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return false;
    }
    // The seek only supplies the record number. The row is read again under the lock, because it
    // may have changed between the two.
    return orders.goLockingRow(orders.recno());
}

/// Frees the record locks a marking took, whatever became of it.
struct HeldOrders {
    // Frees just the numbers listed in `recnos`, so whoever takes a lock for the marking has to
    // add it there. Without a lock backend the destructor does nothing.
    core::Session& session;
    platform::LockTable table;
    std::vector<int64_t> recnos;
    ~HeldOrders() {
        if (table.backend != nullptr && !recnos.empty()) {
            session.locks().unlockRecords(table, recnos);
        }
    }
};

/// An order of the run as read, locked, for its marking.
struct Candidate {
    // `row` has the schema of `orders`, but just the fields of `kCandidateFields` are filled.
    // Another field read from it would not show what is stored.
    int64_t recno = 0;
    Record row;
    int64_t lines = 0;
    bool giftWrapped = false;
};

/// The fields of `orders` the claim and the group tests read.
constexpr std::array<const char*, 16> kCandidateFields{
    "ordernum",  "psbatchnum", "psprtdate", "packslpdt", "packslpid", "fxshipdate",
    "shiptrack", "shphold",    "overnight", "shipvia",   "sales_id",  "odr_type",
    "holduntil", "giftmsg",    "dropship",  "psgroup"};

/// How many order numbers one read asks for.
constexpr size_t kOrdersPerRead = 400;

/// The run's orders as stored, with their line counts, read a few hundred at a time and
/// locked in the engine until the transaction ends (so what is judged is what is written).
/// An order number found twice keeps its first row in table order.
std::map<int64_t, Candidate> lockedCandidates(Table& orders,
                                              const std::vector<int64_t>& ordernums) {
    platform::Database& db = orders.database();
    const platform::TableSchema& schema = orders.schema();
    const platform::SchemaRegistry& registry = db.store().registry();
    const platform::TableSchema* itemsSchema = registry.find("items");
    // Two subqueries count the lines of each order, in total and with `gwcharge` set. They supply
    // what `groupFacts` finds by walking the lines, without a separate read of `items` for each
    // order.
    std::string select = "SELECT o._recno";
    for (const char* field : kCandidateFields) {
        select += ", o." + schema.field(field)->column();
    }
    const std::string items = db.qualified(db.physicalName(*itemsSchema));
    const std::string lineOrder = itemsSchema->field("ordernum")->column();
    const std::string orderNumber = schema.field("ordernum")->column();
    select += ", (SELECT count(*) FROM " + items + " i WHERE i." + lineOrder + " = o." +
              orderNumber + "), (SELECT count(*) FROM " + items + " i WHERE i." + lineOrder +
              " = o." + orderNumber + " AND i." + itemsSchema->field("gwcharge")->column() +
              " = ?) FROM " + db.qualified(orders.physicalName() + "__all") +
              " o WHERE o._deleted = ? AND o." + orderNumber + " IN (";

    std::map<int64_t, Candidate> found;
    // 950 numbers are read in three rounds of 400, 400 and 150. Full rounds have the same text and
    // can share one cached statement. An empty list makes no query.
    for (size_t first = 0; first < ordernums.size(); first += kOrdersPerRead) {
        const size_t count = std::min(kOrdersPerRead, ordernums.size() - first);
        std::string sql = select;
        for (size_t k = 0; k < count; ++k) {
            sql += k == 0 ? "?" : ", ?";
        }
        // The ascending record order and the `emplace` below together keep the first row of a
        // number; a later row of the same number is ignored.
        sql += ") ORDER BY o._recno" + db.connection().dialect().lockRowsWaitingSuffix();
        platform::Statement& statement = db.connection().cached(sql);
        // The placeholders follow the text: first the `gwcharge` value, then the `_deleted` value,
        // then the order numbers from position 3.
        statement.bind(1, Value(true));
        statement.bind(2, Value(false));
        for (size_t k = 0; k < count; ++k) {
            statement.bind(static_cast<int>(k) + 3, Value(ordernums[first + k]));
        }
        while (statement.step()) {
            Candidate candidate{.recno = statement.columnInt(0), .row = Record(schema)};
            // Column 0 is the record number, the sixteen fields take columns 1 to 16, the line
            // count is column 17 and the count of gift-wrapped lines column 18. The select list
            // and this loop must both follow `kCandidateFields`, or values land in the wrong
            // fields.
            int column = 1;
            for (const char* field : kCandidateFields) {
                const platform::FieldDef& def = *schema.field(field);
                candidate.row.set(field, statement.column(column++, def.kind(), def.decimals));
            }
            candidate.lines = statement.columnInt(column++);
            candidate.giftWrapped = statement.columnInt(column) > 0;
            const int64_t ordernum = platform::integerOf(candidate.row.get("ordernum"));
            found.emplace(ordernum, std::move(candidate));
        }
        statement.reset();
    }
    return found;
}

/// The record locks of the candidates, taken together where they can be; the record numbers
/// locked. An order whose record another session holds is left out.
std::set<int64_t> recordLocks(core::Session& session, Table& orders,
                              const std::map<int64_t, Candidate>& candidates, HeldOrders& held) {
    // Orders that do not qualify are not offered for a lock, as the marking leaves them out
    // anyway. Their absence from the result therefore says nothing about another holder.
    std::vector<int64_t> recnos;
    for (const auto& [ordernum, candidate] : candidates) {
        if (qualifiesForNewBatch(candidate.row)) {
            recnos.push_back(candidate.recno);
        }
    }
    // Without a lock backend there is nothing to take: the qualifying orders all count as locked
    // and `held` stays empty.
    if (orders.database().lockBackend() == nullptr) {
        return {recnos.begin(), recnos.end()};
    }
    // The joint request is tried once, because a refusal is followed by single requests. With
    // records 3, 5 and 8 of which 5 is held elsewhere, the joint request fails and the single ones
    // return {3, 8}.
    const platform::LockRetry once{.attempts = 1};
    if (session.locks().lockRecords(held.table, recnos, once)) {
        held.recnos = recnos;
        return {recnos.begin(), recnos.end()};
    }
    // Someone holds one of them: each is tried on its own, the refused ones stay out.
    std::set<int64_t> locked;
    for (int64_t recno : recnos) {
        if (session.locks().lockRecord(held.table, recno, platform::LockRetry{.attempts = 2})) {
            locked.insert(recno);
            // Noted right after the lock is taken, so that it is freed even if a later request
            // throws.
            held.recnos.push_back(recno);
        }
    }
    return locked;
}

/// binLocation with each item's bin looked up once per run.
std::string binOfFirstLine(core::Session& session, int64_t ordernum,
                           std::map<std::string, std::string>& binsOfItems) {
    const std::string item = firstLineItem(session, ordernum);
    // An item without a bin is remembered with its empty text, so it is not looked up again
    // either.
    auto known = binsOfItems.find(item);
    if (known == binsOfItems.end()) {
        known = binsOfItems.emplace(item, binOfItem(session, item)).first;
    }
    return known->second;
}

}  // namespace

namespace {

/// Writes rows to the run's work table.
void appendRunRows(Table* bchpstmp, const std::vector<Record>& rows) {
    // A missing table or an empty list is accepted and changes nothing, so callers need not test
    // for either.
    if (bchpstmp != nullptr && !rows.empty()) {
        bchpstmp->appendAll(rows);
        bchpstmp->goTop();
    }
}

/// markNewBatch over the rows of `bchpstmp`, or over `unwritten` rows for it; those it
/// writes are taken out of `unwritten`.
MarkingResult markRunRows(core::Session& session, const NewBatchMarks& marks,
                          std::optional<std::vector<Record>>& unwritten) {
    // Works in stages: lock and judge the orders, number the claimed ones, write marks and header
    // in one transaction, then bring the run's table into line. A return before the commit leaves
    // `unwritten` as it stands, which tells `markNewBatch` whether the rows still have to be
    // stored.
    MarkingResult result;
    Table* bchpstmp = session.area("bchpstmp");
    // Decides the last stage: a `WorkTable` is emptied and filled again, another table is changed
    // row by row.
    auto* work = dynamic_cast<platform::WorkTable*>(bchpstmp);
    std::unique_ptr<Table> orders = ordersForMarking(session);
    Table* psinfo = psinfoTable(session);
    if (bchpstmp == nullptr || orders == nullptr || psinfo == nullptr) {
        return result;
    }
    if (unwritten && work == nullptr) {
        // Only a work table is written again whole: any other takes the rows first.
        appendRunRows(bchpstmp, *unwritten);
        // Emptied because the table has the rows now; otherwise `markNewBatch` would add them a
        // second time.
        unwritten.reset();
    }
    const GroupRules rules = groupRules(session, marks.byDept, marks.separateSecondDay);
    std::vector<Record> records;
    std::vector<RunRow> rows;
    if (unwritten) {
        rows = runRowsOf(*unwritten, true);
    } else {
        // The whole records are needed just for refilling a work table; for another table the run
        // rows are enough.
        rows = runRows(*bchpstmp, work != nullptr ? &records : nullptr);
    }

    core::ReusedApartTables reuse(session);
    // Declared before the transaction and so destroyed after it: the record locks are given back
    // only when the transaction has ended. With the two swapped, another session could take a
    // record while its marks were still uncommitted.
    HeldOrders held{session, orders->lockTable(), {}};
    platform::Transaction transaction(orders->database().connection());
    std::vector<int64_t> ordernums;
    ordernums.reserve(rows.size());
    for (const RunRow& row : rows) {
        ordernums.push_back(row.entry.ordernum);
    }
    // Rows are locked in the engine first and then judged for record locks, so the fields tested
    // cannot change before they are written.
    std::map<int64_t, Candidate> candidates = lockedCandidates(*orders, ordernums);
    const std::set<int64_t> locked = recordLocks(session, *orders, candidates, held);

    // Many orders share a ship method or an item, so method types and bins are looked up once each
    // and kept for this run.
    std::map<int64_t, std::string> methodTypes;
    std::map<std::string, std::string> binsOfItems;
    std::set<int64_t> seen;
    std::vector<RunRow> claimed;
    std::vector<int64_t> dropped;
    for (RunRow& row : rows) {
        const int64_t ordernum = row.entry.ordernum;
        auto found = candidates.find(ordernum);
        // Tested before anything else, so an order number is judged and reported once. For rows
        // 10, 11, 10 the third is dropped without an entry in `missing` or `taken`.
        if (!seen.insert(ordernum).second) {
            dropped.push_back(row.workRecno);
            continue;
        }
        if (found == candidates.end()) {
            result.missing.push_back(ordernum);
            dropped.push_back(row.workRecno);
            continue;
        }
        const Candidate& candidate = found->second;
        // An order another batch claimed meanwhile, or one a workstation holds, stays out.
        if (!qualifiesForNewBatch(candidate.row) || !locked.contains(candidate.recno)) {
            // Both an order that no longer qualifies and one whose record lock was refused are
            // reported here. The first kind was not offered for a lock, so it would fail the
            // second test as well.
            result.taken.push_back(ordernum);
            dropped.push_back(row.workRecno);
            continue;
        }
        row.orderRecno = candidate.recno;
        const int64_t shipvia = platform::integerOf(candidate.row.get("shipvia"));
        auto type = methodTypes.find(shipvia);
        if (type == methodTypes.end()) {
            type = methodTypes
                       .emplace(shipvia, platform::alltrim(payments::GetSMType(session, shipvia)))
                       .first;
        }
        // The counts come from the locked read, so the group is chosen from the same facts
        // `groupFacts` would gather, without walking the lines again.
        GroupFacts facts = factsOfRow(session, candidate.row, type->second);
        facts.lineCount = candidate.lines;
        facts.giftWrap = candidate.giftWrapped;
        row.entry.group = assignPrintGroup(rules, facts);
        // Only group 'S' is sorted by bin, so the look-up is spared for the others and their
        // `itemlot` stays empty.
        if (row.entry.group == 'S') {
            row.entry.itemlot = binOfFirstLine(session, ordernum, binsOfItems);
        }
        claimed.push_back(row);
    }
    // Nothing has been written to `orders`, so there is nothing to commit. The run counts as done
    // with no order marked, and its table is left as it is, including the rows listed in
    // `dropped`.
    if (claimed.empty()) {
        result.done = true;
        return result;
    }

    std::vector<SequenceEntry> entries;
    entries.reserve(claimed.size());
    for (const RunRow& row : claimed) {
        entries.push_back(row.entry);
    }
    entries = batchSequence(std::move(entries), marks.byDeliveryDate);
    std::map<int64_t, int64_t> sequence;  // order number -> psbatchseq
    for (size_t i = 0; i < entries.size(); ++i) {
        // The place in the sorted list, counted from 1, becomes the sequence: entries sorted as
        // orders 30, 10, 20 give 30 the number 1, 10 the number 2 and 20 the number 3. Order
        // numbers are unique here because duplicates were dropped above.
        sequence.emplace(entries[i].ordernum, static_cast<int64_t>(i) + 1);
    }

    // The lowest and highest claimed order numbers go into the header as `sordernum` and
    // `eordernum`. Taking the first element is allowed because an empty `claimed` has returned
    // already.
    int64_t lowest = claimed.front().entry.ordernum;
    int64_t highest = lowest;
    for (const RunRow& row : claimed) {
        lowest = std::min(lowest, row.entry.ordernum);
        highest = std::max(highest, row.entry.ordernum);
        // The marks are all the batch key reads: each row takes them without being read.
        orders->replaceRows({row.orderRecno},
                            {
                                {"psbatchnum", Value(marks.psbatchnum)},
                                {"psgroup", Value(std::string(1, row.entry.group))},
                                {"psbatchseq", Value(sequence[row.entry.ordernum])},
                            });
    }

    const platform::DateTime now = session.clock().now();
    // `totalatt` counts the claimed orders, not the rows the run began with. Date and time are
    // provisional until `UpdatePSInfo` sets them from the printed orders.
    const bool created = CreatePSInfo(session, PsInfoHeader{
                                                   .psbatchnum = marks.psbatchnum,
                                                   .batch_type = marks.batch_type,
                                                   .simul_prnt = marks.simul_prnt,
                                                   .sep_batch = marks.sep_batch,
                                                   .by_dept = marks.byDept,
                                                   .totalatt = static_cast<int64_t>(claimed.size()),
                                                   .sordernum = lowest,
                                                   .eordernum = highest,
                                                   .prtdate = now.date(),
                                                   .prttime = now.timeText(),
                                               });
    // Leaves without a commit, so the orders are not left stamped with a batch that has no header;
    // `done` is not set.
    if (!created) {
        return result;
    }
    platform::crashPoint("print_marks.new_batch_before_commit");
    transaction.commit();
    platform::crashPoint("print_marks.new_batch_committed");

    // The run's own table follows the stored marks only once they are committed: written
    // again whole, in its own order, without the rows left out.
    if (work != nullptr) {
        // Keyed by the row's number in the run, which is the same value whether it came from the
        // table or was assigned by `runRowsOf`.
        std::map<int64_t, const RunRow*> marked;
        for (const RunRow& row : claimed) {
            marked.emplace(row.workRecno, &row);
        }
        // `written[i]` is the record from which `rows[i]` was built. The loop below relies on
        // this, so neither list may be reordered or shortened before it.
        std::vector<Record>& written = unwritten ? *unwritten : records;
        std::vector<Record> kept;
        kept.reserve(claimed.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto found = marked.find(rows[i].workRecno);
            if (found == marked.end()) {
                continue;
            }
            Record& row = kept.emplace_back(std::move(written[i]));
            // `sort` and `psgroup` both take the group letter.
            const Value group(std::string(1, found->second->entry.group));
            row.set("sort", group);
            row.set("itemlot", Value(found->second->entry.itemlot));
            row.set("psbatchnum", Value(marks.psbatchnum));
            row.set("psgroup", group);
        }
        // `written` may refer to this very vector, so it is released only after the last record
        // has been moved out, and `written` must not be used afterwards. The empty optional tells
        // `markNewBatch` that the rows are stored.
        unwritten.reset();
        // Emptying and refilling also removes the rows left out, so `dropWorkRows` is not needed
        // on this path.
        work->zap();
        work->appendAll(kept);
        work->goTop();
        result.done = true;
        result.marked = static_cast<int64_t>(claimed.size());
        return result;
    }
    // Rows of one group and location take their values together.
    dropWorkRows(*bchpstmp, dropped);
    // Collects the rows that take identical values. If rows 1 and 4 are 'S' in bin "A1" and row 2
    // is 'M' with no bin, two writes are made instead of three.
    std::map<std::pair<char, std::string>, std::vector<int64_t>> alike;
    for (const RunRow& row : claimed) {
        alike[{row.entry.group, row.entry.itemlot}].push_back(row.workRecno);
    }
    for (const auto& [key, recnos] : alike) {
        const Value group(std::string(1, key.first));
        bchpstmp->replaceRows(recnos, {{"sort", group},
                                       {"itemlot", Value(key.second)},
                                       {"psbatchnum", Value(marks.psbatchnum)},
                                       {"psgroup", group}});
    }
    bchpstmp->goTop();
    result.done = true;
    result.marked = static_cast<int64_t>(claimed.size());
    return result;
}

}  // namespace

MarkingResult markNewBatch(core::Session& session, const NewBatchMarks& marks) {
    // The empty optional makes `markRunRows` take its rows from `bchpstmp`.
    std::optional<std::vector<Record>> none;
    return markRunRows(session, marks, none);
}

MarkingResult markNewBatch(core::Session& session, const NewBatchMarks& marks,
                           std::vector<Record> rows) {
    // The rows are handed over unstored, so that a successful marking can write them once, with
    // their marks, instead of storing them first and changing them afterwards.
    std::optional<std::vector<Record>> unwritten(std::move(rows));
    const MarkingResult result = markRunRows(session, marks, unwritten);
    // Nothing marked: the rows go in as they came, after the marking's transaction.
    if (unwritten) {
        // The rows are still here when the marking returned early, for instance because no order
        // could be claimed or the header was not created. If `bchpstmp` is not open, nothing is
        // stored.
        appendRunRows(session.area("bchpstmp"), *unwritten);
    }
    return result;
}

std::string reprintHistoryLine(std::string_view login, Date printed, std::string_view time) {
    return "Order was re-printed at print batch by:" + std::string(login) +
           "  Original Date printed: " + printed.toMdy() + "   time: " + std::string(time);
}

MarkingResult markReprint(core::Session& session) {
    MarkingResult result;
    // Unlike a new batch, a reprint writes no batch number, no sequence and no `psinfo` row; the
    // orders keep the numbers they have.
    Table* bchpstmp = session.area("bchpstmp");
    std::unique_ptr<Table> orders = ordersForMarking(session);
    if (bchpstmp == nullptr || orders == nullptr) {
        return result;
    }
    std::vector<RunRow> rows = runRows(*bchpstmp);

    // Holds the new values of a run row until the commit, because the run's table is written after
    // it.
    struct Readied {
        int64_t workRecno;
        char group;
        std::string itemlot;
    };
    std::vector<Readied> readied;
    std::vector<int64_t> dropped;
    core::ReusedApartTables reuse(session);
    // One transaction covers the whole run, so an exception at a later order leaves the earlier
    // ones uncommitted as well.
    platform::Transaction transaction(orders->database().connection());
    for (const RunRow& row : rows) {
        const int64_t ordernum = row.entry.ordernum;
        if (!findLocked(*orders, ordernum)) {
            result.missing.push_back(ordernum);
            dropped.push_back(row.workRecno);
            continue;
        }
        std::vector<std::pair<std::string, Value>> changes;
        // An order without a group gets "N", both in `orders` and in the run's table; an existing
        // group is kept and not worked out again.
        std::string group = trimmedText(orders->get("psgroup"));
        if (group.empty()) {
            group = "N";
            changes.emplace_back("psgroup", Value(group));
        }
        // The old print date and time move into the `odrstatus` text, then the date is cleared, so
        // `printedOf` does not count the order until it has a date again. The date has to be read
        // before the clearing, since the history line quotes it.
        const Value printed = orders->get("psprtdate");
        if (!printed.isEmpty()) {
            const std::string line =
                reprintHistoryLine(session.login.lastid, printed.date(),
                                   platform::rtrim(platform::textOf(orders->get("psprttime"))));
            changes.emplace_back("odrstatus",
                                 Value(core::appendedLine(orders->get("odrstatus"), line)));
            changes.emplace_back("psprtdate", Value(Date()));
        }
        // An order a workstation holds keeps its marks and stays out of the reprint; the
        // write is refused before anything of it is stored.
        if (!changes.empty() && !platform::unlessRecordLocked([&] { orders->replace(changes); })) {
            result.taken.push_back(ordernum);
            dropped.push_back(row.workRecno);
            continue;
        }
        // `front` needs a text that is not empty, which the "N" above guarantees. An order with a
        // group and no print date has no changes, so it is readied without a write.
        Readied entry{row.workRecno, group.front(), {}};
        if (entry.group == 'S') {
            entry.itemlot = binLocation(session, ordernum);
        }
        readied.push_back(std::move(entry));
    }
    transaction.commit();

    dropWorkRows(*bchpstmp, dropped);
    for (const Readied& entry : readied) {
        // A run row that can no longer be reached by its number is passed over.
        if (bchpstmp->go(entry.workRecno)) {
            bchpstmp->replace({
                {"sort", Value(std::string(1, entry.group))},
                {"itemlot", Value(entry.itemlot)},
                {"psgroup", Value(std::string(1, entry.group))},
                {"psprtdate", Value(Date())},
            });
        }
    }
    bchpstmp->goTop();
    result.done = true;
    result.marked = static_cast<int64_t>(readied.size());
    return result;
}

PrintRunLock::PrintRunLock(core::Session& session) : m_session(session) {}

PrintRunLock::~PrintRunLock() {
    // Leaving the scope gives the run free even when `release` was not called.
    release();
}

bool PrintRunLock::take() {
    // A repeated call while the table is held succeeds at once and opens nothing.
    if (m_table != nullptr) {
        return true;
    }
    platform::Database* dataSet = core::folderDatabase(m_session, m_session.dataSet.datadir);
    const platform::TableSchema* schema = m_session.store().registry().find("prbatch");
    if (dataSet == nullptr || schema == nullptr) {
        return false;
    }
    try {
        // The open table is the lock itself: it is held for as long as `m_table` lives, and an
        // exclusive open that is refused throws.
        m_table = dataSet->open(*schema, "prbatch_run", platform::OpenMode::Exclusive);
    } catch (const platform::StoreError&) {
        // A StoreError here is an ordinary answer and becomes false, so the caller can tell that
        // the run was not obtained; other exceptions pass through.
        m_table.reset();
    }
    return m_table != nullptr;
}

void PrintRunLock::release() {
    // Destroying the table object ends the exclusive open. Without a held table this does nothing,
    // so the destructor may follow an explicit `release`.
    m_table.reset();
}

}  // namespace quorvane::printing

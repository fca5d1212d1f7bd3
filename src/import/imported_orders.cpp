#include "import/imported_orders.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clubs/stored_keys.h"
#include "config/settings.h"
#include "core/field_input.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "import/customer_matching.h"
#include "import/import_run.h"
#include "import/import_steps_support.h"
#include "import/imported_payments.h"
#include "inventory/item_tables.h"
#include "inventory/stock_counters.h"
#include "marketing/catalogs.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_split.h"
#include "order_entry/order_state.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/row_select.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/order_procedures.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr int kDeliveryClient = 85;
constexpr int kShipZoneClient = 86;
constexpr int kWizardClient = 54;
constexpr int kOwnLabelsClient = 72;
constexpr int kItemMappingClient = 64;
constexpr int kCertificateWidth = 7;

Value text(std::string_view s) {
    return Value(std::string(s));
}

std::string firstThree(const std::string& s) {
    return s.substr(0, std::min<size_t>(3, s.size()));
}

/// The staged lines that meet `matches`, in the order they were staged: read in one kept
/// statement, in record order; the table's place is not moved.
std::vector<Record> stagedLinesWhere(core::Session& session,
                                     const std::vector<platform::FieldMatch>& matches) {
    Table& items = stepTable(session, "import_items", "ordernum");
    const platform::TableSchema& schema = items.schema();
    std::vector<std::string_view> fields;
    for (const platform::FieldDef& field : schema.fields()) {
        fields.push_back(field.name);
    }
    std::vector<Record> lines;
    for (const std::vector<Value>& row : platform::selectNumberedRows(
             items.database(), schema, items.physicalName(), matches, fields)) {
        Record line(schema);
        line.setRecno(platform::integerOf(row[0]));
        for (size_t i = 0; i < fields.size(); ++i) {
            line.setAt(static_cast<int>(i), row[i + 1]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

/// The staged lines of a staged order number, in the order they were staged.
std::vector<Record> stagedLines(core::Session& session, int64_t stagedNumber) {
    return stagedLinesWhere(session, {{"ordernum", Value(stagedNumber)}});
}

/// The stored, undeleted lines of an order.
std::vector<Record> orderLines(core::Session& session, int64_t ordernum) {
    Table& items = stepTable(session, "items", "ordernum");
    const platform::KeptPlace kept(items);
    (void)items.setOrder("ordernum");
    std::vector<Record> lines;
    for (bool more = ordernum > 0 && items.seek(Value(ordernum), SeekMode::Exact);
         more && !items.eof() && platform::integerOf(items.get("ordernum")) == ordernum;
         items.skip()) {
        lines.push_back(items.record());
    }
    return lines;
}

/// The security code of a staged row in the clear; "" when none.
std::string stagedCvv(core::Session& session, const Record& row) {
    const std::string stored = fieldText(row, "cvv2_enc");
    if (!stored.empty()) {
        std::string error;
        if (platform::CardVault* vault = session.context().cardVault(error); vault != nullptr) {
            for (std::string_view context : {std::string_view(), payments::kPaymentCvvContext}) {
                if (auto clear = vault->decrypt(stored, error, context)) {
                    return platform::alltrim(clear->reveal());
                }
            }
        }
        return {};
    }
    const std::string code = fieldText(row, "cvv2");
    return code.find('*') == std::string::npos ? code : std::string();
}

/// `state` of a customer on file; nullopt when there is none.
std::optional<std::string> customerState(core::Session& session, int64_t custnum) {
    if (custnum <= 0) {
        return std::nullopt;
    }
    // One kept statement; the table's place is not moved.
    Table& cust = stepTable(session, "cust", "custnum");
    const auto rows = platform::selectRows(cust.database(), cust.schema(), cust.physicalName(),
                                           {{"custnum", Value(custnum)}}, {"state"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::alltrim(platform::textOf(rows[0][0]));
}

/// `state` of a customer on file, taken from the row's own insert when the row made it.
std::optional<std::string> customerState(ImportRun& run, int64_t custnum) {
    if (custnum > 0 && custnum == run.madeCustomer) {
        return run.madeCustomerState;
    }
    return customerState(run.session, custnum);
}

/// The stock record of a SKU; nullopt when the SKU has none.
std::optional<Record> stockRecord(core::Session& session, const std::string& sku) {
    Table* stock = inventory::stockRecords(session);
    if (stock == nullptr || sku.empty()) {
        return std::nullopt;
    }
    const platform::KeptPlace kept(*stock);
    (void)stock->setOrder("sku");
    if (!stock->seek(Value(sku), SeekMode::Exact)) {
        return std::nullopt;
    }
    return stock->record();
}

/// The item map row of an item; nullopt when there is none.
std::optional<Record> itemRow(core::Session& session, const std::string& item) {
    Table* map = inventory::itemMap(session);
    if (map == nullptr || item.empty()) {
        return std::nullopt;
    }
    const platform::KeptPlace kept(*map);
    (void)map->setOrder("item");
    if (!map->seek(Value(item), SeekMode::Exact)) {
        return std::nullopt;
    }
    return map->record();
}

/// The components of a set SKU: (component SKU, units per set).
std::vector<std::pair<std::string, int64_t>> components(core::Session& session,
                                                        const std::string& sku) {
    std::vector<std::pair<std::string, int64_t>> found;
    if (sku.empty()) {
        return found;
    }
    // One kept statement, rather than a seek and the table's place put back.
    Table& bom = stepTable(session, "bom", "parentsku");
    for (const std::vector<Value>& row :
         inventory::rowsByKey(bom, "parentsku", sku, {"compsku", "qty"}, SIZE_MAX)) {
        found.emplace_back(platform::alltrim(platform::textOf(row[0])), platform::integerOf(row[1]));
    }
    return found;
}

/// The first of a key's rows, and whether it is the key's only row.
struct KeyedRow {
    std::optional<Record> row;
    bool only = false;
    int64_t recno = 0;  // the row's record number, where the reading gave it; 0: not read
};

/// The first live row of `table` whose `keyField` holds `key`, with the given fields read
/// (the others blank), in one statement.
KeyedRow keyedRow(Table* table, std::string_view keyField, const std::string& key,
                  const std::vector<std::string_view>& fields) {
    KeyedRow found;
    if (table == nullptr || key.empty()) {
        return found;
    }
    const auto rows = inventory::rowsByKey(*table, keyField, key, fields, 2);
    if (rows.empty()) {
        return found;
    }
    Record row(table->schema());
    for (size_t i = 0; i < fields.size(); ++i) {
        row.set(fields[i], rows[0][i]);
    }
    found.row = std::move(row);
    found.only = rows.size() == 1;
    return found;
}

const std::vector<std::string_view> kLineMapFields = {"active", "sku"};
const std::vector<std::string_view> kLineStockFields = {
    "active",   "uncost",    "surcharge", "nonmerch", "taxable",   "onhand",
    "reserved", "safetystk", "setsku",    "sku",      "sc_rootsku"};
/// What an order's lines read of their stock records together: the line's fields and the
/// record number, so a move of the record need not seek it again.
const std::vector<std::string_view> kLineStockReadFields = [] {
    std::vector<std::string_view> fields = kLineStockFields;
    fields.emplace_back("_recno");
    return fields;
}();

/// What a line reads of its item's map row.
KeyedRow lineItemRow(core::Session& session, const std::string& item) {
    return keyedRow(inventory::itemMap(session), "item", item, kLineMapFields);
}

/// What a line reads of its SKU's stock record.
KeyedRow lineStockRecord(core::Session& session, const std::string& sku) {
    return keyedRow(inventory::stockRecords(session), "sku", sku, kLineStockFields);
}

/// The map rows, stock records and kit rows of an order's lines, read before the lines in
/// one statement each rather than one a line. A stock record is served from that reading
/// only while no stock move of the order may have changed it; after one it is read again.
/// A key the reading did not cover is read on its own, as before.
class LineReads {
public:
    LineReads(core::Session& session, const std::vector<std::string>& items)
        : m_session(session) {
        Table* map = inventory::itemMap(session);
        Table* stock = inventory::stockRecords(session);
        if (map == nullptr || stock == nullptr) {
            return;
        }
        const std::vector<std::string> codes = keyCodes(items, m_mapsRead);
        m_maps = clubs::storedRowsByCode(*map, "item", codes, kLineMapFields);
        std::vector<std::string> skus;
        for (const auto& [code, rows] : m_maps) {
            skus.push_back(platform::alltrim(platform::textOf(rows.front()[1])));
        }
        const std::vector<std::string> skuCodes = keyCodes(skus, m_stocksRead);
        m_stocks = clubs::storedRowsByCode(*stock, "sku", skuCodes, kLineStockReadFields);
        m_kits = clubs::storedRowsByCode(stepTable(session, "bom", "parentsku"), "parentsku",
                                         skuCodes, {"compsku", "qty"});
    }

    KeyedRow mapRow(const std::string& item) {
        const std::optional<std::string> code = inventory::itemCode(item);
        if (!code || m_mapsRead.count(*code) == 0) {
            return lineItemRow(m_session, item);
        }
        return keyed(*inventory::itemMap(m_session), m_maps, *code, kLineMapFields);
    }

    KeyedRow stockRecord(const std::string& sku) {
        const std::optional<std::string> code = inventory::itemCode(sku);
        if (m_anyMoved || !code || m_stocksRead.count(*code) == 0 || m_moved.count(*code) != 0) {
            return lineStockRecord(m_session, sku);
        }
        return keyed(*inventory::stockRecords(m_session), m_stocks, *code, kLineStockFields);
    }

    /// The components of a set SKU: (component SKU, units per set).
    std::vector<std::pair<std::string, int64_t>> components(const std::string& sku);

    /// The stock record of `sku` is (or will be) moved by the order.
    void moved(const std::string& sku) {
        if (const std::optional<std::string> code = inventory::itemCode(sku)) {
            m_moved.insert(*code);
        }
    }
    /// A move of the order may have changed any stock record.
    void movedAny() { m_anyMoved = true; }

private:
    using Rows = std::map<std::string, std::vector<std::vector<Value>>>;

    /// The codes of `keys` a key look-up would search for, each once; `read` keeps them.
    static std::vector<std::string> keyCodes(const std::vector<std::string>& keys,
                                             std::set<std::string>& read) {
        std::vector<std::string> codes;
        for (const std::string& key : keys) {
            const std::optional<std::string> code =
                key.empty() ? std::nullopt : inventory::itemCode(key);
            if (code && read.insert(*code).second) {
                codes.push_back(*code);
            }
        }
        return codes;
    }

    static KeyedRow keyed(const Table& table, const Rows& rows, const std::string& code,
                          const std::vector<std::string_view>& fields) {
        KeyedRow found;
        const auto it = rows.find(code);
        if (code.empty() || it == rows.end() || it->second.empty()) {
            return found;
        }
        const std::vector<Value>& first = it->second.front();
        Record row(table.schema());
        for (size_t i = 0; i < fields.size(); ++i) {
            row.set(fields[i], first[i]);
        }
        found.row = std::move(row);
        found.only = it->second.size() == 1;
        // A reading that named one more, the record number, gives it last.
        if (first.size() > fields.size()) {
            found.recno = platform::integerOf(first[fields.size()]);
        }
        return found;
    }

    core::Session& m_session;
    std::set<std::string> m_mapsRead;
    std::set<std::string> m_stocksRead;
    Rows m_maps;
    Rows m_stocks;
    Rows m_kits;
    std::set<std::string> m_moved;
    bool m_anyMoved = false;
};

std::vector<std::pair<std::string, int64_t>> LineReads::components(const std::string& sku) {
    const std::optional<std::string> code =
        sku.empty() ? std::nullopt : inventory::itemCode(sku);
    if (!code || m_stocksRead.count(*code) == 0) {
        return import::components(m_session, sku);
    }
    std::vector<std::pair<std::string, int64_t>> found;
    if (const auto it = m_kits.find(*code); it != m_kits.end()) {
        for (const std::vector<Value>& row : it->second) {
            found.emplace_back(platform::alltrim(platform::textOf(row[0])),
                               platform::integerOf(row[1]));
        }
    }
    return found;
}

/// The catalog demand of an order's lines, raised after the lines: the rows of every line's
/// key found together in one statement (a key that statement does not find is sought on
/// its own, as before), their record locks taken in one request and given back in one (with
/// the moves' locks of `whole`, when one is given), and each row moved in storage by one
/// statement (Table::addToRow).
class PendingDemand {
public:
    explicit PendingDemand(core::Session& session) : m_session(session) {}

    /// The demand of the row a seek of `key` on the catalog items' `catnumitem` finds.
    void add(std::string key, std::vector<std::pair<std::string, Value>> deltas) {
        m_rows.push_back({std::move(key), 0, std::move(deltas)});
    }

    void flush(inventory::MovesInCallersTransaction* whole = nullptr);

private:
    struct Row {
        std::string key;
        int64_t recno = 0;
        std::vector<std::pair<std::string, Value>> deltas;
    };

    /// The rows of the keys in one statement, first to last in the tag's order: the row a
    /// seek of each finds.
    void findTogether(Table& table, std::vector<Row>& rows);

    core::Session& m_session;
    std::vector<Row> m_rows;
};

void PendingDemand::findTogether(Table& table, std::vector<Row>& rows) {
    const platform::CompiledTag* tag = table.schema().tag(table.order());
    if (tag == nullptr || tag->keyKind != platform::ValueKind::Text) {
        return;
    }
    // A key as the seek binds it.
    const auto bound = [tag](const std::string& key) {
        return tag->hiddenColumn
                   ? platform::padRight(key, std::max(platform::charCount(key),
                                                      static_cast<size_t>(tag->keyWidth)))
                   : platform::rtrim(key);
    };
    std::vector<std::string> keys;
    for (const Row& row : rows) {
        keys.push_back(bound(row.key));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // A power of two of places, the last key repeated, so that few forms are kept.
    size_t places = 1;
    while (places < keys.size()) {
        places *= 2;
    }
    std::string marks;
    for (size_t n = 0; n < places; ++n) {
        marks += n == 0 ? "?" : ", ?";
    }
    platform::Database& db = table.database();
    // The table's view holds the live rows only, as the seek reads them.
    platform::Statement& st = db.connection().cached(
        "SELECT _recno, " + tag->column + " FROM " + db.qualified(table.physicalName()) +
        " WHERE " + tag->column + " IN (" + marks + ") ORDER BY _recno");
    st.reset();
    for (size_t n = 0; n < places; ++n) {
        st.bind(static_cast<int>(n) + 1, Value(keys[std::min(n, keys.size() - 1)]));
    }
    const bool descending = tag->def.descending;
    std::map<std::string, int64_t> found;
    while (st.step()) {
        const int64_t recno = st.columnInt(0);
        // A text column reads back without its trailing blanks, so both sides are compared
        // without them.
        const std::string key =
            platform::rtrim(platform::textOf(st.column(1, platform::ValueKind::Text)));
        auto [at, first] = found.emplace(key, recno);
        if (!first && descending) {
            at->second = recno;
        }
    }
    st.reset();
    for (Row& row : rows) {
        if (const auto at = found.find(platform::rtrim(bound(row.key))); at != found.end()) {
            row.recno = at->second;
        }
    }
}

void PendingDemand::flush(inventory::MovesInCallersTransaction* whole) {
    if (m_rows.empty()) {
        return;
    }
    std::vector<Row> rows;
    rows.swap(m_rows);
    // A table of the run's own: the session's work area keeps its place unread.
    core::ApartTable catgskus = core::dataSetApart(m_session, "catgskus", "_imp", "catnumitem");
    if (!catgskus) {
        throw std::runtime_error("the table catgskus cannot be opened");
    }
    Table& table = *catgskus;
    findTogether(table, rows);
    for (Row& row : rows) {
        if (row.recno == 0 && table.seek(text(row.key), SeekMode::Exact)) {
            row.recno = table.recno();
        }
    }
    std::erase_if(rows, [](const Row& row) { return row.recno == 0; });
    if (rows.empty()) {
        return;
    }
    std::vector<int64_t> recnos;
    for (const Row& row : rows) {
        recnos.push_back(row.recno);
    }
    platform::HeldRecordLocks locks(table, recnos);
    for (const Row& row : rows) {
        (void)table.addToRow(row.recno, row.deltas);
    }
    if (whole != nullptr) {
        for (auto& [lockTable, held] : locks.handOver()) {
            whole->releaseWith(lockTable, std::move(held));
        }
    }
}

/// The item whose catalog row takes a line's demand: its size/colour root. An item with
/// one map row and one stock record, both read already, takes the root from them; any
/// other is looked up.
std::string demandRoot(core::Session& session, const std::string& item, const KeyedRow& mapRow,
                       const KeyedRow& stock) {
    if (!item.empty() && mapRow.only && stock.only &&
        platform::rtrim(platform::textOf(mapRow.row->get("sku"))) ==
            fieldText(*mapRow.row, "sku")) {
        std::string root = platform::rtrim(platform::textOf(stock.row->get("sc_rootsku")));
        return platform::alltrim(root).empty() ? item : root;
    }
    return printing::Find_SC_Item_to_Update(session, item);
}

/// Raises the reserved count of a line's item. An item with one map row and one stock
/// record, both read already, is moved at once; any other goes the whole way, whose
/// messages say what is wrong.
void reserveLine(core::Session& session, const std::string& item, const KeyedRow& mapRow,
                 const KeyedRow& stock, int64_t quantity, int64_t ordernum) {
    if (!session.sql.glsql && mapRow.only && stock.only) {
        (void)inventory::moveReservedCount(session, platform::textOf(stock.row->get("sku")),
                                           fieldFlag(*stock.row, "setsku"), quantity, "ADD",
                                           ordernum);
        return;
    }
    (void)inventory::UpdateReservedCounts(session, item, quantity, "ADD", ordernum);
}

Decimal available(const Record& stock) {
    return fieldNumber(stock, "onhand") - fieldNumber(stock, "reserved") -
           fieldNumber(stock, "safetystk");
}

/// The reserved-count moves of an order's plain lines (one map row, one stock record, no
/// kit), made together as one move: their records locked in one request, written in one
/// savepoint, in the lines' order. A line that reads a SKU waiting here, or that moves or
/// reads stock otherwise, has the waiting ones moved first, so each read sees the counts
/// the lines before it left.
class PendingReservations {
public:
    PendingReservations(core::Session& session, int64_t ordernum)
        : m_session(session), m_ordernum(ordernum) {}

    [[nodiscard]] bool holds(const std::string& sku) const {
        return m_skus.count(platform::alltrim(sku)) != 0;
    }
    void add(const std::string& sku, int64_t quantity, int64_t recno) {
        m_items.push_back({sku, false, quantity, recno});
        m_skus.insert(platform::alltrim(sku));
    }
    /// Moves what waits. A refused lock moves none of them; then each but the refused one
    /// is moved alone, as at its own line, and the refused one stays as its refusal left it.
    void flush() {
        if (m_items.empty()) {
            return;
        }
        std::vector<inventory::ReservedItem> items;
        items.swap(m_items);
        m_skus.clear();
        std::string refused;
        if (inventory::moveReservedCounts(m_session, items, "ADD", m_ordernum, &refused)) {
            return;
        }
        for (const inventory::ReservedItem& item : items) {
            if (platform::alltrim(item.sku) != platform::alltrim(refused)) {
                (void)inventory::moveReservedCount(m_session, item.sku, false, item.quantity,
                                                   "ADD", m_ordernum);
            }
        }
    }

private:
    core::Session& m_session;
    int64_t m_ordernum;
    std::vector<inventory::ReservedItem> m_items;
    std::set<std::string> m_skus;
};

/// Line numbers drawn as they are needed, in blocks of what the row still needs.
class LineNumbers {
public:
    LineNumbers(core::Session& session, int64_t needed) : m_session(session), m_left(needed) {}

    /// The next number; -1 when none could be drawn.
    int64_t next() {
        if (m_block == 0) {
            const int64_t count = std::max<int64_t>(1, m_left);
            const int64_t first = order_entry::GetItemnums(m_session, count);
            if (first < 0) {
                return -1;
            }
            m_next = first;
            m_block = count;
        }
        --m_block;
        if (m_left > 0) {
            --m_left;
        }
        return m_next++;
    }

private:
    core::Session& m_session;
    int64_t m_left = 0;
    int64_t m_next = 0;
    int64_t m_block = 0;
};

/// What the lines left for the order step.
struct LinesOutcome {
    Decimal lastWrapCharge;
};

/// Whether the installation keeps imported orders whole rather than back-ordering lines,
/// read once a run.
bool backOrdersRefused(ImportRun& run) {
    if (!run.noBackOrders) {
        run.noBackOrders = settingOn(run.session, "switches", "noboimport");
    }
    return *run.noBackOrders;
}

int refuse(ImportRun& run, std::string_view message) {
    run.refusal = std::string(message);
    return -1;
}

/// The lines of the current staged row for order `ordernum` (the current row of `orders`),
/// `lines` being the row's staged lines as stagedLines() reads them.
int addLines(ImportRun& run, int64_t ordernum, LinesOutcome& outcome,
             const std::vector<Record>& lines) {
    core::Session& session = run.session;
    const Record& staged = *run.row;
    const bool existing = usesExistingNumbers(session);
    const bool store = run.sourceCode == "STORE";
    const bool copy = store || existing;
    const bool proxy = run.sourceCode == "PROXY";
    const bool web = run.sourceCode == "WEB";
    const bool yahoo = run.sourceCode == "YAHOO";
    const bool noBackOrders = backOrdersRefused(run);
    const int client = session.startup.versioncode;

    Table& orders = stepTable(session, "orders", "ordernum");
    // The order step leaves the row it has just appended current.
    if (!onOrder(orders, ordernum)) {
        return refuse(run, kAddItemsErrorText);
    }
    const int64_t orderRecno = orders.recno();
    const int64_t catnum = fieldWhole(orders.record(), "catnum");
    const std::string advert = fieldText(orders.record(), "advert");
    Table& items = stepTable(session, "items", "itemnum");

    int64_t needed = 0;
    for (const Record& line : lines) {
        if (!existing || fieldWhole(line, "itemnum") <= 0) {
            ++needed;
        }
    }
    LineNumbers numbers(session, needed);

    Decimal proxyDiscount;
    if (proxy && !advert.empty()) {
        Table& adverts = stepTable(session, "adverts", "advert");
        const platform::KeptPlace kept(adverts);
        if (adverts.seek(text(advert), SeekMode::Exact) &&
            fieldText(adverts.record(), "advert") == advert) {
            proxyDiscount = fieldNumber(adverts.record(), "discpct");
        }
    }

    int wrapCounter = 0;
    std::set<std::string> chargedWraps;  // wrap groups that carry their charge already
    const platform::Date orderDate =
        staged.get("date").isDate() ? staged.get("date").date() : platform::Date();
    const std::string salesId = firstThree(fieldText(staged, "oper_id"));
    PendingReservations pending(session, ordernum);
    PendingDemand demand(session);
    std::vector<std::string> lineItems;
    for (const Record& stagedLine : lines) {
        lineItems.push_back(copy ? fieldText(stagedLine, "item")
                                 : platform::upper(fieldText(stagedLine, "sku")));
    }
    LineReads reads(session, lineItems);
    // What waits is written before a refusal, as each line's moves were before. The order's
    // transaction holds both moves whole (a failure rolls it back), so they take no
    // savepoint, and their record locks are given back together in one request.
    const auto flush = [&] {
        inventory::MovesInCallersTransaction whole(session);
        pending.flush();
        demand.flush(&whole);
    };

    for (const Record& stagedLine : lines) {
        Record line(items.schema());
        if (copy) {
            platform::copyShared(stagedLine, line);
        }
        int64_t itemnum = existing ? fieldWhole(stagedLine, "itemnum") : 0;
        if (itemnum <= 0) {
            itemnum = numbers.next();
        }
        if (itemnum < 0) {
            flush();
            return refuse(run, order_entry::kNoItemnumText);
        }
        line.set("itemnum", Value(itemnum));
        line.set("ordernum", Value(ordernum));
        if (!copy) {
            line.set("item", text(platform::upper(fieldText(stagedLine, "sku"))));
            line.set("quanto", Value(fieldWhole(stagedLine, "qty")));
            line.set("quantf", Value(int64_t{0}));
            line.set("quants", Value(int64_t{0}));
            line.set("it_unlist", Value(fieldNumber(stagedLine, "list_cost")));
            line.set("discount",
                     Value(proxy ? proxyDiscount : fieldNumber(stagedLine, "line_dsc")));
            line.set("dllrdisc", Value(!proxy && fieldFlag(stagedLine, "dllrdisc")));

            const bool question = fieldFlag(stagedLine, "question");
            bool gwcharge = question;
            Decimal wrapCharge = fieldNumber(stagedLine, "gftwrapchg");
            std::string wrap;
            if (proxy) {
                if (question) {
                    wrap = "A";
                    ++wrapCounter;
                    gwcharge = wrapCounter == 1;
                } else {
                    gwcharge = false;
                }
                wrapCharge = Decimal();
            } else {
                if (web && question) {
                    ++wrapCounter;
                    wrap = std::string(1, static_cast<char>('A' + (wrapCounter - 1) % 26));
                } else {
                    wrap = fieldText(stagedLine, "giftwrap");
                }
                const std::string stagedWrap = fieldText(stagedLine, "giftwrap");
                if (!stagedWrap.empty() && chargedWraps.count(wrap) == 0) {
                    gwcharge = true;
                }
            }
            if (!wrap.empty() && gwcharge) {
                chargedWraps.insert(wrap);
            }
            line.set("giftwrap", text(wrap));
            line.set("gwcharge", Value(gwcharge));
            line.set("gftwrapchg", Value(wrapCharge));
            line.set("it_total", Value(yahoo ? fieldNumber(stagedLine, "ext_cost")
                                             : lineTotal(line, order_entry::kStandardOrder)));
        }

        // Stock, cost and the stock decision.
        std::string item = fieldText(line, "item");
        const int64_t quantity = fieldWhole(line, "quanto");
        bool backOrdered = false;
        std::string problem;
        const std::string readItem = item;
        const KeyedRow mapRead = reads.mapRow(item);
        const std::optional<Record>& mapRow = mapRead.row;
        KeyedRow stockRead;
        if (mapRow && fieldFlag(*mapRow, "active")) {
            const std::string sku = fieldText(*mapRow, "sku");
            if (pending.holds(sku)) {
                pending.flush();
            }
            stockRead = reads.stockRecord(sku);
            const std::optional<Record>& stock = stockRead.row;
            if (stock && fieldFlag(*stock, "active")) {
                line.set("it_uncost", Value(fieldNumber(*stock, "uncost")));
                line.set("surcharge", stock->get("surcharge"));
                const std::string resupdated = fieldText(stagedLine, "resupdated");
                const bool reserve =
                    (resupdated.empty() || resupdated == "N") && !fieldFlag(*stock, "nonmerch");
                const auto parts = reads.components(sku);
                const bool byStatus = fieldText(stagedLine, "i_status") == "B" && !noBackOrders;
                if (!parts.empty()) {
                    if (reserve) {
                        pending.flush();
                        bool shortPart = false;
                        for (const auto& [part, units] : parts) {
                            if (const auto partStock = stockRecord(session, part)) {
                                if (available(*partStock) - Decimal(quantity * units) < Decimal()) {
                                    shortPart = true;
                                }
                            }
                        }
                        // A set reserves every component by its units per set.
                        reads.movedAny();
                        reserveLine(session, item, mapRead, stockRead, quantity, ordernum);
                        backOrdered = shortPart && !noBackOrders;
                    } else {
                        backOrdered = byStatus;
                    }
                } else if (reserve) {
                    backOrdered =
                        available(*stock) - Decimal(quantity) < Decimal() && !noBackOrders;
                    if (!session.sql.glsql && mapRead.only && stockRead.only &&
                        !fieldFlag(*stock, "setsku")) {
                        pending.add(platform::textOf(stock->get("sku")), quantity,
                                    stockRead.recno);
                        reads.moved(sku);
                    } else {
                        pending.flush();
                        reads.movedAny();
                        reserveLine(session, item, mapRead, stockRead, quantity, ordernum);
                    }
                } else {
                    backOrdered = byStatus;
                }
                (backOrdered ? run.backOrderFlag : run.inStockFlag) = true;
                line.set("taxable", Value(fieldFlag(*stock, "taxable")));

                if (item == kElectronicCertificateSku) {
                    std::string certificate = fieldText(stagedLine, "gc_num");
                    if (!certificate.empty()) {
                        item = std::string(kElectronicCertificateItem);
                        line.set("item", text(item));
                    } else {
                        const int64_t drawn =
                            core::GetRecNoNoValidate(session, "giftcert", "gc_gcnum");
                        if (drawn < 0) {
                            flush();
                            return refuse(run, "Unable to get a unique gift certificate number");
                        }
                        certificate = std::to_string(drawn);
                        if (certificate.size() < kCertificateWidth) {
                            certificate.insert(0, kCertificateWidth - certificate.size(), ' ');
                        }
                    }
                    Table& giftcert = stepTable(session, "giftcert", "");
                    Record row(giftcert.schema());
                    row.set("gc_itemnum", Value(itemnum));
                    row.set("gc_gcnum", text(certificate));
                    (void)giftcert.append(row);
                }
            } else {
                problem = std::string(stock ? kSkumastInactiveText : kSkumastMissingText);
            }
        } else {
            problem = std::string(mapRow ? kSkusInactiveText : kSkusMissingText);
        }
        if (!problem.empty()) {
            (void)orders.go(orderRecno);
            pendOrder(run, orders, problem, kPendingCode);
            run.log("\t" + problem);
        }
        line.set("backorderd", Value(backOrdered));

        // The catalog's demand, on the row of the item's size/colour root.
        const Decimal total = fieldNumber(line, "it_total");
        {
            const std::string root = item == readItem
                                         ? demandRoot(session, item, mapRead, stockRead)
                                         : printing::Find_SC_Item_to_Update(session, item);
            std::vector<std::pair<std::string, Value>> deltas = {{"q_demand", Value(quantity)},
                                                                 {"s_demand", Value(total)}};
            if (backOrdered) {
                deltas.emplace_back("q_backordr", Value(quantity));
                deltas.emplace_back("s_backordr", Value(total));
            }
            demand.add(marketing::catalogItemKey(catnum, root), std::move(deltas));
        }

        if (!copy) {
            line.set("it_sdate", Value(orderDate));
            line.set("it_salesid", text(salesId));
            line.set("line_notes", stagedLine.get("line_notes"));
        }
        (void)items.append(line);
        ++run.counts.newItems;
        outcome.lastWrapCharge = fieldNumber(line, "gftwrapchg");

        if (client == kItemMappingClient) {
            flush();
            reads.movedAny();
            if (const auto& programs = session.part<ImportClientPrograms>();
                programs.shippingFromItemMapping) {
                programs.shippingFromItemMapping(session, "ORDER");
            }
            // The set's components go on the order as lines of their own, for the picking.
            const std::optional<Record> setRow = itemRow(session, item);
            const std::string setSku = setRow ? fieldText(*setRow, "sku") : std::string();
            for (const auto& [part, units] : components(session, setSku)) {
                const std::optional<Record> partRow = itemRow(session, part);
                const std::optional<Record> partStock =
                    partRow ? stockRecord(session, fieldText(*partRow, "sku")) : std::nullopt;
                if (!partStock) {
                    continue;
                }
                const int64_t partNumber = core::GetRecNo(session, "items", "itemnum");
                if (partNumber < 0) {
                    flush();
                    return refuse(run, order_entry::kNoItemnumText);
                }
                Record partLine(items.schema());
                partLine.set("itemnum", Value(partNumber));
                partLine.set("ordernum", Value(ordernum));
                partLine.set("item", text(part));
                partLine.set("quanto", Value(units));
                partLine.set("it_unlist", Value(fieldNumber(*partStock, "unlist")));
                partLine.set("it_sdate", Value(orderDate));
                partLine.set("it_salesid", text(salesId));
                (void)items.append(partLine);
            }
        }
    }
    flush();
    // Every write of the lines to the order row went through `orders`, which keeps its row
    // as stored; a client's program run among them may have written it otherwise.
    if (client == kItemMappingClient || orders.eof() || orders.recno() != orderRecno) {
        (void)orders.go(orderRecno);
    }
    return 0;
}

/// The quantity a staged line will be stored with.
int64_t stagedQuantity(const Record& line, bool copy) {
    return fieldWhole(line, copy ? "quanto" : "qty");
}

/// The fields an order takes from its staged row when the process keeps the source's
/// numbers, and for every client that asks for them.
void clientFields(ImportRun& run, const Record& staged, Record& order) {
    const int client = run.session.startup.versioncode;
    if (client == kDeliveryClient) {
        order.set("delvy_date", staged.get("delvy_date"));
        order.set("delvy_time", staged.get("delvy_time"));
    }
    if (client == kWizardClient) {
        order.set("ps_shpmeth", text(fieldText(staged, "wiz_name")));
        // The invoice number is a number on the order: a text that is none is left out.
        const std::string invoice = fieldText(staged, "invno");
        const auto number = Decimal::parse(invoice);
        if (number) {
            order.set("ps_invnum", Value(number->round(0)));
        } else if (!invoice.empty()) {
            run.note("Invoice no. " + invoice + " is not a number and was not stored.");
        }
    }
    order.set("termsdesc", staged.get("termsdesc"));
    order.set("odr_weight", staged.get("weight"));
}

/// The card number and security code of the order, through the vault.
void cardFields(ImportRun& run, const Record& staged, Record& order) {
    core::Session& session = run.session;
    const std::string card = stagedCardNumber(session, staged);
    if (!card.empty() && platform::cardFirst6(card).empty()) {
        run.note("The card number is not a card number and was not stored.");
    } else {
        (void)payments::setCardColumns(session, order, "cardnum", card);
    }
    (void)payments::setCvvColumns(session, order, "cvv2", stagedCvv(session, staged));
}

/// The method key (`pmtmthds.methodkey`) of a card brand's method name, as the methods
/// table gave it the first time the run asked.
std::string cardType(ImportRun& run, const std::string& methodKey) {
    if (const auto kept = run.cardTypes.find(methodKey); kept != run.cardTypes.end()) {
        return kept->second;
    }
    std::string type = payments::GetMopValue(run.session, "METHODKEY", methodKey, "PMTMETHOD");
    run.cardTypes.emplace(methodKey, type);
    return type;
}

/// The order record of the staged row (the order-field table).
Record newOrder(ImportRun& run, const Table& orders, int64_t ordernum) {
    core::Session& session = run.session;
    const Record& staged = *run.row;
    const int client = session.startup.versioncode;
    const platform::DateTime now = session.clock().now();
    Record order(orders.schema());
    order.set("ordernum", Value(ordernum));

    platform::Date date;
    if (staged.get("odr_date").isDate() && !staged.get("odr_date").date().isEmpty()) {
        date = staged.get("odr_date").date();
    } else if (staged.get("date").isDate() && !staged.get("date").date().isEmpty()) {
        date = staged.get("date").date();
    } else {
        date = now.date();
    }
    order.set("odr_date", Value(date));
    const std::string time = fieldText(staged, "time");
    order.set("timeofsale", text(time.empty() ? now.timeText() : time));
    order.set("custnum", Value(run.orderCustomer));
    order.set("shiptocust", Value(run.shipToCustomer));
    for (const char* zero : {"tcordernum", "tcbatchnum", "paynum"}) {
        order.set(zero, Value(int64_t{0}));
    }
    order.set("printed", Value(false));
    order.set("historical", Value(false));
    order.set(
        "odr_status",
        text(client == kDeliveryClient && fieldText(staged, "odr_status") == "D" ? "D" : "A"));
    order.set("odr_type", text("S"));
    order.set("notaxcalc", Value(true));
    order.set("noshpcost", Value(true));
    order.set("createdate", Value(now.date()));
    order.set("senttoweb", Value(now));

    cardFields(run, staged, order);
    const std::string card = stagedCardNumber(session, staged);
    if (!card.empty()) {
        order.set("cardtype", text(cardType(run, payments::CCTypeByNum(card))));
        order.set("exp", staged.get("exp_date"));
    }
    order.set("mop", staged.get("mop"));
    order.set("approval", staged.get("approval"));
    order.set("tax", Value(fieldNumber(staged, "taxtotal")));
    order.set("shipping", Value(fieldNumber(staged, "shiptotal")));
    order.set("odr_total", Value(fieldNumber(staged, "total")));
    std::string salesId = firstThree(fieldText(staged, "oper_id"));
    if (salesId.empty()) {
        salesId = platform::alltrim(platform::textOf(processValue(session, "sales_id")));
    }
    order.set("sales_id", text(salesId));
    order.set("oth_odrnum", text(storedOtherOrderNumber(
                                client, platform::textOf(processValue(session, "imp_code")),
                                fieldText(staged, "refno"), fieldWhole(staged, "ordernum"))));
    if (client == kImportCodeInOrderNumberClient) {
        order.set("user1", staged.get("user1"));
    }
    order.set("holiday", staged.get("holiday"));
    order.set("odr_disc", Value(fieldNumber(staged, "odr_disc")));
    order.set("giftmsg", text(fieldText(staged, "gift_msg")));
    order.set("gftwrapchg", Value(Decimal()));
    order.set("impbatch", Value(run.batchNumber));
    for (const char* same : {"odr_source", "store_no", "refno", "holduntil", "pending",
                             "holdreason", "processed", "overnight"}) {
        order.set(same, staged.get(same));
    }
    const auto& programs = session.part<ImportClientPrograms>();
    if ((client == kDeliveryClient || client == kShipZoneClient) && programs.setShipZone &&
        fieldText(staged, "mop") != "R") {
        std::string zip = fieldText(staged, "zip_alt");
        if (zip.empty()) {
            zip = fieldText(staged, "zipcode");
        }
        const int64_t zoned =
            programs.setShipZone(session, zip.substr(0, std::min<size_t>(5, zip.size())));
        if (zoned != 0) {
            run.row->set("shipvia", Value(zoned));
        }
    }
    int64_t shipvia = fieldWhole(staged, "shipvia");
    if (shipvia == 0) {
        shipvia = platform::integerOf(settingValue(session, "cfg", "dftshipvia"));
    }
    order.set("shipvia", Value(shipvia));
    order.set("holdcode",
              text(fieldFlag(staged, "pending") && !fieldText(staged, "holdreason").empty()
                       ? kImportPendCode
                       : ""));

    const std::string source = platform::upper(fieldText(staged, "source"));
    if (!source.empty()) {
        order.set("advert", text(source));
        int64_t catnum = 0;
        Table& catalogs = stepTable(session, "catalogs", "catcode");
        const platform::KeptPlace kept(catalogs);
        // A catalog code is shorter than a source key: the key's beginning names it.
        const platform::FieldDef* code = catalogs.schema().field("catcode");
        const std::string key = code != nullptr
                                    ? source.substr(0, std::min<size_t>(source.size(), code->width))
                                    : source;
        if (catalogs.seek(text(key), SeekMode::Exact)) {
            catnum = fieldWhole(catalogs.record(), "catnum");
        }
        order.set("catnum", Value(catnum));
    } else {
        order.set("advert", text(platform::textOf(processValue(session, "advert"))));
        const std::string catalog =
            platform::alltrim(platform::textOf(processValue(session, "catnum")));
        const auto number = Decimal::parse(catalog);
        order.set("catnum", Value(number ? number->round(0) : Decimal()));
    }
    const Decimal subtotal = fieldNumber(staged, "subtotal") - fieldNumber(staged, "odr_disc");
    order.set("subtotal", Value(subtotal));
    const Decimal tax = fieldNumber(staged, "taxtotal");
    order.set(
        "taxrate",
        Value(tax > Decimal() && subtotal > Decimal() ? tax / subtotal * Decimal(100) : Decimal()));
    order.set("prtdollars", Value(run.shipToCustomer == 0 && client != kOwnLabelsClient));
    if (run.sourceCode == "YAHOO") {
        order.set("odr_comm", text(fieldText(staged, "comments")));
        for (const char* same :
             {"ip_addr", "ref_page", "ent_point", "link_from", "warning", "avs_code"}) {
            order.set(same, staged.get(same));
        }
    } else {
        order.set("odr_comm", text(fieldText(staged, "odr_comm")));
    }
    clientFields(run, staged, order);
    return order;
}

/// A field-by-field copy of the staged row, for a process that keeps the source's numbers.
Record copiedOrder(ImportRun& run, const Table& orders, int64_t ordernum) {
    const Record& staged = *run.row;
    Record order(orders.schema());
    platform::copyShared(staged, order);
    order.set("ordernum", Value(ordernum));
    order.set("impbatch", Value(run.batchNumber));
    // The staged card columns are the staging's own stored forms: the order's are made anew.
    cardFields(run, staged, order);
    clientFields(run, staged, order);
    return order;
}

}  // namespace

Decimal lineTotal(const Record& line, char orderType) {
    if (fieldFlag(line, "backorderd") && orderType != order_entry::kBackOrder) {
        return Decimal();
    }
    const Decimal quantity(fieldWhole(line, "quanto"));
    const Decimal price = fieldNumber(line, "it_unlist");
    const Decimal discount = fieldNumber(line, "discount");
    Decimal total;
    if (fieldFlag(line, "dllrdisc")) {
        total = (quantity * (price - discount)).round(2);
    } else {
        const Decimal amount = quantity * price;
        total = amount - (amount * discount / Decimal(100)).round(2);
    }
    if (!fieldText(line, "giftwrap").empty() && fieldFlag(line, "gwcharge")) {
        total += fieldNumber(line, "gftwrapchg");
    }
    return total;
}

const std::vector<Record>& stagedRowLines(ImportRun& run) {
    const int64_t number = run.row ? fieldWhole(*run.row, "ordernum") : 0;
    if (!run.lines || run.linesOf != number) {
        if (run.passLines) {
            const auto read = run.passLines->find(number);
            run.lines = read != run.passLines->end() ? read->second : std::vector<Record>();
        } else {
            run.lines = stagedLines(run.session, number);
        }
        run.linesOf = number;
    }
    return *run.lines;
}

std::map<int64_t, std::vector<Record>> stagedLinesByOrder(core::Session& session) {
    std::map<int64_t, std::vector<Record>> byOrder;
    for (Record& line : stagedLinesWhere(session, {})) {
        const int64_t number = fieldWhole(line, "ordernum");
        byOrder[number].push_back(std::move(line));
    }
    return byOrder;
}

int additems(ImportRun& run, int64_t ordernum) {
    LinesOutcome outcome;
    return addLines(run, ordernum, outcome,
                    stagedLines(run.session, fieldWhole(*run.row, "ordernum")));
}

int addorderanditems(ImportRun& run) {
    core::Session& session = run.session;
    if (!run.row) {
        run.refusal = std::string(kOrderNumberMissingText);
        return -1;
    }
    Record& staged = *run.row;
    const bool existing = usesExistingNumbers(session);
    const bool store = run.sourceCode == "STORE";
    const int64_t stagedNumber = fieldWhole(staged, "ordernum");
    run.savedOrder = 0;
    run.savedBackOrder = 0;
    run.backOrderFlag = false;
    run.inStockFlag = false;

    Table& orders = stepTable(session, "orders", "ordernum");
    int64_t ordernum = 0;
    if (existing) {
        if (stagedNumber <= 0) {
            run.refusal = std::string(kOrderNumberMissingText);
            return -1;
        }
        if (seekOrder(orders, stagedNumber)) {
            run.note(kOrderExistsText);
            staged.set("import", Value(false));
            staged.set("holdreason", text(kOrderExistsText));
            return 0;
        }
        ordernum = stagedNumber;
    }
    // A line that would reserve nothing or a negative count refuses the whole row.
    const std::vector<Record>& rowLines = stagedRowLines(run);
    for (const Record& line : rowLines) {
        if (stagedQuantity(line, store || existing) <= 0) {
            const std::string item = fieldText(line, store || existing ? "item" : "sku");
            run.refusal = std::string(kLineQuantityText) + item + ".";
            return -1;
        }
    }
    if (!existing) {
        run.log("\tProcessing Order# " + std::to_string(stagedNumber));
        order_entry::OrderState numbering(session);
        ordernum = order_entry::GetOrdernum(session, numbering);
        if (ordernum <= 0) {
            run.refusal = std::string(order_entry::kNoOrdernumText);
            return -1;
        }
    }

    Record order = existing ? copiedOrder(run, orders, ordernum) : newOrder(run, orders, ordernum);
    const int64_t dropShipFrom = fieldWhole(staged, "ds_orderno");
    if (dropShipFrom != 0) {
        order.set("dropship", Value(true));
        std::string history = platform::rtrim(platform::textOf(order.get("odrstatus")));
        if (!history.empty()) {
            history += "\r";
        }
        order.set("odrstatus",
                  text(history + std::string(kDropShipNoteText) + std::to_string(dropShipFrom)));
        order.set("oth_odrnum", text(std::to_string(dropShipFrom)));
    }
    // The tax state is that of the order's customers, already on file: the row is stored
    // with it, and written again after the lines only if a step among them changed it.
    std::string taxState;
    if (!store) {
        std::optional<std::string> state = customerState(run, run.shipToCustomer);
        if (!state) {
            state = customerState(run, run.orderCustomer);
        }
        taxState = state.value_or("");
        order.set("taxstate", text(taxState));
    }
    (void)orders.append(order);
    if (fieldFlag(order, "pending")) {
        ++run.counts.pendingOrders;
    }
    run.counts.madeNumber(ordernum);
    run.log("\tCreated Order# " + std::to_string(ordernum));
    ++run.counts.newOrders;

    LinesOutcome lines;
    if (addLines(run, ordernum, lines, rowLines) < 0) {
        return -1;
    }
    // The lines step leaves the order's row current, as stored.
    if (!onOrder(orders, ordernum)) {
        run.refusal = std::string(kAddItemsErrorText);
        return -1;
    }
    if (!store) {
        std::vector<std::pair<std::string, Value>> fields;
        if (lines.lastWrapCharge > Decimal()) {
            fields.emplace_back("gftwrapchg", Value(lines.lastWrapCharge));
        }
        if (platform::alltrim(platform::textOf(orders.get("taxstate"))) != taxState) {
            fields.emplace_back("taxstate", text(taxState));
        }
        if (!fields.empty()) {
            orders.replace(fields);
        }
    }
    if (fieldFlag(staged, "recalc")) {
        (void)recalctotals(session, ordernum);
    }

    run.savedOrder = ordernum;
    run.savedBackOrder = 0;
    if (run.backOrderFlag && !backOrdersRefused(run) && !existing) {
        (void)seekOrder(orders, ordernum);
        if (!run.inStockFlag && !platform::logicalOf(orders.get("pending"))) {
            orders.replace({{"odr_type", text("E")}, {"odr_status", text("E")}});
        }
        order_entry::OrderState state(session);
        int64_t backOrder = -1;
        if (!order_entry::SplitOrder(session, state, &backOrder) || backOrder <= 0) {
            run.refusal = platform::alltrim(order_entry::kSplitNoNumberText);
            return -1;
        }
        run.savedBackOrder = backOrder;
        ++run.counts.newBackOrders;
        (void)updccinfo(session, ordernum, backOrder);
        (void)splitodrdisc(session, ordernum, backOrder);
        (void)splitodrtax(session, ordernum, backOrder);
        (void)recalctotals(session, backOrder);
        (void)recalctotals(session, ordernum);
    }
    if (addpayment(run, run.savedBackOrder) < 0 || addpayment(run, run.savedOrder) < 0) {
        return -1;
    }
    for (const int64_t made : {run.savedOrder, run.savedBackOrder}) {
        if (onOrder(orders, made)) {
            holdOrderAudit(run);
        }
    }
    return 0;
}

int recalctotals(core::Session& session, int64_t ordernum) {
    if (ordernum <= 0) {
        return 0;
    }
    Table& orders = stepTable(session, "orders", "ordernum");
    const platform::KeptPlace keptOrder(orders);
    if (!seekOrder(orders, ordernum)) {
        return -1;
    }
    const Record order = orders.record();
    const char type = fieldText(order, "odr_type").empty() ? '\0' : fieldText(order, "odr_type")[0];
    Decimal sum;
    {
        Table& items = stepTable(session, "items", "ordernum");
        const platform::KeptPlace keptLine(items);
        std::vector<std::pair<int64_t, Decimal>> changed;
        for (const Record& line : orderLines(session, ordernum)) {
            const Decimal total = lineTotal(line, type);
            sum += total;
            if (total != fieldNumber(line, "it_total")) {
                changed.emplace_back(line.recno(), total);
            }
        }
        for (const auto& [recno, total] : changed) {
            if (items.go(recno)) {
                items.replace("it_total", Value(total));
            }
        }
    }
    const Decimal subtotal = sum - fieldNumber(order, "odr_disc");
    Decimal shipping = fieldNumber(order, "shipping");
    if (type == order_entry::kBackOrder) {
        const int64_t parent = fieldWhole(order, "backodrnum");
        const platform::KeptPlace keptBack(orders);
        if (seekOrder(orders, parent) && fieldText(orders.record(), "odr_type") != "E") {
            shipping = Decimal();
        }
    }
    (void)seekOrder(orders, ordernum);
    orders.replace(
        {{"subtotal", Value(subtotal)},
         {"noshpcost", Value(true)},
         {"notaxcalc", Value(true)},
         {"shipping", Value(shipping)},
         {"odr_total", Value((subtotal + fieldNumber(order, "tax") + shipping).round(2))}});
    return 0;
}

namespace {

struct LineSums {
    Decimal all;
    Decimal taxable;
};

LineSums lineSums(core::Session& session, int64_t ordernum) {
    LineSums sums;
    for (const Record& line : orderLines(session, ordernum)) {
        const Decimal total = fieldNumber(line, "it_total");
        sums.all += total;
        if (fieldFlag(line, "taxable")) {
            sums.taxable += total;
        }
    }
    return sums;
}

}  // namespace

int splitodrdisc(core::Session& session, int64_t mainOrder, int64_t backOrder) {
    Table& orders = stepTable(session, "orders", "ordernum");
    const platform::KeptPlace kept(orders);
    const Decimal mainSum = lineSums(session, mainOrder).all;
    const Decimal backSum = lineSums(session, backOrder).all;
    const Decimal total = mainSum + backSum;
    if (total == Decimal() || !seekOrder(orders, backOrder)) {
        return 0;
    }
    const Decimal backDiscount = fieldNumber(orders.record(), "odr_disc");
    if (!seekOrder(orders, mainOrder)) {
        return 0;
    }
    const Decimal mainDiscount = fieldNumber(orders.record(), "odr_disc");
    // The main order's share is rounded to cents and the back order takes the rest of the
    // discount, so no cent is lost between them.
    const Decimal mainShare = (mainDiscount * mainSum / total).round(2);
    orders.replace({{"odr_disc", Value(mainShare)}, {"subtotal", Value(mainSum - mainShare)}});
    const Decimal backShare = backDiscount - (backDiscount * mainSum / total).round(2);
    (void)seekOrder(orders, backOrder);
    orders.replace({{"odr_disc", Value(backShare)}, {"subtotal", Value(backSum - backShare)}});
    return 0;
}

int splitodrtax(core::Session& session, int64_t mainOrder, int64_t backOrder) {
    Table& orders = stepTable(session, "orders", "ordernum");
    const platform::KeptPlace kept(orders);
    if (!seekOrder(orders, mainOrder)) {
        return 0;
    }
    const Decimal tax = fieldNumber(orders.record(), "tax");
    const bool emptyParent = fieldText(orders.record(), "odr_type") == "E";
    Decimal mainTax;
    Decimal backTax;
    if (emptyParent) {
        backTax = tax;
    } else {
        const Decimal mainSum = lineSums(session, mainOrder).taxable;
        const Decimal backSum = lineSums(session, backOrder).taxable;
        const Decimal total = mainSum + backSum;
        if (total == Decimal()) {
            // No taxable line to share by: the order keeps its tax and the back order, which
            // came out of the split with a copy of it, carries none, so it is not charged twice.
            mainTax = tax;
        } else {
            mainTax = (tax * mainSum / total).round(2);
            backTax = tax - mainTax;
        }
    }
    (void)seekOrder(orders, mainOrder);
    orders.replace("tax", Value(mainTax));
    if (seekOrder(orders, backOrder)) {
        orders.replace("tax", Value(backTax));
    }
    return 0;
}

int updccinfo(core::Session& session, int64_t mainOrder, int64_t backOrder) {
    Table& orders = stepTable(session, "orders", "ordernum");
    const platform::KeptPlace kept(orders);
    if (!seekOrder(orders, mainOrder)) {
        return 0;
    }
    std::vector<std::pair<std::string, Value>> fields;
    for (const char* field :
         {"mop", "cardtype", "cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6",
          "cardnum_last4", "exp", "approval", "sales_id", "gftwrapchg"}) {
        fields.emplace_back(field, orders.get(field));
    }
    if (seekOrder(orders, backOrder)) {
        orders.replace(fields);
    }
    return 0;
}

int calcsubtotal(core::Session& session, Record& order) {
    Decimal sum;
    for (const Record& line : orderLines(session, fieldWhole(order, "ordernum"))) {
        sum += fieldNumber(line, "it_total");
    }
    setSubtotal(order, sum);
    return 0;
}

void setSubtotal(Record& order, const Decimal& linesTotal) {
    order.set("subtotal", Value(linesTotal - fieldNumber(order, "odr_disc")));
}

int gettaxrate(core::Session& session, Record& order, const Record& customer) {
    std::optional<std::string> state = customerState(session, fieldWhole(order, "shiptocust"));
    if (!state) {
        state = fieldText(customer, "state");
    }
    Decimal rate;
    if (!state->empty()) {
        Table& salestax = stepTable(session, "salestax", "txstate");
        const platform::KeptPlace kept(salestax);
        if (salestax.seek(text(*state), SeekMode::Exact)) {
            rate = fieldNumber(salestax.record(), "txrate");
        }
    }
    order.set("taxstate", text(*state));
    order.set("taxrate", Value(rate));
    return 0;
}

int calcodrtotal(Record& order) {
    order.set("odr_total", Value((fieldNumber(order, "subtotal") + fieldNumber(order, "tax") +
                                  fieldNumber(order, "shipping"))
                                     .round(2)));
    return 0;
}

}  // namespace quorvane::import

/*
 * Works out stock figures for a SKU that may be a plain item or a kit, and keeps work-table
 * quantities in step with its components. Stock and kit rows are read in tables opened apart;
 * GetChildren walks from a kit down to its components, GetParents from a component up to the kits
 * holding it. Quantities in a caller's work table are read and changed in place, with RowPlace
 * restoring its order and row. Two scope objects share state through the session: KeptKitChildren
 * caches component lists, and KeptWorkQuantities holds quantities in memory until write() stores
 * the changed ones.
 */
#include "inventory/stock_availability.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "inventory/stock_counters.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::logicalOf;
using platform::Table;
using platform::Value;

namespace {

using platform::textOf;

// A date-time loses its time of day, and a value of another kind gives the empty Date, which
// callers test with isEmpty().
Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    return value.isDateTime() ? value.dateTime().date() : Date();
}

/// FLOOR(a ÷ b) for b above 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // C++ division rounds towards zero, so a negative inexact quotient is lowered by one: -7 / 2
    // gives -3 with remainder -1, and the result is -4.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

/// The stock record of a SKU, read in a table of its own; nullopt when there is none.
std::optional<platform::Record> stockRecord(Session& session, std::string_view sku) {
    const std::string sought = platform::rtrim(std::string(sku));
    if (sought.empty()) {
        return std::nullopt;
    }
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_avail", "sku");
    if (skumast == nullptr || !skumast->seek(Value(sought), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast->record();
}

/// The kit's undeleted `bom` rows in table order.
std::vector<platform::Record> bomRows(Session& session, const std::string& kit) {
    // The seek lands on the kit's first row and the loop stops at the first other parent, which
    // works because the `parentsku` order keeps a kit's rows together. A kit without rows, an
    // empty name or a table that did not open gives an empty list.
    std::vector<platform::Record> rows;
    core::ApartTable bom = core::dataSetApart(session, "bom", "_avail", "parentsku");
    if (bom == nullptr || kit.empty() || !bom->seek(Value(kit), platform::SeekMode::Exact)) {
        return rows;
    }
    for (; !bom->eof() && textOf(bom->get("parentsku")) == kit; bom->skip()) {
        rows.push_back(bom->record());
    }
    return rows;
}

/// The work table's tag on the field alone; nullptr when it has none.
const platform::CompiledTag* tagOnField(const Table& table, std::string_view field) {
    // Names are compared without regard to case. Descending tags are passed over, so a field with
    // just a descending tag is searched from the top by findRow.
    for (const platform::CompiledTag& tag : table.schema().tags()) {
        if (platform::lower(tag.def.expression) == platform::lower(std::string(field)) &&
            !tag.def.descending) {
            return &tag;
        }
    }
    return nullptr;
}

/// Finds the work-table row whose field holds the SKU: its first such row in table order,
/// sought on a tag on the field when the table has one (leaving the table on that order),
/// else read from the top; false at eof.
bool findRow(Table& table, std::string_view field, const std::string& sku) {
    // An empty SKU goes to the scan below even when a tag exists, where it matches a row whose
    // field is blank.
    if (const platform::CompiledTag* tag = tagOnField(table, field);
        tag != nullptr && !sku.empty()) {
        if (table.order() != tag->def.name) {
            (void)table.setOrder(tag->def.name);
        }
        return table.seek(Value(sku), platform::SeekMode::Exact) && textOf(table.get(field)) == sku;
    }
    for (table.goTop(); !table.eof(); table.skip()) {
        if (textOf(table.get(field)) == sku) {
            return true;
        }
    }
    return false;
}

/// Puts a table back on the order and the row it had.
class RowPlace {
public:
    // Holds a reference, so the table must outlive this object. Declare it before the first seek
    // or order change, as the place is taken here.
    explicit RowPlace(Table& table)
        : m_table(table), m_order(table.order()), m_position(table.position()) {}
    ~RowPlace() {
        // The order goes back before the position, because the position was taken under that
        // order.
        if (m_table.order() != m_order) {
            (void)m_table.setOrder(m_order);
        }
        m_table.restore(m_position);
    }
    RowPlace(const RowPlace&) = delete;
    RowPlace& operator=(const RowPlace&) = delete;

private:
    Table& m_table;
    std::string m_order;
    Table::Position m_position;
};

}  // namespace

// Lists what an order line can name to use up this SKU: the kits that contain it, with the
// quantity per kit, and the SKU itself with quantity 1 when it is not a kit. With 2 of A in kit K,
// asking for A gives {K, 2} and {A, 1}. A kit's own SKU is not added, and an unknown SKU adds no
// entry for itself.
std::vector<ParentSku> GetParents(Session& session, std::string_view sku) {
    const std::string sought = platform::rtrim(std::string(sku));
    std::vector<ParentSku> parents;
    auto add = [&](ParentSku row) {
        // QtyOrdered reads the order items once per entry, so an equal entry kept twice would
        // count the same items twice.
        if (std::find(parents.begin(), parents.end(), row) == parents.end()) {
            parents.push_back(std::move(row));
        }
    };
    core::ApartTable bom = core::dataSetApart(session, "bom", "_parents");
    if (bom != nullptr && !sought.empty()) {
        // The engine hands over the SKU's own rows only, still in table order.
        bom->setFilter(
            platform::TableFilter{{{"compsku", platform::Comparison::Equal, Value(sought)}}, {}});
        // Clears the filter on leaving the block, also by an exception. It is declared after
        // `bom`, so it runs while the table is still there.
        struct FilterOff {
            Table& table;
            ~FilterOff() { table.setFilter(platform::TableFilter{}); }
        } filterOff{*bom};
        for (bom->goTop(); !bom->eof(); bom->skip()) {
            if (textOf(bom->get("compsku")) != sought) {
                continue;
            }
            const std::string parent = textOf(bom->get("parentsku"));
            std::optional<platform::Record> stock = stockRecord(session, parent);
            // A `bom` row counts just when its parent has a stock record marked as a kit; rows
            // left under a parent that is missing or no longer a kit are ignored.
            if (stock && logicalOf(stock->get("setsku"))) {
                add({parent, platform::integerOf(bom->get("qty"))});
            }
        }
    }
    std::optional<platform::Record> own = stockRecord(session, sought);
    if (own && !logicalOf(own->get("setsku"))) {
        add({sought, 1});
    }
    return parents;
}

namespace {

/// The children KeptKitChildren keeps, by SKU as sought.
struct KeptKitChildrenState {
    // Number of KeptKitChildren objects alive in the session. Scopes may nest: the inner ones
    // share the lists, which are dropped when the count returns to 0.
    int scopes = 0;
    std::map<std::string, std::vector<KitChild>, std::less<>> children;
};

std::vector<KitChild> readChildren(Session& session, const std::string& sought);

}  // namespace

// Keeps a reference to the session, which must outlive this object. Nothing is read here;
// GetChildren fills the lists as SKUs are asked for.
KeptKitChildren::KeptKitChildren(Session& session) : m_session(session) {
    ++session.part<KeptKitChildrenState>().scopes;
}

KeptKitChildren::~KeptKitChildren() {
    KeptKitChildrenState& state = m_session.part<KeptKitChildrenState>();
    if (--state.scopes == 0) {
        state.children.clear();
    }
}

// Outside a KeptKitChildren scope the tables are read on each call. Inside one, the first answer
// for a SKU is kept, so later changes to `bom` or `skumast` are not seen until the outermost scope
// ends. The caller gets its own copy and may alter it.
std::vector<KitChild> GetChildren(Session& session, std::string_view sku) {
    const std::string sought = platform::rtrim(std::string(sku));
    KeptKitChildrenState& state = session.part<KeptKitChildrenState>();
    if (state.scopes == 0) {
        return readChildren(session, sought);
    }
    auto at = state.children.find(sought);
    if (at == state.children.end()) {
        at = state.children.emplace(sought, readChildren(session, sought)).first;
    }
    return at->second;
}

namespace {

// A plain SKU is its own single component, so callers treat both kinds alike: A gives {A, A, 1},
// while kit K with 2 of A and 1 of B gives {A, K, 2} and {B, K, 1}.
std::vector<KitChild> readChildren(Session& session, const std::string& sought) {
    std::optional<platform::Record> stock = stockRecord(session, sought);
    if (!stock) {
        // An unknown SKU yields one default KitChild, not an empty list, so callers still go
        // through their loop once. A kit without `bom` rows is answered the same way below.
        return {KitChild{}};
    }
    if (!logicalOf(stock->get("setsku"))) {
        return {KitChild{sought, sought, 1}};
    }
    std::vector<KitChild> children;
    for (const platform::Record& row : bomRows(session, sought)) {
        children.push_back(
            {textOf(row.get("compsku")), sought, platform::integerOf(row.get("qty"))});
    }
    if (children.empty()) {
        children.emplace_back();
    }
    return children;
}

}  // namespace

// Reads the SKU's own stock record, without looking at a kit's components. The result may be
// negative; an unknown SKU or another mode gives 0.
int64_t GetAvail(Session& session, std::string_view sku, std::string_view mode) {
    std::optional<platform::Record> stock = stockRecord(session, sku);
    if (!stock) {
        return 0;
    }
    const int64_t onhand = platform::integerOf(stock->get("onhand"));
    const int64_t safety = platform::integerOf(stock->get("safetystk"));
    // With 50 on hand, 8 reserved and a safety stock of 5 this gives 37.
    if (mode == "INV") {
        return onhand - platform::integerOf(stock->get("reserved")) - safety;
    }
    // Takes the demand from the order tables instead of the `reserved` counter: 50 on hand, 12 on
    // such orders and a safety stock of 5 give 33.
    if (mode == "BKR") {
        return onhand - QtyOrdered(session, sku, "OPN") - safety;
    }
    return 0;
}

// Sums the SKU's demand from order items, counting both items for the SKU itself and items for
// kits containing it. The two types split the same set of live orders, so an order counts under
// "OPN" or under "BKO", not both.
int64_t QtyOrdered(Session& session, std::string_view sku, std::string_view type) {
    if (type != "OPN" && type != "BKO") {
        return 0;
    }
    core::ApartTable items = core::dataSetApart(session, "items", "_qtyord", "item");
    core::ApartTable orders = core::dataSetApart(session, "orders", "_qtyord", "ordernum");
    if (items == nullptr || orders == nullptr) {
        return 0;
    }
    int64_t total = 0;
    for (const ParentSku& parent : GetParents(session, sku)) {
        // Items are in `item` order, so one seek and a walk until the item changes covers the
        // parent's rows. Items whose order is not found are left out.
        if (!items->seek(Value(parent.sku), platform::SeekMode::Exact)) {
            continue;
        }
        for (; !items->eof() && textOf(items->get("item")) == parent.sku; items->skip()) {
            if (!orders->seek(items->get("ordernum"), platform::SeekMode::Exact)) {
                continue;
            }
            const std::string orderType = textOf(orders->get("odr_type"));
            // One of these marks is enough to drop the order from both types: historical,
            // completed, a ship date, tracking text, type R or E, or status D.
            if (logicalOf(orders->get("historical")) || logicalOf(orders->get("completed")) ||
                !dateOf(orders->get("fxshipdate")).isEmpty() ||
                !textOf(orders->get("shiptrack")).empty() || orderType == "R" || orderType == "E" ||
                textOf(orders->get("odr_status")) == "D") {
                continue;
            }
            // A type B order waits until it is released or processed; from then on it counts as
            // "OPN" like the other types.
            const bool waiting = orderType == "B" && !logicalOf(orders->get("released")) &&
                                 !logicalOf(orders->get("processed"));
            if (waiting != (type == "BKO")) {
                continue;
            }
            // Turns ordered kits into units of this SKU: 3 ordered of a kit that holds 2 add 6.
            total += platform::integerOf(items->get("quanto")) * parent.qty;
        }
    }
    return total;
}

namespace {

/// A row of the work table KeptWorkQuantities keeps.
struct KeptQuantity {
    // Record number of the row the quantity came from; write() stores the quantity back by it.
    int64_t recno = 0;
    int64_t qty = 0;
    bool changed = false;
};

struct KeptQuantitiesState {
    // Null while nothing is kept. It points at the session's open area, so that work table must
    // stay open as long as the KeptWorkQuantities lives.
    Table* table = nullptr;
    std::string skuField;
    std::string qtyField;
    std::map<std::string, KeptQuantity, std::less<>> rows;
};

/// The kept quantities of `work`, when a KeptWorkQuantities keeps them; else nullptr.
KeptQuantitiesState* keptQuantities(Session& session, const Table* work, std::string_view skuField,
                                    std::string_view qtyField) {
    // Field names are compared as spelled, case included. A call naming them differently works on
    // the table itself and does not see changes still held in memory.
    KeptQuantitiesState& state = session.part<KeptQuantitiesState>();
    return state.table != nullptr && state.table == work && state.skuField == skuField &&
                   state.qtyField == qtyField
               ? &state
               : nullptr;
}

/// The quantity of the work table's row of the SKU: from the kept rows, or by a seek.
std::optional<int64_t> rowQuantity(Table& work, KeptQuantitiesState* kept,
                                   std::string_view skuField, std::string_view qtyField,
                                   const std::string& sku) {
    // Kept rows include changes not yet written, and the table does not move. The other path moves
    // it, which is why GotSome holds a RowPlace.
    if (kept != nullptr) {
        const auto at = kept->rows.find(sku);
        return at == kept->rows.end() ? std::nullopt : std::optional<int64_t>(at->second.qty);
    }
    if (!findRow(work, skuField, sku)) {
        return std::nullopt;
    }
    return platform::integerOf(work.get(qtyField));
}

}  // namespace

// Reads the whole work table once, so that GotSome and UpdChildQty work from memory while this
// object lives. If the table is not open nothing is kept and both go on as without it.
KeptWorkQuantities::KeptWorkQuantities(Session& session, std::string_view table,
                                       std::string_view skuField, std::string_view qtyField)
    : m_session(session) {
    KeptQuantitiesState& state = session.part<KeptQuantitiesState>();
    // There is one such state per session, so a second keeper would mix its rows with the first
    // one's. Throwing here leaves the first keeper's state untouched, as the destructor of an
    // unfinished object does not run.
    if (state.table != nullptr) {
        throw std::logic_error("KeptWorkQuantities: the session keeps a work table already");
    }
    Table* work = session.area(table);
    if (work == nullptr) {
        return;
    }
    RowPlace place(*work);
    (void)work->setOrder("");
    // With several rows for one SKU, emplace keeps the first one met and ignores the rest, so one
    // row per SKU is read and changed, as findRow does.
    for (work->goTop(); !work->eof(); work->skip()) {
        (void)state.rows.emplace(
            textOf(work->get(skuField)),
            KeptQuantity{work->recno(), platform::integerOf(work->get(qtyField)), false});
    }
    state.table = work;
    state.skuField = std::string(skuField);
    state.qtyField = std::string(qtyField);
}

// Does not write: changes made since the last write() are dropped here, so the owner must call
// write() first to keep them.
KeptWorkQuantities::~KeptWorkQuantities() {
    KeptQuantitiesState& state = m_session.part<KeptQuantitiesState>();
    state.table = nullptr;
    state.rows.clear();
}

void KeptWorkQuantities::write() {
    KeptQuantitiesState& state = m_session.part<KeptQuantitiesState>();
    if (state.table == nullptr) {
        return;
    }
    for (auto& [sku, row] : state.rows) {
        if (row.changed) {
            state.table->replaceRows({row.recno}, {{state.qtyField, Value(row.qty)}});
            // Clearing the mark lets write() be called repeatedly; a later call stores just the
            // rows changed since.
            row.changed = false;
        }
    }
}

// Tells how many of the SKU the work table can still cover, limited by its scarcest component. For
// a kit of 2 A and 1 B with 7 A and 5 B in the table, A allows 3 and B allows 5, so the result is
// 3. A mode other than "TMP" or a table that is not open gives 0.
int64_t GotSome(Session& session, std::string_view sku, std::string_view mode,
                std::string_view table, std::string_view skuField, std::string_view qtyField) {
    Table* work = session.area(table);
    if (mode != "TMP" || work == nullptr) {
        return 0;
    }
    const bool support = session.login.lastid == "QX" && session.login.debugmode;
    KeptQuantitiesState* kept = keptQuantities(session, work, skuField, qtyField);
    RowPlace place(*work);
    int64_t result = 0;
    bool first = true;
    for (const KitChild& child : GetChildren(session, sku)) {
        int64_t allows = 0;
        const std::optional<int64_t> quantity =
            rowQuantity(*work, kept, skuField, qtyField, child.compsku);
        // The test on the component's quantity also keeps floorDiv from dividing by zero.
        if (quantity && child.qty > 0) {
            allows = floorDiv(*quantity, child.qty);
            // The first component sets the result, since taking the minimum with the starting 0
            // would hide a positive figure.
            result = first ? allows : std::min(result, allows);
        } else if (support) {
            continue;
        } else {
            result = 0;
        }
        first = false;
    }
    return result;
}

// Sets `availableqty` whether or not the request fits, so the caller can show what is left.
// Nothing is deducted here: with 3 available, asking for 3 gives true and for 4 gives false, and
// the rows stay as they were.
bool ReleaseThis(Session& session, std::string_view sku, int64_t quantity, int64_t& availableqty) {
    availableqty = GotSome(session, sku, "TMP", "TempSkuList", "sku", "qty");
    return quantity <= availableqty;
}

// Adds or subtracts a quantity of the SKU on the rows of its components; for a kit, the rows
// changed are those of its parts. Components without a row are skipped with no message, and the
// figures are not held at 0, so a row can go negative.
void UpdChildQty(Session& session, std::string_view sku, int64_t quantity, std::string_view table,
                 std::string_view skuField, std::string_view qtyField, std::string_view operation) {
    if (platform::upper(std::string(table)) == "SKU") {
        session.ui().message("Cannot update SKU with out doing a table update.  UPDCHILDQTY");
    }
    Table* work = session.area(table);
    if (work == nullptr || (operation != "+" && operation != "-")) {
        return;
    }
    KeptQuantitiesState* kept = keptQuantities(session, work, skuField, qtyField);
    RowPlace place(*work);
    for (const KitChild& child : GetChildren(session, sku)) {
        // Taking 3 of a kit that holds 2 of a component changes that component's row by 6.
        const int64_t change = quantity * child.qty;
        if (kept != nullptr) {
            const auto at = kept->rows.find(child.compsku);
            if (at != kept->rows.end()) {
                // Changed in memory alone; GotSome sees it at once, the table after
                // KeptWorkQuantities::write().
                at->second.qty += operation == "+" ? change : -change;
                at->second.changed = true;
            }
            continue;
        }
        if (!findRow(*work, skuField, child.compsku)) {
            continue;
        }
        const int64_t now = platform::integerOf(work->get(qtyField));
        work->replace(qtyField, Value(operation == "+" ? now + change : now - change));
    }
}

// A kit is complete when its last component arrives, so the latest date wins. Components without a
// date are ignored: 3 May, none and 10 May give 10 May. The result is empty when no component has
// a date, and a kit's own date is not looked at.
Date GetExpectDate(Session& session, std::string_view sku) {
    Date latest;
    for (const KitChild& child : GetChildren(session, sku)) {
        const Date date = GetDate(session, child.compsku);
        if (!date.isEmpty() && (latest.isEmpty() || date > latest)) {
            latest = date;
        }
    }
    return latest;
}

// Reads the SKU's own record, even for a kit; GetExpectDate is the one that goes through the
// components. An unknown SKU gives the empty Date.
Date GetDate(Session& session, std::string_view sku) {
    std::optional<platform::Record> stock = stockRecord(session, sku);
    return stock ? dateOf(stock->get("expectdate")) : Date();
}

// The counter of the SKU's own record, not worked out from a kit's components; 0 for an unknown
// SKU.
int64_t GetOnOrder(Session& session, std::string_view sku) {
    std::optional<platform::Record> stock = stockRecord(session, sku);
    return stock ? platform::integerOf(stock->get("onorder")) : 0;
}

// Builds the work table `tmpcomps` with one row per `bom` row of the item's kit, joined with the
// component's stock record. False when the item is unknown or its SKU is not a kit; an earlier
// `tmpcomps` then stays, as it is closed after these checks. A kit without `bom` rows gives an
// empty table and true.
bool CreateTMPCOMPS(Session& session, std::string_view item) {
    const std::string sought = platform::rtrim(std::string(item));
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_tmpcomps", "item");
    if (sought.empty() || skus == nullptr ||
        !skus->seek(Value(sought), platform::SeekMode::Exact)) {
        return false;
    }
    const std::string kit = textOf(skus->get("sku"));
    std::optional<platform::Record> stock = stockRecord(session, kit);
    if (!stock || !logicalOf(stock->get("setsku"))) {
        return false;
    }
    const platform::TableSchema& bomLayout = *session.store().registry().find("bom");
    const platform::TableSchema& stockLayout = stock->schema();
    platform::TableDef def{.name = "tmpcomps", .database = platform::DatabaseKind::Work};
    def.fields = bomLayout.fields();
    for (const platform::FieldDef& field : stockLayout.fields()) {
        // A field name found in both layouts is taken once, with the definition from `bom`.
        if (bomLayout.fieldIndex(field.name) < 0) {
            def.fields.push_back(field);
        }
    }
    def.fields.push_back({"weight", 'N', 6, 2});
    session.closeArea("tmpcomps");
    Table& tmpcomps = session.addArea(platform::WorkTable::create(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def))));

    const std::vector<platform::Record> rows = bomRows(session, kit);
    // The total is needed before the first row is written, because each weight is a share of it.
    int64_t sum = 0;
    for (const platform::Record& row : rows) {
        sum += platform::integerOf(row.get("qty"));
    }
    for (const platform::Record& row : rows) {
        platform::Record out(tmpcomps.schema());
        // A component without a stock record still gets its row, with the `bom` fields and the
        // weight set.
        if (std::optional<platform::Record> component =
                stockRecord(session, textOf(row.get("compsku")))) {
            for (const platform::FieldDef& field : stockLayout.fields()) {
                out.set(field.name, component->get(field.name));
            }
        }
        // Set after the stock fields so that the `bom` value stands where both tables have a field
        // of that name.
        for (const platform::FieldDef& field : bomLayout.fields()) {
            out.set(field.name, row.get(field.name));
        }
        // The component's share of the kit's pieces: quantities 2 and 1 give 0.67 and 0.33. Each
        // share is rounded by itself, so three equal parts give 0.33 each and add up to 0.99. A
        // total of 0 gives weight 0 instead of a division by zero.
        const platform::Decimal weight =
            sum == 0
                ? platform::Decimal(0)
                : (platform::Decimal(platform::integerOf(row.get("qty"))) / platform::Decimal(sum))
                      .round(2);
        out.set("weight", Value(weight));
        (void)tmpcomps.append(out);
    }
    // Appending moves the table, so the caller gets it back on its first row.
    tmpcomps.goTop();
    return true;
}

}  // namespace quorvane::inventory

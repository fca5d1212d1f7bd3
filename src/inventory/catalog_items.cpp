/*
 * Keeps the catalog items sold under a master SKU: it lists them, adds and edits them through a
 * screen, and deletes them. skucatae prepares the values and shows a SkuCatAE, whose setters check
 * each entry as it is typed and whose save checks the whole before calling saveNew or saveEdited.
 * In SQL mode, writes go through a small work copy named SKUS_SKU that is filled by item number,
 * changed and sent back, after which the local skus table is brought into line. Without it, adds
 * and deletions work on the skus table directly. Item and SKU together identify a row.
 */
#include "inventory/catalog_items.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "inventory/item_tables.h"
#include "inventory/kit_components.h"
#include "inventory/sku_work_tables.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The area that SetSKUS_SKUCursorByItem fills and TableUpdateRemoteCursor sends back. Each use
// depends on the fill just before it, so a copy left by an earlier call must not be relied on.
constexpr const char* kSkusSku = "SKUS_SKU";
/// The fields of `skus` the catalog area reads, in the order itemOf takes them.
const std::vector<std::string_view> kItemFields = {
    "item", "sku", "desc", "active", "cat_unlist", "item_addtl", "sales_id", "entdate"};

using platform::textOf;

// The row is read by position, so a field added to or moved in kItemFields has to be matched here.
// An entdate that holds no date becomes a default Date.
CatalogItem itemOf(const std::vector<Value>& row) {
    CatalogItem item;
    item.item = textOf(row[0]);
    item.sku = textOf(row[1]);
    item.desc = textOf(row[2]);
    item.active = platform::logicalOf(row[3]);
    item.catUnlist = platform::decimalOf(row[4]);
    item.itemAddtl = textOf(row[5]);
    item.salesId = textOf(row[6]);
    item.entdate = row[7].isDate() ? row[7].date() : platform::Date();
    return item;
}

/// The stored rows of an item number (exactly), in natural order.
std::vector<CatalogItem> rowsOfItem(Session& session, const std::string& item) {
    std::vector<CatalogItem> rows;
    if (Table* skus = itemMap(session)) {
        // SIZE_MAX means no limit on the rows. One item number can come back with several rows
        // under different SKUs, so callers that need one of them compare the SKU too.
        for (const auto& row : rowsByKey(*skus, "item", item, kItemFields, SIZE_MAX)) {
            rows.push_back(itemOf(row));
        }
    }
    return rows;
}

/// The values of a new catalog item as the screen saves them.
std::vector<std::pair<std::string, Value>> fieldsOf(const CatalogItem& item,
                                                    const platform::TableSchema& schema,
                                                    bool withKeys) {
    std::vector<std::pair<std::string, Value>> fields;
    // A field the schema lacks is skipped, so the same list serves both the skus table and the
    // work copy even where their columns differ.
    auto put = [&](const char* field, Value value) {
        if (schema.field(field) != nullptr) {
            fields.emplace_back(field, std::move(value));
        }
    };
    // Edits pass false here: the item number, SKU, salesperson and entry date identify a row or
    // record its origin, and saving an edit leaves them as stored.
    if (withKeys) {
        put("item", Value(item.item));
        put("sku", Value(item.sku));
        put("sales_id", Value(item.salesId));
        put("entdate", Value(item.entdate));
    }
    // The description goes into whichever of these three columns the table at hand has, as put
    // drops the names it does not know.
    for (const char* field : {"desc", "descrip", "desc_"}) {
        put(field, Value(item.desc));
    }
    put("active", Value(item.active));
    put("cat_unlist", Value(item.catUnlist));
    put("item_addtl", Value(item.itemAddtl));
    return fields;
}

/// The local copy of `skus` in SQL mode follows what the server accepted, so the lists show
/// it before the next re-read.
void copyToLocal(Session& session, const CatalogItem& item, bool added) {
    Table* local = session.area("skus");
    // Outside SQL mode the save has already written the real table, so a second write here would
    // add the item twice.
    if (!session.sql.glsql || local == nullptr) {
        return;
    }
    platform::KeptPlace kept(*local);
    if (added) {
        Record row(local->schema());
        for (const auto& [field, value] : fieldsOf(item, local->schema(), true)) {
            row.set(field, value);
        }
        (void)local->append(row);
        return;
    }
    (void)local->setOrder("");
    for (local->goTop(); !local->eof(); local->skip()) {
        // Both parts must match, because another master's row may carry the same item number. The
        // scan goes on after a hit, so a repeated row is updated as well.
        if (textOf(local->get("item")) == item.item && textOf(local->get("sku")) == item.sku) {
            local->replace(fieldsOf(item, local->schema(), false));
        }
    }
}

/// The SKU list's row of a master SKU, or the master's stock record: its default
/// description, list price and active flag. False when neither has the SKU.
bool masterValues(Session& session, const std::string& sku, CatalogItem& item, bool& active) {
    // The SKU list is asked first and wins when it has the SKU; the stock record is read only as a
    // fallback. When neither has it, item and active stay untouched.
    if (const std::optional<ListedMaster> listed = listedMaster(session, sku)) {
        item.desc = listed->defaultdsc;
        item.catUnlist = listed->unlist;
        active = listed->active;
        return true;
    }
    Table* masters = stockRecords(session);
    if (masters == nullptr) {
        return false;
    }
    const auto rows = rowsByKey(*masters, "sku", sku, {"defaultdsc", "unlist", "active"}, 1);
    if (rows.empty()) {
        return false;
    }
    item.desc = textOf(rows[0][0]);
    item.catUnlist = platform::decimalOf(rows[0][1]);
    active = platform::logicalOf(rows[0][2]);
    return true;
}

/// Thrown inside a write to undo it when the server refused its part.
struct ServerRefused : std::runtime_error {
    ServerRefused() : std::runtime_error("the server refused the catalog item") {}
};

}  // namespace

std::vector<CatalogItem> catalogItems(Session& session, std::string_view sku) {
    std::vector<CatalogItem> items;
    const std::optional<std::string> code = itemCode(sku);
    Table* skus = itemMap(session);
    // A code that itemCode rejects, an empty code and a missing table all give an empty list, so a
    // caller cannot tell these from a SKU without items.
    if (!code || code->empty() || skus == nullptr) {
        return items;
    }
    for (const auto& row : rowsByKey(*skus, "sku", *code, kItemFields, SIZE_MAX)) {
        items.push_back(itemOf(row));
    }
    // The order is that of text, not of numbers, so "10" comes before "9". Items with equal
    // numbers keep the order in which the table gave them.
    std::stable_sort(items.begin(), items.end(),
                     [](const CatalogItem& a, const CatalogItem& b) { return a.item < b.item; });
    return items;
}

// The blank after "No" makes it as wide as "Yes". When item and description fit their columns, a
// line is 15 + 1 + 20 + 3 + 3 = 42 characters.
std::string catalogLine(const CatalogItem& item) {
    return platform::padRight(item.item, 15) + " " + platform::padRight(item.desc, 20) + "   " +
           (item.active ? "Yes" : "No ");
}

bool itemOrdered(Session& session, std::string_view item) {
    const std::optional<std::string> code = itemCode(item);
    if (!code || code->empty()) {
        return false;
    }
    Table* lines = core::openedTable(session, "items", session.dataSet.datadir);
    // Only the existence of an order line matters, so the search stops at the first row.
    return lines != nullptr && !rowsByKey(*lines, "item", *code, {"item"}, 1).empty();
}

// --- the catalog item screen ------------------------------------------------------------

SkuCatAE::SkuCatAE(Session& session, CatalogMode mode, CatalogItem values, bool masterActive)
    : m_session(session),
      m_mode(mode),
      m_values(std::move(values)),
      m_masterActive(masterActive),
      m_addtlVisible(session.startup.versioncode == kAddtlItemClient) {}

// The limit follows the registered schema of skus, so widening the column also widens the entry.
// 100 applies only when the table or the field is not registered.
int SkuCatAE::descWidth() const {
    const platform::TableSchema* skus = m_session.store().registry().find("skus");
    const platform::FieldDef* desc = skus == nullptr ? nullptr : skus->field("desc");
    return desc == nullptr ? 100 : desc->width;
}

bool SkuCatAE::setItem(std::string_view typed) {
    // A refused entry leaves the earlier value in place. Blanks around the text count towards the
    // width here, since save trims them only later.
    if (!itemEditable() || platform::charCount(typed) > kItemCodeWidth) {
        return false;
    }
    m_values.item = platform::upper(typed);
    return true;
}

bool SkuCatAE::setDescription(std::string_view typed) {
    if (platform::charCount(typed) > static_cast<size_t>(descWidth())) {
        return false;
    }
    m_values.desc = std::string(typed);
    return true;
}

bool SkuCatAE::setUnitPrice(Decimal price) {
    // `cat_unlist` holds 12 characters with two decimals: nine places before the point,
    // one of them the sign of a negative price.
    static const Decimal kMost = Decimal::parseOrThrow("999999999.99");
    static const Decimal kLeast = Decimal::parseOrThrow("-99999999.99");
    // Comparing with the rounded value refuses a price that has more than two decimals instead of
    // changing it silently: 12.50 passes, 12.345 does not.
    if (price.round(2) != price || kMost < price || price < kLeast) {
        return false;
    }
    m_values.catUnlist = price;
    return true;
}

bool SkuCatAE::setItemAddtl(std::string_view typed) {
    if (platform::charCount(typed) > kItemCodeWidth) {
        return false;
    }
    m_values.itemAddtl = platform::upper(typed);
    return true;
}

bool SkuCatAE::leaveItemAddtl() {
    const std::string addtl = platform::alltrim(m_values.itemAddtl);
    // The additional item is optional, so blank passes. Otherwise it must exist in the item map;
    // if not, the focus returns to the field and save, which calls this too, stops.
    if (addtl.empty() || !rowsOfItem(m_session, addtl).empty()) {
        m_focus = Focus::None;
        return true;
    }
    m_session.ui().message(std::string(kAddtlItemMissingText));
    m_focus = Focus::ItemAddtl;
    return false;
}

void SkuCatAE::chooseItemAddtl() {
    guarded([&] {
        // Emptied before the lookup so that a choice left from an earlier one cannot be taken for
        // the new one. If the lookup does not run, the field keeps its value; if it runs and
        // leaves this empty, the field is cleared.
        m_session.setMemvar("itemvalue", Value(std::string()));
        if (!m_session.modules.run(m_session, "SKU_LOOKUP", {Value(m_values.itemAddtl)})) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        const std::string item = chosen != nullptr ? textOf(*chosen) : std::string();
        m_values.itemAddtl =
            platform::charCount(item) <= kItemCodeWidth ? platform::upper(item) : std::string();
    });
}

bool SkuCatAE::save() {
    bool saved = false;
    guarded([&] {
        const std::string item = platform::alltrim(m_values.item);
        // An item without a number could never be found again; it is refused whether or
        // not it is active.
        if (item.empty()) {
            m_session.ui().message(std::string(kNeedItemNumberText));
            m_session.ui().message(std::string(kSkuNotSavedText));
            m_focus = Focus::Item;
            return;
        }
        if (m_addtlVisible && !leaveItemAddtl()) {
            return;
        }
        // An inactive master does not stop the save. The user is told, the item is switched to
        // inactive, and the save goes on with that value.
        if (m_values.active && !m_masterActive) {
            m_session.ui().message(std::string(kInactiveMasterText));
            m_values.active = false;
        }
        m_values.item = item;
        m_values.itemAddtl = platform::alltrim(m_values.itemAddtl);
        // The item and additional item were trimmed just above, so both save methods store the
        // same number they search for. The screen closes only on success; after a failure it stays
        // open with the entries.
        saved = m_mode == CatalogMode::Add ? saveNew(item) : saveEdited(item);
        if (saved) {
            m_saved = true;
            m_focus = Focus::None;
            close();
        }
    });
    return saved;
}

bool SkuCatAE::saveNew(const std::string& item) {
    // Two flags keep three results apart: ran false means the write never got its turn, exists
    // true means the number is taken, and ran without exists means the item was added.
    bool exists = false;
    bool ran = false;
    if (!m_session.sql.glsql) {
        Table* skus = itemMap(m_session);
        if (skus == nullptr) {
            return false;
        }
        Record row(skus->schema());
        for (const auto& [field, value] : fieldsOf(m_values, skus->schema(), true)) {
            row.set(field, value);
        }
        platform::KeptPlace kept(*skus);
        // The check and the append share one serial write. Apart, two workstations could both find
        // the number free and both add it.
        ran = platform::runSerialWrite(*skus, [&] {
            exists = !rowsByKey(*skus, "item", item, {"item"}, 1).empty();
            if (!exists) {
                (void)skus->append(row);
            }
        });
    } else {
        // The server holds the item map: the check and the insert go through the one-row
        // copy, while the data set's own `skus` serialises the adds of every workstation.
        std::unique_ptr<Table> serial = core::openDataSetApart(m_session, "skus", "_serial");
        bool refused = false;
        auto checkAndAppend = [&] {
            // A fill the server refused leaves no copy behind to be taken for its answer.
            (void)m_session.closeArea(kSkusSku);
            // A false result alone is not a refusal. If the area exists, the server answered and
            // an empty copy means that the number is free; only a missing area counts as refused.
            if (!SetSKUS_SKUCursorByItem(m_session, {Value(item)}) &&
                m_session.area(kSkusSku) == nullptr) {
                throw ServerRefused();
            }
            Table* work = m_session.area(kSkusSku);
            exists = work->count() > 0;
            if (exists) {
                return;
            }
            Record row(work->schema());
            for (const auto& [field, value] : fieldsOf(m_values, work->schema(), true)) {
                row.set(field, value);
            }
            (void)work->append(row);
            // Throwing here, not returning, carries the failure out through runSerialWrite, so a
            // refused insert is not taken for a finished write.
            if (!TableUpdateRemoteCursor(m_session, {Value(kSkusSku), Value(true)})) {
                throw ServerRefused();
            }
        };
        try {
            if (serial != nullptr) {
                ran = platform::runSerialWrite(*serial, checkAndAppend);
            } else {
                checkAndAppend();
                ran = true;
            }
        } catch (const ServerRefused&) {
            refused = true;
        }
        if (refused) {
            m_session.ui().message(std::string(kSkuNotSavedText));
            return false;
        }
    }
    // The messages wait for the user, so they come after the write has let go of the table.
    if (!ran) {
        m_session.ui().message(std::string(kCatalogBusyText));
        return false;
    }
    if (exists) {
        m_session.ui().message(std::string(kItemExistsText));
        m_focus = Focus::Item;
        return false;
    }
    // Reached only once the item is stored, so the local list never shows an add that was refused
    // or found to be a duplicate.
    copyToLocal(m_session, m_values, true);
    return true;
}

bool SkuCatAE::saveEdited(const std::string& item) {
    if (!SetSKUS_SKUCursorByItem(m_session, {Value(item)})) {
        m_session.ui().message(std::string(kNoSqlSkusRecordText));
        return false;
    }
    bool found = false;
    for (const CatalogItem& row : rowsOfItem(m_session, item)) {
        found = found || row.sku == m_values.sku;
    }
    Table* work = m_session.area(kSkusSku);
    // The copy is filled by item number alone, so its current row may belong to another master.
    // Unless its SKU matches too, nothing is written, as the edit would overwrite that other row.
    if (!found || work == nullptr || work->eof() || textOf(work->get("sku")) != m_values.sku) {
        m_session.ui().message(std::string(kSkusRecordMissingText));
        return false;
    }
    work->replace(fieldsOf(m_values, work->schema(), false));
    if (!TableUpdateRemoteCursor(m_session, {Value(kSkusSku), Value(true)})) {
        m_session.ui().message(std::string(kSkuNotSavedText));
        return false;
    }
    copyToLocal(m_session, m_values, false);
    return true;
}

void SkuCatAE::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCatalogCancelQuestion))) {
            close();
        }
    });
}

// --- the launcher and the catalog area ---------------------------------------------------

bool skucatae(Session& session, std::string_view mode, std::string_view key) {
    // Mode and key are trimmed, and the mode may be typed in either case. For ADD the key is a
    // SKU, for EDIT an item number; any other mode returns false without a screen.
    const std::string word = platform::upper(platform::alltrim(mode));
    const std::optional<std::string> code = itemCode(platform::alltrim(key));
    if (!code) {
        return false;
    }
    CatalogItem values;
    bool masterActive = true;
    if (word == "ADD") {
        std::string sku = *code;
        if (sku.empty()) {
            // An ADD without a key takes the SKU the list stands on. If there is none, or the SKU
            // is unknown to masterValues, no screen is shown.
            sku = currentListedSku(session);
        }
        if (sku.empty() || !masterValues(session, sku, values, masterActive)) {
            return false;
        }
        values.sku = sku;
        values.active = true;
        values.salesId = session.login.lastid;
        values.entdate = session.clock().today();
        SkuCatAE screen(session, CatalogMode::Add, std::move(values), masterActive);
        session.screens().show(screen);
        return screen.saved();
    }
    if (word != "EDIT" || code->empty()) {
        return false;
    }
    const std::vector<CatalogItem> rows = rowsOfItem(session, *code);
    if (rows.empty()) {
        return false;
    }
    values = rows.front();
    CatalogItem master;
    // Only the active flag is wanted here; the description and price go into a throwaway item so
    // that the stored ones survive. With no master found, the flag is set to true, so save does
    // not force the item inactive.
    if (!masterValues(session, values.sku, master, masterActive)) {
        masterActive = true;
    }
    SkuCatAE screen(session, CatalogMode::Edit, std::move(values), masterActive);
    session.screens().show(screen);
    return screen.saved();
}

bool deleteCatalogItem(Session& session, std::string_view sku, std::string_view item) {
    const std::optional<std::string> code = itemCode(platform::alltrim(item));
    const std::optional<std::string> master = itemCode(platform::alltrim(sku));
    if (!code || !master || code->empty()) {
        return false;
    }
    // Asked before the question, so the user is not made to confirm a deletion that would then be
    // refused.
    if (itemOrdered(session, *code)) {
        session.ui().message(std::string(kSkuOrderedText));
        return false;
    }
    if (!session.ui().yesno(std::string(kDeleteCatalogQuestion))) {
        return false;
    }
    if (session.sql.glsql) {
        // The deletion reaches the server through the one-row copy: emptied, then written
        // back with force.
        if (!SetSKUS_SKUCursorByItem(session, {Value(*code)})) {
            session.ui().message(std::string(kNoSqlSkusRecordText));
            return false;
        }
        auto* work = dynamic_cast<platform::WorkTable*>(session.area(kSkusSku));
        // The SKU is compared before the copy is emptied, because emptying it and writing it back
        // removes whatever row it holds. The cast gives null for a missing area as well, so one
        // test covers both.
        if (work == nullptr || textOf(work->get("sku")) != *master) {
            session.ui().message(std::string(kSkusRecordMissingText));
            return false;
        }
        work->zap();
        if (!TableUpdateRemoteCursor(session, {Value(kSkusSku), Value(true)})) {
            session.ui().message(std::string(kSkuNotSavedText));
            return false;
        }
        (void)RequeryRemoteCursor(session, {Value("SKUS")});
        return true;
    }
    Table* skus = itemMap(session);
    if (skus == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*skus);
    bool deleted = false;
    try {
        platform::Transaction transaction(skus->database().connection());
        (void)skus->setOrder("item");
        // The item order set above serves the seek and keeps equal numbers together, so the loop
        // can stop at the first different one. Of these rows only those of the given master are
        // deleted, and the result is true if there was at least one.
        if (skus->seek(Value(*code), platform::SeekMode::Exact)) {
            for (; !skus->eof() && textOf(skus->get("item")) == *code; skus->skip()) {
                if (textOf(skus->get("sku")) == *master) {
                    skus->deleteRecord();
                    deleted = true;
                }
            }
        }
        transaction.commit();
    } catch (const platform::StoreError& error) {
        // A record locked elsewhere is an ordinary case and ends in a message with the commit not
        // reached. Any other store error goes on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kCatalogBusyText));
        return false;
    }
    return deleted;
}

void registerCatalogItemModules(core::Modules& modules) {
    modules.add("skucatae", [](Session& session, const std::vector<Value>& arguments) {
        // A missing argument or one that is not text reads as empty, so modules may be run with
        // fewer arguments than the three used here.
        const auto text = [&](size_t i) {
            return i < arguments.size() && arguments[i].isText() ? arguments[i].text()
                                                                 : std::string();
        };
        const std::string mode = platform::upper(platform::alltrim(text(0)));
        if (mode == "DELETE") {
            // DELETE takes the item number second and the SKU third, and falls back on the list's
            // current SKU when the third is empty. It is handled here because skucatae knows only
            // ADD and EDIT.
            const std::string sku = text(2).empty() ? currentListedSku(session) : text(2);
            (void)deleteCatalogItem(session, sku, text(1));
            return;
        }
        (void)skucatae(session, mode, text(1));
    });
}

}  // namespace quorvane::inventory

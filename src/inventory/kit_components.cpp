/*
 * Keeps the component rows of a set in `bom` and the `setsku` flag of the set's master in step.
 * The module entry picks add, edit or delete; adding first makes sure the SKU is flagged as a set,
 * then compskuae shows a CompSkuAE dialog, whose save writes the row. A new component and the
 * removal of the last one write the flag inside the same write as the row, so a refused flag
 * undoes both. These writes leave their outcome in local flags, and the messages follow once the
 * tables are free. Stored codes are read through rowsByKey, while a typed item is matched by its
 * beginning.
 */
#include "inventory/kit_components.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "inventory/catalog_items.h"
#include "inventory/item_tables.h"
#include "inventory/sku_list.h"
#include "inventory/sku_work_tables.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// writeSetFlag changes this area and also names it to TableUpdateRemoteCursor, so both uses must
// agree.
constexpr const char* kSkuWork = "SKU";
/// The largest quantity `bom.qty` (10 digits) holds, and the smallest with its sign.
constexpr int64_t kMostQuantity = 9'999'999'999;
constexpr int64_t kLeastQuantity = -999'999'999;

using platform::textOf;

/// A whole number right-aligned in `width` positions; stars when it does not fit.
std::string strN(int64_t n, size_t width) {
    // The minus sign takes a position too: in 3 positions 5 becomes two blanks and 5, -12 just
    // fits, and both 1000 and -100 become ***.
    const std::string digits = std::to_string(n);
    return digits.size() > width ? std::string(width, '*') : platform::padLeft(digits, width);
}

// Opened from the data directory in either storage mode; unlike itemMap and stockRecords it has no
// branch for SQL mode.
Table* componentRows(Session& session) {
    return core::openedTable(session, "bom", session.dataSet.datadir);
}

/// The component SKUs of a set, as stored.
std::vector<std::string> componentsOf(Table& bom, const std::string& setSku) {
    std::vector<std::string> components;
    for (const auto& row : rowsByKey(bom, "parentsku", setSku, {"compsku"}, SIZE_MAX)) {
        components.push_back(textOf(row[0]));
    }
    return components;
}

/// Thrown inside a write to undo it when the set's stock record refused its flag.
struct FlagRefused : std::runtime_error {
    // A type of its own lets the handlers tell a refused flag from a StoreError.
    FlagRefused() : std::runtime_error("the set flag was not written") {}
};

/// True when an order line carries any catalog item of the SKU, its alias included.
bool setOrdered(Session& session, const std::string& sku) {
    // Order lines are checked by item number, so the items of the SKU are asked about one by one
    // until one is found on an order.
    for (const CatalogItem& item : catalogItems(session, sku)) {
        if (itemOrdered(session, item.item)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string stockRecordMissingText(std::string_view sku) {
    return "Unable to locate SKU # " + platform::alltrim(sku) +
           " in the SKUMAST table.  This table may need to be reindexed.";
}

std::string catalogItemMissingText(std::string_view item) {
    return "Unable to locate Catalog SKU # " + platform::alltrim(item) +
           " in the SKUS table.  This table may need to be reindexed.";
}

std::string catalogItemNotSavedText(std::string_view item) {
    return "Unable to locate catalog sku # " + platform::alltrim(item) +
           " in the SKUS table.  Item was NOT saved.";
}

std::string deleteComponentQuestion(std::string_view sku) {
    return "Delete component sku # " + platform::alltrim(sku) + " ?";
}

// --- the master SKUs as the SKU list shows them -------------------------------------------

std::optional<ListedMaster> listedMaster(Session& session, std::string_view sku) {
    Table* list = skutempTable(session);
    const std::optional<std::string> code = itemCode(sku);
    if (list == nullptr || !code || code->empty()) {
        return std::nullopt;
    }
    // The indexes into rows[0] below follow the order of this field list; a field put in the
    // middle shifts them.
    const auto rows =
        rowsByKey(*list, "sku", *code, {"defaultdsc", "unlist", "active", "setsku"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    ListedMaster master;
    master.sku = *code;
    master.defaultdsc = textOf(rows[0][0]);
    master.unlist = platform::decimalOf(rows[0][1]);
    master.active = platform::logicalOf(rows[0][2]);
    master.setsku = platform::logicalOf(rows[0][3]);
    return master;
}

std::string currentListedSku(Session& session) {
    Table* list = skutempTable(session);
    // The list may stand before its first or after its last row. Both give an empty string, which
    // addComponent, compskuae and removeComponent turn away.
    return list == nullptr || list->eof() || list->bof() ? std::string() : textOf(list->get("sku"));
}

// --- the components of a set --------------------------------------------------------------

std::vector<KitComponent> kitComponents(Session& session, std::string_view setSku) {
    std::vector<KitComponent> components;
    const std::optional<std::string> code = itemCode(setSku);
    Table* bom = componentRows(session);
    if (!code || code->empty() || bom == nullptr) {
        return components;
    }
    Table* masters = stockRecords(session);
    for (const auto& row : rowsByKey(*bom, "parentsku", *code, {"compsku", "qty"}, SIZE_MAX)) {
        KitComponent component;
        component.compsku = textOf(row[0]);
        component.qty = platform::integerOf(row[1]);
        if (masters != nullptr) {
            // One lookup for each component. `stocked` is set only when a master row was found,
            // which tells a missing master from one with 0 on hand; the component is listed either
            // way.
            const auto stock = rowsByKey(*masters, "sku", component.compsku,
                                         {"onhand", "reserved", "defaultdsc"}, 1);
            if (!stock.empty()) {
                component.stocked = true;
                component.onhand = platform::integerOf(stock[0][0]);
                component.reserved = platform::integerOf(stock[0][1]);
                component.defaultdsc = textOf(stock[0][2]);
            }
        }
        components.push_back(std::move(component));
    }
    return components;
}

std::string componentLine(const KitComponent& component) {
    // The columns are fixed: quantity in 1-3, SKU from 6, on hand in 17-20, reserved in 23-26 and
    // description from 30. A number too wide for its column shows as stars, so the later columns
    // do not shift.
    return strN(component.qty, 3) + "  " + platform::padRight(component.compsku, 10) + " " +
           strN(component.onhand, 4) + "  " + strN(component.reserved, 4) + "   " +
           platform::padRight(component.defaultdsc, 25);
}

ResolvedItem resolveItem(Session& session, std::string_view text) {
    ResolvedItem resolved;
    const std::string typed = platform::alltrim(text);
    Table* skus = itemMap(session);
    // Blank input is stopped here, because an empty prefix would match the first item of the
    // table.
    if (typed.empty() || platform::charCount(typed) > kItemCodeWidth || skus == nullptr) {
        return resolved;
    }
    platform::Database& db = skus->database();
    auto statement = db.connection().prepare(
        "SELECT item, sku FROM " + db.qualified(skus->physicalName()) + " WHERE " +
        db.connection().dialect().likeCondition("item") + " ORDER BY item, _recno LIMIT 1");
    // With AB typed and AB1 and AB2 stored this finds AB1, the first in item order; an item AB
    // itself would come before both. `_recno` settles equal item numbers.
    statement->bind(1, Value(platform::likePattern(typed, platform::LikeMatch::Prefix)));
    if (!statement->step()) {
        return resolved;
    }
    resolved.itemFound = true;
    resolved.item = platform::rtrim(statement->columnText(0));
    resolved.sku = platform::rtrim(statement->columnText(1));
    // Lets go of the query before the stock records are read; its columns are not used past this
    // point.
    statement.reset();
    if (Table* masters = stockRecords(session)) {
        const auto stock = rowsByKey(*masters, "sku", resolved.sku, {"sku", "defaultdsc"}, 1);
        if (!stock.empty()) {
            resolved.stockFound = true;
            // The SKU as the master holds it replaces the one from the item row. Without a master
            // the item row's SKU stays, and resolve() names it in its message.
            resolved.sku = textOf(stock[0][0]);
            resolved.defaultdsc = textOf(stock[0][1]);
        }
    }
    return resolved;
}

SetFlagResult writeSetFlag(Session& session, std::string_view sku, bool on) {
    const std::optional<std::string> code = itemCode(sku);
    // Missing covers an unusable code, a SKU that is not found and an absent or empty work area.
    // saveNew and removeComponent let it pass and stop only on Refused, while addComponent insists
    // on Written.
    if (!code || code->empty() || !SetSKUCursorBySKU(session, {Value(*code)})) {
        return SetFlagResult::Missing;
    }
    Table* work = session.area(kSkuWork);
    if (work == nullptr || work->eof()) {
        return SetFlagResult::Missing;
    }
    // A flag that already has the wanted value counts as Written and sends nothing, so adding a
    // further component to a set costs only the read.
    if (platform::logicalOf(work->get("setsku")) == on) {
        return SetFlagResult::Written;
    }
    work->replace("setsku", Value(on));
    // A false result becomes Refused, and the local copy below is then left as it was.
    if (!TableUpdateRemoteCursor(session, {Value(kSkuWork), Value(true)})) {
        return SetFlagResult::Refused;
    }
    // In SQL mode the local copy follows what the server took.
    if (Table* local = session.sql.glsql ? session.area("skumast") : nullptr) {
        platform::KeptPlace kept(*local);
        (void)local->setOrder("");
        // Walks the whole copy without stopping at a hit, so each row of the SKU gets the flag.
        for (local->goTop(); !local->eof(); local->skip()) {
            if (textOf(local->get("sku")) == *code) {
                local->replace("setsku", Value(on));
            }
        }
    }
    return SetFlagResult::Written;
}

// --- the component dialog ------------------------------------------------------------------

CompSkuAE::CompSkuAE(Session& session, ComponentMode mode, std::string setSku,
                     std::string component)
    : m_session(session), m_mode(mode), m_setSku(platform::rtrim(setSku)) {
    // Outside Edit mode the `component` argument is ignored and the fields keep their starting
    // values.
    if (m_mode != ComponentMode::Edit) {
        return;
    }
    m_sku = platform::rtrim(component);
    // Stands until a row with a stock record replaces it, so a component whose master is gone
    // still shows a text in place of its description.
    m_description = std::string(kDescriptionNotFoundText);
    for (const KitComponent& row : kitComponents(session, m_setSku)) {
        if (row.compsku == m_sku) {
            m_quantity = row.qty;
            if (row.stocked) {
                m_description = row.defaultdsc;
            }
            break;
        }
    }
}

bool CompSkuAE::setItem(std::string_view typed) {
    // A refused text leaves `m_item` as it was. An accepted one is put in upper case but keeps its
    // blanks, which leaveItem trims.
    if (!itemEditable() || platform::charCount(typed) > kItemCodeWidth) {
        return false;
    }
    m_item = platform::upper(typed);
    return true;
}

void CompSkuAE::resolve() {
    const ResolvedItem resolved = resolveItem(m_session, m_item);
    // Both rows are needed: the item leads to the SKU, and the stock record confirms that the SKU
    // exists.
    if (resolved.itemFound && resolved.stockFound) {
        m_sku = resolved.sku;
        m_description = resolved.defaultdsc;
        return;
    }
    m_session.ui().message(resolved.itemFound ? stockRecordMissingText(resolved.sku)
                                              : catalogItemMissingText(m_item));
    // The emptied SKU is what makes saveNew refuse, so a failed lookup cannot be stored under the
    // SKU of an earlier good one. The typed item stays, ready to be corrected.
    m_sku.clear();
    m_description = std::string(kComponentNotFoundText);
}

void CompSkuAE::leaveItem() {
    guarded([&] {
        if (!itemEditable()) {
            return;
        }
        m_item = platform::alltrim(m_item);
        // Leaving the field empty is no error: nothing is looked up, and a SKU resolved earlier
        // stays until saveNew looks the item up again.
        if (!m_item.empty()) {
            resolve();
        }
    });
}

void CompSkuAE::selectItem() {
    guarded([&] {
        if (!itemEditable()) {
            return;
        }
        // Blanked before the lookup runs, or a choice left there by an earlier lookup could be
        // taken for a new one.
        m_session.setMemvar("itemvalue", Value(std::string()));
        if (!m_session.modules.run(m_session, "SKU_LOOKUP")) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        const std::string item = chosen != nullptr ? platform::alltrim(textOf(*chosen)) : "";
        // A lookup that ran but brought no usable choice empties all three fields, unlike a run
        // that returned false, which leaves the dialog unchanged.
        if (item.empty() || platform::charCount(item) > kItemCodeWidth) {
            m_item.clear();
            m_sku.clear();
            m_description.clear();
            return;
        }
        m_item = platform::upper(item);
        resolve();
    });
}

bool CompSkuAE::setQuantity(int64_t quantity) {
    // 9,999,999,999 and -999,999,999 are the last values accepted, and a refused number leaves the
    // earlier quantity. Zero passes here and is turned away in save().
    if (quantity > kMostQuantity || quantity < kLeastQuantity) {
        return false;
    }
    m_quantity = quantity;
    return true;
}

bool CompSkuAE::save() {
    bool saved = false;
    guarded([&] {
        if (m_quantity == 0) {
            m_session.ui().message(std::string(kQuantityNeededText));
            m_focus = Focus::Quantity;
            return;
        }
        m_focus = Focus::None;
        // A false result leaves the dialog open with its entries for another try; `m_saved` and
        // close() follow only a stored row.
        saved = m_mode == ComponentMode::Add ? saveNew() : saveEdited();
        if (saved) {
            m_saved = true;
            close();
        }
    });
    return saved;
}

bool CompSkuAE::saveNew() {
    if (platform::alltrim(m_sku).empty()) {
        m_session.ui().message(std::string(kValidSkuNeededText));
        return false;
    }
    // The item is looked up again because it may have changed since `m_sku` was resolved: setItem,
    // and leaveItem on an empty field, both leave the old SKU in place.
    if (!resolveItem(m_session, m_item).itemFound) {
        m_session.ui().message(catalogItemNotSavedText(m_item));
        return false;
    }
    Table* bom = componentRows(m_session);
    if (bom == nullptr) {
        return false;
    }
    bool exists = false;
    bool refused = false;
    bool ran = false;
    try {
        // Declared outside the write but inside the try, so it ends after the write, also when
        // FlagRefused is thrown, and before any message.
        platform::KeptPlace kept(*bom);
        ran = platform::runSerialWrite(*bom, [&] {
            // The check shares the write with the append; made earlier, it would let two sessions
            // both find the component absent and add it twice.
            for (const std::string& component : componentsOf(*bom, m_setSku)) {
                exists = exists || component == m_sku;
            }
            if (exists) {
                return;
            }
            Record row(bom->schema());
            row.set("parentsku", Value(m_setSku));
            row.set("compsku", Value(m_sku));
            row.set("qty", Value(m_quantity));
            (void)bom->append(row);
            // Throwing is what undoes the append, as a plain return from the lambda would keep it.
            // Missing does not throw, so the component row is then kept without a flag change.
            if (writeSetFlag(m_session, m_setSku, true) == SetFlagResult::Refused) {
                throw FlagRefused();
            }
        });
    } catch (const FlagRefused&) {
        refused = true;
    }
    // The messages wait for the user, so they come after the write has let go of the table.
    if (refused) {
        // Tested first: after the throw `ran` still holds false, and the next test would blame the
        // component table.
        m_session.ui().message(std::string(kSetRecordBusyText));
        return false;
    }
    if (!ran) {
        m_session.ui().message(std::string(kComponentsBusyText));
        return false;
    }
    if (exists) {
        m_session.ui().message(std::string(kAlreadyComponentText) + m_setSku);
        return false;
    }
    return true;
}

bool CompSkuAE::saveEdited() {
    Table* bom = componentRows(m_session);
    if (bom == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*bom);
    bool found = false;
    try {
        platform::Transaction transaction(bom->database().connection());
        (void)bom->setOrder("parentsku");
        // In `parentsku` order the rows of one set lie together, so the walk from the first hit
        // can end at the first row of another parent.
        if (bom->seek(Value(m_setSku), platform::SeekMode::Exact)) {
            for (; !bom->eof() && textOf(bom->get("parentsku")) == m_setSku; bom->skip()) {
                if (textOf(bom->get("compsku")) == m_sku) {
                    bom->replace("qty", Value(m_quantity));
                    found = true;
                    break;
                }
            }
        }
        transaction.commit();
    } catch (const platform::StoreError& error) {
        // A locked row ends in a message, while other store errors go on to the caller. The
        // transaction has already been unwound when this handler runs, so the message does not
        // hold it open.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        m_session.ui().message(std::string(kComponentsBusyText));
        return false;
    }
    if (!found) {
        // The dialog read this row when it was built; another session can have removed it before
        // the save.
        m_session.ui().message(std::string(kComponentGoneText));
    }
    return found;
}

// --- the component area --------------------------------------------------------------------

bool compskuae(Session& session, std::string_view mode, std::string_view setSku,
               std::string_view component) {
    // The mode is compared in upper case without surrounding blanks, so " edit " works like EDIT.
    // A word other than ADD or EDIT gives false without a dialog.
    const std::string word = platform::upper(platform::alltrim(mode));
    const std::optional<std::string> set = itemCode(platform::alltrim(setSku));
    if (!set || set->empty()) {
        return false;
    }
    if (word == "ADD") {
        CompSkuAE dialog(session, ComponentMode::Add, *set);
        session.screens().show(dialog);
        return dialog.saved();
    }
    const std::optional<std::string> code = itemCode(platform::alltrim(component));
    if (word != "EDIT" || !code || code->empty()) {
        return false;
    }
    Table* bom = componentRows(session);
    bool listed = false;
    if (bom != nullptr) {
        for (const std::string& row : componentsOf(*bom, *set)) {
            listed = listed || row == *code;
        }
    }
    // An edit opens only for a component the set has now; otherwise the dialog would show starting
    // values for a row that its save could not find.
    if (!listed) {
        return false;
    }
    CompSkuAE dialog(session, ComponentMode::Edit, *set, *code);
    session.screens().show(dialog);
    return dialog.saved();
}

bool addComponent(Session& session, std::string_view setSku) {
    const std::optional<std::string> set = itemCode(platform::alltrim(setSku));
    if (!set || set->empty()) {
        return false;
    }
    const std::optional<ListedMaster> listed = listedMaster(session, *set);
    // When the list shows the SKU, its flag decides; the stock record is asked only when the list
    // does not. A SKU found in neither counts as no set.
    bool isSet = listed && listed->setsku;
    if (!listed) {
        if (Table* masters = stockRecords(session)) {
            const auto rows = rowsByKey(*masters, "sku", *set, {"setsku"}, 1);
            isSet = !rows.empty() && platform::logicalOf(rows[0][0]);
        }
    }
    if (!isSet) {
        if (!session.ui().yesno(std::string(kNotASetQuestion))) {
            session.ui().messblue(std::string(kAddComponentAbortedText));
            return false;
        }
        // Missing is a failure here too. The flag is stored before the dialog opens, and it stays
        // on when the dialog is left without saving.
        if (writeSetFlag(session, *set, true) != SetFlagResult::Written) {
            session.ui().message(std::string(kSetLockFailedText));
            return false;
        }
        if (Table* list = skutempTable(session); list != nullptr && listed) {
            platform::KeptPlace kept(*list);
            (void)list->setOrder("sku");
            if (list->seek(Value(*set), platform::SeekMode::Exact)) {
                // Reached only for a SKU that the list did not yet show as a set, so a second
                // component does not add the prefix again. The old description is read while the
                // arguments are built, before the row changes.
                list->replace({{"setsku", Value(true)},
                               {"defaultdsc",
                                Value(std::string(kSetPrefix) + textOf(list->get("defaultdsc")))}});
                (void)UpdateDescLine(session);
            }
        }
    }
    return compskuae(session, "ADD", *set);
}

bool removeComponent(Session& session, std::string_view setSku, std::string_view component) {
    const std::optional<std::string> set = itemCode(platform::alltrim(setSku));
    const std::optional<std::string> code = itemCode(platform::alltrim(component));
    Table* bom = componentRows(session);
    if (!set || set->empty() || !code || bom == nullptr) {
        return false;
    }
    if (setOrdered(session, *set)) {
        // This only warns; the removal goes on to the question below.
        session.ui().message(std::string(kSetOnOrderWarning));
    }
    if (componentsOf(*bom, *set).empty()) {
        // Turns off a flag that stands without components, as it does after an add dialog left
        // without saving.
        if (writeSetFlag(session, *set, false) == SetFlagResult::Refused) {
            session.ui().message(std::string(kSetRecordBusyText));
        }
        session.ui().message(std::string(kNoComponentsText));
        return false;
    }
    if (!session.ui().yesno(deleteComponentQuestion(*code))) {
        return false;
    }
    bool deleted = false;
    bool refused = false;
    bool ran = false;
    try {
        platform::KeptPlace kept(*bom);
        ran = platform::runSerialWrite(*bom, [&] {
            // Set afresh on entry, so the value tells only of this run of the write.
            deleted = false;
            (void)bom->setOrder("parentsku");
            if (bom->seek(Value(*set), platform::SeekMode::Exact)) {
                for (; !bom->eof() && textOf(bom->get("parentsku")) == *set; bom->skip()) {
                    // The walk does not stop at a hit, so each row of this component in the set is
                    // deleted.
                    if (textOf(bom->get("compsku")) == *code) {
                        bom->deleteRecord();
                        deleted = true;
                    }
                }
            }
            // Asked after the deletes and inside the same write. With components A and B, removing
            // A leaves B and the flag on; removing B then empties the set and turns the flag off.
            // A refusal throws, which brings the deleted rows back.
            if (deleted && componentsOf(*bom, *set).empty() &&
                writeSetFlag(session, *set, false) == SetFlagResult::Refused) {
                throw FlagRefused();
            }
        });
    } catch (const FlagRefused&) {
        refused = true;
    } catch (const platform::StoreError& error) {
        // A lock met on the way is treated like a write that did not run, so both end in the same
        // busy text; other errors go on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        ran = false;
    }
    if (refused) {
        session.ui().message(std::string(kSetRecordBusyText));
        return false;
    }
    if (!ran) {
        session.ui().message(std::string(kComponentsBusyText));
        return false;
    }
    // False without a message when no row held the component, for example when another session
    // removed it while the question was up.
    return deleted;
}

void registerKitComponentModules(core::Modules& modules) {
    modules.add("compskuae", [](Session& session, const std::vector<Value>& arguments) {
        // Missing and non-text arguments read as empty, so a short list is no error. Position 0 is
        // the mode, 1 the component and 2 the set.
        const auto text = [&](size_t i) {
            return i < arguments.size() && arguments[i].isText() ? arguments[i].text()
                                                                 : std::string();
        };
        const std::string mode = platform::upper(platform::alltrim(text(0)));
        // Without a set argument, the row the SKU list stands on decides.
        const std::string set = text(2).empty() ? currentListedSku(session) : text(2);
        // ADD goes through addComponent, because compskuae alone would open the dialog without
        // asking whether the SKU is to become a set.
        if (mode == "ADD") {
            (void)addComponent(session, set);
        } else if (mode == "EDIT") {
            (void)compskuae(session, mode, set, text(1));
        } else if (mode == "DELETE") {
            (void)removeComponent(session, set, text(1));
        }
    });
}

}  // namespace quorvane::inventory

/*
 * Keeps size/colour groups in their own table and turns a group into child SKUs, each a stock
 * record in skumast plus an item in skus. Control runs down four screens: the group list, the
 * group itself, the size and colour lists, and the review. The group must be stored before the
 * review opens, because childrenToAdd looks it up again by root SKU. The review edits its own
 * copies of the proposed rows, and childrenAdd writes the ticked ones. In SQL mode each child goes
 * to the server in one transaction; otherwise it is written to the tables under nested serial
 * writes.
 */
#include "inventory/size_colour.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

namespace {

constexpr const char* kGroups = "size_color_groups";
// These name the work areas the cursor calls leave their rows in, and are also passed to
// TableUpdateRemoteCursor to say which area to send.
constexpr const char* kSku = "SKU";
constexpr const char* kSkusSku = "SKUS_SKU";
const Decimal kMaxPrice = Decimal::parseOrThrow("9999.99");

// May return null; each caller here tests for that and gives up without writing.
Table* opened(core::Session& session, const char* name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

using platform::textOf;

// Measures with platform::charCount instead of size(). The setters use this to refuse a text that
// is too long, so nothing typed is cut silently.
bool fits(std::string_view typed, size_t width) {
    return platform::charCount(typed) <= width;
}

// Both ends are allowed: 0 and 9999.99 pass. The setters test before they round, so 9999.994 is
// refused even though it would round to 9999.99.
bool priceFits(Decimal price) {
    return price >= Decimal(0) && price <= kMaxPrice;
}

// Drops blanks inside the text as well as at its ends, so "S M/RED" becomes "SM/RED". Other white
// space, such as a tab, stays.
std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// Puts each SKU on a line of its own below the heading; an empty list gives the heading alone.
std::string lines(std::string_view heading, const std::vector<std::string>& skus) {
    std::string text(heading);
    for (const std::string& sku : skus) {
        text += "\r" + sku;
    }
    return text;
}

// Reads the row the table stands on, so the caller must have positioned it. The record number is
// kept because saveSizeColorGroup uses it to find the row again.
SizeColorGroup groupOf(const Table& table) {
    SizeColorGroup group;
    group.recno = table.recno();
    group.rootSku = textOf(table.get("sc_rootsku"));
    group.rootDesc = textOf(table.get("sc_rootdsc"));
    group.unitList = platform::decimalOf(table.get("sc_unitlst"));
    group.unitCost = platform::decimalOf(table.get("sc_uncost"));
    group.defaultQty = platform::integerOf(table.get("defaultqty"));
    group.itLot = textOf(table.get("sc_it_lot"));
    group.safetyStock = platform::integerOf(table.get("sc_sftstk"));
    group.vendorNum = platform::integerOf(table.get("sc_vendnum"));
    group.editPrice = platform::logicalOf(table.get("sc_editprc"));
    group.active = platform::logicalOf(table.get("sc_active"));
    group.taxable = platform::logicalOf(table.get("sc_taxable"));
    group.chargeShipping = platform::logicalOf(table.get("sc_chgship"));
    group.nla = platform::logicalOf(table.get("sc_nla"));
    return group;
}

// The counterpart of groupOf: a field added to one belongs in the other too, or it is lost between
// loading and saving. The record number is left out because it locates the row and is not stored
// in it.
Fields groupFields(const SizeColorGroup& group) {
    return {
        {"sc_rootsku", Value(group.rootSku)},
        {"sc_rootdsc", Value(group.rootDesc)},
        {"sc_unitlst", Value(group.unitList)},
        {"sc_uncost", Value(group.unitCost)},
        {"defaultqty", Value(group.defaultQty)},
        {"sc_it_lot", Value(group.itLot)},
        {"sc_sftstk", Value(group.safetyStock)},
        {"sc_vendnum", Value(group.vendorNum)},
        {"sc_editprc", Value(group.editPrice)},
        {"sc_active", Value(group.active)},
        {"sc_taxable", Value(group.taxable)},
        {"sc_chgship", Value(group.chargeShipping)},
        {"sc_nla", Value(group.nla)},
    };
}

/// The values the group gives every child, on creation and by "Update All" alike.
Fields childDefaults(const SizeColorGroup& group) {
    // The values come from whichever copy of the group is passed in. childrenAdd passes the review
    // row's own copy, so a price changed there reaches that one child. The vendor number is not in
    // this list; updateAllChildren adds it separately.
    return {
        {"taxable", Value(group.taxable)},
        {"active", Value(group.active)},
        {"it_lot", Value(group.itLot)},
        {"chgship", Value(group.chargeShipping)},
        {"nla", Value(group.nla)},
        {"safestk", Value(group.safetyStock)},
        {"editprice", Value(group.editPrice)},
        {"unlist", Value(group.unitList)},
        {"uncost", Value(group.unitCost)},
    };
}

/// The fields of `fields` that `record`'s layout has.
void setKnown(Record& record, const Fields& fields) {
    // A field the layout lacks is skipped without a report. This lets one list serve differing
    // layouts: childrenAdd offers an item's description as descrip, desc and desc_, and those the
    // table has are filled.
    for (const auto& [field, value] : fields) {
        if (record.schema().field(field) != nullptr) {
            record.set(field, value);
        }
    }
}

/// True when a stock record (or an item, by `keyField`) holds the code.
bool onFile(Table& table, const char* keyField, const std::string& code) {
    // Asks for one row at most and just the key column, since existence is all that matters.
    return !rowsByKey(table, keyField, code, {keyField}, 1).empty();
}

// This and the next three functions let the same code serve both lists: true selects sc_sizes and
// its columns, false sc_colors and its columns. The four must agree on the meaning of the flag.
const char* listTable(bool sizes) {
    return sizes ? "sc_sizes" : "sc_colors";
}
const char* nameField(bool sizes) {
    return sizes ? "size" : "color";
}
const char* codeField(bool sizes) {
    return sizes ? "size_sku" : "color_sku";
}
const char* includeField(bool sizes) {
    return sizes ? "s_include" : "c_include";
}

/// Appends a row to a work table and stands on it, for a write-back through the cursors.
void appendCurrent(Table& work, const Fields& fields) {
    // The new row starts from the work table's own layout, so fields that the list does not name
    // keep that record's initial values.
    Record row(work.schema());
    setKnown(row, fields);
    const int64_t recno = work.append(row);
    (void)work.go(recno);
}

// Added means the stock record was written. Duplicate means the SKU was already on file and no
// stock record was written, though its item may have been. Busy means the write did not go
// through, and childrenAdd reports the SKU by name.
enum class ChildOutcome { Added, Duplicate, Busy };

/// One child in table mode: the checks and both appends in one serial write of `skumast`
/// and `skus`, so both rows land or neither, and no other session adds the same SKU or
/// item in between.
ChildOutcome addChildInTables(core::Session& session, const std::string& sku, const Fields& stock,
                              const Fields& item) {
    Table* skumast = opened(session, "skumast");
    Table* skus = opened(session, "skus");
    if (skumast == nullptr || skus == nullptr) {
        return ChildOutcome::Busy;
    }
    platform::KeptPlace keptStock(*skumast);
    platform::KeptPlace keptItems(*skus);
    // The lambdas report through these two variables, because runSerialWrite's own result says
    // just whether the write went through.
    bool stockThere = false;
    bool inner = false;
    // The lookups are made inside both writes, next to the appends that depend on them. Made
    // earlier, their answer could be out of date by the time of the append. Both appends also sit
    // in the inner body, so neither is reached unless both writes have started.
    const bool outer = platform::runSerialWrite(*skumast, [&] {
        inner = platform::runSerialWrite(*skus, [&] {
            stockThere = onFile(*skumast, "sku", sku);
            if (!stockThere) {
                Record row(skumast->schema());
                setKnown(row, stock);
                (void)skumast->append(row);
            }
            // Tested separately from the stock record. A SKU that has a stock record but no item
            // gets the missing item and still counts as Duplicate; one that has an item but no
            // stock record gets the record and counts as Added.
            if (!onFile(*skus, "item", sku)) {
                Record row(skus->schema());
                setKnown(row, item);
                (void)skus->append(row);
            }
        });
    });
    // Both results are needed: the outer write can succeed around an inner one that failed.
    if (!outer || !inner) {
        return ChildOutcome::Busy;
    }
    return stockThere ? ChildOutcome::Duplicate : ChildOutcome::Added;
}

/// Sends one child's item, then its stock record, through the work tables and the cursors.
ChildOutcome sendChild(core::Session& session, const std::string& sku, const Fields& stock,
                       const Fields& item) {
    // A false result covers two cases, told apart by the number of rows in the work table. None
    // means the item does not exist, so it is appended and sent; more than one means it exists
    // several times and is left alone.
    if (!SetSKUS_SKUCursorByItem(session, {Value(sku)})) {
        Table* work = session.area(kSkusSku);
        if (work != nullptr && work->count() == 0) {
            appendCurrent(*work, item);
            // The item goes first. If it is refused, the stock record is not attempted, and the
            // caller leaves its transaction uncommitted.
            if (!TableUpdateRemoteCursor(session, {Value(kSkusSku), Value(true)})) {
                return ChildOutcome::Busy;
            }
        }
    }
    // The item step above has already run, so a SKU found here may just have gained its missing
    // item.
    if (SetSKUCursorBySKU(session, {Value(sku)})) {
        return ChildOutcome::Duplicate;
    }
    Table* work = session.area(kSku);
    if (work == nullptr || work->count() != 0) {
        return ChildOutcome::Duplicate;  // several records of the SKU: none is added
    }
    // Reached when the work table exists and is empty, so the row appended here is the one row it
    // holds when it is sent.
    appendCurrent(*work, stock);
    return TableUpdateRemoteCursor(session, {Value(kSku), Value(true)}) ? ChildOutcome::Added
                                                                        : ChildOutcome::Busy;
}

/// One child in SQL mode: its item and stock record reach the server in one transaction,
/// both or, when the server refuses either, neither.
ChildOutcome addChildOverServer(core::Session& session, const std::string& sku, const Fields& stock,
                                const Fields& item) {
    // Has to be opened before sendChild, so that the item and the stock record fall into the same
    // transaction.
    HeldServerWrites held(session);
    if (!held.begin()) {
        return ChildOutcome::Busy;
    }
    const ChildOutcome outcome = sendChild(session, sku, stock, item);
    if (outcome == ChildOutcome::Busy) {
        return outcome;  // what was sent goes back
    }
    // Duplicate is committed as well as Added, because sendChild may have sent a missing item
    // before it found the stock record. A failed commit turns either into Busy.
    return held.commit() ? outcome : ChildOutcome::Busy;
}

}  // namespace

// --- names and descriptions ---------------------------------------------------------------

std::string childExtension(std::string_view sizeCode, std::string_view colorCode) {
    // Codes " S " and "RED" give "S/RED"; an empty size code gives "/RED". Because of the cut, two
    // pairs with long codes can end in the same extension. If neither is on file both are listed,
    // and childrenAdd then counts the second as a duplicate.
    return platform::cutToWidth(platform::alltrim(sizeCode) + "/" + platform::alltrim(colorCode),
                                kExtensionWidth);
}

std::string childSku(std::string_view rootSku, std::string_view extension) {
    // Root "tee01 " with extension "S M/RED" gives "TEE01 [SM/RED]". Blanks are taken out of the
    // extension just for the SKU; sc_ext stores it as it stands in the row. The result may be too
    // long for a stock record, which the callers test with itemCode.
    return platform::upper(platform::rtrim(rootSku) + " [" + withoutBlanks(extension) + "]");
}

std::string childDescription(std::string_view rootDesc, std::string_view extension) {
    return platform::rtrim(rootDesc) + "-" + std::string(extension);
}

// --- the stored rows ----------------------------------------------------------------------

std::vector<SizeColorGroup> sizeColorGroups(core::Session& session) {
    // An unopened table and an empty one both give an empty list. The rows are copies, ordered by
    // root SKU, and that order also decides which group childrenToAdd prefers when several share a
    // root.
    std::vector<SizeColorGroup> groups;
    Table* table = opened(session, kGroups);
    if (table == nullptr) {
        return groups;
    }
    platform::KeptPlace kept(*table);
    (void)table->setOrder("SC_ROOTSKU");
    for (table->goTop(); !table->eof(); table->skip()) {
        groups.push_back(groupOf(*table));
    }
    return groups;
}

// A record number of 0 marks a group that is not stored yet. The append writes the new number back
// into the caller's group, so a second save of the same screen updates that row instead of adding
// another.
bool saveSizeColorGroup(core::Session& session, SizeColorGroup& group) {
    Table* table = opened(session, kGroups);
    if (table == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*table);
    const Fields fields = groupFields(group);
    if (group.recno == 0) {
        Record row(table->schema());
        setKnown(row, fields);
        group.recno = table->append(row);
        return true;
    }
    (void)table->setOrder("");
    // The row may have been deleted since the group was loaded; the save then fails instead of
    // writing to a deleted record.
    if (!table->go(group.recno) || table->deleted()) {
        return false;
    }
    // Writes the full set of fields, so values another session saved since the group was loaded
    // are overwritten. A locked record gives false, and the caller's group is left as it is.
    return platform::unlessRecordLocked([&] { table->replace(fields); });
}

std::vector<SizeColorEntry> sizeColorEntries(core::Session& session, bool sizes) {
    std::vector<SizeColorEntry> entries;
    Table* table = opened(session, listTable(sizes));
    if (table == nullptr) {
        return entries;
    }
    platform::KeptPlace kept(*table);
    (void)table->setOrder("");
    // Walks the table with no index order set, so a row just appended comes last.
    // SizeColorSkuAdd::addEntry relies on this to select its new row.
    for (table->goTop(); !table->eof(); table->skip()) {
        entries.push_back({table->recno(), textOf(table->get(nameField(sizes))),
                           textOf(table->get(codeField(sizes))),
                           platform::logicalOf(table->get(includeField(sizes)))});
    }
    return entries;
}

std::vector<ChildStockRow> childrenOf(core::Session& session, std::string_view rootSku) {
    std::vector<ChildStockRow> children;
    // The query upper-cases the stored root as well, so the case in which either was entered does
    // not matter.
    const std::string root = platform::upper(platform::rtrim(rootSku));
    Table* table = stockRecords(session);
    // An empty root would name every SKU that is nobody's child.
    if (root.empty() || table == nullptr) {
        return children;
    }
    // The position of a name here is the cell number used below: sku is 0, sc_ext is 1, it_lot is
    // 11. A new column belongs at the end, or the numbers after it have to move too.
    static const std::vector<std::string_view> kColumns = {
        "sku",     "sc_ext", "defaultdsc", "unlist", "onhand",  "reserved",
        "taxable", "active", "upc",        "uncost", "onorder", "it_lot"};
    std::vector<const platform::FieldDef*> defs;
    std::string columns;
    for (std::string_view name : kColumns) {
        // The definitions are kept in the same order as the columns, because cell() needs each
        // one's kind and decimals to read the result. Each name must exist in the stock layout.
        defs.push_back(table->schema().field(name));
        columns += (columns.empty() ? "" : ", ") + defs.back()->column();
    }
    const platform::FieldDef* rootDef = table->schema().field("sc_rootsku");
    platform::Database& db = table->database();
    // The root is bound as a parameter, and the column names come from the schema. Ordering by
    // _recno after the SKU gives records with the same SKU a fixed order.
    auto statement = db.connection().prepare(
        "SELECT " + columns + " FROM " + db.qualified(table->physicalName()) + " WHERE UPPER(" +
        rootDef->column() + ") = ? ORDER BY " + defs[0]->column() + ", _recno");
    statement->bind(1, Value(root));
    while (statement->step()) {
        auto cell = [&](int i) {
            return statement->column(i, defs[static_cast<size_t>(i)]->kind(),
                                     defs[static_cast<size_t>(i)]->decimals);
        };
        ChildStockRow row;
        row.sku = textOf(cell(0));
        row.ext = textOf(cell(1));
        row.defaultdsc = textOf(cell(2));
        row.unlist = platform::decimalOf(cell(3));
        row.onhand = platform::integerOf(cell(4));
        row.reserved = platform::integerOf(cell(5));
        row.taxable = platform::logicalOf(cell(6));
        row.active = platform::logicalOf(cell(7));
        row.upc = textOf(cell(8));
        row.uncost = platform::decimalOf(cell(9));
        row.onorder = platform::integerOf(cell(10));
        row.itLot = textOf(cell(11));
        children.push_back(std::move(row));
    }
    // The list is complete before it is returned, so updateAllChildren can change the stock
    // records while it goes through it.
    return children;
}

// --- the review and the children it makes -----------------------------------------------

std::vector<ChildCombination> childrenToAdd(core::Session& session, std::string_view rootSku) {
    // Needs the group to be in the table already: the root is the sole thing passed in, and
    // prices, flags and description are read from the stored row.
    const std::string root = platform::upper(platform::rtrim(rootSku));
    std::vector<SizeColorEntry> sizes;
    std::vector<SizeColorEntry> colors;
    for (const SizeColorEntry& entry : sizeColorEntries(session, true)) {
        if (entry.include) {
            sizes.push_back(entry);
        }
    }
    for (const SizeColorEntry& entry : sizeColorEntries(session, false)) {
        if (entry.include) {
            colors.push_back(entry);
        }
    }
    // One row per pair of names, the first met kept, in the order of the names.
    std::map<std::string, ChildCombination> byNames;
    // Builds each included size with each included colour. Sizes Small and Medium with colours Red
    // and Blue give four rows, listed as Medium/Blue, Medium/Red, Small/Blue, Small/Red. If either
    // list has nothing included, there are no rows.
    for (const SizeColorGroup& group : sizeColorGroups(session)) {
        if (platform::upper(group.rootSku) != root) {
            continue;
        }
        for (const SizeColorEntry& size : sizes) {
            for (const SizeColorEntry& color : colors) {
                ChildCombination row;
                // Each row gets its own copy of the group, which is what lets the review change
                // price, cost or flags for one child alone.
                row.group = group;
                row.size = size;
                row.color = color;
                row.desc = platform::alltrim(size.name) + "/" + platform::alltrim(color.name);
                row.ext = childExtension(size.code, color.code);
                // The map keeps the first row for a pair of names, so a second group with the same
                // root, or a list entry repeating a name, adds nothing. The key is copied from
                // desc before the row is moved, since a pair builds its first member before its
                // second.
                byNames.emplace(row.desc, std::move(row));
            }
        }
    }
    std::vector<ChildCombination> rows;
    // Without the stock table nothing can be ruled out and the combinations all stay listed.
    // childrenAdd makes its own check before it writes.
    Table* stock = stockRecords(session);
    for (auto& [names, row] : byNames) {
        const std::string sku = childSku(row.group.rootSku, row.ext);
        // A SKU too long for a stock record is on file under no name; it stays listed, so
        // that its extension can be shortened here.
        if (stock != nullptr && itemCode(sku) && onFile(*stock, "sku", sku)) {
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each child is written on its own: one that is too long, busy or a duplicate does not stop those
// after it or undo those before it.
ChildrenAdded childrenAdd(core::Session& session, const std::vector<ChildCombination>& rows) {
    ChildrenAdded result;
    // Read once, so children made in one run carry the same date even if it passes midnight.
    const platform::Date today = session.clock().today();
    bool written = false;
    for (const ChildCombination& row : rows) {
        if (!row.add) {
            continue;
        }
        const std::string sku = childSku(row.group.rootSku, row.ext);
        // The SKU is rebuilt here because the extension can be edited in the review. One that is
        // still too long is reported and not cut, as a cut code could match another SKU.
        if (!itemCode(sku)) {
            result.tooLong.push_back(sku);
            continue;
        }
        // Uses the row's desc, made from the names, while the SKU uses the codes: "Tee" with
        // "Small/Red" gives "Tee-Small/Red".
        const std::string description = childDescription(row.group.rootDesc, row.desc);
        Fields stock = {
            {"sc_rootsku", Value(row.group.rootSku)},
            {"size_sku", Value(row.size.code)},
            {"color_sku", Value(row.color.code)},
            {"sc_ext", Value(row.ext)},
            {"defaultqty", Value(row.group.defaultQty)},
            {"entdate", Value(today)},
            {"addeddate", Value(today)},
            {"sales_id", Value(session.login.lastid)},
            {"dept", Value("MISC")},
            {"salesdept", Value("MISC")},
            {"sku", Value(sku)},
            {"defaultdsc", Value(description)},
        };
        // The loop variable is a reference into the temporary list, which lives until the loop
        // ends, so its strings can be moved out. None of these names repeats one set above.
        for (auto& field : childDefaults(row.group)) {
            stock.push_back(std::move(field));
        }
        // Item code and SKU are the same for a child. The item is set active whatever the group
        // says; the group's flag goes to the stock record.
        const Fields item = {
            {"item", Value(sku)},
            {"sku", Value(sku)},
            {"descrip", Value(description)},
            {"desc", Value(description)},
            {"desc_", Value(description)},
            {"active", Value(true)},
        };
        const ChildOutcome outcome = session.sql.glsql
                                         ? addChildOverServer(session, sku, stock, item)
                                         : addChildInTables(session, sku, stock, item);
        switch (outcome) {
            case ChildOutcome::Added:
                result.added.push_back(sku);
                written = true;
                break;
            case ChildOutcome::Duplicate:
                ++result.duplicates;
                // Counts as written because the missing item of an existing stock record may have
                // been added.
                written = true;
                break;
            case ChildOutcome::Busy:
                result.busy.push_back(sku);
                break;
        }
    }
    // Done once after the loop instead of after each child, and just in SQL mode, where the local
    // cursors have to be read again to show what went to the server.
    if (written && session.sql.glsql) {
        (void)RequeryRemoteCursor(session, {Value("SKUS")});
        (void)RequeryRemoteCursor(session, {Value("SKUMAST")});
    }
    return result;
}

// Uses the group as passed in, which from the screen includes edits not saved yet. Values set on a
// single child, such as its own price or safety stock, are replaced by the group's.
ChildrenUpdated updateAllChildren(core::Session& session, const SizeColorGroup& group) {
    ChildrenUpdated result;
    for (const ChildStockRow& child : childrenOf(session, group.rootSku)) {
        Table* work = nullptr;
        if (SetSKUCursorBySKU(session, {Value(child.sku)})) {
            work = session.area(kSku);
        }
        // The locked list also takes children whose stock record could not be brought into the
        // work table, so it means "not updated" and not just "in use".
        if (work == nullptr || work->eof()) {
            result.locked.push_back(child.sku);
            continue;
        }
        Fields fields = childDefaults(group);
        // The extension is read from the stock record fetched a moment ago, not from the list made
        // at the start.
        fields.emplace_back("defaultdsc",
                            Value(childDescription(group.rootDesc, textOf(work->get("sc_ext")))));
        fields.emplace_back("vendornum", Value(group.vendorNum));
        work->replace(fields);
        if (TableUpdateRemoteCursor(session, {Value(kSku), Value(true)})) {
            result.updated.push_back(child.sku);
        } else {
            result.locked.push_back(child.sku);
        }
    }
    if (session.sql.glsql && !result.updated.empty()) {
        (void)RequeryRemoteCursor(session, {Value("SKUMAST")});
    }
    return result;
}

// --- the group list -----------------------------------------------------------------------

SizeColorGroupSetup::SizeColorGroupSetup(core::Session& session) : m_session(session) {
    reload();
}

void SizeColorGroupSetup::reload() {
    m_groups = sizeColorGroups(m_session);
    // The selection is an index, so it is reset when the list has become too short for it. With an
    // empty list it is 0, which names no row, and edit() therefore tests it again.
    if (m_selected >= m_groups.size()) {
        m_selected = 0;
    }
}

void SizeColorGroupSetup::add() {
    guarded([&] {
        SizeColorMatrixRoot screen(m_session, GroupMode::Add);
        m_session.screens().show(screen);
        // The list holds copies, so it is read again to show what the screen stored.
        reload();
    });
}

void SizeColorGroupSetup::edit() {
    guarded([&] {
        if (m_selected >= m_groups.size()) {
            return;
        }
        // The screen gets a copy of the group; typing there does not change this list, and leaving
        // without a save changes nothing in it.
        SizeColorMatrixRoot screen(m_session, GroupMode::Edit, m_groups[m_selected]);
        m_session.screens().show(screen);
        reload();
    });
}

// --- the group screen ---------------------------------------------------------------------

SizeColorMatrixRoot::SizeColorMatrixRoot(core::Session& session, GroupMode mode,
                                         SizeColorGroup group)
    : m_session(session),
      m_mode(mode),
      m_rootEditable(mode == GroupMode::Add),
      m_group(mode == GroupMode::Edit ? std::move(group) : SizeColorGroup{}) {
    reloadChildren();
}

// In Add mode the list stays empty, even if the typed root has children on file; addChildren
// changes the mode once the group is stored.
void SizeColorMatrixRoot::reloadChildren() {
    m_children = m_mode == GroupMode::Add ? std::vector<ChildStockRow>{}
                                          : childrenOf(m_session, m_group.rootSku);
}

// Whether the root can be edited is settled when the screen opens. addChildren switches the mode
// to Edit but leaves this permission alone, so a group being added keeps its root editable.
bool SizeColorMatrixRoot::setRootSku(std::string_view typed) {
    if (!m_rootEditable || !fits(typed, kRootSkuWidth)) {
        return false;
    }
    m_group.rootSku = platform::upper(typed);
    return true;
}

// Like the other setters here, returns false and leaves the group untouched when the value is
// refused. An accepted value changes the screen's copy until save(), or addChildren(), stores it.
bool SizeColorMatrixRoot::setRootDesc(std::string_view typed) {
    if (!fits(typed, kSizeColorNameWidth)) {
        return false;
    }
    m_group.rootDesc = std::string(typed);
    return true;
}

bool SizeColorMatrixRoot::setUnitList(Decimal price) {
    if (!priceFits(price)) {
        return false;
    }
    // Rounded when accepted, so the group holds two decimals: 12.345 is not kept as typed.
    m_group.unitList = price.round(2);
    return true;
}

bool SizeColorMatrixRoot::setUnitCost(Decimal cost) {
    if (!priceFits(cost)) {
        return false;
    }
    m_group.unitCost = cost.round(2);
    return true;
}

// At most two digits; a negative quantity is refused, zero is allowed.
bool SizeColorMatrixRoot::setDefaultQty(int64_t quantity) {
    if (quantity < 0 || quantity > 99) {
        return false;
    }
    m_group.defaultQty = quantity;
    return true;
}

bool SizeColorMatrixRoot::setItLot(std::string_view typed) {
    if (!fits(typed, kSizeColorNameWidth)) {
        return false;
    }
    m_group.itLot = std::string(typed);
    return true;
}

bool SizeColorMatrixRoot::setSafetyStock(int64_t units) {
    if (units < 0 || units > 9999) {
        return false;
    }
    m_group.safetyStock = units;
    return true;
}

bool SizeColorMatrixRoot::setVendorNum(int64_t vendor) {
    if (vendor < 0 || vendor > 999999) {
        return false;
    }
    m_group.vendorNum = vendor;
    return true;
}

// A failed save leaves the screen open with what was typed, so the user can try again.
void SizeColorMatrixRoot::save() {
    guarded([&] {
        if (!saveSizeColorGroup(m_session, m_group)) {
            m_session.ui().message(std::string(kGroupNotSavedText));
            return;
        }
        close();
    });
}

void SizeColorMatrixRoot::addChildren() {
    guarded([&] {
        // A root of blanks counts as empty, because the child SKUs are built on it and the
        // children are found by it.
        if (platform::alltrim(m_group.rootSku).empty()) {
            m_session.ui().messblue(std::string(kEmptyRootText));
            return;
        }
        // Saved before the lists open, since the review reads the group back from the table. Edits
        // held just by this screen would be missing from the proposed children.
        if (!saveSizeColorGroup(m_session, m_group)) {
            m_session.ui().message(std::string(kGroupNotSavedText));
            return;
        }
        // The group now has a stored row. Without this change reloadChildren would still return an
        // empty list after the children are made.
        m_mode = GroupMode::Edit;
        SizeColorSkuAdd screen(m_session, m_group);
        m_session.screens().show(screen);
        reloadChildren();
    });
}

void SizeColorMatrixRoot::updateAll() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kUpdateAllQuestion))) {
            m_session.ui().timedNotice(std::string(kUpdateAbortedText), std::chrono::seconds(3));
            return;
        }
        const ChildrenUpdated result = updateAllChildren(m_session, m_group);
        // Read again before the message appears, so the list behind it already holds the new
        // values.
        reloadChildren();
        std::string text(kUpdateDoneText);
        if (!result.locked.empty()) {
            text += "\r\r" + lines(kUpdateLockedText, result.locked);
        }
        m_session.ui().messblue(text);
    });
}

// --- the size and colour lists ------------------------------------------------------------

SizeColorSkuAdd::SizeColorSkuAdd(core::Session& session, SizeColorGroup group)
    : m_session(session), m_group(std::move(group)) {
    reload(true);
    reload(false);
}

// Slot 0 holds the sizes and slot 1 the colours, each with its own selection. A selection past the
// end of the new list goes back to the first row.
void SizeColorSkuAdd::reload(bool sizes) {
    m_entries[sizes ? 0 : 1] = sizeColorEntries(m_session, sizes);
    if (m_selected[sizes ? 0 : 1] >= m_entries[sizes ? 0 : 1].size()) {
        m_selected[sizes ? 0 : 1] = 0;
    }
}

// The blank row is stored at once; this screen has no save step. Name, code and include flag are
// then written one at a time through write().
void SizeColorSkuAdd::addEntry(bool sizes) {
    guarded([&] {
        if (Table* table = opened(m_session, listTable(sizes))) {
            platform::KeptPlace kept(*table);
            (void)table->appendBlank();
        }
        reload(sizes);
        // The test keeps size() - 1 from wrapping round on an empty list, which is what a table
        // that did not open gives.
        if (!entries(sizes).empty()) {
            select(sizes, entries(sizes).size() - 1);
        }
    });
}

void SizeColorSkuAdd::deleteEntry(bool sizes) {
    guarded([&] {
        const size_t row = selected(sizes);
        // Also covers an empty list, where the selection is 0.
        if (row >= entries(sizes).size()) {
            return;
        }
        if (Table* table = opened(m_session, listTable(sizes))) {
            platform::KeptPlace kept(*table);
            (void)table->setOrder("");
            // The entry may have been deleted in another session since the list was read, so the
            // row is looked up by record number and checked first. If it is locked it stays, and
            // the reload shows it again.
            if (table->go(entries(sizes)[row].recno) && !table->deleted()) {
                (void)platform::unlessRecordLocked([&] { table->deleteRecord(); });
            }
        }
        reload(sizes);
    });
}

// One of value and flag is used, chosen by the field name; the other is ignored. A change is
// stored directly, and false means that nothing was written.
bool SizeColorSkuAdd::write(bool sizes, size_t row, const char* field, const std::string& value,
                            bool flag) {
    if (row >= entries(sizes).size()) {
        return false;
    }
    Table* table = opened(m_session, listTable(sizes));
    if (table == nullptr) {
        return false;
    }
    bool written = false;
    {
        platform::KeptPlace kept(*table);
        (void)table->setOrder("");
        if (table->go(entries(sizes)[row].recno) && !table->deleted()) {
            // Compared as string_view so that the characters are compared; two const char pointers
            // would be compared by address.
            const Value stored =
                std::string_view(field) == includeField(sizes) ? Value(flag) : Value(value);
            written = platform::unlessRecordLocked([&] { table->replace(field, stored); });
        }
    }
    // Runs after a failed write too, so the screen returns to what is stored instead of showing
    // text that was not accepted.
    reload(sizes);
    return written;
}

bool SizeColorSkuAdd::setName(bool sizes, size_t row, std::string_view typed) {
    return fits(typed, kSizeColorNameWidth) &&
           write(sizes, row, nameField(sizes), std::string(typed), false);
}

// Limited to the width of a whole extension, though the extension joins two codes and a slash;
// childExtension cuts the joined text.
bool SizeColorSkuAdd::setCode(bool sizes, size_t row, std::string_view typed) {
    return fits(typed, kExtensionWidth) &&
           write(sizes, row, codeField(sizes), std::string(typed), false);
}

bool SizeColorSkuAdd::setInclude(bool sizes, size_t row, bool include) {
    return write(sizes, row, includeField(sizes), {}, include);
}

void SizeColorSkuAdd::addSkus() {
    guarded([&] {
        // The review works out its rows as it is constructed, so the size and colour entries must
        // be stored by now. They are, because each edit on this screen is written straight away.
        ScChildrenAddReview review(m_session, m_group.rootSku);
        m_session.screens().show(review);
        // Closes however the review ended, and control returns to the group screen, which then
        // reads its children again.
        close();
    });
}

// --- the review ---------------------------------------------------------------------------

ScChildrenAddReview::ScChildrenAddReview(core::Session& session, std::string rootSku)
    : m_session(session), m_rows(childrenToAdd(session, rootSku)) {}

namespace {
// Holds the bounds check for the review's setters, so a row number past the end gives false and
// the change is not called.
template <typename Change>
bool changeRow(std::vector<ChildCombination>& rows, size_t row, Change&& change) {
    if (row >= rows.size()) {
        return false;
    }
    return change(rows[row]);
}
}  // namespace

bool ScChildrenAddReview::setAdd(size_t row, bool add) {
    // The comma makes the lambda return true after the assignment. Returning the assigned value
    // would make unticking a row look like a refusal. The flag setters below do the same.
    return changeRow(m_rows, row, [&](ChildCombination& r) { return r.add = add, true; });
}

// Not checked against the stock file here: childrenAdd builds the SKU from the new extension and
// finds duplicates then. Case and blanks are dealt with by childSku.
bool ScChildrenAddReview::setExt(size_t row, std::string_view typed) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!fits(typed, kExtensionWidth)) {
            return false;
        }
        r.ext = std::string(typed);
        return true;
    });
}

bool ScChildrenAddReview::setDesc(size_t row, std::string_view typed) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!fits(typed, kSizeColorNameWidth)) {
            return false;
        }
        // This text becomes the end of the child's description, after the root description and a
        // dash.
        r.desc = std::string(typed);
        return true;
    });
}

// Changes the name in this row alone. The stored size entry stays as it is, and desc, which was
// put together when the rows were built, is not rebuilt.
bool ScChildrenAddReview::setSizeName(size_t row, std::string_view typed) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!fits(typed, kSizeColorNameWidth)) {
            return false;
        }
        r.size.name = std::string(typed);
        return true;
    });
}

bool ScChildrenAddReview::setColorName(size_t row, std::string_view typed) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!fits(typed, kSizeColorNameWidth)) {
            return false;
        }
        r.color.name = std::string(typed);
        return true;
    });
}

// Affects one child, because each row holds its own copy of the group; the stored group keeps its
// price.
bool ScChildrenAddReview::setPrice(size_t row, Decimal price) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!priceFits(price)) {
            return false;
        }
        r.group.unitList = price.round(2);
        return true;
    });
}

bool ScChildrenAddReview::setUnitCost(size_t row, Decimal cost) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!priceFits(cost)) {
            return false;
        }
        r.group.unitCost = cost.round(2);
        return true;
    });
}

bool ScChildrenAddReview::setSafetyStock(size_t row, int64_t units) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (units < 0 || units > 9999) {
            return false;
        }
        r.group.safetyStock = units;
        return true;
    });
}

bool ScChildrenAddReview::setChargeShipping(size_t row, bool on) {
    return changeRow(m_rows, row,
                     [&](ChildCombination& r) { return r.group.chargeShipping = on, true; });
}

bool ScChildrenAddReview::setActive(size_t row, bool on) {
    return changeRow(m_rows, row, [&](ChildCombination& r) { return r.group.active = on, true; });
}

bool ScChildrenAddReview::setTaxable(size_t row, bool on) {
    return changeRow(m_rows, row, [&](ChildCombination& r) { return r.group.taxable = on, true; });
}

bool ScChildrenAddReview::setLocation(size_t row, std::string_view typed) {
    return changeRow(m_rows, row, [&](ChildCombination& r) {
        if (!fits(typed, kSizeColorNameWidth)) {
            return false;
        }
        r.group.itLot = std::string(typed);
        return true;
    });
}

// The result is kept in m_result for whoever opened the screen. Long and busy SKUs are named in
// messages, while duplicates are just counted. The screen closes in either case; a busy child that
// is still not on file is offered again the next time the review is built.
void ScChildrenAddReview::addSkus() {
    guarded([&] {
        m_result = childrenAdd(m_session, m_rows);
        if (!m_result.tooLong.empty()) {
            m_session.ui().message(lines(kChildTooLongText, m_result.tooLong));
        }
        if (!m_result.busy.empty()) {
            m_session.ui().message(lines(kChildBusyText, m_result.busy));
        }
        close();
    });
}

// --- the launcher -------------------------------------------------------------------------

void size_color_group_setup(core::Session& session) {
    SizeColorGroupSetup screen(session);
    session.screens().show(screen);
}

void registerSizeColourModules(core::Modules& modules) {
    // The module takes the usual argument list but ignores it, as the setup screen needs just the
    // session.
    modules.add("size_color_group_setup", [](core::Session& session, const std::vector<Value>&) {
        size_color_group_setup(session);
    });
}

}  // namespace quorvane::inventory

/*
 * Fills and runs the item pick lists and notices of line entry. A typed text is normalised by
 * itemCode, matched against the item map and the stock records, and turned into rows that an
 * ItemPickList holds while its form is on screen. The form's ending decides what the caller gets
 * back: a chosen item, an empty text or the typed text. The lookups go through the session's item
 * map and stock tables, and give no rows when either is absent; the notices only show text and
 * return nothing.
 */
#include "order_dialogs/item_lookups.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "inventory/item_tables.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using platform::Table;
using platform::Value;

namespace {

// The sort is stable, so rows with the same item keep the order in which they were collected. The
// comparison is plain string order, so upper and lower case sort apart.
void sortByItem(std::vector<ItemPickRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ItemPickRow& a, const ItemPickRow& b) { return a.item < b.item; });
}

}  // namespace

// Goes from the stock side to the catalog side: stock records by root first, then the item map by
// each record's SKU. A stock record without a catalog item therefore gives no row.
std::vector<ItemPickRow> sizeColorRows(core::Session& session, std::string_view typed) {
    const std::optional<std::string> root = inventory::itemCode(typed);
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    std::vector<ItemPickRow> rows;
    // An all-blank root is refused along with an empty one, because as a key it would ask for the
    // stock records that have no root at all.
    if (!root || platform::alltrim(*root).empty() || skus == nullptr || skumast == nullptr) {
        return rows;
    }
    // The values of each result follow the order of the field list, so stock[1] is "active" and
    // stock[2] and stock[3] are the two quantities. Changing the list means changing these
    // indexes.
    for (const auto& stock : inventory::rowsByKey(
             *skumast, "sc_rootsku", *root, {"sku", "active", "onhand", "reserved"}, SIZE_MAX)) {
        if (!platform::logicalOf(stock[1])) {
            continue;
        }
        const std::string sku = platform::rtrim(platform::textOf(stock[0]));
        // One SKU may stand behind several catalog items. Each gets its own row, and the SKU's
        // quantities are repeated on them, so the rows must not be summed.
        for (const auto& item :
             inventory::rowsByKey(*skus, "sku", sku, {"item", "descrip"}, SIZE_MAX)) {
            rows.push_back({platform::rtrim(platform::textOf(item[0])),
                            platform::rtrim(platform::textOf(item[1])),
                            platform::integerOf(stock[2]), platform::integerOf(stock[3])});
        }
    }
    sortByItem(rows);
    return rows;
}

// Finds the same rows in one of two ways: by a single joined query when both tables share a
// database, otherwise by walking the item map and looking up each SKU. A change to the matching
// rule has to be made in both branches.
std::vector<ItemPickRow> similarItemRows(core::Session& session, std::string_view typed) {
    const std::optional<std::string> start = inventory::itemCode(typed);
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    std::vector<ItemPickRow> rows;
    if (!start || start->empty() || skus == nullptr || skumast == nullptr) {
        return rows;
    }
    auto column = [](const Table& table, const char* field) {
        return table.schema().field(field)->column();
    };
    // Compares the database objects themselves, since one statement can join the two tables only
    // through a common connection.
    if (&skus->database() == &skumast->database()) {
        platform::Database& db = skus->database();
        const platform::Dialect& dialect = db.connection().dialect();
        // The typed text is bound as a pattern whose wildcards are escaped.
        auto statement = db.connection().prepare(
            "SELECT s." + column(*skus, "item") + ", s." + column(*skus, "descrip") + ", m." +
            column(*skumast, "onhand") + ", m." + column(*skumast, "reserved") + " FROM " +
            db.qualified(skus->physicalName()) + " s JOIN " +
            db.qualified(skumast->physicalName()) + " m ON m." + column(*skumast, "sku") + " = s." +
            column(*skus, "sku") + " WHERE m." + column(*skumast, "active") + " = ? AND " +
            dialect.likeCondition("s." + column(*skus, "item")) + " ORDER BY s." +
            column(*skus, "item") + ", s._recno");
        // The parameters are bound in the order of their marks in the WHERE clause: the active
        // flag first, then the pattern. The query sorts by item and then _recno, so this branch
        // needs no sortByItem.
        statement->bind(1, Value(true));
        statement->bind(2, Value(platform::likePattern(*start, platform::LikeMatch::Prefix)));
        // The text columns are read with their field's kind and decimals, which the statement
        // needs to turn a raw column into a Value.
        const platform::FieldDef& itemField = *skus->schema().field("item");
        const platform::FieldDef& descField = *skus->schema().field("descrip");
        while (statement->step()) {
            rows.push_back({platform::rtrim(platform::textOf(
                                statement->column(0, itemField.kind(), itemField.decimals))),
                            platform::rtrim(platform::textOf(
                                statement->column(1, descField.kind(), descField.decimals))),
                            statement->columnInt(2), statement->columnInt(3)});
        }
        return rows;
    }
    // Item tables kept apart (SQL mode): the item map read whole.
    const Table::Position kept = skus->position();
    // The walk moves the shared item map's current row, which is why the position is kept before
    // it and restored after it.
    for (skus->goTop(); !skus->eof(); skus->skip()) {
        const std::string item = platform::rtrim(platform::textOf(skus->get("item")));
        // A plain prefix comparison: "AB" matches "AB100" but not "CAB1", and "%" or "_" has no
        // special meaning here.
        if (!item.starts_with(*start)) {
            continue;
        }
        const std::string sku = platform::rtrim(platform::textOf(skus->get("sku")));
        for (const auto& stock : inventory::rowsByKey(*skumast, "sku", sku,
                                                      {"active", "onhand", "reserved"}, SIZE_MAX)) {
            if (platform::logicalOf(stock[0])) {
                rows.push_back({item, platform::rtrim(platform::textOf(skus->get("descrip"))),
                                platform::integerOf(stock[1]), platform::integerOf(stock[2])});
            }
        }
    }
    skus->restore(kept);
    sortByItem(rows);
    return rows;
}

// The form name is replaced by one of the two constants, so m_form never points into the caller's
// text. A name other than kSizeColorForm gives the similar-items form.
ItemPickList::ItemPickList(std::string_view form, std::string typed, std::vector<ItemPickRow> rows)
    : m_form(form == kSizeColorForm ? kSizeColorForm : kSimilarItemsForm),
      m_rows(std::move(rows)),
      m_result(std::move(typed)) {
    // The first row starts highlighted; -1 stands for an empty list and is what select() tests
    // before indexing.
    m_current = m_rows.empty() ? -1 : 0;
}

std::string ItemPickList::heading() const {
    return m_form == kSizeColorForm ? "Size\\Color Lookup" : "Item was not found: Similar Items";
}

std::array<std::string, 4> ItemPickList::columnHeadings() const {
    return {m_form == kSizeColorForm ? "Item" : "Similar Items:", "Description", "Inventory",
            "Reserved"};
}

// A row outside the list is ignored and the highlight stays where it was, which keeps m_current a
// valid index.
void ItemPickList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

// With an empty list this does nothing and the form stays open; it can then be left by cancel() or
// the title bar.
void ItemPickList::select() {
    if (m_current < 0) {
        return;
    }
    m_result = m_rows[static_cast<size_t>(m_current)].item;
    m_ending = Ending::Select;
    close();
}

void ItemPickList::cancel() {
    m_result.clear();
    m_ending = Ending::Cancel;
    close();
}

std::string size_color_lookup(core::Session& session, const std::string& item) {
    ItemPickList list(ItemPickList::kSizeColorForm, platform::rtrim(item),
                      sizeColorRows(session, item));
    session.screens().show(list);
    return list.result();
}

std::optional<std::string> item_lookup(core::Session& session, const std::string& typed) {
    ItemPickList list(ItemPickList::kSimilarItemsForm, platform::rtrim(typed),
                      similarItemRows(session, typed));
    session.screens().show(list);
    // The result still holds the typed text here, so only the ending can tell a closed window from
    // a chosen item that equals the typed text.
    if (list.ending() == ItemPickList::Ending::TitleBar) {
        return std::nullopt;
    }
    return list.result();
}

NlaNotice::NlaNotice(std::string notes, platform::Date expected, platform::Date today)
    : m_notes(std::move(notes)), m_expected(expected), m_today(today) {}

// The expected date must lie strictly after today to count as coming back. With today at 9 June,
// 10 June gives the first heading, while 9 June or an empty date gives the second.
std::string NlaNotice::heading() const {
    return !m_expected.isEmpty() && m_expected > m_today ? "This item is not available currently."
                                                         : "This item is no longer available";
}

// Follows the item to its SKU and the SKU to its stock record, taking the first match of each. If
// a step finds nothing, the notice is still shown, with empty notes and an empty date.
void nla_message(core::Session& session, const std::string& item) {
    std::string notes;
    platform::Date expected;
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    if (skus != nullptr && skumast != nullptr) {
        auto map = inventory::rowsByKey(*skus, "item", platform::rtrim(item), {"sku"}, 1);
        if (!map.empty()) {
            auto stock =
                inventory::rowsByKey(*skumast, "sku", platform::rtrim(platform::textOf(map[0][0])),
                                     {"bkodrcmts", "expectdate"}, 1);
            if (!stock.empty()) {
                notes = platform::textOf(stock[0][0]);
                expected = stock[0][1].isDate() ? stock[0][1].date() : platform::Date();
            }
        }
    }
    NlaNotice notice(std::move(notes), expected, session.clock().today());
    session.screens().show(notice);
}

void sku_message(core::Session& session, const std::string& sku, const std::string& warning) {
    SkuNotice notice(sku, warning);
    session.screens().show(notice);
}

}  // namespace quorvane::order_dialogs

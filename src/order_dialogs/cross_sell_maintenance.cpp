/*
 * Edits the cross-sell data of one item at a time: the item's offered items with their comments,
 * its keywords and its offer flag. The text of the item field is trimmed and described by
 * lookUpItem, then loadItem replaces the list, the keywords and the flag with what the tables
 * hold. Edits after that live in the members until saveItem writes them back. Since saveItem files
 * everything under the item in the field, the field and the loaded lists have to belong to the
 * same item when it runs.
 */
#include "order_dialogs/cross_sell_maintenance.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Table;
using platform::Value;

namespace {

/// The catalog item's description when the item is in `skus` and active.
std::optional<std::string> activeItemDescription(core::Session& session, const std::string& item) {
    // Nullopt covers a table that did not open, an empty item, an unknown item and an inactive one
    // alike, so callers cannot tell these apart. An active item with a blank description gives an
    // empty string, which still counts as found.
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr || item.empty()) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skus, "item", item, {"desc", "active"}, 1);
    if (rows.empty() || !platform::logicalOf(rows[0][1])) {
        return std::nullopt;
    }
    return platform::rtrim(platform::textOf(rows[0][0]));
}

/// The catalog item's description, active or not.
std::optional<std::string> itemDescription(core::Session& session, const std::string& item) {
    // Used for pairs already stored: an item that has since become inactive keeps its description
    // in the list, where activeItemDescription would report it as missing.
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr || item.empty()) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skus, "item", item, {"desc"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::rtrim(platform::textOf(rows[0][0]));
}

/// `show_crsll` of the item's stock record; nullopt when the item or its record is missing.
std::optional<bool> crossSellFlag(core::Session& session, const std::string& item) {
    // Takes two steps, from the item to its `sku` in the catalog and from there to the stock
    // record. Nullopt means there is no record to hold a flag and false means the flag is off;
    // loadItem merges the two, but saveItem needs the difference.
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    if (skus == nullptr || skumast == nullptr || item.empty()) {
        return std::nullopt;
    }
    auto map = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (map.empty()) {
        return std::nullopt;
    }
    auto stock = inventory::rowsByKey(*skumast, "sku", platform::rtrim(platform::textOf(map[0][0])),
                                      {"show_crsll"}, 1);
    if (stock.empty()) {
        return std::nullopt;
    }
    return platform::logicalOf(stock[0][0]);
}

// Both columns are cut or padded to a fixed width so that the rows line up: "AB12" gets seven
// blanks to fill its 11, two more follow, and the description begins at the 14th character. Each
// line is 45 characters long.
std::string listLine(const CrossSellListRow& row) {
    auto cut = [](const std::string& text, size_t width) {
        std::string shown = text.substr(0, std::min(text.size(), width));
        shown.resize(width, ' ');
        return shown;
    };
    return cut(row.csCsitem, 11) + "  " + cut(row.desc, 32);
}

/// Deletes every row of `table` whose field under `tag` holds the item.
void deleteRowsOf(Table& table, std::string_view tag, const std::string& item) {
    if (!table.setOrder(tag)) {
        return;
    }
    // Seeks afresh after each deletion and stops when no row is found, so it relies on a deleted
    // row no longer being found by the seek.
    while (table.seek(Value(item), platform::SeekMode::Exact)) {
        table.deleteRecord();
    }
}

}  // namespace

CrossSellMaintenance::CrossSellMaintenance(core::Session& session) : m_session(session) {}

// `m_current` is -1 when the list is empty and otherwise a valid index; the methods that change
// the list keep it so, which is why testing the sign is enough here.
std::string CrossSellMaintenance::memo() const {
    return m_current >= 0 ? m_rows[static_cast<size_t>(m_current)].memo : std::string();
}

void CrossSellMaintenance::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void CrossSellMaintenance::setMemo(std::string_view text) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].memo = std::string(text);
    }
}

void CrossSellMaintenance::setItemField(std::string_view text) {
    m_itemField = std::string(text);
}

void CrossSellMaintenance::enterItemField() {
    guarded([&] {
        m_focus = Focus::None;
        // The question comes on entry, while the field still holds the loaded item, because
        // saveItem takes the item from the field. It is asked whether or not anything was changed.
        // After No the edits remain in memory until the next load replaces them.
        if (!m_loadedItem.empty() && m_session.ui().yesno(std::string(kSaveQuestionText))) {
            saveItem();
        }
    });
}

// Reloads even when the same item is still in the field, so edits not saved by then are replaced
// by the stored values.
void CrossSellMaintenance::leaveItemField() {
    guarded([&] {
        m_focus = Focus::None;
        lookUpItem();
    });
}

void CrossSellMaintenance::selectItem() {
    guarded([&] {
        m_focus = Focus::None;
        const std::string chosen =
            inventory::lookupChoice(m_session, "SKU_LOOKUP", {Value(m_itemField)});
        // An empty choice leaves the field as it was, but the look-up below still runs and loads
        // that item again.
        if (!chosen.empty()) {
            m_itemField = chosen;
        }
        lookUpItem();
    });
}

void CrossSellMaintenance::lookUpItem() {
    m_itemField = platform::alltrim(m_itemField);
    if (m_itemField.empty()) {
        m_itemDesc.clear();
    } else if (std::optional<std::string> desc = activeItemDescription(m_session, m_itemField)) {
        m_itemDesc = *desc;
    } else {
        m_session.ui().message(std::string(kCrossSellItemNotFoundText));
        m_itemDesc = std::string(kSkuNotInSkusDbfText);
        m_focus = Focus::SelectItem;
    }
    // Runs in all three cases: an empty field clears the lists, and an item reported as not found
    // still shows the rows stored under it.
    loadItem();
}

void CrossSellMaintenance::loadItem() {
    const std::string item = platform::alltrim(m_itemField);
    m_crossSell = crossSellFlag(m_session, item).value_or(false);
    m_rows.clear();
    m_keywords.clear();
    m_current = -1;
    // Set before the early return, so an empty field also counts as nothing loaded and
    // enterItemField then asks no question.
    m_loadedItem = item;
    if (item.empty()) {
        return;
    }
    if (Table* pairs = core::openedTable(m_session, "crosssll", m_session.dataSet.datadir)) {
        for (const auto& pair :
             inventory::rowsByKey(*pairs, "cs_item", item, {"cs_csitem", "cs_memo"}, SIZE_MAX)) {
            CrossSellListRow row;
            row.csCsitem = platform::rtrim(platform::textOf(pair[0]));
            row.memo = platform::textOf(pair[1]);
            // A pair whose item is gone from the catalog keeps its row, with the not-found text as
            // description, so it can still be seen and deleted.
            row.desc = itemDescription(m_session, row.csCsitem)
                           .value_or(std::string(kSkuNotInSkusDbfText));
            row.descline = listLine(row);
            m_rows.push_back(std::move(row));
        }
    }
    m_current = m_rows.empty() ? -1 : 0;
    if (Table* keywords = core::openedTable(m_session, "cskeywd", m_session.dataSet.datadir)) {
        for (const auto& keyword :
             inventory::rowsByKey(*keywords, "csk_item", item, {"csk_keywd"}, SIZE_MAX)) {
            const std::string word = platform::alltrim(platform::textOf(keyword[0]));
            // The words are joined by single blanks, none before the first: RED and BOLT become
            // "RED BOLT". saveItem splits the text at blanks again.
            m_keywords += (m_keywords.empty() ? "" : " ") + word;
        }
    }
}

void CrossSellMaintenance::selectCrossSellItem() {
    guarded([&] {
        m_focus = Focus::None;
        if (platform::alltrim(m_itemField).empty()) {
            m_session.ui().message(std::string(kSelectItemFirstText));
            m_focus = Focus::ItemField;
            return;
        }
        const std::string chosen = platform::alltrim(
            inventory::lookupChoice(m_session, "SKU_LOOKUP", {Value(std::string())}));
        if (chosen.empty()) {
            return;
        }
        // Only an active item can be added, although loadItem also lists inactive ones that were
        // stored before.
        std::optional<std::string> desc = activeItemDescription(m_session, chosen);
        if (!desc) {
            m_session.ui().message(std::string(kCrossSellItemNotFoundText));
            m_focus = Focus::SelectCrossSellItem;
            return;
        }
        CrossSellListRow row{.csCsitem = chosen, .memo = {}, .desc = *desc, .descline = {}};
        row.descline = listLine(row);
        m_rows.push_back(std::move(row));
        // The new row becomes the highlighted one, so a comment entered next goes to it. It is not
        // in the table until saveItem runs.
        m_current = static_cast<int>(m_rows.size()) - 1;
    });
}

void CrossSellMaintenance::deleteCrossSellItem() {
    guarded([&] {
        m_focus = Focus::None;
        if (m_rows.empty()) {
            m_session.ui().message(std::string(kNothingToDeleteText));
            return;
        }
        // Taken before the question, so that Yes applies to the row that was highlighted when it
        // was asked.
        const int highlighted = m_current;
        if (!m_session.ui().yesno(std::string(kDeleteHighlightedText))) {
            return;
        }
        if (highlighted >= 0 && highlighted < static_cast<int>(m_rows.size())) {
            m_rows.erase(m_rows.begin() + highlighted);
        }
        // The highlight stays at its index, or moves to the new last row: of three rows, deleting
        // index 2 gives min(2, 1) = 1, while deleting index 0 stays at 0.
        m_current =
            m_rows.empty() ? -1 : std::min(highlighted, static_cast<int>(m_rows.size()) - 1);
        m_focus = Focus::List;
    });
}

void CrossSellMaintenance::saveItem() {
    const std::string item = platform::alltrim(m_itemField);
    if (item.empty()) {
        return;
    }
    // Tests whether a flag exists, not whether it is on: an optional holding false passes, so an
    // offer that is off can be switched on. An item without a stock record skips this step and
    // still gets its rows and keywords.
    if (crossSellFlag(m_session, item) && inventory::SetSKUCursorByItem(m_session, {Value(item)})) {
        m_session.area("SKU")->replace("show_crsll", Value(m_crossSell));
        (void)inventory::TableUpdateRemoteCursor(m_session, {Value("SKU"), Value(true)});
    }
    Table* pairs = core::openedTable(m_session, "crosssll", m_session.dataSet.datadir);
    Table* keywords = core::openedTable(m_session, "cskeywd", m_session.dataSet.datadir);
    if (pairs == nullptr || keywords == nullptr) {
        return;
    }
    // The item's rows are replaced whole: a later save of the same item by another user
    // replaces these in turn.
    platform::Transaction write(pairs->database().connection());
    // The deletion has to precede the appends, since old and new rows share the same item key and
    // a later deletion would remove both.
    deleteRowsOf(*pairs, "cs_item", item);
    for (const CrossSellListRow& row : m_rows) {
        (void)pairs->appendBlank();
        pairs->replace({{"cs_item", Value(item)},
                        {"cs_csitem", Value(row.csCsitem)},
                        {"cs_memo", Value(row.memo)}});
    }
    deleteRowsOf(*keywords, "csk_item", item);
    std::string word;
    // The added blank ends the last word, so the loop needs no step after it. "red  bolt" becomes
    // "RED  BOLT ": RED is stored at the first blank, the second finds no word, and BOLT is stored
    // at the last.
    const std::string text = platform::upper(m_keywords) + " ";
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) {
                (void)keywords->appendBlank();
                keywords->replace({{"csk_item", Value(item)}, {"csk_keywd", Value(word)}});
            }
            word.clear();
        } else {
            word += c;
        }
    }
    // One commit covers the rows and the keywords; the offer flag was already handled before the
    // transaction began.
    write.commit();
}

void CrossSellMaintenance::save() {
    guarded([&] {
        saveItem();
        // Comes after saveItem, so a save that throws does not reach it.
        close();
    });
}

// No leaves the screen and its edits as they are. Yes drops only what is still in memory; an item
// saved earlier through enterItemField stays stored.
void CrossSellMaintenance::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kExitWithoutSavingText))) {
            close();
        }
    });
}

void csitemae(core::Session& session) {
    // The screen is a local object, so `show` must not return before it has closed.
    CrossSellMaintenance screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::order_dialogs

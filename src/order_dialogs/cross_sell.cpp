/*
 * Offers further items to go with an order line and adds the chosen ones to the order.
 * GetCrossSell decides whether to offer at all, opens the dialog through crosssll or a supplied
 * function, and recomputes the totals unless the user left by exit. CrossSellOffer fills its list
 * either from the item's pairs in crosssll or from a keyword search that replaces them, and both
 * paths build their rows with rowFor. The rows, the current index and the total change together:
 * the index is -1 for an empty list, and the total covers the selected rows only.
 */
#include "order_dialogs/cross_sell.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "order_dialogs/offer_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

/// The words of a keyword text: split at blanks, upper case, each once.
std::vector<std::string> keywordWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // Repeated words must be dropped, because keywordItems compares the number of words with a
        // count of distinct keywords. "Red mug  red" gives RED and MUG; the empty word between two
        // blanks is skipped.
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
        word.clear();
    };
    for (const char c : platform::upper(std::string(text))) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            flush();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it, so it is added here.
    flush();
    return words;
}

/// The stock record's description and list price of an item, when the item has exactly
/// one stock record (SetSKUCursorByItem).
bool stockDescriptionAndPrice(core::Session& session, const std::string& item, std::string& desc,
                              Decimal& price) {
    // The lookup works through the session's shared SKU area, so callers must not count on that
    // area's position afterwards. On false, desc and price are left as they were.
    if (item.empty() || !inventory::SetSKUCursorByItem(session, {Value(item)})) {
        return false;
    }
    Table* sku = session.area("SKU");
    if (sku == nullptr || sku->eof()) {
        return false;
    }
    desc = platform::rtrim(platform::textOf(sku->get("defaultdsc")));
    price = platform::decimalOf(sku->get("unlist"));
    return true;
}

bool viewOnly(core::Session& session) {
    const Value* view = session.memvar("glvieworder");
    // Without the memory variable the order counts as editable.
    return view != nullptr && platform::logicalOf(*view);
}

/// `show_crsll` of the item's stock record; false when the item or its record is missing.
bool showsCrossSell(core::Session& session, const std::string& item) {
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    if (skus == nullptr || skumast == nullptr || item.empty()) {
        return false;
    }
    // Goes from item to stock number to flag, reading only the first row at each step.
    auto map = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (map.empty()) {
        return false;
    }
    auto stock = inventory::rowsByKey(*skumast, "sku", platform::rtrim(platform::textOf(map[0][0])),
                                      {"show_crsll"}, 1);
    return !stock.empty() && platform::logicalOf(stock[0][0]);
}

}  // namespace

std::string crossSellLine(const CrossSellRow& row) {
    // Cuts or pads to a fixed width so the columns line up: the item starts at column 0, the
    // description at 12 and the quantity at 47. A 14-character item code loses its last three
    // characters.
    auto cut = [](const std::string& text, size_t width) {
        std::string shown = text.substr(0, std::min(text.size(), width));
        shown.resize(width, ' ');
        return shown;
    };
    return cut(row.csCsitem, 11) + " " + cut(row.desc, 32) + "   " +
           order_entry::pictureNumber(Decimal(row.qty), "9999") + " " +
           order_entry::pictureNumber(row.price, "99,999.99") + "       " +
           order_entry::pictureNumber(row.total, "99,999.99");
}

std::vector<std::string> keywordItems(core::Session& session, std::string_view text) {
    const std::vector<std::string> words = keywordWords(text);
    Table* keywords = core::openedTable(session, "cskeywd", session.dataSet.datadir);
    if (words.empty() || keywords == nullptr) {
        return {};
    }
    platform::Database& db = keywords->database();
    const std::string item = keywords->schema().field("csk_item")->column();
    const std::string keyword = keywords->schema().field("csk_keywd")->column();
    // One placeholder per word; the words themselves are bound and never become part of the SQL.
    // Three words give "?, ?, ?".
    std::string marks;
    for (size_t i = 0; i < words.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    // An item is found when each word is one of its keywords: its rows among the words
    // hold as many different keywords as there are words.
    auto statement = db.connection().prepare(
        "SELECT " + item + " FROM " + db.qualified(keywords->physicalName()) + " WHERE " + keyword +
        " IN (" + marks + ") GROUP BY " + item + " HAVING COUNT(DISTINCT " + keyword +
        ") = ? ORDER BY " + item);
    int index = 1;
    for (const std::string& word : words) {
        statement->bind(index++, Value(word));
    }
    // The word count fills the last placeholder, the one in HAVING. For RED and MUG it is 2: an
    // item with RED and BLUE counts 1 and drops out, while one with RED twice and MUG counts 2 and
    // stays.
    statement->bind(index, Value(static_cast<int64_t>(words.size())));
    const platform::FieldDef& itemField = *keywords->schema().field("csk_item");
    std::vector<std::string> items;
    while (statement->step()) {
        std::string found = platform::rtrim(
            platform::textOf(statement->column(0, itemField.kind(), itemField.decimals)));
        // Rows with a blank item code are left out, since nothing could be ordered from them.
        if (!platform::alltrim(found).empty()) {
            items.push_back(std::move(found));
        }
    }
    return items;
}

bool hasCrossSellRows(core::Session& session, std::string_view item) {
    Table* pairs = core::openedTable(session, "crosssll", session.dataSet.datadir);
    const std::string code = platform::rtrim(std::string(item));
    // One row is enough to prove that pairs exist, so the read stops at the first.
    return pairs != nullptr && !code.empty() &&
           !inventory::rowsByKey(*pairs, "cs_item", code, {"cs_csitem"}, 1).empty();
}

CrossSellOffer::CrossSellOffer(core::Session& session, order_entry::OrderState& order,
                               std::string item)
    : m_session(session), m_order(order), m_item(platform::rtrim(item)) {
    // Settled once at construction; choose and addItems do nothing on an order that is only viewed
    // or already processed.
    m_editable = !viewOnly(session) && !order.flag("processed");
    loadOffer();
    // Must follow loadOffer: an item without pairs opens with the cursor in the keyword box, since
    // there is no list to choose from.
    m_startsInKeyword = m_rows.empty();
    m_keywordFocus = m_startsInKeyword;
}

CrossSellRow CrossSellOffer::rowFor(std::string item) const {
    CrossSellRow row;
    row.csCsitem = std::move(item);
    // An item without exactly one stock record is still listed, with a fixed text as its
    // description and a price of zero.
    if (!stockDescriptionAndPrice(m_session, row.csCsitem, row.desc, row.price)) {
        row.desc = std::string(kSkuNotInSkuDbfText);
        row.price = Decimal();
    }
    // The total comes before descline, which prints it.
    row.total = Decimal(row.qty) * row.price;
    row.descline = crossSellLine(row);
    return row;
}

void CrossSellOffer::loadOffer() {
    m_rows.clear();
    m_total = Decimal();
    Table* pairs = core::openedTable(m_session, "crosssll", m_session.dataSet.datadir);
    if (pairs != nullptr && !m_item.empty()) {
        for (const auto& pair :
             inventory::rowsByKey(*pairs, "cs_item", m_item, {"cs_csitem", "cs_memo"}, SIZE_MAX)) {
            CrossSellRow row = rowFor(platform::rtrim(platform::textOf(pair[0])));
            row.csItem = m_item;
            row.memo = platform::textOf(pair[1]);
            m_rows.push_back(std::move(row));
        }
    }
    // Either the first row or -1 for none; choose and setComment rely on this before they index
    // m_rows.
    m_current = m_rows.empty() ? -1 : 0;
}

void CrossSellOffer::setCurrent(int row) {
    // An index outside the list is ignored and the current row stays.
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

std::vector<std::string> CrossSellOffer::listLines() const {
    std::vector<std::string> lines;
    lines.reserve(m_rows.size());
    for (const CrossSellRow& row : m_rows) {
        lines.push_back(row.selstat + "    " + row.descline);
    }
    return lines;
}

void CrossSellOffer::totalAgain() {
    // Summed afresh on each change instead of adding and subtracting, so the total can't drift
    // from the marks. With rows of 12.50 and 8.00 selected it is 20.50; unmarking the second gives
    // 12.50.
    m_total = Decimal();
    for (const CrossSellRow& row : m_rows) {
        if (row.selected()) {
            m_total += row.total;
        }
    }
}

void CrossSellOffer::choose() {
    guarded([&] {
        if (!m_editable || m_current < 0) {
            return;
        }
        CrossSellRow& row = m_rows[static_cast<size_t>(m_current)];
        // "No " carries a blank to be as wide as "Yes", which keeps the columns of listLines
        // aligned.
        row.selstat = row.selected() ? "No " : "Yes";
        row.descline = crossSellLine(row);
        totalAgain();
    });
}

void CrossSellOffer::allYes() {
    guarded([&] {
        for (CrossSellRow& row : m_rows) {
            row.selstat = "Yes";
        }
        totalAgain();
        // Marking all rows also moves the selection back to the first one.
        m_current = m_rows.empty() ? -1 : 0;
    });
}

void CrossSellOffer::allNo() {
    guarded([&] {
        for (CrossSellRow& row : m_rows) {
            row.selstat = "No ";
        }
        totalAgain();
        m_current = m_rows.empty() ? -1 : 0;
    });
}

void CrossSellOffer::setComment(std::string_view text) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].memo = std::string(text);
    }
}

void CrossSellOffer::setKeyword(std::string_view text) {
    m_keyword = std::string(text);
    // Clears the request to put the cursor in the keyword box, which has been met once text
    // arrives.
    m_keywordFocus = false;
}

void CrossSellOffer::leaveKeyword() {
    m_keyword = platform::alltrim(platform::upper(m_keyword));
}

void CrossSellOffer::search() {
    guarded([&] {
        // Normalizes the text here as well, so a search started without leaving the box first
        // finds the same items.
        leaveKeyword();
        m_keywordFocus = false;
        // An empty keyword leaves the present list standing, unlike a search without matches,
        // which empties it.
        if (m_keyword.empty()) {
            m_session.ui().message(std::string(kNoKeywordText));
            m_keywordFocus = true;
            return;
        }
        std::vector<std::string> found;
        {
            // The inner block ends the wait notice before a message or the new list appears.
            platform::WaitNotice wait(m_session.ui(), std::string(kSearchingText));
            found = keywordItems(m_session, m_keyword);
        }
        // The old rows and their marks go before the result is known, and the total with them.
        m_rows.clear();
        m_total = Decimal();
        if (found.empty()) {
            m_current = -1;
            m_session.ui().message(std::string(kNoMatchText));
            m_keywordFocus = true;
            return;
        }
        for (std::string& item : found) {
            m_rows.push_back(rowFor(std::move(item)));
        }
        m_current = 0;
    });
}

void CrossSellOffer::clearKeyword() {
    m_keyword.clear();
    m_keywordFocus = true;
}

void CrossSellOffer::addItems() {
    guarded([&] {
        if (!m_editable) {
            return;
        }
        // Checked before any line is added; with nothing selected the dialog stays open for
        // another try.
        if (std::none_of(m_rows.begin(), m_rows.end(),
                         [](const CrossSellRow& row) { return row.selected(); })) {
            m_session.ui().message(std::string(kNothingSelectedText));
            return;
        }
        for (const CrossSellRow& row : m_rows) {
            // A selected row with a blank item code is passed over without a message.
            if (!row.selected() || platform::alltrim(row.csCsitem).empty()) {
                continue;
            }
            // The engine fills and prices the line and checks its stock; an item it refuses
            // adds no line.
            (void)addOfferLine(m_session, m_order, platform::alltrim(row.csCsitem),
                               OfferTerms{.quantity = row.qty});
        }
        // The first line of the order becomes the selected one.
        order_entry::selectFirstLine(m_session);
        // False tells GetCrossSell that the order may have new lines and needs its totals
        // recomputed.
        m_csexit = false;
        close();
    });
}

void CrossSellOffer::exit() {
    m_csexit = true;
    close();
}

bool crosssll(core::Session& session, order_entry::OrderState& order, const std::string& item) {
    CrossSellOffer offer(session, order, item);
    session.screens().show(offer);
    return offer.csexit();
}

int GetCrossSell(core::Session& session, order_entry::OrderState& order, bool buttonPressed,
                 const CrossSellOfferFn& offer) {
    Table& lines = order_entry::lineTable(session);
    const std::string item =
        lines.eof() ? std::string() : platform::rtrim(platform::textOf(lines.get("item")));
    const bool flag = showsCrossSell(session, item);
    // The button opens the offer whatever the flag and pairs say. Otherwise both are needed: an
    // item flagged in its stock record but without pairs gives no offer, nor does an empty line
    // table.
    if (!buttonPressed && !(flag && hasCrossSellRows(session, item))) {
        return 0;
    }
    // A supplied function stands in for the dialog and must likewise return true when the user
    // left without adding.
    const bool csexit = offer ? offer(session, order, item) : crosssll(session, order, item);
    order.set("csexit", Value(csexit));
    // The outcome is stored in the order either way, but after an exit the lines are unchanged and
    // the recalculation is skipped.
    if (!csexit) {
        order_entry::ReCalcTotals(session, order);
        (void)order_entry::SelItemList(session, order);
    }
    return 0;
}

}  // namespace quorvane::order_dialogs

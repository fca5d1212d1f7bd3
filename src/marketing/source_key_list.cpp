/*
 * Shows the source keys as a filtered list with a side panel of the SKUs attached to the
 * highlighted key, and runs the changes made from both. The list is read by one query into memory,
 * and the panel is read back from a work area that is rebuilt for the current key. Because that
 * area depends on the highlight, a change to the list or its selection goes in a fixed order:
 * reload the keys, settle the selected row, then rebuild the SKUs. Adding and editing are handed
 * to other modules by name, after which the screen reads its data again. Deleting a key tests the
 * orders and removes the row in one write over both tables.
 */
#include "marketing/source_key_list.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "marketing/source_keys.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Record;
using platform::Table;
using platform::Value;
using platform::ValueKind;

namespace {

// Serves both as the name of the registered layout and as the alias of the work area, so building,
// reading and closing must agree on it.
constexpr std::string_view kTmpadsku = "tmpadsku";
constexpr size_t kItemWidth = 18;
constexpr size_t kSkuWidth = 18;

// The result can be null, and callers test it before use: reads then come out empty and deletes
// are skipped.
Table* opened(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

/// A figure right-aligned in `width`; asterisks of the width when it does not fit.
std::string figure(const std::string& text, size_t width) {
    // With width 7, "12.50" gets two leading blanks, while "12345.67" has eight characters and
    // becomes seven asterisks, so a cut-off number is never taken for a real one.
    return text.size() > width ? std::string(width, '*') : platform::padLeft(text, width);
}

// A field the record lacks gives empty text, so the line builders can pad it like any other value.
std::string textField(const Record& row, std::string_view field) {
    return row.has(field) ? platform::textOf(row.get(field)) : std::string();
}

/// Runs `work` in one serial write of both tables (the first one's connection), asking
/// again for a refused lock as runSerialWrite does. False when a table stayed locked.
bool runSerialWriteOfBoth(Table& first, Table& second, const std::function<void()>& work) {
    // Two limits apply, the number of attempts and a deadline of attempts times the pause, so
    // attempts that are themselves slow to fail cannot stretch the wait without bound.
    const platform::SerialRetry retry;
    const auto deadline =
        std::chrono::steady_clock::now() + retry.pause * std::max(retry.attempts, 1);
    for (int attempt = 1;; ++attempt) {
        try {
            // A fresh write is opened per attempt, and leaving the block by an exception destroys
            // it before the commit. `work` can therefore run more than once and must reset any
            // result it leaves in the caller's variables.
            platform::SerialWrite write(first);
            write.also(second);
            work();
            write.commit();
            return true;
        } catch (const platform::StoreError& e) {
            // A refused lock is the one error worth repeating; other store errors go to the caller
            // at once.
            if (e.code() != platform::StoreErrorCode::InUse) {
                throw;
            }
            if (attempt >= retry.attempts || std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
        }
        std::this_thread::sleep_for(retry.pause);
    }
}

/// The list under a filter: every key, or those whose key begins with / whose description
/// holds `text`, matched literally, in key order; one query with the pattern bound.
std::vector<SourceKeyEntry> readLines(core::Session& session, SourceKeyFilter filter,
                                      const std::string& text) {
    std::vector<SourceKeyEntry> lines;
    Table* adverts = opened(session, "adverts");
    if (adverts == nullptr) {
        return lines;
    }
    platform::Database& db = adverts->database();
    const platform::Dialect& dialect = db.connection().dialect();
    std::string sql = "SELECT _recno, advert, addesc, admaildate, admailqty FROM " +
                      db.qualified(adverts->physicalName());
    std::vector<Value> params;
    // Empty text adds no WHERE clause and binds nothing, which lists all keys.
    if (!text.empty()) {
        const bool byKey = filter == SourceKeyFilter::Key;
        sql += " WHERE " + dialect.likeCondition(byKey ? "advert" : "addesc");
        params.emplace_back(platform::likePattern(
            text, byKey ? platform::LikeMatch::Prefix : platform::LikeMatch::Contains));
    }
    // The record number settles the order of rows with equal keys, so they keep their places from
    // one reload to the next.
    sql += " ORDER BY advert, _recno";
    std::unique_ptr<platform::Statement> statement = db.connection().prepare(sql);
    statement->bindAll(params);
    // One record is reused for all rows. It has the full schema, but just the four fields that
    // sourceKeyLine reads are filled, and each pass overwrites all four; a further field in the
    // line needs adding to the SELECT and here too.
    Record row(adverts->schema());
    while (statement->step()) {
        row.set("advert", statement->column(1, ValueKind::Text));
        row.set("addesc", statement->column(2, ValueKind::Text));
        row.set("admaildate", statement->column(3, ValueKind::Date));
        row.set("admailqty", statement->column(4, ValueKind::Integer));
        // The record number is kept beside the key so that a line can be found again after a
        // reload, when its index may have changed.
        lines.push_back({statement->columnInt(0), textField(row, "advert"), sourceKeyLine(row)});
    }
    return lines;
}

/// The highest record number of `adverts`, deleted rows included; 0 when it is not open.
int64_t lastRecno(core::Session& session) {
    // add() takes this number before the add screen opens and treats listed rows above it as new.
    Table* adverts = opened(session, "adverts");
    if (adverts == nullptr) {
        return 0;
    }
    platform::Database& db = adverts->database();
    std::unique_ptr<platform::Statement> statement = db.connection().prepare(
        "SELECT COALESCE(MAX(_recno), 0) FROM " + db.qualified(adverts->physicalName() + "__all"));
    return statement->step() ? statement->columnInt(0) : 0;
}

}  // namespace

// --- the lines ---------------------------------------------------------------------------------

std::string sourceKeyLine(const Record& row) {
    // A value that is no date is printed as a default-constructed Date, so the column is still
    // filled by the same formatting.
    const Value& date = row.get("admaildate");
    const std::string mailed = date.isDate() ? date.date().toMdy() : platform::Date().toMdy();
    return platform::padRight(textField(row, "advert"), kSourceKeyWidth) + "  " +
           platform::padRight(textField(row, "addesc"), 30) + "  " + mailed + "  " +
           figure(std::to_string(platform::integerOf(row.get("admailqty"))), 10);
}

// The price has seven characters including the point and two decimals: 9999.99 still fits,
// 10000.00 shows as asterisks.
std::string skuPanelLine(const Record& row) {
    return platform::padRight(textField(row, "item"), kItemWidth) + " " +
           platform::padRight(textField(row, "sku"), kSkuWidth) + "  " +
           platform::padRight(textField(row, "skudesc"), 22) + "  " +
           figure(platform::decimalOf(row.get("price")).toString(2), 7) + "  ";
}

// Replaces the work area with the price lines of one key, sorted by SKU. The area exists
// afterwards even for a blank key or a table that is not open, in which case it is empty, and the
// session's selected area is put back on both ways out.
void buildTmpadsku(core::Session& session, std::string_view key) {
    platform::Store& store = session.store();
    const std::string selected = session.selected();
    const std::string advert = platform::alltrim(key);
    // A blank key leaves `prices` null on purpose, which sends it down the same path as a missing
    // table.
    Table* prices = advert.empty() ? nullptr : opened(session, "advrtsku");
    Table* stock = prices == nullptr ? nullptr : inventory::stockRecords(session);
    // The old area has to go first, since the new one is added under the same alias.
    session.closeArea(kTmpadsku);
    auto layout = store.registry().layout(std::string(kTmpadsku));
    if (prices == nullptr || stock == nullptr) {
        (void)session.addArea(
            platform::WorkTable::create(store.work(), layout, std::string(kTmpadsku)));
        session.select(selected);
        return;
    }
    const std::string stockName = stock->database().qualified(stock->physicalName());
    // The first stock record of a SKU, as a seek on the tag `sku` finds it: a SKU stored
    // twice still gives one line.
    const std::string sql =
        "SELECT p.advert, p.item, p.sku, p.price, COALESCE(m.defaultdsc, ?) FROM " +
        prices->database().qualified(prices->physicalName()) + " p LEFT JOIN " + stockName +
        " m ON m.sku = p.sku AND m._recno = (SELECT MIN(f._recno) FROM " + stockName +
        " f WHERE f.sku = p.sku) WHERE p.advert = ? ORDER BY p.advert, p.sku, p._recno";
    // The values bind in the order of the question marks: the fallback description first, then the
    // key. The LEFT JOIN keeps a price line whose SKU has no stock record, and that line, like one
    // whose stock description is null, shows the fallback.
    Table& work = session.addArea(platform::WorkTable::fromQuery(
        store.work(), layout, sql, {Value(std::string(kSkuNotFoundDescription)), Value(advert)},
        std::string(kTmpadsku)));
    session.select(selected);
    (void)work.setOrder("advertsku");
    work.goTop();
}

// --- the screen ----------------------------------------------------------------------------

SourceKeyMaintenance::SourceKeyMaintenance(core::Session& session) : m_session(session) {
    // The keys must be read first, because rebuildSkus takes its key from the current line.
    reload();
    rebuildSkus();
}

bool SourceKeyMaintenance::setKeyFilterText(std::string_view typed) {
    // The width is counted in characters, not bytes. A refused entry leaves the previous filter
    // text in place.
    if (platform::charCount(typed) > kSourceKeyWidth) {
        return false;
    }
    // Stores the text without reading the list again; leaveKeyFilter does that.
    m_keyFilter = platform::upper(typed);
    return true;
}

bool SourceKeyMaintenance::setDescFilterText(std::string_view typed) {
    if (platform::charCount(typed) > kDescFilterWidth) {
        return false;
    }
    // Kept as typed, so the box shows the user's own case; reload makes the upper-case copy used
    // for the search.
    m_descFilter = std::string(typed);
    return true;
}

void SourceKeyMaintenance::leaveKeyFilter() {
    guarded([&] {
        // The two filters are not combined. The one used last decides which text reload searches
        // with, and the other text is merely kept.
        m_active = SourceKeyFilter::Key;
        m_selected = 0;
        reload();
        rebuildSkus();
    });
}

void SourceKeyMaintenance::clickDescFilter() {
    guarded([&] {
        m_active = SourceKeyFilter::Description;
        m_selected = 0;
        {
            // The inner block ends the notice as soon as the list is read, before the SKU panel is
            // rebuilt.
            platform::WaitNotice wait(m_session.ui(), std::string(kSourceKeyFilteringText));
            reload();
        }
        rebuildSkus();
    });
}

void SourceKeyMaintenance::reload() {
    // Trimming makes a filter of blanks count as none, so it lists all keys.
    const std::string text = platform::upper(
        platform::alltrim(m_active == SourceKeyFilter::Key ? m_keyFilter : m_descFilter));
    m_lines = readLines(m_session, m_active, text);
    // If row 5 was selected and the new list has three lines, the selection falls back to row 0.
    // With an empty list it is 0 as well, and current() then returns null.
    if (m_selected >= m_lines.size()) {
        m_selected = 0;
    }
}

void SourceKeyMaintenance::rebuildSkus() {
    // With no current line the blank key is passed on, which empties the panel instead of leaving
    // the SKUs of an earlier key.
    const SourceKeyEntry* entry = current();
    buildTmpadsku(m_session, entry == nullptr ? std::string() : entry->advert);
    m_skus.clear();
    if (Table* work = m_session.area(kTmpadsku); work != nullptr) {
        platform::KeptPlace kept(*work);
        for (work->goTop(); !work->eof(); work->skip()) {
            const Record& row = work->record();
            m_skus.push_back({textField(row, "advert"), textField(row, "item"),
                              textField(row, "sku"), platform::decimalOf(row.get("price")),
                              textField(row, "skudesc"), skuPanelLine(row)});
        }
    }
    // After the last of three SKUs is removed, index 2 no longer fits the two that remain, so the
    // highlight returns to the first.
    if (m_skuSelected >= m_skus.size()) {
        m_skuSelected = 0;
    }
}

// Null for an empty list. The pointer refers into m_lines and is lost when reload replaces them,
// so a caller that needs the entry afterwards copies it.
const SourceKeyEntry* SourceKeyMaintenance::current() const {
    return m_selected < m_lines.size() ? &m_lines[m_selected] : nullptr;
}

void SourceKeyMaintenance::select(size_t row) {
    guarded([&] {
        if (row >= m_lines.size()) {
            return;
        }
        m_selected = row;
        // The SKU highlight belonged to the previous key's panel, so it starts again at the top.
        m_skuSelected = 0;
        rebuildSkus();
    });
}

void SourceKeyMaintenance::edit(size_t row) {
    guarded([&] {
        if (row >= m_lines.size()) {
            return;
        }
        m_selected = row;
        // A copy, because the reload below replaces the lines while the record number is still
        // needed.
        const SourceKeyEntry entry = m_lines[row];
        (void)m_session.modules.run(m_session, "advae", {Value("EDIT"), Value(entry.advert)});
        // The list returns under the key filter, even if it was filtered by description before the
        // edit.
        m_active = SourceKeyFilter::Key;
        reload();
        // Matching by record number finds the very row that was edited, even if another has the
        // same key. If the key filter hides it, the first line is selected.
        const auto same = std::find_if(m_lines.begin(), m_lines.end(),
                                       [&](const auto& line) { return line.recno == entry.recno; });
        m_selected = same == m_lines.end() ? 0 : static_cast<size_t>(same - m_lines.begin());
        rebuildSkus();
    });
}

void SourceKeyMaintenance::add() {
    guarded([&] {
        const int64_t before = lastRecno(m_session);
        // Copied before the reload so that the old highlight can be restored when no new key is
        // listed.
        const std::string previous = current() == nullptr ? std::string() : current()->advert;
        (void)m_session.modules.run(m_session, "advae", {Value("ADD")});
        m_active = SourceKeyFilter::Key;
        reload();
        // The key just added is highlighted when the list shows it, else the one before.
        size_t pick = m_lines.size();
        // The newest listed row wins. If the highest number was 40 and rows 41 and 43 are now
        // listed, the line of 43 is picked; if the filter hides both, `pick` stays at the list
        // size and the earlier key is looked up instead.
        int64_t newest = before;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].recno > newest) {
                newest = m_lines[i].recno;
                pick = i;
            }
        }
        if (pick == m_lines.size()) {
            const auto same = std::find_if(m_lines.begin(), m_lines.end(), [&](const auto& line) {
                return line.advert == previous;
            });
            pick = same == m_lines.end() ? 0 : static_cast<size_t>(same - m_lines.begin());
        }
        m_selected = pick;
        rebuildSkus();
    });
}

void SourceKeyMaintenance::remove() {
    guarded([&] {
        const SourceKeyEntry* entry = current();
        if (entry == nullptr || !m_session.ui().yesno(std::string(kDeleteSourceKeyQuestion))) {
            return;
        }
        const SourceKeyEntry chosen = *entry;
        Table* adverts = opened(m_session, "adverts");
        Table* orders = opened(m_session, "orders");
        if (adverts != nullptr && orders != nullptr) {
            platform::KeptPlace keptKeys(*adverts);
            platform::KeptPlace keptOrders(*orders);
            bool inUse = false;
            // Together with `inUse` this separates the outcomes: `ran` false means a table stayed
            // locked through the retries, `inUse` true means an order holds the key.
            bool ran = true;
            if (!core::writeOrSayBusy(m_session, kSourceKeyRowInUseText, [&] {
                    ran = runSerialWriteOfBoth(*adverts, *orders, [&] {
                        // Reset here because a retry runs this block again and must not inherit
                        // the answer of a failed attempt.
                        inUse = false;
                        // Throws instead of going on, since without the tag the seek could not
                        // show that the key is unused.
                        if (!orders->setOrder("advert")) {
                            throw std::logic_error("orders is declared without its tag advert");
                        }
                        // A blank key is not looked up in the orders and counts as unused.
                        inUse = !chosen.advert.empty() &&
                                orders->seek(Value(chosen.advert), platform::SeekMode::Exact);
                        (void)adverts->setOrder("");
                        // The row is checked again inside the write: if the record is gone or now
                        // holds another key, nothing is deleted, and the reload shows the present
                        // state.
                        if (!inUse && adverts->go(chosen.recno) &&
                            textField(adverts->record(), "advert") == chosen.advert) {
                            adverts->deleteRecord();
                        }
                    });
                })) {
                reload();
                rebuildSkus();
                return;
            }
            if (!ran) {
                m_session.ui().message(std::string(kSourceKeysBusyText));
            } else if (inUse) {
                m_session.ui().message(std::string(kSourceKeyInUseText));
            }
        }
        // Runs after a refusal as well, so the list reflects what is on file rather than what was
        // attempted.
        reload();
        rebuildSkus();
    });
}

void SourceKeyMaintenance::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void SourceKeyMaintenance::selectSku(size_t row) {
    // Just the highlight moves, so the panel need not be rebuilt; a row outside the panel is
    // ignored.
    if (row < m_skus.size()) {
        m_skuSelected = row;
    }
}

void SourceKeyMaintenance::editSku(size_t row) {
    guarded([&] {
        if (row >= m_skus.size()) {
            return;
        }
        m_skuSelected = row;
        // Copied because rebuildSkus clears m_skus.
        const SkuPanelEntry entry = m_skus[row];
        (void)m_session.modules.run(m_session, "advertskuae",
                                    {Value("EDIT"), Value(entry.advert), Value(entry.sku)});
        rebuildSkus();
    });
}

void SourceKeyMaintenance::addSku() {
    guarded([&] {
        const SourceKeyEntry* entry = current();
        // Without a current source key there is nothing to attach a SKU to.
        if (entry == nullptr) {
            return;
        }
        (void)m_session.modules.run(m_session, "advertskuae", {Value("ADD"), Value(entry->advert)});
        rebuildSkus();
    });
}

void SourceKeyMaintenance::removeSku() {
    guarded([&] {
        // rebuildSkus resets an index past the end to 0, so this test holds just when the panel is
        // empty.
        if (m_skuSelected >= m_skus.size()) {
            m_session.ui().message(std::string(kNoSkusToDeleteText));
            return;
        }
        const SkuPanelEntry entry = m_skus[m_skuSelected];
        const std::string sku = platform::alltrim(entry.sku);
        const std::string key = platform::alltrim(entry.advert);
        if (!m_session.ui().yesno("Remove attachment of sku # " + sku + " to advert # " + key +
                                  " ?")) {
            return;
        }
        Table* prices = opened(m_session, "advrtsku");
        bool found = false;
        if (prices != nullptr) {
            platform::KeptPlace kept(*prices);
            // The whole key: the source key padded to its width, then the SKU, so a key AB
            // never finds a row of ABC.
            found =
                prices->setOrder("advertsku") &&
                prices->seek(Value(platform::padRight(entry.advert, kSourceKeyWidth) + entry.sku),
                             platform::SeekMode::Exact);
            // When the delete is refused, the function leaves here with `found` still true, so the
            // user is not also told that the SKU is missing.
            if (found && !core::writeOrSayBusy(m_session, kSourceKeyRowInUseText,
                                               [&] { prices->deleteRecord(); })) {
                rebuildSkus();
                return;
            }
        }
        // Reached too when the table is not open or its order cannot be set, as `found` stays
        // false in both cases.
        if (!found) {
            m_session.ui().message(
                "This sku was not found in the  ADVRTSKU table.  The sku was not deleted.  This "
                "table may need to be reindexed.");
        }
        rebuildSkus();
    });
}

// --- the launcher ----------------------------------------------------------------------------

void adverts(core::Session& session) {
    // Declared before the screen and so destroyed after it, this closes the work area once the
    // screen no longer uses it, also when an exception ends the screen.
    struct Closer {
        core::Session& session;
        ~Closer() { session.closeArea(kTmpadsku); }
    } closer{session};
    SourceKeyMaintenance screen(session);
    session.screens().show(screen);
}

void registerSourceKeyListModules(core::Modules& modules) {
    // The module takes no arguments; those passed are ignored.
    modules.add("adverts",
                [](core::Session& session, const std::vector<Value>&) { adverts(session); });
}

}  // namespace quorvane::marketing

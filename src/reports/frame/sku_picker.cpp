/*
 * Lets the user divide the SKUs of skumast between an available and a chosen list. The work tables
 * allitems and useditem hold the state, while m_available and m_selected are copies in SKU order
 * that reload() reads back. A move changes the tables first and then reloads, which also brings
 * the two current-line indexes back into range. The constructor makes both tables afresh, so each
 * opening starts with nothing chosen.
 */
#include "reports/frame/sku_picker.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::reports::frame {

using platform::Value;

namespace {

// These name the session areas and layouts. SQL text takes the table's physicalName() instead, so
// the constants do not belong in a query.
constexpr const char* kAllitems = "allitems";
constexpr const char* kUseditem = "useditem";

/// `sku` and `defaultdsc` as `skumast` declares them, on a tag of `sku`.
std::shared_ptr<const platform::TableSchema> skuPickLayout(core::Session& session,
                                                           const std::string& name) {
    // Copying the field definitions keeps the columns alike on both sides of the constructor's
    // INSERT ... SELECT. Both fields must exist in skumast, because the pointers from field() are
    // dereferenced at once.
    const platform::TableSchema& skumast = session.store().registry().get("skumast");
    platform::TableDef def{.name = name, .database = platform::DatabaseKind::Work};
    def.fields.push_back(*skumast.field("sku"));
    def.fields.push_back(*skumast.field("defaultdsc"));
    def.tags.push_back(platform::TagDef{.name = "sku", .expression = "sku"});
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

}  // namespace

SelectSkus::SelectSkus(core::Session& session) : m_session(session) {
    platform::Database& work = session.store().work();
    // An area of the same name left by an earlier opening is closed before the new one is added.
    for (const char* name : {kAllitems, kUseditem}) {
        (void)session.closeArea(name);
        session.addArea(platform::WorkTable::create(work, skuPickLayout(session, name), name));
    }
    const platform::Table& skumast = core::storedTable(session, "skumast");
    // Copies the SKUs inside the database in one statement, leaving out rows whose SKU is empty.
    // It must run before reload(), which fills the lists from these tables.
    auto st = work.connection().prepare(
        "INSERT INTO " + work.qualified(session.area(kAllitems)->physicalName()) +
        " (sku, defaultdsc) SELECT m.sku, m.defaultdsc FROM " + core::sqlSource(skumast) +
        " m WHERE m.sku <> ? ORDER BY m.sku");
    st->bind(1, Value(std::string()));
    st->step();
    reload();
    m_availableCurrent = m_available.empty() ? -1 : 0;
}

void SelectSkus::reload() {
    platform::Database& work = m_session.store().work();
    const auto read = [&](const char* name) {
        std::vector<Line> lines;
        // The explicit order is needed because a moved SKU is inserted anew and would otherwise
        // have no fixed place in the list.
        auto st = work.connection().prepare(
            "SELECT sku, defaultdsc FROM " + work.qualified(m_session.area(name)->physicalName()) +
            " ORDER BY sku");
        while (st->step()) {
            lines.push_back(Line{st->columnText(0), st->columnText(1)});
        }
        return lines;
    };
    m_available = read(kAllitems);
    m_selected = read(kUseditem);
    // Keeps an index valid after its list changed: -1 for an empty list, otherwise within 0 and
    // size - 1. Moving the last of five lines (index 4) leaves four and gives 3; moving index 2
    // keeps 2, which is now the following SKU.
    const auto hold = [](int& current, size_t size) {
        if (size == 0) {
            current = -1;
        } else if (current >= static_cast<int>(size)) {
            current = static_cast<int>(size) - 1;
        } else if (current < 0) {
            current = 0;
        }
    };
    hold(m_availableCurrent, m_available.size());
    hold(m_selectedCurrent, m_selected.size());
}

// Line i here is m_available[i], so a position in this list can go straight to
// setAvailableCurrent().
std::vector<std::string> SelectSkus::availableLines() const {
    std::vector<std::string> out;
    for (const Line& line : m_available) {
        out.push_back(line.sku + " " + line.defaultdsc);
    }
    return out;
}

std::vector<std::string> SelectSkus::selectedLines() const {
    std::vector<std::string> out;
    for (const Line& line : m_selected) {
        out.push_back(line.sku + " " + line.defaultdsc);
    }
    return out;
}

// An index outside the list, -1 included, is ignored and the current line stays as it was.
void SelectSkus::setAvailableCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_available.size())) {
        m_availableCurrent = index;
    }
}

void SelectSkus::setSelectedCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_selected.size())) {
        m_selectedCurrent = index;
    }
}

namespace {

/// Moves one SKU from table `from` to table `to` (SQL names): deleted there, inserted here
/// unless already present.
void moveSku(platform::Connection& connection, const std::string& from, const std::string& to,
             const std::string& sku, const std::string& defaultdsc) {
    // Removes all rows of the SKU, while the insert below adds one at most, so duplicates merge
    // into a single row when moved.
    auto gone = connection.prepare("DELETE FROM " + from + " WHERE sku = ?");
    gone->bind(1, Value(sku));
    gone->step();
    // The SELECT has no FROM and yields one row, or none if the SKU is already there. The SKU is
    // bound twice because each `?` is a parameter of its own.
    auto added = connection.prepare("INSERT INTO " + to +
                                    " (sku, defaultdsc) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 "
                                    "FROM " + to + " t WHERE t.sku = ?)");
    added->bind(1, Value(sku));
    added->bind(2, Value(defaultdsc));
    added->bind(3, Value(sku));
    added->step();
}

}  // namespace

void SelectSkus::selectSku() {
    // Covers the index of -1 that an empty list has; the call then changes nothing.
    if (m_availableCurrent < 0 || m_availableCurrent >= static_cast<int>(m_available.size())) {
        return;
    }
    platform::Database& work = m_session.store().work();
    const Line line = m_available[static_cast<size_t>(m_availableCurrent)];
    moveSku(work.connection(), work.qualified(m_session.area(kAllitems)->physicalName()),
            work.qualified(m_session.area(kUseditem)->physicalName()), line.sku, line.defaultdsc);
    reload();
}

void SelectSkus::removeSku() {
    if (m_selectedCurrent < 0 || m_selectedCurrent >= static_cast<int>(m_selected.size())) {
        return;
    }
    platform::Database& work = m_session.store().work();
    const Line line = m_selected[static_cast<size_t>(m_selectedCurrent)];
    moveSku(work.connection(), work.qualified(m_session.area(kUseditem)->physicalName()),
            work.qualified(m_session.area(kAllitems)->physicalName()), line.sku, line.defaultdsc);
    reload();
    // Overrides the position reload() kept and goes to the last chosen line, so repeated removals
    // work upwards from the end. After the last removal this is -1.
    m_selectedCurrent = static_cast<int>(m_selected.size()) - 1;
}

void SelectSkus::removeAllSkus() {
    platform::Database& work = m_session.store().work();
    const std::string allitems = work.qualified(m_session.area(kAllitems)->physicalName());
    const std::string useditem = work.qualified(m_session.area(kUseditem)->physicalName());
    // moveSku() changes only the tables, so m_selected can be walked meanwhile. reload() has to
    // wait until after the loop, as it replaces that vector.
    for (const Line& line : m_selected) {
        moveSku(work.connection(), useditem, allitems, line.sku, line.defaultdsc);
    }
    reload();
    m_selectedCurrent = static_cast<int>(m_selected.size()) - 1;
}

// The lambda copies the view but not its characters, so the text behind module must still exist
// when it runs.
void SelectSkus::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

bool SelectSkus::useEnabled() const {
    // False only when everything has been chosen. With both lists empty it is true, and
    // selectSku() then returns at its range check.
    return m_selected.empty() || !m_available.empty();
}

bool SelectSkus::dontUseEnabled() const {
    return !m_selected.empty();
}

bool SelectSkus::removeAllEnabled() const {
    return !m_selected.empty();
}

// Read from the in-memory lines, so the SKUs come in ascending order; the result is empty when
// nothing is chosen.
std::vector<std::string> SelectSkus::chosenSkus() const {
    std::vector<std::string> out;
    for (const Line& line : m_selected) {
        out.push_back(line.sku);
    }
    return out;
}

// The screen object lives only for this call and its in-memory lists go with it, so chosenSkus()
// is out of a caller's reach afterwards.
void select_skus(core::Session& session) {
    SelectSkus screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::reports::frame

/*
 * Copies the source keys of `adverts` into a work table and drives the modal screen that picks one
 * of them. fillSourceKeyLookup() makes the table anew with one INSERT ... SELECT; the screen calls
 * it on construction and at each change of the box. Lines are then read by SQL in pages cached
 * under their first row, so the cache lives only until the next fill. The key chosen leaves both
 * through result() and through the memvar `itemvalue`, which the launcher blanks when nothing was
 * chosen.
 */
#include "marketing/source_key_lookup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/table_open.h"
#include "marketing/source_keys.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {

using platform::Database;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr std::string_view kNotExpiredTag = "not_exp";
constexpr int64_t kPageRows = 64;

// A field the schema does not declare comes back under its own name, so the SQL text is formed
// either way.
std::string column(const TableSchema& schema, std::string_view field) {
    const platform::FieldDef* def = schema.field(field);
    return def == nullptr ? std::string(field) : def->column();
}

/// What the INSERT writes into one column of the work table: its SQL over the `adverts`
/// row and the values that SQL binds.
struct ColumnSource {
    std::string target;
    std::string sql;
    std::vector<Value> params;
};

/// The columns of the fill: every field, then each hidden key the SQL can give at once (the
/// `not_exp` test of today, a key `adverts` keeps under the same expression). False in
/// `complete` when a hidden key is left to be computed afterwards.
std::vector<ColumnSource> fillColumns(const TableSchema& work, const TableSchema& adverts,
                                      platform::Date today, bool& complete) {
    std::vector<ColumnSource> columns;
    for (const platform::FieldDef& field : work.fields()) {
        columns.push_back({field.column(), column(adverts, field.name), {}});
    }
    complete = true;
    for (const platform::CompiledTag& tag : work.tags()) {
        if (!tag.hiddenColumn) {
            continue;
        }
        // Told by name, ahead of the comparison of expressions, because its expression holds the
        // day itself. On 2024-05-10 a key running from 2024-05-01 to 2024-05-31 gives true; one
        // with an empty stop date gives false.
        if (tag.def.name == kNotExpiredTag) {
            // The key's dtos() texts compare as the stored dates do: an empty date is
            // 0001-01-01, below every day, as its blank dtos() is below every digit.
            columns.push_back({tag.column,
                               "(" + column(adverts, "start_date") + " <= ? AND " +
                                   column(adverts, "stop_date") + " >= ?)",
                               {Value(today), Value(today)}});
            continue;
        }
        // `adverts` already holds the value of an equal expression, letter case aside, so it is
        // copied rather than worked out again.
        const auto same = std::find_if(
            adverts.tags().begin(), adverts.tags().end(), [&](const platform::CompiledTag& other) {
                return other.hiddenColumn &&
                       platform::upper(other.def.expression) == platform::upper(tag.def.expression);
            });
        if (same == adverts.tags().end()) {
            // The column stays out of the INSERT; the caller reindexes to fill it.
            complete = false;
            continue;
        }
        columns.push_back({tag.column, same->column, {}});
    }
    return columns;
}

}  // namespace

// The registry's layout is copied and only the copy gains the tag. On 2024-05-10 its expression
// compares both dates with "20240510", so the schema holds for that one day and must be made again
// for another.
std::shared_ptr<const TableSchema> sourceKeyLookupSchema(const platform::SchemaRegistry& registry,
                                                         platform::Date today) {
    const TableSchema* layout = registry.find(kSourceKeyLookupTable);
    if (layout == nullptr) {
        return nullptr;
    }
    platform::TableDef def = layout->def();
    const std::string day = today.toDtos();
    def.tags.insert(def.tags.begin(),
                    platform::TagDef{std::string(kNotExpiredTag),
                                     "dtos(start_date) <= \"" + day +
                                         "\" .and. dtos(stop_date) >= \"" + day + "\""});
    return std::make_shared<const TableSchema>(std::move(def));
}

int64_t fillSourceKeyLookup(core::Session& session, bool excludeExpired) {
    // Read once, so the tag's expression, the stored `not_exp` values and the filter agree even
    // when midnight passes during the fill.
    const platform::Date today = session.clock().today();
    auto schema = sourceKeyLookupSchema(session.store().registry(), today);
    // Nothing has been closed yet, so an earlier work table survives this return.
    if (schema == nullptr) {
        return -1;
    }
    // The old table goes first: its destructor drops the table of its name.
    session.closeArea(kSourceKeyLookupTable);
    Database& work = session.store().work();
    Table& made = session.addArea(platform::WorkTable::create(work, schema));
    Table* adverts = session.area("adverts");
    if (adverts == nullptr) {
        adverts = core::openedTable(session, "adverts", session.dataSet.datadir,
                                    core::ModeClause::SHARED);
    }
    // The new table is already the session's area, so callers find an empty list rather than the
    // old rows.
    if (adverts == nullptr) {
        (void)made.setOrder("advert");
        return -1;
    }
    bool complete = true;
    const std::vector<ColumnSource> columns =
        fillColumns(*schema, adverts->schema(), today, complete);
    std::string targets;
    std::string sources;
    std::vector<Value> params;
    for (const ColumnSource& c : columns) {
        targets += (targets.empty() ? "" : ", ") + c.target;
        sources += (sources.empty() ? "" : ", ") + c.sql;
        params.insert(params.end(), c.params.begin(), c.params.end());
    }
    std::string sql = "INSERT INTO " + work.qualified(made.physicalName()) + " (" + targets +
                      ") SELECT " + sources + " FROM " +
                      adverts->database().qualified(adverts->physicalName());
    if (excludeExpired) {
        const TableSchema& a = adverts->schema();
        sql += " WHERE " + sourceKeyInForceSql(a) + " AND " + column(a, "active") + " = ?";
        // The WHERE clause stands after the select list, so its values must follow those already
        // in `params`: with a `not_exp` column that is today, today, the in-force values, then
        // true for `active`.
        std::vector<Value> bound = sourceKeyInForceParams(today);
        bound.insert(bound.end(), {Value(true)});
        params.insert(params.end(), bound.begin(), bound.end());
    }
    // The indexes are built once over all the rows, not kept up row by row.
    work.dropIndexes(*schema);
    auto insert = work.connection().prepare(sql);
    insert->bindAll(params);
    (void)insert->step();
    const int64_t rows = insert->changes();
    work.createIndexes(*schema);
    if (!complete) {
        work.reindex(*schema);
    }
    (void)made.setOrder("advert");
    // The order is set first, so this stands on the lowest key and not on the first row stored.
    made.goTop();
    return rows;
}

// --- the lookup screen ----------------------------------------------------------------------

SourceKeyLookup::SourceKeyLookup(core::Session& session) : m_session(session) {
    fill();
}

bool SourceKeyLookup::excludeEnabled() const {
    return m_session.login.g_is_supervisor;
}

bool SourceKeyLookup::setExcludeExpired(bool on) {
    if (!excludeEnabled()) {
        return false;
    }
    guarded([&] {
        m_excludeExpired = on;
        fill();
    });
    return true;
}

// The cached pages belong to the table about to be replaced, so they go first. A failed fill (-1)
// shows as an empty list, and `m_current` is -1 whenever there is no line to highlight.
void SourceKeyLookup::fill() {
    m_pages.clear();
    const int64_t rows = fillSourceKeyLookup(m_session, m_excludeExpired);
    m_count = std::max<int64_t>(rows, 0);
    m_current = m_count > 0 ? 0 : -1;
}

// Reads by SQL of its own, so the record pointer of the work area neither matters nor moves. The
// last page may be short, and a closed area gives an empty one.
std::vector<SourceKeyLookup::Line> SourceKeyLookup::readPage(int64_t first) {
    std::vector<Line> lines;
    Table* table = m_session.area(kSourceKeyLookupTable);
    if (table == nullptr) {
        return lines;
    }
    const TableSchema& schema = table->schema();
    Database& db = table->database();
    // The order of tag `advert`: the key, then the record number, as its index holds them.
    auto read = db.connection().prepare("SELECT " + column(schema, "advert") + ", " +
                                        column(schema, "addesc") + " FROM " +
                                        db.qualified(table->physicalName()) + " ORDER BY " +
                                        column(schema, "advert") + ", _recno LIMIT ? OFFSET ?");
    // The record number in the ORDER BY settles equal keys; without it two page reads could order
    // them differently and repeat or skip a line.
    read->bindAll({Value(kPageRows), Value(first)});
    read->setResultBound(static_cast<int>(kPageRows));
    while (read->step()) {
        lines.push_back(
            {platform::rtrim(read->columnText(0)), platform::rtrim(read->columnText(1))});
    }
    return lines;
}

// The pointer leads into `m_pages` and holds until the next fill() clears them; reading other
// pages does not disturb it, since a map does not move its entries.
const SourceKeyLookup::Line* SourceKeyLookup::lineAt(int64_t row) {
    if (row < 0 || row >= m_count) {
        return nullptr;
    }
    // Row 130 gives 130 - 2 = 128: the third page, with the line at index 2.
    const int64_t first = row - row % kPageRows;
    auto page = m_pages.find(first);
    if (page == m_pages.end()) {
        page = m_pages.emplace(first, readPage(first)).first;
    }
    const auto at = static_cast<size_t>(row - first);
    return at < page->second.size() ? &page->second[at] : nullptr;
}

std::string SourceKeyLookup::line(int64_t row) {
    const Line* found = lineAt(row);
    if (found == nullptr) {
        return {};
    }
    // The key is padded to its declared width so the descriptions line up: `AB12` in a width of 9
    // gets five blanks, then the two separating ones, and the description starts at the twelfth
    // character.
    const TableSchema* layout = m_session.store().registry().find(kSourceKeyLookupTable);
    const platform::FieldDef* advert = layout == nullptr ? nullptr : layout->field("advert");
    const size_t width = advert == nullptr ? 9 : static_cast<size_t>(advert->width);
    return platform::padRight(found->key, width) + "  " + found->desc;
}

std::string SourceKeyLookup::key(int64_t row) {
    const Line* found = lineAt(row);
    return found == nullptr ? std::string() : found->key;
}

void SourceKeyLookup::setCurrent(int64_t row) {
    if (row >= 0 && row < m_count) {
        m_current = row;
    }
}

void SourceKeyLookup::select() {
    guarded([&] {
        // On an empty list `m_current` is -1 and key() returns empty text, so the outcome is the
        // same as after cancel().
        m_result = key(m_current);
        m_session.setMemvar("itemvalue", Value(m_result));
        close();
    });
}

void SourceKeyLookup::choose(int64_t row) {
    setCurrent(row);
    select();
}

void SourceKeyLookup::cancel() {
    guarded([&] {
        m_result.clear();
        m_session.setMemvar("itemvalue", Value(std::string()));
        close();
    });
}

void SourceKeyLookup::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

bool SourceKeyLookup::browseVisible() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

void SourceKeyLookup::browseData() {
    if (!browseVisible()) {
        return;
    }
    guarded([&] {
        SourceKeyBrowse browse(m_session);
        m_session.screens().show(browse);
    });
}

SourceKeyBrowse::SourceKeyBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kSourceKeyLookupTable)) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

// --- the launcher ---------------------------------------------------------------------------

std::string advtlkup(core::Session& session) {
    SourceKeyLookup screen(session);
    session.screens().show(screen);
    if (screen.result().empty()) {
        // Whatever ended the lookup without a choice leaves `itemvalue` empty, as Cancel does.
        session.setMemvar("itemvalue", Value(std::string()));
    }
    return screen.result();
}

void registerSourceKeyLookupModules(core::Modules& modules) {
    // The registered form drops the returned key, so a caller going through the module reads
    // `itemvalue`.
    modules.add("advtlkup",
                [](core::Session& session, const std::vector<Value>&) { (void)advtlkup(session); });
}

}  // namespace quorvane::marketing

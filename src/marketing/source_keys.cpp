/*
 * Decides whether a source key applies on a given day, once over a loaded row and once as SQL text
 * with bound values, and looks a key up in `adverts`. The row test and the SQL pair state one rule
 * twice, so a change to one belongs in the other as well.
 */
#include "marketing/source_keys.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"

namespace quorvane::marketing {

using platform::Date;
using platform::Value;

namespace {

// A value that is not a date counts as the empty date, so a stop date of that kind also means the
// key is in force.
Date dateField(const platform::Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isDate() ? value.date() : Date();
}

}  // namespace

bool sourceKeyInForce(const platform::Record& row, Date day) {
    const Date stop = dateField(row, "stop_date");
    if (stop.isEmpty()) {
        return true;
    }
    // The empty start date is the smallest date there is, so it needs no test of its own.
    return dateField(row, "start_date") <= day && day <= stop;
}

std::string sourceKeyInForceSql(const platform::TableSchema& table) {
    const auto column = [&](std::string_view field) {
        const platform::FieldDef* def = table.field(field);
        return def == nullptr ? std::string(field) : def->column();
    };
    const std::string stop = column("stop_date");
    return "(" + stop + " = ? OR (" + column("start_date") + " <= ? AND " + stop + " >= ?))";
}

std::vector<Value> sourceKeyInForceParams(Date day) {
    // One value per `?` mark, in order: the empty date for the equality, then the day for each
    // bound.
    return {Value(Date()), Value(day), Value(day)};
}

std::optional<platform::Record> findSourceKey(core::Session& session, std::string_view key) {
    const std::string sought = platform::alltrim(key);
    if (sought.empty() || platform::charCount(sought) > kSourceKeyWidth) {
        return std::nullopt;
    }
    platform::Table* adverts =
        core::openedTable(session, "adverts", session.dataSet.datadir, core::ModeClause::SHARED);
    if (adverts == nullptr) {
        return std::nullopt;
    }
    // Taken before setOrder and seek, since afterwards the place kept would be the one they moved
    // to.
    platform::KeptPlace kept(*adverts);
    if (!adverts->setOrder("advert") || !adverts->seek(Value(sought), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return adverts->record();
}

}  // namespace quorvane::marketing

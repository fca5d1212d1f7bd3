#pragma once

#include <functional>
#include <string>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"

namespace quorvane::maintenance {

/// What one run of the dictionary builder wrote.
struct DictionaryCounts {
    int fieldsAdded = 0;
    int fieldsChanged = 0;
    int tagsAdded = 0;
    int tagsChanged = 0;

    friend bool operator==(const DictionaryCounts&, const DictionaryCounts&) = default;
};

/// The dictionary's name of a table: its file name in capitals with ".DBF".
[[nodiscard]] std::string dictionaryTableName(const platform::TableSchema& table);
/// The dictionary's `location` of a table: the database it lives in ("dataset", "recnos",
/// "installation", "workstation").
[[nodiscard]] std::string dictionaryLocation(platform::DatabaseKind kind);

/// Brings `table_structures` and `table_indexes` (open, in a transaction of the caller's)
/// up to the registry: a row for each field and tag of every stored table not yet listed,
/// and the type, width, decimals and key expression of listed ones updated, with the
/// change note in `comments`. Rows of fields and tags the registry no longer has stay.
/// `working` is told each table's dictionary name before it is read.
DictionaryCounts fillDataDictionary(platform::Table& structures, platform::Table& indexes,
                                    const platform::SchemaRegistry& registry,
                                    platform::DateTime now,
                                    const std::function<void(const std::string&)>& working = {});

/// Fills the installation's dictionary from the registry (fillDataDictionary in a
/// transaction of its own), so the structure check and the index rebuild read the
/// definitions this program declares. With `onlyWhenIncomplete`, only when the dictionary
/// holds fewer rows than the registry has fields or tags (a new program version); a changed
/// width alone is brought in by update_data_dictionary. True when a row was added or
/// changed; false too when the dictionary tables are not there.
bool refreshDataDictionary(platform::Database& installation, platform::DateTime now,
                           bool onlyWhenIncomplete);

/// The data-dictionary builder: fills the installation's `table_structures` and
/// `table_indexes` from the schema registry, after asking whether to empty them first.
/// Returns 0; -1 with a message when the dictionary cannot be opened exclusively.
[[nodiscard]] int update_data_dictionary(core::Session& session);

}  // namespace quorvane::maintenance

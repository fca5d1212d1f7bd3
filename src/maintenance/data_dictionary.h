#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

/// As fillDataDictionary, but from the stored tables of `sources` as their databases hold
/// them (the columns' live types and the tags whose indexes are there), in the order given:
/// a table found in two of them is one set of rows, the later database's definition
/// winning where they differ. `location` is each database's folder.
DictionaryCounts fillDataDictionaryFromTables(
    platform::Table& structures, platform::Table& indexes,
    const std::vector<platform::Database*>& sources, platform::DateTime now,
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
/// The builder reading a reference installation instead of the registry: the stored tables
/// of the data set `referenceFolder` ("data/<code>") and its next numbers, then the
/// installation's, then the workstation's (fillDataDictionaryFromTables). -1 with "Master Data directory is empty or
/// invalid." when the folder is no data set of the store.
[[nodiscard]] int update_data_dictionary(core::Session& session, std::string_view referenceFolder);

}  // namespace quorvane::maintenance

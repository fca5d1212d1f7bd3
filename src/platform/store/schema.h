#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::platform {

class KeyExpression;

/// Which database of the folder table a table lives in.
enum class DatabaseKind {
    Installation,  // program folder
    DataSet,       // a data-set folder (and its archive years)
    Recnos,        // the data set's next numbers, committed on their own connection
    Workstation,   // the workstation folder, always local
    Work,          // session-private work tables
};

/// One field: xBase type letter (C N F D T L M I Y B, W for binary), width and decimals.
struct FieldDef {
    std::string name;
    char type = 'C';
    int width = 10;
    int decimals = 0;

    ValueKind kind() const;
    /// Lower-case column name, as the engines' catalogs list it.
    std::string columnName() const;
    /// The column as SQL text: the name, quoted where it is a word of either engine's SQL
    /// (`desc`, `default`, `order` ...).
    std::string column() const;
};

/// A lower-case identifier as SQL text, quoted when either engine reserves the word.
std::string sqlIdentifier(std::string_view name);

/// Orders names as their upper-case forms compare (ASCII letters only), without making them:
/// a map of upper-case names keyed with it finds a name in any case.
struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

/// True when the two names are the same but for the case of ASCII letters.
bool sameName(std::string_view a, std::string_view b);
/// The name without the blanks either side, as alltrim() gives it, without a copy.
std::string_view trimmedName(std::string_view name);

/// One index tag with its xBase key expression. A tag whose key is one field is a plain
/// index; any other key gets a hidden key column that the store computes on every write.
struct TagDef {
    std::string name;
    std::string expression;
    bool descending = false;
    bool unique = false;
};

/// What the store does for a table that is opened when present and created when missing.
enum class SettingsRow {
    None,      // no row rule
    BlankRow,  // a settings row: a blank row is added when no undeleted row exists
};

struct TableDef {
    std::string name;  // spelled as the system writes it
    DatabaseKind database = DatabaseKind::DataSet;
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags;
    /// Opened when present and created when missing (settings and log tables).
    bool createWhenMissing = false;
    SettingsRow settingsRow = SettingsRow::None;
    /// Client code for client-specific tables; 0 for every installation.
    int clientCode = 0;
    /// The shared layout the fields and tags come from (see fromLayout); empty for a table
    /// declared with fields and tags of its own.
    std::string layout;
};

/// Fields and tags that several tables are declared with exactly, named after the table whose
/// layout they are.
struct TableLayout {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags;
};

/// `def` with the fields and tags of `layout`, recording the layout's name. Throws
/// std::logic_error when `def` declares fields or tags of its own (a programmer error).
TableDef fromLayout(const TableLayout& layout, TableDef def);

/// The fields of a table declared as the fields of other tables and fields of its own, in
/// order (a copy of orders followed by the lines of items, say).
inline std::vector<FieldDef> joinFields(std::initializer_list<std::vector<FieldDef>> parts) {
    std::vector<FieldDef> fields;
    for (const std::vector<FieldDef>& part : parts) {
        fields.insert(fields.end(), part.begin(), part.end());
    }
    return fields;
}

/// The tags of a table declared as the tags of other tables and tags of its own, in order (the
/// tags of orders followed by a report's own, say).
inline std::vector<TagDef> joinTags(std::initializer_list<std::vector<TagDef>> parts) {
    std::vector<TagDef> tags;
    for (const std::vector<TagDef>& part : parts) {
        tags.insert(tags.end(), part.begin(), part.end());
    }
    return tags;
}

/// A tag as the store uses it: the definition, its compiled key and its SQL column.
struct CompiledTag {
    TagDef def;
    std::shared_ptr<const KeyExpression> key;
    /// The field's column for a one-field tag, else the hidden key column "_k_<tag>".
    std::string column;
    bool hiddenColumn = false;
    ValueKind keyKind = ValueKind::Text;
    int keyWidth = 0;  // for text keys
};

/// A registered table: its definition plus what the store derives from it.
class TableSchema {
public:
    explicit TableSchema(TableDef def);

    const TableDef& def() const { return m_def; }
    const std::string& name() const { return m_def.name; }
    /// Lower-case name: the view's name; the full table is `<sqlName>__all`.
    const std::string& sqlName() const { return m_sqlName; }
    DatabaseKind database() const { return m_def.database; }
    const std::vector<FieldDef>& fields() const { return m_def.fields; }
    const std::vector<CompiledTag>& tags() const { return m_tags; }

    /// Case-insensitive, trailing blanks ignored; -1 when absent.
    int fieldIndex(std::string_view name) const;
    const FieldDef* field(std::string_view name) const;
    const CompiledTag* tag(std::string_view name) const;
    /// Stable lock-key id of the table under a physical name (archive years differ).
    static uint32_t tableId(std::string_view physicalName);

private:
    TableDef m_def;
    std::string m_sqlName;
    std::vector<CompiledTag> m_tags;
    // Upper-case name and index of every field, sorted by name, so a look-up by name (every
    // field access by name) searches it without making a string.
    std::vector<std::pair<std::string, int>> m_fieldIndex;
};

/// The catalog of every table, work-table layout and their tags, declared once in C++.
class SchemaRegistry {
public:
    /// Registers a table; throws std::logic_error for a duplicate name, a bad field or a
    /// tag expression the key evaluator cannot compile (programmer errors).
    const TableSchema& add(TableDef def);
    /// Case-insensitive look-up with trailing blanks ignored; nullptr when not declared.
    const TableSchema* find(std::string_view name) const;
    /// The same for a table the program itself names: one not declared is a fault of the
    /// program (std::logic_error).
    const TableSchema& get(std::string_view name) const;
    /// get() as the shared layout WorkTable::create takes; it does not own the entry, which
    /// outlives every table made from it.
    std::shared_ptr<const TableSchema> layout(std::string_view name) const;
    std::vector<const TableSchema*> tables() const;
    std::vector<const TableSchema*> tables(DatabaseKind kind) const;

private:
    std::map<std::string, std::unique_ptr<TableSchema>, CaseBlindLess> m_tables;  // upper name
    std::map<std::pair<DatabaseKind, uint32_t>, std::string> m_lockIds;  // table by lock id
};

}  // namespace quorvane::platform

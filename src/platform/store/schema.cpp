/*
 * Turns table declarations into checked schemas and keeps them in a registry. The TableSchema
 * constructor checks the fields, settles their decimals and sorts a name index before it compiles
 * the tags, because the key compiler is handed the schema still under construction. Field look-ups
 * are binary searches on that index, so the order it was sorted in and the comparison used in the
 * search must agree; the name functions share one folding rule for this. SchemaRegistry refuses a
 * second table of the same name or a clash of lock ids, and hands out references and pointers to
 * schemas it goes on owning.
 */
#include "platform/store/schema.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/store/key_expression.h"

namespace quorvane::platform {
namespace {

// Identifiers go into SQL text, so only plain lower-case names are accepted; they come from
// our own declarations, and a bad one is a programmer error.
void requireIdentifier(const std::string& name, const std::string& what) {
    bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name) {
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    }
    if (!ok || name.size() > 60) {
        throw std::logic_error("not a usable " + what + " name: '" + name + "'");
    }
}

// As upper() does to one character; unsigned, as std::string compares them.
unsigned char upperChar(char c) {
    // Only a to z change: for 'b', 98 - 97 + 65 gives 66, 'B'. Bytes above 127 pass as they are,
    // so accented letters that differ in case count as different.
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

// Folding to upper case settles where '_' falls: 'X' is 88 and '_' is 95, so AXB sorts before A_B.
// Folding to lower case would turn the two round, as 'x' is 120, and a search in fieldIndex would
// no longer follow the order std::sort gave the index.
bool CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = upperChar(a[i]);
        const unsigned char y = upperChar(b[i]);
        if (x != y) {
            return x < y;
        }
    }
    return a.size() < b.size();
}

// The result is a view into the caller's text and lives no longer than that text. Only spaces are
// trimmed: for " cust " the first other character is at 1 and the last at 4, so 4 - 1 + 1 = 4
// characters remain.
std::string_view trimmedName(std::string_view name) {
    const size_t b = name.find_first_not_of(' ');
    // An empty name, or one of blanks only, becomes an empty view; without this test substr would
    // be given npos and throw.
    if (b == std::string_view::npos) {
        return {};
    }
    return name.substr(b, name.find_last_not_of(' ') - b + 1);
}

// Agrees with CaseBlindLess: true exactly when neither name sorts before the other. fieldIndex
// relies on this when it checks the entry its search stopped at.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) {
            return false;
        }
    }
    return true;
}

// The TableSchema constructor calls this for each field so that an unknown letter is refused
// there; for the fields of a finished schema it does not throw.
ValueKind FieldDef::kind() const {
    switch (type) {
        case 'C':
        case 'M':
        case 'V':
            return ValueKind::Text;
        case 'N':
            // A numeric field without decimals is held as an integer: decimals 0 gives Integer, 2
            // gives Number. Types 'F', 'B' and 'Y' are Number whatever their decimals.
            return decimals == 0 ? ValueKind::Integer : ValueKind::Number;
        case 'I':
            return ValueKind::Integer;
        case 'F':
        case 'B':
        case 'Y':
            return ValueKind::Number;
        case 'L':
            return ValueKind::Logical;
        case 'D':
            return ValueKind::Date;
        case 'T':
            return ValueKind::DateTime;
        case 'W':
        case 'Q':
        case 'G':
            return ValueKind::Blob;
        default:
            throw std::logic_error("unknown field type '" + std::string(1, type) + "' of " + name);
    }
}

std::string FieldDef::columnName() const {
    return lower(name);
}

std::string FieldDef::column() const {
    return sqlIdentifier(columnName());
}

// Expects a name already in lower case: the words are compared byte for byte, so "ORDER" would
// come back unquoted. The set is built on the first call and shared by later ones.
std::string sqlIdentifier(std::string_view name) {
    // Keywords of SQLite and the reserved words of PostgreSQL; a quoted lower-case name is
    // the same column on both engines.
    static const std::set<std::string, std::less<>> kWords = {"abort",
                                                              "action",
                                                              "add",
                                                              "after",
                                                              "all",
                                                              "alter",
                                                              "always",
                                                              "analyse",
                                                              "analyze",
                                                              "and",
                                                              "any",
                                                              "array",
                                                              "as",
                                                              "asc",
                                                              "asymmetric",
                                                              "attach",
                                                              "authorization",
                                                              "autoincrement",
                                                              "before",
                                                              "begin",
                                                              "between",
                                                              "binary",
                                                              "both",
                                                              "by",
                                                              "cascade",
                                                              "case",
                                                              "cast",
                                                              "check",
                                                              "collate",
                                                              "collation",
                                                              "column",
                                                              "commit",
                                                              "concurrently",
                                                              "conflict",
                                                              "constraint",
                                                              "create",
                                                              "cross",
                                                              "current",
                                                              "current_catalog",
                                                              "current_date",
                                                              "current_role",
                                                              "current_schema",
                                                              "current_time",
                                                              "current_timestamp",
                                                              "current_user",
                                                              "database",
                                                              "default",
                                                              "deferrable",
                                                              "deferred",
                                                              "delete",
                                                              "desc",
                                                              "detach",
                                                              "distinct",
                                                              "do",
                                                              "drop",
                                                              "each",
                                                              "else",
                                                              "end",
                                                              "escape",
                                                              "except",
                                                              "exclude",
                                                              "exclusive",
                                                              "exists",
                                                              "explain",
                                                              "fail",
                                                              "false",
                                                              "fetch",
                                                              "filter",
                                                              "first",
                                                              "following",
                                                              "for",
                                                              "foreign",
                                                              "freeze",
                                                              "from",
                                                              "full",
                                                              "generated",
                                                              "glob",
                                                              "grant",
                                                              "group",
                                                              "groups",
                                                              "having",
                                                              "if",
                                                              "ignore",
                                                              "ilike",
                                                              "immediate",
                                                              "in",
                                                              "index",
                                                              "indexed",
                                                              "initially",
                                                              "inner",
                                                              "insert",
                                                              "instead",
                                                              "intersect",
                                                              "into",
                                                              "is",
                                                              "isnull",
                                                              "join",
                                                              "key",
                                                              "last",
                                                              "lateral",
                                                              "leading",
                                                              "left",
                                                              "like",
                                                              "limit",
                                                              "localtime",
                                                              "localtimestamp",
                                                              "match",
                                                              "materialized",
                                                              "natural",
                                                              "no",
                                                              "not",
                                                              "nothing",
                                                              "notnull",
                                                              "null",
                                                              "nulls",
                                                              "of",
                                                              "offset",
                                                              "on",
                                                              "only",
                                                              "or",
                                                              "order",
                                                              "others",
                                                              "outer",
                                                              "over",
                                                              "overlaps",
                                                              "partition",
                                                              "placing",
                                                              "plan",
                                                              "pragma",
                                                              "preceding",
                                                              "primary",
                                                              "query",
                                                              "raise",
                                                              "range",
                                                              "recursive",
                                                              "references",
                                                              "regexp",
                                                              "reindex",
                                                              "release",
                                                              "rename",
                                                              "replace",
                                                              "restrict",
                                                              "returning",
                                                              "right",
                                                              "rollback",
                                                              "row",
                                                              "rows",
                                                              "savepoint",
                                                              "select",
                                                              "session_user",
                                                              "set",
                                                              "similar",
                                                              "some",
                                                              "symmetric",
                                                              "table",
                                                              "tablesample",
                                                              "temp",
                                                              "temporary",
                                                              "then",
                                                              "ties",
                                                              "to",
                                                              "trailing",
                                                              "transaction",
                                                              "trigger",
                                                              "true",
                                                              "unbounded",
                                                              "union",
                                                              "unique",
                                                              "update",
                                                              "user",
                                                              "using",
                                                              "vacuum",
                                                              "values",
                                                              "variadic",
                                                              "verbose",
                                                              "view",
                                                              "virtual",
                                                              "when",
                                                              "where",
                                                              "window",
                                                              "with",
                                                              "without"};
    std::string n(name);
    // The name order comes back in double quotes, custno as it is. No escaping is needed, since a
    // name that gets quoted is one of the words above, and those hold letters and underscores
    // only.
    return kWords.contains(n) ? "\"" + n + "\"" : n;
}

// The definition is taken by value and completed: its name and other settings stay the table's
// own, while fields, tags and the layout's name are copied in. Several tables can so be declared
// from one layout, each with its own copy.
TableDef fromLayout(const TableLayout& layout, TableDef def) {
    if (!def.fields.empty() || !def.tags.empty()) {
        throw std::logic_error("table " + def.name + " of layout " + layout.name +
                               " declares fields or tags of its own");
    }
    def.fields = layout.fields;
    def.tags = layout.tags;
    def.layout = layout.name;
    return def;
}

// A schema that gets through here has usable identifiers, known field types, field and tag names
// unique without regard to case, and compiled keys. m_sqlName is made from m_def, since the
// parameter has been moved from by then; this needs m_def to be declared before m_sqlName in the
// class.
TableSchema::TableSchema(TableDef def)
    : m_def(std::move(def)), m_sqlName(lower(alltrim(m_def.name))) {
    requireIdentifier(m_sqlName, "table");
    std::set<std::string> declared;
    for (size_t i = 0; i < m_def.fields.size(); ++i) {
        FieldDef& f = m_def.fields[i];
        (void)f.kind();  // rejects an unknown type letter
        // The check is on the lower-case form, so CustNo is accepted. Blanks around a field name
        // are refused, while those around a table name were trimmed above.
        requireIdentifier(f.columnName(), "field");
        // The leading underscore is kept for the store's own columns, such as _recno and the _k_
        // columns made for tags below; a field named so could collide with them.
        if (f.columnName().starts_with("_")) {
            throw std::logic_error("field names may not begin with '_': " + f.name);
        }
        // A 'Y' field ends up with decimals in any case: 0 becomes 4, another number stays.
        if (f.type == 'Y' && f.decimals == 0) {
            f.decimals = 4;
        }
        // Decimals declared for these types are dropped, so an 'I' field declared with 2 ends with
        // 0 and code that passes decimals along sees one value for the type.
        if (f.type == 'I' || f.type == 'L' || f.type == 'D' || f.type == 'T' || f.type == 'M') {
            f.decimals = 0;
        }
        if (!declared.insert(upper(f.name)).second) {
            throw std::logic_error("field " + f.name + " declared twice in " + m_def.name);
        }
        m_fieldIndex.emplace_back(upper(f.name), static_cast<int>(i));
    }
    // Fields NAME, CODE, CITY give (CITY, 2), (CODE, 1), (NAME, 0), the number being the place in
    // the declaration. Sorting comes before the tags are compiled: they are given this schema, and
    // a binary search over an unsorted index could miss a declared field.
    std::sort(m_fieldIndex.begin(), m_fieldIndex.end());
    for (const TagDef& tag : m_def.tags) {
        CompiledTag compiled;
        compiled.def = tag;
        requireIdentifier(lower(tag.name), "tag");
        // The compiler's complaint is passed on with the tag and the table named. Exceptions other
        // than std::invalid_argument go through unchanged.
        try {
            compiled.key = KeyExpression::compile(tag.expression, *this);
        } catch (const std::invalid_argument& e) {
            throw std::logic_error("tag " + tag.name + " of " + m_def.name + ": " + e.what());
        }
        compiled.keyKind = compiled.key->kind();
        compiled.keyWidth = compiled.key->width();
        // A key that is just one field uses that field's own column, so a tag on CODE gets the
        // column code. For other keys singleField() is negative and the tag gets a hidden column
        // named after it: BYNAME gives _k_byname.
        int single = compiled.key->singleField();
        if (single >= 0) {
            compiled.column = m_def.fields[static_cast<size_t>(single)].column();
        } else {
            // The prefix keeps the name clear of the fields, which may not begin with '_', and of
            // the reserved words, none of which does, so it needs no quoting. A tag name of 60
            // characters makes a column name of 63.
            compiled.column = "_k_" + lower(tag.name);
            compiled.hiddenColumn = true;
        }
        // Case is ignored because hidden column names are built in lower case: tags ByName and
        // BYNAME would otherwise share one column.
        for (const CompiledTag& other : m_tags) {
            if (sameName(other.def.name, tag.name)) {
                throw std::logic_error("tag " + tag.name + " declared twice in " + m_def.name);
            }
        }
        m_tags.push_back(std::move(compiled));
    }
}

// Gives the field's place in the declaration, or -1 when there is none. Blanks around the name and
// letter case do not matter. The buffer is on the stack, so a look-up of usual length allocates
// nothing.
int TableSchema::fieldIndex(std::string_view name) const {
    const std::string_view wanted = trimmedName(name);
    // A name of usual length is put in upper case once: the upper-case names then compare as
    // plain bytes, in the order they were sorted in.
    if (char up[64]; wanted.size() <= sizeof(up)) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            up[i] = static_cast<char>(upperChar(wanted[i]));
        }
        const std::string_view key(up, wanted.size());
        // lower_bound stops at the first entry not less than the key, which need not be the key:
        // with CITY, CODE, NAME a search for COST stops at NAME, and the equality test after it
        // gives -1. An empty name stops at the first entry and fails the same test, as declared
        // names are not empty.
        const auto found = std::lower_bound(
            m_fieldIndex.begin(), m_fieldIndex.end(), key,
            [](const std::pair<std::string, int>& entry, std::string_view n) {
                return std::string_view(entry.first) < n;
            });
        return found != m_fieldIndex.end() && found->first == key ? found->second : -1;
    }
    // A longer name is folded while it is compared, without a buffer. The entries are in upper
    // case already, so this comparison follows the same order as the sort.
    auto it = std::lower_bound(m_fieldIndex.begin(), m_fieldIndex.end(), wanted,
                               [](const std::pair<std::string, int>& entry, std::string_view n) {
                                   return CaseBlindLess{}(entry.first, n);
                               });
    return it != m_fieldIndex.end() && sameName(it->first, wanted) ? it->second : -1;
}

// The pointer leads into the schema's own field list, so it is good only as long as the schema is;
// null for an unknown name.
const FieldDef* TableSchema::field(std::string_view name) const {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_def.fields[static_cast<size_t>(i)];
}

// Goes through the tags in declared order. As their names are unique, the first match is the one;
// null when there is none.
const CompiledTag* TableSchema::tag(std::string_view name) const {
    const std::string_view wanted = trimmedName(name);
    for (const CompiledTag& t : m_tags) {
        if (sameName(t.def.name, wanted)) {
            return &t;
        }
    }
    return nullptr;
}

// The id depends on the name alone, so separate programs computing it for one table arrive at the
// same number, and lower() makes CUST and cust agree. Different names can still get one id;
// SchemaRegistry::add refuses that within a database.
uint32_t TableSchema::tableId(std::string_view physicalName) {
    // FNV-1a of the stored name, cut to 30 bits so record lock offsets stay below 2^62.
    uint32_t h = 2166136261u;
    for (char c : lower(physicalName)) {
        // The cast matters where char is signed: a byte above 127 would be widened with its sign
        // and change the upper 24 bits of the hash as well.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    h &= 0x3FFFFFFFu;
    // Ids run from 1 to 2^30 - 1. A hash whose low 30 bits are zero, such as 0x40000000, becomes
    // 1, so 0 is not given out.
    return h == 0 ? 1 : h;
}

// The constructor checks the whole definition first, and both clash tests come before the first
// insertion, so a refused table leaves the registry as it was.
const TableSchema& SchemaRegistry::add(TableDef def) {
    auto schema = std::make_unique<TableSchema>(std::move(def));
    std::string key = upper(schema->sqlName());
    if (auto found = m_tables.find(key); found != m_tables.end()) {
        throw std::logic_error("table " + found->second->name() + " declared twice");
    }
    // The database is part of the key, so tables in different databases may share a number. Within
    // one database a shared id would mix up the record locks of two tables.
    const std::pair lockId{schema->database(), TableSchema::tableId(schema->sqlName())};
    if (auto clash = m_lockIds.find(lockId); clash != m_lockIds.end()) {
        throw std::logic_error("tables " + clash->second + " and " + schema->name() +
                               " share a lock id");
    }
    m_lockIds.emplace(lockId, schema->name());
    auto [it, inserted] = m_tables.emplace(key, std::move(schema));
    // The map holds schemas by pointer, so this reference stays good while more tables are added.
    return *it->second;
}

// Null for an undeclared name. Only the blanks around the name are removed here; letter case is
// left to the map's comparison.
const TableSchema* SchemaRegistry::find(std::string_view name) const {
    auto it = m_tables.find(trimmedName(name));
    return it == m_tables.end() ? nullptr : it->second.get();
}

const TableSchema& SchemaRegistry::get(std::string_view name) const {
    const TableSchema* schema = find(name);
    if (schema == nullptr) {
        throw std::logic_error("table " + std::string(name) + " is not declared");
    }
    return *schema;
}

// A shared_ptr built on an empty one owns nothing: its use count is 0 and dropping it frees
// nothing. The registry must therefore outlive the pointers given out here. An undeclared name
// throws from get().
std::shared_ptr<const TableSchema> SchemaRegistry::layout(std::string_view name) const {
    return std::shared_ptr<const TableSchema>(std::shared_ptr<const TableSchema>(), &get(name));
}

// The pointers are borrowed from the registry, while the list is the caller's own: tables added
// later do not appear in it.
std::vector<const TableSchema*> SchemaRegistry::tables() const {
    std::vector<const TableSchema*> out;
    for (const auto& [name, t] : m_tables) {
        out.push_back(t.get());
    }
    return out;
}

// Borrowed pointers here too; the list is empty when no declared table belongs to the kind.
std::vector<const TableSchema*> SchemaRegistry::tables(DatabaseKind kind) const {
    std::vector<const TableSchema*> out;
    for (const auto& [name, t] : m_tables) {
        if (t->database() == kind) {
            out.push_back(t.get());
        }
    }
    return out;
}

}  // namespace quorvane::platform

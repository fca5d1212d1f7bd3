/*
 * Builds the SKUList work area and runs three modal pickers over it, handing the chosen code back
 * through the memvar `itemvalue` and the launcher's return value. A launcher first makes sure the
 * list exists, then constructs a screen, shows it and reads its result. The screens turn their
 * fields into a SkuListRows::Filter. SkuListRows counts the matches in SQL and reads them page by
 * page when a row is asked for. The sort order lives on the list table itself, so a change of
 * order takes effect once the filter is applied again. The department chosen is shared through
 * `deptname` and kept between lookups in the user's login row.
 */
#include "inventory/sku_lookup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "inventory/departments.h"
#include "inventory/sku_work_tables.h"
#include "core/grid_sort.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr const char* kSkuList = "SKUList";
// Rows are fetched in blocks of this size, so scrolling within a block costs no further query.
constexpr int64_t kPageRows = 256;
constexpr const char* kAllDepartments = "ALL";

/// The columns of the list a lookup reads, in SkuListRow's order.
constexpr std::string_view kRowFields[] = {"item",   "desc",    "onhand", "reserved", "onorder",
                                           "unlist", "taxable", "dept",   "setsku",   "sku"};

// The SQL column name of a field. The field must exist in the schema, because the pointer found is
// followed directly.
std::string column(const TableSchema& schema, std::string_view field) {
    return schema.field(field)->column();
}

/// The field and direction of a tag name as Sort_Grid_column names its tags: the field
/// itself ascending, "D" + the field descending; nullopt for any other name.
std::optional<std::pair<std::string, bool>> tagOrder(const TableSchema& schema,
                                                     std::string_view tag) {
    // The plain field name is tried before the "D" form, so "dept" and "desc" mean those fields
    // ascending and are not read as a descending "ept" or "esc". "ddesc" matches no field as it
    // stands, loses its first letter and gives desc descending.
    const std::string name = platform::lower(tag);
    if (name.empty()) {
        return std::nullopt;
    }
    if (schema.field(name) != nullptr) {
        return std::pair<std::string, bool>(name, false);
    }
    if (name.size() > 1 && name[0] == 'd' && schema.field(name.substr(1)) != nullptr) {
        return std::pair<std::string, bool>(name.substr(1), true);
    }
    return std::nullopt;
}

// A row of `ardepts` holds the name at index 0 and the code at index 1. A row past the end or
// without a code gives an empty string, which filteredDepartment passes on as no department
// filter.
std::string departmentCode(const Session& session, size_t row) {
    const auto& rows = session.arrays.ardepts;
    if (row >= rows.size() || rows[row].size() < 2) {
        return {};
    }
    return platform::alltrim(rows[row][1].isText() ? rows[row][1].text() : rows[row][1].display());
}

// A row without cells still yields an empty name, so positions in this list stay equal to
// positions in `ardepts`, which chooseDepartment relies on.
std::vector<std::string> departmentNames(const Session& session) {
    std::vector<std::string> names;
    for (const auto& row : session.arrays.ardepts) {
        names.push_back(
            row.empty() ? std::string()
                        : platform::alltrim(row[0].isText() ? row[0].text() : row[0].display()));
    }
    return names;
}

bool allDepartments(std::string_view code) {
    return platform::upper(platform::alltrim(code)) == kAllDepartments;
}

/// The department code a filter carries: none for "ALL".
std::string filteredDepartment(const Session& session, size_t row) {
    const std::string code = departmentCode(session, row);
    return allDepartments(code) ? std::string() : code;
}

/// A whole number laid out in a picture of 9s and commas ("99,999"): right-aligned,
/// grouped where the picture has commas; asterisks when it does not fit.
std::string pictureNumber(int64_t value, std::string_view picture) {
    // The digits are walked from the right and a comma goes in before every fourth, seventh and so
    // on. 12345 in "99,999" gives "12,345", which just fits. -12345 needs seven characters for six
    // places and shows as six asterisks, since the minus sign counts towards the width.
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped;
    int n = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (n > 0 && n % 3 == 0 && picture.find(',') != std::string_view::npos) {
            grouped.insert(grouped.begin(), ',');
        }
        grouped.insert(grouped.begin(), *it);
        ++n;
    }
    if (value < 0) {
        grouped.insert(grouped.begin(), '-');
    }
    if (grouped.size() > picture.size()) {
        return std::string(picture.size(), '*');
    }
    return platform::padLeft(grouped, picture.size());
}

/// A price in a floating-dollar picture ("$$,$$$.99"): the dollar sign before the figure,
/// two decimals, right-aligned; asterisks when it does not fit.
std::string pictureMoney(platform::Decimal value, std::string_view picture) {
    // The sign is taken off before grouping so that it is not counted as a digit, then put back
    // ahead of the dollar sign. 1234.5 in "$$,$$$.99" becomes "$1,234.50", exactly nine
    // characters. 12345.6 becomes "$12,345.60", one too many, and shows as nine asterisks.
    const std::string plain = value.round(2).toString(2);
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string body = negative ? plain.substr(1) : plain;
    const size_t point = body.find('.');
    std::string whole = body.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma belongs where the digits still to come are a multiple of three: for "1234" that
        // is at i = 1, with three left.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(whole[i]);
    }
    std::string shown = (negative ? "-$" : "$") + grouped + body.substr(point);
    if (shown.size() > picture.size()) {
        return std::string(picture.size(), '*');
    }
    return platform::padLeft(shown, picture.size());
}

/// The first `n` characters (UTF-8 aware) of a text.
std::string firstCharacters(std::string_view text, size_t n) {
    size_t at = 0;
    size_t count = 0;
    while (at < text.size() && count < n) {
        const auto c = static_cast<unsigned char>(text[at]);
        // The lead byte tells the length of the UTF-8 sequence, so a character is not cut in half.
        // The bound below covers a sequence that breaks off at the end of the text.
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return std::string(text.substr(0, std::min(at, text.size())));
}

// The area is looked up at each use instead of being kept, because the list can be closed and
// built again. Null means that no list is open.
Table* openList(Session& session) {
    return session.area(kSkuList);
}

/// A code of the list blank-padded to its field's width, as the list holds it.
std::string asStored(Session& session, const std::string& code, std::string_view field) {
    Table* list = openList(session);
    // An empty code stays empty instead of becoming a string of blanks, so "nothing chosen" can
    // still be told from a code.
    if (code.empty() || list == nullptr) {
        return code;
    }
    return platform::padRight(code, static_cast<size_t>(list->schema().field(field)->width));
}

void setItemvalue(Session& session, const std::string& value) {
    session.setMemvar("itemvalue", Value(value));
}

/// The caller's keys put aside and the application's bound again, F2 left unassigned.
void putKeysAside(Session& session) {
    // restoreKeys pops one level afterwards, so the hook has to leave the key stack one level
    // deeper, as the plain push does.
    if (session.hooks.resetMainKeys) {
        session.hooks.resetMainKeys(session);
    } else {
        session.keys.push();
    }
    (void)session.keys.unbind("F2");
}

// F3 is unbound after the pop, so it ends up unassigned even if the caller had bound it.
void restoreKeys(Session& session) {
    (void)session.keys.pop();
    (void)session.keys.unbind("F3");
}

/// Puts the keys back however the lookup ends.
class KeysAside {
public:
    explicit KeysAside(Session& session) : m_session(session) { putKeysAside(session); }
    ~KeysAside() { restoreKeys(m_session); }
    // Copying is ruled out because a second destructor would pop a level of keys that belongs to
    // someone else.
    KeysAside(const KeysAside&) = delete;
    KeysAside& operator=(const KeysAside&) = delete;

private:
    Session& m_session;
};

/// The list as the SQL of the work tables names it.
std::string listTable(Table& list) {
    return list.database().qualified(list.physicalName());
}

}  // namespace

// Text is returned as stored, with its padding. A missing or non-text `itemvalue` reads as empty,
// unlike in lookupChoice, which also converts numbers.
std::string itemvalueText(const Session& session) {
    const Value* value = session.memvar("itemvalue");
    return value != nullptr && value->isText() ? value->text() : std::string();
}

std::string lookupChoice(Session& session, std::string_view module,
                         const std::vector<Value>& arguments) {
    // Cleared before the run, so that a module that ends without choosing, or does not run, cannot
    // pass off an earlier choice as its own. The outcome of the run itself is ignored; what counts
    // is what `itemvalue` holds afterwards.
    session.setMemvar("itemvalue", Value(std::string()));
    (void)session.modules.run(session, module, arguments);
    const Value* chosen = session.memvar("itemvalue");
    if (chosen == nullptr) {
        return {};
    }
    if (chosen->isText()) {
        return platform::alltrim(chosen->text());
    }
    // A lookup may hand a number back as a number.
    return chosen->isNumeric() ? std::to_string(platform::integerOf(*chosen)) : std::string();
}

// --- SkuListRows ------------------------------------------------------------------------------

std::string SkuListRows::whereClause(std::vector<Value>& params) const {
    // Builds the condition text and fills `params` in step with it. A value must be added in the
    // same order as its placeholder appears, since binding goes by position. The list must be
    // open. With no filter set the result is empty and the whole list matches.
    Table* list = openList(m_session);
    const TableSchema& schema = list->schema();
    const platform::Dialect& dialect = list->database().connection().dialect();
    std::vector<std::string> conditions;
    // Upper-cases both the column and the typed text, so the match ignores case, and adds the
    // pattern to `params` as it returns the condition.
    auto like = [&](std::string_view field, const std::string& text, platform::LikeMatch match) {
        params.emplace_back(platform::likePattern(platform::upper(text), match));
        return dialect.likeCondition("upper(" + column(schema, field) + ")");
    };
    if (!m_filter.itemPrefix.empty()) {
        conditions.push_back(like("item", m_filter.itemPrefix, platform::LikeMatch::Prefix));
    }
    // Each text becomes a condition of its own, so "red" and "lamp" find "Lamp, red" as well as
    // "Red lamp".
    for (const std::string& text : m_filter.descAll) {
        conditions.push_back(like("desc", text, platform::LikeMatch::Contains));
    }
    if (!m_filter.descAny.empty()) {
        std::string any;
        for (const std::string& text : m_filter.descAny) {
            any += (any.empty() ? "(" : " OR ") + like("desc", text, platform::LikeMatch::Contains);
        }
        // The parentheses are needed because AND binds tighter than OR. Without them a match on
        // the first text would escape the department condition that follows.
        conditions.push_back(any + ")");
    }
    if (!m_filter.dept.empty()) {
        params.emplace_back(m_filter.dept);
        conditions.push_back(column(schema, "dept") + " = ?");
    }
    std::string where;
    for (const std::string& condition : conditions) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
    }
    return where;
}

std::string SkuListRows::orderClause() const {
    Table* list = openList(m_session);
    // The list's current tag decides the order; a tag that names no field falls back to record
    // order.
    const auto order = tagOrder(list->schema(), list->order());
    if (!order) {
        return " ORDER BY _recno";
    }
    const char* direction = order->second ? " DESC" : "";
    // `_recno` breaks ties, which gives equal values a fixed order. Without it, pages read by
    // separate LIMIT/OFFSET queries could repeat or skip rows. It takes the same direction, so
    // descending is the exact reverse of ascending.
    return " ORDER BY " + column(list->schema(), order->first) + direction + ", _recno" + direction;
}

void SkuListRows::apply(const Filter& filter) {
    // Old pages and the count go before the list is looked up, so a closed list shows as empty
    // rather than with earlier rows. The count uses the same whereClause as readPage, which keeps
    // row numbers and pages in agreement.
    m_filter = filter;
    m_pages.clear();
    m_count = 0;
    Table* list = openList(m_session);
    if (list == nullptr) {
        return;
    }
    std::vector<Value> params;
    const std::string where = whereClause(params);
    auto count =
        list->database().connection().prepare("SELECT count(*) FROM " + listTable(*list) + where);
    count->bindAll(params);
    if (count->step()) {
        m_count = count->columnInt(0);
    }
}

std::vector<SkuListRow> SkuListRows::readPage(int64_t first) {
    // Reads up to kPageRows rows from offset `first`. The column numbers below follow kRowFields,
    // so a change there must be made here too. The limit and offset are added after the filter's
    // values because their placeholders come last in the statement.
    Table* list = openList(m_session);
    const TableSchema& schema = list->schema();
    std::string columns;
    for (std::string_view field : kRowFields) {
        columns += (columns.empty() ? "" : ", ") + column(schema, field);
    }
    std::vector<Value> params;
    const std::string where = whereClause(params);
    params.emplace_back(kPageRows);
    params.emplace_back(first);
    auto read =
        list->database().connection().prepare("SELECT " + columns + " FROM " + listTable(*list) +
                                              where + orderClause() + " LIMIT ? OFFSET ?");
    read->bindAll(params);
    std::vector<SkuListRow> rows;
    const int priceDecimals = schema.field("unlist")->decimals;
    while (read->step()) {
        SkuListRow r;
        r.item = read->columnText(0);
        r.desc = read->columnText(1);
        r.onhand = read->columnInt(2);
        r.reserved = read->columnInt(3);
        r.onorder = read->columnInt(4);
        r.unlist = read->column(5, platform::ValueKind::Number, priceDecimals).decimal();
        r.taxable = read->column(6, platform::ValueKind::Logical).logical();
        r.dept = read->columnText(7);
        r.setsku = read->column(8, platform::ValueKind::Logical).logical();
        r.sku = read->columnText(9);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Returns a reference into the page cache. It holds until the pages are dropped, either by apply
// or by a later call that needs a new page, so callers should use it at once or copy it. A row
// outside the list gives a shared blank row.
const SkuListRow& SkuListRows::row(int64_t row) {
    static const SkuListRow kBlank;
    if (row < 0 || row >= m_count || openList(m_session) == nullptr) {
        return kBlank;
    }
    // Rounds down to the start of the page: row 700 belongs to the page starting at 512 and is its
    // element 188.
    const int64_t first = row / kPageRows * kPageRows;
    auto page = m_pages.find(first);
    if (page == m_pages.end()) {
        // Only a few pages are kept: a user paging through a long list reads it again.
        if (m_pages.size() > 16) {
            // The cache is emptied whole when a new page is wanted and 17 are held, that is 4,352
            // rows. This must come before the insert, or the page just read would be lost.
            m_pages.clear();
        }
        page = m_pages.emplace(first, readPage(first)).first;
    }
    const size_t at = static_cast<size_t>(row - first);
    // The page can come back shorter than the count promised if the list changed in between; the
    // blank row stands in then.
    return at < page->second.size() ? page->second[at] : kBlank;
}

// --- the department memory --------------------------------------------------------------------

size_t rememberedDepartment(Session& session) {
    // Stays 0 when there is no login row or the row has no `lastskudpt` field. rememberDepartment
    // saves row + 1, so the first department is stored as 1 and 0 is left to mean nothing
    // remembered.
    int64_t remembered = 0;
    if (Table* logins = core::userLoginRow(session)) {
        if (logins->record().has("lastskudpt")) {
            remembered = logins->get("lastskudpt").integer();
        }
    }
    return departmentRow(session, remembered);
}

void rememberDepartment(Session& session, size_t row) {
    if (Table* logins = core::userLoginRow(session)) {
        if (logins->record().has("lastskudpt")) {
            // The user's row held elsewhere (the same login on another workstation)
            // costs only the remembered department, never the choice.
            (void)platform::unlessRecordLocked(
                [&] { logins->replace("lastskudpt", Value(static_cast<int64_t>(row) + 1)); });
        }
    }
}

// --- sku_lookup -------------------------------------------------------------------------------

SkuLookup::SkuLookup(Session& session) : m_session(session), m_rows(session) {
    // The department list must be loaded and SKUList built before this point. The department comes
    // first because both `deptname` and the first filter derive from it.
    m_department = rememberedDepartment(session);
    session.setMemvar("deptname", Value(departmentCode(session, m_department)));
    applyFilters();
}

std::vector<std::string> SkuLookup::departments() const {
    return departmentNames(m_session);
}

// A row outside the department list leaves the choice as it was, though the filter is still
// applied again. `deptname` receives the code as listed, "ALL" included, while the filter leaves
// "ALL" out.
void SkuLookup::chooseDepartment(size_t row) {
    guarded([&] {
        if (row < m_session.arrays.ardepts.size()) {
            m_department = row;
            m_session.setMemvar("deptname", Value(departmentCode(m_session, row)));
        }
        applyFilters();
    });
}

// Builds the filter afresh from the screen's fields. The second description counts only when the
// first is filled: "red" and "lamp" must both occur in AND mode, either suffices in OR mode, and
// "lamp" alone in the second field filters nothing. The highlight returns to the first row, or to
// -1 when nothing matches.
void SkuLookup::applyFilters() {
    SkuListRows::Filter filter;
    filter.itemPrefix = platform::alltrim(m_item);
    const std::string first = platform::alltrim(m_desc1);
    const std::string second = platform::alltrim(m_desc2);
    if (!first.empty()) {
        if (second.empty()) {
            filter.descAll = {first};
        } else if (m_orMode) {
            filter.descAny = {first, second};
        } else {
            filter.descAll = {first, second};
        }
    }
    filter.dept = filteredDepartment(m_session, m_department);
    m_rows.apply(filter);
    m_current = m_rows.count() > 0 ? 0 : -1;
}

// The mode affects the result only while both description fields are filled, but the highlight
// goes back to the first row regardless.
void SkuLookup::toggleOrAnd() {
    guarded([&] {
        m_orMode = !m_orMode;
        applyFilters();
    });
}

void SkuLookup::leaveDesc2() {
    guarded([&] {
        applyFilters();
        m_focus = Focus::List;
    });
}

// Empties the three text fields. The department, the OR/AND mode and the sort order stay as they
// are.
void SkuLookup::clearFilters() {
    guarded([&] {
        m_item.clear();
        m_desc1.clear();
        m_desc2.clear();
        applyFilters();
        m_focus = Focus::Item;
    });
}

void SkuLookup::sortBy(std::string_view field) {
    guarded([&] {
        if (Table* list = openList(m_session)) {
            core::Sort_Grid_column(*list, field);
        }
        // The filter has not changed, but the cached pages still hold rows in the old order, so
        // they must be dropped.
        applyFilters();
    });
}

std::pair<std::string, bool> SkuLookup::sortOrder() const {
    Table* list = openList(m_session);
    if (list == nullptr) {
        return {};
    }
    // An empty name means that no column carries the sort: the list is closed or its tag names no
    // field.
    return tagOrder(list->schema(), list->order()).value_or(std::pair<std::string, bool>{});
}

// The order here must match the order of the values in cells, as the two are paired by position.
const std::vector<SkuLookup::Column>& SkuLookup::columns() {
    static const std::vector<Column> kColumns = {
        {"Item", "item"},         {"Description", "desc"}, {"Inventory", "onhand"},
        {"Reserved", "reserved"}, {"Price", "unlist"},     {"Taxable?", "taxable"},
        {"Dept", "dept"},         {"Set?", "setsku"},      {"On Order", "onorder"}};
    return kColumns;
}

std::vector<std::string> SkuLookup::cells(int64_t row) {
    const SkuListRow& r = m_rows.row(row);
    return {r.item,
            r.desc,
            std::to_string(r.onhand),
            std::to_string(r.reserved),
            pictureMoney(r.unlist, "$$$,$$$.99"),
            r.taxable ? "Yes" : "No",
            r.dept,
            r.setsku ? "Yes" : "No",
            std::to_string(r.onorder)};
}

// A row outside the filtered list is ignored and the highlight stays.
void SkuLookup::setCurrent(int64_t row) {
    if (row >= 0 && row < m_rows.count()) {
        m_current = row;
    }
}

std::string SkuLookup::currentItem() {
    return m_current < 0 ? std::string() : m_rows.row(m_current).item;
}

void SkuLookup::select() {
    guarded([&] {
        // The code is padded back to the field's width, so `itemvalue` and the result both carry
        // trailing blanks. On an empty list both are empty. The department is remembered here but
        // not in exit, so leaving without a choice keeps the one saved before.
        const std::string item = asStored(m_session, currentItem(), "item");
        setItemvalue(m_session, item);
        rememberDepartment(m_session, m_department);
        m_result = item;
        close();
    });
}

void SkuLookup::exit() {
    setItemvalue(m_session, "");
    m_result.clear();
    close();
}

void SkuLookup::fileExit() {
    exit();
}

void SkuLookup::skuNotes() {
    guarded([&] {
        // Trimming serves only the test for an empty choice; the notes module receives the code as
        // the row holds it.
        const std::string item = platform::alltrim(currentItem());
        if (item.empty()) {
            m_session.ui().message(std::string(kSelectItemFirstText));
            return;
        }
        (void)m_session.modules.run(m_session, "itemnote", {Value(currentItem())});
    });
}

void SkuLookup::showManual() {
    guarded([&] { (void)m_session.modules.run(m_session, "manual"); });
}

void SkuLookup::showAbout() {
    guarded([&] { (void)m_session.modules.run(m_session, "about"); });
}

// Passes a key to the session's bindings, among them the F3 and F5 that sku_lookup ties to this
// screen.
bool SkuLookup::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(key); });
    return taken;
}

// --- skulkup and skulkup2 ---------------------------------------------------------------------

SkuListLookup::SkuListLookup(Session& session, Kind kind)
    : m_session(session), m_kind(kind), m_rows(session) {
    // As in SkuLookup, the list must exist and the departments be loaded beforehand. The first
    // view is limited to the remembered department.
    m_department = rememberedDepartment(session);
    session.setMemvar("deptname", Value(departmentCode(session, m_department)));
    SkuListRows::Filter filter;
    filter.dept = filteredDepartment(session, m_department);
    m_rows.apply(filter);
    showFirst();
}

std::string_view SkuListLookup::title() const {
    return m_kind == Kind::Items ? kSkuItemLookupTitle : kSkuLookup2Title;
}

std::string_view SkuListLookup::heading() const {
    return m_kind == Kind::Items ? kSkuItemLookupHeading : kSkuLookup2Heading;
}

std::vector<std::string> SkuListLookup::columns() const {
    return {m_kind == Kind::Items ? "ITEM" : "SKU",
            "DESCRIPTION",
            "INVENTORY",
            "RESERVED",
            "LIST PRICE",
            "TAXABLE?"};
}

std::vector<std::string> SkuListLookup::cells(int64_t row) {
    const SkuListRow& r = m_rows.row(row);
    // Codes and descriptions are cut to fixed widths for display, so a choice must be taken from
    // value, not from these cells. A set gives up six characters of its description, 24 instead of
    // 30, to make room for the prefix.
    const std::string code =
        m_kind == Kind::Items ? firstCharacters(r.item, 16) : firstCharacters(r.sku, 18);
    const std::string desc = r.setsku ? std::string(kListSetPrefix) + firstCharacters(r.desc, 24)
                                      : firstCharacters(r.desc, 30);
    return {code,
            desc,
            pictureNumber(r.onhand, "99,999"),
            pictureNumber(r.reserved, "9,999"),
            pictureMoney(r.unlist, "$$,$$$.99"),
            r.taxable ? "Yes" : "No"};
}

std::vector<std::string> SkuListLookup::departments() const {
    return departmentNames(m_session);
}

void SkuListLookup::chooseDepartment(size_t row) {
    guarded([&] {
        if (row < m_session.arrays.ardepts.size()) {
            m_department = row;
            m_session.setMemvar("deptname", Value(departmentCode(m_session, row)));
        }
        // Starts from an empty filter, so a description search made before no longer applies.
        SkuListRows::Filter filter;
        filter.dept = filteredDepartment(m_session, m_department);
        m_rows.apply(filter);
        showFirst();
    });
}

void SkuListLookup::leaveDesc() {
    guarded([&] {
        const std::string text = platform::alltrim(m_desc);
        // An empty field leaves the list alone. Otherwise the new filter holds just the
        // description, so the search runs across departments even though m_department keeps its
        // row.
        if (text.empty()) {
            return;
        }
        SkuListRows::Filter filter;
        filter.descAll = {text};
        m_rows.apply(filter);
        showFirst();
    });
}

// Highlights the first row without touching m_pending, which moveTo alone fills. Opening or
// filtering the list therefore does not count as having picked a line.
void SkuListLookup::showFirst() {
    m_current = m_rows.count() > 0 ? 0 : -1;
}

// The full code in stored width, from the item or the SKU according to the kind; empty when the
// row is outside the list, as with -1.
std::string SkuListLookup::value(int64_t row) {
    if (row < 0 || row >= m_rows.count()) {
        return {};
    }
    const SkuListRow& r = m_rows.row(row);
    return m_kind == Kind::Items ? asStored(m_session, r.item, "item")
                                 : asStored(m_session, r.sku, "sku");
}

void SkuListLookup::moveTo(int64_t row) {
    guarded([&] {
        if (row >= 0 && row < m_rows.count()) {
            m_current = row;
            m_pending = value(row);
        }
    });
}

// Shared by select, cancel and fileExit, so the department is remembered even when the user
// cancels, unlike in SkuLookup.
void SkuListLookup::finish() {
    rememberDepartment(m_session, m_department);
    close();
}

void SkuListLookup::select() {
    guarded([&] {
        const std::string chosen = value(m_current);
        // A code made of blanks is stored as empty. Otherwise `itemvalue` keeps the padding while
        // the result is trimmed, so the two may differ in length.
        setItemvalue(m_session, platform::alltrim(chosen).empty() ? std::string() : chosen);
        m_result = platform::alltrim(chosen);
        finish();
    });
}

void SkuListLookup::cancel() {
    guarded([&] {
        setItemvalue(m_session, "");
        m_result.clear();
        finish();
    });
}

void SkuListLookup::fileExit() {
    guarded([&] {
        // Leaves with the last line moved to as the result, or an empty one if the user never
        // moved. `itemvalue` is blanked for Kind::Skus; for Kind::Items it keeps what it held.
        if (m_kind == Kind::Skus) {
            setItemvalue(m_session, "");
        }
        m_result = platform::alltrim(m_pending);
        finish();
    });
}

// --- building the lists -----------------------------------------------------------------------

bool CreateSkuLookupList(Session& session) {
    // Succeeds only when the build reports success and the area is really open, because setOrder
    // below needs the table.
    if (!CreateSkuLookupList(session, SkuLookupListShape{std::string(kKitPrefix)}) ||
        openList(session) == nullptr) {
        return false;
    }
    (void)openList(session)->setOrder("item");
    return true;
}

// Builds SKUList with one line per SKU, joining the master row to one catalog row. Both ways out
// leave a SKUList area open, empty if a source table is missing, so skulkup2 can open its screen
// without a check. In SQL mode the two tables must already be open as areas; otherwise they are
// opened from the data directory.
void CreateSkuCursor(Session& session) {
    Table* skus = nullptr;
    Table* skumast = nullptr;
    if (session.sql.glsql) {
        skus = session.area("skus");
        skumast = session.area("skumast");
    } else {
        skus = core::openedTable(session, "skus", session.dataSet.datadir);
        skumast = core::openedTable(session, "skumast", session.dataSet.datadir);
    }
    std::shared_ptr<const TableSchema> layout = session.store().registry().layout(kSkuList);
    // Adding an area may move the selection, so the caller's is noted here and put back on both
    // ways out.
    const std::string selected = session.selected();
    session.closeArea(kSkuList);
    if (skus == nullptr || skumast == nullptr) {
        session.addArea(platform::WorkTable::create(session.store().work(), layout));
        session.select(selected);
        return;
    }
    const TableSchema& s = skus->schema();
    const TableSchema& m = skumast->schema();
    auto sc = [&](const char* field) { return "c." + column(s, field); };
    auto mc = [&](const char* field) { return "m." + column(m, field); };
    // The alias catalog row (item = SKU) speaks for its SKU, else the first in natural order.
    const std::string catalog = "SELECT " + column(s, "sku") + ", " + column(s, "descrip") + ", " +
                                column(s, "cat_unlist") + ", " + column(s, "active") +
                                ", ROW_NUMBER() OVER (PARTITION BY " + column(s, "sku") +
                                " ORDER BY CASE WHEN " + column(s, "item") + " = " +
                                column(s, "sku") + " THEN 0 ELSE 1 END, _recno) AS rn FROM " +
                                skus->database().qualified(skus->physicalName());
    // The computed columns have no alias, so the values must stand in the order of the layout. The
    // sixth is what is free to sell: 10 on hand, 2 safety stock and 3 reserved give 5. The join
    // keeps catalog row 1 of each SKU, so a SKU with items A1 and B7 appears once, and one without
    // a catalog item is left out.
    const std::string sql =
        "SELECT " + mc("sku") + ", " + sc("descrip") + ", " + sc("cat_unlist") + ", " +
        mc("onhand") + ", " + mc("reserved") + ", " + mc("onhand") + " - " + mc("safestk") + " - " +
        mc("reserved") + ", " + mc("unlist") + ", " + mc("taxable") + ", " + mc("dept") + ", " +
        mc("setsku") + ", " + mc("safestk") + ", " + mc("onorder") + ", " + sc("active") + ", " +
        mc("active") + ", (" + sc("active") + " AND " + mc("active") + "), " + mc("sku") +
        " FROM " + skumast->database().qualified(skumast->physicalName()) + " m JOIN (" + catalog +
        ") c ON c." + column(s, "sku") + " = " + mc("sku") + " AND c.rn = 1";
    Table& list =
        session.addArea(platform::WorkTable::fromQuery(session.store().work(), layout, sql, {}));
    (void)list.setOrder("sku");
    list.goTop();
    session.select(selected);
}

// --- the launchers ----------------------------------------------------------------------------

std::string sku_lookup(Session& session, const std::vector<Value>& arguments) {
    (void)arguments;  // the item typed so far does not position the list
    // Declared before the lookup, so it is destroyed after it, and the early return below restores
    // the keys as well. The F3 and F5 bindings refer to the local lookup and must not outlive this
    // call.
    KeysAside keys(session);
    bool built = false;
    {
        // The inner block ends the wait notice before a message or the screen appears.
        platform::WaitNotice wait(session.ui(), std::string(kItemLookupWaitText));
        built = CreateSkuLookupList(session);
    }
    if (!built) {
        session.ui().message(std::string(kNoLookupCursorText) + "SKU_LOOKUP");
        setItemvalue(session, "");
        return {};
    }
    // Built only now because the constructor already counts the rows of the list.
    SkuLookup lookup(session);
    (void)session.keys.bind("F3", [&lookup] { lookup.focusItem(); });
    (void)session.keys.bind("F5", [&lookup] { lookup.select(); });
    session.screens().show(lookup);
    return lookup.result();
}

std::string skulkup(Session& session, const std::vector<Value>& arguments) {
    (void)arguments;  // the vendor number does not filter the list
    // A list already open is used as it stands, with its rows and order; the build and the item
    // order apply only when none is open.
    if (openList(session) == nullptr) {
        bool built = false;
        {
            platform::WaitNotice wait(session.ui(), std::string(kSkuLookupWaitText));
            built = CreateRemoteCursor(session, {Value("SKULIST")});
        }
        if (!built || openList(session) == nullptr) {
            session.ui().message(std::string(kNoLookupCursorText) + "SKULKUP");
            setItemvalue(session, "");
            return {};
        }
        (void)openList(session)->setOrder("item");
    }
    SkuListLookup lookup(session, SkuListLookup::Kind::Items);
    session.screens().show(lookup);
    return lookup.result();
}

// Rebuilds the list on each call, unlike skulkup, because CreateSkuCursor closes the area and
// fills it with one line per SKU.
std::string skulkup2(Session& session) {
    {
        platform::WaitNotice wait(session.ui(), std::string(kSkuLookupWaitText));
        CreateSkuCursor(session);
    }
    SkuListLookup lookup(session, SkuListLookup::Kind::Skus);
    session.screens().show(lookup);
    return lookup.result();
}

// The modules drop the functions' return values, so a caller that goes through the module table
// gets the choice from `itemvalue`, as lookupChoice does.
void registerSkuLookupModules(core::Modules& modules) {
    const auto lookup = [](Session& session, const std::vector<Value>& arguments) {
        (void)sku_lookup(session, arguments);
    };
    modules.add("SKU_LOOKUP", lookup);
    modules.add("skulkup", [](Session& session, const std::vector<Value>& arguments) {
        (void)skulkup(session, arguments);
    });
    modules.add("skulkup2",
                [](Session& session, const std::vector<Value>&) { (void)skulkup2(session); });
}

}  // namespace quorvane::inventory

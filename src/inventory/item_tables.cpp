/*
 * Reads rows by item or SKU code and keeps the `skus` rows of a master in step with it: one
 * function adds the alias row, another copies the description to the items of the SKU, and a third
 * finds the notice in force on a given day. Key reads go through rowsByKey, which applies
 * itemCode, so trimming and the width limit are the same for each. The two writers take an
 * optional HeldNotices; a caller that holds tables passes one and calls show() after its own write
 * has ended.
 */
#include "inventory/item_tables.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "inventory/sku_work_tables.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kSkusSku = "SKUS_SKU";

/// The text of a field of the caller's copy of a master; empty when the copy lacks it.
Value fieldOf(const Record& record, std::string_view field) {
    return record.has(field) ? record.get(field) : Value();
}

using platform::textOf;

/// Puts a table back in the place it was found (a row appended meanwhile moves it).
class KeepPosition {
public:
    // The place is taken here, so the object has to be built before anything moves the table.
    explicit KeepPosition(Table& table) : m_table(table), m_position(table.position()) {}
    ~KeepPosition() {
        // Past the last row there is no record to return to. Going to the bottom and one step on
        // reaches the end as it is now, also when a row was appended in between.
        if (m_position.eof) {
            m_table.goBottom();
            m_table.skip();
        } else {
            m_table.restore(m_position);
        }
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    Table& m_table;
    Table::Position m_position;
};

// With a null `held` the box goes straight to the user; otherwise only the text is stored and
// nothing waits.
void systemMessage(Session& session, HeldNotices* held, std::string text) {
    if (held != nullptr) {
        held->systemBox(std::move(text));
        return;
    }
    platform::SystemBox box;
    box.text = std::move(text);
    (void)session.ui().systemBox(box);
}

void message(Session& session, HeldNotices* held, std::string text) {
    if (held != nullptr) {
        held->message(std::move(text));
    } else {
        session.ui().message(text);
    }
}

}  // namespace

void HeldNotices::show(platform::Ui& ui) const {
    // Showing does not empty the list, so a second call would put the same texts up again.
    for (const Notice& notice : m_notices) {
        if (notice.systemBox) {
            platform::SystemBox box;
            box.text = notice.text;
            (void)ui.systemBox(box);
        } else {
            ui.message(notice.text);
        }
    }
}

Table* itemMap(Session& session) {
    // In SQL mode nothing is opened here: the caller gets the area the session already has, and
    // must be ready for nullptr.
    if (session.sql.glsql) {
        return session.area("skus");
    }
    return core::openedTable(session, "skus", session.dataSet.datadir);
}

Table* stockRecords(Session& session) {
    if (session.sql.glsql) {
        return session.area("skumast");
    }
    return core::openedTable(session, "skumast", session.dataSet.datadir);
}

std::optional<std::string> itemCode(std::string_view typed) {
    // Trimming comes before the width test: 18 characters followed by 3 blanks pass, 19 characters
    // do not. A blank code gives an empty string, not nullopt, so a caller that needs a real code
    // tests for both.
    std::string code = platform::rtrim(typed);
    if (code.size() > kItemCodeWidth) {
        return std::nullopt;
    }
    return code;
}

std::string textField(const platform::Record& row, std::string_view field) {
    if (!row.has(field)) {
        return {};
    }
    const Value& value = row.get(field);
    return value.isText() ? value.text() : std::string();
}

std::vector<std::vector<Value>> rowsByKey(Table& table, std::string_view keyField,
                                          std::string_view key,
                                          const std::vector<std::string_view>& fields,
                                          size_t limit) {
    std::optional<std::string> code = itemCode(key);
    // An unknown key field gives no rows here instead of an error. An empty code is not refused,
    // so a caller that must not look up a blank key has to test for it.
    if (!code || table.schema().field(keyField) == nullptr || limit == 0) {
        return {};
    }
    // The table's view holds the live rows only; a work table has no deleted rows.
    return platform::selectRows(table.database(), table.schema(), table.physicalName(),
                                {{keyField, Value(*code)}}, fields, limit);
}

int AddChildSKU(Session& session, const Record& master, HeldNotices* held) {
    if (session.sql.glsql) {
        message(session, held, std::string(kAliasSqlModeText));
        return 0;
    }
    const std::optional<std::string> sku = itemCode(textOf(fieldOf(master, "sku")));
    if (!sku || sku->empty()) {
        message(session, held, std::string(kAliasNoSkuText));
        return -1;
    }
    Table* skus = core::openedTable(session, "skus", session.dataSet.datadir);
    if (skus == nullptr) {
        return -1;
    }
    Record row(skus->schema());
    const Value description = fieldOf(master, "defaultdsc");
    row.set("item", Value(*sku));
    row.set("sku", Value(*sku));
    for (const char* field : {"desc", "descrip", "desc_"}) {
        row.set(field, description);
    }
    row.set("active", Value(true));
    // A field the master's copy lacks is left out, and the row keeps the value a new Record starts
    // with.
    for (const char* field : {"unlist", "entdate", "sales_id"}) {
        if (master.has(field)) {
            row.set(field, master.get(field));
        }
    }

    bool exists = false;
    bool written = false;
    {
        KeepPosition keep(*skus);
        written = platform::runSerialWrite(*skus, [&] {
            exists = !rowsByKey(*skus, "item", *sku, {"item"}, 1).empty();
            if (!exists) {
                (void)skus->append(row);
            }
        });
    }
    // The messages wait for the user, so they come after the write has let go of the table.
    if (!written) {
        // Tested before `exists`, which still holds its starting false when the write never ran.
        message(session, held, std::string(kAliasLockedText));
        return -1;
    }
    if (exists) {
        message(session, held, std::string(kAliasExistsText));
        return -1;
    }
    return 0;
}

int updateChildSKU(Session& session, const Record& master, HeldNotices* held) {
    const std::string sku = textOf(fieldOf(master, "sku"));
    const Value description = fieldOf(master, "defaultdsc");
    Table* skus = itemMap(session);
    if (skus == nullptr || sku.empty()) {
        return 0;
    }
    // The item numbers are gathered before any row is written, so the loop below works from a
    // fixed list while the tables change.
    std::vector<std::string> items;
    for (const auto& row : rowsByKey(*skus, "sku", sku, {"item"}, SIZE_MAX)) {
        items.push_back(textOf(row[0]));
    }
    bool changed = false;
    for (const std::string& item : items) {
        if (!SetSKUS_SKUCursorByItem(session, {Value(item)})) {
            systemMessage(session, held, std::string(kChildNotFoundText) + item);
            continue;
        }
        Table* work = session.area(kSkusSku);
        if (work == nullptr || work->eof()) {
            systemMessage(session, held, std::string(kChildNotFoundText) + item);
            continue;
        }
        // The old text is read before replace() overwrites it; afterwards the two would always be
        // equal. One differing item sets the flag for the whole run.
        if (textOf(work->get("desc")) != textOf(description)) {
            changed = true;
        }
        // The columns of the work table depend on the storage mode, so each name is looked up in
        // its schema before it is written.
        std::vector<std::pair<std::string, Value>> fields;
        for (const char* field : {"desc", "descrip", "desc_"}) {
            if (work->schema().field(field) != nullptr) {
                fields.emplace_back(field, description);
            }
        }
        work->replace(fields);
        (void)TableUpdateRemoteCursor(session, {Value(kSkusSku), Value(true)});
    }
    // Done once, after the loop: 5 changed items cost one fetch, and none is made when the
    // descriptions were already the same.
    if (changed) {
        (void)RequeryRemoteCursor(session, {Value("SKUS")});
    }
    return 0;
}

std::optional<std::string> activeSkuNotice(Session& session, std::string_view sku,
                                           platform::Date today) {
    const std::optional<std::string> code = itemCode(sku);
    if (!code || code->empty()) {
        return std::nullopt;
    }
    Table* notices = core::openedTable(session, "skumast_more_data", session.dataSet.datadir);
    // When the table cannot be opened the answer is simply that there is no notice.
    if (notices == nullptr) {
        return std::nullopt;
    }
    // All rows of the SKU are tried, as an expired one may stand before the one in force; the
    // first that passes wins.
    for (const auto& row : rowsByKey(*notices, "sku", *code,
                                     {"active", "warning", "start_date", "stop_date"}, SIZE_MAX)) {
        // A value of another type is read as inactive, as empty text or as a default date, so each
        // getter is called only for the type it fits.
        const bool active = row[0].isLogical() && row[0].logical();
        const std::string warning = row[1].isText() ? row[1].text() : std::string();
        const platform::Date start = row[2].isDate() ? row[2].date() : platform::Date();
        const platform::Date stop = row[3].isDate() ? row[3].date() : platform::Date();
        const bool blank = warning.find_first_not_of(" \t\r\n") == std::string::npos;
        // Both ends count: a notice from 1 March to 31 March shows on 31 March and no longer on 1
        // April.
        if (active && !blank && start <= today && today <= stop) {
            return warning;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::inventory

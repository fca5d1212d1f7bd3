/*
 * Looks up, edits and stores ad categories, each a code with a description. The lookups and
 * `save()` open `adcategories` apart from the session's work areas, and a missing table is an
 * ordinary case that yields no description and no write. The edit screen keeps the code and
 * description in memory until `save()`, while its changed and adding marks decide which controls
 * work and whether leaving asks a question. The launcher shows the screen and hands back the code
 * it ends with.
 */
#include "marketing/ad_categories.h"

#include <memory>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kTable = "adcategories";

// Gives 0 when the table or the field is not declared; the setters then refuse every non-empty
// text.
int fieldWidth(core::Session& session, const char* field) {
    const platform::TableSchema* schema = session.store().registry().find(kTable);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : def->width;
}

/// The table opened apart from the work areas on its code tag; nullptr when it is not there.
std::unique_ptr<Table> openCategories(core::Session& session) {
    if (!adCategoriesPresent(session)) {
        return nullptr;
    }
    return core::openDataSetApart(session, kTable, "_adcatae", "adcategory");
}

// Searches in the order the table was opened with, which `openCategories` sets to the code tag.
bool seekCode(Table& table, const std::string& code) {
    return table.seek(Value(code), platform::SeekMode::Exact);
}

}  // namespace

// Needs the folder's database, the declaration and the table itself; if one is missing the answer
// is false and `openCategories` opens nothing.
bool adCategoriesPresent(core::Session& session) {
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(kTable);
    return db != nullptr && schema != nullptr && db->hasTable(*schema);
}

std::optional<std::string> adCategoryDescription(core::Session& session, std::string_view code) {
    std::unique_ptr<Table> table = openCategories(session);
    if (table == nullptr || !seekCode(*table, platform::alltrim(code))) {
        return std::nullopt;
    }
    return platform::rtrim(table->get("adcatdesc").text());
}

// --- the screen ---------------------------------------------------------------------------

AdCategoryEdit::AdCategoryEdit(core::Session& session, std::string_view code, int codeWidth)
    : m_session(session), m_codeWidth(fieldWidth(session, "adcategory")) {
    // The caller can narrow the code but not widen it: with a field of 10, a `codeWidth` of 6
    // gives 6, while 0 or 12 leaves 10.
    if (codeWidth > 0 && codeWidth < m_codeWidth) {
        m_codeWidth = codeWidth;
    }
    // A code too long for the width is dropped whole, not cut, since a cut code could match a
    // different category. The screen then opens empty with both marks clear.
    const std::string given = platform::upper(platform::alltrim(code));
    if (platform::charCount(given) <= static_cast<size_t>(m_codeWidth)) {
        m_code = given;
    }
    if (m_code.empty()) {
        return;
    }
    if (const std::optional<std::string> stored = adCategoryDescription(m_session, m_code)) {
        m_desc = *stored;
    } else {
        // Also reached when the table is absent, because the lookup gives nullopt for that as
        // well.
        m_adding = true;
        m_changed = true;
    }
}

int AdCategoryEdit::descriptionWidth() const {
    return fieldWidth(m_session, "adcatdesc");
}

std::string AdCategoryEdit::storedDescription() const {
    return adCategoryDescription(m_session, m_code).value_or(std::string());
}

// The width is checked on the text as typed, so spaces around the code count toward it; `save()`
// trims them later.
bool AdCategoryEdit::setCode(std::string_view typed) {
    if (!codeEnabled() || platform::charCount(typed) > static_cast<size_t>(m_codeWidth)) {
        return false;
    }
    m_code = platform::upper(typed);
    return true;
}

bool AdCategoryEdit::setDescription(std::string_view typed) {
    if (platform::charCount(typed) > static_cast<size_t>(descriptionWidth())) {
        return false;
    }
    m_desc = platform::upper(typed);
    return true;
}

// The stored description replaces what the box held, so typing an existing code during an add
// brings up its text, and a new code empties the box.
void AdCategoryEdit::leaveCode() {
    guarded([&] {
        if (!platform::alltrim(m_code).empty()) {
            m_changed = true;
        }
        m_desc = storedDescription();
    });
}

void AdCategoryEdit::leaveDescription() {
    guarded([&] {
        const std::string typed = platform::alltrim(m_desc);
        // Non-empty text sets the mark even when it equals the stored one; empty text does so when
        // it clears a stored description.
        if (!typed.empty() || typed != storedDescription()) {
            m_changed = true;
        }
    });
}

void AdCategoryEdit::newCategory() {
    m_adding = true;
    m_code.clear();
    m_desc.clear();
}

bool AdCategoryEdit::save() {
    // Kept outside the lambda because a `return` in there leaves just the lambda; an early exit
    // thus reports false.
    bool written = false;
    guarded([&] {
        std::unique_ptr<Table> table = openCategories(m_session);
        if (table == nullptr) {
            return;
        }
        const std::string code = platform::alltrim(m_code);
        const std::string desc = platform::alltrim(m_desc);
        if (code.empty()) {
            m_session.ui().message(std::string(kAdCategoryEmptyText));
            return;
        }
        // Two workstations saving one new code at once must store it once.
        const bool ran = platform::runSerialWrite(*table, [&] {
            // A code that already exists gets its description replaced instead of a second row,
            // even when the user was adding.
            if (seekCode(*table, code)) {
                table->replace("adcatdesc", Value(desc));
                return;
            }
            platform::Record row(table->schema());
            row.set("adcategory", Value(code));
            row.set("adcatdesc", Value(desc));
            (void)table->append(row);
        });
        // The marks stay set here, so the entry is still open for another try.
        if (!ran) {
            m_session.ui().message(std::string(kAdCategoriesBusyText));
            return;
        }
        // The members take the trimmed values and the marks clear once the write has gone through,
        // not before.
        m_code = code;
        m_desc = desc;
        m_changed = false;
        m_adding = false;
        m_saved = true;
        written = true;
    });
    return written;
}

void AdCategoryEdit::cancel() {
    guarded([&] {
        if (cancelEnabled() && m_session.ui().yesno(std::string(kAdCategoryCancelQuestion))) {
            close();
        }
    });
}

void AdCategoryEdit::exit() {
    guarded([&] {
        // The question comes up just for an unsaved entry. The result of `save()` is ignored, so
        // the screen closes even when the save was refused.
        if ((m_changed || m_adding) && m_session.ui().yesno(std::string(kAdCategorySaveQuestion))) {
            (void)save();
        }
        close();
    });
}

// --- the launcher -------------------------------------------------------------------------

std::string adcatae(core::Session& session, std::string_view code, int codeWidth) {
    // The screen lives on the stack, and its code is read after `show` returns, whether or not a
    // save took place.
    AdCategoryEdit screen(session, code, codeWidth);
    session.screens().show(screen);
    return platform::alltrim(screen.code());
}

void registerAdCategoryModules(core::Modules& modules) {
    modules.add("adcatae", [](core::Session& session, const std::vector<Value>& arguments) {
        // A missing or non-text argument opens the screen with an empty code, and the code it
        // returns is dropped.
        const std::string code =
            !arguments.empty() && arguments[0].isText() ? arguments[0].text() : std::string();
        (void)adcatae(session, code);
    });
}

}  // namespace quorvane::marketing

/*
 * Keeps the session's department list and runs the screen that adds or edits one `subdept` row.
 * skudept opens the table, shows a SkuDept and, once it closes, rebuilds `ardepts` whether or not
 * anything was saved. The screen holds the typed text in its own members until save, which goes to
 * saveNew or saveEdited by mode; both move the session's shared table under a KeptPlace.
 * departmentRow and applyDepartment read only the array, so they see the departments as of the
 * last LoadDeptArr.
 */
#include "inventory/departments.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Table;
using platform::Value;
using Rows = core::Session::LookupArrays::Rows;

namespace {

constexpr const char* kDeptTable = "subdept";

// Shared mode lets other workstations keep the table open too. Callers that use the result test it
// for nullptr first.
Table* departments(core::Session& session) {
    return core::openedTable(session, kDeptTable, session.dataSet.datadir,
                             core::ModeClause::SHARED);
}

/// Stands the table on the first undeleted row of a code (compared whole); false when none.
bool seekCode(Table& table, const std::string& code) {
    return table.setOrder("dept") && table.seek(Value(code), platform::SeekMode::Exact);
}

// The width comes from the registered schema, or is 0 when the table or field is not registered.
// With 0 the setters refuse even one typed character.
int fieldWidth(core::Session& session, const char* field) {
    const platform::TableSchema* schema = session.store().registry().find(kDeptTable);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : def->width;
}

// Drops trailing blanks only; leading blanks stay and count in the sort of departmentList.
std::string fieldText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

/// How an add ended.
enum class AddResult { Added, OnFile, Busy };

/// Looks the code up and appends the row unless it is on file, in one write that no other
/// add can come between (a serial write of the table), so two workstations adding one code
/// at once store it once.
AddResult appendUnlessOnFile(Table& table, const std::string& code, const platform::Record& row) {
    bool onFile = false;
    const bool ran = platform::runSerialWrite(table, [&] {
        onFile = seekCode(table, code);
        if (!onFile) {
            (void)table.append(row);
        }
    });
    // This test must come before onFile is read: when the write did not run, onFile still has its
    // starting false and a busy table would be reported as Added.
    if (!ran) {
        return AddResult::Busy;
    }
    return onFile ? AddResult::OnFile : AddResult::Added;
}

}  // namespace

// --- the department list ------------------------------------------------------------------

Rows departmentList(core::Session& session) {
    Rows rows;
    if (Table* table = session.area(kDeptTable); table != nullptr) {
        platform::KeptPlace kept(*table);
        (void)table->setOrder("");
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back({table->get("dept_desc"), table->get("dept"), table->get("sale_dept")});
        }
    }
    // The loop above reads in natural order and a stable sort keeps it among equal descriptions; a
    // plain sort could shuffle them from one rebuild to the next.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return fieldText(a[0]) < fieldText(b[0]);
    });
    // With this row the list is never empty once built, so the 0 that departmentRow falls back to
    // is a valid index.
    if (rows.empty()) {
        rows.push_back({Value(std::string(kNoDeptDesc)), Value(std::string(kNoDeptCode)),
                        Value(std::string(kNoDeptSaleDept))});
    }
    return rows;
}

void LoadDeptArr(core::Session& session) {
    session.arrays.ardepts = departmentList(session);
}

// With three rows, 3 gives index 2, while 0, -1 and 4 give index 0. An empty list gives 0 as well,
// which applyDepartment then ignores.
size_t departmentRow(const core::Session& session, int64_t remembered) {
    const auto count = static_cast<int64_t>(session.arrays.ardepts.size());
    return remembered < 1 || remembered > count ? 0 : static_cast<size_t>(remembered - 1);
}

void applyDepartment(const core::Session& session, size_t row, platform::Record& skumast) {
    const Rows& list = session.arrays.ardepts;
    if (row >= list.size()) {
        return;
    }
    // The columns follow the order in which departmentList pushes them: 0 description, 1 code, 2
    // sale department. A change there must be made here too.
    skumast.set("dept", Value(fieldText(list[row][1])));
    skumast.set("salesdept", Value(fieldText(list[row][2])));
}

// --- the screen ---------------------------------------------------------------------------

SkuDept::SkuDept(core::Session& session, SkuDeptMode mode) : m_session(session), m_mode(mode) {
    if (m_mode != SkuDeptMode::Edit) {
        return;
    }
    // Edit works on the row the table already stands on. Without a current row both texts stay
    // empty.
    Table* table = departments(m_session);
    if (table != nullptr && !table->eof() && !table->bof()) {
        // As stored: a code the point-of-sale import wrote in lower case is still found.
        m_code = fieldText(table->get("dept"));
        m_desc = fieldText(table->get("dept_desc"));
    }
}

int SkuDept::codeWidth() const {
    return fieldWidth(m_session, "dept");
}

int SkuDept::descWidth() const {
    return fieldWidth(m_session, "dept_desc");
}

bool SkuDept::setDeptCode(std::string_view typed) {
    if (!codeEditable() || platform::charCount(typed) > static_cast<size_t>(codeWidth())) {
        return false;
    }
    // The width was checked on the text as typed, blanks included; save trims them later.
    m_code = platform::upper(typed);
    return true;
}

bool SkuDept::setDeptDesc(std::string_view typed) {
    if (platform::charCount(typed) > static_cast<size_t>(descWidth())) {
        return false;
    }
    m_desc = platform::upper(typed);
    return true;
}

bool SkuDept::saveNew(const std::string& code, const std::string& desc) {
    Table* table = departments(m_session);
    if (table == nullptr) {
        return false;
    }
    platform::Record row(table->schema());
    row.set("dept", Value(code));
    row.set("dept_desc", Value(desc));
    row.set("dept_fmt", Value(std::string(kNewDeptFormat)));
    row.set("sale_dept", Value(std::string(kNewDeptSaleDept)));
    AddResult result = AddResult::Busy;
    {
        // The inner block ends the KeptPlace before the screen closes or a message is shown.
        platform::KeptPlace kept(*table);
        result = appendUnlessOnFile(*table, code, row);
    }
    switch (result) {
        case AddResult::Added:
            close();
            return true;
        case AddResult::OnFile:
            m_session.ui().message(std::string(kDeptExistsText));
            return false;
        case AddResult::Busy:
            m_session.ui().message(std::string(kDepartmentsBusyText));
            return false;
    }
    return false;
}

bool SkuDept::saveEdited(const std::string& code, const std::string& desc) {
    Table* table = departments(m_session);
    if (table == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*table);
    // The row is looked up again by its code, since the table may have moved or the row may have
    // been deleted while the screen was open.
    if (!seekCode(*table, code)) {
        m_session.ui().message(std::string(kDeptNotFoundText));
        close();
        return false;
    }
    if (!core::writeOrSayBusy(m_session, kDepartmentInUseText, [&] {
            // Only what the screen changes: a sale department or format written meanwhile stays.
            table->replace("dept_desc", Value(desc));
        })) {
        return false;
    }
    close();
    return true;
}

bool SkuDept::save() {
    bool saved = false;
    guarded([&] {
        const std::string code = platform::alltrim(m_code);
        const std::string desc = platform::alltrim(m_desc);
        saved = m_mode == SkuDeptMode::Add ? saveNew(code, desc) : saveEdited(code, desc);
        // The members take the trimmed texts only after a write. After a refused save the user
        // still sees the text as typed.
        if (saved) {
            m_code = code;
            m_desc = desc;
            m_saved = true;
        }
    });
    return saved;
}

void SkuDept::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kDeptCancelQuestion))) {
            close();
        }
    });
}

// --- the launcher -------------------------------------------------------------------------

bool skudept(core::Session& session, std::string_view mode) {
    // Case and outer blanks do not matter: " edit " opens Edit mode. Other text, even empty text,
    // means Add.
    const SkuDeptMode parsed =
        platform::upper(platform::alltrim(mode)) == "EDIT" ? SkuDeptMode::Edit : SkuDeptMode::Add;
    // The list is read again from the session's table afterwards, so it is open from here.
    (void)departments(session);
    SkuDept screen(session, parsed);
    session.screens().show(screen);
    // Runs after a cancel too, so changes made meanwhile at other workstations also reach the
    // list.
    LoadDeptArr(session);
    return screen.saved();
}

void registerDepartmentModules(core::Modules& modules) {
    modules.add("skudept", [](core::Session& session, const std::vector<Value>& arguments) {
        // A first argument that is not text counts as missing.
        const std::string mode =
            !arguments.empty() && arguments[0].isText() ? arguments[0].text() : "ADD";
        (void)skudept(session, mode);
    });
}

}  // namespace quorvane::inventory

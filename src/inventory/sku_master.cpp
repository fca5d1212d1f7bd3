#include "inventory/sku_master.h"

#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "inventory/departments.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kSkuWork = "SKU";
constexpr int kNoticeDays = 7;

std::string textOf(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

bool logicalOf(const Record& record, std::string_view field) {
    const Value& value = record.get(field);
    return value.isLogical() && value.logical();
}

int64_t unitsOf(const Value& value) {
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isDecimal()) {
        return value.decimal().toDouble() > 0 ? 1 : (value.decimal().toDouble() < 0 ? -1 : 0);
    }
    return 0;
}

Table* dataTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

bool isStockCounter(std::string_view field) {
    for (std::string_view counter : kStockCounters) {
        if (platform::lower(field) == counter) {
            return true;
        }
    }
    return false;
}

/// The first row of `ardepts` (1-based) whose code is `code`; 0 when none has it.
size_t departmentOf(core::Session& session, std::string_view code) {
    const auto& list = session.arrays.ardepts;
    for (size_t row = 0; row < list.size(); ++row) {
        if (list[row].size() > 1 && textOf(list[row][1]) == platform::rtrim(std::string(code))) {
            return row + 1;
        }
    }
    return 0;
}

void ensureDepartments(core::Session& session) {
    if (session.arrays.ardepts.empty()) {
        LoadDeptArr(session);
    }
}

/// Copies the fields two records share.
void copyShared(const Record& from, Record& to) {
    for (const platform::FieldDef& field : to.schema().fields()) {
        if (from.has(field.name)) {
            to.set(field.name, from.get(field.name));
        }
    }
}

/// The `itemlots` row of a SKU: record number (0 when none), `il_recno` and `il_lot`.
struct LotRow {
    int64_t recno = 0;
    int64_t ilRecno = 0;
    std::string lot;
};

LotRow lotRowOf(Table& lots, std::string_view sku) {
    platform::KeptPlace kept(lots);
    LotRow row;
    if (lots.setOrder("il_item") && lots.seek(Value(std::string(sku)), platform::SeekMode::Exact)) {
        row.recno = lots.recno();
        row.ilRecno = lots.get("il_recno").isInteger() ? lots.get("il_recno").integer() : 0;
        row.lot = textOf(lots.get("il_lot"));
    }
    return row;
}

/// Positions `table` on the first row of its tag `tag` holding `key`; false when none.
bool seekExact(Table& table, std::string_view tag, std::string_view key) {
    return table.setOrder(tag) && table.seek(Value(std::string(key)), platform::SeekMode::Exact);
}

/// The fields of the working copy that differ from what was loaded, the stock counters
/// left out: they move only through the stock procedures.
std::vector<std::pair<std::string, Value>> changedFields(const SkuMasterEdit& edit) {
    std::vector<std::pair<std::string, Value>> changed;
    for (const platform::FieldDef& field : edit.master.schema().fields()) {
        if (isStockCounter(field.name)) {
            continue;
        }
        const Value& now = edit.master.get(field.name);
        if (!(now == edit.loaded.get(field.name))) {
            changed.emplace_back(field.name, now);
        }
    }
    return changed;
}

/// What ended the write of the master.
enum class Outcome { Written, Exists, Gone, NotSent };

void refuse(core::Session& session, SkuMasterEdit& edit, SkuSaveFocus focus,
            std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) {
        session.ui().message(std::string(text));
    }
    edit.focus = focus;
}

/// Step 2 of the save: the point-of-sale rules; true when the save may go on.
bool posSkuAccepted(core::Session& session, SkuMasterEdit& edit) {
    if (!config::rowLogical(session, "datacfg", "stsclient")) {
        return true;
    }
    const Record& m = edit.master;
    const bool active = logicalOf(m, "active");
    const std::string possku = textOf(m.get("possku"));
    const bool check = config::rowLogical(session, "cfg", "chkpossku");
    if (active && possku.empty() &&
        (!logicalOf(m, "nonmerch") || (textOf(m.get("stssubcode")).empty() && check))) {
        refuse(session, edit, SkuSaveFocus::ClientSku, {kPosSkuNeededText, kSkuNotSavedText});
        return false;
    }
    if (active && !possku.empty() && check) {
        bool found = false;
        if (session.store().registry().find("stsskus") != nullptr) {
            if (Table* sts = dataTable(session, "stsskus"); sts != nullptr) {
                found = !rowsByKey(*sts, "item", "000" + possku, {"item"}, 1).empty();
            }
        }
        if (!found) {
            refuse(session, edit, SkuSaveFocus::None, {kPosSkuNotInStsText, kPosSkuInactiveText});
            return false;
        }
    }
    return true;
}

/// Writes the master in SQL storage through the one-row work table `SKU` (filled by the
/// code just before) and the forced write-back: the whole row for a new SKU, the changed
/// fields for an edit.
bool sendThroughCursor(core::Session& session, const SkuMasterEdit& edit) {
    Table* work = session.area(kSkuWork);
    if (work == nullptr) {
        return false;
    }
    if (edit.mode == SkuMasterMode::Add) {
        Record row(work->schema());
        copyShared(edit.master, row);
        (void)work->append(row);
    } else {
        work->goTop();
        if (work->eof()) {
            return false;
        }
        std::vector<std::pair<std::string, Value>> fields;
        for (auto& [field, value] : changedFields(edit)) {
            if (work->schema().field(field) != nullptr) {
                fields.emplace_back(field, value);
            }
        }
        if (fields.empty()) {
            return true;
        }
        work->replace(fields);
    }
    return TableUpdateRemoteCursor(session, {Value(std::string(kSkuWork)), Value(true)});
}

}  // namespace

SkuMasterEdit::SkuMasterEdit(core::Session& session)
    : master(session.store().registry().get("skumast")),
      loaded(session.store().registry().get("skumast")) {}

SkuMasterEdit newSkuMaster(core::Session& session, bool allDepartments,
                           std::string_view department) {
    ensureDepartments(session);
    SkuMasterEdit edit(session);
    edit.mode = SkuMasterMode::Add;
    Record& m = edit.master;
    m.set("active", Value(true));
    m.set("taxable", Value(true));
    m.set("chgship", Value(true));
    m.set("giftctflag", Value(false));
    m.set("defaultqty", Value(int64_t{1}));
    edit.loaded = m;
    const platform::Date today = session.clock().today();
    edit.notice = SkuNotice{false, {}, today, today.addDays(kNoticeDays)};
    const auto& list = session.arrays.ardepts;
    const std::string code = allDepartments ? (list.empty() || list[0].size() < 2
                                                   ? std::string()
                                                   : textOf(list[0][1]))
                                            : platform::rtrim(std::string(department));
    edit.department = departmentOf(session, code);
    return edit;
}

std::optional<SkuMasterEdit> loadSkuMaster(core::Session& session, std::string_view sku) {
    ensureDepartments(session);
    const std::string code = platform::alltrim(std::string(sku));
    if (!SetSKUCursorBySKU(session, {Value(code)})) {
        return std::nullopt;
    }
    Table* work = session.area(kSkuWork);
    if (work == nullptr) {
        return std::nullopt;
    }
    work->goTop();
    SkuMasterEdit edit(session);
    edit.mode = SkuMasterMode::Edit;
    copyShared(work->record(), edit.master);
    edit.loaded = edit.master;
    if (Table* lots = dataTable(session, "itemlots"); lots != nullptr) {
        const LotRow row = lotRowOf(*lots, code);
        edit.ilRecno = row.ilRecno;
        edit.ilLot = row.lot;
    }
    const platform::Date today = session.clock().today();
    edit.notice = SkuNotice{false, {}, today, today.addDays(kNoticeDays)};
    if (Table* notes = dataTable(session, "skumast_more_data"); notes != nullptr) {
        platform::KeptPlace kept(*notes);
        if (seekExact(*notes, "sku", code)) {
            edit.notice.active = logicalOf(notes->record(), "active");
            edit.notice.text = textOf(notes->get("warning"));
            edit.notice.start = notes->get("start_date").date();
            edit.notice.stop = notes->get("stop_date").date();
        }
    }
    edit.department = departmentOf(session, textOf(edit.master.get("dept")));
    return edit;
}

bool saveSkuMaster(core::Session& session, SkuMasterEdit& edit,
                   const SkuMasterSaveOptions& options) {
    edit.focus = SkuSaveFocus::None;
    Record& m = edit.master;
    const std::string typed = platform::alltrim(textOf(m.get("sku")));
    if (typed.empty()) {
        refuse(session, edit, SkuSaveFocus::MasterSku, {kEmptySkuText});
        return false;
    }
    const std::optional<std::string> sku = itemCode(platform::upper(typed));
    if (!sku) {
        refuse(session, edit, SkuSaveFocus::MasterSku, {kSkuTooLongText});
        return false;
    }
    m.set("sku", Value(*sku));
    ensureDepartments(session);
    if (edit.department == 0 || edit.department > session.arrays.ardepts.size()) {
        refuse(session, edit, SkuSaveFocus::Department, {kNoDeptText, kSkuNotSavedText});
        return false;
    }
    if (!posSkuAccepted(session, edit)) {
        return false;
    }
    const bool adding = edit.mode == SkuMasterMode::Add;
    const bool sql = session.sql.glsql;
    if (adding) {
        if (SetSKUCursorBySKU(session, {Value(*sku)})) {
            refuse(session, edit, SkuSaveFocus::None, {kSkuExistsText});
            return false;
        }
        const platform::Date today = session.clock().today();
        m.set("entdate", Value(today));
        m.set("addeddate", Value(today));
        m.set("sales_id", Value(session.login.lastid));
    } else {
        const bool onHand = unitsOf(m.get("onhand")) > 0;
        if (!m.get("expectdate").isEmpty() && onHand &&
            session.ui().yesno(std::string(kClearBackOrderQuestion))) {
            m.set("expectdate", Value(platform::Date()));
            m.set("bkodrcmts", Value(std::string()));
        }
        if (!SetSKUCursorBySKU(session, {Value(*sku)})) {
            refuse(session, edit, SkuSaveFocus::None, {std::string(kSkuNotFoundText) + *sku});
            return false;
        }
    }
    applyDepartment(session, edit.department - 1, m);

    Table* skumast = dataTable(session, "skumast");
    Table* lots = dataTable(session, "itemlots");
    Table* notes = options.notice ? dataTable(session, "skumast_more_data") : nullptr;
    if (skumast == nullptr || lots == nullptr || (options.notice && notes == nullptr)) {
        return false;
    }
    platform::KeptPlace keptMaster(*skumast);
    platform::KeptPlace keptLots(*lots);

    // A number for a new bin location row is taken before the write: it is committed on
    // its own connection, which must not wait behind this save's lock.
    const std::string lot = platform::rtrim(edit.ilLot);
    int64_t newLotNumber = 0;
    if (!lot.empty() && lotRowOf(*lots, *sku).recno == 0) {
        newLotNumber = core::GetRecNo(session, "itemlots", "il_recno");
    }

    Outcome outcome = Outcome::Written;
    bool lotRefused = false;
    bool ran = false;
    try {
        ran = platform::runSerialWrite(*skumast, [&] {
            platform::SerialWrite others(*lots);
            if (notes != nullptr) {
                others.also(*notes);
            }
            if (adding) {
                if (!rowsByKey(*skumast, "sku", *sku, {"sku"}, 1).empty()) {
                    outcome = Outcome::Exists;
                    return;
                }
            } else if (!sql && !seekExact(*skumast, "sku", *sku)) {
                outcome = Outcome::Gone;
                return;
            }
            if (sql) {
                if (!sendThroughCursor(session, edit)) {
                    outcome = Outcome::NotSent;
                    return;
                }
            } else if (adding) {
                (void)skumast->append(m);
            } else if (auto fields = changedFields(edit); !fields.empty()) {
                skumast->replace(fields);
            }

            if (adding) {
                if (options.listRow) {
                    options.listRow(session, m, true);
                }
                (void)AddChildSKU(session, m);
            } else {
                (void)updateChildSKU(session, m);
                if (options.listRow) {
                    options.listRow(session, m, false);
                }
            }

            const LotRow row = lotRowOf(*lots, *sku);
            if (!lot.empty()) {
                if (row.recno != 0) {
                    if (lots->go(row.recno)) {
                        lots->replace("il_lot", Value(lot));
                    }
                } else if (newLotNumber > 0) {
                    Record lotRow(lots->schema());
                    lotRow.set("il_recno", Value(newLotNumber));
                    lotRow.set("il_item", Value(*sku));
                    lotRow.set("il_lot", Value(lot));
                    (void)lots->append(lotRow);
                    edit.ilRecno = newLotNumber;
                } else {
                    lotRefused = true;
                }
            } else if (row.recno != 0 && lots->go(row.recno)) {
                lots->deleteRecord();
                edit.ilRecno = 0;
            }

            if (notes != nullptr) {
                platform::KeptPlace keptNotes(*notes);
                if (!seekExact(*notes, "sku", *sku)) {
                    Record notice(notes->schema());
                    notice.set("sku", Value(*sku));
                    (void)notes->append(notice);
                }
                notes->replace({{"active", Value(edit.notice.active)},
                                {"warning", Value(edit.notice.text)},
                                {"start_date", Value(edit.notice.start)},
                                {"stop_date", Value(edit.notice.stop)}});
            }
            others.commit();
        });
    } catch (const platform::StoreError& error) {
        if (error.code() != platform::StoreErrorCode::InUse &&
            error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        ran = false;
    }
    if (!ran) {
        session.ui().message(std::string(kSkuMasterBusyText));
        return false;
    }
    switch (outcome) {
        case Outcome::Written:
            break;
        case Outcome::Exists:
            session.ui().message(std::string(kError1328Text));
            return false;
        case Outcome::Gone:
            session.ui().message(std::string(kError33440Text));
            return false;
        case Outcome::NotSent:
            session.ui().message(std::string(kSkuNotFoundText) + *sku);
            return false;
    }
    if (lotRefused) {
        session.ui().message(std::string(kNoLotNumberText));
    }
    edit.loaded = m;
    return true;
}

}  // namespace quorvane::inventory

/*
 * Loads, edits, checks and stores one master SKU together with its bin location, its warning
 * notice and its catalog rows, and builds the review lists of reserved and on-order lines. A
 * SkuMasterEdit holds the working row beside the row as loaded: an edit stores only their
 * difference, a new SKU the whole row. The screen's commands work on that copy, which reaches the
 * tables through saveSkuMaster, while inventory() also stores stock totals at once. In SQL mode
 * the master travels through the session's work area `SKU`, so SetSKUCursorBySKU has to run before
 * it is read or sent.
 */
#include "inventory/sku_master.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "inventory/departments.h"
#include "inventory/item_tables.h"
#include "inventory/sku_list.h"
#include "inventory/sku_pictures.h"
#include "inventory/sku_work_tables.h"
#include "inventory/warehouses.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/work_table.h"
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

// The area SetSKUCursorBySKU fills; loadSkuMaster reads it and sendThroughCursor writes it back.
constexpr const char* kSkuWork = "SKU";
// Length of the period offered for a notice that has no row yet: opened on the 1st, it stops on
// the 8th.
constexpr int kNoticeDays = 7;

using platform::textOf;

// A field holding anything but a logical counts as false, so logical() is asked only of a value
// that has one.
bool logicalOf(const Record& record, std::string_view field) {
    const Value& value = record.get(field);
    return value.isLogical() && value.logical();
}

// The result can be null, so callers test it before use.
Table* dataTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

// Only the field's name is lowered here, so the entries of kStockCounters have to be lower case to
// match.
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
        // Element 1 of a department row is its code and element 0 the text departmentChoices()
        // shows; a row too short to hold a code is passed over.
        if (list[row].size() > 1 && textOf(list[row][1]) == platform::rtrim(std::string(code))) {
            return row + 1;
        }
    }
    return 0;
}

// Loads the list only while it is empty; one already in the session is used as it stands.
void ensureDepartments(core::Session& session) {
    if (session.arrays.ardepts.empty()) {
        LoadDeptArr(session);
    }
}

/// The `itemlots` row of a SKU: record number (0 when none), `il_recno` and `il_lot`.
struct LotRow {
    int64_t recno = 0;
    int64_t ilRecno = 0;
    std::string lot;
};

// Searches under KeptPlace because setOrder and seek move the table. The caller gets the record
// number and goes to the row itself when it wants to write it.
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
    // This leaves the table's order and position changed, so callers that must not disturb them
    // hold a KeptPlace. A tag that cannot be set gives false, just as a missing key does.
    return table.setOrder(tag) && table.seek(Value(std::string(key)), platform::SeekMode::Exact);
}

/// The fields of the working copy that differ from what was loaded, the stock counters
/// left out: they move only through the stock procedures.
std::vector<std::pair<std::string, Value>> changedFields(const SkuMasterEdit& edit) {
    std::vector<std::pair<std::string, Value>> changed;
    for (const platform::FieldDef& field : edit.master.schema().fields()) {
        // Example: a counter loaded as 10 and since moved to 8 by another user stays 8, because
        // the save never sends the 10 back.
        if (isStockCounter(field.name)) {
            continue;
        }
        const Value& now = edit.master.get(field.name);
        // The comparison is by value, so a field changed and then changed back is not written.
        if (!(now == edit.loaded.get(field.name))) {
            changed.emplace_back(field.name, now);
        }
    }
    return changed;
}

/// What ended the write of the master.
enum class Outcome { Written, Exists, Gone, NotSent };

// Shows the texts in order, then notes where the cursor should go. It does not end the save: each
// caller returns false after it.
void refuse(core::Session& session, SkuMasterEdit& edit, SkuSaveFocus focus,
            std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) {
        session.ui().message(std::string(text));
    }
    edit.focus = focus;
}

/// Step 2 of the save: the point-of-sale rules; true when the save may go on.
bool posSkuAccepted(core::Session& session, SkuMasterEdit& edit) {
    // Without the `stsclient` setting none of the point-of-sale rules apply.
    if (!config::rowLogical(session, "datacfg", "stsclient")) {
        return true;
    }
    const Record& m = edit.master;
    const bool active = logicalOf(m, "active");
    const std::string possku = textOf(m.get("possku"));
    const bool check = config::rowLogical(session, "cfg", "chkpossku");
    // An active merchandise SKU needs a point-of-sale code. A `nonmerch` one may go without,
    // unless its `stssubcode` is empty too and `chkpossku` is on. Inactive SKUs pass both this
    // rule and the next.
    if (active && possku.empty() &&
        (!logicalOf(m, "nonmerch") || (textOf(m.get("stssubcode")).empty() && check))) {
        refuse(session, edit, SkuSaveFocus::ClientSku, {kPosSkuNeededText, kSkuNotSavedText});
        return false;
    }
    if (active && !possku.empty() && check) {
        bool found = false;
        // `found` stays false when `stsskus` is not registered or does not open, so the SKU is
        // refused then as well.
        if (session.store().registry().find("stsskus") != nullptr) {
            if (Table* sts = dataTable(session, "stsskus"); sts != nullptr) {
                // The item is stored there with three leading zeros: `possku` "12345" is looked up
                // as "00012345". One matching row is enough.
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
        // An edit changes the row SetSKUCursorBySKU put in the work area. With no row there is
        // nothing to change, and the save ends as NotSent.
        if (work->eof()) {
            return false;
        }
        std::vector<std::pair<std::string, Value>> fields;
        for (auto& [field, value] : changedFields(edit)) {
            // The work table may lack fields the master has; those are left out of the write.
            if (work->schema().field(field) != nullptr) {
                fields.emplace_back(field, value);
            }
        }
        // Nothing changed counts as success and skips the write-back, so the save goes on to the
        // catalog rows, the bin location and the notice.
        if (fields.empty()) {
            return true;
        }
        work->replace(fields);
    }
    return TableUpdateRemoteCursor(session, {Value(std::string(kSkuWork)), Value(true)});
}

}  // namespace

// Both records have the `skumast` layout, which lets changedFields compare them field by field.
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
    // Copied after the defaults are set, so the defaults do not show up as differences from the
    // loaded row.
    edit.loaded = m;
    const platform::Date today = session.clock().today();
    edit.notice = SkuNotice{false, {}, today, today.addDays(kNoticeDays)};
    const auto& list = session.arrays.ardepts;
    // When the list shows all departments the new SKU starts in the first one, otherwise in the
    // one shown. A code not found gives department 0, which saveSkuMaster refuses until the user
    // picks one.
    const std::string code =
        allDepartments ? (list.empty() || list[0].size() < 2 ? std::string() : textOf(list[0][1]))
                       : platform::rtrim(std::string(department));
    edit.department = departmentOf(session, code);
    return edit;
}

// Gives nothing when the SKU is not found. A bin location or notice table that does not open is no
// failure: the edit then keeps its empty bin or the default notice.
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
    // Both copies start equal; from here on their difference is what the save writes.
    edit.loaded = edit.master;
    if (Table* lots = dataTable(session, "itemlots"); lots != nullptr) {
        const LotRow row = lotRowOf(*lots, code);
        edit.ilRecno = row.ilRecno;
        edit.ilLot = row.lot;
    }
    const platform::Date today = session.clock().today();
    // The defaults come first: they stand when the SKU has no row in `skumast_more_data`, and the
    // row's values replace them when it has.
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

namespace {

/// The server would not take the save's writes: the data set's are undone with them.
struct ServerRefused {};

}  // namespace

// Runs the checks first, then takes a bin number if one is needed, then writes everything in one
// locked step, and shows the remaining messages after it. True means the master was written. A
// refused save can leave `master` altered, for instance with its SKU in upper case or its
// department fields filled in.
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
    // The department is 1-based with 0 for none: with 12 departments loaded, 1 to 12 pass and 0 or
    // 13 is refused.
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
        // Finding the SKU is the failure here, the reverse of the edit below. The call also
        // prepares the work area that sendThroughCursor appends to in SQL mode.
        if (SetSKUCursorBySKU(session, {Value(*sku)})) {
            refuse(session, edit, SkuSaveFocus::None, {kSkuExistsText});
            return false;
        }
        const platform::Date today = session.clock().today();
        m.set("entdate", Value(today));
        m.set("addeddate", Value(today));
        m.set("sales_id", Value(session.login.lastid));
    } else {
        // The question comes up only when a back-order date is set and stock is on hand. Yes
        // empties the date and its comment together; no keeps both, and the save goes on either
        // way.
        const bool onHand = platform::integerOf(m.get("onhand")) > 0;
        if (!m.get("expectdate").isEmpty() && onHand &&
            session.ui().yesno(std::string(kClearBackOrderQuestion))) {
            m.set("expectdate", Value(platform::Date()));
            m.set("bkodrcmts", Value(std::string()));
        }
        // Fills the work area again for this SKU, since it may have been used for another one
        // since loading. It also means an edit cannot move to a code that does not exist.
        if (!SetSKUCursorBySKU(session, {Value(*sku)})) {
            refuse(session, edit, SkuSaveFocus::None, {std::string(kSkuNotFoundText) + *sku});
            return false;
        }
    }
    // From the 1-based choice to the 0-based row: choice 3 passes 2. This has to precede the write
    // so that the department's fields take part in changedFields.
    applyDepartment(session, edit.department - 1, m);

    Table* skumast = dataTable(session, "skumast");
    Table* lots = dataTable(session, "itemlots");
    // Without options.notice `notes` stays null, and the steps below that test it leave the notice
    // row alone and do not lock its table.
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
    // A number is taken only when a bin was typed and the SKU has no `itemlots` row yet, so
    // ordinary saves do not use numbers up.
    if (!lot.empty() && lotRowOf(*lots, *sku).recno == 0) {
        newLotNumber = core::GetRecNo(session, "itemlots", "il_recno");
    }

    Outcome outcome = Outcome::Written;
    bool lotRefused = false;
    // Stays false when the write step never ran, which ends in the busy message.
    bool ran = false;
    // In SQL mode the master and its items' descriptions reach the server together, and
    // only when the data set's rows of the save are written too.
    HeldServerWrites server(session);
    if (sql && !server.begin()) {
        return false;
    }
    // The texts of the alias and the descriptions wait until the tables are let go.
    HeldNotices notices;
    try {
        ran = platform::runSerialWrite(*skumast, [&] {
            // Takes `itemlots` and the notice table into the same locked step as `skumast`. Their
            // writes count only once others.commit() is reached at the end.
            platform::SerialWrite others(*lots);
            if (notes != nullptr) {
                others.also(*notes);
            }
            if (adding) {
                // Looked up again under the lock, because another user may have added the same SKU
                // since the first check. The early returns from here to the master's write all
                // come before any bin or notice row is touched.
                if (!rowsByKey(*skumast, "sku", *sku, {"sku"}, 1).empty()) {
                    outcome = Outcome::Exists;
                    return;
                }
            } else if (!sql && !seekExact(*skumast, "sku", *sku)) {
                // This seek also places `skumast` on the row that the replace below changes. In
                // SQL mode the row in the work area takes that part, so the seek is skipped.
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
                // With no changed fields the master is left alone, but its catalog rows, bin
                // location and notice are still brought up to date.
                skumast->replace(fields);
            }

            if (adding) {
                // The list callback is optional. It runs inside the locked step, so it should stay
                // short and not wait for the user.
                if (options.listRow) {
                    options.listRow(session, m, true);
                }
                (void)AddChildSKU(session, m, &notices);
            } else {
                (void)updateChildSKU(session, m, &notices);
                if (options.listRow) {
                    options.listRow(session, m, false);
                }
            }

            // Read again under the lock: if another user has made the row since the number was
            // taken, that row is updated and the number goes unused.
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
                    // A bin was typed, but there is neither a row nor a number for a new one. The
                    // rest of the save stands, and the user is told about the bin afterwards.
                    lotRefused = true;
                }
            } else if (row.recno != 0 && lots->go(row.recno)) {
                // An emptied bin location removes the row instead of storing a blank one.
                lots->deleteRecord();
                edit.ilRecno = 0;
            }

            if (notes != nullptr) {
                platform::KeptPlace keptNotes(*notes);
                // A missing row is first appended with its SKU alone, so that the one replace
                // below serves new and existing notices. It counts on the table standing on the
                // appended row.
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
            // The server commits before the local tables do. If it refuses, the exception leaves
            // the step before others.commit(), so the local rows are not kept without their server
            // side.
            if (!server.commit()) {
                throw ServerRefused();
            }
            others.commit();
        });
    } catch (const ServerRefused&) {
        // Marks the step as run, so that the user gets the NotSent message and not the busy one.
        ran = true;
        outcome = Outcome::NotSent;
    } catch (const platform::StoreError& error) {
        // Only a table in use or a locked record means "busy, try again"; any other store error
        // goes on to the caller.
        if (error.code() != platform::StoreErrorCode::InUse &&
            error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        ran = false;
    }
    // Reached after success as well as failure. It comes before the messages below, so the
    // server's hold does not last while the user reads them.
    server.rollback();
    // The texts gathered from the catalog rows are shown only when those rows were really written;
    // otherwise they are dropped.
    if (ran && outcome == Outcome::Written) {
        notices.show(session.ui());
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
    // The stored row becomes the new starting point, so a later comparison shows only what changed
    // after this save.
    edit.loaded = m;
    return true;
}

// --- the reviews ------------------------------------------------------------------------------

namespace {

// The queries run in the work database, so each table is named together with the database it lives
// in.
std::string qualifiedName(Table& table) {
    return table.database().qualified(table.physicalName());
}

/// The conditions of an open order line on orders `o` and lines `i`, with their values.
constexpr const char* kOpenLine =
    " o.completed = ? AND o.historical = ? AND o.odr_status <> ? AND o.fxshipdate = ? AND "
    "o.shiptrack = ? AND i.it_status <> ? AND i.it_status <> ? AND o.odr_type <> ? AND "
    "o.odr_type <> ?";

// One value for each question mark of kOpenLine, in the same order; a condition added or moved
// there needs the same change here.
std::vector<Value> openLineValues() {
    return {Value(false),
            Value(false),
            Value("D"),
            Value(platform::Date()),
            Value(std::string()),
            Value("D"),
            Value("N"),
            Value("E"),
            Value("R")};
}

}  // namespace

// Null when one of the six tables does not open; a SKU with no open lines gives an empty table
// instead.
std::unique_ptr<Table> reservedLines(core::Session& session, std::string_view sku) {
    Table* items = dataTable(session, "items");
    Table* orders = dataTable(session, "orders");
    Table* cust = dataTable(session, "cust");
    Table* skus = itemMap(session);
    Table* skumast = dataTable(session, "skumast");
    Table* bom = dataTable(session, "bom");
    if (items == nullptr || orders == nullptr || cust == nullptr || skus == nullptr ||
        skumast == nullptr || bom == nullptr) {
        return nullptr;
    }
    const std::string code = platform::rtrim(std::string(sku));
    // The master's own lines, then the lines of every kit that holds it, their quantity
    // times the component's. A line is taken once however many catalog rows share its item.
    const std::string own =
        "SELECT o.ordernum, o.odr_date, o.odr_type, o.odr_status, i.item, i.quanto, "
        "'' , m.setsku, o.custnum, COALESCE(c.firstname, ''), COALESCE(c.lastname, ''), "
        "m.defaultdsc, m.sku FROM " +
        qualifiedName(*skumast) + " m JOIN " + qualifiedName(*items) +
        " i ON EXISTS (SELECT 1 FROM " + qualifiedName(*skus) +
        " s WHERE s.item = i.item AND s.sku = m.sku) JOIN " + qualifiedName(*orders) +
        " o ON o.ordernum = i.ordernum LEFT JOIN " + qualifiedName(*cust) +
        " c ON c.custnum = o.custnum WHERE m.sku = ? AND" + kOpenLine;
    // Example: an order line for 3 of a kit that holds 2 of this SKU counts as 6 reserved. The row
    // carries the kit's own SKU and description. Only kits that list the SKU directly are
    // followed, not kits of kits.
    const std::string kits =
        "SELECT o.ordernum, o.odr_date, o.odr_type, o.odr_status, i.item, i.quanto * b.qty, "
        "'', m.setsku, o.custnum, COALESCE(c.firstname, ''), COALESCE(c.lastname, ''), "
        "m.defaultdsc, m.sku FROM " +
        qualifiedName(*bom) + " b JOIN " + qualifiedName(*skumast) +
        " m ON m.sku = b.parentsku JOIN " + qualifiedName(*items) + " i ON EXISTS (SELECT 1 FROM " +
        qualifiedName(*skus) + " s WHERE s.item = i.item AND s.sku = m.sku) JOIN " +
        qualifiedName(*orders) + " o ON o.ordernum = i.ordernum LEFT JOIN " + qualifiedName(*cust) +
        " c ON c.custnum = o.custnum WHERE b.compsku = ? AND" + kOpenLine;
    // Twenty values in all: the SKU and the nine of openLineValues() for the first half, then the
    // same ten again for the kits.
    std::vector<Value> params{Value(code)};
    for (const Value& v : openLineValues()) {
        params.push_back(v);
    }
    params.push_back(Value(code));
    for (const Value& v : openLineValues()) {
        params.push_back(v);
    }
    // A union is sorted by column position: 1 is the order number and 13 the SKU. Both halves must
    // keep the same 13 columns in the order the `SKU_Foo` layout expects.
    return platform::WorkTable::fromQuery(
        session.store().work(), session.store().registry().layout("SKU_Foo"),
        own + " UNION ALL " + kits + " ORDER BY 1, 13", params, "SKU_Foo");
}

std::unique_ptr<Table> openPurchaseOrderLines(core::Session& session, std::string_view sku) {
    Table* porders = dataTable(session, "porders");
    Table* poitems = dataTable(session, "poitems");
    Table* vendor = dataTable(session, "vendor");
    Table* skus = itemMap(session);
    Table* skumast = dataTable(session, "skumast");
    if (porders == nullptr || poitems == nullptr || vendor == nullptr || skus == nullptr ||
        skumast == nullptr) {
        return nullptr;
    }
    const std::string code = platform::rtrim(std::string(sku));
    std::string columns;
    // The order's columns come first, in schema order, followed by five more. The `open_po_items`
    // layout has to list them the same way.
    for (const platform::FieldDef& field : porders->schema().fields()) {
        columns += "p." + field.column() + ", ";
    }
    // Takes lines not closed, on orders not closed, with goods still to come: 10 ordered and 4
    // received is listed, 10 and 10 is not. EXISTS keeps a line single even when several catalog
    // rows share its item.
    const std::string sql =
        "SELECT " + columns +
        "pi.item, CAST(pi.qtyrec AS VARCHAR(50)), CAST(pi.qtyord AS VARCHAR(50)), "
        "m.defaultdsc, COALESCE(v.company, '') FROM " +
        qualifiedName(*poitems) + " pi JOIN " + qualifiedName(*porders) +
        " p ON p.po_number = pi.po_number JOIN " + qualifiedName(*skumast) +
        " m ON m.sku = ? LEFT JOIN " + qualifiedName(*vendor) +
        " v ON v.vendornum = p.vendornum WHERE EXISTS (SELECT 1 FROM " + qualifiedName(*skus) +
        " s WHERE s.item = pi.item AND s.sku = m.sku) AND p.closed = ? AND pi.closed = ? AND "
        "pi.qtyord > pi.qtyrec ORDER BY p.po_number, pi.po_itemnum";
    // The SKU comes first because its question mark stands in the join, ahead of the two `closed`
    // conditions.
    return platform::WorkTable::fromQuery(
        session.store().work(), session.store().registry().layout("open_po_items"), sql,
        {Value(code), Value(false), Value(false)}, "open_po_items");
}

// --- the screen -------------------------------------------------------------------------------

namespace {

/// The largest value a numeric box takes.
struct NumberLimit {
    // In lower case, since setNumber lowers the name it is given before comparing.
    const char* field;
    // The limit itself is still accepted. It is kept as text and parsed to a Decimal, so the
    // comparison is exact to the cent.
    const char* most;
};
constexpr NumberLimit kNumberLimits[] = {
    {"unlist", "99999.99"},   {"uncost", "9999.99"},     {"ws_price", "99999.99"},
    {"defaultqty", "99999"},  {"vendornum", "99999999"}, {"weight_lbs", "9999"},
    {"ship_cost", "9999.99"},
};

// Does nothing when the session has no report service. The request only points at `rows`, so the
// caller has to keep the table until the run returns.
void runReport(core::Session& session, const char* layout, Table& rows) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = layout;
    request.rows = &rows;
    request.output = platform::ReportRequest::Output::Preview;
    (void)reports->run(request);
}

}  // namespace

SkuMasterAddEdit::SkuMasterAddEdit(core::Session& session, SkuMasterMode mode)
    : m_session(session), m_edit(session) {
    m_compact = config::isCompactEdition(session);
    m_multiWarehouse = config::rowLogical(session, "switches", "multi_wh");
    const SkuListState& list = session.part<SkuListState>();
    if (mode == SkuMasterMode::Add) {
        // A new SKU starts from the department the list is showing.
        m_edit = newSkuMaster(session, list.viewall, list.deptname);
        return;
    }
    std::string sku = list.sku;
    // The row the list stands on decides which SKU is edited; the SKU remembered in the list state
    // serves when the list is closed, empty or off its rows.
    if (Table* rows = skutempTable(session); rows != nullptr && !rows->eof() && !rows->bof()) {
        sku = textOf(rows->get("sku"));
    }
    std::optional<SkuMasterEdit> edit = loadSkuMaster(session, sku);
    if (!edit) {
        // A constructor cannot return a failure, so it leaves m_loaded false and closes the
        // screen; skumast_add_edit tests that before showing it.
        session.ui().message(std::string(kSkuNotFoundText) + sku);
        m_loaded = false;
        m_edit.mode = SkuMasterMode::Edit;
        close();
        return;
    }
    m_edit = std::move(*edit);
}

std::string SkuMasterAddEdit::text(std::string_view name) const {
    const Value& value = m_edit.master.get(name);
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

std::vector<std::string> SkuMasterAddEdit::departmentChoices() const {
    std::vector<std::string> choices;
    for (const auto& row : m_session.arrays.ardepts) {
        // A row without a name still adds an empty choice, which keeps positions in step with
        // `ardepts`: choice 0 is department 1.
        choices.push_back(row.empty() ? std::string() : textOf(row[0]));
    }
    return choices;
}

// False leaves the field as it was: the name is unknown, or the text is too long for the field.
bool SkuMasterAddEdit::setText(std::string_view name, std::string_view typed) {
    const platform::FieldDef* def = m_edit.master.schema().field(name);
    if (def == nullptr) {
        return false;
    }
    std::string value(typed);
    if (platform::lower(name) == "sku") {
        value = platform::upper(platform::alltrim(value));
    }
    // Trailing blanks do not count against the width, and memo fields (type M) have no limit.
    if (def->type != 'M' && platform::rtrim(value).size() > static_cast<size_t>(def->width)) {
        return false;
    }
    m_edit.master.set(name, Value(value));
    return true;
}

// Refuses negative amounts and those above the field's limit: `ship_cost` takes 9999.99 but not
// 10000. A field not in kNumberLimits takes any amount from zero up.
bool SkuMasterAddEdit::setNumber(std::string_view name, const Value& value) {
    const platform::Decimal amount = decimalOf(value);
    if (amount < platform::Decimal()) {
        return false;
    }
    for (const NumberLimit& limit : kNumberLimits) {
        if (platform::lower(name) == limit.field &&
            platform::Decimal::parseOrThrow(limit.most) < amount) {
            return false;
        }
    }
    m_edit.master.set(name, value);
    return true;
}

void SkuMasterAddEdit::setFlag(std::string_view name, bool on) {
    m_edit.master.set(name, Value(on));
}

void SkuMasterAddEdit::leaveSku() {
    // While adding, the point-of-sale code follows the SKU each time the box is left, replacing
    // what was there. While editing it is filled only when empty.
    if (text("possku").empty() || m_edit.mode == SkuMasterMode::Add) {
        m_edit.master.set("possku", Value(text("sku")));
    }
}

void SkuMasterAddEdit::leavePrice() {
    // A zero wholesale price on a new SKU takes the list price: 20.00 typed there gives 20.00
    // here, while a wholesale price already entered stays.
    if (m_edit.mode == SkuMasterMode::Add && decimalOf(field("ws_price")) == platform::Decimal()) {
        m_edit.master.set("ws_price", field("unlist"));
    }
}

// Negative when the cost is above the price: 10.00 against 12.50 gives -2.50.
platform::Decimal SkuMasterAddEdit::retailProfit() const {
    return decimalOf(field("unlist")) - decimalOf(field("uncost"));
}

platform::Decimal SkuMasterAddEdit::wholesaleProfit() const {
    return decimalOf(field("ws_price")) - decimalOf(field("uncost"));
}

// Keeps `setsku` in agreement with `bom`: whatever the user clicks, the flag ends up on exactly
// when component rows were found, and a message explains a click that was turned back.
void SkuMasterAddEdit::setKitFlag(bool on) {
    guarded([&] {
        bool components = false;
        if (Table* bom = dataTable(m_session, "bom"); bom != nullptr) {
            components = !rowsByKey(*bom, "parentsku", text("sku"), {"parentsku"}, 1).empty();
        }
        if (on && !components) {
            m_session.ui().message(std::string(kKitNoComponentsText));
            on = false;
        } else if (!on && components) {
            m_session.ui().message(std::string(kKitHasComponentsText));
            on = true;
        }
        m_edit.master.set("setsku", Value(on));
    });
}

// Changes the working copy alone. The save then updates, adds or, for a blank text, deletes the
// `itemlots` row.
void SkuMasterAddEdit::setBinLocation(std::string_view lot) {
    m_edit.ilLot = std::string(lot);
}

void SkuMasterAddEdit::leaveNoticeText() {
    guarded([&] {
        // Asks only when there is text and the notice is inactive. After a no it stays inactive,
        // so leaving the box again repeats the question.
        if (!platform::alltrim(m_edit.notice.text).empty() && !m_edit.notice.active &&
            m_session.ui().yesno(std::string(kMarkNoticeActiveQuestion))) {
            m_edit.notice.active = true;
        }
    });
}

void SkuMasterAddEdit::chooseStartDate() {
    guarded([&] {
        // A choice without a date leaves the old one in place.
        if (auto date = m_session.ui().chooseDate("Start Date", m_edit.notice.start)) {
            m_edit.notice.start = *date;
        }
    });
}

void SkuMasterAddEdit::chooseStopDate() {
    guarded([&] {
        if (auto date = m_session.ui().chooseDate("End Date", m_edit.notice.stop)) {
            m_edit.notice.stop = *date;
        }
    });
}

void SkuMasterAddEdit::changePicture() {
    guarded([&] { m_edit.master.set("image", Value(chooseSkuPicture(m_session, text("image")))); });
}

void SkuMasterAddEdit::removePicture() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kRemovePictureQuestion))) {
            // Empties the field in the working copy; the picture itself is not touched.
            m_edit.master.set("image", Value(std::string()));
        }
    });
}

void SkuMasterAddEdit::addTemplate() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kAddTemplateQuestion))) {
            return;
        }
        // Opened apart from the session's own areas and closed when the pointer goes out of scope,
        // so an open `skunotes` keeps its place.
        std::unique_ptr<Table> notes = core::openDataSetApart(m_session, "skunotes", "_skumast");
        if (notes == nullptr) {
            return;
        }
        notes->goTop();
        if (notes->eof()) {
            return;
        }
        const Value& notesNow = m_edit.master.get("itemnotes");
        const std::string before = notesNow.isText() ? notesNow.text() : std::string();
        // The first row's template is joined straight onto the existing notes with nothing
        // between, and running the command twice adds it twice.
        m_edit.master.set("itemnotes", Value(before + textOf(notes->get("template"))));
    });
}

void SkuMasterAddEdit::inventory() {
    guarded([&] {
        // A new SKU has no stored row yet to take the totals.
        if (m_edit.mode != SkuMasterMode::Edit) {
            return;
        }
        const std::string sku = text("sku");
        inventory_list(m_session, sku);
        int64_t available = 0;
        int64_t offsite = 0;
        int64_t total = 0;
        // Read after the list closes, so the totals include what was changed in it. Rows of 5 and
        // 3 available and 4 not available give 8 available, 4 offsite and 12 in total.
        for (const InventoryRow& row : inventoryRows(m_session, sku)) {
            if (row.available) {
                available += row.onHand;
                // Only an empty bin is filled, and once filled it is no longer empty, so the first
                // available row with a location wins. At most 12 characters are kept, and the bin
                // is stored with the save.
                if (platform::alltrim(m_edit.ilLot).empty() &&
                    !platform::alltrim(row.location).empty()) {
                    m_edit.ilLot = row.location.substr(0, 12);
                }
            } else {
                offsite += row.onHand;
            }
            total += row.onHand;
        }
        Table* skumast = dataTable(m_session, "skumast");
        if (skumast == nullptr) {
            return;
        }
        platform::KeptPlace kept(*skumast);
        if (!seekExact(*skumast, "sku", sku)) {
            return;
        }
        // Stored at once and not with the save, so cancelling the screen afterwards does not take
        // these totals back.
        skumast->replace({{"offsite", Value(offsite)},
                          {"invavail", Value(available)},
                          {"invtotal", Value(total)}});
        // What is stored now is what the working copy started from, so the save does not
        // write these figures again.
        for (const char* name : {"onhand", "offsite", "invtotal", "invavail"}) {
            m_edit.master.set(name, skumast->get(name));
            m_edit.loaded.set(name, skumast->get(name));
        }
    });
}

void SkuMasterAddEdit::reviewReserved() {
    guarded([&] {
        std::unique_ptr<Table> rows = reservedLines(m_session, text("sku"));
        // Tables that did not open and a SKU without lines end in the same message, and no empty
        // report is run.
        if (rows == nullptr || rows->count() == 0) {
            m_session.ui().message(std::string(kNothingReservedText));
            return;
        }
        runReport(m_session, "items_on_reserve", *rows);
    });
}

void SkuMasterAddEdit::reviewOnOrder() {
    guarded([&] {
        std::unique_ptr<Table> rows = openPurchaseOrderLines(m_session, text("sku"));
        if (rows == nullptr || rows->count() == 0) {
            m_session.ui().message(std::string(kNotOnOpenPoText));
            return;
        }
        runReport(m_session, "onorder_by_item", *rows);
    });
}

bool SkuMasterAddEdit::save() {
    // Tells the result of this call alone: it stays false when the save is refused or the guarded
    // step ends early.
    bool saved = false;
    guarded([&] {
        SkuMasterSaveOptions options;
        options.listRow = [](core::Session& session, const Record& row, bool added) {
            if (added) {
                (void)appendSkuTempRow(session, row);
                return;
            }
            // The list row is replaced where the list stands, without a search for the SKU; this
            // fits because the constructor took the SKU from that same row. Off its rows the list
            // is left alone.
            Table* list = skutempTable(session);
            if (list == nullptr || list->eof() || list->bof()) {
                return;
            }
            std::vector<std::pair<std::string, Value>> fields;
            for (const platform::FieldDef& field : row.schema().fields()) {
                // The list holds only part of the master's fields, so the others are skipped.
                if (list->schema().field(field.name) != nullptr) {
                    fields.emplace_back(field.name, row.get(field.name));
                }
            }
            list->replace(fields);
            (void)UpdateDescLine(session);
        };
        if (!saveSkuMaster(m_session, m_edit, options)) {
            return;
        }
        // Remembers the SKU in the form the save gave it, so the list can refer to the row just
        // added or changed.
        m_session.part<SkuListState>().sku = text("sku");
        m_saved = true;
        saved = true;
        close();
    });
    return saved;
}

void SkuMasterAddEdit::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kSkuMasterCancelQuestion))) {
            close();
        }
    });
}

void SkuMasterAddEdit::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// Only "EDIT" opens an existing SKU, in any case and with blanks around it: " edit " edits, while
// an empty or unknown mode adds.
bool skumast_add_edit(core::Session& session, std::string_view mode) {
    const SkuMasterMode chosen = platform::upper(platform::alltrim(mode)) == "EDIT"
                                     ? SkuMasterMode::Edit
                                     : SkuMasterMode::Add;
    SkuMasterAddEdit screen(session, chosen);
    if (!screen.loaded()) {
        return false;
    }
    session.screens().show(screen);
    return screen.saved();
}

void registerSkuMasterModules(core::Modules& modules) {
    modules.add("skumast_add_edit", [](core::Session& session, const std::vector<Value>& args) {
        // Called with no argument, or with one that is not text, the module adds a new SKU.
        const std::string mode =
            !args.empty() && args[0].isText() ? args[0].text() : std::string("ADD");
        (void)skumast_add_edit(session, mode);
    });
}

}  // namespace quorvane::inventory

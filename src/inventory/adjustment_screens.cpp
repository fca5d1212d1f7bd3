/*
 * Runs the list screen and the entry screen of the inventory adjustment journal. The list copies
 * the journal into the work table `TempIA`, adds a display line to each row and filters that copy
 * into the lines shown; the copy is rebuilt after an entry, a deletion or a report. The entry
 * screen in Edit mode reads the journal's current record, so the journal must stand on the chosen
 * row before that screen opens. Changing or deleting an existing row takes its record lock first
 * and then checks that the row has not been applied. The list's filter and sort choices are kept
 * in a settings table on the workstation.
 */
#include "inventory/adjustment_screens.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "inventory/adjustments.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "inventory/tables.h"
#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kTempIA = "TempIA";
constexpr const char* kSettings = "invadj_settings";
constexpr std::chrono::seconds kNoRightTime{4};
// The pause between attempts at a journal record's lock; deleting and saving an edit both pair it
// with `kJournalLockAttempts`.
constexpr std::chrono::milliseconds kLockPause{2};

using platform::textOf;

// Anything that is not a date gives the empty date, which for `datedone` reads as "not applied
// yet".
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// `n` right-aligned in `width` characters, as str() gives it (asterisks when it does not
/// fit).
std::string number(int64_t n, size_t width) {
    // A minus sign counts towards the width: in five places -1234 fits, while -12345 becomes
    // "*****".
    std::string text = std::to_string(n);
    return text.size() > width ? std::string(width, '*') : platform::padLeft(text, width);
}

Table* journalTable(Session& session) {
    return core::openedTable(session, "invadj", session.dataSet.datadir);
}

// Reuses the area when the table is already open, so its order and position may belong to another
// user of it; callers hold a KeptPlace around their search. The answer can be nullptr and has to
// be tested.
Table* itemTable(Session& session, const char* name) {
    if (Table* open = session.area(name)) {
        return open;
    }
    return core::openedTable(session, name, session.dataSet.datadir);
}

/// The workstation's one settings row, the table created when missing and kept open until
/// the list closes. A row that never had a sort order (a new table's) gets `sort_by` 1.
Table* settingsTable(Session& session) {
    if (Table* open = session.area(kSettings)) {
        return open;
    }
    platform::Database& workstation = session.store().workstation();
    const platform::TableSchema& schema = session.store().registry().get(kSettings);
    workstation.ensureTable(schema);
    Table& table = session.addArea(workstation.open(schema, kSettings));
    table.goTop();
    // The reads below and later storeSettings() calls need a row to work on, so an empty table
    // gets one here.
    if (table.eof()) {
        (void)table.appendBlank();
    }
    const int64_t sortBy = platform::integerOf(table.get("sort_by"));
    // Any other stored value is replaced by 1 in the table itself, so readers of `sort_by` meet
    // only 1 or 2.
    if (sortBy != 1 && sortBy != 2) {
        table.replace("sort_by", Value(1));
    }
    return &table;
}

/// A catalog-item row's item, SKU, description and active flag.
struct CatalogItem {
    std::string item;
    std::string sku;
    std::string desc;
    bool active = false;
};

// Finds one `skus` row by an exact match on the index `tag`, "item" or "sku" in this code. An
// empty key, a table that does not open, an order that cannot be set and a missing row all give
// nullopt, so callers need only one test.
std::optional<CatalogItem> catalogItem(Session& session, const char* tag, const std::string& key) {
    Table* skus = itemTable(session, "skus");
    if (skus == nullptr || key.empty()) {
        return std::nullopt;
    }
    platform::KeptPlace kept(*skus);
    if (!skus->setOrder(tag) || !skus->seek(Value(key), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    // `descrip` is preferred; `desc` stands in when it is blank.
    std::string desc = textOf(skus->get("descrip"));
    if (desc.empty()) {
        desc = textOf(skus->get("desc"));
    }
    return CatalogItem{textOf(skus->get("item")), textOf(skus->get("sku")), desc,
                       platform::logicalOf(skus->get("active"))};
}

/// "$9,999.99": the whole part grouped by thousands in five places.
std::string costPicture(Decimal cost) {
    // 1234.5 becomes "1234.50", is grouped to "1,234" and gives "$1,234.50"; 5 gives "$    5.00".
    // The split relies on toString(2) writing a decimal point for whole amounts too.
    const std::string plain = cost.round(2).toString(2);
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string digits = plain.substr(negative ? 1 : 0);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // "1234,567" and then "1,234,567". The counter is signed because it ends at zero or below.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) {
        whole.insert(static_cast<size_t>(at), ",");
    }
    if (negative) {
        whole = "-" + whole;
    }
    // The five places include the comma and the minus sign, so 9,999 fits while 12,345 and -1,234
    // print as asterisks.
    if (whole.size() > 5) {
        return "$*****.**";
    }
    return "$" + platform::padLeft(whole, 5) + digits.substr(point);
}

/// The name of the range the date dialog left: "Custom" when a date was typed, else the
/// first preset that gives the dates today.
std::string rangeName(Session& session, const core::DateRange& range) {
    const Value* typed = session.memvar("daterange");
    if (typed != nullptr && typed->isText() && platform::alltrim(typed->text()) == "Custom") {
        return core::presetCaption(core::DatePreset::Custom);
    }
    // Only the dates are known here, not the preset that was picked, so each preset is worked out
    // again for today and compared. Where two presets give the same dates, the one earlier in
    // `kDatePresets` names the range.
    const Date today = session.clock().today();
    for (core::DatePreset preset : core::kDatePresets) {
        if (preset != core::DatePreset::Custom &&
            core::presetRange(preset, today, range) == range) {
            return core::presetCaption(preset);
        }
    }
    return core::presetCaption(core::DatePreset::Custom);
}

// A memvar that is missing or holds no date gives the empty date.
Date memvarDate(Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isDate() ? value->date() : Date();
}

}  // namespace

// --- shared ----------------------------------------------------------------------------------

std::string adjustmentTypeCaption(int64_t transtype) {
    // A number outside 1 to 7 has no caption; that includes 0, which the entry screen uses for "no
    // type chosen".
    switch (transtype) {
        case 1:
            return "Receipt ";
        case 2:
            return "Return to Vendor";
        case 3:
            return "Transfer In";
        case 4:
            return "Transfer Out";
        case 5:
            return "Mark \"out of stock\"";
        case 6:
            return "On Order";
        case 7:
            return "Cycle Count / Physical Inventory";
        default:
            return {};
    }
}

// Builds the text of one list line from padded columns so that the lines align under each other.
// The quantity has five places including its sign, so 100000 shows as "*****". An empty `datedone`
// is passed for entries not yet applied.
std::string adjustmentDescLine(int64_t invadjnum, Date effectdate, Date datedone,
                               std::string_view item, std::string_view desc, int64_t qty,
                               int64_t transtype) {
    return number(invadjnum, 6) + " " + effectdate.toMdy() + "  " + datedone.toMdy() + "  " +
           platform::padRight(item, 10) + "  " + platform::padRight(desc, 12) + "  " +
           number(qty, 5) + "  " + TransDesc(transtype);
}

// Reads cost, on-hand quantity and the set flag of a SKU from `skumast`. Each early return hands
// back the figures at their defaults; `found` is set only after the other three have been read, so
// it tells a real zero from a missing row.
AdjustmentSkuFigures Get_SKUMAST_Data_From_SKU(Session& session, std::string_view sku) {
    AdjustmentSkuFigures figures;
    // Only trailing blanks are dropped; leading ones remain part of the key and count in the exact
    // match.
    const std::string key = platform::rtrim(std::string(sku));
    if (key.empty()) {
        return figures;
    }
    Table* skumast = itemTable(session, "skumast");
    if (skumast == nullptr) {
        return figures;
    }
    platform::KeptPlace kept(*skumast);
    if (!skumast->setOrder("sku") || !skumast->seek(Value(key), platform::SeekMode::Exact)) {
        return figures;
    }
    const Value& cost = skumast->get("uncost");
    figures.uncost = cost.isNumeric() ? cost.decimal() : Decimal();
    figures.onhand = platform::integerOf(skumast->get("onhand"));
    figures.kit = platform::logicalOf(skumast->get("setsku"));
    figures.found = true;
    return figures;
}

// --- the list ----------------------------------------------------------------------------

InvAdjList::InvAdjList(Session& session)
    : m_session(session), m_right(config::rowLogical(session, "logins", "invadj_ok")) {
    // The settings have to be read before UpdateDescLine(), because the filtering it ends with
    // already uses the sort order, the pending-only switch and the date range.
    guarded([&] {
        Table* settings = settingsTable(session);
        m_usedates = platform::logicalOf(settings->get("usedates"));
        m_sortBy = static_cast<int>(platform::integerOf(settings->get("sort_by")));
        m_unprocd = platform::logicalOf(settings->get("unprocd"));
        // The range always starts a month back; the stored dates are not used for it.
        const Date today = session.clock().today();
        m_begdate = today.addMonths(-1);
        m_enddate = today;
        m_rangeText =
            std::string(kInvAdjMonthToDateText) + m_begdate.toMdy() + " - " + m_enddate.toMdy();
        UpdateDescLine();
    });
}

// Closes the two areas this screen opened for itself. The journal is left open here; invadj()
// closes it once the screen is gone.
InvAdjList::~InvAdjList() {
    (void)m_session.closeArea(kSettings);
    (void)m_session.closeArea(kTempIA);
}

// Rebuilds the work table from scratch and then the visible lines from it. The old `TempIA` area
// is closed first, so a Table pointer to it obtained earlier must not be used after this call.
// When the journal cannot be opened the new table stays empty, and so does the list.
void InvAdjList::UpdateDescLine() {
    (void)m_session.closeArea(kTempIA);
    platform::Store& store = m_session.store();
    Table& temp = m_session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kTempIA), kTempIA));
    if (Table* journal = journalTable(m_session)) {
        platform::KeptPlace kept(*journal);
        (void)journal->setOrder("");
        // The journal is walked with its order cleared; sorting is left to the copy, where
        // applyFilter() sets the order.
        for (journal->goTop(); !journal->eof(); journal->skip()) {
            platform::Record row(temp.schema());
            // Fields are copied by name, so each one in invadjFields() has to exist in the
            // `TempIA` layout, which adds `descline` to them.
            for (const platform::FieldDef& field : invadjFields()) {
                row.set(field.name, journal->get(field.name));
            }
            row.set("descline",
                    Value(adjustmentDescLine(
                        platform::integerOf(journal->get("invadjnum")),
                        dateOf(journal->get("effectdate")), dateOf(journal->get("datedone")),
                        textOf(journal->get("item")), textOf(journal->get("desc")),
                        platform::integerOf(journal->get("qty")),
                        platform::integerOf(journal->get("transtype")))));
            (void)temp.append(row);
        }
    }
    applyFilter();
}

// Rebuilds `m_lines` from the work table alone. Changes made in the journal show up only after
// UpdateDescLine() has copied them. Line numbers handed to select() and choose() are positions in
// this vector, so a refilter can give them another meaning.
void InvAdjList::applyFilter() {
    Table* temp = m_session.area(kTempIA);
    m_lines.clear();
    if (temp == nullptr) {
        return;
    }
    // Set_Order: newest entry first, or by item.
    (void)temp->setOrder(m_sortBy == 1 ? "entdate" : "item");
    // The filter matches the start of the item code in either case: "ab" finds "AB-100" but not
    // "CAB-1". A blank filter lets every item through.
    const std::string prefix = platform::upper(platform::alltrim(m_itemFilter));
    for (temp->goTop(); !temp->eof(); temp->skip()) {
        const Date done = dateOf(temp->get("datedone"));
        const bool pending = done.isEmpty();
        const std::string item = textOf(temp->get("item"));
        if (!prefix.empty() && !platform::upper(item).starts_with(prefix)) {
            continue;
        }
        if (m_unprocd && !pending) {
            continue;
        }
        // The range tests the date an entry was applied, with both ends included, and never hides
        // a pending one. With March 1 to March 31, an entry applied on March 31 stays, one applied
        // on April 2 is left out, and one not yet applied stays.
        if (m_usedates && !pending && (done < m_begdate || done > m_enddate)) {
            continue;
        }
        m_lines.push_back({platform::integerOf(temp->get("invadjnum")), item, pending,
                           platform::rtrim(textOf(temp->get("descline")))});
    }
    // The selection is held by position, not by adjustment number. When the list has become too
    // short for it, the first line is taken; in an empty list that position makes currentLine()
    // answer nullptr.
    if (m_current >= m_lines.size()) {
        m_current = 0;
    }
}

// Replaces only the fields given and leaves the rest of the settings row as it is. settingsTable()
// opens the table if its area is not there.
void InvAdjList::storeSettings(const std::vector<std::pair<std::string, Value>>& fields) {
    Table* settings = settingsTable(m_session);
    settings->goTop();
    if (!settings->eof()) {
        settings->replace(fields);
    }
}

// Takes any position unchecked; currentLine() does the range test and answers nullptr for one past
// the end.
void InvAdjList::select(size_t line) {
    m_current = line;
}

const AdjustmentLine* InvAdjList::currentLine() const {
    return m_current < m_lines.size() ? &m_lines[m_current] : nullptr;
}

// Judges "pending" by the list's copy, which may be older than the journal. That is enough to
// enable a button, but remove() checks the journal row again under its lock.
bool InvAdjList::deleteEnabled() const {
    const AdjustmentLine* line = currentLine();
    return m_right && line != nullptr && line->pending;
}

// Only stores the text; the list changes when leaveItemFilter() runs. Text over the code width is
// refused and the former filter stays.
bool InvAdjList::setItemFilter(std::string_view typed) {
    if (platform::charCount(typed) > kAdjustmentCodeWidth) {
        return false;
    }
    m_itemFilter = std::string(typed);
    return true;
}

void InvAdjList::leaveItemFilter() {
    guarded([&] { applyFilter(); });
}

void InvAdjList::setUnprocessedOnly(bool on) {
    guarded([&] {
        m_unprocd = on;
        applyFilter();
        storeSettings({{"unprocd", Value(on)}});
    });
}

void InvAdjList::setSortBy(int sortBy) {
    guarded([&] {
        // Anything but 2 counts as 1, which keeps to the two values settingsTable() accepts.
        m_sortBy = sortBy == 2 ? 2 : 1;
        applyFilter();
        storeSettings({{"sort_by", Value(m_sortBy)}});
    });
}

// Switching the range on asks for the dates in a dialog; switching it off empties both dates and
// the caption. A cancelled dialog keeps the dates held before, and the switch stays on. Either way
// the outcome is stored at once and the list filtered again.
void InvAdjList::setDateRange(bool on) {
    guarded([&] {
        m_usedates = on;
        if (on) {
            // The dialog's answer is read back from these memvars, and rangeName() still needs
            // `daterange`, so this object has to live until the caption has been built.
            core::PrivateMemvars dialog(m_session, {{"begdate", Value(m_begdate)},
                                                    {"enddate", Value(m_enddate)},
                                                    {"daterange", Value(std::string())}});
            // The flag is shared through the main loop, so it is cleared first; a cancel left over
            // from another dialog would otherwise be taken for this one's.
            m_session.mainLoop.cancelpressed = false;
            core::date_range_selection(m_session, m_rangeText, m_begdate, m_enddate);
            if (!m_session.mainLoop.cancelpressed) {
                const core::DateRange range{memvarDate(m_session, "begdate"),
                                            memvarDate(m_session, "enddate")};
                m_begdate = range.begin;
                m_enddate = range.end;
                m_rangeText = rangeName(m_session, range) + ": " + m_begdate.toMdy() + " - " +
                              m_enddate.toMdy();
            }
        } else {
            m_rangeText.clear();
            m_begdate = Date();
            m_enddate = Date();
        }
        storeSettings({{"usedates", Value(m_usedates)},
                       {"begdate", Value(m_begdate)},
                       {"enddate", Value(m_enddate)}});
        applyFilter();
    });
}

// Changes the filters in memory only, and exit() writes them to the settings. The sort order and
// the date switch keep their values.
void InvAdjList::clearFilters() {
    guarded([&] {
        m_unprocd = false;
        m_itemFilter.clear();
        m_rangeText = std::string(kInvAdjAllDatesText);
        m_begdate = Date();
        m_enddate = m_session.clock().today();
        applyFilter();
    });
}

void InvAdjList::choose(size_t line) {
    guarded([&] {
        if (line >= m_lines.size()) {
            return;
        }
        // The line becomes current before the right is tested, so the selection moves even for a
        // user who may not edit.
        m_current = line;
        if (!m_right) {
            m_session.ui().timedNotice(std::string(kInvAdjNoRightText), kNoRightTime);
            return;
        }
        // A list line carries only the adjustment number, so the row is looked up by it. The seek
        // also leaves the journal on that row, which is where the entry screen's constructor reads
        // from in Edit mode.
        Table* journal = journalTable(m_session);
        if (journal == nullptr || !journal->setOrder("invadjnum") ||
            !journal->seek(Value(m_lines[line].invadjnum), platform::SeekMode::Exact)) {
            m_session.ui().message(std::string(kInvAdjRowMissingText));
            return;
        }
        invadjae(m_session, "EDIT");
        // The copy is rebuilt however the entry screen was left, since its save may have changed
        // the journal row.
        UpdateDescLine();
    });
}

void InvAdjList::add() {
    guarded([&] {
        if (!m_right) {
            return;
        }
        invadjae(m_session, "ADD");
        UpdateDescLine();
    });
}

// Deletes the current line's journal row after a confirmation. The screen's test comes first, then
// the row is found again by number, locked, and checked once more, because another workstation can
// change it while the question is open.
void InvAdjList::remove() {
    guarded([&] {
        if (!deleteEnabled()) {
            return;
        }
        // This is a copy because currentLine() points into `m_lines`, which is cleared whenever
        // the list is filtered again.
        const AdjustmentLine line = *currentLine();
        if (!m_session.ui().yesno(
                "Delete this adjustment entry for item " + platform::alltrim(line.item) + "?",
                true)) {
            return;
        }
        Table* journal = journalTable(m_session);
        if (journal == nullptr || !journal->setOrder("invadjnum") ||
            !journal->seek(Value(line.invadjnum), platform::SeekMode::Exact)) {
            m_session.ui().message(std::string(kInvAdjRowMissingText));
        } else {
            const int64_t recno = journal->recno();
            // The order matters: lock, position, then test `datedone`. Testing before the lock
            // would leave a gap in which another workstation could apply the row, and an applied
            // adjustment would then be deleted.
            platform::HeldRecordLock lock;
            if (!lock.take(*journal, recno,
                           platform::LockRetry{kJournalLockAttempts, kLockPause})) {
                m_session.ui().message(std::string(kAdjustmentInUseText));
            } else if (!journal->go(recno)) {
                m_session.ui().message(std::string(kInvAdjRowMissingText));
            } else if (!dateOf(journal->get("datedone")).isEmpty()) {
                // Applied by a workstation's exit since the list was read.
                m_session.ui().message(std::string(kAdjustmentAppliedMeanwhileText));
            } else {
                journal->deleteRecord();
            }
        }
        // The list is rebuilt after a refusal too, so a row that was applied or removed elsewhere
        // shows its present state.
        UpdateDescLine();
    });
}

// The list is rebuilt when the report screen returns, which also picks up journal changes made by
// others in the meantime.
void InvAdjList::report() {
    guarded([&] {
        (void)m_session.modules.run(m_session, "iadjrpt");
        UpdateDescLine();
    });
}

void InvAdjList::exit() {
    // ExitAndProcess() runs while the screen is still open, and its result does not decide whether
    // the settings are stored and the screen closes.
    guarded([&] {
        (void)ExitAndProcess(m_session);
        storeSettings({{"unprocd", Value(m_unprocd)},
                       {"usedates", Value(m_usedates)},
                       {"begdate", Value(m_begdate)},
                       {"enddate", Value(m_enddate)},
                       {"sort_by", Value(m_sortBy)}});
        close();
    });
}

// --- the entry screen ----------------------------------------------------------------------

InvAdjAe::InvAdjAe(Session& session, InvAdjMode mode) : m_session(session), m_mode(mode) {
    // In Add mode the entry starts with today for both dates. In Edit mode the fields come from
    // the journal's current record, so the caller has to place the journal first.
    const Date today = session.clock().today();
    if (mode == InvAdjMode::Add) {
        m_entdate = today;
        m_effectdate = today;
        if (platform::integerOf(config::rowValue(session, "switches", "clinum")) == 42) {
            // A preset type of 1 makes activate() ask the purchase-order question as soon as the
            // screen appears.
            m_transtype = 1;
        }
        return;
    }
    Table* journal = session.area("invadj");
    if (journal == nullptr || journal->eof()) {
        return;
    }
    // The record number is remembered because the journal may be moved while the screen is open;
    // saveEdited() uses it to return to this row.
    m_recno = journal->recno();
    m_invadjnum = platform::integerOf(journal->get("invadjnum"));
    m_entdate = dateOf(journal->get("entdate"));
    m_effectdate = dateOf(journal->get("effectdate"));
    m_datedone = dateOf(journal->get("datedone"));
    m_item = textOf(journal->get("item"));
    m_sku = textOf(journal->get("sku"));
    m_desc = textOf(journal->get("desc"));
    m_transtype = platform::integerOf(journal->get("transtype"));
    m_qty = platform::integerOf(journal->get("qty"));
    m_comments = journal->get("comments").isText() ? journal->get("comments").text() : "";
    const Value& cost = journal->get("uncost");
    m_uncost = cost.isNumeric() ? cost.decimal() : Decimal();
    m_onhand = platform::integerOf(journal->get("onhand"));
    m_releaseBo = platform::logicalOf(journal->get("release_bo"));
    m_clearIgnore = platform::logicalOf(journal->get("cleariginv"));
    // The snapshot that differsFromStored() compares with. The comparison goes by position, so the
    // values must stand in the same order here, in that method and at the end of saveEdited().
    m_stored = {Value(m_transtype), Value(m_comments),   Value(m_effectdate), Value(m_item),
                Value(m_sku),       Value(m_qty),        Value(m_releaseBo),  Value(m_uncost),
                Value(m_onhand),    Value(m_clearIgnore)};
}

std::string InvAdjAe::numberText() const {
    return m_mode == InvAdjMode::Add ? std::string("NEW") : number(m_invadjnum, 6);
}

std::string InvAdjAe::costText() const {
    return costPicture(m_uncost);
}

void InvAdjAe::activate() {
    guarded([&] {
        if (m_activated) {
            return;
        }
        // Set before the question is asked, so a second activation while it is open does not ask
        // again.
        m_activated = true;
        if (m_mode == InvAdjMode::Add && (m_transtype == 1 || m_transtype == 3)) {
            setType(m_transtype);
        }
    });
}

// Ignores an applied entry and types outside 1 to 7. A receipt (1) or transfer in (3) first asks
// about a purchase order: "yes" opens the purchase-order selection and leaves this entry with type
// 0, "no" keeps the chosen type. With type 0, leaveQty() does not offer to save.
void InvAdjAe::setType(int64_t transtype) {
    guarded([&] {
        if (applied() || transtype < 1 || transtype > 7) {
            return;
        }
        m_transtype = transtype;
        if ((transtype == 1 || transtype == 3) &&
            m_session.ui().yesno(std::string(kInvAdjPurchaseOrderQuestion), true)) {
            // The receipt is entered on the purchase order's receiving screen instead.
            (void)m_session.modules.run(m_session, "select_purchase_order");
            m_transtype = 0;
        }
    });
}

// Stores the code in upper case without looking it up; that waits for leaveItem(). A refused text
// leaves the old code in place, and false tells the view so.
bool InvAdjAe::setItem(std::string_view typed) {
    if (!entryEnabled() || platform::charCount(typed) > kAdjustmentCodeWidth) {
        return false;
    }
    m_item = platform::upper(typed);
    return true;
}

bool InvAdjAe::setSku(std::string_view typed) {
    if (!entryEnabled() || platform::charCount(typed) > kAdjustmentCodeWidth) {
        return false;
    }
    m_sku = platform::upper(typed);
    return true;
}

bool InvAdjAe::setQtyText(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    // A blank field and a lone minus count as 0, so a negative number can be typed one character
    // at a time.
    if (text.empty() || text == "-") {
        m_qty = 0;
        return true;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text has to be a number: "-25" gives -25, while "12a" stops at the "a" and leaves
    // the quantity as it was. Twelve characters at most also keep the value far inside the range
    // of long long. The limits of an adjustment are checked later, in save().
    if (end == nullptr || *end != '\0' || text.size() > 12) {
        return false;
    }
    m_qty = value;
    return true;
}

// Empties what belongs to the item but not the quantity, type, dates or comments. `flags` says
// whether the two check marks are reset as well.
void InvAdjAe::clearItem(bool flags) {
    m_item.clear();
    m_sku.clear();
    m_desc.clear();
    m_uncost = Decimal();
    m_onhand = 0;
    if (flags) {
        m_releaseBo = false;
        m_clearIgnore = false;
    }
}

// Has three answers: nullopt when the catalog has no such item, false when it is a set SKU, which
// is refused with a message and both codes cleared, and true when the fields have been filled.
// Callers choose the next focus from this.
std::optional<bool> InvAdjAe::fillFromItem(const std::string& item) {
    const std::optional<CatalogItem> row = catalogItem(m_session, "item", item);
    if (!row) {
        return std::nullopt;
    }
    // Cost and on-hand quantity come from `skumast` through the catalog row's SKU, not from the
    // catalog itself.
    const AdjustmentSkuFigures figures = Get_SKUMAST_Data_From_SKU(m_session, row->sku);
    if (figures.kit) {
        m_session.ui().message(std::string(kInvAdjSetSkuText));
        m_item.clear();
        m_sku.clear();
        return false;
    }
    m_item = row->item;
    m_sku = row->sku;
    m_desc = row->desc;
    m_uncost = figures.uncost;
    m_onhand = figures.onhand;
    return true;
}

std::optional<bool> InvAdjAe::fillFromSku(const std::string& sku) {
    const std::optional<CatalogItem> row = catalogItem(m_session, "sku", sku);
    if (!row) {
        return std::nullopt;
    }
    // The SKU only serves to find the item code; the filling and the set SKU check are then the
    // same for both fields.
    return fillFromItem(row->item);
}

void InvAdjAe::leaveItem() {
    leaveCode(false);
}

void InvAdjAe::leaveSku() {
    leaveCode(true);
}

// Shared by leaving the item field and the SKU field. The typed code is tried as it stands, and
// only an unknown one opens the look-up. Focus moves on to the quantity after a successful fill
// and otherwise returns to the field that was left.
void InvAdjAe::leaveCode(bool bySku) {
    guarded([&] {
        const std::string typed = platform::alltrim(bySku ? m_sku : m_item);
        if (typed.empty()) {
            return;
        }
        const InvAdjFocus here = bySku ? InvAdjFocus::Sku : InvAdjFocus::Item;
        const auto fill = [&](const std::string& code) {
            return bySku ? fillFromSku(code) : fillFromItem(code);
        };
        std::optional<bool> filled = fill(typed);
        if (!filled) {
            // The look-up over what was typed: by item (LookupItem) or by SKU code
            // (LookupSku).
            const std::string chosen = lookupChoice(m_session, bySku ? "skulkup2" : "skulkup", {});
            const std::optional<CatalogItem> row =
                catalogItem(m_session, bySku ? "sku" : "item", chosen);
            // Leaving the look-up without a choice ends here too, because catalogItem() gives
            // nullopt for an empty code. The entry is then cleared, flags included, and so it is
            // for an inactive item.
            if (!row || !row->active) {
                clearItem(true);
                m_focus = here;
                return;
            }
            filled = fill(chosen);
        }
        m_focus = *filled ? InvAdjFocus::Quantity : here;
    });
}

void InvAdjAe::itemButton() {
    guarded([&] {
        if (!entryEnabled()) {
            return;
        }
        const std::string chosen =
            lookupChoice(m_session, "sku_lookup", {Value(m_item), Value(""), Value("")});
        if (chosen.empty()) {
            m_focus = InvAdjFocus::Item;
            return;
        }
        m_item = platform::upper(chosen);
        const std::optional<bool> filled = fillFromItem(m_item);
        // The chosen code is already in the item field, so one the catalog does not know still
        // moves on to the quantity; only a set SKU returns to the item.
        m_focus = filled.value_or(true) ? InvAdjFocus::Quantity : InvAdjFocus::Item;
    });
}

void InvAdjAe::skuButton() {
    guarded([&] {
        if (!entryEnabled()) {
            return;
        }
        const std::string chosen =
            lookupChoice(m_session, "sku_lookup", {Value(m_item), Value(""), Value("")});
        if (chosen.empty()) {
            m_focus = InvAdjFocus::Sku;
            return;
        }
        // Unlike itemButton(), this stores nothing beforehand, so an unknown code leaves the
        // fields alone and returns the focus to the SKU.
        const std::optional<bool> filled = fillFromItem(platform::upper(chosen));
        m_focus = filled.value_or(false) ? InvAdjFocus::Quantity : InvAdjFocus::Sku;
    });
}

// Offers to save once the entry has an item, a type and a usable quantity, and otherwise lets the
// user move on without a message.
void InvAdjAe::leaveQty() {
    guarded([&] {
        if (platform::alltrim(m_item).empty() || m_transtype == 0 || applied()) {
            return;
        }
        // Only "On Order" (6) and "Cycle Count" (7) may go on with zero or less: -3 with type 7
        // asks whether to save, -3 with type 2 does not.
        if (m_qty <= 0 && m_transtype != 6 && m_transtype != 7) {
            return;
        }
        if (m_session.ui().yesno(std::string(kInvAdjSaveQuestion), true)) {
            (void)save();
        }
    });
}

// Checks the entry and hands it to the routine for the mode. `saved` starts as false and changes
// only through that routine's answer, so each early return inside the guarded block reports "not
// saved".
bool InvAdjAe::save() {
    bool saved = false;
    guarded([&] {
        if (m_qty > kMaxAdjustmentQty || m_qty < kMinAdjustmentQty) {
            m_session.ui().message(std::string(kInvAdjInvalidQuantityText));
            m_qty = 0;
            return;
        }
        // Checked again here because setSku() accepts a typed code without looking it up, so the
        // SKU may have changed since the last fill.
        if (Get_SKUMAST_Data_From_SKU(m_session, m_sku).kit) {
            m_session.ui().message(std::string(kInvAdjSetSkuText));
            return;
        }
        saved = m_mode == InvAdjMode::Add ? saveNew() : saveEdited();
    });
    return saved;
}

namespace {

// The one list of fields for both save paths, written to the journal and to `TempIA` alike, so
// each name has to exist in both tables. It holds neither `invadjnum` nor `datedone`: the number
// is set separately and saving never marks an entry as applied.
std::vector<std::pair<std::string, Value>> entryFields(
    Date entdate, Date effectdate, const std::string& item, const std::string& sku,
    const std::string& desc, int64_t qty, int64_t transtype, Decimal uncost, int64_t onhand,
    bool releaseBo, bool clearIgnore, const std::string& comments) {
    return {{"entdate", Value(entdate)},
            {"effectdate", Value(effectdate)},
            {"item", Value(item)},
            {"sku", Value(sku)},
            {"desc", Value(desc)},
            {"qty", Value(qty)},
            {"transtype", Value(transtype)},
            {"uncost", Value(uncost)},
            {"onhand", Value(onhand)},
            {"release_bo", Value(releaseBo)},
            {"cleariginv", Value(clearIgnore)},
            {"comments", Value(comments)}};
}

}  // namespace

bool InvAdjAe::saveNew() {
    // The number is drawn before anything is written, and a negative answer means that none could
    // be had.
    const int64_t next = core::GetRecNo(m_session, "invadj", "invadjnum");
    if (next < 0) {
        m_session.ui().message(std::string(kNoAdjustmentNumberText));
        return false;
    }
    Table* journal = journalTable(m_session);
    if (journal == nullptr) {
        return false;
    }
    const auto fields =
        entryFields(m_entdate, m_effectdate, m_item, m_sku, m_desc, m_qty, m_transtype, m_uncost,
                    m_onhand, m_releaseBo, m_clearIgnore, m_comments);
    platform::Record row(journal->schema());
    row.set("invadjnum", Value(next));
    for (const auto& [field, value] : fields) {
        row.set(field, value);
    }
    (void)journal->append(row);
    // The area exists only while the list is open; the entry screen can also be run as a module of
    // its own.
    if (Table* temp = m_session.area(kTempIA)) {
        platform::Record line(temp->schema());
        line.set("invadjnum", Value(next));
        for (const auto& [field, value] : fields) {
            line.set(field, value);
        }
        // The empty date stands for `datedone`, as a new entry has not been applied.
        line.set("descline", Value(adjustmentDescLine(next, m_effectdate, Date(), m_item, m_desc,
                                                      m_qty, m_transtype)));
        (void)temp->append(line);
    }
    // The next entry keeps the type, the dates and the comments.
    clearItem(true);
    // clearItem() leaves the quantity alone, so it is reset here; otherwise the next item would
    // start with the last one's quantity.
    m_qty = 0;
    m_invadjnum = 0;
    m_focus = InvAdjFocus::Item;
    return true;
}

// Writes the changes back to the record read at opening. The lock is taken first and held through
// the checks and the write, so the row cannot be applied elsewhere between the test of `datedone`
// and the replace. Each refusal shows a message and keeps what was typed.
bool InvAdjAe::saveEdited() {
    Table* journal = journalTable(m_session);
    if (journal == nullptr) {
        return false;
    }
    (void)journal->setOrder("");
    platform::HeldRecordLock lock;
    if (!lock.take(*journal, m_recno, platform::LockRetry{kJournalLockAttempts, kLockPause})) {
        m_session.ui().message(std::string(kAdjustmentInUseText));
        return false;
    }
    // The record number alone does not prove that this is still the same entry, so the adjustment
    // number has to match as well.
    if (m_recno == 0 || !journal->go(m_recno) ||
        platform::integerOf(journal->get("invadjnum")) != m_invadjnum) {
        m_session.ui().message(std::string(kInvAdjRowMissingText));
        return false;
    }
    if (!dateOf(journal->get("datedone")).isEmpty()) {
        // Applied since the screen read it (or before): an applied row stays as it was.
        m_session.ui().message(std::string(kAdjustmentAppliedMeanwhileText));
        return false;
    }
    const auto fields =
        entryFields(m_entdate, m_effectdate, m_item, m_sku, m_desc, m_qty, m_transtype, m_uncost,
                    m_onhand, m_releaseBo, m_clearIgnore, m_comments);
    journal->replace(fields);
    // Keeps the list's copy in step when there is one; a row not found there is passed over, since
    // the journal already holds the change.
    if (Table* temp = m_session.area(kTempIA)) {
        platform::KeptPlace kept(*temp);
        if (temp->setOrder("invadjnum") &&
            temp->seek(Value(m_invadjnum), platform::SeekMode::Exact)) {
            auto line = fields;
            line.emplace_back("descline",
                              Value(adjustmentDescLine(m_invadjnum, m_effectdate, Date(), m_item,
                                                       m_desc, m_qty, m_transtype)));
            temp->replace(line);
        }
    }
    // The saved values become the new basis for comparison, so done() does not ask about changes
    // that have just been stored.
    m_stored = {Value(m_transtype), Value(m_comments),   Value(m_effectdate), Value(m_item),
                Value(m_sku),       Value(m_qty),        Value(m_releaseBo),  Value(m_uncost),
                Value(m_onhand),    Value(m_clearIgnore)};
    return true;
}

// True when a value differs from the last read or saved state: a quantity changed from 5 to 6
// counts, and changing it back to 5 makes this false again.
bool InvAdjAe::differsFromStored() const {
    const std::vector<Value> now = {Value(m_transtype),  Value(m_comments), Value(m_effectdate),
                                    Value(m_item),       Value(m_sku),      Value(m_qty),
                                    Value(m_releaseBo),  Value(m_uncost),   Value(m_onhand),
                                    Value(m_clearIgnore)};
    return now != m_stored;
}

// Asks up to two questions: whether to save, only for an edited entry with changes, and then
// whether to leave. The second follows whatever became of the save, so a user whose save was
// refused can answer "no" and stay with the entry.
void InvAdjAe::done() {
    guarded([&] {
        if (m_mode == InvAdjMode::Edit && differsFromStored() &&
            m_session.ui().yesno(std::string(kInvAdjSaveChangesQuestion), true)) {
            (void)save();
        }
        if (m_session.ui().yesno(std::string(kInvAdjExitQuestion), true)) {
            close();
        }
    });
}

void InvAdjAe::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the launchers ---------------------------------------------------------------------------

int invadj(Session& session) {
    core::OPENTABLE(session, "invadj", session.dataSet.datadir);
    {
        // The inner block destroys the list, and with it the areas it opened, before the journal
        // is closed below.
        InvAdjList screen(session);
        session.screens().show(screen);
    }
    core::closedbf(session, "invadj");
    return 0;
}

void invadjae(Session& session, std::string_view mode) {
    // Case and surrounding blanks in `mode` do not matter, and any word other than "EDIT" opens a
    // new entry. For "EDIT" the caller must have placed the journal on the row.
    InvAdjAe screen(session, platform::upper(platform::alltrim(mode)) == "EDIT" ? InvAdjMode::Edit
                                                                                : InvAdjMode::Add);
    session.screens().show(screen);
}

void registerAdjustmentModules(core::Modules& modules) {
    modules.add("invadj",
                [](Session& session, const std::vector<Value>&) { (void)invadj(session); });
    modules.add("invadjae", [](Session& session, const std::vector<Value>& arguments) {
        // Run without arguments, or with a first argument that is not text, the module opens a new
        // entry.
        invadjae(session, !arguments.empty() && arguments[0].isText() ? arguments[0].text()
                                                                      : std::string("ADD"));
    });
}

}  // namespace quorvane::inventory

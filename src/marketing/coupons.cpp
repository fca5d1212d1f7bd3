/*
 * Keeps coupon editing apart from the stored `coupons` table until a save succeeds. Opening copies
 * the coupons into a work table and into grid rows, and each grid row remembers the record number
 * of its copy and the code it is stored under. A cell edit changes the grid row first and then
 * that copy, while a deletion only notes the stored code for later. A save checks the promotions,
 * then the duplicate codes, and then carries out the noted deletions and the row writes in one
 * serial write. The free functions at the top hold the date and promotion rules for a single
 * coupon row.
 */
#include "marketing/coupons.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "core/table_open.h"
#include "inventory/sku_lookup.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "shell/main_screen.h"

namespace quorvane::marketing {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The keys the screen binds, which stay bound when it closes.
constexpr std::string_view kDebugKey = "ALT+F5";
constexpr std::string_view kExitKey = "ALT+F9";

/// The item lookup the gift item cell opens.
constexpr std::string_view kItemLookup = "sku_lookup";

bool above0(const Value& value) {
    return platform::decimalOf(value) > Decimal(0);
}

/// A date typed as MM/DD/YYYY; blanks and slashes alone are the empty date; nullopt for
/// anything else.
std::optional<Date> typedDate(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    // An empty string also ends up here, since the search finds no other character in it. So both
    // "" and "  /  /    " clear a date cell, while "13" goes on to the parser.
    if (text.find_first_not_of(" /") == std::string::npos) {
        return Date();
    }
    return Date::parseMdy(text);
}

/// Joins texts with a comma and a blank.
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        // The separator goes before each text but the first, so {"A", "B"} gives "A, B" and an
        // empty list gives "".
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

/// True when `item` is an `item` of `skus`, found exactly: the session's `skus` (the local
/// copy in SQL mode) when it is open, where it is left on its order and row; else the data
/// set's own.
bool itemOnFile(core::Session& session, const std::string& item) {
    const Value key(item);
    if (Table* skus = session.area("skus")) {
        platform::KeptPlace kept(*skus);
        // `kept` puts the shared table back on its order and row at either outcome, because other
        // screens may be using the same area. If the order cannot be set the answer is false, just
        // as for an unknown item.
        return skus->setOrder("item") && skus->seek(key, platform::SeekMode::Exact);
    }
    // This second instance belongs to the function and goes away on return, so there is no place
    // to restore. A table that cannot be opened counts as the item not being found.
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_gift", "item");
    return skus != nullptr && skus->seek(key, platform::SeekMode::Exact);
}

}  // namespace

// --- the rules ------------------------------------------------------------------------------

bool couponInForce(const Record& row, Date day) {
    const Date start = row.get("start_date").date();
    const Date stop = row.get("stop_date").date();
    // Each empty date is tested as empty: an empty stop stored as the lowest date would
    // otherwise close every coupon.
    const bool started = start.isEmpty() || start <= day;
    // Both comparisons include the boundary day. With a start of March 1 and a stop of March 31
    // the coupon holds on both of those days and fails on April 1.
    const bool notEnded = stop.isEmpty() || day <= stop;
    return started && notEnded;
}

// Adds one for each benefit above zero or ticked, so negative and zero amounts count nothing. A
// row with `disc_pct` 10 and `free_ship` ticked gives 2, which makes refusedForPromotions stop the
// save.
int couponPromotions(const Record& row) {
    int count = 0;
    count += above0(row.get("disc_pct")) ? 1 : 0;
    count += above0(row.get("disc_dllr")) ? 1 : 0;
    count += platform::logicalOf(row.get("free_ship")) ? 1 : 0;
    count += platform::logicalOf(row.get("free_gift")) ? 1 : 0;
    count += above0(row.get("ship_cost")) ? 1 : 0;
    return count;
}

// --- the screen -----------------------------------------------------------------------------

CouponCodesAddEdit::CouponCodesAddEdit(core::Session& session)
    : m_session(session),
      m_layout(session.store().registry().layout(std::string(kCouponWorkTable))) {}

CouponCodesAddEdit::~CouponCodesAddEdit() = default;

// Looks the area up on each call instead of keeping a pointer, since open() closes and replaces
// it. The result is null when the area is not open or is not a work table, so callers test it
// before use.
platform::WorkTable* CouponCodesAddEdit::workTable() const {
    return dynamic_cast<platform::WorkTable*>(m_session.area(kCouponWorkTable));
}

void CouponCodesAddEdit::open() {
    guarded([this] {
        // The state of an earlier opening is cleared before any table is touched, so old rows and
        // noted deletions cannot mix with the new copy.
        m_rows.clear();
        m_removedCodes.clear();
        m_current = -1;
        m_session.closeArea(kCouponWorkTable);
        std::unique_ptr<Table> coupons = core::openDataSetApart(m_session, "coupons", "_copy");
        std::unique_ptr<platform::WorkTable> copy;
        platform::Database& work = m_session.store().work();
        // Without a `coupons` table the screen still opens, on an empty work table. Rows can be
        // entered then, but writeCoupons reports the missing table if it still cannot be opened.
        if (coupons != nullptr) {
            std::string columns;
            // The column list comes from the work table's layout, not from `coupons`, so the query
            // returns just the columns the copy is built for. The source must therefore have each
            // of them.
            for (const platform::FieldDef& field : m_layout->fields()) {
                columns += (columns.empty() ? "" : ", ") + field.column();
            }
            const std::string select = "SELECT " + columns + " FROM " +
                                       coupons->database().qualified(coupons->physicalName());
            copy = platform::WorkTable::fromQuery(work, m_layout, select, {});
        } else {
            copy = platform::WorkTable::create(work, m_layout);
        }
        // The session owns the work table from here on. `table` refers to the session's instance,
        // because `copy` is empty after the move.
        Table& table = m_session.addArea(std::move(copy));
        (void)table.setOrder("upper_cc");
        for (table.goTop(); !table.eof(); table.skip()) {
            // The values are copied out, so the grid does not depend on where the work table
            // stands later. The record number is kept because it is the only link writeThrough and
            // del have back to this copy.
            GridRow row{Record(table.record()), platform::rtrim(table.get("couponcode").text()),
                        table.recno()};
            m_rows.push_back(std::move(row));
        }
        m_current = m_rows.empty() ? -1 : 0;
        bindKeys();
    });
}

void CouponCodesAddEdit::bindKeys() {
    // The bindings capture the session and not this screen, because they stay in place after the
    // screen is destroyed. Capturing `this` would leave them with a dangling pointer.
    core::Session& session = m_session;
    (void)session.keys.bind(kDebugKey, [&session] { shell::setdebugmode(session); });
    (void)session.keys.bind(kExitKey, [&session] { shell::ExitToDevelopment(session); });
}

bool CouponCodesAddEdit::pressKey(std::string_view key) {
    bool ran = false;
    guarded([&] { ran = m_session.keys.trigger(key); });
    return ran;
}

// A row outside the grid is ignored and the highlight stays where it was, so m_current is -1 only
// while there are no rows.
void CouponCodesAddEdit::setCurrent(int row) {
    if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) {
        m_current = row;
    }
}

const Record& CouponCodesAddEdit::row(size_t row) const {
    // Unlike cellText and checked, which answer an out-of-range row with an empty result, this
    // throws std::out_of_range.
    return m_rows.at(row).values;
}

std::string CouponCodesAddEdit::cellText(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= kCouponColumns.size()) {
        return {};
    }
    const CouponColumn& shown = kCouponColumns[column];
    const Value& value = m_rows[row].values.get(shown.field);
    // The check box is tested before the value's type, so the cell shows T or F however the
    // logical value is stored.
    if (shown.checkBox) {
        return platform::logicalOf(value) ? "T" : "F";
    }
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isNumeric()) {
        return platform::decimalOf(value).toString(field(shown.field).decimals);
    }
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

bool CouponCodesAddEdit::checked(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= kCouponColumns.size() ||
        !kCouponColumns[column].checkBox) {
        return false;
    }
    return platform::logicalOf(m_rows[row].values.get(kCouponColumns[column].field));
}

// Copies one field from the grid row to its work table row, so the caller must set the grid value
// first. A row without a work record (number 0), or one that can no longer be found, is skipped
// and the grid alone holds the edit.
void CouponCodesAddEdit::writeThrough(const GridRow& row, std::string_view field) {
    platform::WorkTable* table = workTable();
    if (table != nullptr && row.workRecno > 0 && table->go(row.workRecno)) {
        table->replace(field, row.values.get(field));
    }
}

bool CouponCodesAddEdit::setCell(size_t row, size_t column, std::string_view typed) {
    if (row >= m_rows.size() || column >= kCouponColumns.size() ||
        kCouponColumns[column].checkBox) {
        return false;
    }
    const std::string_view name = kCouponColumns[column].field;
    const platform::FieldDef& def = field(name);
    Value value;
    // The layout's field type decides how the typed text is read. Each branch returns before
    // anything is stored if the text is refused, so the cell keeps its old value.
    switch (def.type) {
        case 'D': {
            const std::optional<Date> date = typedDate(typed);
            if (!date) {
                return false;
            }
            value = Value(*date);
            break;
        }
        case 'N': {
            const std::string text = platform::alltrim(typed);
            // A blank number cell means 0 and is not refused. For the promotion count, clearing
            // `disc_pct` thus takes that promotion away.
            const std::optional<Decimal> number =
                text.empty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(text);
            if (!number || !platform::numberFitsField(def, *number)) {
                return false;
            }
            value = Value(number->round(def.decimals));
            break;
        }
        default:
            if (platform::charCount(typed) > static_cast<size_t>(def.width)) {
                return false;
            }
            // Only the code is upper-cased. Typing "save10" in one row and "SAVE10" in another
            // then gives equal codes, which refusedForDuplicates can find by plain comparison.
            value = Value(name == "couponcode" ? platform::upper(typed) : std::string(typed));
            break;
    }
    bool written = false;
    guarded([&] {
        GridRow& target = m_rows[row];
        target.values.set(name, value);
        writeThrough(target, name);
        written = true;
    });
    return written;
}

bool CouponCodesAddEdit::setChecked(size_t row, size_t column, bool on) {
    if (row >= m_rows.size() || column >= kCouponColumns.size() ||
        !kCouponColumns[column].checkBox) {
        return false;
    }
    bool written = false;
    guarded([&] {
        GridRow& target = m_rows[row];
        target.values.set(kCouponColumns[column].field, Value(on));
        writeThrough(target, kCouponColumns[column].field);
        written = true;
    });
    return written;
}

void CouponCodesAddEdit::leaveGiftItem(size_t row) {
    if (row >= m_rows.size()) {
        return;
    }
    guarded([&] {
        const std::string item = platform::alltrim(m_rows[row].values.get("gift_item").text());
        // An empty cell is accepted without a look-up, so a coupon needs no gift item.
        if (item.empty() || itemOnFile(m_session, item)) {
            return;
        }
        m_session.ui().message(std::string(kGiftItemNotFoundText));
        // The cell is emptied before the lookup opens, so the lookup starts from an empty item and
        // cancelling it leaves the cell empty instead of bringing the bad entry back.
        m_rows[row].values.set("gift_item", Value(std::string()));
        writeThrough(m_rows[row], "gift_item");
        lookUpGiftItem(row);
    });
}

void CouponCodesAddEdit::giftItemLookup(size_t row) {
    if (row < m_rows.size()) {
        guarded([&] { lookUpGiftItem(row); });
    }
}

// Shared by the double click and by leaveGiftItem; both call it inside guarded and after checking
// the row, so it makes no range check of its own.
void CouponCodesAddEdit::lookUpGiftItem(size_t row) {
    const std::string start = platform::rtrim(m_rows[row].values.get("gift_item").text());
    const std::string chosen =
        inventory::lookupChoice(m_session, kItemLookup, {Value(start), Value(""), Value("")});
    // A choice too wide for the cell is not cut into another item's number.
    if (chosen.empty() ||
        platform::charCount(chosen) > static_cast<size_t>(field("gift_item").width)) {
        return;
    }
    m_rows[row].values.set("gift_item", Value(chosen));
    writeThrough(m_rows[row], "gift_item");
}

const platform::FieldDef& CouponCodesAddEdit::field(std::string_view name) const {
    // The name must be a field of the layout. A negative index would turn into a huge unsigned
    // number, and at() would then throw instead of reading outside the list.
    return m_layout->fields().at(static_cast<size_t>(m_layout->fieldIndex(name)));
}

void CouponCodesAddEdit::addRow() {
    // The stored code starts empty, which marks the row as not yet in `coupons`. If it is deleted
    // before a save, nothing is noted for removal there.
    GridRow row{Record(*m_layout), {}, 0};
    row.values.set("active", Value(true));
    if (platform::WorkTable* table = workTable()) {
        row.workRecno = table->append(row.values);
    }
    m_rows.push_back(std::move(row));
    m_current = static_cast<int>(m_rows.size()) - 1;
}

void CouponCodesAddEdit::add() {
    guarded([this] { addRow(); });
}

bool CouponCodesAddEdit::del() {
    bool removed = false;
    guarded([&] {
        if (m_rows.empty()) {
            m_session.ui().message(std::string(kNoCouponsToDeleteText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kDeleteCouponQuestion))) {
            return;
        }
        const size_t at = m_current < 0 ? 0 : static_cast<size_t>(m_current);
        GridRow& gone = m_rows[at];
        // The code the row was read with names the coupon to remove: a code typed over it
        // since names another coupon, and a row added here names none.
        if (!gone.storedCode.empty()) {
            m_removedCodes.push_back(gone.storedCode);
        }
        if (platform::WorkTable* table = workTable(); table != nullptr && gone.workRecno > 0) {
            // A work table has no deleted marks: the row goes.
            auto remove = table->database().connection().prepare(
                "DELETE FROM " + table->database().qualified(table->physicalName()) +
                " WHERE _recno = ?");
            remove->bind(1, Value(gone.workRecno));
            // The statement has no rows to hand back; stepping until it reports the end is what
            // carries out the deletion.
            while (remove->step()) {
            }
            // Moves the work table off the record that has just been deleted.
            table->goTop();
        }
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
        if (m_rows.empty()) {
            m_current = -1;
        } else {
            // The index stays the same, so the highlight falls on the row that moved up. Of three
            // rows, deleting index 1 leaves the highlight on 1, the former third row; deleting
            // index 2 gives min(2, 1) = 1.
            m_current = static_cast<int>(std::min(at, m_rows.size() - 1));
        }
        removed = true;
    });
    return removed;
}

bool CouponCodesAddEdit::refusedForPromotions() {
    std::vector<std::string> codes;
    for (const GridRow& row : m_rows) {
        if (couponPromotions(row.values) > 1) {
            codes.push_back(platform::alltrim(row.values.get("couponcode").text()));
        }
    }
    if (codes.empty()) {
        return false;
    }
    m_session.ui().message(std::string(kMultiplePromotionsOpening) +
                           std::string(kMultiplePromotionsList) + joined(codes) +
                           std::string(kMultiplePromotionsClosing) +
                           std::string(kMultiplePromotionsEnd));
    return true;
}

bool CouponCodesAddEdit::refusedForDuplicates() {
    std::set<std::string> seen;
    std::set<std::string> named;
    std::vector<std::string> codes;
    for (const GridRow& row : m_rows) {
        const std::string code = platform::alltrim(row.values.get("couponcode").text());
        if (code.empty()) {
            continue;
        }
        // The first set finds a repeat and the second lets it be listed once. For A, B, A, A the
        // third row adds A to the message and the fourth does not.
        if (!seen.insert(code).second && named.insert(code).second) {
            codes.push_back(code);
        }
    }
    if (codes.empty()) {
        return false;
    }
    m_session.ui().message(std::string(kDuplicateCouponsText) + joined(codes) + ".");
    return true;
}

bool CouponCodesAddEdit::writeCoupons() {
    std::unique_ptr<Table> coupons =
        core::openDataSetApart(m_session, "coupons", "_save", kCouponsTag);
    if (coupons == nullptr) {
        m_session.ui().message(std::string(kCouponsMissingText));
        return false;
    }
    bool committed = false;
    const bool unlocked = platform::unlessRecordLocked([&] {
        committed = platform::runSerialWrite(*coupons, [&] {
            // Removals come before the row writes. If a coupon was deleted and its code entered
            // again on a new row, the reverse order would delete the row just written.
            for (const std::string& code : m_removedCodes) {
                // Seeks again after each deletion until the code is no longer found, so several
                // stored rows with the same code all go.
                while (coupons->seek(Value(code), platform::SeekMode::Exact)) {
                    coupons->deleteRecord();
                }
            }
            Record values(coupons->schema());
            for (const GridRow& row : m_rows) {
                const std::string code = platform::alltrim(row.values.get("couponcode").text());
                if (code.empty()) {
                    continue;
                }
                // One record serves all rows, so it is cleared first; otherwise a field the next
                // row lacks would carry over the previous coupon's value.
                values.clear();
                for (const platform::FieldDef& field : coupons->schema().fields()) {
                    if (row.values.has(field.name)) {
                        values.set(field.name, row.values.get(field.name));
                    }
                }
                // The trimmed code replaces the one copied above, so the stored code is the same
                // text the seek below uses.
                values.set("couponcode", Value(code));
                if (coupons->seek(Value(code), platform::SeekMode::Exact)) {
                    coupons->gather(values);
                } else {
                    (void)coupons->append(values);
                }
            }
        });
    });
    if (!unlocked || !committed) {
        m_session.ui().message(std::string(kCouponsBusyText));
        return false;
    }
    // Reached only after the commit. When the save fails the noted removals stay in the list, and
    // the next attempt carries them out again.
    m_removedCodes.clear();
    for (GridRow& row : m_rows) {
        const std::string code = platform::alltrim(row.values.get("couponcode").text());
        if (!code.empty()) {
            // From now on the row is known by the code just saved, so a later deletion removes
            // that coupon. A row added on the screen gets its first stored code here.
            row.storedCode = code;
        }
    }
    return true;
}

bool CouponCodesAddEdit::save() {
    bool saved = false;
    guarded([&] {
        // The second check runs only if the first finds nothing, so the user sees one refusal at a
        // time. Neither check changes the rows.
        if (refusedForPromotions() || refusedForDuplicates()) {
            return;
        }
        saved = writeCoupons();
    });
    return saved;
}

bool CouponCodesAddEdit::saveAndExit() {
    const bool saved = save();
    // A refused or failed save leaves the screen open with its rows, so the user can correct them
    // and try again.
    if (saved) {
        close();
    }
    return saved;
}

bool CouponCodesAddEdit::saveAndContinue() {
    const bool saved = save();
    if (saved) {
        add();
    }
    return saved;
}

// --- the launcher ---------------------------------------------------------------------------

void coupon_codes_add_edit(core::Session& session) {
    // The screen lives on this stack frame, which works because show() returns only after it has
    // closed.
    CouponCodesAddEdit screen(session);
    screen.open();
    session.screens().show(screen);
}

void registerCouponModules(core::Modules& modules) {
    modules.add("Coupon_Codes_Add_Edit",
                [](core::Session& session, const std::vector<Value>& /*arguments*/) {
                    coupon_codes_add_edit(session);
                });
}

}  // namespace quorvane::marketing

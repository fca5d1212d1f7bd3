/*
 * Lets the user edit the packages of an order in a private copy, `ftntemp`, and writes the result
 * back to `fdxtemp` only on save. `open` fills the copy, the commands and setters work on its
 * highlighted row, and `save` or `cancel` closes the screen, after which the launcher drops the
 * copy. The highlight is a 0-based position in the copy's unordered sequence, turned into a record
 * number by `goCurrent` before a row is read or changed. The text functions near the top build the
 * list line and the lookup key and touch no table.
 */
#include "shipping/tracking_numbers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/field_input.h"
#include "marketing/daily_specials.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kWorkTable = "fdxtemp";
constexpr const char* kCopy = "ftntemp";

// The widths of the list line's tracking-number column and of its gaps.
constexpr size_t kTracknoColumn = 18;
constexpr const char* kWideGap = "       ";

// The boxes take what the work table's N(10,2) weight and N(12,2) cost hold.
constexpr int kWeightWhole = 7;
// Seven whole digits, the point and two decimals fill the ten characters of the weight; nine whole
// digits fill the twelve of the cost in the same way.
constexpr int kCostWhole = 9;
constexpr int kMoneyDecimals = 2;

// A value that holds no date gives a default `Date`, so `date()` is called on real dates alone.
platform::Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : platform::Date();
}

TrackingPackage packageOf(const platform::Record& row) {
    TrackingPackage package;
    package.fd_trackno = platform::textOf(row.get("fd_trackno"));
    package.fd_orderno = platform::integerOf(row.get("fd_orderno"));
    package.fd_weight = platform::decimalOf(row.get("fd_weight"));
    package.fd_shpcost = platform::decimalOf(row.get("fd_shpcost"));
    package.fd_packer = platform::textOf(row.get("fd_packer"));
    package.sort = platform::integerOf(row.get("sort"));
    package.descline = platform::textOf(row.get("descline"));
    package.fd_shipdt = dateOf(row.get("fd_shipdt"));
    return package;
}

// Built from the four fields and not from the stored `descline`, which may lag behind what was
// typed.
std::string lineOf(const platform::Record& row) {
    return trackingDescline(
        platform::textOf(row.get("fd_trackno")), platform::decimalOf(row.get("fd_weight")),
        platform::decimalOf(row.get("fd_shpcost")), platform::textOf(row.get("fd_packer")));
}

/// Removes one row of the copy, a work table, which keeps no deleted marks.
void deleteWorkRow(Table& table, int64_t recno) {
    auto statement = table.database().connection().prepare(
        "DELETE FROM " + table.database().qualified(table.physicalName()) + " WHERE _recno = ?");
    statement->bind(1, Value(recno));
    // The statement is stepped until it reports no more, so the delete runs to its end.
    while (statement->step()) {
    }
}

// A number made of blanks counts as missing.
bool hasTrackno(const platform::Record& row) {
    return !platform::alltrim(platform::textOf(row.get("fd_trackno"))).empty();
}

}  // namespace

// --- the rules the imports share ----------------------------------------------------------------

bool sameTrackingNumber(std::string_view a, std::string_view b) {
    // Blanks inside the number still count: " 12 34" matches "12 34 " but not "1234".
    return platform::alltrim(a) == platform::alltrim(b);
}

// Order 4711 with " 1Z9 " gives six blanks, "4711", then "1Z9". The fixed width of the order part
// keeps the two parts apart, so any change here must match how the tag's keys are built.
std::string odrnotknoKey(int64_t orderno, std::string_view trackno) {
    return platform::padLeft(std::to_string(orderno), 10) + platform::alltrim(trackno);
}

// With a number of up to 18 characters, the weight starts at character 26, the cost at 40 and the
// packer at 48.
std::string trackingDescline(std::string_view trackno, Decimal weight, Decimal cost,
                             std::string_view packer) {
    return platform::padRight(trackno, kTracknoColumn) + kWideGap +
           marketing::pictureNumber(weight, 4, 2) + kWideGap +
           marketing::pictureNumber(cost, 3, 2) + "  " + std::string(packer);
}

// --- the screen ---------------------------------------------------------------------------------

TrackingNumbers::TrackingNumbers(core::Session& session) : m_session(session) {}

// Looked up by name on each call, so no member holds a pointer to an area that has since been
// closed. The result is null when the copy is not open.
Table* TrackingNumbers::ftntemp() const {
    return m_session.area(kCopy);
}

void TrackingNumbers::open() {
    platform::Store& store = m_session.store();
    Table* work = m_session.area(kWorkTable);
    if (work == nullptr) {
        // The empty table created here stays open after the screen closes, so a save has somewhere
        // to put the packages.
        work = &m_session.addArea(
            platform::WorkTable::create(store.work(), store.registry().layout(kWorkTable)));
    }
    (void)m_session.closeArea(kCopy);
    Table& copy = m_session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kCopy), kCopy));
    {
        // Declared before the order is changed, in a block of its own that ends with the copying.
        platform::KeptPlace kept(*work);
        (void)work->setOrder("sort");
        platform::Record row(copy.schema());
        for (work->goTop(); !work->eof(); work->skip()) {
            const platform::Record& read = work->record();
            // Fields are matched by name, so the two layouts need not agree; a field that
            // `fdxtemp` lacks is left as it stands in `row`.
            for (const platform::FieldDef& field : copy.schema().fields()) {
                if (read.has(field.name)) {
                    row.set(field.name, read.get(field.name));
                }
            }
            // Every line is laid out afresh, so none shows what an older build left in it.
            row.set("descline", Value(lineOf(row)));
            (void)copy.append(row);
        }
    }
    m_liveRows = static_cast<int>(copy.count());
    m_current = m_liveRows > 0 ? 0 : -1;
    m_focus = Focus::List;
    m_saved = false;
    refreshCurrent();
}

// Walks the copy with no order set, the same sequence `packages` uses, so an index into one fits
// the other. The walk leaves the table past its last row, so callers must position it again.
std::vector<int64_t> TrackingNumbers::rowNumbers() const {
    std::vector<int64_t> out;
    Table* copy = ftntemp();
    if (copy == nullptr) {
        return out;
    }
    (void)copy->setOrder("");
    for (copy->goTop(); !copy->eof(); copy->skip()) {
        out.push_back(copy->recno());
    }
    return out;
}

// Record numbers can have gaps after a delete: with records 1 and 3 left, highlight 1 means record
// 3. Although const, this moves the table's current row.
bool TrackingNumbers::goCurrent() const {
    if (m_current < 0) {
        return false;
    }
    const std::vector<int64_t> rows = rowNumbers();
    if (m_current >= static_cast<int>(rows.size())) {
        return false;
    }
    return ftntemp()->go(rows[static_cast<size_t>(m_current)]);
}

std::vector<TrackingPackage> TrackingNumbers::packages() const {
    std::vector<TrackingPackage> out;
    Table* copy = ftntemp();
    if (copy == nullptr) {
        return out;
    }
    (void)copy->setOrder("");
    for (copy->goTop(); !copy->eof(); copy->skip()) {
        out.push_back(packageOf(copy->record()));
    }
    return out;
}

std::vector<std::string> TrackingNumbers::lines() const {
    std::vector<std::string> out;
    // The list returned by `packages` is a temporary that lives through the loop, so its texts can
    // be moved out instead of copied.
    for (TrackingPackage& package : packages()) {
        out.push_back(std::move(package.descline));
    }
    return out;
}

void TrackingNumbers::select(int row) {
    if (row >= 0 && row < static_cast<int>(rowNumbers().size())) {
        m_current = row;
        refreshCurrent();
    }
}

TrackingPackage TrackingNumbers::currentPackage() const {
    if (!goCurrent()) {
        return {};
    }
    return packageOf(ftntemp()->record());
}

// The setters change one field and leave `descline` alone; this brings the line up to date
// afterwards. With no highlighted row it does nothing.
void TrackingNumbers::refreshCurrent() {
    if (goCurrent()) {
        Table* copy = ftntemp();
        copy->replace("descline", Value(lineOf(copy->record())));
    }
}

void TrackingNumbers::setTrackno(std::string_view text) {
    if (goCurrent()) {
        ftntemp()->replace("fd_trackno", Value(platform::cutToWidth(
                                             text, static_cast<size_t>(kTrackingNumberWidth))));
    }
}

bool TrackingNumbers::setWeight(std::string_view typed) {
    // The text is checked before the row is touched, so a refused entry leaves the old value in
    // place.
    const std::optional<Decimal> weight = core::maskedNumber(typed, kWeightWhole, kMoneyDecimals);
    if (!weight || !goCurrent()) {
        return false;
    }
    ftntemp()->replace("fd_weight", Value(*weight));
    return true;
}

bool TrackingNumbers::setCost(std::string_view typed) {
    const std::optional<Decimal> cost = core::maskedNumber(typed, kCostWhole, kMoneyDecimals);
    if (!cost || !goCurrent()) {
        return false;
    }
    ftntemp()->replace("fd_shpcost", Value(*cost));
    return true;
}

void TrackingNumbers::setPacker(std::string_view text) {
    if (goCurrent()) {
        ftntemp()->replace("fd_packer",
                           Value(platform::cutToWidth(text, static_cast<size_t>(kPackerWidth))));
    }
}

void TrackingNumbers::leaveField(Field field) {
    guarded([&] {
        // Leaving a field moves the cursor on as the user chose, unless the rule sends it back.
        m_focus = Focus::None;
        if (!goCurrent()) {
            return;
        }
        // Leaving the tracking number itself blank is allowed, so the user can move away from it;
        // the other fields send the cursor back.
        if (field != Field::Trackno && !hasTrackno(ftntemp()->record())) {
            m_session.ui().message(std::string(kFdxTrackingFirstText));
            m_focus = Focus::Trackno;
        }
        refreshCurrent();
    });
}

void TrackingNumbers::add() {
    guarded([&] {
        // The empty list is tested first because it has no highlighted row for `goCurrent` to
        // find.
        const bool allowed = m_liveRows == 0 || (goCurrent() && hasTrackno(ftntemp()->record()));
        if (!allowed) {
            m_session.ui().message(std::string(kFdxAddRefusedText));
            m_focus = Focus::Trackno;
            return;
        }
        Table* copy = ftntemp();
        // The order save files the package under the order of the packages listed.
        int64_t orderno = 0;
        // Takes the first order number that is not zero; with none in the list, the new row keeps
        // 0.
        for (const TrackingPackage& package : packages()) {
            if (package.fd_orderno != 0) {
                orderno = package.fd_orderno;
                break;
            }
        }
        platform::Record row(copy->schema());
        row.set("fd_orderno", Value(orderno));
        row.set("sort", Value(int64_t{0}));
        (void)copy->append(row);
        ++m_liveRows;
        // The appended row comes last in the unordered sequence, so with three rows the highlight
        // becomes 2.
        m_current = static_cast<int>(rowNumbers().size()) - 1;
        refreshCurrent();
        m_focus = Focus::Trackno;
    });
}

void TrackingNumbers::remove() {
    guarded([&] {
        if (m_liveRows <= 0 || m_current < 0) {
            m_session.ui().message(std::string(kFdxNothingToDeleteText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kFdxDeleteQuestion), true)) {
            return;
        }
        if (!goCurrent()) {
            return;
        }
        // The record number is read after `goCurrent` has positioned the copy, so the delete hits
        // the highlighted row.
        deleteWorkRow(*ftntemp(), ftntemp()->recno());
        --m_liveRows;
        const int left = static_cast<int>(rowNumbers().size());
        // The highlight stays at its position, now showing the next row, unless the last row went:
        // of three rows, deleting index 2 gives 1. Deleting the sole row gives -1, the mark of an
        // empty list.
        m_current = std::min(m_current, left - 1);
        refreshCurrent();
        m_focus = Focus::List;
    });
}

void TrackingNumbers::save() {
    guarded([&] {
        Table* copy = ftntemp();
        Table* work = m_session.area(kWorkTable);
        // Without both tables there is nothing to hand over; the screen closes and `m_saved` stays
        // false.
        if (copy == nullptr || work == nullptr) {
            close();
            return;
        }
        // The record numbers are collected before the loop starts, so deleting rows along the way
        // does not upset the walk.
        for (int64_t recno : rowNumbers()) {
            if (!copy->go(recno)) {
                continue;
            }
            if (!hasTrackno(copy->record())) {
                deleteWorkRow(*copy, recno);
            } else {
                // A row typed into and saved without leaving its field still gets its line.
                copy->replace("descline", Value(lineOf(copy->record())));
            }
        }
        // Read after the blank rows are gone, so a dropped row cannot become the order's own
        // package. If no row is left, `fdxtemp` ends up empty.
        std::vector<TrackingPackage> kept = packages();
        const bool hasOwn = std::any_of(kept.begin(), kept.end(),
                                        [](const TrackingPackage& p) { return p.sort == -1; });
        if (!hasOwn && !kept.empty()) {
            // The first in `sort` order: an added row (0) before those read (their record
            // numbers), and among the added ones the first added.
            const std::vector<int64_t> rows = rowNumbers();
            size_t first = 0;
            for (size_t i = 1; i < kept.size(); ++i) {
                // Strictly less keeps the earlier row on a tie: sorts 12, 0, 0 pick index 1. That
                // index also fits `rows`, since both lists follow the same sequence.
                if (kept[i].sort < kept[first].sort) {
                    first = i;
                }
            }
            if (copy->go(rows[first])) {
                copy->replace("sort", Value(int64_t{-1}));
            }
        }
        auto* target = dynamic_cast<platform::WorkTable*>(work);
        if (target != nullptr) {
            target->zap();
        } else {
            // Each pass goes back to the top and deletes the row found there, until none is found.
            for (work->goTop(); !work->eof(); work->goTop()) {
                work->deleteRecord();
            }
        }
        // The old rows must be gone before this refill, or the packages would be listed twice.
        platform::Record row(work->schema());
        (void)copy->setOrder("");
        for (copy->goTop(); !copy->eof(); copy->skip()) {
            const platform::Record& read = copy->record();
            for (const platform::FieldDef& field : work->schema().fields()) {
                if (read.has(field.name)) {
                    row.set(field.name, read.get(field.name));
                }
            }
            (void)work->append(row);
        }
        work->goTop();
        // Set once all rows are written, so `saved` reports a finished hand-over.
        m_saved = true;
        close();
    });
}

// Needs no undo, because the edits so far went to the copy alone. Answering no keeps the screen
// open with the edits intact.
void TrackingNumbers::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kFdxCancelQuestion), true)) {
            close();
        }
    });
}

void TrackingNumbers::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// --- the launcher -------------------------------------------------------------------------------

void fdxtknos(core::Session& session) {
    // The copy must be filled before the screen is shown, and is closed only after `show` returns,
    // since the screen's methods read it until then.
    TrackingNumbers screen(session);
    screen.open();
    session.screens().show(screen);
    (void)session.closeArea(kCopy);
}

// The module ignores its arguments; the screen finds its data through the session's open areas.
void registerTrackingNumberModules(core::Modules& modules) {
    modules.add("fdxtknos",
                [](core::Session& session, const std::vector<Value>&) { fdxtknos(session); });
}

}  // namespace quorvane::shipping

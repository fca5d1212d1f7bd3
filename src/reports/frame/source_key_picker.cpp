/*
 * Builds the two work tables behind the source-key picker and carries out what its buttons do. A
 * builder walks `adverts`, copies the rows its filter accepts into one table, leaves the other
 * empty, and hands both to a core::TwoListPicker that the caller owns. Selskeys holds a reference
 * to that picker, so the picker must outlive the screen, and the choice is still there when the
 * screen is gone. chosenSourceKeys then reads the chosen rows back as plain keys.
 */
#include "reports/frame/source_key_picker.h"

#include <functional>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::reports::frame {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kAllitems = "allitems";
constexpr const char* kUseditem = "useditem";
// With the key's 9 characters and two blanks, a list line is 9 + 1 + 17 + 1 = 28 characters before
// the date.
constexpr size_t kDescWidth = 17;

// Asks for the date only when the value holds one; otherwise a default Date stands in.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

}  // namespace

std::string sourceKeyLine(std::string_view advert, std::string_view addesc, Date admaildate) {
    // The blank date has ten characters like MM/DD/YYYY, so undated lines stay as long as dated
    // ones: 38 in all.
    return platform::padRight(platform::alltrim(advert), kSourceKeyWidth) + " " +
           platform::padRight(addesc, kDescWidth) + " " +
           (admaildate.isEmpty() ? std::string("  /  /    ") : admaildate.toMdy());
}

namespace {

/// The pick tables over the `adverts` rows that `keep` takes.
std::unique_ptr<core::TwoListPicker> pickTables(core::Session& session,
                                                const std::function<bool(Table&)>& keep) {
    platform::Store& store = session.store();
    auto allitems =
        platform::WorkTable::create(store.work(), store.registry().layout(kAllitems), kAllitems);
    auto useditem =
        platform::WorkTable::create(store.work(), store.registry().layout(kUseditem), kUseditem);
    std::vector<Record> rows;
    // When the data set does not open, the loop is skipped and the picker gets two empty tables.
    if (std::unique_ptr<Table> adverts =
            core::openDataSetApart(session, "adverts", "_skeys", "advert")) {
        for (adverts->goTop(); !adverts->eof(); adverts->skip()) {
            // `keep` reads the row the table stands on, so it must not move the table, or the walk
            // would skip or repeat rows.
            if (!keep(*adverts)) {
                continue;
            }
            const std::string advert = platform::textOf(adverts->get("advert"));
            const std::string addesc = platform::textOf(adverts->get("addesc"));
            const Date mailed = dateOf(adverts->get("admaildate"));
            // The record takes its schema from `allitems`, so rows have to be built and appended
            // before the table is moved into the picker below.
            Record row(allitems->schema());
            row.set("advert", Value(advert));
            row.set("addesc", Value(addesc));
            row.set("admaildate", Value(mailed));
            row.set("comm_rate", Value(platform::decimalOf(adverts->get("comm_rate"))));
            row.set("descline", Value(sourceKeyLine(advert, addesc, mailed)));
            rows.push_back(std::move(row));
        }
    }
    allitems->appendAll(rows);
    return std::make_unique<core::TwoListPicker>(
        std::move(allitems), std::move(useditem),
        core::TwoListPickerSetup{.order = "advert", .matchField = "advert"});
}

}  // namespace

std::unique_ptr<core::TwoListPicker> BuildSKeyPickTables(core::Session& session,
                                                         bool commissionOnly,
                                                         bool professionalOnly) {
    // Capturing by reference holds because pickTables finishes with the filter before this
    // function returns.
    return pickTables(session, [&](Table& adverts) {
        if (commissionOnly && platform::decimalOf(adverts.get("comm_rate")).isZero()) {
            return false;
        }
        // This is an equality, not an optional filter: with `professionalOnly` false a `pro` key
        // is dropped, so one call never yields both kinds.
        return platform::logicalOf(adverts.get("pro")) == professionalOnly;
    });
}

std::unique_ptr<core::TwoListPicker> BuildEverySKeyPickTables(core::Session& session) {
    return pickTables(session, [](Table&) { return true; });
}

std::vector<std::string> chosenSourceKeys(core::TwoListPicker& picker) {
    std::vector<std::string> keys;
    for (const Record& row : picker.selectedRows()) {
        keys.push_back(platform::alltrim(platform::textOf(row.get("advert"))));
    }
    return keys;
}

// --- selskeys ------------------------------------------------------------------------------

Selskeys::Selskeys(core::TwoListPicker& picker) : m_picker(picker) {
    m_picker.begin();
}

void Selskeys::setMatch(std::string_view typed) {
    // Typing "abcdefghijk" gives the match "ABCDEFGHI".
    m_match = platform::cutToWidth(platform::upper(typed), kSourceKeyWidth);
}

void Selskeys::chooseAvailable(int index) {
    m_picker.setAvailableCurrent(index);
    // The index is read back so that a row the picker did not accept moves nothing, rather than
    // moving whichever row was current.
    if (m_picker.availableCurrent() == index) {
        add();
    }
}

void Selskeys::add() {
    m_picker.moveOne();
    // Set even if nothing moved; from here on the enabled state of the buttons follows the
    // contents of the lists.
    m_acted = true;
}

void Selskeys::moveMatching() {
    (void)m_picker.moveMatching(m_match);
    m_acted = true;
}

void Selskeys::moveAll() {
    m_picker.moveAll();
    m_acted = true;
}

void Selskeys::chooseSelected(int index) {
    m_picker.setSelectedCurrent(index);
    if (m_picker.selectedCurrent() == index) {
        remove();
    }
}

void Selskeys::remove() {
    m_picker.removeOne();
    m_acted = true;
}

void Selskeys::removeAll() {
    m_picker.removeAll();
    m_acted = true;
}

void selskeys(core::Session& session, core::TwoListPicker& picker) {
    Selskeys screen(picker);
    // `screen` lives on this stack frame, so it exists just as long as show() runs.
    session.screens().show(screen);
}

}  // namespace quorvane::reports::frame

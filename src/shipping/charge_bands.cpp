/*
 * Shows and edits shipping charge bands kept in `shipzone`, and works out an order's charge from
 * them. Opening the screen copies one catalog's bands into the grid rows and a matching work
 * table; edits touch only those two until a save or an add passes its changes through
 * `writeBands`, which wraps them in one serial write. The screen and the charge lookup both choose
 * their catalog with `bandCatalog`, so they fall back to the same catalog when the wanted one has
 * no bands. That helper and the scans after it need the table ordered by `catnum`, while writing
 * needs it ordered by `zonenum`.
 */
#include "shipping/charge_bands.h"

#include <chrono>
#include <optional>
#include <utility>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// How long the passing message of a band that is gone stays.
constexpr std::chrono::milliseconds kPassingNotice{2000};

const Decimal kOneCent = Decimal::parseOrThrow("0.01");

/// Raised inside a write when a new band gets no number, so the whole write rolls back.
struct NoBandNumber {};

// A value that is not text gives an empty string; leading blanks are kept.
std::string trimmedText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

/// The catalog whose bands apply to `catnum`: itself when it has bands, else the highest
/// catalog number with bands; nullopt when `shipzone` holds none. Leaves `bands` on the
/// first band of that catalog.
std::optional<int64_t> bandCatalog(Table& bands, int64_t catnum) {
    // The exact seek needs `bands` opened on its `catnum` order, as both callers do.
    if (bands.seek(Value(catnum), platform::SeekMode::Exact)) {
        return catnum;
    }
    // In `catnum` order the last record belongs to the highest catalog number, so no scan is
    // needed.
    bands.goBottom();
    if (bands.eof()) {
        return std::nullopt;
    }
    // The bottom record is that catalog's last band, so a second seek moves back to its first.
    // With bands for catalogs 3, 3, 7, 7 and 5 asked for, the bottom gives 7 and the seek lands on
    // the first 7.
    const int64_t highest = platform::integerOf(bands.get("catnum"));
    (void)bands.seek(Value(highest), platform::SeekMode::Exact);
    return highest;
}

/// The bands of one catalog, in record order, from where bandCatalog left the table.
std::vector<Record> catalogBands(Table& bands, int64_t catnum) {
    std::vector<Record> rows;
    // Stops at the first band of another catalog, which is enough because the order keeps a
    // catalog's bands together. The table is left after the last band read.
    for (; !bands.eof() && platform::integerOf(bands.get("catnum")) == catnum; bands.skip()) {
        rows.push_back(bands.record());
    }
    return rows;
}

// Gives an empty title when `catalogs` cannot be opened or has no such number, so callers need no
// check of their own.
std::string catalogTitleOf(core::Session& session, int64_t catnum) {
    std::unique_ptr<Table> catalogs =
        core::openDataSetApart(session, "catalogs", "_rates", "catnum");
    if (catalogs == nullptr || !catalogs->seek(Value(catnum), platform::SeekMode::Exact)) {
        return {};
    }
    return trimmedText(catalogs->get("cattitle"));
}

/// `values` written into a blank record of the stored table, field by field by name.
Record storedRow(const Table& table, const Record& values) {
    // Fields that `values` lacks stay blank, and fields the table lacks are dropped. The same
    // helper therefore serves both ways, from `shipzone` to the work table and back, though their
    // layouts may differ.
    Record row(table.schema());
    for (const platform::FieldDef& field : table.schema().fields()) {
        if (values.has(field.name)) {
            row.set(field.name, values.get(field.name));
        }
    }
    return row;
}

// Must be called inside the write that `writeBands` runs, since that is where `NoBandNumber` is
// caught. A negative number from `GetRecNo` means none was given.
int64_t newZoneNumber(core::Session& session) {
    const int64_t number = core::GetRecNo(session, "shipzone", "zonenum");
    if (number < 0) {
        throw NoBandNumber{};
    }
    return number;
}

// One positive limit is enough: a band from 0 to 50 passes through its `zonemax`, while 0 to 0
// does not.
bool limitAbove0(const Record& values) {
    return platform::decimalOf(values.get("zonemin")) > Decimal(0) ||
           platform::decimalOf(values.get("zonemax")) > Decimal(0);
}

}  // namespace

// --- the screen -----------------------------------------------------------------------------

ChargeBands::ChargeBands(core::Session& session, int64_t catnum, std::string cattitle)
    : m_session(session),
      m_catnum(catnum),
      m_cattitle(std::move(cattitle)),
      m_layout(session.store().registry().layout(std::string(kCatShipRates))) {
    // Runs last because `load` builds the work table from `m_layout`, which must be set by then.
    guarded([this] { load(); });
}

ChargeBands::~ChargeBands() {
    m_session.closeArea(kCatShipRates);
}

// Looked up by name at each use and not kept as a pointer, so a closed area shows as null; callers
// test for that.
Table* ChargeBands::workTable() const {
    return m_session.area(kCatShipRates);
}

void ChargeBands::load() {
    m_rows.clear();
    m_deletedZones.clear();
    m_note.clear();
    m_shownCatalog = 0;
    // Closes an area left under this name before a new one is added under it.
    m_session.closeArea(kCatShipRates);
    std::unique_ptr<platform::WorkTable> copy =
        platform::WorkTable::create(m_session.store().work(), m_layout, std::string(kCatShipRates));
    // The selected area is noted before `addArea` and selected again afterwards, so opening the
    // screen leaves the session's current area as it was.
    const std::string selected = m_session.selected();
    Table& work = m_session.addArea(std::move(copy));
    m_session.select(selected);
    if (std::unique_ptr<Table> shipzone =
            core::openDataSetApart(m_session, "shipzone", "_rates", "catnum")) {
        if (const std::optional<int64_t> shown = bandCatalog(*shipzone, m_catnum)) {
            m_shownCatalog = *shown;
            for (const Record& band : catalogBands(*shipzone, *shown)) {
                Record values = storedRow(work, band);
                // The record number ties the grid row to its work record; `setCell` and
                // `deleteRow` find the work record by it.
                const int64_t recno = work.append(values);
                m_rows.push_back({std::move(values), recno});
            }
            if (*shown != m_catnum) {
                m_note = std::string(kChargeBandsFallbackNote) + catalogTitleOf(m_session, *shown);
            }
        }
    }
    work.goTop();
    // `m_current` is -1 exactly when the grid is empty; the other methods keep to this and use it
    // as an index without a further range check.
    m_current = m_rows.empty() ? -1 : 0;
}

std::string ChargeBands::cellText(size_t at, size_t column) const {
    if (at >= m_rows.size() || column >= kChargeBandColumns.size()) {
        return {};
    }
    const Record& values = m_rows[at].values;
    const std::string_view name = kChargeBandColumns[column].field;
    const Value& value = values.get(name);
    if (value.isNumeric()) {
        // The field's own definition sets the decimals, so 5 in a field with two decimals shows as
        // 5.00.
        const platform::FieldDef* def = values.schema().field(name);
        return platform::decimalOf(value).toString(def != nullptr ? def->decimals : 0);
    }
    return trimmedText(value);
}

bool ChargeBands::setCell(size_t at, size_t column, std::string_view typed) {
    if (at >= m_rows.size() || column >= kChargeBandColumns.size() ||
        !kChargeBandColumns[column].editable) {
        return false;
    }
    const std::string_view name = kChargeBandColumns[column].field;
    GridRow& target = m_rows[at];
    const platform::FieldDef* def = target.values.schema().field(name);
    if (def == nullptr) {
        return false;
    }
    // The typed text is converted before anything changes, so a refused entry leaves both the grid
    // row and the work table untouched.
    const std::optional<Value> entered = platform::typedFieldValue(*def, typed);
    if (!entered) {
        return false;
    }
    const Value& value = *entered;
    bool written = false;
    guarded([&] {
        // The grid row is set first and the work table then takes its value from it. `save` and
        // `addNewRates` read the grid rows, so those decide what gets stored.
        target.values.set(name, value);
        if (Table* work = workTable(); work != nullptr && target.workRecno > 0) {
            // Restores the work table's position after the jump to the edited record.
            platform::KeptPlace kept(*work);
            if (work->go(target.workRecno)) {
                work->replace(name, target.values.get(name));
            }
        }
        // Reached only when nothing above threw, so a failed edit returns false.
        written = true;
    });
    return written;
}

void ChargeBands::setCurrent(int at) {
    if (at >= 0 && static_cast<size_t>(at) < m_rows.size()) {
        m_current = at;
    }
}

void ChargeBands::addRow() {
    guarded([this] {
        Record values(*m_layout);
        // Stays 0 when there is no work table; `setCell` and `deleteRow` then leave the work table
        // alone for this row.
        int64_t recno = 0;
        if (Table* work = workTable()) {
            recno = work->append(values);
        }
        m_rows.push_back({std::move(values), recno});
        m_current = static_cast<int>(m_rows.size()) - 1;
    });
}

bool ChargeBands::deleteRow() {
    bool removed = false;
    guarded([&] {
        // The empty grid is tested first, so no question is asked when there is nothing to delete.
        if (m_current < 0 || !m_session.ui().yesno(std::string(kChargeBandsDeleteQuestion))) {
            return;
        }
        const auto at = static_cast<size_t>(m_current);
        const int64_t zonenum = platform::integerOf(m_rows[at].values.get("zonenum"));
        // A row without a number was never stored, so there is no band for `save` to delete.
        if (zonenum > 0) {
            m_deletedZones.push_back(zonenum);
        }
        if (Table* work = workTable(); work != nullptr && m_rows[at].workRecno > 0) {
            // A work table has no deleted marks: the row goes.
            auto remove = work->database().connection().prepare(
                "DELETE FROM " + work->database().qualified(work->physicalName()) +
                " WHERE _recno = ?");
            remove->bind(1, Value(m_rows[at].workRecno));
            while (remove->step()) {
            }
            // The deleted record may have been the current one, so the table is put on a record
            // that exists.
            work->goTop();
        }
        m_rows.erase(m_rows.begin() + m_current);
        // Deleting the last row moves the highlight up: with three rows and index 2, two remain
        // and the index becomes 1. Deleting the only row gives -1.
        if (m_current >= static_cast<int>(m_rows.size())) {
            m_current = static_cast<int>(m_rows.size()) - 1;
        }
        removed = true;
    });
    return removed;
}

bool ChargeBands::writeBands(const std::function<void(Table&)>& write) {
    // Opened on `zonenum` because `save` seeks each band by its number.
    std::unique_ptr<Table> shipzone =
        core::openDataSetApart(m_session, "shipzone", "_save", "zonenum");
    if (shipzone == nullptr) {
        m_session.ui().message(std::string(kChargeBandsMissingText));
        return false;
    }
    bool committed = false;
    bool numbered = true;
    bool unlocked = false;
    try {
        // Two results are kept apart: `unlocked` tells whether the record locks were obtained,
        // `committed` whether the write went through. Both must be true; either failure gives the
        // same busy message.
        unlocked = platform::unlessRecordLocked(
            [&] { committed = platform::runSerialWrite(*shipzone, [&] { write(*shipzone); }); });
    } catch (const NoBandNumber&) {
        numbered = false;
    }
    if (!numbered) {
        m_session.ui().message(std::string(kChargeBandsNumberText));
        return false;
    }
    if (!unlocked || !committed) {
        m_session.ui().message(std::string(kChargeBandsBusyText));
        return false;
    }
    return true;
}

bool ChargeBands::addNewRates() {
    bool stored = false;
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kChargeBandsSaveQuestion))) {
            return;
        }
        // Numbers and catalog are set on a copy of each row, so the grid keeps its old `zonenum`
        // values and a later Save still writes to the bands first shown.
        stored = writeBands([&](Table& shipzone) {
            for (const GridRow& row : m_rows) {
                Record band = storedRow(shipzone, row.values);
                band.set("zonenum", Value(newZoneNumber(m_session)));
                band.set("catnum", Value(m_catnum));
                // The title is shown only; the new bands carry their own catalog's.
                band.set("cattitle", Value(m_cattitle));
                (void)shipzone.append(band);
            }
        });
    });
    return stored;
}

bool ChargeBands::save() {
    bool stored = false;
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kChargeBandsSaveQuestion))) {
            return;
        }
        // Declared outside the write because the notices are shown only after the commit, when no
        // lock is waiting on the user.
        std::vector<int64_t> missing;
        stored = writeBands([&](Table& shipzone) {
            // Starts empty on each run of the callback, so a repeated run cannot list the same
            // number twice.
            missing.clear();
            std::optional<int64_t> lastCatalog;
            for (const GridRow& row : m_rows) {
                const int64_t zonenum = platform::integerOf(row.values.get("zonenum"));
                if (zonenum > 0) {
                    // A band that is gone is noted and skipped; it does not stop the write or set
                    // `lastCatalog`.
                    if (!shipzone.seek(Value(zonenum), platform::SeekMode::Exact)) {
                        missing.push_back(zonenum);
                        continue;
                    }
                    shipzone.gather(storedRow(shipzone, row.values));
                    lastCatalog = platform::integerOf(row.values.get("catnum"));
                    continue;
                }
                if (!limitAbove0(row.values)) {
                    continue;
                }
                Record band = storedRow(shipzone, row.values);
                band.set("zonenum", Value(newZoneNumber(m_session)));
                // When the current catalog 5 shows the bands of catalog 7, a new row after an
                // existing one goes to 7. With no existing row written before it, it goes to 5.
                band.set("catnum", Value(lastCatalog.value_or(m_catnum)));
                (void)shipzone.append(band);
            }
            for (int64_t zonenum : m_deletedZones) {
                // A band already gone needs no deleting, so it is passed over without a notice.
                if (shipzone.seek(Value(zonenum), platform::SeekMode::Exact)) {
                    shipzone.deleteRecord();
                }
            }
        });
        // Returns before the deletion list is cleared, so another Save after a busy table still
        // deletes those bands.
        if (!stored) {
            return;
        }
        for (int64_t zonenum : missing) {
            m_session.ui().timedNotice(std::string(kChargeBandsZoneNotFoundText) +
                                           platform::padLeft(std::to_string(zonenum), 10),
                                       kPassingNotice);
        }
        m_deletedZones.clear();
        close();
    });
    return stored;
}

// Nothing has to be undone: the edits live in the grid rows and the work table, and the destructor
// closes the latter.
void ChargeBands::cancel() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kChargeBandsCancelQuestion))) {
            close();
        }
    });
}

// --- the lookup -----------------------------------------------------------------------------

ZoneCharge shipZoneCharge(core::Session& session, int64_t catnum, Decimal value,
                          std::string_view methodType, bool overnight, bool flaggedPercentBands) {
    const std::string method =
        platform::upper(platform::alltrim(config::rowText(session, "datasets", "shipcharge")));
    // An empty setting counts as VALUE; another method leaves `applied` false.
    if (!method.empty() && method != "VALUE") {
        return {};
    }
    std::unique_ptr<Table> shipzone =
        core::openDataSetApart(session, "shipzone", "_charge", "catnum");
    if (shipzone == nullptr) {
        return {};
    }
    const std::optional<int64_t> catalog = bandCatalog(*shipzone, catnum);
    if (!catalog) {
        return {};
    }
    const Decimal threshold =
        platform::decimalOf(config::rowValue(session, "datacfg", "shipcalcmx"));
    const std::string type = platform::alltrim(methodType);
    // The overnight flag wins over the type, so a type of "S" with the flag set still reads
    // `overnight`. The letters are compared as they are, in capitals.
    const char* column = overnight || type == "O" ? "overnight"
                         : type == "S"            ? "secondday"
                                                  : "standard";
    // Strictly above: a value equal to the ceiling still takes a fixed amount. With a ceiling of
    // 100.00, 100.01 is the first value charged by percentage.
    const bool percent = value > threshold;
    const Decimal percentStart = threshold + kOneCent;
    for (; !shipzone->eof() && platform::integerOf(shipzone->get("catnum")) == *catalog;
         shipzone->skip()) {
        const Decimal low = platform::decimalOf(shipzone->get("zonemin"));
        const Decimal high = platform::decimalOf(shipzone->get("zonemax"));
        const Decimal figure = platform::decimalOf(shipzone->get(column));
        // Both limits count and the first match returns, so where bands overlap the earlier record
        // decides.
        if (!percent && low <= value && value <= high) {
            return {figure.round(2), true};
        }
        if (percent &&
            (low == percentStart ||
             (flaggedPercentBands && platform::logicalOf(shipzone->get("percentage"))))) {
            // The figure is a percentage here: a value of 250.00 with a figure of 5 gives 250.00 ×
            // 5 / 100 = 12.50.
            return {(value * figure / Decimal(100)).round(2), true};
        }
    }
    // `applied` stays false, which tells "no band" apart from a band whose charge is 0.
    return {};
}

// --- the launcher ---------------------------------------------------------------------------

void shippingrates_ae(core::Session& session, const std::vector<Value>& arguments) {
    int64_t catnum = 0;
    // An argument that is not numeric is passed over in favour of the memory variable; with
    // neither, the number stays 0.
    if (!arguments.empty() && arguments[0].isNumeric()) {
        catnum = arguments[0].integer();
    } else if (const Value* held = session.memvar("catnum"); held != nullptr && held->isNumeric()) {
        catnum = held->integer();
    }
    // A title that is passed but blank is used as it is; only a missing argument leads to the
    // lookup.
    std::string title = arguments.size() > 1 ? platform::alltrim(platform::textOf(arguments[1]))
                                             : catalogTitleOf(session, catnum);
    ChargeBands screen(session, catnum, std::move(title));
    session.screens().show(screen);
    // Errors held back while the screen was open are raised here, once it has closed, so that they
    // reach the launcher's caller.
    screen.rethrowPending();
}

void registerChargeBandModules(core::Modules& modules) {
    modules.add("shippingrates_ae",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    shippingrates_ae(session, arguments);
                });
}

}  // namespace quorvane::shipping

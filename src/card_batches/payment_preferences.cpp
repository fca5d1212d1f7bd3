/*
 * Reads single settings rows for the card batches and runs the preferences screen that edits them.
 * settingsRow() finds or opens the table, and the reads and writes of settings values go through
 * it. The screen copies the values into members in open(); some setters write to the table at once
 * and change the member only if that worked, while others change just the member and leave the
 * write to exit(). open() must therefore come before any setter or exit(), since it also finds out
 * which optional fields exist.
 */
#include "card_batches/payment_preferences.h"

#include <algorithm>
#include <chrono>

#include "config/settings.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

// The comparison ignores case. Any table not named here is looked for in the data set's folder.
bool inProgramFolder(std::string_view table) {
    return platform::lower(table) == "cfg" || platform::lower(table) == "switches";
}

}  // namespace

Table* settingsRow(core::Session& session, std::string_view table) {
    const bool install = inProgramFolder(table);
    // Has to be read before the table is opened, because afterwards the two cases can no longer be
    // told apart.
    const bool wasOpen = session.area(table) != nullptr;
    Table* row = core::openedTable(session, table,
                                   install ? session.dataSet.originaldir : session.dataSet.datadir);
    if (row == nullptr) {
        return nullptr;
    }
    // A newly opened `switches` is placed on the client's row. If that leaves it at the end, the
    // result is nullptr and not some other client's first row. A table that was already open keeps
    // its position unless it stands at the end.
    if (!wasOpen && platform::lower(table) == "switches") {
        (void)config::selectClientSwitches(session);
    } else if (row->eof()) {
        row->goTop();
    }
    // Still at the end after goTop() means the table is empty.
    return row->eof() ? nullptr : row;
}

Value settingValue(core::Session& session, std::string_view table, std::string_view field) {
    Table* row = settingsRow(session, table);
    // A missing table, row or field all give the same blank value, so callers who must tell them
    // apart have to check for the field themselves, as open() does.
    if (row == nullptr || !row->record().has(field)) {
        return Value();
    }
    return row->get(field);
}

bool settingFlag(core::Session& session, std::string_view table, std::string_view field) {
    return platform::logicalOf(settingValue(session, table, field));
}

PaymentProcessingPreferences::PaymentProcessingPreferences(core::Session& session)
    : m_session(session) {}

void PaymentProcessingPreferences::open() {
    Table* datacfg = settingsRow(m_session, "datacfg");
    Table* settings = settingsRow(m_session, "settings_ccbatch");
    m_applyPoa = settingFlag(m_session, "datacfg", "apply_poa");
    m_batchSize = platform::integerOf(settingValue(m_session, "datacfg", "ccbhmax"));
    m_removeNonCard = settingFlag(m_session, "datacfg", "pbh_nocash");
    m_holdDays = platform::integerOf(settingValue(m_session, "settings_ccbatch", "holdccdecl"));
    m_merchantId = platform::textOf(settingValue(m_session, "settings_ccbatch", "pcch_tid"));
    m_pcChargeProcessor =
        platform::textOf(settingValue(m_session, "settings_ccbatch", "pcch_procs"));
    m_pcChargeFolder = platform::textOf(settingValue(m_session, "settings_ccbatch", "pcch_dir"));
    m_processors.clear();
    for (const auto& row : m_session.arrays.ccprocess_arr) {
        // The first column of each row is the name; a row without columns is skipped because
        // front() on it would be undefined.
        if (!row.empty()) {
            m_processors.push_back(platform::textOf(row.front()));
        }
    }

    // A table that could not be opened counts as one without the field: the box is disabled and
    // the warning shown. The null test comes first so that the field is looked up only in an
    // opened table.
    m_hasAddrful = datacfg != nullptr && core::Field_Exsists(m_session, "datacfg", "cc_addrful");
    if (m_hasAddrful) {
        m_sendEntireAddress = settingFlag(m_session, "datacfg", "cc_addrful");
    } else {
        m_session.ui().timedNotice(std::string(kNoAddrfulWarning),
                                   std::chrono::milliseconds(kWarningMilliseconds));
    }
    m_hasAdd3Flds =
        settings != nullptr && core::Field_Exsists(m_session, "settings_ccbatch", "add_3_flds");
    if (m_hasAdd3Flds) {
        m_addOrderFields = settingFlag(m_session, "settings_ccbatch", "add_3_flds");
    } else {
        m_session.ui().timedNotice(std::string(kNoAdd3FldsWarning),
                                   std::chrono::milliseconds(kWarningMilliseconds));
    }
    m_hasProcessorField =
        datacfg != nullptr && core::Field_Exsists(m_session, "datacfg", "ccprocessr");
    // Without the field the screen falls back to a fixed name, and exit() does not try to store
    // it.
    m_processor = m_hasProcessorField
                      ? platform::textOf(settingValue(m_session, "datacfg", "ccprocessr"))
                      : std::string(kIcverifyName);
}

// Returns true only after the value was written. The checks run before the lock is taken, so a
// refused value never holds the row.
bool PaymentProcessingPreferences::store(std::string_view table, std::string_view field,
                                         const Value& value) {
    Table* row = settingsRow(m_session, table);
    if (row == nullptr) {
        return false;
    }
    // A figure wider than its field (a batch size beyond an older table's width) is not taken.
    const platform::FieldDef* def = row->schema().field(field);
    // Only numbers are measured: 1000 is refused by a whole-number field three digits wide,
    // whereas a text goes on to replace() unmeasured.
    if (def == nullptr ||
        (value.isNumeric() && !platform::numberFitsField(*def, platform::decimalOf(value)))) {
        return false;
    }
    if (!core::LockRec(m_session, *row)) {
        return false;
    }
    row->replace(field, value);
    row->unlock();
    return true;
}

// The member follows the table: if the row is locked or the field is missing, the screen goes on
// showing the old value.
void PaymentProcessingPreferences::setApplyPoa(bool on) {
    if (store("datacfg", "apply_poa", Value(on))) {
        m_applyPoa = on;
    }
}

void PaymentProcessingPreferences::setBatchSize(int64_t size) {
    // Out-of-range input is moved to the nearest limit rather than refused: -5 becomes 0 and
    // 1,200,000 becomes 999,999. The narrower limit of the field itself is then checked in
    // store().
    size = std::clamp<int64_t>(size, 0, kMaxSpin);
    if (store("datacfg", "ccbhmax", Value(size))) {
        m_batchSize = size;
    }
}

void PaymentProcessingPreferences::setSendEntireAddress(bool on) {
    // Changes the member only; the table is written in exit(). Without the field the call has no
    // effect.
    if (m_hasAddrful) {
        m_sendEntireAddress = on;
    }
}

void PaymentProcessingPreferences::setHoldDays(int64_t days) {
    days = std::clamp<int64_t>(days, 0, kMaxSpin);
    if (store("settings_ccbatch", "holdccdecl", Value(days))) {
        m_holdDays = days;
    }
}

// SelectionQuery reads this same field to keep only orders with method "R", "T" or none.
void PaymentProcessingPreferences::setRemoveNonCard(bool on) {
    if (store("datacfg", "pbh_nocash", Value(on))) {
        m_removeNonCard = on;
    }
}

void PaymentProcessingPreferences::setProcessor(std::string_view name) {
    // The name is not checked against m_processors. It has to match the two known names exactly
    // for one of the option groups to show.
    m_processor = std::string(name);
}

void PaymentProcessingPreferences::setAddOrderFields(bool on) {
    if (m_hasAdd3Flds) {
        m_addOrderFields = on;
    }
}

void PaymentProcessingPreferences::setMerchantId(std::string_view id) {
    if (store("settings_ccbatch", "pcch_tid", Value(std::string(id)))) {
        // Read back from the row, so the member holds the text as the field keeps it and not as it
        // was passed in.
        m_merchantId = platform::textOf(settingValue(m_session, "settings_ccbatch", "pcch_tid"));
    }
}

void PaymentProcessingPreferences::setPcChargeProcessor(std::string_view code) {
    // The match is exact, including case: "VISA" is stored, while "visa" leaves both the table and
    // the member alone.
    if (std::find(kPcChargeProcessorCodes.begin(), kPcChargeProcessorCodes.end(), code) ==
        kPcChargeProcessorCodes.end()) {
        return;
    }
    if (store("settings_ccbatch", "pcch_procs", Value(std::string(code)))) {
        m_pcChargeProcessor = std::string(code);
    }
}

void PaymentProcessingPreferences::chooseDirectory() {
    guarded([this] {
        const std::optional<std::string> folder =
            m_session.ui().chooseFolder("Directory:", m_session.currentFolder());
        // A cancelled picker gives no value; an empty path is treated the same way, so the stored
        // folder cannot be blanked from here.
        if (!folder || folder->empty()) {
            return;
        }
        if (store("settings_ccbatch", "pcch_dir", Value(*folder))) {
            m_pcChargeFolder =
                platform::textOf(settingValue(m_session, "settings_ccbatch", "pcch_dir"));
        }
    });
}

void PaymentProcessingPreferences::exit() {
    guarded([this] {
        // Each field is written only if open() found it. The results are ignored on purpose of
        // closing: a row that cannot be locked loses that change but does not keep the screen
        // open.
        if (m_hasAddrful) {
            (void)store("datacfg", "cc_addrful", Value(m_sendEntireAddress));
        }
        if (m_hasProcessorField) {
            (void)store("datacfg", "ccprocessr", Value(m_processor));
        }
        if (m_hasAdd3Flds) {
            (void)store("settings_ccbatch", "add_3_flds", Value(m_addOrderFields));
        }
        // Set after the writes, so an exception in one of them leaves exited() false and the
        // screen not closed by this call.
        m_exited = true;
        close();
    });
}

void payment_processing_prefrences(core::Session& session) {
    PaymentProcessingPreferences screen(session);
    screen.open();
    session.screens().show(screen);
    // Comes before the exited() test, so an error raised here leaves the function without storing
    // anything through exit().
    screen.rethrowPending();
    if (!screen.exited()) {
        // The form has no close box; a host that ends it otherwise leaves it as Exit does.
        screen.exit();
        screen.rethrowPending();
    }
}

}  // namespace quorvane::card_batches

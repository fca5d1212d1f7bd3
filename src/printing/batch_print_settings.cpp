/*
 * Reads and edits the batch printing flags kept in the data set's settings row. Reads and the save
 * both go through settingsRow, which brings the row up to date first. The screen edits its own
 * copies, so nothing is stored until save() writes both flags together. Flags that only some
 * tables have are read by a separate query on the same row.
 */
#include "printing/batch_print_settings.h"

#include <memory>
#include <string>
#include <vector>

#include "core/custom_code.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::printing {

using platform::Table;
using platform::Value;

namespace {

/// The settings row, on its row as stored now; nullptr without the table or a row.
Table* settingsRow(core::Session& session) {
    Table* table = session.area(kBatchPrintingSettingsTable);
    if (table == nullptr) {
        return nullptr;
    }
    // At the end of the table there is no current row to refresh, so the first one is sought
    // instead. The check after this step then catches a table without rows.
    if (table->eof()) {
        table->goTop();
    } else {
        table->refresh();
    }
    return table->eof() ? nullptr : table;
}

}  // namespace

BatchPrintingSettings batchPrintingSettings(core::Session& session) {
    BatchPrintingSettings settings;
    // Taken from the table, not the row: an open table without rows gives `open` true and both
    // flags false.
    settings.open = session.area(kBatchPrintingSettingsTable) != nullptr;
    if (Table* row = settingsRow(session)) {
        settings.simul_prnt = platform::logicalOf(row->get("simul_prnt"));
        settings.sep_batch = platform::logicalOf(row->get("sep_batch"));
    }
    return settings;
}

std::optional<bool> batchPrintingOptionalFlag(core::Session& session, std::string_view field) {
    // Must come before the query, which names the column in its text. A missing field gives
    // nullopt, while an existing field without a settings row gives false.
    if (!core::Field_Exsists(session, kBatchPrintingSettingsTable, field)) {
        return std::nullopt;
    }
    Table* row = settingsRow(session);
    if (row == nullptr) {
        return false;
    }
    // The field is none of the declared ones, so the row is read through its own column;
    // the name comes from our callers, never from outside input.
    platform::Database& db = row->database();
    const std::string column = platform::sqlIdentifier(platform::lower(platform::alltrim(field)));
    // CASE turns the logical column into 1 or 0 for queryInt, and a null falls to 0. The record
    // number is bound as a parameter; a column name cannot be, hence sqlIdentifier.
    const std::string sql = "SELECT CASE WHEN " + column + " THEN 1 ELSE 0 END FROM " +
                            db.qualified(row->physicalName() + "__all") + " WHERE _recno = ?";
    const std::optional<int64_t> value = db.connection().queryInt(sql, {Value(row->recno())});
    return value.has_value() && *value != 0;
}

SettingsBatchPrinting::SettingsBatchPrinting(core::Session& session) : m_session(session) {}

void SettingsBatchPrinting::open() {
    const BatchPrintingSettings settings = batchPrintingSettings(m_session);
    m_simulPrnt = settings.simul_prnt;
    m_sepBatch = settings.sep_batch;
}

void SettingsBatchPrinting::save() {
    guarded([this] {
        Table* row = settingsRow(m_session);
        if (row == nullptr) {
            close();
            return;
        }
        // One replace carries both flags, so they are stored together. If the row is locked, the
        // screen keeps the edited copies for another try.
        const bool written = platform::unlessRecordLocked([&] {
            row->replace({{"simul_prnt", Value(m_simulPrnt)}, {"sep_batch", Value(m_sepBatch)}});
        });
        if (!written) {
            m_session.ui().message(kBatchPrintingSettingsInUse);
            return;
        }
        close();
    });
}

void settings_batch_printing(core::Session& session) {
    SettingsBatchPrinting screen(session);
    // Must run before show: the copies start as false, and a save without it would store false for
    // every box left alone.
    screen.open();
    session.screens().show(screen);
    screen.rethrowPending();
}

void batchPrintingSettingsButton(core::Session& session) {
    if (core::Check_For_Custom_Code(session, 16, session.startup.versioncode)) {
        return;
    }
    settings_batch_printing(session);
}

void registerBatchPrintSettingsModules(core::Modules& modules) {
    // Goes straight to the screen, without the hook 16 check that the button makes.
    modules.add("settings_batch_printing", [](core::Session& session, const std::vector<Value>&) {
        settings_batch_printing(session);
    });
}

}  // namespace quorvane::printing

/*
 * Reads, edits and saves the data set's export criteria, and rebuilds a past batch's criteria from
 * its own record. The export check goes through readExportCriteria(), which adds no row, while the
 * settings screen goes through openSettings(), which makes the row when there is none. On exit the
 * screen compares its boxes with m_stored and, after a question, writes the changes back; an old
 * batch's view is never written.
 */
#include "exports/store_to_main_site/exp2dvp_settings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::Table;
using platform::Value;

namespace {

std::unique_ptr<Table> openSettings(core::Session& session) {
    std::unique_ptr<Table> table =
        core::openDataSetApart(session, "settings_exp2dvp", "_exp2dvpset", {});
    if (!table) {
        throw std::runtime_error("Cannot open settings_exp2dvp");
    }
    // An empty table gets a blank row, so callers can read or replace the current row at once.
    table->goTop();
    if (table->eof()) {
        (void)table->appendBlank();
    }
    return table;
}

// A field the row lacks counts as false.
bool flagOf(const platform::Record& row, std::string_view field) {
    return row.has(field) && platform::logicalOf(row.get(field));
}

}  // namespace

StoredCriteria readExportCriteria(core::Session& session) {
    std::unique_ptr<Table> table =
        core::openDataSetApart(session, "settings_exp2dvp", "_exp2dvpset", {});
    StoredCriteria stored;
    // A table that cannot be opened and one without a row both give rowFound false; a row from
    // which fromRecord() gets no criteria has rowFound true, which checkExportCriteria() answers
    // with a message.
    if (!table) {
        return stored;
    }
    table->goTop();
    if (table->eof()) {
        return stored;
    }
    stored.rowFound = true;
    stored.criteria = ExportCriteria::fromRecord(table->record());
    return stored;
}

ExportCriteria batchCriteria(const platform::Record& b) {
    ExportCriteria c;
    c.rmvccfmexp = flagOf(b, "rmvccfmexp");
    // The batch record holds this flag as exp_auth, while the settings row calls it exp_procss.
    c.exp_procss = flagOf(b, "exp_auth");
    c.exp_settld = flagOf(b, "exp_settld");
    c.exp_fulfil = flagOf(b, "exp_fulfil");
    c.not_canx = flagOf(b, "not_canx");
    c.not_pend = flagOf(b, "not_pend");
    c.not_onhold = flagOf(b, "not_onhold");
    c.no_refunds = flagOf(b, "no_refunds");
    c.not_hist = flagOf(b, "not_hist");
    c.not_shippd = flagOf(b, "not_shippd");
    c.not_shphld = flagOf(b, "not_shphld");
    c.no_psprtdt = flagOf(b, "no_psprtdt");
    c.no_psbchno = flagOf(b, "no_psbchno");
    c.no_psdt = flagOf(b, "no_psdt");
    c.no_psid = flagOf(b, "no_psid");
    c.not_compl = flagOf(b, "not_compl");
    return c;
}

namespace {

ExportCriteria storedCriteria(core::Session& session) {
    std::unique_ptr<Table> table = openSettings(session);
    std::optional<ExportCriteria> c = ExportCriteria::fromRecord(table->record());
    return c ? *c : ExportCriteria{};
}

}  // namespace

// The initializers build on each other: m_stored reads m_old, and m_boxes reads both, so the
// members must be declared in that order. "OLD" without a batch record falls back to the stored
// row.
Exp2dvpSettings::Exp2dvpSettings(core::Session& session, std::string_view mode,
                                 const platform::Record* batch)
    : m_session(session),
      m_old(platform::upper(mode) == "OLD"),
      // The criteria row is opened (and made) in either mode; "OLD" shows the batch's own.
      m_stored([&] {
          ExportCriteria row = storedCriteria(session);
          return m_old && batch != nullptr ? batchCriteria(*batch) : row;
      }()),
      m_boxes(m_stored, m_old) {}

void Exp2dvpSettings::exit() {
    guarded([&] {
        // The question comes only when a box was changed; answering no closes without saving.
        if (!m_old && m_boxes.differsFrom(m_stored) && m_session.ui().yesno(" Save Changes? ")) {
            std::unique_ptr<Table> table = openSettings(m_session);
            const ExportCriteria c = m_boxes.applied(m_stored);
            table->replace({{"rmvccfmexp", Value(c.rmvccfmexp)}, {"exp_procss", Value(c.exp_procss)},
                            {"exp_settld", Value(c.exp_settld)}, {"exp_fulfil", Value(c.exp_fulfil)},
                            {"not_canx", Value(c.not_canx)},     {"not_pend", Value(c.not_pend)},
                            {"not_onhold", Value(c.not_onhold)}, {"no_refunds", Value(c.no_refunds)},
                            {"not_hist", Value(c.not_hist)},     {"not_shippd", Value(c.not_shippd)},
                            {"not_shphld", Value(c.not_shphld)}, {"no_psprtdt", Value(c.no_psprtdt)},
                            {"no_psbchno", Value(c.no_psbchno)}, {"no_psdt", Value(c.no_psdt)},
                            {"no_psid", Value(c.no_psid)},       {"not_compl", Value(c.not_compl)}});
            // Updated only after the write, so a later exit() compares with what was saved.
            m_stored = c;
        }
        close();
    });
}

}  // namespace quorvane::exports

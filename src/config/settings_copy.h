#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::config {

/// Shown when a settings row stays locked by another session while a copy is written.
inline constexpr const char* kSettingsRowInUse =
    "The settings are being changed at another workstation. Please try again.";

/// The edit copy of a one-row settings table as its editor keeps it (`tmpcfg` of `cfg`,
/// `tmpdatacfg` of `datacfg`): the row as it was taken, and the copy the screen edits.
/// Writing stores only the fields the copy changed since it was taken, so a field another
/// session wrote meanwhile (`forceout` raised by an archive run, a folder an export
/// stored) keeps its value unless this copy changed it too, and then the copy wins.
class SettingsCopy {
public:
    /// A copy of the row of the table open under `alias`; empty until take().
    SettingsCopy(core::Session& session, std::string alias);

    const std::string& alias() const { return m_alias; }
    /// Takes the stored row as it is now, read afresh, as both the base and the copy (also
    /// to rebuild the copy after the row was edited elsewhere, as "Browse" does). False,
    /// and nothing taken, when the table is not open or has no row.
    [[nodiscard]] bool take();
    bool taken() const { return m_copy.has_value(); }

    /// The copy being edited. Throws std::logic_error before a copy was taken.
    const platform::Record& values() const;
    const platform::Value& get(std::string_view field) const { return values().get(field); }
    /// Text of a field with trailing blanks removed; "" for a field that is not text.
    [[nodiscard]] std::string text(std::string_view field) const;
    /// Sets a field of the copy, converted for the field as a write stores it (text cut to
    /// its width, numbers rounded to its decimals). Throws std::out_of_range for a field
    /// the table lacks.
    void set(std::string_view field, const platform::Value& value);

    /// The fields whose copy differs from the base, in table order.
    [[nodiscard]] std::vector<std::string> changedFields() const;
    [[nodiscard]] bool changed() const { return !changedFields().empty(); }

    /// Writes the changed fields into the stored row in one statement, under the row's
    /// record lock, inside the caller's transaction when one is open on the table's
    /// connection (so a rollback there undoes it). The base stays as taken: take() again to
    /// go on editing. True when nothing needed writing. False, with kSettingsRowInUse shown
    /// and nothing written, when the row stays locked by another session; false without a
    /// message when the table is no longer open or has no row.
    [[nodiscard]] bool write();

private:
    platform::Table* row();

    core::Session& m_session;
    std::string m_alias;
    std::optional<platform::Record> m_base;
    std::optional<platform::Record> m_copy;
};

}  // namespace quorvane::config

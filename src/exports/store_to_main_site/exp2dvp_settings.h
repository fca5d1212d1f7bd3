#pragma once

#include <optional>
#include <string_view>

#include "core/session.h"
#include "exports/store_to_main_site/settings_boxes.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::exports {

/// The criteria row `settings_exp2dvp` of the data set as the criteria check reads it: no
/// row until the settings screen has made one; no criteria when a field is missing.
struct StoredCriteria {
    bool rowFound = false;
    std::optional<ExportCriteria> criteria;
};
StoredCriteria readExportCriteria(core::Session& session);

/// The flags stored with a batch row of `exp2dvp` (`exp_auth` for "Authorized?").
ExportCriteria batchCriteria(const platform::Record& batch);

/// `exp2dvp_settings`: "Export Orders to DVP - Settings". Mode "NEW" edits the criteria
/// row; "OLD" shows the flags of a batch, every box disabled, and stores nothing.
class Exp2dvpSettings : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "exp2dvp_settings";
    static constexpr std::string_view kTitle = "Export Orders to DVP - Settings";

    /// `batch` is the current batch row for mode "OLD".
    Exp2dvpSettings(core::Session& session, std::string_view mode,
                    const platform::Record* batch = nullptr);
    std::string_view formName() const override { return kFormName; }

    bool oldBatch() const { return m_old; }
    const SettingsBoxes& boxes() const { return m_boxes; }
    void click(SettingsBoxes::Box box) { m_boxes.click(box); }
    /// The exit picture button: in mode "NEW" a changed box asks " Save Changes? " and Yes
    /// writes the sixteen flags to the criteria row.
    void exit();

private:
    core::Session& m_session;
    bool m_old;
    ExportCriteria m_stored;
    SettingsBoxes m_boxes;
};

}  // namespace quorvane::exports

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/button_panel.h"
#include "core/table_grid.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::shell {

/// The form names of the Settings panel, full and compact.
inline constexpr std::string_view kSettingsPanelForm = "settings";
inline constexpr std::string_view kSettingsPanelCompactForm = "settings_express";

/// The table of the release's revision history (spelled so), kept with the client programs.
inline constexpr const char* kRevisionHistoryTable = "revsion_history";
/// The work table of the customer purchase types the panel builds for their display.
inline constexpr const char* kPurchaseTypesWork = "temp_cpt";

inline constexpr const char* kRevisionHistoryMissing = "Revision History table was not found.";
inline constexpr const char* kMergeIndividualQuestion = "Merge an individual record?";

/// The grid "revsion_history_browse" over the revision history, open under its table name.
class RevisionHistoryBrowse : public core::TableGrid {
public:
    explicit RevisionHistoryBrowse(core::Session& session)
        : TableGrid(session, std::string(kFormName), kRevisionHistoryTable) {}
    static constexpr std::string_view kFormName = "revsion_history_browse";
};

/// The question of the duplicate-customer merge when an earlier run left rows to review.
[[nodiscard]] std::string continueDedupQuestion(int64_t unprocessed);

/// The Settings panel: maintenance of the reference data and settings of the installation
/// and the data set. Every button but Exit hides the panel while its module runs. The
/// supervisor, support-login and dashboard rules are read once, when the panel is made;
/// the general menu bar is put up each time the panel becomes active. The compact twin
/// lacks "Clubs", "Data Sets", "Archive Data", the spare buttons, the revision history and
/// the dashboard.
class SettingsPanel : public ButtonPanel {
public:
    SettingsPanel(core::Session& session, bool compact);
    static constexpr std::array<std::string_view, 2> kFormNames{kSettingsPanelForm,
                                                                kSettingsPanelCompactForm};

    bool compact() const { return m_compact; }
    /// File > Exit of the general bar leaves as the Exit button does.
    void fileExit() override { exitPanel(); }

private:
    /// Exit: `debugmode` back from the user's `logins` row, then the panel ends.
    void exitPanel();
    /// "Merge - Purge": one pair by hand, or the duplicate check, continuing an earlier
    /// run's list when the user wants to.
    void mergePurge();
    /// "Cust Purch Types": `temp_cpt` built afresh, then the display over it.
    void customerPurchaseTypes();
    /// "Demographic Options": memory copies of the options row, then its form.
    void demographicOptions();
    /// "Revision History for this release": the table in the grid, or the system box when
    /// it is not there.
    void revisionHistory();

    bool m_compact;
};

/// Builds the work table `temp_cpt` from every undeleted `customer_purchase_types` row with
/// "Yes"/"No " in `c_setadvrt` and `c_default` (the default only where `datacfg.use_cpt_no`
/// is set and `dft_cpt_no` is above 0), replacing one left from before, and leaves it in
/// `purch_type` order on its first row. False when the purchase types cannot be read.
[[nodiscard]] bool buildPurchaseTypesWork(core::Session& session);

/// The launcher: shows the compact panel in the compact edition, the full one otherwise,
/// and returns when it is closed.
void settings(core::Session& session);

}  // namespace quorvane::shell

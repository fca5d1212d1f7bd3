#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/cfg_editor.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The table-editing window over `switches`: every row and switch, written as edited.
class SwitchesBrowse : public core::TableGrid {
public:
    explicit SwitchesBrowse(core::Session& session)
        : TableGrid(session, std::string(kFormName), "switches") {}
    static constexpr std::string_view kFormName = "switches_browse";
};

/// The version-code screen "version_code" (caption "VersionCode"): the `switches` rows in
/// client-code order ("Clinum", "Client"), opened on the row of the current code. Exit makes
/// the code under the cursor the session's client code, its row the current `switches` row.
class VersionCodeScreen : public platform::ScreenModel {
public:
    explicit VersionCodeScreen(core::Session& session);
    static constexpr std::string_view kFormName = "version_code";
    std::string_view formName() const override { return kFormName; }

    /// The rows: the client code and the client's name.
    const std::vector<LookupRow>& rows() const { return m_rows; }
    /// The row under the cursor; -1 when the table has none.
    int highlighted() const { return m_highlight; }
    void highlight(int index);

    /// "Exit": the code under the cursor becomes `versioncode`, and its row the current
    /// `switches` row; with no row under the cursor the code stays. Closes.
    void exit();
    /// "Browse Table": the table-editing window over `switches`; the grid is read again.
    void browseTable();

private:
    void load(int64_t code);

    core::Session& m_session;
    std::vector<LookupRow> m_rows;
    int m_highlight = -1;
};

/// The Company Setup screen's "Version Code" button is shown: the session is in debug mode
/// on a workstation whose `local_cfg` row has `develmode`.
[[nodiscard]] bool versionCodeButtonVisible(core::Session& session);

/// The button's action: for the support login `QX` where the button is shown, the
/// version-code screen; for anyone else nothing. True when the screen was shown.
bool versionCodeButton(core::Session& session);

/// Shows the version-code screen (module "version_code").
void version_code(core::Session& session);

}  // namespace quorvane::config

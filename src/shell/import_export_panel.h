#pragma once

#include <array>
#include <string_view>

#include "shell/button_panel.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::shell {

/// The form names of the Import/Export panel, full and compact.
inline constexpr std::string_view kImportExportForm = "expmenu";
inline constexpr std::string_view kImportExportCompactForm = "expmenu_express";
/// The client code whose installations export their shipped orders from this panel.
inline constexpr int kShippedOrdersClient = 68;
/// The caption of the shipped-orders button for every other client.
inline constexpr std::string_view kCustomCaption = "<Custom>";

/// The Import/Export panel: customer export and import, fulfilment export batches, NCOA
/// update, accounting and drop-ship exports, catalog SKUs, order import and (for one client)
/// the shipped-orders export. Picture buttons without captions; no close box, not movable.
/// The compact twin lacks the NCOA update, the drop-ship files and the shipped-orders export.
/// The two batch screens bind to `n_sortby`, `d_begdate`, `d_enddate` and `c_daterange`,
/// which live only while such a screen is open.
class ImportExportPanel : public ButtonPanel {
public:
    ImportExportPanel(core::Session& session, bool compact);
    static constexpr std::array<std::string_view, 2> kFormNames{kImportExportForm,
                                                                kImportExportCompactForm};

    bool compact() const { return m_compact; }

private:
    /// Opens a batch screen with its four memory variables made for it.
    void openBatchScreen(const char* module);

    bool m_compact;
};

/// The launcher: shows the compact panel in the compact edition, the full one otherwise,
/// and returns when it is left.
void expmenu(core::Session& session);

}  // namespace quorvane::shell

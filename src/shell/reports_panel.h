#pragma once

#include <array>
#include <string_view>

#include "shell/button_panel.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::shell {

/// The form names of the Reports panel, full and compact.
inline constexpr std::string_view kReportsPanelForm = "repbtns";
inline constexpr std::string_view kReportsPanelCompactForm = "repbtns_express";

/// The client codes with buttons of their own on the Reports panel.
inline constexpr int kSoundScanClient = 34;
inline constexpr int kTalliPayClient = 53;
inline constexpr int kCardUsageClient = 68;
inline constexpr int kUnitsByDeptClient = 82;

/// The custom-code hooks the Reports panel calls.
inline constexpr int kPackerProductivityHook = 30;
inline constexpr int kCardUsageHook = 9;

/// The Reports panel: 48 report buttons (31 on the compact twin), each hiding the panel
/// while its report screen runs. The client-code, support-login and G/L rules are applied
/// once when the panel is made; the purchasing, privilege, commission and TalliPay rules
/// each time it is shown. The panel sets the memory variables some report screens bind to
/// and ends those that live only as long as their screen.
class ReportsPanel : public ButtonPanel {
public:
    ReportsPanel(core::Session& session, bool compact);
    static constexpr std::array<std::string_view, 2> kFormNames{kReportsPanelForm,
                                                                kReportsPanelCompactForm};

    bool compact() const { return m_compact; }

protected:
    void refreshControls() override;

private:
    /// The rules applied once, when the panel is made.
    void applyCreationRules();
    /// "G/L Report": the screen's three check-box variables for as long as it is open.
    void glReport();
    /// "Replenishment Club Review": the date range of the session, the start date for the
    /// screen only.
    void replenishmentClubReview();
    /// "Replenishment Clubs - On Hold": its check-box variable for as long as it is open.
    void replenishmentClubsOnHold();
    /// "Packer Productivity": the client's program of its hook, else the standard report.
    void packerProductivity();

    bool m_compact;
};

/// The launcher: shows the compact panel in the compact edition, the full one otherwise,
/// and returns when it is closed.
void repbtns(core::Session& session);

}  // namespace quorvane::shell

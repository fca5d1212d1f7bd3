#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kOuttmrpTitle = "Outbound Telemarketing Report";
inline constexpr std::string_view kOuttmrpLayout = "OutTmRp";
inline constexpr std::string_view kOuttmrpRows = "tmprep";

/// The Telemarketing screen (`outtmrp`): the orders of the range with the ordering
/// customer's name, phone, state and lifetime gross, highest gross first (equal gross in
/// stored order). One typed source-key prefix ("ALL" or blank: every key) and a sales ID
/// narrow it. Preview, Print (the default printer, no dialog) and the spreadsheet offer.
class OuttmrpScreen : public TypedKeyReportScreen {
public:
    static constexpr std::string_view kFormName = "outtmrp";
    std::string_view formName() const override { return kFormName; }

    explicit OuttmrpScreen(core::Session& session);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
};

/// The launcher `outtmrp`: the screen, modal.
void outtmrp(core::Session& session);

/// Registers the layout `OutTmRp`.
void registerOuttmrpLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales

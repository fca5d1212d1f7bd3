#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"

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
class OuttmrpScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "outtmrp";
    std::string_view formName() const override { return kFormName; }

    explicit OuttmrpScreen(core::Session& session);

    const std::string& salesId() const { return m_salesId; }
    /// "Sales ID:": upper case; false, and nothing changed, past three characters.
    [[nodiscard]] bool setSalesId(std::string_view typed);
    /// The source-key field `advert`: "ALL" at start.
    const std::string& advert() const { return m_advert; }
    /// Typing into the field: upper case; false, and nothing changed, past nine characters.
    [[nodiscard]] bool setAdvert(std::string_view typed);
    /// "Source Key:": the source-key lookup; a key chosen there replaces the field, Cancel
    /// keeps it.
    void lookUpSourceKey();

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_salesId;
    std::string m_advert = "ALL";
};

/// The launcher `outtmrp`: the screen, modal.
void outtmrp(core::Session& session);

/// Registers the layout `OutTmRp`.
void registerOuttmrpLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales

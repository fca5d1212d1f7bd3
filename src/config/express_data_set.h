#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The answers of the express choice in `express_dataset`.
inline constexpr std::string_view kDemoData = "DEMO DATA";
inline constexpr std::string_view kLiveData = "LIVE DATA";
inline constexpr std::string_view kCancelChoice = "CANCEL";

/// The start-up choice "select_express_dataset" of installations with the two fixed data
/// sets: the sample data, the company data, or leaving the program; its check box edits
/// `ex_datasel` of `cfg` directly.
class ExpressDataSetChoice : public platform::ScreenModel {
public:
    explicit ExpressDataSetChoice(core::Session& session);
    static constexpr std::string_view kFormName = "select_express_dataset";
    std::string_view formName() const override { return kFormName; }

    /// "Display this message at startup?": `cfg.ex_datasel` as stored.
    bool displayAtStartup() const { return m_displayAtStartup; }
    /// Setting the box stores it; clearing it asks first: Yes keeps it clear and chooses
    /// the company data, No sets it again.
    void setDisplayAtStartup(bool on);

    void sampleData();
    void companyData();
    /// "Exit Quorvane": the answer "CANCEL"; the caller ends the program.
    void exitQuorvane();

    /// "DEMO DATA", "LIVE DATA" or "CANCEL"; "" while nothing was chosen.
    const std::string& answer() const { return m_answer; }

private:
    void storeFlag(bool on);

    core::Session& m_session;
    bool m_displayAtStartup = false;
    std::string m_answer;
};

/// Shows the express choice and leaves the answer in `session.dataSet.express_dataset` (a close
/// without a choice is the company data). "Exit Quorvane" closes every table and throws
/// core::SessionEnd (not orderly).
void select_express_dataset(core::Session& session);

}  // namespace quorvane::config

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::marketing {

inline constexpr std::string_view kEmailCaption = "Email Maintenance";
inline constexpr std::string_view kEmailHeading = "Email Maintenance and Reporting";
inline constexpr std::string_view kEmailsCleared =
    "Email fields cleared - Press any key or mouse click to continue.";
inline constexpr std::string_view kNoEmailsToClear =
    "No Email fields to clear - Press any key or mouse click to continue.";
inline constexpr std::string_view kClearFirst = "Clear Bad Email Fields First.";
inline constexpr std::string_view kNoEmailErrors =
    "No Email Errors to Report - Press Any Key or Mouse Click to Continue.";
inline constexpr std::string_view kEmailReportPrinted =
    "Email Error Report Printed - Press Any Key or Mouse Click to Continue.";
/// The correction report over `emailtmp`.
inline constexpr std::string_view kEmailErrorsLayout = "emailerrors";
/// The tries of the lock on a customer whose address is blanked.
inline constexpr int kEmailLockTries = 35;

/// Which of the two tests an address fails: no "." and no "@" anywhere in the field.
struct EmailFaults {
    bool badperiod = false;
    bool badatsign = false;
    [[nodiscard]] bool bad() const { return badperiod || badatsign; }
};
/// The tests of one stored address; an empty (or blanks-only) address passes.
[[nodiscard]] EmailFaults emailFaults(std::string_view email);

/// The clearing pass: every customer in customer-number order whose address fails a test is
/// added to `emailtmp` (number, last name, the flags, the address cut to 8), then locked with
/// 35 tries and, when the lock is taken and the stored address still fails, its `email`
/// blanked. A customer that stays locked keeps its address and stays listed. Returns the
/// filled `emailtmp`, which the caller owns.
[[nodiscard]] std::unique_ptr<platform::WorkTable> clearBadEmails(core::Session& session);

/// "Email Maintenance" (`email`).
class EmailMaintenance : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "email";
    std::string_view formName() const override { return kFormName; }

    explicit EmailMaintenance(core::Session& session);
    ~EmailMaintenance() override;

    /// "Clear Bad Email Fields": the pass, then its wait message.
    void clearBadEmailFields();
    /// "Run Correction Report": `emailerrors` over the last pass's list to the printer, then
    /// closes; the messages of a missing pass or an empty list instead.
    void runCorrectionReport();
    void exit() { close(); }

    bool cleared() const { return m_cleared; }
    bool nothingFound() const { return m_nothingFound; }

private:
    core::Session& m_session;
    std::unique_ptr<platform::WorkTable> m_list;
    bool m_cleared = false;
    bool m_nothingFound = false;
};

/// Registers `emailerrors`.
void registerEmailCleanupLayouts(platform::ReportCatalog& catalog);

/// Registers the module "email" (the settings panels' "Email Adjustments").
void registerEmailCleanupModules(core::Modules& modules);

}  // namespace quorvane::marketing

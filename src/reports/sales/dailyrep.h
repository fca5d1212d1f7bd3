#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/sales/mop_screen.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kDailyrepTitle = "Daily Sales (MOP) Report";
inline constexpr std::string_view kDailyrepZeroCaption = "Exclude Zero Values?";
inline constexpr std::string_view kDailyrepAccountingCaption = "Accounting settlement format?";
/// The custom-code hook that replaces the printing and previewing of the report.
inline constexpr int kDailyrepHook = 5;

/// The Sales (MOP) report `dailyrep` ("Daily Sales (MOP) Report"): one row per order of the
/// range with its customer, its payment's columns in the payment form, the method of
/// payment's name and the order's share of its payment's collected amount, grouped by method
/// of payment and card type; Preview, Print, Graph and the "Sales MOP.XLS" copy.
class Dailyrep : public MopReportScreen {
public:
    static constexpr std::string_view kFormName = "dailyrep";
    std::string_view formName() const override { return kFormName; }

    explicit Dailyrep(core::Session& session);

    bool excludezerovalues() const { return m_excludeZeroValues; }
    void setExcludezerovalues(bool on) { m_excludeZeroValues = on; }
    /// "Accounting settlement format?": cleared and disabled under "Date Ordered".
    bool accountingformat() const { return m_accountingFormat; }
    bool accountingformatEnabled() const { return usedates() != MopBasis::Ordered; }
    void setAccountingformat(bool on);
    void setUsedates(MopBasis basis) override;

    /// The layout a run prints with: client 33's, client 65's, the accounting format's under
    /// the authorised, settled and ship dates, else `DAILYREP`.
    [[nodiscard]] std::string layoutName();

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    bool m_excludeZeroValues = true;
    bool m_accountingFormat = false;
};

/// The module `dailyrep`: the screen until it closes.
void dailyrep(core::Session& session);
void registerDailyrepModules(core::Modules& modules);

}  // namespace quorvane::reports::sales

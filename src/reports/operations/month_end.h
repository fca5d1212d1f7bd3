#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kMonthEndExportQuestion =
    "Export this report to a Tab Delimited File?";
inline constexpr std::string_view kMonthEndExportPrompt = "Export:";
inline constexpr std::string_view kMonthEndNoRows = "No matching records found.\nReports cancelled.";

/// The item reports of a month-end run, in the order they run.
enum class MonthEndReport { CalChecks, CalCreditCards, OutCalChecks, OutCalCreditCards, Consolidated };

/// The screen "Month End Reports" (`rpMthEnd`, client 34): the orders settled in the range,
/// their lines priced net and recoded by suffix, sets spread over their components, five
/// item reports by tax state and payment and the income report, each with its tab-separated
/// files.
class MonthEndScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "rpmthend";
    std::string_view formName() const override { return kFormName; }

    explicit MonthEndScreen(core::Session& session);
    ~MonthEndScreen() override;

    /// Source type: 1 wholesale, 2 non-wholesale, 3 drop ship, 4 all.
    int sourceFilter() const { return m_sourceFilter; }
    void setSourceFilter(int filter) { m_sourceFilter = filter >= 1 && filter <= 4 ? filter : 4; }
    bool allKeys() const { return m_allKeys; }
    /// "All Source Keys": unticking it opens the source-key picker at once.
    void setAllKeys(bool on);
    bool selectKeysEnabled() const { return !m_allKeys; }
    void selectSourceKeys();
    core::TwoListPicker& picker() { return *m_picker; }

    bool reportOn(MonthEndReport report) const { return m_reports[static_cast<int>(report)]; }
    void setReportOn(MonthEndReport report, bool on) { m_reports[static_cast<int>(report)] = on; }
    bool income() const { return m_income; }
    void setIncome(bool on) { m_income = on; }
    /// False while the installation's `cfg.notitles` is set: the window has no title bar.
    bool showsTitle() const { return m_showsTitle; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    struct Totals;
    void selectOrders();
    void selectLines();
    void runItemReport(MonthEndReport report, Output output, const Totals& totals);
    void runIncome(Output output, const Totals& totals);
    void closeWorkTables();

    int m_sourceFilter = 4;
    bool m_allKeys = true;
    bool m_reports[5] = {true, true, true, true, true};
    bool m_income = true;
    bool m_showsTitle = true;
    std::unique_ptr<core::TwoListPicker> m_picker;
};

void rpMthEnd(core::Session& session);
void registerMonthEndModules(core::Modules& modules);
/// The layouts `monthend`, `mnthend2` and `incrpt`.
void registerMonthEndLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

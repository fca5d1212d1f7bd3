#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kOnHoldTitle = "On Hold Items Report";
inline constexpr std::string_view kOnHoldRows = "tmpitems";
inline constexpr std::string_view kOnHoldLayout = "onholdrp";
inline constexpr std::string_view kOnHoldExportFile = "Items On Hold.XLS";
inline constexpr std::string_view kOnHoldNoBeginDate =
    "Please enter a BEGIN date before previewing/printing.";
/// The mode the launcher sets with "Summary Only?" ticked.
inline constexpr std::string_view kSummaryStatement = "SUMMARY";

/// The screen's own range list; Custom is no entry of it (the list then shows none).
enum class HoldRange { All, Today, OneWeek, OneMonth, OneYear, Custom };

/// The captions of the five entries, in the list's order.
[[nodiscard]] const std::vector<std::string_view>& holdRangeCaptions();

/// The On Hold Items screen (`onholdrp`): by item, the lines of unprocessed orders held until
/// a date of the range, with the item's stock and the customer; the summary per item by
/// default. The screen keeps its own dates: "All" is today to 120 months on.
class OnHoldItemsScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "onholdrp";
    std::string_view formName() const override { return kFormName; }

    explicit OnHoldItemsScreen(core::Session& session);

    HoldRange holdRange() const { return m_holdRange; }
    /// An entry of the list: both dates from today. Custom changes nothing.
    void chooseHoldRange(HoldRange range);
    /// A date typed in a box (MM/DD/YYYY, blank for none): the range becomes Custom; false,
    /// and nothing changed, when the text is no date.
    [[nodiscard]] bool typeHoldBegdate(std::string_view text);
    [[nodiscard]] bool typeHoldEnddate(std::string_view text);
    /// "Start Date" / "End Date": the date picker on the date; the date takes what the picker
    /// showed last, after OK and Cancel alike; the range becomes Custom.
    void pickHoldBegdate();
    void pickHoldEnddate();

    /// "Sales ID:": upper case; false, and nothing changed, past three characters.
    const std::string& salesId() const { return m_salesId; }
    [[nodiscard]] bool setSalesId(std::string_view typed);
    /// "Summary Only?": ticked at start.
    bool sumonly() const { return m_sumonly; }
    void setSumonly(bool on) { m_sumonly = on; }
    /// "SUMMARY" while "Summary Only?" is ticked, blank otherwise.
    std::string summarystmt() const { return m_sumonly ? std::string(kSummaryStatement) : ""; }

    /// The result of the last run: 0, or -1 after a missing date was refused.
    int lastResult() const { return m_result; }
    /// The date box a refused run puts the cursor in (Stay otherwise).
    frame::FrameFocus holdFocus() const { return m_holdFocus; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    HoldRange m_holdRange = HoldRange::All;
    std::string m_salesId;
    bool m_sumonly = true;
    int m_result = 0;
    frame::FrameFocus m_holdFocus = frame::FrameFocus::Stay;
};

/// The launcher `onholdrp`: the screen, modal.
void onholdrp(core::Session& session);
void registerOnHoldItemsModules(core::Modules& modules);
/// The layout `onholdrp`: grouped by item.
void registerOnHoldItemsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

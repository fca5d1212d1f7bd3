#pragma once

#include <optional>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kOpenOrdersHeading = "Open Orders Report";
inline constexpr std::string_view kOpenOrdersRows = "tmpodrs";
inline constexpr std::string_view kOpenOrdersLayout = "openodrs";
inline constexpr std::string_view kOpenOrdersFile = "Open Orders.XLS";
inline constexpr std::string_view kOpenOrdersOptionsCaption =
    " Include all processed orders where: ";
/// The note beside the options, one text per line.
inline constexpr std::string_view kOpenOrdersNote[3] = {
    "Date range is for the packing slip date",
    "(unless 'No packing slip printed' is selected - then",
    "it is the order date range)"};

/// The options of " Include all processed orders where: ", in the screen's order.
enum class OpenOrdersChoice { NoPackingSlip, PrintedNotShipped, NotSentToPos, ShippedNotSentToPos };

/// The caption of an option (the text `includeorders` holds).
[[nodiscard]] std::string_view openOrdersCaption(OpenOrdersChoice choice);

/// The Open Orders screen (`openodrs`): processed orders still in the warehouse's hands, by
/// the packing-slip date or, for unprinted orders, the order date; live and archived, by
/// print batch and order number; the summary prints the batches only.
class OpenOrdersScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "openodrs";
    std::string_view formName() const override { return kFormName; }

    explicit OpenOrdersScreen(core::Session& session);

    OpenOrdersChoice includeorders() const { return m_choice; }
    void setIncludeorders(OpenOrdersChoice choice) { m_choice = choice; }
    /// "Summary Only".
    bool summonly() const { return m_summonly; }
    void setSummonly(bool on) { m_summonly = on; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    OpenOrdersChoice m_choice = OpenOrdersChoice::PrintedNotShipped;
    bool m_summonly = false;
};

/// The launcher: the screen, modal.
void OpenOdrs(core::Session& session);
void registerOpenOrdersModules(core::Modules& modules);
/// The layout `openodrs`.
void registerOpenOrdersLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

#pragma once

#include <optional>
#include <string>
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

inline constexpr std::string_view kReturnedItemsTitle = "Returned Items Report";
inline constexpr std::string_view kReturnedItemsRows = "rpInvRet";
inline constexpr std::string_view kReturnedItemsLayout = "InvRet";
inline constexpr std::string_view kReturnedItemsWait = " Gathering data for report... ";
inline constexpr std::string_view kReturnedItemsArchiveWait = "Appending Archived Data ...";

/// Which refund lines a run lists.
enum class ReturnedItemsChoice { All = 1, Restocked = 2, Defective = 3 };
/// The order of the list: by catalog item or by return date.
enum class ReturnedItemsOrder { BySku = 1, ByDate = 2 };

/// The layout's title of a choice: "All Returns", "Restocked Returns Only" or "Defective
/// Returns Only".
[[nodiscard]] std::string_view returnedItemsTitle(ReturnedItemsChoice choice);

/// The Returned Items report (`rpinvret`, "Returned Items Report"): the lines of the refund
/// orders (type 'R', not cancelled) of the range, live and archived, each with the date and
/// ship date of the order it refunds (sought in the same tables: the live ones for a live
/// refund, that year's for an archived one), the restocked or defective quantity with its
/// bin, and the refunded line's quantity less the return (0 when the refunded order or its
/// line of the item is not found); by SKU or by return date, into `rpInvRet`.
class ReturnedItemsScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "rpinvret";
    std::string_view formName() const override { return kFormName; }

    /// Opens on "Today", all returns, by SKU.
    explicit ReturnedItemsScreen(core::Session& session);

    ReturnedItemsChoice outputtype() const { return m_outputtype; }
    void setOutputtype(ReturnedItemsChoice choice) { m_outputtype = choice; }
    ReturnedItemsOrder orderby() const { return m_orderby; }
    void setOrderby(ReturnedItemsOrder order) { m_orderby = order; }

protected:
    /// Refuses an empty begin or end date (the frame's messages, the cursor in the box).
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    ReturnedItemsChoice m_outputtype = ReturnedItemsChoice::All;
    ReturnedItemsOrder m_orderby = ReturnedItemsOrder::BySku;
};

/// The module `rpInvRet`: the screen until Exit.
void rpInvRet(core::Session& session);
void registerReturnedItemsModules(core::Modules& modules);
/// The layout `InvRet`.
void registerReturnedItemsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

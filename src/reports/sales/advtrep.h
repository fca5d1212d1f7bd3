#pragma once

#include <optional>
#include <string_view>

#include "reports/sales/keyed_report_screen.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kAdvtrepTitle = "Sales By Source Key Report";
inline constexpr std::string_view kAdvtrepCaption = "Sales By Source Key Report*";
inline constexpr std::string_view kAdvtrepLayout = "sales_by_source_key";
inline constexpr std::string_view kAdvtrepRows = "tmpords";

/// The Sales by Source screen (`advtrep`): the orders of the range by source key, each with
/// the cost of its lines (`odr_cost`) and its profit in whole units (`odr_profit`). Archived
/// orders are costed from the lines of their own year. Preview, Print (printer dialog) and
/// Graph (sales per source key); the spreadsheet copy holds `advert`, `advcount` (1 on every
/// order row) and `subtotal` in stored order.
class AdvtrepScreen : public KeyedReportScreen {
public:
    static constexpr std::string_view kFormName = "advtrep";
    std::string_view formName() const override { return kFormName; }

    explicit AdvtrepScreen(core::Session& session);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
};

/// The launcher `advtrep`: the screen, modal.
void advtrep(core::Session& session);

/// Registers the layout `sales_by_source_key`.
void registerAdvtrepLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales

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

inline constexpr std::string_view kItemauthTitle = "Items Authorized Report";
inline constexpr std::string_view kItemauthLayout = "itemauth";
inline constexpr std::string_view kItemauthRows = "itemauth";
inline constexpr std::string_view kSortByBin = "Sort by Bin Location";
inline constexpr std::string_view kSortBySku = "Sort by SKU";

/// The Items Authorized screen (`itemauth`): every line of the processed orders whose pick
/// ticket is not printed yet, live and of every archived year, once per bin location of its
/// item, sorted by bin location or by SKU. No dates, sales ID or source keys. Preview,
/// Print (printer dialog) and the spreadsheet offer in stored order.
class ItemauthScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "itemauth";
    std::string_view formName() const override { return kFormName; }

    enum class Sort { BinLocation = 1, Sku = 2 };

    explicit ItemauthScreen(core::Session& session);

    /// " Sort By: " "Bin Location" or "SKU"; kept from one run to the next.
    Sort sortbtn() const { return m_sort; }
    void setSortbtn(Sort sort) { m_sort = sort; }
    /// The banner of the last run: "Sort by Bin Location" or "Sort by SKU".
    const std::string& sortbanner() const { return m_sortbanner; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    Sort m_sort = Sort::BinLocation;
    std::string m_sortbanner;
};

/// The launcher `itemauth`: the screen, modal.
void itemauth(core::Session& session);

/// Registers the layout `itemauth`.
void registerItemauthLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kOrderDetailsTitle = "Order Details By Date Report";
inline constexpr std::string_view kOrderDetailsRows = "tmpodrs";
inline constexpr std::string_view kOrderDetailsLayout = "opnodrrp";
inline constexpr std::string_view kOrderDetailsShipLayout = "opnodrrp_shipdate";
inline constexpr std::string_view kOrderDetailsExportFile = "Order Details.XLS";

/// The four choices of the option group `includeorders`, by caption.
inline constexpr std::string_view kAllOrders = "All Orders";
inline constexpr std::string_view kAllSentToPos = "All sent to POS";
inline constexpr std::string_view kAllShipped = "All shipped(according to shipping company)";
inline constexpr std::string_view kAllNotShipped = "All NOT shipped";

/// The text `datesused` hands the layout.
inline constexpr std::string_view kBasedOnOrderDate = "Report based on Order Date";
inline constexpr std::string_view kBasedOnShipDate = "Report based on Date Shipped";

/// The option captions in the group's order.
[[nodiscard]] const std::vector<std::string_view>& includeOrdersOptions();

/// The Order Details By Date screen (`opnodrrp`): the orders of a range with their customers,
/// totals, quantities and shipping state; all orders, those sent to the point of sale, those
/// shipped or those not shipped. Opens on "Today"; "All" begins 1 January 1980.
class OrderDetailsScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "opnodrrp";
    std::string_view formName() const override { return kFormName; }

    explicit OrderDetailsScreen(core::Session& session);

    /// "Sales ID:": upper case; false, and nothing changed, past three characters.
    const std::string& salesId() const { return m_salesId; }
    [[nodiscard]] bool setSalesId(std::string_view typed);
    /// The source-key box: "ALL" at start; upper case; false past a key's width.
    const std::string& advert() const { return m_advert; }
    [[nodiscard]] bool setAdvert(std::string_view typed);
    /// "Source Key:": the source-key lookup; a key picked there fills the box.
    void lookUpSourceKey();

    /// The caption of the chosen option; "All Orders" at start. A caption that is not one of
    /// the four is refused (false).
    const std::string& includeorders() const { return m_includeorders; }
    [[nodiscard]] bool setIncludeorders(std::string_view caption);

    /// The text of the last run's basis ("Report based on Order Date" before any run).
    const std::string& datesused() const { return m_datesused; }
    /// The orders of the last run other than back orders.
    int64_t ordersCounted() const { return m_ordersCounted; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_salesId;
    std::string m_advert = "ALL";
    std::string m_includeorders = std::string(kAllOrders);
    std::string m_datesused = std::string(kBasedOnOrderDate);
    int64_t m_ordersCounted = 0;
};

/// The launcher `opnodrrp`: the screen, modal.
void opnodrrp(core::Session& session);
void registerOrderDetailsModules(core::Modules& modules);
/// The layouts `opnodrrp` (order-date order) and `opnodrrp_shipdate` (ship-date order).
void registerOrderDetailsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

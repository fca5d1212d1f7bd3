#pragma once

#include <cstdint>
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

inline constexpr std::string_view kBackOrdersTitle = "Back Order Report";
inline constexpr std::string_view kBackOrdersHeading = "Backorder Report";
inline constexpr std::string_view kBackOrdersRows = "tmpodrs";
inline constexpr std::string_view kBackOrdersByCustomerLayout = "back_order_report_v2";
inline constexpr std::string_view kBackOrdersByItemLayout = "back_order_by_item_v2";
inline constexpr std::string_view kBackOrdersFile = "Backorders.XLS";
inline constexpr std::string_view kBackOrdersLoading = " Loading data... ";
/// The captions of " Sort Report By: " as `reporder` holds them.
inline constexpr std::string_view kBackOrdersByCustomer = "Customer - Order Number ";
inline constexpr std::string_view kBackOrdersByItem = "Item";
/// The widths of the "Sales ID:" and "Item:" boxes.
inline constexpr size_t kBackOrdersSalesIdWidth = 3;
inline constexpr size_t kBackOrdersItemWidth = 18;

/// The Back Order screen (`bkodrrep`): the lines of back orders with their customers, prices,
/// stock figures and expected dates, live and archived, by customer and order or by item, in
/// detail or as a summary; the switches leave out released, processed, shipped and pended
/// orders.
class BackOrdersScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "bkodrrep";
    std::string_view formName() const override { return kFormName; }

    explicit BackOrdersScreen(core::Session& session);

    /// "Sales ID:": upper case, three characters (false, and nothing changed, past them).
    const std::string& salesId() const { return m_salesId; }
    [[nodiscard]] bool setSalesId(std::string_view typed);
    /// The item box: upper case, at most eighteen characters.
    const std::string& item() const { return m_item; }
    [[nodiscard]] bool setItem(std::string_view typed);
    /// "Item:": the SKU item lookup; a chosen item replaces the box.
    void lookUpItem();

    /// True for the sort by item, false for "Customer - Order Number ".
    bool byItem() const { return m_byItem; }
    void setByItem(bool on) { m_byItem = on; }
    /// 1 "Detail", 2 "Summary".
    int detsumm() const { return m_detsumm; }
    void setDetsumm(int value) { m_detsumm = value == 2 ? 2 : 1; }
    bool inclreleased() const { return m_inclreleased; }
    void setInclreleased(bool on) { m_inclreleased = on; }
    bool inclprocessed() const { return m_inclprocessed; }
    void setInclprocessed(bool on) { m_inclprocessed = on; }
    bool inclshipped() const { return m_inclshipped; }
    void setInclshipped(bool on) { m_inclshipped = on; }
    bool inclpending() const { return m_inclpending; }
    void setInclpending(bool on) { m_inclpending = on; }

    /// The number of distinct orders of the last run's rows (0 before the first).
    int64_t orderCount() const { return m_orderCount; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_salesId;
    std::string m_item;
    bool m_byItem = false;
    int m_detsumm = 1;
    bool m_inclreleased = false;
    bool m_inclprocessed = false;
    bool m_inclshipped = false;
    bool m_inclpending = true;
    int64_t m_orderCount = 0;
};

/// The launcher: the screen, modal.
void bkodrrep(core::Session& session);
void registerBackOrdersModules(core::Modules& modules);
/// The layouts `back_order_report_v2` and `back_order_by_item_v2`.
void registerBackOrdersLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

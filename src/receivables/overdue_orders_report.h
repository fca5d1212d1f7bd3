#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

inline constexpr std::string_view kOverdueOrders = "overdue_orders";
inline constexpr std::string_view kTallipayOrders = "tallipay_orders";
inline constexpr std::string_view kOverdueOrdersByDateLayout = "overdue_orders_by_date";
inline constexpr std::string_view kOverdueOrdersLayout = "overdue_orders";
inline constexpr std::string_view kTallipayOrdersLayout = "tallipay_orders";
inline constexpr std::string_view kNoTerms = "No Terms";
inline constexpr std::string_view kNoMatchingOrders =
    "No matching orders found - report cancelled.";
inline constexpr std::string_view kTallipaySubtitle = "Tallipay Balances Only";
inline constexpr std::string_view kOverdueExportName = "Overdue Orders.XLS";
inline constexpr std::string_view kTallipayExportName = "Tallipay Orders.XLS";
/// The client whose Tallipay instalment plan the Tallipay controls serve.
inline constexpr int kTallipayClient = 53;
/// The custom-code hook that can replace the printed accounts receivable report.
inline constexpr int kOverdueOrdersHook = 4;

/// What the accounts receivable report selects.
struct OverdueOrdersChoices {
    platform::Date begin;
    platform::Date end;
    /// Prefixes of `sales_id` and `advert`; blank takes every order.
    std::string salesId;
    std::string advert;
    /// The basis date: `fxshipdate` when true, `odr_date` otherwise.
    bool shipDateBasis = true;
    /// "Order by Date" (the basis date's month/day/year text, then the order number) when
    /// true, "Order by Terms" (`datedue`) otherwise.
    bool orderByDate = true;
    bool shippedOnly = false;
    bool overdueOnly = false;
};

/// A selection's SQL text and its bound values.
struct SelectionSql {
    std::string sql;
    std::vector<platform::Value> params;
};

/// The SELECT that fills `overdue_orders`: the work table's columns in order, its rows in
/// the chosen order.
[[nodiscard]] SelectionSql overdueOrdersSelect(core::Session& session,
                                               const OverdueOrdersChoices& choices,
                                               platform::Date today);

/// Builds the work table `overdue_orders` afresh, open in its work area under its name, its
/// rows in the chosen order: the outstanding orders with their customer, terms days,
/// collected amount and due date. `today` decides what is overdue. Returns the row count;
/// shows nothing.
int64_t buildOverdueOrders(core::Session& session, const OverdueOrdersChoices& choices,
                           platform::Date today);

/// What the Tallipay orders report selects.
struct TallipayChoices {
    platform::Date begin;
    platform::Date end;
    std::string salesId;
    std::string advert;
};

/// Builds the work table `tallipay_orders` afresh, open under its name in the order of the
/// order date's month/day/year text and the order number: the standard orders of the range
/// whose payment is neither settled nor collected in full. Returns the row count.
int64_t buildTallipayOrders(core::Session& session, const TallipayChoices& choices);

/// The spreadsheet columns of `overdue_orders` (open in its work area) for the basis date,
/// as a work table open under its name, in the report's order. `shipDateBasis` adds
/// `fxshipdate` and takes the ship date as the due date's basis.
platform::Table& overdueOrdersExportRows(core::Session& session, bool shipDateBasis);

/// The spreadsheet columns of `tallipay_orders` (open in its work area), likewise.
platform::Table& tallipayOrdersExportRows(core::Session& session);

/// The first `items` row of the order, in order-number order, carries the item "2NDPAY"
/// (compared without regard to case). The client program of the accounts receivable
/// report's hook and the Tallipay report's unused switch decide with it.
[[nodiscard]] bool tallipay_order(core::Session& session, int64_t ordernum);

/// The report controls the accounts receivable and Tallipay screens share: the sales ID and
/// the source key, with its lookup button.
class OrderReportScreen : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kSalesIdCaption = "Sales ID:";
    static constexpr std::string_view kSourceKeyCaption = "Source Key:";
    static constexpr int kSalesIdWidth = 3;
    static constexpr int kSourceKeyWidth = 9;

    const std::string& salesId() const { return m_salesId; }
    /// Upper case, cut to three characters.
    void setSalesId(std::string_view text);
    const std::string& advert() const { return m_advert; }
    /// Upper case, cut to the key's nine characters.
    void setAdvert(std::string_view text);
    /// "Source Key:": the source-key lookup; a key chosen there goes into the field.
    void sourceKeyLookup();
    /// `notitles` of `cfg`: the window has no title bar.
    [[nodiscard]] bool notitles() const { return m_notitles; }

protected:
    OrderReportScreen(core::Session& session, core::ReportRange opening);
    /// The report values: the sales ID and the source key, "All" when blank.
    std::string salesIdValue() const;
    std::string advertValue() const;

private:
    std::string m_salesId;
    std::string m_advert;
    bool m_notitles = false;
};

/// The accounts receivable screen `overdue_orders_report`. It opens with "All" standing for
/// an empty begin date and today; choosing "All" runs from January 1, 1980.
class OverdueOrdersReport : public OrderReportScreen {
public:
    static constexpr std::string_view kFormName = "overdue_orders_report";
    static constexpr std::string_view kTitle = "Accounts Receivable";
    static constexpr std::string_view kHeading = "Accounts Receivable Report";
    static constexpr std::string_view kShipDateCaption = "Ship  Date";
    static constexpr std::string_view kOrderDateCaption = "Order Date";
    static constexpr std::string_view kByDateCaption = "Order by Date";
    static constexpr std::string_view kByTermsCaption = "Order by Terms";
    static constexpr std::string_view kShippedOnlyCaption = "Shipped Orders Only?";
    static constexpr std::string_view kOverdueOnlyCaption = "Overdue Receivables Only?";
    static constexpr std::string_view kTallipayCaption = "Tallipay balances only?";

    explicit OverdueOrdersReport(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    bool shipDateBasis() const { return m_choices.shipDateBasis; }
    void setShipDateBasis(bool on) { m_choices.shipDateBasis = on; }
    bool orderByDate() const { return m_choices.orderByDate; }
    void setOrderByDate(bool on) { m_choices.orderByDate = on; }
    bool shippedOnly() const { return m_choices.shippedOnly; }
    void setShippedOnly(bool on) { m_choices.shippedOnly = on; }
    bool overdueOnly() const { return m_choices.overdueOnly; }
    void setOverdueOnly(bool on) { m_choices.overdueOnly = on; }
    /// "Tallipay balances only?" is shown for client 53 alone.
    bool tallipayShown() const { return m_tallipayShown; }
    bool tallipayOnly() const { return m_tallipayOnly; }
    void setTallipayOnly(bool on) { m_tallipayOnly = m_tallipayShown && on; }

protected:
    /// Builds `overdue_orders`; with rows, runs hook 4, whose client program takes the place
    /// of the printed report.
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    OverdueOrdersChoices m_choices;
    int m_clientCode = 0;
    bool m_tallipayShown = false;
    bool m_tallipayOnly = false;
};

/// The Tallipay orders screen `tallipay_orders_report`: opens on "Month To Date"; "All"
/// runs from January 1, 1980.
class TallipayOrdersReport : public OrderReportScreen {
public:
    static constexpr std::string_view kFormName = "tallipay_orders_report";
    static constexpr std::string_view kTitle = "Tallipay Orders";
    static constexpr std::string_view kHeading = "Tallipay Orders Report";

    explicit TallipayOrdersReport(core::Session& session);
    std::string_view formName() const override { return kFormName; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;
};

/// The launchers, registered as `overdue_orders_report` and `TalliPay_Orders_Report`.
void overdue_orders_report(core::Session& session);
void tallipay_orders_report(core::Session& session);

/// Registers the layouts `overdue_orders_by_date`, `overdue_orders` and `tallipay_orders`.
void registerOverdueOrdersLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

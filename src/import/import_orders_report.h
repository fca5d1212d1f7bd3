#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

inline constexpr std::string_view kStagedReportLayout = "import_orders";
inline constexpr std::string_view kStagedReportRows = "import_orders_report_rows";
inline constexpr std::string_view kNoMatchingOrders = "No matching orders found!";

/// Which staged orders the report lists.
enum class StagedOrdersOption { All, MarkedForImport, MarkedAsPending };

/// The title text of an option ("All Orders", ...).
[[nodiscard]] const char* stagedOrdersTitle(StagedOrdersOption option);

/// The report's rows in the work table `import_orders_report_rows`: one per staged line
/// joined with its staged order, for orders dated from `begin` to `end` (both included, no
/// bound where empty) that pass the option, by order number, then SKU. Returns the table,
/// in a work area.
platform::Table& collectStagedOrderRows(core::Session& session, platform::Date begin,
                                        platform::Date end, StagedOrdersOption option);

/// The window `import_orders_report` ("Import Orders Report") over the staging tables;
/// it changes nothing in them.
class ImportOrdersReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_orders_report";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Import Orders Report";

    /// "All": January 1, 1980 to today, all orders.
    explicit ImportOrdersReport(core::Session& session);

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    StagedOrdersOption option() const { return m_option; }
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    void pickBegdate();
    void pickEnddate();
    void chooseOption(StagedOrdersOption option) { m_option = option; }

    /// The print button (printer dialog) and the preview button.
    void print();
    void preview();
    /// Rows handed to the report by the last run; 0 when it found none.
    [[nodiscard]] int64_t lastRowCount() const { return m_lastRows; }
    void exit();

private:
    void run(bool print);

    core::Session& m_session;
    shipping::ReportDates m_dates;
    StagedOrdersOption m_option = StagedOrdersOption::All;
    int64_t m_lastRows = 0;
};

/// The module `import_orders_report`.
void import_orders_report(core::Session& session);

/// Registers the layout `import_orders`.
void registerStagedReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::import

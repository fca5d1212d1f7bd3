#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "receivables/client_billing.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::receivables {

inline constexpr std::string_view kBillingCsvCaption = "Export to CSV Format";
inline constexpr std::string_view kBillingDateLabel = "Ship Date";

/// The Client Billing Report screen `client_billing` on the report frame: ship dates from
/// "Today" ("All": no begin date, every archived year), the show choice, Preview, Print,
/// "Export to CSV Format" (the frame's file output) and Exit. Each run builds `temp_billing`,
/// produces its output, offers the spreadsheet copy when the box is ticked (warning first of
/// rows beyond the sheet's limit) and closes the table again.
class ClientBillingScreen : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "client_billing";
    std::string_view formName() const override { return kFormName; }

    explicit ClientBillingScreen(core::Session& session);

    BillingShow show() const { return m_show; }
    void setShow(BillingShow show) { m_show = show; }

    /// "Export to CSV Format": the run with the comma-separated file as its output.
    void exportCsv() { runreport(Output::File); }

    /// The names the save dialogs of the last run proposed.
    const std::string& csvFileName() const { return m_csvName; }
    const std::string& sheetFileName() const { return m_sheetName; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;
    /// The comma-separated file: its save dialog, the file, the notice.
    void produceFile(const reports::frame::ReportRun& run, platform::Table& rows) override;

private:
    /// After Yes to the spreadsheet question: the warning, the save dialog, the copy.
    void exportSpreadsheet(platform::Table& rows);

    BillingShow m_show = BillingShow::ShippedOnly;
    std::string m_csvName;
    std::string m_sheetName;
};

/// The module `client_billing` (the Reports panel's "Client Billing").
void client_billing(core::Session& session);
void registerClientBillingModules(core::Modules& modules);

/// Registers the report layout `client_billing`.
void registerClientBillingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "receivables/client_billing.h"
#include "reports/sales/report_frame.h"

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
/// "Export to CSV Format" and Exit. Each run builds `temp_billing`, produces its output,
/// offers the spreadsheet copy when the box is ticked and closes the table again. The
/// screen runs its output itself, since its spreadsheet copy (a warning before the file is
/// chosen, a row limit, its own notice) differs from the frame's.
class ClientBillingScreen : public reports::sales::ReportScreen {
public:
    static constexpr std::string_view kFormName = "client_billing";
    std::string_view formName() const override { return kFormName; }

    explicit ClientBillingScreen(core::Session& session);

    BillingShow show() const { return m_show; }
    void setShow(BillingShow show) { m_show = show; }

    /// "Export to CSV Format": the run with the comma-separated file as its output.
    void exportCsv();

    /// The rows of the last run that built any (0 for a refused or empty run).
    int64_t rowsListed() const { return m_rows; }
    /// The names the save dialogs of the last run proposed.
    const std::string& csvFileName() const { return m_csvName; }
    const std::string& sheetFileName() const { return m_sheetName; }

protected:
    std::optional<reports::sales::ReportRun> buildReport(Output output) override;

private:
    enum class Produce { Preview, Print, Csv };
    void produce(Produce output, platform::Table& rows);
    void offerSpreadsheet(platform::Table& rows);

    BillingShow m_show = BillingShow::ShippedOnly;
    bool m_csv = false;
    int64_t m_rows = 0;
    std::string m_csvName;
    std::string m_sheetName;
};

/// The module `client_billing` (the Reports panel's "Client Billing").
void client_billing(core::Session& session);
void registerClientBillingModules(core::Modules& modules);

/// Registers the report layout `client_billing`.
void registerClientBillingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kTaxcstrpTitle = "Sales Tax By Customer Report";
inline constexpr std::string_view kTaxcstrpNote1 =
    "This report will report on orders that are marked as 'authorized',";
inline constexpr std::string_view kTaxcstrpNote2 =
    "have been sent to the POS system, and have a sales tax value.";
inline constexpr std::string_view kTaxcstrpRows = "STaxTmp";
inline constexpr std::string_view kTaxcstrpCatalogs = "tmpcats";
inline constexpr std::string_view kTaxcstrpLayout = "TaxCstrp";
inline constexpr std::string_view kTaxcstrpExportFile = "Tax By Customer.XLS";
inline constexpr std::string_view kTaxcstrpNoCatalog = "You must select at least one catalog.";

/// One row of the catalog list (`tmpcats`).
struct TaxCatalog {
    int64_t catnum = 0;
    /// The first 45 characters of the title.
    std::string cattitle;
    bool include = false;
    /// The list line: the title, two blanks and "Yes" or "No ".
    std::string line() const;
};

/// The Tax by Customer screen (`taxcstrp`): the taxed orders of a range that are authorized
/// and sent to the point-of-sale system, by tax state and customer, for one state or all and
/// for the orders of the chosen catalogs. Print goes to the default printer without the
/// printer dialog.
class Taxcstrp : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "taxcstrp";
    std::string_view formName() const override { return kFormName; }

    /// Opens on "Month To Date" with the active catalogs listed, all "No ".
    explicit Taxcstrp(core::Session& session);
    ~Taxcstrp() override;

    const std::string& stateparm() const { return m_state; }
    /// "State:" as typed; empty or "ALL" in any case takes every state.
    void setStateparm(std::string_view typed) { m_state = std::string(typed); }
    bool summary() const { return m_summary; }
    void setSummary(bool on) { m_summary = on; }

    const std::vector<TaxCatalog>& catalogs() const { return m_catalogs; }
    /// A click on a row switches its "Include?".
    void toggleCatalog(size_t row);
    /// "All Yes" / "All No".
    void allYes() { setAll(true); }
    void allNo() { setAll(false); }

    /// The result of the last run: -1 when no catalog was chosen, else 0.
    int lastResult() const { return m_result; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    void setAll(bool include);
    void storeInclude(const TaxCatalog& row);

    std::string m_state = "ALL";
    bool m_summary = false;
    std::vector<TaxCatalog> m_catalogs;
    std::unique_ptr<platform::Table> m_tmpcats;
    int m_result = 0;
};

/// The launcher `taxcstrp`: the screen, modal.
void taxcstrp(core::Session& session);

/// Registers the layout `TaxCstrp`.
void registerTaxcstrpLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales

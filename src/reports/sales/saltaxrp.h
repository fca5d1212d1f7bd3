#pragma once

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

inline constexpr std::string_view kSaltaxrpTitle = "Sales Tax Report";
inline constexpr std::string_view kSaltaxrpRows = "STaxTmp";
inline constexpr std::string_view kSaltaxrpLayout = "Saltaxrp";
inline constexpr std::string_view kSaltaxrpExportFile = "Sales Tax Report.XLS";
inline constexpr std::string_view kSaltaxrpOrderedNote =
    "This option will report the tax on all orders, regardless of whether the payments have "
    "been processed.";
/// The custom-code hook that replaces the printing of the report.
inline constexpr int kSaltaxrpHook = 3;

/// The date bases of the Sales Tax report, in the screen's order.
enum class TaxBasis { PaymentProcessed, Ordered, SentToPos, Shipped };
inline constexpr TaxBasis kTaxBases[] = {TaxBasis::PaymentProcessed, TaxBasis::Ordered,
                                         TaxBasis::SentToPos, TaxBasis::Shipped};
/// "Date payment processed", "Date Ordered", "Date sent to POS", "Date Order Shipped".
[[nodiscard]] std::string_view taxBasisCaption(TaxBasis basis);

/// The Sales Tax screen (`saltaxrp`): the orders of a range with their tax, by tax state, in
/// detail or as totals, on one of four date bases (returns under "Date Order Shipped" by the
/// date their payment settled). Hook 3 may replace the printing; the spreadsheet copy of
/// every column is offered when this screen's own box is ticked.
class Saltaxrp : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "saltaxrp";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the session's range name, both dates by its rule ("Custom": the session's
    /// end date, no begin date).
    explicit Saltaxrp(core::Session& session);

    TaxBasis usedates() const { return m_basis; }
    /// A date basis; "Date Ordered" first shows its note.
    void setUsedates(TaxBasis basis);
    /// "Detail" or "Summary".
    bool summary() const { return m_summary; }
    void setSummary(bool on) { m_summary = on; }
    bool includereturns() const { return m_returns; }
    void setIncludereturns(bool on) { m_returns = on; }
    bool taxmonthsonly() const { return m_taxOnly; }
    void setTaxmonthsonly(bool on) { m_taxOnly = on; }

    /// "Export Report to Excel?": cleared at every opening; a click stores the value in the
    /// user's `logins` row as every report screen does, but only this box decides the offer.
    bool exportBox() const { return m_export; }
    void setExportBox(bool on);

    /// The columns of the work table the selection fills on a basis, in order.
    [[nodiscard]] static std::vector<std::string> reportColumns();

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    void printLayout(Output output, platform::Table& rows);
    void offerCopy(platform::Table& rows);

    TaxBasis m_basis = TaxBasis::Shipped;
    bool m_summary = false;
    bool m_returns = true;
    bool m_taxOnly = true;
    bool m_export = false;
};

/// The launcher `saltaxrp`: the screen, modal.
void saltaxrp(core::Session& session);

/// Registers the layout `Saltaxrp`.
void registerSaltaxrpLayouts(platform::ReportCatalog& catalog);

/// The order columns a report's work table takes from `orders`: every field but the card
/// vault's (the masked number stays).
[[nodiscard]] std::vector<std::string> orderColumnsWithoutVault();

}  // namespace quorvane::reports::sales

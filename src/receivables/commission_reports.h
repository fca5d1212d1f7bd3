#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

/// The two commission reports, which share one screen.
enum class CommissionKind { Commission, Professional };

inline constexpr std::string_view kCommissionRetrieving = "Retrieving commission transactions ...";
inline constexpr std::string_view kCommissionCalculating = "Calculating commission amounts...";
/// The work area the professional report fills in and runs over.
inline constexpr std::string_view kProfessionalRowsAlias = "commission_report_data";
/// The key of the professional prices in `advrtsku`.
inline constexpr std::string_view kProfessionalPriceKey = "P";

/// What differs between the two screens.
struct CommissionTexts {
    std::string_view formName;
    std::string_view module;
    std::string_view title;
    std::string_view allKeysCaption;
    /// The work table's layout, which is also the report's name.
    std::string_view rows;
    bool beginRequired = false;
    bool closeBox = false;
};
[[nodiscard]] const CommissionTexts& commissionTexts(CommissionKind kind);

/// The net unit price of a line: `it_unlist` less the discount, an amount over the whole
/// line when `dllrdisc` is set (divided by the quantity's magnitude; a quantity of 0 leaves
/// `it_unlist`), a percent otherwise; to cents.
[[nodiscard]] platform::Decimal netUnitPrice(platform::Decimal unlist, platform::Decimal discount,
                                             bool amountDiscount, int64_t quantity);

/// What the selection of a run is given.
struct CommissionSelection {
    platform::Date begin;  // empty: every processed payment up to `end`
    platform::Date end;
    /// The chosen source keys, trimmed.
    std::vector<std::string> keys;
};

/// Builds the report's work table afresh in its work area (`commission_report`, or the
/// professional rows under kProfessionalRowsAlias, `proprice` and `commission` filled in)
/// from the live order lines that qualify, in the report's order. Returns the table.
platform::Table& buildCommissionRows(core::Session& session, CommissionKind kind,
                                     const CommissionSelection& selection);

/// The screens `commission_report` ("Commission Report") and
/// `professional_commission_report` ("Professional Commission Report"): the report frame
/// without the export box, the all-keys box and "Select Source Keys".
class CommissionReportScreen : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kCommissionForm = "commission_report";
    static constexpr std::string_view kProfessionalForm = "professional_commission_report";
    static constexpr std::array<std::string_view, 2> kFormNames{kCommissionForm, kProfessionalForm};
    std::string_view formName() const override { return texts().formName; }

    /// Opens on "Month To Date" with the all-keys box ticked and the pick tables built:
    /// commission keys not flagged professional, or the professional keys.
    CommissionReportScreen(core::Session& session, CommissionKind kind);
    ~CommissionReportScreen() override;

    CommissionKind kind() const { return m_kind; }
    const CommissionTexts& texts() const { return commissionTexts(m_kind); }

    bool allKeys() const { return m_allKeys; }
    /// The all-keys box: unticking it opens the source-key picker at once.
    void setAllKeys(bool on);
    /// "Select Source Keys": enabled while the all-keys box is clear.
    bool selectKeysEnabled() const { return !m_allKeys; }
    void selectSourceKeys();
    /// The window's close box: closes the professional screen; the other has none.
    void closeBox();

    core::TwoListPicker& picker() { return *m_picker; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;
    void afterReport() override;

private:
    CommissionKind m_kind;
    bool m_allKeys = true;
    std::unique_ptr<core::TwoListPicker> m_picker;
};

/// The modules `Commission_Report` and `Professional_Commission_Report`.
void Commission_Report(core::Session& session);
void Professional_Commission_Report(core::Session& session);
void registerCommissionReportModules(core::Modules& modules);

/// Registers the layouts `commission_report` and `professional_commission_report`.
void registerCommissionReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

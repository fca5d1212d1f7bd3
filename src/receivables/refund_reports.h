#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "reports/frame/report_frame.h"

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::receivables {

// --- the work tables and layouts of the three refund reports --------------------------------

inline constexpr std::string_view kRefundReportRows = "tmpords";
inline constexpr std::string_view kOverPaymentRows = "tmprefs";
inline constexpr std::string_view kRefundReasonRows = "tmporder";
inline constexpr std::string_view kRefundReportLayout = "refrep";
inline constexpr std::string_view kOverPaymentsLayout = "refbydt";
inline constexpr std::string_view kRefundReasonsLayout = "rreasrep";

inline constexpr std::string_view kLoadingDataText = "Loading Data...";
inline constexpr std::string_view kLoadingArchivedText = "Loading Archived Data ...";
inline constexpr std::string_view kNoReasonGiven = "No Reason Given";
inline constexpr std::string_view kReasonsByLine = "[ Refund Reasons by Line Item of Order ]";
inline constexpr std::string_view kReasonsByOrder = "[ Refund Reasons by Order ]";
/// The most characters of a comment the detail export carries.
inline constexpr size_t kExportCommentWidth = 254;

/// The reason of a refund reason number: the fixed list of 29 ("Damage" ... "Fraud
/// Prevention"); any other number, 0 included, is kNoReasonGiven.
[[nodiscard]] std::string refundReasonText(int64_t number);

/// The frame of the three refund reports, with the Help items of the general menu bar they
/// put up while open.
class RefundReportScreen : public reports::frame::ReportScreen {
public:
    /// A Help item of the menu bar: the module "manual", "osmessod" or "about".
    void help(std::string_view module);

protected:
    using reports::frame::ReportScreen::ReportScreen;
};

/// The Refund Report `refrep`: the refund orders of the range (not cancelled), live and
/// archived, by sales ID prefix, source-key prefix and "Unprocessed refunds only?", in order
/// date order.
class RefundReport : public RefundReportScreen {
public:
    static constexpr std::string_view kFormName = "refrep";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Refund Report";
    static constexpr std::string_view kAllKeys = "ALL";
    static constexpr size_t kSalesIdWidth = 3;
    static constexpr size_t kSourceKeyWidth = 9;

    /// Opens on "Month To Date", no sales ID, source key "ALL", unprocessed only off.
    explicit RefundReport(core::Session& session);

    const std::string& salesId() const { return m_salesId; }
    const std::string& sourceKey() const { return m_sourceKey; }
    bool unprocessedOnly() const { return m_unprocessedOnly; }
    /// "Sales ID:", upper case; false, unchanged, beyond three characters.
    bool setSalesId(std::string_view typed);
    /// The source-key box, upper case; false, unchanged, beyond nine characters.
    bool setSourceKey(std::string_view typed);
    void setUnprocessedOnly(bool on) { m_unprocessedOnly = on; }
    /// "Source Key:": the source-key lookup `advtlkup`; a key chosen replaces the box.
    void pickSourceKey();

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_salesId;
    std::string m_sourceKey = std::string(kAllKeys);
    bool m_unprocessedOnly = false;
};

/// The Over Payments report (module `refund2`, layout `refbydt`): the orders of the range
/// whose payment is due a refund, whatever their type or status, live only, by payment and
/// order; `totalcol` counts each payment's `collected` once.
class OverPaymentsReport : public RefundReportScreen {
public:
    static constexpr std::string_view kFormName = "refund2";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Over Payments Report";

    explicit OverPaymentsReport(core::Session& session);

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;
};

/// The Refund Reasons report `rreasrep`: one row per refund order of the range (not
/// cancelled) and comment of it, live and archived, the reasons taken per order line when
/// `rr_by_line` is set; in reason order, in summary or in full.
class RefundReasonsReport : public RefundReportScreen {
public:
    static constexpr std::string_view kFormName = "rreasrep";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Refund Reasons Report";
    static constexpr std::string_view kTitle = "Refund Summary Report";
    static constexpr std::string_view kSubtitle = "by Reason";

    /// The option group: "Summary Only" (1) or "Show Details" (2).
    enum class Detail { SummaryOnly = 1, ShowDetails = 2 };

    /// Opens on "Month To Date" and "Summary Only".
    explicit RefundReasonsReport(core::Session& session);

    Detail detail() const { return m_detail; }
    void setDetail(Detail detail) { m_detail = detail; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    Detail m_detail = Detail::SummaryOnly;
};

/// The launchers of the Reports panel's "Refunds", "Over Payments" and "Refund Reasons".
void refrep(core::Session& session);
void refund2(core::Session& session);
void rreasrep(core::Session& session);

/// Registers the modules "refrep", "refund2" and "rreasrep".
void registerRefundReportModules(core::Modules& modules);

/// Adds the layouts `refrep`, `refbydt` and `rreasrep` to the catalog.
void registerRefundReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kZeroValueTitle = "Zero Value Report";
inline constexpr std::string_view kZeroValueRows = "tmpords";
inline constexpr std::string_view kZeroValueLayout = "zerorep";
inline constexpr std::string_view kZeroReasonsCaption = "Zero Value Reason Report";
inline constexpr std::string_view kZeroReasonsHeading = "Zero Value Summary Report";
inline constexpr std::string_view kZeroReasonsSubheading = "by Reason";
inline constexpr std::string_view kZeroReasonsRows = "tmporder";
inline constexpr std::string_view kZeroReasonsLayout = "zreasrep";
/// The most characters of a comment the detailed spreadsheet copy carries.
inline constexpr size_t kZeroReasonCommentWidth = 254;

/// The label of a zero-value reason code: "Damage" (1) to "Other" (9); any other code, 0
/// included, is "No Reason Given".
[[nodiscard]] std::string zeroValueReason(int64_t code);

/// The Zero Value report (`zerorep`, "Zero Value Report"): the zero-value orders of the
/// order-date range (type 'Z' or flagged `zerovalue`, so their back orders too), live and
/// archived, by sales ID prefix and source-key prefix, every column of the order in
/// `tmpords` in order-date order; Print goes to the default printer.
class ZeroValueScreen : public sales::TypedKeyReportScreen {
public:
    static constexpr std::string_view kFormName = "zerorep";
    std::string_view formName() const override { return kFormName; }

    explicit ZeroValueScreen(core::Session& session);

    /// A Help item of the general menu bar: the module "manual", "osmessod" or "about".
    void help(std::string_view module);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
};

/// The Zero Value Reasons report (`zreasrep`): one row per zero-value order (type 'Z', not
/// cancelled) of the range and comment of it, live and archived, labelled by its reason
/// code and listed by label; in summary (the reason groups only) or in full. It opens on
/// "Month To Date", "All" from 1 January 1980.
class ZeroValueReasonsScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "zreasrep";
    std::string_view formName() const override { return kFormName; }

    explicit ZeroValueReasonsScreen(core::Session& session);

    /// A Help item of the general menu bar: the module "manual", "osmessod" or "about".
    void help(std::string_view module);

    /// 1 "Summary Only", 2 "Show Details".
    int detsumm() const { return m_detsumm; }
    void setDetsumm(int value) { m_detsumm = value == 2 ? 2 : 1; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    int m_detsumm = 1;
};

/// The launchers: each screen until it closes.
void zerorep(core::Session& session);
void zreasrep(core::Session& session);
/// Registers the modules "zerorep" and "zreasrep".
void registerZeroValueModules(core::Modules& modules);
/// The layouts `zerorep` and `zreasrep`.
void registerZeroValueLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations

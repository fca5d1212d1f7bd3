#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kSalbyprsTitle = "Sales by Sales Person Report";
inline constexpr std::string_view kSalbyprsLayout = "salbyprs";
inline constexpr std::string_view kSalprsndLayout = "salprsnd";
inline constexpr std::string_view kSalbyprsRows = "tmpodrs";
inline constexpr std::string_view kSalbyprsAskPrint = "Send this report to the printer?";

/// The averages of `GetAvgTotals`: the six values the averages layout prints.
struct SalespersonAverages {
    platform::Decimal inhouseavg;
    int64_t inhousecnt = 0;
    platform::Decimal proxyavg;
    int64_t proxycnt = 0;
    int64_t bocnt = 0;
    platform::Decimal bototal;
};

/// `GetAvgTotals` over `tmpodrs` (open in its work area): `tmorders`, one row per standard
/// or back order that is not a zero-value order (its first line's columns and `proxyodr`
/// "PRXY" for an order with an alternate order number), on `repidx`; `salidttl`, one row
/// per salesperson and kind with the totals, counts and the average to cents; both left
/// open in their work areas. Returns the six averages.
SalespersonAverages GetAvgTotals(core::Session& session);

/// The Sales by Salesperson screen (`salbyprs`): the lines of the orders of a range by the
/// salesperson who took them, in detail, in summary or as the averages of in-house and
/// proxy orders; a graph per salesperson; the spreadsheet copy of the lines or of one row
/// per salesperson.
class SalbyprsScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "salbyprs";
    std::string_view formName() const override { return kFormName; }

    explicit SalbyprsScreen(core::Session& session);

    /// The source-key field: "ALL" at start; typing is upper-cased, at most nine characters
    /// (false, and nothing changed, past them).
    const std::string& advert() const { return m_advert; }
    [[nodiscard]] bool setAdvert(std::string_view typed);
    /// "Source Key:": the Source Key Lookup; a key chosen there replaces the field.
    void lookUpSourceKey();

    /// 1 "Detail", 2 "Summary".
    int detsumm() const { return m_detsumm; }
    void setDetsumm(int value) { m_detsumm = value == 2 ? 2 : 1; }
    /// "Averages Report?".
    bool useavgrep() const { return m_useavgrep; }
    void setUseavgrep(bool on) { m_useavgrep = on; }
    /// "Credit Card Sales Only?": on at start.
    bool ccsalesonly() const { return m_ccsalesonly; }
    void setCcsalesonly(bool on) { m_ccsalesonly = on; }

    /// The averages of the last run (all 0 before the first and at the start of each run).
    const SalespersonAverages& averages() const { return m_averages; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_advert = "ALL";
    int m_detsumm = 1;
    bool m_useavgrep = false;
    bool m_ccsalesonly = true;
    SalespersonAverages m_averages;
};

/// The launcher `salbyprs`: the screen, modal.
void salbyprs(core::Session& session);

}  // namespace quorvane::reports::sales

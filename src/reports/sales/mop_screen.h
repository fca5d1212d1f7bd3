#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"
#include "reports/frame/report_frame.h"
#include "reports/sales/mop_selection.h"

namespace quorvane::core {
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kMopRows = "tmpodrs";
inline constexpr std::string_view kMopAllKeysCaption = "All Source Keys";
inline constexpr std::string_view kMopSelectKeysCaption = "Select Source Keys";
inline constexpr std::string_view kMopSalesIdCaption = "Sales ID:";
inline constexpr std::string_view kMopRefundsCaption = "Exclude Refunds?";
inline constexpr std::string_view kMopDetailCaption = "Detail";
inline constexpr std::string_view kMopSummaryCaption = "Summary";
inline constexpr std::string_view kMopExportFile = "Sales MOP.XLS";
inline constexpr std::string_view kMopAllBanner = "ALL";
inline constexpr std::string_view kMopAssortedBanner = "(ASSORTED) - ";
inline constexpr size_t kMopSalesIdWidth = 3;

/// What the layouts of the two screens are given besides the rows.
struct MopFigures {
    platform::Decimal totalDollars;
    int64_t numstdorders = 0;
    /// `total_dollars` / `numstdorders` to cents; 0.00 when there is no standard order.
    platform::Decimal averageDollarsPerCall;
};

/// The Sales (MOP) banner of the chosen keys: "ALL" for all keys, else "(ASSORTED) - " and,
/// for each key in key order, ", " and the key padded to 9.
[[nodiscard]] std::string mopBanner(bool allskeys, const std::vector<std::string>& keys);

/// The criteria the Sales (MOP) (`dailyrep`) and Profit Analysis screens share: the range
/// (opening on "Today", "All" from an empty begin), "Sales ID:", the five date bases
/// ("Date payment settled" at start), "Exclude Refunds?", the source keys ("All Source
/// Keys" ticked, the pick tables of every key not marked professional built at opening),
/// "Detail" / "Summary" and the export box.
class MopReportScreen : public frame::ReportScreen {
public:
    ~MopReportScreen() override;

    const std::string& salesId() const { return m_salesId; }
    /// The "Sales ID:" field: upper case; false, and nothing changed, past three characters.
    [[nodiscard]] bool setSalesId(std::string_view typed);

    MopBasis usedates() const { return m_basis; }
    virtual void setUsedates(MopBasis basis) { m_basis = basis; }
    /// A basis by its caption (any other text is "Date Ordered").
    void setUsedatesText(std::string_view caption) { setUsedates(mopBasisOf(caption)); }

    bool excluderefunds() const { return m_excludeRefunds; }
    void setExcluderefunds(bool on) { m_excludeRefunds = on; }

    bool allskeys() const { return m_allskeys; }
    /// "All Source Keys": clearing it opens the source-key picker at once.
    void setAllskeys(bool on);
    /// "Select Source Keys": enabled while the box is clear.
    bool selectKeysEnabled() const { return !m_allskeys; }
    void selectSourceKeys();
    core::TwoListPicker& picker() { return *m_picker; }

    /// `detsumm`: 1 "Detail", 2 "Summary".
    int detsumm() const { return m_detsumm; }
    void setDetsumm(int value) { m_detsumm = value == 2 ? 2 : 1; }

    /// The banner and the layout's figures of the last run.
    const std::string& advert() const { return m_advert; }
    const MopFigures& figures() const { return m_figures; }

protected:
    explicit MopReportScreen(core::Session& session);

    /// The criteria of a run; `lines` for one row per order line (with the Profit Analysis
    /// names).
    [[nodiscard]] MopCriteria criteria(bool lines, bool paymentForm);
    /// The client code of the installation.
    int clientCode();
    /// Sets the banner from the box and the chosen keys.
    void makeBanner();
    /// Counts the rows that are not back orders and totals `odr_total` of the work table.
    void countFigures(platform::Table& rows);
    /// The values every layout of the two screens is given.
    [[nodiscard]] std::map<std::string, platform::Value> layoutValues() const;
    /// The graph of both reports: `odr_total` by the order's `mop`, labelled by `mopname`.
    [[nodiscard]] static frame::GraphDeclaration mopGraph();
    /// The summary copy: one row per order `mop` with the money columns summed.
    platform::Table& summaryCopy(core::Session& session);
    /// The detail copy: `columns` of the rows in their final order (`order`, an ORDER BY
    /// list), `prorat_col` copied as `collected`.
    platform::Table& detailCopy(core::Session& session, const std::vector<std::string>& columns,
                                const std::string& order);

private:
    std::string m_salesId;
    MopBasis m_basis = MopBasis::Settled;
    bool m_excludeRefunds = false;
    bool m_allskeys = true;
    int m_detsumm = 1;
    std::unique_ptr<core::TwoListPicker> m_picker;
    std::string m_advert = std::string(kMopAllBanner);
    MopFigures m_figures;
};

}  // namespace quorvane::reports::sales

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_frame.h"
#include "reports/sales/associates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kSalesprdTitle = "Sales Associate Productivity Report";
inline constexpr std::string_view kSalesprdLayout = "salesprd";
inline constexpr std::string_view kSalesprdRows = "salesprd";
inline constexpr std::string_view kSalesprdNoAssociate =
    "You must select at least one sales associate.";
inline constexpr std::string_view kSalesprdCalculating = "Calculating order totals...";
inline constexpr std::string_view kSalesprdListHeading = "Use?       ID            Name";
/// The first and last hour of the day the report counts.
inline constexpr int kFirstSalesHour = 5;
inline constexpr int kLastSalesHour = 21;

/// The Sales Associate Productivity screen (`salesprd`): for each chosen associate and each
/// day of the range one row with the orders taken in each hour from 5 to 21 and their value
/// in whole units, the archived years added into the same rows; printed in `s_iddate`
/// order. No source keys, graph or spreadsheet copy.
class SalesprdScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "salesprd";
    std::string_view formName() const override { return kFormName; }

    explicit SalesprdScreen(core::Session& session);
    ~SalesprdScreen() override;

    /// The rows of `saleassc` the list shows: every row, or with "Only show selected
    /// items." only those chosen.
    std::vector<Associate> shownAssociates() const;
    /// The list's lines: `usename`, three blanks, the sales ID, three blanks, the name.
    std::vector<std::string> listLines() const;
    /// Choosing a shown row: "No " becomes "Yes" and back.
    void toggle(int shownRow);
    /// "All Yes" / "All No": every shown row.
    void allYes();
    void allNo();
    /// "Only show selected items.".
    bool selonly() const { return m_selonly; }
    void setSelonly(bool on) { m_selonly = on; }
    /// "Only show sales associates with sales.": on at start.
    bool showonlycsrswithsales() const { return m_withSales; }
    void setShowonlycsrswithsales(bool on) { m_withSales = on; }
    /// True after a run refused for want of a chosen associate: the list takes the focus.
    bool focusList() const { return m_focusList; }

    /// Exit closes `saleassc` with the screen.
    void exit() override;

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    void storeUsename(const Associate& row);

    std::vector<Associate> m_associates;
    bool m_selonly = false;
    bool m_withSales = true;
    bool m_focusList = false;
};

/// The launcher `salesprd`: the screen, modal.
void salesprd(core::Session& session);

}  // namespace quorvane::reports::sales

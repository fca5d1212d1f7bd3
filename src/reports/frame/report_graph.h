#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {

inline constexpr std::string_view kGraphWaitText = "Peparing graph for display ...";
inline constexpr std::string_view kGraphCompanyDefault = "Dravik Pro";
inline constexpr std::string_view kGraphLeftAxisDefault = "Sales (in $)";
inline constexpr std::string_view kChartypeTitle = "Select Graph Type";

/// "Select Graph Type" (`chartype`): "Bar Graph" or "Pie Graph" closes it with the choice;
/// any other way of closing it leaves no choice, and no graph is drawn.
class Chartype : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "chartype";
    std::string_view formName() const override { return kFormName; }

    void barGraph();
    void pieGraph();
    /// The close box.
    void cancel() { close(); }

    /// `ll_cont`: a type was chosen.
    bool chosen() const { return m_barchart.has_value(); }
    /// `barchart`: true for a bar graph; meaningful once chosen().
    bool barchart() const { return m_barchart.value_or(false); }

private:
    std::optional<bool> m_barchart;
};

/// One bar or slice: the label and the total of a key of the work table.
struct GraphPoint {
    std::string label;
    std::string total;  // the total written whole, 2 decimals, no leading blanks
};

/// A report's graph (`l_Display_Graph`).
struct GraphDeclaration {
    /// The stem of the two chart tables ("MOP": MOP_Properties and MOP_Data).
    std::string stem;
    /// Row 5 of the properties, "Daily Sales (MOP) Report" say.
    std::string title;
    /// Row 7; "Sales (in $)" unless the report says otherwise.
    std::string leftAxisTitle = std::string(kGraphLeftAxisDefault);
    /// Row 8, "Payment Method" say.
    std::string bottomAxisTitle;
    /// The key the work table is totalled by (an SQL expression over its columns), the label
    /// of a key (taken from the key's first row in stored order) and the amount summed
    /// (money: summed in cents).
    std::string key;
    std::string label;
    std::string amount;
    /// Amounts with no decimals (counts): written without decimals.
    bool wholeNumbers = false;
};

/// The property rows of a graph, in order: (`chartno`, `dataset`, `chartprop`, `value`).
struct GraphPropertyRow {
    int chartno = 0;
    int dataset = 0;
    std::string chartprop;
    std::string value;
    friend bool operator==(const GraphPropertyRow&, const GraphPropertyRow&) = default;
};
/// The thirteen property rows of a graph: the company (`datacfg.co_name` trimmed, "Dravik Pro"
/// when empty), the title, "From <begin> To <end>", the axis titles.
[[nodiscard]] std::vector<GraphPropertyRow> graphPropertyRows(const GraphDeclaration& graph,
                                                              bool barchart,
                                                              std::string_view company,
                                                              platform::Date begin,
                                                              platform::Date end);

/// The points of a graph over the work table `rows`: one per key, in the order of the keys'
/// first rows in stored order.
[[nodiscard]] std::vector<GraphPoint> graphPoints(core::Session& session, platform::Table& rows,
                                                  const GraphDeclaration& graph);

/// `l_Display_Graph`: "Select Graph Type"; with a choice, "Peparing graph for display ...",
/// the two chart tables made by g_Create_Graph_Tables and filled (pie colours for a pie), the
/// chart shown through the session's chart viewer, and both tables dropped. True when a
/// graph was shown. The spreadsheet offer follows either way (runreport).
bool l_Display_Graph(core::Session& session, platform::Table& rows,
                     const GraphDeclaration& graph, platform::Date begin, platform::Date end);

}  // namespace quorvane::reports::frame

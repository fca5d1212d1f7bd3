#pragma once

#include <string>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

class Table;

// A report graph is handed over as two tables: a properties table (`chartno`, `dataset`,
// `chartprop`, `value`) naming the chart's style, titles, data sets and print-page texts,
// and a data table with one row per bar or slice (`x_value` the label, `set<n>_value` the
// amounts as text, `color<n>` the colours). readChart() turns the pair into a ChartSpec,
// which the Qt side draws.

enum class ChartKind { Bar, Pie };

/// The most data sets a chart data table holds.
inline constexpr int kMaxChartDataSets = 10;

/// One data set of a chart: a value for each category, in the data table's row order.
struct ChartSeries {
    /// The legend text ("DataSetTitle"); "" for none.
    std::string title;
    /// The data set's colour name ("DataSetColor", "Teal"); "" leaves it to the drawing.
    std::string color;
    std::vector<Decimal> values;
    /// Each row's own colour (`color<n>`: a pie's slices); "" where the row gives none.
    std::vector<std::string> colors;
};

/// A text printed on the chart's page ("PrintPageText": text;x;y;font;size;style). The
/// position is in tenths of a millimetre from the paper's top left corner.
struct ChartPageText {
    std::string text;
    int x = 0;
    int y = 0;
    std::string font = "Arial";
    int pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const ChartPageText&, const ChartPageText&) = default;
};

/// A chart as the two chart tables describe it.
struct ChartSpec {
    ChartKind kind = ChartKind::Bar;
    /// The title lines ("TopTitle" rows), top to bottom.
    std::vector<std::string> titles;
    std::string leftAxisTitle;
    std::string bottomAxisTitle;
    /// One label per data row (`x_value`), in row order.
    std::vector<std::string> categories;
    /// "DataSetCount" data sets; a pie draws the first.
    std::vector<ChartSeries> series;
    std::vector<ChartPageText> pageTexts;
    /// "PrintSetup": the window offers the printer dialog before printing.
    bool printSetup = false;
    /// "No3dCheckBox": the window offers no three-dimensional look.
    bool no3dCheckBox = false;
};

/// The chart properties table of that name: `chartno` N(1), `dataset` N(2), `chartprop`
/// C(30), `value` C(100).
TableDef chartPropertiesTableDef(std::string name, DatabaseKind database = DatabaseKind::Work);
/// The chart data table of that name: `chartno` N(2), `x_value` C(30), then `set1_value`
/// C(20) and `color1` C(10) up to `set10_valu` and `color10`.
TableDef chartDataTableDef(std::string name, DatabaseKind database = DatabaseKind::Work);
/// The amount field of data set n (1..10): `set1_value` ... `set9_value`, `set10_valu`.
std::string chartValueField(int dataSet);
/// The colour field of data set n (1..10): `color1` ... `color10`.
std::string chartColorField(int dataSet);

/// Reads chart `chartNo` from a properties table and a data table: the rows of that chart
/// and, in the properties, the rows of chart 0 (the page and print settings), each table
/// from the top in its order and under its filter; both positions are restored. False with
/// the reason in `error` (and `chart` untouched) for a malformed pair: a table lacking a
/// field, no "ChartStyle" or "DataSetCount" row, an unknown style, a data set outside the
/// count, a malformed "PrintPageText", no data rows, an amount that is not a number, or a
/// negative amount in a pie.
[[nodiscard]] bool readChart(Table& properties, Table& data, ChartSpec& chart, std::string& error,
                             int chartNo = 1);
/// As readChart, but throws std::invalid_argument with the reason.
ChartSpec readChartOrThrow(Table& properties, Table& data, int chartNo = 1);

/// The screen side of charts: shows a chart in a window and returns when it is closed.
class ChartViewer {
public:
    virtual ~ChartViewer() = default;
    virtual void show(const ChartSpec& chart) = 0;
};

/// The chart viewer of tests: keeps every chart it was handed, in order.
class RecordingChartViewer : public ChartViewer {
public:
    void show(const ChartSpec& chart) override { m_charts.push_back(chart); }
    const std::vector<ChartSpec>& charts() const { return m_charts; }

private:
    std::vector<ChartSpec> m_charts;
};

}  // namespace quorvane::platform

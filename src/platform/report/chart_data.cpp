/*
 * Turns a properties table and a data table into one ChartSpec, and names the fields those tables
 * must have. The properties are read first, since their DataSetCount decides how many series there
 * are and so which data fields are required. Both readers report a fault as text, with "" for
 * success; readChart() hands that text on and readChartOrThrow() makes an exception of it.
 */
#include "platform/report/chart_data.h"

#include <charconv>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::platform {
namespace {

// Puts a table back where the caller left it, whichever way the reading ends.
class PositionGuard {
public:
    // The position is taken at construction, so the guard has to exist before the first goTop(),
    // and the table has to outlive it.
    explicit PositionGuard(Table& table) : m_table(table), m_position(table.position()) {}
    ~PositionGuard() { m_table.restore(m_position); }
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

private:
    Table& m_table;
    Table::Position m_position;
};

// Text counts only when all of it, once trimmed, is a number: " 7 " gives 7, "7a" gives nothing.
// The callers take nothing to mean a row of no chart, or data set 0.
std::optional<int64_t> wholeNumber(const Value& value) {
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isDecimal()) {
        return value.decimal().wholePart();
    }
    if (value.isText()) {
        const std::string text = alltrim(value.text());
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return n;
        }
    }
    return std::nullopt;
}

// Like the text branch of wholeNumber(), but in int: a number beyond its range is refused, and so
// is "12pt".
std::optional<int> smallInt(std::string_view text) {
    const std::string trimmed = alltrim(text);
    int n = 0;
    auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), n);
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        return std::nullopt;
    }
    return n;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Returns the complaint about the first absent field, or "" when the table has them all.
std::string missingField(const Table& table, const char* what,
                         const std::vector<std::string>& fields) {
    for (const std::string& f : fields) {
        if (table.schema().fieldIndex(f) < 0) {
            return std::string("The chart ") + what + " table " + table.alias() + " has no field " +
                   f + ".";
        }
    }
    return {};
}

// "text;x;y;font;size;style": the text itself may hold semicolons (a company name), so the
// five settings are taken from the right.
std::optional<ChartPageText> parsePageText(const std::string& value) {
    std::vector<std::string> settings;
    // Each round takes the piece after the last semicolon before end, then moves end back to that
    // semicolon. "Nuts; Bolts;10;20;Arial;12;B" yields B, 12, Arial, 20 and 10, each put in front,
    // so settings reads 10, 20, Arial, 12, B and "Nuts; Bolts" is left as the text.
    size_t end = value.size();
    for (int i = 0; i < 5; ++i) {
        size_t cut = value.rfind(';', end == 0 ? std::string::npos : end - 1);
        if (cut == std::string::npos || end == 0) {
            return std::nullopt;
        }
        settings.insert(settings.begin(), value.substr(cut + 1, end - cut - 1));
        end = cut;
    }
    ChartPageText text;
    text.text = value.substr(0, end);
    auto x = smallInt(settings[0]);
    auto y = smallInt(settings[1]);
    auto size = smallInt(settings[3]);
    if (!x || !y || !size || *size <= 0) {
        return std::nullopt;
    }
    text.x = *x;
    text.y = *y;
    text.font = alltrim(settings[2]);
    text.pointSize = *size;
    // The letters combine in any order, so "BI" is bold and italic. N sets nothing, an empty style
    // leaves the text plain, and a letter outside these four refuses the whole value.
    for (char c : upper(alltrim(settings[4]))) {
        if (c == 'B') {
            text.bold = true;
        } else if (c == 'I') {
            text.italic = true;
        } else if (c == 'U') {
            text.underline = true;
        } else if (c != 'N') {
            return std::nullopt;
        }
    }
    return text;
}

// The settings of one data set, gathered before the count is known.
struct DataSetProperties {
    std::string title;
    std::string color;
};

std::string readProperties(Table& table, int chartNo, ChartSpec& chart) {
    if (std::string e =
            missingField(table, "properties", {"chartno", "dataset", "chartprop", "value"});
        !e.empty()) {
        return e;
    }
    std::optional<ChartKind> kind;
    std::optional<int> count;
    // Kept by number, as colour and title rows may come before the DataSetCount row. A repeated
    // row for the same set overwrites the earlier one.
    std::map<int, DataSetProperties> dataSets;
    PositionGuard guard(table);
    for (table.goTop(); !table.eof(); table.skip()) {
        auto rowChart = wholeNumber(table.get("chartno"));
        // Rows of chart 0 apply to whichever chart is read; a row without a readable number is
        // passed over.
        if (!rowChart || (*rowChart != chartNo && *rowChart != 0)) {
            continue;
        }
        const std::string property = upper(alltrim(table.get("chartprop").text()));
        const std::string value = rtrim(table.get("value").text());
        const int dataSet = static_cast<int>(wholeNumber(table.get("dataset")).value_or(0));
        if (property == "CHARTSTYLE") {
            // A style from chart 0 counts here too, so one there and one for the chart itself is
            // an error. For DataSetCount and the axis titles the last row wins instead.
            if (kind) {
                return "The chart properties hold more than one ChartStyle row.";
            }
            const std::string style = upper(alltrim(value.substr(0, value.find(';'))));
            if (style == "VERTBAR" || style == "BAR") {
                kind = ChartKind::Bar;
            } else if (style == "PIE") {
                kind = ChartKind::Pie;
            } else {
                return "Unknown chart style " + quoted(value) + ".";
            }
        } else if (property == "DATASETCOUNT") {
            count = smallInt(value);
            // This bound keeps chartValueField() and chartColorField() from throwing in
            // readData(). The 10 in the message is written out and has to follow
            // kMaxChartDataSets.
            if (!count || *count < 1 || *count > kMaxChartDataSets) {
                return "DataSetCount " + quoted(value) + " is not a number from 1 to 10.";
            }
        } else if (property == "DATASETCOLOR" || property == "DATASETTITLE") {
            if (dataSet < 1) {
                return "The " + alltrim(table.get("chartprop").text()) + " row names no data set.";
            }
            (property == "DATASETCOLOR" ? dataSets[dataSet].color : dataSets[dataSet].title) =
                alltrim(value);
        } else if (property == "TOPTITLE") {
            chart.titles.push_back(alltrim(value));
        } else if (property == "LEFTAXISTITLE") {
            chart.leftAxisTitle = alltrim(value);
        } else if (property == "BOTTOMAXISTITLE") {
            chart.bottomAxisTitle = alltrim(value);
        } else if (property == "PRINTPAGETEXT") {
            auto text = parsePageText(value);
            if (!text) {
                return "PrintPageText " + quoted(value) + " is not text;x;y;font;size;style.";
            }
            chart.pageTexts.push_back(*text);
        } else if (property == "PRINTSETUP") {
            chart.printSetup = true;
        } else if (property == "NO3DCHECKBOX") {
            chart.no3dCheckBox = true;
        }
        // Other properties belong to settings of the drawing this one does not offer.
    }
    if (!kind) {
        return "The chart properties have no ChartStyle row.";
    }
    if (!count) {
        return "The chart properties have no DataSetCount row.";
    }
    // The map is sorted, so its last key is the highest set named: with a count of 2, a title for
    // set 3 is refused. Numbers below 1 were refused in the loop, so n - 1 below is a valid index.
    if (!dataSets.empty() && dataSets.rbegin()->first > *count) {
        return "Data set " + std::to_string(dataSets.rbegin()->first) +
               " lies beyond the DataSetCount of " + std::to_string(*count) + ".";
    }
    chart.kind = *kind;
    chart.series.resize(static_cast<size_t>(*count));
    for (const auto& [n, props] : dataSets) {
        chart.series[static_cast<size_t>(n - 1)].title = props.title;
        chart.series[static_cast<size_t>(n - 1)].color = props.color;
    }
    return {};
}

std::string readData(Table& table, int chartNo, ChartSpec& chart) {
    std::vector<std::string> fields{"chartno", "x_value"};
    // Just the sets in use are required: a count of 2 asks for set1_value, color1, set2_value and
    // color2, and a table without the higher ones is accepted.
    for (int n = 1; n <= static_cast<int>(chart.series.size()); ++n) {
        fields.push_back(chartValueField(n));
        fields.push_back(chartColorField(n));
    }
    if (std::string e = missingField(table, "data", fields); !e.empty()) {
        return e;
    }
    PositionGuard guard(table);
    // Counts the rows of other charts too, so the number in a message is the row's place from the
    // top of the table as it is walked.
    int row = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        ++row;
        // An empty optional differs from any number, so an unreadable chartno skips the row. Chart
        // 0 has no special meaning here.
        if (wholeNumber(table.get("chartno")) != chartNo) {
            continue;
        }
        const std::string label = rtrim(table.get("x_value").text());
        for (size_t i = 0; i < chart.series.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            const Value& amount = table.get(chartValueField(n));
            std::optional<Decimal> value;
            if (amount.isText()) {
                value = Decimal::parse(alltrim(amount.text()));
            } else if (amount.isNumeric()) {
                value = amount.decimal();
            }
            if (!value) {
                return "Chart data row " + std::to_string(row) + " (" + quoted(label) +
                       "): " + chartValueField(n) + " " + quoted(alltrim(amount.display())) +
                       " is not a number.";
            }
            if (chart.kind == ChartKind::Pie && *value < Decimal()) {
                return "Chart data row " + std::to_string(row) + " (" + quoted(label) +
                       "): a pie cannot show the negative amount " + value->toString() + ".";
            }
            // Values, colours and categories grow together, one entry a row, so one index finds a
            // row's parts in all three. A fault halfway leaves them uneven, but readChart() then
            // drops the spec.
            chart.series[i].values.push_back(*value);
            chart.series[i].colors.push_back(alltrim(table.get(chartColorField(n)).text()));
        }
        chart.categories.push_back(label);
    }
    if (chart.categories.empty()) {
        return "The chart data table " + table.alias() + " has no rows for chart " +
               std::to_string(chartNo) + ".";
    }
    return {};
}

}  // namespace

TableDef chartPropertiesTableDef(std::string name, DatabaseKind database) {
    return TableDef{std::move(name),
                    database,
                    {{"chartno", 'N', 1, 0},
                     {"dataset", 'N', 2, 0},
                     {"chartprop", 'C', 30, 0},
                     {"value", 'C', 100, 0}},
                    {}};
}

// Lays out fields for all ten sets, 22 fields in total, however few a chart uses.
TableDef chartDataTableDef(std::string name, DatabaseKind database) {
    TableDef def{std::move(name), database, {{"chartno", 'N', 2, 0}, {"x_value", 'C', 30, 0}}, {}};
    for (int n = 1; n <= kMaxChartDataSets; ++n) {
        def.fields.push_back({chartValueField(n), 'C', 20, 0});
        def.fields.push_back({chartColorField(n), 'C', 10, 0});
    }
    return def;
}

// "set9_value" has exactly ten characters and "set10_value" would have eleven, so the last set
// drops its final letter. That short name is a literal tied to the last set, so raising
// kMaxChartDataSets means changing it.
std::string chartValueField(int dataSet) {
    if (dataSet < 1 || dataSet > kMaxChartDataSets) {
        throw std::out_of_range("no chart data set " + std::to_string(dataSet));
    }
    // Ten characters is the most a field name of the chart tables holds.
    return dataSet == kMaxChartDataSets ? "set10_valu" : "set" + std::to_string(dataSet) + "_value";
}

std::string chartColorField(int dataSet) {
    if (dataSet < 1 || dataSet > kMaxChartDataSets) {
        throw std::out_of_range("no chart data set " + std::to_string(dataSet));
    }
    return "color" + std::to_string(dataSet);
}

// Fills a local spec and moves it out at the end, so a failure in either table leaves chart as it
// was.
bool readChart(Table& properties, Table& data, ChartSpec& chart, std::string& error, int chartNo) {
    ChartSpec read;
    error = readProperties(properties, chartNo, read);
    if (error.empty()) {
        error = readData(data, chartNo, read);
    }
    if (!error.empty()) {
        return false;
    }
    chart = std::move(read);
    return true;
}

ChartSpec readChartOrThrow(Table& properties, Table& data, int chartNo) {
    ChartSpec chart;
    std::string error;
    if (!readChart(properties, data, chart, error, chartNo)) {
        throw std::invalid_argument(error);
    }
    return chart;
}

}  // namespace quorvane::platform

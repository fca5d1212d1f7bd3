/*
 * Turns a report's work table into a chart: l_Display_Graph asks for bar or pie, has graphPoints
 * total the table per key, writes graphPropertyRows and the points into two chart tables, and
 * passes what readChart makes of them to the session's viewer. Totals are summed in SQL as
 * integers and reach the chart as text. The chart tables are session areas named from the
 * declaration's stem, and both returns that follow their creation close them. The order fill,
 * colour, read, close matters, since each step works on what the one before left in those areas.
 */
#include "reports/frame/report_graph.h"

#include <memory>
#include <utility>

#include "config/settings.h"
#include "core/folders.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/chart_data.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::frame {

using platform::Value;

void Chartype::barGraph() {
    m_barchart = true;
    close();
}

// Stores false, which still counts as a choice: chosen() asks whether the optional holds a value,
// so a pie stays distinct from the close box.
void Chartype::pieGraph() {
    m_barchart = false;
    close();
}

std::vector<GraphPropertyRow> graphPropertyRows(const GraphDeclaration& graph, bool barchart,
                                                std::string_view company, platform::Date begin,
                                                platform::Date end) {
    // A name made only of blanks trims to nothing and takes the default, just as an empty one
    // does.
    const std::string name = platform::alltrim(company).empty()
                                 ? std::string(kGraphCompanyDefault)
                                 : platform::alltrim(company);
    const auto mdy = [](platform::Date date) {
        return date.isEmpty() ? std::string("  /  /    ") : date.toMdy();
    };
    const std::string range = "From " + mdy(begin) + " To " + mdy(end);
    // The three TopTitle rows differ only in their value, so their position here is all that ranks
    // company, title and range. The second row changes its property with the graph type instead of
    // being left out, which keeps the count at thirteen for a pie too.
    return {
        {1, 0, "ChartStyle", barchart ? "VertBar;1" : "Pie"},
        {1, 1, barchart ? "DataSetColor" : "DataSetTitle", barchart ? "Teal" : ""},
        {1, 0, "DataSetCount", "1"},
        {1, 0, "TopTitle", name},
        {1, 0, "TopTitle", graph.title},
        {1, 0, "TopTitle", range},
        {1, 0, "LeftAxisTitle", graph.leftAxisTitle},
        {1, 0, "BottomAxisTitle", graph.bottomAxisTitle},
        {0, 0, "No3dCheckBox", ""},
        {0, 0, "PrintSetup", ""},
        {0, 0, "PrintPageText", name + ";200;200;Arial;12;B"},
        {0, 0, "PrintPageText", graph.title + ";200;300;Arial;12;B"},
        {0, 0, "PrintPageText", range + ";200;400;Arial;12;B"},
    };
}

// Key, label and amount are spliced in as SQL text, so they must be expressions over the table's
// own columns. For rows B 10.00, A 5.00, B 2.50 the inner query gives B first_row 1 with total
// 1250 and A first_row 2 with total 500; the outer one reads each label from that row and returns
// B before A.
std::vector<GraphPoint> graphPoints(core::Session& session, platform::Table& rows,
                                    const GraphDeclaration& graph) {
    platform::Database& work = session.store().work();
    platform::Connection& connection = work.connection();
    const platform::Dialect& dialect = connection.dialect();
    const std::string table = work.qualified(rows.physicalName());
    // The ordinal must identify a single row, because the label subquery may return only one
    // value. Tables without the ordinal column use _recno.
    const std::string ordinal =
        rows.schema().field(kOrdinalColumn) != nullptr ? std::string(kOrdinalColumn) : "_recno";
    // One group per key in the order of its first row; the label from that row, the amount
    // summed exactly.
    const std::string sql =
        "SELECT (SELECT " + graph.label + " FROM " + table + " f WHERE f." + ordinal +
        " = g.first_row), g.total FROM (SELECT " + graph.key + " AS graph_key, MIN(" + ordinal +
        ") AS first_row, " + sumCents(dialect, graph.amount, graph.wholeNumbers ? 0 : 2) +
        " AS total FROM " + table +
        " GROUP BY " + graph.key + ") g ORDER BY g.first_row";
    auto st = connection.prepare(sql);
    std::vector<GraphPoint> points;
    while (st->step()) {
        // Hundredths, or whole units when wholeNumbers is set. The factor of 10,000 below takes
        // hundredths to the millionths that fromRaw counts in: 1250 becomes 12,500,000 and is
        // written 12.50.
        const int64_t total = st->columnInt(1);
        GraphPoint point;
        point.label = platform::rtrim(st->columnText(0));
        // Written whole: a total never loses figures to the column's width.
        point.total = graph.wholeNumbers ? std::to_string(total)
                                         : platform::Decimal::fromRaw(total * 10'000).toString(2);
        points.push_back(std::move(point));
    }
    return points;
}

bool l_Display_Graph(core::Session& session, platform::Table& rows, const GraphDeclaration& graph,
                     platform::Date begin, platform::Date end) {
    Chartype chooser;
    session.screens().show(chooser);
    // Leaving here, before the totals are queried and the tables made, means a cancelled choice
    // has nothing to undo.
    if (!chooser.chosen()) {
        return false;
    }
    platform::WaitNotice wait(session.ui(), std::string(kGraphWaitText));
    const std::string folder = core::localFolder(session, session.dataSet.tempdir);
    const std::string propertiesName = graph.stem + "_Properties";
    const std::string dataName = graph.stem + "_Data";
    const std::vector<GraphPoint> points = graphPoints(session, rows, graph);
    core::g_Create_Graph_Tables(session, core::joinFolder(folder, propertiesName + ".DBF"),
                                core::joinFolder(folder, dataName + ".DBF"));
    platform::Table* properties = session.area(propertiesName);
    platform::Table* data = session.area(dataName);
    // Closes by area name, not through the two pointers, so it also serves the branch below where
    // one of them is null.
    const auto dropTables = [&] {
        (void)session.closeArea(propertiesName);
        (void)session.closeArea(dataName);
    };
    if (properties == nullptr || data == nullptr) {
        dropTables();
        return false;
    }
    std::string company;
    // An open datacfg area is used as it stands; otherwise the table is opened apart for this
    // branch alone and its first row read. If that yields nothing, company stays empty and
    // graphPropertyRows puts in the default.
    if (session.area("datacfg") != nullptr) {
        company = config::rowText(session, "datacfg", "co_name");
    } else if (core::ApartTable datacfg = core::dataSetApart(session, "datacfg", "_graph")) {
        datacfg->goTop();
        company = datacfg->eof() ? std::string() : platform::textOf(datacfg->get("co_name"));
    }
    std::vector<platform::Record> propertyRows;
    for (const GraphPropertyRow& row :
         graphPropertyRows(graph, chooser.barchart(), company, begin, end)) {
        platform::Record record(properties->schema());
        record.set("chartno", Value(int64_t{row.chartno}));
        record.set("dataset", Value(int64_t{row.dataset}));
        record.set("chartprop", Value(row.chartprop));
        record.set("value", Value(row.value));
        propertyRows.push_back(std::move(record));
    }
    properties->appendAll(propertyRows);
    std::vector<platform::Record> dataRows;
    for (const GraphPoint& point : points) {
        platform::Record record(data->schema());
        // All points belong to chart 1 and fill value field 1, in line with the DataSetCount of 1
        // among the property rows.
        record.set("chartno", Value(int64_t{1}));
        record.set("x_value", Value(point.label));
        record.set(platform::chartValueField(1), Value(point.total));
        dataRows.push_back(std::move(record));
    }
    data->appendAll(dataRows);
    // The colour routine is given only the session, so the data area is selected for it first, and
    // the previous selection is put back afterwards.
    if (!chooser.barchart()) {
        const std::string selected = session.selected();
        session.select(dataName);
        core::g_Assign_Pie_Chart_Colors(session);
        session.select(selected);
    }
    wait.clear();
    bool shown = false;
    platform::ChartViewer* viewer = session.context().charts();
    // Without points no viewer opens, even though the property rows exist. A chart that cannot be
    // read gives a message instead; in each case control still reaches dropTables().
    if (viewer != nullptr && !points.empty()) {
        std::string error;
        platform::ChartSpec chart;
        if (platform::readChart(*properties, *data, chart, error)) {
            viewer->show(chart);
            shown = true;
        } else {
            session.ui().message(error);
        }
    }
    // The chart has read both tables: they go now.
    dropTables();
    return shown;
}

}  // namespace quorvane::reports::frame

#include "printing/print_summary_layouts.h"

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "platform/store/value.h"
#include "printing/print_summary.h"

namespace quorvane::printing {

using platform::ReportValues;
using platform::TextLine;

namespace {

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn c;
    c.caption = std::move(caption);
    c.field = std::move(field);
    c.width = width;
    return c;
}

// A whole number of the run's values; 0 when it is missing.
int64_t number(const ReportValues& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? 0 : platform::integerOf(found->second);
}

platform::ReportLayout sumPs() {
    platform::ReportLayout layout;
    layout.name = std::string(kSumPsLayout);
    layout.title = {{"Pick Summary", {}, platform::Alignment::Center}};
    layout.pageHeader = {{"Date: {bdate}"}};
    layout.columns = {
        column("Location", "location", 90.0),
        column("Qty", "quantity", 50.0),
        column("SKU", "itemno", 120.0),
        column("Description", "desc", 280.0),
    };
    layout.totals = {{"quantity"}};
    layout.totalsLabel = "Total";
    return layout;
}

platform::ReportLayout pickBins() {
    platform::ReportLayout layout;
    layout.name = std::string(kPickBinsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {{"Compartment Pick Sheet", {}, platform::Alignment::Center}};
    const std::string pick = "bprt_pickbins_header.";
    TextLine batch;
    batch.compute = [pick](const ReportValues& values) {
        return "Batch " + std::to_string(number(values, pick + "prtbatchno")) + "   Pick " +
               std::to_string(number(values, pick + "picknum"));
    };
    TextLine bins;
    bins.compute = [pick](const ReportValues& values) {
        std::string line;
        for (int bin = 1; bin <= kPickCompartments; ++bin) {
            const int64_t order = number(values, pick + "bin" + std::to_string(bin) + "odr");
            line += (bin > 1 ? "   " : "") + std::string("Bin ") + std::to_string(bin) + ": " +
                    (order > 0 ? std::to_string(order) : std::string("-"));
        }
        return line;
    };
    layout.pageHeader = {std::move(batch), std::move(bins)};
    layout.columns = {
        column("Location", "location", 62.0),
        column("SKU", "sku", 84.0),
        column("Description", "skudesc", 150.0),
    };
    for (int bin = 1; bin <= kPickCompartments; ++bin) {
        platform::ReportColumn c =
            column("Bin " + std::to_string(bin), "bin" + std::to_string(bin) + "qty", 34.0);
        c.format.blankWhenZero = true;
        layout.columns.push_back(std::move(c));
    }
    layout.columns.push_back(column("Total", "totalqty", 40.0));
    layout.columns.push_back(column("Other places", "altlocs", 170.0));
    return layout;
}

}  // namespace

void registerPrintSummaryLayouts(platform::ReportCatalog& catalog) {
    catalog.add(sumPs());
    catalog.add(pickBins());
}

}  // namespace quorvane::printing

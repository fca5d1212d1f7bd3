#include "printing/document_layouts.h"

#include <string>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::printing {

namespace {

std::string field(const platform::Record& row, const char* name) {
    return platform::alltrim(platform::textOf(row.get(name)));
}

std::string joined(const std::string& a, const char* between, const std::string& b) {
    if (a.empty() || b.empty()) {
        return a + b;
    }
    return a + between + b;
}

/// The address of a `TClabtmp` row: name, company, both street lines, place and country.
std::vector<std::string> addressLines(const platform::Record& row, const platform::ReportValues&) {
    return {joined(field(row, "shfirstnam"), " ", field(row, "shlastname")),
            field(row, "shcompany"),
            field(row, "shaddr"),
            field(row, "shaddr2"),
            joined(joined(field(row, "shcity"), ", ", field(row, "shstate")), " ",
                   field(row, "shzipcode")),
            field(row, "cntryline")};
}

/// A sheet of `across` by `down` labels of `width` by `height` points; the margins place
/// the first label, `gapX` lies between two labels side by side.
platform::LabelLayout sheet(const char* name, int across, int down, double width, double height,
                            double left, double top, double gapX) {
    platform::LabelLayout layout;
    layout.name = name;
    layout.page.margins = platform::Margins{left, top, left, top};
    layout.across = across;
    layout.down = down;
    layout.labelWidth = width;
    layout.labelHeight = height;
    layout.gapX = gapX;
    layout.gapY = 0.0;
    layout.lines = addressLines;
    return layout;
}

}  // namespace

void registerDocumentLayouts(platform::ReportCatalog& catalog) {
    // Avery sheets on letter paper, sizes in points.
    catalog.add(sheet("odr5160", 3, 10, 189.0, 72.0, 13.5, 36.0, 9.0));
    catalog.add(sheet("odr5161", 2, 10, 288.0, 72.0, 11.25, 36.0, 13.5));
    catalog.add(sheet("odr5162", 2, 7, 288.0, 96.0, 11.25, 58.5, 13.5));
    catalog.add(sheet("odr5163", 2, 5, 288.0, 144.0, 11.25, 36.0, 13.5));
    catalog.add(sheet("odr5164", 2, 3, 288.0, 240.0, 11.25, 36.0, 13.5));
    // Continuous one-column labels of 3 1/2 by 15/16 inches.
    platform::LabelLayout dotMatrix =
        sheet("odr4145_dot_matrix_one_column", 1, 11, 252.0, 67.5, 18.0, 18.0, 0.0);
    dotMatrix.page.paper = platform::PaperSize::Custom;
    dotMatrix.page.customWidth = 288.0;
    dotMatrix.page.customHeight = 18.0 * 2 + 67.5 * 11;
    catalog.add(std::move(dotMatrix));
}

}  // namespace quorvane::printing

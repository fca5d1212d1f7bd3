// The printed lists of the StarShip and manifest screens: the exported orders and the
// imported ones.

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "shipping/starship_export.h"
#include "shipping/starship_import.h"

namespace quorvane::shipping {

namespace {

using platform::ReportColumn;
using platform::TextLine;

// Fills caption, field and width; whatever else a ReportColumn holds keeps its default. The
// strings come by value so that they can be moved in.
ReportColumn column(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

// The nine field names all occur in shiptempLayout() of tables.cpp. They are plain strings, so the
// compiler won't notice when a column is renamed there and not here.
void addCpsExport(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kCpsExportLayout);
    // The column widths add up to 814, against 360 for the import list, which keeps the default
    // orientation.
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {TextLine{.text = "Orders Exported for Shipping"}};
    layout.columns = {
        column("Order #", "ordernum", 60), column("Reference", "ext_onum", 80),
        column("Name", "name", 140),       column("Attention", "attn", 110),
        column("Address", "addr", 130),    column("City", "city", 90),
        column("State", "state", 34),      column("ZIP", "zipcode", 60),
        column("Service", "service", 110),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    layout.totalsLabel = "Rows";
    catalog.add(std::move(layout));
}

void addImportList(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kStarShipImportListLayout);
    layout.title = {TextLine{.text = "Imported Orders"}};
    layout.columns = {
        column("First Name", "firstname", 110),
        column("Last Name", "lastname", 110),
        column("Order #", "ordernum", 70),
        column("Ship Date", "shipdate", 70),
    };
    // Counts on ordernum; the order numbers themselves are not summed.
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    layout.totalsLabel = "Orders";
    catalog.add(std::move(layout));
}

}  // namespace

// Has to run before either list is printed, since a report finds its layout in the catalog by the
// name constants set above.
void registerStarShipLayouts(platform::ReportCatalog& catalog) {
    addCpsExport(catalog);
    addImportList(catalog);
}

}  // namespace quorvane::shipping

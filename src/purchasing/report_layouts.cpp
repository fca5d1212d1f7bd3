#include "purchasing/report_layouts.h"

#include <string>
#include <utility>

#include "purchasing/vendor_search.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

void addVendorsLayout(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kVendorsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Vendors"}};
    platform::ReportColumn po = column("PO #", "po_number", 50);
    po.format.blankWhenZero = true;
    platform::ReportColumn phone = column("Phone", "phone", 95);
    layout.columns = {std::move(po),
                      column("PO Date", "po_date", 60),
                      column("Vendor #", "vendornum", 55),
                      column("Vendor (Company)", "company", 170),
                      column("City", "city", 100),
                      column("State", "state", 35),
                      std::move(phone),
                      column("Contact", "c1lastname", 90),
                      column("Active", "activevend", 40),
                      column("Entered", "entered", 60)};
    layout.totals = {{"vendornum", platform::Aggregate::Count}};
    layout.totalsLabel = "Total";
    catalog.add(std::move(layout));
}

void registerPurchasingLayouts(platform::ReportCatalog& catalog) {
    addVendorsLayout(catalog);
}

}  // namespace quorvane::purchasing

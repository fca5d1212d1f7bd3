#include "purchasing/report_layouts.h"

#include <string>
#include <utility>

#include "purchasing/po_receiving.h"
#include "purchasing/vendor_search.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

using platform::Value;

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

void registerReceivingLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // Back-ordered items: the back orders that wait for the items of a receipt.
    platform::ReportLayout layout;
    layout.name = std::string(kBackorderLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Back Ordered Items"},
                    platform::TextLine{.text = "From {begdate} To {enddate}"}};
    platform::ReportColumn name = column("Customer", "", 120);
    name.name = "customer";
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
        return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
    };
    platform::ReportColumn price = column("Price", "it_unlist", 50);
    price.format.decimals = 2;
    platform::ReportColumn itemTotal = column("Item Total", "itemtotal", 60);
    itemTotal.format.decimals = 2;
    itemTotal.format.thousands = true;
    layout.columns = {column("Item", "item", 80),
                      column("Description", "desc", 150),
                      column("Order #", "ordernum", 55),
                      column("Order Date", "odr_date", 60),
                      std::move(name),
                      column("Phone", "phone", 75),
                      column("Qty", "quanto", 35),
                      std::move(price),
                      std::move(itemTotal),
                      column("Expected", "expectdate", 60),
                      column("Released", "releasdate", 60)};
    layout.groups = {platform::GroupLevel{
        .field = "item",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Item: " + platform::rtrim(platform::textOf(row.get("item")));
            },
        .totals = {{"quanto", platform::Aggregate::Sum}},
    }};
    layout.totals = {{"quanto", platform::Aggregate::Sum}};
    layout.summary = {platform::TextLine{.text = "Number of orders: {numorders}"}};
    catalog.add(std::move(layout));
}

void registerPurchasingLayouts(platform::ReportCatalog& catalog) {
    addVendorsLayout(catalog);
    registerReceivingLayouts(catalog);
}

}  // namespace quorvane::purchasing

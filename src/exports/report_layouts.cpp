#include "exports/report_layouts.h"

#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"

namespace quorvane::exports {

void registerExportsLayouts(platform::ReportCatalog& catalog) {
    // The general-ledger summary journal over `great_plains_gl`, by account and department.
    platform::ReportLayout gl;
    gl.name = "Great_Plains_GL";
    gl.title = {inventory::reportLine("General Ledger Summary")};
    gl.columns = {inventory::reportColumn("Account", "accountno", 90),
                  inventory::reportColumn("Dept", "dept", 40),
                  inventory::reportColumn("Description", "tagline", 200),
                  inventory::reportColumn("Debit", "deb_total", 90),
                  inventory::reportColumn("Credit", "crd_total", 90)};
    catalog.add(gl);
    // The postings of the orders whose credits and debits differ, over `gl_details`.
    platform::ReportLayout diff;
    diff.name = "gl_details_2";
    diff.title = {inventory::reportLine("G/L Differences")};
    diff.columns = {inventory::reportColumn("Order", "rep_desc", 160),
                    inventory::reportColumn("Tagline", "tagline", 160),
                    inventory::reportColumn("Debit", "deb_total", 80),
                    inventory::reportColumn("Credit", "crd_total", 80),
                    inventory::reportColumn("Difference", "diff", 80)};
    catalog.add(diff);
}

}  // namespace quorvane::exports

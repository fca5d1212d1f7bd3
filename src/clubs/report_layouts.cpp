#include <string>
#include <utility>

#include "clubs/club_analysis_report.h"
#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Value;

void registerClubReportLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kClubAnalysisLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kClubAnalysisHeading)}};
    platform::ReportColumn name = column("Name", "", 120);
    name.name = "name";
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    platform::ReportColumn total = column("Total", "odr_total", 60);
    total.format.decimals = 2;
    total.format.thousands = true;
    layout.columns = {column("Cust #", "custnum", 55),
                      std::move(name),
                      column("Zip", "zipcode", 55),
                      column("Phone", "phone", 75),
                      column("Order #", "ordernum", 55),
                      column("Ordered", "odr_date", 55),
                      std::move(total),
                      column("Printed", "psprtdate", 55),
                      column("Shipped", "fxshipdate", 55),
                      column("Club Run", "rpordernum", 50),
                      column("Next Due", "nextduedat", 55),
                      column("Ended", "oc_end", 55),
                      column("Cancelled By", "occancelby", 60)};
    layout.groups = {platform::GroupLevel{
        .field = "clubst",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return platform::rtrim(platform::textOf(row.get("clubst")));
            },
        .footer =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Total " + platform::rtrim(platform::textOf(row.get("clubst")));
            },
        .totals = {{"ordernum", platform::Aggregate::Count},
                   {"odr_total", platform::Aggregate::Sum}},
    }};
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));

    // The memberships on hold: the pended ones of a run's range or every pending one.
    platform::ReportLayout onHold;
    onHold.name = std::string(kOnHoldLayout);
    onHold.page.orientation = platform::Orientation::Landscape;
    onHold.title = {platform::TextLine{.text = std::string(kOnHoldHeading)}};
    platform::ReportColumn member = column("Name", "", 110);
    member.name = "name";
    member.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
        return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
    };
    platform::ReportColumn reason = column("Hold Reason", "", 190);
    reason.name = "reason";
    reason.expression = [](const platform::Record& row, const platform::ReportValues& values) {
        const auto shown = values.find(std::string(kPrintReasonValue));
        const bool print = shown != values.end() && platform::logicalOf(shown->second);
        return Value(print ? platform::alltrim(platform::textOf(row.get("hold_reasn")))
                           : std::string());
    };
    onHold.columns = {column("Cust #", "custnum", 50),
                      std::move(member),
                      column("Phone", "phone", 75),
                      column("Club #", "ocnum", 45),
                      column("Started", "oc_start", 62),
                      column("Ends", "oc_end", 62),
                      column("Next Due", "nextduedat", 62),
                      column("Prev. Due", "prevnxtdat", 62),
                      std::move(reason)};
    onHold.groups = {platform::GroupLevel{
        .field = "hold_code",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Hold Code: " + platform::rtrim(platform::textOf(row.get("hold_code")));
            },
        .footer =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Total " + platform::rtrim(platform::textOf(row.get("hold_code")));
            },
        .totals = {{"ocnum", platform::Aggregate::Count}},
    }};
    onHold.totals = {{"ocnum", platform::Aggregate::Count}};
    catalog.add(std::move(onHold));
}

namespace {

/// "Club Batch # n" when the run hands its number; the pick list's print of its rows has
/// none.
std::string runLine(const platform::ReportValues& values) {
    const auto found = values.find("clubatchno");
    if (found == values.end() || platform::integerOf(found->second) < 1) {
        return {};
    }
    return "Club Batch # " + std::to_string(platform::integerOf(found->second));
}

platform::ReportColumn numberColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 0;
    made.format.thousands = true;
    return made;
}

}  // namespace

void registerClubRunLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        platform::ReportLayout layout;
        layout.name = std::string(kRunSummaryLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Replenishment Club Orders Summary"}};
        layout.pageHeader = {platform::TextLine{.compute = runLine}};
        // The run's summary has the membership in `rpclubnum`; the pick list's selection,
        // printed through the same layout, in `ocnum`.
        platform::ReportColumn club = column("Club #", "", 55);
        club.name = "clubnum";
        club.alignment = platform::Alignment::Right;
        club.expression = [](const platform::Record& row, const platform::ReportValues&) {
            return row.has("rpclubnum") ? row.get("rpclubnum") : row.get("ocnum");
        };
        platform::ReportColumn total = column("Total", "odr_total", 70);
        total.format.decimals = 2;
        total.format.thousands = true;
        layout.columns = {column("Cust #", "custnum", 55),
                          column("Name", "custname", 170),
                          std::move(club),
                          column("Order #", "ordernum", 60),
                          numberColumn("Items", "itemcnt", 40),
                          std::move(total),
                          column("Date Type", "date_type", 65),
                          column("Last Date", "last_date", 60),
                          numberColumn("# of Days", "num_days", 60)};
        layout.totals = {{"ordernum", platform::Aggregate::Count},
                         {"itemcnt", platform::Aggregate::Sum},
                         {"odr_total", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        platform::ReportLayout layout;
        layout.name = std::string(kRunExceptionsLayout);
        // Legal paper across, so that the run's note fits its line whole.
        layout.page.paper = platform::PaperSize::Legal;
        layout.page.orientation = platform::Orientation::Landscape;
        layout.fonts.detail.pointSize = 8.0;
        layout.title = {platform::TextLine{.text = "Replenishment Club Exceptions"}};
        layout.pageHeader = {platform::TextLine{.compute = runLine}};
        platform::ReportColumn name = column("Name", "", 140);
        name.name = "name";
        name.expression = [](const platform::Record& row, const platform::ReportValues&) {
            const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
            const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
            // A customer no longer on file has no name to print.
            return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
        };
        layout.columns = {
            column("Cust #", "custnum", 50),    std::move(name),
            column("Club #", "ocnum", 50),      column("Open Order #", "open_odrno", 85),
            column("Run Date", "run_date", 60), column("Notes", "notes", 551)};
        layout.totals = {{"ocnum", platform::Aggregate::Count}};
        layout.totalsLabel = "Exceptions";
        catalog.add(std::move(layout));
    }
}


}  // namespace quorvane::clubs

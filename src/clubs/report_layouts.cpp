/*
 * Describes the printed club reports as data and puts them in a report catalog. Each register
 * function fills a ReportLayout (page, title, header lines, columns, groups, totals), moves it
 * into the catalog and keeps nothing itself. registerClubReportLayouts also runs
 * registerMonthClubProcessingLayouts, while the functions for the club run and the member list are
 * not reached from it. The functions stored in a layout get a Record and the run's named
 * ReportValues as arguments, so what a report prints rests on the field and value names here
 * matching those its data carries.
 */
#include <string>
#include <utility>

#include "clubs/club_analysis_report.h"
#include "clubs/club_member_list.h"
#include "clubs/club_month_processing.h"
#include "clubs/month_club_work_orders.h"
#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Value;

// Adds the analysis and on-hold layouts itself, then the two month club ones through the call at
// its end. A caller that also called registerMonthClubProcessingLayouts would add those two a
// second time.
void registerClubReportLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kClubAnalysisLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kClubAnalysisHeading)}};
    // The column is made with an empty field name because its text comes from two fields. It gets
    // a name of its own and an expression in place of a field.
    platform::ReportColumn name = column("Name", "", 120);
    name.name = "name";
    // Both parts are trimmed before they are joined, since stored text may be padded: "Smith   "
    // and "Ann  " print as "Smith, Ann".
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    platform::ReportColumn total = column("Total", "odr_total", 60);
    total.format.decimals = 2;
    total.format.thousands = true;
    // Columns print in the order of this list. The prepared name and total columns are moved into
    // it, so any change to them has to come before this statement.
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
    // One group per clubst value. The header is the value itself and the footer is "Total " and
    // the value, next to the number of orders and the sum of their totals.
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
    // The same two aggregates as in the group footers, so the footers add up to these figures. A
    // total added to one list belongs in the other as well.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    // The layout is handed over here and not touched again; the on-hold report starts from a fresh
    // object and inherits no setting from this one.
    catalog.add(std::move(layout));

    // The memberships on hold: the pended ones of a run's range or every pending one.
    platform::ReportLayout onHold;
    // The work tables temp_pended and temp_onhold_clubs both carry every field this layout reads,
    // so either can feed it. A field added here has to exist in both.
    onHold.name = std::string(kOnHoldLayout);
    onHold.page.orientation = platform::Orientation::Landscape;
    onHold.title = {platform::TextLine{.text = std::string(kOnHoldHeading)}};
    platform::ReportColumn member = column("Name", "", 110);
    member.name = "name";
    member.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
        // Only when both names are blank does the cell stay empty. With one of them blank the
        // comma is kept: a last name "Smith" alone prints as "Smith, ".
        return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
    };
    platform::ReportColumn reason = column("Hold Reason", "", 190);
    reason.name = "reason";
    // The reason shows only when the run hands over the value named by kPrintReasonValue and it is
    // true; a run that leaves it out prints none. The column keeps its heading and its width of
    // 190 either way, so the page looks the same in both cases.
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
    // The holdname key of the two work tables starts with the hold code, so reading them in that
    // order brings the rows of one code together for this group, sorted by name within it.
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
    // Defined further down; its declaration comes from an included header, as the definition has
    // not been seen at this point.
    registerMonthClubProcessingLayouts(catalog);
}

namespace {

// Reads one of the run's values as trimmed text. A name the run did not hand over gives an empty
// string, so a header line loses that piece and the report still prints.
std::string valueText(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : platform::alltrim(platform::textOf(found->second));
}

}  // namespace

// Adds the batch summary and the work orders. Each is built in its own block, so both can use the
// name layout without one's settings leaking into the other.
void registerMonthClubProcessingLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        // The summary of one batch of a club month: its card rows and its shipments.
        platform::ReportLayout layout;
        layout.name = std::string(kSummaryLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        // The 24 columns below are 30 to 52 wide and add up to 902 on one landscape line, which is
        // why the detail type is small. A wider column needs room from the others.
        layout.fonts.detail.pointSize = 8.0;
        layout.title = {platform::TextLine{.text = "Club Batch Summary"}};
        // Two header lines worked out from the run's values. With orvlname "Alpha", ocmonth
        // "March" and ocyear "2024" the first reads "Alpha - March 2024"; the second is statestore
        // alone.
        layout.pageHeader = {
            platform::TextLine{.compute =
                                   [](const platform::ReportValues& values) {
                                       return valueText(values, "orvlname") + " - " +
                                              valueText(values, "ocmonth") + " " +
                                              valueText(values, "ocyear");
                                   }},
            platform::TextLine{.compute = [](const platform::ReportValues& values) {
                return valueText(values, "statestore");
            }}};
        // Makes an amount column, 52 wide, with two decimals and thousands marks; the counts use
        // the plain column. It holds column by reference, which is fine as it is used only inside
        // this block and never stored in the layout.
        const auto money = [&column](std::string caption, std::string field) {
            platform::ReportColumn made = column(std::move(caption), std::move(field), 52);
            made.format.decimals = 2;
            made.format.thousands = true;
            return made;
        };
        // The fields are those of the work table ocsumm. That table also has amounts for bad
        // cards, bad expiry dates, bad amounts, M.O. and P.O., which this page leaves out; only
        // their counts are printed.
        layout.columns = {column("Batch", "ocbatchnum", 32),
                          column("Proc.", "ccproccnt", 34),
                          money("Proc. $", "ccprocamt"),
                          column("Decl.", "ccfailcnt", 34),
                          money("Decl. $", "ccfailamt"),
                          column("Bad #", "badcardcnt", 34),
                          column("Bad Exp", "badexpcnt", 38),
                          column("Bad Amt", "badamtcnt", 38),
                          column("Check", "checkcnt", 34),
                          money("Check $", "checkamt"),
                          column("M.O.", "mocnt", 30),
                          column("P.O.", "pocnt", 30),
                          column("In St.", "instatecnt", 34),
                          column("Out St.", "outstatecnt", 38),
                          column("UPS", "upscnt", 30),
                          column("UPS Off", "upscnto", 38),
                          column("UPS Gift", "upscntg", 40),
                          column("UPS New", "upscntn", 40),
                          column("UPS Std", "upscnts", 40),
                          column("Airb.", "abcnt", 32),
                          column("Ab Off", "abcnto", 36),
                          column("Ab Gift", "abcntg", 38),
                          column("Ab New", "abcntn", 38),
                          column("Ab Std", "abcnts", 38)};
        catalog.add(std::move(layout));
    }
    {
        // The work orders: one group per order, its lines below its ship-to block.
        platform::ReportLayout layout;
        layout.name = std::string(kWorkOrdersLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Club Work Orders"}};
        layout.pageHeader = {platform::TextLine{.compute = [](const platform::ReportValues& values) {
            return valueText(values, "orvllist");
        }}};
        platform::ReportColumn total = column("Total", "itemtotal", 70);
        total.format.decimals = 2;
        total.format.thousands = true;
        platform::ReportColumn price = column("Price", "it_unlist", 60);
        price.format.decimals = 2;
        layout.columns = {column("Item", "item", 90), column("Description", "desc", 220),
                          column("Qty", "quanto", 40), std::move(price), std::move(total)};
        // The header is built from a single row of the group. That works because ocwotmp repeats
        // the order, customer and ship-to fields on each item row, and they have to agree on all
        // rows of one order.
        layout.groups = {platform::GroupLevel{
            .field = "ordernum",
            .header =
                [](const platform::Record& row, const platform::ReportValues&) {
                    // Shortens the trimmed read of a field. It refers to the row by reference and
                    // lives only while this header is put together.
                    const auto text = [&row](const char* field) {
                        return platform::alltrim(platform::textOf(row.get(field)));
                    };
                    // A shiptocust of 1 or more picks the ship-to name and address; 0 or an empty
                    // field picks the customer's own address.
                    const bool shipto = platform::integerOf(row.get("shiptocust")) > 0;
                    std::string header = "Order # " +
                                         std::to_string(platform::integerOf(row.get("ordernum"))) +
                                         "   " + text("shipfile");
                    // The extra gap is added only with the text, so an order that is not revised
                    // shows no hole. Order 1042 with shipfile "Airborne - Gift Member" and revised
                    // blank starts "Order # 1042   Airborne - Gift Member   " and goes straight on
                    // to the name.
                    if (!text("revised").empty()) {
                        header += "   " + text("revised");
                    }
                    header += "   " + text("firstname") + " " + text("lastname");
                    // An order shipped to another customer shows where it goes instead of
                    // the customer's own address.
                    if (shipto) {
                        header += "   Ship To: " + text("shfirstname") + " " + text("shlastname") +
                                  ", " + text("shaddr") + ", " + text("shcity") + " " +
                                  text("shstate") + " " + text("shzipcode");
                    } else {
                        header += ", " + text("addr") + ", " + text("city") + " " +
                                  text("state") + " " + text("zipcode");
                    }
                    return header;
                },
            .totals = {{"itemtotal", platform::Aggregate::Sum}},
        }};
        catalog.add(std::move(layout));
    }
}

namespace {

/// "Club Batch # n" when the run hands its number; the pick list's print of its rows has
/// none.
std::string runLine(const platform::ReportValues& values) {
    const auto found = values.find("clubatchno");
    // The end test has to come first, as there is no value to read without an entry. A number
    // below 1 counts as none, so the header line is empty instead of "Club Batch # 0"; 37 gives
    // "Club Batch # 37".
    if (found == values.end() || platform::integerOf(found->second) < 1) {
        return {};
    }
    return "Club Batch # " + std::to_string(platform::integerOf(found->second));
}

// A whole-number column with thousands marks: 1200 prints without decimals. Used for the counts of
// the run summary.
platform::ReportColumn numberColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 0;
    made.format.thousands = true;
    return made;
}

}  // namespace

// Adds the summary and the exceptions of a replenishment club run. Both take their header line
// from runLine, so they name the batch alike.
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
        // The row is asked which field it has before one is read. TempOrd rows have rpclubnum,
        // club_srchtemp rows have ocnum; were both present, rpclubnum would win. The value is
        // passed on unchanged, so it stays a number.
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
        // Orders are counted, items and amounts are summed. There are no groups here, so these are
        // the only totals of the report.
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
        // The widths add up to 936, of which the notes take 551. Widening another column means
        // taking the room from the notes, or their text no longer has the line the paper was
        // chosen for.
        layout.columns = {
            column("Cust #", "custnum", 50),    std::move(name),
            column("Club #", "ocnum", 50),      column("Open Order #", "open_odrno", 85),
            column("Run Date", "run_date", 60), column("Notes", "notes", 551)};
        layout.totals = {{"ocnum", platform::Aggregate::Count}};
        layout.totalsLabel = "Exceptions";
        catalog.add(std::move(layout));
    }
}


// Adds the member list of one club. Unlike the other layouts here it sets no orientation and keeps
// the default page.
void registerClubMemberLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kClubMembLayout);
    layout.title = {platform::TextLine{.text = "Club Customer List"}};
    layout.pageHeader = {platform::TextLine{
        .compute = [](const platform::ReportValues& values) {
            // A missing clubname leaves "Club: " with nothing after it. Only trailing blanks are
            // cut, unlike in valueText.
            const auto club = values.find("clubname");
            return "Club: " +
                   (club == values.end() ? std::string()
                                         : platform::rtrim(platform::textOf(club->second)));
        }}};
    platform::ReportColumn member = column("Name", "", 150);
    member.name = "name";
    member.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    // The fields are those of the work table occsttmp. "On Hold?" prints its three-character text
    // crnthold, not the logical field onhold.
    layout.columns = {column("Cust #", "custnum", 55),   std::move(member),
                      column("Company", "company", 110), column("Start/Ship", "oc_start", 62),
                      column("End", "oc_end", 62),       column("On Hold?", "crnthold", 50),
                      column("Hold Reason", "ochold_res", 120)};
    layout.totals = {{"custnum", platform::Aggregate::Count}};
    layout.totalsLabel = "Members";
    catalog.add(std::move(layout));
}


}  // namespace quorvane::clubs

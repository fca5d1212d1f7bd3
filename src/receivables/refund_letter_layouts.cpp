/*
 * Describes three reports and adds them to the catalog: the letter itself, the list of selected
 * letters and the list of a stored batch. Columns name fields of the row table a report runs over,
 * while title and header lines are computed from named values when it is printed. Those names and
 * the layout names are the link to the batch code that fills the requests, so they have to change
 * together.
 */
#include "receivables/refund_letter_batches.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::receivables {

using platform::blockLine;
using platform::ReportColumn;
using platform::ReportValues;
using platform::TextLine;

namespace {

// A value that wasn't supplied reads as empty text, so a line built from it never fails. Leading
// blanks are kept; callers that can't use them trim the result again.
std::string valueText(const ReportValues& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : platform::rtrim(found->second.display());
}

// An amount of 1234.5 shows as $1,234.50. The field name must exist in the rows of the report that
// uses the column.
ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    ReportColumn made = platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    made.format.prefix = "$";
    return made;
}

// Shows a logical field as the same words the selection list uses, in place of the default text
// for true and false.
ReportColumn printedColumn(std::string field) {
    ReportColumn made = platform::fieldColumn("Printed?", std::move(field), 50);
    made.format.trueText = "Yes";
    made.format.falseText = "No";
    return made;
}

}  // namespace

void registerRefundLetterLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        // One letter: the customer's name and address, then the order the refund is for.
        platform::ReportLayout layout;
        // addRefundLetter asks for the layout by this constant and supplies the values named
        // below.
        layout.name = std::string(kRefundLetterLayout);
        layout.pageNumbers = platform::PageNumbering::None;
        layout.title.push_back(TextLine{.compute = [](const ReportValues& values) {
            return valueText(values, "cust.company");
        }});
        layout.title.push_back(TextLine{.compute = [](const ReportValues& values) {
            return valueText(values, "lc_customer_name");
        }});
        // Three lines cover the longest block refundLetterAddress builds: two address lines and
        // the city line. The index is captured by value because the lambda runs long after the
        // loop has ended.
        for (size_t n = 0; n < 3; ++n) {
            layout.title.push_back(TextLine{.compute = [n](const ReportValues& values) {
                return blockLine(values, "lc_customer_address", n);
            }});
        }
        layout.pageHeader = {
            TextLine{.compute =
                         [](const ReportValues& values) {
                             // The name is trimmed on both sides because it starts with a blank
                             // when the customer has no salutation. A customer without any name
                             // gives "Dear Customer,".
                             return "Dear " +
                                    platform::alltrim(valueText(values, "lc_customer_name")) + ",";
                         }},
            TextLine{.text = "We have received your request and a refund has been issued for "
                             "the order below."},
            TextLine{.text = "Thank you for your business."},
        };
        // The report runs over the one-row copy of the selection row, so these columns print a
        // single line. `odr_total` holds the amount that the lists below show as `sum_odrttl`.
        layout.columns = {column("Order #", "ordernum", 70), column("Order Date", "odr_date", 70),
                          column("Requested", "requestdte", 70),
                          moneyColumn("Order Total", "odr_total", 80)};
        catalog.add(std::move(layout));
    }
    {
        // The selected letters of a batch about to be printed, over `srchtemp`.
        platform::ReportLayout layout;
        layout.name = std::string(kRefundLetterSelectionLayout);
        layout.title = {TextLine{.text = "Selected Refund Letters"}};
        layout.columns = {column("Order #", "ordernum", 60),
                          column("Last Name", "lastname", 110),
                          column("First Name", "firstname", 90),
                          column("Request Date", "requestdte", 65),
                          moneyColumn("Order Total", "sum_odrttl", 70),
                          column("Phone", "phone", 90),
                          printedColumn("successful")};
        // The first total counts the letters, the second adds up their order amounts.
        layout.totals = {{"ordernum", platform::Aggregate::Count},
                         {"sum_odrttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        // A batch's letters, over `temp_refund_letters`, under the batch number and its time.
        platform::ReportLayout layout;
        layout.name = std::string(kRefundLetterDetailsLayout);
        layout.title = {
            TextLine{.text = "Refund Letter Batch Details"},
            TextLine{.compute = [](const ReportValues& values) {
                // Batch number and time come from the report's values, not from a column. If one
                // is missing, its label is still printed with nothing after it.
                return "Batch No: " + platform::alltrim(valueText(values, "ltrbatchno")) +
                       "    Print Date/Time: " + valueText(values, "print_dttm");
            }}};
        layout.columns = {
            column("Cust #", "custnum", 60),      column("Order #", "ordernum", 60),
            column("Last Name", "lastname", 110), column("First Name", "firstname", 90),
            column("City", "city", 100),          column("State", "state", 35),
            column("Phone", "phone", 90),         moneyColumn("Order Total", "sum_odrttl", 70)};
        layout.totals = {{"ordernum", platform::Aggregate::Count},
                         {"sum_odrttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::receivables

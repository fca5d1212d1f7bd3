/*
 * Builds three report layouts and adds them to the report catalog: the printed statement, the list
 * of selected statements and the details of a batch. Columns are bound to row fields by name,
 * while the computed title lines are functions that read the values given to them when the title
 * is produced. The two column helpers set number formats, and valueText supplies title text that
 * is empty when a value is absent.
 */
#include "receivables/statement_batches.h"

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

// A name that is missing from the values gives an empty string, so a title still comes out with
// its caption and no number.
std::string valueText(const ReportValues& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : platform::rtrim(found->second.display());
}

// Starts from a plain field column and changes its format alone. With these settings 1234.5 shows
// as 1,234.50, and a zero amount leaves the cell empty.
ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    ReportColumn made = platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    made.format.blankWhenZero = true;
    return made;
}

ReportColumn numberColumn(std::string caption, std::string field, double width) {
    ReportColumn made = platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.blankWhenZero = true;
    return made;
}

}  // namespace

void registerStatementLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        // One statement: the number, the customer's address block, the orders and the
        // filler lines (blank), and the total due.
        platform::ReportLayout layout;
        layout.name = std::string(kStatementLayout);
        layout.title = {
            TextLine{.text = "Statement"}, TextLine{.compute = [](const ReportValues& values) {
                // alltrim also removes blanks on the left, which valueText leaves in place, so a
                // padded number sits directly after its caption.
                return "Statement No: " + platform::alltrim(valueText(values, "vn_statement_num")) +
                       "    Batch No: " + platform::alltrim(valueText(values, "stmt_bchno"));
            }}};
        // Name, company, two address lines, city line and country at most.
        for (size_t n = 0; n < 6; ++n) {
            layout.title.push_back(TextLine{.compute = [n](const ReportValues& values) {
                return blockLine(values, "vc_cust_info", n);
            }});
        }
        layout.columns = {
            numberColumn("Invoice #", "invoice_no", 65), numberColumn("Order #", "ordernum", 70),
            column("Order Date", "odr_date", 70),        column("Ship Date", "fxshipdate", 70),
            column("Terms", "termsdesc", 110),           moneyColumn("Amount", "odr_total", 80)};
        // The total refers to the field name, not to the caption "Amount", so it has to change
        // together with the column's field.
        layout.totals = {{"odr_total", platform::Aggregate::Sum}};
        layout.totalsLabel = "Total Due";
        catalog.add(std::move(layout));
    }
    {
        // The selected statements of a batch about to be printed, over `srchtemp`.
        platform::ReportLayout layout;
        layout.name = std::string(kStatementSelectionLayout);
        layout.title = {TextLine{.text = "Selected Statements"}};
        layout.columns = {column("Cust #", "custnum", 60), column("Customer", "ln_fn", 180),
                          moneyColumn("Statement Total", "stmt_ttl", 90),
                          column("Phone", "phone", 100)};
        layout.totals = {{"custnum", platform::Aggregate::Count},
                         {"stmt_ttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        // A batch's statements, over `temp_statements`, under the batch number and its time.
        platform::ReportLayout layout;
        layout.name = std::string(kStatementDetailsLayout);
        layout.title = {
            TextLine{.text = "Statement Batch Details"},
            TextLine{.compute = [](const ReportValues& values) {
                // print_dttm is not a field of `temp_statements`, so it has to be among the values
                // by other means. Without it the caption prints with nothing after it.
                return "Batch No: " + platform::alltrim(valueText(values, "stmt_bchno")) +
                       "    Print Date/Time: " + valueText(values, "print_dttm");
            }}};
        // Built apart from the list because fieldColumn takes just caption, field and width; the
        // two texts for true and false have to be set before the column goes in.
        ReportColumn printed = column("Printed?", "successful", 50);
        printed.format.trueText = "Yes";
        printed.format.falseText = "No";
        layout.columns = {
            column("Statement #", "stmt_no", 70), column("Cust #", "custnum", 60),
            column("Last Name", "lastname", 110), column("First Name", "firstname", 90),
            column("City", "city", 100),          column("State", "state", 35),
            moneyColumn("Total", "stmt_ttl", 80), std::move(printed)};
        layout.totals = {{"stmt_no", platform::Aggregate::Count},
                         {"stmt_ttl", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::receivables
